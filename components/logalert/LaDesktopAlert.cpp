#include "components/logalert/LaDesktopAlert.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "components/logalert/LaWinUtils.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Menus.h"
#include "framework/core/EventLoop.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"

namespace {

using P = TLaDesktopAlertPosition;

// The four corners, in the order of each group of form corners.
constexpr P kCorners[] = {P::dapTopLeft, P::dapTopRight, P::dapBottomLeft, P::dapBottomRight};

bool InRange(P Value, P First, P Last) { return Value >= First && Value <= Last; }

// A form corner reduced to the plain corner.
P PlainCorner(P Position) {
  for (P first : {P::dapMainFormTopLeft, P::dapOwnerFormTopLeft, P::dapActiveFormTopLeft})
    if (InRange(Position, first, static_cast<P>(static_cast<int>(first) + 3)))
      return kCorners[static_cast<int>(Position) - static_cast<int>(first)];
  return Position;
}

TRect Centred(const TRect& R, int W, int H) {
  return Bounds(R.Left + (R.Width() - W) / 2, R.Top + (R.Height() - H) / 2, W, H);
}

std::unique_ptr<TLaDesktopAlertStack>& SharedStack() {
  static std::unique_ptr<TLaDesktopAlertStack> stack;
  return stack;
}

}  // namespace

// ---------------------------------------------------------------------------
// Property groups

const TMetaClass* TLaDesktopAlertColors::StaticClass() {
  using C = TLaDesktopAlertColors;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Frame", &C::Frame, &C::SetFrame).Idents(ColorIdents()).Default(TColor(9711616)),
      Published("WindowFrom", &C::WindowFrom, &C::SetWindowFrom).Idents(ColorIdents()).Default(TColor(16771022)),
      Published("WindowTo", &C::WindowTo, &C::SetWindowTo).Idents(ColorIdents()).Default(TColor(15181435)),
      Published("CaptionFrom", &C::CaptionFrom, &C::SetCaptionFrom).Idents(ColorIdents()).Default(TColor(14059090)),
      Published("CaptionTo", &C::CaptionTo, &C::SetCaptionTo).Idents(ColorIdents()).Default(TColor(9715984)),
  });
  return &Class;
}

const TMetaClass* TLaDesktopAlertLocation::StaticClass() {
  using C = TLaDesktopAlertLocation;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Position", &C::Position, &C::SetPosition)
          .Names(DesktopAlertPositionNames())
          .Default(TLaDesktopAlertPosition::dapBottomRight),
      Published("Top", &C::Top, &C::SetTop).Default(0),
      Published("Left", &C::Left, &C::SetLeft).Default(0),
      Published("Width", &C::Width, &C::SetWidth).Default(0),
      Published("Height", &C::Height, &C::SetHeight).Default(0),
      Published("AlwaysResetPosition", &C::AlwaysResetPosition, &C::SetAlwaysResetPosition).Default(true),
  });
  return &Class;
}

const TMetaClass* TLaDesktopAlertButtonItem::StaticClass() {
  using C = TLaDesktopAlertButtonItem;
  static const TMetaClass Class = DeclareClass<C, TCollectionItem>({
      Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex),
      Published("Tag", &C::Tag, &C::SetTag),
  });
  return &Class;
}

void TLaDesktopAlertColors::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TLaDesktopAlertColors*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  FFrame = other->FFrame;
  FWindowFrom = other->FWindowFrom;
  FWindowTo = other->FWindowTo;
  FCaptionFrom = other->FCaptionFrom;
  FCaptionTo = other->FCaptionTo;
  Changed();
}

void TLaDesktopAlertLocation::SetPosition(TLaDesktopAlertPosition Value) {
  FPosition = Value;
  Changed();
}

void TLaDesktopAlertButtonItem::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TLaDesktopAlertButtonItem*>(Source);
  if (!other) return TCollectionItem::AssignFrom(Source);
  FImageIndex = other->FImageIndex;
  FTag = other->FTag;
  OnClick = other->OnClick;
}

TLaDesktopAlertButtons::TLaDesktopAlertButtons(TPersistent* AOwner)
    : TCollection([](TCollection* Owner) { return new TLaDesktopAlertButtonItem(Owner); }, AOwner) {}

TLaDesktopAlertButtonItem* TLaDesktopAlertButtons::Items(int Index) const {
  return static_cast<TLaDesktopAlertButtonItem*>(TCollection::Items(Index));
}

