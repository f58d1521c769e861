/*
 * Each named accessor below is a one-line wrapper that passes a fixed index to one of five indexed
 * readers: text, integer, 64-bit memory, boolean or locale. The boolean and locale items also have
 * setters that go through SetBooleanInfo and SetLocaleInfo with the same index as their getter.
 * The readers therefore decide what each index means, and an accessor's index must not change
 * without a matching change in that reader. Two objects are owned for the component's lifetime:
 * the environment list behind Environment() and the processor-information object. Callers receive
 * raw pointers to both and must not delete them.
 */
#pragma once
// A non-visual component that answers questions about the running system:
// user, machine, system version and folders, memory, screen, locale, time
// zone, environment and processor. Every value is fetched when it is read;
// nothing is cached. The screen saver, the keyboard settings and the
// switches are the desktop's (see Display.h). Locale items written are kept
// for the rest of the process.

#include <cstdint>
#include <memory>

#include "components/settings/SDCCPUInfoObject.h"
#include "components/settings/SDCCustomComponent.h"
#include "framework/core/Strings.h"

// Has no data of its own apart from the two owned objects. Every other value comes from one of the
// indexed readers at the moment it is asked for.
class TSDCSysInfo : public TSDCCustomComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCSysInfo(TComponent* AOwner);

  // Indices 0 to 15 are used by the text accessors below, one for each accessor in declaration
  // order.
  String GetStringInfo(int Index) const;
  // The accessors use only indices 0 and 7 to 12; indices 1 to 6 have no named accessor in this
  // class.
  int GetIntegerInfo(int Index) const;
  // Results are 64-bit so that byte counts above 2 GiB fit. The accessors use indices 1 to 7, and
  // index 0 has no named accessor.
  std::int64_t GetMemoryInfo(int Index) const;
  // Indices 0 to 9 are used by the accessors. Index 9 (PlusAvailable) is read-only and has no
  // setter.
  bool GetBooleanInfo(int Index) const;
  // Takes the same index numbering as GetBooleanInfo, so each Set... accessor pairs with the
  // getter of the same name.
  void SetBooleanInfo(int Index, bool Value);
  // The text a locale item holds; "Hallo" when the system has none.
  String GetLocaleInfo(int Index) const;
  // Values longer than 2,047 characters are cut to that length.
  void SetLocaleInfo(int Index, const String& Value);

  // Indices 0 to 15 run in declaration order, so inserting an accessor here means renumbering the
  // ones after it.
  String CurrentUser() const { return GetStringInfo(0); }
  String RegisteredCompany() const { return GetStringInfo(1); }
  String RegisteredOwner() const { return GetStringInfo(2); }
  String VersionWIN() const { return GetStringInfo(3); }
  String WinPath() const { return GetStringInfo(4); }
  String WinSysPath() const { return GetStringInfo(5); }
  String FreeGdiRes() const { return GetStringInfo(6); }
  String FreeUsrRes() const { return GetStringInfo(7); }
  String FreeSysRes() const { return GetStringInfo(8); }
  String MemoryLoaded() const { return GetStringInfo(9); }
  String Platform() const { return GetStringInfo(10); }
  String TempPath() const { return GetStringInfo(11); }
  String Computername() const { return GetStringInfo(12); }
  String ProcessorType() const { return GetStringInfo(13); }
  String DefaultLanguageString() const { return GetStringInfo(14); }
  String TimeZone() const { return GetStringInfo(15); }

  // There is a gap in the numbering: BuildNumber is index 0 and the rest begin at 7. The numbers
  // must stay in step with GetIntegerInfo.
  int BuildNumber() const { return GetIntegerInfo(0); }
  int ScreenSaverDelay() const { return GetIntegerInfo(7); }
  int DefaultLanguageID() const { return GetIntegerInfo(8); }
  int TimeZoneDiff() const { return GetIntegerInfo(9); }
  int ScreenWidth() const { return GetIntegerInfo(10); }
  int ScreenHeight() const { return GetIntegerInfo(11); }
  int ScreenPPi() const { return GetIntegerInfo(12); }

  // The numbering starts at 1, and each value is whatever GetMemoryInfo returns for that index.
  std::int64_t MemPhysTotal() const { return GetMemoryInfo(1); }
  std::int64_t MemPhysFree() const { return GetMemoryInfo(2); }
  std::int64_t MemVirtTotal() const { return GetMemoryInfo(3); }
  std::int64_t MemVirtFree() const { return GetMemoryInfo(4); }
  std::int64_t MemPageTotal() const { return GetMemoryInfo(5); }
  std::int64_t MemPageFree() const { return GetMemoryInfo(6); }
  std::int64_t MemVirtExtended() const { return GetMemoryInfo(7); }

  // Each getter/setter pair shares one index, so writing NumLockState and then reading it goes
  // through the same item 0.
  bool NumLockState() const { return GetBooleanInfo(0); }
  void SetNumLockState(bool Value) { SetBooleanInfo(0, Value); }
  bool CapsLockState() const { return GetBooleanInfo(1); }
  void SetCapsLockState(bool Value) { SetBooleanInfo(1, Value); }
  bool ScrollLockState() const { return GetBooleanInfo(2); }
  void SetScrollLockState(bool Value) { SetBooleanInfo(2, Value); }
  bool WindowAnimation() const { return GetBooleanInfo(3); }
  void SetWindowAnimation(bool Value) { SetBooleanInfo(3, Value); }
  bool WarningBeep() const { return GetBooleanInfo(4); }
  void SetWarningBeep(bool Value) { SetBooleanInfo(4, Value); }
  bool ScreenSaveActive() const { return GetBooleanInfo(5); }
  void SetScreenSaveActive(bool Value) { SetBooleanInfo(5, Value); }
  bool FontSmoothing() const { return GetBooleanInfo(6); }
  void SetFontSmoothing(bool Value) { SetBooleanInfo(6, Value); }
  bool DragFullWindows() const { return GetBooleanInfo(7); }
  void SetDragFullWindows(bool Value) { SetBooleanInfo(7, Value); }
  bool SnapToDefaultButton() const { return GetBooleanInfo(8); }
  void SetSnapToDefaultButton(bool Value) { SetBooleanInfo(8, Value); }
  // Read-only: index 9 has no setter, unlike items 0 to 8.
  bool PlusAvailable() const { return GetBooleanInfo(9); }

  // The screen's list of installed font families, sorted.
  TStrings* AllFonts();
  // The printer object's list of the system's printers, sorted.
  TStrings* AllPrinters();
  // The process's environment, refilled at every read (same list object).
  TStrings* Environment();
  std::uint8_t ProcessorNumber() const;
  std::uint8_t ColorDepth() const;
  // Returns the pointer held in FProcessorInfo without giving up ownership. It stays valid only
  // while this component exists.
  TSDCCPUInfoObject* ProcessorInfo() const { return FProcessorInfo.get(); }
  // The desktop's keyboard repeat delay (0 to 3) and speed (0 to 31); writing
  // a different value sets it for the whole desktop.
  int KeyboardDelay() const;
  void SetKeyboardDelay(int Value);
  int KeyboardSpeed() const;
  void SetKeyboardSpeed(int Value);

  // The 28 locale items use indices 0 to 27 in declaration order. Each getter and its setter share
  // an index.
  String LocaleCalendarType() const { return GetLocaleInfo(0); }
  void SetLocaleCalendarType(const String& Value) { SetLocaleInfo(0, Value); }
  String LocaleCurrencyDigits() const { return GetLocaleInfo(1); }
  void SetLocaleCurrencyDigits(const String& Value) { SetLocaleInfo(1, Value); }
  String LocaleICurrency() const { return GetLocaleInfo(2); }
  void SetLocaleICurrency(const String& Value) { SetLocaleInfo(2, Value); }
  String LocaleDigits() const { return GetLocaleInfo(3); }
  void SetLocaleDigits(const String& Value) { SetLocaleInfo(3, Value); }
  String LocaleFirstDayOfWeek() const { return GetLocaleInfo(4); }
  void SetLocaleFirstDayOfWeek(const String& Value) { SetLocaleInfo(4, Value); }
  String LocaleFirstWeekOfYear() const { return GetLocaleInfo(5); }
  void SetLocaleFirstWeekOfYear(const String& Value) { SetLocaleInfo(5, Value); }
  String LocaleZero() const { return GetLocaleInfo(6); }
  void SetLocaleZero(const String& Value) { SetLocaleInfo(6, Value); }
  String LocaleMeasureSystem() const { return GetLocaleInfo(7); }
  void SetLocaleMeasureSystem(const String& Value) { SetLocaleInfo(7, Value); }
  String LocaleNegativeCurrencyFormat() const { return GetLocaleInfo(8); }
  void SetLocaleNegativeCurrencyFormat(const String& Value) { SetLocaleInfo(8, Value); }
  String LocaleNegativeNumberFormat() const { return GetLocaleInfo(9); }
  void SetLocaleNegativeNumberFormat(const String& Value) { SetLocaleInfo(9, Value); }
  String LocaleTime() const { return GetLocaleInfo(10); }
  void SetLocaleTime(const String& Value) { SetLocaleInfo(10, Value); }
  String LocaleMorningSymbol() const { return GetLocaleInfo(11); }
  void SetLocaleMorningSymbol(const String& Value) { SetLocaleInfo(11, Value); }
  String LocaleAfternoonSymbol() const { return GetLocaleInfo(12); }
  void SetLocaleAfternoonSymbol(const String& Value) { SetLocaleInfo(12, Value); }
  String LocaleCurrencySymbol() const { return GetLocaleInfo(13); }
  void SetLocaleCurrencySymbol(const String& Value) { SetLocaleInfo(13, Value); }
  String LocaleDateSeparator() const { return GetLocaleInfo(14); }
  void SetLocaleDateSeparator(const String& Value) { SetLocaleInfo(14, Value); }
  String LocaleDecimalSeparator() const { return GetLocaleInfo(15); }
  void SetLocaleDecimalSeparator(const String& Value) { SetLocaleInfo(15, Value); }
  String LocaleNumericGrouping() const { return GetLocaleInfo(16); }
  void SetLocaleNumericGrouping(const String& Value) { SetLocaleInfo(16, Value); }
  String LocaleListSeparator() const { return GetLocaleInfo(17); }
  void SetLocaleListSeparator(const String& Value) { SetLocaleInfo(17, Value); }
  String LocaleLongDateFormat() const { return GetLocaleInfo(18); }
  void SetLocaleLongDateFormat(const String& Value) { SetLocaleInfo(18, Value); }
  String LocaleMonthDecimalSeparator() const { return GetLocaleInfo(19); }
  void SetLocaleMonthDecimalSeparator(const String& Value) { SetLocaleInfo(19, Value); }
  String LocaleCurrencyGrouping() const { return GetLocaleInfo(20); }
  void SetLocaleCurrencyGrouping(const String& Value) { SetLocaleInfo(20, Value); }
  String LocaleThousandSeparator() const { return GetLocaleInfo(21); }
  void SetLocaleThousandSeparator(const String& Value) { SetLocaleInfo(21, Value); }
  String LocaleNegativeSign() const { return GetLocaleInfo(22); }
  void SetLocaleNegativeSign(const String& Value) { SetLocaleInfo(22, Value); }
  String LocalePositiveSign() const { return GetLocaleInfo(23); }
  void SetLocalePositiveSign(const String& Value) { SetLocaleInfo(23, Value); }
  String LocaleShortDateFormat() const { return GetLocaleInfo(24); }
  void SetLocaleShortDateFormat(const String& Value) { SetLocaleInfo(24, Value); }
  String LocaleThousand() const { return GetLocaleInfo(25); }
  void SetLocaleThousand(const String& Value) { SetLocaleInfo(25, Value); }
  String LocaleTimeSeparator() const { return GetLocaleInfo(26); }
  void SetLocaleTimeSeparator(const String& Value) { SetLocaleInfo(26, Value); }
  String LocaleShortTimeFormat() const { return GetLocaleInfo(27); }
  void SetLocaleShortTimeFormat(const String& Value) { SetLocaleInfo(27, Value); }

private:
  // Private helper that maps a name to text. Because it is const, any const reader may call it.
  String RegisteredValue(const String& Name) const;

  // Owned list returned by Environment(). Callers keep the same object across reads while its
  // contents are replaced, so an earlier pointer sees the newest values.
  std::unique_ptr<TStringList> FEnvironment;
  // Owned here and exposed through ProcessorInfo() as a borrowed pointer.
  std::unique_ptr<TSDCCPUInfoObject> FProcessorInfo;
};
