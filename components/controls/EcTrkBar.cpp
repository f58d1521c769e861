/*
 * A track bar control that paints its own thumb pictures, maps positions to pixels, and draws the
 * track, ticks and a masked thumb over a cached background. On the first construction it registers
 * every thumb picture as a named bitmap resource. LoadThumbs then loads the pictures by name,
 * either colour-mapped or as they are. FUpdateBackground marks the background bitmap stale;
 * DrawThumb rebuilds it before restoring the old thumb area (FDrawnThumb) and composing the new
 * one. Key, paging and drag input all pass through MoveBy and ChangePosition. A TLiveGuard
 * brackets every call that can run a user handler, because such a handler may free the bar.
 */
#include "components/controls/EcTrkBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "components/controls/EcPaintUtils.h"
#include "framework/controls/Forms.h"
#include "framework/graphics/Resources.h"
#include "framework/graphics/Themes.h"

namespace {

// The margin at each end of the usable length; ticks also start and end this far in from the
// edges.
constexpr int kBorder = 4;
// EndPaging restores this first, longer delay; PagingRepeat switches to kNextRepeats once the
// first repeat has fired.
constexpr unsigned kFirstRepeat = 200;
constexpr unsigned kNextRepeats = 100;

// ---------------------------------------------------------------------------
// Thumb pictures. The mapped styles are drawn in the key colours of the
// colour map (so they take the system, highlight and hot colours when
// loaded); the XP styles in fixed colours. Each picture is black where its
// mask is white, so the mask (AND) and the picture (OR) lay it over any
// background. A pointer's tip points at the only ticks its track bar draws:
// up or left, down for the horizontal Windows 95 pointer.

enum TThumbShape { shBox, shMixer, shFlat, shPointerUp, shPointerDown, shPointerLeft };

// Face fills the outline, Dark draws the outline itself, and Light draws the inner upper-left
// edge. Shadow is used only for the frame around a flat thumb.
struct TThumbInk {
  TColor Face;
  TColor Light;
  TColor Shadow;
  TColor Dark;
  // The band across the thumb's foot (the mixer's groove), light to dark;
  // the face colour where a picture has none.
  TColor BandLight;
  TColor Band;
  TColor BandDark;
};

// Example: shPointerUp at 11 by 21 gives the tip (5,0), the shoulders (10,5) and (0,5), and the
// base corners (10,20) and (0,20). shPointerLeft takes its tip and shoulders from H/2 instead,
// because its tip lies on the short side.
std::vector<TPoint> ThumbOutline(TThumbShape Shape, int W, int H) {
  switch (Shape) {
    case shPointerUp: return {Point(W / 2, 0), Point(W - 1, W / 2), Point(W - 1, H - 1), Point(0, H - 1), Point(0, W / 2)};
    case shPointerDown:
      return {Point(0, 0), Point(W - 1, 0), Point(W - 1, H - 1 - W / 2), Point(W / 2, H - 1), Point(0, H - 1 - W / 2)};
    case shPointerLeft: return {Point(0, H / 2), Point(H / 2, 0), Point(W - 1, 0), Point(W - 1, H - 1), Point(H / 2, H - 1)};
    default: return {Point(0, 0), Point(W - 1, 0), Point(W - 1, H - 1), Point(0, H - 1)};
  }
}

// The light edge just inside the outline's upper and left sides.
std::vector<TPoint> ThumbLightEdge(TThumbShape Shape, int W, int H) {
  switch (Shape) {
    case shPointerUp: return {Point(1, H - 2), Point(1, W / 2), Point(W / 2, 1)};
    case shPointerDown: return {Point(1, H - 2 - W / 2), Point(1, 1), Point(W - 2, 1)};
    case shPointerLeft: return {Point(1, H / 2), Point(H / 2, 1), Point(W - 2, 1)};
    default: return {Point(1, H - 2), Point(1, 1), Point(W - 2, 1)};
  }
}

// Three lines in the band colours, light to dark: across the foot of the
// thumb (the end away from the tip; the bottom or the right end of a box)
// or, on a mixer, as its groove down the middle.
void PaintThumbBand(TCanvas* C, TThumbShape Shape, int W, int H, const TThumbInk& Ink) {
  // Examples: the horizontal box (11 by 21) is tall, so first is 16 and the lines run at y 16 to
  // 18. The horizontal mixer (21 by 16) is not, so first is 9 and the lines run at x 9 to 11. The
  // down pointer keeps its band at y 2 to 4, away from its tip at the bottom.
  const bool tall = W < H;  // its lines run across its width
  int first;
  if (Shape == shMixer) first = (tall ? H : W) / 2 - 1;
  else if (Shape == shPointerDown) first = 2;
  else first = (tall ? H : W) - 5;
  const TColor colors[] = {Ink.BandLight, Ink.Band, Ink.BandDark};
  for (int i = 0; i < 3; ++i) {
    C->Pen()->SetColor(colors[i]);
    const int at = first + i;
    if (tall) {
      C->MoveTo(2, at);
      C->LineTo(W - 2, at);
    } else {
      C->MoveTo(at, 2);
      C->LineTo(at, H - 2);
    }
  }
}

// A null Ink builds the mask: a white field with the outline filled and drawn in black. With ink,
// the field is black, so OR-ing the picture leaves the background outside the outline unchanged.
String ThumbPicture(TThumbShape Shape, int W, int H, const TThumbInk* Ink) {
  TBitmap bitmap(W, H);
  bitmap.SetPixelFormat(pf24bit);
  TCanvas* c = bitmap.Canvas();
  c->Brush()->SetColor(Ink ? clBlack : clWhite);
  c->FillRect(Rect(0, 0, W, H));
  c->Pen()->SetColor(Ink ? Ink->Dark : clBlack);
  c->Brush()->SetColor(Ink ? Ink->Face : clBlack);
  c->Polygon(ThumbOutline(Shape, W, H));
  if (!Ink) return BitmapResourceBytes(bitmap);
  c->Pen()->SetColor(Ink->Light);
  c->Polyline(ThumbLightEdge(Shape, W, H));
  PaintThumbBand(c, Shape, W, H, *Ink);
  if (Shape == shFlat) {
    c->Brush()->SetColor(Ink->Shadow);
    c->FrameRect(Rect(0, 0, W, H));
  }
  return BitmapResourceBytes(bitmap);
}

struct TThumbSet {
  const char* Name;
  TThumbShape Shape;
  int Width;
  int Height;
  bool Xp;
};

// Each entry gives rise to four resources: the picture, _HOT, _DISABLED and _MASK. Width and
// Height are the picture's pixel size, and Xp selects the fixed XP inks over the mapped ones.
const TThumbSet kThumbSets[] = {
    {"ECTRKBAR_H_BOX", shBox, 11, 21, false},           {"ECTRKBAR_V_BOX", shBox, 21, 11, false},
    {"ECTRKBAR_H_MIXER", shMixer, 21, 16, false},       {"ECTRKBAR_V_MIXER", shMixer, 16, 21, false},
    {"ECTRKBAR_H_PTR", shPointerUp, 11, 21, false},     {"ECTRKBAR_V_PTR", shPointerLeft, 21, 11, false},
    {"ECTRKBAR_WIN95", shPointerDown, 11, 21, false},   {"ECTRKBAR_H_FLAT", shFlat, 10, 20, false},
    {"ECTRKBAR_V_FLAT", shFlat, 20, 10, false},         {"ECTRKBAR_H_XPPTR", shPointerUp, 11, 21, true},
    {"ECTRKBAR_V_XPPTR", shPointerLeft, 21, 11, true},  {"ECTRKBAR_H_XPBOX", shBox, 11, 21, true},
    {"ECTRKBAR_V_XPBOX", shBox, 21, 11, true},
};

// Key colours (see ThumbColorMap): face, highlight edge, shadow, dark edge,
// then the band: the three highlight colours on the normal thumb, the hot
// colours on the hot one, greys on the disabled one.
const TThumbInk kMappedNormal{RGB(192, 192, 192), RGB(255, 255, 255), RGB(128, 128, 128), RGB(128, 128, 0),
                              RGB(0, 255, 255),   RGB(0, 0, 255),     RGB(0, 0, 128)};
const TThumbInk kMappedHot{RGB(255, 0, 255), RGB(255, 255, 255), RGB(128, 0, 0), RGB(255, 0, 0),
                           RGB(255, 0, 255), RGB(255, 0, 0),     RGB(128, 0, 0)};
const TThumbInk kMappedDisabled{RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 255, 0), RGB(128, 0, 128),
                                RGB(192, 192, 192), RGB(0, 255, 0),     RGB(128, 0, 128)};
