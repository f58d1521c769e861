// The tab strip's painting: the background, the cards and tabs row by row,
// each tab's fill, image, caption and bars, and the outlines and card frame
// recorded as pen commands and then drawn.

#include <algorithm>

#include "components/controls/EcPaintUtils.h"
#include "components/controls/EcTabButtons.h"
#include "components/controls/EcTabCtrl.h"

// ---------------------------------------------------------------------------
// Painting

namespace {

// Pen commands: outlines and frames are recorded, then drawn in one pass so
// that shadow lines can blend with what lies behind the control.
enum TPenCommand { pcFramePen = 0, pcNothing = 1, pcFrameColor = 2, pcMoveTo = 3, pcLineTo = 4, pcShadow30 = 5,
                   pcShadow15 = 6 };

// Each command takes one int, and codes from pcFrameColor up are followed by the point's X and Y,
// so pcFrameColor carries an unused zero point; ExecuteCommands steps through the vector by the
// same rule, so the two must agree on which codes carry a point.
void Record(std::vector<int>& Commands, TPenCommand Code, TPoint P = {}) {
  Commands.push_back(Code);
  if (Code >= pcFrameColor) {
    Commands.push_back(P.X);
    Commands.push_back(P.Y);
  }
}

// The first point becomes a pcMoveTo and each later one a pcLineTo, so every call starts a new
// stroke; an empty list records nothing.
void RecordPath(std::vector<int>& Commands, std::initializer_list<TPoint> Points) {
  bool first = true;
  for (const TPoint& p : Points) {
    Record(Commands, first ? pcMoveTo : pcLineTo, p);
    first = false;
  }
}

// Whether a paint goes on after a paint-time handler: the control lives and
// its tabs are still those the paint began with. A handler that renames,
// adds, moves or frees a page has them laid out anew (the tab data the paint
// holds is gone), and the paint that asks for draws them.
class TPaintGoesOn {
public:
  // The counter is held by reference and its value copied at construction, so any layout request
  // made after this point turns the object false.
  TPaintGoesOn(const TObject* Control, const unsigned& LayoutRequests)
      : FAlive(Control), FLayoutRequests(LayoutRequests), FStart(LayoutRequests) {}
  // True while the control lives, even if its tabs were laid out anew; PaintTab uses it to decide
  // whether the saved device context still needs restoring.
  bool Alive() const { return FAlive.Alive(); }
  // FAlive is tested first, so the counter, which belongs to the control, is read only while the
  // control lives.
  explicit operator bool() const { return FAlive && FLayoutRequests == FStart; }

private:
  TLiveGuard FAlive;
  const unsigned& FLayoutRequests;  // read only while the control lives
  unsigned FStart;
};

}  // namespace

// The painting handlers (and the layout's selection handlers) may free the
// control, or change its tabs; painting ends there.
void TEcCustomTabControl::Paint() {
  FPaintedOnce = true;
  const TLiveGuard alive(this);
  // EnsureLayout may run selection handlers that free the control, hence the check right after it.
  EnsureLayout();
  if (!alive) return;
  // The offscreen bitmap is resized only when the control's size differs; it is drawn over each
  // paint and copied to the screen at the end.
  if (FOffscreen->Width() != Width() || FOffscreen->Height() != Height()) FOffscreen->SetSize(Width(), Height());
  TCanvas* c = FOffscreen->Canvas();
  TRect background = DrawRect();
  // One pixel is added right and down so the fill also covers DrawRect's right and bottom edges,
  // which FillRect leaves out.
  background.Right += 1, background.Bottom += 1;
  bool handled = false;
  // Taken after EnsureLayout, so requests made by the layout itself do not stop this paint.
  const TPaintGoesOn goesOn(this, FLayoutRequests);
  DoPaintBackground(c, background, handled);
  if (!alive) return;
  // When the background handler changed the tabs, tabs, cards and buttons are skipped in this
  // paint, but the bitmap is still copied out below.
  if (goesOn) PaintOverBackground(c, background, handled);
  if (!alive) return;
  // Only the client area goes from the offscreen bitmap to the control's own canvas.
  Canvas()->CopyRect(ClientRect(), c, ClientRect());
  // Cleared after each paint that reaches the screen, so AddShadowCommands skips the shadow only
  // during a paint asked for as tabs-only.
  FTabsOnlyRepaint = false;
}

