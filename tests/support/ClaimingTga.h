#pragma once
// A damaged picture: a TGA header that claims more pixels than the file holds.

#include <string>

namespace testing_support {

// A TGA header claiming Width x Height pixels of Bits each, followed by 100
// bytes of pixels: what a damaged logo can be.
inline std::string ClaimingTga(int Width, int Height, int Bits) {
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(Width & 0xFF);
  bytes[13] = static_cast<char>(Width >> 8);
  bytes[14] = static_cast<char>(Height & 0xFF);
  bytes[15] = static_cast<char>(Height >> 8);
  bytes[16] = static_cast<char>(Bits);
  return bytes + std::string(100, '\x7f');
}

}  // namespace testing_support
