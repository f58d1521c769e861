#include "components/settings/SDC3DCaption.h"

String TSDC3DCaption::Summary() const {
  static const char* const words[] = {"Disabled",      "sunken", "raised",  "sunken shadow", "raised shadow",
                                      "PColor sunken", "",       "shadow",  "outline",       "extrude",
                                      "extrude enh"};
  return "{" + String(words[FStyle]) + "}";
}

void TSDC3DCaption::CopyCaption(const TSDC3DCaption& Source) {
  FDisabledStyle = Source.FDisabledStyle;
  FLightDepth = Source.FLightDepth;
  FShadowDepth = Source.FShadowDepth;
  FLightColor = Source.FLightColor;
  FShadowColor = Source.FShadowColor;
  FStyle = Source.FStyle;
  FTracing = Source.FTracing;
}

void TSDC3DCaption::Assign(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDC3DCaption*>(Source);
  if (!source) return TSDCObject::Assign(Source);
  if (source == this) return;
  CopyCaption(*source);
  Change();
}
