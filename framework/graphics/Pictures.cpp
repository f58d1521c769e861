// Icons and the picture holder.

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <cctype>
#include <vector>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/graphics/Jpeg.h"
#include "framework/core/Filer.h"
#include "framework/core/Streams.h"

// ---------------------------------------------------------------------------
// Icons

struct TIcon::TData {
  // Both LoadFromStream and SetIconImages convert every image to ARGB32 before storing it here, so
  // Draw can blend with the alpha channel.
  std::vector<QImage> Images;  // ARGB, in the file's order
  // When non-empty, SaveToStream writes these bytes back unchanged; SetIconImages clears them, so
  // images set from code are encoded afresh instead.
  String Bytes;                // the file as loaded, written back unchanged

  // The image whose size is nearest to the size asked for.
  const QImage& Nearest(QSize size) const {
    // Needs at least one image, since front() on an empty vector is undefined; Draw checks Empty
    // first. Distance is the sum of the width and height differences, and the strict < keeps the
    // earlier image on a tie: asking for 20 x 20 among 16 x 16 and 32 x 32 gives distances 8 and
    // 24, so 16 x 16 wins.
    const QImage* best = &Images.front();
    auto distance = [&](const QImage& image) {
      return std::abs(image.width() - size.width()) + std::abs(image.height() - size.height());
    };
    for (const QImage& image : Images)
      if (distance(image) < distance(*best)) best = &image;
    return *best;
  }
};

const TMetaClass* TIcon::StaticClass() {
  static const TMetaClass Class = DeclareClass<TIcon, TGraphic>();
  return &Class;
}

TIcon::TIcon() : FData(std::make_unique<TData>()) {}
TIcon::~TIcon() = default;

void TIcon::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TIcon*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  *FData = *other->FData;
  FSize = other->FSize;
  Changed();
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto copy = std::make_unique<TIcon>();
  copy->Assign(this);
  return copy;
}

bool TIcon::Empty() const { return FData->Images.empty(); }
int TIcon::Width() const { return FSize.cx; }
int TIcon::Height() const { return FSize.cy; }

// Only the recorded size changes; the stored images stay as they are, and Draw scales the nearest
// one to whatever rectangle it is given.
void TIcon::SetWidth(int Value) {
  if (ChangeField(FSize.cx, Value)) Changed();
}

void TIcon::SetHeight(int Value) {
  if (ChangeField(FSize.cy, Value)) Changed();
}

// Reads everything from the current position to the end. The first pass reads without jumping and
// later passes jump first, so the loop stops when the reader cannot read, a jump fails or a read
// comes back null. The images and bytes are replaced only after at least one image decoded, so a
// failed load leaves the icon as it was.
void TIcon::LoadFromStream(TStream* Stream) {
  String bytes = Stream->ReadString(Stream->Size() - Stream->Position());
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "ico");
  std::vector<QImage> images;
  for (int i = 0; reader.canRead() && (i == 0 || reader.jumpToNextImage()); ++i) {
    QImage image = reader.read();
    if (image.isNull()) break;
    images.push_back(image.convertToFormat(QImage::Format_ARGB32));
  }
  if (images.empty()) throw EInvalidGraphic("Icon image is not valid");
  FData->Images = std::move(images);
  FData->Bytes = std::move(bytes);
  FSize = FromQSize(FData->Images.front().size());
  Changed();
}

// An empty icon writes nothing. Without loaded bytes only the first image is encoded, so any other
// sizes set through SetIconImages are not saved.
void TIcon::SaveToStream(TStream* Stream) const {
  if (Empty()) return;
  if (!FData->Bytes.empty()) return Stream->WriteString(FData->Bytes);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "ico");
  writer.write(FData->Images.front());
  Stream->WriteString(String(data.constData(), static_cast<std::size_t>(data.size())));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty() || Rect.IsEmpty()) return;
  const QSize size(Rect.Width(), Rect.Height());
  QImage image = FData->Nearest(size);
  if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  BlendImage(*ACanvas, ToQRect(Rect), image);
}

// The size comes from the first image, or 0 x 0 for an empty list.
void SetIconImages(TIcon& Icon, const std::vector<QImage>& Images) {
  Icon.Data().Images.clear();
  for (const QImage& image : Images) Icon.Data().Images.push_back(image.convertToFormat(QImage::Format_ARGB32));
  Icon.Data().Bytes.clear();
  Icon.SetWidth(Images.empty() ? 0 : Images.front().width());
  Icon.SetHeight(Images.empty() ? 0 : Images.front().height());
}

// ---------------------------------------------------------------------------
// Pictures

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  Fire(OnChange, this);
}

