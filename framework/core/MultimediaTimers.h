#pragma once
// The system's multimedia timers: callbacks at millisecond intervals on a
// timer thread of their own (not the GUI thread), one-shot or periodic, and
// the timer period a program asks for around them. A callback should do
// little (components only post a message to a window); a late one is not
// repeated to catch up.

#include <cstdint>
#include <functional>

#include "framework/core/CoreLayer.h"

constexpr unsigned TIME_ONESHOT = 0;
constexpr unsigned TIME_PERIODIC = 1;
constexpr unsigned TIMERR_NOERROR = 0;
constexpr unsigned MMSYSERR_INVALPARAM = 11;
constexpr unsigned TIMERR_NOCANDO = 97;

// The shortest and longest delay, in milliseconds, the timers support.
struct TTimeCaps {
  unsigned PeriodMin = 0;
  unsigned PeriodMax = 0;
};

// Called on the timer thread with the timer's id.
using TTimeCallback = std::function<void(unsigned TimerId)>;

unsigned timeGetDevCaps(TTimeCaps& Caps);
// The resolution a program asks for while it needs it: accepted for any
// period inside the supported range (TIMERR_NOCANDO outside it).
unsigned timeBeginPeriod(unsigned Period);
unsigned timeEndPeriod(unsigned Period);
// Milliseconds since an arbitrary start.
std::uint32_t timeGetTime();

// Starts a timer whose first call comes after Delay ms (then every Delay ms
// with TIME_PERIODIC). Answers its id, never 0; 0 when Delay is outside the
// supported range or there is no callback. Resolution is accepted and not
// needed: the timer thread wakes when the next timer is due.
unsigned timeSetEvent(unsigned Delay, unsigned Resolution, TTimeCallback Callback, unsigned Flags);
// Stops the timer: once this returns its callback is not running (unless the
// callback itself killed its timer) and never runs again. MMSYSERR_INVALPARAM
// for an id that runs no timer.
unsigned timeKillEvent(unsigned TimerId);
