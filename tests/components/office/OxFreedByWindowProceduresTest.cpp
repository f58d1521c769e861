// A caller may put a window procedure in front of an office control's: it
// sees every message the control gets, in the middle of whatever the office
// components are doing (a toolbar taking a control, a styler's change, the
// focus moving, a control coming back from the option selector, the Add or
// Remove popup hiding, the scroll buttons of a pager's tabs or a page's
// toolbars coming, going or moving, a focused glow button disabled, a glow
// button's key tip shown again or hidden, a toolbar's, a page's or a quick
// access toolbar's key tips hidden, shown again, passed over by a typed key
// or overflowing, a toolbar being designed making its menu buttons anew, a
// toolbar given a menu making its window anew, a
// page moving among its pager's, a quick access toolbar's customize button
// turned on or off, a page's tab hiding while a compact window of its
// shows, a quick access toolbar's buttons coming back from its option
// selector, a pager's keys typed past a tab's or a foreign shape button's
// tip, a page painting in its styler's colour, a quick access toolbar
// placing its controls or taking other images, a pager placing its caption
// buttons anew, showing them again for its styler's caption look, or making
// the buttons of a maximised MDI child as it paints), and may free the
// control, anything that holds it, the styler, or the form. The stylers
// call out as they take another's settings or a scheme (a toolbar's
// OnResize, a menu item's OnMeasureItem, a page toolbar button's OnResize as
// the pager takes a styler), and the floating window as it paints
// (OnPaint). Whatever goes, the
// operation ends without reading it and the program goes on (the sanitizer
// build, or valgrind, reports any read).

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "components/office/DBOxGlowButton.h"
#include "components/office/OxATBPopup.h"
#include "components/office/OxCompactWindow.h"
#include "components/office/OxFloatingWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenus.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarStylers.h"
#include "components/office/OxVistaButtons.h"
#include "framework/controls/Messages.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/ImgList.h"
#include "support/MdiFrameForm.h"
#include "support/ProcessUntil.h"
#include "tests/components/office/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"
#include "tests/components/office/OverflowingBar.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {

using testing_support::ProcessUntil;

// Two toolbars in a dock panel, sharing a styler with the panel.
struct TStyledBars {
  TOxToolBarOfficeStyler* Styler;
  TOxDockPanel* Panel;
  TOxToolBar* Bar;
  TOxToolBar* Other;

  explicit TStyledBars(TScene& S)
      : Styler(new TOxToolBarOfficeStyler(S.Form.get())), Panel(S.DockPanel()), Bar(S.ToolBar(Panel, "Bar")),
        Other(S.ToolBar(Panel, "Other")) {
    Panel->SetToolBarStyler(Styler);
    for (TOxToolBar* bar : {Bar, Other}) {
      bar->SetToolBarStyler(Styler);
      for (int i = 0; i < 2; ++i) S.Button(bar)->SetCaption("Open");
    }
    S.Show();
  }
};

// The styler takes another grip: each control it styles hears of its colour.
TCallOut StylerChangeCallOut(const std::string& Name, TWinControl* (*Hooked)(const TStyledBars&)) {
  return {"the window procedure of " + Name + " as the styler changes", [Hooked](TScene& S) {
            const TStyledBars bars(S);
            TWinControl* hooked = Hooked(bars);
            auto holders = ControlAndHolders(hooked);
            holders.push_back({"the styler", bars.Styler});
            return TCallOutSetUp{
                holders, WindowProcedureHook(hooked, CM_COLORCHANGED),
                [styler = bars.Styler] { styler->SetDragGripStyle(TDragGripStyle::dsNone); }};
          }};
}

// A toolbar standing on end, in a dock panel along the left, takes a
// captioned button: the button is turned and sized as it comes.
TCallOut TakenButtonCallOut(const std::string& Name, void (*Hook)(TOxToolBarButton*, TNotifyEvent)) {
  return {Name + " as a toolbar standing on end takes it", [Hook](TScene& S) {
            auto* panel = S.DockPanel();
            panel->SetAlign(TDockAlign::daLeft);
            TOxToolBar* bar = S.ToolBar(panel, "Bar");
            S.Button(bar);
            S.Show();
            auto* button = new TOxToolBarButton(S.Form.get());
            button->SetCaption("Open a long caption");
            button->SetShowCaption(true);
            return TCallOutSetUp{{{"the button", button}, {"the toolbar", bar}, {"the dock panel", panel}},
                                 [Hook, button](TNotifyEvent Free) { Hook(button, std::move(Free)); },
                                 [button, bar] { static_cast<TControl*>(button)->SetParent(bar); }};
          }};
}

// The overflowing toolbar with its option selector shown, Gamma and the
// separator in it.
struct TOverflowedBar : TOverflowingBar {
  explicit TOverflowedBar(TScene& S) : TOverflowingBar(S, false) {
    ShowSelector(S);
    ProcessUntil([this] { return Gamma->Parent() != Bar; }, 2000);
  }
};

// Glow buttons of Bar side by side, with the key tips Tips.
std::vector<TOxGlowButton*> TippedButtons(TScene& S, TOxToolBar* Bar, std::initializer_list<const char*> Tips) {
  std::vector<TOxGlowButton*> buttons;
  for (const char* tip : Tips) {
    auto* button = S.Button<TOxGlowButton>(Bar);
    button->SetBounds(10 + 40 * static_cast<int>(buttons.size()), 2, 38, 40);
    button->SetShortCutHint(tip);
    buttons.push_back(button);
  }
  return buttons;
}

// Count glow buttons on the strip, the form shown, in the strip's own
// order (which its tips and its overflow follow).
std::vector<TOxGlowButton*> ShownStripButtons(TScene& S, TOxQuickAccessToolBar* Strip, int Count) {
  for (int i = 0; i < Count; ++i) S.StripButton(Strip);
  S.Show();
  std::vector<TOxGlowButton*> buttons;
  for (TControl* item : Strip->ItemList())
    if (auto* button = dynamic_cast<TOxGlowButton*>(item)) buttons.push_back(button);
  return buttons;
}

