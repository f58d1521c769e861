/*
 * Tests the text renderer extension of a root list and the caption, image and image-list
 * extensions beside it. TPaintFixture gives the root a renderer and three items: one with a
 * caption, one with none and one painting itself, then clears the provider log. Tests check which
 * setters report a change, what MeasureItemAt returns per index, and that PaintItemAt draws the
 * same pixels as a direct TextRect of the caption or fallback text, or hands the call to the
 * item's own painter.
 */
#include "components/logalert/LaDataProviderRender.h"

#include <gtest/gtest.h>

#include "tests/components/logalert/LaDataProviderFixture.h"

namespace {

// Text used to measure and paint an item with no text extension.
const char* const Fallback = "(item does not support the ILaDataItemText interface)";

// An item that paints itself and logs it.
class TSelfPainting : public TLaDataItemAggregatedObject, public ILaDataItemPainter {
public:
  using TLaDataItemAggregatedObject::TLaDataItemAggregatedObject;
  // Answers ILaDataItemPainter so the renderer finds this extension on the item.
  bool FindOwnInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataItemPainter>(this, IID, Obj);
  }
  void PaintSelf(TCanvas*, const TRect& Rect, std::uint8_t State) override {
    // Logs the rect's left edge and the state so the test can see what the renderer passed on.
    Log.push_back("paint " + IntToStr(Rect.Left) + " " + IntToStr(State));
  }
  TSize MeasureSelf(TCanvas*) override { return {7, 8}; }
  std::vector<String> Log;
};

// Root items: "Text" with a caption, "Bare" without one, "Self" painting itself.
struct TPaintFixture {
  TPaintFixture() {
    renderer = CreateExtension<TLaCustomDataItemsTextRenderer>(dynamic_cast<TLaBaseDataItems*>(provider.Root->Implementer()));
    text = CreateExtension<TLaDataItemTextImpl>(AddTestItem(provider.Root.Get(), "Text"));
    text->SetCaption("Hello");
    AddTestItem(provider.Root.Get(), "Bare");
    self = CreateExtension<TSelfPainting>(AddTestItem(provider.Root.Get(), "Self"));
    bitmap.SetSize(400, 20);
    provider.Log.clear();
  }
  TTestProvider provider;
  TLaCustomDataItemsTextRenderer* renderer;
  TLaDataItemTextImpl* text;
  TSelfPainting* self;
  TBitmap bitmap;
};

// Bitmap A shows the same pixels as bitmap B.
bool SamePixels(TBitmap& a, TBitmap& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) return false;
  return true;
}

bool IsBlank(TBitmap& bitmap) {
  // A bitmap is blank when every pixel matches the top-left one.
  const TColor background = bitmap.Canvas()->Pixels(0, 0);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Canvas()->Pixels(x, y) != background) return false;
  return true;
}

}  // namespace

// Expected pairs of reason 2: the caption change to "HELLO" (case counts), image index 4 and the
// centred alignment. Storing an equal caption, or 0 as image or selected index, reports nothing.
TEST(LaDataProviderRender, CaptionAndImageChangesAreReportedOnlyWhenTheyChange) {
  TPaintFixture f;
  f.text->SetCaption("Hello");
  f.text->SetCaption("HELLO");
  auto* image = CreateExtension<TLaDataItemImageImpl>(dynamic_cast<TExtensibleInterfacedPersistent*>(f.text->Owner()));
  image->SetImageIndex(0);
  image->SetImageIndex(4);
  image->SetAlignment(TAlignment::taCenter);
  image->SetSelectedIndex(0);
  const std::vector<String> expected = {"before 2 Text", "after 2 Text", "before 2 Text",
                                        "after 2 Text",  "before 2 Text", "after 2 Text"};
  EXPECT_EQ(f.provider.Log, expected);
  TLaDataItemRef item = f.provider.Root->ItemAt(0);
  EXPECT_EQ(Supports<ILaDataItemText>(item)->Caption(), "HELLO");
  EXPECT_EQ(Supports<ILaDataItemGlyph>(item)->ImageIndex(), 4);
}

// Storing the same image list again, or a null where null already is, reports nothing, so only one
// pair is logged.
TEST(LaDataProviderRender, ImageListChangesAreReportedForTheList) {
  TPaintFixture f;
  TImageList images(nullptr);
  auto* lists = CreateExtension<TLaCustomDataItemsImages>(f.renderer->Owner());
  lists->SetImages(&images);
  lists->SetImages(&images);
  lists->SetHotImages(nullptr);
  const std::vector<String> expected = {"before 3 list of root", "after 3 list of root"};
  EXPECT_EQ(f.provider.Log, expected);
  EXPECT_EQ(Supports<ILaDataItemsImageLists>(f.provider.Root)->Images(), &images);
}

TEST(LaDataProviderRender, MeasuringItems) {
  TPaintFixture f;
  TCanvas* canvas = f.bitmap.Canvas();
  auto painter = Supports<ILaDataItemsPainter>(f.provider.Root);
  // Index -1 measures a fixed sample text; indexes below -1 or past the last item throw with the
  // index in the message.
  EXPECT_EQ(painter->MeasureItemAt(canvas, -1), canvas->TextExtent("WyWyWyWyWyWyWyWyWyWy"));
  EXPECT_EQ(painter->MeasureItemAt(canvas, 0), canvas->TextExtent("Hello"));
  EXPECT_EQ(painter->MeasureItemAt(canvas, 1), canvas->TextExtent(Fallback));
  EXPECT_EQ(painter->MeasureItemAt(canvas, 2), (TSize{7, 8}));
  for (int index : {-2, 3}) {
    try {
      painter->MeasureItemAt(canvas, index);
      ADD_FAILURE() << "no exception";
    } catch (const ELACSDataItems& e) {
      EXPECT_EQ(String(e.what()), "List index out of bounds (" + IntToStr(index) + ")");
    }
  }
  EXPECT_THROW(painter->PaintItemAt(canvas, Rect(0, 0, 10, 10), 3, 0), ELACSDataItems);
}

TEST(LaDataProviderRender, PaintingWritesTheCaptionOrTheFallbackText) {
  TPaintFixture f;
  auto painter = Supports<ILaDataItemsPainter>(f.provider.Root);
  const TRect rect = Rect(2, 1, 390, 19);
  // Each item is painted at rect's origin and compared with a direct TextRect of the expected
  // text.
  for (const auto& [index, text] : {std::pair{0, "Hello"}, std::pair{1, Fallback}}) {
    TBitmap painted, expected;
    painted.SetSize(400, 20);
    expected.SetSize(400, 20);
    painter->PaintItemAt(painted.Canvas(), rect, index, 0);
    expected.Canvas()->TextRect(rect, rect.Left, rect.Top, text);
    EXPECT_FALSE(IsBlank(painted)) << text;
    EXPECT_TRUE(SamePixels(painted, expected)) << text;
  }

  // The self-painting item receives the rect (left 2) and the state 5 unchanged.
  painter->PaintItemAt(f.bitmap.Canvas(), rect, 2, 5);
  EXPECT_EQ(f.self->Log, (std::vector<String>{"paint 2 5"}));

  // Prepared for the captionless item, the text-only render has no text.
  TLaDP_ProviderTextOnlyRender render(f.provider.Root->ItemAt(1).Get(), f.bitmap.Canvas(), 0);
  render.PrepareRender(true);
  EXPECT_TRUE(render.NoText());
}
