#pragma once
// What a popup of the Office toolbars must be on a window system: a window
// of its own, owned by the form it serves, where the program placed it.

#include <gtest/gtest.h>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/WinApi.h"
#include "support/ProcessUntil.h"

// Waits until Popup is shown, then expects it to be a window of its own
// owned by Owner with its top-left corner at At (screen).
inline void ExpectPopupOfItsOwn(TCustomForm* Popup, TControl* Owner, const TPoint& At) {
  ASSERT_TRUE(testing_support::ProcessUntil([&] { return IsWindowVisible(Popup->Handle()); }));
  const GuiTest::TWindowKind kind = GuiTest::WindowKind(Popup);
  EXPECT_TRUE(kind.Window) << "not a child that its parent clips away";
  EXPECT_EQ(kind.Owner, Owner);
  TRect onScreen;
  GetWindowRect(Popup->Handle(), &onScreen);
  EXPECT_EQ(onScreen.TopLeft(), At);
}
