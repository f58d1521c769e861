/*
 * Draws a label's caption, or the item its attached data provider has selected, with an optional
 * image, drop shadow, rotation, frame and hot-track look. Auto-sizing goes through the same
 * drawing path as painting: AdjustBounds passes DT_CALCRECT to DoDrawText on a private 1x1 bitmap
 * canvas and uses the rectangle that comes back. Setters and notifications set FNeedsResize before
 * calling AdjustBounds, which clears it and measures at most once per request. Once a provider is
 * attached, drawing, captions and clicks go to the selected item first. Any call that may run
 * outside code is wrapped in a TLiveGuard, and nothing after it touches the label once it is
 * freed.
 */
#include "components/logalert/LaLabel.h"

#include <algorithm>
#include <cmath>

#include "components/logalert/LaThemeRoutines.h"
#include "components/logalert/LaWinUtils.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GdiDraw.h"

namespace {

// Indexed by the TAlignment value, in the same order as the Alignment names published below: left,
// right, center.
constexpr unsigned kAlignmentFlags[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
// Indexed by the TLaTextEllipsis value, in the order of the TextEllipsis names; teNone adds no
// flag.
constexpr unsigned kEllipsisFlags[] = {0, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS};

unsigned AlignmentFlag(TAlignment Alignment) { return kAlignmentFlags[static_cast<int>(Alignment)]; }
unsigned WordWrapFlag(bool WordWrap) { return WordWrap ? DT_WORDBREAK : 0; }

// The direction a shadow of size 1 is moved in.
TPoint ShadowOffset(TShadowPosition Pos, int Size) {
  // Any position not listed falls to the default, which is spRightTop: size 2 gives {2, -2}. Size
  // 0 gives {0, 0} for every position.
  switch (Pos) {
    case TShadowPosition::spLeftTop: return {-Size, -Size};
    case TShadowPosition::spLeftBottom: return {-Size, Size};
    case TShadowPosition::spRightBottom: return {Size, Size};
    default: return {Size, -Size};
  }
}

// std::nearbyint uses the current rounding mode, which by default sends ties to the even integer,
// so 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// Rotated text needs an outline font: the raster "MS Sans Serif" gives way
// to its outline counterpart, as outline-only output asks for.
String OutlineFontName(const String& Name) {
  return SameText(Name, "MS Sans Serif") ? String("Microsoft Sans Serif") : Name;
}

bool ThemesOn() { return GetThemeServicesObject()->ThemesEnabled(); }

// The smallest rectangle holding both A and B; used to grow a text rectangle so it also covers the
// shadow.
TRect Union(const TRect& A, const TRect& B) {
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

}  // namespace

// Works out the bounding box of text of size Text turned by Angle degrees, and the point to start
// TextOut from. With AutoSize the box starts at the client's top-left corner. Otherwise the box is
// placed by Alignment across Client and centred vertically.
TLaRotatedText PlaceRotatedText(int Angle, const TSize& Text, const TSize& Client, TAlignment Alignment,
                                bool AutoSize) {
  // Angle is expected in 0..359 here (SetAngle maps negative values up), so quadrant is 0 to 3.
  const int quadrant = (Angle % 360) / 90;
  // q is the angle measured from the nearest quadrant edge. Angle 0 gives q 90 and Angle 90 gives
  // q 0, so the sine and cosine below swap roles from one quadrant to the next.
  const int q = quadrant == 0 ? 90 - Angle : quadrant == 1 ? Angle - 90 : quadrant == 2 ? 270 - Angle : Angle - 270;
  const double radians = q * M_PI / 180.0;
  // a and b are the horizontal and vertical reach of the text's baseline; c and d are the same for
  // its height. For 100x20 text at 45 degrees, a = b = 71 and c = d = 14.
  const int a = RoundEven(std::sin(radians) * Text.cx), b = RoundEven(std::cos(radians) * Text.cx);
  const int c = RoundEven(std::cos(radians) * Text.cy), d = RoundEven(std::sin(radians) * Text.cy);
  const double bw = a + c, bh = b + d, hw = Client.cx / 2.0, hh = Client.cy / 2.0;
  // The box is (a + c) by (b + d): 85 by 85 in the 45-degree example. At 90 degrees it is cy by
  // cx.
  TLaRotatedText result{{}, a + c, b + d};
  // With auto-size on, only the origin within the box is needed. At 0 degrees that is {0, 0}. At
  // 90 degrees it is {0, cx}, the bottom-left corner, because the text runs upward from there.
  if (AutoSize) {
    const TPoint origins[] = {{0, b}, {a, b + d}, {a + c, d}, {c, 0}};
    result.Origin = origins[quadrant];
    return result;
  }
  double x = 0, y = 0;
  // Picks the column of each xs table below: 0 for left, 1 for right, anything else (center) 2.
  const int column = Alignment == TAlignment::taLeftJustify ? 0 : Alignment == TAlignment::taRightJustify ? 1 : 2;
  switch (quadrant) {
    case 0: {
      const double xs[] = {0, 2 * hw - bw, hw - bw / 2};
      x = xs[column];
      y = hh + (bh - 2 * d) / 2;
      break;
    }
    case 1: {
      const double xs[] = {double(a), 2 * hw - c, hw + (bw - 2 * c) / 2};
      x = xs[column];
      y = hh + bh / 2;
      break;
    }
    case 2: {
      const double xs[] = {bw, 2 * hw, hw + bw / 2};
      x = xs[column];
      y = hh - (bh - 2 * d) / 2;
      break;
    }
    default: {
      const double xs[] = {double(c), 2 * hw - a, hw - (bw - 2 * c) / 2};
      x = xs[column];
      y = hh - bh / 2;
      break;
    }
  }
  result.Origin = {RoundEven(x), RoundEven(y)};
  return result;
}

// Image-list changes only repaint the label. The hot-track font, hot-track options and provider
// consumer are built by the factories given to MakeWith.
TLaCustomLabel::TLaCustomLabel(TComponent* AOwner)
    : TLaExGraphicControl(AOwner),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  // Captures this; the destructor unregisters the link before it is freed.
  FImageChangeLink->OnChange = [this](TObject*) { Invalidate(); };
  // The hot-track font starts from the label font filtered by FHotTrackFontOptions. Its changes
  // need a repaint only while the mouse is over the label, as that is the only time it is drawn.
  FHotTrackFont.MakeWith([this] {
    auto* font = new TFont;
    ApplyTrackFontOptions(font, Font(), FHotTrackFontOptions);
    font->OnChange = [this](TObject*) {
      if (MouseOver()) Invalidate();
    };
    return font;
  });
  FHotTrackOptions.MakeWith([this] {
    auto* options = new TLaHotTrackOptions;
    options->OnAfterChange = [this](TObject*) { Invalidate(); };
    return options;
  });
  FProvider.MakeWith([this] {
    // Attribute code 2: a label shows one item.
    auto* consumer = new TLaDataConsumer(this, std::vector<int>{2});
    // Changes matter only while a provider is attached, or when the change is the provider being
    // set, which may change the text to size to.
    consumer->OnConsumerChanged = [this](TLaDataConsumer*, TLaConsumerChangeReason Reason) {
      if (ProviderAttached() || Reason == ccProviderSet) Resize();
    };
    return consumer;
  });
  // With themes on the label never claims to be opaque, so the parent shows through behind a
  // themed background.
  TControlStyle style = ControlStyle();
  style.Include(TControlStyleFlag::csReplicatable);
  if (!ThemesOn()) style.Include(TControlStyleFlag::csOpaque);
  else style.Exclude(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
  SetBounds(Left(), Top(), 65, 17);
  // Goes straight to the inherited setter, which skips this class's equal-value check and its
  // Resize.
  TLaExGraphicControl::SetAutoSize(true);
}

// Unregisters from the image list first, so the list no longer calls the change link about to be
// freed.
TLaCustomLabel::~TLaCustomLabel() {
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
  delete FProvider.Held();
  delete FHotTrackOptions.Held();
  delete FHotTrackFont.Held();
}

// Sizing to the text reads the caption, which may be an item's whose
// reading frees the label.
void TLaCustomLabel::Resize() {
  // AdjustBounds may free the label through the caption read, so Invalidate runs only if it still
  // lives.
  const TLiveGuard alive(this);
  FNeedsResize = true;
  AdjustBounds();
  if (alive) Invalidate();
}

void TLaCustomLabel::SetFocusControl(TWinControl* Value) {
  ReferTo(this, FFocusControl, Value);
  if (FShowFocus) Invalidate();
}

void TLaCustomLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  TLaExGraphicControl::SetAutoSize(Value);
  Resize();
}

void TLaCustomLabel::SetShadowSize(int Value) {
  if (FShadowSize == Value) return;
  FShadowSize = Value;
  Resize();
}

void TLaCustomLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  FNeedsResize = true;
  AdjustBounds();
}

