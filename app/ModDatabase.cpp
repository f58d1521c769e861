#include "app/ModDatabase.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <unordered_set>

#include "app/BuiltinPictures.h"
#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/ProgramFiles.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/simfiles/FolderListing.h"
#include "components/simfiles/NxRFactorCore.h"
#include "components/simfiles/RFactorTextFile.h"
#include "framework/core/FileSystem.h"
#include "framework/core/RFactorPath.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Shell.h"
#include "framework/core/Threads.h"
#include "framework/graphics/ImgList.h"

namespace {

String KnownModsFileName(const String& DataStorePath) { return DataStorePath + "db/knownmods.dat"; }

String ModFolderName(const String& RFMName) { return ChangeFileExt(RFMName, ""); }

// Names of a list, compared without regard to letter case; a set, so that a
// scan of many mods does not compare every name with every other.
class TNameSet {
public:
  TNameSet() = default;
  explicit TNameSet(const TStrings& List) {
    for (int i = 0; i < List.Count(); ++i) Add(List.Strings(i));
  }
  void Add(const String& Name) { FNames.insert(UpperCase(Name)); }
  bool Contains(const String& Name) const { return FNames.contains(UpperCase(Name)); }

private:
  std::unordered_set<String> FNames;
};

// A scan reads, and the first one makes, many small files: the work waits on
// the file system rather than the processor, so a few threads share it.
unsigned SideBySideThreads() { return std::min(4u, std::max(1u, std::thread::hardware_concurrency())); }

// What a scan does for one installed mod's database folder: planned in scan
// order, made with the others side by side, then logged in scan order.
struct TModImport {
  String RFMName;
  String Folder;            // below the mods folder, as spelt on disk; "" when there is nothing to make
  bool MakeFolder = false;  // the folder is new, else it exists and may lack its copy
  bool FolderMade = false;
  bool CopyMade = false;
};

// The folder that holds the mods' database folders, and the names of those
// that exist, read in one listing: a rescan of many mods looks up each mod's
// folder here instead of on disk.
class TModFolders {
public:
  explicit TModFolders(const String& DataStorePath)
      : FPath(ResolveRFactorPath(DataStorePath + "db/mods/")), FNewFiles(FPath) {
    for (const TFolderEntry& entry : ListFolder(FPath))
      if (entry.IsFolder) AddExisting(entry.Name);
  }

  // Decides which database folder an installed mod's RFM copy belongs in; a
  // folder that exists in any letter case is kept as it is, its copy
  // included, and only gets the copy when it has none (a scan on a full disk
  // left it without). A name without a folder part (".rfm") or one of "."
  // and ".." (listed as existing) names the mods folder or above it, which
  // exist already. A second spelling of a name shares the first one's folder
  // and copy.
  TModImport Plan(const String& RFMName) {
    TModImport import{RFMName};
    String name = ModFolderName(RFMName);
    if (name.empty() || name == "." || name == ".." || FCopyPlanned.Contains(name)) return import;
    if (!FExisting.Contains(name)) {
      import.MakeFolder = true;
      AddExisting(name);
    } else if (!FListedExactly.contains(name)) {
      name = ExtractFileName(ExcludeTrailingPathDelimiter(ResolveRFactorPath(FPath + name + PathDelim)));
    }
    FCopyPlanned.Add(name);
    import.Folder = name;
    return import;
  }

  // Makes the planned folder and copy of the RFM file read (null when it
  // could not be read); an existing folder that holds its copy is left as it
  // is. Runs on any of the scan's threads. The copies and folders are new,
  // replacing nothing the user had, so they reach the disk together in Flush
  // (one flush of the file system holding them) instead of one by one.
  void Make(TModImport& Import, const TFileContents* RFM) {
    if (Import.Folder.empty()) return;
    if (!Import.MakeFolder && HasCopy(Import.Folder, Import.RFMName)) {
      Import.Folder.clear();
      return;
    }
    Import.FolderMade = !Import.MakeFolder || FNewFiles.CreateDir(Import.Folder);
    Import.CopyMade = Import.FolderMade && RFM && FNewFiles.CopyNewFile(*RFM, Import.Folder + PathDelim + Import.RFMName);
  }

