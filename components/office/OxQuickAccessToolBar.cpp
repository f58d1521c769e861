#include "components/office/OxQuickAccessToolBar.h"

#include <algorithm>
#include <vector>

#include "components/office/OxGDIP.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarControl.h"
#include "components/office/OxVistaButtons.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/ParentBackground.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/ImgList.h"

VORNAXIS_EXCEPTION(EOxQuickAccessToolBarError, Exception)

namespace {
constexpr int CustomizeGlyph = 3;
constexpr int ChevronGlyph = 2;

// Runs Work with Flag set, giving Flag back afterwards even when Work raises.
// Runs Work with Flag set; Flag is given back afterwards while the toolbar
// lives (what Work calls may free it).
template <class F>
void Guarded(const TObject* Owner, bool& Flag, F Work) {
  const TLiveFlag held(Owner, Flag);
  Work();
}
}  // namespace

TOxCustomQuickAccessToolBar::TOxCustomQuickAccessToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(TControlStyleFlag::csAcceptsControls);
  style.Exclude(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
  SetDoubleBuffered(true);
}

TOxCustomQuickAccessToolBar::~TOxCustomQuickAccessToolBar() {
  Destroying();
  // Controls that outlive the strip (overflowed ones in the selector, say)
  // forget it.
  for (int i = 0; i < ControlCount(); ++i) LetGo(Controls(i));
  for (TControl* control : FOverflow) LetGo(control);
}

void TOxCustomQuickAccessToolBar::TakeToolBarControl(TControl* Control) {
  // Freed in the selector, away from the strip, it must still leave the lists.
  Control->FreeNotification(this);
  auto* control = dynamic_cast<TOxCustomToolBarControl*>(Control);
  if (!control) return;
  control->SetOxToolBar(nullptr);
  control->SetQuickAccessToolBar(this);
  if (auto* button = dynamic_cast<TOxCustomToolBarButton*>(control)) button->SetContentMargin(1);
}

// A button taken off the strip gets the margin of a toolbar button back.
void TOxCustomQuickAccessToolBar::LetGo(TControl* Control) {
  auto* control = dynamic_cast<TOxCustomToolBarControl*>(Control);
  if (!control || control->QuickAccessToolBar() != this) return;
  control->SetQuickAccessToolBar(nullptr);
  if (auto* button = dynamic_cast<TOxCustomToolBarButton*>(control); button && !IsDestroying())
    button->SetContentMargin(ButtonContentMargin);
}

// ---------------------------------------------------------------------------
// Properties

void TOxCustomQuickAccessToolBar::SetCustomizeHint(const String& Value) {
  FCustomizeHint = Value;
  if (FCustomizeButton) FCustomizeButton->SetHint(Value);
}

void TOxCustomQuickAccessToolBar::SetDropDownPopupMenu(TPopupMenu* Value) {
  if (FDropDownPopupMenu) FDropDownPopupMenu->RemoveFreeNotification(this);
  FDropDownPopupMenu = Value;
  if (Value) Value->FreeNotification(this);
}

// Each control measured anew fires its OnResize, which may free it, another
// control, the strip or what holds it.
void TOxCustomQuickAccessToolBar::ResizeToolBarControls() {
  ForEachToolBarControl([](TOxCustomToolBarControl* Control) { Control->Remeasure(); });
}

void TOxCustomQuickAccessToolBar::ForEachToolBarControl(const std::function<void(TOxCustomToolBarControl*)>& Action) {
  ForEachLiving(
      FItems.Snapshot(),
      [&Action](TControl* Item) {
        if (auto* control = dynamic_cast<TOxCustomToolBarControl*>(Item)) Action(control);
      },
      this);
}

void TOxCustomQuickAccessToolBar::SetDisabledImages(TCustomImageList* Value) {
  if (FDisabledImages == Value) return;
  FDisabledImages = Value;
  if (Value) Value->FreeNotification(this);
  StepsWhileAlive(this, {[this] { ResizeToolBarControls(); }, [this] { Invalidate(); }});
}

