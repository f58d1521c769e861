// Text on the antialiased surface: hotkey prefixes taken out, paragraphs
// broken into lines that fit, lines that do not fit trimmed, the block
// aligned in the layout rectangle.

#include "framework/graphics/AntiAliasedText.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "framework/graphics/internal/AntiAliasedQt.h"
#include "framework/graphics/internal/GraphicsQt.h"

struct TAaFontFamily {
  QString Family;  // the installed family that draws it
};

struct TAaFont {
  QString Family;
  // Em size in pixels (EmSize × PixelsPerUnit); it is rounded only when FontFor builds the QFont.
  qreal Pixels = 0;
  int Style = AaFontStyleRegular;
};

struct TAaStringFormat {
  int Flags = 0;
  TAaStringAlignment Alignment = TAaStringAlignment::Near;
  TAaStringAlignment LineAlignment = TAaStringAlignment::Near;
  TAaStringTrimming Trimming = TAaStringTrimming::Character;
  TAaHotkeyPrefix Prefix = TAaHotkeyPrefix::None;
};

// ---------------------------------------------------------------------------
// Families, fonts and formats

TAaStatus AaCreateFontFamily(const String& Name, TAaFontFamily*& Family) {
  // Cleared first so that any failure leaves it null. The name must match an entry of FontNames()
  // under SameText, and the family stored is what SubstituteFontName returns for it.
  Family = nullptr;
  return AaGuard([&] {
    const std::vector<String> names = FontNames();
    const bool known = std::any_of(names.begin(), names.end(), [&](const String& n) { return SameText(n, Name); });
    if (!known) return TAaStatus::FontFamilyNotFound;
    auto made = std::make_unique<TAaFontFamily>();
    made->Family = ToQString(SubstituteFontName(Name));
    Family = made.release();
    return TAaStatus::Ok;
  });
}

TAaStatus AaDeleteFontFamily(TAaFontFamily* Family) { return AaFreeObject(Family); }

TAaStatus AaCreateFont(const TAaFontFamily* Family, float EmSize, int Style, TAaUnit Unit, TAaFont*& Font) {
  // Refused without a family or without a positive em size; Unit is not checked here.
  return AaMake(Font, Family && EmSize > 0, [&](TAaFont& made) {
    made.Family = Family->Family;
    made.Pixels = EmSize * PixelsPerUnit(Unit);
    made.Style = Style;
  });
}

TAaStatus AaDeleteFont(TAaFont* Font) { return AaFreeObject(Font); }

TAaStatus AaCreateStringFormat(int Flags, int, TAaStringFormat*& Format) {
  return AaMake(Format, true, [&](TAaStringFormat& made) { made.Flags = Flags; });
}

TAaStatus AaDeleteStringFormat(TAaStringFormat* Format) { return AaFreeObject(Format); }

TAaStatus AaSetStringFormatAlign(TAaStringFormat* Format, TAaStringAlignment Alignment) {
  return AaSetField(Format, &TAaStringFormat::Alignment, Alignment);
}
TAaStatus AaSetStringFormatLineAlign(TAaStringFormat* Format, TAaStringAlignment Alignment) {
  return AaSetField(Format, &TAaStringFormat::LineAlignment, Alignment);
}
TAaStatus AaSetStringFormatTrimming(TAaStringFormat* Format, TAaStringTrimming Trimming) {
  return AaSetField(Format, &TAaStringFormat::Trimming, Trimming);
}
TAaStatus AaSetStringFormatHotkeyPrefix(TAaStringFormat* Format, TAaHotkeyPrefix Prefix) {
  return AaSetField(Format, &TAaStringFormat::Prefix, Prefix);
}

// ---------------------------------------------------------------------------
// Laying text out

namespace {

const QString kEllipsis = QStringLiteral("...");

// Text as shown, with each character's underline mark and the number of
// characters of the given text it takes up to its end.
struct TShownText {
  QString Text;
  std::vector<bool> Marks;
  std::vector<int> SourceEnd;