void TLaCustomLabel::SetMargin(int Value) {
  // Negative margins are taken as 0. One value sets all four sides, and a call with the current
  // value on every side changes nothing.
  Value = std::max(Value, 0);
  if (FMargins.Left == Value && FMargins.Top == Value && FMargins.Right == Value && FMargins.Bottom == Value) return;
  FMargins = {Value, Value, Value, Value};
  Resize();
}

void TLaCustomLabel::SetAngle(int Value) {
  // Only one turn is added, so -90 is stored as 270, the same direction.
  if (Value < 0) Value += 360;
  if (FAngle == Value) return;
  FAngle = Value;
  if (FAutoSize) FNeedsResize = true;
  const TLiveGuard alive(this);
  AdjustBounds();
  if (alive) Invalidate();
}

void TLaCustomLabel::SetSpacing(int Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  if (FAutoSize) Resize();
  else Invalidate();
}

void TLaCustomLabel::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  // An image and a provider item are not shown together: setting an index that makes the image
  // show detaches the provider.
  if (ImageShown()) DetachProvider();
  Resize();
}

void TLaCustomLabel::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  // A new image list also detaches any provider before the lists are swapped.
  DetachProvider();
  ChangeImageList(FImages, Value, FImageChangeLink.get(), this);
  if (FAutoSize) Resize();
  else Invalidate();
}

