// A handler of the archiver that closes or frees it in the middle of a batch
// (adding, committing, extracting): the batch ends as an abort ends it,
// nothing of the archiver is touched afterwards, and the archive on disk is
// whole: the old one, or the new one when the handler came after it was
// written. A new archive ended early is left empty, split or not, with no
// volume beside it; an existing split archive keeps every volume as it was.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "ZipTestSupport.h"
#include "components/zip/ZACompression.h"
#include "components/zip/ZADirManager.h"
#include "components/zip/ZAException.h"
#include "framework/core/FileSystem.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

enum class TBatch {
  Add,         // AddFiles of two new files, one of them large
  Replace,     // AddFiles of a name the archive holds
  Twins,       // AddFiles of two names that differ only in letter case
  Commit,      // a transaction whose second file cannot be opened
  Reopen,      // a transaction on the closed archiver, which opens it first
  Fresh,       // a new single-file archive
  Split,       // a new split archive
  SplitUpdate, // a transaction adding to an existing split archive
  Extract,     // ExtractFiles of a small and a large entry
  Encrypted,   // ExtractFiles with the wrong password
  Blocked,     // ExtractFiles where a file stands in a folder's place
};

bool Extracting(TBatch Batch) {
  return Batch == TBatch::Extract || Batch == TBatch::Encrypted || Batch == TBatch::Blocked;
}

bool Creating(TBatch Batch) { return Batch == TBatch::Fresh || Batch == TBatch::Split; }

bool Splitting(TBatch Batch) { return Batch == TBatch::Split || Batch == TBatch::SplitUpdate; }

using TEnd = std::function<void()>;
// Binds a handler that ends the archiver the first time its moment comes.
using TBind = std::function<void(TZipArchiver& Zip, const TEnd& End)>;

// Calls End the first time When is true, and never again: after End the
// handler (and all it holds) may be gone.
template <class... Args>
std::function<void(Args...)> Once(const TEnd& End, std::type_identity_t<std::function<bool(Args...)>> When) {
  auto done = std::make_shared<bool>(false);
  return [End, When, done](Args... args) {
    if (*done || !When(args...)) return;
    *done = true;
    const TEnd end = End;
    end();
  };
}

bool Always() { return true; }

struct TCase {
  const char* Handler;
  TBatch Batch;
  TBind Bind;
  // The handler came once the new archive was written: it stays.
  bool Written = false;
};

using P = TZAProgressPhase;
using O = TZAProcessOperation;

