/*
 * Tests the item lists behind the data provider: lookup by ID path, index path and ancestry, the
 * editor's change reports, deletion and its refusals, listeners that delete during a setter, and
 * streaming items through form streams. Most tests build a small tree with the fixture helpers on
 * a TTestProvider, whose Log holds each before/after report as the reason number plus the
 * described source, so whole logs are compared as lists of strings. Streaming tests put the
 * provider inside a component whose published Items property is the root list, write it with the
 * testing_support helpers and read the bytes into a fresh holder.
 */
#include "components/logalert/LaDataProviderItems.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/components/logalert/LaDataProviderFixture.h"

#include "components/logalert/LaDataProviderRender.h"
#include "support/StreamedText.h"

namespace {

// Refuses deletion through CanDelete, so the editor's refusal path can be checked; its class is
// also one the stream registry does not know.
class TFixedItem : public TLaBaseDataItem {
public:
  using TLaBaseDataItem::TLaBaseDataItem;
  bool CanDelete() override { return false; }
};

// Counts live instances in a counter the test owns: +1 on construction, -1 on destruction, so the
// counter must outlive every item made with it.
class TCountedItem : public TLaBaseDataItem {
public:
  TCountedItem(ILaDataItems* List, int* Alive) : TLaBaseDataItem(List), FAlive(Alive) { ++*FAlive; }
  ~TCountedItem() override { --*FAlive; }

private:
  int* FAlive;
};

// root: A, B7 (C1, C2 (D)), A
struct TTree {
  // Members are initialised in declaration order, so the provider comes first and each list exists
  // before items are added to it.
  TTestProvider provider;
  TLaBaseDataItem* a = AddTestItem(provider.Root.Get(), "A");
  TLaBaseDataItem* b7 = AddTestItem(provider.Root.Get(), "B7");
  ILaDataItems* b7Items = AddTestSubList(b7);
  TLaBaseDataItem* c1 = AddTestItem(b7Items, "C1");
  TLaBaseDataItem* c2 = AddTestItem(b7Items, "C2");
  ILaDataItems* c2Items = AddTestSubList(c2);
  TLaBaseDataItem* d = AddTestItem(c2Items, "D");
  // The ID is lowercase "a": lookup by ID ignores case, so "A" finds both this item and the first
  // one, and the path cases check which wins.
  TLaBaseDataItem* a2 = AddTestItem(provider.Root.Get(), "a");
};

// Gives the ILaDataItem* view of an item, so that comparisons with .Get() compare pointers of the
// same interface type.
ILaDataItem* Intf(TLaBaseDataItem* Item) { return Item; }

}  // namespace

// Items are added with empty IDs; only AssignNewID gives them the 32 uppercase hex digits checked
// here.
TEST(LaDataProviderItems, NewIDsAre32HexDigitsAndNeverRepeat) {
  TTestProvider provider;
  TLaBaseDataItem* first = AddTestItem(provider.Root.Get(), "");
  TLaBaseDataItem* second = AddTestItem(provider.Root.Get(), "");
  first->AssignNewID();
  second->AssignNewID();
  EXPECT_NE(first->ID(), second->ID());
  ASSERT_EQ(first->ID().size(), 32u);
  EXPECT_EQ(first->ID().find_first_not_of("0123456789ABCDEF"), String::npos);
}

