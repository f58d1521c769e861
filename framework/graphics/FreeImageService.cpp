#include "framework/graphics/FreeImageService.h"

#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"

namespace {

FREE_IMAGE_FORMAT Native(TFreeImageFormat Format) { return static_cast<FREE_IMAGE_FORMAT>(Format); }

// Frees a picture the library made on the way, whichever way the work ends.
struct TUnload {
  void operator()(FIBITMAP* Image) const { FreeImage_Unload(Image); }
};
using TOwnedImage = std::unique_ptr<FIBITMAP, TUnload>;

// The picture at the depth, or null when it already has it.
TOwnedImage ConvertedTo(FIBITMAP* Image, int Depth) {
  if (static_cast<int>(FreeImage_GetBPP(Image)) == Depth) return nullptr;
  if (Depth == 24) return TOwnedImage(FreeImage_ConvertTo24Bits(Image));
  TOwnedImage truecolour(FreeImage_ConvertTo24Bits(Image));
  return TOwnedImage(truecolour ? FreeImage_ColorQuantize(truecolour.get(), FIQ_WUQUANT) : nullptr);
}

// The library's picture as file bytes, in the format.
bool Encode(FIBITMAP* Image, FREE_IMAGE_FORMAT Format, int Flags, String& Bytes) {
  FIMEMORY* memory = FreeImage_OpenMemory();
  if (!memory) return false;
  BYTE* data = nullptr;
  DWORD size = 0;
  const bool encoded = FreeImage_SaveToMemory(Format, Image, memory, Flags) && FreeImage_AcquireMemory(memory, &data, &size);
  if (encoded) Bytes.assign(reinterpret_cast<const char*>(data), size);
  FreeImage_CloseMemory(memory);
  return encoded;
}

// The picture as file bytes at the first depth the format writes: its own,
// else 24 bits, else 8. The library claims depths it cannot write for every
// picture (a 32-bit JPEG must be CMYK), so a depth that fails to encode
// passes to the next.
bool EncodeAtWritableDepth(FIBITMAP* Image, FREE_IMAGE_FORMAT Format, int Flags, String& Bytes) {
  for (const int depth : {static_cast<int>(FreeImage_GetBPP(Image)), 24, 8}) {
    if (!FreeImage_FIFSupportsExportBPP(Format, depth)) continue;
    const TOwnedImage converted = ConvertedTo(Image, depth);
    FIBITMAP* image = converted ? converted.get() : Image;
    if (static_cast<int>(FreeImage_GetBPP(image)) == depth && Encode(image, Format, Flags, Bytes)) return true;
  }
  return false;
}

}  // namespace

TFreeImageSession::TFreeImageSession() { FreeImage_Initialise(TRUE); }

TFreeImageSession::~TFreeImageSession() { FreeImage_DeInitialise(); }

TFreeImage::~TFreeImage() { FreeImage_Unload(FImage); }

std::unique_ptr<TFreeImage> TFreeImage::Wrap(FIBITMAP* Image) {
  return Image ? std::unique_ptr<TFreeImage>(new TFreeImage(Image)) : nullptr;
}

namespace {

// The library reads files through the framework's own file streams, never
// opening them by name itself, so that what is read is a regular file.
unsigned ReadPicture(void* Buffer, unsigned Size, unsigned Count, fi_handle Handle) {
  if (Size == 0) return 0;
  try {
    const std::int64_t read = static_cast<TStream*>(Handle)->Read(Buffer, static_cast<std::int64_t>(Size) * Count);
    return static_cast<unsigned>(read / Size);
  } catch (const Exception&) {
    return 0;
  }
}

unsigned WriteNothing(void*, unsigned, unsigned, fi_handle) { return 0; }

int SeekPicture(fi_handle Handle, long Offset, int Origin) {
  const TSeekOrigin origin = Origin == SEEK_SET   ? TSeekOrigin::soBeginning
                             : Origin == SEEK_CUR ? TSeekOrigin::soCurrent
                                                  : TSeekOrigin::soEnd;
  return static_cast<TStream*>(Handle)->Seek(Offset, origin) < 0 ? -1 : 0;
}

long TellPicture(fi_handle Handle) { return static_cast<long>(static_cast<TStream*>(Handle)->Position()); }

FreeImageIO* StreamIO() {
  static FreeImageIO io{ReadPicture, WriteNothing, SeekPicture, TellPicture};
  return &io;
}

// Whether the picture's header claims pixels of no more than MaxPictureBytes,
// read without the pixels. A format whose header cannot be read alone is
// refused, as its claim cannot be known before the library takes the memory.
bool ClaimsSaneSize(FREE_IMAGE_FORMAT Format, TFileStream& File, int Flags) {
  if (!FreeImage_FIFSupportsNoPixels(Format)) return false;
  const TOwnedImage header(FreeImage_LoadFromHandle(Format, StreamIO(), &File, Flags | FIF_LOAD_NOPIXELS));
  if (!header) return false;
  const std::uint64_t bytes = static_cast<std::uint64_t>(FreeImage_GetWidth(header.get())) *
                              FreeImage_GetHeight(header.get()) * FreeImage_GetBPP(header.get()) / 8;
  return bytes <= TFreeImage::MaxPictureBytes;
}

}  // namespace