void TLaCustomLabel::SetRoundedFrame(int Value) {
  // Values that are negative, or half the height or more, are ignored without notice: at height 17
  // the limit is 7.
  if (Value < 0 || Value >= Height() / 2 || FRoundedFrame == Value) return;
  FRoundedFrame = Value;
  Invalidate();
}

void TLaCustomLabel::SetTransparent(bool Value) {
  TControlStyle style = ControlStyle();
  // Nothing is stored here besides the control style; with themes on the label stays non-opaque
  // whatever Value is.
  if (ThemesOn() || Value) style.Exclude(TControlStyleFlag::csOpaque);
  else style.Include(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
  Invalidate();
}

void TLaCustomLabel::SetHotTrackFontOptions(TLaTrackFontOptions Value) {
  FHotTrackFontOptions = Value;
  ApplyTrackFontOptions(FHotTrackFont.Get(), Font(), FHotTrackFontOptions);
}

void TLaCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TLaExGraphicControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  FFocusControl.Forget(AComponent);
  // The list is past its own destruction by now, which let go of the change
  // link: it is only forgotten.
  FImages.Forget(AComponent);
}

void TLaCustomLabel::Loaded() {
  TLaExGraphicControl::Loaded();
  // The provider is told loading finished before the one resize owed from streaming is made.
  FProvider->FinishLoading();
  FNeedsResize = true;
  AdjustBounds();
}

void TLaCustomLabel::TextChanged() {
  TLaExGraphicControl::TextChanged();
  // A caption set by hand takes the place of any provider item.
  DetachProvider();
  Invalidate();
  FNeedsResize = true;
  AdjustBounds();
}

void TLaCustomLabel::FontChanged() {
  TLaExGraphicControl::FontChanged();
  FNeedsResize = true;
  const TLiveGuard alive(this);
  AdjustBounds();
  if (alive) ApplyTrackFontOptions(FHotTrackFont.Get(), Font(), FHotTrackFontOptions);
}

void TLaCustomLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Any change of position or size, not only of size, marks the label for the next AdjustBounds.
  if (ALeft != Left() || ATop != Top() || AWidth != Width() || AHeight != Height()) FNeedsResize = true;
  TLaExGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Both are 0 while a provider is attached, because item drawing leaves no room for the label's own
// image.
int TLaCustomLabel::GetImageWidth() { return !ProviderAttached() && ImageShown() ? FImages->Width() : 0; }
int TLaCustomLabel::GetImageHeight() { return !ProviderAttached() && ImageShown() ? FImages->Height() : 0; }

// ---------------------------------------------------------------------------
// Provider

TLaDataItemRef TLaCustomLabel::SelectedProviderItem() {
  const auto selection = LiveSupports<ILaDataConsumerSelection>(static_cast<ILaDataConsumer*>(FProvider.Get()));
  // Empty when the consumer does not support selection; callers then fall back to the label's own
  // text.
  return selection ? selection->SelectedItem() : nullptr;
}

String TLaCustomLabel::GetLabelCaption() {
  if (!ProviderAttached()) return Caption();
  String caption = Caption();
  // The label's own Caption stays the result unless the selected item supports text.
  FProvider->InContext([&] {
    if (const auto text = LiveSupports<ILaDataItemText>(SelectedProviderItem())) caption = text->Caption();
  });
  return caption;
}

int TLaCustomLabel::DoDrawText(TRect& R, unsigned Flags) {
  // Returns the drawn or measured text height; with DT_CALCRECT, R is also changed to the measured
  // size.
  return ProviderAttached() ? DrawProviderItem(R, Flags) : DrawLabelText(R, Flags);
}