// The picture owns the graphic. Hooking its OnChange makes edits to the graphic reach the
// picture's own OnChange. Changed fires even when the new graphic is null.
void TPicture::Take(std::unique_ptr<TGraphic> Value) {
  FGraphic.Reset(std::move(Value));
  if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

// Passing the graphic already held does nothing. Any other graphic is copied through Clone, and a
// class whose Clone returns null raises EInvalidGraphic.
void TPicture::SetGraphic(const TGraphic* Value) {
  if (Value == FGraphic.Get()) return;
  if (!Value) return Take(nullptr);
  std::unique_ptr<TGraphic> copy = Value->Clone();
  if (!copy) throw EInvalidGraphic("Unsupported picture class " + Value->ClassName());
  Take(std::move(copy));
}

void TPicture::AssignFrom(const TPersistent* Source) {
  if (!Source) return SetGraphic(nullptr);
  if (const auto* picture = dynamic_cast<const TPicture*>(Source)) return SetGraphic(picture->Graphic());
  if (const auto* graphic = dynamic_cast<const TGraphic*>(Source)) return SetGraphic(graphic);
  TPersistent::AssignFrom(Source);
}

template <typename T>
T* TPicture::Force() {
  // A graphic of another class is thrown away and replaced by an empty T: asking Bitmap() of a
  // picture holding an icon loses the icon.
  if (auto* existing = dynamic_cast<T*>(FGraphic.Get())) return existing;
  Take(std::make_unique<T>());
  return static_cast<T*>(FGraphic.Get());
}

TBitmap* TPicture::Bitmap() { return Force<TBitmap>(); }
TIcon* TPicture::Icon() { return Force<TIcon>(); }

namespace {

// Only '/' counts as a separator, and the result is lower-cased: "a/Photo.JPG" gives "jpg", while
// "dir.v2/file" gives empty because the dot comes before the slash.
String ExtensionOf(const String& FileName) {
  const std::size_t dot = FileName.find_last_of('.');
  const std::size_t slash = FileName.find_last_of('/');
  if (dot == String::npos || (slash != String::npos && dot < slash)) return {};
  return LowerCase(FileName.substr(dot + 1));
}

}  // namespace

void TPicture::LoadFromFile(const String& FileName) {
  const String extension = ExtensionOf(FileName);
  std::unique_ptr<TGraphic> graphic;
  if (extension == "bmp") graphic = std::make_unique<TBitmap>();
  else if (extension == "jpg" || extension == "jpeg") graphic = std::make_unique<TJPEGImage>();
  else if (extension == "ico") graphic = std::make_unique<TIcon>();
  else throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", {extension}));
  // The new graphic is taken only after it loads, so a load that throws leaves the current graphic
  // in place.
  graphic->LoadFromFile(FileName);
  Take(std::move(graphic));
}

void TPicture::SaveToFile(const String& FileName) const {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::DefineProperties(TFiler* Filer) {
  // Without an ancestor, data is written when there is a non-empty graphic. With one, data is
  // written when the content differs from the ancestor's, or, if this picture has no graphic, when
  // the ancestor's graphic is non-empty.
  bool hasData = FGraphic && !FGraphic->Empty();
  if (const auto* ancestor = dynamic_cast<const TPicture*>(Filer->Ancestor())) {
    const TGraphic* other = ancestor->Graphic();
    hasData = FGraphic ? !FGraphic->SameContent(other) : other && !other->Empty();
  }
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
      hasData);
}

void TPicture::ReadData(TStream* Stream) {
  // The static local registers the three graphic classes once, on the first read, so FindClass can
  // resolve their names.
  static const bool registered =
      (RegisterClasses({TBitmap::StaticClass(), TIcon::StaticClass(), TJPEGImage::StaticClass()}), true);
  (void)registered;
  // The layout is a one-byte name length, the class name, then the graphic's own stream; an empty
  // name stands for no graphic.
  const auto length = Stream->ReadValue<std::uint8_t>();
  const String className = Stream->ReadString(length);
  if (className.empty()) return Take(nullptr);
  const TMetaClass* graphicClass = FindClass(className);
  if (!graphicClass->InheritsFrom(TGraphic::StaticClass()) || !graphicClass->CanCreate())
    throw EReadError("Invalid class type");
  std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(graphicClass->Create()));
  graphic->LoadFromStream(Stream);
  Take(std::move(graphic));
}

// Writes the layout that ReadData expects: the length byte, the class name, then the graphic's
// bytes.
void TPicture::WriteData(TStream* Stream) const {
  const String className = FGraphic ? FGraphic->ClassName() : String();
  Stream->WriteValue(static_cast<std::uint8_t>(className.size()));
  Stream->WriteString(className);
  if (FGraphic) FGraphic->SaveToStream(Stream);
}
