/*
 * Exposes system and desktop information as published properties of a component, every value taken
 * from the system at the moment it is read. Typed reader methods pick a value by an index:
 * strings, integers, memory sizes in kibibytes, switches and locale items, the last through a
 * table of the system's locale item numbers. The setters change the live system setting and write
 * only when the new value differs from the current one. The environment list is an owned list that
 * is refilled at each read. The font and printer lists are the screen's and the printer's own
 * lists, handed out directly.
 */
#include "components/settings/SDCSysInfo.h"

#include "components/settings/SDCProcs.h"
#include "components/settings/SDCSysInfoRoutines.h"
#include "framework/core/FileSystem.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Printers.h"
#include "framework/core/Registry.h"
#include "framework/core/Shell.h"
#include "framework/graphics/Display.h"

using SDCSysInfoRoutines::UnknownText;

namespace {

// The system's item numbers of the locale properties, by property index.
constexpr int LocaleItems[] = {0x1009, 0x19, 0x1B, 0x11, 0x100C, 0x100D, 0x12, 0x0D, 0x1C, 0x1010,
                               0x23,   0x28, 0x29, 0x14, 0x1D,   0x0E,   0x10, 0x0C, 0x20, 0x16,
                               0x18,   0x17, 0x51, 0x50, 0x1F,   0x0F,   0x1E, 0x1003};
// Derived from the table, so adding an entry needs no other change; the table has 28 entries,
// valid indices 0 to 27.
constexpr int LocaleItemCount = sizeof LocaleItems / sizeof LocaleItems[0];
// The size of the buffer a locale value is set through, with its NUL.
constexpr std::size_t LocaleBufferSize = 2048;

// "%%" is a literal percent sign, so Percent(37) gives "37 %".
String Percent(int value) { return Format("%d %%", {value}); }

// Maps known processor type numbers to names: 2000, 3000 and 4000 all become "Mips R" plus the
// number, e.g. "Mips R4000". Any other number is returned as its digits, e.g. 8664 as "8664".
String ProcessorTypeName(int number) {
  switch (number) {
    case 386: return "Intel 386";
    case 486: return "Intel 486";
    case 586: return "Intel Pentium";
    case 2000:
    case 3000:
    case 4000: return "Mips R" + IntToStr(number);
    case 21064: return "Alpha 21064";
    default: return IntToStr(number);
  }
}

// An empty system answer becomes UnknownText, so these properties never read as empty.
String OrUnknown(const String& text) { return text.empty() ? UnknownText : text; }

}  // namespace

