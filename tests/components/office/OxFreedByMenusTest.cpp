// The Office menus call out as they open, measure, paint and choose: to an
// item's OnMeasureItem, OnDrawItem, OnAdvancedDrawItem and OnClick and to a
// popup menu's OnPopup. A handler there may free the item, the menu, the
// control that shows the menu (the toolbar a right click opens the popup
// menu on, the form's menu bar) or the form; the menu loop ends, nothing
// freed is read afterwards (the sanitizer build reports any read) and the
// program goes on: events, a repaint, the pointer moved over the form. Or
// it may set its own event to another while it runs and then read what it
// captured. Painting an item changes nothing of it: the menu's OnChange,
// which may free as much, does not fire from a paint. A styler's font and
// its parts' fonts and pictures have change handlers of their own, which
// may free the styler (or the form that owns it) while a setter copies into
// them.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenus.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"
#include "support/WalkRows.h"
#include "tests/components/office/CallOutWalk.h"
#include "tests/components/office/FreeingScene.h"

namespace {

enum class TMenuKind { Popup, Main };
// What the row's handler frees; Nothing: it replaces itself instead.
enum class TFreed { Item, Menu, Shower, Form, Nothing };

TMenuItem* AddItem(TMenuItem* Parent, const String& Caption) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

// A shown form with an Office menu: "&File" holding "&Open" and "&Recent",
// which opens "First" and "Second". The popup menu shows File's items
// itself, on a right click on a toolbar of the form; the main menu shows on
// the form's menu bar.
class TOxMenuTry;
using THook = std::function<void(TOxMenuTry& Try, TMenuItem* Item)>;

class TOxMenuTry {
public:
  TOxMenuTry(TMenuKind Kind, TFreed Target) : FKind(Kind), FTarget(Target) {
    TMenuItem* root = nullptr;
    if (Kind == TMenuKind::Main) {
      auto* menu = new TOxMainMenu(S.Form.get());
      FMenu = menu;
      FFile = AddItem(menu->Items(), "&File");
      root = FFile;
    } else {
      auto* menu = new TOxPopupMenu(S.Form.get());
      FMenu = menu;
      root = menu->Items();
      FBar = S.ToolBar();
      FBar->SetTop(60);
      FBar->SetPopupMenu(menu);
    }
    FOpen = AddItem(root, "&Open");
    FRecent = AddItem(root, "&Recent");
    AddItem(FRecent, "First");
    AddItem(FRecent, "Second");
    if (Kind == TMenuKind::Main) S.Form->SetMenu(static_cast<TMainMenu*>(FMenu));
    S.Show();
    if (Kind == TMenuKind::Main)
      for (int i = 0; i < S.Form->ControlCount(); ++i)
        if (auto* bar = dynamic_cast<TMenuBar*>(S.Form->Controls(i))) FShower = bar;
    if (Kind == TMenuKind::Popup) FShower = FBar;
  }

  ~TOxMenuTry() {
    SetMenuStartHook(nullptr);
    EndMenu();
  }

  TOxMenuTry(const TOxMenuTry&) = delete;
  TOxMenuTry& operator=(const TOxMenuTry&) = delete;

  TMenu* Menu() const { return FMenu; }
  TMenuItem* File() const { return FFile; }
  TMenuItem* Open() const { return FOpen; }
  TMenuItem* Recent() const { return FRecent; }
  bool Fired() const { return S.Freed; }
  bool HasShower() const { return FShower != nullptr; }
  void SetHook(const THook& Hook) { FHook = Hook; }

  // Frees the row's target the first time it is called, or replaces the
  // handler Hook set.
  std::function<void()> Free(TMenuItem* Item) {
    if (FTarget == TFreed::Nothing) return Replace(Item);
    return [this, Item] {
      if (S.Freed) return;
      if (FTarget == TFreed::Item) S.Frees(Item)(nullptr);
      else if (FTarget == TFreed::Menu) S.Frees(FMenu)(nullptr);
      else if (FTarget == TFreed::Shower) S.Frees(FShower)(nullptr);
      else S.FreesTheForm()(nullptr);
    };
  }

  // Opens the menu twice: once walking into Recent's sub-menu, once
  // choosing Open; every window is repainted on the way. Then the program
  // goes on.
  void Use() {
    OpenAnd('R');
    if (!S.Freed) OpenAnd('O');
    GoOn(S);
  }

private:
  // The first time: sets the handler's event again through the row's hook,
  // to one that does nothing, then reads what it captured.
  std::function<void()> Replace(TMenuItem* Item) {
    if (S.Freed) return [] {};
    return [this, Item, hook = FHook, calls = std::make_shared<int>(0), name = std::string(64, 'r')] {
      if (S.Freed) return;
      S.Freed = true;
      const THook replace = hook;  // the hook goes with the handler it replaces
      replace(*this, Item);
      ++*calls;
      EXPECT_TRUE(name.size() == 64 && hook && *calls == 1);
    };
  }

