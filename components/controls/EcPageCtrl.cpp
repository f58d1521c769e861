#include "components/controls/EcPageCtrl.h"

#include <algorithm>

#include "framework/controls/Forms.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/Reader.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TypInfo.h"

// ---------------------------------------------------------------------------
// Tab sheet

TEcTabSheet::TEcTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  using F = TControlStyleFlag;
  SetControlStyle(ControlStyle() + TControlStyle{F::csAcceptsControls, F::csOpaque, F::csNoDesignVisible});
  SetVisibleInternal(false);
  SetAlign(TAlign::alClient);
}

// Out of its parent first: the page control hearing of it may run a handler
// that frees the page control, whose children go with it.
// Its window goes before it leaves its control: the window system may be
// painting it (a paint handler freed it), and a window taken out of its
// parent's then would be painted where it no longer is.
// It counts as gone before it calls out: a handler freeing its owner then
// leaves it to this destructor.
TEcTabSheet::~TEcTabSheet() {
  Destroying();
  DestroyHandle();
  SetParent(nullptr);
  SetPageControl(nullptr);
}

void TEcTabSheet::SetVisible(bool) { throw Exception("You cannot change the Visible property of a page"); }

// Leaving the old control may run its page change handlers, and taking the
// new one as parent its window procedures, which may free this page, the
// new control or either holder, or put the page on another control
// themselves (which then stands). With the new control gone the
// page is left on none.
void TEcTabSheet::SetPageControl(TEcPageControl* Value) {
  if (FPageControl == Value) return;
  const TLiveGuard alive(this), target(Value);
  if (FPageControl) FPageControl->RemovePage(this);
  if (!alive || FPageControl) return;
  if (!target) Value = nullptr;
  SetParent(Value);
  if (alive && target && !FPageControl) Value->InsertPage(this);
}

void TEcTabSheet::Changed() {
  if (FPageControl) FPageControl->RequestLayout();
}

int TEcTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const std::vector<TEcTabSheet*> pages = FPageControl->Pages();
  const auto at = std::find(pages.begin(), pages.end(), this);
  return at == pages.end() ? -1 : static_cast<int>(at - pages.begin());
}

void TEcTabSheet::SetPageIndex(int Value) {
  if (!FPageControl) return;
  FPageControl->CheckPageIndex(Value);
  const int old = PageIndex();
  // The new layout may run the selection's handlers, which may free the
  // page control and this page with it.
  TEcPageControl* pages = FPageControl;
  const TLiveGuard alive(pages);
  pages->MovePage(this, Value);
  Changed();
  if (alive) Fire(pages->OnTabOrderChange, pages, old, Value);
}

int TEcTabSheet::TabIndex() const {
  if (!FTabVisible || !FPageControl) return -1;
  int index = 0;
  for (TEcTabSheet* page : FPageControl->Pages()) {
    if (page == this) return index;
    if (page->TabVisible()) ++index;
  }
  return -1;
}

// A page of its own colour needs coloured tabs; without them every page has
// the page control's colour. The pages and the page control hear of each
// change, and their handlers may free either.
void TEcTabSheet::SetColor(TColor Value) {
  if (Value == Color()) return;
  const auto colourOfItsOwn = [this, Value] {
    return FPageControl && !FPageControl->UseColoredTabs() && Value != FPageControl->Color();
  };
  const TLiveGuard alive(this);
  if (colourOfItsOwn()) FPageControl->SetUseColoredTabs(true);
  if (!alive || colourOfItsOwn()) return;
  StepsWhileAlive(this, {[this, Value] { TCustomControl::SetColor(Value); }, [this] { Changed(); }});
}

void TEcTabSheet::AssignTo(TPersistent* Dest) const {
  auto* tab = dynamic_cast<TEcTabData*>(Dest);
  if (!tab) return TCustomControl::AssignTo(Dest);
  tab->Caption = Caption();
  tab->Color = Color();
  tab->Enabled = FTabEnabled;
  tab->Visible = FTabVisible;
  tab->Hint = Hint();
  tab->ImageIndex = FImageIndex;
  tab->DisabledImageIndex = FDisabledIndex;
}