const TThumbInk kXpNormal{RGB(244, 244, 240), RGB(255, 255, 255), RGB(176, 180, 170), RGB(28, 81, 128),
                          RGB(244, 244, 240), RGB(244, 244, 240), RGB(244, 244, 240)};
const TThumbInk kXpHot{RGB(255, 240, 207), RGB(255, 255, 255), RGB(248, 179, 48), RGB(229, 151, 0),
                       RGB(255, 240, 207), RGB(248, 179, 48),  RGB(229, 151, 0)};
const TThumbInk kXpDisabled{RGB(244, 244, 240), RGB(255, 255, 255), RGB(201, 199, 186), RGB(201, 199, 186),
                            RGB(244, 244, 240), RGB(244, 244, 240), RGB(244, 244, 240)};

// The static flag makes the registration happen once per process, however many bars are built. The
// suffixes and inks are paired by index, so the mask pairs with the null ink.
void RegisterThumbPictures() {
  static bool registered = false;
  if (std::exchange(registered, true)) return;
  for (const TThumbSet& set : kThumbSets) {
    const String name = set.Name;
    const TThumbInk* inks[] = {set.Xp ? &kXpNormal : &kMappedNormal, set.Xp ? &kXpHot : &kMappedHot,
                               set.Xp ? &kXpDisabled : &kMappedDisabled, nullptr};
    const char* suffixes[] = {"", "_HOT", "_DISABLED", "_MASK"};
    for (int i = 0; i < 4; ++i)
      RegisterResource(name + suffixes[i], RT_BITMAP,
                       [set, ink = inks[i]] { return ThumbPicture(set.Shape, set.Width, set.Height, ink); });
  }
}