// Every value is the system's at the moment it is read, so none is stored;
// writing one of the settings changes it for the whole desktop, writing any
// other changes nothing.
const TMetaClass* TSDCSysInfo::StaticClass() {
  using C = TSDCSysInfo;
  // The lists and ProcessorInfo are marked Stored(false), so a form stream never writes them.
  static const TMetaClass Class = DeclareClass<C, TSDCCustomComponent>({
      Published("About", &C::About, &C::SetAbout),
      PublishedSystemValue<C>("CurrentUser", &C::CurrentUser),
      PublishedSystemValue<C>("RegisteredCompany", &C::RegisteredCompany),
      PublishedSystemValue<C>("RegisteredOwner", &C::RegisteredOwner),
      PublishedSystemValue<C>("VersionWIN", &C::VersionWIN),
      PublishedSystemValue<C>("WinPath", &C::WinPath),
      PublishedSystemValue<C>("WinSysPath", &C::WinSysPath),
      PublishedSystemValue<C>("FreeGdiRes", &C::FreeGdiRes),
      PublishedSystemValue<C>("FreeUsrRes", &C::FreeUsrRes),
      PublishedSystemValue<C>("FreeSysRes", &C::FreeSysRes),
      PublishedSystemValue<C>("MemoryLoaded", &C::MemoryLoaded),
      PublishedSystemValue<C>("Platform", &C::Platform),
      PublishedSystemValue<C>("TempPath", &C::TempPath),
      PublishedSystemValue<C>("Computername", &C::Computername),
      PublishedSystemValue<C>("ProcessorType", &C::ProcessorType),
      PublishedSystemValue<C>("DefaultLanguageString", &C::DefaultLanguageString),
      PublishedSystemValue<C>("TimeZone", &C::TimeZone),
      PublishedSystemValue<C>("BuildNumber", &C::BuildNumber),
      PublishedSystemValue<C>("ScreenSaverDelay", &C::ScreenSaverDelay),
      PublishedSystemValue<C>("DefaultLanguageID", &C::DefaultLanguageID),
      PublishedSystemValue<C>("TimeZoneDiff", &C::TimeZoneDiff),
      PublishedSystemValue<C>("ScreenWidth", &C::ScreenWidth),
      PublishedSystemValue<C>("ScreenHeight", &C::ScreenHeight),
      PublishedSystemValue<C>("ScreenPPi", &C::ScreenPPi),
      PublishedSystemValue<C>("MemPhysTotal", &C::MemPhysTotal),
      PublishedSystemValue<C>("MemPhysFree", &C::MemPhysFree),
      PublishedSystemValue<C>("MemVirtTotal", &C::MemVirtTotal),
      PublishedSystemValue<C>("MemVirtFree", &C::MemVirtFree),
      PublishedSystemValue<C>("MemPageTotal", &C::MemPageTotal),
      PublishedSystemValue<C>("MemPageFree", &C::MemPageFree),
      PublishedSystemValue<C>("MemVirtExtended", &C::MemVirtExtended),
      PublishedSystemSetting<C>("NumLockState", &C::NumLockState, &C::SetNumLockState),
      PublishedSystemSetting<C>("CapsLockState", &C::CapsLockState, &C::SetCapsLockState),
      PublishedSystemSetting<C>("ScrollLockState", &C::ScrollLockState, &C::SetScrollLockState),
      PublishedSystemSetting<C>("WindowAnimation", &C::WindowAnimation, &C::SetWindowAnimation),
      PublishedSystemSetting<C>("WarningBeep", &C::WarningBeep, &C::SetWarningBeep),
      PublishedSystemSetting<C>("ScreenSaveActive", &C::ScreenSaveActive, &C::SetScreenSaveActive),
      PublishedSystemSetting<C>("FontSmoothing", &C::FontSmoothing, &C::SetFontSmoothing),
      PublishedSystemSetting<C>("DragFullWindows", &C::DragFullWindows, &C::SetDragFullWindows),
      PublishedSystemSetting<C>("SnapToDefaultButton", &C::SnapToDefaultButton, &C::SetSnapToDefaultButton),
      PublishedSystemValue<C>("PlusAvailable", &C::PlusAvailable),
      Published("AllFonts", &C::AllFonts).Stored(false),
      Published("AllPrinters", &C::AllPrinters).Stored(false),
      Published("Environment", &C::Environment).Stored(false),
      PublishedSystemValue<C>("ProcessorNumber", &C::ProcessorNumber),
      PublishedSystemValue<C>("ColorDepth", &C::ColorDepth),
      Published("ProcessorInfo", &C::ProcessorInfo).Stored(false),
      PublishedSystemSetting<C>("KeyboardDelay", &C::KeyboardDelay, &C::SetKeyboardDelay),
      PublishedSystemSetting<C>("KeyboardSpeed", &C::KeyboardSpeed, &C::SetKeyboardSpeed),
      PublishedSystemSetting<C>("LocaleCalendarType", &C::LocaleCalendarType, &C::SetLocaleCalendarType),
      PublishedSystemSetting<C>("LocaleCurrencyDigits", &C::LocaleCurrencyDigits, &C::SetLocaleCurrencyDigits),
      PublishedSystemSetting<C>("LocaleICurrency", &C::LocaleICurrency, &C::SetLocaleICurrency),
      PublishedSystemSetting<C>("LocaleDigits", &C::LocaleDigits, &C::SetLocaleDigits),
      PublishedSystemSetting<C>("LocaleFirstDayOfWeek", &C::LocaleFirstDayOfWeek, &C::SetLocaleFirstDayOfWeek),
      PublishedSystemSetting<C>("LocaleFirstWeekOfYear", &C::LocaleFirstWeekOfYear, &C::SetLocaleFirstWeekOfYear),
      PublishedSystemSetting<C>("LocaleZero", &C::LocaleZero, &C::SetLocaleZero),
      PublishedSystemSetting<C>("LocaleMeasureSystem", &C::LocaleMeasureSystem, &C::SetLocaleMeasureSystem),
      PublishedSystemSetting<C>("LocaleNegativeCurrencyFormat", &C::LocaleNegativeCurrencyFormat, &C::SetLocaleNegativeCurrencyFormat),
      PublishedSystemSetting<C>("LocaleNegativeNumberFormat", &C::LocaleNegativeNumberFormat, &C::SetLocaleNegativeNumberFormat),
      PublishedSystemSetting<C>("LocaleTime", &C::LocaleTime, &C::SetLocaleTime),
      PublishedSystemSetting<C>("LocaleMorningSymbol", &C::LocaleMorningSymbol, &C::SetLocaleMorningSymbol),
      PublishedSystemSetting<C>("LocaleAfternoonSymbol", &C::LocaleAfternoonSymbol, &C::SetLocaleAfternoonSymbol),
      PublishedSystemSetting<C>("LocaleCurrencySymbol", &C::LocaleCurrencySymbol, &C::SetLocaleCurrencySymbol),
      PublishedSystemSetting<C>("LocaleDateSeparator", &C::LocaleDateSeparator, &C::SetLocaleDateSeparator),
      PublishedSystemSetting<C>("LocaleDecimalSeparator", &C::LocaleDecimalSeparator, &C::SetLocaleDecimalSeparator),
      PublishedSystemSetting<C>("LocaleNumericGrouping", &C::LocaleNumericGrouping, &C::SetLocaleNumericGrouping),
      PublishedSystemSetting<C>("LocaleListSeparator", &C::LocaleListSeparator, &C::SetLocaleListSeparator),
      PublishedSystemSetting<C>("LocaleLongDateFormat", &C::LocaleLongDateFormat, &C::SetLocaleLongDateFormat),
      PublishedSystemSetting<C>("LocaleMonthDecimalSeparator", &C::LocaleMonthDecimalSeparator, &C::SetLocaleMonthDecimalSeparator),
      PublishedSystemSetting<C>("LocaleCurrencyGrouping", &C::LocaleCurrencyGrouping, &C::SetLocaleCurrencyGrouping),
      PublishedSystemSetting<C>("LocaleThousandSeparator", &C::LocaleThousandSeparator, &C::SetLocaleThousandSeparator),
      PublishedSystemSetting<C>("LocaleNegativeSign", &C::LocaleNegativeSign, &C::SetLocaleNegativeSign),
      PublishedSystemSetting<C>("LocalePositiveSign", &C::LocalePositiveSign, &C::SetLocalePositiveSign),
      PublishedSystemSetting<C>("LocaleShortDateFormat", &C::LocaleShortDateFormat, &C::SetLocaleShortDateFormat),
      PublishedSystemSetting<C>("LocaleThousand", &C::LocaleThousand, &C::SetLocaleThousand),
      PublishedSystemSetting<C>("LocaleTimeSeparator", &C::LocaleTimeSeparator, &C::SetLocaleTimeSeparator),
      PublishedSystemSetting<C>("LocaleShortTimeFormat", &C::LocaleShortTimeFormat, &C::SetLocaleShortTimeFormat),
  });
  return &Class;
}

