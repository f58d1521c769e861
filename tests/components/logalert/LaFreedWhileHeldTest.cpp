// What the log set holds over a call out may be freed by it: an item of a
// list that owns its items, deleted by its own painting, measuring, caption
// or click, or by a change report the holder sends; a linked server freed by
// another or by its owner; an image list, a provider, an item or a context
// being handed in, or the list itself, freed by the report that it is
// coming; the provider a list reports to, freed by its owner. The holder
// goes on without reaching what was freed, and stores nothing that names it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "components/logalert/LaDataProviderConsumer.h"
#include "components/logalert/LaDataProviderContexts.h"
#include "components/logalert/LaDataProviderRender.h"
#include "components/logalert/LaDataProviderViewList.h"
#include "components/logalert/LaLabel.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Graphics.h"
#include "tests/components/logalert/LaDataProviderFixture.h"

namespace {

// Deletes the first item of the root list, once.
struct TDeleter {
  // The list whose first item the deleter removes; while it is null, a call does nothing but use
  // up the one shot.
  ILaDataItems* Root = nullptr;
  // One-shot flag: the first call clears it, so the deletion happens at most once for each arming
  // even when the list still holds items.
  bool Armed = true;
  void operator()() {
    // std::exchange reads Armed and clears it in one step, so a call reached again from inside the
    // deletion returns at once. Example: armed with items "A" and "B", the first call deletes "A"
    // and the second returns with "B" still there. A null Root or an empty list also ends the
    // call, still disarmed.
    if (!std::exchange(Armed, false) || !Root || Root->ItemCount() == 0) return;
    // Deletes through the root's editor interface while the caller that fired the deletion may
    // still be inside a call on the item being deleted.
    Supports<ILaDataItemsEditor>(Root)->DeleteAt(0);
  }
};
// Global, because the parts below are made by the extension machinery and cannot be handed the
// scene. TScene arms it for its own root; its destructor resets it to a null root.
TDeleter gDeleteFirst;

// An item part that deletes its own item when painted, measured, clicked or
// asked its caption.
class TSelfDeletingPart : public TLaBaseDataItemTextImpl, public ILaDataItemPainter, public ILaDataItemClickable {
public:
  using TLaBaseDataItemTextImpl::TLaBaseDataItemTextImpl;
  // Answers the painter interface, then the clickable one, then whatever the base text part
  // answers, so a list or label looking for any of the three finds this object.
  bool FindOwnInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataItemPainter>(this, IID, Obj) ||
           AnswerInterface<ILaDataItemClickable>(this, IID, Obj) || TLaBaseDataItemTextImpl::FindOwnInterface(IID, Obj);
  }
  // Painting deletes the item that carries this part while the painter is still in the call on it.
  void PaintSelf(TCanvas*, const TRect&, std::uint8_t) override { gDeleteFirst(); }
  // Measuring deletes the item and still returns a 1 x 1 size for the caller to go on with.
  TSize MeasureSelf(TCanvas*) override {
    gDeleteFirst();
    return {1, 1};
  }
  // The click deletes the item and returns true afterwards, so the caller sees a normal answer
  // from an item that is already gone.
  bool ItemClicked(TObject*) override {
    gDeleteFirst();
    return true;
  }
  // The caption deletes the item before answering, so every reader of the caption meets the
  // deletion in the middle of its own work; the text returned is "gone".
  String Caption() override {
    gDeleteFirst();
    return "gone";
  }
  // Captions cannot be set: the value is dropped and the part reports itself not editable.
  void AssignCaption(const String&) override {}
  bool IsEditable() override { return false; }
};

// An item part whose caption deletes its item: painted by the list's
// default text renderer.
class TCaptionDeletingPart : public TLaBaseDataItemTextImpl {
public:
  using TLaBaseDataItemTextImpl::TLaBaseDataItemTextImpl;
  // This part answers no painter interface, so painting or measuring its item goes through the
  // list's default text renderer, which reads this caption and so deletes the item.
  String Caption() override {
    gDeleteFirst();
    return "gone";
  }
  // Setting a caption does nothing, and the part is never editable.
  void AssignCaption(const String&) override {}
  bool IsEditable() override { return false; }
};

// The label an item part's caption frees, once.
TControl* gLabelToFree = nullptr;

// An item part whose caption frees the label showing it.
class TLabelFreeingPart : public TLaBaseDataItemTextImpl {
public:
  using TLaBaseDataItemTextImpl::TLaBaseDataItemTextImpl;
  // Deletes the label named by gLabelToFree and nulls the global in the same expression, so a
  // second caption read in the same operation deletes nothing, since deleting null is a no-op.
  String Caption() override {
    delete std::exchange(gLabelToFree, nullptr);
    return "gone";
  }
  // Setting a caption does nothing, and the part is never editable.
  void AssignCaption(const String&) override {}
  bool IsEditable() override { return false; }
};

// Brings these TLaLabel members into public view on the subclass, so rows can call painting, text
// drawing, the caption and accelerator matching directly instead of through window messages.
class TOpenLabel : public TLaLabel {
public:
  using TLaLabel::TLaLabel;
  using TLaLabel::DoDrawText;
  using TLaLabel::GetLabelCaption;
  using TLaLabel::HandlesDialogChar;
  using TLaLabel::Paint;
};

// A provider with one item "A" carrying Part, whose deletion is armed.
struct TScene {
  // Its root list holds item "A" once AddItem runs.
  TTestProvider Provider;
  // Gives painting and measuring a canvas; it is sized 100 x 20 in the constructor.
  TBitmap Bitmap;
  TScene() {
    Bitmap.SetSize(100, 20);
    // Arms the shared deleter on this scene's root: the aggregate sets Root and Armed to true.
    gDeleteFirst = {Provider.Root.Get(), true};
  }
  // Disarms the global before the provider goes, so a part in a later row cannot delete through a
  // root that no longer exists.
  ~TScene() { gDeleteFirst = {}; }
  template <class TPart>
  void AddItem() {
    // Adds item "A" to the root and makes a TPart extension on it; the deletion parts reach the
    // item only when made this way.
    CreateExtension<TPart>(AddTestItem(Provider.Root.Get(), "A"));
  }
  ILaDataItemsPainter* ListPainter() {
    // Gives the root list a default text renderer, so painting and measuring items go through it;
    // parts without their own painter rely on that renderer.
    CreateExtension<TLaCustomDataItemsTextRenderer>(dynamic_cast<TLaBaseDataItems*>(Provider.Root->Implementer()));
    // Returns the raw interface pointer of the root's painter for immediate use by the row.
    return Supports<ILaDataItemsPainter>(Provider.Root).Get();
  }
  // With one item added, an empty root means the part's deletion ran.
  bool ItemGone() const { return Provider.Root->ItemCount() == 0; }
};

