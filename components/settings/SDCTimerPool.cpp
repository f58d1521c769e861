/*
 * Multiplexes many timer items over one framework timer owned by the pool. The pool keeps raw item
 * pointers in FItems, and each item holds a pointer to that same list so its destructor can take
 * it out. UpdateMainTimer creates and restarts the framework timer; each of its ticks goes through
 * Tick, which blocks re-entry and survives the pool being freed, into HandleTimers. HandleTimers
 * fires every enabled item whose Divisor divides the tick counter.
 */
#include "components/settings/SDCTimerPool.h"

#include <algorithm>
#include <limits>

#include "framework/core/ScopeGuard.h"
#include "framework/core/Timers.h"
#include "framework/core/TypInfo.h"

namespace {

// One step forward, back to 0 where a signed 32-bit count would overflow.
int Advanced(int count) { return count == std::numeric_limits<int>::max() ? 0 : count + 1; }

}  // namespace

// ---------------------------------------------------------------------------
// TSDCTimerItem

TSDCTimerItem::TSDCTimerItem(TSDCTimerPool* APool, std::uint16_t AIdent, std::vector<TSDCTimerItem*>* AList)
    : FPool(APool), FList(AList), FIdent(AIdent), FDivisor(0) {
  if (!FPool || !FList) throw EInvalidOperation(ClassName() + ": Invalid Owner or List");
  // The interval still holds its default of 1000 here, so a pool with MinInterval 250 starts the
  // item at divisor 4.
  FDivisor = FInterval / FPool->MinInterval();
}

TSDCTimerItem::~TSDCTimerItem() {
  FEnabled = false;
  OnTimer = nullptr;
  // Each delete shrinks the pool's list this way, which is what lets the loop in ClearTimers end.
  FList->erase(std::remove(FList->begin(), FList->end(), this), FList->end());
}

void TSDCTimerItem::SetEnabled(bool Value) {
  if (Value == FEnabled || (Value && FCallCount == 0)) return;
  FEnabled = Value;
  FCounter = 0;
}

void TSDCTimerItem::SetInterval(TSDCTimerInterval Value) {
  const TSDCTimerInterval minimum = FPool->MinInterval();
  // With a minimum of 250, the value 750 gives divisor 3 and 700 is ignored. A value of 0 passes
  // the modulo test and becomes the minimum.
  if (Value == FInterval || Value % minimum != 0) return;
  if (Value == 0) Value = minimum;
  FDivisor = Value / minimum;
  FInterval = Value;
  FCounter = 0;
}

void TSDCTimerItem::Timer() {
  if (!FEnabled) return;
  FCounter = Advanced(FCounter);
  // Disabling comes before the firing, so the last call still fires. With CallCount 3, the third
  // firing disables the item. With -1 the counter never matches, since Advanced wraps to 0 and
  // never goes negative.
  if (FCounter == FCallCount) FEnabled = false;
  if (OnTimer) {
    // A copy, for the handler may free this item.
    const TNotifyEvent handler = OnTimer;
    handler(FPool);
  } else {
    FPool->DoTimer(FIdent, FCounter);
  }
}

// ---------------------------------------------------------------------------
// TSDCTimerPool

// MinInterval takes a value only while a form resource is read.
const TMetaClass* TSDCTimerPool::StaticClass() {
  using C = TSDCTimerPool;
  static const TMetaClass Class = DeclareClass<C, TSDCCustomComponent>({
      Published("About", &C::About, &C::SetAbout),
      Published("MinInterval", &C::MinInterval, &C::SetMinInterval).Default(1000),
  });
  return &Class;
}

TSDCTimerPool::TSDCTimerPool(TComponent* AOwner, TSDCTimerInterval AMinInterval)
    : TSDCCustomComponent(AOwner), FMinInterval(AMinInterval) {}

TSDCTimerPool::~TSDCTimerPool() { ClearTimers(); }

