#pragma once
// A timer pool: any number of timer items multiplexed over one framework
// timer that ticks every MinInterval milliseconds. An item of interval I
// fires on every (I / MinInterval)-th tick.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "components/settings/SDCCustomComponent.h"

class TTimer;
class TSDCTimerPool;

using TSDCTimerInterval = std::uint16_t;
using TSDCTimerPoolEvent = std::function<void(TObject* Sender, std::uint16_t Ident, int Counter)>;

// Raised for an item interval the pool cannot serve.
VORNAXIS_EXCEPTION(ESDCTimerPoolError, Exception)

class TSDCTimerItem : public TObject {
public:
  // Raises EInvalidOperation when the pool or the list is missing.
  TSDCTimerItem(TSDCTimerPool* APool, std::uint16_t AIdent, std::vector<TSDCTimerItem*>* AList);
  // Disables the item and takes it out of its list.
  ~TSDCTimerItem() override;

  std::uint16_t Ident() const { return FIdent; }
  // How often the item fires before it disables itself; -1 is unlimited.
  int CallCount() const { return FCallCount; }
  void SetCallCount(int Value) { FCallCount = Value; }
  // Firings since the item was last enabled or given an interval.
  int Counter() const { return FCounter; }
  bool Enabled() const { return FEnabled; }
  // Enabling is refused while CallCount is 0; any change restarts Counter.
  void SetEnabled(bool Value);
  TSDCTimerInterval Interval() const { return FInterval; }
  // 0 stands for the pool's minimum interval; values that are no multiple of
  // it are ignored.
  void SetInterval(TSDCTimerInterval Value);
  int Divisor() const { return FDivisor; }

  // Fires the item once (nothing while disabled).
  void Timer();

  TNotifyEvent OnTimer;

private:
  TSDCTimerPool* FPool;  // raw: owner: the pool, which frees its items
  std::vector<TSDCTimerItem*>* FList;
  std::uint16_t FIdent;
  int FCallCount = -1;
  int FCounter = 0;
  bool FEnabled = true;
  TSDCTimerInterval FInterval = 1000;
  int FDivisor;
};

class TSDCTimerPool : public TSDCCustomComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCTimerPool(TComponent* AOwner, TSDCTimerInterval AMinInterval = 1000);
  ~TSDCTimerPool() override;

  // Adds an item and answers its list index. Raises EListError for an ident
  // already present and ESDCTimerPoolError for an interval that is smaller
  // than MinInterval or no multiple of it.
  int AddTimer(std::uint16_t Ident, TSDCTimerInterval Interval, TNotifyEvent Handler);
  void RemoveTimer(std::uint16_t Ident);
  int IndexOfIdent(std::uint16_t Ident) const;
  TSDCTimerItem* ItemByIdent(std::uint16_t Ident) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  TSDCTimerItem* Items(int Index) const;
  // The number of enabled items.
  int ActiveTimers() const;
  // Stops the pool's timer and frees every item, last first.
  void ClearTimers();
  // True while the pool's own timer runs.
  bool Active() const { return FActive; }

  TSDCTimerInterval MinInterval() const { return FMinInterval; }
  // Takes effect only while the pool is being loaded.
  void SetMinInterval(TSDCTimerInterval Value);

  // Fires for items without a handler of their own.
  TSDCTimerPoolEvent OnTimer;

protected:
  friend class TSDCTimerItem;
  virtual void DoTimer(std::uint16_t Ident, int Counter);
  // One tick of the pool's timer: fires the items due on it.
  void Tick();

private:
  void UpdateMainTimer(bool Enable);
  void HandleTimers();

  TSDCTimerInterval FMinInterval;
  std::vector<TSDCTimerItem*> FItems;
  std::unique_ptr<TTimer> FTimer;
  int FTickCounter = 0;
  bool FActive = false;
  bool FInTick = false;
  bool FRemoving = false;
};
