/*
 * Paints each theme part of the fixed blue look with one-pixel and rectangle fills and
 * antialiasing off, so a given class, part, state and size always give the same pixels.
 * DrawXpThemePart is the entry point: it either copies a cached picture of the part or calls
 * PaintPart directly. PaintPart picks a per-class painter by the class name and hands on the part
 * and state numbers. The painters share small helpers for gradients, frames, pixel patterns and
 * the light blue buttons, and several map a state to one of four looks through StateIndex.
 * PartPicture keeps a process-wide cache of pictures keyed by class, part, state and size, and
 * drops all of it once its pixel count reaches a cap.
 */
#include "framework/graphics/internal/XpThemeRenderer.h"

#include <QHash>
#include <QPaintEngine>

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/graphics/Themes.h"
#include "framework/graphics/internal/GraphicsQt.h"

namespace {

// ---------------------------------------------------------------------------
// Colours and drawing helpers: everything is painted pixel by pixel without
// antialiasing, so the same part gives the same pixels everywhere.

QColor Mix(const QColor& From, const QColor& To, int Step, int Steps) {
  // A zero or negative step count would divide by zero below, so the start colour is returned
  // instead.
  if (Steps <= 0) return From;
  // Integer interpolation truncates toward zero. For example, red 0 to 255 at step 1 of 2 gives 0
  // + 255 * 1 / 2 = 127, while 255 to 0 gives 255 + (-255) / 2 = 128.
  auto channel = [&](int a, int b) { return a + (b - a) * Step / Steps; };
  // Only the three colour channels are blended, so the result is always opaque.
  return QColor(channel(From.red(), To.red()), channel(From.green(), To.green()), channel(From.blue(), To.blue()));
}

// One fill per row, with Steps equal to height - 1, so the last row gets exactly Bottom. A single
// row uses one step and gets Top.
void VGradient(QPainter& p, const QRect& r, const QColor& Top, const QColor& Bottom) {
  for (int row = 0; row < r.height(); ++row)
    p.fillRect(QRect(r.left(), r.top() + row, r.width(), 1), Mix(Top, Bottom, row, std::max(r.height() - 1, 1)));
}

// From the top-left corner (From) to the bottom-right one (To).
void DiagonalGradient(QPainter& p, const QRect& r, const QColor& From, const QColor& To) {
  // With width + height - 2 steps, the bottom-right pixel (x + y = w - 1 + h - 1) gets exactly To.
  // An 11 x 11 box uses 20 steps.
  const int steps = std::max(r.width() + r.height() - 2, 1);
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) p.fillRect(QRect(r.left() + x, r.top() + y, 1, 1), Mix(From, To, x + y, steps));
}

// A QRegion iterates as its non-overlapping rectangles, so each pixel of the area is filled once.
void FillArea(QPainter& p, const QRegion& Area, const QColor& Colour) {
  for (const QRect& r : Area) p.fillRect(r, Colour);
}

// A one-pixel frame whose corner pixels are left out (corners rounded by one
// pixel); the pixel inside each corner takes Corner when it is valid.
void RoundedFrame(QPainter& p, const QRect& r, const QColor& Colour, const QColor& Corner = QColor()) {
  // Below 3 x 3 there is no inside to leave open, so the whole rectangle takes the frame colour.
  if (r.width() < 3 || r.height() < 3) return p.fillRect(r, Colour);
  // The four edges each stop one pixel short of both ends, which leaves the four corner pixels
  // unpainted.
  p.fillRect(QRect(r.left() + 1, r.top(), r.width() - 2, 1), Colour);
  p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 2, 1), Colour);
  p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), Colour);
  p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), Colour);
  // A default-constructed QColor is invalid, so callers that pass no Corner get no inner corner
  // pixels.
  if (!Corner.isValid()) return;
  for (const QPoint& at : {QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.top() + 1),
                           QPoint(r.left() + 1, r.bottom() - 1), QPoint(r.right() - 1, r.bottom() - 1)})
    p.fillRect(QRect(at, QSize(1, 1)), Corner);
}

// A frame of one pixel, coloured row by row from Top to Bottom.
void GradientRing(QPainter& p, const QRect& r, const QColor& Top, const QColor& Bottom) {
  // An empty rectangle would otherwise still get its top and bottom rows filled.
  if (r.width() <= 0 || r.height() <= 0) return;
  const int steps = std::max(r.height() - 1, 1);
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), Top);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Bottom);
  // The top and bottom rows are whole lines; the rows between paint only their two side pixels. At
  // height 2 this loop does not run.
  for (int row = 1; row < r.height() - 1; ++row) {
    const QColor c = Mix(Top, Bottom, row, steps);
    p.fillRect(QRect(r.left(), r.top() + row, 1, 1), c);
    p.fillRect(QRect(r.right(), r.top() + row, 1, 1), c);
  }
}

