/*
 * Tests of TSDCButton. They drive it with window messages sent through Perform or posted to its
 * handle. They read the outcome from its properties, from the pixels the TSDCPaintTest base paints
 * it onto, or from the text it streams. Covered are its defaults, the draw states for hot, pressed
 * and disabled, the default frame, and glyphs from an image list or set directly. Also covered are
 * legacy property names, the repeat timer, and mouse input queued while a drop-down menu is open.
 */
#include "components/settings/SDCButton.h"

#include <gtest/gtest.h>

#include "SDCPaintProbe.h"
#include "components/settings/SDCCheckBox.h"
#include "components/settings/SDCCont.h"
#include "components/settings/SDCImageList.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/StreamedText.h"

using namespace testing_support;

namespace {

// A drop-down menu during which the user clicked the button again and moved
// the mouse over it: the messages wait in the queue when the menu closes.
class TClickedOverMenu : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  // Must point at the button before the menu pops up, because Popup posts to its handle.
  TWinControl* Button = nullptr;
  // Posts instead of sending, so the click and the move are still queued when Popup returns, as
  // input given while a real menu was open would be.
  void Popup(int, int) override {
    PostMessage(Button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({5, 5}));
    PostMessage(Button->Handle(), WM_LBUTTONUP, 0, PointToLParam({5, 5}));
    PostMessage(Button->Handle(), WM_MOUSEMOVE, 0, PointToLParam({6, 6}));
  }
};

class SDCButtons : public TSDCPaintTest {
protected:
  // Paints the button and answers the draw state it painted with.
  int PaintedState(TSDCButton& Button) {
    // DrawState is read after the paint, because the paint recomputes it while a mouse leave alone
    // resets it to 0.
    PaintOn(Button);
    return Button.DrawState();
  }
};

}  // namespace

TEST_F(SDCButtons, Defaults) {
  TSDCButton button(nullptr);
  EXPECT_EQ(button.Width(), 75);
  EXPECT_EQ(button.Height(), 25);
  EXPECT_EQ(button.ButtonStyle(), ubsWin40);
  EXPECT_TRUE(button.CtlXP());
  EXPECT_TRUE(button.UseCaption());
  EXPECT_TRUE(button.HideHint());
  EXPECT_EQ(button.RepeatingInterval(), 100);
  EXPECT_EQ(button.RepeatingDelay(), 500);
  EXPECT_EQ(button.ButtonLayout()->Alignment(), agCenter);
  EXPECT_EQ(button.ButtonLayout()->ArrowSize(), 3);
}

TEST_F(SDCButtons, DrawStateCyclesWithHotPressedAndDisabled) {
  TSDCButton button(nullptr);
  button.SetCaption("OK");
  int entered = 0, exited = 0;
  button.OnMouseEnter = [&](TObject*) { ++entered; };
  button.OnMouseExit = [&](TObject*) { ++exited; };
  EXPECT_EQ(PaintedState(button), 0);
  button.Perform(CM_MOUSEENTER);
  EXPECT_TRUE(button.Hot());
  // The states seen in this test are 0 for normal, 2 for hot, 4 for pressed and 1 for disabled.
  EXPECT_EQ(PaintedState(button), 2);
  button.Perform(BM_SETSTATE, 1);
  EXPECT_EQ(PaintedState(button), 4);
  button.Perform(CM_MOUSELEAVE);
  // Leaving resets the recorded state to 0, but BM_SETSTATE still holds the button pressed, so the
  // next paint gives 4 again.
  EXPECT_EQ(button.DrawState(), 0);
  EXPECT_EQ(PaintedState(button), 4);  // still held
  button.Perform(CM_MOUSEENTER);       // drawn pressed last: no enter event
  EXPECT_EQ(entered, 1);
  button.Perform(CM_MOUSELEAVE);
  button.Perform(BM_SETSTATE, 0);
  button.SetEnabled(false);
  EXPECT_EQ(PaintedState(button), 1);
  button.Perform(CM_MOUSEENTER);
  // A disabled button raises no enter event.
  EXPECT_EQ(entered, 1);
  button.Perform(CM_MOUSELEAVE);
  // Each of the three leaves raised an exit, including the last one while disabled, against a
  // single enter.
  EXPECT_EQ(exited, 3);
}

