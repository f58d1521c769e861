// A handler may free the control that fires it or what holds it, and a
// component may be freed while others still know it: in each case nothing
// reads the freed object afterwards (the sanitizer build reports any read).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "components/office/DBOxGlowButton.h"
#include "components/office/OxATBPopup.h"
#include "components/office/OxClasses.h"
#include "components/office/OxCompactWindow.h"
#include "components/office/OxDockPanel.h"
#include "components/office/OxFloatingWindow.h"
#include "components/office/OxGlowMenuButton.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarContainer.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Menus.h"
#include "framework/controls/Messages.h"
#include "framework/core/EventLoop.h"
#include "framework/graphics/ImgList.h"
#include "support/ProcessUntil.h"
#include "tests/components/office/FreeingScene.h"
#include "tests/components/office/OxToolBarTestSupport.h"
#include "tests/support/ComponentLinks.h"
#include "tests/support/FreeingHandlers.h"

namespace {

using testing_support::ProcessUntil;

// Presses on the toolbar at client point At, which starts its drag, and
// runs Steps inside the drag (or once the press is over, when it started
// none).
void PressAndDrag(TOxToolBar* Bar, const TPoint& At, const std::function<void()>& Steps) {
  bool pressed = false, done = false;
  std::function<void()> once = [&] {
    if (!pressed && !Bar->IsDragging()) return EventLoop::PostToMainThread(once);
    Steps();
    done = true;
  };
  EventLoop::PostToMainThread(once);
  GuiTest::MouseDown(Bar, At);
  pressed = true;
  ASSERT_TRUE(ProcessUntil([&] { return done; }));
}

// Drags the toolbar from client point At to screen point To and lets go
// there: on the toolbar, or on the form when the move freed it.
void DragTo(TScene& Scene, TOxToolBar* Bar, const TPoint& At, const TPoint& To) {
  const TLiveGuard alive(Bar);
  PressAndDrag(Bar, At, [&] {
    GuiTest::MouseMove(Bar, Bar->ScreenToClient(To));
    if (alive) GuiTest::MouseUp(Bar, Bar->ScreenToClient(To));
    else GuiTest::MouseUp(Scene.Form.get(), Scene.Form->ScreenToClient(To));
  });
}

TPoint Grip(const TOxToolBar* Bar) { return {3, Bar->Height() / 2}; }

void HideCompactWindowFreeing(TScene& S, bool FreeToolBar) {
  TOxToolBar* bar = S.ToolBar();
  S.Show();
  auto* window = new TCompactWindow(bar);
  window->SetBounds(50, 50, 120, 60);
  auto* button = S.Button<TOxGlowButton>(S.Form.get());
  button->SetBounds(10, 100, 80, 24);
  button->SetStyle(TOxButtonStyle::bsCheck);
  button->SetDown(true);
  window->SetDropDownButton(button);
  window->Show();
  GuiTest::ProcessEvents();
  button->Repaint();
  GuiTest::ProcessEvents();
  // Only the paint of the button let up as the window hides frees: the
  // window has done all the rest of its hiding by then.
  auto hiding = std::make_shared<bool>(true);
  const TNotifyEvent free = FreeToolBar ? S.FreesOnce(bar) : S.FreesOnce(window);
  button->OnDrawButton = [free, hiding, button](auto&&...) {
    if (*hiding && !button->Down()) free(nullptr);
  };
  window->Hide();
  *hiding = false;
  GoOn(S);
}

// A toolbar styler's font or picture tells its own change handler as a
// setter copies into it; the handler frees the styler a toolbar uses.
void SetToolBarStylerPartFreeing(TScene& S, const std::function<TNotifyEvent&(TCustomOxToolBarStyler*)>& Watched,
                                 const std::function<void(TCustomOxToolBarStyler*)>& Set) {
  auto* styler = new TOxToolBarOfficeStyler(S.Form.get());
  S.ToolBar()->SetToolBarStyler(styler);
  S.Show();
  Watched(styler) = S.FreesOnce(styler);
  Set(styler);
  GoOn(S);
}

void SetToolBarStylerFontFreeing(TScene& S, TFont* (TCustomOxToolBarStyler::*Font)() const,
                                 void (TCustomOxToolBarStyler::*SetFont)(const TFont*)) {
  SetToolBarStylerPartFreeing(
      S, [Font](TCustomOxToolBarStyler* Styler) -> TNotifyEvent& { return (Styler->*Font)()->OnChange; },
      [SetFont](TCustomOxToolBarStyler* Styler) {
        TFont font;
        font.SetSize(21);
        (Styler->*SetFont)(&font);
      });
}

void SetToolBarStylerPictureFreeing(TScene& S, TBitmap* (TCustomOxToolBarStyler::*Picture)() const,
                                    void (TCustomOxToolBarStyler::*SetPicture)(const TBitmap*)) {
  SetToolBarStylerPartFreeing(
      S, [Picture](TCustomOxToolBarStyler* Styler) -> TNotifyEvent& { return (Styler->*Picture)()->OnChange; },
      [SetPicture](TCustomOxToolBarStyler* Styler) {
        const TBitmap picture(8, 8);
        (Styler->*SetPicture)(&picture);
      });
}

const TSceneCase FreeingCases[] = {
    {"AToolBarButtonsClickFreesItsToolBar",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar();
       TOxToolBarButton* button = S.Button(bar);
       button->OnClick = S.Frees(bar);
       S.Show();
       GuiTest::Click(button);
     }},
    {"AToolBarButtonsClickFreesTheButton",
     [](TScene& S) {
       TOxToolBarButton* button = S.Button(S.ToolBar());
       button->OnClick = S.Frees(button);
       S.Show();
       GuiTest::Click(button);
     }},
    {"AToolBarButtonsDropDownFreesTheButton",
     [](TScene& S) {
       TOxToolBarButton* button = S.Button(S.ToolBar());
       button->SetDropDownButton(true);
       button->OnDropDown = S.Frees(button);
       S.Show();
       GuiTest::MouseDown(button, {button->Width() - 3, button->Height() / 2});
     }},
    {"OnOptionClickFreesTheToolBar",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar(S.DockPanel());
       S.Button(bar);
       bar->OnOptionClick = [&S, bar](TObject* Sender, TPoint, TPoint) { S.Frees(bar)(Sender); };
       S.Show();
       ASSERT_TRUE(bar->RightHandleShown());
       GuiTest::MouseDown(bar, Centre(bar->RightHandleRect()));
     }},
    {"AMenuBarCommandFreesTheToolBar",
     [](TScene& S) {
       auto* menu = new TMainMenu(S.Form.get());
       auto* quit = new TMenuItem(menu);
       quit->SetCaption("&Quit");
       menu->Items()->Add(quit);
       TOxToolBar* bar = S.ToolBar();
       bar->SetMenu(menu);
       quit->OnClick = S.Frees(bar);
       S.Show();
       GuiTest::MouseDown(bar->GetItem(0), Centre(bar->GetItem(0)));
     }},
    {"OnUnDockedFreesAToolBarPutAfloat",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar(S.DockPanel());
       bar->OnUnDocked = S.Frees(bar);
       S.Show();
       bar->FloatAt(S.Form->Left() + 200, S.Form->Top() + 200, true);
     }},
    {"OnDockedFreesAToolBarDockingAgain",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar(S.DockPanel());
       S.Show();
       bar->FloatAt(S.Form->Left() + 200, S.Form->Top() + 200, true);
       bar->SetAutoDockOnClose(true);
       bar->OnDocked = [&S, bar](TObject* Sender, TOxDockPanel*) { S.Frees(bar)(Sender); };
       bar->CloseFloating();
     }},
    {"OnUnDockedFreesAToolBarTornOffByADrag",
     [](TScene& S) {
       TOxDockPanel* panel = S.DockPanel();
       TOxToolBar* bar = S.ToolBar(panel);
       bar->OnUnDocked = S.Frees(bar);
       S.Show();
       DragTo(S, bar, Grip(bar), panel->ClientToScreen({60, panel->Height() + 80}));
     }},
    {"OnDockedFreesAToolBarDraggedIntoItsPanel",
     [](TScene& S) {
       TOxDockPanel* panel = S.DockPanel();
       TOxToolBar* bar = S.ToolBar(panel);
       S.Show();
       bar->FloatAt(S.Form->Left() + 200, S.Form->Top() + 200, true);
       bar->OnDocked = [&S, bar](TObject* Sender, TOxDockPanel*) { S.Frees(bar)(Sender); };
       const TRect caption = bar->FloatingCaptionDragRect();
       DragTo(S, bar, {caption.Left + 4, caption.Top + 4}, panel->ClientToScreen({100, panel->Height() / 2}));
     }},
    {"AToolBarFreedWhileItIsDragged",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar(S.DockPanel());
       S.Show();
       PressAndDrag(bar, Grip(bar), [&] {
         ASSERT_TRUE(bar->IsDragging());
         S.Frees(bar)(nullptr);
         GuiTest::MouseMove(S.Form.get(), {200, 150});
         GuiTest::MouseUp(S.Form.get(), {200, 150});
       });
     }},
    {"ThePagersOnChangeFromATabClickFreesThePager",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       pager->OnChange = S.Frees(pager);
       S.Show();
       GuiTest::MouseDown(pager, Centre(pager->GetTabRect(1)));
     }},
    {"ThePagersOnChangeFromAKeyTipFreesThePager",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       pager->OnChange = S.Frees(pager);
       S.Show();
       pager->ShowShortCutHints();
       pager->Perform(WM_KEYDOWN, 'I', 0);
     }},
    // The handler runs once: the pages left are selected again afterwards.
    {"ThePagersOnChangeFreesThePageItLetsGo",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       TOxPage* home = pager->GetPage(0);
       pager->SetActivePage(home);
       pager->OnChange = [&S, home](TObject*) {
         if (!S.Freed) S.Frees(home)(nullptr);
       };
       S.Show();
       home->SetPager(nullptr);
       EXPECT_EQ(pager->GetPageCount(), 3);
     }},
    {"ThePagersOnChangeFreesAnotherPageAsOneIsLetGo",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       TOxPage* home = pager->GetPage(0);
       TOxPage* insert = pager->GetPage(1);
       TOxPage* review = pager->GetPage(2);
       pager->SetActivePage(insert);
       pager->OnChange = [&S, home](TObject*) {
         if (!S.Freed) S.Frees(home)(nullptr);
       };
       S.Show();
       insert->SetPager(nullptr);
       EXPECT_LT(pager->IndexOfPage(insert), 0);
       EXPECT_GE(pager->IndexOfPage(review), 0);
       EXPECT_EQ(pager->GetPageCount(), 2);
     }},
    {"AQuickAccessKeyTipsButtonFreesThePager",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       TOxQuickAccessToolBar* strip = S.Strip(pager);
       TOxGlowButton* button = S.StripButton(strip);
       button->OnClick = S.Frees(pager);
       S.Show();
       strip->PagerResized();
       pager->ShowShortCutHints();
       pager->Perform(WM_KEYDOWN, 'Q', 0);
     }},
    {"AGlowButtonsClickFreesTheButton",
     [](TScene& S) {
       auto* button = S.Button<TOxGlowButton>(S.Form.get());
       button->OnClick = S.Frees(button);
       S.Show();
       GuiTest::Click(button);
     }},
    {"AGlowButtonsDropDownFreesTheButton",
     [](TScene& S) {
       auto* button = S.Button<TOxGlowButton>(S.Form.get());
       button->SetBounds(10, 10, 60, 24);
       button->SetDropDownButton(true);
       button->OnDropDown = S.Frees(button);
       S.Show();
       GuiTest::MouseDown(button, {button->Width() - 3, button->Height() / 2});
     }},
    {"ThePagersCloseButtonFreesThePager",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       pager->SetCaptionButtons({TCaptionButton::cbClose});
       pager->OnCloseButtonClick = S.Frees(pager);
       S.Show();
       GuiTest::Click(pager->CaptionButton(TCaptionButton::cbClose));
     }},
    {"AnOverflowedQuickAccessButtonClickedInTheSelectorFreesThePager",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       TOxQuickAccessToolBar* strip = S.Strip(pager);
       for (int i = 0; i < 8; ++i) S.Button(strip)->SetLeft(100 * i);
       TOxToolBarButton* last = S.Button(strip);
       last->SetLeft(1000);
       last->OnClick = S.Frees(pager);
       S.Form->SetClientWidth(strip->Left() + 100 + 150);
       S.Show();
       strip->PagerResized();
       ASSERT_GE(strip->OverflowList().IndexOf(last), 0);
       strip->ShowOptionSelector();
       ASSERT_EQ(last->Parent(), strip->SelectorPanel());
       GuiTest::Click(last);
     }},
    {"AButtonInACompactWindowFreesItsCompactedToolBar",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       TOxPage* page = pager->GetPage(0);
       pager->SetActivePage(page);
       auto* bar = new TOxToolBar(S.Form.get());
       bar->BeginLoading();
       bar->SetParent(page);
       bar->EndLoading();
       TOxToolBarButton* button = S.Button(bar);
       button->OnClick = S.Frees(bar);
       S.Show();
       bar->SetCompacted(true);
       GuiTest::Click(bar->CompactButton());
       ASSERT_EQ(button->Parent(), bar->CompactWindow()->OxToolBar());
       GuiTest::Click(button);
     }},
    {"AToolBarStylersFontFreesTheStylerAsSetFontCopiesIntoIt",
     [](TScene& S) {
       SetToolBarStylerFontFreeing(S, &TCustomOxToolBarStyler::Font, &TCustomOxToolBarStyler::SetFont);
     }},
    {"AToolBarStylersBackGroundFreesTheStylerAsSetBackGroundCopiesIntoIt",
     [](TScene& S) {
       SetToolBarStylerPictureFreeing(S, &TCustomOxToolBarStyler::BackGround, &TCustomOxToolBarStyler::SetBackGround);
     }},
    {"AToolBarStylersCaptionFontFreesTheStylerAsSetCaptionFontCopiesIntoIt",
     [](TScene& S) {
       SetToolBarStylerFontFreeing(S, &TCustomOxToolBarStyler::CaptionFont, &TCustomOxToolBarStyler::SetCaptionFont);
     }},
    {"AToolBarStylersRightHandleImageFreesTheStylerAsSetRightHandleImageCopiesIntoIt",
     [](TScene& S) {
       SetToolBarStylerPictureFreeing(S, &TCustomOxToolBarStyler::RightHandleImage,
                                      &TCustomOxToolBarStyler::SetRightHandleImage);
     }},
    // A compact window lets its drop-down button up as it hides, which
    // repaints the button at once: its OnDrawButton frees the window or the
    // toolbar that owns it.
    {"ACompactWindowsButtonPaintedAsTheWindowHidesFreesTheWindow",
     [](TScene& S) { HideCompactWindowFreeing(S, false); }},
    {"ACompactWindowsButtonPaintedAsTheWindowHidesFreesItsToolBar",
     [](TScene& S) { HideCompactWindowFreeing(S, true); }},
};

