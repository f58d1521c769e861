/*
 * Holds a set of enumeration values as the bits of one 64-bit word, value n as bit 1 << n.
 * Membership, union (+), difference (-) and intersection (*) are each a single bitwise operation,
 * and all of them work at compile time.
 */
#pragma once
// A set of values of one enumeration, kept as bits: font styles, shift states,
// drawing states. The enumeration's values are small and start at 0.

#include <cstdint>
#include <initializer_list>

#include "framework/core/CoreLayer.h"

template <typename E>
class TEnumSet {
public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> items) {
    for (E item : items) FBits |= Bit(item);
  }

  constexpr bool Contains(E item) const { return (FBits & Bit(item)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr void Include(E item) { FBits |= Bit(item); }
  constexpr void Exclude(E item) { FBits &= ~Bit(item); }
  constexpr std::uint64_t Bits() const { return FBits; }

  friend constexpr bool operator==(TEnumSet, TEnumSet) = default;
  friend constexpr TEnumSet operator+(TEnumSet a, TEnumSet b) { return FromBits(a.FBits | b.FBits); }
  friend constexpr TEnumSet operator-(TEnumSet a, TEnumSet b) { return FromBits(a.FBits & ~b.FBits); }
  friend constexpr TEnumSet operator*(TEnumSet a, TEnumSet b) { return FromBits(a.FBits & b.FBits); }

private:
  // The values must lie in 0..63; a shift of 64 or more is undefined. For example, value 3 gives
  // 0x8.
  static constexpr std::uint64_t Bit(E item) { return std::uint64_t{1} << static_cast<unsigned>(item); }
  static constexpr TEnumSet FromBits(std::uint64_t bits) {
    TEnumSet s;
    s.FBits = bits;
    return s;
  }
  std::uint64_t FBits = 0;
};
