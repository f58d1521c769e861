#pragma once
// The tab strip: a self-drawn control that lays a list of tabs out in one or
// more rows along one of its edges, draws them in one of five outline shapes
// with a card joined to the selected tab, and selects tabs by mouse, keys and
// accelerators. It knows nothing of pages; a descendant fills its tab list.
// Tabs that do not fit a single row scroll with a small scroller; a close
// button and a tab-list menu button can sit beside it, and tabs can be
// dragged to another place.

#include <memory>
#include <vector>

#include "components/controls/EcCommon.h"
#include "components/controls/EcTabShapes.h"
#include "framework/controls/Controls.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/ImgList.h"

enum TEcHorizontalAlignment { haLeft, haCenter, haRight };
enum TEcVerticalAlignment { vaTop, vaCenter, vaBottom };
enum TEcImagePosition { ipLeft, ipTop, ipRight, ipBottom, ipBack, ipStretch };
enum TEcTabHotTrackStyle { htsTab, htsText };
enum TEcTextStyle { tsHotTrack, tsSelected, tsUnselected, tsDisabledHighlight, tsDisabledShadow };

class TEcCustomTabControl;
class TEcTabScroller;
class TEcTabCloseButton;
class TEcTabMenuButton;

// One tab.
class TEcTabData : public TPersistent {
public:
  String Caption;
  TColor Color = clBtnFace;
  int DisabledImageIndex = -1;
  bool Enabled = true;
  String Hint;
  int ImageIndex = -1;
  bool Visible = true;
  // Set by the layout.
  TRect LayoutRect;
  int Row = 0;

  void AssignFrom(const TPersistent* Source) override;
};

class TEcTabDataList : public TPersistent {
public:
  ~TEcTabDataList() override { Clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TEcTabData* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  void Add(std::unique_ptr<TEcTabData> Item) { FItems.push_back(std::move(Item)); }
  void Clear() { FItems.clear(); }
  void Replace(int Index, std::unique_ptr<TEcTabData> Item) { FItems.at(static_cast<size_t>(Index)) = std::move(Item); }
  void AssignFrom(const TPersistent* Source) override;

private:
  std::vector<std::unique_ptr<TEcTabData>> FItems;
};

// A set of colours whose every change repaints the owning tab strip.
class TEcTabColorSet : public TPersistent {
public:
  explicit TEcTabColorSet(TEcCustomTabControl* Owner) : FOwner(Owner) {}

protected:
  void Change(TColor& Field, TColor Value);

private:
  TEcCustomTabControl* FOwner;  // raw: owner: the tab control whose colours these are, which frees them
};

class TEcTabColors : public TEcTabColorSet {
  VORNAXIS_CLASS_INFO

public:
  using TEcTabColorSet::TEcTabColorSet;
  TColor HighlightBar() const { return FHighlightBar; }
  void SetHighlightBar(TColor Value) { Change(FHighlightBar, Value); }
  TColor Shadow() const { return FShadow; }
  void SetShadow(TColor Value) { Change(FShadow, Value); }
  TColor Unselected() const { return FUnselected; }
  void SetUnselected(TColor Value) { Change(FUnselected, Value); }
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FHighlightBar = clHighlight;
  TColor FShadow = clBtnFace;
  TColor FUnselected = clWindow;
};

class TEcTextColors : public TEcTabColorSet {
  VORNAXIS_CLASS_INFO

public:
  using TEcTabColorSet::TEcTabColorSet;
  TColor DisabledHighlight() const { return FDisabledHighlight; }
  void SetDisabledHighlight(TColor Value) { Change(FDisabledHighlight, Value); }
  TColor DisabledShadow() const { return FDisabledShadow; }
  void SetDisabledShadow(TColor Value) { Change(FDisabledShadow, Value); }
  TColor Selected() const { return FSelected; }
  void SetSelected(TColor Value) { Change(FSelected, Value); }
  TColor Unselected() const { return FUnselected; }
  void SetUnselected(TColor Value) { Change(FUnselected, Value); }
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FDisabledHighlight = clBtnHighlight;
  TColor FDisabledShadow = clBtnShadow;
  TColor FSelected = clBtnText;
  TColor FUnselected = clBtnText;
};

using TEcTabChangingEvent = std::function<void(TObject* Sender, int NewIndex, bool& AllowChange)>;
using TEcTabCloseEvent = std::function<void(TObject* Sender, bool& AllowClose)>;
using TEcTabOrderChangeEvent = std::function<void(TObject* Sender, int OldIndex, int NewIndex)>;
using TEcGetTextColorEvent =
    std::function<void(TObject* Sender, int Index, TEcTextStyle Style, TColor& Color, bool& Handled)>;
using TEcPaintBackgroundEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& R, bool& Handled)>;
using TEcPaintCardBackgroundEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, int Row, const TRect& R, bool& Handled)>;
using TEcPaintTabBackgroundEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, int Index, const TRect& R, bool& Handled)>;

