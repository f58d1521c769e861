// Pictures and bitmaps held by a component travel through the binary form
// format as their "Data" binary properties.

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/Streams.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Jpeg.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::ReadInto;
using testing_support::WrittenBytes;

// A component that owns one picture and one bitmap, published as properties; the setters copy into
// the owned objects with Assign instead of replacing them.
class TPictureHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* Value) { FPicture->Assign(Value); }
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(const TBitmap* Value) { FBitmap->Assign(Value); }

private:
  std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
  std::unique_ptr<TBitmap> FBitmap = std::make_unique<TBitmap>();
};

const TMetaClass* TPictureHolder::StaticClass() {
  using C = TPictureHolder;
  // Registering getters and setters lets the form writer and reader reach both properties; the
  // metaclass is built once, on the first call.
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("Picture", &C::Picture, &C::SetPicture),
      Published("Bitmap", &C::Bitmap, &C::SetBitmap),
  });
  return &Class;
}

void FillPattern(TBitmap& Bitmap) {
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(5, 3);
  // Colours are picked by (x + y) mod 5, so neighbours differ and a lost or shifted pixel shows:
  // (0, 0) is red, (1, 0) and (0, 1) lime.
  const TColor colours[] = {clRed, clLime, clBlue, clYellow, clFuchsia};
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 3; ++y) Bitmap.Canvas()->SetPixels(x, y, colours[(x + y) % 5]);
}

String SavedBytes(const TGraphic& Graphic) {
  TMemoryStream stream;
  Graphic.SaveToStream(&stream);
  stream.SetPosition(0);
  // The graphic's own saved form, read back from the start of the stream, to compare with what the
  // form writer put out.
  return stream.ReadString(stream.Size());
}

String WrittenAgainst(TPictureHolder& Holder, TPictureHolder& Ancestor) {
  TStringStream stream;
  // Written as a descendant, only properties that differ from Ancestor are written.
  stream.WriteDescendent(&Holder, &Ancestor);
  return stream.DataString();
}

// The pattern as a picture of the kind named.
std::unique_ptr<TGraphic> MakeGraphic(const String& Kind) {
  TBitmap pattern;
  FillPattern(pattern);
  if (Kind == "TBitmap") return pattern.Clone();
  auto jpeg = std::make_unique<TJPEGImage>();
  jpeg->Assign(&pattern);
  TMemoryStream compressed;  // loaded from its file form, as a picture read from disk is
  jpeg->SaveToStream(&compressed);
  compressed.SetPosition(0);
  jpeg->LoadFromStream(&compressed);
  return jpeg;
}

}  // namespace

TEST(GraphicStreaming, PictureDataIsItsClassNameThenItsBytes) {
  for (const String kind : {"TBitmap", "TJPEGImage"}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<TGraphic> graphic = MakeGraphic(kind);
    TPictureHolder holder(nullptr);
    holder.SetName("Holder");
    holder.Picture()->SetGraphic(graphic.get());
    const String bytes = WrittenBytes(&holder);
    // The expected Data value: one byte holding the class name's length, the name, then the
    // graphic's saved bytes.
    const String data = String(1, static_cast<char>(kind.size())) + kind + SavedBytes(*graphic);
    EXPECT_NE(bytes.find("\x0CPicture.Data\x0A"), String::npos);
    EXPECT_NE(bytes.find(data), String::npos);

    TPictureHolder copy(nullptr);
    // Reading creates a graphic of the named class in the copy's picture, and its saved bytes must
    // match the original's.
    ReadInto(bytes, &copy);
    ASSERT_NE(copy.Picture()->Graphic(), nullptr);
    EXPECT_EQ(copy.Picture()->Graphic()->ClassName(), kind);
    EXPECT_EQ(SavedBytes(*copy.Picture()->Graphic()), SavedBytes(*graphic));
  }
}

TEST(GraphicStreaming, BitmapDataIsItsSavedBytesAndShowsTheSamePixels) {
  TPictureHolder holder(nullptr);
  FillPattern(*holder.Bitmap());
  const String bytes = WrittenBytes(&holder);
  EXPECT_NE(bytes.find("\x0B" "Bitmap.Data\x0A"), String::npos);
  EXPECT_NE(bytes.find(SavedBytes(*holder.Bitmap())), String::npos);

  TPictureHolder copy(nullptr);
  ReadInto(bytes, &copy);
  // Asserted so the pixel loop never reads outside a copy of the wrong size.
  ASSERT_EQ(copy.Bitmap()->Width(), 5);
  ASSERT_EQ(copy.Bitmap()->Height(), 3);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(copy.Bitmap()->Canvas()->Pixels(x, y), holder.Bitmap()->Canvas()->Pixels(x, y)) << x << "," << y;
}

TEST(GraphicStreaming, EmptyOrInheritedPicturesWriteNothing) {
  TPictureHolder empty(nullptr);
  empty.Picture()->Bitmap();  // a graphic without pixels is still empty
  EXPECT_EQ(WrittenBytes(&empty).find(".Data"), String::npos);

  TPictureHolder ancestor(nullptr), same(nullptr), changed(nullptr);
  for (TPictureHolder* holder : {&ancestor, &same, &changed}) {
    FillPattern(*holder->Picture()->Bitmap());
    FillPattern(*holder->Bitmap());
  }
  // Pixels equal to the ancestor's write no Data at all.
  EXPECT_EQ(WrittenAgainst(same, ancestor).find(".Data"), String::npos);
  // One changed pixel in each graphic is enough to make both properties written.
  changed.Picture()->Bitmap()->Canvas()->SetPixels(0, 0, clBlack);
  changed.Bitmap()->Canvas()->SetPixels(0, 0, clBlack);
  const String bytes = WrittenAgainst(changed, ancestor);
  EXPECT_NE(bytes.find("Picture.Data"), String::npos);
  EXPECT_NE(bytes.find("Bitmap.Data"), String::npos);
}

TEST(GraphicStreaming, AnUnknownPictureClassIsNotFound) {
  TPictureHolder holder(nullptr);
  FillPattern(*holder.Picture()->Bitmap());
  String bytes = WrittenBytes(&holder);
  // The replacement name is as long as "TBitmap", so the bytes around it keep their places and
  // only the class lookup fails.
  bytes.replace(bytes.find("\x07TBitmap"), 8, "\x07TBogus1");
  TPictureHolder copy(nullptr);
  try {
    ReadInto(bytes, &copy);
    ADD_FAILURE() << "read a picture of an unknown class";
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TBogus1 not found");
  }
}
