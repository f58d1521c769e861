#include "components/controls/EcTabCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "components/controls/EcTabButtons.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ScreenCanvas.h"
#include "components/controls/EcPaintUtils.h"
#include "framework/core/Filer.h"
#include "framework/core/Reader.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TypInfo.h"
#include "framework/core/Writer.h"

namespace {

constexpr int HotTrackTimerId = 1;
constexpr unsigned HotTrackInterval = 60;
constexpr unsigned DragScrollDelay = 400;
constexpr unsigned DragScrollInterval = 300;

std::vector<String> CaptionLines(const String& Caption) {
  std::vector<String> lines;
  size_t start = 0;
  for (;;) {
    const size_t found = Caption.find("\r\n", start);
    lines.push_back(Caption.substr(start, found == String::npos ? String::npos : found - start));
    if (found == String::npos) return lines;
    start = found + 2;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Tab data

void TEcTabData::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TEcTabData*>(Source);
  if (!other) return TPersistent::Assign(Source);
  Caption = other->Caption;
  DisabledImageIndex = other->DisabledImageIndex;
  ImageIndex = other->ImageIndex;
  Color = other->Color;
  Enabled = other->Enabled;
  Visible = other->Visible;
  Hint = other->Hint;
}

void TEcTabDataList::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TEcTabDataList*>(Source);
  if (!other) return TPersistent::Assign(Source);
  Clear();
  for (int i = 0; i < other->Count(); ++i) {
    auto copy = std::make_unique<TEcTabData>();
    copy->Assign(other->Items(i));
    Add(std::move(copy));
  }
}

void TEcTabColorSet::Change(TColor& Field, TColor Value) {
  if (ChangeValue(Field, Value) && FOwner) FOwner->InvalidateTabs();
}

void TEcTabColors::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TEcTabColors*>(Source);
  if (!other) return TPersistent::Assign(Source);
  SetHighlightBar(other->HighlightBar());
  SetShadow(other->Shadow());
  SetUnselected(other->Unselected());
}

void TEcTextColors::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TEcTextColors*>(Source);
  if (!other) return TPersistent::Assign(Source);
  SetDisabledHighlight(other->DisabledHighlight());
  SetDisabledShadow(other->DisabledShadow());
  SetSelected(other->Selected());
  SetUnselected(other->Unselected());
}

// ---------------------------------------------------------------------------
// Construction

TEcCustomTabControl::TEcCustomTabControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      FTabData(std::make_unique<TEcTabDataList>()),
      FRegionCache(std::make_unique<TEcTabRegionCache>()),
      FTabColors(std::make_unique<TEcTabColors>(this)),
      FTextColors(std::make_unique<TEcTextColors>(this)),
      FTabFont(std::make_unique<TFont>()),
      FImageChangeLink(std::make_unique<TChangeLink>()),
      FOffscreen(std::make_unique<TBitmap>()) {
  using F = TControlStyleFlag;
  SetControlStyle({F::csAcceptsControls, F::csCaptureMouse, F::csClickEvents, F::csDoubleClicks});
  SetBounds(Left(), Top(), 300, 100);
  SetTabStop(true);
  FOffscreen->SetSize(Width(), Height());
  FTabFont->Assign(Font());
  FImageChangeLink->OnChange = [this](TObject* Sender) { ImagesChanged(Sender); };
}

TEcCustomTabControl::~TEcCustomTabControl() {
  StopHotTrackTimer();
  if (FImages) {
    FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages->RemoveFreeNotification(this);
  }
}

bool TEcCustomTabControl::IsLoadingOrReading() const {
  return ComponentState().Contains(TComponentStateFlag::csLoading) ||
         ComponentState().Contains(TComponentStateFlag::csReading);
}

// ---------------------------------------------------------------------------
// Property setters

void TEcCustomTabControl::SetAlignTabs(bool Value) {
  if (ChangeValue(FAlignTabs, Value) && FMultiLine) RequestLayout();
}

void TEcCustomTabControl::SetCutCornerSize(int Value) {
  if (Value >= 0 && ChangeValue(FCutCornerSize, Value) && FTabStyle == tsCutCorner) RequestLayout();
}

void TEcCustomTabControl::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  ChangeImageList(FImages, Value, FImageChangeLink.get(), this);
  RequestLayout();
}

void TEcCustomTabControl::SetShowFullFrame(bool Value) {
  if (!ChangeValue(FShowFullFrame, Value)) return;
  if (!Value) FShowShadow = false;
  RequestLayout();
}

void TEcCustomTabControl::SetShowShadow(bool Value) {
  if (!ChangeValue(FShowShadow, Value)) return;
  if (Value) FShowFullFrame = true;
  RequestLayout();
  InvalidateTabs();
}

void TEcCustomTabControl::SetTabOrientation(TEcTabOrientation Value) {
  if (ChangeValue(FTabOrientation, Value) && !IsLoadingOrReading()) RequestLayout();
}

