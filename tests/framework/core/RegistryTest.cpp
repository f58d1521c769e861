/*
 * Checks the registry emulation, which stores keys and values in vornaxis/registry.ini under
 * XDG_CONFIG_HOME; the fixture points that variable at a fresh folder for each test. The tests
 * cover built-in answers that are never stored, and key paths relative to the open key or from the
 * root. They also cover typed values, read-only access, and names made of any bytes. Last come
 * TRegIniFile and TRegistryIniFile, which treat subkeys as sections and values as entries.
 */
#include "framework/core/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/core/Strings.h"
#include "support/TempDir.h"

namespace {

const char* const kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
  // Records whether the variable existed, and its text, so the destructor can restore it exactly;
  // a null value unsets the variable for the test.
  ScopedEnv(const char* name, const char* value) : FName(name) {
    const char* old = std::getenv(name);
    FHad = old != nullptr;
    if (FHad) FOld = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (FHad)
      setenv(FName, FOld.c_str(), 1);
    else
      unsetenv(FName);
  }

private:
  const char* FName;
  bool FHad = false;
  std::string FOld;
};

// CommaText joins the names with commas and puts a name like the odd key below in quotes.
String Names(const TStrings& list) { return list.CommaText(); }

}  // namespace

class Registry : public ::testing::Test {
protected:
  testing_support::TempDir config;
  // Declared after config, so config is built first and its path exists. Members are destroyed in
  // reverse order, so the variable is restored before the folder is removed.
  ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
};

TEST_F(Registry, AppDataAnswersTheXdgDataFolderWithoutStoringIt) {
  testing_support::TempDir data;
  {
    ScopedEnv dataHome("XDG_DATA_HOME", data.Path().c_str());
    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kShellFolders, false));
    // AppData is the XDG data folder without its trailing delimiter, and it is the only value this
    // key lists.
    EXPECT_EQ(reg.ReadString("AppData"), data.Path().substr(0, data.Path().size() - 1));
    TStringList names;
    reg.GetValueNames(&names);
    EXPECT_EQ(Names(names), "AppData");
  }
  {
    ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    TRegistry reg;
    // A leading backslash opens from the root. With no XDG_DATA_HOME, AppData falls back to HOME
    // plus .local/share, and value names match without case.
    ASSERT_TRUE(reg.OpenKeyReadOnly(String("\\") + kShellFolders));
    EXPECT_EQ(reg.ReadString("appdata"), "/home/someone/.local/share");
  }
  // Reading the built-in key created no store file.
  EXPECT_FALSE(config.Exists("vornaxis/registry.ini"));

  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  // The built-in key answers only under HKEY_CURRENT_USER.
  EXPECT_FALSE(machine.OpenKey(kShellFolders, false));
  TRegIniFile theme("\\Software\\Microsoft\\Windows\\CurrentVersion", KEY_READ);
  EXPECT_EQ(theme.ReadString("ThemeManager", "ColorName", ""), "NormalColor");
}

