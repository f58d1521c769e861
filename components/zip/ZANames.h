#pragma once
// Stored entry names: their byte form in the archive (UTF-8 when general
// purpose flag bit 11 says so, else the OEM code page 437 when OEM names are
// on) and their parts on disk. Every name that leads to a file goes through
// SafeRelativeName, the one place that keeps entries inside the folder they
// are extracted to.

#include <cstdint>
#include <vector>

#include "framework/core/SysUtils.h"

constexpr std::uint16_t kZAFlagUtf8Names = 0x0800;

// Code page 437 bytes to UTF-8 and back; Utf8ToOem answers false when a
// character has no OEM byte.
String OemToUtf8(const String& Bytes);
bool Utf8ToOem(const String& Text, String& Bytes);

// The name as text. Bit 11 of Flag means UTF-8. Otherwise, with OEM names,
// the OEM code page, except that names made on a Unix host (the high byte of
// VersionMadeBy is 3) that are valid UTF-8 are taken as they are; without OEM
// names, valid UTF-8 as it is, else Windows-1252.
String DecodeStoredName(const String& Bytes, std::uint16_t Flag, std::uint16_t VersionMadeBy, bool OemNames);
// The bytes to store for a name; sets bit 11 of Flag (and clears it
// otherwise) when the name is stored as UTF-8 because the OEM code page
// cannot hold it or OEM names are off.
String EncodeStoredName(const String& Name, bool OemNames, std::uint16_t& Flag);

// The parts of a stored name, split on "/" and "\" (empty parts kept).
std::vector<String> SplitStoredName(const String& Name);

// The relative path ("/"-separated, empty and "." parts dropped) that a
// stored name may be written to below a base folder, or false when the name
// could lead elsewhere: a leading separator, a drive ("C:"), a "UNC" prefix,
// any ".." part, or a NUL byte.
bool SafeRelativeName(const String& Name, String& Relative);
