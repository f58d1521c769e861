// The tab strip's properties, selection, messages and streaming; its layout,
// painting and input each have a file of their own beside this one.

#include "components/controls/EcTabCtrl.h"

#include "components/controls/EcTabButtons.h"
#include "framework/core/Filer.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/Reader.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TypInfo.h"
#include "framework/core/Writer.h"

// ---------------------------------------------------------------------------
// Tab data

void TEcTabData::AssignFrom(const TPersistent* Source) {
  // Another tab's data is copied field by field; any other source goes to TPersistent's handling.
  const auto* other = dynamic_cast<const TEcTabData*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  Caption = other->Caption;
  DisabledImageIndex = other->DisabledImageIndex;
  ImageIndex = other->ImageIndex;
  Color = other->Color;
  Enabled = other->Enabled;
  Visible = other->Visible;
  Hint = other->Hint;
}

void TEcTabDataList::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TEcTabDataList*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  // The list is emptied first and then gets a new item for each source item, so the two lists
  // never share items.
  Clear();
  for (int i = 0; i < other->Count(); ++i) {
    auto copy = std::make_unique<TEcTabData>();
    copy->Assign(other->Items(i));
    Add(std::move(copy));
  }
}

void TEcTabColorSet::Change(TColor& Field, TColor Value) {
  // Only a real change repaints the owner's tabs; a colour set with no owner just stores the
  // value.
  if (ChangeValue(Field, Value) && FOwner) FOwner->InvalidateTabs();
}

void TEcTabColors::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TEcTabColors*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  // Going through the setters means each changed colour invalidates the owner's tabs.
  SetHighlightBar(other->HighlightBar());
  SetShadow(other->Shadow());
  SetUnselected(other->Unselected());
}

void TEcTextColors::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TEcTextColors*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  SetDisabledHighlight(other->DisabledHighlight());
  SetDisabledShadow(other->DisabledShadow());
  SetSelected(other->Selected());
  SetUnselected(other->Unselected());
}

// ---------------------------------------------------------------------------
// Construction

TEcCustomTabControl::TEcCustomTabControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      FTabData([] { return new TEcTabDataList(); }),
      FRegionCache(std::make_unique<TEcTabRegionCache>()),
      FTabColors([this] { return new TEcTabColors(this); }),
      FTextColors([this] { return new TEcTextColors(this); }),
      FTabFont(std::make_unique<TFont>()),
      FImageChangeLink(std::make_unique<TChangeLink>()),
      FOffscreen(std::make_unique<TBitmap>()) {
  using F = TControlStyleFlag;
  // This replaces the whole style set; csAcceptsControls lets child controls be placed on the
  // strip.
  SetControlStyle({F::csAcceptsControls, F::csCaptureMouse, F::csClickEvents, F::csDoubleClicks});
  // The default size is 300 by 100, at the current position.
  SetBounds(Left(), Top(), 300, 100);
  SetTabStop(true);
  FOffscreen->SetSize(Width(), Height());
  // The tab font starts as a copy of Font and is copied again on every font change
  // (CMFontChanged).
  FTabFont->Assign(Font());
  // Changes to the image list reach the strip through ImagesChanged.
  FImageChangeLink->OnChange = [this](TObject* Sender) { ImagesChanged(Sender); };
}

// A handler may free the strip while a drag shows its arrowhead on the
// screen: it goes with the strip, from where it was drawn.
TEcCustomTabControl::~TEcCustomTabControl() {
  if (FArrowsShown) InvertDragArrows(FArrowsAt, FArrowsRect);
  // The hot-track timer is stopped so no tick can reach a strip being destroyed.
  StopHotTrackTimer();
  // Unlinks the image list so it no longer notifies this control.
  ChangeImageList(FImages, nullptr, FImageChangeLink.get(), this);
}

// While either flag is set, the setters only store values; Loaded later lays the strip out and
// checks the selection.
bool TEcCustomTabControl::IsLoadingOrReading() const {
  return ComponentState().Contains(TComponentStateFlag::csLoading) ||
         ComponentState().Contains(TComponentStateFlag::csReading);
}

