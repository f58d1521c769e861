#pragma once
// Gradient settings: a colour ramp from Color to EndColor, or through the
// colours of a list, with an optional logical palette made from the ramp.

#include "components/settings/SDCClass.h"
#include "components/settings/SDCPaintRoutines.h"

class TSDCGradient : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCGradient();
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCGradient>(); }

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // 2..236 steps; other values are brought into that range.
  int ColorCount() const { return FColorCount; }
  void SetColorCount(int Value);
  TSDCGradientStyle Style() const { return FStyle; }
  void SetStyle(TSDCGradientStyle Value);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor Value);
  bool PaletteRealize() const { return FPaletteRealize; }
  void SetPaletteRealize(bool Value);
  // From Color to EndColor, or (off) through the colour list.
  bool TwoColors() const { return FTwoColors; }
  void SetTwoColors(bool Value);
  // The colours of the multi-colour mode.
  const TSDCColorList& ColorList() const { return FColorList; }
  void SetColorList(const TSDCColorList& Value);

  // The ramp of the last build, and its palette (none unless PaletteRealize).
  const TSDCColorList& Colors() const { return FColors; }
  const TSDCPalette& Palette() const { return FPalette; }

  // Rebuilds the ramp, then fires OnChange unless an update runs.
  void Change() override;
  void BuildColors();
  // "vertical, Col: 16, 2 col mode".
  String Summary() const override;
  void AssignFrom(const TPersistent* Source) override;

protected:
  // "ColorList": the colour list as a list of integers, when it has any.
  void DefineProperties(TFiler* Filer) override;

private:
  TColor FColor = clBlue;
  int FColorCount = 16;
  TSDCGradientStyle FStyle = gstVertical;
  TColor FEndColor = clBlack;
  bool FPaletteRealize = false;
  bool FTwoColors = true;
  TSDCColorList FColorList;
  TSDCColorList FColors;
  TSDCPalette FPalette;
};