class HandlerFreesWhatHoldsIt : public testing::TestWithParam<TSceneCase> {};

TEST_P(HandlerFreesWhatHoldsIt, NothingFreedIsReadAfterwards) {
  TScene scene;
  GetParam().Run(scene);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(scene.Freed) << "the handler ran";
}

INSTANTIATE_TEST_SUITE_P(Cases, HandlerFreesWhatHoldsIt, testing::ValuesIn(FreeingCases), SceneCaseName);

// A component freed while another still knows it: the other forgets it,
// and what it does next (paint, free itself) reads nothing of it.
const TSceneCase LinkCases[] = {
    {"AFreedQuickAccessToolBarLeavesThePager",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       TOxQuickAccessToolBar* strip = S.Strip(pager);
       S.Show();
       S.Frees(strip)(nullptr);
       TBitmap surface;
       PaintOnWhite(pager, surface);
       EXPECT_EQ(pager->QuickAccessToolBar(), nullptr);
     }},
    {"AStylerFreedBeforeThePagerLeavesIt",
     [](TScene& S) {
       auto* module = new TComponent(nullptr);  // a data module holding the styler
       auto* styler = new TOxToolBarOfficeStyler(module);
       TOxToolBarPager* pager = S.Pager();
       pager->SetToolBarStyler(styler);
       S.Show();
       S.Frees(module)(nullptr);
       EXPECT_EQ(pager->ToolBarStyler(), nullptr);
       EXPECT_NE(pager->CurrentStyler(), nullptr);
       TBitmap surface;
       PaintOnWhite(pager, surface);
     }},
    {"APagerMovedToAnotherFormLetsTheFirstGo",
     [](TScene& S) {
       auto first = std::make_unique<TForm>(nullptr);
       auto* pager = new TOxToolBarPager(S.Form.get());
       pager->SetParent(first.get());
       first->Show();
       S.Show();
       pager->SetParent(S.Form.get());
       first.reset();
       pager->ShowShortCutHints();
       S.Form->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({5, 200}));
       EXPECT_FALSE(pager->KeyTipMode()) << "a click on its new form leaves key-tip mode";
       S.Frees(pager)(nullptr);
     }},
    {"ASelectorPanelsFreedQuickAccessToolBarLeavesIt",
     [](TScene& S) {
       TOxQuickAccessToolBar* strip = S.Strip(S.Pager());
       auto* panel = new TOptionSelectorPanel(S.Form.get());
       panel->SetOxQuickAccessToolBar(strip);
       S.Frees(strip)(nullptr);
       EXPECT_EQ(panel->OxQuickAccessToolBar(), nullptr);
     }},
    {"AnImageListThatIsBothListsOfAQuickAccessToolBarLeavesBoth",
     [](TScene& S) {
       TOxQuickAccessToolBar* strip = S.Strip(S.Pager());
       auto* module = new TComponent(nullptr);  // a data module holding the list
       auto* images = new TImageList(module);
       TBitmap image(16, 16);
       images->AddMasked(&image, clWhite);
       TOxToolBarButton* button = S.Button(strip);
       button->SetImageIndex(0);
       button->SetEnabled(false);
       strip->SetImages(images);
       strip->SetDisabledImages(images);
       S.Show();
       S.Frees(module)(nullptr);
       EXPECT_EQ(strip->Images(), nullptr);
       EXPECT_EQ(strip->DisabledImages(), nullptr);
       TBitmap surface;
       PaintOnWhite(strip, surface);
     }},
    {"AContainersFreedToolBarLeavesIt",
     [](TScene& S) {
       TOxToolBar* bar = S.ToolBar();
       auto* container = new TOxToolBarContainer(S.Form.get());
       container->SetParent(S.Form.get());
       container->SetBounds(0, 40, 120, 40);
       container->SetToolBar(bar);
       auto* inside = S.Button(container);
       S.Show();
       S.Frees(bar)(nullptr);
       EXPECT_EQ(container->ToolBar(), nullptr);
       EXPECT_EQ(inside->OxToolBar(), nullptr);
       TBitmap surface;
       PaintOnWhite(container, surface);
     }},
};