// The strip sized, its controls measured and placed anew and the focus
// leaving a control parked anew reach handlers that may free the strip: the
// steps stop once it goes.
void TOxCustomQuickAccessToolBar::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  const bool hadImages = FImages;
  const int grow = hadImages ? (Value ? Value->Height() : 0) - FImages->Height() : 0;
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  StepsWhileAlive(this, {[this, hadImages, grow] {
                           if (hadImages) SetHeight(Height() + grow);
                         },
                         [this] { Guarded(this, FArranging, [this] { ResizeToolBarControls(); }); },
                         [this] { ArrangeControls(true); },
                         [this, hadImages] {
                           if (hadImages) ResizeToolBarControls();
                         },
                         [this, hadImages] {
                           if (hadImages) ForEachToolBarControl([](TOxCustomToolBarControl* Control) { Control->MakeShadedGlyph(); });
                         },
                         [this] { Invalidate(); }});
}

// Taking the button reaches the strip's window procedure and the button's,
// whose handlers may free either: the steps stop at what went, and a button
// that went (with the strip, its owner, or alone) is answered as none.
TOxVistaButton* TOxCustomQuickAccessToolBar::NewButton(int GlyphKind) {
  auto* button = new TOxVistaButton(this);
  button->SetGlyphKind(GlyphKind);
  if (GlyphKind == ChevronGlyph) button->SetGlyphVariant(1);
  const TLiveGuard alive(button);
  StepsWhileAlive({this, button}, {[this, button] { Guarded(this, FArranging, [&] { button->SetParent(this); }); },
                                   [this, button] {
                                     const TRect r = ButtonRect();
                                     button->SetBounds(r.Left, r.Top, ButtonWidth, Height());
                                   },
                                   [this, button] {
                                     if (TCustomOxToolBarStyler* styler = GetPagerStyler())
                                       button->SetAppearance(styler->GlowButtonAppearance());
                                   }});
  return alive ? button : nullptr;
}

// Each step reaches the customize button's window procedure and handlers
// (hiding, sizing, taking it back, showing it), and placing the strip its
// own: any of them may free the button, the strip, its pager or the form,
// and the work stops at what went.
void TOxCustomQuickAccessToolBar::SetShowCustomizeOption(bool Value) {
  if (FShowCustomizeOption == Value) return;
  FShowCustomizeOption = Value;
  const TLiveGuard alive(this);
  if (Value) ShowCustomizeButton();
  else if (TOxVistaButton* button = FCustomizeButton)
    StepsWhileAlive({this, button}, {[button] { button->Hide(); },
                                     [button] { button->SetBounds(button->Left(), button->Top(), 0, 0); }});
  if (!alive) return;
  StepsWhileAlive(this, {[this] { UpdatePosition(); }, [this] { ArrangeControls(false); }, [this] { UpdateOverflow(); }});
}

// A button made now has its place and is not hidden first; one kept is
// hidden, sized and taken back from the option selector.
void TOxCustomQuickAccessToolBar::ShowCustomizeButton() {
  const bool kept = FCustomizeButton;
  if (!kept) {
    TOxVistaButton* made = NewButton(CustomizeGlyph);
    if (!made) return;
    FCustomizeButton = made;
    made->SetHint(FCustomizeHint);
    made->OnClick = [this](TObject*) { CustomizeClick(); };
  }
  TOxVistaButton* button = FCustomizeButton;
  StepsWhileAlive({this, button},
                  {[kept, button] {
                     if (kept) button->Hide();
                   },
                   [this, kept, button] {
                     if (kept) button->SetBounds(button->Left(), button->Top(), ButtonWidth, Height());
                   },
                   [this, button] {
                     if (button->Parent() != this) Guarded(this, FArranging, [this, button] { button->SetParent(this); });
                   },
                   [this, button] {
                     if (TCustomOxToolBarStyler* styler = GetPagerStyler())
                       button->SetAppearance(styler->GlowButtonAppearance());
                   },
                   [button] { button->Show(); }});
}

