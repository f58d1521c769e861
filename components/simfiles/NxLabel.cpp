/*
 * Declares TNxLabel's metaclass with TLabel as base, publishing OfficeHint via getter and setter.
 */
#include "components/simfiles/NxLabel.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TNxLabel::StaticClass() {
  using C = TNxLabel;
  static const TMetaClass Class =
      DeclareClass<C, TLabel>({Published("OfficeHint", &C::OfficeHint, &C::SetOfficeHint)});
  return &Class;
}
