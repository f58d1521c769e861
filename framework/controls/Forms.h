#pragma once
// Windows and the application: forms (shown, closed, modal), data modules,
// the application object with its event loop and exception box, and the
// screen. A window or data module builds its components in one function, in
// the order and with the values of its resource, while marked as loading;
// then Loaded runs for each and OnCreate follows.

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/controls/MessageFilter.h"
#include "framework/core/MessageDialogs.h"
#include "framework/core/Strings.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TEnumSet<TBorderIcon>;
enum class TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TTileMode { tbHorizontal, tbVertical };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
// Msg is the key's CN_KEYDOWN message (WParam: virtual key, LParam: key data).
using TShortCutEvent = std::function<void(TMessage& Msg, bool& Handled)>;

class TMainMenu;
class TMenuBar;
class TMenuItem;
class TMDIClient;

class TCustomForm : public TWinControl {
  VORNAXIS_CLASS_INFO

public:
  // An empty form (no resource): windows made in code, popups, dialogs.
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  // The main menu shown in a bar along the form's top edge (null: none).
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // True while ShowModal runs for this form.
  bool Modal() const { return FModal; }
  bool Active() const { return FActive; }
  TCanvas* Canvas() const { return FPainting.Canvas(); }
  // Written as the form's resource: first the components the form owns that
  // stream on their own (action lists, image lists, timers, menus...), in
  // the order they were made, then its controls.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  // --- MDI: a frame (fsMDIForm) shows its children (fsMDIChild, made while
  // the main form is a frame) inside its client window. Defined with the
  // client window (MdiFrame.cpp).
  // The child in front (null: none, or not a frame).
  TCustomForm* ActiveMDIChild() const;
  int MDIChildCount() const;
  // The children front to back: 0 is the active one.
  TCustomForm* MDIChildren(int Index) const;
  // The client window (null unless a frame).
  HWND ClientHandle() const;
  // The menu item under which the frame lists its children.
  TMenuItem* WindowMenu() const { return FWindowMenu; }
  void SetWindowMenu(TMenuItem* Value);
  TTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TTileMode Value) { FTileMode = Value; }
  void Cascade();
  void Tile();
  void ArrangeIcons();
  // Activates the child behind the active one (Previous: the one at the back).
  void Next();
  void Previous();

  void Show();
  // Shows the form in the normal state (neither minimised nor maximised) and
  // makes it the active window, from wherever it was: hidden, minimised,
  // maximised, or taken off the screen with the application's window (into
  // the tray). Setting WindowState to wsNormal on a shown form does this.
  void ShowNormal();
  // Asks OnCloseQuery, then OnClose decides: hide (the default), free,
  // minimise or refuse. Closing the main form ends the application; closing a
  // modal form answers mrCancel.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages already queued have been handled.
  void Release();
  // Shows the form, keeps the other windows from input, and runs a nested
  // loop until ModalResult is set; answers it.
  virtual TModalResult ShowModal();
  void SetFocus() override;
  bool CanFocus() const override;

  // Focus bookkeeping, called by the controls.
  void FocusControl(TWinControl* Control);
  void DefocusControl(TWinControl* Control, bool Removing);
  bool SetFocusedControl(TWinControl* Control);
  // The main form's (and then the active form's) short-cut test: OnShortCut,
  // then the short-cut handlers registered with the form (menus, actions).
  virtual bool IsShortCut(TMessage& Message);
  using TShortCutHandler = std::function<bool(TMessage& Message)>;
  void AddShortCutHandler(const void* Key, TShortCutHandler Handler);
  void RemoveShortCutHandler(const void* Key);

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TShortCutEvent OnShortCut;
  TNotifyEvent OnPaint;