void TOxCustomQuickAccessToolBar::CustomizeClick() {
  if (!FDropDownPopupMenu || !FCustomizeButton) return;
  const TPoint at = FCustomizeButton->Parent()->ClientToScreen(
      {FCustomizeButton->Left(), FCustomizeButton->Top() + FCustomizeButton->Height()});
  FCustomizeButton->SetLatched(true);
  // A command of the menu may free the strip.
  const TLiveGuard alive(this);
  FDropDownPopupMenu->Popup(at.X, at.Y);
  if (alive && FCustomizeButton) FCustomizeButton->SetLatched(false);
}

// ---------------------------------------------------------------------------
// Places

TOxToolBarPager* TOxCustomQuickAccessToolBar::Pager() const { return dynamic_cast<TOxToolBarPager*>(Parent()); }

TCustomOxToolBarStyler* TOxCustomQuickAccessToolBar::GetPagerStyler() const {
  return Pager() ? Pager()->CurrentStyler() : nullptr;
}

TRect TOxCustomQuickAccessToolBar::PaintRect() const {
  TRect r = ClientRect();
  r.Top += 3;
  r.Right -= ButtonWidth + ButtonGap;
  return r;
}

TRect TOxCustomQuickAccessToolBar::ItemsRect() const {
  const TRect p = PaintRect();
  return {p.Left + LeftMargin(), p.Top, p.Right - RightMargin, p.Bottom - 1};
}

TRect TOxCustomQuickAccessToolBar::ButtonRect() const { return {Width() - ButtonWidth, 1, Width(), Height()}; }

int TOxCustomQuickAccessToolBar::RequiredWidthAt(int AtHeight) const {
  int width = LeftMarginAt(AtHeight) + RightMargin + ButtonWidth + ButtonGap;
  for (const TControl* item : FItems) width += item->Width();
  for (const TControl* member : FOverflow) width += member->Width();
  return width;
}

void TOxCustomQuickAccessToolBar::SetParent(TWinControl* AParent) {
  if (AParent && !dynamic_cast<TOxToolBarPager*>(AParent)) throw EOxQuickAccessToolBarError("Invalid Parent");
  TCustomControl::SetParent(AParent);
}

// ---------------------------------------------------------------------------
// Layout

void TOxCustomQuickAccessToolBar::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TCustomControl::GetChildren(
      [&](TComponent* Child) {
        if (!IsOwnPart(dynamic_cast<TControl*>(Child))) Proc(Child);
      },
      Root);
}

bool TOxCustomQuickAccessToolBar::IsOwnPart(const TControl* Control) const {
  return FCustomizeButton.Names(Control) || FOverflowButton.Names(Control) || FSelectorWindow.Names(Control) ||
         FSelectorPanel.Names(Control);
}

void TOxCustomQuickAccessToolBar::RebuildItemList() {
  FItems.Clear();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child == FLeaving || IsOwnPart(child) || FOverflow.IndexOf(child) >= 0 || (!child->Visible() && !Designing()))
      continue;
    int at = FItems.Count();
    for (int k = 0; k < FItems.Count(); ++k)
      if (FItems.Items(k)->Left() > child->Left()) {
        at = k;
        break;
      }
    FItems.Insert(at, child);
  }
}

void TOxCustomQuickAccessToolBar::UpdatePosition() {
  TOxToolBarPager* pager = Pager();
  if (!pager || !pager->Caption()->Visible() || FPositioning) return;
  const TRect r = pager->GetQuickAccessToolBarRect();
  // The strip takes the rectangle's height first, and its left margin with
  // it: a width made for the old height leaves the last item no room.
  const int width = std::max(std::min(r.Width(), RequiredWidthAt(r.Height())), MinWidth);
  Guarded(this, FPositioning, [&] { TCustomControl::SetBounds(r.Left, r.Top, width, r.Height()); });
}

void TOxCustomQuickAccessToolBar::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  if (UpdateHeld()) return;
  Relayout();
  Invalidate();
}

