#pragma once
// The data consumer: what a control holds to read its content from a data
// provider. It keeps the provider and the selected context, listens to the
// provider's change reports, makes the extensions the provider asks for,
// selects itself and its context in the provider around every read, and
// reports its own changes to its owner.

#include "components/logalert/LaDataProvider.h"
#include "framework/core/Classes.h"

class TLaDataConsumer;
class TLaDataConsumerAggregatedObject;

using TLaConsumerChangeEvent = std::function<void(TLaDataConsumer* Sender, TLaConsumerChangeReason Reason)>;
using TLaExtensionCreatedEvent = std::function<void(TLaDataConsumer* Sender, TAggregatedPersistentEx* Extension)>;
// May replace the class or make it none (no extension).
using TLaCreatingExtensionEvent = std::function<void(TLaDataConsumer* Sender, TExtensionClass& Class)>;
using TLaProviderNotifyEvent =
    std::function<void(ILaDataProvider* Provider, TLaDataChangeReason Reason, IInterface* Source)>;

// The owner code that makes the consumer create a flat view of the items.
constexpr int LaConsumerShowsList = 3;

// Selects Consumer and Context in Provider for a read; balanced by
// ReleaseConsumerAndContext.
void SelectConsumerAndContext(ILaDataProvider* Provider, ILaDataConsumer* Consumer, ILaDataContext* Context);
void ReleaseConsumerAndContext(ILaDataProvider* Provider);

class TLaDataConsumer : public TExtensibleInterfacedPersistent,
                        public ILaDataConsumerLinkSink,
                        public ILaDataConsumerSource,
                        public ILaDataChangeListener,
                        public ILaDataConsumer {
  VORNAXIS_CLASS_INFO

public:
  TLaDataConsumer(TComponent* Owner, const std::vector<int>& Attributes);
  ~TLaDataConsumer() override;

  // The owner component owns the consumer: references do not count.
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }

  TLaLiveRef<ILaDataProvider> Provider() const { return FProvider.Get(); }
  void SetProvider(ILaDataProvider* Value);
  // The selected context's name, or empty.
  String Context();
  void SetContext(const String& Value);
  // Whether Context differs from what a new provider selects by itself.
  bool IsContextStored();
  void AddAttribute(int Code);

  virtual TInterfaceRef<ILaDataProvider> CurrentProvider() { return FProvider.Get(); }
  virtual void AssignProvider(ILaDataProvider* Value) { SetProvider(Value); }
  virtual TLaDataContextRef CurrentContext() { return LiveContext(); }
  virtual void AssignContext(ILaDataContext* Value);
  // Called by the owner when its loading ends: applies the names that came
  // before the provider.
  virtual void FinishLoading();
  virtual void RefreshExtensions();

  // Around every read of the provider's data; each leaves the provider the
  // matching entering entered.
  void EnterContext();
  void LeaveContext();
  // Runs Read between EnterContext and LeaveContext, also when it fails. Read
  // may reach code that frees the consumer (an item's click handler freeing
  // the control): its destruction leaves the provider then.
  template <class Action>
  void InContext(Action Read) {
    const TLiveGuard alive(this);
    EnterContext();
    try {
      Read();
    } catch (...) {
      if (alive) LeaveContext();
      throw;
    }
    if (alive) LeaveContext();
  }
  // Every extension but Origin learns that the view changed; then the owner.
  void BroadcastViewChange(TLaDataConsumerAggregatedObject* Origin);

  TComponent* OwnerComponent() override { return FOwner; }
  bool HasAttribute(int Code) override;
  TInterfaceRef<ILaDataProvider> SourceProvider() override { return FProvider.Get(); }
  TInterfaceRef<ILaDataConsumer> ListeningConsumer() override { return static_cast<ILaDataConsumer*>(this); }
  void AttachServer(ILaDataLinkServer* Server) override;
  void DetachServer(ILaDataLinkServer* Server) override;
  void LinkedItemChanged(ILaDataLinkServer* Server, ILaDataItem* Item) override;
  void ProviderNotifyBefore(ILaDataProvider* Provider, TLaDataChangeReason Reason, IInterface* Source) override;
  void ProviderNotifyAfter(ILaDataProvider* Provider, TLaDataChangeReason Reason, IInterface* Source) override;

  TLaExtensionCreatedEvent OnExtensionCreated;
  TLaCreatingExtensionEvent OnCreatingExtension;
  TLaConsumerChangeEvent OnConsumerChanging;
  TLaConsumerChangeEvent OnConsumerChanged;
  TLaProviderNotifyEvent OnProviderNotifyBefore;
  TLaProviderNotifyEvent OnProviderNotifyAfter;

protected:
  bool GetOwnInterface(const TGUID& IID, void** Obj) override;
  virtual void ReportChanging(TLaConsumerChangeReason Reason);
  // Repaints an owner control, then tells the owner.
  virtual void ReportChanged(TLaConsumerChangeReason Reason);
  virtual void DoCreatingExtension(TExtensionClass& Class);
  virtual void DoExtensionCreated(TAggregatedPersistentEx* Extension);
  // A new extension made for the owner's attributes.
  virtual void ExtensionAdded(TAggregatedPersistentEx* Extension);

