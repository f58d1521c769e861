/*
 * Tests the TEcEdit and TEcMemo colours by state, custom and hot-tracked frames, older streamed
 * properties, Enter as Tab, the memo caret, validation errors and the drop-down button.
 * EcFramedEdits shows a form with an edit, a memo and a second edit, Other, which the tests focus
 * to move focus away. PixelAt snapshots a control and reads one pixel from it. EcDropButton adds a
 * TDropEdit that logs each drop-down and close-up together with whether the button was down, so
 * event order and button state are checked in one comparison.
 */
#include "components/controls/EcEdit.h"

#include <gtest/gtest.h>

#include "PaintProbe.h"
#include "support/StreamedText.h"

#include <memory>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/SystemMetrics.h"

namespace {

class EcFramedEdits : public TEcPaintTest {
protected:
  void SetUp() override {
    TEcPaintTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 200);
    Edit = Add<TEcEdit>(Bounds(10, 10, 120, 21));
    Memo = Add<TEcMemo>(Bounds(10, 40, 200, 80));
    Other = Add<TEcEdit>(Bounds(10, 130, 120, 21));
    Form->Show();
  }
  // Creates the control owned and parented by the form, so the form frees it, and makes it a tab
  // stop so Tab and Enter-as-Tab have somewhere to go.
  template <class T>
  T* Add(const TRect& R) {
    auto* control = new T(Form.get());
    control->SetParent(Form.get());
    control->SetBoundsRect(R);
    control->SetTabStop(true);
    return control;
  }
  // Takes a fresh snapshot on each call, so the pixel reflects the control's state at that moment.
  static TColor PixelAt(TControl* Control, int X, int Y) {
    TBitmap shot;
    GuiTest::Snapshot(Control, shot);
    return shot.Canvas()->Pixels(X, Y);
  }

  std::unique_ptr<TForm> Form;
  TEcEdit* Edit = nullptr;
  TEcMemo* Memo = nullptr;
  TEcEdit* Other = nullptr;
};

}  // namespace

// While NormalColor and FocusColor match, SetColor changes both; once FocusColor differs, SetColor
// changes NormalColor only.
TEST_F(EcFramedEdits, AColourSetFromOutsideCarriesTheFocusColourOnlyWhileTheyWereEqual) {
  Edit->SetColor(clYellow);
  EXPECT_EQ(Edit->NormalColor(), clYellow);
  EXPECT_EQ(Edit->FocusColor(), clYellow);
  Edit->SetFocusColor(clAqua);
  Edit->SetColor(clLime);
  EXPECT_EQ(Edit->NormalColor(), clLime);
  EXPECT_EQ(Edit->FocusColor(), clAqua);
}

TEST_F(EcFramedEdits, TheColourFollowsTheState) {
  struct Case {
    bool Enabled, ReadOnly, Focused, ReadOnlyOnFocus;
    TColor Expected;
  };
  // Disabled wins over everything with DisabledColor. Read-only and unfocused shows clInfoBk, a
  // colour the test never sets. Focus shows FocusColor unless ReadOnlyColorOnFocus keeps the
  // read-only colour.
  const Case cases[] = {
      {true, false, false, false, clWhite},  {false, true, false, false, clGray},
      {false, false, true, false, clGray},   {true, true, false, false, clInfoBk},
      {true, true, true, false, clAqua},     {true, true, true, true, clInfoBk},
      {true, false, true, false, clAqua},
  };
  for (const Case& c : cases) {
    for (TWinControl* control : std::vector<TWinControl*>{Edit, Memo}) {
      // Each case starts from a known state: focus moves to Other and everything is reset, then
      // read-only, focus and enabled are applied in that order, so a focused control is disabled
      // last.
      auto apply = [&](auto* framed) {
        Other->SetFocus();
        framed->SetEnabled(true);
        framed->SetReadOnly(false);
        framed->SetColor(clWhite);
        framed->SetDisabledColor(clGray);
        framed->SetFocusColor(clAqua);
        framed->SetReadOnlyColorOnFocus(c.ReadOnlyOnFocus);
        framed->SetReadOnly(c.ReadOnly);
        if (c.Focused) framed->SetFocus();
        framed->SetEnabled(c.Enabled);
        EXPECT_EQ(framed->Color(), c.Expected)
            << framed->ClassName() << " enabled " << c.Enabled << " read-only " << c.ReadOnly << " focused "
            << c.Focused << " on focus " << c.ReadOnlyOnFocus;
      };
      // The generic lambda needs the concrete type, since the setters are called on TEcEdit or
      // TEcMemo.
      if (auto* edit = dynamic_cast<TEcEdit*>(control)) apply(edit);
      else apply(static_cast<TEcMemo*>(control));
    }
  }
}

