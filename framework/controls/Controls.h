#pragma once
// Controls: the visual component classes every window and control derives
// from. A control owns a Qt widget as its window (created when first needed,
// destroyed with the control); Qt's events reach the control as messages
// through WindowProc -> WndProc -> Dispatch, which calls the handler named
// after the message, and a message sent with Perform takes the same path.
// Sizes are pixels of a 96-dpi desktop; rectangles have exclusive Right and
// Bottom.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "framework/controls/ControlsLayer.h"
#include "framework/controls/Messages.h"
#include "framework/core/Classes.h"
#include "framework/core/EnumSet.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Types.h"
#include "framework/graphics/Graphics.h"

// The Qt widget behind a control; its type is internal to the framework.
class TWindowHost;
using HWND = TWindowHost*;

class TControl;
class TWinControl;
class TCustomForm;
class TBasicAction;
class TControlActionLink;
class TPopupMenu;
// The surface a windowed control paints on; internal to the framework.
struct TBackBuffer;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TEnumSet<TAnchorKind>;

enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TEnumSet<TShiftStateFlag>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

enum class TControlStyleFlag {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
  csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
  csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground
};
using TControlStyle = TEnumSet<TControlStyleFlag>;

enum class TControlStateFlag {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating, csPaintCopy,
  csCustomPaint, csDestroyingHandle, csDocking
};
using TControlState = TEnumSet<TControlStateFlag>;

// Value types of the standard controls, in the framework's ordinal order.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
// An alignment of which only the first two values are used.
using TLeftRight = TAlignment;
enum class TBorderStyle { bsNone, bsSingle };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
// How an owner-drawn item (list, combo box, menu) is to be painted.
enum class TOwnerDrawStateFlag {
  odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
  odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = TEnumSet<TOwnerDrawStateFlag>;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum class TDragMode { dmManual, dmAutomatic };
// dkDock: dragging the control moves it between dock sites (or floats it).
enum class TDragKind { dkDrag, dkDock };
// The reading order a control was given. Text and layout stay left to right
// here: the mode is kept (and streamed) so that a form keeps what it was given.
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
// The input-method state a windowed control asks for when it has the focus;
// kept, not applied.
enum class TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
                      imSHanguel, imHanguel };
class TDragDockObject;
class IDockManager;
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TWndMethod = std::function<void(TMessage& Message)>;
// Source is the control being dragged; Accept starts true and the handler
// decides.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is null when the drag ended without a drop.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender)>;
// Docking events; DragObject of OnStartDock may be replaced by the handler.
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockOverEvent =
    std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
// NewTarget is null when the client is about to float.
using TUnDockEvent = std::function<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;
using TGetSiteInfoEvent =
    std::function<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
// Key is a virtual-key code; setting it to 0 swallows the key.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
// Key is the typed character, any Unicode character; setting it to 0
// swallows it, setting it to another character types that one instead.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

// Window styles a control can ask for in CreateParams.
constexpr unsigned WS_POPUP = 0x80000000u;
constexpr unsigned WS_CHILD = 0x40000000u;
constexpr unsigned WS_VISIBLE = 0x10000000u;
constexpr unsigned WS_DISABLED = 0x08000000u;
constexpr unsigned WS_CLIPSIBLINGS = 0x04000000u;
constexpr unsigned WS_CLIPCHILDREN = 0x02000000u;
constexpr unsigned WS_CAPTION = 0x00C00000u;
constexpr unsigned WS_BORDER = 0x00800000u;
constexpr unsigned WS_DLGFRAME = 0x00400000u;
constexpr unsigned WS_VSCROLL = 0x00200000u;
constexpr unsigned WS_HSCROLL = 0x00100000u;
constexpr unsigned WS_SYSMENU = 0x00080000u;
constexpr unsigned WS_THICKFRAME = 0x00040000u;
constexpr unsigned WS_TABSTOP = 0x00010000u;
constexpr unsigned WS_MINIMIZEBOX = 0x00020000u;
constexpr unsigned WS_MAXIMIZEBOX = 0x00010000u;
constexpr unsigned WS_EX_TOPMOST = 0x00000008u;
constexpr unsigned WS_EX_TRANSPARENT = 0x00000020u;
constexpr unsigned WS_EX_TOOLWINDOW = 0x00000080u;
constexpr unsigned WS_EX_LAYERED = 0x00080000u;
constexpr unsigned WS_EX_NOACTIVATE = 0x08000000u;
constexpr unsigned CS_DROPSHADOW = 0x00020000u;

