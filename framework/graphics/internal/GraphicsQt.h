#pragma once
// Framework-internal: where colours, the canvas, fonts and pictures meet
// Qt. Only framework sources include this header.

#include "framework/graphics/GraphicsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <functional>
#include <optional>
#include <vector>

#include "framework/core/internal/QtBridge.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Regions.h"

// Colours: system colours are resolved first; clNone becomes transparent.
inline QColor ToQColor(TColor c) {
  if (c == clNone) return QColor(Qt::transparent);
  const COLORREF rgb = static_cast<COLORREF>(ColorToRGB(c));
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
inline TColor FromQColor(const QColor& c) { return static_cast<TColor>(RGB(c.red(), c.green(), c.blue())); }

// Qt needs a GUI application object before fonts or text can be used; makes
// one when the program has none yet: the installed maker's (the controls
// layer installs one that makes the widget application), else a plain GUI one.
void EnsureGuiApplication();
void SetGuiApplicationMaker(std::function<void()> Maker);

// The Qt font for a framework font: the substituted family, the pixel size of
// a 96-dpi desktop, styles and quality (antialiasing only when asked for).
QFont ToQFont(const TFont& Font);
// The same for text Qt draws at the screen's own resolution (the wrapped
// native controls): a bitmap family, which has only its one size, gives way
// to Tahoma on a scaled screen.
QFont ToScreenQFont(const TFont& Font);
// The same for glyph outlines (text recorded into a path): a bitmap family
// has none, so Tahoma, which stands in for it, gives them.
QFont ToOutlineQFont(const TFont& Font);
// A bold font whose family is a bitmap one without a bold face (MS Sans
// Serif): Qt emboldens only outline glyphs, so the framework draws such
// text twice, the second time a pixel to the right, and each character is a
// pixel wider (the font's letter spacing), as raster fonts are emboldened.
bool SynthesizedBold(const QFont& Font);

// Text is drawn as its characters, as the classic text calls draw it: no
// optional ligatures in any face (MS Sans Serif's stand-in would join "TM"
// into the trademark sign), so that a line is as wide as its characters and
// each letter shows. Every font made for text is set so.
void KeepLettersApart(QFont& Font);

// The character cell of the classic text calls: an outline font's Windows
// ascent and descent, which place the text and give its height.
struct TFontCellMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Height() const { return Ascent + Descent; }
};
TFontCellMetrics CellMetrics(const QFont& Font);
// How far a string of the font advances (Qt's horizontal advance), shaped
// once per font and text: controls measure the same captions on every paint.
int TextAdvance(const QFont& Font, const QString& Text);
// An outline font's Windows ascent and descent (OS/2 table) and the gap its
// lines keep between them (hhea table), in pixels at the font's size; none
// for a bitmap font or one without the tables.
struct TFontWindowsMetrics {
  qreal Ascent = 0;
  qreal Descent = 0;
  qreal LineGap = 0;
};
std::optional<TFontWindowsMetrics> WindowsMetrics(const QFont& Font);

// The names a program can ask fonts by: the installed families and the
// Windows families that stand for one of them.
std::vector<String> FontNames();

// The modes of a device context: they stay with the canvas when its painter
// changes (a bitmap resized, a painter made only when first drawn with).
struct TDcModes {
  COLORREF TextColor = 0;
  COLORREF BkColor = 0xFFFFFF;
  int BkMode = OPAQUE;
  unsigned TextAlign = TA_LEFT | TA_TOP;
  int CharExtra = 0;
  int StretchMode = STRETCH_ANDSCANS;
  TPoint BrushOrg;  // device coordinates
};

struct TDcState : TDcModes {
  TPoint WindowOrg;
  TPoint ViewportOrg;
  bool HasClip = false;
  QRegion Clip;  // device coordinates
};

struct TCanvas::TImpl {
  TDcState State;
  std::vector<TDcState> Saved;
  QPoint BaseOffset;         // where the bound painter's origin lies on its device
  bool HasBaseClip = false;  // the bound painter's own clip, kept under ours
  QRegion BaseClip;          // device coordinates
  // A path: recorded between BeginPath and EndPath (device coordinates),
  // then waiting to be used.
  enum class TPathState { None, Open, Closed } PathState = TPathState::None;
  QPainterPath Path;

  QPoint Offset() const {
    return BaseOffset + QPoint(State.ViewportOrg.X - State.WindowOrg.X, State.ViewportOrg.Y - State.WindowOrg.Y);
  }
  bool Clipped() const { return HasBaseClip || State.HasClip; }
  QRegion DeviceClip() const {
    if (HasBaseClip && State.HasClip) return BaseClip & State.Clip;
    return HasBaseClip ? BaseClip : State.Clip;
  }
  bool RecordingPath() const { return PathState == TPathState::Open; }
};

// Puts the canvas's origins and clip on its painter.
void ApplyCanvasState(TCanvas& Canvas);

