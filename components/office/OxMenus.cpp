#include "components/office/OxMenus.h"

#include <algorithm>
#include <utility>

#include "components/office/OxMenuPainting.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/core/LiveSteps.h"

namespace {

constexpr const char* kInternalStylerName = "InternalMenuStyler";

// The handlers the Office menus put on their items; their type tells them
// from an item's own handlers.
struct TOxMeasureHandler {
  TMenu* Menu;
  void operator()(TObject* Sender, TCanvas* Canvas, int& Width, int& Height) const {
    auto* item = static_cast<TMenuItem*>(Sender);
    MeasureMenuItem(item, Canvas, Width, SideBarShownFor(item), Height);
  }
};

// Whether a popup item painted in R stands in its window's last column,
// whose right end the window's shape cuts off; the strip beside any other
// column lies inside the window, between the columns.
bool InLastColumn(const TCanvas* Canvas, const TRect& R) {
  const TMenuWindow* window = MenuWindowFromCanvas(Canvas);
  if (!window) return true;
  for (int i = 0; i < window->ItemCount(); ++i)
    if (window->ItemRect(i).Right > R.Right) return false;
  return true;
}

struct TOxDrawHandler {
  TMenu* Menu;
  void operator()(TObject* Sender, TCanvas* Canvas, TRect R, TOwnerDrawState State) const {
    auto* item = static_cast<TMenuItem*>(Sender);
    if (!item->IsMenuBarItem() && InLastColumn(Canvas, R)) R.Right -= OxPopupStrip;
    DrawMenuItem(item, Canvas, R, SideBarShownFor(item), State);
  }
};

bool IsLoading(const TComponent* Component) {
  return Component->ComponentState().Contains(TComponentStateFlag::csLoading);
}

bool IsDestroying(const TComponent* Component) {
  return Component->ComponentState().Contains(TComponentStateFlag::csDestroying);
}

}  // namespace

IOxMenu* GetOxMenuIntf(TMenu* Menu) {
  if (auto* main = dynamic_cast<TOxMainMenu*>(Menu)) return main;
  if (auto* popup = dynamic_cast<TOxPopupMenu*>(Menu)) return popup;
  return nullptr;
}

String VersionText(std::uint32_t Number) {
  return Format("%d.%d.%d.%d", {static_cast<int>(Number >> 24), static_cast<int>((Number >> 16) & 0xFF),
                                static_cast<int>((Number >> 8) & 0xFF), static_cast<int>(Number & 0xFF)});
}

// ---------------------------------------------------------------------------
// TOxMenuCore

TOxMenuCore::TOxMenuCore(TMenu* AMenu, bool MainMenu) : FMenu(AMenu), FMainMenu(MainMenu) {}

void TOxMenuCore::Start() {
  FMenu->SetOwnerDraw(true);
  CreateInternalStyler();
  Fire(OnStylerChanged, FCurrentStyler);
}

TOxMenuCore::~TOxMenuCore() {
  if (FCurrentStyler) FCurrentStyler->DetachMenu(FMenu);
  if (FUserStyler) FUserStyler->RemoveFreeNotification(FMenu);
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(FMenu);
  FreeInternalStyler();
}

void TOxMenuCore::CreateInternalStyler() {
  FreeInternalStyler();
  FInternalStyler = FMainMenu ? new TOxMenuStyler(FMenu) : new TCustomOxMenuStyler(FMenu);
  FInternalStyler->SetName(kInternalStylerName);
  FCurrentStyler = FInternalStyler;
}

void TOxMenuCore::FreeInternalStyler() {
  if (!FInternalStyler) return;
  if (FCurrentStyler == FInternalStyler) FCurrentStyler = nullptr;
  delete std::exchange(FInternalStyler, nullptr);
}

// A styler already being freed changes nothing while the menu has a living
// one; it only counts as none while the menu has none (its own styler is the
// one going).
bool TOxMenuCore::Keeps(const TCustomOxMenuStyler* Value) const {
  if (Value && IsDestroying(Value)) return FCurrentStyler;
  if (!Value) return !FUserStyler && FCurrentStyler;
  return Value == FUserStyler || Value == FCurrentStyler;
}

