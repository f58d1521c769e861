#pragma once
// Colours, fonts, pens, brushes and the canvas that paints with them. The
// canvas keeps the classic device-context semantics (exclusive right and
// bottom, lines without their end point, text and background colours taken
// from the font and brush) and paints through Qt underneath.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/EnumSet.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TypInfo.h"
#include "framework/core/Types.h"
#include "framework/graphics/GraphicsLayer.h"

class QPainter;
class QImage;
class TGraphic;
class TBitmap;
class TCanvas;

// ---------------------------------------------------------------------------
// Colours: 0x00BBGGRR, or 0xFF000000 + a system colour index.

using TColor = std::int32_t;
using COLORREF = std::uint32_t;

constexpr TColor TColorOf(std::uint32_t value) { return static_cast<TColor>(value); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colour indices (GetSysColor) and their colours.
enum : int {
  COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
  COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
  COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30,
  COLOR_DESKTOP = COLOR_BACKGROUND, COLOR_3DFACE = COLOR_BTNFACE, COLOR_3DSHADOW = COLOR_BTNSHADOW,
  COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT, COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT,
  COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT
};

constexpr TColor SystemColor(int index) { return TColorOf(0xFF000000u | static_cast<std::uint32_t>(index)); }

constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SystemColor(COLOR_MENU);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);
constexpr TColor clHotLight = SystemColor(COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = SystemColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = SystemColor(COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = SystemColor(COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = SystemColor(COLOR_MENUBAR);

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(std::uint32_t c) { return c & 0xFF; }
constexpr int GetGValue(std::uint32_t c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(std::uint32_t c) { return (c >> 16) & 0xFF; }

// The colour of a system colour index in the active scheme: the blue XP
// palette while themes are on, the classic one while they are off; 0 for an
// unknown index.
COLORREF GetSysColor(int index);
// A system colour resolved to its RGB value; other colours unchanged.
TColor ColorToRGB(TColor color);
// "clBtnFace" for a named colour, else "$00BBGGRR".
String ColorToString(TColor color);
// Accepts a colour name or a number ("$00FF0000", "16711680"); raises
// EConvertError for anything else.
TColor StringToColor(const String& text);
// The named colours, for colour properties that stream as "clBtnFace".
const TIdentMap& ColorIdents();

// a * b / c rounded half away from zero, as the classic scaling helper does;
// -1 when c is 0.
int MulDiv(int a, int b, int c);

// Stores Value in Field; answers whether that changed it (a setter given the
// current value does nothing).
template <typename T>
bool ChangeField(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// ---------------------------------------------------------------------------
// Graphics objects

class TGraphicsObject : public TPersistent {
public:
  TNotifyEvent OnChange;

protected:
  virtual void Changed();
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TEnumSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;

// A logical font as the classic font calls describe it.
constexpr int FW_NORMAL = 400, FW_BOLD = 700;
constexpr std::uint8_t OUT_DEFAULT_PRECIS = 0, OUT_TT_ONLY_PRECIS = 7, CLIP_DEFAULT_PRECIS = 0,
                       DEFAULT_QUALITY = 0, NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4,
                       CLEARTYPE_QUALITY = 5, DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;

struct LOGFONT {
  int lfHeight = 0;
  int lfWidth = 0;
  int lfEscapement = 0;  // tenths of a degree, counter-clockwise
  int lfOrientation = 0;
  int lfWeight = FW_NORMAL;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 1;
  std::uint8_t lfOutPrecision = OUT_DEFAULT_PRECIS;
  std::uint8_t lfClipPrecision = CLIP_DEFAULT_PRECIS;
  std::uint8_t lfQuality = DEFAULT_QUALITY;
  std::uint8_t lfPitchAndFamily = DEFAULT_PITCH;
  String lfFaceName;
};

// A font handle: a logical font made by CreateFontIndirect, freed by
// DeleteObject unless handed to a TFont, which then owns it.
struct TFontHandle {
  LOGFONT LogFont;
};
using HFONT = TFontHandle*;

HFONT CreateFontIndirect(const LOGFONT& LogFont);
bool DeleteObject(HFONT Font);
// Copies the handle's logical font; false for a null handle.
bool GetObject(HFONT Font, LOGFONT& LogFont);

class TFont : public TGraphicsObject {
  VORNAXIS_CLASS_INFO

public:
  TFont();
  ~TFont() override;
  void AssignFrom(const TPersistent* Source) override;
  // The font as a handle, made on demand and owned by the font (a change
  // frees it).
  HFONT Handle();
  // Takes the handle's logical font (name, height, weight, styles, escapement,
  // character set, pitch, quality) and owns the handle from then on.
  void SetHandle(HFONT Value);

  const String& Name() const { return FName; }
  void SetName(const String& Value);
  // Points; Height is the negative character height in pixels at PixelsPerInch.
  int Size() const;
  void SetSize(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  // Escapement of the text in tenths of a degree, counter-clockwise.
  int Orientation() const { return FOrientation; }
  void SetOrientation(int Value);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }

protected:
  void Changed() override;

private:
  std::unique_ptr<TFontHandle> FHandle;
  String FName = "MS Sans Serif";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontPitch FPitch = fpDefault;
  TFontCharset FCharset = DEFAULT_CHARSET;
  int FOrientation = 0;
  TFontQuality FQuality = fqDefault;
  int FPixelsPerInch = 96;
};

// The installed family that stands in for a font name. Tahoma, MS Sans
// Serif, Marlett, Symbol and Wingdings are installed as they are; Arial,
// Times New Roman and Courier New resolve to the Liberation family with
// their metrics, Verdana and any family that is not installed to DejaVu
// (Sans, Serif or Sans Mono after the family asked for).
String SubstituteFontName(const String& Name);

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

// Pen handles: CreatePen makes a cosmetic pen (one pixel wide, or a
// geometric one with round ends and joins when wider); ExtCreatePen a
// geometric pen with the end caps and joins its style names.
constexpr unsigned PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                   PS_INSIDEFRAME = 6, PS_STYLE_MASK = 0xF, PS_ENDCAP_ROUND = 0, PS_ENDCAP_SQUARE = 0x100,
                   PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00, PS_JOIN_ROUND = 0, PS_JOIN_BEVEL = 0x1000,
                   PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000, PS_COSMETIC = 0, PS_GEOMETRIC = 0x10000,
                   PS_TYPE_MASK = 0xF0000;
constexpr unsigned BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL;

struct LOGBRUSH {
  unsigned lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  std::uintptr_t lbHatch = 0;
};

struct TPenHandle {
  unsigned Style = PS_SOLID;  // the PS_ flags
  int Width = 1;
  COLORREF Color = 0;
};
using HPEN = TPenHandle*;

HPEN CreatePen(unsigned Style, int Width, COLORREF Color);
// Only solid and null brushes make a pen; user-defined dash styles are not
// supported (StyleCount must be 0): null for anything else.
HPEN ExtCreatePen(unsigned PenStyle, unsigned Width, const LOGBRUSH& Brush, unsigned StyleCount,
                  const unsigned* Style);
bool DeleteObject(HPEN Pen);

class TPen : public TGraphicsObject {
public:
  TPen();
  ~TPen() override;
  void AssignFrom(const TPersistent* Source) override;
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);
  // The pen as a handle, made on demand and owned by the pen (a change frees
  // it). Setting one takes its colour, width, style, end caps and joins and
  // owns the handle from then on; setting a property afterwards makes an
  // ordinary pen again (round ends and joins).
  HPEN Handle();
  void SetHandle(HPEN Value);
  // PS_ENDCAP_ and PS_JOIN_ flags of a geometric pen.
  unsigned Geometry() const { return FGeometry; }

protected:
  void Changed() override;

private:
  void PropertyChanged();

  std::unique_ptr<TPenHandle> FHandle;
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  unsigned FGeometry = PS_ENDCAP_ROUND | PS_JOIN_ROUND;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
  VORNAXIS_CLASS_INFO

public:
  void AssignFrom(const TPersistent* Source) override;
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  // An 8 x 8 pattern tiled in place of the colour; not owned. A monochrome
  // pattern paints its 0 bits in the text colour and its 1 bits in the
  // background colour.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* Value);

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TWeakRef<TBitmap> FBitmap;  // not owned: the pattern's owner may free it first
};

// ---------------------------------------------------------------------------
// Device-context constants

using HDC = TCanvas*;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr unsigned TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
                   TA_UPDATECP = 1;

constexpr std::uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                        SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                        NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226,
                        PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                        DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
using TCopyMode = std::uint32_t;
constexpr TCopyMode cmSrcCopy = SRCCOPY, cmSrcPaint = SRCPAINT, cmSrcAnd = SRCAND, cmSrcInvert = SRCINVERT,
                    cmSrcErase = SRCERASE, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                    cmMergeCopy = MERGECOPY, cmMergePaint = MERGEPAINT, cmPatCopy = PATCOPY,
                    cmPatPaint = PATPAINT, cmPatInvert = PATINVERT, cmDstInvert = DSTINVERT,
                    cmBlackness = BLACKNESS, cmWhiteness = WHITENESS;

constexpr int STRETCH_ANDSCANS = 1, STRETCH_ORSCANS = 2, STRETCH_DELETESCANS = 3, HALFTONE = 4;
constexpr int COLORONCOLOR = STRETCH_DELETESCANS;

// Answers of the clip queries.
constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;

constexpr std::uint8_t TMPF_FIXED_PITCH = 1, TMPF_VECTOR = 2, TMPF_TRUETYPE = 4, TMPF_DEVICE = 8;

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 400;
  std::uint8_t tmItalic = 0;
  std::uint8_t tmUnderlined = 0;
  std::uint8_t tmStruckOut = 0;
  // Low bit set means variable pitch (the classic, inverted meaning).
  std::uint8_t tmPitchAndFamily = 0;
  std::uint8_t tmCharSet = DEFAULT_CHARSET;
};

class TRegion;
class TStream;

// ---------------------------------------------------------------------------
// Pictures: what a canvas can draw with Draw and StretchDraw.

// In a form resource a graphic property is the binary property "Data": the
// graphic's own saved bytes, written only when there are any (or, against an
// ancestor, when they differ from the ancestor's).
class TGraphic : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) const = 0;
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName) const;
  // A new picture of the same kind with the same content; null for a kind
  // that cannot be copied this way.
  virtual std::unique_ptr<TGraphic> Clone() const { return nullptr; }
  // Of the same class with the same saved bytes (both empty included).
  bool SameContent(const TGraphic* Other) const;

  TNotifyEvent OnChange;

protected:
  friend class TCanvas;
  void DefineProperties(TFiler* Filer) override;
  // Paints the picture scaled into Rect.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  // Marks the picture modified and fires OnChange.
  virtual void Changed();

private:
  bool FTransparent = false;
  bool FModified = false;
};

// ---------------------------------------------------------------------------
// The canvas

enum TFillStyle { fsSurface, fsBorder };

class TCanvas : public TPersistent {
public:
  TCanvas();
  ~TCanvas() override;

  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value) { FFont->Assign(Value); }
  TPen* Pen() const { return FPen.Get(); }
  void SetPen(const TPen* Value) { FPen->Assign(Value); }
  TBrush* Brush() const { return FBrush.Get(); }
  void SetBrush(const TBrush* Value) { FBrush->Assign(Value); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(const TPoint& Value) { MoveTo(Value.X, Value.Y); }

  // The device context: this canvas. Raises EInvalidOperation "Canvas does not
  // allow drawing" when nothing can be painted on.
  HDC Handle();
  bool HandleAllocated() const { return FPainter != nullptr; }

  void MoveTo(int X, int Y);
  // Paints from the pen position up to, but not including, (X, Y).
  void LineTo(int X, int Y);
  void Polyline(const std::vector<TPoint>& Points);
  void Polygon(const std::vector<TPoint>& Points);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int W, int H);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  void DrawFocusRect(const TRect& R);
  void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);

  // -1 for a point outside the surface or a surface that cannot be read.
  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Color);

  void TextOut(int X, int Y, const String& Text);
  void TextRect(const TRect& R, int X, int Y, const String& Text);
  int TextWidth(const String& Text);
  int TextHeight(const String& Text);
  TSize TextExtent(const String& Text);

  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  // Copies Source's SourceRect into DestRect (stretching as needed) with the
  // copy mode.
  void CopyRect(const TRect& DestRect, TCanvas* Source, const TRect& SourceRect);
  // Copies part of a bitmap with every pixel of colour Color replaced by the
  // brush.
  void BrushCopy(const TRect& DestRect, TBitmap* Bitmap, const TRect& SourceRect, TColor Color);

  // The clip box in logical coordinates.
  TRect ClipRect();

  void Lock();
  bool TryLock();
  void Unlock();
  int LockCount() const { return FLockCount; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // The device-context state (origins, clip, text and background colours);
  // opaque outside the framework.
  struct TImpl;
  TImpl& Impl() { return *FImpl; }

protected:
  // Gives the canvas something to paint on; the default has nothing.
  virtual void CreateHandle();
  // Ends painting; the painter set by SetPainter is not deleted here.
  virtual void DestroyHandle() { SetPainter(nullptr); }
  void SetPainter(QPainter* Painter);
  QPainter* Painter() const { return FPainter; }
  virtual void Changing();
  virtual void Changed();

private:
  friend struct TCanvasAccess;

  void FontChanged();
  void BrushChanged();
  void RequirePainter();
  // The painter for one drawing operation, after OnChanging; the operation
  // ends with Changed.
  QPainter& BeginDraw();
  // An outlined, filled shape with the pen and brush as one drawing operation.
  void DrawShape(const std::function<void(QPainter&)>& Draw);
  // A box with corners rounded by a W x H ellipse (square below 2).
  void DrawRoundBox(int X1, int Y1, int X2, int Y2, int W, int H);

  TSolePart<TFont> FFont;
  TSolePart<TPen> FPen;
  TSolePart<TBrush> FBrush;
  TPoint FPenPos;
  TCopyMode FCopyMode = cmSrcCopy;
  QPainter* FPainter = nullptr;
  std::unique_ptr<TImpl> FImpl;
  std::recursive_mutex FLock;
  int FLockCount = 0;
};

