#include "components/office/OxPage.h"

#include <algorithm>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxGlowPaint.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/Dialogs.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/Reader.h"
#include "framework/core/ScopeGuard.h"

namespace {

constexpr int ToolBarGap = 3;

TOxToolBar* AsPageToolBar(TControl* Control) { return dynamic_cast<TOxToolBar*>(Control); }

// The toolbars on Page as they stand now.
std::vector<TOxToolBar*> ToolBarsOn(const TWinControl* Page) {
  std::vector<TOxToolBar*> bars;
  for (int i = 0; i < Page->ControlCount(); ++i)
    if (TOxToolBar* bar = AsPageToolBar(Page->Controls(i))) bars.push_back(bar);
  return bars;
}

}  // namespace

TOxPage::TOxPage(TComponent* AOwner) : TCustomControl(AOwner), FOfficeHint([] { return new TOxHintInfo(); }) {
  TControlStyle style = ControlStyle();
  style.Include(TControlStyleFlag::csAcceptsControls);
  style.Exclude(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
  SetDoubleBuffered(true);
}

// The tip's window goes with it (off the screen) unhidden: a page being
// freed tells no window procedure of its tip.
TOxPage::~TOxPage() {
  Destroying();
  FreeTabShortCutHint();
  if (FPager) FPager->RemovePage(this);
  FreeFadeTimer();
}

// ---------------------------------------------------------------------------
// Properties

void TOxPage::SetAutoPosition(bool Value) {
  if (Value == FAutoPosition) return;
  FAutoPosition = Value;
  ArrangeToolBars();
}

// Measuring the tabs again sets the pager's tab scroll buttons up: their
// handlers may free the page or the pager.
void TOxPage::PagerChanged(bool Remeasure) {
  const TLiveGuard alive(this);
  if (Remeasure && FPager) FPager->UpdateTabSettings();
  if (!alive) return;
  if (FPager) FPager->Invalidate();
  Invalidate();
}

void TOxPage::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  PagerChanged(true);
}

void TOxPage::SetImageIndex(int Value) {
  FImageIndex = Value;
  PagerChanged(true);
}

void TOxPage::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  FTabVisible = Value;
  // A compact window hidden, and the tab scroll buttons set up anew, reach
  // handlers that may free a toolbar, the page or the pager.
  const TLiveGuard alive(this);
  if (!Value)
    ForEachLiving(FToolBars.Snapshot(), [](TOxCustomToolBar* Bar) { Bar->HideCompactWindow(); }, this);
  if (!alive) return;
  if (TOxToolBarPager* pager = FPager)
    StepsWhileAlive(pager, {[pager] { pager->ArrangeTabs(); }, [pager] { pager->ResetTabScroll(); },
                            [pager] { pager->RepaintActivePage(); }});
  if (alive) PagerChanged(false);
}

void TOxPage::SetTabEnabled(bool Value) {
  if (Value == FTabEnabled) return;
  FTabEnabled = Value;
  PagerChanged(false);
}

int TOxPage::PageIndex() const { return FPager ? FPager->IndexOfPage(this) : -1; }

// The pager sets its tab scroll buttons up again: their handlers may free
// the page.
void TOxPage::SetPageIndex(int Value) {
  if (!FPager || Value < 0 || Value >= FPager->GetPageCount()) return;
  const TLiveGuard alive(this);
  FPager->MovePage(PageIndex(), Value);
  if (alive) PagerChanged(false);
}

// ---------------------------------------------------------------------------
// The pager

// The old pager's change handlers, fired as the page leaves, and the
// handlers its new parent reaches may free the page or the new pager: the
// move ends there. They may also move the page on themselves: the later
// move is the one that stands, and this one stops where it is.
void TOxPage::SetPager(TOxToolBarPager* Value) {
  if (Value == FPager) return;
  const unsigned move = ++FPagerMoves;
  const auto current = [this, move] { return FPagerMoves == move; };
  StepsWhileAlive({this, Value}, {[this] {
                                    if (TOxToolBarPager* old = FPager) old->RemovePage(this);
                                  },
                                  [this, Value, current] {
                                    if (current()) TCustomControl::SetParent(Value);
                                  },
                                  [this, Value, current] {
                                    if (current() && Value) Value->AddPage(this);
                                  }});
}

