/*
 * Tests the toolbar's defaults and its link to stylers, along with button hot state, caption
 * layout and the helper that filters a control list down to focusable controls. A toolbar without
 * a styler of its own uses its internal one. Setting an outside styler registers the toolbar with
 * it, and dropping, replacing or freeing either side undoes that registration. Layout tests use
 * the fixture's 22-pixel buttons, so the expected sizes are sums of fixed amounts.
 */
#include "components/office/OxToolBar.h"

#include <gtest/gtest.h>

#include "framework/controls/ImageControl.h"
#include "framework/controls/Forms.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

// Stands for the container of a later unit, which the toolbar only knows by name.
class TOxToolBarContainer : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
};

}  // namespace

TEST(OxToolBar, StartsWithItsDefaults) {
  TOxToolBar bar(nullptr);
  EXPECT_EQ(bar.Version(), "2.7.0.4");
  // The version cannot be written; the value stays the same.
  bar.SetVersion("9.9");
  EXPECT_EQ(bar.Version(), "2.7.0.4");
  EXPECT_EQ(bar.DockState(), TDockState::dsDocked);
  EXPECT_EQ(bar.DockAlign(), TDockAlign::daTop);
  EXPECT_EQ(bar.RowIndex(), -1);
  EXPECT_EQ(bar.Height(), 26);
  EXPECT_EQ(bar.Width(), 60);
  EXPECT_EQ(bar.TextAutoOptionMenu(), "Add or Remove Buttons");
  EXPECT_EQ(bar.TextOptionMenu(), "Options");
  EXPECT_EQ(bar.Persistence()->Section(), "UnDockedOxToolBars");
  EXPECT_EQ(bar.CurrentStyler(), bar.InternalStyler());
  EXPECT_EQ(bar.InternalStyler()->Name(), "InternalStyler");
  EXPECT_EQ(bar.ToolBarIndex(), -1);
  EXPECT_TRUE(bar.ShowHint());
  EXPECT_TRUE(bar.ControlStyle().Contains(TControlStyleFlag::csAcceptsControls));
  EXPECT_FALSE(bar.ControlStyle().Contains(TControlStyleFlag::csOpaque));
}

TEST(OxToolBar, AFreeToolBarTakesItsOwnStyler) {
  TForm form(nullptr);
  TOxToolBarOfficeStyler styler(nullptr);
  auto* bar = new TOxToolBar(&form);
  // Setting a styler registers the toolbar with it, so RegisteredCount becomes 1.
  bar->SetToolBarStyler(&styler);
  EXPECT_EQ(bar->CurrentStyler(), &styler);
  EXPECT_EQ(styler.RegisteredCount(), 1);

  // A plain parent turns ParentStyler off: the internal styler takes over.
  bar->SetParent(&form);
  // Parenting to a form and not a dock makes the bar free and turns ParentStyler off. That also
  // unregisters it from the styler.
  EXPECT_EQ(bar->DockState(), TDockState::dsFree);
  EXPECT_FALSE(bar->ParentStyler());
  EXPECT_EQ(bar->CurrentStyler(), bar->InternalStyler());
  EXPECT_EQ(styler.RegisteredCount(), 0);
  bar->SetToolBarStyler(&styler);
  EXPECT_EQ(bar->CurrentStyler(), &styler);

  // Styler changes reach the toolbar; its colour follows the styler's.
  styler.Color()->SetColor(clRed);
  // A colour change in the styler reaches the bar's own Color through its registration.
  EXPECT_EQ(bar->Color(), clRed);

  // A null styler brings back the internal one and unregisters the bar.
  bar->SetToolBarStyler(nullptr);
  EXPECT_EQ(bar->CurrentStyler(), bar->InternalStyler());
  EXPECT_EQ(styler.RegisteredCount(), 0);
  bar->SetToolBarStyler(&styler);
  // Deleting the bar while it is registered must leave the styler with no entries.
  delete bar;
  EXPECT_EQ(styler.RegisteredCount(), 0);
}