// Each case names the list to start from, a path and the expected item or null; '/' and '\\' both
// separate elements, ".." moves to the list holding the parent item, and a leading separator
// starts again at the root.
TEST(LaDataProviderItems, ItemByIDFollowsPaths) {
  TTree tree;
  ILaDataItems* root = tree.provider.Root.Get();
  struct Case {
    ILaDataItems* list;
    String path;
    TLaBaseDataItem* expected;
  } cases[] = {
      {root, "B7/C2", tree.c2},
      {root, "B7/", tree.b7},          // a separator at the end ends the path
      {root, "B7\\C2\\", tree.c2},
      {root, "b7\\c2/d", tree.d},
      {root, "x/B7", tree.b7},         // an unknown element is skipped in the same list
      {root, "A", tree.a2},            // of two equal IDs the later item answers
      {root, "B7/x", nullptr},
      {root, "A/C1", nullptr},         // A has no sub-items
      {tree.b7Items, "../A", tree.a2},
      {tree.c2Items, "../../B7", tree.b7},
      {tree.c2Items, "/B7/C1", tree.c1},
      {root, "/B7", tree.b7},
      {root, "../A", nullptr},         // the root list has no parent
      {tree.c2Items, "../../../../..", nullptr},
      {root, "", nullptr},
  };
  // The path is streamed into the failure message so a failing case can be told apart.
  for (const Case& c : cases)
    EXPECT_EQ(c.list->ItemByID(c.path).Get(), c.expected ? Intf(c.expected) : nullptr) << c.path;
}

// ItemByPath takes one index per level and descends into the sub-items of each item chosen: {1, 1,
// 0} is B7, then C2, then D.
TEST(LaDataProviderItems, ItemsByIndexPathPositionAndAncestry) {
  TTree tree;
  ILaDataItems* root = tree.provider.Root.Get();
  EXPECT_EQ(root->ItemByPath({1, 1, 0}).Get(), Intf(tree.d));
  EXPECT_EQ(root->ItemByPath({1}).Get(), Intf(tree.b7));
  EXPECT_EQ(root->ItemByPath({0}).Get(), Intf(tree.a));
  // Descending below an item with no sub-list gives null, while an index past the end of a list
  // throws EListError.
  EXPECT_EQ(root->ItemByPath({0, 0}).Get(), nullptr);
  EXPECT_EQ(root->ItemByPath({}).Get(), nullptr);
  EXPECT_THROW(root->ItemByPath({5}), EListError);

  // Position is the index within the owning list: C2 is second in B7's list, a2 third in the root.
  EXPECT_EQ(tree.c2->Position(), 1);
  EXPECT_EQ(tree.a2->Position(), 2);
  EXPECT_TRUE(tree.b7->IsAncestorOf(tree.d, false));
  // With the second argument true only the direct parent counts, so the grandparent B7 fails and
  // C2 passes.
  EXPECT_FALSE(tree.b7->IsAncestorOf(tree.d, true));
  EXPECT_TRUE(tree.c2->IsAncestorOf(tree.d, true));
  EXPECT_FALSE(tree.a->IsAncestorOf(tree.d, false));
  // Asking an item for ILaDataItems yields its sub-list.
  EXPECT_EQ(Supports<ILaDataItems>(Intf(tree.b7)).Get(), tree.b7Items);
  EXPECT_EQ(tree.c2Items->ParentItem().Get(), Intf(tree.c2));
  EXPECT_EQ(tree.c2Items->OwningProvider().Get(), static_cast<ILaDataProvider*>(&tree.provider));
}

// Without recursion only the root's own items are searched, so D, two levels down, is found only
// when recursive.
TEST(LaDataProviderItems, FindItemByIDSearchesBelowOnlyWhenRecursive) {
  TTree tree;
  auto finder = Supports<ILaDataItemFinder>(tree.provider.Root);
  EXPECT_EQ(finder->FindItemByID("D", false).Get(), nullptr);
  EXPECT_EQ(finder->FindItemByID("D", true).Get(), Intf(tree.d));
  EXPECT_EQ(finder->FindItemByID("C1", true).Get(), Intf(tree.c1));
  EXPECT_EQ(finder->FindItemByID("B7", false).Get(), Intf(tree.b7));
}

// The provider does not count references, so its items answer -1 and even an unbalanced release
// leaves the item in the list.
TEST(LaDataProviderItems, ItemsOfAListThatDoesNotCountAreNotDestroyedByReferences) {
  TTestProvider provider;
  TLaBaseDataItem* item = AddTestItem(provider.Root.Get(), "A");
  EXPECT_EQ(item->_AddRef(), -1);
  EXPECT_EQ(item->_Release(), -1);
  EXPECT_EQ(item->_Release(), -1);
  EXPECT_EQ(provider.Root->ItemAt(0)->ID(), "A");
  EXPECT_TRUE(provider.ContextStack.empty());
}

