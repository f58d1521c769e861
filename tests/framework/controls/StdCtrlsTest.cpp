/*
 * Checks the standard controls: accelerator letters in captions, default and cancel buttons in a
 * modal form, label sizing and focus, check box and radio button state, speed button groups, panel
 * bevels, scroll bar range, painting in both looks, owner drawing and actions. Most tests build a
 * local form, add controls with AddTo, act through GuiTest and read back state or snapshot pixels.
 * AddButton places modal buttons in one row. TOwnButton records the state of every draw request it
 * receives.
 */
#include "framework/controls/StdCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/controls/ActnList.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "support/ButtonHoldWalk.h"
#include "support/GuiTestSupport.h"
#include "support/ScopedThemes.h"

namespace {

TButton* AddButton(TForm* Form, const String& Name, TModalResult Result, bool Default, bool Cancel, int Left) {
  // Every button is 75 x 25 on row 100, so Left alone decides the column.
  auto* button = AddTo<TButton>(Form, Name, Bounds(Left, 100, 75, 25));
  button->SetModalResult(Result);
  button->SetDefault(Default);
  button->SetCancel(Cancel);
  return button;
}

// A button that draws itself entirely, as owner-drawn descendants do.
class TOwnButton : public TButton {
public:
  using TButton::TButton;
  // itemState of each draw request, kept in the order the requests arrived.
  std::vector<unsigned> States;

protected:
  void CreateParams(TCreateParams& Params) override {
    TButton::CreateParams(Params);
    // BS_OWNERDRAW is added after the inherited style, so the button asks to be drawn instead of
    // painting itself.
    Params.Style |= BS_OWNERDRAW;
  }
  void WndProc(TMessage& Message) override {
    // Every message except CN_DRAWITEM goes to the inherited handler. Draw requests are filled red
    // and not passed on, so none of the inherited drawing happens.
    if (Message.Msg != CN_DRAWITEM) return TButton::WndProc(Message);
    auto* item = reinterpret_cast<TDrawItemStruct*>(Message.LParam);
    EXPECT_EQ(item->CtlType, ODT_BUTTON);
    States.push_back(item->itemState);
    item->hDC->Brush()->SetColor(clRed);
    item->hDC->FillRect(item->rcItem);
  }
};

}  // namespace

TEST(StdCtrls, IsAccelFindsTheMarkedLetter) {
  const std::vector<std::tuple<char, String, bool>> cases = {
      {'n', "&Name", true},   {'N', "&name", true},    {'a', "&Name", false}, {'a', "N&ame", true},
      {'x', "Save && E&xit", true}, {'e', "Save && Exit", false}, {'s', "Plain", false}, {'s', "Ends&", false},
  };
  // The match ignores case and takes the letter after a single '&'. For "Save && E&xit", "&&" is a
  // literal ampersand, so 'x' is the mark, and "Save && Exit" marks no letter at all. A trailing
  // '&' marks nothing either.
  for (const auto& [key, caption, expected] : cases)
    EXPECT_EQ(IsAccel(static_cast<WPARAM>(key), caption), expected) << caption << " " << key;
}

// Return presses the focused button, or the default one when the focus is
// elsewhere; Escape presses the cancel button; each closes the modal form
// with the button's ModalResult.
TEST(StdCtrls, DefaultAndCancelButtonsAnswerReturnAndEscapeInAModalForm) {
  struct TCase {
    const char* Focus;
    int Key;
    TModalResult Expected;
  };
  // With the edit or the check box focused, Return goes to the default OK button. A focused Retry
  // button takes Return itself. Escape always gives the cancel button's mrCancel.
  const std::vector<TCase> cases = {
      {"Edit", VK_RETURN, mrOk}, {"Edit", VK_ESCAPE, mrCancel}, {"Retry", VK_RETURN, mrRetry},
      {"Retry", VK_ESCAPE, mrCancel}, {"Box", VK_RETURN, mrOk},
  };
  for (const TCase& c : cases) {
    // A fresh form for each case, so no focus or modal result carries over from the one before.
    TForm form(nullptr);
    form.SetClientSize({300, 140});
    AddTo<TEdit>(&form, "Edit", Bounds(8, 8, 120, 21));
    AddTo<TCheckBox>(&form, "Box", Bounds(8, 40, 120, 17));
    TButton* ok = AddButton(&form, "OK", mrOk, true, false, 8);
    AddButton(&form, "Retry", mrRetry, false, false, 90);
    AddButton(&form, "Cancel", mrCancel, false, true, 172);
    int clicks = 0;
    ok->OnClick = [&](TObject*) { ++clicks; };
    // ShowModal does not return until the form closes, so the focus is set and the key pressed
    // from the callback on the modal form it receives.
    AnswerNextModal([&](TCustomForm* f) {
      Find<TWinControl>(f, c.Focus)->SetFocus();
      GuiTest::PressKey(c.Key);
    });
    EXPECT_EQ(form.ShowModal(), c.Expected) << c.Focus << " " << c.Key;
    // Only OK counts clicks, so the count is 1 exactly when the case expects mrOk.
    EXPECT_EQ(clicks, c.Expected == mrOk ? 1 : 0);
  }
}

