/*
 * Builds the launcher's main window in code and links it to the data module. The constructor runs
 * BuildComponents, which creates the toolbars, status bar, tab pages, main menu, popup menus and
 * task dialogs in that order, since later steps attach to controls made by earlier ones.
 * ConnectDataModule then gives the toolbars and menus the data module's images, stylers and
 * actions, so most commands run there. The window's own handlers forward selections, double-clicks
 * and note saving to the global DMod, enable command groups by the active tab, and switch between
 * tray icon and taskbar on minimise and restore.
 */
#include "app/Main.h"

#include <initializer_list>
#include <utility>

#include "app/Datamodule.h"
#include "app/ModDatabase.h"
#include "app/ShowroomDatabase.h"
#include "components/office/OxToolBarStylers.h"
#include "components/simfiles/NxRFactorCore.h"
#include "framework/controls/TrayIcon.h"
#include "framework/controls/WinApi.h"
#include "framework/core/RFactorPath.h"

// The window the data module reaches for shared dialogs, such as DlgTaskGenOK in ShowErrorDialog;
// the destructor clears it.
TFrmMain* FrmMain = nullptr;

namespace {

// The image of the toolbar list that confirms a completed action.
constexpr int kConfirmationImage = 14;

// "-" makes a separator.
TMenuItem* NewMenuItem(TComponent* Owner, TMenuItem* Parent, const char* Name, const String& Caption = "") {
  // Most items are made here without a caption and bound to an action later by ConnectDataModule;
  // an empty Caption leaves the caption untouched.
  auto* item = new TMenuItem(Owner);
  item->SetName(Name);
  if (!Caption.empty()) item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

// Notes are appended to whatever the hint already holds, so calling this twice on one hint doubles
// its lines. An empty note gives a blank line, as between the summary and the detail of the Mod
// Scan hint.
void SetOfficeHint(TOxHintInfo* Hint, const String& Title, std::initializer_list<String> Notes) {
  Hint->SetTitle(Title);
  for (const String& line : Notes) Hint->Notes()->Add(line);
}

// A list box's ItemIndex is -1 when nothing is selected, so every handler that indexes a list
// checks this first.
bool HasSelection(const TCustomListBox* List) { return List->ItemIndex() >= 0; }

}  // namespace

TFrmMain::TFrmMain(TComponent* AOwner) : TForm(AOwner) {
  // BuildComponents is handed to InitializeComponents as a callback rather than called directly.
  InitializeComponents([this] { BuildComponents(); });
}

TFrmMain::~TFrmMain() {
  // DoDestroy runs first; the global is cleared only when it names this window, so destroying
  // another TFrmMain leaves it intact.
  DoDestroy();
  if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::BuildComponents() {
  SetName("FrmMain");
  SetCaption("rFactor Vornaxis");
  // A single border, no maximise icon and equal minimum and maximum sizes keep the window at one
  // fixed size.
  SetBorderStyle(TFormBorderStyle::bsSingle);
  SetBorderIcons({TBorderIcon::biSystemMenu, TBorderIcon::biMinimize});
  SetClientSize({699, 507});
  Constraints()->SetMinWidth(705);
  Constraints()->SetMaxWidth(705);
  Constraints()->SetMinHeight(532);
  Constraints()->SetMaxHeight(532);
  SetPosition(TPosition::poScreenCenter);
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  // Key presses go to FormShortCut, which lets the menu toolbar claim its own shortcuts.
  OnShortCut = [this](TMessage& Msg, bool& Handled) { FormShortCut(Msg, Handled); };

  // The progress panel is centred in the 699 by 507 client area: 217 + 265 / 2 and 218 + 72 / 2
  // put its middle at about 349, 254. It starts hidden.
  PnlProgress = NewControl<TEcPanel>(this, "PnlProgress", Bounds(217, 218, 265, 72));
  PnlProgress->SetCaption("...");
  PnlProgress->SetVisible(false);

  // The order matters: the menus attach to ToolBarMenu, ListShowrooms, TBtnShowrooms, TBtnLaunch
  // and both toolbars, so those must already exist.
  BuildToolBars();
  BuildStatusBar();
  BuildPages();
  BuildMainMenu();
  BuildPopupMenus();
  BuildTaskDialogs();
  OHints = new TOxOfficeHint(this);
  OHints->SetName("OHints");
  OHints->SetHintHelpText("Press F1 for more help.");
}

void TFrmMain::BuildToolBars() {
  // The dock's 68 pixels hold the menu bar (0 to 23) and one row of two toolbars (26 to 52);
  // PgMain starts at 68 below it.
  DockPnlTop = NewControl<TOxDockPanel>(this, "DockPnlTop", Bounds(0, 0, 699, 68));
  DockPnlTop->SetAlign(TDockAlign::daTop);
  DockPnlTop->Persistence()->SetEnabled(false);

  ToolBarMenu = NewControl<TOxToolBar>(DockPnlTop, "ToolBarMenu", Bounds(0, 0, 699, 23));
  ToolBarMenu->SetCaption("Main Menu");
  ToolBarMenu->SetFullSize(true);
  ToolBarMenu->SetAllowFloating(true);
  ToolBarMenu->SetAutoDockOnClose(true);

  ToolBarMain = NewControl<TOxToolBar>(DockPnlTop, "ToolBarMain", Bounds(0, 26, 260, 26));
  ToolBarMain->SetCaption("Main ToolBar");
  // Tag 0 here and tag 1 on ToolBarRF match the values the option-click handlers give
  // PMenuToolBars to mark which toolbar is to be hidden.
  ToolBarMain->SetTag(0);
  ToolBarMain->SetAutoDockOnClose(true);
  ToolBarMain->OnOptionClick = [this](TObject* Sender, TPoint Client, TPoint Screen) {
    ToolBarMainOptionClick(Sender, Client, Screen);
  };
  TBtnModsScan = NewToolButton(ToolBarMain, "TBtnModsScan", "Mod Scan",
                               {"Scan for newly installed or removed mods.", "",
                                "This will enable you to add or remove mods from the database according to your "
                                "current install."});
  TBtnShowrooms = NewToolButton(ToolBarMain, "TBtnShowrooms", "Showrooms",
                                {"Add, edit and remove showrooms.", "",
                                 "You can also create distributable archives of your custom showrooms along with "
                                 "importing 3rd party showrooms from others."});
  TBtnShowrooms->SetCaption("Showrooms");
  TBtnShowrooms->SetShowCaption(true);
  // Disabled at start; PgMainChange enables the showroom group only while the Showrooms tab is
  // active.
  TBtnShowrooms->SetEnabled(false);
  // It runs no command of its own: the whole button drops its menu.
  TBtnShowrooms->SetDropDownButton(true);
  TBtnShowrooms->SetDropDownSplit(false);
  TBtnTelemetry = NewToolButton(ToolBarMain, "TBtnTelemetry", "Telemetry", {"Launch your preferred telemetry tool."});
  TBMainSep1 = NewControl<TOxToolBarSeparator>(ToolBarMain, "TBMainSep1", Bounds(0, 0, 10, 20));
  TBtnPrefs = NewToolButton(ToolBarMain, "TBtnPrefs", "Preferences", {"Application settings && preferences."});
  TBMainSep2 = NewControl<TOxToolBarSeparator>(ToolBarMain, "TBMainSep2", Bounds(0, 0, 10, 20));
  TBtnHelp = NewToolButton(ToolBarMain, "TBtnHelp", "Help", {"Display the help topics."});
  TBtnAbout = NewToolButton(ToolBarMain, "TBtnAbout", "About", {"About rFactor Vornaxis."});
  TBtnExit = NewToolButton(ToolBarMain, "TBtnExit", "Exit", {"Close the application."});

  // Starts two pixels right of ToolBarMain's 260 and ends at 698, inside the 699-pixel dock.
  ToolBarRF = NewControl<TOxToolBar>(DockPnlTop, "ToolBarRF", Bounds(262, 26, 436, 26));
  ToolBarRF->SetCaption("rFactor ToolBar");
  ToolBarRF->SetTag(1);
  ToolBarRF->SetAutoDockOnClose(true);
  ToolBarRF->OnOptionClick = [this](TObject* Sender, TPoint Client, TPoint Screen) {
    ToolBarRFOptionClick(Sender, Client, Screen);
  };
  CboPlayerProfiles = NewControl<TNxComboBox>(ToolBarRF, "CboPlayerProfiles", Bounds(0, 0, 120, 21));
  // A drop-down list: only listed profiles can be chosen, none typed in.
  CboPlayerProfiles->SetStyle(TComboBoxStyle::csDropDownList);
  SetOfficeHint(CboPlayerProfiles->OfficeHint(), "Player Profile", {"Select a player profile to view or edit."});
  TBtnPlayerProfile = NewToolButton(ToolBarRF, "TBtnPlayerProfile", "Player Profile",
                                    {"View or edit the selected Player Profile (.PLR file)."});
  TBtnPlayerProfile->SetShowCaption(true);
  TBRFSep1 = NewControl<TOxToolBarSeparator>(ToolBarRF, "TBRFSep1", Bounds(0, 0, 10, 20));
  TBtnBrowseDir = NewToolButton(ToolBarRF, "TBtnBrowseDir", "Browse Directory",
                                {"Browse your rFactor install directory."});
  TBtnBrowseDir->SetShowCaption(true);
  TBtnRFConfig = NewToolButton(ToolBarRF, "TBtnRFConfig", "rFactor Config", {"Run the rFactor config tool."});
  TBtnRFConfig->SetShowCaption(true);
  TBRFSep2 = NewControl<TOxToolBarSeparator>(ToolBarRF, "TBRFSep2", Bounds(0, 0, 10, 20));
  TBtnLaunch = NewToolButton(ToolBarRF, "TBtnLaunch", "Launch rFactor", {"Launch rFactor with the specified settings."});
  // The button launches; its arrow drops the menu with the other way to.
  TBtnLaunch->SetDropDownButton(true);
}

TOxToolBarButton* TFrmMain::NewToolButton(TOxToolBar* ToolBar, const char* Name, const String& HintTitle,
                                          std::initializer_list<String> HintNotes) {
  // Every toolbar button starts at 23 by 22 with its hint filled in; captions are set by the
  // callers that show them.
  auto* button = NewControl<TOxToolBarButton>(ToolBar, Name, Bounds(0, 0, 23, 22));
  SetOfficeHint(button->OfficeHint(), HintTitle, HintNotes);
  return button;
}

void TFrmMain::BuildStatusBar() {
  // Placed at 488, the client height 507 less its own 19; the panes fill 371 + 140 + 170 = 681
  // pixels from the left.
  SBar = NewControl<TEcStatusBar>(this, "SBar", Bounds(0, 488, 699, 19));
  SBar->SetAlign(TAlign::alBottom);
  SBarPaneAutoHint = NewControl<TEcStatusPane>(SBar, "SBarPaneAutoHint", Bounds(0, 0, 371, 19));
  SBarPaneAutoHint->SetAutoHint(true);
  SBarPaneAutoHint->SetAlign(TAlign::alLeft);
  SBarPaneNumMods = NewControl<TEcFieldStatus>(SBar, "SBarPaneNumMods", Bounds(371, 0, 140, 19));
  SBarPaneNumMods->SetFieldLabel("Mods installed:");
  SBarPaneNumMods->SetCaption("0");
  SBarPaneNumMods->SetAlign(TAlign::alLeft);
  SBarPaneNumShowrooms = NewControl<TEcFieldStatus>(SBar, "SBarPaneNumShowrooms", Bounds(511, 0, 170, 19));
  SBarPaneNumShowrooms->SetFieldLabel("Showrooms installed:");
  SBarPaneNumShowrooms->SetCaption("0");
  SBarPaneNumShowrooms->SetAlign(TAlign::alLeft);
}

TEcTabSheet* TFrmMain::NewPage(const char* Name, const String& Caption) {
  auto* page = new TEcTabSheet(this);
  page->SetName(Name);
  // Joining the page to PgMain needs PgMain to exist, which is why BuildPages creates it before
  // any NewPage call.
  page->SetPageControl(PgMain);
  page->SetCaption(Caption);
  return page;
}

void TFrmMain::BuildPages() {
  // From 68 to 488 it fills the space between the toolbar dock and the status bar.
  PgMain = NewControl<TEcPageControl>(this, "PgMain", Bounds(0, 68, 699, 420));
  PgMain->SetAlign(TAlign::alClient);
  PgMain->OnChange = [this](TObject* Sender) { PgMainChange(Sender); };

  TabMods = NewPage("TabMods", "Mods");
  ListMods = NewControl<TEcListBox>(TabMods, "ListMods", Bounds(6, 6, 192, 378));
  ListMods->OnClick = [this](TObject* Sender) { ListModsClick(Sender); };
  ListMods->OnDblClick = [this](TObject* Sender) { ListModsDblClick(Sender); };
  PnlModLogo = NewControl<TEcPanel>(TabMods, "PnlModLogo", Bounds(204, 6, 484, 199));
  PnlModLogo->SetCaption("");
  ImgModLogo = NewControl<TImage>(PnlModLogo, "ImgModLogo", Bounds(2, 2, 480, 195));
  ImgModLogo->SetCenter(true);
  MemoModNotes = NewControl<TEcMemo>(TabMods, "MemoModNotes", Bounds(204, 211, 484, 143));
  MemoModNotes->SetScrollBars(TScrollStyle::ssVertical);
  BtnModSaveNotes = NewControl<TEcButton>(TabMods, "BtnModSaveNotes", Bounds(613, 360, 75, 25));
  BtnModSaveNotes->SetCaption("Save Notes");
  BtnModSaveNotes->OnClick = [this](TObject* Sender) { BtnModSaveNotesClick(Sender); };

  TabShowrooms = NewPage("TabShowrooms", "Showrooms");
  ListShowrooms = NewControl<TEcListBox>(TabShowrooms, "ListShowrooms", Bounds(6, 6, 192, 378));
  ListShowrooms->OnClick = [this](TObject* Sender) { ListShowroomsClick(Sender); };
  ListShowrooms->OnDblClick = [this](TObject* Sender) { ListShowroomsDblClick(Sender); };
  PnlShowroomPreviewImg = NewControl<TEcPanel>(TabShowrooms, "PnlShowroomPreviewImg", Bounds(204, 6, 484, 176));
  PnlShowroomPreviewImg->SetCaption("");
  // Placed at 0, 0 here; FormShow centres it in its panel once the sizes are final.
  ImgShowroomPreview = NewControl<TImage>(PnlShowroomPreviewImg, "ImgShowroomPreview", Bounds(0, 0, 213, 160));
  ImgShowroomPreview->SetStretch(true);
  ImgShowroomPreview->SetCenter(true);
  MemoShowroomNotes = NewControl<TEcMemo>(TabShowrooms, "MemoShowroomNotes", Bounds(204, 188, 484, 166));
  MemoShowroomNotes->SetScrollBars(TScrollStyle::ssVertical);
  BtnShowroomSaveNotes = NewControl<TEcButton>(TabShowrooms, "BtnShowroomSaveNotes", Bounds(613, 360, 75, 25));
  BtnShowroomSaveNotes->SetCaption("Save Notes");
  BtnShowroomSaveNotes->OnClick = [this](TObject* Sender) { BtnShowroomSaveNotesClick(Sender); };

  TabModSettingsGeneral = NewPage("TabModSettingsGeneral", "Mod Specific General Settings");
  BuildGeneralSettingsPage();
  TabModSettingsDisplay = NewPage("TabModSettingsDisplay", "Mod Specific Display Settings");
  BuildDisplaySettingsPage();
  PgMain->SetActivePage(TabMods);
}

void TFrmMain::BuildMainMenu() {
  MenuMain = new TOxMainMenu(this);
  MenuMain->SetName("MenuMain");
  TMenuItem* root = MenuMain->Items();
  MnuFile = NewMenuItem(this, root, "MnuFile", "&File");
  MnuFileMods = NewMenuItem(this, MnuFile, "MnuFileMods", "Mods");
  // Starts disabled; PgMainChange enables it on the Mods tab when rFactor.exe is found.
  MnuFileMods->SetEnabled(false);
  MnuFileModsScan = NewMenuItem(this, MnuFileMods, "MnuFileModsScan");
  MnuFileShowrooms = NewMenuItem(this, MnuFile, "MnuFileShowrooms", "Showrooms");
  MnuFileShowrooms->SetEnabled(false);
  MnuFileShowroomsAdd = NewMenuItem(this, MnuFileShowrooms, "MnuFileShowroomsAdd");
  MnuFileShowroomsEdit = NewMenuItem(this, MnuFileShowrooms, "MnuFileShowroomsEdit");
  MnuFileShowroomsDelete = NewMenuItem(this, MnuFileShowrooms, "MnuFileShowroomsDelete");
  MnuFileShowroomsSep1 = NewMenuItem(this, MnuFileShowrooms, "MnuFileShowroomsSep1", "-");
  MnuFileShowroomsCreatePkg = NewMenuItem(this, MnuFileShowrooms, "MnuFileShowroomsCreatePkg");
  MnuFileShowroomsImportPkg = NewMenuItem(this, MnuFileShowrooms, "MnuFileShowroomsImportPkg");
  MnuFileLaunchTelemetry = NewMenuItem(this, MnuFile, "MnuFileLaunchTelemetry");
  MnuFileSep1 = NewMenuItem(this, MnuFile, "MnuFileSep1", "-");
  MnuFileSaveModSettings = NewMenuItem(this, MnuFile, "MnuFileSaveModSettings");
  MnuFileSep2 = NewMenuItem(this, MnuFile, "MnuFileSep2", "-");
  MnuFileExit = NewMenuItem(this, MnuFile, "MnuFileExit");
  MnUEdit = NewMenuItem(this, root, "MnUEdit", "&Edit");
  MnuEditPrefs = NewMenuItem(this, MnUEdit, "MnuEditPrefs");
  MnuView = NewMenuItem(this, root, "MnuView", "&View");
  MnuViewTBMain = NewMenuItem(this, MnuView, "MnuViewTBMain");
  MnuViewTBRF = NewMenuItem(this, MnuView, "MnuViewTBRF");
  MnuViewSBar = NewMenuItem(this, MnuView, "MnuViewSBar");
  MnuRF = NewMenuItem(this, root, "MnuRF", "rFactor");
  MnuRFLaunch = NewMenuItem(this, MnuRF, "MnuRFLaunch");
  MnuRFLaunchCmdLine = NewMenuItem(this, MnuRF, "MnuRFLaunchCmdLine");
  MnuRFSep1 = NewMenuItem(this, MnuRF, "MnuRFSep1", "-");
  MnuRFConfig = NewMenuItem(this, MnuRF, "MnuRFConfig");
  MnuRFBrowseDir = NewMenuItem(this, MnuRF, "MnuRFBrowseDir");
  MnuHelp = NewMenuItem(this, root, "MnuHelp", "&Help");
  MnuHelpTopics = NewMenuItem(this, MnuHelp, "MnuHelpTopics");
  MnuHelpSep1 = NewMenuItem(this, MnuHelp, "MnuHelpSep1", "-");
  MnuHelpRFReadme = NewMenuItem(this, MnuHelp, "MnuHelpRFReadme");
  MnuHelpRFManual = NewMenuItem(this, MnuHelp, "MnuHelpRFManual");
  MnuHelpFWallGuide = NewMenuItem(this, MnuHelp, "MnuHelpFWallGuide");
  MnuHelpSep2 = NewMenuItem(this, MnuHelp, "MnuHelpSep2", "-");
  MnuHelpChkUpdates = NewMenuItem(this, MnuHelp, "MnuHelpChkUpdates");
  MnuHelpAbout = NewMenuItem(this, MnuHelp, "MnuHelpAbout");
  // The main menu is shown inside ToolBarMenu rather than as a window menu; FormShortCut asks the
  // same toolbar about shortcut keys.
  ToolBarMenu->SetMenu(MenuMain);
}

TOxPopupMenu* TFrmMain::NewPopupMenu(const char* Name) {
  auto* menu = new TOxPopupMenu(this);
  menu->SetName(Name);
  return menu;
}

void TFrmMain::BuildPopupMenus() {
  PMenuShowrooms = NewPopupMenu("PMenuShowrooms");
  TMenuItem* items = PMenuShowrooms->Items();
  PMnuShowroomsAdd = NewMenuItem(this, items, "PMnuShowroomsAdd");
  PMnuShowroomsEdit = NewMenuItem(this, items, "PMnuShowroomsEdit");
  PMnuShowroomsDelete = NewMenuItem(this, items, "PMnuShowroomsDelete");
  PMnuShowroomsSep1 = NewMenuItem(this, items, "PMnuShowroomsSep1", "-");
  PMnuShowroomsCreatePkg = NewMenuItem(this, items, "PMnuShowroomsCreatePkg");
  PMnuShowroomsImportPkg = NewMenuItem(this, items, "PMnuShowroomsImportPkg");
  // One popup serves both the list's right click and the Showrooms button's drop-down.
  ListShowrooms->SetPopupMenu(PMenuShowrooms);
  TBtnShowrooms->SetDropDownMenu(PMenuShowrooms);

  PMenuLaunch = NewPopupMenu("PMenuLaunch");
  PMnuLaunchRF = NewMenuItem(this, PMenuLaunch->Items(), "PMnuLaunchRF");
  PMnuLaunchRFCmdLine = NewMenuItem(this, PMenuLaunch->Items(), "PMnuLaunchRFCmdLine");
  TBtnLaunch->SetDropDownMenu(PMenuLaunch);

  PMenuTrayIcon = NewPopupMenu("PMenuTrayIcon");
  items = PMenuTrayIcon->Items();
  // The only tray item with its own handler; the others get their commands from actions in
  // ConnectDataModule.
  PMnuTrayIconRestore = NewMenuItem(this, items, "PMnuTrayIconRestore", "Restore");
  PMnuTrayIconRestore->SetDefault(true);
  PMnuTrayIconRestore->OnClick = [this](TObject* Sender) { PMnuTrayIconRestoreClick(Sender); };
  PMnuTrayIconSep1 = NewMenuItem(this, items, "PMnuTrayIconSep1", "-");
  PMnuTrayIconChkUpdates = NewMenuItem(this, items, "PMnuTrayIconChkUpdates");
  PMnuTrayIconAbout = NewMenuItem(this, items, "PMnuTrayIconAbout");
  PMnuTrayIconSep2 = NewMenuItem(this, items, "PMnuTrayIconSep2", "-");
  PMnuTrayIconExit = NewMenuItem(this, items, "PMnuTrayIconExit");

  PMenuTelemetry = NewPopupMenu("PMenuTelemetry");
  PMnuTelemetryLaunch = NewMenuItem(this, PMenuTelemetry->Items(), "PMnuTelemetryLaunch");
  PMnuTelemetryImport = NewMenuItem(this, PMenuTelemetry->Items(), "PMnuTelemetryImport");

  PMenuToolBars = NewPopupMenu("PMenuToolBars");
  PMnuToolBarsHideTB = NewMenuItem(this, PMenuToolBars->Items(), "PMnuToolBarsHideTB", "Hide toolbar");
  PMnuToolBarsHideTB->SetHint("Hide this toolbar");
  PMnuToolBarsHideTB->OnClick = [this](TObject* Sender) { PMnuToolBarsHideTBClick(Sender); };
  // Both toolbars share this menu; the option-click handlers set its tag so the Hide item knows
  // which toolbar to hide.
  ToolBarMain->SetOptionMenu(PMenuToolBars);
  ToolBarRF->SetOptionMenu(PMenuToolBars);
}

// Every task dialog carries the application's name as title and starts with the given icon.
TSDCTaskDialog* TFrmMain::NewTaskDialog(const char* Name, TSDCTaskDlgIcon MainIcon) {
  auto* dialog = new TSDCTaskDialog(this);
  dialog->SetName(Name);
  dialog->SetTitle("rFactor Vornaxis");
  dialog->SetMainIcon(MainIcon);
  return dialog;
}

void TFrmMain::BuildTaskDialogs() {
  // The general OK dialog, shared by ShowGeneralMessage and the data module's ShowErrorDialog,
  // which switches its icon only while shown.
  DlgTaskGenOK = NewTaskDialog("DlgTaskGenOK", tdiInformation);

  DlgTaskInvalidRoot = NewTaskDialog("DlgTaskInvalidRoot", tdiWarning);
  DlgTaskInvalidRoot->SetMainInstruction("Invalid Root Path");
  DlgTaskInvalidRoot->SetContent("Your rFactor root path is either missing or invalid.");
  DlgTaskInvalidRoot->SetExpandedInformation(
      "The root path is required to obtain various other file and directory locations.");
  DlgTaskInvalidRoot->SetExpandedControlText("Less");
  DlgTaskInvalidRoot->SetCollapsedControlText("More...");
  DlgTaskInvalidRoot->SetFooterText("Use Edit->Preferences to define your rFactor root path.");
  DlgTaskInvalidRoot->SetFooterIcon(tdiInformation);

  DlgTaskDeleteShowroom = NewTaskDialog("DlgTaskDeleteShowroom", tdiQuestion);
  DlgTaskDeleteShowroom->SetMainInstruction("Delete Showroom");
  DlgTaskDeleteShowroom->SetContent("Really delete the selected showroom?");
  DlgTaskDeleteShowroom->SetCommonButtons({tdcbYes, tdcbNo});
  // Only Yes deletes; NoClose is left as it is, so the dialog closes either way.
  DlgTaskDeleteShowroom->OnCommonButtonClick = [this](TObject* Sender, TSDCTaskDialogCommonButton Button,
                                                      bool& NoClose) {
    DlgTaskDeleteShowroomCommonButtonClick(Sender, Button, NoClose);
  };
}

// Must run after BuildComponents, since it reaches every toolbar, menu and item made there.
void TFrmMain::ConnectDataModule(TDMod* DataModule) {
  DockPnlTop->SetToolBarStyler(DataModule->TBOStyler);
  for (TOxToolBar* toolBar : {ToolBarMain, ToolBarRF}) {
    toolBar->SetImages(DataModule->ImgsTB_N);
    toolBar->SetDisabledImages(DataModule->ImgsTB_D);
  }
  // The same six menus are listed twice, once as TMenu for images and once as IOxMenu for the
  // styler; a new menu needs both lists.
  for (TMenu* menu : std::initializer_list<TMenu*>{MenuMain, PMenuShowrooms, PMenuLaunch, PMenuTrayIcon,
                                                   PMenuTelemetry, PMenuToolBars})
    menu->SetImages(DataModule->ImgsTB_N);
  for (IOxMenu* menu : std::initializer_list<IOxMenu*>{MenuMain, PMenuShowrooms, PMenuLaunch, PMenuTrayIcon,
                                                       PMenuTelemetry, PMenuToolBars})
    menu->SetMenuStyler(DataModule->MOStyler);

  // One action can back several controls: ActRFLaunch backs TBtnLaunch here and MnuRFLaunch and
  // PMnuLaunchRF below. TBtnShowrooms is not bound, since it only drops its menu.
  const std::pair<TControl*, TBasicAction*> buttons[] = {
      {TBtnModsScan, DataModule->ActModsScan},         {TBtnTelemetry, DataModule->ActFileLaunchTelemetry},
      {TBtnPrefs, DataModule->ActEditPrefs},           {TBtnHelp, DataModule->ActHelpTopics},
      {TBtnAbout, DataModule->ActHelpAbout},           {TBtnExit, DataModule->ActFileExit},
      {TBtnPlayerProfile, DataModule->ActRFPlayerProfile}, {TBtnBrowseDir, DataModule->ActRFBrowseDir},
      {TBtnRFConfig, DataModule->ActRFConfig},         {TBtnLaunch, DataModule->ActRFLaunch},
  };
  for (const auto& [control, action] : buttons) control->SetAction(action);

  const std::pair<TMenuItem*, TBasicAction*> items[] = {
      {MnuFileModsScan, DataModule->ActModsScan},
      {MnuFileShowroomsAdd, DataModule->ActShowroomsAdd},
      {MnuFileShowroomsEdit, DataModule->ActShowroomsEdit},
      {MnuFileShowroomsDelete, DataModule->ActShowroomsDelete},
      {MnuFileShowroomsCreatePkg, DataModule->ActShowroomsCreatePkg},
      {MnuFileShowroomsImportPkg, DataModule->ActShowroomsImportPkg},
      {MnuFileLaunchTelemetry, DataModule->ActFileLaunchTelemetry},
      {MnuFileSaveModSettings, DataModule->ActFileSaveModSettings},
      {MnuFileExit, DataModule->ActFileExit},
      {MnuEditPrefs, DataModule->ActEditPrefs},
      {MnuViewTBMain, DataModule->ActViewTBMain},
      {MnuViewTBRF, DataModule->ActViewTBRF},
      {MnuViewSBar, DataModule->ActViewSBar},
      {MnuRFLaunch, DataModule->ActRFLaunch},
      {MnuRFLaunchCmdLine, DataModule->ActRFLaunchCmdLine},
      {MnuRFConfig, DataModule->ActRFConfig},
      {MnuRFBrowseDir, DataModule->ActRFBrowseDir},
      {MnuHelpTopics, DataModule->ActHelpTopics},
      {MnuHelpRFReadme, DataModule->ActHelpRFReadme},
      {MnuHelpRFManual, DataModule->ActHelpRFManual},
      {MnuHelpFWallGuide, DataModule->ActHelpFWallGuide},
      {MnuHelpChkUpdates, DataModule->ActHelpChkUpdates},
      {MnuHelpAbout, DataModule->ActHelpAbout},
      {PMnuShowroomsAdd, DataModule->ActShowroomsAdd},
      {PMnuShowroomsEdit, DataModule->ActShowroomsEdit},
      {PMnuShowroomsDelete, DataModule->ActShowroomsDelete},
      {PMnuShowroomsCreatePkg, DataModule->ActShowroomsCreatePkg},
      {PMnuShowroomsImportPkg, DataModule->ActShowroomsImportPkg},
      {PMnuLaunchRF, DataModule->ActRFLaunch},
      {PMnuLaunchRFCmdLine, DataModule->ActRFLaunchCmdLine},
      {PMnuTrayIconChkUpdates, DataModule->ActHelpChkUpdates},
      {PMnuTrayIconAbout, DataModule->ActHelpAbout},
      {PMnuTrayIconExit, DataModule->ActFileExit},
      {PMnuTelemetryLaunch, DataModule->ActFileLaunchTelemetry},
      {PMnuTelemetryImport, DataModule->ActFileImportTelemetryData},
  };
  for (const auto& [item, action] : items) item->SetAction(action);
}

// ---------------------------------------------------------------------------
// The window's own handlers

void TFrmMain::FormCreate(TObject*) {
  // The application's minimise and restore events are assigned here, replacing any handler set
  // before.
  Application->OnMinimize = [this](TObject* Sender) { ApplicationMinimize(Sender); };
  Application->OnRestore = [this](TObject* Sender) { ApplicationRestore(Sender); };
  // Starts the auto-hint pane empty.
  SBarPaneAutoHint->SetCaption("");
}

void TFrmMain::FormDestroy(TObject*) {}

void TFrmMain::FormShow(TObject*) {
  // Separators take their line colour from the data module's menu styler, so DMod must exist
  // before the window is first shown.
  const TColor lineColor = DMod->TBOStyler->OxMenuStyler()->Separator()->GetColor(0);
  for (TOxToolBarSeparator* separator : {TBMainSep1, TBMainSep2, TBRFSep1, TBRFSep2}) {
    separator->SetLineColor(lineColor);
    separator->SetHeight(20);
  }
  // Centres the preview: with the 484 by 176 panel and 213 by 160 image, top is 88 - 80 = 8 and
  // left is 242 - 106 = 136, integer division dropping the half pixel.
  ImgShowroomPreview->SetTop(PnlShowroomPreviewImg->Height() / 2 - ImgShowroomPreview->Height() / 2);
  ImgShowroomPreview->SetLeft(PnlShowroomPreviewImg->Width() / 2 - ImgShowroomPreview->Width() / 2);
  // Focus is set only when the list can take it, as a hidden or disabled list cannot.
  if (ListMods->CanFocus()) ListMods->SetFocus();
}

// Handled becomes true only when the menu toolbar took the key as a shortcut.
void TFrmMain::FormShortCut(TMessage& Msg, bool& Handled) { Handled = ToolBarMenu->IsMenuShortCut(Msg); }

void TFrmMain::ListModsClick(TObject*) {
  if (!HasSelection(ListMods)) return;
  // Logs the shown name before the data module shows the selected mod.
  DMod->WriteLog(0, "MODS", "Mod selection change: " + ListMods->Items()->Strings(ListMods->ItemIndex()));
  DMod->ShowSelectedMod(true);
}

// Launches through ActRFLaunch, the same action as the launch button.
void TFrmMain::ListModsDblClick(TObject*) { DMod->ActRFLaunch->Execute(); }

void TFrmMain::ListShowroomsClick(TObject*) {
  if (!HasSelection(ListShowrooms)) return;
  DMod->WriteLog(0, "SHOWROOMS",
                 "New showroom selected: " + ListShowrooms->Items()->Strings(ListShowrooms->ItemIndex()));
  DMod->ShowSelectedShowroom(true);
}

// A double-click on empty space, with nothing selected, opens no editor.
void TFrmMain::ListShowroomsDblClick(TObject*) {
  if (HasSelection(ListShowrooms)) DMod->ActShowroomsEdit->Execute();
}

// Shows whatever icon DlgTaskGenOK holds, which ShowErrorDialog leaves at information.
void TFrmMain::ShowGeneralMessage(const String& Instruction, const String& Content) {
  DlgTaskGenOK->SetMainInstruction(Instruction);
  DlgTaskGenOK->SetContent(Content);
  DlgTaskGenOK->Execute();
}

// Returns whether the notes may be saved. A missing or unnamed file gives an empty, writable memo
// and true, so new notes can be saved; Reading runs only when a file is actually read. A read
// error puts its message in the memo, makes it read-only and returns false.
bool LoadNotes(TEcMemo& Memo, const String& FileName, const std::function<void()>& Reading) {
  Memo.SetReadOnly(false);
  Memo.Clear();
  if (FileName.empty() || !FileExists(FileName)) return true;
  if (Reading) Reading();
  try {
    Memo.Lines()->LoadFromFile(FileName, ReadBound::Text);
    return true;
  } catch (const Exception& E) {
    Memo.SetText("These notes cannot be read.\r\n" + E.Message());
    Memo.SetReadOnly(true);
    return false;
  }
}

// A read-only memo holds the read error, not notes, so its text is not handed out.
String LoadedNotes(const TEcMemo& Memo) { return Memo.ReadOnly() ? String() : Memo.Text(); }

void TFrmMain::ShowNotes(TEcMemo* Memo, TEcButton* SaveButton, const String& FileName,
                         const std::function<void()>& Reading) {
  // The save button follows LoadNotes' result, so notes that failed to load cannot be saved over
  // the file.
  SaveButton->SetEnabled(LoadNotes(*Memo, FileName, Reading));
}

void TFrmMain::SaveNotes(TEcMemo* Memo, const String& FileName, const String& Category, const String& What) {
  DMod->WriteLog(0, Category, "Saving " + What + " notes: " + FileName);
  // A save error is not caught here; the alert appears only once the file has been written.
  Memo->Lines()->SaveToFile(FileName);
  DMod->ShowAlert("Notes Saved", "Your notes for this " + What + " have been saved.", kConfirmationImage);
}

void TFrmMain::BtnModSaveNotesClick(TObject*) {
  if (!HasSelection(ListMods)) {
    ShowGeneralMessage("No Mod Selected", "Please select a mod from the list to save the notes for.");
    return;
  }
  // The list box and RFMList are read at the same index, so both must list the mods in the same
  // order.
  const String& name = DMod->RFMList->Strings(ListMods->ItemIndex());
  SaveNotes(MemoModNotes, ModDatabaseFolder(DMod->DataStorePath, name) + "modnotes.dat", "MODS", "mod");
}

void TFrmMain::BtnShowroomSaveNotesClick(TObject*) {
  if (!HasSelection(ListShowrooms)) {
    ShowGeneralMessage("No Showroom Selected", "Please select a showroom from the list to save the notes for.");
    return;
  }
  const String& name = DMod->ShowroomList->Strings(ListShowrooms->ItemIndex());
  // An empty folder means the name cannot name a folder of the showroom database; the notes are
  // then not saved and an error dialog explains why.
  const String folder = ListedShowroomFolder(DMod->DataStorePath, name);
  if (folder.empty()) {
    DMod->ShowErrorDialog("Invalid Showroom Name", UnsafeShowroomNameText(name, "Its notes are not saved."));
    return;
  }
  SaveNotes(MemoShowroomNotes, folder + "showroomnotes.dat", "SHOWROOMS", "showroom");
}

void TFrmMain::DlgTaskDeleteShowroomCommonButtonClick(TObject*, TSDCTaskDialogCommonButton AButtonId, bool&) {
  if (AButtonId == tdcbYes) DMod->DeleteSelectedShowroom();
}

// Besides the button and the File menu group, the four showroom actions, including
// ActShowroomsInstall, follow the same state.
void TFrmMain::SetShowroomGroupEnabled(bool Enabled) {
  TBtnShowrooms->SetEnabled(Enabled);
  MnuFileShowrooms->SetEnabled(Enabled);
  for (TAction* action : {DMod->ActShowroomsAdd, DMod->ActShowroomsDelete, DMod->ActShowroomsEdit,
                          DMod->ActShowroomsInstall})
    action->SetEnabled(Enabled);
}

void TFrmMain::SetModGroupEnabled(bool Enabled) {
  MnuFileMods->SetEnabled(Enabled);
  DMod->ActModsScan->SetEnabled(Enabled);
}

bool TFrmMain::RFactorExecutableExists() const {
  // An empty root counts as no executable; otherwise the root, given a trailing delimiter, is
  // joined with rFactor.exe and matched to its spelling on disk.
  const String root = DMod->RFCore->RootPath();
  return !root.empty() && FileExists(ResolveRFactorPath(IncludeTrailingPathDelimiter(root) + "rFactor.exe"));
}

// The showroom group is on only for the Showrooms tab. On the Mods tab the mod group is enabled
// when rFactor.exe exists and otherwise left as it was; any other tab disables it. Saving mod
// settings is disabled on every change, and the settings pages get their save button placed.
void TFrmMain::PgMainChange(TObject*) {
  TEcTabSheet* page = PgMain->ActivePage();
  const bool settingsPage = page == TabModSettingsGeneral || page == TabModSettingsDisplay;
  SetShowroomGroupEnabled(page == TabShowrooms);
  if (page == TabMods) {
    if (RFactorExecutableExists()) SetModGroupEnabled(true);
  } else {
    SetModGroupEnabled(false);
  }
  DMod->ActFileSaveModSettings->SetEnabled(false);
  if (settingsPage) PlaceSaveButton(page);
}

void TFrmMain::ToolBarMainOptionClick(TObject*, TPoint, TPoint) { PMenuToolBars->SetTag(0); }

void TFrmMain::ToolBarRFOptionClick(TObject*, TPoint, TPoint) { PMenuToolBars->SetTag(1); }

// Hides the toolbar the option click recorded and unchecks its View action so the menu shows it
// hidden; any other tag does nothing.
void TFrmMain::PMnuToolBarsHideTBClick(TObject*) {
  switch (PMenuToolBars->Tag()) {
    case 0:
      ToolBarMain->SetVisible(false);
      DMod->ActViewTBMain->SetChecked(false);
      break;
    case 1:
      ToolBarRF->SetVisible(false);
      DMod->ActViewTBRF->SetChecked(false);
      break;
    default:
      break;
  }
}

void TFrmMain::ComeForward() {
  Application->Restore();
  Application->BringToFront();
}

void TFrmMain::PMnuTrayIconRestoreClick(TObject*) {
  Application->Restore();
  // Unlike ComeForward, this also gives the window focus after raising it.
  BringApplicationForward();
}

void TFrmMain::BringApplicationForward() {
  Application->BringToFront();
  SetFocus();
}

// True only when the setting is on and the system offers a tray.
bool TFrmMain::MinimisesToTray() const { return DMod->MinimiseWhenLaunching && TTrayIcon::TrayAvailable(); }

void TFrmMain::ApplicationMinimize(TObject*) {
  if (!MinimisesToTray()) return;
  DMod->TrayIcon->SetVisible(true);
  // The tray icon is shown and the application window hidden; without the tray the minimise goes
  // on as usual.
  ShowWindow(Application->Handle(), SW_HIDE);
}

void TFrmMain::ApplicationRestore(TObject*) {
  // Only the setting is checked here, not tray availability; the window is brought forward in
  // every case.
  if (DMod->MinimiseWhenLaunching) {
    DMod->TrayIcon->SetVisible(false);
    ShowWindow(Application->Handle(), SW_SHOW);
  }
  BringApplicationForward();
}
