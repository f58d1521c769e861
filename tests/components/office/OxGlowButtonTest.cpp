/*
 * Tests TOxGlowButton through its properties, messages and GuiTest input. The areas covered are
 * down and group state, mouse and key clicks, the drop-down part, the repeat timer, hover and
 * press fades, style presets, key tips, dialog keys, and references to freed image lists and
 * menus. Fades and repeats are stepped by calling FadeTimerTick and RepeatTimerExpired directly,
 * so the results do not wait on real time. A second fixture gives each colour set of the
 * appearance a distinct solid colour and the form lime. A snapshot pixel then tells which state,
 * blend or parent showing through was painted.
 */
#include "components/office/OxGlowButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "components/office/OxPaintUtils.h"
#include "framework/controls/Messages.h"
#include "support/ButtonHoldWalk.h"

namespace {

// A shown form holding one glow button.
struct OxGlowButtonTest : testing::Test {
  // form is declared before button, so the form exists when button's initializer calls AddButton.
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TOxGlowButton* button = AddButton();

  // The body runs after the members are built, so the first button is already placed when the form
  // is shown.
  OxGlowButtonTest() {
    form->SetBounds(100, 100, 400, 200);
    form->Show();
  }

  // Each button has the form as both owner and parent; Left lets a test place further buttons
  // beside the first without overlap.
  TOxGlowButton* AddButton(int Left = 10) {
    auto* result = new TOxGlowButton(form.get());
    result->SetParent(form.get());
    result->SetBounds(Left, 10, 80, 30);
    return result;
  }

