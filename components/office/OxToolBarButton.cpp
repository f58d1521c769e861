/*
 * Implements the office-style toolbar button, menu button and separator. Buttons size themselves
 * from their image, glyphs and caption, draw through a styler when the owning toolbar or quick
 * access toolbar supplies one, and turn mouse presses into draw states. A button reaches its home
 * through OxToolBar() or QuickAccessToolBar(), and takes images, disabled images and styler from
 * whichever is set, the regular toolbar first. Grouped buttons keep one down per group by
 * broadcasting CM_BUTTONPRESSED to their parent, the option selector panel and the home toolbar.
 * Sizing, group messages and menu commands can run handlers that free the button or its toolbar,
 * so most entry points hold live guards and stop once a guarded object is gone.
 */
#include "components/office/OxToolBarButton.h"

#include <algorithm>

#include "components/office/OxMenus.h"
#include "components/office/OxOptionSelector.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBarContainer.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/Forms.h"
#include "framework/controls/SenderBroadcast.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/GdiDraw.h"

namespace {
// How far into the drop-down part a click must land (one pixel more than
// the part, so the dividing line counts).
constexpr int DropDownHitWidth = ButtonDropDownWidth + 1;

// The thickness a toolbar offers its controls: floating, the row thickness
// fixed as it floated. Asked again from the controls, it would read their
// sizes as they were on a vertical toolbar (lengths along it) and hand
// them back as the thickness.
int RoomOnToolBar(TOxCustomToolBar* ToolBar) {
  if (ToolBar->IsFloating()) return ToolBar->RowThickness();
  const int thickness = ToolBar->IsVertical() ? ToolBar->Width() : ToolBar->Height();
  // Docked, the room is the toolbar's cross size less the caption strip when one is shown. For
  // example, a horizontal toolbar 26 high with a 4-pixel caption offers 22.
  return ToolBar->ShowCaption() ? thickness - ToolBar->CaptionHeight() : thickness;
}

}  // namespace

// Returns the image list of the action's action list and sets Index to the action's image index.
// It returns null and leaves Index untouched when Action is not a TCustomAction, has no action
// list, or that list has no images, so callers keep their own fallback index.
TCustomImageList* ActionImages(TBasicAction* Action, int& Index) {
  auto* action = dynamic_cast<TCustomAction*>(Action);
  if (!action || !action->ActionList() || !action->ActionList()->Images()) return nullptr;
  Index = action->ImageIndex();
  return action->ActionList()->Images();
}

// ---------------------------------------------------------------------------
// Draw position

const TMetaClass* TOxToolBarButtonDrawPosition::StaticClass() {
  using C = TOxToolBarButtonDrawPosition;
  // Built once on the first call; each Default tells streaming which value it may leave out.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Enabled", &C::Enabled, &C::SetEnabled).Default(false),
      Published("TextX", &C::TextX, &C::SetTextX).Default(0),
      Published("TextY", &C::TextY, &C::SetTextY).Default(0),
      Published("ImageX", &C::ImageX, &C::SetImageX).Default(0),
      Published("ImageY", &C::ImageY, &C::SetImageY).Default(0),
  });
  return &Class;
}

void TOxToolBarButtonDrawPosition::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TOxToolBarButtonDrawPosition*>(Source);
  // Copies only from another draw position; any other source, or null, leaves all five values as
  // they were. The fields are written directly, not through the setters.
  if (!other) return;
  FEnabled = other->FEnabled;
  FTextX = other->FTextX;
  FTextY = other->FTextY;
  FImageX = other->FImageX;
  FImageY = other->FImageY;
}

// ---------------------------------------------------------------------------
// Toolbar controls

// Leaving the old toolbar and joining the new one each lay a toolbar out,
// whose OnResize may free the control, the new toolbar or what holds them:
// the move ends with what is gone.
void MoveToToolBar(TOxCustomToolBarControl* Control, TOxCustomToolBar* ToolBar) {
  TOxCustomToolBar* old = Control->OxToolBar();
  // Moving to the toolbar it already has does nothing, which also makes a null-to-null move touch
  // nothing.
  if (ToolBar == old) return;
  // Three steps run in order: leave the old toolbar, clear the link and reparent, then join the
  // new toolbar. moved is false when a guarded object went away before the steps finished.
  const bool moved = StepsWhileAlive({Control, ToolBar}, {
      [=] {
        if (old) old->RemoveToolBarControl(Control);
      },
      [=] {
        // Cleared before reparenting so that a move to no toolbar ends with no link; for buttons
        // and separators, a toolbar parent sets the link again through FollowParentToolBar in
        // their SetParent.
        Control->SetOxToolBar(nullptr);
        Control->SetParent(ToolBar);
      },
      [=] {
        if (ToolBar) ToolBar->AddToolBarControl(Control);
      },
  });
  if (!moved || !ToolBar) return;
  // The link is set last, and only once the toolbar lists the control; a toolbar that did not take
  // it raises an exception instead of leaving a half-linked control.
  if (ToolBar->IndexOfItem(Control) < 0) throw Exception("OxToolBar not set");
  Control->SetOxToolBar(ToolBar);
}

namespace {
// A control placed on a toolbar belongs to it; one moved elsewhere (into
// the option selector, say) still does.
void FollowParentToolBar(TOxCustomToolBarControl* Control) {
  if (auto* toolBar = dynamic_cast<TOxCustomToolBar*>(Control->Parent())) Control->SetOxToolBar(toolBar);
}
}  // namespace

// ---------------------------------------------------------------------------
// Button

