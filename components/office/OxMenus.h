#pragma once
// Office menus: a main menu and a popup menu drawn in the look of a menu
// styler (OxMenuStylers.h): a gradient menu bar whose items light up as
// framed gradient boxes, and popup windows with a coloured icon bar, a flat
// or gradient background, framed selection boxes, the styler's check, radio
// and submenu glyphs, gradient separators, an optional side bar with a
// turned caption, and a thin border in the styler's colour. Both menus draw
// their items themselves: they install their measuring and drawing handlers
// on every item (an item's own handlers stay); the popup windows' frame and
// the MDI window list are in OxMenuWindows.h.

#include <cstdint>

#include "components/office/OxMenuStylers.h"
#include "components/office/OxMenuWindows.h"
#include "framework/controls/Menus.h"
#include "framework/core/EventChain.h"

// What the drawing code needs of an Office menu.
class IOxMenu {
public:
  // Measures the items again (the menu bar's height and widths).
  virtual void UpdateItems() = 0;
  virtual TMenu* GetMenu() = 0;
  // The styler the user set; null when the menu draws with its own.
  virtual TCustomOxMenuStyler* GetMenuStyler() = 0;
  // The styler the menu draws with: the user's, else its own. None while
  // that one is being freed, until the menu hears of it and makes its own
  // anew (and after its own was freed from outside): never one being freed.
  virtual TCustomOxMenuStyler* GetCurrentStyler() = 0;
  virtual void SetMenuStyler(TCustomOxMenuStyler* Value) = 0;

protected:
  ~IOxMenu() = default;
};

// The interface of an Office menu; null for any other menu.
IOxMenu* GetOxMenuIntf(TMenu* Menu);

// The packed component version: bytes 2, 5, 0, 0 from the most significant.
constexpr std::uint32_t OxMenusVersionNumber = 0x02050000;
// A packed version as "a.b.c.d".
String VersionText(std::uint32_t Number);

// The styler, image and handler bookkeeping both Office menus share.
class TOxMenuCore {
public:
  TOxMenuCore(TMenu* AMenu, bool MainMenu);
  ~TOxMenuCore();
  // Once the menu is built: owner-drawn, with a styler of its own.
  void Start();

  TCustomOxMenuStyler* UserStyler() const { return FUserStyler; }
  TCustomOxMenuStyler* CurrentStyler() const { return FCurrentStyler; }
  void SetMenuStyler(TCustomOxMenuStyler* Value);
  // Whether giving Value changes nothing: it is the styler in use, none
  // while the menu uses its own, or one being freed while the menu has a
  // living one.
  bool Keeps(const TCustomOxMenuStyler* Value) const;
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  // After loading: the own styler goes when the user's replaced it.
  void Loaded();
  // A removed styler or image list is forgotten (a new own styler replaces
  // a removed current styler).
  void Notification(TComponent* AComponent, TOperation Operation);
  // Hooks Item (all items for null) and its sub-items at any depth, leaving
  // an item's own handlers in place.
  void InstallItemHandlers(TMenuItem* Item);

  // Called whenever the current styler changes.
  TNotifyEvent OnStylerChanged;

private:
  void CreateInternalStyler();
  void FreeInternalStyler();
  void HookItem(TMenuItem* Item);

  // The menu this core is a part of: it goes with the menu.
  TMenu* FMenu;  // raw: owner
  bool FMainMenu;
  TWeakRef<TCustomOxMenuStyler> FUserStyler;
  TWeakRef<TCustomOxMenuStyler> FInternalStyler;
  TWeakRef<TCustomOxMenuStyler> FCurrentStyler;
  TWeakRef<TCustomImageList> FDisabledImages;
};

// What both Office menus publish and answer, over the framework menu they
// extend.
template <class TFrameworkMenu>
class TOxMenu : public TFrameworkMenu, public IOxMenu, public TOxMenuWindowDecorator {
public:
  TOxMenu(TComponent* AOwner, bool MainMenu) : TFrameworkMenu(AOwner), FCore(this, MainMenu) {}

