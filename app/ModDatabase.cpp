#include "app/ModDatabase.h"

#include <algorithm>
#include <memory>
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
#include "framework/core/IniFiles.h"
#include "framework/core/RFactorPath.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Shell.h"
#include "framework/core/Streams.h"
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
  String Folder;             // below the mods folder, as spelt on disk; "" when there is nothing to make
  bool MakeFolder = false;   // the folder is new, else it exists and may lack its copy
  String Copy;               // the copy, below the mods folder
  bool ReplaceCopy = false;  // a copy that a crash cut short is there
  bool FolderMade = false;
  bool CopyMade = false;
  TModNotImported Failure;   // what could not be made, and why
};

// The folder that holds the mods' database folders, and the names of those
// that exist, read in one listing: a rescan of many mods looks up each mod's
// folder here instead of on disk.
class TModFolders {
public:
  TModFolders(const String& DataStorePath, const String& RFMFolder)
      : FPath(ResolveRFactorPath(DataStorePath + "db/mods/")), FRFMFolder(RFMFolder), FNewFiles(FPath) {
    for (const TFolderEntry& entry : ListFolder(FPath))
      if (entry.IsFolder) AddExisting(entry.Name);
  }

  // Decides which database folder an installed mod's RFM copy belongs in; a
  // folder that exists in any letter case is kept as it is, its copy
  // included, and only gets the copy when it has none or one that a crash
  // cut short (the copies are not flushed). A name without a folder part
  // (".rfm") or one of "." and ".." (listed as existing) names the mods
  // folder or above it, which exist already. A second spelling of a name
  // shares the first one's folder and copy.
  TModImport Plan(const String& RFMName) {
    TModImport import;
    import.RFMName = RFMName;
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
    import.Copy = name + PathDelim + RFMName;
    return import;
  }

  // Makes the planned folder and copy of the RFM file opened (null when it
  // could not be opened, Unread saying why); an existing folder that holds its
  // whole copy is left as it is. Runs on any of the scan's threads.
  void Make(TModImport& Import, THandleStream* RFM, const String& Unread) {
    if (Import.Folder.empty()) return;
    if (!Import.MakeFolder && HasWholeCopy(Import, RFM)) {
      Import.Folder.clear();
      return;
    }
    TFileFailure failure;
    Import.FolderMade = !Import.MakeFolder || FNewFiles.CreateDir(Import.Folder, failure);
    if (!Import.FolderMade) return Fail(Import, FPath + Import.Folder, failure);
    if (!RFM) {
      Import.Failure = {Import.RFMName, Unread, false};
      return;
    }
    Import.CopyMade = Import.ReplaceCopy ? FNewFiles.ReplaceFile(*RFM, Import.Copy, failure)
                                         : FNewFiles.CopyNewFile(*RFM, Import.Copy, failure);
    if (!Import.CopyMade) Fail(Import, FPath + Import.Copy, failure);
  }

  // Logs what was done for the mod; false when its folder or copy could not
  // be made.
  bool Report(const TModImport& Import, const TModScanLog& Log) const {
    if (Import.Folder.empty()) return true;
    if (Import.MakeFolder) {
      Log("Creating db dir: " + FPath + Import.Folder + PathDelim);
      if (!Import.FolderMade) return false;
    }
    Log("Importing rFm file to db: " + FRFMFolder + Import.RFMName + " -> " + FPath + Import.Copy);
    return Import.CopyMade;
  }

private:
  void AddExisting(const String& Folder) {
    FExisting.Add(Folder);
    FListedExactly.insert(Folder);
  }

  // Whether the mod's folder holds its copy, spelt as the RFM file is (as
  // the scan makes it), else in any letter case; a copy is whole unless it is
  // shorter than its RFM file while bearing its time, as one does that a crash
  // cut short before its bytes reached the disk (a copy of an earlier RFM file
  // stays as the database keeps it). A copy that is not whole is noted to be
  // replaced.
  bool HasWholeCopy(TModImport& Import, const THandleStream* RFM) const {
    TFileStamp copy = FNewFiles.FileStamp(Import.Copy);
    if (copy.Size < 0) {
      const String spelt = Import.Folder + PathDelim + ExtractFileName(ResolveRFactorPath(FPath + Import.Copy));
      copy = FNewFiles.FileStamp(spelt);
      if (copy.Size >= 0) Import.Copy = spelt;
    }
    Import.ReplaceCopy = copy.Size >= 0;
    if (copy.Size < 0 || !RFM) return copy.Size >= 0;
    const TFileStamp rfm = FileStampOf(*RFM);
    const bool cutShort = copy.Size < rfm.Size && copy.WriteSeconds == rfm.WriteSeconds &&
                          copy.WriteNanoseconds == rfm.WriteNanoseconds;
    return !cutShort;
  }