void TEcCustomTabControl::SetTextOrientation(TOrientation Value) {
  if (!ChangeValue(FTextOrientation, Value)) return;
  // Rotated text needs an outline font.
  if (!IsLoadingOrReading() && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
  RequestLayout();
}

void TEcCustomTabControl::SetBackgroundColor(TColor Value) {
  FBackgroundColor = Value;
  FParentBackgroundColor = false;
  InvalidateTabs();
}

void TEcCustomTabControl::SetParentBackgroundColor(bool Value) {
  FParentBackgroundColor = Value;
  if (Parent()) Perform(CM_PARENTCOLORCHANGED);
}

void TEcCustomTabControl::PassFrameColor() {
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
  if (Value && !FCloseButton) CreateCloseButton();
  if (FCloseButton) FCloseButton->SetVisible(Value);
  RequestLayout();
  InvalidateTabs();
}

void TEcCustomTabControl::SetShowMenuButton(bool Value) {
  FShowMenuButton = Value;
  if (Value && !FMenuButton) CreateMenuButton();
  if (FMenuButton) FMenuButton->SetVisible(Value);
  RequestLayout();
  InvalidateTabs();
}

void TEcCustomTabControl::SetLayoutDirty(bool Value) {
  FLayoutDirty = Value;
  if (Value) InvalidateTabs();
}

void TEcCustomTabControl::SetCardVisible(bool Value) {
  if (ChangeValue(FCardVisible, Value)) RequestLayout();
}

void TEcCustomTabControl::SetRegionCacheCapacity(int Value) {
  if ((Value == -1 || Value > 0) && Value != FRegionCache->Capacity()) FRegionCache->SetCapacity(Value);
}

void TEcCustomTabControl::InvalidateTabs() {
  FTabsOnlyRepaint = false;
  Invalidate();
}

// ---------------------------------------------------------------------------
// Buttons

void TEcCustomTabControl::CreateScroller() {
  FScroller = new TEcTabScroller(this);
  FScroller->SetParent(this);
  FScroller->SetFrameColor(FrameColor());
  FScroller->OnUpRightClick = [this](TObject* Sender) { ScrollerUpRightClick(Sender); };
  FScroller->OnDownLeftClick = [this](TObject* Sender) { ScrollerDownLeftClick(Sender); };
}

void TEcCustomTabControl::CreateCloseButton() {
  FCloseButton = new TEcTabCloseButton(this);
  FCloseButton->SetParent(this);
  FCloseButton->SetFrameColor(FrameColor());
  FCloseButton->OnClose = [this](TObject* Sender) { CloseButtonClick(Sender); };
}

void TEcCustomTabControl::CreateMenuButton() {
  FMenuButton = new TEcTabMenuButton(this);
  FMenuButton->SetParent(this);
  FMenuButton->SetFrameColor(FrameColor());
}

void TEcCustomTabControl::ScrollerUpRightClick(TObject*) {
  const bool standard = FTabSequence == tsStandard;
  ScrollTabs(FTabOrientation == toRight ? !standard : standard);
}

void TEcCustomTabControl::ScrollerDownLeftClick(TObject*) {
  const bool standard = FTabSequence == tsStandard;
  ScrollTabs(FTabOrientation == toRight ? standard : !standard);
}

void TEcCustomTabControl::CloseButtonClick(TObject*) {
  if (FTabIndex >= 0) DoClose();
}

void TEcCustomTabControl::DoClose() {
  bool allow = false;
  if (OnClose) OnClose(this, allow);
  if (allow) CloseActiveTab();
}

int TEcCustomTabControl::GetButtonSize() const {
  MeasureCanvas()->Font()->Assign(FTabFont.get());
  int size = MeasureCanvas()->TextHeight("A") + 4 + (FTextOrientation == orVertical ? 2 : 0);
  size = std::min(size, FFixedDimension - 2);
  const bool textAlongStrip = (FTextOrientation == orHorizontal) != SideTabs();
  const bool thicknessFixed = SideTabs() ? FTabWidth > 0 : FTabHeight > 0;
  if (textAlongStrip && thicknessFixed) size = std::max(size, FFixedDimension - 2);
  return size;
}

int TEcCustomTabControl::ButtonRoom() const {
  const bool anyTabs = FTabData->Count() > 0;
  const int s = GetButtonSize();
  return (FShowCloseButton && anyTabs ? s + 2 : 0) + (FShowMenuButton && anyTabs ? s + 2 : 0);
}

void TEcCustomTabControl::PositionButtons() {
  if (IsLoadingOrReading()) return;
  const int s = GetButtonSize(), M = FMargin, L = 2 * s - 1;
  const bool anyTabs = FTabData->Count() > 0;
  const int c = FShowCloseButton && anyTabs ? s + 2 : 0;
  const int m = FShowMenuButton && anyTabs ? s + 2 : 0;
  const int e = FShowShadow ? 0 : 2, f = FShowShadow ? -1 : 1;
  const TRect R = GetTabAreaRect();
  const bool reverse = FTabSequence == tsReverse;
  TPoint close, menu, scroller;
  switch (FTabOrientation) {
    case toTop:
      if (reverse) close = {R.Left + M, R.Bottom - s - 2}, menu = {close.X + c, close.Y}, scroller = {menu.X + m, close.Y};
      else
        close = {R.Right + e - s - M - 1, R.Bottom - s - 2}, menu = {R.Right + f - s - M - c, close.Y},
        scroller = {R.Right + f - L - M - c - m, close.Y};
      break;
    case toBottom:
      if (reverse) close = {R.Left + M, R.Top + 2}, menu = {close.X + c, close.Y}, scroller = {menu.X + m, close.Y};
      else
        close = {R.Right - s - M + 1, R.Top + 2}, menu = {close.X - c, close.Y},
        scroller = {R.Right - L - M + 1 - c - m, close.Y};
      break;
    case toLeft:
      if (reverse)
        close = {R.Right - s - 2, R.Bottom - s - M + 1}, menu = {close.X, close.Y - c},
        scroller = {close.X, R.Bottom - L - M + 1 - c - m};
      else close = {R.Right - s - 2, R.Top + M}, menu = {close.X, close.Y + c}, scroller = {close.X, menu.Y + m};
      break;
    case toRight:
      if (reverse) close = {R.Left + 2, R.Top + M}, menu = {close.X, close.Y + c}, scroller = {close.X, menu.Y + m};
      else
        close = {R.Left + 2, R.Bottom - s - M + 1}, menu = {close.X, close.Y - c},
        scroller = {close.X, R.Bottom - L - M + 1 - c - m};
      break;
  }
  if (FCloseButton) {
    FCloseButton->SetBounds(close.X, close.Y, s, s);
    FCloseButton->SetVisible(FShowCloseButton);
  }
  if (FMenuButton) {
    FMenuButton->SetBounds(menu.X, menu.Y, s, s);
    FMenuButton->SetVisible(FShowMenuButton);
  }
  if (FScrollingNeeded && !FScroller) CreateScroller();
  if (!FScroller) return;
  const int w = SideTabs() ? s : L, h = SideTabs() ? L : s;
  FScroller->SetOrientation(SideTabs() ? orVertical : orHorizontal);
  if (FScrollingNeeded) {
    FScroller->SetBounds(scroller.X, scroller.Y, w, h);
    FScroller->SetVisible(true);
  } else {
    FScroller->SetBounds(-w - 1, -h - 1, w, h);
  }
}

// ---------------------------------------------------------------------------
// Geometry

TRect TEcCustomTabControl::DrawRect() const {
  const bool handle = HandleAllocated();
  return Rect(0, 0, (handle ? ClientWidth() : Width()) - 1, (handle ? ClientHeight() : Height()) - 1);
}

int TEcCustomTabControl::TabAreaDepth() const {
  if (FCardVisible)
    return (FTabStyle == tsRoundCorners ? 3 : 0) + FFixedDimension + (FFixedDimension - FRowOverlap) * (FRowCount - 1);
  const bool farSide = FTabOrientation == toBottom || FTabOrientation == toRight;
  return (SideTabs() ? Width() : Height()) - 1 - (farSide && FTabStyle == tsRoundCorners ? 1 : 0);
}

TRect TEcCustomTabControl::GetTabAreaRect() const {
  const int W = Width() - 1, H = Height() - 1, D = TabAreaDepth();
  switch (FTabOrientation) {
    case toTop: return Rect(0, 0, W - (FShowShadow && FTabSequence == tsStandard ? 2 : 0), D);
    case toBottom: return Rect(0, H - D, W, H);
    case toLeft: return Rect(0, 0, D, H);
    case toRight: return Rect(W - D, 0, W, H);
  }
  return {};
}

int TEcCustomTabControl::StripLength() const {
  const TRect R = GetTabAreaRect();
  return SideTabs() ? R.Height() : R.Width();
}

TRect TEcCustomTabControl::GetCardRect(int Row) const {
  TRect r = DrawRect();
  if (FTabData->Count() == 0 && FCardVisible) return r;
  const int step = FFixedDimension - FRowOverlap;
  const int near = TabAreaDepth() - Row * step, far = Row * step;
  const int start = Row * FRowIndent, end = (FRowCount - Row - 1) * FRowIndent;
  const bool reverse = FTabSequence == tsReverse;
  switch (FTabOrientation) {
    case toTop:
      r.Top += near, r.Bottom -= far;
      (reverse ? r.Right : r.Left) += reverse ? -start : start;
      (reverse ? r.Left : r.Right) += reverse ? end : -end;
      break;
    case toBottom:
      r.Bottom -= near, r.Top += far;
      (reverse ? r.Right : r.Left) += reverse ? -start : start;
      (reverse ? r.Left : r.Right) += reverse ? end : -end;
      break;
    case toLeft:
      r.Left += near, r.Right -= far;
      (reverse ? r.Top : r.Bottom) += reverse ? start : -start;
      (reverse ? r.Bottom : r.Top) += reverse ? -end : end;
      break;
    case toRight:
      r.Right -= near, r.Left += far;
      (reverse ? r.Bottom : r.Top) += reverse ? -start : start;
      (reverse ? r.Top : r.Bottom) += reverse ? end : -end;
      break;
  }
  if (r.Right < r.Left || r.Bottom < r.Top) return {};
  if (!FCardVisible) {
    // Push the frame out of sight on the three sides away from the tabs.
    if (FTabOrientation != toBottom) r.Bottom += 3;
    if (FTabOrientation != toTop) r.Top -= 3;
    if (FTabOrientation != toRight) r.Right += 3;
    if (FTabOrientation != toLeft) r.Left -= 3;
  }
  return r;
}

int TEcCustomTabControl::ScrollOffset() const {
  if (FFirstShownTab < 0 || FFirstShownTab >= FTabData->Count()) return 0;
  const TRect& f = FTabData->Items(FFirstShownTab)->LayoutRect;
  const int margin = FMargin + (FTabStyle == tsRoundCorners ? 2 : 0);
  return FTabSequence == tsStandard ? f.Left - margin : f.Right + margin;
}

TPoint TEcCustomTabControl::LogicalToClient(TPoint P) const {
  const TRect R = GetTabAreaRect();
  const int A = ScrollOffset(), x = P.X, y = P.Y;
  const bool standard = FTabSequence == tsStandard;
  switch (FTabOrientation) {
    case toTop: return {(standard ? R.Left : R.Right) + x - A, R.Top + y};
    case toLeft: return {R.Left + y, (standard ? R.Bottom : R.Top) + A - x};
    case toBottom: return {(standard ? R.Left : R.Right) + x - A, R.Bottom - y};
    case toRight: return {R.Right - y, (standard ? R.Top : R.Bottom) + x - A};
  }
  return P;
}

TRect TEcCustomTabControl::GetTabLayoutRect(int Index) const {
  const TEcTabData* tab = FTabData->Items(Index);
  TRect r = tab->LayoutRect;
  OffsetRect(r, (FTabSequence == tsReverse ? -1 : 1) * tab->Row * FRowIndent, 0);
  if (FTabStyle == tsRoundCorners && Index == FTabIndex) {
    r.Left -= 2;
    r.Right += 2;
    r.Top -= 2;
  }
  return r;
}

TRect TEcCustomTabControl::GetTabClientRect(int Index) const {
  const TRect r = GetTabLayoutRect(Index);
  const TPoint a = LogicalToClient({r.Left, r.Top}), b = LogicalToClient({r.Right, r.Bottom});
  return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

std::vector<TPoint> TEcCustomTabControl::GetTabOutlinePoints(int Index) const {
  std::vector<TPoint> points = BuildTabOutline(FTabStyle, FSoftCorners, GetTabLayoutRect(Index), FCutCornerSize);
  for (TPoint& p : points) p = LogicalToClient(p);
  return points;
}

HRGN TEcCustomTabControl::GetTabRegion(int Index) {
  const TRect r = GetTabClientRect(Index);
  if (HRGN cached = FRegionCache->Find(r)) return cached;
  const std::vector<TPoint> points = GetTabOutlinePoints(Index);
  if (points.size() < 3) return nullptr;
  HRGN region = CreatePolygonRgn(points, ALTERNATE);
  if (!region) throw Exception("Error creating region");
  FRegionCache->Add(r, region);
  return region;
}

TRect TEcCustomTabControl::ChildrenRect() const {
  if (!FCardVisible) return Rect(-2, -2, -1, -1);
  TRect r = GetCardRect(0);
  if (!FShowCardFrame) r.Right += 1, r.Bottom += 1;
  if (FShowFullFrame) {
    r.Left += 1, r.Top += 1;
    if (FTabOrientation == toTop && FTabSequence == tsStandard && FShowShadow) r.Right -= 2, r.Bottom -= 2;
  } else {
    if (FTabOrientation != toRight) r.Top += 1;
    r.Right += 1, r.Bottom += 1;
  }
  return r;
}

void TEcCustomTabControl::AlignControls(TControl* AControl, TRect& Rect) {
  FChildrenRect = ChildrenRect();
  Rect = FChildrenRect;
  TCustomControl::AlignControls(AControl, Rect);
  // After the framework's aligning, which would move buttons made meanwhile
  // back to where they were made.
  PositionButtons();
}

void TEcCustomTabControl::RealignIfMoved() {
  if (ChildrenRect() != FChildrenRect) Realign();
}

// ---------------------------------------------------------------------------
// Layout

TEcTabShape TEcCustomTabControl::Shape() const {
  return {FTabStyle, SideTabs(), FTextOrientation == orVertical, FTabHeight, FTabWidth, FCutCornerSize, FTabOverlap};
}

TSize TEcCustomTabControl::TextSize(const String& Caption, bool Bold) const {
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(FTabFont.get());
  if (Bold) canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsBold});
  TSize size;
  for (const String& line : CaptionLines(Caption)) {
    const TSize extent = canvas->TextExtent(StripAccelChars(line));
    size.cx = std::max(size.cx, extent.cx);
    size.cy += extent.cy;
  }
  if (FTextOrientation == orVertical) std::swap(size.cx, size.cy);
  return size;
}