TEST_F(EcFramedEdits, TheCustomFrameShowsInItsHotColourWhileTheMouseIsOver) {
  Edit->SetFrameColor(clRed);
  Edit->SetFrameHotColor(clLime);
  Edit->SetFrameHotTrack(true);
  EXPECT_TRUE(Edit->FrameVisible());
  // Column 0 at row 10 lies on the edit's left frame.
  EXPECT_EQ(PixelAt(Edit, 0, 10), clRed);
  Edit->Perform(CM_MOUSEENTER);
  EXPECT_EQ(PixelAt(Edit, 0, 10), clLime);
  Edit->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(PixelAt(Edit, 0, 10), clRed);
}

// With themes on, the platform border stays drawn over the red custom frame until fpCustomFraming
// is chosen.
TEST_F(EcFramedEdits, ThemedFramingKeepsThePlatformBorderUntilCustomFramingIsAsked) {
  ThemeServices()->SetThemesEnabled(true);
  Memo->SetFrameColor(clRed);
  Memo->SetFrameVisible(true);
  EXPECT_NE(PixelAt(Memo, 0, 20), clRed);
  Memo->SetFramingPreference(fpCustomFraming);
  EXPECT_EQ(PixelAt(Memo, 0, 20), clRed);
}

// Switching hot tracking on forces the frame visible on all four sides, overriding the single left
// side.
TEST_F(EcFramedEdits, HotTrackingSwitchedOnShowsTheFrameOnEverySideExceptWhileLoading) {
  Edit->SetFrameSides(TSides{sdLeft});
  Edit->SetFrameHotTrack(true);
  EXPECT_TRUE(Edit->FrameVisible());
  EXPECT_EQ(Edit->FrameSides(), AllSides);

  TEcMemo memo(nullptr);
  // Read from a stream, the same properties keep FrameSides at [sdTop], so the forcing is skipped
  // while loading.
  testing_support::ReadInto(testing_support::TextAsBytes(testing_support::TextLines(
                                {"object Memo: TEcMemo", "  FrameSides = [sdTop]", "  FrameHotTrack = True", "end"})),
                            &memo);
  EXPECT_EQ(memo.FrameSides(), TSides{sdTop});
  EXPECT_TRUE(memo.FrameVisible());
}

// The older FrameFlat property, set True, loads as hot tracking with fsStatus at rest and
// fsLowered when hot.
TEST_F(EcFramedEdits, AFlatFrameOfOlderResourcesLoadsAsHotTracking) {
  TEcEdit edit(nullptr);
  testing_support::ReadInto(
      testing_support::TextAsBytes(testing_support::TextLines({"object Edit: TEcEdit", "  FrameFlat = True", "end"})),
      &edit);
  EXPECT_TRUE(edit.FrameHotTrack());
  EXPECT_EQ(edit.FrameStyle(), fsStatus);
  EXPECT_EQ(edit.FrameHotStyle(), fsLowered);
}

// With TabOnEnter, Return adds no line break to the memo and moves focus on; the edit behaves the
// same way.
TEST_F(EcFramedEdits, EnterMovesTheFocusOnWhenAskedInsteadOfBreakingTheLine) {
  Memo->SetTabOnEnter(true);
  Memo->SetFocus();
  GuiTest::PressKey(VK_RETURN);
  GuiTest::ProcessEvents();
  EXPECT_EQ(Memo->Text(), "");
  EXPECT_FALSE(Memo->Focused());
  Edit->SetTabOnEnter(true);
  Edit->SetFocus();
  GuiTest::PressKey(VK_RETURN);
  GuiTest::ProcessEvents();
  EXPECT_FALSE(Edit->Focused());
}

