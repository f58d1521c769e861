/*
 * Tests a settings store that keeps named values in sections of an INI file read on every call, an
 * INI file held in memory until UpdateFile, or a registry key. Helpers build stores on temporary
 * files or on registry keys of their own, and each test drives the store only through its public
 * calls, then checks the file text or the registry directly. The tests cover defaults, text forms
 * of numbers and booleans, batches, two forked writers on one file, files that cannot be read,
 * section and file-name mapping, encoding modes, and handlers that free the store mid-call.
 */
#include "components/settings/SDCIniCtrl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "components/settings/SDCApplication.h"
#include "components/settings/SDCStringRoutines.h"
#include "components/settings/SDCSysInfoRoutines.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Registry.h"
#include "framework/core/Shell.h"
#include "support/DeadlockGuard.h"
#include "support/TempDir.h"

using testing_support::TempDir;

namespace {

// A store on a file of the temporary folder, with the file name used as is.
std::unique_ptr<TSDCIniCtrl> FileStore(const TempDir& dir, TSDCIniTarget target, const String& name = "store.ini") {
  // The fixed prefix makes IniFileName the temporary path as given; with a folder prefix only the
  // file-name part would count, as FileNames shows.
  auto store = std::make_unique<TSDCIniCtrl>(nullptr);
  store->SetIniPrefix(TSDCPathPrefix::ppFixed);
  store->SetIniFile(dir.File(name));
  // The target is set last: the held target loads its file when chosen, so the file name must
  // already be in place, and a file it cannot load makes this helper throw EFOpenError.
  store->SetTarget(target);
  return store;
}

// A store on a registry key of its own.
std::unique_ptr<TSDCIniCtrl> RegistryStore(const String& path) {
  auto store = std::make_unique<TSDCIniCtrl>(nullptr);
  // No prefix or file is set, since the registry target reads and writes below this key path.
  store->SetRegPath(path);
  store->SetTarget(itRegistry);
  return store;
}

// Reads through its own read-only registry handle, not through the store, so a check sees what
// really reached the registry; the two marker strings tell a missing key from a missing value in a
// failure message.
String RegistryValue(const String& keyPath, const String& name) {
  TRegistry registry(KEY_READ);
  if (!registry.OpenKeyReadOnly(keyPath)) return "<no key>";
  return registry.ValueExists(name) ? registry.ReadString(name) : "<no value>";
}

}  // namespace

TEST(SDCIniCtrl, StartsWithItsDefaults) {
  TSDCIniCtrl store(nullptr);
  EXPECT_FALSE(store.AlphaCounter());
  EXPECT_TRUE(store.Common());
  EXPECT_EQ(store.IniFile(), "");
  // These defaults differ from what FileStore sets: the Windows prefix and the automatic target,
  // which maps sections the registry way, as RegistrySectionsIgnoreUsersAndRootNamesTheKey shows.
  EXPECT_EQ(store.IniPrefix(), TSDCPathPrefix::ppWindows);
  EXPECT_EQ(store.MaxEntries(), 16);
  EXPECT_FALSE(store.NetUser());
  EXPECT_EQ(store.RegRoot(), rpCurrentUser);
  EXPECT_EQ(store.Target(), itAuto);
  EXPECT_EQ(store.EncKey(), 0xBC55);
  EXPECT_FALSE(store.Encoded());
  EXPECT_EQ(store.CryptMode(), icmKey);
}

