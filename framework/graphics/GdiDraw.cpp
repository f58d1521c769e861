/*
 * Carries out the classic device-context drawing calls on a Qt painter. DrawText strips
 * accelerator marks into a TMarkedText, which keeps one mark per character so underlines survive
 * every later step. It then splits the text into paragraphs, expands tabs, and wraps and shortens
 * lines with TLayout. Finally it either reports the text's rectangle, records glyph outlines into
 * a path, or paints each line. DrawEdge paints up to two one-pixel borders in colours from
 * GetSysColor. DrawFrameControl builds its faces from DrawEdge and adds small glyphs filled pixel
 * by pixel. Each painting entry brackets its work with TCanvasAccess::BeginDraw and EndDraw on the
 * same context.
 */
#include "framework/graphics/GdiDraw.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/core/Encoding.h"
#include "framework/graphics/internal/GraphicsQt.h"

namespace {

// Turns a system colour index into a QColor through GetSysColor; an index outside its table
// answers 0 and so gives black.
QColor Sys(int index) {
  const COLORREF c = GetSysColor(index);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// ---------------------------------------------------------------------------
// Formatted text

// Text with the accelerator mark of every character.
struct TMarkedText {
  QString Text;
  // One flag per character of Text; every member that edits either keeps the two the same length.
  std::vector<bool> Marks;

  qsizetype Size() const { return Text.size(); }
  // A count of -1 means "to the end". Unlike QString::mid, the vector iterators are not clamped,
  // so from + count must stay within Size().
  TMarkedText Mid(qsizetype from, qsizetype count = -1) const {
    if (count < 0) count = Size() - from;
    return {Text.mid(from, count), std::vector<bool>(Marks.begin() + from, Marks.begin() + from + count)};
  }
  void Append(QChar ch, bool mark = false) {
    Text.append(ch);
    Marks.push_back(mark);
  }
  void Append(const TMarkedText& other) {
    Text.append(other.Text);
    Marks.insert(Marks.end(), other.Marks.begin(), other.Marks.end());
  }
  // Drops trailing spaces together with their marks, keeping Text and Marks in step.
  void TrimRight() {
    while (!Text.isEmpty() && Text.back() == ' ') {
      Text.chop(1);
      Marks.pop_back();
    }
  }
  // Positions of the marked characters, e.g. marks {0,1,0} give {1}; PaintTextLine underlines
  // these.
  std::vector<qsizetype> Underlined() const {
    std::vector<qsizetype> result;
    for (std::size_t i = 0; i < Marks.size(); ++i)
      if (Marks[i]) result.push_back(static_cast<qsizetype>(i));
    return result;
  }
};

// "&F" becomes "F" with a mark, unless DT_HIDEPREFIX is set, which keeps the text but drops the
// mark. "&&" becomes a single unmarked "&". An "&" at the very end is dropped. With DT_NOPREFIX
// every character is copied as it is. Example: "&File" gives "File" with F marked.
TMarkedText Unprefix(const QString& text, unsigned format) {
  TMarkedText result;
  const bool prefixes = !(format & DT_NOPREFIX);
  const bool show = !(format & DT_HIDEPREFIX);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (prefixes && text[i] == '&' && i + 1 < text.size()) {
      ++i;
      result.Append(text[i], show && text[i] != '&');
    } else if (!(prefixes && text[i] == '&')) {
      result.Append(text[i]);
    }
  }
  return result;
}

// A tab becomes at least one space, then pads up to the next multiple of 8 characters of the
// output. Example: "ab\t" gives "ab" plus 6 spaces; a tab at column 8 gives 8 spaces. Columns
// count characters, not pixels.
TMarkedText ExpandTabs(const TMarkedText& line) {
  TMarkedText result;
  for (qsizetype i = 0; i < line.Size(); ++i) {
    if (line.Text[i] != '\t') {
      result.Append(line.Text[i], line.Marks[static_cast<std::size_t>(i)]);
      continue;
    }
    do result.Append(' ');
    while (result.Size() % 8 != 0);
  }
  return result;
}

// Measures and reshapes lines with one font and a per-character extra spacing. It keeps a
// reference to the font, so it must not outlive the QFont it was given.
class TLayout {
public:
  TLayout(const QFont& font, int extra) : FFont(font), FExtra(extra) {}
  // Advance plus the extra for each character, e.g. 5 characters with an extra of 2 add 10 pixels.
  int Width(const QString& text) const { return TextAdvance(FFont, text) + FExtra * static_cast<int>(text.size()); }