// ---------------------------------------------------------------------------
// Property setters

void TEcCustomTabControl::SetAlignTabs(bool Value) {
  // Tab alignment matters only in multi-line layout, so a single-line strip skips the relayout.
  if (ChangeValue(FAlignTabs, Value) && FMultiLine) RequestLayout();
}

void TEcCustomTabControl::SetCutCornerSize(int Value) {
  // Negative sizes are ignored; a relayout happens only when the cut-corner style is in use.
  if (Value >= 0 && ChangeValue(FCutCornerSize, Value) && FTabStyle == tsCutCorner) RequestLayout();
}

void TEcCustomTabControl::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  ChangeImageList(FImages, Value, FImageChangeLink.get(), this);
  RequestLayout();
}

void TEcCustomTabControl::SetShowFullFrame(bool Value) {
  if (!ChangeValue(FShowFullFrame, Value)) return;
  // A shadow needs the full frame, so turning the frame off also drops the shadow; SetShowShadow
  // does the reverse.
  if (!Value) FShowShadow = false;
  RequestLayout();
}

void TEcCustomTabControl::SetShowShadow(bool Value) {
  if (!ChangeValue(FShowShadow, Value)) return;
  // Turning the shadow on forces the full frame on.
  if (Value) FShowFullFrame = true;
  RequestLayout();
  InvalidateTabs();
}

void TEcCustomTabControl::SetTabOrientation(TEcTabOrientation Value) {
  // During loading the orientation is only stored; Loaded marks the layout dirty afterwards.
  if (ChangeValue(FTabOrientation, Value) && !IsLoadingOrReading()) RequestLayout();
}

