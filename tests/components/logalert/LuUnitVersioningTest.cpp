#include "components/logalert/LuUnitVersioning.h"

#include <gtest/gtest.h>

TEST(LuUnitVersioning, RegistersEachRecordOnceAndDropsTheLastModule) {
  CloseUnitRegistry();
  RegisterLibraryUnits();
  RegisterLibraryUnits();
  TUnitVersioning* registry = SharedUnitRegistry();
  ASSERT_EQ(registry->ModuleCount(), 1);
  ASSERT_EQ(registry->Modules(0)->Count(), 21);
  EXPECT_STREQ(registry->Modules(0)->Items(7)->Info()->Revision, "$Revision: 1671 $");
  EXPECT_STREQ(registry->Modules(0)->Items(7)->Info()->LogPath, "LU\\common");

  static const TUnitVersionInfo other{"", "", "", "", "", nullptr};
  AddUnitVersion(0x10000000, &other);
  EXPECT_EQ(registry->ModuleCount(), 2);
  RemoveModuleVersions(MainModuleInstance);
  ASSERT_EQ(registry->ModuleCount(), 1);
  EXPECT_EQ(registry->Modules(0)->Instance(), 0x10000000u);
  CloseUnitRegistry();
  EXPECT_EQ(SharedUnitRegistry()->ModuleCount(), 0);
}

TEST(LuUnitVersioning, WindowsVersionCodes) {
  struct Case {
    TWindowsVersionFacts facts;
    int code;
  } cases[] = {
      {{false, 4, 0, " B ", 0, false, true, true}, 2},
      {{false, 4, 0, "", 0, false, true, true}, 1},
      {{false, 4, 10, "", 0x0004005A, false, true, true}, 5},
      {{false, 4, 10, "A", 0, false, true, true}, 4},
      {{false, 4, 10, "", 0, false, true, true}, 3},
      {{false, 4, 90, "", 0, false, true, true}, 5},
      {{true, 3, 51, "", 0, false, true, true}, 8},
      {{true, 4, 0, "", 0, false, true, true}, 9},
      {{true, 5, 1, "", 0, false, true, true}, 11},
      {{true, 5, 2, "", 0, true, true, true}, 14},
      {{true, 5, 2, "", 0, false, false, true}, 13},
      {{true, 5, 2, "", 0, false, true, true}, 12},
      {{true, 6, 0, "", 0, false, true, false}, 16},
      {{true, 6, 1, "", 0, false, true, true}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyWindowsVersion(c.facts), c.code) << c.facts.Major << "." << c.facts.Minor;
}