// ---------------------------------------------------------------------------
// Device-context calls on a canvas

int SaveDC(HDC DC);
// Restores the state saved as number SavedDC (negative: relative to the last
// save, -1 being the last); answers false when there is no such state.
bool RestoreDC(HDC DC, int SavedDC);
bool SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Old);
bool GetWindowOrgEx(HDC DC, TPoint* Point);
bool SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old);
bool GetViewportOrgEx(HDC DC, TPoint* Point);
bool OffsetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old);
bool OffsetWindowOrgEx(HDC DC, int X, int Y, TPoint* Old);
constexpr int MM_TEXT = 1;
int GetMapMode(HDC DC);

int IntersectClipRect(HDC DC, int X1, int Y1, int X2, int Y2);
int ExcludeClipRect(HDC DC, int X1, int Y1, int X2, int Y2);
// Clips to the region, given in device coordinates (those of the surface the
// canvas was given, before any origin change); null removes the clip region.
int SelectClipRgn(HDC DC, const TRegion* Region);
// Copies the clip region (device coordinates) into Region; answers 0 when
// there is none, 1 when there is one, -1 on error.
int GetClipRgn(HDC DC, TRegion* Region);
int GetClipBox(HDC DC, TRect* R);

COLORREF SetTextColor(HDC DC, COLORREF Color);
COLORREF GetTextColor(HDC DC);
COLORREF SetBkColor(HDC DC, COLORREF Color);
COLORREF GetBkColor(HDC DC);
int SetBkMode(HDC DC, int Mode);
int GetBkMode(HDC DC);
unsigned SetTextAlign(HDC DC, unsigned Align);
unsigned GetTextAlign(HDC DC);
int SetTextCharacterExtra(HDC DC, int Extra);
int SetStretchBltMode(HDC DC, int Mode);
int GetStretchBltMode(HDC DC);
// Where pattern and hatch brushes start, in device coordinates (those of the
// surface, before any origin change).
bool SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old);
bool GetBrushOrgEx(HDC DC, TPoint* Point);