private:
  friend class TLaDataConsumerAggregatedObject;
  // The consumer extensions as the list stands now, each while it lives
  // (one removed meanwhile is passed over), until the consumer goes (a
  // consumer that is going tells them all).
  template <class Action>
  void ForEachExtension(Action action);
  // Once the destructor has begun: no switch is made any more.
  bool Going() const { return !TLiveGuard(this); }
  void LetGoOfProvider();
  void CreateMissingExtension(TExtensionClass Class, bool ForAttribute);
  using TSwitchHook = void (TLaDataConsumerAggregatedObject::*)();
  using TSurvivalTest = bool (TLaDataConsumerAggregatedObject::*)();
  void SwitchStarting(TSwitchHook Before);
  void SwitchFinished(TSurvivalTest Survives, TSwitchHook After);
  void TellLinkedServers();
  void DropFreedServers();
  // The linked server Name names while it lives, else null.
  ILaDataLinkServer* LinkedServer(const ILaDataLinkServer* Name) const;
  bool OfTheProvider(ILaDataContext* Context) const;
  // The context, of the provider held: none once a component provider is gone.
  ILaDataContext* LiveContext() const { return FProvider ? FContext.Get() : nullptr; }
  bool RawFixupsPending() const { return FExtensionFixups || !FPendingContext.empty(); }
  bool OwnerLoading() const;
  bool ContextFixupPending() const;
  bool ExtensionFixupsPending();
  bool IsFixingUp() { return ContextFixupPending() || ExtensionFixupsPending(); }
  void ApplyPendingContext();
  void ApplyExtensionFixups();

  TWeakRef<TComponent> FOwner;
  std::vector<int> FAttributes;
  // A provider that is a component belongs to its owner, which may free it
  // before the consumer without a word to it: then there is none.
  TLaLiveRef<ILaDataProvider> FProvider;
  // Counts the provider and the context switches begun: a switch whose call
  // outs began another one (a handler setting a provider or context again)
  // leaves the consumer as the later one made it.
  unsigned FProviderSwitches = 0;
  unsigned FContextSwitches = 0;
  // The providers entered and not yet left, innermost last; one that is a
  // component freed while it was read is left without a word to it.
  std::vector<TLaLiveRef<ILaDataProvider>> FEntered;
  TLaDataContextRef FContext;
  bool FExtensionFixups = false;
  String FPendingContext;
  // A server linked, known by the pointer it was linked with and held live:
  // its user may free it while it is linked (a server need not count
  // references, nor detach itself as it goes).
  struct TLinkedServer {
    const ILaDataLinkServer* Name;
    TLaLiveRef<ILaDataLinkServer> Server;
  };
  std::vector<TLinkedServer> FServers;
};

// The base of the consumer's extensions.
class TLaDataConsumerAggregatedObject : public TAggregatedPersistentEx {
public:
  using TAggregatedPersistentEx::TAggregatedPersistentEx;

  virtual void ProviderNotifyBefore(ILaDataProvider*, TLaDataChangeReason, IInterface*) {}
  virtual void ProviderNotifyAfter(ILaDataProvider*, TLaDataChangeReason, IInterface*) {}
  virtual void ApplyFixup() {}
  virtual bool SurvivesProviderChange() { return false; }
  virtual bool SurvivesContextChange() { return true; }
  virtual void OtherViewChanged(TLaDataConsumerAggregatedObject*) {}
  virtual void ItemChosen(ILaDataItem*) {}
  virtual void LinkedItemChanged(ILaDataLinkServer*, ILaDataItem*) {}
  virtual void BeforeProviderSwitch() {}
  virtual void AfterProviderSwitch() {}
  virtual void BeforeContextSwitch() {}
  virtual void AfterContextSwitch() {}

  bool LoadedWithoutProvider() const { return FLoadedWithoutProvider; }
  TInterfaceRef<ILaDataConsumer> ConsumerIntf() const;
  // ELACSDataConsumer "Invalid class typecast" when the owner is no
  // TLaDataConsumer (or is gone).
  TLaDataConsumer* ConsumerObject() const;
  // The sub-items of the selected item when the consumer selects one, else
  // the provider's items.
  TLaDataItemsRef TopItems() const;

protected:
  void ReportChange(TLaConsumerChangeReason Reason);
  void AnnounceViewChange();
  // Asks for ApplyFixup once the owner has finished loading.
  void RequestFixups();

private:
  bool FLoadedWithoutProvider = false;
};

// The extension that holds a selected item.
class TLaDataConsumerItemSelect : public TLaDataConsumerAggregatedObject, public ILaDataConsumerSelection {
  VORNAXIS_CLASS_INFO

public:
  using TLaDataConsumerAggregatedObject::TLaDataConsumerAggregatedObject;

  // The selected item's ID, or empty.
  String Item();
  // ELACSDataConsumer without a provider (unless the owner is loading) and
  // for an ID the provider does not know.
  void SetItem(const String& ID);

  TLaDataItemRef SelectedItem() override { return FSelected.Get(); }
  void SelectItem(ILaDataItem* Item) override;
  bool FindOwnInterface(const TGUID& IID, void** Obj) override;
  void ApplyFixup() override;
  void ProviderNotifyBefore(ILaDataProvider* Provider, TLaDataChangeReason Reason, IInterface* Source) override;

private:
  String FPendingID;
  TLaDataItemRef FSelected;  // LaItemLink
};
