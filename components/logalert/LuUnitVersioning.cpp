/*
 * Keeps a registry, made on first use, that groups version records by module instance.
 * AddUnitVersion finds or creates the module entry and adds the record to it. RemoveModuleVersions
 * deletes one module entry, and CloseUnitRegistry destroys the whole registry. Records are held by
 * pointer, so each registered TUnitVersionInfo must outlive the registry. The library's own
 * records are a static array that RegisterLibraryUnits registers together.
 */
#include "components/logalert/LuUnitVersioning.h"

#include <memory>

void TUnitVersioningModule::Add(const TUnitVersionInfo* Info) {
  // Duplicates are detected by address, not by content. Two records with equal texts at different
  // addresses are both kept, while the same record registered twice is held once.
  for (const TUnitVersion* version : FItems)
    if (version->Info() == Info) return;
  FItems.Add(new TUnitVersion(Info));
}

void TUnitVersioning::AddInfo(std::uintptr_t Instance, const TUnitVersionInfo* Info) {
  // Only the first module with a matching instance receives the record, so AddInfo never makes a
  // second entry for an instance. A new instance gets a new module at the end of the list.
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
  // Searching from the end and stopping at the first match removes exactly one entry; an unknown
  // instance changes nothing.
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
  // Made on first call, so AddUnitVersion and RemoveModuleVersions work before any explicit start.
  // After CloseUnitRegistry, they start over with an empty registry.
  if (!Registry()) Registry() = std::make_unique<TUnitVersioning>();
  return Registry().get();
}

void AddUnitVersion(std::uintptr_t Instance, const TUnitVersionInfo* Info) {
  SharedUnitRegistry()->AddInfo(Instance, Info);
}

void RemoveModuleVersions(std::uintptr_t Instance) { SharedUnitRegistry()->DropModule(Instance); }

void CloseUnitRegistry() { Registry().reset(); }

namespace {

// The date text gives the commit time, then the same date as the committer's
// (French) locale writes it.
#define LU_UNIT(name, revision, date, localDate, folder)                                             \
  TUnitVersionInfo{"$URL: svn://library.invalid/trunk/lu/" name ".pas $", "$Revision: " revision " $", \
                   "$Date: " date " (" localDate ") $", folder, "", nullptr}

// Static storage gives each record an address that stays valid for the whole run. The registry
// relies on this, since TUnitVersion keeps only the pointer.
const TUnitVersionInfo kLibraryUnits[] = {
    LU_UNIT("LuWin32", "1771", "2006-09-14 22:08:04 +0200", "jeu., 14 sept. 2006", "LU\\source\\windows"),
    LU_UNIT("LuSynch", "1695", "2006-07-25 07:56:46 +0200", "mar., 25 juil. 2006", "LU\\source\\windows"),
    LU_UNIT("LuShell", "1702", "2006-07-31 11:27:12 +0200", "lun., 31 juil. 2006", "LU\\source\\windows"),
    LU_UNIT("LuSecurity", "1695", "2006-07-25 07:56:46 +0200", "mar., 25 juil. 2006", "LU\\source\\windows"),
    LU_UNIT("LuRegistry", "1701", "2006-07-31 11:23:20 +0200", "lun., 31 juil. 2006", "LU\\source\\windows"),
    LU_UNIT("LuConsole", "1695", "2006-07-25 07:56:46 +0200", "mar., 25 juil. 2006", "LU\\source\\windows"),
    LU_UNIT("LuWideStrings", "1853", "2006-12-27 17:12:00 +0100", "mer., 27 déc. 2006", "LU\\source\\common"),
    LU_UNIT("LuUnitVersioning", "1671", "2006-05-30 00:02:45 +0200", "mar., 30 mai 2006", "LU\\common"),
    LU_UNIT("LuSysUtils", "1856", "2006-12-30 10:04:59 +0100", "sam., 30 déc. 2006", "LU\\source\\common"),
    LU_UNIT("LuSysInfo", "1861", "2006-12-30 18:28:35 +0100", "sam., 30 déc. 2006", "LU\\source\\common"),
    LU_UNIT("LuStrings", "1856", "2006-12-30 10:04:59 +0100", "sam., 30 déc. 2006", "LU\\source\\common"),
    LU_UNIT("LuRTTI", "1846", "2006-12-26 17:32:00 +0100", "mar., 26 déc. 2006", "LU\\source\\common"),
    LU_UNIT("LuResources", "1879", "2007-01-13 14:22:58 +0100", "sam., 13 janv. 2007", "LU\\source\\common"),
    LU_UNIT("LuMime", "1765", "2006-09-13 21:53:21 +0200", "mer., 13 sept. 2006", "LU\\source\\common"),
    LU_UNIT("LuMath", "1726", "2006-08-11 17:24:18 +0200", "ven., 11 août 2006", "LU\\source\\common"),
    LU_UNIT("LuLogic", "1694", "2006-07-24 07:34:39 +0200", "lun., 24 juil. 2006", "LU\\source\\common"),
    LU_UNIT("LuIniFiles", "1694", "2006-07-24 07:34:39 +0200", "lun., 24 juil. 2006", "LU\\source\\common"),
    LU_UNIT("LuFileUtils", "1883", "2007-01-13 15:33:19 +0100", "sam., 13 janv. 2007", "LU\\source\\common"),
    LU_UNIT("LuDateTime", "1694", "2006-07-24 07:34:39 +0200", "lun., 24 juil. 2006", "LU\\source\\common"),
    LU_UNIT("LuBase", "1888", "2007-01-13 17:17:28 +0100", "sam., 13 janv. 2007", "LU\\source\\common"),
    LU_UNIT("Lu8087", "1694", "2006-07-24 07:34:39 +0200", "lun., 24 juil. 2006", "LU\\source\\common"),
};

}  // namespace

void RegisterLibraryUnits() {
  // Every record of the array goes under the program's own instance, so all of them land in one
  // module entry. A second call adds nothing, because every address is already held.
  for (const TUnitVersionInfo& info : kLibraryUnits) AddUnitVersion(MainModuleInstance, &info);
}