// FEnvironment starts empty and is filled only when Environment() is read; both objects live as
// long as the component.
TSDCSysInfo::TSDCSysInfo(TComponent* AOwner)
    : TSDCCustomComponent(AOwner),
      FEnvironment(std::make_unique<TStringList>()),
      FProcessorInfo(std::make_unique<TSDCCPUInfoObject>()) {}


// Any index outside 0 to 15 returns an empty string.
String TSDCSysInfo::GetStringInfo(int Index) const {
  switch (Index) {
    case 0: return SDCSysInfoRoutines::CurrentUserName();
    case 1: return RegisteredValue("RegisteredOrganization");
    case 2: return RegisteredValue("RegisteredOwner");
    case 3: {
      const TOSVersionInfo version = OSVersionInfo();
      // Only major and minor version, e.g. major 10 and minor 0 give "10.0".
      return Format("%d.%d", {version.Major, version.Minor});
    }
    case 4: return SDCProcs::WindowsFolder();
    case 5: return SDCProcs::SystemFolder();
    // Free resources are a notion of the old 95/98/Me family only.
    case 6:
    case 7:
    case 8: return Percent(0);
    // The memory status is queried afresh at each call.
    case 9: return Percent(SDCSysInfoRoutines::QueryMemoryStatus().LoadPercent);
    case 10: return OrUnknown(OSVersionInfo().SystemName);
    case 11: return GetTempPath();
    case 12: return OrUnknown(LocalComputerName());
    case 13: return ProcessorTypeName(ProcessorTypeNumber());
    case 14: return DefaultLanguageName();
    case 15: return LocalTimeZone().StandardName;
    default: return {};
  }
}

