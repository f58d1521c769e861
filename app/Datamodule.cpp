// The data module's components, its start and exit, the first scan, the
// window state and the view actions.

#include "app/Datamodule.h"

#include "app/BuiltinPictures.h"
#include "app/Main.h"
#include "app/ProgramFiles.h"
#include "components/controls/EcFrameController.h"
#include "components/controls/EcVersionInfo.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/logalert/LaDesktopAlertStyles.h"
#include "components/logalert/LaLogFile.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxToolBarStylers.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/settings/SDCSysInfo.h"
#include "components/simfiles/NxApplicationData.h"
#include "components/simfiles/NxRFactorCore.h"
#include "components/zip/ZipArchiver.h"
#include "framework/controls/Dialogs.h"
#include "framework/controls/ShortCuts.h"
#include "framework/controls/TrayIcon.h"
#include "framework/core/HttpClient.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Shell.h"
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"

// Set in the constructor. It is cleared when that constructor throws, or by this module's
// destructor, but only while it still points at that module.
TDMod* DMod = nullptr;

namespace {

// The filter is a description and a pattern joined by "|", and both zip dialogs share it.
constexpr const char* ZipFilter = "Zip files (*.zip)|*.zip";

// Both parts of an action's hint are the same text.
String TwoPartHint(const String& Hint) { return Hint + "|" + Hint; }

// Both frame controllers get this look. FrameCtrlCombos then adds hot tracking and custom framing
// on top of it.
void SetUpFrameController(TEcFrameController* Controller) {
  Controller->SetFrameHotColor(clNavy);
  Controller->SetFrameHotStyle(fsFlat);
}

void SetUpZipDialog(TOpenDialog* Dialog, const String& Title) {
  Dialog->SetDefaultExt(".zip");
  Dialog->SetFilter(ZipFilter);
  Dialog->SetTitle(Title);
}

}  // namespace

TDMod::TDMod(TComponent* AOwner) : TDataModule(AOwner) {
  // The one data module is known by its global while its create handler
  // runs, as the windows it shows may ask for it; one whose start failed is
  // gone, and so is its global.
  DMod = this;
  const TScopeFailure forget([] { DMod = nullptr; });
  InitializeComponents([this] { BuildComponents(); });
}

TDMod::~TDMod() {
  // The destroy handler needs every member, so it runs before they go.
  DoDestroy();
  // The global is cleared only when it still names this module, so a module that replaced it keeps
  // its entry.
  if (DMod == this) DMod = nullptr;
}

// The action is owned by the module and joins ActListMain, so ActListMain must already exist;
// BuildActions creates it before its first NewAction. A hint of "Launch rFactor" is stored as
// "Launch rFactor|Launch rFactor".
template <class TActionClass>
TActionClass* TDMod::NewAction(const String& Name, const String& Category, const String& Caption,
                               const String& Hint, TShortCut Key, int ImageIndex) {
  auto* action = new TActionClass(this);
  action->SetName(Name);
  action->SetActionList(ActListMain);
  action->SetCategory(Category);
  action->SetCaption(Caption);
  action->SetHint(TwoPartHint(Hint));
  action->SetShortCut(Key);
  action->SetImageIndex(ImageIndex);
  return action;
}

TAction* TDMod::NewAction(const String& Name, const String& Category, const String& Caption, const String& Hint,
                          TShortCut Key, int ImageIndex, void (TDMod::*Handler)(TObject*)) {
  TAction* action = NewAction<TAction>(Name, Category, Caption, Hint, Key, ImageIndex);
  // The lambda captures this. The action is owned by the module, so it cannot outlive the object
  // it calls into.
  if (Handler) action->OnExecute = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
  return action;
}

