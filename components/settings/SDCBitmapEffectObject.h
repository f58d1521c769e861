#pragma once
// The effect settings every control owns: flips, grey, inversion,
// brightness and an alpha blend over a fill, applied to the control's
// background picture, with an optional buffer that keeps the last result.

#include <memory>

#include "components/settings/SDCCustomImageList.h"
#include "components/settings/SDCFillObject.h"

// The blend settings: a fill (which may show an image list's picture) and
// the strength with which the picture covers it.
class TSDCAlphaObject : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCAlphaObject();
  ~TSDCAlphaObject() override;
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCAlphaObject>(); }

  // The list whose picture (ListIndex, ImageIndex) the fill's list bitmap
  // shows.
  TSDCCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TSDCCustomImageList* Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  int ListIndex() const { return FListIndex; }
  void SetListIndex(int Value);
  // 1 shows the picture alone, 0 the fill alone.
  double Strength() const { return FStrength; }
  void SetStrength(double Value);
  TSDCFillObject* FillObject() const { return FFillObject.get(); }
  void SetFillObject(const TSDCFillObject* Value) { FFillObject->Assign(Value); }
  bool Transparent() const { return FTransparent; }

  // Copies the list's picture into the fill's list bitmap (or empties it),
  // then reports the change.
  void RefreshFill();
  // A fill is set and the strength is not 1.
  bool IsActive() const;

  // "{Disabled}" or "{Enabled (brush), strength: 0.600}".
  String Summary() const override;
  // Copies the settings and the list reference, silently.
  void AssignFrom(const TPersistent* Source) override;

protected:
  // "Internal": a reference to the default container's image list, which
  // form streams cannot name.
  void DefineProperties(TFiler* Filer) override;

private:
  bool IsImageListStored() const;
  // Follows Value's changes instead of the list's before, silently.
  void LinkImageList(TSDCCustomImageList* Value);
  bool IsStrengthStored() const;

  std::unique_ptr<TSDCChangeLink> FLink;
  std::unique_ptr<TSDCFillObject> FFillObject;
  // Owned elsewhere: reads null once the list is gone.
  TWeakRef<TSDCCustomImageList> FImageList;
  int FImageIndex = 0;
  int FListIndex = 0;
  double FStrength = 0.6;
  bool FTransparent = false;
};

class TSDCBitmapEffectObject : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCBitmapEffectObject();
  ~TSDCBitmapEffectObject() override;
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCBitmapEffectObject>(); }

  TSDCAlphaObject* AlphaBlend() const { return FAlphaBlend.get(); }
  void SetAlphaBlend(const TSDCAlphaObject* Value) { FAlphaBlend->Assign(Value); }
  bool FlipVertical() const { return FFlipVertical; }
  void SetFlipVertical(bool Value) { SetEffect(FFlipVertical, Value); }
  bool FlipHorizontal() const { return FFlipHorizontal; }
  void SetFlipHorizontal(bool Value) { SetEffect(FFlipHorizontal, Value); }
  bool GrayScale() const { return FGrayScale; }
  void SetGrayScale(bool Value) { SetEffect(FGrayScale, Value); }
  bool Invert() const { return FInvert; }
  void SetInvert(bool Value) { SetEffect(FInvert, Value); }
  // Keep the last result and show it again until a setting changes.
  bool Buffered() const { return FBuffered; }
  void SetBuffered(bool Value);
  // -255..255.
  int Brightness() const { return FBrightness; }
  void SetBrightness(int Value);

  // Every change makes the buffer stale.
  void ForwardChange(TObject* Sender) override;
  void InvalidateBuffer() { FBufferValid = false; }
  bool HasEffect() const;
  // Copies SourceRect of the source into Work at (0, 0) and applies the
  // effects within TargetRect of Work; a valid buffer is shown instead.
  void Apply(TBitmap* Source, const TRect& SourceRect, const TRect& TargetRect, TBitmap* Work);

  // "{Disabled}" or the effects that are on: "{alpha,FV,FH,GS,INV,B}".
  String Summary() const override;
  void AssignFrom(const TPersistent* Source) override;

private:
  // Effect setters forward their change, which also makes the buffer stale.
  template <typename T>
  void SetEffect(T& Field, const T& Value) {
    if (ChangeField(Field, Value)) ForwardChange(this);
  }
  void BlendOverFill(const TRect& TargetRect, TBitmap* Work);

  std::unique_ptr<TSDCAlphaObject> FAlphaBlend;
  bool FFlipVertical = false;
  bool FFlipHorizontal = false;
  bool FGrayScale = false;
  bool FInvert = false;
  bool FBuffered = false;
  int FBrightness = 0;
  bool FBufferValid = false;
  std::unique_ptr<TBitmap> FBuffer;
};