TSize TEcCustomTabControl::ImageSize(const TEcTabData* Tab) const {
  if (!FImages || Tab->ImageIndex < 0) return {};
  return {FImages->Width(), FImages->Height()};
}

TSize TEcCustomTabControl::MinimumSize() const {
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(FTabFont.get());
  if (FBoldCurrentTab) canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsBold});
  const int across = std::abs(FTabFont->Height());
  const int along = canvas->TextWidth(FTabStyle == tsRoundCorners ? "AAA" : "A");
  return FTextOrientation == orHorizontal ? TSize{along, across} : TSize{across, along};
}

TSize TEcCustomTabControl::ContentSize(const TEcTabData* Tab) const {
  const TSize image = ImageSize(Tab);
  const TSize text = TextSize(Tab->Caption, FBoldCurrentTab);
  TSize size = text;
  switch (FImagePosition) {
    case ipLeft:
    case ipRight: size = {image.cx + FImageMargin + text.cx, std::max(image.cy, text.cy)}; break;
    case ipTop:
    case ipBottom: size = {std::max(image.cx, text.cx), image.cy + FImageMargin + text.cy}; break;
    case ipBack: size = {std::max(image.cx, text.cx), std::max(image.cy, text.cy)}; break;
    case ipStretch: break;
  }
  const TSize minimum = MinimumSize();
  if (FTabWidth <= 0) size.cx = std::max(size.cx, minimum.cx);
  if (FTabHeight <= 0) size.cy = std::max(size.cy, minimum.cy);
  return size;
}

std::vector<int> TEcCustomTabControl::VisibleTabs() const {
  std::vector<int> visible;
  for (int i = 0; i < FTabData->Count(); ++i)
    if (FTabData->Items(i)->Visible) visible.push_back(i);
  return visible;
}

int TEcCustomTabControl::FirstVisibleTab() const {
  const std::vector<int> visible = VisibleTabs();
  return visible.empty() ? -1 : visible.front();
}

int TEcCustomTabControl::LastVisibleTab() const {
  const std::vector<int> visible = VisibleTabs();
  return visible.empty() ? -1 : visible.back();
}

int TEcCustomTabControl::TabRoom(int Rows) const {
  int room = StripLength() - 2 * FMargin;
  if (FMultiLine) return room - (Rows - 1) * FRowIndent;
  return room - ButtonRoom() - (2 * GetButtonSize() + 2);
}

void TEcCustomTabControl::LayoutTabs() {
  const std::vector<int> visible = VisibleTabs();
  const TEcTabShape shape = Shape();
  TSize largest;
  for (int i : visible) {
    const TSize content = ContentSize(FTabData->Items(i));
    largest = {std::max(largest.cx, content.cx), std::max(largest.cy, content.cy)};
  }
  const TSize uniform = FixedTabSize(shape, largest);
  FFixedDimension = SideTabs() ? uniform.cx : uniform.cy;

  const int overlap = TabOverlapAmount(FTabStyle, FTabOverlap, FFixedDimension);
  auto lengths = [&](int Rows) {
    const int cap = TabRoom(Rows) - (FTabStyle == tsRoundCorners ? 4 : 0);
    std::vector<int> result;
    for (int i : visible) {
      TSize content = ContentSize(FTabData->Items(i));
      (SideTabs() ? content.cx : content.cy) = SideTabs() ? largest.cx : largest.cy;
      const TSize size = FixedTabSize(shape, content);
      result.push_back(std::min(SideTabs() ? size.cy : size.cx, cap));
    }
    return result;
  };
  int rows = 1;
  if (FMultiLine) rows = CountTabRows(lengths(1), {FMargin, TabRoom(1), FRowIndent, overlap});
  SetRowCount(rows);

  const TEcStripRoom strip{FMargin, TabRoom(rows), FRowIndent, overlap};
  const TEcPlacement place{FTabSequence, FMultiLine, TabAreaDepth(), FFixedDimension, FRowOverlap,
                           SideTabs() ? Height() : Width()};
  std::vector<TEcTabPlace> tabs = PlaceTabs(lengths(rows), strip, place);
  const bool lengthFixed = SideTabs() ? FTabHeight > 0 : FTabWidth > 0;
  if (FAlignTabs && FMultiLine && !lengthFixed)
    JustifyRows(tabs, StripLength() - 2 * FMargin - (rows - 1) * FRowIndent - (FTabStyle == tsRoundCorners ? 4 : 0),
                FTabSequence);
  for (size_t k = 0; k < visible.size() && k < tabs.size(); ++k) {
    FTabData->Items(visible[k])->LayoutRect = tabs[k].Rect;
    FTabData->Items(visible[k])->Row = tabs[k].Row;
  }
  if (FMultiLine) BringSelectedRowToFront();
}

void TEcCustomTabControl::BringSelectedRowToFront() {
  if (FTabIndex < 0 || FTabIndex >= FTabData->Count() || !FTabData->Items(FTabIndex)->Visible) return;
  const std::vector<int> visible = VisibleTabs();
  std::vector<TEcTabPlace> tabs;
  int selected = -1;
  for (int i : visible) {
    if (i == FTabIndex) selected = static_cast<int>(tabs.size());
    tabs.push_back({FTabData->Items(i)->LayoutRect, FTabData->Items(i)->Row});
  }
  BringRowToFront(tabs, selected);
  for (size_t k = 0; k < visible.size(); ++k) {
    FTabData->Items(visible[k])->LayoutRect = tabs[k].Rect;
    FTabData->Items(visible[k])->Row = tabs[k].Row;
  }
}

