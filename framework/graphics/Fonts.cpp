// The Qt side of fonts: the GUI application object text needs, the font
// files the Windows family names stand for, and the metrics of a 96-dpi
// desktop.

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QGuiApplication>
#include <QRawFont>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "framework/core/EventLoop.h"
#include "framework/core/internal/ApplicationObject.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/internal/BoundedCache.h"
#include "framework/graphics/internal/GraphicsQt.h"

// ---------------------------------------------------------------------------
// The application object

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

// The framework paints in 96-dpi pixels; a screen's scale factor is rounded
// to a whole number (halves down) so that every logical pixel covers whole
// device pixels. That holds for the factor a user sets in QT_SCALE_FACTOR
// too, which Qt itself would use as it stands.
void ChooseScaleFactorPolicy() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  if (!factor || !*factor) return;
  const double value = std::atof(factor);
  if (value <= 0) return;
  const double whole = std::max(1.0, std::ceil(value - 0.5));
  if (whole != value) qputenv("QT_SCALE_FACTOR", QByteArray::number(static_cast<int>(whole)));
}

}  // namespace

void SetGuiApplicationMaker(std::function<void()> Maker) { GuiApplicationMaker() = std::move(Maker); }

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  ChooseScaleFactorPolicy();
  if (GuiApplicationMaker()) return GuiApplicationMaker()();
  MakeApplicationObject<QGuiApplication>();
}

// ---------------------------------------------------------------------------
// Font files and families