  // Append grows all three vectors together, so index i names the same character in each.
  void Append(QChar Ch, bool Mark, int End) {
    Text.append(Ch);
    Marks.push_back(Mark);
    SourceEnd.push_back(End);
  }
  // Does not clamp; From and Count must lie inside the text.
  TShownText Mid(qsizetype From, qsizetype Count) const {
    TShownText part;
    for (qsizetype i = From; i < From + Count; ++i)
      part.Append(Text[i], Marks[static_cast<std::size_t>(i)], SourceEnd[static_cast<std::size_t>(i)]);
    return part;
  }
};

// With a prefix mode, an '&' is skipped and the next character is taken in its place. That
// character is marked only under Show and only when it is not another '&', and a trailing lone '&'
// is dropped. SourceEnd still counts the '&': "&File" shows "File" with source ends 2, 3, 4, 5.
TShownText ShownText(const QString& Text, TAaHotkeyPrefix Prefix) {
  TShownText shown;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Prefix != TAaHotkeyPrefix::None && Text[i] == '&') {
      if (++i == Text.size()) break;
      shown.Append(Text[i], Prefix == TAaHotkeyPrefix::Show && Text[i] != '&', static_cast<int>(i + 1));
    } else {
      shown.Append(Text[i], false, static_cast<int>(i + 1));
    }
  }
  return shown;
}

// One line of the layout, where it goes and what it shows.
struct TTextLine {
  TShownText Shown;
  qreal Width = 0;
  QPointF At;  // top-left
};

struct TTextBlock {
  std::vector<TTextLine> Lines;
  qreal LineHeight = 0;
  qreal Ascent = 0;
  int CharactersFitted = 0;
};

bool IsBreak(QChar Ch) { return Ch == '\n' || Ch == '\r'; }

// With no bound (Room 0), Center gives -Used/2 and Far gives -Used, so lines centre on, or end at,
// the layout's edge.
qreal AlignedOffset(qreal Room, qreal Used, TAaStringAlignment Alignment) {
  switch (Alignment) {
    case TAaStringAlignment::Center: return (Room - Used) / 2;
    case TAaStringAlignment::Far: return Room - Used;
    default: return 0;
  }
}

// Keeps the format by reference, so the format must outlive the layout.
class TTextLayout {
public:
  TTextLayout(const QFont& Font, const QPaintDevice* Device, const TAaRectF& Layout, const TAaStringFormat& Format)
      : FFont(Font), FDevice(Device), FMetrics(Font, const_cast<QPaintDevice*>(Device)), FLayout(Layout),
        FFormat(Format) {}

  TTextBlock Arrange(const QString& Text) const {
    const TShownText shown = ShownText(Text, FFormat.Prefix);
    std::vector<TShownText> lines = BreakLines(shown);
    TTextBlock block;
    // Lines are spaced and their baselines placed by the font's Windows
    // metrics, as the text of the classic calls is.
    const std::optional<TFontWindowsMetrics> windows = WindowsMetrics(FFont);
    block.LineHeight = windows ? windows->Ascent + windows->Descent + windows->LineGap : FMetrics.lineSpacing();
    block.Ascent = windows ? windows->Ascent : FMetrics.ascent();
    // Counts whole lines that fit the height: 45 / 15 gives 3, and the 1e-4 lets 44.9999 still
    // give 3. A height of 0 keeps every line, and the clamp keeps at least the first line.
    const std::size_t fitting = FLayout.Height > 0 ? static_cast<std::size_t>(FLayout.Height / block.LineHeight + 1e-4) : lines.size();
    const std::size_t visible = std::clamp<std::size_t>(fitting, 1, lines.size());
    const bool dropped = visible < lines.size();
    lines.resize(visible);
    // Taken before trimming and from the last kept line that has characters, so characters cut
    // from that line still count.
    block.CharactersFitted = dropped ? LastSourceEnd(lines) : static_cast<int>(Text.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      TTextLine line;
      // A line is trimmed as one that more text follows only when it is the last kept line and
      // lines were dropped.
      line.Shown = Trim(lines[i], dropped && i + 1 == lines.size());
      line.Width = Width(line.Shown.Text);
      block.Lines.push_back(line);
    }
    Place(block);
    return block;
  }

  qreal Width(const QString& Text) const { return FMetrics.horizontalAdvance(Text); }
  const QFontMetricsF& Metrics() const { return FMetrics; }

private:
  bool Bounded() const { return FLayout.Width > 0; }
  bool Wraps() const { return Bounded() && !(FFormat.Flags & AaStringFormatNoWrap); }

  static int LastSourceEnd(const std::vector<TShownText>& Lines) {
    for (auto line = Lines.rbegin(); line != Lines.rend(); ++line)
      if (!line->SourceEnd.empty()) return line->SourceEnd.back();
    return 0;
  }

