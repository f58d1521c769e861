#include "components/office/OxMenuWindows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "components/office/OxMenuPainting.h"
#include "components/office/OxMenus.h"
#include "framework/controls/Forms.h"
#include "framework/controls/SystemParameters.h"
#include "framework/controls/WinApi.h"
#include "framework/core/LiveSteps.h"

namespace {

TCustomOxMenuStyler* StylerOf(const TMenuWindow* Window) {
  IOxMenu* menu = GetOxMenuIntf(Window->ParentItem()->GetParentMenu());
  return menu ? menu->GetCurrentStyler() : nullptr;
}

void Frame(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FrameRect(R);
}

// The open menu-bar item the first drop-down of a menu bar opens from, in
// the window's coordinates; empty for any other window.
TRect OpenBarItem(const TMenuWindow* Window) {
  if (Window->Level() != 0 || !Window->ParentItem()->IsMenuBarItem()) return {};
  TMenuBar* bar = MenuBarOf(Window->ParentItem()->GetParentMenu());
  if (!bar || bar->DroppedIndex() < 0) return {};
  TRect item = bar->ItemRect(bar->DroppedIndex());
  const TPoint origin = Window->ScreenToClient(bar->ClientToScreen(item.TopLeft()));
  OffsetRect(item, origin.X - item.Left, origin.Y - item.Top);
  return item;
}

// A drop-down that had no room below its bar item stands on it.
bool StandsOnItem(const TRect& Item) { return !Item.IsEmpty() && Item.Top > 0; }

// The first drop-down of a menu bar joins the open bar item: the border
// next to that item is painted in the background colour, the top border
// under the item, or the bottom one where the menu stands on the item.
void OpenBarItemGap(TMenuWindow* Window, TCanvas* Canvas, TColor Background) {
  const TRect item = OpenBarItem(Window);
  if (item.IsEmpty()) return;
  const int y = StandsOnItem(item) ? Window->Height() - 2 : 1;
  Canvas->Pen()->SetColor(Background);
  Canvas->MoveTo(item.Left + 1, y);
  Canvas->LineTo(item.Right - 1, y);
}

// The form whose client window Client is.
TCustomForm* FrameOfClient(const TWinControl* Client) { return dynamic_cast<TCustomForm*>(Client->Parent()); }

// The Window menu's separator that the window list follows, or null.
TMenuItem* WindowListMarker(TMenuItem* WindowMenu) {
  for (int i = 0; i < WindowMenu->Count(); ++i)
    if (WindowMenu->Items(i)->ShortCut() == OxWindowListMarker && WindowMenu->Items(i)->IsLine())
      return WindowMenu->Items(i);
  return nullptr;
}

// The frame's children that are not going, in the order of their captions.
std::vector<TCustomForm*> ChildrenByCaption(TCustomForm* Form) {
  std::vector<TCustomForm*> children;
  for (int i = 0; i < Form->MDIChildCount(); ++i) {
    TCustomForm* child = Form->MDIChildren(i);
    if (!child->ComponentState().Contains(TComponentStateFlag::csDestroying)) children.push_back(child);
  }
  std::stable_sort(children.begin(), children.end(), [](const TCustomForm* A, const TCustomForm* B) {
    return CompareText(A->Caption(), B->Caption()) < 0;
  });
  return children;
}

// Every change of the Window menu fires the menu's OnChange, whose handler
// may free the menu, the Window menu, an item or the frame with its
// children: each change is made only while all of them live.
class TWindowList {
public:
  TWindowList(TCustomForm* Form, TOxMainMenu* Menu, TMenuItem* WindowMenu)
      : FForm(Form), FMenu(Menu), FWindowMenu(WindowMenu), FFormAlive(Form), FMenuAlive(Menu),
        FWindowMenuAlive(WindowMenu) {}

  // A marker separator, then "n Caption" for every child in the order of
  // their captions, the active one checked.
  void Fill() {
    TMenuItem* marker = WindowListMarker(FWindowMenu);
    const bool made = !marker;
    if (made) marker = new TMenuItem(FWindowMenu);
    const TLiveGuard markerAlive(marker);
    if (made) {
      if (!Change(marker, {[marker] { marker->SetCaption(cLineCaption); },
                           [marker] { marker->SetShortCut(OxWindowListMarker); },
                           [marker] { marker->SetAutoLineReduction(TMenuItemAutoFlag::maAutomatic); },
                           [this, marker] { FWindowMenu->Add(marker); }}))
        return;
    } else {
      while (Live() && markerAlive && FWindowMenu->Count() > marker->MenuIndex() + 1)
        FWindowMenu->Delete(FWindowMenu->Count() - 1);
    }
    if (!markerAlive || !Change(marker, {[this, marker] { marker->SetVisible(FForm->MDIChildCount() > 0); }})) return;
    const TCustomForm* active = FForm->ActiveMDIChild();
    const HWND activeHost = active ? active->WindowHost() : nullptr;
    int number = 0;
    ForEachLiving(
        ChildrenByCaption(FForm),
        [&](TCustomForm* Child) {
          if (Live()) Add(++number, Child, active && Child->WindowHost() == activeHost);
        },
        FForm);
  }

private:
  bool Live() const { return FFormAlive && FMenuAlive && FWindowMenuAlive; }

