/*
 * Implements painted push buttons in three layers. TEcCustomButton runs the press cycle from the
 * mouse or the space bar, tracks hover and draws the caption in plain, raised, recessed or
 * shadowed style. TEcButton adds Default, Cancel and ModalResult handling, keeps buttons with the
 * same GroupIndex exclusive through a broadcast message, and paints its face themed, hot-tracked
 * or classic. TEcBitBtn adds a glyph from a bitmap strip, an image list or a kind that also sets
 * the caption, the modal result and a picture built at run time and registered as a resource.
 * Handlers that reach framework code hold a TLiveGuard and stop once the button has been freed.
 */
#include "components/controls/EcButton.h"

#include <utility>
#include <vector>

#include "components/controls/EcPaintUtils.h"
#include "framework/controls/ActnList.h"
#include "framework/core/LiveSteps.h"
#include "framework/controls/SenderBroadcast.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/Filer.h"
#include "framework/core/Reader.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Resources.h"
#include "framework/graphics/Themes.h"

// For htctActual the light shade is white blended with the colour at weight 190, and the dark
// shade is the colour itself; for any other type the light shade is the complementary colour at
// 180, and the dark shade is that light shade darkened by 30.
THotTrackShades HotTrackShades(TColor HotTrackColor, TEcHotTrackColorType Type) {
  if (Type == htctActual) return {BlendColors(clWhite, HotTrackColor, 190), HotTrackColor};
  const TColor light = ComplementaryColor(HotTrackColor, 180);
  return {light, DarkerColor(light, 30)};
}

// ---------------------------------------------------------------------------
// TEcCustomButton

// Clicks come from the press cycle, never from the framework's plain click.
TEcCustomButton::TEcCustomButton(TComponent* AOwner) : TCustomControl(AOwner) {
  // Capturing the mouse keeps MouseMove and MouseUp arriving while the pointer is dragged off the
  // button, which the pressed-look tracking and the release test in MouseUp rely on.
  FControlStyle = TControlStyle{TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csSetCaption,
                                TControlStyleFlag::csDoubleClicks, TControlStyleFlag::csReplicatable,
                                TControlStyleFlag::csReflector};
  // Generic default size; TEcButton's constructor replaces it with 75 x 25.
  SetBounds(Left(), Top(), 115, 17);
  SetTabStop(true);
}

// Theme painting needs both the button's own ThemeAware setting and theming enabled in the theme
// services.
bool TEcCustomButton::Themed() const { return FThemeAware && ThemeServices()->ThemesEnabled(); }

// A handler may free the button: of the mouse, of the focus moving (its own
// or another control's), of the click.
void TEcCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // Only a left press on an enabled button starts a hold, and only if the button is still alive
  // after the base handler.
  if (!alive || Button != TMouseButton::mbLeft || !Enabled()) return;
  if (CanFocus()) SetFocus();
  // Focusing comes first; if a handler refused or moved the focus, no hold starts and the button
  // never shows pressed.
  if (!alive || !Focused()) return;
  FHold.MouseDown();
  FShowDown = true;
  UpdateDisplay();
  // FDragging lets MouseMove follow the pointer until the release.
  FDragging = true;
}

void TEcCustomButton::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!alive || !FDragging) return;
  // The pressed look follows the pointer: leaving the client area while still holding shows the
  // button raised, returning shows it down again, and it repaints only when the state actually
  // flips.
  if (ChangeValue(FShowDown, PtInRect(ClientRect(), Point(X, Y)))) UpdateDisplay();
}

void TEcCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // Continues only when FHold accepts this release as the end of its hold, so a release without a
  // matching hold does nothing.
  if (!alive || !FHold.MouseUp()) return;
  FDragging = false;
  FShowDown = false;
  // A release outside the client area cancels the click; the button only comes back up.
  if (PtInRect(ClientRect(), Point(X, Y))) Press();
  // Press may free the button, so it repaints only if it is still alive.
  if (alive) UpdateDisplay();
}

// Repainting is left to the caller, as in KeyDown.
void TEcCustomButton::HoldBySpace() {
  FHold.SpaceDown();
  FShowDown = true;
}

void TEcCustomButton::WMSetFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::WMSetFocus(Message);
  // The focus look changes, so the whole display is repainted.
  if (alive) RepaintDisplay();
}

void TEcCustomButton::WMKillFocus(TMessage& Message) {
  TCustomControl::WMKillFocus(Message);
  RepaintDisplay();
}

void TEcCustomButton::WMEraseBkgnd(TMessage& Message) {
  // A transparent button paints its parent's background into the device context from WParam and
  // reports the erase as done (Result 1), so the face colour is never filled behind it; with no DC
  // it paints nothing but still reports done.
  if (!FTransparent) return TCustomControl::WMEraseBkgnd(Message);
  if (Message.WParam) PaintParentBackground(this, reinterpret_cast<HDC>(Message.WParam), false);
  Message.Result = 1;
}

void TEcCustomButton::InvalidateButtonRect() {
  // Only hot-tracked and themed faces change on hover, so other faces skip the invalidation; the
  // last argument asks for no background erase.
  if (!HandleAllocated() || !(FHotTrack || Themed())) return;
  const TRect r = GetButtonRect();
  InvalidateRect(WindowHost(), &r, false);
}

void TEcCustomButton::CMMouseEnter(TMessage& Message) {
  // No hover state at design time.
  if (Designing()) return;
  // The flag is set before the base handler runs, so OnMouseEnter handlers already see the hover
  // state.
  FMouseOver = true;
  const TLiveGuard alive(this);
  TCustomControl::CMMouseEnter(Message);
  if (alive) InvalidateButtonRect();
}