  // A window's first paint waits for the window system to show it.
  static void Paint(TMenuWindow* Window) {
    Window->Repaint();
    GuiTest::ProcessEvents();
  }

  void OpenAnd(int Key) {
    SetMenuStartHook([Key](TMenuWindow* Window) {
      Paint(Window);
      if (ActiveMenuWindow()) GuiTest::PressKey(Key, {}, Window);
      if (TMenuWindow* child = ActiveMenuWindow(); child && child != Window) Paint(child);
      EndMenu();
    });
    const TLiveGuard barAlive(FBar);
    if (FKind == TMenuKind::Popup) {
      if (!barAlive) return;
      const TPoint at = Centre(FBar);
      GuiTest::MouseDown(FBar, at, TMouseButton::mbRight);
      if (barAlive) GuiTest::MouseUp(FBar, at, TMouseButton::mbRight);
    } else if (S.Form) {
      S.Form->Repaint();
      if (S.Form) GuiTest::PressKey('F', {TShiftStateFlag::ssAlt}, S.Form.get());
    }
    SetMenuStartHook(nullptr);
  }

  TScene S;
  TMenuKind FKind;
  TFreed FTarget;
  TMenu* FMenu = nullptr;
  TOxToolBar* FBar = nullptr;
  TControl* FShower = nullptr;
  TMenuItem* FFile = nullptr;
  TMenuItem* FOpen = nullptr;
  TMenuItem* FRecent = nullptr;
  THook FHook;
};

struct THandler {
  const char* Name;
  THook Hook;
};

const std::vector<THandler>& ItemHandlers() {
  static const std::vector<THandler> handlers = {
      {"OnMeasureItem",
       [](TOxMenuTry& Try, TMenuItem* Item) { Item->OnMeasureItem = [f = Try.Free(Item)](auto&&...) { f(); }; }},
      // An item drawn by its own OnDrawItem has no Office drawing, as an
      // item given the handler before it joins the menu.
      {"OnDrawItem",
       [](TOxMenuTry& Try, TMenuItem* Item) {
         Item->OnAdvancedDrawItem = nullptr;
         Item->OnDrawItem = [f = Try.Free(Item)](auto&&...) { f(); };
       }},
      {"OnAdvancedDrawItem",
       [](TOxMenuTry& Try, TMenuItem* Item) { Item->OnAdvancedDrawItem = [f = Try.Free(Item)](auto&&...) { f(); }; }},
      {"OnClick", [](TOxMenuTry& Try, TMenuItem* Item) { Item->OnClick = [f = Try.Free(Item)](auto&&...) { f(); }; }},
  };
  return handlers;
}

const char* NameOf(TFreed Freed) {
  switch (Freed) {
    case TFreed::Item: return "freeing the item";
    case TFreed::Menu: return "freeing the menu";
    case TFreed::Shower: return "freeing the control that shows it";
    case TFreed::Form: return "freeing the form";
    default: return "replacing itself";
  }
}

struct TPlace {
  TMenuKind Kind;
  const char* Name;
  std::function<TMenuItem*(const TOxMenuTry&)> Item;
};

const std::vector<TPlace>& Places() {
  static const std::vector<TPlace> places = {
      {TMenuKind::Popup, "a popup menu's Open", [](const TOxMenuTry& Try) { return Try.Open(); }},
      {TMenuKind::Popup, "a popup menu's Recent", [](const TOxMenuTry& Try) { return Try.Recent(); }},
      {TMenuKind::Main, "a main menu's File on the bar", [](const TOxMenuTry& Try) { return Try.File(); }},
      {TMenuKind::Main, "a main menu's Open", [](const TOxMenuTry& Try) { return Try.Open(); }},
      {TMenuKind::Main, "a main menu's Recent", [](const TOxMenuTry& Try) { return Try.Recent(); }},
  };
  return places;
}

constexpr TFreed EveryTarget[] = {TFreed::Item, TFreed::Menu, TFreed::Shower, TFreed::Form};

void RunRow(TMenuKind Kind, TFreed Freed, const std::function<TMenuItem*(const TOxMenuTry&)>& Item,
            const THook& Hook) {
  TOxMenuTry run(Kind, Freed);
  ASSERT_TRUE(run.HasShower());
  run.SetHook(Hook);
  Hook(run, Item(run));
  run.Use();
  EXPECT_TRUE(run.Fired()) << "no step reached the handler";
  EXPECT_EQ(ActiveMenuWindow(), nullptr) << "the menu loop goes on";
}


void WalkItemHandlers(const std::vector<TFreed>& Targets) {
  testing_support::TWalkRows rows;
  for (const TPlace& place : Places())
    for (const THandler& handler : ItemHandlers())
      for (const TFreed freed : Targets) {
        const std::string row = std::string(place.Name) + " " + handler.Name + " " + NameOf(freed);
        if (!rows.Take(row)) continue;
        SCOPED_TRACE(row);
        RunRow(place.Kind, freed, place.Item, handler.Hook);
      }
}

}  // namespace