void TEcTabSheet::ReadState(TReader* Reader) {
  const TLiveGuard alive(this);
  TCustomControl::ReadState(Reader);
  if (!alive) return;
  if (auto* pages = dynamic_cast<TEcPageControl*>(Parent())) SetPageControl(pages);
}

void TEcTabSheet::Paint() {
  bool handled = false;
  const TRect r = Rect(0, 0, Width(), Height());
  const TLiveGuard alive(this);
  Fire(OnPaintBackground, this, Canvas(), r, handled);
  if (handled || !alive) return;
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
}

void TEcTabSheet::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Changed();
}

// ---------------------------------------------------------------------------
// Page control

TEcPageControl::TEcPageControl(TComponent* AOwner) : TEcCustomTabControl(AOwner) {
  using F = TControlStyleFlag;
  SetControlStyle(ControlStyle() - TControlStyle{F::csAcceptsControls} + TControlStyle{F::csOpaque});
  SetHeight(150);
}

// It counts as gone at once, also when not freed through delete: the pages
// freed later find their link to it reading null and do not call back.
TEcPageControl::~TEcPageControl() { Destroying(); }

void TEcPageControl::CreateParams(TCreateParams& Params) {
  TEcCustomTabControl::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
}

// The list holds only pages that name this control: each takes itself out
// as it leaves; one freed any way is dropped by its free notice (and reads
// gone before that).
void TEcPageControl::InsertPage(TEcTabSheet* Page) {
  const TLiveGuard alive(this), pageAlive(Page);
  if (!pageAlive) throw Exception("No page, or one being freed, cannot join the page control");
  if (Page->PageControl()) throw Exception("The page already belongs to a page control");
  HandleNeeded();
  // The window made may reach window procedures that free either.
  if (!alive || !pageAlive) return;
  FPages.push_back(Page);
  Page->FreeNotification(this);
  Page->FPageControl = this;
  RequestLayout();
}

void TEcPageControl::RemovePage(TEcTabSheet* Page) {
  const TLiveGuard alive(this);
  // A page being freed counts as gone (the link reads null), yet its going
  // still leaves the control without an active page.
  if (FActivePage.Names(Page)) SetActivePage(nullptr);
  if (!alive) return;
  FActivePage.Forget(Page);
  // A page change handler that freed the page, or moved it, took it out of
  // the list already, and the page is not to be touched.
  if (!Unlist(Page)) return;
  Page->RemoveFreeNotification(this);
  Page->FPageControl = nullptr;
  RequestLayout();
}

void TEcPageControl::MovePage(TEcTabSheet* Page, int Index) {
  std::vector<TEcTabSheet*> pages = Pages();
  const auto at = std::find(pages.begin(), pages.end(), Page);
  if (!Page || at == pages.end()) throw Exception("The page does not belong to this page control");
  CheckPageIndex(Index);
  pages.erase(at);
  pages.insert(pages.begin() + Index, Page);
  FPages.assign(pages.begin(), pages.end());
}

bool TEcPageControl::Unlist(const TComponent* Page) {
  return std::erase_if(FPages, [Page](const TWeakRef<TEcTabSheet>& Listed) { return Listed.Names(Page); }) > 0;
}

std::vector<TEcTabSheet*> TEcPageControl::Pages() const {
  std::vector<TEcTabSheet*> pages;
  for (const TWeakRef<TEcTabSheet>& page : FPages)
    if (page) pages.push_back(page);
  return pages;
}

void TEcPageControl::CheckPageIndex(int Index) const {
  const int last = GetPageCount() - 1;
  if (Index < 0 || Index > last)
    throw Exception(Format("%d is an invalid PageIndex value. PageIndex must be between 0 and %d", {Index, last}));
}

TEcTabSheet* TEcPageControl::PageForTabIndex(int Index) const {
  if (Index < 0) return nullptr;
  for (TEcTabSheet* page : Pages())
    if (page->TabIndex() == Index) return page;
  return nullptr;
}

