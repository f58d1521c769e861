// The enhanced panel, the status bar and the tab strip as the screen shows
// them, with the visual themes on and off: what a user sees of each state
// (a disabled panel's embossed caption, the size grip, the simple text, the
// close button's cross) is read back
// from the X server. With VORNAXIS_RENDER_DIR set, each look is also written
// there as a PNG file, to look at beside the controls' description.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/controls/EcCommon.h"
#include "components/controls/EcEdit.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcPanel.h"
#include "components/controls/EcRadGrp.h"
#include "components/controls/EcStatus.h"
#include "components/controls/EcTabButtons.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/graphics/Bitmaps.h"
#include "support/ScopedThemes.h"
#include "support/XDriver.h"

namespace {

class EcLookOnScreen : public testing::TestWithParam<bool> {
protected:
  // The control as the screen shows it once the screen shows what the
  // control paints now: a change's repaint reaches the screen some time
  // after the change, on a busy machine long after. Kept as
  // "<name>-themed.png" or "<name>-classic.png".
  TXImage Look(TXDriver& User, TControl* Control, const std::string& Name) {
    TXImage shown;
    EXPECT_TRUE(User.WaitFor([&] {
      const TXImage painted = Painted(User, Control);
      const TPoint origin = User.ScreenPoint(Control, {0, 0});
      shown = User.Grab(Bounds(origin.X, origin.Y, painted.Width(), painted.Height()));
      return Same(shown, painted);
    })) << Name << ": the screen shows what the control paints";
    if (const char* folder = std::getenv("VORNAXIS_RENDER_DIR")) {
      EXPECT_TRUE(shown.SavePng(std::string(folder) + "/" + Name + (GetParam() ? "-themed" : "-classic") + ".png"));
    }
    return shown;
  }

  // What the control's window paints now, through its own paint cycle.
  static TXImage Painted(TXDriver& User, TControl* Control) {
    TXImage image;
    User.Gui([&] {
      TBitmap shot(1, 1);
      GuiTest::Snapshot(Control, shot);
      image = TXImage(shot.Width(), shot.Height());
      for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) image.SetPixel(x, y, shot.Canvas()->Pixels(x, y));
    });
    return image;
  }

  static bool Same(const TXImage& A, const TXImage& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height() || A.Width() == 0) return false;
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x)
        if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
    return true;
  }

  // How many pixels of R in the image have Colour.
  static int CountIn(const TXImage& Image, const TRect& R, TColor Colour) {
    int n = 0;
    for (int y = std::max(R.Top, 0); y < std::min(R.Bottom, Image.Height()); ++y)
      for (int x = std::max(R.Left, 0); x < std::min(R.Right, Image.Width()); ++x)
        n += Image.Pixel(x, y) == ColorToRGB(Colour);
    return n;
  }

  // How many pixels of R differ between two looks of the same place.
  static int ChangedIn(const TXImage& Before, const TXImage& After, const TRect& R) {
    int n = 0;
    for (int y = std::max(R.Top, 0); y < std::min(R.Bottom, Before.Height()); ++y)
      for (int x = std::max(R.Left, 0); x < std::min(R.Right, Before.Width()); ++x)
        n += Before.Pixel(x, y) != After.Pixel(x, y);
    return n;
  }

  // How many of the pixels Plain marks in R (those not of its face, the
  // colour of R's top left pixel) Marked shows in another colour.
  static int MarksLost(const TXImage& Plain, const TXImage& Marked, const TRect& R) {
    const TColor face = Plain.Pixel(R.Left, R.Top);
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        n += Plain.Pixel(x, y) != face && Marked.Pixel(x, y) != Plain.Pixel(x, y);
    return n;
  }

  TScopedThemes FThemes{GetParam()};
};

String ThemeName(const testing::TestParamInfo<bool>& Info) { return Info.param ? "Themed" : "Classic"; }

}  // namespace

// A captioned panel with an edit: disabled, its caption is embossed (no
// text colour left in it, the highlight colour beside the shadow) and its
// edit greyed; enabled again, both are as before.
TEST_P(EcLookOnScreen, APanelShowsItsCaptionEmbossedWhileDisabled) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 260, 160);
  auto* panel = new TEcPanel(&form);
  panel->SetBounds(10, 10, 220, 100);
  panel->SetCaption("Showrooms");
  panel->SetParent(&form);
  auto* edit = new TEcEdit(&form);
  edit->SetBounds(8, 8, 80, 21);
  edit->SetText("F1 1979");
  edit->SetParent(panel);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(&form));
    TRect caption;
    User.Gui([&] { caption = Rect(40, 35, panel->Width() - 40, panel->Height() - 20); });
    const TXImage enabled = Look(User, panel, "panel-enabled");
    EXPECT_GT(CountIn(enabled, caption, clBtnText), 20) << "the caption in the text colour";
    User.Gui([&] { panel->SetEnabled(false); });
    const TXImage disabled = Look(User, panel, "panel-disabled");
    EXPECT_EQ(CountIn(disabled, caption, clBtnText), 0) << "no caption left in the text colour";
    EXPECT_GT(CountIn(disabled, caption, clBtnHighlight), 20) << "the embossed caption's highlight";
    EXPECT_GT(CountIn(disabled, caption, clBtnShadow), 20) << "the embossed caption's shadow";
    EXPECT_GT(ChangedIn(enabled, disabled, Bounds(8, 8, 80, 21)), 0) << "the edit greyed";
    User.Gui([&] { panel->SetEnabled(true); });
    const TXImage again = Look(User, panel, "panel-enabled-again");
    EXPECT_EQ(ChangedIn(enabled, again, caption), 0) << "the caption as before";
  });
}