void TEcCustomButton::CMMouseLeave(TMessage& Message) {
  FMouseOver = false;
  const TLiveGuard alive(this);
  TCustomControl::CMMouseLeave(Message);
  if (alive) InvalidateButtonRect();
}

// A disabled button gives the focus back to its form (whose exit handler
// may free it).
void TEcCustomButton::CMEnabledChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  // The defocus runs before the base handler, because the form's exit handling may free the
  // button.
  if (!Enabled() && Parent())
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
  if (!alive) return;
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TEcCustomButton::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Repaint();
}

namespace {

void CaptionAt(TCanvas* Canvas, const String& Caption, TRect R, int DX, int DY, unsigned Format, TColor Color) {
  // R is a copy, so each offset copy starts from the caller's rectangle.
  OffsetRect(R, DX, DY);
  Canvas->Font()->SetColor(Color);
  DrawText(Canvas, Caption, -1, R, Format);
}

}  // namespace

void TEcCustomButton::DrawCaption(TCanvas* Canvas, TRect R, unsigned Format) {
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->Assign(Font());
  TRect measured = R;
  // Measures the wrapped caption on a copy of R, so R itself only moves vertically below.
  const int height = DrawText(Canvas, Caption(), -1, measured,
                              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_CENTER);
  switch (FAlignmentVertical) {
    case avTop: R.Bottom = R.Top + height; break;
    case avCenter:
      // Example: R.Top 5, R.Bottom 45, text height 16 gives Top (5 + 45 - 16) / 2 = 17 and Bottom
      // 33.
      R.Top = (R.Top + R.Bottom - height) / 2;
      R.Bottom = R.Top + height;
      break;
    case avBottom: R.Top = R.Bottom - height - 1; break;
  }
  const String& text = Caption();
  const TColor fontColor = Font()->Color();
  if (!Enabled()) {
    // Disabled text is engraved: a highlight copy one pixel down and right under a shadow copy in
    // place, whatever the text style.
    CaptionAt(Canvas, text, R, 1, 1, Format, clBtnHighlight);
    CaptionAt(Canvas, text, R, 0, 0, Format, clBtnShadow);
    Canvas->Brush()->SetStyle(bsSolid);
    return;
  }
  const bool rightAligned = (Format & DT_RIGHT) != 0;
  if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
    const TColor upper = FTextStyle == tsRaised ? FTextHighlightColor : FTextShadowColor;
    const TColor lower = FTextStyle == tsRaised ? FTextShadowColor : FTextHighlightColor;
    // Raised draws the shadow one pixel down-right and the highlight one pixel up-left; recessed
    // swaps the two colours. A light text style keeps only the highlight for raised and only the
    // lower highlight for recessed.
    if (FTextStyle == tsRecessed || !FLightTextStyle) CaptionAt(Canvas, text, R, 1, 1, Format, lower);
    if (FTextStyle == tsRaised || !FLightTextStyle) CaptionAt(Canvas, text, R, -1, -1, Format, upper);
  } else if (FTextStyle == tsShadow) {
    // Right-aligned text puts its shadow below only, with no sideways offset.
    CaptionAt(Canvas, text, R, rightAligned ? 0 : FTextShadowDepth, FTextShadowDepth, Format, FTextShadowColor);
  }
  // Right-aligned text is always drawn FTextShadowDepth pixels to the left, whatever the text
  // style.
  CaptionAt(Canvas, text, R, rightAligned ? -FTextShadowDepth : 0, 0, Format, fontColor);
  // Restores the font colour and the solid brush that CaptionAt and the transparent caption
  // changed.
  Canvas->Font()->SetColor(fontColor);
  Canvas->Brush()->SetStyle(bsSolid);
}

const TMetaClass* TEcCustomButton::StaticClass() {
  // The class record is built once, on first call, and registered with TCustomControl as parent.
  static const TMetaClass Class = DeclareClass<TEcCustomButton, TCustomControl>();
  return &Class;
}

// ---------------------------------------------------------------------------
// TEcButton

TEcButton::TEcButton(TComponent* AOwner) : TEcCustomButton(AOwner) {
  SetBounds(Left(), Top(), 75, 25);
  SetColor(clBtnFace);
}

void TEcButton::SetHotTrack(bool Value) {
  TEcCustomButton::SetHotTrack(Value);
  // The hot-track face paints over the parent's background, so transparency follows HotTrack.
  SetTransparent(Value);
  Invalidate();
}

