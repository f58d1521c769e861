#include "components/settings/SDCFxCaption.h"

#include <algorithm>

#include "framework/core/SysUtils.h"

void TSDCFxCaption::SetAngle(int Value) {
  const auto angle = static_cast<std::int16_t>(std::clamp(Value, 0, 360) % 360);
  SetField(FAngle, angle);
}

void TSDCFxCaption::SetPosXY(std::uint16_t X, std::uint16_t Y) {
  BeginUpdate();
  SetPosX(X);
  SetPosY(Y);
  EndUpdate(false);
}

String TSDCFxCaption::Summary() const {
  String text = TSDC3DCaption::Summary();
  if (FAngle == 0) return text;
  if (text == "{Disabled}")
    text = "{";
  else
    text.back() = ',';
  return text + " rot: " + IntToStr(FAngle) + "\u00B0}";
}

void TSDCFxCaption::Assign(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCFxCaption*>(Source);
  if (!source) return TSDC3DCaption::Assign(Source);
  if (source == this) return;
  CopyCaption(*source);
  FPosX = source->FPosX;
  FPosY = source->FPosY;
  FAngle = source->FAngle;
  Change();
}
