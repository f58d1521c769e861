/*
 * Provides colour services, font, pen and brush objects, and the base picture class. System
 * colours come from a two-column table, picked by whether themes are enabled; named colours
 * convert to and from strings; MulDiv scales with rounding. TFont and TPen build their handle on
 * the first Handle() call and drop it in Changed(), so each change forces a rebuild. SetHandle
 * copies a handle's description into the fields and then keeps that handle as its own. Setters end
 * in Changed(), which fires OnChange. TGraphic sends file input and output through its stream
 * methods and compares pictures by their saved bytes when streaming against an ancestor.
 */
#include "framework/graphics/Graphics.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <typeinfo>
#include <utility>

#include "framework/core/Filer.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"
#include "framework/graphics/Themes.h"
#include "framework/graphics/internal/GraphicsQt.h"

// ---------------------------------------------------------------------------
// Colours

namespace {

// The system colours of the classic desktop scheme and of the blue XP scheme
// ("NormalColor"), which is in use while themes are on; indices without a
// colour of their own answer 0.
struct TSchemeColours {
  COLORREF Classic;
  COLORREF Xp;
};

// Indexed by system colour index, 0 to 30. The Xp column is used while themes are enabled.
constexpr std::array<TSchemeColours, 31> kSystemColours = {{
    {RGB(212, 208, 200),  RGB(212, 208, 200)},   // scroll bar
    {RGB(58, 110, 165),   RGB(0, 78, 152)},      // desktop
    {RGB(10, 36, 106),    RGB(0, 84, 227)},      // active caption
    {RGB(128, 128, 128),  RGB(122, 150, 223)},   // inactive caption
    {RGB(212, 208, 200),  RGB(255, 255, 255)},   // menu
    {RGB(255, 255, 255),  RGB(255, 255, 255)},   // window
    {RGB(0, 0, 0),        RGB(0, 0, 0)},         // window frame
    {RGB(0, 0, 0),        RGB(0, 0, 0)},         // menu text
    {RGB(0, 0, 0),        RGB(0, 0, 0)},         // window text
    {RGB(255, 255, 255),  RGB(255, 255, 255)},   // caption text
    {RGB(212, 208, 200),  RGB(212, 208, 200)},   // active border
    {RGB(212, 208, 200),  RGB(212, 208, 200)},   // inactive border
    {RGB(128, 128, 128),  RGB(128, 128, 128)},   // application workspace
    {RGB(10, 36, 106),    RGB(49, 106, 197)},    // highlight
    {RGB(255, 255, 255),  RGB(255, 255, 255)},   // highlight text
    {RGB(212, 208, 200),  RGB(236, 233, 216)},   // button face
    {RGB(128, 128, 128),  RGB(172, 168, 153)},   // button shadow
    {RGB(128, 128, 128),  RGB(172, 168, 153)},   // grey text
    {RGB(0, 0, 0),        RGB(0, 0, 0)},         // button text
    {RGB(212, 208, 200),  RGB(216, 228, 248)},   // inactive caption text
    {RGB(255, 255, 255),  RGB(255, 255, 255)},   // button highlight
    {RGB(64, 64, 64),     RGB(113, 111, 100)},   // 3D dark shadow
    {RGB(212, 208, 200),  RGB(241, 239, 226)},   // 3D light
    {RGB(0, 0, 0),        RGB(0, 0, 0)},         // info text
    {RGB(255, 255, 225),  RGB(255, 255, 225)},   // info background
    {RGB(0, 0, 0),        RGB(0, 0, 0)},         // (unused)
    {RGB(0, 0, 128),      RGB(0, 0, 128)},       // hot light
    {RGB(166, 202, 240),  RGB(61, 149, 255)},    // gradient active caption
    {RGB(192, 192, 192),  RGB(157, 185, 235)},   // gradient inactive caption
    {RGB(10, 36, 106),    RGB(49, 106, 197)},    // menu highlight
    {RGB(212, 208, 200),  RGB(236, 233, 216)},   // menu bar
}};

struct TColorName {
  TColor Color;
  const char* Name;
};

// Lookups take the first entry that matches, so order decides which name a colour gets. Names are
// matched without regard to case.
constexpr TColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
};

}  // namespace

