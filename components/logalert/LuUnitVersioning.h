#pragma once
// The process-wide registry of library unit versions: each library unit of
// the component set registers a version record at start and its module's
// records are removed at exit. Nothing in the program reads it; it is kept so
// that start-up and shutdown do the same work as the library expects.

#include <cstdint>

#include "framework/core/Classes.h"

struct TUnitVersionInfo {
  const char* RCSfile;
  const char* Revision;
  const char* Date;
  const char* LogPath;
  const char* Extra;
  void* Data;
};

class TUnitVersion : public TObject {
public:
  explicit TUnitVersion(const TUnitVersionInfo* AInfo) : FInfo(AInfo) {}
  const TUnitVersionInfo* Info() const { return FInfo; }

private:
  const TUnitVersionInfo* FInfo;
};

class TUnitVersioningModule : public TObject {
public:
  explicit TUnitVersioningModule(std::uintptr_t AInstance) : FInstance(AInstance) {}
  std::uintptr_t Instance() const { return FInstance; }
  int Count() const { return FItems.Count(); }
  const TUnitVersion* Items(int Index) const { return FItems.Items(Index); }
  // Adds the record unless the same record is held already.
  void Add(const TUnitVersionInfo* Info);

private:
  std::uintptr_t FInstance;
  TObjectList<TUnitVersion> FItems;
};

class TUnitVersioning : public TObject {
public:
  int ModuleCount() const { return FModules.Count(); }
  const TUnitVersioningModule* Modules(int Index) const { return FModules.Items(Index); }
  void AddInfo(std::uintptr_t Instance, const TUnitVersionInfo* Info);
  // Deletes the last module entry of that instance with its records.
  void DropModule(std::uintptr_t Instance);

private:
  TObjectList<TUnitVersioningModule> FModules;
};

// The one registry of the process, made on first use.
TUnitVersioning* SharedUnitRegistry();
void AddUnitVersion(std::uintptr_t Instance, const TUnitVersionInfo* Info);
void RemoveModuleVersions(std::uintptr_t Instance);
// Frees the registry; a later use makes a new, empty one.
void CloseUnitRegistry();

// The instance handle under which this program's units register.
constexpr std::uintptr_t MainModuleInstance = 0x00400000;
// Registers the library's 21 unit records (done once when the program starts).
void RegisterLibraryUnits();
