#pragma once
// One page of a pager: the area below the tab row holding a row of toolbars
// laid out left to right. When the page is too narrow its toolbars compact,
// one by one from the right, into single drop-down buttons; when even those
// do not fit the page scrolls them. The page also carries its tab's caption,
// image, hint, key tip and states, which the pager draws and handles.

#include <memory>

#include "components/office/OxDbgList.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxHintInfo.h"
#include "components/office/OxPager.h"
#include "components/office/OxTabAppearance.h"
#include "framework/controls/Controls.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"

class TOxCustomToolBar;
class TOxPageScrollButton;

class TOxPage : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxPage(TComponent* AOwner);
  ~TOxPage() override;

  // --- published properties ---
  bool AutoPosition() const { return FAutoPosition; }
  void SetAutoPosition(bool Value);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  const String& TabHint() const { return FTabHint; }
  void SetTabHint(const String& Value) { FTabHint = Value; }
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  bool TabEnabled() const { return FTabEnabled; }
  void SetTabEnabled(bool Value);
  TOxHintInfo* OfficeHint() const { return FOfficeHint.Get(); }
  void SetOfficeHint(const TOxHintInfo* Value) { FOfficeHint->Assign(Value); }
  // The key tip of the tab, and where it sits at the tab.
  const String& ShortCutHint() const { return FShortCutHint; }
  void SetShortCutHint(const String& Value) { FShortCutHint = Value; }
  TShortCutHintPos ShortCutHintPos() const { return FShortCutHintPos; }
  void SetShortCutHintPos(TShortCutHintPos Value) { FShortCutHintPos = Value; }
  // -1 without a pager; writes out of range are ignored.
  int PageIndex() const;
  void SetPageIndex(int Value);

  // --- the pager ---
  TOxToolBarPager* Pager() const { return FPager; }
  // Leaves the old pager and joins the new one.
  void SetPager(TOxToolBarPager* Value);
  // A dock panel or a toolbar as the parent raises "Invalid Parent"; a pager
  // or another page of the same pager moves the page there.
  void SetParent(TWinControl* AParent) override;

  // --- the tab, as the pager lays it out ---
  int TabLeft() const { return FTabLeft; }
  void SetTabLeft(int X) { FTabLeft = X; }
  int CaptionWidth() const { return FCaptionWidth; }
  void SetCaptionWidth(int Value) { FCaptionWidth = Value; }
  int FullCaptionWidth() const { return FFullCaptionWidth; }
  void SetFullCaptionWidth(int Value) { FFullCaptionWidth = Value; }
  // Caption width plus the pager's working margins.
  int GetTabWidth() const;
  bool IsInTabGroup() const;
  // The group of the page's tab while the page is its pager's active page;
  // null otherwise. The page and its toolbars then wear the group's look.
  const TTabGroupItem* ActiveTabGroup() const;
  bool IsShortened() const { return FCaptionWidth < FFullCaptionWidth; }

  TTimer* FadeTimer() const { return FFadeTimer; }
  // Creates the fade timer (owned by Owner) on first use.
  TTimer* NeedFadeTimer(TComponent* Owner);
  void FreeFadeTimer();
  int FadeStep = 0;
  int HotPosition = 0;
  int SelectionPosition = 0;
  TTabFadeMode FadeMode = tfHot;

  // --- toolbars ---
  int GetToolBarCount() const { return FToolBars.Count(); }
  // Null for an index out of range.
  TOxCustomToolBar* GetToolBar(int Index) const;
  TOxCustomToolBar* GetFirstToolBar(bool VisibleOnly) const;
  // -1 when not listed.
  int IndexOfToolBar(const TOxCustomToolBar* ToolBar) const;
  // Moves a listed toolbar to Index (clamped to the list) and arranges the row.
  void MoveToolBar(TOxCustomToolBar* ToolBar, int Index);
  // -1 when already listed.
  int AddToolBar(TOxCustomToolBar* Control);
  void RemoveToolBar(TOxCustomToolBar* Control);
  // The page's visible toolbars (all at design time) ordered by Left.
  void GetToolBarsByLeft(TDbgList<TOxCustomToolBar>& List) const;
  // From 3 pixels in, 3 pixels apart, 3 pixels from the top and bottom.
  void ArrangeToolBars();
  void InvalidateToolBars();
  // Compacts toolbars from the right while the row is too wide and expands
  // them from the left while there is room (OxPageToolBars.cpp).
  void CompactToolBars();
  // The scroll state of a row of compacted toolbars that still overflows.
  void ResetToolBarScroll();
  void UpdateToolBarScroll();
  // -1 or +1; answers the steps done, negative backward.
  int ScrollToolBars(int Delta);
  void ScrollToToolBar(int Index);
  const TATBTabScroller& ToolBarScroller() const { return FScroller; }
  int FirstShownToolBar() const { return FFirstShownToolBar; }
  TOxPageScrollButton* ToolBarScrollButton(bool Right) const { return Right ? FRightScroller : FLeftScroller; }

  // --- key tips ---
  // Only for a tab that is enabled and visible.
  void ShowTabShortCutHint();
  void HideTabShortCutHint();
  bool TabKeyTipShown() const;
  // The key tips of the page's toolbars; the page holds the mouse meanwhile.
  void ShowShortCutHints();
  void HideShortCutHints();
  bool KeyTipMode() const { return FKeyTipMode; }
  // The toolbars in turn until one clicks a button whose key tip is Text;
  // with no match and no tip left to type, key-tip mode ends with a beep.
  bool MatchShortCutHint(const String& Text);
  // One more character of the key tip typed in the page; a match ends the
  // page's key-tip mode.
  void TypeKeyTip(char Key);

