#include "components/office/OxMenuWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "components/office/OxMenus.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/SystemParameters.h"
#include "framework/controls/WinApi.h"
#include "framework/core/EventLoop.h"
#include "framework/core/ScopeGuard.h"
#include "support/XDriver.h"
#include "tests/components/office/OxToolBarTestSupport.h"

namespace {


struct OxMdiFixture : testing::Test {
  TForm* frame = nullptr;
  TOxMainMenu* menu = nullptr;
  TMenuItem* windowItem = nullptr;

  OxMdiFixture() {
    Application->CreateForm(frame);
    frame->SetFormStyle(TFormStyle::fsMDIForm);
    frame->SetBounds(0, 0, 640, 480);
    menu = new TOxMainMenu(frame);
    windowItem = new TMenuItem(frame);
    windowItem->SetCaption("&Window");
    menu->Items()->Add(windowItem);
    auto* cascade = new TMenuItem(frame);
    cascade->SetCaption("&Cascade");
    windowItem->Add(cascade);
    frame->SetMenu(menu);
    frame->SetWindowMenu(windowItem);
    RefreshOxMenu(menu, false);
    frame->Show();
  }
  ~OxMdiFixture() override { delete frame; }

  TForm* NewChild(const String& Caption) {
    TForm* child = NewMDIChild(frame, Caption);
    child->Show();
    return child;
  }
  TWinControl* Client() const { return FindControl(frame->ClientHandle()); }
  // The Window menu once the posted refresh has run: "|" for the marker
  // ("(|)" while hidden), "*" marking the checked item.
  std::vector<String> WindowMenu() const {
    GuiTest::ProcessEvents();
    std::vector<String> list;
    for (int i = 0; i < windowItem->Count(); ++i) {
      TMenuItem* item = windowItem->Items(i);
      if (item->ShortCut() == OxWindowListMarker) list.push_back(item->Visible() ? "|" : "(|)");
      else list.push_back((item->Checked() ? "*" : "") + item->Caption());
    }
    return list;
  }
};

}  // namespace

TEST_F(OxMdiFixture, TheWindowListIsSortedByCaptionAfterOneMarker) {
  EXPECT_EQ(menu->SubclassedClient(), Client());
  NewChild("Beta");
  TForm* alpha = NewChild("Alpha");
  EXPECT_EQ(WindowMenu(), (std::vector<String>{"&Cascade", "|", "*1 Alpha", "2 Beta"}));
  TMenuItem* listed = windowItem->Items(2);
  EXPECT_EQ(listed->Tag(), reinterpret_cast<std::intptr_t>(alpha->Handle()));
  EXPECT_TRUE(listed->RadioItem());
  EXPECT_EQ(listed->GroupIndex(), OxWindowListGroup);
  EXPECT_TRUE(listed->OnAdvancedDrawItem) << "drawn in the menu's look";
  windowItem->Items(3)->Click();
  EXPECT_EQ(frame->ActiveMDIChild()->Caption(), "Beta");
  EXPECT_EQ(WindowMenu(), (std::vector<String>{"&Cascade", "|", "1 Alpha", "*2 Beta"}));
  Client()->Perform(WM_MDIREFRESHMENU);
  EXPECT_EQ(WindowMenu(), (std::vector<String>{"&Cascade", "|", "1 Alpha", "*2 Beta"}));
}

TEST_F(OxMdiFixture, TheMarkerShowsOnlyWhileThereAreChildren) {
  EXPECT_NE(Client()->Perform(WM_MDIREFRESHMENU), 0);
  EXPECT_EQ(WindowMenu(), (std::vector<String>{"&Cascade", "(|)"}));
  TForm* only = NewChild("Only");
  EXPECT_EQ(WindowMenu(), (std::vector<String>{"&Cascade", "|", "*1 Only"}));
  delete only;
  EXPECT_EQ(WindowMenu(), (std::vector<String>{"&Cascade", "(|)"}));
}

TEST_F(OxMdiFixture, AFreedMenuGivesTheClientItsProcedureBack) {
  menu->Items()->Remove(windowItem);  // the Window menu outlives the menu
  delete menu;
  NewChild("Later");
  GuiTest::ProcessEvents();
  ASSERT_GE(windowItem->Count(), 2);
  EXPECT_EQ(windowItem->Items(windowItem->Count() - 1)->Caption(), "&1 Later") << "the framework's own list";
}

// The listed items belong to the Window menu, which may outlive the menu
// that listed them: clicked then, they reach nothing of it.
TEST_F(OxMdiFixture, AListedWindowClickedAfterItsMenuWasFreedReachesNothingOfIt) {
  NewChild("Beta");
  NewChild("Alpha");
  ASSERT_EQ(WindowMenu(), (std::vector<String>{"&Cascade", "|", "*1 Alpha", "2 Beta"}));
  menu->Items()->Remove(windowItem);
  delete menu;
  menu = nullptr;
  TMenuItem* beta = windowItem->Items(3);
  beta->Click();
  EXPECT_FALSE(beta->Checked());
  EXPECT_EQ(frame->ActiveMDIChild()->Caption(), "Alpha");
}

