/*
 * Holds a control face's frame settings and the room the frame takes on each side. Change
 * recomputes the left/top and right/bottom extents from the mode, styles and widths before the
 * base class reports, so Extent and RightBottomExtent follow every reported change. The inner and
 * outer styles are kept paired for bvShadow, except when AssignFrom copies the fields directly.
 */
#include "components/settings/SDCBevel.h"

#include <algorithm>

#include "components/settings/SDCPaintRoutines.h"
#include "framework/core/TypInfo.h"

const TMetaClass* TSDCBevel::StaticClass() {
  // Each default matches the field's initial value; SystemFrame is not published.
  static const TMetaClass Class = DeclareClass<TSDCBevel, TSDCObject>({
      Published("StyleInner", &TSDCBevel::StyleInner, &TSDCBevel::SetStyleInner).Names({"bvNone", "bvLowered", "bvRaised", "bvFrameLowered", "bvFrameRaised", "bvNormal", "bvShadow"}).Default(bvNone),
      Published("StyleOuter", &TSDCBevel::StyleOuter, &TSDCBevel::SetStyleOuter).Names({"bvNone", "bvLowered", "bvRaised", "bvFrameLowered", "bvFrameRaised", "bvNormal", "bvShadow"}).Default(bvNone),
      Published("WidthInner", &TSDCBevel::WidthInner, &TSDCBevel::SetWidthInner).Default(1),
      Published("WidthOuter", &TSDCBevel::WidthOuter, &TSDCBevel::SetWidthOuter).Default(1),
      Published("BorderColor", &TSDCBevel::BorderColor, &TSDCBevel::SetBorderColor).Default(clBtnFace),
      Published("LightColor", &TSDCBevel::LightColor, &TSDCBevel::SetLightColor).Default(clBtnHighlight),
      Published("ShadowColor", &TSDCBevel::ShadowColor, &TSDCBevel::SetShadowColor).Default(clBtnShadow),
      Published("BorderSides", &TSDCBevel::BorderSides, &TSDCBevel::SetBorderSides)
          .Names({"fsBottom", "fsLeft", "fsRight", "fsTop"})
          .Default(TSDCFrameSides{fsBottom, fsLeft, fsRight, fsTop}),
      Published("BorderWidth", &TSDCBevel::BorderWidth, &TSDCBevel::SetBorderWidth).Default(0),
      Published("BorderInnerWidth", &TSDCBevel::BorderInnerWidth, &TSDCBevel::SetBorderInnerWidth).Default(0),
      Published("EdgeStyle", &TSDCBevel::EdgeStyle, &TSDCBevel::SetEdgeStyle)
          .Names({"etRaisedInner", "etRaisedOuter", "etSunkenInner", "etSunkenOuter", "etBump", "etEtched",
                  "etRaised", "etSunken"})
          .Default(etEtched),
      Published("Mode", &TSDCBevel::Mode, &TSDCBevel::SetMode)
          .Names({"bmCustom", "bmStandard", "bmEdge", "bmWindows"})
          .Default(bmCustom),
      Published("StandardStyle", &TSDCBevel::StandardStyle, &TSDCBevel::SetStandardStyle)
          .Names({"lsNone", "lsSingle", "lsLowered", "lsRaised", "lsRaisedspb", "lsLoweredspb", "lsRaisedExt",
                  "lsLoweredExt", "lsFrameInset", "lsFrameOffset", "lsWindowBorder", "lsSingleRaised",
                  "lsSingleLowered", "lsDoubleRaised", "lsDoubleLowered"})
          .Default(lsSingleLowered),
  });
  return &Class;
}

// Out-of-range widths are clamped, not refused: 70 becomes 50 and -3 becomes 0.
void TSDCBevel::SetWidthInner(int Value) { SetField(FWidthInner, std::clamp(Value, 0, 50)); }

void TSDCBevel::SetWidthOuter(int Value) { SetField(FWidthOuter, std::clamp(Value, 0, 50)); }

