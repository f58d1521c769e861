#pragma once
// The launcher as the program starts it, in folders of the test's own: the
// per-user data and cache folders lie in a temporary folder, an rFactor tree
// can be built there, and the main window and the data module are created
// and destroyed as the program entry and its end do.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "framework/core/MessageDialogs.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

// An rFactor installation below a test's folder: a config.ini naming the
// usual folders, with RFM files, player and controller profiles added on
// request.
class TRFactorTreeBuilder {
public:
  TRFactorTreeBuilder(const testing_support::TempDir& Dir, const String& Folder);

  // The root folder, ending with "/".
  const String& Root() const { return FRoot; }
  // An RFM file in the mod folder; without a mod name it has no MOD NAME line.
  TRFactorTreeBuilder& Mod(const String& RFMFile, const String& ModName = "");
  // UserData/<Name>/<Name>.PLR.
  TRFactorTreeBuilder& Player(const String& Name, const String& Bytes = "");
  // UserData/Controller/<Name>.ini.
  TRFactorTreeBuilder& Controller(const String& Name);
  // Any file below the root.
  TRFactorTreeBuilder& File(const String& RelativePath, const String& Bytes);

private:
  const testing_support::TempDir& FDir;
  String FFolder;
  String FRoot;
};

// The bytes of a blank JPEG picture of that size (a preview to convert).
String JpegBytes(int Width = 40, int Height = 30);

// What a task dialog showed while a test answered it.
struct TShownTaskDialog {
  bool Shown = false;
  String MainInstruction;
  String Content;
  TSDCTaskDlgIcon MainIcon = tdiBlank;
};

// What a dialog of the launcher did when a test filled it in and confirmed it.
struct TConfirmedDialog {
  bool Opened = false;
  // It closed itself when confirmed.
  bool Closed = false;
  // The task dialog that confirming it showed (main instruction and content).
  TShownTaskDialog Message;
};

// The launcher's dialogs while it lives, as the user meets them, each
// answered: a task dialog with OK (kept as "dialog: " + its main instruction +
// ": " + its content), a standard message box with its default button ("box: "
// + its text); any other modal form runs OnForm and is closed.
class TShownDialogs {
public:
  TShownDialogs();
  ~TShownDialogs();
  TShownDialogs(const TShownDialogs&) = delete;
  TShownDialogs& operator=(const TShownDialogs&) = delete;
  std::vector<String> Texts;
  std::function<void(TCustomForm* Form)> OnForm;
  // The texts joined by " | ".
  String Joined() const;

private:
  void Arm();
  TMessageDlgHandler FMessages;
};

class LauncherFixture : public ::testing::Test {
protected:
  LauncherFixture();
  // Closes a launcher the test left running.
  ~LauncherFixture() override;
  // Fails a test that ended the application: ending it is final for the
  // process, so every later test would find it ended.
  void TearDown() override;

  // The per-user data folder the launcher uses, ending with "/".
  String DataStore() const;
  // Writes the main settings file before the start.
  void WriteSettings(const String& IniText) const;
  // Settings naming the tree's root (followed by more lines, if given).
  void WriteSettingsWithRoot(const String& MoreLines = "") const;
  // The bytes of a file below the data folder ("" when it is missing).
  String ReadDataFile(const String& RelativePath) const;
  bool DataFileExists(const String& RelativePath) const;
  // The log entries that Action writes, each as "CATEGORY>message" without
  // its time.
  std::vector<String> LoggedBy(const std::function<void()>& Action) const;

  // Creates the main window, then the data module. The "Invalid Root Path"
  // dialog, when the start shows it, is answered and recorded.
  void StartLauncher();
  // Lets the first-scan timer run until it has stopped.
  void RunFirstScan();
  // Destroys the data module, then the main window, as the program's end does.
  void CloseLauncher();

  // Runs Action; a task dialog it shows is answered with OK and recorded.
  TShownTaskDialog AnswerTaskDialog(TSDCTaskDialog* Dialog, const std::function<void()>& Action);
  // Runs Action; on the modal form it opens, Fill runs and then the button
  // named OKButton is clicked. A task dialog that click shows is answered
  // with OK and recorded; a form still open after it is closed with the
  // button named CancelButton.
  static TConfirmedDialog FillAndConfirm(const std::function<void()>& Action,
                                         const std::function<void(TCustomForm* Form)>& Fill,
                                         const String& OKButton = "BtnOK", const String& CancelButton = "BtnCancel");

  // From now on until the test ends, every report in the main window's
  // general dialog is answered, counted (Reports) and kept (LastReport).
  void AnswerReports();

  testing_support::TempDir Dir;
  TRFactorTreeBuilder Tree{Dir, "rFactor/"};
  TShownTaskDialog InvalidRootDialog;
  int Reports = 0;
  TShownTaskDialog LastReport;

private:
  std::function<void(TCustomForm*)> FAnswerReport;
  testing_support::ScopedEnv FDataHome{"XDG_DATA_HOME", Dir.File("data")};
  testing_support::ScopedEnv FCacheHome{"XDG_CACHE_HOME", Dir.File("cache")};
};