TEST(OxMenuWindows, MenuAnimationIsOffWhileTheSwitchLives) {
  SystemParametersInfo(SPI_SETMENUANIMATION, 0, reinterpret_cast<void*>(1), 0);
  bool on = false;
  {
    const TMenuAnimationSwitch off;
    SystemParametersInfo(SPI_GETMENUANIMATION, 0, &on, 0);
    EXPECT_FALSE(on);
  }
  SystemParametersInfo(SPI_GETMENUANIMATION, 0, &on, 0);
  EXPECT_TRUE(on);
  SystemParametersInfo(SPI_SETMENUANIMATION, 0, nullptr, 0);
}

TEST(OxMenuWindows, PopupWindowsAreFramedInTheStylersColourAndCut) {
  TOxPopupMenu menu(nullptr);
  TMenuItem* open = new TMenuItem(nullptr);
  open->SetCaption("Open");
  menu.Items()->Add(open);
  TMenuItem* recent = new TMenuItem(nullptr);
  recent->SetCaption("Recent");
  menu.Items()->Add(recent);
  TMenuItem* first = new TMenuItem(nullptr);
  first->SetCaption("First");
  recent->Add(first);
  TCustomOxMenuStyler* styler = menu.GetCurrentStyler();
  styler->SetMenuBorderColor(clRed);
  int shown = 0;
  for (int round = 0; round < 2; ++round) {
    SetMenuStartHook([&](TMenuWindow* window) {
      const TScopeExit close([] { EndMenu(); });
      ++shown;
      EXPECT_EQ(window->Left(), 200 - 1);
      EXPECT_EQ(window->Top(), 100 - 2);
      TBitmap shot;
      GuiTest::Snapshot(window, shot);
      const int right = window->Width() - 1 - OxPopupStrip;  // the region's right edge
      EXPECT_EQ(shot.Canvas()->Pixels(1, 1), clRed);
      EXPECT_EQ(shot.Canvas()->Pixels(right - 1, 5), clRed);
      EXPECT_EQ(shot.Canvas()->Pixels(2, 5), styler->Background()->Color());
      window->SetItemIndex(1);
      TMenuWindow* sub = window->OpenSubMenu(false);
      ASSERT_NE(sub, nullptr);
      EXPECT_EQ(sub->Left(), window->Left() + window->Width() - 3 - OxPopupStrip + 3);
    });
    menu.Popup(200, 100);
  }
  EXPECT_EQ(shown, 2);
}

// The bar shows one gradient from its left to its right end, the last item
// painting the empty rest; the dropped item is a framed box that opens into
// its drop-down.
TEST(OxMenuWindows, TheMenuBarIsOneGradientWithFramedItems) {
  TForm* form = nullptr;
  Application->CreateForm(form);
  const TScopeExit freeForm([&] { delete form; });
  form->SetBounds(0, 0, 300, 200);
  auto* menu = new TOxMainMenu(form);
  TRootItem* root = menu->GetCurrentStyler()->RootItem();
  root->SetColor(RGB(0, 0, 0));
  root->SetColorTo(RGB(200, 0, 0));
  root->SetGradientDirection(TMenuGradientDirection::gdHorizontal);
  auto* file = new TMenuItem(form);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  auto* open = new TMenuItem(form);
  open->SetCaption("Open");
  file->Add(open);
  form->SetMenu(menu);
  form->Show();
  TMenuBar* bar = MenuBarOf(menu);
  ASSERT_NE(bar, nullptr);
  const TRect item = bar->ItemRect(0);
  EXPECT_GT(item.Width(), 12) << "room round the caption";
  TBitmap shot;
  GuiTest::Snapshot(bar, shot);
  const int right = bar->ClientWidth() - 1;
  EXPECT_EQ(shot.Canvas()->Pixels(0, 2), RGB(0, 0, 0));
  EXPECT_EQ(shot.Canvas()->Pixels(right, 2), RGB(200 * right / bar->ClientWidth(), 0, 0));
  SetMenuStartHook([&](TMenuWindow*) {
    const TScopeExit close([] { EndMenu(); });
    TBitmap dropped;
    GuiTest::Snapshot(bar, dropped);
    EXPECT_EQ(dropped.Canvas()->Pixels(item.Left, item.Top + 2), root->SelectedBorderColor());
    EXPECT_EQ(dropped.Canvas()->Pixels(item.Left + 2, item.Bottom - 1), menu->GetCurrentStyler()->Background()->Color())
        << "the open item joins its drop-down";
    EXPECT_EQ(dropped.Canvas()->Pixels(right, 2), RGB(200 * right / bar->ClientWidth(), 0, 0));
  });
  bar->DropDown(0);
}