class LinkToAFreedComponent : public testing::TestWithParam<TSceneCase> {};

TEST_P(LinkToAFreedComponent, IsUndoneFromBothEnds) {
  TScene scene;
  GetParam().Run(scene);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(scene.Freed);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkToAFreedComponent, testing::ValuesIn(LinkCases), SceneCaseName);

// ---------------------------------------------------------------------------
// The walk of every office control class under the standard inputs, with a
// handler that frees the control or its form while it fires, and of every
// link between office components.

using testing_support::Handler;
using testing_support::TFreeingCase;
using testing_support::TFreeingHandler;

// A toolbar docked in a dock panel of the form, which the toolbar's case
// then floats.
void Dock(TControl* Control, TCustomForm* Form) {
  auto* panel = new TOxDockPanel(Form);
  panel->SetParent(Form);
  Control->SetParent(panel);
}

// A toolbar on the active page of a pager, anchored on every side, so that
// a resize of the page or the pager realigns it.
void OnAPage(TControl* Control, TCustomForm* Form) {
  auto* pager = new TOxToolBarPager(Form);
  pager->SetBounds(10, 40, 290, 150);
  pager->SetParent(Form);
  auto* page = new TOxPage(Form);
  page->SetCaption("Home");
  page->SetPager(pager);
  pager->SetActivePageIndex(0);
  Control->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight, TAnchorKind::akBottom});
  Control->SetParent(page);
}

