#include "components/logalert/LaButton.h"

#include <gtest/gtest.h>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Menus.h"

namespace {

class TGraphicButton : public TLaCustomGraphicButton {
public:
  using TLaCustomGraphicButton::TLaCustomGraphicButton;
  void PressLeft() { MouseDown(TMouseButton::mbLeft, {}, 5, 5); }
};

// A drop-down menu during which the user clicked the button again and moved
// the mouse over it: the messages wait in the queue of the window the button
// sits in (a graphic button has none of its own) when the menu closes.
class TClickedOverMenu : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  HWND ParentWindow = nullptr;
  void Popup(int, int) override {
    PostMessage(ParentWindow, WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({15, 15}));
    PostMessage(ParentWindow, WM_LBUTTONUP, 0, PointToLParam({15, 15}));
    PostMessage(ParentWindow, WM_MOUSEMOVE, 0, PointToLParam({16, 16}));
  }
};

}  // namespace

TEST(LaGraphicButton, MouseInputQueuedDuringTheDropDownNeverReachesTheButton) {
  TForm form(nullptr);
  auto* button = new TGraphicButton(&form);
  button->SetParent(&form);
  button->SetBounds(10, 10, 20, 20);
  auto* menu = new TClickedOverMenu(&form);
  menu->ParentWindow = form.Handle();
  button->SetDropDownMenu(menu);
  int downs = 0, moves = 0;
  form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  form.OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  form.Show();
  button->PressLeft();
  GuiTest::ProcessEvents();
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(moves, 0);
  PostMessage(form.Handle(), WM_MOUSEMOVE, 0, PointToLParam({16, 16}));
  GuiTest::ProcessEvents();
  EXPECT_EQ(moves, 1) << "mouse input after the drop-down arrives";
}
