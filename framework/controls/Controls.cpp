#include "framework/controls/Controls.h"

#include <cstdlib>
#include <unordered_map>

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "framework/controls/ActnList.h"
#include "framework/controls/internal/BackBuffer.h"
#include "framework/controls/internal/ControlsInternal.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Menus.h"
#include "framework/controls/WinApi.h"
#include "framework/core/Reader.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/controls/internal/WindowHost.h"

TMouse* Mouse = new TMouse();

// ---------------------------------------------------------------------------
// TSizeConstraints

const TMetaClass* TSizeConstraints::StaticClass() {
  using C = TSizeConstraints;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("MaxHeight", &C::MaxHeight, &C::SetMaxHeight).Default(0),
      Published("MaxWidth", &C::MaxWidth, &C::SetMaxWidth).Default(0),
      Published("MinHeight", &C::MinHeight, &C::SetMinHeight).Default(0),
      Published("MinWidth", &C::MinWidth, &C::SetMinWidth).Default(0),
  });
  return &Class;
}

void TSizeConstraints::SetLimit(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Changed();
}

// The handler may free the control, and these constraints with it.
void TSizeConstraints::Changed() {
  const TLiveGuard alive(this);
  Fire(OnChange, this);
  if (alive && FControl) FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
}

void TSizeConstraints::AssignFrom(const TPersistent* Source) {
  auto* other = dynamic_cast<const TSizeConstraints*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  FMinWidth = other->FMinWidth;
  FMaxWidth = other->FMaxWidth;
  FMinHeight = other->FMinHeight;
  FMaxHeight = other->FMaxHeight;
  Changed();
}

void TSizeConstraints::Apply(int& Width, int& Height) const {
  if (FMaxWidth > 0) Width = std::min(Width, FMaxWidth);
  if (FMinWidth > 0) Width = std::max(Width, FMinWidth);
  if (FMaxHeight > 0) Height = std::min(Height, FMaxHeight);
  if (FMinHeight > 0) Height = std::max(Height, FMinHeight);
}

// ---------------------------------------------------------------------------
// TControl: life cycle

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints([this] { return new TSizeConstraints(this); }) {
  WindowProc = [this](TMessage& Message) { WndProc(Message); };
  FControlStyle = {TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csClickEvents, TControlStyleFlag::csSetCaption,
                   TControlStyleFlag::csDoubleClicks};
  FFont.MakeWith([this] {
    auto* part = new TFont();
    part->OnChange = [this](TObject*) {
      if (!FAdoptingFont) FParentFont = false;
      Perform(CM_FONTCHANGED);
    };
    return part;
  });
}

TControl::~TControl() {
  Destroying();
  ControlDestroyed(this);
  ControlDockGone(this);
  // The window goes before the parent hears of the leaving, as a windowed
  // control's does: the parent's handlers may free it, and its window
  // takes ours along.
  DestroyWindowHost();
  if (FParent) FParent->RemoveControl(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) FPopupMenu.Forget(AComponent);
}

void TControl::Loaded() {
  TComponent::Loaded();
  UpdateAnchorRules();
  // Sizing to the content may reach a resize handler that frees the control.
  const TLiveGuard alive(this);
  if (FAutoSize) AdjustSize();
  if (alive) RequestParentAlign();
}

// Joining the parent may reach a handler that frees the control; the reader
// then finds it gone and stops.
void TControl::ReadState(TReader* Reader) {
  const TLiveGuard alive(this);
  if (auto* parent = dynamic_cast<TWinControl*>(Reader->Parent())) SetParent(parent);
  if (alive) TComponent::ReadState(Reader);
}

namespace {

// A request made of a control (a place, a parent) while a handler that
// fulfilling an earlier one calls out to may make another: the later
// request stands, even one for what the control still has, so the earlier
// one stops. Counted by control while any request of the kind is under way;
// the latest wish is kept for the earlier one to honour.
template <typename TWish>
class TLaterRequest {
 public:
  TLaterRequest(const TControl* Control, TWish Wish) : FControl(Control) {
    TRecord& record = Records()[Control];
    ++record.Open;
    FAsked = ++record.Asked;
    record.Latest = std::move(Wish);
  }
  ~TLaterRequest() {
    const auto at = Records().find(FControl);
    if (--at->second.Open == 0) Records().erase(at);
  }
  TLaterRequest(const TLaterRequest&) = delete;
  TLaterRequest& operator=(const TLaterRequest&) = delete;
  bool Overtaken() const { return Records().at(FControl).Asked != FAsked; }
  const TWish& Latest() const { return Records().at(FControl).Latest; }