// Every control placed or parked reaches its window procedure and handlers,
// which may free it, another control, the strip, the pager or the form: a
// control that went is passed over, and the work stops once the strip goes.
void TOxCustomQuickAccessToolBar::ArrangeControls(bool AlsoPosition) {
  if (FArranging || Loading() || UpdateHeld()) return;
  const TLiveGuard alive(this);
  Guarded(this, FArranging, [this, &alive] {
    const TRect items = ItemsRect();
    int x = items.Left;
    ForEachLiving(
        FItems.Snapshot(),
        [&x, &items](TControl* Item) {
          const TLiveGuard itemAlive(Item);
          const int width = Item->Width();
          Item->SetBounds(x, items.Top + (items.Height() - Item->Height()) / 2, width, Item->Height());
          x += itemAlive ? Item->Width() : width;
        },
        this);
    if (!alive) return;
    ForEachLiving(
        FOverflow.Snapshot(),
        [this](TControl* Member) {
          if (Member->Parent() == this) Member->SetTop(-Member->Height() - 2);
        },
        this);
    if (!alive) return;
    const auto placeButton = [this, items](TOxVistaButton* Button, bool Wanted) {
      if (Button && Button->Visible() && Wanted) Button->SetBounds(Width() - ButtonWidth, items.Top, ButtonWidth, items.Height());
    };
    StepsWhileAlive(this, {[this, placeButton] { placeButton(FCustomizeButton, FOverflow.Count() == 0); },
                           [this, placeButton] { placeButton(FOverflowButton, FOverflow.Count() > 0); }});
  });
  if (!alive) return;
  // A control parked while it had the focus gives it up.
  PassFocusOn(FocusedControl());
  if (alive && AlsoPosition) UpdatePosition();
}

// The chevron made, placed or shown reaches its handlers and the strip's,
// which may free either.
void TOxCustomQuickAccessToolBar::ShowOverflowButton() {
  if (!FOverflowButton) {
    TOxVistaButton* made = NewButton(ChevronGlyph);
    if (!made) return;
    FOverflowButton = made;
    made->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
      FOverflowButton->SetLatched(true);
      ShowOptionSelector();
    };
  }
  TOxVistaButton* button = FOverflowButton;
  StepsWhileAlive({this, button}, {[this, button] {
                                     const TRect r = ButtonRect();
                                     button->SetBounds(r.Left, r.Top, ButtonWidth, Height());
                                   },
                                   [button] { button->Show(); }});
}

// A control taken back from the option selector, and the chevron hidden,
// reach their window procedures and handlers, which may free the control,
// another or the strip: one that went leaves the list by its free notice,
// and the work stops once the strip goes.
void TOxCustomQuickAccessToolBar::RestoreOverflow() {
  const TLiveGuard alive(this);
  const TRect items = ItemsRect();
  int x = FItems.Count() > 0 ? FItems.Last()->Left() + FItems.Last()->Width() : items.Left;
  int room = items.Right - x;
  while (alive && FOverflow.Count() > 0 && room > 0 && room >= FOverflow.First()->Width()) {
    TControl* member = FOverflow.First();
    FOverflow.Delete(0);
    const int width = member->Width();
    room -= width;
    if (member->Parent() != this) {
      StepsWhileAlive({this, member}, {[this, member] { member->SetParent(this); }, [member, x] { member->SetLeft(x); }});
      x += width;
    }
  }
  if (!alive || FOverflow.Count() > 0) return;
  if (FOverflowButton) FOverflowButton->Hide();
  if (!alive) return;
  if (FShowCustomizeOption && (!FCustomizeButton || FCustomizeButton->Parent() != this || !FCustomizeButton->Visible())) {
    FShowCustomizeOption = false;
    SetShowCustomizeOption(true);
  }
}

// A key tip showing when its button leaves the strip would stay behind over
// the caption bar, out of reach of the strip's hiding and typing. The tips
// go first: a tip's window procedure may free its button, another or the
// strip, and the items left from FirstIndex on overflow after.
void TOxCustomQuickAccessToolBar::MoveToOverflow(int FirstIndex) {
  const TLiveGuard alive(this);
  ShowOverflowButton();
  if (!alive) return;
  const std::vector<TControl*> items = FItems.Snapshot();
  const std::vector<TControl*> leaving(items.begin() + std::min<std::size_t>(FirstIndex, items.size()), items.end());
  ForEachLiving(
      std::vector<TControl*>(leaving.rbegin(), leaving.rend()),
      [](TControl* Item) {
        if (auto* glow = dynamic_cast<TOxCustomGlowButton*>(Item)) glow->HideShortCutHint();
      },
      this);
  if (!alive) return;
  for (int i = FItems.Count() - 1; i >= FirstIndex; --i) FOverflow.Insert(0, FItems.Items(i));
  if (FCustomizeButton && FCustomizeButton->Visible() && FCustomizeButton->Parent() == this) FCustomizeButton->Hide();
}

