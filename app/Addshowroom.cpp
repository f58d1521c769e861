// The add showroom dialog, the window both showroom dialogs share, and the
// scene-file patch of the showroom record.

#include "app/Addshowroom.h"

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/ShowroomDatabase.h"
#include "app/ShowroomPackage.h"
#include "components/settings/SDCIniCtrl.h"
#include "framework/core/FileSystem.h"

namespace {

// Each filter alternates a description and its patterns with "|"; BrowseInto selects index 1, the
// first pair, so the preview dialog opens on all known formats.
const char* const kMASFilter = "MAS files (*.mas)|*.mas";
const char* const kSCNFilter = "SCN files (*.scn)|*.scn";
const char* const kPreviewFilter =
    "All known formats (*.jpg,*.jpeg,*.bmp,*.png,*.tga,*.targa)|*.jpg;*.jpeg;*.bmp;*.png;*.tga;*.targa|"
    "JPEG images (*.jpg,*.jpeg)|*.jpg;*.jpeg|BMP images (*.bmp)|*.bmp|PNG images (*.png)|*.png|"
    "Targa images (*.tga,*.targa)|*.tga;*.targa";

// This is compared with the upper-cased first eight characters of a line, so it must stay upper
// case and exactly eight characters long.
const char* const kMASKey = "MASFILE=";

// Every message of both dialogs goes to the data module's log with the same first argument, under
// the category given.
void Log(const String& Category, const String& Message) { DMod->WriteLog(0, Category, Message); }

}  // namespace

void PatchSceneFile(const String& FileName, const String& MASFile) {
  TStringList lines;
  lines.LoadFromFile(FileName, ReadBound::Text);
  // Example: the trimmed line "masfile=old.mas" matches, and the whole line, indent included,
  // becomes "MASFile=garage.mas"; a line shorter than eight characters never matches.
  for (int i = 0; i < lines.Count(); ++i) {
    const String line = Trim(lines.Strings(i));
    if (line.empty() || line.starts_with("//") || UpperCase(line.substr(0, 8)) != kMASKey) continue;
    lines.SetStrings(i, "MASFile=" + MASFile);
    break;
  }
  // The file is saved even when no line matched.
  lines.SaveToFile(FileName);
}

// ---------------------------------------------------------------------------
// The window both dialogs share

TShowroomDialog::TShowroomDialog(TComponent* AOwner, const String& Caption) : TForm(AOwner) {
  // Caption is captured by reference, which holds only while InitializeComponents runs the lambda
  // before this constructor returns.
  InitializeComponents([this, &Caption] { BuildComponents(Caption); });
}

TShowroomDialog::~TShowroomDialog() { DoDestroy(); }

void TShowroomDialog::BuildComponents(const String& Caption) {
  SetCaption(Caption);
  SetBorderStyle(TFormBorderStyle::bsDialog);
  // Four 49-high groups sit at tops 8, 62, 116 and 170 (54 apart), and the notes group runs from
  // 224 to 424. The buttons sit at 432, leaving 432 + 23 + 8 = 463 for the client height.
  SetClientSize({297, 463});
  SetPosition(TPosition::poMainFormCenter);
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

  EditName = NewField("EditName", " Showroom Name ", 8, "");
  // The name is typed, not browsed, so its button is hidden; the other three fields keep theirs
  // for BrowseInto.
  EditName->SetButtonVisible(TEcCustomButtonEdit::MainIndex, false);
  EditMASFile = NewField("EditMASFile", " MAS File ", 62, "Browse for the showroom's .MAS file.");
  EditSCNFile = NewField("EditSCNFile", " SCN File ", 116, "Browse for the showroom's VView.SCN file.");
  EditPreviewImg = NewField("EditPreviewImg", " Optional Preview Image ", 170,
                            "Browse for an optional preview image for this showroom.");
  TEcGroupBox* notes = NewGroup(" Optional Notes ", 224, 200);
  MemoNotes = new TEcMemo(this);
  MemoNotes->SetName("MemoNotes");
  MemoNotes->SetParent(notes);
  MemoNotes->SetBounds(10, 20, 261, 168);
  MemoNotes->SetScrollBars(TScrollStyle::ssVertical);

  // OK gets no modal result here, so a check that refuses in its click handler keeps the dialog
  // open.
  BtnOK = new TEcButton(this);
  BtnOK->SetName("BtnOK");
  BtnOK->SetParent(this);
  BtnOK->SetBounds(133, 432, 75, 23);
  BtnOK->SetCaption("OK");
  BtnOK->SetDefault(true);
  BtnCancel = new TEcButton(this);
  BtnCancel->SetName("BtnCancel");
  BtnCancel->SetParent(this);
  BtnCancel->SetBounds(214, 432, 75, 23);
  BtnCancel->SetCaption("Cancel");
  // Cancel closes with mrCancel and answers the Escape key without any handler of its own.
  BtnCancel->SetCancel(true);
  BtnCancel->SetModalResult(mrCancel);

  DlgTaskMissingInfo = NewErrorDialog("DlgTaskMissingInfo");
  DlgTaskMissingInfo->SetMainInstruction("Missing Information");
  DlgTaskMissingInfo->SetContent("Some fields have not been completed.");
  // The listed fields are exactly those RequiredFieldMissing checks; the preview and notes are
  // optional.
  DlgTaskMissingInfo->SetExpandedInformation("The following fields are required:\n\nShowroom Name\nMAS File\nSCN File");
  DlgTaskMissingInfo->SetExpandedControlText("Less");
  DlgTaskMissingInfo->SetCollapsedControlText("More...");
  DlgTaskGenError = NewErrorDialog("DlgTaskGenError");
  // Its instruction and content are set anew by ShowError before each Execute.
  DlgTaskGenError->SetFlags({tdfEnableHyperlinks});
  DlgOpen = new TOpenDialog(this);
  DlgOpen->SetName("DlgOpen");
  SetActiveControl(EditName);
}