  static void Fail(TModImport& Import, const String& Path, const TFileFailure& Failure) {
    Import.Failure = {Import.RFMName, Path + ": " + Failure.Reason, Failure.NoRoom};
  }

  String FPath;
  String FRFMFolder;
  TNewFilesFolder FNewFiles;
  TNameSet FExisting;
  std::unordered_set<String> FListedExactly;  // the folders as spelt on disk
  TNameSet FCopyPlanned;                      // folders this scan gives their copy
};

// Saves the known-mods list, unless its file holds it already (so that a
// rescan that changed nothing writes nothing); answers why it could not be
// written, "" when it was.
String SaveKnownMods(const TStrings& KnownModList, const String& FileName) {
  const String text = KnownModList.Text();
  try {
    if (!FileExists(FileName) || ReadFileBytes(FileName, ReadBound::Text) != text) WriteFileAtomically(FileName, text);
  } catch (const Exception& E) {
    return E.Message();
  }
  return "";
}

// Drops the known names that are no longer installed and deletes their
// folders; answers how many mods went. A folder that an installed mod uses
// stays, whatever name led to it (one without its extension, or the part of
// a name that a line break cut off).
int DropUninstalledMods(const String& DataStorePath, const TStrings& RFMList, TStrings& KnownModList) {
  const TNameSet installed(RFMList);
  TNameSet installedFolders;
  for (int i = 0; i < RFMList.Count(); ++i) installedFolders.Add(ModFolderName(RFMList.Strings(i)));
  int removed = 0;
  for (int i = KnownModList.Count() - 1; i >= 0; --i) {
    const String name = KnownModList.Strings(i);
    if (installed.Contains(name)) continue;
    KnownModList.Delete(i);
    if (!IsPlainModFileName(name) || installedFolders.Contains(ModFolderName(name))) continue;
    DeleteModFolder(DataStorePath, name);
    ++removed;
  }
  return removed;
}

bool HoldsLineBreak(const String& Name) { return Name.find_first_of("\r\n") != String::npos; }

}  // namespace

namespace {

// An RFM line longer than this names no mod the list could show; it is passed
// over unread, so that a file without line ends takes no memory.
constexpr std::size_t kMaxRFMLine = 64 * 1024;

// The display name in an open RFM file, read line by line up to its first
// MOD NAME line: the rest of the file is not read (a scan reads every mod's
// file).
String ModDisplayNameIn(THandleStream& RFM, const String& RFMName) {
  String name = RFMName;
  ReadFileLines(RFM, kMaxRFMLine, [&](const String& Line) {
    String value;
    if (IsSkippedRFactorLine(Line) || !RFactorLineHasKey(Line, "MOD NAME") || !RFactorLineValue(Line, value))
      return true;
    if (!value.empty()) name = value;
    return false;
  });
  return name;
}

// Name is the display name in the open RFM file, its file name when it has
// none or cannot be read; false then, with Why saying why.
bool ReadModDisplayName(THandleStream& RFM, const String& RFMName, String& Name, String& Why) {
  Name = RFMName;
  try {
    Name = ModDisplayNameIn(RFM, RFMName);
    return true;
  } catch (const Exception& E) {
    Why = E.Message();
    return false;
  }
}

}  // namespace

