/*
 * Groups child controls inside a frame that shows what lies behind it, and passes a toolbar to
 * them: toolbar controls receive it through SetOxToolBar, and glow buttons through
 * SetOwnerToolBar, with the toolbar taking over their keys. The weak toolbar link is kept in step
 * by SetToolBar, by ReadState when the container is streamed onto a toolbar, and by Notification
 * when that toolbar is freed. CMControlChange binds glow buttons as they enter and unbinds
 * controls as they leave. Paint draws a rectangle with a gap for the caption, in line settings
 * taken from the styler's container appearance or from the container's own fields.
 */
#include "components/office/OxToolBarContainer.h"

#include <algorithm>

#include "components/office/OxGlowButton.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/ParentBackground.h"
#include "framework/core/Reader.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/GdiDraw.h"

namespace {
constexpr int Inset = 2;
constexpr int CaptionLeft = 10;
}  // namespace

TOxToolBarContainer::TOxToolBarContainer(TComponent* AOwner)
    : TOfficeHintCarrier<TCustomControl>(AOwner), FColor([this] {
        auto* part = new TGradientBackground();
        // SetColor is qualified with the base class because this class's SetColor, which takes a
        // gradient record, hides the base overload that takes a colour.
        part->SetOnChange([this](TObject*) {
          TCustomControl::SetColor(FColor->Color());
          Invalidate();
        });
        return part;
      }) {
  TControlStyle style = ControlStyle();
  // Dropping csOpaque, together with WMEraseBkgnd painting the parent's background, lets what lies
  // behind the container show through.
  style.Include(TControlStyleFlag::csAcceptsControls);
  style.Exclude(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
}

TOxToolBarContainer::~TOxToolBarContainer() {
  Destroying();
  // The handler captures this; clearing it stops anything raised while FColor is torn down after
  // this body from reaching the control.
  FColor->SetOnChange(nullptr);
}

void TOxToolBarContainer::SetColor(const TGradientBackground* Value) {
  FColor->Assign(Value);
  Invalidate();
}

void TOxToolBarContainer::SetLineColor(TColor Value) {
  if (FLineColor == Value) return;
  FLineColor = Value;
  Invalidate();
}

void TOxToolBarContainer::SetParentStyler(bool Value) {
  if (FParentStyler == Value) return;
  FParentStyler = Value;
  Invalidate();
}

void TOxToolBarContainer::SetLine3D(bool Value) {
  if (FLine3D == Value) return;
  FLine3D = Value;
  Invalidate();
}

void TOxToolBarContainer::HandToGlowButton(TControl* Control) const {
  // Controls that are not glow buttons are left untouched. With a toolbar, the button is bound to
  // it and the toolbar handles its keys. Without one, the owner is cleared and OnToolBarKeyDown is
  // reset, so no earlier toolbar keeps its keys.
  auto* glow = dynamic_cast<TOxCustomGlowButton*>(Control);
  if (!glow) return;
  glow->SetOwnerToolBar(FToolBar);
  if (FToolBar) FToolBar->HandKeysTo(glow);
  else glow->OnToolBarKeyDown = nullptr;
}

// A control leaving keeps nothing of the toolbar the container gave it.
void TOxToolBarContainer::TakeBackFrom(TControl* Control) const {
  if (!FToolBar) return;
  if (auto* control = dynamic_cast<TOxCustomToolBarControl*>(Control); control && control->OxToolBar() == FToolBar)
    control->SetOxToolBar(nullptr);
  if (auto* glow = dynamic_cast<TOxCustomGlowButton*>(Control); glow && glow->OwnerToolBar() == FToolBar)
    FToolBar->TakeKeysBackFrom(glow);
}

void TOxToolBarContainer::SetToolBar(TOxCustomToolBar* Value) {
  if (ReferTo(this, FToolBar, Value)) HandToolBarToChildren();
}

void TOxToolBarContainer::HandToolBarToChildren() {
  // With no toolbar, every toolbar control is handed nullptr and every glow button loses its
  // owner, so this loop also unbinds.
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (auto* control = dynamic_cast<TOxCustomToolBarControl*>(child)) control->SetOxToolBar(FToolBar);
    HandToGlowButton(child);
  }
  Invalidate();
}

// A toolbar freed away from its container: the container and the controls
// in it forget it, and the container draws in its own colours.
void TOxToolBarContainer::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // Children are unbound only when Forget returns true for the freed component, and never while
  // the container itself is being destroyed.
  if (FToolBar.Forget(AComponent) && !IsDestroying()) HandToolBarToChildren();
}

void TOxToolBarContainer::ApplyStyle() {
  // Every TOxGlowButton child takes the glow-button appearance. The style index goes only to
  // IStyleTarget children, and only when the applied style is not bsCustom.
  if (!FToolBar) return;
  const TCustomOxToolBarStyler* styler = FToolBar->CurrentStyler();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (auto* glow = dynamic_cast<TOxGlowButton*>(child)) glow->SetAppearance(styler->GlowButtonAppearance());
    if (styler->AppliedStyle() == TToolBarStyle::bsCustom) continue;
    if (auto* target = dynamic_cast<IStyleTarget*>(child)) target->SetStyleIndex(styler->AppliedStyle());
  }
}

void TOxToolBarContainer::Loaded() {
  TCustomControl::Loaded();
  ApplyStyle();
  Invalidate();
}