  // The timer the button owns with the given interval, if any.
  TTimer* OwnedTimer() const {
    // Returns the first TTimer among the components the first button owns, or null when it owns
    // none yet.
    for (int i = 0; i < button->ComponentCount(); ++i)
      if (auto* timer = dynamic_cast<TTimer*>(button->Components(i))) return timer;
    return nullptr;
  }
};

// A button built without an owner still reports its fixed version, ignores SetVersion and starts
// at 100 by 41.
TEST(OxGlowButtonDefaults, VersionReadsItsPackedNumberAndIgnoresWrites) {
  TOxGlowButton button(nullptr);
  EXPECT_EQ(button.Version(), "1.7.0.0");
  button.SetVersion("9.9");
  EXPECT_EQ(button.Version(), "1.7.0.0");
  EXPECT_EQ(button.Width(), 100);
  EXPECT_EQ(button.Height(), 41);
}

// A plain button refuses Down; a check-style button accepts it and draws as pressed.
TEST_F(OxGlowButtonTest, APlainButtonCannotBeSetDown) {
  button->SetDown(true);
  EXPECT_FALSE(button->Down());
  button->SetStyle(TOxButtonStyle::bsCheck);
  button->SetDown(true);
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(button->DrawState(), TGlowButtonDrawState::dsPressed);
}

TEST_F(OxGlowButtonTest, ButtonsOfAGroupReleaseEachOtherAndShareAllowAllUp) {
  TOxGlowButton* second = AddButton(100);
  TOxGlowButton* otherGroup = AddButton(200);
  button->SetGroupIndex(1);
  second->SetGroupIndex(1);
  otherGroup->SetGroupIndex(2);
  otherGroup->SetDown(true);
  button->SetDown(true);
  // Down inside a group draws as latched, not as pressed as a check button does.
  EXPECT_EQ(button->DrawState(), TGlowButtonDrawState::dsLatched);
  second->SetDown(true);
  EXPECT_FALSE(button->Down()) << "the second one released the first";
  EXPECT_TRUE(second->Down());
  EXPECT_TRUE(otherGroup->Down()) << "another group is left alone";

  // Without AllowAllUp, the only down button of a group refuses to go up.
  second->SetDown(false);
  EXPECT_TRUE(second->Down()) << "without AllowAllUp one button stays down";
  // Setting AllowAllUp on one button spreads it to group 1 only, so second can then go up.
  button->SetAllowAllUp(true);
  EXPECT_TRUE(second->AllowAllUp()) << "the group follows one button's AllowAllUp";
  EXPECT_FALSE(otherGroup->AllowAllUp());
  second->SetDown(false);
  EXPECT_FALSE(second->Down());
}

TEST_F(OxGlowButtonTest, ACheckButtonReleasedOutsideGoesBackToWhereItWas) {
  button->SetStyle(TOxButtonStyle::bsCheck);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  const TPoint inside = Point(20, 15), outside = Point(200, 100);
  struct Case {
    bool DownBefore;
    TPoint Release;
    bool DownAfter;
    int Clicks;
  } cases[] = {
      {false, inside, true, 1},
      {false, outside, false, 0},
      {true, inside, false, 1},
      {true, outside, false, 0},
  };
  // SetDown at the start of each row resets the single button, so the rows do not depend on each
  // other.
  for (const Case& c : cases) {
    button->SetDown(c.DownBefore);
    clicks = 0;
    GuiTest::MouseDown(button, inside);
    GuiTest::MouseUp(button, c.Release);
    // A press inside released inside toggles Down and clicks once; released outside it never
    // clicks, and both outside rows end up.
    EXPECT_EQ(button->Down(), c.DownAfter) << c.DownBefore << " released at " << c.Release.X;
    EXPECT_EQ(clicks, c.Clicks) << c.DownBefore << " released at " << c.Release.X;
  }
}

TEST_F(OxGlowButtonTest, APressOnTheDropDownPartOpensTheMenuInsteadOfClicking) {
  int clicks = 0, dropDowns = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  button->OnDropDown = [&](TObject*) { ++dropDowns; };
  button->SetDropDownButton(true);
  const int width = button->Width();
  struct Case {
    bool Split;
    TOxButtonStyle Style;
    int GroupIndex;
    int X;
    bool Opens;
  } cases[] = {
      {true, TOxButtonStyle::bsButton, 0, width - 12, true},
      {true, TOxButtonStyle::bsButton, 0, width - 13, false},
      {true, TOxButtonStyle::bsButton, 0, 5, false},
      {false, TOxButtonStyle::bsButton, 0, 5, true},
      {false, TOxButtonStyle::bsCheck, 0, width - 2, false},
      {false, TOxButtonStyle::bsButton, 1, width - 2, false},
  };
  // With a split, only the last 12 pixels open the menu (width - 12 opens, width - 13 clicks).
  // Without a split the whole button opens it, except for a check style or a nonzero GroupIndex,
  // which click instead.
  for (const Case& c : cases) {
    button->SetDropDownSplit(c.Split);
    button->SetStyle(c.Style);
    button->SetGroupIndex(c.GroupIndex);
    clicks = dropDowns = 0;
    GuiTest::ClickAt(button, Point(c.X, 15));
    EXPECT_EQ(dropDowns, c.Opens ? 1 : 0) << "split " << c.Split << " at " << c.X;
    EXPECT_EQ(clicks, c.Opens ? 0 : 1) << "split " << c.Split << " at " << c.X;
  }
}

TEST_F(OxGlowButtonTest, HoldingARepeatButtonClicksAfterTheFirstPauseAndThenFaster) {
  button->SetRepeatClick(true);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  GuiTest::MouseDown(button, Point(20, 15));
  TTimer* timer = OwnedTimer();
  ASSERT_NE(timer, nullptr);
  // The first repeat waits 400 ms after the press; after the expirations the interval has dropped
  // to 100, and each expiry clicked once.
  EXPECT_EQ(timer->Interval(), 400u);
  EXPECT_TRUE(timer->Enabled());
  button->RepeatTimerExpired();
  button->RepeatTimerExpired();
  EXPECT_EQ(timer->Interval(), 100u);
  EXPECT_EQ(clicks, 2);

  button->OnClick = [](TObject*) { throw std::runtime_error("click failed"); };
  // The exception leaves RepeatTimerExpired and the timer is left disabled; OnClick is cleared
  // before the release so the MouseUp does not throw.
  EXPECT_THROW(button->RepeatTimerExpired(), std::runtime_error);
  EXPECT_FALSE(timer->Enabled()) << "a failing click stops the repetition";
  button->OnClick = nullptr;
  GuiTest::MouseUp(button, Point(20, 15));
}

TEST_F(OxGlowButtonTest, TheHoverFadeRunsInFiveStepsAndEnds) {
  button->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(button->Hot());
  EXPECT_TRUE(button->Fading());
  EXPECT_EQ(button->FadeKind(), TGlowFadeKind::fkHot);
  // Each tick raises HotLevel by 20; at 100 the fade is still running, and only the sixth tick
  // ends it.
  for (int level : {20, 40, 60, 80, 100}) {
    button->FadeTimerTick();
    EXPECT_EQ(button->HotLevel(), level);
    EXPECT_TRUE(button->Fading());
  }
  button->FadeTimerTick();
  EXPECT_EQ(button->HotLevel(), 100);
  EXPECT_FALSE(button->Fading()) << "the sixth tick ends the fade";
  EXPECT_EQ(button->FadeKind(), TGlowFadeKind::fkNone);

  button->Perform(CM_MOUSELEAVE);
  EXPECT_FALSE(button->Hot());
  // After the leave, six ticks bring HotLevel back to 0 and end the fade.
  for (int i = 0; i < 6; ++i) button->FadeTimerTick();
  EXPECT_EQ(button->HotLevel(), 0);
  EXPECT_FALSE(button->Fading());
}

TEST_F(OxGlowButtonTest, AReleaseFadesThePressedColoursOutAndThenLetsTheButtonUp) {
  GuiTest::MouseDown(button, Point(20, 15));
  EXPECT_EQ(button->FadeKind(), TGlowFadeKind::fkDown);
  for (int i = 0; i < 6; ++i) button->FadeTimerTick();
  EXPECT_EQ(button->DownLevel(), 100);
  GuiTest::MouseUp(button, Point(20, 15));
  // The release starts a second fkDown fade back towards 0; the draw state reads up only once that
  // fade has run out.
  EXPECT_EQ(button->FadeKind(), TGlowFadeKind::fkDown);
  for (int i = 0; i < 6; ++i) button->FadeTimerTick();
  EXPECT_EQ(button->DownLevel(), 0);
  EXPECT_FALSE(button->Fading());
  EXPECT_EQ(button->DrawState(), TGlowButtonDrawState::dsUp);
}

TEST_F(OxGlowButtonTest, StylePresetsLoadTheSchemeColoursAndCustomKeepsThem) {
  TGlowButtonAppearance* a = button->Appearance();
  const TColor before = a->Color();
  // bsCustom leaves the current colours as they were.
  button->SetStyleIndex(TToolBarStyle::bsCustom);
  EXPECT_EQ(a->Color(), before);
  struct Case {
    TToolBarStyle Style;
    TColor Color, BorderColor, ColorHot, BorderColorChecked;
  } cases[] = {
      {TToolBarStyle::bsOffice2003Blue, 0xEEDBC8, 0xE0B99B, 0xEBFDFF, 0xFF0000},
      {TToolBarStyle::bsOffice2007Luna, 0xEEDBC8, 0xE0B99B, 0xEBFDFF, 0x45667B},
      {TToolBarStyle::bsWindowsXP, 0xFFFFFF, 0xB9D8DC, 0xEFD3C6, 0x000000},
      {TToolBarStyle::bsOffice2007Silver, 0xF3F3F1, 0xCCCAC9, 0xEBFDFF, 0x45667B},
  };
  for (const Case& c : cases) {
    // Before each preset the button is given a default-constructed appearance, so each row is
    // checked apart from the one before it.
    button->SetAppearance(std::make_unique<TGlowButtonAppearance>().get());
    button->SetStyleIndex(c.Style);
    EXPECT_EQ(a->Color(), c.Color) << static_cast<int>(c.Style);
    EXPECT_EQ(a->BorderColor(), c.BorderColor) << static_cast<int>(c.Style);
    EXPECT_EQ(a->ColorHot(), c.ColorHot) << static_cast<int>(c.Style);
    EXPECT_EQ(a->BorderColorChecked(), c.BorderColorChecked) << static_cast<int>(c.Style);
    EXPECT_EQ(a->GradientHot(), TGDIPGradient::ggVertical) << static_cast<int>(c.Style);
  }
}

TEST_F(OxGlowButtonTest, TheKeyTipSitsOverTheEdgeItsPositionNames) {
  button->SetShortCutHint("L");
  // The screen origin is taken once, since the button does not move while the position changes.
  const TPoint origin = button->ClientToScreen(Point(0, 0));
  struct Case {
    TShortCutHintPos Pos;
    double X, Y;  // the tip's centre as a fraction of the button's size
  } cases[] = {
      {TShortCutHintPos::shpLeft, 0, 0.5},
      {TShortCutHintPos::shpTop, 0.5, 0},
      {TShortCutHintPos::shpRight, 1, 0.5},
      {TShortCutHintPos::shpBottom, 0.5, 1},
  };
  for (const Case& c : cases) {
    button->SetShortCutHintPos(c.Pos);
    button->ShowShortCutHint();
    TShortCutHintWindow* tip = button->ShortCutHintWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->HandleAllocated() && tip->Visible()) << "shown on the screen";
    EXPECT_EQ(tip->Text(), "L");
    const TRect r = tip->BoundsRect();
    // The tip's centre must fall within 1 pixel of the named edge's midpoint in screen
    // coordinates, e.g. shpRight expects origin.X + 80.
    EXPECT_NEAR(r.Left + r.Width() / 2.0, origin.X + c.X * button->Width(), 1.0) << static_cast<int>(c.Pos);
    EXPECT_NEAR(r.Top + r.Height() / 2.0, origin.Y + c.Y * button->Height(), 1.0) << static_cast<int>(c.Pos);
  }
  // Hiding the tip leaves the button with no hint window.
  button->HideShortCutHint();
  EXPECT_EQ(button->ShortCutHintWindow(), nullptr);
}