// In a right-to-left bar the last item, at the left, paints the empty rest
// of the bar on its left and leaves the items on its right alone.
TEST(OxMenuWindows, TheLastItemOfARightToLeftBarPaintsTheRestOfTheBarOnItsLeft) {
  TForm* form = nullptr;
  Application->CreateForm(form);
  const TScopeExit freeForm([&] { delete form; });
  form->SetBounds(0, 0, 300, 200);
  form->SetBiDiMode(TBiDiMode::bdRightToLeft);
  auto* menu = new TOxMainMenu(form);
  constexpr TColor Ground = RGB(0, 0, 200);
  TRootItem* root = menu->GetCurrentStyler()->RootItem();
  root->SetColor(Ground);
  root->SetColorTo(clNone);
  for (const char* caption : {"&File", "&Edit"}) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    menu->Items()->Add(item);
    auto* inside = new TMenuItem(form);
    inside->SetCaption("Inside");
    item->Add(inside);
  }
  form->SetMenu(menu);
  form->Show();
  TMenuBar* bar = MenuBarOf(menu);
  ASSERT_NE(bar, nullptr);
  TBitmap shot;
  GuiTest::Snapshot(bar, shot);
  EXPECT_EQ(shot.Canvas()->Pixels(0, 2), Ground) << "the rest of the bar";
  const TRect first = bar->ItemRect(0);
  int caption = 0;
  for (int x = first.Left; x < first.Right; ++x)
    for (int y = first.Top; y < first.Bottom; ++y) caption += shot.Canvas()->Pixels(x, y) != Ground;
  EXPECT_GT(caption, 10) << "File's caption shows";
}

namespace {

struct TListedChildRow {
  const char* Name;
  bool FrameworkList;  // the menu freed, the framework lists the windows itself
  bool MadeAgain;      // the child's window made again; otherwise the child freed
};

class OxMdiListedChild : public OxMdiFixture, public testing::WithParamInterface<TListedChildRow> {
protected:
  TMenuItem* Listed(const String& Caption) const {
    for (int i = 0; i < windowItem->Count(); ++i)
      if (windowItem->Items(i)->Caption().find(Caption) != String::npos) return windowItem->Items(i);
    return nullptr;
  }
};

void PrintTo(const TListedChildRow& Row, std::ostream* Out) { *Out << Row.Name; }

const TListedChildRow ListedChildRows[] = {
    {"OfficeListChildFreed", false, false},
    {"OfficeListWindowMadeAgain", false, true},
    {"FrameworkListChildFreed", true, false},
    {"FrameworkListWindowMadeAgain", true, true},
};

}  // namespace

// A listed window chosen after its child went, or after the child's window
// was made again, and before the posted refresh of the list: the item
// activates the child it lists while that child lives, and nothing once it
// went (nothing freed is read: the sanitizer build reports any read).
TEST_P(OxMdiListedChild, ActivatesOnlyTheLivingChildItLists) {
  if (GetParam().FrameworkList) {
    menu->Items()->Remove(windowItem);
    delete menu;
    menu = nullptr;
  }
  TForm* beta = NewChild("Beta");
  TForm* alpha = NewChild("Alpha");
  Client()->Perform(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(beta->Handle()));
  GuiTest::ProcessEvents();
  ASSERT_EQ(frame->ActiveMDIChild(), beta);
  TMenuItem* listed = Listed("Alpha");
  ASSERT_NE(listed, nullptr);
  const TLiveGuard listedAlive(listed);
  if (GetParam().MadeAgain) alpha->RecreateWnd();
  else delete alpha;
  ASSERT_TRUE(listedAlive) << "the list is refreshed later, from a posted message";
  listed->Click();
  EXPECT_EQ(frame->ActiveMDIChild(), GetParam().MadeAgain ? alpha : beta);
  GuiTest::ProcessEvents();
}

INSTANTIATE_TEST_SUITE_P(Rows, OxMdiListedChild, testing::ValuesIn(ListedChildRows),
                         [](const testing::TestParamInfo<TListedChildRow>& Info) { return Info.param.Name; });

// ---------------------------------------------------------------------------
// Where the Office menus' windows go near the edges of the work area

namespace {

TMenuItem* AddOxItem(TComponent* Owner, TMenuItem* Parent, const String& Caption) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

// An application form, captioned Caption at Place, with an Office main menu
// holding one bar item, ItemCaption; the form goes with the struct.
struct TBarForm {
  TForm* Form = nullptr;
  TOxMainMenu* Menu = nullptr;
  TMenuItem* Item = nullptr;
  TBarForm(const String& Caption, const TRect& Place, const String& ItemCaption) {
    Application->CreateForm(Form);
    Form->SetCaption(Caption);
    Form->SetBounds(Place.Left, Place.Top, Place.Width(), Place.Height());
    Menu = new TOxMainMenu(Form);
    Item = AddOxItem(Form, Menu->Items(), ItemCaption);
  }
  ~TBarForm() { delete Form; }
  TBarForm(const TBarForm&) = delete;
  TBarForm& operator=(const TBarForm&) = delete;
};

// Eight entries in the bar item's menu, framed in red so that where the
// frame is left open towards the item shows in a picture; returns the
// styler that paints them.
TCustomOxMenuStyler* FillFramedInRed(const TBarForm& Made) {
  for (int i = 0; i < 8; ++i) AddOxItem(Made.Form, Made.Item, "Entry " + IntToStr(i));
  TCustomOxMenuStyler* styler = Made.Menu->GetCurrentStyler();
  styler->SetMenuBorderColor(clRed);
  Made.Form->SetMenu(Made.Menu);
  return styler;
}

// The user clicks the bar's first item: its place on the screen, and the
// menu window it drops once shown (none when no menu shows).
struct TDropped {
  TRect Item;
  TMenuWindow* Window = nullptr;
};

TDropped ClickFirstBarItem(TXDriver& User, TMenuBar* Bar) {
  TDropped dropped;
  User.Gui([&] {
    const TRect r = Bar->ItemRect(0);
    const TPoint from = Bar->ClientToScreen(r.TopLeft());
    dropped.Item = Bounds(from.X, from.Y, r.Width(), r.Height());
  });
  User.Click({(dropped.Item.Left + dropped.Item.Right) / 2, (dropped.Item.Top + dropped.Item.Bottom) / 2});
  TMenuWindow* window = nullptr;
  if (User.WaitForGui([&] { return (window = ActiveMenuWindow()) != nullptr; }) && User.WaitUntilShown(window))
    dropped.Window = window;
  return dropped;
}

TRect ScreenRectOf(const TMenuWindow* Window) {
  return Bounds(Window->Left(), Window->Top(), Window->Width(), Window->Height());
}

struct TOxPlacementRow {
  const char* Name;
  int Items;
  bool AtWorkTop;  // popped up at the top of the work area, else in its middle
  std::function<void(const TRect& Work, const TRect& Window)> Check;
};

}  // namespace