// The first button's key-tip window as the walk's hook, its tips shown (and
// all hidden again with Hidden); More holders beside the window and the
// button's own.
TCallOutSetUp FirstKeyTipWindow(const std::vector<TOxGlowButton*>& Buttons, bool Hidden, std::function<void()> Act,
                                std::vector<std::pair<std::string, TObject*>> More = {}) {
  if (Hidden)
    for (TOxGlowButton* button : Buttons) button->ShortCutHintWindow()->SetVisible(false);
  TShortCutHintWindow* window = Buttons[0]->ShortCutHintWindow();
  auto holders = ControlAndHolders(Buttons[0]);
  holders.insert(holders.begin(), {"the key-tip window", window});
  holders.insert(holders.end(), More.begin(), More.end());
  return TCallOutSetUp{holders, WindowProcedureHook(window, CM_VISIBLECHANGED), std::move(Act)};
}

// Key tips shown on a pager's first page, whose toolbar holds three glow
// buttons; typing X, the tip of the third, moves the focus into the
// toolbar.
TCallOut KeyTipFocusCallOut(const std::string& Name, bool HookPage) {
  return {"the window procedure of " + Name + " as a key tip moves the focus", [HookPage](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            TOxPage* page = pager->GetPage(0);
            pager->SetActivePage(page);
            TOxToolBar* bar = S.PageToolBar(page, 0);
            const std::vector<TOxGlowButton*> buttons = TippedButtons(S, bar, {"FP", "FO", "X"});
            S.Show();
            // The focus moves only in the active form.
            S.Form->SetFocus();
            ProcessUntil([&S] { return S.Form->Active(); }, 2000);
            pager->ShowShortCutHints();
            page->ShowShortCutHints();
            // Only a tip that shows is matched.
            ProcessUntil([typed = buttons[2]] { return typed->ShortCutHintWindow() && typed->ShortCutHintWindow()->Visible(); },
                         2000);
            TControl* hooked = HookPage ? static_cast<TControl*>(page) : buttons[0];
            return TCallOutSetUp{ControlAndHolders(hooked), WindowProcedureHook(hooked, CM_FOCUSCHANGED), [&S, bar] {
                                   int matched = 0;
                                   bar->MatchShortCutHint("X", matched);
                                   // The window system may tell of the focus later.
                                   ProcessUntil([&S] { return S.Freed; }, 2000);
                                 }};
          }};
}

// A form whose menu bar shows an Office main menu of one item, File, styled
// by Styler.
TMenuItem* StyledMenu(TScene& S, TCustomOxMenuStyler* Styler) {
  auto* menu = new TOxMainMenu(S.Form.get());
  auto* file = new TMenuItem(S.Form.get());
  file->SetCaption("&File");
  menu->Items()->Add(file);
  menu->SetMenuStyler(Styler);
  S.Form->SetMenu(menu);
  S.Show();
  return file;
}

// File's OnMeasureItem as the menu's styler changes by Change.
template <class Styler>
TCallOut MenuStylerCallOut(const std::string& Name, void (*Change)(Styler* Target, Styler* Source)) {
  return {"a main menu item's OnMeasureItem as its styler " + Name, [Change](TScene& S) {
            auto* styler = new Styler(S.Form.get());
            auto* source = new Styler(S.Form.get());
            source->RootItem()->Font()->SetHeight(-22);
            source->SelectedItem()->Font()->SetHeight(-20);
            source->SetUseSystemFont(false);
            TMenuItem* file = StyledMenu(S, styler);
            return TCallOutSetUp{
                {{"the styler", styler}, {"the source styler", source}, {"the menu", file->GetParentMenu()}},
                [file](TNotifyEvent Free) { file->OnMeasureItem = [Free](TObject* Sender, auto&&...) { Free(Sender); }; },
                [Change, styler, source] { Change(styler, source); }};
          }};
}

// A pager of four pages on a form too narrow for their tabs, so that the
// tab row scrolls; with AtEnd the row has scrolled to its end.
TOxToolBarPager* ScrolledPager(TScene& S, bool AtEnd) {
  S.Form->SetClientWidth(150);
  TOxToolBarPager* pager = S.Pager();
  S.Show();
  if (AtEnd) pager->ScrollTabs(pager->TabScroller().Max());
  return pager;
}

// The tab row scrolls from one end to the other: the scroll button of the
// end it leaves (the left one from the end) hides, and the other one is set
// up after it.
TCallOut TabScrollButtonHiding(bool Left) {
  return {std::string("the window procedure of the ") + (Left ? "left" : "right") +
              " tab scroll button as the tabs scroll to the other end",
          [Left](TScene& S) {
            TOxToolBarPager* pager = ScrolledPager(S, Left);
            TOxPageScrollButton* button = pager->TabScrollButton(!Left);
            const int steps = pager->TabScroller().Max();
            return TCallOutSetUp{ControlAndHolders(button), WindowProcedureHook(button, CM_VISIBLECHANGED),
                                 [pager, steps, Left] { pager->ScrollTabs(Left ? -steps : steps); }};
          }};
}

// A page comes or goes while the tab row is scrolled to its end: the row
// shows from its start again and its left scroll button hides.
TCallOut PageChangeScrollCallOut(const std::string& Name, void (*Change)(TScene& S, TOxToolBarPager* Pager)) {
  return {"the window procedure of the left tab scroll button as " + Name + " while the tabs are scrolled",
          [Change](TScene& S) {
            TOxToolBarPager* pager = ScrolledPager(S, true);
            TOxPageScrollButton* button = pager->TabScrollButton(false);
            return TCallOutSetUp{ControlAndHolders(button), WindowProcedureHook(button, CM_VISIBLECHANGED),
                                 [&S, pager, Change] { Change(S, pager); }};
          }};
}

