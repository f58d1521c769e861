/*
 * Provides the fixtures the launcher tests share. TRFactorTreeBuilder writes a small game tree
 * into a temporary folder. TShownDialogs records every message box and modal form and answers
 * them. LauncherFixture creates the main form and data module, writes the settings file into the
 * data store, answers dialogs and reads the debug log. The modal-start hook is a single global
 * slot, so the helpers clear it once their action returns. A later dialog is then not answered by
 * a lambda whose captured locals are gone.
 */
#include "LauncherFixture.h"

#include <algorithm>

#include "components/settings/SDCTaskDialogConfig.h"
#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/core/Timers.h"
#include "framework/graphics/Jpeg.h"
#include "support/GuiTestSupport.h"
#include "support/ProcessUntil.h"

TRFactorTreeBuilder::TRFactorTreeBuilder(const testing_support::TempDir& Dir, const String& Folder)
    : FDir(Dir), FFolder(Folder), FRoot(Dir.File(Folder)) {
  // Every tree gets a config.ini naming the mods, vehicles and save folders. The empty .keep file
  // makes the Controller folder exist even with no profiles.
  File("config.ini", "// rFactor\r\nGamesDir=rFm\\\r\nVehiclesDir=GameData\\Vehicles\\\r\nSaveDir=UserData\\\r\n");
  File("UserData/Controller/.keep", "");
}

TRFactorTreeBuilder& TRFactorTreeBuilder::Mod(const String& RFMFile, const String& ModName) {
  String text = "// rFactor mod\r\n";
  if (!ModName.empty()) text += "Mod Name = " + ModName + "\r\n";
  // A mod with an empty name gets no Mod Name line. Its VehiclesDir is always the shared Vehicles
  // folder.
  return File("rFm/" + RFMFile, text + "VehiclesDir=GameData\\Vehicles\\\r\n");
}

TRFactorTreeBuilder& TRFactorTreeBuilder::Player(const String& Name, const String& Bytes) {
  // A player's file sits in a folder named after it: Bob gives UserData/Bob/Bob.PLR.
  return File("UserData/" + Name + "/" + Name + ".PLR", Bytes);
}

TRFactorTreeBuilder& TRFactorTreeBuilder::Controller(const String& Name) {
  return File("UserData/Controller/" + Name + ".ini", "");
}

TRFactorTreeBuilder& TRFactorTreeBuilder::File(const String& RelativePath, const String& Bytes) {
  FDir.Write(FFolder + RelativePath, Bytes);
  return *this;
}

TShownDialogs::TShownDialogs()
    : FMessages(SetMessageDlgHandler([this](const String& Msg, TMsgDlgType, TMsgDlgButtons, int) {
        Texts.push_back("box: " + Msg);
        return mrOk;
      })) {
  Arm();
}

TShownDialogs::~TShownDialogs() {
  SetModalStartHook(nullptr);
  SetMessageDlgHandler(FMessages);
}

String TShownDialogs::Joined() const {
  String text;
  // Entries are joined with " | " between them, with none before the first.
  for (const String& shown : Texts) text += (text.empty() ? "" : " | ") + shown;
  return text;
}

void TShownDialogs::Arm() {
  SetModalStartHook([this](TCustomForm* Form) {
    // The hook arms itself again first, so a modal opened from inside this one is caught as well.
    Arm();
    // A task dialog is recorded from its config and clicked OK. Any other form goes to OnForm and
    // is then closed.
    if (const auto* task = dynamic_cast<TSDCCustomTaskDialog*>(Form)) {
      const TSDCTaskDialogConfig& config = task->Config();
      Texts.push_back(String("dialog: ") + (config.MainInstruction ? config.MainInstruction : "") + ": " +
                      (config.Content ? config.Content : ""));
      SendMessage(Form->Handle(), TDM_CLICK_BUTTON, IDOK);
      return;
    }
    if (OnForm) OnForm(Form);
    Form->Close();
  });
}

LauncherFixture::LauncherFixture() = default;

LauncherFixture::~LauncherFixture() {
  // The hook is cleared before the forms are deleted so no pending answer runs while they are
  // destroyed.
  SetModalStartHook(nullptr);
  CloseLauncher();
}

void LauncherFixture::TearDown() {
  EXPECT_FALSE(Application->Terminated()) << "the test ended the application (let a child process end it)";
}

String LauncherFixture::DataStore() const { return Dir.File("data/.Vornaxis/"); }

void LauncherFixture::WriteSettings(const String& IniText) const { Dir.Write("data/.Vornaxis/Vornaxis.ini", IniText); }

void LauncherFixture::WriteSettingsWithRoot(const String& MoreLines) const {
  WriteSettings("[General]\nRFRootPath=" + Tree.Root() + "\n" + MoreLines);
}

String LauncherFixture::ReadDataFile(const String& RelativePath) const {
  return Dir.Read("data/.Vornaxis/" + RelativePath);
}

