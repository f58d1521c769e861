/*
 * Checks the bitmap list and its items. It checks the record an item writes and reads back at each
 * saved pixel depth, with and without compression, the image queries answered for each item, and
 * the loading of one bitmap out of a saved list file. It also checks the signature by which a
 * streamed reference names the default container's list. Paint draws a fixed 6 by 4 picture,
 * Record saves an item to a string, and FillList adds two painted items and one empty one.
 * TEffectHolder publishes an effect object, so streaming the component writes out the image list
 * that its alpha blend refers to.
 */
#include "components/settings/SDCBitmapList.h"

#include <gtest/gtest.h>

#include "components/settings/SDCBitmapEffectObject.h"
#include "components/settings/SDCCont.h"
#include "framework/core/TypInfo.h"
#include "support/StreamedText.h"
#include "support/TempDir.h"

using namespace SDCCustomContainer;

namespace {

// A 6 x 4 picture in four colours.
void Paint(TBitmap* Bitmap) {
  // The left half is red, the top right blue and the bottom right lime, with one white pixel at
  // the bottom-left corner (0,3).
  Bitmap->SetSize(6, 4);
  Bitmap->Canvas()->Brush()->SetColor(clRed);
  Bitmap->Canvas()->FillRect(Rect(0, 0, 3, 4));
  Bitmap->Canvas()->Brush()->SetColor(clBlue);
  Bitmap->Canvas()->FillRect(Rect(3, 0, 6, 2));
  Bitmap->Canvas()->Brush()->SetColor(clLime);
  Bitmap->Canvas()->FillRect(Rect(3, 2, 6, 4));
  Bitmap->Canvas()->SetPixels(0, 3, clWhite);
}

String Record(const TSDCListItem& Item) {
  TStringStream stream;
  Item.SaveToStream(&stream);
  return stream.DataString();
}

// A list of three items: two pictures and an empty one.
void FillList(TSDCBitmapList& List) {
  Paint(List.Item(List.AddItem())->Bitmap());
  Paint(List.Item(List.AddItem())->Bitmap());
  List.AddItem();
}

// A component that refers to an image source, as a control's effect does.
class TEffectHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
  TSDCBitmapEffectObject* Effect() const { return FEffect.get(); }

private:
  std::unique_ptr<TSDCBitmapEffectObject> FEffect = std::make_unique<TSDCBitmapEffectObject>();
};

const TMetaClass* TEffectHolder::StaticClass() {
  // Registers Effect as a published property so that the streaming helpers write and read it.
  static const TMetaClass Class =
      DeclareClass<TEffectHolder, TComponent>({Published("Effect", &TEffectHolder::Effect)});
  return &Class;
}

}  // namespace

TEST(SDCBitmapListItem, RecordsInEveryDepthReadBack) {
  const TSDCSavePixelFormat formats[] = {spfDefault, spfMono, spf4bit, spf8bit, spf16bit};
  for (const TSDCSavePixelFormat format : formats) {
    for (const bool compressed : {false, true}) {
      TSDCBitmapListItem item(nullptr);
      Paint(item.Bitmap());
      item.SetPixelFormat(format);
      item.SetCompressed(compressed);
      TSDCBitmapListItem copy(nullptr);
      // The copy reads back the record the item wrote.
      TStringStream stream(Record(item));
      copy.LoadFromStream(&stream);
      EXPECT_EQ(copy.PixelFormat(), format);
      EXPECT_EQ(copy.Bitmap()->Width(), 6);
      EXPECT_EQ(copy.Bitmap()->Height(), 4);
      if (format != spfMono) {  // the colours a depth keeps
        EXPECT_EQ(copy.Bitmap()->Canvas()->Pixels(4, 3), clLime) << format << compressed;
      }
      // The reader consumes the whole record and leaves nothing unread.
      EXPECT_EQ(stream.Position(), stream.Size());
    }
  }
}

TEST(SDCBitmapListItem, AnEmptyItemWritesItsHeaderOnlyAndTheFirstDepthBitWins) {
  TSDCBitmapListItem empty(nullptr);
  // An item without a picture writes a single zero byte and no pixel data.
  EXPECT_EQ(Record(empty), String(1, '\0'));
  TSDCBitmapListItem item(nullptr);
  Paint(item.Bitmap());
  // The header has two depth bits set and no data follows it: the item takes spfMono and keeps its
  // current bitmap.
  TStringStream both(String(1, static_cast<char>(16 | 64)));
  item.LoadFromStream(&both);
  EXPECT_EQ(item.PixelFormat(), spfMono);
  EXPECT_EQ(item.Bitmap()->Width(), 6);  // no data: the bitmap stays
}

