/*
 * Tests how a flat list of rows follows a provider's item tree: rows open and close, hidden items
 * are skipped, and rows track items as they are added or deleted. TViewFixture builds the tree A
 * (A1 (A1x), A2), B and a consumer, and Connect finds the consumer's list extension, sets how many
 * levels open at first and rebuilds it. Rows turns each row into a string of its ID, level and
 * flags, so each expectation reads as the whole visible list. Several tests also check the view's
 * reports to the provider's listeners, including handlers that delete items or free the consumer
 * while a change is still under way.
 */
#include "components/logalert/LaDataProviderViewList.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "tests/components/logalert/LaDataProviderFixture.h"

namespace {

// Makes its item hidden (visibility 0).
class THiddenItem : public TLaDataItemAggregatedObject, public ILaDataItemVisibility {
public:
  using TLaDataItemAggregatedObject::TLaDataItemAggregatedObject;
  TLaItemVisibility OwnVisibility() override { return 0; }
  // Answers a query for ILaDataItemVisibility on the item with this extension, so anything asking
  // the item for its visibility reaches OwnVisibility.
  bool FindOwnInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataItemVisibility>(this, IID, Obj);
  }
};

// The provider's items A (A1 (A1x), A2), B and a consumer that shows a list.
struct TViewFixture {
  // aItems is kept so tests can add to or delete from A's list directly; A1's sub-list is not
  // kept, and A1x is reached by its path or by opening rows.
  TViewFixture() {
    a = AddTestItem(provider.Root.Get(), "A");
    aItems = AddTestSubList(a);
    a1 = AddTestItem(aItems, "A1");
    AddTestItem(AddTestSubList(a1), "A1x");
    a2 = AddTestItem(aItems, "A2");
    b = AddTestItem(provider.Root.Get(), "B");
  }
  // Each call sets the provider again and rebuilds, so one fixture can be connected twice with
  // different depths. A depth of 0 shows only the top level, 1 opens one level and -1 opens every
  // level.
  TLaDataConsumerViewList* Connect(int InitialExpandDepth = 0) {
    consumer.SetProvider(&provider);
    view = dynamic_cast<TLaDataConsumerViewList*>(
        consumer.Extensions(consumer.IndexOfExtensionClass(ExtensionClassOf<TLaDataConsumerViewList>())));
    view->SetInitialExpandDepth(InitialExpandDepth);
    view->Rebuild();
    return view;
  }
  // Each row as ID, depth and its flags: x expanded, s sub-item list, c children.
  std::vector<String> Rows() const {
    std::vector<String> rows;
    for (int i = 0; i < view->EntryCount(); ++i) {
      const std::uint32_t flags = view->EntryFlags(i);
      // Flags are written in the order x, s, c, and an empty set leaves a trailing space: an open
      // A at level 0 with a sub-list and children reads "A 0 xsc", and B reads "B 0 ".
      rows.push_back(view->EntryID(i) + " " + IntToStr(view->EntryLevel(i)) + " " +
                     ((flags & TLaDataConsumerViewList::Expanded) ? "x" : "") +
                     ((flags & TLaDataConsumerViewList::HasSubItemList) ? "s" : "") +
                     ((flags & TLaDataConsumerViewList::HasChildren) ? "c" : ""));
    }
    return rows;
  }

  TTestProvider provider;
  TLaBaseDataItem *a, *a1, *a2, *b;
  ILaDataItems* aItems;
  TComponent owner{nullptr};
  // Declared after provider and owner, so it is destroyed before them.
  TLaDataConsumer consumer{&owner, {3}};
  TLaDataConsumerViewList* view = nullptr;
};

using Rows = std::vector<String>;

}  // namespace

TEST(LaDataProviderViewList, ExpandAndCollapseRows) {
  TViewFixture f;
  TLaDataConsumerViewList* view = f.Connect();
  EXPECT_EQ(f.Rows(), (Rows{"A 0 sc", "B 0 "}));
  view->ToggleEntry(0);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 sc", "A2 1 ", "B 0 "}));
  // A2 has no sub-list, so toggling its row changes nothing, and A1 is still row 1.
  view->ToggleEntry(2);  // no children: nothing
  view->ToggleEntry(1);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 xsc", "A1x 2 ", "A2 1 ", "B 0 "}));
  // Closing A also hides A1x, which is below the open A1.
  view->ToggleEntry(0);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 sc", "B 0 "}));
}