TLaDesktopAlertButtonItem* TLaDesktopAlertButtons::Add() {
  return static_cast<TLaDesktopAlertButtonItem*>(TCollection::Add());
}

// ---------------------------------------------------------------------------
// The stack

const TEnumNames& DesktopAlertPositionNames() {
  static const TEnumNames names{
      "dapTopLeft", "dapTopRight", "dapBottomLeft", "dapBottomRight", "dapCustom", "dapDesktopCenter",
      "dapMainFormCenter", "dapOwnerFormCenter", "dapActiveFormCenter", "dapMainFormTopLeft", "dapMainFormTopRight",
      "dapMainFormBottomLeft", "dapMainFormBottomRight", "dapOwnerFormTopLeft", "dapOwnerFormTopRight",
      "dapOwnerFormBottomLeft", "dapOwnerFormBottomRight", "dapActiveFormTopLeft", "dapActiveFormTopRight",
      "dapActiveFormBottomLeft", "dapActiveFormBottomRight"};
  return names;
}

const TMetaClass* TLaDesktopAlertStack::StaticClass() {
  using C = TLaDesktopAlertStack;
  static const TMetaClass Class = DeclareClass<C, TLaComponent>({
      Published("Position", &C::Position, &C::SetPosition)
          .Names(DesktopAlertPositionNames())
          .Default(TLaDesktopAlertPosition::dapBottomRight),
  });
  return &Class;
}

TLaDesktopAlertStack* DesktopAlertStack() {
  auto& stack = SharedStack();
  if (!stack) stack = std::make_unique<TLaDesktopAlertStack>(nullptr);
  return stack.get();
}

// A window shown again while its showing runs stands in the stack once.
void TLaDesktopAlertStack::Add(TLaFormDesktopAlert* Window) {
  if (Holds(Window)) return;
  FItems.push_back(Window);
  Window->FreeNotification(this);
  UpdatePositions();
}

bool TLaDesktopAlertStack::Holds(const TLaFormDesktopAlert* Window) const {
  return Window && std::find(FItems.begin(), FItems.end(), Window) != FItems.end();
}

// A window freed while it stands in the stack leaves it; by now it reads
// null, so it is found by the entry that named it.
void TLaDesktopAlertStack::Notification(TComponent* AComponent, TOperation Operation) {
  TLaComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  const auto found = std::find_if(FItems.begin(), FItems.end(), [AComponent](const TWeakRef<TLaFormDesktopAlert>& window) {
    return window.Names(AComponent);
  });
  if (found != FItems.end()) RemoveAt(static_cast<size_t>(found - FItems.begin()));
}

// Moving a window reaches its window procedure, which anyone may hook: a
// hook may show more alerts on this stack (laid out from within this
// layout), free a window or free the stack. The windows are those standing
// when the layout began, each while it lives.
void TLaDesktopAlertStack::UpdatePositions() {
  if (FItems.empty()) return;
  const bool fromTop = FPosition == P::dapTopLeft || FPosition == P::dapTopRight;
  const bool onRight = FPosition == P::dapTopRight || FPosition == P::dapBottomRight;
  if (!fromTop && !onRight && FPosition != P::dapBottomLeft) return;
  TRect work;
  GetDesktopWorkArea(work);
  int y = fromTop ? work.Top : work.Bottom;
  ForEachLiving(
      std::vector<TLaFormDesktopAlert*>(FItems.begin(), FItems.end()),
      [&](TLaFormDesktopAlert* window) {
        if (!window->IsOnScreen()) return;
        const int height = window->Height();
        const TLiveGuard alive(window);
        window->MoveAlertTo(onRight ? work.Right - window->Width() : work.Left, fromTop ? y : y - height);
        // A window freed by its move leaves its slot to the next.
        if (alive) y += fromTop ? height : -height;
      },
      this);
}

// Later windows close ranks into the gap; a window under the mouse keeps
// its slot and later ones pass it.
void TLaDesktopAlertStack::Remove(TObject* Window) {
  auto* window = dynamic_cast<TLaFormDesktopAlert*>(Window);
  if (!Holds(window)) return;
  const auto found = std::find(FItems.begin(), FItems.end(), window);
  window->RemoveFreeNotification(this);
  RemoveAt(static_cast<size_t>(found - FItems.begin()));
}