void TEcCustomTabControl::PaintOverBackground(TCanvas* C, const TRect& Background, bool Handled) {
  // When the handler did not paint the background, a transparent control takes its parent's
  // background and gives up the rest of this method if that fails; an opaque one fills with
  // FBackgroundColor.
  if (!Handled) {
    if (FTransparent) {
      if (!PaintParentBackgroundOnCanvas(this, C, false)) return;
    } else {
      C->Brush()->SetColor(FBackgroundColor);
      C->FillRect(Background);
    }
  }
  // A button's resize handler may free the control.
  const TLiveGuard alive(this);
  // Buttons are placed before the tabs are drawn, then invalidated so each repaints itself.
  PositionButtons();
  if (!alive) return;
  for (TControl* button : std::initializer_list<TControl*>{FCloseButton, FMenuButton, FScroller})
    if (button) button->Invalidate();
  PaintTabsAndCards(C);
}

void TEcCustomTabControl::PaintTabsAndCards(TCanvas* C) {
  const int count = FTabData->Count();
  // One guard serves the whole walk: once any handler frees the control or changes its tabs, the
  // remaining tabs and cards are skipped.
  const TPaintGoesOn alive(this, FLayoutRequests);
  if (count > 0) {
    // b ends as the first visible tab in row 0, or 0 when row 0 has none.
    int b = 0;
    for (int i = 0; i < count; ++i)
      if (FTabData->Items(i)->Visible && FTabData->Items(i)->Row == 0) {
        b = i;
        break;
      }
    // Backward from the tab before b round to b itself, so that each tab
    // lies over its right neighbour and back rows come first.
    int c = FRowCount - 1;
    // c is the deepest row whose card is still unpainted; it starts at the back row, FRowCount -
    // 1.
    int i = b;
    // The step comes before the visit, so the walk starts at b - 1 and ends with b. With tabs 0-2
    // in row 1, 3-5 in row 2 and 6-8 in row 0, b is 6: the walk visits 5, 4, 3, paints card 2 on
    // reaching tab 2, visits 2, 1, 0, paints card 1 on reaching tab 8, then visits 8, 7, 6.
    do {
      i = (i - 1 + count) % count;
      const TEcTabData* tab = FTabData->Items(i);
      // Hidden tabs, tabs before FFirstShownTab and the selected tab are skipped here; the
      // selected tab is painted after the walk so it covers its neighbours.
      if (!tab->Visible || !IsTabShown(i) || i < FFirstShownTab || i == FTabIndex) continue;
      // A tab in a lower row than c means row c is finished: its card goes down before this tab so
      // the nearer row's tabs lie over it. Card 0 is never painted in the walk.
      if (tab->Row < c && c > 0) {
        const int row = tab->Row;
        PaintCard(C, c);
        if (!alive) return;
        // row is read before PaintCard because the handlers there may change the tabs and leave
        // tab pointing at stale data.
        c = row;
      }
      PaintTab(C, i);
      if (!alive) return;
    } while (i != b);
    // When no row-0 tab was painted in the walk, card 1 is still unpainted at this point.
    if (c == 1) PaintCard(C, 1);
    if (!alive) return;
    // The selected tab is checked against FFirstShownTab and IsTabShown only, not Visible.
    if (FTabIndex >= FFirstShownTab && IsTabShown(FTabIndex)) PaintTab(C, FTabIndex);
    if (!alive) return;
  }
  // Card 0 is painted last, and also when there are no tabs at all.
  PaintCard(C, 0);
}

void TEcCustomTabControl::PaintCard(TCanvas* C, int Row) {
  TRect r = GetCardRect(Row);
  // An empty card rect paints nothing, frame included.
  if (r.IsEmpty()) return;
  // A visible card's fill grows one pixel right and down to cover the edges FillRect leaves out.
  if (FCardVisible) r.Right += 1, r.Bottom += 1;
  bool handled = false;
  const TPaintGoesOn alive(this, FLayoutRequests);
  DoPaintCardBackground(C, Row, r, handled);
  if (!alive) return;
  if (!handled) {
    // With coloured tabs and a selection the card takes the selected tab's colour; otherwise
    // Color().
    const bool colored = FUseColoredTabs && FTabIndex >= 0;
    C->Brush()->SetColor(colored ? FTabData->Items(FTabIndex)->Color : Color());
    C->FillRect(r);
  }
  if (!FShowCardFrame) return;
  // The command list is rebuilt for each frame; pcFrameColor makes ExecuteCommands fetch
  // FrameColor() again before the frame pen is applied.
  FCommands.clear();
  Record(FCommands, pcFrameColor);
  AddCardOutlineCommands(Row);
  ExecuteCommands(C);
}