// A control on a toolbar on the active page of a pager, the toolbar
// anchored on every side: every office holder realigns it.
void OnAPageToolBar(TControl* Control, TCustomForm* Form) {
  auto* bar = new TOxToolBar(Form);
  bar->SetBounds(10, 10, 200, 60);
  OnAPage(bar, Form);
  Control->SetParent(bar);
}

// A docked toolbar floated, with a caption so tall that the middle of the
// toolbar is its close button.
void FloatWithCloseInTheMiddle(TControl* Control, bool AutoDock) {
  auto* bar = dynamic_cast<TOxToolBar*>(Control);
  bar->SetCaptionHeight(60);
  bar->SetAutoDockOnClose(AutoDock);
  bar->FloatAt(100, 100, true);
}

std::vector<TFreeingCase> OfficeFreeingCases() {
  const std::vector form = {Handler("OnClose", &TCustomForm::OnClose), Handler("OnHide", &TCustomForm::OnHide)};
  const TFreeingHandler drawButton = Handler("OnDrawButton", &TOxCustomGlowButton::OnDrawButton);
  const auto dropDownSplitOff = [](TControl* Button) {
    if (auto* glow = dynamic_cast<TOxCustomGlowButton*>(Button)) {
      glow->SetDropDownButton(true);
      glow->SetDropDownSplit(false);
    } else if (auto* button = dynamic_cast<TOxCustomToolBarButton*>(Button)) {
      button->SetDropDownButton(true);
      button->SetDropDownSplit(false);
    }
  };
  return {
      {TOxDockPanel::StaticClass()},
      // A toolbar as long as its option handle, so that a press in its middle
      // is one on the handle.
      {TOxToolBar::StaticClass(),
       {Handler("OnOptionClick", &TOxCustomToolBar::OnOptionClick)},
       [](TControl* Bar) {
         dynamic_cast<TOxToolBar*>(Bar)->SetAutoSize(false);
         Bar->SetWidth(ToolBarMetrics::HandleLength);
       }},
      {TOxToolBar::StaticClass(),
       {Handler("OnDocked", &TOxCustomToolBar::OnDocked)},
       [](TControl* Bar) { FloatWithCloseInTheMiddle(Bar, true); },
       {},
       Dock},
      {TOxToolBar::StaticClass(),
       {Handler("OnClose", &TOxCustomToolBar::OnClose)},
       [](TControl* Bar) { FloatWithCloseInTheMiddle(Bar, false); },
       {},
       Dock},
      {TOxToolBar::StaticClass(), {}, {}, {}, OnAPage},
      {TOxToolBarButton::StaticClass()},
      {TOxToolBarButton::StaticClass(), {Handler("OnDropDown", &TOxCustomToolBarButton::OnDropDown)}, dropDownSplitOff},
      {TOxToolBarMenuButton::StaticClass(),
       {Handler("OnDropDown", &TOxCustomToolBarButton::OnDropDown)},
       dropDownSplitOff},
      {TOxToolBarSeparator::StaticClass()},
      {TOxToolBarContainer::StaticClass()},
      {TOxQuickAccessToolBar::StaticClass(),
       {},
       {},
       {},
       [](TControl* Strip, TCustomForm* Form) {
         auto* pager = new TOxToolBarPager(Form);
         pager->SetParent(Form);
         Strip->SetParent(pager);
       }},
      // A click in its middle selects a tab that is not the active one.
      {TOxToolBarPager::StaticClass(),
       {Handler("OnChange", &TOxToolBarPager::OnChange), Handler("OnChanging", &TOxToolBarPager::OnChanging)},
       [](TControl* Control) {
         auto* pager = dynamic_cast<TOxToolBarPager*>(Control);
         pager->SetTabStop(true);
         for (const char* caption : {"Home", "Insert", "Review", "View", "Tools", "Help"}) {
           auto* page = new TOxPage(pager);
           page->SetCaption(caption);
           page->SetPager(pager);
         }
         pager->SetActivePageIndex(0);
       }},
      {TOxPage::StaticClass()},
      {TOxGlowButton::StaticClass(), {drawButton}},
      {TOxGlowButton::StaticClass(), {drawButton}, {}, {}, OnAPageToolBar},
      {TOxGlowButton::StaticClass(),
       {Handler("OnDropDown", &TOxCustomGlowButton::OnDropDown), drawButton},
       dropDownSplitOff},
      {TOxGlowMenuButton::StaticClass(),
       {Handler("OnDropDown", &TOxCustomGlowButton::OnDropDown), drawButton},
       dropDownSplitOff},
      {TDBOxGlowButton::StaticClass(),
       {Handler("OnBeforeAction", &TDBOxGlowButton::OnBeforeAction),
        Handler("OnAfterAction", &TDBOxGlowButton::OnAfterAction), drawButton},
       [](TControl* Button) { dynamic_cast<TDBOxGlowButton*>(Button)->SetDBButtonType(TDBGlowButtonType::dbNext); }},
      {TFloatingWindow::StaticClass(), form},
      {TOptionSelectorWindow::StaticClass(), form},
      {TOptionSelectorPanel::StaticClass()},
      {TATBPopupWindow::StaticClass(), form},
      {TCompactWindow::StaticClass(), form},
  };
}