std::vector<TCase> Cases() {
  auto progress = [](P Phase) {
    return [Phase](TZipArchiver& zip, const TEnd& end) {
      zip.OnOverallProgress = Once<TObject*, double, O, P, bool&>(
          end, [Phase](TObject*, double, O, P phase, bool&) { return phase == Phase; });
    };
  };
  auto fileProgress = [](P Phase) {
    return [Phase](TZipArchiver& zip, const TEnd& end) {
      zip.OnFileProgress = Once<TObject*, const String&, double, O, P, bool&>(
          end, [Phase](TObject*, const String&, double, O, P phase, bool&) { return phase == Phase; });
    };
  };
  const TBind confirm = [](TZipArchiver& zip, const TEnd& end) {
    zip.OnConfirmProcessFile = Once<TObject*, const String&, O, bool&>(
        end, [](TObject*, const String&, O, bool&) { return Always(); });
  };
  const TBind overwrite = [](TZipArchiver& zip, const TEnd& end) {
    zip.Options()->SetOverwriteMode(TZAOverwriteMode::omPrompt);
    zip.OnConfirmOverwrite = Once<TObject*, const String&, String&, bool&>(
        end, [](TObject*, const String&, String&, bool&) { return Always(); });
  };
  const TBind failure = [](TZipArchiver& zip, const TEnd& end) {
    zip.OnProcessFileFailure = Once<TObject*, const String&, O, int, int, const String&, TZAAction&>(
        end, [](TObject*, const String&, O, int, int, const String&, TZAAction&) { return Always(); });
  };
  // Ends the archiver, then answers: the answer must not reach an archiver
  // that is gone.
  const TBind failureAnsweredAfter = [](TZipArchiver& zip, const TEnd& end) {
    auto done = std::make_shared<bool>(false);
    zip.OnProcessFileFailure = [end, done](TObject*, const String&, O, int, int, const String&, TZAAction& action) {
      if (std::exchange(*done, true)) return;
      const TEnd ending = end;
      ending();
      action = TZAAction::fxaAbort;
    };
  };
  const TBind blankVolume = [](TZipArchiver& zip, const TEnd& end) {
    zip.OnRequestBlankVolume = Once<TObject*, int, String&, bool&>(
        end, [](TObject*, int number, String&, bool&) { return number > 1; });
  };
  const TBind copyProgress = [](TZipArchiver& zip, const TEnd& end) {
    zip.OnCopyTempFileProgress = Once<TObject*, double, P, bool&>(
        end, [](TObject*, double, P phase, bool&) { return phase == P::ppProcess; });
  };
  return {
      {"OnConfirmProcessFile", TBatch::Add, confirm},
      {"OnStoreFile",
       TBatch::Add,
       [](TZipArchiver& zip, const TEnd& end) {
         zip.OnStoreFile = Once<TObject*, String&, std::uint32_t&, String&, const String&>(
             end, [](TObject*, String&, std::uint32_t&, String&, const String&) { return Always(); });
       }},
      {"OnConfirmOverwrite", TBatch::Replace, overwrite},
      {"OnProcessFileFailure", TBatch::Twins, failure},
      {"OnOverallProgress at the start", TBatch::Add, progress(P::ppStart)},
      {"OnFileProgress at the start", TBatch::Add, fileProgress(P::ppStart)},
      {"OnFileProgress", TBatch::Add, fileProgress(P::ppProcess)},
      {"OnOverallProgress", TBatch::Add, progress(P::ppProcess)},
      {"OnFileProgress at the end", TBatch::Add, fileProgress(P::ppEnd)},
      {"OnOverallProgress at the end", TBatch::Add, progress(P::ppEnd), true},
      {"OnProcessFileFailure", TBatch::Commit, failure},
      {"OnProcessFileFailure answering after it", TBatch::Commit, failureAnsweredAfter},
      {"AfterOpen",
       TBatch::Reopen,
       [](TZipArchiver& zip, const TEnd& end) {
         zip.AfterOpen = Once<TObject*>(end, [](TObject*) { return Always(); });
       }},
      {"OnFileProgress", TBatch::Fresh, fileProgress(P::ppProcess)},
      {"OnOverallProgress at the end", TBatch::Fresh, progress(P::ppEnd), true},
      {"OnFileProgress", TBatch::Split, fileProgress(P::ppProcess)},
      {"OnOverallProgress at the end", TBatch::Split, progress(P::ppEnd), true},
      {"OnCopyTempFileProgress", TBatch::Split, copyProgress},
      {"OnRequestBlankVolume", TBatch::Split, blankVolume},
      {"OnOverallProgress at the start", TBatch::SplitUpdate, progress(P::ppStart)},
      {"OnFileProgress at the start", TBatch::SplitUpdate, fileProgress(P::ppStart)},
      {"OnFileProgress", TBatch::SplitUpdate, fileProgress(P::ppProcess)},
      {"OnCopyTempFileProgress", TBatch::SplitUpdate, copyProgress},
      {"OnRequestBlankVolume", TBatch::SplitUpdate, blankVolume},
      {"OnFileProgress at the end", TBatch::SplitUpdate, fileProgress(P::ppEnd)},
      {"OnOverallProgress at the end", TBatch::SplitUpdate, progress(P::ppEnd), true},
      {"OnConfirmProcessFile", TBatch::Extract, confirm},
      {"OnOverallProgress at the start", TBatch::Extract, progress(P::ppStart)},
      {"OnFileProgress", TBatch::Extract, fileProgress(P::ppProcess)},
      {"OnOverallProgress", TBatch::Extract, progress(P::ppProcess)},
      {"OnFileProgress at the end", TBatch::Extract, fileProgress(P::ppEnd)},
      {"OnOverallProgress at the end", TBatch::Extract, progress(P::ppEnd)},
      {"OnExtractFile",
       TBatch::Extract,
       [](TZipArchiver& zip, const TEnd& end) {
         zip.OnExtractFile = Once<TObject*, String&, std::uint32_t&, const String&>(
             end, [](TObject*, String&, std::uint32_t&, const String&) { return Always(); });
       }},
      {"OnConfirmOverwrite", TBatch::Extract, overwrite},
      {"OnPassword",
       TBatch::Encrypted,
       [](TZipArchiver& zip, const TEnd& end) {
         zip.OnPassword = Once<TObject*, const String&, String&, bool&>(
             end, [](TObject*, const String&, String&, bool&) { return Always(); });
       }},
      {"OnProcessFileFailure", TBatch::Blocked, failure},
  };
}