void TEcCustomTabControl::PaintTab(TCanvas* C, int Index) {
  const TRect r = GetTabClientRect(Index);
  TRect visible;
  // A tab wholly outside the canvas clip rect is skipped, outline included.
  if (!IntersectRect(visible, r, C->ClipRect())) return;
  // Fill and content are clipped to the tab's region; with no region only the outline is drawn.
  if (HRGN region = GetTabRegion(Index)) {
    const int saved = SaveDC(C);
    // SaveDC returns 0 on failure, leaving no state for RestoreDC to return to.
    if (saved == 0) throw Exception("Error saving device context");
    SelectClipRgn(C, region);
    const TPaintGoesOn alive(this, FLayoutRequests);
    PaintTabBackground(C, Index, r);
    if (alive) PaintTabContent(C, Index, r);
    // If the control was freed the saved state is not restored; if it lives but the tabs changed,
    // the state is restored first and then the paint stops.
    if (!alive.Alive()) return;
    RestoreDC(C, saved);
    if (!alive) return;
  }
  // The outline is recorded after RestoreDC, so it is not clipped by the tab region.
  FCommands.clear();
  Record(FCommands, pcFrameColor);
  AddTabOutlineCommands(Index);
  ExecuteCommands(C);
}

void TEcCustomTabControl::PaintTabBackground(TCanvas* C, int Index, const TRect& R) {
  bool handled = false;
  const TPaintGoesOn alive(this, FLayoutRequests);
  DoPaintTabBackground(C, Index, R, handled);
  // A handled paint or a changed tab set leaves the background as the handler drew it.
  if (handled || !alive) return;
  TColor base = Color(), unselected = FTabColors->Unselected(), shadow = FTabColors->Shadow();
  if (FUseColoredTabs) {
    base = unselected = FTabData->Items(Index)->Color;
    // A white tab takes clBtnFace as its gradient shadow; any other tab colour is darkened by 30
    // for it.
    shadow = ColorToRGB(base) == ColorToRGB(clWhite) ? clBtnFace : DarkerColor(base, 30);
  }
  // The selected tab is a solid fill; other tabs get a gradient only with FUseGradients on a
  // full-colour display, else a solid fill in the unselected colour.
  if (Index == FTabIndex) {
    C->Brush()->SetColor(base);
    C->FillRect(R);
  } else if (FUseGradients && IsFullColorDisplay()) {
    // Bottom and right tabs swap the two colours, mirroring the gradient along with the strip.
    switch (FTabOrientation) {
      case toTop: PaintGradientRect(C, R, gdHorizontalEnd, shadow, unselected, 1); break;
      case toLeft: PaintGradientRect(C, R, gdVerticalEnd, shadow, unselected, 1); break;
      case toBottom: PaintGradientRect(C, R, gdHorizontalEnd, unselected, shadow, 1); break;
      case toRight: PaintGradientRect(C, R, gdVerticalEnd, unselected, shadow, 1); break;
    }
  } else {
    C->Brush()->SetColor(unselected);
    C->FillRect(R);
  }
}

