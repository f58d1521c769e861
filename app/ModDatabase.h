#pragma once
// The mod database: one folder per installed RFM file below the per-user
// data folder ("db/mods/<mod>/", holding a copy of the RFM file, the mod's
// settings.ini and its notes), and "db/knownmods.dat", the names of the mods
// the database holds. A scan brings the database in line with the RFM files
// installed; the data module's scan (TDMod::ScanMods) shows the result.

#include <functional>
#include <vector>

#include "framework/core/Strings.h"

// The name a mod is listed under: the value of its RFM file's first
// "MOD NAME=" line, or the file name itself when the file has no such line
// (or an empty one, or only one longer than 64 KiB) or cannot be read, so
// that every RFM file keeps its place in the list. The file is read only up
// to that line.
String ModDisplayName(const String& RFMFolder, const String& RFMName);

// The mod's database folder, ending with the delimiter: DataStorePath +
// "db/mods/" + the RFM name without its extension, as spelt on disk when it
// exists in another letter case.
String ModDatabaseFolder(const String& DataStorePath, const String& RFMName);

// A name that can stand for an RFM file and be turned into a database folder
// to delete: not blank, no path delimiter ("/" or "\"), and a folder name
// (the name without extension) that is neither empty nor "." nor "..".
bool IsPlainModFileName(const String& Name);

// Empties a mod's database folder (its files; sub-folders and names that
// begin with "." stay) and removes the folder when it is then empty.
// Names that are not plain (IsPlainModFileName) are left alone. Failures
// are ignored.
void DeleteModFolder(const String& DataStorePath, const String& RFMName);

using TModScanLog = std::function<void(const String& Text)>;

// A mod whose database folder or copy a scan could not make.
struct TModNotImported {
  String RFMName;
  String Why;           // the path that failed and the system's reason
  bool NoRoom = false;  // the disk (or quota) was full: the next scan may make it
};

// What a scan of the database found.
struct TModDatabaseScan {
  std::vector<String> ModNames;    // display names, one per RFM file, in RFMList order
  int Added = 0;                   // names appended to NewModList
  int Removed = 0;                 // mods whose database folder was deleted
  std::vector<TModNotImported> NotImported;
  std::vector<String> LeftOut;     // RFM files left out of the scan (LeaveOutUnlistableNames)
  String KnownModsError;           // why "db/knownmods.dat" could not be saved, "" when it was
};

// Brings the database below DataStorePath in line with RFMList (the RFM
// files found in RFMFolder): makes a folder with a byte-identical copy of
// the RFM file for every mod that has none (or a copy in a folder without
// one, or one shorter than the RFM file), appends the names not yet known
// to NewModList and KnownModList, drops the known names that are no longer
// installed (deleting their folders) and saves KnownModList to
// "db/knownmods.dat". Names compare without regard to letter case. Blank and
// unsafe names (IsPlainModFileName) in KnownModList, and names whose folder an
// installed mod uses, are dropped without deleting anything and are not
// counted. An RFM file is read only up to its MOD NAME line, and copied a
// block at a time. Each step is logged through Log. A
// folder or copy that cannot be made, and a list that cannot be saved, are
// logged and answered; the scan goes on. The files are read, and the folders
// and copies made, on a few threads at once; the log keeps the scan's order,
// each folder and copy logged once it is made. The folders and copies are not
// flushed (they are made again from the RFM files when a crash loses them);
// the list is, as every file the program saves.
TModDatabaseScan ScanModDatabase(const String& DataStorePath, const String& RFMFolder, const TStrings& RFMList,
                                 TStrings& KnownModList, TStrings& NewModList, const TModScanLog& Log);

// An RFM file whose name holds a line break cannot be listed: the lists of
// the database are saved a name a line, and would read it back as other
// names (another mod's among them). Takes such names out of RFMList and
// answers them, in their order.
std::vector<String> LeaveOutUnlistableNames(TStrings& RFMList);
// Takes the names for which Unlistable answers true out of List and answers
// them, in their order.
std::vector<String> LeaveOutNames(TStrings& List, const std::function<bool(const String&)>& Unlistable);

// A folder or copy that cannot be made for another reason than a full disk
// fails again at every scan, and a file left out of it is left out again: each
// is reported once. Takes those whose RFM names are in Reported (the names
// kept from earlier scans) out of the scan, and answers the names to keep now:
// every such failure of this scan.
std::vector<String> DropReportedFailures(TModDatabaseScan& Scan, const std::vector<String>& Reported);
// A name as it can be shown on one line and kept in a settings value: a
// backslash, CR and LF written as "\\", "\r" and "\n".
String PrintableModName(const String& Name);
// The names as kept in one settings value, each printable and joined by "/",
// which no file name holds.
String JoinModNames(const std::vector<String>& Names);
std::vector<String> SplitModNames(const String& Joined);

// "3 new mods have been added to the database." and
// "1 mod has been removed from the database.".
String NewModsAlertText(int Count);
String RemovedModsAlertText(int Count);
// What the scan could not do, for the user: the RFM files not copied for a
// full disk, one name a line, those that cannot be copied with the reason,
// those left out of the scan, and why the known-mods list was not saved.
String ModDatabaseProblemsText(const TModDatabaseScan& Scan);
