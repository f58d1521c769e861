#pragma once
// A combo box with an Office hint of its own ("OfficeHint"), which the
// Office hint shows instead of the plain hint text.

#include "components/office/OxHintInfo.h"
#include "framework/controls/StdCombo.h"

class TNxComboBox : public TOfficeHintCarrier<TComboBox> {
  VORNAXIS_CLASS_INFO

public:
  using TOfficeHintCarrier::TOfficeHintCarrier;
};