TOxCustomToolBarButton::TOxCustomToolBarButton(TComponent* AOwner)
    : TOfficeHintCarrier(AOwner),
      FAppearance([this] {
        // Each owned part comes from a factory lambda. A change to appearance or draw position
        // only repaints, while a change to the main glyph or either picture goes through Changed,
        // so the size is measured again too.
        auto* part = new TButtonAppearance();
        part->SetOnChange([this](TObject*) { Invalidate(); });
        return part;
      }),
      FDrawPosition([this] {
        auto* part = new TOxToolBarButtonDrawPosition();
        part->OnChange = [this](TObject*) { Invalidate(); };
        return part;
      }),
      FGlyph([this] {
        auto* part = new TBitmap();
        part->OnChange = [this](TObject*) { Changed(); };
        return part;
      }),
      FGlyphHot([] { return new TBitmap(); }),
      FGlyphDown([] { return new TBitmap(); }),
      FGlyphDisabled([] { return new TBitmap(); }),
      FGlyphChecked([] { return new TBitmap(); }),
      FShadedGlyph(std::make_unique<TBitmap>()),
      FPicture([this] {
        auto* part = new TPicture();
        part->OnChange = [this](TObject*) { Changed(); };
        return part;
      }),
      FPictureDisabled([this] {
        auto* part = new TPicture();
        part->OnChange = [this](TObject*) { Changed(); };
        return part;
      }),
      FHoverTimer(new TTimer(this)) {
  // Captures the mouse while pressed, so the release reaches MouseUp even outside the button, and
  // accepts double clicks.
  FControlStyle = TControlStyle{TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csDoubleClicks};
  // Default size until AdjustSize measures the contents.
  SetBounds(0, 0, 23, 22);
  // TControl's version is called directly, bypassing this class's override and its AdjustSize,
  // which has nothing to measure before a parent is set.
  TControl::SetAutoSize(true);
  SetParentFont(true);
  Font()->SetName("Tahoma");
  // The timer starts off and, once the mouse enters, ticks every millisecond so HoverTick can poll
  // the cursor as a second way to notice it leaving.
  FHoverTimer->SetEnabled(false);
  FHoverTimer->SetInterval(1);
  FHoverTimer->SetOnTimer([this](TObject* Sender) { HoverTick(Sender); });
}

// The toolbar's link to its active button reads null once the button goes.
TOxCustomToolBarButton::~TOxCustomToolBarButton() = default;

// A new size fires OnResize, which may free the button.
void TOxCustomToolBarButton::Changed() {
  // The guard is taken before sizing so Invalidate runs only if the button survived it.
  const TLiveGuard alive(this);
  AdjustSize();
  if (alive) Invalidate();
}

String TOxCustomToolBarButton::Version() const { return VersionText(GetVersionNumber()); }

void TOxCustomToolBarButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  // Rebroadcasting makes the group's other buttons copy this AllowAllUp, and releases any of them
  // that is down if this one is down.
  UpdateExclusive();
}

void TOxCustomToolBarButton::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  // Only the new group hears of it.
  UpdateExclusive();
}

void TOxCustomToolBarButton::SetGlyphPosition(TGlyphPosition Value) {
  if (Value == FGlyphPosition) return;
  FGlyphPosition = Value;
  Changed();
}

void TOxCustomToolBarButton::SetDown(bool Value) {
  // While loading, the wanted state is also kept in FLoadedDown so Loaded can apply it again; it
  // is still applied now as well.
  if (IsLoading()) FLoadedDown = Value;
  // A check-style button toggles freely: no group rules and no broadcast, drawn pressed while
  // down.
  if (FStyle == TOxToolButtonStyle::tasCheck) {
    FDown = Value;
    FState = Value ? TButtonDrawState::dsPressed : TButtonDrawState::dsUp;
    Invalidate();
    return;
  }
  // Outside a group, a plain button cannot stay down.
  if (FGroupIndex == 0) Value = false;
  // Returns when nothing changes, or when releasing the group's down button while AllowAllUp is
  // off, since one member must stay down. For example, with GroupIndex 1, AllowAllUp false, FDown
  // true and Value false, it returns here.
  if (Value == FDown || (FDown && !Value && !FAllowAllUp)) return;
  FDown = Value;
  // Going down paints checked and tells the group, so its other down button is released; that
  // broadcast may free this button, which is why nothing follows it.
  if (Value) {
    if (FState == TButtonDrawState::dsUp) Invalidate();
    FState = TButtonDrawState::dsChecked;
    UpdateExclusive();
  } else {
    FState = TButtonDrawState::dsUp;
    Invalidate();
  }
}

void TOxCustomToolBarButton::SetDropDownButton(bool Value) {
  // A check-style button cannot gain a drop-down part; SetStyle clears the part when switching to
  // check.
  if (Value == FDropDownButton || (Value && FStyle == TOxToolButtonStyle::tasCheck)) return;
  FDropDownButton = Value;
  Changed();
}

void TOxCustomToolBarButton::SetDropDownMenu(TOxPopupMenu* Value) {
  if (Value == FDropDownMenu) return;
  // Free notification moves from the old menu to the new one, so Notification can clear the
  // pointer if the menu is destroyed.
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TOxCustomToolBarButton::SetGlyph(const TBitmap* Value) {
  // Assigning fires the glyph's OnChange, which resizes and repaints through Changed.
  FGlyph->Assign(Value);
  // A disabled glyph is generated only when none is set, so an explicit one wins; once generated,
  // it stays even if the glyph is replaced later.
  if (!FGlyph->Empty() && FGlyphDisabled->Empty()) MakeDisabledGlyph(FGlyph.Get(), FGlyphDisabled.Get());
  Invalidate();
}

void TOxCustomToolBarButton::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  // The shaded copy depends on the image index, so it is rebuilt before resizing.
  if (FShaded) MakeShadedGlyph();
  Changed();
}

void TOxCustomToolBarButton::SetPicture(const TPicture* Value) {
  // Assigning fires the picture's OnChange, which resizes through Changed before this repaint.
  FPicture->Assign(Value);
  Invalidate();
}