// Any index outside the table answers 0.
COLORREF GetSysColor(int index) {
  if (index < 0 || index >= static_cast<int>(kSystemColours.size())) return 0;
  const TSchemeColours& colours = kSystemColours[static_cast<std::size_t>(index)];
  return ThemeServices()->ThemesEnabled() ? colours.Xp : colours.Classic;
}

// A colour whose top byte is 0xFF names a system colour by its low byte, e.g. 0xFF00000F looks up
// index 15 (button face). Any other colour comes back unchanged.
TColor ColorToRGB(TColor color) {
  if ((static_cast<std::uint32_t>(color) & 0xFF000000u) == 0xFF000000u)
    return static_cast<TColor>(GetSysColor(color & 0xFF));
  return color;
}

String ColorToString(TColor color) {
  for (const TColorName& entry : kColorNames)
    if (entry.Color == color) return entry.Name;
  // A colour without a name is written as "$" and 8 hex digits, e.g. 0x00123456 gives "$00123456".
  return "$" + IntToHex(static_cast<std::uint32_t>(color), 8);
}

const TIdentMap& ColorIdents() {
  // Built once, on the first call, from the same table as the name lookups.
  static const TIdentMap idents = [] {
    TIdentMap map;
    for (const TColorName& entry : kColorNames) map.push_back({entry.Color, entry.Name});
    return map;
  }();
  return idents;
}

TColor StringToColor(const String& text) {
  for (const TColorName& entry : kColorNames)
    if (SameText(entry.Name, text)) return entry.Color;
  // Text that matches no name is read as a number by StrToInt64.
  return static_cast<TColor>(StrToInt64(text));
}

// Computes a * b / c, rounding halves away from zero, with a 64-bit product so the multiplication
// cannot overflow. Example: MulDiv(10, 72, 96) = (720 + 48) / 96 = 8, and MulDiv(-10, 72, 96) =
// -8. A c of 0 answers -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const long long half = std::llabs(c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const long long magnitude = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// ---------------------------------------------------------------------------
// Fonts, pens and brushes

void TGraphicsObject::Changed() {
  Fire(OnChange, this);
}

TFont::TFont() = default;
TFont::~TFont() = default;

