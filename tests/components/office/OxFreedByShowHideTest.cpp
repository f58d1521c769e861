// Showing, hiding or releasing a window fires its OnShow or OnHide, and
// moves the activation (the form's OnDeactivate); moving a control into
// another window fires the control's window procedure. The toolbar that
// floats, closes, docks again or follows its form, the Add or Remove
// popup's levels as they close, and the option selectors of a toolbar and
// of a quick access toolbar as they take the overflowed controls, send them
// home or open their entries all do so in the middle of their work: a
// handler there may free the window, the control, anything that holds it,
// or the form. Whatever goes, the operation ends without reading it and the
// program goes on (the sanitizer build, or valgrind, reports any read).

#include <gtest/gtest.h>

#include <vector>

#include "components/office/OxATBPopup.h"
#include "components/office/OxFloatingWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarCustomizer.h"
#include "components/office/OxVistaButtons.h"
#include "framework/controls/Messages.h"
#include "support/ProcessUntil.h"
#include "support/XDriver.h"
#include "tests/components/office/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"
#include "tests/components/office/OverflowingBar.h"

namespace {

using testing_support::ProcessUntil;

// A toolbar of three buttons in a dock panel of the shown form.
struct TDockedBar {
  TOxDockPanel* Panel;
  TOxToolBar* Bar;

  explicit TDockedBar(TScene& S) : Panel(S.DockPanel()), Bar(S.ToolBar(Panel, "Bar")) {
    for (int i = 0; i < 3; ++i) S.Button(Bar);
    S.Show();
  }
  // Floats the toolbar beside the form; a handler on the way may free it.
  void FloatBesideTheForm(TScene& S) const {
    Bar->FloatAt(S.Form->Left() + 300, S.Form->Top() + 150, true);
    GuiTest::ProcessEvents();
  }
  // Floats the toolbar beside the form, nothing freed: its floating window.
  TFloatingWindow* Float(TScene& S) const {
    FloatBesideTheForm(S);
    return Bar->FloatingWindow();
  }
};

// An event of a window that a component sets for itself: the walk's
// handler runs after the component's own.
void Chain(TNotifyEvent& Event, TNotifyEvent Free) {
  Event = [own = Event, free = std::move(Free)](TObject* Sender) {
    const TNotifyEvent first = own;
    const TNotifyEvent then = free;
    if (first) first(Sender);
    then(Sender);
  };
}

// The floating window's OnHide or OnShow as Fire acts on the floating
// toolbar; the window, the toolbar and its panel may go.
TCallOut FloatingWindowCallOut(const std::string& Name, bool OnShow, void (*Prepare)(TScene&, const TDockedBar&),
                               void (*Fire)(TScene&, const TDockedBar&)) {
  return {std::string("a floating window's ") + (OnShow ? "OnShow" : "OnHide") + " as " + Name,
          [OnShow, Prepare, Fire](TScene& S) {
            const TDockedBar docked(S);
            TFloatingWindow* window = docked.Float(S);
            if (Prepare) Prepare(S, docked);
            return TCallOutSetUp{
                {{"the floating window", window}, {"its toolbar", docked.Bar}, {"the dock panel", docked.Panel}},
                [window, OnShow](TNotifyEvent Free) { (OnShow ? window->OnShow : window->OnHide) = std::move(Free); },
                [&S, docked, Fire] {
                  Fire(S, docked);
                  ProcessUntil([&S] { return S.Freed; }, 2000);
                }};
          }};
}

std::vector<TCallOut> FloatingCallOuts() {
  return {
      {"the form's OnDeactivate as its toolbar floats",
       [](TScene& S) {
         const TDockedBar docked(S);
         ProcessUntil([&S] { return S.Form->Active(); }, 2000);
         return TCallOutSetUp{{{"the toolbar", docked.Bar}, {"the dock panel", docked.Panel}},
                              [&S](TNotifyEvent Free) { S.Form->OnDeactivate = std::move(Free); },
                              [&S, docked] {
                                docked.FloatBesideTheForm(S);
                                ProcessUntil([&S] { return S.Freed; }, 2000);
                              }};
       }},
      FloatingWindowCallOut("its toolbar's close button is clicked", false, nullptr,
                            [](TScene&, const TDockedBar& D) {
                              GuiTest::ClickAt(D.Bar, Centre(D.Bar->FloatingCloseButtonRect()));
                            }),
      FloatingWindowCallOut("its toolbar docks again", false, nullptr, [](TScene&, const TDockedBar& D) {
        static_cast<TControl*>(D.Bar)->SetParent(D.Panel);
      }),
      FloatingWindowCallOut("its form hides", false, nullptr, [](TScene& S, const TDockedBar&) { S.Form->Hide(); }),
      FloatingWindowCallOut(
          "its form shows again", true,
          [](TScene& S, const TDockedBar& D) {
            S.Form->Hide();
            ProcessUntil([window = D.Bar->FloatingWindow()] { return !window->Visible(); }, 2000);
          },
          [](TScene& S, const TDockedBar&) { S.Form->Show(); }),
      {"a floating window's OnHide as its toolbar is freed",
       [](TScene& S) {
         const TDockedBar docked(S);
         TFloatingWindow* window = docked.Float(S);
         return TCallOutSetUp{{{"the floating window", window}, {"the dock panel", docked.Panel}},
                              [window](TNotifyEvent Free) { window->OnHide = std::move(Free); },
                              [bar = docked.Bar] { delete bar; }};
       }},
  };
}

// On a window system, as a user does: the form and the floating window
// take the activation from the window manager, and the close button is
// clicked through the X server.
std::vector<TCallOut> FloatingOnScreenCallOuts() {
  return {
      {"the form's OnDeactivate as its toolbar floats on the screen",
       [](TScene& S) {
         const TDockedBar docked(S);
         EXPECT_TRUE(TXDriver().ShowActive(S.Form.get()));
         return TCallOutSetUp{{{"the toolbar", docked.Bar}, {"the dock panel", docked.Panel}},
                              [&S](TNotifyEvent Free) { S.Form->OnDeactivate = std::move(Free); },
                              [&S, docked] {
                                docked.FloatBesideTheForm(S);
                                ProcessUntil([&S] { return S.Freed; }, 3000);
                              }};
       }},
      {"a floating window's OnHide as the user clicks its toolbar's close button",
       [](TScene& S) {
         const TDockedBar docked(S);
         TXDriver user;
         EXPECT_TRUE(user.ShowActive(S.Form.get()));
         TFloatingWindow* window = docked.Float(S);
         EXPECT_TRUE(user.WaitUntilShown(window));
         return TCallOutSetUp{
             {{"the floating window", window}, {"its toolbar", docked.Bar}, {"the dock panel", docked.Panel}},
             [window](TNotifyEvent Free) { window->OnHide = std::move(Free); },
             [&S, bar = docked.Bar] {
               TXDriver().ClickAt(bar, Centre(bar->FloatingCloseButtonRect()));
               ProcessUntil([&S] { return S.Freed; }, 3000);
             }};
       }},
  };
}

// The Add or Remove popup of a toolbar with its second level open, as the
// pointer opened it.
struct TOpenCascade {
  TOxToolBar* Bar;
  TATBPopupWindow* First;
  TATBPopupWindow* Second = nullptr;

