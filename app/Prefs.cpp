/*
 * Builds the preferences dialog in code, fills it from the data module's fields when it is shown,
 * and writes them back when OK is pressed. The dialog's Tag is 0 while ShowSettings fills the
 * controls and 1 afterwards, so the window check group's change handler acts only on the user's
 * clicks. OK refuses a root that holds no rFactor.exe and keeps the dialog open; a root that
 * differs from the stored one is scanned for mods and its controller and player profiles are
 * loaded. The browse buttons use a folder, a file and a font dialog that the form owns.
 */
#include "app/Prefs.h"

#include <memory>
#include <utility>

#include "app/Datamodule.h"
#include "app/FormControls.h"
#include "app/LauncherActions.h"
#include "app/Main.h"
#include "app/ProfileEditor.h"
#include "components/simfiles/NxApplicationData.h"
#include "components/simfiles/NxRFactorCore.h"
#include "framework/core/FileSystem.h"

namespace {

// An item of a check group: its check state and its hint.
struct TCheckItem {
  bool Checked;
  const char* Hint;
};

// Item N sets the check, hint and hint display of check N, so the list's order must match the
// captions the group was built with.
void ShowCheckItems(TEcCheckGroup* Group, std::initializer_list<TCheckItem> Items) {
  int index = 0;
  for (const TCheckItem& item : Items) {
    TEcGroupCheck* check = Group->GetItemCheck(index++);
    check->SetChecked(item.Checked);
    check->SetHint(item.Hint);
    check->SetShowHint(true);
  }
}

// Root must already end with the delimiter; both callers append it before asking.
bool HasRFactorExecutable(const String& Root) { return FileExists(RFactorRootFile(Root, "rFactor.exe")); }

// The window items.
constexpr int kRememberPosition = 0;
// These indexes follow the order of the captions passed to NewCheckGroup for ChkGrpWindowGen in
// BuildComponents.
constexpr int kCloseWhenLaunching = 1;
constexpr int kMinimiseWhenLaunching = 2;
// The global mod items.
constexpr int kDisableNetworkPlay = 0;
// Indexes of the captions passed for ChkGrpGlobalModGen, in the same order.
constexpr int kRebuildHATFiles = 1;

}  // namespace

// ---------------------------------------------------------------------------
// Building the dialog

TFrmPrefs::TFrmPrefs(TComponent* AOwner) : TForm(AOwner) { InitializeComponents([this] { BuildComponents(); }); }

TFrmPrefs::~TFrmPrefs() { DoDestroy(); }

// The page joins PgPrefs through SetPageControl, so PgPrefs must exist before the first page is
// made; BuildComponents creates it first.
TEcTabSheet* TFrmPrefs::NewPage(const char* Name, const String& Caption) {
  auto* page = new TEcTabSheet(this);
  page->SetName(Name);
  page->SetPageControl(PgPrefs);
  page->SetCaption(Caption);
  return page;
}

TEcGroupBox* TFrmPrefs::NewGroup(TWinControl* Parent, const char* Name, const String& Caption,
                                 const TRect& Bounds) {
  auto* group = NewFormControl<TEcGroupBox>(this, Parent, Name, Bounds);
  group->SetCaption(Caption);
  return group;
}

// Every button edit takes the same bounds inside its group, which fit the 56-pixel groups it is
// placed in.
TEcButtonEdit* TFrmPrefs::NewButtonEdit(TWinControl* Parent, const char* Name, TButtonKind Kind) {
  auto* edit = NewFormControl<TEcButtonEdit>(this, Parent, Name, Bounds(10, 20, 297, 21));
  edit->SetButtonKind(TEcCustomButtonEdit::MainIndex, Kind);
  edit->SetShowHint(true);
  return edit;
}

TEcCheckGroup* TFrmPrefs::NewCheckGroup(TWinControl* Parent, const char* Name, const String& Caption, int Height,
                                        std::initializer_list<String> Items) {
  // Each check group sits at the top of its own page; the caller's height fits the item count, 84
  // for three items and 64 for two.
  auto* group = NewFormControl<TEcCheckGroup>(this, Parent, Name, Bounds(8, 8, 317, Height));
  group->SetCaption(Caption);
  for (const String& item : Items) group->Items()->Add(item);
  group->SetShowHint(true);
  return group;
}

TSDCButton* TFrmPrefs::NewButton(const char* Name, const String& Caption, int Left) {
  // All buttons share one row at y 230, below the page control's bottom edge at 220 and inside the
  // client height of 263.
  auto* button = NewFormControl<TSDCButton>(this, this, Name, Bounds(Left, 230, 75, 25));
  button->SetCaption(Caption);
  return button;
}

