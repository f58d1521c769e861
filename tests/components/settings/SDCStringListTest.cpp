/*
 * Tests the string list used by the settings components and its items. Each item saves itself as a
 * byte record holding its description, ident, lines and compression flag. The list writes a
 * four-byte count, optionally a table of absolute positions, then the records in list order.
 * Loading reads that form back. The helpers Bytes and Saved turn streams into Strings so whole
 * byte forms can be compared. Other tests cover Assign between classes, change events firing once,
 * damaged streams raising read errors, items owned elsewhere, form streaming, and clearing that
 * tells only the components that need to know.
 */
#include "components/settings/SDCStringList.h"

#include <gtest/gtest.h>

#include <random>

#include "components/settings/SDCProcs.h"
#include "components/settings/SDCStreamRoutines.h"
#include "support/StreamedText.h"
#include "support/TempDir.h"

namespace {

// Builds a String one byte per int, so values above 127 such as 0xFF wrap through char and a test
// can spell exact stream contents.
String Bytes(std::initializer_list<int> values) {
  String s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Saves one item into a fresh memory stream and returns every byte written, from position 0 up to
// the stream's size.
String Saved(const TSDCListItem& item) {
  TMemoryStream stream;
  item.SaveToStream(&stream);
  return String(stream.Memory(), stream.Size());
}

// Same for a whole container; withTable chooses whether the position table follows the count.
String Saved(const TSDCCustomContainer& list, bool withTable) {
  TMemoryStream stream;
  list.SaveToStream(&stream, withTable);
  return String(stream.Memory(), stream.Size());
}

// Appends a new item through AddItem and fills it with the given lines in order. An empty
// initializer leaves the item with no lines at all, which is not the same as one empty line.
void AddLines(TSDCStringList& list, std::initializer_list<const char*> lines, const String& description = "") {
  auto item = list.Item(list.AddItem());
  for (const char* line : lines) item->Items()->Add(line);
  item->SetDescription(description);
}

// A container class unrelated to the string list.
class TOtherList : public TSDCCustomContainer {
public:
  // Gives this container a factory for plain TSDCListItem objects, so it shares the item base with
  // the string list yet is a separate class for Assign.
  explicit TOtherList(TComponent* AOwner) : TSDCCustomContainer(AOwner) {
    SetItemClass([](TSDCCustomContainer* Owner) { return new TSDCListItem(Owner); }, 2);
  }

protected:
  // Accepts only TOtherList and its descendants as an Assign source, so assigning between it and
  // TSDCStringList fails in both directions.
  bool IsInstanceOfMyClass(const TObject* Source) const override {
    return dynamic_cast<const TOtherList*>(Source) != nullptr;
  }
};

// Inherits every constructor unchanged; it lets Assign be tested between a subclass and its base.
class TDerivedStringList : public TSDCStringList {
public:
  using TSDCStringList::TSDCStringList;
};

}  // namespace

TEST(SDCStringListItem, RecordBytes) {
  TSDCStringList list(nullptr);
  auto item = list.Item(list.AddItem());
  EXPECT_EQ(Saved(*item), Bytes({0}));  // no description, ident 0, no lines

  // A single empty line still writes its line break, so the record carries CR LF even though the
  // line has no characters.
  item->Items()->Add("");
  EXPECT_EQ(Saved(*item), Bytes({8, 2, 0, 0, 0, '\r', '\n'}));

  item->Items()->SetText("x");
  item->SetDescription("ab");
  // The ident 0x1234 appears in the record least significant byte first, as 0x34 then 0x12.
  item->SetIdent(0x1234);
  EXPECT_EQ(Saved(*item), Bytes({14, 2, 'a', 'b', 0x34, 0x12, 0, 0, 3, 0, 0, 0, 'x', '\r', '\n'}));

  // 100 "A" and CR LF: a run item and two literals in one chunk.
  item->Items()->SetText(String(100, 'A'));
  item->SetDescription("");
  item->SetIdent(0);
  item->SetCompressed(true);
  EXPECT_EQ(Saved(*item), Bytes({9, 13, 0, 0, 0, 9, 0, 0, 0, 0x40, 0x80, 0, 0, 0, 0x54, 'A', '\r', '\n'}));

  // A 300-character description is cut to 255 on save, yet the read ends exactly at the stream's
  // end. That shows the length written agrees with the bytes written.
  item->SetDescription(String(300, 'd'));
  TMemoryStream stream;
  item->SaveToStream(&stream);
  stream.SetPosition(0);
  // An item with no owner can load a record saved by an item that sits in a list.
  TSDCStringListItem copy(nullptr);
  copy.LoadFromStream(&stream);
  EXPECT_EQ(copy.Description(), String(255, 'd'));
  EXPECT_TRUE(copy.Compressed());
  EXPECT_EQ(copy.Items()->Text(), String(100, 'A') + "\r\n");
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(SDCStringListItem, AssignFromLinesOrAnotherItem) {
  TSDCStringListItem item(nullptr), other(nullptr);
  item.SetDescription("keep");
  item.SetIdent(7);
  TStringList lines;
  lines.SetText("one\ntwo");
  // Assigning a TStringList replaces only the lines; the description and ident set before are
  // kept.
  item.Assign(&lines);
  // Lines given split by LF alone come back with CR LF after each one, the last included.
  EXPECT_EQ(item.Items()->Text(), "one\r\ntwo\r\n");
  EXPECT_EQ(item.Description(), "keep");
  EXPECT_EQ(item.Ident(), 7);

  // Assigning another string-list item copies its description, its ident and its lines.
  other.Assign(&item);
  EXPECT_EQ(other.Description(), "keep");
  EXPECT_EQ(other.Ident(), 7);
  EXPECT_EQ(other.Items()->Count(), 2);
  TSDCListItem plain(nullptr);
  // A plain TSDCListItem is not a string-list item, so Assign refuses it with EConvertError.
  EXPECT_THROW(other.Assign(&plain), EConvertError);
}

TEST(SDCStringList, StreamFormWithAndWithoutTable) {
  TSDCStringList list(nullptr);
  AddLines(list, {"a"});
  AddLines(list, {});
  AddLines(list, {"b", "c"}, "d");
  // Expected records for the three items: one line, no lines at all, and two lines with
  // description d.
  const String a = Bytes({8, 3, 0, 0, 0, 'a', '\r', '\n'});
  const String empty = Bytes({0});
  const String bc = Bytes({10, 1, 'd', 6, 0, 0, 0, 'b', '\r', '\n', 'c', '\r', '\n'});
  EXPECT_EQ(Saved(list, false), Bytes({3, 0, 0, 0}) + a + empty + bc);
  // The table holds absolute positions: right after it, then on.
  EXPECT_EQ(Saved(list, true), Bytes({3, 0, 0, 0, 16, 0, 0, 0, 24, 0, 0, 0, 25, 0, 0, 0}) + a + empty + bc);

  // Both forms must load back into three items and save again to the very same bytes. In the table
  // form, offset 16 is 4 count bytes plus three 4-byte entries, 24 adds the 8 bytes of a, and 25
  // adds the 1 byte of empty.
  for (bool withTable : {false, true}) {
    TSDCStringList copy(nullptr);
    TStringStream stream(Saved(list, withTable));
    copy.LoadFromStream(&stream, withTable);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Item(0)->Items()->Text(), "a\r\n");
    EXPECT_TRUE(copy.Item(1)->IsEmpty());
    EXPECT_EQ(copy.Item(2)->Description(), "d");
    EXPECT_EQ(Saved(copy, withTable), Saved(list, withTable));
  }
  TSDCStringList none(nullptr);
  // An empty list writes only its zero count, with no table entries even when a table is asked
  // for.
  EXPECT_EQ(Saved(none, true), Bytes({0, 0, 0, 0}));
}

TEST(SDCStringList, LoadingReportsOneChangeAndKeepsWhatWasRead) {
  TSDCStringList list(nullptr);
  AddLines(list, {"old"});
  int changes = 0, links = 0;
  // Both the list's own OnChange and a registered change link are counted, so each load must
  // notify each of them exactly once.
  list.OnChange = [&](TObject*) { ++changes; };
  TSDCChangeLink link;
  link.OnChange = [&](TObject*) { ++links; };
  list.AddLink(&link);

  TStringStream zero(Bytes({0, 0, 0, 0}));
  // A count of zero clears the old item and still reports one change.
  list.LoadFromStream(&zero, false);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(links, 1);

  // The second record ends early: two items stay, the change still fires.
  TStringStream cut(Bytes({3, 0, 0, 0, 0, 8, 9, 0, 0, 0, 'x'}));
  EXPECT_THROW(list.LoadFromStream(&cut, false), EReadError);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(changes, 2);
  // The load leaves its update state even when it throws, so later changes are reported again.
  EXPECT_FALSE(list.Updating());

  struct Damaged {
    const char* what;
    String bytes;
    bool withTable;
  };
  // Each damaged stream must end in EReadError; the case's text goes into the failure message.
  const Damaged cases[] = {
      {"count beyond the data", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0}), false},
      {"negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), false},
      {"table that cannot fit", Bytes({2, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0}), true},
      {"sized block beyond the data", Bytes({1, 0, 0, 0, 8, 0xF0, 0xFF, 0xFF, 0x7F, 'x'}), false},
      {"copy before the start",
       Bytes({1, 0, 0, 0, 9, 13, 0, 0, 0, 9, 0, 0, 0, 0x40, 0x80, 0, 0, 0x10, 0x54, 'A', 13, 10}), false},
  };
  for (const auto& c : cases) {
    TStringStream stream(c.bytes);
    EXPECT_THROW(list.LoadFromStream(&stream, c.withTable), EReadError) << c.what;
  }
  // The link is destroyed before the list, which was declared first, so it is removed while both
  // still live.
  list.RemoveLink(&link);
}

