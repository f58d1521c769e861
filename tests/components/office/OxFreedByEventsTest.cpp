// The office set's events that are not a control's: the theme notifier's,
// a watcher's of the menu loop a toolbar drops its menu in, a menu's styler
// change, a picture's clearing and change, and the change notices of the
// settings records, the tab groups and a button's draw position; a glow
// button's paint as its loading ends with it down; and the
// toolbar's events that a stored layout sets off as it is read, that a
// control joining a toolbar sets off, or that the closing of its floating
// window from outside sets off. Each handler may free what fires it (or
// what holds that, or the form), set its own event to another or clear it
// while it runs; the operation that fired it ends and the program goes on
// without reading what was freed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/office/DBOxGlowButton.h"
#include "components/office/GDIPicture.h"
#include "components/office/OxAppearance.h"
#include "components/office/OxDockPanel.h"
#include "components/office/OxFloatingWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenuWindows.h"
#include "components/office/OxMenus.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxStyles.h"
#include "components/office/OxTabAppearance.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxVistaButtons.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Messages.h"
#include "framework/controls/WinApi.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/core/SysUtils.h"
#include "framework/core/Timers.h"
#include "support/CallOutWalk.h"
#include "support/ProcessUntil.h"
#include "support/StreamedText.h"
#include "support/TempDir.h"
#include "tests/components/office/OxToolBarTestSupport.h"
#include "tests/components/office/PagerFixture.h"

