#include "framework/controls/Forms.h"

#include <QWidget>
#include <QGuiApplication>
#include <QWindow>

#include "framework/controls/MdiFrame.h"
#include "framework/controls/internal/ControlsInternal.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/TypInfo.h"
#include "framework/controls/ControlProperties.h"
#include "framework/graphics/Display.h"

namespace {

std::function<void(TCustomForm*)>& ModalStartHook() {
  static std::function<void(TCustomForm*)> hook;
  return hook;
}

Qt::WindowStates QtWindowState(TWindowState Value) {
  switch (Value) {
    case TWindowState::wsMinimized: return Qt::WindowMinimized;
    case TWindowState::wsMaximized: return Qt::WindowMaximized;
    default: return Qt::WindowNoState;
  }
}

void LiftSizeLimits(QWidget* Window) {
  Window->setMinimumSize(0, 0);
  Window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace

// The offscreen platform has no stacking order to change.
void RaiseWindow(QWidget* Window) {
  if (QGuiApplication::platformName() == "offscreen") return;
  Window->raise();
  Window->activateWindow();
}

namespace {

// Runs Build while Root and what it owns are loading; then Loaded runs for each.
void LoadComponents(TComponent* Root, const std::function<void()>& Build) {
  Root->BeginLoading();
  try {
    Build();
  } catch (...) {
    Root->EndLoading();
    throw;
  }
  Root->EndLoading();
}

// Dialog and tool-window borders show neither sizing button, whatever the
// icons say: a modal dialog minimised would hide from the window it blocks.
bool OffersSizingButton(TFormBorderStyle Border, const TBorderIcons& Icons, TBorderIcon Button) {
  return (Border == TFormBorderStyle::bsSingle || Border == TFormBorderStyle::bsSizeable) && Icons.Contains(Button);
}

// Whether the window manager may minimise the form: its border offers the
// button (some window managers, openbox among them, show one on every
// titled window whatever it asks), or it is the main window, which
// minimises the application.
bool OffersMinimise(const TCustomForm* Form) {
  return Form->BorderStyle() == TFormBorderStyle::bsNone || Form->FormStyle() == TFormStyle::fsMDIChild ||
         Application->MainForm() == Form ||
         OffersSizingButton(Form->BorderStyle(), Form->BorderIcons(), TBorderIcon::biMinimize);
}

// Posted by a form the window manager minimised though it offers no
// minimise button. A number of the framework's own range (below the
// components' CM_BASE + 2000), far from the notifications every window gets.
constexpr unsigned CM_SHOWAGAIN = CM_BASE + 1000;

// The form shows itself again, unless the application went down with it: a
// window manager minimises a program's dialogs with its main window.
void ShowAgain(TCustomForm* Form) {
  const TCustomForm* main = Application->MainForm();
  if (Form->WindowState() != TWindowState::wsMinimized || (main && main->WindowState() == TWindowState::wsMinimized))
    return;
  Form->SetWindowState(TWindowState::wsNormal);
}

TPoint CenteredIn(const TRect& Area, int Width, int Height) {
  return {Area.Left + (Area.Width() - Width) / 2, Area.Top + (Area.Height() - Height) / 2};
}

}  // namespace

void SetModalStartHook(std::function<void(TCustomForm* Form)> Hook) { ModalStartHook() = std::move(Hook); }

TCustomForm* GetParentForm(const TControl* Control) {
  if (!Control) return nullptr;
  while (Control->Parent()) Control = Control->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

// ---------------------------------------------------------------------------
// TCustomForm: life cycle

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  SetVisible(false);
  FControlStyle = {TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csCaptureMouse,
                   TControlStyleFlag::csClickEvents, TControlStyleFlag::csSetCaption, TControlStyleFlag::csDoubleClicks};
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  SetColor(clBtnFace);
  Screen->AddForm(this);
}

// An MDI child leaves its frame before OnDestroy: it counts as gone from
// here on, so a frame freed by that handler must find it no longer listed.
TCustomForm::~TCustomForm() {
  Destroying();
  if (FFormStyle == TFormStyle::fsMDIChild) TMDIClient::ChildDestroying(this);
  DoDestroy();
  if (FModal) FModalResult = mrCancel;
  Screen->RemoveForm(this);
}

// Alignment waits until every component is there and loaded. A form whose
// building or create handler raises is being unwound: its destructor then
// meets a descendant whose members are gone, so OnDestroy never runs for it.
void TCustomForm::InitializeComponents(const std::function<void()>& Build) {
  const TScopeFailure abandoned([this] { FDestroyHandled = true; });
  DisableAlign();
  try {
    LoadComponents(this, Build);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
  DoCreate();
}

// The bar that shows the main menu is the form's own part, made again from
// Menu: it does not stream.
void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  if (Root == this)
    for (int i = 0; i < ComponentCount(); ++i)
      if (!Components(i)->HasParent()) Proc(Components(i));
  TWinControl::GetChildren(
      [&](TComponent* Child) {
        if (Child != FMenuBar) Proc(Child);
      },
      Root);
}

void TCustomForm::DoCreate() {
  Fire(OnCreate, this);
}

void TCustomForm::DoDestroy() {
  if (FDestroyHandled) return;
  FDestroyHandled = true;
  Fire(OnDestroy, this);
}

void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE); }