TEST(SDCIniCtrl, ValuesRoundTripInEveryTarget) {
  TempDir dir;
  std::vector<std::unique_ptr<TSDCIniCtrl>> stores;
  stores.push_back(FileStore(dir, itIniFile, "direct.ini"));
  stores.push_back(FileStore(dir, itMemIniFile, "held.ini"));
  stores.push_back(RegistryStore("Software\\VornaxisTest\\RoundTrip"));
  for (auto& store : stores) {
    SCOPED_TRACE(static_cast<int>(store->Target()));
    // 5000 characters is more than the 2,047 the file target reads back, so the same value shows
    // where the targets differ.
    const String longValue(5000, 'x');
    store->WriteString("General", "Name", "a = b ; c");
    store->WriteString("General", "Long", longValue);
    store->WriteInteger("General", "Count", -42);
    store->WriteBool("General", "On", true);
    store->WriteBool("General", "Off", false);
    // Section and key are asked in lower case, so the lookup must ignore case in every target.
    EXPECT_EQ(store->ReadString("general", "name", "?"), "a = b ; c");
    // The file target reads 2,047 characters of a value.
    EXPECT_EQ(store->ReadString("General", "Long", "?"),
              store->Target() == itIniFile ? longValue.substr(0, 2047) : longValue);
    EXPECT_EQ(store->ReadInteger("General", "Count", 0), -42);
    EXPECT_TRUE(store->ReadBool("General", "On", false));
    EXPECT_FALSE(store->ReadBool("General", "Off", true));
    EXPECT_EQ(store->ReadString("General", "Missing", "dflt"), "dflt");
    // Text that is no number gives the default, 7 here.
    EXPECT_EQ(store->ReadInteger("General", "Name", 7), 7);
    // Deleting one key leaves the others of its section.
    store->DeleteKey("General", "Count");
    EXPECT_EQ(store->ReadInteger("General", "Count", 5), 5);
    EXPECT_EQ(store->ReadString("General", "Name", "?"), "a = b ; c");
  }
}

TEST(SDCIniCtrl, IntegersAndBooleansReadTheirTextForms) {
  TempDir dir;
  dir.Write("forms.ini", "[S]\r\nDec=12\r\nDollar=$1F\r\nHex=0x10\r\nText=abc\r\nZero=0\r\nTwo=2\r\n");
  auto store = FileStore(dir, itIniFile, "forms.ini");
  EXPECT_EQ(store->ReadInteger("S", "Dec", -1), 12);
  // "$1F" is read as hex, 31, and "0x10" as 16; "abc" gives the default.
  EXPECT_EQ(store->ReadInteger("S", "Dollar", -1), 31);
  EXPECT_EQ(store->ReadInteger("S", "Hex", -1), 16);
  EXPECT_EQ(store->ReadInteger("S", "Text", -1), -1);
  // A stored 0 is false and 2 is true; "abc" gives true here with true passed as the default.
  EXPECT_FALSE(store->ReadBool("S", "Zero", true));
  EXPECT_TRUE(store->ReadBool("S", "Two", false));
  EXPECT_TRUE(store->ReadBool("S", "Text", true));
  // A boolean is written as the digit 1, checked in the raw text.
  store->WriteBool("S", "Flag", true);
  EXPECT_NE(dir.Read("forms.ini").find("Flag=1\r\n"), std::string::npos);
}

TEST(SDCIniCtrl, DirectStoreWritesEveryChangeAtOnce) {
  TempDir dir;
  auto store = FileStore(dir, itIniFile);
  store->WriteString("Settings", "Player", "Ann");
  // The direct store writes the section header and the key with CR LF at once, creating the file.
  EXPECT_EQ(dir.Read("store.ini"), "[Settings]\r\nPlayer=Ann\r\n");
}

// In a batch the direct store holds its file: reads see the batch, the disk
// gets everything once when the outermost batch ends; a store pointed at
// another file meanwhile reads and writes that file directly.
TEST(SDCIniCtrl, DirectStoreWritesABatchOnceAtItsEnd) {
  TempDir dir;
  auto store = FileStore(dir, itIniFile);
  // BeginUpdate opens the outermost batch; the TIniUpdate below nests inside it, so its Commit
  // writes nothing yet.
  store->BeginUpdate();
  store->WriteString("Settings", "Player", "Ann");
  {
    TIniUpdate inner(*store);
    store->WriteInteger("Settings", "FOV", 80);
    inner.Commit();
  }
  // A read inside the batch sees the held value although the disk has none.
  EXPECT_EQ(store->ReadInteger("Settings", "FOV", 0), 80);
  EXPECT_FALSE(dir.Exists("store.ini"));
  // A new file name during the batch is read and written directly, without joining the batch.
  store->SetIniFile(dir.File("other.ini"));
  store->WriteBool("Settings", "Direct", true);
  EXPECT_EQ(dir.Read("other.ini"), "[Settings]\r\nDirect=1\r\n");
  // The name is set back before EndUpdate, so the held batch goes to store.ini in one write with
  // both keys.
  store->SetIniFile(dir.File("store.ini"));
  store->EndUpdate();
  EXPECT_EQ(dir.Read("store.ini"), "[Settings]\r\nPlayer=Ann\r\nFOV=80\r\n");

  // Once the batch has ended, reads go to the disk again and see an outside edit.
  dir.Write("store.ini", "[Settings]\r\nPlayer=Outside\r\n");
  EXPECT_EQ(store->ReadString("Settings", "Player", ""), "Outside");

  // A batch on a file whose folder is missing fails only at Commit, with EIniFileException, not at
  // the write.
  auto nowhere = FileStore(dir, itIniFile, "no/folder/x.ini");
  TIniUpdate batch(*nowhere);
  nowhere->WriteString("Settings", "Player", "Ann");
  EXPECT_THROW(batch.Commit(), EIniFileException);
}

