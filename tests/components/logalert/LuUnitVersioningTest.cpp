/*
 * Checks that the shared unit registry takes the library's records only once even when registered
 * twice. It also checks that removing one module's versions drops that module while the other
 * stays. CloseUnitRegistry empties the registry at the start and at the end.
 */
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
  EXPECT_STREQ(registry->Modules(0)->Items(0)->Info()->Date,
               "$Date: 2006-09-14 22:08:04 +0200 (jeu., 14 sept. 2006) $");

  // A record with empty fields, registered under a second instance so the registry holds a second
  // module.
  static const TUnitVersionInfo other{"", "", "", "", "", nullptr};
  AddUnitVersion(0x10000000, &other);
  EXPECT_EQ(registry->ModuleCount(), 2);
  RemoveModuleVersions(MainModuleInstance);
  ASSERT_EQ(registry->ModuleCount(), 1);
  EXPECT_EQ(registry->Modules(0)->Instance(), 0x10000000u);
  CloseUnitRegistry();
  EXPECT_EQ(SharedUnitRegistry()->ModuleCount(), 0);
}
