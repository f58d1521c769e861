#include "components/logalert/LaDataProviderContexts.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TLaBaseDataContexts::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaBaseDataContexts, TExtensibleInterfacedPersistent>();
  return &Class;
}

const TMetaClass* TLaDataContexts::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaDataContexts, TLaBaseDataContexts>();
  return &Class;
}

const TMetaClass* TLaBaseDataContext::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaBaseDataContext, TExtensibleInterfacedPersistent>();
  return &Class;
}

const TMetaClass* TLaDataContext::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaDataContext, TLaBaseDataContext>();
  return &Class;
}

const TMetaClass* TLaManagedDataContext::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaManagedDataContext, TLaDataContext>();
  return &Class;
}

const TMetaClass* TLaFixedDataContext::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaFixedDataContext, TLaDataContext>();
  return &Class;
}

// ---------------------------------------------------------------------------
// TLaBaseDataContexts

TLaBaseDataContexts::TLaBaseDataContexts(ILaDataProvider* Provider, ILaDataContext* Ancestor,
                                         const TExtensionClass& ExtensionClass)
    : FProvider(Provider), FAncestor(Ancestor) {
  if (!ExtensionClass.IsNone()) ExtensionClass.Create(this);
}

bool TLaBaseDataContexts::GetOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataContextList>(this, IID, Obj) || TExtensibleInterfacedPersistent::GetOwnInterface(IID, Obj);
}

int TLaBaseDataContexts::ContextIndex(ILaDataContext* Context) {
  for (int i = ContextCount() - 1; i >= 0; --i)
    if (ContextAt(i) == Context) return i;
  return -1;
}

// Every step consumes the first element of the path, so the lookup ends. A
// list the path leads through that is gone (the ancestor's list, or the
// provider, freed by its owner) holds nothing.
TLaDataContextRef TLaBaseDataContexts::ContextByName(const String& Name) {
  const std::size_t separator = Name.find_first_of("\\/");
  const String element = Name.substr(0, separator);
  const bool hasRest = separator != String::npos;
  const String rest = hasRest ? Name.substr(separator + 1) : String();
  if (element == "..") {
    TInterfaceRef<ILaDataContextList> above = FAncestor ? FAncestor->OwnerList() : nullptr;
    return above ? above->ContextByName(rest) : nullptr;
  }
  if (element.empty() && FAncestor) {
    if (!FProvider) return {};
    return InterfaceCast<ILaDataContextList>(FProvider.Get())->ContextByName(rest);
  }
  for (int i = ContextCount() - 1; i >= 0; --i) {
    TLaDataContextRef context = ContextAt(i);
    if (!SameText(context->ContextName(), element)) continue;
    if (rest.empty()) return context;
    TInterfaceRef<ILaDataContextList> below = context->OwnerList();
    return below ? below->ContextByName(rest) : nullptr;
  }
  return {};
}

// ---------------------------------------------------------------------------
// TLaDataContexts

bool TLaDataContexts::Listed(ILaDataContext* Context) {
  TLaDataContextRef named = ContextByName(Context->ContextName());
  if (named && named != Context) throw ELACSDataContexts("A context with that name already exists");
  return named == Context;
}

// The report before the change may let go of the list (freeing it) or of
// the context: the context is held over it, and a list that went adds
// nothing. Its listeners may also have added the context, or another of its
// name, which refuses it as before the report.
void TLaDataContexts::AddContextInternal(ILaDataContext* Context) {
  if (Listed(Context)) return;
  const TLaLiveRef<ILaDataContext> incoming(Context);
  const TLiveGuard alive(this);
  ReportListChange(dcContextAdded, AncestorContext().Get(), [&]() -> IInterface* {
    if (!alive || Listed(Context)) return nullptr;
    FContexts.Add(Context);
    return Context;
  });
}

// The report before the deletion may free the list, or change it: the
// context is deleted where it then stands, if still there.
void TLaDataContexts::DeleteContextAt(int Index) {
  if (Index < 0 || Index >= ContextCount()) return;
  TLaDataContextRef context = FContexts[Index];
  if (!context->CanDelete()) return;
  TInterfaceRef<ILaDataContextList> owner = context->OwnerList();
  TLaDataContextRef ancestor = owner ? owner->AncestorContext() : nullptr;
  const TLiveGuard alive(this);
  ReportListChange(dcContextDeleted, context.Get(), [&]() -> IInterface* {
    const int index = alive ? FContexts.IndexOf(context) : -1;
    if (index < 0) return nullptr;
    context.Reset();
    FContexts.Delete(index);
    return ancestor.Get();
  });
}

void TLaDataContexts::RemoveContextInternal(ILaDataContext* Context) { DeleteContextAt(ContextIndex(Context)); }

// ---------------------------------------------------------------------------
// Contexts

TLaBaseDataContext::TLaBaseDataContext(TLaBaseDataContexts* List) : FList(List) {
  if (!FList) throw ELACSDataContexts("Cannot create a context without a context list owner");
}

bool TLaBaseDataContext::GetOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataContext>(this, IID, Obj) || TExtensibleInterfacedPersistent::GetOwnInterface(IID, Obj);
}

// A context whose list is gone has no siblings to clash with.
void TLaBaseDataContext::Rename(const String& Name) {
  if (Name == ContextName()) return;
  TLaDataContextRef named = FList ? FList->ContextByName(Name) : TLaDataContextRef();
  if (named && named != static_cast<ILaDataContext*>(this))
    throw ELACSDataContexts("A context with that name already exists");
  StoreName(Name);
}

TLaDataContext::TLaDataContext(TLaBaseDataContexts* List, const String& Name) : TLaBaseDataContext(List) {
  Rename(Name);
}

bool TLaManagedDataContext::GetOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<ILaDataContextRename>(this, IID, Obj) || TLaDataContext::GetOwnInterface(IID, Obj);
}
