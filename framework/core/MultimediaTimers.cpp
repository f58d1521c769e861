/*
 * Runs every multimedia timer on one background thread, held in a function-local static and
 * started by the first timeSetEvent. Timers live in a map keyed by id under one mutex; the thread
 * waits for the earliest due entry, calls it with the lock released and marks its id in FRunning,
 * which timeKillEvent waits on. The period and caps functions only check the 1 to 1000000 ms range
 * and keep no state.
 */
#include "framework/core/MultimediaTimers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "framework/core/Shell.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr unsigned kPeriodMin = 1;
constexpr unsigned kPeriodMax = 1000000;

// One thread serves every timer: it sleeps until the earliest is due, calls
// it outside the lock and schedules it again when it is periodic.
class TTimerThread {
public:
  ~TTimerThread() {
    {
      std::lock_guard lock(FMutex);
      FStopping = true;
    }
    FWake.notify_all();
    if (FThread.joinable()) FThread.join();
  }

  unsigned Add(unsigned Delay, TTimeCallback Callback, bool Periodic) {
    std::lock_guard lock(FMutex);
    // Ids count up from 1 and skip 0 when the counter wraps, so 0 stays free as timeSetEvent's
    // failure answer.
    const unsigned id = FNextId++;
    if (FNextId == 0) FNextId = 1;
    const auto period = std::chrono::milliseconds(Delay);
    FTimers[id] = TTimerEntry{TClock::now() + period, period, Periodic, std::move(Callback)};
    // Notifying wakes Run so it picks the earliest timer again, which may now be this one.
    if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
    FWake.notify_all();
    return id;
  }

  // A one-shot timer whose callback runs is no longer known, but the kill
  // still waits for the callback.
  bool Kill(unsigned Id) {
    std::unique_lock lock(FMutex);
    const bool known = FTimers.erase(Id) > 0;
    // An id is still handled while its callback runs, since a one-shot's entry is erased before
    // its call.
    if (!known && FRunning != Id) return false;
    FWake.notify_all();
    // On the timer thread a callback that kills a timer must not wait here, because FRunning is
    // cleared only after that callback returns.
    if (std::this_thread::get_id() != FThread.get_id())
      FCallbackDone.wait(lock, [&] { return FRunning != Id; });
    return known;
  }

private:
  struct TTimerEntry {
    TClock::time_point Due;
    TClock::duration Period;
    bool Periodic;
    TTimeCallback Callback;
  };

  void Run() {
    std::unique_lock lock(FMutex);
    while (!FStopping) {
      auto next = FTimers.end();
      for (auto it = FTimers.begin(); it != FTimers.end(); ++it)
        if (next == FTimers.end() || it->second.Due < next->second.Due) next = it;
      if (next == FTimers.end()) {
        FWake.wait(lock);
        continue;
      }
      // Copies: the timer may be killed (its entry freed) while we wait.
      const TClock::time_point due = next->second.Due;
      const unsigned id = next->first;
      // Waking early (add, kill or stop) restarts the search for the earliest timer; only reaching
      // the due time fires.
      if (FWake.wait_until(lock, due) == std::cv_status::no_timeout) continue;
      Fire(lock, id);
    }
  }

  // Calls the timer (if it still runs) without holding the lock.
  void Fire(std::unique_lock<std::mutex>& Lock, unsigned Id) {
    const auto found = FTimers.find(Id);
    if (found == FTimers.end()) return;
    TTimerEntry& entry = found->second;
    const TTimeCallback callback = entry.Callback;
    // A late periodic timer is due again from now, not once per missed period: due 100, period 10,
    // now 135 gives 135 rather than 110.
    if (entry.Periodic) entry.Due = std::max(entry.Due + entry.Period, TClock::now());
    else FTimers.erase(found);
    FRunning = Id;
    Lock.unlock();
    callback(Id);
    Lock.lock();
    // Cleared under the lock and then broadcast, so a Kill waiting for this id returns.
    FRunning = 0;
    FCallbackDone.notify_all();
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FCallbackDone;
  std::map<unsigned, TTimerEntry> FTimers;
  unsigned FNextId = 1;
  unsigned FRunning = 0;
  bool FStopping = false;
  std::thread FThread;
};

TTimerThread& Timers() {
  static TTimerThread timers;
  return timers;
}

bool InRange(unsigned Period) { return Period >= kPeriodMin && Period <= kPeriodMax; }

}  // namespace

unsigned timeGetDevCaps(TTimeCaps& Caps) {
  Caps = {kPeriodMin, kPeriodMax};
  return TIMERR_NOERROR;
}

unsigned timeBeginPeriod(unsigned Period) { return InRange(Period) ? TIMERR_NOERROR : TIMERR_NOCANDO; }

unsigned timeEndPeriod(unsigned Period) { return InRange(Period) ? TIMERR_NOERROR : TIMERR_NOCANDO; }

std::uint32_t timeGetTime() { return GetTickCount(); }

unsigned timeSetEvent(unsigned Delay, unsigned, TTimeCallback Callback, unsigned Flags) {
  if (!InRange(Delay) || !Callback) return 0;
  return Timers().Add(Delay, std::move(Callback), (Flags & TIME_PERIODIC) != 0);
}

unsigned timeKillEvent(unsigned TimerId) { return Timers().Kill(TimerId) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM; }