void TOxCustomToolBarButton::SetPictureDisabled(const TPicture* Value) {
  FPictureDisabled->Assign(Value);
  Invalidate();
}

void TOxCustomToolBarButton::SetParentStyler(bool Value) {
  if (Value == FParentStyler) return;
  FParentStyler = Value;
  Invalidate();
}

void TOxCustomToolBarButton::SetShaded(bool Value) {
  FShaded = Value;
  // During loading, shading waits for Loaded, after ImageIndex and Glyph have been read; turning
  // shading off keeps the old shaded bitmap.
  if (Value && !IsLoading()) MakeShadedGlyph();
}

void TOxCustomToolBarButton::SetShowCaption(bool Value) {
  FShowCaption = Value;
  Changed();
}

void TOxCustomToolBarButton::SetStyle(TOxToolButtonStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // Switching to check drops any drop-down part, in line with SetDropDownButton refusing one on a
  // check button.
  if (Value == TOxToolButtonStyle::tasCheck) SetDropDownButton(false);
  Invalidate();
}

void TOxCustomToolBarButton::SetAutoSize(bool Value) {
  const TLiveGuard alive(this);  // sized, it fires OnResize, which may free it
  TControl::SetAutoSize(Value);
  if (alive) AdjustSize();
}

// Each value taken may size the button and lay its toolbar out, or tell its
// group: a handler there may free the button, its toolbar or the item, and
// the binding ends there.
void TOxCustomToolBarButton::SetMenuItem(TMenuItem* Value) {
  // Free notification is asked for only when the item is new, so assigning the same item again
  // does not register twice.
  if (Value && Value != FMenuItem) Value->FreeNotification(this);
  // A null item is taken at once and nothing is copied. Otherwise the item's action, caption,
  // checked, enabled, hint, image index and visibility are copied in that order, and FMenuItem is
  // set only if all steps ran with both button and item alive.
  const bool taken = !Value || StepsWhileAlive({this, Value}, {
                                                   [=, this] { SetAction(Value->Action()); },
                                                   [=, this] { SetCaption(Value->Caption()); },
                                                   [=, this] { SetDown(Value->Checked()); },
                                                   [=, this] { SetEnabled(Value->Enabled()); },
                                                   [=, this] { SetHint(Value->Hint()); },
                                                   [=, this] { SetImageIndex(Value->ImageIndex()); },
                                                   [=, this] { SetVisible(Value->Visible()); },
                                               });
  if (taken) FMenuItem = Value;
}

void TOxCustomToolBarButton::OpenMenu() {
  // Only menu buttons open here; the button is drawn as open while the toolbar shows the menu.
  if (!IsMenuButton()) return;
  FState = TButtonDrawState::dsMenuOpen;
  Invalidate();
  TryDropDownMenu();
}

bool TOxCustomToolBarButton::TryDropDownMenu() {
  // Nothing drops down at design time or off a regular toolbar, so a button on the quick access
  // toolbar shows no menu through this path.
  if (ComponentState().Contains(TComponentStateFlag::csDesigning) || !OxToolBar()) return false;
  // A drop-down menu counts only when its AutoPopup is set, while a bound menu item is enough by
  // itself; the toolbar's ShowButtonMenu gives the result.
  if (!(FDropDownMenu && FDropDownMenu->AutoPopup()) && !FMenuItem) return false;
  return OxToolBar()->ShowButtonMenu(this);
}

void TOxCustomToolBarButton::ResetState() {
  // Clears the press and hover and repaints as up; FDown and FTracking are not changed.
  FPressed = false;
  FMouseInControl = false;
  FState = TButtonDrawState::dsUp;
  Invalidate();
}

bool TOxCustomToolBarButton::OnAToolBar() const { return OxToolBar() || QuickAccessToolBar(); }

void TOxCustomToolBarButton::SetHotState(bool Value) {
  const bool old = FHot;
  // Hot only when asked for, while the button is drawn up (not pressed, checked or open), and
  // while it sits on a toolbar.
  FHot = Value && FState == TButtonDrawState::dsUp && OnAToolBar();
  // The toolbar is told this is its active button on every call, whether hot is turned on or off.
  if (OxToolBar()) OxToolBar()->SetActiveDropDownButton(this);
  if (FHot != old) Invalidate();
}

void TOxCustomToolBarButton::MakeShadedGlyph() {
  int index = FImageIndex;
  TCustomImageList* images = OwnerImages();
  // Images from the owning toolbar win over Glyph: the image is drawn into a bitmap the size of
  // the list and then shaded, and FShadedFromImages records which source was used. With neither
  // source, the previous shaded bitmap stays.
  if (images && index >= 0) {
    TBitmap source(images->Width(), images->Height());
    images->Draw(source.Canvas(), 0, 0, index, true);
    MakeShadowGlyph(&source, FShadedGlyph.get());
    FShadedFromImages = true;
  } else if (!FGlyph->Empty()) {
    MakeShadowGlyph(FGlyph.Get(), FShadedGlyph.get());
    FShadedFromImages = false;
  }
}

void TOxCustomToolBarButton::Click() {
  TOxCustomToolBar* toolBar = OxToolBar();
  // The controls the option selector sends home as it hides, and the
  // handler, may free the button, or the toolbar and the button with it.
  const TLiveGuard alive(this), toolBarAlive(toolBar);
  // Whichever toolbar's option selector is open is hidden before the click handler runs.
  if (toolBar) toolBar->HideOptionSelector();
  else if (QuickAccessToolBar()) QuickAccessToolBar()->HideOptionSelector();
  if (!alive) return;
  // TControl::Click runs the action or OnClick handler.
  TControl::Click();
  // The button is handed to the toolbar's RestoreOverflowControl only when both survived the
  // handler.
  if (alive && toolBarAlive) toolBar->RestoreOverflowControl(this);
}

