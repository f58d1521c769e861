#include "components/office/OxMenuWindows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "components/office/OxMenus.h"
#include "framework/controls/Forms.h"
#include "framework/controls/SystemParameters.h"
#include "framework/controls/WinApi.h"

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

// The first drop-down of a menu bar joins the open bar item: the border
// under that item is painted in the background colour.
void OpenBarItemGap(TMenuWindow* Window, TCanvas* Canvas, TColor Background) {
  if (Window->Level() != 0 || !Window->ParentItem()->IsMenuBarItem()) return;
  TMenuBar* bar = MenuBarOf(Window->ParentItem()->GetParentMenu());
  if (!bar || bar->DroppedIndex() < 0) return;
  TRect item = bar->ItemRect(bar->DroppedIndex());
  const TPoint origin = Window->ScreenToClient(bar->ClientToScreen(item.TopLeft()));
  OffsetRect(item, origin.X - item.Left, 0);
  Canvas->Pen()->SetColor(Background);
  Canvas->MoveTo(item.Left + 1, 1);
  Canvas->LineTo(item.Right - 1, 1);
}

// The form whose client window Client is.
TCustomForm* FrameOfClient(const TWinControl* Client) { return dynamic_cast<TCustomForm*>(Client->Parent()); }

// The window list: a marker separator, then "n Caption" for every child in
// the order of their captions, the active one checked.
LRESULT RefreshWindowList(TWinControl* Client) {
  TCustomForm* form = FrameOfClient(Client);
  if (!form || form->FormStyle() != TFormStyle::fsMDIForm) return 0;
  auto* menu = dynamic_cast<TOxMainMenu*>(form->Menu());
  TMenuItem* windowMenu = form->WindowMenu();
  if (!menu || !windowMenu) return 0;
  menu->BeginMenuUpdate();
  TMenuItem* marker = nullptr;
  for (int i = 0; i < windowMenu->Count() && !marker; ++i)
    if (windowMenu->Items(i)->ShortCut() == OxWindowListMarker && windowMenu->Items(i)->IsLine())
      marker = windowMenu->Items(i);
  if (!marker) {
    marker = new TMenuItem(windowMenu);
    marker->SetCaption(cLineCaption);
    marker->SetShortCut(OxWindowListMarker);
    marker->SetAutoLineReduction(TMenuItemAutoFlag::maAutomatic);
    windowMenu->Add(marker);
  } else {
    while (windowMenu->Count() > marker->MenuIndex() + 1) windowMenu->Delete(windowMenu->Count() - 1);
  }
  marker->SetVisible(form->MDIChildCount() > 0);

  std::vector<std::pair<String, TCustomForm*>> children;
  for (int i = 0; i < form->MDIChildCount(); ++i) {
    TCustomForm* child = form->MDIChildren(i);
    if (!child->ComponentState().Contains(TComponentStateFlag::csDestroying))
      children.emplace_back(child->Caption(), child);
  }
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& A, const auto& B) { return CompareText(A.first, B.first) < 0; });
  TCustomForm* active = form->ActiveMDIChild();
  for (std::size_t i = 0; i < children.size(); ++i) {
    auto* item = new TMenuItem(windowMenu);
    item->SetCaption(Format("%d %s", {static_cast<int>(i + 1), children[i].first}));
    item->SetTag(reinterpret_cast<std::intptr_t>(children[i].second->WindowHost()));
    // The Window menu may belong to another menu and outlive this one.
    item->OnClick = [menu = TWeakRef<TOxMainMenu>(menu)](TObject* Sender) {
      if (menu) menu->WindowItemClick(Sender);
    };
    item->SetRadioItem(true);
    item->SetGroupIndex(OxWindowListGroup);
    item->SetChecked(active && active->WindowHost() == children[i].second->WindowHost());
    windowMenu->Add(item);
  }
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
// the bar item; a submenu moves by the hidden strip towards its parent.
TPoint TOxMenuWindowDecorator::MenuWindowOffset(const TMenuWindow* Window) {
  if (!StylerOf(Window)) return TMenuWindowDecorator::MenuWindowOffset(Window);
  if (Window->Level() == 0) return {-1, -2};
  return {(Window->OpensLeft() ? OxPopupStrip : -OxPopupStrip) + 3, 0};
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