// Every button of the form works out again whether it is the active one.
void TEcButton::SetDefault(bool Value) {
  FDefault = Value;
  // Without a window there is nothing to repaint yet; CreateWnd copies FDefault into FActive
  // later.
  if (!HandleAllocated()) return;
  if (TCustomForm* form = GetParentForm(this))
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TEcButton::SetActive(bool Value) {
  // Repaints only when the value changes.
  if (ChangeValue(FActive, Value)) Invalidate();
}

// Making the window reaches window procedures that may free the button.
void TEcButton::CreateWnd() {
  const TLiveGuard alive(this);
  TEcCustomButton::CreateWnd();
  // A new window starts with the Default button as the active one, until a focus change says
  // otherwise.
  if (alive) FActive = FDefault;
}

void TEcButton::SetAllowAllUp(bool Value) {
  if (!ChangeValue(FAllowAllUp, Value)) return;
  // The group hears of the change because every member copies the sender's AllowAllUp in
  // CMEcButtonGroup, so the whole group shares one setting.
  NotifyGroup();
}

void TEcButton::SetGroupIndex(int Value) {
  if (!ChangeValue(FGroupIndex, Value)) return;
  NotifyGroup();
}

// Outside a group a button never stays down; inside one the down button
// comes up only where the group allows all up.
void TEcButton::SetDown(bool Value) {
  // Example: GroupIndex 1 with AllowAllUp false, a down button ignores SetDown(false); GroupIndex
  // 0 turns any SetDown(true) into false.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown || (FDown && !FAllowAllUp && FGroupIndex != 0)) return;
  FDown = Value;
  FState = Value ? TButtonState::bsExclusive : TButtonState::bsUp;
  Invalidate();
  // Only going down notifies the group, which brings every other down member up.
  if (Value) NotifyGroup();
}

void TEcButton::NotifyGroup() {
  if (FGroupIndex == 0 || !Parent()) return;
  // WParam carries the group index and LParam the sender, so receivers can ignore other groups and
  // their own message.
  TMessage message{CM_ECBUTTONGROUP, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  BroadcastFrom(this, Parent(), message);
}

void TEcButton::Dispatch(TMessage& Message) {
  // The group message is handled before normal dispatch reaches the base class.
  if (Message.Msg == CM_ECBUTTONGROUP) return CMEcButtonGroup(Message);
  TEcCustomButton::Dispatch(Message);
}

void TEcButton::CMEcButtonGroup(TMessage& Message) {
  auto* sender = reinterpret_cast<TEcButton*>(Message.LParam);
  // A button ignores its own broadcast and broadcasts from other groups.
  if (sender == this || static_cast<int>(Message.WParam) != FGroupIndex) return;
  if (sender->Down() && FDown) {
    FDown = false;
    FState = TButtonState::bsUp;
    Invalidate();
  }
  // Copied on every message from the group, including the one SetAllowAllUp sends.
  FAllowAllUp = sender->AllowAllUp();
}

void TEcButton::Press() {
  const TLiveGuard alive(this);  // the group, told of the press, may free the button
  // A grouped button toggles its down state, which may notify the group; an ungrouped one only
  // repaints.
  if (FGroupIndex != 0) SetDown(!FDown);
  else UpdateDisplay();
  if (!alive) return;
  // FClicking stays set while Click runs, so the classic face paints its dark frame for the whole
  // click.
  const TLiveFlag clicking(this, FClicking);
  Click();
}

void TEcButton::Click() {
  // The form receives the modal result before the click event handlers run.
  if (FModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TEcCustomButton::Click();
}

void TEcButton::KeyDown(int& Key, TShiftState Shift) {
  // Space without Alt starts a hold; the key-up below decides whether it clicks.
  if (Key == VK_SPACE && !Shift.Contains(TShiftStateFlag::ssAlt)) {
    HoldBySpace();
    UpdateDisplay();
  }
  TEcCustomButton::KeyDown(Key, Shift);
}

// Space clicks only a button it holds; the key-up handler runs after.
void TEcButton::KeyUp(int& Key, TShiftState Shift) {
  if (Key == VK_SPACE && LetGoBySpace()) {
    const TLiveGuard alive(this);
    // The pressed look is dropped before Press, so the click runs with the button drawn raised.
    SetShowDown(false);
    Press();
    if (!alive) return;
    UpdateDisplay();
  }
  TEcCustomButton::KeyUp(Key, Shift);
}

// Losing the focus while the space bar is held cancels the press: the hold
// has let the button go by then (TButtonHold watches the focus).
void TEcButton::WMKillFocus(TMessage& Message) {
  // Repaints before the base handler, so the button shows up again once the hold is gone.
  UpdateDisplay();
  TEcCustomButton::WMKillFocus(Message);
}

void TEcButton::CMDialogKey(TMessage& Message) {
  // Return reaches only the active button (focused, or Default when no push button has the focus);
  // Escape reaches only the Cancel button.
  const bool hit = (Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && FCancel);
  if (hit && KeyDataToShiftState(static_cast<int>(Message.LParam)).Empty() && CanFocus()) {
    // While Click runs, FClickedByKeyboard holds the opposite of DropDownOnEnter.
    const TLiveFlag byKeyboard(this, FClickedByKeyboard, !FDropDownOnEnter);
    Click();
    Message.Result = 1;
    return;
  }
  TEcCustomButton::CMDialogKey(Message);
}

void TEcButton::CMDialogChar(TMessage& Message) {
  // An accelerator character marked in the caption clicks the button when it can take the focus.
  if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TEcCustomButton::CMDialogChar(Message);
}

// A focused push button is the one Return presses; elsewhere the Default one.
void TEcButton::CMFocusChanged(TMessage& Message) {
  auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
  // A null or non-button control fails both casts, so focus on an edit (or on nothing) makes the
  // Default button active again.
  const bool pushButton = dynamic_cast<TEcButton*>(focused) || dynamic_cast<TButton*>(focused);
  SetActive(pushButton ? focused == this : FDefault);
  TEcCustomButton::CMFocusChanged(Message);
}

void TEcButton::DefineProperties(TFiler* Filer) {
  TEcCustomButton::DefineProperties(Filer);
  // A stored FrameFlat value is read into HotTrack; there is no writer, so it is never written
  // back.
  Filer->DefineProperty("FrameFlat", [this](TReader* Reader) { SetHotTrack(Reader->ReadBoolean()); }, nullptr, false);
}

TRect TEcButton::GetCaptionRect() {
  // The caption sits five pixels inside the client area; only the classic face shifts it one pixel
  // down and right while pressed.
  TRect r = InsetSides(ClientRect(), AllSides, 5);
  if (!HotTrack() && !Themed() && Pressed()) OffsetRect(r, 1, 1);
  return r;
}

void TEcButton::DrawButtonCaption() {
  unsigned format = DT_CENTER;
  // Centered unless the alignment says left or right; the bidi mode may then adjust the flags.
  if (FAlignment == TAlignment::taLeftJustify) format = DT_LEFT;
  if (FAlignment == TAlignment::taRightJustify) format = DT_RIGHT;
  DrawCaption(Canvas(), GetCaptionRect(), DrawTextBiDiModeFlags(format | DT_WORDBREAK | DT_EXPANDTABS));
}

void TEcButton::MakeDownPattern(TBitmap* Pattern) {
  Pattern->SetSize(8, 8);
  // The dots are gray on a silver face and silver on any other, so they always differ from the
  // face.
  const TColor dot = ColorToRGB(Color()) == ColorToRGB(clSilver) ? clGray : clSilver;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) Pattern->Canvas()->SetPixels(x, y, x % 2 == y % 2 ? dot : Color());
}

void TEcButton::PaintDownPattern(TCanvas* Canvas, const TRect& R) {
  TBitmap pattern;
  MakeDownPattern(&pattern);
  for (int y = R.Top; y < R.Bottom; y += 8)
    for (int x = R.Left; x < R.Right; x += 8) {
      // The last cell in a row or column is clipped to R; for a width of 20 the cells are 8, 8 and
      // 4 pixels wide.
      const TRect cell = Rect(x, y, IntMin(x + 8, R.Right), IntMin(y + 8, R.Bottom));
      Canvas->CopyRect(cell, pattern.Canvas(), Rect(0, 0, cell.Width(), cell.Height()));
    }
}

TRect TEcButton::PaintThemedFace(TCanvas* Canvas, const TRect& R) {
  // Checked in order: disabled, pressed, hot, normal. Defaulted remains only for an enabled,
  // ungrouped, active or focused button that is neither pressed, hovered nor showing down.
  int state = PBS_DEFAULTED;
  if (!Enabled()) state = PBS_DISABLED;
  else if (Pressed()) state = PBS_PRESSED;
  else if (MouseOver()) state = PBS_HOT;
  else if (FGroupIndex != 0 || (!FActive && !Focused()) || ShowDown()) state = PBS_NORMAL;
  // If painting the parent background fails, nothing is drawn and the empty face goes back to
  // Paint.
  if (!PaintParentBackground(this, Canvas, false)) return {};
  const TThemedElementDetails details{"BUTTON", BP_PUSHBUTTON, state};
  ThemeServices()->DrawElement(Canvas, details, R);
  // The returned content area is where the down pattern goes.
  return ThemeServices()->ContentRect(Canvas, details, R);
}

// A darker line and a darker one still at the bottom, a vertical ramp above.
void TEcButton::PaintGradientFace(TCanvas* Canvas, const TRect& R) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(DarkerColor(Color(), 20));
  Canvas->FillRect(Rect(R.Left, R.Bottom - 2, R.Right, R.Bottom - 1));
  Canvas->Brush()->SetColor(DarkerColor(Color(), 30));
  Canvas->FillRect(Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom));
  PaintGradientRect(Canvas, Rect(R.Left, R.Top, R.Right, R.Bottom - 2), gdHorizontalEnd, LighterColor(Color(), 30),
                    DarkerColor(Color(), 10), 1);
}