void TEcCustomTabControl::SetTextOrientation(TOrientation Value) {
  if (!ChangeValue(FTextOrientation, Value)) return;
  // Rotated text needs an outline font; the font's change reaches the
  // window procedure, which may free the control.
  StepsWhileAlive(this, {[this] {
                           // Verdana is used as the outline font when the current one is not
                           // TrueType; this is skipped while loading, and Loaded makes the same
                           // check.
                           if (!IsLoadingOrReading() && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
                         },
                         [this] { RequestLayout(); }});
}

void TEcCustomTabControl::SetBackgroundColor(TColor Value) {
  FBackgroundColor = Value;
  // An explicit colour stops the strip following its parent's colour.
  FParentBackgroundColor = false;
  InvalidateTabs();
}

void TEcCustomTabControl::SetParentBackgroundColor(bool Value) {
  FParentBackgroundColor = Value;
  // CMParentColorChanged copies the parent's colour while the flag is true, so turning it on takes
  // the parent's colour at once.
  if (Parent()) Perform(CM_PARENTCOLORCHANGED);
}

void TEcCustomTabControl::PassFrameColor() {
  // The current frame colour goes to each button that exists, and then the tabs repaint.
  const TColor frame = FrameColor();
  if (FScroller) FScroller->SetFrameColor(frame);
  if (FCloseButton) FCloseButton->SetFrameColor(frame);
  if (FMenuButton) FMenuButton->SetFrameColor(frame);
  InvalidateTabs();
}

void TEcCustomTabControl::SetFlatColor(TColor Value) {
  FFlatColor = Value;
  PassFrameColor();
}

void TEcCustomTabControl::SetFlatColorAdjustment(int Value) {
  FFlatColorAdjustment = Value;
  PassFrameColor();
}

void TEcCustomTabControl::SetHotTrack(bool Value) {
  // One timer serves both hot tracking and tab hints, so it stops only when both are off.
  if (!Value && !FTabHints) StopHotTrackTimer();
  FHotTrack = Value;
}

void TEcCustomTabControl::SetTabHints(bool Value) {
  if (!Value && !FHotTrack) StopHotTrackTimer();
  FTabHints = Value;
}

void TEcCustomTabControl::SetShowFocusRect(bool Value) {
  FShowFocusRect = Value;
  Invalidate();
}

void TEcCustomTabControl::SetShowCloseButton(bool Value) {
  FShowCloseButton = Value;
  // The steps run in order: create the button if needed, show or hide it, relayout, repaint. Each
  // step can reach window procedures that may free the control, so the later steps are skipped
  // once it is gone.
  StepsWhileAlive(this, {[this, Value] {
                           // The button is created the first time it is shown; hiding it keeps it.
                           if (Value && !FCloseButton) CreateCloseButton();
                         },
                         [this, Value] {
                           if (FCloseButton) FCloseButton->SetVisible(Value);
                         },
                         [this] { RequestLayout(); }, [this] { InvalidateTabs(); }});
}

void TEcCustomTabControl::SetShowMenuButton(bool Value) {
  FShowMenuButton = Value;
  StepsWhileAlive(this, {[this, Value] {
                           if (Value && !FMenuButton) CreateMenuButton();
                         },
                         [this, Value] {
                           if (FMenuButton) FMenuButton->SetVisible(Value);
                         },
                         [this] { RequestLayout(); }, [this] { InvalidateTabs(); }});
}

void TEcCustomTabControl::SetLayoutDirty(bool Value) {
  FLayoutDirty = Value;
  // Clearing the flag only records it; setting it also counts a layout request and repaints the
  // tabs.
  if (!Value) return;
  ++FLayoutRequests;
  InvalidateTabs();
}

void TEcCustomTabControl::SetCardVisible(bool Value) {
  if (ChangeValue(FCardVisible, Value)) RequestLayout();
}

void TEcCustomTabControl::SetRegionCacheCapacity(int Value) {
  // Only -1 or a positive capacity is accepted; 0 and other negative values are ignored, as is the
  // current capacity.
  if ((Value == -1 || Value > 0) && Value != FRegionCache->Capacity()) FRegionCache->SetCapacity(Value);
}

void TEcCustomTabControl::InvalidateTabs() {
  FTabsOnlyRepaint = false;
  Invalidate();
}

// ---------------------------------------------------------------------------
// Buttons

void TEcCustomTabControl::CreateScroller() {
  // Unlike the other two buttons, the scroller is parented directly, without live steps.
  FScroller = new TEcTabScroller(this);
  FScroller->SetParent(this);
  FScroller->SetFrameColor(FrameColor());
  // A caller may take a button over, and it then outlives this control.
  FScroller->OnUpRightClick = [self = TWeakRef<TEcCustomTabControl>(this)](TObject* Sender) {
    if (self) self->ScrollerUpRightClick(Sender);
  };
  FScroller->OnDownLeftClick = [self = TWeakRef<TEcCustomTabControl>(this)](TObject* Sender) {
    if (self) self->ScrollerDownLeftClick(Sender);
  };
}

// Taking the button in reaches the window procedures, which may free the
// control or the button.
void TEcCustomTabControl::CreateCloseButton() {
  auto* button = new TEcTabCloseButton(this);
  FCloseButton = button;
  // OnClose is wired before parenting, so the button is complete before it reaches any window
  // procedure.
  button->OnClose = [self = TWeakRef<TEcCustomTabControl>(this)](TObject* Sender) {
    if (self) self->CloseButtonClick(Sender);
  };
  // The frame colour is set only if both the control and the button survive the parenting.
  StepsWhileAlive({this, button}, {[this, button] { button->SetParent(this); },
                                   [this, button] { button->SetFrameColor(FrameColor()); }});
}

void TEcCustomTabControl::CreateMenuButton() {
  auto* button = new TEcTabMenuButton(this);
  FMenuButton = button;
  StepsWhileAlive({this, button}, {[this, button] { button->SetParent(this); },
                                   [this, button] { button->SetFrameColor(FrameColor()); }});
}

void TEcCustomTabControl::ScrollerUpRightClick(TObject*) {
  const bool standard = FTabSequence == tsStandard;
  // This mirrors the choice in the scroller's PaintHalf: with standard order and tabs not on the
  // right, the up/right half scrolls forward.
  ScrollTabs(FTabOrientation == toRight ? !standard : standard);
}

void TEcCustomTabControl::ScrollerDownLeftClick(TObject*) {
  const bool standard = FTabSequence == tsStandard;
  ScrollTabs(FTabOrientation == toRight ? standard : !standard);
}

void TEcCustomTabControl::CloseButtonClick(TObject*) {
  // With no tab selected there is nothing to close.
  if (FTabIndex >= 0) DoClose();
}

// A handler that frees the control has closed everything there was.
void TEcCustomTabControl::DoClose() {
  // allow starts false, so a tab closes only if a handler agrees and the control still exists
  // afterwards.
  bool allow = false;
  const TLiveGuard alive(this);
  Fire(OnClose, this, allow);
  if (alive && allow) CloseActiveTab();
}

// ---------------------------------------------------------------------------
// Selection

bool TEcCustomTabControl::CanSelectTab(int Index) {
  // Out-of-range, hidden, and (outside design time) disabled tabs are refused without asking
  // handlers; the current tab is accepted without firing OnChanging.
  if (Index < 0 || Index >= FTabData->Count()) return false;
  const TEcTabData* tab = FTabData->Items(Index);
  const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
  if (!tab->Visible || (!tab->Enabled && !designing)) return false;
  if (Index == FTabIndex) return true;
  bool allow = true;
  DoChanging(Index, allow);
  return allow;
}

void TEcCustomTabControl::SelectApproved(int Index) {
  // FInternalSelect is raised for this call, which makes SetTabIndex skip the approval step for an
  // index that was already approved.
  const TLiveFlag internal(this, FInternalSelect);
  SetTabIndex(Index);
}

void TEcCustomTabControl::SetTabIndex(int Value) {
  // While loading, the index is stored unchecked; Loaded later passes it through the full
  // selection.
  if (IsLoadingOrReading()) {
    FTabIndex = Value;
    return;
  }
  if (Value < 0 || Value >= FTabData->Count()) {
    // An out-of-range index clears the selection without firing the change handlers.
    FTabIndex = -1;
    InvalidateTabs();
  } else {
    const int oldIndex = FTabIndex, oldFirst = FFirstShownTab;
    // The changing, change and page change handlers may free the control.
    const TLiveGuard alive(this);
    // Reselecting the current tab, or an internal selection, needs no approval.
    bool approved = Value == FTabIndex || FInternalSelect;
    if (!approved && CanSelectTab(Value)) {
      if (!alive) return;
      // The index is checked against the tab count again after the handlers have run; -1 means
      // refused.
      Value = ApprovedTabIndex(Value);
      approved = Value >= 0;
    }
    if (!alive) return;
    if (approved) {
      FTabIndex = Value;
      // In multi-line layout the selected row moves to the front, and cached regions are cleared
      // because row positions have changed.
      if (FMultiLine) {
        BringSelectedRowToFront();
        FRegionCache->Clear();
      } else if (FScrollingNeeded) {
        // Single line with scrolling: selecting a tab before the first shown one makes it the
        // first. Otherwise the first shown tab moves on one at a time until the selected tab
        // shows. For example, with the first shown at 3, selecting 1 makes 1 first, and selecting
        // 8 steps the first shown forward until 8 is visible or the first reaches 8.
        if (Value < FFirstShownTab) FFirstShownTab = Value;
        else
          while (!IsTabShown(Value) && FFirstShownTab < Value) ++FFirstShownTab;
      }
    }
    // The tabs and scroller repaint only if the selection or the scroll position changed.
    if (FFirstShownTab != oldFirst || FTabIndex != oldIndex) {
      InvalidateTabs();
      if (FScroller) FScroller->Invalidate();
    }
    // The change and page-change handlers fire only when TakeSelectionChange answers true for the
    // old index; either handler may free the control.
    if (TakeSelectionChange(oldIndex)) {
      DoChange();
      if (!alive) return;
      DoPageChange();
      if (!alive) return;
    }
  }
  // The buttons repaint even when nothing changed; the close button's look depends on whether a
  // tab is selected.
  if (FCloseButton && FShowCloseButton) FCloseButton->Invalidate();
  if (FMenuButton && FShowMenuButton) FMenuButton->Invalidate();
}

void TEcCustomTabControl::DoChanging(int NewIndex, bool& AllowChange) {
  Fire(OnChanging, this, NewIndex, AllowChange);
}

// By default the only check is that the index is below the tab count.
int TEcCustomTabControl::ApprovedTabIndex(int Index) const { return Index < FTabData->Count() ? Index : -1; }

void TEcCustomTabControl::DoChange() {
  Fire(OnChange, this);
}

void TEcCustomTabControl::DoPageChange() {
  Fire(OnPageChange, this);
}

void TEcCustomTabControl::DoTabClick() {
  Fire(OnTabClick, this);
}

void TEcCustomTabControl::DoGetTextColor(int Index, TEcTextStyle Style, TColor& Color, bool& Handled) {
  Fire(OnGetTextColor, this, Index, Style, Color, Handled);
}

void TEcCustomTabControl::DoPaintBackground(TCanvas* ACanvas, const TRect& R, bool& Handled) {
  Fire(OnPaintBackground, this, ACanvas, R, Handled);
}

void TEcCustomTabControl::DoPaintCardBackground(TCanvas* ACanvas, int Row, const TRect& R, bool& Handled) {
  Fire(OnPaintCardBackground, this, ACanvas, Row, R, Handled);
}

void TEcCustomTabControl::DoPaintTabBackground(TCanvas* ACanvas, int Index, const TRect& R, bool& Handled) {
  Fire(OnPaintTabBackground, this, ACanvas, Index, R, Handled);
}

// ---------------------------------------------------------------------------
// Messages

void TEcCustomTabControl::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);  // OnResize may free the control
  TCustomControl::WMSize(Message);
  // Inherited WMSize fires OnResize, so the relayout waits for the guard.
  if (alive) RequestLayout();
}