// Any style not listed, tsCustom included, falls to the pointer names. The vertical pointer has a
// single picture, whatever the pointer type.
const char* ThumbResourceName(TThumbStyle Style, TOrientation Orientation, TPointerType Pointer) {
  const bool vertical = Orientation == orVertical;
  switch (Style) {
    case tsBox: return vertical ? "ECTRKBAR_V_BOX" : "ECTRKBAR_H_BOX";
    case tsMixer: return vertical ? "ECTRKBAR_V_MIXER" : "ECTRKBAR_H_MIXER";
    case tsFlat: return vertical ? "ECTRKBAR_V_FLAT" : "ECTRKBAR_H_FLAT";
    case tsXPPointer: return vertical ? "ECTRKBAR_V_XPPTR" : "ECTRKBAR_H_XPPTR";
    case tsXPBox: return vertical ? "ECTRKBAR_V_XPBOX" : "ECTRKBAR_H_XPBOX";
    case tsPointer:
    default: return vertical ? "ECTRKBAR_V_PTR" : Pointer == ptWin95 ? "ECTRKBAR_WIN95" : "ECTRKBAR_H_PTR";
  }
}

// The highlight colour one step lighter in red (a step darker at full red),
// so that the step never carries into green and the result stays a colour.
TColor OneRedStepOff(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  const int red = GetRValue(rgb);
  // Example: a red of 0 becomes 1, and a red of 255 becomes 254.
  return RGB(red < 255 ? red + 1 : red - 1, GetGValue(rgb), GetBValue(rgb));
}

// Each pair replaces a key colour drawn by ThumbPicture with a live colour. With htctActual, the
// hot outline and band use HotTrack, and the hot face is HotTrack blended toward white. With
// htctComplement, all three derive from the complement of HotTrack.
std::vector<TColorMap> ThumbColorMap(TColor Highlight, TColor HotTrack, TEcHotTrackColorType HotType) {
  TColor h1 = HotTrack, h2 = HotTrack, h3 = BlendColors(clWhite, HotTrack, 190);
  if (HotType == htctComplement) {
    const TColor k = ComplementaryColor(HotTrack, 140);
    h1 = DarkerColor(k, 15);
    h2 = DarkerColor(k, 30);
    h3 = k;
  }
  return {
      {RGB(192, 192, 192), clBtnFace},
      {RGB(128, 128, 128), clBtnShadow},
      {RGB(128, 128, 0), cl3DDkShadow},
      {RGB(255, 255, 0), cl3DLight},
      {RGB(0, 128, 0), LighterColor(clBtnShadow, 30)},
      {RGB(0, 0, 255), OneRedStepOff(Highlight)},
      {RGB(0, 0, 128), DarkerColor(Highlight, 30)},
      {RGB(0, 255, 255), LighterColor(Highlight, 30)},
      {RGB(255, 0, 0), h1},
      {RGB(128, 0, 0), h2},
      {RGB(255, 0, 255), h3},
      {RGB(0, 128, 128), clBtnShadow},
      {RGB(128, 0, 128), DarkerColor(clBtnShadow, 30)},
      {RGB(0, 255, 0), LighterColor(clBtnShadow, 30)},
  };
}

}  // namespace

// ---------------------------------------------------------------------------
// TEcTrackBar

TEcTrackBar::TEcTrackBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      FCustomThumb([this] {
        auto* part = new TBitmap();
        // Changing the custom bitmap sends the bar through CustomThumbChange, which switches the
        // style to tsCustom.
        part->OnChange = [this](TObject* Sender) { CustomThumbChange(Sender); };
        return part;
      }),
      FThumb(std::make_unique<TBitmap>()),
      FHotThumbBitmap(std::make_unique<TBitmap>()),
      FMask(std::make_unique<TBitmap>()),
      FDisabledThumb(std::make_unique<TBitmap>()),
      FBackground(std::make_unique<TBitmap>()),
      FRepeatTimer(std::make_unique<TTimer>(nullptr)) {
  // The pictures must be registered before LoadThumbs asks for them by name.
  RegisterThumbPictures();
  SetBounds(Left(), Top(), 200, 35);
  SetTabStop(true);
  // The timer runs only while a press on the track is paging; MouseDown enables it and EndPaging
  // disables it.
  FRepeatTimer->SetEnabled(false);
  FRepeatTimer->SetInterval(kFirstRepeat);
  FRepeatTimer->SetOnTimer([this](TObject* Sender) { PagingRepeat(Sender); });
  LoadThumbs();
}

// Clearing the handler keeps the custom bitmap from calling CustomThumbChange on a bar that is
// being destroyed.
TEcTrackBar::~TEcTrackBar() { FCustomThumb->OnChange = nullptr; }

// ---------------------------------------------------------------------------
// Range and position

void TEcTrackBar::SetMax(int Value) {
  if (!ChangeValue(FMax, Value)) return;
  // A Max at or below Min is raised past it. Example: with Min 5, setting Max to 3 leaves Max at
  // 6.
  if (FMin >= FMax) FMax = FMin + 1;
  const TLiveGuard alive(this);
  // SetPosition runs the position handlers, which may free the bar; the guard stops the work that
  // follows.
  if (FPosition > FMax) SetPosition(FMax);
  if (!alive) return;
  FUpdateBackground = true;
  Invalidate();
}

void TEcTrackBar::SetMin(int Value) {
  if (!ChangeValue(FMin, Value)) return;
  // A Min at or above Max is lowered under it. Example: with Max 10, setting Min to 12 leaves Min
  // at 9.
  if (FMin >= FMax) FMin = FMax - 1;
  const TLiveGuard alive(this);
  if (FPosition < FMin) SetPosition(FMin);
  if (!alive) return;
  FUpdateBackground = true;
  Invalidate();
}