// The first window's shift (a pixel left, two up) never takes it off the
// work area: a menu popped up at its top, and a menu taller than it, keep
// their top on it.
TEST(OxMenuPlacement, TheFirstWindowsShiftKeepsItOnTheWorkArea) {
  const TRect work = Screen->WorkAreaRect();
  const std::vector<TOxPlacementRow> rows = {
      {"short, in the middle", 2, false,
       [](const TRect& Work, const TRect& W) { EXPECT_EQ(W.Top, (Work.Top + Work.Bottom) / 2 - 2) << "shifted up"; }},
      {"short, at the top", 2, true, [](const TRect& Work, const TRect& W) { EXPECT_EQ(W.Top, Work.Top); }},
      {"taller than the work area", 100, false,
       [](const TRect& Work, const TRect& W) {
         EXPECT_EQ(W.Top, Work.Top);
         EXPECT_EQ(W.Bottom, Work.Bottom);
       }},
  };
  for (const TOxPlacementRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TOxPopupMenu menu(nullptr);
    for (int i = 0; i < row.Items; ++i) AddOxItem(nullptr, menu.Items(), "Entry " + IntToStr(i));
    bool checked = false;
    SetMenuStartHook([&](TMenuWindow* window) {
      const TScopeExit close([] { EndMenu(); });
      row.Check(work, ScreenRectOf(window));
      EXPECT_EQ(window->Scrolls(), row.Items == 100);
      checked = true;
    });
    menu.Popup(work.Left + 200, row.AtWorkTop ? work.Top : (work.Top + work.Bottom) / 2);
    EXPECT_TRUE(checked);
  }
}

namespace {

// Where an Office popup menu's window goes, opened by Popup at At: the
// first window the menu loop shows, on the screen.
TRect PoppedUpAt(TOxPopupMenu& Menu, const TPoint& At) {
  TRect window;
  SetMenuStartHook([&](TMenuWindow* Window) {
    window = ScreenRectOf(Window);
    EndMenu();
  });
  const TScopeExit unhook([] { SetMenuStartHook(nullptr); });
  Menu.Popup(At.X, At.Y);
  return window;
}

// What of an Office popup window shows: the region leaves a pixel on every
// side and the strip on the right.
TRect ShownOf(const TRect& Window) {
  return {Window.Left + 1, Window.Top + 1, Window.Right - 1 - OxPopupStrip, Window.Bottom - 1};
}

enum class TShows { FromThePoint, ToThePoint, AboutThePoint, OnTheWorkArea };

struct TPointRow {
  const char* Name;
  TPopupAlignment Alignment;
  bool RightToLeft;
  bool FirstWidest;  // the first item is the widest, else the narrowest
  // The point, from the work area and the window's width.
  std::function<TPoint(const TRect& Work, int Width)> At;
  TShows Shows;
};

}  // namespace