namespace {

// Writes Count keys named Prefix and a number through a store on the file,
// one at a time or Batch at a time in batches; false when a write failed.
bool WriteKeys(const TempDir& dir, const String& Prefix, int Count, int Batch) {
  // Runs in a forked child and returns a result instead of throwing, so the child can report
  // through its exit code.
  try {
    auto store = FileStore(dir, itIniFile);
    auto write = [&](int key) { store->WriteString("Settings", Prefix + IntToStr(key), "v" + IntToStr(key)); };
    // Steps Batch keys at a time; with 150 keys and a batch of 10 that is 15 batches, and std::min
    // bounds a last partial batch.
    for (int i = 0; i < Count; i += Batch) {
      if (Batch == 1) {
        write(i);
        continue;
      }
      // Each group of keys is one TIniUpdate committed before the next group starts.
      TIniUpdate batch(*store);
      for (int key = i; key < std::min(Count, i + Batch); ++key) write(key);
      batch.Commit();
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Two programs writing different keys of one file through the direct store
// at the same time, a key or a batch of keys at a time, keep each other's
// keys; the file has its usual form.
TEST(SDCIniCtrl, TwoProgramsWritingOneFileKeepEachOthersKeys) {
  constexpr int kKeys = 150;
  const std::vector<String> prefixes = {"a", "b"};
  for (const int batch : {1, 10}) {
    SCOPED_TRACE(batch);
    TempDir dir;
    // The gate pipe holds both children until the parent closes its write end; then each read sees
    // end of file, so both start writing at nearly the same moment.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> writers;
    for (const String& prefix : prefixes) {
      const pid_t pid = fork();
      if (pid == 0) {
        // Both start when the gate closes.
        close(gate[1]);
        char start;
        while (read(gate[0], &start, 1) > 0) {
        }
        // _exit leaves the child without running the test framework's exit work a second time.
        _exit(WriteKeys(dir, prefix, kKeys, batch) ? 0 : 1);
      }
      ASSERT_GT(pid, 0);
      writers.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    {
      // The waits for the writers run under a guard named for what they wait on.
      testing_support::DeadlockGuard guard("two programs writing one settings file");
      for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Each writer must exit normally with 0, meaning every one of its writes succeeded.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      }
    }
    // The file must hold one header and 300 key lines, 150 of each prefix.
    std::vector<String> expected = {"[Settings]"}, lines;
    for (const String& prefix : prefixes)
      for (int key = 0; key < kKeys; ++key) expected.push_back(prefix + IntToStr(key) + "=v" + IntToStr(key));
    const String text = dir.Read("store.ini");
    // Splits on CR LF; text after the last CR LF fails the test as a line without an end.
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find("\r\n", start);
      ASSERT_NE(end, String::npos) << "a line without CR LF";
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    ASSERT_FALSE(lines.empty());
    // The header must come first and only once, since a second header would not match the expected
    // lines.
    EXPECT_EQ(lines.front(), "[Settings]");
    // The two writers interleave in no fixed order, so only the sorted sets of lines are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected);
  }
}

// A pipe where the store's file should be is refused at once, as any file the
// store cannot read: the direct store reads the defaults and cannot write,
// the held store cannot load it.
TEST(SDCIniCtrl, APipeInPlaceOfTheFileIsRefusedAtOnce) {
  TempDir dir;
  // A named pipe takes the store's file name; opening it to read would wait for a writer.
  ASSERT_EQ(mkfifo(dir.File("store.ini").c_str(), 0600), 0);
  // A longer wait is allowed here, since a store that opened the pipe would block.
  testing_support::DeadlockGuard guard("a store waiting on a pipe", std::chrono::seconds(30));
  auto direct = FileStore(dir, itIniFile);
  // The direct store gives the default instead of reading the pipe.
  EXPECT_EQ(direct->ReadString("Settings", "Player", "default"), "default");
  try {
    direct->WriteString("Settings", "Player", "Ann");
    ADD_FAILURE() << "written";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + dir.File("store.ini") + ". It is not a regular file.");
  }
  try {
    // Choosing the held target loads the file inside FileStore, so this call raises.
    FileStore(dir, itMemIniFile);
    ADD_FAILURE() << "loaded";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + dir.File("store.ini") + "\". It is not a regular file.");
  }
  struct stat info {};
  // The pipe is still a pipe afterwards: no regular file replaced it.
  EXPECT_TRUE(stat(dir.File("store.ini").c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
}

// The memory target always holds a file. A reload that cannot read its file
// (a pipe, a folder, one larger than a settings file is) raises and holds an
// empty store in its place: nothing of the file held before answers for it
// or is written over it, writes are held, and the file stays as it is until
// a load succeeds. A switch to the target that cannot read its file raises
// and leaves the store on its old target.
TEST(SDCIniCtrl, AFileThatCannotBeReadIsHeldEmptyAndNeverWrittenOver) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("pipe.ini").c_str(), 0600), 0);
  ForceDirectories(dir.File("folder.ini"));
  dir.Write("huge.ini", "[General]\r\nKept=huge\r\n");
  // Grows the file to 64 << 30 bytes, 68,719,476,736, larger than a settings file is.
  ASSERT_EQ(truncate(dir.File("huge.ini").c_str(), 64LL << 30), 0);
  // Combines the file's type bits and size into one number, 0 when it is missing, so a change of
  // either shows.
  const auto fileType = [&](const String& name) {
    struct stat info {};
    return stat(dir.File(name).c_str(), &info) == 0 ? (info.st_mode & S_IFMT) | info.st_size : 0;
  };
  for (const String& unreadable : {String("pipe.ini"), String("folder.ini"), String("huge.ini")}) {
    // Rewritten each round, since the round before added After=2 to it.
    dir.Write("store.ini", "[General]\r\nKept=yes\r\n");
    const auto before = fileType(unreadable);
    // Starts holding store.ini, so a failed reload must drop Kept=yes rather than keep it.
    auto held = FileStore(dir, itMemIniFile);
    held->SetIniFile(dir.File(unreadable));
    EXPECT_THROW(held->Reload(), EFOpenError) << unreadable;
    EXPECT_EQ(held->ReadString("General", "Kept", "default"), "default") << unreadable;
    held->WriteString("General", "After", "1");
    EXPECT_EQ(held->ReadString("General", "After", ""), "1") << unreadable;
    EXPECT_THROW(held->UpdateFile(), ESDCIniCtrlError) << unreadable;
    EXPECT_EQ(fileType(unreadable), before) << unreadable;
    // Another name is no load: the store is written only once one succeeds.
    held->SetIniFile(dir.File("store.ini"));
    // A new file name alone does not lift the refusal: only a load that succeeds does.
    EXPECT_THROW(held->UpdateFile(), ESDCIniCtrlError) << unreadable;
    EXPECT_EQ(dir.Read("store.ini"), "[General]\r\nKept=yes\r\n");
    // The reload succeeds, so After=1, written while the file could not be read, is gone.
    held->Reload();
    EXPECT_EQ(held->ReadString("General", "Kept", "lost"), "yes") << unreadable;
    held->WriteString("General", "After", "2");
    held->UpdateFile();
    EXPECT_EQ(dir.Read("store.ini"), "[General]\r\nKept=yes\r\nAfter=2\r\n");

    auto direct = FileStore(dir, itIniFile);
    direct->SetIniFile(dir.File(unreadable));
    // The switch to the held target raises and leaves the store on the direct target.
    EXPECT_THROW(direct->SetTarget(itMemIniFile), EFOpenError) << unreadable;
    EXPECT_EQ(direct->Target(), itIniFile) << unreadable;
    direct->SetIniFile(dir.File("store.ini"));
    EXPECT_EQ(direct->ReadString("General", "Kept", "lost"), "yes") << unreadable;
    // For the direct target UpdateFile and Reload do nothing, so they must not raise after the
    // failed switch.
    direct->UpdateFile();
    direct->Reload();
  }
}

TEST(SDCIniCtrl, HeldStoreReachesTheDiskOnlyOnUpdate) {
  TempDir dir;
  dir.Write("store.ini", "[General]\r\nOld=1\r\n");
  auto store = FileStore(dir, itMemIniFile);
  EXPECT_EQ(store->ReadInteger("General", "Old", 0), 1);
  store->WriteString("General", "New", "2");
  EXPECT_EQ(store->ReadString("General", "New", ""), "2");
  // The write is held in memory; the disk keeps the old text until UpdateFile.
  EXPECT_EQ(dir.Read("store.ini"), "[General]\r\nOld=1\r\n");
  store->UpdateFile();
  EXPECT_EQ(dir.Read("store.ini"), "[General]\r\nOld=1\r\nNew=2\r\n");
}

TEST(SDCIniCtrl, ReloadDropsWhatWasNotWritten) {
  TempDir dir;
  auto store = FileStore(dir, itMemIniFile);
  store->WriteString("General", "Kept", "yes");
  store->UpdateFile();
  store->WriteString("General", "Lost", "yes");
  // Reload replaces the held content with the disk's, dropping the key never written.
  store->Reload();
  EXPECT_EQ(store->ReadString("General", "Kept", ""), "yes");
  EXPECT_EQ(store->ReadString("General", "Lost", "no"), "no");
}

TEST(SDCIniCtrl, RenamingTheHeldFileKeepsItsContent) {
  TempDir dir;
  dir.Write("second.ini", "[General]\r\nOther=1\r\n");
  auto store = FileStore(dir, itMemIniFile, "first.ini");
  store->WriteString("General", "Value", "held");
  // A new name keeps what is held and does not load second.ini, whose own key is not seen.
  store->SetIniFile(dir.File("second.ini"));
  EXPECT_EQ(store->ReadString("General", "Value", ""), "held");
  EXPECT_EQ(store->ReadString("General", "Other", "absent"), "absent");
  store->UpdateFile();
  // UpdateFile writes over second.ini with the held content; first.ini is never written.
  EXPECT_EQ(dir.Read("second.ini"), "[General]\r\nValue=held\r\n");
  EXPECT_FALSE(dir.Exists("first.ini"));
}

TEST(SDCIniCtrl, LeavingTheHeldTargetDiscardsUnwrittenChanges) {
  TempDir dir;
  auto store = FileStore(dir, itMemIniFile);
  store->WriteString("General", "Value", "held");
  // Leaving the held target drops its unwritten change without writing the file.
  store->SetTarget(itIniFile);
  EXPECT_EQ(store->ReadString("General", "Value", "gone"), "gone");
  EXPECT_FALSE(dir.Exists("store.ini"));
  // Coming back loads from disk, where the value never went.
  store->SetTarget(itMemIniFile);
  EXPECT_EQ(store->ReadString("General", "Value", "gone"), "gone");
}

TEST(SDCIniCtrl, UpdateAndReloadDoNothingForOtherTargets) {
  TempDir dir;
  auto store = FileStore(dir, itIniFile);
  // For the direct target both calls do nothing, so no file is created.
  store->UpdateFile();
  store->Reload();
  EXPECT_FALSE(dir.Exists("store.ini"));
}

TEST(SDCIniCtrl, FileNames) {
  TempDir dir;
  TSDCIniCtrl store(nullptr);
  // A name without an extension gets ".INI"; one that has an extension keeps it.
  store.SetIniFile(dir.File("settings"));
  EXPECT_EQ(store.IniFile(), dir.File("settings.INI"));
  store.SetIniFile(dir.File("vornaxis.cfg"));
  EXPECT_EQ(store.IniFile(), dir.File("vornaxis.cfg"));
  // With a folder prefix only the file-name part of IniFile counts.
  store.SetIniPrefix(TSDCPathPrefix::ppProgram);
  // With a folder prefix only the file-name part of IniFile is joined to the prefix's folder.
  EXPECT_EQ(store.IniFileName(), SDCProcs::PrefixFolder(TSDCPathPrefix::ppProgram, true) + "vornaxis.cfg");
  store.SetIniPrefix(TSDCPathPrefix::ppFixed);
  EXPECT_EQ(store.IniFileName(), dir.File("vornaxis.cfg"));
}

TEST(SDCIniCtrl, AnEmptyFileNameBecomesTheExecutablesIni) {
  TSDCIniCtrl store(nullptr);
  store.SetIniPrefix(TSDCPathPrefix::ppFixed);
  // An empty name falls back to the executable's path with ".INI" as its extension.
  const String expected = ChangeFileExt(ParamStr(0), ".INI");
  EXPECT_EQ(store.IniFileName(), expected);
  EXPECT_EQ(store.IniFile(), expected);
}

TEST(SDCIniCtrl, SectionsAreMappedForTheIniTargets) {
  TSDCIniCtrl store(nullptr);
  store.SetTarget(itIniFile);
  // A blank section reuses the last section asked for, and "Common" when none was asked before; "
  // " gives "General" because General came just before.
  EXPECT_EQ(store.MapSection(""), "Common");
  EXPECT_EQ(store.MapSection("General"), "General");
  EXPECT_EQ(store.MapSection("  "), "General");
  // With Common off a section gets the user name and a dot; an empty user leaves just the dot.
  store.SetCommon(false);
  EXPECT_EQ(store.MapSection("General"), ".General");
  store.SetUser("ann");
  EXPECT_EQ(store.MapSection("General"), "ann.General");
  EXPECT_EQ(store.MapSection(""), "ann.General");
  // NetUser replaces User with the login name, which stays after NetUser is turned off.
  store.SetNetUser(true);
  EXPECT_EQ(store.User(), SDCSysInfoRoutines::CurrentUserName());
  EXPECT_EQ(store.MapSection("General"), SDCSysInfoRoutines::CurrentUserName() + ".General");
  store.SetNetUser(false);
  EXPECT_EQ(store.User(), SDCSysInfoRoutines::CurrentUserName());
}

TEST(SDCIniCtrl, RegistrySectionsIgnoreUsersAndRootNamesTheKey) {
  TSDCIniCtrl store(nullptr);
  store.SetCommon(false);
  store.SetUser("ann");
  // The automatic target maps sections as the registry does, without the user prefix.
  EXPECT_EQ(store.Target(), itAuto);
  EXPECT_EQ(store.MapSection("General"), "General");
  EXPECT_EQ(store.MapSection(""), "General");
  // "#ROOT" in exactly this case names the key itself, an empty section.
  EXPECT_EQ(store.MapSection("#ROOT"), "");
  // The key itself counts as no section for the next blank one.
  EXPECT_EQ(store.MapSection(""), "Common");
  EXPECT_EQ(store.MapSection("#root"), "#root");
}

TEST(SDCIniCtrl, RegistryValuesLiveBelowTheKeyPath) {
  auto store = RegistryStore("Software\\VornaxisTest\\Keys");
  // The key path always ends with a backslash.
  EXPECT_EQ(store->RegistryKeyPath(), "Software\\VornaxisTest\\Keys\\");
  store->WriteString("#ROOT", "InKey", "1");
  store->WriteString("Sub", "InSub", "2");
  // The leading backslash makes TRegistry open the path from its root key.
  EXPECT_EQ(RegistryValue("\\Software\\VornaxisTest\\Keys", "InKey"), "1");
  EXPECT_EQ(RegistryValue("\\Software\\VornaxisTest\\Keys\\Sub", "InSub"), "2");
  // Values of the key itself and of its subkeys are kept apart.
  EXPECT_EQ(store->ReadString("#ROOT", "InSub", "none"), "none");
}

TEST(SDCIniCtrl, ReadingAMissingRegistryKeyGivesDefaultsAndCreatesNothing) {
  auto store = RegistryStore("Software\\VornaxisTest\\Never");
  EXPECT_EQ(store->ReadString("General", "Name", "dflt"), "dflt");
  EXPECT_EQ(store->ReadInteger("General", "Count", 3), 3);
  TRegistry registry(KEY_READ);
  // Reading with defaults must leave no key behind.
  EXPECT_FALSE(registry.KeyExists("\\Software\\VornaxisTest\\Never"));
}

TEST(SDCIniCtrl, ABlankRegistryPathUsesTheApplicationsPath) {
  TSDCIniCtrl store(nullptr);
  EXPECT_EQ(store.RegistryKeyPath(), SDCApplication()->RegistryBasePath());
  store.SetRegPath("   ");
  // A path of blanks counts as no path.
  EXPECT_EQ(store.RegistryKeyPath(), SDCApplication()->RegistryBasePath());
}

TEST(SDCIniCtrl, AlphaCounterLimitsMaxEntries) {
  TSDCIniCtrl store(nullptr);
  store.SetMaxEntries(40);
  store.SetAlphaCounter(true);
  // With AlphaCounter on MaxEntries is capped at 26; lower values are kept as set.
  EXPECT_EQ(store.MaxEntries(), 26);
  store.SetMaxEntries(30);
  EXPECT_EQ(store.MaxEntries(), 26);
  store.SetMaxEntries(20);
  EXPECT_EQ(store.MaxEntries(), 20);
}

TEST(SDCIniCtrl, EncodedValuesReadBackInEveryMode) {
  TempDir dir;
  // The handlers wrap and unwrap the value in angle brackets; they matter only in icmCustom.
  for (const TSDCIniCryptMode mode : {icmKey, icmTextKey, icmCustom}) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto store = FileStore(dir, itIniFile, "encoded" + IntToStr(mode) + ".ini");
    store->SetEncoded(true);
    store->SetCryptMode(mode);
    store->OnEncodeString = [](TObject*, String& data) { data = "<" + data + ">"; };
    store->OnDecodeString = [](TObject*, String& data) { data = data.substr(1, data.size() - 2); };
    store->WriteString("S", "Secret", "Vornaxis");
    EXPECT_EQ(store->ReadString("S", "Secret", ""), "Vornaxis");
    EXPECT_EQ(store->ReadString("S", "Missing", "default"), "default");
    // In icmCustom the file holds the wrapped value, which contains the plain text, so only the
    // other modes check that it is absent.
    if (mode != icmCustom) {
      EXPECT_EQ(dir.Read("encoded" + IntToStr(mode) + ".ini").find("Vornaxis"), std::string::npos);
    }
    // With encoding off the stored form is read as is and differs from the value.
    store->SetEncoded(false);
    EXPECT_NE(store->ReadString("S", "Secret", ""), "Vornaxis");
  }
}

