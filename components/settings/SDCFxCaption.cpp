/*
 * Extends the 3D caption with a rotation angle and an X/Y position, publishes the three with
 * default 0, adds the angle to the inherited summary and carries all three through assignment.
 */
#include "components/settings/SDCFxCaption.h"

#include <algorithm>

#include "framework/core/SysUtils.h"
#include "framework/core/TypInfo.h"

const TMetaClass* TSDCFxCaption::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCFxCaption, TSDC3DCaption>({
      Published("Angle", &TSDCFxCaption::Angle, &TSDCFxCaption::SetAngle).Default(0),
      Published("PosX", &TSDCFxCaption::PosX, &TSDCFxCaption::SetPosX).Default(0),
      Published("PosY", &TSDCFxCaption::PosY, &TSDCFxCaption::SetPosY).Default(0),
  });
  return &Class;
}

void TSDCFxCaption::SetAngle(int Value) {
  // Out-of-range values are clamped before the modulo, so -30 becomes 0, 400 becomes 360 and then
  // 0, and 45 stays 45.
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
  // A disabled summary loses its text; otherwise its last character becomes a comma so the angle
  // continues the list.
  if (text == "{Disabled}")
    text = "{";
  else
    text.back() = ',';
  return text + " rot: " + IntToStr(FAngle) + "\u00B0}";
}

void TSDCFxCaption::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCFxCaption*>(Source);
  if (!source) return TSDC3DCaption::AssignFrom(Source);
  if (source == this) return;
  CopyCaption(*source);
  FPosX = source->FPosX;
  FPosY = source->FPosY;
  FAngle = source->FAngle;
  Change();
}