 private:
  struct TRecord {
    int Open = 0;
    int Asked = 0;
    TWish Latest{};
  };
  static std::unordered_map<const TControl*, TRecord>& Records() {
    static std::unordered_map<const TControl*, TRecord> records;
    return records;
  }
  const TControl* FControl;
  int FAsked = 0;
};

struct TNoWish {};
using TPlacing = TLaterRequest<TNoWish>;

// The parent asked for, while it lives (none is a parent too).
struct TParentWish {
  TWinControl* Parent = nullptr;
  TLiveGuard Alive{nullptr};
  bool Stands() const { return !Parent || Alive; }
};
using TParenting = TLaterRequest<TParentWish>;

}  // namespace

// The old parent's layout without the control, its focus leaving and its
// window hiding may free it, or the new parent, or ask for another parent
// (none, the one it is leaving, the one it is coming to): that later
// request stands, and the move under way ends in the parent it names.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  const TParenting parenting(this, {AParent, TLiveGuard(AParent)});
  if (FParent == AParent) return;
  const TLiveGuard alive(this);
  if (FParent) FParent->RemoveControl(this);
  if (!alive) return;
  const TParentWish& wish = parenting.Latest();
  if (!FParent && wish.Parent && wish.Stands()) wish.Parent->InsertControl(this);
}

// ---------------------------------------------------------------------------
// TControl: geometry

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const TPlacing placing(this, {});
  FConstraints->Apply(AWidth, AHeight);
  const bool moved = ALeft != FLeft || ATop != FTop;
  const bool sized = AWidth != FWidth || AHeight != FHeight;
  if (!moved && !sized) return;
  const TWindowPos pos{ALeft, ATop, AWidth, AHeight, (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE)};
  // A window procedure in front of ours, OnResize and the parent's layout
  // may each free the control, or ask for another place, which stands.
  const TLiveGuard alive(this);
  Perform(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (!alive || placing.Overtaken()) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FHost) UpdateHostGeometry();
  if (!alive) return;
  if (!FParent || !FParent->FAligning) UpdateAnchorRules();
  if (sized) Perform(WM_SIZE, FHost ? FHost->SizeKind() : SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
  if (alive && moved) Perform(WM_MOVE, 0, MakeLParam(FLeft, FTop));
  if (!alive) return;
  RequestParentAlign();
  if (alive && FParent) FParent->ChildLayoutChanged(this);
}

void TControl::RequestParentAlign() {
  if (FParent && !FParent->FAligning && (FAlign != TAlign::alNone || !FAnchors.Contains(TAnchorKind::akLeft) ||
                                         !FAnchors.Contains(TAnchorKind::akTop)))
    FParent->Realign();
}

void TControl::UpdateAnchorRules() {
  if (!FParent) return;
  FAnchorBounds = BoundsRect();
  FAnchorParentSize = {FParent->ClientWidth(), FParent->ClientHeight()};
  FAnchorRulesValid = true;
}

TRect TControl::GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientSize(const TSize& Value) {
  const TRect client = ClientRect();
  SetBounds(FLeft, FTop, FWidth - client.Width() + Value.cx, FHeight - client.Height() + Value.cy);
}

void TControl::SetClientWidth(int Value) { SetClientSize({Value, ClientHeight()}); }
void TControl::SetClientHeight(int Value) { SetClientSize({ClientWidth(), Value}); }

TPoint TControl::ClientOrigin() const {
  const TPoint offset = ClientOffset();
  if (!FParent || (FHost && FHost->Widget()->isWindow())) {
    if (FHost) return FromQPoint(FHost->Widget()->mapToGlobal(ToQPoint(offset)));
    return {FLeft + offset.X, FTop + offset.Y};
  }
  const TPoint parentOrigin = FParent->ClientOrigin();
  return {parentOrigin.X + FLeft + offset.X, parentOrigin.Y + FTop + offset.Y};
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
  const TPoint origin = ClientOrigin();
  return {P.X + origin.X, P.Y + origin.Y};
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
  const TPoint origin = ClientOrigin();
  return {P.X - origin.X, P.Y - origin.Y};
}