void TEcCustomTabControl::ComputeScrolling() {
  const int first = FirstVisibleTab();
  FScrollingNeeded = false;
  if (!FMultiLine && first >= 0) {
    const int room = StripLength() - 2 * FMargin - ButtonRoom();
    const int edge = FTabSequence == tsStandard ? FTabData->Items(LastVisibleTab())->LayoutRect.Right
                                                : FTabData->Items(first)->LayoutRect.Right;
    FScrollingNeeded = edge > room;
  }
  if (!FScrollingNeeded) {
    FFirstShownTab = std::max(first, 0);
    return;
  }
  // Each candidate is tried as the first shown tab, with the scroll offset
  // it would give.
  const int old = FFirstShownTab;
  auto shownFirst = [this](int Candidate) {
    FFirstShownTab = Candidate;
    return IsTabShown(Candidate);
  };
  int candidate = std::max(old, 0);
  while (candidate < FTabData->Count() && !shownFirst(candidate)) ++candidate;
  if (candidate >= FTabData->Count()) {
    candidate = old - 1;
    while (candidate >= 0 && !shownFirst(candidate)) --candidate;
  }
  FFirstShownTab = candidate >= 0 ? candidate : first;
}

bool TEcCustomTabControl::IsTabShown(int Index) const {
  if (Index < 0 || Index >= FTabData->Count() || !FTabData->Items(Index)->Visible) return false;
  if (!FScrollingNeeded) return true;
  const int limit = StripLength() - 2 * GetButtonSize() - 2 * FMargin - ButtonRoom();
  const TRect& r = FTabData->Items(Index)->LayoutRect;
  const int A = ScrollOffset();
  const int dir = FTabSequence == tsStandard ? 1 : -1;
  const int a = dir * (r.Left - A), b = dir * (r.Right - A);
  return std::min(a, b) >= 0 && std::max(a, b) <= limit;
}

bool TEcCustomTabControl::CanScrollForward() const {
  const int last = LastVisibleTab();
  return last >= 0 && !IsTabShown(last);
}

void TEcCustomTabControl::ScrollTabs(bool Forward) {
  if (Forward ? !CanScrollForward() : !CanScrollBackward()) return;
  int next = FFirstShownTab;
  do next += Forward ? 1 : -1;
  while (next >= 0 && next < FTabData->Count() && !FTabData->Items(next)->Visible);
  if (next < 0 || next >= FTabData->Count()) return;
  FFirstShownTab = next;
  FRegionCache->Clear();
  InvalidateTabs();
  if (FScroller) FScroller->Invalidate();
}

void TEcCustomTabControl::ChooseTabIndex() {
  const int count = FTabData->Count();
  int index = -1;
  if (!VisibleTabs().empty() && FTabIndex >= 0) {
    for (int i = FTabIndex; i < count && index < 0; ++i)
      if (CanSelectTab(i)) index = i;
    for (int i = std::min(FTabIndex, count - 1); i >= 0 && index < 0; --i)
      if (CanSelectTab(i)) index = i;
  }
  if (index != FTabIndex) SelectApproved(index);
}

void TEcCustomTabControl::EnsureLayout() {
  if (!FLayoutDirty) return;
  FLayoutDirty = false;
  LayoutTabs();
  FRegionCache->Clear();
  ComputeScrolling();
  ChooseTabIndex();
  RealignIfMoved();
  PositionButtons();
}

// ---------------------------------------------------------------------------
// Selection

bool TEcCustomTabControl::CanSelectTab(int Index) {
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
  FInternalSelect = true;
  try {
    SetTabIndex(Index);
  } catch (...) {
    FInternalSelect = false;
    throw;
  }
  FInternalSelect = false;
}

void TEcCustomTabControl::SetTabIndex(int Value) {
  if (IsLoadingOrReading()) {
    FTabIndex = Value;
    return;
  }
  if (Value < 0 || Value >= FTabData->Count()) {
    FTabIndex = -1;
    InvalidateTabs();
  } else {
    const int oldIndex = FTabIndex, oldFirst = FFirstShownTab;
    const bool approved = Value == FTabIndex || FInternalSelect || CanSelectTab(Value);
    if (approved) {
      FTabIndex = Value;
      if (FMultiLine) {
        BringSelectedRowToFront();
        FRegionCache->Clear();
      } else if (FScrollingNeeded) {
        if (Value < FFirstShownTab) FFirstShownTab = Value;
        else
          while (!IsTabShown(Value) && FFirstShownTab < Value) ++FFirstShownTab;
      }
    }
    if (FFirstShownTab != oldFirst || FTabIndex != oldIndex) {
      InvalidateTabs();
      if (FScroller) FScroller->Invalidate();
    }
    if (FTabIndex != oldIndex) {
      DoChange();
      DoPageChange();
    }
  }
  if (FCloseButton && FShowCloseButton) FCloseButton->Invalidate();
  if (FMenuButton && FShowMenuButton) FMenuButton->Invalidate();
}

void TEcCustomTabControl::DoChanging(int NewIndex, bool& AllowChange) {
  if (OnChanging) OnChanging(this, NewIndex, AllowChange);
}

void TEcCustomTabControl::DoChange() {
  if (OnChange) OnChange(this);
}

void TEcCustomTabControl::DoPageChange() {
  if (OnPageChange) OnPageChange(this);
}

void TEcCustomTabControl::DoTabClick() {
  if (OnTabClick) OnTabClick(this);
}

void TEcCustomTabControl::DoGetTextColor(int Index, TEcTextStyle Style, TColor& Color, bool& Handled) {
  if (OnGetTextColor) OnGetTextColor(this, Index, Style, Color, Handled);
}

void TEcCustomTabControl::DoPaintBackground(TCanvas* ACanvas, const TRect& R, bool& Handled) {
  if (OnPaintBackground) OnPaintBackground(this, ACanvas, R, Handled);
}

void TEcCustomTabControl::DoPaintCardBackground(TCanvas* ACanvas, int Row, const TRect& R, bool& Handled) {
  if (OnPaintCardBackground) OnPaintCardBackground(this, ACanvas, Row, R, Handled);
}

void TEcCustomTabControl::DoPaintTabBackground(TCanvas* ACanvas, int Index, const TRect& R, bool& Handled) {
  if (OnPaintTabBackground) OnPaintTabBackground(this, ACanvas, Index, R, Handled);
}

int TEcCustomTabControl::TabAtPoint(int X, int Y) {
  const int count = FTabData->Count();
  if (count == 0 || FFirstShownTab < 0) return -1;
  EnsureLayout();
  auto hit = [&](int i) {
    return IsTabShown(i) && GetTabClientRect(i).Contains({X, Y}) && PtInRegion(GetTabRegion(i), X, Y);
  };
  if (FTabIndex >= 0 && FTabIndex < count && hit(FTabIndex)) return FTabIndex;
  int i = FFirstShownTab;
  do {
    if (i != FTabIndex && hit(i)) return i;
    i = (i + 1) % count;
  } while (i != FFirstShownTab);
  return -1;
}

// ---------------------------------------------------------------------------
// Input

void TEcCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
  if (Button != TMouseButton::mbLeft || !(Enabled() || designing)) return;
  const int tab = TabAtPoint(X, Y);
  FMouseDownTab = tab;
  if (tab < 0 || !FTabData->Items(tab)->Enabled) return;
  if (TabStop() && tab == FTabIndex && !designing) {
    if (!Focused()) SetFocus();
    if (!Focused()) return;
  }
  SetTabIndex(tab);
  if (FTabIndex == tab) DoTabClick();
}

void TEcCustomTabControl::EndHotTrack() {
  StopHotTrackTimer();
  FHotTab = -1;
  FTabsOnlyRepaint = true;
  const TRect area = GetTabAreaRect();
  InvalidateRect(WindowHost(), &area, false);
  SetHint(FSavedHint);
}

void TEcCustomTabControl::StopHotTrackTimer() {
  if (!FHotTrackTimerRunning) return;
  FHotTrackTimerRunning = false;
  if (HandleAllocated()) KillTimer(WindowHost(), HotTrackTimerId);
}

