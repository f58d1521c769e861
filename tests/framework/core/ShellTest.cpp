/*
 * Tests the shell layer: program parameters, environment and ticks, word splitting, and ShellOpen,
 * which sends a Windows program to the runner named in VORNAXIS_EXE_RUNNER and anything else to
 * xdg-open. A recorder script started in their place writes its working folder and arguments to a
 * file. Recorded waits for that file, so each launch is checked through what the script wrote.
 * Desktop entries found under XDG_DATA_HOME and XDG_DATA_DIRS give the programs for a type and the
 * command each starts.
 */
#include "framework/core/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/ProcessUntil.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::ProcessUntil;
using testing_support::TempDir;

namespace {


// A stand-in program that writes its working folder and its arguments, one
// per line, to Record.
String WriteRecorder(const TempDir& Dir, const String& Name, const String& Record) {
  // The script writes Record.part and renames it afterwards, so a file at Record is always
  // complete; Recorded polls for exactly that name and would otherwise read half-written output.
  const String script = Dir.Write(Name,
                                  "#!/bin/sh\n"
                                  "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                                      Record + ".part' && mv '" + Record + ".part' '" + Record + "'\n");
  // owner_all gives the owner read, write and execute, which the script needs to be started as a
  // program.
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

// The recorder's lines once it has run.
std::vector<String> Recorded(const TempDir& Dir, const String& Record) {
  // The recorder runs in another process, so the file is polled for rather than read at once.
  EXPECT_TRUE(ProcessUntil([&] { return Dir.Exists(Record); }));
  std::vector<String> lines;
  String text = Dir.Read(Record);
  // Splits on newlines and drops any text after the last one; the script ends every line with a
  // newline, so "/tmp\n-a\n" gives {"/tmp", "-a"}.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != String::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

}  // namespace

TEST(Shell, ParametersAndTheExecutable) {
  char prog[] = "vornaxis", debug[] = "--debug", spaced[] = "a b";
  char* argv[] = {prog, debug, spaced};
  // argv[0] is the program's name, so three entries leave two parameters, and ParamStr(0) is
  // checked to be the executable's path rather than argv[0].
  InitParams(3, argv);
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(1), "--debug");
  EXPECT_EQ(ParamStr(2), "a b");
  // An index past the count, or below zero, gives an empty string.
  EXPECT_EQ(ParamStr(3), "");
  EXPECT_EQ(ParamStr(-1), "");
  EXPECT_EQ(ParamStr(0), ExecutablePath());
  EXPECT_EQ(fs::path(ExecutablePath()).filename(), "framework_core_tests");
  // ExecutableFolder ends with a separator, since joining it to the bare file name gives the full
  // path.
  EXPECT_EQ(ExecutableFolder() + "framework_core_tests", ExecutablePath());
  // Clears the parameters so later tests see none.
  InitParams(0, nullptr);
  EXPECT_EQ(ParamCount(), 0);
}

TEST(Shell, EnvironmentSleepAndTicks) {
  // The value holds an '=' of its own, which must survive both the lookup and the NAME=value line
  // listed by GetEnvironmentStrings.
  testing_support::ScopedEnv env("VORNAXIS_TEST_VALUE", "x=1");
  EXPECT_EQ(GetEnvironmentVariable("VORNAXIS_TEST_VALUE"), "x=1");
  EXPECT_EQ(GetEnvironmentVariable("VORNAXIS_TEST_UNSET_VALUE"), "");
  const auto lines = GetEnvironmentStrings();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "VORNAXIS_TEST_VALUE=x=1"), lines.end());
  const std::uint32_t before = GetTickCount();
  Sleep(20);
  // The cast keeps the difference unsigned 32-bit, so a counter wrapping between the reads still
  // gives the elapsed time: 4294967290 before and 14 after give 20.
  EXPECT_GE(static_cast<std::uint32_t>(GetTickCount() - before), 20u);
}

