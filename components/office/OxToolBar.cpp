#include "components/office/OxToolBar.h"

#include "components/office/DBOxGlowButton.h"
#include "components/office/OxDockPanel.h"
#include "components/office/OxGlowMenuButton.h"
#include "components/office/OxToolBarContainer.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/Forms.h"
#include "framework/core/EventLoop.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/TypInfo.h"

namespace {

// The packed version number: major in the top byte, then minor, release, build.
constexpr std::uint32_t VersionNumber = (2u << 24) | (7u << 16) | (0u << 8) | 4u;

// Recognises classes that live in other units by name, the class itself or
// any declared ancestor.
bool IsOfClassNamed(const TObject* Object, const char* Name) {
  if (!Object) return false;
  if (Object->ClassName() == Name) return true;
  const auto* persistent = dynamic_cast<const TPersistent*>(Object);
  for (const TMetaClass* meta = persistent ? persistent->ClassType() : nullptr; meta; meta = meta->ClassParent())
    if (meta->ClassName() == Name) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

TOxCustomToolBar::TOxCustomToolBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      FCaptionFont([] { return new TFont(); }),
      FCompactPicture([this] {
        auto* part = new TGDIPPicture();
        part->OnChange = [this](TObject*) {
          if (FCompactButton) FCompactButton->SetPicture(FCompactPicture.Get());
          Invalidate();
        };
        return part;
      }),
      FInternalStyler(new TCustomOxToolBarStyler(this)),
      FCurrentStyler(FInternalStyler),
      FOptionPicture([this] {
        auto* part = new TGDIPPicture();
        part->OnChange = [this](TObject*) { Invalidate(); };
        return part;
      }),
      FOptionDisabledPicture([this] {
        auto* part = new TGDIPPicture();
        part->OnChange = [this](TObject*) { Invalidate(); };
        return part;
      }),
      FOfficeHint([] { return new TOxHintInfo(); }),
      FPersistence([this] {
        auto* part = new TPersistence(this);
        part->SetSection("UnDockedOxToolBars");
        return part;
      }) {
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csOpaque);
  style.Include(TControlStyleFlag::csAcceptsControls);
  SetControlStyle(style);
  TControl::SetAutoSize(true);
  SetHeight(ToolBarMetrics::DefaultThickness);
  Constraints()->SetMinWidth(ToolBarMetrics::MinLength);
  Constraints()->SetMaxWidth(Constraints()->MinWidth());
  FInternalStyler->SetName("InternalStyler");
  FRowThickness = Height();
  SetShowHint(true);
  SetDoubleBuffered(true);
}

TOxCustomToolBar::~TOxCustomToolBar() {
  Destroying();
  LeavePage();
  ReleaseMenuBarState();
  if (FPersistence->InUse(IsDesigning())) SaveUnDockedState();
  if (FToolBarStyler) FToolBarStyler->UnregisterControl(this);
}

void TOxCustomToolBar::Loaded() {
  TCustomControl::Loaded();
  FSavedCursor = Cursor();
  RebuildItemList();
  const TLiveGuard alive(this);  // the layout fires handlers that may free it
  PlaceAndArrange();
  if (alive && FPersistence->InUse(IsDesigning())) LoadUnDockedState();
  if (alive && IsDesigning() && FMenu) FKnownMenuImages = FMenu->Images();
  if (alive && FMenu) RemeasureControls();
  if (alive && FAutoMDIButtons) ApplyAutoMDIButtons();
  // The layout just read is the one to go back to; then the user's own applies.
  // A layout file that cannot be written or read is reported as any error
  // the program meets, and never ends the form's loading: the toolbar keeps
  // the layout it has, and the user's own still applies when only the
  // designed one cannot be saved. A file that cannot be read is reported
  // once, with why, and left as it is: it may hold the user's layout. The
  // report may run the program's message loop, where anything may be freed.
  bool readable = false;
  if (alive && FCustomizer) EventLoop::RunGuarded([&] {
    FCustomizer->CheckLayoutFile();
    readable = true;
  });
  if (alive && FCustomizer && readable) {
    EventLoop::RunGuarded([this] { FCustomizer->SaveOriginalLayout(); });
    if (alive && FCustomizer) EventLoop::RunGuarded([this] { FCustomizer->LoadLayout(); });
  }
  if (!alive) return;
  PassLookToControls();
  FLoaded = true;
  // Its size update has just undone the height its page gave it.
  ArrangePage();
}

void TOxCustomToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || IsDestroying()) return;
  if (FImages.Forget(AComponent) || FDisabledImages.Forget(AComponent)) Invalidate();
  if (FMenu.Names(AComponent)) LetGoOfMenu();
  // It is half destroyed: forgotten, not asked to unregister. The new
  // styler's measures may free the toolbar.
  const TLiveGuard alive(this);
  if (FToolBarStyler.Forget(AComponent)) ResolveStyler();
  if (!alive) return;
  FOptionMenu.Forget(AComponent);
  // A floating toolbar may outlive the panel it came from, and its form.
  FLastDockPanel.Forget(AComponent);
  FFloatingForm.Forget(AComponent);
  FCustomizer.Forget(AComponent);
  FActiveDropDownButton.Forget(AComponent);
  ForgetMenuComponent(AComponent);
  // A control freed away from the toolbar (in its option selector, say) is
  // found by its address: it no longer counts as a control by now.
  if (TControl* control = FItems.Find(AComponent)) RemoveToolBarControl(control);
}

