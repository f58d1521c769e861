/*
 * Tests the panel dock manager on a fixture that puts a 200 by 120 flat-bordered panel on a 400 by
 * 300 form and makes it a dock site; Docked creates a 50 by 50 client on the form and docks it
 * into the panel with ManualDock. The tests cover grabber size and client placement, caption-bar
 * colours, the close glyph of a left-hand grabber, and passing messages on.
 */
#include "components/controls/EcPanelDock.h"

#include <gtest/gtest.h>

#include "PaintProbe.h"

#include <memory>

#include "components/controls/EcPanel.h"
#include "framework/controls/Forms.h"

namespace {

// A windowed client; TGraphicClient below is the windowless kind, so tests can dock either.
class TClient : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
};

class TGraphicClient : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
};

class EcPanelDocking : public TEcPaintTest {
protected:
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TEcPanel* Panel = nullptr;

  void SetUp() override {
    TEcPaintTest::SetUp();
    Form->SetBounds(0, 0, 400, 300);
    Panel = new TEcPanel(Form.get());
    Panel->SetBounds(0, 0, 200, 120);
    Panel->SetBorderOuter(fsFlat);
    Panel->SetParent(Form.get());
    Panel->SetDockSite(true);
  }
  template <class T = TClient>
  T* Docked(const String& Caption) {
    auto* client = new T(Form.get());
    client->SetBounds(0, 0, 50, 50);
    client->SetCaption(Caption);
    client->SetParent(Form.get());
    client->ManualDock(Panel);
    return client;
  }
};

// Inside the 1-pixel frame the 14-pixel grabber pushes the client's top to 1 + 14 = 15; with the
// panel aligned to the top the grabber moves to the left, so the client starts at x = 15.
TEST_F(EcPanelDocking, ADockSitePanelGetsItsOwnManagerAndFourteenPixelGrabbersInsideItsBorder) {
  auto* manager = dynamic_cast<TEcPanelDockManager*>(Panel->DockManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GrabberSize(), 14);
  EXPECT_TRUE(Panel->DoubleBuffered());
  TClient* client = Docked("Tools");
  // Inside the flat one-pixel frame, below the grabber.
  EXPECT_EQ(client->BoundsRect(), Rect(1, 15, 199, 119));
  Panel->SetAlign(TAlign::alTop);
  EXPECT_EQ(client->BoundsRect().TopLeft(), (TPoint{15, 1}));
}

TEST_F(EcPanelDocking, CaptionBarsTakeTheActiveColoursOnlyForAFocusedOrWindowlessClient) {
  struct TCase {
    const char* Name;
    bool Windowless;
    bool Focus;
    bool Captions;
    TColor Bar;
  };
  // Active colours for a focused or windowless client, inactive ones for an unfocused window, and
  // the plain button face when captions are off.
  const TCase cases[] = {
      {"unfocused window", false, false, true, clInactiveCaption},
      {"focused window", false, true, true, clActiveCaption},
      {"windowless", true, false, true, clActiveCaption},
      {"captions off", false, false, false, clBtnFace},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh form and a second SetUp give each case its own panel.
    Form = std::make_unique<TForm>(nullptr);
    SetUp();
    // Both branches are cast to TControl* so the conditional has one type.
    TControl* client = c.Windowless ? static_cast<TControl*>(Docked<TGraphicClient>("Tools")) : Docked("Tools");
    Panel->SetShowDockClientCaptions(c.Captions);
    if (c.Focus) {
      Form->Show();
      static_cast<TWinControl*>(client)->SetFocus();
    }
    TCanvas* canvas = PaintOn(*Panel, clFuchsia);
    // Right of the caption text, left of the close glyph.
    EXPECT_EQ(canvas->Pixels(150, 7), ColorToRGB(c.Bar));
    if (c.Captions) {
      // Caption text and the close glyph use the text colour that goes with the bar colour.
      const TColor text = c.Bar == clActiveCaption ? clCaptionText : clInactiveCaptionText;
      EXPECT_GT(Count(canvas, Rect(3, 1, 40, 15), text), 0) << "caption";
      EXPECT_GT(Count(canvas, Rect(184, 2, 197, 13), text), 0) << "close glyph";
    }
  }
}

TEST_F(EcPanelDocking, TheCloseGlyphOfALeftGrabberSitsAtItsTopAndHidesTheClient) {
  Panel->SetAlign(TAlign::alTop);
  TClient* client = Docked("Tools");
  auto* manager = static_cast<TEcPanelDockManager*>(Panel->DockManager());
  const TRect zone = manager->GetControlBounds(client);
  // The close button is the 11 by 11 square inset one pixel from the zone's top-left; the rotated
  // caption is sought below the 14-pixel grabber top, and a button-up inside that square hides the
  // client.
  EXPECT_EQ(manager->CloseButtonRect(zone), Rect(zone.Left + 1, zone.Top + 1, zone.Left + 12, zone.Top + 12));
  TCanvas* canvas = PaintOn(*Panel, clFuchsia);
  EXPECT_EQ(canvas->Pixels(zone.Left + 7, zone.Bottom - 40), ColorToRGB(clInactiveCaption));
  EXPECT_GT(Count(canvas, Rect(zone.Left, zone.Top + 14, zone.Left + 14, zone.Bottom), clCaptionText), 0)
      << "the rotated caption";
  Panel->Perform(WM_LBUTTONUP, 0, PointToLParam({zone.Left + 5, zone.Top + 5}));
  EXPECT_FALSE(client->Visible());
}

TEST_F(EcPanelDocking, TheManagerPassesEveryMessageOnAndGivesThePanelsHandlingBackWhenGone) {
  auto* panel = new TEcPanel(Form.get());
  panel->SetParent(Form.get());
  int commands = 0;
  // The counter wraps the panel's handler before the manager exists; the counts show messages
  // still reach it while the manager is in place and after SetDockSite(false) removes it.
  auto previous = panel->WindowProc;
  panel->WindowProc = [&](TMessage& Message) {
    if (Message.Msg == WM_COMMAND) ++commands;
    previous(Message);
  };
  panel->SetDockSite(true);
  ASSERT_NE(panel->DockManager(), nullptr);
  panel->Perform(WM_COMMAND);
  EXPECT_EQ(commands, 1);
  panel->SetDockSite(false);  // no clients: the manager goes
  EXPECT_EQ(panel->DockManager(), nullptr);
  panel->Perform(WM_COMMAND);
  EXPECT_EQ(commands, 2);
}

}  // namespace
