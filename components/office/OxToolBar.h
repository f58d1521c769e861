#pragma once
// The Office-style toolbar: a windowed control holding toolbar buttons,
// separators and any other control in one line. It lives docked in a row of
// a dock panel, floating in a small window of its own, or anywhere else; it
// moves the controls that do not fit into its option selector and paints
// itself through the toolbar styler it finds.
//
// The class is implemented in several sources: OxToolBar.cpp (properties,
// lists, styler, parent changes, life cycle), OxToolBarLayout.cpp (placing,
// sizing, overflow, turning, floating rows), OxToolBarPainting.cpp,
// OxToolBarDocking.cpp (dragging, docking, floating, the floating state
// kept between runs), OxToolBarOptions.cpp (option button and selector)
// and OxToolBarOnPage.cpp (its place, colours and hot fade on a ribbon page).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "components/office/GDIPicture.h"
#include "components/office/OxAppearance.h"
#include "components/office/OxDbgList.h"
#include "components/office/OxGlowPaint.h"
#include "components/office/OxHintInfo.h"
#include "components/office/OxTextPaint.h"
#include "components/office/OxToolBarControl.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Menus.h"
#include "framework/core/EnumSet.h"
#include "framework/core/EventChain.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Runs.h"
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"

class TOxDockPanel;
class TFloatingWindow;
class TOptionSelectorWindow;
class TControlSelectorPanel;
class TOxToolBarCustomizer;
class TOxPopupMenu;
class TOxCustomToolBarButton;
class TCompactWindow;
class TOxGlowButton;
class TOxCustomGlowButton;

using TDockableTo = TEnumSet<TDockAlign>;
enum class TCaptionPosition { cpTop, cpBottom };
// Where a toolbar lives: in a dock panel (or, new, in none yet), in its
// floating window, or on any other parent.
enum class TDockState { dsDocked, dsFloating, dsFree };

// The colours a toolbar paints its caption and body in: its styler's, or on
// the active page those of its tab's group.
struct TToolBarLook {
  const TCaptionAppearance* Caption;  // raw: one call
  const TGradientBackground* Color;  // raw: one call
  const TGradientBackground* ColorHot;  // raw: one call
  TColor BorderColor, BorderColorHot;
};

using TOptionEvent = std::function<void(TObject* Sender, TPoint ClientPoint, TPoint ScreenPoint)>;
using TDockedEvent = std::function<void(TObject* Sender, TOxDockPanel* OxDockPanel)>;

// Fixed lengths along the bar, in pixels.
namespace ToolBarMetrics {
constexpr int MinLength = 60;
constexpr int GripLength = 7;
constexpr int HandleLength = 14;
constexpr int NoHandleLength = 4;
constexpr int DefaultThickness = 26;
constexpr int CompactWidth = 45;
}  // namespace ToolBarMetrics

class TOxCustomToolBar : public TCustomControl, public IToolBarStylerClient {
public:
  explicit TOxCustomToolBar(TComponent* AOwner);
  ~TOxCustomToolBar() override;