  // Logs what was done for the mod; false when its folder or copy could not
  // be made.
  bool Report(const TModImport& Import, const String& RFMFolder, const TModScanLog& Log) {
    if (Import.Folder.empty()) return true;
    if (Import.MakeFolder) {
      Log("Creating db dir: " + FPath + Import.Folder + PathDelim);
      if (!Import.FolderMade) return false;
    }
    const String copy = Import.Folder + PathDelim + Import.RFMName;
    Log("Importing rFm file to db: " + RFMFolder + Import.RFMName + " -> " + FPath + copy);
    if (!Import.CopyMade) return false;
    FCopies.emplace_back(Import.RFMName, FPath + copy);
    return true;
  }

  // Puts the folders and copies made on the disk. When that fails the copies
  // are removed, so that the next scan makes them again, and their RFM names
  // are answered.
  std::vector<String> Flush(const TModScanLog& Log) {
    std::vector<String> lost;
    try {
      FNewFiles.Flush();
    } catch (const EFCreateError& E) {
      Log(E.Message());
      for (const auto& [name, copy] : FCopies) {
        DeleteFile(copy);
        lost.push_back(name);
      }
    }
    FCopies.clear();
    return lost;
  }

private:
  void AddExisting(const String& Folder) {
    FExisting.Add(Folder);
    FListedExactly.insert(Folder);
  }

  // Whether the mod's folder holds its RFM copy: spelt as the RFM file is
  // (as the scan makes it), else in any letter case.
  bool HasCopy(const String& Folder, const String& RFMName) const {
    const String copy = Folder + PathDelim + RFMName;
    return FNewFiles.HasFile(copy) || FileExists(ResolveRFactorPath(FPath + copy));
  }

  String FPath;
  TNewFilesFolder FNewFiles;
  TNameSet FExisting;
  std::unordered_set<String> FListedExactly;  // the folders as spelt on disk
  TNameSet FCopyPlanned;                      // folders this scan gives their copy
  std::vector<std::pair<String, String>> FCopies;  // RFM name, copy
};

// The known-mods list, written beside its file before the scan's copies are
// flushed, so that the one flush of the file system writes it too and only
// its rename is flushed after. A file that holds the list already is left as
// it is, so that a rescan that changed nothing writes nothing.
class TKnownModsSave {
public:
  TKnownModsSave(const TStrings& KnownModList, const String& FileName) {
    const String text = KnownModList.Text();
    try {
      if (!FileExists(FileName) || ReadFileBytes(FileName) != text) FWrite.emplace(FileName, text);
    } catch (const Exception& E) {
      FError = E.Message();
    }
  }

  // Puts the list in place; answers why the file could not be written, ""
  // when it was.
  String Commit() {
    try {
      if (FWrite) FWrite->Commit();
    } catch (const Exception& E) {
      FError = E.Message();
    }
    return FError;
  }

private:
  std::optional<TStagedFileWrite> FWrite;
  String FError;
};

// Drops the known names that are no longer installed and deletes their
// folders; answers how many mods went.
int DropUninstalledMods(const String& DataStorePath, const TStrings& RFMList, TStrings& KnownModList) {
  const TNameSet installed(RFMList);
  int removed = 0;
  for (int i = KnownModList.Count() - 1; i >= 0; --i) {
    const String name = KnownModList.Strings(i);
    if (installed.Contains(name)) continue;
    KnownModList.Delete(i);
    if (!IsPlainModFileName(name)) continue;
    DeleteModFolder(DataStorePath, name);
    ++removed;
  }
  return removed;
}

}  // namespace

namespace {

// The display name in an RFM file's bytes.
String ModDisplayNameIn(const String& Bytes, const String& RFMName) {
  String name;
  // Line by line up to the first MOD NAME line: the rest of the file is not
  // looked at (a scan reads every mod's file).
  for (size_t start = 0; start < Bytes.size();) {
    const size_t end = std::min(Bytes.find_first_of("\r\n", start), Bytes.size());
    const String line = Bytes.substr(start, end - start);
    if (!IsSkippedRFactorLine(line) && RFactorLineHasKey(line, "MOD NAME") && RFactorLineValue(line, name))
      return name.empty() ? RFMName : name;
    start = end + 1;
  }
  return RFMName;
}

}  // namespace

String ModDisplayName(const String& RFMFolder, const String& RFMName) {
  TFileContents rfm;
  return ReadFileContents(RFMFolder + RFMName, rfm) ? ModDisplayNameIn(rfm.Bytes, RFMName) : RFMName;
}

String ModDatabaseFolder(const String& DataStorePath, const String& RFMName) {
  return ResolveRFactorPath(DataStorePath + "db/mods/" + ModFolderName(RFMName) + PathDelim);
}

bool IsPlainModFileName(const String& Name) {
  if (Trim(Name).empty() || Name.find_first_of("/\\") != String::npos) return false;
  const String folder = ModFolderName(Name);
  return !folder.empty() && folder != "." && folder != "..";
}

