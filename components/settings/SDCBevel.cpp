#include "components/settings/SDCBevel.h"

#include <algorithm>

#include "components/settings/SDCPaintRoutines.h"

void TSDCBevel::SetWidthInner(int Value) { SetField(FWidthInner, std::clamp(Value, 0, 50)); }

void TSDCBevel::SetWidthOuter(int Value) { SetField(FWidthOuter, std::clamp(Value, 0, 50)); }

void TSDCBevel::SetStandardStyle(TSDCBorderStyle Value) {
  if (ChangeField(FStandardStyle, Value) && FMode == bmStandard) Change();
}

void TSDCBevel::SetCoupledStyle(TSDCBevelStyle& Field, TSDCBevelStyle& Other, TSDCBevelStyle Value) {
  if (Field == Value) return;
  const bool wasShadow = Field == bvShadow;
  Field = Value;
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
    case bmEdge: return (FBorderSides.Empty() ? 0 : 2) + FBorderInnerWidth;
    case bmWindows: return FSystemFrame ? 0 : FBorderInnerWidth + 2;
    default: break;
  }
  if (FStyleInner == bvShadow) return FWidthInner + FBorderInnerWidth;
  int extent = FBorderWidth + FBorderInnerWidth;
  if (FStyleInner != bvNone || FStyleOuter != bvNone) {
    if (FStyleOuter != bvNone) extent += FWidthOuter + (IsFrame(FStyleOuter) ? 1 : 0);
    if (FStyleInner != bvNone) extent += FWidthInner + (IsFrame(FStyleInner) ? 1 : 0);
  }
  return extent;
}

void TSDCBevel::Change() {
  FExtent = ComputeExtent();
  FRightBottomExtent = FMode == bmCustom && FStyleOuter == bvShadow ? FWidthInner + FWidthOuter + FBorderInnerWidth
                                                                    : FExtent;
  TSDCObject::Change();
}

String TSDCBevel::Summary() const {
  static const char* const words[] = {"Custom style", "Standard style", "Edged style", "Windows style"};
  return "{" + String(words[FMode]) + "}";
}

void TSDCBevel::Assign(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCBevel*>(Source);
  if (!source) return TSDCObject::Assign(Source);
  if (source == this) return;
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