void TFrmPrefs::BuildComponents() {
  SetName("FrmPrefs");
  SetCaption("Preferences");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetClientSize({353, 263});
  SetPosition(TPosition::poScreenCenter);
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
  // The handlers capture this and reach the form's own methods, so they are set only on the form
  // they belong to.
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

  // Created before any page, since NewPage attaches each page to it.
  PgPrefs = NewFormControl<TEcPageControl>(this, this, "PgPrefs", Bounds(6, 6, 341, 214));

  TabRFactor = NewPage("TabRFactor", "rFactor");
  GrpRFRoot = NewGroup(TabRFactor, "GrpRFRoot", " rFactor Root Path ", Bounds(8, 8, 317, 56));
  EditRFRoot = NewButtonEdit(GrpRFRoot, "EditRFRoot", TButtonKind::bkFolder);
  EditRFRoot->SetHint("Your rFactor installation root directory.");
  EditRFRoot->SetButtonHint(TEcCustomButtonEdit::MainIndex, "Browse for your rFactor root directory.");
  EditRFRoot->OnButtonClick = [this](TObject* Sender) { EditRFRootButtonClick(Sender); };
  GrpCmdlineOpts = NewGroup(TabRFactor, "GrpCmdlineOpts", " Command Line Options", Bounds(8, 72, 317, 56));
  CboCmdlineOpts = NewFormControl<TEcComboBox>(this, GrpCmdlineOpts, "CboCmdlineOpts", Bounds(10, 20, 297, 21));
  CboCmdlineOpts->SetStyle(TComboBoxStyle::csDropDown);
  // The empty first option stands for no extra options; the drop-down style still lets other text
  // be typed.
  for (const char* option : {"", "-trace=1", "-trace=2", "-trace=3"}) CboCmdlineOpts->Items()->Add(option);

  TabWindow = NewPage("TabWindow", "Window");
  ChkGrpWindowGen = NewCheckGroup(TabWindow, "ChkGrpWindowGen", " Window ", 84,
                                  {"Remember position", "Close on launching rFactor",
                                   "Minimise on launching instead of closing"});
  ChkGrpWindowGen->OnChange = [this](TObject* Sender, int Index, TCheckBoxState NewState) {
    ChkGrpWindowGenChange(Sender, Index, NewState);
  };
  GrpWindowEditorFont = NewGroup(TabWindow, "GrpWindowEditorFont", " Editor Font ", Bounds(8, 100, 317, 56));
  EditWindowEditorFont = NewButtonEdit(GrpWindowEditorFont, "EditWindowEditorFont", TButtonKind::bkLookup);
  EditWindowEditorFont->SetAllowKeyEdit(false);
  EditWindowEditorFont->OnButtonClick = [this](TObject* Sender) { EditWindowEditorFontButtonClick(Sender); };

  TabGlobalModSettings = NewPage("TabGlobalModSettings", "Global Mod Settings");
  ChkGrpGlobalModGen = NewCheckGroup(TabGlobalModSettings, "ChkGrpGlobalModGen", " General Settings ", 64,
                                     {"Disable network play", "Always rebuild track HAT files"});

  TabTelemetry = NewPage("TabTelemetry", "Telemetry");
  GrpTelemetryTool = NewGroup(TabTelemetry, "GrpTelemetryTool", " Telemetry Tool ", Bounds(8, 8, 317, 56));
  EditTelemetryTool = NewButtonEdit(GrpTelemetryTool, "EditTelemetryTool", TButtonKind::bkFolder);
  EditTelemetryTool->SetHint("Your preferred 3rd-party telemetry tool.");
  EditTelemetryTool->SetButtonHint(TEcCustomButtonEdit::MainIndex, "Browse for the telemetry tool.");
  EditTelemetryTool->OnButtonClick = [this](TObject* Sender) { EditTelemetryToolButtonClick(Sender); };
  PgPrefs->SetActivePageDefault(TabRFactor);
  PgPrefs->SetActivePage(TabRFactor);

  BtnOK = NewButton("BtnOK", "OK", 191);
  BtnOK->SetDefault(true);
  BtnOK->OnClick = [this](TObject* Sender) { BtnOKClick(Sender); };
  BtnCancel = NewButton("BtnCancel", "Cancel", 272);
  BtnCancel->SetCancel(true);
  // Cancel closes through its modal result alone, so nothing is stored; OK instead goes through
  // BtnOKClick, which sets mrOk only after the root passes.
  BtnCancel->SetModalResult(mrCancel);

  DlgBrowse = new TSDCBrowseDlg(this);
  DlgBrowse->SetName("DlgBrowse");
  DlgBrowse->SetCaption("Browse...");
  // The browse dialog returns file system folders only and offers no button to make a new one.
  DlgBrowse->SetOptions(
      {doReturnFileSysDirs, doStatusText, doShowPath, doEnableOK, doNewGUI, doNewGUINoNewFolderBtn});
  DlgOpen = new TOpenDialog(this);
  DlgOpen->SetName("DlgOpen");
  DlgOpen->SetOptions({TOpenOption::ofOverwritePrompt, TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing});
  DlgFont = new TFontDialog(this);
  DlgFont->SetName("DlgFont");
  DlgFont->SetOptions({TFontDialogOption::fdNoStyleSel});
}

