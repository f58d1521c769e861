/*
 * Computes CRC-32 through zlib and runs the zip stream cipher over three 32-bit keys. The password
 * seeds the keys byte by byte, and every byte then enciphered or deciphered feeds its plaintext
 * back into them. A stream must therefore pass through in order, with one TZAKeys carried across
 * calls.
 */
#include "components/zip/ZACrypt.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Built at compile time, one entry per byte value, each shifted through eight bit steps; only the
// key updates use it, while buffer CRCs go through zlib.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::uint32_t CrcByte(std::uint32_t reg, std::uint8_t value) { return kCrcTable[(reg ^ value) & 0xFF] ^ (reg >> 8); }

// The order matters: keys[1] takes keys[0]'s new low byte, and keys[2] takes keys[1]'s new top
// byte.
void UpdateKeys(TZAKeys& keys, std::uint8_t plain) {
  keys[0] = CrcByte(keys[0], plain);
  keys[1] = (keys[1] + (keys[0] & 0xFF)) * 134775813u + 1;
  keys[2] = CrcByte(keys[2], static_cast<std::uint8_t>(keys[1] >> 24));
}

std::uint8_t KeyStreamByte(const TZAKeys& keys) {
  const std::uint32_t temp = (keys[2] & 0xFFFF) | 2;
  return static_cast<std::uint8_t>((temp * (temp ^ 1)) >> 8);
}

}  // namespace

void UpdateCrc32(const void* Buffer, std::int64_t Length, std::uint32_t& Register) {
  if (!Buffer) return;
  // zlib keeps its value inverted; the register here is not.
  uLong crc = ~Register;
  const auto* bytes = static_cast<const Bytef*>(Buffer);
  while (Length > 0) {
    // Parts of at most 2^30 bytes fit zlib's uInt length; 3 GiB goes as three calls.
    const uInt part = static_cast<uInt>(std::min<std::int64_t>(Length, 1 << 30));
    crc = crc32(crc, bytes, part);
    bytes += part;
    Length -= part;
  }
  Register = ~static_cast<std::uint32_t>(crc);
}

std::uint32_t Crc32Of(const void* Buffer, std::int64_t Length) {
  std::uint32_t reg = kZACrcStart;
  UpdateCrc32(Buffer, Length, reg);
  return ~reg;
}

void InitKeys(const String& Password, TZAKeys& Keys) {
  Keys = {305419896u, 591751049u, 878082192u};
  for (char c : Password) UpdateKeys(Keys, static_cast<std::uint8_t>(c));
}

std::uint8_t EncryptByte(std::uint8_t Value, TZAKeys& Keys) {
  const std::uint8_t result = Value ^ KeyStreamByte(Keys);
  UpdateKeys(Keys, Value);
  return result;
}

// Updating with the recovered plaintext mirrors EncryptByte, so both sides' keys evolve
// identically.
std::uint8_t DecryptByte(std::uint8_t Value, TZAKeys& Keys) {
  const std::uint8_t plain = Value ^ KeyStreamByte(Keys);
  UpdateKeys(Keys, plain);
  return plain;
}

void EncryptBuffer(void* Buffer, std::int64_t Length, TZAKeys& Keys) {
  auto* bytes = static_cast<std::uint8_t*>(Buffer);
  for (std::int64_t i = 0; i < Length; ++i) bytes[i] = EncryptByte(bytes[i], Keys);
}

void DecryptBuffer(void* Buffer, std::int64_t Length, TZAKeys& Keys) {
  auto* bytes = static_cast<std::uint8_t*>(Buffer);
  for (std::int64_t i = 0; i < Length; ++i) bytes[i] = DecryptByte(bytes[i], Keys);
}

// Leaves the keys at the first data byte after the header.
void InitKeysAndDecryptHeader(const String& Password, TZAKeys& Keys, std::uint8_t* Header) {
  InitKeys(Password, Keys);
  DecryptBuffer(Header, kZAEncryptionHeaderSize, Keys);
}

bool EncryptHook(std::uint8_t, void*, std::int64_t, const String&) { return false; }
bool DecryptHook(std::uint8_t, void*, std::int64_t, const String&) { return false; }
