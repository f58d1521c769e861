#include "framework/graphics/Display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>

#include <algorithm>
#include <cstdlib>

#include "framework/core/SysUtils.h"

// Last: Xlib defines macros (None, Bool, Status) that would clash with names above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

int DisplayColorDepth() {
  const bool guiIsUp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  const QScreen* screen = guiIsUp ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->depth() : 32;
}

// ---------------------------------------------------------------------------
// Screen saver and keyboard

namespace {

struct TKeyboardRepeat {
  int DelayMs = 500;
  double RatePerSecond = 0;  // 0: not set in this process
};

TKeyboardRepeat& HeldRepeat() {
  static TKeyboardRepeat repeat;
  return repeat;
}

// The X server of $DISPLAY for the length of one question; null without one.
class TXDisplay {
public:
  TXDisplay() : FDisplay(std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr) {}
  ~TXDisplay() {
    if (FDisplay) XCloseDisplay(FDisplay);
  }
  TXDisplay(const TXDisplay&) = delete;
  TXDisplay& operator=(const TXDisplay&) = delete;
  Display* Get() const { return FDisplay; }

private:
  Display* FDisplay;
};

double QtRepeatRate() {
  const bool guiIsUp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  return guiIsUp ? QGuiApplication::styleHints()->keyboardAutoRepeatRate() : 30;
}

TKeyboardRepeat CurrentRepeat() {
  const TXDisplay x;
  unsigned delay = 0, interval = 0;
  if (x.Get() && XkbGetAutoRepeatRate(x.Get(), XkbUseCoreKbd, &delay, &interval) && interval > 0)
    return {static_cast<int>(delay), 1000.0 / interval};
  TKeyboardRepeat repeat = HeldRepeat();
  if (repeat.RatePerSecond == 0) repeat.RatePerSecond = QtRepeatRate();
  return repeat;
}

void SetRepeat(const TKeyboardRepeat& Repeat) {
  const TXDisplay x;
  const auto interval = static_cast<unsigned>(Round(1000.0 / Repeat.RatePerSecond));
  if (x.Get() && XkbSetAutoRepeatRate(x.Get(), XkbUseCoreKbd, static_cast<unsigned>(Repeat.DelayMs), interval)) {
    XFlush(x.Get());
    return;
  }
  HeldRepeat() = Repeat;
}

constexpr double SlowestRate = 2.5, FastestRate = 30;
constexpr int FastestSpeed = 31;

}  // namespace

int ScreenSaverTimeout() {
  const TXDisplay x;
  if (!x.Get()) return 0;
  int timeout = 0, interval = 0, blanking = 0, exposures = 0;
  XGetScreenSaver(x.Get(), &timeout, &interval, &blanking, &exposures);
  return std::max(timeout, 0);
}

int KeyboardDelaySetting() { return std::clamp((CurrentRepeat().DelayMs + 125) / 250 - 1, 0, 3); }

void SetKeyboardDelaySetting(int Value) {
  TKeyboardRepeat repeat = CurrentRepeat();
  repeat.DelayMs = (std::clamp(Value, 0, 3) + 1) * 250;
  SetRepeat(repeat);
}

int KeyboardSpeedSetting() {
  const double rate = CurrentRepeat().RatePerSecond;
  return std::clamp(static_cast<int>(Round((rate - SlowestRate) * FastestSpeed / (FastestRate - SlowestRate))), 0,
                    FastestSpeed);
}

void SetKeyboardSpeedSetting(int Value) {
  TKeyboardRepeat repeat = CurrentRepeat();
  repeat.RatePerSecond = SlowestRate + std::clamp(Value, 0, FastestSpeed) * (FastestRate - SlowestRate) / FastestSpeed;
  SetRepeat(repeat);
}