TPoint TControl::ClientToParent(const TPoint& P, const TWinControl* AParent) const {
  if (!AParent) AParent = FParent;
  TPoint result = P;
  for (const TControl* control = this; control != AParent; control = control->FParent) {
    if (!control->FParent) throw EInvalidOperation(Format("'%s' is not a parent of '%s'", {AParent ? AParent->Name() : String(), Name()}));
    const TPoint offset = control->ClientOffset();
    result.X += control->FLeft + offset.X;
    result.Y += control->FTop + offset.Y;
  }
  return result;
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  const TAlign old = FAlign;
  FAlign = Value;
  if (old == TAlign::alClient || Value == TAlign::alClient || Value == TAlign::alNone) UpdateAnchorRules();
  if (FParent) FParent->Realign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

bool TControl::CanAutoSize(int&, int&) { return false; }

void TControl::AdjustSize() {
  if (!FAutoSize || IsLoading()) return;
  int width = FWidth;
  int height = FHeight;
  if (CanAutoSize(width, height)) SetBounds(FLeft, FTop, width, height);
}

// Only an aligned child's place may follow its order (where it ties with
// another in the framework's layout, or by a parent's own layout): moving
// any other in the order lays out nothing, so bringing many drawn children
// to the front in turn no longer places every child again for each.
void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  if (!dynamic_cast<TWinControl*>(this)) BringWindowlessWidgetToFront(this);
  else if (FHost) FHost->Widget()->raise();
  if (FAlign != TAlign::alNone) FParent->Realign();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  if (auto* windowed = dynamic_cast<TWinControl*>(this)) SendWindowedWidgetToBack(windowed);
  else if (FHost) FHost->Widget()->lower();
  if (FAlign != TAlign::alNone) FParent->Realign();
}

// ---------------------------------------------------------------------------
// TControl: state

// The notices reach handlers (OnShow, OnHide) that may free the control.
void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  const TLiveGuard alive(this);
  VisibleChanging();
  if (!alive) return;
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
  if (!alive) return;
  UpdateHostVisibility();
  if (!alive) return;
  // The parent's layout fires its children's OnResize, which may free this.
  if (FParent && FAlign != TAlign::alNone) FParent->Realign();
  if (!alive) return;
  if (FParent) FParent->ChildLayoutChanged(this);
  if (alive) UpdateShowing();
}

bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::UpdateShowing() {
  const bool showing = Showing();
  if (showing == FShowingSent) return;
  FShowingSent = showing;
  Perform(CM_SHOWINGCHANGED);
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  const TLiveGuard alive(this);
  UpdateHostEnabled();
  if (alive) Perform(CM_ENABLEDCHANGED);
}

void TControl::CMEnabledChanged(TMessage& Message) {
  Invalidate();
  DefaultHandler(Message);
}

void TControl::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  Perform(CM_TEXTCHANGED);
}

namespace {

// ShowHint and BiDiMode follow the parent's while their ParentX is on: a
// value of the control's own ends the following, and following again takes
// the parent's value.
template <typename V>
void SetOwnValue(TControl& Control, V& Field, bool& Follows, V Value, unsigned Changed) {
  Follows = false;
  if (Field == Value) return;
  Field = Value;
  Control.Perform(Changed);
}

void SetFollowsParent(TControl& Control, bool& Follows, bool Value, unsigned ParentChanged) {
  if (Follows == Value) return;
  Follows = Value;
  if (Value && Control.Parent()) Control.Perform(ParentChanged);
}

// False when the change notice freed the control.
template <typename V>
bool TakeParentValue(TControl& Control, V& Field, bool Follows, V (TControl::*Get)() const, unsigned Changed) {
  const TControl* parent = Control.Parent();
  if (!Follows || !parent || Field == (parent->*Get)()) return true;
  Field = (parent->*Get)();
  const TLiveGuard alive(&Control);
  Control.Perform(Changed);
  return alive.Alive();
}

}  // namespace

void TControl::SetShowHint(bool Value) { SetOwnValue(*this, FShowHint, FParentShowHint, Value, CM_SHOWHINTCHANGED); }

void TControl::SetParentShowHint(bool Value) {
  SetFollowsParent(*this, FParentShowHint, Value, CM_PARENTSHOWHINTCHANGED);
}

