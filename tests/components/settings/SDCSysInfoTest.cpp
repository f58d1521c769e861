/*
 * Tests the system information component on Linux: property queries, memory and platform values,
 * locale items, the environment, registry reads and the printer list. Some tests hide $DISPLAY
 * through TWithoutXServer to check what the component answers with no X server. Others are skipped
 * when no X server runs. They open their own Xlib connection through TXServer to see what the
 * component changed on the desktop. TSettingsDaemon takes the XSETTINGS selection and publishes
 * settings the component must read back. The printer test points $CUPS_SERVER at a loopback HTTP
 * server that answers with an IPP reply built in the test.
 */
#include "components/settings/SDCSysInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "components/settings/SDCSysInfoRoutines.h"
#include "framework/core/Registry.h"
#include "framework/core/SystemInfo.h"
#include "support/LoopbackHttpServer.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

// $DISPLAY unset while it lives, as on a machine without an X server.
class TWithoutXServer {
public:
  // Keeps the old $DISPLAY value, or an empty string when it was unset, and then removes the
  // variable.
  TWithoutXServer() : FDisplay(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") { unsetenv("DISPLAY"); }
  ~TWithoutXServer() {
    // Restores $DISPLAY only when it had a non-empty value; otherwise it stays removed.
    if (!FDisplay.empty()) setenv("DISPLAY", FDisplay.c_str(), 1);
  }

private:
  String FDisplay;
};

}  // namespace

TEST(SDCSysInfo, EveryPropertyAnswersOnThisMachine) {
  TSDCSysInfo info(nullptr);
  // The string and integer queries are called for each index only to show none of them fails; each
  // of the 28 locale items must also be non-empty.
  for (int index = 0; index < 16; ++index) info.GetStringInfo(index);
  for (int index = 0; index < 13; ++index) info.GetIntegerInfo(index);
  for (int index = 0; index < 28; ++index) EXPECT_FALSE(info.GetLocaleInfo(index).empty()) << index;
  EXPECT_NE(info.CurrentUser(), "");
  EXPECT_NE(info.CurrentUser(), "(Unknown)");
  EXPECT_NE(info.Computername(), "");
  // VersionWIN must be digits, a dot and digits; MemoryLoaded must be a number, a space and a
  // percent sign.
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
}

TEST(SDCSysInfo, ResourcesOfTheOldFamilyReadZeroPercent) {
  TSDCSysInfo info(nullptr);
  // These three resource readings are fixed at zero percent here.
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
  // The component divides the system's byte count by 1024, so its physical total matches
  // MemoryStatus to the kilobyte.
  EXPECT_EQ(info.MemPhysTotal(), static_cast<std::int64_t>(MemoryStatus().PhysTotal / 1024));
}

TEST(SDCSysInfo, WithoutAnXServerTheSwitchesReadOffAndWritesGoNowhere) {
  // Lives until the test ends, so $DISPLAY stays unset for every call below.
  const TWithoutXServer noServer;
  TSDCSysInfo info(nullptr);
  // Each setter is given true, yet every getter still reads false: with no server these writes are
  // dropped.
  info.SetCapsLockState(true);
  info.SetNumLockState(true);
  info.SetScreenSaveActive(true);
  info.SetWarningBeep(true);
  info.SetFontSmoothing(true);
  EXPECT_FALSE(info.CapsLockState());
  EXPECT_FALSE(info.NumLockState());
  EXPECT_FALSE(info.ScreenSaveActive());
  EXPECT_FALSE(info.WarningBeep());
  EXPECT_FALSE(info.FontSmoothing());
  // PlusAvailable reads true even with no X server.
  EXPECT_TRUE(info.PlusAvailable());
}

TEST(SDCSysInfo, PlatformFlagsAnswerAsTheXPFamily) {
  using namespace SDCSysInfoRoutines;
  // The flags are fixed answers here: the NT and XP family with Plus, neither 9x nor 2000.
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
  const TWithoutXServer noServer;
  TSDCSysInfo info(nullptr);
  EXPECT_EQ(info.ScreenSaverDelay(), 0);
  EXPECT_EQ(info.KeyboardSpeed(), 31);
  EXPECT_EQ(info.KeyboardDelay(), 1);
  // Written keyboard values are read back exactly; the last two calls put back the 1 and 31 read
  // at the start.
  info.SetKeyboardDelay(3);
  info.SetKeyboardSpeed(0);
  EXPECT_EQ(info.KeyboardDelay(), 3);
  EXPECT_EQ(info.KeyboardSpeed(), 0);
  info.SetKeyboardDelay(1);
  info.SetKeyboardSpeed(31);
}