// Patterns as rows of '#' from the left.
void PaintPattern(QPainter& p, int x, int y, const std::initializer_list<const char*>& Rows, const QColor& Colour) {
  // Each string is one row from the top. Characters other than '#' are skipped, so rows may differ
  // in length.
  int row = 0;
  for (const char* line : Rows) {
    for (int col = 0; line[col]; ++col)
      if (line[col] == '#') p.fillRect(QRect(x + col, y + row, 1, 1), Colour);
    ++row;
  }
}

QRect CentredBox(const QRect& r, int Side) {
  // Integer halving puts an odd leftover pixel on the right or bottom. A 20-wide rect with Side 13
  // starts at left + 3. A rect narrower than Side gives a negative offset, so the box overhangs
  // it.
  return QRect(r.left() + (r.width() - Side) / 2, r.top() + (r.height() - Side) / 2, Side, Side);
}

// The four states most parts share, counted from 0: normal, hot, pressed, disabled.
int StateIndex(int State) { return (std::max(State, 1) - 1) % 4; }

// ---------------------------------------------------------------------------
// The light blue buttons: scroll-bar arrows and thumbs, the combo box's
// drop button, spin buttons.

struct TBlueButton {
  // Border is the frame, Face the fill and Glyph the arrow colour.
  QColor Border, Face, Glyph;
};

TBlueButton BlueButton(int Index) {
  // Rows are in StateIndex order: normal, hot, pressed, disabled. Index is expected in 0..3.
  static const std::array<TBlueButton, 4> kButtons = {{
      {{169, 186, 226}, {198, 211, 247}, {77, 97, 133}},
      {{152, 177, 234}, {214, 226, 252}, {77, 97, 133}},
      {{131, 158, 216}, {166, 189, 244}, {77, 97, 133}},
      {{232, 232, 223}, {238, 237, 229}, {201, 199, 186}},
  }};
  return kButtons[static_cast<std::size_t>(Index)];
}

void PaintBlueButton(QPainter& p, const QRect& r, int Index) {
  const TBlueButton colours = BlueButton(Index);
  // The face fills everything inside the one-pixel frame.
  p.fillRect(r.adjusted(1, 1, -1, -1), colours.Face);
  // A lighter line along the top and left inside edges.
  const QColor light = Mix(colours.Face, Qt::white, 1, 2);
  p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 1), light);
  p.fillRect(QRect(r.left() + 1, r.top() + 1, 1, r.height() - 2), light);
  // The frame is drawn last, and its inner corner pixels are blended halfway from the border to
  // the face.
  RoundedFrame(p, r, colours.Border, Mix(colours.Border, colours.Face, 1, 2));
}

enum class TArrow { Up, Down, Left, Right };

// A chevron two pixels thick, 7 x 4 (or 4 x 7), centred in r.
void PaintChevron(QPainter& p, const QRect& r, TArrow Arrow, const QColor& Colour) {
  // The downward chevron as five rows of seven columns. The other directions reuse it by flipping
  // rows or swapping rows with columns.
  static const char* const kDown[] = {"#.....#", "##...##", ".##.##.", "..###..", "...#..."};
  const bool vertical = Arrow == TArrow::Up || Arrow == TArrow::Down;
  // Left and right arrows swap the box's sides, so they are 5 wide and 7 tall.
  const int width = vertical ? 7 : 5, height = vertical ? 5 : 7;
  const int x0 = r.left() + (r.width() - width) / 2, y0 = r.top() + (r.height() - height) / 2;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 7; ++col) {
      if (kDown[row][col] != '#') continue;
      switch (Arrow) {
        case TArrow::Down: p.fillRect(QRect(x0 + col, y0 + row, 1, 1), Colour); break;
        // Up mirrors the rows: pattern row r lands on y0 + 4 - r.
        case TArrow::Up: p.fillRect(QRect(x0 + col, y0 + 4 - row, 1, 1), Colour); break;
        // Right swaps axes, so each pattern row becomes a column and the tip ends up at x0 + 4.
        case TArrow::Right: p.fillRect(QRect(x0 + row, y0 + col, 1, 1), Colour); break;
        // Left swaps axes and mirrors, which puts the tip at x0.
        case TArrow::Left: p.fillRect(QRect(x0 + 4 - row, y0 + col, 1, 1), Colour); break;
      }
    }
}