  // Breaks one paragraph at spaces so that lines fit; a word wider than the
  // width stays whole on a line of its own.
  std::vector<TMarkedText> Wrap(const TMarkedText& paragraph, int width) const {
    std::vector<TMarkedText> lines;
    TMarkedText current;
    qsizetype i = 0;
    // Each step takes one word [i, end) and the run of spaces after it [end, next). Leading spaces
    // form an empty word, which never breaks a line.
    while (i < paragraph.Size()) {
      qsizetype end = i;
      while (end < paragraph.Size() && paragraph.Text[end] != ' ') ++end;
      qsizetype next = end;
      while (next < paragraph.Size() && paragraph.Text[next] == ' ') ++next;
      const TMarkedText word = paragraph.Mid(i, end - i);
      // The break test ignores a line that holds only spaces, so a lone word over-wide still goes
      // on the current line.
      TMarkedText trimmed = current;
      trimmed.TrimRight();
      // The word is measured after the spaces that separate it.
      if (!trimmed.Text.isEmpty() && Width(current.Text + word.Text) > width) {
        lines.push_back(trimmed);
        current = TMarkedText{};
      }
      current.Append(paragraph.Mid(i, next - i));
      i = next;
    }
    current.TrimRight();
    // An empty paragraph still yields one empty line, so blank lines keep their height.
    lines.push_back(current);
    return lines;
  }

  // Shortens a line to the width: at its end, at a word, or in the middle of
  // a path (the last path element is kept).
  TMarkedText Ellipsis(const TMarkedText& line, int width, unsigned format) const {
    // A line that already fits comes back unchanged, with its marks.
    if (Width(line.Text) <= width) return line;
    const TMarkedText dots = {"...", {false, false, false}};
    TMarkedText head = line, tail;
    // The tail starts at the last "\" or "/", e.g. "C:\dir\file.txt" gives head "C:\dir" and tail
    // "\file.txt". The tail is never shortened.
    if (format & DT_PATH_ELLIPSIS) {
      const qsizetype separator = std::max(line.Text.lastIndexOf('\\'), line.Text.lastIndexOf('/'));
      if (separator >= 0) {
        head = line.Mid(0, separator);
        tail = line.Mid(separator);
      }
    }
    auto fits = [&] {
      TMarkedText candidate = head;
      candidate.Append(dots);
      candidate.Append(tail);
      return Width(candidate.Text) <= width;
    };
    // Cuts the head one character at a time until head + "..." + tail fits. If the head runs out,
    // the result is "..." plus the tail, even when that is still too wide.
    while (!head.Text.isEmpty() && !fits()) {
      const qsizetype space = head.Text.lastIndexOf(' ');
      // With DT_WORD_ELLIPSIS the head is cut back to before its last space; a space at index 0
      // does not count, so cutting falls back to single characters.
      const bool byWord = (format & DT_WORD_ELLIPSIS) && space > 0;
      head = head.Mid(0, byWord ? space : head.Size() - 1);
    }
    head.Append(dots);
    head.Append(tail);
    return head;
  }

private:
  // Held by reference; DrawText's local font outlives the TLayout built on it.
  const QFont& FFont;
  int FExtra;
};

// Starts with one empty paragraph and opens a new one at each CR, LF or CRLF, so text ending in a
// newline has an empty last paragraph. With single set, the breaks are removed and the pieces
// joined.
std::vector<TMarkedText> Paragraphs(const TMarkedText& text, bool single) {
  std::vector<TMarkedText> result(1);
  for (qsizetype i = 0; i < text.Size(); ++i) {
    const QChar ch = text.Text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.Size() && text.Text[i + 1] == '\n') ++i;
      if (!single) result.emplace_back();
      continue;
    }
    result.back().Append(ch, text.Marks[static_cast<std::size_t>(i)]);
  }
  return result;
}

}  // namespace

