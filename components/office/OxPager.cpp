#include "components/office/OxPager.h"

#include <algorithm>

#include "components/office/OxDockPanel.h"
#include "components/office/OxMenus.h"
#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/ControlProperties.h"
#include "framework/core/LiveSteps.h"

namespace {

constexpr char kVersion[] = "2.7.0.4";
constexpr unsigned SC_DRAGMOVE = 0xF011;
const TRect NoRect{-1, -1, -1, -1};

}  // namespace

// ---------------------------------------------------------------------------
// Caption settings

void TOxPageCaption::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TOxPageCaption*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  FCaption = source->FCaption;
  FHeight = source->FHeight;
  SetVisible(source->FVisible);
  SetIndent(source->FIndent);
}

// ---------------------------------------------------------------------------
// Creation

TOxToolBarPager::TOxToolBarPager(TComponent* AOwner)
    : TCustomControl(AOwner),
      FCaption([this] {
        auto* part = new TOxPageCaption();
        part->SetOnChange([this](TObject*) { CaptionChanged(); });
        return part;
      }),
      FTabGroups([this] {
        auto* part = new TTabGroups(this);
        part->SetOnChange([this](TObject*) { Invalidate(); });
        return part;
      }),
      FTabSettings([this] {
        auto* part = new TATBTabSettings();
        part->SetOnChange([this](TObject*) { TabSettingsChanged(); });
        return part;
      }),
      FInternalStyler(new TCustomOxToolBarStyler(this)),
      FCurrentStyler(FInternalStyler),
      FOfficeHint([] { return new TOxHintInfo(); }),
      FOptionPicture([this] {
        auto* part = new TGDIPPicture();
        part->OnChange = [this](TObject*) { OptionPictureChanged(); };
        return part;
      }),
      FOptionDisabledPicture([this] {
        auto* part = new TGDIPPicture();
        part->OnChange = [this](TObject*) { OptionPictureChanged(); };
        return part;
      }),
      FAltTimer(new TTimer(this)) {
  TControlStyle style = ControlStyle();
  style.Include(TControlStyleFlag::csAcceptsControls);
  style.Exclude(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
  FInternalStyler->SetName("InternalStyler");
  FInternalStyler->RegisterControl(this);
  FAltTimer->SetEnabled(false);
  FAltTimer->SetInterval(50);
  FAltTimer->SetOnTimer([this](TObject*) { AltTimerTick(); });
  TControl::SetAlign(TAlign::alTop);
  SetHeight(140);
  SetDoubleBuffered(true);
  SetTabStop(false);
}

TOxToolBarPager::~TOxToolBarPager() {
  Destroying();
  UnhookForm();
  // The pager owns the pages' key-tip windows and fade timers. A tip hidden
  // reaches its window's procedure, whose handler may free pages.
  ForEachLiving(FPages.Snapshot(), [](TOxPage* Page) {
    const TLiveGuard alive(Page);
    Page->HideTabShortCutHint();
    if (!alive) return;
    Page->FreeFadeTimer();
    Page->FPager = nullptr;
  });
  FPages.Clear();
  if (FToolBarStyler) FToolBarStyler->UnregisterControl(this);
}

String TOxToolBarPager::Version() const { return kVersion; }

// ---------------------------------------------------------------------------
// Properties

void TOxToolBarPager::SetAntiAlias(TAntiAlias Value) {
  if (Value == FAntiAlias) return;
  FAntiAlias = Value;
  Invalidate();
}

void TOxToolBarPager::SetImages(TCustomImageList* Value) {
  if (ReferTo(this, FImages, Value)) Invalidate();
}

void TOxToolBarPager::SetDisabledImages(TCustomImageList* Value) {
  if (ReferTo(this, FDisabledImages, Value)) Invalidate();
}

void TOxToolBarPager::SetShowNonSelectedTabs(bool Value) {
  if (Value == FShowNonSelectedTabs) return;
  FShowNonSelectedTabs = Value;
  InvalidateTab(-1);
}

void TOxToolBarPager::SetPageLeftMargin(int Value) {
  if (Value < 0 || Value == FPageLeftMargin) return;
  FPageLeftMargin = Value;
  FitPages();
  RepaintActivePage();
}

void TOxToolBarPager::SetPageRightMargin(int Value) {
  if (Value < 0 || Value == FPageRightMargin) return;
  FPageRightMargin = Value;
  FitPages();
  RepaintActivePage();
}

void TOxToolBarPager::SetOptionPicture(const TGDIPPicture* Value) { FOptionPicture->Assign(Value); }

void TOxToolBarPager::SetOptionDisabledPicture(const TGDIPPicture* Value) { FOptionDisabledPicture->Assign(Value); }

void TOxToolBarPager::OptionPictureChanged() {
  Invalidate();
  TOxPage* page = ActivePage();
  if (!page) return;
  page->Invalidate();
  page->InvalidateToolBars();
}

void TOxToolBarPager::SetParent(TWinControl* AParent) {
  if (dynamic_cast<TOxDockPanel*>(AParent) || dynamic_cast<TOxCustomToolBar*>(AParent) ||
      dynamic_cast<TOxToolBarPager*>(AParent) || dynamic_cast<TOxPage*>(AParent))
    throw EOxPagerError("Invalid Parent");
  const TLiveGuard alive(this);  // its new holder's layout may free it
  TCustomControl::SetParent(AParent);
  if (alive) HookParentForm();
}

TCustomForm* TOxToolBarPager::ParentForm() const { return GetParentForm(const_cast<TOxToolBarPager*>(this)); }

// ---------------------------------------------------------------------------
// Pages

int TOxToolBarPager::IndexOfPage(const TOxPage* Page) const {
  for (int i = 0; i < FPages.Count(); ++i)
    if (FPages.Items(i) == Page) return i;
  return -1;
}

int TOxToolBarPager::AddPage(TOxPage* Page) {
  if (IndexOfPage(Page) < 0) FPages.Add(Page);
  Page->FPager = this;
  // Placing and hiding the page fire its handlers: they may free it (it
  // leaves the pager then), or the pager.
  const TLiveGuard alive(this), pageAlive(Page);
  if (Page->Parent() != this) Page->TWinControl::SetParent(this);
  if (alive && pageAlive) FitPage(Page);
  if (alive && pageAlive && Page != ActivePage()) Page->Hide();
  if (!alive) return -1;
  InvalidateTab(-1);
  // The active page brought to the front lays the pager out, and the tab
  // row laid out anew sets its scroll buttons up: their handlers may free
  // the pager.
  const bool whole = StepsWhileAlive(this, {[this] {
                                              if (TOxPage* active = ActivePage()) active->BringToFront();
                                            },
                                            [this] { UpdateTabSettings(); },
                                            [this] {
                                              RelayTabs();
                                              ResetTabScroll();
                                            }});
  return whole ? IndexOfPage(Page) : -1;
}

// A page that lives on, when shown, hands over to the next one that can be
// chosen first, a change announced as any; then it leaves the list, and the
// active page's index follows it unannounced. A page being freed must not be
// offered to handlers: it leaves the list first, and when it was the one
// shown, no page is active until the next one that can be chosen from its
// place on, wrapping, takes over (offered from no page); it is neither
// hidden nor shown. The tip hidden, the tabs closing up and the hand-over
// reach handlers that may free the pager, its pages or the form: a page
// freed on the way has left by itself.
void TOxToolBarPager::RemovePage(TOxPage* Page) {
  if (IndexOfPage(Page) < 0) return;
  const TLiveGuard alive(this), pageAlive(Page);
  Page->HideTabShortCutHint();
  if (alive && pageAlive && Page == ActivePage()) SelectNextPage(true);
  const int index = alive ? IndexOfPage(Page) : -1;
  if (index < 0) return;
  TOxPage* active = ActivePage();
  Page->FreeFadeTimer();
  FPages.Delete(index);
  Page->FPager = nullptr;
  if (FHotTab >= FPages.Count()) FHotTab = -1;
  if (FPressedTab >= FPages.Count()) FPressedTab = -1;
  FActivePageIndex = active == Page ? -1 : IndexOfPage(active);
  const bool handOver = active == Page;
  // The tabs left close up as after a resize: a row scrolled further than
  // the pages left reach would show none of them.
  StepsWhileAlive(this, {[this] { ArrangeTabs(); }, [this] { ResetTabScroll(); }, [this] { InvalidateTab(-1); },
                         [Page, pageAlive, handOver] {
                           if (handOver && pageAlive) Page->Hide();
                         },
                         [this, index, handOver, pageAlive] {
                           // A handler on the way may have chosen a page already.
                           if (!handOver || pageAlive || FActivePageIndex >= 0 || FPages.Count() == 0) return;
                           const int next = SelectablePageFrom(index, true);
                           if (next >= 0) SelectPage(next);
                         }});
}

void TOxToolBarPager::MovePage(int CurIndex, int NewIndex) {
  const int count = FPages.Count();
  if (CurIndex < 0 || CurIndex >= count || NewIndex < 0 || NewIndex >= count) return;
  TOxPage* active = ActivePage();
  FPages.Move(CurIndex, NewIndex);
  if (active) FActivePageIndex = IndexOfPage(active);
  // The scroll buttons set up again (one made anew, shown, placed) reach
  // their window procedures and the pager's: a handler may free the pager.
  StepsWhileAlive(this, {[this] { UpdateTabScrollButtons(); }, [this] {
                           RelayTabs();
                           Invalidate();
                         }});
}

TOxPage* TOxToolBarPager::ActivePage() const {
  if (FActivePageIndex < 0 || FActivePageIndex >= FPages.Count()) return nullptr;
  return FPages.Items(FActivePageIndex);
}

void TOxToolBarPager::SetActivePage(TOxPage* Value) {
  const int index = IndexOfPage(Value);
  if (index >= 0) SelectPage(index);
}

void TOxToolBarPager::SetActivePageIndex(int Index) {
  if (Index < 0 || Index >= FPages.Count() || Index == FActivePageIndex) return;
  TOxPage* page = FPages.Items(Index);
  bool allow = true;
  // OnChanging may free the pager or its pages, or move them: the page it
  // let go to is looked for again.
  const TLiveGuard alive(this), pageAlive(page);
  DoChanging(FActivePageIndex, Index, allow);
  if (!alive || !pageAlive || !allow) return;
  Index = IndexOfPage(page);
  if (Index < 0 || Index == FActivePageIndex) return;
  // The focus leaving the old page (its control's OnExit) and the pages'
  // own handlers may free the pager or the page chosen, or take it away:
  // then the old page stays.
  if (TOxPage* old = ActivePage()) old->Hide();
  if (!alive) return;
  if (!pageAlive || IndexOfPage(page) < 0) {
    if (TOxPage* old = ActivePage()) old->Show();
    return;
  }
  FActivePageIndex = IndexOfPage(page);
  StepsWhileAlive(this, {[page, pageAlive] {
                           if (pageAlive) page->Show();
                         },
                         [page, pageAlive] {
                           if (pageAlive) page->BringToFront();
                         },
                         [this] { DoChange(); }});
}

void TOxToolBarPager::SelectPage(int Index) {
  const TLiveGuard alive(this);
  SetActivePageIndex(Index);
  if (alive) InvalidateTab(-1);
}

void TOxToolBarPager::SelectNextPage(bool Forward) {
  if (FActivePageIndex < 0 || FActivePageIndex >= FPages.Count()) return;
  const int index = SelectablePageFrom(FActivePageIndex + (Forward ? 1 : -1), Forward);
  if (index >= 0 && index != FActivePageIndex) SelectPage(index);
}

int TOxToolBarPager::SelectablePageFrom(int Start, bool Forward) const {
  const int count = FPages.Count();
  for (int step = 0; step < count; ++step) {
    const int index = ((Start + (Forward ? step : -step)) % count + count) % count;
    const TOxPage* page = FPages.Items(index);
    if (page->TabVisible() && page->TabEnabled()) return index;
  }
  return -1;
}

void TOxToolBarPager::DoChange() {
  Fire(OnChange, this);
}

void TOxToolBarPager::DoChanging(int FromPage, int ToPage, bool& AllowChange) {
  Fire(OnChanging, this, FromPage, ToPage, AllowChange);
}

// ---------------------------------------------------------------------------
// Geometry

int TOxToolBarPager::TabRowTop() const { return FCaption->Visible() ? FCaption->Height() : 0; }

TRect TOxToolBarPager::GetCaptionRect() const {
  if (!FCaption->Visible()) return NoRect;
  return {0, 0, Width(), FCaption->Height()};
}

TRect TOxToolBarPager::GetTabRowRect() const {
  const int top = TabRowTop();
  return {0, top, Width(), top + FTabSettings->Height()};
}

TRect TOxToolBarPager::GetTabsAreaRect() const {
  const int top = TabRowTop();
  TRect r{FTabSettings->StartMargin() + FPageLeftMargin + 4, top + 4,
          Width() - FTabSettings->EndMargin() - FPageRightMargin - 4, top + FTabSettings->Height() + 4};
  if (FAutoMDIButtons && !Designing()) r.Right -= PagerMetrics::MDIRoom;
  return r;
}

TRect TOxToolBarPager::GetPageRect() const {
  return {FPageLeftMargin + 4, TabRowTop() + FTabSettings->Height(), Width() - FPageRightMargin - 4, Height() - 5};
}

TRect TOxToolBarPager::GetQuickAccessToolBarRect() const {
  if (!QuickAccessToolBar() || !FCaption->Visible()) return NoRect;
  return {FTabSettings->StartMargin() - 6, 2, Width() - 150, FCaption->Height()};
}

void TOxToolBarPager::InvalidateTab(int Index) {
  const TRect tab = GetTabRect(Index);
  const TRect area = tab.Left < 0 ? GetTabRowRect() : tab;
  if (HandleAllocated()) InvalidateRect(WindowHost(), &area, false);
}

int TOxToolBarPager::TabAtPos(int X, int Y) const {
  for (int i = 0; i < FPages.Count(); ++i)
    if (PtInRect(GetTabRect(i), TPoint{X, Y})) return i;
  return -1;
}

int TOxToolBarPager::FindTabGroup(int Index) const {
  if (Index < 0 || Index >= FPages.Count()) return -1;
  for (int g = 0; g < FTabGroups->Count(); ++g) {
    const TTabGroupItem* group = FTabGroups->Items(g);
    if (Index >= group->TabIndexStart() && Index <= group->TabIndexEnd()) return g;
  }
  return -1;
}

void TOxToolBarPager::FitPage(TOxPage* Page) const {
  const TRect r = GetPageRect();
  Page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// A page's OnResize, or its toolbars', may free pages or the pager.
void TOxToolBarPager::FitPages() {
  ForEachLiving(FPages.Snapshot(), [this](TOxPage* Page) { FitPage(Page); }, this);
}

void TOxToolBarPager::RepaintActivePage() {
  if (TOxPage* page = ActivePage()) page->Invalidate();
}

void TOxToolBarPager::AlignControls(TControl* AControl, TRect& Rect) {
  if (auto* page = dynamic_cast<TOxPage*>(AControl)) return FitPage(page);
  TCustomControl::AlignControls(AControl, Rect);
}

// ---------------------------------------------------------------------------
// Settings notices

// The pages fitted and the tab scroll buttons set up anew may each reach a
// handler that frees the pager.
void TOxToolBarPager::TabSettingsChanged() {
  StepsWhileAlive(this, {[this] { FitPages(); }, [this] { UpdateTabSettings(); },
                         [this] {
                           if (IPagerQuickAccessBar* strip = QuickAccessToolBar()) strip->PagerResized();
                         },
                         [this] {
                           Invalidate();
                           RepaintActivePage();
                         }});
}

// The pages fitted and the caption buttons made anew may each reach a
// handler that frees the pager.
void TOxToolBarPager::CaptionChanged() {
  StepsWhileAlive(this, {[this] { FitPages(); }, [this] { UpdateCaptionButtons(true); },
                         [this] {
                           if (IPagerQuickAccessBar* strip = QuickAccessToolBar()) strip->PagerResized();
                         },
                         [this] { Invalidate(); }});
}

// ---------------------------------------------------------------------------
// Styler

void TOxToolBarPager::SetToolBarStyler(TCustomOxToolBarStyler* Value) {
  // Without one it goes back to its own, also from a styler on its way out.
  if (Value && Value == FToolBarStyler) return;
  if (FToolBarStyler) {
    TCustomOxToolBarStyler::Unregister(FToolBarStyler, this);
    FToolBarStyler->RemoveFreeNotification(this);
  }
  FToolBarStyler = Value;
  if (Value) {
    Value->RegisterControl(this);
    Value->FreeNotification(this);
  }
  FCurrentStyler = Value ? Value : FInternalStyler.Get();
  // The toolbars laid out with their new look, the glow buttons restyled and
  // the menu given its styler reach handlers that may free the pager or the
  // styler.
  StepsWhileAlive(this, {[this] {
                           if (!IsLoading() && !IsDestroying()) PassStylerToPages();
                         },
                         [this] { StylerChanged(0); }, [this] { ApplyPopupMenuStyler(); }, [this] { Invalidate(); }});
}

// Each toolbar on a page takes its parent's styler again: its handlers may
// free it, another toolbar, its page or the pager.
void TOxToolBarPager::PassStylerToPages() {
  ForEachLiving(
      FPages.Snapshot(),
      [](TOxPage* Page) {
        const TLiveGuard alive(Page);
        ForEachLiving(
            Page->FToolBars.Snapshot(), [](TOxCustomToolBar* Bar) { Bar->SetParentStyler(Bar->ParentStyler()); }, Page);
        if (alive) Page->Invalidate();
      },
      this);
}

void TOxToolBarPager::SetPopupMenu(TPopupMenu* Value) {
  TControl::SetPopupMenu(Value);
  ApplyPopupMenuStyler();
}

void TOxToolBarPager::ApplyPopupMenuStyler() {
  if (auto* menu = dynamic_cast<TOxPopupMenu*>(PopupMenu())) menu->SetMenuStyler(FCurrentStyler->ActiveMenuStyler());
}

// The glow buttons restyled, the caption buttons made anew and the quick
// access toolbar told reach handlers that may free the pager or the styler.
void TOxToolBarPager::StylerChanged(int Code) {
  Invalidate();
  RepaintActivePage();
  StepsWhileAlive(this, {[this] {
                           if (FToolBarStyler) RestyleGlowButtons();
                         },
                         [this, Code] {
                           if (Code == StylerChange::PagerCaption) UpdateCaptionButtons(true);
                         },
                         [this, Code] {
                           if (IPagerQuickAccessBar* strip = QuickAccessToolBar()) strip->PagerStylerChanged(Code);
                         }});
}

// ---------------------------------------------------------------------------
// Framework overrides

// The caption and window buttons made and the tab scroll buttons set up
// reach handlers that may free the pager.
void TOxToolBarPager::Loaded() {
  const bool mdiButtons = FAutoMDIButtons;
  StepsWhileAlive(this, {[this] { TCustomControl::Loaded(); }, [this] { UpdateCaptionButtons(true); },
                         [this, mdiButtons] {
                           if (mdiButtons) SetAutoMDIButtons(false);
                         },
                         [this, mdiButtons] {
                           if (mdiButtons) SetAutoMDIButtons(true);
                         },
                         [this] {
                           FLoaded = true;
                           UpdateTabSettings();
                         },
                         [this] { ArrangeTabs(); }});
}

void TOxToolBarPager::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || IsDestroying()) return;
  if (FHookedForm.Names(AComponent)) UnhookForm();
  if (FToolBarStyler.Names(AComponent)) SetToolBarStyler(nullptr);
  if (AComponent == PopupMenu()) SetPopupMenu(nullptr);
  if (FImages.Forget(AComponent) || FDisabledImages.Forget(AComponent)) Invalidate();
}