TEST_F(OxGlowButtonTest, ReturnClicksTheDefaultButtonAndEscapeTheCancelButtonSettingTheModalResult) {
  TOxGlowButton* cancel = AddButton(100);
  button->SetDefault(true);
  button->SetModalResult(mrOk);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  form->RecreateWnd();
  int okClicks = 0, cancelClicks = 0;
  button->OnClick = [&](TObject*) { ++okClicks; };
  cancel->OnClick = [&](TObject*) { ++cancelClicks; };
  // CM_DIALOGKEY returns 1 when the button takes the key: Return for the default button and Escape
  // for the cancel button. Each of them sets the form's ModalResult and clicks once.
  EXPECT_EQ(button->Perform(CM_DIALOGKEY, VK_RETURN), 1);
  EXPECT_EQ(form->ModalResult(), mrOk);
  EXPECT_EQ(cancel->Perform(CM_DIALOGKEY, VK_RETURN), 0) << "not the default button";
  EXPECT_EQ(cancel->Perform(CM_DIALOGKEY, VK_ESCAPE), 1);
  EXPECT_EQ(form->ModalResult(), mrCancel);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(cancelClicks, 1);
}

TEST_F(OxGlowButtonTest, ALatchedGroupButtonStaysLatchedWhenAKeyIsReleased) {
  button->SetGroupIndex(1);
  button->SetDown(true);
  button->SetFocus();
  // An arrow key pressed and released on a focused, latched group button must not drop it out of
  // the latched look.
  GuiTest::PressKey(VK_RIGHT, {}, button);
  EXPECT_EQ(button->DrawState(), TGlowButtonDrawState::dsLatched);
}

