#include "components/controls/EcButton.h"

#include "components/controls/EcPaintUtils.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"

THotTrackShades HotTrackShades(TColor HotTrackColor, TEcHotTrackColorType Type) {
  if (Type == htctActual) return {BlendColors(clWhite, HotTrackColor, 190), HotTrackColor};
  const TColor light = ComplementaryColor(HotTrackColor, 180);
  return {light, DarkerColor(light, 30)};
}

// ---------------------------------------------------------------------------
// TEcCustomButton

// Clicks come from the press cycle, never from the framework's plain click.
TEcCustomButton::TEcCustomButton(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csSetCaption,
                                TControlStyleFlag::csDoubleClicks, TControlStyleFlag::csReplicatable,
                                TControlStyleFlag::csReflector};
  SetBounds(Left(), Top(), 115, 17);
  SetTabStop(true);
}

bool TEcCustomButton::Themed() const { return FThemeAware && ThemeServices()->ThemesEnabled(); }

void TEcCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft || !Enabled()) return;
  if (CanFocus()) SetFocus();
  if (!Focused()) return;
  FShowDown = true;
  UpdateDisplay();
  FDragging = true;
}

void TEcCustomButton::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  if (ChangeValue(FShowDown, PtInRect(ClientRect(), Point(X, Y)))) UpdateDisplay();
}

void TEcCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  FDragging = false;
  FShowDown = false;
  if (PtInRect(ClientRect(), Point(X, Y))) Press();
  UpdateDisplay();
}

void TEcCustomButton::WMSetFocus(TMessage& Message) {
  TCustomControl::WMSetFocus(Message);
  RepaintDisplay();
}

void TEcCustomButton::WMKillFocus(TMessage& Message) {
  TCustomControl::WMKillFocus(Message);
  RepaintDisplay();
}

void TEcCustomButton::WMEraseBkgnd(TMessage& Message) {
  if (!FTransparent) return TCustomControl::WMEraseBkgnd(Message);
  if (Message.WParam) PaintParentBackground(this, reinterpret_cast<HDC>(Message.WParam), false);
  Message.Result = 1;
}

void TEcCustomButton::InvalidateButtonRect() {
  if (!HandleAllocated() || !(FHotTrack || Themed())) return;
  const TRect r = GetButtonRect();
  InvalidateRect(WindowHost(), &r, false);
}

void TEcCustomButton::CMMouseEnter(TMessage& Message) {
  if (Designing()) return;
  FMouseOver = true;
  TCustomControl::CMMouseEnter(Message);
  InvalidateButtonRect();
}

void TEcCustomButton::CMMouseLeave(TMessage& Message) {
  FMouseOver = false;
  TCustomControl::CMMouseLeave(Message);
  InvalidateButtonRect();
}

// A disabled button gives the focus back to its form.
void TEcCustomButton::CMEnabledChanged(TMessage& Message) {
  if (!Enabled() && Parent())
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TEcCustomButton::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Repaint();
}

namespace {

void CaptionAt(TCanvas* Canvas, const String& Caption, TRect R, int DX, int DY, unsigned Format, TColor Color) {
  OffsetRect(R, DX, DY);
  Canvas->Font()->SetColor(Color);
  DrawText(Canvas, Caption, -1, R, Format);
}

}  // namespace

void TEcCustomButton::DrawCaption(TCanvas* Canvas, TRect R, unsigned Format) {
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->Assign(Font());
  TRect measured = R;
  const int height = DrawText(Canvas, Caption(), -1, measured,
                              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_CENTER);
  switch (FAlignmentVertical) {
    case avTop: R.Bottom = R.Top + height; break;
    case avCenter:
      R.Top = (R.Top + R.Bottom - height) / 2;
      R.Bottom = R.Top + height;
      break;
    case avBottom: R.Top = R.Bottom - height - 1; break;
  }
  const String& text = Caption();
  const TColor fontColor = Font()->Color();
  if (!Enabled()) {
    CaptionAt(Canvas, text, R, 1, 1, Format, clBtnHighlight);
    CaptionAt(Canvas, text, R, 0, 0, Format, clBtnShadow);
    Canvas->Brush()->SetStyle(bsSolid);
    return;
  }
  const bool rightAligned = (Format & DT_RIGHT) != 0;
  if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
    const TColor upper = FTextStyle == tsRaised ? FTextHighlightColor : FTextShadowColor;
    const TColor lower = FTextStyle == tsRaised ? FTextShadowColor : FTextHighlightColor;
    if (FTextStyle == tsRecessed || !FLightTextStyle) CaptionAt(Canvas, text, R, 1, 1, Format, lower);
    if (FTextStyle == tsRaised || !FLightTextStyle) CaptionAt(Canvas, text, R, -1, -1, Format, upper);
  } else if (FTextStyle == tsShadow) {
    CaptionAt(Canvas, text, R, rightAligned ? 0 : FTextShadowDepth, FTextShadowDepth, Format, FTextShadowColor);
  }
  CaptionAt(Canvas, text, R, rightAligned ? -FTextShadowDepth : 0, 0, Format, fontColor);
  Canvas->Font()->SetColor(fontColor);
  Canvas->Brush()->SetStyle(bsSolid);
}

const TMetaClass* TEcCustomButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TEcCustomButton, TCustomControl>();
  return &Class;
}
