/*
 * Provides a status bar panel docked at the bottom with a size grip, and graphic status panes that
 * draw a frame and a caption, can blink, and can size themselves to their text. Free helpers link
 * a pane to its direct parent bar, so that a press or hit test over the grip reaches the bar and a
 * themed pane can repaint the bar's background under its text. Many steps run user handlers that
 * may free the bar or a pane, so a live guard is checked before anything of that object is touched
 * again. The field status adds a label drawn to the left of the caption. The metaclasses at the
 * end list the properties that stream for each type.
 */
#include "components/controls/EcStatus.h"

#include <cmath>
#include <functional>
#include <vector>

#include "components/controls/EcPaintUtils.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"

namespace {

// Sent to the parent form as a system command when the grip is pressed, so that the system runs
// its sizing loop from the form's bottom-right corner.
constexpr int SC_SIZEBOTTOMRIGHT = 61448;
// Width in pixels of the grip's hit area at the bar's right edge; the themed gripper is drawn
// across a 20-pixel band instead.
constexpr int GripWidth = 13;

// A null bar gives false, so a pane that is not on a status bar always draws its classic frame.
bool IsThemedBar(const TEcStatusBar* Bar) {
  return Bar && Bar->VisualStyle() == vsWinXP && ThemeServices()->ThemesEnabled();
}

}  // namespace

// Only the direct parent is checked: a pane inside another panel that sits on the bar gets null
// and is treated as standing alone.
TEcStatusBar* ParentStatusBar(const TControl* Control) { return dynamic_cast<TEcStatusBar*>(Control->Parent()); }

// Only the part of R the canvas shows is drawn, on a surface of its size.
void PaintStatusBarBackgroundUnder(TCanvas* Canvas, const TControl* Control, const TRect& R) {
  TEcStatusBar* bar = ParentStatusBar(Control);
  // A bar of zero width or height has nothing to draw, and it would give an empty rectangle for
  // the theme.
  if (!bar || bar->Width() <= 0 || bar->Height() <= 0) return;
  const TRect shown = ShownPartOf(Canvas, R);
  if (shown.IsEmpty()) return;
  TBitmap background(shown.Width(), shown.Height());
  TRect whole = Rect(0, 0, bar->Width(), bar->Height());
  // The whole bar is shifted so that the point under the shown area's corner lands at the bitmap's
  // origin. For example, with the control at Left 50 and shown.Left 3, the bar starts at x = -53,
  // so bar x 53 is drawn at bitmap x 0.
  OffsetRect(whole, -(Control->Left() + shown.Left), -(Control->Top() + shown.Top));
  ThemeServices()->DrawElement(background.Canvas(), {"STATUS", 0, 0}, whole);
  Canvas->Draw(shown.Left, shown.Top, &background);
}

bool StatusBarGripHitTest(const TControl* Control, int GripRight, TMessage& Message) {
  TEcStatusBar* bar = ParentStatusBar(Control);
  if (!bar) return false;
  const TPoint p = LParamToPoint(Message.LParam);
  // GripRight and the message's point are both screen x values. With GripRight 800, only points at
  // x 788 or more get the bar's answer; anything further left keeps the pane's own result and
  // returns false.
  if (p.X < GripRight - 12) return false;
  // The bar's hit-test answer replaces the pane's, so the grip's sizing cursor and dragging also
  // work over the pane that covers it.
  Message.Result = bar->Perform(WM_NCHITTEST, Message.WParam, Message.LParam);
  return true;
}

// The bar's handling may free the control: nothing of it is read after.
bool PassGripPressToStatusBar(TControl* Control, TMessage& Message) {
  TEcStatusBar* bar = ParentStatusBar(Control);
  if (!bar || !bar->GripActive()) return false;
  // The pane's client point goes through screen coordinates into the bar's client coordinates,
  // because the grip rectangle is held in the bar's coordinates.
  const TPoint inBar = bar->ScreenToClient(Control->ClientToScreen(LParamToPoint(Message.LParam)));
  if (!bar->SizeGripRect().Contains(inBar)) return false;
  // The same message is resent with the bar's coordinates, so the bar's own button-down handling
  // starts the form's sizing.
  bar->Perform(Message.Msg, Message.WParam, PointToLParam(inBar));
  return true;
}

// ---------------------------------------------------------------------------
// Status bar

TEcStatusBar::TEcStatusBar(TComponent* AOwner) : TEcCustomPanel(AOwner) {
  // The bar docks at the bottom, and it starts with the standard borders and height.
  SetAlign(TAlign::alBottom);
  ResetBorders();
}