TRect TEcCustomTabControl::ContentRect(const TRect& R) const {
  // S is the cut-corner size and O the slant overlap measured on the tab's thickness: its width
  // for side tabs, its height otherwise.
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, S = FCutCornerSize;
  const int O = TabOverlapAmount(FTabStyle, FTabOverlap, SideTabs() ? R.Width() : R.Height());
  const bool vertical = FTextOrientation == orVertical;
  // Each table holds one entry per orientation and is indexed by the orientation's integer value,
  // so each table's order follows the enum's.
  const int o = static_cast<int>(FTabOrientation);
  switch (FTabStyle) {
    case tsSingleSlant: {
      // Entries that take 2 * O off one side leave room for the slope: a tab 20 pixels thick gives
      // O = 10 through TabOverlapAmount, so that side stops 21 pixels in.
      const TRect table[] = {{L + 5, T + 4, Rt - 2 * O - 1, B - 2}, {L + 4, T + 2 * O + 3, Rt - 2, B - 3},
                             {L + 5, T + 3, Rt - 2 * O - 1, B - 3}, {L + 3, T + 5, Rt - 3, B - 2 * O - 1}};
      return table[o];
    }
    case tsDoubleSlant: {
      // The double slant takes O off both ends, as both its sides slope.
      const TRect table[] = {{L + O + 1, T + 4, Rt - O + 1, B - 2}, {L + 4, T + O + 1, Rt - 2, B - O + 3},
                             {L + O + 1, T + 3, Rt - O + 1, B - 3}, {L + 3, T + O + 1, Rt - 3, B - O + 3}};
      return table[o];
    }
    case tsCutCorner: {
      // Vertical text moves the S allowance from the left and right insets to the top and bottom
      // ones.
      if (vertical) {
        const TRect table[] = {{L + 5, T + S + 5, Rt - 5, B - 2}, {L + 7, T + S + 4, Rt - 2, B - S - 4},
                               {L + 5, T + 3, Rt - 5, B - S - 4}, {L + 3, T + S + 4, Rt - 6, B - S - 4}};
        return table[o];
      }
      const TRect table[] = {{L + S + 4, T + 5, Rt - S - 4, B - 2}, {L + S + 7, T + 5, Rt - 2, B - 5},
                             {L + S + 4, T + 3, Rt - S - 4, B - 4}, {L + 3, T + 5, Rt - S - 6, B - 5}};
      return table[o];
    }
    // Round corners need no per-orientation table; only the text direction picks which pair of
    // sides gets the inset of 5.
    case tsRoundCorners: return vertical ? TRect{L + 3, T + 5, Rt - 3, B - 5} : TRect{L + 5, T + 3, Rt - 5, B - 3};
    case tsBackSlant: {
      const TRect table[] = {{L + 2 * O + 1, T + 4, Rt - 5, B - 2}, {L + 4, T + 3, Rt - 2, B - 2 * O - 3},
                             {L + 2 * O + 1, T + 1, Rt - 5, B - 5}, {L + 3, T + 2 * O + 1, Rt - 3, B - 5}};
      return table[o];
    }
  }
  // An unknown style keeps the whole tab rect.
  return R;
}

TColor TEcCustomTabControl::CaptionColor(int Index, TEcTextStyle Style, TColor Fallback) {
  TColor color = Fallback;
  bool handled = false;
  // The handler's colour counts only when it sets handled. The handler may free the control or
  // change its tabs, so callers check their guard after each call.
  DoGetTextColor(Index, Style, color, handled);
  return handled ? color : Fallback;
}

void TEcCustomTabControl::PaintBar(TCanvas* C, const TRect& R, TColor Color) {
  TRect bar = R;
  // The bar starts from the tab rect grown by one pixel and keeps 6 pixels of it along the top or
  // left edge, or 4 along the bottom or right edge, by orientation; the old brush colour is put
  // back after the fill.
  InflateRect(bar, 1, 1);
  switch (FTabOrientation) {
    case toTop: bar.Bottom = bar.Top + 6; break;
    case toLeft: bar.Right = bar.Left + 6; break;
    case toBottom: bar.Top = bar.Bottom - 4; break;
    case toRight: bar.Left = bar.Right - 4; break;
  }
  const TColor old = C->Brush()->Color();
  C->Brush()->SetColor(Color);
  C->FillRect(bar);
  C->Brush()->SetColor(old);
}

