/*
 * ConvertPictureFile loads a picture in the format its content shows, optionally rescales it with
 * Fitted, and saves it in the format its destination's extension names, answering with the step
 * that stopped it. TDMod::ConvertImage picks the fit from a mode number and the current size of a
 * main window picture. It turns the answer into a bool and shows a box only for a destination type
 * that no conversion writes.
 */
#include "app/ImageConversion.h"

#include <map>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "framework/core/FileSystem.h"
#include "framework/core/MessageDialogs.h"

namespace {

// A failed rescale answers null, which the caller reports as icNotSaved. A failed composite falls
// back to the rescaled picture, so OverBlack never loses the image. Only 32-bit pictures are
// flattened.
std::unique_ptr<TFreeImage> Fitted(const TFreeImage& Image, const TImageFit& Fit) {
  auto rescaled = Image.Rescale(Fit.Width, Fit.Height, Fit.Filter);
  if (!rescaled || !Fit.OverBlack || rescaled->BitsPerPixel() != 32) return rescaled;
  auto flattened = rescaled->Composite(false, clBlack);
  return flattened ? std::move(flattened) : std::move(rescaled);
}

}  // namespace

// The extension is upper-cased before the lookup: "logo.Jpeg" gives ".JPEG" and fifJPEG, while
// "logo.webp" or a name without an extension gives fifUnknown.
TFreeImageFormat FreeImageFormatOfDestination(const String& FileName) {
  using enum TFreeImageFormat;
  static const std::map<String, TFreeImageFormat> Formats = {
      {".PNG", fifPNG},   {".JPG", fifJPEG},  {".JPEG", fifJPEG}, {".ICO", fifICO}, {".GIF", fifGIF},
      {".PCD", fifPCD},   {".TGA", fifTARGA}, {".TARGA", fifTARGA}, {".TIFF", fifTIFF}, {".TIF", fifTIFF},
      {".DDS", fifDDS},   {".BMP", fifBMP}};
  const auto format = Formats.find(UpperCase(ExtractFileExt(FileName)));
  return format == Formats.end() ? fifUnknown : format->second;
}

TImageConversion ConvertPictureFile(const String& Source, const String& Destination,
                                    const std::optional<TImageFit>& Fit, int SaveFlags) {
  const TFreeImageSession session;
  const TFreeImageFormat sourceFormat = TFreeImage::FileType(Source);
  if (sourceFormat == TFreeImageFormat::fifUnknown) return TImageConversion::icUnreadableSource;
  auto image = TFreeImage::Load(sourceFormat, Source);
  if (!image) return TImageConversion::icUnreadableSource;
  const TFreeImageFormat format = FreeImageFormatOfDestination(Destination);
  // Checked after loading, so a source that cannot be read is reported first even when the
  // destination is also wrong.
  if (format == TFreeImageFormat::fifUnknown) return TImageConversion::icInvalidDestination;
  if (Fit) image = Fitted(*image, *Fit);
  if (!image || !image->Save(format, Destination, SaveFlags)) return TImageConversion::icNotSaved;
  return TImageConversion::icConverted;
}

// ---------------------------------------------------------------------------
// The data module's conversion, fitted to the main window's pictures

namespace {

// Mode 0 fits the mod logo (bicubic, over black) and mode 1 the showroom preview (bilinear); any
// other mode keeps the picture's size. The sizes are read from the controls at each call.
std::optional<TImageFit> FitOfMode(int FitMode) {
  if (FitMode == 0)
    return TImageFit{FrmMain->ImgModLogo->Width(), FrmMain->ImgModLogo->Height(), TFreeImageFilter::fiBicubic, true};
  if (FitMode == 1)
    return TImageFit{FrmMain->ImgShowroomPreview->Width(), FrmMain->ImgShowroomPreview->Height(),
                     TFreeImageFilter::fiBilinear, false};
  return std::nullopt;
}

}  // namespace

bool TDMod::ConvertImage(const String& Source, const String& Destination, int FitMode, int SaveFlags) {
  const TImageConversion answer = ConvertPictureFile(Source, Destination, FitOfMode(FitMode), SaveFlags);
  if (answer == TImageConversion::icInvalidDestination) MessageDlg("Invalid file destination type.", mtError, mbOK);
  return answer == TImageConversion::icConverted;
}