void TOxCustomToolBarButton::UpdateExclusive() {
  // Ungrouped or parentless buttons announce nothing. WParam carries the group and LParam this
  // button as a TControl, which CMButtonPressed casts back.
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex),
                   reinterpret_cast<LPARAM>(static_cast<TControl*>(this)), 0, nullptr};
  // Buttons of the group may have moved into the option selector, or this
  // one may sit there. A sibling's handling may free this button, or one of
  // those parents: the rest hear no more of it.
  TWinControl* home = OxToolBar();
  TWinControl* panel = nullptr;
  if (OxToolBar()) {
    TOptionSelectorWindow* selector = OxToolBar()->OptionSelectorWindow();
    panel = selector ? selector->OptionsPanel() : nullptr;
  } else if (QuickAccessToolBar()) {
    home = QuickAccessToolBar();
    panel = QuickAccessToolBar()->SelectorPanel();
  }
  // A target that is the parent itself is dropped, so no window hears the message twice. For
  // example, a button sitting in the selector panel reaches the panel once and then its home
  // toolbar.
  const auto besidesParent = [this](TWinControl* Other) { return Other != Parent() ? Other : nullptr; };
  BroadcastFrom(this, {Parent(), besidesParent(panel), besidesParent(home)}, message);
}

// Buttons of other classes send the same message: only a toolbar button's
// state is read.
void TOxCustomToolBarButton::CMButtonPressed(TMessage& Message) {
  auto* sender = dynamic_cast<TOxCustomToolBarButton*>(reinterpret_cast<TControl*>(Message.LParam));
  // Other groups, senders that are not toolbar buttons, and the button's own broadcast are
  // ignored.
  if (static_cast<int>(Message.WParam) != FGroupIndex || !sender || sender == this) return;
  // A down receiver is released, and its action unchecked, only when the sender is down; a sender
  // going up leaves the others alone.
  if (sender->Down() && FDown) {
    FDown = false;
    FState = TButtonDrawState::dsUp;
    if (auto* action = dynamic_cast<TCustomAction*>(Action())) action->SetChecked(false);
    Invalidate();
  }
  // Each receiver in the group copies the sender's AllowAllUp, so SetAllowAllUp on one member
  // spreads to the rest.
  FAllowAllUp = sender->AllowAllUp();
}

void TOxCustomToolBarButton::CMTextChanged(TMessage& Message) {
  // The inherited handling applies the text first, then the button resizes for the new caption.
  DefaultHandler(Message);
  Changed();
}

// Sizing fires OnResize and the down state tells the group: a handler there
// may free the button.
void TOxCustomToolBarButton::Loaded() {
  StepsWhileAlive(this, {
                            [this] { TOxCustomToolBarControl::Loaded(); },
                            [this] {
                              // A Down refused while loading, for example because GroupIndex was
                              // still 0 at that moment, which forces false, is applied again now
                              // that all properties are in.
                              if (FLoadedDown != FDown) SetDown(FLoadedDown);
                            },
                            [this] {
                              // Shading was put off by SetShaded while loading.
                              if (FShaded) MakeShadedGlyph();
                              AdjustSize();
                            },
                        });
}

void TOxCustomToolBarButton::Notification(TComponent* AComponent, TOperation Operation) {
  TOxCustomToolBarControl::Notification(AComponent, Operation);
  // After the base class runs, removing the drop-down menu, the menu item or the measured image
  // list clears the matching link, and losing the image list also resets ImageIndex to -1. Skipped
  // while the button itself is being destroyed.
  if (Operation != TOperation::opRemove || IsDestroying()) return;
  FDropDownMenu.Forget(AComponent);
  FMenuItem.Forget(AComponent);
  if (FKnownImages.Forget(AComponent)) FImageIndex = -1;
}

// Taking the control in lays its new toolbar out, and leaving the old parent
// sends it messages: a handler or window procedure there may free the new
// parent, or the control.
void TOxCustomToolBarButton::SetParent(TWinControl* AParent) {
  const TLiveGuard alive(this), parentAlive(AParent);
  TOxCustomToolBarControl::SetParent(AParent);
  // Stops if the button died, or if a non-null new parent died; a null parent has nothing to
  // guard.
  if (!alive || (AParent && !parentAlive)) return;
  FollowParentToolBar(this);
  // A container hands on its toolbar, even one it knew before the button came.
  if (auto* container = dynamic_cast<TOxToolBarContainer*>(AParent); container && container->ToolBar())
    SetOxToolBar(container->ToolBar());
  // Resizes for the new home's thickness, images and styler.
  AdjustSize();
}

void TOxToolBarSeparator::SetParent(TWinControl* AParent) {
  // Same guarded order as the button's SetParent, without the container case.
  const TLiveGuard alive(this), parentAlive(AParent);
  TOxCustomToolBarControl::SetParent(AParent);
  if (!alive || (AParent && !parentAlive)) return;
  FollowParentToolBar(this);
  AdjustSize();
}

// Each value taken may size the button or tell its group: a handler there
// may free the button or the action.
void TOxCustomToolBarButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  // Only a TCustomAction supplies a group and an image index; other actions get just the inherited
  // handling.
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  StepsWhileAlive({this, Sender}, {
                                      [=, this] { TOxCustomToolBarControl::ActionChange(Sender, CheckDefaults); },
                                      [=, this] {
                                        // The group comes from the action when defaults are being
                                        // checked, or when the button has no group yet, so a
                                        // GroupIndex already set survives later action changes.
                                        if (action && (CheckDefaults || FGroupIndex == 0))
                                          SetGroupIndex(action->GroupIndex());
                                      },
                                      [=, this] {
                                        if (action) SetImageIndex(action->ImageIndex());
                                      },
                                  });
}

