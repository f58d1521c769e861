#pragma once
// For fuzz targets whose readers take a file name: each run's input is written
// to one file in a folder of this process's own, removed when the process ends.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fuzz_support {

class TInputFile {
public:
  explicit TInputFile(const std::string& Name) {
    std::filesystem::create_directories(FFolder);
    FPath = (FFolder / Name).string();
  }
  ~TInputFile() {
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // Replaces the file's bytes by the input and answers its path.
  const std::string& Write(const std::uint8_t* Data, std::size_t Size) const {
    std::ofstream(FPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    return FPath;
  }

private:
  std::filesystem::path FFolder =
      std::filesystem::temp_directory_path() / ("vornaxis-fuzz-" + std::to_string(std::random_device()()));
  std::string FPath;
};

}  // namespace fuzz_support