void TOxMenuCore::SetMenuStyler(TCustomOxMenuStyler* Value) {
  // The styler in use given again, the menu's own among them, stays as it
  // is, settings and all; so does the own styler when none is given again.
  if (Keeps(Value)) return;
  // A styler being freed, given while the menu has none (the one in use is
  // the one going), counts as none: the menu goes on with its own.
  if (Value && IsDestroying(Value)) Value = nullptr;
  if (FUserStyler) FUserStyler->RemoveFreeNotification(FMenu);
  if (FCurrentStyler) FCurrentStyler->DetachMenu(FMenu);
  if (Value) {
    if (!IsLoading(FMenu) && Value != FInternalStyler) FreeInternalStyler();
    FUserStyler = Value;
    FCurrentStyler = Value;
    Value->FreeNotification(FMenu);
  } else {
    FUserStyler = nullptr;
    CreateInternalStyler();
  }
  FCurrentStyler->AttachMenu(FMenu);
  Fire(OnStylerChanged, FCurrentStyler);
}

void TOxMenuCore::SetDisabledImages(TCustomImageList* Value) { ReferTo(FMenu, FDisabledImages, Value); }

void TOxMenuCore::Loaded() {
  FMenu->SetOwnerDraw(true);
  InstallItemHandlers(nullptr);
  if (FInternalStyler && FCurrentStyler != FInternalStyler) FreeInternalStyler();
}

void TOxMenuCore::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation != TOperation::opRemove || IsDestroying(FMenu)) return;
  // The styler in use gone, its own or a caller's, the menu makes another of
  // its own at once.
  if (FCurrentStyler.Forget(AComponent)) {
    // Its own styler, freed by a caller, leaves its name to the one made in
    // its place while it still stands among the menu's components.
    if (FInternalStyler.Forget(AComponent)) AComponent->SetName("");
    FUserStyler.Forget(AComponent);
    CreateInternalStyler();
    FCurrentStyler->AttachMenu(FMenu);
    // The handler may free the menu, and this core with it.
    const TLiveGuard menuAlive(FMenu);
    Fire(OnStylerChanged, FCurrentStyler);
    if (!menuAlive) return;
  }
  const TLiveGuard menuAlive(FMenu);  // the menu's OnChange may free it
  if (AComponent == FMenu->Images()) FMenu->SetImages(nullptr);
  if (menuAlive) FDisabledImages.Forget(AComponent);
}

void TOxMenuCore::InstallItemHandlers(TMenuItem* Item) {
  if (IsLoading(FMenu)) return;
  TMenuItem* start = Item ? Item : FMenu->Items();
  if (Item) HookItem(Item);
  for (int i = 0; i < start->Count(); ++i) InstallItemHandlers(start->Items(i));
}

void TOxMenuCore::HookItem(TMenuItem* Item) {
  const TOxDrawHandler* drawn = Item->OnAdvancedDrawItem.target<TOxDrawHandler>();
  if (drawn && drawn->Menu == FMenu) return;
  if (!Item->OnMeasureItem || Item->OnMeasureItem.target<TOxMeasureHandler>())
    Item->OnMeasureItem = TOxMeasureHandler{FMenu};
  if ((!Item->OnAdvancedDrawItem || drawn) && !Item->OnDrawItem) Item->OnAdvancedDrawItem = TOxDrawHandler{FMenu};
}

// ---------------------------------------------------------------------------
// TOxMainMenu

TOxMainMenu::TOxMainMenu(TComponent* AOwner) : TOxMenu(AOwner, true) {
  FCore.OnStylerChanged = [this](TObject*) { ListenToStylerFont(); };
  FCore.Start();
}

TOxMainMenu::~TOxMainMenu() {
  Destroying();
  ReleaseClient();
  StopListeningToStylerFont();
}

void TOxMainMenu::SetMenuStyler(TCustomOxMenuStyler* Value) {
  if (FCore.Keeps(Value)) return;
  StopListeningToStylerFont();
  FCore.SetMenuStyler(Value);
}

// Several main menus may share one styler, and its font may have a handler
// of its own: each menu is one link in front of the font's change event,
// which any of them may leave first.
void TOxMainMenu::ListenToStylerFont() {
  FStylerFontHook.Hook(GetCurrentStyler()->Font()->OnChange, this,
                       [this](const TNotifyEvent& Previous, TObject* Sender) {
                         const TLiveGuard alive(this);
                         if (Previous) Previous(Sender);
                         if (alive) StylerFontChanged(Sender);
                       });
}

