/*
 * Covers three things: module queries, the version-resource reader, and the unit's start and end.
 * StartLuSysUtils makes the one process-wide lock. AddFileMapping queues release callbacks, and
 * StopLuSysUtils runs every queued callback while holding that lock, then destroys the lock. The
 * lock and the callback list live in function-local statics that are made on first call, so either
 * can be used before the unit starts. ReadFixedFileInfo reads the whole file into memory and scans
 * it for the version key instead of asking the system.
 */
#include "components/logalert/LuSysUtils.h"

#include <cstring>
#include <memory>

#include "components/logalert/LuUnitVersioning.h"
#include "framework/core/Shell.h"
#include "framework/core/Streams.h"

namespace {

constexpr std::size_t ModuleFileNameBuffer = 261;

std::unique_ptr<TLuIntfCriticalSection>& GlobalLock() {
  static std::unique_ptr<TLuIntfCriticalSection> lock;
  return lock;
}

std::vector<std::function<void()>>& FileMappings() {
  static std::vector<std::function<void()>> mappings;
  return mappings;
}

std::uint32_t Word32At(const String& Bytes, std::size_t Offset) {
  std::uint32_t value = 0;
  // Builds a little-endian word starting from the highest byte: the bytes BD 04 EF FE give
  // 0xFEEF04BD. Offset + 3 must lie inside Bytes.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(Bytes[Offset + i]);
  return value;
}

std::uint16_t Word16At(const String& Bytes, std::size_t Offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(Bytes[Offset]) |
                                    static_cast<unsigned char>(Bytes[Offset + 1]) << 8);
}

}  // namespace

String ModuleFileName(TLuModuleHandle Module) {
  if (Module != 0 && Module != MainModuleInstance) return String();
  // Keeps at most 260 characters, which is the buffer size less one.
  return ExecutablePath().substr(0, ModuleFileNameBuffer - 1);
}

// A version resource begins with its length, the length of its value (the
// 52-byte fixed information), its type and the key "VS_VERSION_INFO" in
// UTF-16; the value follows on the next 4-byte boundary and begins with the
// signature 0xFEEF04BD.
bool ReadFixedFileInfo(const String& FileName, TVSFixedFileInfo& FixedInfo) {
  String bytes;
  try {
    bytes = ReadFileBytes(FileName, ReadBound::Binary);
  } catch (const EStreamError&) {
    return false;
  }
  static const String key("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0\0", 32);
  constexpr std::size_t FixedSize = sizeof(TVSFixedFileInfo);
  for (std::size_t at = bytes.find(key); at != String::npos; at = bytes.find(key, at + 1)) {
    // The length, value length and type (2 bytes each) come before the key, so a match in the
    // first 6 bytes cannot start a resource. The search then resumes one byte further on.
    if (at < 6) continue;
    const std::size_t start = at - 6;
    // Rounds the key's end up to a multiple of 4, counted from the start of the file. A key found
    // at 6 ends at 38, so the value is read at 40.
    const std::size_t value = (at + key.size() + 3) / 4 * 4;
    // The candidate is accepted only if the declared value length is exactly 52 and the whole
    // structure fits inside the bytes read. Otherwise the search moves on to the next match.
    if (Word16At(bytes, start + 2) != FixedSize || value + FixedSize > bytes.size()) continue;
    if (Word32At(bytes, value) != 0xFEEF04BD) continue;
    std::memcpy(&FixedInfo, bytes.data() + value, FixedSize);  // little-endian, as the resource
    return true;
  }
  return false;
}

void FreeModuleHandle(TLuModuleHandle& Handle) { Handle = 0; }

int TLuIntfCriticalSection::QueryInterface(const TGUID& IID, void** Obj) {
  return AnswerInterface<IInterface>(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

int TLuIntfCriticalSection::_AddRef() {
  FSection.Enter();
  return 0;
}

int TLuIntfCriticalSection::_Release() {
  FSection.Leave();
  return 0;
}

TLuIntfCriticalSection* LuGlobalLock() { return GlobalLock().get(); }

void AddFileMapping(std::function<void()> Release) { FileMappings().push_back(std::move(Release)); }

void StartLuSysUtils() {
  if (!GlobalLock()) GlobalLock() = std::make_unique<TLuIntfCriticalSection>();
}

void StopLuSysUtils() {
  if (!GlobalLock()) return;
  {
    // Taking the reference enters the critical section, and leaving this scope leaves it. That way
    // every release callback runs under the lock, and the lock is released before reset destroys
    // it.
    const TInterfaceRef<IInterface> held(GlobalLock().get());
    for (const auto& release : FileMappings()) release();
    FileMappings().clear();
  }
  GlobalLock().reset();
}
