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
  TWeakRef<TEcPanel> PnlProgress;
  TWeakRef<TOxDockPanel> DockPnlTop;
  TWeakRef<TOxToolBar> ToolBarMenu;
  TWeakRef<TOxToolBar> ToolBarMain;
  TWeakRef<TOxToolBarButton> TBtnModsScan;
  TWeakRef<TOxToolBarButton> TBtnShowrooms;
  TWeakRef<TOxToolBarButton> TBtnTelemetry;
  TWeakRef<TOxToolBarSeparator> TBMainSep1;
  TWeakRef<TOxToolBarButton> TBtnPrefs;
  TWeakRef<TOxToolBarSeparator> TBMainSep2;
  TWeakRef<TOxToolBarButton> TBtnHelp;
  TWeakRef<TOxToolBarButton> TBtnAbout;
  TWeakRef<TOxToolBarButton> TBtnExit;
  TWeakRef<TOxToolBar> ToolBarRF;
  TWeakRef<TNxComboBox> CboPlayerProfiles;
  TWeakRef<TOxToolBarButton> TBtnPlayerProfile;
  TWeakRef<TOxToolBarSeparator> TBRFSep1;
  TWeakRef<TOxToolBarButton> TBtnBrowseDir;
  TWeakRef<TOxToolBarButton> TBtnRFConfig;
  TWeakRef<TOxToolBarSeparator> TBRFSep2;
  TWeakRef<TOxToolBarButton> TBtnLaunch;

  // --- status bar ---
  TWeakRef<TEcStatusBar> SBar;
  TWeakRef<TEcStatusPane> SBarPaneAutoHint;
  TWeakRef<TEcFieldStatus> SBarPaneNumMods;
  TWeakRef<TEcFieldStatus> SBarPaneNumShowrooms;

  // --- pages ---
  TWeakRef<TEcPageControl> PgMain;
  TWeakRef<TEcTabSheet> TabMods;
  TWeakRef<TEcListBox> ListMods;
  TWeakRef<TEcPanel> PnlModLogo;
  TWeakRef<TImage> ImgModLogo;
  TWeakRef<TEcMemo> MemoModNotes;
  TWeakRef<TEcButton> BtnModSaveNotes;

  TWeakRef<TEcTabSheet> TabShowrooms;
  TWeakRef<TEcListBox> ListShowrooms;
  TWeakRef<TEcPanel> PnlShowroomPreviewImg;
  TWeakRef<TImage> ImgShowroomPreview;
  TWeakRef<TEcMemo> MemoShowroomNotes;
  TWeakRef<TEcButton> BtnShowroomSaveNotes;

  // Mod settings, general page.
  TWeakRef<TEcTabSheet> TabModSettingsGeneral;
  TWeakRef<TEcGroupBox> GrpModSettingsGeneral;
  TWeakRef<TEcComboBox> CboSettingsMod;
  TWeakRef<TEcComboBox> CboSettingsPlayer;
  TWeakRef<TEcComboBox> CboSettingsShowroom;
  TWeakRef<TEcTrackBar> TrkBarModSettingsAIStrength;
  TWeakRef<TNxLabel> LblModSettingsAIStrength;
  TWeakRef<TEcTrackBar> TrkBarModSettingsAIAggression;
  TWeakRef<TNxLabel> LblModSettingsAIAggression;
  TWeakRef<TEcTrackBar> TrkBarModSettingsDamage;
  TWeakRef<TNxLabel> LblModSettingsDamage;
  TWeakRef<TEcGroupBox> GrpModSettingsControls;
  TWeakRef<TEcComboBox> CboSettingsController;
  TWeakRef<TEcButton> BtnModSettingsEditController;
  TWeakRef<TEcComboBox> CboModSettingsSteeringWheel;
  TWeakRef<TEcCheckGroup> ChkGrpModSettingsReplays;
  TWeakRef<TEcButton> BtnSaveModSettings;

  // Mod settings, display page.
  TWeakRef<TEcTabSheet> TabModSettingsDisplay;
  TWeakRef<TEcGroupBox> GrpModSettingsDisplay;
  TWeakRef<TEcNumericEdit> EditSettingsFOV;
  TWeakRef<TEcCheckBox> ChkSettingsFullscreen;
  TWeakRef<TEcComboBox> CboSettingsVirtualMirrors;
  TWeakRef<TEcComboBox> CboSettingsTexDetail;
  TWeakRef<TEcComboBox> CboSettingsShadowDetail;
  TWeakRef<TEcComboBox> CboSettingsSpecialFXDetail;
  TWeakRef<TEcComboBox> CboSettingsPlayerDetail;
  TWeakRef<TEcComboBox> CboSettingsPlayerTexDetail;
  TWeakRef<TEcComboBox> CboSettingsOppDetail;
  TWeakRef<TEcComboBox> CboSettingsOppTexDetail;
  TWeakRef<TEcCheckBox> ChkSettingsRemUIMenuBar;

  // --- main menu ---
  TWeakRef<TOxMainMenu> MenuMain;
  TWeakRef<TMenuItem> MnuFile;
  TWeakRef<TMenuItem> MnuFileMods;
  TWeakRef<TMenuItem> MnuFileModsScan;
  TWeakRef<TMenuItem> MnuFileShowrooms;
  TWeakRef<TMenuItem> MnuFileShowroomsAdd;
  TWeakRef<TMenuItem> MnuFileShowroomsEdit;
  TWeakRef<TMenuItem> MnuFileShowroomsDelete;
  TWeakRef<TMenuItem> MnuFileShowroomsSep1;
  TWeakRef<TMenuItem> MnuFileShowroomsCreatePkg;
  TWeakRef<TMenuItem> MnuFileShowroomsImportPkg;
  TWeakRef<TMenuItem> MnuFileLaunchTelemetry;
  TWeakRef<TMenuItem> MnuFileSep1;
  TWeakRef<TMenuItem> MnuFileSaveModSettings;
  TWeakRef<TMenuItem> MnuFileSep2;
  TWeakRef<TMenuItem> MnuFileExit;
  TWeakRef<TMenuItem> MnUEdit;
  TWeakRef<TMenuItem> MnuEditPrefs;
  TWeakRef<TMenuItem> MnuView;
  TWeakRef<TMenuItem> MnuViewTBMain;
  TWeakRef<TMenuItem> MnuViewTBRF;
  TWeakRef<TMenuItem> MnuViewSBar;
  TWeakRef<TMenuItem> MnuRF;
  TWeakRef<TMenuItem> MnuRFLaunch;
  TWeakRef<TMenuItem> MnuRFLaunchCmdLine;
  TWeakRef<TMenuItem> MnuRFSep1;
  TWeakRef<TMenuItem> MnuRFConfig;
  TWeakRef<TMenuItem> MnuRFBrowseDir;
  TWeakRef<TMenuItem> MnuHelp;
  TWeakRef<TMenuItem> MnuHelpTopics;
  TWeakRef<TMenuItem> MnuHelpSep1;
  TWeakRef<TMenuItem> MnuHelpRFReadme;
  TWeakRef<TMenuItem> MnuHelpRFManual;
  TWeakRef<TMenuItem> MnuHelpFWallGuide;
  TWeakRef<TMenuItem> MnuHelpSep2;
  TWeakRef<TMenuItem> MnuHelpChkUpdates;
  TWeakRef<TMenuItem> MnuHelpAbout;

  // --- popup menus ---
  TWeakRef<TOxPopupMenu> PMenuShowrooms;
  TWeakRef<TMenuItem> PMnuShowroomsAdd;
  TWeakRef<TMenuItem> PMnuShowroomsEdit;
  TWeakRef<TMenuItem> PMnuShowroomsDelete;
  TWeakRef<TMenuItem> PMnuShowroomsSep1;
  TWeakRef<TMenuItem> PMnuShowroomsCreatePkg;
  TWeakRef<TMenuItem> PMnuShowroomsImportPkg;
  TWeakRef<TOxPopupMenu> PMenuLaunch;
  TWeakRef<TMenuItem> PMnuLaunchRF;
  TWeakRef<TMenuItem> PMnuLaunchRFCmdLine;
  TWeakRef<TOxPopupMenu> PMenuTrayIcon;
  TWeakRef<TMenuItem> PMnuTrayIconRestore;
  TWeakRef<TMenuItem> PMnuTrayIconSep1;
  TWeakRef<TMenuItem> PMnuTrayIconChkUpdates;
  TWeakRef<TMenuItem> PMnuTrayIconAbout;
  TWeakRef<TMenuItem> PMnuTrayIconSep2;
  TWeakRef<TMenuItem> PMnuTrayIconExit;
  TWeakRef<TOxPopupMenu> PMenuTelemetry;
  TWeakRef<TMenuItem> PMnuTelemetryLaunch;
  TWeakRef<TMenuItem> PMnuTelemetryImport;
  TWeakRef<TOxPopupMenu> PMenuToolBars;
  TWeakRef<TMenuItem> PMnuToolBarsHideTB;

  // --- task dialogs and hints ---
  TWeakRef<TSDCTaskDialog> DlgTaskGenOK;
  TWeakRef<TSDCTaskDialog> DlgTaskInvalidRoot;
  TWeakRef<TSDCTaskDialog> DlgTaskDeleteShowroom;
  TWeakRef<TOxOfficeHint> OHints;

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
                                   TWeakRef<TNxLabel>& Percentage, const char* PercentageName);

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
