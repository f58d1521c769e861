#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/graphics/Regions.h"
#include "framework/graphics/Themes.h"
#include "framework/graphics/GdiCases.h"
#include "support/GuiTestSupport.h"

namespace {

// Runs what it is given inside Paint, on its own canvas, and keeps the
// canvas's clip box of the last paint.
class TPainter : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::function<void(TCanvas*)> During;
  TRect LastClip;
  int Paints = 0;

protected:
  void Paint() override {
    ++Paints;
    LastClip = Canvas()->ClipRect();
    if (During) During(Canvas());
  }
};

class TGraphicPainter : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  TColor Fill = clRed;

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
};

struct ControlCanvas : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);

  ControlCanvas() {
    ThemeServices()->SetThemesEnabled(false);
    Form->SetClientSize({120, 80});
    Form->SetColor(clWhite);
  }
  ~ControlCanvas() override { ThemeServices()->SetThemesEnabled(true); }

  void Show() {
    Form->Show();
    GuiTest::ProcessEvents();
  }
  template <class T>
  T* Add(const TRect& Bounds) {
    auto* control = new T(Form.get());
    control->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    control->SetParent(Form.get());
    return control;
  }
  TColor At(TControl* Control, int X, int Y) {
    TBitmap shot;
    GuiTest::Snapshot(Control, shot);
    return shot.Canvas()->Pixels(X, Y);
  }
};

// Every case of the table, drawn and read back inside Paint.
TEST_F(ControlCanvas, TheDrawingCasesHoldDuringPaint) {
  auto* painter = Add<TPainter>(Bounds(0, 0, 40, 20));
  painter->SetColor(clWhite);
  Show();
  for (const GdiCases::TCase& c : GdiCases::Table()) {
    std::string result = "not painted";
    painter->During = [&](TCanvas* canvas) { result = GdiCases::Check(c, canvas); };
    painter->Repaint();
    EXPECT_EQ(result, "") << c.Name;
  }
}

TEST_F(ControlCanvas, WhatPaintDrewIsWhatTheWindowShows) {
  auto* painter = Add<TPainter>(Bounds(10, 10, 30, 20));
  painter->SetColor(clSilver);
  painter->During = [](TCanvas* canvas) {
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(Rect(0, 0, 10, 10));
    BitBlt(canvas->Handle(), 0, 0, 5, 5, nullptr, 0, 0, DSTINVERT);
  };
  Show();
  EXPECT_EQ(At(painter, 2, 2), clYellow) << "the inverted blue";
  EXPECT_EQ(At(painter, 7, 7), clBlue);
  EXPECT_EQ(At(painter, 20, 15), clSilver) << "the erased background";
}

// A canvas used outside Paint draws on the window and reads it back; what
// it drew shows until the control is invalidated.
TEST_F(ControlCanvas, ACanvasOutsidePaintDrawsAndReads) {
  auto* painter = Add<TPainter>(Bounds(10, 10, 30, 20));
  painter->SetColor(clSilver);
  auto* graphic = Add<TGraphicPainter>(Bounds(50, 10, 20, 20));
  Show();
  const int paints = painter->Paints;
  painter->Canvas()->Brush()->SetColor(clLime);
  painter->Canvas()->FillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(painter->Canvas()->Pixels(1, 1), clLime);
  EXPECT_EQ(painter->Canvas()->Pixels(6, 6), clSilver) << "what Paint left";
  EXPECT_EQ(At(painter, 1, 1), clLime);
  EXPECT_EQ(painter->Paints, paints) << "shown as drawn";
  painter->Invalidate();
  EXPECT_EQ(At(painter, 1, 1), clSilver);
  EXPECT_GT(painter->Paints, paints);

  EXPECT_EQ(graphic->Canvas()->Pixels(3, 3), clRed) << "a graphic control reads its place on the parent";
  graphic->Canvas()->SetPixels(3, 3, clPurple);
  EXPECT_EQ(Form->Canvas()->Pixels(53, 13), clPurple);
  EXPECT_EQ(At(graphic, 3, 3), clPurple);
}

// Double buffered, each paint composes the whole client area; otherwise
// only what was invalidated is painted again.
TEST_F(ControlCanvas, DoubleBufferingPaintsTheWholeClientArea) {
  auto* plain = Add<TPainter>(Bounds(0, 0, 40, 40));
  auto* buffered = Add<TPainter>(Bounds(50, 0, 40, 40));
  buffered->SetDoubleBuffered(true);
  Show();
  const TRect part = Rect(5, 5, 15, 15);
  for (TPainter* p : {plain, buffered}) {
    InvalidateRect(p->Handle(), &part, false);
    UpdateWindow(p->Handle());
  }
  EXPECT_EQ(plain->LastClip, part);
  EXPECT_EQ(buffered->LastClip, Rect(0, 0, 40, 40));

  HRGN round = CreateEllipticRgn(20, 20, 31, 31);
  InvalidateRgn(plain->Handle(), round, false);
  DeleteObject(round);
  UpdateWindow(plain->Handle());
  EXPECT_EQ(plain->LastClip, Rect(20, 20, 30, 30));
}

