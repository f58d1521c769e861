/*
 * Declares the combo box's metaclass, which adds OfficeHint to TComboBox's published properties.
 */
#include "components/simfiles/NxComboBox.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TNxComboBox::StaticClass() {
  using C = TNxComboBox;
  static const TMetaClass Class =
      DeclareClass<C, TComboBox>({Published("OfficeHint", &C::OfficeHint, &C::SetOfficeHint)});
  return &Class;
}
