#pragma once
// The processor the program runs on, as its identification instruction
// describes it: vendor text, family, model and stepping, sixteen feature
// flags and, on AMD processors, the brand name. The probe runs once, when the
// object is made; afterwards the object only answers.

#include <array>
#include <cstdint>

#include "components/settings/SDCClass.h"

namespace SDCCPUInfoObject {
// Whether the processor has the identification instruction, asked anew.
bool CPUIDSupported();
// Whether the extended leaves (0x80000000 and up) exist.
bool ExtendedCPUIDSupported();
}  // namespace SDCCPUInfoObject

class TSDCCPUInfoObject : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCCPUInfoObject();
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCCPUInfoObject>(); }

  // Clears the brand name and fills the record from the processor.
  void Probe();

  // 0 the vendor text, 1 the brand name; other indices give "".
  String GetIDString(int Index) const;
  // 0 Stepping, 1 Model, 2 Family; other indices give 0.
  int GetByIndex(int Index) const;
  // 0-15 the feature flags, 16 whether the processor has CPUID now.
  bool GetFlag(int Index) const;

  String IDString() const { return GetIDString(0); }
  String CPUName() const { return GetIDString(1); }
  int Stepping() const { return GetByIndex(0); }
  int Model() const { return GetByIndex(1); }
  int Family() const { return GetByIndex(2); }
  bool FPU() const { return GetFlag(0); }
  bool VirtualModeExtensions() const { return GetFlag(1); }
  bool DebuggingExtensions() const { return GetFlag(2); }
  bool PageSizeExtensions() const { return GetFlag(3); }
  bool TimeStampCoutner() const { return GetFlag(4); }
  bool K86_ModelSpecificRegisters() const { return GetFlag(5); }
  bool MachineCheckException() const { return GetFlag(6); }
  bool CMP_XCHG_8B() const { return GetFlag(7); }
  bool APIC() const { return GetFlag(8); }
  bool MemoryTypeRangeRegisters() const { return GetFlag(9); }
  bool GlobalPaging() const { return GetFlag(10); }
  bool Cond_MOVE_Instruct() const { return GetFlag(11); }
  bool MMX() const { return GetFlag(12); }
  bool SysCallAndSysRet() const { return GetFlag(13); }
  bool FPCond_MOVE_Instruct() const { return GetFlag(14); }
  bool AMD3DNow() const { return GetFlag(15); }
  bool ExistCPUInfo() const { return GetFlag(16); }

private:
  void ProbeStandardLeaves();
  void ProbeAMDLeaves();

  String FVendor;
  int FStepping = 0;
  int FModel = 0;
  int FFamily = 0;
  std::array<bool, 16> FFlags{};
  String FCPUName;
};