struct TCanvasAccess {
  // Lets the canvas paint through Painter (owned by the caller, already
  // active) until Unbind, as a device context of its own: the modes start
  // from their defaults (the colours stay the canvas's font and brush
  // colours). The painter's own state is saved on bind and restored on
  // unbind.
  static void Bind(TCanvas& Canvas, QPainter* Painter);
  static void Unbind(TCanvas& Canvas);
  // The painter, giving the canvas its handle first; raises when nothing can
  // be painted on.
  static QPainter& Painter(TCanvas& Canvas);
  // The image the canvas paints on, or null (a widget, no handle).
  static QImage* Surface(TCanvas& Canvas);
  // Logical to device coordinates of the canvas's surface.
  static QPoint DeviceOffset(TCanvas& Canvas);
  // Draws Image into Target (logical coordinates), within the clip, as one
  // drawing operation: replacing the pixels, or blended by its alpha.
  static void PaintImage(TCanvas& Canvas, const QRect& Target, const QImage& Image, bool Blend);
  // Text at (X, Y) with the canvas's font, colours and alignment; the pen
  // position stays.
  static void TextOut(TCanvas& Canvas, int X, int Y, const String& Text);
  // Adds the outlines of the text's glyphs, placed by Align around (X, Y)
  // with the font (and its orientation) and character spacing, to the path
  // being recorded; false when none is.
  static bool RecordText(TCanvas& Canvas, int X, int Y, const QString& Text, unsigned Align);
  // Around drawing done straight on the painter: OnChanging before, OnChange
  // after.
  static void BeginDraw(TCanvas& Canvas);
  static void EndDraw(TCanvas& Canvas);
};

struct TTextLineOptions {
  unsigned Align = TA_LEFT | TA_TOP;
  const QRect* Clip = nullptr;            // logical coordinates
  std::vector<qsizetype> Underlined = {};  // characters underlined as accelerators
};

// One line of text with the canvas's font (and its orientation), text colour,
// background mode and character spacing, placed by Options.Align around
// (X, Y).
void PaintTextLine(QPainter& Painter, const TCanvas& Canvas, int X, int Y, const QString& Text,
                   const TTextLineOptions& Options);

inline void BindCanvasPainter(TCanvas& Canvas, QPainter* Painter) { TCanvasAccess::Bind(Canvas, Painter); }
inline void UnbindCanvasPainter(TCanvas& Canvas) { TCanvasAccess::Unbind(Canvas); }

struct TRegion::TData {
  QRegion Area;
};

// The pixels of a box with rounded corners, each corner a quarter of a
// CornerWidth x CornerHeight ellipse (the whole box an ellipse when they are
// its size; square corners when either is below 2). The shape is
// mirror-symmetric and touches every side of Bounds.
QRegion RoundBoxArea(const QRect& Bounds, int CornerWidth, int CornerHeight);
// The area's pixels that have a neighbour (left, right, above or below)
// outside it: its one-pixel outline.
QRegion AreaOutline(const QRegion& Area);
// The pixels a path covers when filled without antialiasing.
QRegion PathArea(const QPainterPath& Path);

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionKind(const QRegion& Area);

// Block transfers of an image already at Target's size: with a raster
// operation (the pattern being the canvas's brush), or blended by its alpha.
void BlitImage(TCanvas& Dest, const QRect& Target, const QImage& Block, std::uint32_t Rop);
inline void BlendImage(TCanvas& Dest, const QRect& Target, const QImage& Image) {
  TCanvasAccess::PaintImage(Dest, Target, Image, true);
}

// A solid brush with a pattern bitmap, and the Qt pattern of a hatch style.
bool IsPatternBrush(const TBrush& Brush);
Qt::BrushStyle HatchBrushStyle(TBrushStyle Style);
// The Qt brush of a canvas brush: its colour, hatch or pattern (a one-bit
// pattern in the context's text and background colours).
QBrush BrushOf(const TBrush& Brush, const TDcState& State);
// Fills R with a dither of two colours: Even on the pixels whose x + y is
// even (counted from the painter's origin shifted by Origin), Odd on the rest.
void FillDither(QPainter& Painter, const QRect& R, const QColor& Even, const QColor& Odd,
                const QPoint& Origin = QPoint());
// A pen drawn at its width (at least a pixel) with its ends and joins.
QPen WidePenOf(const TPen& Pen);
// The brush on the painter, and the background that hatch and one-bit
// pattern gaps take when the background mode is opaque.
void PrepareBrush(QPainter& Painter, const TBrush& Brush, const TDcState& State);

// A bitmap's current pixels (painting included).
const QImage& BitmapImage(const TBitmap& Bitmap);
// The 8 x 8 tile of a pattern brush; a monochrome bitmap takes the text and
// background colours.
QImage BitmapPattern(const TBitmap& Bitmap, COLORREF TextColor, COLORREF BkColor);
// The image with the pixels of TransparentColor made fully transparent.
QImage TransparentImage(const QImage& Image, TColor TransparentColor);

// Replaces a bitmap's pixels (converted to Format) as one change.
void SetBitmapImage(TBitmap& Bitmap, const QImage& Image, TPixelFormat Format);

// Replaces an icon's images (the first gives its size).
void SetIconImages(TIcon& Icon, const std::vector<QImage>& Images);

// The canvas of a one-bit bitmap: block transfers into and out of it convert
// colours the classic way.
bool IsMonochromeCanvas(TCanvas& Canvas);
