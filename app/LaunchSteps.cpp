// The showroom, controller, career and overlay steps of the launch.

#include "app/LaunchSteps.h"

#include <algorithm>

#include "app/ShowroomDatabase.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/simfiles/NxRFactorCore.h"
#include "components/simfiles/RFactorTextFile.h"
#include "framework/core/FileSystem.h"
#include "framework/core/RFactorPath.h"
#include "framework/core/Streams.h"

namespace {

const String OverlayFile = "static_overlay0000.tga";

// The mod's RFM file in the installation's RFM folder.
String RFMFile(const TLaunch& Launch) { return Launch.Core->GetRFMPath() + Launch.RFMName; }

// A folder an rFactor file names relative to the root, as spelt on disk.
String RootFolder(const TLaunch& Launch, const String& RFactorPath) {
  return ResolveRFactorPath(IncludeTrailingPathDelimiter(Launch.Root + RFactorPathToNative(RFactorPath)));
}

// The MAS file named by the first MASFILE line of an SCN file, upper-cased
// as the line is matched; "" without one.
String CurrentMasFile(const TLaunch& Launch, const TRFactorTextFile& Scn) {
  for (int i = 0; i < Scn.Count(); ++i) {
    const String key = Scn.KeyForm(i);
    if (Scn.IsSkipped(i)) {
      Launch.LogLaunch("Skipping SCN line: " + IntToStr(i + 1) + ": " + key);
      continue;
    }
    String value;
    if (key.starts_with("MASFILE=") && RFactorLineValue(key, value)) return value;
  }
  return String();
}

// The folder whose showroom is replaced: the mod's own vehicles folder when
// its RFM file names one that exists, else the configured one.
String ShowroomTarget(const TLaunch& Launch, const String& Vehicles) {
  const String modVehicles = Launch.Core->GetValueFromRFM(RFMFile(Launch), "VehiclesDir");
  if (RFactorPathToNative(modVehicles).find_first_not_of(PathDelim) == String::npos) return Vehicles;
  const String target = RootFolder(Launch, modVehicles);
  return DirectoryExists(target) ? target : Vehicles;
}

// Copies Source over Target in rFactor's tree. A target that may not be
// written, or a copy that fails, raises the framework's create error, which
// ends the launch before rFactor starts on files it did not get.
void CopyIntoTree(const String& Source, const String& Target) {
  CheckWritableTarget(Target, Target);
  if (!CopyFile(Source, Target, false))
    RaiseCreateError(Target, "The file could not be copied from \"" + Source + "\".");
}

}  // namespace

