// The office set's events that are not a control's: the theme notifier's,
// a menu's styler change, and a picture's clearing and change. Each handler
// may free what fires it (or what holds that, or the form), set its own
// event to another or clear it while it runs; the operation that fired it
// ends and the program goes on without reading what was freed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/office/GDIPicture.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenus.h"
#include "components/office/OxStyles.h"
#include "framework/controls/Messages.h"
#include "support/CallOutWalk.h"
#include "support/TempDir.h"

namespace {

// A scene with a folder for the files a picture loads.
struct TOfficeScene : TLooseScene {
  testing_support::TempDir Dir;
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

std::vector<TCallOut> CallOuts() {
  return {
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
  };
}

}  // namespace

TEST(OxFreedByEvents, AHandlerMayFreeWhatFiresItAnyHolderOrTheForm) { WalkCallOuts(CallOuts()); }

TEST(OxFreedByEvents, AHandlerMayReplaceItselfWhileItRuns) { WalkReplacingCallOuts(CallOuts()); }

TEST(OxFreedByEvents, AHandlerMayClearItselfWhileItRuns) { WalkClearingCallOuts(CallOuts()); }
