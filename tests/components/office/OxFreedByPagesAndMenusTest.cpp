// The pager, its pages, the quick access toolbar, the compacted toolbars'
// windows, the Add or Remove Buttons popup and the Office menus call out as
// they change: to OnExit of a control that loses the focus, to OnChange,
// OnResize, OnDeactivate and an item's OnMeasureItem. A handler there may
// free what holds it; nothing freed is read afterwards (the sanitizer build
// reports any read).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "components/office/OxATBPopup.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenus.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Messages.h"
#include "framework/controls/StdEdits.h"
#include "tests/components/office/FreeingScene.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

// A pager whose first page is active and holds the focused edit; the form
// has another edit, which takes the focus when the page hides.
struct TFocusOnPage {
  TOxToolBarPager* Pager;
  TOxPage* Page;
  TEdit* Edit;

  explicit TFocusOnPage(TScene& S) : Pager(S.Pager()), Page(Pager->GetPage(0)), Edit(new TEdit(S.Form.get())) {
    Pager->SetActivePage(Page);
    Edit->SetBounds(4, 4, 80, 21);
    Edit->SetParent(Page);
    auto* other = new TEdit(S.Form.get());
    other->SetBounds(4, 250, 80, 21);
    other->SetParent(S.Form.get());
    S.Show();
    Edit->SetFocus();
    GuiTest::ProcessEvents();
  }
};

// A toolbar on the pager's first page with a button in its compact window.
TOxToolBar* CompactedToolBar(TScene& S) {
  TOxToolBarPager* pager = S.Pager();
  pager->SetActivePage(pager->GetPage(0));
  TOxToolBar* bar = S.PageToolBar(pager->GetPage(0));
  S.Show();
  bar->SetCompacted(true);
  return bar;
}

// A shown toolbar of two buttons listed in an open Add or Remove Buttons
// popup whose second level lists them.
struct TListedToolBar {
  TOxToolBar* Bar;
  TOxToolBarButton* Hidden;
  TATBPopupWindow* Popup;
  TATBPopupPanel* Entries = nullptr;

  explicit TListedToolBar(TScene& S) : Bar(S.ToolBar()), Hidden(nullptr), Popup(new TATBPopupWindow(S.Form.get())) {
    Bar->SetCaption("Standard");
    S.Button(Bar)->SetCaption("A");
    Hidden = S.Button(Bar);
    Hidden->SetCaption("B");
    Hidden->SetVisible(false);
    S.Show();
    Popup->SetOxToolBar(Bar);
    ListToolBarControls(Popup, Bar);
    Popup->ShowAt({120, 150});
    TATBPopupPanel* first = Popup->PopupPanel();
    GuiTest::MouseMove(first, Centre(first->RootItem()->Items(0)->ItemRect()));
    if (first->SubLevel()) Entries = first->SubLevel()->PopupPanel();
  }
  // Shows the hidden button from its entry.
  void ShowHidden() const { GuiTest::ClickAt(Entries, Centre(Entries->RootItem()->Items(1)->ItemRect())); }
};

// A second pager of no pages, below the first.
TOxToolBarPager* SecondPager(TScene& S) {
  auto* pager = new TOxToolBarPager(S.Form.get());
  pager->SetParent(S.Form.get());
  pager->SetTop(150);
  return pager;
}

// The first page, active, moved to a second pager while a handler of the
// old pager, hooked by Hook, frees the second one: the page ends with none.
void MoveWhileTheOldPagerFreesTheNew(TScene& S, const std::function<void(TOxToolBarPager*, TNotifyEvent)>& Hook) {
  TOxToolBarPager* first = S.Pager();
  TOxToolBarPager* second = SecondPager(S);
  TOxPage* page = first->GetPage(0);
  first->SetActivePage(page);
  S.Show();
  Hook(first, S.FreesOnce(second));
  page->SetPager(second);
  EXPECT_EQ(page->Pager(), nullptr);
}