// Each step realigns the children, whose handlers may free the bar.
void TEcStatusBar::ResetBorders() {
  // The inherited setters are called directly, because the bar's own overrides would clear
  // FAutoStyle.
  StepsWhileAlive(this, {[this] { TEcCustomPanel::SetBorderInner(fsNone); },
                         [this] { TEcCustomPanel::SetBorderOuter(fsNone); },
                         [this] { TEcCustomPanel::SetBorderSides(AllSides); }, [this] { SetHeight(19); },
                         [this] { SetBorderWidth(0); }});
}

// A border of the caller's own ends the automatic style before the realign,
// whose handlers may free the bar.
void TEcStatusBar::SetBorderOuter(TFrameStyleEx Value) {
  // Setting the current value returns early, so assigning the border the bar already has leaves
  // AutoStyle on.
  if (Value == BorderOuter()) return;
  FAutoStyle = false;
  TEcCustomPanel::SetBorderOuter(Value);
}

void TEcStatusBar::SetBorderInner(TFrameStyleEx Value) {
  if (Value == BorderInner()) return;
  FAutoStyle = false;
  TEcCustomPanel::SetBorderInner(Value);
}

void TEcStatusBar::SetBorderSides(TSides Value) {
  if (Value == BorderSides()) return;
  FAutoStyle = false;
  TEcCustomPanel::SetBorderSides(Value);
}

void TEcStatusBar::Loaded() {
  TEcCustomPanel::Loaded();
  // Streamed border values are read before Loaded, so the standard look is applied again here for
  // a bar that is still in AutoStyle.
  if (FAutoStyle) ResetBorders();
}

void TEcStatusBar::SetShowSizeGrip(bool Value) {
  // There is no equality check: every call repaints.
  FShowSizeGrip = Value;
  Invalidate();
}

// Hiding a child with the focus moves the focus, whose handlers may free the
// bar or other children, or switch the status back: the children still to
// come follow the status as it is by then.
void TEcStatusBar::SetSimpleStatus(bool Value) {
  if (!ChangeValue(FSimpleStatus, Value)) return;
  const TLiveGuard alive(this);
  // Alignment is held off while all the children are shown or hidden, so the bar realigns only
  // once. In simple status, every pane is hidden.
  WithAlignSuspended([&] { ForEachChild([this](TControl* child) { child->SetVisible(!FSimpleStatus); }); });
  // The bar may have been freed by a focus handler; in that case it is not touched.
  if (alive) Invalidate();
}

TGradientColors TEcStatusBar::GetGradientColors() const {
  if (GradientColorStyle() == gcsCustom) return {GradientColorStop(), GradientColorStart()};
  // Preset styles take their colors from the style's frame colors: dark first, then light.
  const TGradientFrameColors colors = GetGradientStyleFrameColors(GradientColorStyle());
  return {colors.Dark, colors.Light};
}

bool TEcStatusBar::SizeGripValid() const {
  // The form the bar is on, however deep in panels it sits.
  const TCustomForm* form = GetParentForm(this);
  // A bar with no parent form cannot size anything, so it has no grip.
  if (!form) return false;
  const TFormBorderStyle style = form->BorderStyle();
  // Only a sizeable form that is not maximized can be resized by dragging; for example, a
  // dialog-style form never shows the grip.
  return (style == TFormBorderStyle::bsSizeable || style == TFormBorderStyle::bsSizeToolWin) &&
         form->WindowState() != TWindowState::wsMaximized;
}

// The grip is also off at design time, so that designer clicks in that corner reach the control as
// usual.
bool TEcStatusBar::GripActive() const { return FShowSizeGrip && SizeGripValid() && !Designing(); }

TRect TEcStatusBar::SizeGripRect() const { return Rect(Width() - GripWidth, 0, Width(), Height()); }

TRect TEcStatusBar::GetClientRect() const {
  TRect r = TEcCustomPanel::GetClientRect();
  if (!ThemeServices()->ThemesAvailable()) {
    // Without themes, the client area grows by one pixel to the left, right and bottom, and its
    // top moves down by 1 (or 2 in simple status). For example, (0,0,200,19) becomes
    // (-1,1,201,20).
    ++r.Bottom;
    r.Top = FSimpleStatus ? 2 : 1;
    --r.Left;
    ++r.Right;
  } else if (FSimpleStatus) {
    // With themes, simple status shrinks the area by one pixel on the left, top and right, to make
    // room for the pane frame.
    ++r.Left;
    ++r.Top;
    --r.Right;
  }
  return r;
}