void TLaDesktopAlertStack::RemoveAt(size_t Index) {
  FItems[Index] = nullptr;
  for (size_t i = Index + 1; i < FItems.size(); ++i) {
    if (!FItems[i] || FItems[i]->MouseInside()) continue;
    size_t gap = i;
    for (size_t j = i; j-- > 0;)
      if (!FItems[j]) {
        gap = j;
        break;
      }
    if (gap == i) continue;
    FItems[gap] = FItems[i];
    FItems[i] = nullptr;
  }
  while (!FItems.empty() && !FItems.back()) FItems.pop_back();
  UpdatePositions();
}

// ---------------------------------------------------------------------------
// The alert

// The alert's own settings, then those it forwards to its window, which a
// form resource gives the window through the alert.
const TMetaClass* TLaDesktopAlert::StaticClass() {
  using C = TLaDesktopAlert;
  static const TMetaClass Class = DeclareClass<C, TLaCommonDialogP>({
      Published("AlertStack", &C::AlertStack, &C::SetAlertStack),
      Published("Images", &C::Images, &C::SetImages),
      Published("Buttons", &C::Buttons, &C::SetButtons),
      Published("Colors", &C::Colors, &C::SetColors),
      Published("Location", &C::Location),
      Published("Options", &C::Options, &C::SetOptions)
          .Names({"daoCanClick", "daoCanMove", "daoCanMoveAnywhere", "daoCanClose"})
          .Default(TLaDesktopAlertOptions{TLaDesktopAlertOption::daoCanClick, TLaDesktopAlertOption::daoCanMove,
                                          TLaDesktopAlertOption::daoCanMoveAnywhere,
                                          TLaDesktopAlertOption::daoCanClose}),
      Published("AutoFocus", &C::AutoFocus, &C::SetAutoFocus).Default(false),
      Published("AutoFree", &C::AutoFree, &C::SetAutoFree).Default(false),
      Published("AlertStyle", &C::AlertStyle, &C::SetAlertStyle)
          .Names({"asFade", "asCenterGrow"})
          .Default(TLaAlertStyle::asFade),
      Published("StyleOptions", &C::StyleOptions, &C::SetStyleOptions),
      Published("HeaderText", &C::HeaderText, &C::SetHeaderText),
      Published("HeaderFont", &C::HeaderFont),
      Published("MessageText", &C::MessageText, &C::SetMessageText),
      Published("Font", &C::Font, &C::SetFont),
      Published("Image", &C::Image),
      Published("DropDownMenu", &C::DropDownMenu, &C::SetDropDownMenu),
      Published("Hint", &C::Hint, &C::SetHint),
      Published("ShowHint", &C::ShowHint, &C::SetShowHint),
      Published("PopupMenu", &C::PopupMenu, &C::SetPopupMenu),
      Published("ParentFont", &C::ParentFont, &C::SetParentFont),
      Published("BiDiMode", &C::BiDiMode, &C::SetBiDiMode)
          .Names(PublishedControlProperty("BiDiMode").EnumNames())
          .Default(TBiDiMode::bdLeftToRight),
  });
  return &Class;
}

TLaDesktopAlert::TLaDesktopAlert(TComponent* AOwner) : TLaCommonDialogP(AOwner) {
  FButtons.MakeWith([this] { return new TLaDesktopAlertButtons(this); });
  FColors.MakeWith([] { return new TLaDesktopAlertColors; });
  FLocation.MakeWith([this] {
    auto* location = new TLaDesktopAlertLocation;
    location->OnChange = [this](TObject*) { LocationChanged(); };
    return location;
  });
  FAlertWindow = new TLaFormDesktopAlert(this);
  FStyleHandler.MakeWith([this] { return NewStyleHandler(); });
  SetOptions({TLaDesktopAlertOption::daoCanClick, TLaDesktopAlertOption::daoCanMove,
              TLaDesktopAlertOption::daoCanMoveAnywhere, TLaDesktopAlertOption::daoCanClose});
}

