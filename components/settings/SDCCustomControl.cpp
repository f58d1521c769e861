/*
 * Implements the windowed base control. Painting fills the background from the theme, the parent's
 * background or the face colour, then draws the frames. Theme handles open when the window is
 * created or the theme changes, and close when the window is destroyed and in the destructor.
 * Window messages drive the state: focus changes post private gained and lost notices, enter and
 * exit switch the flat frame, and move and size repaint buffers and backgrounds. The non-client
 * hit test turns client hits into sizing or caption codes for run-time moving. Handlers that run
 * user code hold a TLiveGuard and stop once the control is freed.
 */
#include "components/settings/SDCCustomControl.h"

#include <vector>

#include "components/settings/SDCApplication.h"
#include "components/settings/SDCCont.h"
#include "components/settings/SDCHitTestRoutines.h"
#include "framework/controls/ParentBackground.h"
#include "framework/graphics/GdiDraw.h"

TSDCCustomControl::TSDCCustomControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      FImageSource(this, [this] { ImageChanged(); }),
      FBitmapEffect(std::make_unique<TSDCBitmapEffectObject>()) {
  // Changes to the effect repaint the face; image source changes go through ImageChanged.
  FBitmapEffect->OnChange = [this](TObject*) { RefreshFace(); };
  TControlStyle style = ControlStyle();
  style.Include(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
  // The default size is 100 by 40 at the current position.
  SetBounds(Left(), Top(), 100, 40);
  SetTabStop(false);
}

TSDCCustomControl::~TSDCCustomControl() {
  // Unhooks the handler so the effect no longer calls RefreshFace on this control while it is
  // destroyed.
  FBitmapEffect->OnChange = nullptr;
  // A control freed with its window open never gets DestroyWnd.
  CloseThemeHandles();
}

int TSDCCustomControl::QueryInterface(const TGUID& IID, void** Obj) {
  // IInterface is answered through the ISDCBackground base, so every query for it gets the same
  // pointer.
  if (AnswerInterface<ISDCThemeSupport>(this, IID, Obj) || AnswerInterface<ISDCControlState>(this, IID, Obj) ||
      AnswerInterface<ISDCBackground>(this, IID, Obj) || AnswerInterface<ISDCMovableControl>(this, IID, Obj) ||
      AnswerInterface<IInterface>(static_cast<ISDCBackground*>(this), IID, Obj))
    return S_OK;
  return E_NOINTERFACE;
}

void TSDCCustomControl::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  FlatChanged();
  // Turning flat on shows the inactive frame at once; turning it off draws the full active frame.
  if (FFlat)
    DrawInactiveFrame();
  else
    DrawActiveFrame();
}

void TSDCCustomControl::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  // Without csOpaque the framework paints what lies behind the control; the recreate lets
  // CreateParams add WS_EX_TRANSPARENT in mode 1.
  TControlStyle style = ControlStyle();
  if (FTransparent)
    style.Exclude(TControlStyleFlag::csOpaque);
  else
    style.Include(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
  Perform(CM_SDCRECREATE);
}

void TSDCCustomControl::SetCtlXP(bool Value) {
  if (Value == FCtlXP) return;
  FCtlXP = Value;
  // UseThemedPainting depends on CtlXP, so the theme handles are reopened.
  ThemeChanged();
}

bool TSDCCustomControl::NoValidImage() const { return !FImageSource.IsValid(); }

void TSDCCustomControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  FImageSource.Notification(AComponent, Operation);
}

bool TSDCCustomControl::IsImageListStored() const { return SDCCont::IsListStoredByName(ImageList()); }

void TSDCCustomControl::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // The read callback casts the list, so a container that is not an image list sets a null list.
  SDCCont::DefineDefaultListRef(Filer, ImageList(), [this](TSDCCustomContainer* List) {
    SetImageList(dynamic_cast<TSDCCustomImageList*>(List));
  });
}

void TSDCCustomControl::Loaded() {
  TCustomControl::Loaded();
  // Once streaming ends, the list and indexes are all set, so the image is looked up once here.
  if (ImageList()) ImageChanged();
}

void TSDCCustomControl::ReleaseRedrawLock(bool Refresh) {
  // Extra releases keep the count at zero. With two locks, the first release with Refresh leaves 1
  // and draws nothing; the second reaches 0 and refreshes.
  if (FRedrawLockCount > 0) --FRedrawLockCount;
  if (FRedrawLockCount == 0 && Refresh) RefreshFace();
}

void TSDCCustomControl::RefreshFace() {
  if (FRedrawAllowed) Invalidate();
}