void TEcStatusBar::DrawPaneFrame(const TRect& R) {
  TCanvas* canvas = Canvas();
  // A themed bar draws a pane element; otherwise the bar's simple frame style is used, with a flat
  // frame being a box without corners in the adjusted flat color.
  if (IsThemedBar(this)) {
    ThemeServices()->DrawElement(canvas, {"STATUS", SP_PANE, 0}, R);
    return;
  }
  canvas->Pen()->SetWidth(1);
  if (FSimpleFrameStyle == fsFlat)
    PaintCornerlessBox(canvas, R, AdjustColorLuminance(FBorder.FlatColor, FBorder.FlatColorAdjustment));
  else PaintFrameStyle(canvas, R, FSimpleFrameStyle);
}

void TEcStatusBar::Paint() {
  TCanvas* canvas = Canvas();
  // In simple status with an empty caption, only the frame is drawn.
  const bool showSimple = FSimpleStatus && !FSimpleCaption.empty();
  if (IsThemedBar(this)) {
    ThemeServices()->DrawElement(canvas, {"STATUS", 0, 0}, Rect(0, 0, Width(), Height()));
    if (showSimple)
      ThemeServices()->DrawText(canvas, {"STATUS", SP_PANE, 0}, FSimpleCaption, ClientRect(),
                                DT_SINGLELINE | DT_VCENTER);
  } else {
    // The panel's paint fires OnPaint, which may free the bar or its form.
    const TLiveGuard alive(this);
    TEcCustomPanel::Paint();
    if (!alive) return;
    if (FSimpleStatus) {
      TRect r = ClientRect();
      // The bottom row is left out of the frame, as it is for the grip.
      --r.Bottom;
      DrawPaneFrame(r);
      if (!alive) return;
      r = InsetSides(r, AllSides, 1);
      if (showSimple) {
        canvas->Font()->Assign(Font());
        FillSolid(canvas, r, Color());
        // The text sits 2 pixels from the left and is centered using the height of "Pp". For
        // example, with r.Height() 16 and a text height of 13, it is drawn at r.Top + 1.
        canvas->TextRect(r, r.Left + 2, r.Top + (r.Height() - canvas->TextHeight("Pp")) / 2, FSimpleCaption);
      }
    }
  }
}

// The panes are painted with the bar; the grip goes over them, as a pane
// may reach under it.
void TEcStatusBar::PaintTo(TCanvas* DC) {
  const TLiveGuard alive(this);  // the bar's and the panes' paint handlers may free it
  TEcCustomPanel::PaintTo(DC);
  // The grip is drawn only after the children, so that it stays on top.
  if (alive && GripActive()) PaintSizeGrip(DC);
}

void TEcStatusBar::PaintSizeGrip(TCanvas* DC) {
  TRect r = ClientRect();
  --r.Bottom;
  if (IsThemedBar(this)) {
    // The themed gripper covers the rightmost 20 pixels of the client area.
    ThemeServices()->DrawElement(DC, {"STATUS", SP_GRIPPER, 0}, Rect(r.Right - 20, r.Top, r.Right, r.Bottom));
    return;
  }
  TColor shadow = clBtnShadow, highlight = clBtnHighlight;
  if (VisualStyle() == vsGradient) {
    const TGradientFrameColors colors = GetGradientStyleFrameColors(GradientColorStyle());
    shadow = colors.Frame;
    highlight = colors.Light;
  }
  // These are six dot offsets measured back from the right and bottom edges, forming a triangle in
  // the corner. For example, with r.Right 200 and r.Bottom 18, the pair {6, 13} puts a dot at
  // (194, 5).
  static const int dots[6][2] = {{6, 13}, {6, 9}, {6, 5}, {10, 9}, {10, 5}, {14, 5}};
  for (const auto& d : dots) {
    const int x = r.Right - d[0], y = r.Bottom - d[1];
    FillSolid(DC, Rect(x, y, x + 2, y + 2), shadow);
    // Each dot is a 2x2 shadow square with a highlight square one pixel lower and to the right,
    // which gives a raised look.
    FillSolid(DC, Rect(x + 1, y + 1, x + 3, y + 3), highlight);
  }
}