// A font streams whole (name, height, colour...) wherever a control stores
// one; the size in points follows from the height and is not stored. Its
// style is written even when empty, so that a font which starts bold (a
// header's, say) and is made plain reads back plain.
const TMetaClass* TFont::StaticClass() {
  // Charset, Orientation, Pitch and Quality are left out of the stream when they hold their
  // defaults. Size is never stored.
  static const TMetaClass Class = DeclareClass<TFont, TGraphicsObject>({
      Published("Charset", &TFont::Charset, &TFont::SetCharset)
          .Idents({{ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
                   {SYMBOL_CHARSET, "SYMBOL_CHARSET"}})
          .Default(DEFAULT_CHARSET),
      Published("Color", &TFont::Color, &TFont::SetColor).Idents(ColorIdents()),
      Published("Height", &TFont::Height, &TFont::SetHeight),
      Published("Name", &TFont::Name, &TFont::SetName),
      Published("Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0),
      Published("Pitch", &TFont::Pitch, &TFont::SetPitch)
          .Names({"fpDefault", "fpVariable", "fpFixed"})
          .Default(fpDefault),
      Published("Quality", &TFont::Quality, &TFont::SetQuality)
          .Names({"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased", "fqClearType",
                  "fqClearTypeNatural"})
          .Default(fqDefault),
      Published("Size", &TFont::Size, &TFont::SetSize).Stored(false),
      Published("Style", &TFont::Style, &TFont::SetStyle)
          .Names({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}),
  });
  return &Class;
}

// A brush streams its colour and style wherever an object stores one; its
// pattern bitmap is not its own and does not travel with it.
const TMetaClass* TBrush::StaticClass() {
  static const TMetaClass Class = DeclareClass<TBrush, TGraphicsObject>({
      Published("Color", &TBrush::Color, &TBrush::SetColor).Idents(ColorIdents()).Default(clWhite),
      Published("Style", &TBrush::Style, &TBrush::SetStyle)
          .Names({"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
                  "bsDiagCross"})
          .Default(bsSolid),
  });
  return &Class;
}

// The caller owns the handle and frees it with DeleteObject.
HFONT CreateFontIndirect(const LOGFONT& LogFont) { return new TFontHandle{LogFont}; }

bool DeleteObject(HFONT Font) {
  delete Font;
  // Deleting a null pointer does nothing in C++; the call then answers false.
  return Font != nullptr;
}

bool GetObject(HFONT Font, LOGFONT& LogFont) {
  if (!Font) return false;
  LogFont = Font->LogFont;
  return true;
}

void TFont::Changed() {
  // Dropping the handle makes the next Handle() call rebuild it from the new fields.
  FHandle.reset();
  TGraphicsObject::Changed();
}

// The font owns the returned handle; it stays valid until the next change or SetHandle.
HFONT TFont::Handle() {
  if (!FHandle) {
    LOGFONT lf;
    lf.lfHeight = FHeight;
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    // Draft, Proof and any other quality map to DEFAULT_QUALITY. ClearTypeNatural maps to plain
    // CLEARTYPE_QUALITY.
    lf.lfQuality = FQuality == fqAntialiased ? ANTIALIASED_QUALITY
                   : FQuality == fqNonAntialiased ? NONANTIALIASED_QUALITY
                   : FQuality == fqClearType || FQuality == fqClearTypeNatural ? CLEARTYPE_QUALITY
                                                                                : DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    lf.lfFaceName = FName;
    FHandle = std::make_unique<TFontHandle>(TFontHandle{lf});
  }
  return FHandle.get();
}

// An empty face name or a height of 0 keeps the font's current value. The colour is not in a
// LOGFONT and is kept. Bold means a weight of at least FW_BOLD, and the pitch comes from the low
// two bits.
void TFont::SetHandle(HFONT Value) {
  if (!Value || Value == FHandle.get()) return;
  const LOGFONT& lf = Value->LogFont;
  if (!lf.lfFaceName.empty()) FName = lf.lfFaceName;
  if (lf.lfHeight != 0) FHeight = lf.lfHeight;
  FStyle = {};
  if (lf.lfWeight >= FW_BOLD) FStyle.Include(fsBold);
  if (lf.lfItalic) FStyle.Include(fsItalic);
  if (lf.lfUnderline) FStyle.Include(fsUnderline);
  if (lf.lfStrikeOut) FStyle.Include(fsStrikeOut);
  FCharset = lf.lfCharSet;
  FOrientation = lf.lfEscapement;
  const int pitch = lf.lfPitchAndFamily & 3;
  FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
  FQuality = lf.lfQuality == ANTIALIASED_QUALITY       ? fqAntialiased
             : lf.lfQuality == NONANTIALIASED_QUALITY ? fqNonAntialiased
             : lf.lfQuality == CLEARTYPE_QUALITY      ? fqClearType
                                                      : fqDefault;
  // Changed comes first because it clears FHandle; Value is adopted afterwards and from then on is
  // owned and deleted by the font.
  Changed();
  FHandle.reset(Value);
}

void TFont::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TFont*>(Source);
  // Sources that are not fonts go to TPersistent::AssignFrom.
  if (!other) return TPersistent::AssignFrom(Source);
  FName = other->FName;
  FHeight = other->FHeight;
  FColor = other->FColor;
  FStyle = other->FStyle;
  FPitch = other->FPitch;
  FCharset = other->FCharset;
  FOrientation = other->FOrientation;
  FQuality = other->FQuality;
  Changed();
}

void TFont::SetName(const String& Value) {
  if (ChangeField(FName, Value)) Changed();
}
// Points are -height * 72 / pixels per inch. Example: a height of -16 at 96 gives 12, and
// SetSize(12) sets a height of -16.
int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }
void TFont::SetHeight(int Value) {
  if (ChangeField(FHeight, Value)) Changed();
}
void TFont::SetColor(TColor Value) {
  if (ChangeField(FColor, Value)) Changed();
}
void TFont::SetStyle(TFontStyles Value) {
  if (ChangeField(FStyle, Value)) Changed();
}
void TFont::SetPitch(TFontPitch Value) {
  if (ChangeField(FPitch, Value)) Changed();
}
void TFont::SetCharset(TFontCharset Value) {
  if (ChangeField(FCharset, Value)) Changed();
}
void TFont::SetOrientation(int Value) {
  if (ChangeField(FOrientation, Value)) Changed();
}
void TFont::SetQuality(TFontQuality Value) {
  if (ChangeField(FQuality, Value)) Changed();
}