// Expected log: an append reports reason 0 naming the list before and the new item after; each
// deletion reports 1 naming the item before and nothing after; RemoveAll reports 3 naming the list
// both times. DeleteAt(9) is past the end and adds no report.
TEST(LaDataProviderItems, TheEditorReportsEachChangeToTheProvider) {
  TTree tree;
  tree.provider.Log.clear();
  auto editor = Supports<ILaDataItemsEditor>(tree.b7Items);
  AddTestItem(tree.b7Items, "C3");
  editor->DeleteAt(0);
  editor->DeleteAt(9);
  TLaDataItemRef c2 = tree.b7Items->ItemByID("C2");
  editor->DeleteItem(c2);
  // DeleteItem also clears the caller's reference.
  EXPECT_FALSE(c2);
  editor->RemoveAll();
  const std::vector<String> expected = {
      "before 0 list of B7", "after 0 C3",   "before 1 C1",         "after 1 -",         "before 1 C2",
      "after 1 -",           "before 3 list of B7", "after 3 list of B7"};
  EXPECT_EQ(tree.provider.Log, expected);
  EXPECT_EQ(tree.b7Items->ItemCount(), 0);
}

// Deleting the parent must free its sub-list's item too: the counter goes from 2 to 0.
TEST(LaDataProviderItems, DeletingFreesTheItemWithItsSubItems) {
  TTestProvider provider;
  int alive = 0;
  auto* parent = new TCountedItem(provider.Root.Get(), &alive);
  Supports<ILaDataItemsEditor>(provider.Root)->AppendItem(parent);
  ILaDataItems* sub = AddTestSubList(parent);
  Supports<ILaDataItemsEditor>(sub)->AppendItem(new TCountedItem(sub, &alive));
  EXPECT_EQ(alive, 2);
  Supports<ILaDataItemsEditor>(provider.Root)->DeleteAt(0);
  EXPECT_EQ(alive, 0);
}

// Both ways of deleting throw the same error before the provider is told, so the list keeps the
// item and the log stays empty.
TEST(LaDataProviderItems, AnItemThatCannotBeDeletedStays) {
  TTestProvider provider;
  auto* fixed = new TFixedItem(provider.Root.Get());
  auto editor = Supports<ILaDataItemsEditor>(provider.Root);
  editor->AppendItem(fixed);
  provider.Log.clear();
  TLaDataItemRef variable = fixed;
  // Both deletions are wrapped in std::function so the same checks run for each.
  for (auto remove : {std::function<void()>([&] { editor->DeleteAt(0); }), std::function<void()>([&] {
                         editor->DeleteItem(variable);
                       })}) {
    try {
      remove();
      ADD_FAILURE() << "no exception";
    } catch (const ELACSDataItems& e) {
      EXPECT_STREQ(e.what(), "Item cannot be deleted");
    }
  }
  EXPECT_TRUE(variable);
  EXPECT_EQ(provider.Root->ItemCount(), 1);
  EXPECT_TRUE(provider.Log.empty());
}

// While the item holds a reference of its own, DeleteItem only clears the caller's reference: the
// item stays, nothing is reported, and the held reference is dropped at the end.
TEST(LaDataProviderItems, DeleteItemOnlyLetsGoOfAnItemHeldElsewhere) {
  TTestProvider provider;
  TLaBaseDataItem* item = AddTestItem(provider.Root.Get(), "A");
  provider.Log.clear();
  item->HoldReference();
  TLaDataItemRef variable = item;
  Supports<ILaDataItemsEditor>(provider.Root)->DeleteItem(variable);
  EXPECT_FALSE(variable);
  EXPECT_EQ(provider.Root->ItemCount(), 1);
  EXPECT_TRUE(provider.Log.empty());
  item->DropHeldReference();
}

