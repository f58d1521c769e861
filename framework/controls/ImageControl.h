#pragma once
// The image control: a graphic control that shows a picture, at its own size
// or stretched, centred, kept in proportion, with its transparent colour left
// out, and that can size itself to the picture.

#include <memory>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Bitmaps.h"

class TImage : public TGraphicControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  TPicture* Picture() const { return FPicture.Get(); }
  void SetPicture(const TPicture* Value) { FPicture->Assign(Value); }
  // The canvas of the picture's bitmap, for drawing on the picture (an empty
  // picture becomes a bitmap of the control's size). Raises
  // EInvalidOperation "Can only modify an image if it contains a bitmap" for
  // another kind of picture.
  TCanvas* Canvas();

  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  // Scales a picture larger than the control down to fit, keeping its
  // proportions (and, with Stretch, a smaller one up).
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool IncrementalDisplay() const { return FIncrementalDisplay; }
  void SetIncrementalDisplay(bool Value) { FIncrementalDisplay = Value; }

  // Where the picture is drawn in the client area.
  TRect DestRect() const;

  TNotifyEvent OnProgress;

protected:
  void Paint() override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  virtual void PictureChanged();

private:
  template <typename T>
  void Update(T& Field, const T& Value);

  TSolePart<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
  bool FTransparent = false;
  bool FIncrementalDisplay = false;
};
