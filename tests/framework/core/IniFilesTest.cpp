#include "framework/core/IniFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <memory>

#include "framework/core/Strings.h"
#include "support/AnotherUser.h"
#include "support/TempDir.h"

namespace {

const char* const kSample =
    "; written by hand\r\n"
    "[General]\r\n"
    "  Name  =  Quoted \"value\"  \r\n"
    "Path=C:\\x=y\r\n"
    "garbage line\r\n"
    "\r\n"
    "[general]\n"
    "Second=2\n"
    "[Numbers]\r"
    "Dec=42\r"
    "Hex=$1F\r"
    "CHex=0x1f\r"
    "Bad=12abc\r"
    "Short=0x\r"
    "Neg= -7 \r"
    "Zero=0\r"
    "Float=2.5\r";

std::unique_ptr<TCustomIniFile> Open(bool inMemory, const String& name) {
  if (inMemory) return std::make_unique<TMemIniFile>(name);
  return std::make_unique<TIniFile>(name);
}

String Lines(const TStrings& list) { return list.CommaText(); }

}  // namespace

class IniFiles : public ::testing::TestWithParam<bool> {
protected:
  testing_support::TempDir dir;
};

TEST_P(IniFiles, ReadsTheTextForm) {
  const auto ini = Open(GetParam(), dir.Write("a.ini", kSample));
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"General", "Name", "Quoted \"value\""},  // blanks trimmed, quotes kept
      {"GENERAL", "name", "Quoted \"value\""},  // case ignored
      {"General", "Path", "C:\\x=y"},           // after the first "="
      {"General", "Second", "2"},               // a second section of the same name
      {"General", "garbage line", "<none>"},
      {"Numbers", "Dec", "42"},
      {"Missing", "Dec", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.section) + "/" + c.key);
    EXPECT_EQ(ini->ReadString(c.section, c.key, "<none>"), c.value);
  }
  const struct {
    const char* key;
    int value;
  } integers[] = {{"Dec", 42}, {"Hex", 31}, {"CHex", 31}, {"Bad", -1}, {"Short", -1}, {"Neg", -7}, {"None", -1}};
  for (const auto& c : integers) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ini->ReadInteger("Numbers", c.key, -1), c.value);
  }
  EXPECT_TRUE(ini->ReadBool("Numbers", "Dec", false));
  EXPECT_FALSE(ini->ReadBool("Numbers", "Zero", true));
  EXPECT_TRUE(ini->ReadBool("Numbers", "Bad", true));  // no number: the default
  EXPECT_FALSE(ini->ReadBool("Numbers", "Bad", false));
  EXPECT_DOUBLE_EQ(ini->ReadFloat("Numbers", "Float", 0), 2.5);
  EXPECT_DOUBLE_EQ(ini->ReadFloat("Numbers", "Bad", 1.5), 1.5);

  TStringList list;
  ini->ReadSections(&list);
  EXPECT_EQ(Lines(list), "General,Numbers");
  ini->ReadSection("general", &list);
  EXPECT_EQ(Lines(list), "Name,Path,Second");
  ini->ReadSectionValues("General", &list);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], "Name=Quoted \"value\"");
  EXPECT_EQ(list.Values("Path"), "C:\\x=y");
  EXPECT_TRUE(ini->SectionExists("numbers"));
  EXPECT_FALSE(ini->SectionExists("Num"));
  EXPECT_TRUE(ini->ValueExists("NUMBERS", "hex"));
  EXPECT_FALSE(ini->ValueExists("Numbers", "Missing"));
  EXPECT_EQ(ini->FileName(), dir.File("a.ini"));
}