TEST_F(OxGlowButtonTest, RemovedImageListsAndMenusAreForgotten) {
  auto* images = new TImageList(form.get());
  auto* menu = new TPopupMenu(form.get());
  button->SetImages(images);
  button->SetHotImages(images);
  button->SetDisabledImages(images);
  button->SetDropDownMenu(menu);
  // Deleting the list and the menu clears every reference to them the button held, including the
  // list set in three roles.
  delete images;
  delete menu;
  EXPECT_EQ(button->Images(), nullptr);
  EXPECT_EQ(button->HotImages(), nullptr);
  EXPECT_EQ(button->DisabledImages(), nullptr);
  EXPECT_EQ(button->DropDownMenu(), nullptr);
}

// Space clicks a glow button as it goes down, and it takes Space and the
// mouse as every button does (the walk in ButtonHoldWalk.h).
bool DrawnPressed(TWinControl* Button) {
  // The pressed check handed to the button walk: a glow button counts as held when it draws as
  // pressed.
  return static_cast<TOxCustomGlowButton*>(Button)->DrawState() == TGlowButtonDrawState::dsPressed;
}

// One row for the shared walk: the name, how to make and hold the button, the pressed check, and
// that Space clicks it as it goes down.
const TButtonHoldRow GlowButtonHoldRow{"a glow button", MakeHeldButton<TOxGlowButton>, DrawnPressed,
                                       TSpaceClicks::GoingDown};

TEST(OxGlowButtonHold, SpaceAndTheMouseHoldItAsEveryButton) { WalkButtonHolds({GlowButtonHoldRow}); }

TEST(OxGlowButtonHoldOnScreen, SpaceHeldOrPressedUnderTheMouseClicksItOnce) {
  WalkButtonHoldsOnScreen({GlowButtonHoldRow});
}

}  // namespace