// The selected item's caption, painting and measuring are call outs: a
// handler there may free the label, and the label then reads nothing more.
int TLaCustomLabel::DrawProviderItem(TRect& R, unsigned Flags) {
  const TLiveGuard alive(this);
  bool painted = false;
  FProvider->InContext([&] {
    const TLaDataItemRef item = SelectedProviderItem();
    if (!item) return;
    // A painter on the item's owning list comes first; the item's own painter is asked for only
    // when there is none.
    const auto listPainter = LiveSupports<ILaDataItemsPainter>(item->OwnerItems());
    const auto itemPainter = listPainter ? nullptr : LiveSupports<ILaDataItemPainter>(item);
    if (!listPainter && !itemPainter) return;
    painted = true;
    TCanvas* canvas = TextCanvas();
    canvas->Brush()->SetColor(Color());
    canvas->Font()->Assign(MouseOver() ? FHotTrackFont.Get() : Font());
    // Measuring sets R.Right and R.Bottom to the measured width and height; R.Left and R.Top are
    // left as they were.
    if (Flags & DT_CALCRECT) {
      const TSize size = listPainter ? listPainter->MeasureOneItem(canvas, item.Get()) : itemPainter->MeasureSelf(canvas);
      R.Right = size.cx;
      R.Bottom = size.cy;
      return;
    }
    const std::uint8_t state = Enabled() ? 0 : 4;
    if (listPainter)
      listPainter->PaintItem(canvas, R, item.Get(), state);
    else
      itemPainter->PaintSelf(canvas, R, state);
  });
  if (!alive) return 0;
  // An item nobody can paint is drawn as plain label text instead, using the caption from
  // GetLabelCaption.
  return painted ? R.Height() : DrawLabelText(R, Flags);
}

// ---------------------------------------------------------------------------
// Hover

bool TLaCustomLabel::HoverAllowed() const {
  // The high bit of GetKeyState is set while the left button is held. Hover is therefore refused
  // during any press and while this label's own left-button drag runs.
  return (GetKeyState(VK_LBUTTON) & 0x8000) == 0 && !FDragging;
}

// The mouse counts as over the label only while the label is enabled and the
// active window is this program's.
// Each handler below (OnMouseEnter, OnMouseLeave, OnMouseDown, OnMouseUp,
// OnClick, the item's own click) may free the label: what follows it runs
// only while the label lives.

void TLaCustomLabel::MouseEnter(TControl* Control) {
  // Enter and leave messages about other controls go only to the base class.
  if (!IsSelf(Control)) return TLaExGraphicControl::MouseEnter(Control);
  const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
  // Nothing happens when designing, when the mouse already counts as over, when disabled, or when
  // another thread's window is active.
  if (designing || MouseOver() || !Enabled() || !IsActiveWindowOfThisThread()) return;
  const TLiveGuard alive(this);
  TLaExGraphicControl::MouseEnter(Control);
  // Repaint draws at once rather than later, so the hot look shows with no delay; a transparent
  // label is not repainted.
  if (alive && !Transparent() && (ThemesOn() || (FHotTrack && HoverAllowed()))) Repaint();
}

void TLaCustomLabel::MouseLeave(TControl* Control) {
  if (!IsSelf(Control)) return TLaExGraphicControl::MouseLeave(Control);
  const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
  if (designing || !MouseOver() || !Enabled()) return;
  const TLiveGuard alive(this);
  TLaExGraphicControl::MouseLeave(Control);
  // Unlike on enter, leaving during the label's own drag still repaints, so the hot look goes away
  // even with the button held.
  if (alive && !Transparent() && (ThemesOn() || (FHotTrack && (FDragging || HoverAllowed())))) Repaint();
}

void TLaCustomLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TLaExGraphicControl::MouseDown(Button, Shift, X, Y);
  // FDragging is set only by the left button on an enabled label. MouseUp clears it, and so does
  // Paint while the label is disabled.
  if (alive && Button == TMouseButton::mbLeft && Enabled()) FDragging = true;
}

void TLaCustomLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TLaExGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!alive) return;
  // After release, the hover state is checked again against where the cursor really is.
  if (Button == TMouseButton::mbLeft) FDragging = false;
  UpdateHovering();
}

void TLaCustomLabel::EnabledChanged() {
  TLaExGraphicControl::EnabledChanged();
  UpdateHovering();
}

void TLaCustomLabel::UpdateHovering() {
  // The mouse counts as over only when the control under the cursor is this label, hover is
  // allowed and this thread's window is active.
  const bool over = Enabled() && HoverAllowed() && FindDragTarget(GetCursorPos(), false) == this &&
                    IsActiveWindowOfThisThread();
  if (over == MouseOver()) return;
  const TLiveGuard alive(this);
  // Calls the base enter or leave so MouseOver() matches over, then repaints.
  over ? TLaExGraphicControl::MouseEnter(this) : TLaExGraphicControl::MouseLeave(this);
  if (alive) Invalidate();
}