const TSceneCase PageCases[] = {
    {"ChoosingAnotherPageFocusLeavingTheOldFreesThePager",
     [](TScene& S) {
       TFocusOnPage f(S);
       f.Edit->OnExit = S.Frees(f.Pager);
       f.Pager->SetActivePageIndex(1);
     }},
    {"ChoosingAnotherPageFocusLeavingTheOldFreesThePageChosen",
     [](TScene& S) {
       TFocusOnPage f(S);
       f.Edit->OnExit = S.Frees(f.Pager->GetPage(1));
       f.Pager->SetActivePageIndex(1);
       EXPECT_EQ(f.Pager->ActivePage(), f.Page) << "no page nobody chose";
     }},
    {"ChoosingAnotherPageFocusLeavingTheOldFreesTheForm",
     [](TScene& S) {
       TFocusOnPage f(S);
       f.Edit->OnExit = S.FreesTheForm();
       f.Pager->SetActivePageIndex(1);
     }},
    {"APageMovedToAnotherPagerFreesItselfOnResize",
     [](TScene& S) {
       TOxToolBarPager* first = S.Pager();
       auto* second = new TOxToolBarPager(S.Form.get());
       second->SetParent(S.Form.get());
       second->SetBounds(0, 150, 300, 120);
       TOxPage* page = first->GetPage(1);
       S.Show();
       page->OnResize = S.FreesOnce(page);
       page->SetParent(second);
     }},
    {"APageMovedAwayWhosePagerFreesItOnChange",
     [](TScene& S) {
       TOxToolBarPager* first = S.Pager();
       auto* second = new TOxToolBarPager(S.Form.get());
       second->SetParent(S.Form.get());
       second->SetTop(150);
       TOxPage* page = first->GetPage(0);
       first->SetActivePage(page);
       S.Show();
       first->OnChange = S.FreesOnce(page);
       page->SetParent(second);
     }},
    {"APageMovedToAnotherPagerWhoseOldPagerFreesTheNewOneOnChanging",
     [](TScene& S) {
       MoveWhileTheOldPagerFreesTheNew(S, [](TOxToolBarPager* Old, TNotifyEvent Free) {
         Old->OnChanging = [Free](TObject* Sender, int, int, bool&) { Free(Sender); };
       });
     }},
    {"APageMovedToAnotherPagerWhoseOldPagerFreesTheNewOneOnChange",
     [](TScene& S) {
       MoveWhileTheOldPagerFreesTheNew(S, [](TOxToolBarPager* Old, TNotifyEvent Free) { Old->OnChange = Free; });
     }},
    {"APagesOnResizeFreesThePagerAsTheFormNarrows",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       S.Show();
       pager->GetPage(0)->OnResize = S.FreesOnce(pager);
       S.Form->SetClientWidth(200);
     }},
    {"APagesOnResizeFreesTheNextPageAsTheFormNarrows",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       S.Show();
       pager->GetPage(0)->OnResize = S.FreesOnce(pager->GetPage(1));
       S.Form->SetClientWidth(200);
       EXPECT_EQ(pager->GetPageCount(), 3);
     }},
    {"ShowingACompactWindowDeactivatesAFormThatFreesItsToolBar",
     [](TScene& S) {
       TOxToolBar* bar = CompactedToolBar(S);
       S.Form->OnDeactivate = S.FreesOnce(bar);
       GuiTest::Click(bar->CompactButton());
     }},
    {"ShowingACompactWindowDeactivatesAFormThatFreesItsPage",
     [](TScene& S) {
       TOxToolBar* bar = CompactedToolBar(S);
       S.Form->OnDeactivate = S.FreesOnce(bar->Parent());
       GuiTest::Click(bar->CompactButton());
     }},
    {"AQuickAccessButtonsClickFreesTheQuickAccessToolBarItStandsOn",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       TOxQuickAccessToolBar* strip = S.Strip(pager);
       TOxGlowButton* button = S.StripButton(strip);
       button->SetTabStop(true);
       button->OnClick = S.Frees(strip);
       S.Show();
       strip->PagerResized();
       button->SetFocus();
       GuiTest::Click(button);
       EXPECT_EQ(pager->QuickAccessToolBar(), nullptr);
     }},
    {"AQuickAccessKeyTipFreesTheQuickAccessToolBar",
     [](TScene& S) {
       TOxToolBarPager* pager = S.Pager();
       TOxQuickAccessToolBar* strip = S.Strip(pager);
       TOxGlowButton* button = S.StripButton(strip);
       button->OnClick = S.Frees(strip);
       S.Show();
       strip->PagerResized();
       pager->ShowShortCutHints();
       pager->Perform(WM_KEYDOWN, 'Q', 0);
     }},
    {"AnEntryOfTheAddOrRemovePopupShowsAButtonWhoseToolBarFreesItselfOnResize",
     [](TScene& S) {
       TListedToolBar listed(S);
       ASSERT_NE(listed.Entries, nullptr);
       listed.Bar->OnResize = S.FreesOnce(listed.Bar);
       listed.ShowHidden();
     }},
    {"AnEntryOfTheAddOrRemovePopupShowsAButtonWhoseToolBarFreesThePopupOnResize",
     [](TScene& S) {
       TListedToolBar listed(S);
       ASSERT_NE(listed.Entries, nullptr);
       listed.Bar->OnResize = S.FreesOnce(listed.Popup);
       listed.ShowHidden();
     }},
    {"AnEntryOfTheAddOrRemovePopupShowsAButtonWhoseToolBarFreesTheFormOnResize",
     [](TScene& S) {
       TListedToolBar listed(S);
       ASSERT_NE(listed.Entries, nullptr);
       listed.Bar->OnResize = S.FreesTheForm();
       listed.ShowHidden();
     }},
    {"APopupMenusFirstItemFreesTheMenuAsItIsMeasured",
     [](TScene& S) {
       auto* menu = new TOxPopupMenu(S.Form.get());
       auto* item = new TMenuItem(menu);
       item->SetCaption("Open");
       item->OnMeasureItem = [&S, menu](TObject*, TCanvas*, int&, int&) { S.FreesOnce(menu)(nullptr); };
       menu->Items()->Add(item);
       S.Show();
       const auto before = SetMenuStartHook([](TMenuWindow*) { EndMenu(); });
       menu->Popup(200, 200);
       SetMenuStartHook(before);
     }},
};