TEcGroupBox* TShowroomDialog::NewGroup(const String& Caption, int Top, int Height) {
  auto* group = new TEcGroupBox(this);
  // Only the form's direct children count, and the fields and memo are parented to the groups. The
  // five groups therefore come out as EcGroupBox1 to EcGroupBox5, and the buttons, made after
  // them, do not shift the numbers.
  group->SetName("EcGroupBox" + IntToStr(ControlCount() + 1));
  group->SetParent(this);
  group->SetBounds(8, Top, 281, Height);
  group->SetCaption(Caption);
  return group;
}

TEcButtonEdit* TShowroomDialog::NewField(const char* Name, const String& GroupCaption, int Top,
                                         const String& BrowseHint) {
  TEcGroupBox* group = NewGroup(GroupCaption, Top, 49);
  auto* field = new TEcButtonEdit(this);
  field->SetName(Name);
  field->SetParent(group);
  // Fields are 261 wide at 10 inside 281-wide groups, leaving a 10-pixel margin on each side.
  field->SetBounds(10, 18, 261, 21);
  field->SetText("");
  field->SetButtonHint(TEcCustomButtonEdit::MainIndex, BrowseHint);
  field->SetShowHint(true);
  return field;
}

TSDCTaskDialog* TShowroomDialog::NewErrorDialog(const char* Name) {
  auto* dialog = new TSDCTaskDialog(this);
  dialog->SetName(Name);
  dialog->SetTitle("Vornaxis");
  dialog->SetMainIcon(tdiError);
  return dialog;
}

// Pairs with FormClose, which turns the pane back on and logs the closing under the same caption.
void TShowroomDialog::StartShowing() {
  FrmMain->SBarPaneAutoHint->SetAutoHint(false);
  FrmMain->SBarPaneAutoHint->SetCaption("");
  Log("CORE", "Window open: " + Caption());
}

void TShowroomDialog::FormClose(TObject*, TCloseAction&) {
  FrmMain->SBarPaneAutoHint->SetAutoHint(true);
  Log("CORE", "Window close: " + Caption());
}

// Trimming makes a field of blanks count as empty in RequiredFieldMissing and keeps outer blanks
// out of names and paths.
String TShowroomDialog::Field(const TCustomEdit* Edit) { return Trim(Edit->Text()); }

bool TShowroomDialog::BrowseInto(TEcButtonEdit* Edit, const String& Title, const String& Filter,
                                 const String& DefaultExt) {
  const String current = Field(Edit);
  DlgOpen->SetTitle(Title);
  DlgOpen->SetFilter(Filter);
  DlgOpen->SetFilterIndex(1);
  DlgOpen->SetDefaultExt(DefaultExt);
  // Example: a field holding "C:\Shows\garage.mas" opens in "C:\Shows\" proposing "garage.mas"; an
  // empty field gives an empty folder and name.
  DlgOpen->SetInitialDir(ExtractFilePath(current));
  DlgOpen->SetFileName(ExtractFileName(current));
  // On cancel the field keeps its old text.
  if (!DlgOpen->Execute()) return false;
  Edit->SetText(DlgOpen->FileName());
  return true;
}

