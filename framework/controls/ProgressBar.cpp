/*
 * The range, position, step and marquee fields hold the bar's state; setters clamp and invalidate,
 * and Paint draws from the fields alone. Progress messages arrive through DefaultHandler, which
 * maps each one onto the same setters and answers with old values. The marquee runs on a window
 * timer that UpdateMarqueeTimer starts only when a handle exists and both the style and the
 * running flag allow it. Each tick moves FMarqueeOffset along the bar and repaints.
 */
#include "framework/controls/ProgressBar.h"

#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"
#include "framework/core/TypInfo.h"
#include "framework/controls/ControlProperties.h"

namespace {

constexpr int kMarqueeTimer = 1;
constexpr int kDefaultMarqueeInterval = 30;
// With themes a chunk is 8 pixels and chunks sit 2 apart, so a step is 10 and the five-chunk
// marquee block spans 5*10-2 = 48 pixels.
constexpr int kMarqueeChunks = 5;
constexpr int kThemedChunk = 8;
constexpr int kChunkGap = 2;

}  // namespace

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 150, 16);
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TProgressBar::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FSmooth) Params.Style |= PBS_SMOOTH;
  if (Vertical()) Params.Style |= PBS_VERTICAL;
  if (FStyle == TProgressBarStyle::pbstMarquee) Params.Style |= PBS_MARQUEE;
}

// The making reaches window procedures put in front of ours, which may free
// this bar or any holder.
void TProgressBar::CreateWnd() {
  const TLiveGuard alive(this);
  TCustomControl::CreateWnd();
  // A marquee started before the window existed gets its timer here, once a handle is there.
  if (alive) UpdateMarqueeTimer();
}

void TProgressBar::SetRange(int AMin, int AMax) {
  if (AMin == FMin && AMax == FMax) return;
  FMin = AMin;
  FMax = AMax;
  // The position is pulled into the new range: for example, position 80 with a new range of 0..50
  // becomes 50.
  FPosition = std::clamp(FPosition, FMin, FMax);
  Invalidate();
}

void TProgressBar::SetPosition(int Value) {
  Value = std::clamp(Value, FMin, FMax);
  if (Value == FPosition) return;
  FPosition = Value;
  Invalidate();
}

void TProgressBar::StepIt() {
  const int next = FPosition + FStep;
  // This wraps rather than clamps: with range 0..100 and step 10, position 95 gives 105, which is
  // past Max, so the bar goes to 0, while position 90 goes to 100.
  SetPosition(next > FMax ? FMin : next);
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  Invalidate();
}

void TProgressBar::SetSmooth(bool Value) {
  if (Value == FSmooth) return;
  FSmooth = Value;
  Invalidate();
}

void TProgressBar::SetStyle(TProgressBarStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // A style change restarts the block at the bar's start and runs the marquee only for the marquee
  // style, keeping the current interval.
  FMarqueeOffset = 0;
  RunMarquee(Value == TProgressBarStyle::pbstMarquee, FMarqueeInterval);
}

void TProgressBar::SetMarqueeInterval(int Value) {
  if (Value == FMarqueeInterval) return;
  FMarqueeInterval = Value;
  // Only a running marquee's timer is reset to the new rate, and there a value of zero or less
  // becomes 30 ms.
  if (FMarqueeRunning) RunMarquee(true, Value);
}

void TProgressBar::RunMarquee(bool On, int Interval) {
  FMarqueeRunning = On;
  // An interval of zero or less falls back to the 30 ms default.
  FMarqueeInterval = Interval > 0 ? Interval : kDefaultMarqueeInterval;
  UpdateMarqueeTimer();
  Invalidate();
}