// A page too narrow for its four toolbars even compacted, so that its row
// scrolls; the row shows from its start.
TOxPage* ScrolledPage(TScene& S) {
  TOxToolBarPager* pager = S.Pager();
  TOxPage* page = pager->GetPage(0);
  pager->SetActivePage(page);
  S.Form->SetClientWidth(128);
  for (int i = 0; i < 4; ++i) {
    TOxToolBar* bar = S.PageToolBar(page, 1);
    bar->SetAutoSize(false);
    bar->Constraints()->SetMinWidth(0);
    bar->Constraints()->SetMaxWidth(0);
    bar->SetBounds(0, 0, 150, 60);
    page->ArrangeToolBars();
  }
  page->CompactToolBars();
  page->ResetToolBarScroll();
  S.Show();
  return page;
}

// A glow button of Class in a panel in a panel of the form, focused.
template <class Class>
Class* FocusedGlowButton(TScene& S) {
  auto* button = S.Nested<Class>();
  button->SetTabStop(true);
  S.Show();
  S.Form->SetFocus();
  ProcessUntil([&S] { return S.Form->Active(); }, 2000);
  button->SetFocus();
  ProcessUntil([button] { return button->Focused(); }, 2000);
  return button;
}

// A focused glow button of Class disabled: the focus leaves it on the way.
template <class Class>
TCallOut DisabledWhileFocusedCallOut(const std::string& Name) {
  return {"the window procedure of " + Name + " as disabling it takes the focus away", [](TScene& S) {
            Class* button = FocusedGlowButton<Class>(S);
            return TCallOutSetUp{ControlAndHolders(button), WindowProcedureHook(button, WM_KILLFOCUS),
                                 [button] { button->SetEnabled(false); }};
          }};
}

// A toolbar on a form being designed.
class TDesignedToolBar : public TOxToolBar {
public:
  explicit TDesignedToolBar(TComponent* AOwner) : TOxToolBar(AOwner) { SetDesigning(true); }
};

