/*
 * TSpeedButton is a windowless button that paints itself and can belong to a group of buttons
 * under one parent. A left press shows it pushed, moves track whether the pointer is still inside,
 * and a left release inside clicks it and, in a group, toggles Down. A grouped button that goes
 * down broadcasts CM_BUTTONPRESSED to its siblings; a sibling that is down rises, and every
 * sibling takes the sender's AllowAllUp. Paint draws a themed or classic frame, then centres a
 * glyph cell and the caption, shifted one pixel while pushed or down.
 */
#include "framework/controls/Buttons.h"

#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/TypInfo.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/SenderBroadcast.h"

namespace {
constexpr int kGlyphSpacing = 4;
}

// The release over the button decides about Click here, not the plain mouse click.
TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph([] { return new TBitmap(); }) {
  FControlStyle.Exclude(TControlStyleFlag::csClickEvents);
  // The default size is 23 by 22 pixels.
  SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap* Value) {
  FGlyph->Assign(Value);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int Value) {
  // NumGlyphs counts equal-width cells side by side in the glyph bitmap, and only 1 to 4 are
  // accepted; other values are ignored.
  if (Value == FNumGlyphs || Value < 1 || Value > 4) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
  // A button outside any group never stays down.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // A down button can be raised only when AllowAllUp is set: with GroupIndex 1, AllowAllUp false
  // and Down true, SetDown(false) returns here, so clicking it leaves it down.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  SetState(Value ? TButtonState::bsExclusive : TButtonState::bsUp);
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  // The broadcast lets the siblings copy the new AllowAllUp, so the group shares it.
  UpdateExclusive();
}

void TSpeedButton::SetState(TButtonState Value) {
  if (Value == FState) return;
  FState = Value;
  Invalidate();
}

// A sibling's handling may free this button: the rest of the group hears
// no more of it.
void TSpeedButton::UpdateExclusive() {
  // Ungrouped or parentless buttons broadcast nothing; WParam carries the group index and LParam
  // the sender.
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex),
                   reinterpret_cast<LPARAM>(static_cast<TControl*>(this)), 0, nullptr};
  BroadcastFrom(this, Parent(), message);
}

// Buttons of other classes send the same message: only a speed button's
// state is read.
void TSpeedButton::CMButtonPressed(TMessage& Message) {
  auto* sender = dynamic_cast<TSpeedButton*>(reinterpret_cast<TControl*>(Message.LParam));
  if (static_cast<int>(Message.WParam) != FGroupIndex || !sender || sender == this) return;
  // FDown is cleared directly rather than through SetDown, so AllowAllUp cannot stop it and no new
  // broadcast follows.
  if (sender->Down() && FDown) {
    FDown = false;
    SetState(TButtonState::bsUp);
  }
  // This runs whatever the sender's state is, so every speed button in the group ends with the
  // sender's AllowAllUp.
  FAllowAllUp = sender->AllowAllUp();
}

// The handlers of the mouse and of the click may free the button.
void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // Only a left press on an enabled button starts tracking; a button that is already down keeps
  // its down look.
  if (!alive || Button != TMouseButton::mbLeft || !Enabled()) return;
  FDragging = true;
  if (!FDown) SetState(TButtonState::bsDown);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!alive || !FDragging) return;
  const bool inside = PtInRect(ClientRect(), TPoint{X, Y});
  // A down button keeps its look inside or out; otherwise it shows pushed only while the pointer
  // is inside, so dragging out and releasing there cancels the click.
  if (FDown) SetState(TButtonState::bsExclusive);
  else SetState(inside ? TButtonState::bsDown : TButtonState::bsUp);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const bool wasDragging = FDragging && Button == TMouseButton::mbLeft;
  if (wasDragging) {
    FDragging = false;
    const bool inside = PtInRect(ClientRect(), TPoint{X, Y});
    // The pushed look is undone before Click, whose handler may free the button.
    if (!FDown) SetState(TButtonState::bsUp);
    const TLiveGuard alive(this);
    if (inside) {
      // A grouped button toggles Down first (SetDown may refuse), so Click's handler sees the new
      // state.
      if (FGroupIndex != 0) SetDown(!FDown);
      if (alive) Click();
    }
    if (!alive) return;
  }
  // The base MouseUp runs for every button and release, unless the click freed the button.
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TGraphicControl::CMMouseEnter(Message);
  if (!alive) return;
  FMouseInControl = true;
  // A flat button's edge depends on the hot state, so it is repainted.
  if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TGraphicControl::CMMouseLeave(Message);
  if (!alive) return;
  FMouseInControl = false;
  if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
  TGraphicControl::CMEnabledChanged(Message);
  Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage& Message) {
  TGraphicControl::CMTextChanged(Message);
  Invalidate();
}

void TSpeedButton::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  PaintFrame(canvas, r);
  // The content moves one pixel right and down while pushed or down.
  if (FState == TButtonState::bsDown || FState == TButtonState::bsExclusive) OffsetRect(r, 1, 1);
  PaintGlyphAndCaption(canvas, r);
}