// Order matters here. The actions need ActListMain, the image lists are filled before ActListMain
// takes ImgsTB_N, and the main window is connected last, once every component it may use exists.
void TDMod::BuildComponents() {
  SetName("DMod");
  OnCreate = [this](TObject* Sender) { DataModuleCreate(Sender); };
  OnDestroy = [this](TObject* Sender) { DataModuleDestroy(Sender); };

  TBOStyler = new TOxToolBarOfficeStyler(this);
  TBOStyler->SetName("TBOStyler");
  MOStyler = new TOxMenuOfficeStyler(this);
  MOStyler->SetName("MOStyler");
  MOStyler->SetStyle(TOfficeStyle::osOffice2003Blue);
  // The toolbar styler is linked to the menu styler, so MOStyler is built and styled first.
  TBOStyler->SetOxMenuStyler(MOStyler);

  BuildActions();

  VerInfo = new TEcVersionInfo(this);
  VerInfo->SetName("VerInfo");
  SysInfo = new TSDCSysInfo(this);
  SysInfo->SetName("SysInfo");
  ApplicationData = new TNxApplicationData(this);
  ApplicationData->SetName("ApplicationData");
  // The settings file name given here is joined to DataStorePath by LoadMainSettings.
  ApplicationData->SetCustomDataPath(UserDataFolderName);
  ApplicationData->SetIniFile("Vornaxis.ini");
  FrameCtrlGen = new TEcFrameController(this);
  FrameCtrlGen->SetName("FrameCtrlGen");
  SetUpFrameController(FrameCtrlGen);
  FrameCtrlCombos = new TEcFrameController(this);
  FrameCtrlCombos->SetName("FrameCtrlCombos");
  SetUpFrameController(FrameCtrlCombos);
  FrameCtrlCombos->SetFrameHotTrack(true);
  FrameCtrlCombos->SetFramingPreference(fpCustomFraming);
  RFCore = new TNxRFactorCore(this);
  RFCore->SetName("RFCore");
  // IniMain is filled by Reload in LoadMainSettings and written back only by UpdateFile in
  // SaveMainSettingsFile. Every write in between touches nothing on disk until the exit.
  IniMain = NewIniCtrl("IniMain", itMemIniFile);
  IniShowroom = NewIniCtrl("IniShowroom", itIniFile);
  IniMod = NewIniCtrl("IniMod", itIniFile);
  ImgsTB_N = new TImageList(this);
  ImgsTB_N->SetName("ImgsTB_N");
  ImgsTB_D = new TImageList(this);
  ImgsTB_D->SetName("ImgsTB_D");
  LoadToolBarImages(*ImgsTB_N, *ImgsTB_D);
  // The image indices given to the actions, such as 14 for "Save mod settings", index ImgsTB_N; -1
  // means no image.
  ActListMain->SetImages(ImgsTB_N);

  TimerInitScan = new TTimer(this);
  TimerInitScan->SetName("TimerInitScan");
  // The timer stays off until StartFirstScan finds a valid root. Its events arrive through the
  // message loop, so the scan runs after the create handler has returned, on the 50th tick that
  // TimerInitScanTimer counts.
  TimerInitScan->SetEnabled(false);
  TimerInitScan->SetInterval(1);
  TimerInitScan->SetOnTimer([this](TObject* Sender) { TimerInitScanTimer(Sender); });

  Zip = new TZipArchiver(this);
  Zip->SetName("Zip");
  Zip->SetCompressionLevel(TZACompressionLevel::clMax);
  Zip->SetCompressionMode(9);
  Zip->SetSpanningMode(TZASpanningMode::smNone);
  Zip->SetZip64Mode(TZip64Mode::zmDisabled);
  Zip->SetInMemory(false);
  Zip->SetExtractCorruptedFiles(false);
  Zip->Options()->SetFlushBuffers(true);
  Zip->Options()->SetOEMFileNames(true);

  DlgSaveZip = new TSaveDialog(this);
  DlgSaveZip->SetName("DlgSaveZip");
  SetUpZipDialog(DlgSaveZip, "Save showroom");
  // The overwrite prompt is added to the dialog's existing options rather than replacing them.
  DlgSaveZip->SetOptions(DlgSaveZip->Options() + TOpenOptions{TOpenOption::ofOverwritePrompt});
  DlgOpenZip = new TOpenDialog(this);
  DlgOpenZip->SetName("DlgOpenZip");
  SetUpZipDialog(DlgOpenZip, "Import showroom...");

  TrayIcon = new TTrayIcon(this);
  TrayIcon->SetName("TrayIcon");
  TrayIcon->SetHint("rFactor Vornaxis");
  TIcon programIcon;
  // If the program icon cannot be loaded, no icon is set on the tray icon.
  if (LoadProgramIcon(programIcon)) TrayIcon->SetIcon(&programIcon);
  TrayIcon->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TrayIconMouseUp(Sender, Button, Shift, X, Y);
  };

  HTTP = new THTTPClient(this);
  HTTP->SetName("HTTP");
  HTTP->SetHandleRedirects(true);
  HTTP->Request().Accept = "text/html, */*";
  // VerInfo reads nothing while it is being built; a reader of our own gives
  // the program's file version at once.
  HTTP->Request().UserAgent = "rFactor Vornaxis/" + TEcVersionInfo(nullptr).GetInfoString(2);

  LogFileMain = new TLaLogFile(this);
  LogFileMain->SetName("LogFileMain");
  // The log stays off until StartLog has given it a file name that could be read.
  LogFileMain->SetActive(false);

  DTAGen = new TLaDesktopAlert(this);
  DTAGen->SetName("DTAGen");
  DTAGen->StyleOptions()->SetDisplayDuration(2800);
  DTAGen->SetOptions({TLaDesktopAlertOption::daoCanClose});
  DTAGen->HeaderFont()->SetName("Tahoma");
  DTAGen->HeaderFont()->SetStyle({fsBold});
  DTAGen->Font()->SetName("Tahoma");

  // References into the main window, which exists before the data module.
  TrayIcon->SetPopupMenu(FrmMain->PMenuTrayIcon);
  FrmMain->ConnectDataModule(this);
}