// ---------------------------------------------------------------------------
// Actions

void TLaCustomLabel::Click() {
  const TLiveGuard alive(this);
  if (ProviderAttached()) {
    bool handled = false;
    FProvider->InContext([&] {
      // An item that handles its own click returns true, which skips OnClick and URL opening.
      if (const auto clickable = LiveSupports<ILaDataItemClickable>(SelectedProviderItem()))
        handled = clickable->ItemClicked(this);
    });
    if (handled || !alive) return;
  }
  TLaExGraphicControl::Click();
  // With AutoOpenURL set, a non-empty URL is opened by the shell after the click handlers ran.
  if (alive && FAutoOpenURL && !FURL.empty()) OpenWithShell(FURL);
}

bool TLaCustomLabel::HandlesDialogChar(int Key, TShiftState Shift, const String& KeyText) {
  if (!FFocusControl || !Enabled() || !FShowAccelChar)
    return TLaExGraphicControl::HandlesDialogChar(Key, Shift, KeyText);
  // The caption may be an item's, whose reading may free the label: the key
  // went to it all the same.
  const TLiveGuard alive(this);
  const bool accel = IsAccel(static_cast<WPARAM>(Key), GetLabelCaption());
  // The key counts as handled if reading the caption freed the label.
  if (!alive) return true;
  // The accelerator works only with Alt held down; otherwise the key is left to others.
  if (!accel || !Shift.Contains(TShiftStateFlag::ssAlt)) return false;
  if (FFocusControl->CanFocus()) FFocusControl->SetFocus();
  return true;
}

// ---------------------------------------------------------------------------
// Painting

void TLaCustomLabel::DrawRoundedFrame(const TRect& R) {
  TCanvas* canvas = Canvas();
  const int a = FRoundedFrame;
  if (!Transparent()) canvas->FillRect(R);
  // Pulled in by one pixel so the right and bottom edges drawn stay inside R.
  const TRect f{R.Left, R.Top, R.Right - 1, R.Bottom - 1};
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(FFrameColor);
  // Draws an octagon with each corner cut off by a pixels. For R {0, 0, 65, 17} and a = 3 it runs
  // (3,0), (61,0), (64,3), (64,13), (61,16), (3,16), (0,13), (0,3).
  canvas->Polygon({{f.Left + a, f.Top}, {f.Right - a, f.Top}, {f.Right, f.Top + a}, {f.Right, f.Bottom - a},
                   {f.Right - a, f.Bottom}, {f.Left + a, f.Bottom}, {f.Left, f.Bottom - a}, {f.Left, f.Top + a}});
}

void TLaCustomLabel::PaintHotBackground(const TRect& R) {
  if (!FHotTrackOptions->Enabled()) return;
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FHotTrackOptions->Color());
  // Without a visible frame, the hot background is a plain fill in the hot color.
  if (!FHotTrackOptions->FrameVisible()) return canvas->FillRect(R);
  if (FRoundedFrame > 0) {
    // DrawRoundedFrame reads FFrameColor, so the hot frame color is swapped in for this one call
    // and the old color put back.
    const TColor frame = FFrameColor;
    FFrameColor = FHotTrackOptions->FrameColor();
    DrawRoundedFrame(R);
    FFrameColor = frame;
    return;
  }
  canvas->Pen()->SetColor(FHotTrackOptions->FrameColor());
  canvas->Rectangle(R);
}

void TLaCustomLabel::PaintNormalBackground(const TRect& R) {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(bsSolid);
  // The DrawControlBackground call is made only for an opaque label with no rounded frame to draw.
  // A false result from it ends the background here and no frame is drawn.
  if (!Transparent() && (FRoundedFrame == 0 || FFrameColor == clNone) && !DrawControlBackground(this, canvas, R, true))
    return;
  // A transparent label keeps a clear brush, so any frame drawn next leaves the parent showing
  // through.
  if (Transparent()) canvas->Brush()->SetStyle(bsClear);
  if (FFrameColor == clNone) return;
  if (FRoundedFrame > 0) return DrawRoundedFrame(R);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FFrameColor);
  canvas->FrameRect(R);
}

