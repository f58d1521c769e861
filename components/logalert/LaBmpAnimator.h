#pragma once
// Plays the images of an image list as an animation: a timer steps the
// current frame forwards, backwards or to and fro between Min and Max.

#include <memory>

#include "components/logalert/LaExControls.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"

enum class TLaAnimateDirection { tdForward, tdBack, tdFwdBack, tdBackFwd };

class TLaCustomBmpAnimator : public TLaExGraphicControl {
public:
  explicit TLaCustomBmpAnimator(TComponent* AOwner);
  ~TLaCustomBmpAnimator() override;

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  int NumFrames() const { return FNumFrames; }
  void SetNumFrames(int Value);
  // Frames per second; must be positive.
  int Speed() const { return FSpeed; }
  void SetSpeed(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Centered() const { return FCentered; }
  void SetCentered(bool Value);
  int Min() const { return FMin; }
  void SetMin(int Value);
  int Max() const { return FMax; }
  void SetMax(int Value);
  // The frame shown while not active.
  int Position() const { return FPosition; }
  void SetPosition(int Value);
  TLaAnimateDirection Direction() const { return FDirection; }
  void SetDirection(TLaAnimateDirection Value);
  void SetAutoSize(bool Value) override;

  // The frame shown now. Frames past the images present, or before the
  // first, are steps like the others: the image list draws nothing for them.
  int CurrentFrame() const { return FCurrentFrame; }
  TTimer* FrameTimer() const { return FTimer; }

protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // One step of the animation (every tick of the frame timer).
  virtual void NextFrame();

private:
  int NextPingPongFrame();

  TWeakRef<TCustomImageList> FImages;
  // Owned, made with this as owner; handed out to callers, who may free it.
  TOwnedPart<TTimer> FTimer;
  int FCurrentFrame = 0;
  bool FActive = false;
  int FNumFrames = 0;
  int FSpeed = 15;
  unsigned FInterval = 100;  // the frame timer's
  bool FTransparent = false;
  int FMin = 0;
  int FMax = 0;
  int FPosition = 0;
  TLaAnimateDirection FDirection = TLaAnimateDirection::tdForward;
  bool FForward = true;
  bool FCentered = false;
  std::unique_ptr<TChangeLink> FImageChangeLink;
};

class TLaBmpAnimator : public TLaCustomBmpAnimator {
  VORNAXIS_CLASS_INFO

public:
  using TLaCustomBmpAnimator::TLaCustomBmpAnimator;
};