namespace {

// Font files that Debian installs outside the desktop's font folders (or
// that a desktop may not look at): registered with Qt's font database before
// the first font is resolved.
struct TFontFolder {
  const char* Path;
  std::initializer_list<const char*> Files;
};

const TFontFolder kFontFolders[] = {
    {"/usr/share/wine/fonts/",
     {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf", "marlett.ttf", "symbol.ttf", "wingding.ttf"}},
    {"/usr/share/fonts/truetype/liberation2/",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
      "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf", "LiberationMono-Regular.ttf",
      "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf"}},
};

void RegisterFontFiles() {
  static const bool registered = [] {
    EnsureGuiApplication();
    for (const TFontFolder& folder : kFontFolders) {
      for (const char* file : folder.Files) QFontDatabase::addApplicationFont(QString(folder.Path) + file);
    }
    return true;
  }();
  (void)registered;
}

bool FamilyInstalled(const String& family) {
  RegisterFontFiles();
  return QFontDatabase::hasFamily(ToQString(family));
}

struct TFamilyMap {
  const char* WindowsName;
  const char* Family;  // the installed family that has the same metrics
  bool Listed;         // named among the screen's fonts, as a desktop of its own
};

constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kMono = "DejaVu Sans Mono";
constexpr const char* kSerif = "DejaVu Serif";

// Tahoma, MS Sans Serif and the symbol fonts are themselves installed (from
// Wine's fonts); the others resolve to a family with their metrics, DejaVu
// when there is none.
constexpr TFamilyMap kFamilies[] = {
    {"Arial", "Liberation Sans", true}, {"Times New Roman", "Liberation Serif", true},
    {"Courier New", "Liberation Mono", true}, {"Verdana", kSans, true}, {"Helvetica", "Liberation Sans", false},
    {"Times", "Liberation Serif", false}, {"Courier", "Liberation Mono", false},
    {"Microsoft Sans Serif", "Tahoma", false}, {"MS Shell Dlg", "Tahoma", false},
    {"MS Shell Dlg 2", "Tahoma", false}, {"Segoe UI", "Tahoma", false}, {"Trebuchet MS", kSans, false},
    {"Lucida Sans Unicode", kSans, false}, {"Small Fonts", kSans, false}, {"System", kSans, false},
    {"Lucida Console", kMono, false}, {"Consolas", kMono, false}, {"Fixedsys", kMono, false},
    {"Terminal", kMono, false}, {"Georgia", kSerif, false}, {"MS Serif", kSerif, false},
};

// The DejaVu family of the same kind, for a family that is not installed.
const char* Fallback(const String& family) {
  if (family == "Liberation Mono") return kMono;
  if (family == "Liberation Serif") return kSerif;
  return kSans;
}

String MappedFamily(const String& Name) {
  for (const TFamilyMap& entry : kFamilies)
    if (SameText(entry.WindowsName, Name)) return entry.Family;
  return Name;
}

}  // namespace

String SubstituteFontName(const String& Name) {
  static std::map<String, String> substitutes;
  const String key = UpperCase(Name);
  const auto known = substitutes.find(key);
  if (known != substitutes.end()) return known->second;
  const String family = MappedFamily(Name);
  const String installed = !family.empty() && FamilyInstalled(family)
                               ? FromQString(QFontInfo(QFont(ToQString(family))).family())
                               : String(Fallback(family));
  return substitutes.emplace(key, installed).first->second;
}

std::vector<String> FontNames() {
  RegisterFontFiles();
  std::vector<String> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(FromQString(family));
  for (const TFamilyMap& entry : kFamilies)
    if (entry.Listed && !FamilyInstalled(entry.WindowsName)) names.push_back(entry.WindowsName);
  return names;
}

// ---------------------------------------------------------------------------
// Qt fonts and their metrics

namespace {

// A bitmap family has one size Qt can use; asked for another, the text comes
// in Tahoma, which stands in for it at every size.
bool ServesPixelSize(const QString& family, int pixels) {
  static std::map<std::pair<QString, int>, bool> served;
  const auto key = std::make_pair(family, pixels);
  const auto known = served.find(key);
  if (known != served.end()) return known->second;
  bool serves = QFontDatabase::isScalable(family);
  if (!serves) {
    QFont strike(family);
    strike.setPixelSize(pixels);
    const QFontMetrics metrics(strike);
    serves = std::abs(pixels - (metrics.ascent() + metrics.descent() - 2)) <= 1;
  }
  return served.emplace(key, serves).first->second;
}

bool HasBoldFace(const QString& family) {
  static std::map<QString, bool> known;
  const auto found = known.find(family);
  if (found != known.end()) return found->second;
  bool bold = false;
  for (const QString& style : QFontDatabase::styles(family)) bold = bold || QFontDatabase::weight(family, style) >= QFont::Bold;
  return known.emplace(family, bold).first->second;
}

quint16 TableWord(const QByteArray& table, int offset) {
  return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(table.constData()) + offset);
}

TFontCellMetrics MeasureCell(const QFont& font) {
  const QFontMetrics metrics(font);
  TFontCellMetrics cell{metrics.ascent(), metrics.descent()};
  // Outline fonts: the cell of the classic text calls spans the font's
  // Windows ascent and descent, which Qt's metrics do not use.
  if (const std::optional<TFontWindowsMetrics> windows = WindowsMetrics(font)) {
    cell.Ascent = static_cast<int>(std::lround(windows->Ascent));
    cell.Descent = static_cast<int>(std::lround(windows->Descent));
  }
  return cell;
}

}  // namespace

std::optional<TFontWindowsMetrics> WindowsMetrics(const QFont& Font) {
  const QRawFont raw = QRawFont::fromFont(Font);
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray head = raw.fontTable("head");
  const QByteArray hhea = raw.fontTable("hhea");
  if (!raw.isValid() || os2.size() < 78 || head.size() < 20 || !QFontDatabase::isScalable(QFontInfo(Font).family()))
    return std::nullopt;
  const qreal scale = raw.pixelSize() / std::max<quint16>(1, TableWord(head, 18));
  const qreal lineGap = hhea.size() >= 10 ? static_cast<qint16>(TableWord(hhea, 8)) * scale : 0;
  return TFontWindowsMetrics{TableWord(os2, 74) * scale, TableWord(os2, 76) * scale, std::max<qreal>(0, lineGap)};
}

TFontCellMetrics CellMetrics(const QFont& Font) {
  static QHash<QFont, TFontCellMetrics> cache;
  const auto found = cache.constFind(Font);
  if (found != cache.cend()) return *found;
  return *cache.insert(Font, MeasureCell(Font));
}

