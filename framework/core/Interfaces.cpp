#include "framework/core/Interfaces.h"

#include <random>

TGUID CreateGUID() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  const std::uint64_t high = generator();
  const std::uint64_t low = generator();
  TGUID guid;
  guid.D1 = static_cast<std::uint32_t>(high >> 32);
  guid.D2 = static_cast<std::uint16_t>(high >> 16);
  // Version 4 (random) in the top four bits of the third field.
  guid.D3 = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) guid.D4[i] = static_cast<std::uint8_t>(low >> (8 * (7 - i)));
  // Variant 1 in the top two bits of the fourth field.
  guid.D4[0] = static_cast<std::uint8_t>((guid.D4[0] & 0x3F) | 0x80);
  return guid;
}
