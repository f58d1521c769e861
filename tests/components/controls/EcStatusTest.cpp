/*
 * Tests for the status bar, its panes and field panes, and the blink list that every blinking
 * control shares. The fixture paints a control onto a fuchsia background, so pixels the control
 * leaves alone stay fuchsia. It measures text with the control's own font through DrawText with
 * DT_CALCRECT, which auto-sized panes are held to. TCountingPane counts Invalidate calls to catch
 * repeated repaints. The EcStatusOnScreen tests show a real form and drive the pointer and the
 * window manager through TXDriver. The rest work on controls in memory.
 */
#include "components/controls/EcStatus.h"
#include "components/controls/EcPrgres.h"

#include <gtest/gtest.h>

#include "PaintProbe.h"

#include <functional>
#include <memory>
#include <vector>

#include "framework/graphics/Bitmaps.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdEdits.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"
#include "support/XDriver.h"

namespace {

class EcStatus : public TEcPaintTest {
protected:
  // Fuchsia is used as the background because no control colour tested here equals it, so an
  // untouched pixel is easy to tell apart.
  TCanvas* Paint(TControl& Control) { return PaintOn(Control, clFuchsia); }
  // DT_CALCRECT resizes the 100 by 20 rectangle to fit the text instead of drawing it, so its
  // width is the text's width. DT_NOPREFIX counts an ampersand as a character.
  int TextWidth(TControl& Control, const String& Text) {
    TBitmap b(1, 1);
    b.Canvas()->Font()->Assign(Control.Font());
    TRect r = Rect(0, 0, 100, 20);
    DrawText(b.Canvas(), Text, -1, r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    return r.Width();
  }
};

class TCountingPane : public TEcStatusPane {
public:
  using TEcStatusPane::TEcStatusPane;
  // Counts the call, then lets the pane invalidate as usual.
  void Invalidate() override {
    ++Invalidations;
    TEcStatusPane::Invalidate();
  }
  int Invalidations = 0;
};

}  // namespace

// A new bar is bottom-aligned, 19 high and has no outer border. AutoStyle stays on while the outer
// border is set to fsNone and goes off for any other style. ResetBorders restores the border but
// leaves AutoStyle off. The gradient start defaults to the button face darkened by 20 and becomes
// GradientColorStop under gcsCustom.
TEST_F(EcStatus, BarDefaultsAndAutoStyle) {
  TEcStatusBar bar(nullptr);
  EXPECT_EQ(bar.Align(), TAlign::alBottom);
  EXPECT_EQ(bar.Height(), 19);
  EXPECT_EQ(bar.BorderOuter(), fsNone);
  bar.SetBorderOuter(fsNone);
  EXPECT_TRUE(bar.AutoStyle());
  bar.SetBorderOuter(fsLowered);
  EXPECT_FALSE(bar.AutoStyle());
  bar.ResetBorders();
  EXPECT_EQ(bar.BorderOuter(), fsNone);
  EXPECT_FALSE(bar.AutoStyle());
  EXPECT_EQ(bar.GetGradientColors().Start, DarkerColor(clBtnFace, 20));
  bar.SetGradientColorStyle(gcsCustom);
  EXPECT_EQ(bar.GetGradientColors().Start, bar.GradientColorStop());
}

// The grip is drawn at the bar's bottom-right, shadow at (right - 6, bottom - 13) and highlight
// two pixels further in. A dialog border or a maximised form removes it, leaving the face colour
// there. A bar inside a panel of a normal sizeable form still gets it.
TEST_F(EcStatus, SizeGripOnlyOnSizeableNormalForms) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  TEcStatusBar* bar = new TEcStatusBar(&form);
  bar->SetParent(&form);
  EXPECT_TRUE(bar->SizeGripValid());
  bar->SetWidth(300);
  TCanvas* c = Paint(*bar);
  const int r = bar->ClientRect().Right, b = bar->ClientRect().Bottom - 1;
  EXPECT_EQ(c->Pixels(r - 6, b - 13), ColorToRGB(clBtnShadow));
  EXPECT_EQ(c->Pixels(r - 4, b - 11), ColorToRGB(clBtnHighlight));
  form.SetBorderStyle(TFormBorderStyle::bsDialog);
  EXPECT_FALSE(bar->SizeGripValid());
  c = Paint(*bar);
  EXPECT_EQ(c->Pixels(r - 6, b - 13), ColorToRGB(clBtnFace));
  form.SetBorderStyle(TFormBorderStyle::bsSizeable);
  form.SetWindowState(TWindowState::wsMaximized);
  EXPECT_FALSE(bar->SizeGripValid());
  // A bar inside a panel of the form sizes the form just the same.
  form.SetWindowState(TWindowState::wsNormal);
  TEcPanel* panel = new TEcPanel(&form);
  panel->SetParent(&form);
  bar->SetParent(panel);
  EXPECT_TRUE(bar->SizeGripValid());
}

