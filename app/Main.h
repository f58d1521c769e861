#pragma once
// The launcher's main window: the installed mods with their logo and notes,
// the showroom database with preview and notes, the two pages of per-mod
// settings, the menu bar and two toolbars whose items run the data module's
// actions, the status bar with its counters, and the window's task dialogs.
// The data module reads and writes these controls directly by their names,
// so they are public.

#include <functional>
#include <initializer_list>

#include "components/controls/EcButton.h"
#include "components/controls/EcCmboBx.h"
#include "components/controls/EcEdit.h"
#include "components/controls/EcLstBox.h"
#include "components/controls/EcNumEdit.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcPanel.h"
#include "components/controls/EcRadChk.h"
#include "components/controls/EcRadGrp.h"
#include "components/controls/EcStatus.h"
#include "components/controls/EcTrkBar.h"
#include "components/office/OxDockPanel.h"
#include "components/office/OxMenus.h"
#include "components/office/OxOfficeHint.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/settings/SDCTaskDlg.h"
#include "components/simfiles/NxComboBox.h"
#include "components/simfiles/NxLabel.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ImageControl.h"
#include "framework/controls/Menus.h"

class TDMod;
struct TModSettings;

// The text selected in a list or box of the window, "" when none.
template <class TListControl>
String SelectedText(const TListControl& List) {
  const int index = List.ItemIndex();
  return index < 0 ? String() : List.Items()->Strings(index);
}

// Loads a notes file into the memo (empty when there is none) and answers
// true. Notes that cannot be read are not shown: the memo says so, with the
// system's reason, and cannot be edited; the answer is false, and whoever
// saves notes does not save over that file. Reading, when given, is told
// before a file that is there is read.
bool LoadNotes(TEcMemo& Memo, const String& FileName, const std::function<void()>& Reading = nullptr);

// The notes LoadNotes put in Memo, as the user may have edited them; empty
// when they could not be read, since the memo then holds only the reason.
String LoadedNotes(const TEcMemo& Memo);

class TFrmMain : public TForm {
public:
  explicit TFrmMain(TComponent* AOwner);
  ~TFrmMain() override;

  // Links the toolbars, menus and buttons to the data module's stylers, image
  // lists and actions. The window exists before the data module, so the data
  // module calls it once its own components are built.
  void ConnectDataModule(TDMod* DataModule);
  // A later start of the program asked this one to come forward: restores
  // it when minimised (from the tray too) and brings the window the user
  // works in (an open dialog, else this one) to the front.
  void ComeForward();

  // --- progress and toolbars ---
  TEcPanel* PnlProgress = nullptr;
  TOxDockPanel* DockPnlTop = nullptr;
  TOxToolBar* ToolBarMenu = nullptr;
  TOxToolBar* ToolBarMain = nullptr;
  TOxToolBarButton* TBtnModsScan = nullptr;
  TOxToolBarButton* TBtnShowrooms = nullptr;
  TOxToolBarButton* TBtnTelemetry = nullptr;
  TOxToolBarSeparator* TBMainSep1 = nullptr;
  TOxToolBarButton* TBtnPrefs = nullptr;
  TOxToolBarSeparator* TBMainSep2 = nullptr;
  TOxToolBarButton* TBtnHelp = nullptr;
  TOxToolBarButton* TBtnAbout = nullptr;
  TOxToolBarButton* TBtnExit = nullptr;
  TOxToolBar* ToolBarRF = nullptr;
  TNxComboBox* CboPlayerProfiles = nullptr;
  TOxToolBarButton* TBtnPlayerProfile = nullptr;
  TOxToolBarSeparator* TBRFSep1 = nullptr;
  TOxToolBarButton* TBtnBrowseDir = nullptr;
  TOxToolBarButton* TBtnRFConfig = nullptr;
  TOxToolBarSeparator* TBRFSep2 = nullptr;
  TOxToolBarButton* TBtnLaunch = nullptr;

