#pragma once
// An effect caption: 3D caption settings plus a rotation and a position.

#include <cstdint>

#include "components/settings/SDC3DCaption.h"

class TSDCFxCaption : public TSDC3DCaption {
  VORNAXIS_CLASS_INFO

public:
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCFxCaption>(); }

  // Degrees, 0..359; 360 is stored as 0.
  int Angle() const { return FAngle; }
  void SetAngle(int Value);
  std::uint16_t PosX() const { return FPosX; }
  void SetPosX(std::uint16_t Value) { SetField(FPosX, Value); }
  std::uint16_t PosY() const { return FPosY; }
  void SetPosY(std::uint16_t Value) { SetField(FPosY, Value); }
  // Sets both without reporting a change.
  void SetPosXY(std::uint16_t X, std::uint16_t Y);

  // The 3D caption's summary, with " rot: <angle>°" before its closing
  // brace when the caption is turned.
  String Summary() const override;
  // From another effect caption: the 3D settings (not the orientation),
  // position and angle, then one change.
  void AssignFrom(const TPersistent* Source) override;

private:
  std::int16_t FAngle = 0;
  std::uint16_t FPosX = 0;
  std::uint16_t FPosY = 0;
};