TEST(OfficeFreeingHandlers, EveryOfficeControlClassHasACase) {
  testing_support::ExpectEveryControlClassHasAFreeingCase(OfficeClasses(), OfficeFreeingCases());
}

// The handlers of the ordinary paths the walk must reach, per class: a
// button whose whole face drops its menu down fires OnDropDown instead of
// OnClick.
std::set<String> OrdinaryReach(const TFreeingCase& Case, const String& ClassName) {
  std::set<String> reach;
  if (ClassName == "TOxGlowButton") reach = {"OnClick", "OnEnter", "OnDrawButton"};
  if (ClassName == "TOxToolBarButton" || ClassName == "TDBOxGlowButton") reach = {"OnClick"};
  if (ClassName == "TOxToolBarPager") reach = {"OnKeyDown"};
  for (const TFreeingHandler& handler : Case.Handlers)
    if (handler.Name == "OnDropDown") reach.erase("OnClick");
  return reach;
}

// One test per case, so that the walk's rows run in parallel.
class OfficeFreeingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(OfficeFreeingWalk, AHandlerMayFreeTheOfficeControlThatFiresItOrAnyOfItsHolders) {
  const TFreeingCase walked = OfficeFreeingCases()[GetParam()];
  const auto fired = testing_support::WalkFreeingHandlers({walked});
  EXPECT_FALSE(fired.empty()) << "no input fired any handler";
  for (const auto& [className, handlers] : fired)
    for (const String& handler : OrdinaryReach(walked, className))
      EXPECT_TRUE(handlers.count(handler)) << className << " " << handler;
}