void TEcCustomTabControl::MouseMove(TShiftState Shift, int X, int Y) {
  const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
  if (!designing && (FHotTrack || FTabHints)) {
    const int tab = TabAtPoint(X, Y);
    const bool inArea = GetTabAreaRect().Contains({X, Y});
    if (tab < 0) {
      if (FTabHints && (FHotTab >= 0 || inArea) && Application) Application->CancelHint();
      // Only a tab that was hot needs its look restored.
      if (FHotTab >= 0 || FHotTrackTimerRunning) EndHotTrack();
      else SetHint(FSavedHint);
      if (FTabHints && inArea) SetHint("");
    } else if (tab != FHotTab) {
      FHotTab = tab;
      if (FHotTrack) {
        FTabsOnlyRepaint = true;
        const TRect area = GetTabAreaRect();
        InvalidateRect(WindowHost(), &area, false);
      }
      if (FTabHints) {
        if (Application) Application->CancelHint();
        if (!FTabData->Items(tab)->Hint.empty()) SetHint(FTabData->Items(tab)->Hint);
      }
      if (!FHotTrackTimerRunning) FHotTrackTimerRunning = SetTimer(Handle(), HotTrackTimerId, HotTrackInterval);
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
  if (FAllowTabDragging && Shift.Contains(TShiftStateFlag::ssLeft) && FMouseDownTab >= 0 &&
      FMouseDownTab < FTabData->Count() && FTabData->Items(FMouseDownTab)->Enabled && !Dragging())
    BeginDrag(false);
}

void TEcCustomTabControl::WMTimer(TMessage& Message) {
  if (static_cast<int>(Message.WParam) != HotTrackTimerId || !FHotTrackTimerRunning)
    return TCustomControl::WMTimer(Message);
  const TPoint p = ScreenToClient(GetCursorPos());
  if (TabAtPoint(p.X, p.Y) < 0) EndHotTrack();
}

int TEcCustomTabControl::SearchSelectable(int Start, int Step, int Fallback) {
  for (int i = Start; i >= 0 && i < FTabData->Count(); i += Step)
    if (CanSelectTab(i)) return i;
  return Fallback;
}

void TEcCustomTabControl::KeyDown(int& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const int count = FTabData->Count();
  if (count == 0) return;
  int index = FTabIndex;
  const bool flipped = (FTabOrientation == toLeft) != (FTabSequence == tsReverse);
  if (Key == VK_HOME || Key == VK_END) {
    const bool fromEnd = (Key == VK_HOME) == flipped;
    index = fromEnd ? SearchSelectable(count - 1, -1, FTabIndex) : SearchSelectable(0, 1, FTabIndex);
  } else if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
    const bool next = (Key == VK_RIGHT || Key == VK_DOWN) != flipped;
    int i = FTabIndex;
    for (int steps = 0; steps < count; ++steps) {
      i = next ? (i + 1) % count : (i <= 0 ? count - 1 : i - 1);
      if (i == FTabIndex) break;
      if (CanSelectTab(i)) {
        index = i;
        break;
      }
    }
  } else {
    return;
  }
  if (index == FTabIndex) return;
  SelectApproved(index);
  DoTabClick();
}

void TEcCustomTabControl::CMDialogChar(TMessage& Message) {
  const char key = static_cast<char>(std::toupper(static_cast<int>(Message.WParam & 0xFF)));
  if (key != 0 && CanFocus()) {
    for (int i = 0; i < FTabData->Count(); ++i) {
      const TEcTabData* tab = FTabData->Items(i);
      if (!tab->Enabled || !tab->Visible || AccelCharOf(tab->Caption) != key) continue;
      Message.Result = 1;
      SetFocus();
      if (Focused()) {
        const int old = FTabIndex;
        SetTabIndex(i);
        if (FTabIndex == i && old != i) DoTabClick();
      }
      return;
    }
  }
  TCustomControl::CMDialogChar(Message);
}

// ---------------------------------------------------------------------------
// Messages

void TEcCustomTabControl::WMSize(TMessage& Message) {
  TCustomControl::WMSize(Message);
  RequestLayout();
}

void TEcCustomTabControl::WMSetFocus(TMessage& Message) {
  InvalidateTabs();
  TCustomControl::WMSetFocus(Message);
}

void TEcCustomTabControl::WMKillFocus(TMessage& Message) {
  InvalidateTabs();
  TCustomControl::WMKillFocus(Message);
}

void TEcCustomTabControl::CMFontChanged(TMessage& Message) {
  FTabFont->Assign(Font());
  RequestLayout();
  TCustomControl::CMFontChanged(Message);
}

void TEcCustomTabControl::CMColorChanged(TMessage& Message) {
  if (FUseColoredTabs) {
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
    FParentBackgroundColor = true;
  }
}

void TEcCustomTabControl::Loaded() {
  TCustomControl::Loaded();
  FSavedHint = Hint();
  FLayoutDirty = true;
  // The form opens on the first tab, whatever its resource held.
  FTabIndex = 0;
  if (FTextOrientation == orVertical && !IsTrueTypeFont(Font())) Font()->SetName("Verdana");
  SetTabIndex(FTabIndex);
}

void TEcCustomTabControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TWinControl::GetChildren(
      [&](TComponent* Child) {
        if (Child != FScroller && Child != FCloseButton && Child != FMenuButton) Proc(Child);
      },
      Root);
}

void TEcCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The list is past its own destructor here: only forget it.
  if (Operation == TOperation::opRemove && AComponent == FImages) {
    FImages = nullptr;
    RequestLayout();
  }
}

void TEcCustomTabControl::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  Filer->DefineProperty(
      "FixedDimension", [this](TReader* Reader) { ReadFixedDimension(Reader); },
      [this](TWriter* Writer) { WriteFixedDimension(Writer); }, true);
}

void TEcCustomTabControl::ReadFixedDimension(TReader* Reader) { FFixedDimension = Reader->ReadInteger(); }

void TEcCustomTabControl::WriteFixedDimension(TWriter* Writer) { Writer->WriteInteger(FFixedDimension); }

// ---------------------------------------------------------------------------
// Painting

namespace {

// Pen commands: outlines and frames are recorded, then drawn in one pass so
// that shadow lines can blend with what lies behind the control.
enum TPenCommand { pcFramePen = 0, pcNothing = 1, pcFrameColor = 2, pcMoveTo = 3, pcLineTo = 4, pcShadow30 = 5,
                   pcShadow15 = 6 };

void Record(std::vector<int>& Commands, TPenCommand Code, TPoint P = {}) {
  Commands.push_back(Code);
  if (Code >= pcFrameColor) {
    Commands.push_back(P.X);
    Commands.push_back(P.Y);
  }
}

void RecordPath(std::vector<int>& Commands, std::initializer_list<TPoint> Points) {
  bool first = true;
  for (const TPoint& p : Points) {
    Record(Commands, first ? pcMoveTo : pcLineTo, p);
    first = false;
  }
}

}  // namespace

void TEcCustomTabControl::Paint() {
  FPaintedOnce = true;
  EnsureLayout();
  if (FOffscreen->Width() != Width() || FOffscreen->Height() != Height()) FOffscreen->SetSize(Width(), Height());
  TCanvas* c = FOffscreen->Canvas();
  TRect background = DrawRect();
  background.Right += 1, background.Bottom += 1;
  bool handled = false;
  DoPaintBackground(c, background, handled);
  if (!handled) {
    if (FTransparent) {
      PaintParentBackgroundOnCanvas(this, c, false);
    } else {
      c->Brush()->SetColor(FBackgroundColor);
      c->FillRect(background);
    }
  }
  PositionButtons();
  for (TControl* button : std::initializer_list<TControl*>{FCloseButton, FMenuButton, FScroller})
    if (button) button->Invalidate();
  PaintTabsAndCards(c);
  Canvas()->CopyRect(ClientRect(), c, ClientRect());
  FTabsOnlyRepaint = false;
}

void TEcCustomTabControl::PaintTabsAndCards(TCanvas* C) {
  const int count = FTabData->Count();
  if (count > 0) {
    int b = 0;
    for (int i = 0; i < count; ++i)
      if (FTabData->Items(i)->Visible && FTabData->Items(i)->Row == 0) {
        b = i;
        break;
      }
    // Backward from the tab before b round to b itself, so that each tab
    // lies over its right neighbour and back rows come first.
    int c = FRowCount - 1;
    int i = b;
    do {
      i = (i - 1 + count) % count;
      const TEcTabData* tab = FTabData->Items(i);
      if (!tab->Visible || !IsTabShown(i) || i < FFirstShownTab || i == FTabIndex) continue;
      if (tab->Row < c && c > 0) {
        PaintCard(C, c);
        c = tab->Row;
      }
      PaintTab(C, i);
    } while (i != b);
    if (c == 1) PaintCard(C, 1);
    if (FTabIndex >= FFirstShownTab && IsTabShown(FTabIndex)) PaintTab(C, FTabIndex);
  }
  PaintCard(C, 0);
}

void TEcCustomTabControl::PaintCard(TCanvas* C, int Row) {
  TRect r = GetCardRect(Row);
  if (r.IsEmpty()) return;
  if (FCardVisible) r.Right += 1, r.Bottom += 1;
  bool handled = false;
  DoPaintCardBackground(C, Row, r, handled);
  if (!handled) {
    const bool colored = FUseColoredTabs && FTabIndex >= 0;
    C->Brush()->SetColor(colored ? FTabData->Items(FTabIndex)->Color : Color());
    C->FillRect(r);
  }
  if (!FShowCardFrame) return;
  FCommands.clear();
  Record(FCommands, pcFrameColor);
  AddCardOutlineCommands(Row);
  ExecuteCommands(C);
}

