#pragma once
// The two small settings objects of a control face (its colour, and its
// transparency and theming switches); both are registered with the class
// registry so that face entries in form streams can name them.

#include "components/settings/SDCClass.h"
#include "framework/graphics/Graphics.h"

class TSDCColorObject : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCColorObject>(); }

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);

  // Another colour object's colour, then one change.
  void AssignFrom(const TPersistent* Source) override;
  // The colour's name, as "clBtnFace".
  String Summary() const override;

private:
  TColor FColor = clBtnFace;
};

class TSDCCtlSettings : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCCtlSettings>(); }

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool CtlXP() const { return FCtlXP; }
  void SetCtlXP(bool Value);

  // Both switches of another settings object, then one change.
  void AssignFrom(const TPersistent* Source) override;
  // "Transp.: False, CtlXP: True".
  String Summary() const override;

private:
  bool FTransparent = false;
  bool FCtlXP = true;
};
