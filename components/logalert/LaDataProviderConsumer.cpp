#include "components/logalert/LaDataProviderConsumer.h"

#include <algorithm>

#include "components/logalert/LaDataProviderViewList.h"
#include "framework/controls/Controls.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/TypInfo.h"

const TMetaClass* TLaDataConsumer::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaDataConsumer, TExtensibleInterfacedPersistent>({
      PublishedInterface<ILaDataProvider>("Provider", &TLaDataConsumer::Provider, &TLaDataConsumer::SetProvider),
      Published("Context", &TLaDataConsumer::Context, &TLaDataConsumer::SetContext)
          .Stored([](const TPersistent* Consumer) {
            return const_cast<TLaDataConsumer*>(static_cast<const TLaDataConsumer*>(Consumer))->IsContextStored();
          }),
  });
  return &Class;
}

const TMetaClass* TLaDataConsumerItemSelect::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaDataConsumerItemSelect, TAggregatedPersistentEx>({
      Published("Item", &TLaDataConsumerItemSelect::Item, &TLaDataConsumerItemSelect::SetItem),
  });
  return &Class;
}

void SelectConsumerAndContext(ILaDataProvider* Provider, ILaDataConsumer* Consumer, ILaDataContext* Context) {
  Provider->PushConsumer(Consumer);
  const TScopeFailure popConsumer([&] { Provider->PopConsumer(); });
  Provider->PushContext(Context);
}

void ReleaseConsumerAndContext(ILaDataProvider* Provider) {
  TLaLiveRef<ILaDataConsumer> consumer = Provider->CurrentConsumer();
  Provider->PopConsumer();
  const TScopeFailure pushConsumerBack([&] { Provider->PushConsumer(consumer.Get()); });
  Provider->PopContext();
}

// ---------------------------------------------------------------------------
// TLaDataConsumer

TLaDataConsumer::TLaDataConsumer(TComponent* Owner, const std::vector<int>& Attributes) : FOwner(Owner) {
  for (int code : Attributes) AddAttribute(code);
}

// The consumer counts as gone from the first line on: what hears of its going
// (the extensions' hooks, the linked servers) sees it gone, and a switch they
// ask of it is not made.
TLaDataConsumer::~TLaDataConsumer() {
  EndLife();
  OnConsumerChanging = nullptr;
  OnConsumerChanged = nullptr;
  OnProviderNotifyBefore = nullptr;
  OnProviderNotifyAfter = nullptr;
  OnExtensionCreated = nullptr;
  OnCreatingExtension = nullptr;
  // Freed while reading (by a handler the reading reached): the providers
  // entered no longer hold it.
  while (!FEntered.empty()) LeaveContext();
  LetGoOfProvider();
  // Let go of the servers while the list is whole and empty: one that detaches
  // itself as it goes finds nothing to take out.
  const auto servers = std::exchange(FServers, {});
}

// The last switch of a consumer that goes, to no provider: the provider
// stops telling it, then its extensions and its linked servers hear of the
// switch as of any other.
void TLaDataConsumer::LetGoOfProvider() {
  if (!FProvider) return;
  FProvider->RemoveChangeListener(this);
  SwitchStarting(&TLaDataConsumerAggregatedObject::BeforeProviderSwitch);
  FProvider = nullptr;
  if (FContext) {
    SwitchStarting(&TLaDataConsumerAggregatedObject::BeforeContextSwitch);
    FContext = nullptr;
  }
  TellLinkedServers();
}

bool TLaDataConsumer::GetOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataConsumerLinkSink>(this, IID, Obj) ||
         AnswerInterface<ILaDataConsumerSource>(this, IID, Obj) ||
         AnswerInterface<ILaDataChangeListener>(this, IID, Obj) || AnswerInterface<ILaDataConsumer>(this, IID, Obj) ||
         TExtensibleInterfacedPersistent::GetOwnInterface(IID, Obj);
}

void TLaDataConsumer::AddAttribute(int Code) {
  if (!HasAttribute(Code)) FAttributes.push_back(Code);
}

bool TLaDataConsumer::HasAttribute(int Code) {
  for (auto code = FAttributes.rbegin(); code != FAttributes.rend(); ++code)
    if (*code == Code) return true;
  return false;
}

bool TLaDataConsumer::OwnerLoading() const {
  return FOwner && FOwner->ComponentState().Contains(TComponentStateFlag::csLoading);
}

