#include "components/settings/SDCStreamRoutines.h"

#include <gtest/gtest.h>

#include <random>

#include "components/settings/SDCProcs.h"

using namespace SDCStreamRoutines;

namespace {

String Pack(const String& data, std::int64_t skip = 0) {
  TStringStream source(data);
  source.SetPosition(skip);
  TMemoryStream packed;
  CompressStream(&source, &packed, static_cast<std::int64_t>(data.size()) - skip);
  EXPECT_EQ(packed.Position(), packed.Size());
  return String(packed.Memory(), packed.Size());
}

String Unpack(const String& packed) {
  TStringStream source(packed);
  TMemoryStream unpacked;
  DecompressStream(&source, &unpacked, ReadBound::Binary);
  EXPECT_EQ(source.Position(), source.Size());
  return String(unpacked.Memory(), unpacked.Size());
}

// Count chunks of zeros: a few bytes each, a whole chunk each unpacked.
String ZeroChunks(std::int64_t Count) {
  const String chunk = Pack(String(ChunkSize, '\0')).substr(4);
  String body;
  for (std::int64_t i = 0; i < Count; ++i) body += chunk;
  TMemoryStream total;
  WriteInt32(&total, static_cast<std::int32_t>(body.size()));
  return String(total.Memory(), 4) + body;
}

}  // namespace

TEST(SDCStreamRoutinesChunks, KnownLayout) {
  EXPECT_EQ(Pack(""), String(4, '\0'));
  EXPECT_EQ(Unpack(String(4, '\0')), "");
  const String expected("\x0B\0\0\0\x07\0\0\0\x40\x80\0\0\0\x54\x41", 15);
  EXPECT_EQ(Pack(String(100, 'A')), expected);
  EXPECT_EQ(Pack("xyz" + String(100, 'A'), 3), expected);
  EXPECT_EQ(Unpack(expected), String(100, 'A'));
}

TEST(SDCStreamRoutinesChunks, LongDataGoesInChunksOf32781Bytes) {
  std::mt19937 random(9);
  String data(70000, '\0');
  for (auto& c : data) c = static_cast<char>(random());
  const String packed = Pack(data);
  // Random bytes are stored: blocks of 32782, 32782 and 4439 bytes.
  TStringStream in(packed);
  EXPECT_EQ(ReadInt32(&in), 32782 * 2 + 4439 + 3 * 4);
  for (int size : {32782, 32782, 4439}) {
    EXPECT_EQ(ReadInt32(&in), size);
    in.Seek(size, TSeekOrigin::soCurrent);
  }
  EXPECT_EQ(Unpack(packed), data);
  String text;
  for (int i = 0; i < 9000; ++i) text += "line " + IntToStr(i % 77) + "\r\n";
  EXPECT_EQ(Unpack(Pack(text)), text);
}

TEST(SDCStreamRoutinesChunks, DamagedStreamsRaise) {
  const String good = Pack(String(100, 'A'));
  struct Case {
    const char* what;
    String packed;
  };
  const Case cases[] = {
      {"total past the end", String("\x20\0\0\0", 4) + good.substr(4)},
      {"block size past the total", String("\x0B\0\0\0\x08\0\0\0", 8) + good.substr(8)},
      {"block size above a chunk", String("\x0B\0\0\0\xFF\xFF\0\0", 8) + good.substr(8)},
      {"total smaller than a size field", String("\x02\0\0\0", 4)},
      {"block cut short", good.substr(0, 12)},
  };
  for (const auto& c : cases) EXPECT_THROW(Unpack(c.packed), EStreamError) << c.what;
}

// A few bytes of a chunk unpack to a whole one: what is unpacked stops at
// the bound of what the reader reads, before the memory is taken.
TEST(SDCStreamRoutinesChunks, UnpackingStopsAtTheReadersBound) {
  const String two = ZeroChunks(2);
  const auto unpack = [&](std::int64_t MaxBytes, TMemoryStream& Out) {
    TStringStream source(two);
    DecompressStream(&source, &Out, MaxBytes);
  };
  TMemoryStream whole;
  EXPECT_NO_THROW(unpack(2 * ChunkSize, whole));
  EXPECT_EQ(whole.Size(), 2 * ChunkSize);
  TMemoryStream cut;
  EXPECT_THROW(unpack(2 * ChunkSize - 1, cut), ESDCDataError);
  EXPECT_EQ(cut.Size(), ChunkSize);

  // A string list is a text: a compressed one past a text's bound, whose
  // last chunk is not read.
  TStringStream text(ZeroChunks(ReadBound::Text / ChunkSize + 2));
  TStringList list;
  try {
    ReadStringList(&text, &list, true);
    ADD_FAILURE() << "a text past its bound was read";
  } catch (const ESDCDataError& E) {
    EXPECT_EQ(E.Message(), "Data block is too large");
  }
  EXPECT_LT(text.Position(), text.Size());
}