TEST(SDCStringList, ItemsReportToTheirContainer) {
  TSDCStringList list(nullptr);
  const int index = list.AddItem();
  TObject* sender = nullptr;
  list.OnChange = [&](TObject* Sender) { sender = Sender; };
  list.BeginUpdate();  // the container's switch plays no part for its items
  list.Item(index)->SetDescription("x");
  // The sender is the changed item itself, not the list.
  EXPECT_EQ(sender, list.Item(index));
  list.EndUpdate(false);

  delete list.Item(index);  // freed elsewhere: it leaves the list
  EXPECT_EQ(list.Count(), 0);
  // Indexing past the end raises EListError.
  EXPECT_THROW(list.Item(0), EListError);
}

// An item owned by another component and added to the list: whichever of
// the owner or the list goes first, the other reads nothing freed; the list
// left forgets the item and writes without it.
TEST(SDCStringList, AnItemOwnedElsewhereIsForgottenWhicheverGoesFirst) {
  // Runs both destruction orders with fresh objects each time, so one order's state cannot carry
  // into the other.
  for (const bool itemFirst : {true, false}) {
    SCOPED_TRACE(itemFirst ? "item first" : "list first");
    auto* elsewhere = new TComponent(nullptr);
    auto* list = new TSDCStringList(nullptr);
    AddLines(*list, {"kept"});
    auto* item = new TSDCStringListItem(elsewhere);
    item->SetDescription("borrowed");
    // The item is owned by elsewhere but listed by list, so the list holds an item it does not
    // own.
    list->AddItem(item);
    ASSERT_EQ(list->Count(), 2);
    if (itemFirst) {
      // Freeing the owner frees the item, which must leave the list at once.
      delete elsewhere;
      EXPECT_EQ(list->Count(), 1);
      TMemoryStream stream;
      list->SaveToStream(&stream, true);
      // The saved stream must hold no trace of the freed item's description.
      EXPECT_EQ(String(stream.Memory(), stream.Size()).find("borrowed"), String::npos);
      delete list;
    } else {
      delete list;
      // Freeing the list must not free the item it did not own: its description is still readable
      // before its owner goes.
      EXPECT_EQ(item->Description(), "borrowed");
      delete elsewhere;
    }
  }
}