TMenuItem* MenuItem(TScene& S, TMenuItem* Parent, const char* Caption) {
  auto* item = new TMenuItem(S.Form.get());
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

// A toolbar being designed, on the form, showing a menu of two items; a
// third item added makes its buttons anew: those it had go first, each
// laying the toolbar out.
TCallOut DesignedMenuBarCallOut(const std::string& Name, unsigned Msg) {
  return {Name, [Msg](TScene& S) {
            auto* bar = new TDesignedToolBar(S.Form.get());
            static_cast<TControl*>(bar)->SetParent(S.Form.get());
            auto* menu = new TMainMenu(S.Form.get());
            for (const char* caption : {"&File", "&Help"}) MenuItem(S, menu->Items(), caption);
            bar->SetMenu(menu);
            S.Show();
            return TCallOutSetUp{{{"the toolbar", bar}, {"the menu", menu}}, WindowProcedureHook(bar, Msg),
                                 [&S, menu] { MenuItem(S, menu->Items(), "&Edit"); }};
          }};
}

// A toolbar on the shown form given a menu: it takes a menu bar's style,
// which makes its window anew, and then the menu's buttons.
TCallOut MenuGivenCallOut(const std::string& Name, unsigned Msg) {
  return {"the window procedure of a toolbar as a menu given makes its window anew " + Name, [Msg](TScene& S) {
            auto* bar = new TOxToolBar(S.Form.get());
            static_cast<TControl*>(bar)->SetParent(S.Form.get());
            auto* menu = new TMainMenu(S.Form.get());
            for (const char* caption : {"&File", "&Help"}) MenuItem(S, menu->Items(), caption);
            S.Show();
            return TCallOutSetUp{{{"the toolbar", bar}, {"the menu", menu}}, WindowProcedureHook(bar, Msg),
                                 [bar, menu] { bar->SetMenu(menu); }};
          }};
}

// A glow button in a panel in a panel of the form, its key tip shown; the
// tip changed and shown again sizes, places and shows the key-tip window.
TCallOut KeyTipShownAgainCallOut(unsigned Msg, const std::string& Name) {
  return {"the window procedure of a glow button's key-tip window as the tip shown again " + Name, [Msg](TScene& S) {
            auto* button = S.Nested<TOxGlowButton>();
            button->SetShortCutHint("A");
            S.Show();
            button->ShowShortCutHint();
            TShortCutHintWindow* window = button->ShortCutHintWindow();
            window->SetVisible(false);
            auto holders = ControlAndHolders(button);
            holders.insert(holders.begin(), {"the key-tip window", window});
            return TCallOutSetUp{holders, WindowProcedureHook(window, Msg), [button] {
                                   button->SetShortCutHint("ABCD");
                                   button->ShowShortCutHint();
                                 }};
          }};
}

// A glow button in a panel in a panel of the form, its key tip shown: the
// tip hidden tells the key-tip window before it goes.
TCallOut KeyTipHiddenCallOut() {
  return {"the window procedure of a glow button's key-tip window as the tip hides", [](TScene& S) {
            auto* button = S.Nested<TOxGlowButton>();
            button->SetShortCutHint("A");
            S.Show();
            button->ShowShortCutHint();
            TShortCutHintWindow* window = button->ShortCutHintWindow();
            auto holders = ControlAndHolders(button);
            holders.insert(holders.begin(), {"the key-tip window", window});
            return TCallOutSetUp{holders, WindowProcedureHook(window, CM_VISIBLECHANGED),
                                 [button] { button->HideShortCutHint(); }};
          }};
}

// A toolbar of three glow buttons, their key tips shown (and hidden again
// with Hidden): the toolbar acts on its tips and the first button's key-tip
// window hears of it, before the others' do.
TCallOut ToolBarKeyTipsCallOut(const std::string& Name, bool Hidden, void (*Act)(TOxToolBar* Bar)) {
  return {"the window procedure of a glow button's key-tip window as its toolbar " + Name,
          [Hidden, Act](TScene& S) {
            TOxToolBar* bar = S.ToolBar();
            const std::vector<TOxGlowButton*> buttons = TippedButtons(S, bar, {"A", "B", "C"});
            S.Show();
            bar->ShowShortCutHints();
            return FirstKeyTipWindow(buttons, Hidden, [bar, Act] { Act(bar); }, {{"the last button", buttons[2]}});
          }};
}

// A pager's first page holding a toolbar of three glow buttons, its key
// tips shown (and hidden again with Hidden): the page acts on its tips and
// the first button's key-tip window hears of it, before the others' do.
TCallOut PageKeyTipsCallOut(const std::string& Name, bool Hidden, void (*Act)(TOxPage* Page)) {
  return {"the window procedure of a glow button's key-tip window as its page " + Name, [Hidden, Act](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            TOxPage* page = pager->GetPage(0);
            pager->SetActivePage(page);
            TOxToolBar* bar = S.PageToolBar(page, 0);
            const std::vector<TOxGlowButton*> buttons = TippedButtons(S, bar, {"A", "B", "C"});
            S.Show();
            page->ShowShortCutHints();
            return FirstKeyTipWindow(buttons, Hidden, [page, Act] { Act(page); });
          }};
}

// A pager's quick access toolbar of three glow buttons, their key tips
// shown (and hidden again with Hidden): the strip acts on its tips and the
// first button's key-tip window hears of it, before the others' do.
TCallOut StripKeyTipsCallOut(const std::string& Name, bool Hidden, void (*Act)(TOxQuickAccessToolBar* Strip)) {
  return {"the window procedure of a glow button's key-tip window as its quick access toolbar " + Name,
          [Hidden, Act](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            TOxQuickAccessToolBar* strip = S.Strip(pager);
            const std::vector<TOxGlowButton*> buttons = ShownStripButtons(S, strip, 3);
            strip->ShowShortCutHints();
            return FirstKeyTipWindow(buttons, Hidden, [strip, Act] { Act(strip); });
          }};
}

// A pager's quick access toolbar of four glow buttons, their key tips
// shown: the form narrows so that the last two overflow, and each hides its
// tip as it goes, the last one first.
TCallOut StripOverflowKeyTipsCallOut() {
  return {"the window procedure of a glow button's key-tip window as it overflows its quick access toolbar",
          [](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            TOxQuickAccessToolBar* strip = S.Strip(pager);
            const std::vector<TOxGlowButton*> buttons = ShownStripButtons(S, strip, 4);
            strip->ShowShortCutHints();
            TShortCutHintWindow* window = buttons[3]->ShortCutHintWindow();
            auto holders = ControlAndHolders(buttons[3]);
            holders.insert(holders.begin(), {"the key-tip window", window});
            holders.push_back({"the other overflowing button", buttons[2]});
            const int width = pager->GetQuickAccessToolBarRect().Left + strip->RequiredWidth() -
                              buttons[2]->Width() - buttons[3]->Width() + 150;
            return TCallOutSetUp{holders, WindowProcedureHook(window, CM_VISIBLECHANGED), [&S, strip, width] {
                                   const TLiveGuard alive(strip);
                                   S.Form->SetClientWidth(width);
                                   if (alive) strip->PagerResized();
                                 }};
          }};
}

// A pager's quick access toolbar of one glow button, its customize button
// turned off first with Off: the option turned the other way hides, sizes,
// takes back and shows the button, then places and arranges the strip, and
// the button's window procedure hears of each step.
TCallOut CustomizeOptionCallOut(const std::string& Name, unsigned Msg, bool Off) {
  return {"the window procedure of the customize button as the option is turned " + std::string(Off ? "on" : "off") +
              " and it " + Name,
          [Msg, Off](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            TOxQuickAccessToolBar* strip = S.Strip(pager);
            S.StripButton(strip);
            strip->SetShowCustomizeOption(true);
            S.Show();
            if (Off) strip->SetShowCustomizeOption(false);
            TOxVistaButton* button = strip->CustomizeButton();
            return TCallOutSetUp{ControlAndHolders(button), WindowProcedureHook(button, Msg),
                                 [strip, Off] { strip->SetShowCustomizeOption(Off); }};
          }};
}

// A pager's quick access toolbar of four glow buttons, the last two
// overflowed and taken into the option selector, shown and closed: the form
// widens and they come back to the strip, the first one first.
TCallOut StripOverflowReturnCallOut() {
  return {"the window procedure of a glow button as it comes back from the option selector to its quick access toolbar",
          [](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            TOxQuickAccessToolBar* strip = S.Strip(pager);
            const std::vector<TOxGlowButton*> buttons = ShownStripButtons(S, strip, 4);
            const int full = pager->GetQuickAccessToolBarRect().Left + strip->RequiredWidth() + 150;
            S.Form->SetClientWidth(full - buttons[2]->Width() - buttons[3]->Width());
            strip->PagerResized();
            strip->ShowOptionSelector();
            strip->HideOptionSelector();
            auto holders = ControlAndHolders(buttons[2]);
            holders.push_back({"the other button coming back", buttons[3]});
            return TCallOutSetUp{holders, WindowProcedureHook(buttons[2], CM_SHOWINGCHANGED), [&S, strip, full] {
                                   const TLiveGuard alive(strip);
                                   S.Form->SetClientWidth(full);
                                   if (alive) strip->PagerResized();
                                 }};
          }};
}

// A page whose tab hides while the compact window of one of its two
// compacted toolbars shows: the page hides each toolbar's compact window.
TCallOut HiddenTabCompactWindowCallOut() {
  return {"the window procedure of a compact window as its page's tab hides", [](TScene& S) {
            TOxToolBar* bar = S.ShownCompactWindow();
            auto* page = dynamic_cast<TOxPage*>(bar->Parent());
            TOxToolBar* other = S.PageToolBar(page);
            other->SetCompacted(true);
            TCompactWindow* window = bar->CompactWindow();
            auto holders = ControlAndHolders(bar);
            holders.insert(holders.begin(), {"the compact window", window});
            holders.push_back({"the other toolbar", other});
            return TCallOutSetUp{holders, WindowProcedureHook(window, CM_VISIBLECHANGED),
                                 [page] { page->SetTabVisible(false); }};
          }};
}

// The first page moves to the third while the tab row scrolls and its right
// scroll button is gone (a handler elsewhere freed it): the move sets the
// buttons up again, and the pager takes a new one.
TCallOut PageMovedCallOut() {
  return {"the window procedure of the pager as a page moves and it takes a new tab scroll button", [](TScene& S) {
            TOxToolBarPager* pager = ScrolledPager(S, false);
            delete pager->TabScrollButton(true);
            TOxPage* page = pager->GetPage(0);
            auto holders = ControlAndHolders(pager);
            holders.insert(holders.begin(), {"the page", page});
            return TCallOutSetUp{holders, WindowProcedureHook(pager, CM_CONTROLLISTCHANGE),
                                 [page] { page->SetPageIndex(2); }};
          }};
}

// A button of another component family that takes part in the pager's key
// tips: its class name and published ShortCutHint are all the pager knows,
// and CM_HINTSHOW with WParam 1 tells it to show or hide its tip.
class TOxShapeButton : public TCustomControl {
  VORNAXIS_CLASS_INFO
public:
  using TCustomControl::TCustomControl;
  const String& ShortCutHint() const { return FShortCutHint; }
  void SetShortCutHint(const String& Value) { FShortCutHint = Value; }

protected:
  void CMHintShow(TMessage& Message) override {
    if (Message.WParam != 1) TCustomControl::CMHintShow(Message);
  }

private:
  String FShortCutHint;
};

const TMetaClass* TOxShapeButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxShapeButton, TCustomControl>(
      {Published("ShortCutHint", &TOxShapeButton::ShortCutHint, &TOxShapeButton::SetShortCutHint)});
  return &Class;
}