void TCustomForm::CMRelease(TMessage&) { delete this; }

// ---------------------------------------------------------------------------
// TCustomForm: the window

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // A form with a parent lies inside it (a docked form, say) unless it asks
  // to be a popup.
  if (!Parent()) {
    Params.Style &= ~WS_CHILD;
    Params.WndParent = nullptr;
  }
  if (FBorderStyle == TFormBorderStyle::bsNone) Params.Style |= WS_POPUP;
  else Params.Style |= WS_CAPTION;
  if (FFormStyle == TFormStyle::fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::ConfigureWindowHost() {
  QWidget* widget = WindowHost()->Widget();
  widget->setWindowTitle(ToQString(Caption()));
  TWinControl::ConfigureWindowHost();
}

// Into the frame, or the window's kind set, before the window is first shown
// and whenever the border or the style changes.
void TCustomForm::ApplyWindowKind() {
  if (!HandleAllocated()) return;
  if (FFormStyle == TFormStyle::fsMDIChild) return TMDIClient::HostChild(this);
  QWidget* widget = WindowHost()->Widget();
  Qt::WindowFlags flags = Qt::Window;
  switch (FBorderStyle) {
    case TFormBorderStyle::bsNone: flags = Qt::Tool | Qt::FramelessWindowHint; break;
    case TFormBorderStyle::bsDialog: flags = Qt::Dialog; break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin: flags = Qt::Tool; break;
    default: break;
  }
  if (FBorderStyle != TFormBorderStyle::bsNone) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (FBorderIcons.Contains(TBorderIcon::biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (OffersSizingButton(FBorderStyle, FBorderIcons, TBorderIcon::biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
    if (OffersSizingButton(FBorderStyle, FBorderIcons, TBorderIcon::biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
  }
  TCreateParams params;
  CreateParams(params);
  if (params.Style & WS_CHILD) flags = Qt::Widget;
  ApplyWindowStyles(widget, params, flags);
}

// A window that is not sizeable keeps the size the program gives it. Its
// old limits go first: they would clamp the new size, and the window's
// answer would bring the clamped size back as the form's own.
void TCustomForm::UpdateHostGeometry() {
  QWidget* widget = HandleAllocated() ? WindowHost()->Widget() : nullptr;
  if (widget && widget->size() != QSize(std::max(FWidth, 0), std::max(FHeight, 0))) LiftSizeLimits(widget);
  const TLiveGuard alive(this);
  TWinControl::UpdateHostGeometry();
  if (!alive || !HandleAllocated()) return;
  const bool sizeable =
      FBorderStyle == TFormBorderStyle::bsSizeable || FBorderStyle == TFormBorderStyle::bsSizeToolWin;
  widget = WindowHost()->Widget();
  if (sizeable) LiftSizeLimits(widget);
  else widget->setFixedSize(std::max(FWidth, 0), std::max(FHeight, 0));
}

// The new window kind reaches window procedures (activation) that may free
// the form.
void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  StepsWhileAlive(this, {[this] { ApplyWindowKind(); }, [this] { UpdateHostGeometry(); }});
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  ApplyWindowKind();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  TMDIClient::FormStyleChanging(this, Value);
  FFormStyle = Value;
  ApplyClickFocusRule(*this);
  ApplyWindowKind();
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (FWindowState == Value) return;
  if (FFormStyle == TFormStyle::fsMDIChild) return TMDIClient::SetChildState(this, Value);
  if (!HandleAllocated() || !Visible()) {
    FWindowState = Value;
    return;
  }
  if (Value == TWindowState::wsNormal) ShowNormal();
  else ShowInState(Value);
}

TWindowState TCustomForm::TakeWindowState(TWindowState Value) {
  const TWindowState old = std::exchange(FWindowState, Value);
  QWidget* window = WindowHost()->Widget();
  const Qt::WindowStates others =
      window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  window->setWindowState(others | QtWindowState(Value));
  return old;
}

// Minimised or maximised, shown.
void TCustomForm::ShowInState(TWindowState Value) {
  const TLiveGuard alive(this);
  const TWindowState old = TakeWindowState(Value);
  if (!alive || !HandleAllocated()) return;
  WindowHost()->Widget()->setVisible(true);
  if (alive) TellApplicationOfState(old);
}

void TCustomForm::ShowNormal() {
  const TLiveGuard alive(this);
  if (FFormStyle == TFormStyle::fsMDIChild) {
    SetWindowState(TWindowState::wsNormal);
    if (alive) Show();
    return;
  }
  HandleNeeded();
  if (!alive || !HandleAllocated()) return;
  // A window minimised and then taken off the screen keeps its mark to start
  // iconic: Qt maps it again before it clears the mark, or never clears it
  // once it counts the hidden window as normal.
  if (QGuiApplication::platformName() == "xcb") MarkToStartNormal(WindowHost()->Widget()->internalWinId());
  const TWindowState old = TakeWindowState(TWindowState::wsNormal);
  // A shown form the application's window took off the screen comes back
  // before it is raised.
  if (alive && Visible() && HandleAllocated()) WindowHost()->Widget()->setVisible(true);
  if (!alive) return;
  Show();
  if (!alive || !HandleAllocated()) return;
  // A window manager that iconified the window keeps it off the screen
  // until asked to activate it.
  if (QGuiApplication::platformName() == "xcb") AskForActivation(WindowHost()->Widget()->winId());
  TellApplicationOfState(old);
}

// Minimising the main window minimises the application; bringing it back
// from there restores the application.
void TCustomForm::TellApplicationOfState(TWindowState Old) {
  if (FWindowState == Old || Application->MainForm() != this) return;
  if (FWindowState == TWindowState::wsMinimized) Application->Minimize();
  else Application->Restore();
}

void TCustomForm::WMSize(TMessage& Message) {
  const TWindowState state = Message.WParam == SIZE_MINIMIZED   ? TWindowState::wsMinimized
                             : Message.WParam == SIZE_MAXIMIZED ? TWindowState::wsMaximized
                                                                : TWindowState::wsNormal;
  // A window manager that takes a window off the screen to iconify it may be
  // reported as a window in its normal state, hidden: that restores nothing.
  QWidget* widget = HandleAllocated() ? WindowHost()->Widget() : nullptr;
  const bool hiddenAway =
      state != TWindowState::wsMinimized && widget && widget->isWindow() && !widget->isVisible();
  const TWindowState old = FWindowState;
  if (!hiddenAway) FWindowState = state;
  if (state == TWindowState::wsMinimized && old != state && !OffersMinimise(this)) PostMessage(Handle(), CM_SHOWAGAIN);
  const TLiveGuard alive(this);
  TWinControl::WMSize(Message);
  if (alive) TellApplicationOfState(old);
}

void TCustomForm::CMTextChanged(TMessage& Message) {
  if (HandleAllocated()) WindowHost()->Widget()->setWindowTitle(ToQString(Caption()));
  TWinControl::CMTextChanged(Message);
}

// ---------------------------------------------------------------------------
// TCustomForm: showing, closing, modal

// OnShow, and the handlers of what shows with the form, may free it.
void TCustomForm::Show() {
  const TLiveGuard alive(this);
  SetVisible(true);
  if (!alive || !HandleAllocated()) return;
  RaiseWindow(WindowHost()->Widget());
  Screen->SetActiveForm(this);
}

// Making the window, and placing it, may reach a window procedure that
// frees the form.
void TCustomForm::CMVisibleChanged(TMessage& Message) {
  if (Visible()) {
    const TLiveGuard alive(this);
    HandleNeeded();
    if (!alive) return;
    PlaceOnFirstShow();
    if (!alive) return;
  }
  TWinControl::CMVisibleChanged(Message);
}

void TCustomForm::PlaceOnFirstShow() {
  if (FPlaced) return;
  FPlaced = true;
  TCustomForm* over = nullptr;
  switch (FPosition) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter: break;
    case TPosition::poOwnerFormCenter: over = dynamic_cast<TCustomForm*>(Owner()); [[fallthrough]];
    case TPosition::poMainFormCenter:
      if (!over) over = Application->MainForm();
      if (over == this) over = nullptr;
      break;
    default: return;
  }
  const TRect area = over ? over->BoundsRect() : Screen->WorkAreaRect();
  const TPoint at = CenteredIn(area, FWidth, FHeight);
  SetBounds(at.X, at.Y, FWidth, FHeight);
}

// Hiding moves the focus away, whose messages reach window procedures that
// may free the form.
void TCustomForm::CMShowingChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TWinControl::CMShowingChanged(Message);
  if (!alive) return;
  if (Showing()) DoShow();
  else DoHide();
}

void TCustomForm::Paint() {
  Fire(OnPaint, this);
}

void TCustomForm::DoShow() {
  Fire(OnShow, this);
}

void TCustomForm::DoHide() {
  Fire(OnHide, this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
  Fire(OnClose, this, Action);
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  Fire(OnCloseQuery, this, canClose);
  return canClose;
}

// OnCloseQuery and OnClose may free the form: then the close is over.
void TCustomForm::Close() {
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  const TLiveGuard alive(this);
  if (!CloseQuery() || !alive) return;
  // An MDI child cannot hide: closing it minimises it unless OnClose says otherwise.
  TCloseAction action = FFormStyle == TFormStyle::fsMDIChild ? TCloseAction::caMinimize : TCloseAction::caHide;
  DoClose(action);
  if (action == TCloseAction::caNone || !alive) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
    default: Release(); break;
  }
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::CloseModal() {
  const TLiveGuard alive(this);
  TCloseAction action = TCloseAction::caNone;
  if (CloseQuery() && alive) {
    action = TCloseAction::caHide;
    DoClose(action);
  }
  if (!alive) return;
  if (action == TCloseAction::caNone) FModalResult = mrNone;
  else if (action == TCloseAction::caFree) Release();
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  if (TControl* capture = GetCaptureControl()) capture->Perform(WM_CANCELMODE);
  ReleaseCapture();
  TCustomForm* previous = Screen->ActiveForm();
  TWinControl* previousFocus = FocusedControl();
  // A handler may free the form while it is modal (or the control that had
  // the focus before): the loop ends, and what is gone is left alone.
  const TLiveGuard alive(this), previousAlive(previous), previousFocusAlive(previousFocus);
  FModal = true;
  FModalResult = mrNone;
  // Making the window reaches window procedures put in front of ours.
  HandleNeeded();
  if (!alive) return mrCancel;
  if (HandleAllocated()) WindowHost()->Widget()->setWindowModality(Qt::ApplicationModal);
  struct TModalEnd {
    TCustomForm* Form;
    const TLiveGuard& Alive;
    ~TModalEnd() {
      if (!Alive) return;
      Form->FModal = false;
      if (Form->HandleAllocated()) Form->WindowHost()->Widget()->setWindowModality(Qt::NonModal);
    }
  } modalEnd{this, alive};
  Show();
  if (auto hook = std::exchange(ModalStartHook(), nullptr); hook && alive) hook(this);
  while (alive) {
    if (FModalResult != mrNone) {
      CloseModal();
      if (!alive || FModalResult != mrNone) break;
    }
    if (Application->Terminated()) break;
    Application->HandleMessage();
  }
  if (!alive) return mrCancel;
  const TModalResult result = FModalResult;
  Hide();
  if (previousAlive && previous != this) Screen->SetActiveForm(previous);
  if (previousFocusAlive && FocusedControl() != previousFocus && previousFocus->CanFocus()) ChangeFocus(previousFocus);
  return result;
}

// ---------------------------------------------------------------------------
// TCustomForm: activation and focus

void TCustomForm::WMActivate(TMessage& Message) {
  if (Message.WParam != WA_INACTIVE) Screen->SetActiveForm(this);
  else if (Screen->ActiveForm() == this) Screen->SetActiveForm(nullptr);
}

void TCustomForm::Activated() {
  FActive = true;
  const TLiveGuard alive(this);
  Activate();
  if (alive && FActiveControl && FActiveControl->CanFocus()) ChangeFocus(FActiveControl);
}

void TCustomForm::Deactivated() {
  FActive = false;
  Deactivate();
}

void TCustomForm::Activate() {
  Fire(OnActivate, this);
}

void TCustomForm::Deactivate() {
  Fire(OnDeactivate, this);
}

bool TCustomForm::CanFocus() const { return Visible() && Enabled(); }

void TCustomForm::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  Show();
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  if (Control && (Control == this || GetParentForm(Control) != this))
    throw EInvalidOperation("Invalid control for the active control of a form");
  FActiveControl = Control;
  if (Control && FActive && !IsLoading() && Control->CanFocus()) ChangeFocus(Control);
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (!Control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (Control == this) Control = nullptr;
  FActiveControl = Control;
  if (Screen->ActiveForm() != this) {
    // The activation's handlers may free this form or the control (one on
    // its way out already still takes the focus, to pass it on).
    const TLiveGuard alive(this), controlAlive(Control);
    const bool controlLived = controlAlive.Alive();
    Screen->SetActiveForm(this);
    if (!alive || (controlLived && !controlAlive)) return;
  }
  if (Control && FocusedControl() != Control) ChangeFocus(Control);
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  // A control going counts as gone already: its links name it still.
  const auto within = [Control](const TWeakRef<TWinControl>& Link) {
    return Link.Names(Control) || (Link && Control->ContainsControl(Link));
  };
  if (within(FActiveControl)) FActiveControl = nullptr;
  if (within(FFocusedControl)) FFocusedControl = Removing && Control->Parent() ? Control->Parent() : nullptr;
  TWinControl* focused = FocusedControl();
  if (focused && Control->ContainsControl(focused)) ChangeFocus(nullptr);
}

// CM_EXIT goes to the controls the focus leaves (innermost first), CM_ENTER to
// those it enters (outermost first), then CM_FOCUSCHANGED to every control.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (GetParentForm(Control) != this) return false;
  TWinControl* old = FFocusedControl;
  FFocusedControl = Control;
  if (Control != this) FActiveControl = Control;
  std::vector<TWinControl*> leaving;
  for (TWinControl* c = old; c && !c->ContainsControl(Control); c = c->Parent()) leaving.push_back(c);
  std::vector<TWinControl*> entering;
  for (TWinControl* c = Control; c && !(old && c->ContainsControl(old)); c = c->Parent()) entering.push_back(c);
  std::reverse(entering.begin(), entering.end());
  // The exit and enter handlers may free any of these controls, or the form:
  // a control gone hears nothing more, and a form gone does nothing more.
  // Every guard is taken before the first handler runs.
  const TLiveGuard alive(this), controlAlive(Control);
  const std::vector<TLiveGuard> leavingAlive = GuardsOf(leaving), enteringAlive = GuardsOf(entering);
  NotifyFocusMove(leaving, leavingAlive, CM_EXIT);
  if (alive) NotifyFocusMove(entering, enteringAlive, CM_ENTER);
  if (alive && controlAlive) Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
  return true;
}

// Sends Msg to each control still there but the form itself, while the form is.
void TCustomForm::NotifyFocusMove(const std::vector<TWinControl*>& Controls, const std::vector<TLiveGuard>& Alive,
                                  unsigned Msg) {
  const TLiveGuard alive(this);
  for (std::size_t i = 0; i < Controls.size() && alive; ++i)
    if (Controls[i] != this && Alive[i]) Controls[i]->Perform(Msg);
}

// Tab and Shift+Tab walk the tab order of the whole form; arrows move
// between the siblings of the active control.
void TCustomForm::CMDialogKey(TMessage& Message) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (Message.WParam) {
    case VK_TAB:
      if (ctrl) break;
      SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
      Message.Result = 1;
      return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (FActiveControl && FActiveControl->Parent()) {
        FActiveControl->Parent()->SelectNext(FActiveControl, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN,
                                             false);
        Message.Result = 1;
        return;
      }
      break;
    default: break;
  }
  TWinControl::CMDialogKey(Message);
}

bool TCustomForm::IsShortCut(TMessage& Message) {
  bool handled = false;
  Fire(OnShortCut, Message, handled);
  if (handled) return true;
  const auto handlers = FShortCutHandlers;
  for (const auto& [key, handler] : handlers)
    if (handler(Message)) return true;
  return false;
}

void TCustomForm::AddShortCutHandler(const void* Key, TShortCutHandler Handler) {
  RemoveShortCutHandler(Key);
  FShortCutHandlers.emplace_back(Key, std::move(Handler));
}

void TCustomForm::RemoveShortCutHandler(const void* Key) {
  std::erase_if(FShortCutHandlers, [Key](const auto& entry) { return entry.first == Key; });
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE: return WMClose(Message);
    case WM_ACTIVATE: return WMActivate(Message);
    case CM_RELEASE: return CMRelease(Message);
    case WM_CHANGEUISTATE: return WMChangeUIState(Message);
    case WM_QUERYUISTATE: Message.Result = FHiddenCues; return;
    case CM_SHOWAGAIN: return ShowAgain(this);
    default: return TWinControl::Dispatch(Message);
  }
}

void TCustomForm::WMChangeUIState(TMessage& Message) {
  constexpr int allCues = UISF_HIDEFOCUS | UISF_HIDEACCEL;
  const int cues = HiWord(static_cast<std::intptr_t>(Message.WParam)) & allCues;
  switch (LoWord(static_cast<std::intptr_t>(Message.WParam))) {
    case UIS_SET: FHiddenCues |= cues; break;
    case UIS_CLEAR: FHiddenCues &= ~cues; break;
    case UIS_INITIALIZE: FHiddenCues = allCues; break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// TDataModule

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {}

TDataModule::~TDataModule() { DoDestroy(); }

// As a form's: a module whose create handler raised never runs OnDestroy.
void TDataModule::InitializeComponents(const std::function<void()>& Build) {
  const TScopeFailure abandoned([this] { FDestroyHandled = true; });
  LoadComponents(this, Build);
  DoCreate();
}

void TDataModule::DoCreate() {
  Fire(OnCreate, this);
}

void TDataModule::DoDestroy() {
  if (FDestroyHandled) return;
  FDestroyHandled = true;
  Fire(OnDestroy, this);
}

// ---------------------------------------------------------------------------
// Published properties and streaming

// A form is hidden until it is shown: Visible is stored only when it is on.
// Its size is its client area's, which a menu bar does not take from.
const TMetaClass* TCustomForm::StaticClass() {
  using C = TCustomForm;
  static const TMetaClass Class = DeclareClass<C, TWinControl>(JoinPublishedProperties({
      PublishedControlProperties({"Left", "Top", "Cursor", "Hint", "HelpContext"}),
      PublishedControlProperties({"Action"}),
      {Published("ActiveControl", &C::ActiveControl, &C::SetActiveControl)},
      PublishedControlProperties({"BiDiMode"}),
      {
          Published("BorderIcons", &C::BorderIcons, &C::SetBorderIcons)
              .Names({"biSystemMenu", "biMinimize", "biMaximize", "biHelp"})
              .Default(TBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize}),
          Published("BorderStyle", &C::BorderStyle, &C::SetBorderStyle)
              .Names({"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"})
              .Default(TFormBorderStyle::bsSizeable),
      },
      PublishedControlProperties({"Caption"}),
      {
          Published("ClientHeight", &C::ClientHeight, &C::SetClientHeight),
          Published("ClientWidth", &C::ClientWidth, &C::SetClientWidth),
          PublishedControlProperty("Color").Default(clBtnFace),
      },
      PublishedControlProperties({"Constraints", "Ctl3D", "UseDockManager", "DockSite", "DragKind", "DragMode",
                                  "Enabled", "ParentFont", "Font"}),
      {
          Published("FormStyle", &C::FormStyle, &C::SetFormStyle)
              .Names({"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"})
              .Default(TFormStyle::fsNormal),
          Published("KeyPreview", &C::KeyPreview, &C::SetKeyPreview).Default(false),
          Published("Menu", &C::Menu, &C::SetMenu),
      },
      PublishedControlProperties({"Padding", "ParentBiDiMode", "PopupMenu"}),
      {
          Published("Position", &C::Position, &C::SetPosition)
              .Names({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                      "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"})
              .Default(TPosition::poDesigned),
      },
      PublishedControlProperties({"ShowHint"}),
      {
          Published("TileMode", &C::TileMode, &C::SetTileMode)
              .Names({"tbHorizontal", "tbVertical"})
              .Default(TTileMode::tbHorizontal),
          PublishedControlProperty("Visible").Default(false),
          Published("WindowMenu", &C::WindowMenu, &C::SetWindowMenu),
          Published("WindowState", &C::WindowState, &C::SetWindowState)
              .Names({"wsNormal", "wsMinimized", "wsMaximized"})
              .Default(TWindowState::wsNormal),
      },
  }));
  return &Class;
}

const TMetaClass* TForm::StaticClass() {
  static const TMetaClass Class = DeclareClass<TForm, TCustomForm>();
  return &Class;
}
