#include "components/settings/SDCCheckBox.h"

#include <algorithm>

#include "components/settings/SDCPaintRoutines.h"
#include "framework/graphics/GdiDraw.h"

TSDCCustomCheckBox::TSDCCustomCheckBox(TComponent* AOwner) : TSDCButtonControl(AOwner) {
  SetTabStop(true);
  SetGlyphSize(13);
  SetGlyphNumber(3);
}

void TSDCCustomCheckBox::SetState(TCheckBoxState Value) {
  if (Value == FState) return;
  FState = Value;
  if (HandleAllocated()) PaintGlyph(nullptr);
  if (!IsLoading() && OnChange) OnChange(this);
}

void TSDCCustomCheckBox::SetChecked(bool Value) {
  if (Value == GetChecked()) return;
  SetState(Value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
  Perform(CM_CHANGED);
}

void TSDCCustomCheckBox::Toggle() {
  switch (FState) {
    case TCheckBoxState::cbUnchecked:
      SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
      break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
  }
}

int TSDCCustomCheckBox::StateCount() const { return UseThemedPainting() || NoValidImage() ? 3 : GlyphNumber(); }

int TSDCCustomCheckBox::GlyphIndex() const {
  const bool themed = UseThemedPainting();
  const bool built = NoValidImage();
  const int state = std::min(static_cast<int>(FState), StateCount() - 1);
  int index = 2 * state + (Enabled() ? 0 : 1);
  if (Pressed() && ((built && themed) || (!built && UsesDownGlyph()))) index += Flat() ? 12 : 6;
  if (Flat() && !MouseAbove() && !Focused()) index += 6;
  if (Flat() && themed && Focused() && !MouseAbove()) index += 6;
  return index;
}

void TSDCCustomCheckBox::RebuildGlyphs() {
  ReleaseGlyphStrip();
  if (UseThemedPainting()) {
    TSize size;
    HTHEME theme = OpenThemeData(nullptr, "BUTTON");
    const bool measured = GetThemePartSize(theme, Canvas(), BP_CHECKBOX, CBS_CHECKEDNORMAL, nullptr, TS_TRUE, size);
    if (theme) CloseThemeData(theme);
    SetCellSize(measured ? size.cx : GlyphSize(), measured ? size.cy : GlyphSize());
    return;
  }
  if (NoValidImage()) {
    BuildFrameControlStrip(DFCS_BUTTONCHECK, {0, DFCS_INACTIVE, DFCS_CHECKED, DFCS_CHECKED | DFCS_INACTIVE,
                                              DFCS_BUTTON3STATE | DFCS_CHECKED,
                                              DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE});
    return;
  }
  CopyImageListStrip();
  int width = GlyphStrip()->Width() / (2 * GlyphNumber());
  if (DownGlyph() && Flat())
    width /= 3;
  else if (DownGlyph() || Flat())
    width /= 2;
  SetCellSize(width, GlyphStrip()->Height());
}

namespace {

// The check box part's theme state for a cell index (plus 6 when not flat).
int ThemedCheckState(int X) {
  static const int states[] = {2, 4, 6, 8, 10, 12, 1, 4, 5, 8, 9, 12, 3, 4, 7, 8, 11, 12};
  return X >= 0 && X < 18 ? states[X] : 0;
}

}  // namespace

void TSDCCustomCheckBox::PaintGlyph(TCanvas* Canvas) {
  TCanvas* canvas = CanvasOr(Canvas);
  EraseGlyphArea(canvas);
  const int index = GlyphIndex();
  if (UseThemedPainting()) {
    if (const int state = ThemedCheckState(index + (Flat() ? 0 : 6)))
      ThemeServices()->DrawElement(canvas, {"BUTTON", BP_CHECKBOX, state}, LayoutRects().Glyph);
  } else {
    if (!GlyphStrip()) RebuildGlyphs();
    TRect painted;
    SDCPaintRoutines::DrawImageByFlags(canvas, LayoutRects().Glyph, GlyphStrip()->Canvas(), painted, nullptr, nullptr,
                                       GlyphTransparentColor(), GlyphTransparent() ? dfTransparent : 0,
                                       Bounds(index * CellWidth(), 0, CellWidth(), GlyphStrip()->Height()));
  }
  if (FocusStyle() == fcGlyph && Focused()) DrawFocusFrame(canvas, LayoutRects().Glyph);
  ReleaseGlyphStrip();
}

TRect TSDCCustomCheckBox::PaintControl(TCanvas* Canvas, bool WithFocus) {
  Canvas->Brush()->SetColor(Color());
  Canvas->SetFont(Font());
  if (!GlyphStrip()) RebuildGlyphs();
  const bool themed = UseThemedPainting();
  const int cell = themed || !GlyphStrip() ? 0 : GlyphIndex();
  const TRect source = Bounds(cell * CellWidth(), 0, CellWidth(), CellHeight());
  TRect target = ClientRect();
  target.Left += 1;
  const unsigned flags = LayoutFlags(WithFocus);
  TRect answered;
  if (themed) {
    answered = DrawGlyphAndText(Canvas, flags, nullptr, source, false, target);
    if (WithFocus) PaintGlyph(Canvas);
  } else {
    answered = DrawGlyphAndText(Canvas, flags, GlyphStrip()->Canvas(), source, GlyphTransparent(), target);
  }
  if (WithFocus) DrawFocusAround(Canvas, answered);
  ReleaseGlyphStrip();
  return answered;
}
