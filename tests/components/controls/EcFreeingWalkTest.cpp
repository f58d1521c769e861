// The enhanced controls under handlers that free them, and their links to
// other components freed either way round. Every control class the set
// registers takes the walk of tests/support/FreeingHandlers.h, with its own
// events (the selection, position, match, range error and button handlers)
// beside the framework's, each instance given what the inputs need to reach
// them. The handlers that only a click on a child (the page control's close
// button, the button pair's buttons) or a drag reaches are freed from in
// EcFreedByHandlerTest.cpp.

#include <gtest/gtest.h>

#include "components/controls/EcBckgnd.h"
#include "components/controls/EcBtnEdt.h"
#include "components/controls/EcButton.h"
#include "components/controls/EcClasses.h"
#include "components/controls/EcCmboBx.h"
#include "components/controls/EcCtlBtn.h"
#include "components/controls/EcEdit.h"
#include "components/controls/EcLabel.h"
#include "components/controls/EcLstBox.h"
#include "components/controls/EcNumEdit.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcPanel.h"
#include "components/controls/EcPrgres.h"
#include "components/controls/EcRadChk.h"
#include "components/controls/EcRadGrp.h"
#include "components/controls/EcStatus.h"
#include "components/controls/EcTrkBar.h"
#include "framework/controls/ShortCuts.h"
#include "tests/support/ComponentLinks.h"
#include "tests/support/FreeingHandlers.h"

using namespace testing_support;

