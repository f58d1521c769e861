#pragma once
// Files larger than the machine's memory that take almost no disk: their
// bytes lie in a few extents, holes everywhere else.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The machine's memory in bytes.
inline std::int64_t MachineMemory() { return std::int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE); }

// Makes Name a file of Size bytes holding Extents (bytes at their offsets)
// and holes elsewhere, and answers Name.
inline std::string SparseFile(const std::string& Name, std::int64_t Size,
                              const std::vector<std::pair<std::int64_t, std::string>>& Extents) {
  const int fd = open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(fd, 0) << Name;
  for (const auto& [offset, bytes] : Extents)
    EXPECT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset), ssize_t(bytes.size())) << Name;
  EXPECT_EQ(ftruncate(fd, Size), 0) << Name;
  close(fd);
  return Name;
}

}  // namespace testing_support
