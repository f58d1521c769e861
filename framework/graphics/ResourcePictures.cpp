// Our own pictures for the resources the components load by name. Glyphs
// stand on a fuchsia ground (the bottom-left pixel, so the classic
// transparent-colour rule finds it); menu glyphs are black ink on white.

#include "framework/graphics/ResourcePictures.h"

#include <functional>
#include <vector>

#include "framework/graphics/Jpeg.h"
#include "framework/graphics/Resources.h"

namespace {

using TGlyph = std::function<void(TCanvas* Canvas, const TRect& Cell, TColor Colour)>;

// Rounds to the nearest pixel: in a 10-pixel cell, x = 5 gives 3.125 + 0.5, which becomes 3.
TPoint At(const TRect& cell, double x, double y) {
  // (x, y) in a 16 x 16 design grid, scaled into the cell.
  return Point(cell.Left + static_cast<int>(x * cell.Width() / 16.0 + 0.5),
               cell.Top + static_cast<int>(y * cell.Height() / 16.0 + 0.5));
}

// Pen and brush share the colour, so the outline matches the fill; both stay set on the canvas
// afterwards.
void Shape(TCanvas* c, TColor colour, const TRect& cell, std::initializer_list<std::pair<double, double>> points) {
  std::vector<TPoint> polygon;
  for (const auto& [x, y] : points) polygon.push_back(At(cell, x, y));
  c->Pen()->SetColor(colour);
  c->Brush()->SetColor(colour);
  c->Polygon(polygon);
}

// The rectangle is widened to at least one pixel so thin bars survive small cells: in a 10-pixel
// cell, x from 6 to 7 maps to 4 and 4 and is drawn 4 to 5.
void Box(TCanvas* c, TColor colour, const TRect& cell, double x1, double y1, double x2, double y2) {
  const TPoint a = At(cell, x1, y1), b = At(cell, x2, y2);
  c->Brush()->SetColor(colour);
  c->FillRect(Rect(a.X, a.Y, std::max(b.X, a.X + 1), std::max(b.Y, a.Y + 1)));
}

void Ring(TCanvas* c, TColor colour, const TRect& cell, double x1, double y1, double x2, double y2, bool filled) {
  const TPoint a = At(cell, x1, y1), b = At(cell, x2, y2);
  c->Pen()->SetColor(colour);
  // An outline pen is an eighth of the cell wide, but at least 1: 2 pixels in a 16-pixel cell and
  // 1 in a 10-pixel cell. The width is reset to 1 afterwards.
  c->Pen()->SetWidth(filled ? 1 : std::max(1, cell.Width() / 8));
  c->Brush()->SetColor(colour);
  if (!filled) c->Brush()->SetStyle(bsClear);
  c->Ellipse(a.X, a.Y, b.X, b.Y);
  c->Pen()->SetWidth(1);
}

// The glyph shapes, in the 16 x 16 design grid.
const TGlyph kRight = [](TCanvas* c, const TRect& r, TColor k) { Shape(c, k, r, {{5, 3}, {11, 8}, {5, 13}}); };
const TGlyph kLeft = [](TCanvas* c, const TRect& r, TColor k) { Shape(c, k, r, {{11, 3}, {5, 8}, {11, 13}}); };
const TGlyph kDown = [](TCanvas* c, const TRect& r, TColor k) { Shape(c, k, r, {{3, 6}, {13, 6}, {8, 11}}); };
const TGlyph kUp = [](TCanvas* c, const TRect& r, TColor k) { Shape(c, k, r, {{3, 10}, {13, 10}, {8, 5}}); };
const TGlyph kCheck = [](TCanvas* c, const TRect& r, TColor k) {
  Shape(c, k, r, {{2, 8}, {6, 12}, {14, 3}, {14, 6}, {6, 14}, {2, 10}});
};
const TGlyph kCross = [](TCanvas* c, const TRect& r, TColor k) {
  Shape(c, k, r, {{3, 4}, {4, 3}, {13, 12}, {12, 13}});
  Shape(c, k, r, {{12, 3}, {13, 4}, {4, 13}, {3, 12}});
};
const TGlyph kPlus = [](TCanvas* c, const TRect& r, TColor k) {
  Box(c, k, r, 7, 3, 9, 13);
  Box(c, k, r, 3, 7, 13, 9);
};
const TGlyph kMinus = [](TCanvas* c, const TRect& r, TColor k) { Box(c, k, r, 3, 7, 13, 9); };
const TGlyph kFirst = [](TCanvas* c, const TRect& r, TColor k) {
  Box(c, k, r, 3, 3, 5, 13);
  Shape(c, k, r, {{12, 3}, {6, 8}, {12, 13}});
};
const TGlyph kLast = [](TCanvas* c, const TRect& r, TColor k) {
  Box(c, k, r, 11, 3, 13, 13);
  Shape(c, k, r, {{4, 3}, {10, 8}, {4, 13}});
};
const TGlyph kPencil = [](TCanvas* c, const TRect& r, TColor k) { Shape(c, k, r, {{3, 13}, {4, 10}, {11, 3}, {13, 5}, {6, 12}}); };
const TGlyph kRefresh = [](TCanvas* c, const TRect& r, TColor k) {
  Ring(c, k, r, 3, 3, 13, 13, false);
  Shape(c, k, r, {{10, 1}, {14, 5}, {9, 6}});
};
const TGlyph kDots = [](TCanvas* c, const TRect& r, TColor k) {
  for (double x : {3.0, 7.0, 11.0}) Box(c, k, r, x, 10, x + 2, 12);
};
const TGlyph kCalendar = [](TCanvas* c, const TRect& r, TColor k) {
  Box(c, k, r, 2, 3, 14, 5);
  for (double y : {7.0, 10.0, 13.0}) Box(c, k, r, 2, y, 14, y + 1);
  for (double x : {2.0, 6.0, 10.0, 13.0}) Box(c, k, r, x, 5, x + 1, 14);
};
const TGlyph kFolder = [](TCanvas* c, const TRect& r, TColor k) {
  Box(c, k, r, 2, 4, 7, 6);
  Box(c, k, r, 2, 6, 14, 13);
};
const TGlyph kMagnifier = [](TCanvas* c, const TRect& r, TColor k) {
  Ring(c, k, r, 2, 2, 11, 11, false);
  Shape(c, k, r, {{9, 10}, {10, 9}, {14, 13}, {13, 14}});
};
const TGlyph kQuestion = [](TCanvas* c, const TRect& r, TColor k) {
  Box(c, k, r, 5, 3, 11, 5);
  Box(c, k, r, 9, 5, 11, 8);
  Box(c, k, r, 7, 8, 9, 10);
  Box(c, k, r, 7, 11, 9, 13);
};
const TGlyph kBang = [](TCanvas* c, const TRect& r, TColor k) {
  Box(c, k, r, 7, 3, 9, 10);
  Box(c, k, r, 7, 11, 9, 13);
};
const TGlyph kInfo = [](TCanvas* c, const TRect& r, TColor k) {
  Box(c, k, r, 7, 3, 9, 5);
  Box(c, k, r, 7, 6, 9, 13);
};
// Ignores the colour it is given and always paints navy and yellow, which is why callers pass
// clNone.
const TGlyph kShield = [](TCanvas* c, const TRect& r, TColor) {
  Shape(c, clNavy, r, {{2, 2}, {14, 2}, {14, 8}, {8, 15}, {2, 8}});
  Shape(c, clYellow, r, {{8, 3}, {13, 3}, {13, 8}, {8, 8}});
  Shape(c, clYellow, r, {{3, 8}, {8, 8}, {8, 14}});
};
// Fills the face, frames it in highlight, then paints shadow over the bottom row and right column,
// so the thumb looks raised.
const TGlyph kThumb = [](TCanvas* c, const TRect& r, TColor k) {
  c->Brush()->SetColor(k);
  c->FillRect(r);
  c->Brush()->SetColor(clBtnHighlight);
  c->FrameRect(r);
  c->Brush()->SetColor(clBtnShadow);
  c->FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  c->FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
};

// A picture of the given size on a ground colour, as BMP bytes.
String Picture(int width, int height, TColor ground, const std::function<void(TCanvas*)>& paint) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  TCanvas* c = bitmap.Canvas();
  c->Brush()->SetColor(ground);
  c->FillRect(Rect(0, 0, width, height));
  paint(c);
  TMemoryStream stream;
  bitmap.SaveToStream(&stream);
  return String(stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

void Disabled(TCanvas* c, const TGlyph& glyph, TRect cell) {
  // The highlight copy sits one pixel down and right, and the shadow copy is drawn over it at the
  // cell itself, so the highlight shows only along the lower-right edges.
  TRect shadow = cell;
  OffsetRect(shadow, 1, 1);
  glyph(c, shadow, clBtnHighlight);
  glyph(c, cell, clBtnShadow);
}

// A strip of two cells: the glyph enabled, then disabled.
void TwoCells(const String& name, int cell, int height, const TGlyph& glyph, TColor colour) {
  // Copies of the name, glyph and sizes are captured by value, so the generator does not depend on
  // this call's locals; the strip is 2 * cell wide.
  RegisterResource(name, RT_BITMAP, [=] {
    return Picture(2 * cell, height, clFuchsia, [&](TCanvas* c) {
      glyph(c, Rect(0, 0, cell, height), colour);
      Disabled(c, glyph, Rect(cell, 0, 2 * cell, height));
    });
  });
}

void Single(const String& name, int width, int height, const TGlyph& glyph, TColor colour) {
  RegisterResource(name, RT_BITMAP,
                   [=] { return Picture(width, height, clFuchsia, [&](TCanvas* c) { glyph(c, Rect(0, 0, width, height), colour); }); });
}

// One horizontal run of ink: the row, with inclusive first and last columns.
struct TSpan {
  int Row, From, To;
};

// Black ink on white, pixel by pixel.
void Ink(const String& name, int width, int height, std::vector<TSpan> spans) {
  RegisterResource(name, RT_BITMAP, [=] {
    return Picture(width, height, clWhite, [&](TCanvas* c) {
      c->Brush()->SetColor(clBlack);
      // To is inclusive, hence the + 1 on the right edge.
      for (const TSpan& s : spans) c->FillRect(Rect(s.From, s.Row, s.To + 1, s.Row + 1));
    });
  });
}

// A placeholder picture: a soft grey panel with a framed caption.
String Placeholder(int width, int height, const String& caption) {
  // The caption is centred from its measured extent, and the clear brush leaves the panel visible
  // behind the text.
  return Picture(width, height, static_cast<TColor>(RGB(96, 96, 96)), [&](TCanvas* c) {
    c->Brush()->SetColor(static_cast<TColor>(RGB(128, 128, 128)));
    c->FrameRect(Rect(4, 4, width - 4, height - 4));
    c->Font()->SetName("Verdana");
    c->Font()->SetSize(12);
    c->Font()->SetColor(clWhite);
    c->Brush()->SetStyle(bsClear);
    const TSize extent = c->TextExtent(caption);
    c->TextOut((width - extent.cx) / 2, (height - extent.cy) / 2, caption);
  });
}

// Loads the BMP bytes into a bitmap and assigns it to a TJPEGImage; saving then compresses at the
// image's default quality.
String JpegOf(const String& bmp) {
  TBitmap bitmap;
  TStringStream in(bmp);
  bitmap.LoadFromStream(&in);
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  TMemoryStream out;
  jpeg.SaveToStream(&out);
  return String(out.Memory(), static_cast<std::size_t>(out.Size()));
}

void RegisterCursor(const String& name, const TGlyph& glyph, TPoint hotSpot) {
  // Cursors are drawn 32 x 32 in black on fuchsia, then turned into cursor resource bytes with the
  // given hot spot.
  RegisterResource(name, RT_CURSOR, [=] {
    TBitmap image;
    TStringStream in(Picture(32, 32, clFuchsia, [&](TCanvas* c) { glyph(c, Rect(0, 0, 32, 32), clBlack); }));
    image.LoadFromStream(&in);
    return CursorResourceBytes(image, hotSpot);
  });
}

}  // namespace

// The picture is resized and filled with fuchsia before the id is checked, so an unknown id
// answers false and leaves an empty square.
bool PaintStockIcon(TBitmap& Picture, int Id, int Size) {
  Picture.SetPixelFormat(pf24bit);
  Picture.SetSize(Size, Size);
  TCanvas* c = Picture.Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(Rect(0, 0, Size, Size));
  const TRect cell = Rect(0, 0, Size, Size);
  auto disc = [&](TColor colour) { Ring(c, colour, cell, 1, 1, 15, 15, true); };
  switch (Id) {
    case IDI_HAND: disc(clRed); kCross(c, cell, clWhite); return true;
    case IDI_QUESTION: disc(clBlue); kQuestion(c, cell, clWhite); return true;
    case IDI_ASTERISK: disc(clBlue); kInfo(c, cell, clWhite); return true;
    case IDI_EXCLAMATION:
      Shape(c, clYellow, cell, {{8, 1}, {15, 15}, {1, 15}});
      kBang(c, cell, clBlack);
      return true;
    case IDI_SHIELD: kShield(c, cell, clNone); return true;
    case IDI_APPLICATION:
    case IDI_WINLOGO:
      Box(c, clWhite, cell, 1, 2, 15, 14);
      Box(c, clNavy, cell, 1, 2, 15, 4);
      return true;
    default: return false;
  }
}

void RegisterProgramPictures() {
  // Task dialog pictures.
  Single("BIG_SHIELD", 32, 32, kShield, clNone);
  Single("SMALL_SHIELD", 16, 16, kShield, clNone);
  // Four 16 x 16 cells side by side: three right arrows in different colours, then the shield.
  RegisterResource("CL_ARROWS", RT_BITMAP, [] {
    return Picture(64, 16, clFuchsia, [](TCanvas* c) {
      kRight(c, Rect(0, 0, 16, 16), clGreen);
      kRight(c, Rect(16, 0, 32, 16), clLime);
      kRight(c, Rect(32, 0, 48, 16), clGray);
      kShield(c, Rect(48, 0, 64, 16), clNone);
    });
  });
  // Six 19-pixel cells; the face colours repeat every three cells. The first three cells carry up
  // arrows and the last three carry down arrows.
  RegisterResource("COL_BUTTON", RT_BITMAP, [] {
    return Picture(114, 19, clFuchsia, [](TCanvas* c) {
      const TColor faces[] = {clWhite, clSkyBlue, clSilver};
      for (int i = 0; i < 6; ++i) {
        const TRect cell = Bounds(19 * i, 0, 19, 19);
        Ring(c, faces[i % 3], cell, 1, 1, 15, 15, true);
        Ring(c, clGray, cell, 1, 1, 15, 15, false);
        (i < 3 ? kUp : kDown)(c, cell, clNavy);
      }
    });
  });

  // Menu glyphs.
  Ink("OXSUBMENUITEM", 4, 7, {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 2}, {5, 0, 1}, {6, 0, 0}});
  // Each span is {row, first column, last column}, inclusive.
  Ink("OXCHECKITEM", 16, 16,
      {{4, 11, 11}, {5, 10, 11}, {6, 9, 11}, {7, 4, 4}, {7, 8, 10}, {8, 4, 5}, {8, 7, 9}, {9, 4, 8}, {10, 5, 7},
       {11, 6, 6}});
  Ink("OXRADIOITEM", 16, 16, {{5, 6, 9}, {6, 5, 10}, {7, 5, 10}, {8, 5, 10}, {9, 5, 10}, {10, 6, 9}});