void PaintBlueArrowButton(QPainter& p, const QRect& r, int Index, TArrow Arrow) {
  PaintBlueButton(p, r, Index);
  // The chevron takes the glyph colour of the same state row as the button.
  PaintChevron(p, r, Arrow, BlueButton(Index).Glyph);
}

// ---------------------------------------------------------------------------
// BUTTON

const QColor kCheckBorder(28, 81, 128);
const QColor kDisabledBorder(202, 200, 187);
const QColor kHotTop(255, 240, 207), kHotBottom(248, 179, 48);

// Disabled returns early with a flat face and a plain frame whose corners are left out. All other
// states get a gradient face and the dark outer frame.
void PaintPushButton(QPainter& p, const QRect& r, int State) {
  if (State == PBS_DISABLED) {
    p.fillRect(r.adjusted(1, 1, -1, -1), QColor(245, 244, 234));
    return RoundedFrame(p, r, QColor(201, 199, 186));
  }
  const QRect face = r.adjusted(1, 1, -1, -1);
  if (State == PBS_PRESSED) {
    VGradient(p, face, QColor(226, 226, 218), QColor(243, 243, 239));
  } else {
    // The gradient stops two rows short of the face's bottom; those two rows become a darker
    // shadow band.
    VGradient(p, face.adjusted(0, 0, 0, -2), Qt::white, QColor(236, 235, 230));
    p.fillRect(QRect(face.left(), face.bottom() - 1, face.width(), 2), QColor(214, 208, 197));
  }
  // Hot and defaulted add two concentric rings just inside the frame. Both hot rings end in the
  // same orange, and the inner ring starts from kHotBottom.
  if (State == PBS_HOT) {
    GradientRing(p, face, kHotTop, QColor(229, 151, 0));
    GradientRing(p, face.adjusted(1, 1, -1, -1), kHotBottom, QColor(229, 151, 0));
  } else if (State == PBS_DEFAULTED) {
    GradientRing(p, face, QColor(206, 231, 255), QColor(105, 130, 238));
    GradientRing(p, face.adjusted(1, 1, -1, -1), QColor(188, 212, 246), QColor(137, 173, 228));
  }
  RoundedFrame(p, r, QColor(0, 60, 116), QColor(122, 149, 168));
}

// The face of a check box or radio button and its hot ring, in Box (the
// glyph less its border).
void PaintGlyphFace(QPainter& p, const QRect& Box, int Index) {
  // Index 2 (pressed) uses a darker diagonal and index 3 (disabled) plain white. Normal and hot
  // share the light diagonal; the hot rings are painted over it by the callers.
  switch (Index) {
    case 2: DiagonalGradient(p, Box, QColor(176, 176, 167), QColor(250, 250, 247)); break;
    case 3: p.fillRect(Box, Qt::white); break;
    default: DiagonalGradient(p, Box, QColor(220, 220, 215), Qt::white); break;
  }
}

