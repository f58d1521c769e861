// The archiver's state: defaults, compression settings and the default
// answers of its events.

#include "components/zip/ZipArchiver.h"

#include <gtest/gtest.h>

#include "components/zip/ZADialogs.h"
#include "components/zip/ZAException.h"
#include "framework/core/MessageDialogs.h"

namespace {

// Answers every message box with one button and remembers the questions.
struct TScriptedDialogs {
  // Each answerer records every question text and the last button set offered, then returns the
  // fixed answer. The destructor removes it, so each loop pass or block starts clean and later
  // tests get no scripted answers.
  explicit TScriptedDialogs(TZAButton answer) {
    SetZAMessageAnswerer([this, answer](const String& text, const std::vector<TZAButton>& buttons) {
      Texts.push_back(text);
      Buttons = buttons;
      return answer;
    });
  }
  ~TScriptedDialogs() { SetZAMessageAnswerer(nullptr); }
  std::vector<String> Texts;
  std::vector<TZAButton> Buttons;
};

TEST(ZipArchiver, Defaults) {
  TZipArchiver zip(nullptr);
  EXPECT_EQ(zip.CompressionLevel(), TZACompressionLevel::clFastest);
  EXPECT_EQ(zip.CompressionMode(), 1);
  EXPECT_EQ(zip.CompressionMethod(), 8);
  // The version string is compared exactly, with its trailing space.
  EXPECT_EQ(zip.CurrentVersion(), "2.75 ");
  EXPECT_EQ(zip.Zip64Mode(), TZip64Mode::zmDisabled);
  // 0x04034B50 is the standard ZIP local file header signature.
  EXPECT_EQ(zip.Signatures().Local, 0x04034B50u);
  EXPECT_TRUE(zip.Repair());
  EXPECT_FALSE(zip.ExtractCorruptedFiles());
  EXPECT_EQ(zip.SpanningMode(), TZASpanningMode::smNone);
  const TZAOptions* o = zip.Options();
  EXPECT_TRUE(o->Recurse() && o->CreateDirs() && o->ReplaceReadOnly() && o->SetAttributes() && o->FlushBuffers() &&
              o->OEMFileNames());
  EXPECT_EQ(o->StorePath(), TZAStorePathMode::spRelativePath);
  EXPECT_EQ(o->ShareFlags(), 0x40u);
  EXPECT_EQ(o->OverwriteMode(), TZAOverwriteMode::omAlways);
  EXPECT_EQ(o->SearchAttr(), 0x28BFu);
  EXPECT_TRUE(zip.SpanningOptions()->AdvancedNaming());
  zip.SpanningOptions()->SetCustomVolumeSize(1000);
  // A custom volume size of 1000 is not kept: it reads back as 65536.
  EXPECT_EQ(zip.SpanningOptions()->CustomVolumeSize(), 65536);

  // The base archiver has its own defaults: automatic Zip64, compression method 0xFFFF and a
  // different local header signature.
  TZABaseArchiver base(nullptr);
  EXPECT_EQ(base.Zip64Mode(), TZip64Mode::zmAuto);
  EXPECT_EQ(base.CompressionMethod(), 0xFFFF);
  EXPECT_EQ(base.Signatures().Local, 0x05045C61u);
}

TEST(ZipArchiver, CompressionLevelAndModeFollowEachOther) {
  TZipArchiver zip(nullptr);
  // The name is set because error messages are prefixed with it, as in "Zip: ..." below.
  zip.SetName("Zip");
  zip.SetCompressionLevel(TZACompressionLevel::clMax);
  zip.SetCompressionMode(9);
  EXPECT_EQ(zip.CompressionLevel(), TZACompressionLevel::clMax);
  EXPECT_EQ(zip.CompressionMode(), 9);
  EXPECT_EQ(zip.CompressionMethod(), 8);
  // Setting the mode sets the level: 0 gives clNone, 3 gives clFastest, 4 and 6 give clNormal, and
  // 7 gives clMax. The method stays 8 (deflate) while the mode is non-zero.
  const std::pair<int, TZACompressionLevel> modes[] = {{0, TZACompressionLevel::clNone},   {3, TZACompressionLevel::clFastest},
                                                       {4, TZACompressionLevel::clNormal}, {6, TZACompressionLevel::clNormal},
                                                       {7, TZACompressionLevel::clMax}};
  for (auto [mode, level] : modes) {
    zip.SetCompressionMode(mode);
    EXPECT_EQ(zip.CompressionLevel(), level) << mode;
  }
  EXPECT_EQ(zip.CompressionMethod(), 8);
  // Going the other way, clNone sets mode 0 and method 0 (stored), and clNormal sets mode 6.
  zip.SetCompressionLevel(TZACompressionLevel::clNone);
  EXPECT_EQ(zip.CompressionMode(), 0);
  EXPECT_EQ(zip.CompressionMethod(), 0);
  zip.SetCompressionLevel(TZACompressionLevel::clNormal);
  EXPECT_EQ(zip.CompressionMode(), 6);
  // A mode outside 0–9 throws with native error 5 and leaves the previous mode, 6, in place.
  try {
    zip.SetCompressionMode(10);
    FAIL();
  } catch (const EZAException& e) {
    EXPECT_EQ(e.Message(), "Zip: Invalid compression mode. Mode must be in [0-9] range - Native error: 00005");
  }
  EXPECT_EQ(zip.CompressionMode(), 6);
}

// SetOptions and SetExclusionMasks copy their argument. Clearing the source list afterwards still
// leaves one mask in the archiver.
TEST(ZipArchiver, OptionsAreCopiedOnAssign) {
  TZipArchiver zip(nullptr);
  TZAOptions other;
  other.SetRecurse(false);
  other.SetOverwriteMode(TZAOverwriteMode::omNever);
  other.SetSearchAttr(7);
  other.SetOEMFileNames(false);
  zip.SetOptions(&other);
  EXPECT_FALSE(zip.Options()->Recurse());
  EXPECT_EQ(zip.Options()->OverwriteMode(), TZAOverwriteMode::omNever);
  EXPECT_EQ(zip.Options()->SearchAttr(), 7u);
  EXPECT_FALSE(zip.Options()->OEMFileNames());
  TStringList masks;
  masks.Add("*.bak");
  zip.SetExclusionMasks(&masks);
  masks.Clear();
  EXPECT_EQ(zip.ExclusionMasks()->Count(), 1);
}

// Yes and No answer only this file and keep omPrompt. NoToAll and YesToAll switch the mode to
// omNever or omAlways. Cancel declines and keeps omPrompt. The question names the destination
// first, then the stored name.
TEST(ZipArchiver, OverwriteQuestionAndItsAnswers) {
  TZipArchiver zip(nullptr);
  struct Case {
    TZAButton answer;
    bool confirm;
    TZAOverwriteMode mode;
  } cases[] = {
      {TZAButton::Yes, true, TZAOverwriteMode::omPrompt},
      {TZAButton::No, false, TZAOverwriteMode::omPrompt},
      {TZAButton::NoToAll, false, TZAOverwriteMode::omNever},
      {TZAButton::YesToAll, true, TZAOverwriteMode::omAlways},
      {TZAButton::Cancel, false, TZAOverwriteMode::omPrompt},
  };
  for (const Case& c : cases) {
    TScriptedDialogs dialogs(c.answer);
    // The mode is reset on every pass, because the "to all" answers change it.
    zip.Options()->SetOverwriteMode(TZAOverwriteMode::omPrompt);
    String dest = "/out/a.txt";
    // confirm starts as the opposite of the expected answer, so the check proves the call wrote
    // it.
    bool confirm = !c.confirm;
    zip.DoConfirmOverwrite("dir\\a.txt", dest, confirm);
    EXPECT_EQ(confirm, c.confirm);
    EXPECT_EQ(zip.Options()->OverwriteMode(), c.mode);
    ASSERT_EQ(dialogs.Texts.size(), 1u);
    EXPECT_EQ(dialogs.Texts[0], "Overwrite file \"/out/a.txt\" with \"dir\\a.txt\"");
  }
}

// VolumeCancelled aborts without asking. CannotOpenFile adds a disk-full hint and offers Retry.
// NameTooLong shows the message unchanged and offers only Abort and Ignore.
TEST(ZipArchiver, FailureQuestionAndItsAnswers) {
  TZipArchiver zip(nullptr);
  TZAAction action = TZAAction::fxaRetry;
  const auto fail = [&](int code, const String& message) {
    zip.DoProcessFileFailure("f", TZAProcessOperation::poAdd, code, ZAMessageIndexOf(code), message, action);
  };
  {
    TScriptedDialogs dialogs(TZAButton::Retry);
    fail(zaerr::VolumeCancelled, "cancelled");
    EXPECT_EQ(action, TZAAction::fxaAbort);
    EXPECT_TRUE(dialogs.Texts.empty());
    fail(zaerr::CannotOpenFile, "Cannot open file \"f\"");
    EXPECT_EQ(action, TZAAction::fxaRetry);
    EXPECT_EQ(dialogs.Texts.back(), "Cannot open file \"f\". File processing error, possibly disk is full");
    EXPECT_EQ(dialogs.Buttons, (std::vector<TZAButton>{TZAButton::Abort, TZAButton::Retry, TZAButton::Ignore}));
  }
  {
    TScriptedDialogs dialogs(TZAButton::Ignore);
    fail(zaerr::NameTooLong, "too long");
    EXPECT_EQ(action, TZAAction::fxaIgnore);
    EXPECT_EQ(dialogs.Texts.back(), "too long");
    EXPECT_EQ(dialogs.Buttons, (std::vector<TZAButton>{TZAButton::Abort, TZAButton::Ignore}));
  }
  // With no answerer installed, the same failure that was retried above now aborts.
  fail(zaerr::CannotOpenFile, "closed box");
  EXPECT_EQ(action, TZAAction::fxaAbort);
  // An installed handler receives fxaIgnore as the starting action. If it leaves that unchanged,
  // the result is Ignore, even for VolumeCancelled, which otherwise aborts.
  zip.OnProcessFileFailure = [](TObject*, const String&, TZAProcessOperation, int, int, const String&, TZAAction& a) {
    EXPECT_EQ(a, TZAAction::fxaIgnore);  // the starting value
  };
  fail(zaerr::VolumeCancelled, "x");
  EXPECT_EQ(action, TZAAction::fxaIgnore);
}

// Process confirmation defaults to true. OnStoreFile sees the stored name with backslashes and the
// disk path unchanged. A name it writes back with backslashes is returned with forward slashes.
TEST(ZipArchiver, EventsSeeBackslashedStoredNames) {
  TZipArchiver zip(nullptr);
  bool confirm = false;
  zip.DoConfirmProcessFile("a", TZAProcessOperation::poAdd, confirm);
  EXPECT_TRUE(confirm);
  String shown;
  zip.OnStoreFile = [&](TObject*, String& name, std::uint32_t& attr, String& comment, const String& original) {
    shown = name + "|" + original;
    name = "new\\name.txt";
    attr = 1;
    comment = "c";
  };
  String name = "dir/sub/a.txt";
  std::uint32_t attr = 0x20;
  String comment;
  zip.DoStoreFile(name, attr, comment, "/home/u/dir/sub/a.txt");
  EXPECT_EQ(shown, "dir\\sub\\a.txt|/home/u/dir/sub/a.txt");
  EXPECT_EQ(name, "new/name.txt");
  EXPECT_EQ(attr, 1u);
  EXPECT_EQ(comment, "c");
}

}  // namespace

