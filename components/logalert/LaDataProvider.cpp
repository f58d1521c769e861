/*
 * Implements the extensible-object model: reference counting, interface lookup through the object
 * and then its aggregated extensions, and an extension list the object owns. Aggregated objects
 * hand every IInterface call to their controller while it lives. Extensions stream as a collection
 * of class-named entries. A mutex-guarded map from metaclass to factory, filled once by
 * RegisterDataProviderClasses on the first DefineProperties, lets ReadExtensions make an extension
 * a stream names when none of that class is present.
 */
#include "components/logalert/LaDataProvider.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "components/logalert/LaDataProviderConsumer.h"
#include "components/logalert/LaDataProviderContexts.h"
#include "components/logalert/LaDataProviderItems.h"
#include "components/logalert/LaDataProviderRender.h"
#include "framework/core/Reader.h"
#include "framework/core/Writer.h"

const TMetaClass* TAggregatedPersistent::StaticClass() {
  static const TMetaClass Class = DeclareClass<TAggregatedPersistent, TPersistent>();
  return &Class;
}

const TMetaClass* TAggregatedPersistentEx::StaticClass() {
  static const TMetaClass Class = DeclareClass<TAggregatedPersistentEx, TAggregatedPersistent>();
  return &Class;
}

const TMetaClass* TExtensibleInterfacedPersistent::StaticClass() {
  static const TMetaClass Class = DeclareClass<TExtensibleInterfacedPersistent, TPersistent>();
  return &Class;
}

TAggregatedPersistent::TAggregatedPersistent(TExtensibleInterfacedPersistent* Controller) : FController(Controller) {}

IInterface* TAggregatedPersistent::Controller() const {
  TExtensibleInterfacedPersistent* controller = FController;
  return controller ? static_cast<IInterface*>(controller) : nullptr;
}

// With a controller, every query goes to it, so the controller's own interfaces and all of its
// extensions' answer; without one, only this object's own.
int TAggregatedPersistent::QueryInterface(const TGUID& IID, void** Obj) {
  if (IInterface* controller = Controller()) return controller->QueryInterface(IID, Obj);
  return FindOwnInterface(IID, Obj) ? S_OK : E_NOINTERFACE;
}

// Without a controller nothing counts: whoever kept the object frees it.
int TAggregatedPersistent::_AddRef() {
  IInterface* controller = Controller();
  // -1 marks that no count was kept.
  return controller ? controller->_AddRef() : -1;
}

int TAggregatedPersistent::_Release() {
  IInterface* controller = Controller();
  return controller ? controller->_Release() : -1;
}

// Answers nothing; subclasses override it to expose their interfaces.
bool TAggregatedPersistent::FindOwnInterface(const TGUID&, void**) { return false; }

// An extension made while its owner went (a handler its making reached
// freed the owner) goes without telling the owner.
TAggregatedPersistentEx::~TAggregatedPersistentEx() {
  if (TExtensibleInterfacedPersistent* owner = Owner()) owner->ForgetExtension(this);
}

TExtensibleInterfacedPersistent::~TExtensibleInterfacedPersistent() {
  if (FRefCount != 0) {
    // Someone still holds the object: going on would leave them a dangling
    // reference, so stop as the framework's invalid pointer operation does.
    std::fputs("Invalid pointer operation\n", stderr);
    std::abort();
  }
  ClearExtensions();
}

void TExtensibleInterfacedPersistent::operator delete(TExtensibleInterfacedPersistent* Object,
                                                      std::destroying_delete_t) {
  // The memory starts at the most derived object, which may put another base
  // before this one.
  void* memory = dynamic_cast<void*>(Object);
  Object->EndLife();
  Object->~TExtensibleInterfacedPersistent();
  ::operator delete(memory);
}

void* TExtensibleInterfacedPersistent::operator new(std::size_t Size) { return ::operator new(Size); }

void TExtensibleInterfacedPersistent::operator delete(void* Memory) { ::operator delete(Memory); }

int TExtensibleInterfacedPersistent::QueryInterface(const TGUID& IID, void** Obj) {
  return FindInterface(IID, Obj) ? S_OK : E_NOINTERFACE;
}

int TExtensibleInterfacedPersistent::_AddRef() { return ++FRefCount; }

int TExtensibleInterfacedPersistent::_Release() {
  // The count is copied first because after delete the member can no longer be read; a returned 0
  // means the object is freed.
  const int count = --FRefCount;
  if (count == 0) delete this;
  return count;
}

bool TExtensibleInterfacedPersistent::GetOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<IInterface>(this, IID, Obj);
}