void TEcCustomTabControl::PaintTabContent(TCanvas* C, int Index, const TRect& R) {
  const TEcTabData* tab = FTabData->Items(Index);
  // K is the content area; image and text split it by FImagePosition, and the margin between them
  // counts only when the tab has an image.
  const TRect K = ContentRect(R);
  const TSize image = ImageSize(tab);
  const int margin = tab->ImageIndex >= 0 ? FImageMargin : 0;
  TRect text = K, picture = K;
  switch (FImagePosition) {
    // With ipLeft, a 16-pixel image and a 4-pixel margin, the text starts 20 pixels in and the
    // picture keeps the first 16. ipBack and ipStretch leave both rects at K, so the image lies
    // under the text.
    case ipLeft: text.Left += image.cx + margin, picture.Right = picture.Left + image.cx; break;
    case ipTop: text.Top += image.cy + margin, picture.Bottom = picture.Top + image.cy; break;
    case ipRight: text.Right -= image.cx + margin, picture.Left = picture.Right - image.cx; break;
    case ipBottom: text.Bottom -= image.cy + margin, picture.Top = picture.Bottom - image.cy; break;
    case ipBack:
    case ipStretch: break;
  }
  if (FImages && tab->ImageIndex >= 0) {
    int x = picture.Left, y = picture.Top;
    // Stretched images go at the picture's top-left with no alignment; otherwise the spare room
    // sets the offset, e.g. a 30-pixel picture and a 16-pixel image leave 14, and centring adds 7.
    if (FImagePosition != ipStretch) {
      const int spareX = picture.Width() - image.cx, spareY = picture.Height() - image.cy;
      x += FImageAlignment == haLeft ? 0 : FImageAlignment == haCenter ? spareX / 2 : spareX;
      y += FImageAlignmentVertical == vaTop ? 0 : FImageAlignmentVertical == vaCenter ? spareY / 2 : spareY;
    }
    // Without a disabled image the normal one is drawn with the tab's enabled flag; with one, a
    // disabled tab switches to it and draws it as enabled.
    if (tab->DisabledImageIndex < 0) FImages->Draw(C, x, y, tab->ImageIndex, tab->Enabled);
    else FImages->Draw(C, x, y, tab->Enabled ? tab->ImageIndex : tab->DisabledImageIndex, true);
  }
  const bool bold = FBoldCurrentTab && Index == FTabIndex;
  // The text colour handler may free the control or change its tabs.
  const TPaintGoesOn alive(this, FLayoutRequests);
  // Disabled captions are drawn twice, the highlight one pixel down and right and then the shadow
  // on top at the text rect; both colours are fetched before either is drawn.
  if (!tab->Enabled) {
    const TColor highlight = CaptionColor(Index, tsDisabledHighlight, FTextColors->DisabledHighlight());
    if (!alive) return;
    const TColor shadow = CaptionColor(Index, tsDisabledShadow, FTextColors->DisabledShadow());
    if (!alive) return;
    TRect shifted = text;
    OffsetRect(shifted, 1, 1);
    PaintCaption(C, tab, shifted, highlight, bold);
    PaintCaption(C, tab, text, shadow, bold);
  } else {
    TColor color;
    // Hot tracking outranks selection, so a hot selected tab takes the hot-track colour and bar.
    if (Index == FHotTab && FHotTrack) {
      color = CaptionColor(Index, tsHotTrack, FHotTrackStyle == htsText ? FHotTrackColor : FTextColors->Selected());
      if (!alive) return;
      // The bar goes down before the caption so the text lies over it; htctActual uses
      // FHotTrackColor itself, otherwise its complement.
      if (FHotTrackStyle == htsTab)
        PaintBar(C, R, FHotTrackColorType == htctActual ? FHotTrackColor : ComplementaryColor(FHotTrackColor, 140));
    } else if (Index == FTabIndex) {
      color = CaptionColor(Index, tsSelected, FTextColors->Selected());
      if (!alive) return;
      if (FHotTrack && FHotTrackStyle == htsTab) PaintBar(C, R, FTabColors->HighlightBar());
    } else {
      color = CaptionColor(Index, tsUnselected, FTextColors->Unselected());
      if (!alive) return;
    }
    PaintCaption(C, tab, text, color, bold);
  }
  // The focus rect is the text rect widened by one pixel at each end across the text's run, top
  // and bottom for side tabs and left and right otherwise, then trimmed on one side for
  // round-corner tabs.
  if (FShowFocusRect && Index == FTabIndex && Focused()) {
    TRect focus = text;
    if (SideTabs()) focus.Top -= 1, focus.Bottom += 1;
    else focus.Left -= 1, focus.Right += 1;
    if (FTabStyle == tsRoundCorners) {
      switch (FTabOrientation) {
        case toTop: focus.Top += 1; break;
        case toBottom: focus.Bottom -= 1; break;
        case toLeft: focus.Left += 2; break;
        case toRight: focus.Right -= 2; break;
      }
    }
    C->DrawFocusRect(focus);
  }
}

