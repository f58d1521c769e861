#pragma once
// The progress bar (TProgressBar): a bar filled from Min towards Max, in
// separate chunks or smoothly, horizontal or vertical; or, in the marquee
// style, a block of chunks that keeps sliding across it while the marquee
// runs, for work whose length nobody knows. Themes on, it is drawn with the
// theme's bar and chunk parts; off, in the classic look (a sunken frame and
// clHighlight chunks). The progress messages (PBM_...) reach the same
// properties.

#include <algorithm>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"

constexpr unsigned PBS_SMOOTH = 0x01;
constexpr unsigned PBS_VERTICAL = 0x04;
constexpr unsigned PBS_MARQUEE = 0x08;

constexpr unsigned PBM_SETRANGE = WM_USER + 1;    // LParam min (low), max (high); answers the old range so
constexpr unsigned PBM_SETPOS = WM_USER + 2;      // WParam position; answers the old one
constexpr unsigned PBM_DELTAPOS = WM_USER + 3;    // WParam amount; answers the old position
constexpr unsigned PBM_SETSTEP = WM_USER + 4;     // WParam step; answers the old one
constexpr unsigned PBM_STEPIT = WM_USER + 5;      // answers the old position
constexpr unsigned PBM_SETRANGE32 = WM_USER + 6;  // WParam min, LParam max
constexpr unsigned PBM_GETRANGE = WM_USER + 7;    // WParam true: answers min, else max
constexpr unsigned PBM_GETPOS = WM_USER + 8;
constexpr unsigned PBM_SETMARQUEE = WM_USER + 10;  // WParam on (non-zero) or off, LParam ms per step (0: 30)

enum class TProgressBarOrientation { pbHorizontal, pbVertical };
enum class TProgressBarStyle { pbstNormal, pbstMarquee };

class TProgressBar : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TProgressBar(TComponent* AOwner);

  int Min() const { return FMin; }
  void SetMin(int Value) { SetRange(Value, std::max(Value, FMax)); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetRange(std::min(Value, FMin), Value); }
  // Kept inside Min..Max.
  int Position() const { return FPosition; }
  void SetPosition(int Value);
  // What StepIt adds.
  int Step() const { return FStep; }
  void SetStep(int Value) { FStep = Value; }
  // Adds Step; past Max the bar starts again at Min.
  void StepIt();
  void StepBy(int Delta) { SetPosition(FPosition + Delta); }
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation Value);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool Value);
  // The marquee style slides its block while the marquee runs
  // (PBM_SETMARQUEE); setting it starts the marquee at MarqueeInterval.
  TProgressBarStyle Style() const { return FStyle; }
  void SetStyle(TProgressBarStyle Value);
  int MarqueeInterval() const { return FMarqueeInterval; }
  void SetMarqueeInterval(int Value);
  bool MarqueeRunning() const { return FMarqueeRunning; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DefaultHandler(TMessage& Message) override;
  void WMTimer(TMessage& Message) override;
  void Paint() override;

private:
  void SetRange(int AMin, int AMax);
  bool ProgressMessage(TMessage& Message);
  // Runs or stops the marquee (Interval ms per step, 0: the default).
  void RunMarquee(bool On, int Interval);
  void UpdateMarqueeTimer();
  bool Vertical() const { return FOrientation == TProgressBarOrientation::pbVertical; }
  int ChunkSize(bool Themed) const;
  // The part of the bar from Start to Start + Length along it (from the left,
  // or from the bottom when vertical), inside Inner.
  TRect Segment(const TRect& Inner, int Start, int Length) const;
  void PaintChunks(TCanvas* Canvas, const TRect& Inner, int Start, int Length, bool Themed);

  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FStep = 10;
  TProgressBarOrientation FOrientation = TProgressBarOrientation::pbHorizontal;
  bool FSmooth = false;
  TProgressBarStyle FStyle = TProgressBarStyle::pbstNormal;
  int FMarqueeInterval = 10;
  bool FMarqueeRunning = false;
  int FMarqueeOffset = 0;  // where the marquee block starts, in pixels along the bar
};