// Without a message handler the overwrite question is declined at once. Once a handler is
// installed, its mrYes confirms the overwrite. Both handlers are restored to their previous values
// at the end.
TEST(ZipArchiver, QuestionsGoToTheProgramsMessageBoxesOnceItHasThem) {
  TZipArchiver zip(nullptr);
  zip.Options()->SetOverwriteMode(TZAOverwriteMode::omPrompt);
  String dest = "/out/a.txt";
  bool confirm = true;
  zip.DoConfirmOverwrite("a.txt", dest, confirm);
  EXPECT_FALSE(confirm);  // no message box yet: declined, nothing waits

  TMsgDlgButtons asked;
  auto previous = SetMessageDlgHandler([&](const String&, TMsgDlgType, TMsgDlgButtons buttons, int) {
    asked = buttons;
    return mrYes;
  });
  String password;
  auto previousInput = SetInputQueryHandler([&](const String&, const String&, String& value, bool masked) {
    EXPECT_TRUE(masked);
    value = "secret";
    return true;
  });
  zip.DoConfirmOverwrite("a.txt", dest, confirm);
  EXPECT_TRUE(confirm);
  EXPECT_TRUE(asked.Contains(mbYes) && asked.Contains(mbNo));
  // Password input goes through the input-query handler with masking requested.
  EXPECT_TRUE(ZAInputQuery("Password", "Enter password: ", password));
  EXPECT_EQ(password, "secret");
  SetMessageDlgHandler(previous);
  SetInputQueryHandler(previousInput);
}