protected:
  friend class TScreen;
  // Draws the form's client area: OnPaint.
  virtual void Paint();
  void PaintWindow(TCanvas* DC) override { FPainting.PaintOn(DC, [this] { Paint(); }); }
  // Builds the form's components the way its resource would: Build runs while
  // the form is loading, then Loaded runs for each component, then OnCreate.
  void InitializeComponents(const std::function<void()>& Build);
  // Fires OnDestroy once, and only for a form whose create handler completed;
  // a descendant whose handler uses its own members calls it first thing in
  // its destructor.
  void DoDestroy();
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();

  void CreateParams(TCreateParams& Params) override;
  void ConfigureWindowHost() override;
  void ApplyWindowKind() override;
  void UpdateHostGeometry() override;
  void Dispatch(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  // Follows the window being minimised, maximised or restored by the user.
  void WMSize(TMessage& Message) override;
  virtual void WMClose(TMessage& Message);
  virtual void WMActivate(TMessage& Message);
  virtual void CMRelease(TMessage& Message);
  // Keeps the keyboard cues (focus rectangles, accelerator underlines) the
  // form's controls hide: UIS_SET hides the cues given, UIS_CLEAR shows them,
  // UIS_INITIALIZE hides both until the keyboard is used (a form here is
  // shown by the program or after a click).
  virtual void WMChangeUIState(TMessage& Message);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WMNCCalcSize(TMessage& Message) override;

private:
  void NotifyFocusMove(const std::vector<TWinControl*>& Controls, const std::vector<TLiveGuard>& Alive, unsigned Msg);
  friend class TMDIClient;
  void PlaceOnFirstShow();
  // The window takes a state the program gives it. The form holds the state
  // first, so that the window's report of it on the way changes nothing:
  // the application hears of its main window going into or out of the
  // minimised state only once the window shows it (ShowInState), and what
  // its handlers do then, such as hiding the window in the tray, stays.
  // Answers the state the form had.
  TWindowState TakeWindowState(TWindowState Value);
  void ShowInState(TWindowState Value);
  void TellApplicationOfState(TWindowState Old);
  void ShowMenu();
  // Hides a modal form at the end of its loop, asking CloseQuery and OnClose.
  void CloseModal();
  void Activated();
  void Deactivated();

  TWeakRef<TMainMenu> FMenu;
  TWeakRef<TMenuBar> FMenuBar;
  TWeakRef<TMDIClient> FMDIClient;
  TWeakRef<TMenuItem> FWindowMenu;
  TTileMode FTileMode = TTileMode::tbHorizontal;
  TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
  TBorderIcons FBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
  TPosition FPosition = TPosition::poDesigned;
  TWindowState FWindowState = TWindowState::wsNormal;
  TFormStyle FFormStyle = TFormStyle::fsNormal;
  bool FKeyPreview = false;
  TWeakRef<TWinControl> FActiveControl;
  // The control that last got the focus in this form (CM_EXIT goes there).
  TWeakRef<TWinControl> FFocusedControl;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FActive = false;
  bool FPlaced = false;
  // OnDestroy has run, or never will: the create handler did not complete.
  bool FDestroyHandled = false;
  int FHiddenCues = 0;  // UISF_ flags
  std::vector<std::pair<const void*, TShortCutHandler>> FShortCutHandlers;
  TPaintingCanvas FPainting{this};
};

class TForm : public TCustomForm {
  VORNAXIS_CLASS_INFO

public:
  using TCustomForm::TCustomForm;
};

// The window that contains a control (the topmost form), else null.
TCustomForm* GetParentForm(const TControl* Control);

// A container of non-visual components built from its resource.
class TDataModule : public TComponent {
public:
  explicit TDataModule(TComponent* AOwner);
  ~TDataModule() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

protected:
  // As TCustomForm::InitializeComponents: every component exists before
  // OnCreate, and OnDestroy runs only when OnCreate completed.
  void InitializeComponents(const std::function<void()>& Build);
  void DoDestroy();
  virtual void DoCreate();

private:
  // OnDestroy has run, or never will: the create handler did not complete.
  bool FDestroyHandled = false;
};

// ---------------------------------------------------------------------------
// Hints

class THintWindow;
// Makes the hint window; the application's can be replaced by a component
// that draws every hint itself.
using THintWindowClass = std::function<THintWindow*(TComponent* Owner)>;
template <class T>
THintWindowClass HintWindowClassOf() {
  return [](TComponent* Owner) -> THintWindow* { return new T(Owner); };
}

// What CM_HINTSHOW carries (LParam points at it); a control may change the
// text, position, colour or cursor rectangle, or answer non-zero to show none.
struct THintInfo {
  TControl* HintControl = nullptr;  // raw: one call
  THintWindowClass HintWindowClass;
  TPoint HintPos;     // screen
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;   // HintControl's client coordinates; leaving it hides the hint
  TPoint CursorPos;   // HintControl's client coordinates
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};

