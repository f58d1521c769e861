#pragma once
// A small data provider for the data-provider tests: a root item list with an
// editor, optional contexts, the consumer and context stacks, and a log of the
// change reports it receives and passes on to its listeners.

#include <algorithm>
#include <vector>

#include "components/logalert/LaDataProviderItems.h"

class TTestProvider : public ILaDataProvider {
public:
  TTestProvider() {
    auto* root = new TLaDataItemsList(static_cast<ILaDataProvider*>(this));
    CreateExtension<TLaBaseDataItemsListManagement>(root);
    Root = static_cast<ILaDataItems*>(root);
  }
  ~TTestProvider() { Root.Reset(); }

  // Not counted: the test owns the provider.
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }
  int QueryInterface(const TGUID& IID, void** Obj) override {
    if (AnswerInterface<ILaDataProvider>(this, IID, Obj)) return S_OK;
    if (IsEqualGUID(IID, IInterface::IID)) {
      *Obj = static_cast<IInterface*>(this);
      return S_OK;
    }
    if (IsEqualGUID(IID, ILaDataItemFinder::IID) || IsEqualGUID(IID, ILaDataItems::IID))
      return Root->QueryInterface(IID, Obj);
    if (IsEqualGUID(IID, ILaDataContextList::IID) && Contexts) return Contexts->QueryInterface(IID, Obj);
    return E_NOINTERFACE;
  }

  void AddChangeListener(ILaDataChangeListener* Listener) override { Listeners.push_back(Listener); }
  void RemoveChangeListener(ILaDataChangeListener* Listener) override {
    Listeners.erase(std::remove(Listeners.begin(), Listeners.end(), Listener), Listeners.end());
  }
  TLaDataItemsRef ProviderItems() override { return Root; }
  void BeforeChange(TLaDataChangeReason Reason, IInterface* Source) override {
    Log.push_back("before " + IntToStr(Reason) + " " + Describe(Source));
    for (ILaDataChangeListener* listener : std::vector(Listeners)) listener->ProviderNotifyBefore(this, Reason, Source);
  }
  void AfterChange(TLaDataChangeReason Reason, IInterface* Source) override {
    Log.push_back("after " + IntToStr(Reason) + " " + Describe(Source));
    for (ILaDataChangeListener* listener : std::vector(Listeners)) listener->ProviderNotifyAfter(this, Reason, Source);
  }
  std::vector<TExtensionClass> ConsumerExtensionClasses() override { return ExtensionClasses; }
  void PushConsumer(ILaDataConsumer* Consumer) override { Consumers.push_back(Consumer); }
  TInterfaceRef<ILaDataConsumer> CurrentConsumer() override {
    return Consumers.empty() ? nullptr : Consumers.back();
  }
  void PopConsumer() override { Consumers.pop_back(); }
  void PushContext(ILaDataContext* Context) override { ContextStack.push_back(Context); }
  void PopContext() override { ContextStack.pop_back(); }

  // The item's ID, "list of " + the parent's ID (or "root"), the context's
  // name, or "-".
  static String Describe(IInterface* Source) {
    if (auto item = Supports<ILaDataItem>(Source)) return item->ID();
    if (auto list = Supports<ILaDataItems>(Source)) {
      TLaDataItemRef parent = list->ParentItem();
      return "list of " + (parent ? parent->ID() : String("root"));
    }
    if (auto context = Supports<ILaDataContext>(Source)) return "context " + context->ContextName();
    return "-";
  }

  TLaDataItemsRef Root;
  TInterfaceRef<ILaDataContextList> Contexts;
  std::vector<TExtensionClass> ExtensionClasses;
  std::vector<ILaDataChangeListener*> Listeners;
  std::vector<ILaDataConsumer*> Consumers;
  std::vector<ILaDataContext*> ContextStack;
  std::vector<String> Log;
};

// An item with an ID, appended to List through its editor.
inline TLaBaseDataItem* AddTestItem(ILaDataItems* List, const String& ID) {
  auto* item = new TLaBaseDataItem(List);
  item->SetID(ID);
  Supports<ILaDataItemsEditor>(List)->AppendItem(item);
  return item;
}

// A sub-item list with an editor below Item.
inline ILaDataItems* AddTestSubList(TLaBaseDataItem* Item) {
  auto* list = new TLaDataItemsList(static_cast<ILaDataItem*>(Item));
  CreateExtension<TLaBaseDataItemsListManagement>(list);
  return list;
}
