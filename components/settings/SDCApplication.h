#pragma once
// The settings components' process-wide application object, made when the
// program starts and freed when it ends: global switches, the
// previous-instance flag (its lock is held while the program runs), a timer
// pool ticking every 50 ms with up to 250 pool timers, an internal settings
// store, the registry base path of the settings store, the high-resolution
// counter's frequency and the size of the system's check-box glyphs. TSDCTimer
// is the light timer the components' controls use: a pool item or a
// framework timer of its own.

#include <array>
#include <cstdint>
#include <memory>

#include "components/settings/SDCProcs.h"
#include "components/settings/SDCTimerPool.h"
#include "framework/graphics/Graphics.h"

class TBitmap;
class TNamedLock;
class TSDCIniCtrl;
class TTimer;

// Raised with EOutOfResources when no further timer can be had.
inline constexpr const char* SSDCOutOfTimers = "Not enough timers available";

class TSDCApplication : public TComponent {
public:
  // The first identifier of the pool timers, and their number.
  static constexpr std::uint16_t PoolTimerBase = 0xFD00;
  static constexpr int PoolTimerSlots = 250;

  TSDCApplication();
  ~TSDCApplication() override;

  // Whether another copy of the same executable (same upper-cased file name,
  // any folder) was running when this object was made.
  bool PreviousInstance() const { return FPreviousInstance; }
  std::uint32_t Options() const { return FOptions; }
  // The message the components' controls receive when the theme changes.
  static constexpr unsigned CM_SDCTHEMECHANGED = 0xB0D6;

  // Whether the framework reports an active visual style.
  bool SystemThemeActive() const;
  // The themed-drawing switch, while a visual style is active.
  bool ThemedDrawing() const { return FThemedDrawing && SystemThemeActive(); }
  // Switching on needs an active style; a change is told to every visible
  // form and its windowed controls.
  void SetThemedDrawing(bool Value);
  // The switch follows the system again, without telling anyone.
  void ResetThemedDrawing() { FThemedDrawing = SystemThemeActive(); }

  // "Software\" + the application's title + "\"; the executable's full
  // path in place of an empty title.
  String RegistryBasePath() const;

  // An 8 x 8 pattern: Color where x + y is odd, white elsewhere. The bitmap
  // stays the application object's; it is redrawn only for a new colour.
  TBitmap* CheckerBitmap(TColor Color);

  const String& LogName() const { return FLogName; }
  // An empty name means the executable's name with ".LOG"; a name without
  // extension gets ".LOG"; the folder comes from the log path prefix.
  void SetLogName(const String& Name);

  // Takes the lowest free slot and adds a pool item for it; answers its
  // identifier, or 0 when every slot is taken.
  std::uint16_t AddPoolTimer(TSDCTimerInterval Interval, TNotifyEvent Handler);
  void RemovePoolTimer(std::uint16_t Id);
  TSDCTimerItem* PoolTimerItem(std::uint16_t Id) const;

  TSDCTimerPool* TimerPool() const { return FTimerPool.get(); }
  TSDCIniCtrl* IniCtrl() const { return FIniCtrl.get(); }
  // Ticks a second of the high-resolution counter.
  std::int64_t PerformanceFrequency() const { return FPerformanceFrequency; }
  // One glyph of the system's check-box strip (four columns, three rows).
  int CheckBoxGlyphWidth() const { return FCheckBoxGlyphWidth; }
  int CheckBoxGlyphHeight() const { return FCheckBoxGlyphHeight; }

private:
  void BroadcastThemeChange();

  std::uint32_t FOptions = 0x36;
  bool FThemedDrawing = true;
  bool FPreviousInstance = false;
  TSDCPathPrefix FLogPrefix = TSDCPathPrefix::ppProgram;
  String FLogName;
  TColor FPatternColor = clNone;
  std::unique_ptr<TBitmap> FPatternBitmap;
  std::unique_ptr<TNamedLock> FInstanceLock;
  std::unique_ptr<TSDCTimerPool> FTimerPool;
  std::unique_ptr<TSDCIniCtrl> FIniCtrl;
  std::array<bool, PoolTimerSlots> FSlotTaken{};
  std::int64_t FPerformanceFrequency = 0;
  int FCheckBoxGlyphWidth = 0;
  int FCheckBoxGlyphHeight = 0;
};

// The process-wide application object.
TSDCApplication* SDCApplication();

class TSDCTimer : public TObject {
public:
  // Starts at once (see Start).
  TSDCTimer(TSDCTimerInterval AInterval, bool AUseGlobal, bool AEnabled, TNotifyEvent AOnTimer);
  ~TSDCTimer() override;

  // A global timer takes a pool item, its interval rounded up to a multiple
  // of 50 ms (raising EOutOfResources when the pool is full); otherwise the
  // timer runs a framework timer of its own.
  void Start();
  void Stop();

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TSDCTimerInterval Interval() const { return FInterval; }
  void SetInterval(TSDCTimerInterval Value);
  bool UseGlobal() const { return FUseGlobal; }
  std::uint16_t TimerID() const { return FTimerID; }

  TNotifyEvent OnTimer;

protected:
  virtual void DoTimer();

private:
  TSDCTimerInterval FInterval;
  bool FUseGlobal;
  bool FEnabled;
  std::uint16_t FTimerID = 0;
  std::unique_ptr<TTimer> FOwnTimer;
};
