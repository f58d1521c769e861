#pragma once
// The launcher's data module: every shared non-visual component (stylers,
// the action list, the settings stores, the rFactor installation, the log,
// the zip archiver, the file dialogs, the tray icon), the launcher's own
// state, and the operations that set everything up at start and save it at
// exit. It reads and writes the main window's controls directly.
//
// The operations are spread over area files so that no file grows huge:
// Datamodule.cpp (start, exit, window state, view actions), LauncherActions
// (help, tools, the log writer, the tray), ModDatabase, ModSettingsFile,
// ImageConversion, ShowroomDatabase, ShowroomPackage, ProfileLists. The
// dialog actions and the launch are declared here and defined with their
// windows.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ProfileLists.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ShortCuts.h"
#include "framework/core/DateUtils.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Strings.h"

class TEcFrameController;
class TEcVersionInfo;
class THTTPClient;
class TImageList;
class TLaDesktopAlert;
class TLaLogFile;
class TNxApplicationData;
class TNxRFactorCore;
class TOpenDialog;
class TOxMenuOfficeStyler;
class TOxToolBar;
class TOxToolBarOfficeStyler;
class TSaveDialog;
class TSDCIniCtrl;
class TSDCSysInfo;
class TTimer;
class TTrayIcon;
class TZipArchiver;
struct TModDatabaseScan;
struct TRFactorDocument;
enum TSDCIniTarget : std::uint8_t;

class TDMod : public TDataModule {
public:
  explicit TDMod(TComponent* AOwner);
  ~TDMod() override;

  // --- components, in the resource's order ---
  TWeakRef<TOxToolBarOfficeStyler> TBOStyler;
  TWeakRef<TOxMenuOfficeStyler> MOStyler;
  TWeakRef<TActionList> ActListMain;
  TWeakRef<TAction> ActFileSaveModSettings;
  TWeakRef<TAction> ActFileImportTelemetryData;
  TWeakRef<TAction> ActFileLaunchTelemetry;
  TWeakRef<TFileExit> ActFileExit;
  TWeakRef<TAction> ActHelpTopics;
  TWeakRef<TAction> ActHelpRFReadme;
  TWeakRef<TAction> ActHelpRFManual;
  TWeakRef<TAction> ActHelpFWallGuide;
  TWeakRef<TAction> ActHelpChkUpdates;
  TWeakRef<TAction> ActHelpAbout;
  TWeakRef<TAction> ActEditPrefs;
  TWeakRef<TAction> ActShowroomsAdd;
  TWeakRef<TAction> ActShowroomsEdit;
  TWeakRef<TAction> ActShowroomsDelete;
  TWeakRef<TAction> ActShowroomsInstall;
  TWeakRef<TAction> ActShowroomsCreatePkg;
  TWeakRef<TAction> ActShowroomsImportPkg;
  TWeakRef<TAction> ActModsScan;
  TWeakRef<TAction> ActRFLaunch;
  TWeakRef<TAction> ActRFLaunchCmdLine;
  TWeakRef<TAction> ActRFPlayerProfile;
  TWeakRef<TAction> ActRFConfig;
  TWeakRef<TAction> ActRFBrowseDir;
  TWeakRef<TAction> ActViewTBMain;
  TWeakRef<TAction> ActViewTBRF;
  TWeakRef<TAction> ActViewSBar;
  TWeakRef<TEcVersionInfo> VerInfo;
  TWeakRef<TSDCSysInfo> SysInfo;
  TWeakRef<TNxApplicationData> ApplicationData;
  TWeakRef<TEcFrameController> FrameCtrlGen;
  TWeakRef<TEcFrameController> FrameCtrlCombos;
  TWeakRef<TNxRFactorCore> RFCore;
  TWeakRef<TSDCIniCtrl> IniMain;
  TWeakRef<TSDCIniCtrl> IniShowroom;
  TWeakRef<TSDCIniCtrl> IniMod;
  TWeakRef<TImageList> ImgsTB_N;
  TWeakRef<TImageList> ImgsTB_D;
  TWeakRef<TTimer> TimerInitScan;
  TWeakRef<TZipArchiver> Zip;
  TWeakRef<TSaveDialog> DlgSaveZip;
  TWeakRef<TOpenDialog> DlgOpenZip;
  TWeakRef<TTrayIcon> TrayIcon;
  TWeakRef<THTTPClient> HTTP;
  TWeakRef<TLaLogFile> LogFileMain;
  TWeakRef<TLaDesktopAlert> DTAGen;

