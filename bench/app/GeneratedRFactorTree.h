#pragma once
// What the launcher's benchmarks share: a generated rFactor tree of many RFM
// files, and the mod scan that brings a database in line with it the way
// the launcher's scan does, without its window.

#include <filesystem>
#include <sstream>
#include <string>

#include "app/ModDatabase.h"
#include "bench/BenchSupport.h"
#include "components/simfiles/NxRFactorCore.h"

// An RFM file much like a real one: comments, a few dozen settings, the
// MOD NAME line somewhere near the top.
inline String RFMText(int Index) {
  std::ostringstream text;
  text << "// rFactor mod file " << Index << "\r\n\r\nMod Name = Generated Mod " << Index << "\r\n";
  text << "Mod Version = 1." << Index % 10 << "\r\nTrackFilter = *\r\nVehicleFilter = OR: MOD" << Index << "\r\n";
  for (int line = 0; line < 80; ++line) text << "Setting" << line << " = " << (Index * 31 + line) % 997 << "\r\n";
  return text.str();
}

// config.ini and Mods RFM files "Mod<i>.rfm" in the tree's mod folder.
inline void MakeRFactorTree(const std::filesystem::path& Root, int Mods) {
  WriteFile(Root / "config.ini", "GamesDir=rFm\\\r\nSaveDir=UserData\\\r\n");
  for (int i = 0; i < Mods; ++i) WriteFile(Root / "rFm" / ("Mod" + std::to_string(i) + ".rfm"), RFMText(i));
}

// Lists the RFM files, then brings the database below Store in line;
// answers the number of mods listed.
inline int ScanIntoDatabase(const TNxRFactorCore& Core, const String& Store, TStringList& Known) {
  const auto rfms = Core.GetRFMList();
  TStringList fresh;
  const TModDatabaseScan scan = ScanModDatabase(Store, Core.GetRFMPath(), *rfms, Known, fresh, [](const String&) {});
  return static_cast<int>(scan.ModNames.size());
}
