// The classic device-context calls on a canvas: saved states, origins,
// clipping, text colours and alignment, measuring, and block transfers with
// raster operations.

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <cstdlib>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/graphics/Regions.h"

namespace {

// Builds an opaque QRgb from the COLORREF's red, green and blue parts, so the byte order of the
// two formats never has to match.
QRgb RefColor(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Gives the canvas its painter (if it can have one) and answers its state.
TCanvas::TImpl& StateOf(HDC DC) {
  // Called only for what it does to the canvas. The returned handle is dropped, but the canvas
  // must have its painter before its state is read or changed.
  DC->Handle();
  return DC->Impl();
}

// Pushes the stored state to the painter. Every state change below that affects painting calls
// this afterwards, or the painter keeps the old clip and origins.
void Reapply(HDC DC) { ApplyCanvasState(*DC); }

QRect DeviceRect(HDC DC, int x1, int y1, int x2, int y2) {
  // The rectangle's right and bottom edges are exclusive: (2,3,5,7) covers x 2..4 and y 3..6. The
  // corners may come in either order. The result is moved by the device offset, so clips are kept
  // in device coordinates.
  const QPoint offset = TCanvasAccess::DeviceOffset(*DC);
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1))
      .translated(offset);
}

int SetClip(HDC DC, const QRegion& clip) {
  TCanvas::TImpl& impl = StateOf(DC);
  impl.State.HasClip = true;
  impl.State.Clip = clip;
  Reapply(DC);
  // The return value describes the clip actually in force (the device clip when the canvas is
  // clipped), not the region that was passed in.
  return RegionKind(impl.Clipped() ? impl.DeviceClip() : clip);
}

QRegion CurrentClip(HDC DC) {
  TCanvas::TImpl& impl = StateOf(DC);
  // Without a clip of its own, the whole painter device counts as the current clip, so
  // intersecting and excluding always start from a finite region.
  if (impl.State.HasClip) return impl.State.Clip;
  const QPaintDevice* device = TCanvasAccess::Painter(*DC).device();
  return QRegion(0, 0, device->width(), device->height());
}

// One pixel of a ternary raster operation: the operation's byte is the truth
// table over pattern (bit 2), source (bit 1) and destination (bit 0).
QRgb Rop3(std::uint32_t rop, QRgb pattern, QRgb source, QRgb dest) {
  // The rop's third byte is the truth table. For example, a table of 0xCC has bits 2, 3, 6 and 7
  // set, which are the entries with the source bit set, so the result equals the source.
  const unsigned table = (rop >> 16) & 0xFF;
  QRgb result = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(table & (1u << i))) continue;
    const QRgb p = (i & 4) ? pattern : ~pattern;
    const QRgb s = (i & 2) ? source : ~source;
    const QRgb d = (i & 1) ? dest : ~dest;
    // Each set table entry adds the bits where pattern, source and destination all match that
    // entry's pattern; the entries are ORed together.
    result |= p & s & d;
  }
  // Complementing the inputs also flips their alpha bits, so alpha is forced opaque afterwards.
  return result | 0xFF000000u;
}

// Compares each table entry with its partner whose source bit is set (shift by two). The 0x33 mask
// keeps only the entries whose source bit is clear. Any difference means the result depends on the
// source.
bool UsesSource(std::uint32_t rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }

// The pixels a block transfer covers: a negative width or height extends
// left or up from the point, which stays included.
QRect Extent(int x, int y, int w, int h) {
  // Negative sizes turn the point into the far corner but keep it inside: x=10 and w=-3 give left
  // 8 and width 3, covering 8, 9 and 10.
  return QRect(w < 0 ? x + w + 1 : x, h < 0 ? y + h + 1 : y, std::abs(w), std::abs(h));
}