TEST_F(Registry, KeysAndTypedValues) {
  TRegistry reg;
  // Opening without create fails for a missing key. Creating the key writes the store file, and
  // CurrentPath drops the trailing backslash.
  EXPECT_FALSE(reg.OpenKey("Software\\Vornaxis", false));
  ASSERT_TRUE(reg.OpenKey("Software\\Vornaxis\\", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Vornaxis");
  EXPECT_TRUE(config.Exists("vornaxis/registry.ini"));
  reg.WriteString("Name", "value");
  reg.WriteInteger("Count", -3);
  reg.WriteBool("On", true);
  EXPECT_EQ(reg.ReadString("name"), "value");
  EXPECT_EQ(reg.ReadInteger("COUNT"), -3);
  EXPECT_TRUE(reg.ReadBool("On"));
  EXPECT_EQ(reg.GetDataType("Count"), TRegDataType::rdInteger);
  EXPECT_EQ(reg.ReadString("Missing"), "");
  // Typed reads throw for a missing value or a value of another type, while ReadString of a
  // missing value gives an empty string.
  EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
  EXPECT_THROW(reg.ReadInteger("Name"), ERegistryException);
  EXPECT_THROW(reg.ReadString("Count"), ERegistryException);

  ASSERT_TRUE(reg.OpenKey("Sub\\Deeper", true));  // below the open key
  EXPECT_EQ(reg.CurrentPath(), "Software\\Vornaxis\\Sub\\Deeper");
  // After CloseKey, relative paths start from the root again.
  reg.CloseKey();
  EXPECT_TRUE(reg.KeyExists("SOFTWARE\\vornaxis\\sub"));
  ASSERT_TRUE(reg.OpenKey("Software\\Vornaxis", false));
  reg.OpenKey("\\Software\\Vornaxis\\Other", true);  // from the root
  reg.OpenKey("\\Software\\Vornaxis", false);

  TStringList names;
  reg.GetKeyNames(&names);
  // Subkeys and values are listed in the order they were created, not sorted.
  EXPECT_EQ(Names(names), "Sub,Other");
  reg.GetValueNames(&names);
  EXPECT_EQ(Names(names), "Name,Count,On");

  EXPECT_TRUE(reg.DeleteValue("Count"));
  EXPECT_FALSE(reg.DeleteValue("Count"));
  EXPECT_FALSE(reg.ValueExists("Count"));
  EXPECT_TRUE(reg.DeleteKey("Sub"));
  // Deleting a key also removes its subkeys; a second delete of the same key or value returns
  // false.
  EXPECT_FALSE(reg.KeyExists("Sub\\Deeper"));
  EXPECT_FALSE(reg.DeleteKey("Sub"));
  EXPECT_TRUE(reg.KeyExists("Other"));

  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(machine.KeyExists("Software\\Vornaxis"));
}

TEST_F(Registry, ReadOnlyKeysRefuseChanges) {
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey("Software\\RO", true));
  writer.WriteString("v", "1");
  TRegistry reader;
  EXPECT_FALSE(reader.OpenKeyReadOnly("Software\\Missing"));
  ASSERT_TRUE(reader.OpenKeyReadOnly("Software\\RO"));
  EXPECT_EQ(reader.ReadString("v"), "1");
  // A key opened read-only can be read, but any write or delete throws; a TRegistry made with
  // KEY_READ cannot create keys.
  EXPECT_THROW(reader.WriteString("v", "2"), ERegistryException);
  EXPECT_THROW(reader.DeleteValue("v"), ERegistryException);
  TRegistry limited(KEY_READ);
  EXPECT_FALSE(limited.OpenKey("Software\\New", true));
}

TEST_F(Registry, AnyNameAndValueRoundTrips) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\ Odd [key]; ", true));
  const String odd[] = {"two\r\nlines", "a=b", " padded ", "[bracket", ";semi", "back\\slash", "per%41cent", String("nul\0x", 5), ""};
  // The names hold line breaks, INI delimiters, spaces at their ends, a backslash, a percent sign
  // with hex digits or an embedded NUL, and one is empty. Each value is its name plus '!', read
  // back through a second TRegistry so it comes from the store.
  for (const String& text : odd) reg.WriteString(text, text + "!");
  TRegistry again;
  ASSERT_TRUE(again.OpenKey("Software\\ Odd [key]; ", false));
  for (const String& text : odd) {
    SCOPED_TRACE(text);
    EXPECT_EQ(again.ReadString(text), text + "!");
  }
  TStringList names;
  again.GetValueNames(&names);
  EXPECT_EQ(names.Count(), 9);
  again.CloseKey();
  again.OpenKey("Software", false);
  again.GetKeyNames(&names);
  // Microsoft is listed although this test never creates it, and it comes after the new key.
  EXPECT_EQ(Names(names), "\" Odd [key]; \",Microsoft");
}

TEST_F(Registry, RegIniFileSectionsAreSubKeys) {
  {
    TRegIniFile ini("Software\\App");
    // An empty section writes the value on the key itself, and TRegistry reads it back there
    // later.
    ini.WriteString("", "Top", "root value");
    ini.WriteInteger("Window", "Left", 120);
    ini.WriteBool("Window", "Max", true);
    ini.WriteString("Window", "Caption", "Main");
    EXPECT_EQ(ini.ReadInteger("window", "left", 0), 120);
    EXPECT_TRUE(ini.ReadBool("Window", "Max", false));
    // Unlike TRegistry, a typed read of a value of another type returns the default instead of
    // throwing.
    EXPECT_EQ(ini.ReadInteger("Window", "Caption", 7), 7);
    EXPECT_EQ(ini.ReadString("Window", "Missing", "def"), "def");
    ini.DeleteKey("Window", "Max");
    TStringList list;
    ini.ReadSection("Window", &list);
    EXPECT_EQ(Names(list), "Left,Caption");
    ini.ReadSections(&list);
    // Only subkeys count as sections, so the root value Top is not one.
    EXPECT_EQ(Names(list), "Window");
    ini.ReadSectionValues("Window", &list);
    EXPECT_EQ(list.Text(), "Left=120\r\nCaption=Main\r\n");
  }
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\App", false));
  EXPECT_EQ(reg.ReadString("Top"), "root value");

  TRegIniFile reader("Software\\App", KEY_READ);
  EXPECT_THROW(reader.WriteString("Window", "Left", "1"), ERegistryException);
  TRegIniFile absent("Software\\Absent", KEY_READ);
  EXPECT_EQ(absent.ReadString("S", "k", "def"), "def");
  // Reading through a KEY_READ TRegIniFile on a missing key gives defaults and does not create the
  // key.
  EXPECT_FALSE(reg.KeyExists("\\Software\\Absent"));

  TRegistryIniFile layout("Software\\App");
  TCustomIniFile& asIni = layout;
  EXPECT_EQ(asIni.ReadInteger("Window", "Left", 0), 120);
  // Through the TCustomIniFile interface, section names also match without case. Erasing a section
  // removes its subkey, while the key's own value stays.
  EXPECT_TRUE(asIni.SectionExists("window"));
  EXPECT_TRUE(asIni.ValueExists("Window", "Caption"));
  asIni.EraseSection("Window");
  EXPECT_FALSE(asIni.SectionExists("Window"));
  EXPECT_EQ(asIni.ReadString("", "Top", ""), "root value");
}
