/*
 * Reads the processor's identity and features through CPUID once, at construction, and publishes
 * them as read-only system values. Probe reads the standard leaves for the vendor text, stepping,
 * model, family and thirteen EDX flags. Only for an AMD vendor with extended leaves does it also
 * read three more flags and the name. The accessors answer by index from these stored results,
 * except flag 16, which asks CPUIDSupported again.
 */
#include "components/settings/SDCCPUInfoObject.h"

#include "framework/core/SystemInfo.h"

namespace {

constexpr std::uint32_t ExtendedBase = 0x80000000u;

// The register bytes as text, up to the first NUL.
String RegisterText(std::initializer_list<std::uint32_t> registers) {
  String text;
  for (std::uint32_t value : registers)
    for (int shift = 0; shift < 32; shift += 8) text += static_cast<char>((value >> shift) & 0xFF);
  return text.substr(0, text.find('\0'));
}

bool Bit(std::uint32_t value, int bit) { return ((value >> bit) & 1u) != 0; }

}  // namespace

namespace SDCCPUInfoObject {

bool CPUIDSupported() { return CPUIDAvailable(); }

// Leaf 0x80000000 answers the highest extended leaf in EAX. A nonzero low byte, as in 0x80000004,
// counts as support, while a bare 0x80000000 does not.
bool ExtendedCPUIDSupported() { return (CPUIDLeaf(ExtendedBase)[0] & 0xFF) != 0; }

}  // namespace SDCCPUInfoObject

TSDCCPUInfoObject::TSDCCPUInfoObject() { Probe(); }

// What the processor is, not a setting: nothing is stored, and a value given
// changes nothing.
const TMetaClass* TSDCCPUInfoObject::StaticClass() {
  using C = TSDCCPUInfoObject;
  static const TMetaClass Class = DeclareClass<C, TSDCObject>({
      PublishedSystemValue<C>("IDString", &C::IDString),
      PublishedSystemValue<C>("Stepping", &C::Stepping),
      PublishedSystemValue<C>("Model", &C::Model),
      PublishedSystemValue<C>("Family", &C::Family),
      PublishedSystemValue<C>("FPU", &C::FPU),
      PublishedSystemValue<C>("VirtualModeExtensions", &C::VirtualModeExtensions),
      PublishedSystemValue<C>("DebuggingExtensions", &C::DebuggingExtensions),
      PublishedSystemValue<C>("PageSizeExtensions", &C::PageSizeExtensions),
      PublishedSystemValue<C>("TimeStampCoutner", &C::TimeStampCoutner),
      PublishedSystemValue<C>("K86_ModelSpecificRegisters", &C::K86_ModelSpecificRegisters),
      PublishedSystemValue<C>("MachineCheckException", &C::MachineCheckException),
      PublishedSystemValue<C>("CMP_XCHG_8B", &C::CMP_XCHG_8B),
      PublishedSystemValue<C>("APIC", &C::APIC),
      PublishedSystemValue<C>("MemoryTypeRangeRegisters", &C::MemoryTypeRangeRegisters),
      PublishedSystemValue<C>("GlobalPaging", &C::GlobalPaging),
      PublishedSystemValue<C>("Cond_MOVE_Instruct", &C::Cond_MOVE_Instruct),
      PublishedSystemValue<C>("MMX", &C::MMX),
      PublishedSystemValue<C>("SysCallAndSysRet", &C::SysCallAndSysRet),
      PublishedSystemValue<C>("FPCond_MOVE_Instruct", &C::FPCond_MOVE_Instruct),
      PublishedSystemValue<C>("AMD3DNow", &C::AMD3DNow),
      PublishedSystemValue<C>("CPUName", &C::CPUName),
      PublishedSystemValue<C>("ExistCPUInfo", &C::ExistCPUInfo),
  });
  return &Class;
}

void TSDCCPUInfoObject::Probe() {
  FCPUName.clear();
  if (SDCCPUInfoObject::CPUIDSupported()) ProbeStandardLeaves();
  if (FVendor == "AuthenticAMD" && SDCCPUInfoObject::ExtendedCPUIDSupported()) {
    ProbeAMDLeaves();
  } else {
    // Without the AMD leaves, flags 13 to 15 are cleared rather than left as they were.
    FFlags[13] = FFlags[14] = FFlags[15] = false;
  }
}

void TSDCCPUInfoObject::ProbeStandardLeaves() {
  const auto vendor = CPUIDLeaf(0);
  // CPUID spreads the vendor text across EBX, EDX and ECX, so the registers are joined in that
  // order.
  FVendor = RegisterText({vendor[1], vendor[3], vendor[2]});
  const auto features = CPUIDLeaf(1);
  FStepping = static_cast<int>(features[0] & 0xF);
  FModel = static_cast<int>((features[0] >> 4) & 0xF);
  FFamily = static_cast<int>((features[0] >> 8) & 0xF);
  // The EDX bits of flags 0 to 12, in flag order.
  static constexpr int FeatureBits[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 15, 23};
  for (int flag = 0; flag < 13; ++flag) FFlags[flag] = Bit(features[3], FeatureBits[flag]);
}

void TSDCCPUInfoObject::ProbeAMDLeaves() {
  const std::uint32_t edx = CPUIDLeaf(ExtendedBase + 1)[3];
  FFlags[13] = Bit(edx, 11);
  FFlags[14] = Bit(edx, 16);
  FFlags[15] = Bit(edx, 31);
  // When leaf base+4 is out of range, the name leaves are not read and FCPUName stays empty.
  if (CPUIDLeaf(ExtendedBase)[0] < ExtendedBase + 4) return;
  for (std::uint32_t leaf = ExtendedBase + 2; leaf <= ExtendedBase + 4; ++leaf) {
    const auto part = CPUIDLeaf(leaf);
    const String text = RegisterText({part[0], part[1], part[2], part[3]});
    FCPUName += text;
    // Each leaf gives 16 bytes, so a shorter text means a NUL ended the name. A 20-character name
    // takes 16 characters from the first leaf and 4 from the second, and the third leaf is never
    // read.
    if (text.size() < 16) break;
  }
}

String TSDCCPUInfoObject::GetIDString(int Index) const {
  switch (Index) {
    case 0: return FVendor;
    case 1: return FCPUName;
    default: return {};
  }
}

int TSDCCPUInfoObject::GetByIndex(int Index) const {
  switch (Index) {
    case 0: return FStepping;
    case 1: return FModel;
    case 2: return FFamily;
    default: return 0;
  }
}

bool TSDCCPUInfoObject::GetFlag(int Index) const {
  // Indexes 0..15 read the stored flags, 16 is checked afresh, and any other index answers false.
  if (Index >= 0 && Index < 16) return FFlags[Index];
  if (Index == 16) return SDCCPUInfoObject::CPUIDSupported();
  return false;
}