bool LauncherFixture::DataFileExists(const String& RelativePath) const {
  return Dir.Exists("data/.Vornaxis/" + RelativePath);
}

std::vector<String> LauncherFixture::LoggedBy(const std::function<void()>& Action) const {
  // Only text added to the log during Action is returned. Each \r\n-ended line loses everything up
  // to its first ']', so "[t]CORE>x" gives "CORE>x". A last line without \r\n ends at the log's
  // end.
  const size_t before = ReadDataFile("LOG/debug.log").size();
  Action();
  const String log = ReadDataFile("LOG/debug.log");
  std::vector<String> entries;
  for (size_t at = before; at < log.size();) {
    const size_t end = std::min(log.find("\r\n", at), log.size());
    const String line = log.substr(at, end - at);
    const size_t time = line.find(']');
    entries.push_back(time == String::npos ? line : line.substr(time + 1));
    at = end + 2;
  }
  return entries;
}

TShownTaskDialog LauncherFixture::AnswerTaskDialog(TSDCTaskDialog* Dialog, const std::function<void()>& Action) {
  TShownTaskDialog seen;
  AnswerNextModal([Dialog, &seen](TCustomForm* Form) {
    // The dialog's properties are read while it is showing, before OK closes it. If no dialog
    // opens, Shown stays false.
    seen = {true, Dialog->MainInstruction(), Dialog->Content(), Dialog->MainIcon()};
    SendMessage(Form->Handle(), TDM_CLICK_BUTTON, IDOK);
  });
  Action();
  SetModalStartHook(nullptr);
  return seen;
}

TConfirmedDialog LauncherFixture::FillAndConfirm(const std::function<void()>& Action,
                                                 const std::function<void(TCustomForm* Form)>& Fill,
                                                 const String& OKButton, const String& CancelButton) {
  TConfirmedDialog run;
  // The first modal is the form. After filling it, the next modal, a task dialog the OK click may
  // raise, is armed to be recorded and answered OK.
  AnswerNextModal([&](TCustomForm* Form) {
    run.Opened = true;
    Fill(Form);
    AnswerNextModal([&run](TCustomForm* Task) {
      if (const auto* task = dynamic_cast<TSDCCustomTaskDialog*>(Task)) {
        const TSDCTaskDialogConfig& config = task->Config();
        run.Message.Shown = true;
        run.Message.MainInstruction = config.MainInstruction ? config.MainInstruction : "";
        run.Message.Content = config.Content ? config.Content : "";
      }
      SendMessage(Task->Handle(), TDM_CLICK_BUTTON, IDOK);
    });
    ClickControl(Form, OKButton);
    SetModalStartHook(nullptr);
    // A ModalResult still at mrNone means the form refused to close on OK, so it is cancelled and
    // Closed reports false.
    run.Closed = Form->ModalResult() != mrNone;
    if (!run.Closed) ClickControl(Form, CancelButton);
  });
  Action();
  SetModalStartHook(nullptr);
  return run;
}

void LauncherFixture::StartLauncher() {
  // The main form comes first because the data module's dialog belongs to it.
  Application->CreateForm(FrmMain);
  // The data module's create handler shows the dialog from inside its
  // constructor, so it is answered by whatever dialog opens.
  InvalidRootDialog = AnswerTaskDialog(FrmMain->DlgTaskInvalidRoot, [] { Application->CreateForm(DMod); });
}

void LauncherFixture::AnswerReports() {
  // The handler arms itself again, so every following modal counts as a report until the hook is
  // cleared. It reads the general OK dialog's text at the moment each one shows.
  FAnswerReport = [this](TCustomForm* Form) {
    ++Reports;
    LastReport = {true, FrmMain->DlgTaskGenOK->MainInstruction(), FrmMain->DlgTaskGenOK->Content(),
                  FrmMain->DlgTaskGenOK->MainIcon()};
    AnswerNextModal(FAnswerReport);
    Form->Close();
  };
  AnswerNextModal(FAnswerReport);
}

void LauncherFixture::RunFirstScan() {
  // The timer is enabled only when the start found a root. The scan is complete once the timer has
  // turned itself off.
  ASSERT_TRUE(DMod->TimerInitScan->Enabled()) << "the start found no root";
  ASSERT_TRUE(testing_support::ProcessUntil([] { return !DMod->TimerInitScan->Enabled(); }));
}

void LauncherFixture::CloseLauncher() {
  // Both pointers are set to null so a second call, such as the destructor's after a test's own
  // CloseLauncher, deletes nothing twice.
  delete DMod;
  DMod = nullptr;
  delete FrmMain;
  FrmMain = nullptr;
}

String JpegBytes(int Width, int Height) {
  TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  TJPEGImage jpeg;
  // A blank bitmap of the given size is encoded, and the stream's bytes are copied out into the
  // String.
  jpeg.Assign(&bitmap);
  TMemoryStream bytes;
  jpeg.SaveToStream(&bytes);
  return String(bytes.Memory(), static_cast<size_t>(bytes.Size()));
}