void PaintCheckBox(QPainter& p, const QRect& r, int State) {
  const QRect box = CentredBox(r, kXpGlyphSide);
  const int index = StateIndex(State);
  // States 1..12 fall into three groups of four. For example, State 6 gives index 1 (hot) and
  // group 1 (checked).
  const int group = (std::max(State, 1) - 1) / 4;  // unchecked, checked, mixed
  // The whole 13 x 13 box takes the border colour, and the inside painted next covers all but a
  // one-pixel edge.
  p.fillRect(box, index == 3 ? kDisabledBorder : kCheckBorder);
  const QRect inside = box.adjusted(1, 1, -1, -1);
  PaintGlyphFace(p, inside, index);
  if (index == 1) {
    GradientRing(p, inside, kHotTop, kHotBottom);
    GradientRing(p, inside.adjusted(1, 1, -1, -1), kHotTop, kHotBottom);
  }
  const QColor mark = index == 3 ? kDisabledBorder : QColor(33, 161, 33);
  // The 7 x 7 mark sits 3 pixels in on each side, and 3 + 7 + 3 fills the 13-pixel glyph.
  if (group == 1)
    PaintPattern(p, box.left() + 3, box.top() + 3,
                 {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."}, mark);
  else if (group == 2)
    DiagonalGradient(p, QRect(box.left() + 3, box.top() + 3, 7, 7), index == 3 ? kDisabledBorder : QColor(85, 211, 85),
                     mark);
}

void PaintRadioButton(QPainter& p, const QRect& r, int State) {
  const QRect box = CentredBox(r, kXpGlyphSide);
  const int index = StateIndex(State);
  // The ring is what AreaOutline gives for the round area; inside is the rest of the area without
  // it.
  const QRegion disc = RoundBoxArea(box, kXpGlyphSide, kXpGlyphSide);
  const QRegion ring = AreaOutline(disc);
  const QRegion inside = disc - ring;
  // The clip is saved and restored, so the face fill is limited to the inside and later fills are
  // not clipped.
  p.save();
  p.setClipRegion(inside, Qt::IntersectClip);
  PaintGlyphFace(p, box, index);
  p.restore();
  // Hot paints the outline of the inside in the lower colour, then repaints its upper half in the
  // top colour. 13 / 2 gives the top 6 rows.
  if (index == 1) {
    const QRegion hot = AreaOutline(inside);
    FillArea(p, hot, kHotBottom);
    FillArea(p, hot & QRegion(box.left(), box.top(), kXpGlyphSide, kXpGlyphSide / 2), kHotTop);
  }
  // The ring goes on last, over the edge of the hot outline.
  FillArea(p, ring, index == 3 ? kDisabledBorder : kCheckBorder);
  // States 1..4 are the unchecked ones and get no dot.
  if (State <= 4) return;
  // The 5 x 5 dot starts (13 - 5) / 2 = 4 pixels into the glyph box.
  const QRect dot = CentredBox(box, 5);
  p.save();
  p.setClipRegion(RoundBoxArea(dot, 5, 5), Qt::IntersectClip);
  if (index == 3) p.fillRect(dot, kDisabledBorder);
  else DiagonalGradient(p, dot, QColor(85, 211, 85), QColor(33, 161, 33));
  p.restore();
}

void PaintGroupBox(QPainter& p, const QRect& r) {
  FillArea(p, AreaOutline(RoundBoxArea(r, 6, 6)), QColor(208, 208, 191));
}

void DrawButtonPart(QPainter& p, int Part, int State, const QRect& r) {
  switch (Part) {
    case BP_PUSHBUTTON:
    // A user button has the push button's look.
    case BP_USERBUTTON: return PaintPushButton(p, r, State);
    case BP_CHECKBOX: return PaintCheckBox(p, r, State);
    case BP_RADIOBUTTON: return PaintRadioButton(p, r, State);
    case BP_GROUPBOX: return PaintGroupBox(p, r);
    // Parts not listed draw nothing.
    default: return;
  }
}

// ---------------------------------------------------------------------------
// EDIT

void DrawEditPart(QPainter& p, int State, const QRect& r) {
  // Every state except disabled gets the white face and blue-grey border.
  const bool disabled = State == ETS_DISABLED;
  p.fillRect(r.adjusted(1, 1, -1, -1), disabled ? QColor(236, 233, 216) : QColor(Qt::white));
  const QColor border = disabled ? QColor(201, 199, 186) : QColor(127, 157, 185);
  // Unlike RoundedFrame, these four lines cover the corner pixels too.
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), border);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), border);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), border);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), border);
}

// ---------------------------------------------------------------------------
// SCROLLBAR

const QColor kTrack(244, 243, 238), kTrackLine(234, 233, 227);

void PaintTrack(QPainter& p, const QRect& r, bool Vertical, int Index) {
  // Only the pressed state (index 2) darkens the track. The lines run along the two long edges.
  const QColor face = Index == 2 ? QColor(190, 188, 173) : kTrack;
  p.fillRect(r, face);
  if (Vertical) {
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), kTrackLine);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kTrackLine);
  } else {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), kTrackLine);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kTrackLine);
  }
}

// Four short ridges in the middle of a thumb.
void PaintThumbGrip(QPainter& p, const QRect& r, bool Vertical) {
  const QColor light(238, 244, 254), dark(140, 176, 248);
  for (int i = 0; i < 4; ++i) {
    if (Vertical) {
      // The ridges sit in a centred block 8 long across the thumb, 2 pixels apart. A 20-tall
      // vertical grip starts at top + 6.
      const int y = r.top() + (r.height() - 8) / 2 + 2 * i, x = r.left() + (r.width() - 6) / 2;
      p.fillRect(QRect(x, y, 6, 1), light);
      // Each dark line is shifted one pixel right and down from its light line, giving a raised
      // edge.
      p.fillRect(QRect(x + 1, y + 1, 6, 1), dark);
    } else {
      const int x = r.left() + (r.width() - 8) / 2 + 2 * i, y = r.top() + (r.height() - 6) / 2;
      p.fillRect(QRect(x, y, 1, 6), light);
      p.fillRect(QRect(x + 1, y + 1, 1, 6), dark);
    }
  }
}

