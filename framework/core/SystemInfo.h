#pragma once
// What the system-information components ask of the operating system: the
// user and the machine, the kernel's version, memory, the locale and time
// zone, the processor and a named lock shared by every process of the user
// (the display's colour depth is the graphics layer's: Display.h). Every
// answer is fetched anew when asked; a question this system has no answer for
// gives an empty text or 0.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

// The kernel's name and version, from uname: "Linux" and "6.1.12-..." give
// Major 6, Minor 1, Build 12.
struct TOSVersionInfo {
  String SystemName;
  int Major = 0;
  int Minor = 0;
  int Build = 0;
};
TOSVersionInfo OSVersionInfo();

// The Windows version this system stands in for where code branches on one:
// the NT platform, version 5.1 (Windows XP), the look the program is drawn in.
struct TWindowsVersionInfo {
  bool NTPlatform = true;
  int Major = 5;
  int Minor = 1;
};
constexpr TWindowsVersionInfo StandInWindowsVersion() { return {}; }

// The name of the user the process runs as; empty when it cannot be found.
String LoggedOnUserName();
// The machine's host name; empty when it cannot be found.
String LocalComputerName();

// Memory in bytes, from the kernel's memory figures and the process's
// address-space limit. The page file is the swap space.
struct TMemoryStatus {
  int LoadPercent = 0;
  std::uint64_t PhysTotal = 0;
  std::uint64_t PhysAvailable = 0;
  std::uint64_t VirtTotal = 0;
  std::uint64_t VirtAvailable = 0;
  std::uint64_t PageTotal = 0;
  std::uint64_t PageAvailable = 0;
};
TMemoryStatus MemoryStatus();

// Processors online (at least 1).
int ProcessorCount();
// The size of a memory page in bytes.
int MemoryPageSize();
// The processor type number a 32-bit Windows program would be told:
// 386, 486 or 586 (every later x86 processor); 0 for other architectures.
int ProcessorTypeNumber();

// The standard-time name of the local time zone and its bias in minutes
// (UTC = local time + bias).
struct TTimeZoneInfo {
  String StandardName;
  int BiasMinutes = 0;
};
TTimeZoneInfo LocalTimeZone();

// The name of the user's language, as "English (United States)".
String DefaultLanguageName();
// The user's language as the system's 16-bit language id: the primary
// language in the low 10 bits, the region's sub-language above them (0x0409
// English (United States), 0x0C07 German (Austria)). Found from the locale
// name ("de_AT"): a region the table does not know takes the language's
// default sub-language (1); the "C" locale is English (United States); a
// language the table does not know is 0x0400 (neutral, default).
int LanguageIDOfLocaleName(const String& Name);
int SystemDefaultLangID();

// Locale items by their Windows item numbers (0x0E decimal separator, 0x1F
// short date format, ...), from the user's locale; an item with no answer
// here gives an empty text. A value set is kept for the rest of the process
// and answered from then on.
String LocaleItem(int Item);
void SetLocaleItem(int Item, const String& Value);

// The processor's identification instruction (x86 only): whether it exists,
// and the EAX, EBX, ECX, EDX answers of one leaf (all 0 without it).
bool CPUIDAvailable();
std::array<std::uint32_t, 4> CPUIDLeaf(std::uint32_t Leaf);

// A lock of a given name shared by every process of the user: the first
// holder creates it; a later one learns that it already existed. It is
// released when the object goes or the process ends.
class TNamedLock {
public:
  explicit TNamedLock(const String& Name);
  ~TNamedLock();
  TNamedLock(const TNamedLock&) = delete;
  TNamedLock& operator=(const TNamedLock&) = delete;
  // False when the lock could not be made at all.
  bool Valid() const { return FHandle >= 0; }
  bool AlreadyExisted() const { return FAlreadyExisted; }

private:
  int FHandle = -1;
  bool FAlreadyExisted = false;
};