  // Button-edit kinds: two 10 x 10 cells.
  const std::pair<const char*, TGlyph> edits[] = {
      {"ECBTNEDT_LOOKUP", kDots}, {"ECBTNEDT_DROPDOWN", kDown}, {"ECBTNEDT_CALENDAR", kCalendar},
      {"ECBTNEDT_ACCEPT", kCheck}, {"ECBTNEDT_REJECT", kCross}, {"ECBTNEDT_FOLDER", kFolder},
      {"ECBTNEDT_FIND", kMagnifier}, {"ECBTNEDT_SEARCH", kMagnifier}};
  // Each button-edit kind becomes a 20 x 10 strip: the enabled glyph, then the disabled one.
  for (const auto& [name, glyph] : edits) TwoCells(name, 10, 10, glyph, clBlack);

  // Track-bar thumbs.
  const std::tuple<const char*, int, int> thumbs[] = {
      {"ECTRKBAR_H_BOX", 11, 21},   {"ECTRKBAR_V_BOX", 21, 11},   {"ECTRKBAR_H_MIXER", 21, 16},
      {"ECTRKBAR_V_MIXER", 16, 21}, {"ECTRKBAR_H_PTR", 11, 21},   {"ECTRKBAR_V_PTR", 21, 11},
      {"ECTRKBAR_WIN95", 11, 21},   {"ECTRKBAR_H_FLAT", 10, 20},  {"ECTRKBAR_V_FLAT", 20, 10},
      {"ECTRKBAR_H_XPPTR", 11, 21}, {"ECTRKBAR_V_XPPTR", 21, 11}, {"ECTRKBAR_H_XPBOX", 11, 21},
      {"ECTRKBAR_V_XPBOX", 21, 11}};
  for (const auto& [name, width, height] : thumbs) {
    RegisterResource(name, RT_BITMAP, [name = String(name), width = width, height = height] {
      return Picture(width, height, clFuchsia, [&](TCanvas* c) {
        // Names containing PTR, and the WIN95 name, get a body shortened by half the cross size
        // and a triangular tip. For ECTRKBAR_H_PTR (11 x 21) the body is 11 x 16 and the tip is
        // (0, 16), (10, 16), (5, 20).
        const bool pointer = name.find("PTR") != String::npos || name == "ECTRKBAR_WIN95";
        const TRect body = pointer ? (width < height ? Rect(0, 0, width, height - width / 2)
                                                     : Rect(0, 0, width - height / 2, height))
                                   : Rect(0, 0, width, height);
        kThumb(c, body, clBtnFace);
        if (!pointer) return;
        const std::vector<TPoint> tip = width < height
                                            ? std::vector<TPoint>{Point(0, body.Bottom), Point(width - 1, body.Bottom),
                                                                  Point(width / 2, height - 1)}
                                            : std::vector<TPoint>{Point(body.Right, 0), Point(body.Right, height - 1),
                                                                  Point(width - 1, height / 2)};
        c->Pen()->SetColor(clBtnShadow);
        c->Brush()->SetColor(clBtnFace);
        c->Polygon(tip);
      });
    });
  }