struct TFixture {
  TempDir Dir;
  const std::vector<TEntry> Old = {{"a.txt", "the old a"}, {"b.bin", RandomBytes(5000, 1)}};
  const std::vector<TEntry> Added = {{"c.txt", RandomText(700000, 2)}, {"d.txt", "small"}};
  // The files beside the archive, and the archive, as an abort leaves them.
  std::map<String, String> Before;
  // A password the first entry's header check refuses (one in 256 passes it).
  String WrongPassword = "wrong";

  explicit TFixture(TBatch Batch) {
    for (const TEntry& e : Added) Dir.Write("src/" + e.Name, e.Data);
    Dir.Write("same/a.txt", "the new a");
    Dir.Write("twins/x.txt", "lower");
    Dir.Write("twins/X.TXT", "upper");
    TWriteOptions options;
    if (Batch == TBatch::Encrypted) options.Password = "right";
    Stored = Extracting(Batch) ? Added : Creating(Batch) ? std::vector<TEntry>{} : Old;
    if (Batch == TBatch::SplitUpdate) {
      // Over two volumes at least.
      Stored.push_back({"e.bin", RandomBytes(150000, 3)});
      WriteSplit();
    } else {
      const String bytes = WriteWithEngine(Archive(), Stored, options);
      while (Batch == TBatch::Encrypted && PassesHeaderCheck(bytes, WrongPassword, "right")) WrongPassword += "!";
    }
    if (Batch == TBatch::Extract) Dir.Write("out/d.txt", "there before");
    if (Batch == TBatch::Blocked) Dir.Write("out", "a file where the folder goes");
    Before = Snapshot(Dir.Path());
    // A new archive ended early is what closing it unchanged leaves: empty.
    if (Creating(Batch)) DeleteFile(Archive());
  }
  String Archive() const { return Dir.File("a.zip"); }
  std::vector<TEntry> Stored;

  void WriteSplit() {
    for (const TEntry& e : Stored) Dir.Write("old/" + e.Name, e.Data);
    TZipArchiver zip(nullptr);
    zip.SetFileName(Archive());
    SetSplit(zip, 100000);
    zip.OpenArchive(zaopen::Create);
    zip.BeginUpdate();
    for (const TEntry& e : Stored) AddPending(zip, e.Name, Dir.File("old/" + e.Name));
    zip.EndUpdate();
  }

  TZipArchiver* Make(TBatch Batch) const {
    auto* zip = new TZipArchiver(nullptr);
    zip->SetFileName(Archive());
    if (Batch == TBatch::Encrypted) zip->SetPassword(WrongPassword);
    if (Splitting(Batch)) SetSplit(*zip, 100000);
    if (Creating(Batch)) {
      zip->OpenArchive(zaopen::Create);
      return zip;
    }
    if (Batch == TBatch::Reopen) return zip;
    zip->OpenArchive(Extracting(Batch) ? zaopen::Read : zaopen::ReadWrite);
    zip->SetBaseDir(Dir.File(Extracting(Batch)           ? "out"
                             : Batch == TBatch::Replace ? "same"
                             : Batch == TBatch::Twins   ? "twins"
                                                        : "src"));
    return zip;
  }