// Panes scale with the bar: 400 to 500 is a factor of 1.25, so a 200-pixel pane becomes 250.
TEST_F(EcStatus, AutoScalePanesWidensThemInProportion) {
  TEcStatusBar bar(nullptr);
  bar.SetShowSizeGrip(false);
  bar.SetAlign(TAlign::alNone);
  bar.SetBounds(0, 0, 400, 19);
  bar.SetAutoScalePanes(true);
  TEcStatusPane pane(nullptr);
  pane.SetParent(&bar);
  pane.SetBounds(0, 0, 200, 19);
  bar.SetWidth(500);
  EXPECT_EQ(pane.Width(), 250);
  pane.SetParent(nullptr);
}

// A pane's resize handler that resizes the bar again as its panes scale:
// the panes end as the two resizes one after the other leave them.
TEST_F(EcStatus, AResizeFromAPanesResizeHandlerScalesFromTheWidthReachedSoFar) {
  // Trace: 400 to 500 makes both panes 250. First's resize handler then takes the bar from 500 to
  // 600, a factor of 1.2, so both end at 300. The handler clears itself first so it runs only
  // once.
  TEcStatusBar bar(nullptr);
  bar.SetShowSizeGrip(false);
  bar.SetAlign(TAlign::alNone);
  bar.SetBounds(0, 0, 400, 19);
  bar.SetAutoScalePanes(true);
  TEcStatusPane first(nullptr), second(nullptr);
  first.SetParent(&bar);
  first.SetBounds(0, 0, 200, 19);
  second.SetParent(&bar);
  second.SetBounds(200, 0, 200, 19);
  first.OnResize = [&](TObject*) {
    first.OnResize = nullptr;
    bar.SetWidth(600);
  };
  bar.SetWidth(500);
  EXPECT_EQ(first.Width(), 300);
  EXPECT_EQ(second.Width(), 300);
  first.SetParent(nullptr);
  second.SetParent(nullptr);
}

// Simple status hides the bar's children; the focused one's exit handler
// switches it back as it goes: every child shows again.
TEST_F(EcStatus, SimpleStatusSwitchedBackByAChildsExitHandlerLeavesEveryChildShown) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(40, 40, 400, 200);
  auto* bar = new TEcStatusBar(form.get());
  bar->SetParent(form.get());
  std::vector<TEdit*> edits;
  for (int i = 0; i < 3; ++i) {
    edits.push_back(new TEdit(form.get()));
    edits.back()->SetParent(bar);
    edits.back()->SetBounds(110 * i, 0, 100, 19);
  }
  // The form gets a control outside the bar, so focus has somewhere to go when the bar's children
  // are hidden.
  auto* other = new TEdit(form.get());
  other->SetParent(form.get());
  other->SetBounds(10, 10, 100, 21);
  form->Show();
  GuiTest::ProcessEvents();
  edits[0]->SetFocus();
  ASSERT_TRUE(edits[0]->Focused());
  edits[0]->OnExit = [bar](TObject*) { bar->SetSimpleStatus(false); };
  // Hiding the children takes focus from the first edit, and its exit handler switches simple
  // status back off during the switch. The bar must end not simple, with every edit visible.
  bar->SetSimpleStatus(true);
  EXPECT_FALSE(bar->SimpleStatus());
  for (TEdit* edit : edits) EXPECT_TRUE(edit->Visible());
}

// Simple status hides the panes and paints SimpleCaption in the window text colour near the left
// of the bar. Switching it off shows the panes again.
TEST_F(EcStatus, SimpleStatusHidesThePanes) {
  TEcStatusBar bar(nullptr);
  TEcStatusPane pane(nullptr);
  pane.SetParent(&bar);
  bar.SetSimpleStatus(true);
  EXPECT_FALSE(pane.Visible());
  bar.SetSimpleCaption("Ready");
  bar.SetWidth(200);
  TCanvas* c = Paint(bar);
  EXPECT_GT(Count(c, Rect(0, 0, 80, 19), clWindowText), 0);
  bar.SetSimpleStatus(false);
  EXPECT_TRUE(pane.Visible());
  pane.SetParent(nullptr);
}