void TEcPageControl::RequestLayout() {
  TEcTabDataList* tabs = GetTabData();
  tabs->Clear();
  for (TEcTabSheet* page : Pages()) {
    if (!page->TabVisible()) continue;
    auto tab = std::make_unique<TEcTabData>();
    tab->Assign(page);
    tabs->Add(std::move(tab));
  }
  const TLiveGuard alive(this);
  if (FActivePage) {
    const int index = FActivePage->TabIndex();
    // The shown page's tab stays current wherever it moved, with no page
    // change to ask about or report; a page whose tab is hidden stays shown
    // with no tab current.
    if (index < 0) SetTabIndex(-1);
    else if (index != TabIndex()) SelectApproved(index);
  }
  if (alive) TEcCustomTabControl::RequestLayout();
}

void TEcPageControl::SetActivePage(TEcTabSheet* Page) {
  if (Page && Page->PageControl() != this) return;
  if (IsLoadingOrReading()) {
    if (Page) Page->SetVisibleInternal(true);
    // The form opens on it: no change for the handlers to hear of.
    FActivePage = FReportedPage = Page;
    return;
  }
  // A page whose tab the changing handler refuses stays hidden: the switch
  // itself shows the new page.
  const int index = Page ? Page->TabIndex() : -1;
  const TLiveGuard alive(this);
  if (index < 0) {
    if (!ChangeActivePage(Page) || !alive) return;
    FReportedPage = FActivePage;
    DoPageChange();
    // The handler may have chosen another page, or shown this one's tab.
    if (!alive || FActivePage != Page) return;
  }
  SetTabIndex(Page ? Page->TabIndex() : -1);
}

void TEcPageControl::SetActivePageIndex(int Index) {
  SetActivePage(Index >= 0 && Index < GetPageCount() ? GetPage(Index) : nullptr);
}

void TEcPageControl::SetActivePageDefault(TEcTabSheet* Value) { ReferTo(this, FActivePageDefault, Value); }

// Moving the focus runs the exit and enter handlers of the controls on the
// pages, which may free the page control, the page it goes to or the form;
// with that page gone, the old page stays active. With no page to go to,
// the focus rests on the old page, whose exit handler runs as it is
// hidden. False when the change did not happen.
bool TEcPageControl::ChangeActivePage(TEcTabSheet* Page) {
  if (Page == FActivePage) return true;
  TCustomForm* form = GetParentForm(this);
  auto activeControl = [form] { return form ? form->ActiveControl() : nullptr; };
  const TLiveGuard alive(this), pageAlive(Page);
  auto goesOn = [&] { return alive && (!Page || pageAlive); };
  if (FActivePage && activeControl() && FActivePage->ContainsControl(activeControl()))
    form->SetActiveControl(FActivePage);
  if (!goesOn()) return false;
  if (Page) {
    Page->BringToFront();
    // Shown, it is laid out in the control for the first time since the
    // control's last resize: its resize handler may free the control or it.
    Page->SetVisibleInternal(true);
    if (!goesOn()) return false;
    // Its window may have been freed to save resources; made again, it
    // reaches the page's window procedure, which may free the control or it.
    if (HandleAllocated()) Page->HandleNeeded();
    if (!goesOn()) return false;
    if (FActivePage && activeControl() == FActivePage) form->SetActiveControl(Page->CanFocus() ? static_cast<TWinControl*>(Page) : this);
    if (!goesOn()) return false;
  }
  if (TEcTabSheet* old = FActivePage) {
    const TLiveGuard oldAlive(old);
    old->SetVisibleInternal(false);
    if (!goesOn()) return false;
    const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
    if (FSaveResources && !designing && oldAlive) old->DestroyHandle();
    if (!goesOn()) return false;
  }
  FActivePage = Page;
  if (Page && activeControl() == Page) Page->SelectFirst();
  return true;
}

// The handler may free pages or move them: the page it let the control go to
// is looked for again, and with that page gone (or its tab hidden, or freed
// as the focus moves to it) nothing changes.
void TEcPageControl::DoChanging(int NewIndex, bool& AllowChange) {
  TEcTabSheet* page = PageForTabIndex(NewIndex);
  const TLiveGuard alive(this), pageAlive(page);
  if (!FInternalUpdate) TEcCustomTabControl::DoChanging(NewIndex, AllowChange);
  if (!alive || !AllowChange) return;
  if (page && (!pageAlive || page->TabIndex() < 0)) {
    AllowChange = false;
    return;
  }
  if (!ChangeActivePage(page) && alive) AllowChange = false;
}