template <class Action>
void TLaDataConsumer::ForEachExtension(Action action) {
  std::vector<TLaDataConsumerAggregatedObject*> extensions;
  for (int i = 0; i < ExtensionCount(); ++i)
    if (auto* extension = dynamic_cast<TLaDataConsumerAggregatedObject*>(Extensions(i))) extensions.push_back(extension);
  ForEachLiving(extensions, action, Going() ? nullptr : this);
}

void TLaDataConsumer::ReportChanging(TLaConsumerChangeReason Reason) {
  Fire(OnConsumerChanging, this, Reason);
}

void TLaDataConsumer::ReportChanged(TLaConsumerChangeReason Reason) {
  auto* control = dynamic_cast<TControl*>(FOwner.Get());
  if (control && !control->ComponentState().Contains(TComponentStateFlag::csDestroying)) control->Invalidate();
  Fire(OnConsumerChanged, this, Reason);
}

void TLaDataConsumer::DoCreatingExtension(TExtensionClass& Class) {
  Fire(OnCreatingExtension, this, Class);
}

void TLaDataConsumer::DoExtensionCreated(TAggregatedPersistentEx* Extension) {
  Fire(OnExtensionCreated, this, Extension);
}

void TLaDataConsumer::ExtensionAdded(TAggregatedPersistentEx* Extension) {
  const TLiveGuard alive(Extension);
  DoExtensionCreated(Extension);
  if (!alive) return;
  if (auto* view = dynamic_cast<TLaCustomDataConsumerViewList*>(Extension)) view->Rebuild();
}

// ---------------------------------------------------------------------------
// Provider and context

// The events of the consumer (its changing and change reports, the
// extension events, the provider's reports passed on) may reach code that
// frees the consumer with its control: nothing follows them then.

// A provider the reports before the switch free is not taken: the switch
// goes on to no provider.
void TLaDataConsumer::SetProvider(ILaDataProvider* Value) {
  if (FProvider.Get() == Value || Going()) return;
  const TLiveGuard alive(this);
  const TLaLiveRef<ILaDataProvider> incoming(Value);
  const unsigned switchNumber = ++FProviderSwitches;
  const auto goesOn = [&] { return alive && FProviderSwitches == switchNumber; };
  ReportChanging(ccProviderSet);
  if (!goesOn()) return;
  if (FProvider) FProvider->RemoveChangeListener(this);
  SwitchStarting(&TLaDataConsumerAggregatedObject::BeforeProviderSwitch);
  if (!goesOn()) return;
  FProvider = incoming.Get();
  if (FProvider) FProvider->AddChangeListener(this);
  if (FProvider && ContextFixupPending()) {
    ApplyPendingContext();
  } else if (auto contexts = LiveSupports<ILaDataContextList>(FProvider.Get());
             contexts && contexts->ContextCount() > 0) {
    AssignContext(contexts->ContextAt(0).Get());
  } else {
    AssignContext(nullptr);
  }
  if (!goesOn()) return;
  SwitchFinished(&TLaDataConsumerAggregatedObject::SurvivesProviderChange,
                 &TLaDataConsumerAggregatedObject::AfterProviderSwitch);
  if (!goesOn()) return;
  TellLinkedServers();
  if (!goesOn()) return;
  if (ExtensionFixupsPending()) ApplyExtensionFixups();
  if (goesOn()) BroadcastViewChange(nullptr);
  if (goesOn()) ReportChanged(ccProviderSet);
}

String TLaDataConsumer::Context() { return LiveContext() ? LiveContext()->ContextName() : String(); }

void TLaDataConsumer::SetContext(const String& Value) {
  if (Value == Context() || Going()) return;
  if (!FProvider) {
    if (!OwnerLoading()) throw ELACSDataConsumer("You must specify a provider before setting the context");
    FPendingContext = Value;
    return;
  }
  if (Value.empty()) {
    AssignContext(nullptr);
    return;
  }
  auto contexts = LiveSupports<ILaDataContextList>(FProvider.Get());
  if (!contexts) throw ELACSDataConsumer("Provider does not support contexts");
  TLaDataContextRef context = contexts->ContextByName(Value);
  if (!context) throw ELACSDataConsumer(Format("Provider has no context named \"%s\"", {Value}));
  AssignContext(context.Get());
}

