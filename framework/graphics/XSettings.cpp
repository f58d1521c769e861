/*
 * Finds one integer setting in an XSETTINGS block by walking its settings in order with a reader
 * that never reads past the block's end. The first byte fixes the byte order of every later
 * number, so it is set before any multi-byte read. Each setting that is not the asked-for integer
 * is stepped over by its type's own length, and the first integer whose name matches ends the
 * walk.
 */
#include "framework/graphics/XSettings.h"

#include <cstdint>

namespace {

// Reads the block front to back; every read that would run past its end
// answers none.
class TBlockReader {
public:
  explicit TBlockReader(const std::string& Block) : FBlock(Block) {}

  void SetMostSignificantFirst(bool Value) { FMostSignificantFirst = Value; }

  // Builds the number from Bytes bytes. Most significant first takes them in order, otherwise from
  // the last back, so bytes 01 02 read as 0x0102 or 0x0201.
  std::optional<std::uint32_t> Number(std::size_t Bytes) {
    if (!Fits(Bytes)) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < Bytes; ++i) {
      const auto byte = static_cast<unsigned char>(FBlock[FAt + (FMostSignificantFirst ? i : Bytes - 1 - i)]);
      value = value << 8 | byte;
    }
    FAt += Bytes;
    return value;
  }

  // Bytes padded to a multiple of four.
  std::optional<std::string> Padded(std::size_t Bytes) {
    // Rounds up to the next multiple of four, so 5 becomes 8 and 4 stays 4. The whole padded span
    // must fit, though only the first Bytes of it are returned.
    const std::size_t padded = Bytes + (4 - Bytes % 4) % 4;
    if (!Fits(padded)) return std::nullopt;
    std::string text = FBlock.substr(FAt, Bytes);
    FAt += padded;
    return text;
  }

  bool Skip(std::size_t Bytes) {
    if (!Fits(Bytes)) return false;
    FAt += Bytes;
    return true;
  }

private:
  // FAt only grows after this check passes, so it never exceeds the block's size and the
  // subtraction cannot wrap.
  bool Fits(std::size_t Bytes) const { return Bytes <= FBlock.size() - FAt; }

  const std::string& FBlock;
  std::size_t FAt = 0;
  bool FMostSignificantFirst = false;
};

enum TSettingType : std::uint32_t { stInteger = 0, stString = 1, stColor = 2 };

}  // namespace

std::optional<int> XSettingsInteger(const std::string& Block, const String& Name) {
  TBlockReader reader(Block);
  const std::optional<std::uint32_t> order = reader.Number(1);
  if (!order || *order > 1) return std::nullopt;
  reader.SetMostSignificantFirst(*order == 1);
  // Steps over the three unused bytes and the four-byte serial.
  if (!reader.Skip(3 + 4)) return std::nullopt;
  const std::optional<std::uint32_t> count = reader.Number(4);
  // When the count cannot be read, the loop never runs and the answer is none.
  for (std::uint32_t i = 0; count && i < *count; ++i) {
    const std::optional<std::uint32_t> type = reader.Number(1);
    if (!type || !reader.Skip(1)) return std::nullopt;
    const std::optional<std::uint32_t> nameLength = reader.Number(2);
    const std::optional<std::string> name = nameLength ? reader.Padded(*nameLength) : std::nullopt;
    if (!name || !reader.Skip(4)) return std::nullopt;
    switch (*type) {
      case stInteger: {
        const std::optional<std::uint32_t> value = reader.Number(4);
        if (!value) return std::nullopt;
        // The value is read before the name is compared so that a non-matching integer is still
        // stepped over. Its bits are taken as signed, so 0xFFFFFFFF gives -1.
        if (*name == Name) return static_cast<std::int32_t>(*value);
        break;
      }
      case stString: {
        const std::optional<std::uint32_t> length = reader.Number(4);
        if (!length || !reader.Padded(*length)) return std::nullopt;
        break;
      }
      case stColor:
        if (!reader.Skip(8)) return std::nullopt;
        break;
      // Any other type has no known length, so nothing after it can be reached.
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}