class TEcCustomTabControl : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcCustomTabControl(TComponent* AOwner);
  ~TEcCustomTabControl() override;

  TEcTabDataList* GetTabData() const { return FTabData.Get(); }

  // --- layout ---
  bool AlignTabs() const { return FAlignTabs; }
  virtual void SetAlignTabs(bool Value);
  bool BoldCurrentTab() const { return FBoldCurrentTab; }
  virtual void SetBoldCurrentTab(bool Value) { Relays(FBoldCurrentTab, Value); }
  int CutCornerSize() const { return FCutCornerSize; }
  virtual void SetCutCornerSize(int Value);
  TEcHorizontalAlignment ImageAlignment() const { return FImageAlignment; }
  virtual void SetImageAlignment(TEcHorizontalAlignment Value) { Relays(FImageAlignment, Value); }
  TEcVerticalAlignment ImageAlignmentVertical() const { return FImageAlignmentVertical; }
  virtual void SetImageAlignmentVertical(TEcVerticalAlignment Value) { Relays(FImageAlignmentVertical, Value); }
  int ImageMargin() const { return FImageMargin; }
  virtual void SetImageMargin(int Value) { RelaysUnlessNegative(FImageMargin, Value); }
  TEcImagePosition ImagePosition() const { return FImagePosition; }
  virtual void SetImagePosition(TEcImagePosition Value) { Relays(FImagePosition, Value); }
  TCustomImageList* Images() const { return FImages; }
  virtual void SetImages(TCustomImageList* Value);
  int Margin() const { return FMargin; }
  virtual void SetMargin(int Value) { RelaysUnlessNegative(FMargin, Value); }
  bool MultiLine() const { return FMultiLine; }
  virtual void SetMultiLine(bool Value) { Relays(FMultiLine, Value); }
  int RowIndent() const { return FRowIndent; }
  virtual void SetRowIndent(int Value) { Relays(FRowIndent, Value); }
  int RowOverlap() const { return FRowOverlap; }
  virtual void SetRowOverlap(int Value) { Relays(FRowOverlap, Value); }
  bool ShowCardFrame() const { return FShowCardFrame; }
  virtual void SetShowCardFrame(bool Value) { Relays(FShowCardFrame, Value); }
  bool ShowFullFrame() const { return FShowFullFrame; }
  virtual void SetShowFullFrame(bool Value);
  bool ShowShadow() const { return FShowShadow; }
  virtual void SetShowShadow(bool Value);
  bool SoftCorners() const { return FSoftCorners; }
  virtual void SetSoftCorners(bool Value) { Relays(FSoftCorners, Value); }
  int TabHeight() const { return FTabHeight; }
  virtual void SetTabHeight(int Value) { RelaysUnlessNegative(FTabHeight, Value); }
  int TabWidth() const { return FTabWidth; }
  virtual void SetTabWidth(int Value) { RelaysUnlessNegative(FTabWidth, Value); }
  TEcTabOrientation TabOrientation() const { return FTabOrientation; }
  virtual void SetTabOrientation(TEcTabOrientation Value);
  int TabOverlap() const { return FTabOverlap; }
  virtual void SetTabOverlap(int Value) { Relays(FTabOverlap, Value); }
  TEcTabSequence TabSequence() const { return FTabSequence; }
  virtual void SetTabSequence(TEcTabSequence Value) { Relays(FTabSequence, Value); }
  TEcTabStyle TabStyle() const { return FTabStyle; }
  virtual void SetTabStyle(TEcTabStyle Value) { Relays(FTabStyle, Value); }
  TEcHorizontalAlignment TextAlignment() const { return FTextAlignment; }
  virtual void SetTextAlignment(TEcHorizontalAlignment Value) { Relays(FTextAlignment, Value); }
  TEcVerticalAlignment TextAlignmentVertical() const { return FTextAlignmentVertical; }
  virtual void SetTextAlignmentVertical(TEcVerticalAlignment Value) { Relays(FTextAlignmentVertical, Value); }
  TOrientation TextOrientation() const { return FTextOrientation; }
  virtual void SetTextOrientation(TOrientation Value);
  int FixedDimension() const { return FFixedDimension; }
  int RowCount() const { return FRowCount; }

  // --- look ---
  TColor BackgroundColor() const { return FBackgroundColor; }
  virtual void SetBackgroundColor(TColor Value);
  bool ParentBackgroundColor() const { return FParentBackgroundColor; }
  virtual void SetParentBackgroundColor(bool Value);
  TColor FlatColor() const { return FFlatColor; }
  virtual void SetFlatColor(TColor Value);
  int FlatColorAdjustment() const { return FFlatColorAdjustment; }
  virtual void SetFlatColorAdjustment(int Value);
  TColor FrameColor() const { return AdjustColorLuminance(FFlatColor, FFlatColorAdjustment); }
  bool HotTrack() const { return FHotTrack; }
  virtual void SetHotTrack(bool Value);
  TColor HotTrackColor() const { return FHotTrackColor; }
  virtual void SetHotTrackColor(TColor Value) { Repaints(FHotTrackColor, Value); }
  TEcHotTrackColorType HotTrackColorType() const { return FHotTrackColorType; }
  virtual void SetHotTrackColorType(TEcHotTrackColorType Value) { Repaints(FHotTrackColorType, Value); }
  TEcTabHotTrackStyle HotTrackStyle() const { return FHotTrackStyle; }
  virtual void SetHotTrackStyle(TEcTabHotTrackStyle Value) { Repaints(FHotTrackStyle, Value); }
  bool ShowFocusRect() const { return FShowFocusRect; }
  virtual void SetShowFocusRect(bool Value);
  bool TabHints() const { return FTabHints; }
  virtual void SetTabHints(bool Value);
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value) { Repaints(FTransparent, Value); }
  bool UseColoredTabs() const { return FUseColoredTabs; }
  virtual void SetUseColoredTabs(bool Value) { Repaints(FUseColoredTabs, Value); }
  bool UseGradients() const { return FUseGradients; }
  virtual void SetUseGradients(bool Value) { Repaints(FUseGradients, Value); }
  TEcTabColors* TabColors() const { return FTabColors.Get(); }
  void SetTabColors(const TEcTabColors* Value) { FTabColors->Assign(Value); }
  TEcTextColors* TextColors() const { return FTextColors.Get(); }
  void SetTextColors(const TEcTextColors* Value) { FTextColors->Assign(Value); }

  // --- buttons and dragging ---
  bool AllowTabDragging() const { return FAllowTabDragging; }
  void SetAllowTabDragging(bool Value) { FAllowTabDragging = Value; }
  bool ShowCloseButton() const { return FShowCloseButton; }
  virtual void SetShowCloseButton(bool Value);
  bool ShowMenuButton() const { return FShowMenuButton; }
  virtual void SetShowMenuButton(bool Value);
  TEcTabScroller* Scroller() const { return FScroller; }
  // The controls placed on it stream with it; its own buttons do not.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TEcTabCloseButton* CloseButton() const { return FCloseButton; }
  TEcTabMenuButton* MenuButton() const { return FMenuButton; }

  // --- selection ---
  int TabIndex() const { return FTabIndex; }
  virtual void SetTabIndex(int Value);
  int FirstShownTab() const { return FFirstShownTab; }
  bool ScrollingNeeded() const { return FScrollingNeeded; }
  int TabAtPoint(int X, int Y);
  bool CanSelectTab(int Index);
  // Moves the first shown tab by one.
  void ScrollTabs(bool Forward);
  bool IsTabShown(int Index) const;

  void LayoutTabs();
  void EnsureLayout();
  // Tabs may move: the hot tab is found again by the next pointer motion.
  virtual void RequestLayout() {
    FHotTab = -1;
    SetLayoutDirty(true);
  }
  virtual void InvalidateTabs();

  // --- geometry (client coordinates unless said otherwise) ---
  TRect GetTabAreaRect() const;
  TRect GetCardRect(int Row) const;
  TRect GetTabLayoutRect(int Index) const;
  TRect GetTabClientRect(int Index) const;
  TPoint LogicalToClient(TPoint P) const;
  std::vector<TPoint> GetTabOutlinePoints(int Index) const;
  // The region of a tab's outline; owned by the cache.
  HRGN GetTabRegion(int Index);
  int GetButtonSize() const;
  // The room along the strip left for tabs.
  int TabRoom(int Rows) const;

  TEcTabChangingEvent OnChanging;
  TNotifyEvent OnChange;
  TNotifyEvent OnPageChange;
  TNotifyEvent OnTabClick;
  TEcTabCloseEvent OnClose;
  TEcTabOrderChangeEvent OnTabOrderChange;
  TEcGetTextColorEvent OnGetTextColor;
  TEcPaintBackgroundEvent OnPaintBackground;
  TEcPaintCardBackgroundEvent OnPaintCardBackground;
  TEcPaintTabBackgroundEvent OnPaintTabBackground;

  // Called by the buttons.
  void ScrollerUpRightClick(TObject* Sender);
  void ScrollerDownLeftClick(TObject* Sender);
  void CloseButtonClick(TObject* Sender);
  // Places the close button, the menu button and the scroller at the strip's end.
  void PositionButtons();
  // Whether the scroller half toward the strip's start or end has tabs left.
  bool CanScrollBackward() const { return FFirstShownTab > FirstVisibleTab(); }
  bool CanScrollForward() const;