TEST(SDCStringList, AssignTakesRelatedClassesOnly) {
  TSDCStringList source(nullptr);
  AddLines(source, {"a", "b"}, "first");
  // DefaultCompressed is set on the source so the test can check that Assign copies it along with
  // the items.
  source.SetDefaultCompressed(true);
  TDerivedStringList derived(nullptr);
  AddLines(derived, {"old"});
  int changes = 0;
  derived.OnChange = [&](TObject*) { ++changes; };
  // Assign replaces the old item rather than appending to it, and reports one change for the whole
  // copy.
  derived.Assign(&source);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(derived.Count(), 1);
  EXPECT_EQ(derived.Item(0)->Description(), "first");
  // The copied item belongs to the destination, not to the source list.
  EXPECT_EQ(derived.Item(0)->Owner(), &derived);
  EXPECT_TRUE(derived.DefaultCompressed());

  TSDCStringList back(nullptr);
  back.Assign(&derived);
  EXPECT_EQ(back.Count(), 1);

  TOtherList other(nullptr);
  // Unrelated containers refuse each other in both directions, and the failed Assign leaves the
  // destination's item in place.
  EXPECT_THROW(back.Assign(&other), EConvertError);
  EXPECT_THROW(other.Assign(&back), EConvertError);
  EXPECT_EQ(back.Count(), 1);
}