// A pager of four pages (tips H, I, R, V), Home active, in key-tip mode.
TOxToolBarPager* KeyTipPager(TScene& S) {
  TOxToolBarPager* pager = S.Pager();
  pager->SetActivePage(pager->GetPage(0));
  return pager;
}

void Type(TOxToolBarPager* Pager, char Key) { Pager->Perform(WM_KEYDOWN, static_cast<WPARAM>(Key), 0); }

// Two foreign shape buttons on the pager, with the tips AB and XY: Q,
// typed in key-tip mode, hides both tips, the first button's first.
TCallOut ShapeButtonTypedPastCallOut() {
  return {"the window procedure of a foreign shape button as a key typed past its tip hides it", [](TScene& S) {
            TOxToolBarPager* pager = KeyTipPager(S);
            std::vector<TOxShapeButton*> buttons;
            for (const char* tip : {"AB", "XY"}) {
              auto* button = new TOxShapeButton(S.Form.get());
              button->SetParent(pager);
              button->SetShortCutHint(tip);
              buttons.push_back(button);
            }
            S.Show();
            pager->ShowShortCutHints();
            auto holders = ControlAndHolders(buttons[0]);
            holders.push_back({"the other shape button", buttons[1]});
            return TCallOutSetUp{holders, WindowProcedureHook(buttons[0], CM_HINTSHOW), [pager] { Type(pager, 'Q'); }};
          }};
}

// I, typed in key-tip mode, hides Home's tab tip on the way to Insert's.
TCallOut TabTipTypedPastCallOut() {
  return {"the window procedure of a tab's key-tip window as a key typed past its tip hides it", [](TScene& S) {
            TOxToolBarPager* pager = KeyTipPager(S);
            S.Show();
            pager->ShowShortCutHints();
            TOxPage* home = pager->GetPage(0);
            TShortCutHintWindow* window = nullptr;
            for (int i = 0; i < pager->ComponentCount() && !window; ++i)
              window = dynamic_cast<TShortCutHintWindow*>(pager->Components(i));
            return TCallOutSetUp{{{"the key-tip window", window}, {"the page", home}, {"the pager", pager}},
                                 WindowProcedureHook(window, CM_VISIBLECHANGED), [pager] { Type(pager, 'I'); }};
          }};
}

// The active page paints after its styler's page colour changed, and takes
// the colour as it paints.
TCallOut PagePaintColourCallOut() {
  return {"the window procedure of a page as it takes its styler's colour while it paints", [](TScene& S) {
            TOxToolBarPager* pager = KeyTipPager(S);
            auto* styler = new TCustomOxToolBarStyler(S.Form.get());
            pager->SetToolBarStyler(styler);
            S.Show();
            TOxPage* page = pager->GetPage(0);
            return TCallOutSetUp{ControlAndHolders(page), WindowProcedureHook(page, CM_COLORCHANGED), [styler, page] {
                                   styler->PageAppearance()->SetColor(RGB(10, 200, 30));
                                   page->Invalidate();
                                   page->Repaint();
                                 }};
          }};
}

// A pager's quick access toolbar of three glow buttons, the first put out
// of its place: the strip places it again.
TCallOut StripArrangeCallOut() {
  return {"the window procedure of a glow button as its quick access toolbar places it", [](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            TOxQuickAccessToolBar* strip = S.Strip(pager);
            const std::vector<TOxGlowButton*> buttons = ShownStripButtons(S, strip, 3);
            buttons[0]->SetLeft(buttons[0]->Left() + 1);
            auto holders = ControlAndHolders(buttons[0]);
            holders.push_back({"the next button", buttons[1]});
            return TCallOutSetUp{holders, WindowProcedureHook(buttons[0], WM_MOVE),
                                 [strip] { strip->ArrangeControls(true); }};
          }};
}

