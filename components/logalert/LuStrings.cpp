/*
 * Fills the character tables once from the Windows-1252 conversions and serves them read-only
 * afterwards.
 */
#include "components/logalert/LuStrings.h"

#include "framework/core/Encoding.h"

namespace {

TLuCharTables& Tables() {
  static TLuCharTables tables;
  return tables;
}

}  // namespace

void StartLuStrings() {
  TLuCharTables& tables = Tables();
  for (int i = 0; i < 256; ++i) tables.Types[i] = Win1252CharType(static_cast<unsigned char>(i));
  for (int i = 0; i < 256; ++i) {
    const auto byte = static_cast<unsigned char>(i);
    tables.Lower[i] = Win1252LowerCase(byte);
    tables.Upper[i] = Win1252UpperCase(byte);
    const std::uint16_t type = tables.Types[i];
    // Uses the class filled by the first loop: upper becomes lower, lower becomes upper, and any
    // other byte is kept.
    tables.Swapped[i] = type & C1_UPPER ? tables.Lower[i] : type & C1_LOWER ? tables.Upper[i] : byte;
  }
}

const TLuCharTables& LuCharTables() { return Tables(); }
