/*
 * Places, paints and runs the small toolbar popups. The free helpers find a work area and pull a
 * popup's corner back inside it. The panel paints an optional 40-band gradient from its Color to
 * ColorTo, then a frame, over its base paint. The window fits itself to its panel in UpdateSize
 * and is shown by ShowAt. When it loses activation it arms a 1 ms timer whose tick calls
 * DeactivateHide, so the hide runs after WMActivate has returned.
 */
#include "components/office/OxPopupPanel.h"

#include "components/office/OxAppearance.h"
#include "components/office/OxPaintUtils.h"

namespace {
constexpr int GradientSteps = 40;
constexpr int SizeGripSize = 10;
}  // namespace

TRect PopupWorkArea(const TPoint& P) { return Screen->MonitorFromPoint(P).WorkareaRect; }

TPoint KeepPopupInWorkArea(TPoint P, const TSize& Size, const TRect& Work, int LeftX) {
  // Only the bottom and right edges are checked, bottom first. Example: Work.Bottom 1000, P.Y 900
  // and height 150 cross the bottom, so P.Y becomes 1000 - 150 - 2 = 848. LeftX is used as given.
  if (Work.Bottom < P.Y + Size.cy + 2) P.Y = Work.Bottom - Size.cy - 2;
  if (Work.Right < P.X + Size.cx) P.X = LeftX;
  return P;
}

// ---------------------------------------------------------------------------
// Panel

TOxPopupPanel::TOxPopupPanel(TComponent* AOwner, int Margin) : TCustomPanel(AOwner), FMargin(Margin) {
  SetColor(RGB(249, 248, 247));
  SetBevelOuter(TBevelCut::bvNone);
  SetBevelWidth(1);
}

void TOxPopupPanel::Paint() {
  TCustomPanel::Paint();
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  // The gradient goes over the base paint and the frame goes last, so the frame stays on top of
  // the edge bands.
  if (FColorTo != clNone)
    DrawGradient(canvas, Color(), FColorTo, FGradientDirection == TGradientDirection::gdHorizontal, r, GradientSteps);
  canvas->Brush()->SetColor(FWindowBorderColor);
  canvas->FrameRect(r);
}

// ---------------------------------------------------------------------------
// Window

TOxPopupWindow::TOxPopupWindow(TComponent* AOwner) : TCustomForm(AOwner), FHideTimer(new TTimer(this)) {
  SetBorderIcons({});
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetFormStyle(TFormStyle::fsStayOnTop);
  SetVisible(false);
  SetBounds(Left(), Top(), 10, 10);
  FHideTimer->SetEnabled(false);
  FHideTimer->SetInterval(1);
  // The tick disables the timer before hiding, so each deactivation hides the window once.
  FHideTimer->SetOnTimer([this](TObject*) {
    FHideTimer->SetEnabled(false);
    DeactivateHide();
  });
}

void TOxPopupWindow::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TCustomForm::GetChildren(
      [&](TComponent* Child) {
        if (!IsOwnPart(Child)) Proc(Child);
      },
      Root);
}

void TOxPopupWindow::UpdateSize() {
  if (!FPanel) return;
  SetBounds(Left(), Top(), FPanel->Width(), FPanel->GetVisibleHeight());
}

// Placed before it shows, so that it never flashes at its old place.
// The window's OnResize may free it.
void TOxPopupWindow::ShowAt(const TPoint& P) {
  const TLiveGuard alive(this);
  SetBounds(P.X, P.Y, Width(), Height());
  if (alive) Show();
}

void TOxPopupWindow::WMActivate(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomForm::WMActivate(Message);
  if (!alive) return;
  if (Message.WParam != WA_INACTIVE) {
    if (!FPanel || !Visible()) return;
    if (FPanel->CanFocus()) FPanel->SetFocus();
    // Setting the focus runs focus handlers that may free the window, hence the second check.
    if (!alive) return;
    // WM_NCACTIVATE with 1 keeps the keeper form's caption drawn as active while the popup holds
    // the activation.
    if (TCustomForm* form = CaptionKeeper() ? GetParentForm(CaptionKeeper()) : nullptr) form->Perform(WM_NCACTIVATE, 1);
  } else if (Visible() && FHideOnDeactivate) {
    FHideTimer->SetEnabled(true);
  }
}

void TOxPopupWindow::WMNCHitTest(TMessage& Message) {
  const TPoint p = ScreenToClient(LParamToPoint(Message.LParam));
  // Only a 10-pixel square in the bottom-right corner answers as a sizing grip; every other point
  // answers HTNOWHERE.
  const bool grip = p.X >= Width() - SizeGripSize && p.Y >= Height() - SizeGripSize && p.X < Width() && p.Y < Height();
  Message.Result = grip ? HTBOTTOMRIGHT : HTNOWHERE;
}

void TOxPopupWindow::DeactivateHide() { Hide(); }

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TOxPopupPanel::StaticClass() {
  using C = TOxPopupPanel;
  // The streamed defaults match the fields' initial values.
  static const TMetaClass Class = DeclareClass<C, TCustomPanel>({
      ColorProperty("ColorTo", &C::ColorTo, &C::SetColorTo).Default(clNone),
      Published("GradientDirection", &C::GradientDirection, &C::SetGradientDirection)
          .Names(GradientDirectionNames()),
      ColorProperty("WindowBorderColor", &C::WindowBorderColor, &C::SetWindowBorderColor).Default(clGray),
  });
  return &Class;
}
