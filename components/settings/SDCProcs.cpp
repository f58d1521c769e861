/*
 * Compresses and expands single byte blocks, shortens paths one folder at a time, and answers the
 * prefix folders along with rectangle and number helpers. A compressed block is a kind byte
 * followed by groups of up to 16 items, each group led by a big-endian 16-bit word of flags read
 * from the high bit: 0 marks a literal byte, 1 a back copy or a run of one byte. A block that does
 * not come out smaller is stored as it is. ExpandBlock checks every read and write and throws
 * ESDCDataError on a damaged block.
 */
#include "components/settings/SDCProcs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "components/settings/SDCStringRoutines.h"
#include "framework/core/Shell.h"

namespace SDCProcs {

namespace {

constexpr std::uint8_t KindCompressed = 64;
constexpr std::uint8_t KindStored = 128;
constexpr std::size_t ItemsPerGroup = 16;
constexpr std::size_t MaxOffset = 4095;
constexpr std::size_t MinMatch = 3;
constexpr std::size_t MaxMatch = 18;
constexpr std::size_t MinRun = 16;
constexpr std::size_t MaxRun = 4095;
constexpr std::uint16_t EmptySlot = 0xFFFF;

void PutWord(std::uint8_t* At, std::uint32_t Value) {
  At[0] = static_cast<std::uint8_t>(Value >> 8);
  At[1] = static_cast<std::uint8_t>(Value);
}

// Mixes three bytes into a 12-bit index into CompressBlock's 4096 slots.
std::uint32_t HashOf(const std::uint8_t* At) {
  const std::uint32_t mixed = ((static_cast<std::uint32_t>(At[0]) * 16u ^ At[1]) * 16u) ^ At[2];
  return (mixed * 40543u >> 4) & 4095u;
}

// The control words and items of one compressed block as they are written.
class BlockWriter {
public:
  // The kind byte sits at 0 and the first control word at 1 and 2, so items start at 3.
  explicit BlockWriter(std::uint8_t* Output) : FOut(Output) { FOut[0] = KindCompressed; }

  std::size_t Size() const { return FPos; }

  void Literal(std::uint8_t Byte) {
    StartItem(false);
    FOut[FPos++] = Byte;
  }
  void Copy(std::size_t Offset, std::size_t Length) {
    StartItem(true);
    // The offset goes in the top 12 bits (1 to 4095) and the length less 3 in the low 4 (lengths 3
    // to 18); an offset of 0 never occurs here, so the reader keeps it for runs.
    PutWord(FOut + FPos, static_cast<std::uint32_t>(Offset * 16 + Length - MinMatch));
    FPos += 2;
  }
  void Run(std::size_t Length, std::uint8_t Byte) {
    StartItem(true);
    // A run is a zero byte followed by the length less 16 as a word. With MaxRun at 4095 that
    // word's high byte is at most 15, so the reader's first word has offset 0.
    FOut[FPos] = 0;
    PutWord(FOut + FPos + 1, static_cast<std::uint32_t>(Length - MinRun));
    FOut[FPos + 3] = Byte;
    FPos += 4;
  }
  // The last group's unused bits stay 0.
  void Finish() { PutWord(FOut + FControlAt, FControl << (ItemsPerGroup - FItems)); }

private:
  // The control word of a full group is written only when a seventeenth item starts. Flags enter
  // at the low end: flags 1, 0, 1 when finished give 0b101 << 13, which is 0xA000.
  void StartItem(bool Flag) {
    if (FItems == ItemsPerGroup) {
      PutWord(FOut + FControlAt, FControl);
      FControlAt = FPos;
      FPos += 2;
      FItems = 0;
      FControl = 0;
    }
    FControl = FControl * 2 + (Flag ? 1 : 0);
    ++FItems;
  }