// The window outlives the alert until its messages are processed: it hears
// nothing more of the alert. Closing it runs its own handlers (its
// OnCloseQuery, its OnHide), which may free it: then nothing is left to
// release.
TLaDesktopAlert::~TLaDesktopAlert() {
  Destroying();
  if (FAutoFree && Owner()) Owner()->RemoveComponent(this);
  if (FAlertWindow) {
    UnbindWindow(FAlertWindow);
    if (FAlertWindow->IsOnScreen()) FAlertWindow->Close();
  }
  if (TLaFormDesktopAlert* window = std::exchange(FAlertWindow, nullptr).Get()) {
    Stack()->Remove(window);
    RemoveComponent(window);
    window->Release();
  }
  delete FStyleHandler.Held();
  delete FLocation.Held();
  delete FColors.Held();
  delete FButtons.Held();
}

void TLaDesktopAlert::SetOptions(TLaDesktopAlertOptions Value) {
  if (!Value.Contains(TLaDesktopAlertOption::daoCanMove)) Value.Exclude(TLaDesktopAlertOption::daoCanMoveAnywhere);
  FOptions = Value;
}

// The handler of the old style goes; the next read makes the new one.
void TLaDesktopAlert::SetAlertStyle(TLaAlertStyle Value) {
  if (FAlertStyle == Value) return;
  FAlertStyle = Value;
  delete FStyleHandler.Held();
}

TLaCustomDesktopAlertStyleHandler* TLaDesktopAlert::NewStyleHandler() const {
  if (FAlertStyle == TLaAlertStyle::asFade) return new TLaFadeAlertStyleHandler(FAlertWindow);
  return new TLaCenterGrowAlertStyleHandler(FAlertWindow);
}

// A window on show in the old stack moves to the new one; then the place
// takes the new stack's position. The old stack moves the windows left in
// it, and the new one those it holds, whose window procedures may free this
// alert, its window or either stack; the place reports its change, whose
// handler may too.
void TLaDesktopAlert::SetAlertStack(TLaDesktopAlertStack* Value) {
  TLaDesktopAlertStack* old = Stack();
  if (!ReferTo(this, FAlertStack, Value)) return;
  const TLiveGuard alive(this);
  if (FAlertWindow && old->Holds(FAlertWindow) && old != Stack()) {
    old->Remove(FAlertWindow);
    if (alive && FAlertWindow) Stack()->Add(FAlertWindow);
    if (!alive) return;
  }
  if (FAlertStack) FLocation->SetPosition(FAlertStack->Position());
}

void TLaDesktopAlert::SetImages(TCustomImageList* Value) { ReferTo(this, FImages, Value); }

void TLaDesktopAlert::Notification(TComponent* AComponent, TOperation Operation) {
  TLaCommonDialogP::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  FAlertStack.Forget(AComponent);
  FImages.Forget(AComponent);
  // A user button, or the window itself, freed by someone else.
  std::erase_if(FUserButtons, [AComponent](const TWeakRef<TLaDesktopAlertButton>& b) { return b.Names(AComponent); });
  if (FAlertWindow.Forget(AComponent)) {
    FUserButtons.clear();
    if (TLaCustomDesktopAlertStyleHandler* handler = FStyleHandler.Held()) handler->Timer()->SetEnabled(false);
  }
}

String TLaDesktopAlert::HeaderText() const { return Window()->HeaderLabel()->Caption(); }
void TLaDesktopAlert::SetHeaderText(const String& Value) { Window()->HeaderLabel()->SetCaption(Value); }
TFont* TLaDesktopAlert::HeaderFont() const { return Window()->HeaderLabel()->Font(); }
String TLaDesktopAlert::MessageText() const { return Window()->MessageLabel()->Caption(); }
TFont* TLaDesktopAlert::Font() const { return Window()->MessageLabel()->Font(); }
TPicture* TLaDesktopAlert::Image() const { return Window()->Picture()->Picture(); }
TPopupMenu* TLaDesktopAlert::DropDownMenu() const { return Window()->DropDownButton()->DropDownMenu(); }
void TLaDesktopAlert::SetDropDownMenu(TPopupMenu* Value) { Window()->DropDownButton()->SetDropDownMenu(Value); }
TNotifyEvent& TLaDesktopAlert::OnCloseButtonClick() const { return Window()->CloseButton()->OnClick; }

void TLaDesktopAlert::SetMessageText(const String& Value) {
  Window()->MessageLabel()->SetCaption(Value);
  Window()->MessageLabel()->Repaint();
}

// ---------------------------------------------------------------------------
// Execute