// Indices 1 to 6 fall to the default 0 here; GetMemoryInfo answers exactly those indices.
int TSDCSysInfo::GetIntegerInfo(int Index) const {
  switch (Index) {
    // Only the low 16 bits of the build are kept, e.g. a build of 0x12345 reads 0x2345.
    case 0: return OSVersionInfo().Build & 0xFFFF;
    // Seconds to whole minutes, truncated: a 630-second timeout reads 10.
    case 7: return ScreenSaverTimeout() / 60;
    case 8: return SystemDefaultLangID();
    case 9: return LocalTimeZone().BiasMinutes;
    case 10: return Screen->Width();
    case 11: return Screen->Height();
    case 12: return Screen->PixelsPerInch();
    default: return 0;
  }
}

// Queries the memory status once per call, then converts the chosen field to kibibytes,
// truncating, e.g. 8589934592 bytes gives 8388608. An index outside 1 to 6 gives 0.
std::int64_t TSDCSysInfo::GetMemoryInfo(int Index) const {
  const TMemoryStatus status = SDCSysInfoRoutines::QueryMemoryStatus();
  std::uint64_t bytes = 0;
  switch (Index) {
    case 1: bytes = status.PhysTotal; break;
    case 2: bytes = status.PhysAvailable; break;
    case 3: bytes = status.VirtTotal; break;
    case 4: bytes = status.VirtAvailable; break;
    case 5: bytes = status.PageTotal; break;
    case 6: bytes = status.PageAvailable; break;
    default: break;
  }
  // Dividing before the signed cast keeps even the largest unsigned byte count within
  // std::int64_t.
  return static_cast<std::int64_t>(bytes / 1024);
}

namespace {

// The order matches indices 0 to 2 of GetBooleanInfo and SetBooleanInfo.
constexpr TLockKey LockKeys[] = {TLockKey::NumLock, TLockKey::CapsLock, TLockKey::ScrollLock};

// A missing setting reads as 0, and only a positive value counts as on.
bool DesktopSwitch(const String& Name) { return DesktopSetting(Name).value_or(0) > 0; }

}  // namespace

// The switches come from the desktop: the lock keys, the bell and the screen
// saver from the X server, window animation and font smoothing from what
// its settings daemon publishes. Full-window dragging and snapping to the
// default button have no counterpart there and read false.
bool TSDCSysInfo::GetBooleanInfo(int Index) const {
  using SDCSysInfoRoutines::HasPlus;
  switch (Index) {
    case 0:
    case 1:
    // Only cases 0 to 2 reach here, so the index stays within LockKeys' three entries.
    case 2: return LockKeyState(LockKeys[Index]);
    case 3: return DesktopSwitch("Gtk/EnableAnimations");
    case 4: return BellEnabled();
    case 5: return ScreenSaverTimeout() != 0;
    // Without HasPlus, font smoothing reads false whatever the desktop publishes.
    case 6: return HasPlus && DesktopSwitch("Xft/Antialias");
    case 9: return HasPlus;
    // Any index not listed, including 7 and 8, reads false.
    default: return false;
  }
}