// A menu opened at a point shows its edge at the point on whichever side
// the window has room for, near every edge of the work area and whatever
// its first item's width: the strip the window hides is made up for by
// where the window itself ends, not by a guess from the first item.
TEST(OxMenuPlacement, APopupAtAPointShowsItsEdgeAtThePointNearEveryEdge) {
  const TRect work = Screen->WorkAreaRect();
  const int middle = (work.Top + work.Bottom) / 2;
  const String longest = "The longest entry of this menu, by far the longest";
  constexpr TPopupAlignment paLeft = TPopupAlignment::paLeft, paRight = TPopupAlignment::paRight;
  const std::vector<TPointRow> rows = {
      {"aligned left, room on the right", paLeft, false, false,
       [&](const TRect& W, int) { return TPoint{W.Left + 100, middle}; }, TShows::FromThePoint},
      {"aligned left, just room on the right, the first item the widest", paLeft, false, true,
       [&](const TRect& W, int Width) { return TPoint{W.Right - Width, middle}; }, TShows::FromThePoint},
      {"aligned left, no room on the right, the first item narrow", paLeft, false, false,
       [&](const TRect& W, int Width) { return TPoint{W.Right - Width / 2, middle}; }, TShows::ToThePoint},
      {"aligned left at the work area's right edge", paLeft, false, false,
       [&](const TRect& W, int) { return TPoint{W.Right - 1, middle}; }, TShows::OnTheWorkArea},
      {"aligned right, room on the left", paRight, false, false,
       [&](const TRect& W, int Width) { return TPoint{W.Left + Width + 100, middle}; }, TShows::ToThePoint},
      {"aligned right, just room on the left, the first item the widest", paRight, false, true,
       [&](const TRect& W, int Width) { return TPoint{W.Left + Width - OxPopupStrip + 1, middle}; },
       TShows::ToThePoint},
      {"aligned right, no room on the left", paRight, false, false,
       [&](const TRect& W, int) { return TPoint{W.Left + 40, middle}; }, TShows::FromThePoint},
      {"centred", TPopupAlignment::paCenter, false, false,
       [&](const TRect& W, int) { return TPoint{(W.Left + W.Right) / 2, middle}; }, TShows::AboutThePoint},
      {"centred at the work area's right edge", TPopupAlignment::paCenter, false, false,
       [&](const TRect& W, int) { return TPoint{W.Right - 2, middle}; }, TShows::OnTheWorkArea},
      {"right to left, aligned left, room on the left", paLeft, true, false,
       [&](const TRect& W, int Width) { return TPoint{W.Left + Width + 100, middle}; }, TShows::ToThePoint},
      {"right to left, aligned left, no room on the left", paLeft, true, true,
       [&](const TRect& W, int) { return TPoint{W.Left + 40, middle}; }, TShows::FromThePoint},
      {"at the work area's bottom edge", paLeft, false, false,
       [&](const TRect& W, int) { return TPoint{W.Left + 100, W.Bottom - 3}; }, TShows::FromThePoint},
  };
  for (const TPointRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TOxPopupMenu menu(nullptr);
    menu.SetAlignment(row.Alignment);
    if (row.RightToLeft) menu.SetBiDiMode(TBiDiMode::bdRightToLeft);
    AddOxItem(nullptr, menu.Items(), row.FirstWidest ? longest : "a");
    AddOxItem(nullptr, menu.Items(), row.FirstWidest ? "a" : longest);
    const int width = PoppedUpAt(menu, {work.Left + 100, middle}).Width();
    int narrowWidth = 0, narrowHeight = 0;
    ::MeasureMenuItem(menu.Items()->Find("a"), narrowWidth, narrowHeight);
    ASSERT_GT(width / 2, narrowWidth + 51) << "the narrow item would fit where the window does not";
    const TPoint at = row.At(work, width);
    const TRect window = PoppedUpAt(menu, at);
    const TRect shown = ShownOf(window);
    EXPECT_EQ(menu.PopupPoint(), at) << "the point asked for, not where the window was moved to";
    EXPECT_EQ(window.Width(), width);
    EXPECT_GE(shown.Left, work.Left);
    EXPECT_LE(window.Right, work.Right);
    EXPECT_GE(shown.Top, work.Top);
    EXPECT_LE(window.Bottom, work.Bottom);
    EXPECT_TRUE(window.Bottom <= at.Y || window.Top >= at.Y - 2) << "above or below the point, never across it";
    switch (row.Shows) {
      case TShows::FromThePoint: EXPECT_EQ(shown.Left, at.X) << "what shows starts at the point"; break;
      // The first window sits a pixel left, and its region leaves one more.
      case TShows::ToThePoint: EXPECT_EQ(shown.Right, at.X - 2) << "what shows ends at the point"; break;
      case TShows::AboutThePoint: EXPECT_NEAR((shown.Left + shown.Right) / 2, at.X, 2); break;
      case TShows::OnTheWorkArea: break;
    }
  }
}

// The drop-down of an Office menu bar joins its open bar item: the border
// next to the item is drawn in the background colour, along the window's
// top under the item and along its bottom where the menu had no room below
// and stands on the item.
TEST(OxMenuPlacement, TheDropDownJoinsItsBarItemOnTheSideItOpensFrom) {
  const TRect work = Screen->WorkAreaRect();
  for (const bool above : {false, true}) {
    SCOPED_TRACE(above ? "standing on its item" : "under its item");
    const TBarForm made("", Bounds(work.Left + 100, above ? work.Bottom - 80 : work.Top + 20, 300, 80), "&File");
    TCustomOxMenuStyler* styler = FillFramedInRed(made);
    made.Form->Show();
    TMenuBar* bar = MenuBarOf(made.Menu);
    ASSERT_NE(bar, nullptr);
    bool checked = false;
    SetMenuStartHook([&](TMenuWindow* window) {
      const TScopeExit close([] { EndMenu(); });
      const TRect item = bar->ItemRect(0);
      const TPoint itemTop = bar->ClientToScreen(item.TopLeft());
      const TPoint itemBottom = bar->ClientToScreen(item.BottomRight());
      const TRect shown = ScreenRectOf(window);
      // The window's region leaves out its outermost pixel on every side.
      if (above) EXPECT_EQ(shown.Bottom - 2, itemTop.Y) << "its last row meets the item's first";
      else EXPECT_EQ(shown.Top + 1, itemBottom.Y - 1) << "its first row meets the item's last";
      TBitmap shot;
      GuiTest::Snapshot(window, shot);
      const int x = itemTop.X - shown.Left + 4;
      const int joined = above ? window->Height() - 2 : 1;
      const int framed = above ? 1 : window->Height() - 2;
      EXPECT_EQ(shot.Canvas()->Pixels(x, joined), styler->Background()->Color()) << "open towards the item";
      EXPECT_EQ(shot.Canvas()->Pixels(x, framed), clRed) << "framed away from it";
      checked = true;
    });
    bar->DropDown(0);
    EXPECT_TRUE(checked);
  }
}