int TEcPageControl::ApprovedTabIndex(int Index) const { return FActivePage ? FActivePage->TabIndex() : Index; }

bool TEcPageControl::TakeSelectionChange(int /*OldIndex*/) {
  const bool changed = FReportedPage != FActivePage;
  FReportedPage = FActivePage;
  return changed;
}

void TEcPageControl::DoChange() {
  if (!FInternalUpdate) TEcCustomTabControl::DoChange();
}

void TEcPageControl::DoPageChange() {
  if (!FInternalUpdate) TEcCustomTabControl::DoPageChange();
}

void TEcPageControl::Loaded() {
  TEcCustomTabControl::Loaded();
  const TLiveGuard alive(this);
  const TLiveFlag internal(this, FInternalUpdate);
  LayoutTabs();
  SetTabIndex(-1);
  if (!alive) return;
  TEcTabSheet* page = FActivePage;
  // The form opens on its default page, whatever page it was saved on.
  if (FActivePageDefault && FActivePageDefault != FActivePage) {
    if (FActivePage) FActivePage->SetVisibleInternal(false);
    page = FActivePageDefault;
  }
  FActivePage = nullptr;
  RequestLayout();
  if (alive) SetActivePage(page);
}

void TEcPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TEcCustomTabControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  FActivePageDefault.Forget(AComponent);
  // A page that only changes its owner is told as removed too: only a page
  // being freed (its link reads gone) leaves the list here.
  std::erase_if(FPages, [](const TWeakRef<TEcTabSheet>& Listed) { return !Listed; });
}

void TEcPageControl::SetSaveResources(bool Value) {
  if (!ChangeValue(FSaveResources, Value)) return;
  if (!Value || ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  // A window going reaches the page's window procedure, which may free it,
  // other pages or this control.
  ForEachLiving(Pages(), [this](TEcTabSheet* Page) {
    if (Page != FActivePage) Page->DestroyHandle();
  }, this);
}

void TEcPageControl::SetUseColoredTabs(bool Value) {
  const bool switchedOff = UseColoredTabs() && !Value;
  TEcCustomTabControl::SetUseColoredTabs(Value);
  if (switchedOff && Parent()) Perform(CM_COLORCHANGED);
}

// Each page's new colour reaches its window procedure, which may free it,
// other pages or this control.
void TEcPageControl::CMColorChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  if (!UseColoredTabs())
    ForEachLiving(Pages(), [this](TEcTabSheet* Page) { Page->TCustomControl::SetColor(Color()); }, this);
  if (alive) TEcCustomTabControl::CMColorChanged(Message);
}

void TEcPageControl::DoPaintCardBackground(TCanvas* ACanvas, int Row, const TRect& R, bool& Handled) {
  const TLiveGuard alive(this);
  TEcCustomTabControl::DoPaintCardBackground(ACanvas, Row, R, Handled);
  if (!alive || Handled || Row != 0 || TabIndex() < 0 || !FActivePage) return;
  ACanvas->Brush()->SetColor(FActivePage->Color());
  ACanvas->FillRect(R);
  Handled = true;
}

// The page leaving runs the selection's handlers, which may free the control.
void TEcPageControl::CloseActiveTab() {
  if (!FActivePage) return;
  const int index = TabIndex();
  const TLiveGuard alive(this);
  delete FActivePage;
  if (alive) SetTabIndex(index > 0 ? index - 1 : index);
}

void TEcPageControl::MoveActiveTab(int NewIndex) {
  if (FActivePage) FActivePage->SetPageIndex(NewIndex);
}

// Each tab that goes or comes may run the selection's handlers, which may
// free the control or its pages.
void TEcPageControl::SetAllTabsVisible(bool Value) {
  ForEachLiving(Pages(), [Value](TEcTabSheet* Page) { Page->SetTabVisible(Value); }, this);
}

void TEcPageControl::HideAllTabs() { SetAllTabsVisible(false); }

void TEcPageControl::ShowAllTabs() { SetAllTabsVisible(true); }