  // Runs Steps while the frame, the menu, the Window menu and Item live;
  // answers whether they all still do.
  bool Change(const TMenuItem* Item, std::initializer_list<std::function<void()>> Steps) {
    return Live() && StepsWhileAlive({FForm, FMenu, FWindowMenu, Item}, Steps);
  }

  void Add(int Number, const TCustomForm* Child, bool Active) {
    auto* item = new TMenuItem(FWindowMenu);
    const String caption = Format("%d %s", {Number, Child->Caption()});
    const auto tag = reinterpret_cast<std::intptr_t>(Child->WindowHost());
    Change(item, {[item, caption] { item->SetCaption(caption); }, [item, tag] { item->SetTag(tag); },
                  [this, item, Child] {
                    // The Window menu may belong to another menu and outlive this
                    // one. The item keeps a link to its child: the tag names the
                    // child's window as it is when the item is chosen, or none
                    // once the child went, not one that may have gone since the
                    // list was made.
                    item->OnClick = [menu = TWeakRef<TOxMainMenu>(FMenu),
                                     child = TWeakRef<const TCustomForm>(Child)](TObject* Sender) {
                      auto* chosen = dynamic_cast<TMenuItem*>(Sender);
                      if (!menu || !chosen) return;
                      chosen->SetTag(child ? reinterpret_cast<std::intptr_t>(child->WindowHost()) : 0);
                      menu->WindowItemClick(Sender);
                    };
                  },
                  [item] { item->SetRadioItem(true); }, [item] { item->SetGroupIndex(OxWindowListGroup); },
                  [item, Active] { item->SetChecked(Active); }, [this, item] { FWindowMenu->Add(item); }});
  }

  TCustomForm* FForm;
  TOxMainMenu* FMenu;
  TMenuItem* FWindowMenu;
  const TLiveGuard FFormAlive;
  const TLiveGuard FMenuAlive;
  const TLiveGuard FWindowMenuAlive;
};

LRESULT RefreshWindowList(TWinControl* Client) {
  TCustomForm* form = FrameOfClient(Client);
  if (!form || form->FormStyle() != TFormStyle::fsMDIForm) return 0;
  auto* menu = dynamic_cast<TOxMainMenu*>(form->Menu());
  TMenuItem* windowMenu = form->WindowMenu();
  if (!menu || !windowMenu) return 0;
  const TLiveGuard menuAlive(menu);
  menu->BeginMenuUpdate();
  TWindowList(form, menu, windowMenu).Fill();
  if (!menuAlive) return 0;
  menu->EndMenuUpdate();
  return reinterpret_cast<LRESULT>(menu);
}

// Switched off for the program's run.
const TMenuAnimationSwitch MenuAnimationOff;

}  // namespace

// ---------------------------------------------------------------------------
// Popup windows

void TOxMenuWindowDecorator::PaintMenuBorder(TMenuWindow* Window, TCanvas* Canvas) {
  TCustomOxMenuStyler* styler = StylerOf(Window);
  if (!styler) return TMenuWindowDecorator::PaintMenuBorder(Window, Canvas);
  TRect r = Window->ClientRect();
  InflateRect(r, -1, -1);
  r.Right -= OxPopupStrip;
  Frame(Canvas, r, styler->MenuBorderColor());
  OpenBarItemGap(Window, Canvas, styler->Background()->Color());
  InflateRect(r, -1, -1);
  Frame(Canvas, r, styler->Background()->Color());
}

HRGN TOxMenuWindowDecorator::MenuWindowRegion(const TMenuWindow* Window) {
  if (!StylerOf(Window)) return TMenuWindowDecorator::MenuWindowRegion(Window);
  return CreateRectRgn(1, 1, Window->Width() - 1 - OxPopupStrip, Window->Height() - 1);
}

// The first window sits a pixel left and two up, so that its border meets
// the bar item (two down where it stands on the item); a submenu moves by
// the hidden strip towards its parent.
TPoint TOxMenuWindowDecorator::MenuWindowOffset(const TMenuWindow* Window) {
  if (!StylerOf(Window)) return TMenuWindowDecorator::MenuWindowOffset(Window);
  if (Window->Level() == 0) return {-1, StandsOnItem(OpenBarItem(Window)) ? 2 : -2};
  return {(Window->OpensLeft() ? OxPopupStrip : -OxPopupStrip) + 3, 0};
}

