#pragma once
// A set of the members of one enumeration (at most 64), as the framework's
// set types are used: shift states, anchors, control styles, border icons.

#include <cstdint>
#include <initializer_list>

template <typename E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Members) {
    for (E member : Members) FBits |= Bit(member);
  }

  constexpr bool Contains(E Member) const { return (FBits & Bit(Member)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E Member) {
    FBits |= Bit(Member);
    return *this;
  }
  constexpr TSet& Exclude(E Member) {
    FBits &= ~Bit(Member);
    return *this;
  }
  // Includes or excludes the member as Value says.
  constexpr TSet& Set(E Member, bool Value) { return Value ? Include(Member) : Exclude(Member); }

  constexpr friend TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
  constexpr friend TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
  constexpr friend TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
  constexpr friend bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }

  constexpr std::uint64_t Bits() const { return FBits; }
  static constexpr TSet FromBits(std::uint64_t Bits) {
    TSet result;
    result.FBits = Bits;
    return result;
  }

private:
  static constexpr std::uint64_t Bit(E Member) { return std::uint64_t{1} << static_cast<unsigned>(Member); }
  std::uint64_t FBits = 0;
};
