/*
 * Checks the container file layout used by the settings lists: a signature record naming the
 * container type, a 32-bit item count, a table of 32-bit item offsets, then the items.
 * ContainerFile writes such a file from a three-item string list under any type's signature. The
 * tests read its header, load single items by index with and without a ready offset table, and
 * feed in files whose signature, count or length does not fit. The last test checks the shared
 * default container, which receives a designing container's lists.
 */
#include "components/settings/SDCCont.h"

#include <gtest/gtest.h>

#include "components/settings/SDCProcs.h"
#include "support/TempDir.h"

using namespace SDCCustomContainer;

namespace {

// The signature is written for the given type whatever the list holds, so a file can claim to be a
// bitmap list while it stores strings.
String ContainerFile(const testing_support::TempDir& dir, const String& name, int type) {
  TSDCStringList list(nullptr);
  for (const char* text : {"zero", "one", "two"}) list.Item(list.AddItem())->Items()->Add(text);
  TMemoryStream stream;
  stream.WriteString(ContainerSignatureRecord(type));
  list.SaveToStream(&stream, true);
  return dir.Write(name, String(stream.Memory(), stream.Size()));
}

class TDesignContainer : public TSDCContainer {
public:
  // Design mode is what makes this container copy its lists into the default container.
  explicit TDesignContainer() : TSDCContainer(nullptr) { SetDesigning(true); }
};

}  // namespace

TEST(SDCContainerFile, TypesAndExtensions) {
  // The second argument selects the form with or without the leading dot. Unknown and out-of-range
  // types give an empty string.
  EXPECT_EQ(ContainerFileExt(ctBitmapList, true), ".bmp");
  EXPECT_EQ(ContainerFileExt(ctGlyphList, true), ".*");
  EXPECT_EQ(ContainerFileExt(ctStringList, false), "txt");
  EXPECT_EQ(ContainerFileExt(ctUnknown, true), "");
  EXPECT_EQ(ContainerFileExt(-1, true), "");
  EXPECT_EQ(ContainerSignatureRecord(ctImageList), "\x08SDCIML30");
  EXPECT_EQ(TSDCStringList(nullptr).ContainerType(), ctStringList);
}

TEST(SDCContainerFile, HeaderOffsetsAndItems) {
  testing_support::TempDir dir;
  const String name = ContainerFile(dir, "strings.txt", ctStringList);
  std::int32_t count = 0;
  TList<std::uint32_t> offsets;
  EXPECT_EQ(ReadFileHeader(name, count, &offsets), ctStringList);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(offsets.Count(), 3);
  // 9 + 4 + 12 counts the signature record, the count, and three offsets of four bytes each, so
  // the first item starts right after the table.
  EXPECT_EQ(offsets[0], 9u + 4 + 12);

  TSDCStringListItem item(nullptr);
  // Without an offset table the header is read from the file, so the stored type must match. Index
  // 2 is the third string.
  EXPECT_TRUE(LoadItemFromFile(name, ctStringList, nullptr, &item, 2));
  EXPECT_EQ(item.Items()->Text(), "two\r\n");
  EXPECT_TRUE(LoadItemFromFile(name, ctBitmapList, &offsets, &item, 1));  // a given table is trusted
  EXPECT_EQ(item.Items()->Text(), "one\r\n");
  // Index 3 is one past the last of the three items.
  EXPECT_THROW(LoadItemFromFile(name, ctStringList, nullptr, &item, 3), EListError);
  TMemoryStream unused;
  // An empty stream with no table gives false rather than an exception.
  EXPECT_FALSE(LoadItemAt(&unused, nullptr, 0, &item));

  try {
    // Without a table, a type mismatch is reported as an open error whose message names the file.
    LoadItemFromFile(name, ctBitmapList, nullptr, &item, 0);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + name);
  }
  EXPECT_THROW(LoadItemFromFile(dir.File("missing.txt"), ctStringList, nullptr, &item, 0), EFOpenError);
}

TEST(SDCContainerFile, ForeignAndDamagedFiles) {
  testing_support::TempDir dir;
  const String bitmaps = ContainerFile(dir, "b.bmp", ctBitmapList);
  std::int32_t count = 0;
  // A null offset table is accepted when only the type and count are wanted.
  EXPECT_EQ(ReadFileHeader(bitmaps, count, nullptr), ctBitmapList);

  const String foreign = dir.Write("foreign", String("\x07SDCSLL30\x05\0\0\0", 13));
  TList<std::uint32_t> offsets;
  offsets.Add(99);
  // An unrecognised signature still yields the count, but a supplied table is left exactly as it
  // was, stale entry included.
  EXPECT_EQ(ReadFileHeader(foreign, count, &offsets), ctUnknown);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(offsets.Count(), 1);  // untouched for an unknown type
  TSDCStringListItem item(nullptr);
  // Loading from such a file fails with the same open error as a type mismatch.
  EXPECT_THROW(LoadItemFromFile(foreign, ctStringList, nullptr, &item, 0), EFOpenError);

  const String huge = dir.Write("huge", String("\x08SDCSLL30\xFF\xFF\xFF\x0F", 13));
  // A count too large for this short file is a data error. A file that ends inside its signature
  // is a read error.
  EXPECT_THROW(ReadFileHeader(huge, count, &offsets), ESDCDataError);
  EXPECT_THROW(ReadFileHeader(dir.Write("short", "\x08SDC"), count, &offsets), EReadError);
}

TEST(SDCCont, DefaultContainerAndDesignTimeCopies) {
  // The default container is one shared instance that outlives this test, which is why it is
  // emptied again at the end.
  TSDCContainer* fallback = SDCCont::DefaultContainer();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(SDCCont::DefaultContainer(), fallback);
  EXPECT_TRUE(fallback->StringList()->IsEmpty());
  EXPECT_EQ(fallback->StringList()->Owner(), fallback);
  EXPECT_TRUE(SDCCont::IsListAssigned(fallback->StringList()));
  EXPECT_FALSE(SDCCont::IsListAssigned(nullptr));

  TSDCContainer running(nullptr);
  int changes = 0;
  running.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &running);
    ++changes;
  };
  // A list change reaches the container's OnChange once, naming the container. Outside design mode
  // nothing is copied.
  running.StringList()->AddItem();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(fallback->StringList()->IsEmpty());  // only a designer copies

  {
    TDesignContainer designed;
    TSDCStringList* own = designed.StringList();
    own->AddItem();
    own->AddItem();
    // Each list-level change in a designing container copies its string list into the default one,
    // so two additions leave two items there.
    EXPECT_EQ(fallback->StringList()->Count(), 2);
    // An item's change names the item, not the list: nothing is copied.
    own->Item(0)->SetDescription("changed");
    EXPECT_EQ(fallback->StringList()->Item(0)->Description(), "");
    // This list-level change copies again, and the copy now carries the new description and the
    // list's compression default.
    own->SetDefaultCompressed(true);
    EXPECT_EQ(fallback->StringList()->Item(0)->Description(), "changed");
    EXPECT_TRUE(fallback->StringList()->DefaultCompressed());
  }
  // The shared instance is reset so later tests find it empty and uncompressed.
  fallback->StringList()->ClearItems();
  fallback->StringList()->SetDefaultCompressed(false);
}
