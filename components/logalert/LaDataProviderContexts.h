#pragma once
// Named contexts of a data provider (alternative views of its data) and the
// lists that hold them: naming rules, lookup by name path, and adding and
// deleting with change reports to the provider.

#include "components/logalert/LaDataProvider.h"
#include "framework/core/Classes.h"

class TLaBaseDataContexts : public TExtensibleInterfacedPersistent, public ILaDataContextList {
  VORNAXIS_CLASS_INFO

public:
  // Ancestor is the context this list belongs to (none for a provider's own
  // list); an extension of ExtensionClass is made on the new list when given.
  TLaBaseDataContexts(ILaDataProvider* Provider, ILaDataContext* Ancestor,
                      const TExtensionClass& ExtensionClass = TExtensionClass());

  // ELACSDataContexts when another context of the list has the context's name.
  virtual void AddContextInternal(ILaDataContext* Context) = 0;
  virtual void DeleteContextAt(int Index) = 0;
  virtual void RemoveContextInternal(ILaDataContext* Context) = 0;
  // Empties the list without reporting it.
  virtual void ClearContextsInternal() = 0;

  TInterfaceRef<ILaDataProvider> OwningProvider() override { return FProvider; }
  TLaDataContextRef AncestorContext() override { return FAncestor; }
  TLaDataContextRef ContextByName(const String& Name) override;
  int ContextIndex(ILaDataContext* Context) override;

protected:
  bool GetOwnInterface(const TGUID& IID, void** Obj) override;
  // Reports one change of the list to its provider (ReportChange).
  template <class Change>
  void ReportListChange(TLaDataChangeReason Reason, IInterface* Before, Change change) {
    ReportChange(FProvider, Reason, Before, change);
  }

private:
  // The provider reported to; a provider that is a component may be freed
  // by its owner while the list lives: then there is none.
  TLaLiveRef<ILaDataProvider> FProvider;
  TLaDataContextRef FAncestor;
};

class TLaDataContexts : public TLaBaseDataContexts {
  VORNAXIS_CLASS_INFO

public:
  using TLaBaseDataContexts::TLaBaseDataContexts;
  void AddContextInternal(ILaDataContext* Context) override;
  // A context that cannot be deleted stays, without a message.
  void DeleteContextAt(int Index) override;
  void RemoveContextInternal(ILaDataContext* Context) override;
  void ClearContextsInternal() override { FContexts.Clear(); }
  int ContextCount() override { return FContexts.Count(); }
  TLaDataContextRef ContextAt(int Index) override { return FContexts[Index]; }

private:
  // Whether the context is listed already; ELACSDataContexts when another
  // context has its name.
  bool Listed(ILaDataContext* Context);

  TList<TLaDataContextRef> FContexts;
};

class TLaBaseDataContext : public TExtensibleInterfacedPersistent, public ILaDataContext {
  VORNAXIS_CLASS_INFO

public:
  // ELACSDataContexts without a list. Making a context does not add it to
  // the list.
  explicit TLaBaseDataContext(TLaBaseDataContexts* List);

  TObject* Implementer() override { return this; }
  // None once the list is gone: a holder may keep the context longer.
  TInterfaceRef<ILaDataContextList> OwnerList() override { return static_cast<ILaDataContextList*>(FList.Get()); }
  bool CanDelete() override { return true; }
  // Only a context that cannot be deleted is part of what is stored.
  virtual bool CanStream() { return !CanDelete(); }
  // ELACSDataContexts when another context of the list has that name.
  virtual void Rename(const String& Name);

protected:
  virtual void StoreName(const String& Name) = 0;
  bool GetOwnInterface(const TGUID& IID, void** Obj) override;

private:
  // The list holding this, which frees it unless a holder keeps it longer
  // (no reference, so that the two do not keep each other).
  TWeakRef<TLaBaseDataContexts> FList;
};

class TLaDataContext : public TLaBaseDataContext {
  VORNAXIS_CLASS_INFO

public:
  TLaDataContext(TLaBaseDataContexts* List, const String& Name);
  String ContextName() override { return FName; }

protected:
  void StoreName(const String& Name) override { FName = Name; }

private:
  String FName;
};

// A context that users may rename.
class TLaManagedDataContext : public TLaDataContext, public ILaDataContextRename {
  VORNAXIS_CLASS_INFO

public:
  using TLaDataContext::TLaDataContext;
  void Rename(const String& Name) override { TLaDataContext::Rename(Name); }

protected:
  bool GetOwnInterface(const TGUID& IID, void** Obj) override;
};

// A context that cannot be deleted.
class TLaFixedDataContext : public TLaDataContext {
  VORNAXIS_CLASS_INFO

public:
  using TLaDataContext::TLaDataContext;
  bool CanDelete() override { return false; }
};
