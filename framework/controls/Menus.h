#pragma once
// Menus: items in a tree (caption, short cut, check and radio marks, images,
// sub-items, "-" separators), the main menu of a form and popup menus. The
// menus show in the framework's own popup windows (MenuWindows.h); every item
// is measured and drawn through its measure and draw events when the menu is
// owner-drawn, and by the framework's default drawing otherwise.

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/ActnList.h"
#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/controls/ShortCuts.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/ImgList.h"

class TMenu;
class TMenuItem;
struct TMenuAnchor;

enum class TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum class TMenuItemAutoFlag { maAutomatic, maManual, maParent };
enum class TPopupAlignment { paLeft, paRight, paCenter };
enum class TTrackButton { tbRightButton, tbLeftButton };
enum class TFindItemKind { fkCommand, fkHandle, fkShortCut };

// The caption that makes an item a separator line.
inline const String cLineCaption = "-";

using TMenuMeasureItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;
using TMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State)>;
using TMenuChangeEvent = std::function<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;

// The font menus are measured and drawn with.
TFont* MenuFont();
// The arrow that marks an item with a sub-menu, in the canvas's font colour:
// at the item's right end, or pointing left at its left end for an item of
// a right-to-left menu.
void DrawMenuItemArrow(TCanvas* ACanvas, const TRect& ItemRect, bool RightToLeft);

// A menu item's link to its action: caption, checked state, enabled state,
// group, hint, image, short cut, visibility and automatic checking.
class TMenuActionLink : public TActionLink {
public:
  explicit TMenuActionLink(TMenuItem* AClient) : FClient(AClient) {}
  TMenuItem* Client() const { return FClient; }

  bool IsCaptionLinked() const override;
  bool IsCheckedLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsGroupIndexLinked() const override;
  bool IsHelpContextLinked() const override;
  bool IsHintLinked() const override;
  bool IsImageIndexLinked() const override;
  bool IsShortCutLinked() const override;
  bool IsVisibleLinked() const override;
  bool IsAutoCheckLinked() const override;
  void SetCaption(const String& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetGroupIndex(int Value) override;
  void SetHelpContext(int Value) override;
  void SetHint(const String& Value) override;
  void SetImageIndex(int Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetVisible(bool Value) override;
  void SetAutoCheck(bool Value) override;

private:
  TMenuItem* FClient;  // raw: owner: the item this link belongs to, which owns it
};

class TMenuItem : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  // An item belongs inside its menu, never loose in its form's resource.
  bool HasParent() const override { return true; }

  // --- properties ---
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // A separator: the caption "-".
  bool IsLine() const { return FCaption == cLineCaption; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the other radio items of its group
  // (GroupIndex) among its siblings.
  void SetChecked(bool Value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  // The default item is drawn bold.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // An index into the menu's Images; -1 for none.
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex Value);
  // Made on first use; an empty bitmap means none.
  TBitmap* Bitmap();
  void SetBitmap(const TBitmap* Value);
  bool HasBitmap() const { return FBitmap.Held() && !FBitmap.Held()->Empty(); }
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  // A click toggles Checked first.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value);
  // Starts a new column of the menu.
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak Value);
  // Whether separators at the ends of the sub-items and doubled ones are
  // left out when the sub-items show.
  TMenuItemAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuItemAutoFlag Value);
  TBasicAction* Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
  void SetAction(TBasicAction* Value);
  // The number that identifies the item (unique in the program).
  int Command() const { return FCommand; }

  // --- the tree ---
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const;
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const;
  void SetMenuIndex(int Value);
  int IndexOf(const TMenuItem* Item) const;
  // Adds an item that has no parent yet (taken from its old parent
  // otherwise); the item belongs to this one from then on.
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  // Delete and Clear free the items; Remove only takes one out.
  void Delete(int Index);
  void Remove(TMenuItem* Item);
  void Clear();
  // The sub-item with that caption ("&" ignored, case ignored), else null.
  TMenuItem* Find(const String& ACaption) const;
  // The menu the item belongs to (through its parents), else null.
  TMenu* GetParentMenu() const;
  // Whether the item stands in a main menu's bar.
  bool IsMenuBarItem() const;
  // Whether the item's menu is right-to-left (false for an item in no menu).
  bool IsRightToLeft() const;
  // The sub-items that show: visible ones, less the separators that line
  // reduction removes.
  std::vector<TMenuItem*> ShownItems() const;

  // --- commands ---
  // Runs OnClick, else the action; an AutoCheck item toggles first. A
  // disabled item does nothing.
  virtual void Click();
  // Lets the action update the item's state (its OnUpdate).
  void InitiateAction();
  // InitiateAction for every sub-item.
  void InitiateActions();

  // --- measuring and drawing (called by the menu windows) ---
  // Owner-drawn: the menu is, or the item has a draw handler of its own.
  bool IsOwnerDraw() const;
  // The item's size: the default size, then OnMeasureItem when owner-drawn.
  void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  // Draws the item into ARect: OnAdvancedDrawItem or OnDrawItem when
  // owner-drawn and set, else the default drawing.
  void DrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State);
  // The framework's own measuring and drawing.
  void DefaultMeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  void DefaultDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State);

  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

protected:
  friend class TMenuActionLink;
  virtual void DoMeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  virtual void AdvancedDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel);
  // Tells the menu of a change (Rebuild: the items themselves changed).
  virtual void MenuChanged(bool Rebuild);
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // A form resource holds an item's sub-items inside it: they stream as its
  // children and, read back, join the item (or the menu) they were read in.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void ReadState(TReader* Reader) override;

