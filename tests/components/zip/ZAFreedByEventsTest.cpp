// Every event of the archiver, as the batch or the reading that fires it
// runs: adding, replacing, committing, splitting, extracting and reading the
// volumes of a split archive. Each handler may free the archiver or the
// component that owns it, set its own event to another or clear it while it
// runs; nothing freed is read, and the operation ends as it would have
// (early only when the archiver is gone).

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ZipTestSupport.h"
#include "components/zip/ZADialogs.h"
#include "components/zip/ZAException.h"
#include "framework/core/FileSystem.h"
#include "support/EventWalk.h"

namespace {

using namespace ziptest;
using testing_support::TempDir;

const std::vector<TEntry>& Stored() {
  static const std::vector<TEntry> stored = {{"a.txt", "the old a"}, {"b.bin", RandomBytes(5000, 1)}};
  return stored;
}

// An archive of two entries, files to add beside it and an archiver owned by
// a component of its own; a question the engine asks is answered no.
struct TZipScene : TFreeingScene {
  TempDir Dir;
  TComponent* Owner = new TComponent(nullptr);
  TLiveGuard OwnerAlive{Owner};
  TZipArchiver* Zip = new TZipArchiver(Owner);

  TZipScene() {
    WriteWithEngine(Archive(), Stored());
    Dir.Write("src/c.txt", RandomBytes(300000, 2));
    Dir.Write("src/d.txt", "small");
    Dir.Write("same/a.txt", "the new a");
    Dir.Write("twins/x.txt", "lower");
    Dir.Write("twins/X.TXT", "upper");
    Zip->SetFileName(Archive());
    SetZAMessageAnswerer([](const String&, const std::vector<TZAButton>&) { return TZAButton::Cancel; });
    SetZAInputAnswerer([](const String&, const String&, String&) { return false; });
  }
  TZipScene(const TZipScene&) = delete;
  TZipScene& operator=(const TZipScene&) = delete;
  ~TZipScene() {
    SetZAMessageAnswerer(nullptr);
    SetZAInputAnswerer(nullptr);
    if (OwnerAlive) delete Owner;
  }

