#include "components/settings/SDCImageList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "components/settings/SDCCont.h"
#include "components/settings/SDCProcs.h"
#include "components/settings/SDCStreamRoutines.h"

namespace {

std::unique_ptr<TBitmap> Solid(int w, int h, TColor color) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->SetPixelFormat(pf24bit);
  SDCPaintRoutines::FillBitmapSized(bitmap.get(), Rect(0, 0, w, h), color);
  return bitmap;
}

// Three 16 x 16 images: red, lime, blue.
void AddThree(TSDCImageListItem& item) {
  for (TColor color : {clRed, clLime, clBlue}) item.AddImage(Solid(16, 16, color).get(), nullptr);
}

String Saved(const TSDCImageListItem& item) {
  TStringStream stream;
  item.SaveToStream(&stream);
  return stream.DataString();
}

}  // namespace

TEST(SDCImageListItem, AddingAndGrowing) {
  TSDCImageListItem item(nullptr);
  EXPECT_EQ(item.AddImage(Solid(48, 16, clRed).get(), nullptr), 0);  // its first 16 columns
  EXPECT_EQ(item.ImageCount(), 1);
  EXPECT_EQ(item.ImageBitmap()->Width(), 64);
  for (auto [w, h] : {std::pair{20, 16}, {16, 15}, {0, 16}})
    EXPECT_THROW(item.AddImage(Solid(w, h, clRed).get(), nullptr), EInvalidGraphicOperation) << w << "x" << h;
  EXPECT_EQ(item.AddImage(nullptr, Solid(16, 16, clRed).get()), -1);
  EXPECT_EQ(item.AddImage(nullptr, nullptr), 1);  // an empty image
  item.AddImage(Solid(16, 16, clLime).get(), nullptr);
  item.AddImage(Solid(16, 16, clLime).get(), nullptr);
  EXPECT_EQ(item.ImageBitmap()->Width(), 64);
  item.AddImage(Solid(16, 16, clBlue).get(), nullptr);  // the fifth
  EXPECT_EQ(item.ImageBitmap()->Width(), 128);
  EXPECT_EQ(item.CellRect(4), Rect(64, 0, 80, 16));
  EXPECT_EQ(item.CellTransparentColor(4), clBlue);
  EXPECT_THROW(item.ReplaceImage(5, Solid(16, 16, clRed).get(), nullptr), EListError);
  EXPECT_THROW(TSDCImageListItem::CreateSized(0, 16), EInvalidGraphicOperation);
  EXPECT_EQ(TSDCImageListItem::CreateSized(8, 4)->Height(), 4);
}

TEST(SDCImageListItem, StripLimit) {
  TSDCImageListItem item(nullptr);
  for (int n = 0; n < 2048; ++n) item.AddImage(nullptr, nullptr);
  EXPECT_THROW(item.AddImage(nullptr, nullptr), EInvalidGraphicOperation);
  EXPECT_EQ(item.ImageCount(), 2048);
  TSDCImageListItem other(nullptr);
  other.AddImage(nullptr, nullptr);
  EXPECT_THROW(item.AppendCells(&other), EInvalidGraphicOperation);
  auto small = TSDCImageListItem::CreateSized(8, 16);
  EXPECT_THROW(other.AppendCells(small.get()), EInvalidGraphicOperation);
  // A growth step far beyond the limit is refused, not wrapped around.
  small->SetAllocBy(0x7FFFFFFF);
  EXPECT_THROW(small->AddImage(nullptr, nullptr), EInvalidGraphicOperation);
  EXPECT_EQ(small->ImageCount(), 0);
}