// The size grip: three rows of dots along the diagonal, each with a white
// highlight below and right of it.
void PaintGripDots(QPainter& p, const QRect& r) {
  const QColor dot(184, 180, 162);
  // Row 0 has only column 2, row 1 has columns 1 and 2, and row 2 has all three. That makes six
  // dots in a triangle whose right angle is the bottom-right corner.
  for (int row = 0; row < 3; ++row)
    for (int col = 2 - row; col < 3; ++col) {
      // Column 2 puts the dot at right - 3 and right - 2, with its highlight reaching right - 1,
      // all inside a 12 x 12 corner.
      const int x = r.right() - 11 + 4 * col, y = r.bottom() - 11 + 4 * row;
      // The highlight is painted first and the dot over it, so only the highlight's lower and
      // right edges stay visible.
      p.fillRect(QRect(x + 1, y + 1, 2, 2), Qt::white);
      p.fillRect(QRect(x, y, 2, 2), dot);
    }
}

void DrawScrollPart(QPainter& p, int Part, int State, const QRect& r) {
  const int index = StateIndex(State);
  switch (Part) {
    case SBP_ARROWBTN: {
      static const TArrow kArrows[] = {TArrow::Up, TArrow::Down, TArrow::Left, TArrow::Right};
      // Arrow states come in blocks of four per direction, in the order up, down, left, right.
      // State 6 gives (6 - 1) / 4 = 1, a down arrow in the hot look. The clamp sends higher or
      // lower states to the last or first direction.
      return PaintBlueArrowButton(p, r, index, kArrows[std::clamp((State - 1) / 4, 0, 3)]);
    }
    case SBP_THUMBBTNHORZ:
    // The thumb is the plain blue button, whatever its orientation.
    case SBP_THUMBBTNVERT: return PaintBlueButton(p, r, index);
    case SBP_LOWERTRACKHORZ:
    case SBP_UPPERTRACKHORZ: return PaintTrack(p, r, false, index);
    case SBP_LOWERTRACKVERT:
    case SBP_UPPERTRACKVERT: return PaintTrack(p, r, true, index);
    // The grip ridges are painted over a thumb that was drawn separately.
    case SBP_GRIPPERHORZ: return PaintThumbGrip(p, r, false);
    case SBP_GRIPPERVERT: return PaintThumbGrip(p, r, true);
    case SBP_SIZEBOX: return PaintGripDots(p, r);
    default: return;
  }
}

// ---------------------------------------------------------------------------
// STATUS, PROGRESS

const QColor kFace(236, 233, 216);

void DrawStatusPart(QPainter& p, int Part, const QRect& r) {
  switch (Part) {
    case SP_PANE:
      p.fillRect(r, kFace);
      // The two-pixel separator at the right edge is inset 3 pixels at the top and bottom, so it
      // needs a height above 6 to have any length.
      if (r.height() > 6) {
        p.fillRect(QRect(r.right() - 1, r.top() + 3, 1, r.height() - 6), QColor(172, 168, 153));
        p.fillRect(QRect(r.right(), r.top() + 3, 1, r.height() - 6), Qt::white);
      }
      return;
    case SP_GRIPPER: return PaintGripDots(p, r);
    // Any other status part is just the face colour.
    default: return p.fillRect(r, kFace);
  }
}

// Chunks 8 pixels long with 2-pixel gaps, shaded from the edges (darker) to
// the middle across the bar.
void PaintChunks(QPainter& p, const QRect& r, bool Vertical) {
  const QColor edge(37, 178, 52), middle(47, 211, 64);
  const int across = Vertical ? r.width() : r.height();
  const int along = Vertical ? r.height() : r.width();
  // half is the distance from an edge to the middle. With a 9-pixel bar, half is 4 and line i = 4
  // gets step 4 of 4, the middle colour.
  const int half = std::max((across - 1) / 2, 1);
  // Chunks start every 10 pixels, 8 drawn and 2 left as gap. The last one is cut to what remains:
  // along 25 gives chunks at 0, 10 and 20, the last 5 long.
  for (int start = 0; start < along; start += 10) {
    const int length = std::min(8, along - start);
    for (int i = 0; i < across; ++i) {
      const QColor c = Mix(edge, middle, std::min(i, across - 1 - i), half);
      if (Vertical) p.fillRect(QRect(r.left() + i, r.top() + start, 1, length), c);
      else p.fillRect(QRect(r.left() + start, r.top() + i, length, 1), c);
    }
  }
}