class APageOrMenuHandlerFreesWhatHoldsIt : public testing::TestWithParam<TSceneCase> {};

TEST_P(APageOrMenuHandlerFreesWhatHoldsIt, NothingFreedIsReadAfterwards) {
  TScene scene;
  GetParam().Run(scene);
  GuiTest::ProcessEvents();
  EXPECT_TRUE(scene.Freed) << "the handler ran";
}

INSTANTIATE_TEST_SUITE_P(Cases, APageOrMenuHandlerFreesWhatHoldsIt, testing::ValuesIn(PageCases), SceneCaseName);

// A menu given its own styler, or none while it has its own, keeps it: the
// styler is not freed and then used, nor replaced by a new one that lost its
// settings, and the menu still draws with it.
TEST(OxMenuStylerOfItsOwn, AMenuGivenTheStylerItHasKeepsIt) {
  TForm form(nullptr);
  for (const bool none : {false, true})
    for (TMenu* menu : std::initializer_list<TMenu*>{new TOxPopupMenu(&form), new TOxMainMenu(&form)}) {
      SCOPED_TRACE(std::string(menu->ClassName()) + (none ? " given none" : " given its own styler"));
      IOxMenu* ox = GetOxMenuIntf(menu);
      auto* item = new TMenuItem(menu);
      item->SetCaption("Open");
      menu->Items()->Add(item);
      TCustomOxMenuStyler* own = ox->GetCurrentStyler();
      ASSERT_NE(own, nullptr);
      own->SetMenuBorderColor(clRed);
      const TLiveGuard alive(own);
      ox->SetMenuStyler(none ? nullptr : own);
      ASSERT_TRUE(alive);
      EXPECT_EQ(ox->GetCurrentStyler(), own);
      EXPECT_EQ(own->MenuBorderColor(), clRed);
      EXPECT_EQ(ox->GetMenuStyler(), nullptr);
      int width = 0, height = 0;
      MeasureMenuItem(item, width, height);
      EXPECT_GT(width, 0);
    }
}