// The source pixels of a block transfer, mirrored and stretched to the
// destination's size.
QImage SourceBlock(HDC Source, int x, int y, int w, int h, QSize size, bool mirrorX, bool mirrorY, bool smooth) {
  const QImage* surface = TCanvasAccess::Surface(*Source);
  // A source canvas with no readable surface gives an uninitialised block of the right size rather
  // than failing.
  if (!surface) return QImage(size, QImage::Format_RGB32);
  const QPoint offset = TCanvasAccess::DeviceOffset(*Source);
  const QRect rect = Extent(x, y, w, h).translated(offset);
  QImage block = surface->copy(rect).convertToFormat(QImage::Format_RGB32);
  if (mirrorX || mirrorY) block = block.mirrored(mirrorX, mirrorY);
  // Scaling happens after mirroring and only when the sizes differ. HALFTONE stretch mode asks for
  // smooth scaling.
  if (block.size() != size)
    block = block.scaled(size, Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
  return block;
}

// Between a one-bit and a colour surface, colours convert the classic way:
// from one bit, black becomes the destination's text colour and white its
// background colour; to one bit, the source's background colour becomes
// white and every other colour black.
void ConvertDepth(QImage& block, TCanvas& source, TCanvas& dest) {
  const bool fromMono = IsMonochromeCanvas(source), toMono = IsMonochromeCanvas(dest);
  // Only a depth change between mono and colour converts. Canvases of the same kind pass pixels
  // unchanged.
  if (fromMono == toMono) return;
  // COLORREF keeps red in its low byte and QRgb keeps blue there. The key stays in COLORREF order,
  // and each pixel is swapped into that order before the comparison.
  const QRgb key = toMono ? (GetBkColor(&source) & 0xFFFFFF) : 0;
  const QRgb black = fromMono ? RefColor(GetTextColor(&dest)) : qRgb(0, 0, 0);
  const QRgb white = fromMono ? RefColor(GetBkColor(&dest)) : qRgb(255, 255, 255);
  for (int y = 0; y < block.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(block.scanLine(y));
    for (int x = 0; x < block.width(); ++x) {
      const QRgb bgr = qRgb(qBlue(row[x]), qGreen(row[x]), qRed(row[x])) & 0xFFFFFF;
      // Going to mono, only pixels equal to the source's background colour become white. Coming
      // from mono, only pure white counts as white.
      const bool isWhite = toMono ? bgr == key : (row[x] & 0xFFFFFF) == 0xFFFFFF;
      row[x] = isWhite ? white : black;
    }
  }
}

}  // namespace

int SaveDC(HDC DC) {
  TCanvas::TImpl& impl = StateOf(DC);
  // Pushes a copy of the whole state. The returned depth (1 for the first save) is the number
  // RestoreDC accepts to return to this state.
  impl.Saved.push_back(impl.State);
  return static_cast<int>(impl.Saved.size());
}

bool RestoreDC(HDC DC, int SavedDC) {
  TCanvas::TImpl& impl = StateOf(DC);
  const int count = static_cast<int>(impl.Saved.size());
  // A positive SavedDC n restores save number n. A negative one counts back from the latest: -1 is
  // the most recent save. Zero, or anything out of range, returns false without changing anything.
  const int index = SavedDC < 0 ? count + SavedDC : SavedDC - 1;
  if (index < 0 || index >= count) return false;
  impl.State = impl.Saved[static_cast<std::size_t>(index)];
  // Drops the restored entry and every later save, so restoring the same positive number twice
  // fails the second time.
  impl.Saved.resize(static_cast<std::size_t>(index));
  Reapply(DC);
  return true;
}

namespace {

bool ChangeOrigin(HDC DC, bool window, TPoint value, bool relative, TPoint* old) {
  TCanvas::TImpl& impl = StateOf(DC);
  TPoint& origin = window ? impl.State.WindowOrg : impl.State.ViewportOrg;
  if (old) *old = origin;
  // Set replaces the origin, offset adds to it. The old value is reported before the change either
  // way.
  origin = relative ? TPoint{origin.X + value.X, origin.Y + value.Y} : value;
  Reapply(DC);
  return true;
}

}  // namespace

bool SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Old) { return ChangeOrigin(DC, true, {X, Y}, false, Old); }
bool OffsetWindowOrgEx(HDC DC, int X, int Y, TPoint* Old) { return ChangeOrigin(DC, true, {X, Y}, true, Old); }
bool SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old) { return ChangeOrigin(DC, false, {X, Y}, false, Old); }
bool OffsetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old) { return ChangeOrigin(DC, false, {X, Y}, true, Old); }

bool GetWindowOrgEx(HDC DC, TPoint* Point) {
  if (Point) *Point = DC->Impl().State.WindowOrg;
  return true;
}

bool GetViewportOrgEx(HDC DC, TPoint* Point) {
  if (Point) *Point = DC->Impl().State.ViewportOrg;
  return true;
}