void TSDCBevel::SetStandardStyle(TSDCBorderStyle Value) {
  // Change runs only when ChangeField answers true and the mode is bmStandard, the only mode where
  // this style decides the extent.
  if (ChangeField(FStandardStyle, Value) && FMode == bmStandard) Change();
}

void TSDCBevel::SetCoupledStyle(TSDCBevelStyle& Field, TSDCBevelStyle& Other, TSDCBevelStyle Value) {
  if (Field == Value) return;
  const bool wasShadow = Field == bvShadow;
  Field = Value;
  // Examples: inner bvNone to bvShadow makes outer bvShadow; inner bvShadow to bvRaised makes
  // outer bvNone; inner bvRaised to bvLowered leaves outer alone.
  if (Value == bvShadow)
    Other = bvShadow;
  else if (wasShadow)
    Other = bvNone;
  Change();
}

namespace {

bool IsFrame(TSDCBevelStyle Style) { return Style == bvFrameLowered || Style == bvFrameRaised; }

}  // namespace

int TSDCBevel::ComputeExtent() const {
  switch (FMode) {
    case bmStandard: return SDCPaintRoutines::BorderStyleWidth(FStandardStyle) + FBorderInnerWidth;
    // An edge takes 2 pixels when any side is drawn, and none when BorderSides is empty.
    case bmEdge: return (FBorderSides.Empty() ? 0 : 2) + FBorderInnerWidth;
    case bmWindows: return FSystemFrame ? 0 : FBorderInnerWidth + 2;
    default: break;
  }
  // An inner shadow takes only its own width plus the inner border width on the left and top;
  // Change adds the outer width to the right and bottom.
  if (FStyleInner == bvShadow) return FWidthInner + FBorderInnerWidth;
  int extent = FBorderWidth + FBorderInnerWidth;
  if (FStyleInner != bvNone || FStyleOuter != bvNone) {
    // Frame styles take one pixel more than their width. Example: border 2, outer bvRaised width 1
    // and inner bvFrameLowered width 2 give 2 + 1 + 3 = 6.
    if (FStyleOuter != bvNone) extent += FWidthOuter + (IsFrame(FStyleOuter) ? 1 : 0);
    if (FStyleInner != bvNone) extent += FWidthInner + (IsFrame(FStyleInner) ? 1 : 0);
  }
  return extent;
}

void TSDCBevel::Change() {
  FExtent = ComputeExtent();
  // A custom shadow frame is wider on the right and bottom. Inner width 1 and outer width 3 with
  // no inner border give 1 on the left and top and 4 on the right and bottom.
  FRightBottomExtent = FMode == bmCustom && FStyleOuter == bvShadow ? FWidthInner + FWidthOuter + FBorderInnerWidth
                                                                    : FExtent;
  TSDCObject::Change();
}

String TSDCBevel::Summary() const {
  static const char* const words[] = {"Custom style", "Standard style", "Edged style", "Windows style"};
  // Indexed by the mode, whose values bmCustom to bmWindows follow the word order.
  return "{" + String(words[FMode]) + "}";
}

void TSDCBevel::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCBevel*>(Source);
  // A source of another class goes to the base class; assigning an object to itself does nothing.
  if (!source) return TSDCObject::AssignFrom(Source);
  if (source == this) return;
  // Fields are copied directly, skipping the setters' clamping and shadow coupling, so a single
  // Change at the end recomputes the extents.
  FStyleInner = source->FStyleInner;
  FStyleOuter = source->FStyleOuter;
  FWidthInner = source->FWidthInner;
  FWidthOuter = source->FWidthOuter;
  FBorderColor = source->FBorderColor;
  FLightColor = source->FLightColor;
  FShadowColor = source->FShadowColor;
  FBorderSides = source->FBorderSides;
  FBorderWidth = source->FBorderWidth;
  FBorderInnerWidth = source->FBorderInnerWidth;
  FEdgeStyle = source->FEdgeStyle;
  FMode = source->FMode;
  FStandardStyle = source->FStandardStyle;
  FSystemFrame = source->FSystemFrame;
  Change();
}
