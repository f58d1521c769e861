#pragma once
// The drawing routines of the settings components: bitmaps and canvas
// regions drawn into a rectangle (placed, centred, stretched or tiled;
// opaque, by a transparent colour, through a mask or by the brush copy),
// image and mask splitting, disabled images, colour ramps, palettes and
// gradients, and the placement of a rectangle inside another.

#include <cstdint>
#include <memory>
#include <vector>

#include "components/settings/SDCGraph.h"
#include "framework/graphics/Bitmaps.h"

// Placement flags; they combine.
constexpr unsigned dfClip = 0x0001;          // clip to the destination (moved by the clip offset)
constexpr unsigned dfGradientBuffer = 0x0004;  // gradients: paint off-screen first
constexpr unsigned dfCenter = 0x0008;
constexpr unsigned dfStretch = 0x0010;       // halftone stretching
constexpr unsigned dfTile = 0x0020;
constexpr unsigned dfTransparent = 0x0040;   // a given colour of the source is not drawn
constexpr unsigned dfBrushCopy = 0x0080;     // the bitmap's transparent colour replaced by a given colour
constexpr unsigned dfMasked = 0x0100;        // through a given monochrome mask
constexpr unsigned dfAspectByHeight = 0x0200;  // with dfStretch
constexpr unsigned dfAspectByWidth = 0x0400;   // with dfStretch
constexpr unsigned dfAspectFit = 0x0600;       // with dfStretch: fit inside
constexpr unsigned dfRealizePalette = 0x1000;

// A logical palette: one entry per colour, each flagged "no collapse" (4).
struct TSDCLogPalette {
  struct TEntry {
    std::uint8_t Red, Green, Blue, Flags;
  };
  std::uint16_t Version = 0x300;
  std::vector<TEntry> Entries;
};
// A palette handle; null is none. The screen is always full colour here, so
// realising a palette changes nothing that is drawn.
using TSDCPalette = std::shared_ptr<const TSDCLogPalette>;

using TSDCColorList = std::vector<TColor>;

namespace SDCPaintRoutines {

// Nothing for no bitmap or an empty rectangle; otherwise the bitmap takes
// the rectangle's size, filled with Color.
void FillBitmapSized(TBitmap* Bitmap, const TRect& R, TColor Color);
// Dest becomes a grey-level image of Source in four shades (white,
// highlight, shadow, black) judged against the average brightness of the
// pixels that differ from the corner pixel, which stay as they are.
void MakeDisabledBitmap(TBitmap* Dest, const TBitmap* Source);
// SplitCanvasImageAndMask over the whole source.
void SplitImageAndMask(TBitmap* Source, TBitmap* Mask, TBitmap* Image, TColor TransparentColor);
// Image takes the part R of the canvas with the transparent pixels black;
// Mask the same size, white where the transparent colour was and black
// elsewhere. Nothing unless both bitmaps are given.
void SplitCanvasImageAndMask(TCanvas* Canvas, const TRect& R, TBitmap* Mask, TColor TransparentColor,
                             TBitmap* Image);

// Clears the mask's black pixels in every cell, then adds the image's
// (black where transparent): the destination shows through the transparent
// part.
void DrawThroughMask(TCanvas* Dest, const std::vector<TRect>& Cells, TCanvas* Image, TCanvas* Mask,
                     const TRect& SourceRect);
// Draws SourceRect of Source (or, with dfBrushCopy, of Bitmap) into Dest by
// the placement flags and answers in Painted the rectangle covered (the
// whole destination when tiling). With dfMasked, Bitmap is the mask. An
// empty destination or source draws nothing.
void DrawImageByFlags(TCanvas* Dest, const TRect& DestRect, TCanvas* Source, TRect& Painted, TBitmap* Bitmap,
                      const TSDCPalette& Palette, TColor Color, unsigned Flags, const TRect& SourceRect);
// DrawImageByFlags, clipped to the destination for dfClip. The clip offset
// moves the clip rectangle right by its low and down by its high 16 bits.
void DrawImageClipped(TCanvas* Dest, const TRect& DestRect, TCanvas* Source, TBitmap* Bitmap, TColor Color,
                      std::uint32_t ClipOffset, unsigned Flags, const TRect& SourceRect);
// The whole bitmap through DrawImageClipped; nothing for an empty bitmap.
void DrawBitmapClipped(TCanvas* Dest, const TRect& DestRect, TBitmap* Bitmap, TColor Color,
                       std::uint32_t ClipOffset, unsigned Flags);
// The whole bitmap through DrawImageByFlags; Painted is empty for an empty
// bitmap.
void DrawBitmapByFlags(TCanvas* Dest, const TRect& DestRect, TBitmap* Bitmap, TRect& Painted, TColor Color,
                       unsigned Flags);
// Dest filled with the glyph's transparent colour, then the glyph's
// non-transparent pixels stamped in the highlight colour at (X + 1, Y + 1)
// and in the shadow colour at (X, Y).
void DrawEmbossedDisabled(TBitmap* Dest, TBitmap* Glyph, int X, int Y);

// Per channel Start + Step * (End - Start) / Count, rounded; Start for a
// Count of 0.
TColor ColorBetween(TColor Start, TColor End, int Step, int Count);
// Appends Count colours from Start to End (MulDiv steps) to List; without
// Clear the first (Start) is left out, so that joined segments do not repeat
// their joint. Nothing for no list or a Count of 0.
void BuildColorRamp(TColor Start, TColor End, int Count, bool Clear, TSDCColorList* List);
// None for no list or an empty one.
TSDCPalette PaletteFromColors(const TSDCColorList* List);
// One filled shape per colour of the list, in the gradient's style, over R.
// Nothing for no list, an empty list or an empty rectangle.
void PaintGradient(TCanvas* Canvas, const TRect& R, TSDCGradientStyle Style, std::uint32_t ClipOffset,
                   unsigned Flags, const TSDCPalette& Palette, const TSDCColorList* List);

// Inner's size placed inside Outer by the alignment.
TRect AlignRectIn(TSDCAlignment Alignment, const TRect& Inner, const TRect& Outer);
// Pixels a border of that style takes on a side.
int BorderStyleWidth(TSDCBorderStyle Style);

}  // namespace SDCPaintRoutines