// Only the lock keys, the bell and the screen saver can be switched: the
// desktop's published settings belong to its settings daemon, and the other
// switches do not exist there.
void TSDCSysInfo::SetBooleanInfo(int Index, bool Value) {
  // Returns before any system call when the switch already has the wanted value. For an index
  // without a setter the value never changes, so the call does nothing either way.
  if (Value == GetBooleanInfo(Index)) return;
  switch (Index) {
    case 0:
    case 1:
    case 2: SetLockKeyState(LockKeys[Index], Value); break;
    case 4: SetBellEnabled(Value); break;
    case 5: SetScreenSaverEnabled(Value); break;
    default: break;
  }
}

String TSDCSysInfo::GetLocaleInfo(int Index) const {
  // The bounds check keeps LocaleItems from being indexed outside its entries.
  if (Index < 0 || Index >= LocaleItemCount) return "Hallo";
  const String value = LocaleItem(LocaleItems[Index]);
  return value.empty() ? "Hallo" : value;
}

void TSDCSysInfo::SetLocaleInfo(int Index, const String& Value) {
  if (Index < 0 || Index >= LocaleItemCount) return;
  // Cut to 2047 bytes so the value and its terminating NUL fit the 2048-byte buffer; an index out
  // of range changes nothing.
  SetLocaleItem(LocaleItems[Index], Value.substr(0, LocaleBufferSize - 1));
}

// The screen keeps its font list sorted.
TStrings* TSDCSysInfo::AllFonts() { return Screen->Fonts(); }

// Sorts the printer object's own list in place and returns that same list, so the sorting stays in
// effect for every other user of it.
TStrings* TSDCSysInfo::AllPrinters() {
  TStringList* printers = Printer()->Printers();
  printers->SetSorted(true);
  return printers;
}

// Refilled on every read, so the list shows the environment as it is now. The returned pointer
// stays the same across calls while its contents are replaced. BeginUpdate and EndUpdate wrap the
// clear and the adds, so observers see one change instead of one per line.
TStrings* TSDCSysInfo::Environment() {
  FEnvironment->BeginUpdate();
  FEnvironment->Clear();
  for (const String& entry : GetEnvironmentStrings()) FEnvironment->Add(entry);
  FEnvironment->EndUpdate();
  return FEnvironment.get();
}

int TSDCSysInfo::KeyboardDelay() const { return KeyboardDelaySetting(); }

void TSDCSysInfo::SetKeyboardDelay(int Value) {
  // Writes the system setting only when the value differs, which avoids a needless system-wide
  // change.
  if (Value != KeyboardDelay()) SetKeyboardDelaySetting(Value);
}

int TSDCSysInfo::KeyboardSpeed() const { return KeyboardSpeedSetting(); }

void TSDCSysInfo::SetKeyboardSpeed(int Value) {
  if (Value != KeyboardSpeed()) SetKeyboardSpeedSetting(Value);
}

// Only the low 8 bits are kept, so a count of 300 processors reads 44.
std::uint8_t TSDCSysInfo::ProcessorNumber() const { return static_cast<std::uint8_t>(ProcessorCount() & 0xFF); }

std::uint8_t TSDCSysInfo::ColorDepth() const {
  return static_cast<std::uint8_t>(SDCSysInfoRoutines::ScreenColorDepth() & 0xFF);
}

// The owner and organisation the system was registered to, where a Windows
// setup keeps them; "(Unknown)" when that key does not exist.
String TSDCSysInfo::RegisteredValue(const String& Name) const {
  // Read access only, so the lookup needs no write rights on the machine-wide key.
  TRegistry registry(KEY_READ);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  const String family = SDCSysInfoRoutines::IsWinNT ? "Windows NT" : "Windows";
  // The key path depends on the system family, "Windows NT" or "Windows", under
  // SOFTWARE\Microsoft.
  if (!registry.OpenKeyReadOnly("\\SOFTWARE\\Microsoft\\" + family + "\\CurrentVersion")) return UnknownText;
  return registry.ReadString(Name);
}