bool TExtensibleInterfacedPersistent::FindInterface(const TGUID& IID, void** Obj) {
  if (GetOwnInterface(IID, Obj)) return true;
  // Walking backwards lets a later extension shadow an earlier one; null entries, left while one
  // is being freed, are skipped.
  for (auto extension = FExtensions.rbegin(); extension != FExtensions.rend(); ++extension)
    if (*extension && (*extension)->FindOwnInterface(IID, Obj)) return true;
  return false;
}

void TExtensibleInterfacedPersistent::AddExtension(TAggregatedPersistentEx* Extension, const TExtensionClass& Class) {
  // On a throw Extension is not appended and stays with the caller; CreateExtension's unique_ptr
  // then frees it.
  for (TAggregatedPersistentEx* present : FExtensions)
    if (Class.Matches(present)) throw ELACSException("Implementation of that class already exists");
  FExtensions.push_back(Extension);
}

int TExtensibleInterfacedPersistent::IndexOfExtensionClass(const TExtensionClass& Class) const {
  // Searched from the end so the match is the one FindInterface would reach first.
  for (int i = ExtensionCount() - 1; i >= 0; --i)
    if (Class.Matches(FExtensions[static_cast<std::size_t>(i)])) return i;
  return -1;
}

void TExtensibleInterfacedPersistent::RemoveExtension(TAggregatedPersistentEx* Extension) {
  auto entry = std::find(FExtensions.begin(), FExtensions.end(), Extension);
  // A pointer that is not in the list is ignored.
  if (entry != FExtensions.end()) FreeExtensionAt(entry - FExtensions.begin());
}

void TExtensibleInterfacedPersistent::ClearExtensions() {
  while (!FExtensions.empty()) FreeExtensionAt(static_cast<std::ptrdiff_t>(FExtensions.size()) - 1);
}

// The entry is emptied before the extension goes, so that nothing its
// destruction sets off finds it half destroyed.
void TExtensibleInterfacedPersistent::FreeExtensionAt(std::ptrdiff_t Index) {
  TAggregatedPersistentEx* extension = FExtensions[static_cast<std::size_t>(Index)];
  FExtensions[static_cast<std::size_t>(Index)] = nullptr;
  delete extension;
  // Example: [A,B,C] freeing index 1 gives [A,null,C]; B's destructor calls ForgetExtension(B),
  // which finds no B; erasing the null then gives [A,C]. The null is searched for again rather
  // than erased at Index, since the destruction may have added or removed entries.
  FExtensions.erase(std::find(FExtensions.begin(), FExtensions.end(), nullptr));
}

void TExtensibleInterfacedPersistent::ForgetExtension(TAggregatedPersistentEx* Extension) {
  auto entry = std::find(FExtensions.begin(), FExtensions.end(), Extension);
  // Unlinks without freeing; only an extension's destructor calls it.
  if (entry != FExtensions.end()) FExtensions.erase(entry);
}

bool TExtensibleInterfacedPersistent::CanStreamExtension(const TAggregatedPersistentEx* Extension) const {
  return IsStreamableAs(Extension, TAggregatedPersistentEx::StaticClass());
}

void TExtensibleInterfacedPersistent::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  // Registered before any read or write so that ReadExtensions finds the factories; hasData lets
  // the filer skip the property when nothing would be written.
  RegisterDataProviderClasses();
  const bool hasData = std::any_of(FExtensions.begin(), FExtensions.end(),
                                   [this](const TAggregatedPersistentEx* e) { return CanStreamExtension(e); });
  Filer->DefineProperty(
      "Extensions", [this](TReader* Reader) { ReadExtensions(Reader); },
      [this](TWriter* Writer) { WriteExtensions(Writer); }, hasData);
}

void TExtensibleInterfacedPersistent::WriteExtensions(TWriter* Writer) {
  WriteClassCollection(Writer, [&] {
    for (TAggregatedPersistentEx* extension : FExtensions)
      if (CanStreamExtension(extension)) WriteClassEntry(Writer, extension);
  });
}

void TExtensibleInterfacedPersistent::ReadExtensions(TReader* Reader) {
  // The held count keeps calls that take and drop references during reading from freeing the
  // object; the scope exit drops it even when reading throws.
  HoldReference();
  const TScopeExit release([this] { DropHeldReference(); });
  ReadCollectionBegin(Reader);
  while (!Reader->EndOfList()) {
    Reader->ReadListBegin();
    const TMetaClass* extensionClass = ReadEntryClass(Reader, TAggregatedPersistentEx::StaticClass());
    // An existing extension of the named class, or of a class derived from it, is reused; the last
    // one wins.
    const auto present = std::find_if(FExtensions.rbegin(), FExtensions.rend(),
                                      [&](const TAggregatedPersistentEx* e) { return extensionClass->IsInstance(e); });
    TPersistent* extension = present != FExtensions.rend() ? *present : nullptr;
    if (!extension) {
      const TStreamedFactory make = StreamedFactoryOf(extensionClass);
      // Classes registered without a factory cannot be made from a stream.
      if (!make) throw EReadError("Invalid class type");
      extension = make(this);
    }
    ReadEntryProperties(Reader, extension);
  }
  Reader->ReadListEnd();
}