  explicit TOpenCascade(TScene& S) : Bar(S.ToolBar()), First(new TATBPopupWindow(S.Form.get())) {
    Bar->SetCaption("Standard");
    for (int i = 0; i < 3; ++i) S.Button(Bar)->SetCaption("Open");
    S.Show();
    First->SetOxToolBar(Bar);
    ListToolBarControls(First, Bar);
    First->ShowAt(S.Form->ClientToScreen({20, 50}));
    GuiTest::ProcessEvents();
    TATBPopupPanel* panel = First->PopupPanel();
    GuiTest::MouseMove(panel, Centre(panel->RootItem()->Items(0)->ItemRect()));
    GuiTest::ProcessEvents();
    Second = panel->SubLevel();
  }
};

// Hook sets an event of the cascade's levels; Fire closes it.
TCallOut CascadeCallOut(const std::string& Name, void (*Hook)(const TOpenCascade&, TNotifyEvent),
                        void (*Fire)(const TOpenCascade&)) {
  return {Name, [Hook, Fire](TScene& S) {
            const TOpenCascade cascade(S);
            return TCallOutSetUp{{{"the second level", cascade.Second},
                                  {"the first level", cascade.First},
                                  {"the toolbar", cascade.Bar}},
                                 [cascade, Hook](TNotifyEvent Free) { Hook(cascade, std::move(Free)); },
                                 [&S, cascade, Fire] {
                                   if (cascade.Second) Fire(cascade);
                                   ProcessUntil([&S] { return S.Freed; }, 2000);
                                 }};
          }};
}

void SecondLevelLosesActivation(const TOpenCascade& C) { C.Second->Perform(WM_ACTIVATE, WA_INACTIVE, 0); }

std::vector<TCallOut> CascadeCallOuts() {
  return {
      CascadeCallOut("the first level's OnHide as the second level loses the activation",
                     [](const TOpenCascade& C, TNotifyEvent Free) { Chain(C.First->OnHide, std::move(Free)); },
                     SecondLevelLosesActivation),
      CascadeCallOut(
          "the first level's OnDeActivateHide as the second level loses the activation",
          [](const TOpenCascade& C, TNotifyEvent Free) { Chain(C.First->OnDeActivateHide, std::move(Free)); },
          SecondLevelLosesActivation),
      CascadeCallOut("the second level's OnHide as it loses the activation",
                     [](const TOpenCascade& C, TNotifyEvent Free) {
                       if (C.Second) Chain(C.Second->OnHide, std::move(Free));
                     },
                     SecondLevelLosesActivation),
      CascadeCallOut("the second level's OnHide as the first level hides",
                     [](const TOpenCascade& C, TNotifyEvent Free) {
                       if (C.Second) Chain(C.Second->OnHide, std::move(Free));
                     },
                     [](const TOpenCascade& C) { C.First->HidePopup(); }),
  };
}

// The window procedure of the overflowed control as the selector takes it.
TCallOut MovedIntoSelectorCallOut(const std::string& Name, unsigned Msg) {
  return {"the window procedure of a control as " + Name, [Msg](TScene& S) {
            const TOverflowingBar bar(S, false);
            return TCallOutSetUp{{{"the control", bar.Gamma},
                                  {"its separator", bar.Separator},
                                  {"the toolbar", bar.Bar},
                                  {"the dock panel", bar.Panel}},
                                 WindowProcedureHook(bar.Gamma, Msg), [&S, bar] {
                                   bar.ShowSelector(S);
                                   ProcessUntil([&S] { return S.Freed; }, 2000);
                                 }};
          }};
}

// The window procedure of the overflowed control as Fire hides the shown
// selector, which sends the control home.
TCallOut SentHomeCallOut(const std::string& Name, void (*Fire)(TScene&, const TOverflowingBar&)) {
  return {"the window procedure of a control in the option selector as " + Name, [Fire](TScene& S) {
            const TOverflowingBar bar(S, false);
            bar.ShowSelector(S);
            ProcessUntil([&bar] { return bar.Gamma->Parent() != bar.Bar; }, 2000);
            return TCallOutSetUp{{{"the control", bar.Gamma},
                                  {"its separator", bar.Separator},
                                  {"the toolbar", bar.Bar},
                                  {"the dock panel", bar.Panel}},
                                 WindowProcedureHook(bar.Gamma, CM_SHOWINGCHANGED), [&S, bar, Fire] {
                                   Fire(S, bar);
                                   ProcessUntil([&S] { return S.Freed; }, 2000);
                                 }};
          }};
}

// A quick access toolbar of four glow buttons on a pager, narrowed until
// the last two overflow; the window procedure of the last as a press on the
// chevron moves it into the strip's selector.
TCallOut StripSelectorCallOut() {
  return {"the window procedure of a quick access toolbar's control as it moves into the selector", [](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            TOxQuickAccessToolBar* strip = S.Strip(pager);
            std::vector<TOxGlowButton*> buttons;
            for (int i = 0; i < 4; ++i) {
              auto* button = new TOxGlowButton(S.Form.get());
              button->SetBounds(100 * i, 0, 22, 18);
              button->SetParent(strip);
              buttons.push_back(button);
            }
            S.Show();
            S.Form->SetClientWidth(pager->GetQuickAccessToolBarRect().Left + strip->RequiredWidth() - 44 + 150);
            strip->PagerResized();
            GuiTest::ProcessEvents();
            EXPECT_EQ(strip->OverflowList().Count(), 2);
            TOxGlowButton* last = buttons.back();
            return TCallOutSetUp{ControlAndHolders(last), WindowProcedureHook(last, CM_SHOWINGCHANGED), [&S, strip] {
                                   if (!strip->OverflowButton()) return;
                                   GuiTest::MouseDown(strip->OverflowButton(), {5, 5});
                                   ProcessUntil([&S] { return S.Freed; }, 2000);
                                 }};
          }};
}

// The pointer moves from one entry of the shown selector to the other.
void MoveTo(TControlSelectorPanel* Selector, const TSelectorItem& Entry) {
  GuiTest::MouseMove(Selector, Centre(Entry.ItemRect()));
}

// A window a selector's entry opens, as the pointer moves from entry From
// to entry To; its event is chained after the selector's own.
TCallOut EntryCallOut(const std::string& Name, const TSelectorItem& (TControlSelectorPanel::*From)() const,
                      const TSelectorItem& (TControlSelectorPanel::*To)() const,
                      TNotifyEvent& (*Event)(TControlSelectorPanel*)) {
  return {Name, [From, To, Event](TScene& S) {
            const TOverflowingBar bar(S, true);
            bar.ShowSelector(S);
            GuiTest::ProcessEvents();
            TControlSelectorPanel* selector = bar.Selector();
            MoveTo(selector, (selector->*From)());
            GuiTest::ProcessEvents();
            return TCallOutSetUp{
                {{"the option selector's panel", selector}, {"the toolbar", bar.Bar}, {"the dock panel", bar.Panel}},
                [selector, Event](TNotifyEvent Free) { Chain(Event(selector), std::move(Free)); },
                [&S, selector, To] {
                  MoveTo(selector, (selector->*To)());
                  ProcessUntil([&S] { return S.Freed; }, 2000);
                }};
          }};
}

std::vector<TCallOut> SelectorCallOuts() {
  return {
      MovedIntoSelectorCallOut("it moves into the option selector", CM_SHOWINGCHANGED),
      MovedIntoSelectorCallOut("the option selector places it", WM_WINDOWPOSCHANGED),
      StripSelectorCallOut(),
      SentHomeCallOut("it is clicked", [](TScene&, const TOverflowingBar& B) { GuiTest::Click(B.Gamma); }),
      SentHomeCallOut("its toolbar moves onto the form", [](TScene& S, const TOverflowingBar& B) {
        static_cast<TControl*>(B.Bar)->SetParent(S.Form.get());
      }),
      EntryCallOut("the Add or Remove popup's OnHide as the pointer moves onto Options",
                   &TControlSelectorPanel::AddRemoveEntry, &TControlSelectorPanel::OptionsEntry,
                   [](TControlSelectorPanel* P) -> TNotifyEvent& { return P->AddRemovePopup()->OnHide; }),
      EntryCallOut("the customize window's OnShow as the pointer moves onto Options",
                   &TControlSelectorPanel::AddRemoveEntry, &TControlSelectorPanel::OptionsEntry,
                   [](TControlSelectorPanel* P) -> TNotifyEvent& {
                     // Made once the entry first opens it: opened and closed here.
                     MoveTo(P, P->OptionsEntry());
                     MoveTo(P, P->AddRemoveEntry());
                     GuiTest::ProcessEvents();
                     return P->CustomizeWindow()->OnShow;
                   }),
      EntryCallOut("the customize window's OnHide as the pointer moves onto Add or Remove",
                   &TControlSelectorPanel::OptionsEntry, &TControlSelectorPanel::AddRemoveEntry,
                   [](TControlSelectorPanel* P) -> TNotifyEvent& { return P->CustomizeWindow()->OnHide; }),
  };
}

}  // namespace

TEST(OxFreedByShowHide, AFloatingToolBarsWindowOrFormHandlerMayFreeTheWindowTheToolBarAnyHolderOrTheForm) {
  WalkCallOuts(FloatingCallOuts());
}

TEST(OxFreedByShowHideOnScreen, AFloatingToolBarsWindowOrFormHandlerMayFreeTheWindowTheToolBarAnyHolderOrTheForm) {
  WalkCallOuts(FloatingOnScreenCallOuts());
}

TEST(OxFreedByShowHide, AHandlerOfTheAddOrRemovePopupsLevelsMayFreeEitherLevelTheToolBarOrTheForm) {
  WalkCallOuts(CascadeCallOuts());
}

TEST(OxFreedByShowHide, AHandlerTheOptionSelectorFiresMayFreeTheControlTheSelectorTheToolBarAnyHolderOrTheForm) {
  WalkCallOuts(SelectorCallOuts());
}