void TOxToolBarContainer::ReadState(TReader* Reader) {
  const TLiveGuard alive(this);
  // The toolbar is adopted before the base class reads the children, so glow buttons inserted
  // while reading are bound in CMControlChange. SetToolBar may run handlers that free this, which
  // the guard catches.
  if (auto* toolBar = dynamic_cast<TOxCustomToolBar*>(Reader->Parent())) SetToolBar(toolBar);
  if (alive) TCustomControl::ReadState(Reader);
}

bool TOxToolBarContainer::EffectiveLine3D() const {
  if (FToolBar && FParentStyler) return FToolBar->CurrentStyler()->ContainerAppearance()->Line3D();
  return FLine3D;
}

TColor TOxToolBarContainer::EffectiveLineColor() const {
  if (FToolBar && FParentStyler) return FToolBar->CurrentStyler()->ContainerAppearance()->LineColor();
  return FLineColor;
}

void TOxToolBarContainer::Paint() {
  TCustomControl::Paint();
  const TColor lineColor = EffectiveLineColor();
  // A clNone line colour skips the caption as well as the frame, because the caption is drawn
  // after this check.
  if (lineColor == clNone) return;
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  const int top = r.Top + Inset + 2;
  const int right = r.Right - Inset, bottom = r.Bottom - Inset;
  // The room the caption leaves in the top line: from its left to its right.
  int gapLeft = r.Left, gapRight = r.Left;
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->Assign(Font());
  if (!Caption().empty()) {
    canvas->Font()->SetColor(clBlack);
    TRect text{r.Left + CaptionLeft, r.Top, r.Right, r.Bottom};
    DrawText(canvas, Caption(), -1, text, DT_SINGLELINE);
    TRect measured = text;
    // DT_CALCRECT only measures. For a 200 by 60 client rect and a caption 40 pixels wide,
    // measured.Right is 50, so the top line at y 4 is split into 0 to 9 and 51 to 198.
    DrawText(canvas, Caption(), -1, measured, DT_SINGLELINE | DT_CALCRECT);
    gapLeft = r.Left + CaptionLeft - 1;
    gapRight = measured.Right + 1;
  }
  const auto line = [canvas](int X1, int Y1, int X2, int Y2) {
    canvas->MoveTo(X1, Y1);
    canvas->LineTo(X2, Y2);
  };
  const auto topLine = [&](int Y) {
    if (gapRight > gapLeft) {
      line(r.Left, Y, gapLeft, Y);
      line(gapRight, Y, right, Y);
    } else {
      line(r.Left, Y, right, Y);
    }
  };
  canvas->Pen()->SetColor(lineColor);
  topLine(top);
  line(r.Left, top, r.Left, bottom);
  line(r.Left, bottom, right, bottom);
  line(right, bottom, right, top);
  if (!EffectiveLine3D()) return;
  // The white etch lies one pixel inside on the top and left, and one pixel outside on the bottom
  // and right.
  canvas->Pen()->SetColor(clWhite);
  topLine(top + 1);
  line(r.Left + 1, top + 1, r.Left + 1, bottom);
  line(r.Left + 1, bottom + 1, right + 1, bottom + 1);
  line(right + 1, bottom + 1, right + 1, top);
}

void TOxToolBarContainer::WMEraseBkgnd(TMessage& Message) {
  // A result of 1 reports the background as erased, so no default fill follows; without a parent
  // nothing is drawn.
  if (Parent()) DrawParentBackground(this, reinterpret_cast<HDC>(Message.WParam));
  Message.Result = 1;
}

void TOxToolBarContainer::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseEnter(Message);
  if (alive) Invalidate();
}

void TOxToolBarContainer::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TOxToolBarContainer::CMControlChange(TMessage& Message) {
  TCustomControl::CMControlChange(Message);
  auto* control = reinterpret_cast<TControl*>(Message.WParam);
  // A zero LParam marks a control leaving the container.
  if (Message.LParam == 0) return TakeBackFrom(control);
  if (FToolBar) HandToGlowButton(control);
  // At design time an inserted control is moved to the right edge of the other children, but only
  // when that edge is positive and lies within the width. Edges at 80 and 150 with a width of 300
  // give Left 150, while an edge at 320 leaves the control where it was dropped.
  if (!ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  int rightmost = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i) != control) rightmost = std::max(rightmost, Controls(i)->Left() + Controls(i)->Width());
  if (rightmost > 0 && rightmost < Width()) control->SetLeft(rightmost);
}

const TMetaClass* TOxToolBarContainer::StaticClass() {
  using C = TOxToolBarContainer;
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinPublishedProperties({
      PublishedControlProperties({"Left", "Top", "Width", "Height", "Hint", "ShowHint", "Visible", "Align"}),
      {Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false)},
      PublishedControlProperties({"Caption"}),
      {
          Published("Color", &C::Color, &C::SetColor),
          Published("OfficeHint", &C::OfficeHint, &C::SetOfficeHint),
          ColorProperty("LineColor", &C::LineColor, &C::SetLineColor),
          Published("ParentStyler", &C::ParentStyler, &C::SetParentStyler).Default(true),
          Published("Line3D", &C::Line3D, &C::SetLine3D).Default(true),
      },
  }));
  return &Class;
}
