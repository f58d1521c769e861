#include "components/office/GDIPicture.h"

#include "components/office/OxGDIP.h"
#include "framework/core/Filer.h"
#include "framework/graphics/Bitmaps.h"

namespace {

// The bytes as the framework's bitmap reads them; false when it cannot (a
// damaged or cut-off file).
bool ReadBitmap(TMemoryStream& Data, TBitmap& Bitmap) {
  Data.SetPosition(0);
  try {
    Bitmap.LoadFromStream(&Data);
  } catch (const EInvalidGraphic&) {
    return false;
  }
  return true;
}

}  // namespace

TGDIPPicture::TGDIPPicture() = default;

TGDIPPicture::~TGDIPPicture() = default;

bool TGDIPPicture::HasBytes() const { return !FEmpty && const_cast<TMemoryStream&>(FData).Size() > 0; }

void TGDIPPicture::DoClear() {
  Fire(FOnClear, this);
}

// Each notice may reach a handler that frees the picture: the one after it
// then goes untold.
void TGDIPPicture::AssignFrom(const TPersistent* Source) {
  FEmpty = true;
  if (!Source) {
    FData.Clear();
    const TLiveGuard alive(this);
    Changed();
    if (alive) DoClear();
    return;
  }
  const auto* source = dynamic_cast<const TGDIPPicture*>(Source);
  if (!source) return;
  CopyFrom(const_cast<TMemoryStream*>(&source->FData));
  FEmpty = false;
  Changed();
}

// A file larger than a picture is held is refused before any memory is
// taken for it, as LoadFromFile refuses it, and memory that runs out while
// one is copied raises the file's error instead of leaving the program.
void TGDIPPicture::CopyFrom(TStream* Stream) {
  auto* file = dynamic_cast<TFileStream*>(Stream);
  if (file) CheckFileSize(*file, ReadBound::Binary);
  FData.Clear();
  Stream->SetPosition(0);
  const auto copy = [&] { FData.CopyFrom(Stream, Stream->Size()); };
  if (file) ReadIntoMemory(file->FileName(), copy);
  else copy();
}

void TGDIPPicture::LoadFromFile(const String& FileName) {
  try {
    FData.LoadFromFile(FileName, ReadBound::Binary);
  } catch (const Exception&) {
    FData.Clear();
    FEmpty = true;
    return;
  }
  FEmpty = false;
  const TLiveGuard alive(this);
  DoClear();
  if (alive) Changed();
}

void TGDIPPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  ReadData(Stream);
  Changed();
}

void TGDIPPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  CopyFrom(Stream);
  FEmpty = false;
}

void TGDIPPicture::SaveToStream(TStream* Stream) const {
  if (!Stream) return;
  auto& data = const_cast<TMemoryStream&>(FData);
  Stream->Write(data.Memory(), data.Size());
}

void TGDIPPicture::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { SaveToStream(Stream); },
      !FEmpty);
}

// A picture that cannot be read measures nothing, as it draws nothing.
bool TGDIPPicture::MeasureImage() {
  if (!HasBytes()) return false;
  FWidth = FHeight = 0;
  TGPImage image(FData.Memory(), static_cast<std::size_t>(FData.Size()));
  if (!image.Handle()) return false;
  if (image.GetFormat() == static_cast<int>(TAaImageFormat::Bmp)) {
    TBitmap bitmap;
    if (!ReadBitmap(FData, bitmap)) return false;
    FWidth = bitmap.Width();
    FHeight = bitmap.Height();
    return true;
  }
  FWidth = static_cast<int>(image.GetWidth());
  FHeight = static_cast<int>(image.GetHeight());
  return true;
}

void TGDIPPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!HasBytes()) return;
  TGPImage image(FData.Memory(), static_cast<std::size_t>(FData.Size()));
  if (image.GetFormat() == static_cast<int>(TAaImageFormat::Bmp)) {
    // Bitmaps keep their size and lose the colour of their bottom-left pixel.
    TBitmap bitmap;
    if (!ReadBitmap(FData, bitmap)) return;
    bitmap.SetTransparentMode(tmAuto);
    bitmap.SetTransparent(true);
    ACanvas->Draw(Rect.Left, Rect.Top, &bitmap);
    return;
  }
  FWidth = static_cast<int>(image.GetWidth());
  FHeight = static_cast<int>(image.GetHeight());
  TGPGraphics graphics(ACanvas->Handle());
  graphics.DrawImage(&image, Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}