TEST(OxFreedByMenus, AnOfficeMenuItemsHandlerMayFreeTheItemTheMenuWhatShowsItOrTheForm) {
  WalkItemHandlers({std::begin(EveryTarget), std::end(EveryTarget)});
}

TEST(OxFreedByMenus, AnOfficeMenuItemsHandlerMayReplaceItselfWhileItRuns) { WalkItemHandlers({TFreed::Nothing}); }

TEST(OxFreedByMenus, APopupMenusOnPopupMayFreeTheMenuWhatShowsItOrTheFormOrReplaceItself) {
  testing_support::TWalkRows rows;
  for (const TFreed freed : {TFreed::Item, TFreed::Menu, TFreed::Shower, TFreed::Form, TFreed::Nothing}) {
    const std::string row = std::string("OnPopup ") + NameOf(freed);
    if (!rows.Take(row)) continue;
    SCOPED_TRACE(row);
    RunRow(TMenuKind::Popup, freed, [](const TOxMenuTry& Try) { return Try.Open(); },
           [](TOxMenuTry& Try, TMenuItem* Item) {
             static_cast<TPopupMenu*>(Try.Menu())->OnPopup = [f = Try.Free(Item)](auto&&...) { f(); };
           });
  }
}

// An item with a bitmap is painted with the bitmap made transparent; were
// the item's own bitmap changed, the menu's OnChange would fire from inside
// the paint, and a handler freeing there would leave the paint drawing the
// freed bitmap.
TEST(OxFreedByMenus, PaintingAnOfficeMenuItemsBitmapFiresNoOnChangeThatCouldFreeIt) {
  testing_support::TWalkRows rows;
  for (const TPlace& place : Places())
    for (const TFreed freed : EveryTarget) {
      const std::string row = std::string(place.Name) + " with a bitmap, OnChange " + NameOf(freed);
      if (!rows.Take(row)) continue;
      SCOPED_TRACE(row);
      TOxMenuTry run(place.Kind, freed);
      TMenuItem* item = place.Item(run);
      TBitmap picture;
      picture.SetSize(16, 16);
      picture.Canvas()->Brush()->SetColor(clRed);
      picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
      item->SetBitmap(&picture);
      GuiTest::ProcessEvents();
      run.Menu()->OnChange = [f = run.Free(item)](auto&&...) { f(); };
      run.Use();
      EXPECT_FALSE(run.Fired()) << "a paint changed the item";
    }
}

// A styler's background picture and its side bar's are drawn made
// transparent; were the styler's own picture changed, its OnChange would
// fire from inside the paint, and a handler freeing the styler there would
// leave the paint drawing the freed picture.
TEST(OxFreedByMenus, PaintingAnOfficeMenusBackgroundPictureFiresNoChangeThatCouldFreeTheStyler) {
  struct TPicturePart {
    const char* Name;
    std::function<TBackground*(TOxMenuStyler* Styler)> Part;
  };
  const TPicturePart parts[] = {
      {"the background's picture", [](TOxMenuStyler* Styler) { return Styler->Background(); }},
      {"the side bar's picture",
       [](TOxMenuStyler* Styler) {
         Styler->SideBar()->SetVisible(true);
         return Styler->SideBar()->Image();
       }},
  };
  testing_support::TWalkRows rows;
  for (const TMenuKind kind : {TMenuKind::Popup, TMenuKind::Main})
    for (const TPicturePart& part : parts) {
      const std::string row = std::string(kind == TMenuKind::Popup ? "a popup menu, " : "a main menu, ") + part.Name;
      if (!rows.Take(row)) continue;
      SCOPED_TRACE(row);
      TOxMenuTry run(kind, TFreed::Nothing);
      TWeakRef<TOxMenuStyler> styler = new TOxMenuStyler(nullptr);
      dynamic_cast<IOxMenu&>(*run.Menu()).SetMenuStyler(styler);
      TBitmap picture(16, 16);
      picture.Canvas()->Brush()->SetColor(clRed);
      picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
      TPicture* image = part.Part(styler)->Image();
      image->Assign(&picture);
      bool changed = false;
      image->OnChange = [&changed, &styler](TObject*) {
        changed = true;
        delete styler.Get();
      };
      run.Use();
      EXPECT_FALSE(changed) << "a paint changed the styler's picture";
      delete styler.Get();
    }
}

