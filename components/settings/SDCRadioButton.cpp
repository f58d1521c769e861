/*
 * A radio button control that keeps at most one checked button among the radio buttons sharing its
 * parent, checks itself when it receives the focus and draws its circle from a strip of glyph
 * cells. SetChecked is the one path for state changes: Toggle, focus entry and accelerators all
 * end there, and it unchecks the siblings, reports the click and redraws the glyph. The strip is
 * copied from an image list or built by theme or frame-control drawing, and GlyphIndex picks its
 * cell for each paint, flat buttons using twice as many cells.
 */
#include "components/settings/SDCRadioButton.h"

#include <algorithm>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/GdiDraw.h"

const TMetaClass* TSDCRadioButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCRadioButton, TSDCButtonControl>({
      Published("Checked", &TSDCRadioButton::GetChecked, &TSDCRadioButton::SetChecked).Default(false),
      Published("GlyphTransparent", &TSDCButtonControl::GlyphTransparent, &TSDCButtonControl::SetGlyphTransparent)
          .Default(true),
  });
  return &Class;
}

// csDoubleClicks lets double clicks reach the control; the glyph is 13 pixels and transparent,
// matching the published default of GlyphTransparent.
TSDCRadioButton::TSDCRadioButton(TComponent* AOwner) : TSDCButtonControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(TControlStyleFlag::csDoubleClicks);
  SetControlStyle(style);
  SetGlyphSize(13);
  SetGlyphTransparent(true);
}

bool TSDCRadioButton::IsSibling(TControl* Control) const {
  return Control != this && dynamic_cast<TSDCRadioButton*>(Control) != nullptr;
}

// Unchecking a sibling may move the focus and checking fires OnClick: the
// handlers that run may free this button, a sibling or the parent.
void TSDCRadioButton::SetChecked(bool Value) {
  // FChecked is set before any side effect, so a nested SetChecked with the same value, from a
  // handler run below, returns here at once.
  if (Value == FChecked) return;
  FChecked = Value;
  const TLiveGuard alive(this);
  if (FChecked) {
    UncheckSiblings();
    if (alive) TSDCButtonControl::ReportClick();
  } else if (CanFocus() && Focused()) {
    if (auto* form = dynamic_cast<TCustomForm*>(Owner())) form->SetActiveControl(nullptr);
  }
  if (alive && HandleAllocated()) DrawGlyph(nullptr);
}

void TSDCRadioButton::UncheckSiblings() {
  TWinControl* parent = Parent();
  if (!parent) return;
  // The siblings are gathered before any is unchecked, because the handlers that unchecking runs
  // may add or remove controls and shift the parent's indices.
  std::vector<TSDCRadioButton*> siblings;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (IsSibling(parent->Controls(i))) siblings.push_back(static_cast<TSDCRadioButton*>(parent->Controls(i)));
  ForEachLiving(siblings, [](TSDCRadioButton* sibling) { sibling->SetChecked(false); }, this);
}

void TSDCRadioButton::CMEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCButtonControl::CMEnter(Message);
  // Entering a button checks it unless CanModify refuses; the guard skips this when the base
  // handler freed the button.
  if (alive && !FChecked && CanModify()) SetChecked(true);
}

void TSDCRadioButton::CMDialogChar(TMessage& Message) {
  if (!IsAccel(Message.WParam, Caption()) || !CanFocus()) return TSDCCustomPanel::CMDialogChar(Message);
  // Focusing runs CMEnter, which checks the button; Result 1 marks the accelerator as handled.
  SetFocus();
  Message.Result = 1;
}

void TSDCRadioButton::ImageChanged() {
  RebuildGlyphs();
  RefreshFace();
}

void TSDCRadioButton::RebuildGlyphs() {
  ReleaseGlyphStrip();
  if (UseThemedPainting() || NoValidImage()) return BuildGlyphs();
  CopyImageListStrip();
  // An image-list strip holds four cells side by side, or eight for a flat button.
  SetCellSize(GlyphStrip()->Width() / (Flat() ? 8 : 4), GlyphStrip()->Height());
}

void TSDCRadioButton::BuildGlyphs() {
  if (UseThemedPainting()) return MeasureThemedGlyph(BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL);
  // Cells 0 to 3 are unchecked, unchecked disabled, checked and checked disabled, the order
  // GlyphIndex counts in.
  BuildFrameControlStrip(DFCS_BUTTONRADIO, {0, DFCS_INACTIVE, DFCS_CHECKED, DFCS_CHECKED | DFCS_INACTIVE});
}

int TSDCRadioButton::GlyphIndex(int StateOverride) const {
  const int disabled = Enabled() ? 0 : 1;
  // Base cell is 2 when checked plus 1 when disabled; an override of 1 or 2 forces the unchecked
  // or checked pair. An idle flat button moves four cells on, e.g. checked, enabled, neither
  // hovered nor focused gives 6, while pressed with down cells gives 2 + 8 = 10.
  int index = StateOverride == 0 ? 2 * (FChecked ? 1 : 0) + disabled : 2 * StateOverride - 2 + disabled;
  const bool themed = UseThemedPainting();
  const bool picture = !NoValidImage();
  if (Pressed() && ((!picture && themed) || (picture && UsesDownGlyph()))) return index + (Flat() ? 8 : 4);
  if (Flat() && !MouseAbove() && !Focused()) index += 4;
  if (Flat() && themed && Focused() && !MouseAbove()) index += 4;
  return index;
}

namespace {

// The radio-button part's theme state for a cell index (plus 4 when not
// flat).
int ThemedRadioState(int X) {
  static const int states[] = {2, 4, 6, 8, 1, 4, 5, 8, 3, 4, 7, 8};
  return X >= 0 && X < 12 ? states[X] : 0;
}

}  // namespace

void TSDCRadioButton::DrawGlyph(TCanvas* Canvas) {
  const int index = GlyphIndex();
  // Non-flat indices are shifted by 4 into the table's later entries; an index beyond the table
  // gives state 0.
  DrawGlyphCell(CanvasOr(Canvas), index, BP_RADIOBUTTON, ThemedRadioState(index + (Flat() ? 0 : 4)));
}

TRect TSDCRadioButton::PaintContent(TCanvas* Canvas, bool WithFocus) {
  TRect target = ClientRect();
  InflateRect(target, -1, 0);
  const TRect answered = PaintLayout(Canvas, WithFocus, GlyphIndex(), target);
  if (WithFocus) {
    // The frame stands a little off the caption's left and top.
    TRect focus = answered;
    // With fcText the frame surrounds the caption, 2 pixels further left and 1 higher but never
    // above 0; otherwise it surrounds the area PaintLayout answered.
    if (FocusStyle() == fcText) {
      focus = LayoutRects().Caption;
      focus.Left -= 2;
      focus.Top = std::max(focus.Top - 1, 0);
    }
    DrawFocusAround(Canvas, focus);
  }
  ReleaseGlyphStrip();
  return answered;
}