TEST(Shell, ParametersSplitLikeShellWords) {
  // Quotes of either kind group a word and are removed, a quote of the other kind inside stays
  // literal, an empty pair gives an empty word, a backslash does not escape the space after it, an
  // unclosed quote runs to the end, and ;, $ and backticks are plain text.
  const std::vector<std::pair<String, std::vector<String>>> cases = {
      {"", {}},
      {"  -a \t -b  ", {"-a", "-b"}},
      {"+path=\"C:\\Program Files\\rF\" -oneclick", {"+path=C:\\Program Files\\rF", "-oneclick"}},
      {"'say \"hi\"' \"it's\"", {"say \"hi\"", "it's"}},
      {"\"\" x", {"", "x"}},
      {"a\\ b", {"a\\", "b"}},
      {"\"open ended", {"open ended"}},
      {"; rm -rf $HOME `x`", {";", "rm", "-rf", "$HOME", "`x`"}},
  };
  for (const auto& [line, words] : cases) EXPECT_EQ(SplitParameters(line), words) << line;
}

TEST(Shell, AWindowsProgramRunsThroughTheRunnerInItsFolder) {
  TempDir dir;
  // The upper-case extension still sends the file through the runner.
  const String game = dir.Write("game/rFactor.EXE", "MZ");
  testing_support::ScopedEnv runner("VORNAXIS_EXE_RUNNER", WriteRecorder(dir, "bin/runner", dir.File("record")) + " --quiet");
  // The record shows the runner started in the given folder, its own --quiet split off and placed
  // first, then the program and its parameters split as SplitParameters does.
  ASSERT_TRUE(ShellOpen(game, "+profile=\"Joe Doe\"  -trackmap", dir.File("game")));
  EXPECT_EQ(Recorded(dir, "record"),
            (std::vector<String>{dir.File("game"), "--quiet", game, "+profile=Joe Doe", "-trackmap"}));

  // A relative name is found from the current folder, which the program
  // then keeps.
  fs::remove(dir.File("record"));
  // The current folder is process-wide, so it is restored before any assertion can end the test.
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  const bool started = ShellOpen("game/rFactor.EXE");
  fs::current_path(previous);
  ASSERT_TRUE(started);
  // Without a folder the recorder runs in dir itself: cutting Path().size() - 1 characters drops
  // Path's trailing separator, so "/tmp/x/" gives "/tmp/x".
  EXPECT_EQ(Recorded(dir, "record"), (std::vector<String>{dir.File("game").substr(0, dir.Path().size() - 1), "--quiet", game}));
}

TEST(Shell, DocumentsFoldersAndAddressesGoToXdgOpen) {
  TempDir dir;
  WriteRecorder(dir, "bin/xdg-open", dir.File("record"));
  // Putting bin first on PATH makes the recorder named xdg-open the one found.
  testing_support::ScopedEnv path("PATH", dir.File("bin") + ":" + GetEnvironmentVariable("PATH"));
  // A file, a folder, an address with characters a shell treats specially, and a mail address;
  // each must reach xdg-open unchanged as one argument, with the parameters dropped.
  const std::vector<String> targets = {dir.Write("docs/Manual.pdf", "%PDF"), dir.File("docs"),
                                       "https://example.org/view?t_id=7&x='1'", "mailto:someone@example.org"};
  for (const String& target : targets) {
    fs::remove(dir.File("record"));
    ASSERT_TRUE(ShellOpen(target, "ignored params", "")) << target;
    const std::vector<String> lines = Recorded(dir, "record");
    // The first recorded line, the working folder, is not checked.
    EXPECT_EQ(std::vector<String>(lines.begin() + 1, lines.end()), std::vector<String>{target});
  }
}

TEST(Shell, FailuresAnswerFalse) {
  TempDir dir;
  const String game = dir.Write("rFactor.exe", "MZ");
  {
    // A runner that does not exist makes even an existing program fail.
    testing_support::ScopedEnv runner("VORNAXIS_EXE_RUNNER", dir.File("no-such-runner"));
    EXPECT_FALSE(ShellOpen(game));
  }
  testing_support::ScopedEnv runner("VORNAXIS_EXE_RUNNER", WriteRecorder(dir, "runner", dir.File("record")));
  // PATH names only empty-bin, which holds no xdg-open, so any target routed there fails.
  testing_support::ScopedEnv path("PATH", dir.File("empty-bin"));
  EXPECT_FALSE(ShellOpen(""));
  EXPECT_FALSE(ShellOpen(dir.File("missing.exe")));
  EXPECT_FALSE(ShellOpen(game, "", dir.File("no-such-folder")));
  EXPECT_FALSE(ShellOpen(dir.File("missing.pdf")));
  EXPECT_FALSE(ShellOpen(dir.Path()));  // no xdg-open on this PATH
  // No record file means none of these calls started the recorder.
  EXPECT_FALSE(dir.Exists("record"));
}