void DrawProgressPart(QPainter& p, int Part, const QRect& r) {
  switch (Part) {
    case PP_BAR:
    case PP_BARVERT:
      // Bar parts get a white inside, a dark frame and lighter inner corners.
      p.fillRect(r.adjusted(1, 1, -1, -1), Qt::white);
      return RoundedFrame(p, r, QColor(104, 104, 104), QColor(190, 190, 190));
    case PP_CHUNK: return PaintChunks(p, r, false);
    case PP_CHUNKVERT: return PaintChunks(p, r, true);
    default: return;
  }
}

// ---------------------------------------------------------------------------
// TAB

const QColor kTabBorder(145, 155, 156), kTabPane(252, 252, 254);

void DrawTabPart(QPainter& p, int Part, int State, const QRect& r) {
  if (Part == TABP_BODY) return p.fillRect(r, kTabPane);
  if (Part == TABP_PANE) {
    p.fillRect(r, kTabPane);
    // A zero-width pen is a cosmetic one-pixel line. Because a QRect outline covers its right and
    // bottom edge plus one, shrinking by 1 keeps the line inside r.
    p.setPen(QPen(kTabBorder, 0));
    // With no brush, the pane fill just painted stays inside the outline.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return;
  }
  // Focused tabs look the same as selected ones.
  const bool selected = State == TIS_SELECTED || State == TIS_FOCUSED;
  const bool disabled = State == TIS_DISABLED;
  // The face is not inset at the bottom, and no bottom line is drawn, so a tab joins the pane
  // below it.
  const QRect face = r.adjusted(1, 1, -1, 0);
  if (selected) p.fillRect(face, kTabPane);
  else if (disabled) p.fillRect(face, QColor(245, 244, 234));
  else VGradient(p, face, Qt::white, QColor(236, 235, 230));
  const QColor border = disabled ? QColor(201, 199, 186) : kTabBorder;
  p.fillRect(QRect(r.left() + 1, r.top(), r.width() - 2, 1), border);
  // The side lines start one row down, so the top corners stay unpainted, as in RoundedFrame.
  p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 1), border);
  p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), border);
  // Selected and hot tabs get two orange rows over the top. The second spans the full width and so
  // also covers the tops of the side lines.
  if (selected || State == TIS_HOT) {
    p.fillRect(QRect(r.left() + 1, r.top(), r.width() - 2, 1), QColor(255, 200, 60));
    p.fillRect(QRect(r.left(), r.top() + 1, r.width(), 1), QColor(230, 139, 44));
  }
}

// ---------------------------------------------------------------------------
// TOOLBAR, HEADER, WINDOW

void DrawToolbarPart(QPainter& p, int Part, int State, const QRect& r) {
  const QColor shadow(197, 194, 184);
  if (Part == TP_SEPARATOR) {
    // Each separator is a shadow line followed by a white line, centred and inset 2 pixels at both
    // ends.
    p.fillRect(QRect(r.left() + r.width() / 2 - 1, r.top() + 2, 1, r.height() - 4), shadow);
    return p.fillRect(QRect(r.left() + r.width() / 2, r.top() + 2, 1, r.height() - 4), Qt::white);
  }
  if (Part == TP_SEPARATORVERT) {
    p.fillRect(QRect(r.left() + 2, r.top() + r.height() / 2 - 1, r.width() - 4, 1), shadow);
    return p.fillRect(QRect(r.left() + 2, r.top() + r.height() / 2, r.width() - 4, 1), Qt::white);
  }
  // Parts numbered outside TP_BUTTON..TP_SEPARATOR draw nothing.
  if (Part > TP_SEPARATOR || Part < TP_BUTTON) return;
  const QRect face = r.adjusted(1, 1, -1, -1);
  switch (State) {
    case TTBS_HOT: VGradient(p, face, Qt::white, QColor(236, 235, 230)); break;
    case TTBS_PRESSED: VGradient(p, face, QColor(225, 225, 216), QColor(233, 233, 226)); break;
    case TTBS_CHECKED: p.fillRect(face, QColor(251, 251, 249)); break;
    case TTBS_HOTCHECKED: VGradient(p, face, QColor(244, 243, 238), QColor(229, 228, 221)); break;
    // Other states, normal and disabled among them, leave the button flat, with no face and no
    // frame.
    default: return;
  }
  RoundedFrame(p, r, State == TTBS_PRESSED ? QColor(158, 158, 147) : QColor(195, 195, 187));
}

