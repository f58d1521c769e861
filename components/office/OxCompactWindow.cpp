/*
 * Implements the popup form that shows a compacted toolbar's expanded copy. It holds weak
 * references to the inner toolbar and the drop-down button, and Notification clears them when
 * either is removed. When the owner is a toolbar, that toolbar counts as the compacted one.
 * Activation focuses the inner toolbar and clips the window to rounded corners, while losing
 * activation starts a timer that hides it. Hiding releases the button and tells the compacted
 * toolbar, and most handlers hold a TLiveGuard so they stop once an event has freed the window.
 */
#include "components/office/OxCompactWindow.h"

#include "components/office/OxToolBar.h"
#include "framework/controls/WinApi.h"
#include "framework/graphics/Regions.h"

namespace {

// Pixels from the right and bottom edges within which a hit test reports the sizing corner.
constexpr int SizeGripRoom = 10;
// Rounding of the window region's corners, and how far Paint grows the client rectangle past each
// edge.
constexpr int CornerSize = 4;

}  // namespace

TCompactWindow::TCompactWindow(TComponent* AOwner) : TCustomForm(AOwner), FHideTimer(new TTimer(this)) {
  FHideTimer->SetEnabled(false);
  // The hide runs from a timer tick after the activation message is handled. The timer turns
  // itself off before hiding, so each start hides the window once.
  FHideTimer->SetInterval(1);
  FHideTimer->SetOnTimer([this](TObject*) {
    FHideTimer->SetEnabled(false);
    Hide();
  });
}

void TCompactWindow::SetOxToolBar(TOxCustomToolBar* Value) { ReferTo(this, FOxToolBar, Value); }

void TCompactWindow::SetDropDownButton(TOxGlowButton* Value) { ReferTo(this, FDropDownButton, Value); }

void TCompactWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomForm::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  FOxToolBar.Forget(AComponent);
  FDropDownButton.Forget(AComponent);
}

TOxCustomToolBar* TCompactWindow::CompactedToolBar() const { return dynamic_cast<TOxCustomToolBar*>(Owner()); }

// Each resize fires an OnResize that may free this window or its toolbar.
void TCompactWindow::UpdateSize() {
  const TLiveGuard alive(this);
  if (!FOxToolBar) return;
  // Example: a toolbar 120 wide and 24 high gives a client area of 122 by 26, leaving a one-pixel
  // border in the styler colour.
  SetClientWidth(FOxToolBar->Width() + 2);
  if (!alive || !FOxToolBar) return;
  SetClientHeight(FOxToolBar->Height() + 2);
  if (!alive || !FOxToolBar) return;
  FOxToolBar->SetBounds(1, 1, FOxToolBar->Width(), FOxToolBar->Height());
  if (!alive || !FOxToolBar) return;
  SetColor(FOxToolBar->CurrentStyler()->Color()->Color());
}

void TCompactWindow::CreateParams(TCreateParams& Params) {
  TCustomForm::CreateParams(Params);
  // A top-level popup rather than a child window, so it can lie outside its owner.
  Params.Style = (Params.Style | WS_POPUP) & ~WS_CHILD;
  Params.WindowClassStyle |= CS_DROPSHADOW;
}

void TCompactWindow::Paint() {
  // The inherited paint fires OnPaint, which may free the window.
  const TLiveGuard alive(this);
  TCustomForm::Paint();
  if (!alive) return;
  TRect r = ClientRect();
  InflateRect(r, CornerSize, CornerSize);
  Canvas()->Brush()->SetColor(Color());
  Canvas()->Pen()->SetColor(Color());
  Canvas()->Rectangle(r);
}

void TCompactWindow::DoHide() {
  const TLiveGuard alive(this);
  TCustomForm::DoHide();
  if (!alive) return;
  // Letting the button up repaints it at once; its OnDrawButton may free
  // this window or the toolbar that owns it.
  if (FDropDownButton) FDropDownButton->SetDown(false);
  if (!alive) return;
  if (TOxCustomToolBar* toolBar = CompactedToolBar()) toolBar->CompactWindowHidden();
}

void TCompactWindow::WMActivate(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomForm::WMActivate(Message);
  if (!alive) return;
  TOxCustomToolBar* compacted = CompactedToolBar();
  if (!Visible()) {
    // Just hidden: focus goes back to the compacted toolbar on the page.
    if (compacted && compacted->Visible() && compacted->CanFocus()) compacted->SetFocus();
    return;
  }
  if (LoWord(static_cast<std::intptr_t>(Message.WParam)) != WA_INACTIVE) {
    if (!FOxToolBar) return;
    if (FOxToolBar->CanFocus()) FOxToolBar->SetFocus();
    if (!alive) return;
    // The form the toolbar lies on keeps its caption active.
    if (TCustomForm* form = compacted ? GetParentForm(compacted) : nullptr) form->Perform(WM_NCACTIVATE, 1, 0);
    if (!alive) return;
    // Clips the window to its client size with corners rounded by CornerSize.
    HRGN region = CreateRoundRectRgn(0, 0, ClientWidth(), ClientHeight(), CornerSize, CornerSize);
    SetWindowRgn(Handle(), region, true);
    DeleteObject(region);
    return;
  }
  // Lost activation: this may start the hide timer.
  Deactivated();
}

void TCompactWindow::Deactivated() {
  if (!FHideOnDeactivate) return;
  TOxCustomToolBar* compacted = CompactedToolBar();
  // An open drop-down of the inner toolbar keeps the window up while the compacted toolbar is
  // shown.
  if (compacted && compacted->Visible() && FOxToolBar && FOxToolBar->IsDropDownShowing()) return;
  FHideTimer->SetEnabled(true);
}

void TCompactWindow::WndProc(TMessage& Message) {
  if (Message.Msg != WM_NCHITTEST) return TCustomForm::WndProc(Message);
  // Only the bottom-right corner answers: there the window can be sized.
  const TPoint p = ScreenToClient(TPoint{LoWord(Message.LParam), HiWord(Message.LParam)});
  // Example: with Width 200 and Height 100, a point at (195, 95) gives HTBOTTOMRIGHT, while (150,
  // 95) gives HTNOWHERE.
  Message.Result = p.X > Width() - SizeGripRoom && p.Y > Height() - SizeGripRoom ? HTBOTTOMRIGHT : HTNOWHERE;
}

void TCompactWindow::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TCustomForm::GetChildren(
      [&](TComponent* Child) {
        // The window owns the timer, but the walk never reports it.
        if (Child != FHideTimer) Proc(Child);
      },
      Root);
}

const TMetaClass* TCompactWindow::StaticClass() {
  using C = TCompactWindow;
  // Both references are published, so a form resource can set them by name.
  static const TMetaClass Class = DeclareClass<C, TCustomForm>({
      Published("OxToolBar", &C::OxToolBar, &C::SetOxToolBar),
      Published("DropDownButton", &C::DropDownButton, &C::SetDropDownButton),
  });
  return &Class;
}
