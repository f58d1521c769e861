#pragma once
// The quick access toolbar: a small strip of buttons in the caption bar of a
// pager, left of the caption text. It lines up the controls put on it, sizes
// itself to them within the room the pager gives it, and moves the ones that
// do not fit into a drop-down selector opened by a chevron button at its
// right end; a customize button at the same place can open a menu of the
// application's choice. It is painted as a band with a rounded right end
// and a hollowed left end in the styler's quick access toolbar colours.

#include <functional>

#include "components/office/OxDbgList.h"
#include "components/office/OxPager.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Menus.h"

class TOxCustomToolBarControl;
class TOxVistaButton;
class TOptionSelectorWindow;
class TControlSelectorPanel;

class TOxCustomQuickAccessToolBar : public TCustomControl, public IPagerQuickAccessBar {
public:
  explicit TOxCustomQuickAccessToolBar(TComponent* AOwner);
  ~TOxCustomQuickAccessToolBar() override;

  static constexpr int ButtonWidth = 14;
  static constexpr int ButtonGap = 2;
  static constexpr int RightMargin = 12;
  static constexpr int MinWidth = 60;

  const String& CustomizeHint() const { return FCustomizeHint; }
  void SetCustomizeHint(const String& Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool ShowCustomizeOption() const { return FShowCustomizeOption; }
  void SetShowCustomizeOption(bool Value);
  // The menu the customize button opens (let go of when it is freed).
  TPopupMenu* DropDownPopupMenu() const { return FDropDownPopupMenu; }
  void SetDropDownPopupMenu(TPopupMenu* Value);

  // While updates are held (the pairs nest) the strip neither arranges its
  // controls nor paints; the last EndUpdate does both.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // Moves and sizes the strip into the pager's quick access toolbar room.
  void UpdatePosition();
  void ArrangeControls(bool AlsoPosition);
  // Moves items between the strip and the overflow list.
  void UpdateOverflow();
  void StylerChanged(int Code);
  // The styler in effect of the parent pager; null off a pager.
  TCustomOxToolBarStyler* GetPagerStyler() const;
  void HideOptionSelector();
  // Shows the overflow selector under the strip (the chevron's press).
  void ShowOptionSelector();

  // What the pager asks of it.
  void PagerStylerChanged(int Code) override { StylerChanged(Code); }
  void PagerResized() override;
  void ShowShortCutHints() override;
  void HideShortCutHints() override;
  bool MatchShortCutHint(const String& Text, int& Candidates) override;

  // The controls shown in the strip (by Left) and those moved out of it.
  const TDbgList<TControl>& ItemList() const { return FItems; }
  const TDbgList<TControl>& OverflowList() const { return FOverflow; }
  // Whether Control is one that overflowed and waits out of sight on the
  // strip (the option selector has not taken it).
  bool Parks(const TControl* Control) const;
  TOxVistaButton* CustomizeButton() const { return FCustomizeButton; }
  TOxVistaButton* OverflowButton() const { return FOverflowButton; }
  TOptionSelectorWindow* SelectorWindow() const { return FSelectorWindow; }
  TControlSelectorPanel* SelectorPanel() const { return FSelectorPanel; }
  // The places inside the strip.
  TRect PaintRect() const;
  TRect ItemsRect() const;
  TRect ButtonRect() const;
  int LeftMargin() const { return LeftMarginAt(Height()); }
  // The shown items, the overflow members and the margins and button part,
  // for the present height or for AtHeight (the left margin follows it).
  int RequiredWidth() const { return RequiredWidthAt(Height()); }
  int RequiredWidthAt(int AtHeight) const;

  static int LeftMarginAt(int AtHeight) { return AtHeight / 2 + 2; }

  void SetParent(TWinControl* AParent) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Paint() override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void CMControlChange(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  // The strip's controls, without its own buttons and selector.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
  TOxToolBarPager* Pager() const;
  bool Loading() const { return ComponentState().Contains(TComponentStateFlag::csLoading); }
  bool UpdateHeld() const { return FUpdateCount > 0; }
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  bool IsOwnPart(const TControl* Control) const;
  void RebuildItemList();
  // Rebuild, position, arrange and update the overflow.
  void Relayout();
  // A toolbar control joining the strip belongs to it (images, the pager's
  // styler, a 1-pixel content margin); one leaving it no longer does.
  void TakeToolBarControl(TControl* Control);
  void LetGo(TControl* Control);
  void ApplyStyler();
  TOxVistaButton* NewButton(int GlyphKind);
  TControl* ParkedHolderOf(const TControl* Control) const;
  void PassFocusOn(TWinControl* Focused);
  void ShowCustomizeButton();
  void ShowOverflowButton();
  void RestoreOverflow();
  void MoveToOverflow(int FirstIndex);
  void PrepareSelector();
  void CustomizeClick();
  void ForEachToolBarControl(const std::function<void(TOxCustomToolBarControl*)>& Action);
  void ResizeToolBarControls();
  void PaintBand(TCanvas* Canvas);

  String FCustomizeHint;
  TWeakRef<TCustomImageList> FDisabledImages;
  TWeakRef<TCustomImageList> FImages;
  bool FShowCustomizeOption = false;
  TWeakRef<TPopupMenu> FDropDownPopupMenu;
  TDbgList<TControl> FItems, FOverflow;
  bool FArranging = false;
  // A child on its way out, which the item list must not take in again.
  TWeakRef<TControl> FLeaving;
  bool FPositioning = false;
  TWeakRef<TOxVistaButton> FCustomizeButton;
  TWeakRef<TOxVistaButton> FOverflowButton;
  TWeakRef<TOptionSelectorWindow> FSelectorWindow;
  TWeakRef<TControlSelectorPanel> FSelectorPanel;
  int FUpdateCount = 0;
};

// Publishes the quick access toolbar's properties; adds no behaviour.
class TOxQuickAccessToolBar : public TOxCustomQuickAccessToolBar {
  VORNAXIS_CLASS_INFO

public:
  using TOxCustomQuickAccessToolBar::TOxCustomQuickAccessToolBar;
};