TEST(SDCSysInfoOnScreen, TheDesktopsScreenSaverAndKeyboardFromTheXServer) {
  // Skipped when $DISPLAY is unset, since these checks need a running X server.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  TSDCSysInfo info(nullptr);
  const int delay = info.KeyboardDelay(), speed = info.KeyboardSpeed();
  // Each value is moved to one it does not hold now, so the read-back shows a real write: a delay
  // of 3 becomes 0 and any other becomes 3, and a speed of 31 becomes 0 and any other becomes 31.
  info.SetKeyboardDelay(delay == 3 ? 0 : 3);
  info.SetKeyboardSpeed(speed == 31 ? 0 : 31);
  EXPECT_EQ(info.KeyboardDelay(), delay == 3 ? 0 : 3);
  EXPECT_EQ(info.KeyboardSpeed(), speed == 31 ? 0 : 31);
  // The desktop's original values are put back before the test ends.
  info.SetKeyboardDelay(delay);
  info.SetKeyboardSpeed(speed);
  EXPECT_GE(info.ScreenSaverDelay(), 0);
}

namespace {

// A connection of the test's own to the X server, to look at the desktop
// past the component and to play a settings daemon.
class TXServer {
public:
  // XOpenDisplay(nullptr) connects to the server $DISPLAY names; FX is null when that fails.
  TXServer() : FX(XOpenDisplay(nullptr)) {}
  ~TXServer() {
    if (FX) XCloseDisplay(FX);
  }
  // Copying is deleted so two objects never close the same display.
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;
  Display* X() const { return FX; }

  bool CapsLocked() const {
    XkbStateRec state;
    // Caps Lock counts as locked when LockMask is among the keyboard's locked modifiers.
    XkbGetState(FX, XkbUseCoreKbd, &state);
    return state.locked_mods & LockMask;
  }
  bool ScrollLockLit() const {
    Bool lit = False;
    // The Scroll Lock indicator is found by its atom name, and its lit state is read into lit.
    XkbGetNamedIndicator(FX, XInternAtom(FX, "Scroll Lock", False), nullptr, &lit, nullptr, nullptr);
    return lit;
  }
  int BellPercent() const {
    XKeyboardState keyboard;
    XGetKeyboardControl(FX, &keyboard);
    return keyboard.bell_percent;
  }

private:
  Display* FX;
};

// A desktop settings daemon publishing integer settings (least significant
// byte first, with a text setting in front) for as long as it lives.
class TSettingsDaemon {
public:
  explicit TSettingsDaemon(const std::vector<std::pair<std::string, int>>& Integers) {
    Display* x = FServer.X();
    // A 1x1 window exists only to own the settings selection and carry the settings property.
    FWindow = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    // The selection name ends with the default screen number, for example _XSETTINGS_S0 on screen
    // 0.
    const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(x));
    XSetSelectionOwner(x, XInternAtom(x, selection.c_str(), False), FWindow, CurrentTime);
    Publish(Integers);
  }
  ~TSettingsDaemon() {
    // Destroying the window gives up the selection; XSync makes the server handle that before the
    // test checks that the daemon has gone.
    XDestroyWindow(FServer.X(), FWindow);
    XSync(FServer.X(), False);
  }

  void Publish(const std::vector<std::pair<std::string, int>>& Integers) {
    std::string block{0, 0, 0, 0};
    // The four zero header bytes are followed by a serial of 1 and then the number of settings,
    // each written as four bytes, least significant first.
    Append(block, 1, 4);
    // The count includes the theme name entry written before the integers, hence size + 1.
    Append(block, static_cast<std::uint32_t>(Integers.size() + 1), 4);
    Entry(block, 1, "Net/ThemeName");
    // A text value is its length, here 7, then the characters, padded with one zero byte to a
    // multiple of four.
    Append(block, 7, 4);
    block += std::string("Adwaita") + '\0';
    for (const auto& [name, value] : Integers) {
      Entry(block, 0, name);
      Append(block, static_cast<std::uint32_t>(value), 4);
    }
    Display* x = FServer.X();
    const Atom settings = XInternAtom(x, "_XSETTINGS_SETTINGS", False);
    // Format 8 with PropModeReplace swaps the whole property in one step, and XSync flushes it
    // before the test reads.
    XChangeProperty(x, FWindow, settings, settings, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()));
    XSync(x, False);
  }

