// Runs the archive reader's fuzz target for a bounded time when clang with
// libFuzzer is installed; skipped otherwise.

#include <gtest/gtest.h>

#include "ZipTestSupport.h"
#include "framework/core/FileSystem.h"

namespace {

using namespace ziptest;

TEST(ZipFuzz, ReaderSurvivesArbitraryBytes) {
  if (Shell("command -v clang++") != 0) GTEST_SKIP() << "clang++ is not installed";
  // This file lies in ROOT/tests/components/zip; the test runs in BUILD/tests.
  const String root = ExpandFileName(ExtractFilePath(__FILE__) + "../../../");
  const String build = ExpandFileName(GetCurrentDir() + "/../");
  String output;
  const int code = Shell("bash " + Quote(root + "tests/components/zip/fuzz/run-fuzzer.sh") + " " + Quote(root) + " " +
                             Quote(build) + " 20",
                         &output);
  EXPECT_EQ(code, 0) << output;
}

}  // namespace
