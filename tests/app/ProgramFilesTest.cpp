/*
 * Tests where the program finds its own files, depending on where the executable lies. The data
 * files are taken from beside the executable, or from an installed share folder when only that
 * holds data. The temporary mod logo goes into the user's cache folder, chosen from the
 * environment and created on demand. HOME and the cache variable are changed only within a
 * ScopedEnv.
 */
#include "app/ProgramFiles.h"

#include <gtest/gtest.h>

#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(ProgramFolder, InTheBuildTreeIsTheExecutablesFolderHoldingTheProgramsFiles) {
  // The build copies the program's files beside every program that runs the
  // launcher's code, this test program included.
  EXPECT_EQ(ProgramFolder(), ExecutableFolder());
  // The data folder is the program folder plus data/, which must hold an overlay image and the
  // help document.
  EXPECT_EQ(ProgramDataFolder(), ExecutableFolder() + "data/");
  EXPECT_TRUE(FileExists(ProgramDataFolder() + "static_overlay0000.tga"));
  EXPECT_TRUE(FileExists(HelpDocumentFile()));
}

TEST(ProgramFolder, FollowsTheLayoutAroundTheExecutable) {
  struct TCase {
    const char* layout;
    std::vector<String> folders;
    String exeFolder;
    String expected;
  };
  // Data beside the executable wins. Otherwise share/vornaxis is used only if it holds data. When
  // neither applies, the executable's own folder is answered.
  const std::vector<TCase> cases = {
      {"build tree", {"build/app/data/"}, "build/app/", "build/app/"},
      {"installed", {"usr/bin/", "usr/share/vornaxis/data/"}, "usr/bin/", "usr/share/vornaxis/"},
      {"files beside the executable win", {"usr/bin/data/", "usr/share/vornaxis/data/"}, "usr/bin/", "usr/bin/"},
      {"share folder without data", {"usr/bin/", "usr/share/vornaxis/"}, "usr/bin/", "usr/bin/"},
      {"nothing anywhere", {"lone/"}, "lone/", "lone/"},
  };
  for (const TCase& c : cases) {
    // Each case gets a fresh temporary tree, so folders from one layout cannot satisfy another.
    TempDir root;
    for (const String& folder : c.folders) ASSERT_TRUE(ForceDirectories(root.File(folder)));
    EXPECT_EQ(ProgramFolderFor(root.File(c.exeFolder)), root.File(c.expected)) << c.layout;
  }
}

TEST(TempModLogoFile, LiesInTheUsersCacheFolderWhichItCreates) {
  TempDir home;
  // HOME points at a temporary folder, so the fallback cache folder and its creation stay inside
  // it.
  const ScopedEnv homeVariable("HOME", home.Path());
  struct TCase {
    String cacheVariable;
    String expectedFolder;
  };
  // An absolute cache path is used with or without its trailing slash, and vornaxis/ is added
  // below it.
  const std::vector<TCase> cases = {
      {home.File("elsewhere/cache"), home.File("elsewhere/cache/vornaxis/")},
      {home.File("elsewhere/cache/"), home.File("elsewhere/cache/vornaxis/")},
      // Unset, or relative (which the desktop's rules ignore): below the home.
      {"", home.File(".cache/vornaxis/")},
      {"relative/cache", home.File(".cache/vornaxis/")},
  };
  for (const TCase& c : cases) {
    // The cache variable is set for this case only.
    const ScopedEnv cache("XDG_CACHE_HOME", c.cacheVariable);
    EXPECT_EQ(TempModLogoFile(), c.expectedFolder + "mod_logo.bmp") << c.cacheVariable;
    // The folder must exist after the call, since the logo is written into it.
    EXPECT_TRUE(DirectoryExists(c.expectedFolder)) << c.cacheVariable;
  }
}