String TOxCustomToolBar::Version() const {
  return Format("%d.%d.%d.%d", {static_cast<int>(VersionNumber >> 24), static_cast<int>((VersionNumber >> 16) & 0xFF),
                                static_cast<int>((VersionNumber >> 8) & 0xFF), static_cast<int>(VersionNumber & 0xFF)});
}

// ---------------------------------------------------------------------------
// Properties

void TOxCustomToolBar::SetAllowFloating(bool Value) {
  // A floating toolbar keeps the right to float.
  FAllowFloating = Value || IsFloating();
}

void TOxCustomToolBar::SetLocked(bool Value) { FLocked = Value && !IsFloating(); }

void TOxCustomToolBar::SetAntiAlias(TAntiAlias Value) {
  if (FAntiAlias == Value) return;
  FAntiAlias = Value;
  Invalidate();
}

void TOxCustomToolBar::SetAutoArrangeButtons(bool Value) {
  if (FAutoArrangeButtons == Value) return;
  FAutoArrangeButtons = Value;
  if (!Value && !IsLoading()) {
    FUsage.Clear();
    for (TControl* item : FItems) FUsage.Add(item);
  }
}

void TOxCustomToolBar::SetAutoPositionControls(bool Value) {
  if (FAutoPositionControls == Value) return;
  if (!Value && (IsFloating() || FDockPanel)) return;
  FAutoPositionControls = Value;
  if (Value) PositionControls(true);
  else SetAutoSize(false);
}

void TOxCustomToolBar::SetAutoSize(bool Value) {
  if (AutoSize() == Value) return;
  if (!Value && (IsFloating() || FDockPanel)) return;
  TControl::SetAutoSize(Value);
  // Each limit fires OnResize, which may free the toolbar.
  TSizeConstraints* limits = Constraints();
  if (!Value &&
      !StepsWhileAlive(this, {[=] { limits->SetMinWidth(0); }, [=] { limits->SetMaxWidth(0); },
                              [=] { limits->SetMinHeight(0); }, [=] { limits->SetMaxHeight(0); }}))
    return;
  PositionControls(true);
}

void TOxCustomToolBar::CaptionLookChanged() {
  if (!FShowCaption) return Invalidate();
  StepsWhileAlive(this, {[this] { PositionControls(false); }, [this] { Invalidate(); }});
}

void TOxCustomToolBar::SetCaptionFont(const TFont* Value) {
  FCaptionFont->Assign(Value);
  Invalidate();
}

void TOxCustomToolBar::SetCaptionHeight(int Value) {
  if (FCaptionHeight == Value) return;
  FCaptionHeight = Value;
  CaptionLookChanged();
}

