// Showroom packages: the marker comment, the checks that keep an imported
// package inside its own showroom folder, and the packing and importing
// actions of the data module.

#include "app/ShowroomPackage.h"

#include <algorithm>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/ModSettingsFile.h"
#include "app/ShowroomDatabase.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/zip/ZipArchiver.h"
#include "framework/controls/Dialogs.h"
#include "framework/core/FileSystem.h"
#include "framework/core/IniFiles.h"
#include "framework/core/ScopeGuard.h"

namespace {

// Every attribute the archiver accepts for ordinary files and folders.
constexpr std::uint32_t kPackageSearchAttr = 0x28BF;

// The main window's general dialog with the error icon, which it then gives
// back to the dialog's other uses.
void ShowFailure(TSDCTaskDialog& Dialog, const String& Instruction, const String& Content) {
  Dialog.SetMainIcon(tdiError);
  const TScopeExit restore([&] { Dialog.SetMainIcon(tdiInformation); });
  Dialog.SetMainInstruction(Instruction);
  Dialog.SetContent(Content);
  Dialog.Execute();
}

void ShowMessage(TSDCTaskDialog& Dialog, const String& Instruction, const String& Content) {
  Dialog.SetMainInstruction(Instruction);
  Dialog.SetContent(Content);
  Dialog.Execute();
}

// Closes the archive on every way out; a close that fails while another
// error is on its way out gives way to that error.
auto ClosingArchive(TZipArchiver& Zip) {
  return TScopeExit([&Zip] {
    try {
      Zip.CloseArchive();
    } catch (const Exception&) {
    }
  });
}

// The first two lines of Text split at line feeds only: carriage returns
// and everything else stay in the lines.
bool FirstTwoLines(const String& Text, String& First, String& Second) {
  const size_t end1 = Text.find('\n');
  if (end1 == String::npos) return false;
  const size_t end2 = Text.find('\n', end1 + 1);
  First = Text.substr(0, end1);
  Second = Text.substr(end1 + 1, end2 == String::npos ? String::npos : end2 - end1 - 1);
  return true;
}

bool StartsWithExactly(const String& S, const String& Prefix) { return S.compare(0, Prefix.size(), Prefix) == 0; }

// The progress panel over the main window with Caption.
void ShowProgress(TFrmMain& Form, const String& Caption) {
  TEcPanel* progress = Form.PnlProgress;
  progress->SetCaption(Caption);
  if (!progress->Showing()) progress->Show();
  progress->Repaint();
}

// Extracts the entries of the open package that lie inside the folder of
// showroom Name; the others (another folder, "..") stay in the archive.
void ExtractShowroomPackage(TDMod& DataModule, const String& Name) {
  TZipArchiver& zip = *DataModule.Zip;
  zip.SetBaseDir(ShowroomsFolder(DataModule.DataStorePath));
  DataModule.WriteLog(0, "PKG_SHOWROOM", "Unpacking files to: " + zip.BaseDir());
  zip.OnConfirmProcessFile = [&Name](TObject*, const String& Entry, TZAProcessOperation, bool& Confirm) {
    Confirm = PackageEntryInShowroom(Entry, Name);
  };
  const TScopeExit unbind([&zip] { zip.OnConfirmProcessFile = nullptr; });
  zip.ExtractFiles("*.*", kPackageSearchAttr, String());
}

// True when the open package holds an entry inside the folder of showroom
// Name: the only entries its import extracts.
bool PackageHoldsShowroomFiles(TZipArchiver& Zip, const String& Name) {
  TZAArchiveItem item;
  for (bool more = Zip.FindFirstItem("*.*", item, String(), kPackageSearchAttr); more; more = Zip.FindNextItem(item))
    if (PackageEntryInShowroom(item.StoredPath + item.FileName, Name)) return true;
  return false;
}

// What the user is told when the notes make the comment too long: the bound
// is in bytes and covers the markers and the name too.
String NotesTooLongText(const String& Name, const String& Notes) {
  const std::size_t taken = ShowroomPackageComment(Name, "").size() + 2;
  const std::size_t room = taken < kMaxPackageCommentLength ? kMaxPackageCommentLength - taken : 0;
  return "The showroom's notes are too long for a showroom pack. The pack's comment holds its markers, the "
         "showroom's name and the notes in at most " +
         IntToStr(kMaxPackageCommentLength) + " bytes, which leaves " + IntToStr(room) +
         " bytes for these notes; they take " + IntToStr(Trim(Notes).size()) +
         " (a letter outside plain English takes two or more). Shorten them and create the pack again.";
}

// After the showroom box was refilled: the showroom that the chosen mod's
// settings name, selected again when it is listed.
void SelectModShowroom(TDMod& DataModule) {
  const int mod = FrmMain->CboSettingsMod->ItemIndex();
  if (mod < 0 || mod >= DataModule.RFMList->Count()) return;
  DataModule.IniMod->SetIniFile(ModSettingsFileName(DataModule.DataStorePath, DataModule.RFMList->Strings(mod)));
  const String showroom = DataModule.IniMod->ReadString("Settings", "Showroom", "OEM");
  const int index = FrmMain->CboSettingsShowroom->Items()->IndexOf(showroom);
  if (index >= 0) FrmMain->CboSettingsShowroom->SetItemIndex(index);
}

}  // namespace