void TOxCustomQuickAccessToolBar::UpdateOverflow() {
  if (!Pager() || UpdateHeld() || FPositioning || FArranging || Loading()) return;
  const int right = ItemsRect().Right;
  int first = -1;
  for (int i = 0; i < FItems.Count() && first < 0; ++i)
    if (FItems.Items(i)->Left() + FItems.Items(i)->Width() > right) first = i;
  const TLiveGuard alive(this);
  Guarded(this, FArranging, [&] {
    if (first < 0) RestoreOverflow();
    else MoveToOverflow(first);
  });
  if (alive) RebuildItemList();
}

// Placing the toolbar or its items may reach an OnResize that frees it.
void TOxCustomQuickAccessToolBar::Relayout() {
  const TLiveGuard alive(this);
  RebuildItemList();
  UpdatePosition();
  if (alive) ArrangeControls(false);
  if (alive) UpdateOverflow();
}

void TOxCustomQuickAccessToolBar::PagerResized() {
  const TLiveGuard alive(this);
  UpdatePosition();
  if (!alive) return;
  UpdateOverflow();
  if (!alive) return;
  ArrangeControls(false);
}

void TOxCustomQuickAccessToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const TLiveGuard alive(this);  // OnResize may free the toolbar
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!alive || FPositioning) return;
  UpdatePosition();
  if (alive) UpdateOverflow();
}

void TOxCustomQuickAccessToolBar::AlignControls(TControl* AControl, TRect& Rect) {
  (void)AControl;
  (void)Rect;
  if (FArranging) return;
  Relayout();
}

void TOxCustomQuickAccessToolBar::CMControlChange(TMessage& Message) {
  TCustomControl::CMControlChange(Message);
  auto* control = reinterpret_cast<TControl*>(Message.WParam);
  if (FArranging || control == static_cast<TControl*>(FSelectorWindow) ||
      control == static_cast<TControl*>(FSelectorPanel))
    return;
  if (Message.LParam != 0) {
    TakeToolBarControl(control);
    Relayout();
    return;
  }
  LetGo(control);
  FOverflow.Remove(control);
  FItems.Remove(control);
  FLeaving = control;
  Relayout();
  FLeaving = nullptr;
}

bool TOxCustomQuickAccessToolBar::Parks(const TControl* Control) const {
  return Control && Control->Parent() == this && FOverflow.IndexOf(const_cast<TControl*>(Control)) >= 0;
}

// The parked control that is Control or holds it, if any.
TControl* TOxCustomQuickAccessToolBar::ParkedHolderOf(const TControl* Control) const {
  for (const TControl* c = Control; c; c = c->Parent())
    if (Parks(c)) return const_cast<TControl*>(c);
  return nullptr;
}

// A parked control is out of the user's sight: the focus that reaches it
// anyway (the window system hands the focus on to it as a focused control
// hides, or a program gives it) goes on.
void TOxCustomQuickAccessToolBar::CMFocusChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMFocusChanged(Message);
  if (alive) PassFocusOn(reinterpret_cast<TWinControl*>(Message.LParam));
}

// The focus in a parked control goes on the way Tab, or Shift+Tab, would
// take it, to the first control that is not parked (none: the form keeps
// no focused control). Moving it runs focus handlers, which may free
// anything; the focus then rests where they left it.
void TOxCustomQuickAccessToolBar::PassFocusOn(TWinControl* Focused) {
  TCustomForm* form = GetParentForm(this);
  if (!form || !ParkedHolderOf(Focused)) return;
  const bool forward = GetKeyState(VK_SHIFT) >= 0;
  std::vector<TWinControl*> passed{Focused};
  TWinControl* next = form->FindNextControl(Focused, forward, true, false);
  while (next && ParkedHolderOf(next) && std::find(passed.begin(), passed.end(), next) == passed.end()) {
    passed.push_back(next);
    next = form->FindNextControl(next, forward, true, false);
  }
  if (next && !ParkedHolderOf(next)) next->SetFocus();
  else form->DefocusControl(Focused, false);
}

