#include "components/logalert/LuUnitVersioning.h"

#include <memory>

void TUnitVersioningModule::Add(const TUnitVersionInfo* Info) {
  for (const TUnitVersion* version : FItems)
    if (version->Info() == Info) return;
  FItems.Add(new TUnitVersion(Info));
}

void TUnitVersioning::AddInfo(std::uintptr_t Instance, const TUnitVersionInfo* Info) {
  for (TUnitVersioningModule* module : FModules) {
    if (module->Instance() == Instance) {
      module->Add(Info);
      return;
    }
  }
  auto* module = new TUnitVersioningModule(Instance);
  FModules.Add(module);
  module->Add(Info);
}

void TUnitVersioning::DropModule(std::uintptr_t Instance) {
  for (int i = FModules.Count() - 1; i >= 0; --i) {
    if (FModules.Items(i)->Instance() == Instance) {
      FModules.Delete(i);
      return;
    }
  }
}

namespace {
std::unique_ptr<TUnitVersioning>& Registry() {
  static std::unique_ptr<TUnitVersioning> registry;
  return registry;
}
}  // namespace

TUnitVersioning* SharedUnitRegistry() {
  if (!Registry()) Registry() = std::make_unique<TUnitVersioning>();
  return Registry().get();
}

void AddUnitVersion(std::uintptr_t Instance, const TUnitVersionInfo* Info) {
  SharedUnitRegistry()->AddInfo(Instance, Info);
}

void RemoveModuleVersions(std::uintptr_t Instance) { SharedUnitRegistry()->DropModule(Instance); }

void CloseUnitRegistry() { Registry().reset(); }

namespace {

#define LU_UNIT(name, revision, date, folder)                                                   \
  TUnitVersionInfo{"$URL: svn://library.invalid/trunk/lu/" name ".pas $", "$Revision: " revision " $", \
                   "$Date: " date " $", folder, "", nullptr}

const TUnitVersionInfo kLibraryUnits[] = {
    LU_UNIT("LuWin32", "1771", "2006-09-14 22:08:04 +0200", "LU\\source\\windows"),
    LU_UNIT("LuSynch", "1695", "2006-07-25 07:56:46 +0200", "LU\\source\\windows"),
    LU_UNIT("LuShell", "1702", "2006-07-31 11:27:12 +0200", "LU\\source\\windows"),
    LU_UNIT("LuSecurity", "1695", "2006-07-25 07:56:46 +0200", "LU\\source\\windows"),
    LU_UNIT("LuRegistry", "1701", "2006-07-31 11:23:20 +0200", "LU\\source\\windows"),
    LU_UNIT("LuConsole", "1695", "2006-07-25 07:56:46 +0200", "LU\\source\\windows"),
    LU_UNIT("LuWideStrings", "1853", "2006-12-27 17:12:00 +0100", "LU\\source\\common"),
    LU_UNIT("LuUnitVersioning", "1671", "2006-05-30 00:02:45 +0200", "LU\\common"),
    LU_UNIT("LuSysUtils", "1856", "2006-12-30 10:04:59 +0100", "LU\\source\\common"),
    LU_UNIT("LuSysInfo", "1861", "2006-12-30 18:28:35 +0100", "LU\\source\\common"),
    LU_UNIT("LuStrings", "1856", "2006-12-30 10:04:59 +0100", "LU\\source\\common"),
    LU_UNIT("LuRTTI", "1846", "2006-12-26 17:32:00 +0100", "LU\\source\\common"),
    LU_UNIT("LuResources", "1879", "2007-01-13 14:22:58 +0100", "LU\\source\\common"),
    LU_UNIT("LuMime", "1765", "2006-09-13 21:53:21 +0200", "LU\\source\\common"),
    LU_UNIT("LuMath", "1726", "2006-08-11 17:24:18 +0200", "LU\\source\\common"),
    LU_UNIT("LuLogic", "1694", "2006-07-24 07:34:39 +0200", "LU\\source\\common"),
    LU_UNIT("LuIniFiles", "1694", "2006-07-24 07:34:39 +0200", "LU\\source\\common"),
    LU_UNIT("LuFileUtils", "1883", "2007-01-13 15:33:19 +0100", "LU\\source\\common"),
    LU_UNIT("LuDateTime", "1694", "2006-07-24 07:34:39 +0200", "LU\\source\\common"),
    LU_UNIT("LuBase", "1888", "2007-01-13 17:17:28 +0100", "LU\\source\\common"),
    LU_UNIT("Lu8087", "1694", "2006-07-24 07:34:39 +0200", "LU\\source\\common"),
};

}  // namespace

void RegisterLibraryUnits() {
  for (const TUnitVersionInfo& info : kLibraryUnits) AddUnitVersion(MainModuleInstance, &info);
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
  return Facts.Major == 4 ? 9 : 0;
}
