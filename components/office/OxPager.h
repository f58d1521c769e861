#pragma once
// The ribbon-style container of the toolbar family: a control along the top
// of a form showing a caption bar (with an optional quick access toolbar and
// caption buttons), a row of tabs (optionally under coloured tab-group
// headers) and, below them, the one page of toolbars whose tab is active.
//
// The class is implemented in several sources: OxPager.cpp (properties,
// pages, geometry, mouse, styler, lifecycle), OxPagerTabs.cpp (measuring,
// squeezing, scrolling and painting the tabs and tab groups) and
// OxPagerCaption.cpp (the caption bar, its buttons and the MDI buttons).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "components/office/GDIPicture.h"
#include "components/office/OxAppearance.h"
#include "components/office/OxDbgList.h"
#include "components/office/OxHintInfo.h"
#include "components/office/OxTabAppearance.h"
#include "components/office/OxTextPaint.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/core/EnumSet.h"
#include "framework/core/EventChain.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"

class TOxPage;
class TOxGlowButton;
class TOxPageScrollButton;
class TShortCutHintWindow;

VORNAXIS_EXCEPTION(EOxPagerError, Exception)

// The fade a pager tab runs: hover, selection, none.
enum TTabFadeMode { tfHot, tfSelection, tfIdle };

enum class TCaptionButton { cbClose, cbMinimize, cbMaximize };
using TCaptionButtons = TEnumSet<TCaptionButton>;
// FromPage and ToPage are page indexes; AllowChange enters True.
using TTabChangingEvent = std::function<void(TObject* Sender, int FromPage, int ToPage, bool& AllowChange)>;

// What a pager asks of the quick access toolbar placed on it (the toolbar
// implements this; the pager finds it among its children).
class IPagerQuickAccessBar {
public:
  // A styler change code, passed on as the pager receives it.
  virtual void PagerStylerChanged(int Code) = 0;
  // The pager was resized or its caption changed: re-position inside
  // GetQuickAccessToolBarRect, move overflowing controls, re-arrange.
  virtual void PagerResized() = 0;
  // Key tips of its glow buttons.
  virtual void ShowShortCutHints() = 0;
  virtual void HideShortCutHints() = 0;
  // True when a button's key tip equals Text (the button was clicked);
  // Candidates grows by the buttons whose key tip still begins with Text.
  virtual bool MatchShortCutHint(const String& Text, int& Candidates) = 0;

protected:
  ~IPagerQuickAccessBar() = default;
};