private:
  friend class TMenu;
  void SetFlag(bool& Field, bool Value);
  void UncheckRadioSiblings();
  void RadioChanged();
  void DrawDefaultContent(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel);
  void DrawPicture(TCanvas* ACanvas, const TRect& Box, TOwnerDrawState State);

  String FCaption;
  TShortCut FShortCut = scNone;
  bool FChecked = false;
  bool FRadioItem = false;
  int FGroupIndex = 0;
  bool FDefault = false;
  bool FEnabled = true;
  bool FVisible = true;
  TImageIndex FImageIndex = -1;
  TSolePart<TBitmap> FBitmap;
  String FHint;
  int FHelpContext = 0;
  bool FAutoCheck = false;
  TMenuBreak FBreak = TMenuBreak::mbNone;
  TMenuItemAutoFlag FAutoLineReduction = TMenuItemAutoFlag::maParent;
  std::unique_ptr<TMenuActionLink> FActionLink;
  int FCommand = 0;
  // The tree is kept both ways by the items themselves (each sub-item's
  // Parent), as a control's children are; the root item belongs to its menu,
  // which owns it.
  std::vector<TMenuItem*> FItems;  // raw: both ways: each one's Parent
  TMenuItem* FParent = nullptr;  // raw: both ways: with the parent's items
  TMenu* FMenu = nullptr;  // raw: owner: set on a menu's root item only, the menu that owns it
};

class TMenu : public TComponent {
public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  // The root item: its sub-items are the menu's items.
  TMenuItem* Items() const { return FItems.get(); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value);
  TMenuItemAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuItemAutoFlag Value);
  // As a control's: a mode of its own clears ParentBiDiMode; a menu that
  // follows takes the mode of the control that owns it (a main menu its
  // form's), also when that control's mode changes later.
  TBiDiMode BiDiMode() const;
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  // A right-to-left menu shows mirrored: its items' text is right-aligned
  // and read right to left, its sub-menus open to the left, Left and Right
  // trade places and a popup opened at a point extends to the left of it.
  bool IsRightToLeft() const { return BiDiMode() != TBiDiMode::bdLeftToRight; }

  // Runs the enabled item (after its action's update) whose short cut the
  // key message carries; answers whether one ran.
  bool IsShortCut(const TMessage& Message);
  // The item with that command number or short cut, at any depth, else null.
  TMenuItem* FindItem(int Value, TFindItemKind Kind) const;
  // Clicks the item with that command number; answers whether there was one.
  bool DispatchCommand(int ACommand);

  // Fired after any change of the items (Source: the changed item, null for
  // the whole menu).
  TMenuChangeEvent OnChange;

protected:
  friend class TMenuItem;
  virtual void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);
  bool IsLoadingOrDestroying() const;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The menu's items stream as its children.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
  std::unique_ptr<TMenuItem> FItems;
  TWeakRef<TCustomImageList> FImages;
  TChangeLink FImageChangeLink;
  bool FOwnerDraw = false;
  TMenuItemAutoFlag FAutoLineReduction = TMenuItemAutoFlag::maAutomatic;
  TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
  bool FParentBiDiMode = true;
};

// The menu of a form: its short cuts work from the form that owns it; a menu
// bar (TMenuBar, MenuWindows.h) shows it.
class TMainMenu : public TMenu {
  VORNAXIS_CLASS_INFO

public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;
};

class TPopupMenu : public TMenu {
  VORNAXIS_CLASS_INFO

public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // Where the menu shows relative to the point given to Popup.
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  // A right click on a control that names the menu opens it.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  TTrackButton TrackButton() const { return FTrackButton; }
  void SetTrackButton(TTrackButton Value) { FTrackButton = Value; }
  // The help topic of the menu as a whole (0: none).
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  // The control (or component) the menu was opened for.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  // The screen point of the last Popup (of PopupFrom: its anchor's point),
  // as asked for, before any adjustment of where the windows go.
  TPoint PopupPoint() const { return FPopupPoint; }

  // Shows the menu at a screen point and returns when it has closed; the
  // chosen item's Click has run by then. A menu without shown items does
  // not open.
  virtual void Popup(int X, int Y);
  // The same against Anchor (the button the menu drops from, say) in place
  // of a point: the menu is never pushed over what Anchor keeps clear.
  virtual void PopupFrom(const TMenuAnchor& Anchor);

  TNotifyEvent OnPopup;

protected:
  virtual void DoPopup(TObject* Sender);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Readies the items and fires OnPopup; false when the menu is not to open
  // (that freed it, say).
  virtual bool ReadyToPopup();
  // Where the first window goes for Anchor, the anchor of Popup's point or
  // PopupFrom's: a menu that places its windows its own way adjusts it
  // here, for both ways of opening. Asked once OnPopup has run, so that
  // what the handler set counts.
  virtual TMenuAnchor PlacedAnchor(const TMenuAnchor& Anchor);

private:
  // Records Point as PopupPoint, readies the menu and tracks it against the
  // anchor AnchorOf builds then.
  void OpenAt(TPoint Point, const std::function<TMenuAnchor()>& AnchorOf);

  TPopupAlignment FAlignment = TPopupAlignment::paLeft;
  bool FAutoPopup = true;
  TTrackButton FTrackButton = TTrackButton::tbRightButton;
  int FHelpContext = 0;
  TWeakRef<TComponent> FPopupComponent;
  TPoint FPopupPoint;
};

// Removes the "&" accelerator marks ("&&" stays one "&").
String StripHotkey(const String& Text);
// The accelerator character of a caption (upper-cased), 0 when it has none.
char GetHotkey(const String& Text);