// ---------------------------------------------------------------------------
// Classes that form streams name

namespace {

struct TStreamedClasses {
  // Guards Factories; registration and lookup both take it.
  std::mutex Lock;
  std::map<const TMetaClass*, TStreamedFactory> Factories;
};

TStreamedClasses& StreamedClasses() {
  static TStreamedClasses classes;
  return classes;
}

}  // namespace

void RegisterStreamedClass(const TMetaClass* Class, TStreamedFactory Factory) {
  RegisterClass(Class);
  TStreamedClasses& classes = StreamedClasses();
  const std::lock_guard guard(classes.Lock);
  // A non-null factory replaces an earlier one for the class; registering again without one keeps
  // the earlier factory.
  if (Factory) classes.Factories[Class] = Factory;
}

TStreamedFactory StreamedFactoryOf(const TMetaClass* Class) {
  TStreamedClasses& classes = StreamedClasses();
  const std::lock_guard guard(classes.Lock);
  const auto found = classes.Factories.find(Class);
  // The factory is copied out while the lock is held.
  return found == classes.Factories.end() ? nullptr : found->second;
}

void RegisterDataProviderClasses() {
  // A static initialized by a lambda runs the body once, and C++ makes that initialization
  // thread-safe.
  static const bool registered = [] {
    RegisterExtensionClass<TLaCustomDataItemsImages>();
    RegisterExtensionClass<TLaCustomDataItemsTextRenderer>();
    RegisterExtensionClass<TLaBaseDataItemsListManagement>();
    RegisterExtensionClass<TLaDataItemTextImpl>();
    RegisterExtensionClass<TLaDataItemImageImpl>();
    RegisterItemClass<TLaBaseDataItem>();
    RegisterSubItemsClass<TLaDataItemsList>();
    // These are registered by name only, with no factory.
    for (const TMetaClass* named : {TLaDataConsumer::StaticClass(), TLaDataConsumerItemSelect::StaticClass(),
                                    TLaDataContexts::StaticClass(), TLaDataContext::StaticClass(),
                                    TLaManagedDataContext::StaticClass(), TLaFixedDataContext::StaticClass()})
      RegisterStreamedClass(named);
    return true;
  }();
  (void)registered;
}

bool IsStreamableAs(const TPersistent* Object, const TMetaClass* Base) {
  // The lookup is by class name, so a null object or a class the registry does not know answers
  // false.
  const TMetaClass* named = Object ? GetClass(Object->ClassName()) : nullptr;
  return named && named->InheritsFrom(Base);
}

void WriteClassEntry(TWriter* Writer, TPersistent* Object) {
  Writer->WriteListBegin();
  Writer->WritePropName("ClassName");
  Writer->WriteString(Object->ClassName());
  Writer->WriteProperties(Object);
  Writer->WriteListEnd();
}

void WriteClassCollection(TWriter* Writer, const std::function<void()>& WriteEntries) {
  const String path = Writer->PropPath();
  // The caller's property path comes back even when writing the entries throws.
  const TScopeExit restore([&] { Writer->SetPropPath(path); });
  Writer->SetPropPath("");
  Writer->WriteValue(TValueType::vaCollection);
  WriteEntries();
  Writer->WriteListEnd();
}

void ReadCollectionBegin(TReader* Reader) {
  if (Reader->NextValue() != TValueType::vaCollection) throw EReadError("Expected collection");
  // Consumes the collection marker that NextValue only looked at.
  Reader->ReadValue();
}

const TMetaClass* ReadEntryClass(TReader* Reader, const TMetaClass* Base) {
  // The property name is compared without regard to case.
  if (!SameText(Reader->ReadStr(), "ClassName")) throw EReadError("Missing ClassName property");
  const TMetaClass* named = FindClass(Reader->ReadString());
  if (!named->InheritsFrom(Base)) throw EReadError("Invalid class type");
  return named;
}

void ReadEntryProperties(TReader* Reader, TPersistent* Object) {
  while (!Reader->EndOfList()) Reader->ReadProperty(Object);
  Reader->ReadListEnd();
}