// The raised edge; while pressed the pushed one; while down (FState
// bsExclusive) the sunken edge over a dithered face. A flat button has an
// edge only while hot or down. Themed: a push button, or a tool-bar button
// when flat.
void TSpeedButton::PaintFrame(TCanvas* Canvas, TRect& R) {
  const bool pressed = FState == TButtonState::bsDown;
  const bool held = FState == TButtonState::bsExclusive;
  const bool hot = FMouseInControl && Enabled();
  if (ThemeServices()->ThemesEnabled()) {
    int state = !Enabled() ? TS_DISABLED : (pressed || held) ? TS_PRESSED : hot ? TS_HOT : TS_NORMAL;
    // Flat buttons use the tool-bar part, where down maps to the checked state.
    if (FFlat) state = pressed ? TTBS_PRESSED : held ? TTBS_CHECKED : hot ? TTBS_HOT : TTBS_NORMAL;
    ThemeServices()->DrawElement(Canvas, {FFlat ? "TOOLBAR" : "BUTTON", FFlat ? TP_BUTTON : BP_PUSHBUTTON, state}, R);
    // The themed frame leaves the content one pixel in on each side.
    InflateRect(R, -1, -1);
    return;
  }
  if (!FFlat) {
    const unsigned look = held ? DFCS_CHECKED : pressed ? DFCS_PUSHED : 0u;
    // DFCS_ADJUSTRECT shrinks R to the area inside the drawn frame.
    DrawFrameControl(Canvas, R, DFC_BUTTON, DFCS_BUTTONPUSH | look | DFCS_ADJUSTRECT);
    return;
  }
  if (pressed || held || hot) {
    TRect edge = R;
    // The edge is drawn on a copy so that R shrinks by exactly one pixel below.
    DrawEdge(Canvas, edge, pressed || held ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  InflateRect(R, -1, -1);
}

void TSpeedButton::PaintGlyphAndCaption(TCanvas* Canvas, const TRect& R) {
  const int glyphWidth = FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs;
  const int glyphHeight = FGlyph->Empty() ? 0 : FGlyph->Height();
  TRect text = Rect(0, 0, 0, 0);
  if (!Caption().empty()) DrawText(Canvas, Caption(), -1, text, DT_CALCRECT | DT_SINGLELINE);
  const int spacing = glyphWidth > 0 && text.Width() > 0 ? kGlyphSpacing : 0;
  // For example, a 64-pixel bitmap with 4 glyphs gives 16-pixel cells; with a 40-pixel caption,
  // spacing 4 and R 100 wide, x = Left + (100-16-4-40)/2 = Left+20.
  int x = R.Left + (R.Width() - glyphWidth - spacing - text.Width()) / 2;
  if (glyphWidth > 0) {
    const int index = Enabled() ? static_cast<int>(FState) : static_cast<int>(TButtonState::bsDisabled);
    // The cell follows the state's position in TButtonState, or bsDisabled when disabled; a bitmap
    // with fewer cells than that index falls back to cell 0.
    const int image = index < FNumGlyphs ? index : 0;
    const int y = R.Top + (R.Height() - glyphHeight) / 2;
    Canvas->Brush()->SetColor(Color());
    // Pixels of the bitmap's transparent colour are drawn in the brush, which is set to the
    // button's colour.
    Canvas->BrushCopy(Bounds(x, y, glyphWidth, glyphHeight), FGlyph.Get(),
                      Bounds(image * glyphWidth, 0, glyphWidth, glyphHeight), FGlyph->TransparentColor());
    x += glyphWidth + spacing;
  }
  if (text.Width() == 0) return;
  TRect place = Rect(x, R.Top, x + text.Width(), R.Bottom);
  // A clear brush keeps the caption from painting a background over the face.
  Canvas->Brush()->SetStyle(bsClear);
  DrawControlText(Canvas, Caption(), place, DT_SINGLELINE | DT_VCENTER, Enabled());
}

// ---------------------------------------------------------------------------
// Published properties

// The glyph is stored while it holds a picture.
const TMetaClass* TSpeedButton::StaticClass() {
  using C = TSpeedButton;
  // The table is built once, on the first call, as a function-local static.
  static const TMetaClass Class = DeclareClass<C, TGraphicControl>(JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Action", "Align"}),
      {Published("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp).Default(false)},
      PublishedControlProperties({"Anchors", "BiDiMode", "Constraints"}),
      {
          Published("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0),
          Published("Down", &C::Down, &C::SetDown).Default(false),
      },
      PublishedControlProperties({"Caption", "Enabled"}),
      {Published("Flat", &C::Flat, &C::SetFlat).Default(false)},
      PublishedControlProperties({"Font"}),
      {
          Published("Glyph", &C::Glyph, &C::SetGlyph),
          Published("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs).Default(1),
      },
      PublishedControlProperties({"ParentFont", "ParentShowHint", "ParentBiDiMode", "PopupMenu", "ShowHint",
                                  "Visible"}),
  }));
  return &Class;
}