// A side bar of a flat colour of its own, shown in the menu's drop-downs.
TSideBar* ShowFlatSideBar(TCustomOxMenuStyler* Styler, TColor Color) {
  TSideBar* side = Styler->SideBar();
  side->Background()->SetColor(Color);
  side->Background()->SetColorTo(clNone);
  side->Image()->SetColor(clNone);  // no layer over it
  side->SetCaption("");
  side->SetVisibleIn(TSideBarVisibleIn::viFirstLevel);
  side->SetVisible(true);
  return side;
}

void ScrollTallMenuToItsEnd(bool SideBar) {
  const TRect work = Screen->WorkAreaRect();
  const TBarForm made("Tall office menu", Bounds(work.Left + 200, work.Bottom - 120, 300, 100), "&Tall");
  TForm* form = made.Form;
  TOxMainMenu* menu = made.Menu;
  TMenuItem* tall = made.Item;
  String chosen;
  for (int i = 1; i <= 100; ++i)
    AddOxItem(form, tall, "Entry " + IntToStr(i))->OnClick = [&chosen](TObject* Sender) {
      chosen = static_cast<TMenuItem*>(Sender)->Caption();
    };
  const TColor sideColor = RGB(40, 90, 200);
  TSideBar* side = SideBar ? ShowFlatSideBar(menu->GetCurrentStyler(), sideColor) : nullptr;
  form->SetMenu(menu);
  TMenuBar* bar = MenuBarOf(menu);
  ASSERT_NE(bar, nullptr);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(form));
    TMenuWindow* window = ClickFirstBarItem(User, bar).Window;
    ASSERT_NE(window, nullptr);
    const unsigned long id = User.WindowOf(window);
    std::optional<TXWindow> shown;
    for (const TXWindow& w : User.ShownWindows())
      if (w.Id == id) shown = w;
    ASSERT_TRUE(shown.has_value());
    const TRect screen = User.ScreenRect();
    EXPECT_GE(shown->Bounds.Top, screen.Top) << "its top on the screen";
    EXPECT_LE(shown->Bounds.Bottom, screen.Bottom);
    TPoint arrow;
    User.Gui([&] {
      const TRect r = window->ScrollArrowRect(false);
      arrow = window->ClientToScreen({(r.Left + r.Right) / 2 - OxPopupStrip / 2, (r.Top + r.Bottom) / 2});
    });
    User.MoveTo(arrow);
    TPoint last;
    ASSERT_TRUE(User.WaitForGui([&] {
      const TRect r = window->ItemRect(99);
      last = window->ClientToScreen({(r.Left + r.Right) / 2 - OxPopupStrip / 2, (r.Top + r.Bottom) / 2});
      return r.Bottom <= window->ScrollArrowRect(false).Top;
    })) << "the last item scrolled in";
    TPoint inBand, inItem;
    User.Gui([&] {
      const TRect band = window->ScrollArrowRect(false);
      const TRect item = window->ItemRect(99);
      const int x = item.Left + (side ? side->Size() + side->SplitterWidth() : 0) + 3;
      inBand = window->ClientToScreen({x, (band.Top + band.Bottom) / 2});
      inItem = window->ClientToScreen({x, (item.Top + item.Bottom) / 2});
    });
    EXPECT_TRUE(User.WaitFor([&] { return User.PixelAt(inBand) == User.PixelAt(inItem); }, 3000))
        << "the arrow's band carries the icon bar on, as under the items";
    if (side) {
      TPoint inSideBar;
      User.Gui([&] {
        const TRect band = window->ScrollArrowRect(false);
        const int x = window->ItemRect(99).Left + side->Size() / 2;
        inSideBar = window->ClientToScreen({x, (band.Top + band.Bottom) / 2});
      });
      EXPECT_TRUE(User.WaitFor([&] { return User.PixelAt(inSideBar) == sideColor; }, 3000))
          << "the arrow's band carries the side bar on";
    }
    if (const char* folder = std::getenv("VORNAXIS_RENDER_DIR")) {
      const std::string name =
          SideBar ? "office-menu-with-side-bar-scrolled-to-the-end.png" : "office-menu-scrolled-to-the-end.png";
      EXPECT_TRUE(User.Grab(shown->Bounds).SavePng(std::string(folder) + "/" + name));
    }
    User.Click(last);
    EXPECT_TRUE(User.WaitForGui([&] { return chosen == "Entry 100"; }));
  });
}