std::unique_ptr<TControlActionLink> TOxCustomToolBarButton::CreateActionLink() {
  // The button's own link passes the action's Checked and GroupIndex on to the button, each only
  // while the link holds.
  return std::make_unique<TOxToolBarButtonActionLink>(this);
}

// --- looks ---

TCustomImageList* TOxCustomToolBarButton::OwnerImages() const {
  // The regular toolbar wins over the quick access toolbar; with neither, null.
  if (OxToolBar()) return OxToolBar()->Images();
  return QuickAccessToolBar() ? QuickAccessToolBar()->Images() : nullptr;
}

TCustomImageList* TOxCustomToolBarButton::OwnerDisabledImages() const {
  if (OxToolBar()) return OxToolBar()->DisabledImages();
  return QuickAccessToolBar() ? QuickAccessToolBar()->DisabledImages() : nullptr;
}

TCustomOxToolBarStyler* TOxCustomToolBarButton::OwnerStyler() const {
  // On the quick access toolbar, the pager styler takes the place of a toolbar styler.
  if (OxToolBar()) return OxToolBar()->CurrentStyler();
  return QuickAccessToolBar() ? QuickAccessToolBar()->GetPagerStyler() : nullptr;
}

void TOxCustomToolBarButton::SetContentMargin(int Value) {
  if (Value == FContentMargin) return;
  FContentMargin = Value;
  Changed();
}

TCustomOxToolBarStyler* TOxCustomToolBarButton::ToolBarStyler() const {
  // With ParentStyler off, no styler applies, so appearance and font come from the button itself.
  return FParentStyler ? OwnerStyler() : nullptr;
}

TCustomOxMenuStyler* TOxCustomToolBarButton::ActiveMenuStyler() const {
  if (TCustomOxToolBarStyler* styler = OwnerStyler()) return styler->ActiveMenuStyler();
  return nullptr;
}

TButtonAppearance* TOxCustomToolBarButton::CurrentAppearance() const {
  TCustomOxToolBarStyler* styler = ToolBarStyler();
  // While a styler applies, its button appearance replaces the button's own Appearance.
  return styler ? styler->ButtonAppearance() : FAppearance.Get();
}

TFont* TOxCustomToolBarButton::CaptionFont() const {
  TCustomOxToolBarStyler* styler = ToolBarStyler();
  // Menu buttons take the font of the menu styler's root item and other buttons the appearance's
  // caption font; without a styler, the control's Font is used.
  if (!styler) return Font();
  if (IsMenuButton()) return ActiveMenuStyler()->RootItem()->Font();
  return styler->ButtonAppearance()->CaptionFont();
}

TCustomImageList* TOxCustomToolBarButton::CurrentImages(int& Index) const {
  // Starts from ImageIndex and the owner's list. An action with images overrides both, and
  // FForceImageIndex with a valid ImageIndex brings back the owner's list. For example, an action
  // index of 3, a button ImageIndex of 5, force on and a toolbar with images give the toolbar list
  // with index 5.
  Index = FImageIndex;
  TCustomImageList* images = OwnerImages();
  int actionIndex = -1;
  if (TCustomImageList* fromAction = ActionImages(Action(), actionIndex)) {
    images = fromAction;
    Index = actionIndex;
  }
  if (FForceImageIndex && FImageIndex >= 0 && OwnerImages()) {
    images = OwnerImages();
    Index = FImageIndex;
  }
  return images;
}

// --- sizing ---

void TOxCustomToolBarButton::AdjustSize() {
  // Nothing is sized without a parent or with AutoSize off.
  if (!Parent() || !AutoSize()) return;
  TButtonContent content;
  int index = -1;
  TCustomImageList* images = CurrentImages(index);
  // The measured list is tracked so that its freeing clears FKnownImages and the index through
  // Notification.
  if (images != FKnownImages) {
    FKnownImages = images;
    if (images) images->FreeNotification(this);
  }
  // A usable list gives the image size; otherwise the largest of the five glyphs is used, replaced
  // by the picture's size when no glyph but the disabled one is set.
  if (images && index >= 0) {
    content.ImageWidth = images->Width();
    content.ImageHeight = images->Height();
  } else {
    for (TBitmap* glyph :
         {FGlyph.Get(), FGlyphHot.Get(), FGlyphDown.Get(), FGlyphChecked.Get(), FGlyphDisabled.Get()}) {
      content.ImageWidth = std::max(content.ImageWidth, glyph->Width());
      content.ImageHeight = std::max(content.ImageHeight, glyph->Height());
    }
    const bool noStateGlyph =
        FGlyph->Empty() && FGlyphHot->Empty() && FGlyphDown->Empty() && FGlyphChecked->Empty();
    if (noStateGlyph && FPicture->Graphic()) {
      content.ImageWidth = FPicture->Width();
      content.ImageHeight = FPicture->Height();
    }
  }
  TCanvas* canvas = Canvas();
  canvas->SetFont(CaptionFont());
  if (FShowCaption && !Caption().empty()) {
    TRect r = Rect(0, 0, 1000, 100);
    // DT_CALCRECT only measures: the rectangle shrinks to the caption's single-line extent inside
    // a 1000 by 100 box.
    DrawText(canvas, Caption(), -1, r, DT_CALCRECT | DT_SINGLELINE);
    content.TextWidth = r.Width();
  }
  // Text height comes from the font even when no caption is shown.
  content.TextHeight = canvas->TextHeight("gh");
  content.GlyphPosition = FGlyphPosition;
  content.Vertical = Vertical();
  content.DropDown = FDropDownButton;
  content.QuickAccess = QuickAccessToolBar() != nullptr;
  content.Margin = FContentMargin;
  // ButtonContentSize turns these parts into the full button size.
  const TSize size = ButtonContentSize(content);
  // The thickness follows the toolbar's when the toolbar places its controls.
  int thickness = Vertical() ? size.cx : size.cy;
  bool setThickness = !OxToolBar();
  if (QuickAccessToolBar()) thickness = std::max(thickness, QuickAccessToolBar()->ItemsRect().Height() - 1);
  if (OxToolBar()) {
    thickness = std::max(thickness, RoomOnToolBar(OxToolBar()) - 4);
    setThickness = OxToolBar()->IsFloating() || OxToolBar()->AutoPositionControls();
  }
  // The length along the toolbar always comes from the content: height when vertical, width
  // otherwise.
  if (Vertical()) {
    SetBounds(Left(), Top(), setThickness ? thickness : Width(), size.cy);
  } else {
    SetBounds(Left(), Top(), size.cx, setThickness || Vertical() ? thickness : Height());
  }
}