void DrawHeaderPart(QPainter& p, int State, const QRect& r) {
  const int index = StateIndex(State);
  // Pressed headers are flat with a darker line at the bottom and right.
  if (index == 2) {
    p.fillRect(r, QColor(222, 223, 216));
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(165, 165, 151));
    return p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor(165, 165, 151));
  }
  p.fillRect(r, QColor(235, 234, 219));
  static const QColor kShade[] = {{203, 199, 184}, {214, 210, 194}, {226, 222, 205}};
  static const QColor kHot[] = {{248, 169, 0}, {250, 195, 72}, {252, 212, 123}};
  // Three bottom rows are shaded from darkest at the bottom up (orange when hot). The height test
  // keeps a short header from being painted above its top.
  for (int i = 0; i < 3 && i < r.height(); ++i)
    p.fillRect(QRect(r.left(), r.bottom() - i, r.width(), 1), index == 1 ? kHot[i] : kShade[i]);
  // The divider is inset 3 pixels at the top and 5 at the bottom, so it only appears above 8
  // pixels of height.
  if (r.height() > 8) {
    p.fillRect(QRect(r.right() - 1, r.top() + 3, 1, r.height() - 8), QColor(199, 197, 178));
    p.fillRect(QRect(r.right(), r.top() + 3, 1, r.height() - 8), Qt::white);
  }
}

void DrawWindowPart(QPainter& p, int State, const QRect& r) {
  // Top and bottom gradient colours per StateIndex row.
  static const QColor kFaces[][2] = {{{226, 89, 55}, {190, 50, 20}},
                                     {{240, 130, 100}, {214, 76, 42}},
                                     {{174, 46, 16}, {212, 82, 50}},
                                     {{220, 170, 160}, {200, 150, 140}}};
  const int index = StateIndex(State);
  VGradient(p, r.adjusted(1, 1, -1, -1), kFaces[index][0], kFaces[index][1]);
  RoundedFrame(p, r, Qt::white);
  // The cross is 8 pixels smaller than the shorter side, with at least 3. A 21 x 21 button gives a
  // 13-pixel cross.
  const int side = std::max(std::min(r.width(), r.height()) - 8, 3);
  const QRect cross = CentredBox(r, side);
  // Each row paints a two-pixel step of both diagonals. The min terms narrow the last row to one
  // pixel so it stays inside the cross box.
  for (int i = 0; i < side; ++i) {
    p.fillRect(QRect(cross.left() + i, cross.top() + i, std::min(2, side - i), 1), Qt::white);
    p.fillRect(QRect(cross.right() - i - std::min(1, side - i - 1), cross.top() + i, std::min(2, side - i), 1),
               Qt::white);
  }
}

void PaintPart(QPainter& Painter, const String& ClassName, int Part, int State, const QRect& R) {
  // Antialiasing must stay off for the one-pixel fills to land exactly on pixels.
  Painter.setRenderHint(QPainter::Antialiasing, false);
  const int index = StateIndex(State);
  // Class names must match exactly in upper case; an unknown class paints nothing.
  if (ClassName == "BUTTON") DrawButtonPart(Painter, Part, State, R);
  else if (ClassName == "EDIT") DrawEditPart(Painter, State, R);
  else if (ClassName == "COMBOBOX") PaintBlueArrowButton(Painter, R, index, TArrow::Down);
  else if (ClassName == "SPIN") {
    // Spin parts 1..4 map to up, down, right and left. Other part numbers are clamped to the
    // nearest end.
    static const TArrow kArrows[] = {TArrow::Up, TArrow::Down, TArrow::Right, TArrow::Left};
    PaintBlueArrowButton(Painter, R, index, kArrows[std::clamp(Part, 1, 4) - 1]);
  } else if (ClassName == "SCROLLBAR") DrawScrollPart(Painter, Part, State, R);
  else if (ClassName == "STATUS") DrawStatusPart(Painter, Part, R);
  else if (ClassName == "PROGRESS") DrawProgressPart(Painter, Part, R);
  else if (ClassName == "TAB") DrawTabPart(Painter, Part, State, R);
  else if (ClassName == "TOOLBAR") DrawToolbarPart(Painter, Part, State, R);
  else if (ClassName == "HEADER") DrawHeaderPart(Painter, State, R);
  else if (ClassName == "WINDOW") DrawWindowPart(Painter, State, R);
}

