#include "components/office/OxFloatingWindow.h"

#include "components/office/OxAppearance.h"
#include "components/office/OxToolBar.h"

namespace {

// A first step needs more than this; once the edge moves one way, a
// further step needs this much.
constexpr int kFirstStep = 5;
constexpr int kNextStep = 3;

}  // namespace

TFloatingWindow::TFloatingWindow(TComponent* AOwner) : TCustomForm(AOwner), FSavedCursor(Cursor()) {}

// It frees its toolbar with its children: the toolbar keeps where it floated.
TFloatingWindow::~TFloatingWindow() {
  if (TOxCustomToolBar* toolBar = FOxCustomToolBar) toolBar->FloatingWindowGoing({Left(), Top()});
}

void TFloatingWindow::Loaded() {
  TCustomForm::Loaded();
  FSavedCursor = Cursor();
}

// Closed from outside, the window closes its toolbar as the toolbar's close
// button does: the toolbar docks again (AutoDockOnClose) or hides with its
// window and fires its OnClose, rather than the window hiding behind its
// back. The window's own OnClose comes first; it may free the window, or
// ask for something other than hiding, which it gets.
void TFloatingWindow::DoClose(TCloseAction& Action) {
  const TLiveGuard alive(this);
  TCustomForm::DoClose(Action);
  if (!alive || Action != TCloseAction::caHide || !FOxCustomToolBar) return;
  Action = TCloseAction::caNone;
  FOxCustomToolBar->CloseFloating();
}

void TFloatingWindow::SetOxCustomToolBar(TOxCustomToolBar* Value) { ReferTo(this, FOxCustomToolBar, Value); }

// A toolbar freed while it floats takes its window with it.
void TFloatingWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomForm::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || !FOxCustomToolBar.Forget(AComponent)) return;
  if (ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  Dismiss();
}

// Hiding fires OnHide, which may free the window (or the form, and the
// window with it).
void TFloatingWindow::Dismiss() {
  const TLiveGuard alive(this);
  Hide();
  if (alive) Release();
}

void TFloatingWindow::SetBorderWidth(int Value) {
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  UpdateSize();
}

void TFloatingWindow::UpdateSize() {
  if (!FOxCustomToolBar) return;
  const int frame = 2 * FBorderWidth + 2;
  // The window's OnResize and the toolbar's may free either.
  const TLiveGuard alive(this);
  SetBounds(Left(), Top(), FOxCustomToolBar->Width() + frame, FOxCustomToolBar->Height() + frame);
  if (!alive || !FOxCustomToolBar) return;
  FOxCustomToolBar->SetBounds(FBorderWidth + 1, FBorderWidth + 1, FOxCustomToolBar->Width(),
                              FOxCustomToolBar->Height());
  if (alive) Invalidate();
}

void TFloatingWindow::Paint() {
  // The inherited paint fires OnPaint, which may free the window.
  const TLiveGuard alive(this);
  TCustomForm::Paint();
  if (!alive || FBorderColor == clNone) return;
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(FBorderColor);
  canvas->Pen()->SetWidth(FBorderWidth);
  canvas->Rectangle(1, 1, Width(), Height());
  // The thick frame's inner corners are square.
  const int b = FBorderWidth;
  for (const TPoint& corner : {TPoint{b, b}, TPoint{Width() - b - 1, b}, TPoint{b, Height() - b - 1},
                               TPoint{Width() - b - 1, Height() - b - 1}})
    canvas->SetPixels(corner.X, corner.Y, FBorderColor);
}

void TFloatingWindow::UpdateCursor(int X, int Y) {
  TCursor cursor = FSavedCursor;
  const auto inBand = [](int Pos, int Extent) {
    return (Pos >= 0 && Pos <= EdgeBand) || (Pos >= Extent - EdgeBand && Pos <= Extent);
  };
  if (inBand(X, Width()))
    cursor = crSizeWE;
  else if (inBand(Y, Height()))
    cursor = crSizeNS;
  if (cursor != Cursor()) SetCursor(cursor);
}

void TFloatingWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomForm::MouseDown(Button, Shift, X, Y);
  if (!alive || Button != TMouseButton::mbLeft) return;
  const int width = Width(), height = Height();
  // The right and bottom bands win where bands meet.
  if (X >= width - EdgeBand && X <= width) {
    FEdge = TEdge::Right;
    FAnchor = width;
  } else if (Y >= height - EdgeBand && Y <= height) {
    FEdge = TEdge::Bottom;
    FAnchor = height;
  } else if (X >= 0 && X <= EdgeBand) {
    FEdge = TEdge::Left;
    FAnchor = 0;
  } else if (Y >= 0 && Y <= EdgeBand) {
    FEdge = TEdge::Top;
    FAnchor = 0;
  } else {
    FEdge = TEdge::None;
  }
  FDirection = 0;
}

void TFloatingWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomForm::MouseUp(Button, Shift, X, Y);
  if (!alive) return;
  FEdge = TEdge::None;
  FDirection = 0;
  FAnchor = 0;
}

void TFloatingWindow::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomForm::MouseMove(Shift, X, Y);
  if (!alive) return;
  UpdateCursor(X, Y);
  if (FEdge == TEdge::None || !FOxCustomToolBar || !Shift.Contains(TShiftStateFlag::ssLeft)) return;
  const bool horizontalEdge = FEdge == TEdge::Left || FEdge == TEdge::Right;
  const int distance = (horizontalEdge ? X : Y) - FAnchor;
  int step = RowStep(distance);
  if (step == 0 && FDirection != 0) step = RowStepBack(X, Y);
  if (step != 0) ChangeRows(step);
}

// Dragging an edge outwards makes a left or right edge wider (fewer rows)
// and a top or bottom edge taller (more rows); inwards the opposite.
int TFloatingWindow::RowStep(int Distance) {
  const bool horizontalEdge = FEdge == TEdge::Left || FEdge == TEdge::Right;
  const int outward = FEdge == TEdge::Left || FEdge == TEdge::Top ? -Distance : Distance;
  const int outwardStep = horizontalEdge ? -1 : 1;
  if ((FDirection == 0 && outward > kFirstStep) || (FDirection == 1 && outward >= kNextStep)) {
    FDirection = 1;
    return outwardStep;
  }
  if ((FDirection == 0 && -outward > kFirstStep) || (FDirection == 2 && -outward >= kNextStep)) {
    FDirection = 2;
    return -outwardStep;
  }
  return 0;
}

// After a step the user may drag back: once the pointer is back past the
// size the previous row count would give, the window returns to it.
int TFloatingWindow::RowStepBack(int X, int Y) const {
  const bool horizontalEdge = FEdge == TEdge::Left || FEdge == TEdge::Right;
  const int outwardStep = horizontalEdge ? -1 : 1;
  const int back = FDirection == 1 ? -outwardStep : outwardStep;
  int w = 0, h = 0;
  if (!FOxCustomToolBar->CalcFloatingSize(FOxCustomToolBar->FloatingRows() + back, w, h)) return 0;
  const int frame = 2 * FBorderWidth;
  const bool first = FDirection == 1;
  bool passed = false;
  switch (FEdge) {
    case TEdge::Left: passed = first ? X >= Width() - frame - w : X <= Width() - frame - w; break;
    case TEdge::Top: passed = first ? Y >= Height() - frame - h - 2 : Y <= Height() - frame - h; break;
    case TEdge::Right: passed = first ? X <= frame + w : X >= frame + w; break;
    case TEdge::Bottom: passed = first ? Y <= frame + h + 2 : Y >= frame + h; break;
    case TEdge::None: break;
  }
  return passed ? back : 0;
}

void TFloatingWindow::ChangeRows(int Step) {
  const int rows = FOxCustomToolBar->FloatingRows();
  const int oldWidth = Width(), oldHeight = Height();
  // The toolbar's OnResize, and the window's, may free either.
  const TLiveGuard alive(this);
  FOxCustomToolBar->SetFloatingRows(rows + Step);
  if (!alive || !FOxCustomToolBar || FOxCustomToolBar->FloatingRows() == rows) return;
  UpdateSize();
  if (!alive) return;
  // The edge opposite the one dragged stays where it is.
  switch (FEdge) {
    case TEdge::Left:
      FAnchor = 0;
      SetLeft(Left() - (Width() - oldWidth));
      break;
    case TEdge::Top:
      FAnchor = 0;
      SetTop(Top() - (Height() - oldHeight));
      break;
    case TEdge::Right: FAnchor = Width(); break;
    case TEdge::Bottom: FAnchor = Height(); break;
    case TEdge::None: break;
  }
  if (alive) Invalidate();
}

// The frame's colour starts darker than its stored default, so a new
// window writes it.
const TMetaClass* TFloatingWindow::StaticClass() {
  using C = TFloatingWindow;
  static const TMetaClass Class = DeclareClass<C, TCustomForm>({
      Published("OxCustomToolBar", &C::OxCustomToolBar, &C::SetOxCustomToolBar),
      Published("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(2),
      ColorProperty("BorderColor", &C::BorderColor, &C::SetBorderColor).Default(clGray),
  });
  return &Class;
}