// A value outside the range still asks and tells, with the clamped value,
// even when that is the old position.
void TEcTrackBar::ChangePosition(std::int64_t Value) {
  if (Value == FPosition) return;
  // Example: with a range of 0 to 10, a value of 15 becomes 10, and -3 becomes 0.
  const int clamped = static_cast<int>(std::clamp<std::int64_t>(Value, FMin, FMax));
  const TLiveGuard alive(this);
  // An OnChanging handler can veto the move by clearing its flag, and it can also free the bar.
  if (!DoChanging(clamped) || !alive) return;
  FPosition = clamped;
  // The repaint reaches the window procedure, which may free the bar.
  if (!FUpdateBackground && HandleAllocated()) Repaint();
  else Invalidate();
  // OnChange fires only after the new position has been drawn or queued for drawing.
  if (alive) DoChange();
}

// A move by keys, paging or dragging.
void TEcTrackBar::MoveBy(std::int64_t Target) {
  // AllowPosition is asked about the clamped value, while ChangePosition gets the raw target and
  // clamps it itself. A target past the range therefore still reaches the handlers.
  const int clamped = static_cast<int>(std::clamp<std::int64_t>(Target, FMin, FMax));
  if (AllowPosition(clamped)) ChangePosition(Target);
}

void TEcTrackBar::DoChange() {
  Fire(OnChange, this);
}

bool TEcTrackBar::DoChanging(int NewPosition) {
  // The position is allowed unless an OnChanging handler sets the flag to false.
  bool allow = true;
  Fire(OnChanging, this, NewPosition, allow);
  return allow;
}

void TEcTrackBar::DoDrawTick(TCanvas* Canvas, TPoint Location, int Index) {
  Fire(OnDrawTick, this, Canvas, Location, Index);
}

// ---------------------------------------------------------------------------
// Thumbs

void TEcTrackBar::SetThumbStyle(TThumbStyle Value) {
  if (!ChangeValue(FThumbStyle, Value)) return;
  // While loading, a streamed TrackWidth is kept. Otherwise the track width follows the style: 6
  // for the mixer and flat thumbs, 8 for the others.
  if (!IsLoading()) FTrackWidth = Value == tsMixer || Value == tsFlat ? 6 : 8;
  LoadThumbs();
  FUpdateBackground = true;
  Invalidate();
}

void TEcTrackBar::CustomThumbChange(TObject*) {
  // The field is set directly rather than through SetThumbStyle, so the track width stays as it
  // is.
  FThumbStyle = tsCustom;
  LoadThumbs();
  FUpdateBackground = true;
  Invalidate();
}

// With themes on, the classic box and pointer take their XP pictures.
void TEcTrackBar::LoadThumbs() {
  if (FThumbStyle == tsCustom) {
    LoadCustomThumbs();
  } else {
    TThumbStyle style = FThumbStyle;
    // Themes swap only the box and the pointer for their XP pictures; the other styles keep their
    // own.
    if (ThemeServices()->ThemesEnabled() && style == tsBox) style = tsXPBox;
    if (ThemeServices()->ThemesEnabled() && style == tsPointer) style = tsXPPointer;
    const String name = ThumbResourceName(style, FOrientation, FPointerType);
    if (style == tsXPBox || style == tsXPPointer) {
      // XP pictures carry fixed colours and load as they are. The other pictures are recoloured
      // through the map built from the current highlight and hot colours.
      LoadBitmapResource(*FThumb, name);
      LoadBitmapResource(*FHotThumbBitmap, name + "_HOT");
      LoadBitmapResource(*FDisabledThumb, name + "_DISABLED");
    } else {
      const std::vector<TColorMap> map = ThumbColorMap(FHighlightColor, FHotTrackColor, FHotTrackColorType);
      LoadMappedBitmapResource(*FThumb, name, map);
      LoadMappedBitmapResource(*FHotThumbBitmap, name + "_HOT", map);
      LoadMappedBitmapResource(*FDisabledThumb, name + "_DISABLED", map);
    }
    // The mask is black and white, so it always loads unmapped.
    LoadBitmapResource(*FMask, name + "_MASK");
  }
  // FThumbWidth is the extent along the track and FThumbHeight the extent across it. Example: the
  // vertical box picture (21 by 11) gives a thumb width of 11 and a height of 21.
  FThumbWidth = Vertical() ? FThumb->Height() : FThumb->Width();
  FThumbHeight = Vertical() ? FThumb->Width() : FThumb->Height();
}

// Three cells: the thumb (also the hot one), its mask, the disabled thumb.
void TEcTrackBar::LoadCustomThumbs() {
  // Example: a 33 by 20 strip gives three 11 by 20 cells. The hot picture is a copy of the normal
  // one.
  const int w = FCustomThumb->Width() / 3, h = FCustomThumb->Height();
  TBitmap* cells[] = {FThumb.get(), FMask.get(), FDisabledThumb.get()};
  for (int i = 0; i < 3; ++i) {
    cells[i]->SetPixelFormat(pf24bit);
    cells[i]->SetSize(w, h);
    cells[i]->Canvas()->CopyRect(Rect(0, 0, w, h), FCustomThumb->Canvas(), Rect(i * w, 0, (i + 1) * w, h));
  }
  FHotThumbBitmap->Assign(FThumb.get());
}

