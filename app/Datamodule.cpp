// The data module's components, its start and exit, the first scan, the
// window state and the view actions.

#include "app/Datamodule.h"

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
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"

TDMod* DMod = nullptr;

namespace {

constexpr const char* ZipFilter = "Zip files (*.zip)|*.zip";

// Both parts of an action's hint are the same text.
String TwoPartHint(const String& Hint) { return Hint + "|" + Hint; }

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
  InitializeComponents([this] { BuildComponents(); });
}

TDMod::~TDMod() {
  // The destroy handler needs every member, so it runs before they go.
  DoDestroy();
  if (DMod == this) DMod = nullptr;
}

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
  if (Handler) action->OnExecute = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
  return action;
}

void TDMod::BuildComponents() {
  SetName("DMod");
  OnCreate = [this](TObject* Sender) { DataModuleCreate(Sender); };
  OnDestroy = [this](TObject* Sender) { DataModuleDestroy(Sender); };

  TBOStyler = new TOxToolBarOfficeStyler(this);
  TBOStyler->SetName("TBOStyler");
  MOStyler = new TOxMenuOfficeStyler(this);
  MOStyler->SetName("MOStyler");
  MOStyler->SetStyle(TOfficeStyle::osOffice2003Blue);
  TBOStyler->SetOxMenuStyler(MOStyler);

  BuildActions();

  VerInfo = new TEcVersionInfo(this);
  VerInfo->SetName("VerInfo");
  SysInfo = new TSDCSysInfo(this);
  SysInfo->SetName("SysInfo");
  ApplicationData = new TNxApplicationData(this);
  ApplicationData->SetName("ApplicationData");
  ApplicationData->SetCustomDataPath(".Vornaxis");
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
  IniMain = NewIniCtrl("IniMain", itMemIniFile);
  IniShowroom = NewIniCtrl("IniShowroom", itIniFile);
  IniMod = NewIniCtrl("IniMod", itIniFile);
  ImgsTB_N = new TImageList(this);
  ImgsTB_N->SetName("ImgsTB_N");
  ImgsTB_D = new TImageList(this);
  ImgsTB_D->SetName("ImgsTB_D");
  ActListMain->SetImages(ImgsTB_N);

  TimerInitScan = new TTimer(this);
  TimerInitScan->SetName("TimerInitScan");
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
  DlgSaveZip->SetOptions(DlgSaveZip->Options() + TOpenOptions{TOpenOption::ofOverwritePrompt});
  DlgOpenZip = new TOpenDialog(this);
  DlgOpenZip->SetName("DlgOpenZip");
  SetUpZipDialog(DlgOpenZip, "Import showroom...");

  TrayIcon = new TTrayIcon(this);
  TrayIcon->SetName("TrayIcon");
  TrayIcon->SetHint("rFactor Vornaxis");
  TrayIcon->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TrayIconMouseUp(Sender, Button, Shift, X, Y);
  };

  HTTP = new THTTPClient(this);
  HTTP->SetName("HTTP");
  HTTP->SetHandleRedirects(true);
  HTTP->Request().Accept = "text/html, */*";
  HTTP->Request().UserAgent = "rFactor Vornaxis/" + VerInfo->GetInfoString(2);

  LogFileMain = new TLaLogFile(this);
  LogFileMain->SetName("LogFileMain");
  LogFileMain->SetActive(false);

  DTAGen = new TLaDesktopAlert(this);
  DTAGen->SetName("DTAGen");
  DTAGen->StyleOptions()->SetDisplayDuration(2800);
  DTAGen->SetOptions({TLaDesktopAlertOption::daoCanClose});
  DTAGen->HeaderFont()->SetName("Tahoma");
  DTAGen->HeaderFont()->SetStyle({fsBold});
  DTAGen->MessageFont()->SetName("Tahoma");
}