// A context whose list is gone belongs to no provider.
bool TLaDataConsumer::OfTheProvider(ILaDataContext* Context) const {
  TInterfaceRef<ILaDataContextList> list = Context->OwnerList();
  return list && list->OwningProvider().Get() == FProvider.Get();
}

bool TLaDataConsumer::IsContextStored() {
  auto contexts = LiveSupports<ILaDataContextList>(FProvider.Get());
  return contexts && contexts->ContextCount() > 0 && contexts->ContextAt(0) != LiveContext();
}

void TLaDataConsumer::AssignContext(ILaDataContext* Value) {
  if (FContext == Value || Going()) return;
  if (Value && !OfTheProvider(Value)) throw ELACSDataConsumer("The specified context is not part of the same provider");
  const TLiveGuard alive(this);
  const TLaLiveRef<ILaDataContext> incoming(Value);
  const unsigned switchNumber = ++FContextSwitches;
  const auto goesOn = [&] { return alive && FContextSwitches == switchNumber; };
  ReportChanging(ccContextSet);
  if (!goesOn()) return;
  SwitchStarting(&TLaDataConsumerAggregatedObject::BeforeContextSwitch);
  if (!goesOn()) return;
  FContext = incoming.Get();
  SwitchFinished(&TLaDataConsumerAggregatedObject::SurvivesContextChange,
                 &TLaDataConsumerAggregatedObject::AfterContextSwitch);
  if (goesOn()) ReportChanged(ccContextSet);
}

// Unless values that came before the provider wait to be applied, the
// extensions learn that a switch starts.
void TLaDataConsumer::SwitchStarting(TSwitchHook Before) {
  if (!RawFixupsPending()) ForEachExtension([Before](TLaDataConsumerAggregatedObject* e) { (e->*Before)(); });
}

// Extensions that survive the switch (or were loaded before any provider)
// learn that it happened; the others are freed. Then the provider's
// extensions are brought up to date.
void TLaDataConsumer::SwitchFinished(TSurvivalTest Survives, TSwitchHook After) {
  const TLiveGuard alive(this);
  if (!RawFixupsPending()) {
    ForEachExtension([this, Survives, After](TLaDataConsumerAggregatedObject* extension) {
      if (extension->LoadedWithoutProvider() || (extension->*Survives)()) (extension->*After)();
      else RemoveExtension(extension);
    });
  }
  if (alive) RefreshExtensions();
}

// A freed server is left in the list until the list next changes: it reads
// empty, and dropping it releases nothing.
void TLaDataConsumer::DropFreedServers() {
  std::erase_if(FServers, [](const TLinkedServer& Linked) { return !Linked.Server; });
}

void TLaDataConsumer::AttachServer(ILaDataLinkServer* Server) {
  DropFreedServers();
  FServers.push_back({Server, Server});
}

// A server that leaves as it is freed already reads empty and goes with the
// other freed ones, releasing nothing; a living one is known by the pointer
// it was linked with. Its reference is let go once the list is whole again:
// letting go may free it, and it may detach itself as it goes.
void TLaDataConsumer::DetachServer(ILaDataLinkServer* Server) {
  DropFreedServers();
  const auto linked = std::ranges::find(FServers, Server, &TLinkedServer::Name);
  if (linked == FServers.end()) return;
  const TLaLiveRef<ILaDataLinkServer> detached = std::move(linked->Server);
  FServers.erase(linked);
}

ILaDataLinkServer* TLaDataConsumer::LinkedServer(const ILaDataLinkServer* Name) const {
  const auto linked = std::ranges::find(FServers, Name, &TLinkedServer::Name);
  return linked == FServers.end() ? nullptr : linked->Server.Get();
}

// The servers linked as the telling begins, each while it is still linked
// and lives: one may detach itself or another, free another, or free the
// consumer, which ends it (a consumer that goes tells them all).
void TLaDataConsumer::TellLinkedServers() {
  if (IsFixingUp()) return;
  const TLiveGuard alive(this);
  const bool going = !alive;
  std::vector<const ILaDataLinkServer*> names;
  for (const TLinkedServer& linked : FServers) names.push_back(linked.Name);
  for (const ILaDataLinkServer* name : names) {
    ILaDataLinkServer* server = (going || alive) ? LinkedServer(name) : nullptr;
    if (!server) continue;
    // Held over its call: a counted server that detaches itself there would
    // otherwise go before its call returns.
    const TLaLiveRef<ILaDataLinkServer> held(server);
    server->ConsumerProviderChanged(this);
  }
}