  // --- the launcher's own state ---
  // RFM file names of the last scan; their order is the mod index.
  std::unique_ptr<TStringList> RFMList;
  // Showroom names ("db/showrooms.dat").
  std::unique_ptr<TStringList> ShowroomList;
  // Names of the mods in the database ("db/knownmods.dat").
  std::unique_ptr<TStringList> KnownModList;
  // RFM names found new by the last scan.
  std::unique_ptr<TStringList> NewModList;
  // The program's data folder ("data/" beside the program), with a delimiter.
  String ProgramDataPath;
  // The per-user data folder with a delimiter: "db" and "LOG" lie below it.
  String DataStorePath;
  String CmdlineOptions;
  // Full path of the user's telemetry program.
  String TelemetryTool;
  // The text editors' font: name, ", ", point size.
  String EditorFont;
  // The host (and port) of the update server ([WebUpdate] UpdateServer);
  // empty: no server, so the web update checks nothing.
  String UpdateServer;
  bool RememberPosition = true;
  bool CloseWhenLaunching = true;
  bool MinimiseWhenLaunching = false;
  bool DisableNetworkPlay = false;
  bool RebuildHATFiles = false;
  // TelemetryTool is set and names an existing file.
  bool TelemetryToolExists() const;
  // Set by LoadShowroomDatabase: only a list that was loaded is saved at
  // exit, so a run that never loaded it keeps "db/showrooms.dat" as it is.
  bool ShowroomListLoaded = false;
  // The main settings file and the known-mods list could be read at start
  // (or were not there): the exit writes only what it read over its file.
  bool MainSettingsRead = true;
  bool KnownModListRead = true;
  // DataStorePath + "db/knownmods.dat" and + "db/showrooms.dat".
  String KnownModsFile() const;
  String ShowroomsFile() const;

  // --- start, exit, first scan (Datamodule.cpp) ---
  void DataModuleCreate(TObject* Sender);
  void DataModuleDestroy(TObject* Sender);
  void TimerInitScanTimer(TObject* Sender);

  // --- window state and view actions (Datamodule.cpp) ---
  void LoadWindowState();
  void SaveWindowState();
  void LoadToolBarState(TOxToolBar* ToolBar);
  void SaveToolBarState(TOxToolBar* ToolBar);
  void ActViewTBMainExecute(TObject* Sender);
  void ActViewTBRFExecute(TObject* Sender);
  void ActViewSBarExecute(TObject* Sender);

  // --- help, tools, log, tray (LauncherActions.cpp) ---
  // Kind 0 adds one entry (time, Category as title, Message); any other
  // kind does nothing.
  void WriteLog(int Kind, const String& Category, const String& Message);
  void ActHelpTopicsExecute(TObject* Sender);
  void ActHelpRFReadmeExecute(TObject* Sender);
  void ActHelpRFManualExecute(TObject* Sender);
  void ActHelpFWallGuideExecute(TObject* Sender);
  void ActRFConfigExecute(TObject* Sender);
  void ActRFBrowseDirExecute(TObject* Sender);
  void ActFileLaunchTelemetryExecute(TObject* Sender);
  void TrayIconMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // The main window's general task dialog with the error icon, which goes
  // back to the information icon afterwards.
  void ShowErrorDialog(const String& Instruction, const String& Content);

  // --- dialog actions, defined with their dialogs ---
  void ActEditPrefsExecute(TObject* Sender);
  void ActHelpChkUpdatesExecute(TObject* Sender);
  void ActHelpAboutExecute(TObject* Sender);
  void ActRFPlayerProfileExecute(TObject* Sender);
  void ActShowroomsAddExecute(TObject* Sender);
  void ActShowroomsEditExecute(TObject* Sender);

  // --- the launch, defined with the launch sequence ---
  void LaunchRFactor(int ModIndex, bool WithCmdLine);
  void ActRFLaunchExecute(TObject* Sender);
  void ActRFLaunchCmdLineExecute(TObject* Sender);

  // --- mod scan and mod database (ModDatabase.cpp) ---
  void ScanMods();
  // The scan's work with the main window disabled; answers what it found.
  TModDatabaseScan ScanInstalledMods();
  // Takes the lasting failures reported by an earlier scan out of Scan.
  void LeaveOutFailuresReportedBefore(TModDatabaseScan& Scan);
  void DeleteModDatabaseFolder(const String& RFMFileName);
  // The notes and logo of the mod selected in the main window's list; with
  // LogLoading (the user's click) the logo conversion is logged.
  void ShowSelectedMod(bool LogLoading = false);
  void ActModsScanExecute(TObject* Sender);
  // A desktop alert through DTAGen showing image ImageIndex of ImgsTB_N.
  void ShowAlert(const String& Header, const String& Message, int ImageIndex);
  // The same through Alert.
  void ShowAlertOn(TLaDesktopAlert& Alert, const String& Header, const String& Message, int ImageIndex);
  // An alert set up as DTAGen, for an alert shown while DTAGen's is up:
  // both stack. It frees itself once its window closed.
  TLaDesktopAlert* NewStackedAlert();