void TLaCustomLabel::Paint() {
  // A disabled label can receive no MouseUp, so a drag left over from before is dropped here.
  if (!Enabled()) FDragging = false;
  const TRect r = ClientRect();
  // The normal background may be the parent's painting, which may free the label.
  const TLiveGuard alive(this);
  if (Enabled() && IsHot()) PaintHotBackground(r);
  else PaintNormalBackground(r);
  if (!alive) return;
  // The text box is the client area less the margins, pulled in one more pixel on the left and
  // right.
  TRect t{r.Left + FMargins.Left + 1, r.Top + FMargins.Top, r.Right - FMargins.Right - 1, r.Bottom - FMargins.Bottom};
  const unsigned flags = WordWrapFlag(FWordWrap) | AlignmentFlag(FAlignment);
  if (FLayout != TTextLayout::tlTop) {
    TRect measured = t;
    // Measures the text first, only to learn its height for the vertical placement.
    DoDrawText(measured, flags | DT_CALCRECT | DT_EXPANDTABS);
    if (!alive) return;
    // For Height 40 and a measured bottom of 16, room is 24: bottom layout moves the text down 24
    // and center layout 12.
    const int room = Height() - measured.Bottom;
    OffsetRect(t, 0, FLayout == TTextLayout::tlBottom ? room : room / 2);
  }
  // The final draw starts at the margin itself, without the pixel added above, and takes the right
  // margin once more.
  t.Left = FMargins.Left;
  t.Right -= FMargins.Right;
  DoDrawText(t, flags | DT_EXPANDTABS);
  if (!alive) return;
  if (FShowFocus && FFocusControl && FFocusControl->Focused()) {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->DrawFocusRect({t.Left - 1, t.Top, t.Right + 1, t.Bottom});
  }
}

int TLaCustomLabel::DrawLabelText(TRect& R, unsigned Flags) {
  const TLiveGuard alive(this);
  String text = GetLabelCaption();
  if (!alive) return 0;
  const bool measuring = Flags & DT_CALCRECT;
  // A lone "&" with accelerators shown is a prefix with nothing to draw, so it is measured like an
  // empty caption, with one space, giving a one-line height.
  if (measuring && (text.empty() || (FShowAccelChar && text == "&"))) text += " ";
  // Without accelerator display, "&" is drawn as itself.
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  Flags = DrawTextBiDiModeFlags(Flags | kEllipsisFlags[static_cast<int>(FTextEllipsis)]);
  TCanvas* canvas = TextCanvas();
  canvas->Font()->Assign(IsHot() ? FHotTrackFont.Get() : Font());
  if (!IsHot()) canvas->Font()->SetColor(GetDefaultFontColor());
  TColor textColor = canvas->Font()->Color(), shadow = FShadowColor;
  TShadowPosition pos = FShadowPos;
  int size = FShadowSize;
  // A disabled label is drawn gray with a highlight shadow; with no shadow size set, that shadow
  // is 1 pixel to the right and below.
  if (!Enabled()) {
    if (size == 0) {
      pos = TShadowPosition::spRightBottom;
      size = 1;
    }
    textColor = clGrayText;
    shadow = clBtnHighlight;
  }
  // The text starts after the image and the spacing; R keeps this shift for the caller.
  if (ImageShown()) R.Left += GetImageWidth() + FSpacing;
  const int result = FAngle == 0 ? DrawShadowedText(R, Flags, text, textColor, shadow, pos, size)
                                 : DrawRotatedText(R, Flags, text, textColor, shadow, pos, size);
  if (ImageShown() && !measuring) DrawImage();
  return result;
}

int TLaCustomLabel::DrawShadowedText(TRect& R, unsigned Flags, const String& Text, TColor TextColor, TColor Shadow,
                                     TShadowPosition Pos, int Size) {
  TCanvas* canvas = TextCanvas();
  // The shadow is drawn first so the text lands on top of it.
  const TPoint offset = ShadowOffset(Pos, Size);
  TRect shadowRect = R;
  OffsetRect(shadowRect, offset.X, offset.Y);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(Shadow);
  CanvasDrawText(canvas, Text, -1, shadowRect, Flags);
  canvas->Font()->SetColor(TextColor);
  const int height = CanvasDrawText(canvas, Text, -1, R, Flags);
  // R grows to cover the shadow as well, which matters when it comes back measured.
  R = Union(R, shadowRect);
  // For a 13-pixel line and a shadow of size 2, 15 is returned.
  return Size > 0 ? height + Size : height;
}

