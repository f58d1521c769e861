/*
 * Drives the animator. A timer built by the factory given to FTimer calls NextFrame every
 * FInterval milliseconds while Active. NextFrame moves FCurrentFrame by Direction within Min..Max,
 * and Paint draws that frame from the image list. SetImages registers a change link so that list
 * edits repaint, and sets NumFrames, which pulls Max to the last frame. Notification stops the
 * animation when the list is freed. Min, Max and Position are clamped against NumFrames when set,
 * and while inactive both NextFrame and Paint show Position.
 */
#include "components/logalert/LaBmpAnimator.h"

TLaCustomBmpAnimator::TLaCustomBmpAnimator(TComponent* AOwner)
    : TLaExGraphicControl(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()) {
  // Made again the same way, running as the animator does, if a caller freed it.
  FTimer.MakeWith([this] {
    auto* timer = new TTimer(this);
    // Built from the current fields, so a timer remade after being freed runs in step with Active
    // and Speed.
    timer->SetEnabled(FActive);
    timer->SetInterval(FInterval);
    timer->SetOnTimer([this](TObject*) { NextFrame(); });
    return timer;
  });
  FImageChangeLink->OnChange = [this](TObject*) { Invalidate(); };
  // Keeps the position and sets the default 60 by 60 size.
  SetBounds(Left(), Top(), 60, 60);
  SetColor(clBtnFace);
}

TLaCustomBmpAnimator::~TLaCustomBmpAnimator() {
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

void TLaCustomBmpAnimator::SetImages(TCustomImageList* Value) {
  if (FImages) {
    FImages->UnRegisterChanges(FImageChangeLink.get());
    // Dropping to zero frames first pulls Max to 0, so the new count always reruns SetMax, even
    // when it equals the old count.
    SetNumFrames(0);
  }
  ReferTo(this, FImages, Value);
  if (FImages) {
    FImages->RegisterChanges(FImageChangeLink.get());
    SetNumFrames(FImages->Count());
  } else {
    // Without images the timer is stopped; NextFrame would return at once anyway.
    SetActive(false);
  }
  Invalidate();
}

void TLaCustomBmpAnimator::Notification(TComponent* AComponent, TOperation Operation) {
  TLaExGraphicControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && FImages.Forget(AComponent)) SetActive(false);
}

void TLaCustomBmpAnimator::SetActive(bool Value) {
  if (FActive != Value) {
    FActive = Value;
    FTimer->SetEnabled(Value);
    // Every start or stop goes back to Min, whatever the direction.
    FCurrentFrame = FMin;
  }
  Invalidate();
}

void TLaCustomBmpAnimator::SetNumFrames(int Value) {
  if (FNumFrames == Value) return;
  FNumFrames = Value;
  // Eight frames give Max 7, which SetMax then clamps.
  SetMax(Value - 1);
}

void TLaCustomBmpAnimator::SetMax(int Value) {
  if (FMax == Value) return;
  FMax = Value;
  // Clamped in turn to at least Min, at most the last frame and at least 0; a later check
  // overrides an earlier one, so with no frames Max ends at 0.
  if (FMax < FMin) FMax = FMin;
  if (FMax >= FNumFrames) FMax = FNumFrames - 1;
  if (FMax < 0) FMax = 0;
}

void TLaCustomBmpAnimator::SetMin(int Value) {
  if (FMin == Value) return;
  FMin = Value;
  // Clamped in turn to at most Max, at most the last frame and at least 0.
  if (FMin > FMax) FMin = FMax;
  if (FMin >= FNumFrames) FMin = FNumFrames - 1;
  if (FMin < 0) FMin = 0;
}

void TLaCustomBmpAnimator::SetPosition(int Value) {
  FPosition = Value;
  // Only the upper end is clamped: eight frames cap Position at 7.
  if (FPosition > FNumFrames - 1) FPosition = FNumFrames - 1;
  Invalidate();
}

void TLaCustomBmpAnimator::SetSpeed(int Value) {
  if (FSpeed == Value) return;
  FSpeed = Value;
  if (Value == 0) throw EDivByZero("Division by zero");
  // Whole milliseconds per frame: speed 15 gives 1000 / 15 = 66 ms.
  FInterval = static_cast<unsigned>(1000 / Value);
  FTimer->SetInterval(FInterval);
}

void TLaCustomBmpAnimator::SetDirection(TLaAnimateDirection Value) {
  if (FDirection == Value) return;
  FDirection = Value;
  // FwdBack starts forwards and BackFwd backwards; after that the ping-pong flips FForward at each
  // end.
  FForward = Value == TLaAnimateDirection::tdForward || Value == TLaAnimateDirection::tdFwdBack;
  FCurrentFrame = FForward ? FMin : FMax;
}