protected:
  void Loaded() override;
  void ReadState(TReader* Reader) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Paint() override;
  void WMSize(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMControlChange(TMessage& Message) override;

private:
  friend class TOxToolBarPager;
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  void PagerChanged(bool Remeasure);
  // Before the first listed toolbar with a greater Left, else at the end;
  // each toolbar once.
  static void InsertByLeft(TDbgList<TOxCustomToolBar>& List, TOxCustomToolBar* ToolBar);
  // The page look, or the tab group's while the page is active and its tab
  // in a group.
  const TVistaBackground& FaceAppearance() const;
  void PaintRoundedCorners(TCanvas* Canvas);
  TRect TabShortCutHintBounds(const TShortCutHintWindow* Window) const;
  void FreeTabShortCutHint();
  // One toolbar compacted or expanded; false when none could change.
  bool CompactOneToolBar(const TDbgList<TOxCustomToolBar>& Bars);
  void VisibleToolBars(TDbgList<TOxCustomToolBar>& List) const;
  int ToolBarFitCount(int Start, bool Forward, int* LastFitting = nullptr) const;
  void UpdateToolBarScrollButton(TWeakRef<TOxPageScrollButton>& Button, bool Needed, bool Right);
  void MoveToolBarsBy(int Delta);

  bool FAutoPosition = true;
  String FCaption;
  int FImageIndex = -1;
  String FTabHint;
  bool FTabVisible = true;
  bool FTabEnabled = true;
  TSolePart<TOxHintInfo> FOfficeHint;
  TDbgList<TOxCustomToolBar> FToolBars;
  TWeakRef<TOxToolBarPager> FPager;
  int FTabLeft = 0, FCaptionWidth = 0, FFullCaptionWidth = 0;
  TWeakRef<TTimer> FFadeTimer;
  bool FArranging = false;
  bool FReparenting = false;
  // Counts the moves to another pager begun, so that a move a handler begins
  // on the way stops the one it interrupted.
  unsigned FPagerMoves = 0;
  String FShortCutHint;
  TShortCutHintPos FShortCutHintPos = TShortCutHintPos::shpTop;
  TWeakRef<TShortCutHintWindow> FTabHintWindow;
  bool FKeyTipMode = false;
  String FTypedText;
  TATBTabScroller FScroller;
  int FFirstShownToolBar = 0;
  TWeakRef<TOxPageScrollButton> FLeftScroller;
  TWeakRef<TOxPageScrollButton> FRightScroller;
};