TEST_F(SDCButtons, DefaultFrameOnlyWhileMarkedActive) {
  TForm form(nullptr);
  auto* ok = new TSDCButton(&form);
  ok->SetBounds(8, 8, 75, 25);
  ok->SetDefault(true);
  ok->SetParent(&form);
  auto* other = new TSDCButton(&form);
  other->SetBounds(100, 8, 75, 25);
  other->SetParent(&form);
  form.Show();
  other->SetFocus();
  // The frame is tested at the top-left pixel. The default button draws none while another button
  // has the focus, and the focused button draws it.
  EXPECT_NE(PaintOn(*ok)->Pixels(0, 0), ColorToRGB(clWindowFrame));
  EXPECT_EQ(PaintOn(*other)->Pixels(0, 0), ColorToRGB(clWindowFrame));
  ok->SetFocus();
  EXPECT_EQ(PaintOn(*ok)->Pixels(0, 0), ColorToRGB(clWindowFrame));
}

TEST_F(SDCButtons, GlyphAndImageListReplaceEachOther) {
  TSDCImageList list(nullptr);
  TSDCImageListItem* item = list.Item(list.AddItem());
  TBitmap picture(16, 16);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
  item->AddImage(&picture, nullptr);
  TSDCButton button(nullptr);
  button.SetImageList(&list);
  EXPECT_EQ(button.Glyph()->Width(), 16);
  // An index below zero becomes 0.
  button.SetImageIndex(-1);
  EXPECT_EQ(button.ImageIndex(), 0);
  button.SetImageIndex(3);  // no such image
  EXPECT_TRUE(button.Glyph()->Empty());
  TBitmap own(8, 8);
  button.SetGlyph(&own);
  // Setting a glyph directly drops the image list, and the glyph becomes the bitmap that was set.
  EXPECT_EQ(button.ImageList(), nullptr);
  EXPECT_EQ(button.Glyph()->Width(), 8);
}

TEST_F(SDCButtons, AFreedImageListIsDropped) {
  auto list = std::make_unique<TSDCImageList>(nullptr);
  TSDCButton button(nullptr);
  TSDCCheckBox box(nullptr);
  button.SetImageList(list.get());
  box.SetImageList(list.get());
  // Freeing the list clears it from both controls that used it, and the check box then reports no
  // valid image.
  list.reset();
  EXPECT_EQ(button.ImageList(), nullptr);
  EXPECT_EQ(box.ImageList(), nullptr);
  EXPECT_TRUE(box.NoValidImage());
}

TEST_F(SDCButtons, GreyedGlyphStyles) {
  TSDCButton button(nullptr);
  button.SetButtonStyle(ubsExplorer);
  EXPECT_TRUE(button.IsTransparent());
  button.SetButtonStyle(ubsFlat);
  EXPECT_EQ(button.Glyph() != nullptr, true);
  EXPECT_FALSE(button.IsTransparent());
}

TEST_F(SDCButtons, LegacyStyleNames) {
  struct Case {
    const char* property;
    const char* value;
    TSDCUserButtonStyle style;
    bool ctlXP;
  };
  const Case cases[] = {
      {"Style", "nbsWin31", ubsWin40, false},       {"Style", "nbsWin40", ubsQuorvel, false},
      {"Style", "nbsOther", ubsFlat, false},        {"ExtStyle", "ubsWinXPTool", ubsExplorer, true},
      {"ExtStyle", "ubsWinXPCombo", ubsCombo, true}, {"ExtStyle", "ubsOffice", ubsOffice, false},
      {"ExtStyle", "ubsNoSuchStyle", ubsFlat, false},
  };
  for (const Case& c : cases) {
    TSDCButton button(nullptr);
    button.SetCtlXP(false);
    // The stream also writes ubsFlat and CtlXP False before the legacy line. So an unknown name,
    // as in the last case, leaves ubsFlat, and CtlXP turns on only for the two XP names.
    button.SetButtonStyle(ubsFlat);
    const String line = String("  ") + c.property + " = " + c.value;
    ReadInto(TextAsBytes(TextLines({"object B: TSDCButton", "  CtlXP = False", "  ButtonStyle = ubsFlat", line.c_str(),
                                    "end"})),
             &button);
    EXPECT_EQ(button.ButtonStyle(), c.style) << c.value;
    EXPECT_EQ(button.CtlXP(), c.ctlXP) << c.value;
  }
}