using TShowHintEvent = std::function<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;

// A popup that shows a hint without taking the focus.
class THintWindow : public TCustomControl {
public:
  explicit THintWindow(TComponent* AOwner);
  // The size the text needs (at most MaxWidth wide), from (0, 0).
  virtual TRect CalcHintRect(int MaxWidth, const String& AHint, void* AData);
  // Shows the hint over Rect (screen coordinates), kept inside the work area.
  virtual void ActivateHint(TRect Rect, const String& AHint);
  virtual void ActivateHintData(const TRect& Rect, const String& AHint, void* AData);
  // Hides the window and lets its widget go.
  void ReleaseHandle();
  // Asked when the hint is about to hide; false keeps it showing.
  virtual bool ShouldHideHint();

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void WMNCHitTest(TMessage& Message) override { Message.Result = HTTRANSPARENT; }
  // Shown, it is a window of its own on the screen, as a form is.
  void CMVisibleChanged(TMessage& Message) override;
};

// ---------------------------------------------------------------------------
// The application

// Message-box flags and answers.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;
// Done (true on the call) false asks for another call before the program waits.
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
// Msg may be changed; Handled true swallows it.
using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;

class TApplication : public TComponent {
public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value);
  TCustomForm* MainForm() const { return FMainForm; }
  String ExeName() const;

  // Makes a form or data module owned by the application; the first form
  // made this way becomes the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    if (!FMainForm) FMainForm = dynamic_cast<TCustomForm*>(static_cast<TComponent*>(Reference));
  }
  // Shows the main form and runs the event loop until the application is
  // terminated (closing the main form does it); then frees what it owns.
  void Run();
  void Terminate();
  bool Terminated() const;
  // Handles the events waiting now.
  void ProcessMessages();
  // Handles the events pending; with none, runs the idle handlers and then
  // waits for events and handles them (unless an idle handler asks for
  // another call first).
  void HandleMessage();
  bool Active() const;

  // Called inside a catch block: shows the exception in the standard box (or
  // passes it to OnException); EAbort stays silent.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);
  // A plain message box answering the pressed button's id.
  int MessageBox(const String& Text, const String& Caption, unsigned Flags = MB_OK);

  void Minimize();
  void Restore();
  void BringToFront();
  // The application's own window, never seen itself: hiding it
  // (ShowWindow SW_HIDE) takes the program's minimised windows off the task
  // bar, showing it brings them back.
  HWND Handle();

  // --- hints ---
  bool ShowHint() const { return FShowHint; }
  // Switching hints off and on again makes a new hint window of the current class.
  void SetShowHint(bool Value);
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  int HintPause() const { return FHintPause; }
  void SetHintPause(int Value) { FHintPause = Value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int Value) { FHintHidePause = Value; }
  // The long hint of the control under the mouse (OnHint follows a change).
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  const THintWindowClass& HintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(THintWindowClass Value);
  // Shows the hint of the control under a screen point, as the mouse resting
  // there does.
  void ActivateHint(const TPoint& CursorPos);
  // Hides the current hint; the next one shows again.
  void CancelHint();
  // The window showing the current hint, else null.
  THintWindow* HintWindow() const;

  // The main form's, then the active form's short-cut test.
  bool IsShortCut(TMessage& Message);

  // Hooks on the messages the application itself receives: its activation
  // and deactivation (CM_ACTIVATE, CM_DEACTIVATE). They run in the order
  // they were added, after the message filters; one that answers true
  // handles the message, which then goes no further.
  using TWindowHook = std::function<bool(TMessage& Message)>;
  // Answers the hook's id for UnhookMainWindow.
  int HookMainWindow(TWindowHook Hook);
  void UnhookMainWindow(int HookId);
  // True when a hook handled the message.
  bool CallMainWindowHooks(TMessage& Message);

  TExceptionEvent OnException;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;
  TNotifyEvent OnHint;
  TShowHintEvent OnShowHint;
  // One of the program's windows became active while none was; none of them
  // is active any more (a move from one of them to another fires neither).
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TIdleEvent OnIdle;
  // Every message from the queue, after the message filters.
  TMessageEvent OnMessage;

  // The framework tells of the mouse moving onto another control.
  void MouseControlChanged(TControl* Control);
  // The framework tells of the active form changing.
  void ActiveFormChanged();
  // Hands a message from the queue to the OnMessage handlers; true when one
  // swallowed it.
  bool DoMessage(TMsg& Msg);
  // Forgets the hint window (which the application owns) when it is freed,
  // by the clean-up at the end of Run or by anyone else.
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TCustomForm;
  // Each event goes to the application's own handler, then to every
  // application-events component.
  void DoActivate();
  void DoDeactivate();
  // Answers Done.
  bool DoIdle();
  // Answers whether anybody listens to OnHint.
  bool DoHint();
  void DoShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo);
  void CheckDeactivated();
  // Handles the events pending now; false when there were none.
  bool DispatchPending();

  bool FActive = false;
  bool FShowHint = true;
  TWeakRef<TWinControl> FWindow;
  TColor FHintColor = clInfoBk;
  int FHintPause = 500;
  int FHintHidePause = 2500;
  String FHint;
  THintWindowClass FHintWindowClass;
  TWeakRef<THintWindow> FHintWindow;
  TWeakRef<TControl> FHintControl;
  String FTitle;
  TWeakRef<TCustomForm> FMainForm;
  bool FTerminated = false;
  bool FMinimized = false;
  std::vector<std::pair<int, TWindowHook>> FWindowHooks;
  int FLastWindowHookId = 0;
};