void TEcCustomTabControl::PaintCaption(TCanvas* C, const TEcTabData* Tab, TRect R, TColor Color, bool Bold) {
  // An empty caption leaves the canvas untouched.
  if (Tab->Caption.empty()) return;
  const int saved = SaveDC(C);
  if (saved == 0) throw Exception("Error saving device context");
  const bool vertical = FTextOrientation == orVertical;
  // Vertical text is turned 270 degrees on right tabs and 90 on all others; horizontal text keeps
  // 0.
  const int angle = !vertical ? 0 : FTabOrientation == toRight ? 270 : 90;
  std::unique_ptr<TFont> font = MakeRotatedFontHandle(FTabFont.get(), angle);
  // Bold is added or removed explicitly, so the tab font's own bold setting gives way to the Bold
  // flag.
  font->SetStyle(Bold ? font->Style() + TFontStyles{fsBold} : font->Style() - TFontStyles{fsBold});
  font->SetColor(Color);
  C->Font()->Assign(font.get());
  // A clear brush draws the text with no background box over the tab fill; bsSolid is set back
  // before RestoreDC.
  C->Brush()->SetStyle(bsClear);
  const std::vector<String> lines = CaptionLines(Tab->Caption);
  // block is the size of the whole caption and places the set of lines; each line is then aligned
  // on its own extent.
  const TSize block = TextSize(Tab->Caption, Bold);
  // Alignment 0 keeps Start, 1 centres and any other value pushes to the end: Start 10, Room 40,
  // Size 20 give 10, 20 and 30.
  auto place = [](int Start, int Room, int Size, int Alignment) {
    return Alignment == 0 ? Start : Alignment == 1 ? Start + (Room - Size) / 2 : Start + Room - Size;
  };
  if (!vertical) {
    int top = place(R.Top, R.Height(), block.cy, FTextAlignmentVertical);
    for (const String& line : lines) {
      // Extents are measured without accelerator marks, matching what DrawAccelText shows.
      const TSize extent = C->TextExtent(StripAccelChars(line));
      DrawAccelText(C, place(R.Left, R.Width(), extent.cx, FTextAlignment), top, line);
      top += extent.cy;
    }
  } else if (FTabOrientation == toRight) {
    // Reading downward, the glyphs' tops face right: the first line stands
    // at the block's right edge and the next ones follow to its left.
    int right = place(R.Left, R.Width(), block.cx, FTextAlignment) + block.cx;
    for (const String& line : lines) {
      const TSize extent = C->TextExtent(StripAccelChars(line));
      // Here cx serves as the length along the line and cy as the step between lines.
      DrawAccelText(C, right, place(R.Top, R.Height(), extent.cx, FTextAlignmentVertical), line);
      right -= extent.cy;
    }
  } else {
    // Reading upward, the glyphs' tops face left: the lines follow from the
    // block's left edge rightward, each starting at its lower end.
    int left = place(R.Left, R.Width(), block.cx, FTextAlignment);
    for (const String& line : lines) {
      const TSize extent = C->TextExtent(StripAccelChars(line));
      // Upward text is drawn from its lower end, so the aligned start is moved down by the line's
      // length.
      DrawAccelText(C, left, place(R.Top, R.Height(), extent.cx, FTextAlignmentVertical) + extent.cx, line);
      left += extent.cy;
    }
  }
  C->Brush()->SetStyle(bsSolid);
  RestoreDC(C, saved);
}

void TEcCustomTabControl::DrawAccelText(TCanvas* C, int X, int Y, const String& Line) {
  const bool vertical = FTextOrientation == orVertical;
  // Right tabs read downward, so Y grows with each piece; other vertical text reads upward and Y
  // shrinks.
  const int sign = FTabOrientation == toRight ? 1 : -1;
  auto advance = [&](const String& Piece) {
    const int width = C->TextWidth(Piece);
    if (vertical) Y += sign * width;
    else X += width;
  };
  auto piece = [&](const String& Text) {
    if (Text.empty()) return;
    C->TextOut(X, Y, Text);
    advance(Text);
  };
  size_t mark = String::npos;
  // The mark is the first '&' not doubled; a '&&' pair is skipped whole, and a '&' in the last
  // place never counts. In "&&A&b" positions 0 and 1 are skipped and position 3 is marked, so "b"
  // is underlined.
  for (size_t i = 0; i + 1 < Line.size(); ++i) {
    if (Line[i] != '&') continue;
    if (Line[i + 1] == '&') {
      ++i;
      continue;
    }
    mark = i;
    break;
  }
  // Without a mark the line goes out in one piece.
  if (mark == String::npos) return piece(StripAccelChars(Line));
  piece(StripAccelChars(Line.substr(0, mark)));
  // Only the one character after the mark is underlined; the old font style is restored for the
  // rest.
  const TFontStyles old = C->Font()->Style();
  C->Font()->SetStyle(old + TFontStyles{fsUnderline});
  piece(Line.substr(mark + 1, 1));
  C->Font()->SetStyle(old);
  piece(StripAccelChars(Line.substr(mark + 2)));
}