TEST_P(IniFiles, WritesKeepOrderCommentsAndCrLf) {
  const String name = dir.Write("w.ini", "; keep me\r\n[B]\r\nx=1\r\n\r\n[A]\r\n");
  const auto ini = Open(GetParam(), name);
  ini->WriteString("b", "Y", "two");
  ini->WriteString("B", "X", "changed");
  ini->WriteInteger("C", "Int", -5);
  ini->WriteBool("C", "On", true);
  ini->WriteBool("C", "Off", false);
  ini->WriteFloat("C", "F", 0.25);
  ini->WriteString("a", "Long", String(5000, 'v'));
  ini->UpdateFile();
  EXPECT_EQ(dir.Read("w.ini"),
            "; keep me\r\n[B]\r\nx=changed\r\nY=two\r\n\r\n[A]\r\nLong=" + String(5000, 'v') +
                "\r\n\r\n[C]\r\nInt=-5\r\nOn=1\r\nOff=0\r\nF=0.25\r\n");
  EXPECT_EQ(ini->ReadString("A", "long", "").size(), 5000u);

  ini->DeleteKey("B", "x");
  ini->DeleteKey("B", "missing");
  ini->EraseSection("a");
  ini->UpdateFile();
  EXPECT_EQ(dir.Read("w.ini"), "; keep me\r\n[B]\r\nY=two\r\n\r\n[C]\r\nInt=-5\r\nOn=1\r\nOff=0\r\nF=0.25\r\n");
}

TEST_P(IniFiles, RefusesWhatCannotBeReadBack) {
  const String name = dir.Write("r.ini", "[S]\r\nk=v\r\n");
  const auto ini = Open(GetParam(), name);
  const struct {
    const char* section;
    const char* key;
    String value;
  } refused[] = {
      {"S", "k", "two\r\nlines"}, {"S", "k", "lf\n"},      {"S", "k", String("nul\0x", 5)},
      {"S\n", "k", "v"},          {"S", "k\r", "v"},       {"S", "a=b", "v"},
      {"S", "[T]", "v"},          {"S", ";note", "v"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.key);
    EXPECT_THROW(ini->WriteString(c.section, c.key, c.value), EIniFileException);
  }
  ini->UpdateFile();
  EXPECT_EQ(dir.Read("r.ini"), "[S]\r\nk=v\r\n");
}

