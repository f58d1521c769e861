/*
 * Makes a unique folder under the system temporary directory and keeps its path with a trailing
 * slash, so relative names join by plain concatenation. The destructor removes the whole tree and
 * ignores errors.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "vornaxis-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern then holds the name it made; on failure this
  // throws rather than keeping an empty path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path target = path_ + relative;
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << bytes;
  return target.string();
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(path_ + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempDir::Exists(const std::string& relative) const { return fs::exists(path_ + relative); }

}  // namespace testing_support