void TOxMainMenu::StopListeningToStylerFont() {
  TCustomOxMenuStyler* styler = GetCurrentStyler();
  FStylerFontHook.Unhook(styler ? &styler->Font()->OnChange : nullptr);
}

void TOxMainMenu::StylerFontChanged(TObject*) { RefreshOxMenu(this, false); }

// Each step may fire OnChange, whose handler may free the menu or its
// items: the steps end as soon as one of them is gone.
void TOxMainMenu::Loaded() {
  const TLiveGuard alive(this);
  TMainMenu::Loaded();
  if (!alive) return;
  FCore.Loaded();
  if (Items()->Count() > 0) {
    // Hiding and showing the first item makes the bar measure every item.
    TMenuItem* first = Items()->Items(0);
    const bool visible = first->Visible();
    if (!StepsWhileAlive({this, first}, {[first, visible] { first->SetVisible(!visible); },
                                         [first, visible] { first->SetVisible(visible); }}))
      return;
  }
  RefreshOxMenu(this, false);
}

void TOxMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
  const TLiveGuard alive(this);
  TOxMenu::Notification(AComponent, Operation);
  if (alive && Operation == TOperation::opRemove && FMDIClient.Forget(AComponent)) FMDIClientHook.Unhook(nullptr);
}

// New items get the menu's handlers at once, also outside an update.
void TOxMainMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
  FCore.InstallItemHandlers(Source);
  if (!FUpdating) RefreshOxMenu(this, false);
  TMainMenu::MenuChanged(Sender, Source, true);
  (void)Rebuild;
}

// The bar's change of size as it lets the menu go may reach a handler that
// frees the bar or the menu.
void TOxMainMenu::UpdateItems() {
  if (TMenuBar* bar = MenuBarOf(this))
    StepsWhileAlive({this, bar}, {[bar] { bar->SetMenu(nullptr); }, [this, bar] { bar->SetMenu(this); }});
}

void TOxMainMenu::RedrawMenuBar() {
  if (TMenuBar* bar = MenuBarOf(this)) bar->Invalidate();
}

// ---------------------------------------------------------------------------
// TOxPopupMenu

TOxPopupMenu::TOxPopupMenu(TComponent* AOwner) : TOxMenu(AOwner, false) { FCore.Start(); }

TOxPopupMenu::~TOxPopupMenu() { Destroying(); }

void TOxPopupMenu::Loaded() {
  TPopupMenu::Loaded();
  FCore.Loaded();
}

void TOxPopupMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
  FCore.InstallItemHandlers(Source);
  TPopupMenu::MenuChanged(Sender, Source, Rebuild);
}

TMenuAnchor OxPopupAnchor(TMenuAnchor Anchor, const TRect& WorkArea) {
  TMenuSpan& x = Anchor.X;
  x.Before = std::max(x.Before, std::min(x.Before + OxPopupStrip, WorkArea.Right));
  if (x.Centred) x.After = std::max(x.After, std::min(x.After + OxPopupStrip / 2, WorkArea.Right - 1));
  return Anchor;
}

bool TOxPopupMenu::ReadyToPopup() { return Items()->Count() > 0 && TPopupMenu::ReadyToPopup(); }

TMenuAnchor TOxPopupMenu::PlacedAnchor(const TMenuAnchor& Anchor) {
  return OxPopupAnchor(Anchor, Screen->MonitorFromPoint(MenuAnchorPoint(Anchor)).WorkareaRect);
}

// ---------------------------------------------------------------------------
// Streaming

namespace {

// What both menus publish after the framework menu's. The menu draws its
// items itself: OwnerDraw is on after construction and after loading, so
// that is its default. The version is written although nothing reads it.
template <class C>
std::vector<TPropInfo> OxMenuProperties() {
  return {
      Published<C>("OwnerDraw", &C::OwnerDraw, &C::SetOwnerDraw).Default(true),
      Published<C>("MenuStyler", &C::MenuStyler, &C::SetMenuStyler),
      Published<C>("DisabledImages", &C::DisabledImages, &C::SetDisabledImages),
      Published<C>("Version", &C::Version, &C::SetVersion),
  };
}

}  // namespace

const TMetaClass* TOxMainMenu::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxMainMenu, TMainMenu>(OxMenuProperties<TOxMainMenu>());
  return &Class;
}

const TMetaClass* TOxPopupMenu::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxPopupMenu, TPopupMenu>(OxMenuProperties<TOxPopupMenu>());
  return &Class;
}