void TEcStatusBar::Resize() {
  const TLiveGuard alive(this);  // OnResize may free the bar
  TEcCustomPanel::Resize();
  if (!alive) return;
  int change = 0;
  // The first resize only records the width, because there is no earlier width to scale from.
  if (FFirstResize) FFirstResize = false;
  else change = Width() - FLastWidth;
  // Taken before the panes scale: a pane's OnResize that resizes the bar
  // again scales them from this width.
  const int lastWidth = FLastWidth;
  FLastWidth = Width();
  if (FAutoScalePanes && ControlCount() > 0 && change != 0 && lastWidth > 0) {
    // Every pane grows by the bar's relative change. For example, when the bar goes from 400 to
    // 500, the ratio is 0.25 and an 80-pixel pane becomes 100. Requiring lastWidth > 0 keeps the
    // division from being by zero.
    const float ratio = static_cast<float>(change) / static_cast<float>(lastWidth);
    WithAlignSuspended([&] {
      ForEachChild([ratio](TControl* pane) {
        // Rounding uses the current rounding mode, so half values go to the nearest even number by
        // default.
        pane->SetWidth(pane->Width() + static_cast<int>(std::nearbyint(ratio * static_cast<float>(pane->Width()))));
      });
    });
  }
}

// A change may free the bar, whose alignment then resumes with it.
void TEcStatusBar::WithAlignSuspended(const std::function<void()>& Change) {
  const TLiveGuard alive(this);
  // While suspended, each width change does not realign the panes; the single EnableAlign
  // afterwards does that once.
  DisableAlign();
  try {
    Change();
  } catch (...) {
    // Not a scope guard: resuming realigns the panes, which may fail too.
    if (alive) EnableAlign();
    throw;
  }
  // When the bar was freed during Change, its alignment is not resumed, since the object is gone.
  if (alive) EnableAlign();
}

// Each child's handlers (its resize, a focus it loses) may free the bar or
// other children: those gone are passed over, and the walk ends with the bar.
void TEcStatusBar::ForEachChild(const std::function<void(TControl* Child)>& Change) {
  std::vector<TControl*> children;
  // The children are copied first, because a handler that frees a child would otherwise shift the
  // indexes during the walk.
  for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
  ForEachLiving(children, Change, this);
}

void TEcStatusBar::WMSetCursor(TMessage& Message) {
  // The cursor's screen position is turned into bar coordinates to test it against the grip.
  if (GripActive() && SizeGripRect().Contains(ScreenToClient(GetCursorPos()))) {
    ::SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
    // A result of 1 tells the system that the cursor was set, so the panel's own cursor does not
    // replace it.
    Message.Result = 1;
    return;
  }
  TEcCustomPanel::WMSetCursor(Message);
}

void TEcStatusBar::WMLButtonDown(TMessage& Message) {
  if (GripActive() && SizeGripRect().Contains(LParamToPoint(Message.LParam))) {
    // The mouse capture is released first, because the form's sizing loop needs the mouse.
    ReleaseCapture();
    // The press never reaches the panel; the form then runs its bottom-right sizing.
    if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_SYSCOMMAND, SC_SIZEBOTTOMRIGHT);
    return;
  }
  TEcCustomPanel::WMLButtonDown(Message);
}

// ---------------------------------------------------------------------------
// Status panes

TEcCustomStatusPane::TEcCustomStatusPane(TComponent* AOwner) : TGraphicControl(AOwner) {
  // The default size is 100x20, the same as the streamed defaults. The fill and text colors start
  // from the current color and font, and Loaded sets them again.
  SetBounds(0, 0, 100, 20);
  SetParentColor(true);
  FFillColor = Color();
  FFontColor = FTextColor = Font()->Color();
  // Registering lets the pane receive the blink messages that WndProc handles.
  TEcBlinkingControlsList::Register(this);
}

TEcCustomStatusPane::~TEcCustomStatusPane() {
  FFrameLink.Detach();
  // Unregistering stops blink messages from being sent to a pane that is being freed.
  TEcBlinkingControlsList::Unregister(this);
}

void TEcCustomStatusPane::SetCaptionOffset(int Value) {
  if (!ChangeValue(FCaptionOffset, Value)) return;
  Invalidate();
  // The offset is part of the caption width, so an auto-sized pane is resized.
  AutoSizeToCaption();
}

void TEcCustomStatusPane::SetAutoSize(bool Value) {
  if (Value == AutoSize()) return;
  TGraphicControl::SetAutoSize(Value);
  AutoSizeToCaption();
}

void TEcCustomStatusPane::SetDefaultWidth(int Value) {
  if (ChangeValue(FDefaultWidth, Value)) AutoSizeToCaption();
}

void TEcCustomStatusPane::SetBlinking(bool Value) {
  if (!ChangeValue(FBlinking, Value)) return;
  // Turning blinking off restores the font color at once; turning it on waits for the next blink
  // message.
  if (!Value) SetBlinkState(false);
}

void TEcCustomStatusPane::SetBlinkState(bool On) {
  // DrawCaption reads FTextColor. Repaint paints right away instead of waiting for the next paint.
  FTextColor = On ? FBlinkColor : FFontColor;
  Repaint();
}

