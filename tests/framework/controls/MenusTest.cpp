/*
 * Exercises the menu framework through its public calls: short cut text conversion, the item tree
 * of a menu, popup menu windows driven by simulated keys and mouse, the bar a form makes for its
 * main menu, right-to-left mirroring, and where menu windows land near work-area and monitor
 * edges. Popup and the key presses that open a bar menu return only after a menu loop ends. So
 * each test hands SetMenuStartHook a function that runs with the first menu window open. The hook
 * presses keys, clicks or checks geometry and snapshots, then ends the loop by choosing an item,
 * by Escape or by EndMenu. Chosen commands are recorded as captions by the OnClick handler that
 * AddItem installs, which is how results reach the checks after the loop.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "support/GuiTestSupport.h"
#include "support/PopupAnchor.h"

namespace {

// The Ctrl-only shift state, used both to build short cuts and to compare the shift that
// ShortCutToKey hands back.
constexpr TShiftState kCtrl{TShiftStateFlag::ssCtrl};

// Creates an item with no owner, gives it Caption and hangs it under Parent. Because the new item
// is returned, calls nest: AddItem(AddItem(root, "&File"), "Open") builds File with Open beneath
// it. When Clicks is given, each click appends the item's caption as it reads at click time, so a
// later SetCaption shows up in the record. The vector must therefore outlive every click on the
// item.
TMenuItem* AddItem(TMenuItem* Parent, const String& Caption, std::vector<String>* Clicks = nullptr) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(Caption);
  // The cast takes the sender to be the clicked item itself; the caption is read at click time,
  // not at creation.
  if (Clicks) item->OnClick = [Clicks](TObject* Sender) { Clicks->push_back(static_cast<TMenuItem*>(Sender)->Caption()); };
  Parent->Add(item);
  return item;
}

// The bar a form makes for its main menu.
TMenuBar* FormsMenuBar(TForm& Form) {
  // Scans the form's child controls and returns the first TMenuBar. The result is nullptr when the
  // form has no bar, as after its menu is freed.
  for (int i = 0; i < Form.ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TMenuBar*>(Form.Controls(i))) return bar;
  return nullptr;
}

// File (Open) and Edit (Undo, Redo), each command noted in Clicks.
TMainMenu* FileAndEditMenu(TForm& Form, std::vector<String>& Clicks) {
  // The form owns the menu, but it is not attached with SetMenu here; each caller attaches it
  // either through the form or through a bar of its own.
  auto* menu = new TMainMenu(&Form);
  // Only the commands Open, Undo and Redo record clicks; the File and Edit headers do not.
  AddItem(AddItem(menu->Items(), "&File"), "Open", &Clicks);
  TMenuItem* edit = AddItem(menu->Items(), "&Edit");
  AddItem(edit, "Undo", &Clicks);
  AddItem(edit, "Redo", &Clicks);
  return menu;
}

// ---------------------------------------------------------------------------
// Short cuts

TEST(ShortCuts, TextsAndShortCutsConvertBothWays) {
  // Each case pairs a short cut with its one canonical text, and the loop checks the conversion in
  // both directions.
  struct Case {
    TShortCut ShortCut;
    const char* Text;
  };
  // VK_NUMPAD0 + 5 is the numeric-pad 5 key and VK_F1 + 11 is F12, since those virtual-key codes
  // run consecutively.
  const Case cases[] = {
      {ShortCut('S', kCtrl), "Ctrl+S"},
      {VK_F4, "F4"},
      {ShortCut(VK_F4, {TShiftStateFlag::ssAlt}), "Alt+F4"},
      {ShortCut(VK_DELETE, {TShiftStateFlag::ssShift, TShiftStateFlag::ssCtrl}), "Shift+Ctrl+Del"},
      {VK_RETURN, "Enter"},
      {ShortCut('1', {TShiftStateFlag::ssAlt}), "Alt+1"},
      {VK_NUMPAD0 + 5, "Num 5"},
      {VK_F1 + 11, "F12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut) << c.Text;
  }
  // Parsing ignores letter case, while an unknown key name or an empty text gives scNone.
  EXPECT_EQ(TextToShortCut("ctrl+s"), ShortCut('S', kCtrl));
  EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), scNone);
  EXPECT_EQ(TextToShortCut(""), scNone);
  // 0xABCD & 0xFF00 is 0xAB00; with the low byte cleared there is no key, so the text is empty
  // whatever the high bits hold.
  EXPECT_EQ(ShortCutToText(0xABCD & 0xFF00), "") << "no key, no text";
  // 0x1FF does not fit in a byte, and ShortCut answers scNone for it rather than a short cut for
  // some other key.
  EXPECT_EQ(ShortCut(0x1FF, {}), scNone);

  // ShortCutToKey splits a short cut back into its key and shift through the two out-parameters.
  int key = 0;
  TShiftState shift;
  ShortCutToKey(ShortCut('O', kCtrl), key, shift);
  EXPECT_EQ(key, 'O');
  EXPECT_TRUE(shift == kCtrl);
}

// ---------------------------------------------------------------------------
// The item tree

TEST(MenuItems, TheTreeMovesFreesAndReducesLines) {
  // The items below have no owner of their own and live in the tree under the menu's root item.
  TPopupMenu menu(nullptr);
  TMenuItem* root = menu.Items();
  // The order is a leading line, Open, two lines, a hidden item, Exit and a trailing line. With
  // automatic line reduction, ShownItems drops the leading and trailing lines, merges the run of
  // lines, and leaves out the hidden item. That leaves Open, a line and Exit.
  AddItem(root, "-");
  TMenuItem* open = AddItem(root, "&Open");
  AddItem(root, "-");
  AddItem(root, "-");
  TMenuItem* hidden = AddItem(root, "Hidden");
  hidden->SetVisible(false);
  AddItem(root, "E&xit");
  AddItem(root, "-");

  std::vector<String> shown;
  for (TMenuItem* item : root->ShownItems()) shown.push_back(item->Caption());
  EXPECT_EQ(shown, (std::vector<String>{"&Open", "-", "E&xit"}));
  // Find("open") locates "&Open", so the lookup ignores the ampersand and letter case.
  EXPECT_EQ(root->Find("open"), open);
  EXPECT_EQ(open->GetParentMenu(), &menu);

  // Remove detaches the item from Open and leaves it with no parent, so it can then be inserted at
  // the front of the root.
  TMenuItem* sub = AddItem(open, "Recent");
  open->Remove(sub);
  EXPECT_EQ(sub->Parent(), nullptr);
  root->Insert(0, sub);
  EXPECT_EQ(sub->MenuIndex(), 0);
  // SetMenuIndex moves the item among its siblings, so it now sits at index 2 of the root.
  sub->SetMenuIndex(2);
  EXPECT_EQ(root->Items(2), sub);
  // At this point the root holds its seven items plus the moved one. Delete(2) removes the moved
  // item again.
  const int before = root->Count();
  root->Delete(2);
  EXPECT_EQ(root->Count(), before - 1);

  // Manual line reduction shows every visible item. Of the seven items left, only the hidden one
  // drops out, which gives 6.
  root->SetAutoLineReduction(TMenuItemAutoFlag::maManual);
  EXPECT_EQ(root->ShownItems().size(), 6u) << "the hidden item stays out";
}

// Radio items that share a group index uncheck each other when one is checked; items in other
// groups keep their own state.
TEST(MenuItems, RadioItemsOfAGroupCheckOneAtATimeAndAutoCheckToggles) {
  TPopupMenu menu(nullptr);
  TMenuItem* a = AddItem(menu.Items(), "A");
  TMenuItem* b = AddItem(menu.Items(), "B");
  TMenuItem* other = AddItem(menu.Items(), "Other");
  for (TMenuItem* item : {a, b, other}) {
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
  }
  // Other moves to group 2 after the loop, so only A and B share group 1, and checking B unchecks
  // A alone.
  other->SetGroupIndex(2);
  other->SetChecked(true);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(other->Checked()) << "another group";

  // With AutoCheck on, Click flips Checked. Once the item is disabled, Click leaves it as it was.
  TMenuItem* toggle = AddItem(menu.Items(), "Toggle");
  toggle->SetAutoCheck(true);
  toggle->Click();
  EXPECT_TRUE(toggle->Checked());
  toggle->SetEnabled(false);
  toggle->Click();
  EXPECT_TRUE(toggle->Checked()) << "a disabled item does nothing";
}

// A short cut on an item of the form's main menu runs when the form receives the key, even though
// the menu never opens.
TEST(MenuItems, AMainMenuRunsItsShortCutsFromItsForm) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  std::vector<String> clicks;
  TMenuItem* file = AddItem(menu->Items(), "&File");
  TMenuItem* open = AddItem(file, "&Open", &clicks);
  open->SetShortCut(ShortCut('O', kCtrl));
  int changes = 0;
  // The handler ignores its arguments and only counts. Changing one caption must raise exactly one
  // change.
  menu->OnChange = [&](TObject*, TMenuItem*, bool) { ++changes; };
  open->SetCaption("&Open...");
  EXPECT_EQ(changes, 1);

  // The form is shown so that it can receive the simulated key press.
  form.SetClientSize({100, 50});
  form.Show();
  GuiTest::PressKey('O', kCtrl, &form);
  EXPECT_EQ(clicks, (std::vector<String>{"&Open..."}));
  // Disabling File blocks Open's short cut although Open itself stays enabled.
  file->SetEnabled(false);
  GuiTest::PressKey('O', kCtrl, &form);
  EXPECT_EQ(clicks.size(), 1u) << "a disabled parent keeps the short cut from running";
}

// ---------------------------------------------------------------------------
// Popup windows

struct PopupFixture : ::testing::Test {
  // Each test gets a fresh popup menu with no owner, freed by the unique_ptr, and an empty record
  // of clicked captions.
  std::unique_ptr<TPopupMenu> Menu = std::make_unique<TPopupMenu>(nullptr);
  std::vector<String> Clicks;

  // Adds an item that records its clicks into the fixture's Clicks.
  TMenuItem* Add(TMenuItem* Parent, const String& Caption) { return AddItem(Parent, Caption, &Clicks); }
};

// In an owner-drawn menu, each item's OnMeasureItem sizes its row and OnAdvancedDrawItem paints
// it. Selected items are painted red and others lime, so a snapshot shows which one is selected.
TEST_F(PopupFixture, AnOwnerDrawnMenuIsMeasuredAndDrawnByItsItems) {
  Menu->SetOwnerDraw(true);
  for (const char* caption : {"One", "Two"}) {
    TMenuItem* item = Add(Menu->Items(), caption);
    item->OnMeasureItem = [](TObject*, TCanvas*, int& width, int& height) {
      width = 60;
      height = 20;
    };
    item->OnAdvancedDrawItem = [](TObject*, TCanvas* canvas, TRect rect, TOwnerDrawState state) {
      canvas->Brush()->SetColor(state.Contains(TOwnerDrawStateFlag::odSelected) ? clRed : clLime);
      canvas->FillRect(rect);
    };
  }
  TMenuItem* line = Add(Menu->Items(), "-");
  // Moves the line between One and Two, giving the order One, line, Two.
  line->SetMenuIndex(1);
  // The line sets only its height; its row still spans the window's inner width of 60.
  line->OnMeasureItem = [](TObject*, TCanvas*, int&, int& height) { height = 4; };
  line->OnAdvancedDrawItem = [](TObject*, TCanvas* canvas, TRect rect, TOwnerDrawState) {
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(rect);
  };

  bool checked = false;
  SetMenuStartHook([&](TMenuWindow* window) {
    EXPECT_EQ(window->ItemRect(0), Bounds(3, 3, 60, 20));
    EXPECT_EQ(window->ItemRect(1), Bounds(3, 23, 60, 4));
    EXPECT_EQ(window->ItemRect(2), Bounds(3, 27, 60, 20));
    EXPECT_EQ(window->Width(), 66);
    EXPECT_EQ(window->Height(), 50);
    // The first Down selects One; the second skips the line and selects Two. Pixel y=10 then falls
    // in One (lime), y=24 in the line (blue) and y=35 in Two (red).
    GuiTest::PressKey(VK_DOWN, {}, window);
    GuiTest::PressKey(VK_DOWN, {}, window);
    TBitmap shot;
    GuiTest::Snapshot(window, shot);
    EXPECT_EQ(shot.Canvas()->Pixels(10, 10), clLime);
    EXPECT_EQ(shot.Canvas()->Pixels(10, 24), clBlue);
    EXPECT_EQ(shot.Canvas()->Pixels(10, 35), clRed) << "the second item is selected";
    EXPECT_EQ(shot.Canvas()->Pixels(1, 1), ColorToRGB(clBtnHighlight)) << "the framework's border";
    checked = true;
    // EndMenu closes the loop without choosing an item, so no click is recorded.
    EndMenu();
  });
  // Popup returns only after the loop ends; checked proves the hook ran at all.
  Menu->Popup(100, 100);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(Clicks.empty());
}

// The indices are New 0, a line at 1, Recent 2 with First and Second beneath it, Disabled 3 and
// Quit 4.
TEST_F(PopupFixture, KeysWalkTheItemsAndOpenSubMenus) {
  Add(Menu->Items(), "&New");
  Add(Menu->Items(), "-");
  TMenuItem* recent = Add(Menu->Items(), "&Recent");
  Add(recent, "First");
  Add(recent, "Second");
  Add(Menu->Items(), "Disabled")->SetEnabled(false);
  Add(Menu->Items(), "&Quit");
  int popups = 0;
  Menu->OnPopup = [&](TObject*) { ++popups; };

  SetMenuStartHook([&](TMenuWindow* window) {
    GuiTest::PressKey(VK_DOWN, {}, window);
    EXPECT_EQ(window->ItemIndex(), 0);
    GuiTest::PressKey(VK_DOWN, {}, window);
    EXPECT_EQ(window->ItemIndex(), 2) << "separators are skipped";
    // Right opens Recent's sub-menu, makes it the active window and selects its first item. The
    // sub-menu overlaps its parent by 3 pixels.
    GuiTest::PressKey(VK_RIGHT, {}, window);
    ASSERT_NE(window->ChildWindow(), nullptr);
    EXPECT_EQ(ActiveMenuWindow(), window->ChildWindow());
    EXPECT_EQ(window->ChildWindow()->ItemIndex(), 0);
    EXPECT_EQ(window->ChildWindow()->Left(), window->Left() + window->Width() - 3);
    // Escape, sent to the parent, closes only the child, and the popup stays active.
    GuiTest::PressKey(VK_ESCAPE, {}, window);
    EXPECT_EQ(window->ChildWindow(), nullptr) << "Escape closes only the sub-menu";
    EXPECT_NE(ActivePopupMenu(), nullptr);
    // Down moves from Recent to Disabled, and Return on a disabled item changes nothing.
    GuiTest::PressKey(VK_DOWN, {}, window);
    GuiTest::PressKey(VK_RETURN, {}, window);
    EXPECT_EQ(ActivePopupMenu(), Menu.get()) << "a disabled item is not chosen";
    // Up returns to Recent and Return reopens its sub-menu. The next Down and Return, though
    // pressed on the parent, move within the open sub-menu from First to Second and choose it,
    // which ends the loop.
    GuiTest::PressKey(VK_UP, {}, window);
    GuiTest::PressKey(VK_RETURN, {}, window);
    GuiTest::PressKey(VK_DOWN, {}, window);
    GuiTest::PressKey(VK_RETURN, {}, window);
  });
  Menu->Popup(50, 50);
  // OnPopup runs once for the one Popup call, before the window opens.
  EXPECT_EQ(popups, 1);
  // Each of the two openings of Recent, by Right and by Return, records a click of Recent, and
  // then Second is chosen.
  EXPECT_EQ(Clicks, (std::vector<String>{"&Recent", "&Recent", "Second"})) << "opening a sub-menu clicks its item";

  Clicks.clear();
  SetMenuStartHook([&](TMenuWindow* window) {
    // Q matches the & accelerator of "&Quit" and chooses it directly, with no Return needed.
    GuiTest::PressKey('Q', {}, window);
  });
  Menu->Popup(50, 50);
  EXPECT_EQ(Clicks, (std::vector<String>{"&Quit"})) << "an accelerator chooses its item";
}

// The form is shown so that a press can land on it, outside the menu window.
TEST_F(PopupFixture, TheMouseChoosesAndAPressOutsideCancels) {
  Add(Menu->Items(), "Alpha");
  Add(Menu->Items(), "Beta");
  TForm form(nullptr);
  form.SetClientSize({100, 100});
  form.Show();

  SetMenuStartHook([&](TMenuWindow* window) {
    // ItemRect is in the window's client coordinates. Moving over the row selects it, and the
    // click then chooses it.
    const TRect second = window->ItemRect(1);
    GuiTest::MouseMove(window, {second.Left + 5, second.Top + 5});
    EXPECT_EQ(window->ItemIndex(), 1);
    GuiTest::ClickAt(window, {second.Left + 5, second.Top + 5});
  });
  Menu->Popup(300, 300);
  EXPECT_EQ(Clicks, (std::vector<String>{"Beta"}));

  Clicks.clear();
  // The press lands on the form, not on the menu window, so the loop ends with no item chosen.
  SetMenuStartHook([&](TMenuWindow*) { GuiTest::ClickAt(&form, {10, 10}); });
  Menu->Popup(300, 300);
  EXPECT_TRUE(Clicks.empty());
  EXPECT_EQ(ActivePopupMenu(), nullptr);
}

// A menu with no items opens no window, so the start hook never runs.
TEST_F(PopupFixture, AMenuStaysOnTheScreenAndAnEmptyOneDoesNotOpen) {
  bool opened = false;
  SetMenuStartHook([&](TMenuWindow*) { opened = true; });
  Menu->Popup(10, 10);
  EXPECT_FALSE(opened);
  SetMenuStartHook(nullptr);

  Add(Menu->Items(), "Item");
  // Opening one pixel inside the work area's bottom-right corner leaves no room to the right or
  // below. The window therefore ends at the point on both axes.
  const TRect work = Screen->WorkAreaRect();
  SetMenuStartHook([&](TMenuWindow* window) {
    EXPECT_EQ(window->Left() + window->Width(), work.Right - 1) << "opens to the left of the point";
    EXPECT_EQ(window->Top() + window->Height(), work.Bottom - 1) << "opens above the point";
    EndMenu();
  });
  Menu->Popup(work.Right - 1, work.Bottom - 1);

  // paRight puts the window's right edge at the point's X of 200.
  SetMenuStartHook([&](TMenuWindow* window) {
    EXPECT_EQ(window->Left(), 200 - window->Width());
    EndMenu();
  });
  Menu->SetAlignment(TPopupAlignment::paRight);
  Menu->Popup(200, 100);
}

// OnPopup may set how the menu opens (filling it is the handler's usual
// work, and its settings go with it): the menu opens as the handler left
// them.
TEST_F(PopupFixture, TheMenuOpensAsItsOnPopupHandlerLeftIt) {
  // Each row names a case, gives what OnPopup does to the menu, and says whether the window's
  // right edge or its left edge should fall at X.
  struct TRow {
    const char* Name;
    std::function<void(TPopupMenu&)> OnPopup;
    bool EndsAtThePoint;
  };
  const std::vector<TRow> rows = {
      {"left as it was: aligned left, it starts at the point", [](TPopupMenu&) {}, false},
      {"aligned right: it ends at the point", [](TPopupMenu& M) { M.SetAlignment(TPopupAlignment::paRight); }, true},
      {"right to left: it ends at the point", [](TPopupMenu& M) { M.SetBiDiMode(TBiDiMode::bdRightToLeft); }, true},
  };
  const TPoint at{400, 300};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TPopupMenu menu(nullptr);
    Add(menu.Items(), "Item");
    // The handler runs inside Popup before the window is placed, so whatever alignment or mode it
    // sets decides the placement.
    menu.OnPopup = [&](TObject*) { row.OnPopup(menu); };
    int left = 0, right = 0;
    SetMenuStartHook([&](TMenuWindow* window) {
      left = window->Left();
      right = window->Left() + window->Width();
      EndMenu();
    });
    menu.Popup(at.X, at.Y);
    // The hook captures left and right, which die with this iteration; clearing it leaves no hook
    // that points at them.
    SetMenuStartHook(nullptr);
    EXPECT_EQ(row.EndsAtThePoint ? right : left, at.X);
    // PopupPoint records the requested point whatever the alignment.
    EXPECT_EQ(menu.PopupPoint(), at);
  }
}

// A right click on a control that has a PopupMenu opens that menu at the click's screen point.
// PopupComponent records the control.
TEST_F(PopupFixture, ARightClickOpensTheControlsPopupMenu) {
  Add(Menu->Items(), "Copy");
  TForm form(nullptr);
  form.SetClientSize({100, 100});
  auto* panel = new TCustomControl(&form);
  panel->SetBounds(10, 10, 50, 50);
  panel->SetParent(&form);
  panel->SetPopupMenu(Menu.get());
  form.Show();
  TPoint shown;
  SetMenuStartHook([&](TMenuWindow* window) {
    shown = {window->Left(), window->Top()};
    GuiTest::PressKey(VK_DOWN, {}, window);
    GuiTest::PressKey(VK_RETURN, {}, window);
  });
  // Both the press and the release are sent, and the menu opens during this pair.
  GuiTest::MouseDown(panel, {5, 6}, TMouseButton::mbRight);
  GuiTest::MouseUp(panel, {5, 6}, TMouseButton::mbRight);
  EXPECT_EQ(Clicks, (std::vector<String>{"Copy"}));
  EXPECT_EQ(Menu->PopupComponent(), panel);
  EXPECT_EQ(shown, panel->ClientToScreen({5, 6}));
  // Freeing the menu makes the panel drop its reference to it.
  Menu.reset();
  EXPECT_EQ(panel->PopupMenu(), nullptr);
}

// The loop hook sees every selection and every message. OnSelect receives nullptr when the menu
// closes, and OnMessage returning true swallows a message.
TEST_F(PopupFixture, AHookSeesTheLoopsKeysAndSelectionsAndTheHintFollows) {
  // The part of the hint after '|' is what Application->Hint shows while the item is selected.
  Add(Menu->Items(), "First")->SetHint("First|The first item");
  Add(Menu->Items(), "Second");
  std::vector<String> selected;
  int swallowed = 0;
  TMenuLoopHook hook;
  hook.OnSelect = [&](TMenuItem* item) { selected.push_back(item ? item->Caption() : "(closed)"); };
  hook.OnMessage = [&](TMessage& message, TMenuWindow*) {
    // Only a key-down of End is swallowed, so Down and Escape still act normally.
    const bool swallow = message.Msg == WM_KEYDOWN && message.WParam == VK_END;
    // The bool adds 0 or 1, counting each swallowed message.
    swallowed += swallow;
    return swallow;
  };
  SetMenuLoopHook(hook);
  String hint;
  SetMenuStartHook([&](TMenuWindow* window) {
    GuiTest::PressKey(VK_DOWN, {}, window);
    hint = Application->Hint();
    GuiTest::PressKey(VK_END, {}, window);
    EXPECT_EQ(window->ItemIndex(), 0) << "the hook took End";
    GuiTest::PressKey(VK_ESCAPE, {}, window);
  });
  Menu->Popup(40, 40);
  // Passing an empty hook uninstalls this one so that later menus run unhooked.
  SetMenuLoopHook({});
  EXPECT_EQ(selected, (std::vector<String>{"First", "(closed)"}));
  EXPECT_EQ(swallowed, 1);
  EXPECT_EQ(hint, "The first item");
  // The hint is cleared once the menu has closed.
  EXPECT_EQ(Application->Hint(), "");
}

// ---------------------------------------------------------------------------
// The menu bar

// ---------------------------------------------------------------------------
// Right-to-left menus

// The leftmost and rightmost columns of Area where the snapshot is dark
// (text, arrows); {-1, -1} when none is.
std::pair<int, int> DarkColumns(TBitmap& Shot, const TRect& Area) {
  // Scans Area column by column from the left. A column counts as dark if any pixel has R+G+B
  // below 3*0x60; white (765) is skipped and black (0) counts. The inner loop stops at the first
  // dark pixel, because one is enough to mark the column.
  int first = -1, last = -1;
  for (int x = Area.Left; x < Area.Right; ++x)
    for (int y = Area.Top; y < Area.Bottom; ++y) {
      // ColorToRGB turns system colours into plain RGB before the channels are read.
      const auto c = static_cast<std::uint32_t>(ColorToRGB(Shot.Canvas()->Pixels(x, y)));
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 0x60) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  return {first, last};
}

TEST(RightToLeftMenus, AMenuFollowsTheModeOfTheControlThatOwnsItUntilItHasOneOfItsOwn) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  TMenuItem* item = AddItem(AddItem(menu->Items(), "&File"), "Open");
  // A popup menu with no owner has no control whose mode it could follow.
  TPopupMenu loose(nullptr);
  EXPECT_TRUE(menu->ParentBiDiMode());
  EXPECT_FALSE(item->IsRightToLeft());
  form.SetBiDiMode(TBiDiMode::bdRightToLeft);
  EXPECT_EQ(menu->BiDiMode(), TBiDiMode::bdRightToLeft) << "follows the form";
  EXPECT_TRUE(item->IsRightToLeft());
  EXPECT_FALSE(loose.IsRightToLeft()) << "a menu no control owns has its own mode";
  menu->SetBiDiMode(TBiDiMode::bdLeftToRight);
  EXPECT_FALSE(menu->ParentBiDiMode()) << "a mode of its own ends the following";
  EXPECT_FALSE(item->IsRightToLeft());
  menu->SetParentBiDiMode(true);
  EXPECT_EQ(menu->BiDiMode(), TBiDiMode::bdRightToLeft) << "following again takes the form's";
  // Turning following off keeps the right-to-left mode taken from the form, so the form's later
  // change no longer reaches the menu.
  menu->SetParentBiDiMode(false);
  form.SetBiDiMode(TBiDiMode::bdLeftToRight);
  EXPECT_EQ(menu->BiDiMode(), TBiDiMode::bdRightToLeft) << "keeps the mode it followed until then";
  // An item in no menu has no mode to inherit and reads left to right.
  TMenuItem orphan(nullptr);
  EXPECT_FALSE(orphan.IsRightToLeft()) << "an item in no menu";
}

// Opened at a point, a right-to-left menu extends to the left of it (to the
// right only where the screen has no room), its sub-menus open on the left,
// Left opens one and Right closes it, and its items read from the right.
TEST_F(PopupFixture, ARightToLeftMenuIsTheMirrorImageOfALeftToRightOne) {
  // Recent's arrow and the long caption make the item columns and the arrow position measurable in
  // a snapshot.
  Menu->SetBiDiMode(TBiDiMode::bdRightToLeft);
  Add(Menu->Items(), "&New");
  TMenuItem* recent = Add(Menu->Items(), "&Recent");
  Add(recent, "First");
  Add(Menu->Items(), "A caption far wider than the others");
  const TRect work = Screen->WorkAreaRect();
  bool checked = false;
  SetMenuStartHook([&](TMenuWindow* window) {
    EXPECT_TRUE(window->IsRightToLeft());
    EXPECT_EQ(window->Left() + window->Width(), 400) << "extends to the left of the point";
    TBitmap shot;
    GuiTest::Snapshot(window, shot);
    // Row 0 is New. Its dark text must start past the row's middle and reach within 45 pixels of
    // the right edge, where a left-to-right menu keeps its picture column.
    const TRect row = window->ItemRect(0);
    const auto [from, to] = DarkColumns(shot, row);
    EXPECT_GT(from, row.Left + row.Width() / 2) << "the caption is right-aligned";
    EXPECT_GT(to, row.Right - 45) << "in the picture column's stead";
    const TRect arrowRow = window->ItemRect(1);
    // Row 1 is Recent, whose sub-menu arrow must be dark within 16 pixels of the row's left edge.
    EXPECT_LT(DarkColumns(shot, arrowRow).first, arrowRow.Left + 16) << "the sub-menu arrow is at the left";
    // The first Down selects New and the second selects Recent, whose sub-menu Left then opens.
    GuiTest::PressKey(VK_DOWN, {}, window);
    GuiTest::PressKey(VK_DOWN, {}, window);
    GuiTest::PressKey(VK_RIGHT, {}, window);
    EXPECT_EQ(window->ChildWindow(), nullptr) << "Right leads back, not into the sub-menu";
    GuiTest::PressKey(VK_LEFT, {}, window);
    TMenuWindow* child = window->ChildWindow();
    EXPECT_NE(child, nullptr) << "Left opens the sub-menu";
    if (child) {
      // The child's right edge overlaps the parent's left edge by 3 pixels, mirroring a
      // left-to-right sub-menu's Left + Width - 3.
      EXPECT_EQ(child->Left() + child->Width(), window->Left() + 3) << "on the left of its parent";
      EXPECT_TRUE(child->OpensLeft());
      GuiTest::PressKey(VK_RIGHT, {}, child);
      EXPECT_EQ(window->ChildWindow(), nullptr) << "Right closes the sub-menu";
    }
    checked = true;
    EndMenu();
  });
  Menu->Popup(400, 300);
  EXPECT_TRUE(checked);

  // At the work area's left edge there is no room to extend left, so the window starts at the
  // point instead.
  SetMenuStartHook([&](TMenuWindow* window) {
    EXPECT_EQ(window->Left(), work.Left + 2) << "no room on the left: opens on the right";
    EndMenu();
  });
  Menu->Popup(work.Left + 2, 300);
  SetMenuStartHook([&](TMenuWindow* window) {
    EXPECT_EQ(window->Left(), 200) << "aligned right, it extends to the right";
    EndMenu();
  });
  // In a right-to-left menu paRight flips the direction: the window starts at the point and
  // extends right.
  Menu->SetAlignment(TPopupAlignment::paRight);
  Menu->Popup(200, 300);
}

// An owner-drawn item leaves its sub-menu arrow to the window only in a
// fully right-to-left menu, where the window draws it at the item's left.
TEST_F(PopupFixture, TheWindowDrawsAnOwnerDrawnItemsArrowOnlyInAFullyRightToLeftMenu) {
  // The parent paints its row plain white, so any dark pixel in the row must come from the arrow
  // that the window draws.
  Menu->SetOwnerDraw(true);
  TMenuItem* parent = Add(Menu->Items(), "Parent");
  Add(parent, "Child");
  parent->OnMeasureItem = [](TObject*, TCanvas*, int& width, int& height) {
    width = 80;
    height = 20;
  };
  parent->OnAdvancedDrawItem = [](TObject*, TCanvas* canvas, TRect rect, TOwnerDrawState) {
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(rect);
  };
  // Only bdRightToLeft makes the window draw the arrow, in the first 16 columns after the 3-pixel
  // frame; the other modes leave the row blank.
  const struct {
    TBiDiMode Mode;
    bool Arrow;
  } cases[] = {{TBiDiMode::bdLeftToRight, false},
               {TBiDiMode::bdRightToLeft, true},
               {TBiDiMode::bdRightToLeftNoAlign, false},
               {TBiDiMode::bdRightToLeftReadingOnly, false}};
  for (const auto& c : cases) {
    Menu->SetBiDiMode(c.Mode);
    // dark starts at {-2, -2} so that a hook that never ran fails both branches: -2 is below 3 and
    // is not -1.
    std::pair<int, int> dark{-2, -2};
    SetMenuStartHook([&](TMenuWindow* window) {
      TBitmap shot;
      GuiTest::Snapshot(window, shot);
      dark = DarkColumns(shot, window->ItemRect(0));
      EndMenu();
    });
    Menu->Popup(400, 300);
    if (c.Arrow) {
      EXPECT_GE(dark.first, 3) << static_cast<int>(c.Mode);
      EXPECT_LT(dark.second, 3 + 16) << static_cast<int>(c.Mode);
    } else {
      EXPECT_EQ(dark.first, -1) << static_cast<int>(c.Mode);
    }
  }
}

// A right-to-left bar lines its items up from its right end, drops a menu
// leftwards from its item's right edge, and Left leads on to the next item.
TEST(MenuBar, ARightToLeftBarIsTheMirrorImageOfALeftToRightOne) {
  TForm form(nullptr);
  form.SetClientSize({300, 200});
  form.SetBiDiMode(TBiDiMode::bdRightToLeft);
  std::vector<String> clicks;
  TMainMenu* menu = FileAndEditMenu(form, clicks);
  AddItem(AddItem(menu->Items(), "&Help"), "About", &clicks);
  form.SetMenu(menu);
  form.Show();
  TMenuBar* bar = FormsMenuBar(form);
  ASSERT_NE(bar, nullptr);
  // The first item sits flush with the bar's right end, and the second ends where the first
  // begins.
  EXPECT_EQ(bar->ItemRect(0).Right, bar->ClientWidth()) << "the first item at the right end";
  EXPECT_EQ(bar->ItemRect(1).Right, bar->ItemRect(0).Left);

  std::vector<String> opened;
  // The first hook installs a second hook before pressing Left. Left closes File and drops Edit,
  // and the new window's loop runs the second hook, where Return chooses Undo, the item selected
  // on opening.
  SetMenuStartHook([&](TMenuWindow* first) {
    opened.push_back(first->ParentItem()->Caption());
    const TRect item = bar->ItemRect(0);
    EXPECT_EQ(first->Left() + first->Width(), bar->ClientToScreen({item.Right, 0}).X) << "hangs from the right edge";
    EXPECT_EQ(first->Top(), bar->ClientToScreen({0, item.Bottom}).Y);
    SetMenuStartHook([&](TMenuWindow* second) {
      opened.push_back(second->ParentItem()->Caption());
      GuiTest::PressKey(VK_RETURN, {}, second);
    });
    GuiTest::PressKey(VK_LEFT, {}, first);
  });
  // Alt+F opens File through the & accelerator in its caption.
  GuiTest::PressKey('F', {TShiftStateFlag::ssAlt}, &form);
  EXPECT_EQ(opened, (std::vector<String>{"&File", "&Edit"}));
  EXPECT_EQ(clicks, (std::vector<String>{"Undo"}));
}

TEST(MenuBar, ArrowsMoveBetweenTheBarsMenus) {
  TForm form(nullptr);
  form.SetClientSize({300, 200});
  std::vector<String> clicks;
  TMainMenu* menu = FileAndEditMenu(form, clicks);
  // Here the bar is made by hand and given the menu directly, without the form's SetMenu.
  auto* bar = new TMenuBar(&form);
  bar->SetParent(&form);
  bar->SetMenu(menu);
  form.Show();
  EXPECT_GT(bar->ItemRect(1).Left, bar->ItemRect(0).Left);

  std::vector<String> opened;
  SetMenuStartHook([&](TMenuWindow* first) {
    opened.push_back(first->ParentItem()->Caption());
    EXPECT_EQ(bar->DroppedIndex(), 0);
    // A menu opened from the keyboard starts with its first item selected.
    EXPECT_EQ(first->ItemIndex(), 0) << "opened from the keyboard";
    SetMenuStartHook([&](TMenuWindow* second) {
      opened.push_back(second->ParentItem()->Caption());
      GuiTest::PressKey(VK_DOWN, {}, second);
      GuiTest::PressKey(VK_RETURN, {}, second);
    });
    // Right closes File and drops the next menu, Edit. In Edit, Down moves from Undo to Redo,
    // which is chosen.
    GuiTest::PressKey(VK_RIGHT, {}, first);
  });
  GuiTest::PressKey('F', {TShiftStateFlag::ssAlt}, &form);
  EXPECT_EQ(opened, (std::vector<String>{"&File", "&Edit"}));
  EXPECT_EQ(clicks, (std::vector<String>{"Redo"}));
  // Once an item has been chosen, no bar item stays dropped.
  EXPECT_EQ(bar->DroppedIndex(), -1);

  opened.clear();
  SetMenuStartHook([&](TMenuWindow* first) {
    opened.push_back(first->ParentItem()->Caption());
    // F10 inside an open menu leaves the menu loop, so only File is recorded.
    GuiTest::PressKey(VK_F10, {}, first);
  });
  GuiTest::PressKey(VK_F10, {}, &form);
  EXPECT_EQ(opened, (std::vector<String>{"&File"})) << "F10 opens the first menu";
}

// ---------------------------------------------------------------------------
// Where menu windows go near the edges of the work area

enum class TAt { Start, Middle, End };

// One opening of a bar menu from a small form placed in the work area (at
// its start, middle or end on each axis), down to Levels windows; Check sees
// the work area, the bar item's rectangle and the windows, all on the screen.
struct TPlacementCase {
  // Key is the Alt accelerator of the bar item to open: 'F' for File, 'T' for Tall. Levels is how
  // many nested windows are opened and checked.
  const char* Name;
  bool RightToLeft;
  TAt Across;
  TAt Down;
  char Key;
  int Levels;
  std::function<void(const TRect& Work, const TRect& Item, const std::vector<TRect>& Windows)> Check;
};

// Builds the window's screen rectangle from its position and size.
TRect ScreenRectOf(const TMenuWindow* Window) {
  return Bounds(Window->Left(), Window->Top(), Window->Width(), Window->Height());
}

// A bar menu hangs under its item, pushed sideways just as far as the screen
// needs, and stands on the item's top where there is no room below; a
// sub-menu that had to open on the other side of its parent keeps to that
// side; a menu taller than the room on either side of its item hangs under
// it, cut to the room there, and leaves the item free.
TEST(MenuPlacement, MenuWindowsKeepToTheScreenWithoutCoveringWhatTheyOpenFrom) {
  const TRect work = Screen->WorkAreaRect();
  // The helpers state how two rectangles touch. Sub-menus overlap their parent by 3 pixels, and
  // bar menus meet their item's edge exactly.
  const auto under = [](const TRect& Item, const TRect& Menu) { EXPECT_EQ(Menu.Top, Item.Bottom) << "under its item"; };
  const auto onTop = [](const TRect& Item, const TRect& Menu) { EXPECT_EQ(Menu.Bottom, Item.Top) << "on its item"; };
  const auto leftOf = [](const TRect& Parent, const TRect& Child) {
    EXPECT_EQ(Child.Right, Parent.Left + 3) << "on the left of its parent";
  };
  const auto rightOf = [](const TRect& Parent, const TRect& Child) {
    EXPECT_EQ(Child.Left, Parent.Right - 3) << "on the right of its parent";
  };
  const std::vector<TPlacementCase> cases = {
      {"right edge", false, TAt::End, TAt::Middle, 'F', 1,
       [&](const TRect& Work, const TRect& Item, const std::vector<TRect>& W) {
         EXPECT_EQ(W[0].Right, Work.Right) << "pushed left just enough";
         under(Item, W[0]);
       }},
      {"left edge", true, TAt::Start, TAt::Middle, 'F', 1,
       [&](const TRect& Work, const TRect& Item, const std::vector<TRect>& W) {
         EXPECT_EQ(W[0].Left, Work.Left) << "pushed right just enough";
         under(Item, W[0]);
       }},
      {"bottom edge", false, TAt::Middle, TAt::End, 'F', 1,
       [&](const TRect&, const TRect& Item, const std::vector<TRect>& W) {
         EXPECT_EQ(W[0].Left, Item.Left);
         onTop(Item, W[0]);
       }},
      {"bottom edge", true, TAt::Middle, TAt::End, 'F', 1,
       [&](const TRect&, const TRect& Item, const std::vector<TRect>& W) {
         EXPECT_EQ(W[0].Right, Item.Right);
         onTop(Item, W[0]);
       }},
      {"corner", false, TAt::End, TAt::End, 'F', 3,
       [&](const TRect& Work, const TRect& Item, const std::vector<TRect>& W) {
         EXPECT_EQ(W[0].Right, Work.Right);
         onTop(Item, W[0]);
         leftOf(W[0], W[1]);
         leftOf(W[1], W[2]);
       }},
      {"corner", true, TAt::Start, TAt::End, 'F', 3,
       [&](const TRect& Work, const TRect& Item, const std::vector<TRect>& W) {
         EXPECT_EQ(W[0].Left, Work.Left);
         onTop(Item, W[0]);
         rightOf(W[0], W[1]);
         rightOf(W[1], W[2]);
       }},
      {"third level with room", false, TAt::Start, TAt::Start, 'F', 3,
       [&](const TRect&, const TRect& Item, const std::vector<TRect>& W) {
         EXPECT_EQ(W[0].Left, Item.Left);
         under(Item, W[0]);
         rightOf(W[0], W[1]);
         rightOf(W[1], W[2]);
       }},
      {"third level with room", true, TAt::End, TAt::Start, 'F', 3,
       [&](const TRect&, const TRect& Item, const std::vector<TRect>& W) {
         EXPECT_EQ(W[0].Right, Item.Right);
         under(Item, W[0]);
         leftOf(W[0], W[1]);
         leftOf(W[1], W[2]);
       }},
      {"taller than the screen", false, TAt::Middle, TAt::Middle, 'T', 1,
       [&](const TRect& Work, const TRect& Item, const std::vector<TRect>& W) {
         under(Item, W[0]);
         EXPECT_EQ(W[0].Bottom, Work.Bottom) << "cut to the room below";
         EXPECT_EQ(W[0].Left, Item.Left);
       }},
      {"taller than the screen", true, TAt::Middle, TAt::Middle, 'T', 1,
       [&](const TRect& Work, const TRect& Item, const std::vector<TRect>& W) {
         under(Item, W[0]);
         EXPECT_EQ(W[0].Bottom, Work.Bottom) << "cut to the room below";
         EXPECT_EQ(W[0].Right, Item.Right);
       }},
  };
  // Places a span of Size at the start of From..To, flush with its end, or centred. For example,
  // From 0, To 1000 and Size 120 give 0, 880 or 440.
  const auto along = [](TAt At, int From, int To, int Size) {
    return At == TAt::Start ? From : At == TAt::End ? To - Size : (From + To - Size) / 2;
  };
  for (const TPlacementCase& row : cases) {
    SCOPED_TRACE(std::string(row.Name) + (row.RightToLeft ? ", right to left" : ""));
    TForm form(nullptr);
    form.SetBiDiMode(row.RightToLeft ? TBiDiMode::bdRightToLeft : TBiDiMode::bdLeftToRight);
    auto* menu = new TMainMenu(&form);
    TMenuItem* file = AddItem(menu->Items(), "&File");
    AddItem(file, "Open");
    // Recent and More give File two nested sub-menus, so three windows can be opened: File, Recent
    // and More.
    TMenuItem* recent = AddItem(file, "Recent");
    AddItem(recent, "A recent file of a long name");
    AddItem(AddItem(recent, "More"), "Deep");
    // The long caption widens File's window so that pushes near the edges are measurable.
    AddItem(file, "A caption far wider than the others");
    TMenuItem* tall = AddItem(menu->Items(), "&Tall");
    // A hundred entries make Tall's menu tall for the rows named "taller than the screen".
    for (int i = 0; i < 100; ++i) AddItem(tall, "Entry");
    form.SetMenu(menu);
    // The 120x60 form is placed at its row's position on each axis of the work area.
    form.SetBounds(along(row.Across, work.Left, work.Right, 120), along(row.Down, work.Top, work.Bottom, 60), 120, 60);
    form.Show();
    TMenuBar* bar = nullptr;
    for (int i = 0; i < form.ControlCount(); ++i)
      if (auto* found = dynamic_cast<TMenuBar*>(form.Controls(i))) bar = found;
    ASSERT_NE(bar, nullptr);
    // 'F' measures item 0, File; any other key measures item 1, Tall. The rectangle is then
    // converted to screen coordinates below.
    const TRect item = bar->ItemRect(row.Key == 'F' ? 0 : 1);
    const TPoint topLeft = bar->ClientToScreen(item.TopLeft());
    const TPoint bottomRight = bar->ClientToScreen(item.BottomRight());
    std::vector<TRect> windows;
    SetMenuStartHook([&](TMenuWindow* window) {
      // The key that opens a sub-menu: Right in left-to-right menus, Left in right-to-left ones.
      const int inwards = row.RightToLeft ? VK_LEFT : VK_RIGHT;
      // A keyboard-opened window starts on its first item. One Down therefore selects Recent in
      // File and More in Recent, and the inward key opens that item's sub-menu as the next level.
      for (TMenuWindow* level = window; level; level = level->ChildWindow()) {
        windows.push_back(ScreenRectOf(level));
        if (static_cast<int>(windows.size()) == row.Levels) break;
        GuiTest::PressKey(VK_DOWN, {}, level);
        GuiTest::PressKey(inwards, {}, level);
      }
      EndMenu();
    });
    GuiTest::PressKey(row.Key, {TShiftStateFlag::ssAlt}, &form);
    // Asserting the count first keeps Check from indexing past the windows that were actually
    // recorded.
    ASSERT_EQ(static_cast<int>(windows.size()), row.Levels);
    row.Check(work, {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y}, windows);
  }
}

// Where a menu window goes against what it opens from, among two monitors
// side by side, as PlaceAt works it out: the work area of the monitor at
// the pixel the menu opens at, the window cut and placed in it.
TEST(MenuPlacement, AnAnchoredWindowKeepsToItsMonitorAndNeverCoversItsAnchorNorVanishes) {
  // Two monitors side by side, the right one shorter at 740 rows. workAt picks the right monitor's
  // work area for a point inside it and the left one otherwise.
  const TRect left = Rect(0, 0, 1024, 768);
  const TRect right = Rect(1024, 0, 2048, 740);
  const auto workAt = [&](const TPoint& P) { return right.Contains(P) ? right : left; };
  // The least height a window that must be cut is still given, unless it is smaller to begin with.
  constexpr int least = 60;
  struct TCase {
    const char* Name;
    TMenuAnchor Anchor;
    TPoint Size;
    TRect Expected;
  };
  const TMenuSpan besideDown{100, 100, false, false, true};
  // Forwards its arguments to PopupAnchorAt to build a point anchor.
  const auto point = [](auto... Args) { return PopupAnchorAt(Args...); };
  constexpr TPopupAlignment paLeft = TPopupAlignment::paLeft, paRight = TPopupAlignment::paRight;
  // Worked cases: at X=900, 900+200 passes 1024, so the window ends at 900 (700..900). Near the
  // bottom, 700+100 passes 768, so it ends at 700. A button at 400..424 has 400 pixels of room to
  // the left and 600 to the right, so a 700-wide window is cut to 424..1024. Room below 620 is 148
  // rows, so a 300-tall window is cut to 620..768. Room below 750 is 18, under the least, so 60
  // rows are pushed up to 708..768.
  const std::vector<TCase> cases = {
      {"a popup at a point, aligned left, with room: from the point", point(500, 300, paLeft), {200, 100},
       Rect(500, 300, 700, 400)},
      {"a popup at a point near the right edge: on the left of the point", point(900, 300, paLeft), {200, 100},
       Rect(700, 300, 900, 400)},
      {"a popup at a point, aligned right, near the left edge: on the right of the point", point(100, 300, paRight),
       {200, 100}, Rect(100, 300, 300, 400)},
      {"a right-to-left popup aligned left ends at the point", point(500, 300, paLeft, true), {200, 100},
       Rect(300, 300, 500, 400)},
      {"a popup at a point near the bottom: above the point", point(500, 700, paLeft), {200, 100},
       Rect(500, 600, 700, 700)},
      {"a popup centred near the top left corner: pushed onto the work area", point(20, 0, TPopupAlignment::paCenter),
       {200, 100}, Rect(0, 0, 200, 100)},
      {"a popup near the second monitor's shorter bottom: above the point, on that monitor",
       point(1100, 700, paLeft), {200, 100}, Rect(1100, 600, 1300, 700)},
      {"a popup aligned right at the second monitor's left edge ends at the point, on the first monitor",
       point(1024, 300, paRight), {200, 100}, Rect(824, 300, 1024, 400)},
      {"opening leftwards from a button at the left monitor's right edge stays on that monitor",
       {{1000, 1024, true, false, true, true}, besideDown}, {200, 100}, Rect(800, 100, 1000, 200)},
      {"opening rightwards from the same button goes on to the next monitor",
       {{1000, 1024, false, false, true, true}, besideDown}, {200, 100}, Rect(1024, 100, 1224, 200)},
      {"wider than the room on both sides of a button: cut to the roomier side, the button free",
       {{400, 424, false, false, true, true}, besideDown}, {700, 100}, Rect(424, 100, 1024, 200)},
      {"the same opening leftwards",
       {{600, 624, true, false, true, true}, besideDown}, {700, 100}, Rect(0, 100, 600, 200)},
      {"too tall for the room below, not flipping: cut to that room, not the room above",
       {{100, 100, false, false, false}, {600, 620, false, false, false, true}}, {200, 300},
       Rect(100, 620, 300, 768)},
      {"cut below the least: the least, pushed into the work area",
       {{100, 100, false, false, false}, {740, 750, false, false, false, true}}, {200, 300},
       Rect(100, 768 - least, 300, 768)},
      {"an anchor as tall as the work area leaves no room: the least, not nothing",
       {{100, 100, false, false, false}, {0, 768, false, false, true, true}}, {200, 300},
       Rect(100, 768 - least, 300, 768)},
      {"a window smaller than the least is not grown",
       {{100, 100, false, false, false}, {0, 768, false, false, true, true}}, {200, 40}, Rect(100, 728, 300, 768)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The work area is that of the monitor holding the anchor's opening point, found through
    // MenuAnchorPoint.
    const TRect work = workAt(MenuAnchorPoint(c.Anchor));
    const TRect placed = PlaceMenuWindow(c.Anchor, c.Size, least, work);
    EXPECT_EQ(placed, c.Expected) << "(" << placed.Left << "," << placed.Top << ")-(" << placed.Right << ","
                                  << placed.Bottom << ")";
    // Whatever the case, the placed window is never empty and never larger than the size asked
    // for.
    EXPECT_GT(placed.Width(), 0);
    EXPECT_GT(placed.Height(), 0);
    EXPECT_LE(placed.Width(), c.Size.X);
    EXPECT_LE(placed.Height(), c.Size.Y);
  }
}

}  // namespace

TEST(MenuBar, AFormShowsItsMainMenuAlongTheTopAboveTheClientArea) {
  TForm form(nullptr);
  form.SetClientSize({300, 200});
  auto* menu = new TMainMenu(&form);
  std::vector<String> clicks;
  TMenuItem* file = AddItem(menu->Items(), "&File");
  AddItem(file, "Open", &clicks);
  form.SetMenu(menu);
  auto* topLeft = new TPanel(&form);
  topLeft->SetBounds(0, 0, 50, 20);
  topLeft->SetParent(&form);
  form.Show();
  TMenuBar* bar = FormsMenuBar(form);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Menu(), menu);
  EXPECT_GT(bar->Height(), 0);
  // The form's height is its client height plus the bar, so the bar takes its room above the
  // client area rather than inside it.
  EXPECT_EQ(form.ClientHeight(), form.Height() - bar->Height()) << "the client area starts below the bar";
  EXPECT_EQ(bar->ClientToScreen({0, bar->Height()}), topLeft->ClientToScreen({0, 0}))
      << "a control at the client area's top left sits just below the bar";
  EXPECT_EQ(bar->Width(), form.ClientWidth());
  // Changing the client width resizes the bar to the new width.
  form.SetClientWidth(400);
  EXPECT_EQ(bar->Width(), 400) << "the bar spans the form as it resizes";

  SetMenuStartHook([&](TMenuWindow* window) {
    // File opened from the keyboard has Open selected, so Return chooses it.
    GuiTest::PressKey(VK_RETURN, {}, window);
  });
  GuiTest::PressKey('F', {TShiftStateFlag::ssAlt}, &form);
  EXPECT_EQ(clicks, (std::vector<String>{"Open"}));

  delete menu;  // the form forgets a freed menu and its bar goes with it
  EXPECT_EQ(form.Menu(), nullptr);
  for (int i = 0; i < form.ControlCount(); ++i) EXPECT_EQ(dynamic_cast<TMenuBar*>(form.Controls(i)), nullptr);
}

// A form with a main menu, built from its resource's values.
class TMenuForm : public TForm {
public:
  // InitializeComponents runs the lambda as the form's resource values. The client size is set
  // first and the menu afterwards, and adding the bar must not shrink the client area.
  explicit TMenuForm(TComponent* AOwner) : TForm(AOwner) {
    InitializeComponents([this] {
      SetClientSize({300, 200});
      auto* menu = new TMainMenu(this);
      AddItem(menu->Items(), "&File");
      SetMenu(menu);
    });
  }
};

// The client size stays 300x200 and the form grows taller to hold the bar.
TEST(MenuBar, AFormBuiltWithAMenuKeepsTheClientSizeItsResourceGives) {
  TMenuForm form(nullptr);
  EXPECT_EQ(form.ClientWidth(), 300);
  EXPECT_EQ(form.ClientHeight(), 200);
  EXPECT_GT(form.Height(), 200);
}

// Alt+F matches both the button's &Fetch and the menu's &File. With focus in the edit, the
// control's accelerator wins.
TEST(MenuBar, AControlsAcceleratorComesBeforeTheMenuBars) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  AddItem(AddItem(menu->Items(), "&File"), "Open");
  form.SetMenu(menu);
  auto* fetch = new TButton(&form);
  fetch->SetCaption("&Fetch");
  fetch->SetParent(&form);
  auto* edit = new TEdit(&form);
  edit->SetBounds(0, 40, 100, 21);
  edit->SetParent(&form);
  int fetches = 0;
  fetch->OnClick = [&](TObject*) { ++fetches; };
  std::vector<String> opened;
  SetMenuStartHook([&](TMenuWindow* window) {
    opened.push_back(window->ParentItem()->Caption());
    // F10 leaves the menu so that the key press returns.
    GuiTest::PressKey(VK_F10, {}, window);
  });
  form.Show();
  edit->SetFocus();
  // No target is given, so the key goes to the form where the edit has focus.
  GuiTest::PressKey('F', {TShiftStateFlag::ssAlt});
  EXPECT_EQ(fetches, 1);
  EXPECT_TRUE(opened.empty()) << "the button took the key";
  // Without its & the button no longer claims Alt+F, and the key reaches the menu bar.
  fetch->SetCaption("Fetch");
  edit->SetFocus();
  GuiTest::PressKey('F', {TShiftStateFlag::ssAlt});
  EXPECT_EQ(opened, (std::vector<String>{"&File"})) << "no control wants it: the menu opens";
}

TEST(MenuBar, EscapeClosesOneLevelAndThenLeavesTheMenu) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  std::vector<String> clicks;
  TMenuItem* file = AddItem(menu->Items(), "&File");
  AddItem(file, "Open", &clicks);
  AddItem(AddItem(file, "Recent"), "One", &clicks);
  form.SetMenu(menu);
  form.Show();
  TMenuBar* bar = FormsMenuBar(form);
  ASSERT_NE(bar, nullptr);

  SetMenuStartHook([&](TMenuWindow* window) {
    // End selects Recent, the last item, and Right opens its sub-menu.
    GuiTest::PressKey(VK_END, {}, window);
    GuiTest::PressKey(VK_RIGHT, {}, window);
    ASSERT_NE(window->ChildWindow(), nullptr);
    GuiTest::PressKey(VK_ESCAPE, {}, window->ChildWindow());
    EXPECT_EQ(window->ChildWindow(), nullptr) << "the sub-menu closed";
    // The second Escape closes the dropped window but leaves File selected on the bar. Down drops
    // File again with Open selected, and Return chooses it.
    GuiTest::PressKey(VK_ESCAPE, {}, window);
    EXPECT_FALSE(window->Visible()) << "the dropped menu closed";
    EXPECT_EQ(bar->DroppedIndex(), 0) << "its item on the bar stays selected";
    GuiTest::PressKey(VK_DOWN, {}, window);
    EXPECT_TRUE(window->Visible()) << "Down drops it again";
    GuiTest::PressKey(VK_RETURN, {}, window);
  });
  GuiTest::PressKey('F', {TShiftStateFlag::ssAlt}, &form);
  EXPECT_EQ(clicks, (std::vector<String>{"Open"}));

  // The first Escape closes the dropped window and the second leaves the bar altogether.
  SetMenuStartHook([&](TMenuWindow* window) {
    GuiTest::PressKey(VK_ESCAPE, {}, window);
    GuiTest::PressKey(VK_ESCAPE, {}, window);
  });
  GuiTest::PressKey('F', {TShiftStateFlag::ssAlt}, &form);
  EXPECT_EQ(bar->DroppedIndex(), -1) << "a second Escape leaves the menu";
}