namespace {

template <class T>
T& As(TControl* Control) {
  return dynamic_cast<T&>(*Control);
}

// Three pages: the arrows move between them.
void ThreePages(TControl* Control) {
  auto& pages = As<TEcPageControl>(Control);
  for (const char* caption : {"Mods", "Showrooms", "Settings"}) {
    auto* page = new TEcTabSheet(&pages);
    page->SetCaption(caption);
    page->SetPageControl(&pages);
  }
  pages.SetActivePageIndex(0);
}

// Items a typed "a" finds.
void Items(TStrings* Items) {
  for (const char* item : {"Alpha", "Beta", "Gamma"}) Items->Add(item);
}

std::vector<TFreeingCase> Cases() {
  auto plain = [](const TMetaClass* Class) { return TFreeingCase{Class}; };
  return {
      plain(TEcStatusBar::StaticClass()),
      plain(TEcStatusPane::StaticClass()),
      plain(TEcFieldStatus::StaticClass()),
      plain(TEcProgressBar::StaticClass()),
      plain(TEcSeparator::StaticClass()),
      plain(TEcButtonPair::StaticClass()),
      plain(TEcLabel::StaticClass()),
      plain(TEcURLLabel::StaticClass()),
      {TEcPanel::StaticClass(), {Handler("OnPaint", &TEcPanel::OnPaint)}},
      plain(TEcGroupBox::StaticClass()),
      {TEcPageControl::StaticClass(),
       {Handler("OnChanging", &TEcPageControl::OnChanging), Handler("OnChange", &TEcPageControl::OnChange),
        Handler("OnPageChange", &TEcPageControl::OnPageChange), Handler("OnTabClick", &TEcPageControl::OnTabClick),
        Handler("OnPaintBackground", &TEcPageControl::OnPaintBackground),
        Handler("OnPaintCardBackground", &TEcPageControl::OnPaintCardBackground),
        Handler("OnPaintTabBackground", &TEcPageControl::OnPaintTabBackground)},
       ThreePages},
      // A page shows only as the active page of its control.
      {TEcTabSheet::StaticClass(),
       {Handler("OnPaintBackground", &TEcTabSheet::OnPaintBackground)},
       {},
       {},
       [](TControl* Control, TCustomForm* Form) {
         auto* pages = new TEcPageControl(Form);
         pages->SetBounds(10, 40, 190, 150);
         pages->SetParent(Form);
         auto& page = As<TEcTabSheet>(Control);
         page.SetPageControl(pages);
         pages->SetActivePage(&page);
       }},
      plain(TEcCheckBox::StaticClass()),
      {TEcCheckGroup::StaticClass(), {},
       [](TControl* Control) { Items(As<TEcCheckGroup>(Control).Items()); }},
      {TEcEdit::StaticClass(), {Handler("OnChange", &TCustomEdit::OnChange)}},
      {TEcMemo::StaticClass(),
       {Handler("OnChange", &TCustomEdit::OnChange), Handler("OnLineColChange", &TEcMemo::OnLineColChange),
        Handler("OnClipboardChange", &TEcMemo::OnClipboardChange)}},
      plain(TEcButton::StaticClass()),
      plain(TEcBitBtn::StaticClass()),
      {TEcListBox::StaticClass(),
       {Handler("OnMatch", &TEcListBox::OnMatch)},
       [](TControl* Control) { Items(As<TEcListBox>(Control).Items()); }},
      // Drawn by its owner: each item painted reaches the handler.
      {TEcListBox::StaticClass(),
       {Handler("OnDrawItem", &TEcListBox::OnDrawItem)},
       [](TControl* Control) {
         auto& list = As<TEcListBox>(Control);
         list.SetStyle(TListBoxStyle::lbOwnerDrawFixed);
         Items(list.Items());
       }},
      // Editable with a text of no item: "a" completes to an item, the focus
      // leaving finds the text in no item.
      {TEcComboBox::StaticClass(),
       {Handler("OnChange", &TCustomComboBox::OnChange), Handler("OnMatch", &TEcComboBox::OnMatch),
        Handler("OnNotInList", &TEcComboBox::OnNotInList)},
       [](TControl* Control) {
         auto& combo = As<TEcComboBox>(Control);
         Items(combo.Items());
         combo.SetText("Delta");
       }},
      // Out of its range and not yet formatted: the focus entering formats
      // it, the focus leaving finds it out of range. Out of the tab order,
      // it keeps its text until an input focuses it.
      {TEcNumericEdit::StaticClass(),
       {Handler("OnChange", &TCustomEdit::OnChange), Handler("OnRangeError", &TEcNumericEdit::OnRangeError)},
       [](TControl* Control) {
         auto& edit = As<TEcNumericEdit>(Control);
         edit.SetTabStop(false);
         edit.SetMax(10);
         edit.SetText("050");
       }},
      // Enter and Escape click its two buttons.
      {TEcButtonEdit::StaticClass(),
       {Handler("OnButtonClick", &TEcButtonEdit::OnButtonClick),
        Handler("OnAltBtnClick", &TEcButtonEdit::OnAltBtnClick), Handler("OnChange", &TCustomEdit::OnChange)},
       [](TControl* Control) {
         auto& edit = As<TEcButtonEdit>(Control);
         edit.SetButtonVisible(TEcCustomButtonEdit::AltIndex, true);
         edit.SetButtonShortCut(TEcCustomButtonEdit::MainIndex, ShortCut(VK_RETURN, {}));
         edit.SetButtonShortCut(TEcCustomButtonEdit::AltIndex, ShortCut(VK_ESCAPE, {}));
       }},
      plain(TEcControlButton::StaticClass()),
      {TEcTrackBar::StaticClass(),
       {Handler("OnChanging", &TEcTrackBar::OnChanging), Handler("OnChange", &TEcTrackBar::OnChange)}},
      // Its ticks drawn by its owner: each tick painted reaches the handler.
      {TEcTrackBar::StaticClass(),
       {Handler("OnDrawTick", &TEcTrackBar::OnDrawTick)},
       [](TControl* Control) { As<TEcTrackBar>(Control).SetTickStyle(tkOwnerDraw); }},
  };
}

}  // namespace

TEST(EcFreeingWalk, EveryControlClassHasACase) { ExpectEveryControlClassHasAFreeingCase(EcClasses(), Cases()); }

// One test per case, so that the walk's rows run in parallel.
class EcFreeingWalkOfEachCase : public testing::TestWithParam<std::size_t> {};

TEST_P(EcFreeingWalkOfEachCase, EveryControlStopsWhereAHandlerFreesItOrAnyOfItsHolders) {
  EXPECT_FALSE(WalkFreeingHandlers({Cases()[GetParam()]}).empty()) << "no input fired any handler";
}

INSTANTIATE_TEST_SUITE_P(EachCase, EcFreeingWalkOfEachCase, testing::Range<std::size_t>(0, Cases().size()),
                         [](const testing::TestParamInfo<std::size_t>& Info) {
                           return std::to_string(Info.param) + "_" + Cases()[Info.param].Class->ClassName();
                         });

// The active page can only be a page of the control's own (a fresh page is
// refused); a page that goes leaves its control through its own list.
TEST(EcComponentLinks, ALinkToAnotherComponentIsUndoneFromBothEndsWhenEitherGoes) {
  EXPECT_EQ(WalkComponentLinks(EcClasses()), std::set<String>{"TEcPageControl.ActivePage"});
}
