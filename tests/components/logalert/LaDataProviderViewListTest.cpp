#include "components/logalert/LaDataProviderViewList.h"

#include <gtest/gtest.h>

#include "tests/components/logalert/LaDataProviderFixture.h"

namespace {

// Makes its item hidden (visibility 0).
class THiddenItem : public TLaDataItemAggregatedObject, public ILaDataItemVisibility {
public:
  using TLaDataItemAggregatedObject::TLaDataItemAggregatedObject;
  TLaItemVisibility OwnVisibility() override { return 0; }
  bool FindOwnInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataItemVisibility>(this, IID, Obj);
  }
};

// The provider's items A (A1 (A1x), A2), B and a consumer that shows a list.
struct TViewFixture {
  TViewFixture() {
    a = AddTestItem(provider.Root.Get(), "A");
    aItems = AddTestSubList(a);
    a1 = AddTestItem(aItems, "A1");
    AddTestItem(AddTestSubList(a1), "A1x");
    a2 = AddTestItem(aItems, "A2");
    b = AddTestItem(provider.Root.Get(), "B");
  }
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
  view->ToggleEntry(2);  // no children: nothing
  view->ToggleEntry(1);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 xsc", "A1x 2 ", "A2 1 ", "B 0 "}));
  view->ToggleEntry(0);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 sc", "B 0 "}));
}

TEST(LaDataProviderViewList, TheInitialDepthExpandsLevelsOnRebuild) {
  TViewFixture f;
  f.Connect(1);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 sc", "A2 1 ", "B 0 "}));
  f.Connect(-1);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 xsc", "A1x 2 ", "A2 1 ", "B 0 "}));
}

TEST(LaDataProviderViewList, HiddenItemsGetNoRow) {
  TViewFixture f;
  CreateExtension<THiddenItem>(f.a1);
  TLaDataConsumerViewList* view = f.Connect();
  view->ToggleEntry(0);
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A2 1 ", "B 0 "}));
  view->RevealItem(f.a1);
  EXPECT_EQ(view->EntryCount(), 3);
}

TEST(LaDataProviderViewList, TreeQueries) {
  TViewFixture f;
  TLaDataConsumerViewList* view = f.Connect(1);  // A, A1, A2, B
  EXPECT_EQ(view->EntryLineInfo(1), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(view->EntryLineInfo(2), (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(view->EntryLineInfo(0).empty());
  EXPECT_EQ(view->EntryParentIndex(2), 0);
  EXPECT_EQ(view->EntryParentIndex(3), -1);
  EXPECT_EQ(view->EntrySiblingIndex(0), 3);
  EXPECT_EQ(view->EntrySiblingIndex(2), -1);
  EXPECT_EQ(view->NthChildIndexAt(-1, 1), 3);
  EXPECT_EQ(view->NthChildIndexAt(0, 1), 2);
  EXPECT_EQ(view->NthChildIndexAt(0, 2), -1);
  EXPECT_EQ(view->NthChildIndexAt(1, 0), -1);  // A1 is collapsed: A2 is no child of it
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
  EXPECT_EQ(view->EntryLineInfo(33), (std::vector<std::int32_t>{1, 0}));
}

TEST(LaDataProviderViewList, RowsFollowDeletedItems) {
  TViewFixture f;
  f.Connect(1);
  auto editor = Supports<ILaDataItemsEditor>(f.aItems);
  editor->DeleteAt(1);  // A2
  EXPECT_EQ(f.Rows(), (Rows{"A 0 xsc", "A1 1 sc", "B 0 "}));
  editor->DeleteAt(0);  // A1
  EXPECT_EQ(f.Rows(), (Rows{"A 0 s", "B 0 "}));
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
  view->SetLevelIndent(16);
  view->SetLevelIndent(20);
  EXPECT_EQ(reasons, (std::vector<int>{ccOther}));
}