void TOxCustomToolBar::SetCaptionPosition(TCaptionPosition Value) {
  if (FCaptionPosition == Value) return;
  FCaptionPosition = Value;
  CaptionLookChanged();
}

void TOxCustomToolBar::SetCaptionAlignment(TAlignment Value) {
  if (FCaptionAlignment == Value) return;
  FCaptionAlignment = Value;
  Invalidate();
}

void TOxCustomToolBar::SetCompactImageIndex(int Value) {
  if (FCompactImageIndex == Value) return;
  FCompactImageIndex = Value;
  Invalidate();
}

void TOxCustomToolBar::RepositionAndRepaint() {
  StepsWhileAlive(this, {[this] { PositionControls(true); }, [this] { Invalidate(); }});
}

void TOxCustomToolBar::SetShowCaption(bool Value) {
  if (FShowCaption == Value) return;
  FShowCaption = Value;
  RepositionAndRepaint();
}

void TOxCustomToolBar::SetShowRightHandle(bool Value) {
  if (FShowRightHandle == Value) return;
  FShowRightHandle = Value;
  StepsWhileAlive(this, {[this] { PositionControls(true); }, [this] { RelayoutDockRows(); }, [this] { Invalidate(); }});
}

void TOxCustomToolBar::SetShowOptionIndicator(bool Value) {
  if (FShowOptionIndicator == Value) return;
  FShowOptionIndicator = Value;
  Invalidate();
}

void TOxCustomToolBar::SetFullSize(bool Value) {
  if (FFullSize == Value) return;
  FFullSize = Value;
  if (!FDockPanel || IsLoading()) return;
  if (Value && !FDockPanel->TakesToolBarAlone(this)) {
    // A panel with fixed rows has none to give it alone: it stays as it was.
    FFullSize = false;
    return;
  }
  if (Value) {
    StepsWhileAlive(this, {[this] { SetParentStyler(true); }, [this] { MoveToOwnDockRow(); },
                           [this] { ArrangeControls(); }, [this] { PositionControls(true); }});
  } else {
    UpdateSize();
  }
}

void TOxCustomToolBar::SetParentOptionPicture(bool Value) {
  if (FParentOptionPicture == Value) return;
  FParentOptionPicture = Value;
  Invalidate();
}

void TOxCustomToolBar::SetImages(TCustomImageList* Value) {
  TCustomImageList* old = FImages;
  if (!ReferTo(this, FImages, Value)) return;
  // The new size, and the controls measured again, fire handlers that may
  // free the toolbar.
  const TLiveGuard alive(this);
  if (old) {
    const int oldSize = IsVertical() ? old->Width() : old->Height();
    const int newSize = Value ? (IsVertical() ? Value->Width() : Value->Height()) : 0;
    if (IsVertical()) SetWidth(Width() + newSize - oldSize);
    else SetHeight(Height() + newSize - oldSize);
  }
  if (!StepsWhileAlive(this, {[this] { RemeasureControls(); }, [this] { PositionControls(true); }})) return;
  if (old) {
    RemeasureControls();
    if (!alive) return;
    for (TControl* item : FItems)
      if (auto* control = dynamic_cast<TOxCustomToolBarControl*>(item)) control->MakeShadedGlyph();
  }
  Invalidate();
}

void TOxCustomToolBar::SetDisabledImages(TCustomImageList* Value) {
  if (!ReferTo(this, FDisabledImages, Value)) return;
  // The controls measured again fire handlers that may free the toolbar.
  StepsWhileAlive(this, {[this] { RemeasureControls(); }, [this] { Invalidate(); }});
}

void TOxCustomToolBar::SetOptionMenu(TPopupMenu* Value) { ReferTo(this, FOptionMenu, Value); }

bool TOxCustomToolBar::OnRibbonPage() const { return IsOfClassNamed(Parent(), "TOxPage"); }

bool TOxCustomToolBar::InCompactWindow() const { return IsOfClassNamed(Parent(), "TCompactWindow"); }

