/*
 * Converts between a double and the form format's 10-byte little-endian extended float, and bounds
 * how deep reading may nest. The exponent is rebiased from 1023 to 16383, and the 52-bit fraction
 * gains its implicit integer bit and moves to the top of a 64-bit mantissa.
 */
#include "framework/core/Filer.h"

#include <bit>
#include <cmath>

namespace {

constexpr int kDoubleBias = 1023;
constexpr int kExtendedBias = 16383;
constexpr int kDoubleFractionBits = 52;
constexpr std::uint64_t kDoubleIntegerBit = std::uint64_t{1} << kDoubleFractionBits;

}  // namespace

void DoubleToExtended(double Value, std::uint8_t (&Bytes)[10]) {
  const auto bits = std::bit_cast<std::uint64_t>(Value);
  int exponent = static_cast<int>((bits >> kDoubleFractionBits) & 0x7FF);
  std::uint64_t fraction = bits & (kDoubleIntegerBit - 1);
  std::uint16_t signAndExponent = (bits >> 63) ? 0x8000 : 0;
  std::uint64_t mantissa = 0;
  if (exponent == 0x7FF) {
    signAndExponent |= 0x7FFF;
    // Infinity and not-a-number keep their fraction under an explicit integer bit, with the
    // all-ones exponent.
    mantissa = (std::uint64_t{1} << 63) | (fraction << 11);
  } else if (exponent != 0 || fraction != 0) {
    if (exponent == 0) {  // a subnormal double is a normal extended
      exponent = 1;
      // Shifts until the leading bit reaches bit 52, one exponent step per shift: fraction 1
      // (2^-1074) takes 52 shifts, giving exponent -51, stored as 15309.
      while (!(fraction & kDoubleIntegerBit)) {
        fraction <<= 1;
        --exponent;
      }
    }
    fraction |= kDoubleIntegerBit;
    signAndExponent |= static_cast<std::uint16_t>(exponent - kDoubleBias + kExtendedBias);
    mantissa = fraction << 11;
  }
  for (int i = 0; i < 8; ++i) Bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  Bytes[8] = static_cast<std::uint8_t>(signAndExponent);
  Bytes[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
}

bool ExtendedToDouble(const std::uint8_t (&Bytes)[10], double& Value) {
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= static_cast<std::uint64_t>(Bytes[i]) << (8 * i);
  const int signAndExponent = Bytes[8] | (Bytes[9] << 8);
  const int exponent = signAndExponent & 0x7FFF;
  if (exponent == 0x7FFF) return false;
  // The mantissa is read as a whole number, so the scale also removes its 63 fraction bits.
  const double magnitude = std::ldexp(static_cast<double>(mantissa), exponent - kExtendedBias - 63);
  if (!std::isfinite(magnitude)) return false;
  Value = (signAndExponent & 0x8000) ? -magnitude : magnitude;
  return true;
}

void CheckFilerNesting(int Depth) {
  // A depth equal to the bound still passes.
  if (Depth > kMaxFilerNesting) throw EReadError("Invalid stream format");
}