void TEcCustomTabControl::AddTabOutlineCommands(int Index) {
  // The count check protects the fixed indexes used below from a shape that yields a different
  // number of points.
  const std::vector<TPoint> p = GetTabOutlinePoints(Index);
  if (static_cast<int>(p.size()) != TabOutlinePointCount(FTabStyle, FSoftCorners))
    throw Exception("Incorrect number of points in tab shape");
  Record(FCommands, pcFramePen);
  // Round-corner outlines are two strokes from a shared point, p1 for left tabs and p4 otherwise:
  // a short one to the end point and one back through the other points.
  if (FTabStyle == tsRoundCorners) {
    if (FTabOrientation == toLeft) {
      Record(FCommands, pcMoveTo, p[1]);
      Record(FCommands, pcLineTo, p[0]);
      RecordPath(FCommands, {p[1], p[2], p[3], p[4], p[5]});
    } else {
      Record(FCommands, pcMoveTo, p[4]);
      Record(FCommands, pcLineTo, p[5]);
      RecordPath(FCommands, {p[4], p[3], p[2], p[1], p[0]});
    }
    return;
  }
  // Other styles are one stroke through the points in order.
  Record(FCommands, pcMoveTo, p[0]);
  for (size_t i = 1; i < p.size(); ++i) Record(FCommands, pcLineTo, p[i]);
}

void TEcCustomTabControl::AddCardOutlineCommands(int Row) {
  const TRect card = GetCardRect(Row);
  const int L = card.Left, T = card.Top, R = card.Right, B = card.Bottom;
  // K0 to K3 run clockwise from the top-left corner.
  const TPoint K0{L, T}, K1{R, T}, K2{R, B}, K3{L, B};
  // The shadow is drawn only for top tabs in standard sequence with FShowShadow.
  const bool shadowed = FTabOrientation == toTop && FTabSequence == tsStandard && FShowShadow;
  Record(FCommands, pcFramePen);
  // The frame opens under the selected tab only on row 0 and only while that tab is shown.
  const bool opening = Row == 0 && FTabIndex >= 0 && IsTabShown(FTabIndex) && FTabIndex >= FFirstShownTab;
  if (!opening) {
    if (shadowed) {
      // A shadowed frame stops two pixels short of the right and bottom edges, leaving those lines
      // to AddShadowCommands.
      RecordPath(FCommands, {K0, {R - 2, T}, {R - 2, B - 2}, {L, B - 2}, K0});
      AddShadowCommands(card);
    } else if (FShowFullFrame) {
      RecordPath(FCommands, {K0, K1, K2, K3, K0});
    } else {
      // Without a full frame only the top edge is drawn.
      RecordPath(FCommands, {K0, K1});
    }
    return;
  }
  // The opening runs from the selected tab's first outline point, moved one
  // pixel along the strip, to its last.
  const std::vector<TPoint> outline =
      BuildTabOutline(FTabStyle, FSoftCorners, GetTabLayoutRect(FTabIndex), FCutCornerSize);
  // The outline lies in the tab's logical layout space, so both ends go through LogicalToClient;
  // its first and last points are the tab's two base corners.
  const TPoint O1 = LogicalToClient({outline.front().X + 1, outline.front().Y});
  const TPoint O2 = LogicalToClient(outline.back());
  switch (FTabOrientation) {
    case toTop:
      if (shadowed) {
        RecordPath(FCommands, {K0, O1});
        // The path ends at T - 1 because LineTo leaves out its end pixel, so the left edge reaches
        // row T.
        RecordPath(FCommands, {O2, {R - 2, T}, {R - 2, B - 2}, {L, B - 2}, {L, T - 1}});
        AddShadowCommands(card);
      } else if (FShowFullFrame) {
        RecordPath(FCommands, {K0, O1});
        RecordPath(FCommands, {O2, K1, K2, K3, K0});
      } else {
        RecordPath(FCommands, {K0, O1});
        // {R + 1, T} likewise lets the top edge reach column R.
        RecordPath(FCommands, {O2, {R + 1, T}});
      }
      break;
    case toBottom:
      // Bottom tabs run the frame round the card to the opening and resume after it, both gap ends
      // one pixel left; without a full frame only the bottom line is drawn, one pixel below the
      // card.
      if (FShowFullFrame) {
        RecordPath(FCommands, {K0, K1, K2, {O2.X - 1, O2.Y}});
        RecordPath(FCommands, {{O1.X - 1, O2.Y}, K3, K0});
      } else {
        RecordPath(FCommands, {{R, B + 1}, {O2.X - 1, O2.Y + 1}});
        RecordPath(FCommands, {{O1.X - 1, O2.Y + 1}, {L, B + 1}});
      }
      break;
    case toLeft:
      // Left and right tabs follow the same pattern on their own edge, the partial frame one pixel
      // outside the card.
      if (FShowFullFrame) {
        RecordPath(FCommands, {K0, K1, K2, K3, O1});
        RecordPath(FCommands, {O2, K0});
      } else {
        RecordPath(FCommands, {{L - 1, B}, {O1.X - 1, O1.Y}});
        RecordPath(FCommands, {{O2.X - 1, O2.Y}, {L - 1, T}});
      }
      break;
    case toRight:
      if (FShowFullFrame) {
        RecordPath(FCommands, {K0, K1, O1});
        RecordPath(FCommands, {O2, K2, K3, K0});
      } else {
        RecordPath(FCommands, {{R + 1, T}, {O1.X + 1, O1.Y}});
        RecordPath(FCommands, {{O2.X + 1, O2.Y}, {R + 1, B + 1}});
      }
      break;
  }
}