namespace {

// The rounded outer edge: dark above and left, light below and right, each
// line stopping two pixels short of the corners, one pixel inside each corner.
void PaintRoundedEdge(TCanvas* Canvas, const TRect& R) {
  const TColor dark = DarkerColor(clBtnFace, 20);
  const TColor light = LighterColor(clBtnFace, 20);
  auto fill = [Canvas](const TRect& Part, TColor Color) {
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(Part);
  };
  Canvas->Brush()->SetStyle(bsSolid);
  fill(Rect(R.Left, R.Top + 2, R.Left + 1, R.Bottom - 2), dark);
  fill(Rect(R.Left + 2, R.Top, R.Right - 2, R.Top + 1), dark);
  fill(Rect(R.Right - 1, R.Top + 2, R.Right, R.Bottom - 2), light);
  fill(Rect(R.Left + 2, R.Bottom - 1, R.Right - 2, R.Bottom), light);
  Canvas->SetPixels(R.Left + 1, R.Top + 1, dark);
  Canvas->SetPixels(R.Right - 2, R.Top + 1, dark);
  Canvas->SetPixels(R.Left + 1, R.Bottom - 2, dark);
  Canvas->SetPixels(R.Right - 2, R.Bottom - 2, light);
}

}  // namespace

TRect TEcButton::PaintHotTrackFace(TCanvas* Canvas, const TRect& R) {
  // The frame sits one pixel inside R and the face two pixels inside, leaving the outer ring for
  // the rounded edge.
  const TRect frame = InsetSides(R, AllSides, 1);
  const TRect face = InsetSides(frame, AllSides, 1);
  Canvas->Brush()->SetStyle(bsSolid);
  if (!Enabled()) {
    const bool standard = ColorToRGB(Color()) == ColorToRGB(clBtnFace);
    // A disabled standard-coloured button gets a lightened shadow frame; any other colour, a frame
    // much darker than its face.
    PaintCornerlessBox(Canvas, frame, standard ? LighterColor(clBtnShadow, 30) : DarkerColor(Color(), 80));
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(face);
    return face;
  }
  PaintRoundedEdge(Canvas, R);
  PaintCornerlessBox(Canvas, frame, FFrameColor);
  // Pressed shows a flat, slightly darker face with no gradient or ring.
  if (Pressed()) {
    Canvas->Brush()->SetColor(DarkerColor(Color(), 10));
    Canvas->FillRect(face);
    return face;
  }
  PaintGradientFace(Canvas, face);
  if (MouseOver()) {
    const THotTrackShades shades = HotTrackShades();
    PaintHighlightRing(Canvas, face, gdHorizontalEnd, shades.Light, shades.Dark);
  } else if (FGroupIndex == 0 && (FActive || Focused())) {
    TColor h = HighlightColor();
    // A highlight too close to the button face is darkened so the ring still shows.
    if (ColorsAreSimilar(h, clBtnFace)) h = DarkerColor(h, 30);
    const TColor l = LighterColor(Color(), 30);
    PaintHighlightRing(Canvas, face, gdHorizontalEnd, BlendColors(h, l, 60), BlendColors(h, l, 160));
  }
  return face;
}

