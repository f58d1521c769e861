// The hint cycle: the application's hint window and what shows it.

#include <QTimer>
#include <QWidget>

#include "framework/controls/internal/ControlsInternal.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/controls/internal/WindowHost.h"

namespace {

constexpr int kHintPadding = 2;
constexpr int kCursorHeight = 16;
constexpr unsigned kHintFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

QTimer& HideTimer() {
  static QTimer* timer = [] {
    auto* made = new QTimer();
    made->setSingleShot(true);
    QObject::connect(made, &QTimer::timeout, [] { Application->CancelHint(); });
    return made;
  }();
  return *timer;
}

// The control whose hint shows for this one: itself or the nearest parent
// with a hint to show.
TControl* HintControlFor(TControl* Control) {
  for (; Control; Control = Control->Parent())
    if (Control->ShowHint() && !Control->Hint().empty()) return Control;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetColor(Application->HintColor());
  Font()->Assign(Screen->HintFont());
  Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WindowClassStyle |= CS_DROPSHADOW;
  Params.WndParent = nullptr;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*) {
  Canvas()->Font()->Assign(Font());
  TRect r = Rect(0, 0, MaxWidth, 0);
  DrawText(Canvas(), AHint, -1, r, kHintFormat | DT_CALCRECT);
  return Rect(0, 0, r.Width() + 2 * kHintPadding + 4, r.Height() + 2 * kHintPadding);
}

// The new caption, place and window, and the showing, each reach window
// procedures put in front of ours, which may free this window: the rest is
// left then.
void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
  const TLiveGuard alive(this);
  SetCaption(AHint);
  if (!alive) return;
  const TRect work = Screen->MonitorFromPoint(Rect.TopLeft()).WorkareaRect;
  if (Rect.Right > work.Right) OffsetRect(Rect, work.Right - Rect.Right, 0);
  if (Rect.Bottom > work.Bottom - 2) OffsetRect(Rect, 0, work.Bottom - 2 - Rect.Bottom);
  if (Rect.Left < work.Left) OffsetRect(Rect, work.Left - Rect.Left, 0);
  if (Rect.Top < work.Top) OffsetRect(Rect, 0, work.Top - Rect.Top);
  SetBoundsRect(Rect);
  if (alive) HandleNeeded();
  if (alive) SetVisible(true);
  if (alive) Invalidate();
}

void THintWindow::CMVisibleChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  if (Visible()) HandleNeeded();
  if (alive) TCustomControl::CMVisibleChanged(Message);
}

void THintWindow::ActivateHintData(const TRect& Rect, const String& AHint, void*) { ActivateHint(Rect, AHint); }

bool THintWindow::ShouldHideHint() { return true; }

void THintWindow::ReleaseHandle() {
  SetVisible(false);
  DestroyHandle();
}

void THintWindow::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  canvas->Pen()->SetColor(clWindowFrame);
  canvas->Rectangle(r);
  canvas->Brush()->SetStyle(bsClear);
  TRect text = r;
  InflateRect(text, -(kHintPadding + 2), -kHintPadding);
  DrawText(canvas, Caption(), -1, text, kHintFormat);
}

// ---------------------------------------------------------------------------
// The application's hint cycle

namespace {

const bool kHintHooks = [] {
  SetHintRequestHandler([](TControl*, const TPoint& ScreenPos) { Application->ActivateHint(ScreenPos); });
  SetMouseControlListener([](TControl* Control) { Application->MouseControlChanged(Control); });
  return true;
}();

// Offers the action to the controls below Parent, depth first, until one
// takes it.
bool OfferAction(TWinControl* Parent, TBasicAction* Action) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* control = Parent->Controls(i);
    if (control->ExecuteAction(Action)) return true;
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed && OfferAction(windowed, Action)) return true;
  }
  return false;
}

}  // namespace

void TApplication::SetHint(const String& Value) {
  if (FHint == Value) return;
  FHint = Value;
  if (DoHint()) return;
  // Without a handler the hint goes to whoever shows it: the controls of the
  // active form, then those of the main form.
  THintAction action(nullptr);
  action.SetHint(Value);
  for (TCustomForm* form : {Screen ? Screen->ActiveForm() : nullptr, FMainForm.Get()})
    if (form && OfferAction(form, &action)) return;
}

void TApplication::MouseControlChanged(TControl* Control) {
  TControl* hinted = HintControlFor(Control);
  SetHint(hinted ? GetLongHint(hinted->Hint()) : String());
  if (FHintWindow && hinted != FHintControl) CancelHint();
}

void TApplication::SetShowHint(bool Value) {
  if (FShowHint == Value) return;
  FShowHint = Value;
  if (!FShowHint && FHintWindow) {
    CancelHint();
    delete FHintWindow.Get();
    FHintWindow = nullptr;
  }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) FHintWindow.Forget(AComponent);
}

void TApplication::SetHintWindowClass(THintWindowClass Value) { FHintWindowClass = std::move(Value); }

THintWindow* TApplication::HintWindow() const {
  return FHintWindow && FHintWindow->Visible() ? FHintWindow : nullptr;
}

void TApplication::CancelHint() {
  HideTimer().stop();
  FHintControl = nullptr;
  if (FHintWindow && FHintWindow->Visible() && FHintWindow->ShouldHideHint()) FHintWindow->ReleaseHandle();
}

void TApplication::ActivateHint(const TPoint& CursorPos) {
  TControl* over = FindDragTarget(CursorPos, false);
  if (!over) over = MouseControl();
  TControl* control = HintControlFor(over);
  if (!FShowHint || !control) return CancelHint();

  THintInfo info;
  info.HintControl = control;
  info.HintWindowClass = FHintWindowClass ? FHintWindowClass : HintWindowClassOf<THintWindow>();
  info.HintPos = {CursorPos.X, CursorPos.Y + kCursorHeight};
  info.HintMaxWidth = Screen->MonitorFromPoint(CursorPos).Width();
  info.HintColor = FHintColor;
  info.CursorRect = control->ClientRect();
  info.CursorPos = control->ScreenToClient(CursorPos);
  info.HideTimeout = FHintHidePause;
  info.HintStr = GetShortHint(control->Hint());
  // The control's hint handling and the show-hint handlers may free the
  // control: no hint shows for a control gone.
  const TLiveGuard alive(control);
  if (control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0 || !alive) return CancelHint();
  bool canShow = !info.HintStr.empty();
  DoShowHint(info.HintStr, canShow, info);
  if (!canShow || !alive) return CancelHint();

  // A window of another class than the current one (a component replaced
  // the class) is made anew.
  THintWindow* fresh = info.HintWindowClass(this);
  if (FHintWindow && typeid(*FHintWindow.Get()) == typeid(*fresh)) {
    delete fresh;
  } else {
    delete FHintWindow.Get();
    FHintWindow = fresh;
  }
  FHintWindow->SetColor(info.HintColor);
  TRect rect = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  OffsetRect(rect, info.HintPos.X, info.HintPos.Y);
  FHintControl = control;
  FHintWindow->ActivateHintData(rect, info.HintStr, info.HintData);
  if (info.HideTimeout > 0) HideTimer().start(info.HideTimeout);
}