TLaDataConsumerItemSelect* SelectionOf(TLaDataConsumer& Consumer) {
  // A negative index means the consumer has no item-select extension, and the function then
  // returns null; the dynamic_cast also yields null for any other class.
  const int index = Consumer.IndexOfExtensionClass(ExtensionClassOf<TLaDataConsumerItemSelect>());
  return index < 0 ? nullptr : dynamic_cast<TLaDataConsumerItemSelect*>(Consumer.Extensions(index));
}

// A label on a form showing the selected item "A" of the scene's provider.
void WithLabel(TScene& S, const std::function<void(TOpenLabel&)>& Act) {
  // The provider offers item selection, so the label's consumer makes a selection extension when
  // it takes the provider below.
  S.Provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
  // The label is owned by this stack form and deleted explicitly before the form goes.
  TForm form(nullptr);
  auto* label = new TOpenLabel(&form);
  label->SetParent(&form);
  label->Provider()->SetProvider(&S.Provider);
  // Disarmed while "A" is selected, so whatever the selection calls on the item's part does not
  // delete the item before Act runs; it is rearmed just after, so Act's call does the deleting.
  gDeleteFirst.Armed = false;
  SelectionOf(*label->Provider())->SetItem("A");
  gDeleteFirst.Armed = true;
  Act(*label);
  // After Act deleted the item, the selection must read empty: it keeps no name of the item that
  // went.
  EXPECT_EQ(SelectionOf(*label->Provider())->Item(), "");
  delete label;
}

// A linked server that leaves the consumer as it goes.
struct TServer : ILaDataLinkServer {
  // The consumer to detach from on destruction; while null, the destructor touches no consumer.
  TLaDataConsumer* Consumer = nullptr;
  // Run once, at the next provider change the consumer reports.
  std::function<void()> Act;
  virtual ~TServer() {
    // Detaching on destruction keeps the consumer from holding a pointer to a freed server.
    if (Consumer) Consumer->DetachServer(this);
  }
  // Counting is off (-1 both ways): each server's lifetime is an explicit delete by the test.
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }
  // Only the link-server interface is answered; every other query gets E_NOINTERFACE.
  int QueryInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataLinkServer>(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  void ConsumerProviderChanged(ILaDataConsumerLinkSink*) override {
    // Moving Act out before calling it clears it first, so a repeated notice does nothing, and the
    // callable lives in the temporary while it runs even if what it does frees this server.
    if (Act) std::exchange(Act, nullptr)();
  }
};

// A linked server that counts references and is held by the consumer alone:
// told of a switch, it detaches itself and then records the telling.
struct TSelfDetachingServer : ILaDataLinkServer {
  // The consumer the server detaches from while it is being told.
  TLaDataConsumer* Consumer = nullptr;
  // Reference count; the server deletes itself when it drops to zero.
  int Refs = 0;
  // Notices received; read only while the server lives.
  int Told = 0;
  // Must point at a live flag before the server can be freed: the destructor writes through it
  // unchecked.
  bool* Freed = nullptr;
  virtual ~TSelfDetachingServer() { *Freed = true; }
  int _AddRef() override { return ++Refs; }
  // Reads the count after the decrement before any deletion, so the value returned never comes
  // from freed memory.
  int _Release() override {
    const int left = --Refs;
    if (left == 0) delete this;
    return left;
  }
  int QueryInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataLinkServer>(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  // Detaching from inside the notice is the case under test; the row then checks that the server
  // was freed by the time the switch ends.
  void ConsumerProviderChanged(ILaDataConsumerLinkSink*) override {
    Consumer->DetachServer(this);
    ++Told;
  }
};

// A change listener that runs Before once, at the first report before a change.
struct TBeforeListener : ILaDataChangeListener {
  // Run once at the first report before a change, then cleared.
  std::function<void()> Before;
  // No interfaces and no counting: the listener lives as a member of its provider and goes with
  // it.
  int QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }
  void ProviderNotifyBefore(ILaDataProvider*, TLaDataChangeReason, IInterface*) override {
    // Cleared before it runs, so a report sent again from inside Before finds nothing to run.
    if (Before) std::exchange(Before, nullptr)();
  }
  // Reports after a change are ignored.
  void ProviderNotifyAfter(ILaDataProvider*, TLaDataChangeReason, IInterface*) override {}
  // Belongs to no consumer.
  TInterfaceRef<ILaDataConsumer> ListeningConsumer() override { return nullptr; }
};

// A provider with a listener whose Before runs once at the next report.
struct TListenedProvider : TTestProvider {
  TBeforeListener Listener;
  // Registered in the constructor and removed in the destructor body, before the Listener member
  // itself is destroyed, so the provider never reports to a dead listener.
  TListenedProvider() { AddChangeListener(&Listener); }
  ~TListenedProvider() { RemoveChangeListener(&Listener); }
};

struct TComponentProvider : TComponent, TTestProvider {
  // No owner: the test deletes the provider itself, possibly while lists made on it are still
  // held.
  TComponentProvider() : TComponent(nullptr) {}
};

// A linked server that is a component: its owner may free it while it is
// linked, without a word to the consumer.
struct TComponentServer : TComponent, TServer {
  // No owner: the test deletes it directly through FreeStaying.
  TComponentServer() : TComponent(nullptr) {}
};

// A consumer on First with a plain server that leaves as it goes and a
// component server that stays linked until it is freed.
struct TLinkedScene {
  // The consumer starts on First; a switch to Second sends the servers their notice.
  TTestProvider First, Second;
  // Owns the consumer; declared before it, so it exists when the consumer is made.
  TComponent Owner{nullptr};
  TLaDataConsumer* Consumer = new TLaDataConsumer(&Owner, {2});
  // Given the consumer below, so its destructor detaches it.
  TServer* Leaving = new TServer;
  // Its inherited Consumer stays null, so its destructor never detaches: freeing it leaves the
  // consumer's link in place.
  TComponentServer* Staying = new TComponentServer;
  // Counts notices that reach Staying through its Act.
  int StayingTold = 0;
  TLinkedScene() {
    Consumer->SetProvider(&First);
    Leaving->Consumer = Consumer;
    Consumer->AttachServer(Leaving);
    Consumer->AttachServer(Staying);
    Staying->Act = [this] { ++StayingTold; };
  }
  // Leaving goes first, while the consumer still lives to take its detach; Staying goes last, and
  // may already be null after FreeStaying, which makes the delete a no-op.
  ~TLinkedScene() {
    delete Leaving;
    delete Consumer;
    delete Staying;
  }
  // Deletes Staying and nulls the member, so the scene's destructor deletes nothing twice; the
  // consumer is not told.
  void FreeStaying() { delete std::exchange(Staying, nullptr); }
};

