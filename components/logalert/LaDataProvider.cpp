#include "components/logalert/LaDataProvider.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

bool TAggregatedPersistent::FindOwnInterface(const TGUID&, void**) { return false; }

TAggregatedPersistentEx::TAggregatedPersistentEx(TExtensibleInterfacedPersistent* Owner)
    : TAggregatedPersistent(static_cast<IInterface*>(Owner)), FOwner(Owner) {}

TAggregatedPersistentEx::~TAggregatedPersistentEx() { FOwner->ForgetExtension(this); }

TExtensibleInterfacedPersistent::~TExtensibleInterfacedPersistent() {
  if (FRefCount != 0) {
    // Someone still holds the object: going on would leave them a dangling
    // reference, so stop as the framework's invalid pointer operation does.
    std::fputs("Invalid pointer operation\n", stderr);
    std::abort();
  }
  ClearExtensions();
}

int TExtensibleInterfacedPersistent::QueryInterface(const TGUID& IID, void** Obj) {
  return FindInterface(IID, Obj) ? S_OK : E_NOINTERFACE;
}

int TExtensibleInterfacedPersistent::_AddRef() { return ++FRefCount; }

int TExtensibleInterfacedPersistent::_Release() {
  const int count = --FRefCount;
  if (count == 0) delete this;
  return count;
}

bool TExtensibleInterfacedPersistent::GetOwnInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<IInterface>(this, IID, Obj);
}

bool TExtensibleInterfacedPersistent::FindInterface(const TGUID& IID, void** Obj) {
  if (GetOwnInterface(IID, Obj)) return true;
  for (auto extension = FExtensions.rbegin(); extension != FExtensions.rend(); ++extension)
    if (*extension && (*extension)->FindOwnInterface(IID, Obj)) return true;
  return false;
}

void TExtensibleInterfacedPersistent::AddExtension(TAggregatedPersistentEx* Extension, const TExtensionClass& Class) {
  for (TAggregatedPersistentEx* present : FExtensions)
    if (Class.Matches(present)) throw ELACSException("Implementation of that class already exists");
  FExtensions.push_back(Extension);
}

int TExtensibleInterfacedPersistent::IndexOfExtensionClass(const TExtensionClass& Class) const {
  for (int i = ExtensionCount() - 1; i >= 0; --i)
    if (Class.Matches(FExtensions[static_cast<std::size_t>(i)])) return i;
  return -1;
}

void TExtensibleInterfacedPersistent::RemoveExtension(TAggregatedPersistentEx* Extension) {
  auto entry = std::find(FExtensions.begin(), FExtensions.end(), Extension);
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
  FExtensions.erase(std::find(FExtensions.begin(), FExtensions.end(), nullptr));
}

void TExtensibleInterfacedPersistent::ForgetExtension(TAggregatedPersistentEx* Extension) {
  auto entry = std::find(FExtensions.begin(), FExtensions.end(), Extension);
  if (entry != FExtensions.end()) FExtensions.erase(entry);
}