void TEcCustomStatusPane::SetFillColor(TColor Value) {
  if (!ChangeValue(FFillColor, Value)) return;
  // An explicit fill color stops the fill from following the pane's color.
  FParentFillColor = false;
  Invalidate();
}

void TEcCustomStatusPane::SetParentFillColor(bool Value) {
  if (!ChangeValue(FParentFillColor, Value)) return;
  // The message makes the fill take up the current color now; it is skipped while reading, because
  // later streamed values would be overridden.
  if (Parent() && !ComponentState().Contains(TComponentStateFlag::csReading)) Perform(CM_PARENTCOLORCHANGED);
}

void TEcCustomStatusPane::SetTransparent(bool Value) {
  if (!ChangeValue(FTransparent, Value)) return;
  // Without csOpaque, the parent paints under the pane, so a transparent pane shows the bar's
  // background.
  if (Value) FControlStyle.Exclude(TControlStyleFlag::csOpaque);
  else FControlStyle.Include(TControlStyleFlag::csOpaque);
  Invalidate();
}

void TEcCustomStatusPane::ApplyFrameController() {
  const TEcFrameController* controller = FFrameLink.Controller();
  // With no controller, or with its frame hidden, nothing changes. Each aspect below is applied
  // only if the link takes it.
  if (!controller || !controller->FrameVisible()) return;
  if (FFrameLink.Takes(fcpFrameStyle)) SetFrameStyle(controller->FrameStyle());
  if (FFrameLink.Takes(fcpFrameColor)) {
    FFlatColor = controller->FrameColor();
    // The adjustment is reset to zero so that the controller's color is drawn exactly as given.
    FFlatColorAdjustment = 0;
  }
  if (FFrameLink.Takes(fcpColor)) SetFillColor(controller->Color());
  if (FFrameLink.Takes(fcpParentColor)) SetParentColor(controller->ParentColor());
  Invalidate();
}

bool TEcCustomStatusPane::ExecuteAction(TBasicAction* Action) {
  const auto* hint = dynamic_cast<const THintAction*>(Action);
  // A hint action sets the caption to its hint and counts as handled only with AutoHint on; any
  // other action goes to the base class.
  if (!FAutoHint || !hint) return TGraphicControl::ExecuteAction(Action);
  SetCaption(hint->Hint());
  return true;
}

int TEcCustomStatusPane::FrameInset() const {
  // The frame's thickness: no frame is 0, the thin styles are 1, and any other style is 2 pixels.
  if (FFrameStyle == fsNone) return 0;
  if (FFrameStyle == fsFlat || FFrameStyle == fsStatus || FFrameStyle == fsPopup) return 1;
  return 2;
}

// For example, a BorderWidth of 1 with fsFlat insets the text by 2 pixels on every side.
TRect TEcCustomStatusPane::GetTextRect() { return InsetSides(ClientRect(), AllSides, FBorderWidth + FrameInset()); }