bool TSDCCustomControl::UseThemedPainting() const {
  // SupportsThemes is false here, so only classes that override it paint themed.
  return SupportsThemes() && SDCApplication()->ThemedDrawing() && GetFaceCtlXP();
}

bool TSDCCustomControl::ThemedTransparent() {
  return GetFaceTransparent() && SDCApplication()->ThemedDrawing() && FCtlXP && !HasBackgroundProvider();
}

bool TSDCCustomControl::ShowsParentBackground() { return GetFaceTransparent() && HasBackgroundProvider(); }

bool TSDCCustomControl::StateFocused() const { return Focused(); }

TBitmap* TSDCCustomControl::BackgroundBitmap() {
  return HasBackgroundProvider() ? SDCBackgroundRoutines::ParentBackgroundBitmap(this) : nullptr;
}

bool TSDCCustomControl::HasBackgroundProvider() { return SDCBackgroundRoutines::HasParentBackground(this); }

bool TSDCCustomControl::PaintBackgroundTo(TCanvas*, const TRect&, const TPoint&) { return false; }

TSDCPalette TSDCCustomControl::BackgroundQuery() { return SDCBackgroundRoutines::ParentBackgroundPalette(this); }

void TSDCCustomControl::RefreshBackground() {
  // Nothing is redrawn while streaming in or while being destroyed.
  if (IsLoading() || IsDestroying()) return;
  // The effect buffer still holds the old background, so it is dropped before the repaint.
  FBitmapEffect->InvalidateBuffer();
  Invalidate();
  SDCBackgroundRoutines::NotifyBackControlsOf(this);
}

// A child's window procedure may free this control or another child: the
// children there when the walk starts hear of it while they and this control
// live.
void TSDCCustomControl::SendToChildren(unsigned Msg) {
  // The child list is copied first so handlers that add or free children do not shift the walk.
  std::vector<TControl*> children;
  for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
  ForEachLiving(children, [Msg](TControl* Child) { Child->Perform(Msg); }, this);
}

void TSDCCustomControl::ThemeChanged() {
  // Closing first keeps open handles from leaking; OpenThemeHandles opens nothing without a window
  // or when themed painting is off.
  CloseThemeHandles();
  OpenThemeHandles();
  Invalidate();
  SendToChildren(CM_SDCTHEMECHANGED);
}

void TSDCCustomControl::OpenThemeHandles() {
  if (!HandleAllocated() || !UseThemedPainting()) return;
  FTheme = OpenThemeData(WindowHost(), ThemeClassName());
  // The status class is needed only for the sizing grip.
  if (FGripSizing) FStatusTheme = OpenThemeData(WindowHost(), "STATUS");
}

void TSDCCustomControl::CloseThemeHandles() {
  if (FTheme) CloseThemeData(FTheme);
  if (FStatusTheme) CloseThemeData(FStatusTheme);
  FTheme = nullptr;
  FStatusTheme = nullptr;
}

void TSDCCustomControl::NotifyMoved() {
  Fire(FOnMove, this);
}

void TSDCCustomControl::Paint() {
  if (IsLoading()) return;
  PaintBackground(Canvas());
  // FPainting lets CanDrawFrame send the frame to the paint's canvas.
  if (!IsDesigning()) {
    FPainting = true;
    DrawInactiveFrame();
    FPainting = false;
    return;
  }
  // At design time a dashed black rectangle marks the bounds, and the pen and brush styles are
  // restored afterwards.
  if (!ShowDesignFrame()) return;
  Canvas()->Pen()->SetStyle(psDash);
  Canvas()->Pen()->SetColor(clBlack);
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Rectangle(ClientRect());
  Canvas()->Pen()->SetStyle(psSolid);
  Canvas()->Brush()->SetStyle(bsSolid);
}

void TSDCCustomControl::PaintBackground(TCanvas* Canvas) {
  // Skipped when the erase already had the theme paint the parent, or when the theme will.
  if (FThemePaintedBackground || (ThemedTransparent() && ThemePaintsBackground())) return;
  // PaintBackgroundTo answers false here, so this class always falls back to a solid fill in the
  // face colour.
  if (ShowsParentBackground() && PaintBackgroundTo(Canvas, ClientRect(), TPoint{})) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(GetFaceColor());
  Canvas->FillRect(ClientRect());
}

int TSDCCustomControl::GetThemePart() const {
  // Later tests override earlier ones: a focused, hot control reports ETS_HOT, and a disabled one
  // ETS_DISABLED whatever else holds.
  int state = ETS_NORMAL;
  if (StateFocused()) state = ETS_FOCUSED;
  if (FMouseAbove) state = ETS_HOT;
  if (ReadOnlyLook()) state = ETS_READONLY;
  if (!Enabled()) state = ETS_DISABLED;
  return state;
}

