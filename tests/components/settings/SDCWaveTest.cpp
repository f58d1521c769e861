/*
 * Exercises the sound holder's loading, header checks, sized and compressed forms, files,
 * assignment and streaming, plus the list and container that hold such sounds. Small helpers build
 * little-endian RIFF bytes in memory, feed them through a string stream and capture what a writer
 * puts on one. Most tests first load a known wave, so that a refused input can be checked to leave
 * those bytes and their change count untouched. The published property of a holder component
 * carries a wave through the form streaming helpers.
 */
#include "components/settings/SDCWave.h"

#include <gtest/gtest.h>

#include "components/settings/SDCCont.h"
#include "components/settings/SDCStreamRoutines.h"
#include "components/settings/SDCWaveList.h"
#include "framework/core/TypInfo.h"
#include "support/BoundedChild.h"
#include "support/SparseFile.h"
#include "support/StreamedText.h"
#include "support/TempDir.h"

namespace {

// Packs the value low byte first into four bytes, e.g. 0x01020304 gives 04 03 02 01.
String Int32(std::uint32_t Value) {
  String bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((Value >> (8 * i)) & 0xFF);
  return bytes;
}

// A small wave file: a format chunk with the given format tag, and samples.
String WaveBytes(std::uint16_t FormatTag = 1, const String& Samples = String("\x01\x02\x03\x04", 4)) {
  // The two-byte format tag goes low byte first, so 0x55 becomes 0x55 then 0x00.
  String format = String(1, static_cast<char>(FormatTag & 0xFF)) + String(1, static_cast<char>(FormatTag >> 8));
  // Completes the format chunk after the tag: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, the size written
  // for the chunk on the next line.
  format += String("\x01\x00", 2) + Int32(8000) + Int32(8000) + String("\x01\x00\x08\x00", 4);
  const String body = "WAVE" + ("fmt " + Int32(16) + format) + ("data" + Int32(Samples.size()) + Samples);
  // The RIFF size counts everything after its own eight bytes of tag and size, so default samples
  // of 4 bytes give a body of 4 + 24 + 12 = 40.
  return "RIFF" + Int32(body.size()) + body;
}

// Every load goes through a stream, so the stream path is what each case tests.
void Load(TSDCWave& Wave, const String& Bytes) {
  TStringStream stream(Bytes);
  Wave.LoadFromStream(&stream);
}

// Runs the writer on an empty stream and returns the bytes it left there.
String Written(const std::function<void(TStream*)>& Write) {
  TStringStream stream;
  Write(&stream);
  return stream.DataString();
}

// A component that publishes a wave, as a sound-playing component would.
class TWaveHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
  // The getter is const but hands out a writable wave, which the mutable field allows; the
  // streaming system reads and fills the wave through it.
  TSDCWave* Wave() const { return &FWave; }
  // Copies the given wave's contents rather than keeping the pointer.
  void SetWave(const TSDCWave* Value) { FWave.Assign(Value); }

private:
  mutable TSDCWave FWave;
};

// Registers Wave as a published property with its getter and setter, which is how form streaming
// comes to write a Wave.Data entry.
const TMetaClass* TWaveHolder::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<TWaveHolder, TComponent>({Published("Wave", &TWaveHolder::Wave, &TWaveHolder::SetWave)});
  return &Class;
}

}  // namespace

enum class TOutcome { Taken, Cleared, Invalid, TooShort };