int DrawText(HDC DC, const String& Text, int Count, TRect& R, unsigned Format, String* ModifiedText) {
  const QFont font = ToQFont(*DC->Font());
  const TLayout layout(font, DC->Impl().State.CharExtra);
  const bool single = Format & DT_SINGLELINE;
  // Count counts bytes of the UTF-8 text, not characters.
  const String text = Count < 0 ? Text : Utf8Prefix(Text, static_cast<std::size_t>(Count));
  std::vector<TMarkedText> lines;
  // Empty text leaves no lines, so the height answered is 0.
  if (!text.empty()) {
    for (TMarkedText paragraph : Paragraphs(Unprefix(ToQString(text), Format), single)) {
      if (Format & DT_EXPANDTABS) paragraph = ExpandTabs(paragraph);
      if ((Format & DT_WORDBREAK) && !single) {
        // Wrapping uses R's width and applies only when the text is not single-line.
        for (const TMarkedText& line : layout.Wrap(paragraph, R.Width())) lines.push_back(line);
      } else {
        lines.push_back(paragraph);
      }
    }
  }
  if (Format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    // Every line is shortened. ModifiedText gets only the first line, already without "&" marks
    // and with tabs expanded.
    for (TMarkedText& line : lines) line = layout.Ellipsis(line, R.Width(), Format);
    if ((Format & DT_MODIFYSTRING) && ModifiedText && !lines.empty()) *ModifiedText = FromQString(lines.front().Text);
  }

  const int lineHeight = CellMetrics(font).Height() + ((Format & DT_EXTERNALLEADING) ? QFontMetrics(font).leading() : 0);
  const int height = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const TMarkedText& line : lines) widest = std::max(widest, layout.Width(line.Text));
  // Worked out wide: a rectangle placed far out (a line of a long list
  // scrolled out of sight) must not wrap round to the other end.
  std::int64_t top = R.Top;
  // Vertical placement applies only to single-line text. Example: Top 0, Bottom 100 and a height
  // of 16 put the line's top at 42.
  if (single && (Format & DT_VCENTER)) top = (std::int64_t{R.Top} + R.Bottom - height) / 2;
  else if (single && (Format & DT_BOTTOM)) top = std::int64_t{R.Bottom} - height;
  const auto narrow = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  // For single-line text that is centred or at the bottom, the answer is the distance from R.Top
  // to the text's bottom: in the example above, 42 - 0 + 16 = 58.
  const int answer = (Format & (DT_VCENTER | DT_BOTTOM)) && single ? narrow(top - R.Top + height) : height;

  if (Format & DT_CALCRECT) {
    // The measured rectangle starts at R.Top, not at the centred top, and is narrowed to int range
    // like every other result here.
    R.Right = narrow(std::int64_t{R.Left} + widest);
    R.Bottom = narrow(std::int64_t{R.Top} + height);
    return answer;
  }
  // While a path is recorded the lines' glyph outlines go into it instead.
  const bool recording = DC->Impl().RecordingPath();
  // The painter is fetched only when painting, so recording a path never starts a draw on the
  // canvas.
  QPainter* painter = recording ? nullptr : &TCanvasAccess::Painter(*DC);
  if (painter) TCanvasAccess::BeginDraw(*DC);
  const QRect clip = ToQRect(R);
  // A line that would start past the last coordinate is out of sight.
  for (std::int64_t lineTop = top; const TMarkedText& line : lines) {
    // Stops before lineTop + lineHeight could pass the largest int.
    if (lineTop > std::numeric_limits<int>::max() - lineHeight) break;
    const int y = narrow(lineTop);
    const int width = layout.Width(line.Text);
    int x = R.Left;
    if (Format & DT_CENTER) x = R.Left + (R.Width() - width) / 2;
    else if (Format & DT_RIGHT) x = R.Right - width;
    if (recording)
      TCanvasAccess::RecordText(*DC, x, y, line.Text, TA_LEFT | TA_TOP);
    else
      PaintTextLine(*painter, *DC, x, y, line.Text,
                    {TA_LEFT | TA_TOP, (Format & DT_NOCLIP) ? nullptr : &clip, line.Underlined()});
    lineTop += lineHeight;
  }
  if (painter) TCanvasAccess::EndDraw(*DC);
  return answer;
}