TEST_P(IniFiles, AByteOrderMarkIsKeptButDoesNotHideTheFirstSection) {
  const auto ini = Open(GetParam(), dir.Write("bom.ini", "\xEF\xBB\xBF[First]\r\nk=v\r\n"));
  EXPECT_EQ(ini->ReadString("First", "k", ""), "v");
  ini->WriteString("First", "k", "w");
  ini->UpdateFile();
  EXPECT_EQ(dir.Read("bom.ini"), "\xEF\xBB\xBF[First]\r\nk=w\r\n");
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, IniFiles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TMemIniFile" : "TIniFile"; });

TEST(IniFile, EveryWriteReachesTheFileAndMissingFilesReadAsDefaults) {
  testing_support::TempDir dir;
  const String name = dir.File("direct.ini");
  TIniFile ini(name);
  EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
  ini.EraseSection("S");
  ini.DeleteKey("S", "k");
  EXPECT_FALSE(dir.Exists("direct.ini"));  // nothing changed, nothing written
  ini.WriteString("S", "k", "v");
  EXPECT_EQ(dir.Read("direct.ini"), "[S]\r\nk=v\r\n");

  // Another writer changes the file: the next read sees it.
  dir.Write("direct.ini", "[S]\r\nk=outside\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "outside");

  TIniFile nowhere(dir.File("no/folder/x.ini"));
  EXPECT_THROW(nowhere.WriteString("S", "k", "v"), EIniFileException);
}

TEST(IniFile, AFileThatCannotBeReadIsNeverOverwritten) {
  testing_support::TempDir dir;
  const String name = dir.Write("locked.ini", "[S]\r\nk=v\r\n");
  {
    const TAsAnotherUser user({dir.Path()}, {name});
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
    EXPECT_THROW(ini.WriteString("S", "other", "x"), EIniFileException);
    TIniUpdate batch(ini);
    EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
    EXPECT_THROW(ini.WriteString("S", "other", "x"), EIniFileException);
    batch.Commit();
  }
  EXPECT_EQ(dir.Read("locked.ini"), "[S]\r\nk=v\r\n");
}

namespace {

ino_t InodeOf(const String& name) {
  struct stat info {};
  stat(name.c_str(), &info);
  return info.st_ino;
}

}  // namespace

// Changes in a batch stay in memory, where reads see them, and reach the file
// in one safe rewrite (a new file renamed over the old) when the outermost
// batch ends; another object reads the file as it was meanwhile.
TEST(IniFile, ABatchWritesTheFileOnceWhenTheOutermostBatchEnds) {
  testing_support::TempDir dir;
  const String name = dir.Write("b.ini", "[Old]\r\nx=1\r\n[S]\r\nk=v\r\n");
  const ino_t before = InodeOf(name);
  TIniFile ini(name);
  ini.BeginUpdate();
  ini.WriteString("S", "k", "batched");
  ini.WriteInteger("S", "n", 2);
  ini.EraseSection("Old");
  ini.BeginUpdate();
  ini.DeleteKey("S", "n");
  ini.WriteBool("T", "b", true);
  ini.EndUpdate();
  EXPECT_EQ(ini.ReadString("S", "k", ""), "batched");
  EXPECT_FALSE(ini.ValueExists("S", "n"));
  EXPECT_FALSE(ini.SectionExists("Old"));
  EXPECT_TRUE(ini.ReadBool("T", "b", false));
  EXPECT_EQ(TIniFile(name).ReadString("S", "k", ""), "v");
  EXPECT_EQ(InodeOf(name), before) << "written before the outermost batch ended";
  ini.EndUpdate();
  EXPECT_NE(InodeOf(name), before);
  EXPECT_EQ(dir.Read("b.ini"), "[S]\r\nk=batched\r\n\r\n[T]\r\nb=1\r\n");

  // Outside a batch every change is written at once again, read afresh.
  dir.Write("b.ini", "[S]\r\nk=outside\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "outside");
  ini.WriteString("S", "k", "direct");
  EXPECT_EQ(dir.Read("b.ini"), "[S]\r\nk=direct\r\n");
}

// A batch whose file cannot be written raises when it ends, never before and
// never silently; a batch left by an exception (TIniUpdate), or one with a
// cancelled inner batch, leaves the file as it was, the latter raising.
TEST(IniFile, ABatchIsWrittenWholeOrRaisesAndLeavesTheFileAsItWas) {
  testing_support::TempDir dir;
  TIniFile nowhere(dir.File("no/folder/x.ini"));
  nowhere.BeginUpdate();
  nowhere.WriteString("S", "k", "v");
  EXPECT_THROW(nowhere.EndUpdate(), EIniFileException);

  const String name = dir.Write("kept.ini", "[S]\r\nk=v\r\n");
  TIniFile ini(name);
  try {
    TIniUpdate batch(ini);
    ini.WriteString("S", "k", "lost");
    throw EIniFileException("a failure in the middle");
  } catch (const EIniFileException&) {
  }
  EXPECT_EQ(dir.Read("kept.ini"), "[S]\r\nk=v\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "v");

  TIniUpdate outer(ini);
  ini.WriteString("S", "k", "outer");
  {
    TIniUpdate inner(ini);
    ini.WriteString("S", "k", "inner");
  }
  EXPECT_THROW(outer.Commit(), EIniFileException);
  EXPECT_EQ(dir.Read("kept.ini"), "[S]\r\nk=v\r\n");

  // A batch that changed nothing writes nothing.
  const ino_t before = InodeOf(name);
  TIniUpdate unchanged(ini);
  ini.WriteString("S", "k", "v");
  unchanged.Commit();
  EXPECT_EQ(InodeOf(name), before);
}

TEST(MemIniFile, HoldsEverythingUntilUpdateFile) {
  testing_support::TempDir dir;
  const String name = dir.Write("m.ini", "[S]\r\nk=v\r\n");
  {
    TMemIniFile ini(name);
    ini.WriteString("S", "k", "memory");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "memory");
    EXPECT_EQ(dir.Read("m.ini"), "[S]\r\nk=v\r\n");
  }
  EXPECT_EQ(dir.Read("m.ini"), "[S]\r\nk=v\r\n");  // freed without UpdateFile: lost

  TMemIniFile ini(name);
  ini.WriteString("S", "k", "changed");
  ini.Rename(dir.File("copy.ini"), false);
  EXPECT_EQ(ini.ReadString("S", "k", ""), "changed");
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("copy.ini"), "[S]\r\nk=changed\r\n");
  EXPECT_EQ(dir.Read("m.ini"), "[S]\r\nk=v\r\n");

  ini.Rename(name, true);
  EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
  ini.WriteString("S", "k", "dropped");
  ini.Reload();
  EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
  ini.Rename(dir.File("none.ini"), true);
  EXPECT_FALSE(ini.SectionExists("S"));

  TStringList lines;
  lines.SetText("[T]\r\na=1\r\n; note");
  ini.SetStrings(&lines);
  EXPECT_EQ(ini.ReadInteger("t", "A", 0), 1);
  ini.WriteString("T", "b", "2");
  ini.GetStrings(&lines);
  EXPECT_EQ(lines.Text(), "[T]\r\na=1\r\nb=2\r\n; note\r\n");
  ini.Clear();
  ini.GetStrings(&lines);
  EXPECT_EQ(lines.Count(), 0);

  TMemIniFile nowhere(dir.File("no/folder/x.ini"));
  nowhere.WriteString("S", "k", "v");
  EXPECT_THROW(nowhere.UpdateFile(), EFCreateError);
}

// While a test counts, this program's sleeps return at once and its tries
// for a lock without waiting are counted; otherwise both reach the kernel as
// the C library's do.
namespace {
struct TLockTries {
  bool Counting = false;
  int Tries = 0;
};
TLockTries gLockTries;
}  // namespace

extern "C" int flock(int fd, int operation) {
  if (gLockTries.Counting && (operation & LOCK_NB) != 0) ++gLockTries.Tries;
  return static_cast<int>(syscall(SYS_flock, fd, operation));
}

extern "C" int nanosleep(const struct timespec* duration, struct timespec* remaining) {
  if (gLockTries.Counting) return 0;
  return static_cast<int>(syscall(SYS_nanosleep, duration, remaining));
}

// A holder that keeps the folder's lock past the bound (a program stopped in
// the middle of a change) is waited for once: the changes after it go on
// without waiting while it holds the lock, so that an operation of several
// changes waits the bound once, not once for each; once it let the lock go,
// a change takes it again, and a new holder is waited for again.
TEST(IniFile, ALockHeldPastTheBoundIsWaitedForOnceNotOnceForEachChange) {
  testing_support::TempDir dir;
  const int holder = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  TIniFile ini(dir.File("store.ini"));
  gLockTries = {true, 0};
  const auto triesOf = [](const std::function<void()>& Change) {
    const int before = gLockTries.Tries;
    Change();
    return gLockTries.Tries - before;
  };
  const int waited = triesOf([&] { ini.WriteString("S", "A", "1"); });
  EXPECT_GT(waited, 100) << "the first change waits for the holder";
  EXPECT_EQ(triesOf([&] {
              ini.WriteString("S", "B", "2");
              ini.WriteString("S", "C", "3");
            }),
            2)
      << "the changes after it try once each";
  flock(holder, LOCK_UN);
  EXPECT_EQ(triesOf([&] { ini.WriteString("S", "D", "4"); }), 1);
  flock(holder, LOCK_EX);
  EXPECT_EQ(triesOf([&] { ini.WriteString("S", "E", "5"); }), waited) << "a new holder is waited for again";
  gLockTries = {};
  close(holder);
  EXPECT_EQ(dir.Read("store.ini"), "[S]\r\nA=1\r\nB=2\r\nC=3\r\nD=4\r\nE=5\r\n");
}