void TDMod::BuildActions() {
  ActListMain = new TActionList(this);
  ActListMain->SetName("ActListMain");
  const TShiftState none;
  ActFileSaveModSettings = NewAction("ActFileSaveModSettings", "File", "Save mod settings",
                                     "Save mod specific settings", scNone, 14, &TDMod::ActFileSaveModSettingsExecute);
  ActFileSaveModSettings->SetEnabled(false);
  ActFileImportTelemetryData = NewAction("ActFileImportTelemetryData", "File", "Import telemetry data",
                                         "Import the last available telemetry data", scNone, 17, nullptr);
  ActFileImportTelemetryData->SetVisible(false);
  ActFileLaunchTelemetry = NewAction("ActFileLaunchTelemetry", "File", "Launch telemetry tool",
                                     "Launch the telemetry tool", ShortCut(VK_F3, none), 16,
                                     &TDMod::ActFileLaunchTelemetryExecute);
  ActFileLaunchTelemetry->SetEnabled(false);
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
                                scNone, -1, nullptr);
  ActHelpAbout = NewAction("ActHelpAbout", "Help", "About...", "About rFactor Vornaxis", ShortCut(VK_F11, none), 1,
                           nullptr);
  ActEditPrefs = NewAction("ActEditPrefs", "Edit", "Preferences...", "Application settings & preferences",
                           ShortCut(VK_F2, none), 0, nullptr);
  ActShowroomsAdd = NewAction("ActShowroomsAdd", "Showrooms", "Add", "Add new showroom", scNone, 3, nullptr);
  ActShowroomsAdd->SetEnabled(false);
  ActShowroomsEdit = NewAction("ActShowroomsEdit", "Showrooms", "Edit", "Edit showroom information", scNone, -1,
                               nullptr);
  ActShowroomsEdit->SetEnabled(false);
  ActShowroomsDelete = NewAction("ActShowroomsDelete", "Showrooms", "Delete", "Delete showroom", scNone, 4,
                                 &TDMod::ActShowroomsDeleteExecute);
  ActShowroomsDelete->SetEnabled(false);
  ActShowroomsInstall = NewAction("ActShowroomsInstall", "Showrooms", "Install",
                                  "Install selected showroom into rFactor", scNone, 5, nullptr);
  ActShowroomsInstall->SetEnabled(false);
  ActShowroomsCreatePkg = NewAction("ActShowroomsCreatePkg", "Showrooms", "Create package",
                                    "Create a distributable package", scNone, 8, &TDMod::ActShowroomsCreatePkgExecute);
  ActShowroomsImportPkg = NewAction("ActShowroomsImportPkg", "Showrooms", "Import package",
                                    "Import a distributable package", scNone, 9, &TDMod::ActShowroomsImportPkgExecute);
  ActModsScan = NewAction("ActModsScan", "Mods", "Mod scan", "Scan for newly installed or removed mods", scNone, 6,
                          &TDMod::ActModsScanExecute);
  ActModsScan->SetEnabled(false);
  // The launch is bound when the launch sequence exists.
  ActRFLaunch = NewAction("ActRFLaunch", "rFactor", "Launch", "Launch rFactor", scNone, 10, nullptr);
  ActRFLaunchCmdLine = NewAction("ActRFLaunchCmdLine", "rFactor", "Launch with cmdline options",
                                 "Launch rFactor with command line options", scNone, 10, nullptr);
  ActRFPlayerProfile = NewAction("ActRFPlayerProfile", "rFactor", "Edit profile",
                                 "View / edit selected player profile", scNone, 11, nullptr);
  ActRFConfig = NewAction("ActRFConfig", "rFactor", "rF config", "Run the rFactor config tool", scNone, 12,
                          &TDMod::ActRFConfigExecute);
  ActRFBrowseDir = NewAction("ActRFBrowseDir", "rFactor", "Browse", "Browse your rFactor install directory", scNone,
                             15, &TDMod::ActRFBrowseDirExecute);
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

void TDMod::DataModuleCreate(TObject*) {}

void TDMod::DataModuleDestroy(TObject*) {}

void TDMod::TimerInitScanTimer(TObject*) {}

void TDMod::LoadWindowState() {}

void TDMod::SaveWindowState() {}

void TDMod::LoadToolBarState(TOxToolBar*) {}

void TDMod::SaveToolBarState(TOxToolBar*) {}

void TDMod::ActViewTBMainExecute(TObject*) {}

void TDMod::ActViewTBRFExecute(TObject*) {}

void TDMod::ActViewSBarExecute(TObject*) {}