void TSDCCustomControl::FrameOnWindow(TColor Color, const TRect& R) {
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->Brush()->SetColor(Color);
  Canvas()->FrameRect(R);
}

bool TSDCCustomControl::CanDrawFrame() const { return FPainting || HandleAllocated(); }

void TSDCCustomControl::DrawActiveFrame() {
  if (!CanDrawFrame()) return;
  if (UseThemedPainting()) {
    DrawThemeBackground(FTheme, Canvas(), EP_EDITTEXT, GetThemePart(), ClientRect(), nullptr);
    return;
  }
  TRect r = Rect(0, 0, Width(), Height());
  // Without Ctl3D one frame; with it, a frame offset down-right, a button-face frame offset
  // up-left, then a sunken edge over the whole rectangle.
  if (!Ctl3D()) return FrameOnWindow(clWindowFrame, r);
  FrameOnWindow(clWindowFrame, Rect(1, 1, r.Right, r.Bottom));
  FrameOnWindow(clBtnFace, Rect(0, 0, r.Right - 1, r.Bottom - 1));
  DrawEdge(Canvas(), r, BDR_SUNKENOUTER, BF_RECT);
}

void TSDCCustomControl::DrawInactiveFrame() {
  // Only flat controls get this frame, and not while focused or hovered, when the active frame
  // stands.
  if (!CanDrawFrame() || StateFocused() || !FFlat || FMouseAbove) return;
  if (UseThemedPainting()) {
    DrawThemeBackground(FTheme, Canvas(), EP_EDITTEXT, GetThemePart(), ClientRect(), nullptr);
    return;
  }
  const TRect r = Rect(0, 0, Width(), Height());
  FrameOnWindow(clBtnFace, r);
  if (GetControlCtl3D()) FrameOnWindow(clBtnFace, Rect(1, 1, r.Right - 1, r.Bottom - 1));
}

void TSDCCustomControl::MouseEnter() {
  // OnMouseEnter may free the control, so the state is set only if it still lives.
  const TLiveGuard alive(this);
  Fire(OnMouseEnter, this);
  if (alive) FMouseAbove = true;
}

void TSDCCustomControl::MouseExit() {
  FMouseAbove = false;
  // Leaving restores the flat frame unless the control holds the focus.
  if (FFlat && !FEntered) DrawInactiveFrame();
  Fire(OnMouseExit, this);
}

void TSDCCustomControl::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
  if (FTransparent && FTransparencyMode == 1) Params.ExStyle |= WS_EX_TRANSPARENT;
}

// Making the window reaches window procedures that may free the control.
void TSDCCustomControl::CreateWnd() {
  const TLiveGuard alive(this);
  TCustomControl::CreateWnd();
  // Theme handles need the window, so they open only after it exists.
  if (alive) OpenThemeHandles();
}

void TSDCCustomControl::DestroyWnd() {
  TCustomControl::DestroyWnd();
  CloseThemeHandles();
}

void TSDCCustomControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SDCFOCUSGAINED:
      Fire(OnFocusGained, this);
      return;
    case CM_SDCFOCUSLOST:
      Fire(OnFocusLost, this);
      return;
    case CM_SDCCHILDBACKGROUND:
      // Forwarded only when this control shows the parent's background, since only then do its
      // children's backgrounds change.
      if (ShowsParentBackground()) SendToChildren(CM_SDCREFRESHBACKGROUND);
      return;
    case CM_SDCRECREATE:
      // A hidden or windowless control picks up new params at its next window creation anyway.
      if (Visible() && HandleAllocated()) RecreateWnd();
      return;
    case CM_SDCTHEMECHANGED: ThemeChanged(); return;
    default: TCustomControl::WndProc(Message);
  }
}

void TSDCCustomControl::WMEraseBkgnd(TMessage& Message) {
  // Reset on each erase; PaintBackground reads it to skip its own fill.
  FThemePaintedBackground = false;
  if (FTransparent) {
    if (ThemedTransparent() && ThemePaintsBackground()) {
      Message.Result = 1;
      // Result 1 marks the background as erased even when drawing the parent fails.
      if (DrawParentBackground(this, reinterpret_cast<TCanvas*>(Message.WParam), nullptr, TParentLayers::plBackground))
        FThemePaintedBackground = true;
      return;
    }
    // Mode 1 erases nothing: the window itself is transparent.
    if (FTransparencyMode == 1) {
      Message.Result = 1;
      return;
    }
  }
  // The parent's background is drawn in PaintBackground, so the erase is answered without
  // painting.
  if (ShowsParentBackground()) {
    Message.Result = 1;
    return;
  }
  TCustomControl::WMEraseBkgnd(Message);
}

