// libFuzzer target: arbitrary bytes are read as a streamed component (of the
// sample classes of the streaming tests) and converted to the text form. The
// framework's exceptions are answers; anything else is a find: a crash, a
// hang, a read outside a buffer, a leak, a large allocation. A component that
// reads must write a stream that reads again and writes the same bytes, and
// whose text form converts back to those bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../StreamingFixture.h"
#include "framework/core/ObjectText.h"
#include "framework/core/Streams.h"

namespace {

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "%s\n", What);
  std::abort();
}

std::unique_ptr<TComponent> Read(const String& Bytes) {
  TStringStream stream(Bytes);
  return std::unique_ptr<TComponent>(stream.ReadComponent(nullptr));
}

String Written(TComponent* Component) {
  TStringStream stream;
  stream.WriteComponent(Component);
  return stream.DataString();
}

String TextRoundTrip(const String& Bytes) {
  TStringStream binary(Bytes);
  TStringStream text;
  ObjectBinaryToText(&binary, &text);
  text.SetPosition(0);
  TStringStream back;
  ObjectTextToBinary(&text, &back);
  return back.DataString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const bool registered = (RegisterSampleClasses(), true);
  (void)registered;
  const String bytes(reinterpret_cast<const char*>(Data), Size);
  try {
    TStringStream input(bytes);
    TStringStream text;
    ObjectBinaryToText(&input, &text);
  } catch (const Exception&) {
  }
  std::unique_ptr<TComponent> root;
  try {
    root = Read(bytes);
  } catch (const Exception&) {
    return 0;
  }
  const String written = Written(root.get());
  Check(Written(Read(written).get()) == written, "a written component reads back differently");
  Check(TextRoundTrip(written) == written, "the text form of a written stream converts back differently");
  return 0;
}