void TEcCustomTabControl::WMSetFocus(TMessage& Message) {
  // Focus changes repaint the tabs, whose look can show focus (see ShowFocusRect).
  InvalidateTabs();
  TCustomControl::WMSetFocus(Message);
}

void TEcCustomTabControl::WMKillFocus(TMessage& Message) {
  InvalidateTabs();
  TCustomControl::WMKillFocus(Message);
}

void TEcCustomTabControl::CMFontChanged(TMessage& Message) {
  // The tab font is refreshed before the relayout so the layout measures the new font.
  FTabFont->Assign(Font());
  RequestLayout();
  TCustomControl::CMFontChanged(Message);
}

void TEcCustomTabControl::CMColorChanged(TMessage& Message) {
  if (FUseColoredTabs) {
    // With coloured tabs, a colour change is passed to the children as a parent-colour change, and
    // the inherited handling is skipped.
    SendToChildren(CM_PARENTCOLORCHANGED);
    return;
  }
  TCustomControl::CMColorChanged(Message);
  InvalidateTabs();
}

void TEcCustomTabControl::CMParentColorChanged(TMessage& Message) {
  TCustomControl::CMParentColorChanged(Message);
  if (FParentBackgroundColor && Parent()) {
    SetBackgroundColor(Parent()->Color());
    // SetBackgroundColor clears the parent flag, so it is set back here.
    FParentBackgroundColor = true;
  }
}