struct TCreateParams {
  String Caption;
  unsigned Style = 0;
  unsigned ExStyle = 0;
  unsigned WindowClassStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
};

// Minimum and maximum sizes; 0 means no limit.
class TSizeConstraints : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSizeConstraints(TControl* AControl) : FControl(AControl) {}
  int MinWidth() const { return FMinWidth; }
  int MaxWidth() const { return FMaxWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int Value) { SetLimit(FMinWidth, Value); }
  void SetMaxWidth(int Value) { SetLimit(FMaxWidth, Value); }
  void SetMinHeight(int Value) { SetLimit(FMinHeight, Value); }
  void SetMaxHeight(int Value) { SetLimit(FMaxHeight, Value); }
  void AssignFrom(const TPersistent* Source) override;
  // Clamps a width and a height to the limits.
  void Apply(int& Width, int& Height) const;
  TNotifyEvent OnChange;

private:
  void SetLimit(int& Field, int Value);
  void Changed();
  TControl* FControl;  // raw: owner: the control these limits belong to, which owns them
  int FMinWidth = 0;
  int FMaxWidth = 0;
  int FMinHeight = 0;
  int FMaxHeight = 0;
};

// The space a container keeps free inside its client area when it aligns
// its children; every side 0 by default.
class TPadding : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Right() const { return FRight; }
  int Bottom() const { return FBottom; }
  void SetLeft(int Value) { SetSide(FLeft, Value); }
  void SetTop(int Value) { SetSide(FTop, Value); }
  void SetRight(int Value) { SetSide(FRight, Value); }
  void SetBottom(int Value) { SetSide(FBottom, Value); }
  void AssignFrom(const TPersistent* Source) override;
  // Shrinks a rectangle by the four sides.
  void Apply(TRect& R) const;
  TNotifyEvent OnChange;

private:
  void SetSide(int& Field, int Value);
  int FLeft = 0;
  int FTop = 0;
  int FRight = 0;
  int FBottom = 0;
};