void DeleteModFolder(const String& DataStorePath, const String& RFMName) {
  if (!IsPlainModFileName(RFMName)) return;
  const String folder = ModDatabaseFolder(DataStorePath, RFMName);
  for (const TFolderEntry& entry : ListFolder(folder))
    if (!entry.IsFolder && !entry.Name.starts_with(".")) DeleteFile(folder + entry.Name);
  RemoveDir(folder);
}

TModDatabaseScan ScanModDatabase(const String& DataStorePath, const String& RFMFolder, const TStrings& RFMList,
                                 TStrings& KnownModList, TStrings& NewModList, const TModScanLog& Log) {
  TModDatabaseScan scan;
  NewModList.Clear();
  TNameSet known(KnownModList);
  TModFolders modFolders(DataStorePath);
  std::vector<String> names;
  std::vector<TModImport> imports;
  for (int i = 0; i < RFMList.Count(); ++i) {
    names.push_back(RFMList.Strings(i));
    imports.push_back(modFolders.Plan(names.back()));
  }
  scan.ModNames.resize(names.size());
  RunSideBySide(names.size(), SideBySideThreads(), [&](std::size_t Index) {
    // Read once: the display name and the database's copy come from the same bytes.
    TFileContents rfm;
    const bool read = ReadFileContents(RFMFolder + names[Index], rfm);
    scan.ModNames[Index] = read ? ModDisplayNameIn(rfm.Bytes, names[Index]) : names[Index];
    modFolders.Make(imports[Index], read ? &rfm : nullptr);
  });
  for (const TModImport& import : imports) {
    const String& name = import.RFMName;
    if (!modFolders.Report(import, RFMFolder, Log)) {
      Log("Importing rFm file to db failed: " + name);
      scan.NotImported.push_back(name);
    }
    Log("Checking for known mod: " + name);
    if (known.Contains(name)) continue;
    known.Add(name);
    NewModList.Add(name);
    KnownModList.Add(name);
  }
  scan.Added = NewModList.Count();
  Log("Checking for uninstalled mods");
  scan.Removed = DropUninstalledMods(DataStorePath, RFMList, KnownModList);
  Log("Updating known mods: " + KnownModsFileName(DataStorePath));
  TKnownModsSave knownModsSave(KnownModList, KnownModsFileName(DataStorePath));
  for (const String& name : modFolders.Flush(Log)) {
    Log("Importing rFm file to db failed: " + name);
    scan.NotImported.push_back(name);
  }
  scan.KnownModsError = knownModsSave.Commit();
  if (!scan.KnownModsError.empty()) Log(scan.KnownModsError);
  return scan;
}

namespace {

String ChangeAlertText(int Count, const String& Noun, const String& Done) {
  return IntToStr(Count) + Noun + (Count == 1 ? " has" : "s have") + " been " + Done + " the database.";
}

}  // namespace

String NewModsAlertText(int Count) { return ChangeAlertText(Count, " new mod", "added to"); }

String RemovedModsAlertText(int Count) { return ChangeAlertText(Count, " mod", "removed from"); }

String ModDatabaseProblemsText(const TModDatabaseScan& Scan) {
  String text;
  if (const int count = static_cast<int>(Scan.NotImported.size())) {
    text = "The RFM file" + String(count == 1 ? " of 1 mod" : "s of " + IntToStr(count) + " mods") +
           " could not be copied into the database (is the disk full?):";
    for (const String& name : Scan.NotImported) text += "\n" + name;
    text += "\nThe next mod scan copies " + String(count == 1 ? "it" : "them") + ".";
  }
  if (!Scan.KnownModsError.empty())
    text += String(text.empty() ? "" : "\n") + "The list of known mods could not be saved: " + Scan.KnownModsError;
  return text;
}

// ---------------------------------------------------------------------------
// The data module's scan and mod display

namespace {

const String ModScanLog = "MOD_SCAN";
const int ModAlertImage = 6;

TStrings& ModList() { return *FrmMain->ListMods->Items(); }

bool IsExistingFolder(const String& Folder) { return Folder.ends_with(PathDelim) && DirectoryExists(Folder); }

// The progress panel in front with Caption, the mod list emptied.
void ShowProgress(const String& Caption) {
  TEcPanel& panel = *FrmMain->PnlProgress;
  panel.SetCaption(Caption);
  panel.BringToFront();
  ModList().Clear();
  if (!panel.Showing()) panel.Show();
  panel.Repaint();
  FrmMain->Repaint();
}

void ShowNoModLogo() {
  FrmMain->ImgModLogo->SetStretch(false);
  LoadNoModLogo(*FrmMain->ImgModLogo->Picture());
}

}  // namespace