void TEcCustomTabControl::PaintTab(TCanvas* C, int Index) {
  const TRect r = GetTabClientRect(Index);
  TRect visible;
  if (!IntersectRect(visible, r, C->ClipRect())) return;
  if (HRGN region = GetTabRegion(Index)) {
    const int saved = SaveDC(C);
    if (saved == 0) throw Exception("Error saving device context");
    SelectClipRgn(C, region);
    PaintTabBackground(C, Index, r);
    PaintTabContent(C, Index, r);
    RestoreDC(C, saved);
  }
  FCommands.clear();
  Record(FCommands, pcFrameColor);
  AddTabOutlineCommands(Index);
  ExecuteCommands(C);
}

void TEcCustomTabControl::PaintTabBackground(TCanvas* C, int Index, const TRect& R) {
  bool handled = false;
  DoPaintTabBackground(C, Index, R, handled);
  if (handled) return;
  TColor base = Color(), unselected = FTabColors->Unselected(), shadow = FTabColors->Shadow();
  if (FUseColoredTabs) {
    base = unselected = FTabData->Items(Index)->Color;
    shadow = ColorToRGB(base) == ColorToRGB(clWhite) ? clBtnFace : DarkerColor(base, 30);
  }
  if (Index == FTabIndex) {
    C->Brush()->SetColor(base);
    C->FillRect(R);
  } else if (FUseGradients && IsFullColorDisplay()) {
    switch (FTabOrientation) {
      case toTop: PaintGradientRect(C, R, gdHorizontalEnd, shadow, unselected, 1); break;
      case toLeft: PaintGradientRect(C, R, gdVerticalEnd, shadow, unselected, 1); break;
      case toBottom: PaintGradientRect(C, R, gdHorizontalEnd, unselected, shadow, 1); break;
      case toRight: PaintGradientRect(C, R, gdVerticalEnd, unselected, shadow, 1); break;
    }
  } else {
    C->Brush()->SetColor(unselected);
    C->FillRect(R);
  }
}

TRect TEcCustomTabControl::ContentRect(const TRect& R) const {
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, S = FCutCornerSize;
  const int O = TabOverlapAmount(FTabStyle, FTabOverlap, SideTabs() ? R.Width() : R.Height());
  const bool vertical = FTextOrientation == orVertical;
  const int o = static_cast<int>(FTabOrientation);
  switch (FTabStyle) {
    case tsSingleSlant: {
      const TRect table[] = {{L + 5, T + 4, Rt - 2 * O - 1, B - 2}, {L + 4, T + 2 * O + 3, Rt - 2, B - 3},
                             {L + 5, T + 3, Rt - 2 * O - 1, B - 3}, {L + 3, T + 5, Rt - 3, B - 2 * O - 1}};
      return table[o];
    }
    case tsDoubleSlant: {
      const TRect table[] = {{L + O + 1, T + 4, Rt - O + 1, B - 2}, {L + 4, T + O + 1, Rt - 2, B - O + 3},
                             {L + O + 1, T + 3, Rt - O + 1, B - 3}, {L + 3, T + O + 1, Rt - 3, B - O + 3}};
      return table[o];
    }
    case tsCutCorner: {
      if (vertical) {
        const TRect table[] = {{L + 5, T + S + 5, Rt - 5, B - 2}, {L + 7, T + S + 4, Rt - 2, B - S - 4},
                               {L + 5, T + 3, Rt - 5, B - S - 4}, {L + 3, T + S + 4, Rt - 6, B - S - 4}};
        return table[o];
      }
      const TRect table[] = {{L + S + 4, T + 5, Rt - S - 4, B - 2}, {L + S + 7, T + 5, Rt - 2, B - 5},
                             {L + S + 4, T + 3, Rt - S - 4, B - 4}, {L + 3, T + 5, Rt - S - 6, B - 5}};
      return table[o];
    }
    case tsRoundCorners: return vertical ? TRect{L + 3, T + 5, Rt - 3, B - 5} : TRect{L + 5, T + 3, Rt - 5, B - 3};
    case tsBackSlant: {
      const TRect table[] = {{L + 2 * O + 1, T + 4, Rt - 5, B - 2}, {L + 4, T + 3, Rt - 2, B - 2 * O - 3},
                             {L + 2 * O + 1, T + 1, Rt - 5, B - 5}, {L + 3, T + 2 * O + 1, Rt - 3, B - 5}};
      return table[o];
    }
  }
  return R;
}

TColor TEcCustomTabControl::CaptionColor(int Index, TEcTextStyle Style, TColor Fallback) {
  TColor color = Fallback;
  bool handled = false;
  DoGetTextColor(Index, Style, color, handled);
  return handled ? color : Fallback;
}

void TEcCustomTabControl::PaintBar(TCanvas* C, const TRect& R, TColor Color) {
  TRect bar = R;
  InflateRect(bar, 1, 1);
  switch (FTabOrientation) {
    case toTop: bar.Bottom = bar.Top + 6; break;
    case toLeft: bar.Right = bar.Left + 6; break;
    case toBottom: bar.Top = bar.Bottom - 4; break;
    case toRight: bar.Left = bar.Right - 4; break;
  }
  const TColor old = C->Brush()->Color();
  C->Brush()->SetColor(Color);
  C->FillRect(bar);
  C->Brush()->SetColor(old);
}

void TEcCustomTabControl::PaintTabContent(TCanvas* C, int Index, const TRect& R) {
  const TEcTabData* tab = FTabData->Items(Index);
  const TRect K = ContentRect(R);
  const TSize image = ImageSize(tab);
  const int margin = tab->ImageIndex >= 0 ? FImageMargin : 0;
  TRect text = K, picture = K;
  switch (FImagePosition) {
    case ipLeft: text.Left += image.cx + margin, picture.Right = picture.Left + image.cx; break;
    case ipTop: text.Top += image.cy + margin, picture.Bottom = picture.Top + image.cy; break;
    case ipRight: text.Right -= image.cx + margin, picture.Left = picture.Right - image.cx; break;
    case ipBottom: text.Bottom -= image.cy + margin, picture.Top = picture.Bottom - image.cy; break;
    case ipBack:
    case ipStretch: break;
  }
  if (FImages && tab->ImageIndex >= 0) {
    int x = picture.Left, y = picture.Top;
    if (FImagePosition != ipStretch) {
      const int spareX = picture.Width() - image.cx, spareY = picture.Height() - image.cy;
      x += FImageAlignment == haLeft ? 0 : FImageAlignment == haCenter ? spareX / 2 : spareX;
      y += FImageAlignmentVertical == vaTop ? 0 : FImageAlignmentVertical == vaCenter ? spareY / 2 : spareY;
    }
    if (tab->DisabledImageIndex < 0) FImages->Draw(C, x, y, tab->ImageIndex, tab->Enabled);
    else FImages->Draw(C, x, y, tab->Enabled ? tab->ImageIndex : tab->DisabledImageIndex, true);
  }
  const bool bold = FBoldCurrentTab && Index == FTabIndex;
  if (!tab->Enabled) {
    TRect shifted = text;
    OffsetRect(shifted, 1, 1);
    PaintCaption(C, tab, shifted, CaptionColor(Index, tsDisabledHighlight, FTextColors->DisabledHighlight()), bold);
    PaintCaption(C, tab, text, CaptionColor(Index, tsDisabledShadow, FTextColors->DisabledShadow()), bold);
  } else {
    TColor color;
    if (Index == FHotTab && FHotTrack) {
      color = CaptionColor(Index, tsHotTrack, FHotTrackStyle == htsText ? FHotTrackColor : FTextColors->Selected());
      if (FHotTrackStyle == htsTab)
        PaintBar(C, R, FHotTrackColorType == htctActual ? FHotTrackColor : ComplementaryColor(FHotTrackColor, 140));
    } else if (Index == FTabIndex) {
      color = CaptionColor(Index, tsSelected, FTextColors->Selected());
      if (FHotTrack && FHotTrackStyle == htsTab) PaintBar(C, R, FTabColors->HighlightBar());
    } else {
      color = CaptionColor(Index, tsUnselected, FTextColors->Unselected());
    }
    PaintCaption(C, tab, text, color, bold);
  }
  if (FShowFocusRect && Index == FTabIndex && Focused()) {
    TRect focus = text;
    if (SideTabs()) focus.Top -= 1, focus.Bottom += 1;
    else focus.Left -= 1, focus.Right += 1;
    if (FTabStyle == tsRoundCorners) {
      switch (FTabOrientation) {
        case toTop: focus.Top += 1; break;
        case toBottom: focus.Bottom -= 1; break;
        case toLeft: focus.Left += 2; break;
        case toRight: focus.Right -= 2; break;
      }
    }
    C->DrawFocusRect(focus);
  }
}