TEST(SDCIniCtrl, TextKeyModeKeepsAnyBytes) {
  TempDir dir;
  auto store = FileStore(dir, itMemIniFile);
  store->SetEncoded(true);
  store->SetCryptMode(icmTextKey);
  std::mt19937 random(7);
  // Twenty values of random bytes, 0 to 133 long, including NULs and line breaks, go through a
  // save and a reload.
  for (int round = 0; round < 20; ++round) {
    String value(round * 7, '\0');
    for (char& c : value) c = static_cast<char>(random() & 0xFF);
    store->WriteString("S", "K" + IntToStr(round), value);
  }
  store->UpdateFile();
  store->Reload();
  // Reseeding with 7 makes the same bytes again for the comparison.
  random.seed(7);
  for (int round = 0; round < 20; ++round) {
    String value(round * 7, '\0');
    for (char& c : value) c = static_cast<char>(random() & 0xFF);
    EXPECT_EQ(store->ReadString("S", "K" + IntToStr(round), "?"), value) << round;
  }
}

TEST(SDCIniCtrl, KeyModeKeepsScrambledFormsThatLookLikeCommentsOrSections) {
  TempDir dir;
  for (const TSDCIniTarget target : {itIniFile, itMemIniFile}) {
    auto store = FileStore(dir, target, "marks" + IntToStr(target) + ".ini");
    store->SetEncoded(true);
    // Each form starts a comment, looks like a section, or holds ';' and '='; unscrambling a form
    // gives the value whose stored text is that form.
    for (const String form : {";ab", "[ab]", "a;b=c"}) {
      const String value = SDCStringRoutines::UnscrambleText(form, store->EncKey());
      store->WriteString("S", "K", value);
      // For the direct target UpdateFile and Reload do nothing, so the same loop fits both
      // targets.
      store->UpdateFile();
      store->Reload();
      EXPECT_EQ(store->ReadString("S", "K", "?"), value) << form;
    }
  }
}