namespace {

// A component that publishes a provider's root list, as a form would.
class TItemsHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
  // The root list's implementing object, published as "Items" so the stream writes its properties
  // under Items.Extensions and Items.Items.
  TLaDataItemsList* Items() const { return dynamic_cast<TLaDataItemsList*>(FProvider.Root->Implementer()); }
  TTestProvider& Provider() { return FProvider; }

private:
  TTestProvider FProvider;
};

// Registers the class with its one published property so the stream can write and read the holder.
const TMetaClass* TItemsHolder::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<TItemsHolder, TComponent>({Published("Items", &TItemsHolder::Items)});
  return &Class;
}

// An extension of a class the registry does not know.
class TUnnamedExtension : public TLaDataItemAggregatedObject {
public:
  using TLaDataItemAggregatedObject::TLaDataItemAggregatedObject;
};

// "-" stands for an item with no text extension.
String CaptionOf(ILaDataItem* Item) {
  auto text = Supports<ILaDataItemText>(Item);
  return text ? text->Caption() : String("-");
}

}  // namespace

namespace {

// A listener of the provider that runs Act on the first report of a change
// of an item's or a list's own state.
class TChangeListener : public ILaDataChangeListener {
public:
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }
  int QueryInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataChangeListener>(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  void ProviderNotifyBefore(ILaDataProvider*, TLaDataChangeReason Reason, IInterface*) override {
    // std::exchange lets Act run on the first item or list change report only; reports raised by
    // the deletion Act performs pass by.
    if ((Reason == dcItemChanged || Reason == dcListChanged) && !std::exchange(Acted, true)) Act();
  }
  void ProviderNotifyAfter(ILaDataProvider*, TLaDataChangeReason, IInterface*) override {}
  TInterfaceRef<ILaDataConsumer> ListeningConsumer() override { return nullptr; }
  std::function<void()> Act;
  bool Acted = false;
};

}  // namespace

// Every setter of an item's or a list's extension tells the provider before
// it stores the value; a listener told may delete the item or the list (the
// one the extension belongs to, or the item holding that list): the setter
// ends there, writing nothing into the freed extension, and the provider
// hears the report after it once, naming nothing, as no change was made.
TEST(LaDataProviderItems, AListenerMayDeleteTheItemOrListWhoseValueIsBeingStored) {
  // P holds List, which holds X; each deletion below frees part of this scene.
  struct TScene {
    TTestProvider Provider;
    TLaBaseDataItem* Parent = AddTestItem(Provider.Root.Get(), "P");
    ILaDataItems* List = AddTestSubList(Parent);
    TLaBaseDataItem* Item = AddTestItem(List, "X");
    TCustomImageList Icons{nullptr};
    TLaDataItemsList* ListObject() const { return dynamic_cast<TLaDataItemsList*>(List); }
  };
  // OfTheList marks setters of an extension on the list rather than on the item.
  const struct {
    const char* Setter;
    bool OfTheList;
    std::function<void(TScene&)> Store;
  } setters[] = {
      {"the caption", false, [](TScene& S) { CreateExtension<TLaDataItemTextImpl>(S.Item)->SetCaption("renamed"); }},
      {"the alignment", false,
       [](TScene& S) { CreateExtension<TLaDataItemImageImpl>(S.Item)->SetAlignment(TAlignment::taCenter); }},
      {"the image index", false, [](TScene& S) { CreateExtension<TLaDataItemImageImpl>(S.Item)->SetImageIndex(4); }},
      {"the selected index", false,
       [](TScene& S) { CreateExtension<TLaDataItemImageImpl>(S.Item)->SetSelectedIndex(5); }},
      {"the images", true, [](TScene& S) { CreateExtension<TLaCustomDataItemsImages>(S.ListObject())->SetImages(&S.Icons); }},
      {"the hot images", true,
       [](TScene& S) { CreateExtension<TLaCustomDataItemsImages>(S.ListObject())->SetHotImages(&S.Icons); }},
      {"the disabled images", true,
       [](TScene& S) { CreateExtension<TLaCustomDataItemsImages>(S.ListObject())->SetDisabledImages(&S.Icons); }},
  };
  // Deleting "the list" removes P from the root, which frees P's sub-list with it.
  const struct {
    const char* Freed;
    bool OfAnItem;
    std::function<void(TScene&)> Delete;
  } deletions[] = {
      {"the item", true, [](TScene& S) { Supports<ILaDataItemsEditor>(S.List)->DeleteAt(0); }},
      {"the list", false, [](TScene& S) { Supports<ILaDataItemsEditor>(S.Provider.Root)->DeleteAt(0); }},
  };
  for (const auto& setter : setters)
    for (const auto& deletion : deletions) {
      // Deleting the item X leaves the list alive, so list setters are only paired with deleting
      // P.
      if (deletion.OfAnItem && setter.OfTheList) continue;
      SCOPED_TRACE(std::string("storing ") + setter.Setter + ", the listener deletes " + deletion.Freed);
      // A fresh scene for each pair, as the pair before freed part of its own.
      TScene S;
      TChangeListener listener;
      listener.Act = [&] { deletion.Delete(S); };
      S.Provider.AddChangeListener(&listener);
      S.Provider.Log.clear();
      setter.Store(S);
      ASSERT_TRUE(listener.Acted);
      // The prefix of the after-report for the setter's reason; every report starting with it must
      // name "-", and there must be exactly one.
      const String changed = "after " + IntToStr(setter.OfTheList ? dcListChanged : dcItemChanged);
      for (const String& report : S.Provider.Log)
        if (report.rfind(changed, 0) == 0) EXPECT_EQ(report, changed + " -");
      EXPECT_EQ(std::count(S.Provider.Log.begin(), S.Provider.Log.end(), changed + " -"), 1);
    }
}

