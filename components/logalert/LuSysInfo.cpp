/*
 * Gathers processor and memory facts and the platform version, turns the version into one code,
 * and sets the matching flag. StartLuSysInfo must run before LuSysInfoValues is read.
 */
#include "components/logalert/LuSysInfo.h"

#include "framework/core/SystemInfo.h"

namespace {

// The system's unit of address-space reservation.
constexpr int AllocationGranularity = 64 * 1024;

TLuSysInfoValues& Values() {
  static TLuSysInfoValues values;
  return values;
}

}  // namespace

bool NativeSystemInfo(TLuSystemInfo& Info) {
  Info.ProcessorType = ProcessorTypeNumber();
  // A processor type of 0 gives architecture 0xFFFF. A build with 8-byte pointers gives 9, and its
  // processor type is then replaced by 8664. Every other build gives 0, which StartLuSysInfo reads
  // as native x86.
  Info.ProcessorArchitecture = Info.ProcessorType == 0 ? 0xFFFF : sizeof(void*) == 8 ? 9 : 0;
  if (Info.ProcessorArchitecture == 9) Info.ProcessorType = 8664;
  Info.PageSize = MemoryPageSize();
  Info.NumberOfProcessors = ProcessorCount();
  Info.AllocationGranularity = AllocationGranularity;
  return true;
}

int ClassifyWindowsVersion(const TWindowsVersionFacts& Facts) {
  const String servicePack = Trim(Facts.ServicePack);
  if (!Facts.NT) {
    if (Facts.Major != 4) return 0;
    if (Facts.Minor < 10) return servicePack == "B" || servicePack == "C" ? 2 : 1;
    if (Facts.Minor < 90) {
      if (Facts.Kernel32ProductVersion == 0x0004005A) return 5;
      return servicePack == "A" || servicePack == "B" ? 4 : 3;
    }
    return Facts.Minor == 90 ? 5 : 0;
  }
  // For NT, major and minor are combined into one number, so version 3.51 becomes 351 and 5.2
  // becomes 502. For 5.2, the R2 fact gives 14; a non-x86 workstation gives 13, and anything else
  // gives 12.
  const unsigned version = Facts.Major * 100 + Facts.Minor;
  switch (version) {
    case 301: return 6;
    case 350: return 7;
    case 351: return 8;
    case 500: return 10;
    case 501: return 11;
    case 502: return Facts.ServerR2 ? 14 : (!Facts.NativeX86 && Facts.Workstation ? 13 : 12);
    case 600: return Facts.Workstation ? 15 : 16;
  }
  // Any NT 4 minor version falls through the switch to 9. Unknown versions give 0, which sets no
  // flag.
  return Facts.Major == 4 ? 9 : 0;
}

void SetWindowsVersionFlags(int Code, TLuSysInfoValues& Values) {
  bool* const flags[] = {nullptr,
                         &Values.IsWin95,
                         &Values.IsWin95OSR2,
                         &Values.IsWin98,
                         &Values.IsWin98SE,
                         &Values.IsWinME,
                         &Values.IsWinNT31,
                         &Values.IsWinNT35,
                         &Values.IsWinNT351,
                         &Values.IsWinNT4,
                         &Values.IsWin2K,
                         &Values.IsWinXP,
                         &Values.IsWinServer2003,
                         &Values.IsWinXP64,
                         &Values.IsWinServer2003R2,
                         &Values.IsWinVista,
                         &Values.IsWinServer2008};
  // A code of 0 or one outside the table sets nothing. Codes 6 to 8 also set IsWinNT3, and code 8
  // sets both IsWinNT351 and IsWinNT35.
  if (Code <= 0 || Code >= static_cast<int>(std::size(flags))) return;
  *flags[Code] = true;
  if (Code >= 6 && Code <= 8) Values.IsWinNT3 = true;
  if (Code == 8) Values.IsWinNT35 = true;
}

void StartLuSysInfo() {
  // The values are filled in a local copy and stored only by the final assignment.
  TLuSysInfoValues values;
  TLuSystemInfo system;
  NativeSystemInfo(system);
  values.ProcessorCount = system.NumberOfProcessors;
  values.AllocationGranularity = system.AllocationGranularity;
  values.PageSize = system.PageSize;
  values.IsWinNT = Win32Platform == VER_PLATFORM_WIN32_NT;
  // The kernel's file version matters on the 9x family only, never answered here.
  values.Kernel32ProductVersion = 0;
  TWindowsVersionFacts facts;
  facts.NT = values.IsWinNT;
  facts.Major = Win32MajorVersion;
  facts.Minor = Win32MinorVersion;
  facts.ServicePack = Win32CSDVersion;
  facts.NativeX86 = system.ProcessorArchitecture == 0;
  values.WindowsVersion = ClassifyWindowsVersion(facts);
  SetWindowsVersionFlags(values.WindowsVersion, values);
  Values() = values;
}

const TLuSysInfoValues& LuSysInfoValues() { return Values(); }