void TEcCustomTabControl::Loaded() {
  TCustomControl::Loaded();
  FSavedHint = Hint();
  // Set directly rather than through SetLayoutDirty, so no layout request is counted and no
  // repaint is asked for.
  FLayoutDirty = true;
  // The form opens on the first tab, whatever its resource held.
  FTabIndex = 0;
  // Applies the outline-font rule that SetTextOrientation skipped during loading.
  if (FTextOrientation == orVertical && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
  // The index forced above now goes through the full selection, with its checks and events.
  SetTabIndex(FTabIndex);
}

void TEcCustomTabControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TWinControl::GetChildren(
      [&](TComponent* Child) {
        // The strip's own buttons are left out, so only real children such as pages are listed to
        // Proc.
        if (Child != FScroller && Child != FCloseButton && Child != FMenuButton) Proc(Child);
      },
      Root);
}

void TEcCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The list is past its own destructor here: only forget it.
  if (Operation == TOperation::opRemove && FImages.Forget(AComponent)) RequestLayout();
}

void TEcCustomTabControl::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // FixedDimension has no published property; this reads and writes it under that name in the form
  // resource.
  Filer->DefineProperty(
      "FixedDimension", [this](TReader* Reader) { ReadFixedDimension(Reader); },
      [this](TWriter* Writer) { WriteFixedDimension(Writer); }, true);
}