TEST(SDCStreamRoutines, ShortTextAndDataBlocks) {
  TMemoryStream stream;
  SDCStreamRoutines::WriteShortText(&stream, String(300, 's'));
  SDCStreamRoutines::WriteDataBlock(&stream, "", false);
  // The 300-character text is cut to 255. The short text adds one byte to that, and the empty data
  // block takes four: 1 + 255 + 4.
  EXPECT_EQ(stream.Size(), 1 + 255 + 4);
  stream.SetPosition(0);
  EXPECT_EQ(SDCStreamRoutines::ReadShortText(&stream), String(255, 's'));
  EXPECT_EQ(SDCStreamRoutines::ReadDataBlock(&stream, false, ReadBound::Text), "");
  EXPECT_EQ(stream.Position(), stream.Size());

  // Two-byte characters: 127 of them fit, the 128th would be split.
  TMemoryStream wide;
  String umlauts;
  // 200 two-byte characters make 400 bytes; 127 whole characters are 254 bytes, one under the
  // 255-byte limit.
  for (int i = 0; i < 200; ++i) umlauts += "\xC3\xA4";
  SDCStreamRoutines::WriteShortText(&wide, umlauts);
  wide.SetPosition(0);
  EXPECT_EQ(SDCStreamRoutines::ReadShortText(&wide), umlauts.substr(0, 254));

  // Both the plain and the compressed forms must round-trip, empty line included, and the read
  // replaces what the target list held before.
  for (bool compressed : {false, true}) {
    TStringList lines, back;
    lines.SetText("alpha\nbeta\n\ngamma");
    back.Add("replaced");
    TMemoryStream block;
    SDCStreamRoutines::WriteStringList(&block, &lines, compressed);
    block.SetPosition(0);
    SDCStreamRoutines::ReadStringList(&block, &back, compressed);
    EXPECT_EQ(back.Text(), lines.Text());
  }
}

TEST(SDCStringList, MutatedStreamsNeverOverrun) {
  TSDCStringList list(nullptr);
  AddLines(list, {"alpha", "beta"}, "first");
  AddLines(list, {});
  AddLines(list, {"gamma gamma gamma gamma gamma gamma"}, "third");
  list.Item(2)->SetCompressed(true);
  list.Item(2)->SetIdent(99);
  // The source stream has a table, an empty item and a compressed item with an ident, so damage
  // can land in each kind of record.
  const String good = Saved(list, true);
  // A fixed seed makes every run damage the same bytes, so a failure repeats.
  std::mt19937 random(23);
  for (int round = 0; round < 3000; ++round) {
    String damaged = good;
    // One to three random bytes are overwritten, then the stream is cut to between 1 byte and its
    // full length.
    for (int flips = 1 + random() % 3; flips > 0; --flips) damaged[random() % damaged.size()] = random();
    damaged.resize(1 + random() % damaged.size());
    TSDCStringList copy(nullptr);
    TStringStream stream(damaged);
    try {
      // Only stream errors are caught; any other exception escapes and fails the test.
      copy.LoadFromStream(&stream, true);
    } catch (const EStreamError&) {
    }
    EXPECT_FALSE(copy.Updating());
  }
}