bool TShowroomDialog::BrowseMASFile() {
  return BrowseInto(EditMASFile, "Browse for the showroom's .MAS file", kMASFilter, ".mas");
}

bool TShowroomDialog::BrowseSCNFile() {
  return BrowseInto(EditSCNFile, "Browse for the showroom's VView.SCN file", kSCNFilter, ".scn");
}

bool TShowroomDialog::RequiredFieldMissing() {
  if (!Field(EditName).empty() && !Field(EditMASFile).empty() && !Field(EditSCNFile).empty()) return false;
  DlgTaskMissingInfo->Execute();
  return true;
}

void TShowroomDialog::ShowError(const String& Instruction, const String& Content) {
  DlgTaskGenError->SetMainInstruction(Instruction);
  DlgTaskGenError->SetContent(Content);
  DlgTaskGenError->Execute();
}

bool TShowroomDialog::NameRefused(const String& Name, bool FolderMayExist, const String& Category) {
  // The folder is worked out before the checks because the last check tests whether it already
  // exists on disk.
  const String folder = ShowroomFolder(DMod->DataStorePath, Name);
  // The checks run in this order, and only the first refusal is shown.
  if (DMod->ShowroomList->IndexOf(Name) >= 0) {
    Log(Category, "Duplicate showroom name: " + Name);
    ShowError("Duplicate Showroom Name",
              "The name chosen for this showroom already exists in the database.\nPlease choose another name.");
  } else if (!IsSafeShowroomName(Name)) {
    ShowError("Invalid Showroom Name",
              "The name chosen for this showroom cannot name a folder.\nPlease choose a name without \"/\", \"\\\", "
              "\":\" or control characters that does not end in a dot or a blank.");
  } else if (!FolderMayExist && FileGetAttr(ExcludeTrailingPathDelimiter(folder)) != -1) {
    ShowError("Duplicate Showroom Name", "A showroom folder of this name already exists in the database:\n" +
                                             folder + "\nPlease choose another name.");
  } else {
    return false;
  }
  // The name is selected so the user can type a replacement at once.
  EditName->SetFocus();
  EditName->SelectAll();
  return true;
}

bool TShowroomDialog::ImportFile(const String& Source, const String& Target) {
  if (CopyFile(Source, Target, false)) return true;
  ShowError("Copy Failed", "The file could not be copied into the showroom database:\n" + Source);
  return false;
}

// ---------------------------------------------------------------------------
// The add dialog

TFrmAddShowroom::TFrmAddShowroom(TComponent* AOwner) : TShowroomDialog(AOwner, "Add Showroom") {
  // The base constructor has built every control by now, so the add dialog's handlers can be bound
  // to them.
  SetName("FrmAddShowroom");
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  EditMASFile->OnButtonClick = [this](TObject* Sender) { EditMASFileButtonClick(Sender); };
  EditSCNFile->OnButtonClick = [this](TObject* Sender) { EditSCNFileButtonClick(Sender); };
  EditPreviewImg->OnButtonClick = [this](TObject* Sender) { EditPreviewImgButtonClick(Sender); };
  BtnOK->OnClick = [this](TObject* Sender) { BtnOKClick(Sender); };
}

void TFrmAddShowroom::FormShow(TObject*) {
  StartShowing();
  // Every field and the notes are cleared at each show, so the dialog never opens with earlier
  // input.
  for (TEcButtonEdit* field : {EditName, EditMASFile, EditSCNFile, EditPreviewImg}) field->SetText("");
  MemoNotes->Clear();
  SetActiveControl(EditName);
}

void TFrmAddShowroom::EditMASFileButtonClick(TObject*) { BrowseMASFile(); }

void TFrmAddShowroom::EditSCNFileButtonClick(TObject*) { BrowseSCNFile(); }

// The default extension matches the kind of preview file the record keeps.
void TFrmAddShowroom::EditPreviewImgButtonClick(TObject*) {
  BrowseInto(EditPreviewImg, "Browse for an optional preview image file", kPreviewFilter, ".jpg");
}