// ---------------------------------------------------------------------------
// Showing and closing

void TFrmPrefs::FormShow(TObject*) {
  // The status pane's auto hint is off while the dialog is open; FormClose turns it back on.
  FrmMain->SBarPaneAutoHint->SetAutoHint(false);
  FrmMain->SBarPaneAutoHint->SetCaption("");
  DMod->WriteLog(0, "CORE", "Window open: " + Caption());
  // The window items keep each other consistent only once they show the
  // stored values.
  SetTag(0);
  ShowSettings();
  SetTag(1);
}

void TFrmPrefs::ShowSettings() {
  EditRFRoot->SetText(DMod->RFCore->RootPath());
  CboCmdlineOpts->SetText(DMod->CmdlineOptions);
  ShowCheckItems(ChkGrpWindowGen, {{DMod->RememberPosition, "Remember window position between sessions."},
                                   {DMod->CloseWhenLaunching, "Close Vornaxis when launching rFactor."},
                                   {DMod->MinimiseWhenLaunching,
                                    "Minimise Vornaxis to a SysTray icon\ninstead of closing when launching "
                                    "rFactor."}});
  // Minimise is enabled only while close is checked, the same rule ChkGrpWindowGenChange keeps
  // once Tag is 1.
  ChkGrpWindowGen->SetItemEnabled(kMinimiseWhenLaunching, DMod->CloseWhenLaunching);
  EditWindowEditorFont->SetText(DMod->EditorFont);
  ShowCheckItems(ChkGrpGlobalModGen,
                 {{DMod->DisableNetworkPlay,
                   "Disabling will result in faster initial loading of\nrFactor especially beneficial for offline "
                   "players."},
                  {DMod->RebuildHATFiles,
                   "Useful for track developers for switching\nbetween development and playing times."}});
  EditTelemetryTool->SetText(DMod->TelemetryTool);
}

void TFrmPrefs::FormClose(TObject*, TCloseAction&) {
  FrmMain->SBarPaneAutoHint->SetAutoHint(true);
  DMod->WriteLog(0, "CORE", "Window close: " + Caption());
}

// ---------------------------------------------------------------------------
// The fields' buttons

void TFrmPrefs::ShowInvalidRoot() {
  // The main window's task dialog is shared; its footer is cleared so it shows no footer from
  // here.
  TSDCTaskDialog* dialog = FrmMain->DlgTaskInvalidRoot;
  dialog->SetFooterText("");
  dialog->Execute();
}

void TFrmPrefs::EditRFRootButtonClick(TObject*) {
  DlgBrowse->SetCaptionTitle("Browse for your rfactor root directory");
  // The dialog starts at the typed path, trimmed of surrounding spaces.
  DlgBrowse->SetSelectedFolder(Trim(EditRFRoot->Text()));
  if (!DlgBrowse->Execute()) return;
  // The delimiter is appended so the tested and stored root have the form BtnOKClick also gives
  // it.
  const String folder = TNxApplicationData::AppendTrailingSlash(DlgBrowse->SelectedFolder());
  // A folder without rFactor.exe leaves the field as it was and shows the invalid-root dialog.
  if (HasRFactorExecutable(folder))
    EditRFRoot->SetText(folder);
  else
    ShowInvalidRoot();
}

void TFrmPrefs::EditTelemetryToolButtonClick(TObject*) {
  const String tool = EditTelemetryTool->Text();
  DlgOpen->SetTitle("Browse for your Telemetry tool");
  DlgOpen->SetFilter("Binary files (*.exe)|*.exe");
  DlgOpen->SetDefaultExt(".exe");
  DlgOpen->SetFileName(tool);
  // The dialog opens in the current tool's folder, with the tool preselected.
  DlgOpen->SetInitialDir(ExtractFilePath(tool));
  if (DlgOpen->Execute()) EditTelemetryTool->SetText(DlgOpen->FileName());
}