TEST(SDCStringList, FormStreamsCarryEachItemsRecordAsInternalAndReadItBackIntoTheList) {
  TSDCStringList list(nullptr);
  list.SetName("Texts");
  list.SetDefaultCompressed(true);
  AddLines(list, {"alpha", "beta"}, "Greek");
  list.Item(0)->SetCompressed(true);
  list.Item(list.AddItem())->SetIdent(7);
  const String bytes = testing_support::WrittenBytes(&list);
  const String text = testing_support::BytesAsText(bytes);
  // The children are the items in list order; each has its record.
  EXPECT_EQ(text.find("object Texts: TSDCStringList\r\n  DefaultCompressed = True\r\n  object TSDCStringListItem"), 0u)
      << text;
  // Each item's data appears as an Internal binary property indented under its child object.
  EXPECT_NE(text.find("    Internal = {"), String::npos);
  // No Items property is written: the lines travel only inside the records.
  EXPECT_EQ(text.find("Items"), String::npos);

  TSDCStringList copy(nullptr);
  // Reading must put the children back into the list as items it owns, with records matching the
  // original byte for byte.
  testing_support::ReadInto(bytes, &copy);
  EXPECT_TRUE(copy.DefaultCompressed());
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(Saved(copy, true), Saved(list, true));
  EXPECT_EQ(copy.Item(0)->Items()->Text(), "alpha\r\nbeta\r\n");
  EXPECT_EQ(copy.Item(0)->Description(), "Greek");
  EXPECT_EQ(copy.Item(1)->Ident(), 7);
  EXPECT_EQ(copy.Item(0)->Owner(), &copy);
}

TEST(SDCStringList, AnEmptyItemStillWritesItsRecord) {
  TSDCStringList list(nullptr);
  // An item with nothing in it still writes its one-byte record, so the child object keeps its
  // Internal property.
  list.AddItem();
  EXPECT_NE(testing_support::WrittenText(&list).find("    Internal = {\r\n      00}"), String::npos)
      << testing_support::WrittenText(&list);
}

namespace {

// An item that counts the removals of other components it hears of, and
// lets go of the one it holds when that one goes.
class TListeningItem : public TSDCStringListItem {
public:
  // FHeard refers to a counter owned by the test and shared by several items, so their notices add
  // up.
  TListeningItem(TComponent* AOwner, int& Heard) : TSDCStringListItem(AOwner), FHeard(Heard) {}
  TComponent* Held = nullptr;
  void Hold(TComponent* Component) {
    Held = Component;
    // FreeNotification asks Component to tell this item when it is freed; that notice is what
    // clears Held.
    FreeNotification(Component);
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // The base handler runs first; only removal notices about other components are counted.
    TSDCStringListItem::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove || AComponent == this) return;
    ++FHeard;
    if (AComponent == Held) Held = nullptr;
  }

private:
  int& FHeard;
};

}  // namespace

// Clearing costs the number of items, not its square: no item hears of the
// others' going one by one (each removal told to every other item made a
// list of 80,000 take minutes), yet every holder of an item, inside the list
// or out, and every watcher of the list hears of the items it needs to.
TEST(SDCStringList, ClearingTellsTheHoldersOnlyNotEveryItemOfEveryOther) {
  constexpr int Count = 300;
  int heardByItems = 0;
  int heardOutside = 0;
  TSDCStringList list(nullptr);
  std::vector<TListeningItem*> items;
  // The items are created owned by the list and then added to it, so the list both owns and lists
  // them.
  for (int i = 0; i < Count; ++i) items.push_back(new TListeningItem(&list, heardByItems));
  for (TListeningItem* item : items) list.AddItem(item);
  TListeningItem holder(nullptr, heardOutside);
  // holder sits outside the list and holds item 5; watcher holds the list itself.
  holder.Hold(items[5]);
  TListeningItem watcher(nullptr, heardOutside);
  watcher.Hold(&list);
  // Items go last first: the one held by an earlier item goes before it.
  items[10]->Hold(items[150]);
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };

  list.ClearItems();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.ComponentCount(), 0);
  // The only notice the items hear is item 10's about item 150.
  EXPECT_EQ(heardByItems, 1);
  EXPECT_EQ(holder.Held, nullptr);
  EXPECT_EQ(watcher.Held, &list);
  // The outside total is one notice for holder plus one per item for watcher: 1 + 300 = 301.
  EXPECT_EQ(heardOutside, 1 + Count);
  // One change is reported for the whole clear, not one per item.
  EXPECT_EQ(changes, 1);

  // Components the list owns besides its items still hear of every item.
  int heardBySibling = 0;
  // A component owned by the list that is not one of its items.
  auto* sibling = new TListeningItem(&list, heardBySibling);
  list.AddItem();
  list.AddItem();
  list.ClearItems();
  // It hears of both removed items and survives the clear as the list's only remaining component.
  EXPECT_EQ(heardBySibling, 2);
  EXPECT_EQ(list.ComponentCount(), 1);
  EXPECT_EQ(list.Components(0), sibling);
}