  // --- status bar ---
  TEcStatusBar* SBar = nullptr;
  TEcStatusPane* SBarPaneAutoHint = nullptr;
  TEcFieldStatus* SBarPaneNumMods = nullptr;
  TEcFieldStatus* SBarPaneNumShowrooms = nullptr;

  // --- pages ---
  TEcPageControl* PgMain = nullptr;
  TEcTabSheet* TabMods = nullptr;
  TEcListBox* ListMods = nullptr;
  TEcPanel* PnlModLogo = nullptr;
  TImage* ImgModLogo = nullptr;
  TEcMemo* MemoModNotes = nullptr;
  TEcButton* BtnModSaveNotes = nullptr;

  TEcTabSheet* TabShowrooms = nullptr;
  TEcListBox* ListShowrooms = nullptr;
  TEcPanel* PnlShowroomPreviewImg = nullptr;
  TImage* ImgShowroomPreview = nullptr;
  TEcMemo* MemoShowroomNotes = nullptr;
  TEcButton* BtnShowroomSaveNotes = nullptr;

  // Mod settings, general page.
  TEcTabSheet* TabModSettingsGeneral = nullptr;
  TEcGroupBox* GrpModSettingsGeneral = nullptr;
  TEcComboBox* CboSettingsMod = nullptr;
  TEcComboBox* CboSettingsPlayer = nullptr;
  TEcComboBox* CboSettingsShowroom = nullptr;
  TEcTrackBar* TrkBarModSettingsAIStrength = nullptr;
  TNxLabel* LblModSettingsAIStrength = nullptr;
  TEcTrackBar* TrkBarModSettingsAIAggression = nullptr;
  TNxLabel* LblModSettingsAIAggression = nullptr;
  TEcTrackBar* TrkBarModSettingsDamage = nullptr;
  TNxLabel* LblModSettingsDamage = nullptr;
  TEcGroupBox* GrpModSettingsControls = nullptr;
  TEcComboBox* CboSettingsController = nullptr;
  TEcButton* BtnModSettingsEditController = nullptr;
  TEcComboBox* CboModSettingsSteeringWheel = nullptr;
  TEcCheckGroup* ChkGrpModSettingsReplays = nullptr;
  TEcButton* BtnSaveModSettings = nullptr;

  // Mod settings, display page.
  TEcTabSheet* TabModSettingsDisplay = nullptr;
  TEcGroupBox* GrpModSettingsDisplay = nullptr;
  TEcNumericEdit* EditSettingsFOV = nullptr;
  TEcCheckBox* ChkSettingsFullscreen = nullptr;
  TEcComboBox* CboSettingsVirtualMirrors = nullptr;
  TEcComboBox* CboSettingsTexDetail = nullptr;
  TEcComboBox* CboSettingsShadowDetail = nullptr;
  TEcComboBox* CboSettingsSpecialFXDetail = nullptr;
  TEcComboBox* CboSettingsPlayerDetail = nullptr;
  TEcComboBox* CboSettingsPlayerTexDetail = nullptr;
  TEcComboBox* CboSettingsOppDetail = nullptr;
  TEcComboBox* CboSettingsOppTexDetail = nullptr;
  TEcCheckBox* ChkSettingsRemUIMenuBar = nullptr;