// --- mouse ---

bool TOxCustomToolBarButton::InDropDownPart(int X, int Y) const {
  // The drop-down part is the last DropDownHitWidth pixels along the button. For example, with a
  // part 11 wide, DropDownHitWidth is 12, and on a 35-wide horizontal button clicks at X 24 or
  // more land in it.
  return Vertical() ? Y > Height() - DropDownHitWidth : X > Width() - DropDownHitWidth;
}

bool TOxCustomToolBarButton::InsideClient(int X, int Y) const {
  return X >= 0 && X < Width() && Y >= 0 && Y <= Height();
}

void TOxCustomToolBarButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TOxCustomToolBarControl::MouseDown(Button, Shift, X, Y);
  // Nothing below runs at design time.
  if (!alive || ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  // Only an enabled left press starts anything.
  if (Button != TMouseButton::mbLeft || !Enabled()) return;
  FPressed = true;
  // A pure menu button opens its menu on the press, and MouseUp ignores it afterwards.
  if (IsMenuButton() && !FDropDownButton && (FDropDownMenu || FMenuItem)) {
    Invalidate();
    OpenMenu();
    return;
  }
  // A drop-down button fires OnDropDown for a press in its arrow part, or anywhere when not split.
  // The press is cleared first so the button is drawn up while the menu shows, and OnDropDown may
  // free the button, hence the checks.
  if (FDropDownButton && (InDropDownPart(X, Y) || !FDropDownSplit)) {
    FState = TButtonDrawState::dsUp;
    FMouseInControl = false;
    FPressed = false;
    Invalidate();
    Fire(OnDropDown, this);
    if (!alive) return;
    if (FDropDownMenu) DropDownMenuPopup();
    if (alive) Invalidate();
    return;
  }
  // A down grouped button stays drawn checked while pressed, while a check button shows pressed
  // whether down or not.
  if (!FDown || FStyle == TOxToolButtonStyle::tasCheck) {
    FState = TButtonDrawState::dsPressed;
    Invalidate();
  }
  // Tracking marks a click in progress for MouseMove and MouseUp.
  FTracking = true;
}

void TOxCustomToolBarButton::DropDownMenuPopup() {
  FDown = false;
  // HoverTick does not treat the cursor leaving as a leave while this is set on a menu button with
  // a drop-down part.
  FMenuShown = true;
  Invalidate();
  if (TCustomOxMenuStyler* styler = ActiveMenuStyler()) FDropDownMenu->SetMenuStyler(styler);
  // The menu opens at the button's bottom-left corner, in screen coordinates.
  const TPoint p = ClientToScreen({0, Height()});
  // A command of the menu may free the button.
  const TLiveGuard alive(this);
  FDropDownMenu->Popup(p.X, p.Y);
  if (!alive) return;
  FMenuShown = false;
  Invalidate();
}

void TOxCustomToolBarButton::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TOxCustomToolBarControl::MouseMove(Shift, X, Y);
  if (!alive || ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  if (FTracking) {
    // While tracking, the drawn state follows the cursor. For example, a down grouped button stays
    // checked both inside and outside, since only an up state turns pressed, and a down check
    // button stays pressed.
    TButtonDrawState state = FDown ? TButtonDrawState::dsChecked : TButtonDrawState::dsUp;
    if (state == TButtonDrawState::dsUp && InsideClient(X, Y)) state = TButtonDrawState::dsPressed;
    if (FDown && FStyle == TOxToolButtonStyle::tasCheck) state = TButtonDrawState::dsPressed;
    if (state != FState) {
      FState = state;
      Invalidate();
    }
  } else if (!FMouseInControl) {
    // Without tracking, a move seen before CM_MOUSEENTER is checked against the control under the
    // cursor.
    UpdateCursorInside();
  }
}

void TOxCustomToolBarButton::UpdateCursorInside() {
  const bool over = FindDragTarget(GetCursorPos(), true) == this;
  // Enter or leave is sent only when the control under the cursor disagrees with FMouseInControl.
  if (over != FMouseInControl) Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE);
}

void TOxCustomToolBarButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TOxCustomToolBarControl::MouseUp(Button, Shift, X, Y);
  if (!alive || ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  FPressed = false;
  Invalidate();
  const bool menuOnly = IsMenuButton() && !FDropDownButton && (FDropDownMenu || FMenuItem);
  // Menu-only buttons, which opened on the press, and releases without a tracked press end here.
  if (menuOnly || !FTracking) return;
  FTracking = false;
  const bool inside = InsideClient(X, Y);
  // Grouped: a release inside toggles Down through the group rules, while a release outside draws
  // a down button checked again.
  if (FGroupIndex != 0) {
    if (inside) {
      SetDown(!FDown);  // the group, told of the press, may free the button
      if (!alive) return;
      if (FDown) Invalidate();
    } else if (FDown) {
      FState = TButtonDrawState::dsChecked;
      Invalidate();
    }
  } else {
    // Ungrouped: drawn up; a check button toggles Down and is then set back to up.
    FState = TButtonDrawState::dsUp;
    FMouseInControl = false;
    if (FStyle == TOxToolButtonStyle::tasCheck) {
      SetDown(!FDown);
      FState = TButtonDrawState::dsUp;
    }
    if (inside && FState != TButtonDrawState::dsPressed && FState != TButtonDrawState::dsChecked) Invalidate();
  }
  // A click fires only for a release inside, and it may free the button, hence the check before
  // updating the hover.
  if (inside) Click();
  if (alive) UpdateCursorInside();
}

