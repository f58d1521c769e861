#include "app/Editshowroom.h"

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/ShowroomDatabase.h"
#include "app/ShowroomPackage.h"
#include "components/settings/SDCIniCtrl.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"

namespace {

const char* const kPreviewFilter =
    "All known image formats (*.jpg,*.bmp,*.png,*.tga)|*.jpg;*.bmp;*.png;*.tga|JPEG images (*.jpg)|*.jpg|"
    "BMP images (*.bmp)|*.bmp|PNG images (*.png)|*.png|Targa images (*.tga)|*.tga";

// The pause after each removal of an old MAS or scene file.
constexpr unsigned kRemovalPause = 200;

void Log(const String& Message) { DMod->WriteLog(0, "SHOWROOMS_EDIT", Message); }

// A file of the record that Name may be: a name stored in "showroom.ini"
// that leads outside the record's folder names none of its files.
bool IsRecordFileName(const String& Name) { return IsSafeShowroomName(Name); }

}  // namespace

TFrmEditShowroom::TFrmEditShowroom(TComponent* AOwner) : TShowroomDialog(AOwner, "Edit Showroom") {
  SetName("FrmEditShowroom");
  EditPreviewImg->SetButtonKind(TEcCustomButtonEdit::AltIndex, TButtonKind::bkReject);
  EditPreviewImg->SetButtonHint(TEcCustomButtonEdit::AltIndex, "Clear entry|Clear entry");
  EditPreviewImg->SetButtonVisible(TEcCustomButtonEdit::AltIndex, true);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  EditMASFile->OnButtonClick = [this](TObject* Sender) { EditMASFileButtonClick(Sender); };
  EditSCNFile->OnButtonClick = [this](TObject* Sender) { EditSCNFileButtonClick(Sender); };
  EditPreviewImg->OnButtonClick = [this](TObject* Sender) { EditPreviewImgButtonClick(Sender); };
  EditPreviewImg->OnAltBtnClick = [this](TObject* Sender) { EditPreviewImgAltBtnClick(Sender); };
  BtnOK->OnClick = [this](TObject* Sender) { BtnOKClick(Sender); };
}

void TFrmEditShowroom::FormShow(TObject*) {
  StartShowing();
  EditPreviewImg->SetButtonHint(TEcCustomButtonEdit::AltIndex, "Clear entry|Clear entry");
  FIndex = FrmMain->ListShowrooms->ItemIndex();
  const TStringList& showrooms = *DMod->ShowroomList;
  FName = FIndex >= 0 && FIndex < showrooms.Count() ? showrooms.Strings(FIndex) : String();
  // A hand-edited list may hold a name that leads out of the database.
  FFolder = ListedShowroomFolder(DMod->DataStorePath, FName);
  if (!FFolder.empty() && DirectoryExists(FFolder)) LoadRecord();
  SetActiveControl(EditName);
  EditName->SelectAll();
}

TSDCIniCtrl* TFrmEditShowroom::RecordIni() const {
  // The store is shared: it is pointed at this record before every use.
  DMod->IniShowroom->SetIniFile(FFolder + kShowroomIniFile);
  return DMod->IniShowroom;
}

void TFrmEditShowroom::LoadRecord() {
  Log("Load showroom INI: " + FFolder + kShowroomIniFile);
  TSDCIniCtrl* ini = RecordIni();
  // The listed name finds the folder; the name edited is the one the record
  // stores.
  EditName->SetText(ini->ReadString("Showroom", "Name", ""));
  EditMASFile->SetText(ini->ReadString("Showroom", "MASFile", ""));
  EditSCNFile->SetText(ini->ReadString("Showroom", "SCNFile", ""));
  const bool hasPreview = FileExists(FFolder + kShowroomPreviewFile);
  EditPreviewImg->SetText(hasPreview ? kShowroomPreviewFile : "");
  EditPreviewImg->SetButtonVisible(TEcCustomButtonEdit::AltIndex, hasPreview);
  FNotesRead = LoadNotes(*MemoNotes, FFolder + kShowroomNotesFile);
}

void TFrmEditShowroom::SetPreviewButton(bool Clear) {
  EditPreviewImg->SetButtonKind(TEcCustomButtonEdit::AltIndex, Clear ? TButtonKind::bkReject : TButtonKind::bkAccept);
  EditPreviewImg->SetButtonHint(TEcCustomButtonEdit::AltIndex,
                                Clear ? "Clear entry|Clear entry" : "Reset to current value|Reset to current value");
}

void TFrmEditShowroom::EditMASFileButtonClick(TObject*) {
  if (BrowseMASFile()) Log("New MAS filename: " + EditMASFile->Text());
}

void TFrmEditShowroom::EditSCNFileButtonClick(TObject*) {
  if (BrowseSCNFile()) Log("New SCN filename: " + EditSCNFile->Text());
}

void TFrmEditShowroom::EditPreviewImgButtonClick(TObject*) {
  if (!BrowseInto(EditPreviewImg, "Browse for an optional preview image file", kPreviewFilter, ".jpg")) return;
  Log("New preview image: " + EditPreviewImg->Text());
  SetPreviewButton(true);
}

void TFrmEditShowroom::EditPreviewImgAltBtnClick(TObject*) {
  const bool restore = Field(EditPreviewImg).empty();
  EditPreviewImg->SetText(restore ? kShowroomPreviewFile : "");
  SetPreviewButton(restore);
}