// ---------------------------------------------------------------------------
// Edges

namespace {

struct TEdgeColours {
  QColor TopLeft;
  QColor BottomRight;
};

// Mono and flat borders use one colour on both sides, chosen by whether the layer is outer or
// inner. Otherwise BDR_SUNKENINNER, and any other value, falls to the default case. BF_SOFT swaps
// in the lighter or darker partner colour on the top-left side.
TEdgeColours LayerColours(unsigned layer, unsigned flags) {
  const bool soft = flags & BF_SOFT;
  if (flags & BF_MONO) return (layer & BDR_OUTER) ? TEdgeColours{Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME)}
                                                  : TEdgeColours{Sys(COLOR_WINDOW), Sys(COLOR_WINDOW)};
  if (flags & BF_FLAT) return (layer & BDR_OUTER) ? TEdgeColours{Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW)}
                                                  : TEdgeColours{Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE)};
  switch (layer) {
    case BDR_RAISEDOUTER: return {Sys(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW)};
    case BDR_SUNKENOUTER: return {Sys(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT)};
    case BDR_RAISEDINNER: return {Sys(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW)};
    default: return {Sys(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT)};
  }
}

// One border: the top and left sides stop one pixel short, so the corners at
// the top right and bottom left take the bottom-right colour.
void PaintBorder(QPainter& p, TRect& r, const TEdgeColours& colours, unsigned flags) {
  if (flags & BF_TOP) p.fillRect(QRect(r.Left, r.Top, r.Width() - 1, 1), colours.TopLeft);
  if (flags & BF_LEFT) p.fillRect(QRect(r.Left, r.Top, 1, r.Height() - 1), colours.TopLeft);
  // Bottom and right run the full length, so they cover the corners the top and left leave out.
  if (flags & BF_BOTTOM) p.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), colours.BottomRight);
  if (flags & BF_RIGHT) p.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), colours.BottomRight);
  // Shrinks r by one for each side drawn, so the inner layer nests inside the outer one.
  if (flags & BF_LEFT) ++r.Left;
  if (flags & BF_TOP) ++r.Top;
  if (flags & BF_RIGHT) --r.Right;
  if (flags & BF_BOTTOM) --r.Bottom;
}

}  // namespace