  // Navigator buttons, enabled and disabled.
  const std::pair<const char*, TGlyph> navigator[] = {
      {"DBIMGFIRST", kFirst}, {"DBIMGPRIOR", kLeft},    {"DBIMGNEXT", kRight},  {"DBIMGLAST", kLast},
      {"DBIMGINSERT", kPlus}, {"DBIMGDELETE", kMinus}, {"DBIMGEDIT", kPencil}, {"DBIMGPOST", kCheck},
      {"DBIMGCANCEL", kCross}, {"DBIMGREFRESH", kRefresh}};
  // Each navigator name registers two bitmaps: the black glyph under the name itself, and the
  // disabled look under the name with "D" added.
  for (const auto& [name, glyph] : navigator) {
    Single(name, 16, 16, glyph, clBlack);
    RegisterResource(String(name) + "D", RT_BITMAP, [glyph = glyph] {
      return Picture(16, 16, clFuchsia, [&](TCanvas* c) { Disabled(c, glyph, Rect(0, 0, 16, 16)); });
    });
  }

  // Pictures shown when a mod or showroom has none of its own.
  RegisterResource("NOSHOWROOMPREVIEW", RT_BITMAP, [] { return Placeholder(256, 192, "No preview"); });
  // The same placeholder as the BMP above, re-encoded as JPEG bytes.
  RegisterResource("PREVIEWNOSHOWROOMPREVIEW", RT_JPEG,
                   [] { return JpegOf(Placeholder(256, 192, "No preview")); });
  RegisterResource("PREVIEWNOMODLOGO", RT_JPEG, [] { return JpegOf(Placeholder(256, 128, "No logo")); });

  // Cursors.
  RegisterCursor("ECCOMMON_HANDCURSOR",
                 [](TCanvas* c, const TRect& r, TColor k) {
                   Box(c, k, r, 5, 1, 7, 9);
                   Box(c, k, r, 5, 7, 12, 14);
                 },
                 Point(11, 2));
  // The left and right arrows sit side by side across the middle of the 32 x 32 cursor, and the
  // hot spot is its centre.
  RegisterCursor("ECTRKBAR_H_CURSOR",
                 [](TCanvas* c, const TRect&, TColor k) {
                   kLeft(c, Rect(0, 8, 16, 24), k);
                   kRight(c, Rect(16, 8, 32, 24), k);
                 },
                 Point(16, 16));
  RegisterCursor("ECTRKBAR_V_CURSOR",
                 [](TCanvas* c, const TRect&, TColor k) {
                   kUp(c, Rect(8, 0, 24, 16), k);
                   kDown(c, Rect(8, 16, 24, 32), k);
                 },
                 Point(16, 16));
}
