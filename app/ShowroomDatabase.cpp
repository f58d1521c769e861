// The showroom database: its list, the selected showroom, deletion.

#include "app/ShowroomDatabase.h"

#include <exception>

#include "app/BuiltinPictures.h"
#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/ShowroomPackage.h"
#include "components/simfiles/FolderListing.h"

namespace {

// The files of a showroom folder that may go: its subfolders stay, and with
// them the folder itself.
void RemoveShowroomFolder(TDMod& DataModule, const String& Folder) {
  if (!DirectoryExists(Folder)) return;
  for (const TFolderEntry& entry : ListFolder(Folder)) {
    if (entry.Name.starts_with(".")) continue;
    DataModule.WriteLog(0, "SHOWROOMS_REMOVE", "Removing showroom file: " + Folder + entry.Name);
    DeleteFile(Folder + entry.Name);
  }
  DataModule.WriteLog(0, "SHOWROOMS_REMOVE", "Removing showroom db dir: " + Folder);
  RemoveDir(Folder);
}

}  // namespace

String ShowroomsFolder(const String& DataStorePath) { return DataStorePath + "db/showrooms/"; }

String ShowroomFolder(const String& DataStorePath, const String& Name) {
  return ShowroomsFolder(DataStorePath) + Name + "/";
}

String ListedShowroomFolder(const String& DataStorePath, const String& Name) {
  return IsSafeShowroomName(Name) ? ShowroomFolder(DataStorePath, Name) : String();
}

void FillShowroomControls(TFrmMain& Form, const TStrings& Showrooms, const String& Chosen) {
  Form.ListShowrooms->SetItems(&Showrooms);
  Form.ListShowrooms->Repaint();
  Form.CboSettingsShowroom->SetItems(&Showrooms);
  Form.CboSettingsShowroom->SetItemIndex(Showrooms.IndexOf(Chosen));
  Form.SBarPaneNumShowrooms->SetCaption(IntToStr(Showrooms.Count()));
}

String ShownShowroom(const TFrmMain& Form, const String& Replaced, const String& By) {
  const String shown = SelectedText(*Form.CboSettingsShowroom);
  return !shown.empty() && shown == Replaced ? By : shown;
}

String UnsafeShowroomNameText(const String& Name, const String& Outcome) {
  return "The showroom name \"" + Name + "\" cannot name a folder of the showroom database.\n" + Outcome;
}

void TDMod::LoadShowroomDatabase() {
  const String file = ShowroomsFile();
  if (FileExists(file)) {
    WriteLog(0, "SHOWROOMS", "Loading showroom database: " + file);
    ShowroomList->LoadFromFile(file, ReadBound::Text);
  }
  ShowroomListLoaded = true;
  FillShowroomControls(*FrmMain, *ShowroomList, kDefaultShowroom);
}

void TDMod::ShowSelectedShowroom(bool LogLoading) {
  const int index = FrmMain->ListShowrooms->ItemIndex();
  if (index < 0) return;
  const String folder = ListedShowroomFolder(DataStorePath, FrmMain->ListShowrooms->Items()->Strings(index));
  const auto loading = [this, LogLoading](const String& What, const String& File) {
    if (LogLoading) WriteLog(0, "SHOWROOMS", "Loading showroom " + What + ": " + File);
  };
  TImage* preview = FrmMain->ImgShowroomPreview;
  // A name that leads nowhere has no files to show.
  const String previewFile = folder + "preview.jpg";
  const bool hasPreview = !folder.empty() && FileExists(previewFile);
  preview->SetStretch(hasPreview);
  // A preview that cannot be shown (a damaged picture) shows as none, and is
  // told once this showroom's notes are in the memo: nothing of the showroom
  // shown before stays, and its notes are never offered to be saved over
  // this one's. It is told, not raised: what the caller does after showing
  // the showroom (selecting it on the settings page, closing a dialog) still
  // happens.
  std::exception_ptr previewFailure;
  try {
    if (hasPreview) {
      loading("preview image", previewFile);
      preview->Picture()->LoadFromFile(previewFile);
    } else {
      LoadNoShowroomPreview(*preview->Picture());
    }
  } catch (const Exception&) {
    preview->SetStretch(false);
    LoadNoShowroomPreview(*preview->Picture());
    previewFailure = std::current_exception();
  }
  const String notesFile = folder.empty() ? String() : folder + "showroomnotes.dat";
  FrmMain->ShowNotes(FrmMain->MemoShowroomNotes, FrmMain->BtnShowroomSaveNotes, notesFile,
                     [&] { loading("notes", notesFile); });
  if (!previewFailure) return;
  try {
    std::rethrow_exception(previewFailure);
  } catch (const Exception&) {
    Application->HandleException(this);
  }
}

void TDMod::DeleteSelectedShowroom() {
  const int index = FrmMain->ListShowrooms->ItemIndex();
  if (index < 0 || index >= ShowroomList->Count()) return;
  // A name that is no plain folder name (a hand-edited list) would lead the
  // removal out of the showroom's own folder: only the entry goes then.
  const String name = ShowroomList->Strings(index);
  const String folder = ListedShowroomFolder(DataStorePath, name);
  if (!folder.empty()) RemoveShowroomFolder(*this, folder);
  ShowroomList->Delete(index);
  FrmMain->ImgShowroomPreview->SetStretch(false);
  FrmMain->ImgShowroomPreview->Picture()->SetGraphic(nullptr);
  FrmMain->ShowNotes(FrmMain->MemoShowroomNotes, FrmMain->BtnShowroomSaveNotes, String());
  FillShowroomControls(*FrmMain, *ShowroomList, ShownShowroom(*FrmMain, name, kDefaultShowroom));
  const String file = ShowroomsFile();
  WriteLog(0, "SHOWROOMS_REMOVE", "Updating showrooms db: " + file);
  ShowroomList->SaveToFile(file);
}

void TDMod::ActShowroomsDeleteExecute(TObject*) {
  if (FrmMain->ListShowrooms->ItemIndex() >= 0) FrmMain->DlgTaskDeleteShowroom->Execute();
}