TEST(SDCImageListItem, MasksAndDrawing) {
  TSDCImageListItem item(nullptr);
  AddThree(item);
  item.SetMasked(true);
  EXPECT_EQ(item.ImageCount(), 3);
  const auto target = Solid(16, 16, clWhite);
  item.Draw(target->Canvas(), 0, 0, 1);  // no mask given yet: opaque
  EXPECT_EQ(target->Canvas()->Pixels(5, 5), clLime);

  // A glyph with a fuchsia background split into image and mask.
  const auto glyph = Solid(16, 16, clFuchsia);
  glyph->Canvas()->Brush()->SetColor(clRed);
  glyph->Canvas()->FillRect(Rect(4, 4, 12, 12));
  item.ReplaceMasked(2, glyph.get(), clFuchsia);
  const auto canvas = Solid(20, 20, clYellow);
  item.Draw(canvas->Canvas(), 2, 2, 2);
  EXPECT_EQ(canvas->Canvas()->Pixels(3, 3), clYellow);
  EXPECT_EQ(canvas->Canvas()->Pixels(8, 8), clRed);

  TSDCImageList list(nullptr);
  list.AddItem();
  list.Item(0)->Assign(&item);
  TRect painted;
  const auto stretched = Solid(40, 40, clYellow);
  list.DrawImageInRect(stretched->Canvas(), Rect(0, 0, 32, 32), dfStretch, 0, 2, painted);
  EXPECT_EQ(painted, Rect(0, 0, 32, 32));
  EXPECT_EQ(stretched->Canvas()->Pixels(2, 2), clYellow);
  EXPECT_EQ(stretched->Canvas()->Pixels(16, 16), clRed);
  list.DrawImageInRect(stretched->Canvas(), Rect(0, 0, 32, 32), dfStretch, 0, 3, painted);
  EXPECT_TRUE(painted.IsEmpty());
}

TEST(SDCImageListItem, StreamRoundTrip) {
  TSDCImageListItem item(nullptr);
  item.SetDescription("arrows");
  item.SetPixelFormat(spf4bit);
  AddThree(item);
  for (bool masked : {false, true})
    for (bool compressed : {false, true}) {
      item.SetMasked(masked);
      item.SetCompressed(compressed);
      TStringStream stream(Saved(item));
      TSDCImageListItem copy(nullptr);
      copy.LoadFromStream(&stream);
      EXPECT_EQ(stream.Position(), stream.Size());
      EXPECT_EQ(copy.Description(), "arrows");
      EXPECT_EQ(copy.PixelFormat(), spf4bit);
      EXPECT_EQ(copy.Masked(), masked);
      ASSERT_EQ(copy.ImageCount(), 3);
      EXPECT_EQ(copy.ImageBitmap()->Width(), 48);  // cut to the images
      EXPECT_EQ(copy.CellTransparentColor(1), clLime);
      EXPECT_EQ(copy.CellTransparentColor(2), clBlue);
      // New images go after the ones read.
      EXPECT_EQ(copy.AddImage(Solid(16, 16, clRed).get(), nullptr), 3);
      EXPECT_EQ(copy.CellTransparentColor(3), clRed);
    }
  TSDCImageListItem empty(nullptr);
  // No images: the flag byte without the data bit, height, width, growth
  // step, the mask switch and a count of 0, and nothing after them.
  EXPECT_EQ(Saved(empty), String("\0\x10\0\0\0\x10\0\0\0\x04\0\0\0\0\0\0\0\0", 18));
  TStringStream stream(Saved(empty));
  TSDCImageListItem copy(nullptr);
  AddThree(copy);
  copy.LoadFromStream(&stream);
  EXPECT_EQ(copy.ImageCount(), 0);
}

TEST(SDCImageListItem, DamagedRecordsRaiseTheDataError) {
  TSDCImageListItem item(nullptr);
  AddThree(item);
  const String good = Saved(item);
  // Header byte 0 (no flags), then height, width, alloc-by, masked, count.
  auto patched = [&](std::size_t at, std::int32_t value) {
    String data = good;
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return data;
  };
  const String cases[] = {
      patched(1, 0),             // no height
      patched(1, 0x7FFFFFFF),    // a height no strip can have
      patched(1, 15),            // the strip read is not that high
      patched(5, -16),           // negative width
      patched(9, 0),             // no growth step
      patched(14, -1),           // negative count
      patched(14, 4),            // more images than the strip holds
      patched(14, 0x10000000),   // a count far beyond any strip
      good.substr(0, good.size() - 10),  // cut short
  };
  for (const String& data : cases) {
    TSDCImageListItem copy(nullptr);
    copy.AddImage(Solid(16, 16, clRed).get(), nullptr);
    TStringStream stream(data);
    EXPECT_ANY_THROW(copy.LoadFromStream(&stream));
    EXPECT_EQ(copy.ImageCount(), 1);  // the previous images stay
  }
  TStringStream wrongCount(patched(14, 4));
  TSDCImageListItem copy(nullptr);
  EXPECT_THROW(copy.LoadFromStream(&wrongCount), ESDCDataError);
  // The pixel-format bit 32 gives spf4bit.
  String flagged = good;
  flagged[0] = 32;
  TStringStream stream(flagged);
  copy.LoadFromStream(&stream);
  EXPECT_EQ(copy.PixelFormat(), spf4bit);
}

