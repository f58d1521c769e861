// The office set's events that are not a control's: the theme notifier's,
// a watcher's of the menu loop a toolbar drops its menu in, a menu's styler
// change, a picture's clearing and change, and the change notices of the
// settings records, the tab groups and a button's draw position. Each
// handler may free what fires it (or what holds that, or the form), set its
// own event to another or clear it while it runs; the operation that fired
// it ends and the program goes on without reading what was freed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/office/GDIPicture.h"
#include "components/office/OxAppearance.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenus.h"
#include "components/office/OxStyles.h"
#include "components/office/OxTabAppearance.h"
#include "components/office/OxToolBarButton.h"
#include "framework/controls/Messages.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/core/Timers.h"
#include "support/CallOutWalk.h"
#include "support/ProcessUntil.h"
#include "support/TempDir.h"

namespace {

// A scene with a folder for the files a picture loads, and the selection
// notice a watcher of the menu loops hands on.
struct TOfficeScene : TLooseScene {
  testing_support::TempDir Dir;
  TNotifyEvent OnWatchedSelect;
  int WatchedSelects = 0;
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
  };
}

}  // namespace

TEST(OxFreedByEvents, AHandlerMayFreeWhatFiresItAnyHolderOrTheForm) { WalkCallOuts(CallOuts()); }

TEST(OxFreedByEvents, AHandlerMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(CallOuts()); }

TEST(OxFreedByEvents, AHandlerMayClearItselfWhileItRuns) { WalkClearingCallOuts(CallOuts()); }