// Writes a holder with two items, extensions and a sub-list, compares the text form line by line,
// then reads it back into a new holder.
TEST(LaDataItemsStreaming, ItemsTheirExtensionsAndSubItemsGoThroughFormStreams) {
  TItemsHolder holder(nullptr);
  holder.SetName("Holder");
  TLaBaseDataItem* a = AddTestItem(holder.Provider().Root.Get(), "A");
  CreateExtension<TLaDataItemTextImpl>(a)->SetCaption("Alpha");
  CreateExtension<TLaDataItemImageImpl>(a)->SetImageIndex(3);
  TLaBaseDataItem* b = AddTestItem(holder.Provider().Root.Get(), "B");
  AddTestItem(AddTestSubList(b), "C");
  // An extension of a class the registry does not know stays out, and with
  // none to write an item writes no "Extensions".
  CreateExtension<TUnnamedExtension>(b);
  // The unnamed extension was added last, so its index is ExtensionCount() - 1.
  EXPECT_FALSE(b->CanStreamExtension(b->Extensions(b->ExtensionCount() - 1)));
  // An item of a class the registry does not know stays out.
  Supports<ILaDataItemsEditor>(holder.Provider().Root.Get())->AppendItem(new TFixedItem(holder.Provider().Root.Get()));

  // Expected text: the root's management extension appears under Items.Extensions, A writes its
  // caption and image index, B writes only its sub-list, and the TFixedItem is absent.
  const String bytes = testing_support::WrittenBytes(&holder);
  EXPECT_EQ(testing_support::BytesAsText(bytes),
            testing_support::TextLines({
                "object Holder: TItemsHolder",
                "  Items.Extensions = <",
                "    item",
                "      ClassName = 'TLaBaseDataItemsListManagement'",
                "    end>",
                "  Items.Items = <",
                "    item",
                "      ClassName = 'TLaBaseDataItem'",
                "      ID = 'A'",
                "      Extensions = <",
                "        item",
                "          ClassName = 'TLaDataItemTextImpl'",
                "          Caption = 'Alpha'",
                "        end",
                "        item",
                "          ClassName = 'TLaDataItemImageImpl'",
                "          ImageIndex = 3",
                "        end>",
                "    end",
                "    item",
                "      ClassName = 'TLaBaseDataItem'",
                "      ID = 'B'",
                "      SubItems = <",
                "        item",
                "          ClassName = 'TLaDataItemsList'",
                "          Extensions = <",
                "            item",
                "              ClassName = 'TLaBaseDataItemsListManagement'",
                "            end>",
                "          Items = <",
                "            item",
                "              ClassName = 'TLaBaseDataItem'",
                "              ID = 'C'",
                "            end>",
                "        end>",
                "    end>",
                "end",
            }));

  TItemsHolder copy(nullptr);
  testing_support::ReadInto(bytes, &copy);
  ILaDataItems* root = copy.Provider().Root.Get();
  EXPECT_EQ(root->Implementer()->ClassName(), "TLaDataItemsList");
  // The count stays 1 although the constructor already made the management extension and the
  // stream names it again.
  EXPECT_EQ(dynamic_cast<TExtensibleInterfacedPersistent*>(root->Implementer())->ExtensionCount(), 1);
  ASSERT_EQ(root->ItemCount(), 2);
  const TLaDataItemRef readA = root->ItemAt(0);
  EXPECT_EQ(readA->ID(), "A");
  EXPECT_EQ(CaptionOf(readA.Get()), "Alpha");
  EXPECT_EQ(Supports<ILaDataItemGlyph>(readA.Get())->ImageIndex(), 3);
  EXPECT_EQ(readA->OwnerItems().Get(), root);
  // Finding C through the path "B\\C" shows the sub-list was rebuilt under B.
  const TLaDataItemRef readC = copy.Provider().Root->ItemByID("B\\C");
  ASSERT_TRUE(readC);
  EXPECT_EQ(CaptionOf(readC.Get()), "-");
  EXPECT_TRUE(Supports<ILaDataItemsEditor>(readC->OwnerItems().Get()));
}

