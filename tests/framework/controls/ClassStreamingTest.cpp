// Every component class of the framework streams its published properties
// and reads them back; a form holding one of each reads back whole.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/ActnList.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ControlClasses.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ImageControl.h"
#include "framework/controls/Menus.h"
#include "framework/controls/ProgressBar.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/core/CoreClasses.h"
#include "framework/core/Db.h"
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/ControlPlacement.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::AddMenuItem;
using testing_support::AddNamed;
using testing_support::TClassStreamingCase;

// Each case names a class, then property lists for its round trip. In the last list are properties
// that this one-class round trip leaves out, and several are left to the whole-form test below, as
// the comments say. In the fourth list, each property maps to the properties whose values it
// changes, as Checked and State do for each other.
std::vector<TClassStreamingCase> FrameworkCases() {
  // Only the control cases pass their property names through PlacedWrites. The timer, the data
  // components, the image list, the menus and the actions pass only their class and an empty list.
  const auto with = testing_support::PlacedWrites;
  return {
      {TTimer::StaticClass(), {}},
      {TDataSource::StaticClass(), {}},
      {TMemoryDataSet::StaticClass(), {}},
      // An MDI child needs an MDI frame; the active control a child of the
      // form (the form test has one).
      {TForm::StaticClass(),
       {"Left", "Top", "ClientHeight", "ClientWidth"},
       {{"FormStyle", "fsStayOnTop"}},
       {{"ClientHeight", {"ClientWidth"}}, {"ClientWidth", {"ClientHeight"}}},
       {"ActiveControl"}},
      // A label sizes itself to its caption.
      {TLabel::StaticClass(), with({}), {}, {}, {"Width", "Height"}},
      {TButton::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      {TCheckBox::StaticClass(), with({"TabOrder"}), {}, {{"Checked", {"State"}}, {"State", {"Checked"}}}, {}},
      {TGroupBox::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      {TEdit::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      {TMemo::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      // A standard list's item height is its font's line.
      {TListBox::StaticClass(), with({"TabOrder"}), {}, {{"Style", {"ItemHeight"}}}, {"ItemHeight"}},
      // An item index needs items (the form test has them).
      {TComboBox::StaticClass(), with({"TabOrder"}), {}, {}, {"ItemIndex"}},
      {TPanel::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      {TProgressBar::StaticClass(), with({"TabOrder"}), {}, {{"Min", {"Position"}}}, {}},
      // Only a button of a group stays down (the form test has one).
      {TSpeedButton::StaticClass(), with({}), {{"NumGlyphs", "2"}}, {}, {"Down"}},
      {TImage::StaticClass(), with({}), {}, {}, {}},
      {TImageList::StaticClass(), {}},
      {TMainMenu::StaticClass(), {}},
      {TPopupMenu::StaticClass(), {}},
      {TMenuItem::StaticClass(), {}},
      {TActionList::StaticClass(), {}},
      {TAction::StaticClass(), {}},
  };
}

TEST(ClassStreaming, EveryFrameworkClassIsRegisteredAndHasARoundTrip) {
  // The control classes and the core classes together must each match a case in FrameworkCases, so
  // a newly registered class fails here until a case is added.
  std::vector<const TMetaClass*> classes = FrameworkControlClasses();
  classes.insert(classes.end(), FrameworkCoreClasses().begin(), FrameworkCoreClasses().end());
  testing_support::ExpectEveryClassHasACase(classes, FrameworkCases());
}

TEST(ClassStreaming, EveryFrameworkClassWritesAndReadsBackItsPublishedProperties) {
  testing_support::TControlPlacement placement;
  // std::ref hands over the one placement object rather than a copy, so every class in the run is
  // placed through the same state.
  testing_support::ExpectClassesRoundTrip(FrameworkCases(), std::ref(placement));
}

}  // namespace

// Names are collected because the copy's controls are different objects from the original's, so
// only names can show that two forms share a tab order.
std::vector<String> TabOrderNames(const TWinControl& Window) {
  std::vector<TWinControl*> controls;
  Window.GetTabOrderList(controls);
  std::vector<String> names;
  for (const TWinControl* control : controls) names.push_back(control->Name());
  return names;
}

// The controls' tab order is the reverse of the order they were made in, so
// that a place read names one not read yet; the menu bar shown for the menu
// takes no place in it.
TEST(ClassStreaming, AFormHoldingOneOfEachComponentReadsBackWhole) {
  TForm form(nullptr);
  form.SetName("Main");
  form.SetCaption("Every component");
  // The menu tree is File holding Recent (with one item) and Exit, plus a popup with one item; the
  // checks after reading back walk this exact shape.
  auto* menu = AddNamed<TMainMenu>(&form, "MainMenu");
  TMenuItem* file = AddMenuItem(&form, menu->Items(), "FileMenu", "&File");
  TMenuItem* recent = AddMenuItem(&form, file, "RecentMenu", "&Recent");
  AddMenuItem(&form, recent, "FirstRecent", "one.txt");
  AddMenuItem(&form, file, "ExitItem", "E&xit");
  form.SetMenu(menu);
  auto* popup = AddNamed<TPopupMenu>(&form, "Popup");
  AddMenuItem(&form, popup->Items(), "CopyItem", "&Copy");
  auto* images = AddNamed<TImageList>(&form, "Images");
  images->SetWidth(24);
  // The 48 by 24 strip, added to a list whose images are 24 wide, becomes 48 / 24 = 2 images, the
  // count checked at the end.
  TBitmap strip(48, 24);
  strip.Canvas()->Brush()->SetColor(clNavy);
  strip.Canvas()->FillRect(Rect(0, 0, 48, 24));
  images->AddMasked(&strip, clFuchsia);
  AddNamed<TActionList>(&form, "Actions");
  AddNamed<TTimer>(&form, "Ticker")->SetInterval(250);
  auto* panel = AddNamed<TPanel>(&form, "Panel");
  panel->SetCaption("Panel");
  AddNamed<TButton>(&form, "Ok")->SetCaption("OK");
  AddNamed<TCheckBox>(&form, "Check")->SetChecked(true);
  AddNamed<TGroupBox>(&form, "Group")->SetCaption("Group");
  AddNamed<TEdit>(&form, "Edit")->SetText("typed");
  AddNamed<TMemo>(&form, "Memo")->Lines()->Add("a line");
  auto* list = AddNamed<TListBox>(&form, "List");
  list->Items()->Add("first");
  auto* combo = AddNamed<TComboBox>(&form, "Combo");
  combo->Items()->Add("one");
  combo->Items()->Add("two");
  // Item 1 is "two", and with upper case set, the copy's text must read "TWO". That shows both the
  // index and the case came back.
  combo->SetItemIndex(1);
  combo->SetCharCase(TEditCharCase::ecUpperCase);
  AddNamed<TProgressBar>(&form, "Progress")->SetPosition(40);
  auto* speed = AddNamed<TSpeedButton>(&form, "Speed");
  // The button is put in group 1 before it is set down, since only a grouped speed button stays
  // down.
  speed->SetGroupIndex(1);
  speed->SetDown(true);
  AddNamed<TLabel>(&form, "Caption")->SetCaption("Label");
  AddNamed<TImage>(&form, "Picture");
  // The panel refers to the popup by reference, so the copy's panel must point at the copy's own
  // Popup rather than at the original.
  panel->SetPopupMenu(popup);
  std::vector<TWinControl*> windowed;
  // The name filter drops unnamed windowed children, such as the menu bar the framework shows for
  // the menu, which take no place in the tab order.
  for (int i = 0; i < form.ControlCount(); ++i)
    if (auto* control = dynamic_cast<TWinControl*>(form.Controls(i)); control && !control->Name().empty())
      windowed.push_back(control);
  // Tab orders are given in reverse: with n named windowed controls, the first made gets n - 1 and
  // the last gets 0. Progress is the last windowed one made, so it heads the tab order, and the
  // list's first name is checked against it.
  for (size_t i = 0; i < windowed.size(); ++i) windowed[i]->SetTabOrder(static_cast<int>(windowed.size() - 1 - i));
  TForm copy(nullptr);
  const String text = testing_support::ExpectFormReadsBackWhole(&form, &copy);
  ASSERT_NE(copy.Menu(), nullptr);
  ASSERT_EQ(copy.Menu()->Items()->Count(), 1);
  TMenuItem* fileCopy = copy.Menu()->Items()->Items(0);
  ASSERT_EQ(fileCopy->Count(), 2);
  EXPECT_EQ(fileCopy->Items(0)->Items(0)->Caption(), "one.txt");
  EXPECT_EQ(fileCopy->Items(1)->Caption(), "E&xit");
  auto* comboCopy = dynamic_cast<TComboBox*>(copy.FindComponent("Combo"));
  EXPECT_EQ(comboCopy->CharCase(), TEditCharCase::ecUpperCase);
  EXPECT_EQ(comboCopy->Text(), "TWO");
  EXPECT_EQ(comboCopy->ItemIndex(), 1);
  EXPECT_TRUE(dynamic_cast<TSpeedButton*>(copy.FindComponent("Speed"))->Down());
  EXPECT_EQ(dynamic_cast<TPanel*>(copy.FindComponent("Panel"))->PopupMenu(), copy.FindComponent("Popup"));
  EXPECT_EQ(copy.ClientHeight(), form.ClientHeight());
  EXPECT_EQ(TabOrderNames(copy), TabOrderNames(form));
  EXPECT_EQ(TabOrderNames(copy).front(), "Progress");
  EXPECT_EQ(dynamic_cast<TImageList*>(copy.FindComponent("Images"))->Count(), 2);
}
