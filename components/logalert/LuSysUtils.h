#pragma once
// The system-utilities library unit: the module file name and version
// queries it offers, the interface lock over a critical section, and the
// list of file mappings it releases when the program ends.

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/core/Interfaces.h"
#include "framework/core/Threads.h"

// A module instance handle; 0 and the program's own instance name the program.
using TLuModuleHandle = std::uintptr_t;

// The full path of a module's file, as the system answers it into a buffer of
// 261 characters: the running program's path for the program itself; an
// empty text for any other module (no Windows module is loaded here).
String ModuleFileName(TLuModuleHandle Module);

// The fixed part of a version resource (52 bytes), field by field.
struct TVSFixedFileInfo {
  std::uint32_t dwSignature = 0;
  std::uint32_t dwStrucVersion = 0;
  std::uint32_t dwFileVersionMS = 0;
  std::uint32_t dwFileVersionLS = 0;
  std::uint32_t dwProductVersionMS = 0;
  std::uint32_t dwProductVersionLS = 0;
  std::uint32_t dwFileFlagsMask = 0;
  std::uint32_t dwFileFlags = 0;
  std::uint32_t dwFileOS = 0;
  std::uint32_t dwFileType = 0;
  std::uint32_t dwFileSubtype = 0;
  std::uint32_t dwFileDateMS = 0;
  std::uint32_t dwFileDateLS = 0;
};
static_assert(sizeof(TVSFixedFileInfo) == 52);

// Reads the fixed file information of a Windows program or library's version
// resource; false when the file cannot be read or has none (as every
// program built for this system).
bool ReadFixedFileInfo(const String& FileName, TVSFixedFileInfo& FixedInfo);

// Frees a library handle when one is set and clears it. No Windows library is
// ever loaded here, so a set handle is only cleared.
void FreeModuleHandle(TLuModuleHandle& Handle);

// Holding an interface reference to it is holding its lock: _AddRef enters
// the critical section, _Release leaves it (both answer 0).
class TLuIntfCriticalSection : public TObject, public IInterface {
public:
  int QueryInterface(const TGUID& IID, void** Obj) override;
  int _AddRef() override;
  int _Release() override;

private:
  TCriticalSection FSection;
};

// The unit's process-wide lock, made when the unit starts; null before and
// after.
TLuIntfCriticalSection* LuGlobalLock();

// File mappings whose views the unit releases when the program ends: each
// entry's release is called, the lock held. Nothing here maps files.
void AddFileMapping(std::function<void()> Release);

// Start: makes the lock when there is none. End: releases every mapping,
// holding the lock, then frees the lock.
void StartLuSysUtils();
void StopLuSysUtils();