void TOxPage::ReadState(TReader* Reader) {
  const TLiveGuard alive(this);
  if (auto* pager = dynamic_cast<TOxToolBarPager*>(Reader->Parent())) SetPager(pager);
  if (alive) TCustomControl::ReadState(Reader);
}

void TOxPage::SetParent(TWinControl* AParent) {
  if (dynamic_cast<TOxDockPanel*>(AParent) || dynamic_cast<TOxCustomToolBar*>(AParent))
    throw EOxPagerError("Invalid Parent");
  auto* otherPage = dynamic_cast<TOxPage*>(AParent);
  TOxToolBarPager* target = otherPage ? otherPage->FPager.Get() : dynamic_cast<TOxToolBarPager*>(AParent);
  if (FReparenting || !FPager || !target) return TCustomControl::SetParent(AParent);
  // The pagers' change handlers may free the page, the pager it goes to or
  // the page it goes before, or move the page on themselves: their move
  // stands.
  const TLiveGuard alive(this), targetAlive(target), otherAlive(otherPage);
  const unsigned moves = FPagerMoves;
  if (target != FPager) {
    const TLiveFlag guard(this, FReparenting);
    SetPager(target);
  }
  if (!alive || !targetAlive || (otherPage && !otherAlive) || FPagerMoves - moves > 1) return;
  if (FPager != target) throw EOxPagerError("Invalid Parent");
  if (otherPage) {
    const int own = PageIndex(), other = otherPage->PageIndex();
    if (own < 0 || other < 0) throw EOxPagerError("Invalid Parent " + IntToStr(own) + ":" + IntToStr(other));
    FPager->MovePage(own, other);
  }
  if (alive && FPager) TCustomControl::SetParent(FPager);
  if (alive) PagerChanged(false);
}

// ---------------------------------------------------------------------------
// The tab

int TOxPage::GetTabWidth() const {
  if (!FPager) return FCaptionWidth;
  const bool grouped = IsInTabGroup();
  return FCaptionWidth + FPager->TabLeftMargin(grouped) + FPager->TabRightMargin(grouped);
}

bool TOxPage::IsInTabGroup() const { return FPager && FPager->FindTabGroup(PageIndex()) >= 0; }

const TTabGroupItem* TOxPage::ActiveTabGroup() const {
  if (!FPager || FPager->ActivePage() != this) return nullptr;
  const int group = FPager->FindTabGroup(PageIndex());
  return group >= 0 ? FPager->TabGroups()->Items(group) : nullptr;
}

TTimer* TOxPage::NeedFadeTimer(TComponent* Owner) {
  if (!FFadeTimer) {
    FFadeTimer = new TTimer(Owner);
    FFadeTimer->SetEnabled(false);
    FFadeTimer->SetInterval(GlowFadeInterval);
  }
  return FFadeTimer;
}

void TOxPage::FreeFadeTimer() {
  delete FFadeTimer;
  FFadeTimer = nullptr;
}

// ---------------------------------------------------------------------------
// Toolbars

TOxCustomToolBar* TOxPage::GetToolBar(int Index) const {
  return Index >= 0 && Index < FToolBars.Count() ? FToolBars.Items(Index) : nullptr;
}

TOxCustomToolBar* TOxPage::GetFirstToolBar(bool VisibleOnly) const {
  for (int i = 0; i < FToolBars.Count(); ++i)
    if (!VisibleOnly || FToolBars.Items(i)->Visible()) return FToolBars.Items(i);
  return nullptr;
}

int TOxPage::IndexOfToolBar(const TOxCustomToolBar* ToolBar) const {
  return FToolBars.IndexOf(const_cast<TOxCustomToolBar*>(ToolBar));
}

void TOxPage::MoveToolBar(TOxCustomToolBar* ToolBar, int Index) {
  const int from = IndexOfToolBar(ToolBar);
  if (from < 0) return;
  FToolBars.Move(from, std::clamp(Index, 0, FToolBars.Count() - 1));
  ArrangeToolBars();
}

