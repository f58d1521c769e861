/*
 * Builds the tree that launch tests run on and the helpers that read what a launch did. The
 * constructor fills the tree and writes a shell runner, which the FRunner member names in
 * VORNAXIS_EXE_RUNNER, so a started program leaves its working folder and arguments in the file
 * "ran". Tests call StartOnTree first, which writes the settings, starts the launcher and lets it
 * scan; Launch, Logged, RunnerRecord and CrLfLines then check the outcome.
 */
#include "LaunchFixture.h"

#include <sys/stat.h>

#include "support/ProcessUntil.h"

// WindowedMode is the ninth CR LF line here, index 8 of CrLfLines(ConfigIni), which the
// windowed-mode test replaces.
const String LaunchFixture::ConfigIni =
    "// rFactor configuration\r\n"
    "[ DIRECTORIES ]\r\n"
    "GamesDir=rFm\\\r\n"
    "VehiclesDir=GameData\\Vehicles\\\r\n"
    "SaveDir=UserData\\\r\n"
    "OptionsDir=GameData\\Options\r\n"
    "\r\n"
    "[ GRAPHICS ]\r\n"
    "WindowedMode=0\r\n"
    "VideoMode=1024x768\r\n";

const String LaunchFixture::VViewScn =
    "// showroom scene\r\n"
    "SearchPath=.\r\n"
    "MASFile=OldRoom.mas\r\n"
    "Instance=showroom\r\n";

LaunchFixture::LaunchFixture() {
  Tree.File("config.ini", ConfigIni)
      .File("rFactor.exe", "MZ")
      .File("rFm/MyMod.rfm", "Mod Name = My Mod\r\nVehiclesDir=GameData\\Vehicles\\\r\n")
      .Player("Bob", "[ DRIVER ]\r\nPlayer Name=\"Bob\"\r\n")
      .Controller("Wheel")
      .File("GameData/Vehicles/VView.SCN", VViewScn)
      .File("GameData/Vehicles/OLDROOM.MAS", "old showroom")
      .File("GameData/Options/Options.txt", "");
  // One line: the working folder, then one line per argument.
  const String record = Dir.File("ran");
  // Writing to "ran.part" and then renaming it means "ran" appears only whole, so RunnerRecord,
  // which waits on its existence, never reads half a record.
  Dir.Write("bin/runner", "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"" + record +
                              ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n");
  chmod(Dir.File("bin/runner").c_str(), 0755);
}

void LaunchFixture::StartOnTree(const String& MoreSettings) {
  // Given settings replace this default wholly, so a caller that passes any must add its own
  // [Window] line to keep the launcher open.
  WriteSettingsWithRoot(MoreSettings.empty() ? String("[Window]\nCloseWhenLaunching=0\n") : MoreSettings);
  StartLauncher();
  RunFirstScan();
}

void LaunchFixture::WriteModSettings(const String& Lines) const {
  Dir.Write("data/.Vornaxis/db/mods/MyMod/settings.ini", "[Settings]\n" + Lines);
}

void LaunchFixture::AddShowroom(const String& Name, const String& MasFile, const String& ScnFile) const {
  const String folder = "data/.Vornaxis/db/showrooms/" + Name + "/";
  Dir.Write(folder + "showroom.ini", "[Showroom]\nName=" + Name + "\nMASFile=" + MasFile + "\nSCNFile=" + ScnFile + "\n");
  if (!MasFile.empty()) Dir.Write(folder + MasFile, "mas of " + Name);
  if (!ScnFile.empty()) Dir.Write(folder + ScnFile, "MASFile=" + MasFile + "\r\n");
}

void LaunchFixture::Launch(bool WithCmdLine) {
  ASSERT_EQ(DMod->RFMList->Count(), 1);
  DMod->LaunchRFactor(0, WithCmdLine);
}

bool LaunchFixture::Logged(const String& Category, const String& Message) const {
  // The message must run right up to the line's CR LF: "Launching rFactor.exe" does not match a
  // logged line that goes on with options.
  return Log().find("]" + Category + ">" + Message + "\r\n") != String::npos;
}

std::vector<String> LaunchFixture::RunnerRecord() {
  testing_support::ProcessUntil([&] { return Dir.Exists("ran"); }, 5000);
  std::vector<String> lines;
  const String text = Dir.Read("ran");
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    // A final newline ends the loop without an empty last entry: "/r\n/r/a.exe\n" gives two lines.
    start = end == String::npos ? text.size() : end + 1;
  }
  return lines;
}

std::vector<String> LaunchFixture::CrLfLines(const String& Bytes) {
  std::vector<String> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = Bytes.find("\r\n", start)) != String::npos; start = end + 2)
    lines.push_back(Bytes.substr(start, end - start));
  // Text after the last CR LF counts as a line only when there is some: "a\r\nb" gives a and b,
  // "a\r\n" only a.
  if (start < Bytes.size()) lines.push_back(Bytes.substr(start));
  return lines;
}