void TDMod::BuildActions() {
  ActListMain = new TActionList(this);
  ActListMain->SetName("ActListMain");
  // An empty shift state, used for shortcuts such as a plain F1.
  const TShiftState none;
  ActFileSaveModSettings = NewAction("ActFileSaveModSettings", "File", "Save mod settings",
                                     "Save mod specific settings", scNone, 14, &TDMod::ActFileSaveModSettingsExecute);
  // Disabled from the start; nothing in this file enables it.
  ActFileSaveModSettings->SetEnabled(false);
  ActFileImportTelemetryData = NewAction("ActFileImportTelemetryData", "File", "Import telemetry data",
                                         "Import the last available telemetry data", scNone, 17, nullptr);
  ActFileImportTelemetryData->SetVisible(false);
  ActFileLaunchTelemetry = NewAction("ActFileLaunchTelemetry", "File", "Launch telemetry tool",
                                     "Launch the telemetry tool", ShortCut(VK_F3, none), 16,
                                     &TDMod::ActFileLaunchTelemetryExecute);
  // DataModuleCreate enables it only when the configured telemetry tool names an existing file.
  ActFileLaunchTelemetry->SetEnabled(false);
  // TFileExit needs no handler, so it is made with the template overload, which attaches none.
  ActFileExit = NewAction<TFileExit>("ActFileExit", "File", "E&xit", "Close application",
                                     ShortCut(VK_F4, TShiftState{TShiftStateFlag::ssAlt}), 18);
  ActHelpTopics = NewAction("ActHelpTopics", "Help", "Help topics", "Display the help topics", ShortCut(VK_F1, none),
                            7, &TDMod::ActHelpTopicsExecute);
  ActHelpRFReadme = NewAction("ActHelpRFReadme", "Help", "rFactor readme", "View the rFactor Readme file", scNone, 7,
                              &TDMod::ActHelpRFReadmeExecute);
  ActHelpRFManual = NewAction("ActHelpRFManual", "Help", "rFactor manual", "View the rFactor manual", scNone, 13,
                              &TDMod::ActHelpRFManualExecute);
  ActHelpFWallGuide = NewAction("ActHelpFWallGuide", "Help", "Firewall guide", "View the rFactor firewall guide",
                                scNone, 13, &TDMod::ActHelpFWallGuideExecute);
  // The dialogs behind these actions are bound when they exist.
  ActHelpChkUpdates = NewAction("ActHelpChkUpdates", "Help", "Check for updates...", "Check the net for updates",
                                scNone, -1, &TDMod::ActHelpChkUpdatesExecute);
  ActHelpAbout = NewAction("ActHelpAbout", "Help", "About...", "About rFactor Vornaxis", ShortCut(VK_F11, none), 1,
                           &TDMod::ActHelpAboutExecute);
  ActEditPrefs = NewAction("ActEditPrefs", "Edit", "Preferences...", "Application settings & preferences",
                           ShortCut(VK_F2, none), 0, &TDMod::ActEditPrefsExecute);
  ActShowroomsAdd = NewAction("ActShowroomsAdd", "Showrooms", "Add", "Add new showroom", scNone, 3,
                              &TDMod::ActShowroomsAddExecute);
  ActShowroomsAdd->SetEnabled(false);
  ActShowroomsEdit = NewAction("ActShowroomsEdit", "Showrooms", "Edit", "Edit showroom information", scNone, -1,
                               &TDMod::ActShowroomsEditExecute);
  ActShowroomsEdit->SetEnabled(false);
  ActShowroomsDelete = NewAction("ActShowroomsDelete", "Showrooms", "Delete", "Delete showroom", scNone, 4,
                                 &TDMod::ActShowroomsDeleteExecute);
  ActShowroomsDelete->SetEnabled(false);
  ActShowroomsInstall = NewAction("ActShowroomsInstall", "Showrooms", "Install",
                                  "Install selected showroom into rFactor", scNone, 5, nullptr);
  // No handler, and disabled from the start.
  ActShowroomsInstall->SetEnabled(false);
  ActShowroomsCreatePkg = NewAction("ActShowroomsCreatePkg", "Showrooms", "Create package",
                                    "Create a distributable package", scNone, 8, &TDMod::ActShowroomsCreatePkgExecute);
  ActShowroomsImportPkg = NewAction("ActShowroomsImportPkg", "Showrooms", "Import package",
                                    "Import a distributable package", scNone, 9, &TDMod::ActShowroomsImportPkgExecute);
  ActModsScan = NewAction("ActModsScan", "Mods", "Mod scan", "Scan for newly installed or removed mods", scNone, 6,
                          &TDMod::ActModsScanExecute);
  // Enabled by StartFirstScan once an existing rFactor root is known.
  ActModsScan->SetEnabled(false);
  ActRFLaunch = NewAction("ActRFLaunch", "rFactor", "Launch", "Launch rFactor", scNone, 10, &TDMod::ActRFLaunchExecute);
  ActRFLaunchCmdLine = NewAction("ActRFLaunchCmdLine", "rFactor", "Launch with cmdline options",
                                 "Launch rFactor with command line options", scNone, 10,
                                 &TDMod::ActRFLaunchCmdLineExecute);
  ActRFPlayerProfile = NewAction("ActRFPlayerProfile", "rFactor", "Edit profile",
                                 "View / edit selected player profile", scNone, 11,
                                 &TDMod::ActRFPlayerProfileExecute);
  ActRFConfig = NewAction("ActRFConfig", "rFactor", "rF config", "Run the rFactor config tool", scNone, 12,
                          &TDMod::ActRFConfigExecute);
  ActRFBrowseDir = NewAction("ActRFBrowseDir", "rFactor", "Browse", "Browse your rFactor install directory", scNone,
                             15, &TDMod::ActRFBrowseDirExecute);
  // View actions start checked. LoadWindowState then sets each check from the visibility it
  // restores, so a toolbar stored as hidden starts unchecked.
  ActViewTBMain = NewViewAction("ActViewTBMain", "Main ToolBar", "Show the main toolbar", &TDMod::ActViewTBMainExecute);
  ActViewTBRF = NewViewAction("ActViewTBRF", "rFactor ToolBar", "View the rFactor toolbar", &TDMod::ActViewTBRFExecute);
  ActViewSBar = NewViewAction("ActViewSBar", "StatusBar", "View the status bar", &TDMod::ActViewSBarExecute);
}