// The block slides only in the marquee style, while the marquee runs.
void TProgressBar::UpdateMarqueeTimer() {
  // Without a handle there is no timer to set or kill.
  if (!HandleAllocated()) return;
  if (FMarqueeRunning && FStyle == TProgressBarStyle::pbstMarquee)
    SetTimer(Handle(), kMarqueeTimer, static_cast<unsigned>(FMarqueeInterval));
  else
    KillTimer(Handle(), kMarqueeTimer);
}

void TProgressBar::WMTimer(TMessage& Message) {
  // Timer ids other than the marquee's go to the base class.
  if (Message.WParam != kMarqueeTimer) return TCustomControl::WMTimer(Message);
  const int step = ChunkSize(ThemeServices()->ThemesEnabled()) + kChunkGap;
  FMarqueeOffset += step;
  // Past the far end, the block restarts fully before the bar: with themes a step is 10, so the
  // offset becomes -50 and the block slides in again from the start.
  if (FMarqueeOffset > (Vertical() ? ClientHeight() : ClientWidth())) FMarqueeOffset = -kMarqueeChunks * step;
  Invalidate();
}

void TProgressBar::DefaultHandler(TMessage& Message) {
  if (!ProgressMessage(Message)) TCustomControl::DefaultHandler(Message);
}

bool TProgressBar::ProgressMessage(TMessage& Message) {
  // For set-position, delta and step-it the switch breaks out and answers oldPosition, which is
  // the position from before the change.
  const int w = static_cast<int>(Message.WParam);
  const LRESULT oldPosition = FPosition;
  switch (Message.Msg) {
    case PBM_SETRANGE:
      Message.Result = MakeLParam(FMin, FMax);
      // This form carries each bound in a 16-bit half of LParam.
      SetRange(LoWord(Message.LParam), HiWord(Message.LParam));
      return true;
    case PBM_SETRANGE32:
      Message.Result = MakeLParam(FMin, FMax);
      SetRange(w, static_cast<int>(Message.LParam));
      return true;
    // A non-zero WParam asks for Min; zero asks for Max.
    case PBM_GETRANGE: Message.Result = w ? FMin : FMax; return true;
    case PBM_SETPOS: SetPosition(w); break;
    case PBM_DELTAPOS: StepBy(w); break;
    case PBM_STEPIT: StepIt(); break;
    case PBM_GETPOS: Message.Result = FPosition; return true;
    case PBM_SETSTEP:
      Message.Result = FStep;
      FStep = w;
      return true;
    case PBM_SETMARQUEE:
      RunMarquee(w != 0, static_cast<int>(Message.LParam));
      Message.Result = 1;
      return true;
    default: return false;
  }
  Message.Result = oldPosition;
  return true;
}

// ---------------------------------------------------------------------------
// Painting

// A chunk's length along the bar: two thirds of the bar's thickness in the
// classic look, the theme's fixed size with themes on.
int TProgressBar::ChunkSize(bool Themed) const {
  if (Themed) return kThemedChunk;
  // With a client height of 16 the chunk is 16*2/3 = 10 pixels; the floor of 1 keeps a very thin
  // bar drawing chunks.
  return std::max((Vertical() ? ClientWidth() : ClientHeight()) * 2 / 3, 1);
}

TRect TProgressBar::Segment(const TRect& Inner, int Start, int Length) const {
  // Vertical bars count from the bottom edge upward.
  if (Vertical()) return Rect(Inner.Left, Inner.Bottom - Start - Length, Inner.Right, Inner.Bottom - Start);
  return Rect(Inner.Left + Start, Inner.Top, Inner.Left + Start + Length, Inner.Bottom);
}

