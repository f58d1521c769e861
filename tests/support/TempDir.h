#pragma once
// A folder of its own for one test, removed with everything in it afterwards.

#include <string>

namespace testing_support {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending with "/".
  const std::string& Path() const { return path_; }
  // Path() + relative.
  std::string File(const std::string& relative) const { return path_ + relative; }
  // Writes bytes to a file below the folder, creating the folders on the way.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  // The bytes of a file below the folder ("" when it does not exist).
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

private:
  std::string path_;
};

}  // namespace testing_support
