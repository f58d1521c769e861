// Packing and extracting one tree of mixed files (text, incompressible bytes
// standing in for already-compressed images, one large file) with the archive
// engine, with Info-ZIP's zip -9 / unzip run as child processes, and
// compressing the same bytes with raw zlib level 9, all in one run. Prints the
// time ratios (ours / Info-ZIP) and the compressed-size ratios, and reports
// them as counters. Each step is timed a few times and the best time counts.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "components/zip/ZipArchiver.h"
#include "bench/BenchSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 3;
constexpr std::size_t kLargeSize = 32u << 20;
constexpr int kTextFiles = 120;
constexpr int kImageFiles = 30;

String Text(std::size_t Size, unsigned Seed) {
  static const char* kWords[] = {"track ", "car ", "showroom ", "lap ", "rFactor ", "mod ", "\n", "1234 ",
                                 "upgrade ", "season ", "grip ", "0.75 "};
  std::mt19937 random(Seed);
  String text;
  text.reserve(Size + 16);
  while (text.size() < Size) text += kWords[random() % 12];
  text.resize(Size);
  return text;
}

String Noise(std::size_t Size, unsigned Seed) {
  std::mt19937 random(Seed);
  String bytes(Size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The source tree; answers the files' bytes so zlib compresses the same data.
std::vector<String> MakeTree(const fs::path& Root) {
  std::vector<String> files;
  auto add = [&](const String& name, String bytes) {
    WriteFile(Root / name, bytes);
    files.push_back(std::move(bytes));
  };
  for (int i = 0; i < kTextFiles; ++i)
    add("text/set" + std::to_string(i % 6) + "/file" + std::to_string(i) + ".txt", Text(4096 + i * 997, i));
  for (int i = 0; i < kImageFiles; ++i)
    add("images/shot" + std::to_string(i) + ".jpg", Noise(64 * 1024 + i * 8191, 1000 + i));
  add("large/track.gmt", Text(kLargeSize, 7));
  return files;
}

std::uint64_t TreeBytes(const fs::path& Root) {
  std::uint64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Root))
    if (entry.is_regular_file()) total += entry.file_size();
  return total;
}

String Quote(const String& Text) {
  String quoted = "'";
  for (char c : Text) quoted += c == '\'' ? String("'\\''") : String(1, c);
  return quoted + "'";
}

void Run(const String& Command) {
  if (std::system(Command.c_str()) != 0) throw std::runtime_error("failed: " + Command);
}

void PackWithEngine(const fs::path& Tree, const fs::path& Archive) {
  TZipArchiver zip(nullptr);
  zip.SetFileName(Archive.string());
  zip.SetBaseDir(Tree.string());
  zip.SetCompressionLevel(TZACompressionLevel::clMax);
  zip.OpenArchive(zaopen::Create);
  zip.AddFiles("*.*", 0x28BF);
  zip.CloseArchive();
}

void ExtractWithEngine(const fs::path& Archive, const fs::path& Out) {
  TZipArchiver zip(nullptr);
  zip.SetFileName(Archive.string());
  zip.SetBaseDir(Out.string());
  zip.OpenArchive(zaopen::Read);
  zip.ExtractFiles("*.*", 0x28BF);
  zip.CloseArchive();
}

std::uint64_t ZlibSize(const std::vector<String>& Files) {
  std::uint64_t total = 0;
  for (const String& data : Files) {
    String out(compressBound(data.size()), '\0');
    uLongf size = out.size();
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(),
              9);
    total += size;
  }
  return total;
}

bool SameFile(const fs::path& A, const fs::path& B) {
  std::ifstream a(A, std::ios::binary), b(B, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {});
}

void BM_PackAgainstInfoZip(benchmark::State& state) {
  const fs::path work = fs::temp_directory_path() / ("vornaxis-packbench-" + std::to_string(std::random_device()()));
  const fs::path tree = work / "tree";
  const fs::path ours = work / "ours.zip", theirs = work / "theirs.zip";
  const fs::path oursOut = work / "ours-out", theirsOut = work / "theirs-out";
  const std::vector<String> files = MakeTree(tree);
  const double sourceBytes = static_cast<double>(TreeBytes(tree));
  auto removeFile = [](const fs::path& p) { return [p] { fs::remove_all(p); }; };
  for (auto _ : state) {
    const double packOurs = BestSeconds(kRounds, removeFile(ours), [&] { PackWithEngine(tree, ours); });
    const double packTheirs = BestSeconds(kRounds, removeFile(theirs), [&] {
      Run("cd " + Quote(tree.string()) + " && zip -9 -r -q " + Quote(theirs.string()) + " .");
    });
    const double extractOurs = BestSeconds(kRounds, removeFile(oursOut), [&] { ExtractWithEngine(ours, oursOut); });
    const double extractTheirs = BestSeconds(kRounds, removeFile(theirsOut), [&] {
      Run("unzip -q " + Quote(theirs.string()) + " -d " + Quote(theirsOut.string()));
    });
    std::uint64_t zlibBytes = 0;
    const double zlibSeconds = BestSeconds(kRounds, [] {}, [&] { zlibBytes = ZlibSize(files); });
    if (!SameFile(tree / "large/track.gmt", oursOut / "large/track.gmt") ||
        !SameFile(tree / "large/track.gmt", theirsOut / "large/track.gmt"))
      state.SkipWithError("an extracted file differs from its source");
    const double oursSize = static_cast<double>(fs::file_size(ours));
    const double theirsSize = static_cast<double>(fs::file_size(theirs));
    state.counters["pack_ours_vs_infozip"] = packOurs / packTheirs;
    state.counters["extract_ours_vs_infozip"] = extractOurs / extractTheirs;
    state.counters["size_ours_vs_infozip"] = oursSize / theirsSize;
    state.counters["size_ours_vs_zlib9"] = oursSize / static_cast<double>(zlibBytes);
    std::printf("\n%-26s %10s %10s %12s\n", "", "pack s", "extract s", "bytes");
    std::printf("%-26s %10s %10s %12.0f\n", "source tree", "", "", sourceBytes);
    std::printf("%-26s %10.3f %10.3f %12.0f\n", "engine (level 9)", packOurs, extractOurs, oursSize);
    std::printf("%-26s %10.3f %10.3f %12.0f\n", "Info-ZIP zip -9 / unzip", packTheirs, extractTheirs, theirsSize);
    std::printf("%-26s %10.3f %10s %12llu\n", "raw zlib level 9", zlibSeconds, "",
                static_cast<unsigned long long>(zlibBytes));
    std::printf("ratios ours/Info-ZIP: pack %.3f, extract %.3f, size %.4f; size ours/zlib %.4f\n\n",
                packOurs / packTheirs, extractOurs / extractTheirs, oursSize / theirsSize,
                oursSize / static_cast<double>(zlibBytes));
  }
  fs::remove_all(work);
}

BENCHMARK(BM_PackAgainstInfoZip)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