void TEcCustomTabControl::PaintCaption(TCanvas* C, const TEcTabData* Tab, TRect R, TColor Color, bool Bold) {
  if (Tab->Caption.empty()) return;
  const int saved = SaveDC(C);
  if (saved == 0) throw Exception("Error saving device context");
  const bool vertical = FTextOrientation == orVertical;
  const int angle = !vertical ? 0 : FTabOrientation == toRight ? 270 : 90;
  std::unique_ptr<TFont> font = MakeRotatedFontHandle(FTabFont.get(), angle);
  font->SetStyle(Bold ? font->Style() + TFontStyles{fsBold} : font->Style() - TFontStyles{fsBold});
  font->SetColor(Color);
  C->Font()->Assign(font.get());
  C->Brush()->SetStyle(bsClear);
  const std::vector<String> lines = CaptionLines(Tab->Caption);
  const TSize block = TextSize(Tab->Caption, Bold);
  auto place = [](int Start, int Room, int Size, int Alignment) {
    return Alignment == 0 ? Start : Alignment == 1 ? Start + (Room - Size) / 2 : Start + Room - Size;
  };
  if (!vertical) {
    int top = place(R.Top, R.Height(), block.cy, FTextAlignmentVertical);
    for (const String& line : lines) {
      const TSize extent = C->TextExtent(StripAccelChars(line));
      DrawAccelText(C, place(R.Left, R.Width(), extent.cx, FTextAlignment), top, line);
      top += extent.cy;
    }
  } else if (FTabOrientation == toRight) {
    // Reading downward, the glyphs' tops face right: the first line stands
    // at the block's right edge and the next ones follow to its left.
    int right = place(R.Left, R.Width(), block.cx, FTextAlignment) + block.cx;
    for (const String& line : lines) {
      const TSize extent = C->TextExtent(StripAccelChars(line));
      DrawAccelText(C, right, place(R.Top, R.Height(), extent.cx, FTextAlignmentVertical), line);
      right -= extent.cy;
    }
  } else {
    // Reading upward, the glyphs' tops face left: the lines follow from the
    // block's left edge rightward, each starting at its lower end.
    int left = place(R.Left, R.Width(), block.cx, FTextAlignment);
    for (const String& line : lines) {
      const TSize extent = C->TextExtent(StripAccelChars(line));
      DrawAccelText(C, left, place(R.Top, R.Height(), extent.cx, FTextAlignmentVertical) + extent.cx, line);
      left += extent.cy;
    }
  }
  C->Brush()->SetStyle(bsSolid);
  RestoreDC(C, saved);
}

void TEcCustomTabControl::DrawAccelText(TCanvas* C, int X, int Y, const String& Line) {
  const bool vertical = FTextOrientation == orVertical;
  const int sign = FTabOrientation == toRight ? 1 : -1;
  auto advance = [&](const String& Piece) {
    const int width = C->TextWidth(Piece);
    if (vertical) Y += sign * width;
    else X += width;
  };
  auto piece = [&](const String& Text) {
    if (Text.empty()) return;
    C->TextOut(X, Y, Text);
    advance(Text);
  };
  size_t mark = String::npos;
  for (size_t i = 0; i + 1 < Line.size(); ++i) {
    if (Line[i] != '&') continue;
    if (Line[i + 1] == '&') {
      ++i;
      continue;
    }
    mark = i;
    break;
  }
  if (mark == String::npos) return piece(StripAccelChars(Line));
  piece(StripAccelChars(Line.substr(0, mark)));
  const TFontStyles old = C->Font()->Style();
  C->Font()->SetStyle(old + TFontStyles{fsUnderline});
  piece(Line.substr(mark + 1, 1));
  C->Font()->SetStyle(old);
  piece(StripAccelChars(Line.substr(mark + 2)));
}

void TEcCustomTabControl::AddTabOutlineCommands(int Index) {
  const std::vector<TPoint> p = GetTabOutlinePoints(Index);
  if (static_cast<int>(p.size()) != TabOutlinePointCount(FTabStyle, FSoftCorners))
    throw Exception("Incorrect number of points in tab shape");
  Record(FCommands, pcFramePen);
  if (FTabStyle == tsRoundCorners) {
    if (FTabOrientation == toLeft) {
      Record(FCommands, pcMoveTo, p[1]);
      Record(FCommands, pcLineTo, p[0]);
      RecordPath(FCommands, {p[1], p[2], p[3], p[4], p[5]});
    } else {
      Record(FCommands, pcMoveTo, p[4]);
      Record(FCommands, pcLineTo, p[5]);
      RecordPath(FCommands, {p[4], p[3], p[2], p[1], p[0]});
    }
    return;
  }
  Record(FCommands, pcMoveTo, p[0]);
  for (size_t i = 1; i < p.size(); ++i) Record(FCommands, pcLineTo, p[i]);
}

void TEcCustomTabControl::AddCardOutlineCommands(int Row) {
  const TRect card = GetCardRect(Row);
  const int L = card.Left, T = card.Top, R = card.Right, B = card.Bottom;
  const TPoint K0{L, T}, K1{R, T}, K2{R, B}, K3{L, B};
  const bool shadowed = FTabOrientation == toTop && FTabSequence == tsStandard && FShowShadow;
  Record(FCommands, pcFramePen);
  const bool opening = Row == 0 && FTabIndex >= 0 && IsTabShown(FTabIndex) && FTabIndex >= FFirstShownTab;
  if (!opening) {
    if (shadowed) {
      RecordPath(FCommands, {K0, {R - 2, T}, {R - 2, B - 2}, {L, B - 2}, K0});
      AddShadowCommands(card);
    } else if (FShowFullFrame) {
      RecordPath(FCommands, {K0, K1, K2, K3, K0});
    } else {
      RecordPath(FCommands, {K0, K1});
    }
    return;
  }
  // The opening runs from the selected tab's first outline point, moved one
  // pixel along the strip, to its last.
  const std::vector<TPoint> outline =
      BuildTabOutline(FTabStyle, FSoftCorners, GetTabLayoutRect(FTabIndex), FCutCornerSize);
  const TPoint O1 = LogicalToClient({outline.front().X + 1, outline.front().Y});
  const TPoint O2 = LogicalToClient(outline.back());
  switch (FTabOrientation) {
    case toTop:
      if (shadowed) {
        RecordPath(FCommands, {K0, O1});
        RecordPath(FCommands, {O2, {R - 2, T}, {R - 2, B - 2}, {L, B - 2}, {L, T - 1}});
        AddShadowCommands(card);
      } else if (FShowFullFrame) {
        RecordPath(FCommands, {K0, O1});
        RecordPath(FCommands, {O2, K1, K2, K3, K0});
      } else {
        RecordPath(FCommands, {K0, O1});
        RecordPath(FCommands, {O2, {R + 1, T}});
      }
      break;
    case toBottom:
      if (FShowFullFrame) {
        RecordPath(FCommands, {K0, K1, K2, {O2.X - 1, O2.Y}});
        RecordPath(FCommands, {{O1.X - 1, O2.Y}, K3, K0});
      } else {
        RecordPath(FCommands, {{R, B + 1}, {O2.X - 1, O2.Y + 1}});
        RecordPath(FCommands, {{O1.X - 1, O2.Y + 1}, {L, B + 1}});
      }
      break;
    case toLeft:
      if (FShowFullFrame) {
        RecordPath(FCommands, {K0, K1, K2, K3, O1});
        RecordPath(FCommands, {O2, K0});
      } else {
        RecordPath(FCommands, {{L - 1, B}, {O1.X - 1, O1.Y}});
        RecordPath(FCommands, {{O2.X - 1, O2.Y}, {L - 1, T}});
      }
      break;
    case toRight:
      if (FShowFullFrame) {
        RecordPath(FCommands, {K0, K1, O1});
        RecordPath(FCommands, {O2, K2, K3, K0});
      } else {
        RecordPath(FCommands, {{R + 1, T}, {O1.X + 1, O1.Y}});
        RecordPath(FCommands, {{O2.X + 1, O2.Y}, {R + 1, B + 1}});
      }
      break;
  }
}