int TLaCustomLabel::DrawRotatedText(TRect& R, unsigned Flags, const String& Text, TColor TextColor, TColor Shadow,
                                    TShadowPosition Pos, int Size) {
  TCanvas* canvas = TextCanvas();
  // At most 4096 characters are measured and drawn.
  const String caption = Text.substr(0, 4096);
  // The font orientation is given in tenths of a degree, so 90 degrees is set as 900.
  canvas->Font()->SetOrientation(FAngle * 10);
  canvas->Font()->SetName(OutlineFontName(canvas->Font()->Name()));
  canvas->Brush()->SetStyle(bsClear);
  const TSize text{canvas->TextWidth(caption), canvas->TextHeight(caption)};
  const TLaRotatedText placed = PlaceRotatedText(FAngle, text, {Width(), Height()}, FAlignment, FAutoSize);
  if (Flags & DT_CALCRECT) {
    // The measured width takes in the image and all margins, because AdjustBounds uses no margins
    // on this path.
    R.Right = R.Left + placed.Width + GetImageWidth() + FMargins.Left + FMargins.Right;
    R.Bottom = R.Top + placed.Height + FMargins.Top + FMargins.Bottom;
    return R.Height();
  }
  TPoint origin = placed.Origin;
  if (ImageShown()) {
    // Left alignment moves the text past the whole image and center alignment by half of it; right
    // alignment leaves it where it is.
    if (FAlignment == TAlignment::taLeftJustify) origin.X += GetImageWidth();
    else if (FAlignment == TAlignment::taCenter) origin.X += GetImageWidth() / 2;
  }
  origin.X += FMargins.Left;
  origin.Y += FMargins.Top;
  if (Size > 0) {
    const TPoint offset = ShadowOffset(Pos, Size);
    canvas->Font()->SetColor(Shadow);
    canvas->TextOut(origin.X + offset.X, origin.Y + offset.Y, caption);
  }
  // A disabled label is embossed: highlight one pixel down and right, then the text itself in the
  // shadow color.
  if (!Enabled()) {
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->TextOut(origin.X + 1, origin.Y + 1, caption);
    canvas->Font()->SetColor(clBtnShadow);
  } else {
    canvas->Font()->SetColor(TextColor);
  }
  canvas->TextOut(origin.X, origin.Y, caption);
  // The height of the turned text's box is returned both when measuring and when drawing.
  return placed.Height;
}

void TLaCustomLabel::DrawImage() {
  const int imageHeight = GetImageHeight();
  int y = FMargins.Top;
  // The image follows the text layout, and is never placed above the top margin, even when taller
  // than the label.
  if (FLayout == TTextLayout::tlBottom) y = Height() - imageHeight - FMargins.Bottom;
  else if (FLayout == TTextLayout::tlCenter) y = (Height() - imageHeight) / 2;
  FImages->Draw(Canvas(), FMargins.Left, std::max(y, FMargins.Top), FImageIndex, Enabled());
}

void TLaCustomLabel::AdjustBounds() {
  // The flag is cleared before the checks, so a request made during streaming or with auto-size
  // off is dropped, not kept.
  const bool resize = FNeedsResize;
  FNeedsResize = false;
  // While the label is being read from a stream, no size is changed; Loaded asks again afterward.
  if (!resize || !FAutoSize || ComponentState().Contains(TComponentStateFlag::csReading)) return;
  // Measured on a canvas of its own: the label may have no window to draw on yet.
  const TLiveGuard alive(this);
  // FMeasureCanvas points into this local bitmap and must be unbound before it goes, which the
  // scope exit does whenever the label still lives.
  TBitmap measuring(1, 1);
  FMeasureCanvas = measuring.Canvas();
  const TScopeExit unbind([this, &alive] {
    if (alive) FMeasureCanvas = nullptr;
  });
  TRect r = ClientRect();
  // Matches the one-pixel inset that Paint uses for the text; it is given back after measuring.
  r.Left += 1;
  r.Right -= 1;
  if (FAngle != 0) {
    // Rotated measuring adds the margins itself inside DrawRotatedText.
    DoDrawText(r, AlignmentFlag(FAlignment) | DT_CALCRECT | DT_EXPANDTABS | DT_NOCLIP);
    if (!alive) return;
  } else {
    // Measured inside the margins, then the margins are added back around the result.
    r = {r.Left + FMargins.Left, r.Top + FMargins.Top, r.Right - FMargins.Right, r.Bottom - FMargins.Bottom};
    DoDrawText(r, WordWrapFlag(FWordWrap) | DT_CALCRECT | DT_EXPANDTABS);
    if (!alive) return;
    r = {r.Left - FMargins.Left, r.Top - FMargins.Top, r.Right + FMargins.Right, r.Bottom + FMargins.Bottom};
    // The bottom gets the top margin a second time on top of the margins added back.
    r.Bottom += FMargins.Top;
  }
  r.Left -= 1;
  r.Right += 1;
  int left = Left();
  // A right-aligned label without an image keeps its right edge: Left 100 and Width 80 shrinking
  // to 50 moves Left to 130.
  if (FAlignment == TAlignment::taRightJustify && !ImageShown()) left += Width() - r.Right;
  // The height is never less than the image's.
  if (ImageShown()) r.Bottom = std::max(r.Bottom, r.Top + GetImageHeight());
  // Calls the inherited SetBounds directly, so this class's override does not set FNeedsResize
  // again.
  TLaExGraphicControl::SetBounds(left, Top(), r.Right, r.Bottom);
}

