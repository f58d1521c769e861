// The enhanced controls' gradient engine: a gradient far larger than the
// canvas it is painted on (only what the canvas shows is computed), and
// full-screen gradients of each kind (a diagonal, rows of one colour copied
// across, a box mirrored from one quadrant). Each case is timed a few times
// and the best time counts; the times are also reported as counters. Run it
// headless with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/BenchSupport.h"
#include "components/controls/EcPaintUtils.h"

namespace {

constexpr int kRounds = 5;

struct TGradientCase {
  const char* Name;
  const char* Counter;
  int CanvasWidth, CanvasHeight;
  int Width, Height;
  TEcGradientDirection Direction;
};

const TGradientCase kCases[] = {
    {"40,000 x 40,000 vertical end on 10 x 10", "huge_on_small_ms", 10, 10, 40000, 40000, gdVerticalEnd},
    {"200,000 x 200,000 big square box on 10 x 10", "huger_box_on_small_ms", 10, 10, 200000, 200000,
     gdBigSquareBox},
    {"1920 x 1200 diagonal down", "diagonal_1920x1200_ms", 1920, 1200, 1920, 1200, gdDiagonalDown},
    {"1920 x 1200 horizontal end", "horizontal_1920x1200_ms", 1920, 1200, 1920, 1200, gdHorizontalEnd},
    {"1920 x 1200 big square box", "box_1920x1200_ms", 1920, 1200, 1920, 1200, gdBigSquareBox},
};

void BM_Gradients(benchmark::State& state) {
  for (auto _ : state) {
    std::printf("\n%-48s %12s\n", "gradient", "best (ms)");
    for (const TGradientCase& c : kCases) {
      TBitmap canvas(c.CanvasWidth, c.CanvasHeight);
      canvas.SetPixelFormat(pf24bit);
      const double seconds = BestSeconds(kRounds, [] {}, [&] {
        PaintGradientRect(canvas.Canvas(), Rect(0, 0, c.Width, c.Height), c.Direction, clWhite, clNavy, 1);
      });
      state.counters[c.Counter] = seconds * 1e3;
      std::printf("%-48s %12.2f\n", c.Name, seconds * 1e3);
    }
    std::printf("\n");
  }
}

}  // namespace

BENCHMARK(BM_Gradients)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