void TOxToolBarPager::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int i = 0; i < FPages.Count(); ++i) Proc(FPages.Items(i));
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    if (control->Owner() == Root && !dynamic_cast<TOxPage*>(control)) Proc(control);
  }
}

void TOxToolBarPager::CMControlChange(TMessage& Message) {
  TCustomControl::CMControlChange(Message);
  auto* control = reinterpret_cast<TControl*>(Message.WParam);
  if (!Message.LParam) {
    if (!FQuickAccessControl.Forget(control)) return;
    Invalidate();
    return;
  }
  if (dynamic_cast<IPagerQuickAccessBar*>(control)) FQuickAccessControl = control;
}

void TOxToolBarPager::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::WMSize(Message);
  if (!alive) return;
  // Each step sizes controls whose handlers may free the pager.
  StepsWhileAlive(this, {[this] { FitPages(); }, [this] { ArrangeTabs(); }, [this] { ResetTabScroll(); },
                         [this] { UpdateCaptionButtons(false); }, [this] { UpdateMDIButtons(false); },
                         [this] {
                           if (IPagerQuickAccessBar* strip = QuickAccessToolBar()) strip->PagerResized();
                         }});
}

// Making the window reaches window procedures that may free the pager.
void TOxToolBarPager::CreateWnd() {
  const TLiveGuard alive(this);
  TCustomControl::CreateWnd();
  if (alive) HookForm();
}