void TEcCustomTabControl::ReadFixedDimension(TReader* Reader) { FFixedDimension = Reader->ReadInteger(); }

void TEcCustomTabControl::WriteFixedDimension(TWriter* Writer) { Writer->WriteInteger(FFixedDimension); }

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcTabColors::StaticClass() {
  using C = TEcTabColors;
  // Built once, on first call; the defaults and names given here drive how the colours are
  // published.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("HighlightBar", &C::HighlightBar, &C::SetHighlightBar).Default(clHighlight),
      Published("Shadow", &C::Shadow, &C::SetShadow).Default(clBtnFace),
      Published("Unselected", &C::Unselected, &C::SetUnselected).Default(clWindow),
  });
  return &Class;
}

const TMetaClass* TEcTextColors::StaticClass() {
  using C = TEcTextColors;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("DisabledHighlight", &C::DisabledHighlight, &C::SetDisabledHighlight).Default(clBtnHighlight),
      Published("DisabledShadow", &C::DisabledShadow, &C::SetDisabledShadow).Default(clBtnShadow),
      Published("Selected", &C::Selected, &C::SetSelected).Default(clBtnText),
      Published("Unselected", &C::Unselected, &C::SetUnselected).Default(clBtnText),
  });
  return &Class;
}

namespace {

const TEnumNames& HorizontalAlignmentNames() {
  // Names are listed in enum order, so index 0 is haLeft.
  static const TEnumNames names{"haLeft", "haCenter", "haRight"};
  return names;
}

const TEnumNames& VerticalAlignmentNames() {
  static const TEnumNames names{"vaTop", "vaCenter", "vaBottom"};
  return names;
}

}  // namespace