// Only text mapping is modelled: one logical unit is one pixel, and no other mode is stored.
int GetMapMode(HDC) { return MM_TEXT; }

int IntersectClipRect(HDC DC, int X1, int Y1, int X2, int Y2) {
  return SetClip(DC, CurrentClip(DC) & DeviceRect(DC, X1, Y1, X2, Y2));
}

int ExcludeClipRect(HDC DC, int X1, int Y1, int X2, int Y2) {
  return SetClip(DC, CurrentClip(DC) - DeviceRect(DC, X1, Y1, X2, Y2));
}

int SelectClipRgn(HDC DC, const TRegion* Region) {
  TCanvas::TImpl& impl = StateOf(DC);
  if (!Region) {
    impl.State.HasClip = false;
    impl.State.Clip = QRegion();
    Reapply(DC);
    // Removing the clip still reports RegionKind of any device clip the canvas keeps, and
    // SIMPLEREGION otherwise.
    return impl.Clipped() ? RegionKind(impl.DeviceClip()) : SIMPLEREGION;
  }
  // The region is held in canvas coordinates. BaseOffset moves it into the device coordinates the
  // stored clip uses.
  return SetClip(DC, Region->Data().Area.translated(impl.BaseOffset));
}

int GetClipRgn(HDC DC, TRegion* Region) {
  const TCanvas::TImpl& impl = StateOf(DC);
  if (!impl.State.HasClip) return 0;
  // Reverses the BaseOffset shift from SelectClipRgn. Returns 0 without touching Region when no
  // clip is selected.
  if (Region) Region->Data().Area = impl.State.Clip.translated(-impl.BaseOffset);
  return 1;
}

int GetClipBox(HDC DC, TRect* R) {
  const TCanvas::TImpl& impl = StateOf(DC);
  const QPaintDevice* device = TCanvasAccess::Painter(*DC).device();
  QRegion visible(0, 0, device->width(), device->height());
  if (impl.Clipped()) visible &= impl.DeviceClip();
  // The bounding box is moved back into logical coordinates by the canvas offset. An empty visible
  // area gives an all-zero rectangle.
  if (R) *R = visible.isEmpty() ? TRect{} : FromQRect(visible.boundingRect().translated(-impl.Offset()));
  return RegionKind(visible);
}

COLORREF SetTextColor(HDC DC, COLORREF Color) {
  // The high byte is masked off before storing. The previous colour is returned.
  return std::exchange(DC->Impl().State.TextColor, Color & 0xFFFFFF);
}
COLORREF GetTextColor(HDC DC) { return DC->Impl().State.TextColor; }
COLORREF SetBkColor(HDC DC, COLORREF Color) { return std::exchange(DC->Impl().State.BkColor, Color & 0xFFFFFF); }
COLORREF GetBkColor(HDC DC) { return DC->Impl().State.BkColor; }

int SetBkMode(HDC DC, int Mode) {
  // Any mode other than the two known ones is rejected with 0 and leaves the state unchanged.
  if (Mode != OPAQUE && Mode != TRANSPARENT) return 0;
  return std::exchange(DC->Impl().State.BkMode, Mode);
}
int GetBkMode(HDC DC) { return DC->Impl().State.BkMode; }
unsigned SetTextAlign(HDC DC, unsigned Align) { return std::exchange(DC->Impl().State.TextAlign, Align); }
unsigned GetTextAlign(HDC DC) { return DC->Impl().State.TextAlign; }
int SetTextCharacterExtra(HDC DC, int Extra) { return std::exchange(DC->Impl().State.CharExtra, Extra); }

int SetStretchBltMode(HDC DC, int Mode) {
  // Modes outside the STRETCH_ANDSCANS..HALFTONE range return 0 and are not stored.
  if (Mode < STRETCH_ANDSCANS || Mode > HALFTONE) return 0;
  return std::exchange(DC->Impl().State.StretchMode, Mode);
}
int GetStretchBltMode(HDC DC) { return DC->Impl().State.StretchMode; }

bool SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old) {
  // The brush origin is stored without a reapply. It is only read when PatternBlock tiles a brush.
  TPoint& origin = DC->Impl().State.BrushOrg;
  if (Old) *Old = origin;
  origin = {X, Y};
  return true;
}

bool GetBrushOrgEx(HDC DC, TPoint* Point) {
  if (Point) *Point = DC->Impl().State.BrushOrg;
  return true;
}