bool IsPlainFileName(const String& Name) {
  if (Name.empty() || Name == "." || Name == "..") return false;
  return std::none_of(Name.begin(), Name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

void ReplaceShowroom(const TLaunch& Launch) {
  const String vehicles = Launch.Core->GetVehiclesPath();
  const String scnFile = ResolveRFactorPath(vehicles + "VView.SCN");
  Launch.LogLaunch("Loading SCN file: " + scnFile);
  TRFactorTextFile scn;
  scn.LoadFromFile(scnFile);
  const String currentMas = CurrentMasFile(Launch, scn);
  const String showroom = Launch.Settings.Showroom;
  if (showroom.empty()) return;

  const String target = ShowroomTarget(Launch, vehicles);
  const String folder = ListedShowroomFolder(Launch.DataStorePath, showroom);
  if (folder.empty()) {
    Launch.LogLaunch("Showroom not installed: the name cannot name a folder of the showroom database: " + showroom);
    return;
  }
  Launch.ShowroomIni->SetIniFile(folder + "showroom.ini");
  const String mas = Launch.ShowroomIni->ReadString("Showroom", "MASFile", "");
  const String scnName = Launch.ShowroomIni->ReadString("Showroom", "SCNFile", "");
  if (!FileExists(folder + mas) || !FileExists(folder + scnName)) {
    Launch.DeleteSetting("Showroom");
    return;
  }
  // Names from the showroom's record and from VView.SCN are joined to
  // folders: one that is a path could copy or delete anywhere.
  if (!IsPlainFileName(mas) || !IsPlainFileName(scnName) || !(currentMas.empty() || IsPlainFileName(currentMas))) {
    Launch.LogLaunch("Showroom not installed: a MAS or SCN file name is not a plain file name (" + mas + ", " +
                     scnName + ", " + currentMas + ")");
    return;
  }
  if (!Launch.InTree(target)) {
    Launch.LogLaunch("Showroom not installed: the vehicles folder is not inside the rFactor root: " + target);
    return;
  }
  const String newScn = ResolveRFactorPath(target + "VView.SCN");
  const String newMas = ResolveRFactorPath(target + mas);
  const String oldMas = currentMas.empty() ? String() : ResolveRFactorPath(target + currentMas);
  // Both targets are checked before anything changes, and the old MAS file
  // goes only once the new files are in place: a refused copy leaves
  // VView.SCN naming a MAS file that is still there.
  CheckWritableTarget(newScn, newScn);
  CheckWritableTarget(newMas, newMas);
  Launch.LogLaunch("Copying MAS file: " + folder + mas + " -> " + newMas);
  CopyIntoTree(folder + mas, newMas);
  Launch.LogLaunch("Copying SCN file: " + folder + scnName + " -> " + newScn);
  CopyIntoTree(folder + scnName, newScn);
  if (!oldMas.empty() && !SameFile(oldMas, newMas)) {
    Launch.LogLaunch("Removing MAS file: " + oldMas);
    DeleteFile(oldMas);
  }
}

void CopyControllerProfile(const TLaunch& Launch) {
  const String controller = Launch.Settings.Controller;
  if (controller.empty()) return;
  // The name is joined to the controller folder: one that is a path could
  // copy any file into the profile.
  if (!IsPlainFileName(controller)) {
    Launch.LogLaunch("Controller profile not copied: the name is not a plain file name: " + controller);
    return;
  }
  const String source = ResolveRFactorPath(Launch.UserData + "Controller" + PathDelim + controller + ".ini");
  if (!FileExists(source)) {
    Launch.DeleteSetting("Controller");
    return;
  }
  const String destination = ResolveRFactorPath(Launch.ProfileFolder() + "Controller.ini");
  if (!Launch.InTree(destination)) {
    Launch.LogLaunch("Controller profile not copied: the player profile is not inside the rFactor root");
    return;
  }
  Launch.LogLaunch("Copying controller profile: " + source + " -> " + destination);
  CopyIntoTree(source, destination);
}

std::vector<TLineRewrite> CareerFileRewrites(const TModSettings& Settings) {
  return {
      {"AiRealism=", "AiRealism=" + Format("%.4f", {Settings.AIAggression * 0.01})},
      {"SinglePlayerAIStrength=", "SinglePlayerAIStrength=" + IntToStr(Settings.AIStrength)},
  };
}

void RewriteCareerFile(const TLaunch& Launch) {
  const String career = ResolveRFactorPath(Launch.ProfileFolder() + ChangeFileExt(Launch.RFMName, ".cch"));
  if (!FileExists(career)) return;
  if (!Launch.InTree(career)) {
    Launch.LogLaunch("Career file not inside the rFactor root, left unchanged: " + career);
    return;
  }
  TRFactorTextFile lines;
  if (!ReadLaunchFile(career, lines)) {
    Launch.LogLaunch("Career file could not be read, left unchanged: " + career);
    return;
  }
  RewriteLines(lines, CareerFileRewrites(Launch.Settings));
  Launch.LogLaunch("Updating career file: " + career);
  WriteLaunchFile(career, lines);
}

void UpdateOverlay(const TLaunch& Launch) {
  String options = Trim(Launch.Core->GetValueFromRFM(RFMFile(Launch), "OptionsDir"));
  if (options.empty()) options = Launch.Core->GetItemPathFromConfig("OptionsDir");
  const String overlay = ResolveRFactorPath(RootFolder(Launch, options) + OverlayFile);
  if (!Launch.InTree(overlay)) {
    Launch.LogLaunch("UI menu bar left as it is: the options folder is not inside the rFactor root: " + overlay);
    return;
  }
  const String shipped = Launch.ProgramDataPath + OverlayFile;
  if (Launch.Settings.RemoveUIMenuBar && !FileExists(overlay)) {
    CopyIntoTree(shipped, overlay);
    Launch.LogLaunch("Remove UI menu bar: Copying file: " + shipped + " -> " + overlay);
  } else if (!Launch.Settings.RemoveUIMenuBar && FileExists(overlay)) {
    DeleteFile(overlay);
    Launch.LogLaunch("Reset UI menu bar: Removing file: " + overlay);
  }
}