// A contexts list of Provider, held by the test alone.
TInterfaceRef<ILaDataContextList> ContextsOf(ILaDataProvider* Provider) {
  // A top-level list (no parent context) whose only holder is the returned reference.
  return static_cast<ILaDataContextList*>(new TLaDataContexts(Provider, nullptr));
}

void AddContext(const TInterfaceRef<ILaDataContextList>& List, const String& Name) {
  // The reference must hold a TLaDataContexts: the cast result is used unchecked.
  auto* list = dynamic_cast<TLaDataContexts*>(List.Get());
  // The context is made with the list as its owner and then added through the internal entry,
  // which sends the provider's before and after reports.
  list->AddContextInternal(new TLaDataContext(list, Name));
}

// Every report before a change is followed by one after it, whatever the
// change met on its way.
void ExpectEveryReportBeforeFollowed(const std::vector<String>& Log) {
  // Running balance of open reports: plus one for "before", minus one for "after", unchanged for
  // any other line.
  int open = 0;
  for (const String& line : Log) {
    open += line.starts_with("before ") ? 1 : line.starts_with("after ") ? -1 : 0;
    // A negative balance means an "after" came with no open "before". Example: before, before,
    // after, after runs 1, 2, 1, 0.
    EXPECT_GE(open, 0) << line;
  }
  // Zero at the end means every "before" got its "after".
  EXPECT_EQ(open, 0);
}

// A provider component whose own contexts are First and Second, and a list
// below Second; the test holds that list and Second.
struct TContextsBelowAProviderComponent {
  // Owned by no component; freed by FreeProvider or the destructor, whichever comes first.
  TComponentProvider* Provider = new TComponentProvider;
  // Held by the test, so the context outlives the provider's list.
  TLaDataContextRef Second;
  // Held by the test, so the list below Second outlives the provider.
  TInterfaceRef<ILaDataContextList> Below;
  TContextsBelowAProviderComponent() {
    // The provider's own top-level list of contexts.
    Provider->Contexts = ContextsOf(Provider);
    AddContext(Provider->Contexts, "First");
    AddContext(Provider->Contexts, "Second");
    // Index 1 is "Second", since contexts are added in order.
    Second = Provider->Contexts->ContextAt(1);
    // A list on the same provider whose parent context is Second; its one context is "Inner".
    Below = static_cast<ILaDataContextList*>(new TLaDataContexts(Provider, Second.Get()));
    AddContext(Below, "Inner");
  }
  // Deleting null after FreeProvider does nothing.
  ~TContextsBelowAProviderComponent() { delete Provider; }
  // The provider goes, with its own list.
  void FreeProvider() {
    // The provider's own list is let go first, then the provider freed and the pointer nulled, so
    // the destructor has nothing left to free.
    Provider->Contexts.Reset();
    delete std::exchange(Provider, nullptr);
  }
};

// The view of a consumer that shows the provider's items: A (collapsed) with
// A1 below it, whose own list holds A1x; new items below A1 open their rows.
struct TViewScene {
  // Declared first, so it is destroyed last, after the consumer that shows it.
  TTestProvider Provider;
  TLaBaseDataItem* A = AddTestItem(Provider.Root.Get(), "A");
  // Initializers run in declaration order, so A exists before its sub-list gets A1.
  TLaBaseDataItem* A1 = AddTestItem(AddTestSubList(A), "A1");
  ILaDataItems* A1List = AddTestSubList(A1);
  TComponent Owner{nullptr};
  // Owner is declared before Consumer, so it exists when Consumer is made and outlives it.
  TLaDataConsumer Consumer{&Owner, {LaConsumerShowsList}};
  TLaDataConsumerViewList* View = nullptr;
  TViewScene() {
    AddTestItem(A1List, "A1x");
    Consumer.SetProvider(&Provider);
    // The view is found among the consumer's extensions once the provider is set; the cast result
    // is used unchecked.
    View = dynamic_cast<TLaDataConsumerViewList*>(
        Consumer.Extensions(Consumer.IndexOfExtensionClass(ExtensionClassOf<TLaDataConsumerViewList>())));
    // New items inserted below A1 open their rows as they come.
    View->SetExpandOnInsert(true);
  }
  // Row IDs in the view's order, for comparing whole layouts at once.
  std::vector<String> RowIDs() const {
    std::vector<String> ids;
    for (int i = 0; i < View->EntryCount(); ++i) ids.push_back(View->EntryID(i));
    return ids;
  }
};

// The consumer's own error, as a cast of what is no consumer.
void ExpectRefusedAsPartOfNoConsumer(const std::function<void()>& Change) {
  // Change must throw the consumer's own exception with that message; a change that returns is
  // reported as accepted.
  try {
    Change();
    ADD_FAILURE() << "accepted";
  } catch (const ELACSDataConsumer& E) {
    EXPECT_EQ(E.Message(), "Invalid class typecast");
  } catch (const Exception& E) {
    // Any other library exception fails with its type name and message.
    ADD_FAILURE() << typeid(E).name() << ": " << E.Message();
  }
}

// A part that notes, as it goes with its owner, whether it still found the
// owner there.
class TOwnerProbePart : public TAggregatedPersistentEx {
public:
  // Found must outlive the part: the destructor writes into it by reference.
  TOwnerProbePart(TExtensibleInterfacedPersistent* Owner, std::vector<String>& Found)
      : TAggregatedPersistentEx(Owner), FFound(Found) {}
  ~TOwnerProbePart() override {
    // Each name recorded means the part could still reach that object while it was being
    // destroyed.
    if (Owner()) FFound.push_back("owner");
    if (Controller()) FFound.push_back("controller");
  }

private:
  std::vector<String>& FFound;
};

// One row: Name becomes the test's name and Run holds its whole body.
struct THeldRow {
  std::string Name;
  std::function<void()> Run;
};

// Lets gtest print a row by its name instead of its bytes.
std::ostream& operator<<(std::ostream& Out, const THeldRow& Row) { return Out << Row.Name; }