TRect TEcButton::PaintClassicFace(TCanvas* Canvas, TRect R) {
  // An ungrouped button gets a one-pixel window-frame border when active or focused and not
  // showing down, and for the whole of a click; the rest of the painting moves one pixel inward.
  if (FGroupIndex == 0 && (((FActive || Focused()) && !ShowDown()) || FClicking)) {
    Canvas->Brush()->SetColor(clWindowFrame);
    Canvas->FrameRect(R);
    R = InsetSides(R, AllSides, 1);
  }
  const bool standard = ColorToRGB(Color()) == ColorToRGB(clBtnFace);
  // Standard-coloured buttons use the system frames; other colours the coloured ones. Grouped
  // buttons follow Pressed, ungrouped ones ShowDown, and a coloured grouped button that is not
  // pressed is always drawn up.
  if (standard && FGroupIndex != 0) return PaintFrameStyle(Canvas, R, Pressed() ? fsLowered : fsButtonUp);
  if (standard) return PaintButtonFrame(Canvas, R, ShowDown());
  if (FGroupIndex == 0) return PaintColorButtonFrame(Canvas, R, Color(), ShowDown());
  if (Pressed()) return PaintColorFrameStyle(Canvas, R, Color(), fsLowered);
  return PaintColorButtonFrame(Canvas, R, Color(), false);
}

void TEcButton::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  // The focus frame sits three pixels in for hot-tracked and themed faces and four for classic
  // ones, and follows a pressed grouped button one pixel down and right.
  TRect focus = InsetSides(r, AllSides, HotTrack() || Themed() ? 3 : 4);
  if (FGroupIndex != 0 && Pressed()) OffsetRect(focus, 1, 1);
  // The themed face paints the parent under the button first, which may free it.
  const TLiveGuard alive(this);
  const TRect face = Themed() ? PaintThemedFace(canvas, r) : HotTrack() ? PaintHotTrackFace(canvas, r)
                                                                         : PaintClassicFace(canvas, r);
  if (!alive) return;
  // A grouped button held down (bsExclusive) shows the checkerboard over the face rectangle its
  // painter returned.
  if (FState == TButtonState::bsExclusive && FShowDownPattern) PaintDownPattern(canvas, face);
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetColor(Color());
  DrawButtonCaption();
  if (Focused() && FShowFocusRect) PaintDottedFocusFrame(canvas, focus);
}

// ---------------------------------------------------------------------------
// TEcBitBtn

