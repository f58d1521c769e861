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
constexpr int LocaleItemCount = sizeof LocaleItems / sizeof LocaleItems[0];
// The size of the buffer a locale value is set through, with its NUL.
constexpr std::size_t LocaleBufferSize = 2048;

String Percent(int value) { return Format("%d %%", {value}); }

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

String OrUnknown(const String& text) { return text.empty() ? UnknownText : text; }

}  // namespace

TSDCSysInfo::TSDCSysInfo(TComponent* AOwner)
    : TSDCCustomComponent(AOwner),
      FEnvironment(new TStringList),
      FProcessorInfo(new TSDCCPUInfoObject) {}

TSDCSysInfo::~TSDCSysInfo() {
  delete FProcessorInfo;
  delete FEnvironment;
}

String TSDCSysInfo::GetStringInfo(int Index) const {
  switch (Index) {
    case 0: return SDCSysInfoRoutines::CurrentUserName();
    case 1: return RegisteredValue("RegisteredOrganization");
    case 2: return RegisteredValue("RegisteredOwner");
    case 3: {
      const TOSVersionInfo version = OSVersionInfo();
      return Format("%d.%d", {version.Major, version.Minor});
    }
    case 4: return SDCProcs::WindowsFolder();
    case 5: return SDCProcs::SystemFolder();
    // Free resources are a notion of the old 95/98/Me family only.
    case 6:
    case 7:
    case 8: return Percent(0);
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

int TSDCSysInfo::GetIntegerInfo(int Index) const {
  switch (Index) {
    case 0: return OSVersionInfo().Build & 0xFFFF;
    case 7: return ScreenSaverTimeout() / 60;
    case 8: return SystemDefaultLangID();
    case 9: return LocalTimeZone().BiasMinutes;
    case 10: return Screen->Width();
    case 11: return Screen->Height();
    case 12: return Screen->PixelsPerInch();
    default: return 0;
  }
}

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
  return static_cast<std::int64_t>(bytes / 1024);
}

namespace {

constexpr TLockKey LockKeys[] = {TLockKey::NumLock, TLockKey::CapsLock, TLockKey::ScrollLock};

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
    case 2: return LockKeyState(LockKeys[Index]);
    case 3: return DesktopSwitch("Gtk/EnableAnimations");
    case 4: return BellEnabled();
    case 5: return ScreenSaverTimeout() != 0;
    case 6: return HasPlus && DesktopSwitch("Xft/Antialias");
    case 9: return HasPlus;
    default: return false;
  }
}

// Only the lock keys, the bell and the screen saver can be switched: the
// desktop's published settings belong to its settings daemon, and the other
// switches do not exist there.
void TSDCSysInfo::SetBooleanInfo(int Index, bool Value) {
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
  if (Index < 0 || Index >= LocaleItemCount) return "Hallo";
  const String value = LocaleItem(LocaleItems[Index]);
  return value.empty() ? "Hallo" : value;
}

void TSDCSysInfo::SetLocaleInfo(int Index, const String& Value) {
  if (Index < 0 || Index >= LocaleItemCount) return;
  SetLocaleItem(LocaleItems[Index], Value.substr(0, LocaleBufferSize - 1));
}

// The screen keeps its font list sorted.
TStrings* TSDCSysInfo::AllFonts() { return Screen->Fonts(); }

TStrings* TSDCSysInfo::AllPrinters() {
  TStringList* printers = Printer()->Printers();
  printers->SetSorted(true);
  return printers;
}

TStrings* TSDCSysInfo::Environment() {
  FEnvironment->BeginUpdate();
  FEnvironment->Clear();
  for (const String& entry : GetEnvironmentStrings()) FEnvironment->Add(entry);
  FEnvironment->EndUpdate();
  return FEnvironment;
}

int TSDCSysInfo::KeyboardDelay() const { return KeyboardDelaySetting(); }

void TSDCSysInfo::SetKeyboardDelay(int Value) {
  if (Value != KeyboardDelay()) SetKeyboardDelaySetting(Value);
}

int TSDCSysInfo::KeyboardSpeed() const { return KeyboardSpeedSetting(); }

void TSDCSysInfo::SetKeyboardSpeed(int Value) {
  if (Value != KeyboardSpeed()) SetKeyboardSpeedSetting(Value);
}

std::uint8_t TSDCSysInfo::ProcessorNumber() const { return static_cast<std::uint8_t>(ProcessorCount() & 0xFF); }

std::uint8_t TSDCSysInfo::ColorDepth() const {
  return static_cast<std::uint8_t>(SDCSysInfoRoutines::ScreenColorDepth() & 0xFF);
}

// The owner and organisation the system was registered to, where a Windows
// setup keeps them; "(Unknown)" when that key does not exist.
String TSDCSysInfo::RegisteredValue(const String& Name) const {
  TRegistry registry(KEY_READ);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  const String family = SDCSysInfoRoutines::IsWinNT ? "Windows NT" : "Windows";
  if (!registry.OpenKeyReadOnly("\\SOFTWARE\\Microsoft\\" + family + "\\CurrentVersion")) return UnknownText;
  return registry.ReadString(Name);
}
