#include "framework/core/Shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/core/internal/QtBridge.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::vector<String>& Params() {
  static std::vector<String> params;
  return params;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "http://...", "mailto:...": a scheme of two or more letters, then ":".
bool IsAddress(const String& Target) {
  const std::size_t colon = Target.find(':');
  if (colon == String::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(Target[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(Target[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool IsWindowsProgram(const String& Path) {
  return Path.size() > 4 && SameText(Path.substr(Path.size() - 4), ".exe");
}

// Starts Command (program, then its arguments) without a shell and without
// waiting; the program is looked up on PATH unless it names a path.
bool StartDetached(const std::vector<String>& Command, const String& Directory) {
  if (Command.empty()) return false;
  const QString given = ToQString(Command.front());
  const QString program = given.contains('/') ? given : QStandardPaths::findExecutable(given);
  if (program.isEmpty() || !QFileInfo(program).isExecutable()) return false;
  QStringList arguments;
  for (std::size_t i = 1; i < Command.size(); ++i) arguments << ToQString(Command[i]);
  return QProcess::startDetached(program, arguments, ToQString(Directory));
}

}  // namespace

void InitParams(int argc, char** argv) { Params().assign(argv, argv + argc); }

int ParamCount() { return Params().empty() ? 0 : static_cast<int>(Params().size()) - 1; }

String ParamStr(int Index) {
  if (Index == 0) return ExecutablePath();
  return Index > 0 && Index <= ParamCount() ? Params()[Index] : String();
}

String ExecutablePath() {
  std::error_code error;
  const fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (!error) return path.string();
  return Params().empty() ? String() : fs::absolute(Params().front(), error).string();
}

String ExecutableFolder() {
  const String path = ExecutablePath();
  return path.substr(0, path.rfind('/') + 1);
}

String GetEnvironmentVariable(const String& Name) {
  const char* value = std::getenv(Name.c_str());
  return value ? value : "";
}

std::vector<String> GetEnvironmentStrings() {
  std::vector<String> lines;
  for (char** entry = environ; entry && *entry; ++entry) lines.emplace_back(*entry);
  return lines;
}

void Sleep(unsigned Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }

std::uint32_t GetTickCount() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

std::int64_t QueryPerformanceCounter() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

std::int64_t QueryPerformanceFrequency() {
  using Period = std::chrono::steady_clock::period;
  return Period::den / Period::num;
}

std::vector<String> SplitParameters(const String& Parameters) {
  std::vector<String> words;
  String word;
  bool inWord = false;
  char quote = 0;
  for (char c : Parameters) {
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        word += c;
    } else if (IsBlank(c)) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == '"' || c == '\'')
        quote = c;
      else
        word += c;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

bool ShellOpen(const String& FileName, const String& Parameters, const String& Directory) {
  if (FileName.empty()) return false;
  std::error_code error;
  const String target = fs::absolute(FileName, error).string();
  if (error || !fs::exists(target, error))
    return IsAddress(FileName) && StartDetached({"xdg-open", FileName}, Directory);
  if (!IsWindowsProgram(target) || fs::is_directory(target, error)) return StartDetached({"xdg-open", target}, Directory);
  const String runner = GetEnvironmentVariable("VORNAXIS_EXE_RUNNER");
  std::vector<String> command = SplitParameters(runner.empty() ? "wine" : runner);
  command.push_back(target);
  for (const String& word : SplitParameters(Parameters)) command.push_back(word);
  return StartDetached(command, Directory);
}