  // Paragraphs (a CR and LF pair is one break), each wrapped into lines.
  std::vector<TShownText> BreakLines(const TShownText& Shown) const {
    // The loop runs up to i == size so that the last paragraph is flushed: "a\n\nb" gives "a", "",
    // "b". A CR LF or LF CR pair is skipped as one break, while CR CR counts as two.
    std::vector<TShownText> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= Shown.Text.size(); ++i) {
      if (i < Shown.Text.size() && !IsBreak(Shown.Text[i])) continue;
      const TShownText paragraph = Shown.Mid(start, i - start);
      for (const TShownText& line : Wrap(paragraph)) lines.push_back(line);
      if (i + 1 < Shown.Text.size() && IsBreak(Shown.Text[i + 1]) && Shown.Text[i + 1] != Shown.Text[i]) ++i;
      start = i + 1;
    }
    return lines;
  }

  std::vector<TShownText> Wrap(const TShownText& Paragraph) const {
    if (!Wraps() || Paragraph.Text.isEmpty()) return {Paragraph};
    QTextLayout layout(Paragraph.Text, FFont, const_cast<QPaintDevice*>(FDevice));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<TShownText> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(FLayout.Width);
      // The line's start and length index the paragraph's shown text, which is the text
      // QTextLayout was given, so Mid keeps marks aligned. Trailing spaces are then removed so
      // they add no width or alignment offset.
      TShownText text = Paragraph.Mid(line.textStart(), line.textLength());
      while (!text.Text.isEmpty() && text.Text.back().isSpace()) text = text.Mid(0, text.Text.size() - 1);
      lines.push_back(text);
    }
    layout.endLayout();
    return lines;
  }

  bool Fits(const QString& Text) const { return !Bounded() || Width(Text) <= FLayout.Width; }

  // The longest start of the line (ending at a word when asked) that fits
  // with Suffix after it.
  TShownText CutToFit(const TShownText& Line, const QString& Suffix, bool AtWord) const {
    // Tries lengths from the whole line downward. With AtWord, a cut is taken only where the next
    // character is a space. For room for "hello w", "hello world" gives "hello" by word and "hello
    // w" by character.
    for (qsizetype keep = Line.Text.size(); keep > 0; --keep) {
      if (AtWord && keep < Line.Text.size() && !Line.Text[keep].isSpace()) continue;
      TShownText head = Line.Mid(0, keep);
      while (!head.Text.isEmpty() && head.Text.back().isSpace()) head = head.Mid(0, head.Text.size() - 1);
      if (!head.Text.isEmpty() && Fits(head.Text + Suffix)) return head;
    }
    // If no word cut fits, a character cut is used; if not even one character fits, the result is
    // empty.
    return AtWord ? CutToFit(Line, Suffix, false) : TShownText{};
  }

  static TShownText WithSuffix(TShownText Head, const QString& Suffix) {
    // Suffix characters are unmarked and repeat the last source end, so they count no characters
    // of the given text.
    for (QChar ch : Suffix) Head.Append(ch, false, Head.SourceEnd.empty() ? 0 : Head.SourceEnd.back());
    return Head;
  }

  // A path keeps its last element and loses characters before it.
  TShownText ShortenPath(const TShownText& Line) const {
    // A separator at index 0 does not count. Characters just before the separator are dropped from
    // the right: "C:\dir\file.txt" first tries "C:\di...\file.txt". If even "..." plus the tail is
    // too wide, an ellipsis follows a character cut.
    const qsizetype separator = std::max(Line.Text.lastIndexOf('\\'), Line.Text.lastIndexOf('/'));
    if (separator > 0) {
      const TShownText tail = Line.Mid(separator, Line.Text.size() - separator);
      for (qsizetype keep = separator - 1; keep >= 0; --keep) {
        TShownText shortened = WithSuffix(Line.Mid(0, keep), kEllipsis);
        for (qsizetype i = 0; i < tail.Text.size(); ++i)
          shortened.Append(tail.Text[i], tail.Marks[static_cast<std::size_t>(i)], tail.SourceEnd[static_cast<std::size_t>(i)]);
        if (Fits(shortened.Text)) return shortened;
      }
    }
    return WithSuffix(CutToFit(Line, kEllipsis, false), kEllipsis);
  }

  // A line wider than the layout, or the last one shown when more text
  // follows, loses what the trimming says.
  TShownText Trim(const TShownText& Line, bool TextFollows) const {
    // Character and Word cut only lines that are too wide. The Ellipsis kinds also mark a last
    // line that fits but has text after it, so "abc" becomes "abc..." if that fits. None runs on
    // unchanged.
    const bool tooWide = !Fits(Line.Text);
    if (!tooWide && !TextFollows) return Line;
    switch (FFormat.Trimming) {
      case TAaStringTrimming::Character: return tooWide ? CutToFit(Line, {}, false) : Line;
      case TAaStringTrimming::Word: return tooWide ? CutToFit(Line, {}, true) : Line;
      case TAaStringTrimming::EllipsisCharacter: return WithSuffix(CutToFit(Line, kEllipsis, false), kEllipsis);
      case TAaStringTrimming::EllipsisWord: return WithSuffix(CutToFit(Line, kEllipsis, true), kEllipsis);
      case TAaStringTrimming::EllipsisPath:
        return tooWide ? ShortenPath(Line) : WithSuffix(CutToFit(Line, kEllipsis, false), kEllipsis);
      default: return Line;
    }
  }

  void Place(TTextBlock& Block) const {
    // The block is aligned down the layout as a whole, and each line is aligned across it by its
    // own width.
    const qreal height = Block.LineHeight * static_cast<qreal>(Block.Lines.size());
    qreal y = FLayout.Y + AlignedOffset(FLayout.Height, height, FFormat.LineAlignment);
    for (TTextLine& line : Block.Lines) {
      line.At = QPointF(FLayout.X + AlignedOffset(FLayout.Width, line.Width, FFormat.Alignment), y);
      y += Block.LineHeight;
    }
  }

  QFont FFont;
  const QPaintDevice* FDevice;
  QFontMetricsF FMetrics;
  TAaRectF FLayout;
  const TAaStringFormat& FFormat;
};