// Each case is one property line inside the object; a null Error means the read must succeed and
// yield item A.
TEST(LaDataItemsStreaming, ReadingRefusesEntriesThatAreNotWhatTheCollectionHolds) {
  struct Case {
    const char* Line;
    const char* Error;  // null: read
  };
  const Case cases[] = {
      {"  Items.Items = 3", "Expected collection"},
      {"  Items.Items = <item ID = 'A' end>", "Missing ClassName property"},
      {"  Items.Items = <item ClassName = 'TLaDataItemTextImpl' end>", "Invalid class type"},
      {"  Items.Extensions = <item ClassName = 'TLaBaseDataItem' end>", "Invalid class type"},
      {"  Items.Items = <item ClassName = 'TNoSuchItem' end>", "Class TNoSuchItem not found"},
      {"  Items.Items = <item classname = 'TLaBaseDataItem' ID = 'A' end>", nullptr},
  };
  for (const Case& c : cases) {
    TItemsHolder holder(nullptr);
    const String bytes = testing_support::TextAsBytes(
        testing_support::TextLines({"object Holder: TItemsHolder", c.Line, "end"}));
    try {
      testing_support::ReadInto(bytes, &holder);
      EXPECT_EQ(c.Error, nullptr) << c.Line;
      EXPECT_EQ(holder.Provider().Root->ItemAt(0)->ID(), "A");
    } catch (const Exception& e) {
      // A successful read never reaches here; a failing read for a null-Error case compares with
      // "" and so fails.
      EXPECT_EQ(e.Message(), c.Error ? c.Error : "") << c.Line;
    }
  }
}

namespace {

// A second list class, registered for sub-items by the next test so a stream may name it.
class TOtherItemsList : public TLaDataItemsList {
  VORNAXIS_CLASS_INFO

public:
  using TLaDataItemsList::TLaDataItemsList;
};

const TMetaClass* TOtherItemsList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOtherItemsList, TLaDataItemsList>();
  return &Class;
}

}  // namespace