// A tall Office menu dropped from a bar at the bottom of the screen lies
// wholly on the screen; the pointer resting on its bottom arrow scrolls its
// last item into view, where a click chooses it. The arrow's band shows the
// popup's ground, the icon bar and the background, as the items do, and a
// side bar of the menu goes on under it as well.
TEST(OxMenuPlacementOnScreen, ATallMenuLiesOnTheScreenAndItsLastItemIsReachedWithThePointer) {
  for (const bool sideBar : {false, true}) {
    SCOPED_TRACE(sideBar ? "with a side bar" : "without a side bar");
    ScrollTallMenuToItsEnd(sideBar);
  }
}

// A tall Office menu of several columns (each after the first starts with
// a break) lies on the screen and scrolls; the pointer resting on its
// bottom arrow brings the last column's last item into view, where a click
// chooses it. Every column shows the popup's ground up to the next one.
TEST(OxMenuPlacementOnScreen, ATallMenuOfSeveralColumnsScrollsToItsLastItem) {
  const TRect work = Screen->WorkAreaRect();
  const TBarForm made("Tall office menu in columns", Bounds(work.Left + 100, work.Top + 100, 300, 100), "&Columns");
  String chosen;
  constexpr int columns = 3, perColumn = 60;
  for (int i = 0; i < columns * perColumn; ++i) {
    TMenuItem* item = AddOxItem(made.Form, made.Item, "Entry " + IntToStr(i + 1));
    if (i > 0 && i % perColumn == 0) item->SetBreak(TMenuBreak::mbBreak);
    item->OnClick = [&chosen](TObject* Sender) { chosen = static_cast<TMenuItem*>(Sender)->Caption(); };
  }
  // A flat ground of its own colour, to tell it from anything else.
  TBackground* ground = made.Menu->GetCurrentStyler()->Background();
  const TColor groundColor = RGB(230, 245, 220);
  ground->SetColor(groundColor);
  ground->SetColorTo(clNone);
  made.Form->SetMenu(made.Menu);
  TMenuBar* bar = MenuBarOf(made.Menu);
  ASSERT_NE(bar, nullptr);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(made.Form));
    TMenuWindow* window = ClickFirstBarItem(User, bar).Window;
    ASSERT_NE(window, nullptr);
    TRect shown;
    bool scrolls = false;
    User.Gui([&] {
      shown = ScreenRectOf(window);
      scrolls = window->Scrolls();
    });
    EXPECT_TRUE(scrolls);
    const TRect screen = User.ScreenRect();
    EXPECT_GE(shown.Top, screen.Top);
    EXPECT_LE(shown.Bottom, screen.Bottom);
    TPoint arrow;
    User.Gui([&] {
      const TRect r = window->ScrollArrowRect(false);
      arrow = window->ClientToScreen({(r.Left + r.Right) / 2 - OxPopupStrip / 2, (r.Top + r.Bottom) / 2});
    });
    User.MoveTo(arrow);
    const int last = columns * perColumn - 1;
    TPoint lastAt;
    ASSERT_TRUE(User.WaitForGui([&] {
      const TRect r = window->ItemRect(last);
      lastAt = window->ClientToScreen({(r.Left + r.Right) / 2 - OxPopupStrip / 2, (r.Top + r.Bottom) / 2});
      return r.Bottom <= window->ScrollArrowRect(false).Top;
    })) << "the last item scrolled in";
    TPoint besideFirstColumn;
    User.Gui([&] {
      const TRect r = window->ItemRect(perColumn - 1);
      besideFirstColumn = window->ClientToScreen({r.Right - OxPopupStrip / 2, (r.Top + r.Bottom) / 2});
    });
    EXPECT_TRUE(User.WaitFor([&] { return User.PixelAt(besideFirstColumn) == groundColor; }, 3000))
        << "the ground goes on up to the next column";
    TPoint inBand, inItem;
    User.Gui([&] {
      const TRect band = window->ScrollArrowRect(false);
      const TRect item = window->ItemRect(last);
      inBand = window->ClientToScreen({item.Left + 3, (band.Top + band.Bottom) / 2});
      inItem = window->ClientToScreen({item.Left + 3, (item.Top + item.Bottom) / 2});
    });
    EXPECT_TRUE(User.WaitFor([&] { return User.PixelAt(inBand) == User.PixelAt(inItem); }, 3000))
        << "the arrow's band carries the last column's icon bar on";
    if (const char* folder = std::getenv("VORNAXIS_RENDER_DIR")) {
      EXPECT_TRUE(User.Grab(shown).SavePng(std::string(folder) + "/office-menu-in-columns-scrolled-to-the-end.png"));
    }
    User.Click(lastAt);
    EXPECT_TRUE(User.WaitForGui([&] { return chosen == "Entry " + IntToStr(columns * perColumn); }));
  });
}

