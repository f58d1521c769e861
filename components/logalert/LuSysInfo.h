#pragma once
// The system-information library unit: the system's description of the
// machine, and the platform values it takes when the program starts.

#include <cstdint>

#include "framework/core/SysUtils.h"

// What the system tells of the machine (the fields the library reads).
struct TLuSystemInfo {
  int ProcessorArchitecture = 0;  // 0 x86, 9 x64, 0xFFFF unknown
  int PageSize = 0;
  int NumberOfProcessors = 0;
  int ProcessorType = 0;          // 386, 486, 586, 8664 ...
  int AllocationGranularity = 0;
};

// The machine as a native program sees it; true when the system offers that
// view (it does on every system answered as XP or later, so always here).
bool NativeSystemInfo(TLuSystemInfo& Info);

// The Windows-version code of a platform description (0: not recognised).
struct TWindowsVersionFacts {
  bool NT = false;
  unsigned Major = 0, Minor = 0;
  String ServicePack;
  std::uint32_t Kernel32ProductVersion = 0;  // 9x only
  bool ServerR2 = false;
  bool NativeX86 = true;
  bool Workstation = true;
};
int ClassifyWindowsVersion(const TWindowsVersionFacts& Facts);

// The values the unit takes when the program starts, for the Windows family
// the framework answers as (SysUtils' Win32 values).
struct TLuSysInfoValues {
  int ProcessorCount = 0;
  int AllocationGranularity = 0;
  int PageSize = 0;
  bool IsWinNT = false;
  std::uint32_t Kernel32ProductVersion = 0;  // read on the 9x family only
  int WindowsVersion = 0;                    // ClassifyWindowsVersion's code
  // One flag per recognised version; NT 3.1, 3.5 and 3.51 also set IsWinNT3.
  bool IsWin95 = false, IsWin95OSR2 = false, IsWin98 = false, IsWin98SE = false, IsWinME = false;
  bool IsWinNT3 = false, IsWinNT31 = false, IsWinNT35 = false, IsWinNT351 = false, IsWinNT4 = false;
  bool IsWin2K = false, IsWinXP = false, IsWinServer2003 = false, IsWinXP64 = false, IsWinServer2003R2 = false;
  bool IsWinVista = false, IsWinServer2008 = false;
};

// The flags of a version code.
void SetWindowsVersionFlags(int Code, TLuSysInfoValues& Values);
// Takes the values (when the unit starts); LuSysInfoValues answers them.
void StartLuSysInfo();
const TLuSysInfoValues& LuSysInfoValues();