TAction* TDMod::NewViewAction(const String& Name, const String& Caption, const String& Hint,
                              void (TDMod::*Handler)(TObject*)) {
  TAction* action = NewAction(Name, "View", Caption, Hint, scNone, -1, Handler);
  action->SetAutoCheck(true);
  action->SetChecked(true);
  return action;
}

TSDCIniCtrl* TDMod::NewIniCtrl(const String& Name, TSDCIniTarget Target) {
  auto* ini = new TSDCIniCtrl(this);
  ini->SetName(Name);
  ini->SetTarget(Target);
  ini->SetIniPrefix(TSDCPathPrefix::ppFixed);
  return ini;
}

// ---------------------------------------------------------------------------
// Start

void TDMod::DataModuleCreate(TObject*) {
  // The lists are made here rather than in the constructor and freed in DataModuleDestroy after
  // they are saved.
  RFMList = std::make_unique<TStringList>();
  ShowroomList = std::make_unique<TStringList>();
  KnownModList = std::make_unique<TStringList>();
  NewModList = std::make_unique<TStringList>();
  FrmMain->PnlProgress->BringToFront();
  // The steps depend on one another in order. DataStorePath must exist before LoadMainSettings
  // uses it for IniMain's file. StartLog reads the DEBUG mode from those settings. Every step
  // after StartLog may log.
  VerInfo->SetFilePath(ExecutablePath());
  ApplicationData->CreateCustomDataPath();
  ProgramDataPath = ProgramDataFolder();
  DataStorePath = ApplicationData->GetCustomAppdataPath();
  LoadMainSettings();
  StartLog();
  ReadGlobalSettings();
  ActFileLaunchTelemetry->SetEnabled(TelemetryToolExists());
  LoadWindowState();
  CreateDatabaseFolders();
  LoadKnownMods();
  // With a blank or missing root, no scan is started. The timer stays off and ActModsScan
  // disabled, and the showroom list is never loaded, so it is not saved over its file at exit.
  const String root = Trim(IniMain->ReadString("General", "RFRootPath", ""));
  if (!root.empty() && DirectoryExists(root))
    StartFirstScan(root);
  else
    FrmMain->DlgTaskInvalidRoot->Execute();
  SetReplayHints();
}

