/*
 * Declares TNxURLLabel's metaclass with TEcURLLabel as base, publishing OfficeHint via getter and
 * setter.
 */
#include "components/simfiles/NxURLLabel.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TNxURLLabel::StaticClass() {
  using C = TNxURLLabel;
  static const TMetaClass Class =
      DeclareClass<C, TEcURLLabel>({Published("OfficeHint", &C::OfficeHint, &C::SetOfficeHint)});
  return &Class;
}