TEST(StdCtrls, TheDefaultMarkingFollowsTheFocus) {
  TForm form(nullptr);
  TButton* ok = AddButton(&form, "OK", mrOk, true, false, 8);
  TButton* other = AddButton(&form, "Other", mrNone, false, false, 90);
  auto* edit = AddTo<TEdit>(&form, "Edit", Bounds(8, 8, 120, 21));
  form.Show();
  EXPECT_TRUE(ok->Active());
  other->SetFocus();
  EXPECT_FALSE(ok->Active());
  EXPECT_TRUE(other->Active());
  edit->SetFocus();
  // The edit is no button, so focusing it gives the default marking back to OK.
  EXPECT_TRUE(ok->Active());
  EXPECT_FALSE(other->Active());
}

TEST(StdCtrls, ALabelAcceleratorFocusesItsControl) {
  TForm form(nullptr);
  auto* first = AddTo<TEdit>(&form, "First", Bounds(80, 8, 120, 21));
  auto* second = AddTo<TEdit>(&form, "Second", Bounds(80, 40, 120, 21));
  auto* label = AddTo<TLabel>(&form, "NameLabel", Bounds(8, 40, 60, 15));
  label->SetCaption("&Name:");
  label->SetFocusControl(second);
  auto* plain = AddTo<TLabel>(&form, "PlainLabel", Bounds(8, 70, 60, 15));
  plain->SetCaption("&Plain");
  plain->SetShowAccelChar(false);
  plain->SetFocusControl(second);
  form.Show();
  first->SetFocus();
  GuiTest::PressKey('P', TShiftState{TShiftStateFlag::ssAlt});
  EXPECT_TRUE(first->Focused()) << "without ShowAccelChar there is no accelerator";
  GuiTest::PressKey('N', TShiftState{TShiftStateFlag::ssAlt});
  EXPECT_TRUE(second->Focused());
  // Freeing the focus control has to clear the label's reference to it.
  delete second;
  EXPECT_EQ(label->FocusControl(), nullptr) << "a freed focus control is forgotten";
}

TEST(StdCtrls, ALabelSizesItselfToItsText) {
  TForm form(nullptr);
  auto* label = AddTo<TLabel>(&form, "Label", Bounds(100, 8, 10, 10));
  label->SetCaption("Short");
  const int shortWidth = label->Width();
  label->SetCaption("A much longer caption");
  EXPECT_GT(label->Width(), shortWidth);
  const int lineHeight = label->Height();
  EXPECT_GT(lineHeight, 0);

  label->SetAlignment(TAlignment::taRightJustify);
  const int right = label->Left() + label->Width();
  label->SetCaption("Short");
  EXPECT_EQ(label->Left() + label->Width(), right) << "a right-aligned label keeps its right edge";

  label->SetWordWrap(true);
  // AutoSize is turned off so the width can be set to 40. Turning it back on keeps that width for
  // wrapping and lets only the height grow.
  label->SetAutoSize(false);
  label->SetWidth(40);
  label->SetAutoSize(true);
  label->SetCaption("one two three four");
  EXPECT_LE(label->Width(), 40) << "a wrapped label breaks its lines within its width";
  EXPECT_GT(label->Height(), lineHeight) << "and grows downwards";
}

TEST(StdCtrls, ALabelMeasuresItsTextInItsOwnFont) {
  TForm form(nullptr);
  auto* label = AddTo<TLabel>(&form, "Label", Bounds(100, 8, 10, 10));
  label->Font()->SetName("Tahoma");
  label->Font()->SetStyle({fsBold});
  label->SetCaption("New mods found");
  TBitmap bitmap(1, 1);
  // A canvas with the same font gives the width that autosizing has to match.
  bitmap.Canvas()->Font()->Assign(label->Font());
  EXPECT_EQ(label->Width(), bitmap.Canvas()->TextWidth("New mods found"));
}