TEST_F(EcStatus, SameCaptionRepaintsOnce) {
  TCountingPane pane(nullptr);
  // Construction may already invalidate, so the count starts from zero before the first caption is
  // set.
  pane.Invalidations = 0;
  pane.SetCaption("Mods");
  const int once = pane.Invalidations;
  EXPECT_GT(once, 0);
  // Setting the caption it already has must not invalidate again.
  pane.SetCaption("Mods");
  EXPECT_EQ(pane.Invalidations, once);
}

// An empty auto-sized pane is 40 wide, or DefaultWidth once that is set. With a caption it is the
// text width plus the fixed 2 * 1 + 2 + 6 pinned here. A field pane also adds its label's width
// plus 4.
TEST_F(EcStatus, AutoWidthFollowsTheCaption) {
  TEcStatusPane pane(nullptr);
  pane.SetAutoSize(true);
  EXPECT_EQ(pane.Width(), 40);
  pane.SetCaption("Building lists");
  EXPECT_EQ(pane.Width(), TextWidth(pane, "Building lists") + 2 * 1 + 2 + 6);
  pane.SetCaption("");
  EXPECT_EQ(pane.Width(), 40);
  pane.SetDefaultWidth(55);
  EXPECT_EQ(pane.Width(), 55);

  TEcFieldStatus field(nullptr);
  field.SetFieldLabel("Lines:");
  field.SetCaption("0");
  field.SetAutoSize(true);
  TBitmap b(1, 1);
  b.Canvas()->Font()->Assign(field.Font());
  EXPECT_EQ(field.Width(), TextWidth(field, "0") + 2 + 2 + 6 + b.Canvas()->TextWidth("Lines:") + 4);
}

// FillColor follows Color until it is set itself, which clears ParentFillColor. With
// ParentFillColor and ParentColor both on, it takes the parent's red.
TEST_F(EcStatus, FillColourFollowsColourUntilSetItself) {
  TEcStatusPane pane(nullptr);
  pane.SetColor(clYellow);
  EXPECT_EQ(pane.FillColor(), clYellow);
  pane.SetFillColor(clAqua);
  EXPECT_FALSE(pane.ParentFillColor());
  pane.SetColor(clLime);
  EXPECT_EQ(pane.FillColor(), clAqua);
  TEcPanel parent(nullptr);
  parent.SetColor(clRed);
  pane.SetParent(&parent);
  pane.SetParentFillColor(true);
  pane.SetParentColor(true);
  EXPECT_EQ(pane.FillColor(), clRed);
  pane.SetParent(nullptr);
}

// With colour adjustment 0 the flat frame is the plain button shadow, inset by the border width,
// with its corner pixel left unpainted. The red label sits on the left and the caption on the
// right. When disabled, no red shows and the text is drawn with highlight and shadow colours.
TEST_F(EcStatus, FramesTextAndFieldLabelArePainted) {
  TEcFieldStatus field(nullptr);
  field.SetBounds(0, 0, 120, 20);
  field.SetFlatColorAdjustment(0);
  field.SetFieldLabel("Lines:");
  field.SetFieldLabelColor(clRed);
  field.SetCaption("42");
  TCanvas* c = Paint(field);
  EXPECT_EQ(c->Pixels(1, 5), ColorToRGB(clBtnShadow));   // flat frame inside the border width
  EXPECT_EQ(c->Pixels(1, 1), clFuchsia);                   // without its corner
  EXPECT_GT(Count(c, Rect(2, 2, 60, 18), clRed), 0);
  EXPECT_GT(Count(c, Rect(30, 2, 118, 18), clWindowText), 0);
  field.SetEnabled(false);
  c = Paint(field);
  EXPECT_EQ(Count(c, Rect(2, 2, 118, 18), clRed), 0);
  EXPECT_GT(Count(c, Rect(2, 2, 118, 18), clBtnHighlight), 0);
  EXPECT_GT(Count(c, Rect(2, 2, 118, 18), clBtnShadow), 0);
}

// In gradient style the first pane draws no separator, while the second draws one in the frame
// colour at its column 1.
TEST_F(EcStatus, GradientBarDrawsSeparatorsButNotBeforeTheFirstPane) {
  TEcStatusBar bar(nullptr);
  bar.SetVisualStyle(vsGradient);
  TEcStatusPane first(nullptr), second(nullptr);
  first.SetParent(&bar);
  second.SetParent(&bar);
  first.SetBounds(0, 0, 50, 19);
  second.SetBounds(60, 0, 50, 19);
  const TColor frame = GetGradientStyleFrameColors(gcsSystem).Frame;
  EXPECT_EQ(Count(Paint(first), Rect(0, 0, 50, 19), frame), 0);
  EXPECT_GT(Count(Paint(second), Rect(1, 0, 2, 19), frame), 0);
  first.SetParent(nullptr);
  second.SetParent(nullptr);
}