// Qt leaves the optional ligatures out of text it spaces, and spacing at 100
// per cent spaces it without moving a glyph; the letters of scripts that must
// join are shaped all the same.
void KeepLettersApart(QFont& Font) { Font.setLetterSpacing(QFont::PercentageSpacing, 100); }

// The captions a program shows are few: each is measured once per font.
int TextAdvance(const QFont& Font, const QString& Text) {
  static TBoundedCache<std::pair<QFont, QString>, int> advances(4096);
  return advances.Get({Font, Text}, [&] { return QFontMetrics(Font).horizontalAdvance(Text); });
}

namespace {

QFont MakeQFont(const TFont& Font) {
  RegisterFontFiles();
  QString family = ToQString(SubstituteFontName(Font.Name()));
  QFont font(family);
  int pixels = Font.Height();
  // A positive height is the cell height (ascent plus descent); scale it to
  // the character height Qt works with.
  if (pixels > 0) {
    font.setPixelSize(100);
    const TFontCellMetrics cell = CellMetrics(font);
    pixels = std::max(1, static_cast<int>(std::lround(pixels * 100.0 / (cell.Ascent + cell.Descent))));
  } else {
    pixels = pixels == 0 ? 11 : -pixels;
  }
  if (!ServesPixelSize(family, pixels)) font.setFamily(ToQString(SubstituteFontName("Tahoma")));
  font.setPixelSize(pixels);
  font.setBold(Font.Style().Contains(fsBold));
  // The pixel that widens emboldened characters keeps them apart too.
  if (SynthesizedBold(font)) font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  else KeepLettersApart(font);
  font.setItalic(Font.Style().Contains(fsItalic));
  font.setUnderline(Font.Style().Contains(fsUnderline));
  font.setStrikeOut(Font.Style().Contains(fsStrikeOut));
  if (Font.Pitch() == fpFixed) font.setFixedPitch(true);
  const bool smooth = Font.Quality() == fqAntialiased || Font.Quality() == fqClearType ||
                      Font.Quality() == fqClearTypeNatural;
  font.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
  font.setKerning(false);
  // Glyphs hinted to whole pixels, as the classic text calls draw them, on
  // every screen (Qt hints less by default on a scaled one).
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// What a Qt font is made from: the font's own fields.
struct TQFontKey {
  String Name;
  int Height = 0;
  std::uint64_t Style = 0;
  TFontPitch Pitch = fpDefault;
  TFontQuality Quality = fqDefault;
  bool operator==(const TQFontKey&) const = default;
};

size_t qHash(const TQFontKey& Key, size_t Seed = 0) noexcept {
  return qHashMulti(Seed, QByteArrayView(Key.Name.data(), static_cast<qsizetype>(Key.Name.size())), Key.Height,
                    Key.Style, static_cast<int>(Key.Pitch), static_cast<int>(Key.Quality));
}

}  // namespace

// Every step of the translation is fixed for the run (the families and their
// sizes are looked up once), so the Qt font depends on the font's own fields
// alone; a program uses a handful of fonts, but each control asks for one.
QFont ToQFont(const TFont& Font) {
  static TBoundedCache<TQFontKey, QFont> fonts(256);
  return fonts.Get({Font.Name(), Font.Height(), Font.Style().Bits(), Font.Pitch(), Font.Quality()},
                   [&] { return MakeQFont(Font); });
}

namespace {

QFont Scalable(QFont Font) {
  if (QFontDatabase::isScalable(QFontInfo(Font).family())) return Font;
  Font.setFamily(ToQString(SubstituteFontName("Tahoma")));
  KeepLettersApart(Font);
  return Font;
}

}  // namespace

QFont ToScreenQFont(const TFont& Font) {
  const QFont font = ToQFont(Font);
  return qApp && qApp->devicePixelRatio() > 1 ? Scalable(font) : font;
}

QFont ToOutlineQFont(const TFont& Font) { return Scalable(ToQFont(Font)); }

bool SynthesizedBold(const QFont& Font) {
  return Font.bold() && !QFontDatabase::isScalable(Font.family()) && !HasBoldFace(Font.family());
}