TEST(LaDataProviderViewList, TheInitialDepthExpandsLevelsOnRebuild) {
  TViewFixture f;
  f.Connect(1);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 sc", "A2 1 ", "B 0 "}));
  // Connecting again rebuilds the rows from scratch with every level open.
  f.Connect(-1);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 xsc", "A1x 2 ", "A2 1 ", "B 0 "}));
}

TEST(LaDataProviderViewList, HiddenItemsGetNoRow) {
  TViewFixture f;
  CreateExtension<THiddenItem>(f.a1);
  TLaDataConsumerViewList* view = f.Connect();
  view->ToggleEntry(0);
  // A1 is hidden, so A's only row is A2, and RevealItem on the hidden A1 adds no row.
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A2 1 ", "B 0 "}));
  view->RevealItem(f.a1);
  EXPECT_EQ(view->EntryCount(), 3);
}

TEST(LaDataProviderViewList, TreeQueries) {
  TViewFixture f;
  TLaDataConsumerViewList* view = f.Connect(1);  // A, A1, A2, B
  // The line info holds one bit for each ancestor level, set where the ancestor has a later
  // sibling. For A1 and A2 the only ancestor is A, which has B after it, so the value is {1}. A
  // top-level row has no ancestors and gets an empty vector.
  EXPECT_EQ(view->EntryLineInfo(1), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(view->EntryLineInfo(2), (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(view->EntryLineInfo(0).empty());
  EXPECT_EQ(view->EntryParentIndex(2), 0);
  EXPECT_EQ(view->EntryParentIndex(3), -1);
  // The next sibling of A is B at row 3, past A's own rows.
  EXPECT_EQ(view->EntrySiblingIndex(0), 3);
  EXPECT_EQ(view->EntrySiblingIndex(2), -1);
  // A parent of -1 stands for the top level, whose second child, B, is row 3.
  EXPECT_EQ(view->NthChildIndexAt(-1, 1), 3);
  EXPECT_EQ(view->NthChildIndexAt(0, 1), 2);
  EXPECT_EQ(view->NthChildIndexAt(0, 2), -1);
  EXPECT_EQ(view->NthChildIndexAt(1, 0), -1);  // A1 is collapsed: A2 is no child of it
  // "a2" finds A2, so this lookup ignores case; the result is the position within the item's own
  // list, which is why B also gives 1.
  EXPECT_EQ(view->ChildPositionOfID("a2"), 1);
  EXPECT_EQ(view->ChildPositionOfID("B"), 1);
  EXPECT_EQ(view->ChildPositionOfID("Z"), -1);
  EXPECT_EQ(view->EntryOfItem(f.a2), 2);
  EXPECT_EQ(view->EntryItem(2).Get(), static_cast<ILaDataItem*>(f.a2));
  EXPECT_EQ(view->EntryParentItem(2).Get(), static_cast<ILaDataItem*>(f.a));
  EXPECT_EQ(view->EntrySiblingItem(1).Get(), static_cast<ILaDataItem*>(f.a2));
  EXPECT_EQ(view->NthChildItem(f.a, 0).Get(), static_cast<ILaDataItem*>(f.a1));
  EXPECT_FALSE(view->EntryParentItem(0));
}

TEST(LaDataProviderViewList, LineInfoHasOneBitPerLevel) {
  TTestProvider provider;
  TLaBaseDataItem* item = AddTestItem(provider.Root.Get(), "L0");
  // Builds 34 nested items, L0 to L33, plus Next, which gives 35 rows when every level is open.
  for (int level = 1; level <= 33; ++level) item = AddTestItem(AddTestSubList(item), "L" + IntToStr(level));
  AddTestItem(provider.Root.Get(), "Next");
  TComponent owner(nullptr);
  TLaDataConsumer consumer(&owner, {3});
  consumer.SetProvider(&provider);
  auto view = Supports<ILaDataFlatView>(static_cast<ILaDataConsumer*>(&consumer));
  view->SetInitialExpandDepth(-1);
  view->Rebuild();
  ASSERT_EQ(view->EntryCount(), 35);
  EXPECT_EQ(view->EntryLevel(33), 33);
  // L33 has 33 ancestors, which need two 32-bit words. Bit 0 is set because L0 has Next after it,
  // and bit 32 is clear because L32 has no sibling.
  EXPECT_EQ(view->EntryLineInfo(33), (std::vector<std::int32_t>{1, 0}));
}

TEST(LaDataProviderViewList, RowsFollowDeletedItems) {
  TViewFixture f;
  f.Connect(1);
  auto editor = Supports<ILaDataItemsEditor>(f.aItems);
  editor->DeleteAt(1);  // A2
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 sc", "B 0 "}));
  editor->DeleteAt(0);  // A1
  // With its list empty, A loses both its children flag and its expanded flag, but it keeps its
  // sub-list.
  EXPECT_EQ(f.Rows(), (Rows{"A 0 s", "B 0 "}));
}

// A listener told that A2 is about to be deleted deletes it too, or other
// items of its list: A2 stays until its own report is over and is then the
// one deleted, once; the view, told after that listener, reads it whole.
TEST(LaDataProviderViewList, AListenerThatDeletesDuringADeletionLeavesTheDeletionWhole) {
  struct TCase {
    const char* Listener;
    std::function<void(ILaDataItemsEditor*, TLaBaseDataItem* A2)> Act;
    std::vector<String> Left;  // the IDs left in A's list
    std::vector<String> Log;   // the reports after the first
    std::optional<Rows> Shown;
  };
  const std::vector<TCase> cases = {
      {"deletes it by its index", [](ILaDataItemsEditor* e, TLaBaseDataItem*) { e->DeleteAt(1); }, {"A1"},
       {"after 1 -"}, Rows{"A 0 xsc", "A1 1 sc", "B 0 "}},
      {"deletes it by its reference",
       [](ILaDataItemsEditor* e, TLaBaseDataItem* a2) {
         TLaDataItemRef item = a2;
         e->DeleteItem(item);
       },
       {"A1"}, {"after 1 -"}, Rows{"A 0 xsc", "A1 1 sc", "B 0 "}},
      {"deletes the item before it", [](ILaDataItemsEditor* e, TLaBaseDataItem*) { e->DeleteAt(0); }, {},
       {"before 1 A1", "after 1 -", "after 1 -"}, Rows{"A 0 s", "B 0 "}},
      {"removes every item", [](ILaDataItemsEditor* e, TLaBaseDataItem*) { e->RemoveAll(); }, {},
       {"before 3 list of A", "after 3 list of A", "after 1 -"}, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Listener);
    TViewFixture f;
    f.Connect(1);
    auto editor = Supports<ILaDataItemsEditor>(f.aItems);
    bool acted = false;
    f.consumer.OnProviderNotifyBefore = [&](ILaDataProvider*, TLaDataChangeReason reason, IInterface*) {
      // std::exchange lets the listener act only on the first deletion report; the deletions it
      // starts report dcItemDeleting again and would otherwise trigger it once more.
      if (reason != dcItemDeleting || std::exchange(acted, true)) return;
      c.Act(editor.Get(), f.a2);
    };
    // Clears the reports logged while the tree was built, so only this deletion's reports are
    // compared.
    f.provider.Log.clear();
    editor->DeleteAt(1);  // A2
    std::vector<String> left;
    for (int i = 0; i < f.aItems->ItemCount(); ++i) left.push_back(f.aItems->ItemAt(i)->ID());
    EXPECT_EQ(left, c.Left);
    std::vector<String> log = {"before 1 A2"};
    log.insert(log.end(), c.Log.begin(), c.Log.end());
    EXPECT_EQ(f.provider.Log, log);
    if (c.Shown) {
      EXPECT_EQ(f.Rows(), *c.Shown);
    }
  }
}

// Opening the rows down to a new item announces each change; a handler of
// the announcement that frees the consumer (with its view) ends the opening.
TEST(LaDataProviderViewList, AConsumerFreedWhileItsViewOpensTheWayToANewItem) {
  TViewFixture f;
  TComponent owner(nullptr);
  // Created with new because the handler below deletes it.
  auto* consumer = new TLaDataConsumer(&owner, {3});
  consumer->SetProvider(&f.provider);
  dynamic_cast<TLaDataConsumerViewList*>(
      consumer->Extensions(consumer->IndexOfExtensionClass(ExtensionClassOf<TLaDataConsumerViewList>())))
      ->SetExpandOnInsert(true);
  bool freed = false;
  consumer->OnConsumerChanged = [&](TLaDataConsumer*, TLaConsumerChangeReason) {
    if (std::exchange(freed, true)) return;
    delete consumer;
  };
  // With expand on insert, the view opens A and then A2 to show A2a. The first change report frees
  // the consumer, and the opening must stop there.
  AddTestItem(AddTestSubList(f.a2), "A2a");  // below A2, below the closed row A
  EXPECT_TRUE(freed);
  // An empty listener list shows that the freed consumer left the provider.
  EXPECT_TRUE(f.provider.Listeners.empty());
}

TEST(LaDataProviderViewList, RowsFollowAddedItems) {
  TViewFixture f;
  TLaDataConsumerViewList* view = f.Connect(1);
  AddTestItem(f.aItems, "A3");
  AddTestItem(f.provider.Root.Get(), "C");
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 sc", "A2 1 ", "A3 1 ", "B 0 ", "C 0 "}));

  view->ToggleEntry(0);
  AddTestItem(f.aItems, "A4");  // collapsed, not expanded on insert: no rows
  EXPECT_EQ(f.Rows(), (Rows{"A 0 sc", "B 0 ", "C 0 "}));

  view->SetExpandOnInsert(true);
  AddTestItem(f.aItems, "A5");
  // Adding A5 opens A again, which gives rows A, A1 to A5, B and C: 8 in all, with A5 at row 5.
  EXPECT_EQ(view->EntryCount(), 8);
  EXPECT_EQ(view->EntryOfID("A5"), 5);

  // Below a collapsed, never shown parent, the new item is revealed.
  view->ToggleEntry(0);
  ILaDataItems* a2Items = AddTestSubList(f.a2);
  AddTestItem(a2Items, "A2a");
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 sc", "A2 1 xsc", "A2a 2 ", "A3 1 ", "A4 1 ", "A5 1 ", "B 0 ", "C 0 "}));
}

TEST(LaDataProviderViewList, RevealItemOpensTheWayAndChecksTheView) {
  TViewFixture f;
  TLaDataConsumerViewList* view = f.Connect();
  // ItemByID takes a path of IDs separated by "/".
  TLaDataItemRef deep = f.provider.Root->ItemByID("A/A1/A1x");
  view->RevealItem(deep.Get());
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 xsc", "A1x 2 ", "A2 1 ", "B 0 "}));

  view->DeleteEntry(3);  // the view loses A2 behind the provider's back
  try {
    view->RevealItem(f.a2);
    ADD_FAILURE() << "no exception";
  } catch (const ELACSDataConsumer& e) {
    EXPECT_STREQ(e.what(), "ViewList out of sync");
  }
}

TEST(LaDataProviderViewList, LevelIndentChangesAreReported) {
  TViewFixture f;
  TLaDataConsumerViewList* view = f.Connect();
  std::vector<int> reasons;
  f.consumer.OnConsumerChanged = [&](TLaDataConsumer*, TLaConsumerChangeReason r) { reasons.push_back(r); };
  EXPECT_EQ(view->LevelIndent(), 16);
  // Setting the current value reports nothing; only the change to 20 is reported, once, as
  // ccOther.
  view->SetLevelIndent(16);
  view->SetLevelIndent(20);
  EXPECT_EQ(reasons, (std::vector<int>{ccOther}));
}
