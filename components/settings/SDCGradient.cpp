/*
 * Holds gradient settings and keeps a prebuilt colour ramp in step with them: the constructor and
 * every Change rebuild the ramp from either the two end colours or the colour list, and make a
 * palette from it when PaletteRealize is set. The published properties carry the scalar settings,
 * while the colour list is streamed as a custom integer list.
 */
#include "components/settings/SDCGradient.h"

#include <algorithm>

#include "framework/core/Filer.h"
#include "framework/core/Reader.h"
#include "framework/core/TypInfo.h"
#include "framework/core/Writer.h"

const TMetaClass* TSDCGradient::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCGradient, TSDCObject>({
      Published("Color", &TSDCGradient::Color, &TSDCGradient::SetColor).Default(clBlue),
      Published("ColorCount", &TSDCGradient::ColorCount, &TSDCGradient::SetColorCount).Default(16),
      Published("Style", &TSDCGradient::Style, &TSDCGradient::SetStyle)
          .Names({"gstHorizontal", "gstVertical", "gstSquare", "gstElliptic", "gstTopLeft", "gstTopRight", "gstBottomLeft", "gstBottomRight", "gstTopLeftDiagonal", "gstTopRightDiagonal"})
          .Default(gstVertical),
      Published("EndColor", &TSDCGradient::EndColor, &TSDCGradient::SetEndColor).Default(clBlack),
      Published("PaletteRealize", &TSDCGradient::PaletteRealize, &TSDCGradient::SetPaletteRealize).Default(false),
      Published("TwoColors", &TSDCGradient::TwoColors, &TSDCGradient::SetTwoColors).Default(true),
  });
  return &Class;
}

// The ramp is built up front so Colors() is valid before any property changes.
TSDCGradient::TSDCGradient() { BuildColors(); }

void TSDCGradient::SetColor(TColor Value) { SetField(FColor, Value); }

// For example 1 becomes 2 and 300 becomes 236.
void TSDCGradient::SetColorCount(int Value) { SetField(FColorCount, std::clamp(Value, 2, 236)); }

void TSDCGradient::SetStyle(TSDCGradientStyle Value) { SetField(FStyle, Value); }

void TSDCGradient::SetEndColor(TColor Value) { SetField(FEndColor, Value); }

void TSDCGradient::SetPaletteRealize(bool Value) { SetField(FPaletteRealize, Value); }

void TSDCGradient::SetTwoColors(bool Value) { SetField(FTwoColors, Value); }

void TSDCGradient::SetColorList(const TSDCColorList& Value) { SetField(FColorList, Value); }

void TSDCGradient::Change() {
  // Rebuilding before the base notification lets handlers read the new ramp.
  BuildColors();
  TSDCObject::Change();
}

void TSDCGradient::BuildColors() {
  // The old palette is dropped first, so a build with PaletteRealize off leaves none.
  FPalette = nullptr;
  FColors.clear();
  if (FTwoColors) {
    SDCPaintRoutines::BuildColorRamp(FColor, FEndColor, FColorCount, true, &FColors);
  } else {
    // Each adjacent pair of list colours gives one segment of FColorCount / n steps; 16 steps and
    // 3 colours give two segments of 5. A list of fewer than two colours leaves the ramp empty,
    // and the division only runs inside the loop, where n is at least 2.
    const int n = static_cast<int>(FColorList.size());
    for (int k = 0; k + 1 < n; ++k)
      SDCPaintRoutines::BuildColorRamp(FColorList[k], FColorList[k + 1], FColorCount / n, k == 0, &FColors);
  }
  if (FPaletteRealize) FPalette = SDCPaintRoutines::PaletteFromColors(&FColors);
}

String TSDCGradient::Summary() const {
  static const char* const words[] = {"horizontal",  "vertical",     "square",       "elliptic",       "top left",
                                      "top right",   "bottom left",  "bottom right", "top left diag",  "top right diag"};
  // The word table follows the TSDCGradientStyle order, ten entries.
  return String(words[FStyle]) + ", Col: " + IntToStr(FColorCount) +
         (FTwoColors ? ", 2 col mode" : ", mult. col mode");
}

void TSDCGradient::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCGradient*>(Source);
  if (!source) return TSDCObject::AssignFrom(Source);
  if (source == this) return;
  // Fields are written directly, bypassing the setters' clamping, inside one update.
  BeginUpdate();
  FColorCount = source->FColorCount;
  FColor = source->FColor;
  FStyle = source->FStyle;
  FEndColor = source->FEndColor;
  FPaletteRealize = source->FPaletteRealize;
  FTwoColors = source->FTwoColors;
  FColorList = source->FColorList;
  EndUpdate(true);
}

void TSDCGradient::DefineProperties(TFiler* Filer) {
  TSDCObject::DefineProperties(Filer);
  // Reading gathers every integer up to the list's end and applies them with one SetColorList.
  Filer->DefineProperty(
      "ColorList",
      [this](TReader* Reader) {
        TSDCColorList colors;
        Reader->ReadListBegin();
        while (!Reader->EndOfList()) colors.push_back(Reader->ReadInteger());
        Reader->ReadListEnd();
        SetColorList(colors);
      },
      [this](TWriter* Writer) {
        Writer->WriteListBegin();
        for (TColor color : FColorList) Writer->WriteInteger(color);
        Writer->WriteListEnd();
      },
      !FColorList.empty());
}