// ---------------------------------------------------------------------------
// The parts drawn so far, as pictures: a control paints the same few parts
// again and again, and the pixel-by-pixel gradients cost far more than a copy.
// A part's pixels depend only on its class, part, state and size (the look's
// colours are fixed); what a part leaves out stays transparent.

struct TPartKey {
  // All five fields decide a part's pixels, and the defaulted == compares each of them.
  String ClassName;
  int Part = 0, State = 0, Width = 0, Height = 0;
  bool operator==(const TPartKey&) const = default;
};

size_t qHash(const TPartKey& Key, size_t Seed = 0) noexcept {
  // The hash covers the same fields as ==, so equal keys always hash alike.
  return qHashMulti(Seed, QByteArrayView(Key.ClassName.data(), static_cast<qsizetype>(Key.ClassName.size())), Key.Part,
                    Key.State, Key.Width, Key.Height);
}

// Large parts (a tab sheet's body, a status bar) are mostly plain fills:
// drawn directly, they need no picture.
constexpr qsizetype kLargestPicture = 64 * 64 * 4;
// The cap is 2^21 = 2,097,152 pixels across all pictures.
constexpr qsizetype kCachedPixels = 1 << 21;

// The reference points into the static hash. It is for use before the next call, which may clear
// the cache or add to it.
const QImage& PartPicture(const TPartKey& Key) {
  static QHash<TPartKey, QImage> pictures;
  static qsizetype pixels = 0;
  const auto found = pictures.constFind(Key);
  if (found != pictures.cend()) return *found;
  // The whole cache is dropped at once, on the next miss after the cap is reached. Because the
  // check comes before adding, the cache can go over the cap by one picture.
  if (pixels >= kCachedPixels) {
    pictures.clear();
    pixels = 0;
  }
  // Starting from transparent premultiplied pixels, whatever a painter leaves out lets the
  // destination show through when the picture is drawn.
  QImage picture(Key.Width, Key.Height, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  // Painting at the picture's origin makes one picture serve every position the part is later
  // drawn at.
  PaintPart(painter, Key.ClassName, Key.Part, Key.State, picture.rect());
  // The painter must finish before the image is moved into the hash.
  painter.end();
  // The count is by pixels, not bytes: a 13 x 13 glyph adds 169.
  pixels += static_cast<qsizetype>(Key.Width) * Key.Height;
  return *pictures.insert(Key, std::move(picture));
}

// A copy gives the very pixels direct drawing would only on a raster surface
// drawn at whole-pixel offsets, where every opaque pixel of the picture
// replaces the one below and the transparent ones leave it.
bool CopyGivesSamePixels(const QPainter& Painter, const QRect& R) {
  const QTransform& transform = Painter.transform();
  // A copy is used only on the raster engine, with a translation by whole pixels, SourceOver, full
  // opacity and at most 16,384 pixels. A 100 x 100 part qualifies; a 200 x 100 one is painted
  // directly.
  return Painter.paintEngine() && Painter.paintEngine()->type() == QPaintEngine::Raster &&
         transform.type() <= QTransform::TxTranslate && transform.dx() == std::trunc(transform.dx()) &&
         transform.dy() == std::trunc(transform.dy()) &&
         Painter.compositionMode() == QPainter::CompositionMode_SourceOver && Painter.opacity() == 1 &&
         static_cast<qsizetype>(R.width()) * R.height() <= kLargestPicture;
}

}  // namespace

void DrawXpThemePart(QPainter& Painter, const String& ClassName, int Part, int State, const QRect& R) {
  // Empty rectangles are skipped; a 0-sized QImage could not hold a picture anyway.
  if (R.isEmpty()) return;
  // The save and restore keep PaintPart's render hint, pen and brush changes away from the
  // caller's painter.
  Painter.save();
  if (CopyGivesSamePixels(Painter, R))
    Painter.drawImage(R.topLeft(), PartPicture({ClassName, Part, State, R.width(), R.height()}));
  else
    PaintPart(Painter, ClassName, Part, State, R);
  Painter.restore();
}
