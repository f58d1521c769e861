#pragma once
// Glyphs: a bitmap of up to five state pictures side by side, cut into one
// picture per button state, with the missing ones (disabled, greyed) made
// from the first. The pictures live in a process-wide cache of masked image
// strips, one per picture size, shared by every glyph of that size.

#include <array>
#include <memory>
#include <vector>

#include "components/settings/SDCImageList.h"
#include "components/settings/SDCPaintFaces.h"

// A masked strip of the cache with a record of which slots are in use.
class TSDCGlyphList : public TSDCImageListItem {
public:
  TSDCGlyphList(int AWidth, int AHeight);

  // Stores the bitmap, split by the transparent colour, in the first free
  // slot (a new one when all are used) and answers the slot.
  int AddGlyph(TBitmap* Bitmap, TColor TransparentColor);
  // Frees a used slot; its picture stays for the next glyph.
  void ReleaseGlyph(int Slot);
  int UsageCount() const { return FUsageCount; }

private:
  int FUsageCount = 0;
  std::vector<bool> FUsed;
};

class TSDCGlyphCache {
public:
  // The strip for that picture size, made when there is none.
  TSDCGlyphList* ListFor(int Width, int Height);
  // Frees the strip when no glyph uses it any more.
  void Release(TSDCGlyphList* List);
  bool IsEmpty() const { return FLists.empty(); }

private:
  std::vector<std::unique_ptr<TSDCGlyphList>> FLists;
};

namespace SDCGlyph {
// The process's cache, or null while no glyph has needed one.
TSDCGlyphCache* GlyphCache();
}  // namespace SDCGlyph

class TSDCGlyph : public TObject {
public:
  // Button states 0..8: 0 up, 1 and 7 disabled, 2 down, 3 exclusive,
  // 4 and up as the controls define them.
  static constexpr int StateCount = 9;
  // The picture of the up state is greyed.
  static constexpr std::uint8_t GreyedStyle = 1;

  TSDCGlyph();
  ~TSDCGlyph() override;

  TBitmap* Bitmap() const { return FBitmap.get(); }
  // Copies the bitmap; a bitmap of up to five square pictures side by side
  // sets the number of glyphs.
  void SetBitmap(const TBitmap* Value);
  int NumGlyphs() const { return FNumGlyphs; }
  // 0 is ignored.
  void SetNumGlyphs(int Value);
  std::uint8_t Style() const { return FStyle; }
  void SetStyle(std::uint8_t Value);
  TColor TransparentColor() const { return FTransparentColor; }

  // The strip slot of the picture for a state, made on first use; -1 for
  // an empty bitmap.
  int GlyphCell(int State);
  // The strip holding this glyph's pictures, or null.
  TSDCGlyphList* Strip() const { return FStrip; }
  // Gives every slot back and the strip to the cache.
  void ReleaseCells();

  // Lays out and draws the picture of State beside Caption (the caption
  // alone when the state has no picture); the other arguments are those of
  // SDCPaintRoutines::DrawGlyphTextLayout. Answers its focus rectangle.
  TRect Draw(TCanvas* Canvas, const String& Caption, TSDC3DCaption* Effect, TSDCLayoutRects* Rects, unsigned Format,
             unsigned Flags, bool Prefix, bool WordWrap, const TSDCGlyphTextLayout* Layout, int State,
             const TRect& Target);

  // Fired when the bitmap changes.
  TNotifyEvent OnChange;

private:
  void BitmapChanged(TObject* Sender);
  int NormalizedState(int State) const;
  std::unique_ptr<TBitmap> Picture(int Index, int Width, int Height) const;

  std::array<int, StateCount> FCells;
  std::unique_ptr<TBitmap> FBitmap;
  int FNumGlyphs = 1;
  std::uint8_t FStyle = 0;
  // The cache's strip holding this glyph's cells.
  TWeakRef<TSDCGlyphList> FStrip;
  TColor FTransparentColor = clNone;
};
