#pragma once
// What the benchmarks that compare whole operations share: writing the files
// of a generated tree, and the best wall time of a few runs, each run after
// its own untimed preparation.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

inline void WriteFile(const std::filesystem::path& Path, const std::string& Bytes) {
  std::filesystem::create_directories(Path.parent_path());
  std::ofstream(Path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline double BestSeconds(int Rounds, const std::function<void()>& Prepare, const std::function<void()>& Step) {
  double best = 1e300;
  for (int i = 0; i < Rounds; ++i) {
    Prepare();
    const auto start = std::chrono::steady_clock::now();
    Step();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}