void TEcPageControl::SelectNextPage(bool GoForward) {
  const int count = GetPageCount();
  if (count == 0) return;
  int i = std::max(GetActivePageIndex(), 0);
  for (int steps = 0; steps < count; ++steps) {
    i = GoForward ? (i + 1) % count : (i - 1 + count) % count;
    if (GetPage(i)->TabVisible()) return SetActivePage(GetPage(i));
  }
}

void TEcPageControl::CMDialogKey(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcCustomTabControl::CMDialogKey(Message);
  if (!alive || Message.Result != 0) return;
  TCustomForm* form = GetParentForm(this);
  TWinControl* active = form ? form->ActiveControl() : nullptr;
  const TShiftState shift = KeyDataToShiftState(static_cast<int>(Message.LParam));
  if (Message.WParam == VK_TAB && shift.Contains(TShiftStateFlag::ssCtrl) && active && ContainsControl(active)) {
    SelectNextPage(!shift.Contains(TShiftStateFlag::ssShift));
    Message.Result = 1;
  }
}

void TEcPageControl::WMSetFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcCustomTabControl::WMSetFocus(Message);
  if (!alive || !FActivePage || FActivePage->TabVisible()) return;
  for (int i = 0; i < FActivePage->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(FActivePage->Controls(i)); child && child->CanFocus())
      return child->SetFocus();
}

void TEcPageControl::ShowControl(TControl* AControl) {
  const TLiveGuard alive(this);
  if (auto* page = dynamic_cast<TEcTabSheet*>(AControl); page && page->PageControl() == this) SetActivePage(page);
  if (alive) TEcCustomTabControl::ShowControl(AControl);
}

void TEcPageControl::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (TEcTabSheet* page : Pages()) Proc(page);
}

void TEcPageControl::SetChildOrder(TComponent* Child, int Order) {
  if (auto* page = dynamic_cast<TEcTabSheet*>(Child)) page->SetPageIndex(Order);
}

// ---------------------------------------------------------------------------
// Docking

void TEcPageControl::CMDockClient(TMessage& Message) {
  auto* object = reinterpret_cast<TDragDockObject*>(Message.WParam);
  TControl* client = object->Control();
  auto* sheet = new TEcTabSheet(this);
  // The client leaving its old site runs that site's handlers, which may
  // free this control, the new sheet or the client.
  const TLiveGuard alive(this), sheetAlive(sheet), clientAlive(client);
  auto goesOn = [&] { return alive && sheetAlive && clientAlive; };
  try {
    if (dynamic_cast<TCustomForm*>(client)) sheet->SetCaption(client->Caption());
    sheet->SetPageControl(this);
    FNewDockSheet = sheet;
    TRect r = object->DockRect;
    const TPoint origin = ClientOrigin();
    OffsetRect(r, -origin.X, -origin.Y);
    client->Dock(this, r);
  } catch (...) {
    if (alive) FNewDockSheet = nullptr;
    if (sheetAlive) delete sheet;
    throw;
  }
  Message.Result = 0;
  if (!alive) return;
  FNewDockSheet = nullptr;
  if (!goesOn()) return;
  sheet->SetTabVisible(client->Visible());
  if (goesOn() && client->Visible()) SetActivePage(sheet);
  if (goesOn()) client->SetAlign(TAlign::alClient);
}

void TEcPageControl::DoAddDockClient(TControl* Client, const TRect& ARect) {
  if (!FNewDockSheet) return TEcCustomTabControl::DoAddDockClient(Client, ARect);
  Client->SetParent(FNewDockSheet);
}

void TEcPageControl::CMDockNotification(TMessage& Message) {
  auto* client = reinterpret_cast<TControl*>(Message.WParam);
  const auto* notice = reinterpret_cast<const TMessage*>(Message.LParam);
  auto* page = client ? dynamic_cast<TEcTabSheet*>(client->Parent()) : nullptr;
  // The page's new tab may run the selection's handlers, which may free the
  // control.
  const TLiveGuard alive(this);
  if (page && notice && page->PageControl() == this) {
    if (notice->Msg == CM_TEXTCHANGED) {
      const String& text = client->Caption();
      page->SetCaption(text.substr(0, text.find_first_of("\r\n")));
    } else if (notice->Msg == CM_VISIBLECHANGED) {
      page->SetTabVisible(client->Visible());
    }
  }
  if (alive) TEcCustomTabControl::CMDockNotification(Message);
}

