// Throughput of the archive engine's data streams: storing (deflate, CRC-32,
// optionally the cipher) and reading (inflate, checks) one entry of text or
// of incompressible bytes, per compression mode, against raw zlib.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>

#include "components/zip/ZACompression.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAStreams.h"
#include "components/zip/ZipArchiver.h"

namespace {

// 8 << 20 is 8 MiB. Every sample is exactly this long, and every throughput figure counts this
// many bytes per pass.
constexpr std::size_t kSize = 8 << 20;

// Both samples are built once, on the first call, from fixed seeds. Every benchmark and every run
// therefore sees the same bytes, and the returned reference stays valid for the rest of the
// program.
const String& Sample(bool text) {
  static const String kText = [] {
    static const char* words[] = {"track ", "car ", "showroom ", "lap ", "rFactor ", "mod ", "\n", "1234 "};
    std::mt19937 random(1);
    String s;
    while (s.size() < kSize) s += words[random() % 8];
    // Whole words are appended until the string reaches kSize, so the last word can run past it.
    // The resize cuts the string back to exactly kSize.
    s.resize(kSize);
    return s;
  }();
  static const String kNoise = [] {
    std::mt19937 random(2);
    String s(kSize, '\0');
    // Each byte is the low 8 bits of a 32-bit draw. This gives bytes deflate cannot shrink.
    for (char& c : s) c = static_cast<char>(random());
    return s;
  }();
  return text ? kText : kNoise;
}

TDirItem NewItem(int mode, const String& password) {
  TDirItem item;
  item.Name = "sample.bin";
  // Mode 0 stores the entry as method 0. Every other mode uses method 8, deflate, and keeps the
  // mode as the entry's CompressionMode.
  item.Header.Method = mode == 0 ? 0 : 8;
  item.CompressionMode = static_cast<std::uint8_t>(mode);
  item.Password = password;
  // Only a non-empty password sets the encrypted flag, so the unencrypted cases pass an empty
  // string.
  if (!password.empty()) item.Header.Flag |= kZAFlagEncrypted;
  return item;
}

// Archive of one entry made by the engine; answers the entry.
TDirItem Store(TZipArchiver& zip, TMemoryStream& archive, int mode, bool text, const String& password) {
  zip.AttachArchive(&archive, true);
  TDirItem item = NewItem(mode, password);
  TStringStream source(Sample(text));
  // The steps follow the archive's own order: the entry's data first, then its record in the
  // directory, then the central directory.
  WriteEntry(&zip, item, &source);
  zip.DirManager()->Dir().Add(item);
  zip.DirManager()->WriteCentralDir(true);
  // BM_Read passes this item to ReadEntryData to find the entry again.
  return item;
}

void BM_Store(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const bool text = state.range(1) != 0;
  const String password = state.range(2) ? "secret" : "";
  for (auto _ : state) {
    // A new archiver and memory stream are made in each pass, so every timed pass includes their
    // setup and the write of one whole archive.
    TZipArchiver zip(nullptr);
    zip.SetZip64Mode(TZip64Mode::zmAuto);
    TMemoryStream archive;
    Store(zip, archive, mode, text, password);
    benchmark::DoNotOptimize(archive.Size());
    // Archive bytes over source bytes. For example, a 2 MiB archive of the 8 MiB text gives 0.25.
    // Noise stays at about 1 or above, since headers are added to bytes that do not shrink.
    state.counters["ratio"] = static_cast<double>(archive.Size()) / kSize;
  }
  // Throughput counts the uncompressed kSize per pass, not the archive's size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}

void BM_Read(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const bool text = state.range(1) != 0;
  const String password = state.range(2) ? "secret" : "";
  TZipArchiver zip(nullptr);
  zip.SetZip64Mode(TZip64Mode::zmAuto);
  // The archiver takes the same password that Store uses, so the encrypted case can be read back.
  zip.SetPassword(password);
  TMemoryStream archive;
  // The archive is built once, before the loop, so only reading is timed.
  const TDirItem item = Store(zip, archive, mode, text, password);
  for (auto _ : state) {
    TNullStream sink;
    // A failed read marks the run as an error instead of reporting a time for it.
    if (!ReadEntryData(&zip, item, &sink)) state.SkipWithError("entry did not read back");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}

// zlib alone, one call over the whole buffer: the floor the engine adds to.
void BM_ZlibCompress(benchmark::State& state) {
  const bool text = state.range(1) != 0;
  const String& data = Sample(text);
  // compressBound gives deflate's worst-case output for kSize bytes, so compress2 never runs out
  // of room, even on noise.
  String out(compressBound(kSize), '\0');
  for (auto _ : state) {
    // compress2 writes the packed length back into size, so size is reset to the full buffer on
    // each pass.
    uLongf size = out.size();
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), kSize,
              static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}

void BM_ZlibUncompress(benchmark::State& state) {
  const bool text = state.range(1) != 0;
  const String& data = Sample(text);
  String packed(compressBound(kSize), '\0');
  uLongf packedSize = packed.size();
  // Packing is done once, outside the loop, so only uncompress is timed.
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(data.data()), kSize,
            static_cast<int>(state.range(0)));
  String out(kSize, '\0');
  for (auto _ : state) {
    // uncompress reads the room available from size and writes the produced length back, so size
    // is reset on each pass.
    uLongf size = kSize;
    uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()), packedSize);
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}

// Arguments: compression mode, text (1) or noise (0), encrypted (1) or not.
void Modes(benchmark::internal::Benchmark* b) {
  // Mode 0 (store) runs only against the engine; ZlibModes leaves it out.
  for (int mode : {0, 1, 6, 9})
    for (int text : {1, 0}) b->Args({mode, text, 0});
  // There is a single encrypted case: mode 6 on text.
  b->Args({6, 1, 1});
  b->Unit(benchmark::kMillisecond);
}

// These cases take two arguments; the zlib benchmarks read range(0) as the zlib level and range(1)
// as the text flag.
void ZlibModes(benchmark::internal::Benchmark* b) {
  for (int mode : {1, 6, 9})
    for (int text : {1, 0}) b->Args({mode, text});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Store)->Apply(Modes);
BENCHMARK(BM_Read)->Apply(Modes);
BENCHMARK(BM_ZlibCompress)->Apply(ZlibModes);
BENCHMARK(BM_ZlibUncompress)->Apply(ZlibModes);

}  // namespace