TEST_F(SDCButtons, HeldRepeatButtonKeepsOneTimer) {
  TSDCButton button(nullptr);
  button.SetRepeatedClick(true);
  button.Perform(WM_LBUTTONDOWN, 0, PointToLParam({3, 3}));
  TSDCTimer* timer = button.RepeatTimer();
  ASSERT_NE(timer, nullptr);
  // The first interval is the RepeatingDelay of 500, not the RepeatingInterval of 100.
  EXPECT_EQ(timer->Interval(), 500);
  button.Perform(WM_LBUTTONDBLCLK, 0, PointToLParam({3, 3}));
  // A double click while held keeps the same timer instead of starting a second one; releasing the
  // button frees it.
  EXPECT_EQ(button.RepeatTimer(), timer);
  button.Perform(WM_LBUTTONUP, 0, PointToLParam({3, 3}));
  EXPECT_EQ(button.RepeatTimer(), nullptr);
}

TEST_F(SDCButtons, ExplorerFaceShowsTheColourBehind) {
  TSDCButton button(nullptr);
  button.SetColor(clYellow);
  button.SetButtonStyle(ubsExplorer);
  button.SetCaption("");
  // (37,12) is the middle of the 75x25 face.
  EXPECT_EQ(PaintOn(button)->Pixels(37, 12), ColorToRGB(clYellow));
  button.SetButtonStyle(ubsWin40);
  button.SetColor(clRed);
  EXPECT_EQ(PaintOn(button)->Pixels(37, 12), clRed);
}

TEST_F(SDCButtons, DrawsTheGlyphOfItsState) {
  TBitmap picture(16, 16);
  picture.SetPixelFormat(pf24bit);
  picture.Canvas()->Brush()->SetColor(clFuchsia);
  picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(4, 4, 12, 12));
  TSDCButton button(nullptr);
  button.SetCaption("");
  button.SetGlyph(&picture);
  // The 16x16 picture, centred in the 75x25 face, puts (37,12) inside its red square and (31,6) in
  // its fuchsia corner.
  EXPECT_EQ(PaintOn(button)->Pixels(37, 12), clRed);
  EXPECT_EQ(Surface()->Canvas()->Pixels(31, 6), ColorToRGB(clBtnFace));  // the transparent corner
  button.SetEnabled(false);
  // When disabled the glyph is drawn embossed, so its middle turns clBtnShadow.
  EXPECT_EQ(PaintOn(button)->Pixels(37, 12), ColorToRGB(clBtnShadow));  // embossed
}

TEST_F(SDCButtons, StreamsItsSettingsAndTheDefaultImageList) {
  TSDCButton button(nullptr);
  button.SetName("B");
  button.SetButtonStyle(ubsOffice);
  button.ButtonLayout()->SetArrow(true);
  button.ButtonLayout()->SetArrowPosition(apLeftGlyph);
  button.SetImageList(SDCCont::DefaultContainer()->ImageList());
  const String text = WrittenText(&button);
  EXPECT_NE(text.find("ButtonStyle = ubsOffice"), String::npos) << text;
  EXPECT_NE(text.find("ButtonLayout.ArrowPosition = apLeftGlyph"), String::npos) << text;
  // The default list is written as its signature under Internal and never as an ImageList
  // reference. Reading resolves the signature back to the default container's list.
  EXPECT_NE(text.find("Internal = 'SDCIML30'"), String::npos) << text;
  EXPECT_EQ(text.find("ImageList ="), String::npos) << text;
  TSDCButton read(nullptr);
  ReadInto(WrittenBytes(&button), &read);
  EXPECT_EQ(read.ButtonStyle(), ubsOffice);
  EXPECT_TRUE(read.ButtonLayout()->Arrow());
  EXPECT_EQ(read.ImageList(), SDCCont::DefaultContainer()->ImageList());
}

TEST_F(SDCButtons, MouseInputQueuedDuringTheDropDownNeverReachesTheButton) {
  TForm form(nullptr);
  auto* button = new TSDCButton(&form);
  button->SetParent(&form);
  auto* menu = new TClickedOverMenu(&form);
  menu->Button = button;
  button->SetDropDownMenu(menu);
  int downs = 0, moves = 0;
  button->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  button->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  form.Show();
  // Click opens the drop-down, whose Popup posts the click and the move. ProcessEvents then
  // empties the queue, yet neither handler runs.
  button->Click();
  GuiTest::ProcessEvents();
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(moves, 0);
  // A move posted after the menu has closed does reach the handler.
  PostMessage(button->Handle(), WM_MOUSEMOVE, 0, PointToLParam({6, 6}));
  GuiTest::ProcessEvents();
  EXPECT_EQ(moves, 1) << "mouse input after the drop-down arrives";
}