  std::uint8_t* FOut;
  std::size_t FPos = 3;
  std::size_t FControlAt = 1;
  std::uint32_t FControl = 0;
  std::size_t FItems = 0;
};

std::size_t RunLength(const std::uint8_t* In, std::size_t X, std::size_t N) {
  std::size_t r = 1;
  while (X + r < N && r < MaxRun && In[X + r] == In[X]) ++r;
  return r;
}

std::size_t MatchLength(const std::uint8_t* In, std::size_t Candidate, std::size_t X, std::size_t N) {
  std::size_t length = 0;
  while (length < MaxMatch && X + length < N && In[X + length] == In[Candidate + length]) ++length;
  return length;
}

std::uint32_t StoreBlock(const std::uint8_t* Input, std::uint8_t* Output, std::size_t N) {
  Output[0] = KindStored;
  if (N > 0) std::memcpy(Output + 1, Input, N);
  return static_cast<std::uint32_t>(N + 1);
}

// Reads a block's items with every access checked against its end.
class BlockReader {
public:
  BlockReader(const std::uint8_t* Block, std::uint32_t Size) : FIn(Block), FSize(Size) {}
  bool AtEnd() const { return FPos >= FSize; }
  const std::uint8_t* Take(std::size_t Count) {
    if (FSize - FPos < Count) throw ESDCDataError("Compressed block is damaged");
    const std::uint8_t* at = FIn + FPos;
    FPos += Count;
    return at;
  }
  bool NextFlag() {
    // A control word is read only when its group's first flag is needed, so the padding after the
    // last item is never read.
    if (FBitsLeft == 0) {
      const std::uint8_t* word = Take(2);
      FControl = static_cast<std::uint32_t>(word[0]) << 8 | word[1];
      FBitsLeft = ItemsPerGroup;
    }
    const bool flag = (FControl & 0x8000u) != 0;
    FControl <<= 1;
    --FBitsLeft;
    return flag;
  }

private:
  const std::uint8_t* FIn;
  std::size_t FSize;
  std::size_t FPos = 1;
  std::uint32_t FControl = 0;
  std::size_t FBitsLeft = 0;
};

void CheckRoom(std::size_t Produced, std::size_t Count, std::size_t OutputSize) {
  if (OutputSize - Produced < Count) throw ESDCDataError("Compressed block expands beyond its area");
}

// Path shortening: the folder part D (ending in the separator) loses one
// level; levels already cut show as "...".
String ShortenOneLevel(String D, char Delim) {
  // The backslash path "\a\b\c\" becomes "\...\b\c\", then "\...\c\", then "\...\". The "..." and
  // its separator, four characters, are dropped before each further cut, and when no level is left
  // the answer is empty.
  if (D.size() == 1 && D[0] == Delim) return String();
  const bool rooted = !D.empty() && D[0] == Delim;
  if (rooted) D.erase(0, 1);
  if (!D.empty() && D[0] == '.') D.erase(0, std::min<std::size_t>(4, D.size()));
  const auto sep = D.find(Delim);
  if (sep == String::npos) return String();
  D = String("...") + Delim + D.substr(sep + 1);
  return rooted ? Delim + D : D;
}

}  // namespace

const std::vector<String>& PathPrefixNames() {
  static const std::vector<String> Names = {"ppWindows", "ppSystem", "ppProgram", "ppFixed"};
  return Names;
}

String PrefixFolder(TSDCPathPrefix Prefix, bool WithBackslash) {
  String folder;
  switch (Prefix) {
    case TSDCPathPrefix::ppWindows: folder = WindowsFolder(); break;
    case TSDCPathPrefix::ppSystem: folder = SystemFolder(); break;
    case TSDCPathPrefix::ppProgram: folder = AppFolder(); break;
    case TSDCPathPrefix::ppFixed: return String();
  }
  return WithBackslash ? SDCStringRoutines::WithTrailingPathDelim(folder)
                       : SDCStringRoutines::WithoutTrailingPathDelim(folder);
}

String WindowsFolder() { return "/etc"; }

String SystemFolder() { return "/usr/lib"; }

String AppFolder() { return ExecutableFolder(); }

// The smaller scale ratio is used, truncated, at Dest's top-left: 100 x 50 into 200 x 200 gives
// ratios 2 and 4, and so 200 x 100.
TRect FitRectKeepAspect(const TRect& Source, const TRect& Dest) {
  if (Source.Width() == 0 || Source.Height() == 0) return Rect(Dest.Left, Dest.Top, Dest.Left, Dest.Top);
  const long double ratio = std::min(static_cast<long double>(Dest.Width()) / Source.Width(),
                                     static_cast<long double>(Dest.Height()) / Source.Height());
  return Bounds(Dest.Left, Dest.Top, static_cast<int>(Source.Width() * ratio),
                static_cast<int>(Source.Height() * ratio));
}

TSize RectExtent(const TRect& R) { return {R.Width(), R.Height()}; }

namespace {

// The sine of whole degrees, exact where it is 0, a half or 1: there the
// rotation gives true halves, which then round to the even neighbour.
double SinDegrees(int Degrees) {
  const int d = (Degrees % 360 + 360) % 360;
  switch (d) {
    case 0:
    case 180: return 0;
    case 30:
    case 150: return 0.5;
    case 90: return 1;
    case 210:
    case 330: return -0.5;
    case 270: return -1;
    default: return std::sin(d * M_PI / 180.0);
  }
}

double CosDegrees(int Degrees) { return SinDegrees(Degrees % 360 + 90); }

}  // namespace

// An angle of 0 leaves R as it is; any other angle answers the rotated bounding size moved to (0,
// 0).
void RotatedRectExtent(TRect& R, int Angle) {
  if (Angle == 0) return;
  const double sin = SinDegrees(Angle), cos = CosDegrees(Angle);
  const int hw = (R.Right - R.Left) / 2;
  const int hh = (R.Bottom - R.Top) / 2;
  const int cx = R.Left + hw;
  const int cy = R.Top + hh;
  const int f = Round(hw * cos - hh * sin);
  const int g = Round(hw * cos + hh * sin);
  const int h = Round(hw * sin - hh * cos);
  const int l = Round(hw * sin + hh * cos);
  // For 100 x 40 at 90 degrees, f = -20, g = 20 and h = l = 50, so x spans cx - 20 to cx + 20 and
  // y spans cy - 50 to cy + 50, giving 40 x 100. The half sizes are integers, so an odd size loses
  // a pixel.
  const auto xs = {cx - f, cx - g, cx + g, cx + f};
  const auto ys = {cy + h, cy + l, cy - l, cy - h};
  R = Rect(std::min(xs), std::min(ys), std::max(xs), std::max(ys));
  OffsetRect(R, -R.Left, -R.Top);
}

int MaxOfInts(std::span<const int> Values) {
  return Values.empty() ? 0 : *std::max_element(Values.begin(), Values.end());
}

int MinOfInts(std::span<const int> Values) {
  return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}

double MinOfReals(std::span<const double> Values) {
  return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}

String ShortenPathToFit(const String& Path, const std::function<bool(const String& Shown)>& Fits) {
  // The separator is a backslash when the path has one, and a slash otherwise; a drive of the form
  // "X:" is split off.
  const char delim = Path.find('\\') != String::npos ? '\\' : '/';
  const auto nameAt = Path.rfind(delim);
  String folder = nameAt == String::npos ? String() : Path.substr(0, nameAt + 1);
  const String name = nameAt == String::npos ? Path : Path.substr(nameAt + 1);
  String drive;
  if (folder.size() > 1 && folder[1] == ':') {
    drive = folder.substr(0, 2);
    folder.erase(0, 2);
  }
  const String cutMark = delim + String("...") + delim;
  String result = Path;
  // Each pass makes one cut until Fits accepts the result or nothing is left to cut, which leaves
  // the name alone. With a limit of 14, "C:\a\b\c\file.txt" (17) goes through
  // "C:\...\b\c\file.txt" (19), "C:\...\c\file.txt" (17) and "C:\...\file.txt" (15) to
  // "...\file.txt" (12).
  while ((!folder.empty() || !drive.empty()) && !Fits(result)) {
    if (folder == cutMark) {
      drive.clear();
      folder = cutMark.substr(1);
    } else if (!folder.empty()) {
      folder = ShortenOneLevel(folder, delim);
    } else {
      drive.clear();
    }
    result = drive + folder + name;
  }
  return result;
}

String ShortenPathToLength(const String& Path, int Max) {
  return ShortenPathToFit(Path, [Max](const String& Shown) { return static_cast<int>(Shown.size()) <= Max; });
}

int IncrementAndGet(int& Value) { return ++Value; }

// Output needs room for InputSize + 6 bytes, because an item may start while the output equals the
// input's size and add a control word and a 4-byte run.
std::uint32_t CompressBlock(const std::uint8_t* Input, std::uint8_t* Output, std::uint16_t InputSize) {
  const std::size_t n = InputSize;
  std::array<std::uint16_t, 4096> table;
  table.fill(EmptySlot);
  BlockWriter writer(Output);
  std::size_t x = 0;
  while (x < n && writer.Size() <= n) {
    const std::size_t run = RunLength(Input, x, n);
    // Runs of 16 or more equal bytes are tried first, so 20 zeros make one 4-byte item.
    if (run >= MinRun) {
      writer.Run(run, Input[x]);
      x += run;
      continue;
    }
    std::size_t match = 0;
    std::size_t candidate = 0;
    if (n - x >= MinMatch) {
      // The slot always takes the latest position, and positions inside a copy or run are never
      // entered. A hash collision only gives a short comparison and falls back to a literal.
      std::uint16_t& slot = table[HashOf(Input + x)];
      candidate = slot;
      slot = static_cast<std::uint16_t>(x);
      if (candidate != EmptySlot && x - candidate <= MaxOffset) match = MatchLength(Input, candidate, x, n);
    }
    if (match >= MinMatch) {
      writer.Copy(x - candidate, match);
      x += match;
    } else {
      writer.Literal(Input[x++]);
    }
  }
  writer.Finish();
  // Empty input also ends here: 3 header bytes against 0 input bytes give a 1-byte stored block.
  if (writer.Size() > n) return StoreBlock(Input, Output, n);
  return static_cast<std::uint32_t>(writer.Size());
}

std::uint32_t ExpandBlock(const std::uint8_t* Block, std::uint8_t* Output, std::uint32_t BlockSize,
                          std::uint32_t OutputSize) {
  if (BlockSize == 0) return 0;
  // Any first byte other than the stored kind is read as compressed.
  if (Block[0] == KindStored) {
    CheckRoom(0, BlockSize - 1, OutputSize);
    if (BlockSize > 1) std::memcpy(Output, Block + 1, BlockSize - 1);
    return BlockSize - 1;
  }
  BlockReader reader(Block, BlockSize);
  std::size_t produced = 0;
  while (!reader.AtEnd()) {
    if (!reader.NextFlag()) {
      CheckRoom(produced, 1, OutputSize);
      Output[produced++] = *reader.Take(1);
      continue;
    }
    const std::uint8_t* item = reader.Take(2);
    const std::size_t word = static_cast<std::size_t>(item[0]) << 8 | item[1];
    const std::size_t offset = word >> 4;
    // An offset of 0 marks a run, whose count less 16 is formed from the word's low 4 bits and the
    // next byte.
    if (offset == 0) {
      const std::uint8_t* rest = reader.Take(2);
      const std::size_t count = (word << 8 | rest[0]) + MinRun;
      CheckRoom(produced, count, OutputSize);
      std::memset(Output + produced, rest[1], count);
      produced += count;
      continue;
    }
    const std::size_t length = (word & 15) + MinMatch;
    // A copy may not reach back before the first byte produced.
    if (offset > produced) throw ESDCDataError("Compressed block is damaged");
    CheckRoom(produced, length, OutputSize);
    // Byte by byte: a copy may overlap the bytes it produces.
    for (std::size_t i = 0; i < length; ++i, ++produced) Output[produced] = Output[produced - offset];
  }
  return static_cast<std::uint32_t>(produced);
}

}  // namespace SDCProcs
