#pragma once
// The "Add or Remove Buttons" popup of a toolbar's option selector: a
// cascade drawn like the Office menus. Its first level holds one item, the
// toolbar's caption; hovering it opens a second level listing every control
// of the toolbar (separators excepted) with its image and a check mark for
// the visible ones. Clicking an entry shows or hides that control.

#include <memory>

#include "components/office/OxDbgList.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxPopupPanel.h"

class TOxCustomToolBar;
class TATBPopupPanel;

// One entry of the popup; it owns its sub-items.
class TATBMenuItem : public TObject {
public:
  TATBMenuItem() = default;
  ~TATBMenuItem() override;
  TATBMenuItem(const TATBMenuItem&) = delete;
  TATBMenuItem& operator=(const TATBMenuItem&) = delete;

  // A new sub-item, appended.
  TATBMenuItem* Add();
  void Clear();
  int Count() const { return FItems.Count(); }
  TATBMenuItem* Items(int Index) const { return FItems.Items(Index); }
  bool HasSubItems() const { return Count() > 0; }
  TATBMenuItem* Parent() const { return FParent; }

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  bool Checkable() const { return FCheckable; }
  void SetCheckable(bool Value) { FCheckable = Value; }
  bool Enabled() const { return FEnabled; }
  bool Visible() const { return FVisible; }
  // Drops the entries below this one that stand for Control (found by its
  // address, as it is being freed); answers whether there were any.
  bool ForgetControl(const TComponent* Control);
  // The toolbar control the entry stands for; not owned.
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value) { FControl = Value; }
  const TRect& ItemRect() const { return FRect; }
  void SetItemRect(const TRect& Value) { FRect = Value; }

private:
  TDbgList<TATBMenuItem> FItems;
  TATBMenuItem* FParent = nullptr;
  String FCaption;
  bool FChecked = false;
  bool FCheckable = false;
  bool FEnabled = true;
  bool FVisible = true;
  TWeakRef<TControl> FControl;
  TRect FRect;
};

// One level of the cascade.
class TATBPopupWindow : public TOxPopupWindow {
  VORNAXIS_CLASS_INFO

public:
  explicit TATBPopupWindow(TComponent* AOwner);
  ~TATBPopupWindow() override;

  TOxCustomToolBar* OxToolBar() const { return FOxToolBar; }
  void SetOxToolBar(TOxCustomToolBar* Value);
  // The window's own panel; a form resource cannot replace it.
  TATBPopupPanel* PopupPanel() const { return FPopupPanel; }
  void SetPopupPanel(TATBPopupPanel*) {}
  // A root item the window owns, handed to its panel.
  TATBMenuItem* CreateRootItem();
  TATBMenuItem* RootItem() const { return FRootItem.get(); }
  // Closes the open sub-levels, then hides.
  void HidePopup();
  TControl* CaptionKeeper() const override;

  // Fired after a deactivation hid the window.
  TNotifyEvent OnDeActivateHide;

protected:
  void DeactivateHide() override;
  bool IsOwnPart(const TComponent* Component) const override;
  // A listed control freed while the window shows it leaves its entries.
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TWeakRef<TOxCustomToolBar> FOxToolBar;
  TWeakRef<TATBPopupPanel> FPopupPanel;
  std::unique_ptr<TATBMenuItem> FRootItem;
};

// The entries of one level: layout, painting, hovering, sub-levels, clicks.
class TATBPopupPanel : public TOxPopupPanel {
public:
  explicit TATBPopupPanel(TComponent* AOwner);

  static constexpr int ItemHeight = 24;
  static constexpr int ItemSpacing = 2;

  TATBMenuItem* RootItem() const { return FRootItem; }
  void SetRootItem(TATBMenuItem* Value);
  TCustomOxMenuStyler* MenuStyler() const { return FMenuStyler; }
  void SetMenuStyler(TCustomOxMenuStyler* Value) { FMenuStyler = Value; }
  void SetShowIconBar(bool Value) { FShowIconBar = Value; }
  bool ShowImageColumn() const { return FShowImageColumn; }
  void SetShowImageColumn(bool Value) { FShowImageColumn = Value; }
  void SetImageColumnWidth(int Value) { FImageColumnWidth = Value; }
  void Arrange();
  // After entries went: this level and the one opened from it close up.
  void EntriesRemoved();
  void CloseSubMenus();
  int HotIndex() const { return FHotIndex; }
  // The level opened from this one (null until first needed).
  TATBPopupWindow* SubLevel() const { return FSubLevel; }

protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(TMessage& Message) override;

private:
  int ItemAt(const TPoint& P) const;
  void SetHotIndex(int Index);
  void OpenSubLevel();
  TATBPopupWindow* OwnWindow() const;
  void PaintStrip(TCanvas* Canvas, const TRect& R);
  void PaintItem(TCanvas* Canvas, int Index);
  void PaintCheckBox(TCanvas* Canvas, const TATBMenuItem* Item, TRect Box, bool Hot);
  void PaintImage(TCanvas* Canvas, const TATBMenuItem* Item, const TRect& Area);
  int IconBarWidth() const;

  // The window's root, or an entry of the level it opened from: either may
  // go while this level is up (the toolbar listed again, freed).
  TWeakRef<TATBMenuItem> FRootItem;
  TWeakRef<TCustomOxMenuStyler> FMenuStyler;
  int FImageColumnWidth = 20;
  bool FShowIconBar = false;
  bool FShowImageColumn = false;
  int FHotIndex = -1;
  int FOpenIndex = -1;
  TWeakRef<TATBPopupWindow> FSubLevel;
};

// Fills the window's root item for ToolBar: one item with the toolbar's
// caption, under it one check item per control of the toolbar (separators
// excepted) in layout order, checked when the control is visible. The panel
// shows the icon bar and takes the toolbar's menu styler.
void ListToolBarControls(TATBPopupWindow* Window, TOxCustomToolBar* ToolBar);

// The image a control of ToolBar shows, drawn centred in Area, stretched
// when it is larger: a toolbar button's image list entry, else its glyph; a
// glow button's entry of the toolbar's images (or its action's), else its
// picture.
void DrawToolBarControlImage(TCanvas* Canvas, TControl* Control, TOxCustomToolBar* ToolBar, const TRect& Area);