void TControl::CMParentShowHintChanged(TMessage& Message) {
  if (TakeParentValue(*this, FShowHint, FParentShowHint, &TControl::ShowHint, CM_SHOWHINTCHANGED))
    DefaultHandler(Message);
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  if (Value) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode Value) { SetOwnValue(*this, FBiDiMode, FParentBiDiMode, Value, CM_BIDIMODECHANGED); }

void TControl::SetParentBiDiMode(bool Value) {
  SetFollowsParent(*this, FParentBiDiMode, Value, CM_PARENTBIDIMODECHANGED);
}

void TControl::CMParentBiDiModeChanged(TMessage& Message) {
  if (TakeParentValue(*this, FBiDiMode, FParentBiDiMode, &TControl::BiDiMode, CM_BIDIMODECHANGED))
    DefaultHandler(Message);
}

// The change notices these send reach window procedures put in front of
// ours, which may free the control.
void TControl::CMParentColorChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  if (FParentColor && FParent && FColor != FParent->Color()) {
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
  }
  if (alive) DefaultHandler(Message);
}

void TControl::CMParentFontChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  if (FParentFont && FParent) {
    FAdoptingFont = true;
    try {
      FFont->Assign(FParent->Font());
    } catch (...) {
      if (alive) FAdoptingFont = false;
      throw;
    }
    if (!alive) return;
    FAdoptingFont = false;
  }
  DefaultHandler(Message);
}

void TControl::CMColorChanged(TMessage& Message) {
  Invalidate();
  DefaultHandler(Message);
}

void TControl::CMFontChanged(TMessage& Message) {
  if (FHost) FHost->Widget()->setFont(ToScreenQFont(*FFont));
  Invalidate();
  DefaultHandler(Message);
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED);
}

void TControl::CMCursorChanged(TMessage& Message) {
  if (FHost) ApplyCursor(FHost->Widget(), FCursor);
  DefaultHandler(Message);
}

bool TControl::ExecuteAction(TBasicAction* Action) {
  if (!Action->HandlesTarget(this)) return false;
  Action->ExecuteTarget(this);
  return true;
}

void TControl::Invalidate() {
  SurfaceInvalidated(this);
  if (FHost) FHost->Widget()->update();
}

void TControl::Repaint() {
  SurfaceInvalidated(this);
  if (FHost && FHost->Widget()->isVisible()) FHost->Widget()->repaint();
}

void TControl::Update() { Repaint(); }

// ---------------------------------------------------------------------------
// TControl: messages

LRESULT TControl::Perform(unsigned Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0, nullptr};
  DeliverMessage(this, message);
  return message.Result;
}

void DeliverMessage(TControl* Control, TMessage& Message) {
  // From a copy, as every event: a procedure in front of ours may free the
  // control, or put another in its place, while it runs.
  const TWndMethod procedure = Control->WindowProc;
  procedure(Message);
}

LRESULT TControl::PerformParent(unsigned Msg, WPARAM WParam, LPARAM LParam) {
  return FParent ? FParent->Perform(Msg, WParam, LParam) : 0;
}

void TControl::SendToChildren(unsigned Msg, WPARAM WParam, LPARAM LParam) {
  auto* container = dynamic_cast<TWinControl*>(this);
  if (!container) return;
  ForEachLiving(container->FControls, [&](TControl* child) { child->Perform(Msg, WParam, LParam); }, this);
}

void TControl::WndProc(TMessage& Message) {
  if (DragSourceHandles(this, Message)) return;
  const bool tellsDockSite = Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_VISIBLECHANGED;
  if (!tellsDockSite) return Dispatch(Message);
  const TLiveGuard alive(this);
  Dispatch(Message);
  if (alive && FHostDockSite) NotifyDockHost(this, Message);
}