TEST(SDCImageList, ImageSourceAndContainer) {
  TSDCImageList list(nullptr);
  list.AddItem();
  AddThree(*list.Item(0));
  struct Case {
    int list, image;
    bool valid;
  } cases[] = {{0, 0, true}, {0, 2, true}, {0, 3, false}, {0, -1, false}, {1, 0, false}, {-1, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(list.IsValidImage(c.list, c.image), c.valid) << c.list << "," << c.image;
  EXPECT_EQ(list.ImageCount(0), 3);
  EXPECT_EQ(list.ImageCount(1), -1);
  EXPECT_EQ(list.ItemExtent(0, 1), 16);
  EXPECT_EQ(list.ItemExtent(0, 2), 0);
  EXPECT_EQ(list.ItemExtent(4, 0), 0);
  EXPECT_EQ(list.ImageRect(0, 1), Rect(16, 0, 32, 16));
  EXPECT_EQ(list.ImageTransparentColor(0, 1), clLime);
  EXPECT_EQ(list.ImageTransparentColor(3, 1), clWhite);
  EXPECT_EQ(list.ImagePixel(Point(3, 3), 0, 2), clBlue);
  TBitmap copy;
  list.GetImage(0, 1, &copy);
  EXPECT_EQ(copy.Width(), 16);
  EXPECT_EQ(copy.Canvas()->Pixels(8, 8), clLime);

  list.SetDefaultPixelFormat(spf8bit);
  TStringStream stream;
  list.SaveToStream(&stream, true);
  stream.SetPosition(0);
  TSDCImageList loaded(nullptr);
  loaded.LoadFromStream(&stream, true);
  ASSERT_EQ(loaded.Count(), 1);
  EXPECT_EQ(loaded.ImageTransparentColor(0, 2), clBlue);
  TSDCImageList assigned(nullptr);
  assigned.Assign(&list);
  EXPECT_EQ(assigned.DefaultPixelFormat(), spf8bit);
  EXPECT_EQ(assigned.ImageCount(0), 3);

  EXPECT_NE(SDCCont::DefaultContainer()->ImageList(), nullptr);
  TBitmap untouched(3, 3);
  EXPECT_FALSE(SDCCustomImageList::LoadBitmapFromLibrary("shell32.dll", "ARROW", &untouched));
  EXPECT_EQ(untouched.Width(), 3);
}

// A change handler may free the list or the item whose change it hears:
// adding an item, changing one and assigning a list touch nothing freed
// afterwards (the sanitizer build sees any such read).
TEST(SDCImageList, AChangeHandlerMayFreeTheListOrTheChangedItem) {
  enum TAct { AddItem, ChangeItem, Assign };
  enum TFrees { TheItem, TheList, TheSource };  // the item by its own OnChange, else by the list's
  const struct {
    const char* Name;
    TAct Act;
    TFrees Frees;
    int SourceImages;  // each copied image reports the copy's change
  } cases[] = {
      {"the list freed as an item is added", AddItem, TheList, 0},
      {"the item freed by its own change", ChangeItem, TheItem, 0},
      {"the list freed by an item's change", ChangeItem, TheList, 0},
      {"the list freed as it is assigned", Assign, TheList, 0},
      {"the list freed as the first copied item changes", Assign, TheList, 1},
      {"the source freed as the first copied item changes", Assign, TheSource, 1},
  };
  for (const auto& c : cases) {
    auto* list = new TSDCImageList(nullptr);
    TSDCImageListItem* item = list->Item(list->AddItem());
    auto* source = new TSDCImageList(nullptr);
    for (int i = 0; i < 2; ++i) {
      TSDCImageListItem* copied = source->Item(source->AddItem());
      for (int n = 0; n < c.SourceImages; ++n) copied->AddImage(Solid(16, 16, clRed).get(), nullptr);
    }
    bool freed = false;
    switch (c.Frees) {
      case TheItem:
        item->OnChange = [&freed](TObject* Sender) {
          freed = true;
          delete Sender;
        };
        break;
      case TheList:
      case TheSource:
        list->OnChange = [&freed, &list, &source, &c](TObject*) {
          freed = true;
          delete std::exchange(c.Frees == TheList ? list : source, nullptr);
        };
        break;
    }
    switch (c.Act) {
      case AddItem: list->AddItem(); break;
      case ChangeItem: item->SetDescription("Changed"); break;
      case Assign: list->Assign(source); break;
    }
    EXPECT_TRUE(freed) << c.Name;
    delete list;
    delete source;
  }
}

// A change handler that assigns the same list again, from any of the changes
// an assignment reports: the list ends as one copy of the source, in order.
TEST(SDCImageList, AChangeHandlerThatAssignsTheListAgainLeavesOneCopy) {
  auto source = std::make_unique<TSDCImageList>(nullptr);
  for (int i = 0; i < 3; ++i) {
    TSDCImageListItem* copied = source->Item(source->AddItem());
    copied->SetDescription("item " + std::to_string(i));
    copied->AddImage(Solid(16, 16, clRed).get(), nullptr);
  }
  int changes = 0;
  {
    TSDCImageList list(nullptr);
    list.OnChange = [&changes](TObject*) { ++changes; };
    list.Assign(source.get());
  }
  ASSERT_GT(changes, 1);
  for (int nth = 1; nth <= changes; ++nth) {
    SCOPED_TRACE("assigned again from change " + std::to_string(nth));
    TSDCImageList list(nullptr);
    list.AddItem();
    int heard = 0;
    list.OnChange = [&](TObject*) {
      if (++heard == nth) list.Assign(source.get());
    };
    list.Assign(source.get());
    ASSERT_EQ(list.Count(), source->Count());
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Item(i)->Description(), source->Item(i)->Description());
  }
}

// A change handler that frees a holder, from any of the changes an
// assignment reports: the list, its owner, the source, the source item being
// copied, or the list's items; then the program goes on with what is left
// (another change, a save, a free).
TEST(SDCImageList, AChangeHandlerThatFreesAHolderEndsTheAssignment) {
  struct TScene {
    TComponent* Owner = new TComponent(nullptr);
    TSDCImageList* List = new TSDCImageList(Owner);
    TSDCImageList* Source = new TSDCImageList(nullptr);
    TScene() {
      List->AddItem();
      for (int i = 0; i < 3; ++i) {
        TSDCImageListItem* copied = Source->Item(Source->AddItem());
        copied->SetDescription("item " + std::to_string(i));
        for (TColor color : {clRed, clLime}) copied->AddImage(Solid(16, 16, color).get(), nullptr);
      }
    }
  };
  const struct {
    const char* Holder;
    std::function<void(TScene&, TObject* Sender)> Free;
  } holders[] = {
      {"the list", [](TScene& s, TObject*) { delete s.List; }},
      {"its owner", [](TScene& s, TObject*) { delete std::exchange(s.Owner, nullptr); }},
      {"the source", [](TScene& s, TObject*) { delete std::exchange(s.Source, nullptr); }},
      {"the source's items",
       [](TScene& s, TObject*) {
         while (s.Source->Count() > 0) delete s.Source->Item(0);
       }},
      {"the item changed", [](TScene&, TObject* Sender) { delete Sender; }},
      {"the list's items", [](TScene& s, TObject*) { s.List->ClearItems(); }},
  };
  int changes = 0;
  {
    TScene counting;
    counting.List->OnChange = [&changes](TObject*) { ++changes; };
    counting.List->Assign(counting.Source);
    delete counting.Owner;
    delete counting.Source;
  }
  ASSERT_GT(changes, 1);
  for (const auto& holder : holders)
    for (int nth = 1; nth <= changes; ++nth) {
      SCOPED_TRACE(testing::Message() << holder.Holder << ", from change " << nth);
      TScene scene;
      const TLiveGuard listAlive(scene.List);
      int heard = 0;
      scene.List->OnChange = [&](TObject* Sender) {
        if (++heard == nth) holder.Free(scene, Sender);
      };
      scene.List->Assign(scene.Source);
      if (listAlive) {
        scene.List->OnChange = nullptr;
        for (int i = 0; i < scene.List->Count(); ++i) scene.List->Item(i)->Change();
        TMemoryStream saved;
        scene.List->SaveToStream(&saved, true);
      }
      delete scene.Owner;
      delete scene.Source;
    }
}