namespace {

// A scene with a folder for the files a picture loads, and the selection
// notice a watcher of the menu loops hands on.
struct TOfficeScene : TLooseScene {
  testing_support::TempDir Dir;
  TNotifyEvent OnWatchedSelect;
  int WatchedSelects = 0;
  // A window hook's notice that its control moved.
  TNotifyEvent OnMoved;
};

using TCallOut = TCallOutOn<TOfficeScene>;

// A popup menu of the set, its styler core in reach.
class TOpenMenu : public TOxPopupMenu {
public:
  using TOxPopupMenu::TOxPopupMenu;
  TOxMenuCore& Core() { return FCore; }
};

// A menu and a styler, both owned by the form: the styler becomes the
// menu's, or (Going) is the menu's already and is freed, and the core makes
// a styler of its own.
TCallOut StylerCallOut(const std::string& Name, bool Going) {
  return {"a menu's OnStylerChanged " + Name, [Going](TOfficeScene& S) {
            auto* menu = new TOpenMenu(S.Form.get());
            auto* styler = new TOxMenuStyler(S.Form.get());
            std::vector<std::pair<std::string, TObject*>> holders{{"the menu", menu}};
            if (Going) menu->SetMenuStyler(styler);
            else holders.push_back({"the styler", styler});
            return TCallOutSetUp{holders,
                                 [menu](TNotifyEvent Free) { menu->Core().OnStylerChanged = std::move(Free); },
                                 [menu, styler, Going] {
                                   if (Going) delete styler;
                                   else menu->SetMenuStyler(styler);
                                 }};
          }};
}

// A picture of no owner; Act clears or loads it.
TCallOut PictureCallOut(const std::string& Name, bool Clearing, void (*Act)(TOfficeScene& S, TGDIPPicture& Picture)) {
  return {"a picture's " + Name, [Clearing, Act](TOfficeScene& S) {
            auto* picture = S.Make<TGDIPPicture>();
            return TCallOutSetUp{{{"the picture", picture}},
                                 [picture, Clearing](TNotifyEvent Free) {
                                   if (Clearing) picture->SetOnClear(std::move(Free));
                                   else picture->OnChange = std::move(Free);
                                 },
                                 [&S, picture, Act] { Act(S, *picture); }};
          }};
}

void ClearPicture(TOfficeScene&, TGDIPPicture& Picture) { Picture.Assign(nullptr); }
void LoadPicture(TOfficeScene& S, TGDIPPicture& Picture) {
  Picture.LoadFromFile(S.Dir.Write("face.bmp", String(64, 'b')));
}

// A record of no owner whose one change notice Hook reaches; Act changes it.
template <class T>
TCallOut RecordCallOut(const std::string& Name, void (*Hook)(T& Record, TNotifyEvent Free), void (*Act)(T& Record)) {
  return {Name, [Hook, Act](TOfficeScene& S) {
            T* record = S.Make<T>();
            return TCallOutSetUp{{{"the record", record}},
                                 [record, Hook](TNotifyEvent Free) { Hook(*record, std::move(Free)); },
                                 [record, Act] { Act(*record); }};
          }};
}

// Tab groups of an owner of their own with one group; Act changes the group.
TCallOut TabGroupsCallOut(const std::string& Name, void (*Act)(TTabGroupItem& Item)) {
  return {"the tab groups' OnChange " + Name, [Act](TOfficeScene& S) {
            auto* groups = S.Make<TTabGroups>(S.Make<TPersistent>());
            TTabGroupItem* item = groups->Add();
            return TCallOutSetUp{{{"the tab groups", groups}},
                                 [groups](TNotifyEvent Free) { groups->SetOnChange(std::move(Free)); },
                                 [item, Act] { Act(*item); }};
          }};
}

// A toolbar showing a menu drops it with a click on its button; a watcher
// of the menu loops installed before it (a small one, as a component's own
// is) hears each selection, hands it on and counts it. A timer ends the
// menu.
TCallOut MenuLoopWatcherCallOut() {
  return {"a menu loop watcher's OnSelect as a toolbar drops its menu", [](TOfficeScene& S) {
            auto* menu = new TMainMenu(S.Form.get());
            auto* file = new TMenuItem(menu);
            file->SetCaption("&File");
            menu->Items()->Add(file);
            auto* open = new TMenuItem(menu);
            open->SetCaption("&Open");
            file->Add(open);
            auto* toolBar = new TOxToolBar(S.Form.get());
            static_cast<TControl*>(toolBar)->SetParent(S.Form.get());
            toolBar->SetBounds(0, 0, 300, 26);
            toolBar->SetMenu(menu);
            GuiTest::ProcessEvents();
            return TCallOutSetUp{{{"the toolbar", toolBar}, {"its menu", menu}},
                                 [&S](TNotifyEvent Free) { S.OnWatchedSelect = std::move(Free); },
                                 [&S, toolBar] {
                                   const TMenuLoopHook before = SetMenuLoopHook({nullptr, [&S](TMenuItem*) {
                                                                                  Fire(S.OnWatchedSelect, nullptr);
                                                                                  ++S.WatchedSelects;
                                                                                }});
                                   TTimer closer(nullptr);
                                   closer.SetInterval(200);
                                   closer.SetOnTimer([](TObject*) { EndMenu(); });
                                   closer.SetEnabled(true);
                                   TControl* button = toolBar->GetItem(0);
                                   const TLiveGuard alive(button);
                                   const TPoint centre{button->Width() / 2, button->Height() / 2};
                                   GuiTest::MouseDown(button, centre);
                                   if (alive) GuiTest::MouseUp(button, centre);
                                   testing_support::ProcessUntil([&S] { return S.Freed; }, 2000);
                                   closer.SetEnabled(false);
                                   SetMenuLoopHook(before);
                                 }};
          }};
}

// A dock panel along the form's edge; with Stored, it keeps its layout in
// an INI file of the scene's folder that holds Stored.
TOxDockPanel* DockPanel(TOfficeScene& S, TDockAlign Align, const std::string& Stored = {}) {
  auto* panel = new TOxDockPanel(S.Form.get());
  panel->SetAlign(Align);
  if (!Stored.empty()) {
    TPersistence* persistence = panel->Persistence();
    persistence->SetLocation(TPersistenceLocation::plIniFile);
    persistence->SetKey(S.Dir.Write("layout.ini", Stored));
    persistence->SetSection("Layout");
    persistence->SetEnabled(true);
  }
  panel->SetParent(S.Form.get());
  return panel;
}

TOxToolBar* ToolBar(TOfficeScene& S, TOxDockPanel* Panel, const String& Name) {
  auto* bar = new TOxToolBar(S.Form.get());
  bar->SetName(Name);
  static_cast<TControl*>(bar)->SetParent(Panel);
  return bar;
}

// A toolbar on another panel of the form, which the layout a loading panel
// reads names: the panel takes it, and its OnDocked fires.
TCallOut TakenByAStoredLayout() {
  return {"a toolbar's OnDocked as a stored layout takes it from another panel", [](TOfficeScene& S) {
            TOxDockPanel* other = DockPanel(S, TDockAlign::daBottom);
            TOxToolBar* bar = ToolBar(S, other, "Taken");
            TOxDockPanel* panel = DockPanel(S, TDockAlign::daTop,
                                            "[Layout]\nToolBarCount=1\nRowCount=1\nName1=Taken\nTaken.Row=0\n"
                                            "Taken.Left=3\nTaken.Top=0\nTaken.Width=100\nTaken.Height=26\n");
            return TCallOutSetUp{{{"the toolbar", bar}, {"the panel taking it", panel}, {"the panel it leaves", other}},
                                 [bar](TNotifyEvent Free) {
                                   bar->OnDocked = nullptr;
                                   if (Free) bar->OnDocked = [Free](TObject* Sender, TOxDockPanel*) { Free(Sender); };
                                 },
                                 [panel] {
                                   panel->BeginLoading();
                                   panel->EndLoading();
                                 }};
          }};
}

// A loading toolbar of three named controls on a panel whose INI file holds
// Stored under the toolbars' section, read as the toolbar ends loading:
// Hook hooks the toolbar's event.
TCallOut StoredStateCallOut(const std::string& Name, const std::string& Stored,
                            void (*Hook)(TOxToolBar* Bar, TNotifyEvent Free)) {
  return {Name, [Stored, Hook](TOfficeScene& S) {
            TOxDockPanel* panel = DockPanel(S, TDockAlign::daTop, "[UnDockedOxToolBars]\n" + Stored);
            auto* bar = new TOxToolBar(S.Form.get());
            bar->SetName("Bar");
            bar->BeginLoading();
            static_cast<TControl*>(bar)->SetParent(panel);
            TControl* last = nullptr;
            for (int i = 0; i < 3; ++i) {
              last = new TPanel(S.Form.get());
              last->SetName("Control" + IntToStr(i));
              last->SetBounds(10 + 22 * i, 2, 22, 22);
              last->SetParent(bar);
            }
            return TCallOutSetUp{{{"the toolbar", bar}, {"its last control", last}, {"the panel", panel}},
                                 [bar, Hook](TNotifyEvent Free) { Hook(bar, std::move(Free)); },
                                 [bar] { bar->EndLoading(); }};
          }};
}

// A button with a caption put onto a toolbar is measured, which fires its
// OnResize.
TCallOut MeasuredJoiningAToolBar() {
  return {"a button's OnResize as it is measured joining a toolbar", [](TOfficeScene& S) {
            TOxToolBar* bar = ToolBar(S, DockPanel(S, TDockAlign::daTop), "Bar");
            auto* button = new TOxToolBarButton(S.Form.get());
            button->SetCaption("Launch the session");
            return TCallOutSetUp{{{"the button", button}, {"the toolbar", bar}, {"the panel", bar->Parent()}},
                                 [button](TNotifyEvent Free) { button->OnResize = std::move(Free); },
                                 [button, bar] { static_cast<TControl*>(button)->SetParent(bar); }};
          }};
}

// A button with a caption moved from one toolbar onto another of the same
// panel: both are laid out anew, which fires the OnResize of the one it
// leaves (Leaving) or of the one it joins.
TCallOut MovedOntoAnotherToolBar(bool Leaving) {
  const std::string side = Leaving ? "leaves" : "joins";
  return {"the OnResize of the toolbar a button " + side + " as it moves between toolbars", [Leaving](TOfficeScene& S) {
            TOxDockPanel* panel = DockPanel(S, TDockAlign::daTop);
            TOxToolBar* leaves = ToolBar(S, panel, "Leaves");
            TOxToolBar* joins = ToolBar(S, panel, "Joins");
            auto* button = new TOxToolBarButton(S.Form.get());
            button->SetCaption("Launch the session");
            button->SetShowCaption(true);
            MoveToToolBar(button, leaves);
            GuiTest::ProcessEvents();
            TOxToolBar* resizing = Leaving ? leaves : joins;
            return TCallOutSetUp{
                {{"the toolbar", resizing}, {"the button", button}, {"the other toolbar", Leaving ? joins : leaves},
                 {"the panel", panel}},
                [resizing](TNotifyEvent Free) { resizing->OnResize = std::move(Free); },
                [button, joins] { MoveToToolBar(button, joins); }};
          }};
}

// A button showing its caption, on a toolbar of a panel, bound to a menu
// item of no owner: taking the item's caption sizes the button and lays the
// toolbar out, which fires the OnResize of the button or (OfToolBar) of the
// toolbar.
TCallOut BoundToAMenuItem(bool OfToolBar) {
  return {std::string(OfToolBar ? "a toolbar's" : "a button's") + " OnResize as the button is bound to a menu item",
          [OfToolBar](TOfficeScene& S) {
            TOxToolBar* bar = ToolBar(S, DockPanel(S, TDockAlign::daTop), "Bar");
            auto* button = new TOxToolBarButton(S.Form.get());
            button->SetShowCaption(true);
            MoveToToolBar(button, bar);
            auto* item = S.Make<TMenuItem>(nullptr);
            item->SetCaption("Launch the session");
            item->SetHint("Starts the simulator");
            GuiTest::ProcessEvents();
            TControl* resizing = OfToolBar ? static_cast<TControl*>(bar) : button;
            return TCallOutSetUp{{{OfToolBar ? "the toolbar" : "the button", resizing},
                                  {OfToolBar ? "the button" : "the toolbar", OfToolBar ? static_cast<TControl*>(button) : bar},
                                  {"the panel", bar->Parent()},
                                  {"the menu item", item}},
                                 [resizing](TNotifyEvent Free) { resizing->OnResize = std::move(Free); },
                                 [button, item] { button->SetMenuItem(item); }};
          }};
}

// A button showing its caption on a toolbar of a panel, made ready by
// Ready; Act sizes it anew (its OnResize fires) and goes on.
TCallOut ButtonResized(const std::string& Name, void (*Act)(TOxToolBarButton* Button),
                       void (*Ready)(TOxToolBarButton* Button) = nullptr) {
  return {"a button's OnResize as " + Name, [Act, Ready](TOfficeScene& S) {
            TOxToolBar* bar = ToolBar(S, DockPanel(S, TDockAlign::daTop), "Bar");
            auto* button = new TOxToolBarButton(S.Form.get());
            button->SetCaption("Launch the session");
            button->SetShowCaption(true);
            MoveToToolBar(button, bar);
            if (Ready) Ready(button);
            GuiTest::ProcessEvents();
            return TCallOutSetUp{{{"the button", button}, {"the toolbar", bar}, {"the panel", bar->Parent()}},
                                 [button](TNotifyEvent Free) { button->OnResize = std::move(Free); },
                                 [button, Act] { Act(button); }};
          }};
}

// A toolbar of a panel given a main menu of two items, or (Taking) having
// it taken away: the menu's buttons come or go, and the toolbar's length
// with them, which fires its OnResize.
TCallOut MenuBarResized(bool Taking) {
  return {std::string("a toolbar's OnResize as its menu is ") + (Taking ? "taken away" : "given"),
          [Taking](TOfficeScene& S) {
            TOxToolBar* bar = ToolBar(S, DockPanel(S, TDockAlign::daTop), "Bar");
            auto* menu = new TMainMenu(S.Form.get());
            for (const char* caption : {"&File", "&Edit"}) {
              auto* item = new TMenuItem(menu);
              item->SetCaption(caption);
              menu->Items()->Add(item);
            }
            if (Taking) bar->SetMenu(menu);
            GuiTest::ProcessEvents();
            return TCallOutSetUp{{{"the toolbar", bar}, {"the menu", menu}, {"the panel", bar->Parent()}},
                                 [bar](TNotifyEvent Free) { bar->OnResize = std::move(Free); },
                                 [bar, menu, Taking] { bar->SetMenu(Taking ? nullptr : menu); }};
          }};
}

// A glow button down by its check style takes an action of a group, beside
// a glow button of that group that is down: joining the group unlatches the
// other, which repaints at once and fires its OnDrawButton.
TCallOut GlowButtonJoiningAGroupByItsAction() {
  return {"a glow button's OnDrawButton as a sibling joins its group by an action", [](TOfficeScene& S) {
            auto* action = new TAction(S.Form.get());
            action->SetCaption("Launch");
            action->SetGroupIndex(1);
            const auto glowButton = [&S](int Left) {
              auto* button = new TOxGlowButton(S.Form.get());
              button->SetParent(S.Form.get());
              button->SetBounds(Left, 10, 80, 26);
              return button;
            };
            TOxGlowButton* joining = glowButton(10);
            joining->SetStyle(TOxButtonStyle::bsCheck);
            joining->SetDown(true);
            TOxGlowButton* latched = glowButton(100);
            latched->SetGroupIndex(1);
            latched->SetAllowAllUp(true);
            latched->SetDown(true);
            GuiTest::ProcessEvents();
            return TCallOutSetUp{{{"the latched button", latched}, {"the joining button", joining}, {"the action", action}},
                                 [latched](TNotifyEvent Free) { Relay(latched->OnDrawButton, std::move(Free)); },
                                 [joining, action] { joining->SetAction(action); }};
          }};
}

// A check-style glow button of Class in a panel in a panel of the form,
// read down: the end of its loading puts it down, which repaints it at once
// and fires its OnDrawButton.
template <class Class>
TCallOut LoadedDownCallOut(const std::string& Name) {
  return {Name + "'s OnDrawButton as it ends loading down", [](TOfficeScene& S) {
            auto* button = S.Nested<Class>();
            button->SetStyle(TOxButtonStyle::bsCheck);
            GuiTest::ProcessEvents();
            button->BeginLoading();
            button->SetDown(true);
            return TCallOutSetUp{ControlAndHolders(button),
                                 [button](TNotifyEvent Free) { Relay(button->OnDrawButton, std::move(Free)); },
                                 [button] { button->EndLoading(); }};
          }};
}

// A toolbar floating from a panel of the form, its window closed from
// outside (as the window manager closes it).
TCallOut WindowClosed() {
  return {"a floating toolbar's OnClose as its window is closed", [](TOfficeScene& S) {
            TOxDockPanel* panel = DockPanel(S, TDockAlign::daTop);
            TOxToolBar* bar = ToolBar(S, panel, "Bar");
            bar->FloatAt(S.Form->Left() + 300, S.Form->Top() + 150, true);
            TFloatingWindow* window = bar->FloatingWindow();
            return TCallOutSetUp{{{"the toolbar", bar}, {"its window", window}, {"the panel", panel}},
                                 [bar](TNotifyEvent Free) { bar->OnClose = std::move(Free); },
                                 [window] { window->Close(); }};
          }};
}

// A main menu of the form read from its stored text: as it ends loading it
// hides and shows its first item, which fires OnChange. A read whose menu a
// handler freed ends with the reader's error, and only then.
TCallOut MenuEndingItsLoading() {
  return {"a main menu's OnChange as it ends loading", [](TOfficeScene& S) {
            RegisterClass(TMenuItem::StaticClass());
            auto* menu = new TOxMainMenu(S.Form.get());
            return TCallOutSetUp{{{"the menu", menu}},
                                 [menu](TNotifyEvent Free) { Relay(menu->OnChange, std::move(Free)); },
                                 [&S, menu] {
                                   try {
                                     testing_support::ReadInto(
                                         testing_support::TextAsBytes(testing_support::TextLines(
                                             {"object Menu: TOxMainMenu", "  object TMenuItem", "    Caption = '&File'",
                                              "  end", "  object TMenuItem", "    Caption = '&Edit'", "  end", "end"})),
                                         menu);
                                   } catch (const EReadError& Error) {
                                     EXPECT_TRUE(S.Freed) << Error.Message();
                                   }
                                 }};
          }};
}

// A main menu of the form with an image list: the list's going fires the
// menu's OnChange.
TCallOut MenuLosingItsImages() {
  return {"a main menu's OnChange as its image list goes", [](TOfficeScene& S) {
            auto* menu = new TOxMainMenu(S.Form.get());
            auto* images = new TImageList(S.Form.get());
            menu->SetImages(images);
            return TCallOutSetUp{{{"the menu", menu}},
                                 [menu](TNotifyEvent Free) { Relay(menu->OnChange, std::move(Free)); },
                                 [images] { delete images; }};
          }};
}


// The program's main form as an MDI frame (children live in that one
// only), with a main menu whose Window menu lists three children: each
// change of the list fires the menu's OnChange.
TCallOut WindowListRefreshed() {
  return {"a main menu's OnChange as the frame refreshes its window list", [](TOfficeScene& S) {
            TForm* frame = nullptr;
            Application->CreateForm(frame);
            S.Loose.emplace_back(frame, TLiveGuard(frame));
            frame->SetFormStyle(TFormStyle::fsMDIForm);
            frame->SetBounds(0, 0, 640, 480);
            auto* menu = new TOxMainMenu(frame);
            auto* windowMenu = new TMenuItem(frame);
            windowMenu->SetCaption("&Window");
            menu->Items()->Add(windowMenu);
            frame->SetMenu(menu);
            frame->SetWindowMenu(windowMenu);
            RefreshOxMenu(menu, false);
            frame->Show();
            std::vector<TForm*> children;
            for (const char* caption : {"Beta", "Alpha", "Gamma"}) children.push_back(NewMDIChild(frame, caption));
            for (TForm* child : children) child->Show();
            GuiTest::ProcessEvents();
            TWinControl* client = FindControl(frame->ClientHandle());
            return TCallOutSetUp{{{"the menu", menu},
                                  {"the Window menu", windowMenu},
                                  {"the first child listed", children[1]},
                                  {"the last child listed", children[2]},
                                  {"the frame", frame}},
                                 [menu](TNotifyEvent Free) { Relay(menu->OnChange, std::move(Free)); },
                                 [client] { client->Perform(WM_MDIREFRESHMENU); }};
          }};
}

// A control of the set that paints its parent under itself, made by Make on
// the shown form: Act paints it, and the parent's painting fires the form's
// OnPaint.
TCallOut ParentPaintedUnder(const std::string& Name, TControl* (*Make)(TOfficeScene& S),
                            void (*Act)(TControl* Control) = nullptr) {
  return {"the form's OnPaint as " + Name, [Make, Act](TOfficeScene& S) {
            TControl* control = Make(S);
            GuiTest::ProcessEvents();
            return TCallOutSetUp{{{"the control", control}},
                                 [&S](TNotifyEvent Free) { S.Form->OnPaint = std::move(Free); },
                                 [control, Act] {
                                   if (Act) Act(control);
                                   else control->Repaint();
                                   GuiTest::ProcessEvents();
                                 }};
          }};
}

TOxGlowButton* GlowButton(TOfficeScene& S) {
  auto* button = new TOxGlowButton(S.Form.get());
  button->SetParent(S.Form.get());
  button->SetBounds(10, 10, 80, 30);
  button->SetCaption("Launch");
  return button;
}

// A glow button whose caption outgrows it sizes itself as it paints, which
// fires its OnResize.
TCallOut GlowButtonSizedAsItPaints() {
  return {"a glow button's OnResize as it sizes itself to its caption while it paints", [](TOfficeScene& S) {
            TOxGlowButton* button = GlowButton(S);
            button->SetWidth(30);
            GuiTest::ProcessEvents();
            button->SetCaption("Launch the session now");
            return TCallOutSetUp{{{"the button", button}},
                                 [button](TNotifyEvent Free) { button->OnResize = std::move(Free); },
                                 [button] {
                                   button->SetAutoSize(true);
                                   GuiTest::ProcessEvents();
                                 }};
          }};
}

// A data-aware glow button, enabled, on the form beside another that can
// take the focus.
TDBOxGlowButton* DataButton(TOfficeScene& S) {
  GlowButton(S)->SetTabStop(true);
  auto* button = new TDBOxGlowButton(S.Form.get());
  button->SetParent(S.Form.get());
  button->SetBounds(100, 10, 80, 30);
  button->SetTabStop(true);
  button->SetDBButtonType(TDBGlowButtonType::dbNext);
  return button;
}

// The focused data-aware button loses its data, which disables it: the
// focus leaves it and its OnExit fires.
TCallOut DataButtonDisabledWhileFocused() {
  return {"a data-aware glow button's OnExit as losing its data disables it", [](TOfficeScene& S) {
            TDBOxGlowButton* button = DataButton(S);
            button->SetEnabled(true);
            button->SetFocus();
            GuiTest::ProcessEvents();
            return TCallOutSetUp{{{"the button", button}},
                                 [button](TNotifyEvent Free) { button->OnExit = std::move(Free); },
                                 [button] { button->SetDataSource(nullptr); }};
          }};
}

// The data-aware button bound to open records is given a source of no data
// set: the link's notice disables it and fires OnEnabledChanged.
TCallOut DataButtonGivenAnotherSource() {
  return {"a data-aware glow button's OnEnabledChanged as it is given another data source", [](TOfficeScene& S) {
            TDBOxGlowButton* button = DataButton(S);
            auto* records = new TMemoryDataSet(S.Form.get());
            records->Records() = {"a", "b", "c"};
            records->Open();
            auto* source = new TDataSource(S.Form.get());
            source->SetDataSet(records);
            auto* idle = new TDataSource(S.Form.get());
            button->SetDataSource(source);
            return TCallOutSetUp{{{"the button", button}},
                                 [button](TNotifyEvent Free) { button->OnEnabledChanged = std::move(Free); },
                                 [button, idle] { button->SetDataSource(idle); }};
          }};
}

// A page too narrow for its four toolbars even compacted, so that its row
// scrolls; the second toolbar's window hook hands its moves to the scene's
// OnMoved. With Back, the row has scrolled forward once before the hook.
TCallOut ToolBarRowScrolled(bool Back) {
  return {std::string("a toolbar's window hook as its page scrolls the row ") + (Back ? "back" : "forward"),
          [Back](TOfficeScene& S) {
            S.Form->SetClientWidth(700);
            auto* pager = new TOxToolBarPager(S.Form.get());
            pager->SetParent(S.Form.get());
            auto* page = new TOxPage(S.Form.get());
            page->SetCaption("Home");
            page->SetPager(pager);
            pager->SetActivePage(page);
            S.Form->SetClientWidth(128);
            std::vector<TOxToolBar*> bars;
            for (const char* name : {"A", "B", "C", "D"})
              bars.push_back(FixedWidthToolBar(S.Form.get(), page, name, 150));
            page->CompactToolBars();
            page->ResetToolBarScroll();
            GuiTest::ProcessEvents();
            if (Back) page->ScrollToolBars(1);
            TOxToolBar* moved = bars[1];
            const TWndMethod before = moved->WindowProc;
            moved->WindowProc = [&S, before](TMessage& Message) {
              before(Message);
              if (Message.Msg == WM_MOVE) Fire(S.OnMoved, nullptr);
            };
            return TCallOutSetUp{{{"the toolbar", moved},
                                  {"the last toolbar", bars[3]},
                                  {"the page", page},
                                  {"the pager", pager}},
                                 [&S](TNotifyEvent Free) { S.OnMoved = std::move(Free); },
                                 [page, Back] { page->ScrollToolBars(Back ? -1 : 1); }};
          }};
}

std::vector<TCallOut> CallOuts() {
  return {
      MenuLoopWatcherCallOut(),
      {"the theme notifier's OnThemeChange",
       [](TOfficeScene& S) {
         auto* notifier = new TNotifierWindow(S.Form.get());
         return TCallOutSetUp{{{"the notifier", notifier}},
                              [notifier](TNotifyEvent Free) { notifier->SetOnThemeChange(std::move(Free)); },
                              [notifier] { notifier->Perform(WM_THEMECHANGED); }};
       }},
      StylerCallOut("as the user's styler comes", false),
      StylerCallOut("as the user's styler goes", true),
      PictureCallOut("OnClear as it is cleared", true, ClearPicture),
      PictureCallOut("OnChange as it is cleared", false, ClearPicture),
      PictureCallOut("OnClear as it loads a file", true, LoadPicture),
      PictureCallOut("OnChange as it loads a file", false, LoadPicture),
      RecordCallOut<TGradientBackground>(
          "a settings record's OnChange",
          [](TGradientBackground& R, TNotifyEvent Free) { R.SetOnChange(std::move(Free)); },
          [](TGradientBackground& R) { R.SetColor(clRed); }),
      RecordCallOut<TOxToolBarButtonDrawPosition>(
          "a button's draw position's OnChange",
          [](TOxToolBarButtonDrawPosition& R, TNotifyEvent Free) { R.OnChange = std::move(Free); },
          [](TOxToolBarButtonDrawPosition& R) { R.SetTextX(4); }),
      TabGroupsCallOut("as a group's caption changes", [](TTabGroupItem& Item) { Item.SetCaption("Launch"); }),
      TabGroupsCallOut("as a group takes another's values",
                       [](TTabGroupItem& Item) {
                         TTabGroups others(nullptr);
                         TTabGroupItem* other = others.Add();
                         other->SetCaption("Launch");
                         other->SetImageIndex(2);
                         other->SetTabIndexEnd(3);
                         Item.Assign(other);
                       }),
      TakenByAStoredLayout(),
      StoredStateCallOut("a toolbar's OnUnDocked as its stored state floats it",
                         "Bar.Name=Bar\nBar.State=1\nBar.FloatingRows=2\nBar.Left=300\nBar.Top=200\n",
                         [](TOxToolBar* Bar, TNotifyEvent Free) { Bar->OnUnDocked = std::move(Free); }),
      // The toolbar is sized for its controls first; the handler comes once
      // the first of them is hidden.
      StoredStateCallOut("a toolbar's OnResize as its stored controls are hidden",
                         "Bar.Control0=0\nBar.Control1=0\nBar.Control2=0\n",
                         [](TOxToolBar* Bar, TNotifyEvent Free) {
                           Bar->OnResize = nullptr;
                           if (!Free) return;
                           TControl* first = Bar->GetItem(0);
                           Bar->OnResize = [Free, first, alive = TLiveGuard(first)](TObject* Sender) {
                             if (alive && !first->Visible()) Free(Sender);
                           };
                         }),
      MeasuredJoiningAToolBar(),
      MovedOntoAnotherToolBar(true),
      MovedOntoAnotherToolBar(false),
      BoundToAMenuItem(false),
      BoundToAMenuItem(true),
      ButtonResized("it turns with its toolbar",
                    [](TOxToolBarButton* Button) { Button->SetPosition(TDockAlign::daLeft); }),
      ButtonResized(
          "it is sized to its content again", [](TOxToolBarButton* Button) { Button->SetAutoSize(true); },
          [](TOxToolBarButton* Button) {
            Button->SetAutoSize(false);
            Button->SetWidth(200);
          }),
      ButtonResized("its margin grows", [](TOxToolBarButton* Button) { Button->SetContentMargin(12); }),
      MenuBarResized(false),
      MenuBarResized(true),
      GlowButtonJoiningAGroupByItsAction(),
      LoadedDownCallOut<TOxGlowButton>("a glow button"),
      LoadedDownCallOut<TDBOxGlowButton>("a data-aware glow button"),
      WindowClosed(),
      MenuEndingItsLoading(),
      MenuLosingItsImages(),
      WindowListRefreshed(),
      GlowButtonSizedAsItPaints(),
      ParentPaintedUnder("a glow button paints its corners",
                         [](TOfficeScene& S) -> TControl* { return GlowButton(S); }),
      ParentPaintedUnder("a transparent glow button paints its background",
                         [](TOfficeScene& S) -> TControl* {
                           TOxGlowButton* button = GlowButton(S);
                           button->SetTransparent(true);
                           return button;
                         }),
      ParentPaintedUnder("a page scroll button paints its corners",
                         [](TOfficeScene& S) -> TControl* {
                           auto* button = new TOxPageScrollButton(S.Form.get());
                           button->SetParent(S.Form.get());
                           button->SetBounds(10, 10, 12, 40);
                           button->SetButtonPosition(TButtonPosition::bpRight);
                           return button;
                         }),
      DataButtonDisabledWhileFocused(),
      DataButtonGivenAnotherSource(),
      ToolBarRowScrolled(false),
      ToolBarRowScrolled(true),
  };
}

}  // namespace

TEST(OxFreedByEvents, AHandlerMayFreeWhatFiresItAnyHolderOrTheForm) { WalkCallOuts(CallOuts()); }

TEST(OxFreedByEvents, AHandlerMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(CallOuts()); }

TEST(OxFreedByEvents, AHandlerMayClearItselfWhileItRuns) { WalkClearingCallOuts(CallOuts()); }