// A message made from a Qt event gets the widget's own handling of it.
void TControl::DefaultHandler(TMessage& Message) {
  TNativeEvent* native = Message.Native;
  if (!native) return;
  native->DefaultWanted = true;
  if (native->DeferDefault || native->DefaultDone || !FHost) return;
  native->DefaultDone = true;
  native->Event->accept();
  native->Handled = FHost->NativeEvent(native->Event) && native->Event->isAccepted();
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message);
    case WM_ERASEBKGND: return WMEraseBkgnd(Message);
    case WM_NCHITTEST: return WMNCHitTest(Message);
    case WM_LBUTTONDOWN: return WMLButtonDown(Message);
    case WM_LBUTTONUP: return WMLButtonUp(Message);
    case WM_LBUTTONDBLCLK: return WMLButtonDblClk(Message);
    case WM_RBUTTONDOWN: return WMRButtonDown(Message);
    case WM_RBUTTONUP: return WMRButtonUp(Message);
    case WM_RBUTTONDBLCLK: return WMRButtonDblClk(Message);
    case WM_MBUTTONDOWN: return WMMButtonDown(Message);
    case WM_MBUTTONUP: return WMMButtonUp(Message);
    case WM_MBUTTONDBLCLK: return WMMButtonDblClk(Message);
    case WM_MOUSEMOVE: return WMMouseMove(Message);
    case WM_MOUSEWHEEL: return WMMouseWheel(Message);
    case WM_SIZE: return WMSize(Message);
    case WM_MOVE: return WMMove(Message);
    case WM_TIMER: return WMTimer(Message);
    case WM_SETCURSOR: return WMSetCursor(Message);
    case WM_CAPTURECHANGED: return WMCaptureChanged(Message);
    case WM_CANCELMODE: return WMCancelMode(Message);
    case WM_CONTEXTMENU: return WMContextMenu(Message);
    case CM_MOUSEENTER: return CMMouseEnter(Message);
    case CM_MOUSELEAVE: return CMMouseLeave(Message);
    case CM_ENABLEDCHANGED: return CMEnabledChanged(Message);
    case CM_VISIBLECHANGED: return CMVisibleChanged(Message);
    case CM_SHOWINGCHANGED: return CMShowingChanged(Message);
    case CM_FONTCHANGED: return CMFontChanged(Message);
    case CM_COLORCHANGED: return CMColorChanged(Message);
    case CM_PARENTCOLORCHANGED: return CMParentColorChanged(Message);
    case CM_PARENTFONTCHANGED: return CMParentFontChanged(Message);
    case CM_PARENTSHOWHINTCHANGED: return CMParentShowHintChanged(Message);
    case CM_SHOWHINTCHANGED: return CMShowHintChanged(Message);
    case CM_BIDIMODECHANGED: return CMBiDiModeChanged(Message);
    case CM_PARENTBIDIMODECHANGED: return CMParentBiDiModeChanged(Message);
    case CM_TEXTCHANGED: return CMTextChanged(Message);
    case CM_CURSORCHANGED: return CMCursorChanged(Message);
    case CM_HINTSHOW: return CMHintShow(Message);
    case CM_HITTEST: return CMHitTest(Message);
    case CM_SYSCOLORCHANGE: return CMSysColorChange(Message);
    case CM_BUTTONPRESSED: return CMButtonPressed(Message);
    case CM_CANCELMODE: return CMCancelMode(Message);
    case CM_DIALOGCHAR: return CMDialogChar(Message);
    case CM_DIALOGKEY: return CMDialogKey(Message);
    case CM_FOCUSCHANGED: return CMFocusChanged(Message);
    case WM_PRINTCLIENT: return WMPrintClient(Message);
    default: return DefaultHandler(Message);
  }
}

// ---------------------------------------------------------------------------
// TControl: painting

// A canvas in WParam gets the client area. The widget of a control without
// a window of its own paints nothing: the parent paints the control on its
// surface, and the widget lets that show through.
void TControl::WMPaint(TMessage& Message) {
  if (Message.WParam != 0) {
    PaintTo(reinterpret_cast<TCanvas*>(Message.WParam));
    return;
  }
  if (Message.Native) Message.Native->DefaultDone = true;
}

// The background and the paint may reach handlers that free the control:
// the paint ends there, and the callers up the chain look again.
void TControl::PaintTo(TCanvas* DC) {
  const TLiveGuard alive(this);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC));
  if (alive) PaintWindow(DC);
}

// Every paint handler of a control that paints itself runs here. DC belongs
// to the paint, not to the control, so its state is given back whatever the
// handler freed; the control's own state only while the control lives.
void TPaintingCanvas::PaintOn(TCanvas* DC, const std::function<void()>& Paint) {
  FCanvas->Font()->Assign(FControl->Font());
  const int saved = SaveDC(DC);
  DC->Font()->Assign(FControl->Font());
  DC->Brush()->SetColor(FControl->Color());
  DC->Brush()->SetStyle(bsSolid);
  FActive = DC;
  const TLiveGuard alive(FControl);
  const TScopeExit restore([&] {
    if (alive) FActive = nullptr;
    RestoreDC(DC, saved);
  });
  Paint();
}