void TEcPageControl::CMUnDockClient(TMessage& Message) {
  auto* client = reinterpret_cast<TControl*>(Message.LParam);
  FUndockingPage = dynamic_cast<TEcTabSheet*>(client->Parent());
  client->SetAlign(TAlign::alNone);
  Message.Result = 0;
}

void TEcPageControl::DoRemoveDockClient(TControl* Client) {
  TEcCustomTabControl::DoRemoveDockClient(Client);
  if (IsDestroying() || !FUndockingPage) return;
  TEcTabSheet* page = FUndockingPage;
  FUndockingPage = nullptr;
  // The next page's change handlers may free the page left, or this control
  // and the page with it.
  const TLiveGuard pageAlive(page);
  SelectNextPage(true);
  if (pageAlive) delete page;
}

void TEcPageControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
  const TPoint origin = ClientToScreen({0, 0});
  Source->DockRect = Bounds(origin.X, origin.Y, Width(), Height());
  TEcCustomTabControl::DockOver(Source, X, Y, State, Accept);
}

void TEcPageControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) {
  TEcCustomTabControl::GetSiteInfo(Client, InfluenceRect, MousePos, CanDock);
  auto* page = dynamic_cast<TEcTabSheet*>(Client->Parent());
  if (page && page->PageControl() == this) CanDock = false;
}

TControl* TEcPageControl::DockClientAt(int X, int Y) {
  TEcTabSheet* page = PageForTabIndex(TabAtPoint(X, Y));
  if (!page || page->ControlCount() == 0) return nullptr;
  TControl* client = page->Controls(0);
  return client->HostDockSite() == this ? client : nullptr;
}

// The press may select another tab, whose handlers may free the control.
void TEcPageControl::WMLButtonDown(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcCustomTabControl::WMLButtonDown(Message);
  if (!alive) return;
  const TPoint p = LParamToPoint(Message.LParam);
  if (TControl* client = DockClientAt(p.X, p.Y)) client->BeginDrag(false);
}

void TEcPageControl::WMLButtonDblClk(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcCustomTabControl::WMLButtonDblClk(Message);
  const TPoint p = LParamToPoint(Message.LParam);
  if (!alive || !FDblClickUndocks) return;
  if (TControl* client = DockClientAt(p.X, p.Y)) client->ManualDock(nullptr);
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcTabSheet::StaticClass() {
  using C = TEcTabSheet;
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinProperties({
      ControlProperties({"Left", "Top", "Width", "Height", "Caption", "Constraints", "Enabled", "Font", "Hint",
                         "Padding", "ShowHint",
                         "ParentShowHint", "ParentFont", "PopupMenu"}),
      {
          Published("Color", &C::Color, &C::SetColor),
          Published("DisabledIndex", &C::DisabledIndex, &C::SetDisabledIndex).Default(-1),
          Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1),
          Published("PageIndex", &C::PageIndex, &C::SetPageIndex).Stored(false),
          Published("TabEnabled", &C::TabEnabled, &C::SetTabEnabled).Default(true),
          Published("TabVisible", &C::TabVisible, &C::SetTabVisible).Default(true),
      },
  }));
  return &Class;
}

const TMetaClass* TEcPageControl::StaticClass() {
  using C = TEcPageControl;
  static const TMetaClass Class = DeclareClass<C, TEcCustomTabControl>(JoinProperties({
      ControlPlacementProperties(),
      ControlStateAndHintProperties(),
      ControlProperties({"Color", "Constraints", "DockSite", "DragCursor", "DragKind", "DragMode", "Font",
                         "HelpContext", "ParentColor", "ParentFont", "PopupMenu", "TabOrder"}),
      {
          ControlProperty("TabStop").Default(true),
          ControlProperty("Height").Default(150),
          Published("ActivePage", &C::ActivePage, &C::SetActivePage),
          Published("ActivePageDefault", &C::ActivePageDefault, &C::SetActivePageDefault),
          Published("DblClickUndocks", &C::DblClickUndocks, &C::SetDblClickUndocks).Default(true),
          Published("SaveResources", &C::SaveResources, &C::SetSaveResources).Default(false),
      },
  }));
  return &Class;
}