// The desktop's programs for a type come from the application entries of the
// user's folder and then the system's; what they start is their command line
// with its field codes filled in, word by word.
TEST(Shell, DesktopProgramsForATypeAndWhatTheyStart) {
  TempDir dir;
  testing_support::ScopedEnv home("XDG_DATA_HOME", dir.File("home"));
  testing_support::ScopedEnv system("XDG_DATA_DIRS", dir.File("system"));
  const String recorder = WriteRecorder(dir, "bin/browser", dir.File("record"));
  auto entry = [&](const String& Path, const String& Keys) {
    // Each entry's keys sit in [Desktop Entry], followed by an action group whose Name must not be
    // taken for the program's.
    dir.Write(Path, "# an entry\n[Desktop Entry]\n" + Keys + "\n[Desktop Action new]\nName=Not this\n");
  };
  const String html = "Type=Application\nMimeType=text/plain;text/html;\n";
  entry("home/applications/b.desktop",
        html + "Name=Browser B\nName[de]=Netzleser\nExec=" + recorder + " --name %c \"two\\\\\\\\ words\" 100%% %U\n");
  // An entry in a subfolder of applications is found too.
  entry("home/applications/sub/a.desktop", html + "Name=Browser A\nExec=" + recorder + " %f\n");
  // Hidden and NoDisplay entries, an Exec naming a missing program, a TryExec not found, a type
  // list without text/html and a Link entry are all left out below.
  entry("home/applications/hidden.desktop", html + "Name=Hidden\nHidden=true\nExec=" + recorder + "\n");
  entry("home/applications/unlisted.desktop", html + "Name=Unlisted\nNoDisplay=true\nExec=" + recorder + "\n");
  entry("home/applications/missing.desktop", html + "Name=Missing\nExec=/no/such/program %f\n");
  entry("home/applications/tried.desktop", html + "Name=Tried\nTryExec=no-such-program\nExec=" + recorder + "\n");
  entry("home/applications/text.desktop", "Type=Application\nMimeType=text/plain;\nName=Text\nExec=" + recorder + "\n");
  // Same file name as the user's b.desktop, so the user's entry shadows it.
  entry("system/applications/b.desktop", html + "Name=Shadowed by the user's own\nExec=" + recorder + "\n");
  entry("system/applications/link.desktop", "Type=Link\nMimeType=text/html;\nName=Link\nExec=" + recorder + "\n");
  entry("system/applications/c.desktop", html + "Name=browser c\nExec=" + recorder + "\n");

  const std::vector<TDesktopProgram> programs = DesktopProgramsFor("text/html");
  std::vector<String> names;
  for (const TDesktopProgram& program : programs) names.push_back(program.Name);
  // Ordered by name, not by folder: the entry in sub/ comes first.
  EXPECT_EQ(names, (std::vector<String>{"Browser A", "Browser B", "browser c"}));
  EXPECT_TRUE(DesktopProgramsFor("image/png").empty());

  ASSERT_EQ(programs.size(), 3u);
  // The recorded working folder is the test's current one.
  ASSERT_TRUE(OpenWithDesktopProgram(programs[1], "/tmp/a page.htm"));
  EXPECT_EQ(Recorded(dir, "record"),
            (std::vector<String>{fs::current_path().string(), "--name", "Browser B", "two\\ words", "100%",
                                 "/tmp/a page.htm"}));
  // An Exec naming a program that does not exist makes the call fail.
  EXPECT_FALSE(OpenWithDesktopProgram({"Gone", "", "/no/such/program %f"}, "x.htm"));
}
