/*
 * Checks the CRC-32 helpers and the traditional zip cipher: checksums taken whole and in pieces, a
 * buffer encrypted and then decrypted with the same password giving back the text and equal keys,
 * and the last byte of a 12-byte header surviving the cipher.
 */
#include "components/zip/ZACrypt.h"

#include <gtest/gtest.h>

namespace {

TEST(ZACrypt, Crc32OfKnownTextsAndInPieces) {
  EXPECT_EQ(Crc32Of("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32Of("", 0), 0u);
  // 0xCBF43926 is the standard CRC-32 check value for "123456789"; when the text is fed in pieces,
  // the register starts at kZACrcStart and the caller inverts it at the end.
  std::uint32_t reg = kZACrcStart;
  UpdateCrc32("1234", 4, reg);
  UpdateCrc32(nullptr, 100, reg);  // a missing buffer changes nothing
  UpdateCrc32("56789", 5, reg);
  EXPECT_EQ(~reg, 0xCBF43926u);
}

TEST(ZACrypt, CipherRoundTripAndKeySetUp) {
  TZAKeys initial;
  InitKeys("", initial);
  EXPECT_EQ(initial, (TZAKeys{305419896u, 591751049u, 878082192u}));

  String data = "The quick brown fox jumps over the lazy dog";
  TZAKeys enc, dec;
  InitKeys("secret", enc);
  String cipher = data;
  EncryptBuffer(cipher.data(), static_cast<std::int64_t>(cipher.size()), enc);
  EXPECT_NE(cipher, data);
  InitKeys("secret", dec);
  String plain = cipher;
  DecryptBuffer(plain.data(), static_cast<std::int64_t>(plain.size()), dec);
  EXPECT_EQ(plain, data);
  EXPECT_EQ(enc, dec);  // both sides advance with the plain bytes

  InitKeys("Secret", dec);
  plain = cipher;
  DecryptBuffer(plain.data(), static_cast<std::int64_t>(plain.size()), dec);
  EXPECT_NE(plain, data);
}

TEST(ZACrypt, HeaderCheckByteSurvivesTheCipher) {
  std::uint8_t header[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x34, 0x12};
  TZAKeys keys;
  InitKeys("pw", keys);
  EncryptBuffer(header, 12, keys);
  InitKeysAndDecryptHeader("pw", keys, header);
  EXPECT_EQ(header[11], 0x12);
  // With 0 as the first argument, both hooks return false and leave the check byte as it was.
  EXPECT_FALSE(EncryptHook(0, header, 12, "123456789"));
  EXPECT_FALSE(DecryptHook(0, header, 12, "123456789"));
  EXPECT_EQ(header[11], 0x12);
}

}  // namespace
