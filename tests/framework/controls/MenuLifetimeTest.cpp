// A menu whose item's handler frees the item, the menu or the form while
// the menu is measured, painted or opened: a popup menu and a form's main
// menu, from the item on the bar and from an item of a menu window. Nothing
// reads what was freed, the menu loop ends and the caller gets control back.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "support/WalkRows.h"

namespace {

enum class TMenuKind { Popup, Main };
enum class TFreed { Item, Menu, Form };

using THook = std::function<void(TMenuItem* Item, std::function<void()> Free)>;

struct THandler {
  const char* Name;
  THook Hook;
};

const std::vector<THandler>& Handlers() {
  static const std::vector<THandler> handlers = {
      {"OnMeasureItem",
       [](TMenuItem* Item, std::function<void()> Free) { Item->OnMeasureItem = [Free](auto&&...) { Free(); }; }},
      {"OnDrawItem",
       [](TMenuItem* Item, std::function<void()> Free) { Item->OnDrawItem = [Free](auto&&...) { Free(); }; }},
      {"OnAdvancedDrawItem",
       [](TMenuItem* Item, std::function<void()> Free) { Item->OnAdvancedDrawItem = [Free](auto&&...) { Free(); }; }},
      {"OnClick", [](TMenuItem* Item, std::function<void()> Free) { Item->OnClick = [Free](auto&&...) { Free(); }; }},
  };
  return handlers;
}

TMenuItem* AddItem(TMenuItem* Parent, const String& Caption) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

// A shown form owning an owner-drawn menu: "&File" with "&Open" and
// "&Recent", which opens "First" and "Second". The popup menu shows File's
// items itself.
class TMenuTry {
public:
  TMenuTry(TMenuKind Kind, TFreed Target) : FKind(Kind), FTarget(Target) {
    FForm = new TForm(nullptr);
    FFormAlive = TLiveGuard(FForm);
    FForm->SetBounds(60, 60, 300, 200);
    TMenuItem* root = nullptr;
    if (Kind == TMenuKind::Main) {
      auto* menu = new TMainMenu(FForm);
      FMenu = menu;
      FFile = AddItem(menu->Items(), "&File");
      root = FFile;
    } else {
      FMenu = new TPopupMenu(FForm);
      root = FMenu->Items();
    }
    FMenu->SetOwnerDraw(true);
    AddItem(root, "&Open");
    FRecent = AddItem(root, "&Recent");
    AddItem(FRecent, "First");
    AddItem(FRecent, "Second");
    if (Kind == TMenuKind::Main) FForm->SetMenu(static_cast<TMainMenu*>(FMenu));
    FForm->Show();
    GuiTest::ProcessEvents();
  }

  ~TMenuTry() {
    SetMenuStartHook(nullptr);
    EndMenu();
    if (FFormAlive) delete FForm;
    GuiTest::ProcessEvents();
  }

  TMenuTry(const TMenuTry&) = delete;
  TMenuTry& operator=(const TMenuTry&) = delete;

  TForm* Form() const { return FForm; }
  TMenuItem* File() const { return FFile; }
  TMenuItem* Recent() const { return FRecent; }
  bool Fired() const { return FFired; }

  std::function<void()> Free(TMenuItem* Item) {
    return [this, Item] {
      if (FFired) return;
      FFired = true;
      if (FTarget == TFreed::Item) delete Item;
      else if (FTarget == TFreed::Menu) delete FMenu;
      else delete FForm;
    };
  }

  // Opens the menu, and in it Recent's sub-menu, repainting every window on
  // the way; closes what is still open.
  void Open() {
    SetMenuStartHook([this](TMenuWindow* Window) { WalkInto(Window); });
    if (FKind == TMenuKind::Popup) {
      static_cast<TPopupMenu*>(FMenu)->Popup(100, 100);
      return;
    }
    FForm->Repaint();
    if (FFormAlive) GuiTest::PressKey('F', {TShiftStateFlag::ssAlt}, FForm);
  }

private:
  // A window's first paint waits for the window system to show it.
  static void Paint(TMenuWindow* Window) {
    Window->Repaint();
    GuiTest::ProcessEvents();
  }

  // Recent's accelerator selects it and opens its sub-menu.
  void WalkInto(TMenuWindow* Window) {
    Paint(Window);
    if (ActiveMenuWindow()) GuiTest::PressKey('R', {}, Window);
    if (TMenuWindow* child = ActiveMenuWindow()) Paint(child);
    EndMenu();
  }

  TMenuKind FKind;
  TFreed FTarget;
  TForm* FForm = nullptr;
  TLiveGuard FFormAlive{nullptr};
  TMenu* FMenu = nullptr;
  TMenuItem* FFile = nullptr;
  TMenuItem* FRecent = nullptr;
  bool FFired = false;
};

// A control that holds the mouse and runs a handler as it loses it.
class TCaptureHolder : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::function<void()> OnLost;

protected:
  void WMCaptureChanged(TMessage& Message) override {
    TCustomControl::WMCaptureChanged(Message);
    if (auto lost = std::exchange(OnLost, nullptr)) lost();
  }
};

const char* NameOf(TFreed Freed) {
  switch (Freed) {
    case TFreed::Item: return "the item";
    case TFreed::Menu: return "the menu";
    default: return "the form";
  }
}

}  // namespace

TEST(MenuLifetime, AMenuItemsHandlerMayFreeTheItemTheMenuOrTheFormWhileTheMenuIsOpen) {
  struct TPlace {
    TMenuKind Kind;
    const char* Name;
    std::function<TMenuItem*(const TMenuTry&)> Item;
  };
  const std::vector<TPlace> places = {
      {TMenuKind::Popup, "a popup menu's Recent", [](const TMenuTry& Try) { return Try.Recent(); }},
      {TMenuKind::Main, "a main menu's File on the bar", [](const TMenuTry& Try) { return Try.File(); }},
      {TMenuKind::Main, "a main menu's Recent", [](const TMenuTry& Try) { return Try.Recent(); }},
  };
  testing_support::TWalkRows rows;
  for (const TPlace& place : places) {
    for (const THandler& handler : Handlers()) {
      for (const TFreed freed : {TFreed::Item, TFreed::Menu, TFreed::Form}) {
        const String row = String(place.Name) + " " + handler.Name + " freeing " + NameOf(freed);
        if (!rows.Take(row)) continue;
        SCOPED_TRACE(row);
        TMenuTry run(place.Kind, freed);
        handler.Hook(place.Item(run), run.Free(place.Item(run)));
        run.Open();
        EXPECT_TRUE(run.Fired()) << "no step reached the handler";
        EXPECT_EQ(ActiveMenuWindow(), nullptr) << "the menu loop goes on";
      }
    }
  }
}

// The menu loop takes the mouse from the control that held it (the bar that
// was pressed); that control's handler may free the menu or the form before
// the first menu window is made.
TEST(MenuLifetime, TheControlLosingTheMouseAsAPopupOpensMayFreeTheMenuOrTheForm) {
  for (const TFreed freed : {TFreed::Menu, TFreed::Form}) {
    SCOPED_TRACE(NameOf(freed));
    TMenuTry run(TMenuKind::Popup, freed);
    auto* holder = new TCaptureHolder(run.Form());
    holder->SetParent(run.Form());
    holder->SetBounds(10, 10, 50, 20);
    holder->OnLost = run.Free(run.Recent());
    SetCaptureControl(holder);
    run.Open();
    EXPECT_TRUE(run.Fired()) << "the holder did not lose the mouse";
    EXPECT_EQ(ActiveMenuWindow(), nullptr) << "the menu loop goes on";
  }
}