// ---------------------------------------------------------------------------
// TLaLabel

const TMetaClass* TLaLabel::StaticClass() {
  using C = TLaLabel;
  // Declares the label's published properties in this order, mixing the inherited control
  // properties with the label's own. Each gives its getter, setter, enum names and default value.
  // Transparent is marked not stored, since SetTransparent keeps it only in the control style.
  static const TMetaClass Class = DeclareClass<C, TLaCustomLabel>(JoinLaProperties({
      LaControlProperties({"Left", "Top", "Width", "Height", "Action", "Align"}),
      {
          Published("Alignment", &C::Alignment, &C::SetAlignment)
              .Names({"taLeftJustify", "taRightJustify", "taCenter"})
              .Default(TAlignment::taLeftJustify),
          Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true),
      },
      LaControlProperties({"Caption", "Color", "DragCursor", "BiDiMode", "DragKind", "ParentBiDiMode", "DragMode",
                           "Enabled"}),
      {
          Published("FocusControl", &C::FocusControl, &C::SetFocusControl),
          Published("FrameColor", &C::FrameColor, &C::SetFrameColor).Idents(ColorIdents()).Default(clNone),
      },
      LaControlProperties({"Font", "Anchors", "Constraints"}),
      {
          Published("Layout", &C::Layout, &C::SetLayout)
              .Names({"tlTop", "tlCenter", "tlBottom"})
              .Default(TTextLayout::tlTop),
          Published("Margin", &C::Margin, &C::SetMargin).Default(0),
      },
      LaControlProperties({"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"}),
      {
          Published("RoundedFrame", &C::RoundedFrame, &C::SetRoundedFrame).Default(0),
          Published("ShadowColor", &C::ShadowColor, &C::SetShadowColor).Idents(ColorIdents()).Default(clBtnHighlight),
          Published("ShadowSize", &C::ShadowSize, &C::SetShadowSize).Default(0),
          Published("ShadowPos", &C::ShadowPos, &C::SetShadowPos)
              .Names({"spLeftTop", "spLeftBottom", "spRightBottom", "spRightTop"})
              .Default(TShadowPosition::spRightBottom),
          Published("ShowAccelChar", &C::ShowAccelChar, &C::SetShowAccelChar).Default(true),
          Published("ShowFocus", &C::ShowFocus, &C::SetShowFocus).Default(false),
      },
      LaControlProperties({"ShowHint"}),
      {Published("Transparent", &C::Transparent, &C::SetTransparent).Stored(false)},
      LaControlProperties({"Visible"}),
      {
          Published("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false),
          Published("Angle", &C::Angle, &C::SetAngle).Default(0),
          Published("AutoOpenURL", &C::AutoOpenURL, &C::SetAutoOpenURL).Default(true),
          Published("HintColor", &C::HintColor, &C::SetHintColor).Idents(ColorIdents()).Default(clDefault),
          Published("HotTrack", &C::HotTrack, &C::SetHotTrack).Default(false),
          Published("HotTrackFont", &C::HotTrackFont, &C::SetHotTrackFont),
          Published("HotTrackFontOptions", &C::HotTrackFontOptions, &C::SetHotTrackFontOptions)
              .Names({"hoFollowFont", "hoPreserveCharSet", "hoPreserveColor", "hoPreserveHeight", "hoPreserveName",
                      "hoPreservePitch", "hoPreserveStyle"})
              .Default(TLaTrackFontOptions{TLaTrackFontOption::hoFollowFont, TLaTrackFontOption::hoPreserveColor,
                                           TLaTrackFontOption::hoPreserveStyle}),
          Published("HotTrackOptions", &C::HotTrackOptions, &C::SetHotTrackOptions),
          Published("Images", &C::Images, &C::SetImages),
          Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1),
          Published("Provider", &C::Provider),
          Published("Spacing", &C::Spacing, &C::SetSpacing).Default(4),
          Published("TextEllipsis", &C::TextEllipsis, &C::SetTextEllipsis)
              .Names({"teNone", "teWordEllipsis", "tePathEllipsis", "teEndEllipsis"})
              .Default(TLaTextEllipsis::teNone),
          Published("URL", &C::URL, &C::SetURL),
      },
  }));
  return &Class;
}