  // --- per-mod settings file (ModSettingsFile.cpp) ---
  void ActFileSaveModSettingsExecute(TObject* Sender);

  // --- image conversion (ImageConversion.cpp) ---
  // True when the destination was written.
  bool ConvertImage(const String& Source, const String& Destination, int FitMode, int SaveFlags);

  // --- showroom database (ShowroomDatabase.cpp) ---
  void LoadShowroomDatabase();
  // The notes and preview of the showroom selected in the main window's
  // list; with LogLoading (the user's click) the files loaded are logged.
  void ShowSelectedShowroom(bool LogLoading = false);
  void DeleteSelectedShowroom();
  void ActShowroomsDeleteExecute(TObject* Sender);

  // --- showroom packages (ShowroomPackage.cpp) ---
  void ActShowroomsCreatePkgExecute(TObject* Sender);
  void ActShowroomsImportPkgExecute(TObject* Sender);

  // --- profile lists and file times (ProfileLists.cpp) ---
  // Fills both player boxes; answers the profile written last ("" when none).
  String LoadPlayerProfiles();
  void LoadControllerProfiles();
  // Takes the profiles whose names a mod's settings cannot store out of
  // Profiles (file names) and logs them; those not reported before wait for
  // ReportLeftOutProfiles. The names are kept in the main settings under
  // ReportedKey.
  void LeaveOutUnlistableProfiles(TStrings& Profiles, const String& Kind, const String& ReportedKey);
  // One box for the profiles of both kinds that the loads left out and that
  // were not reported before; called once both lists are loaded.
  void ReportLeftOutProfiles();
  // 0 on success, else the system's error code.
  int GetFileLastWriteTime(const String& FileName, TFileTime& LastWriteTime);
  bool SetFileTimeToNow(const String& FileName);
  std::int64_t DateTimeToUnixTime(TDateTime Value);

private:
  // The components with their resource values, in the resource's order.
  void BuildComponents();
  void BuildActions();
  template <class TActionClass>
  TActionClass* NewAction(const String& Name, const String& Category, const String& Caption, const String& Hint,
                          TShortCut Key, int ImageIndex);
  // Handler null: the action executes nothing (yet).
  TAction* NewAction(const String& Name, const String& Category, const String& Caption, const String& Hint,
                     TShortCut Key, int ImageIndex, void (TDMod::*Handler)(TObject*));
  // A view action: checks itself, starts checked.
  TAction* NewViewAction(const String& Name, const String& Caption, const String& Hint,
                         void (TDMod::*Handler)(TObject*));
  TSDCIniCtrl* NewIniCtrl(const String& Name, TSDCIniTarget Target);

  // Steps of the create handler. A file of the user's that a step cannot
  // read (a pipe in its place, one too large) is told in the general task
  // dialog, with what the program does without it and why; the start goes
  // on, and the file is not written over. ReadAtStart answers whether Read
  // read it.
  bool ReadAtStart(const String& Instruction, const String& Consequence, const std::function<void()>& Read);
  void LoadMainSettings();
  void StartLog();
  void ReadGlobalSettings();
  void CreateDatabaseFolders();
  void LoadKnownMods();
  void StartFirstScan(const String& Root);
  void SetReplayHints();
  // Steps of the destroy handler; a file that cannot be written is logged.
  void SaveList(const TStringList& List, const String& FileName, const String& Category, const String& What);
  void RemoveTempModLogo();
  void SaveMainSettingsFile();
  // Help and tools: a missing document or tool is reported in the general
  // task dialog.
  void OpenDocument(const String& FileName, const String& MissingInstruction, const String& MissingContent);
  void OpenRFactorDocument(const TRFactorDocument& Document);

  // Ticks of the first-scan timer; the scan runs on the 50th.
  int FInitScanTicks = 0;
  // Profiles left out by the loads since the last ReportLeftOutProfiles.
  std::vector<TLeftOutProfile> FLeftOutProfiles;
};

extern TDMod* DMod;