bool GetTextMetrics(HDC DC, TEXTMETRIC& Metrics);
bool GetTextExtentPoint32(HDC DC, const String& Text, TSize& Size);
bool TextOut(HDC DC, int X, int Y, const String& Text);
bool MoveToEx(HDC DC, int X, int Y, TPoint* Old);
bool LineTo(HDC DC, int X, int Y);
bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, std::uint32_t Rop);
bool StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, std::uint32_t Rop);
// Copies the source block (stretched to the destination's size) where the
// mask, taken from (XMask, YMask) at the source's size, is black; where it
// is white the destination stays.
bool TransparentStretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc,
                           int WidthSrc, int HeightSrc, HDC Mask, int XMask, int YMask);

// Paths: between BeginPath and EndPath, lines, shapes and text (its glyph
// outlines) are recorded instead of painted; the closed path is then
// stroked with the pen, filled with the brush (alternate fill), or turned
// into a region (freed by the caller), each of which uses it up. The calls
// answer false (PathToRegion null) when there is no path to work on.
bool BeginPath(HDC DC);
bool EndPath(HDC DC);
bool AbortPath(HDC DC);
bool CloseFigure(HDC DC);
bool StrokePath(HDC DC);
bool FillPath(HDC DC);
bool StrokeAndFillPath(HDC DC);
TRegion* PathToRegion(HDC DC);