int TOxPage::AddToolBar(TOxCustomToolBar* Control) {
  if (FToolBars.IndexOf(Control) >= 0) return -1;
  const int index = FToolBars.Add(Control);
  // Each step fires the toolbar's handlers, which may free it or the page.
  const TLiveGuard alive(this), toolBarAlive(Control);
  if (Control->Parent() != this) Control->SetParent(this);
  // A toolbar that follows its parent takes the pager's styler.
  if (alive && toolBarAlive) Control->SetParentStyler(Control->ParentStyler());
  if (alive) ArrangeToolBars();
  return index;
}

void TOxPage::RemoveToolBar(TOxCustomToolBar* Control) {
  FToolBars.Remove(Control);
  if (Control->Parent() == this && !Control->IsDestroying()) Control->SetParent(nullptr);
}

void TOxPage::InsertByLeft(TDbgList<TOxCustomToolBar>& List, TOxCustomToolBar* ToolBar) {
  if (List.IndexOf(ToolBar) >= 0) return;
  for (int i = 0; i < List.Count(); ++i)
    if (List.Items(i)->Left() > ToolBar->Left()) return List.Insert(i, ToolBar);
  List.Add(ToolBar);
}

void TOxPage::GetToolBarsByLeft(TDbgList<TOxCustomToolBar>& List) const {
  for (int i = 0; i < ControlCount(); ++i)
    if (TOxToolBar* bar = AsPageToolBar(Controls(i)); bar && (bar->Visible() || Designing())) InsertByLeft(List, bar);
}

void TOxPage::ArrangeToolBars() {
  if (!FAutoPosition || FArranging || IsLoading()) return;
  const TLiveFlag guard(this, FArranging);
  int x = ToolBarGap;
  // A toolbar's OnResize may free toolbars, the page or what holds it.
  ForEachLiving(
      FToolBars.Snapshot(),
      [&](TOxCustomToolBar* Bar) {
        if (!Bar->Visible() && !Designing()) return;
        const TLiveGuard alive(Bar);
        Bar->SetBounds(x, ToolBarGap, Bar->Width(), Height() - 2 * ToolBarGap);
        if (alive) x += Bar->Width() + ToolBarGap;
      },
      this);
}

void TOxPage::InvalidateToolBars() {
  if (!Visible()) return;
  for (int i = 0; i < FToolBars.Count(); ++i) FToolBars.Items(i)->Invalidate();
}

// ---------------------------------------------------------------------------
// Key tips

// Each step reaches the tip window's procedure, whose handler may free the
// window, the page, the pager or the form: the steps stop at what went.
void TOxPage::ShowTabShortCutHint() {
  if (!FPager || !FTabEnabled || !FTabVisible) return;
  if (!FTabHintWindow) FTabHintWindow = FPager->CreateShortCutHintWindow();
  TShortCutHintWindow* window = FTabHintWindow;
  StepsWhileAlive({this, window}, {[window] { window->Hide(); }, [this, window] { window->SetText(FShortCutHint); },
                                   [this, window] {
                                     if (FPager) window->SetBoundsRect(TabShortCutHintBounds(window));
                                   },
                                   [window] { window->Show(); }});
}

// Where the tab's key tip Window stands, in screen coordinates.
TRect TOxPage::TabShortCutHintBounds(const TShortCutHintWindow* Window) const {
  const TRect tab = FPager->GetTabRect(this);
  const TPoint p = FPager->ClientToScreen(tab.TopLeft());
  const int tw = tab.Width(), th = tab.Height();
  const int w = Window->Width(), h = Window->Height();
  TPoint at;
  switch (FShortCutHintPos) {
    case TShortCutHintPos::shpLeft: at = {p.X - w / 2, p.Y + (th - h) / 2}; break;
    case TShortCutHintPos::shpRight: at = {p.X + tw - w / 2, p.Y + (th - h) / 2}; break;
    case TShortCutHintPos::shpBottom: at = {p.X + (tw - w) / 2, p.Y + th - h / 2}; break;
    default: at = {p.X + (tw - w) / 2, p.Y - h / 2}; break;
  }
  return {at.X, at.Y, at.X + w, at.Y + h};
}

// Hiding reaches the tip window's procedure, whose handler may free the
// window, the page, the pager or the form.
void TOxPage::HideTabShortCutHint() {
  TShortCutHintWindow* window = FTabHintWindow;
  if (!window) return;
  if (StepsWhileAlive({this, window}, {[window] { window->Hide(); }})) FreeTabShortCutHint();
}