void TFrmEditShowroom::BtnOKClick(TObject*) {
  if (RequiredFieldMissing()) return;
  if (FFolder.empty() || !DirectoryExists(FFolder)) {
    ShowError("Showroom Not Found", "The files of the showroom '" + FName + "' are missing from the database.");
    return;
  }
  const String name = Field(EditName);
  // A change of letter case alone keeps the name the record has.
  const bool rename = UpperCase(name) != UpperCase(RecordIni()->ReadString("Showroom", "Name", ""));
  if (rename && NameRefused(name, false, "SHOWROOMS_EDIT")) return;
  bool masReplaced = false;
  if (!ReplaceMASFile(masReplaced) || !ReplaceSceneFile()) return;
  ReplacePreview();
  SaveNotes();
  // The scene file (a new one too) is made to name a new MAS file; a new
  // scene file alone is kept as it came.
  const String mas = RecordIni()->ReadString("Showroom", "MASFile", "");
  if (masReplaced && IsRecordFileName(mas)) PatchSceneFile(FFolder + kShowroomSceneFile, mas);
  if (rename && !RenameRecord(name)) return;
  FrmMain->ListShowrooms->SetItemIndex(FIndex);
  DMod->ShowSelectedShowroom();
  SetModalResult(mrOk);
}

void TFrmEditShowroom::RemoveOldFile(const String& What, const String& FileName) {
  Log("Removing old " + What + " file: " + FileName);
  DeleteFile(FileName);
  Sleep(kRemovalPause);
}

bool TFrmEditShowroom::ReplaceMASFile(bool& Replaced) {
  const String field = Field(EditMASFile);
  const String stored = RecordIni()->ReadString("Showroom", "MASFile", "");
  if (field == stored || !FileExists(field)) return true;
  const bool storedInRecord = IsRecordFileName(stored);
  // Browsing the record's own file replaces nothing.
  if (storedInRecord && SameFile(field, FFolder + stored)) return true;
  const String newName = ExtractFileName(field);
  Log("Importing new MAS file: " + field + " -> " + FFolder + newName);
  if (!ImportFile(field, FFolder + newName)) return false;
  Log("Updating showroom INI: " + RecordIni()->IniFile());
  RecordIni()->WriteString("Showroom", "MASFile", newName);
  if (storedInRecord && stored != newName) RemoveOldFile("MAS", FFolder + stored);
  Replaced = true;
  return true;
}

bool TFrmEditShowroom::ReplaceSceneFile() {
  const String field = Field(EditSCNFile);
  const String scene = FFolder + kShowroomSceneFile;
  if (ExtractFilePath(field).empty() || !FileExists(field) || SameFile(field, scene)) return true;
  const String stored = RecordIni()->ReadString("Showroom", "SCNFile", "");
  Log("Importing new SCN file: " + field + " -> " + scene);
  if (!ImportFile(field, scene)) return false;
  Log("Updating showroom INI: " + RecordIni()->IniFile());
  RecordIni()->WriteString("Showroom", "SCNFile", kShowroomSceneFile);
  if (IsRecordFileName(stored) && stored != kShowroomSceneFile) RemoveOldFile("SCN", FFolder + stored);
  return true;
}

void TFrmEditShowroom::ReplacePreview() {
  const String field = Field(EditPreviewImg);
  const String preview = FFolder + kShowroomPreviewFile;
  if (field.empty()) {
    if (!FileExists(preview)) return;
    Log("Removing preview image: " + preview);
    DeleteFile(preview);
    return;
  }
  // A bare name (the current preview) and the current preview browsed keep it.
  if (ExtractFilePath(field).empty() || !FileExists(field) || SameFile(field, preview)) return;
  Log("Importing / converting new preview image: " + field + " -> " + preview);
  DMod->ConvertImage(field, preview, 1, 98);
}

void TFrmEditShowroom::SaveNotes() {
  if (!FNotesRead) return;
  const String notes = FFolder + kShowroomNotesFile;
  if (!Trim(MemoNotes->Text()).empty()) {
    Log("Updating notes: " + notes);
    MemoNotes->Lines()->SaveToFile(notes);
  } else if (FileExists(notes)) {
    Log("Removing notes: " + notes);
    DeleteFile(notes);
  }
}

bool TFrmEditShowroom::RenameRecord(const String& Name) {
  const String target = ShowroomFolder(DMod->DataStorePath, Name);
  // The record takes its new name before its folder moves: a name that
  // cannot be stored moves nothing, and a folder that cannot move gets its
  // old name back. Either way the list still finds the record.
  const String stored = RecordIni()->ReadString("Showroom", "Name", "");
  String why;
  if (!StoreRecordName(Name, why)) {
    ShowError("Rename Failed", "The showroom's new name could not be stored:\n" + why);
    return false;
  }
  Log("Renaming showroom: " + FFolder + " -> " + target);
  if (!RenameFile(ExcludeTrailingPathDelimiter(FFolder), ExcludeTrailingPathDelimiter(target))) {
    StoreRecordName(stored, why);
    ShowError("Rename Failed", "The showroom's folder could not be renamed to:\n" + target);
    return false;
  }
  FFolder = target;
  TStringList& showrooms = *DMod->ShowroomList;
  showrooms.SetStrings(FIndex, Name);
  const String file = DMod->ShowroomsFile();
  Log("Updating showrooms db: " + file);
  showrooms.SaveToFile(file);
  FillShowroomControls(*FrmMain, showrooms, ShownShowroom(*FrmMain, FName, Name));
  return true;
}

bool TFrmEditShowroom::StoreRecordName(const String& Name, String& Why) {
  try {
    RecordIni()->WriteString("Showroom", "Name", Name);
    return true;
  } catch (const Exception& E) {
    Why = E.Message();
    return false;
  }
}

void TDMod::ActShowroomsEditExecute(TObject*) {
  if (FrmMain->ListShowrooms->ItemIndex() < 0) return;
  TFrmEditShowroom dialog(FrmMain);
  dialog.ShowModal();
}