// Lines and columns count from 1. "second line" has 11 characters, so column 12 sits after its
// last character and 13 is refused, leaving the caret at 7.
TEST_F(EcFramedEdits, TheMemoCaretMovesByLineAndColumn) {
  Memo->Lines()->SetText("first\r\nsecond line\r\nthird");
  std::vector<std::pair<int, int>> reports;
  Memo->OnLineColChange = [&](TObject*, int line, int column) { reports.emplace_back(line, column); };
  Memo->SetLine(2);
  EXPECT_EQ(Memo->Line(), 2);
  EXPECT_EQ(Memo->Column(), 1);
  Memo->SetColumn(7);
  EXPECT_EQ(Memo->Column(), 7);
  Memo->SetColumn(13);  // past the end + 1: the caret stays
  EXPECT_EQ(Memo->Column(), 7);
  Memo->SetColumn(12);  // just after the last character
  EXPECT_EQ(Memo->Column(), 12);
  EXPECT_EQ(Memo->Line(), 2);
  // A line past the end is the last line, one before the first the first.
  Memo->SetLine(9);
  EXPECT_EQ(Memo->Line(), 3);
  // Moving by line puts the caret back at column 1.
  EXPECT_EQ(Memo->Column(), 1);
  Memo->SetLine(0);
  EXPECT_EQ(Memo->Line(), 1);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(1, 1));
}

TEST_F(EcFramedEdits, AValidationMessageFromTheHandlerBecomesTheError) {
  // ValidateError is reached through this subclass, and the handler's message becomes the
  // EDBEditError text.
  struct TProbeEdit : TEcEdit {
    using TEcEdit::TEcEdit;
    void Validate() { ValidateError(); }
  };
  TProbeEdit edit(nullptr);
  edit.OnValidateError = [](TObject*, String& message) { message = "Not a showroom name"; };
  try {
    edit.Validate();
    FAIL() << "no error";
  } catch (const EDBEditError& e) {
    EXPECT_EQ(String(e.Message()), "Not a showroom name");
  }
  // A handler that leaves the message as it finds it raises nothing.
  edit.OnValidateError = [](TObject*, String&) {};
  EXPECT_NO_THROW(edit.Validate());
}

namespace {

// An edit that shows the drop-down button, as a descendant that pops
// something up does, and writes down what its button reports.
class TDropEdit : public TEcEdit {
public:
  // The drop button shows from the start, and each event records whether ButtonState was dbsDown
  // at that moment.
  explicit TDropEdit(TComponent* AOwner) : TEcEdit(AOwner) {
    SetDropButtonVisible(true);
    OnDropDown = [this](TObject*) { Events.push_back(ButtonState() == dbsDown ? "drop down (button down)" : "drop down"); };
    OnCloseUp = [this](TObject*) { Events.push_back(ButtonState() == dbsDown ? "close up (button down)" : "close up"); };
  }
  using TEcEdit::SetDropButtonVisible;
  std::vector<String> Events;
};

class EcDropButton : public EcFramedEdits {
protected:
  void SetUp() override {
    EcFramedEdits::SetUp();
    Drop = Add<TDropEdit>(Bounds(150, 10, 120, 21));
  }
  // A full drop: both events arrive while the button is reported down.
  std::vector<String> Dropped() const { return {"drop down (button down)", "close up (button down)"}; }

  TDropEdit* Drop = nullptr;
};

}  // namespace

TEST_F(EcDropButton, AltDownDropsDownAndClosesUpOnlyWhileTheButtonShows) {
  struct Case {
    int Key;
    TShiftState Shift;
    bool Visible;
    bool Drops;
  };
  // Only Alt+Down with the button visible drops. Plain Down, Alt+Up and F4 do nothing, and the
  // button is up again after every key.
  const Case cases[] = {
      {VK_DOWN, TShiftState{TShiftStateFlag::ssAlt}, true, true},
      {VK_DOWN, TShiftState{TShiftStateFlag::ssAlt}, false, false},
      {VK_DOWN, {}, true, false},
      {VK_UP, TShiftState{TShiftStateFlag::ssAlt}, true, false},
      {VK_F4, {}, true, false},
  };
  for (const Case& c : cases) {
    Drop->SetDropButtonVisible(c.Visible);
    Drop->Events.clear();
    Drop->SetFocus();
    GuiTest::PressKey(c.Key, c.Shift, Drop);
    EXPECT_EQ(Drop->Events, c.Drops ? Dropped() : std::vector<String>{}) << c.Key << " visible " << c.Visible;
    EXPECT_EQ(Drop->ButtonState(), dbsUp);
  }
}