int TEcCustomStatusPane::GetCaptionWidth() {
  if (Caption().empty()) return FDefaultWidth;
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(Font());
  TRect r = ClientRect();
  DrawText(canvas, Caption(), -1, r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  // This is the measured text width, plus a border on each side, the offset, and 6. For example,
  // 50-pixel text with border 1 and offset 2 gives 60.
  return r.Width() + 2 * FBorderWidth + FCaptionOffset + 6;
}

void TEcCustomStatusPane::AutoSizeToCaption() {
  // Sizing is skipped while reading, because Loaded calls this again once every property is in.
  if (!AutoSize() || ComponentState().Contains(TComponentStateFlag::csReading)) return;
  SetWidth(GetCaptionWidth());
}

bool TEcCustomStatusPane::IsUnderSizeGrip(const TRect& R) const {
  const TEcStatusBar* bar = ParentStatusBar(this);
  if (!bar || !bar->ShowSizeGrip()) return false;
  const int right = ClientToScreen(Point(R.Right, 0)).X;
  // Screen x values are compared: the pane counts as under the grip when its right edge reaches
  // the bar's client right. Only ShowSizeGrip is checked here, not whether the grip is active.
  return right >= bar->ClientToScreen(Point(bar->ClientRect().Right, 0)).X;
}

void TEcCustomStatusPane::Loaded() {
  TGraphicControl::Loaded();
  // Fonts streamed in during loading are not applied by CMFontChanged, so the colors are taken
  // from the final font here.
  FFontColor = FTextColor = Font()->Color();
  AutoSizeToCaption();
}

void TEcCustomStatusPane::Paint() {
  // A subclass's border may free the pane.
  const TLiveGuard alive(this);
  DrawPaneBorder();
  if (alive) DrawCaption(Caption());
}

void TEcCustomStatusPane::DrawPaneBorder() {
  TCanvas* canvas = Canvas();
  const TEcStatusBar* bar = ParentStatusBar(this);
  // A themed bar draws the pane element only: there is no fill and no frame style.
  if (IsThemedBar(bar)) {
    ThemeServices()->DrawElement(canvas, {"STATUS", SP_PANE, 0}, ClientRect());
    return;
  }
  TRect r = Rect(0, 0, Width(), Height());
  if (!FTransparent) FillSolid(canvas, r, Color());
  canvas->Pen()->SetWidth(1);
  r = InsetSides(r, AllSides, FBorderWidth);
  if (bar && bar->VisualStyle() == vsGradient) {
    // In the gradient style, the frame is just a separator line at the pane's left edge, inset 1
    // pixel from the top and bottom.
    if (Left() <= bar->BorderWidth()) return;  // the first pane has no separator
    canvas->Pen()->SetColor(GetGradientStyleFrameColors(bar->GradientColorStyle()).Frame);
    canvas->MoveTo(r.Left, r.Top + 1);
    canvas->LineTo(r.Left, r.Bottom - 1);
    return;
  }
  if (FFrameStyle == fsFlat) PaintCornerlessBox(canvas, r, AdjustColorLuminance(FFlatColor, FFlatColorAdjustment));
  else PaintFrameStyle(canvas, r, FFrameStyle);
}

int TEcCustomStatusPane::TextTop(const TRect& T) {
  // For example, with T.Top 2, T.Height() 16 and a text height of 13, the text starts at y 3.
  return T.Top + (T.Height() - Canvas()->TextHeight("Pp")) / 2;
}

void TEcCustomStatusPane::PrepareTextBackground(const TRect& T) {
  TCanvas* canvas = Canvas();
  if (IsThemedBar(ParentStatusBar(this))) {
    // The bar's themed background is painted again under the text rect, and the brush is cleared
    // so that the text does not fill over it.
    PaintStatusBarBackgroundUnder(canvas, this, T);
    canvas->Brush()->SetStyle(bsClear);
  } else if (FTransparent) {
    canvas->Brush()->SetStyle(bsClear);
  } else {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FFillColor);
  }
}

void TEcCustomStatusPane::DrawCaption(const String& Text) {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(FTextColor);
  const TRect t = GetTextRect();
  // Centered text is anchored at the middle with TA_CENTER. Left and right alignment are anchored
  // the offset plus 1 pixel inside the rect.
  int x = t.Left + t.Width() / 2;
  unsigned align = TA_CENTER;
  if (FAlignment == TAlignment::taLeftJustify) {
    x = t.Left + FCaptionOffset + 1;
    align = TA_LEFT;
  } else if (FAlignment == TAlignment::taRightJustify) {
    x = t.Right - FCaptionOffset - 1;
    align = TA_RIGHT;
  }
  const int y = TextTop(t);
  PrepareTextBackground(t);
  // The old alignment is restored afterwards, because the canvas's alignment stays in effect for
  // later drawing.
  const unsigned oldAlign = SetTextAlign(canvas, align | TA_TOP);
  if (!Enabled()) {
    // A disabled pane draws the text first in highlight, shifted by one pixel, then in shadow on a
    // clear brush, so the second pass does not erase the first and the text looks engraved.
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->TextRect(t, x + 1, y + 1, Text);
    canvas->Font()->SetColor(clBtnShadow);
    canvas->Brush()->SetStyle(bsClear);
  }
  canvas->TextRect(t, x, y, Text);
  SetTextAlign(canvas, oldAlign);
}

void TEcCustomStatusPane::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // The frame link drops a controller that is being removed.
  FFrameLink.Notification(AComponent, Operation);
}

void TEcCustomStatusPane::WndProc(TMessage& Message) {
  // Blink messages toggle the text color and go no further.
  if (HandleBlinkMessage(Message, FBlinking, [this](bool On) { SetBlinkState(On); })) return;
  TGraphicControl::WndProc(Message);
}

void TEcCustomStatusPane::CMTextChanged(TMessage& Message) {
  TGraphicControl::CMTextChanged(Message);
  Invalidate();
  AutoSizeToCaption();
}