void TLaDataConsumer::RefreshExtensions() {
  if (!FProvider) {
    ClearExtensions();
    return;
  }
  std::vector<TExtensionClass> classes;
  InContext([&] { classes = FProvider->ConsumerExtensionClasses(); });
  // The owner, asked about an extension, may free the consumer or switch it
  // to another provider, whose switch makes that provider's extensions.
  const TLiveGuard alive(this);
  const ILaDataProvider* refreshed = FProvider.Get();
  const auto stillRefreshing = [&] { return alive && FProvider.Get() == refreshed; };
  for (const TExtensionClass& extensionClass : classes)
    if (stillRefreshing()) CreateMissingExtension(extensionClass, false);
  if (stillRefreshing() && HasAttribute(LaConsumerShowsList))
    CreateMissingExtension(ExtensionClassOf<TLaDataConsumerViewList>(), true);
}

void TLaDataConsumer::CreateMissingExtension(TExtensionClass Class, bool ForAttribute) {
  if (IndexOfExtensionClass(Class) >= 0) return;
  const TLiveGuard alive(this);
  DoCreatingExtension(Class);
  if (!alive || Class.IsNone() || IndexOfExtensionClass(Class) >= 0) return;
  TAggregatedPersistentEx* extension = Class.Create(this);
  if (!alive) return;
  if (ForAttribute)
    ExtensionAdded(extension);
  else
    DoExtensionCreated(extension);
}

void TLaDataConsumer::BroadcastViewChange(TLaDataConsumerAggregatedObject* Origin) {
  const TLiveGuard alive(this);
  try {
    ForEachExtension([Origin](TLaDataConsumerAggregatedObject* e) {
      if (e != Origin) e->OtherViewChanged(Origin);
    });
  } catch (...) {
    if (alive) ReportChanged(ccViewChanged);
    throw;
  }
  if (alive) ReportChanged(ccViewChanged);
}

void TLaDataConsumer::EnterContext() {
  if (!FProvider) return;
  SelectConsumerAndContext(FProvider.Get(), this, FContext.Get());
  FEntered.push_back(FProvider);
}

void TLaDataConsumer::LeaveContext() {
  if (FEntered.empty()) return;
  const TLaLiveRef<ILaDataProvider> provider = FEntered.back();
  if (provider) ReleaseConsumerAndContext(provider.Get());
  FEntered.pop_back();
}

// ---------------------------------------------------------------------------
// Fix-ups of values that arrived before the provider

bool TLaDataConsumer::ContextFixupPending() const { return !FPendingContext.empty() && !OwnerLoading(); }

bool TLaDataConsumer::ExtensionFixupsPending() {
  if (FExtensionFixups && !OwnerLoading()) return true;
  bool loadedWithoutProvider = false;
  ForEachExtension([&](TLaDataConsumerAggregatedObject* e) { loadedWithoutProvider |= e->LoadedWithoutProvider(); });
  return loadedWithoutProvider;
}

void TLaDataConsumer::ApplyExtensionFixups() {
  const TLiveGuard alive(this);
  ForEachExtension([](TLaDataConsumerAggregatedObject* e) { e->ApplyFixup(); });
  if (alive) FExtensionFixups = false;
}

// The name is applied while it is still pending, so the switch it makes is
// part of the fix-up (the extensions are not told of it), and then cleared.
void TLaDataConsumer::ApplyPendingContext() {
  const TLiveGuard alive(this);
  SetContext(FPendingContext);
  if (alive) FPendingContext.clear();
}

void TLaDataConsumer::FinishLoading() {
  const TLiveGuard alive(this);
  if (!FPendingContext.empty()) ApplyPendingContext();
  if (alive && FExtensionFixups) ApplyExtensionFixups();
}

// ---------------------------------------------------------------------------
// Reports from the provider and linked servers

void TLaDataConsumer::LinkedItemChanged(ILaDataLinkServer* Server, ILaDataItem* Item) {
  ForEachExtension([&](TLaDataConsumerAggregatedObject* e) { e->LinkedItemChanged(Server, Item); });
}

void TLaDataConsumer::ProviderNotifyBefore(ILaDataProvider* Provider, TLaDataChangeReason Reason,
                                           IInterface* Source) {
  const TLiveGuard alive(this);
  Fire(OnProviderNotifyBefore, Provider, Reason, Source);
  if (!alive) return;
  ForEachExtension([&](TLaDataConsumerAggregatedObject* e) { e->ProviderNotifyBefore(Provider, Reason, Source); });
  if (alive && Reason == dcProviderGone) SetProvider(nullptr);
}

