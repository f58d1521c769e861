/*
 * Every question reads the installation's files again: ConfigFile finds config.ini below the root,
 * and FolderFromConfig turns one of its keys into a folder, or else falls back to a default folder
 * under the root. The three Get...Path methods differ only in key and fallback. The list methods
 * walk whatever folder those return and filter entries by name, extension or folder flag.
 */
#include "components/simfiles/NxRFactorCore.h"

#include "components/simfiles/FolderListing.h"
#include "components/simfiles/NxApplicationData.h"
#include "components/simfiles/RFactorTextFile.h"
#include "framework/core/FileSystem.h"
#include "framework/core/RFactorPath.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Shell.h"
#include "framework/core/Streams.h"
#include "framework/core/TypInfo.h"

namespace {

// Answered instead of a folder when config.ini is missing; lacking the trailing delimiter, it
// fails IsFolderAnswer just as the empty answer does.
const String NoRoot = "0";

// A path below an rFactor folder, as it is spelt on disk.
String InTree(const String& Folder, const String& RFactorPath) {
  return ResolveRFactorPath(Folder + RFactorPathToNative(RFactorPath));
}

bool IsFolderAnswer(const String& Folder) { return !Folder.empty() && Folder.back() == PathDelim; }

// The value of the first line of an rFactor text file whose key form begins
// with Key. Memory that runs out while the file is taken in or searched
// raises the file's open error, as for a file that cannot be read.
bool FindValueInFile(const String& FileName, const String& Key, String& Value) {
  TRFactorTextFile file;
  file.LoadFromFile(FileName);
  // FindValue answers a line index or -1; only whether a line was found, and its value, are used
  // here.
  return ReadIntoMemory(FileName, [&] { return file.FindValue(Key, Value) >= 0; });
}

// Writes a list of the "--debug" run; one that cannot be written is left out.
void WriteDebugList(const String& FileName, const String& Lines) {
  try {
    WriteFileAtomically(ExecutableFolder() + FileName, Lines);
  } catch (const EStreamError&) {
  }
}

}  // namespace

TNxRFactorCore::TNxRFactorCore(TComponent* AOwner) : TComponent(AOwner) {}

const TMetaClass* TNxRFactorCore::StaticClass() {
  using C = TNxRFactorCore;
  static const TMetaClass Class = DeclareClass<C, TComponent>({Published("RootPath", &C::RootPath, &C::SetRootPath)});
  return &Class;
}

String TNxRFactorCore::AppendTrailingSlash(const String& Path) { return ::AppendTrailingSlash(Path); }

bool TNxRFactorCore::RootExists() const { return DirectoryExists(FRootPath); }

String TNxRFactorCore::ConfigFile() const {
  if (!RootExists()) return String();
  const String fileName = InTree(Root(), "config.ini");
  return FileExists(fileName) ? fileName : String();
}

String TNxRFactorCore::FolderFromConfig(const String& Key, const String& Fallback) const {
  const String config = ConfigFile();
  // Without config.ini the answer is "0", even when the fallback folder exists.
  if (config.empty()) return NoRoot;
  String value;
  // A configured folder is not checked for existence: a value such as "UserData" becomes native,
  // gains a trailing delimiter and is resolved below the root.
  if (FindValueInFile(config, Key, value)) return InTree(Root(), AppendTrailingSlash(RFactorPathToNative(value)));
  // The fallback is spelt in rFactor's backslash form and is answered only when present, else the
  // empty answer.
  const String fallback = InTree(Root(), Fallback + "\\");
  return DirectoryExists(fallback) ? fallback : String();
}

String TNxRFactorCore::GetRFMPath() const { return FolderFromConfig("GAMESDIR", "rFm"); }

String TNxRFactorCore::GetVehiclesPath() const { return FolderFromConfig("VEHICLESDIR", "GameData\\Vehicles"); }

String TNxRFactorCore::GetUserDataPath() const { return FolderFromConfig("SAVEDIR", "UserData"); }

String TNxRFactorCore::GetItemPathFromConfig(const String& Key) const {
  const String config = ConfigFile();
  if (config.empty()) return NoRoot;
  String value;
  // With "=" appended, only a line whose key form begins with Key directly followed by "="
  // matches, e.g. "SAVEDIR=" for Key "SAVEDIR".
  return FindValueInFile(config, Key + "=", value) ? UpperCase(value) : String();
}

String TNxRFactorCore::GetValueFromRFM(const String& FileName, const String& Key) const {
  const String fileName = ResolveRFactorPath(FileName);
  // The extension is compared upper-cased, so ".rfm" passes too.
  if (UpperFileExt(fileName) != ".RFM" || !FileExists(fileName)) return String();
  String value;
  return FindValueInFile(fileName, Key, value) ? value : String();
}

std::unique_ptr<TStringList> TNxRFactorCore::GetRFMList() const {
  const String folder = GetRFMPath();
  // The folder is looked up before the root check; a missing root answers null.
  if (!RootExists()) return nullptr;
  auto list = std::make_unique<TStringList>();
  String allEntries, accepted;
  for (const TFolderEntry& entry : ListFolder(folder)) {
    allEntries += entry.Name + "\n";
    // Names beginning with "." are skipped, as is any entry whose extension is not RFM in any
    // case.
    if (entry.Name.starts_with(".") || UpperFileExt(entry.Name) != ".RFM") continue;
    accepted += entry.Name + "\n";
    list->Add(entry.Name);
  }
  if (ParamStr(1) == "--debug") {
    WriteDebugList("debug_allrfmdirfiles.txt", allEntries);
    WriteDebugList("debug_rfms.txt", accepted);
  }
  return list;
}

std::unique_ptr<TStringList> TNxRFactorCore::GetPlayerProfileList() const {
  const String userData = GetUserDataPath();
  if (!RootExists()) return nullptr;
  auto list = std::make_unique<TStringList>();
  for (const TFolderEntry& entry : ListFolder(userData)) {
    const String& profile = entry.Name;
    if (profile.starts_with(".") || !entry.IsFolder) continue;
    // A profile folder counts only when it holds a PLR file named after itself, as
    // "Driver/Driver.PLR"; the list then receives "Driver.PLR".
    if (FileExists(ResolveRFactorPath(userData + profile + PathDelim + profile + ".PLR"))) list->Add(profile + ".PLR");
  }
  return list;
}

std::unique_ptr<TStringList> TNxRFactorCore::GetControllerProfileList() const {
  const String userData = GetUserDataPath();
  auto list = std::make_unique<TStringList>();
  // Unlike the other lists, an answer of "0" or "" gives an empty list, never null.
  if (!IsFolderAnswer(userData)) return list;
  for (const TFolderEntry& entry : ListFolder(InTree(userData, "Controller\\")))
    if (!entry.Name.starts_with(".") && UpperFileExt(entry.Name) == ".INI") list->Add(entry.Name);
  return list;
}