// An image list of one picture of Size pixels square.
TImageList* SquareImages(TScene& S, int Size) {
  auto* list = new TImageList(S.Form.get());
  list->SetWidth(Size);
  list->SetHeight(Size);
  TBitmap picture;
  picture.SetSize(Size, Size);
  list->Add(&picture, nullptr);
  return list;
}

// A pager's quick access toolbar of two toolbar buttons showing a picture
// of its 16-pixel images: the strip measures them anew as Change changes
// its images (the first button's OnResize hears of it first).
TCallOut StripImagesCallOut(const std::string& Name, void (*Change)(TScene& S, TOxQuickAccessToolBar* Strip)) {
  return {"a toolbar button's OnResize as its quick access toolbar's images " + Name, [Change](TScene& S) {
            TOxQuickAccessToolBar* strip = S.Strip(S.Pager());
            strip->SetImages(SquareImages(S, 16));
            std::vector<TOxToolBarButton*> buttons;
            for (int i = 0; i < 2; ++i) {
              auto* button = new TOxToolBarButton(S.Form.get());
              button->SetImageIndex(0);
              button->SetLeft(100 * i);
              button->SetParent(strip);
              buttons.push_back(button);
            }
            S.Show();
            auto holders = ControlAndHolders(buttons[0]);
            holders.push_back({"the other button", buttons[1]});
            return TCallOutSetUp{holders, [button = buttons[0]](TNotifyEvent Free) { button->OnResize = std::move(Free); },
                                 [&S, strip, Change] { Change(S, strip); }};
          }};
}

// A pager with its three caption buttons, on a shown form.
TOxToolBarPager* CaptionedPager(TScene& S) {
  TOxToolBarPager* pager = S.Pager();
  pager->SetCaptionButtons({TCaptionButton::cbClose, TCaptionButton::cbMinimize, TCaptionButton::cbMaximize});
  S.Show();
  return pager;
}

// The close button first, then what holds it, the other caption buttons
// and More.
std::vector<std::pair<std::string, TObject*>> CloseButtonAndMore(TOxToolBarPager* Pager,
                                                                 std::vector<std::pair<std::string, TObject*>> More) {
  auto holders = ControlAndHolders(Pager->CaptionButton(TCaptionButton::cbClose));
  holders.push_back({"the maximize button", Pager->CaptionButton(TCaptionButton::cbMaximize)});
  holders.push_back({"the minimize button", Pager->CaptionButton(TCaptionButton::cbMinimize)});
  holders.insert(holders.end(), More.begin(), More.end());
  return holders;
}

// The form narrows: the pager places its caption buttons anew, the close
// button first.
TCallOut CaptionButtonsPlacedCallOut() {
  return {"the window procedure of the pager's close button as the narrowing form places the caption buttons anew",
          [](TScene& S) {
            TOxToolBarPager* pager = CaptionedPager(S);
            TOxGlowButton* close = pager->CaptionButton(TCaptionButton::cbClose);
            return TCallOutSetUp{CloseButtonAndMore(pager, {}), WindowProcedureHook(close, WM_MOVE),
                                 [&S] { S.Form->SetClientWidth(500); }};
          }};
}

// The pager's styler changes its caption look while the caption buttons are
// hidden: the pager makes them anew and shows them, the close button first.
TCallOut CaptionLookCallOut() {
  return {
      "the window procedure of the pager's close button as its styler's caption look shows it again", [](TScene& S) {
        TOxToolBarPager* pager = CaptionedPager(S);
        auto* styler = new TCustomOxToolBarStyler(S.Form.get());
        pager->SetToolBarStyler(styler);
        for (TCaptionButton which : {TCaptionButton::cbClose, TCaptionButton::cbMinimize, TCaptionButton::cbMaximize})
          pager->CaptionButton(which)->Hide();
        TOxGlowButton* close = pager->CaptionButton(TCaptionButton::cbClose);
        return TCallOutSetUp{CloseButtonAndMore(pager, {{"the styler", styler}}),
                             WindowProcedureHook(close, CM_VISIBLECHANGED),
                             [styler] { styler->PagerCaption()->SetTextColor(clRed); }};
      }};
}

// The pager takes a styler of a larger button caption font: the captioned
// buttons of the toolbars on its pages grow as each toolbar takes the
// styler, the active page's first.
TCallOut PagerStylerTakenCallOut() {
  return {"a page toolbar button's OnResize as the pager takes another styler", [](TScene& S) {
            TOxToolBarPager* pager = S.Pager();
            TOxPage* page = pager->GetPage(0);
            pager->SetActivePage(page);
            std::vector<TOxToolBarButton*> buttons;
            for (TOxPage* on : {page, pager->GetPage(1)}) {
              TOxToolBar* bar = S.PageToolBar(on, 1);
              buttons.push_back(static_cast<TOxToolBarButton*>(bar->GetItem(0)));
              buttons.back()->SetCaption("Open");
              buttons.back()->SetShowCaption(true);
            }
            auto* styler = new TCustomOxToolBarStyler(S.Form.get());
            styler->ButtonAppearance()->CaptionFont()->SetHeight(-30);
            S.Show();
            auto holders = ControlAndHolders(buttons[0]);
            holders.push_back({"the next page's toolbar", buttons[1]->Parent()});
            holders.push_back({"the styler", styler});
            return TCallOutSetUp{holders,
                                 [button = buttons[0]](TNotifyEvent Free) { button->OnResize = std::move(Free); },
                                 [pager, styler] { pager->SetToolBarStyler(styler); }};
          }};
}