private:
  static void Append(std::string& Block, std::uint32_t Value, int Bytes) {
    // Writes the low Bytes bytes of Value, lowest first: Value 0x0102 with Bytes 2 gives 0x02 then
    // 0x01.
    for (int i = 0; i < Bytes; ++i) Block.push_back(static_cast<char>(Value >> (8 * i) & 0xFF));
  }
  // An entry header is the type, a zero byte, the name length in two bytes, the padded name and a
  // four-byte serial of 0. A 13-character name such as Net/ThemeName gets (4 - 13 % 4) % 4 = 3
  // padding bytes; a 12-character one gets none.
  static void Entry(std::string& Block, int Type, const std::string& Name) {
    Block.push_back(static_cast<char>(Type));
    Block.push_back(0);
    Append(Block, static_cast<std::uint32_t>(Name.size()), 2);
    Block += Name;
    Block.append((4 - Name.size() % 4) % 4, '\0');
    Append(Block, 0, 4);
  }

  // The daemon has a connection of its own, separate from the component's and the test's.
  TXServer FServer;
  Window FWindow;
};

}  // namespace

// Setting a lock key to its state changes nothing; to the other state
// switches the key once, for the whole desktop.
TEST(SDCSysInfoOnScreen, LockKeysAreTheKeyboardsAndSwitchOnlyOnAChange) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  const TXServer server;
  TSDCSysInfo info(nullptr);
  struct Key {
    const char* Name;
    bool (TSDCSysInfo::*Get)() const;
    void (TSDCSysInfo::*Set)(bool);
  };
  const Key keys[] = {{"Num Lock", &TSDCSysInfo::NumLockState, &TSDCSysInfo::SetNumLockState},
                      {"Caps Lock", &TSDCSysInfo::CapsLockState, &TSDCSysInfo::SetCapsLockState},
                      {"Scroll Lock", &TSDCSysInfo::ScrollLockState, &TSDCSysInfo::SetScrollLockState}};
  for (const Key& key : keys) {
    const bool was = (info.*key.Get)();
    // The sequence keeps the state, flips it, sets the flipped state again, then flips back, so
    // the key ends as it began and setting the current state is checked too.
    for (bool state : {was, !was, !was, was}) {
      (info.*key.Set)(state);
      EXPECT_EQ((info.*key.Get)(), state) << key.Name;
    }
  }
  // The test's own connection must see Caps Lock and Scroll Lock change, which shows the switch
  // reaches the whole desktop.
  for (bool locked : {true, false}) {
    info.SetCapsLockState(locked);
    info.SetScrollLockState(locked);
    EXPECT_EQ(server.CapsLocked(), locked);
    EXPECT_EQ(server.ScrollLockLit(), locked);
  }
}

// The screen saver is active while its time-out is not 0; the warning beep
// while the bell's volume is above 0. Switching either on again gives the
// server's defaults.
TEST(SDCSysInfoOnScreen, ScreenSaverAndWarningBeepSwitchTheServers) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  const TXServer server;
  TSDCSysInfo info(nullptr);
  // The original states are saved here and put back at the end.
  const bool saver = info.ScreenSaveActive(), beep = info.WarningBeep();
  for (bool on : {false, true}) {
    info.SetScreenSaveActive(on);
    info.SetWarningBeep(on);
    EXPECT_EQ(info.ScreenSaveActive(), on);
    EXPECT_EQ(info.ScreenSaverDelay() > 0, on);
    EXPECT_EQ(info.WarningBeep(), on);
    EXPECT_EQ(server.BellPercent() > 0, on);
  }
  info.SetScreenSaveActive(saver);
  info.SetWarningBeep(beep);
}