TEST(SDCIniCtrl, KeyModeRefusesValuesThatWouldBreakTheFile) {
  TempDir dir;
  auto store = FileStore(dir, itIniFile);
  store->SetEncoded(true);
  // Values whose scrambled form holds a line break or a NUL, or blanks at its
  // ends, found by unscrambling the bad forms.
  const String badForms[] = {String("a\nb"), String("a\rb"), String("a\0b", 3), " ab", "ab "};
  for (const String& bad : badForms) {
    const String value = SDCStringRoutines::UnscrambleText(bad, store->EncKey());
    // The write is refused with ESDCIniCtrlError before anything reaches the file.
    EXPECT_THROW(store->WriteString("S", "K", value), ESDCIniCtrlError) << bad;
  }
  EXPECT_FALSE(dir.Exists("store.ini"));
  // The registry keeps any bytes.
  auto registry = RegistryStore("Software\\VornaxisTest\\Encoded");
  registry->SetEncoded(true);
  // The registry stores the form with CR LF and a NUL and returns the value whole.
  const String value = SDCStringRoutines::UnscrambleText(String("a\r\n\0b", 5), registry->EncKey());
  registry->WriteString("S", "K", value);
  EXPECT_EQ(registry->ReadString("S", "K", ""), value);
}

// The file target reads at most 2,047 characters of a value, as the system's
// profile functions do; the memory target and the writes keep the whole.
TEST(SDCIniCtrl, TheFileTargetReadsAtMost2047CharactersOfAValue) {
  TempDir dir;
  String wide;
  // 1500 copies of a two-byte sequence, 3000 bytes; 2 * 2047 bytes is more than that, so the whole
  // value must come back, which holds only if the limit counts characters, not bytes.
  for (int i = 0; i < 1500; ++i) wide += "\xC3\xA4";
  struct Case {
    String value;
    String read;
  };
  const Case cases[] = {
      {String(2047, 'v'), String(2047, 'v')},
      {String(3000, 'v'), String(2047, 'v')},
      {wide, wide.substr(0, 2 * 2047)},
  };
  for (const Case& c : cases) {
    auto file = FileStore(dir, itIniFile);
    file->WriteString("S", "K", c.value);
    // The file must hold the whole value; only the read is cut.
    EXPECT_EQ(dir.Read("store.ini").find(c.value) != String::npos, true);
    EXPECT_EQ(file->ReadString("S", "K", ""), c.read) << c.value.size();
    auto held = FileStore(dir, itMemIniFile);
    // The held store reads the whole value from the same file.
    EXPECT_EQ(held->ReadString("S", "K", ""), c.value) << c.value.size();
  }
}