namespace {

// Caption, modal result and resource name of a kind.
struct TKindInfo {
  const char* Caption;
  TModalResult Result;
  const char* Glyph;
};

const TKindInfo& KindInfo(TBitBtnKind Kind) {
  // Indexed directly by the kind, so the rows follow the kind order, the same order as the Kind
  // names streamed below.
  static const TKindInfo kinds[] = {
      {"", mrNone, ""},
      {"OK", mrOk, "ECCOMMON_OK"},
      {"Cancel", mrCancel, "ECCOMMON_CANCEL"},
      {"&Help", mrNone, "ECCOMMON_HELP"},
      {"&Yes", mrYes, "ECCOMMON_YES"},
      {"&No", mrNo, "ECCOMMON_NO"},
      {"&Close", mrNone, "ECCOMMON_CLOSE"},
      {"Abort", mrAbort, "ECCOMMON_ABORT"},
      {"&Retry", mrRetry, "ECCOMMON_RETRY"},
      {"&Ignore", mrIgnore, "ECCOMMON_IGNORE"},
      {"&All", mrAll, "ECCOMMON_ALL"},
  };
  return kinds[Kind];
}

// OK and Yes make the button Default; Cancel and No make it Cancel.
bool KindIsDefault(TBitBtnKind Kind) { return Kind == bkOK || Kind == bkYes; }
bool KindIsCancel(TBitBtnKind Kind) { return Kind == bkCancel || Kind == bkNo; }

// The kinds' pictures: a normal and a disabled 16 x 16 cell side by side on
// a fuchsia ground (the transparent colour). Each shape is a set of polygons
// in the cell; the disabled cell embosses them, white under grey.
using TGlyphShape = std::vector<std::vector<TPoint>>;

TGlyphShape KindShape(TBitBtnKind Kind) {
  using P = std::vector<TPoint>;
  // Shapes are polygons in 16 x 16 cell coordinates; box gives the four corners of a rectangle.
  auto box = [](int l, int t, int r, int b) { return P{{l, t}, {r, t}, {r, b}, {l, b}}; };
  const P check{{2, 8}, {6, 12}, {13, 3}, {13, 6}, {6, 13}, {2, 10}};
  const TGlyphShape cross{P{{3, 4}, {4, 3}, {12, 11}, {11, 12}}, P{{11, 3}, {12, 4}, {4, 12}, {3, 11}}};
  switch (Kind) {
    case bkOK:
    case bkYes: return {check};
    case bkCancel:
    case bkAbort: return cross;
    case bkHelp: return {box(5, 2, 10, 3), box(10, 3, 11, 7), box(7, 7, 10, 8), box(7, 8, 8, 10), box(7, 12, 8, 13)};
    case bkNo:  // a ring with a bar across
      return {box(5, 2, 10, 3), box(5, 12, 10, 13), box(2, 5, 3, 10), box(12, 5, 13, 10), box(3, 3, 4, 4),
              box(11, 3, 12, 4), box(3, 11, 4, 12), box(11, 11, 12, 12), cross[1]};
    case bkClose: return {box(3, 2, 12, 3), box(3, 3, 4, 13), box(11, 3, 12, 13), box(3, 13, 12, 13), box(8, 7, 9, 8)};
    case bkRetry: return {box(3, 3, 10, 4), box(3, 4, 4, 12), box(3, 12, 12, 13), box(11, 6, 12, 12),
                          P{{9, 1}, {12, 3}, {9, 6}}};
    case bkIgnore: return {box(3, 7, 12, 8)};
    case bkAll: return {box(3, 7, 12, 8), box(7, 3, 8, 12)};
    // bkCustom and any unlisted kind have no shape, so their cells stay plain ground.
    default: return {};
  }
}

TColor KindColour(TBitBtnKind Kind) {
  switch (Kind) {
    case bkOK:
    case bkYes:
    case bkAll: return clGreen;
    case bkCancel:
    case bkNo: return clMaroon;
    case bkAbort: return clRed;
    case bkClose: return clOlive;
    default: return clNavy;
  }
}

void PaintGlyphShape(TCanvas* Canvas, const TGlyphShape& Shape, int Left, int Top, TColor Colour) {
  Canvas->Pen()->SetColor(Colour);
  Canvas->Brush()->SetColor(Colour);
  // Each polygon is copied, so shifting it into place leaves Shape unchanged for the next call.
  for (std::vector<TPoint> polygon : Shape) {
    for (TPoint& p : polygon) p = Point(p.X + Left, p.Y + Top);
    Canvas->Polygon(polygon);
  }
}

String KindPicture(TBitBtnKind Kind) {
  constexpr int kCell = 16;
  TBitmap picture(2 * kCell, kCell);
  TCanvas* c = picture.Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(Rect(0, 0, 2 * kCell, kCell));
  const TGlyphShape shape = KindShape(Kind);
  PaintGlyphShape(c, shape, 0, 0, KindColour(Kind));
  // The disabled cell is drawn in white one pixel down and right, then in gray in place, so white
  // shows only along the lower and right edges.
  PaintGlyphShape(c, shape, kCell + 1, 1, clWhite);
  PaintGlyphShape(c, shape, kCell, 0, clGray);
  // The picture goes back as bitmap resource bytes for the registry.
  return BitmapResourceBytes(picture);
}

// The kinds' pictures join the program's resources, under their own names.
void RegisterKindPictures() {
  static bool registered = false;
  // exchange returns the old flag, so only the first call registers.
  if (std::exchange(registered, true)) return;
  for (int kind = bkOK; kind <= bkAll; ++kind)
    RegisterResource(KindInfo(static_cast<TBitBtnKind>(kind)).Glyph, RT_BITMAP,
                     [kind] { return KindPicture(static_cast<TBitBtnKind>(kind)); });
}

// One glyph per kind, loaded on first use and kept while the program runs.
TBitmap* KindGlyph(TBitBtnKind Kind) {
  // One slot per kind value, from bkCustom to bkAll.
  static std::unique_ptr<TBitmap> cache[bkAll + 1];
  std::unique_ptr<TBitmap>& glyph = cache[Kind];
  if (!glyph) {
    // The pictures must be registered before the first load by name.
    RegisterKindPictures();
    glyph = std::make_unique<TBitmap>();
    LoadBitmapResource(*glyph, KindInfo(Kind).Glyph);
  }
  return glyph.get();
}

}  // namespace

TEcBitBtn::TEcBitBtn(TComponent* AOwner)
    : TEcButton(AOwner),
      FGlyph([this] {
        // The glyph's change event routes to GlyphChanged.
        auto* part = new TBitmap();
        part->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
        return part;
      }),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  // Any change to the image list repaints the button.
  FImageChangeLink->OnChange = [this](TObject*) { Update(); };
}

TEcBitBtn::~TEcBitBtn() {
  // The glyph's event is cleared first, so later changes during teardown no longer call into this
  // button.
  FGlyph->OnChange = nullptr;
  // The button stops listening to an image list that is still set.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

String TEcBitBtn::KindCaption(TBitBtnKind Kind) { return KindInfo(Kind).Caption; }

void TEcBitBtn::SetGlyph(const TBitmap* Value) {
  FGlyph->Assign(Value);
  FGlyphModified = true;
}

// The glyph is read after the cell count that was stored with it, which stays.
// A strip of square cells tells how many glyphs it holds.
void TEcBitBtn::GlyphChanged(TObject*) {
  const int w = FGlyph->Width(), h = FGlyph->Height();
  // A change made inside SetKind (FSettingKind) keeps the kind's own glyph unmodified.
  if (!FSettingKind) FGlyphModified = true;
  // A form resource states the number of cells (read before the glyph).
  if (IsLoading() || ComponentState().Contains(TComponentStateFlag::csReading)) return Invalidate();
  // Example: 48 x 16 gives 3 cells, 80 x 16 would give 5 and falls back to 1, and 40 x 16 or a
  // zero height leaves the count unchanged.
  if (h != 0 && w % h == 0) FNumGlyphs = w / h < 5 ? w / h : 1;
  Invalidate();
}

void TEcBitBtn::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  // Moves the change link over to the new list.
  ChangeImageList(FImages, Value, FImageChangeLink.get(), this);
  Invalidate();
}

void TEcBitBtn::Notification(TComponent* AComponent, TOperation Operation) {
  TEcButton::Notification(AComponent, Operation);
  // The list is being freed and has let go of its links itself.
  if (Operation == TOperation::opRemove && FImages.Forget(AComponent)) Invalidate();
}

void TEcBitBtn::SetMargin(int Value) {
  // -1 selects the centred layout in GetCaptionRect and GetGlyphRect; values below -1 are ignored.
  if (Value >= -1) Invalidates(FMargin, Value);
}

