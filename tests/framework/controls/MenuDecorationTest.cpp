/*
 * Checks that a popup menu which is also its own window decorator sets each menu window's border,
 * painting, shape and placement, and that the menu animation setting can be switched for the run.
 * TFramedMenu reports a 2-pixel border, paints two nested red frames, clips each window 10 pixels
 * short on the right and offsets windows by level. A start hook inspects the first window after it
 * opens and opens the sub-menu by keys. It ends the menu loop on the way out, so Popup returns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/MenuWindows.h"
#include "framework/controls/SystemParameters.h"
#include "framework/controls/WinApi.h"
#include "framework/core/ScopeGuard.h"
#include "support/GuiTestSupport.h"

namespace {

// Frames its windows in a 2-pixel red border, cuts 10 pixels off their
// right side and moves them: the first window up and left, sub-menus back
// over their parent.
class TFramedMenu : public TPopupMenu, public TMenuWindowDecorator {
public:
  using TPopupMenu::TPopupMenu;

  int MenuBorderWidth(const TMenuWindow*) const override { return 2; }
  void PaintMenuBorder(TMenuWindow* Window, TCanvas* Canvas) override {
    TRect frame = Window->ClientRect();
    Canvas->Brush()->SetColor(clRed);
    Canvas->FrameRect(frame);
    // Shrinking by one pixel puts the second frame just inside the first, filling the 2-pixel
    // border that MenuBorderWidth reports.
    InflateRect(frame, -1, -1);
    Canvas->FrameRect(frame);
  }
  HRGN MenuWindowRegion(const TMenuWindow* Window) override {
    return CreateRectRgn(0, 0, Window->Width() - 10, Window->Height());
  }
  TPoint MenuWindowOffset(const TMenuWindow* Window) override {
    // Level 0 is the first window: popped up at (100,100), it lands at (99,98).
    if (Window->Level() == 0) return {-1, -2};
    // A sub-menu opening right moves 5 pixels back over its parent, to the parent's right edge
    // minus the 2-pixel border minus 5.
    return {Window->OpensLeft() ? 5 : -5, 0};
  }
};

TMenuItem* AddItem(TMenuItem* Parent, const String& Caption) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

TEST(MenuDecoration, AMenuFramesShapesAndMovesItsOwnWindows) {
  TFramedMenu menu(nullptr);
  AddItem(menu.Items(), "Open");
  TMenuItem* recent = AddItem(menu.Items(), "Recent");
  AddItem(recent, "First");
  bool checked = false;
  SetMenuStartHook([&](TMenuWindow* window) {
    // Ending the menu when the hook returns, including after a failed ASSERT, lets Popup return to
    // the test.
    const TScopeExit close([] { EndMenu(); });
    EXPECT_EQ(window->Decorator(), static_cast<TMenuWindowDecorator*>(&menu));
    EXPECT_EQ(window->Left(), 99);
    EXPECT_EQ(window->Top(), 98);
    EXPECT_EQ(window->ItemRect(0).TopLeft(), (TPoint{2, 2})) << "the items inside the menu's border";
    // The last item's bottom plus the 2-pixel bottom border.
    EXPECT_EQ(window->Height(), window->ItemRect(1).Bottom + 2);
    TBitmap shot;
    GuiTest::Snapshot(window, shot);
    EXPECT_EQ(shot.Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(shot.Canvas()->Pixels(0, window->Height() - 1), clRed);
    EXPECT_NE(shot.Canvas()->Pixels(2, 2), clRed);
    TRegion shape;
    ASSERT_NE(GetWindowRgn(window->WindowHost(), &shape), ERROR);
    TRect box;
    GetRgnBox(&shape, &box);
    EXPECT_EQ(box, Rect(0, 0, window->Width() - 10, window->Height())) << "the window's shape";

    // Two Downs select Recent (index 1); Right opens its sub-menu.
    GuiTest::PressKey(VK_DOWN, {}, window);
    GuiTest::PressKey(VK_DOWN, {}, window);
    GuiTest::PressKey(VK_RIGHT, {}, window);
    TMenuWindow* sub = window->ChildWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->OpensLeft());
    EXPECT_EQ(sub->Left(), window->Left() + window->Width() - 2 - 5);
    // The sub-menu starts 2 pixels above Recent's top, so its first item, inside its own border,
    // lines up with Recent.
    EXPECT_EQ(sub->Top(), window->Top() + window->ItemRect(1).Top - 2);
    checked = true;
  });
  menu.Popup(100, 100);
  EXPECT_TRUE(checked);
}

TEST(MenuDecoration, TheMenuAnimationSwitchIsKeptForTheRunOnly) {
  bool on = true;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETMENUANIMATION, 0, &on, 0));
  EXPECT_FALSE(on) << "the framework's menus never animate";
  // A nonzero pointer value turns animation on; a null one turns it off.
  EXPECT_TRUE(SystemParametersInfo(SPI_SETMENUANIMATION, 0, reinterpret_cast<void*>(1), SPIF_SENDCHANGE));
  ASSERT_TRUE(SystemParametersInfo(SPI_GETMENUANIMATION, 0, &on, 0));
  EXPECT_TRUE(on);
  EXPECT_TRUE(SystemParametersInfo(SPI_SETMENUANIMATION, 0, nullptr, SPIF_SENDCHANGE));
  ASSERT_TRUE(SystemParametersInfo(SPI_GETMENUANIMATION, 0, &on, 0));
  EXPECT_FALSE(on);
  // A get with no place for the answer fails, as does an unknown action.
  EXPECT_FALSE(SystemParametersInfo(SPI_GETMENUANIMATION, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfo(0x9999, 0, &on, 0));
}

}  // namespace
