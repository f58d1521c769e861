#include "support/XDriver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <chrono>
#include <thread>
#include <vector>

#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Threads.h"

namespace {

unsigned ButtonNumber(TMouseButton Button) {
  switch (Button) {
    case TMouseButton::mbMiddle: return 2;
    case TMouseButton::mbRight: return 3;
    default: return 1;
  }
}

// Where the program's bounds for its top-level window lie in the device
// pixels the X server counts: the toolkit scales each screen's logical
// pixels about the screen's origin, which stays where the server has it.
// Asked on the program's thread.
TRect InDevicePixels(const TRect& Logical, unsigned long Window) {
  for (const QWindow* window : QGuiApplication::allWindows())
    if (window->handle() && window->winId() == Window && window->screen()) {
      const qreal scale = window->devicePixelRatio();
      const QPoint origin = window->screen()->geometry().topLeft();
      // The size is scaled apart from the place, as the toolkit does.
      const auto device = [&](int At, int From) { return From + qRound((At - From) * scale); };
      const int left = device(Logical.Left, origin.x());
      const int top = device(Logical.Top, origin.y());
      return {left, top, left + qRound(Logical.Width() * scale), top + qRound(Logical.Height() * scale)};
    }
  return Logical;
}

// What a script left open would keep the test's thread inside the program's
// loop: a menu's, a modal form's.
void CloseLoopsLeftOpen() {
  EndMenu();
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (TCustomForm* form = Screen->Forms(i); form->Modal()) form->SetModalResult(mrCancel);
}

}  // namespace

void TXDriver::Run(const std::function<void(TXDriver& User)>& Script) {
  // The script's calls are posted to the program's loop, which must be there.
  Application->ProcessMessages();
  TXDriver user;
  if (!user.Connected()) {
    ADD_FAILURE() << "No X server with the XTest extension at DISPLAY";
    return;
  }
  user.ReleaseAll();
  const TRect screen = user.ScreenRect();
  user.MoveTo({screen.Left, screen.Bottom - 1});
  std::atomic<bool> ended{false};
  std::thread script([&] {
    try {
      Script(user);
    } catch (const std::exception& E) {
      ADD_FAILURE() << "The script raised: " << E.what();
    }
    user.ReleaseAll();
    try {
      user.Gui(CloseLoopsLeftOpen);
    } catch (const std::exception& E) {
      ADD_FAILURE() << "Closing what the script left open raised: " << E.what();
    }
    ended = true;
    EventLoop::PostToMainThread([] {});
  });
  while (!ended) Application->HandleMessage();
  script.join();
  Application->ProcessMessages();
}

TXDriver::~TXDriver() {
  if (FPressed) ReleaseAll();
}

void TXDriver::Gui(const std::function<void()>& Call) { TThread::Synchronize(Call); }

bool TXDriver::WaitFor(const std::function<bool()>& Done, int BoundMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BoundMs);
  const bool programsThread = EventLoop::IsMainThread();
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (programsThread) Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(programsThread ? 1 : 5));
  }
  return true;
}

bool TXDriver::WaitForGui(const std::function<bool()>& Done, int BoundMs) {
  return WaitFor(
      [&] {
        bool done = false;
        Gui([&] { done = Done(); });
        return done;
      },
      BoundMs);
}

bool TXDriver::DragWindow(TPoint Grip, TPoint To, const std::function<bool()>& Moved) {
  const bool moved = WaitFor([&] {
    Release();
    MoveTo(Grip);
    Press();
    // The move starts once the program hears the pointer move held, as a
    // hand's first motion is heard before the rest.
    Glide({Grip.X - 12, Grip.Y - 9}, 3);
    Gui([] {});
    Glide(To);
    Glide({To.X + 10, To.Y + 10}, 2);
    return Moved();
  });
  Release();
  return moved;
}

bool TXDriver::ShowActive(TCustomForm* Form) {
  Gui([&] { Form->Show(); });
  unsigned long window = 0;
  // Without a window manager the program places and activates its window itself.
  const bool managed = ManagerRuns();
  const bool shown = WaitFor([&] {
    window = WindowOf(Form);
    for (const TXWindow& top : ShownWindows())
      if (top.Id == window && (top.Managed || !managed)) return true;
    return false;
  });
  if (!shown) return false;
  if (!managed) Gui([&] { Form->BringToFront(); });
  // A busy window manager may lose a request (one that comes while it is
  // still taking the window in): it is made again each second the window
  // is not active yet, within the one wait.
  auto nextRequest = std::chrono::steady_clock::now();
  return WaitFor([&] {
           if ((!managed || ActiveWindow() == window) && HasKeyboardFocus(window)) return true;
           if (managed && std::chrono::steady_clock::now() >= nextRequest) {
             RequestActivation(window);
             nextRequest = std::chrono::steady_clock::now() + std::chrono::seconds(1);
           }
           return false;
         }) &&
         WaitFor([&] { return ProgramCaughtUp(Form, window); });
}