// Only Exception and its descendants are caught; anything else leaves the create handler. The
// dialog body is Consequence, a newline, then the exception's message.
bool TDMod::ReadAtStart(const String& Instruction, const String& Consequence, const std::function<void()>& Read) {
  try {
    Read();
    return true;
  } catch (const Exception& E) {
    ShowErrorDialog(Instruction, Consequence + "\n" + E.Message());
    return false;
  }
}

void TDMod::LoadMainSettings() {
  IniMain->SetIniFile(DataStorePath + ApplicationData->IniFile());
  // On failure MainSettingsRead is false, and SaveMainSettingsFile then leaves the file untouched
  // at exit.
  MainSettingsRead = ReadAtStart(
      "Settings Not Read",
      "The settings file cannot be read: the program starts with its defaults and does not save its settings over "
      "the file.",
      [this] { IniMain->Reload(); });
}

void TDMod::StartLog() {
  const String logFolder = DataStorePath + "LOG";
  if (!DirectoryExists(logFolder)) CreateDir(logFolder);
  const String logFile = logFolder + PathDelim + "debug.log";
  // Mode 1 starts every run with a fresh log; any other mode continues it.
  if (IniMain->ReadInteger("DEBUG", "Mode", 1) == 1 && FileExists(logFile)) DeleteFile(logFile);
  // An old log that cannot be read is kept as it is, and this run logs
  // nothing.
  if (!ReadAtStart("Log Not Read", "The log cannot be read: this run writes no log, and the old one is kept.",
                   [&] { LogFileMain->SetFileName(logFile); }))
    return;
  // Activation waits until the file name was accepted, so a log that failed to read stays inactive
  // for the whole run.
  LogFileMain->SetActive(true);
  LogFileMain->SetAutoSave(true);
  WriteLog(0, "INIT", "[ ---------------- NEW SESSION ---------------- ]");
  WriteLog(0, "INI_MAIN", "Loading main INI file: " + IniMain->IniFile());
}

// Each of these values is written back to IniMain in DataModuleDestroy.
void TDMod::ReadGlobalSettings() {
  CmdlineOptions = IniMain->ReadString("General", "CmdlineOptions", "");
  DisableNetworkPlay = IniMain->ReadBool("GlobalModSettings", "DisableNetworkPlay", false);
  RebuildHATFiles = IniMain->ReadBool("GlobalModSettings", "RebuildHATFiles", false);
  TelemetryTool = IniMain->ReadString("Telemetry", "Tool", "");
  // Surrounding spaces are trimmed so that a value of only spaces counts as no server.
  UpdateServer = Trim(IniMain->ReadString("WebUpdate", "UpdateServer", ""));
}