void TDMod::ScanMods() {
  TModDatabaseScan scan;
  {
    const TScopeExit done([] {
      FrmMain->PnlProgress->Hide();
      Screen->SetCursor(crDefault);
      FrmMain->SetEnabled(true);
    });
    scan = ScanInstalledMods();
  }
  FrmMain->ListMods->Repaint();
  // Once for the whole scan, with the window usable again.
  if (!scan.NotImported.empty() || !scan.KnownModsError.empty())
    ShowErrorDialog("Mod Database Incomplete", ModDatabaseProblemsText(scan));
}

TModDatabaseScan TDMod::ScanInstalledMods() {
  std::unique_ptr<TStringList> installed = RFCore->GetRFMList();
  const String rfmFolder = RFCore->GetRFMPath();
  ModList().Clear();
  FrmMain->SetEnabled(false);
  TModDatabaseScan scan;
  if (installed && IsExistingFolder(rfmFolder)) {
    RFMList = std::move(installed);
    scan = ScanModDatabase(DataStorePath, rfmFolder, *RFMList, *KnownModList, *NewModList,
                           [this](const String& Text) { WriteLog(0, ModScanLog, Text); });
  } else {
    // The installation is gone (or its config.ini): the database stays as it
    // is, and no mod is shown until a scan finds the mods again.
    WriteLog(0, ModScanLog, "No rFactor mod folder found, the database is kept: " + rfmFolder);
    RFMList = std::make_unique<TStringList>();
  }
  for (const String& name : scan.ModNames) ModList().Add(name);
  FrmMain->CboSettingsMod->Items()->Assign(&ModList());
  FrmMain->ResetModSettings();
  FrmMain->SBarPaneNumMods->SetCaption(IntToStr(RFMList->Count()));
  if (scan.Added > 0) ShowAlert("New Mods Found", NewModsAlertText(scan.Added), ModAlertImage);
  if (scan.Removed > 0) ShowAlert("Mods Removed", RemovedModsAlertText(scan.Removed), ModAlertImage);
  return scan;
}

void TDMod::ShowAlert(const String& Header, const String& Message, int ImageIndex) {
  DTAGen->SetHeaderText(Header);
  DTAGen->SetMessageText(Message);
  TBitmap picture;
  ImgsTB_N->GetBitmap(ImageIndex, &picture);
  DTAGen->Image()->Assign(&picture);
  DTAGen->Execute();
}

void TDMod::DeleteModDatabaseFolder(const String& RFMFileName) { DeleteModFolder(DataStorePath, RFMFileName); }

void TDMod::ShowSelectedMod(bool LogLoading) {
  const int index = FrmMain->ListMods->ItemIndex();
  if (index < 0 || index >= RFMList->Count()) return;
  const String name = RFMList->Strings(index);
  const String folder = ModDatabaseFolder(DataStorePath, name);
  const String logo = ResolveRFactorPath(ChangeFileExt(RFCore->GetRFMPath() + name, "_logo.tga"));
  IniMod->SetIniFile(folder + "settings.ini");
  FrmMain->MemoModNotes->Lines()->Clear();
  if (FileExists(folder + "modnotes.dat")) FrmMain->MemoModNotes->Lines()->LoadFromFile(folder + "modnotes.dat");
  if (!FileExists(logo)) return ShowNoModLogo();
  if (LogLoading) WriteLog(0, "MODS", "Loading / converting mod logo: " + logo + " -> " + TempModLogoFile());
  if (!ConvertImage(logo, TempModLogoFile(), 0, 0)) return ShowNoModLogo();
  FrmMain->ImgModLogo->SetStretch(true);
  FrmMain->ImgModLogo->Picture()->LoadFromFile(TempModLogoFile());
}

void TDMod::ActModsScanExecute(TObject*) {
  const TBitmap noLogo;
  FrmMain->ImgModLogo->Picture()->SetGraphic(&noLogo);
  FrmMain->PnlModLogo->Repaint();
  const String selected = SelectedText(*FrmMain->ListMods);
  Screen->SetCursor(crHourGlass);
  ShowProgress("Building installed mods list. Please wait...");
  Sleep(500);
  ScanMods();
  FrmMain->ListMods->SetItemIndex(ModList().IndexOf(selected));
  ShowSelectedMod();
}