// Sized in whole pixels, which is what the glyphs are drawn at whatever the
// device's resolution.
QFont FontFor(const TAaFont& Font, TAaTextRenderingHint Hint) {
  QFont font(Font.Family);
  // Rounded to the nearest pixel with a minimum of 1: 10.6 gives 11, and 0.3 gives 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(Font.Pixels))));
  font.setBold(Font.Style & AaFontStyleBold);
  font.setItalic(Font.Style & AaFontStyleItalic);
  font.setUnderline(Font.Style & AaFontStyleUnderline);
  font.setStrikeOut(Font.Style & AaFontStyleStrikeout);
  font.setKerning(false);
  const bool singleBit =
      Hint == TAaTextRenderingHint::SingleBitPerPixel || Hint == TAaTextRenderingHint::SingleBitPerPixelGridFit;
  font.setStyleStrategy(singleBit ? QFont::NoAntialias : QFont::PreferAntialias);
  KeepLettersApart(font);
  const bool gridFit = Hint == TAaTextRenderingHint::SingleBitPerPixelGridFit ||
                       Hint == TAaTextRenderingHint::AntiAliasGridFit ||
                       Hint == TAaTextRenderingHint::ClearTypeGridFit;
  // Grid-fit hints ask for full hinting, other non-default hints ask for none, and SystemDefault
  // leaves the font's preference unchanged.
  if (Hint != TAaTextRenderingHint::SystemDefault)
    font.setHintingPreference(gridFit ? QFont::PreferFullHinting : QFont::PreferNoHinting);
  return font;
}

// The text a call names: Length bytes of Text, all of it for -1; null when
// Length is out of range.
std::optional<QString> TextOf(const String& Text, int Length) {
  // Length counts String elements before conversion. Any other negative value, or a length past
  // the end, gives null, which WithLayout reports as InvalidParameter.
  if (Length < -1 || Length > static_cast<int>(Text.size())) return std::nullopt;
  return ToQString(Length < 0 ? Text : Text.substr(0, static_cast<std::size_t>(Length)));
}