TEST_F(EcStatus, BlinkingFollowsTheSharedTimer) {
  TEcStatusPane pane(nullptr);
  pane.Font()->SetColor(clBlack);
  pane.SetBlinkColor(clRed);
  // One list is shared by every blinking control, so its intervals apply to the pane too, and the
  // test puts them back to 500 each at the end.
  TEcBlinkingControlsList* list = TEcBlinkingControlsList::Instance();
  list->SetIntervalOn(200);
  list->SetIntervalOff(800);
  EXPECT_EQ(pane.BlinkIntervalOn(), 200u);
  // Each Tick flips the phase. Ticking once if already on, then once more, always leaves the list
  // in the on phase.
  if (list->PhaseOn()) list->Tick();
  list->Tick();
  ASSERT_TRUE(list->PhaseOn());
  EXPECT_EQ(pane.CurrentTextColor(), clBlack) << "a pane that does not blink keeps its colour in the on phase";
  // Once blinking, the pane shows BlinkColor in the on phase, which lasts IntervalOn (200). The
  // next tick switches to the off phase, which lasts IntervalOff (800) and shows the font colour.
  pane.SetBlinking(true);
  list->Tick();
  list->Tick();
  EXPECT_TRUE(list->PhaseOn());
  EXPECT_EQ(list->CurrentInterval(), 200u);
  EXPECT_EQ(pane.CurrentTextColor(), clRed);
  list->Tick();
  EXPECT_EQ(list->CurrentInterval(), 800u);
  EXPECT_EQ(pane.CurrentTextColor(), clBlack);
  list->Tick();
  pane.SetBlinking(false);
  EXPECT_EQ(pane.CurrentTextColor(), clBlack);
  list->SetIntervalOn(500);
  list->SetIntervalOff(500);
}

// The shared list exists only while a control needs it. It is made by the first pane and freed
// with the last.
TEST_F(EcStatus, TheBlinkListLivesAsLongAsItsControls) {
  ASSERT_FALSE(TEcBlinkingControlsList::Exists());
  {
    TEcStatusPane pane(nullptr);
    EXPECT_TRUE(TEcBlinkingControlsList::Exists());
    EXPECT_EQ(TEcBlinkingControlsList::Instance()->Count(), 1);
  }
  EXPECT_FALSE(TEcBlinkingControlsList::Exists());
}

// A visible controller pushes its frame style and colour onto the pane. Taking the colour clears
// ParentFillColor.
TEST_F(EcStatus, FrameControllerAndAutoHint) {
  TEcFrameController controller(nullptr);
  controller.SetFrameVisible(true);
  controller.SetFrameStyle(fsLowered);
  controller.SetColor(clYellow);
  TEcStatusPane pane(nullptr);
  pane.SetFrameController(&controller);
  EXPECT_EQ(pane.FrameStyle(), fsLowered);
  EXPECT_EQ(pane.FillColor(), clYellow);
  EXPECT_FALSE(pane.ParentFillColor());
}

// Once the form is activated, only a pane with AutoHint copies the application's hint, and an
// empty hint clears it. The fixed pane keeps its own caption.
TEST_F(EcStatus, AutoHintPanesShowTheApplicationsHint) {
  TForm form(nullptr);
  TEcStatusBar* bar = new TEcStatusBar(&form);
  bar->SetParent(&form);
  TEcStatusPane* fixed = new TEcStatusPane(&form);
  fixed->SetParent(bar);
  fixed->SetCaption("Ready");
  TEcStatusPane* hints = new TEcStatusPane(&form);
  hints->SetParent(bar);
  hints->SetAutoHint(true);
  form.Perform(WM_ACTIVATE, WA_ACTIVE);
  Application->SetHint("Launch rFactor");
  EXPECT_EQ(fixed->Caption(), "Ready");
  EXPECT_EQ(hints->Caption(), "Launch rFactor");
  Application->SetHint("");
  EXPECT_EQ(hints->Caption(), "");
}