// ---------------------------------------------------------------------------
// Geometry

int TEcTrackBar::UsableLength() const { return (Vertical() ? Height() : Width()) - FThumbWidth - 2 * kBorder; }

// Pixels per unit of Span(). Example: a bar 200 wide with an 11-pixel thumb has 200 − 11 − 8 = 181
// usable pixels.
double TEcTrackBar::Scale() const { return static_cast<double>(UsableLength()) / static_cast<double>(Span()); }

TRect TEcTrackBar::TrackRect() const {
  // The track is inset by half a thumb plus the border at both ends, so it runs between the
  // thumb's centres at Min and Max. Example: a bar 200 wide with an 11-pixel thumb gets a track
  // from 9 to 191.
  const int half = FThumbWidth / 2;
  const int length = Vertical() ? Height() : Width();
  if (Vertical()) return Rect(FTrackOffset, half + kBorder, FTrackOffset + FTrackWidth, length - kBorder - half);
  return Rect(half + kBorder, FTrackOffset, length - kBorder - half, FTrackOffset + FTrackWidth);
}

TRect TEcTrackBar::ThumbRect() const {
  const bool pointer = FThumbStyle == tsPointer || FThumbStyle == tsXPPointer;
  const bool win95Horizontal = FThumbStyle == tsPointer && FPointerType == ptWin95 && !Vertical();
  // Pointer thumbs are shifted 2 pixels toward the strip's outer edge, except the horizontal Win95
  // pointer.
  const int p = pointer && !win95Horizontal ? 2 : 0;
  const int across = (FTrackWidth - FThumbHeight) / 2 + FTrackOffset - p;
  // The product is computed in 64 bits, so ranges of billions cannot overflow it. Example: 181
  // usable pixels, Min 0, position 5 and a Span() of 10 place the thumb at 90 + 4 = 94.
  const std::int64_t along =
      static_cast<std::int64_t>(UsableLength()) * (static_cast<std::int64_t>(FPosition) - FMin) / Span() + kBorder;
  if (Vertical()) {
    // On a vertical bar the offset is measured up from the bottom, so Min sits at the bottom.
    const int bottom = Height() - static_cast<int>(along);
    return Rect(across, bottom - FThumbWidth, across + FThumbHeight, bottom);
  }
  const int left = static_cast<int>(along);
  return Rect(left, across, left + FThumbWidth, across + FThumbHeight);
}

// ---------------------------------------------------------------------------
// Painting

void TEcTrackBar::DrawTrack(TCanvas* Canvas) {
  const TRect r = TrackRect();
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Enabled() ? FTrackColor : clBtnFace);
  Canvas->FillRect(r);
  // Framed styles are drawn by PaintFrameStyle; fsFlat gets a one-pixel frame in FTrackFrameColor.
  if (FTrackFrame != fsFlat) {
    PaintFrameStyle(Canvas, r, FTrackFrame);
    return;
  }
  Canvas->Brush()->SetColor(FTrackFrameColor);
  Canvas->FrameRect(r);
}

// Ticks closer than a pixel are drawn one per pixel (with the first value
// there), so that a range of billions takes no longer than a short one, on a
// bar of any size. An owner drawing a tick may free the track bar.
void TEcTrackBar::DrawTicks(TCanvas* Canvas) {
  if (FMax < FMin) return;
  const TLiveGuard alive(this);
  const double s = Scale();
  const std::int64_t step = FTickStep;
  const std::int64_t rest = FMin % step;
  // first is the smallest multiple of the step at or above FMin; C++ remainders take the sign of
  // FMin. Example: Min 7 with step 5 gives rest 2 and first 10. Min −7 gives rest −2 and first −5.
  const std::int64_t first = rest == 0 ? FMin : FMin - rest + (FMin > 0 ? step : 0);
  const int half = FThumbWidth / 2;
  const bool pointer = FThumbStyle == tsPointer || FThumbStyle == tsXPPointer;
  Canvas->Pen()->SetColor(FTickColor);
  auto tick = [&](std::int64_t v) {
    const int o = static_cast<int>(std::trunc(static_cast<double>(v - FMin) * s));
    if (Vertical()) {
      const int y = Height() - FThumbWidth - o - kBorder + half;
      // An owner-drawn tick is given its point on the strip's edge and its value, narrowed to int.
      if (FTickStyle == tkOwnerDraw) return DoDrawTick(Canvas, Point(0, y), static_cast<int>(v));
      Canvas->MoveTo(kBorder, y);
      Canvas->LineTo(10, y);
      if (!pointer) {
        Canvas->MoveTo(Width() - 10, y);
        Canvas->LineTo(Width() - kBorder, y);
      }
      return;
    }
    const int x = o + kBorder + half;
    if (FTickStyle == tkOwnerDraw) return DoDrawTick(Canvas, Point(x, 0), static_cast<int>(v));
    // Horizontal ticks are skipped on the side a pointer's tip does not face: the top for the
    // Win95 pointer, the bottom for the standard and XP pointers.
    if (!(FThumbStyle == tsPointer && FPointerType == ptWin95)) {
      Canvas->MoveTo(x, kBorder);
      Canvas->LineTo(x, 10);
    }
    if (!((FThumbStyle == tsPointer && FPointerType == ptStandard) || FThumbStyle == tsXPPointer)) {
      Canvas->MoveTo(x, Height() - 10);
      Canvas->LineTo(x, Height() - kBorder);
    }
  };
  if (std::abs(static_cast<double>(step) * s) >= 1.0) {
    // Alive is checked before each tick, because an owner-draw handler may free the bar.
    for (std::int64_t v = first; alive && v <= FMax; v += step) tick(v);
    return;
  }
  // A bar too short for its thumb has no room (every tick at the start) or
  // less than none (the ticks run back from the start).
  if (s == 0.0) {
    if (first <= FMax) tick(first);
    return;
  }
  // A negative usable length walks the pixels from 0 down to last, one at a time.
  const int last = UsableLength(), direction = last < 0 ? -1 : 1;
  for (int o = 0; alive && o * direction <= last * direction; o += direction) {
    // The smallest value that reaches pixel o is rounded up to the next multiple of the step.
    std::int64_t v = FMin + static_cast<std::int64_t>(std::ceil(o / s));
    // Example: with Min 0, s of 0.01 and step 3, pixel 1 gives v = 100, which rounds up to 102.
    // Since trunc(1.02) is 1, the tick is drawn. A pixel with no multiple of its own maps past o
    // and is skipped.
    if (v % step != 0) v += (v > 0 ? step - v % step : -(v % step));
    if (v > FMax) return;
    if (static_cast<int>(std::trunc(static_cast<double>(v - FMin) * s)) == o) tick(v);
  }
}