void TEcCustomStatusPane::CMFontChanged(TMessage& Message) {
  TGraphicControl::CMFontChanged(Message);
  // While loading, Loaded takes the colors instead.
  if (IsLoading()) return;
  FFontColor = Font()->Color();
  // While blinking, the blink cycle owns FTextColor; FFontColor still changes, so turning blinking
  // off shows the new font color.
  if (!FBlinking) FTextColor = FFontColor;
  AutoSizeToCaption();
}

void TEcCustomStatusPane::CMColorChanged(TMessage& Message) {
  // A fill that follows the pane's color takes the new color before the base handling runs.
  if (FParentFillColor) FFillColor = Color();
  TGraphicControl::CMColorChanged(Message);
}

void TEcCustomStatusPane::CMParentColorChanged(TMessage& Message) {
  TGraphicControl::CMParentColorChanged(Message);
  // This comes after the base class, which updates Color from the parent first.
  if (FParentFillColor) FFillColor = Color();
  Invalidate();
}

void TEcCustomStatusPane::CMMouseEnter(TMessage& Message) {
  // At design time, mouse-enter is not passed on, so no enter handling runs in the designer.
  if (!ComponentState().Contains(TComponentStateFlag::csDesigning)) TGraphicControl::CMMouseEnter(Message);
}

void TEcCustomStatusPane::WMNCHitTest(TMessage& Message) {
  // The base class's result stands unless the pane reaches under the grip, in which case the
  // grip's test may replace it.
  TGraphicControl::WMNCHitTest(Message);
  const TEcStatusBar* bar = ParentStatusBar(this);
  if (!bar || !IsUnderSizeGrip(ClientRect())) return;
  StatusBarGripHitTest(this, bar->ClientToScreen(Point(bar->ClientRect().Right, 0)).X, Message);
}

void TEcCustomStatusPane::WMLButtonDown(TMessage& Message) {
  // A press on an active grip goes to the bar; any other press is handled as usual.
  if (!PassGripPressToStatusBar(this, Message)) TGraphicControl::WMLButtonDown(Message);
}

// ---------------------------------------------------------------------------
// Field status

void TEcCustomFieldStatus::SetFieldLabel(const String& Value) {
  if (!ChangeValue(FFieldLabel, Value)) return;
  Invalidate();
  // The label is part of the field's width.
  AutoSizeToCaption();
}

int TEcCustomFieldStatus::LabelWidth() {
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(Font());
  return canvas->TextWidth(FFieldLabel);
}

int TEcCustomFieldStatus::GetCaptionWidth() {
  // The label adds its text width plus two caption offsets to the caption's width.
  return TEcCustomStatusPane::GetCaptionWidth() + LabelWidth() + 2 * CaptionOffset();
}

TRect TEcCustomFieldStatus::GetTextRect() {
  TRect r = TEcCustomStatusPane::GetTextRect();
  // The caption starts to the right of the label's space, which is the label's width plus two
  // offsets; this is the same amount GetCaptionWidth adds.
  if (!FFieldLabel.empty()) r.Left += LabelWidth() + 2 * CaptionOffset();
  return r;
}

void TEcCustomFieldStatus::DrawCaption(const String& Text) {
  TEcCustomStatusPane::DrawCaption(Text);
  if (FFieldLabel.empty()) return;
  TCanvas* canvas = Canvas();
  // The label uses the base text rect, not the shifted one, so it sits at the left edge of the
  // frame.
  TRect l = TEcCustomStatusPane::GetTextRect();
  // For example, with a label 40 wide and an offset of 2, the label's clip rect is 44 pixels wide.
  l.Right = l.Left + LabelWidth() + CaptionOffset() + 2;
  canvas->Font()->Assign(Font());
  if (Transparent()) canvas->Brush()->SetStyle(bsClear);
  else {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FillColor());
  }
  const unsigned oldAlign = SetTextAlign(canvas, TA_LEFT | TA_TOP);
  const int y = TextTop(l);
  if (!Enabled()) {
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->TextRect(l, l.Left + CaptionOffset() + 2, y + 1, FFieldLabel);
    canvas->Font()->SetColor(clBtnShadow);
    canvas->Brush()->SetStyle(bsClear);
  } else {
    // An enabled label uses its own color, separate from the caption's.
    canvas->Font()->SetColor(FFieldLabelColor);
  }
  canvas->TextRect(l, l.Left + CaptionOffset() + 1, y, FFieldLabel);
  SetTextAlign(canvas, oldAlign);
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcStatusBar::StaticClass() {
  using C = TEcStatusBar;
  static const TMetaClass Class = DeclareClass<C, TEcCustomPanel>({
      // A bar still in AutoStyle takes its standard borders and height when
      // loaded; one that is not keeps what it is given, whatever it is, so
      // these are always written.
      PublishedControlProperty("Height"),
      Published("BorderOuter", &C::BorderOuter, &C::SetBorderOuter).Names(FrameStyleExNames()),
      Published("BorderInner", &C::BorderInner, &C::SetBorderInner).Names(FrameStyleExNames()),
      Published("BorderSides", &C::BorderSides, &C::SetBorderSides).Names(SideNames()),
      Published("BorderWidth", &C::BorderWidth, &C::SetBorderWidth),
      Published("AutoScalePanes", &C::AutoScalePanes, &C::SetAutoScalePanes).Default(false),
      Published("AutoStyle", &C::AutoStyle, &C::SetAutoStyle).Default(true),
      Published("ShowSizeGrip", &C::ShowSizeGrip, &C::SetShowSizeGrip).Default(true),
      Published("SimpleCaption", &C::SimpleCaption, &C::SetSimpleCaption),
      Published("SimpleFrameStyle", &C::SimpleFrameStyle, &C::SetSimpleFrameStyle)
          .Names(FrameStyleNames())
          .Default(fsFlat),
      Published("SimpleStatus", &C::SimpleStatus, &C::SetSimpleStatus).Default(false),
      PublishedControlProperty("Align").Default(TAlign::alBottom),
  });
  return &Class;
}