void TOxCustomQuickAccessToolBar::Loaded() {
  TCustomControl::Loaded();
  Relayout();
  ApplyStyler();
}

void TOxCustomQuickAccessToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // A list being freed is only a component any more: the strip lets it go
  // without asking its size, as its setter would.
  // One list may be both; its free notice comes once, so both are forgotten
  // before either answers.
  const bool images = FImages.Forget(AComponent);
  const bool disabledImages = FDisabledImages.Forget(AComponent);
  FDropDownPopupMenu.Forget(AComponent);
  FCustomizeButton.Forget(AComponent);
  FOverflowButton.Forget(AComponent);
  FSelectorWindow.Forget(AComponent);
  FSelectorPanel.Forget(AComponent);
  if (IsDestroying()) return;
  TControl* item = FItems.Find(AComponent);
  TControl* member = FOverflow.Find(AComponent);
  FItems.Remove(item);
  FOverflow.Remove(member);
  // The controls measured anew and the strip closing up (with the last
  // overflowed control gone the chevron gives way) reach handlers that may
  // free the strip.
  const TLiveGuard alive(this);
  if (images || disabledImages) {
    ResizeToolBarControls();
    if (alive) Invalidate();
  }
  if (alive && (item || member)) Relayout();
}

// ---------------------------------------------------------------------------
// Styler

void TOxCustomQuickAccessToolBar::ApplyStyler() {
  TCustomOxToolBarStyler* styler = GetPagerStyler();
  if (!styler) return;
  const auto apply = [styler](TControl* Control) {
    if (auto* glow = dynamic_cast<TOxCustomGlowButton*>(Control)) glow->SetAppearance(styler->GlowButtonAppearance());
    if (styler->AppliedStyle() == TToolBarStyle::bsCustom) return;
    if (auto* target = dynamic_cast<IStyleTarget*>(Control)) target->SetStyleIndex(styler->AppliedStyle());
  };
  // Each control restyled repaints, and its handlers may free it, another
  // control, the strip or the styler.
  std::vector<TControl*> styled;
  for (int i = 0; i < ControlCount(); ++i) styled.push_back(Controls(i));
  for (TControl* member : FOverflow)
    if (member->Parent() != this) styled.push_back(member);
  const TLiveGuard alive(this), stylerAlive(styler);
  ForEachLiving(
      styled,
      [&](TControl* Control) {
        if (stylerAlive) apply(Control);
      },
      this);
  if (alive && stylerAlive && FCustomizeButton) FCustomizeButton->SetAppearance(styler->GlowButtonAppearance());
}

void TOxCustomQuickAccessToolBar::StylerChanged(int Code) {
  if (Code == 0 || (Code >= 10 && Code <= 12)) Invalidate();
  if (Code == 0 || Code == 2 || Code == 7) ApplyStyler();
}

// ---------------------------------------------------------------------------
// The overflow selector