void TOxPage::FreeTabShortCutHint() {
  if (FPager) FPager->FreeShortCutHintWindow(FTabHintWindow);
}

bool TOxPage::TabKeyTipShown() const { return FTabHintWindow && FTabHintWindow->Visible(); }

// Each tip shown or hidden reaches its window's procedure, whose handler may
// free a button, a toolbar, the page or the form.
void TOxPage::ShowShortCutHints() {
  const TLiveGuard alive(this);
  if (!FKeyTipMode) SetCaptureControl(this);
  if (!alive) return;
  ForEachLiving(
      ToolBarsOn(this),
      [](TOxToolBar* Bar) {
        if (Bar->Visible() && Bar->Enabled()) Bar->ShowShortCutHints();
      },
      this);
  if (!alive) return;
  FKeyTipMode = true;
  FTypedText.clear();
}

void TOxPage::TypeKeyTip(char Key) {
  FTypedText += Key;
  // The button the key tip clicks may free the page.
  const TLiveGuard alive(this);
  if (MatchShortCutHint(FTypedText) && alive) HideShortCutHints();
}

void TOxPage::HideShortCutHints() {
  const TLiveGuard alive(this);
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  if (!alive) return;
  ForEachLiving(
      ToolBarsOn(this),
      [](TOxToolBar* Bar) {
        if (Bar->Visible()) Bar->HideShortCutHints();
      },
      this);
  if (alive) FKeyTipMode = false;
}

// False also when the page went.
bool TOxPage::MatchShortCutHint(const String& Text) {
  int candidates = 0;
  const TLiveGuard alive(this);
  const std::vector<TOxToolBar*> bars = ToolBarsOn(this);
  const std::vector<TLiveGuard> living = GuardsOf(bars);
  for (std::size_t i = 0; i < bars.size() && alive; ++i)
    if (living[i] && bars[i]->Visible() && bars[i]->MatchShortCutHint(Text, candidates)) return true;
  if (!alive) return false;
  // Ending the mode lets go of the mouse it took, or the next click on a
  // tab would come back to the page.
  if (candidates == 0) {
    HideShortCutHints();
    MessageBeep(0);
  }
  return false;
}

void TOxPage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (alive && FKeyTipMode) HideShortCutHints();
}

// ---------------------------------------------------------------------------
// Framework overrides

void TOxPage::Loaded() {
  TCustomControl::Loaded();
  FToolBars.Clear();
  for (int i = 0; i < ControlCount(); ++i)
    if (TOxToolBar* bar = AsPageToolBar(Controls(i))) InsertByLeft(FToolBars, bar);
  const TLiveGuard alive(this);  // the toolbars' handlers may free the page
  ArrangeToolBars();
  if (alive) CompactToolBars();
}

void TOxPage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const TLiveGuard alive(this);  // OnResize may free the page
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (alive) ArrangeToolBars();
}

void TOxPage::AlignControls(TControl* AControl, TRect& Rect) {
  // A toolbar placed may reach an OnResize that frees the page.
  const TLiveGuard alive(this);
  TCustomControl::AlignControls(AControl, Rect);
  if (alive) ArrangeToolBars();
}

void TOxPage::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::WMSize(Message);
  if (!alive) return;
  CompactToolBars();
  if (alive) ResetToolBarScroll();
}

void TOxPage::CMControlChange(TMessage& Message) {
  TCustomControl::CMControlChange(Message);
  TOxToolBar* bar = AsPageToolBar(reinterpret_cast<TControl*>(Message.WParam));
  if (!bar) return;
  if (Message.LParam)
    AddToolBar(bar);
  else
    RemoveToolBar(bar);
}

// ---------------------------------------------------------------------------
// Painting

const TVistaBackground& TOxPage::FaceAppearance() const {
  const TCustomOxToolBarStyler& styler = *FPager->CurrentStyler();
  const TTabGroupItem* group = ActiveTabGroup();
  if (!group) return *styler.PageAppearance();
  return *group->AppearanceFor(styler.GroupAppearance())->PageAppearance();
}