bool GetTextMetrics(HDC DC, TEXTMETRIC& Metrics) {
  const TFont& font = *DC->Font();
  const QFont qfont = ToQFont(font);
  const QFontMetrics fm(qfont);
  const TFontCellMetrics cell = CellMetrics(qfont);
  Metrics = TEXTMETRIC{};
  Metrics.tmAscent = cell.Ascent;
  Metrics.tmDescent = cell.Descent;
  Metrics.tmHeight = cell.Height();
  // Internal leading is the cell height less the font's pixel size, floored at zero.
  Metrics.tmInternalLeading = std::max(0, Metrics.tmHeight - qfont.pixelSize());
  Metrics.tmExternalLeading = std::max(0, fm.leading());
  Metrics.tmAveCharWidth = fm.averageCharWidth();
  Metrics.tmMaxCharWidth = fm.maxWidth();
  // Weight is reported as one of only two values, 700 for bold and 400 otherwise.
  Metrics.tmWeight = font.Style().Contains(fsBold) ? 700 : 400;
  Metrics.tmItalic = font.Style().Contains(fsItalic);
  Metrics.tmUnderlined = font.Style().Contains(fsUnderline);
  Metrics.tmStruckOut = font.Style().Contains(fsStrikeOut);
  Metrics.tmCharSet = font.Charset();
  // Outline families are TrueType fonts, bitmap ones (MS Sans Serif) raster
  // fonts; the pitch bit keeps its inverted classic meaning (set = variable
  // pitch).
  const QFontInfo info(qfont);
  Metrics.tmPitchAndFamily = QFontDatabase::isScalable(info.family()) ? TMPF_VECTOR | TMPF_TRUETYPE : 0;
  if (!info.fixedPitch()) Metrics.tmPitchAndFamily |= TMPF_FIXED_PITCH;
  return true;
}

bool GetTextExtentPoint32(HDC DC, const String& Text, TSize& Size) {
  Size = DC->TextExtent(Text);
  return true;
}

bool MoveToEx(HDC DC, int X, int Y, TPoint* Old) {
  if (Old) *Old = DC->PenPos();
  DC->MoveTo(X, Y);
  return true;
}

bool LineTo(HDC DC, int X, int Y) {
  DC->LineTo(X, Y);
  return true;
}

bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, std::uint32_t Rop) {
  return StretchBlt(Dest, X, Y, Width, Height, Source, XSrc, YSrc, Width, Height, Rop);
}

bool StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, std::uint32_t Rop) {
  // Zero sizes fail, as does a missing source when the rop reads one. A rop without a source
  // leaves the block null.
  if (!Dest || Width == 0 || Height == 0) return false;
  const bool withSource = UsesSource(Rop);
  if (withSource && (!Source || WidthSrc == 0 || HeightSrc == 0)) return false;
  // Gives the destination its painter before its state and surface are read.
  Dest->Handle();
  const QRect target = Extent(X, Y, Width, Height);
  QImage block;
  if (withSource) {
    const bool smooth = Dest->Impl().State.StretchMode == HALFTONE;
    // A mirror is needed when the destination and source extents point opposite ways: Width -10
    // with WidthSrc 10 flips horizontally.
    block = SourceBlock(Source, XSrc, YSrc, WidthSrc, HeightSrc, target.size(), (Width < 0) != (WidthSrc < 0),
                        (Height < 0) != (HeightSrc < 0), smooth);
    ConvertDepth(block, *Source, *Dest);
  }
  BlitImage(*Dest, target, block, Rop);
  return true;
}