// A scrambling handler that frees the store while the store reads or writes:
// the store uses nothing of itself after the handler (checked under the
// sanitizers), and the operation ends there.
TEST(SDCIniCtrl, AScramblingHandlerMayFreeTheStore) {
  TempDir dir;
  // Member pointers let one loop install either scrambling handler.
  TSDCIniCryptEvent TSDCIniCtrl::*const handlers[] = {&TSDCIniCtrl::OnEncodeString, &TSDCIniCtrl::OnDecodeString};
  for (const TSDCIniTarget target : {itIniFile, itMemIniFile}) {
    for (const auto handler : handlers) {
      for (const bool writing : {false, true}) {
        // Released from the unique_ptr so the handler's delete is the only owner's free.
        TSDCIniCtrl* store = FileStore(dir, target).release();
        store->SetEncoded(true);
        store->SetCryptMode(icmCustom);
        // Nothing of the handler is used once the store, which holds it, is
        // gone.
        store->*handler = [&store](TObject* Sender, String& Data) {
          store = nullptr;
          Data = "freed";
          delete Sender;
        };
        if (writing) {
          store->WriteString("S", "K", "v");
        } else {
          const String read = store->ReadString("S", "K", "v");
          // A read may finish before decoding and give the default, or end with the handler's
          // text.
          EXPECT_TRUE(read == "v" || read == "freed") << read;
        }
        // Only a store whose handler never ran is freed here, as when the encode handler waits for
        // a write during a read.
        if (store) delete store;
      }
    }
  }
}