void TOxCustomToolBarButton::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TOxCustomToolBarControl::CMMouseEnter(Message);
  if (!alive) return;
  FMouseInControl = true;
  // The hot look is only for enabled buttons on a toolbar; the hover timer starts in every case to
  // poll for the leave.
  if (Enabled() && OnAToolBar()) {
    SetHotState(true);
    Invalidate();
  }
  FHoverTimer->SetEnabled(true);
}

void TOxCustomToolBarButton::LeaveActions() {
  FHoverTimer->SetEnabled(false);
  FMouseInControl = false;
  // The keyboard's highlight on a menu bar stays where the keys put it.
  const bool keyboardHighlight = OxToolBar() && OxToolBar()->InKeyboardMode();
  if (!keyboardHighlight) SetHotState(false);
  // Disabled buttons are not repainted on leaving.
  if (Enabled()) Invalidate();
}

void TOxCustomToolBarButton::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TOxCustomToolBarControl::CMMouseLeave(Message);
  if (alive) LeaveActions();
}

void TOxCustomToolBarButton::HoverTick(TObject*) {
  // A button with no parent has no client position to test.
  if (!Parent()) return;
  const TPoint p = ScreenToClient(GetCursorPos());
  // The cursor is still over the button, so the hover stays.
  if (PtInRect(ClientRect(), p)) return;
  // The cursor moved into the button's own open drop-down menu, which is not a leave.
  if (IsMenuButton() && FDropDownButton && (FDropDownMenu || FMenuItem) && FMenuShown) return;
  LeaveActions();
}

// ---------------------------------------------------------------------------
// Menu button

TOxToolBarMenuButton::TOxToolBarMenuButton(TComponent* AOwner) : TOxCustomToolBarButton(AOwner) {
  // A menu button follows its toolbar's styler from the start.
  SetParentStyler(true);
}

// ---------------------------------------------------------------------------
// Action link

bool TOxToolBarButtonActionLink::IsCheckedLinked() const {
  auto* action = CustomAction();
  // Checked stays linked only while the action's Checked still equals the button's Down; once they
  // differ, SetChecked no longer presses the button.
  return TControlActionLink::IsCheckedLinked() && action && action->Checked() == FButton->Down();
}

bool TOxToolBarButtonActionLink::IsGroupIndexLinked() const {
  auto* action = CustomAction();
  // The group index stays linked while the action and the button share the same group.
  return action && action->GroupIndex() == FButton->GroupIndex();
}

void TOxToolBarButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FButton->SetDown(Value);
}

void TOxToolBarButtonActionLink::SetGroupIndex(int Value) {
  if (IsGroupIndexLinked()) FButton->SetGroupIndex(Value);
}

// ---------------------------------------------------------------------------
// Separator

TOxToolBarSeparator::TOxToolBarSeparator(TComponent* AOwner) : TOxCustomToolBarControl(AOwner) {
  // Default size until AdjustSize measures it against the toolbar.
  SetBounds(0, 0, 10, 22);
  TControl::SetAutoSize(true);
}

void TOxToolBarSeparator::SetSeparatorStyle(TOxSeparatorStyle Value) {
  if (Value == FSeparatorStyle) return;
  FSeparatorStyle = Value;
  Invalidate();
}

void TOxToolBarSeparator::SetLineColor(TColor Value) {
  if (Value == FLineColor) return;
  FLineColor = Value;
  Invalidate();
}

void TOxToolBarSeparator::AssignFrom(const TPersistent* Source) {
  // Another separator copies its style and color through the setters, so this one repaints; any
  // other source goes to the base class.
  if (const auto* other = dynamic_cast<const TOxToolBarSeparator*>(Source)) {
    SetSeparatorStyle(other->SeparatorStyle());
    SetLineColor(other->LineColor());
    return;
  }
  TOxCustomToolBarControl::AssignFrom(Source);
}

void TOxToolBarSeparator::AdjustSize() {
  if (!AutoSize()) return;
  // Orientation comes from Position, not from the toolbar.
  const bool vertical = IsVerticalAlign(Position());
  // Always 10 long along the toolbar; across it, the toolbar's size less 4 when linked, otherwise
  // the current size.
  if (vertical) SetBounds(Left(), Top(), OxToolBar() ? OxToolBar()->Width() - 4 : Width(), 10);
  else SetBounds(Left(), Top(), 10, OxToolBar() ? OxToolBar()->Height() - 4 : Height());
}

// ---------------------------------------------------------------------------
// Published properties