void TEcTrackBar::RebuildBackground(TCanvas* Canvas) {
  const TRect all = Rect(0, 0, Width(), Height());
  FBackground->SetPixelFormat(pf24bit);
  FBackground->SetSize(Width(), Height());
  TCanvas* b = FBackground->Canvas();
  if (FTransparent) {
    // When transparent, the cache takes what the canvas already shows, which is the parent
    // background painted by WMEraseBkgnd.
    b->CopyRect(all, Canvas, all);
  } else {
    b->Brush()->SetColor(Color());
    b->FillRect(all);
  }
  DrawTrack(b);
  const TLiveGuard alive(this);
  if (FShowTicks) DrawTicks(b);
  // The flag is left set if a tick handler freed the bar.
  if (alive) FUpdateBackground = false;
}

// The thumb's old place comes back from the background; the new thumb is
// the background under it masked (AND) and overlaid with the picture (OR).
void TEcTrackBar::DrawThumb(TCanvas* Canvas) {
  const TRect thumb = ThumbRect();
  const TLiveGuard alive(this);
  if (FUpdateBackground) RebuildBackground(Canvas);
  if (!alive) return;
  // The area of the previously drawn thumb is restored from the cache before the thumb moves.
  if (!FDrawnThumb.IsEmpty()) Canvas->CopyRect(FDrawnThumb, FBackground->Canvas(), FDrawnThumb);
  FDrawnThumb = thumb;
  // The disabled picture takes precedence; the hot picture is used only outside design time.
  TBitmap* picture = !Enabled() ? FDisabledThumb.get() : FHotThumb && !Designing() ? FHotThumbBitmap.get() : FThumb.get();
  if (picture->Empty()) return;
  const TRect cell = Rect(0, 0, picture->Width(), picture->Height());
  TBitmap composed(cell.Width(), cell.Height());
  TCanvas* c = composed.Canvas();
  // The mask is white outside the outline and black inside, so AND keeps the background around the
  // thumb and clears the area under it. The OR then fills in the picture's colours.
  c->CopyRect(cell, FBackground->Canvas(), thumb);
  c->SetCopyMode(cmSrcAnd);
  c->CopyRect(cell, FMask->Canvas(), cell);
  c->SetCopyMode(cmSrcPaint);
  c->CopyRect(cell, picture->Canvas(), cell);
  Canvas->CopyRect(thumb, c, cell);
}

void TEcTrackBar::Paint() {
  TCanvas* canvas = Canvas();
  // The focus rectangle is drawn first, across the whole client area.
  if (Focused() && FShowFocusRect) canvas->DrawFocusRect(ClientRect());
  DrawTrack(canvas);
  const TLiveGuard alive(this);
  if (FShowTicks) DrawTicks(canvas);
  if (!alive) return;
  // The full paint already covers the old thumb, so nothing is restored from the cache.
  FDrawnThumb = TRect{};
  DrawThumb(canvas);
}

// ---------------------------------------------------------------------------
// Keys

void TEcTrackBar::KeyDown(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TCustomControl::KeyDown(Key, Shift);
  if (!alive) return;
  // The arithmetic is done in 64 bits, so adding a page to a position near the int limit cannot
  // overflow.
  const std::int64_t position = FPosition;
  switch (Key) {
    // Page Up raises the value and Page Down lowers it. On a vertical bar Max is at the top, so
    // Home and End swap their targets.
    case VK_PRIOR: return MoveBy(position + FPageSize);
    case VK_NEXT: return MoveBy(position - FPageSize);
    case VK_END: return MoveBy(Vertical() ? FMin : FMax);
    case VK_HOME: return MoveBy(Vertical() ? FMax : FMin);
    case VK_LEFT:
    case VK_DOWN:
    case VK_SUBTRACT:
      // Arrows at the end of the range do nothing, so no OnChanging fires there.
      if (FPosition > FMin) MoveBy(position - 1);
      return;
    case VK_UP:
    case VK_RIGHT:
    case VK_ADD:
      if (FPosition < FMax) MoveBy(position + 1);
      return;
    default: return;
  }
}