void TOxCustomQuickAccessToolBar::PrepareSelector() {
  if (Designing()) return;
  if (!FSelectorWindow) {
    Guarded(this, FArranging, [this] {
      FSelectorWindow = new TOptionSelectorWindow(this);
      FSelectorWindow->SetParent(this);
      FSelectorWindow->SetBounds(0, 0, 10, 10);
      FSelectorWindow->OnHide = [this](TObject*) {
        if (FOverflowButton) FOverflowButton->SetLatched(false);
      };
      FSelectorPanel = new TControlSelectorPanel(FSelectorWindow);
      FSelectorPanel->SetParent(FSelectorWindow);
    });
  }
  TControlSelectorPanel* panel = FSelectorPanel;
  panel->SetAutoOptionMenu(false);
  panel->SetOptionMenu(nullptr);
  panel->SetTextAutoOptionMenu("");
  panel->SetTextOptionMenu("");
  panel->SetCustomizer(nullptr);
  panel->SetOxToolBar(nullptr);
  if (TCustomOxToolBarStyler* styler = GetPagerStyler()) {
    panel->SetEntryColors(styler->ButtonAppearance());
    panel->SetWindowBorderColor(styler->QATAppearance()->FullSizeBorderColor());
    panel->SetColor(styler->TabAppearance()->BackGround()->Color());
    panel->SetColorTo(styler->TabAppearance()->BackGround()->Color());
  }
  FSelectorWindow->SetOptionsPanel(panel);
  panel->ClearControls();
  // Every control moved or placed fires its window procedure and handlers,
  // which may free it, another, the selector, the strip or the form: a
  // control that went is passed over, and the work stops once the strip or
  // the selector goes.
  const TLiveGuard alive(this), panelAlive(panel);
  Guarded(this, FArranging, [&] {
    ForEachLiving(
        FOverflow.Snapshot(),
        [&panel, &panelAlive](TControl* Member) {
          if (panelAlive) panel->AddControl(Member);
        },
        this);
    if (!alive || !panelAlive || !FShowCustomizeOption || !FCustomizeButton) return;
    TOxVistaButton* customize = FCustomizeButton;
    if (StepsWhileAlive({this, panel, customize}, {[customize] { customize->Show(); }})) panel->AddControl(customize);
  });
  if (!alive) return;
  StepsWhileAlive({this, panel}, {[panel] { panel->ArrangeControls(); },
                                  [this] {
                                    if (FSelectorWindow) FSelectorWindow->UpdateSize();
                                  }});
}

void TOxCustomQuickAccessToolBar::ShowOptionSelector() {
  // The controls moving into the selector may free the strip.
  const TLiveGuard alive(this);
  PrepareSelector();
  if (!alive) return;
  TOxToolBarPager* pager = Pager();
  if (!FSelectorWindow || !FSelectorPanel || !pager || FSelectorPanel->IsEmpty()) return;
  const TPoint below = OverflowScreenPoint(this);
  const TSize size{FSelectorWindow->Width(), FSelectorWindow->Height()};
  const TRect work = PopupWorkArea(below);
  FSelectorWindow->ShowAt(KeepPopupInWorkArea(below, size, work, work.Right - size.cx));
}

void TOxCustomQuickAccessToolBar::HideOptionSelector() {
  if (FSelectorWindow && FSelectorWindow->Visible()) FSelectorWindow->Hide();
}

// ---------------------------------------------------------------------------
// Key tips

// A strip that cannot take the focus (disabled or hidden, or on a form that
// is) has no key tips to show or to type: its buttons could not take the
// focus they are given when their tip is typed. Each tip shown or hidden
// reaches its window's procedure, whose handler may free a button, the strip
// or the form.
void TOxCustomQuickAccessToolBar::ShowShortCutHints() {
  if (!CanFocus()) return;
  ForEachLiving(
      FItems.Snapshot(),
      [this](TControl* Item) {
        if (auto* glow = dynamic_cast<TOxCustomGlowButton*>(Item))
          if (glow->Enabled() && glow->Visible() && glow->Parent() == this) glow->ShowShortCutHint();
      },
      this);
}

void TOxCustomQuickAccessToolBar::HideShortCutHints() {
  ForEachLiving(
      FItems.Snapshot(),
      [](TControl* Item) {
        if (auto* glow = dynamic_cast<TOxCustomGlowButton*>(Item)) glow->HideShortCutHint();
      },
      this);
}

// The buttons moved off the strip come after those on it, as they stood.
bool TOxCustomQuickAccessToolBar::MatchShortCutHint(const String& Text, int& Candidates) {
  std::vector<TControl*> items = FItems.Snapshot();
  for (TControl* member : FOverflow) items.push_back(member);
  return CanFocus() && MatchGlowButtonShortCutHints(items, Text, Candidates, false);
}

// ---------------------------------------------------------------------------
// Painting

