/*
 * A process-wide, mutex-guarded list that owns type descriptions and counts their uses. A
 * description is freed when its count reaches zero, and that also releases the type it refers to.
 * Stopping releases each remaining entry once and then drops the list.
 */
#include "components/logalert/LuRTTI.h"

#include <algorithm>

namespace {

std::unique_ptr<TLuTypeDescriptionList>& List() {
  static std::unique_ptr<TLuTypeDescriptionList> list;
  return list;
}

}  // namespace

TLuTypeDescription* TLuTypeDescriptionList::Add(std::unique_ptr<TLuTypeDescription> Description) {
  std::lock_guard<std::recursive_mutex> guard(FLock);
  FItems.push_back(std::move(Description));
  return FItems.back().get();
}

void TLuTypeDescriptionList::Release(TLuTypeDescription* Description) {
  std::lock_guard<std::recursive_mutex> guard(FLock);
  ReleaseLocked(Description);
}

void TLuTypeDescriptionList::ReleaseLocked(TLuTypeDescription* Description) {
  auto entry = std::find_if(FItems.begin(), FItems.end(), [&](const auto& item) { return item.get() == Description; });
  if (entry == FItems.end() || --Description->UseCount > 0) return;
  // The referred pointer is read before the erase, because the erase frees Description. A
  // self-referring enumeration is not released twice.
  TLuTypeDescription* referred = Description->ReferredType;
  const bool releasesReferred = referred && referred != Description &&
                                (Description->Kind == TLuTypeKind::tkSet || Description->Kind == TLuTypeKind::tkEnumeration);
  FItems.erase(entry);
  if (releasesReferred) ReleaseLocked(referred);
}

bool TLuTypeDescriptionList::Contains(const TLuTypeDescription* Description) const {
  std::lock_guard<std::recursive_mutex> guard(FLock);
  return std::any_of(FItems.begin(), FItems.end(), [&](const auto& item) { return item.get() == Description; });
}

int TLuTypeDescriptionList::Count() const {
  std::lock_guard<std::recursive_mutex> guard(FLock);
  return static_cast<int>(FItems.size());
}

void TLuTypeDescriptionList::ReleaseAll() {
  std::lock_guard<std::recursive_mutex> guard(FLock);
  std::vector<TLuTypeDescription*> remaining;
  for (const auto& item : FItems) remaining.push_back(item.get());
  // Works from a snapshot, because a cascade may erase later entries; Contains skips those. The
  // recursive mutex lets Contains lock again. A set with one use that refers to an enumeration
  // with two uses frees both. Entries whose count stays above zero go at the clear.
  for (TLuTypeDescription* description : remaining)
    if (Contains(description)) ReleaseLocked(description);
  FItems.clear();
}

void StartLuRTTI() {
  if (!List()) List() = std::make_unique<TLuTypeDescriptionList>();
}

void StopLuRTTI() {
  if (!List()) return;
  List()->ReleaseAll();
  List().reset();
}

TLuTypeDescriptionList* LuTypeDescriptions() { return List().get(); }