TRect TLaDesktopAlert::ReferenceRect() const {
  TRect work;
  GetDesktopWorkArea(work);
  const P position = FLocation->Position();
  TCustomForm* mainForm = Application->MainForm();
  TCustomForm* activeForm = Screen->ActiveForm();
  auto* ownerForm = dynamic_cast<TCustomForm*>(Owner());
  if (mainForm && InRange(position, P::dapMainFormTopLeft, P::dapMainFormBottomRight)) return mainForm->BoundsRect();
  if (activeForm && InRange(position, P::dapActiveFormTopLeft, P::dapActiveFormBottomRight))
    return activeForm->BoundsRect();
  if (ownerForm && InRange(position, P::dapOwnerFormTopLeft, P::dapOwnerFormBottomRight))
    return ownerForm->BoundsRect();
  return work;
}

TPoint TLaDesktopAlert::Placement(const TRect& R, int W, int H) const {
  switch (PlainCorner(FLocation->Position())) {
    case P::dapTopLeft: return {R.Left, R.Top};
    case P::dapTopRight: return {R.Right - W, R.Top};
    case P::dapBottomLeft: return {R.Left, R.Bottom - H};
    case P::dapBottomRight: return {R.Right - W, R.Bottom - H};
    case P::dapCustom: return {FLocation->Left(), FLocation->Top()};
    default: break;
  }
  TRect centre = R;
  TCustomForm* form = nullptr;
  switch (FLocation->Position()) {
    case P::dapActiveFormCenter: form = Screen->ActiveForm(); break;
    case P::dapMainFormCenter: form = Application->MainForm(); break;
    case P::dapOwnerFormCenter: form = dynamic_cast<TCustomForm*>(Owner()); break;
    default: break;
  }
  if (form) centre = form->BoundsRect();
  return Centred(centre, W, H).TopLeft();
}

void TLaDesktopAlert::RequireWindow() const {
  if (!FAlertWindow) throw EAssertionFailed("The desktop alert's window is gone: an alert that frees itself shows once");
}

// A handler that frees the alert or its window (OnClose of the window shown
// before, OnShowing, OnShow, OnShown, the focus given back, or one of the
// window's own form handlers: its OnHide as it closes, its OnResize as it is
// sized) ends the showing: nothing shows. One that shows the alert again
// ran a whole showing inside this one, which is the one the user sees: this
// one ends with it (that showing has put the window in the stack, or its
// own handlers closed the window and took it out). Before this showing
// began, that holds while the window stands shown: the rest of the closing
// (the hiding an OnHide ran in) may have taken it off the screen again, and
// this showing then brings it back.
bool TLaDesktopAlert::Execute() {
  RequireWindow();
  const unsigned execution = ++FExecutions;
  const TLiveGuard alive(this);
  const auto ended = [&] { return !alive || !FAlertWindow; };
  const auto superseded = [&] { return FExecutions != execution; };
  const auto supersededAndShown = [&] { return superseded() && FAlertWindow->IsOnScreen(); };
  // The showing is a new one: a later close of it is heard.
  TakeDownWindow(std::exchange(FReportingClose, false));
  if (ended()) return false;
  if (supersededAndShown()) return true;
  const int w = FLocation->Width() != 0 ? FLocation->Width() : LaAlertDefaultWidth;
  const int h = FLocation->Height() != 0 ? FLocation->Height() : LaAlertDefaultHeight;
  const TPoint at = Placement(ReferenceRect(), w, h);
  FAlertWindow->SetBounds(at.X, at.Y, w, h);
  if (ended()) return false;
  if (supersededAndShown()) return true;
  // Filling the window reaches the window procedures of its parts, which
  // anyone may hook.
  if (!StepsWhileAlive({this, FAlertWindow.Get()}, {[this] { BindWindow(); }, [this] { CopyIntoWindow(); },
                                                     [this] { MakeUserButtons(); }}))
    return false;
  if (supersededAndShown()) return true;
  // The place reports the position it takes, to whoever handles it.
  FLocation->SetPosition(Stack()->Position());
  if (ended()) return false;
  if (supersededAndShown()) return true;
  if (!ShowKeepingTheFocus()) return false;
  if (!superseded()) Stack()->Add(FAlertWindow);
  return true;
}

