// libFuzzer target: arbitrary bytes are opened as an archive and every entry
// is read. Damaged input may raise the engine's own errors; anything else (a
// crash, a hang, an unbounded allocation, a read outside a buffer) is a find.

#include <cstddef>
#include <cstdint>

#include "components/zip/ZACompression.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "components/zip/ZAStreams.h"
#include "components/zip/ZipArchiver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TZipArchiver zip(nullptr);
  zip.SetPassword("pw");
  zip.OnPassword = [](TObject*, const String&, String&, bool& skip) { skip = true; };
  TStringStream stream(String(reinterpret_cast<const char*>(Data), Size));
  zip.AttachArchive(&stream, false);
  try {
    zip.DirManager()->ReadCentralDir();
  } catch (const EZAException&) {
    return 0;
  } catch (const EReadError&) {
    return 0;
  }
  TZADirArray& dir = zip.DirManager()->Dir();
  for (int i = 0; i < dir.Count(); ++i) {
    TNullStream sink;
    try {
      ReadEntryData(&zip, dir.ItemRef(i), &sink);
    } catch (const EZAException&) {
    }
  }
  return 0;
}
