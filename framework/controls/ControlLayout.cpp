// Layout members every control shares: the padding a container keeps free
// while aligning its children, scaling by a ratio, and bringing a child into
// view.

#include "framework/controls/Controls.h"
#include "framework/core/TypInfo.h"

// ---------------------------------------------------------------------------
// TPadding

const TMetaClass* TPadding::StaticClass() {
  using C = TPadding;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Left", &C::Left, &C::SetLeft).Default(0),
      Published("Top", &C::Top, &C::SetTop).Default(0),
      Published("Right", &C::Right, &C::SetRight).Default(0),
      Published("Bottom", &C::Bottom, &C::SetBottom).Default(0),
  });
  return &Class;
}

// The one setter behind all four sides: an equal value fires nothing, otherwise the side changes
// and OnChange fires once.
void TPadding::SetSide(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Fire(OnChange, this);
}

void TPadding::AssignFrom(const TPersistent* Source) {
  auto* other = dynamic_cast<const TPadding*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  // Equal padding fires no OnChange; otherwise all four sides are copied before one OnChange.
  if (FLeft == other->FLeft && FTop == other->FTop && FRight == other->FRight && FBottom == other->FBottom) return;
  FLeft = other->FLeft;
  FTop = other->FTop;
  FRight = other->FRight;
  FBottom = other->FBottom;
  Fire(OnChange, this);
}

// Shrinks R inward: with Left 4 and Right 4, a rect spanning 0 to 100 becomes 4 to 96.
void TPadding::Apply(TRect& R) const {
  R.Left += FLeft;
  R.Top += FTop;
  R.Right -= FRight;
  R.Bottom -= FBottom;
}

// ---------------------------------------------------------------------------
// Scaling

// Edges are scaled rather than sizes, so neighbours that touched still touch.
void TControl::ChangeScale(int M, int D) {
  // An equal ratio changes nothing, and a zero divisor is ignored rather than divided by.
  if (M == D || D == 0) return;
  const int left = MulDiv(FLeft, M, D);
  const int top = MulDiv(FTop, M, D);
  // With M 3 and D 2, Left 10 and Width 20 give left 15 and right edge MulDiv(30, 3, 2) = 45, so
  // the width becomes 30.
  SetBounds(left, top, MulDiv(FLeft + FWidth, M, D) - left, MulDiv(FTop + FHeight, M, D) - top);
  if (!ParentFont()) Font()->SetSize(MulDiv(Font()->Size(), M, D));
}

void TWinControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  // Alignment is held off while the children, the padding and the bounds change; the catch
  // re-enables it before rethrowing, so DisableAlign is never left unmatched.
  DisableAlign();
  try {
    for (TControl* child : FControls) child->ChangeScale(M, D);
    // The sides are built on a temporary and assigned together, so FPadding fires one OnChange
    // instead of four.
    TPadding padding;
    padding.SetLeft(MulDiv(FPadding->Left(), M, D));
    padding.SetTop(MulDiv(FPadding->Top(), M, D));
    padding.SetRight(MulDiv(FPadding->Right(), M, D));
    padding.SetBottom(MulDiv(FPadding->Bottom(), M, D));
    FPadding->Assign(&padding);
    // The container's own bounds and font scale last, after its children.
    TControl::ChangeScale(M, D);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

// ---------------------------------------------------------------------------
// Bringing into view

void TControl::Show() {
  // The request climbs the parent chain before the control itself becomes visible.
  if (FParent) FParent->ShowControl(this);
  SetVisible(true);
}

void TWinControl::ShowControl(TControl*) {
  // Passes itself, not the child, to its own parent; nothing else is done with the child here.
  if (Parent()) Parent()->ShowControl(this);
}