TEST(StdCtrls, CheckBoxesCycleAndReportEveryChange) {
  TForm form(nullptr);
  auto* box = AddTo<TCheckBox>(&form, "Box", Bounds(8, 8, 100, 17));
  box->SetCaption("&Remember");
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  form.Show();

  box->SetChecked(true);
  // Trace of clicks: this set makes 1, the repeat changes nothing, the mouse click makes 2, the
  // three cycle clicks make 5, Space makes 6 and Alt+R makes 7. SetAllowGrayed fires no click.
  EXPECT_EQ(clicks, 1) << "a change in code fires OnClick";
  box->SetChecked(true);
  EXPECT_EQ(clicks, 1);
  GuiTest::Click(box);
  EXPECT_EQ(box->State(), TCheckBoxState::cbUnchecked);
  box->SetAllowGrayed(true);
  const std::vector<TCheckBoxState> cycle = {TCheckBoxState::cbChecked, TCheckBoxState::cbGrayed,
                                             TCheckBoxState::cbUnchecked};
  // With AllowGrayed a click goes from checked to grayed to unchecked. The first click here starts
  // from unchecked.
  for (TCheckBoxState expected : cycle) {
    GuiTest::Click(box);
    EXPECT_EQ(box->State(), expected);
  }
  GuiTest::PressKey(VK_SPACE, {}, box);
  EXPECT_TRUE(box->Checked()) << "Space toggles the focused box";
  GuiTest::PressKey('R', TShiftState{TShiftStateFlag::ssAlt});
  EXPECT_FALSE(box->Checked()) << "its accelerator too";
  EXPECT_EQ(clicks, 7);
  box->SetEnabled(false);
  GuiTest::Click(box);
  EXPECT_FALSE(box->Checked()) << "a disabled box ignores the mouse";
}

TEST(StdCtrls, RadioButtonsOfOneParentFormAGroup) {
  TForm form(nullptr);
  auto* group = AddTo<TGroupBox>(&form, "Group", Bounds(8, 8, 200, 100));
  group->SetCaption("&Mode");
  auto* a = AddTo<TRadioButton>(group, "A", Bounds(8, 20, 100, 17));
  auto* b = AddTo<TRadioButton>(group, "B", Bounds(8, 40, 100, 17));
  auto* c = AddTo<TRadioButton>(group, "C", Bounds(8, 60, 100, 17));
  auto* other = AddTo<TRadioButton>(&form, "Other", Bounds(8, 120, 100, 17));
  std::vector<String> clicked;
  // The log shows that only a newly checked button fires OnClick. A button that is unchecked by
  // its neighbour adds nothing.
  for (TRadioButton* radio : {a, b, c, other}) radio->OnClick = [&](TObject* s) { clicked.push_back(static_cast<TControl*>(s)->Name()); };
  form.Show();

  other->SetChecked(true);
  a->SetChecked(true);
  // a and other have different parents, so checking a leaves other checked.
  EXPECT_TRUE(other->Checked()) << "another parent is another group";
  GuiTest::Click(b);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  // The focus is on b after the click, so the arrow moves to c.
  GuiTest::PressKey(VK_DOWN);
  EXPECT_TRUE(c->Focused());
  EXPECT_TRUE(c->Checked()) << "an arrow onto a radio button checks it";
  EXPECT_FALSE(b->Checked());
  other->SetFocus();
  GuiTest::PressKey('M', TShiftState{TShiftStateFlag::ssAlt});
  EXPECT_TRUE(c->Focused()) << "the group box's accelerator focuses its tab stop, the checked button";
  EXPECT_EQ(clicked, (std::vector<String>{"Other", "A", "B", "C"}));
}

