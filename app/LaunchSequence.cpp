// The launch sequence, the known-mods list, the player file and config.ini.

#include "app/LaunchSequence.h"

#include "app/Datamodule.h"
#include "app/LaunchSteps.h"
#include "app/LauncherActions.h"
#include "app/Main.h"
#include "app/ProfileLists.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/simfiles/NxApplicationData.h"
#include "components/simfiles/NxRFactorCore.h"
#include "components/simfiles/RFactorTextFile.h"
#include "framework/core/FileSystem.h"
#include "framework/core/RFactorPath.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Shell.h"

namespace {

// The line end of each knownRFMs.ini entry.
const String CRLF = "\r\n";

String BoolText(bool Value) { return Value ? "1" : "0"; }

// Head, the value in double quotes, tail: the form rFactor writes its
// player file's lines in.
TLineRewrite QuotedLine(const String& Head, const String& Value, const String& Tail = "") {
  // Key and whole new line: QuotedLine("Shadows=", "3") gives the key "Shadows=" and the line
  // Shadows="3", with Tail appended after the closing quote.
  return {Head, Head + "\"" + Value + "\"" + Tail};
}

}  // namespace

// ---------------------------------------------------------------------------
// The files the launch rewrites

bool ReadLaunchFile(const String& FileName, TRFactorTextFile& File) {
  // Only a stream error is caught; it leaves File empty rather than half loaded, so no partly read
  // content is kept. Other exceptions pass to the caller.
  try {
    File.LoadFromFile(FileName);
    return true;
  } catch (const EStreamError&) {
    File.Clear();
    return false;
  }
}

void RewriteLines(TRFactorTextFile& File, const std::vector<TLineRewrite>& Rewrites,
                  const TLineRewriteEvents& Events) {
  // Every line is checked, so several lines with the same key are all rewritten. The line numbers
  // passed to the events are 1-based. Lines the file marks as skipped are reported and left as
  // they are.
  for (int i = 0; i < File.Count(); ++i) {
    if (File.IsSkipped(i)) {
      if (Events.Skipped) Events.Skipped(i + 1, File.KeyForm(i));
      continue;
    }
    // The first rewrite whose key the line has wins, so the order of Rewrites decides between keys
    // that could both match one line.
    for (const TLineRewrite& rewrite : Rewrites) {
      if (!File.HasKey(i, rewrite.Key)) continue;
      const String old = File.Lines(i);
      File.SetLines(i, rewrite.NewLine);
      if (Events.Replaced) Events.Replaced(i + 1, old, rewrite.NewLine);
      break;
    }
  }
}

void WriteLaunchFile(const String& FileName, const TRFactorTextFile& File) {
  // Writes the file's whole text in one WriteFileAtomically call.
  WriteFileAtomically(FileName, File.Text());
}

// ---------------------------------------------------------------------------
// One launch

TModSettings LaunchDefaultModSettings() {
  // These are the defaults handed to ReadModSettingsFile: shadow and special effects detail at 3,
  // with every other field as TModSettings leaves it.
  TModSettings defaults;
  defaults.ShadowDetail = 3;
  defaults.SpecialFXDetail = 3;
  return defaults;
}

bool TLaunch::InTree(const String& Path) const {
  // Only an absolute path counts. Both sides are expanded, so a path whose ".." climbs out of Root
  // fails the prefix test.
  if (Path.empty() || Path.front() != PathDelim) return false;
  return IncludeTrailingPathDelimiter(ExpandFileName(Path)).starts_with(ExpandFileName(Root));
}

String TLaunch::ProfileFolder() const { return ResolveRFactorPath(UserData + Profile + PathDelim); }

// ModIni points at the mod's settings file only when LaunchRFactor found one, and the steps that
// call this run only then.
void TLaunch::DeleteSetting(const String& Key) const { ModIni->DeleteKey("Settings", Key); }

void UpdateKnownRFMs(const TLaunch& Launch, const TStrings& KnownMods) {
  const String fileName = ResolveRFactorPath(Launch.UserData + "knownRFMs.ini");
  if (!Launch.InTree(fileName)) {
    Launch.LogLaunch("No user data folder in the rFactor root: knownRFMs.ini not updated");
    return;
  }
  Launch.LogLaunch("Updating rFactor RFM database: " + fileName);
  String text;
  // Every known mod except the launched one goes in, compared without case, one per line. With
  // A.rfm and B.rfm known and a.rfm launched, the file holds "B.rfm" followed by CRLF. An empty
  // list writes an empty file.
  for (int i = 0; i < KnownMods.Count(); ++i)
    if (!SameText(KnownMods.Strings(i), Launch.RFMName)) text += KnownMods.Strings(i) + CRLF;
  WriteFileAtomically(fileName, text);
}

