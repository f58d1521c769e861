// Handlers that free what fires them: each input below reaches a handler
// that frees the control, its form or a part of it the control goes on
// with (the item clicked of a check group rebuilding its items, a page, the
// close button, the tab being painted when a page is renamed), and the
// control's own code must touch nothing of it afterwards. The sanitizer
// build (or valgrind) reports any read of what was freed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "components/controls/EcBtnEdt.h"
#include "components/controls/EcButton.h"
#include "components/controls/EcCmboBx.h"
#include "components/controls/EcEdit.h"
#include "components/controls/EcNumEdit.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcRadChk.h"
#include "components/controls/EcRadGrp.h"
#include "components/controls/EcStatus.h"
#include "components/controls/EcTabButtons.h"
#include "components/controls/EcTrkBar.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/ControlPlacement.h"
#include "support/GroupPressFreeing.h"
#include "support/GuiTestSupport.h"

namespace {

using testing_support::PlacedOn;

TPoint TabCentre(TEcCustomTabControl* Tabs, int Index) {
  Tabs->EnsureLayout();
  const TRect r = Tabs->GetTabClientRect(Index);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Called by the case's handler: frees the control, or only notes that the
// handler ran when it freed something itself (null).
using TFree = std::function<void(TControl* Control)>;

struct TCase {
  const char* Name;
  // The control, placed on the form.
  std::function<TControl*(TForm* Form)> Make;
  // Sets the handler that frees; Free frees the control.
  std::function<void(TControl* Control, const TFree& Free)> Arm;
  // What the handler frees: the control itself unless said otherwise.
  std::function<TObject*(TControl* Control)> Victim;
  // The user's action that reaches the handler.
  std::function<void(TControl* Control)> Input;
};

// Three pages, owned by the form or by the page control.
TEcPageControl* ThreePagesOwnedBy(TForm* Form, bool OwnedByTheControl) {
  auto* pages = PlacedOn<TEcPageControl>(Form, Bounds(10, 10, 300, 150));
  for (const char* caption : {"Mods", "Showrooms", "Settings"}) {
    auto* page = new TEcTabSheet(OwnedByTheControl ? static_cast<TComponent*>(pages) : Form);
    page->SetCaption(caption);
    page->SetPageControl(pages);
  }
  pages->SetActivePageIndex(0);
  return pages;
}

TEcPageControl* ThreePages(TForm* Form) { return ThreePagesOwnedBy(Form, false); }

TEcPageControl* PagesOf(TControl* Control) { return static_cast<TEcPageControl*>(Control); }

TEcPageControl* ShowingCloseButton(TEcPageControl* Pages) {
  Pages->SetShowCloseButton(true);
  return Pages;
}

TEcPageControl* PagesWithCloseButton(TForm* Form) { return ShowingCloseButton(ThreePages(Form)); }

// The active page closes as its close button is clicked.
TEcPageControl* ClosablePages(TForm* Form, bool OwnedByTheControl) {
  TEcPageControl* pages = ShowingCloseButton(ThreePagesOwnedBy(Form, OwnedByTheControl));
  pages->OnClose = [](TObject*, bool& Allow) { Allow = true; };
  return pages;
}

// The page change handler, fired as the closed page leaves, frees the
// control or its form; the page is freed from its own destructor.
void FreeOnPageChangeTheControl(TControl* Control, const TFree& Free) {
  PagesOf(Control)->OnPageChange = [Free, Control](TObject*) { Free(Control); };
}

void FreeOnPageChangeTheForm(TControl* Control, const TFree& Free) {
  PagesOf(Control)->OnPageChange = [Free, Control](TObject*) { Free(GetParentForm(Control)); };
}

// An edit on the first page, which has the focus as the second is chosen.
TEcPageControl* PagesWithEdit(TForm* Form) {
  TEcPageControl* pages = ThreePages(Form);
  PlacedOn<TEcEdit>(Form, Bounds(5, 5, 100, 21))->SetParent(pages->GetPage(0));
  return pages;
}

TWinControl* EditOnFirstPage(TControl* Control) {
  return static_cast<TWinControl*>(PagesOf(Control)->GetPage(0)->Controls(0));
}

TObject* SecondPage(TControl* Control) { return PagesOf(Control)->GetPage(1); }

void FreeSecondPageOnEditExit(TControl* Control, const TFree& Free) {
  EditOnFirstPage(Control)->OnExit = [Free, page = PagesOf(Control)->GetPage(1)](TObject*) { Free(page); };
}

void SecondPageChosenByTheProgram(TControl* Control) {
  EditOnFirstPage(Control)->SetFocus();
  PagesOf(Control)->SetActivePageIndex(1);
}

void SecondTabClicked(TControl* Control) {
  EditOnFirstPage(Control)->SetFocus();
  TEcPageControl* pages = PagesOf(Control);
  const TPoint tab = TabCentre(pages, 1);
  const TLiveGuard alive(pages);
  GuiTest::MouseDown(pages, tab);
  if (alive) GuiTest::MouseUp(pages, tab);
}

void Repaint(TControl* Control) {
  Control->Repaint();
  GuiTest::ProcessEvents();
}

// Showing the form paints too: a paint handler acts only on the repaint
// the input arms (through the control's tag), once.
void ArmedRepaint(TControl* Control) {
  Control->SetTag(1);
  Repaint(Control);
}

bool TakeArming(TControl* Control) {
  if (Control->Tag() != 1) return false;
  Control->SetTag(0);
  return true;
}

// Clicks the close button of a page control laid out as it shows.
void ClickCloseButton(TControl* Control) {
  auto* pages = static_cast<TEcPageControl*>(Control);
  pages->EnsureLayout();
  pages->PositionButtons();
  GuiTest::Click(pages->CloseButton());
}

TEcCheckGroup* ThreeItems(TForm* Form) {
  auto* group = PlacedOn<TEcCheckGroup>(Form, Bounds(10, 10, 200, 100));
  for (const char* caption : {"Record replays", "Record hotlaps", "Save all replay sessions"})
    group->Items()->Add(caption);
  return group;
}

// The group's change handler rebuilds its items, as a group refilled from
// its own settings does: the item clicked is freed.
void RebuildOnChange(TControl* Control, const TFree& Free) {
  auto* group = static_cast<TEcCheckGroup*>(Control);
  group->OnChange = [group, Free](TObject*, int, TCheckBoxState) {
    TStringList items;
    items.Assign(group->Items());
    group->Items()->Clear();
    group->Items()->Assign(&items);
    Free(nullptr);
  };
}

TObject* SecondItem(TControl* Control) { return static_cast<TEcCheckGroup*>(Control)->GetItemCheck(1); }

TObject* FirstItem(TControl* Control) { return static_cast<TEcCheckGroup*>(Control)->GetItemCheck(0); }

// Once the group has three columns, its first item's resize handler frees
// Victim (the group when null): laying the items out again sets each one's
// bounds, then its looks.
void FreeOnFirstItemResize(TControl* Control, const TFree& Free, bool TheItem) {
  auto* group = static_cast<TEcCheckGroup*>(Control);
  TEcGroupCheck* item = group->GetItemCheck(0);
  item->OnResize = [group, item, Free, TheItem](TObject*) {
    if (group->Columns() == 3) Free(TheItem ? static_cast<TControl*>(item) : group);
  };
}

void ThreeColumns(TControl* Control) { static_cast<TEcCheckGroup*>(Control)->SetColumns(3); }

void ClickSecondItem(TControl* Control) { GuiTest::Click(static_cast<TEcCheckGroup*>(Control)->GetItemCheck(1)); }

void SpaceOnSecondItem(TControl* Control) {
  TEcGroupCheck* item = static_cast<TEcCheckGroup*>(Control)->GetItemCheck(1);
  item->SetFocus();
  GuiTest::PressKey(VK_SPACE, {}, item);
}

void FocusAndPress(TControl* Control, int Key) {
  auto* control = static_cast<TWinControl*>(Control);
  control->SetFocus();
  GuiTest::PressKey(Key, {}, control);
}

// A key whose press frees the control: its release goes elsewhere.
void FocusAndHold(TControl* Control, int Key) {
  auto* control = static_cast<TWinControl*>(Control);
  control->SetFocus();
  GuiTest::HoldKey(Key, {}, control);
}

template <class T>
void FreeOnClick(TControl* Control, const TFree& Free) {
  static_cast<T*>(Control)->OnClick = [Free, Control](TObject*) { Free(Control); };
}

void FreeOnPageChange(TControl* Control, const TFree& Free) {
  static_cast<TEcPageControl*>(Control)->OnChange = [Free, Control](TObject*) { Free(Control); };
}

// An emptied numeric edit: asked its value, it shows its lowest one, and
// that change fires its handler. It takes no focus, which would fill it.
TControl* EmptyNumericEdit(TForm* Form) {
  auto* edit = PlacedOn<TEcNumericEdit>(Form, Bounds(10, 10, 65, 21));
  edit->SetTabStop(false);
  edit->SetIntegersOnly(false);
  edit->SetText("");
  return edit;
}

void FreeOnNumericChange(TControl* Control, const TFree& Free) {
  static_cast<TEcNumericEdit*>(Control)->OnChange = [Free, Control](TObject*) { Free(Control); };
}

// A bar scaling its two panes with its width, not aligned itself.
TEcStatusBar* ScalingBar(TForm* Form) {
  auto* bar = PlacedOn<TEcStatusBar>(Form, Bounds(0, 100, 300, 19));
  bar->SetAlign(TAlign::alNone);
  bar->SetBounds(0, 100, 300, 19);
  bar->SetAutoScalePanes(true);
  for (int i = 0; i < 2; ++i) PlacedOn<TEcStatusPane>(Form, Bounds(100 * i, 0, 100, 19))->SetParent(bar);
  return bar;
}

// A bar holding an edit with the focus.
TEcStatusBar* BarWithEdit(TForm* Form) {
  auto* bar = PlacedOn<TEcStatusBar>(Form, Bounds(0, 100, 300, 25));
  PlacedOn<TEcEdit>(Form, Bounds(2, 2, 100, 21))->SetParent(bar);
  return bar;
}

TEcEdit* EditOf(TControl* Bar) { return static_cast<TEcEdit*>(static_cast<TEcStatusBar*>(Bar)->Controls(0)); }

// Two docking page controls and a panel docked in the first; the second is
// the control.
TEcPageControl* DockingSite(TForm* Form, int Left) {
  TEcPageControl* pages = ThreePages(Form);
  pages->SetBounds(Left, 10, 180, 150);
  pages->SetDockSite(true);
  return pages;
}

TEcPageControl* SecondDockingSite(TForm* Form) {
  TEcPageControl* first = DockingSite(Form, 10);
  first->SetName("FirstSite");
  auto* client = PlacedOn<TPanel>(Form, Bounds(0, 200, 80, 60));
  client->SetName("Client");
  client->SetDragKind(TDragKind::dkDock);
  client->ManualDock(first);
  return DockingSite(Form, 210);
}

TEcPageControl* FirstSite(TControl* Control) {
  return static_cast<TEcPageControl*>(GetParentForm(Control)->FindComponent("FirstSite"));
}

// The tabs grow: the pages shrink and the buttons move and are resized.
void TallerTabs(TControl* Control) {
  PagesOf(Control)->SetTabHeight(30);
  PagesOf(Control)->EnsureLayout();
}

// Fires Free only once the tabs are taller, not as the form shows.
TNotifyEvent FreeOnceTheTabsGrow(TControl* Control, const TFree& Free) {
  return [Free, Control](TObject*) {
    if (PagesOf(Control)->TabHeight() == 30) Free(Control);
  };
}

// The second page active, and another page control beside, to which it
// may move.
TEcPageControl* SecondPageActiveBesideOthers(TForm* Form) {
  TEcPageControl* pages = ThreePages(Form);
  pages->SetActivePageIndex(1);
  PlacedOn<TEcPageControl>(Form, Bounds(10, 170, 300, 70))->SetName("OtherPages");
  return pages;
}

TEcPageControl* OtherPages(TControl* Control) { return Find<TEcPageControl>(GetParentForm(Control), "OtherPages"); }

void FreeSecondPageOnPageChange(TControl* Control, const TFree& Free) {
  PagesOf(Control)->OnPageChange = [Free, page = PagesOf(Control)->GetPage(1)](TObject*) { Free(page); };
}

void SecondPageMovedToTheOthers(TControl* Control) {
  PagesOf(Control)->GetPage(1)->SetPageControl(OtherPages(Control));
}

void SecondPageTakenOff(TControl* Control) { PagesOf(Control)->GetPage(1)->SetPageControl(nullptr); }

// The focus on the edit of the first page, the active one, as the control
// is left without an active page, or the page is taken off it: the page,
// given the focus and hidden, runs its exit handler.
void NoPageChosenByTheProgram(TControl* Control) {
  EditOnFirstPage(Control)->SetFocus();
  PagesOf(Control)->SetActivePage(nullptr);
}

void FirstPageTakenOffWithTheFocus(TControl* Control) {
  EditOnFirstPage(Control)->SetFocus();
  PagesOf(Control)->GetPage(0)->SetPageControl(nullptr);
}

void FreeOnFirstPageExit(TControl* Control, const TFree& Free, std::function<TControl*()> Victim) {
  PagesOf(Control)->GetPage(0)->OnExit = [Free, Victim](TObject*) { Free(Victim()); };
}

// A docking page control with a panel docked in it, on a page of its own.
TEcPageControl* SiteWithClient(TForm* Form) {
  TEcPageControl* pages = DockingSite(Form, 10);
  auto* client = PlacedOn<TPanel>(Form, Bounds(0, 200, 80, 60));
  client->SetName("Client");
  client->SetDragKind(TDragKind::dkDock);
  client->ManualDock(pages);
  return pages;
}

TControl* ClientOf(TControl* Control) { return Find<TControl>(GetParentForm(Control), "Client"); }

// A window procedure in front of the page's that frees Victim on the
// message Msg, as the control's colour goes round its pages or their
// windows are freed to save resources, or made again.
void FreeOnPageMessage(TControl* Control, int Page, unsigned Msg, const TFree& Free,
                       std::function<TControl*()> Victim) {
  TEcTabSheet* page = PagesOf(Control)->GetPage(Page);
  page->WindowProc = [Free, Victim, Msg, previous = page->WindowProc](TMessage& Message) {
    if (Message.Msg == Msg) return Free(Victim());
    previous(Message);
  };
}

const TCase kCases[] = {
    {"check group rebuilt from its change handler, item clicked", ThreeItems, RebuildOnChange, SecondItem,
     ClickSecondItem},
    {"check group rebuilt from its change handler, Space on an item", ThreeItems, RebuildOnChange, SecondItem,
     SpaceOnSecondItem},
    {"check group freed by its change handler, item clicked", ThreeItems,
     [](TControl* Control, const TFree& Free) {
       static_cast<TEcCheckGroup*>(Control)->OnChange = [Free, Control](TObject*, int, TCheckBoxState) {
         Free(Control);
       };
     },
     nullptr, ClickSecondItem},
    {"check group freed by its first item's resize handler as its columns change", ThreeItems,
     [](TControl* Control, const TFree& Free) { FreeOnFirstItemResize(Control, Free, false); }, nullptr,
     ThreeColumns},
    {"check group item freed by its own resize handler as the columns change", ThreeItems,
     [](TControl* Control, const TFree& Free) { FreeOnFirstItemResize(Control, Free, true); }, FirstItem,
     ThreeColumns},
    {"page control freed by its change handler, tab clicked", ThreePages, FreeOnPageChange, nullptr,
     [](TControl* Control) {
       auto* pages = static_cast<TEcPageControl*>(Control);
       GuiTest::MouseDown(pages, TabCentre(pages, 1));  // the press selects
     }},
    {"page control freed by its change handler, arrow key", ThreePages, FreeOnPageChange, nullptr,
     [](TControl* Control) { FocusAndHold(Control, VK_RIGHT); }},
    // The next layout looks for another tab to make current, asking the
    // changing handler of each it comes to.
    {"page control freed by its changing handler as its current tab is disabled", ThreePages,
     [](TControl* Control, const TFree& Free) {
       PagesOf(Control)->OnChanging = [Free, Control](TObject*, int, bool&) { Free(Control); };
     },
     nullptr,
     [](TControl* Control) {
       PagesOf(Control)->GetPage(0)->SetTabEnabled(false);
       Repaint(Control);
     }},
    {"page control freed by its close handler that allows the close",
     PagesWithCloseButton,
     [](TControl* Control, const TFree& Free) {
       static_cast<TEcPageControl*>(Control)->OnClose = [Free, Control](TObject*, bool& Allow) {
         Allow = true;
         Free(Control);
       };
     },
     nullptr,
     ClickCloseButton},
    {"page control freed by its page change handler as its closed page leaves",
     [](TForm* Form) { return ClosablePages(Form, false); }, FreeOnPageChangeTheControl, nullptr, ClickCloseButton},
    {"page control owning its pages freed by its page change handler as its closed page leaves",
     [](TForm* Form) { return ClosablePages(Form, true); }, FreeOnPageChangeTheControl, nullptr, ClickCloseButton},
    {"form freed by the page change handler as the closed page, the control's own, leaves",
     [](TForm* Form) { return ClosablePages(Form, true); }, FreeOnPageChangeTheForm, nullptr, ClickCloseButton},
    {"form freed by the page change handler as the closed page, the form's own, leaves",
     [](TForm* Form) { return ClosablePages(Form, false); }, FreeOnPageChangeTheForm, nullptr, ClickCloseButton},
    {"page the program chose freed by the exit handler of the focus on the page left", PagesWithEdit,
     FreeSecondPageOnEditExit, SecondPage, SecondPageChosenByTheProgram},
    {"page whose tab was clicked freed by the exit handler of the focus on the page left", PagesWithEdit,
     FreeSecondPageOnEditExit, SecondPage, SecondTabClicked},
    {"page freed by its own enter handler as the focus moves onto it", PagesWithEdit,
     [](TControl* Control, const TFree& Free) {
       auto* page = PagesOf(Control)->GetPage(1);
       page->OnEnter = [Free, page](TObject*) { Free(page); };
     },
     SecondPage, SecondPageChosenByTheProgram},
    {"page moved to another control while active, freed by the old control's page change handler",
     SecondPageActiveBesideOthers, FreeSecondPageOnPageChange, SecondPage, SecondPageMovedToTheOthers},
    {"page taken off its control while active, freed by the page change handler", SecondPageActiveBesideOthers,
     FreeSecondPageOnPageChange, SecondPage, SecondPageTakenOff},
    {"control the active page moves to freed by the old control's page change handler",
     SecondPageActiveBesideOthers,
     [](TControl* Control, const TFree& Free) {
       PagesOf(Control)->OnPageChange = [Free, Control](TObject*) { Free(OtherPages(Control)); };
     },
     [](TControl* Control) { return static_cast<TObject*>(OtherPages(Control)); }, SecondPageMovedToTheOthers},
    {"page control freed by its page change handler as its active page moves to another",
     SecondPageActiveBesideOthers, FreeOnPageChangeTheControl, nullptr, SecondPageMovedToTheOthers},
    {"form freed by the page change handler as the active page moves to another control",
     SecondPageActiveBesideOthers, FreeOnPageChangeTheForm, nullptr, SecondPageMovedToTheOthers},
    {"page control freed by its active page's exit handler as no page is made active", PagesWithEdit,
     [](TControl* Control, const TFree& Free) { FreeOnFirstPageExit(Control, Free, [Control] { return Control; }); },
     nullptr, NoPageChosenByTheProgram},
    {"form freed by the active page's exit handler as no page is made active", PagesWithEdit,
     [](TControl* Control, const TFree& Free) {
       FreeOnFirstPageExit(Control, Free, [Control] { return GetParentForm(Control); });
     },
     nullptr, NoPageChosenByTheProgram},
    {"page control freed by its active page's exit handler as the page is taken off it", PagesWithEdit,
     [](TControl* Control, const TFree& Free) { FreeOnFirstPageExit(Control, Free, [Control] { return Control; }); },
     nullptr, FirstPageTakenOffWithTheFocus},
    // The edit's window going moves the focus on, to the page control.
    {"form freed by the exit handler of the focus on the active page as that page is freed", PagesWithEdit,
     [](TControl* Control, const TFree& Free) {
       EditOnFirstPage(Control)->OnExit = [Free, Control](TObject*) { Free(GetParentForm(Control)); };
     },
     nullptr,
     [](TControl* Control) {
       EditOnFirstPage(Control)->SetFocus();
       delete PagesOf(Control)->GetPage(0);
     }},
    {"page an undocked panel leaves freed by the change handler as the next page is chosen", SiteWithClient,
     [](TControl* Control, const TFree& Free) {
       PagesOf(Control)->OnChange = [Free, page = ClientOf(Control)->Parent()](TObject*) { Free(page); };
       PagesOf(Control)->OnPageChange = PagesOf(Control)->OnChange;
     },
     [](TControl* Control) { return static_cast<TObject*>(ClientOf(Control)->Parent()); },
     [](TControl* Control) { ClientOf(Control)->ManualDock(nullptr); }},
    {"page control freed by its first page's window procedure as its colour goes round its pages", ThreePages,
     [](TControl* Control, const TFree& Free) {
       FreeOnPageMessage(Control, 0, CM_COLORCHANGED, Free, [Control] { return Control; });
     },
     nullptr, [](TControl* Control) { PagesOf(Control)->SetColor(clMoneyGreen); }},
    {"last page freed by the first's window procedure as the control's colour goes round its pages", ThreePages,
     [](TControl* Control, const TFree& Free) {
       FreeOnPageMessage(Control, 0, CM_COLORCHANGED, Free, [Control] { return PagesOf(Control)->GetPage(2); });
     },
     [](TControl* Control) { return static_cast<TObject*>(PagesOf(Control)->GetPage(2)); },
     [](TControl* Control) { PagesOf(Control)->SetColor(clMoneyGreen); }},
    {"page control freed by a hidden page's window procedure as its window is freed to save resources",
     ThreePages,
     [](TControl* Control, const TFree& Free) {
       FreeOnPageMessage(Control, 1, WM_DESTROY, Free, [Control] { return Control; });
     },
     nullptr, [](TControl* Control) { PagesOf(Control)->SetSaveResources(true); }},
    {"last page freed by another hidden page's window procedure as their windows are freed to save resources",
     ThreePages,
     [](TControl* Control, const TFree& Free) {
       FreeOnPageMessage(Control, 1, WM_DESTROY, Free, [Control] { return PagesOf(Control)->GetPage(2); });
     },
     [](TControl* Control) { return static_cast<TObject*>(PagesOf(Control)->GetPage(2)); },
     [](TControl* Control) { PagesOf(Control)->SetSaveResources(true); }},
    {"page control freed by a page's window procedure as its window, freed to save resources, is made again",
     [](TForm* Form) {
       TEcPageControl* pages = ThreePages(Form);
       pages->SetSaveResources(true);
       return pages;
     },
     [](TControl* Control, const TFree& Free) {
       FreeOnPageMessage(Control, 1, WM_CREATE, Free, [Control] { return Control; });
     },
     nullptr, [](TControl* Control) { PagesOf(Control)->SetActivePageIndex(1); }},
    {"page control freed by another's change handler as a panel docked there moves onto it", SecondDockingSite,
     [](TControl* Control, const TFree& Free) {
       FirstSite(Control)->OnChange = [Free, Control](TObject*) { Free(Control); };
     },
     nullptr,
     [](TControl* Control) {
       static_cast<TControl*>(GetParentForm(Control)->FindComponent("Client"))->ManualDock(PagesOf(Control));
     }},
    {"page control freed by its page's resize handler as its tabs grow", PagesWithCloseButton,
     [](TControl* Control, const TFree& Free) {
       PagesOf(Control)->GetPage(0)->OnResize = FreeOnceTheTabsGrow(Control, Free);
     },
     nullptr, TallerTabs},
    {"page control freed by its close button's resize handler as its tabs grow", PagesWithCloseButton,
     [](TControl* Control, const TFree& Free) {
       PagesOf(Control)->CloseButton()->OnResize = FreeOnceTheTabsGrow(Control, Free);
     },
     nullptr, TallerTabs},
    // The tabs are laid out anew: the tab being painted is gone.
    {"page renamed by the text colour handler as its tab paints", ThreePages,
     [](TControl* Control, const TFree& Free) {
       PagesOf(Control)->OnGetTextColor = [Free, Control](TObject*, int, TEcTextStyle, TColor&, bool&) {
         if (!TakeArming(Control)) return;
         PagesOf(Control)->GetPage(2)->SetCaption("Settings and more, a longer caption");
         Free(nullptr);
       };
     },
     [](TControl* Control) { return static_cast<TObject*>(PagesOf(Control)->GetTabData()->Items(2)); },
     ArmedRepaint},
    {"page freed by the tab background handler as its tab paints", ThreePages,
     [](TControl* Control, const TFree& Free) {
       PagesOf(Control)->OnPaintTabBackground = [Free, Control](TObject*, TCanvas*, int, const TRect&, bool&) {
         if (TakeArming(Control)) Free(PagesOf(Control)->GetPage(2));
       };
     },
     [](TControl* Control) { return static_cast<TObject*>(PagesOf(Control)->GetPage(2)); }, ArmedRepaint},
    // The control goes on without the button, and paints without it.
    {"close button freed by the change handler as the control goes to another page",
     PagesWithCloseButton,
     [](TControl* Control, const TFree& Free) {
       PagesOf(Control)->OnChange = [Free, Control](TObject*) { Free(PagesOf(Control)->CloseButton()); };
     },
     [](TControl* Control) { return static_cast<TObject*>(PagesOf(Control)->CloseButton()); },
     [](TControl* Control) {
       PagesOf(Control)->SetActivePageIndex(1);
       Repaint(Control);
     }},
    {"page control freed by its tab order handler after a drag",
     [](TForm* Form) {
       TEcPageControl* pages = ThreePages(Form);
       pages->SetAllowTabDragging(true);
       return pages;
     },
     [](TControl* Control, const TFree& Free) {
       static_cast<TEcPageControl*>(Control)->OnTabOrderChange = [Free, Control](TObject*, int, int) { Free(Control); };
     },
     nullptr,
     [](TControl* Control) {
       auto* pages = static_cast<TEcPageControl*>(Control);
       const TPoint from = TabCentre(pages, 2), onto = TabCentre(pages, 0);
       GuiTest::MouseMove(pages, from);
       GuiTest::MouseDown(pages, from);
       GuiTest::MouseMove(pages, {from.X + 10, from.Y});
       GuiTest::MouseMove(pages, onto);
       GuiTest::MouseUp(pages, onto);
     }},
    {"check box freed by its click handler, clicked",
     [](TForm* Form) { return PlacedOn<TEcCheckBox>(Form, Bounds(10, 10, 120, 17)); }, FreeOnClick<TEcCheckBox>,
     nullptr, [](TControl* Control) { GuiTest::Click(Control); }},
    {"check box freed by its click handler, Space",
     [](TForm* Form) { return PlacedOn<TEcCheckBox>(Form, Bounds(10, 10, 120, 17)); }, FreeOnClick<TEcCheckBox>,
     nullptr, [](TControl* Control) { FocusAndPress(Control, VK_SPACE); }},
    {"button freed by its click handler, clicked",
     [](TForm* Form) { return PlacedOn<TEcButton>(Form, Bounds(10, 10, 75, 25)); }, FreeOnClick<TEcButton>, nullptr,
     [](TControl* Control) { GuiTest::Click(Control); }},
    {"button freed by its click handler, Space",
     [](TForm* Form) { return PlacedOn<TEcButton>(Form, Bounds(10, 10, 75, 25)); }, FreeOnClick<TEcButton>, nullptr,
     [](TControl* Control) { FocusAndPress(Control, VK_SPACE); }},
    {"combo box freed by the click its incremental search fires",
     [](TForm* Form) {
       auto* combo = PlacedOn<TEcComboBox>(Form, Bounds(10, 10, 150, 21));
       combo->SetStyle(TComboBoxStyle::csDropDownList);
       for (const char* item : {"Low", "Medium", "High"}) combo->Items()->Add(item);
       return combo;
     },
     FreeOnClick<TEcComboBox>, nullptr,
     [](TControl* Control) {
       static_cast<TWinControl*>(Control)->SetFocus();
       GuiTest::TypeText("h", static_cast<TWinControl*>(Control));
     }},
    {"combo box freed by its handler of the item chosen from its open list",
     [](TForm* Form) {
       auto* combo = PlacedOn<TEcComboBox>(Form, Bounds(10, 10, 150, 21));
       combo->SetStyle(TComboBoxStyle::csDropDownList);
       for (const char* item : {"Low", "Medium", "High"}) combo->Items()->Add(item);
       return combo;
     },
     [](TControl* Control, const TFree& Free) {
       static_cast<TEcComboBox*>(Control)->OnSelEndOk = [Free, Control](TObject*) { Free(Control); };
     },
     nullptr,
     [](TControl* Control) {
       auto* combo = static_cast<TEcComboBox*>(Control);
       combo->SetFocus();
       combo->SetDroppedDown(true);
       GuiTest::ProcessEvents();
       // The open list holds the keyboard.
       GuiTest::PressKeyInPopup(VK_DOWN);
       GuiTest::PressKeyInPopup(VK_RETURN);
     }},
    {"combo box freed by its drop-down handler as F4 opens its list",
     [](TForm* Form) {
       auto* combo = PlacedOn<TEcComboBox>(Form, Bounds(10, 10, 150, 21));
       combo->SetStyle(TComboBoxStyle::csDropDownList);
       combo->Items()->Add("Low");
       return combo;
     },
     [](TControl* Control, const TFree& Free) {
       static_cast<TEcComboBox*>(Control)->OnDropDown = [Free, Control](TObject*) { Free(Control); };
     },
     nullptr, [](TControl* Control) { FocusAndHold(Control, VK_F4); }},
    {"numeric edit freed by its range error handler as the focus leaves",
     [](TForm* Form) {
       auto* edit = PlacedOn<TEcNumericEdit>(Form, Bounds(10, 10, 65, 21));
       edit->SetMin(0);
       edit->SetMax(10);
       return edit;
     },
     [](TControl* Control, const TFree& Free) {
       static_cast<TEcNumericEdit*>(Control)->OnRangeError = [Free, Control](TObject*, double, double, bool&) {
         Free(Control);
       };
     },
     nullptr,
     [](TControl* Control) {
       auto* edit = static_cast<TEcNumericEdit*>(Control);
       edit->SetFocus();
       edit->SetText("50");
       Find<TWinControl>(edit->Owner(), "Other")->SetFocus();
     }},
    {"emptied numeric edit freed by its change handler as its display format changes", EmptyNumericEdit,
     FreeOnNumericChange, nullptr,
     [](TControl* Control) { static_cast<TEcNumericEdit*>(Control)->SetDisplayFormat("0.00"); }},
    {"emptied numeric edit freed by its change handler as it takes integers only", EmptyNumericEdit,
     FreeOnNumericChange, nullptr,
     [](TControl* Control) { static_cast<TEcNumericEdit*>(Control)->SetIntegersOnly(true); }},
    {"track bar freed by its change handler on an arrow key",
     [](TForm* Form) { return PlacedOn<TEcTrackBar>(Form, Bounds(10, 10, 150, 30)); },
     [](TControl* Control, const TFree& Free) {
       static_cast<TEcTrackBar*>(Control)->OnChange = [Free, Control](TObject*) { Free(Control); };
     },
     nullptr, [](TControl* Control) { FocusAndHold(Control, VK_RIGHT); }},
    {"button pair freed by its button's handler, button clicked",
     [](TForm* Form) { return PlacedOn<TEcButtonPair>(Form, Bounds(10, 10, 34, 21)); },
     [](TControl* Control, const TFree& Free) {
       static_cast<TEcButtonPair*>(Control)->OnButtonClick = [Free, Control](TObject*) { Free(Control); };
     },
     nullptr, [](TControl* Control) { GuiTest::Click(static_cast<TEcButtonPair*>(Control)->MainButton()); }},
    {"status bar freed by its first pane's resize handler as it scales its panes", ScalingBar,
     [](TControl* Control, const TFree& Free) {
       // Only once the bar is widened: showing the form may resize the panes.
       static_cast<TEcStatusBar*>(Control)->Controls(0)->OnResize = [Free, Control](TObject*) {
         if (Control->Width() == 350) Free(Control);
       };
     },
     nullptr, [](TControl* Control) { Control->SetWidth(350); }},
    {"status bar freed by its edit's exit handler as simple status hides the edit", BarWithEdit,
     [](TControl* Control, const TFree& Free) {
       // Only in simple status: showing the form may move the focus.
       EditOf(Control)->OnExit = [Free, Control](TObject*) {
         if (static_cast<TEcStatusBar*>(Control)->SimpleStatus()) Free(Control);
       };
     },
     nullptr,
     [](TControl* Control) {
       EditOf(Control)->SetFocus();
       static_cast<TEcStatusBar*>(Control)->SetSimpleStatus(true);
     }},
    {"button edit freed by its button's handler on F4",
     [](TForm* Form) { return PlacedOn<TEcButtonEdit>(Form, Bounds(10, 10, 121, 21)); },
     [](TControl* Control, const TFree& Free) {
       static_cast<TEcButtonEdit*>(Control)->OnButtonClick = [Free, Control](TObject*) { Free(Control); };
     },
     nullptr, [](TControl* Control) { FocusAndHold(Control, VK_F4); }},
};

}  // namespace

// The set's grouped button, as the framework's is in its own.
TEST(EcFreedByHandler, APressedButtonFreedByAGroupSiblingComingUpIsHeardOfNoMore) {
  testing_support::PressAButtonAnUnlatchingSiblingFrees<TEcButton>();
}

TEST(EcFreedByHandler, TheControlTouchesNothingOfItselfOnceItsHandlerFreedIt) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    // A handler may free the form.
    auto* form = new TForm(nullptr);
    const TLiveGuard formAlive(form);
    form->SetBounds(0, 0, 400, 300);
    TControl* control = c.Make(form);
    auto* other = PlacedOn<TEcEdit>(form, Bounds(10, 250, 80, 21));
    other->SetName("Other");
    bool fired = false;
    c.Arm(control, [&fired](TControl* Freed) {
      if (fired) return;  // the handler fires again: it frees once
      fired = true;
      delete Freed;
    });
    form->Show();
    GuiTest::ProcessEvents();
    // Taken as shown: the first layout makes the tabs anew.
    const TLiveGuard victimAlive(c.Victim ? c.Victim(control) : control);
    EXPECT_NO_THROW(c.Input(control));
    GuiTest::ProcessEvents();
    EXPECT_TRUE(fired) << "the handler ran";
    EXPECT_FALSE(victimAlive);
    if (formAlive) delete form;
  }
}