bool TOxCustomToolBar::OnPager() const { return IsOfClassNamed(Parent(), "TOxToolBarPager"); }

void TOxCustomToolBar::SetDockPanel(TOxDockPanel* Value) { FDockPanel = Value; }

// ---------------------------------------------------------------------------
// Styler

void TOxCustomToolBar::SetToolBarStyler(TCustomOxToolBarStyler* Value) {
  if (Value && Value == FToolBarStyler) return;
  if (FToolBarStyler && FToolBarStyler != FInternalStyler) {
    TCustomOxToolBarStyler::Unregister(FToolBarStyler, this);
    FToolBarStyler->RemoveFreeNotification(this);
  }
  FToolBarStyler = Value;
  ResolveStyler();
}

void TOxCustomToolBar::ResolveStyler() {
  TCustomOxToolBarStyler* styler = FToolBarStyler;
  if (FParentStyler && FLastDockPanel) {
    TCustomOxToolBarStyler* panelStyler = DockPanelStyler();
    if (panelStyler && !panelStyler->ComponentState().Contains(TComponentStateFlag::csDestroying)) styler = panelStyler;
  }
  if (FParentStyler)
    if (TCustomOxToolBarStyler* pagerStyler = PagerStyler()) styler = pagerStyler;
  if (styler && styler != FToolBarStyler) FToolBarStyler = styler;
  if (styler) {
    styler->RegisterControl(this);
    styler->FreeNotification(this);
  }
  FCurrentStyler = styler ? styler : FInternalStyler.Get();
  if (!Parent()) return;
  // The controls measured again resize the toolbar and its panel: their
  // handlers may free the toolbar.
  StepsWhileAlive(this, {[this] { RemeasureControls(); }, [this] { PassLookToControls(); }, [this] { Invalidate(); }});
}

void TOxCustomToolBar::SetParentStyler(bool Value) {
  if (Value) {
    FParentStyler = true;
    SetToolBarStyler(nullptr);
    return;
  }
  if (!FParentStyler) return;
  FParentStyler = false;
  SetToolBarStyler(nullptr);
}

// A menu button and a data-aware button keep the full look when the
// toolbar is compacted; the other glow buttons take the compact look then.
const TGlowButtonAppearance* TOxCustomToolBar::GlowLookFor(const TOxCustomGlowButton* Button) const {
  const bool fullLook = dynamic_cast<const TOxGlowMenuButton*>(Button) || dynamic_cast<const TDBOxGlowButton*>(Button);
  return FCompacted && !fullLook ? FCurrentStyler->CompactGlowButtonAppearance()
                                 : FCurrentStyler->GlowButtonAppearance();
}

// Each control repaints or resizes with its new look, which reaches its
// handlers and window procedure: they may free it, another control or the
// toolbar.
void TOxCustomToolBar::PassLookToControls() {
  const TToolBarStyle style = FCurrentStyler->AppliedStyle();
  const TLiveGuard alive(this);
  ForEachLiving(
      FItems.Snapshot(),
      [this, style](TControl* Item) {
        const TLiveGuard itemAlive(Item);
        if (auto* button = dynamic_cast<TOxCustomGlowButton*>(Item)) button->SetAppearance(GlowLookFor(button));
        // The controls in a container take the look as those on the toolbar do.
        if (auto* container = dynamic_cast<TOxToolBarContainer*>(Item); container && itemAlive) container->ApplyStyle();
        if (style == TToolBarStyle::bsCustom || !itemAlive) return;
        if (auto* target = dynamic_cast<IStyleTarget*>(Item)) target->SetStyleIndex(style);
      },
      this);
  if (alive && FCompactButton) FCompactButton->SetAppearance(FCurrentStyler->CompactGlowButtonAppearance());
}