// Each row builds every object it uses, so no row sees another's state apart from the shared
// globals, which TScene resets.
const THeldRow kHeldRows[] = {
    {"ListPaintsAnItemThatDeletesItselfPainting",
     [] {
       TScene s;
       s.AddItem<TSelfDeletingPart>();
       // Index 0 is item "A", whose painter deletes it during the paint.
       s.ListPainter()->PaintItemAt(s.Bitmap.Canvas(), Rect(0, 0, 50, 20), 0, 0);
       EXPECT_TRUE(s.ItemGone());
     }},
    {"ListMeasuresAnItemThatDeletesItselfMeasuring",
     [] {
       TScene s;
       s.AddItem<TSelfDeletingPart>();
       // Measuring item "A" deletes it during the measure.
       s.ListPainter()->MeasureItemAt(s.Bitmap.Canvas(), 0);
       EXPECT_TRUE(s.ItemGone());
     }},
    {"ListPaintsTheTextOfAnItemWhoseCaptionDeletesIt",
     [] {
       TScene s;
       s.AddItem<TCaptionDeletingPart>();
       // The default text renderer reads the caption while painting, and the caption deletes the
       // item.
       s.ListPainter()->PaintItemAt(s.Bitmap.Canvas(), Rect(0, 0, 50, 20), 0, 0);
       EXPECT_TRUE(s.ItemGone());
     }},
    {"ListMeasuresTheTextOfAnItemWhoseCaptionDeletesIt",
     [] {
       TScene s;
       s.AddItem<TCaptionDeletingPart>();
       // The renderer reads the caption to measure, and the caption deletes the item.
       s.ListPainter()->MeasureItemAt(s.Bitmap.Canvas(), 0);
       EXPECT_TRUE(s.ItemGone());
     }},
    {"ConsumerSelectsAnItemItsChangeReportDeletes",
     [] {
       TScene s;
       // A plain item: here the deletion comes from the consumer's change handler, not from a
       // part.
       AddTestItem(s.Provider.Root.Get(), "A");
       s.Provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
       TComponent owner(nullptr);
       TLaDataConsumer consumer(&owner, {2});
       consumer.SetProvider(&s.Provider);
       // Selecting "A" reports the change, and the handler deletes "A", the very item being
       // selected.
       consumer.OnConsumerChanged = [](TLaDataConsumer*, TLaConsumerChangeReason) { gDeleteFirst(); };
       SelectionOf(consumer)->SetItem("A");
       // Cleared before the consumer goes, so nothing fires the deleter afterwards.
       consumer.OnConsumerChanged = nullptr;
       EXPECT_TRUE(s.ItemGone());
       EXPECT_EQ(SelectionOf(consumer)->Item(), "");
     }},
    {"ConsumerTellsServersOneOfWhichFreesAnother",
     [] {
       TTestProvider first, second;
       TComponent owner(nullptr);
       TLaDataConsumer consumer(&owner, {2});
       consumer.SetProvider(&first);
       auto* a = new TServer;
       auto* b = new TServer;
       int told = 0;
       for (TServer* server : {a, b}) {
         server->Consumer = &consumer;
         consumer.AttachServer(server);
       }
       // a's Act frees b. Whichever order the consumer tells them in, the count is 1: if b comes
       // first its Act is empty, and if a comes first b is gone before its turn.
       a->Act = [&] {
         ++told;
         // b's destructor detaches it from the consumer before it is freed.
         delete std::exchange(b, nullptr);
       };
       consumer.SetProvider(&second);
       EXPECT_EQ(told, 1);
       // a detaches in its destructor while the stack consumer still lives.
       delete a;
     }},
    {"ConsumerTellsACountedServerThatDetachesItself",
     [] {
       TTestProvider first, second;
       TComponent owner(nullptr);
       TLaDataConsumer consumer(&owner, {2});
       consumer.SetProvider(&first);
       bool freed = false;
       auto* server = new TSelfDetachingServer;
       server->Consumer = &consumer;
       server->Freed = &freed;
       consumer.AttachServer(server);
       // The switch tells the server, which detaches itself inside the notice.
       consumer.SetProvider(&second);
       // The server's own count reached zero, so the consumer let go of the reference it held.
       EXPECT_TRUE(freed) << "the consumer keeps the server it let go of";
     }},
    {"ConsumerTellsServersOneOfWhichFreesALinkedComponent",
     [] {
       TLinkedScene s;
       // Leaving's notice frees Staying while the consumer is still telling its servers; Staying's
       // Act never runs.
       s.Leaving->Act = [&] { s.FreeStaying(); };
       s.Consumer->SetProvider(&s.Second);
       EXPECT_EQ(s.StayingTold, 0);
     }},
    {"ConsumerSwitchesProviderAfterALinkedComponentWasFreed",
     [] {
       TLinkedScene s;
       // Staying is freed before the switch without the consumer hearing of it.
       s.FreeStaying();
       s.Consumer->SetProvider(&s.Second);
       EXPECT_EQ(s.StayingTold, 0);
     }},
    {"ConsumerGoesAfterALinkedComponentWasFreed",
     [] {
       TLinkedScene s;
       s.FreeStaying();
       // The consumer goes with Staying freed but still linked; it is nulled so the scene's
       // destructor deletes nothing twice.
       delete std::exchange(s.Consumer, nullptr);
       // Keeps Leaving's destructor from detaching from the freed consumer.
       s.Leaving->Consumer = nullptr;
     }},
    {"ContextsAddAContextTheReportBeforeFreesTheListOf",
     [] {
       TListenedProvider provider;
       TInterfaceRef<ILaDataContextList> list = ContextsOf(&provider);
       // The report before the add frees the only holder of the list, in the middle of its own
       // add.
       provider.Listener.Before = [&] { list.Reset(); };
       auto* contexts = dynamic_cast<TLaDataContexts*>(list.Get());
       contexts->AddContextInternal(new TLaDataContext(contexts, "A"));
       // The log still shows exactly one report before and one after the add.
       EXPECT_EQ(provider.Log, (std::vector<String>{"before 5 -", "after 5 -"}));
     }},
    {"ContextsAddAContextTheReportBeforeLetsGoOf",
     [] {
       TListenedProvider provider;
       TInterfaceRef<ILaDataContextList> list = ContextsOf(&provider);
       auto* contexts = dynamic_cast<TLaDataContexts*>(list.Get());
       TLaDataContextRef context = new TLaDataContext(contexts, "A");
       // The report before the add lets go of the test's only reference to the context being
       // added.
       provider.Listener.Before = [&] { context.Reset(); };
       contexts->AddContextInternal(context.Get());
       // The list ends up holding "A" by itself after the test's reference went.
       ASSERT_EQ(list->ContextCount(), 1);
       EXPECT_EQ(list->ContextAt(0)->ContextName(), "A");
     }},
    {"ContextsDeleteAContextTheReportBeforeFreesTheListOf",
     [] {
       TListenedProvider provider;
       TInterfaceRef<ILaDataContextList> list = ContextsOf(&provider);
       AddContext(list, "A");
       // The report before the deletion frees the list being deleted from.
       provider.Listener.Before = [&] { list.Reset(); };
       dynamic_cast<TLaDataContexts*>(list.Get())->DeleteContextAt(0);
       // The deletion still ends with a report after it, and every report before is closed.
       EXPECT_EQ(provider.Log.back(), "after 6 -");
       ExpectEveryReportBeforeFollowed(provider.Log);
     }},
    {"ContextsAddAContextTheReportBeforeAddsItself",
     [] {
       TListenedProvider provider;
       TInterfaceRef<ILaDataContextList> list = ContextsOf(&provider);
       auto* contexts = dynamic_cast<TLaDataContexts*>(list.Get());
       auto* context = new TLaDataContext(contexts, "A");
       // Adding the same context again from inside the report before its add.
       provider.Listener.Before = [&] { contexts->AddContextInternal(context); };
       contexts->AddContextInternal(context);
       // The context appears once, not twice.
       EXPECT_EQ(list->ContextCount(), 1);
       ExpectEveryReportBeforeFollowed(provider.Log);
     }},
    {"ContextsAddAContextWhoseNameTheReportBeforeGivesAnother",
     [] {
       TListenedProvider provider;
       TInterfaceRef<ILaDataContextList> list = ContextsOf(&provider);
       auto* contexts = dynamic_cast<TLaDataContexts*>(list.Get());
       TLaDataContextRef context = new TLaDataContext(contexts, "A");
       // The report before adds "a", so the outer add of "A" then meets a clashing name and
       // throws.
       provider.Listener.Before = [&] { AddContext(list, "a"); };
       EXPECT_THROW(contexts->AddContextInternal(context.Get()), ELACSDataContexts);
       ASSERT_EQ(list->ContextCount(), 1);
       // The one context left is the report's "a", not the context the outer add was given.
       EXPECT_NE(list->ContextAt(0), context.Get());
       ExpectEveryReportBeforeFollowed(provider.Log);
     }},
    {"ContextsLookUpAPathFromTheRootOfTheirProviderFreedMeanwhile",
     [] {
       TContextsBelowAProviderComponent s;
       // The provider goes while the test still holds Below and Second.
       s.FreeProvider();
       // A path from the provider's root finds nothing once that root is gone, while a name in
       // Below itself is still found.
       EXPECT_FALSE(s.Below->ContextByName("/First"));
       EXPECT_EQ(s.Below->ContextByName("Inner")->ContextName(), "Inner");
     }},
    {"ContextsLookUpAPathThroughTheListOfTheirAncestorFreedMeanwhile",
     [] {
       TContextsBelowAProviderComponent s;
       s.FreeProvider();
       // Going up from Below goes through the provider's list, which is gone, so nothing is found.
       EXPECT_FALSE(s.Below->ContextByName("../First"));
     }},
    {"ConsumerAssignedAContextWhoseListWent",
     [] {
       TContextsBelowAProviderComponent s;
       TComponent owner(nullptr);
       TLaDataConsumer consumer(&owner, {2});
       consumer.SetProvider(s.Provider);
       // The provider's list goes; Second survives in the test's reference with no owner list.
       s.Provider->Contexts.Reset();
       ASSERT_FALSE(s.Second->OwnerList());
       // The consumer refuses a context whose list went, with its own exception.
       EXPECT_THROW(consumer.AssignContext(s.Second.Get()), ELACSDataConsumer);
     }},
    {"ConsumerMakesAViewWhoseFirstRebuildFreesIt",
     [] {
       TTestProvider provider;
       AddTestItem(provider.Root.Get(), "A");
       TComponent owner(nullptr);
       auto* consumer = new TLaDataConsumer(&owner, {LaConsumerShowsList});
       const TLiveGuard alive(consumer);
       // The consumer frees itself from its own handler when its view changes, inside SetProvider.
       consumer->OnConsumerChanged = [&](TLaDataConsumer*, TLaConsumerChangeReason Reason) {
         if (Reason == ccViewChanged) delete consumer;
       };
       consumer->SetProvider(&provider);
       // The consumer is gone after SetProvider returns, and the provider keeps no listener of it.
       EXPECT_FALSE(alive);
       EXPECT_TRUE(provider.Listeners.empty());
     }},
    {"ViewAddsARowForAnItemItsOpeningParentsHandlerDeletes",
     [] {
       TViewScene s;
       bool armed = true;
       // Runs once, at the first view change the insert of "New" causes.
       s.Consumer.OnConsumerChanged = [&](TLaDataConsumer*, TLaConsumerChangeReason Reason) {
         if (Reason != ccViewChanged || !std::exchange(armed, false)) return;
         // Toggles A1's row from inside the handler, then deletes index 1 of A1's list, which is
         // "New" since "A1x" sits at index 0.
         s.View->ToggleEntry(s.View->EntryOfItem(s.A1));
         Supports<ILaDataItemsEditor>(s.A1List)->DeleteAt(1);
       };
       AddTestItem(s.A1List, "New");
       s.Consumer.OnConsumerChanged = nullptr;
       // The view shows no row for the deleted "New".
       EXPECT_EQ(s.RowIDs(), (std::vector<String>{"A", "A1", "A1x"}));
     }},
    {"ContextsReportToTheirProviderFreedMeanwhile",
     [] {
       auto* provider = new TComponentProvider;
       TInterfaceRef<ILaDataContextList> list = ContextsOf(provider);
       // The provider goes while the test still holds the list made on it.
       delete provider;
       AddContext(list, "A");
       // Adding still works, and the list reports no owning provider.
       EXPECT_EQ(list->ContextCount(), 1);
       EXPECT_FALSE(list->OwningProvider());
     }},
    {"ItemsReportToTheirProviderFreedMeanwhile",
     [] {
       auto* provider = new TComponentProvider;
       auto* root = new TLaDataItemsList(static_cast<ILaDataProvider*>(provider));
       // The list gets its management extension before the test adds to it.
       CreateExtension<TLaBaseDataItemsListManagement>(root);
       TLaDataItemsRef list = static_cast<ILaDataItems*>(root);
       // The provider goes while the test holds the list.
       delete provider;
       AddTestItem(list.Get(), "A");
       EXPECT_EQ(list->ItemCount(), 1);
       EXPECT_FALSE(list->OwningProvider());
     }},
    {"ListImagesAssignedAListTheReportFrees",
     [] {
       TListenedProvider provider;
       auto* lists =
           CreateExtension<TLaCustomDataItemsImages>(dynamic_cast<TLaBaseDataItems*>(provider.Root->Implementer()));
       auto* images = new TImageList(nullptr);
       // The report before the assignment frees the image list being assigned.
       provider.Listener.Before = [&] { delete images; };
       lists->SetImages(images);
       // The assignment keeps no pointer to the freed image list.
       EXPECT_EQ(lists->Images(), nullptr);
     }},
    {"ListAppendsAnItemTheReportBeforeFrees",
     [] {
       TListenedProvider provider;
       auto* item = new TLaBaseDataItem(provider.Root.Get());
       // The report before the append frees the item being appended.
       provider.Listener.Before = [&] { delete item; };
       // The append fails and the list stays empty; the log shows the report before and the one
       // after.
       EXPECT_FALSE(Supports<ILaDataItemsEditor>(provider.Root)->AppendItem(item));
       EXPECT_EQ(provider.Root->ItemCount(), 0);
       EXPECT_EQ(provider.Log, (std::vector<String>{"before 0 list of root", "after 0 -"}));
     }},
    {"ListChangesThatTheReportBeforeFreesTheListOf",
     [] {
       // The editor is called with nothing of the caller's holding the list
       // (clearing it holds it itself: the list, its parent gone, is cleared).
       const struct {
         const char* Change;
         void (*Make)(ILaDataItemsEditor* Editor, ILaDataItems* List);
       } changes[] = {
           {"appending",
            [](ILaDataItemsEditor* Editor, ILaDataItems* List) {
              auto* item = new TLaBaseDataItem(List);
              const TLiveGuard kept(item);
              EXPECT_FALSE(Editor->AppendItem(item));
              if (kept) delete item;  // not added: still the caller's
            }},
           {"deleting at an index", [](ILaDataItemsEditor* Editor, ILaDataItems*) { Editor->DeleteAt(0); }},
           {"deleting an item",
            [](ILaDataItemsEditor* Editor, ILaDataItems* List) {
              TLaDataItemRef item = List->ItemAt(0);
              Editor->DeleteItem(item);
            }},
           {"removing all", [](ILaDataItemsEditor* Editor, ILaDataItems*) { Editor->RemoveAll(); }},
       };
       for (const auto& change : changes) {
         SCOPED_TRACE(change.Change);
         TListenedProvider provider;
         // X sits in the sub-list of "P"; deleting "P" from the root takes that sub-list with it.
         ILaDataItems* list = AddTestSubList(AddTestItem(provider.Root.Get(), "P"));
         AddTestItem(list, "X");
         ILaDataItemsEditor* editor = Supports<ILaDataItemsEditor>(list).Get();
         // The report before each change to X's list deletes "P" from the root, removing the list
         // being changed.
         provider.Listener.Before = [&] { Supports<ILaDataItemsEditor>(provider.Root)->DeleteAt(0); };
         // Cleared so only the reports of the change itself are checked.
         provider.Log.clear();
         change.Make(editor, list);
         // The root is empty and the last report is an "after", with every report before closed.
         EXPECT_EQ(provider.Root->ItemCount(), 0);
         ASSERT_FALSE(provider.Log.empty());
         EXPECT_EQ(provider.Log.back().substr(0, 6), "after ");
         ExpectEveryReportBeforeFollowed(provider.Log);
       }
     }},
    {"ConsumerAssignedAProviderItsChangingReportFrees",
     [] {
       TComponent owner(nullptr);
       TLaDataConsumer consumer(&owner, {2});
       auto* provider = new TComponentProvider;
       // The report that a provider is being set frees that provider, and nulls the pointer so
       // nothing frees it twice.
       consumer.OnConsumerChanging = [&](TLaDataConsumer*, TLaConsumerChangeReason Reason) {
         if (Reason == ccProviderSet) delete std::exchange(provider, nullptr);
       };
       consumer.SetProvider(static_cast<ILaDataProvider*>(provider));
       consumer.OnConsumerChanging = nullptr;
       // The consumer ends with no provider instead of the freed one.
       EXPECT_FALSE(consumer.Provider());
     }},
    {"LabelReadsTheCaptionOfASelectedItemThatFreesTheLabel",
     [] {
       const struct {
         const char* Reading;
         void (*Read)(TOpenLabel& Label);
       } readings[] = {
           {"painting", [](TOpenLabel& L) { L.Paint(); }},
           {"drawing the text", [](TOpenLabel& L) {
              TRect r = Rect(0, 0, 50, 20);
              L.DoDrawText(r, 0);
            }},
           {"sizing to the text",
            [](TOpenLabel& L) {
              // Turning auto size off and on again makes the label size itself to its text; the
              // second step runs only while the label still lives.
              const TLiveGuard alive(&L);
              L.SetAutoSize(false);
              if (alive) L.SetAutoSize(true);
            }},
           {"turning the text", [](TOpenLabel& L) { L.SetAngle(90); }},
           {"taking a font", [](TOpenLabel& L) { L.Font()->SetSize(20); }},
           {"matching an accelerator", [](TOpenLabel& L) { L.HandlesDialogChar('L', {TShiftStateFlag::ssAlt}, "l"); }},
       };
       for (const auto& reading : readings) {
         SCOPED_TRACE(reading.Reading);
         TScene s;
         s.AddItem<TLabelFreeingPart>();
         s.Provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
         TForm form(nullptr);
         // A focus control for the label, so accelerator matching has a target to consider.
         auto* focus = new TWinControl(&form);
         focus->SetParent(&form);
         auto* label = new TOpenLabel(&form);
         label->SetParent(&form);
         label->SetFocusControl(focus);
         label->Provider()->SetProvider(&s.Provider);
         // The selection shows "A", so reading the label's caption reads the part that frees the
         // label.
         SelectionOf(*label->Provider())->SetItem("A");
         form.Show();
         const TLiveGuard alive(label);
         // Set just before the read and cleared after it, so no other caption read frees anything.
         gLabelToFree = label;
         reading.Read(*label);
         gLabelToFree = nullptr;
         // The label was freed by its own read of the caption.
         EXPECT_FALSE(alive);
       }
     }},
    {"LabelClicksASelectedItemThatDeletesItself",
     [] {
       TScene s;
       s.AddItem<TSelfDeletingPart>();
       // Clicking the label clicks the selected item, which deletes itself.
       WithLabel(s, [](TOpenLabel& L) { L.Click(); });
       EXPECT_TRUE(s.ItemGone());
     }},
    {"LabelAsksTheCaptionOfASelectedItemThatDeletesItself",
     [] {
       TScene s;
       s.AddItem<TSelfDeletingPart>();
       // The caption is still returned, though the item was deleted in producing it.
       WithLabel(s, [](TOpenLabel& L) { EXPECT_EQ(L.GetLabelCaption(), "gone"); });
       EXPECT_TRUE(s.ItemGone());
     }},
    {"LabelMeasuresASelectedItemThatDeletesItself",
     [] {
       TScene s;
       s.AddItem<TSelfDeletingPart>();
       WithLabel(s, [](TOpenLabel& L) {
         TRect r = Rect(0, 0, 50, 20);
         // DT_CALCRECT asks only for the text's size, so the label measures the selected item,
         // which deletes itself.
         L.DoDrawText(r, DT_CALCRECT);
       });
       EXPECT_TRUE(s.ItemGone());
     }},
    {"LabelMeasuresThroughItsListAnItemThatDeletesItself",
     [] {
       TScene s;
       s.AddItem<TSelfDeletingPart>();
       // Gives the root a painter, so the label measures through the list instead of through the
       // item's part.
       s.ListPainter();
       WithLabel(s, [](TOpenLabel& L) {
         TRect r = Rect(0, 0, 50, 20);
         L.DoDrawText(r, DT_CALCRECT);
       });
       EXPECT_TRUE(s.ItemGone());
     }},
    // An object counts as gone from the start of its freeing: its parts,
    // going with it after its own destructors ran, find no owner to reach.
    {"APartFindsItsOwnerGoneFromTheStartOfItsFreeing",
     [] {
       const struct {
         const char* Owner;
         std::function<void(std::vector<String>& Found)> MakeAndFree;
       } owners[] = {
           {"an item deleted from its list",
            [](std::vector<String>& Found) {
              TTestProvider provider;
              // The probe part is made on item "A" and goes with it.
              CreateExtension<TOwnerProbePart>(AddTestItem(provider.Root.Get(), "A"), Found);
              Supports<ILaDataItemsEditor>(provider.Root)->DeleteAt(0);
            }},
           {"a list let go of by its last holder",
            [](std::vector<String>& Found) {
              TTestProvider provider;
              TLaDataItemsRef list = AddTestSubList(AddTestItem(provider.Root.Get(), "A"));
              // The item goes first, leaving the test's reference as the last holder of its
              // sub-list.
              Supports<ILaDataItemsEditor>(provider.Root)->DeleteAt(0);
              // The probe is made on the list only after its item went.
              CreateExtension<TOwnerProbePart>(dynamic_cast<TLaBaseDataItems*>(list->Implementer()), Found);
              list.Reset();
            }},
           {"a context list let go of by its last holder",
            [](std::vector<String>& Found) {
              TTestProvider provider;
              TInterfaceRef<ILaDataContextList> list = ContextsOf(&provider);
              // The probe part goes with the context list when the test's reference, its only
              // holder, is reset.
              CreateExtension<TOwnerProbePart>(dynamic_cast<TLaDataContexts*>(list.Get()), Found);
              list.Reset();
            }},
           {"a consumer freed by its owner",
            [](std::vector<String>& Found) {
              TComponent owner(nullptr);
              auto* consumer = new TLaDataConsumer(&owner, {2});
              // The probe part goes with the consumer when it is deleted.
              CreateExtension<TOwnerProbePart>(consumer, Found);
              delete consumer;
            }},
       };
       for (const auto& owner : owners) {
         SCOPED_TRACE(owner.Owner);
         std::vector<String> found;
         owner.MakeAndFree(found);
         // No probe found its owner or controller while being destroyed.
         EXPECT_EQ(found, std::vector<String>{});
       }
     }},
    // A part made on an object and kept by its caller, not joined to the
    // object's parts: the object may go first. Changed afterwards, directly
    // or through its published property as a form stream gives it a value,
    // it reaches nothing of its owner and knows it has none.
    {"APartKeptByItsCallerIsChangedAfterItsOwnerWent",
     [] {
       TImageList images(nullptr);
       // The implementation of the root's first item, "A".
       const auto itemOf = [](TTestProvider& P) { return dynamic_cast<TLaBaseDataItem*>(P.Root->ItemAt(0)->Implementer()); };
       const struct {
         const char* Part;
         std::function<TAggregatedPersistentEx*(TTestProvider& Provider, TLaDataConsumer& Consumer)> Make;
         std::function<void(TAggregatedPersistentEx* Part, const TPropInfo* Property)> Change;
         const char* Property;
       } parts[] = {
           {"an item's caption", [&](TTestProvider& P, TLaDataConsumer&) { return new TLaDataItemTextImpl(itemOf(P)); },
            [](TAggregatedPersistentEx* p, const TPropInfo* property) {
              static_cast<TLaDataItemTextImpl*>(p)->SetCaption("B");
              property->SetStr(p, "C");
              EXPECT_EQ(static_cast<TLaDataItemTextImpl*>(p)->Caption(), "C");
            },
            "Caption"},
           {"an item's image", [&](TTestProvider& P, TLaDataConsumer&) { return new TLaDataItemImageImpl(itemOf(P)); },
            [](TAggregatedPersistentEx* p, const TPropInfo* property) {
              static_cast<TLaDataItemImageImpl*>(p)->SetImageIndex(3);
              property->SetOrd(p, 5);
              EXPECT_EQ(static_cast<TLaDataItemImageImpl*>(p)->ImageIndex(), 5);
            },
            "ImageIndex"},
           {"a sub-item list's images",
            [&](TTestProvider& P, TLaDataConsumer&) {
              return new TLaCustomDataItemsImages(dynamic_cast<TLaBaseDataItems*>(AddTestSubList(itemOf(P))->Implementer()));
            },
            [&images](TAggregatedPersistentEx* p, const TPropInfo* property) {
              property->SetObject(p, &images);
              static_cast<TLaCustomDataItemsImages*>(p)->SetHotImages(&images);
              EXPECT_EQ(static_cast<TLaCustomDataItemsImages*>(p)->Images(), &images);
            },
            "Images"},
           // A selection needs its consumer's provider: without its consumer
           // it is refused, as the consumer's own error, as a part of no
           // consumer.
           {"a consumer's selection", [](TTestProvider&, TLaDataConsumer& C) { return new TLaDataConsumerItemSelect(&C); },
            [](TAggregatedPersistentEx* p, const TPropInfo* property) {
              ExpectRefusedAsPartOfNoConsumer([p] { static_cast<TLaDataConsumerItemSelect*>(p)->SetItem("A"); });
              ExpectRefusedAsPartOfNoConsumer([p, property] { property->SetStr(p, "A"); });
            },
            "Item"},
       };
       for (const auto& part : parts) {
         SCOPED_TRACE(part.Part);
         TTestProvider provider;
         AddTestItem(provider.Root.Get(), "A");
         TComponent owner(nullptr);
         // Empty option set: the consumer only serves as the owner of a selection part.
         auto* consumer = new TLaDataConsumer(&owner, {});
         // The part is not joined to its owner's parts, so unique_ptr frees it at the end of each
         // pass.
         const std::unique_ptr<TAggregatedPersistentEx> kept(part.Make(provider, *consumer));
         // The item, then the consumer, go while the part remains.
         Supports<ILaDataItemsEditor>(provider.Root)->DeleteAt(0);
         delete consumer;
         // Cleared, so any later line in the log could only come from the part's change.
         provider.Log.clear();
         EXPECT_EQ(kept->Owner(), nullptr);
         EXPECT_EQ(kept->Controller(), nullptr);
         // Found by name, as a form stream would find it to give it a value.
         const TPropInfo* property = kept->ClassType()->FindProperty(part.Property);
         ASSERT_NE(property, nullptr);
         part.Change(kept.get(), property);
         EXPECT_EQ(provider.Log, std::vector<String>{}) << "the provider hears nothing of a part its item lost";
       }
     }},
    // A part kept by its caller after its item or list went, then
    // asked what it answers from its owner: it reaches nothing of the owner
    // and answers as a part of no owner does: an item list that went holds
    // no items, so every index but -1 (the typical size) is out of bounds.
    {"APartKeptByItsCallerIsReadAfterItsOwnerWent",
     [] {
       TBitmap bitmap;
       bitmap.SetSize(100, 20);
       TCanvas* canvas = bitmap.Canvas();
       const auto itemOf = [](TTestProvider& P) { return dynamic_cast<TLaBaseDataItem*>(P.Root->ItemAt(0)->Implementer()); };
       const auto subList = [itemOf](TTestProvider& P) {
         return dynamic_cast<TLaBaseDataItems*>(AddTestSubList(itemOf(P))->Implementer());
       };
       // Passes only when Read throws ELACSDataItems for index 0; returning fails, and any other
       // exception leaves the row uncaught.
       const auto outOfBounds = [](const std::function<void()>& Read) {
         try {
           Read();
           ADD_FAILURE() << "no error";
         } catch (const ELACSDataItems& e) {
           EXPECT_EQ(e.Message(), "List index out of bounds (0)");
         }
       };
       const struct {
         const char* Part;
         std::function<TAggregatedPersistentEx*(TTestProvider& Provider)> Make;
         std::function<void(TAggregatedPersistentEx* Part)> Read;
       } parts[] = {
           {"a list's text renderer painting an item",
            [&](TTestProvider& P) { return new TLaCustomDataItemsTextRenderer(subList(P)); },
            [&](TAggregatedPersistentEx* p) {
              outOfBounds([&] { static_cast<TLaCustomDataItemsTextRenderer*>(p)->PaintItemAt(canvas, Rect(0, 0, 50, 20), 0, 0); });
            }},
           {"a list's text renderer measuring an item",
            [&](TTestProvider& P) { return new TLaCustomDataItemsTextRenderer(subList(P)); },
            [&](TAggregatedPersistentEx* p) {
              auto* renderer = static_cast<TLaCustomDataItemsTextRenderer*>(p);
              outOfBounds([&] { renderer->MeasureItemAt(canvas, 0); });
              // Index -1 asks for the typical size, which equals the extent of the sample string
              // on this canvas.
              EXPECT_EQ(renderer->MeasureItemAt(canvas, -1), canvas->TextExtent("WyWyWyWyWyWyWyWyWyWy"));
            }},
           {"a list's images",
            [&](TTestProvider& P) { return new TLaCustomDataItemsImages(subList(P)); },
            [](TAggregatedPersistentEx* p) {
              auto* images = static_cast<TLaCustomDataItemsImages*>(p);
              // The list's images read null, and it finds no provider.
              EXPECT_EQ(images->Images(), nullptr);
              EXPECT_FALSE(images->Provider());
            }},
           {"an item's caption", [&](TTestProvider& P) { return new TLaDataItemTextImpl(itemOf(P)); },
            [](TAggregatedPersistentEx* p) {
              auto* text = static_cast<TLaDataItemTextImpl*>(p);
              // The caption reads empty, with neither an item interface nor a provider.
              EXPECT_EQ(text->Caption(), "");
              EXPECT_FALSE(text->ItemIntf());
              EXPECT_FALSE(text->Provider());
            }},
           {"an item's image", [&](TTestProvider& P) { return new TLaDataItemImageImpl(itemOf(P)); },
            [](TAggregatedPersistentEx* p) {
              auto* image = static_cast<TLaDataItemImageImpl*>(p);
              // The image index reads 0, with no provider.
              EXPECT_EQ(image->ImageIndex(), 0);
              EXPECT_FALSE(image->Provider());
            }},
       };
       for (const auto& part : parts) {
         SCOPED_TRACE(part.Part);
         TTestProvider provider;
         AddTestItem(provider.Root.Get(), "A");
         const std::unique_ptr<TAggregatedPersistentEx> kept(part.Make(provider));
         Supports<ILaDataItemsEditor>(provider.Root)->DeleteAt(0);
         // Cleared, so only reports caused by the reads would show.
         provider.Log.clear();
         ASSERT_EQ(kept->Owner(), nullptr);
         part.Read(kept.get());
         EXPECT_EQ(provider.Log, std::vector<String>{});
       }
     }},
};

// Each row runs as its own test instance.
class LaFreedWhileHeld : public testing::TestWithParam<THeldRow> {};

TEST_P(LaFreedWhileHeld, GoesOnWithoutReachingIt) { GetParam().Run(); }

// Test names come from each row's Name, so names must be unique and made of letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Rows, LaFreedWhileHeld, testing::ValuesIn(kHeldRows),
                         [](const testing::TestParamInfo<THeldRow>& Info) { return Info.param.Name; });

}  // namespace