TBitBtnKind TEcBitBtn::GetKind() const {
  if (FKind == bkCustom) return bkCustom;
  // The kind holds only while Default, Cancel, ModalResult and the glyph all still match it.
  const bool intact = Default() == KindIsDefault(FKind) && Cancel() == KindIsCancel(FKind) &&
                      ModalResult() == KindInfo(FKind).Result && !FGlyphModified;
  // Example: bkOK followed by ModalResult set to mrCancel reads back as bkCustom, and stays so
  // even if mrOk is restored.
  if (!intact) FKind = bkCustom;
  return FKind;
}

void TEcBitBtn::SetKind(TBitBtnKind Value) {
  if (Value == FKind) return;
  // Each setting reaches the window procedure, which may free the button.
  if (Value != bkCustom &&
      !StepsWhileAlive(this, {[this, Value] { SetDefault(KindIsDefault(Value)); },
                              [this, Value] { SetCancel(KindIsCancel(Value)); },
                              [this, Value] {
                                // A caption read from a stored form is kept; otherwise the kind's
                                // caption replaces the current one.
                                if (!IsLoading() || Caption().empty()) SetCaption(KindInfo(Value).Caption);
                              },
                              [this, Value] { SetModalResult(KindInfo(Value).Result); },
                              [this, Value] {
                                const TLiveFlag done(this, FSettingKind);
                                // The kind's glyph is assigned while FSettingKind is held, so
                                // GlyphChanged does not count it as modified.
                                FGlyph->Assign(KindGlyph(Value));
                              }}))
    return;
  if (Value != bkCustom) {
    // A kind's picture is a normal cell and a disabled cell.
    FNumGlyphs = 2;
    FGlyphModified = false;
  }
  // bkCustom only changes the kind and keeps every current setting.
  FKind = Value;
  Invalidate();
}

TSize TEcBitBtn::GetGlyphSize() const {
  // An image list's size wins over the glyph strip.
  if (HasImageListImage()) return {FImages->Width(), FImages->Height()};
  // One cell of the strip; IntMax stops a division by zero. Example: 32 x 16 with 2 cells gives 16
  // x 16.
  return {FGlyph->Width() / IntMax(FNumGlyphs, 1), FGlyph->Height()};
}

int TEcBitBtn::CaptionHeight(const TRect& R) {
  TRect measured = R;
  Canvas()->Font()->Assign(Font());
  // Height of the wrapped caption in the button font, used to centre glyph and text together.
  return DrawText(Canvas(), Caption(), -1, measured, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_CENTER);
}

TRect TEcBitBtn::GetCaptionRect() {
  TRect r = TEcButton::GetCaptionRect();
  if (!HasGlyph()) return r;
  const TSize glyph = GetGlyphSize();
  const int across = FMargin + glyph.cx + FSpacing;
  const int along = FMargin + glyph.cy + FSpacing;
  // Left and right layouts move the caption's near side by margin + glyph + spacing, whatever the
  // sign of the margin.
  if (FLayout == blGlyphLeft) r.Left += across;
  if (FLayout == blGlyphRight) r.Right -= across;
  if (FMargin >= 0) {
    if (FLayout == blGlyphTop) r.Top += along;
    if (FLayout == blGlyphBottom) r.Bottom -= along;
    return r;
  }
  const int t = CaptionHeight(r);
  // With margin -1 the glyph, spacing and text are centred as one block. Example: height 60, glyph
  // 16, text 13, spacing 4 gives o = (60 - 33) / 2 = 13.
  const int o = (Height() - (glyph.cy + t + FSpacing)) / 2;
  if (FLayout == blGlyphTop) {
    r.Top += glyph.cy + o;
    r.Bottom = r.Top + t;
  }
  if (FLayout == blGlyphBottom) {
    r.Top += o;
    r.Bottom = r.Top + t;
  }
  return r;
}

TRect TEcBitBtn::GetGlyphRect() {
  TRect r = TEcButton::GetCaptionRect();
  const bool themed = Themed();
  // While shown down, the base rectangle moves up-left (left only when themed) before the glyph is
  // placed, and the glyph moves back by +2/0 themed or +1/+1 classic at the end.
  if (ShowDown()) OffsetRect(r, -1, themed ? 0 : -1);
  const TSize glyph = GetGlyphSize();
  if (FMargin >= 0) {
    if (FLayout == blGlyphLeft) r.Left += FMargin;
    if (FLayout == blGlyphRight) r.Left = r.Right - FMargin - glyph.cx;
    if (FLayout == blGlyphTop) r.Top += FMargin;
    if (FLayout == blGlyphBottom) r.Top = r.Bottom - FMargin - glyph.cy;
  } else {
    const int t = CaptionHeight(r);
    const int o = (Height() - (glyph.cy + t + FSpacing)) / 2;
    if (FLayout == blGlyphRight) r.Left = r.Right - glyph.cx;
    if (FLayout == blGlyphTop) r.Top = o;
    // The glyph follows the text block, offset by the text height.
    if (FLayout == blGlyphBottom) r.Top += t + o;
  }
  // Centres across the other axis, rounding up. Example: a span of 15 and a glyph of 10 gives (15
  // - 10 + 1) / 2 = 3.
  if (FLayout == blGlyphLeft || FLayout == blGlyphRight) r.Top += (r.Bottom - r.Top - glyph.cy + 1) / 2;
  else r.Left += (r.Right - r.Left - glyph.cx + 1) / 2;
  r.Right = r.Left + glyph.cx;
  r.Bottom = r.Top + glyph.cy;
  if (ShowDown()) OffsetRect(r, themed ? 2 : 1, themed ? 0 : 1);
  return r;
}