void TOxCustomToolBar::StylerChanged(int Code) {
  // The new colour and look, the new grip, or menu buttons measured again,
  // fire handlers that may free the toolbar.
  const TLiveGuard alive(this);
  SetColor(FCurrentStyler->Color()->Color());
  if (alive && (Code == StylerChange::Colors || Code == StylerChange::GlowButtons)) PassLookToControls();
  if (alive && Code == StylerChange::DragGrip) PositionControls(true);
  if (alive && Code == StylerChange::MenuStyler && !IsLoading())
    ForEachLiving(
        FItems.Snapshot(),
        [](TControl* Item) {
          if (auto* control = dynamic_cast<TOxCustomToolBarControl*>(Item); control && control->IsMenuButton())
            control->Remeasure();
        },
        this);
  if (alive) Invalidate();
}

// A control measured again may fire handlers that free controls or the
// toolbar.
void TOxCustomToolBar::RemeasureControls() {
  ForEachLiving(
      FItems.Snapshot(),
      [](TControl* Item) {
        if (auto* control = dynamic_cast<TOxCustomToolBarControl*>(Item)) control->Remeasure();
      },
      this);
}

// ---------------------------------------------------------------------------
// Parent

void TOxCustomToolBar::SetParent(TWinControl* AParent) {
  // OnDocked, OnUnDocked and OnResize (the toolbar turned or resized for its
  // new place, the panel it leaves laid out again) may free the toolbar.
  // So may the controls the option selector sends home as it hides.
  const TLiveGuard alive(this);
  if (!IsDesigning() && !IsLoading()) HideOptionSelector();
  if (!alive) return;
  if (AParent == Parent()) return TCustomControl::SetParent(AParent);
  // A panel with no room for the toolbar refuses it before it moves: it
  // stays where it was, in its parent, its panel and its row.
  if (IsDockPanel(AParent) && !static_cast<TOxDockPanel*>(AParent)->TakesToolBar(this)) return;
  const TDockState previous = FDockState;
  // Dragged from one parent into another, the toolbar keeps its window, so
  // that the pointer stays with the drag: the new parent has one first, and
  // the toolbar's moves into it.
  if (FDragging && AParent && HandleAllocated()) AParent->HandleNeeded();
  TCustomControl::SetParent(AParent);
  if (!alive) return;
  if (IsDockPanel(AParent)) {
    auto* panel = reinterpret_cast<TOxDockPanel*>(AParent);
    if (panel == FDockPanel) return;
    LeaveDockPanel();
    if (!alive) return;
    if (previous == TDockState::dsFloating && !IsVertical()) {
      Constraints()->SetMinHeight(0);
      Constraints()->SetMaxHeight(0);
      SetHeight(FRowThickness);
      if (!alive) return;
    }
    FDockState = TDockState::dsDocked;
    const bool joined = JoinDockPanel(panel) >= 0;
    if (!alive) return;
    if (!joined) {
      FDockState = previous;
      return;
    }
    ReferTo<TOxDockPanel>(this, FLastDockPanel, panel);
    SetParentStyler(FParentStyler);
    if (!alive) return;
    LeaveFloatingWindow();
    if (!alive) return;
    if (!IsLoading()) DoDocked(panel);
    if (!alive) return;
  } else if (IsOwnFloatingWindow(AParent)) {
    FDockState = TDockState::dsFloating;
    LeaveDockPanel();
    if (!alive) return;
    if (IsVertical()) SetDockAlign(TDockAlign::daTop);
    else SetHeight(Height() + FCaptionHeight);
    if (!alive) return;
    if (!IsLoading()) DoUnDocked();
    if (!alive) return;
  } else {
    // Any other parent, or none: the toolbar is free. Taken off its parent
    // it is placed nowhere, and keeps its styler for where it goes next.
    if (AParent && !OnRibbonPage()) SetParentStyler(false);
    if (!alive) return;
    FDockState = TDockState::dsFree;
    LeaveDockPanel();
    if (!alive) return;
    LeaveFloatingWindow();
    if (!alive) return;
  }
  PositionControls(true);
}

// ---------------------------------------------------------------------------
// Messages

void TOxCustomToolBar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_DESTROY) StopFloatingTimer();
  // A key the toolbar handles may move the focus, whose handlers may free it.
  const TLiveGuard alive(this);
  if (MenuBarMessage(Message) || !alive) return;
  TCustomControl::WndProc(Message);
}