// A pager on an MDI frame shows the buttons of a maximised child: the
// child maximised, the pager's paint makes them, and it takes each one.
TCallOut MDIButtonsMadeCallOut() {
  return {"the window procedure of the pager as its paint makes the buttons of a maximised MDI child", [](TScene& S) {
            TForm* frame = MakeMainMdiFrame(S.Form);
            TOxToolBarPager* pager = S.Pager();
            pager->SetAutoMDIButtons(true);
            S.Show();
            auto* child = new TMDIChildForm(frame);
            child->Show();
            GuiTest::ProcessEvents();
            auto holders = ControlAndHolders(pager);
            holders.push_back({"the child", child});
            return TCallOutSetUp{holders, WindowProcedureHook(pager, CM_CONTROLLISTCHANGE), [child, pager] {
                                   const TLiveGuard alive(pager);
                                   child->SetWindowState(TWindowState::wsMaximized);
                                   if (alive) pager->Repaint();
                                 }};
          }};
}

std::vector<TCallOut> CallOuts() {
  return {
      StylerChangeCallOut("a toolbar", [](const TStyledBars& B) -> TWinControl* { return B.Bar; }),
      StylerChangeCallOut("the dock panel", [](const TStyledBars& B) -> TWinControl* { return B.Panel; }),
      TakenButtonCallOut(
          "the window procedure of a button",
          [](TOxToolBarButton* Button, TNotifyEvent Free) { WindowProcedureHook(Button, WM_SIZE)(std::move(Free)); }),
      TakenButtonCallOut("a button's OnResize",
                         [](TOxToolBarButton* Button, TNotifyEvent Free) { Button->OnResize = std::move(Free); }),
      {"the window procedure of a control as it comes back from the option selector with its separator",
       [](TScene& S) {
         const TOverflowedBar bar(S);
         return TCallOutSetUp{{{"the control", bar.Gamma},
                               {"its separator", bar.Separator},
                               {"the toolbar", bar.Bar},
                               {"the dock panel", bar.Panel}},
                              WindowProcedureHook(bar.Gamma, CM_SHOWINGCHANGED),
                              [bar] { bar.Bar->RestoreOverflowControl(bar.Gamma); }};
       }},
      {"the window procedure of a toolbar as its Add or Remove popup loses the activation",
       [](TScene& S) {
         const TOverflowedBar bar(S);
         auto* selector = dynamic_cast<TControlSelectorPanel*>(bar.Bar->OptionSelectorWindow()->OptionsPanel());
         GuiTest::MouseMove(selector, Centre(selector->AddRemoveEntry().ItemRect()));
         ProcessUntil([selector] { return selector->AddRemovePopup() && selector->AddRemovePopup()->Visible(); },
                      2000);
         TATBPopupWindow* popup = selector->AddRemovePopup();
         return TCallOutSetUp{{{"the toolbar", bar.Bar}, {"the option selector's panel", selector}},
                              WindowProcedureHook(bar.Bar, CM_CONTROLLISTCHANGE), [&S, popup] {
                                if (!popup) return;
                                popup->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
                                ProcessUntil([&S] { return S.Freed; }, 2000);
                              }};
       }},
      KeyTipFocusCallOut("a glow button", false),
      KeyTipFocusCallOut("the page", true),
      {"a floating window's OnPaint",
       [](TScene& S) {
         TOxToolBar* bar = S.ToolBar(S.DockPanel(), "Bar");
         for (int i = 0; i < 3; ++i) S.Button(bar);
         S.Show();
         bar->FloatAt(S.Form->Left() + 300, S.Form->Top() + 150, true);
         GuiTest::ProcessEvents();
         TFloatingWindow* window = bar->FloatingWindow();
         return TCallOutSetUp{{{"the floating window", window}, {"its toolbar", bar}},
                              [window](TNotifyEvent Free) { window->OnPaint = std::move(Free); },
                              [window] {
                                window->Invalidate();
                                window->Repaint();
                              }};
       }},
      {"a compact window's OnPaint",
       [](TScene& S) {
         TOxToolBar* bar = S.ShownCompactWindow();
         TCompactWindow* window = bar->CompactWindow();
         auto holders = ControlAndHolders(bar);
         holders.insert(holders.begin(), {"the compact window", window});
         return TCallOutSetUp{holders, [window](TNotifyEvent Free) { window->OnPaint = std::move(Free); },
                              [&S, window] {
                                window->Invalidate();
                                window->Repaint();
                                ProcessUntil([&S] { return S.Freed; }, 2000);
                              }};
       }},
      {"a toolbar's OnResize as its styler takes another's settings",
       [](TScene& S) {
         auto* styler = new TOxToolBarOfficeStyler(S.Form.get());
         auto* source = new TOxToolBarOfficeStyler(S.Form.get());
         source->SetDragGripStyle(TDragGripStyle::dsNone);
         source->SetFloatingWindowBorderWidth(5);
         auto* panel = S.DockPanel();
         panel->SetToolBarStyler(styler);
         TOxToolBar* bar = S.ToolBar(panel, "Bar");
         bar->SetToolBarStyler(styler);
         for (int i = 0; i < 3; ++i) S.Button(bar);
         S.Show();
         return TCallOutSetUp{{{"the styler", styler}, {"the source styler", source}, {"the toolbar", bar}},
                              [bar](TNotifyEvent Free) { bar->OnResize = std::move(Free); },
                              [styler, source] { styler->Assign(source); }};
       }},
      MenuStylerCallOut<TOxMenuStyler>("takes another's settings",
                                       [](TOxMenuStyler* Target, TOxMenuStyler* Source) { Target->Assign(Source); }),
      MenuStylerCallOut<TOxMenuStyler>(
          "takes another's selected items",
          [](TOxMenuStyler* Target, TOxMenuStyler* Source) { Target->SelectedItem()->Assign(Source->SelectedItem()); }),
      MenuStylerCallOut<TOxMenuStyler>(
          "takes another's root items",
          [](TOxMenuStyler* Target, TOxMenuStyler* Source) { Target->RootItem()->Assign(Source->RootItem()); }),
      MenuStylerCallOut<TOxMenuStyler>("leaves the system font",
                                       [](TOxMenuStyler* Target, TOxMenuStyler*) { Target->SetUseSystemFont(false); }),
      MenuStylerCallOut<TOxMenuOfficeStyler>(
          "takes another scheme",
          [](TOxMenuOfficeStyler* Target, TOxMenuOfficeStyler*) { Target->SetStyle(TOfficeStyle::osOffice2007Luna); }),
      TabScrollButtonHiding(false),
      TabScrollButtonHiding(true),
      {"the window procedure of the pager as it takes a new tab scroll button",
       [](TScene& S) {
         TOxToolBarPager* pager = ScrolledPager(S, false);
         return TCallOutSetUp{ControlAndHolders(pager), WindowProcedureHook(pager, CM_CONTROLLISTCHANGE),
                              [pager] { pager->ScrollTabs(1); }};
       }},
      {"the window procedure of the right tab scroll button as the narrowing form moves it",
       [](TScene& S) {
         TOxToolBarPager* pager = ScrolledPager(S, false);
         TOxPageScrollButton* button = pager->TabScrollButton(true);
         return TCallOutSetUp{ControlAndHolders(button), WindowProcedureHook(button, WM_MOVE),
                              [&S] { S.Form->SetClientWidth(130); }};
       }},
      {"the window procedure of a page as it takes a new toolbar scroll button",
       [](TScene& S) {
         TOxPage* page = ScrolledPage(S);
         return TCallOutSetUp{ControlAndHolders(page), WindowProcedureHook(page, CM_CONTROLLISTCHANGE),
                              [page] { page->ScrollToolBars(1); }};
       }},
      PageChangeScrollCallOut("a page is added",
                              [](TScene& S, TOxToolBarPager* Pager) {
                                auto* page = new TOxPage(S.Form.get());
                                page->SetCaption("Design");
                                page->SetPager(Pager);
                              }),
      PageChangeScrollCallOut(
          "a page goes", [](TScene&, TOxToolBarPager* Pager) { delete Pager->GetPage(Pager->GetPageCount() - 1); }),
      DisabledWhileFocusedCallOut<TOxGlowButton>("a glow button"),
      DisabledWhileFocusedCallOut<TDBOxGlowButton>("a data-aware glow button"),
      KeyTipShownAgainCallOut(WM_SIZE, "grows"),
      KeyTipShownAgainCallOut(CM_TEXTCHANGED, "takes its text"),
      DesignedMenuBarCallOut("the window procedure of a toolbar being designed as its menu buttons made anew size it",
                             WM_SIZE),
      DesignedMenuBarCallOut(
          "the window procedure of a toolbar being designed as an old menu button goes while its buttons are made anew",
          CM_CONTROLLISTCHANGE),
      MenuGivenCallOut("(its frame measured)", WM_NCCALCSIZE),
      MenuGivenCallOut("(its making told)", WM_CREATE),
      KeyTipHiddenCallOut(),
      PageMovedCallOut(),
      PageKeyTipsCallOut("hides them", false, [](TOxPage* Page) { Page->HideShortCutHints(); }),
      PageKeyTipsCallOut("shows them again", true, [](TOxPage* Page) { Page->ShowShortCutHints(); }),
      PageKeyTipsCallOut("is typed a key no tip begins with", false, [](TOxPage* Page) { Page->TypeKeyTip('Z'); }),
      StripOverflowKeyTipsCallOut(),
      CustomizeOptionCallOut("hides", CM_VISIBLECHANGED, false),
      CustomizeOptionCallOut("is sized", WM_SIZE, false),
      CustomizeOptionCallOut("is sized", WM_SIZE, true),
      CustomizeOptionCallOut("shows", CM_VISIBLECHANGED, true),
      HiddenTabCompactWindowCallOut(),
      StripOverflowReturnCallOut(),
      StripKeyTipsCallOut("hides them", false, [](TOxQuickAccessToolBar* Strip) { Strip->HideShortCutHints(); }),
      StripKeyTipsCallOut("shows them again", true, [](TOxQuickAccessToolBar* Strip) { Strip->ShowShortCutHints(); }),
      ToolBarKeyTipsCallOut("hides them", false, [](TOxToolBar* Bar) { Bar->HideShortCutHints(); }),
      ToolBarKeyTipsCallOut("shows them again", true, [](TOxToolBar* Bar) { Bar->ShowShortCutHints(); }),
      ToolBarKeyTipsCallOut("is typed a key no tip begins with", false,
                            [](TOxToolBar* Bar) {
                              int candidates = 0;
                              Bar->MatchShortCutHint("Z", candidates);
                            }),
      ShapeButtonTypedPastCallOut(),
      TabTipTypedPastCallOut(),
      PagePaintColourCallOut(),
      StripArrangeCallOut(),
      StripImagesCallOut("grow",
                         [](TScene& S, TOxQuickAccessToolBar* Strip) { Strip->SetImages(SquareImages(S, 32)); }),
      StripImagesCallOut("go", [](TScene&, TOxQuickAccessToolBar* Strip) { delete Strip->Images(); }),
      CaptionButtonsPlacedCallOut(),
      CaptionLookCallOut(),
      PagerStylerTakenCallOut(),
      MDIButtonsMadeCallOut(),
  };
}

}  // namespace

TEST(OxFreedByWindowProcedures, AWindowProcedureOrAStylersHandlerMayFreeWhatItServesAnyHolderOrTheForm) {
  WalkCallOuts(CallOuts());
}
