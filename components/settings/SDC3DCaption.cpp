/*
 * Holds a caption's 3D text settings, publishes them with their names and defaults, and copies
 * them between objects. AssignFrom copies the fields directly through CopyCaption and then reports
 * one change, leaving the target's orientation as it was.
 */
#include "components/settings/SDC3DCaption.h"

#include "framework/core/TypInfo.h"

// The published names follow each enum's order, and every default matches the field's initial
// value.
const TMetaClass* TSDC3DCaption::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDC3DCaption, TSDCObject>({
      Published("DisabledStyle", &TSDC3DCaption::DisabledStyle, &TSDC3DCaption::SetDisabledStyle)
          .Names({"dsAuto", "dsStandard", "ds3d", "dsNone"})
          .Default(dsAuto),
      Published("LightDepth", &TSDC3DCaption::LightDepth, &TSDC3DCaption::SetLightDepth).Default(1),
      Published("ShadowDepth", &TSDC3DCaption::ShadowDepth, &TSDC3DCaption::SetShadowDepth).Default(1),
      Published("LightColor", &TSDC3DCaption::LightColor, &TSDC3DCaption::SetLightColor).Default(clBtnHighlight),
      Published("ShadowColor", &TSDC3DCaption::ShadowColor, &TSDC3DCaption::SetShadowColor).Default(clBtnShadow),
      Published("Orientation", &TSDC3DCaption::Orientation, &TSDC3DCaption::SetOrientation)
          .Names({"toBottomLeft", "toBottomRight", "toTopLeft", "toTopRight"})
          .Default(toTopLeft),
      Published("Style", &TSDC3DCaption::Style, &TSDC3DCaption::SetStyle)
          .Names({"tdNone", "tdSunken", "tdRaised", "tdSunkenShadow", "tdRaisedShadow", "tdPColorSunken",
                  "tdPColorRaised", "tdShadow", "tdOutline", "tdExtrude", "tdExtrudeEnh"})
          .Default(tdNone),
      Published("Tracing", &TSDC3DCaption::Tracing, &TSDC3DCaption::SetTracing).Default(0),
  });
  return &Class;
}

String TSDC3DCaption::Summary() const {
  static const char* const words[] = {"Disabled",      "sunken", "raised",  "sunken shadow", "raised shadow",
                                      "PColor sunken", "",       "shadow",  "outline",       "extrude",
                                      "extrude enh"};
  // The style indexes the word table directly: tdNone gives "{Disabled}" and tdRaised gives
  // "{raised}".
  return "{" + String(words[FStyle]) + "}";
}

void TSDC3DCaption::CopyCaption(const TSDC3DCaption& Source) {
  // FOrientation is left out, so a copy keeps the target's own shadow side; no change is reported
  // here, which leaves that to the caller.
  FDisabledStyle = Source.FDisabledStyle;
  FLightDepth = Source.FLightDepth;
  FShadowDepth = Source.FShadowDepth;
  FLightColor = Source.FLightColor;
  FShadowColor = Source.FShadowColor;
  FStyle = Source.FStyle;
  FTracing = Source.FTracing;
}

void TSDC3DCaption::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDC3DCaption*>(Source);
  // A source of another class goes to the base class; assigning an object to itself changes
  // nothing and reports nothing.
  if (!source) return TSDCObject::AssignFrom(Source);
  if (source == this) return;
  CopyCaption(*source);
  Change();
}