// Disable NetComm comes from the argument, not from the mod settings; every other value comes from
// s.
std::vector<TLineRewrite> PlayerFileRewrites(const TModSettings& s, bool DisableNetworkPlay) {
  return {
      QuotedLine("Vertical FOV Angle=", IntToStr(s.FOV),
                 " // 34=use default, otherwise is the FOV for attached cameras (horiz is calculated based on "
                 "aspect ratio)"),
      QuotedLine("Rearview=", IntToStr(s.VirtualMirrors),
                 " // 0=Off, 1=Center only, 2=Side only, 3=Center and Side - Virtual mirrors only"),
      QuotedLine("Texture Detail=", IntToStr(s.TextureDetail)),
      QuotedLine("Shadows=", IntToStr(s.ShadowDetail)),
      QuotedLine("Player Detail=", IntToStr(s.PlayerDetail)),
      QuotedLine("Player Texture Override=", IntToStr(s.PlayerTexDetailOverride),
                 " // For player's vehicle textures: -1=use Player Detail, 0-3=override value"),
      QuotedLine("Opponent Detail=", IntToStr(s.OpponentDetail)),
      QuotedLine("Opponent Texture Override=", IntToStr(s.OpponentTexDetailOverride),
                 " // For opponents' vehicle textures: -1=use Opponent Detail, 0-3=override value"),
      QuotedLine("Special FX=", IntToStr(s.SpecialFXDetail)),
      QuotedLine("Record Replays=", BoolText(s.RecordReplays), " // whether to record replays or not"),
      QuotedLine("Record Hotlaps=", BoolText(s.RecordHotlaps),
                 " // whether to record hotlaps or not (must have replay recording on)"),
      QuotedLine("Save All Replay Sessions=", BoolText(s.SaveAllReplays),
                 " // whether to save the replay from each session"),
      QuotedLine("Disable NetComm=", BoolText(DisableNetworkPlay), " // If 1, network features are disabled"),
      QuotedLine("Steering Wheel=", IntToStr(s.SteeringWheel),
                 " // 0=moving steering wheel, 1=non-moving steering wheel, 2=no steering wheel (in cockpit only "
                 "while player-controlled)"),
      QuotedLine("QUICK Damage Multiplier=", IntToStr(s.DamageMultiplier), " // 100 should approximate real life"),
  };
}

void RewritePlayerFile(const TLaunch& Launch, bool DisableNetworkPlay) {
  const String player = Launch.Settings.Player;
  // The name is joined to the user data folder twice: one that is a path
  // could rewrite another file than a player file.
  if (!player.empty() && !IsPlainFileName(player)) {
    Launch.LogLaunch("Player file not rewritten: the player name is not a plain file name: " + player);
    return;
  }
  // Player "Bob" gives UserData + "Bob/Bob.PLR", resolved through ResolveRFactorPath.
  const String fileName = ResolveRFactorPath(Launch.UserData + player + PathDelim + player + ".PLR");
  // With no player, or no file for it, the Player key is removed from the mod's settings and
  // nothing is rewritten.
  if (player.empty() || !FileExists(fileName)) {
    Launch.DeleteSetting("Player");
    return;
  }
  if (!Launch.InTree(fileName)) {
    Launch.LogLaunch("Player file not inside the rFactor root, left unchanged: " + fileName);
    return;
  }
  Launch.LogLaunch("Loading player file: " + fileName);
  TRFactorTextFile plr;
  if (!ReadLaunchFile(fileName, plr)) {
    Launch.LogLaunch("Player file could not be read, left unchanged: " + fileName);
    return;
  }
  // The size is the character count of the loaded text, logged to both the debug and the launch
  // category.
  const String size = IntToStr(static_cast<std::int64_t>(plr.Text().size()));
  const String lines = IntToStr(plr.Count());
  Launch.Log("DEBUG_LAUNCH_RF", "PLR file size: " + size + " bytes, " + lines + " lines.");
  Launch.LogLaunch("PLR file size: " + size + " lines: " + lines);
  RewriteLines(plr, PlayerFileRewrites(Launch.Settings, DisableNetworkPlay),
               {[&](int Number, const String& KeyForm) {
                  Launch.LogLaunch("Skipping PLR line " + IntToStr(Number) + ": " + KeyForm);
                },
                [&](int Number, const String&, const String& NewLine) {
                  Launch.LogLaunch("plr line: " + IntToStr(Number) + ": " + NewLine);
                }});
  Launch.LogLaunch("Saving player file: " + fileName);
  WriteLaunchFile(fileName, plr);
  Launch.LogLaunch("Update PLR modified timestamp: " + fileName);
  SetFileLastWriteTimeToNow(fileName);
}