void TEcTrackBar::KeyPress(char32_t& Key) {
  const TLiveGuard alive(this);
  TCustomControl::KeyPress(Key);
  if (alive) TabOnEnterKey(this, FTabOnEnter, Key);
}

// ---------------------------------------------------------------------------
// Mouse

// The handlers of the mouse, of the focus moving and of the position may
// each free the track bar.
void TEcTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // A press takes the focus first; the focus handlers may free the bar.
  if (alive && !Designing() && CanFocus()) SetFocus();
  if (!alive || Button != TMouseButton::mbLeft) return;
  const TPoint p = Point(X, Y);
  const TRect thumb = ThumbRect();
  if (PtInRect(thumb, p)) {
    EndPaging();
    SetMouseCapture(true);
    FSliding = true;
    // The grip's offset from the thumb's centre is kept, so a drag moves the thumb without jumping
    // it under the cursor.
    FSlideOffset = Point(X - (thumb.Left + (thumb.Right - thumb.Left) / 2), Y - (thumb.Top + (thumb.Bottom - thumb.Top) / 2));
    return;
  }
  if (!PtInRect(TrackRect(), p)) return;
  // A press on the track outside the thumb starts paging: one page now, then repeats from the
  // timer aimed at the same point.
  FRepeatTimer->SetEnabled(true);
  FPagePoint = p;
  PageAt(p);
}

// One page towards the pressed point, in the direction the run started in;
// once the thumb has passed the point the run ends.
void TEcTrackBar::PageAt(const TPoint& P) {
  const double s = Scale();
  // Compares the press with the thumb's leading edge: its left edge on a horizontal bar, its top
  // edge on a vertical one. Example: with s of 18.1, Min 0 and position 2, the left edge is at
  // trunc(36.2) + 4 = 40. A press at x 100 raises the value until position 6, where the edge is at
  // 112 and paging ends.
  const bool increasing =
      Vertical() ? P.Y < std::trunc((static_cast<double>(FMax) - FPosition) * s) + kBorder
                 : P.X >= std::trunc((static_cast<double>(FPosition) - FMin) * s) + kBorder;
  if (!FPaging) {
    FPaging = true;
    FPageIncreasing = increasing;
  }
  // The direction is fixed by the first step, so once the thumb passes the point the direction
  // flips and paging stops.
  if (increasing != FPageIncreasing) return EndPaging();
  MoveBy(static_cast<std::int64_t>(FPosition) + (increasing ? FPageSize : -static_cast<std::int64_t>(FPageSize)));
}

void TEcTrackBar::PagingRepeat(TObject*) {
  FRepeatTimer->SetInterval(kNextRepeats);
  // Repeats page only while MouseCapture() reports true.
  if (!MouseCapture()) return;
  const TLiveGuard alive(this);
  try {
    PageAt(FPagePoint);
  } catch (...) {
    // A failing page ends paging, if the bar still exists, before the exception travels on, so the
    // timer stops firing.
    if (alive) EndPaging();
    throw;
  }
}

void TEcTrackBar::EndPaging() {
  FRepeatTimer->SetEnabled(false);
  FRepeatTimer->SetInterval(kFirstRepeat);
  FPaging = false;
}

void TEcTrackBar::SetHotThumb(bool Value) {
  if (ChangeValue(FHotThumb, Value)) Invalidate();
}

void TEcTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!alive) return;
  // When not dragging, the mouse only sets whether the thumb is hot.
  if (!FSliding) return SetHotThumb(PtInRect(ThumbRect(), Point(X, Y)));
  const TRect track = TrackRect();
  const double length = Vertical() ? track.Height() : track.Width();
  const double along = Vertical() ? track.Bottom - Y + FSlideOffset.Y : X - FSlideOffset.X - track.Left;
  // The distance along the track, corrected by the grip, is converted proportionally to a value,
  // rounded to the nearest and clamped. Example: a track 182 wide with its left edge at 9, X of
  // 100, no grip offset and a Span() of 10 gives 91 / 182 × 10 = 5.
  const double v = std::nearbyint(along / length * static_cast<double>(Span()) + FMin);
  MoveBy(static_cast<std::int64_t>(std::clamp(v, static_cast<double>(FMin), static_cast<double>(FMax))));
}

void TEcTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!alive) return;
  // Releasing any button ends paging; only the left button ends a drag.
  EndPaging();
  if (!FSliding || Button != TMouseButton::mbLeft) return;
  FSliding = false;
  SetMouseCapture(false);
  FHotThumb = false;
  Invalidate();
}

void TEcTrackBar::CMMouseEnter(TMessage& Message) {
  if (Designing()) return;
  TCustomControl::CMMouseEnter(Message);
}

void TEcTrackBar::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseLeave(Message);
  // While dragging, the thumb stays hot even when the cursor leaves the bar.
  if (alive && !FSliding) SetHotThumb(false);
}