void TControl::WMNCHitTest(TMessage& Message) {
  Message.Result = HTCLIENT;
  if (Message.Native) Message.Native->DefaultWanted = true;
}

void TControl::CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

// As the window system's default handling does, the parent is asked first:
// one that shows a cursor of its own over a part of it (a status bar's size
// grip) shows it over the children lying there too, drawn ones included.
// The parent's handler may free this control.
void TControl::WMSetCursor(TMessage& Message) {
  const TLiveGuard alive(this);
  if (FParent) Message.Result = FParent->Perform(WM_SETCURSOR, Message.WParam, Message.LParam);
  if (alive && Message.Result == 0) DefaultHandler(Message);
}

void TControl::WMCancelMode(TMessage& Message) {
  if (MouseCapture()) SetMouseCapture(false);
  DefaultHandler(Message);
}

// ---------------------------------------------------------------------------
// TControl: mouse

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  if (MouseCapture() == Value) return;
  SetCaptureControl(Value ? this : nullptr);
}

// Taking or letting go of the capture tells the window procedures of the
// capture's holders (WM_CAPTURECHANGED), and a hook there may free this
// control: the press or release then ends.
void TControl::DispatchMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double) {
  const TWMMouse mouse = AsMouse(Message);
  TShiftState shift = KeysToShiftState(mouse.Keys);
  if (Double) shift.Include(TShiftStateFlag::ssDouble);
  const TLiveGuard alive(this);
  if (Down) {
    if (FControlStyle.Contains(TControlStyleFlag::csCaptureMouse)) SetMouseCapture(true);
    if (!alive) return;
    if (Button == TMouseButton::mbLeft && FDragMode == TDragMode::dmAutomatic && !Double) BeginDrag(false);
    if (!alive) return;
    if (Button == TMouseButton::mbLeft) {
      FControlState.Include(TControlStateFlag::csLButtonDown);
      // The press of a double click is no new click.
      if (!Double && FControlStyle.Contains(TControlStyleFlag::csClickEvents))
        FControlState.Include(TControlStateFlag::csClicked);
    }
    DefaultHandler(Message);
    if (alive && Double) DblClick();
    if (alive) MouseDown(Button, shift, mouse.XPos, mouse.YPos);
    return;
  }
  if (FControlStyle.Contains(TControlStyleFlag::csCaptureMouse)) SetMouseCapture(false);
  if (!alive) return;
  const bool clicked = Button == TMouseButton::mbLeft && FControlState.Contains(TControlStateFlag::csClicked);
  if (Button == TMouseButton::mbLeft) {
    FControlState.Exclude(TControlStateFlag::csLButtonDown);
    FControlState.Exclude(TControlStateFlag::csClicked);
  }
  DefaultHandler(Message);
  if (alive && clicked && ClientRect().Contains(mouse.Pos())) Click();
  if (alive) MouseUp(Button, shift, mouse.XPos, mouse.YPos);
}

void TControl::WMLButtonDown(TMessage& Message) { DispatchMouseButton(Message, TMouseButton::mbLeft, true, false); }
void TControl::WMLButtonUp(TMessage& Message) { DispatchMouseButton(Message, TMouseButton::mbLeft, false, false); }
void TControl::WMRButtonDown(TMessage& Message) { DispatchMouseButton(Message, TMouseButton::mbRight, true, false); }
// The release of the right button asks for the context menu.
void TControl::WMRButtonUp(TMessage& Message) {
  const TLiveGuard alive(this);
  DispatchMouseButton(Message, TMouseButton::mbRight, false, false);
  if (alive) Perform(WM_CONTEXTMENU, 0, PointToLParam(ClientToScreen(AsMouse(Message).Pos())));
}
void TControl::WMMButtonDown(TMessage& Message) { DispatchMouseButton(Message, TMouseButton::mbMiddle, true, false); }
void TControl::WMMButtonUp(TMessage& Message) { DispatchMouseButton(Message, TMouseButton::mbMiddle, false, false); }