TEST(ZipArchiver, QuestionsAreConfirmationBoxesAndFailuresErrorBoxes) {
  TZipArchiver zip(nullptr);
  // Spanning mode is set so that the three volume events each ask a question.
  zip.SetSpanningMode(TZASpanningMode::smSpanning);
  std::vector<TMsgDlgType> types;
  auto previous = SetMessageDlgHandler([&](const String&, TMsgDlgType type, TMsgDlgButtons, int) {
    types.push_back(type);
    return mrIgnore;
  });
  String name = "/media/disk/a.zip";
  bool cancel = false;
  zip.DoRequestBlankVolume(1, name, cancel);
  zip.DoRequestMiddleVolume(2, name, cancel);
  zip.DoDiskFull(2, name, cancel);
  TZAAction action;
  zip.DoProcessFileFailure("f", TZAProcessOperation::poAdd, zaerr::NameTooLong, 0, "too long", action);
  // The two volume requests, disk full and a too-long name all appear as confirmation boxes, four
  // in total.
  EXPECT_EQ(types, std::vector<TMsgDlgType>(4, mtConfirmation));
  zip.DoProcessFileFailure("f", TZAProcessOperation::poAdd, zaerr::CannotOpenFile, 0, "cannot open", action);
  EXPECT_EQ(types.back(), mtError);
  SetMessageDlgHandler(previous);
}

// Changing the spanning mode is refused while the archive is open, even to smNone. After
// CloseArchive the same change is accepted.
TEST(ZipArchiver, SpanningModeIsFixedWhileOpen) {
  TZipArchiver zip(nullptr);
  zip.SetInMemory(true);
  zip.OpenArchiveAuto();
  for (const TZASpanningMode mode : {TZASpanningMode::smNone, TZASpanningMode::smSplitting}) {
    try {
      zip.SetSpanningMode(mode);
      ADD_FAILURE() << "no exception for " << static_cast<int>(mode);
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Cannot set spanning mode on open archive");
    }
  }
  zip.CloseArchive();
  zip.SetSpanningMode(TZASpanningMode::smSplitting);
  EXPECT_EQ(zip.SpanningMode(), TZASpanningMode::smSplitting);
}
