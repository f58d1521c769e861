#include "framework/graphics/Graphics.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "framework/core/EventLoop.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"
#include "framework/core/internal/ApplicationObject.h"
#include "framework/graphics/internal/GraphicsQt.h"

// ---------------------------------------------------------------------------
// Colours

namespace {

// The classic desktop scheme; indices without a colour of their own answer 0.
constexpr std::array<COLORREF, 31> kClassicPalette = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3D dark shadow
    RGB(212, 208, 200),  // 3D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(0, 0, 0),        // (unused)
    RGB(0, 0, 128),      // hot light
    RGB(166, 202, 240),  // gradient active caption
    RGB(192, 192, 192),  // gradient inactive caption
    RGB(10, 36, 106),    // menu highlight
    RGB(212, 208, 200),  // menu bar
};

struct TColorName {
  TColor Color;
  const char* Name;
};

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

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= static_cast<int>(kClassicPalette.size())) return 0;
  return kClassicPalette[static_cast<std::size_t>(index)];
}

TColor ColorToRGB(TColor color) {
  if ((static_cast<std::uint32_t>(color) & 0xFF000000u) == 0xFF000000u)
    return static_cast<TColor>(GetSysColor(color & 0xFF));
  return color;
}

String ColorToString(TColor color) {
  for (const TColorName& entry : kColorNames)
    if (entry.Color == color) return entry.Name;
  return "$" + IntToHex(static_cast<std::uint32_t>(color), 8);
}

TColor StringToColor(const String& text) {
  for (const TColorName& entry : kColorNames)
    if (SameText(entry.Name, text)) return entry.Color;
  return static_cast<TColor>(StrToInt64(text));
}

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
  if (OnChange) OnChange(this);
}

TFont::TFont() = default;
TFont::~TFont() = default;

HFONT CreateFontIndirect(const LOGFONT& LogFont) { return new TFontHandle{LogFont}; }

bool DeleteObject(HFONT Font) {
  delete Font;
  return Font != nullptr;
}

bool GetObject(HFONT Font, LOGFONT& LogFont) {
  if (!Font) return false;
  LogFont = Font->LogFont;
  return true;
}

void TFont::Changed() {
  FHandle.reset();
  TGraphicsObject::Changed();
}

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
  Changed();
  FHandle.reset(Value);
}

void TFont::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TFont*>(Source);
  if (!other) return TPersistent::Assign(Source);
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

void TPen::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TPen*>(Source);
  if (!other) return TPersistent::Assign(Source);
  FColor = other->FColor;
  FWidth = other->FWidth;
  FStyle = other->FStyle;
  FMode = other->FMode;
  Changed();
}

void TPen::SetColor(TColor Value) {
  if (ChangeField(FColor, Value)) Changed();
}

void TPen::SetWidth(int Value) {
  if (FWidth == Value || Value < 0) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (ChangeField(FStyle, Value)) Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (ChangeField(FMode, Value)) Changed();
}

void TBrush::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TBrush*>(Source);
  if (!other) return TPersistent::Assign(Source);
  FColor = other->FColor;
  FStyle = other->FStyle;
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
  if (ChangeField(FBitmap, Value)) Changed();
}

// ---------------------------------------------------------------------------
// Pictures

void TGraphic::SetTransparent(bool Value) {
  if (ChangeField(FTransparent, Value)) Changed();
}

void TGraphic::Changed() {
  FModified = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& FileName) const {
  TMemoryStream stream;
  SaveToStream(&stream);
  stream.SaveToFile(FileName);
}

// ---------------------------------------------------------------------------
// Qt side of fonts

namespace {

std::function<void()>& GuiApplicationMaker() {
  static std::function<void()> maker;
  return maker;
}

// Linked into every program that uses the graphics layer: its application
// object is a GUI one (fonts and text need it), even when a timer or a posted
// call asks for the event loop first.
const bool kGuiApplicationMaker = [] {
  EventLoop::SetApplicationMaker(EnsureGuiApplication);
  return true;
}();

}  // namespace

void SetGuiApplicationMaker(std::function<void()> Maker) { GuiApplicationMaker() = std::move(Maker); }

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (GuiApplicationMaker()) return GuiApplicationMaker()();
  MakeApplicationObject<QGuiApplication>();
}

namespace {

struct TFamilyMap {
  const char* WindowsName;
  const char* Family;
};

constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kMono = "DejaVu Sans Mono";
constexpr const char* kSerif = "DejaVu Serif";

constexpr TFamilyMap kFamilies[] = {
    {"MS Sans Serif", kSans}, {"Microsoft Sans Serif", kSans}, {"Tahoma", kSans}, {"Verdana", kSans},
    {"Arial", kSans}, {"Segoe UI", kSans}, {"MS Shell Dlg", kSans}, {"MS Shell Dlg 2", kSans},
    {"Trebuchet MS", kSans}, {"Lucida Sans Unicode", kSans}, {"Marlett", kSans}, {"Wingdings", kSans},
    {"Webdings", kSans}, {"Symbol", kSans}, {"Small Fonts", kSans}, {"System", kSans},
    {"Courier New", kMono}, {"Courier", kMono}, {"Lucida Console", kMono}, {"Consolas", kMono},
    {"Fixedsys", kMono}, {"Terminal", kMono}, {"Times New Roman", kSerif}, {"Georgia", kSerif},
    {"MS Serif", kSerif},
};

bool FamilyInstalled(const String& family) {
  EnsureGuiApplication();
  return QFontDatabase::hasFamily(ToQString(family));
}

}  // namespace

String SubstituteFontName(const String& Name) {
  for (const TFamilyMap& entry : kFamilies)
    if (SameText(entry.WindowsName, Name)) return entry.Family;
  if (!Name.empty() && FamilyInstalled(Name)) return Name;
  return kSans;
}

QFont ToQFont(const TFont& Font) {
  EnsureGuiApplication();
  QFont font(ToQString(SubstituteFontName(Font.Name())));
  int pixels = Font.Height();
  // A positive height is the cell height (ascent plus descent); scale it to
  // the character height Qt works with.
  if (pixels > 0) {
    font.setPixelSize(100);
    const QFontMetrics metrics(font);
    pixels = std::max(1, static_cast<int>(std::lround(pixels * 100.0 / (metrics.ascent() + metrics.descent()))));
  } else {
    pixels = pixels == 0 ? 11 : -pixels;
  }
  font.setPixelSize(pixels);
  font.setBold(Font.Style().Contains(fsBold));
  font.setItalic(Font.Style().Contains(fsItalic));
  font.setUnderline(Font.Style().Contains(fsUnderline));
  font.setStrikeOut(Font.Style().Contains(fsStrikeOut));
  if (Font.Pitch() == fpFixed) font.setFixedPitch(true);
  const bool smooth = Font.Quality() == fqAntialiased || Font.Quality() == fqClearType ||
                      Font.Quality() == fqClearTypeNatural;
  font.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
  font.setKerning(false);
  return font;
}