void TOxToolBarPager::DestroyWnd() {
  UnhookForm();
  TCustomControl::DestroyWnd();
}

void TOxToolBarPager::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TCustomControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Painting

void TOxToolBarPager::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  DrawStylerBackGround(canvas, *FCurrentStyler, ClientRect());
  PaintCaptionBar(canvas);
  PaintTabBand(canvas);
  // The MDI buttons set up for the child's new state reach handlers that
  // may free the pager.
  const TLiveGuard alive(this);
  CheckMDIState();
  if (!alive) return;
  if (Designing() && FPages.Count() == 0) DrawDesignHint();
  if (FCaption->Visible() && !FCaptionButtons.Empty()) {
    if (const TCustomForm* form = ParentForm(); form && form->WindowState() != FLastFormState) {
      FLastFormState = form->WindowState();
      UpdateCaptionButtons(true);
    }
  }
}

void TOxToolBarPager::DrawDesignHint() {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetStyle(bsClear);
  const int h = canvas->TextHeight("gh");
  const int y = Height() / 2;
  canvas->TextOut(10, y, "Right-click and choose \"New Page\"");
  canvas->TextOut(10, y + h, "to insert a new tabsheet");
  canvas->Font()->SetStyle(TFontStyles{fsItalic});
  canvas->TextOut(10, y + 3 * h, "If no such right-click menu option appears");
  canvas->TextOut(10, y + 4 * h, "please install designtime package!");
}