// The arrows of a scrolling window lie on the popup's ground, the icon bar
// and background going on from the items', centred in what the window shows
// of its width.
void TOxMenuWindowDecorator::PaintMenuScrollArrow(TMenuWindow* Window, TCanvas* Canvas, const TRect& Band, bool Up,
                                                  bool Enabled) {
  TCustomOxMenuStyler* styler = StylerOf(Window);
  if (!styler) return TMenuWindowDecorator::PaintMenuScrollArrow(Window, Canvas, Band, Up, Enabled);
  TRect shown = Band;
  shown.Right -= OxPopupStrip;
  DrawScrollBandGround(Window, Canvas, Band, styler);
  DrawMenuScrollArrow(Canvas, shown, Up, Enabled);
}

bool DropDownStandsOnBarItem(const TMenuItem* Item) {
  for (const TMenuWindow* window = ActiveMenuWindow(); window; window = window->ParentWindow())
    if (window->Level() == 0) return window->ParentItem() == Item && StandsOnItem(OpenBarItem(window));
  return false;
}

// ---------------------------------------------------------------------------
// Refresh

TMenuBar* MenuBarOf(const TMenu* Menu) {
  auto* form = Menu ? dynamic_cast<TCustomForm*>(Menu->Owner()) : nullptr;
  if (!form) return nullptr;
  for (int i = 0; i < form->ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TMenuBar*>(form->Controls(i)); bar && bar->Menu() == Menu) return bar;
  return nullptr;
}

TWinControl* MDIClientOfMenu(TMenu* Menu) {
  if (!dynamic_cast<TMainMenu*>(Menu) || Menu->ComponentState().Contains(TComponentStateFlag::csDestroying))
    return nullptr;
  auto* form = dynamic_cast<TCustomForm*>(Menu->Owner());
  if (!form) return nullptr;
  switch (form->FormStyle()) {
    case TFormStyle::fsMDIChild: return form->HandleAllocated() ? FindControl(GetParent(form->Handle())) : nullptr;
    case TFormStyle::fsMDIForm: return FindControl(form->ClientHandle());
    default: return nullptr;
  }
}

void RefreshOxMenu(TMenu* Menu, bool Rebuild) {
  IOxMenu* intf = GetOxMenuIntf(Menu);
  if (!intf) return;
  // Measuring the items again, or the bar, runs their measure handlers,
  // which may free the menu or its form.
  const TLiveGuard alive(Menu);
  if (Rebuild) intf->UpdateItems();
  if (!alive) return;
  if (auto* main = dynamic_cast<TOxMainMenu*>(Menu)) {
    main->RedrawMenuBar();
    if (!alive) return;
    TWinControl* client = MDIClientOfMenu(Menu);
    if (client && client != main->SubclassedClient()) main->SubclassClient(client);
  }
  if (ActivePopupMenu() == Menu)
    for (TMenuWindow* window = ActiveMenuWindow(); window; window = window->ParentWindow()) window->Invalidate();
}

// ---------------------------------------------------------------------------
// TOxMainMenu: the MDI client and its window list

void TOxMainMenu::SubclassClient(TWinControl* Client) {
  ReleaseClient();
  FMDIClient = Client;
  Client->FreeNotification(this);
  FMDIClientHook.Hook(Client->WindowProc, this, [this, Client](const TWndMethod& Previous, TMessage& Message) {
    if (Message.Msg == WM_MDIREFRESHMENU) Message.Result = RefreshWindowList(Client);
    else Previous(Message);
  });
}

void TOxMainMenu::ReleaseClient() {
  FMDIClientHook.Unhook(FMDIClient ? &FMDIClient->WindowProc : nullptr);
  if (!FMDIClient) return;
  FMDIClient->RemoveFreeNotification(this);
  FMDIClient = nullptr;
}

void TOxMainMenu::WindowItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || item->Tag() == 0 || !FMDIClient) return;
  // The child's activation may free the item.
  const TLiveGuard alive(item);
  if (FMDIClient->Perform(WM_MDIACTIVATE, static_cast<WPARAM>(item->Tag())) == 0 && alive) item->SetChecked(true);
}

void TOxMainMenu::BeginMenuUpdate() {
  FUpdating = true;
  ++FUpdateCount;
}

void TOxMainMenu::EndMenuUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount != 0) return;
  FCore.InstallItemHandlers(nullptr);
  RedrawMenuBar();
  FUpdating = false;
}

// ---------------------------------------------------------------------------
// Menu animation

TMenuAnimationSwitch::TMenuAnimationSwitch() {
  SystemParametersInfo(SPI_GETMENUANIMATION, 0, &FSaved, 0);
  SystemParametersInfo(SPI_SETMENUANIMATION, 0, nullptr, SPIF_SENDCHANGE);
}

TMenuAnimationSwitch::~TMenuAnimationSwitch() {
  SystemParametersInfo(SPI_SETMENUANIMATION, 0, FSaved ? &FSaved : nullptr, SPIF_SENDCHANGE);
}