// Declared here, published by the page control.
const TMetaClass* TEcCustomTabControl::StaticClass() {
  using C = TEcCustomTabControl;
  // BackgroundColor is stored only when it does not follow the parent's colour; the other
  // properties give defaults and, for enums, their names in value order.
  static const TMetaClass Class = DeclareClass<C, TCustomControl>({
      Published("AlignTabs", &C::AlignTabs, &C::SetAlignTabs).Default(false),
      Published("AllowTabDragging", &C::AllowTabDragging, &C::SetAllowTabDragging).Default(false),
      Published("BackgroundColor", &C::BackgroundColor, &C::SetBackgroundColor)
          .Stored([](const TPersistent* P) { return !static_cast<const C*>(P)->ParentBackgroundColor(); }),
      Published("BoldCurrentTab", &C::BoldCurrentTab, &C::SetBoldCurrentTab).Default(false),
      Published("CutCornerSize", &C::CutCornerSize, &C::SetCutCornerSize).Default(6),
      Published("FlatColor", &C::FlatColor, &C::SetFlatColor).Default(clBtnShadow),
      Published("FlatColorAdjustment", &C::FlatColorAdjustment, &C::SetFlatColorAdjustment).Default(0),
      Published("HotTrack", &C::HotTrack, &C::SetHotTrack).Default(true),
      Published("HotTrackColor", &C::HotTrackColor, &C::SetHotTrackColor).Default(TColor{0x149BF0}),
      Published("HotTrackColorType", &C::HotTrackColorType, &C::SetHotTrackColorType)
          .Names({"htctComplement", "htctActual"})
          .Default(htctActual),
      Published("HotTrackStyle", &C::HotTrackStyle, &C::SetHotTrackStyle).Names({"htsTab", "htsText"}).Default(htsTab),
      Published("ImageAlignment", &C::ImageAlignment, &C::SetImageAlignment)
          .Names(HorizontalAlignmentNames())
          .Default(haCenter),
      Published("ImageAlignmentVertical", &C::ImageAlignmentVertical, &C::SetImageAlignmentVertical)
          .Names(VerticalAlignmentNames())
          .Default(vaCenter),
      Published("ImageMargin", &C::ImageMargin, &C::SetImageMargin).Default(2),
      Published("ImagePosition", &C::ImagePosition, &C::SetImagePosition)
          .Names({"ipLeft", "ipTop", "ipRight", "ipBottom", "ipBack", "ipStretch"})
          .Default(ipLeft),
      Published("Images", &C::Images, &C::SetImages),
      Published("Margin", &C::Margin, &C::SetMargin).Default(0),
      Published("MultiLine", &C::MultiLine, &C::SetMultiLine).Default(false),
      Published("ParentBackgroundColor", &C::ParentBackgroundColor, &C::SetParentBackgroundColor).Default(true),
      Published("RowIndent", &C::RowIndent, &C::SetRowIndent).Default(5),
      Published("RowOverlap", &C::RowOverlap, &C::SetRowOverlap).Default(5),
      Published("ShowCardFrame", &C::ShowCardFrame, &C::SetShowCardFrame).Default(true),
      Published("ShowCloseButton", &C::ShowCloseButton, &C::SetShowCloseButton).Default(false),
      Published("ShowFocusRect", &C::ShowFocusRect, &C::SetShowFocusRect).Default(true),
      Published("ShowFullFrame", &C::ShowFullFrame, &C::SetShowFullFrame).Default(true),
      Published("ShowMenuButton", &C::ShowMenuButton, &C::SetShowMenuButton).Default(false),
      Published("ShowShadow", &C::ShowShadow, &C::SetShowShadow).Default(true),
      Published("SoftCorners", &C::SoftCorners, &C::SetSoftCorners).Default(false),
      Published("TabColors", &C::TabColors, &C::SetTabColors),
      Published("TabHeight", &C::TabHeight, &C::SetTabHeight).Default(0),
      Published("TabHints", &C::TabHints, &C::SetTabHints).Default(false),
      Published("TabIndex", &C::TabIndex, &C::SetTabIndex).Default(-1),
      Published("TabOrientation", &C::TabOrientation, &C::SetTabOrientation)
          .Names({"toTop", "toLeft", "toBottom", "toRight"})
          .Default(toTop),
      Published("TabOverlap", &C::TabOverlap, &C::SetTabOverlap).Default(-1),
      Published("TabSequence", &C::TabSequence, &C::SetTabSequence).Names({"tsStandard", "tsReverse"}).Default(tsStandard),
      Published("TabStyle", &C::TabStyle, &C::SetTabStyle)
          .Names({"tsSingleSlant", "tsDoubleSlant", "tsCutCorner", "tsRoundCorners", "tsBackSlant"})
          .Default(tsSingleSlant),
      Published("TabWidth", &C::TabWidth, &C::SetTabWidth).Default(0),
      Published("TextAlignment", &C::TextAlignment, &C::SetTextAlignment)
          .Names(HorizontalAlignmentNames())
          .Default(haCenter),
      Published("TextAlignmentVertical", &C::TextAlignmentVertical, &C::SetTextAlignmentVertical)
          .Names(VerticalAlignmentNames())
          .Default(vaCenter),
      Published("TextColors", &C::TextColors, &C::SetTextColors),
      Published("TextOrientation", &C::TextOrientation, &C::SetTextOrientation)
          .Names(OrientationNames())
          .Default(orHorizontal),
      Published("Transparent", &C::Transparent, &C::SetTransparent).Default(false),
      Published("UseColoredTabs", &C::UseColoredTabs, &C::SetUseColoredTabs).Default(false),
      Published("UseGradients", &C::UseGradients, &C::SetUseGradients).Default(true),
      AboutProperty(),
  });
  return &Class;
}