String OfficeCaseName(const testing::TestParamInfo<std::size_t>& Info) {
  return std::to_string(Info.param) + "_" + OfficeFreeingCases()[Info.param].Class->ClassName();
}

INSTANTIATE_TEST_SUITE_P(EachCase, OfficeFreeingWalk, testing::Range<std::size_t>(0, OfficeFreeingCases().size()),
                         OfficeCaseName);

// The same classes and inputs, with a handler that sets its own event to
// another handler, freeing what it captured, and then reads its captures:
// the event must be fired from a copy that lives through the call.
class OfficeReplacingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(OfficeReplacingWalk, AHandlerMaySetItsOwnEventWhileItRuns) {
  const TFreeingCase walked = OfficeFreeingCases()[GetParam()];
  const auto fired = testing_support::WalkReplacingHandlers({walked});
  EXPECT_FALSE(fired.empty()) << "no input fired any handler";
  for (const auto& [className, handlers] : fired)
    for (const String& handler : OrdinaryReach(walked, className))
      EXPECT_TRUE(handlers.count(handler)) << className << " " << handler;
}

INSTANTIATE_TEST_SUITE_P(EachCase, OfficeReplacingWalk, testing::Range<std::size_t>(0, OfficeFreeingCases().size()),
                         OfficeCaseName);

TEST(OfficeComponentLinks, ALinkToAnOfficeComponentIsUndoneFromBothEndsWhenEitherGoes) {
  // Links no fresh component can make: a form's active control must lie on
  // it and take the focus, the popup's panel is its own, the active page must
  // be one of the pager's pages, and a quick access toolbar lives only on a
  // pager (its link is a case of the table above).
  const std::set<String> unlinkable = {
      "TATBPopupWindow.ActiveControl",  "TATBPopupWindow.PopupPanel",
      "TCompactWindow.ActiveControl",   "TFloatingWindow.ActiveControl",
      "TOptionSelectorWindow.ActiveControl", "TOptionSelectorPanel.OxQuickAccessToolBar",
      "TOxToolBarPager.ActivePage"};
  EXPECT_EQ(testing_support::WalkComponentLinks(OfficeClasses()), unlinkable);
}

}  // namespace