void TLaCustomBmpAnimator::SetTransparent(bool Value) { ChangeAndRepaint(FTransparent, Value); }
void TLaCustomBmpAnimator::SetCentered(bool Value) { ChangeAndRepaint(FCentered, Value); }

void TLaCustomBmpAnimator::SetAutoSize(bool Value) {
  TLaExGraphicControl::SetAutoSize(Value);
  // Sizes to one image only when switched on with images present.
  if (Value && FImages) SetBounds(Left(), Top(), FImages->Width(), FImages->Height());
}

int TLaCustomBmpAnimator::NextPingPongFrame() {
  if (FForward) {
    // With Min 0 and Max 3 the frames run 0,1,2,3,2,1,0,1 and so on, turning at each end without
    // showing the end frame twice.
    if (FCurrentFrame < FMax) return FCurrentFrame + 1;
    FForward = false;
    return FCurrentFrame - 1;
  }
  if (FCurrentFrame > FMin) return FCurrentFrame - 1;
  FForward = true;
  return FCurrentFrame + 1;
}

void TLaCustomBmpAnimator::NextFrame() {
  if (!FImages) return;
  if (!FActive) {
    FCurrentFrame = FPosition;
  } else {
    switch (FDirection) {
      case TLaAnimateDirection::tdForward: {
        const int next = FCurrentFrame + 1;
        // Passing Max, or the frame count, wraps to Min: with Min 1 and Max 4 the frames run
        // 1,2,3,4,1.
        FCurrentFrame = next > FNumFrames || next > FMax ? FMin : next;
        break;
      }
      case TLaAnimateDirection::tdBack: {
        const int next = FCurrentFrame - 1;
        // Going below Min, or below 0, wraps to Max.
        FCurrentFrame = next < 0 || next < FMin ? FMax : next;
        break;
      }
      // tdFwdBack and tdBackFwd share the ping-pong and differ only in the FForward start that
      // SetDirection sets.
      default: FCurrentFrame = NextPingPongFrame(); break;
    }
  }
  Repaint();
}

void TLaCustomBmpAnimator::Paint() {
  TCanvas* canvas = Canvas();
  if (FImages) {
    // Integer halves of the size difference; an image larger than the control gives a negative
    // offset and is cropped on both sides.
    const TPoint offset = FCentered ? TPoint{(Width() - FImages->Width()) / 2, (Height() - FImages->Height()) / 2}
                                    : TPoint{0, 0};
    if (!FTransparent) {
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(Color());
      canvas->FillRect(ClientRect());
    } else {
      canvas->Brush()->SetStyle(bsClear);
    }
    // Paint also pins an inactive frame to Position, so a Position change shows on the next paint
    // without waiting for a tick.
    if (!FActive) FCurrentFrame = FPosition;
    FImages->Draw(canvas, offset.X, offset.Y, FCurrentFrame, true);
  }
  // At design time a black frame shows the control, also without images.
  if (ComponentState().Contains(TComponentStateFlag::csDesigning)) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlack);
    canvas->FrameRect(ClientRect());
  }
}

// ---------------------------------------------------------------------------
// TLaBmpAnimator

const TMetaClass* TLaBmpAnimator::StaticClass() {
  using C = TLaBmpAnimator;
  static const TMetaClass Class = DeclareClass<C, TLaCustomBmpAnimator>(JoinLaProperties({
      {
          Published("Active", &C::Active, &C::SetActive).Default(false),
      },
      LaControlProperties({"Align"}),
      {
          Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false),
          Published("Centered", &C::Centered, &C::SetCentered).Default(false),
      },
      LaControlProperties({"Color"}),
      {
          Published("Direction", &C::Direction, &C::SetDirection)
              .Names({"tdForward", "tdBack", "tdFwdBack", "tdBackFwd"})
              .Default(TLaAnimateDirection::tdForward),
      },
      LaControlProperties({"Height"}),
      {
          Published("Images", &C::Images, &C::SetImages),
      },
      LaControlProperties({"Left"}),
      {
          Published("NumFrames", &C::NumFrames, &C::SetNumFrames).Default(0),
          Published("Position", &C::Position, &C::SetPosition).Default(0),
          // The speed a new animator starts with, so that every other speed is
          // written and a form that leaves it out loads that speed.
          Published("Speed", &C::Speed, &C::SetSpeed).Default(15),
          Published("Min", &C::Min, &C::SetMin).Default(0),
          Published("Max", &C::Max, &C::SetMax).Default(0),
      },
      LaControlProperties({"Top"}),
      {
          Published("Transparent", &C::Transparent, &C::SetTransparent).Default(false),
      },
      LaControlProperties({"Width"}),
  }));
  return &Class;
}