void TOxCustomToolBar::Update() {
  TCustomControl::Update();
  PositionControls(true);
}

void TOxCustomToolBar::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TOxCustomToolBar::WMTimer(TMessage& Message) {
  TCustomControl::WMTimer(Message);
  FloatingVisibilityTimer();
}

void TOxCustomToolBar::WMCaptureChanged(TMessage& Message) { TCustomControl::WMCaptureChanged(Message); }

void TOxCustomToolBar::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseEnter(Message);
  if (!alive) return;
  FMouseInside = true;
  RunCaptionFade(+20);
  Invalidate();  // the body and caption take their hot colours
}

void TOxCustomToolBar::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseLeave(Message);
  if (!alive) return;
  FMouseInside = false;
  RunCaptionFade(-20);
  DragMouseLeave();
  FHandleHot = FHandlePressed = FFloatOptionHot = FFloatOptionPressed = false;
  FFloatCloseHot = FFloatClosePressed = FIndicatorHot = FIndicatorPressed = false;
  MDIMouseLeave();
  // The indicator goes idle at once, without fading out.
  if (FIndicatorTimer) FIndicatorTimer->SetEnabled(false);
  FIndicatorFade = TIndicatorFade::ifDone;
  Invalidate();  // the body and caption lose their hot colours
}

void TOxCustomToolBar::CMControlChange(TMessage& Message) {
  TCustomControl::CMControlChange(Message);
  if (FMovingToSelector) return;
  auto* control = reinterpret_cast<TControl*>(Message.WParam);
  if (IsOfClassNamed(control, "TOptionSelectorWindow") || IsOfClassNamed(control, "TCompactWindow")) return;
  if (Message.LParam != 0) AddToolBarControl(control);
  else RemoveToolBarControl(control);
}

void TOxCustomToolBar::CMHintShow(TMessage& Message) {
  TCustomControl::CMHintShow(Message);
  if (!ShowHint()) return;
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  const auto showOver = [info](const TRect& R, const String& Text) {
    if (Text.empty() || !PtInRect(R, info->CursorPos)) return false;
    info->HintStr = Text;
    info->CursorRect = R;
    return true;
  };
  if (IsFloating()) {
    if (FShowClose && showOver(FloatingCloseButtonRect(), FHintCloseButton)) return;
    if (FShowOptionIndicator) showOver(FloatingOptionButtonRect(), FHintOptionButton);
  } else if (FShowOptionIndicator && RightHandleShown()) {
    showOver(RightHandleRect(), FHintOptionButton);
  }
}

void TOxCustomToolBar::CMVisibleChanged(TMessage& Message) {
  TCustomControl::CMVisibleChanged(Message);
  // The rows and the page lay out again: handlers may free the toolbar.
  const TLiveGuard alive(this);
  if (FDockPanel && !IsDesigning()) TellDockPanelVisibility();
  if (alive && IsFloating()) {
    FHiddenWithForm = Visible();
    ShowFloatingWindow(Visible());
  }
  if (alive) ArrangePage();
}

void TOxCustomToolBar::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TOxCustomToolBar::SetMark(bool& Mark, bool Value) {
  if (Mark == Value) return;
  Mark = Value;
  Invalidate();
}

void TOxCustomToolBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!alive || IsDesigning()) return;
  if (MDIMouseDown(Button, X, Y)) return;
  const TPoint p{X, Y};
  if (IsFloating() && FShowClose && PtInRect(FloatingCloseButtonRect(), p)) return SetMark(FFloatClosePressed, true);
  if (IsFloating() && FShowOptionIndicator && PtInRect(FloatingOptionButtonRect(), p)) {
    SetMark(FFloatOptionPressed, true);
    return OptionClick();
  }
  if (RightHandleShown() && PtInRect(RightHandleRect(), p)) {
    SetMark(FHandlePressed, true);
    return OptionClick();
  }
  if (CaptionIndicatorShown() && PtInRect(CaptionIndicatorRect(), p)) {
    FIndicatorPressed = true;
    RunIndicatorFade(TIndicatorFade::ifPressed, 20);
    return CaptionOptionClick();
  }
  DragMouseDown(Button, Shift, X, Y);
}