TEST(SDCWave, LoadedBytesMustBeAWave) {
  using enum TOutcome;
  // A known earlier sound with three sample bytes; failures must leave exactly these bytes.
  const String previous = WaveBytes(1, "old");
  // Claims a RIFF size of 100 but stops after the format tag; with Int32(16) appended it is 16
  // bytes, too short for a whole header.
  const String riff = "RIFF" + Int32(100) + "WAVE" + "fmt ";
  const struct {
    const char* Name;
    String Bytes;
    TOutcome Outcome;
  } cases[] = {
      {"a PCM wave", WaveBytes(), Taken},
      {"another format tag", WaveBytes(0x55), Taken},
      {"an empty stream", "", Cleared},
      {"not RIFF", "RIFX" + WaveBytes().substr(4), Invalid},
      {"not WAVE", "RIFF" + Int32(4) + "AVI " + WaveBytes().substr(12), Invalid},
      {"a header cut after fmt", riff + Int32(16), TooShort},
      {"a header cut inside RIFF", "RIF", TooShort},
  };
  for (const auto& c : cases) {
    TSDCWave wave;
    Load(wave, previous);
    int changes = 0;
    // Attached after the earlier sound is loaded, so only the case's own load is counted.
    wave.OnChange = [&](TObject*) { ++changes; };
    switch (c.Outcome) {
      case Taken:
        Load(wave, c.Bytes);
        EXPECT_EQ(wave.Data(), c.Bytes) << c.Name;
        break;
      case Cleared:
        Load(wave, c.Bytes);
        EXPECT_TRUE(wave.IsEmpty()) << c.Name;
        break;
      case Invalid:
        try {
          Load(wave, c.Bytes);
          ADD_FAILURE() << c.Name;
        } catch (const EInvalidWave& e) {
          // rfind with position 0 only matches at the start, so this checks the message begins
          // with the prefix.
          EXPECT_EQ(e.Message().rfind("TSDCWave: ", 0), 0u) << e.Message();
        }
        break;
      case TooShort:
        try {
          Load(wave, c.Bytes);
          ADD_FAILURE() << c.Name;
        } catch (const EErrorCheckingWave& e) {
          EXPECT_EQ(e.Message().rfind("GetWaveData: ", 0), 0u) << e.Message();
        }
        break;
    }
    // Refused input keeps the old bytes and raises no change; a taken or cleared load raises
    // exactly one.
    if (c.Outcome == Invalid || c.Outcome == TooShort) {
      EXPECT_EQ(wave.Data(), previous) << c.Name;
      EXPECT_EQ(changes, 0) << c.Name;
    } else {
      EXPECT_EQ(changes, 1) << c.Name;
    }
  }
}

TEST(SDCWave, SizedAndCompressedFormsRoundTrip) {
  TSDCWave wave;
  // 5000 identical sample bytes compress well, so the packed form is expected to be shorter.
  Load(wave, WaveBytes(1, String(5000, 'x')));
  const String sized = Written([&](TStream* S) { wave.WriteSized(S); });
  // The sized form is a four-byte length followed by the bytes themselves.
  EXPECT_EQ(sized, Int32(wave.DataSize()) + wave.Data());
  const String packed = Written([&](TStream* S) { wave.SaveCompressed(S); });
  EXPECT_LT(packed.size(), sized.size());

  TSDCWave fromSized, fromPacked;
  TStringStream sizedStream(sized), packedStream(packed);
  fromSized.ReadSized(&sizedStream);
  fromPacked.LoadCompressed(&packedStream);
  EXPECT_EQ(fromSized.Data(), wave.Data());
  EXPECT_EQ(fromPacked.Data(), wave.Data());

  TSDCWave empty;
  // An empty wave writes only a zero length.
  EXPECT_EQ(Written([&](TStream* S) { empty.WriteSized(S); }), String(4, '\0'));
}

// Compressed bytes that are no wave are refused on their first chunk, before
// the rest is unpacked (a few bytes of a chunk unpack to a whole one).
TEST(SDCWave, CompressedBytesThatAreNoWaveAreRefusedOnTheirFirstChunk) {
  // Three chunks of zeros compress to a stream that unpacks to no wave; reading should stop within
  // the first chunk, leaving the stream position short of its end.
  TStringStream zeros(String(3 * SDCStreamRoutines::ChunkSize, '\0'));
  const String packed = Written([&](TStream* S) { SDCStreamRoutines::CompressStream(&zeros, S, zeros.Size()); });
  TSDCWave wave;
  Load(wave, WaveBytes());
  TStringStream stream(packed);
  EXPECT_THROW(wave.LoadCompressed(&stream), EInvalidWave);
  EXPECT_LT(stream.Position(), stream.Size());
  EXPECT_EQ(wave.Data(), WaveBytes());
}

