// The enhanced controls under handlers that free them, and their links to
// other components freed either way round. Every control class the set
// registers takes the walk of tests/support/FreeingHandlers.h, with its own
// events (the selection, position, match, range error and button handlers)
// beside the framework's, each instance given what the inputs need to reach
// them; the page control's close button, its scroller, the mouse resting on
// a tab (the hot tracking's timer) and a tab dragged to a new order are
// inputs of its own, and the handlers of its buttons are among its events.
// The parts a control makes and shows to its callers (a button edit's
// buttons, a list's item hint) are freed by the caller first, and the
// control goes on without them.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
#include "components/controls/EcTabButtons.h"
#include "components/controls/EcTrkBar.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/ShortCuts.h"
#include "framework/core/SysUtils.h"
#include "tests/support/ComponentLinks.h"
#include "tests/support/ControlPlacement.h"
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

// Lets the program run for Milliseconds: the timers started meanwhile tick.
void RunFor(int Milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (std::chrono::steady_clock::now() < until) {
    GuiTest::ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TPoint TabCentre(TEcCustomTabControl& Tabs, int Index) {
  Tabs.EnsureLayout();
  const TRect r = Tabs.GetTabClientRect(Index);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The user's steps, each on what is still there: a handler of an earlier
// step may have freed the control (or its form), and the program goes on.
void Steps(TControl* Control, const std::vector<std::function<void(TControl* Control)>>& Each) {
  const TLiveGuard alive(Control);
  for (const auto& step : Each) {
    if (!alive) break;
    step(Control);
  }
  GuiTest::ProcessEvents();
}

// The mouse rests on a tab long enough for the hot tracking's timer, then
// leaves the program's windows.
void HoverOverATab(TControl* Control) {
  auto& pages = As<TEcPageControl>(Control);
  Steps(Control, {[&](TControl*) { GuiTest::MouseMove(&pages, TabCentre(pages, 1)); },
                  [](TControl*) { RunFor(150); }, [](TControl*) { GuiTest::MouseLeaveAll(); },
                  [](TControl*) { RunFor(150); }});
}

// The third tab dragged below the tabs, where the drag's scrolling timer
// starts, onto the first (the arrowhead shows), out of the control and back,
// and dropped there.
void DragATab(TControl* Control) {
  auto& pages = As<TEcPageControl>(Control);
  const TPoint from = TabCentre(pages, 2), onto = TabCentre(pages, 0);
  const TPoint below{pages.ClientWidth() / 2, pages.ClientHeight() - 5};
  Steps(Control, {[&](TControl*) { GuiTest::MouseMove(&pages, from); },
                  [&](TControl*) { GuiTest::MouseDown(&pages, from); },
                  [&](TControl*) { GuiTest::MouseMove(&pages, {from.X + 10, from.Y}); },
                  [&](TControl*) { GuiTest::MouseMove(&pages, below); }, [](TControl*) { RunFor(500); },
                  [&](TControl*) { GuiTest::MouseMove(&pages, onto); },
                  [&](TControl*) { GuiTest::MouseMove(&pages, {-40, -40}); },
                  [&](TControl*) { GuiTest::MouseMove(&pages, onto); },
                  [&](TControl*) { GuiTest::MouseUp(&pages, onto); }});
}

// A press held while the button repeats its clicks from its timer.
void HoldPressed(TControl* Control) {
  const TPoint centre{Control->ClientWidth() / 2, Control->ClientHeight() / 2};
  Steps(Control, {[&](TControl*) { GuiTest::MouseDown(Control, centre); }, [](TControl*) { RunFor(300); },
                  [&](TControl*) { GuiTest::MouseUp(Control, centre); }});
}

// Its list opened and closed by Key, which reaches the list as it holds
// the keyboard: Enter takes the item chosen, Escape cancels.
TFreeingInput ListClosedBy(const char* Name, int Key) {
  return {Name, [Key](TControl* Control) {
            auto& combo = As<TEcComboBox>(Control);
            Steps(Control, {[&](TControl*) { combo.SetFocus(); }, [&](TControl*) { combo.SetDroppedDown(true); },
                            [](TControl*) { GuiTest::ProcessEvents(); },
                            [](TControl*) { GuiTest::PressKeyInPopup(VK_DOWN); },
                            [Key](TControl*) { GuiTest::PressKeyInPopup(Key); }});
          }};
}

TFreeingInput ClickOnPairButton(const char* Name, TEcControlButton* (TEcButtonPair::*Button)() const) {
  return {Name, [Button](TControl* Control) {
            GuiTest::Click((As<TEcButtonPair>(Control).*Button)());
            GuiTest::ProcessEvents();
          }};
}

// The drawing hooks a subclass overrides, each told through an event once
// the control's own drawing is done, as a subclass that draws more does.
class THookedPanel : public TEcPanel {
public:
  using TEcPanel::TEcPanel;
  TNotifyEvent OnDrawCaption, OnDrawGrid;

protected:
  void DrawCaption(TRect R) override {
    TEcPanel::DrawCaption(R);
    Fire(OnDrawCaption, this);
  }
  void DrawGrid(const TRect& R) override {
    TEcPanel::DrawGrid(R);
    Fire(OnDrawGrid, this);
  }
};

class THookedStatusBar : public TEcStatusBar {
public:
  using TEcStatusBar::TEcStatusBar;
  TNotifyEvent OnDrawPaneFrame;

protected:
  void DrawPaneFrame(const TRect& R) override {
    TEcStatusBar::DrawPaneFrame(R);
    Fire(OnDrawPaneFrame, this);
  }
};

class THookedStatusPane : public TEcStatusPane {
public:
  using TEcStatusPane::TEcStatusPane;
  TNotifyEvent OnDrawPaneBorder;

protected:
  void DrawPaneBorder() override {
    TEcStatusPane::DrawPaneBorder();
    Fire(OnDrawPaneBorder, this);
  }
};

class THookedPageControl : public TEcPageControl {
public:
  using TEcPageControl::TEcPageControl;
  TNotifyEvent OnDrawDragArrows;

protected:
  void DrawDragArrows(const TRect& R) override {
    TEcPageControl::DrawDragArrows(R);
    Fire(OnDrawDragArrows, this);
  }
};

// A handler of a part the page control made and shows its callers (its
// close button, its scroller), hooked on that part.
template <class TPart, class E>
TFreeingHandler PartHandler(const String& Name, TPart* (TEcCustomTabControl::*Part)() const, E TPart::*Event) {
  const TFreeingHandler ofPart = Handler(Name, Event);
  const auto part = [Part](TControl* Control) { return (As<TEcPageControl>(Control).*Part)(); };
  return {Name,
          [ofPart, part](TControl* Control, std::function<void()> Free) { ofPart.Hook(part(Control), std::move(Free)); },
          [ofPart, part](TControl* Control, std::function<void()> Fired) {
            ofPart.Replace(part(Control), std::move(Fired));
          }};
}

// Each half of the scroller clicked, the right one first.
void ClickTheScroller(TControl* Control) {
  auto& pages = As<TEcPageControl>(Control);
  pages.EnsureLayout();
  pages.PositionButtons();
  TEcTabScroller* scroller = pages.Scroller();
  ASSERT_NE(scroller, nullptr) << "the tabs fit: no scroller";
  const int y = scroller->Height() / 2;
  Steps(Control, {[=](TControl*) { GuiTest::ClickAt(scroller, {scroller->Width() * 3 / 4, y}); },
                  [=](TControl*) { GuiTest::ClickAt(scroller, {scroller->Width() / 4, y}); }});
}

void ClickTheCloseButton(TControl* Control) {
  auto& pages = As<TEcPageControl>(Control);
  pages.EnsureLayout();
  pages.PositionButtons();
  GuiTest::Click(pages.CloseButton());
  GuiTest::ProcessEvents();
}

// The page control made larger while this page is behind another, then the
// page's tab clicked.
void ShownAfterItsControlGrew(TControl* Control) {
  TEcPageControl* pages = As<TEcTabSheet>(Control).PageControl();
  const TRect grown = Bounds(pages->Left(), pages->Top(), pages->Width() + 37, pages->Height() + 23);
  Steps(Control, {[&](TControl*) { pages->SetBounds(grown.Left, grown.Top, grown.Width(), grown.Height()); },
                  [&](TControl*) { GuiTest::ClickAt(pages, TabCentre(*pages, 1)); }});
}

// A handler of a page's control that frees one of the page's holders (the
// page first) while the control walks its pages: choosing the tab a click
// asks for, painting the tabs, moving a dragged page. Once the page is gone,
// the control's list no longer holds it.
template <typename E>
TFreeingHandler PageControlHandler(const String& Name, E TEcCustomTabControl::*Event) {
  const TFreeingHandler ofControl = Handler(Name, Event);
  return {Name,
          [ofControl](TControl* Control, std::function<void()> Free) {
            TEcTabSheet* page = &As<TEcTabSheet>(Control);
            TEcPageControl* pages = page->PageControl();
            ofControl.Hook(pages, [Free, page, pageAlive = TLiveGuard(page), pages = TWeakRef<TEcPageControl>(pages)] {
              const bool wasAlive = pageAlive.Alive();
              Free();
              if (!wasAlive || pageAlive || !pages) return;
              // The freed page is compared with, never read.
              for (int i = 0; i < pages->GetPageCount(); ++i)
                EXPECT_NE(pages->GetPage(i), page) << "the page control still lists a freed page";
            });
          },
          [ofControl](TControl* Control, std::function<void()> Fired) {
            ofControl.Replace(As<TEcTabSheet>(Control).PageControl(), std::move(Fired));
          }};
}

// An input given to the page's control.
TFreeingInput OnThePageControl(const char* Name, void (*Give)(TEcPageControl& Pages)) {
  return {Name, [Give](TControl* Control) { Give(*As<TEcTabSheet>(Control).PageControl()); }};
}

// Each tab clicked in turn.
void ClickEachTab(TEcPageControl& Pages) {
  const std::vector<TPoint> tabs{TabCentre(Pages, 0), TabCentre(Pages, 1), TabCentre(Pages, 2)};
  std::vector<std::function<void(TControl*)>> clicks;
  for (const TPoint at : tabs) clicks.push_back([at](TControl* Control) { GuiTest::ClickAt(Control, at); });
  Steps(&Pages, clicks);
}

std::vector<TFreeingCase> Cases() {
  auto plain = [](const TMetaClass* Class) { return TFreeingCase{Class}; };
  return {
      // Unthemed, in simple status: its own painting goes on after the
      // panel's, which fires OnPaint.
      {TEcStatusBar::StaticClass(),
       {Handler("OnPaint", &TEcStatusBar::OnPaint)},
       [](TControl* Control) {
         auto& bar = As<TEcStatusBar>(Control);
         bar.SetVisualStyle(vsClassic);
         bar.SetSimpleStatus(true);
         bar.SetSimpleCaption("Ready");
       }},
      plain(TEcStatusPane::StaticClass()),
      plain(TEcFieldStatus::StaticClass()),
      plain(TEcSeparator::StaticClass()),
      // Both buttons shown, each clicked.
      {TEcButtonPair::StaticClass(),
       {Handler("OnButtonClick", &TEcButtonPair::OnButtonClick),
        Handler("OnAltBtnClick", &TEcButtonPair::OnAltBtnClick)},
       [](TControl* Control) {
         As<TEcButtonPair>(Control).AltButton()->SetVisible(true);
         As<TEcButtonPair>(Control).PositionButtons();
       },
       {},
       {},
       {ClickOnPairButton("clicking its main button", &TEcButtonPair::MainButton),
        ClickOnPairButton("clicking its alternate button", &TEcButtonPair::AltButton)}},
      // Its percent set by the program.
      {TEcProgressBar::StaticClass(),
       {Handler("OnChange", &TEcProgressBar::OnChange)},
       {},
       {},
       {},
       {{"setting its percent", [](TControl* Control) { As<TEcProgressBar>(Control).SetPercent(40); }}}},
      plain(TEcLabel::StaticClass()),
      plain(TEcURLLabel::StaticClass()),
      {TEcPanel::StaticClass(), {Handler("OnPaint", &TEcPanel::OnPaint)}},
      // Only the custom style paints as a panel, firing OnPaint.
      {TEcGroupBox::StaticClass(),
       {Handler("OnPaint", &TEcGroupBox::OnPaint)},
       [](TControl* Control) { As<TEcGroupBox>(Control).SetGroupStyle(gsCustom); }},
      {TEcPageControl::StaticClass(),
       {Handler("OnChanging", &TEcPageControl::OnChanging), Handler("OnChange", &TEcPageControl::OnChange),
        Handler("OnPageChange", &TEcPageControl::OnPageChange), Handler("OnTabClick", &TEcPageControl::OnTabClick),
        Handler("OnPaintBackground", &TEcPageControl::OnPaintBackground),
        Handler("OnPaintCardBackground", &TEcPageControl::OnPaintCardBackground),
        Handler("OnPaintTabBackground", &TEcPageControl::OnPaintTabBackground)},
       ThreePages},
      // Its tabs closed, hovered and dragged to a new order: the handlers
      // the close button, the hot tracking's timer, the tab colours' paint
      // and the drag reach.
      {TEcPageControl::StaticClass(),
       {Handler("OnClose", &TEcPageControl::OnClose),
        PartHandler("CloseButton.OnClose", &TEcCustomTabControl::CloseButton, &TEcTabCloseButton::OnClose),
        Handler("OnTabOrderChange", &TEcPageControl::OnTabOrderChange),
        Handler("OnGetTextColor", &TEcPageControl::OnGetTextColor),
        Handler("OnMouseEnter", &TControl::OnMouseEnter), Handler("OnMouseLeave", &TControl::OnMouseLeave),
        Handler("OnStartDrag", &TControl::OnStartDrag), Handler("OnDragOver", &TControl::OnDragOver),
        Handler("OnDragDrop", &TControl::OnDragDrop), Handler("OnEndDrag", &TControl::OnEndDrag)},
       [](TControl* Control) {
         ThreePages(Control);
         auto& pages = As<TEcPageControl>(Control);
         pages.SetTabWidth(30);  // every tab shown beside the close button
         pages.SetShowCloseButton(true);
         pages.SetAllowTabDragging(true);
         pages.OnClose = [](TObject*, bool& Allow) { Allow = true; };
       },
       {},
       {},
       {{"clicking its close button", ClickTheCloseButton},
        {"hovering over a tab", HoverOverATab},
        {"dragging a tab", DragATab}}},
      // Tabs too wide to fit (the layout makes the scroller): each half of
      // the scroller clicked.
      {TEcPageControl::StaticClass(),
       {PartHandler("Scroller.OnUpRightClick", &TEcCustomTabControl::Scroller, &TEcTabScroller::OnUpRightClick),
        PartHandler("Scroller.OnDownLeftClick", &TEcCustomTabControl::Scroller, &TEcTabScroller::OnDownLeftClick)},
       [](TControl* Control) {
         ThreePages(Control);
         auto& pages = As<TEcPageControl>(Control);
         pages.SetTabWidth(400);
         pages.EnsureLayout();
         pages.PositionButtons();
       },
       {},
       {},
       {{"clicking its scroller", ClickTheScroller}}},
      // The drawing hooks of a subclass: the grid shown, the bar in simple
      // status, a tab dragged onto another (the arrowhead drawn and erased).
      {TEcPanel::StaticClass(),
       {Handler("DrawCaption", &THookedPanel::OnDrawCaption), Handler("DrawGrid", &THookedPanel::OnDrawGrid)},
       [](TControl* Control) {
         As<THookedPanel>(Control).SetShowGrid(true);
         As<THookedPanel>(Control).SetCaption("Mods");
       },
       [] { return new THookedPanel(nullptr); }},
      {TEcStatusBar::StaticClass(),
       {Handler("DrawPaneFrame", &THookedStatusBar::OnDrawPaneFrame)},
       [](TControl* Control) {
         auto& bar = As<THookedStatusBar>(Control);
         bar.SetVisualStyle(vsClassic);
         bar.SetSimpleStatus(true);
       },
       [] { return new THookedStatusBar(nullptr); }},
      {TEcStatusPane::StaticClass(),
       {Handler("DrawPaneBorder", &THookedStatusPane::OnDrawPaneBorder)},
       {},
       [] { return new THookedStatusPane(nullptr); }},
      {TEcPageControl::StaticClass(),
       {Handler("DrawDragArrows", &THookedPageControl::OnDrawDragArrows)},
       [](TControl* Control) {
         ThreePages(Control);
         As<THookedPageControl>(Control).SetTabWidth(30);  // every tab shown
         As<THookedPageControl>(Control).SetAllowTabDragging(true);
       },
       [] { return new THookedPageControl(nullptr); },
       {},
       {{"dragging a tab", DragATab}}},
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
      // A page behind another, shown by its tab after its control grew: it
      // is laid out at the new size only then, which reaches its OnResize.
      {TEcTabSheet::StaticClass(),
       {},
       {},
       {},
       [](TControl* Control, TCustomForm* Form) {
         auto* pages = new TEcPageControl(Form);
         pages->SetBounds(10, 40, 190, 150);
         pages->SetParent(Form);
         auto* front = new TEcTabSheet(pages);
         front->SetCaption("Mods");
         front->SetPageControl(pages);
         auto& page = As<TEcTabSheet>(Control);
         page.SetCaption("Showrooms");
         page.SetPageControl(pages);
         pages->SetActivePage(front);
       },
       {{"shown by its tab after its page control grew", ShownAfterItsControlGrew}}},
      // The middle of three pages, freed (or a holder of it) by a handler
      // of its control while the control walks the pages.
      {TEcTabSheet::StaticClass(),
       {PageControlHandler("OnChanging", &TEcCustomTabControl::OnChanging),
        PageControlHandler("OnChange", &TEcCustomTabControl::OnChange),
        PageControlHandler("OnPageChange", &TEcCustomTabControl::OnPageChange),
        PageControlHandler("OnTabClick", &TEcCustomTabControl::OnTabClick),
        PageControlHandler("OnTabOrderChange", &TEcCustomTabControl::OnTabOrderChange),
        PageControlHandler("OnGetTextColor", &TEcCustomTabControl::OnGetTextColor),
        PageControlHandler("OnPaintTabBackground", &TEcCustomTabControl::OnPaintTabBackground)},
       {},
       {},
       [](TControl* Control, TCustomForm* Form) {
         auto* pages = new TEcPageControl(Form);
         pages->SetBounds(10, 40, 190, 150);
         pages->SetParent(Form);
         pages->SetTabWidth(30);  // every tab shown
         pages->SetAllowTabDragging(true);
         TEcTabSheet* const each[] = {new TEcTabSheet(pages), &As<TEcTabSheet>(Control), new TEcTabSheet(pages)};
         const char* const captions[] = {"Mods", "Showrooms", "Settings"};
         for (int i = 0; i < 3; ++i) {
           each[i]->SetCaption(captions[i]);
           each[i]->SetPageControl(pages);
         }
         pages->SetActivePageIndex(0);
         pages->EnsureLayout();
       },
       {OnThePageControl("clicking each tab", ClickEachTab),
        OnThePageControl("dragging a tab", [](TEcPageControl& Pages) { DragATab(&Pages); })}},
      plain(TEcCheckBox::StaticClass()),
      {TEcCheckGroup::StaticClass(),
       {Handler("OnChange", &TEcCheckGroup::OnChange)},
       [](TControl* Control) { Items(As<TEcCheckGroup>(Control).Items()); },
       {},
       {},
       {{"clicking an item",
         [](TControl* Control) {
           GuiTest::Click(As<TEcCheckGroup>(Control).GetItemCheck(1));
           GuiTest::ProcessEvents();
         }}}},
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
      // Its list opened and closed, its choice taken or cancelled.
      {TEcComboBox::StaticClass(),
       {Handler("OnSelEndOk", &TEcComboBox::OnSelEndOk), Handler("OnSelEndCancel", &TEcComboBox::OnSelEndCancel),
        Handler("OnDropDown", &TCustomComboBox::OnDropDown),
        Handler("OnCloseUp", &TCustomComboBox::OnCloseUp)},
       [](TControl* Control) {
         auto& combo = As<TEcComboBox>(Control);
         combo.SetStyle(TComboBoxStyle::csDropDownList);
         Items(combo.Items());
       },
       {},
       {},
       {ListClosedBy("choosing from its list", VK_RETURN), ListClosedBy("cancelling its list", VK_ESCAPE),
        {"its list opened and closed by the program", [](TControl* Control) {
           auto& combo = As<TEcComboBox>(Control);
           Steps(Control, {[&](TControl*) { combo.SetDroppedDown(true); }, [](TControl*) { GuiTest::ProcessEvents(); },
                           [&](TControl*) { combo.SetDroppedDown(false); }});
         }}}},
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
      // Repeating its clicks while held: its timer fires OnClick.
      {TEcControlButton::StaticClass(),
       {},
       [](TControl* Control) {
         auto& button = As<TEcControlButton>(Control);
         button.SetRepeatClicks(true);
         button.SetInitialDelay(100);
         button.SetDelay(50);
       },
       {},
       {},
       {{"held pressed while it repeats", HoldPressed}}},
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

String CaseName(const testing::TestParamInfo<std::size_t>& Info) {
  return std::to_string(Info.param) + "_" + Cases()[Info.param].Class->ClassName();
}

INSTANTIATE_TEST_SUITE_P(EachCase, EcFreeingWalkOfEachCase, testing::Range<std::size_t>(0, Cases().size()), CaseName);

// The same classes and inputs, with a handler that sets its own event to
// another handler, freeing what it captured, and then reads its captures:
// the event must be fired from a copy that lives through the call.
class EcReplacingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(EcReplacingWalk, AHandlerMaySetItsOwnEventWhileItRuns) {
  EXPECT_FALSE(WalkReplacingHandlers({Cases()[GetParam()]}).empty()) << "no input fired any handler";
}

INSTANTIATE_TEST_SUITE_P(EachCase, EcReplacingWalk, testing::Range<std::size_t>(0, Cases().size()), CaseName);

// The active page can only be a page of the control's own (a fresh page is
// refused); a page that goes leaves its control through its own list.
TEST(EcComponentLinks, ALinkToAnotherComponentIsUndoneFromBothEndsWhenEitherGoes) {
  EXPECT_EQ(WalkComponentLinks(EcClasses()), std::set<String>{"TEcPageControl.ActivePage"});
}

namespace {

// A part a control makes and owns but shows to its callers, who may free
// it: the control goes on without it.
struct THandedOutPart {
  const char* Name;
  std::function<TWinControl*(TForm* Form)> Make;
  std::function<TComponent*(TWinControl* Holder)> Part;
  // What the user and the program do to the holder afterwards.
  std::function<void(TWinControl* Holder)> Use;
};

// Resized, disabled and enabled again, recoloured, repainted and hovered.
void UseAsAUserAndTheProgramDo(TWinControl* Holder) {
  Holder->SetBounds(Holder->Left(), Holder->Top(), Holder->Width() + 20, Holder->Height() + 4);
  Holder->SetEnabled(false);
  Holder->SetEnabled(true);
  Holder->SetColor(clInfoBk);
  Holder->Repaint();
  GuiTest::MouseMove(Holder, {Holder->ClientWidth() - 5, Holder->ClientHeight() / 2});
  GuiTest::MouseMove(Holder, {5, 5});
  GuiTest::ProcessEvents();
}

TEcButtonEdit* ButtonEdit(TForm* Form) {
  auto* edit = PlacedOn<TEcButtonEdit>(Form, Bounds(10, 10, 150, 21));
  edit->SetButtonVisible(TEcCustomButtonEdit::AltIndex, true);
  return edit;
}

void UseTheButtonEdit(TWinControl* Holder) {
  auto* edit = static_cast<TEcButtonEdit*>(Holder);
  UseAsAUserAndTheProgramDo(edit);
  edit->SetFlatButtons(true);
  edit->SetReadOnly(true);
  edit->SetReadOnly(false);
  edit->SetFocus();
  GuiTest::PressKey(VK_F4);
  GuiTest::ProcessEvents();
}

// Its second item too long for it: the mouse over it shows the item's hint.
TEcListBox* ListWithALongItem(TForm* Form) {
  auto* list = PlacedOn<TEcListBox>(Form, Bounds(10, 10, 120, 80));
  list->Items()->Add("F1 1979");
  list->Items()->Add("A mod name far too long to be shown whole in this narrow list box");
  return list;
}

TComponent* ItsItemHint(TWinControl* Holder) {
  auto* list = static_cast<TEcListBox*>(Holder);
  const TRect wide = list->ItemRect(1);
  GuiTest::MouseMove(list, {wide.Left + 5, wide.Top + 3});
  return list->ItemHintWindow();
}

void HoverTheItems(TWinControl* Holder) {
  auto* list = static_cast<TEcListBox*>(Holder);
  for (int item : {1, 0, 1}) {
    const TRect r = list->ItemRect(item);
    GuiTest::MouseMove(list, {r.Left + 5, r.Top + 3});
  }
  list->SetShowItemHints(false);
  UseAsAUserAndTheProgramDo(list);
}

const THandedOutPart kOwnedParts[] = {
    {"button pair's main button", [](TForm* Form) { return PlacedOn<TEcButtonPair>(Form, Bounds(10, 10, 34, 21)); },
     [](TWinControl* Holder) -> TComponent* { return static_cast<TEcButtonPair*>(Holder)->MainButton(); },
     [](TWinControl* Holder) {
       UseAsAUserAndTheProgramDo(Holder);
       static_cast<TEcButtonPair*>(Holder)->SetFlat(true);
     }},
    {"button pair's alternate button",
     [](TForm* Form) { return PlacedOn<TEcButtonPair>(Form, Bounds(10, 10, 34, 21)); },
     [](TWinControl* Holder) -> TComponent* { return static_cast<TEcButtonPair*>(Holder)->AltButton(); },
     [](TWinControl* Holder) {
       UseAsAUserAndTheProgramDo(Holder);
       static_cast<TEcButtonPair*>(Holder)->SetFlat(true);
     }},
    {"button edit's button pair", ButtonEdit,
     [](TWinControl* Holder) -> TComponent* { return static_cast<TEcButtonEdit*>(Holder)->ButtonPair(); },
     UseTheButtonEdit},
    {"button edit's main button", ButtonEdit,
     [](TWinControl* Holder) -> TComponent* {
       return static_cast<TEcButtonEdit*>(Holder)->ButtonPair()->MainButton();
     },
     UseTheButtonEdit},
    {"list box's item hint", ListWithALongItem, ItsItemHint, HoverTheItems},
};

}  // namespace

TEST(EcComponentLinks, AControlGoesOnWithoutAPartOfItsOwnThatItsCallerFreed) {
  for (const THandedOutPart& row : kOwnedParts) {
    SCOPED_TRACE(row.Name);
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 200);
    TWinControl* holder = row.Make(&form);
    form.Show();
    GuiTest::ProcessEvents();
    TComponent* part = row.Part(holder);
    ASSERT_NE(part, nullptr);
    delete part;
    EXPECT_NO_THROW(row.Use(holder));
  }
}

// A page and its page control list each other. The control freed first
// takes its pages along, its children; a page freed first leaves the
// control's list, and the control goes on over the others.
TEST(EcComponentLinks, APageFreedFirstLeavesItsPageControl) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 320, 200);
  auto* pages = PlacedOn<TEcPageControl>(&form, Bounds(10, 10, 250, 150));
  for (const char* caption : {"Mods", "Showrooms", "Settings"}) {
    auto* page = new TEcTabSheet(&form);
    page->SetCaption(caption);
    page->SetPageControl(pages);
  }
  pages->SetActivePageIndex(1);
  form.Show();
  GuiTest::ProcessEvents();
  delete pages->GetPage(1);
  ASSERT_EQ(pages->GetPageCount(), 2);
  pages->SetActivePageIndex(1);
  pages->SelectNextPage(true);
  pages->Repaint();
  GuiTest::ProcessEvents();
  EXPECT_EQ(pages->ActivePage(), pages->GetPage(0));
}

// The buttons a tab control makes and shows to its callers: a caller that
// takes one over keeps it after the control goes, and the button, repainted
// and clicked, reads nothing of the control.
TEST(EcComponentLinks, ATabButtonTakenOverByItsCallerOutlivesItsTabControl) {
  const struct {
    const char* Name;
    std::function<TControl*(TEcPageControl& Pages)> Button;
  } rows[] = {
      {"close button", [](TEcPageControl& Pages) -> TControl* { return Pages.CloseButton(); }},
      {"menu button", [](TEcPageControl& Pages) -> TControl* { return Pages.MenuButton(); }},
      {"scroller", [](TEcPageControl& Pages) -> TControl* { return Pages.Scroller(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 200);
    auto* pages = PlacedOn<TEcPageControl>(&form, Bounds(10, 10, 200, 150));
    for (int i = 0; i < 8; ++i) {
      auto* page = new TEcTabSheet(pages);
      page->SetCaption("Showroom " + IntToStr(i));
      page->SetPageControl(pages);
    }
    pages->SetActivePageIndex(0);
    pages->SetShowCloseButton(true);
    pages->SetShowMenuButton(true);
    pages->OnClose = [](TObject*, bool& Allow) { Allow = true; };
    form.Show();
    GuiTest::ProcessEvents();
    pages->EnsureLayout();
    pages->PositionButtons();
    TControl* button = row.Button(*pages);
    ASSERT_NE(button, nullptr);
    pages->RemoveComponent(button);
    form.InsertComponent(button);
    button->SetParent(&form);
    button->SetBounds(250, 10, 30, 16);
    delete pages;
    button->Repaint();
    GuiTest::ProcessEvents();
    for (const TPoint at : {TPoint{5, 8}, TPoint{25, 8}}) GuiTest::ClickAt(button, at);
    GuiTest::ProcessEvents();
  }
}