  // --- properties ---
  bool AllowFloating() const { return FAllowFloating; }
  void SetAllowFloating(bool Value);
  TAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TAntiAlias Value);
  bool AutoArrangeButtons() const { return FAutoArrangeButtons; }
  void SetAutoArrangeButtons(bool Value);
  bool AutoDockOnClose() const { return FAutoDockOnClose; }
  void SetAutoDockOnClose(bool Value) { FAutoDockOnClose = Value; }
  bool AutoMDIButtons() const { return FAutoMDIButtons; }
  // True only on a full-size menu bar, and not on a pager (OxToolBarMDIButtons.cpp).
  void SetAutoMDIButtons(bool Value);
  bool AutoOptionMenu() const { return FAutoOptionMenu; }
  void SetAutoOptionMenu(bool Value) { FAutoOptionMenu = Value; }
  bool AutoPositionControls() const { return FAutoPositionControls; }
  void SetAutoPositionControls(bool Value);
  // Only a toolbar that is neither floating nor in a dock panel can be
  // switched off.
  void SetAutoSize(bool Value) override;
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value);
  TFont* CaptionFont() const { return FCaptionFont.Get(); }
  void SetCaptionFont(const TFont* Value);
  int CaptionHeight() const { return FCaptionHeight; }
  void SetCaptionHeight(int Value);
  TCaptionPosition CaptionPosition() const { return FCaptionPosition; }
  void SetCaptionPosition(TCaptionPosition Value);
  TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(TAlignment Value);
  const String& CompactCaption() const { return FCompactCaption; }
  void SetCompactCaption(const String& Value) { FCompactCaption = Value; }
  TGDIPPicture* CompactPicture() const { return FCompactPicture.Get(); }
  void SetCompactPicture(const TGDIPPicture* Value) { FCompactPicture->Assign(Value); }
  int CompactImageIndex() const { return FCompactImageIndex; }
  void SetCompactImageIndex(int Value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  const String& HintOptionButton() const { return FHintOptionButton; }
  void SetHintOptionButton(const String& Value) { FHintOptionButton = Value; }
  const String& HintCloseButton() const { return FHintCloseButton; }
  void SetHintCloseButton(const String& Value) { FHintCloseButton = Value; }
  bool ShowRightHandle() const { return FShowRightHandle; }
  void SetShowRightHandle(bool Value);
  bool ShowClose() const { return FShowClose; }
  void SetShowClose(bool Value) { FShowClose = Value; }
  bool ShowOptionIndicator() const { return FShowOptionIndicator; }
  void SetShowOptionIndicator(bool Value);
  TDockableTo DockableTo() const { return FDockableTo; }
  void SetDockableTo(TDockableTo Value) { FDockableTo = Value; }
  bool FullSize() const { return FFullSize; }
  void SetFullSize(bool Value);
  const String& TextAutoOptionMenu() const { return FTextAutoOptionMenu; }
  void SetTextAutoOptionMenu(const String& Value) { FTextAutoOptionMenu = Value; }
  const String& TextOptionMenu() const { return FTextOptionMenu; }
  void SetTextOptionMenu(const String& Value) { FTextOptionMenu = Value; }
  // The styler named for this toolbar (after resolution: the one in effect
  // unless that is the internal one).
  TCustomOxToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
  void SetToolBarStyler(TCustomOxToolBarStyler* Value);
  bool ParentStyler() const { return FParentStyler; }
  // Also re-resolves the styler (dock panel, pager).
  void SetParentStyler(bool Value);
  // The styler in effect; never null.
  TCustomOxToolBarStyler* CurrentStyler() const { return FCurrentStyler; }
  TCustomOxToolBarStyler* InternalStyler() const { return FInternalStyler; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  TPopupMenu* OptionMenu() const { return FOptionMenu; }
  void SetOptionMenu(TPopupMenu* Value);
  TGDIPPicture* OptionPicture() const { return FOptionPicture.Get(); }
  void SetOptionPicture(const TGDIPPicture* Value) { FOptionPicture->Assign(Value); }
  TGDIPPicture* OptionDisabledPicture() const { return FOptionDisabledPicture.Get(); }
  void SetOptionDisabledPicture(const TGDIPPicture* Value) { FOptionDisabledPicture->Assign(Value); }
  bool ParentOptionPicture() const { return FParentOptionPicture; }
  void SetParentOptionPicture(bool Value);
  // The place in its ribbon page's row of toolbars, -1 elsewhere; writing it
  // moves the toolbar there on a page and does nothing elsewhere.
  int ToolBarIndex() const;
  void SetToolBarIndex(int Value);
  TOxHintInfo* OfficeHint() const { return FOfficeHint.Get(); }
  void SetOfficeHint(const TOxHintInfo* Value) { FOfficeHint->Assign(Value); }
  String Version() const;
  void SetVersion(const String& Value) { (void)Value; }
  TPersistence* Persistence() const { return FPersistence.Get(); }

  // --- events ---
  TNotifyEvent OnClose;
  TOptionEvent OnOptionClick;
  TDockedEvent OnDocked;
  TNotifyEvent OnUnDocked;

  // --- state ---
  TDockState DockState() const { return FDockState; }
  bool IsFloating() const { return FDockState == TDockState::dsFloating; }
  TDockAlign DockAlign() const { return FDockAlign; }
  bool IsVertical() const { return IsVerticalAlign(FDockAlign); }
  // The panel the toolbar is docked in (null unless docked in one) and the
  // one it was docked in last (kept after undocking).
  TOxDockPanel* DockPanel() const { return FDockPanel; }
  TOxDockPanel* LastDockPanel() const { return FLastDockPanel; }
  // Recorded by the dock panel that takes the toolbar.
  void SetDockPanel(TOxDockPanel* Value);
  TFloatingWindow* FloatingWindow() const { return FFloatingWindow; }
  // The floating window, on its way out, leaves its place with the toolbar
  // it frees, for the state the toolbar saves as it goes.
  void FloatingWindowGoing(const TPoint& Place) { FGoneWindowPlace = Place; }
  int RowIndex() const { return FRowIndex; }
  bool InternalMove() const { return FInternalMove; }
  int RowThickness() const { return FRowThickness; }
  void SetRowThickness(int Value) { FRowThickness = Value; }
  int FloatingRows() const { return FFloatingRows; }
  int FullLength() const { return FFullLength; }
  bool IsLoaded() const { return FLoaded; }
  // The extent along the bar, and the room of the grip and the handle.
  int Length() const { return IsVertical() ? Height() : Width(); }
  int HandleLength() const;
  int GripOffset() const;
  int CaptionOffset() const;
  bool HasDragGrip() const;
  // On a ribbon page or in its compact window (recognised by class name).
  bool OnRibbonPage() const;
  bool InCompactWindow() const;

  // --- on a ribbon page (OxToolBarCompact.cpp) ---
  // Compacts into one drop-down button (or expands again); only on a page,
  // once loaded.
  void SetCompacted(bool Value);
  bool GetCompacted() const { return FCompacted; }
  bool CanExpand() const { return true; }
  // Compacted on a page: the width the expanded copy needs; else Width.
  int GetExpandedWidth() const;
  // On a page the compact width, elsewhere Width.
  int GetCompactWidth() const;
  void HideCompactWindow();
  void CompactWindowHidden() {}
  TCompactWindow* CompactWindow() const { return FCompactWindow; }
  TOxGlowButton* CompactButton() const { return FCompactButton; }
  // Points a glow button's key-downs (on the toolbar or in a container on
  // it) at the toolbar's keyboard handling on pages.
  void HandKeysTo(TOxCustomGlowButton* Button);
  // Undoes what the toolbar gave a glow button that leaves it.
  void TakeKeysBackFrom(TOxCustomGlowButton* Button);
  // The expanded copy in a compact window: the compacted toolbar it stands
  // for. Null for any other toolbar.
  TOxCustomToolBar* StandsFor() const { return FStandsFor; }
  // The focus is on the toolbar or on one of its controls (a page or
  // compact-window toolbar is then drawn hot).
  bool ContainsFocus() const { return FContainsFocus; }
  // A glow button among the windowed controls, at any depth, shows its menu.
  bool IsDropDownShowing() const;
  void ShowShortCutHints();
  void HideShortCutHints();
  // True when a button's key tip equals Text (it was clicked when it could
  // be); Count grows by the tips that still begin with Text.
  bool MatchShortCutHint(const String& Text, int& Count);

  // --- the lists ---
  int GetItemCount() const { return FItems.Count(); }
  // Null when out of range.
  TControl* GetItem(int Index) const;
  int IndexOfItem(TControl* Control) const { return FItems.IndexOf(Control); }
  // Ignored when either index is out of range or both are equal; the usage
  // order stays.
  void MoveItem(int FromIndex, int ToIndex);
  // Puts the listed items first, in their order, the others after them in
  // theirs; the usage order stays.
  void OrderItems(const TDbgList<TControl>& First);
  const TDbgList<TControl>& ItemList() const { return FItems; }
  const TDbgList<TControl>& UsageList() const { return FUsage; }
  const TDbgList<TControl>& OverflowList() const { return FOverflow; }
  bool IsOverflowed(TControl* Control) const { return FOverflow.IndexOf(Control) >= 0; }
  void AddToolBarControl(TControl* Control);
  void RemoveToolBarControl(TControl* Control);

  // --- layout, sizing and overflow ---
  // While held (the holds nest) the controls are neither placed nor moved
  // into or out of the overflow; the last release does both once. Many
  // controls added or changed one by one then cost one layout.
  void HoldLayout() { ++FLayoutHolds; }
  void ReleaseLayout();
  // Places the controls and arranges them into the length, while it lives.
  void PlaceAndArrange();
  // Gives a hold back without laying out, for work that failed.
  void DropLayoutHold() {
    if (FLayoutHolds > 0) --FLayoutHolds;
  }
  void PositionControls(bool DoUpdateSize);
  void UpdateSize();
  void ArrangeControls();
  void RestoreOverflowControl(TControl* Control);
  void SetDockAlign(TDockAlign Value);
  void SetRowIndex(int Index) { FRowIndex = Index; }
  int GetShrinkRoom() const;
  int GetGrowRoom() const;
  void SetInternalMove(bool Value) { FInternalMove = Value; }
  void SetFloatingRows(int Count);
  bool CalcFloatingSize(int Rows, int& AWidth, int& AHeight) const;
  int GetMaxFloatingRows() const;
  // The row thickness a floating toolbar takes (set when it floats).
  int CalcFloatingRowThickness() const;
  // Brings every overflowed control back (a toolbar that floats or fills its row).
  void RestoreAllOverflowControls();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // Docks into a dock panel, floats in its own window or becomes free.
  void SetParent(TWinControl* AParent) override;

  // --- buttons ---
  // At most one button per toolbar is hot.
  void SetActiveDropDownButton(TOxCustomToolBarControl* Button);
  TOxCustomToolBarControl* ActiveDropDownButton() const { return FActiveDropDownButton; }

  // --- menu-bar mode and keyboard menus (OxToolBarMenuBar.cpp) ---
  // Drops the button's menu down (its DropDownMenu, else its menu item's
  // sub-items, lent to a popup menu for the time) and returns when it has
  // closed; false when the button has neither.
  virtual bool ShowButtonMenu(TOxCustomToolBarControl* Button);
  // Ends keyboard menu mode: no button stays highlighted.
  virtual void LeaveMenuMode();
  // Moves to another menu-bar button while a menu is dropped.
  virtual void ClickMenuButton(TOxCustomToolBarControl* Button, bool ByMouse);
  // Runs keyboard menu mode until it ends (Alt, F10, a menu accelerator).
  virtual bool RunMenuLoop(TOxCustomToolBarControl* Button);
  virtual void EnterMenuMode(TOxCustomToolBarControl* Button);
  // The menu's own short-cut test, which runs the matching item.
  virtual bool IsMenuShortCut(TMessage& Message);
  bool InMenuMode() const { return FMenuMode; }
  bool InKeyboardMode() const { return FKeyboardMode; }
  bool NoMenuOpen() const { return FNoMenuOpen; }
  // The button whose menu was dropped last.
  TOxCustomToolBarControl* DroppedButton() const { return FDroppedButton; }

  // --- buttons of a maximised MDI child (OxToolBarMDIButtons.cpp) ---
  enum class TMDIButton { mbMinimize, mbRestore, mbClose };
  // The form whose active MDI child the buttons act on: the one holding the
  // dock panel, else the last dock panel, else the parent.
  TCustomForm* MDIForm() const;
  // Whether the last paint or button change found the buttons to show.
  bool MDIButtonsShown() const { return FMDIButtonsShown; }
  // Empty when the button has no place (a child without a system menu).
  TRect MDIButtonRect(TMDIButton Button) const;
  bool MDIButtonHot(TMDIButton Button) const { return FMDIHot[static_cast<int>(Button)]; }
  bool MDIButtonPressed(TMDIButton Button) const { return FMDIPressed[static_cast<int>(Button)]; }
  // The one toolbar whose form window is watched for the buttons, else null.
  static TOxCustomToolBar* MDIToolBar();

  // --- customizer ---
  void SetCustomizer(TOxToolBarCustomizer* Value);
  TOxToolBarCustomizer* Customizer() const { return FCustomizer; }
  void Customize();

  // --- styler ---
  void StylerChanged(int Code);
  void ToolBarStylerChanged(int Code) override { StylerChanged(Code); }

  // --- dragging, docking and floating (OxToolBarDocking.cpp) ---
  using TControl::BeginDrag;
  // Runs the drag loop from client point (X, Y).
  void BeginDrag(TShiftState Shift, int X, int Y);
  bool IsDragging() const { return FDragging; }
  TPoint DragOrigin() const { return FDragOrigin; }
  // Puts the toolbar into a new floating window at (X, Y), else at the cursor.
  void FloatAt(int X, int Y, bool UsePoint);
  // The floating close button's action.
  void CloseFloating();
  void LoadUnDockedState();
  void SaveUnDockedState();
  // Client rectangles of the grip and of the floating caption's drag area.
  TRect DragGripRect() const;
  TRect FloatingCaptionDragRect() const;

  // --- option button and selector (OxToolBarOptions.cpp) ---
  void OptionClick();
  void CaptionOptionClick();
  void ShowOptionSelector(int X, int Y, bool AtPoint);
  void PopulateOptionSelector();
  void HideOptionSelector();
  bool OptionSelectorVisible() const;
  // The selector's hide notice: the listed controls are back, so the
  // overflow is arranged again.
  void OptionSelectorHidden();
  TOptionSelectorWindow* OptionSelectorWindow() const { return FOptionSelectorWindow; }

  // --- painting places (OxToolBarPainting.cpp) ---
  TRect CaptionRect() const;
  TRect ContentRect() const;
  TRect RightHandleRect() const;
  TRect CaptionIndicatorRect() const;
  TRect FloatingCloseButtonRect() const;
  TRect FloatingOptionButtonRect() const;
  bool RightHandleShown() const;
  bool CaptionIndicatorShown() const;

protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void Update() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  // A control of the item list moved, was resized, shown or hidden: the
  // controls are placed again.
  void ChildLayoutChanged(TControl* Child) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMTimer(TMessage& Message) override;
  void WMCaptureChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMControlChange(TMessage& Message) override;
  void CMHintShow(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;

  virtual void DoClose();
  virtual void DoOptionClick(TPoint ClientPoint, TPoint ScreenPoint);
  virtual void DoDocked(TOxDockPanel* Panel);
  virtual void DoUnDocked();

  // The dock panel and floating window side (OxToolBarDocking.cpp): what the
  // toolbar asks of the panel it lies in and of its floating window.
  bool IsDockPanel(const TWinControl* Control) const;
  bool IsOwnFloatingWindow(const TWinControl* Control) const;
  // AddToolBar of the panel: -1 when it refuses.
  int JoinDockPanel(TOxDockPanel* Panel);
  void LeaveDockPanel();
  // The panel may change the bounds a docked toolbar asks for.
  void PassBoundsToDockPanel(int& ALeft, int& ATop, int& AWidth, int& AHeight);
  void TellDockPanelVisibility();
  void MoveToOwnDockRow();
  void RelayoutDockRows();
  TCustomOxToolBarStyler* DockPanelStyler() const;
  // The panel's last painted background, for the rounded corners; null when none.
  TBitmap* DockPanelBackground() const;
  void FitFloatingWindow();
  void ShowFloatingWindow(bool Show);
  void LeaveFloatingWindow();
  void StopFloatingTimer();
  // Mouse hooks of the drag: true when the press started (and ran) a drag.
  bool DragMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void DragMouseMove(TShiftState Shift, int X, int Y);
  void DragMouseLeave();
  void FloatingVisibilityTimer();

  // Shared by the sources of the class.
  bool IsDesigning() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  bool IsSeparator(TControl* Control) const;
  int LengthOf(const TControl* Control) const;
  void RemeasureControls();
  // The styler's glow-button look for one of the toolbar's glow buttons.
  const TGlowButtonAppearance* GlowLookFor(const TOxCustomGlowButton* Button) const;
  void PassLookToControls();
  void ResolveStyler();

  // Toolbar state the other sources share.
  TDockState FDockState = TDockState::dsDocked;
  TDockAlign FDockAlign = TDockAlign::daTop;
  TWeakRef<TOxDockPanel> FDockPanel;
  TWeakRef<TOxDockPanel> FLastDockPanel;
  TWeakRef<TFloatingWindow> FFloatingWindow;
  std::optional<TPoint> FGoneWindowPlace;
  TWeakRef<TCustomForm> FFloatingForm;
  bool FHiddenWithForm = false;
  bool FDragging = false;
  bool FClosingFloating = false;
  TPoint FDragOrigin;
  TPoint FWindowGrab;  // where a floating drag holds its window, from the window's top left
  TCursor FSavedCursor = crDefault;
  TWeakRef<TOptionSelectorWindow> FOptionSelectorWindow;
  TWeakRef<TControlSelectorPanel> FOptionSelectorPanel;
  bool FMovingToSelector = false;
  bool FHandleHot = false, FHandlePressed = false;
  bool FFloatOptionHot = false, FFloatOptionPressed = false;
  bool FFloatCloseHot = false, FFloatClosePressed = false;
  bool FIndicatorHot = false, FIndicatorPressed = false;
  // The caption indicator's fades: the one in progress, its step and the two
  // percentages, which carry over from one fade to the next.
  enum class TIndicatorFade { ifDone, ifHot, ifPressed };
  TIndicatorFade FIndicatorFade = TIndicatorFade::ifDone;
  int FIndicatorStep = 0, FIndicatorHotPercent = 0, FIndicatorPressedPercent = 0;
  std::unique_ptr<TTimer> FIndicatorTimer;
  bool FMouseInside = false;
  // The caption hot fade of a page or compact-window toolbar: 0 shows the
  // normal colours, 100 the hot ones.
  std::unique_ptr<TTimer> FCaptionFadeTimer;
  int FCaptionFadeStep = 0, FCaptionFadePercent = 0;

private:
  void CaptionLookChanged();
  // Sets a hot or pressed mark and repaints when it changed.
  void SetMark(bool& Mark, bool Value);
  void RepositionAndRepaint();
  int InsertPosition(TControl* Control) const;
  void TakeIntoItemList(TControl* Control);
  void RebuildItemList();
  // Whether the controls between the separators around the item still show one.
  bool IsGroupShown(int ItemIndex) const;
  int GroupSeparator(int ItemIndex, bool Before) const;
  // The overflowed separator before the item's group, else the one after it.
  TControl* OverflowedGroupSeparator(int ItemIndex) const;
  // Answers whether the toolbar still lives: the move fires handlers.
  bool BringBack(TControl* Control);
  bool BringBackWithSeparator(TControl* Control, TControl* Separator);
  void OverflowLeastUsed(int Excess);
  void RestoreFromOverflow(int Room);
  int LastShownIndex() const;
  int ShownLength() const;
  int ThicknessFromControls() const;
  int CalcFullLength() const;
  void ApplyDockedSize(int Shown, int Thickness);
  void ApplyTurnedLength(int Full);
  void UpdateFloatingSize();
  int LongestControl() const;
  void WalkFloatingRows(int Rows, int& AWidth, int& AHeight) const;
  // Visible on the bar itself (not hidden, not in the overflow).
  bool ShownOnBar(TControl* Control) const;
  void PlaceHiddenOutOfSight();

  TFont* CaptionTextFont() const;
  void PaintFloatingCaption(TCanvas* Canvas);
  void PaintFloatingButton(TCanvas* Canvas, const TRect& R, bool Hot, bool Pressed, bool Close);
  void PaintDockedCaption(TCanvas* Canvas);
  void PaintVerticalCaption(TCanvas* Canvas, const TRect& Text);
  void PaintBody(TCanvas* Canvas);
  void PaintBackGroundImage(TCanvas* Canvas, const TRect& Body);
  void PaintBevel(TCanvas* Canvas);
  void PaintDragGrip(TCanvas* Canvas);
  void PaintRightHandle(TCanvas* Canvas);
  void CutHandleCorners(TCanvas* Canvas, const TRect& Fill, TColor First, TColor Last);
  void PaintHandleMarks(TCanvas* Canvas, const TRect& Fill, bool Shadow);
  void PaintCaptionIndicator(TCanvas* Canvas);
  void RunIndicatorFade(TIndicatorFade Fade, int Step);
  void IndicatorFadeTick();
  TColor ColorOutside(int X, int Y) const;
  // Buttons of a maximised MDI child (OxToolBarMDIButtons.cpp).
  bool OnPager() const;
  void Compact();
  void Expand();
  void MakeExpandedCopy();
  void MakeCompactButton();
  void DressCompactButton(TOxGlowButton* Button);
  void MakeCompactWindow();
  void FreeCompactWindow();
  void ShowCompactWindow();
  // On a page of a pager that is not going away: the pager's styler.
  TCustomOxToolBarStyler* PagerStyler() const;
  // A glow button joining the toolbar takes the styler's look; on a page its
  // key-downs move the focus or type a key tip (OxToolBarPageKeys.cpp), and
  // in a dock panel its click closes the option selector it may sit in.
  void TakeGlowButton(TOxCustomGlowButton* Button);
  void PageKeyDown(TObject* Sender, int Key);
  // A key pressed on the toolbar itself outside menu mode.
  void ToolBarKeyDown(int Key);
  // The toolbar and the glow buttons on it and in its containers repaint.
  void InvalidateWithGlowButtons();
  // The body and caption take their hot colours.
  bool PaintsHot() const;
  // A page or compact-window toolbar holding the focus (drawn hot).
  bool HotByFocus() const;
  // The colours of the caption and body; the caption hot fade blends them
  // (OxToolBarOnPage.cpp).
  TToolBarLook PaintLook() const;
  struct TFaceColors;
  TFaceColors CaptionColors(const TToolBarLook& Look) const;
  TFaceColors BodyColors(const TToolBarLook& Look) const;
  // The caption hot fade runs and blends towards a hot colour that is set.
  bool Blends(TColor HotColor) const;
  void RunCaptionFade(int Step);
  void CaptionFadeTick();
  // The caption indicator's picture: on a pager's page, the pager's.
  TGDIPPicture* IndicatorPicture() const;
  // Docked or free on a page: the page lays its row out again.
  void ArrangePage();
  // A toolbar being freed leaves its page's row while it still is a toolbar.
  void LeavePage();
  void MoveFocusFrom(TWinControl* Sender, bool Forward);
  // The first (or last) control that can take the focus: the compact
  // button while compacted.
  TWinControl* EdgeFocusableControl(bool First) const;
  void ApplyAutoMDIButtons();
  TCustomForm* ActiveMDIChildOfForm() const;
  bool UpdateMDIButtonsShown();
  void PaintMDIButtons(TCanvas* Canvas);
  void PaintMDIButtonFace(TCanvas* Canvas, const TRect& R, bool Hot, bool Pressed);
  void PaintMDIGlyph(TCanvas* Canvas, TMDIButton Button, const TRect& R, TCustomForm* Child);
  // True when the press landed on a button.
  bool MDIMouseDown(TMouseButton Button, int X, int Y);
  void MDIMouseMove(int X, int Y);
  void MDIMouseUp(int X, int Y);
  void MDIMouseLeave();
  void CutCorner(TCanvas* Canvas, int X, int Y, int DX, int DY);
  void PaintCornersAndBorder(TCanvas* Canvas);

  // Menu-bar mode and keyboard menus (OxToolBarMenuBar.cpp).
  // Handles the menu-bar messages; true when the message needs nothing more.
  bool MenuBarMessage(TMessage& Message);
  bool MenuKeyDown(TMessage& Message);
  bool KeyMenuCommand(TMessage& Message);
  bool MenuDialogChar(TMessage& Message);
  void MenuMouseMove(const TPoint& ClientPoint);
  void MenuClosed();
  void MenuTimerTick();
  // Handles the program's messages while menu mode lasts.
  void PumpMenuMode();
  void OpenSwitchedMenu();
  TOxCustomToolBar* ShownItemsHolder();
  void MakeMenuButtons();
  void FreeMenuButtons();
  void LetGoOfMenu();
  // At design time the buttons follow the menu's changes.
  void ListenToMenu();
  void StopListeningToMenu();
  void MenuChangedAtDesign(TMenuItem* Source);
  void ForgetMenuComponent(TComponent* Component);
  // Gives borrowed items back and lets go of the process-wide hooks.
  void ReleaseMenuBarState();
  TOxPopupMenu* BorrowSubItems(TMenuItem* Item);
  void ReturnBorrowedItems();
  TMenuAnchor MenuAnchor(TControl* Button, TPopupMenu* Popup);
  void HighlightButton(TOxCustomToolBarControl* Button);
  void ClearHighlight();
  void HighlightIndex(int Index);
  int HighlightedIndex() const;
  std::vector<TOxCustomToolBarControl*> HighlightableButtons() const;
  TOxCustomToolBarButton* AcceleratorButton(int Key) const;
  bool FMenuMode = false, FKeyboardMode = false, FNoMenuOpen = false;
  bool FDropping = false;
  // Counts the menus dropped; the closed notice carries its menu's number.
  WPARAM FMenuDrop = 0;
  TWeakRef<TOxCustomToolBarButton> FDroppingButton;
  TWeakRef<TOxCustomToolBarButton> FPendingButton;
  TWeakRef<TOxCustomToolBarButton> FSwitchButton;
  std::unique_ptr<TTimer> FMenuTimer;
  TWeakRef<TOxPopupMenu> FBorrowingMenu;
  TWeakRef<TMenuItem> FBorrowedItem;
  TWeakRef<TOxCustomToolBarControl> FDroppedButton;
  // Before the menu's own change handler; another toolbar being designed
  // may chain the menu too, and either may be freed first.
  TEventChain<TObject*, TMenuItem*, bool> FMenuChangeHook;
  // The menu's image list as the toolbar being designed knows it (from its
  // loading on), and the menu's change notices still to pass over once the
  // menu took another.
  TWeakRef<TCustomImageList> FKnownMenuImages;
  int FMenuNoticesToPassOver = 0;

  bool FAllowFloating = true;
  TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
  bool FAutoArrangeButtons = true;
  bool FAutoDockOnClose = false;
  bool FAutoMDIButtons = false;
  bool FAutoOptionMenu = false;
  bool FAutoPositionControls = true;
  bool FLocked = false;
  TSolePart<TFont> FCaptionFont;
  int FCaptionHeight = 16;
  TCaptionPosition FCaptionPosition = TCaptionPosition::cpTop;
  TAlignment FCaptionAlignment = TAlignment::taLeftJustify;
  String FCompactCaption;
  TSolePart<TGDIPPicture> FCompactPicture;
  int FCompactImageIndex = -1;
  bool FShowCaption = false;
  String FHintOptionButton, FHintCloseButton;
  bool FShowRightHandle = true;
  bool FShowClose = true;
  bool FShowOptionIndicator = true;
  TDockableTo FDockableTo{TDockAlign::daLeft, TDockAlign::daTop, TDockAlign::daRight, TDockAlign::daBottom};
  bool FFullSize = false;
  String FTextAutoOptionMenu = "Add or Remove Buttons";
  String FTextOptionMenu = "Options";
  TWeakRef<TCustomOxToolBarStyler> FToolBarStyler;
  TWeakRef<TCustomOxToolBarStyler> FInternalStyler;
  TStylerInEffect FCurrentStyler;
  bool FParentStyler = true;
  TWeakRef<TCustomImageList> FImages;
  TWeakRef<TCustomImageList> FDisabledImages;
  TWeakRef<TMainMenu> FMenu;
  // The menus asked for: one asked for by a handler while another is being
  // taken (or its buttons made) stands, and the earlier taking stops; asking
  // again for the one being taken asks nothing new.
  TWeakRef<TMainMenu> FMenuAsked;
  TRuns FMenuTakings;
  int FMenuTakingsOpen = 0;
  TWeakRef<TPopupMenu> FOptionMenu;
  TSolePart<TGDIPPicture> FOptionPicture, FOptionDisabledPicture;
  bool FParentOptionPicture = true;
  TSolePart<TOxHintInfo> FOfficeHint;
  TSolePart<TPersistence> FPersistence;
  TWeakRef<TOxToolBarCustomizer> FCustomizer;
  TWeakRef<TOxCustomToolBarControl> FActiveDropDownButton;

  // The toolbar's own index of its controls, kept in step both ways: a
  // control that leaves or is freed leaves the lists (CMControlChange,
  // Notification).
  TDbgList<TControl> FItems, FUsage, FOverflow;
  int FRowIndex = -1;
  bool FInternalMove = false;
  int FRowThickness = ToolBarMetrics::DefaultThickness;
  int FFullLength = ToolBarMetrics::MinLength;
  int FFloatingRows = 1;
  bool FLoaded = false;
  bool FCompacted = false;
  // The state last asked for, and whether compacting or expanding runs.
  bool FCompactWish = false;
  bool FCompactRunning = false;
  TWeakRef<TCompactWindow> FCompactWindow;
  TWeakRef<TOxCustomToolBar> FExpandedCopy;
  TWeakRef<TOxGlowButton> FCompactButton;
  TWeakRef<TOxCustomToolBar> FStandsFor;
  bool FContainsFocus = false;
  bool FSavedAutoPosition = true, FSavedAutoSize = true, FSavedAutoArrange = true;
  bool FPositioning = false;
  bool FArranging = false;
  bool FSizing = false;
  int FLayoutHolds = 0;
  // Buttons of a maximised MDI child: minimise, restore, close.
  bool FMDIButtonsShown = false;
  bool FMDIHot[3] = {}, FMDIPressed[3] = {};
};

// Publishes the toolbar's properties; adds no behaviour.
class TOxToolBar : public TOxCustomToolBar {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxToolBar(TComponent* AOwner) : TOxCustomToolBar(AOwner) {}
};

// --- helpers of the toolbar family (the glow face is DrawGlowFaceText) ---

// What a toolbar's menu opens against, from its button (Button, on the
// screen) on a bar docked along Dock. A vertical bar's menu opens beside the
// button, on the side away from the bar's edge, on the other side where
// there is no room; a horizontal bar's hangs under it (stands on it where
// there is no room below), from the button's left edge (right edge for a
// right-to-left menu) as the menu's Alignment puts it. Either way it never
// covers the button: with room on neither side it is cut to the roomier one.
TMenuAnchor ToolBarMenuAnchor(const TRect& Button, TDockAlign Dock, TPopupAlignment Alignment, bool RightToLeft);

// Removes, in place and keeping order, every hint window, toolbar container
// and windowed control that cannot take the focus; a null list is ignored.
void RemoveUnfocusableControls(TDbgList<TControl>* List);

// The focused control is Control or lies inside it (looked for at most 50
// parents up).
bool FocusLiesIn(const TWinControl* Control);

// The key tips of the glow buttons among Items, as a toolbar and the quick
// access toolbar match them: the first button whose tip equals Text
// (whatever the case) answers true and, when enabled and visible, takes the
// focus where it can and is clicked; Candidates grows by the other tips that
// begin with Text, and the rest hide. With ShownOnly a button whose tip does
// not show (on a toolbar that is disabled or hidden) still matches and
// counts, but typing its tip clicks nothing; without, as on the quick access
// toolbar, a button moved off the strip is clicked all the same (its tip is
// typed from memory).
bool MatchGlowButtonShortCutHints(const std::vector<TControl*>& Items, const String& Text, int& Candidates,
                                  bool ShownOnly);