  // Runs the batch; true when it ended in an abort.
  static bool Run(TZipArchiver*& Zip, TBatch Batch, const String& Source) {
    try {
      switch (Batch) {
        case TBatch::Add:
        case TBatch::Replace:
        case TBatch::Twins:
          Zip->AddFiles("*.*", 0x28BF);
          break;
        case TBatch::Commit:
        case TBatch::Reopen:
        case TBatch::Fresh:
        case TBatch::Split:
        case TBatch::SplitUpdate:
          Zip->BeginUpdate();
          AddPending(*Zip, "c.txt", Source + "c.txt");
          if (Batch == TBatch::Commit) AddPending(*Zip, "gone.txt", Source + "gone.txt");
          AddPending(*Zip, "d.txt", Source + "d.txt");
          Zip->EndUpdate();
          break;
        default:
          Zip->ExtractFiles("*.*", 0x28BF);
      }
    } catch (const EAbort&) {
      return true;
    }
    return false;
  }

  // The archive and every file beside it (a volume) are as they were, byte
  // for byte, or the archive reads back as the new one, which unzip passes
  // (after Info-ZIP joined its volumes).
  void ExpectWhole(bool New) const {
    if (!New) {
      EXPECT_TRUE(Snapshot(Dir.Path()) == Before) << testing::PrintToString(FilesIn(Dir.Path()));
      return;
    }
    TZipArchiver opened(nullptr);
    opened.SetFileName(Archive());
    opened.OpenArchive(zaopen::Read);
    String output;
    if (opened.SpanningMode() == TZASpanningMode::smNone)
      EXPECT_EQ(Shell("unzip -tq " + Quote(Archive()), &output), 0) << output;
    else
      EXPECT_EQ(JoinedByInfoZip(Archive(), &output), 0) << output;
    std::map<String, String> expected;
    for (const auto* entries : {&Stored, &Added})
      for (const TEntry& e : *entries) expected[e.Name] = e.Data;
    const TZADirArray& dir = opened.DirManager()->Dir();
    ASSERT_EQ(dir.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < dir.Count(); ++i) {
      TStringStream data;
      EXPECT_TRUE(ReadEntryData(&opened, dir.ItemRef(i), &data));
      EXPECT_TRUE(data.DataString() == expected[dir.ItemRef(i).Name]) << dir.ItemRef(i).Name;
    }
  }

  // Every file below out is a whole entry (or was there before); nothing
  // half written is left.
  void ExpectNoPartialTargets(TBatch Batch) const {
    if (Batch == TBatch::Blocked) return;
    EXPECT_TRUE(Snapshot(Dir.Path()) == Before);
    std::vector<String> found;
    TSearchRec rec;
    for (int r = FindFirst(Dir.File("out/*"), faAnyFile, rec); r == 0; r = FindNext(rec))
      if (rec.Name != "." && rec.Name != "..") found.push_back(rec.Name);
    FindClose(rec);
    for (const String& name : found) {
      const String data = Dir.Read("out/" + name);
      const bool whole = (name == "c.txt" && data == Added[0].Data) || (name == "d.txt" && data == Added[1].Data) ||
                         (name == "d.txt" && data == "there before");
      EXPECT_TRUE(whole) << name;
    }
  }
};

TEST(ZABatch, AHandlerThatClosesOrFreesTheArchiverEndsTheBatchAndLeavesTheArchiveWhole) {
  for (const TCase& c : Cases()) {
    for (const bool freeing : {false, true}) {
      SCOPED_TRACE(String(c.Handler) + (freeing ? " frees" : " closes") + " the archiver, batch " +
                   IntToStr(static_cast<int>(c.Batch)));
      TFixture f(c.Batch);
      TZipArchiver* zip = f.Make(c.Batch);
      bool ended = false;
      c.Bind(*zip, [&zip, &ended, freeing] {
        ended = true;
        if (!freeing) return zip->CloseArchive();
        delete zip;
        zip = nullptr;
      });
      const bool aborted = TFixture::Run(zip, c.Batch, f.Dir.File("src/"));
      EXPECT_TRUE(ended);
      EXPECT_EQ(zip == nullptr, freeing);
      if (zip) {
        EXPECT_FALSE(zip->Active());
        delete zip;
      }
      if (Extracting(c.Batch)) {
        EXPECT_FALSE(aborted);
        f.ExpectNoPartialTargets(c.Batch);
      } else {
        EXPECT_EQ(aborted, !c.Written);
        f.ExpectWhole(c.Written);
      }
    }
  }
}

}  // namespace
