/*
 * Looks a published property up by name and answers it only when it is of the requested kind, for
 * the object and string readers.
 */
#include "framework/core/PublishedProps.h"

namespace {

const TPropInfo* PublishedOfKind(const TPersistent* Instance, const String& Name, TTypeKind Kind) {
  const TPropInfo* info = GetPropInfo(Instance, Name);
  // A property of another kind answers null, as a missing one does.
  return info && info->Kind() == Kind ? info : nullptr;
}

}  // namespace

TPersistent* PublishedObject(const TPersistent* Instance, const String& Name) {
  const TPropInfo* info = PublishedOfKind(Instance, Name, TTypeKind::tkClass);
  return info ? info->GetObject(Instance) : nullptr;
}

bool PublishedString(const TPersistent* Instance, const String& Name, String& Value) {
  const TPropInfo* info = PublishedOfKind(Instance, Name, TTypeKind::tkString);
  if (!info) return false;
  Value = info->GetStr(Instance);
  return true;
}
