#pragma once
// CRC-32 of entry data and the traditional PKWARE stream cipher of the zip
// format. The CRC register is kept un-inverted while it runs: start it at
// 0xFFFFFFFF and invert it when the value is stored or compared.

#include <array>
#include <cstdint>

#include "framework/core/SysUtils.h"

using TZAKeys = std::array<std::uint32_t, 3>;

constexpr std::uint32_t kZACrcStart = 0xFFFFFFFFu;

// Continues the register over Length bytes; a null buffer leaves it unchanged.
void UpdateCrc32(const void* Buffer, std::int64_t Length, std::uint32_t& Register);
// The finished CRC-32 of a whole buffer.
std::uint32_t Crc32Of(const void* Buffer, std::int64_t Length);

// The published key set-up followed by one key update per password byte.
void InitKeys(const String& Password, TZAKeys& Keys);
// The enciphered byte; the keys advance with the plain byte.
std::uint8_t EncryptByte(std::uint8_t Value, TZAKeys& Keys);
std::uint8_t DecryptByte(std::uint8_t Value, TZAKeys& Keys);
void EncryptBuffer(void* Buffer, std::int64_t Length, TZAKeys& Keys);
void DecryptBuffer(void* Buffer, std::int64_t Length, TZAKeys& Keys);
// Sets the keys up from the password and deciphers the 12-byte header in place.
void InitKeysAndDecryptHeader(const String& Password, TZAKeys& Keys, std::uint8_t* Header);

// The name and block ciphers of the alternative signature set. This engine
// has none: both answer false and leave the buffer unchanged.
bool EncryptHook(std::uint8_t Cipher, void* Buffer, std::int64_t Length, const String& Key);
bool DecryptHook(std::uint8_t Cipher, void* Buffer, std::int64_t Length, const String& Key);

constexpr int kZAEncryptionHeaderSize = 12;