  String Archive() const { return Dir.File("a.zip"); }
};

// Nothing runs after a row's operation: the archiver has no window.
void GoOn(TZipScene&) {}

using TCallOut = TCallOutOn<TZipScene>;
using TAct = void (*)(TZipScene& S);

void AddFrom(TZipScene& S, const char* Folder) {
  S.Zip->OpenArchive(zaopen::ReadWrite);
  S.Zip->SetBaseDir(S.Dir.File(Folder));
  S.Zip->AddFiles("*.*", 0x28BF);
}

void Add(TZipScene& S) { AddFrom(S, "src"); }

void Replace(TZipScene& S) {
  S.Zip->Options()->SetOverwriteMode(TZAOverwriteMode::omPrompt);
  AddFrom(S, "same");
}

void AddTwins(TZipScene& S) { AddFrom(S, "twins"); }

// A transaction on the closed archiver, which opens it first.
void Commit(TZipScene& S) {
  S.Zip->BeginUpdate();
  AddPending(*S.Zip, "c.txt", S.Dir.File("src/c.txt"));
  S.Zip->EndUpdate();
}

// A new archive of volumes of 100,000 bytes.
void Split(TZipScene& S) {
  DeleteFile(S.Archive());
  SetSplit(*S.Zip, 100000);
  S.Zip->OpenArchive(zaopen::Create);
  Commit(S);
}

void ExtractWith(TZipScene& S, const String& Password) {
  S.Zip->SetPassword(Password);
  S.Zip->OpenArchive(zaopen::Read);
  S.Zip->SetBaseDir(S.Dir.File("out"));
  S.Zip->ExtractFiles("*.*", 0x28BF);
}

void Extract(TZipScene& S) { ExtractWith(S, ""); }

void ExtractEncrypted(TZipScene& S) {
  TWriteOptions options;
  options.Password = "right";
  String wrong = "wrong";
  while (PassesHeaderCheck(WriteWithEngine(S.Archive(), Stored(), options), wrong, "right")) wrong += "!";
  ExtractWith(S, wrong);
}

// A split archive of four volumes (the last one the archive's own name),
// read and extracted.
void ExtractSplit(TZipScene& S) {
  DeleteFile(S.Archive());
  TZipArchiver writer(nullptr);
  writer.SetFileName(S.Archive());
  SetSplit(writer, 100000);
  writer.OpenArchive(zaopen::Create);
  writer.BeginUpdate();
  AddPending(writer, "c.txt", S.Dir.File("src/c.txt"));
  AddPending(writer, "d.txt", S.Dir.File("src/d.txt"));
  writer.EndUpdate();
  writer.CloseArchive();
  Extract(S);
}

template <class TEvent>
using TArchiverEvent = TEvent TZABaseArchiver::*;

// Event, fired by Act; Completes: a handler that leaves the answers as they
// are lets the operation end without an error.
template <class TEvent>
TCallOut ArchiverCallOut(const char* Name, TArchiverEvent<TEvent> Event, TAct Act, const char* While, bool Completes) {
  return {std::string("the archiver's ") + Name + " " + While, [Event, Act, Completes](TZipScene& S) {
            return TCallOutSetUp{{{"the archiver", S.Zip}, {"its owner", S.Owner}},
                                 [&S, Event](TNotifyEvent Free) { Relay(S.Zip->*Event, std::move(Free)); },
                                 [&S, Act, Completes] {
                                   const TLiveGuard alive(S.Zip);
                                   try {
                                     Act(S);
                                   } catch (const Exception& E) {
                                     EXPECT_TRUE(!alive || !Completes) << E.Message();
                                   }
                                 }};
          }};
}

std::vector<TCallOut> CallOuts() {
  using B = TZABaseArchiver;
  std::vector<TCallOut> callOuts = {
      ArchiverCallOut("OnConfirmProcessFile", &B::OnConfirmProcessFile, Add, "while adding", true),
      ArchiverCallOut("OnStoreFile", &B::OnStoreFile, Add, "while adding", true),
      ArchiverCallOut("OnOverallProgress", &B::OnOverallProgress, Add, "while adding", true),
      ArchiverCallOut("OnFileProgress", &B::OnFileProgress, Add, "while adding", true),
      ArchiverCallOut("OnConfirmOverwrite", &B::OnConfirmOverwrite, Replace, "while replacing", true),
      ArchiverCallOut("OnProcessFileFailure", &B::OnProcessFileFailure, AddTwins, "while adding twins", true),
      ArchiverCallOut("AfterOpen", &B::AfterOpen, Commit, "as a transaction opens the archive", true),
      ArchiverCallOut("OnRequestBlankVolume", &B::OnRequestBlankVolume, Split, "while splitting", true),
      ArchiverCallOut("OnCopyTempFileProgress", &B::OnCopyTempFileProgress, Split, "while splitting", true),
      ArchiverCallOut("OnExtractFile", &B::OnExtractFile, Extract, "while extracting", true),
      ArchiverCallOut("OnRequestLastVolume", &B::OnRequestLastVolume, ExtractSplit, "while reading volumes", true),
      ArchiverCallOut("OnRequestFirstVolume", &B::OnRequestFirstVolume, ExtractSplit, "while reading volumes", true),
      ArchiverCallOut("OnRequestMiddleVolume", &B::OnRequestMiddleVolume, ExtractSplit, "while reading volumes",
                      true),
  };
  // A handler that leaves the password as it is would be asked again for
  // ever: this one gives up on the entry, then hands on.
  callOuts.push_back({"the archiver's OnPassword while extracting", [](TZipScene& S) {
                        TCallOutSetUp setUp = ArchiverCallOut("OnPassword", &B::OnPassword, ExtractEncrypted,
                                                              "while extracting", false)
                                                  .Build(S);
                        setUp.Hook = [&S](TNotifyEvent Free) {
                          if (!Free) return void(S.Zip->OnPassword = nullptr);
                          S.Zip->OnPassword = [Free = std::move(Free)](TObject*, const String&, String&, bool& Skip) {
                            Skip = true;
                            Free(nullptr);
                          };
                        };
                        return setUp;
                      }});
  return callOuts;
}

}  // namespace

TEST(ZAFreedByEvents, AHandlerMayFreeTheArchiverOrItsOwner) { WalkCallOuts(CallOuts()); }

TEST(ZAFreedByEvents, AHandlerMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(CallOuts()); }

TEST(ZAFreedByEvents, AHandlerMayClearItselfWhileItRuns) { WalkClearingCallOuts(CallOuts()); }