bool TDMod::TelemetryToolExists() const { return !TelemetryTool.empty() && FileExists(TelemetryTool); }

void TDMod::CreateDatabaseFolders() {
  // Parents come first in the list, so "db" exists before its subfolders are created. A folder
  // that already exists is skipped and not logged.
  for (const char* folder : {"db", "db/mods", "db/showrooms", "db/telemetry"}) {
    const String path = DataStorePath + folder;
    if (DirectoryExists(path)) continue;
    WriteLog(0, "DIR_CREATE", "Creating " + path);
    CreateDir(path);
  }
}

String TDMod::KnownModsFile() const { return DataStorePath + "db/knownmods.dat"; }

String TDMod::ShowroomsFile() const { return DataStorePath + "db/showrooms.dat"; }

void TDMod::LoadKnownMods() {
  // With no file, KnownModListRead keeps its true default, so the exit writes whatever list the
  // run built.
  if (!FileExists(KnownModsFile())) return;
  WriteLog(0, "MODS", "Loading mods database: " + KnownModsFile());
  KnownModListRead = ReadAtStart("Mods Database Not Read",
                                 "The list of known mods cannot be read: every installed mod is taken as new, and "
                                 "the list is not saved over the file.",
                                 [this] { KnownModList->LoadFromFile(KnownModsFile(), ReadBound::Text); });
}

void TDMod::StartFirstScan(const String& Root) {
  RFCore->SetRootPath(Root);
  ActModsScan->SetEnabled(true);
  FrmMain->MnuFileMods->SetEnabled(true);
  WriteLog(0, "CORE", "rFactor root found at: " + Root);
  TEcPanel* progress = FrmMain->PnlProgress;
  progress->SetCaption("Building lists. Please wait...");
  progress->BringToFront();
  // The panel is forced visible and repainted now because the scan waits for the timer. The
  // hourglass cursor is set here and is not restored in this file.
  if (!progress->Showing()) progress->Show();
  progress->Repaint();
  Screen->SetCursor(crHourGlass);
  TimerInitScan->SetEnabled(true);
}

void TDMod::SetReplayHints() {
  static const char* const hints[] = {"Record replays for this mod.", "Record hotlap replays for this mod.",
                                      "Record replays from all sessions for this mod."};
  // The count 3 matches the three hints, with item i taking hints[i].
  for (int i = 0; i < 3; ++i) {
    TEcGroupCheck* item = FrmMain->ChkGrpModSettingsReplays->GetItemCheck(i);
    item->SetHint(hints[i]);
    item->SetShowHint(true);
  }
}

// ---------------------------------------------------------------------------
// First scan

void TDMod::TimerInitScanTimer(TObject*) {
  // Only the 50th tick does any work, and it disables the timer, so the counter never passes 50
  // and the scan runs at most once.
  if (++FInitScanTicks != 50) return;
  // Stopped before the steps: a list that cannot be read (an unreadable
  // config.ini) stops them with the error shown, and the timer must not go on
  // ticking for the rest of the run; nor is the window left covered by the
  // panel.
  TimerInitScan->SetEnabled(false);
  // The panel is hidden however the steps end, including when one of them throws.
  const TScopeExit hideProgress([] { FrmMain->PnlProgress->Hide(); });
  ScanMods();
  const String lastProfile = LoadPlayerProfiles();
  LoadControllerProfiles();
  // Reports only after both profile loads, as both add to FLeftOutProfiles. An empty or unknown
  // lastProfile gives IndexOf -1, which leaves no profile selected.
  ReportLeftOutProfiles();
  TNxComboBox* profiles = FrmMain->CboPlayerProfiles;
  profiles->SetItemIndex(profiles->Items()->IndexOf(lastProfile));
  TEcListBox* mods = FrmMain->ListMods;
  mods->SetItemIndex(mods->Items()->IndexOf(IniMain->ReadString("General", "SelectedMod", "")));
  // The notes and logo follow the selection set just above, so the index must be set first.
  ShowSelectedMod();
  // This sets ShowroomListLoaded, which lets the exit save the showroom list.
  LoadShowroomDatabase();
  TEcListBox* showrooms = FrmMain->ListShowrooms;
  showrooms->SetItemIndex(showrooms->Items()->IndexOf(IniMain->ReadString("General", "SelectedShowroom", "")));
  ShowSelectedShowroom();
}