// A form the window manager maximises, as its maximise button or a task bar
// asks, is maximised however its window is resized on the way: its status
// bar shows no grip.
TEST(EcStatusOnScreen, AFormTheWindowManagerMaximisesKeepsItsStateAndShowsNoGrip) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 320, 160);
  auto* bar = new TEcStatusBar(&form);
  bar->SetParent(&form);
  // User.Gui and WaitForGui run their lambdas through the driver so that the form is read while
  // the program handles events.
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(&form));
    bool grip = false;
    User.Gui([&] { grip = bar->SizeGripValid(); });
    ASSERT_TRUE(grip) << "a sizeable form in its normal state shows the grip";
    User.RequestMaximise(User.WindowOf(&form));
    // The size is checked first so that the window manager has acted before the form's own state
    // is tested.
    ASSERT_TRUE(User.WaitForGui([&] { return form.Width() > 320 && form.Height() > 160; }))
        << "the window manager maximised the window";
    EXPECT_TRUE(User.WaitForGui([&] { return form.WindowState() == TWindowState::wsMaximized; }))
        << "the form knows it is maximised";
    User.Gui([&] {
      EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
      EXPECT_FALSE(bar->SizeGripValid()) << "no grip on a maximised form";
    });
  });
}

// The bar's size grip shows the size cursor under the pointer and, dragged
// by the mouse, sizes the form, also where a drawn child of the bar (a
// progress bar, a status pane) lies under the grip and the pointer and the
// press land on it.
TEST(EcStatusOnScreen, TheSizeGripShowsTheSizeCursorAndSizesTheFormWhateverLiesUnderIt) {
  struct TCase {
    const char* Under;
    std::function<TControl*(TEcStatusBar* Bar)> Make;
  };
  // Each case puts something different under the grip: nothing, a progress bar or a status pane,
  // right-aligned and 80 wide.
  const TCase cases[] = {
      {"nothing", [](TEcStatusBar*) -> TControl* { return nullptr; }},
      {"a progress bar", [](TEcStatusBar* Bar) -> TControl* { return new TEcProgressBar(Bar); }},
      {"a status pane", [](TEcStatusBar* Bar) -> TControl* { return new TEcStatusPane(Bar); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Under);
    TForm form(nullptr);
    form.SetBounds(100, 100, 320, 160);
    auto* bar = new TEcStatusBar(&form);
    bar->SetParent(&form);
    TControl* under = c.Make(bar);
    if (under) {
      under->SetParent(bar);
      under->SetAlign(TAlign::alRight);
      under->SetWidth(80);
    }
    // A panel with the diagonal size cursor gives a reference pointer image to compare the grip's
    // pointer against.
    auto* sizeCursor = new TPanel(&form);  // shows the size cursor to compare with
    sizeCursor->SetBounds(0, 0, 40, 40);
    sizeCursor->SetCursor(crSizeNWSE);
    sizeCursor->SetParent(&form);
    int sizings = 0;
    // The wrapper counts system size commands. The mask clears the low four bits of WParam, so any
    // variant of SC_SIZE counts.
    form.WindowProc = [&sizings, formProc = form.WindowProc](TMessage& Message) {
      sizings += Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_SIZE;
      formProc(Message);
    };
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(&form));
      // The grip point is 4 pixels in from the bar's right edge, at half its height.
      const TPoint grip = User.ScreenPoint(bar, {bar->Width() - 4, bar->Height() / 2});
      TControl* pressed = nullptr;
      User.Gui([&] { pressed = FindDragTarget(grip, true); });
      ASSERT_EQ(pressed, under ? under : bar) << "the press lands on what lies under the grip";
      const auto pointerAt = [&User](const TPoint& At) {
        User.MoveTo(At);
        // Waiting on a condition that never holds simply pauses 300 ms so that the pointer image
        // can update.
        User.WaitFor([] { return false; }, 300);  // the program shows its cursor there
        return User.PointerImage();
      };
      const TXImage size = pointerAt(User.ScreenPoint(sizeCursor));
      const TXImage away = pointerAt(User.ScreenPoint(bar, {bar->Width() - 60, bar->Height() / 2}));
      ASSERT_NE(size, TXImage()) << "the server shows the pointer's image";
      // The reference image must differ from the one 60 pixels left of the edge, or matching it
      // over the grip would prove nothing.
      ASSERT_NE(size, away) << "the size cursor is not the one beside the grip";
      User.MoveTo(grip);
      EXPECT_TRUE(User.WaitFor([&] { return User.PointerImage() == size; }, 3000))
          << "the pointer over the grip shows the size cursor";
      int width = 0, height = 0;
      User.Gui([&] { width = form.Width(), height = form.Height(); });
      // A drag of 60 by 40 pixels must grow the form by at least 40 by 25 to count.
      User.Press();
      EXPECT_TRUE(User.WaitForGui([&] { return sizings > 0; })) << "the grip took the press";
      User.WaitFor([] { return false; }, 300);  // the window manager takes the pointer
      User.Glide({grip.X + 60, grip.Y + 40});
      User.Release();
      EXPECT_TRUE(User.WaitForGui([&] { return form.Width() >= width + 40 && form.Height() >= height + 25; }))
          << "the form grew with the drag";
    });
  }
}