namespace {

// Like UsesSource but for the pattern bit: each table entry is compared with its partner four bits
// up, and 0x0F keeps the entries whose pattern bit is clear.
bool UsesPattern(std::uint32_t rop) { return (((rop >> 4) ^ rop) & 0x0F0000) != 0; }

// The brush's pattern over the block's pixels: a pattern bitmap or a hatch
// (its gaps in the background colour) tiled from the brush origin, which is
// in device coordinates.
QImage PatternBlock(TCanvas& dest, const QRect& deviceTarget) {
  const TDcState& state = dest.Impl().State;
  const TBrush& brush = *dest.Brush();
  QImage block(deviceTarget.size(), QImage::Format_RGB32);
  // The background fill shows through the gaps of a hatch brush.
  block.fill(RefColor(state.BkColor));
  QPainter painter(&block);
  // Brush origin is in device coordinates. Subtracting the block's corner keeps the tiling aligned
  // with the rest of the canvas.
  painter.setBrushOrigin(state.BrushOrg.X - deviceTarget.left(), state.BrushOrg.Y - deviceTarget.top());
  // A clear brush still yields a solid block of its colour, so the pattern operand is always
  // defined.
  painter.fillRect(block.rect(), brush.Style() == bsClear ? QBrush(ToQColor(brush.Color())) : BrushOf(brush, state));
  return block;
}

// The destination's pixels under a block transfer (black where the canvas
// cannot be read).
QImage DestinationBlock(TCanvas& dest, const QRect& target) {
  const QImage* surface = TCanvasAccess::Surface(dest);
  if (!surface) {
    QImage black(target.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
  }
  return surface->copy(target.translated(TCanvasAccess::DeviceOffset(dest))).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

void BlitImage(TCanvas& Dest, const QRect& Target, const QImage& Block, std::uint32_t Rop) {
  // Plain copying paints the block directly without reading the destination.
  if (Rop == SRCCOPY) return TCanvasAccess::PaintImage(Dest, Target, Block, false);
  // Any other operation reads the destination and combines it here.
  const bool withSource = UsesSource(Rop);
  // DestinationBlock applies the device offset itself, so Target is passed unshifted here but
  // shifted for PatternBlock.
  QImage result = DestinationBlock(Dest, Target);
  const QImage source = withSource ? Block.convertToFormat(QImage::Format_RGB32) : QImage();
  const QImage pattern =
      UsesPattern(Rop) ? PatternBlock(Dest, Target.translated(TCanvasAccess::DeviceOffset(Dest))) : QImage();
  for (int row = 0; row < result.height(); ++row) {
    auto* d = reinterpret_cast<QRgb*>(result.scanLine(row));
    const auto* s = withSource ? reinterpret_cast<const QRgb*>(source.constScanLine(row)) : nullptr;
    const auto* p = pattern.isNull() ? nullptr : reinterpret_cast<const QRgb*>(pattern.constScanLine(row));
    // Operands the rop ignores are passed as zero. By UsesSource and UsesPattern the result cannot
    // depend on them.
    for (int col = 0; col < result.width(); ++col) d[col] = Rop3(Rop, p ? p[col] : 0, s ? s[col] : 0, d[col]);
  }
  TCanvasAccess::PaintImage(Dest, Target, result, false);
}

bool TransparentStretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc,
                           int WidthSrc, int HeightSrc, HDC Mask, int XMask, int YMask) {
  // Every canvas and every size must be present and non-zero. There is no raster operation here,
  // so the source is always read.
  if (!Dest || !Source || !Mask || Width == 0 || Height == 0 || WidthSrc == 0 || HeightSrc == 0) return false;
  Dest->Handle();
  const QRect target = Extent(X, Y, Width, Height);
  const bool mirrorX = (Width < 0) != (WidthSrc < 0), mirrorY = (Height < 0) != (HeightSrc < 0);
  const QImage source = SourceBlock(Source, XSrc, YSrc, WidthSrc, HeightSrc, target.size(), mirrorX, mirrorY, false);
  // The mask is cut with the source's size and mirroring, so it lines up pixel for pixel with the
  // source block.
  const QImage mask = SourceBlock(Mask, XMask, YMask, WidthSrc, HeightSrc, target.size(), mirrorX, mirrorY, false);
  QImage result = DestinationBlock(*Dest, target);
  for (int row = 0; row < result.height(); ++row) {
    auto* d = reinterpret_cast<QRgb*>(result.scanLine(row));
    const auto* s = reinterpret_cast<const QRgb*>(source.constScanLine(row));
    const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(row));
    // Pure white in the mask keeps the destination pixel. Any other mask colour copies the source
    // pixel.
    for (int col = 0; col < result.width(); ++col)
      if ((m[col] & 0xFFFFFF) != 0xFFFFFF) d[col] = s[col];
  }
  TCanvasAccess::PaintImage(*Dest, target, result, false);
  return true;
}

bool TextOut(HDC DC, int X, int Y, const String& Text) {
  TCanvasAccess::TextOut(*DC, X, Y, Text);
  return true;
}