// Lays the text out for the surface and hands it to Use.
template <typename Use>
TAaStatus WithLayout(TAaGraphics* Graphics, const String& Text, int Length, const TAaFont* Font,
                     const TAaRectF& Layout, const TAaStringFormat* Format, Use&& Body) {
  const std::optional<QString> text = TextOf(Text, Length);
  if (!Graphics || !Font || !text) return TAaStatus::InvalidParameter;
  return AaGuard([&] {
    // A null format means the defaults. This copy lives until Body returns, which the layout's
    // reference to it needs.
    const TAaStringFormat format = Format ? *Format : TAaStringFormat{};
    const QPaintDevice& device = *TCanvasAccess::Painter(*Graphics->Canvas).device();
    const QFont font = FontFor(*Font, Graphics->TextHint);
    const TTextLayout layout(font, &device, Layout, format);
    // Empty text skips Arrange, so there is nothing to draw and the measured box is empty at
    // Layout's corner.
    Body(font, layout, text->isEmpty() ? TTextBlock{} : layout.Arrange(*text), format);
    return TAaStatus::Ok;
  });
}

void DrawLine(TAaPaint& Paint, const TTextLayout& Layout, const TTextBlock& Block, const TTextLine& Line) {
  QPainter& painter = Paint.Painter();
  const QPointF origin = Paint.PixelCorner(Line.At.x(), Line.At.y());
  // Uses the same ascent that spaced the lines.
  const qreal baseline = origin.y() + Block.Ascent;
  painter.drawText(QPointF(origin.x(), baseline), Line.Shown.Text);
  const QFontMetricsF& metrics = Layout.Metrics();
  // Each marked character gets a bar: its x is the advance of the text before it and its width is
  // the character's own advance. The bar sits at the underline position, is at least 1 pixel thick
  // and is drawn in the text brush.
  for (qsizetype i = 0; i < Line.Shown.Text.size(); ++i) {
    if (!Line.Shown.Marks[static_cast<std::size_t>(i)]) continue;
    const qreal x = origin.x() + Layout.Width(Line.Shown.Text.left(i));
    painter.fillRect(QRectF(x, baseline + metrics.underlinePos(), Layout.Width(Line.Shown.Text.mid(i, 1)),
                            std::max<qreal>(1, metrics.lineWidth())),
                     painter.pen().brush());
  }
}

}  // namespace

TAaStatus AaDrawString(TAaGraphics* Graphics, const String& Text, int Length, const TAaFont* Font,
                       const TAaRectF& Layout, const TAaStringFormat* Format, const TAaBrush* Brush) {
  if (!Brush) return TAaStatus::InvalidParameter;
  return WithLayout(Graphics, Text, Length, Font, Layout, Format,
                    [&](const QFont& font, const TTextLayout& layout, const TTextBlock& block,
                        const TAaStringFormat& format) {
                      if (block.Lines.empty()) return;
                      TAaPaint paint(*Graphics);
                      QPainter& painter = paint.Painter();
                      const TAaBrushPaint brush = ToBrushPaint(*Brush);
                      // The clips intersect. The layout clips unless NoClip is set or a zero width
                      // or height leaves it unbounded.
                      if (brush.Bounds) painter.setClipRect(*brush.Bounds, Qt::IntersectClip);
                      if (!(format.Flags & AaStringFormatNoClip) && Layout.Width > 0 && Layout.Height > 0)
                        painter.setClipRect(QRectF(paint.PixelCorner(Layout.X, Layout.Y), QSizeF(Layout.Width, Layout.Height)),
                                            Qt::IntersectClip);
                      painter.setFont(font);
                      painter.setPen(QPen(brush.Brush, 0));
                      for (const TTextLine& line : block.Lines) DrawLine(paint, layout, block, line);
                    });
}

TAaStatus AaMeasureString(TAaGraphics* Graphics, const String& Text, int Length, const TAaFont* Font,
                          const TAaRectF& Layout, const TAaStringFormat* Format, TAaRectF& Bounds,
                          int* CodepointsFitted, int* LinesFilled) {
  return WithLayout(Graphics, Text, Length, Font, Layout, Format,
                    [&](const QFont&, const TTextLayout&, const TTextBlock& block, const TAaStringFormat&) {
                      QRectF box(Layout.X, Layout.Y, 0, 0);
                      for (const TTextLine& line : block.Lines) {
                        const QRectF lineBox(line.At, QSizeF(line.Width, block.LineHeight));
                        // The first line's box replaces the start box, so Layout's corner is not
                        // forced in: a centred line with no width bound starts left of X.
                        box = &line == &block.Lines.front() ? lineBox : box.united(lineBox);
                      }
                      Bounds = ToAaRect(box);
                      // Counted in the converted text, not in bytes of Text.
                      if (CodepointsFitted) *CodepointsFitted = block.CharactersFitted;
                      if (LinesFilled) *LinesFilled = static_cast<int>(block.Lines.size());
                    });
}