  // --- main menu ---
  TOxMainMenu* MenuMain = nullptr;
  TMenuItem* MnuFile = nullptr;
  TMenuItem* MnuFileMods = nullptr;
  TMenuItem* MnuFileModsScan = nullptr;
  TMenuItem* MnuFileShowrooms = nullptr;
  TMenuItem* MnuFileShowroomsAdd = nullptr;
  TMenuItem* MnuFileShowroomsEdit = nullptr;
  TMenuItem* MnuFileShowroomsDelete = nullptr;
  TMenuItem* MnuFileShowroomsSep1 = nullptr;
  TMenuItem* MnuFileShowroomsCreatePkg = nullptr;
  TMenuItem* MnuFileShowroomsImportPkg = nullptr;
  TMenuItem* MnuFileLaunchTelemetry = nullptr;
  TMenuItem* MnuFileSep1 = nullptr;
  TMenuItem* MnuFileSaveModSettings = nullptr;
  TMenuItem* MnuFileSep2 = nullptr;
  TMenuItem* MnuFileExit = nullptr;
  TMenuItem* MnUEdit = nullptr;
  TMenuItem* MnuEditPrefs = nullptr;
  TMenuItem* MnuView = nullptr;
  TMenuItem* MnuViewTBMain = nullptr;
  TMenuItem* MnuViewTBRF = nullptr;
  TMenuItem* MnuViewSBar = nullptr;
  TMenuItem* MnuRF = nullptr;
  TMenuItem* MnuRFLaunch = nullptr;
  TMenuItem* MnuRFLaunchCmdLine = nullptr;
  TMenuItem* MnuRFSep1 = nullptr;
  TMenuItem* MnuRFConfig = nullptr;
  TMenuItem* MnuRFBrowseDir = nullptr;
  TMenuItem* MnuHelp = nullptr;
  TMenuItem* MnuHelpTopics = nullptr;
  TMenuItem* MnuHelpSep1 = nullptr;
  TMenuItem* MnuHelpRFReadme = nullptr;
  TMenuItem* MnuHelpRFManual = nullptr;
  TMenuItem* MnuHelpFWallGuide = nullptr;
  TMenuItem* MnuHelpSep2 = nullptr;
  TMenuItem* MnuHelpChkUpdates = nullptr;
  TMenuItem* MnuHelpAbout = nullptr;

  // --- popup menus ---
  TOxPopupMenu* PMenuShowrooms = nullptr;
  TMenuItem* PMnuShowroomsAdd = nullptr;
  TMenuItem* PMnuShowroomsEdit = nullptr;
  TMenuItem* PMnuShowroomsDelete = nullptr;
  TMenuItem* PMnuShowroomsSep1 = nullptr;
  TMenuItem* PMnuShowroomsCreatePkg = nullptr;
  TMenuItem* PMnuShowroomsImportPkg = nullptr;
  TOxPopupMenu* PMenuLaunch = nullptr;
  TMenuItem* PMnuLaunchRF = nullptr;
  TMenuItem* PMnuLaunchRFCmdLine = nullptr;
  TOxPopupMenu* PMenuTrayIcon = nullptr;
  TMenuItem* PMnuTrayIconRestore = nullptr;
  TMenuItem* PMnuTrayIconSep1 = nullptr;
  TMenuItem* PMnuTrayIconChkUpdates = nullptr;
  TMenuItem* PMnuTrayIconAbout = nullptr;
  TMenuItem* PMnuTrayIconSep2 = nullptr;
  TMenuItem* PMnuTrayIconExit = nullptr;
  TOxPopupMenu* PMenuTelemetry = nullptr;
  TMenuItem* PMnuTelemetryLaunch = nullptr;
  TMenuItem* PMnuTelemetryImport = nullptr;
  TOxPopupMenu* PMenuToolBars = nullptr;
  TMenuItem* PMnuToolBarsHideTB = nullptr;

  // --- task dialogs and hints ---
  TSDCTaskDialog* DlgTaskGenOK = nullptr;
  TSDCTaskDialog* DlgTaskInvalidRoot = nullptr;
  TSDCTaskDialog* DlgTaskDeleteShowroom = nullptr;
  TOxOfficeHint* OHints = nullptr;

  // --- handlers of the window ---
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormShortCut(TMessage& Msg, bool& Handled);
  void ListModsClick(TObject* Sender);
  void ListModsDblClick(TObject* Sender);
  void BtnModSaveNotesClick(TObject* Sender);
  void ListShowroomsClick(TObject* Sender);
  void ListShowroomsDblClick(TObject* Sender);
  void BtnShowroomSaveNotesClick(TObject* Sender);
  void DlgTaskDeleteShowroomCommonButtonClick(TObject* Sender, TSDCTaskDialogCommonButton AButtonId,
                                              bool& ANoCloseDialog);
  void PgMainChange(TObject* Sender);
  void ToolBarMainOptionClick(TObject* Sender, TPoint ClientPoint, TPoint ScreenPoint);
  void ToolBarRFOptionClick(TObject* Sender, TPoint ClientPoint, TPoint ScreenPoint);
  void PMnuToolBarsHideTBClick(TObject* Sender);
  void PMnuTrayIconRestoreClick(TObject* Sender);
  void ApplicationMinimize(TObject* Sender);
  void ApplicationRestore(TObject* Sender);