// ---------------------------------------------------------------------------
// Mouse

void TOxToolBarPager::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Its own handlers and those of the page change may free the pager.
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!alive) return;
  FPressedTab = -1;
  if (FCaption->Visible() && FCanMove) {
    TRect drag = GetCaptionRect();
    drag.Left += FCaption->Indent();
    drag.Right -= FCaption->RightReserve();
    if (PtInRect(drag, TPoint{X, Y})) {
      ReleaseCapture();
      if (TCustomForm* form = ParentForm()) form->Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
      return;
    }
  }
  HideShortCutHints(true);
  if (!alive || !PtInRect(GetTabRowRect(), TPoint{X, Y})) return;
  const int tab = TabAtPos(X, Y);
  if (tab < 0) return;
  if (tab != FActivePageIndex && FPages.Items(tab)->TabEnabled()) {
    SetActivePageIndex(tab);
    if (!alive) return;
    if (!Designing()) StartTabFade(tab, PagerMetrics::TabFadeStep, tfSelection);
    Invalidate();
  } else {
    FPressedTab = tab;
    InvalidateTab(-1);
  }
}

void TOxToolBarPager::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!alive || Designing()) return;
  if (FHotTab >= FPages.Count()) FHotTab = -1;
  if (!PtInRect(GetTabRowRect(), TPoint{X, Y})) return;
  const int tab = TabAtPos(X, Y);
  if (tab != FHotTab) {
    if (FPressedTab >= 0) {
      FPressedTab = -1;
      InvalidateTab(-1);
    }
    if (FHotTab >= 0) StartTabFade(FHotTab, -PagerMetrics::TabFadeStep, tfHot);
    FHotTab = -1;
    if (tab >= 0 && FPages.Items(tab)->TabEnabled()) {
      FHotTab = tab;
      FLastHotTab = tab;
      StartTabFade(tab, PagerMetrics::TabFadeStep, tfHot);
    }
    Invalidate();
  }
  if (tab != FHintTab) {
    FHintTab = tab;
    Application->CancelHint();
  }
}