void TFrmAddShowroom::BtnOKClick(TObject*) {
  if (RequiredFieldMissing()) return;
  // Only the MAS and SCN files must exist; a named preview that is missing is skipped without an
  // error in CreateRecord.
  if (!FileExists(Field(EditMASFile)) || !FileExists(Field(EditSCNFile))) {
    ShowError("Missing Files.",
              "One or more of the files specified doesn't exist.\nPlease check the files and amend where appropriate.");
    return;
  }
  // The list is saved at exit only once loaded: it must hold what the
  // database holds before a showroom joins it.
  if (!DMod->ShowroomListLoaded) DMod->LoadShowroomDatabase();
  const String name = Field(EditName);
  // A folder left over outside the list is taken over, as its name is free.
  if (NameRefused(name, true, "SHOWROOMS_ADD")) return;
  // A failed record leaves its folder and any files already copied, but the name stays unlisted.
  // Because NameRefused was called with FolderMayExist true, a retry under the same name takes
  // that folder over.
  if (!CreateRecord(name, ShowroomFolder(DMod->DataStorePath, name))) return;
  // The name joins the list only after the record is complete; the main window's showroom controls
  // are then refilled from the grown list.
  DMod->ShowroomList->Add(name);
  FillShowroomControls(*FrmMain, *DMod->ShowroomList, ShownShowroom(*FrmMain));
  // Only here does the dialog close with mrOk.
  SetModalResult(mrOk);
}

bool TFrmAddShowroom::CreateRecord(const String& Name, const String& Folder) {
  const String mas = Field(EditMASFile);
  const String masName = ExtractFileName(mas);
  // An existing folder, such as one left by an earlier attempt, is reused without being emptied.
  if (!DirectoryExists(Folder)) {
    Log("SHOWROOMS_ADD", "Creating showroom db dir: " + Folder);
    TFileFailure failure;
    if (!CreateDir(Folder, failure)) {
      ShowError("Folder Not Created",
                "The showroom's folder could not be created in the database:\n" + Folder + "\n" + failure.Reason);
      return false;
    }
  }
  // The MAS file keeps its own name in the folder: "C:\Shows\garage.mas" becomes Folder +
  // "garage.mas".
  Log("SHOWROOMS_ADD", "Importing MAS file: " + mas + " -> " + Folder + masName);
  if (!ImportFile(mas, Folder + masName)) return false;
  const String scn = Field(EditSCNFile);
  // The scene file is always stored as VView.SCN, whatever its source name.
  const String scene = Folder + kShowroomSceneFile;
  Log("SHOWROOMS_ADD", "Importing SCN file: " + scn + " -> " + scene);
  if (!ImportFile(scn, scene)) return false;
  Log("SHOWROOMS_ADD", "Updating SCN file for MASFile entry.");
  // The scene must name the MAS file by its bare name, since both now sit in the same folder; the
  // patch changes the copy, never the user's source file.
  PatchSceneFile(scene, masName);
  Log("SHOWROOMS_ADD", "SCN file updated.");
  const String preview = Field(EditPreviewImg);
  if (!preview.empty() && FileExists(preview)) {
    Log("SHOWROOMS_ADD", "Converting preview image: " + preview + " -> " + Folder + kShowroomPreviewFile);
    // The preview goes through the data module's ConvertImage with the record's preview.jpg as
    // target.
    DMod->ConvertImage(preview, Folder + kShowroomPreviewFile, 1, 98);
  }
  // Notes of only blanks write no file.
  if (!Trim(MemoNotes->Text()).empty()) {
    Log("SHOWROOMS_ADD", "Saving showroom notes: " + Folder + kShowroomNotesFile);
    MemoNotes->Lines()->SaveToFile(Folder + kShowroomNotesFile);
  }
  Log("SHOWROOMS_ADD", "Writing showroom INI: " + Folder + kShowroomIniFile);
  // The data module's single INI control is pointed at this record's file, so the writes below
  // land there.
  TSDCIniCtrl* ini = DMod->IniShowroom;
  ini->SetIniFile(Folder + kShowroomIniFile);
  // The three writes are grouped in one batch and committed together.
  TIniUpdate batch(*ini);
  ini->WriteString("Showroom", "Name", Name);
  ini->WriteString("Showroom", "MASFile", masName);
  // Both file names are stored bare, relative to the record's folder.
  ini->WriteString("Showroom", "SCNFile", kShowroomSceneFile);
  batch.Commit();
  return true;
}

void TDMod::ActShowroomsAddExecute(TObject*) {
  // The dialog lives on the stack with the main window as owner and is destroyed when ShowModal
  // returns.
  TFrmAddShowroom dialog(FrmMain);
  dialog.ShowModal();
}