void TEcCustomTabControl::AddShadowCommands(const TRect& Card) {
  // Hot tracking repaints only the tabs; blending the shadow again would
  // darken it.
  if (FTabsOnlyRepaint) return;
  const int L = Card.Left, T = Card.Top, R = Card.Right, B = Card.Bottom;
  Record(FCommands, pcMoveTo, {R - 1, T + 1});
  Record(FCommands, pcShadow30, {R - 1, B - 1});
  Record(FCommands, pcShadow30, {L, B - 1});
  Record(FCommands, pcMoveTo, {R - 1, T});
  Record(FCommands, pcShadow15, {R, T});
  Record(FCommands, pcShadow15, {R, B});
  Record(FCommands, pcShadow15, {L, B});
  Record(FCommands, pcShadow15, {L, B - 1});
}

void TEcCustomTabControl::ExecuteCommands(TCanvas* C) {
  std::unique_ptr<TBitmap> behind;
  for (size_t i = 0; i < FCommands.size(); i += FCommands[i] >= pcFrameColor ? 3 : 1)
    if (FCommands[i] == pcShadow30 || FCommands[i] == pcShadow15) {
      behind = std::make_unique<TBitmap>(Width(), Height());
      PaintParentBackgroundOnCanvas(this, behind->Canvas(), false);
      break;
    }
  TColor frame = FrameColor();
  for (size_t i = 0; i < FCommands.size();) {
    const int code = FCommands[i];
    const TPoint p = code >= pcFrameColor ? TPoint{FCommands[i + 1], FCommands[i + 2]} : TPoint{};
    i += code >= pcFrameColor ? 3 : 1;
    switch (code) {
      case pcFramePen: C->Pen()->SetColor(frame); break;
      case pcFrameColor: frame = FrameColor(); break;
      case pcMoveTo: C->MoveTo(p.X, p.Y); break;
      case pcLineTo: C->LineTo(p.X, p.Y); break;
      case pcShadow30:
      case pcShadow15: {
        const int weight = code == pcShadow30 ? 30 : 15;
        const TPoint from = C->PenPos();
        for (int y = std::min(from.Y, p.Y); y <= std::max(from.Y, p.Y); ++y)
          for (int x = std::min(from.X, p.X); x <= std::max(from.X, p.X); ++x)
            C->SetPixels(x, y, BlendColors(clBlack, behind->Canvas()->Pixels(x, y), weight));
        C->MoveTo(p.X, p.Y);
        break;
      }
      default: break;
    }
  }
}

// ---------------------------------------------------------------------------
// Dragging tabs

TRect TEcCustomTabControl::DragArrowsRect(int Target) const {
  const TRect t = GetTabClientRect(Target);
  const int half = FFixedDimension / 2;
  const bool before = FTabSequence == tsStandard ? Target < FTabIndex : Target > FTabIndex;
  const bool doubleOrBack = FTabStyle == tsDoubleSlant || FTabStyle == tsBackSlant;
  const bool singleOrDouble = FTabStyle == tsSingleSlant || FTabStyle == tsDoubleSlant;
  const bool cutOrRound = FTabStyle == tsCutCorner || FTabStyle == tsRoundCorners;
  TRect r;
  if (!SideTabs()) {
    if (FTabOrientation == toTop) r.Top = t.Top - 2, r.Bottom = t.Top + 6;
    else r.Top = t.Bottom - 6, r.Bottom = t.Bottom + 2;
    const int dx = before ? (doubleOrBack ? half : 0) : (singleOrDouble ? -half : cutOrRound ? 1 : 0);
    r.Left = (before ? t.Left - 8 : t.Right - 7) + dx;
    r.Right = (before ? t.Left + 7 : t.Right + 8) + dx;
    return r;
  }
  if (FTabOrientation == toLeft) {
    r.Left = t.Left - 2, r.Right = t.Left + 6;
    const int dy = before ? (doubleOrBack ? -half : cutOrRound ? 1 : 0) : (singleOrDouble ? half : 0);
    r.Top = (before ? t.Bottom - 7 : t.Top - 8) + dy;
    r.Bottom = (before ? t.Bottom + 8 : t.Top + 7) + dy;
  } else {
    r.Left = t.Right - 5, r.Right = t.Right + 3;
    const int dy = before ? (doubleOrBack ? half + 1 : 0) : (singleOrDouble ? -half : cutOrRound ? 1 : 0);
    r.Top = (before ? t.Top - 8 : t.Bottom - 7) + dy;
    r.Bottom = (before ? t.Top + 7 : t.Bottom + 8) + dy;
  }
  return r;
}

void TEcCustomTabControl::DrawDragArrows(const TRect& R) {
  const TPoint topLeft = ClientToScreen({R.Left, R.Top});
  TBitmap arrow(R.Width(), R.Height());
  TCanvas* c = arrow.Canvas();
  c->Brush()->SetColor(clBtnShadow);
  c->FillRect(Rect(0, 0, R.Width(), R.Height()));
  c->Brush()->SetColor(clBlack);
  c->Pen()->SetStyle(psClear);
  switch (FTabOrientation) {
    case toTop: c->Polygon({{0, 0}, {8, 8}, {0, 8}}), c->Polygon({{7, 8}, {15, 0}, {15, 8}}); break;
    case toLeft: c->Polygon({{1, 0}, {8, 0}, {8, 8}}), c->Polygon({{-1, 15}, {8, 7}, {8, 15}}); break;
    case toBottom: c->Polygon({{-1, 8}, {-1, -1}, {8, -1}}), c->Polygon({{7, -1}, {15, 0}, {15, 8}}); break;
    case toRight: c->Polygon({{0, 0}, {7, 0}, {0, 7}}), c->Polygon({{0, 7}, {8, 15}, {0, 15}}); break;
  }
  TScreenCanvas screen;
  BitBlt(&screen, topLeft.X, topLeft.Y, R.Width(), R.Height(), c, 0, 0, SRCINVERT);
}

void TEcCustomTabControl::EraseDragArrows() {
  if (!FArrowsShown) return;
  DrawDragArrows(FArrowsRect);
  FArrowsShown = false;
}

void TEcCustomTabControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TCustomControl::DragOver(Source, X, Y, State, Accept);
  if (!FAllowTabDragging || Source != this) return;
  const int i = TabAtPoint(X, Y);
  if (i == -1) {
    if (!FDragScrollTimer) {
      FDragScrollTimer = std::make_unique<TTimer>(nullptr);
      FDragScrollTimer->SetOnTimer([this](TObject* Sender) { DragScrollTimerTick(Sender); });
    }
    FDragScrollTimer->SetInterval(DragScrollDelay);
    FDragScrollTimer->SetEnabled(true);
  }
  Accept = i != -1 && i != FTabIndex;
  if (i != FLastDragOverTab) {
    FLastDragOverTab = i;
    EraseDragArrows();
    if (Accept) {
      FArrowsRect = DragArrowsRect(i);
      DrawDragArrows(FArrowsRect);
      FArrowsShown = true;
    }
  }
  if (State == TDragState::dsDragLeave && FArrowsShown) {
    EraseDragArrows();
    FLastDragOverTab = -1;
  }
}

void TEcCustomTabControl::DragScrollTimerTick(TObject*) {
  FDragScrollTimer->SetInterval(DragScrollInterval);
  if (!Dragging()) return;
  try {
    DragScrollStep(ScreenToClient(GetCursorPos()));
  } catch (...) {
    FDragScrollTimer->SetEnabled(false);
    throw;
  }
}

void TEcCustomTabControl::DragScrollStep(TPoint Cursor) {
  int d = 0;
  switch (FTabOrientation) {
    case toTop:
    case toBottom: d = Cursor.X < 0 ? -1 : Cursor.X > Width() ? 1 : 0; break;
    case toLeft: d = Cursor.Y < 0 ? 1 : Cursor.Y > Height() ? -1 : 0; break;
    case toRight: d = Cursor.Y < 0 ? -1 : Cursor.Y > Height() ? 1 : 0; break;
  }
  if (FTabSequence == tsReverse) d = -d;
  if (d != 0) ScrollTabs(d == 1);
}

void TEcCustomTabControl::DragDrop(TObject* Source, int X, int Y) {
  if (FAllowTabDragging && Source == this) {
    if (FDragScrollTimer) FDragScrollTimer->SetEnabled(false);
    EraseDragArrows();
    FLastDragOverTab = -1;
    const int i = TabAtPoint(X, Y);
    if (i != -1) MoveActiveTab(i);
  }
  TCustomControl::DragDrop(Source, X, Y);
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcTabColors::StaticClass() {
  using C = TEcTabColors;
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