void TLaDataConsumer::ProviderNotifyAfter(ILaDataProvider* Provider, TLaDataChangeReason Reason, IInterface* Source) {
  const TLiveGuard alive(this);
  Fire(OnProviderNotifyAfter, Provider, Reason, Source);
  if (!alive) return;
  ForEachExtension([&](TLaDataConsumerAggregatedObject* e) { e->ProviderNotifyAfter(Provider, Reason, Source); });
  if (!alive) return;
  if (Reason == dcViewRefresh)
    BroadcastViewChange(nullptr);
  else
    ReportChanged(ccProviderData);
}

// ---------------------------------------------------------------------------
// TLaDataConsumerAggregatedObject

TInterfaceRef<ILaDataConsumer> TLaDataConsumerAggregatedObject::ConsumerIntf() const {
  return LiveSupports<ILaDataConsumer>(Controller());
}

TLaDataConsumer* TLaDataConsumerAggregatedObject::ConsumerObject() const {
  auto* consumer = dynamic_cast<TLaDataConsumer*>(Owner());
  if (!consumer) throw ELACSDataConsumer("Invalid class typecast");
  return consumer;
}

TLaDataItemsRef TLaDataConsumerAggregatedObject::TopItems() const {
  auto selection = LiveSupports<ILaDataConsumerSelection>(Controller());
  if (TLaDataItemRef selected = selection ? selection->SelectedItem() : nullptr)
    return LiveSupports<ILaDataItems>(selected);
  return LiveSupports<ILaDataItems>(ConsumerObject()->Provider());
}

void TLaDataConsumerAggregatedObject::ReportChange(TLaConsumerChangeReason Reason) {
  FLoadedWithoutProvider = !ConsumerObject()->Provider();
  ConsumerObject()->ReportChanged(Reason);
}

void TLaDataConsumerAggregatedObject::AnnounceViewChange() { ConsumerObject()->BroadcastViewChange(this); }

void TLaDataConsumerAggregatedObject::RequestFixups() {
  ConsumerObject()->FExtensionFixups = true;
  FLoadedWithoutProvider = true;
}

// ---------------------------------------------------------------------------
// TLaDataConsumerItemSelect

bool TLaDataConsumerItemSelect::FindOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataConsumerSelection>(this, IID, Obj) ||
         TLaDataConsumerAggregatedObject::FindOwnInterface(IID, Obj);
}

String TLaDataConsumerItemSelect::Item() { return FSelected ? FSelected->ID() : String(); }

void TLaDataConsumerItemSelect::SetItem(const String& ID) {
  if (ID == Item()) return;
  if (ID.empty()) {
    SelectItem(nullptr);
    return;
  }
  TLaDataConsumer* consumer = ConsumerObject();
  if (!consumer->Provider()) {
    TComponent* owner = consumer->OwnerComponent();
    if (!owner || !owner->ComponentState().Contains(TComponentStateFlag::csLoading))
      throw ELACSDataConsumer("You must specify a provider before setting the item");
    FPendingID = ID;
    RequestFixups();
    return;
  }
  consumer->InContext([&] {
    TLaDataItemRef item = InterfaceCast<ILaDataItemFinder>(consumer->Provider().Get())->FindItemByID(ID, true);
    if (!item) throw ELACSDataConsumer("Item not found in the selected context");
    SelectItem(item.Get());
  });
}

void TLaDataConsumerItemSelect::ApplyFixup() {
  const TLiveGuard alive(this);
  SetItem(FPendingID);
  if (alive) FPendingID.clear();
}

void TLaDataConsumerItemSelect::SelectItem(ILaDataItem* Item) {
  if (FSelected.Get() == Item) return;
  FSelected = LaItemLink(Item);
  AnnounceViewChange();
}

void TLaDataConsumerItemSelect::ProviderNotifyBefore(ILaDataProvider*, TLaDataChangeReason Reason, IInterface* Source) {
  if (Reason != dcItemDeleting || !FSelected) return;
  auto source = LiveSupports<ILaDataItem>(Source);
  if (!source) return;
  ConsumerObject()->InContext([&] {
    if (source.Get() == FSelected.Get() || source->IsAncestorOf(FSelected.Get(), false)) FSelected.Reset();
  });
}