// On the screen: a drop-down with no room under its bar item stands on it,
// open towards it along its bottom edge and framed along its top; the open
// item keeps its frame along its own bottom.
TEST(OxMenuPlacementOnScreen, ADropDownStandingOnItsBarItemJoinsItAlongItsBottomEdge) {
  const TRect work = Screen->WorkAreaRect();
  const TBarForm made("Bar at the bottom", Bounds(work.Left + 200, work.Bottom - 100, 300, 80), "&File");
  TCustomOxMenuStyler* styler = FillFramedInRed(made);
  TForm* form = made.Form;
  TMenuBar* bar = MenuBarOf(made.Menu);
  ASSERT_NE(bar, nullptr);
  TXDriver::Run([&](TXDriver& User) {
    ASSERT_TRUE(User.ShowActive(form));
    const TDropped dropped = ClickFirstBarItem(User, bar);
    const TRect item = dropped.Item;
    TMenuWindow* window = dropped.Window;
    ASSERT_NE(window, nullptr);
    TRect shown;
    User.Gui([&] { shown = ScreenRectOf(window); });
    ASSERT_EQ(shown.Bottom - 2, item.Top) << "its last row meets the item's first";
    const int x = item.Left + 4;
    const TColor background = styler->Background()->Color();
    EXPECT_TRUE(User.WaitFor([&] {
      return User.PixelAt({x, shown.Bottom - 2}) == background && User.PixelAt({x, shown.Top + 1}) == clRed;
    })) << "open along the bottom next to the item, framed along the top";
    const TColor itemBorder = styler->RootItem()->SelectedBorderColor();
    EXPECT_TRUE(User.WaitFor([&] { return User.PixelAt({x, item.Bottom - 1}) == itemBorder; }))
        << "the open item is framed along its bottom, away from its menu";
    if (const char* folder = std::getenv("VORNAXIS_RENDER_DIR")) {
      EXPECT_TRUE(User.Grab(Rect(shown.Left - 4, shown.Top - 4, shown.Right + 4, item.Bottom + 4))
                      .SavePng(std::string(folder) + "/office-drop-down-standing-on-its-bar-item.png"));
    }
  });
}

// ---------------------------------------------------------------------------
// The cut strip of an Office popup window, as the user meets it

namespace {

// What the user does with the button on the strip the window's shape cuts
// off its right side, next to the first item.
struct TStripRow {
  const char* Name;
  std::function<void(TXDriver& User, const TPoint& Item, const TPoint& Strip)> Act;
};

}  // namespace

// The strip is not the menu's: a click there is a click outside the menu,
// and a release there after a press on the item chooses nothing.
TEST(OxMenuWindowsOnScreen, TheCutStripBesideAnItemIsOutsideTheMenu) {
  const TStripRow rows[] = {
      {"a click on the strip", [](TXDriver& User, const TPoint&, const TPoint& Strip) { User.Click(Strip); }},
      {"pressed on the item and released on the strip",
       [](TXDriver& User, const TPoint& Item, const TPoint& Strip) {
         User.MoveTo(Item);
         User.Press();
         User.Glide(Strip);
         User.Release();
         User.Click(Strip);
       }},
  };
  for (const TStripRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TForm* form = nullptr;
    Application->CreateForm(form);
    const std::unique_ptr<TForm> owned(form);
    form->SetCaption("Strip form");
    form->SetBounds(200, 150, 360, 240);
    auto* menu = new TOxPopupMenu(form);
    String chosen;
    for (const char* caption : {"First", "Second"})
      AddOxItem(form, menu->Items(), caption)->OnClick = [&chosen](TObject* Sender) {
        chosen = static_cast<TMenuItem*>(Sender)->Caption();
      };
    TXDriver::Run([&](TXDriver& User) {
      ASSERT_TRUE(User.ShowActive(form));
      User.Gui([&] {
        const TPoint at = form->ClientToScreen({40, 40});
        EventLoop::PostToMainThread([menu, at] { menu->Popup(at.X, at.Y); });
      });
      TMenuWindow* window = nullptr;
      ASSERT_TRUE(User.WaitForGui([&] { return (window = ActiveMenuWindow()) != nullptr; }));
      ASSERT_TRUE(User.WaitUntilShown(window));
      TPoint item;
      TPoint strip;
      User.Gui([&] {
        const TRect r = window->ItemRect(0);
        const int y = (r.Top + r.Bottom) / 2;
        item = window->ClientToScreen({(r.Left + r.Right) / 2 - OxPopupStrip, y});
        strip = window->ClientToScreen({window->Width() - 1 - OxPopupStrip / 2, y});
      });
      if (const char* folder = std::getenv("VORNAXIS_RENDER_DIR"); folder && row.Name == rows[0].Name) {
        TRect shown;
        User.Gui([&] { shown = Bounds(window->Left() - 8, window->Top() - 8, window->Width() + 16, window->Height() + 16); });
        EXPECT_TRUE(User.Grab(shown).SavePng(std::string(folder) + "/office-popup-with-its-cut-strip.png"));
      }
      row.Act(User, item, strip);
      EXPECT_TRUE(User.WaitForGui([] { return ActiveMenuWindow() == nullptr; })) << "the menu is still open";
    });
    EXPECT_EQ(chosen, "");
  }
}