// Without csDoubleClicks a double click arrives as a second press.
void TControl::WMLButtonDblClk(TMessage& Message) {
  DispatchMouseButton(Message, TMouseButton::mbLeft, true, FControlStyle.Contains(TControlStyleFlag::csDoubleClicks));
}
void TControl::WMRButtonDblClk(TMessage& Message) {
  DispatchMouseButton(Message, TMouseButton::mbRight, true, FControlStyle.Contains(TControlStyleFlag::csDoubleClicks));
}
void TControl::WMMButtonDblClk(TMessage& Message) {
  DispatchMouseButton(Message, TMouseButton::mbMiddle, true, FControlStyle.Contains(TControlStyleFlag::csDoubleClicks));
}

void TControl::WMMouseMove(TMessage& Message) {
  const TLiveGuard alive(this);
  DefaultHandler(Message);
  const TWMMouse mouse = AsMouse(Message);
  if (alive) MouseMove(KeysToShiftState(mouse.Keys), mouse.XPos, mouse.YPos);
}

void TControl::WMMouseWheel(TMessage& Message) {
  const TWMMouseWheel wheel = AsMouseWheel(Message);
  const TLiveGuard alive(this);
  if (DoMouseWheel(KeysToShiftState(wheel.Keys), wheel.WheelDelta, wheel.ScreenPos) || !alive) {
    Message.Result = 1;
    return;
  }
  // A native control scrolls itself; what nobody takes goes to the parent.
  if (Message.Native) {
    DefaultHandler(Message);
    if (Message.Native->Handled || !alive) return;
  }
  if (FParent) Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnMouseDown, this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnMouseUp, this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  Fire(OnMouseMove, this, Shift, X, Y);
}

// OnMouseWheel sees each turn as it comes. The up and down events come once
// per whole notch: fine turns (touchpads, smooth wheels) add up until they
// make one, and a turn of several notches counts for each of them.
// A handler that frees the control ends the turn as handled.
bool TControl::DoMouseWheel(TShiftState Shift, int Delta, TPoint MousePos) {
  const TLiveGuard alive(this);
  bool handled = false;
  Fire(OnMouseWheel, this, Shift, Delta, MousePos, handled);
  if (handled || !alive) return true;
  FWheelAccumulator += Delta;
  while (std::abs(FWheelAccumulator) >= WheelDelta) {
    const bool down = FWheelAccumulator < 0;
    FWheelAccumulator += down ? WheelDelta : -WheelDelta;
    handled = down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    if (!alive) return true;
  }
  return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  Fire(OnMouseWheelDown, this, Shift, MousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  Fire(OnMouseWheelUp, this, Shift, MousePos, handled);
  return handled;
}

// The notice reaches the control itself (LParam = the control) and then
// travels up the parents, so containers learn which child the mouse is over.
void TControl::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  if (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) DoMouseEnter();
  if (alive && FParent)
    FParent->Perform(CM_MOUSEENTER, 0, Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  if (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) DoMouseLeave();
  if (alive && FParent)
    FParent->Perform(CM_MOUSELEAVE, 0, Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::DoMouseEnter() {
  Fire(OnMouseEnter, this);
}

void TControl::DoMouseLeave() {
  Fire(OnMouseLeave, this);
}

void TControl::Click() {
  if (OnClick) Fire(OnClick, this);
  else if (FActionLink) FActionLink->Execute(this);
}

void TControl::DblClick() {
  Fire(OnDblClick, this);
}

void TControl::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);
  DefaultHandler(Message);
  if (alive) Resize();
}

void TControl::Resize() {
  Fire(OnResize, this);
}

// ---------------------------------------------------------------------------
// TControl: the widget

// A control's widget is made together with its parent's: it exists whenever
// the parent's does. None when making the windows freed this control.
HWND TControl::WindowHostNeeded() {
  if (FHost || !FParent) return FHost;
  const TLiveGuard alive(this);
  FParent->HandleNeeded();
  return alive ? FHost : nullptr;
}

void TControl::CreateHostNow() {
  GuiApplicationNeeded();
  FHost = CreateWindowHost();
  ConfigureWindowHost();
}

HWND TControl::CreateWindowHost() {
  QWidget* parentWidget = FParent && FParent->WindowHost() ? FParent->WindowHost()->Widget() : nullptr;
  return new TPlainHost(this, parentWidget);
}

void TControl::ConfigureWindowHost() {
  QWidget* widget = FHost->Widget();
  widget->setObjectName(ToQString(Name()));
  widget->setMouseTracking(true);
  widget->setAttribute(Qt::WA_Hover, false);
  ApplyCursor(widget, FCursor);
  widget->setFont(ToScreenQFont(*FFont));
  // The window placed reaches window procedures put in front of ours, which
  // may free this control.
  const TLiveGuard alive(this);
  UpdateHostGeometry();
  if (alive) UpdateHostEnabled();
  if (alive) UpdateHostVisibility();
}

void TControl::DestroyWindowHost() {
  if (!FHost) return;
  HWND host = FHost;
  FHost = nullptr;
  host->Detach();
  host->Dispose();
}

void TControl::UpdateHostGeometry() {
  if (!FHost) return;
  // A window of its own (a popup with a parent too) sits at screen coordinates.
  const TPoint offset = FParent && !FHost->Widget()->isWindow() ? FParent->ClientOffset() : TPoint{};
  FHost->Widget()->setGeometry(FLeft + offset.X, FTop + offset.Y, std::max(FWidth, 0), std::max(FHeight, 0));
}

// Qt leaves the keyboard focus on a hidden widget when no other widget
// takes it, and keys would still reach the hidden control: a hidden window
// lets go of the focus it or a child of it held. Hiding moves the focus,
// whose handlers may free this control or make its window again.
void TControl::UpdateHostVisibility() {
  if (!FHost) return;
  const bool visible = FVisible;
  const QPointer<QWidget> widget = FHost->Widget();
  const TLiveGuard alive(this);
  widget->setVisible(visible);
  if (visible || !alive || !widget) return;
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == widget || widget->isAncestorOf(focus))) focus->clearFocus();
}