class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // The container that shows this control; null takes it off screen but keeps it.
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  // --- geometry (in the parent's client coordinates) ---
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Every move and resize comes here; constraints are applied, and a real
  // change is followed by WM_MOVE / WM_SIZE and the parent's realignment.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  TRect ClientRect() const { return GetClientRect(); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  // Sizes the control so that its client area gets the given size.
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  void SetClientSize(const TSize& Value);
  // Where the client area's (0, 0) lies on the screen.
  TPoint ClientOrigin() const;
  // Where the client area starts inside the control's window (after its frame).
  virtual TPoint ClientOffset() const { return {}; }
  TPoint ClientToScreen(const TPoint& P) const;
  TPoint ScreenToClient(const TPoint& P) const;
  // A point of this control's client area in the coordinates of AParent's client area.
  TPoint ClientToParent(const TPoint& P, const TWinControl* AParent = nullptr) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* Constraints() const { return FConstraints.Get(); }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  void BringToFront();
  void SendToBack();
  // Scales position, size and an own font by M / D (ChangeScale).
  void ScaleBy(int M, int D) { ChangeScale(M, D); }

  // --- state ---
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Asks the parents to bring the control into view first (a page control
  // turns to the page holding it).
  void Show();
  void Hide() { SetVisible(false); }
  // Visible and every parent up to a shown window visible.
  virtual bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  const String& Caption() const { return FText; }
  void SetCaption(const String& Value) { SetText(Value); }
  const String& Text() const { return FText; }
  void SetText(const String& Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  // The action the control follows (caption, hint, enabled and visible
  // state); Click runs it when there is no OnClick.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);
  // Acts on an action sent to the control (the application's hint action,
  // for one); true when it did. By default the action's own handling of
  // targets decides.
  virtual bool ExecuteAction(TBasicAction* Action);
  // The menu a right click opens at the cursor (WM_CONTEXTMENU).
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  // A colour or font of its own clears ParentColor / ParentFont; a control
  // that follows its parent takes the parent's on every change.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  // A mode of its own clears ParentBiDiMode; a control that follows its
  // parent takes the parent's on every change.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);

  // Defers painting to the next paint cycle.
  virtual void Invalidate();
  // Paints at once.
  virtual void Repaint();
  void Refresh() { Repaint(); }
  // Paints what is invalid now.
  virtual void Update();

  // --- messages ---
  // Sends a message straight into WindowProc and answers its Result.
  LRESULT Perform(unsigned Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // The replaceable window procedure; by default WndProc.
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  // Calls the handler named after the message, else DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // The control's Qt widget, created on demand (internal to the framework).
  HWND WindowHost() const { return FHost; }
  HWND WindowHostNeeded();

  virtual void Click();
  virtual void DblClick();

  // --- dragging ---
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  // Starts dragging this control now, or (Immediate false) once the mouse has
  // moved Threshold pixels (-1: the default 5) with the button held.
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends the drag: dropped on the target under the mouse when Drop and the
  // target accepts, else cancelled.
  void EndDrag(bool Drop);
  bool Dragging() const;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;

  // --- docking (Docking.cpp) ---
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  // The dock site holding the control (a floating host window while it floats), else null.
  TWinControl* HostDockSite() const { return FHostDockSite; }
  // Moves the control into NewDockSite, beside DropControl on ControlSide
  // when given; null floats it in a host window of its own. False when the
  // current site refused to let it go.
  bool ManualDock(TWinControl* NewDockSite, TControl* DropControl = nullptr, TAlign ControlSide = TAlign::alNone);
  // Floats the control in a host window whose client area is ScreenPos.
  bool ManualFloat(const TRect& ScreenPos);
  bool Floating() const;
  // Becomes a dock client of NewDockSite at ARect (the site's client
  // coordinates); what a site's CM_DOCKCLIENT does.
  void Dock(TWinControl* NewDockSite, const TRect& ARect);
  TStartDockEvent OnStartDock;
  TEndDragEvent OnEndDock;

  // The program runs left to right: right-to-left layout is never used.
  bool UseRightToLeftAlignment() const { return false; }
  bool UseRightToLeftReading() const { return false; }
  unsigned DrawTextBiDiModeFlags(unsigned Flags) const { return Flags; }

  bool IsDestroying() const { return ComponentState().Contains(TComponentStateFlag::csDestroying); }
  bool IsLoading() const { return ComponentState().Contains(TComponentStateFlag::csLoading); }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
  friend class TWinControl;
  friend class TWindowHost;
  friend struct TDocking;

  // --- message handlers (call the base class's to get the default) ---
  // WParam: the canvas (HDC) to paint on, 0 for the control's own window. A
  // control wrapping a native Qt widget overrides this to call
  // DefaultHandler, so the widget paints itself. A control without a window
  // of its own is painted by its parent, after the parent's own painting and
  // below the parent's windowed children.
  virtual void WMPaint(TMessage& Message);
  virtual void WMEraseBkgnd(TMessage& Message) { DefaultHandler(Message); }
  // WParam: the canvas to paint the client area on (as WM_PAINT with one).
  virtual void WMPrintClient(TMessage& Message) { PaintTo(reinterpret_cast<TCanvas*>(Message.WParam)); }
  virtual void WMNCHitTest(TMessage& Message);
  virtual void WMLButtonDown(TMessage& Message);
  virtual void WMLButtonUp(TMessage& Message);
  virtual void WMLButtonDblClk(TMessage& Message);
  virtual void WMRButtonDown(TMessage& Message);
  virtual void WMRButtonUp(TMessage& Message);
  virtual void WMRButtonDblClk(TMessage& Message);
  virtual void WMMButtonDown(TMessage& Message);
  virtual void WMMButtonUp(TMessage& Message);
  virtual void WMMButtonDblClk(TMessage& Message);
  virtual void WMMouseMove(TMessage& Message);
  virtual void WMMouseWheel(TMessage& Message);
  virtual void WMSize(TMessage& Message);
  virtual void WMMove(TMessage& Message) { DefaultHandler(Message); }
  virtual void WMTimer(TMessage& Message) { DefaultHandler(Message); }
  virtual void WMSetCursor(TMessage& Message);
  virtual void WMCaptureChanged(TMessage& Message) { DefaultHandler(Message); }
  virtual void WMCancelMode(TMessage& Message);
  // LParam: the screen point (-1, -1 from the keyboard). Opens PopupMenu and
  // answers 1; a control without one passes the message to its parent.
  virtual void WMContextMenu(TMessage& Message);
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMShowingChanged(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void CMShowHintChanged(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMBiDiModeChanged(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMParentBiDiModeChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMCursorChanged(TMessage& Message);
  virtual void CMHintShow(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMHitTest(TMessage& Message);
  virtual void CMSysColorChange(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMButtonPressed(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMCancelMode(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMDialogChar(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMDialogKey(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMFocusChanged(TMessage& Message) { DefaultHandler(Message); }

  // --- what the handlers call ---
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  // Fires OnResize after a real size change.
  virtual void Resize();
  virtual TRect GetClientRect() const;
  // Asked by AutoSize for the size the control wants; answer false to keep the size.
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
  virtual void AdjustSize();
  virtual void VisibleChanging() {}
  // Multiplies position and size, and the font size when the control has a
  // font of its own, by M / D; containers scale their children too.
  virtual void ChangeScale(int M, int D);
  // Asked while something is dragged over the control (client coordinates).
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  virtual void DoStartDrag();
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void DoStartDock(TDragDockObject*& DragObject);
  virtual void DoEndDock(TObject* Target, int X, int Y);
  // The window a control floats in; by default a tool window sized to Bounds
  // (screen coordinates of its client area).
  virtual TWinControl* CreateFloatingDockSite(const TRect& Bounds);
  // Paints the client area onto DC: WM_ERASEBKGND, then PaintWindow (and a
  // windowed control's graphic children after that).
  virtual void PaintTo(TCanvas* DC);
  // The control's own content; TCustomControl and TGraphicControl call Paint.
  virtual void PaintWindow(TCanvas* DC) { (void)DC; }

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // A control read inside a windowed control takes it as its parent before
  // its properties are read.
  void ReadState(TReader* Reader) override;
  bool HasParent() const override { return true; }

  // --- the action ---
  TControlActionLink* ActionLink() const { return FActionLink; }
  // Takes the action's caption, hint, enabled and visible state; with
  // CheckDefaults only where the control still has its default value.
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  // The link the control follows its action through; controls that follow
  // more of an action (checked state, image) answer a link of their own.
  virtual std::unique_ptr<TControlActionLink> CreateActionLink();

  // --- the widget ---
  // Makes the widget this control shows itself in; descendants that wrap a
  // native Qt control make that control's host here.
  virtual HWND CreateWindowHost();
  virtual void ConfigureWindowHost();
  // Makes the widget now (the parent's exists); windowed controls make their
  // children's too.
  virtual void CreateHostNow();
  void DestroyWindowHost();
  // Applies bounds, visibility, enabled state, cursor and z-order to the widget.
  virtual void UpdateHostGeometry();
  void UpdateHostVisibility();
  void UpdateHostEnabled();
  // Sends CM_SHOWINGCHANGED when Showing changed since last asked.
  virtual void UpdateShowing();
  // Message to the parent (if any), for notifications that travel upwards.
  LRESULT PerformParent(unsigned Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  void SendToChildren(unsigned Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // Whether a realignment of the parent is needed after this control changed.
  void RequestParentAlign();

  // Takes the text the native window already shows (a typed edit text)
  // without CM_TEXTCHANGED, which only a text set by the program sends.
  void TextChangedByWindow(const String& Value) { FText = Value; }

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TControlStyle FControlStyle;
  TControlState FControlState;

private:
  void DispatchMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double);
  void UpdateAnchorRules();
  friend void ApplyAnchors(TControl* Control, const TSize& ParentClient);
  friend void DragOverControl(TControl* Target, TControl* Source, const TPoint& ClientPos, TDragState State,
                              bool& Accept);
  friend void StartDragOf(TControl* Source);

  // Kept both ways by the framework itself (the parent's control list names
  // this control until it leaves), so it stays a plain pointer.
  TWinControl* FParent = nullptr;  // raw: both ways: with the parent's controls
  HWND FHost = nullptr;
  TAlign FAlign = TAlign::alNone;
  TAnchors FAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};
  // The bounds and the parent's client size at the last explicit placement:
  // anchored edges keep their distance from these.
  TRect FAnchorBounds;
  TSize FAnchorParentSize;
  bool FAnchorRulesValid = false;
  TSolePart<TSizeConstraints> FConstraints;
  bool FAutoSize = false;
  bool FVisible = true;
  bool FEnabled = true;
  bool FShowingSent = false;
  String FText;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  int FHelpContext = 0;
  TDragMode FDragMode = TDragMode::dmManual;
  TCursor FDragCursor = crDrag;
  TDragKind FDragKind = TDragKind::dkDrag;
  TWeakRef<TWinControl> FHostDockSite;
  TOptionalPart<TControlActionLink> FActionLink;
  TWeakRef<TPopupMenu> FPopupMenu;
  TColor FColor = clWindow;
  bool FParentColor = true;
  TSolePart<TFont> FFont;
  bool FParentFont = true;
  bool FAdoptingFont = false;
  TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
  bool FParentBiDiMode = true;
  // Wheel turns not yet taken as a whole notch.
  int FWheelAccumulator = 0;
};

// A control with a window of its own: it holds child controls, takes the
// keyboard focus and has the native window life cycle.
class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // --- the window ---
  HWND Handle();
  bool HandleAllocated() const { return WindowHost() != nullptr; }
  void HandleNeeded();
  // Destroys and recreates the window; properties survive.
  void RecreateWnd();
  void DestroyHandle();

  // --- children (in z-order, bottom first) ---
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // Streams the child controls that Root owns, in z-order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  bool ContainsControl(const TControl* Control) const;
  // The child at a client point (the topmost), else null.
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = true) const;
  // Sends the message to every child until one answers non-zero.
  void Broadcast(TMessage& Message);

  // --- alignment ---
  void DisableAlign();
  void EnableAlign();
  bool AlignDisabled() const { return FAlignLevel != 0; }
  void Realign();
  virtual void AdjustClientRect(TRect& Rect);
  TPadding* Padding() const { return FPadding.Get(); }
  void SetPadding(const TPadding* Value) { FPadding->Assign(Value); }
  // Brings a child into view: by default the container itself is shown
  // within its own parent.
  virtual void ShowControl(TControl* AControl);
  // The client area inside the non-client frame that WM_NCCALCSIZE reserves.
  TRect NonClientMargins() const { return FNCMargins; }
  TPoint ClientOffset() const override { return FNCMargins.TopLeft(); }

  // --- focus and tab order ---
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  int TabOrder() const;
  void SetTabOrder(int Value);
  virtual bool CanFocus() const;
  virtual bool Focused() const;
  virtual void SetFocus();
  // The controls that take part in tabbing below this one, in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  void SelectFirst();

  bool Showing() const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Invalidate() override;
  // Every windowed control paints into a surface of its own that is then
  // shown. Double buffered, each paint composes the whole client area there
  // and shows it at once; otherwise a paint redraws only what was
  // invalidated (the canvas is clipped to it) and the rest stays as it was.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  // The surface (internal to the framework).
  TBackBuffer& BackBuffer();
  friend struct TBackBuffer;

  // --- docking (Docking.cpp) ---
  // A dock site takes controls dragged onto it with DragKind dkDock.
  bool DockSite() const { return FDockSite; }
  void SetDockSite(bool Value);
  // The site's clients are placed and given grabbers by a dock manager
  // (CreateDockManager) instead of by their own alignment.
  bool UseDockManager() const { return FUseDockManager; }
  void SetUseDockManager(bool Value);

  // The sunken three-dimensional look of the classic controls. Controls here
  // draw their own frames, so it has no effect of its own; it is kept and
  // streamed, and followed from the parent as ParentColor follows.
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  // Input-method settings; kept and streamed, with no effect here.
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { FImeMode = Value; }
  const String& ImeName() const { return FImeName; }
  void SetImeName(const String& Value) { FImeName = Value; }
  IDockManager* DockManager() const { return FDockManager.get(); }
  int DockClientCount() const { return static_cast<int>(FDockClients.size()); }
  TControl* DockClients(int Index) const { return FDockClients.at(static_cast<size_t>(Index)); }
  TDockOverEvent OnDockOver;
  TDockDropEvent OnDockDrop;
  TUnDockEvent OnUnDock;
  TGetSiteInfoEvent OnGetSiteInfo;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

protected:
  friend class TCustomForm;
  friend class TWindowHost;

  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  virtual void CreateHandle();
  HWND CreateWindowHost() override;
  void ConfigureWindowHost() override;
  // Gives the window its kind (popup, frame, owner) before it is first
  // shown: a shown window whose kind changes is unmapped and mapped again.
  virtual void ApplyWindowKind();
  void CreateHostNow() override { CreateHandle(); }
  void UpdateHostGeometry() override;
  void UpdateShowing() override;

  // A control that is part of its parent's frame (a form's menu bar) has no
  // place in the parent's tab order: Tab never reaches it and it moves no
  // other control's TabOrder.
  virtual bool TakesTabPlace() const { return true; }
  // The children read with it take the tab places their resource gives, once
  // all of them are there (a place read earlier may name one still missing).
  void ReadState(TReader* Reader) override;
  // The children's alignment asked for while it was loading runs now.
  void Loaded() override;

  virtual void AlignControls(TControl* AControl, TRect& Rect);
  // A child was moved, resized, shown or hidden (after its own handling);
  // containers that lay out their children themselves react here.
  virtual void ChildLayoutChanged(TControl* Child) { (void)Child; }
  void ChangeScale(int M, int D) override;
  // --- docking ---
  // The manager a dock site using one gets (null: none); made when the site
  // becomes one.
  virtual std::unique_ptr<IDockManager> CreateDockManager();
  // Asked while a dock client is dragged over the site (client coordinates);
  // Accept starts true.
  virtual void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DockDrop(TDragDockObject* Source, int X, int Y);
  // The client joins (its parent becomes the site) or leaves the site.
  virtual void DoAddDockClient(TControl* Client, const TRect& ARect);
  virtual void DoRemoveDockClient(TControl* Client);
  // Whether the client may leave for NewTarget (null: to float); OnUnDock decides.
  virtual bool DoUnDock(TWinControl* NewTarget, TControl* Client);
  // Whether the client may dock here; InfluenceRect (screen) is where the
  // mouse must be.
  virtual void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock);
  // WParam: the TDragDockObject, LParam: the drop point (client coordinates
  // packed as a mouse message's); docks the object's control here.
  virtual void CMDockClient(TMessage& Message);
  // WParam: the site the client leaves for (null: to float), LParam: the client.
  virtual void CMUnDockClient(TMessage& Message);
  // WParam: the client whose text or visibility changed, LParam: a TMessage*
  // of CM_TEXTCHANGED or CM_VISIBLECHANGED.
  virtual void CMDockNotification(TMessage& Message) { DefaultHandler(Message); }
  // The window less the frame WM_NCCALCSIZE reserves.
  TRect GetClientRect() const override;
  // Asks WM_NCCALCSIZE for the client area and keeps the frame it leaves.
  void UpdateNonClientMargins();

  // --- handlers ---
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  // A control that draws its own border reserves it here (shrinking the
  // rectangle in TNCCalcSizeParams) and paints it on WM_NCPAINT, whose WParam
  // is a canvas over the whole window, in the same pass as the client area.
  virtual void WMNCCalcSize(TMessage& Message) { DefaultHandler(Message); }
  virtual void WMNCPaint(TMessage& Message) { DefaultHandler(Message); }
  // The look was switched: the frame WM_NCCALCSIZE reserves is asked for
  // again and the window redrawn. A control that keeps metrics or colours of
  // the look in its window re-applies them here.
  virtual void WMThemeChanged(TMessage& Message);
  // Fills the client area with Color (nothing for clNone); answers 1.
  void WMEraseBkgnd(TMessage& Message) override;
  // Its own window's paint: frame, client area and graphic children into
  // the surface, then shown.
  void WMPaint(TMessage& Message) override;
  void PaintTo(TCanvas* DC) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMShowHintChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  // A top-level window's system commands: move and size loops by the window
  // system, minimise, maximise, restore, close.
  virtual void WMSysCommand(TMessage& Message);
  // Paints the graphic children (from the one after First, all when null)
  // onto DC, each at its place.
  void PaintControls(TCanvas* DC, TControl* First);
  virtual void WMSetFocus(TMessage& Message);
  virtual void WMKillFocus(TMessage& Message);
  virtual void WMKeyDown(TMessage& Message);
  virtual void WMKeyUp(TMessage& Message);
  virtual void WMChar(TMessage& Message);
  virtual void WMSysKeyDown(TMessage& Message);
  virtual void WMSysKeyUp(TMessage& Message);
  virtual void WMSysChar(TMessage& Message) { DefaultHandler(Message); }
  virtual void WMGetDlgCode(TMessage& Message) { DefaultHandler(Message); }
  virtual void CNKeyDown(TMessage& Message);
  virtual void CNChar(TMessage& Message);
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  void CMFocusChanged(TMessage& Message) override;
  virtual void CMControlChange(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMControlListChange(TMessage& Message) { DefaultHandler(Message); }
  virtual void CMRecreateWnd(TMessage& Message);
  void CMDialogChar(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;

  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(int& Key, TShiftState Shift);
  virtual void KeyUp(int& Key, TShiftState Shift);
  virtual void KeyPress(char32_t& Key);
  // Run the form's key preview and the key events; true when the key was swallowed.
  bool DoKeyDown(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  bool DoKeyPress(TMessage& Message);

private:
  friend class TControl;
  bool RunKeyEvent(TMessage& Message, bool (TWinControl::*FormStep)(TMessage&), const std::function<void(int& Key)>& Step);
  void InsertTab(TWinControl* Control);
  void RemoveTab(TWinControl* Control);
  void MoveTab(int Value);
  void TakeReadTabOrders();
  // Takes a windowed child that leaves out of the form's focus and the tab order.
  void ForgetWindowedChild(TWinControl* Child);
  // Whether a layout asked for can be made now rather than kept for later.
  bool CanAlignNow() const;
  void AlignOnce();
  void TakeCtl3D(bool Value);

  // The children, and those of them in the tab order: kept both ways by the
  // framework itself (each child's Parent), so they hold plain pointers.
  std::vector<TControl*> FControls;  // raw: both ways: each one's Parent
  std::vector<TWinControl*> FTabList;  // raw: both ways: each one's Parent
  // The TabOrder a resource gave while the control was being read.
  std::optional<int> FReadTabOrder;
  int FAlignLevel = 0;
  bool FAligning = false;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  TRect FNCMargins;
  // Shared with a paint under way, which a handler freeing the control must
  // not pull the surface from under.
  std::shared_ptr<TBackBuffer> FBackBuffer;
  TSolePart<TPadding> FPadding;
  bool FDockSite = false;
  bool FUseDockManager = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  TImeMode FImeMode = TImeMode::imDontCare;
  String FImeName;
  std::unique_ptr<IDockManager> FDockManager;
  // Kept both ways by the docking itself (each client's HostDockSite).
  std::vector<TControl*> FDockClients;  // raw: both ways
  friend struct TDocking;
};

// A canvas that belongs to a control: it measures text with the control's
// font at any time. Used outside Paint it draws on the control's window (a
// graphic control's place on its parent's) and reads what is there; the
// drawing is shown at the next paint unless the control was invalidated
// meanwhile. Without a window it cannot draw.
class TControlCanvas : public TCanvas {
public:
  explicit TControlCanvas(TControl* AControl) : FControl(AControl) {}
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  // Lets go of the window (a paint of it is about to start).
  void FreeHandle();

protected:
  void CreateHandle() override;
  void DestroyHandle() override;
  void Changed() override;

private:
  // Not owned: a canvas asked for a control's window may outlive the control.
  TWeakRef<TControl> FControl;
  TBackBuffer* FBuffer = nullptr;
};

// The canvas of a control that paints itself: while it paints, the canvas of
// that paint, set up with the control's font and colour (its state given
// back afterwards); otherwise the control's own, for measuring and for
// drawing outside Paint.
class TPaintingCanvas {
public:
  explicit TPaintingCanvas(TControl* AControl)
      : FControl(AControl), FCanvas([AControl] { return new TControlCanvas(AControl); }) {}
  TCanvas* Canvas() const { return FActive ? FActive : FCanvas.Get(); }
  void PaintOn(TCanvas* DC, const std::function<void()>& Paint);

private:
  TControl* FControl;  // raw: owner: the control this canvas belongs to, which owns it
  TSolePart<TControlCanvas> FCanvas;
  TCanvas* FActive = nullptr;  // raw: one call: only while painting on it
};

// A windowed control that paints itself.
class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FPainting(this) {}
  TCanvas* Canvas() const { return FPainting.Canvas(); }

protected:
  // Draws the whole client area.
  virtual void Paint() {}
  void PaintWindow(TCanvas* DC) override { FPainting.PaintOn(DC, [this] { Paint(); }); }

private:
  TPaintingCanvas FPainting;
};

// A control without a window of its own: it paints on its parent's surface,
// after the parent and below the parent's windowed children. Its widget
// takes no focus and paints nothing; it takes the control's mouse input and
// lies below every windowed sibling's.
class TGraphicControl : public TControl {
public:
  explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner), FPainting(this) {}
  TCanvas* Canvas() const { return FPainting.Canvas(); }

protected:
  virtual void Paint() {}
  void PaintWindow(TCanvas* DC) override { FPainting.PaintOn(DC, [this] { Paint(); }); }
  void ConfigureWindowHost() override;

private:
  TPaintingCanvas FPainting;
};

// The part of a hint before the first "|" and the part after it; without a
// bar both are the whole text.
String GetShortHint(const String& Hint);
String GetLongHint(const String& Hint);

// ---------------------------------------------------------------------------
// Window functions

// The control whose widget this is, else null.
TWinControl* FindControl(HWND Handle);
LRESULT SendMessage(HWND Handle, unsigned Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// Queues the message for the control's window on the GUI thread; answers
// false when the window does not exist.
bool PostMessage(HWND Handle, unsigned Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// A Qt timer on the window that sends WM_TIMER with the id in WParam;
// setting an id again restarts it.
bool SetTimer(HWND Handle, int IDEvent, unsigned Elapse);
bool KillTimer(HWND Handle, int IDEvent);
// Marks a rectangle of the client area (all of it when Rect is null) for repainting.
void InvalidateRect(HWND Handle, const TRect* Rect, bool Erase);
// Marks a region of the client area (client coordinates; all of it when
// Region is null) for repainting.
void InvalidateRgn(HWND Handle, const TRegion* Region, bool Erase);
void RedrawWindow(HWND Handle, const TRect* Rect, unsigned Flags);
void UpdateWindow(HWND Handle);

// Paints over what a wrapped native window (edit, memo, list or combo box)
// has just painted: called from the control's WM_PAINT after the default
// handling, Paint gets a canvas over the whole window, frame included.
// Outside the window's own paint it does nothing.
void PaintOverNativeWindow(TWinControl* Control, const TMessage& Message, const std::function<void(TCanvas*)>& Paint);

// Mouse capture: the capturing control receives every mouse message; another
// capture ends the old one with WM_CAPTURECHANGED.
HWND GetCapture();
HWND SetCapture(HWND Handle);
bool ReleaseCapture();
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

// The control with the keyboard focus, else null.
TWinControl* FocusedControl();
HWND GetFocus();

// The innermost control under a screen point.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
// The control under the mouse, as the framework last saw it.
TControl* MouseControl();

// Key state as the framework saw the keyboard: high bit (0x8000) set when down.
short GetKeyState(int VirtualKey);
TShiftState KeysToShiftState(int Keys);
TShiftState KeyDataToShiftState(int KeyData);

// The cursor position in screen pixels.
TPoint GetCursorPos();

// The mouse as the framework sees it.
class TMouse {
public:
  TPoint CursorPos() const { return GetCursorPos(); }
  HWND Capture() const { return GetCapture(); }
  void SetCapture(HWND Value) { ::SetCapture(Value); }
  // Lines one wheel notch scrolls.
  int WheelScrollLines() const { return 3; }
  bool IsDragging() const;
};
extern TMouse* Mouse;

// Cursor shapes: a handle names one of the system's shapes (LoadCursor) or a
// cursor the program registered under an id (Screen->SetCursors).
using HCURSOR = int;
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;
// The system cursor IDC_x (the module argument is for resource cursors);
// 0 for an unknown id.
HCURSOR LoadCursor(const void* Module, int CursorId);
// A cursor of the program's own: the named cursor resource, its picture
// drawn over what lies under the mouse (clFuchsia pixels let it show
// through) with the resource's hot spot. Loading a name again answers the
// same handle; 0 when there is no such resource. The handle can be shown
// with SetCursor or given an id through Screen->SetCursors.
HCURSOR LoadCursor(const void* Module, const String& CursorName);
// The cursor the last SetCursor showed.
HCURSOR GetCursor();
// Shows the cursor over the control under the mouse (inside WM_SETCURSOR);
// answers the previous one.
HCURSOR SetCursor(HCURSOR Cursor);

// A process-wide wrap around every windowed control's own handling of
// WM_PRINTCLIENT: called with the control and the message, it runs Handler
// (the control's handling) itself. None by default; an empty one removes it.
using TPrintClientWrap =
    std::function<void(TWinControl* Control, TMessage& Message, const std::function<void()>& Handler)>;
void SetPrintClientWrap(TPrintClientWrap Wrap);

// Where exceptions escaping a message handler go (the application shows them);
// the program goes on.
using TExceptionHandler = std::function<void(TObject* Sender)>;
void SetControlExceptionHandler(TExceptionHandler Handler);
// Calls the installed handler for the exception being handled.
void HandleControlException(TObject* Sender);
