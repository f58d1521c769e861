/*
 * Implements the check box's state changes and picture choice. Checked and Toggle both go through
 * SetState, which repaints the glyph and fires OnChange. GlyphIndex turns the state, enabled,
 * pressed, flat, hover and focus flags into one cell of the glyph strip. RebuildGlyphs makes that
 * strip from the visual style, from the system's check pictures or from an image list. DrawGlyph
 * and PaintContent draw the chosen cell.
 */
#include "components/settings/SDCCheckBox.h"

#include <algorithm>

#include "framework/controls/ControlProperties.h"
#include "framework/core/TypInfo.h"

#include "framework/graphics/GdiDraw.h"

const TMetaClass* TSDCCustomCheckBox::StaticClass() {
  using C = TSDCCustomCheckBox;
  static const TMetaClass Class = DeclareClass<C, TSDCButtonControl>({
      PublishedControlProperty("TabStop").Default(true),
      Published("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed).Default(false),
  });
  return &Class;
}

// Checked is written beside State, as the library's forms hold it.
const TMetaClass* TSDCCheckBox::StaticClass() {
  using C = TSDCCheckBox;
  static const TMetaClass Class = DeclareClass<C, TSDCCustomCheckBox>({
      Published("Checked", &C::GetChecked, &C::SetChecked).Default(false),
      Published("State", &C::GetState, &C::SetState)
          .Names({"cbUnchecked", "cbChecked", "cbGrayed"})
          .Default(TCheckBoxState::cbUnchecked),
  });
  return &Class;
}

TSDCCustomCheckBox::TSDCCustomCheckBox(TComponent* AOwner) : TSDCButtonControl(AOwner) {
  SetTabStop(true);
  SetGlyphSize(13);
  // GlyphNumber is the number of states an image list strip holds; StateCount reads it back.
  SetGlyphNumber(3);
}

void TSDCCustomCheckBox::SetState(TCheckBoxState Value) {
  // An equal state returns here, so it neither repaints nor fires OnChange.
  if (Value == FState) return;
  FState = Value;
  if (HandleAllocated()) DrawGlyph(nullptr);
  if (!IsLoading() && OnChange) Fire(OnChange, this);
}

void TSDCCustomCheckBox::SetChecked(bool Value) {
  // A grayed box reads as not checked, so SetChecked(false) on it returns here and the box stays
  // grayed.
  if (Value == GetChecked()) return;
  // The OnChange handler fired in SetState may free this control; the guard keeps CM_CHANGED from
  // reaching a freed object.
  const TLiveGuard alive(this);
  SetState(Value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
  if (alive) Perform(CM_CHANGED);
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, unchecked and
// checked alternate. A grayed state set while grayed is not allowed still moves on to checked.
void TSDCCustomCheckBox::Toggle() {
  switch (FState) {
    case TCheckBoxState::cbUnchecked:
      SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
      break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
  }
}

// The themed and built-in pictures always hold three states; an image list strip holds GlyphNumber
// of them.
int TSDCCustomCheckBox::StateCount() const { return UseThemedPainting() || NoValidImage() ? 3 : GlyphNumber(); }

int TSDCCustomCheckBox::GlyphIndex() const {
  const bool themed = UseThemedPainting();
  const bool built = NoValidImage();
  // A state beyond the strip's last is shown as the last one, so a two-state image list shows
  // grayed as checked.
  const int state = std::min(static_cast<int>(FState), StateCount() - 1);
  // Each state takes two cells, enabled then disabled: checked and disabled is 2*1+1 = 3.
  int index = 2 * state + (Enabled() ? 0 : 1);
  if (Pressed() && ((built && themed) || (!built && UsesDownGlyph()))) index += Flat() ? 12 : 6;
  // A flat, enabled, checked box that is neither hovered nor focused gets 2+6 = 8.
  if (Flat() && !MouseAbove() && !Focused()) index += 6;
  if (Flat() && themed && Focused() && !MouseAbove()) index += 6;
  return index;
}

void TSDCCustomCheckBox::RebuildGlyphs() {
  ReleaseGlyphStrip();
  if (UseThemedPainting()) return MeasureThemedGlyph(BP_CHECKBOX, CBS_CHECKEDNORMAL);
  if (NoValidImage()) {
    // The six pictures follow the 2*state+disabled order of GlyphIndex: unchecked, checked and
    // three-state, each enabled then inactive.
    BuildFrameControlStrip(DFCS_BUTTONCHECK, {0, DFCS_INACTIVE, DFCS_CHECKED, DFCS_CHECKED | DFCS_INACTIVE,
                                              DFCS_BUTTON3STATE | DFCS_CHECKED,
                                              DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE});
    return;
  }
  CopyImageListStrip();
  // Example: a 234 pixel wide strip with GlyphNumber 3 gives 234/6 = 39. With both a down glyph
  // and flat it holds three sets, so 39/3 = 13.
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
  // Indices outside 0 to 17 answer 0.
  return X >= 0 && X < 18 ? states[X] : 0;
}

}  // namespace

void TSDCCustomCheckBox::DrawGlyph(TCanvas* Canvas) {
  const int index = GlyphIndex();
  // A button that is not flat reads the table six entries further on.
  DrawGlyphCell(CanvasOr(Canvas), index, BP_CHECKBOX, ThemedCheckState(index + (Flat() ? 0 : 6)));
}

TRect TSDCCustomCheckBox::PaintContent(TCanvas* Canvas, bool WithFocus) {
  TRect target = ClientRect();
  target.Left += 1;
  const TRect answered = PaintLayout(Canvas, WithFocus, GlyphIndex(), target);
  if (WithFocus) DrawFocusAround(Canvas, answered);
  ReleaseGlyphStrip();
  return answered;
}