void TFrmPrefs::EditWindowEditorFontButtonClick(TObject*) {
  const String text = Trim(EditWindowEditorFont->Text());
  // An empty field lets the dialog start from the font it has.
  if (!text.empty()) {
    // The dialog is set to the font named in the field; the style is cleared since the dialog
    // offers no style choice (fdNoStyleSel).
    const TEditorFont font = ParseEditorFont(text);
    DlgFont->Font()->SetName(font.Name);
    DlgFont->Font()->SetSize(font.Size);
    DlgFont->Font()->SetStyle({});
  }
  // Only the font's name and size are written back to the field, through EditorFontText.
  if (DlgFont->Execute()) EditWindowEditorFont->SetText(EditorFontText(DlgFont->Font()->Name(), DlgFont->Font()->Size()));
}

void TFrmPrefs::ChkGrpWindowGenChange(TObject*, int Index, TCheckBoxState NewState) {
  // While ShowSettings fills the group (Tag 0) the changes only reflect stored values and are left
  // as they come.
  if (Tag() != 1) return;
  const bool checked = NewState == TCheckBoxState::cbChecked;
  // Minimising replaces closing, so it means something only while closing is on.
  if (Index == kCloseWhenLaunching)
    ChkGrpWindowGen->SetItemEnabled(kMinimiseWhenLaunching, checked);
  else if (Index == kMinimiseWhenLaunching && checked)
    ChkGrpWindowGen->SetItemChecked(kCloseWhenLaunching, true);
}

// ---------------------------------------------------------------------------
// Storing

void TFrmPrefs::BtnOKClick(TObject*) {
  // The text is trimmed and given the delimiter first, so a root typed with spaces or without the
  // delimiter is tested and stored in the same form.
  const String root = TNxApplicationData::AppendTrailingSlash(Trim(EditRFRoot->Text()));
  if (!HasRFactorExecutable(root)) {
    ShowInvalidRoot();
    return;
  }
  // Reached only with a valid root; setting mrOk then closes the dialog.
  StoreSettings(root);
  SetModalResult(mrOk);
}

void TFrmPrefs::StoreSettings(const String& Root) {
  // Compared before SetRootPath, after which the two would always be equal.
  const bool changed = Root != DMod->RFCore->RootPath();
  DMod->RFCore->SetRootPath(Root);
  DMod->CmdlineOptions = Trim(CboCmdlineOpts->Text());
  // The scan action and Mods menu are enabled only while the Mods page is shown; away from it a
  // changed root is still scanned by ApplyRoot.
  if (FrmMain->PgMain->ActivePage() == FrmMain->TabMods) {
    DMod->ActModsScan->SetEnabled(true);
    FrmMain->MnuFileMods->SetEnabled(true);
  }
  // Runs after SetRootPath, so the scan and profile loads work on the new root.
  if (changed) ApplyRoot(Root);
  DMod->ActRFLaunch->SetEnabled(true);
  DMod->ActRFLaunchCmdLine->SetEnabled(true);
  DMod->RememberPosition = ChkGrpWindowGen->GetItemChecked(kRememberPosition);
  DMod->CloseWhenLaunching = ChkGrpWindowGen->GetItemChecked(kCloseWhenLaunching);
  DMod->MinimiseWhenLaunching = ChkGrpWindowGen->GetItemChecked(kMinimiseWhenLaunching);
  DMod->EditorFont = Trim(EditWindowEditorFont->Text());
  DMod->DisableNetworkPlay = ChkGrpGlobalModGen->GetItemChecked(kDisableNetworkPlay);
  DMod->RebuildHATFiles = ChkGrpGlobalModGen->GetItemChecked(kRebuildHATFiles);
  DMod->TelemetryTool = Trim(EditTelemetryTool->Text());
  // Evaluated after TelemetryTool has been stored, so the launch action follows the tool just
  // chosen.
  DMod->ActFileLaunchTelemetry->SetEnabled(DMod->TelemetryToolExists());
}

void TFrmPrefs::ApplyRoot(const String& Root) {
  DMod->WriteLog(0, "PREFS", "rFactor root path changed: " + Root);
  // The scan runs by its handler, not through the action: away from the
  // Mods page the action is disabled, and a new root must be scanned all the
  // same.
  DMod->ActModsScanExecute(DMod->ActModsScan);
  // Profiles are reloaded for the new root after its mods have been scanned, and those left out
  // are then reported.
  DMod->LoadControllerProfiles();
  DMod->LoadPlayerProfiles();
  DMod->ReportLeftOutProfiles();
}

// ---------------------------------------------------------------------------
// The data module's action

void TDMod::ActEditPrefsExecute(TObject*) {
  // The unique_ptr deletes the dialog once ShowModal returns; OK has stored the settings by then.
  const std::unique_ptr<TFrmPrefs> dialog(new TFrmPrefs(FrmMain));
  dialog->ShowModal();
}