// Chunks from Start over Length pixels along the bar (one piece when smooth),
// clipped to the bar.
void TProgressBar::PaintChunks(TCanvas* Canvas, const TRect& Inner, int Start, int Length, bool Themed) {
  // A smooth bar is one piece covering the whole length, with no gaps.
  const int chunk = FSmooth ? Length : ChunkSize(Themed);
  const int gap = FSmooth ? 0 : kChunkGap;
  const TThemedElementDetails part{"PROGRESS", Vertical() ? PP_CHUNKVERT : PP_CHUNK, 0};
  Canvas->Brush()->SetColor(clHighlight);
  // The last piece is cut to what is left: with a length of 25, chunk 10 and gap 2, the pieces
  // start at 0 (10 px), 12 (10 px) and 24 (1 px).
  for (int at = Start; at < Start + Length; at += chunk + gap) {
    TRect piece;
    // Pieces wholly outside Inner are skipped; this happens when the marquee offset is negative or
    // past the end.
    if (!IntersectRect(piece, Segment(Inner, at, std::min(chunk, Start + Length - at)), Inner)) continue;
    if (Themed) ThemeServices()->DrawElement(Canvas, part, piece);
    else Canvas->FillRect(piece);
  }
}

void TProgressBar::Paint() {
  TCanvas* canvas = Canvas();
  const bool themed = ThemeServices()->ThemesEnabled();
  TRect inner = ClientRect();
  if (themed) {
    const TThemedElementDetails bar{"PROGRESS", Vertical() ? PP_BARVERT : PP_BAR, 0};
    ThemeServices()->DrawElement(canvas, bar, inner);
    // The chunks are drawn inside the theme's content area, not over the frame.
    inner = ThemeServices()->ContentRect(canvas, bar, inner);
  } else {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(inner);
    DrawEdge(canvas, inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    // BF_ADJUST has already shrunk the rectangle past the edge; one more pixel leaves a gap
    // between the frame and the chunks.
    InflateRect(inner, -1, -1);
  }
  const int length = Vertical() ? inner.Height() : inner.Width();
  if (FStyle == TProgressBarStyle::pbstMarquee) {
    const int step = ChunkSize(themed) + kChunkGap;
    // A stopped marquee shows only the empty bar.
    if (FMarqueeRunning) PaintChunks(canvas, inner, FMarqueeOffset, kMarqueeChunks * step - kChunkGap, themed);
    return;
  }
  // An empty range, or no room left inside the frame, draws no fill.
  if (FMax <= FMin || length <= 0) return;
  // The product is taken in long long so it cannot overflow int: with range 0..100, position 30
  // and a length of 146, the fill is 30*146/100 = 43 pixels.
  const int filled = static_cast<int>(static_cast<long long>(FPosition - FMin) * length / (FMax - FMin));
  PaintChunks(canvas, inner, 0, filled, themed);
}

// ---------------------------------------------------------------------------
// Published properties

const TMetaClass* TProgressBar::StaticClass() {
  using C = TProgressBar;
  // The declared defaults match the field initialisers, including MarqueeInterval 10.
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Align", "Anchors", "BiDiMode", "Constraints", "DragCursor", "DragKind",
                                  "DragMode", "Enabled"}),
      {
          Published("MarqueeInterval", &C::MarqueeInterval, &C::SetMarqueeInterval).Default(10),
          Published("Max", &C::Max, &C::SetMax).Default(100),
          Published("Min", &C::Min, &C::SetMin).Default(0),
          Published("Orientation", &C::Orientation, &C::SetOrientation)
              .Names({"pbHorizontal", "pbVertical"})
              .Default(TProgressBarOrientation::pbHorizontal),
      },
      PublishedControlProperties({"ParentBiDiMode", "ParentShowHint", "PopupMenu"}),
      {
          Published("Position", &C::Position, &C::SetPosition).Default(0),
          Published("Smooth", &C::Smooth, &C::SetSmooth).Default(false),
          Published("Step", &C::Step, &C::SetStep).Default(10),
          Published("Style", &C::Style, &C::SetStyle)
              .Names({"pbstNormal", "pbstMarquee"})
              .Default(TProgressBarStyle::pbstNormal),
      },
      PublishedControlProperties({"ShowHint", "TabOrder", "TabStop", "Visible"}),
  }));
  return &Class;
}