  TCustomOxMenuStyler* MenuStyler() const { return FCore.UserStyler(); }
  void SetMenuStyler(TCustomOxMenuStyler* Value) override { FCore.SetMenuStyler(Value); }
  TCustomImageList* DisabledImages() const { return FCore.DisabledImages(); }
  void SetDisabledImages(TCustomImageList* Value) { FCore.SetDisabledImages(Value); }
  String Version() const { return VersionText(GetVersionNumber()); }
  void SetVersion(const String&) {}
  virtual std::uint32_t GetVersionNumber() const { return OxMenusVersionNumber; }

  // IOxMenu
  TMenu* GetMenu() override { return this; }
  TCustomOxMenuStyler* GetMenuStyler() override { return FCore.UserStyler(); }
  TCustomOxMenuStyler* GetCurrentStyler() override { return FCore.CurrentStyler(); }

protected:
  // The framework menu's notice of a removed image list fires OnChange,
  // whose handler may free the menu.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    const TLiveGuard alive(this);
    TFrameworkMenu::Notification(AComponent, Operation);
    if (alive) FCore.Notification(AComponent, Operation);
  }

  TOxMenuCore FCore;
};

class TOxMainMenu : public TOxMenu<TMainMenu> {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxMainMenu(TComponent* AOwner);
  ~TOxMainMenu() override;

  void SetMenuStyler(TCustomOxMenuStyler* Value) override;

  // The update bracket the MDI window list is rebuilt in: item handlers are
  // installed as items come; the last EndMenuUpdate redraws the bar.
  void BeginMenuUpdate();
  void EndMenuUpdate();
  bool Updating() const { return FUpdating; }
  // Repaints the bar that shows the menu.
  void RedrawMenuBar();
  // A window-list item's click: activates the MDI child whose window its
  // Tag holds.
  void WindowItemClick(TObject* Sender);

  void UpdateItems() override;

  // The MDI client window whose window list the menu keeps (its handling is
  // with the menu windows, OxMenuWindows.cpp).
  TWinControl* SubclassedClient() const { return FMDIClient; }
  void SubclassClient(TWinControl* Client);
  void ReleaseClient();

protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;

private:
  void StylerFontChanged(TObject* Sender);
  void ListenToStylerFont();
  void StopListeningToStylerFont();

  TWeakRef<TWinControl> FMDIClient;
  // Before the client's own procedure; another main menu of the frame may
  // chain the client too, and either may be freed first.
  TEventChain<TMessage&> FMDIClientHook;
  TEventChain<TObject*> FStylerFontHook;
  bool FUpdating = false;
  int FUpdateCount = 0;
};

class TOxPopupMenu : public TOxMenu<TPopupMenu> {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxPopupMenu(TComponent* AOwner);
  ~TOxPopupMenu() override;

  virtual void PopupAtPoint(const TPoint& Point) { Popup(Point.X, Point.Y); }

  void UpdateItems() override {}

protected:
  void Loaded() override;
  void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;
  // A menu without items does not open, nor hears OnPopup.
  bool ReadyToPopup() override;
  // At a point as against a toolbar's button, the window makes up for the
  // strip every popup window hides on its right (OxPopupAnchor).
  TMenuAnchor PlacedAnchor(const TMenuAnchor& Anchor) override;
};

// The anchor TOxPopupMenu hands on to the framework, in the work area the
// menu opens in: a window that ends at the anchor's near edge (Before)
// reaches past it by the strip it hides, so that what it shows ends there;
// a centred one by half the strip. Whether the window ends there is the
// framework's choice by the window's real size, so the strip is made up for
// exactly where it lies, at a point as against a button. Neither edge is
// moved off the work area (the monitor it opens on stays the same) nor back
// over the anchor.
TMenuAnchor OxPopupAnchor(TMenuAnchor Anchor, const TRect& WorkArea);