void TEcCustomTabControl::AddShadowCommands(const TRect& Card) {
  // Hot tracking repaints only the tabs; blending the shadow again would
  // darken it.
  if (FTabsOnlyRepaint) return;
  // The shadow fills the two lines the frame leaves free: a 30-weight line one pixel inside the
  // right and bottom edges, and a 15-weight line on the edges themselves from the top-right corner
  // round to one pixel above the bottom-left.
  const int L = Card.Left, T = Card.Top, R = Card.Right, B = Card.Bottom;
  Record(FCommands, pcMoveTo, {R - 1, T + 1});
  Record(FCommands, pcShadow30, {R - 1, B - 1});
  Record(FCommands, pcShadow30, {L, B - 1});
  Record(FCommands, pcMoveTo, {R - 1, T});
  Record(FCommands, pcShadow15, {R, T});
  Record(FCommands, pcShadow15, {R, B});
  Record(FCommands, pcShadow15, {L, B});
  Record(FCommands, pcShadow15, {L, B - 1});
}

void TEcCustomTabControl::ExecuteCommands(TCanvas* C) {
  std::unique_ptr<TBitmap> behind;
  // A first pass looks for any shadow command; only then is the parent's background captured, and
  // a failed capture drops the whole outline, frame included.
  for (size_t i = 0; i < FCommands.size(); i += FCommands[i] >= pcFrameColor ? 3 : 1)
    if (FCommands[i] == pcShadow30 || FCommands[i] == pcShadow15) {
      behind = std::make_unique<TBitmap>(Width(), Height());
      if (!PaintParentBackgroundOnCanvas(this, behind->Canvas(), false)) return;
      break;
    }
  // frame is read once here and again at each pcFrameColor; pcFramePen only applies the current
  // value.
  TColor frame = FrameColor();
  for (size_t i = 0; i < FCommands.size();) {
    const int code = FCommands[i];
    const TPoint p = code >= pcFrameColor ? TPoint{FCommands[i + 1], FCommands[i + 2]} : TPoint{};
    i += code >= pcFrameColor ? 3 : 1;
    switch (code) {
      case pcFramePen: C->Pen()->SetColor(frame); break;
      case pcFrameColor: frame = FrameColor(); break;
      case pcMoveTo: C->MoveTo(p.X, p.Y); break;
      case pcLineTo: C->LineTo(p.X, p.Y); break;
      case pcShadow30:
      case pcShadow15: {
        // Shadow lines are blended pixel by pixel over the box between pen position and target,
        // both ends included, which for the axis-aligned lines recorded here is the line itself.
        // Blending reads the captured background, not the canvas, so a pixel on two lines, such as
        // (R, B), gets the same colour twice instead of darkening.
        const int weight = code == pcShadow30 ? 30 : 15;
        const TPoint from = C->PenPos();
        for (int y = std::min(from.Y, p.Y); y <= std::max(from.Y, p.Y); ++y)
          for (int x = std::min(from.X, p.X); x <= std::max(from.X, p.X); ++x)
            C->SetPixels(x, y, BlendColors(clBlack, behind->Canvas()->Pixels(x, y), weight));
        // The pen moves to the end point so the next shadow or line continues from there.
        C->MoveTo(p.X, p.Y);
        break;
      }
      default: break;
    }
  }
}