// The colour taken tells the page's window procedure, whose handler may
// free the page, the pager or the form: the paint ends there.
void TOxPage::Paint() {
  if (!FPager) return;
  const TColor pageColor = FPager->CurrentStyler()->PageAppearance()->Color();
  if (Color() != pageColor && !StepsWhileAlive(this, {[this, pageColor] { SetColor(pageColor); }})) return;
  if (!FPager) return;
  const TCustomOxToolBarStyler& styler = *FPager->CurrentStyler();
  const bool grouped = ActiveTabGroup() != nullptr;
  const TVistaBackground& a = FaceAppearance();
  const int w = ClientWidth(), h = ClientHeight();
  TBitmap face;
  face.SetSize(w, h);
  TGlowFace glow{a.Color(), a.ColorTo(), a.ColorMirror(), a.ColorMirrorTo(), a.BorderColor(), a.Gradient(),
                 a.GradientMirror()};
  glow.Rounded = styler.RoundEdges();
  glow.Enabled = Enabled();
  DrawGlowFaceText(face.Canvas(), ClientRect(), glow, Font(), "");
  TCanvas* canvas = Canvas();
  canvas->Draw(0, 0, &face);
  if (!grouped) {
    canvas->Pen()->SetColor(BlendColor(clWhite, a.BorderColor(), 50));
    canvas->MoveTo(1, 10);
    canvas->LineTo(1, h - 2);
    canvas->MoveTo(w - 2, 10);
    canvas->LineTo(w - 2, h - 2);
    canvas->MoveTo(3, h - 2);
    canvas->LineTo(w - 2, h - 2);
  }
  if (FPager->ActivePage() != this) return;
  const TRect tab = FPager->GetVisibleTabRect(this);
  if (tab.Left <= 0 || tab.Right <= 0) return;
  if (FPager->TabSettings()->Height() > 0) {
    const int shift = FPager->PageLeftMargin() + 4;
    canvas->Pen()->SetColor(a.Color());
    canvas->MoveTo(tab.Left - shift, 0);
    canvas->LineTo(tab.Right - shift, 0);
  }
  if (styler.RoundEdges()) PaintRoundedCorners(canvas);
}

// The corner pixels take the pager's pixels just outside the page.
void TOxPage::PaintRoundedCorners(TCanvas* Canvas) {
  TCanvas* pager = FPager->Canvas();
  const int l = Left(), t = Top(), pw = Width(), ph = Height();
  const int w = ClientWidth(), h = ClientHeight();
  const auto copy = [&](std::initializer_list<TPoint> Targets, int X, int Y) {
    const TColor color = pager->Pixels(X, Y);
    for (const TPoint& p : Targets) Canvas->SetPixels(p.X, p.Y, color);
  };
  copy({{0, 0}}, l - 1, t - 1);
  copy({{1, 0}}, l + 1, t - 1);
  copy({{0, 1}}, l - 1, t);
  copy({{0, h - 1}, {1, h - 1}, {0, h - 2}}, l - 1, t + ph);
  copy({{w - 1, 0}, {w - 2, 0}, {w - 1, 1}}, l + pw + 1, t - 1);
  copy({{w - 1, h - 1}, {w - 1, h - 2}, {w - 2, h - 1}}, l + pw + 1, t + ph + 1);
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TOxPage::StaticClass() {
  using C = TOxPage;
  static const TMetaClass Class = DeclareClass<C, TCustomControl>({
      Published("AutoPosition", &C::AutoPosition, &C::SetAutoPosition).Default(true),
      Published("Caption", &C::Caption, &C::SetCaption),
      Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1),
      Published("TabHint", &C::TabHint, &C::SetTabHint),
      Published("TabVisible", &C::TabVisible, &C::SetTabVisible).Default(true),
      Published("TabEnabled", &C::TabEnabled, &C::SetTabEnabled).Default(true),
      PublishedControlProperty("ShowHint"),
      Published("OfficeHint", &C::OfficeHint, &C::SetOfficeHint),
      Published("PageIndex", &C::PageIndex, &C::SetPageIndex),
      Published("ShortCutHint", &C::ShortCutHint, &C::SetShortCutHint),
      Published("ShortCutHintPos", &C::ShortCutHintPos, &C::SetShortCutHintPos)
          .Names({"shpLeft", "shpTop", "shpRight", "shpBottom"})
          .Default(TShortCutHintPos::shpTop),
  });
  return &Class;
}
