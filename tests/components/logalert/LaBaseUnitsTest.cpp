#include "components/logalert/LaBaseUnits.h"

#include <gtest/gtest.h>

#include "components/logalert/LaUrlListGrabber.h"
#include "components/logalert/LuRTTI.h"
#include "components/logalert/LuStrings.h"
#include "components/logalert/LuSysInfo.h"
#include "components/logalert/LuSysUtils.h"
#include "components/logalert/LuUnitVersioning.h"
#include "framework/controls/Forms.h"

TEST(LaBaseUnits, StartAndStopSetUpAndUndoTheProcessWideState) {
  StartLogAlertComponents();
  ASSERT_NE(PropertyEngineRegistry(), nullptr);
  EXPECT_EQ(PropertyEngineRegistry()->Count(), 0);
  EXPECT_EQ(SharedUnitRegistry()->Modules(0)->Count(), 21);
  EXPECT_EQ(GetUrlGrabberClassList().Count(), 3);
  EXPECT_NE(LuGlobalLock(), nullptr);
  EXPECT_NE(LuTypeDescriptions(), nullptr);
  EXPECT_EQ(LuSysInfoValues().WindowsVersion, 11);
  EXPECT_EQ(LuCharTables().Upper['a'], 'A');
  if (Screen) {
    EXPECT_EQ(Screen->Cursors(crLaDrag), Screen->Cursors(crDrag));
  }

  struct Counted : TObject {
    explicit Counted(int& n) : alive(n) { ++alive; }
    ~Counted() override { --alive; }
    int& alive;
  };
  int alive = 0;
  PropertyEngineRegistry()->Add(new Counted(alive));
  StopLogAlertComponents();
  EXPECT_EQ(alive, 0);  // freeing the registry frees what it holds
  EXPECT_EQ(PropertyEngineRegistry(), nullptr);
  EXPECT_EQ(LuGlobalLock(), nullptr);
  EXPECT_EQ(LuTypeDescriptions(), nullptr);
}