String ShowroomPackageComment(const String& Name, const String& Notes) {
  String comment = String(kShowroomPackMarker) + "\n" + kShowroomNameMarker + Name + kShowroomMarkerEnd;
  const String notes = Trim(Notes);
  if (!notes.empty()) comment += "\n\n" + notes;
  return comment;
}

bool ReadShowroomPackageName(const String& Comment, String& Name) {
  String first;
  String second;
  if (!FirstTwoLines(Trim(Comment), first, second)) return false;
  if (UpperCase(Trim(first)) != kShowroomPackMarker) return false;
  if (!StartsWithExactly(UpperCase(Trim(second)), kShowroomNameMarker)) return false;
  Name = StringReplace(StringReplace(second, kShowroomNameMarker, "", {rfReplaceAll}), kShowroomMarkerEnd, "",
                       {rfReplaceAll});
  return true;
}

bool IsSafeShowroomName(const String& Name) {
  if (Name.empty() || Name == "." || Name == "..") return false;
  if (Name.back() == '.' || Name.back() == ' ') return false;
  for (const char c : Name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool PackageEntryInShowroom(const String& EntryName, const String& Name) {
  const String entry = StringReplace(EntryName, "\\", "/", {rfReplaceAll});
  const String folder = Name + "/";
  if (!StartsWithExactly(entry, folder)) return false;
  String rest = entry.substr(folder.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();  // a folder entry
  if (rest.empty()) return true;
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t end = std::min(rest.find('/', start), rest.size());
    const String part = rest.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

String CreatePackageTempFolder() {
  // The reserved file makes the name unique; the folder beside it is made
  // only when no one else made it first.
  const String reserved = GetTempFileName(GetTempPath(), "_rFVornaxis");
  if (reserved.empty()) return String();
  const String folder = ChangeFileExt(reserved, "");
  const bool made = CreateDir(folder);
  DeleteFile(reserved);
  return made ? IncludeTrailingPathDelimiter(folder) : String();
}


void TDMod::ActShowroomsCreatePkgExecute(TObject*) {
  const int index = FrmMain->ListShowrooms->ItemIndex();
  if (index < 0) return;
  const String name = FrmMain->ListShowrooms->Items()->Strings(index);
  // A hand-edited list may hold a name that leads out of the database: it
  // would pack files from outside, stored under their absolute paths.
  if (!IsSafeShowroomName(name)) {
    ShowFailure(*FrmMain->DlgTaskGenOK, "Invalid Showroom Name",
                UnsafeShowroomNameText(name, "No showroom pack is created."));
    return;
  }
  Zip->SetBaseDir(ShowroomsFolder(DataStorePath));
  DlgSaveZip->SetFileName(name + ".zip");
  if (!DlgSaveZip->Execute()) return;
  const String notes = LoadedNotes(*FrmMain->MemoShowroomNotes);
  const String comment = ShowroomPackageComment(name, notes);
  if (comment.size() > kMaxPackageCommentLength) {
    ShowFailure(*FrmMain->DlgTaskGenOK, "Showroom Pack", NotesTooLongText(name, notes));
    return;
  }
  const String file = DlgSaveZip->FileName();
  WriteLog(0, "PKG_SHOWROOM", "Creating showroom pkg: " + file);
  FrmMain->Repaint();
  ShowProgress(*FrmMain, "Creating showroom pack. Please wait...");
  {
    const TScopeExit hideProgress([&] { FrmMain->PnlProgress->Hide(); });
    Zip->SetFileName(file);
    Zip->OpenArchive(zaopen::Create);
    const auto close = ClosingArchive(*Zip);
    Zip->SetComment(comment);
    WriteLog(0, "PKG_SHOWROOM", "Adding files to pkg...");
    Zip->AddFiles(name + "\\*.*", kPackageSearchAttr, String());
    Zip->CloseArchive();
    WriteLog(0, "PKG_SHOWROOM", "Pkg created: " + Zip->FileName());
  }
  ShowMessage(*FrmMain->DlgTaskGenOK, "Showroom Pack",
              "Your showroom distribution pack has been created as\n" + Zip->FileName());
}

void TDMod::ActShowroomsImportPkgExecute(TObject*) {
  if (!DlgOpenZip->Execute()) return;
  WriteLog(0, "PKG_SHOWROOM", "Importing showroom pkg: " + DlgOpenZip->FileName());
  // The archiver's base folder while the comment is read: a new folder of
  // this import's own, removed afterwards.
  const String temp = CreatePackageTempFolder();
  const TScopeExit removeTemp([&] { RemoveDir(temp); });
  Zip->SetFileName(DlgOpenZip->FileName());
  Zip->SetBaseDir(temp);
  Zip->OpenArchive(zaopen::Read);
  const auto close = ClosingArchive(*Zip);
  String name;
  // A mod's settings name their showroom: a name they would read back
  // trimmed makes no new record.
  if (!ReadShowroomPackageName(Zip->GetComment(), name) || !IsSafeShowroomName(name) || !IsIniValueKeptAsIs(name)) {
    ShowFailure(*FrmMain->DlgTaskGenOK, "Import Failure", "The archive is not a valid Vornaxis Showroom Pack.");
    return;
  }
  WriteLog(0, "PKG_SHOWROOM", "Checking for duplicate showroom name: " + name);
  // The list is saved below: it must hold what the database holds first.
  if (!ShowroomListLoaded) LoadShowroomDatabase();
  if (ShowroomList->IndexOf(name) >= 0) {
    ShowMessage(*FrmMain->DlgTaskGenOK, "Import Showroom", "The showroom name already exists in the database.");
    return;
  }
  const String folder = ShowroomFolder(DataStorePath, name);
  if (FileGetAttr(ExcludeTrailingPathDelimiter(folder)) != -1) {
    ShowMessage(*FrmMain->DlgTaskGenOK, "Import Showroom",
                "A showroom folder of this name already exists in the database:\n" + folder);
    return;
  }
  // Only the entries inside the showroom's own folder are extracted: a
  // package without any would add a name with no record behind it.
  if (!PackageHoldsShowroomFiles(*Zip, name)) {
    ShowFailure(*FrmMain->DlgTaskGenOK, "Import Failure",
                "The archive is not a valid Vornaxis Showroom Pack.\nIt holds no files in the folder of its "
                "showroom '" + name + "'.");
    return;
  }
  ExtractShowroomPackage(*this, name);
  ShowroomList->Add(name);
  FillShowroomControls(*FrmMain, *ShowroomList, kDefaultShowroom);
  const String file = ShowroomsFile();
  WriteLog(0, "PKG_SHOWROOM", "Updating showrooms db: " + file);
  ShowroomList->SaveToFile(file);
  ShowMessage(*FrmMain->DlgTaskGenOK, "Showroom Import",
              "The showroom '" + name + "' has been imported into the database.");
  FrmMain->ListShowrooms->SetItemIndex(ShowroomList->Count() - 1);
  ShowSelectedShowroom();
  SelectModShowroom(*this);
}