void TSDCCustomControl::PutOnTop() {
  if (FBringToFront) BringToFront();
}

int TSDCCustomControl::RunTimeHit(const TPoint& P) {
  // Without a grip, the border hit test uses FBorderWidth pixels. With a grip, any point right of
  // and below FaceRect's top-left corner answers HTBOTTOMRIGHT, which is the whole client area
  // while FaceRect is the client rectangle.
  if (FSizable) {
    const TRect face = FaceRect();
    int code = HTNOWHERE;
    if (!FGripSizing)
      code = SDCHitTestRoutines::BorderHitTest(WindowHost(), P, ClientRect(), FBorderWidth);
    else if (P.X >= face.Left && P.Y >= face.Top)
      code = HTBOTTOMRIGHT;
    if (code != HTNOWHERE) {
      PutOnTop();
      return code;
    }
  }
  // Aligned controls are never moved; 0 keeps the framework's HTCLIENT.
  if (Align() != TAlign::alNone) return 0;
  if (!FMovable || !PtInRect(ContentRect(), P)) return 0;
  if (FChildrenBlockMoving && ControlAtPos(P, true)) return 0;
  // FMoving makes the next WMMove fire OnMove.
  FMoving = true;
  // OnMouseMove may free the control; then there is nothing to move.
  const TLiveGuard alive(this);
  MouseMove(TShiftState(), P.X, P.Y);
  if (!alive) return 0;
  PutOnTop();
  // HTCAPTION lets the system drag the control as if by a caption.
  return HTCAPTION;
}

void TSDCCustomControl::WMNCHitTest(TMessage& Message) {
  TCustomControl::WMNCHitTest(Message);
  // Only plain client hits at run time are replaced; border and other hits stay.
  if (FHitTestsOff || IsDesigning() || Message.Result != HTCLIENT) return;
  if (const int hit = RunTimeHit(ScreenToClient(LParamToPoint(Message.LParam)))) Message.Result = hit;
}

// The focus moving runs the enter and exit handlers, which may free the
// control.
void TSDCCustomControl::WMSetFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::WMSetFocus(Message);
  // Posting runs OnFocusGained after the focus change has finished.
  if (alive) PostMessage(Handle(), CM_SDCFOCUSGAINED);
}

void TSDCCustomControl::WMKillFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::WMKillFocus(Message);
  // The handle may already be gone when focus is lost during destruction.
  if (alive && HandleAllocated()) PostMessage(Handle(), CM_SDCFOCUSLOST);
}

void TSDCCustomControl::WMMove(TMessage& Message) {
  TCustomControl::WMMove(Message);
  // Moving changes which part of the parent shows through, so the buffer, the control and its
  // children repaint.
  if (ShowsParentBackground() || (FTransparencyMode == 1 && FTransparent)) {
    FBitmapEffect->InvalidateBuffer();
    Invalidate();
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
  }
  // Only moves begun by the run-time hit test fire OnMove.
  if (!FMoving) return;
  FMoving = false;
  NotifyMoved();
}

// OnResize runs first and may free the control.
void TSDCCustomControl::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::WMSize(Message);
  if (!alive) return;
  FBitmapEffect->InvalidateBuffer();
  // In mode 1 the children learn of the change by message; a control showing the parent's
  // background refreshes itself and its back controls.
  if (FTransparencyMode == 1 && FTransparent) {
    Invalidate();
    SendToChildren(CM_SDCREFRESHBACKGROUND);
  } else if (ShowsParentBackground()) {
    RefreshBackground();
  } else {
    Invalidate();
  }
}

void TSDCCustomControl::WMThemeChanged(TMessage& Message) {
  TCustomControl::WMThemeChanged(Message);
  ThemeChanged();
}

void TSDCCustomControl::CMSysColorChange(TMessage& Message) {
  TCustomControl::CMSysColorChange(Message);
  // A transparent control shows the colours of what lies behind it, so only an opaque one repaints
  // here.
  if (!FTransparent) Invalidate();
}

void TSDCCustomControl::CMEnter(TMessage& Message) {
  FEntered = true;
  // The active frame is drawn before the framework's enter handling runs.
  if (FFlat) DrawActiveFrame();
  TCustomControl::CMEnter(Message);
}

void TSDCCustomControl::CMExit(TMessage& Message) {
  FEntered = false;
  DrawInactiveFrame();
  TCustomControl::CMExit(Message);
}
