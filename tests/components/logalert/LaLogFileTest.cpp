#include "components/logalert/LaLogFile.h"
#include "components/logalert/LaTypes.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/core/Streams.h"
#include "framework/core/Strings.h"
#include "support/DeadlockGuard.h"
#include "support/TempDir.h"

namespace {

String Dump(const TLaLogFile& log) {
  TStringStream out;
  log.SaveToStream(&out);
  return out.DataString();
}

}  // namespace

TEST(LaLogFile, LinesEscapeOnlyTheTitleAndLoadBack) {
  TLaLogFile log(nullptr);
  log.Add("12.12.2026 10:00:00", "LAUNCH_RF", "Start rFactor.exe");
  log.Add("t", "A>B", "x > y ] z");
  log.Add("t", "END>", "d");
  EXPECT_EQ(Dump(log),
            "[12.12.2026 10:00:00]LAUNCH_RF>Start rFactor.exe\r\n"
            "[t]A>>B>x > y ] z\r\n"
            "[t]END>>>d\r\n");

  TStringStream in(Dump(log));
  TLaLogFile loaded(nullptr);
  loaded.LoadFromStream(&in);
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(loaded.Records(1)->Title, "A>B");
  EXPECT_EQ(loaded.Records(1)->Description, "x > y ] z");
  EXPECT_EQ(loaded.Records(2)->Title, "END>");
  EXPECT_EQ(loaded.Records(2)->Description, "d");
}

TEST(LaLogFile, MalformedLinesAreSkippedOrReadLeniently) {
  TStringStream in(
      "no bracket at all\n"
      "[open but never closed\n"
      "junk [t1]OnlyTitle\n"
      "[t2]Title>desc>more\n");
  TLaLogFile log(nullptr);
  log.LoadFromStream(&in);
  ASSERT_EQ(log.Count(), 2);
  EXPECT_EQ(log.Records(0)->Time, "t1");
  EXPECT_EQ(log.Records(0)->Title, "OnlyTitle");
  EXPECT_EQ(log.Records(0)->Description, "");
  EXPECT_EQ(log.Records(1)->Description, "desc>more");
}

TEST(LaLogFile, SizeLimitKeepsTheNewestLinesUpToTheLimit) {
  // Each line is 40 bytes: "[" 8 "]" 4 ">" 23 CR LF.
  struct Case {
    std::uint32_t limit;
    int added;
    int kept;
  } cases[] = {{100, 4, 3}, {10, 4, 1}, {200, 5, 5}, {200, 6, 5}, {0, 6, 6}};
  for (const Case& c : cases) {
    TLaLogFile log(nullptr);
    log.SetSizeLimit(c.limit);
    for (int i = 0; i < c.added; ++i) log.Add("time-00" + std::to_string(i), "CATG", String(23, 'a' + i));
    EXPECT_EQ(log.Records(0)->LogLine().size(), 40u);
    ASSERT_EQ(log.Count(), c.kept) << c.limit << "/" << c.added;
    EXPECT_EQ(log.Records(c.kept - 1)->Time, "time-00" + std::to_string(c.added - 1));
  }
}

TEST(LaLogFile, AutoSaveActiveAndFileName) {
  testing_support::TempDir dir;
  const String name = dir.File("debug.log");
  TLaLogFile log(nullptr);
  log.SetAutoSave(true);
  EXPECT_FALSE(log.AutoSave());  // no file name yet

  log.Add("t", "KEEP", "in memory");
  log.SetFileName(name);  // does not exist: the record stays
  EXPECT_EQ(log.Count(), 1);
  log.SetAutoSave(true);
  log.SetActive(false);
  log.Add("t", "IGNORED", "while inactive");
  EXPECT_FALSE(dir.Exists("debug.log"));
  log.SetActive(true);
  log.Add("t", "INIT", "second");
  EXPECT_EQ(dir.Read("debug.log"), "[t]KEEP>in memory\r\n[t]INIT>second\r\n");

  // An existing file replaces the records; clearing with AutoSave writes it empty.
  TLaLogFile other(nullptr);
  other.Add("x", "GONE", "");
  other.SetFileName(name);
  EXPECT_EQ(other.Count(), 2);
  other.SetAutoSave(true);
  other.Clear();
  EXPECT_EQ(dir.Read("debug.log"), "");
}

