/*
 * Cuts a glyph bitmap into per-state pictures on demand and stores each in a slot of a masked
 * strip shared through a process-wide cache keyed by cell size. GlyphCell maps a state to the
 * picture it uses, fetches the strip for the cell size once, and makes and records the slot the
 * first time; Draw hands that slot to the paint routine. Changing the bitmap, the glyph count or
 * the style releases every slot so the pictures are made again, and a strip leaves the cache once
 * its usage count is zero. The cache is created by the first GlyphCell that needs it and deleted
 * by a glyph destructor that finds it empty.
 */
#include "components/settings/SDCGlyph.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Glyph lists and the cache

TSDCGlyphList::TSDCGlyphList(int AWidth, int AHeight) : TSDCImageListItem(nullptr) {
  SetWidth(AWidth);
  SetHeight(AHeight);
  SetMasked(true);
}

int TSDCGlyphList::AddGlyph(TBitmap* Bitmap, TColor TransparentColor) {
  // A released slot is reused before the strip grows; when none is free, a blank cell is appended
  // and the used flags are widened to the new image count.
  auto free = std::find(FUsed.begin(), FUsed.end(), false);
  int slot = static_cast<int>(free - FUsed.begin());
  if (free == FUsed.end()) {
    slot = AddImage(nullptr, nullptr);
    FUsed.resize(ImageCount(), false);
  }
  FUsed[slot] = true;
  ReplaceMasked(slot, Bitmap, TransparentColor);
  ++FUsageCount;
  return slot;
}

void TSDCGlyphList::ReleaseGlyph(int Slot) {
  // Out-of-range or already free slots are ignored, so a double release cannot drive the usage
  // count below zero.
  if (Slot < 0 || Slot >= static_cast<int>(FUsed.size()) || !FUsed[Slot]) return;
  FUsed[Slot] = false;
  --FUsageCount;
}

TSDCGlyphList* TSDCGlyphCache::ListFor(int Width, int Height) {
  // Lists are matched by exact cell size, so every glyph of a given size shares one strip.
  for (const auto& list : FLists)
    if (list->Width() == Width && list->Height() == Height) return list.get();
  FLists.push_back(std::make_unique<TSDCGlyphList>(Width, Height));
  return FLists.back().get();
}

void TSDCGlyphCache::Release(TSDCGlyphList* List) {
  if (!List || List->UsageCount() != 0) return;
  std::erase_if(FLists, [List](const auto& list) { return list.get() == List; });
}

namespace {

std::unique_ptr<TSDCGlyphCache>& CacheInstance() {
  // Created lazily by GlyphCell and reset by the destructor of a glyph that finds it empty.
  static std::unique_ptr<TSDCGlyphCache> cache;
  return cache;
}

}  // namespace

TSDCGlyphCache* SDCGlyph::GlyphCache() { return CacheInstance().get(); }

// ---------------------------------------------------------------------------
// TSDCGlyph

TSDCGlyph::TSDCGlyph() : FBitmap(std::make_unique<TBitmap>()) {
  FCells.fill(-1);
  FBitmap->OnChange = [this](TObject* Sender) { BitmapChanged(Sender); };
}

TSDCGlyph::~TSDCGlyph() {
  // The bitmap member is destroyed after this body, so its handler is cleared first to stop it
  // calling back into a glyph being destroyed.
  FBitmap->OnChange = nullptr;
  ReleaseCells();
  if (CacheInstance() && CacheInstance()->IsEmpty()) CacheInstance().reset();
}

void TSDCGlyph::SetBitmap(const TBitmap* Value) {
  ReleaseCells();
  FBitmap->Assign(Value);
  const int width = FBitmap->Width(), height = FBitmap->Height();
  if (height <= 0) return;
  FTransparentColor = FBitmap->TransparentColor();
  // A strip of square pictures sets the count: 80x16 gives 5, 96x16 gives 6, which falls back to
  // 1, and 40x16 leaves the count as it was.
  if (width > 0 && width % height == 0) {
    const int count = width / height;
    FNumGlyphs = count < 6 ? count : 1;
  }
}

void TSDCGlyph::SetNumGlyphs(int Value) {
  if (Value <= 0 || Value == FNumGlyphs) return;
  ReleaseCells();
  FNumGlyphs = Value;
}

