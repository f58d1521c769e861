/*
 * Holds a JPEG picture as its compressed bytes, its decoded bitmap, or both, and uses libjpeg for
 * each conversion. Loading keeps the bytes and reads only the header for the size. The bitmap is
 * decoded on first use, in DIBNeeded, with the current scale, grayscale, speed, smoothing and
 * pixel-format settings. A picture assigned from a bitmap has no bytes until saving compresses it
 * in JPEGNeeded. Settings that affect decoding drop a decoded bitmap that has bytes behind it, so
 * it is rebuilt with the new settings on next use.
 */
#include "framework/graphics/Jpeg.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/core/Streams.h"

namespace {

// Pictures of more pixels are refused as soon as their header is read, before
// anything is allocated for them: a file of a few bytes can claim 65500 x
// 65500 pixels.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

// libjpeg reports fatal errors through error_exit; it jumps back here with
// the library's message instead of ending the program. The functions that
// set the jump point hold no objects with destructors of their own.
struct TJpegError {
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
  // The cast is valid because Base is the first member of TJpegError, and info->err points at it.
  auto* error = reinterpret_cast<TJpegError*>(info->err);
  (*info->err->format_message)(info, error->Message);
  // Returns to the setjmp in Decode or Encode with a nonzero value, leaving the formatted message
  // in Message.
  std::longjmp(error->Jump, 1);
}

void NoOutput(j_common_ptr) {}

void InitError(TJpegError& error) {
  jpeg_std_error(&error.Base);
  error.Base.error_exit = ErrorExit;
  // Warnings are not printed; only fatal errors, through ErrorExit, are reported.
  error.Base.output_message = NoOutput;
  error.Message[0] = '\0';
}

[[noreturn]] void Fail(const TJpegError& error) { throw EJPEG(String("JPEG error: ") + error.Message); }

struct TDecodeOptions {
  int ScaleDenominator = 1;
  bool Grayscale = false;
  bool Fast = false;
  bool Smooth = true;
  bool HeaderOnly = false;
};

bool Decode(const String& data, const TDecodeOptions& options, QImage* image, int* width, int* height,
            TJpegError& error) {
  jpeg_decompress_struct info;
  InitError(error);
  info.err = &error.Base;
  // A fatal libjpeg error lands here. The decompressor is destroyed, and Message holds the reason
  // for the caller to throw.
  if (setjmp(error.Jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  // The limit is checked once the header is known and before the decompressor allocates output:
  // 2^26 pixels is, for example, 8192 x 8192.
  if (static_cast<std::int64_t>(info.image_width) * info.image_height > kMaxPixels) {
    std::snprintf(error.Message, sizeof error.Message, "Image of %u x %u pixels is too large", info.image_width,
                  info.image_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  *width = static_cast<int>(info.image_width);
  *height = static_cast<int>(info.image_height);
  if (options.HeaderOnly) {
    jpeg_destroy_decompress(&info);
    return true;
  }
  info.scale_num = 1;
  // libjpeg scales by scale_num/scale_denom; Denominator gives 1, 2, 4 or 8 here.
  info.scale_denom = static_cast<unsigned>(options.ScaleDenominator);
  info.out_color_space = options.Grayscale ? JCS_GRAYSCALE : JCS_RGB;
  info.dct_method = options.Fast ? JDCT_IFAST : JDCT_ISLOW;
  info.do_fancy_upsampling = options.Smooth ? TRUE : FALSE;
  jpeg_start_decompress(&info);
  *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  options.Grayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
  // A null QImage means the allocation failed; this is reported as an error rather than writing
  // into it.
  if (image->isNull()) {
    std::snprintf(error.Message, sizeof error.Message, "Not enough memory for %u x %u pixels", info.output_width,
                  info.output_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool Encode(const QImage& image, int quality, bool progressive, unsigned char** buffer, unsigned long* size,
            TJpegError& error) {
  jpeg_compress_struct info;
  InitError(error);
  info.err = &error.Base;
  if (setjmp(error.Jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // jpeg_mem_dest allocates the output buffer itself; Compress frees it with std::free, whether or
  // not encoding succeeded.
  jpeg_mem_dest(&info, buffer, size);
  const bool gray = image.format() == QImage::Format_Grayscale8;
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  // The image must already be Grayscale8 or RGB888, which Compress ensures, so that rows have the
  // byte layout declared here.
  info.input_components = gray ? 1 : 3;
  info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so the colour space must be set before it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// Each scale step halves the size: a scale of value 3 gives a denominator of 8.
int Denominator(TJPEGScale scale) { return 1 << static_cast<int>(scale); }

// The size libjpeg gives a picture scaled by 1/denominator (rounded up).
int ScaledSize(int size, int denominator) { return (size + denominator - 1) / denominator; }

}  // namespace

const TMetaClass* TJPEGImage::StaticClass() {
  static const TMetaClass Class = DeclareClass<TJPEGImage, TGraphic>();
  return &Class;
}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

template <typename T>
void TJPEGImage::Update(T& field, const T& value) {
  // Without bytes the bitmap is the picture itself, and FreeBitmap keeps it.
  if (!ChangeField(field, value)) return;
  FreeBitmap();
  Changed();
}

void TJPEGImage::FreeBitmap() {
  // A bitmap that has no bytes behind it yet is the picture itself.
  if (!FData.empty()) FBitmap.reset();
}

void TJPEGImage::AssignFrom(const TPersistent* Source) {
  if (const auto* other = dynamic_cast<const TJPEGImage*>(Source)) {
    FData = other->FData;
    FFullSize = other->FFullSize;
    FQuality = other->FQuality;
    FScale = other->FScale;
    FGrayscale = other->FGrayscale;
    FPerformance = other->FPerformance;
    FPixelFormat = other->FPixelFormat;
    FProgressive = other->FProgressive;
    FSmoothing = other->FSmoothing;
    FBitmap.reset();
    // A source that has bytes is decoded again lazily here. Only a source that is nothing but a
    // bitmap has its bitmap copied.
    if (FData.empty() && other->FBitmap) {
      FBitmap = std::make_unique<TBitmap>();
      FBitmap->Assign(other->FBitmap.get());
    }
    Changed();
    return;
  }
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
    // With no bytes left, the picture is compressed only when it is next saved.
    FData.clear();
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(bitmap);
    FFullSize = {bitmap->Width(), bitmap->Height()};
    FScale = jsFullSize;
    Changed();
    return;
  }
  TPersistent::AssignFrom(Source);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto copy = std::make_unique<TJPEGImage>();
  copy->Assign(this);
  return copy;
}

bool TJPEGImage::Empty() const { return FData.empty() && !FBitmap; }

int TJPEGImage::Width() const {
  // Decoded pictures report the size that decoding at the current scale gives, computed from the
  // header size without decoding.
  if (FData.empty()) return FBitmap ? FBitmap->Width() : 0;
  return ScaledSize(FFullSize.cx, Denominator(FScale));
}

int TJPEGImage::Height() const {
  if (FData.empty()) return FBitmap ? FBitmap->Height() : 0;
  return ScaledSize(FFullSize.cy, Denominator(FScale));
}

void TJPEGImage::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }
void TJPEGImage::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }

void TJPEGImage::SetCompressionQuality(TJPEGQualityRange Value) {
  // Quality and progressive mode affect only encoding, so unlike the decode settings they keep the
  // decoded bitmap.
  if (ChangeField(FQuality, std::clamp(Value, 1, 100))) Changed();
}

void TJPEGImage::SetScale(TJPEGScale Value) { Update(FScale, Value); }
void TJPEGImage::SetGrayscale(bool Value) { Update(FGrayscale, Value); }
void TJPEGImage::SetPerformance(TJPEGPerformance Value) { Update(FPerformance, Value); }
void TJPEGImage::SetPixelFormat(TJPEGPixelFormat Value) { Update(FPixelFormat, Value); }
void TJPEGImage::SetSmoothing(bool Value) { Update(FSmoothing, Value); }

void TJPEGImage::SetProgressiveEncoding(bool Value) {
  if (ChangeField(FProgressive, Value)) Changed();
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  // Everything from the current position to the end of the stream is taken as the JPEG.
  String data = Stream->ReadString(Stream->Size() - Stream->Position());
  TJpegError error;
  TDecodeOptions options;
  options.HeaderOnly = true;
  QImage unused;
  int width = 0, height = 0;
  // Only the header is parsed, to validate the data and learn its size. On failure this throws
  // before any field changes, so the picture keeps its old contents.
  if (!Decode(data, options, &unused, &width, &height, error)) Fail(error);
  FData = std::move(data);
  FFullSize = {width, height};
  FBitmap.reset();
  Changed();
}

void TJPEGImage::DIBNeeded() {
  // Does nothing when a bitmap is already decoded, or when there are no bytes to decode.
  if (FBitmap || FData.empty()) return;
  TDecodeOptions options;
  options.ScaleDenominator = Denominator(FScale);
  options.Grayscale = FGrayscale;
  options.Fast = FPerformance == jpBestSpeed;
  options.Smooth = FSmoothing;
  TJpegError error;
  QImage image;
  int width = 0, height = 0;
  if (!Decode(FData, options, &image, &width, &height, error)) Fail(error);
  auto bitmap = std::make_unique<TBitmap>();
  SetBitmapImage(*bitmap, image, FPixelFormat == jf8Bit ? pf8bit : pf24bit);
  // An empty bitmap after conversion is taken as a failed allocation.
  if (bitmap->Empty())
    throw EJPEG(Format("JPEG error: Not enough memory for %d x %d pixels", {image.width(), image.height()}));
  FBitmap = std::move(bitmap);
}

void TJPEGImage::Compress() {
  if (!FBitmap) return;
  const QImage image =
      BitmapImage(*FBitmap).convertToFormat(FGrayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  TJpegError error;
  const bool ok = Encode(image, FQuality, FProgressive, &buffer, &size, error);
  // The buffer is copied and freed before Fail throws, so it is released on both paths.
  String data = ok ? String(reinterpret_cast<char*>(buffer), size) : String();
  std::free(buffer);
  if (!ok) Fail(error);
  FData = std::move(data);
  // The bitmap is kept, so afterwards the picture has both bytes and bitmap.
  FFullSize = {image.width(), image.height()};
}

void TJPEGImage::JPEGNeeded() {
  // Bytes that already exist are saved as they are, without encoding again.
  if (FData.empty()) Compress();
}

void TJPEGImage::SaveToStream(TStream* Stream) const {
  // Encoding on demand changes the cached bytes but not the picture, hence the const_cast.
  const_cast<TJPEGImage*>(this)->JPEGNeeded();
  Stream->WriteString(FData);
}

const TBitmap& TJPEGImage::Bitmap() const {
  const_cast<TJPEGImage*>(this)->DIBNeeded();
  // An empty picture gets an empty bitmap, so a reference can always be returned.
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return *FBitmap;
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  // Drawing decodes on first use and stretches the decoded bitmap to Rect.
  ACanvas->StretchDraw(Rect, const_cast<TBitmap*>(&Bitmap()));
}