namespace {

// A styler unlike a fresh one in every font and picture, to copy from.
std::unique_ptr<TOxMenuStyler> SourceStyler() {
  auto source = std::make_unique<TOxMenuStyler>(nullptr);
  TBitmap picture;
  picture.SetSize(16, 16);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
  for (TFont* font : {source->Font(), source->SelectedItem()->Font(), source->RootItem()->Font(),
                      source->SideBar()->Font()})
    font->SetSize(21);
  source->Glyphs()->SetCheck(&picture);
  source->Background()->Image()->Assign(&picture);
  source->SideBar()->Image()->Image()->Assign(&picture);
  return source;
}

struct TStylerPartRow {
  const char* Name;
  std::function<TNotifyEvent&(TOxMenuStyler* Styler)> Watched;  // the change event of the font or picture
  std::function<void(TOxMenuStyler* Styler, TOxMenuStyler* Source)> Set;
};

const std::vector<TStylerPartRow>& StylerPartRows() {
  static const std::vector<TStylerPartRow> rows = {
      {"its font by SetFont", [](TOxMenuStyler* S) -> TNotifyEvent& { return S->Font()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->SetFont(From->Font()); }},
      {"its font by Assign", [](TOxMenuStyler* S) -> TNotifyEvent& { return S->Font()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->Assign(From); }},
      {"the selected item's font by SetFont",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->SelectedItem()->Font()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->SelectedItem()->SetFont(From->Font()); }},
      {"the selected item's font by SetSelectedItem",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->SelectedItem()->Font()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->SetSelectedItem(From->SelectedItem()); }},
      {"the root item's font by SetFont",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->RootItem()->Font()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->RootItem()->SetFont(From->Font()); }},
      {"the root item's font by Assign",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->RootItem()->Font()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->RootItem()->Assign(From->RootItem()); }},
      {"the side bar's font by SetFont",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->SideBar()->Font()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->SideBar()->SetFont(From->Font()); }},
      {"the side bar's font by Assign",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->SideBar()->Font()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->SideBar()->Assign(From->SideBar()); }},
      {"the side bar's font by SetSideBar",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->SideBar()->Font()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->SetSideBar(From->SideBar()); }},
      {"the side bar's image by SetImage",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->SideBar()->Image()->Image()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->SideBar()->SetImage(From->SideBar()->Image()); }},
      {"the check glyph by SetCheck",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->Glyphs()->Check()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->Glyphs()->SetCheck(From->Glyphs()->Check()); }},
      {"the check glyph by SetGlyphs",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->Glyphs()->Check()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->SetGlyphs(From->Glyphs()); }},
      {"the background's image by SetImage",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->Background()->Image()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->Background()->SetImage(From->Background()->Image()); }},
      {"the background's image by SetBackground",
       [](TOxMenuStyler* S) -> TNotifyEvent& { return S->Background()->Image()->OnChange; },
       [](TOxMenuStyler* S, TOxMenuStyler* From) { S->SetBackground(From->Background()); }},
  };
  return rows;
}

}  // namespace

TEST(OxFreedByMenus, AMenuStylersFontOrPictureMayFreeTheStylerOrTheFormWhileASetterCopiesIntoIt) {
  testing_support::TWalkRows rows;
  for (const TStylerPartRow& part : StylerPartRows())
    for (const bool withMenu : {false, true})
      for (const bool freeForm : {false, true}) {
        const std::string row = std::string(part.Name) + (withMenu ? ", a main menu styled" : "") +
                                (freeForm ? ", freeing the form" : ", freeing the styler");
        if (!rows.Take(row)) continue;
        SCOPED_TRACE(row);
        TScene S;
        auto* styler = new TOxMenuStyler(S.Form.get());
        if (withMenu) {
          auto* menu = new TOxMainMenu(S.Form.get());
          AddItem(menu->Items(), "&File");
          S.Form->SetMenu(menu);
          menu->SetMenuStyler(styler);
        }
        S.Show();
        const std::unique_ptr<TOxMenuStyler> source = SourceStyler();
        part.Watched(styler) = freeForm ? S.FreesTheForm() : S.FreesOnce(styler);
        part.Set(styler, source.get());
        GoOn(S);
        EXPECT_TRUE(S.Freed) << "the change handler did not run";
      }
}