// The caption bar's settings; each change is told through OnChange.
class TOxPageCaption : public TOxSettingsRecord {
  VORNAXIS_CLASS_INFO

public:
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { Update(FCaption, Value); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { Update(FVisible, Value); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { Update(FHeight, Value); }
  // The text starts this far from the left.
  int Indent() const { return FIndent; }
  void SetIndent(int Value) { Update(FIndent, Value); }
  // Pixels kept free at the right end. Only the pager's caption buttons
  // change it, and they are placed already: no notice.
  int RightReserve() const { return FRightReserve; }
  void SetRightReserve(int Value) { FRightReserve = Value; }
  // Caption and Height are copied silently, Visible and Indent through
  // their setters.
  void AssignFrom(const TPersistent* Source) override;

private:
  String FCaption;
  bool FVisible = true;
  int FHeight = 27;
  int FIndent = 100;
  int FRightReserve = 0;
};

class TOxToolBarPager : public TCustomControl, public IToolBarStylerClient {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxToolBarPager(TComponent* AOwner);
  ~TOxToolBarPager() override;

  // --- published properties ---
  TOxPage* ActivePage() const;
  // Ignored for a page that is not the pager's.
  void SetActivePage(TOxPage* Value);
  TAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TAntiAlias Value);
  bool AutoMDIButtons() const { return FAutoMDIButtons; }
  void SetAutoMDIButtons(bool Value);
  // The caption bar lets the user drag the form.
  bool CanMove() const { return FCanMove; }
  void SetCanMove(bool Value) { FCanMove = Value; }
  TOxPageCaption* Caption() const { return FCaption.Get(); }
  void SetCaption(const TOxPageCaption* Value) { FCaption->Assign(Value); }
  TCaptionButtons CaptionButtons() const { return FCaptionButtons; }
  void SetCaptionButtons(TCaptionButtons Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  TTabGroups* TabGroups() const { return FTabGroups.Get(); }
  void SetTabGroups(const TTabGroups* Value) { FTabGroups->Assign(Value); }
  TATBTabSettings* TabSettings() const { return FTabSettings.Get(); }
  void SetTabSettings(const TATBTabSettings* Value) { FTabSettings->Assign(Value); }
  // A TOxPopupMenu also gets the styler's menu styler.
  void SetPopupMenu(TPopupMenu* Value);
  TCustomOxToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
  void SetToolBarStyler(TCustomOxToolBarStyler* Value);
  bool ShowNonSelectedTabs() const { return FShowNonSelectedTabs; }
  void SetShowNonSelectedTabs(bool Value);
  bool ShowTabHint() const { return FShowTabHint; }
  void SetShowTabHint(bool Value) { FShowTabHint = Value; }
  TOxHintInfo* OfficeHint() const { return FOfficeHint.Get(); }
  void SetOfficeHint(const TOxHintInfo* Value) { FOfficeHint->Assign(Value); }
  String Version() const;
  void SetVersion(const String&) {}
  // Negative values are ignored.
  int PageLeftMargin() const { return FPageLeftMargin; }
  void SetPageLeftMargin(int Value);
  int PageRightMargin() const { return FPageRightMargin; }
  void SetPageRightMargin(int Value);
  TGDIPPicture* OptionPicture() const { return FOptionPicture.Get(); }
  void SetOptionPicture(const TGDIPPicture* Value);
  TGDIPPicture* OptionDisabledPicture() const { return FOptionDisabledPicture.Get(); }
  void SetOptionDisabledPicture(const TGDIPPicture* Value);

  // --- events ---
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  // Sender is the caption button clicked.
  TNotifyEvent OnCloseButtonClick;
  TNotifyEvent OnMinButtonClick;
  TNotifyEvent OnMaxButtonClick;

  // A dock panel, a toolbar, a pager or a page as the parent raises
  // "Invalid Parent".
  void SetParent(TWinControl* AParent) override;

  // --- pages (called by the pages) ---
  // Answers the page's index.
  int AddPage(TOxPage* Page);
  void RemovePage(TOxPage* Page);
  // Ignored for indexes out of range; the active page stays active.
  void MovePage(int CurIndex, int NewIndex);
  int GetPageCount() const { return FPages.Count(); }
  // Raises the list's error for a bad index.
  TOxPage* GetPage(int Index) const { return FPages.Items(Index); }
  int IndexOfPage(const TOxPage* Page) const;
  int ActivePageIndex() const { return FActivePageIndex; }
  void SetActivePageIndex(int Index);
  void SelectPage(int Index);
  // The next page, wrapping, whose tab is visible and enabled.
  void SelectNextPage(bool Forward);

  // --- geometry (client coordinates; none is all -1) ---
  TRect GetCaptionRect() const;
  TRect GetTabRowRect() const;
  TRect GetTabsAreaRect() const;
  TRect GetPageRect() const;
  TRect GetQuickAccessToolBarRect() const;
  TRect GetTabRect(int Index) const;
  TRect GetTabRect(const TOxPage* Page) const { return GetTabRect(IndexOfPage(Page)); }
  // Clipped across to the tabs area; none when wholly outside.
  TRect GetVisibleTabRect(const TOxPage* Page) const;
  // The whole tab row for an index out of range.
  void InvalidateTab(int Index);
  // The lowest page index whose tab holds the point, -1 when none.
  int TabAtPos(int X, int Y) const;
  // The tab group holding the tab, -1 when none.
  int FindTabGroup(int Index) const;

  // --- tabs (OxPagerTabs.cpp) ---
  void UpdateTabSettings();
  void ArrangeTabs();
  void ResetTabScroll();
  // -1 or +1 steps; answers the steps done, negative backward.
  int ScrollTabs(int Delta);
  const TATBTabScroller& TabScroller() const { return FTabScroller; }
  int FirstShownTab() const { return FFirstShownTab; }
  int TabSpacing() const { return FSpacing; }
  int TabLeftMargin(bool Grouped) const { return Grouped ? FGroupLeftMargin : FLeftMargin; }
  int TabRightMargin(bool Grouped) const { return Grouped ? FGroupRightMargin : FRightMargin; }
  int HotTab() const { return FHotTab; }
  int PressedTab() const { return FPressedTab; }
  TOxPageScrollButton* TabScrollButton(bool Right) const { return Right ? FRightScroller : FLeftScroller; }
  // A fade step of a page's tab (its timer's tick).
  void TabFadeTick(TOxPage* Page);

  // --- caption bar (OxPagerCaption.cpp) ---
  void UpdateCaptionButtons(bool RebuildGlyphs);
  TRect GetCaptionButtonsRect() const;
  void UpdateMDIButtons(bool RebuildGlyphs);
  TOxGlowButton* CaptionButton(TCaptionButton Which) const;

  // --- styler ---
  // The styler in effect: ToolBarStyler, else the pager's own. Never null.
  TCustomOxToolBarStyler* CurrentStyler() const { return FCurrentStyler; }
  void StylerChanged(int Code);
  // The strip on the pager, known through its control: it reads null as
  // soon as the strip starts to go, before its window does.
  IPagerQuickAccessBar* QuickAccessToolBar() const {
    return dynamic_cast<IPagerQuickAccessBar*>(FQuickAccessControl.Get());
  }

  bool HasLoaded() const { return FLoaded; }

  // --- key tips (OxPagerKeyTips.cpp) ---
  // Key tips at every tab, quick access button and shape button; the pager
  // holds the mouse while they show.
  void ShowShortCutHints();
  // With AlsoPages the pages' toolbars hide theirs too.
  void HideShortCutHints(bool AlsoPages);
  bool KeyTipMode() const { return FKeyTipMode; }
  const String& TypedKeyTip() const { return FTypedText; }
  // Owned by the pager (which frees what is left of them when it goes),
  // each a window of its own.
  TShortCutHintWindow* CreateShortCutHintWindow();
  // Frees a window of the pager's and clears the slot.
  void FreeShortCutHintWindow(TWeakRef<TShortCutHintWindow>& Window);
  // One step of the Alt timer (every 50 ms while Alt or F10 is pending).
  void AltTimerTick();
  bool AltPending() const { return FAltPending; }

protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Paint() override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMSize(TMessage& Message) override;
  void WMLButtonDblClk(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMHintShow(TMessage& Message) override;
  void CMControlChange(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void WMKeyDown(TMessage& Message) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void ToolBarStylerChanged(int Code) override { StylerChanged(Code); }
  virtual void DoChange();
  virtual void DoChanging(int FromPage, int ToPage, bool& AllowChange);

private:
  friend class TOxPage;
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  TCustomForm* ParentForm() const;
  int TabRowTop() const;
  void FitPage(TOxPage* Page) const;
  void FitPages();
  void RepaintActivePage();
  void ApplyPopupMenuStyler();
  void PassStylerToPages();
  void TabSettingsChanged();
  void CaptionChanged();
  void OptionPictureChanged();
  void DrawDesignHint();
  // The first page from Start on (or back), wrapping, whose tab is visible
  // and enabled; -1 when there is none.
  int SelectablePageFrom(int Start, bool Forward) const;

  // OxPagerTabs.cpp
  void MeasureTab(int Index);
  int VisibleTabsWidth() const;
  int VisibleTabCount() const;
  int LastVisibleTab() const;
  void LayTabsOut(int StartX);
  void RelayTabs();
  void ShiftTabsAfter(int Index, int Delta);
  void MoveAllTabs(int Delta);
  void ResizeTabCaption(int Index, int Delta);
  void SqueezeTabs(int Avail);
  void ShortenTabs(int Excess);
  void GiveTabsRoom(int Avail);
  int WidestTab(bool UngroupedOnly) const;
  // The narrowest shortened tab, a grouped one before any ungrouped one.
  int NarrowestShortenedTab() const;
  int GroupedShortening() const;
  int FitCount(int Start, bool Forward, int* LastFitting = nullptr) const;
  void UpdateTabScroll();
  void UpdateTabScrollButtons();
  void UpdateTabScrollButton(TWeakRef<TOxPageScrollButton>& Button, bool Needed, bool Right);
  void ScrollToTab(int Index);
  void StartTabFade(int Index, int Step, TTabFadeMode Mode);
  const TCustomTabAppearance* TabAppearanceOf(int Index) const;
  int FirstVisibleTab() const;
  // OxPagerTabPainting.cpp
  struct TTabLook;
  TTabLook LookOfTab(int Index) const;
  void PaintTabBand(TCanvas* Canvas);
  void PaintTab(TCanvas* Canvas, int Index);
  void PaintTabFace(TCanvas* Canvas, const TRect& Tab, const TTabLook& Look);
  void PaintTabCaption(TCanvas* Canvas, int Index, const TRect& Tab, TColor TextColor);
  void PaintTabGroups(TCanvas* Canvas);
  void PaintTabGroup(TCanvas* Canvas, int GroupIndex);
  // The header's image and caption in Band.
  void PaintTabGroupCaption(TCanvas* Canvas, const TTabGroupItem& Item, const TGroupAppearance& A, const TRect& Band);
  // None when the group's run is invalid or wholly hidden, or lies right of
  // the caption buttons; CutByButtons tells that it was cut at them.
  TRect GetTabGroupRect(int GroupIndex, bool* CutByButtons = nullptr) const;

  // OxPagerKeyTips.cpp
  void ForEachShapeButton(const std::function<void(TControl*)>& Action);
  // Only while the parent form is active: focus and key tips.
  void EnterKeyTipMode();
  void TypeKeyTip(char Key);
  void OpenTypedPage(TOxPage* Page);
  void ClickTypedShapeButton(TControl* Button);
  void LeaveToPreviousControl();
  void EnterActivePage();
  void HookForm();
  void UnhookForm();
  // Moves the hook to the form the pager lies on now.
  void HookParentForm();
  // A message of the hooked form, after the form handled it.
  void FormMessage(TMessage& Message);

  // OxPagerCaption.cpp
  void PaintCaptionBar(TCanvas* Canvas);
  void CheckMDIState();
  void CloseButtonClick(TObject* Sender);
  void MinButtonClick(TObject* Sender);
  void MaxButtonClick(TObject* Sender);
  void ToggleMaximized();
  TCustomForm* ActiveMDIChild() const;
  // The active MDI child while the MDI buttons stand for it, else null.
  TCustomForm* MaximizedMDIChild() const;
  void MDICloseClick();
  void MDIRestoreClick();
  void MDIMinimizeClick();
  // Sets an empty Slot, which the pager holds, to a new glow button placed
  // on the pager; false when a handler of its placing freed it or the pager.
  bool MakeGlowButton(TWeakRef<TOxGlowButton>& Slot, TNotifyEvent OnClick);
  // Close, maximize, minimize; and minimize, restore, close: null for one
  // that is not there.
  std::vector<TOxGlowButton*> CaptionButtonList() const;
  std::vector<TOxGlowButton*> MDIButtonList() const;
  TCaptionButton KindOf(const TOxGlowButton* Button) const;
  void FreeCaptionButtons();
  void PlaceCaptionButtons();
  void GiveCaptionGlyphs();
  void PlaceMDIButtons();
  void GiveMDIGlyphs();
  void EnableMDIButtons();
  // Shows each button and brings it to the front.
  void ShowOnTop(const std::vector<TOxGlowButton*>& Buttons);
  // Clears (or makes) the 14 x 14 list and draws close, maximize or restore
  // (when asked) and minimize glyphs into it.
  void FillGlyphList(TWeakRef<TImageList>& List, bool WithMaximizeGlyph, bool Restore);
  // The caption, MDI and scroll buttons take the styler's glow look.
  void RestyleGlowButtons();

  TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
  bool FAutoMDIButtons = false;
  bool FCanMove = false;
  TSolePart<TOxPageCaption> FCaption;
  TCaptionButtons FCaptionButtons;
  TWeakRef<TCustomImageList> FImages;
  TWeakRef<TCustomImageList> FDisabledImages;
  TSolePart<TTabGroups> FTabGroups;
  TSolePart<TATBTabSettings> FTabSettings;
  TWeakRef<TCustomOxToolBarStyler> FInternalStyler;
  TWeakRef<TCustomOxToolBarStyler> FToolBarStyler;
  TStylerInEffect FCurrentStyler;
  bool FShowNonSelectedTabs = false;
  bool FShowTabHint = false;
  TSolePart<TOxHintInfo> FOfficeHint;
  int FPageLeftMargin = 0, FPageRightMargin = 0;
  TSolePart<TGDIPPicture> FOptionPicture, FOptionDisabledPicture;

  TDbgList<TOxPage> FPages;
  bool FLoaded = false;
  TATBTabScroller FTabScroller;
  int FFirstShownTab = 0;
  int FActivePageIndex = -1, FHotTab = -1, FPressedTab = -1, FLastHotTab = -1, FHintTab = -1;
  TWeakRef<TOxGlowButton> FCloseButton;
  TWeakRef<TOxGlowButton> FMinButton;
  TWeakRef<TOxGlowButton> FMaxButton;
  TWeakRef<TImageList> FCaptionGlyphs;
  // The caption's reserve from before the caption buttons widened it, kept
  // until they go, whichever of them a caller freed meanwhile.
  std::optional<int> FSavedRightReserve;
  bool FKeyTipMode = false;
  String FTypedText;
  TDbgList<TShortCutHintWindow> FHintWindows;
  TWeakRef<TTimer> FAltTimer;
  int FAltElapsed = 0;
  bool FAltPending = false, FAltStillDown = false;
  TEventChain<TMessage&> FFormHook;
  TWeakRef<TCustomForm> FHookedForm;
  bool FMDIChildMaximized = false;
  TWeakRef<TOxGlowButton> FMDIMinButton;
  TWeakRef<TOxGlowButton> FMDIRestoreButton;
  TWeakRef<TOxGlowButton> FMDICloseButton;
  TWeakRef<TImageList> FMDIGlyphs;
  TWindowState FLastFormState = TWindowState::wsNormal;
  int FSpacing = 4, FLeftMargin = 4, FRightMargin = 4, FGroupLeftMargin = 4, FGroupRightMargin = 4;
  TWeakRef<TOxPageScrollButton> FLeftScroller;
  TWeakRef<TOxPageScrollButton> FRightScroller;
  // The quick access toolbar on the pager.
  TWeakRef<TControl> FQuickAccessControl;
};

// Fixed sizes of the pager.
namespace PagerMetrics {
constexpr int MDIButtonSize = 16;
constexpr int MDIButtonSpacing = 2;
// Room the MDI buttons take at the right of the tabs area.
constexpr int MDIRoom = 3 * (MDIButtonSize + MDIButtonSpacing) + 5;
// A squeezed tab is never narrower than this by shortening its caption.
constexpr int MinTabWidth = 24;
constexpr int TabFadeStep = 20;
}  // namespace PagerMetrics

// Sets Button, which Owner holds, to a new scroll button of the pager's tab
// row or a page's toolbar row, owned and parented by Owner, with a left or
// right arrow; false when a handler of its parenting freed it or Owner.
bool MakePageScrollButton(TWinControl* Owner, TWeakRef<TOxPageScrollButton>& Button, bool Right,
                          std::function<void()> OnClick);