// Windowless controls paint on their parent's surface, below every windowed
// child, whatever the order they were made in.
TEST_F(ControlCanvas, GraphicControlsPaintBelowWindowedSiblings) {
  auto* windowed = Add<TPainter>(Bounds(0, 0, 30, 30));
  windowed->SetColor(clBlue);
  auto* graphic = Add<TGraphicPainter>(Bounds(20, 20, 30, 30));
  auto* later = Add<TGraphicPainter>(Bounds(40, 20, 20, 20));
  later->Fill = clLime;
  Show();
  TBitmap shot;
  GuiTest::Snapshot(Form.get(), shot);
  EXPECT_EQ(shot.Canvas()->Pixels(25, 25), clBlue) << "the windowed control covers the graphic one";
  EXPECT_EQ(shot.Canvas()->Pixels(35, 35), clRed);
  EXPECT_EQ(shot.Canvas()->Pixels(45, 25), clLime) << "graphic controls among themselves: in child order";
  EXPECT_EQ(FindDragTarget(Form->ClientToScreen({25, 25}), true), windowed) << "the mouse finds what is on top";
  EXPECT_EQ(FindDragTarget(Form->ClientToScreen({35, 35}), true), graphic);
  graphic->BringToFront();
  GuiTest::Snapshot(Form.get(), shot);
  EXPECT_EQ(shot.Canvas()->Pixels(25, 25), clBlue) << "brought to front, still below windowed controls";
  EXPECT_EQ(shot.Canvas()->Pixels(45, 25), clRed);
  EXPECT_EQ(FindDragTarget(Form->ClientToScreen({25, 25}), true), windowed);
}

// Drawn and windowed children put into, moved in and taken out of a shown
// window, step after step: after each, the mouse finds every windowed child
// above every drawn one, and the drawn ones among themselves in child order.
TEST_F(ControlCanvas, DrawnChildrenStayBelowWindowedOnesThroughEveryChangeOfAShownWindow) {
  Form->SetClientSize({200, 80});
  Show();
  TPainter* left = Add<TPainter>(Bounds(0, 0, 30, 30));
  TPainter* right = Add<TPainter>(Bounds(60, 0, 30, 30));
  std::vector<TGraphicPainter*> drawn;
  const auto addDrawn = [&] { drawn.push_back(Add<TGraphicPainter>(Bounds(10, 10, 100, 10))); };
  const auto freeDrawn = [&](std::size_t Index) {
    delete drawn[Index];
    drawn.erase(drawn.begin() + static_cast<std::ptrdiff_t>(Index));
  };
  struct TStep {
    const char* What;
    std::function<void()> Run;
  };
  const TStep steps[] = {
      {"a drawn child added", addDrawn},
      {"another added", addDrawn},
      {"the left windowed child sent to the back", [&] { left->SendToBack(); }},
      {"a drawn child added after it", addDrawn},
      {"the first drawn child brought to the front", [&] { drawn[0]->BringToFront(); }},
      {"the right windowed child freed", [&] { delete std::exchange(right, nullptr); }},
      {"a windowed child added in its place", [&] { right = Add<TPainter>(Bounds(60, 0, 30, 30)); }},
      {"a drawn child added above it", addDrawn},
      {"the second drawn child sent to the back", [&] { drawn[1]->SendToBack(); }},
      {"the third drawn child freed", [&] { freeDrawn(2); }},
      {"the left windowed child brought to the front", [&] { left->BringToFront(); }},
      {"the last drawn child brought to the front", [&] { drawn.back()->BringToFront(); }},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.What);
    step.Run();
    TControl* topDrawn = nullptr;
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (!dynamic_cast<TWinControl*>(Form->Controls(i))) topDrawn = Form->Controls(i);
    EXPECT_EQ(FindDragTarget(Form->ClientToScreen({25, 15}), true), left) << "the left windowed child on top";
    EXPECT_EQ(FindDragTarget(Form->ClientToScreen({65, 15}), true), right ? static_cast<TControl*>(right) : topDrawn)
        << "the right windowed child on top, while there is one";
    EXPECT_EQ(FindDragTarget(Form->ClientToScreen({45, 15}), true), topDrawn) << "the last drawn child on top";
  }
}

// A window opened at the size of one just closed starts from a clean
// surface, not from what the closed one showed.
TEST_F(ControlCanvas, AWindowOpenedAgainShowsNothingOfTheClosedOne) {
  const TSize size{400, 300};  // large enough for the closed window's surface to be kept
  auto closed = std::make_unique<TForm>(nullptr);
  closed->SetClientSize(size);
  closed->SetColor(clLime);
  closed->Show();
  GuiTest::ProcessEvents();
  ASSERT_EQ(At(closed.get(), 200, 150), clLime);
  closed.reset();

  Form->SetClientSize(size);
  Form->SetColor(clNone);  // nothing erased: the surface shows as it starts
  Show();
  EXPECT_EQ(Form->Canvas()->Pixels(200, 150), clWhite);
  EXPECT_EQ(At(Form.get(), 200, 150), clWhite);
}

}  // namespace