// A log that saves itself writes its file whole on every change, whatever
// another writer did to the file meanwhile (even to as many bytes, its time
// put back): whatever the mix, the file holds the records.
TEST(LaLogFile, TheFileHoldsTheRecordsAfterEveryMixOfChanges) {
  struct Case {
    const char* name;
    void (*changes)(TLaLogFile&, testing_support::TempDir&);
  };
  const Case cases[] = {
      {"entries added one by one", [](TLaLogFile& log, testing_support::TempDir&) {
         for (int i = 0; i < 5; ++i) log.Add("t", "N", IntToStr(i));
       }},
      {"a deletion between entries", [](TLaLogFile& log, testing_support::TempDir&) {
         log.Add("t", "A", "1");
         log.Add("t", "B", "2");
         log.Delete(0);
         log.Add("t", "C", "3");
       }},
      {"entries added while not saving, then one while saving",
       [](TLaLogFile& log, testing_support::TempDir&) {
         log.Add("t", "A", "1");
         log.SetAutoSave(false);
         log.Delete(0);
         log.Add("t", "B", "2");
         log.SetAutoSave(true);
         log.Add("t", "C", "3");
       }},
      {"the size limit dropping the oldest", [](TLaLogFile& log, testing_support::TempDir&) {
         log.SetSizeLimit(30);
         for (int i = 0; i < 6; ++i) log.Add("t", "LIMIT", IntToStr(i));
       }},
      {"the file removed by hand", [](TLaLogFile& log, testing_support::TempDir& dir) {
         log.Add("t", "A", "1");
         std::remove(dir.File("mix.log").c_str());
         log.Add("t", "B", "2");
       }},
      {"another writer adding a line", [](TLaLogFile& log, testing_support::TempDir& dir) {
         log.Add("t", "A", "1");
         std::ofstream(dir.File("mix.log"), std::ios::app) << "[t]OTHER>line\r\n";
         log.Add("t", "B", "2");
       }},
      {"another writer emptying the file", [](TLaLogFile& log, testing_support::TempDir& dir) {
         log.Add("t", "A", "1");
         dir.Write("mix.log", "");
         log.Add("t", "B", "2");
       }},
      {"another writer putting as many other bytes in it", [](TLaLogFile& log, testing_support::TempDir& dir) {
         log.Add("t", "A", "1");
         const auto written = std::filesystem::last_write_time(dir.File("mix.log"));
         dir.Write("mix.log", "[t]Z>9\r\n");
         std::filesystem::last_write_time(dir.File("mix.log"), written - std::chrono::seconds(5));
         log.Add("t", "B", "2");
       }},
      {"another writer putting as many other bytes in it and its time back",
       [](TLaLogFile& log, testing_support::TempDir& dir) {
         log.Add("t", "A", "1");
         const auto written = std::filesystem::last_write_time(dir.File("mix.log"));
         {
           std::fstream file(dir.File("mix.log"), std::ios::in | std::ios::out | std::ios::binary);
           file << String(dir.Read("mix.log").size(), 'Z');
         }
         std::filesystem::last_write_time(dir.File("mix.log"), written);
         log.Add("t", "B", "2");
       }},
      {"a pipe put in the file's place, then taken away", [](TLaLogFile& log, testing_support::TempDir& dir) {
         log.Add("t", "A", "1");
         std::remove(dir.File("mix.log").c_str());
         ASSERT_EQ(mkfifo(dir.File("mix.log").c_str(), 0600), 0);
         // The pipe is no file to write over: it stays, and the entry waits
         // in the log for a file it can reach.
         EXPECT_THROW(log.Add("t", "B", "2"), EFCreateError);
         struct stat info {};
         EXPECT_TRUE(stat(dir.File("mix.log").c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
         std::remove(dir.File("mix.log").c_str());
         log.Add("t", "C", "3");
       }},
      {"a failed save", [](TLaLogFile& log, testing_support::TempDir& dir) {
         log.Add("t", "A", "1");
         const String name = log.FileName();
         log.SetFileName(dir.File("no/such/folder/x.log"));
         log.SetAutoSave(true);
         EXPECT_THROW(log.Add("t", "B", "2"), EFCreateError);
         log.SetFileName(name);  // loads A back: B is lost with the file it was not saved in
         log.SetAutoSave(true);
         log.Add("t", "C", "3");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing_support::DeadlockGuard guard(c.name);
    testing_support::TempDir dir;
    TLaLogFile log(nullptr);
    log.SetFileName(dir.File("mix.log"));
    log.SetAutoSave(true);
    c.changes(log, dir);
    EXPECT_EQ(dir.Read("mix.log"), Dump(log));
  }
}

// A save that fails part way (the disk full, the file size limit reached)
// leaves the file as the last save wrote it: no line cut short that would
// read back as a record of its own.
TEST(LaLogFile, AFailedSaveLeavesTheLastSavedFile) {
  testing_support::TempDir dir;
  TLaLogFile log(nullptr);
  log.SetFileName(dir.File("debug.log"));
  log.SetAutoSave(true);
  for (int i = 0; i < 3; ++i) log.Add("t", "OK", "line " + IntToStr(i));
  const String saved = dir.Read("debug.log");
  {
    struct sigaction ignored {}, previousSignal{};
    ignored.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignored, &previousSignal);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = saved.size() + 10;
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_THROW(log.Add("t", "CUT", "a line longer than the room the file has left"), EStreamError);
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previousSignal, nullptr);
  }
  EXPECT_EQ(dir.Read("debug.log"), saved);
  TLaLogFile reread(nullptr);
  reread.SetFileName(dir.File("debug.log"));
  EXPECT_EQ(reread.Count(), 3);
}

// The log keeps what it saves within what its reader takes, in bytes and in
// lines, by dropping its oldest records: a log continued run after run, or a
// file read in that writes back longer than it was, always loads back, with
// its newest records.
TEST(LaLogFile, WhatTheLogSavesAlwaysLoadsBack) {
  const String line = "[15.12.2026 10:00:00]INFO>" + String(ReadBound::Log / 1024 - 28, 'x') + "\r\n";
  ASSERT_EQ(static_cast<std::int64_t>(line.size()), ReadBound::Log / 1024);
  struct Case {
    const char* name;
    String file;         // the old log, read in when the log is named
    bool addsOne;        // one entry added after, else the log only saved again
  };
  const Case cases[] = {
      {"a log of the most bytes it is read with, continued", [&] {
         String bytes;
         for (int i = 0; i < 1024; ++i) bytes += line;
         return bytes;
       }(), true},
      {"a log of the most lines it is read with, continued", [] {
         String bytes;
         for (std::int64_t i = 0; i < TLaLogFile::MaxLines; ++i) bytes += "[]>\r\n";
         return bytes;
       }(), true},
      {"a log of the most bytes it is read with, in lines that write back longer", [] {
         // No separator, LF alone: each line gains the two.
         const String unended = "[15.12.2026 10:00:00]INFO" + String(ReadBound::Log / 1024 - 26, 'x') + "\n";
         String bytes;
         for (int i = 0; i < 1024; ++i) bytes += unended;
         return bytes;
       }(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.Write("debug.log", c.file);
    {
      TLaLogFile log(nullptr);
      log.SetFileName(dir.File("debug.log"));
      log.SetAutoSave(true);
      if (c.addsOne) log.Add("t", "NEWEST", "entry");
    }  // saved once more as the log goes
    const String saved = dir.Read("debug.log");
    EXPECT_LE(static_cast<std::int64_t>(saved.size()), ReadBound::Log);
    TLaLogFile reread(nullptr);
    ASSERT_NO_THROW(reread.SetFileName(dir.File("debug.log")));
    ASSERT_GT(reread.Count(), 0);
    EXPECT_EQ(Dump(reread), saved);
    if (c.addsOne) {
      EXPECT_EQ(reread.Records(reread.Count() - 1)->Title, "NEWEST");
    }
  }
}

// A pipe or device at the log's name is refused at once by the loading that
// naming it starts, with the framework's error; the name stays set.
TEST(LaLogFile, NamingAPipeOrDeviceFailsAtOnce) {
  testing_support::TempDir dir;
  const String pipe = dir.File("debug.log");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const String& name : {pipe, String("/dev/zero")}) {
    const testing_support::DeadlockGuard guard(name);
    TLaLogFile log(nullptr);
    log.Add("t", "KEEP", "in memory");
    try {
      log.SetFileName(name);
      ADD_FAILURE() << name;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\". It is not a regular file.");
    }
    EXPECT_EQ(log.FileName(), name);
    EXPECT_EQ(log.Count(), 1);
  }
}

TEST(LaLogFile, DestructionSavesAndNeverThrows) {
  testing_support::TempDir dir;
  {
    TLaLogFile log(nullptr);
    log.SetFileName(dir.File("a.log"));
    log.SetAutoSave(true);
    log.SetActive(false);
    log.SetActive(true);
    log.Add("t", "DEINIT", "bye");
    dir.Write("a.log", "overwritten by hand");
  }
  EXPECT_EQ(dir.Read("a.log"), "[t]DEINIT>bye\r\n");
  {
    TLaLogFile log(nullptr);
    log.SetFileName(dir.File("no/such/folder/b.log"));
    log.SetAutoSave(true);
    EXPECT_THROW(log.Add("t", "X", "y"), EFCreateError);
    EXPECT_EQ(log.Count(), 1);  // the record stays
  }
}

TEST(LaPersistentProperty, UpdateBatchesHoldBackOnlyTheGeneralNotices) {
  struct Probe : TLaPersistentProperty {
    void Change(const String& name) {
      NotifyChanging();
      NotifyPropertyChanging(name);
      NotifyPropertyChanged(name);
      NotifyChanged();
    }
  } probe;
  std::vector<String> seen;
  probe.OnBeforeChange = [&](TObject*) { seen.push_back("before"); };
  probe.OnAfterChange = [&](TObject*) { seen.push_back("after"); };
  probe.OnBeforePropertyChange = [&](TObject*, const String& n) { seen.push_back("before " + n); };
  probe.OnAfterPropertyChange = [&](TObject*, const String& n) { seen.push_back("after " + n); };
  probe.BeginUpdate();
  probe.BeginUpdate();
  probe.Change("Color");
  probe.EndUpdate();
  probe.EndUpdate();
  EXPECT_EQ(seen, (std::vector<String>{"before", "before Color", "after Color", "after"}));
}