// A size prefix larger than the bytes behind it is refused before anything
// is allocated for it, and the old sound stays.
TEST(SDCWave, ASizePrefixBeyondTheDataIsAReadError) {
  TSDCWave wave;
  Load(wave, WaveBytes());
  // Each prefix exceeds the bytes that follow, up to the largest 32-bit value, and each must fail
  // without replacing the sound.
  for (const std::uint32_t size : {1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    TStringStream stream(Int32(size) + WaveBytes());
    EXPECT_THROW(wave.ReadSized(&stream), EReadError) << size;
    EXPECT_EQ(wave.Data(), WaveBytes());
  }
}

TEST(SDCWave, FilesAndAssignment) {
  testing_support::TempDir dir;
  TSDCWave wave;
  Load(wave, WaveBytes());
  const String file = dir.File("sound.wav");
  wave.SaveToFile(file);
  TSDCWave loaded(file);
  EXPECT_EQ(loaded.Data(), WaveBytes());
  // A missing file fails in the constructor itself.
  EXPECT_THROW(TSDCWave(dir.File("missing.wav")), EFOpenError);

  TSDCWave copy;
  copy.Assign(&wave);
  EXPECT_EQ(copy.Data(), wave.Data());
  // A null source empties the wave.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.IsEmpty());
}

// A sound file is taken in only when its header is a wave's, and only when
// it is of a size a sound is held at: in a child with little memory, bytes
// that are no wave are refused from their header, and a file larger than
// the bound from its size, before either is read on.
TEST(SDCWave, AFileIsReadOnlyWhenItsHeaderIsAWavesAndItsSizeASounds) {
  testing_support::TempDir dir;
  const struct {
    const char* name;
    std::int64_t size;
    String head;
    String expected;
  } files[] = {
      {"other.wav", 200 << 20, "MThd", "raises TSDCWave: the data is not a wave sound"},
      {"huge.wav", ReadBound::Binary + 1, WaveBytes(),
       "raises Cannot open file \"<folder>/huge.wav\". File too large"},
  };
  for (const auto& file : files) {
    // Makes a sparse file of the stated size with only the head bytes written at offset 0; 200 <<
    // 20 is 209715200 bytes.
    const String name = testing_support::SparseFile(dir.File(file.name), file.size, {{0, file.head}});
    // The load runs in a child process that must exit with code 0 and report the expected outcome;
    // 64 << 20 is 67108864 bytes, well under the first file's size.
    EXPECT_EXIT(testing_support::ReportOutcome(
                    [&] {
                      TSDCWave().LoadFromFile(name);
                      return String("loaded");
                    },
                    dir.Path(), nullptr, 64 << 20),
                ::testing::ExitedWithCode(0), testing_support::Outcome(file.expected))
        << file.name;
  }
}

TEST(SDCWave, AFormStreamCarriesItsBytesAsData) {
  TWaveHolder holder(nullptr);
  holder.SetName("Holder");
  // With no wave loaded the text form carries no Wave.Data entry.
  EXPECT_EQ(testing_support::WrittenText(&holder).find("Wave.Data"), String::npos);  // no data stream yet
  Load(*holder.Wave(), WaveBytes());
  const String bytes = testing_support::WrittenBytes(&holder);
  EXPECT_NE(testing_support::BytesAsText(bytes).find("  Wave.Data = {"), String::npos);
  TWaveHolder copy(nullptr);
  testing_support::ReadInto(bytes, &copy);
  EXPECT_EQ(copy.Wave()->Data(), WaveBytes());

  // A wave with an empty data stream writes a size of 0 and reads back.
  TSDCWave none;
  holder.SetWave(&none);
  const String empty = testing_support::WrittenBytes(&holder);
  // An emptied wave still writes the entry, holding a zero length.
  EXPECT_NE(testing_support::BytesAsText(empty).find("  Wave.Data = {\r\n    00000000}"), String::npos)
      << testing_support::BytesAsText(empty);
  testing_support::ReadInto(empty, &copy);
  EXPECT_TRUE(copy.Wave()->IsEmpty());
}

TEST(SDCWaveList, ItemRecordsHoldTheWaveSizedOrCompressed) {
  for (const bool compressed : {false, true}) {
    TSDCWaveList list(nullptr);
    list.SetName("Sounds");
    // AddItem returns the new item's index, used here to reach its wave.
    Load(*list.Item(list.AddItem())->Wave(), WaveBytes(1, String(300, 's')));
    list.Item(0)->SetCompressed(compressed);
    list.Item(0)->SetDescription("engine");
    list.AddItem();  // an empty one: no wave in its record
    // Only the item holding a wave sets the ifData flag in its record header.
    EXPECT_EQ(list.Item(0)->HeaderFlags() & ifData, ifData);
    EXPECT_EQ(list.Item(1)->HeaderFlags() & ifData, 0);

    TSDCWaveList copy(nullptr);
    testing_support::ReadInto(testing_support::WrittenBytes(&list), &copy);
    // Both items must come back, including the empty one without a wave.
    ASSERT_EQ(copy.Count(), 2) << compressed;
    EXPECT_EQ(copy.Item(0)->Wave()->Data(), WaveBytes(1, String(300, 's'))) << compressed;
    EXPECT_EQ(copy.Item(0)->Description(), "engine");
    EXPECT_TRUE(copy.Item(1)->IsEmpty());
  }
}

TEST(SDCWaveList, TheDefaultContainerHoldsAnEmptyWaveList) {
  TSDCContainer* fallback = SDCCont::DefaultContainer();
  ASSERT_NE(fallback->WaveList(), nullptr);
  EXPECT_TRUE(fallback->WaveList()->IsEmpty());
  // The default container owns its wave list.
  EXPECT_EQ(fallback->WaveList()->Owner(), fallback);
}