protected:
  virtual void DoChanging(int NewIndex, bool& AllowChange);
  // Where the tab the changing handler approved at Index stands once the
  // handler returned, -1 when it is gone: the handler may take tabs away.
  virtual int ApprovedTabIndex(int Index) const;
  // Whether the selection differs from the one the change handlers last
  // heard of (OldIndex: the index this selection started from), and takes
  // it as heard of. Here the tab's number decides.
  virtual bool TakeSelectionChange(int OldIndex) { return FTabIndex != OldIndex; }
  virtual void DoGetTextColor(int Index, TEcTextStyle Style, TColor& Color, bool& Handled);
  virtual void DoTabClick();
  virtual void DoPaintBackground(TCanvas* ACanvas, const TRect& R, bool& Handled);
  virtual void DoPaintCardBackground(TCanvas* ACanvas, int Row, const TRect& R, bool& Handled);
  virtual void DoPaintTabBackground(TCanvas* ACanvas, int Index, const TRect& R, bool& Handled);
  virtual void DrawDragArrows(const TRect& R);
  virtual void CloseActiveTab() {}
  virtual void MoveActiveTab(int NewIndex) { (void)NewIndex; }
  virtual void DoChange();
  virtual void DoPageChange();
  virtual void HideAllTabs() {}
  virtual void ShowAllTabs() {}
  void DoClose();
  virtual void SetLayoutDirty(bool Value);
  virtual void SetCardVisible(bool Value);
  virtual void SetRowCount(int Value) { FRowCount = Value; }
  virtual void SetRegionCacheCapacity(int Value);
  // Selects an index already approved (no OnChanging).
  void SelectApproved(int Index);

  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void DefineProperties(TFiler* Filer) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void WMSize(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_WANTARROWS; }
  void WMTimer(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMParentColorChanged(TMessage& Message) override;

  // The arrowhead rectangle that marks where a tab dragged onto Target lands.
  TRect DragArrowsRect(int Target) const;
  bool ArrowsShown() const { return FArrowsShown; }
  TRect ArrowsRect() const { return FArrowsRect; }
  // One tick of the drag-scroll timer, with the cursor in client coordinates.
  void DragScrollStep(TPoint Cursor);

  bool IsLoadingOrReading() const;
  bool SideTabs() const { return FTabOrientation == toLeft || FTabOrientation == toRight; }
  bool InternalSelect() const { return FInternalSelect; }

private:
  friend class TEcTabColorSet;
  template <typename T>
  void Relays(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) RequestLayout();
  }
  void RelaysUnlessNegative(int& Field, int Value) {
    if (Value >= 0) Relays(Field, Value);
  }
  template <typename T>
  void Repaints(T& Field, const T& Value) {
    if (ChangeValue(Field, Value)) InvalidateTabs();
  }

  // Layout
  // A caption's lines, split at CR LF.
  static std::vector<String> CaptionLines(const String& Caption);
  TRect DrawRect() const;
  int TabAreaDepth() const;
  int StripLength() const;
  TEcTabShape Shape() const;
  TSize TextSize(const String& Caption, bool Bold) const;
  TSize ImageSize(const TEcTabData* Tab) const;
  TSize ContentSize(const TEcTabData* Tab) const;
  TSize MinimumSize() const;
  std::vector<int> VisibleTabs() const;
  int FirstVisibleTab() const;
  int LastVisibleTab() const;
  int ScrollOffset() const;
  int ButtonRoom() const;
  TRect ChildrenRect() const;
  void ComputeScrolling();
  void ChooseTabIndex();
  void BringSelectedRowToFront();
  void RealignIfMoved();

  // Painting
  void PaintOverBackground(TCanvas* C, const TRect& Background, bool Handled);
  void PaintTabsAndCards(TCanvas* C);
  void PaintCard(TCanvas* C, int Row);
  void PaintTab(TCanvas* C, int Index);
  void PaintTabBackground(TCanvas* C, int Index, const TRect& R);
  void PaintTabContent(TCanvas* C, int Index, const TRect& R);
  TRect ContentRect(const TRect& R) const;
  TColor CaptionColor(int Index, TEcTextStyle Style, TColor Fallback);
  void PaintBar(TCanvas* C, const TRect& R, TColor Color);
  void PaintCaption(TCanvas* C, const TEcTabData* Tab, TRect R, TColor Color, bool Bold);
  void DrawAccelText(TCanvas* C, int X, int Y, const String& Line);
  void AddTabOutlineCommands(int Index);
  void AddCardOutlineCommands(int Row);
  void AddShadowCommands(const TRect& Card);
  void ExecuteCommands(TCanvas* C);

  // Input
  int SearchSelectable(int Start, int Step, int Fallback);
  void StepSelection(bool Forward);
  void EndHotTrack();
  void StopHotTrackTimer();
  void EraseDragArrows();
  // The arrowhead of R's size combined with the screen by XOR at TopLeft
  // (screen coordinates): drawn twice at one place, it is gone.
  void InvertDragArrows(const TPoint& TopLeft, const TRect& R);
  void DragScrollTimerTick(TObject* Sender);

  void CreateScroller();
  void CreateCloseButton();
  void CreateMenuButton();
  void PassFrameColor();
  void ImagesChanged(TObject*) { InvalidateTabs(); }
  void ReadFixedDimension(TReader* Reader);
  void WriteFixedDimension(TWriter* Writer);

  TSolePart<TEcTabDataList> FTabData;
  std::unique_ptr<TEcTabRegionCache> FRegionCache;
  TSolePart<TEcTabColors> FTabColors;
  TSolePart<TEcTextColors> FTextColors;
  std::unique_ptr<TFont> FTabFont;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  std::unique_ptr<TBitmap> FOffscreen;
  std::vector<int> FCommands;

  bool FAlignTabs = false;
  bool FAllowTabDragging = false;
  TColor FBackgroundColor = clBtnFace;
  bool FBoldCurrentTab = false;
  int FCutCornerSize = 6;
  TColor FFlatColor = clBtnShadow;
  int FFlatColorAdjustment = 0;
  bool FHotTrack = true;
  TColor FHotTrackColor = 0x149BF0;  // RGB (240, 155, 20)
  TEcHotTrackColorType FHotTrackColorType = htctActual;
  TEcTabHotTrackStyle FHotTrackStyle = htsTab;
  TEcHorizontalAlignment FImageAlignment = haCenter;
  TEcVerticalAlignment FImageAlignmentVertical = vaCenter;
  int FImageMargin = 2;
  TEcImagePosition FImagePosition = ipLeft;
  TWeakRef<TCustomImageList> FImages;
  int FMargin = 0;
  bool FMultiLine = false;
  bool FParentBackgroundColor = true;
  int FRowIndent = 5;
  int FRowOverlap = 5;
  bool FShowCardFrame = true;
  bool FShowCloseButton = false;
  bool FShowFocusRect = true;
  bool FShowFullFrame = true;
  bool FShowMenuButton = false;
  bool FShowShadow = true;
  bool FSoftCorners = false;
  int FTabHeight = 0;
  bool FTabHints = false;
  int FTabIndex = -1;
  TEcTabOrientation FTabOrientation = toTop;
  int FTabOverlap = -1;
  TEcTabSequence FTabSequence = tsStandard;
  TEcTabStyle FTabStyle = tsSingleSlant;
  int FTabWidth = 0;
  TEcHorizontalAlignment FTextAlignment = haCenter;
  TEcVerticalAlignment FTextAlignmentVertical = vaCenter;
  TOrientation FTextOrientation = orHorizontal;
  bool FTransparent = false;
  bool FUseColoredTabs = false;
  bool FUseGradients = true;

  bool FLayoutDirty = true;
  // Counts the layouts asked for: a paint sees a handler change the tabs under it.
  unsigned FLayoutRequests = 0;
  bool FCardVisible = true;
  int FFixedDimension = 0;
  int FRowCount = 1;
  int FFirstShownTab = 0;
  bool FScrollingNeeded = false;
  int FHotTab = -1;
  bool FHotTrackTimerRunning = false;
  String FSavedHint;
  int FMouseDownTab = -1;
  bool FTabsOnlyRepaint = false;
  bool FPaintedOnce = false;
  bool FInternalSelect = false;
  TRect FChildrenRect;

  int FLastDragOverTab = -1;
  bool FArrowsShown = false;
  TRect FArrowsRect;
  TPoint FArrowsAt;  // FArrowsRect's top left on the screen when it was drawn
  std::unique_ptr<TTimer> FDragScrollTimer;

  // Made and owned by the tab control as they are needed; a program may
  // free one first, which the control then goes without.
  TWeakRef<TEcTabScroller> FScroller;
  TWeakRef<TEcTabCloseButton> FCloseButton;
  TWeakRef<TEcTabMenuButton> FMenuButton;
};