void TOxCustomToolBar::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!alive || IsDesigning()) return;
  MDIMouseMove(X, Y);
  const TPoint p{X, Y};
  SetMark(FHandleHot, RightHandleShown() && PtInRect(RightHandleRect(), p));
  SetMark(FFloatCloseHot, IsFloating() && FShowClose && PtInRect(FloatingCloseButtonRect(), p));
  SetMark(FFloatOptionHot, IsFloating() && FShowOptionIndicator && PtInRect(FloatingOptionButtonRect(), p));
  const bool onIndicator = CaptionIndicatorShown() && PtInRect(CaptionIndicatorRect(), p);
  if (onIndicator != FIndicatorHot) {
    FIndicatorHot = onIndicator;
    RunIndicatorFade(TIndicatorFade::ifHot, onIndicator ? 20 : -20);
  }
  DragMouseMove(Shift, X, Y);
}

void TOxCustomToolBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!alive) return;
  const bool closing = FFloatClosePressed && PtInRect(FloatingCloseButtonRect(), TPoint{X, Y});
  SetMark(FFloatClosePressed, false);
  SetMark(FFloatOptionPressed, false);
  SetMark(FHandlePressed, false);
  if (FIndicatorPressed) {
    FIndicatorPressed = false;
    RunIndicatorFade(TIndicatorFade::ifPressed, -20);
  }
  if (closing) CloseFloating();
  if (alive) MDIMouseUp(X, Y);
}

// ---------------------------------------------------------------------------
// Buttons, menus, customizer, events

void TOxCustomToolBar::SetActiveDropDownButton(TOxCustomToolBarControl* Button) {
  if (!Button) return;
  if (Button->GetHotState()) {
    if (FActiveDropDownButton && FActiveDropDownButton != Button) FActiveDropDownButton->SetHotState(false);
    FActiveDropDownButton = Button;
    Button->FreeNotification(this);
  } else if (Button == FActiveDropDownButton) {
    FActiveDropDownButton = nullptr;
  }
}

void TOxCustomToolBar::SetCustomizer(TOxToolBarCustomizer* Value) { FCustomizer = Value; }

void TOxCustomToolBar::Customize() {
  if (FCustomizer) FCustomizer->Execute();
}

void TOxCustomToolBar::DoClose() {
  Fire(OnClose, this);
}

void TOxCustomToolBar::DoOptionClick(TPoint ClientPoint, TPoint ScreenPoint) {
  Fire(OnOptionClick, this, ClientPoint, ScreenPoint);
}

void TOxCustomToolBar::DoDocked(TOxDockPanel* Panel) {
  Fire(OnDocked, this, Panel);
}

