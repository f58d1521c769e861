#pragma once
// A link label that opens its URL when clicked, with an Office hint of its
// own ("OfficeHint"), which the Office hint shows instead of the plain hint
// text.

#include "components/office/OxHintInfo.h"
#include "components/controls/EcLabel.h"

class TNxURLLabel : public TOfficeHintCarrier<TEcURLLabel> {
  VORNAXIS_CLASS_INFO

public:
  using TOfficeHintCarrier::TOfficeHintCarrier;
};
