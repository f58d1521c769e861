/*
 * Keeps the command line in a vector that InitParams fills and ParamCount and ParamStr read, and
 * answers environment and clock queries from libc and std::chrono. Opening starts programs
 * detached through Qt, never through a command shell. ShellOpen sends existing documents and
 * folders, and scheme-like addresses, to xdg-open, and runs ".exe" files through a runner command.
 * Desktop entries are read by ReadDesktopEntry and split by SplitWords, filtered by ProgramOfEntry
 * for DesktopProgramsFor, and their Exec line is expanded with the file name by
 * OpenWithDesktopProgram.
 */
#include "framework/core/Shell.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "framework/core/FileSystem.h"
#include "framework/core/Streams.h"
#include "framework/core/internal/QtBridge.h"

// The process's environment block, walked by GetEnvironmentStrings.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A function-local static, built on first use; until InitParams runs it is empty, so ParamCount
// answers 0.
std::vector<String>& Params() {
  static std::vector<String> params;
  return params;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "http://...", "mailto:...": a scheme of two or more letters, then ":".
bool IsAddress(const String& Target) {
  // The scheme needs at least two characters before the colon, so "C:\dir" (colon at 1) is no
  // address while "mailto:x" (colon at 6) is.
  const std::size_t colon = Target.find(':');
  if (colon == String::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(Target[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(Target[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool IsWindowsProgram(const String& Path) {
  // The name must be longer than ".exe" itself, and the extension is matched through SameText.
  return Path.size() > 4 && SameText(Path.substr(Path.size() - 4), ".exe");
}

// Starts Command (program, then its arguments) without a shell and without
// waiting; the program is looked up on PATH unless it names a path.
bool StartDetached(const std::vector<String>& Command, const String& Directory) {
  if (Command.empty()) return false;
  const QString given = ToQString(Command.front());
  // A name without "/" is searched on PATH; a name with one is used as given. A program not found
  // or not executable answers false before anything starts.
  const QString program = given.contains('/') ? given : QStandardPaths::findExecutable(given);
  if (program.isEmpty() || !QFileInfo(program).isExecutable()) return false;
  QStringList arguments;
  for (std::size_t i = 1; i < Command.size(); ++i) arguments << ToQString(Command[i]);
  return QProcess::startDetached(program, arguments, ToQString(Directory));
}

// ---------------------------------------------------------------------------
// Desktop entries

// A value of a desktop entry with its escapes (\s, \n, \t, \r, \\) undone.
String UnescapeEntryValue(const String& Value) {
  String text;
  for (std::size_t i = 0; i < Value.size(); ++i) {
    // A backslash at the very end is kept as it is.
    if (Value[i] != '\\' || i + 1 == Value.size()) {
      text += Value[i];
      continue;
    }
    switch (const char c = Value[++i]) {
      case 's': text += ' '; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      // An unknown escape keeps the character alone, so "\;" gives ";".
      default: text += c;
    }
  }
  return text;
}

// The keys of the file's "Desktop Entry" group (localised keys left out).
std::map<String, String> ReadDesktopEntry(const String& FileName) {
  std::map<String, String> keys;
  TFileContents entry;
  ReadFileContents(FileName, entry, ReadBound::SystemFile);
  std::istringstream file(entry.Bytes);
  String line;
  bool inEntry = false;
  while (std::getline(file, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Each group header switches reading on or off, so only keys between "[Desktop Entry]" and
      // the next header count.
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inEntry || equals == String::npos) continue;
    const String key = Trim(line.substr(0, equals));
    // Keys such as "Name[de]" are skipped; emplace keeps the first of duplicate keys.
    if (key.find('[') == String::npos) keys.emplace(key, UnescapeEntryValue(Trim(line.substr(equals + 1))));
  }
  return keys;
}

// Splits Text into words at blanks. A quote (one of Quotes) keeps blanks up
// to the same quote again and is removed; with Escapes, a backslash inside
// quotes takes the next character as it is. Quoted and unquoted parts that
// touch form one word.
std::vector<String> SplitWords(const String& Text, const String& Quotes, bool Escapes) {
  std::vector<String> words;
  String word;
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    // Inside quotes blanks are kept. An unclosed quote takes the rest of Text into the last word.
    if (quote) {
      if (c == quote) quote = 0;
      else word += Escapes && c == '\\' && i + 1 < Text.size() ? Text[++i] : c;
    } else if (IsBlank(c)) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      // A quote marks a word started, so "" alone gives one empty word, and a"b c"d gives the
      // single word ab cd.
      inWord = true;
      if (Quotes.find(c) != String::npos) quote = c;
      else word += c;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// The words of a desktop entry's command line: only double quotes quote,
// and inside them a backslash escapes.
std::vector<String> SplitEntryCommand(const String& Exec) { return SplitWords(Exec, "\"", true); }

bool ProgramExists(const String& Program) {
  const QString given = ToQString(Program);
  // The same lookup as StartDetached, so an entry is offered only when its program could be
  // started.
  const QString found = given.contains('/') ? given : QStandardPaths::findExecutable(given);
  return !found.isEmpty() && QFileInfo(found).isExecutable();
}

bool IsTrue(const std::map<String, String>& Keys, const char* Key) {
  const auto found = Keys.find(Key);
  // Only the exact value "true" counts; "True" or "1" do not.
  return found != Keys.end() && found->second == "true";
}

// The entry as a program that opens files of the MIME type, if it is one.
std::optional<TDesktopProgram> ProgramOfEntry(const String& EntryFile, const String& MimeType) {
  std::map<String, String> keys = ReadDesktopEntry(EntryFile);
  // operator[] inserts "" for missing keys, so an entry without Type fails here.
  if (keys["Type"] != "Application" || IsTrue(keys, "Hidden") || IsTrue(keys, "NoDisplay")) return {};
  // Semicolons around both sides match whole items only and without case: "text/plain;text/html"
  // becomes ";TEXT/PLAIN;TEXT/HTML;", which contains ";TEXT/HTML;". An empty MimeType never
  // matches.
  const String types = ";" + keys["MimeType"] + ";";
  const bool takesType = !MimeType.empty() && UpperCase(types).find(";" + UpperCase(MimeType) + ";") != String::npos;
  const std::vector<String> command = SplitEntryCommand(keys["Exec"]);
  if (!takesType || command.empty() || keys["Name"].empty() || !ProgramExists(command.front())) return {};
  if (!keys["TryExec"].empty() && !ProgramExists(keys["TryExec"])) return {};
  return TDesktopProgram{keys["Name"], EntryFile, keys["Exec"]};
}

}  // namespace

void InitParams(int argc, char** argv) { Params().assign(argv, argv + argc); }

// argv[0] is not counted: three argv entries answer 2.
int ParamCount() { return Params().empty() ? 0 : static_cast<int>(Params().size()) - 1; }

String ParamStr(int Index) {
  // Index 0 answers the resolved executable path, not argv[0] as given.
  if (Index == 0) return ExecutablePath();
  return Index > 0 && Index <= ParamCount() ? Params()[Index] : String();
}

String ExecutablePath() {
  std::error_code error;
  const fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (!error) return path.string();
  // Without /proc, argv[0] is resolved against the current folder; no arguments answer "".
  return Params().empty() ? String() : fs::absolute(Params().front(), error).string();
}

String ExecutableFolder() {
  const String path = ExecutablePath();
  // With no "/", rfind gives npos, and npos + 1 is 0, so the answer is "". "/usr/bin/app" gives
  // "/usr/bin/".
  return path.substr(0, path.rfind('/') + 1);
}

String GetEnvironmentVariable(const String& Name) {
  const char* value = std::getenv(Name.c_str());
  return value ? value : "";
}

std::vector<String> GetEnvironmentStrings() {
  std::vector<String> lines;
  // environ may be null, which yields an empty list.
  for (char** entry = environ; entry && *entry; ++entry) lines.emplace_back(*entry);
  return lines;
}

void Sleep(unsigned Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }

std::uint32_t GetTickCount() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so the count wraps about every 49.7 days.
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

std::int64_t QueryPerformanceCounter() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

std::int64_t QueryPerformanceFrequency() {
  using Period = std::chrono::steady_clock::period;
  // For a nanosecond clock the period is 1/1000000000, giving 1000000000 ticks per second.
  return Period::den / Period::num;
}

std::vector<String> SplitParameters(const String& Parameters) { return SplitWords(Parameters, "\"'", false); }

bool ShellOpen(const String& FileName, const String& Parameters, const String& Directory) {
  if (FileName.empty()) return false;
  std::error_code error;
  const String target = fs::absolute(FileName, error).string();
  // A name that is no existing path is opened only when it looks like an address.
  if (error || !fs::exists(target, error))
    return IsAddress(FileName) && StartDetached({"xdg-open", FileName}, Directory);
  // A folder whose name ends in ".exe" still goes to xdg-open.
  if (!IsWindowsProgram(target) || fs::is_directory(target, error)) return StartDetached({"xdg-open", target}, Directory);
  const String runner = GetEnvironmentVariable("VORNAXIS_EXE_RUNNER");
  // The runner is split like the parameters, so "wine64 --opt" becomes the program and its first
  // argument.
  std::vector<String> command = SplitParameters(runner.empty() ? "wine" : runner);
  command.push_back(target);
  for (const String& word : SplitParameters(Parameters)) command.push_back(word);
  return StartDetached(command, Directory);
}

std::vector<TDesktopProgram> DesktopProgramsFor(const String& MimeType) {
  std::vector<TDesktopProgram> programs;
  std::set<String> seen;  // entries are known by their path below the folder
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    QDirIterator entries(folder, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
      const String file = FromQString(entries.next());
      // Paths are keyed relative to their folder, so the first folder holding "sub/app.desktop"
      // keeps it and later copies are skipped.
      if (!seen.insert(file.substr(FromQString(folder).size())).second) continue;
      if (std::optional<TDesktopProgram> program = ProgramOfEntry(file, MimeType)) programs.push_back(*program);
    }
  }
  // std::sort is not stable, so entries whose names compare equal come in no set order.
  std::sort(programs.begin(), programs.end(),
            [](const TDesktopProgram& a, const TDesktopProgram& b) { return CompareText(a.Name, b.Name) < 0; });
  return programs;
}

bool OpenWithDesktopProgram(const TDesktopProgram& Program, const String& FileName) {
  std::vector<String> command;
  for (const String& word : SplitEntryCommand(Program.Exec)) {
    // A field code standing as a whole word becomes FileName as one argument, blanks and all.
    if (word == "%f" || word == "%F" || word == "%u" || word == "%U") {
      command.push_back(FileName);
      continue;
    }
    String expanded;
    for (std::size_t i = 0; i < word.size(); ++i) {
      // A "%" at the end of a word is kept as it is.
      if (word[i] != '%' || i + 1 == word.size()) {
        expanded += word[i];
        continue;
      }
      switch (word[++i]) {
        case '%': expanded += '%'; break;
        case 'c': expanded += Program.Name; break;
        case 'k': expanded += Program.EntryFile; break;
        case 'f': case 'F': case 'u': case 'U': expanded += FileName; break;
        // Any other code, such as %i, drops out with its "%".
        default: break;
      }
    }
    // A word that expands to nothing is dropped, unless it was an empty quoted word to begin with;
    // "--file=%f" becomes "--file=" followed by FileName.
    if (!expanded.empty() || word.empty()) command.push_back(expanded);
  }
  // No working folder is given for the program.
  return StartDetached(command, "");
}