// A window whose close is being heard (a handler of OnClose shows the
// alert again) has had its OnClose: it is only taken out of the stack and
// hidden, so that each close fires OnClose once. The stack moves the
// windows left in it and the hiding runs the window's OnHide: either may
// free the alert or its window.
void TLaDesktopAlert::TakeDownWindow(bool CloseHeard) {
  if (!FAlertWindow->IsOnScreen()) return;
  if (!CloseHeard) {
    FAlertWindow->Close();
    return;
  }
  const TLiveGuard alive(this);
  Stack()->Remove(FAlertWindow);
  if (alive && FAlertWindow) FAlertWindow->Hide();
}

void TLaDesktopAlert::UnbindWindow(TLaFormDesktopAlert* Window) {
  Window->OnAlertShowing = nullptr;
  Window->OnShow = nullptr;
  Window->OnAlertShown = nullptr;
  Window->OnClose = nullptr;
  Window->OnAlertMouseEnter = nullptr;
  Window->OnAlertMouseLeave = nullptr;
  Window->OnUserMove = nullptr;
  Window->MessageLabel()->OnClick = nullptr;
}

void TLaDesktopAlert::BindWindow() {
  FAlertWindow->OnAlertShowing = [this](TObject*) {
    Fire(OnShowing, this);
  };
  FAlertWindow->OnShow = [this](TObject*) { DoShow(); };
  FAlertWindow->OnAlertShown = [this](TObject*) {
    Fire(OnShown, this);
  };
  FAlertWindow->OnClose = [this](TObject*, TCloseAction&) { WindowClosed(); };
  FAlertWindow->OnAlertMouseEnter = [this](TObject*) {
    Fire(OnMouseEnter, this);
  };
  FAlertWindow->OnAlertMouseLeave = [this](TObject*) {
    Fire(OnMouseLeave, this);
  };
  FAlertWindow->OnUserMove = [this](TObject*) { WindowMoved(); };
  FAlertWindow->MessageLabel()->OnClick = [this](TObject*) { MessageClicked(); };
}

// The close button's action, the font and the colours reach the window
// procedures of the window and its parts, whose hooks may free either.
void TLaDesktopAlert::CopyIntoWindow() {
  TLaFormDesktopAlert* window = FAlertWindow.Get();
  window->SetMovable(FOptions.Contains(TLaDesktopAlertOption::daoCanMove));
  window->SetMovableAnywhere(FOptions.Contains(TLaDesktopAlertOption::daoCanMoveAnywhere));
  window->SetClosable(FOptions.Contains(TLaDesktopAlertOption::daoCanClose));
  window->SetClickable(FOptions.Contains(TLaDesktopAlertOption::daoCanClick));
  StepsWhileAlive({this, window},
                  {[window] {
                     if (!window->CloseButton()->OnClick) window->CloseButton()->SetAction(window->CloseActionItem());
                   },
                   [this, window] { window->Font()->Assign(Font()); },
                   [this, window] {
                     window->SetColors(FColors->Frame(), FColors->WindowFrom(), FColors->WindowTo(),
                                       FColors->CaptionFrom(), FColors->CaptionTo());
                   }});
}

// Taking a button off the window, and placing one on it, reach the window
// procedures of the window and of the button, whose hooks may free the
// window, the alert or the button: the buttons are made while the window
// and the alert live, and each is placed while it lives too.
void TLaDesktopAlert::MakeUserButtons() {
  TLaFormDesktopAlert* window = FAlertWindow.Get();
  const TLiveGuard alive(this), windowAlive(window);
  for (TLaDesktopAlertButton* button : std::exchange(FUserButtons, {})) delete button;
  for (int i = 0; alive && windowAlive && i < FButtons->Count(); ++i) {
    const TLaDesktopAlertButtonItem* item = FButtons->Items(i);
    auto* button = new TLaDesktopAlertButton(window);
    button->FreeNotification(this);
    FUserButtons.push_back(button);
    button->SetToolType(TLaDesktopAlertButtonType::abtImage);
    button->SetTag(item->Tag());
    button->ItemClick = item->OnClick;
    // The button may outlive the window: its user can take it elsewhere.
    button->OnClick = [window = FAlertWindow](TObject* Sender) {
      if (window) window->UserButtonClick(Sender);
    };
    const int imageIndex = item->ImageIndex();
    StepsWhileAlive({this, window, button},
                    {[button, window, i] { button->SetBounds(2 + 22 * i, window->Height() - 23, 21, 21); },
                     [this, button] { button->SetImages(FImages); },
                     [button, imageIndex] { button->SetImageIndex(imageIndex); },
                     [button, window] { button->SetParent(window); }});
  }
}