const TMetaClass* TEcCustomStatusPane::StaticClass() {
  using C = TEcCustomStatusPane;
  static const TMetaClass Class = DeclareClass<C, TGraphicControl>(JoinProperties({
      PublishedControlBaseSized(100, 20),
      {
          PublishedControlProperty("Caption"),
          AlignmentProperty<C>(TAlignment::taLeftJustify),
          Published("CaptionOffset", &C::CaptionOffset, &C::SetCaptionOffset).Default(2),
          Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false),
          Published("DefaultWidth", &C::DefaultWidth, &C::SetDefaultWidth).Default(40),
          Published("AutoHint", &C::AutoHint, &C::SetAutoHint).Default(false),
          Published("Blinking", &C::Blinking, &C::SetBlinking).Default(false),
          Published("BlinkColor", &C::BlinkColor, &C::SetBlinkColor).Default(clHighlight),
          Published("BlinkIntervalOn", &C::BlinkIntervalOn, &C::SetBlinkIntervalOn).Default(500u),
          Published("BlinkIntervalOff", &C::BlinkIntervalOff, &C::SetBlinkIntervalOff).Default(500u),
          Published("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(1),
          Published("FrameStyle", &C::FrameStyle, &C::SetFrameStyle).Names(FrameStyleNames()).Default(fsFlat),
          Published("FlatColor", &C::FlatColor, &C::SetFlatColor).Default(clBtnShadow),
          Published("FlatColorAdjustment", &C::FlatColorAdjustment, &C::SetFlatColorAdjustment).Default(30),
          Published("FillColor", &C::FillColor, &C::SetFillColor)
              .Default(clBtnFace)
              .Stored([](const TPersistent* Pane) { return !static_cast<const C*>(Pane)->ParentFillColor(); }),
          Published("ParentFillColor", &C::ParentFillColor, &C::SetParentFillColor).Default(true),
          Published("Transparent", &C::Transparent, &C::SetTransparent).Default(true),
          FrameControllerProperty<C>(),
          FrameControllerNotificationsProperty<C>(),
          PublishedControlProperty("ParentColor"),
          AboutProperty(),
      },
      PublishedControlProperties({"Align", "Anchors", "Color", "Constraints", "Enabled", "Font", "ParentFont",
                                  "ParentShowHint", "PopupMenu", "ShowHint", "Visible"}),
  }));
  return &Class;
}

const TMetaClass* TEcStatusPane::StaticClass() {
  // The plain pane adds no properties of its own.
  static const TMetaClass Class = DeclareClass<TEcStatusPane, TEcCustomStatusPane>();
  return &Class;
}

const TMetaClass* TEcCustomFieldStatus::StaticClass() {
  using C = TEcCustomFieldStatus;
  static const TMetaClass Class = DeclareClass<C, TEcCustomStatusPane>({
      Published("FieldLabel", &C::FieldLabel, &C::SetFieldLabel),
      Published("FieldLabelColor", &C::FieldLabelColor, &C::SetFieldLabelColor).Default(clHighlight),
  });
  return &Class;
}

const TMetaClass* TEcFieldStatus::StaticClass() {
  // The plain field status adds no properties of its own.
  static const TMetaClass Class = DeclareClass<TEcFieldStatus, TEcCustomFieldStatus>();
  return &Class;
}