TEST(OxToolBar, AFreedStylerIsForgotten) {
  TOxToolBar bar(nullptr);
  auto* styler = new TOxToolBarOfficeStyler(nullptr);
  // ParentStyler is turned off first, then the outside styler is set.
  bar.SetParentStyler(false);
  bar.SetToolBarStyler(styler);
  delete styler;
  // The bar forgets a freed styler and falls back to its internal one.
  EXPECT_EQ(bar.ToolBarStyler(), nullptr);
  EXPECT_EQ(bar.CurrentStyler(), bar.InternalStyler());
}

TEST(OxToolBar, OnlyOneButtonIsHot) {
  TToolBarFixture f;
  TTestToolButton* a = f.Add();
  TTestToolButton* b = f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  a->SetHotState(true);
  // Only a hot button becomes the active drop-down button. Making another one active turns the
  // previous one's hot state off.
  bar->SetActiveDropDownButton(a);
  EXPECT_EQ(bar->ActiveDropDownButton(), a);
  b->SetHotState(true);
  bar->SetActiveDropDownButton(b);
  EXPECT_FALSE(a->GetHotState());
  EXPECT_EQ(bar->ActiveDropDownButton(), b);
  // A button that is no longer hot is forgotten only when it is the hot one.
  a->SetHotState(false);
  // A button that is not hot and not active changes nothing; only the active one is cleared.
  bar->SetActiveDropDownButton(a);
  EXPECT_EQ(bar->ActiveDropDownButton(), b);
  b->SetHotState(false);
  bar->SetActiveDropDownButton(b);
  EXPECT_EQ(bar->ActiveDropDownButton(), nullptr);
}

TEST(OxToolBar, HandleAndCaptionPropertiesReLayOut) {
  TToolBarFixture f;
  f.Add();
  TOxToolBar* bar = f.ToolBar.get();
  // One 22-pixel button plus 9 and 14 pixels of extra width gives 45.
  EXPECT_EQ(bar->Width(), 9 + 22 + 14);
  bar->SetShowCaption(true);
  // Showing the caption adds 16 to the default height of 26. Buttons then start at 16 + 2 = 18, or
  // at 2 when the caption is at the bottom.
  EXPECT_EQ(bar->Height(), 26 + 16);
  EXPECT_EQ(f.Buttons[0]->Top(), 18);
  bar->SetCaptionPosition(TCaptionPosition::cpBottom);
  EXPECT_EQ(f.Buttons[0]->Top(), 2);
  bar->SetCaptionPosition(TCaptionPosition::cpTop);
  bar->SetCaptionHeight(20);
  // With a 20-pixel caption on top, buttons start at 20 + 2 = 22.
  EXPECT_EQ(f.Buttons[0]->Top(), 22);
}

TEST(OxToolBar, WritingTheCaptionFontRepaints) {
  TCountingRepaints<TOxToolBar> bar(nullptr);
  TFont font;
  font.SetSize(14);
  bar.SetCaptionFont(&font);
  EXPECT_EQ(bar.CaptionFont()->Size(), 14);
  EXPECT_GT(bar.Invalidated, 0);
}

TEST(OxToolBar, RemoveUnfocusableControlsKeepsWhatCanTakeTheFocus) {
  TForm form(nullptr);
  auto* hint = new THintWindow(&form);
  auto* container = new TOxToolBarContainer(&form);
  auto* edit = new TEdit(&form);
  auto* button = new TButton(&form);
  auto* image = new TImage(&form);
  for (TControl* control : std::initializer_list<TControl*>{hint, container, edit, button, image})
    control->SetParent(&form);
  form.Show();
  // Disabled, so the edit cannot take the focus and must be removed.
  edit->SetEnabled(false);
  struct TCase {
    std::vector<TControl*> Given, Kept;
  };
  const TCase cases[] = {
      {{hint, container, edit, button}, {button}},
      {{button, image, edit}, {button, image}},  // windowless controls stay
      {{}, {}},
  };
  for (const TCase& c : cases) {
    TDbgList<TControl> list;
    for (TControl* control : c.Given) list.Add(control);
    RemoveUnfocusableControls(&list);
    EXPECT_EQ(std::vector<TControl*>(list.begin(), list.end()), c.Kept);
  }
  // A null list is accepted.
  RemoveUnfocusableControls(nullptr);
}
