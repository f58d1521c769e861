// The archiver streams its published properties and reads them back; a data
// module holding one reads back whole.

#include <gtest/gtest.h>

#include "components/zip/ZAClasses.h"
#include "components/zip/ZipArchiver.h"
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::TClassStreamingCase;

// One case per archiver class; the first test checks this list against ZipClasses(), so a newly
// registered class also needs a case here.
std::vector<TClassStreamingCase> ZipCases() {
  return {
      // The version is the engine's own; writing it changes nothing.
      {TZipArchiver::StaticClass(),
       {},
       {},
       {{"CompressionLevel", {"CompressionMode"}}, {"CompressionMode", {"CompressionLevel"}}},
       {"CurrentVersion"}},
  };
}

TEST(ZAClassStreaming, EveryArchiverClassIsRegisteredAndHasARoundTrip) {
  testing_support::ExpectEveryClassHasACase(ZipClasses(), ZipCases());
}

TEST(ZAClassStreaming, EveryArchiverClassWritesAndReadsBackItsPublishedProperties) {
  testing_support::ExpectClassesRoundTrip(ZipCases());
}

// A data module: it streams the components it owns.
class TArchiveModule : public TComponent {
public:
  using TComponent::TComponent;

protected:
  // Only components whose owner is Root are passed on, so when the module streams itself it writes
  // exactly the archiver it owns, and the archiver's own subcomponents are not listed as children.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    for (int i = 0; i < ComponentCount(); ++i)
      if (Components(i)->Owner() == Root) Proc(Components(i));
  }
};

// The launcher's archiver as its data module holds it: the settings it
// gives differ from the defaults only in the compression.
TEST(ZAClassStreaming, TheLaunchersArchiverWritesOnlyItsCompression) {
  // With no owner the archiver is written as a top-level object, named by the line "object Zip:
  // TZipArchiver".
  TZipArchiver zip(nullptr);
  zip.SetName("Zip");
  zip.SetCompressionLevel(TZACompressionLevel::clMax);
  zip.SetCompressionMode(9);
  // The expected text holds only the two compression properties, so every other published property
  // must still be at its default and be left out.
  EXPECT_EQ(testing_support::WrittenText(&zip), testing_support::TextLines({
                                                     "object Zip: TZipArchiver",
                                                     "  CompressionLevel = clMax",
                                                     "  CompressionMode = 9",
                                                     "end",
                                                 }));
}

TEST(ZAClassStreaming, ADataModuleHoldingAnArchiverReadsBackWhole) {
  TArchiveModule module(nullptr);
  module.SetName("Module");
  auto* zip = new TZipArchiver(&module);
  zip->SetName("Zip");
  zip->SetCompressionLevel(TZACompressionLevel::clMax);
  zip->SetCompressionMode(9);
  // Each setting below is moved off its default so that it is written, and must then be read back.
  zip->SetZip64Mode(TZip64Mode::zmAlways);
  zip->SetBaseDir("/srv/showrooms");
  zip->FileMasks()->Add("*.gmt");
  zip->FileMasks()->Add("*.dds");
  zip->NoCompressionMasks()->Add("*.jpg");
  zip->Options()->SetStorePath(TZAStorePathMode::spNoPath);
  // All 32 bits set checks that an unsigned value survives the text and binary forms.
  zip->Options()->SetSearchAttr(0xFFFFFFFFu);
  zip->SpanningOptions()->SetVolumeSize(TZAVolumeSize::vsCustom);
  // 5 << 32 is 21474836480, above 32 bits, which checks that the 64-bit size is streamed in full.
  zip->SpanningOptions()->SetCustomVolumeSize(std::int64_t(5) << 32);
  const String bytes = testing_support::WrittenBytes(&module);
  const String text = testing_support::BytesAsText(bytes);

  TArchiveModule copy(nullptr);
  testing_support::ReadInto(bytes, &copy);
  // Writing the copy must give the same text as the original, which covers every streamed property
  // at once.
  EXPECT_EQ(testing_support::WrittenText(&copy), text);
  auto* read = dynamic_cast<TZipArchiver*>(copy.FindComponent("Zip"));
  ASSERT_NE(read, nullptr) << text;
  EXPECT_EQ(read->CompressionLevel(), TZACompressionLevel::clMax);
  EXPECT_EQ(read->CompressionMode(), 9);
  // CompressionMethod is never set here, yet it must still read back as 8 after the level and mode
  // are restored.
  EXPECT_EQ(read->CompressionMethod(), 8);
  EXPECT_EQ(read->Zip64Mode(), TZip64Mode::zmAlways);
  EXPECT_EQ(read->FileMasks()->Text(), zip->FileMasks()->Text());
  EXPECT_EQ(read->NoCompressionMasks()->Count(), 1);
  EXPECT_EQ(read->Options()->StorePath(), TZAStorePathMode::spNoPath);
  EXPECT_EQ(read->Options()->SearchAttr(), 0xFFFFFFFFu);
  EXPECT_EQ(read->SpanningOptions()->CustomVolumeSize(), std::int64_t(5) << 32);
  // Reading back leaves the archiver closed.
  EXPECT_FALSE(read->Active());
}

}  // namespace
