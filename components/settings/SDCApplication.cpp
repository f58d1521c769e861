/*
 * Runs the settings components' single application object and their light timer. The object is
 * made on the first call to SDCApplication, which a file-scope constant forces during start-up,
 * and it owns the instance lock, the timer pool and the settings store. Pool timers get
 * identifiers from a slot table the object keeps; TSDCTimer either borrows one of them and looks
 * its item up again on each change, or owns a framework timer.
 */
#include "components/settings/SDCApplication.h"

#include "components/settings/SDCIniCtrl.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/core/FileSystem.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ThemeChanges.h"
#include "framework/core/Shell.h"
#include "framework/core/SystemInfo.h"
#include "framework/graphics/Themes.h"
#include "framework/core/Timers.h"

namespace {

constexpr TSDCTimerInterval PoolMinInterval = 50;
// The system's check-box bitmap: a strip of 4 x 3 glyphs of 13 x 13 pixels.
constexpr int CheckBoxStripWidth = 52, CheckBoxStripHeight = 39;

String ExecutableName() { return ParamStr(0); }

}  // namespace

// ---------------------------------------------------------------------------
// TSDCApplication

TSDCApplication::TSDCApplication() : TComponent(nullptr) {
  SetLogName("");
  // The lock is named after the upper-cased executable file name without its folder, so copies
  // started from different folders share one lock.
  FInstanceLock = std::make_unique<TNamedLock>(UpperCase(ExtractFileName(ExecutableName())));
  FPreviousInstance = FInstanceLock->AlreadyExisted();
  FTimerPool = std::make_unique<TSDCTimerPool>(nullptr, PoolMinInterval);
  FIniCtrl = std::make_unique<TSDCIniCtrl>(nullptr);
  FPerformanceFrequency = QueryPerformanceFrequency();
  FCheckBoxGlyphWidth = CheckBoxStripWidth / 4;
  FCheckBoxGlyphHeight = CheckBoxStripHeight / 3;
}

TSDCApplication::~TSDCApplication() {
  // The settings store and the bitmap are freed before the timer pool, and the instance lock goes
  // last, so it stays held until everything else is gone.
  FIniCtrl.reset();
  FPatternBitmap.reset();
  FTimerPool.reset();
  FInstanceLock.reset();
}

String TSDCApplication::RegistryBasePath() const {
  const String title = Application ? Application->Title() : String();
  return "Software\\" + (title.empty() ? ExecutableName() : title) + "\\";
}

bool TSDCApplication::SystemThemeActive() const { return IsThemeActive(); }

// The visual-style library is always there, and there is no designer, so
// every change goes on to the application's window and the forms.
void TSDCApplication::SetThemedDrawing(bool Value) {
  // Switching off is always accepted; switching on is ignored while the system reports no active
  // style.
  if (Value == FThemedDrawing || (Value && !SystemThemeActive())) return;
  FThemedDrawing = Value;
  if (Application) SendMessage(Application->Handle(), WM_THEMECHANGED, 0, 0);
  SetThemeAppProperties(Value ? STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS : 0);
  BroadcastThemeChange();
}

void TSDCApplication::BroadcastThemeChange() {
  std::vector<TCustomForm*> forms;
  // The forms are copied out first, so a form that is freed while it handles the message cannot
  // shift the list being walked.
  for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i));
  ForEachLiving(forms, [](TCustomForm* form) {
    if (!form->Visible()) return;
    const TLiveGuard alive(form);
    TMessage message{CM_SDCTHEMECHANGED};
    form->Broadcast(message);
    // The guard is checked before each later step, so nothing more goes to a form that the
    // broadcast to its controls freed.
    if (alive) NotifyThemeChangedBelow(form);
    if (alive) form->Perform(WM_THEMECHANGED);
  });
}

TBitmap* TSDCApplication::CheckerBitmap(TColor Color) {
  if (Color == FPatternColor && FPatternBitmap) return FPatternBitmap.get();
  constexpr int Size = 8;
  // The white fill happens only once; later colours repaint only the odd cells, so the even cells
  // stay white.
  if (!FPatternBitmap) {
    FPatternBitmap = std::make_unique<TBitmap>(Size, Size);
    FPatternBitmap->Canvas()->Brush()->SetColor(clWhite);
    FPatternBitmap->Canvas()->FillRect(Rect(0, 0, Size, Size));
  }
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      if ((x + y) % 2 == 1) FPatternBitmap->Canvas()->SetPixels(x, y, Color);
  FPatternColor = Color;
  return FPatternBitmap.get();
}