TFreeImageFormat TFreeImage::FileType(const String& FileName) {
  const std::unique_ptr<TFileStream> file = OpenForReading(FileName);
  if (!file) return TFreeImageFormat::fifUnknown;
  return static_cast<TFreeImageFormat>(FreeImage_GetFileTypeFromHandle(StreamIO(), file.get(), 0));
}

std::unique_ptr<TFreeImage> TFreeImage::Load(TFreeImageFormat Format, const String& FileName, int Flags) {
  if (Format == TFreeImageFormat::fifUnknown) return nullptr;
  const std::unique_ptr<TFileStream> file = OpenForReading(FileName);
  if (!file || !ClaimsSaneSize(Native(Format), *file, Flags)) return nullptr;
  file->SetPosition(0);
  return Wrap(FreeImage_LoadFromHandle(Native(Format), StreamIO(), file.get(), Flags));
}

int TFreeImage::Width() const { return static_cast<int>(FreeImage_GetWidth(FImage)); }
int TFreeImage::Height() const { return static_cast<int>(FreeImage_GetHeight(FImage)); }
int TFreeImage::BitsPerPixel() const { return static_cast<int>(FreeImage_GetBPP(FImage)); }

std::unique_ptr<TFreeImage> TFreeImage::Rescale(int AWidth, int AHeight, TFreeImageFilter Filter) const {
  if (AWidth <= 0 || AHeight <= 0) return nullptr;
  return Wrap(FreeImage_Rescale(FImage, AWidth, AHeight, static_cast<FREE_IMAGE_FILTER>(Filter)));
}

std::unique_ptr<TFreeImage> TFreeImage::Composite(bool UseFileBackground, TColor Background) const {
  const TColor rgb = ColorToRGB(Background);
  RGBQUAD colour{};
  colour.rgbRed = static_cast<BYTE>(GetRValue(rgb));
  colour.rgbGreen = static_cast<BYTE>(GetGValue(rgb));
  colour.rgbBlue = static_cast<BYTE>(GetBValue(rgb));
  return Wrap(FreeImage_Composite(FImage, UseFileBackground ? TRUE : FALSE, &colour, nullptr));
}

bool TFreeImage::Save(TFreeImageFormat Format, const String& FileName, int Flags) const {
  const FREE_IMAGE_FORMAT format = Native(Format);
  if (Format == TFreeImageFormat::fifUnknown || !FreeImage_FIFSupportsWriting(format)) return false;
  String bytes;
  if (!EncodeAtWritableDepth(FImage, format, Flags, bytes)) return false;
  try {
    WriteFileAtomically(FileName, bytes);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// To and from TBitmap. The library's rows run from the bottom up.

std::unique_ptr<TFreeImage> TFreeImage::FromBitmap(TBitmap& Bitmap) {
  if (Bitmap.Empty()) return nullptr;
  const int depth = Bitmap.PixelFormat() == pf32bit ? 32 : 24;
  TBitmap copy;
  copy.Assign(&Bitmap);
  copy.SetPixelFormat(depth == 32 ? pf32bit : pf24bit);
  std::unique_ptr<TFreeImage> image = Wrap(FreeImage_Allocate(copy.Width(), copy.Height(), depth));
  if (!image) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(copy.Width()) * static_cast<std::size_t>(depth / 8);
  for (int y = 0; y < copy.Height(); ++y)
    std::memcpy(FreeImage_GetScanLine(image->FImage, copy.Height() - 1 - y), copy.ScanLine(y), rowBytes);
  return image;
}

void TFreeImage::AssignTo(TBitmap& Bitmap) const {
  const int depth = BitsPerPixel() == 32 ? 32 : 24;
  const TOwnedImage converted = ConvertedTo(FImage, depth);
  FIBITMAP* image = converted ? converted.get() : FImage;
  Bitmap.SetPixelFormat(depth == 32 ? pf32bit : pf24bit);
  Bitmap.SetSize(Width(), Height());
  const std::size_t rowBytes = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(depth / 8);
  for (int y = 0; y < Height(); ++y) std::memcpy(Bitmap.ScanLine(y), FreeImage_GetScanLine(image, Height() - 1 - y), rowBytes);
}