// Over the thumb the cursor shows the direction it moves in.
void TEcTrackBar::WMSetCursor(TMessage& Message) {
  if (!PtInRect(ThumbRect(), ScreenToClient(GetCursorPos()))) return TCustomControl::WMSetCursor(Message);
  ::SetCursor(LoadCursor(nullptr, Vertical() ? "ECTRKBAR_V_CURSOR" : "ECTRKBAR_H_CURSOR"));
  // A result of 1 reports the cursor as set, so the default cursor is not applied afterward.
  Message.Result = 1;
}

// ---------------------------------------------------------------------------
// Messages

void TEcTrackBar::WMSetFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::WMSetFocus(Message);
  if (alive) Repaint();
}

void TEcTrackBar::WMKillFocus(TMessage& Message) {
  TCustomControl::WMKillFocus(Message);
  Repaint();
}

void TEcTrackBar::WMEraseBkgnd(TMessage& Message) {
  if (!FTransparent) return TCustomControl::WMEraseBkgnd(Message);
  // When transparent, the parent background is painted into the DC passed in WParam. The erase is
  // reported done even when no DC came with the message.
  if (Message.WParam) PaintParentBackground(this, reinterpret_cast<HDC>(Message.WParam), false);
  Message.Result = 1;
}

// Narrower than high makes it vertical.
void TEcTrackBar::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);  // OnResize may free the track bar
  TCustomControl::WMSize(Message);
  if (!alive) return;
  // Example: a bar 35 wide and 200 high becomes vertical.
  SetOrientation(Width() < Height() ? orVertical : orHorizontal);
  FUpdateBackground = true;
}

void TEcTrackBar::WMThemeChanged(TMessage& Message) {
  TCustomControl::WMThemeChanged(Message);
  // The theme decides whether the box and pointer use their XP pictures, so the thumbs are
  // reloaded.
  LoadThumbs();
  FUpdateBackground = true;
}

void TEcTrackBar::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  // The enabled state changes the track colour kept in the cached background.
  FUpdateBackground = true;
  Invalidate();
}

void TEcTrackBar::CMParentColorChanged(TMessage& Message) {
  TCustomControl::CMParentColorChanged(Message);
  FUpdateBackground = true;
  Invalidate();
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcTrackBar::StaticClass() {
  using C = TEcTrackBar;
  // The static local builds the meta-class once, on the first call. It lists the shared control
  // groups, then the bar's own properties with their accessors, enum value names and defaults.
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinProperties({
      ControlPlacementProperties(),
      ControlStateAndHintProperties(),
      ControlProperties({"Color", "Constraints", "DragCursor", "DragKind", "DragMode", "HelpContext", "ParentColor",
                         "PopupMenu", "TabOrder"}),
      {
          ControlProperty("TabStop").Default(true),
          Published("CustomThumb", &C::CustomThumb, &C::SetCustomThumb),
          Published("HighlightColor", &C::HighlightColor, &C::SetHighlightColor).Default(clHighlight),
          Published("HotTrackColor", &C::HotTrackColor, &C::SetHotTrackColor).Default(RGB(240, 155, 20)),
          Published("HotTrackColorType", &C::HotTrackColorType, &C::SetHotTrackColorType)
              .Names({"htctComplement", "htctActual"})
              .Default(htctActual),
          Published("Max", &C::Max, &C::SetMax).Default(10),
          Published("Min", &C::Min, &C::SetMin).Default(0),
          Published("Orientation", &C::Orientation, &C::SetOrientation).Names(OrientationNames()).Default(orHorizontal),
          Published("PageSize", &C::PageSize, &C::SetPageSize).Default(1),
          Published("PointerType", &C::PointerType, &C::SetPointerType).Names({"ptStandard", "ptWin95"}).Default(ptStandard),
          Published("Position", &C::Position, &C::SetPosition).Default(0),
          Published("ShowFocusRect", &C::ShowFocusRect, &C::SetShowFocusRect).Default(true),
          Published("ShowTicks", &C::ShowTicks, &C::SetShowTicks).Default(true),
          Published("TabOnEnter", &C::TabOnEnter, &C::SetTabOnEnter).Default(false),
          Published("ThumbStyle", &C::ThumbStyle, &C::SetThumbStyle)
              .Names({"tsBox", "tsCustom", "tsMixer", "tsPointer", "tsFlat", "tsXPPointer", "tsXPBox"})
              .Default(tsPointer),
          Published("TickColor", &C::TickColor, &C::SetTickColor).Default(clBtnShadow),
          Published("TickStep", &C::TickStep, &C::SetTickStep).Default(1),
          Published("TickStyle", &C::TickStyle, &C::SetTickStyle).Names({"tkStandard", "tkOwnerDraw"}).Default(tkStandard),
          Published("TrackColor", &C::TrackColor, &C::SetTrackColor).Default(cl3DLight),
          Published("TrackFrame", &C::TrackFrame, &C::SetTrackFrame).Names(FrameStyleNames()).Default(fsStatus),
          Published("TrackFrameColor", &C::TrackFrameColor, &C::SetTrackFrameColor).Default(clBtnShadow),
          Published("TrackOffset", &C::TrackOffset, &C::SetTrackOffset).Default(20),
          Published("TrackWidth", &C::TrackWidth, &C::SetTrackWidth).Default(8),
          Published("Transparent", &C::Transparent, &C::SetTransparent).Default(false),
      },
  }));
  return &Class;
}
