// The profile boxes of the main window and the player files' times.

#include "app/ProfileLists.h"

#include <algorithm>
#include <utility>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/ModDatabase.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/simfiles/NxRFactorCore.h"
#include "framework/core/IniFiles.h"
#include "framework/core/RFactorPath.h"

namespace {

// The framework's date-time of 1970-01-01.
constexpr double kUnixEpochDateTime = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

std::int64_t KeySeconds(const String& Key) { return StrToInt64Def(Key.substr(0, Key.find('|')), 0); }

// The name without its extension.
String WithoutExtension(const String& FileName) { return ChangeFileExt(FileName, ""); }

const String ProfileListsSection = "ProfileLists";

// A profile a mod's settings can name: its name (the file name without its
// extension) is read back from the settings file as it is written.
bool IsStorableProfile(const String& FileName) { return IsIniValueKeptAsIs(WithoutExtension(FileName)); }

String ItOrThem(std::size_t Count) { return Count == 1 ? "it" : "them"; }

}  // namespace

String LeftOutProfilesText(const std::vector<TLeftOutProfile>& Profiles) {
  String names;
  for (const TLeftOutProfile& profile : Profiles)
    names += "\n" + profile.Kind + " profile \"" + PrintableModName(profile.Name) + "\"";
  const std::size_t count = Profiles.size();
  return (count == 1 ? "1 profile is left out of the profile lists, as its name holds a line break (shown as \\n or "
                       "\\r) or begins or ends with a blank"
                     : IntToStr(count) + " profiles are left out of the profile lists, as their names hold a line "
                                         "break (shown as \\n or \\r) or begin or end with a blank") +
         ", which a mod's settings cannot store:" + names + "\nRename " + ItOrThem(count) + " to list " +
         ItOrThem(count) + (count == 1 ? "; it is" : "; they are") + " not reported again.";
}

String PlayerProfileSortKey(std::int64_t Seconds, const String& Name) { return IntToStr(Seconds) + "|" + Name; }

// Keys compare by their time as a number, so a file written before 2001
// (nine digits) does not sort after a newer one as text would.
String NewestPlayerProfile(TStringList& Keys) {
  if (Keys.Count() == 0) return String();
  Keys.CustomSort([](TStringList* List, int Index1, int Index2) {
    const String a = List->Strings(Index1);
    const String b = List->Strings(Index2);
    const std::int64_t secondsA = KeySeconds(a);
    const std::int64_t secondsB = KeySeconds(b);
    if (secondsA != secondsB) return secondsA < secondsB ? -1 : 1;
    return CompareText(a, b);
  });
  const String newest = Keys.Strings(Keys.Count() - 1);
  return newest.substr(newest.find('|') + 1);
}

int ReadFileLastWriteTime(const String& FileName, TFileTime& LastWriteTime) {
  std::int64_t seconds = 0;
  if (!FileExists(FileName) || !FileGetUnixTime(FileName, seconds))
    return DirectoryExists(ExtractFilePath(FileName)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  LastWriteTime = UnixToFileTime(seconds);
  return 0;
}

bool SetFileLastWriteTimeToNow(const String& FileName) { return FileSetLastWriteTime(FileName, Now()); }

TDateTime FileTimeToCalendarDateTime(const TFileTime& Value) {
  return kUnixEpochDateTime + static_cast<double>(FileTimeToUnix(Value)) / kSecondsPerDay;
}

std::int64_t DateTimeToUnixSeconds(TDateTime Value) { return Round((Value - kUnixEpochDateTime) * kSecondsPerDay); }


String TDMod::LoadPlayerProfiles() {
  TStrings* toolbarBox = FrmMain->CboPlayerProfiles->Items();
  TStrings* settingsBox = FrmMain->CboSettingsPlayer->Items();
  toolbarBox->Clear();
  settingsBox->Clear();
  const std::unique_ptr<TStringList> profiles = RFCore->GetPlayerProfileList();
  if (!profiles) return String();
  LeaveOutUnlistableProfiles(*profiles, "player", "LeftOutPlayers");
  const String userData = RFCore->GetUserDataPath();
  TStringList keys;
  for (int i = 0; i < profiles->Count(); ++i) {
    const String name = WithoutExtension(profiles->Strings(i));
    const String plr = ResolveRFactorPath(userData + name + PathDelim + name + ".PLR");
    // A player file whose time cannot be read counts as the oldest.
    TFileTime written;
    const std::int64_t seconds =
        GetFileLastWriteTime(plr, written) == 0 ? DateTimeToUnixTime(FileTimeToCalendarDateTime(written)) : 0;
    keys.Add(PlayerProfileSortKey(seconds, name));
    toolbarBox->Add(name);
    settingsBox->Add(name);
  }
  return NewestPlayerProfile(keys);
}

void TDMod::LoadControllerProfiles() {
  TStrings* box = FrmMain->CboSettingsController->Items();
  box->Clear();
  const std::unique_ptr<TStringList> controllers = RFCore->GetControllerProfileList();
  if (!controllers) return;
  LeaveOutUnlistableProfiles(*controllers, "controller", "LeftOutControllers");
  for (int i = 0; i < controllers->Count(); ++i) box->Add(WithoutExtension(controllers->Strings(i)));
}

void TDMod::LeaveOutUnlistableProfiles(TStrings& Profiles, const String& Kind, const String& ReportedKey) {
  std::vector<String> leftOut = LeaveOutNames(Profiles, [](const String& Name) { return !IsStorableProfile(Name); });
  for (String& name : leftOut) {
    name = WithoutExtension(name);
    WriteLog(0, "MODS_SETTINGS", "Leaving out a " + Kind + " profile whose name a mod's settings cannot store: \"" +
                                     PrintableModName(name) + "\"");
  }
  // The names reported are kept, so that neither a later load nor a later
  // start reports them again; a name renamed or gone is dropped.
  const std::vector<String> reported = SplitModNames(IniMain->ReadString(ProfileListsSection, ReportedKey, ""));
  if (leftOut.empty()) IniMain->DeleteKey(ProfileListsSection, ReportedKey);
  else IniMain->WriteString(ProfileListsSection, ReportedKey, JoinModNames(leftOut));
  for (const String& name : leftOut)
    if (std::find(reported.begin(), reported.end(), name) == reported.end()) FLeftOutProfiles.push_back({Kind, name});
}

void TDMod::ReportLeftOutProfiles() {
  if (FLeftOutProfiles.empty()) return;
  // Taken first: the dialog's loop may load the lists again.
  const std::vector<TLeftOutProfile> fresh = std::exchange(FLeftOutProfiles, {});
  ShowErrorDialog("Profile Lists Incomplete", LeftOutProfilesText(fresh));
}

int TDMod::GetFileLastWriteTime(const String& FileName, TFileTime& LastWriteTime) {
  return ReadFileLastWriteTime(FileName, LastWriteTime);
}

bool TDMod::SetFileTimeToNow(const String& FileName) { return SetFileLastWriteTimeToNow(FileName); }

std::int64_t TDMod::DateTimeToUnixTime(TDateTime Value) { return DateTimeToUnixSeconds(Value); }