void TOxToolBarPager::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!alive || FPressedTab < 0) return;
  FPressedTab = -1;
  InvalidateTab(-1);
}

void TOxToolBarPager::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseLeave(Message);
  if (!alive) return;
  FHintTab = -1;
  if (Designing() || FHotTab < 0) return;
  TRect area = GetTabsAreaRect();
  area.Bottom -= 4;
  if (PtInRect(area, ScreenToClient(Mouse->CursorPos()))) return;
  if (FHotTab == FActivePageIndex) {
    FHotTab = -1;
    Invalidate();
    return;
  }
  StartTabFade(FHotTab, -PagerMetrics::TabFadeStep, tfHot);
  FHotTab = -1;
  InvalidateTab(-1);
}

void TOxToolBarPager::CMHintShow(TMessage& Message) {
  TCustomControl::CMHintShow(Message);
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (!info) return;
  if (!FShowTabHint)
    info->HintStr = "";
  else if (FHintTab >= 0 && FHintTab < FPages.Count())
    info->HintStr = FPages.Items(FHintTab)->TabHint();
}

// ---------------------------------------------------------------------------
// Streaming

// The active page is named last: it refers to a page read with the pager.
const TMetaClass* TOxToolBarPager::StaticClass() {
  using C = TOxToolBarPager;
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinPublishedProperties({
      PublishedControlBase(),
      {
          Published("AntiAlias", &C::AntiAlias, &C::SetAntiAlias)
              .Names({"aaNone", "aaClearType", "aaAntiAlias"})
              .Default(TAntiAlias::aaClearType),
          Published("AutoMDIButtons", &C::AutoMDIButtons, &C::SetAutoMDIButtons).Default(false),
          Published("CanMove", &C::CanMove, &C::SetCanMove).Default(false),
          Published("Caption", &C::Caption, &C::SetCaption),
          Published("CaptionButtons", &C::CaptionButtons, &C::SetCaptionButtons)
              .Names({"cbClose", "cbMinimize", "cbMaximize"})
              .Default(TCaptionButtons{}),
          Published("Images", &C::Images, &C::SetImages),
          Published("DisabledImages", &C::DisabledImages, &C::SetDisabledImages),
          Published("TabGroups", &C::TabGroups, &C::SetTabGroups),
          Published("TabSettings", &C::TabSettings, &C::SetTabSettings),
          Published<C>("PopupMenu", &C::PopupMenu, &C::SetPopupMenu),
          Published("ToolBarStyler", &C::ToolBarStyler, &C::SetToolBarStyler),
          Published("ShowNonSelectedTabs", &C::ShowNonSelectedTabs, &C::SetShowNonSelectedTabs).Default(false),
          Published("ShowTabHint", &C::ShowTabHint, &C::SetShowTabHint).Default(false),
      },
      PublishedControlProperties({"ShowHint"}),
      {
          Published("OfficeHint", &C::OfficeHint, &C::SetOfficeHint),
          Published("Version", &C::Version, &C::SetVersion),
          Published("PageLeftMargin", &C::PageLeftMargin, &C::SetPageLeftMargin).Default(0),
          Published("PageRightMargin", &C::PageRightMargin, &C::SetPageRightMargin).Default(0),
          Published("OptionPicture", &C::OptionPicture, &C::SetOptionPicture),
          Published("OptionDisabledPicture", &C::OptionDisabledPicture, &C::SetOptionDisabledPicture),
      },
      PublishedControlProperties({"Visible", "TabOrder", "TabStop"}),
      {Published("ActivePage", &C::ActivePage, &C::SetActivePage)},
  }));
  return &Class;
}

const TMetaClass* TOxPageCaption::StaticClass() {
  using C = TOxPageCaption;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Caption", &C::Caption, &C::SetCaption),
      Published("Visible", &C::Visible, &C::SetVisible).Default(true),
      Published("Height", &C::Height, &C::SetHeight).Default(27),
      Published("Indent", &C::Indent, &C::SetIndent).Default(100),
  });
  return &Class;
}