namespace {

// Every colour set of the appearance solid in a colour of its own, so that
// a pixel of the face tells which set (or which blend) was painted.
constexpr TColor Normal = 0x0000C0, Hot = 0x00C000, Down = 0xC00000, Checked = 0x00C0C0, Disabled = 0x808080;

// Every state's four gradient colours are one value, so the middle of the face is that colour
// alone, or an exact blend during a fade.
struct OxGlowButtonPaintTest : OxGlowButtonTest {
  OxGlowButtonPaintTest() {
    TGlowButtonAppearance* a = button->Appearance();
    a->SetColor(Normal), a->SetColorTo(Normal), a->SetColorMirror(Normal), a->SetColorMirrorTo(Normal);
    a->SetColorHot(Hot), a->SetColorHotTo(Hot), a->SetColorMirrorHot(Hot), a->SetColorMirrorHotTo(Hot);
    a->SetColorDown(Down), a->SetColorDownTo(Down), a->SetColorMirrorDown(Down), a->SetColorMirrorDownTo(Down);
    a->SetColorChecked(Checked), a->SetColorCheckedTo(Checked), a->SetColorMirrorChecked(Checked);
    a->SetColorMirrorCheckedTo(Checked);
    a->SetColorDisabled(Disabled), a->SetColorDisabledTo(Disabled), a->SetColorMirrorDisabled(Disabled);
    a->SetColorMirrorDisabledTo(Disabled);
    // No caption covers the sampled pixel, and lime on the form shows wherever the parent is
    // painted through.
    button->SetShowCaption(false);
    form->SetColor(clLime);
  }