TEST(SDCBitmapList, ImageQueriesAnswerOnePicturePerItem) {
  TSDCBitmapList list(nullptr);
  FillList(list);
  // A painted item holds one image; the empty item and an index past the end hold none.
  EXPECT_EQ(list.ImageCount(0), 1);
  EXPECT_EQ(list.ImageCount(2), 0);
  EXPECT_EQ(list.ImageCount(5), 0);
  EXPECT_TRUE(list.IsValidImage(1, 7));  // the image index is not used
  EXPECT_FALSE(list.IsValidImage(2, 0));
  // ItemExtent answers the width for 0 and the height for 1; any other kind, or a missing item,
  // gives 0.
  EXPECT_EQ(list.ItemExtent(0, 0), 6);
  EXPECT_EQ(list.ItemExtent(0, 1), 4);
  EXPECT_EQ(list.ItemExtent(0, 2), 0);
  EXPECT_EQ(list.ItemExtent(5, 0), 0);
  EXPECT_EQ(list.ImageRect(1, 3), Rect(0, 0, 6, 4));
  EXPECT_EQ(list.ImagePixel(Point(4, 0), 0, 0), clBlue);
  EXPECT_EQ(list.ImageTransparentColor(0, 0), clWhite);  // the bottom-left pixel
  // A missing item answers white both as its transparent colour and as a pixel, while ImageRect
  // and ImageCanvas throw EListError for it.
  EXPECT_EQ(list.ImageTransparentColor(5, 0), clWhite);
  EXPECT_EQ(list.ImagePixel(Point(0, 0), 5, 0), clWhite);
  EXPECT_FALSE(list.IsMasked(0));
  EXPECT_THROW(list.ImageRect(5, 0), EListError);
  EXPECT_THROW(list.ImageCanvas(5), EListError);

  TBitmap copy;
  list.GetImage(0, 0, &copy);
  EXPECT_EQ(copy.Canvas()->Pixels(1, 1), clRed);
  TBitmap target;
  target.SetSize(10, 10);
  // Drawing at (2,3) shifts the picture, so its lime pixel at (4,3) lands at (6,6).
  list.DrawImage(target.Canvas(), 2, 3, 0, 0);
  EXPECT_EQ(target.Canvas()->Pixels(2 + 4, 3 + 3), clLime);
}

TEST(SDCBitmapList, LoadsABitmapOutOfItsOwnKindOfFileOnly) {
  testing_support::TempDir dir;
  TSDCBitmapList list(nullptr);
  FillList(list);
  auto write = [&](const String& Name, int Type) {
    TMemoryStream stream;
    // Each file holds a container signature record of the given type, followed by the saved list.
    stream.WriteString(ContainerSignatureRecord(Type));
    list.SaveToStream(&stream, true);
    return dir.Write(Name, String(stream.Memory(), static_cast<size_t>(stream.Size())));
  };
  TBitmap bitmap;
  // With the bitmap-list signature the file loads item 1, one of the painted pictures.
  EXPECT_TRUE(SDCBitmapList::LoadBitmapFromFile(write("pictures.bmp", ctBitmapList), 1, &bitmap));
  EXPECT_EQ(bitmap.Width(), 6);
  EXPECT_EQ(bitmap.Canvas()->Pixels(4, 0), clBlue);

  TBitmap untouched;
  untouched.SetSize(2, 2);
  // A file with the image-list signature is refused with EFOpenError, and the target keeps its 2
  // by 2 size.
  EXPECT_THROW(SDCBitmapList::LoadBitmapFromFile(write("strips.bmp", ctImageList), 0, &untouched), EFOpenError);
  EXPECT_EQ(untouched.Width(), 2);
}

TEST(SDCBitmapList, TheDefaultContainersBitmapListIsReferredToByItsSignature) {
  // The default container's bitmap list exists and is empty.
  TSDCBitmapList* fallback = SDCCont::DefaultContainer()->BitmapList();
  ASSERT_NE(fallback, nullptr);
  EXPECT_TRUE(fallback->IsEmpty());
  EXPECT_TRUE(SDCCont::IsDefaultList(fallback));

  TEffectHolder holder(nullptr);
  holder.SetName("Holder");
  holder.Effect()->AlphaBlend()->SetImageList(fallback);
  const String bytes = testing_support::WrittenBytes(&holder);
  // The written bytes carry the default list's signature text, and reading them back resolves to
  // the same fallback list.
  EXPECT_NE(testing_support::BytesAsText(bytes).find("'SDCBML30'"), String::npos)
      << testing_support::BytesAsText(bytes);
  TEffectHolder copy(nullptr);
  testing_support::ReadInto(bytes, &copy);
  EXPECT_EQ(copy.Effect()->AlphaBlend()->ImageList(), fallback);
  // Both references are cleared before the holders are destroyed.
  holder.Effect()->AlphaBlend()->SetImageList(nullptr);
  copy.Effect()->AlphaBlend()->SetImageList(nullptr);
}