// ---------------------------------------------------------------------------
// Exit

void TDMod::DataModuleDestroy(TObject*) {
  // A mod or showroom name is written only while one is selected. With no selection, the name
  // stored from an earlier run stays as it is.
  const bool showroomSelected = FrmMain->ListShowrooms->ItemIndex() >= 0;
  const bool modSelected = FrmMain->ListMods->ItemIndex() >= 0;
  WriteLog(0, "INI_MAIN", "Saving user settings: " + IniMain->IniFile());
  IniMain->WriteString("General", "RFRootPath", RFCore->RootPath());
  IniMain->WriteString("General", "CmdlineOptions", CmdlineOptions);
  if (modSelected) IniMain->WriteString("General", "SelectedMod", SelectedText(*FrmMain->ListMods));
  if (showroomSelected) IniMain->WriteString("General", "SelectedShowroom", SelectedText(*FrmMain->ListShowrooms));
  IniMain->WriteString("Player", "LastProfile", SelectedText(*FrmMain->CboPlayerProfiles));
  IniMain->WriteBool("GlobalModSettings", "DisableNetworkPlay", DisableNetworkPlay);
  IniMain->WriteBool("GlobalModSettings", "RebuildHATFiles", RebuildHATFiles);
  IniMain->WriteString("Telemetry", "Tool", TelemetryTool);
  IniMain->WriteString("WebUpdate", "UpdateServer", UpdateServer);
  // The list is saved only if its start read succeeded or found no file, so an unreadable file is
  // never replaced.
  if (KnownModListRead)
    SaveList(*KnownModList, KnownModsFile(), "MODS", "Saving mods database: ");
  else
    WriteLog(0, "MODS", "Mods database not saved: it could not be read at the start: " + KnownModsFile());
  // A list that was never loaded would replace the saved showrooms with nothing.
  if (ShowroomListLoaded) SaveList(*ShowroomList, ShowroomsFile(), "SHOWROOMS", "Saving showrooms database: ");
  // The lists are freed only after they are saved above.
  RFMList.reset();
  ShowroomList.reset();
  KnownModList.reset();
  NewModList.reset();
  RemoveTempModLogo();
  // SaveWindowState writes into IniMain, so it must come before SaveMainSettingsFile puts IniMain
  // on disk.
  SaveWindowState();
  SaveMainSettingsFile();
  WriteLog(0, "DEINIT", "[ ---------------- END SESSION ---------------- ]");
  // The log is switched off last, so the end-session line above is still written.
  LogFileMain->SetActive(false);
}

// What is the log text placed before the file name, as in "Saving mods database: " plus the path.
void TDMod::SaveList(const TStringList& List, const String& FileName, const String& Category, const String& What) {
  WriteLog(0, Category, What + FileName);
  try {
    List.SaveToFile(FileName);
  } catch (const Exception& E) {
    // The program is closing: the log is the one place left to tell.
    WriteLog(0, Category, E.Message());
  }
}

void TDMod::RemoveTempModLogo() {
  const String logo = TempModLogoFile();
  if (!FileExists(logo)) return;
  WriteLog(0, "MODS", "Removing temp mod logo");
  DeleteFile(logo);
}

// The skip keeps a settings file that could not be read from being overwritten with defaults. A
// failed write is only logged, since the program is closing.
void TDMod::SaveMainSettingsFile() {
  if (!MainSettingsRead) {
    WriteLog(0, "INI_MAIN", "Settings not saved: the file could not be read at the start: " + IniMain->IniFile());
    return;
  }
  try {
    IniMain->UpdateFile();
  } catch (const Exception& E) {
    WriteLog(0, "INI_MAIN", E.Message());
  }
}

// ---------------------------------------------------------------------------
// Window state