void RewriteConfigFile(const TLaunch& Launch) {
  const String fileName = ResolveRFactorPath(Launch.Root + "config.ini");
  Launch.LogLaunch("Loading config file: " + fileName);
  TRFactorTextFile config;
  if (!ReadLaunchFile(fileName, config)) {
    Launch.LogLaunch("Config file could not be read, left unchanged: " + fileName);
    return;
  }
  // WindowedMode is the inverse of Fullscreen, so a fullscreen setting writes WindowedMode=0. The
  // log shows each line's old form, where the player file logs the new one.
  RewriteLines(config, {{"WindowedMode=", "WindowedMode=" + BoolText(!Launch.Settings.Fullscreen)}},
               {[&](int Number, const String& KeyForm) {
                  Launch.LogLaunch("Skipping config line " + IntToStr(Number) + ": " + KeyForm);
                },
                [&](int Number, const String& OldLine, const String&) {
                  Launch.LogLaunch("config line: " + IntToStr(Number) + ": " + OldLine);
                }});
  Launch.LogLaunch("Saving config file: " + fileName);
  WriteLaunchFile(fileName, config);
}

// ---------------------------------------------------------------------------
// The data module's launch

void TDMod::LaunchRFactor(int ModIndex, bool WithCmdLine) {
  // An index outside RFMList ends the launch without a message.
  if (ModIndex < 0 || ModIndex >= RFMList->Count()) return;
  TLaunch launch;
  launch.Root = TNxApplicationData::AppendTrailingSlash(RFCore->RootPath());
  launch.UserData = RFCore->GetUserDataPath();
  launch.RFMName = RFMList->Strings(ModIndex);
  launch.Profile = SelectedText(*FrmMain->CboPlayerProfiles);
  launch.DataStorePath = DataStorePath;
  launch.ProgramDataPath = ProgramDataPath;
  launch.Core = RFCore;
  launch.ModIni = IniMod;
  launch.ShowroomIni = IniShowroom;
  launch.Log = [this](const String& Category, const String& Message) { WriteLog(0, Category, Message); };
  const String settingsFile = ModSettingsFileName(DataStorePath, launch.RFMName);
  const bool hasSettings = FileExists(settingsFile);
  if (hasSettings) {
    // Read before anything is written: a settings file that cannot be read
    // ends the launch with the reason.
    launch.Settings = ReadModSettingsFile(settingsFile, LaunchDefaultModSettings());
    // IniMod is pointed at the settings file so that later steps, such as DeleteSetting, write to
    // it.
    IniMod->SetIniFile(settingsFile);
  }

  // The settings are read before the executable is looked for, but nothing is written until it is
  // found.
  const String exe = RFactorRootFile(launch.Root, "rFactor.exe");
  if (!FileExists(exe)) {
    launch.LogLaunch("rFactor.exe could not be found in the root path");
    ShowErrorDialog("Launch rFactor",
                    "rFactor.exe could not be found in the root path.\n"
                    "Please make sure this path is correct in the preferences.");
    return;
  }

  // knownRFMs.ini is updated on each launch. The player, config, showroom, controller, career and
  // overlay steps run only for a mod with a settings file, in this order.
  UpdateKnownRFMs(launch, *KnownModList);
  if (hasSettings) {
    RewritePlayerFile(launch, DisableNetworkPlay);
    RewriteConfigFile(launch);
    ReplaceShowroom(launch);
    CopyControllerProfile(launch);
    RewriteCareerFile(launch);
    UpdateOverlay(launch);
  }

  // rFactor starts in its root folder; the launcher's own working folder
  // stays where it is.
  launch.LogLaunch("Changing working dir: " + launch.Root);
  const String options = WithCmdLine ? CmdlineOptions : String();
  launch.LogLaunch(WithCmdLine ? "Launching rFactor.exe " + options : String("Launching rFactor.exe"));
  // The DEBUG NoLaunch flag skips only starting the executable; the logs and the close or minimise
  // below still happen.
  if (!IniMain->ReadBool("DEBUG", "NoLaunch", false)) ShellOpen(exe, options, launch.Root);
  launch.LogLaunch("Changing working dir: " + ExecutableFolder());

  // With CloseWhenLaunching set, MinimiseWhenLaunching chooses between minimising the launcher and
  // ending it.
  if (!CloseWhenLaunching) return;
  if (MinimiseWhenLaunching) {
    launch.LogLaunch("Minimising Self");
    Application->Minimize();
  } else {
    launch.LogLaunch("Terminating Self");
    Application->Terminate();
  }
}

void TDMod::ActRFLaunchExecute(TObject*) {
  const int index = FrmMain->ListMods->ItemIndex();
  // No selected mod (index -1) does nothing. The two actions differ only in whether the command
  // line options are passed.
  if (index >= 0) LaunchRFactor(index, false);
}

void TDMod::ActRFLaunchCmdLineExecute(TObject*) {
  const int index = FrmMain->ListMods->ItemIndex();
  if (index >= 0) LaunchRFactor(index, true);
}