HPEN CreatePen(unsigned Style, int Width, COLORREF Color) {
  // Widths above 1 make a geometric pen, and widths below 1 become 1. The colour's top byte is
  // dropped.
  const unsigned kind = Width > 1 ? PS_GEOMETRIC : PS_COSMETIC;
  return new TPenHandle{(Style & PS_STYLE_MASK) | kind, std::max(Width, 1), Color & 0xFFFFFF};
}

HPEN ExtCreatePen(unsigned PenStyle, unsigned Width, const LOGBRUSH& Brush, unsigned StyleCount, const unsigned*) {
  // Only solid or null brushes without a custom dash pattern are accepted; anything else answers
  // null.
  if (StyleCount != 0 || (Brush.lbStyle != BS_SOLID && Brush.lbStyle != BS_NULL)) return nullptr;
  // A null brush turns the style into PS_NULL but keeps the type, end-cap and join bits.
  const unsigned style = Brush.lbStyle == BS_NULL ? (PenStyle & ~PS_STYLE_MASK) | PS_NULL : PenStyle;
  // A cosmetic pen is always 1 pixel wide, whatever Width asks.
  const int width = (PenStyle & PS_TYPE_MASK) == PS_GEOMETRIC ? static_cast<int>(Width) : 1;
  return new TPenHandle{style, std::max(width, 1), Brush.lbColor & 0xFFFFFF};
}

bool DeleteObject(HPEN Pen) {
  delete Pen;
  return Pen != nullptr;
}

TPen::TPen() = default;
TPen::~TPen() = default;

void TPen::Changed() {
  FHandle.reset();
  TGraphicsObject::Changed();
}

// A property set on the pen makes an ordinary pen of it again.
void TPen::PropertyChanged() {
  // Restores round end caps and joins, dropping any geometry taken over from SetHandle.
  FGeometry = PS_ENDCAP_ROUND | PS_JOIN_ROUND;
  Changed();
}

HPEN TPen::Handle() {
  if (!FHandle) {
    const unsigned kind = FWidth > 1 ? PS_GEOMETRIC : PS_COSMETIC;
    // psClear becomes PS_NULL. Every other style's enum value is used as the PS style number.
    const unsigned style = FStyle == psClear ? PS_NULL : static_cast<unsigned>(FStyle);
    FHandle = std::make_unique<TPenHandle>(
        TPenHandle{style | kind | FGeometry, FWidth, static_cast<COLORREF>(ColorToRGB(FColor))});
  }
  return FHandle.get();
}

void TPen::SetHandle(HPEN Value) {
  if (!Value || Value == FHandle.get()) return;
  const unsigned style = Value->Style & PS_STYLE_MASK;
  FColor = static_cast<TColor>(Value->Color);
  FWidth = Value->Width;
  // A style above PS_INSIDEFRAME that is not PS_NULL is read as psSolid.
  FStyle = style == PS_NULL ? psClear : style <= PS_INSIDEFRAME ? static_cast<TPenStyle>(style) : psSolid;
  // Only the end-cap and join bits are kept from the handle's style, and only until the next
  // property set.
  FGeometry = Value->Style & (PS_ENDCAP_MASK | PS_JOIN_MASK);
  Changed();
  FHandle.reset(Value);
}