// B lists SubItems twice. With the same class both times, D joins the list read first (2 items);
// with the other class the list is replaced by one of that class holding only D. Either way B
// keeps one sub-items extension.
TEST(LaDataItemsStreaming, SubItemsReadAgainGoIntoTheListOfTheClassRead) {
  RegisterSubItemsClass<TOtherItemsList>();
  struct Case {
    const char* SecondClass;
    const char* ExpectedClass;
    int ExpectedCount;
  };
  for (const Case& c :
       {Case{"TLaDataItemsList", "TLaDataItemsList", 2}, Case{"TOtherItemsList", "TOtherItemsList", 1}}) {
    TItemsHolder holder(nullptr);
    const String first = "item ClassName = 'TLaDataItemsList' Items = <item ClassName = 'TLaBaseDataItem' ID = 'C' end> end";
    const String second = String("item ClassName = '") + c.SecondClass +
                          "' Items = <item ClassName = 'TLaBaseDataItem' ID = 'D' end> end";
    const String line = "  Items.Items = <item ClassName = 'TLaBaseDataItem' ID = 'B' SubItems = <" + first +
                        "> SubItems = <" + second + "> end>";
    testing_support::ReadInto(
        testing_support::TextAsBytes(testing_support::TextLines({"object Holder: TItemsHolder", line.c_str(), "end"})),
        &holder);
    const TLaDataItemRef b = holder.Provider().Root->ItemAt(0);
    auto* item = dynamic_cast<TLaBaseDataItem*>(b->Implementer());
    int subItemExtensions = 0;
    for (int i = 0; i < item->ExtensionCount(); ++i)
      subItemExtensions += dynamic_cast<TLaBaseDataItemSubItems*>(item->Extensions(i)) != nullptr;
    EXPECT_EQ(subItemExtensions, 1) << c.SecondClass;
    const TLaDataItemsRef subItems = Supports<ILaDataItems>(b.Get());
    EXPECT_EQ(subItems->Implementer()->ClassName(), c.ExpectedClass);
    EXPECT_EQ(subItems->ItemCount(), c.ExpectedCount) << c.SecondClass;
  }
}

// Lists owned elsewhere and freed first are forgotten: the form is written
// without them.
TEST(LaDataItemsStreaming, ImageListsFreedFirstAreForgotten) {
  // The image list belongs to another owner and is deleted before writing: all three references
  // must become null and the name must not be written.
  TItemsHolder holder(nullptr);
  holder.SetName("Holder");
  TComponent elsewhere(nullptr);
  auto* icons = new TCustomImageList(&elsewhere);
  icons->SetName("Icons");
  auto* lists = CreateExtension<TLaCustomDataItemsImages>(holder.Items());
  lists->SetImages(icons);
  lists->SetHotImages(icons);
  lists->SetDisabledImages(icons);
  delete icons;
  EXPECT_EQ(lists->Images(), nullptr);
  EXPECT_EQ(lists->HotImages(), nullptr);
  EXPECT_EQ(lists->DisabledImages(), nullptr);
  EXPECT_EQ(testing_support::BytesAsText(testing_support::WrittenBytes(&holder)).find("Icons"), String::npos);
}

// An image list is written as the name of a component; reading resolves the name against the
// holder's components.
TEST(LaDataItemsStreaming, ImageListsOfAListAreStoredByName) {
  TItemsHolder holder(nullptr);
  holder.SetName("Holder");
  auto* icons = new TCustomImageList(&holder);
  icons->SetName("Icons");
  TLaDataItemsList* root = holder.Items();
  CreateExtension<TLaCustomDataItemsImages>(root)->SetHotImages(icons);
  const String bytes = testing_support::WrittenBytes(&holder);
  EXPECT_NE(testing_support::BytesAsText(bytes).find("      ClassName = 'TLaCustomDataItemsImages'\r\n"
                                                     "      HotImages = Icons\r\n"),
            String::npos)
      << testing_support::BytesAsText(bytes);

  TItemsHolder copy(nullptr);
  // The copy needs its own component named Icons before reading, or HotImages would have nothing
  // to resolve to.
  auto* copiedIcons = new TCustomImageList(&copy);
  copiedIcons->SetName("Icons");
  testing_support::ReadInto(bytes, &copy);
  const auto images = Supports<ILaDataItemsImageLists>(copy.Provider().Root.Get());
  ASSERT_TRUE(images);
  EXPECT_EQ(images->HotImages(), copiedIcons);
  EXPECT_EQ(images->Images(), nullptr);
}