// The buttons and the group box paint the theme's parts with themes on and
// the classic frame controls and edges with themes off.
TEST(StdCtrls, ButtonsAndGroupBoxesPaintInTheLookOfTheThemeSwitch) {
  for (const bool themed : {false, true}) {
    const TScopedThemes look(themed);
    TForm form(nullptr);
    form.SetClientSize({300, 150});
    auto* ok = AddTo<TButton>(&form, "OK", Bounds(8, 8, 75, 25));
    ok->SetDefault(true);
    auto* box = AddTo<TCheckBox>(&form, "Box", Bounds(8, 40, 100, 17));
    box->SetChecked(true);
    auto* radio = AddTo<TRadioButton>(&form, "Radio", Bounds(8, 60, 100, 17));
    radio->SetChecked(true);
    auto* group = AddTo<TGroupBox>(&form, "Group", Bounds(120, 8, 150, 80));
    form.Show();
    // The group box's top line is drawn halfway down its caption's height.
    const int frameRow = group->Canvas()->TextHeight("0") / 2;
    struct TProbe {
      TControl* Control;
      TPoint At;
      TColor Classic, Themed;
    };
    const TProbe probes[] = {
        {ok, {1, 0}, clBlack, RGB(0, 60, 116)},                             // the default button's frame
        {ok, {30, 2}, clBtnHighlight, RGB(188, 212, 246)},                  // classic edge, themed default ring
        {box, {0, 2}, clBtnShadow, RGB(28, 81, 128)},                       // the mark's border
        {box, {3, 7}, clBlack, RGB(33, 161, 33)},                           // on the check mark
        {radio, {6, 8}, clBlack, RGB(59, 186, 59)},                         // the dot's middle
        {group, {100, frameRow}, clBtnShadow, RGB(208, 208, 191)},         // the frame's top line
    };
    for (const TProbe& probe : probes) {
      TBitmap shot;
      GuiTest::Snapshot(probe.Control, shot);
      // ColorToRGB turns the system colour constants into the actual colours that snapshot pixels
      // hold.
      EXPECT_EQ(shot.Canvas()->Pixels(probe.At.X, probe.At.Y), ColorToRGB(themed ? probe.Themed : probe.Classic))
          << probe.Control->Name() << (themed ? " themed" : " classic") << " at " << probe.At.X << "," << probe.At.Y;
    }
  }
}