void TDMod::LoadToolBarState(TOxToolBar* ToolBar) {
  // The toolbar's name is its section in the settings file. Missing keys keep the toolbar's
  // current position, and a toolbar with no "Hidden" key is shown.
  const String section = ToolBar->Name();
  ToolBar->SetTop(IniMain->ReadInteger(section, "Top", ToolBar->Top()));
  ToolBar->SetLeft(IniMain->ReadInteger(section, "Left", ToolBar->Left()));
  ToolBar->SetVisible(!IniMain->ReadBool(section, "Hidden", false));
}

void TDMod::SaveToolBarState(TOxToolBar* ToolBar) {
  const String section = ToolBar->Name();
  IniMain->WriteInteger(section, "Top", ToolBar->Top());
  IniMain->WriteInteger(section, "Left", ToolBar->Left());
  IniMain->WriteBool(section, "Hidden", !ToolBar->Visible());
}

void TDMod::LoadWindowState() {
  LoadToolBarState(FrmMain->ToolBarMain);
  ActViewTBMain->SetChecked(FrmMain->ToolBarMain->Visible());
  LoadToolBarState(FrmMain->ToolBarRF);
  ActViewTBRF->SetChecked(FrmMain->ToolBarRF->Visible());
  FrmMain->SBar->SetVisible(!IniMain->ReadBool("SBar", "Hidden", false));
  ActViewSBar->SetChecked(FrmMain->SBar->Visible());
  RememberPosition = IniMain->ReadBool("Window", "RememberPosition", true);
  if (RememberPosition) {
    // Without stored coordinates the window comes up centred on the screen.
    FrmMain->SetPosition(TPosition::poDesigned);
    // For example, a screen 1080 high and a window 600 high give a default top of 1080/2 - 600/2 =
    // 240.
    FrmMain->SetTop(IniMain->ReadInteger("Window", "Top", Screen->Height() / 2 - FrmMain->Height() / 2));
    FrmMain->SetLeft(IniMain->ReadInteger("Window", "Left", Screen->Width() / 2 - FrmMain->Width() / 2));
  } else {
    FrmMain->SetPosition(TPosition::poScreenCenter);
  }
  CloseWhenLaunching = IniMain->ReadBool("Window", "CloseWhenLaunching", true);
  MinimiseWhenLaunching = IniMain->ReadBool("Window", "MinimiseWhenLaunching", false);
  // The default font string has the form the EditorFont field describes: name, ", ", point size.
  EditorFont = IniMain->ReadString("Window", "EditorFont", "Courier New, 9");
}

void TDMod::SaveWindowState() {
  IniMain->WriteBool("Window", "RememberPosition", RememberPosition);
  // The coordinates are stored only while RememberPosition is set. Otherwise the last stored ones
  // are left in the file.
  if (RememberPosition) {
    IniMain->WriteInteger("Window", "Top", FrmMain->Top());
    IniMain->WriteInteger("Window", "Left", FrmMain->Left());
  }
  IniMain->WriteBool("Window", "CloseWhenLaunching", CloseWhenLaunching);
  IniMain->WriteBool("Window", "MinimiseWhenLaunching", MinimiseWhenLaunching);
  IniMain->WriteString("Window", "EditorFont", EditorFont);
  SaveToolBarState(FrmMain->ToolBarMain);
  SaveToolBarState(FrmMain->ToolBarRF);
  IniMain->WriteBool("SBar", "Hidden", !FrmMain->SBar->Visible());
}

// ---------------------------------------------------------------------------
// View actions

void TDMod::ActViewTBMainExecute(TObject*) {
  // The action checks itself, so Checked already holds the new state when this runs, and the
  // toolbar follows it.
  FrmMain->ToolBarMain->SetVisible(ActViewTBMain->Checked());
  FrmMain->PMenuToolBars->SetTag(0);
}

void TDMod::ActViewTBRFExecute(TObject*) {
  FrmMain->ToolBarRF->SetVisible(ActViewTBRF->Checked());
  FrmMain->PMenuToolBars->SetTag(1);
}

void TDMod::ActViewSBarExecute(TObject*) { FrmMain->SBar->SetVisible(ActViewSBar->Checked()); }