// Hears of a component's going before those that asked after it.
class TGoingWatcher : public TComponent {
public:
  TGoingWatcher(TComponent* Watched, std::function<void()> OnGoing)
      : TComponent(nullptr), FWatched(Watched), FOnGoing(std::move(OnGoing)) {
    Watched->FreeNotification(this);
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && FWatched.Names(AComponent)) FOnGoing();
  }

private:
  TWeakRef<TComponent> FWatched;
  std::function<void()> FOnGoing;
};

// A menu of one item whose stylers go in the ways of the table: it has a
// usable styler all along, but for the moment its own styler is being freed.
struct TStylerGoingCase {
  const char* Name;
  void (*Run)(TForm& Form, IOxMenu* Menu);
};

void PrintTo(const TStylerGoingCase& Case, std::ostream* Out) { *Out << Case.Name; }

class OxMenuStylerGoing : public testing::TestWithParam<TStylerGoingCase> {};

TEST_P(OxMenuStylerGoing, TheMenuKeepsOrMakesAUsableStyler) {
  TForm form(nullptr);
  for (TMenu* menu : std::initializer_list<TMenu*>{new TOxPopupMenu(&form), new TOxMainMenu(&form)}) {
    SCOPED_TRACE(menu->ClassName());
    IOxMenu* ox = GetOxMenuIntf(menu);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Open");
    menu->Items()->Add(item);
    GetParam().Run(form, ox);
    ASSERT_NE(ox->GetCurrentStyler(), nullptr);
    int width = 0, height = 0;
    MeasureMenuItem(item, width, height);
    EXPECT_GT(width, 0);
  }
}

const TStylerGoingCase StylerGoingCases[] = {
    // Asked for its styler while that styler is being freed (by what hears
    // of the going before the menu does) the menu answers none, never the
    // styler going; given that styler again then, it takes a styler of its
    // own.
    {"TheStylerInUseGoesAndIsGivenAgainMeanwhile",
     [](TForm& Form, IOxMenu* Menu) {
       auto* styler = new TOxMenuStyler(&Form);
       bool asked = false;
       const TGoingWatcher watcher(styler, [&] {
         asked = true;
         EXPECT_EQ(Menu->GetCurrentStyler(), nullptr);
         Menu->SetMenuStyler(styler);
         EXPECT_NE(Menu->GetCurrentStyler(), nullptr);
         EXPECT_NE(Menu->GetCurrentStyler(), styler);
       });
       Menu->SetMenuStyler(styler);
       delete styler;
       EXPECT_TRUE(asked) << "the watcher heard of the going";
       EXPECT_EQ(Menu->GetMenuStyler(), nullptr);
     }},
    // Another styler, given while it goes, changes nothing: the styler in
    // use stays, the caller's or the menu's own, settings and all.
    {"AnotherStylerIsGivenAsItGoes",
     [](TForm& Form, IOxMenu* Menu) {
       for (const bool own : {true, false}) {
         SCOPED_TRACE(own ? "using its own" : "using the caller's");
         auto* inUse = own ? Menu->GetCurrentStyler() : new TOxMenuStyler(&Form);
         if (!own) Menu->SetMenuStyler(inUse);
         inUse->SetMenuBorderColor(clRed);
         auto* going = new TOxMenuStyler(&Form);
         const TGoingWatcher watcher(going, [&] { Menu->SetMenuStyler(going); });
         delete going;
         EXPECT_EQ(Menu->GetCurrentStyler(), inUse);
         EXPECT_EQ(Menu->GetMenuStyler(), own ? nullptr : inUse);
         EXPECT_EQ(inUse->MenuBorderColor(), clRed);
       }
     }},
    // Its own styler freed by a caller, the menu makes another at once.
    {"ItsOwnStylerIsFreedByACaller",
     [](TForm&, IOxMenu* Menu) {
       TCustomOxMenuStyler* own = Menu->GetCurrentStyler();
       ASSERT_NE(own, nullptr);
       delete own;
       EXPECT_NE(Menu->GetCurrentStyler(), nullptr);
       EXPECT_EQ(Menu->GetMenuStyler(), nullptr);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, OxMenuStylerGoing, testing::ValuesIn(StylerGoingCases),
                         [](const testing::TestParamInfo<TStylerGoingCase>& Info) {
                           return std::string(Info.param.Name);
                         });

}  // namespace
