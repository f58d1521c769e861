#pragma once
// A label with an Office hint of its own ("OfficeHint"), which the
// Office hint shows instead of the plain hint text.

#include "components/office/OxHintInfo.h"
#include "framework/controls/StdCtrls.h"

class TNxLabel : public TOfficeHintCarrier<TLabel> {
  VORNAXIS_CLASS_INFO

public:
  using TOfficeHintCarrier::TOfficeHintCarrier;
};