  // --- the mod settings pages ---
  void CboSettingsModChange(TObject* Sender);
  // Every control of both settings pages but the mod box back to the values
  // of a mod without a settings file.
  void ResetModSettings();
  void TrkBarModSettingsAIStrengthChanging(TObject* Sender, int NewPos, bool& AllowChange);
  void TrkBarModSettingsAIAggressionChanging(TObject* Sender, int NewPos, bool& AllowChange);
  void TrkBarModSettingsDamageChanging(TObject* Sender, int NewPos, bool& AllowChange);
  void ChkGrpModSettingsReplaysChange(TObject* Sender, int Index, TCheckBoxState NewState);
  void CboSettingsControllerChange(TObject* Sender);
  void BtnModSettingsEditControllerClick(TObject* Sender);
  void BtnSaveModSettingsClick(TObject* Sender);

  // Shows the notes of the selected mod or showroom in Memo (LoadNotes); its
  // Save Notes button is enabled while they could be read.
  void ShowNotes(TEcMemo* Memo, TEcButton* SaveButton, const String& FileName,
                 const std::function<void()>& Reading = nullptr);

private:
  // Builds every component of the window in its resource's order.
  void BuildComponents();
  void BuildToolBars();
  void BuildStatusBar();
  void BuildPages();
  void BuildGeneralSettingsPage();
  void BuildDisplaySettingsPage();
  void BuildMainMenu();
  void BuildPopupMenus();
  void BuildTaskDialogs();
  // A control of the window, named and placed.
  template <class T>
  T* NewControl(TWinControl* Parent, const char* Name, const TRect& Bounds) {
    auto* control = new T(this);
    control->SetName(Name);
    control->SetParent(Parent);
    control->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    return control;
  }
  TOxToolBarButton* NewToolButton(TOxToolBar* ToolBar, const char* Name, const String& HintTitle,
                                  std::initializer_list<String> HintNotes);
  TEcTabSheet* NewPage(const char* Name, const String& Caption);
  TOxPopupMenu* NewPopupMenu(const char* Name);
  TSDCTaskDialog* NewTaskDialog(const char* Name, TSDCTaskDlgIcon MainIcon);
  TEcComboBox* NewSettingsBox(TWinControl* Parent, const char* Name, const String& Label, int Top,
                              std::initializer_list<String> Items, int ItemIndex);
  TEcTrackBar* NewSettingsTrackBar(TWinControl* Parent, const char* Name, const String& Label, int Top,
                                   TNxLabel*& Percentage, const char* PercentageName);

  void ShowGeneralMessage(const String& Instruction, const String& Content);
  void SaveNotes(TEcMemo* Memo, const String& FileName, const String& Category, const String& What);

  // The page rules.
  void SetShowroomGroupEnabled(bool Enabled);
  void SetModGroupEnabled(bool Enabled);
  bool RFactorExecutableExists() const;
  void PlaceSaveButton(TEcTabSheet* Page);

  bool MinimisesToTray() const;
  void BringApplicationForward();

  // The settings pages.
  void FollowModSelection();
  // Save is offered for a chosen mod whose settings could be read: the
  // defaults shown for an unreadable file are not saved over it.
  bool ModSettingsSavable() const;
  // Shows the mod's settings from FileName and answers true; when it cannot
  // be read, shows the defaults, tells the user why and answers false.
  bool LoadModSettingsOrResetAndReport(const String& FileName);
  // Every control of both settings pages but the mod box set from Settings.
  void ShowModSettings(const TModSettings& Settings);
  void ShowPercentage(TNxLabel* Label, int Position, bool& AllowChange);

  bool FModSettingsUnreadable = false;
};

extern TFrmMain* FrmMain;