int TSDCTimerPool::AddTimer(std::uint16_t Ident, TSDCTimerInterval Interval, TNotifyEvent Handler) {
  const int existing = IndexOfIdent(Ident);
  // A duplicate ident raises a list error that reports the index of the item already present.
  if (existing >= 0) ListIndexError(existing);
  if (Interval < FMinInterval || Interval % FMinInterval != 0)
    throw ESDCTimerPoolError("Interval not compatible with MinInterval property!");
  auto* item = new TSDCTimerItem(this, Ident, &FItems);
  FItems.push_back(item);
  item->SetInterval(Interval);
  item->OnTimer = std::move(Handler);
  UpdateMainTimer(true);
  // The new item was appended, so it sits at the last index.
  return Count() - 1;
}

void TSDCTimerPool::RemoveTimer(std::uint16_t Ident) {
  // While this flag is set, HandleTimers returns at once.
  FRemoving = true;
  const TScopeExit removed([this] { FRemoving = false; });
  TSDCTimerItem* item = ItemByIdent(Ident);
  if (!item) return;
  item->SetEnabled(false);
  item->OnTimer = nullptr;
  delete item;
  // The framework timer is stopped only once no items are left.
  if (FItems.empty()) UpdateMainTimer(false);
}

int TSDCTimerPool::IndexOfIdent(std::uint16_t Ident) const {
  const auto found = std::find_if(FItems.begin(), FItems.end(), [&](const TSDCTimerItem* item) { return item->Ident() == Ident; });
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

TSDCTimerItem* TSDCTimerPool::ItemByIdent(std::uint16_t Ident) const {
  const int index = IndexOfIdent(Ident);
  return index < 0 ? nullptr : FItems[index];
}

TSDCTimerItem* TSDCTimerPool::Items(int Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return FItems[Index];
}

int TSDCTimerPool::ActiveTimers() const {
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const TSDCTimerItem* item) { return item->Enabled(); }));
}

void TSDCTimerPool::ClearTimers() {
  // Stopping first keeps ticks away from the items while they are being deleted.
  UpdateMainTimer(false);
  while (!FItems.empty()) delete FItems.back();
}

void TSDCTimerPool::SetMinInterval(TSDCTimerInterval Value) {
  const bool loading = ComponentState().Contains(TComponentStateFlag::csLoading) ||
                       ComponentState().Contains(TComponentStateFlag::csDesigning);
  // Outside loading or design the value is ignored. So is 0, since items divide by it.
  if (!loading || Value == FMinInterval || Value == 0) return;
  FMinInterval = Value;
}

void TSDCTimerPool::DoTimer(std::uint16_t Ident, int Counter) {
  Fire(OnTimer, this, Ident, Counter);
}

void TSDCTimerPool::UpdateMainTimer(bool Enable) {
  if (Enable && !FTimer) {
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this](TObject*) { Tick(); });
  }
  FActive = false;
  if (FTimer) FTimer->SetEnabled(false);
  if (!Enable || ActiveTimers() == 0) return;
  FTimer->SetInterval(FMinInterval);
  FTimer->SetEnabled(true);
  // Counting starts at 1 on the first tick. An item with divisor 3 fires on ticks 3, 6, 9 and so
  // on, and one with divisor 1 fires on every tick.
  FTickCounter = 1;
  FActive = true;
}

// A handler that raises leaves the pool ready for the next tick; the
// exception goes on to the event loop's handler. One that frees the pool
// ends the tick.
void TSDCTimerPool::Tick() {
  // A tick that arrives while one runs is dropped. The live guard keeps the flag from being
  // cleared on a pool a handler freed.
  if (FInTick) return;
  FInTick = true;
  const TLiveGuard alive(this);
  const TScopeExit tickDone([this, &alive] {
    if (alive) FInTick = false;
  });
  HandleTimers();
}

// The timers as they stand at the tick: one a handler removes or frees
// before its turn makes no tick, and one added makes its first at the next.
void TSDCTimerPool::HandleTimers() {
  if (FRemoving) return;
  const TLiveGuard alive(this);
  ForEachLiving(
      FItems,
      [this](TSDCTimerItem* item) {
        // Example: with MinInterval 250, an item of interval 750 has divisor 3 and fires when the
        // counter is a multiple of 3.
        if (item->Enabled() && FTickCounter % item->Divisor() == 0) item->Timer();
      },
      this);
  // At the int maximum the counter wraps to 0, and because 0 is divisible by every divisor, all
  // enabled items fire on that tick.
  if (alive) FTickCounter = Advanced(FTickCounter);
}