// Down, a speed button is sunk into a dither of the face and highlight
// colours, as a pressed tool button is.
TEST(StdCtrls, ASpeedButtonThatIsDownShowsTheSunkenEdgeOverADither) {
  const TScopedThemes classic(false);
  TForm form(nullptr);
  auto* button = AddTo<TSpeedButton>(&form, "Tool", Bounds(8, 8, 23, 22));
  button->SetGroupIndex(1);
  button->SetDown(true);
  form.Show();
  TBitmap shot;
  GuiTest::Snapshot(button, shot);
  EXPECT_EQ(shot.Canvas()->Pixels(0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(shot.Canvas()->Pixels(1, 1), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(shot.Canvas()->Pixels(22, 21), ColorToRGB(clBtnHighlight));
  // Neighbouring pixels alternate between the face and highlight colours in either order, so min
  // and max compare them without knowing which comes first. The diagonal pixel (11,11) matches
  // (10,10), as a checkerboard does.
  const TColor a = shot.Canvas()->Pixels(10, 10), b = shot.Canvas()->Pixels(11, 10);
  EXPECT_EQ(std::min(a, b), ColorToRGB(clBtnFace));
  EXPECT_EQ(std::max(a, b), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(shot.Canvas()->Pixels(11, 11), a);
}

TEST(StdCtrls, SpeedButtonsOfAGroupKeepOneDown) {
  TForm form(nullptr);
  form.SetClientSize({200, 50});
  std::vector<TSpeedButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* button = AddTo<TSpeedButton>(&form, "Tool" + IntToStr(i), Bounds(8 + 25 * i, 8, 23, 22));
    button->SetGroupIndex(1);
    buttons.push_back(button);
  }
  auto* plain = AddTo<TSpeedButton>(&form, "Plain", Bounds(100, 8, 23, 22));
  int clicks = 0;
  plain->OnClick = [&](TObject*) { ++clicks; };
  form.Show();

  GuiTest::Click(buttons[0]);
  GuiTest::Click(buttons[1]);
  EXPECT_FALSE(buttons[0]->Down());
  EXPECT_TRUE(buttons[1]->Down());
  GuiTest::Click(buttons[1]);
  EXPECT_TRUE(buttons[1]->Down()) << "without AllowAllUp one stays down";
  buttons[2]->SetAllowAllUp(true);
  // Setting AllowAllUp on one button of group 1 carries it to the others.
  EXPECT_TRUE(buttons[0]->AllowAllUp()) << "the group follows";
  GuiTest::Click(buttons[1]);
  EXPECT_FALSE(buttons[1]->Down());

  // The click fires OnClick once. SetDown on a button with group index 0 does not keep it down and
  // adds no click.
  GuiTest::Click(plain);
  plain->SetDown(true);
  EXPECT_FALSE(plain->Down()) << "a button of group 0 springs back";
  EXPECT_EQ(clicks, 1);
}

TEST(StdCtrls, PanelBevelsAndBorderNarrowTheAlignedArea) {
  TForm form(nullptr);
  auto* panel = AddTo<TPanel>(&form, "Panel", Bounds(0, 0, 100, 60));
  auto* child = AddTo<TPanel>(panel, "Child", Bounds(0, 0, 10, 10));
  child->SetAlign(TAlign::alClient);
  // The default raised outer bevel is 1 pixel, so a 100 x 60 panel leaves 1..99 by 1..59.
  EXPECT_EQ(child->BoundsRect(), Rect(1, 1, 99, 59)) << "the raised outer bevel";
  panel->SetBevelInner(TBevelCut::bvLowered);
  panel->SetBorderWidth(2);
  panel->SetBevelWidth(2);
  // Each side loses the outer bevel, the border and the inner bevel, 2 + 2 + 2 = 6, which gives
  // 6..94 by 6..54.
  EXPECT_EQ(child->BoundsRect(), Rect(6, 6, 94, 54));
  panel->SetBevelKind(TBevelKind::bkFlat);
  panel->SetBevelEdges(TBevelEdges{TBevelEdge::beTop});
  // A top edge of the bevel kind takes one row from the client height. The client rectangle still
  // starts at 0,0 because that edge is part of the window frame.
  EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 100, 59)) << "bevel-kind edges are the window's frame";
}

TEST(StdCtrls, ScrollBarKeepsItsPositionInRange) {
  TForm form(nullptr);
  auto* bar = AddTo<TScrollBar>(&form, "Bar", Bounds(0, 0, 121, 17));
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  bar->SetPosition(150);
  EXPECT_EQ(bar->Position(), 100);
  bar->SetPageSize(10);
  // With a page of 10, the highest position becomes 100 - 10 + 1 = 91, and the position is pulled
  // down to it.
  EXPECT_EQ(bar->Position(), 91) << "the last position shows the last page";
  // The position of -5 is clamped up to the new minimum, 0.
  bar->SetParams(-5, 0, 50);
  EXPECT_EQ(bar->Position(), 0);
  // The three position changes so far: 100, 91 and 0.
  EXPECT_EQ(changes, 3);
  // A minimum above the maximum is refused with EInvalidOperation.
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
  form.Show();
  std::vector<TScrollCode> codes;
  bar->OnScroll = [&](TObject*, TScrollCode code, int& pos) {
    codes.push_back(code);
    if (code == TScrollCode::scPageDown) pos = 7;
  };
  // x 100 of a 121-wide bar lies beyond the thumb at position 0, so the click pages down.
  GuiTest::ClickAt(bar, {100, 8});
  EXPECT_EQ(codes, (std::vector<TScrollCode>{TScrollCode::scPageDown}));
  EXPECT_EQ(bar->Position(), 7) << "OnScroll decides where the move ends";
}

TEST(StdCtrls, PaintingShowsTheStateThatMatters) {
  const TScopedThemes classic(false);
  TForm form(nullptr);
  form.SetClientSize({300, 150});
  auto* panel = AddTo<TPanel>(&form, "Panel", Bounds(0, 0, 300, 150));
  panel->SetBevelOuter(TBevelCut::bvNone);
  panel->SetColor(clLime);
  auto* ok = AddTo<TButton>(panel, "OK", Bounds(8, 8, 75, 25));
  auto* other = AddTo<TButton>(panel, "Other", Bounds(90, 8, 75, 25));
  ok->SetDefault(true);
  auto* box = AddTo<TCheckBox>(panel, "Box", Bounds(8, 50, 100, 17));
  auto* label = AddTo<TLabel>(panel, "Label", Bounds(8, 80, 60, 20));
  // AutoSize is turned off so the label keeps a 60 x 20 area filled with its own colour, which the
  // probe at 10,82 falls inside.
  label->SetAutoSize(false);
  label->SetBounds(8, 80, 60, 20);
  label->SetColor(clRed);
  form.Show();

  TBitmap shot;
  GuiTest::Snapshot(ok, shot);
  EXPECT_EQ(shot.Canvas()->Pixels(0, 0), clBlack) << "the active button's frame";
  GuiTest::Snapshot(other, shot);
  EXPECT_NE(shot.Canvas()->Pixels(0, 0), clBlack);
  const TPoint mark{6, 8};  // inside the 13-pixel box, on the check mark
  GuiTest::Snapshot(box, shot);
  const TColor unchecked = shot.Canvas()->Pixels(mark.X, mark.Y);
  box->SetChecked(true);
  GuiTest::Snapshot(box, shot);
  EXPECT_NE(shot.Canvas()->Pixels(mark.X, mark.Y), unchecked);
  GuiTest::Snapshot(panel, shot);
  EXPECT_EQ(shot.Canvas()->Pixels(10, 82), clRed);
  label->SetTransparent(true);
  GuiTest::Snapshot(panel, shot);
  EXPECT_EQ(shot.Canvas()->Pixels(10, 82), clLime) << "a transparent label shows its parent";
}

TEST(StdCtrls, AnOwnerDrawnButtonDrawsEveryStateItself) {
  TForm form(nullptr);
  auto* button = AddTo<TOwnButton>(&form, "Own", Bounds(8, 8, 75, 25));
  form.Show();
  TBitmap shot;
  GuiTest::Snapshot(button, shot);
  EXPECT_EQ(shot.Canvas()->Pixels(0, 0), clRed);
  button->Perform(BM_SETSTATE, 1);
  // BM_SETSTATE marks the button pushed, as BM_GETSTATE then shows.
  EXPECT_EQ(button->Perform(BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
  button->SetFocus();
  GuiTest::Snapshot(button, shot);
  button->SetEnabled(false);
  GuiTest::Snapshot(button, shot);
  ASSERT_GE(button->States.size(), 3u);
  // The first draw is the plain one at show time. The second-last comes after the push and the
  // focus, and the last after disabling.
  EXPECT_EQ(button->States.front(), 0u);
  EXPECT_EQ(button->States[button->States.size() - 2], ODS_SELECTED | ODS_FOCUS);
  EXPECT_EQ(button->States.back() & ODS_DISABLED, ODS_DISABLED);
}

TEST(StdCtrls, ButtonsAndCheckBoxesFollowTheirAction) {
  TForm form(nullptr);
  TAction action(nullptr);
  action.SetCaption("&Pause");
  action.SetAutoCheck(true);
  int runs = 0;
  action.OnExecute = [&](TObject*) { ++runs; };
  auto* button = AddTo<TButton>(&form, "Button", Bounds(8, 8, 75, 25));
  auto* box = AddTo<TCheckBox>(&form, "Box", Bounds(8, 40, 100, 17));
  button->SetAction(&action);
  box->SetAction(&action);
  form.Show();
  // The box takes its caption from the action.
  EXPECT_EQ(box->Caption(), "&Pause");

  GuiTest::Click(box);
  EXPECT_EQ(runs, 1) << "clicking the box runs the action once";
  // AutoCheck flips the action's Checked each time it runs, and the box shows the result.
  EXPECT_TRUE(action.Checked());
  EXPECT_TRUE(box->Checked());
  GuiTest::Click(button);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(action.Checked());
  EXPECT_FALSE(box->Checked()) << "the action's checked state reaches the box without running it again";

  action.SetEnabled(false);
  EXPECT_FALSE(button->Enabled());
  EXPECT_FALSE(box->Enabled());
  GuiTest::Click(button);
  // A disabled action disables both controls, so the click runs nothing.
  EXPECT_EQ(runs, 2);
}

// Every button of the framework takes Space and the mouse alike (the walk
// in ButtonHoldWalk.h): the one that holds it down clicks it.
TEST(StdCtrls, SpaceAndTheMouseHoldEveryButtonAlike) {
  // A button counts as held while BM_GETSTATE reports BST_PUSHED.
  const auto pushed = [](TWinControl* Button) { return (Button->Perform(BM_GETSTATE) & BST_PUSHED) != 0; };
  WalkButtonHolds({
      {"a push button", MakeHeldButton<TButton>, pushed},
      {"a check box", MakeHeldButton<TCheckBox>, pushed},
      {"a radio button", MakeHeldButton<TRadioButton>, pushed},
  });
}

TEST(StdCtrlsOnScreen, SpaceHeldOrPressedUnderTheMouseClicksAPushButtonOnce) {
  // The same pushed test as above, run through the on-screen walk for a push button only.
  WalkButtonHoldsOnScreen({{"a push button", MakeHeldButton<TButton>,
                            [](TWinControl* Button) { return (Button->Perform(BM_GETSTATE) & BST_PUSHED) != 0; }}});
}
