// Packing and extracting one tree of mixed files (text, incompressible bytes
// standing in for already-compressed images, one large file) with the archive
// engine, with Info-ZIP's zip -9 / unzip run as child processes, and
// compressing the same bytes with raw zlib level 9, all in one run. The
// engine packs twice: with one thread (every entry compressed in its own
// turn) and with one per processor; both archives must be byte for byte the
// same. The steps run in paired rounds (ours next to Info-ZIP's, so that a
// change of the machine's load hits both), and the medians of the per-round
// ratios are printed and reported as counters, with the load average, the
// processor time of each step and the most memory each pack added to the
// process.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "components/zip/ZipArchiver.h"
#include "bench/BenchSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;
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

void PackWithEngine(const fs::path& Tree, const fs::path& Archive, int Threads) {
  TZipArchiver zip(nullptr);
  zip.SetCompressionThreads(Threads);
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

String LoadAverage() {
  std::ifstream file("/proc/loadavg");
  String one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// The resident memory now and the most it reached since the last reset, in
// bytes, from the kernel's own counters.
std::int64_t StatusBytes(const char* Field) {
  std::ifstream status("/proc/self/status");
  for (String line; std::getline(status, line);)
    if (line.rfind(Field, 0) == 0) return std::atoll(line.c_str() + std::strlen(Field)) * 1024;
  return 0;
}

// Processor time of this process's threads and of its ended children.
double CpuSeconds() {
  rusage self{}, children{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) + seconds(children.ru_stime);
}

// Runs Step and answers its wall time; Cpu takes the processor time it used,
// Grown the most memory it added to the process (the kernel's high-water
// mark, reset first).
double Timed(const std::function<void()>& Step, double& Cpu, std::int64_t& Grown) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const std::int64_t before = StatusBytes("VmRSS:");
  const double cpu = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  Step();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Cpu = CpuSeconds() - cpu;
  Grown = std::max(Grown, StatusBytes("VmHWM:") - before);
  return seconds;
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const std::size_t n = Values.size();
  return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

struct TSeries {
  std::vector<double> Seconds;
  std::vector<double> Cpu;
  std::int64_t Grown = 0;
  double Run(const std::function<void()>& Step) {
    double cpu = 0;
    Seconds.push_back(Timed(Step, cpu, Grown));
    Cpu.push_back(cpu);
    return Seconds.back();
  }
  double Median() const { return ::Median(Seconds); }
  double MedianCpu() const { return ::Median(Cpu); }
};

void BM_PackAgainstInfoZip(benchmark::State& state) {
  const fs::path work = fs::temp_directory_path() / ("vornaxis-packbench-" + std::to_string(std::random_device()()));
  const fs::path tree = work / "tree";
  const fs::path sequential = work / "sequential.zip", parallel = work / "parallel.zip", theirs = work / "theirs.zip";
  const fs::path oursOut = work / "ours-out", theirsOut = work / "theirs-out";
  const std::vector<String> files = MakeTree(tree);
  const double sourceBytes = static_cast<double>(TreeBytes(tree));
  for (auto _ : state) {
    const String loadBefore = LoadAverage();
    TSeries packSequential, packParallel, packTheirs, extractOurs, extractTheirs;
    std::vector<double> sequentialRatio, parallelRatio, extractRatio;
    bool same = true;
    for (int round = 0; round < kRounds; ++round) {
      for (const fs::path& p : {sequential, parallel, theirs, oursOut, theirsOut}) fs::remove_all(p);
      const double one = packSequential.Run([&] { PackWithEngine(tree, sequential, 1); });
      const double all = packParallel.Run([&] { PackWithEngine(tree, parallel, 0); });
      const double zip = packTheirs.Run([&] {
        Run("cd " + Quote(tree.string()) + " && zip -9 -r -q " + Quote(theirs.string()) + " .");
      });
      const double ours = extractOurs.Run([&] { ExtractWithEngine(parallel, oursOut); });
      const double unzip = extractTheirs.Run([&] {
        Run("unzip -q " + Quote(theirs.string()) + " -d " + Quote(theirsOut.string()));
      });
      sequentialRatio.push_back(one / zip);
      parallelRatio.push_back(all / zip);
      extractRatio.push_back(ours / unzip);
      same = same && SameFile(sequential, parallel);
    }
    std::uint64_t zlibBytes = 0;
    const double zlibSeconds = BestSeconds(1, [] {}, [&] { zlibBytes = ZlibSize(files); });
    if (!same) state.SkipWithError("the archives packed with one and with every thread differ");
    if (!SameFile(tree / "large/track.gmt", oursOut / "large/track.gmt") ||
        !SameFile(tree / "large/track.gmt", theirsOut / "large/track.gmt"))
      state.SkipWithError("an extracted file differs from its source");
    const double oursSize = static_cast<double>(fs::file_size(parallel));
    const double theirsSize = static_cast<double>(fs::file_size(theirs));
    const double mib = 1024.0 * 1024.0;
    state.counters["pack_sequential_vs_infozip"] = Median(sequentialRatio);
    state.counters["pack_parallel_vs_infozip"] = Median(parallelRatio);
    state.counters["extract_ours_vs_infozip"] = Median(extractRatio);
    state.counters["size_ours_vs_infozip"] = oursSize / theirsSize;
    state.counters["size_ours_vs_zlib9"] = oursSize / static_cast<double>(zlibBytes);
    state.counters["peak_mib_sequential"] = static_cast<double>(packSequential.Grown) / mib;
    state.counters["peak_mib_parallel"] = static_cast<double>(packParallel.Grown) / mib;
    std::printf("\n%d paired rounds, medians; %d processors; load average %s before, %s after\n", kRounds,
                static_cast<int>(std::thread::hardware_concurrency()), loadBefore.c_str(), LoadAverage().c_str());
    std::printf("%-30s %10s %10s %10s %12s %10s\n", "", "pack s", "pack cpu s", "extract s", "bytes", "peak MiB");
    std::printf("%-30s %10s %10s %10s %12.0f\n", "source tree", "", "", "", sourceBytes);
    std::printf("%-30s %10.3f %10.3f %10s %12.0f %10.1f\n", "engine, 1 thread (level 9)", packSequential.Median(),
                packSequential.MedianCpu(), "", static_cast<double>(fs::file_size(sequential)),
                static_cast<double>(packSequential.Grown) / mib);
    std::printf("%-30s %10.3f %10.3f %10.3f %12.0f %10.1f\n", "engine, every thread", packParallel.Median(),
                packParallel.MedianCpu(), extractOurs.Median(), oursSize, static_cast<double>(packParallel.Grown) / mib);
    std::printf("%-30s %10.3f %10.3f %10.3f %12.0f\n", "Info-ZIP zip -9 / unzip", packTheirs.Median(),
                packTheirs.MedianCpu(), extractTheirs.Median(), theirsSize);
    std::printf("%-30s %10.3f %10s %12llu\n", "raw zlib level 9", zlibSeconds, "",
                static_cast<unsigned long long>(zlibBytes));
    std::printf("archives of 1 and of every thread %s\n", same ? "byte-identical" : "DIFFER");
    std::printf("ratios ours/Info-ZIP (median of rounds): pack 1 thread %.3f, pack every thread %.3f, extract %.3f, "
                "size %.4f; size ours/zlib %.4f\n\n",
                Median(sequentialRatio), Median(parallelRatio), Median(extractRatio), oursSize / theirsSize,
                oursSize / static_cast<double>(zlibBytes));
  }
  fs::remove_all(work);
}

BENCHMARK(BM_PackAgainstInfoZip)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