TEST_F(EcDropButton, TheButtonSitsInsideTheBorderAndTheTextKeepsClearOfIt) {
  // For the 120 x 21 edit, the classic path has a 2-pixel border and a button as wide as a scroll
  // bar, so it spans from 118 - SM_CXVSCROLL to 118 and rows 2 to 19. The themed path uses a
  // 1-pixel border and a button one pixel narrower.
  for (bool themed : {false, true}) {
    ThemeServices()->SetThemesEnabled(themed);
    const int border = themed ? 1 : 2;
    const int width = GetSystemMetrics(SM_CXVSCROLL) - (themed ? 1 : 0);
    EXPECT_EQ(Drop->DropButtonRect(), Rect(120 - border - width, border, 120 - border, 21 - border)) << themed;
  }
  ThemeServices()->SetThemesEnabled(false);
  // The text margin equals the button width; hiding the button empties its rect and zeroes the
  // margin.
  EXPECT_EQ(Drop->RightMargin(), Drop->DropButtonRect().Width());
  Drop->SetDropButtonVisible(false);
  EXPECT_EQ(Drop->DropButtonRect(), TRect{});
  EXPECT_EQ(Drop->RightMargin(), 0);
}

TEST_F(EcDropButton, APressOnTheButtonFocusesTheEditAndDropsDown) {
  Other->SetFocus();
  const TRect button = Drop->DropButtonRect();
  // Resetting the cursor first means the arrow seen afterwards was set by the move over the
  // button, while the Cursor property itself stays crDefault.
  SetCursor(0);
  GuiTest::MouseMove(Drop, Point(button.Left + 3, 10));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "the button is no text";
  EXPECT_EQ(Drop->Cursor(), crDefault);
  // A left click on the button focuses the edit and runs a full drop, and a double click drops as
  // well.
  GuiTest::ClickAt(Drop, Point(button.Left + 3, 10));
  EXPECT_TRUE(Drop->Focused());
  EXPECT_EQ(Drop->Events, Dropped());
  Drop->Events.clear();
  GuiTest::DoubleClickAt(Drop, Point(button.Left + 3, 10));
  EXPECT_FALSE(Drop->Events.empty());
  Drop->Events.clear();
  // The click in the text comes first, so the right press on the button is what is checked: it
  // neither drops nor captures the mouse.
  GuiTest::ClickAt(Drop, Point(10, 10));  // in the text
  GuiTest::MouseDown(Drop, Point(button.Left + 3, 10), TMouseButton::mbRight);
  EXPECT_TRUE(Drop->Events.empty());
  EXPECT_FALSE(Drop->MouseCapture());
}

TEST_F(EcDropButton, AFlatButtonShowsOnlyItsArrowUntilTheEditIsHot) {
  // Classic, not flat: the raised face of a combo button.
  const TRect button = Drop->DropButtonRect();
  // Two pixels in and three down lies on the face, inside the button's bevel.
  const TPoint face = Point(button.Left + 2, button.Top + 3);
  EXPECT_EQ(PixelAt(Drop, face.X, face.Y), ColorToRGB(clBtnFace));
  Drop->SetColor(clYellow);
  // Flat and not hot, the face takes the edit's own yellow, so only the arrow shows.
  Drop->SetFlatButtons(true);
  EXPECT_EQ(PixelAt(Drop, face.X, face.Y), ColorToRGB(clYellow));
  // Once hot, the button draws its bevel, with highlight on its left column, and a clBtnFace face.
  Drop->Perform(CM_MOUSEENTER);
  EXPECT_EQ(PixelAt(Drop, button.Left, face.Y), ColorToRGB(clBtnHighlight));  // the bevel
  EXPECT_EQ(PixelAt(Drop, face.X, face.Y), ColorToRGB(clBtnFace));
}