void TOxCustomToolBar::DoUnDocked() {
  Fire(OnUnDocked, this);
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TOxToolBar::StaticClass() {
  using C = TOxToolBar;
  static const TEnumNames alignments{"taLeftJustify", "taRightJustify", "taCenter"};
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinPublishedProperties({
      PublishedControlBase(),
      {
          Published("AllowFloating", &C::AllowFloating, &C::SetAllowFloating),
          Published("AntiAlias", &C::AntiAlias, &C::SetAntiAlias)
              .Names({"aaNone", "aaClearType", "aaAntiAlias"})
              .Default(TAntiAlias::aaClearType),
          Published("AutoArrangeButtons", &C::AutoArrangeButtons, &C::SetAutoArrangeButtons).Default(true),
          Published("AutoDockOnClose", &C::AutoDockOnClose, &C::SetAutoDockOnClose).Default(false),
          Published("AutoMDIButtons", &C::AutoMDIButtons, &C::SetAutoMDIButtons).Default(false),
          Published("AutoOptionMenu", &C::AutoOptionMenu, &C::SetAutoOptionMenu).Default(false),
          Published("AutoPositionControls", &C::AutoPositionControls, &C::SetAutoPositionControls).Default(true),
          Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true),
          Published("Locked", &C::Locked, &C::SetLocked).Default(false),
          Published("Caption", &C::Caption, &C::SetCaption),
          Published("CaptionFont", &C::CaptionFont, &C::SetCaptionFont),
          Published("CaptionHeight", &C::CaptionHeight, &C::SetCaptionHeight).Default(16),
          Published("CaptionPosition", &C::CaptionPosition, &C::SetCaptionPosition)
              .Names({"cpTop", "cpBottom"})
              .Default(TCaptionPosition::cpTop),
          Published("CaptionAlignment", &C::CaptionAlignment, &C::SetCaptionAlignment)
              .Names(alignments)
              .Default(TAlignment::taLeftJustify),
          Published("CompactCaption", &C::CompactCaption, &C::SetCompactCaption),
          Published("CompactPicture", &C::CompactPicture, &C::SetCompactPicture),
          Published("CompactImageIndex", &C::CompactImageIndex, &C::SetCompactImageIndex),
          Published("ShowCaption", &C::ShowCaption, &C::SetShowCaption).Default(false),
          Published("HintOptionButton", &C::HintOptionButton, &C::SetHintOptionButton),
          Published("HintCloseButton", &C::HintCloseButton, &C::SetHintCloseButton),
          Published("ShowRightHandle", &C::ShowRightHandle, &C::SetShowRightHandle).Default(true),
          Published("ShowClose", &C::ShowClose, &C::SetShowClose).Default(true),
          Published("ShowOptionIndicator", &C::ShowOptionIndicator, &C::SetShowOptionIndicator).Default(true),
          Published("DockableTo", &C::DockableTo, &C::SetDockableTo)
              .Names({"daLeft", "daTop", "daRight", "daBottom"})
              .Default(TDockableTo{TDockAlign::daLeft, TDockAlign::daTop, TDockAlign::daRight, TDockAlign::daBottom}),
          Published("Enabled", &C::Enabled, &C::SetEnabled).Default(true),
          Published("FullSize", &C::FullSize, &C::SetFullSize).Default(false),
          Published("TextAutoOptionMenu", &C::TextAutoOptionMenu, &C::SetTextAutoOptionMenu),
          Published("TextOptionMenu", &C::TextOptionMenu, &C::SetTextOptionMenu),
          Published("ToolBarStyler", &C::ToolBarStyler, &C::SetToolBarStyler),
          Published("ParentStyler", &C::ParentStyler, &C::SetParentStyler).Default(true),
          Published("Images", &C::Images, &C::SetImages),
          Published("DisabledImages", &C::DisabledImages, &C::SetDisabledImages),
          Published("Menu", &C::Menu, &C::SetMenu),
          Published("OptionMenu", &C::OptionMenu, &C::SetOptionMenu),
          Published("OptionPicture", &C::OptionPicture, &C::SetOptionPicture),
          Published("OptionDisabledPicture", &C::OptionDisabledPicture, &C::SetOptionDisabledPicture),
          Published("ParentOptionPicture", &C::ParentOptionPicture, &C::SetParentOptionPicture),
          Published("ShowHint", &C::ShowHint, &C::SetShowHint).Default(true),
          Published("ToolBarIndex", &C::ToolBarIndex, &C::SetToolBarIndex),
          Published("OfficeHint", &C::OfficeHint, &C::SetOfficeHint),
          Published("Version", &C::Version, &C::SetVersion).Stored(false),
      },
  }));
  return &Class;
}

// ---------------------------------------------------------------------------
// Helpers of the toolbar family

void RemoveUnfocusableControls(TDbgList<TControl>* List) {
  if (!List) return;
  for (int i = List->Count() - 1; i >= 0; --i) {
    TControl* control = List->Items(i);
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (dynamic_cast<THintWindow*>(control) || IsOfClassNamed(control, "TOxToolBarContainer") ||
        (windowed && !windowed->CanFocus()))
      List->Delete(i);
  }
}
