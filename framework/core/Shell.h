#pragma once
// The process and the desktop: command line, environment, pauses, the tick
// count, and opening files, folders, addresses and programs the way the
// desktop's shell opens them.

#include <cstdint>
#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

// Keeps the program's arguments; main calls it first.
void InitParams(int argc, char** argv);
// The number of arguments after the program's name.
int ParamCount();
// ParamStr(0) is the full path of the running executable; an index outside
// 0..ParamCount() answers "".
String ParamStr(int Index);
// The running executable's full path and its folder (ending with "/").
String ExecutablePath();
String ExecutableFolder();

// The variable's value, "" when it is not set.
String GetEnvironmentVariable(const String& Name);
// Every variable as a "name=value" line, in the order the system keeps them.
std::vector<String> GetEnvironmentStrings();

void Sleep(unsigned Milliseconds);
// Milliseconds since an arbitrary start, from a clock that never goes back;
// wraps around after 2^32 ms like the framework's.
std::uint32_t GetTickCount();
// The high-resolution counter: ticks of the same clock, and how many of them
// make a second.
std::int64_t QueryPerformanceCounter();
std::int64_t QueryPerformanceFrequency();

// Splits parameters into words as a shell splits a command line: blanks
// separate words; single or double quotes keep blanks inside a word and are
// removed; quoted and unquoted parts that touch form one word. Backslashes
// are kept as they are (Windows programs take them as path separators).
std::vector<String> SplitParameters(const String& Parameters);

// The shell's "open", without waiting for what it starts. A Windows program
// (".exe") runs through the runner command (VORNAXIS_EXE_RUNNER, else "wine";
// split into words like the parameters) with Parameters as its arguments and Directory (when given) as its working
// folder; a document, folder or address goes to "xdg-open". Nothing passes
// through a command shell. Answers false when the target or the program
// that opens it is missing, or when it cannot be started.
bool ShellOpen(const String& FileName, const String& Parameters = "", const String& Directory = "");

// A program the desktop offers for opening files: one of its application
// entries (the ".desktop" files in the "applications" folders of
// $XDG_DATA_HOME and $XDG_DATA_DIRS).
struct TDesktopProgram {
  String Name;
  String EntryFile;
  String Exec;  // the entry's command line, field codes and all
};
// The programs whose entries take files of the MIME type, ordered by name.
// Left out: entries that are hidden or not to be shown, that are no
// application, or whose program is missing; of two entries with the same
// name in different folders, the one in the earlier folder counts.
std::vector<TDesktopProgram> DesktopProgramsFor(const String& MimeType);
// Starts the program on FileName as the desktop does, without a shell and
// without waiting: in its command line %f, %F, %u and %U stand for
// FileName, %c for its name, %k for its entry file, %% for "%", and the
// other codes drop out. False when it cannot be started.
bool OpenWithDesktopProgram(const TDesktopProgram& Program, const String& FileName);
