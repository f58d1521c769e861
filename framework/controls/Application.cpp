/*
 * Sets up the global Application and Screen objects and the widget application they run on. A
 * maker registered during static initialisation makes sure that whichever code first needs an
 * application object gets a QApplication with the framework style. GuiApplicationNeeded then
 * refuses to go on if a non-widget application already exists. TApplication runs the main loop: it
 * dispatches pending events, runs idle handlers, and sends exceptions from controls to OnException
 * or to an error box. It also minimises, restores and raises the main or active form. TScreen
 * reports the primary screen's geometry, picks a monitor for a point, keeps the list of forms and
 * the active form, and passes cursor and font calls on.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "framework/controls/Forms.h"
#include "framework/controls/MdiFrame.h"
#include "framework/controls/MessageForm.h"
#include "framework/controls/ThemeChanges.h"
#include "framework/controls/internal/ControlsInternal.h"
#include "framework/controls/internal/FrameworkStyle.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/core/EventLoop.h"
#include "framework/core/internal/ApplicationObject.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/graphics/Themes.h"

namespace {

// A program with windows makes the widget application, whoever asks for an
// application object first (the event loop, a font or a window), with the
// framework's own widget style.
const bool kWidgetLayerInstalled = [] {
  // The maker runs later, when an application object is first asked for; the lambda's bool result
  // only forces this registration during static initialisation.
  SetGuiApplicationMaker([] {
    MakeApplicationObject<QApplication>();
    QApplication::setStyle(FrameworkStyle());
  });
  return true;
}();

}  // namespace

// Both globals are made during static initialisation, with no owner.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

void GuiApplicationNeeded() {
  EnsureGuiApplication();
  // If other code already made a plain core application, windows cannot be created on it, and the
  // mismatch is reported instead.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw EInvalidOperation("Windows need the GUI application object, but a non-GUI one exists");
}

// ---------------------------------------------------------------------------
// TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  // Controls report their exceptions through this handler; the destructor clears it first, so no
  // call can reach a freed application.
  SetControlExceptionHandler([this](TObject* Sender) { HandleException(Sender); });
}

TApplication::~TApplication() {
  SetControlExceptionHandler(nullptr);
  delete FHintWindow.Get();
}

// The title is where the program names itself (message boxes without a
// caption of their own, the about box). It is not Qt's display name, which
// would be appended to every window's title.
void TApplication::SetTitle(const String& Value) { FTitle = Value; }

String TApplication::ExeName() const {
  // Without an application object there is no file path to ask for, so the name is empty.
  return QCoreApplication::instance() ? FromQString(QCoreApplication::applicationFilePath()) : String();
}

// The running program shows its dialogs and the exceptions that escape the
// loop's handlers in the framework's own boxes.
void TApplication::Run() {
  GuiApplicationNeeded();
  InstallGuiDialogs();
  // Exceptions that escape handlers inside the event loop are shown in the error box and do not
  // end Run.
  EventLoop::SetExceptionHandler([this](const std::exception& E) { ShowException(E); });
  if (FMainForm) FMainForm->Show();
  while (!Terminated()) HandleMessage();
  DestroyComponents();
}

void TApplication::Terminate() {
  FTerminated = true;
  // Both flags are set, so Terminated answers true whichever one is asked.
  EventLoop::Terminate();
}

bool TApplication::Terminated() const { return FTerminated || EventLoop::Terminated(); }

// Deferred deletions (widgets of controls freed inside their own events) are
// done here too, as the outermost loop would do them.
void TApplication::ProcessMessages() {
  GuiApplicationNeeded();
  EventLoop::ProcessMessages();
  // This is skipped while TWindowHost reports it is dispatching, so deletion waits for the outer
  // level.
  if (!TWindowHost::Dispatching()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::HandleMessage() {
  GuiApplicationNeeded();
  // Idle handlers run only when DispatchPending found nothing to process; EventLoop::HandleMessage
  // runs only if they leave Done true (its default), so a handler that clears Done makes the next
  // pass dispatch and idle again.
  if (!DispatchPending() && DoIdle()) EventLoop::HandleMessage();
  if (!TWindowHost::Dispatching()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TApplication::Active() const { return FActive; }

void TApplication::HandleException(TObject* Sender) {
  try {
    // Rethrows the exception in flight, so this must be called inside a catch block. EAbort passes
    // silently, and std::exceptions are wrapped in an Exception with the same text; anything else
    // propagates out.
    throw;
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    if (OnException) Fire(OnException, Sender, e);
    else ShowException(e);
  } catch (const std::exception& e) {
    const Exception wrapped(e.what());
    if (OnException) Fire(OnException, Sender, wrapped);
    else ShowException(wrapped);
  }
}

// The standard exception box is the error message box, so whoever answers
// message boxes (a test, or a program without windows) answers it too.
void TApplication::ShowException(const std::exception& E) {
  String text = Trim(E.what());
  // For example, " File not found " trims to "File not found" and becomes "File not found."; an
  // empty text stays empty.
  if (!text.empty() && text.back() != '.') text += '.';
  MessageDlg(text, mtError, mbOK);
}

int TApplication::MessageBox(const String& Text, const String& Caption, unsigned Flags) {
  // An empty caption falls back to the application's title.
  return MessageBoxForm(Caption.empty() ? FTitle : Caption, Text, Flags);
}

void TApplication::Minimize() {
  // The flag makes a repeated Minimize do nothing. The main form's window is touched only when its
  // handle exists, but the flag and OnMinimize apply regardless.
  if (FMinimized) return;
  FMinimized = true;
  if (FMainForm && FMainForm->HandleAllocated()) FMainForm->SetWindowState(TWindowState::wsMinimized);
  Fire(OnMinimize, this);
}

void TApplication::Restore() {
  if (!FMinimized) return;
  FMinimized = false;
  // Only a visible main form is shown normal, so Restore never shows a hidden one.
  if (FMainForm && FMainForm->HandleAllocated() && FMainForm->Visible()) FMainForm->ShowNormal();
  Fire(OnRestore, this);
}

void TApplication::BringToFront() {
  // The active form is preferred, else the main form; nothing happens if neither has a window.
  TCustomForm* form = Screen->ActiveForm() ? Screen->ActiveForm() : FMainForm.Get();
  if (!form || !form->HandleAllocated()) return;
  RaiseWindow(form->WindowHost()->Widget());
}

bool TApplication::IsShortCut(TMessage& Message) {
  // The main form gets the first chance; the active form is asked only when it is a different
  // form, so no form sees the message twice.
  if (FMainForm && FMainForm->IsShortCut(Message)) return true;
  TCustomForm* active = Screen->ActiveForm();
  return active && active != FMainForm && active->IsShortCut(Message);
}

// ---------------------------------------------------------------------------
// TScreen

namespace {

QScreen* PrimaryScreen() {
  GuiApplicationNeeded();
  return QGuiApplication::primaryScreen();
}

}  // namespace

TScreen::TScreen(TComponent* AOwner)
    : TComponent(AOwner), FThemeListener(ThemeServices()->AddChangeListener([](TObject*) { BroadcastThemeChanged(); })) {
  // InstalledFonts is handed over as a function rather than called here, which matters because it
  // needs the GUI application.
  FFonts.MakeOnRead(InstalledFonts);
}

TScreen::~TScreen() { ThemeServices()->RemoveChangeListener(FThemeListener); }

// The classic desktop's font: 8-point Tahoma.
TFont* TScreen::DesktopFont() {
  // The caller owns the new font.
  auto* font = new TFont();
  font->SetName("Tahoma");
  font->SetHeight(-11);
  return font;
}

int TScreen::Width() const { return DesktopRect().Width(); }
int TScreen::Height() const { return DesktopRect().Height(); }

TRect TScreen::DesktopRect() const {
  QScreen* screen = PrimaryScreen();
  // With no primary screen, the classic 800×600 desktop is reported.
  return screen ? FromQRect(screen->geometry()) : Rect(0, 0, 800, 600);
}

TRect TScreen::WorkAreaRect() const {
  QScreen* screen = PrimaryScreen();
  return screen ? FromQRect(screen->availableGeometry()) : DesktopRect();
}

TMonitor TScreen::MonitorFromPoint(const TPoint& Point) const {
  // Called only so that the GUI application exists; its result is not needed.
  PrimaryScreen();
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* nearest = QGuiApplication::screenAt(ToQPoint(Point));
  // When no screen contains the point, the nearest one wins by squared distance to its rectangle.
  // The distance on each axis is zero inside the screen's span: for a point (-50, 100) and a
  // screen at (0,0)-(1919,1079), dx = 50 and dy = 0, giving 2500.
  if (!nearest) {
    long best = -1;
    for (QScreen* screen : screens) {
      const QRect r = screen->geometry();
      const long dx = std::max({r.left() - Point.X, 0, Point.X - r.right()});
      const long dy = std::max({r.top() - Point.Y, 0, Point.Y - r.bottom()});
      if (best < 0 || dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        nearest = screen;
      }
    }
  }
  TMonitor monitor;
  if (!nearest) {
    // With no screens at all, the 800×600 fallback is returned and MonitorNum and Primary keep
    // their defaults.
    monitor.BoundsRect = monitor.WorkareaRect = Rect(0, 0, 800, 600);
    return monitor;
  }
  monitor.MonitorNum = static_cast<int>(screens.indexOf(nearest));
  monitor.Primary = nearest == QGuiApplication::primaryScreen();
  monitor.BoundsRect = FromQRect(nearest->geometry());
  monitor.WorkareaRect = FromQRect(nearest->availableGeometry());
  return monitor;
}

TCustomForm* TScreen::Forms(int Index) const {
  // ListIndexError is called for an index outside 0..FormCount()-1.
  if (Index < 0 || Index >= FormCount()) ListIndexError(Index);
  return FForms[Index];
}

void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TCustomForm* Form) {
  std::erase(FForms, Form);
  // Only removing the active form clears it and makes the application recheck whether it is still
  // active.
  if (!FActiveForm.Names(Form)) return;
  FActiveForm = nullptr;
  Application->ActiveFormChanged();
}

void TScreen::SetActiveForm(TCustomForm* Form) {
  // An MDI child is activated inside its frame, which is the active window.
  if (Form && Form->FormStyle() == TFormStyle::fsMDIChild) Form = TMDIClient::ActivateChild(Form);
  // The comparison uses the form ActivateChild returned, not the one passed in.
  if (FActiveForm == Form) return;
  TCustomForm* old = FActiveForm;
  FActiveForm = Form;
  // The old form is deactivated before the application hears of the change.
  if (old) old->Deactivated();
  Application->ActiveFormChanged();
  // Activated runs only if no handler in between (Deactivated, ActiveFormChanged) made another
  // form active.
  if (Form && FActiveForm == Form) Form->Activated();
}

TCursor TScreen::Cursor() const { return ScreenCursor(); }
HCURSOR TScreen::Cursors(TCursor Index) const { return CursorHandle(Index); }
void TScreen::SetCursors(TCursor Index, HCURSOR Handle) { RegisterCursor(Index, Handle); }
void TScreen::SetCursor(TCursor Value) { SetScreenCursor(Value); }

TStrings* TScreen::Fonts() { return FFonts; }

TStringList* TScreen::InstalledFonts() {
  GuiApplicationNeeded();
  auto* fonts = new TStringList();
  for (const String& name : FontNames()) fonts->Add(name);
  // Sorting after the names are added leaves the list in alphabetical order.
  fonts->SetSorted(true);
  return fonts;
}
