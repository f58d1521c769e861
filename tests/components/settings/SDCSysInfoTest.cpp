#include "components/settings/SDCSysInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "components/settings/SDCSysInfoRoutines.h"
#include "framework/core/Registry.h"
#include "framework/core/SystemInfo.h"

TEST(SDCSysInfo, EveryPropertyAnswersOnThisMachine) {
  TSDCSysInfo info(nullptr);
  for (int index = 0; index < 16; ++index) info.GetStringInfo(index);
  for (int index = 0; index < 13; ++index) info.GetIntegerInfo(index);
  for (int index = 0; index < 28; ++index) EXPECT_FALSE(info.GetLocaleInfo(index).empty()) << index;
  EXPECT_NE(info.CurrentUser(), "");
  EXPECT_NE(info.CurrentUser(), "(Unknown)");
  EXPECT_NE(info.Computername(), "");
  EXPECT_TRUE(std::regex_match(info.VersionWIN(), std::regex("[0-9]+\\.[0-9]+")));
  EXPECT_TRUE(std::regex_match(info.MemoryLoaded(), std::regex("[0-9]+ %")));
  EXPECT_EQ(info.Platform(), "Linux");
  EXPECT_EQ(info.TempPath().back(), '/');
  EXPECT_GE(info.ProcessorNumber(), 1);
  EXPECT_GT(info.ColorDepth(), 0);
  EXPECT_NE(info.ProcessorInfo(), nullptr);
  EXPECT_GT(info.ScreenWidth(), 0);
  EXPECT_EQ(info.ScreenPPi(), 96);
  EXPECT_GT(info.AllFonts()->Count(), 0);
  EXPECT_EQ(info.AllPrinters()->Count(), 0);
}

TEST(SDCSysInfo, ResourcesOfTheOldFamilyReadZeroPercent) {
  TSDCSysInfo info(nullptr);
  EXPECT_EQ(info.FreeGdiRes(), "0 %");
  EXPECT_EQ(info.FreeUsrRes(), "0 %");
  EXPECT_EQ(info.FreeSysRes(), "0 %");
}

TEST(SDCSysInfo, MemoryIsGivenInKilobytes) {
  TSDCSysInfo info(nullptr);
  EXPECT_GT(info.MemPhysTotal(), 0);
  EXPECT_LE(info.MemPhysFree(), info.MemPhysTotal());
  EXPECT_LE(info.MemVirtFree(), info.MemVirtTotal());
  EXPECT_LE(info.MemPageFree(), info.MemPageTotal());
  EXPECT_EQ(info.MemVirtExtended(), 0);
  EXPECT_EQ(info.MemPhysTotal(), static_cast<std::int64_t>(MemoryStatus().PhysTotal / 1024));
}

TEST(SDCSysInfo, SwitchesThatDoNotExistHereReadFalseAndIgnoreWrites) {
  TSDCSysInfo info(nullptr);
  info.SetCapsLockState(true);
  info.SetNumLockState(true);
  info.SetFontSmoothing(true);
  EXPECT_FALSE(info.CapsLockState());
  EXPECT_FALSE(info.NumLockState());
  EXPECT_FALSE(info.FontSmoothing());
  EXPECT_TRUE(info.PlusAvailable());
}

TEST(SDCSysInfo, PlatformFlagsAnswerAsTheXPFamily) {
  using namespace SDCSysInfoRoutines;
  EXPECT_FALSE(IsWin9x);
  EXPECT_TRUE(IsWinNT);
  EXPECT_TRUE(HasPlus);
  EXPECT_FALSE(IsWin2000);
  EXPECT_TRUE(IsWinXPFamily);
}

// Without an X server the desktop's settings are the stand-ins: no screen
// saver, Qt's repeat speed (30 a second), the usual 500 ms delay, and values
// written are kept.
TEST(SDCSysInfo, ScreenSaverAndKeyboardWithoutAnXServer) {
  const char* display = std::getenv("DISPLAY");
  const String saved = display ? display : "";
  unsetenv("DISPLAY");
  TSDCSysInfo info(nullptr);
  EXPECT_EQ(info.ScreenSaverDelay(), 0);
  EXPECT_EQ(info.KeyboardSpeed(), 31);
  EXPECT_EQ(info.KeyboardDelay(), 1);
  info.SetKeyboardDelay(3);
  info.SetKeyboardSpeed(0);
  EXPECT_EQ(info.KeyboardDelay(), 3);
  EXPECT_EQ(info.KeyboardSpeed(), 0);
  info.SetKeyboardDelay(1);
  info.SetKeyboardSpeed(31);
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST(SDCSysInfoOnScreen, TheDesktopsScreenSaverAndKeyboardFromTheXServer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  TSDCSysInfo info(nullptr);
  const int delay = info.KeyboardDelay(), speed = info.KeyboardSpeed();
  info.SetKeyboardDelay(delay == 3 ? 0 : 3);
  info.SetKeyboardSpeed(speed == 31 ? 0 : 31);
  EXPECT_EQ(info.KeyboardDelay(), delay == 3 ? 0 : 3);
  EXPECT_EQ(info.KeyboardSpeed(), speed == 31 ? 0 : 31);
  info.SetKeyboardDelay(delay);
  info.SetKeyboardSpeed(speed);
  EXPECT_GE(info.ScreenSaverDelay(), 0);
}

TEST(SDCSysInfo, DefaultLanguageIDIsTheUsersLocale) {
  TSDCSysInfo info(nullptr);
  EXPECT_EQ(info.DefaultLanguageID(), SystemDefaultLangID());
  EXPECT_NE(info.DefaultLanguageID(), 0);
}

TEST(SDCSysInfo, EnvironmentIsRefilledInTheSameList) {
  TSDCSysInfo info(nullptr);
  TStrings* first = info.Environment();
  EXPECT_GE(first->IndexOf("QT_QPA_PLATFORM=offscreen"), 0);
  setenv("SDC_SYSINFO_TEST", "1", 1);
  TStrings* second = info.Environment();
  EXPECT_EQ(first, second);
  EXPECT_GE(second->IndexOf("SDC_SYSINFO_TEST=1"), 0);
  unsetenv("SDC_SYSINFO_TEST");
}

TEST(SDCSysInfo, LocaleItemsAreKeptWhenWrittenAndCutToTheBuffer) {
  TSDCSysInfo info(nullptr);
  EXPECT_EQ(info.GetLocaleInfo(99), "Hallo");
  info.SetLocaleListSeparator("|");
  EXPECT_EQ(info.LocaleListSeparator(), "|");
  info.SetLocaleLongDateFormat(String(3000, 'd'));
  EXPECT_EQ(info.LocaleLongDateFormat(), String(2047, 'd'));
}

TEST(SDCSysInfo, RegisteredOwnerComesFromTheMachineKey) {
  TSDCSysInfo info(nullptr);
  EXPECT_EQ(info.RegisteredOwner(), "(Unknown)");
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", true));
  registry.WriteString("RegisteredOwner", "Ann");
  registry.WriteString("RegisteredOrganization", "Vornaxis Racing");
  EXPECT_EQ(info.RegisteredOwner(), "Ann");
  EXPECT_EQ(info.RegisteredCompany(), "Vornaxis Racing");
  // Leave the machine without the key, as this test found it, for the tests run after it.
  registry.CloseKey();
  registry.DeleteKey("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
}