void TEcBitBtn::DrawButtonCaption() {
  TEcButton::DrawButtonCaption();
  const TRect r = GetGlyphRect();
  // The image list draws only for a custom kind; otherwise a non-empty glyph bitmap is used.
  if (GetKind() == bkCustom && HasImageListImage()) DrawImageListGlyph(r);
  else if (!FGlyph->Empty()) DrawGlyphBitmap(r);
}

void TEcBitBtn::DrawImageListGlyph(const TRect& R) {
  // Without a disabled index the list draws the normal image, disabled when the button is; with
  // one, that separate image is drawn for a disabled button.
  if (FDisabledIndex == -1) return FImages->Draw(Canvas(), R.Left, R.Top, FImageIndex, Enabled());
  FImages->Draw(Canvas(), R.Left, R.Top, Enabled() ? FImageIndex : FDisabledIndex, true);
}

// The first cell, or the second for a disabled button, laid over what the
// button shows there.
void TEcBitBtn::DrawGlyphBitmap(const TRect& R) {
  const TSize size = GetGlyphSize();
  const int cell = !Enabled() && FNumGlyphs >= 2 ? 1 : 0;
  const TRect glyph = Rect(0, 0, size.cx, size.cy);
  TBitmap composed(size.cx, size.cy);
  // Starts from what the button shows under the glyph, so pixels in the transparent colour keep
  // the face beneath them.
  composed.Canvas()->CopyRect(glyph, Canvas(), R);
  PaintTransparentBitmap(composed.Canvas(), FGlyph.Get(), glyph, FGlyph->TransparentColor(),
                         Bounds(cell * size.cx, 0, size.cx, size.cy));
  Canvas()->Draw(R.Left, R.Top, &composed);
}

void TEcBitBtn::ActionChange(TObject* Sender, bool CheckDefaults) {
  TEcButton::ActionChange(Sender, CheckDefaults);
  // The action's image index is taken unless defaults are being checked and an index is already
  // set.
  if (auto* action = dynamic_cast<TCustomAction*>(Sender))
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
}

void TEcBitBtn::ChangeScale(int M, int D) {
  TEcButton::ChangeScale(M, D);
  // Margin and spacing scale with the font. Example: margin 2 scaled by 144/96 becomes 3.
  FMargin = MulDiv(FMargin, M, D);
  FSpacing = MulDiv(FSpacing, M, D);
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcButton::StaticClass() {
  using C = TEcButton;
  // Built once on first call. A value equal to its Default is not written.
  static const TMetaClass Class = DeclareClass<C, TEcCustomButton>(JoinProperties({
      ControlPlacementProperties(),
      ControlStateAndHintProperties(),
      ControlProperties({"Action", "Caption", "Constraints", "DragCursor", "DragKind", "DragMode", "Font",
                         "HelpContext", "ParentFont", "PopupMenu", "TabOrder"}),
      {
          ControlProperty("TabStop").Default(true),
          ControlProperty("Color").Default(clBtnFace),
          ControlProperty("ParentColor").Default(false),
      },
      CustomButtonProperties<C>(),
      {
          AlignmentProperty<C>(TAlignment::taCenter),
          Published("AlignmentVertical", &C::AlignmentVertical, &C::SetAlignmentVertical)
              .Names(AlignmentVerticalNames())
              .Default(avCenter),
          Published("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp).Default(false),
          Published("Cancel", &C::Cancel, &C::SetCancel).Default(false),
          Published("Default", &C::Default, &C::SetDefault).Default(false),
          // A button stays down only in a group: the group is read first.
          Published("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0),
          Published("Down", &C::Down, &C::SetDown).Default(false),
          Published("DropDownOnEnter", &C::DropDownOnEnter, &C::SetDropDownOnEnter).Default(true),
          Published("FrameColor", &C::FrameColor, &C::SetFrameColor).Default(cl3DDkShadow),
          Published("ModalResult", &C::ModalResult, &C::SetModalResult).Default(mrNone),
          Published("ShowDownPattern", &C::ShowDownPattern, &C::SetShowDownPattern).Default(true),
          Published("ShowFocusRect", &C::ShowFocusRect, &C::SetShowFocusRect).Default(true),
          Published("ThemeAware", &C::ThemeAware, &C::SetThemeAware).Default(true),
          AboutProperty(),
      },
  }));
  return &Class;
}

// A kind's own settings are stored only for the custom kind.
const TMetaClass* TEcBitBtn::StaticClass() {
  using C = TEcBitBtn;
  // Cancel, Default, ModalResult, NumGlyphs and Glyph are re-declared so they are stored only for
  // the custom kind; for the others SetKind restores them on load.
  static const TMetaClass Class = DeclareClass<C, TEcButton>({
      Published("Kind", &C::Kind, &C::SetKind)
          .Names({"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry",
                  "bkIgnore", "bkAll"})
          .Default(bkCustom),
      ControlProperty("Caption").Stored(&C::IsCaptionStored),
      Published("Cancel", &C::Cancel, &C::SetCancel).Default(false).Stored(&C::IsCustomKind),
      Published("Default", &C::Default, &C::SetDefault).Default(false).Stored(&C::IsCustomKind),
      Published("ModalResult", &C::ModalResult, &C::SetModalResult).Default(mrNone).Stored(&C::IsCustomKind),
      Published("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs).Default(1).Stored(&C::IsCustomKind),
      Published("DisabledIndex", &C::DisabledIndex, &C::SetDisabledIndex).Default(-1),
      Published("Glyph", &C::Glyph, &C::SetGlyph).Stored(&C::IsCustomKind),
      Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1),
      Published("Images", &C::Images, &C::SetImages),
      Published("Layout", &C::Layout, &C::SetLayout)
          .Names({"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"})
          .Default(blGlyphLeft),
      Published("Margin", &C::Margin, &C::SetMargin).Default(2),
      Published("Spacing", &C::Spacing, &C::SetSpacing).Default(4),
  });
  return &Class;
}