void TSDCApplication::SetLogName(const String& Name) {
  // With an empty name, "Tool.exe" gives "Tool.LOG"; the name "Report" gives "Report.LOG".
  String name = Name.empty() ? ChangeFileExt(ExecutableName(), ".LOG") : Name;
  if (ExtractFileExt(name).empty()) name += ".LOG";
  FLogName = FLogPrefix == TSDCPathPrefix::ppFixed ? name : SDCProcs::PrefixFolder(FLogPrefix, true) + ExtractFileName(name);
}

std::uint16_t TSDCApplication::AddPoolTimer(TSDCTimerInterval Interval, TNotifyEvent Handler) {
  for (int slot = 0; slot < PoolTimerSlots; ++slot) {
    if (FSlotTaken[slot]) continue;
    // Slot 0 gives 0xFD01 and slot 249 gives 0xFDFA, so an identifier is never 0, and 0 can mean
    // failure.
    const auto id = static_cast<std::uint16_t>(PoolTimerBase + slot + 1);
    if (FTimerPool->AddTimer(id, Interval, std::move(Handler)) < 0) return 0;
    FSlotTaken[slot] = true;
    return id;
  }
  return 0;
}

void TSDCApplication::RemovePoolTimer(std::uint16_t Id) {
  if (Id <= PoolTimerBase || Id > PoolTimerBase + PoolTimerSlots) return;
  FTimerPool->RemoveTimer(Id);
  FSlotTaken[Id - PoolTimerBase - 1] = false;
}

TSDCTimerItem* TSDCApplication::PoolTimerItem(std::uint16_t Id) const { return FTimerPool->ItemByIdent(Id); }

TSDCApplication* SDCApplication() {
  // The object lives in a function-local static, made on the first call and destroyed when the
  // program ends.
  static const std::unique_ptr<TSDCApplication> application = std::make_unique<TSDCApplication>();
  return application.get();
}

namespace {
// Made when the program starts, before its entry runs (a unit that asks for
// it earlier still finds it), and freed when the program ends.
TSDCApplication* const ApplicationAtStartUp = SDCApplication();
}  // namespace

// ---------------------------------------------------------------------------
// TSDCTimer

TSDCTimer::TSDCTimer(TSDCTimerInterval AInterval, bool AUseGlobal, bool AEnabled, TNotifyEvent AOnTimer)
    : OnTimer(std::move(AOnTimer)), FInterval(AInterval), FUseGlobal(AUseGlobal), FEnabled(AEnabled) {
  Start();
}

TSDCTimer::~TSDCTimer() { Stop(); }

void TSDCTimer::Start() {
  // Stopping first lets Start be called again: the old pool item or own timer is released before a
  // new one is taken.
  Stop();
  if (FUseGlobal) {
    // Rounded in 16 bits: an interval too close to the limit wraps and is refused.
    const auto rounded = static_cast<TSDCTimerInterval>((FInterval + PoolMinInterval - 1) / PoolMinInterval * PoolMinInterval);
    // The handler captures this, so Stop, which runs from the destructor, must clear it before the
    // timer is gone.
    FTimerID = SDCApplication()->AddPoolTimer(rounded, [this](TObject*) { DoTimer(); });
    if (FTimerID == 0) throw EOutOfResources(SSDCOutOfTimers);
    SDCApplication()->PoolTimerItem(FTimerID)->SetEnabled(FEnabled);
  } else {
    FOwnTimer = std::make_unique<TTimer>(nullptr);
    // The own timer stays disabled while its interval and handler are set, and is enabled at the
    // end only if FEnabled.
    FOwnTimer->SetEnabled(false);
    FOwnTimer->SetInterval(FInterval);
    FOwnTimer->SetOnTimer([this](TObject*) { DoTimer(); });
    FOwnTimer->SetEnabled(FEnabled);
  }
}

void TSDCTimer::Stop() {
  if (FUseGlobal && FTimerID != 0) {
    TSDCTimerItem* item = SDCApplication()->PoolTimerItem(FTimerID);
    // The item is disabled and its handler cleared before removal, so it cannot call back into
    // this timer.
    item->SetEnabled(false);
    item->OnTimer = nullptr;
    SDCApplication()->RemovePoolTimer(FTimerID);
    FTimerID = 0;
  } else if (FOwnTimer) {
    FOwnTimer->SetEnabled(false);
    FOwnTimer.reset();
  }
}

void TSDCTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  if (FOwnTimer) FOwnTimer->SetEnabled(Value);
  if (FTimerID != 0) SDCApplication()->PoolTimerItem(FTimerID)->SetEnabled(Value);
}

void TSDCTimer::SetInterval(TSDCTimerInterval Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  if (FOwnTimer) FOwnTimer->SetInterval(Value);
  if (FTimerID != 0) SDCApplication()->PoolTimerItem(FTimerID)->SetInterval(Value);
}

void TSDCTimer::DoTimer() {
  Fire(OnTimer, this);
}