void TOxCustomQuickAccessToolBar::PaintBand(TCanvas* Canvas) {
  const TQATAppearance* a = GetPagerStyler()->QATAppearance();
  const int h = Height();
  TRect r = PaintRect();
  r.Bottom -= 1;
  const int d = h / 3;
  TGPGraphics graphics(Canvas);
  graphics.SetSmoothingMode(TAaSmoothingMode::AntiAlias);
  TGPRegion clip(TGPRectF{static_cast<float>(r.Left), static_cast<float>(r.Top - 1),
                          static_cast<float>(r.Right - h / 2 - r.Left), static_cast<float>(r.Height() + 2)});
  TGPGraphicsPath rightEnd, leftHollow;
  rightEnd.AddEllipse(r.Right - h - 6, r.Top - 2, h + 4, h - 1);
  TGPRegion rightRegion(&rightEnd);
  clip.Union(&rightRegion);
  leftHollow.AddEllipse(r.Left + d - h + 2, r.Top, h + 1, h + d + 3);
  clip.Exclude(&leftHollow);
  graphics.SetClip(&clip, TAaCombineMode::Replace);
  const TGPRectF fill{static_cast<float>(r.Left + 1), static_cast<float>(r.Top + 1), static_cast<float>(r.Width() - 1),
                      static_cast<float>(r.Height() - 1)};
  TGPLinearGradientBrush brush(fill, ColorToARGB(a->Color()), ColorToARGB(a->ColorTo()), TAaLinearGradientMode::Vertical);
  graphics.FillRectangleRect(&brush, fill);
  TBitmap kept;
  kept.SetSize(Width(), Height());
  kept.Canvas()->CopyRect(ClientRect(), Canvas, ClientRect());
  TGPPen pen(ColorToARGB(a->BorderColor()), 1);
  TGPGraphicsPath outerRight, outerLeft;
  outerRight.AddEllipse(r.Right - h - 6, r.Top - 2, h + 3, h - 1);
  outerLeft.AddEllipse(r.Left + d - h + 2, r.Top, h + 2, h + d + 4);
  graphics.DrawPath(&pen, &outerRight);
  graphics.DrawPath(&pen, &outerLeft);
  const TRect middle{h / 2 + 1, 0, r.Right - h / 2, Height()};
  Canvas->CopyRect(middle, kept.Canvas(), middle);
  const auto line = [Canvas](TColor Color, int X, int Y, int Length) {
    Canvas->Pen()->SetColor(Color);
    Canvas->MoveTo(X, Y);
    Canvas->LineTo(X + Length, Y);
  };
  line(a->BorderColor(), r.Left, r.Top, r.Width() - 10);
  line(a->BorderColor(), r.Left + d + 4, r.Bottom - 1, r.Width() - 18);
  line(BlendColor(clWhite, a->BorderColor(), 60), r.Left, r.Top - 1, r.Width() - 10);
  line(BlendColor(clWhite, a->BorderColor(), 40), r.Left + d + 4, r.Bottom, r.Width() - 20);
}

void TOxCustomQuickAccessToolBar::Paint() {
  if (!Pager() || UpdateHeld()) return;
  TBitmap work;
  work.SetSize(Width(), Height());
  if (!DrawParentBackground(this, work.Canvas())) return;
  PaintBand(work.Canvas());
  Canvas()->Draw(0, 0, &work);
}

const TMetaClass* TOxQuickAccessToolBar::StaticClass() {
  using C = TOxQuickAccessToolBar;
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinPublishedProperties({
      {
          Published("CustomizeHint", &C::CustomizeHint, &C::SetCustomizeHint),
          Published("DisabledImages", &C::DisabledImages, &C::SetDisabledImages),
          Published("Images", &C::Images, &C::SetImages),
          Published("ShowCustomizeOption", &C::ShowCustomizeOption, &C::SetShowCustomizeOption).Default(false),
          Published("DropDownPopupMenu", &C::DropDownPopupMenu, &C::SetDropDownPopupMenu),
      },
      PublishedControlProperties({"PopupMenu", "ShowHint"}),
  }));
  return &Class;
}