// A status bar with two panes on a sizeable form: the size grip at its
// right end (six dots without themes), the panes' texts; in simple status
// one text at its left and no pane, framed without themes, the grip whole
// in the frame's corner; a pane that reaches under the grip lies under it.
TEST_P(EcLookOnScreen, AStatusBarShowsItsPanesItsGripAndItsSimpleText) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 320, 120);
  auto* bar = new TEcStatusBar(&form);
  bar->SetParent(&form);
  auto* field = new TEcFieldStatus(&form);
  field->SetBounds(0, 0, 150, 18);
  field->SetFieldLabel("Mods installed:");
  field->SetCaption("12");
  field->SetAlign(TAlign::alLeft);
  field->SetParent(bar);
  auto* pane = new TEcStatusPane(&form);
  pane->SetBounds(150, 0, 100, 18);
  pane->SetCaption("Ready");
  pane->SetAlign(TAlign::alLeft);
  pane->SetParent(bar);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(&form));
    TRect grip, fieldRect, paneRect, simpleText, frameRight;
    User.Gui([&] {
      simpleText = Rect(0, 0, 150, bar->Height());
      frameRight = Rect(bar->Width() - 2, 2, bar->Width() - 1, bar->Height() - 2);
      grip = Rect(bar->Width() - 20, 0, bar->Width(), bar->Height());
      fieldRect = field->BoundsRect();
      paneRect = pane->BoundsRect();
    });
    const TXImage panes = Look(User, bar, "statusbar-panes");
    EXPECT_GT(CountIn(panes, fieldRect, clBtnText), 20) << "the field's label and caption";
    EXPECT_GT(CountIn(panes, paneRect, clBtnText), 10) << "the pane's caption";
    if (!GetParam()) {
      EXPECT_GE(CountIn(panes, grip, clBtnShadow), 18) << "six grip dots, each shadow square partly lit";
      EXPECT_GE(CountIn(panes, grip, clBtnHighlight), 24) << "six grip dots' highlight squares";
    }
    User.Gui([&] {
      bar->SetSimpleCaption("Loading showrooms");
      bar->SetSimpleStatus(true);
    });
    const TXImage simple = Look(User, bar, "statusbar-simple");
    EXPECT_GT(CountIn(simple, simpleText, clBtnText), 40) << "the simple text";
    EXPECT_GT(ChangedIn(panes, simple, paneRect), 0) << "the pane hidden";
    EXPECT_EQ(CountIn(simple, grip, clBtnHighlight), CountIn(panes, grip, clBtnHighlight))
        << "the grip whole, as beside the panes";
    if (!GetParam()) {
      EXPECT_GE(CountIn(simple, grip, clBtnShadow), 18) << "the grip still there";
      EXPECT_EQ(CountIn(simple, frameRight, AdjustColorLuminance(clBtnShadow, 30)), frameRight.Height())
          << "the simple text's frame closed on the right, the grip inside it";
    }
    User.Gui([&] {
      bar->SetSimpleStatus(false);
      pane->SetAlign(TAlign::alClient);
      pane->SetCaption("Ready to race on the Nordschleife");
    });
    const TXImage underGrip = Look(User, bar, "statusbar-pane-under-grip");
    EXPECT_EQ(MarksLost(panes, underGrip, grip), 0) << "the grip whole over the pane that reaches under it";
  });
}

// A check group of three items in one column, then in two: each item's
// caption shows where the item lies, the third heading the second column.
TEST_P(EcLookOnScreen, ACheckGroupShowsItsItemsInItsColumns) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 380, 160);
  auto* group = new TEcCheckGroup(&form);
  group->SetBounds(10, 10, 340, 110);
  group->SetCaption("Recording");
  group->SetParent(&form);
  for (const char* caption : {"Record replays", "Record hotlaps", "Save all replay sessions"})
    group->Items()->Add(caption);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(&form));
    const auto places = [&] {
      std::vector<TRect> items;
      User.Gui([&] {
        for (int i = 0; i < group->ItemCount(); ++i) items.push_back(group->GetItemCheck(i)->BoundsRect());
      });
      return items;
    };
    const TXImage one = Look(User, group, "checkgroup-one-column");
    for (const TRect& item : places()) EXPECT_GT(CountIn(one, item, clBtnText), 10) << "each caption shows";
    User.Gui([&] { group->SetColumns(2); });
    const std::vector<TRect> items = places();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].Top, items[0].Top) << "the third item heads the second column";
    EXPECT_GE(items[2].Left, items[0].Right) << "beside the first column";
    const TXImage two = Look(User, group, "checkgroup-two-columns");
    for (const TRect& item : items) EXPECT_GT(CountIn(two, item, clBtnText), 10) << "each caption shows";
  });
}

// A page control of four pages with its close button: the button shows a
// cross, black on the flat face without themes, white on red with them.
TEST_P(EcLookOnScreen, ATabStripShowsItsCloseButtonsCross) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 360, 180);
  auto* pages = new TEcPageControl(&form);
  pages->SetBounds(10, 10, 330, 130);
  pages->SetParent(&form);
  for (const char* caption : {"Mods", "Showrooms", "Settings", "Log"}) {
    auto* page = new TEcTabSheet(&form);
    page->SetCaption(caption);
    page->SetPageControl(pages);
  }
  pages->SetActivePageIndex(0);
  pages->SetShowCloseButton(true);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(&form));
    TRect close;
    User.Gui([&] {
      pages->EnsureLayout();
      close = pages->CloseButton()->BoundsRect();
    });
    const TXImage still = Look(User, pages, "tabs");
    EXPECT_GT(CountIn(still, close, GetParam() ? clWhite : clBlack), 4) << "the close button's cross";
  });
}

INSTANTIATE_TEST_SUITE_P(ThemesOnAndOff, EcLookOnScreen, testing::Bool(), ThemeName);