// Window animation and font smoothing are what the desktop's settings
// daemon publishes, off where none runs; only the daemon changes them. The
// switches the desktop has no counterpart for read off.
TEST(SDCSysInfoOnScreen, AnimationAndSmoothingAreWhatTheSettingsDaemonPublishes) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  TSDCSysInfo info(nullptr);
  // Before any daemon runs, both read false.
  EXPECT_FALSE(info.FontSmoothing());
  EXPECT_FALSE(info.WindowAnimation());
  {
    TSettingsDaemon daemon({{"Xft/Antialias", 1}, {"Gtk/EnableAnimations", 0}});
    EXPECT_TRUE(info.FontSmoothing());
    EXPECT_FALSE(info.WindowAnimation());
    // The setters do not override what the daemon publishes: the reads stay as published.
    info.SetFontSmoothing(false);
    info.SetWindowAnimation(true);
    EXPECT_TRUE(info.FontSmoothing());
    EXPECT_FALSE(info.WindowAnimation());
    // A new publication is picked up at once, as the next reads show.
    daemon.Publish({{"Xft/Antialias", 0}, {"Gtk/EnableAnimations", 1}});
    EXPECT_FALSE(info.FontSmoothing());
    EXPECT_TRUE(info.WindowAnimation());
  }
  EXPECT_FALSE(info.WindowAnimation()) << "the daemon has gone";
  for (bool value : {true, false}) {
    // These two setters have nothing on the desktop to change, so their getters read false for
    // both values.
    info.SetDragFullWindows(value);
    info.SetSnapToDefaultButton(value);
    EXPECT_FALSE(info.DragFullWindows());
    EXPECT_FALSE(info.SnapToDefaultButton());
  }
}

namespace {

// What a print server answers to the question for its printers: an IPP
// reply with one group of attributes per printer, in the order given.
std::string PrinterListReply(const std::vector<std::string>& Names) {
  std::string reply{2, 0, 0, 0, 0, 0, 0, 1};  // version 2.0, successful, request 1
  // Each attribute is its tag byte, then the name and the value, each preceded by a two-byte
  // length, high byte first.
  const auto attribute = [&](char Tag, const std::string& Name, const std::string& Value) {
    reply += Tag;
    for (const std::string* part : {&Name, &Value}) {
      reply += static_cast<char>(part->size() >> 8);
      reply += static_cast<char>(part->size() & 0xFF);
      reply += *part;
    }
  };
  // 0x01 opens the operation attributes group, each 0x04 opens one printer's group, and 0x03 ends
  // the attributes.
  reply += '\x01';
  attribute('\x47', "attributes-charset", "utf-8");
  attribute('\x48', "attributes-natural-language", "en");
  for (const std::string& name : Names) {
    reply += '\x04';
    attribute('\x42', "printer-name", name);
    attribute('\x45', "printer-uri-supported", "ipp://localhost/printers/" + name);
    attribute('\x23', "printer-state", std::string{0, 0, 0, 3});
  }
  reply += '\x03';
  return reply;
}

}  // namespace

// The printers are the print server's (the one $CUPS_SERVER names here),
// sorted.
TEST(SDCSysInfo, AllPrintersAreTheSystemsSorted) {
  testing_support::LoopbackHttpServer server;
  // The names are sent unsorted so the test can see the component sort them.
  testing_support::CannedResponse reply(200, "OK", PrinterListReply({"Office_Laser", "Archive_PDF", "Label"}));
  reply.extraHeaders.push_back("Content-Type: application/ipp");
  server.Answer("/", reply);
  // CUPS_SERVER points the print client at the loopback server's port.
  setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
  TSDCSysInfo info(nullptr);
  TStrings* printers = info.AllPrinters();
  // Unset right after the query, so later tests see no leftover server.
  unsetenv("CUPS_SERVER");
  std::vector<String> names;
  for (int i = 0; i < printers->Count(); ++i) names.push_back(printers->Strings(i));
  EXPECT_EQ(names, (std::vector<String>{"Archive_PDF", "Label", "Office_Laser"}));
  // The list handed back is a TStringList with Sorted on.
  EXPECT_TRUE(static_cast<TStringList*>(printers)->Sorted());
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
  // A second call refills the same list object, so a variable set in between shows up through the
  // first pointer too.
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
  // A value of 3000 characters comes back cut to 2047.
  info.SetLocaleLongDateFormat(String(3000, 'd'));
  EXPECT_EQ(info.LocaleLongDateFormat(), String(2047, 'd'));
}

TEST(SDCSysInfo, RegisteredOwnerComesFromTheMachineKey) {
  TSDCSysInfo info(nullptr);
  // Without the key, the owner reads as (Unknown).
  EXPECT_EQ(info.RegisteredOwner(), "(Unknown)");
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  // OpenKey with true creates the key when it is missing, so the writes below succeed.
  ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", true));
  registry.WriteString("RegisteredOwner", "Ann");
  registry.WriteString("RegisteredOrganization", "Vornaxis Racing");
  EXPECT_EQ(info.RegisteredOwner(), "Ann");
  EXPECT_EQ(info.RegisteredCompany(), "Vornaxis Racing");
  // Leave the machine without the key, as this test found it, for the tests run after it.
  registry.CloseKey();
  registry.DeleteKey("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
}