void TPen::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TPen*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  FColor = other->FColor;
  FWidth = other->FWidth;
  FStyle = other->FStyle;
  FMode = other->FMode;
  FGeometry = other->FGeometry;
  Changed();
}

void TPen::SetColor(TColor Value) {
  if (ChangeField(FColor, Value)) PropertyChanged();
}

void TPen::SetWidth(int Value) {
  // A negative width is ignored.
  if (FWidth == Value || Value < 0) return;
  FWidth = Value;
  PropertyChanged();
}

void TPen::SetStyle(TPenStyle Value) {
  if (ChangeField(FStyle, Value)) PropertyChanged();
}

void TPen::SetMode(TPenMode Value) {
  // The mode is not part of the geometry, so it calls Changed and keeps the end caps and joins.
  if (ChangeField(FMode, Value)) Changed();
}

void TBrush::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TBrush*>(Source);
  if (!other) return TPersistent::AssignFrom(Source);
  FColor = other->FColor;
  FStyle = other->FStyle;
  // Only the pointer is copied; the bitmap belongs to neither brush.
  FBitmap = other->FBitmap;
  Changed();
}

void TBrush::SetColor(TColor Value) {
  // A colour asks for a solid brush again, as it does in the classic canvas,
  // even when it is the colour the brush already has.
  if (FColor == Value && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (ChangeField(FStyle, Value)) Changed();
}

void TBrush::SetBitmap(TBitmap* Value) {
  if (FBitmap == Value) return;
  FBitmap = Value;
  Changed();
}

// ---------------------------------------------------------------------------
// Pictures

void TGraphic::SetTransparent(bool Value) {
  if (ChangeField(FTransparent, Value)) Changed();
}

void TGraphic::Changed() {
  FModified = true;
  Fire(OnChange, this);
}

void TGraphic::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead);
  // The file's size is checked against the binary bound before the stream is read.
  CheckFileSize(stream, ReadBound::Binary);
  ReadIntoMemory(FileName, [&] { LoadFromStream(&stream); });
}

void TGraphic::SaveToFile(const String& FileName) const {
  // The whole picture is written to memory first, so the file is not touched unless SaveToStream
  // returns.
  TMemoryStream stream;
  SaveToStream(&stream);
  stream.SaveToFile(FileName);
}

const TMetaClass* TGraphic::StaticClass() {
  static const TMetaClass Class = DeclareClass<TGraphic, TPersistent>();
  return &Class;
}

namespace {

String SavedBytes(const TGraphic& Graphic) {
  TMemoryStream stream;
  Graphic.SaveToStream(&stream);
  // Rewinds the stream so the bytes just written can be read back.
  stream.SetPosition(0);
  return stream.ReadString(stream.Size());
}

}  // namespace

bool TGraphic::SameContent(const TGraphic* Other) const {
  // Pictures of different dynamic types never match. The same object matches without being
  // serialised.
  if (!Other || typeid(*Other) != typeid(*this)) return false;
  return Other == this || SavedBytes(*this) == SavedBytes(*Other);
}

void TGraphic::DefineProperties(TFiler* Filer) {
  const auto* ancestor = dynamic_cast<const TGraphic*>(Filer->Ancestor());
  // Against an ancestor, the data is written only when it differs; an ancestor that is not a
  // TGraphic casts to null and therefore always differs. Without an ancestor, the data is written
  // whenever the picture is not empty.
  const bool hasData = Filer->Ancestor() ? !SameContent(ancestor) : !Empty();
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* Stream) { LoadFromStream(Stream); },
      [this](TStream* Stream) { SaveToStream(Stream); }, hasData);
}
