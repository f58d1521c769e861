#pragma once
// A picture that keeps an image file's bytes (BMP, PNG, JPEG, GIF, ICO...)
// and draws them antialiased; in form resources it streams as those bytes
// (the property "Data"). Nothing decoded is kept: each drawing and each
// measurement decodes the bytes again.

#include "framework/core/Streams.h"
#include "framework/graphics/Graphics.h"

class TGDIPPicture : public TGraphic {
public:
  TGDIPPicture();
  ~TGDIPPicture() override;

  // Null clears the bytes (the change event, then OnClear); another picture
  // copies its bytes (the change event); any other source only marks this
  // one empty.
  void AssignFrom(const TPersistent* Source) override;
  bool Empty() const override { return FEmpty; }
  // The size last measured or drawn; 0 until then.
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // The size comes from the image.
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  // A file that cannot be read leaves the picture empty.
  void LoadFromFile(const String& FileName);
  // The whole stream from its start; null is ignored. A file stream of more
  // than a picture is held (ReadBound::Binary) raises EFOpenError "File too
  // large".
  void LoadFromStream(TStream* Stream) override;
  // The bytes at the stream's position; null is ignored.
  void SaveToStream(TStream* Stream) const override;
  // Takes the image's size; false when there is nothing to measure.
  bool MeasureImage();
  const TNotifyEvent& OnClear() const { return FOnClear; }
  void SetOnClear(TNotifyEvent Value) { FOnClear = std::move(Value); }

protected:
  // A BMP at its natural size at Rect's top-left, its bottom-left pixel's
  // colour transparent; any other image scaled into Rect.
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void DefineProperties(TFiler* Filer) override;

private:
  void ReadData(TStream* Stream);
  void CopyFrom(TStream* Stream);
  void DoClear();
  bool HasBytes() const;

  TMemoryStream FData;
  bool FEmpty = true;
  int FWidth = 0, FHeight = 0;
  TNotifyEvent FOnClear;
};