void TSDCGlyph::SetStyle(std::uint8_t Value) {
  if (Value == FStyle) return;
  ReleaseCells();
  FStyle = Value;
}

void TSDCGlyph::BitmapChanged(TObject* Sender) {
  if (Sender != FBitmap.get()) return;
  FTransparentColor = FBitmap->TransparentColor();
  ReleaseCells();
  Fire(OnChange, this);
}

void TSDCGlyph::ReleaseCells() {
  for (int& cell : FCells) {
    if (cell != -1 && FStrip) FStrip->ReleaseGlyph(cell);
    cell = -1;
  }
  if (FStrip && CacheInstance()) CacheInstance()->Release(FStrip);
  FStrip = nullptr;
}

int TSDCGlyph::NormalizedState(int State) const {
  // Several states share one picture: with one glyph in normal style state 2 falls back to 0; in
  // greyed style state 6 uses cell 4 and the other missing states cell 2.
  if (State == 7 || State == 1) return 1;
  if (State < FNumGlyphs) return State;
  if (FStyle != GreyedStyle) return 0;
  return State == 6 ? 4 : 2;
}

std::unique_ptr<TBitmap> TSDCGlyph::Picture(int Index, int Width, int Height) const {
  auto picture = std::make_unique<TBitmap>(Width, Height);
  picture->SetPixelFormat(pf24bit);
  BitBlt(picture->Canvas(), 0, 0, Width, Height, FBitmap->Canvas(), Index * Width, 0, SRCCOPY);
  picture->SetTransparentColor(FTransparentColor);
  return picture;
}

int TSDCGlyph::GlyphCell(int State) {
  if (State < 0 || State >= StateCount) return -1;
  State = NormalizedState(State);
  if (FCells[State] != -1) return FCells[State];
  if (FBitmap->Empty()) return -1;
  // Cells are equal slices of the bitmap: 80 pixels with 5 glyphs gives 16-pixel cells.
  const int width = FBitmap->Width() / FNumGlyphs, height = FBitmap->Height();
  if (width <= 0) return -1;
  if (!FStrip) {
    if (!CacheInstance()) CacheInstance() = std::make_unique<TSDCGlyphCache>();
    FStrip = CacheInstance()->ListFor(width, height);
  }
  std::unique_ptr<TBitmap> picture;
  // The else branch serves states past the bitmap's pictures and the up state of the greyed style,
  // deriving them from the first picture: greyed for 0, embossed for 1, a plain copy otherwise.
  if (State < FNumGlyphs && !(FStyle == GreyedStyle && State == 0)) {
    picture = Picture(State, width, height);
  } else {
    const auto first = Picture(0, width, height);
    picture = std::make_unique<TBitmap>(width, height);
    picture->SetPixelFormat(pf24bit);
    if (State == 0)
      SDCPaintRoutines::MakeDisabledBitmap(picture.get(), first.get());
    else if (State == 1)
      SDCPaintRoutines::DrawEmbossedDisabled(picture.get(), first.get(), 0, 0);
    else
      picture->Assign(first.get());
  }
  // The slot is stored under the normalised state, so states that map together reuse it.
  FCells[State] = FStrip->AddGlyph(picture.get(), FTransparentColor);
  return FCells[State];
}

TRect TSDCGlyph::Draw(TCanvas* Canvas, const String& Caption, TSDC3DCaption* Effect, TSDCLayoutRects* Rects,
                      unsigned Format, unsigned Flags, bool Prefix, bool WordWrap, const TSDCGlyphTextLayout* Layout,
                      int State, const TRect& Target) {
  const int cell = GlyphCell(State);
  // A state with no cell passes no strip, clNone and an empty rectangle.
  TSDCGlyphList* strip = cell >= 0 ? FStrip : nullptr;
  return SDCPaintRoutines::DrawGlyphTextLayout(
      Canvas, Caption, Effect, Rects, Format, Flags, strip != nullptr, Prefix, WordWrap, Layout,
      strip ? strip->CellTransparentColor(cell) : clNone, strip ? strip->MaskBitmap() : nullptr,
      strip ? strip->CellRect(cell) : TRect{}, strip ? strip->ImageBitmap()->Canvas() : nullptr, Target);
}