// The program makes its form active and sizes it the moment it asks; the
// window manager's answers (where it placed the frame, the activation)
// arrive later, and one handled after the test's next step would undo that
// step (a width the test gives the form snaps back to the first one). The
// server's place is in device pixels, the program's in the screen's logical
// ones.
bool TXDriver::ProgramCaughtUp(TCustomForm* Form, unsigned long Window) {
  std::optional<TRect> shown;
  for (const TXWindow& top : ShownWindows())
    if (top.Id == Window) shown = top.Bounds;
  bool caughtUp = false;
  Gui([&] {
    caughtUp = Screen->ActiveForm() == Form && GuiTest::HeardActive(Form) &&
               shown == InDevicePixels(Form->BoundsRect(), Window);
  });
  return caughtUp;
}

bool TXDriver::WaitUntilShown(TControl* Control) {
  return WaitFor([&] {
    const unsigned long window = WindowOf(Control);
    const std::optional<TXWindow> top = window ? WindowAt(ScreenPoint(Control)) : std::nullopt;
    return top && top->Id == window;
  });
}

unsigned long TXDriver::WindowOf(TControl* Control) {
  unsigned long window = 0;
  Gui([&] { window = GuiTest::NativePoint(Control, {0, 0}).Window; });
  return window;
}

TRect TXDriver::ServerPixels(unsigned long Window, const TRect& Logical) {
  TRect device;
  Gui([&] { device = InDevicePixels(Logical, Window); });
  return device;
}

TPoint TXDriver::ScreenPoint(TControl* Control) {
  TPoint centre;
  Gui([&] { centre = {Control->ClientWidth() / 2, Control->ClientHeight() / 2}; });
  return ScreenPoint(Control, centre);
}

TPoint TXDriver::ScreenPoint(TControl* Control, const TPoint& ClientPos) {
  GuiTest::TNativePoint native;
  Gui([&] { native = GuiTest::NativePoint(Control, ClientPos); });
  if (!native.Window) ADD_FAILURE() << "The control's window is not shown";
  return WindowToScreen(native.Window, native.Pos);
}

void TXDriver::MoveTo(const TPoint& ScreenPos) { FakeMotion(ScreenPos); }

void TXDriver::MoveTo(TControl* Control, const TPoint& ClientPos) { MoveTo(ScreenPoint(Control, ClientPos)); }

void TXDriver::Glide(const TPoint& ScreenPos, int Steps) {
  const TPoint from = PointerPos();
  for (int step = 1; step <= Steps; ++step)
    MoveTo({from.X + (ScreenPos.X - from.X) * step / Steps, from.Y + (ScreenPos.Y - from.Y) * step / Steps});
}

void TXDriver::Press(TMouseButton Button) {
  FPressed = true;
  FakeButton(ButtonNumber(Button), true);
}

void TXDriver::Release(TMouseButton Button) { FakeButton(ButtonNumber(Button), false); }

void TXDriver::Click(const TPoint& ScreenPos, TMouseButton Button) {
  MoveTo(ScreenPos);
  Press(Button);
  Release(Button);
}

void TXDriver::Click(TControl* Control) { Click(ScreenPoint(Control)); }

void TXDriver::ClickAt(TControl* Control, const TPoint& ClientPos, TMouseButton Button) {
  Click(ScreenPoint(Control, ClientPos), Button);
}

void TXDriver::Wheel(int Notches) {
  // The X server reports the wheel as buttons 4 (up) and 5 (down).
  const unsigned button = Notches > 0 ? 4 : 5;
  for (int notch = 0; notch < std::abs(Notches); ++notch) {
    FakeButton(button, true);
    FakeButton(button, false);
  }
}

unsigned TXDriver::ChordKey(const std::string& Name) const {
  const std::string keysym = Name == "Alt" ? "Alt_L" : Name == "Ctrl" ? "Control_L" : Name == "Shift" ? "Shift_L" : Name;
  const unsigned code = KeyCodeOf(keysym);
  if (code == 0) ADD_FAILURE() << "No key is named \"" << Name << "\"";
  return code;
}

void TXDriver::Key(const std::string& Chord) {
  std::vector<unsigned> codes;
  // The last part may itself be a plus ("Ctrl++"), so a part is never empty.
  for (std::size_t start = 0; start < Chord.size();) {
    std::size_t plus = Chord.find('+', start + 1);
    if (plus == std::string::npos) plus = Chord.size();
    codes.push_back(ChordKey(Chord.substr(start, plus - start)));
    start = plus + 1;
  }
  FPressed = true;
  for (unsigned code : codes) FakeKey(code, true);
  for (auto code = codes.rbegin(); code != codes.rend(); ++code) FakeKey(*code, false);
}

void TXDriver::KeyDown(const std::string& Name) {
  FPressed = true;
  FakeKey(ChordKey(Name), true);
}

void TXDriver::KeyUp(const std::string& Name) { FakeKey(ChordKey(Name), false); }

void TXDriver::Type(const std::string& Text) {
  FPressed = true;
  for (const char character : Text)
    if (!FakeCharacter(character)) ADD_FAILURE() << "No key types '" << character << "'";
}