bool DrawEdge(HDC DC, TRect& R, unsigned Edge, unsigned Flags) {
  QPainter& p = TCanvasAccess::Painter(*DC);
  TCanvasAccess::BeginDraw(*DC);
  TRect r = R;
  // The outer layer is drawn first and shrinks r before the inner layer is drawn.
  for (unsigned layer : {Edge & BDR_OUTER, Edge & BDR_INNER}) {
    if (layer == 0) continue;
    // A layer asked for both raised and sunken is drawn raised.
    if (layer == BDR_OUTER) layer = BDR_RAISEDOUTER;
    if (layer == BDR_INNER) layer = BDR_RAISEDINNER;
    PaintBorder(p, r, LayerColours(layer, Flags), Flags);
  }
  // The middle fills only what the borders left, and only if that area is not empty.
  if ((Flags & BF_MIDDLE) && !r.IsEmpty()) p.fillRect(ToQRect(r), Sys((Flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  TCanvasAccess::EndDraw(*DC);
  // R is changed only with BF_ADJUST; the call answers true whatever was drawn.
  if (Flags & BF_ADJUST) R = r;
  return true;
}

// ---------------------------------------------------------------------------
// Frame controls

namespace {

// The check mark, 7 x 7, as rows of bits from the left.
constexpr const char* kCheckMark[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
// The radio dot as a 4 x 4 pattern with its corners cut.
constexpr const char* kRadioDot[4] = {".##.", "####", "####", ".##."};

// Each row string ends at its terminator; each "#" becomes a one-pixel fill at (x + col, y + row).
void PaintPattern(QPainter& p, int x, int y, const char* const* rows, int count, const QColor& colour) {
  for (int row = 0; row < count; ++row)
    for (int col = 0; rows[row][col]; ++col)
      if (rows[row][col] == '#') p.fillRect(QRect(x + col, y + row, 1, 1), colour);
}

// The side is limited to r's smaller dimension. Example: r 20 x 16 with side 13 gives a 13 x 13
// square at Left + 3, Top + 1.
TRect CentredSquare(const TRect& r, int side) {
  side = std::min({side, r.Width(), r.Height()});
  const int left = r.Left + (r.Width() - side) / 2, top = r.Top + (r.Height() - side) / 2;
  return Bounds(left, top, side, side);
}

// The 13-pixel box loses 1 pixel on each side to the flat frame, or 2 to the sunken edge, before
// it is filled.
void PaintCheckBox(HDC DC, QPainter& p, const TRect& R, unsigned state) {
  TRect box = CentredSquare(R, 13);
  if (state & (DFCS_FLAT | DFCS_MONO)) {
    const QColor frame = Sys((state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
    p.setPen(Qt::NoPen);
    p.fillRect(ToQRect(box), frame);
    InflateRect(box, -1, -1);
  } else {
    DrawEdge(DC, box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  }
  // A checked three-state box is drawn as indeterminate: face background and a shadow-coloured
  // mark.
  const bool grey = (state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED);
  p.fillRect(ToQRect(box), Sys((state & (DFCS_PUSHED | DFCS_INACTIVE)) || grey ? COLOR_BTNFACE : COLOR_WINDOW));
  if (!(state & DFCS_CHECKED)) return;
  const QColor mark = Sys((state & DFCS_INACTIVE) || grey ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  // Centres the 7 x 7 mark: the sunken box is 9 wide, so the mark starts 1 pixel in.
  PaintPattern(p, box.Left + (box.Width() - 7) / 2, box.Top + (box.Height() - 7) / 2, kCheckMark, 7, mark);
}

void PaintRadio(QPainter& p, const TRect& R, unsigned state) {
  const TRect box = CentredSquare(R, 12);
  // Half-pixel coordinates put the one-pixel arcs on pixel centres. With antialiasing off and the
  // painter state saved and restored, the caller's hints are untouched.
  const QRectF outer(box.Left + 0.5, box.Top + 0.5, box.Width() - 1, box.Height() - 1);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Sys((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW));
  p.setPen(Qt::NoPen);
  p.drawEllipse(outer.adjusted(1, 1, -1, -1));
  p.setBrush(Qt::NoBrush);
  const bool flat = state & (DFCS_FLAT | DFCS_MONO);
  auto ring = [&](const QRectF& r, int topLeft, int bottomRight) {
    p.setPen(QPen(Sys(topLeft), 0));
    // Qt arc angles are in sixteenths of a degree; the first half, from 45 to 225 degrees, is the
    // top-left side. A pen width of 0 draws one device pixel.
    p.drawArc(r, 45 * 16, 180 * 16);
    p.setPen(QPen(Sys(bottomRight), 0));
    p.drawArc(r, 225 * 16, 180 * 16);
  };
  if (flat) ring(outer, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
  else {
    ring(outer, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    ring(outer.adjusted(1, 1, -1, -1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  p.restore();
  // The dot: 4 x 4 with its corners cut, in the middle of the 12 x 12 glyph.
  if (state & DFCS_CHECKED)
    PaintPattern(p, box.Left + 4, box.Top + 4, kRadioDot, 4, Sys((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
}

enum class TArrow { Up, Down, Left, Right };

// A filled triangle pointing one way, centred in r: rows (or columns) of
// 1, 3, 5 ... pixels from its tip.
void PaintArrow(QPainter& p, const TRect& r, TArrow arrow, const QColor& colour) {
  // Example: a 16 x 16 rectangle gives half = (16 - 4) / 4 = 3. The arrow then has 4 rows of 1, 3,
  // 5 and 7 pixels, starting at cy - 2.
  const int half = std::max(1, (std::min(r.Width(), r.Height()) - 4) / 4);
  const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
  const int first = (arrow == TArrow::Up || arrow == TArrow::Down ? cy : cx) - (half + 1) / 2;
  for (int i = 0; i <= half; ++i) {
    const bool tipFirst = arrow == TArrow::Up || arrow == TArrow::Left;
    const int reach = tipFirst ? i : half - i;
    if (arrow == TArrow::Up || arrow == TArrow::Down) p.fillRect(QRect(cx - reach, first + i, 2 * reach + 1, 1), colour);
    else p.fillRect(QRect(first + i, cy - reach, 1, 2 * reach + 1), colour);
  }
}

// A button that is checked (a tool button held down) shows the sunken edge
// over a dither of the face and highlight colours.
void PaintCheckedFace(HDC DC, QPainter& p, TRect& r) {
  // The dither's origin comes from the device offset, so its checkerboard lines up with one
  // painted by any other call.
  DrawEdge(DC, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillDither(p, ToQRect(r), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNFACE), TCanvasAccess::DeviceOffset(*DC));
}

void PaintFace(HDC DC, TRect& r, unsigned state) {
  if ((state & DFCS_CHECKED) && !(state & (DFCS_FLAT | DFCS_MONO)))
    return PaintCheckedFace(DC, TCanvasAccess::Painter(*DC), r);
  const bool down = state & (DFCS_PUSHED | DFCS_CHECKED);
  unsigned flags = BF_RECT | BF_MIDDLE | BF_ADJUST;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  // A pushed, non-flat button gets a flat edge, so it loses its raised look.
  if (down && !(state & (DFCS_FLAT | DFCS_MONO))) flags |= BF_FLAT;
  DrawEdge(DC, r, EDGE_RAISED, flags);
}

void PaintGlyphArrow(QPainter& p, TRect r, TArrow arrow, unsigned state) {
  // Pushed glyphs move one pixel down and right. Inactive ones are drawn twice: a highlight copy
  // one pixel lower and the shadow copy on top.
  if (state & DFCS_PUSHED) OffsetRect(r, 1, 1);
  if (state & DFCS_INACTIVE) {
    TRect shadow = r;
    OffsetRect(shadow, 1, 1);
    PaintArrow(p, shadow, arrow, Sys(COLOR_BTNHIGHLIGHT));
    PaintArrow(p, r, arrow, Sys(COLOR_BTNSHADOW));
  } else {
    PaintArrow(p, r, arrow, Sys(COLOR_BTNTEXT));
  }
}

void PaintCaptionGlyph(QPainter& p, TRect r, unsigned kind, unsigned state) {
  if (state & DFCS_PUSHED) OffsetRect(r, 1, 1);
  const QColor colour = Sys((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_BTNTEXT);
  // The glyph square is 6 pixels smaller than the button but at least 4 wide.
  const int side = std::max(4, std::min(r.Width(), r.Height()) - 6);
  const TRect g = CentredSquare(r, side);
  switch (kind) {
    case DFCS_CAPTIONCLOSE:
      // Close: two crossing diagonals, each two pixels thick.
      for (int i = 0; i < g.Width(); ++i) {
        p.fillRect(QRect(g.Left + i, g.Top + i, 2, 1), colour);
        p.fillRect(QRect(g.Right - 2 - i, g.Top + i, 2, 1), colour);
      }
      break;
    case DFCS_CAPTIONMIN: p.fillRect(QRect(g.Left, g.Bottom - 2, g.Width() - 2, 2), colour); break;
    // Maximise, restore and help share one window-outline glyph with a two-pixel title bar.
    default:
      p.fillRect(QRect(g.Left, g.Top, g.Width(), 2), colour);
      p.fillRect(QRect(g.Left, g.Top, 1, g.Height()), colour);
      p.fillRect(QRect(g.Right - 1, g.Top, 1, g.Height()), colour);
      p.fillRect(QRect(g.Left, g.Bottom - 1, g.Width(), 1), colour);
      break;
  }
}

}  // namespace

bool DrawFrameControl(HDC DC, TRect& R, unsigned Type, unsigned State) {
  QPainter& p = TCanvasAccess::Painter(*DC);
  TCanvasAccess::BeginDraw(*DC);
  // The low byte of State selects the glyph or button kind; the higher bits are state flags.
  const unsigned kind = State & 0xFF;
  TRect face = R;
  bool drawn = true;
  switch (Type) {
    case DFC_BUTTON:
      // Push buttons fill R through face; radio buttons and check boxes centre their own glyph in
      // R.
      if (kind & DFCS_BUTTONPUSH) PaintFace(DC, face, State);
      else if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) PaintRadio(p, R, State);
      else PaintCheckBox(DC, p, R, State);
      break;
    case DFC_SCROLL: {
      PaintFace(DC, face, State);
      static const TArrow arrows[] = {TArrow::Up, TArrow::Down, TArrow::Left, TArrow::Right};
      // Scroll kinds 0 to 3 index arrows directly. The combo box gets a down arrow; other kinds,
      // such as the size grip, get only the face.
      if (kind <= DFCS_SCROLLRIGHT) PaintGlyphArrow(p, R, arrows[kind], State);
      else if (kind == DFCS_SCROLLCOMBOBOX) PaintGlyphArrow(p, R, TArrow::Down, State);
      break;
    }
    case DFC_CAPTION:
      PaintFace(DC, face, State);
      PaintCaptionGlyph(p, face, kind, State);
      break;
    case DFC_MENU:
    case DFC_POPUPMENU: {
      // Menu glyphs are black shapes on white, for masking by the caller.
      p.fillRect(ToQRect(R), Qt::white);
      // Menu kind 1 is the check mark and kind 2 a 4 x 4 bullet. Kinds 0 and 4 draw a right arrow,
      // and any other kind a left arrow.
      if (kind == 1) PaintPattern(p, R.Left + (R.Width() - 7) / 2, R.Top + (R.Height() - 7) / 2, kCheckMark, 7, Qt::black);
      else if (kind == 2) p.fillRect(ToQRect(CentredSquare(R, 4)), Qt::black);
      else PaintArrow(p, R, kind == 0 || kind == 4 ? TArrow::Right : TArrow::Left, Qt::black);
      break;
    }
    // An unknown Type paints nothing, leaves R as it was and answers false.
    default: drawn = false;
  }
  TCanvasAccess::EndDraw(*DC);
  // DFCS_ADJUSTRECT shrinks R by 2 on each side, and only when something was drawn.
  if (drawn && (State & DFCS_ADJUSTRECT)) InflateRect(R, -2, -2);
  return drawn;
}

void FillDither(QPainter& Painter, const QRect& R, const QColor& Even, const QColor& Odd, const QPoint& Origin) {
  // Swaps the two colours when Origin's coordinates add up to an odd number, so each pixel's
  // colour follows its device position rather than the painter's.
  const bool swapped = (Origin.x() + Origin.y()) & 1;
  QImage tile(2, 2, QImage::Format_RGB32);
  tile.setPixelColor(0, 0, swapped ? Odd : Even);
  tile.setPixelColor(1, 1, swapped ? Odd : Even);
  tile.setPixelColor(1, 0, swapped ? Even : Odd);
  tile.setPixelColor(0, 1, swapped ? Even : Odd);
  Painter.save();
  // A brush origin of 0,0 makes the tile start at the painter's origin, which the swap above has
  // already corrected for.
  Painter.setBrushOrigin(0, 0);
  Painter.fillRect(R, QBrush(tile));
  Painter.restore();
}