namespace {

// A published property of the toolbar buttons by name, with its streaming
// default; the control's own ones come from the framework.
TPropInfo ButtonProperty(const String& Name) {
  using C = TOxCustomToolBarButton;
  if (Name == "AllowAllUp") return Published("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp).Default(false);
  if (Name == "AutoSize") return Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true);
  if (Name == "Appearance") return Published("Appearance", &C::Appearance, &C::SetAppearance);
  if (Name == "GlyphPosition")
    return Published("GlyphPosition", &C::GlyphPosition, &C::SetGlyphPosition)
        .Names({"gpLeft", "gpTop", "gpRight", "gpBottom"})
        .Default(TGlyphPosition::gpLeft);
  if (Name == "GroupIndex") return Published("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0);
  if (Name == "Down") return Published("Down", &C::Down, &C::SetDown).Default(false);
  if (Name == "DropDownButton")
    return Published("DropDownButton", &C::DropDownButton, &C::SetDropDownButton).Default(false);
  if (Name == "DropDownMenu") return Published("DropDownMenu", &C::DropDownMenu, &C::SetDropDownMenu);
  if (Name == "DropDownSplit") return Published("DropDownSplit", &C::DropDownSplit, &C::SetDropDownSplit).Default(true);
  if (Name == "DrawPosition") return Published("DrawPosition", &C::DrawPosition, &C::SetDrawPosition);
  if (Name == "Glyph") return Published("Glyph", &C::Glyph, &C::SetGlyph);
  if (Name == "GlyphHot") return Published("GlyphHot", &C::GlyphHot, &C::SetGlyphHot);
  if (Name == "GlyphDown") return Published("GlyphDown", &C::GlyphDown, &C::SetGlyphDown);
  if (Name == "GlyphDisabled") return Published("GlyphDisabled", &C::GlyphDisabled, &C::SetGlyphDisabled);
  if (Name == "GlyphChecked") return Published("GlyphChecked", &C::GlyphChecked, &C::SetGlyphChecked);
  if (Name == "ImageIndex") return Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  if (Name == "Picture") return Published("Picture", &C::Picture, &C::SetPicture);
  if (Name == "PictureDisabled") return Published("PictureDisabled", &C::PictureDisabled, &C::SetPictureDisabled);
  if (Name == "ParentStyler") return Published("ParentStyler", &C::ParentStyler, &C::SetParentStyler).Default(true);
  if (Name == "Position")
    return Published("Position", &C::Position, &C::SetPosition).Names({"daLeft", "daTop", "daRight", "daBottom"});
  if (Name == "Shaded") return Published("Shaded", &C::Shaded, &C::SetShaded).Default(true);
  if (Name == "ShowCaption") return Published("ShowCaption", &C::ShowCaption, &C::SetShowCaption).Default(false);
  if (Name == "OfficeHint") return Published("OfficeHint", &C::OfficeHint, &C::SetOfficeHint);
  if (Name == "Style")
    return Published("Style", &C::Style, &C::SetStyle)
        .Names({"tasButton", "tasCheck"})
        .Default(TOxToolButtonStyle::tasButton);
  if (Name == "Version") return Published("Version", &C::Version, &C::SetVersion);
  // A new button has a font of its own, so ParentFont is written when on:
  // left out, it would read back off.
  if (Name == "ParentFont") return Published("ParentFont", &C::ParentFont, &C::SetParentFont).Default(false);
  // Any other name is looked up among the framework's control properties, one name per lookup.
  return PublishedControlProperties({Name.c_str()}).front();
}

std::vector<TPropInfo> ButtonProperties(std::initializer_list<const char*> Names) {
  std::vector<TPropInfo> properties;
  // The names keep their given order, which is the order the metaclass lists them in.
  for (const char* name : Names) properties.push_back(ButtonProperty(name));
  return properties;
}

}  // namespace

// What every control publishes, then the button's own in their order.
const TMetaClass* TOxToolBarButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxToolBarButton, TGraphicControl>(ButtonProperties({
      "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpContext",
      "Action", "AllowAllUp", "AutoSize", "Appearance", "GlyphPosition", "Constraints", "GroupIndex", "Down",
      "DropDownButton", "DropDownMenu", "DropDownSplit", "Caption", "Enabled", "DrawPosition", "Font",
      "Glyph", "GlyphHot", "GlyphDown", "GlyphDisabled", "GlyphChecked", "ImageIndex", "Picture", "PictureDisabled",
      "ParentFont", "ParentShowHint", "ParentBiDiMode", "PopupMenu", "ShowHint", "Visible", "ParentStyler", "Position",
      "Shaded",
      "ShowCaption", "OfficeHint", "Style", "Version",
  }));
  return &Class;
}

const TMetaClass* TOxToolBarMenuButton::StaticClass() {
  // The menu button publishes a shorter list: AllowAllUp, GroupIndex, Down, Style, AutoSize,
  // DrawPosition, PictureDisabled, ParentFont, ParentShowHint, ParentBiDiMode and PopupMenu are
  // left out.
  static const TMetaClass Class = DeclareClass<TOxToolBarMenuButton, TGraphicControl>(ButtonProperties({
      "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpContext",
      "Action", "Appearance", "GlyphPosition", "Constraints", "DropDownButton", "DropDownMenu", "DropDownSplit",
      "Caption", "Enabled", "Font", "Glyph", "GlyphHot", "GlyphDown", "GlyphDisabled", "GlyphChecked",
      "ImageIndex", "Picture", "ParentStyler", "Position", "Shaded", "ShowHint", "OfficeHint", "ShowCaption",
      "Version", "Visible",
  }));
  return &Class;
}

const TMetaClass* TOxToolBarSeparator::StaticClass() {
  using C = TOxToolBarSeparator;
  // The separator publishes the basic placement and hint properties plus its style and line color.
  static const TMetaClass Class = DeclareClass<C, TGraphicControl>(JoinPublishedProperties({
      PublishedControlProperties({"Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpContext"}),
      {
          Published("SeparatorStyle", &C::SeparatorStyle, &C::SetSeparatorStyle)
              .Names({"ssOffice2003", "ssBlank"})
              .Default(TOxSeparatorStyle::ssOffice2003),
          ColorProperty("LineColor", &C::LineColor, &C::SetLineColor),
      },
  }));
  return &Class;
}