String ModDisplayName(const String& RFMFolder, const String& RFMName) {
  String name = RFMName;
  String why;
  if (const std::unique_ptr<TFileStream> rfm = OpenForReading(RFMFolder + RFMName))
    ReadModDisplayName(*rfm, RFMName, name, why);
  return name;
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
  TModFolders modFolders(DataStorePath, RFMFolder);
  std::vector<TModImport> imports;
  for (int i = 0; i < RFMList.Count(); ++i) imports.push_back(modFolders.Plan(RFMList.Strings(i)));
  scan.ModNames.resize(imports.size());
  RunSideBySide(imports.size(), SideBySideThreads(), [&](std::size_t Index) {
    // Opened once: the display name and the database's copy come from the same file.
    const String& name = imports[Index].RFMName;
    String why;
    std::unique_ptr<TFileStream> rfm = OpenForReading(RFMFolder + name, &why);
    scan.ModNames[Index] = name;
    if (rfm && !ReadModDisplayName(*rfm, name, scan.ModNames[Index], why)) rfm.reset();
    modFolders.Make(imports[Index], rfm.get(), why);
  });
  for (const TModImport& import : imports) {
    const String& name = import.RFMName;
    if (!modFolders.Report(import, Log)) {
      Log("Importing rFm file to db failed: " + name + " (" + import.Failure.Why + ")");
      scan.NotImported.push_back(import.Failure);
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
  scan.KnownModsError = SaveKnownMods(KnownModList, KnownModsFileName(DataStorePath));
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

std::vector<String> LeaveOutNames(TStrings& List, const std::function<bool(const String&)>& Unlistable) {
  std::vector<String> leftOut;
  for (int i = 0; i < List.Count();) {
    if (!Unlistable(List.Strings(i))) {
      ++i;
      continue;
    }
    leftOut.push_back(List.Strings(i));
    List.Delete(i);
  }
  return leftOut;
}

std::vector<String> LeaveOutUnlistableNames(TStrings& RFMList) { return LeaveOutNames(RFMList, HoldsLineBreak); }

std::vector<String> DropReportedFailures(TModDatabaseScan& Scan, const std::vector<String>& Reported) {
  std::vector<String> lasting;
  const auto keepAndWasReported = [&](const String& Name) {
    lasting.push_back(Name);
    return std::find(Reported.begin(), Reported.end(), Name) != Reported.end();
  };
  std::erase_if(Scan.NotImported, [&](const TModNotImported& Failure) {
    return !Failure.NoRoom && keepAndWasReported(Failure.RFMName);
  });
  std::erase_if(Scan.LeftOut, keepAndWasReported);
  return lasting;
}

String PrintableModName(const String& Name) {
  return StringReplace(StringReplace(StringReplace(Name, "\\", "\\\\", {rfReplaceAll}), "\r", "\\r", {rfReplaceAll}),
                       "\n", "\\n", {rfReplaceAll});
}

String JoinModNames(const std::vector<String>& Names) {
  String joined;
  for (const String& name : Names) joined += (joined.empty() ? "" : "/") + PrintableModName(name);
  // A settings value loses the blanks at its ends: separators around it keep
  // those of the first and the last name.
  return IsIniValueKeptAsIs(joined) ? joined : "/" + joined + "/";
}

std::vector<String> SplitModNames(const String& Joined) {
  std::vector<String> names;
  String name;
  for (size_t i = 0; i <= Joined.size(); ++i) {
    const char c = i < Joined.size() ? Joined[i] : '/';
    if (c == '/') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else if (c == '\\' && i + 1 < Joined.size() && String("\\rn").find(Joined[i + 1]) != String::npos) {
      const char escaped = Joined[++i];
      name += escaped == 'r' ? '\r' : escaped == 'n' ? '\n' : '\\';
    } else {
      name += c;
    }
  }
  return names;
}

namespace {

// "The RFM file of 1 mod" or "The RFM files of 3 mods".
String RFMFilesOf(int Count) {
  return "The RFM file" + String(Count == 1 ? " of 1 mod" : "s of " + IntToStr(Count) + " mods");
}

String ItOrThem(int Count) { return Count == 1 ? "it" : "them"; }

}  // namespace

String ModDatabaseProblemsText(const TModDatabaseScan& Scan) {
  std::vector<String> paragraphs;
  String full, lasting;
  int fullCount = 0, lastingCount = 0;
  for (const TModNotImported& failure : Scan.NotImported) {
    if (failure.NoRoom) {
      full += "\n" + failure.RFMName;
      ++fullCount;
    } else {
      lasting += "\n" + failure.RFMName + " (" + failure.Why + ")";
      ++lastingCount;
    }
  }
  if (fullCount > 0)
    paragraphs.push_back(RFMFilesOf(fullCount) + " could not be copied into the database (is the disk full?):" + full +
                         "\nThe next mod scan copies " + ItOrThem(fullCount) + ".");
  if (lastingCount > 0)
    paragraphs.push_back(RFMFilesOf(lastingCount) + " cannot be copied into the database:" + lasting +
                         "\nThe mod list shows " + ItOrThem(lastingCount) + " all the same; later scans do not report " +
                         ItOrThem(lastingCount) + " again.");
  if (!Scan.LeftOut.empty()) {
    String names;
    for (const String& name : Scan.LeftOut) names += "\n" + PrintableModName(name);
    const int count = static_cast<int>(Scan.LeftOut.size());
    paragraphs.push_back(RFMFilesOf(count) + (count == 1 ? " is left out of the mod list, as its name holds" :
                                                            " are left out of the mod list, as their names hold") +
                         " a line break (shown as \\n or \\r), which the lists of the mod database cannot hold:" +
                         names + "\nRename " + ItOrThem(count) + " without the line break to list " +
                         ItOrThem(count) + "; later scans do not report " + ItOrThem(count) + " again.");
  }
  if (!Scan.KnownModsError.empty())
    paragraphs.push_back("The list of known mods could not be saved: " + Scan.KnownModsError);
  String text;
  for (const String& paragraph : paragraphs) text += (text.empty() ? "" : "\n") + paragraph;
  return text;
}

// ---------------------------------------------------------------------------
// The data module's scan and mod display

namespace {

const String ModScanLog = "MOD_SCAN";
const String ModScanSection = "ModScan";
const String ReportedFailuresKey = "NotImported";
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
  LeaveOutFailuresReportedBefore(scan);
  // Once for the whole scan, with the window usable again.
  if (!scan.NotImported.empty() || !scan.LeftOut.empty() || !scan.KnownModsError.empty())
    ShowErrorDialog("Mod Database Incomplete", ModDatabaseProblemsText(scan));
}

// The names of the mods whose copy cannot be made and was reported are kept
// in the settings, so that neither a later scan nor a later start reports
// them again; a name is dropped once its copy is made (or the mod is gone).
void TDMod::LeaveOutFailuresReportedBefore(TModDatabaseScan& Scan) {
  const String joined = JoinModNames(
      DropReportedFailures(Scan, SplitModNames(IniMain->ReadString(ModScanSection, ReportedFailuresKey, ""))));
  if (joined.empty()) IniMain->DeleteKey(ModScanSection, ReportedFailuresKey);
  else IniMain->WriteString(ModScanSection, ReportedFailuresKey, joined);
}

TModDatabaseScan TDMod::ScanInstalledMods() {
  std::unique_ptr<TStringList> installed = RFCore->GetRFMList();
  const String rfmFolder = RFCore->GetRFMPath();
  ModList().Clear();
  FrmMain->SetEnabled(false);
  TModDatabaseScan scan;
  if (installed && IsExistingFolder(rfmFolder)) {
    RFMList = std::move(installed);
    const std::vector<String> leftOut = LeaveOutUnlistableNames(*RFMList);
    for (const String& name : leftOut)
      WriteLog(0, ModScanLog, "Leaving out an RFM file whose name holds a line break: " + PrintableModName(name));
    scan = ScanModDatabase(DataStorePath, rfmFolder, *RFMList, *KnownModList, *NewModList,
                           [this](const String& Text) { WriteLog(0, ModScanLog, Text); });
    scan.LeftOut = leftOut;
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
  // Both alerts stay up, one above the other: a second Execute of DTAGen
  // would take the first one down.
  if (scan.Removed > 0)
    ShowAlertOn(scan.Added > 0 ? *NewStackedAlert() : *DTAGen, "Mods Removed", RemovedModsAlertText(scan.Removed),
                ModAlertImage);
  return scan;
}

void TDMod::ShowAlert(const String& Header, const String& Message, int ImageIndex) {
  ShowAlertOn(*DTAGen, Header, Message, ImageIndex);
}

void TDMod::ShowAlertOn(TLaDesktopAlert& Alert, const String& Header, const String& Message, int ImageIndex) {
  Alert.SetHeaderText(Header);
  Alert.SetMessageText(Message);
  TBitmap picture;
  ImgsTB_N->GetBitmap(ImageIndex, &picture);
  Alert.Image()->Assign(&picture);
  Alert.Execute();
}

TLaDesktopAlert* TDMod::NewStackedAlert() {
  auto* alert = new TLaDesktopAlert(this);
  alert->SetAutoFree(true);
  alert->SetOptions(DTAGen->Options());
  alert->SetStyleOptions(DTAGen->StyleOptions());
  alert->SetColors(DTAGen->Colors());
  alert->HeaderFont()->Assign(DTAGen->HeaderFont());
  alert->SetFont(DTAGen->Font());
  alert->SetShowHint(DTAGen->ShowHint());
  return alert;
}

void TDMod::DeleteModDatabaseFolder(const String& RFMFileName) { DeleteModFolder(DataStorePath, RFMFileName); }

void TDMod::ShowSelectedMod(bool LogLoading) {
  const int index = FrmMain->ListMods->ItemIndex();
  if (index < 0 || index >= RFMList->Count()) return;
  const String name = RFMList->Strings(index);
  const String folder = ModDatabaseFolder(DataStorePath, name);
  const String logo = ResolveRFactorPath(ChangeFileExt(RFCore->GetRFMPath() + name, "_logo.tga"));
  IniMod->SetIniFile(folder + "settings.ini");
  FrmMain->ShowNotes(FrmMain->MemoModNotes, FrmMain->BtnModSaveNotes, folder + "modnotes.dat");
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