  // A fresh snapshot on each call, so each reading shows the button's state at that moment.
  TColor PixelAt(int X, int Y) {
    TBitmap shot;
    GuiTest::Snapshot(button, shot);
    return shot.Canvas()->Pixels(X, Y);
  }
  // Samples the horizontal middle, 8 pixels down, inside the face and clear of the border.
  TColor FaceColor() { return PixelAt(button->Width() / 2, 8); }
  void Tick(int Count) {
    for (int i = 0; i < Count; ++i) button->FadeTimerTick();
  }
};

TEST_F(OxGlowButtonPaintTest, TheFaceTakesTheColourSetOfItsState) {
  EXPECT_EQ(FaceColor(), Normal);
  button->SetEnabled(false);
  EXPECT_EQ(FaceColor(), Disabled);
  button->SetShowDisabled(false);
  // With ShowDisabled off, a disabled button keeps its normal colours.
  EXPECT_EQ(FaceColor(), Normal) << "without ShowDisabled a disabled button keeps its colours";
  button->SetEnabled(true);

  button->Perform(CM_MOUSEENTER);
  Tick(3);
  // Three ticks bring HotLevel to 60, so the face is the 60% blend of the hot and normal colours.
  EXPECT_EQ(FaceColor(), BlendColor(Hot, Normal, 60)) << "half way through the hover fade";
  Tick(3);
  EXPECT_EQ(FaceColor(), Hot);
  button->Perform(CM_MOUSELEAVE);
  Tick(6);
  EXPECT_EQ(FaceColor(), Normal);

  button->SetStyle(TOxButtonStyle::bsCheck);
  button->SetDown(true);
  EXPECT_EQ(FaceColor(), Checked);
}

TEST_F(OxGlowButtonPaintTest, ALatchedGroupButtonBlendsCheckedAndDownOnlyWhileAFadeRuns) {
  button->SetGroupIndex(1);
  button->SetDown(true);
  EXPECT_EQ(FaceColor(), Checked);
  button->Perform(CM_MOUSEENTER);
  Tick(6);
  // Hovering a latched group button keeps the checked colours.
  EXPECT_EQ(FaceColor(), Checked) << "hover alone keeps the checked colours";
  GuiTest::MouseDown(button, Point(20, 15));
  Tick(2);
  // Two ticks into the press fade the face blends checked and down at 40; once the fade ends the
  // checked colours return although the mouse is still down.
  EXPECT_EQ(FaceColor(), BlendColor(Checked, Down, 40));
  Tick(4);
  EXPECT_FALSE(button->Fading());
  EXPECT_EQ(FaceColor(), Checked);
  GuiTest::MouseUp(button, Point(20, 15));
}

TEST_F(OxGlowButtonPaintTest, AFocusedButtonLooksHotWithFocusTypeHot) {
  TOxGlowButton* other = AddButton(200);
  button->SetFocusType(TFocusType::ftHot);
  button->SetFocus();
  EXPECT_EQ(FaceColor(), Hot);
  button->SetFocusType(TFocusType::ftBorder);
  // ftBorder keeps the normal face while focused; ftHot looks hot only while the button has the
  // focus.
  EXPECT_EQ(FaceColor(), Normal);
  other->SetFocus();
  button->SetFocusType(TFocusType::ftHot);
  EXPECT_EQ(FaceColor(), Normal) << "only while focused";
}

TEST_F(OxGlowButtonPaintTest, ATransparentButtonShowsItsParentUntilTheMouseEnters) {
  button->SetTransparent(true);
  // A transparent button paints no face until hovered, so the form's lime shows through its
  // middle.
  EXPECT_EQ(FaceColor(), clLime);
  button->Perform(CM_MOUSEENTER);
  Tick(6);
  EXPECT_EQ(FaceColor(), Hot);
}

TEST_F(OxGlowButtonPaintTest, TheCornersOutsideTheRoundedBorderShowTheParent) {
  const int right = button->Width() - 1, bottom = button->Height() - 1;
  struct Case {
    TButtonPosition Position;
    bool TopLeft, BottomRight;  // shows the parent there
  } cases[] = {
      {TButtonPosition::bpStandalone, true, true},
      {TButtonPosition::bpLeft, true, false},
      {TButtonPosition::bpRight, false, true},
      {TButtonPosition::bpMiddle, false, false},
  };
  // Position decides which corners are rounded: bpLeft rounds only the left side, bpRight only the
  // right, bpMiddle neither, and only rounded corners show lime.
  for (const Case& c : cases) {
    button->SetPosition(c.Position);
    EXPECT_EQ(PixelAt(0, 0) == clLime, c.TopLeft) << static_cast<int>(c.Position);
    EXPECT_EQ(PixelAt(right, bottom) == clLime, c.BottomRight) << static_cast<int>(c.Position);
  }
}

// A picture that cannot be read (the first 300 bytes of a bitmap) leaves
// the button as it is without one, and its paint ends normally.
TEST_F(OxGlowButtonPaintTest, APictureThatCannotBeReadIsLeftOut) {
  TBitmap plain, damaged;
  GuiTest::Snapshot(button, plain);
  TBitmap bitmap(16, 16);
  bitmap.SetPixelFormat(pf24bit);
  TMemoryStream whole, cut;
  bitmap.SaveToStream(&whole);
  // Only the first 300 bytes of the saved bitmap are copied into cut, so the stream ends partway
  // through the picture.
  cut.Write(whole.Memory(), 300);
  button->Picture()->LoadFromStream(&cut);
  ASSERT_NO_THROW(GuiTest::Snapshot(button, damaged));
  ASSERT_EQ(damaged.Width(), plain.Width());
  // Every pixel must match the snapshot taken before any picture was loaded.
  for (int y = 0; y < plain.Height(); ++y)
    for (int x = 0; x < plain.Width(); ++x)
      ASSERT_EQ(damaged.Canvas()->Pixels(x, y), plain.Canvas()->Pixels(x, y)) << x << "," << y;
}

TEST_F(OxGlowButtonPaintTest, AnAutoSizedButtonFitsItsContent) {
  auto* images = new TImageList(form.get());
  images->SetWidth(16);
  images->SetHeight(16);
  TBitmap image(16, 16);
  images->AddMasked(&image, clWhite);
  button->SetImages(images);
  button->SetImageIndex(0);
  button->SetAutoSize(true);
  // The expected sizes: width 18 + 6 + 4 + 2 = 30, height 16 + 4 + 4 = 24.
  GuiTest::ProcessEvents();  // the size is measured by the next paint
  // Glyph 16 and spacing 2 wide, plus 3 spacings, 2 margins and 2.
  EXPECT_EQ(button->Width(), 18 + 6 + 4 + 2);
  EXPECT_EQ(button->Height(), 16 + 4 + 4);
  // The drop-down part comes and goes: the button measures itself again at
  // once, nothing else asked.
  for (const bool dropDown : {true, false, true}) {
    button->SetDropDownButton(dropDown);
    GuiTest::ProcessEvents();
    // The drop-down part replaces the final 2 with 15, so 43 with it and 30 without, checked
    // across on, off, on.
    EXPECT_EQ(button->Width(), 18 + 6 + 4 + (dropDown ? 15 : 2)) << dropDown;
  }

  button->SetShowCaption(true);
  button->SetCaption("A caption");
  GuiTest::ProcessEvents();
  const int withCaption = button->Width();
  // A shown caption makes the button wider than with the drop-down part alone, and a longer
  // caption makes it wider still.
  EXPECT_GT(withCaption, 18 + 6 + 4 + 15);
  button->SetCaption("A much longer caption");
  GuiTest::ProcessEvents();
  EXPECT_GT(button->Width(), withCaption);
}

}  // namespace