// Showing the alert leaves the focus where the user works. False when a
// handler of the showing, or of the focus given back, freed the alert or
// its window.
bool TLaDesktopAlert::ShowKeepingTheFocus() {
  TWinControl* focused = FAutoFocus ? nullptr : FocusedControl();
  TCustomForm* active = FAutoFocus ? nullptr : Screen->ActiveForm();
  FAlertWindow->SetAutoFocus(FAutoFocus);
  const TLiveGuard alive(this), focusedAlive(focused), activeAlive(active);
  FAlertWindow->ShowWithoutActivation();
  if (!alive) return false;
  if (!FAlertWindow) return false;
  if (FAutoFocus || FocusedControl() == focused) return true;
  if (focused && focusedAlive && focused->CanFocus()) focused->SetFocus();
  else if (!focused && active && activeAlive) active->SetFocus();
  return alive && FAlertWindow;
}

void TLaDesktopAlert::LocationChanged() {
  if (Stack()->Position() == FLocation->Position()) return;
  if (!FAlertStack) DesktopAlertStack()->SetPosition(FLocation->Position());
  else FLocation->SetPosition(FAlertStack->Position());
}

// Once an alert that frees itself has closed, it and its window are freed
// after the messages already queued; from now on the alert has no window,
// the window hears nothing more of it and its owner no longer lists it.
void TLaDesktopAlert::WindowClosed() {
  if (ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  const TLiveGuard alive(this);
  const unsigned executions = FExecutions;
  // A showing the place's handler began stands, and heard this close.
  KeepCustomPlace();
  if (!alive || FExecutions != executions) return;
  ReportClose();
  // A handler that showed the alert again keeps it shown.
  if (!alive || FExecutions != executions) return;
  // The stack moves the windows left in it, whose window procedures may
  // free this alert or its window.
  Stack()->Remove(FAlertWindow);
  if (!alive || !FAutoFree || !FAlertWindow) return;
  UnbindWindow(FAlertWindow);
  if (Owner()) Owner()->RemoveComponent(this);
  ReleaseLater(std::exchange(FAlertWindow, nullptr));
}

// Where a window at a custom place stood is kept for the next showing; the
// place reports each change, whose handler may free this alert or show it
// again.
void TLaDesktopAlert::KeepCustomPlace() {
  if (FLocation->Position() != P::dapCustom || !FAlertWindow) return;
  const TPoint place = FAlertWindow->BoundsRect().TopLeft();
  const TLiveGuard alive(this);
  const unsigned executions = FExecutions;
  FLocation->SetTop(place.Y);
  // A showing the handler began has a place of its own.
  if (alive && FExecutions == executions) FLocation->SetLeft(place.X);
}

// OnClose, known to be running until it ends (also when it fails) or a
// handler begins a showing.
void TLaDesktopAlert::ReportClose() {
  const TLiveGuard alive(this);
  const bool outer = std::exchange(FReportingClose, true);
  const TScopeExit reported([&] {
    if (alive) FReportingClose = outer;
  });
  DoClose();
}

// The release holds links that read null once their object is gone: a
// handler of the window's own closing (its OnHide) may free the window
// before the release comes, and the alert's user may free the alert; what
// is left still goes.
void TLaDesktopAlert::ReleaseLater(TLaFormDesktopAlert* Window) {
  EventLoop::PostToMainThread(
      [window = TWeakRef<TLaFormDesktopAlert>(Window), alert = TWeakRef<TLaDesktopAlert>(this)] {
        if (window) {
          if (window->Owner()) window->Owner()->RemoveComponent(window);
          window->Release();
        }
        delete alert.Get();
      });
}

void TLaDesktopAlert::WindowMoved() {
  if (FLocation->AlwaysResetPosition() || FLocation->Position() == P::dapCustom) return;
  const TLiveGuard alive(this);
  Stack()->Remove(FAlertWindow);
  if (alive) FLocation->SetPosition(P::dapCustom);
}

void TLaDesktopAlert::MessageClicked() {
  if (!OnMessageClick || !FOptions.Contains(TLaDesktopAlertOption::daoCanClick)) return;
  FAlertWindow->HoldingTheHide([this] { Fire(OnMessageClick, this); });
}