void TControl::UpdateHostEnabled() {
  if (FHost) FHost->Widget()->setEnabled(FEnabled);
}

// ---------------------------------------------------------------------------
// TCustomControl, TGraphicControl


String GetShortHint(const String& Hint) {
  const auto bar = Hint.find('|');
  return bar == String::npos ? Hint : Hint.substr(0, bar);
}

String GetLongHint(const String& Hint) {
  const auto bar = Hint.find('|');
  return bar == String::npos ? Hint : Hint.substr(bar + 1);
}

void TGraphicControl::ConfigureWindowHost() {
  TControl::ConfigureWindowHost();
  QWidget* widget = WindowHost()->Widget();
  widget->setFocusPolicy(Qt::NoFocus);
  widget->setAutoFillBackground(false);
  widget->setAttribute(Qt::WA_NoSystemBackground, true);
  PlaceWindowlessWidget(this);
}

// ---------------------------------------------------------------------------
// TControlCanvas

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::FreeHandle() {
  if (HandleAllocated()) DestroyHandle();
}

void TControlCanvas::DestroyHandle() {
  SetPainter(nullptr);
  if (FBuffer) std::exchange(FBuffer, nullptr)->Detach(this);
}

// Outside painting the canvas draws on the surface of the control's window,
// or of its parent's at the control's place, through the painter that
// surface keeps for such drawing.
void TControlCanvas::CreateHandle() {
  TControl* control = FControl;
  auto* windowed = dynamic_cast<TWinControl*>(control);
  TWinControl* owner = windowed ? windowed : control ? control->Parent() : nullptr;
  if (!owner || !owner->HandleAllocated()) return;
  TBackBuffer& buffer = owner->BackBuffer();
  const TColor colour = owner->Color() == clNone ? clWhite : owner->Color();
  buffer.Image(owner->WindowHost()->Widget()->size(), ToQColor(colour));
  const TPoint inParent = windowed ? TPoint{} : control->BoundsRect().TopLeft();
  const TPoint offset = owner->ClientOffset();
  QPainter& painter = buffer.OutsidePainter();
  painter.resetTransform();
  painter.translate(offset.X + inParent.X, offset.Y + inParent.Y);
  painter.setClipping(true);
  painter.setClipRect(QRect(0, 0, control->ClientWidth(), control->ClientHeight()));
  buffer.Attach(this);
  FBuffer = &buffer;
  SetPainter(&painter);
}

void TControlCanvas::Changed() {
  TCanvas::Changed();
  if (FBuffer && FControl) SurfaceDrawnOutsidePaint(FControl);
}