// Runs once, when the next modal loop starts (a test answers a dialog this way).
void SetModalStartHook(std::function<void(TCustomForm* Form)> Hook);

// ---------------------------------------------------------------------------
// The screen

struct TMonitor {
  int MonitorNum = 0;
  bool Primary = true;
  TRect BoundsRect;
  TRect WorkareaRect;
  int Left() const { return BoundsRect.Left; }
  int Top() const { return BoundsRect.Top; }
  int Width() const { return BoundsRect.Width(); }
  int Height() const { return BoundsRect.Height(); }
};

class TScreen : public TComponent {
public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  int Width() const;
  int Height() const;
  TRect DesktopRect() const;
  int DesktopLeft() const { return DesktopRect().Left; }
  int DesktopTop() const { return DesktopRect().Top; }
  int DesktopWidth() const { return DesktopRect().Width(); }
  int DesktopHeight() const { return DesktopRect().Height(); }
  // The desktop without panels and task bars.
  TRect WorkAreaRect() const;
  int PixelsPerInch() const { return 96; }
  TMonitor MonitorFromPoint(const TPoint& Point) const;

  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const;
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FocusedControl(); }

  // A cursor that overrides every control's while set (crDefault: none).
  TCursor Cursor() const;
  void SetCursor(TCursor Value);
  // The shape shown for a cursor id; ids of the program's own (positive) can
  // be given a shape.
  HCURSOR Cursors(TCursor Index) const;
  void SetCursors(TCursor Index, HCURSOR Handle);
  // The installed font families and the Windows faces that one of them
  // stands for (Arial, Verdana...), sorted.
  TStrings* Fonts();
  // The fonts of menus, icon titles and hints.
  TFont* MenuFont() const { return FMenuFont; }
  TFont* IconFont() const { return FIconFont; }
  TFont* HintFont() const { return FHintFont; }

private:
  friend class TCustomForm;
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void SetActiveForm(TCustomForm* Form);

  // Kept both ways by the forms themselves (each adds and removes itself).
  std::vector<TCustomForm*> FForms;  // raw: both ways
  TWeakRef<TCustomForm> FActiveForm;
  // Our place among the theme services' listeners: every switch of the look
  // is sent to the forms' windows.
  int FThemeListener = 0;
  TSolePart<TStringList> FFonts;
  TSolePart<TFont> FMenuFont{DesktopFont};
  TSolePart<TFont> FIconFont{DesktopFont};
  TSolePart<TFont> FHintFont{DesktopFont};
  static TFont* DesktopFont();
  static TStringList* InstalledFonts();
};

extern TApplication* Application;
extern TScreen* Screen;
