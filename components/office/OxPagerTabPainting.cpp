// Painting the pager's tab band: the background, the tab-group headers and
// every tab in its state (normal, hot, active, pressed, disabled, focused),
// blended while its hover or selection fade runs.

#include <algorithm>

#include "components/office/OxGlowPaint.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxTextPaint.h"

namespace {

// The face colours of one tab state.
struct TTabColors {
  // Each state's colour set, in the same order that PaintTabFace hands them to TGlowFace: four
  // face colours, the border, and the two gradient kinds.
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
  TGDIPGradient Gradient, GradientMirror;
};

// Each of the four state helpers picks the same seven values from A for its state, in TTabColors'
// field order.
TTabColors NormalColors(const TCustomTabAppearance& A) {
  return {A.Color(), A.ColorTo(), A.ColorMirror(), A.ColorMirrorTo(), A.BorderColor(), A.Gradient(), A.GradientMirror()};
}

TTabColors HotColors(const TCustomTabAppearance& A) {
  return {A.ColorHot(),     A.ColorHotTo(),  A.ColorMirrorHot(),   A.ColorMirrorHotTo(),
          A.BorderColorHot(), A.GradientHot(), A.GradientMirrorHot()};
}

TTabColors SelectedColors(const TCustomTabAppearance& A) {
  return {A.ColorSelected(),       A.ColorSelectedTo(),  A.ColorMirrorSelected(), A.ColorMirrorSelectedTo(),
          A.BorderColorSelected(), A.GradientSelected(), A.GradientMirrorSelected()};
}

TTabColors DisabledColors(const TCustomTabAppearance& A) {
  return {A.ColorDisabled(),       A.ColorDisabledTo(),  A.ColorMirrorDisabled(), A.ColorMirrorDisabledTo(),
          A.BorderColorDisabled(), A.GradientDisabled(), A.GradientMirrorDisabled()};
}

// The band's background in the place of a face, for fading into it.
TTabColors BackgroundColors(const TGradientBackground& B, const TTabColors& Gradients) {
  // A band without an end colour is flat, so its start colour also serves as the end. This gives a
  // fade a concrete colour to end on.
  const TColor to = B.ColorTo() == clNone ? B.Color() : B.ColorTo();
  // The band has no gradient kinds of its own, so the face being faded from lends its kinds. Here
  // that is always the hot face.
  return {B.Color(), to, B.Color(), B.Color(), B.Color(), Gradients.Gradient, Gradients.GradientMirror};
}

// Percent of From and the rest of To, colour by colour; From's gradients.
TTabColors Blend(const TTabColors& From, const TTabColors& To, int Percent) {
  // Percent 100 gives From and 0 gives To. Because the gradient kinds always come from From, a
  // hover fade keeps the hot face's kinds for its whole length.
  return {BlendColor(From.Color, To.Color, Percent),
          BlendColor(From.ColorTo, To.ColorTo, Percent),
          BlendColor(From.ColorMirror, To.ColorMirror, Percent),
          BlendColor(From.ColorMirrorTo, To.ColorMirrorTo, Percent),
          BlendColor(From.Border, To.Border, Percent),
          From.Gradient,
          From.GradientMirror};
}

// Paints nothing when the band colour is clNone. Paints a solid fill when there is no end colour.
// Otherwise paints a gradient whose axis comes from Direction and whose step count comes from
// Steps.
void FillBand(TCanvas* Canvas, const TGradientBackground& B, const TRect& R) {
  if (B.Color() == clNone) return;
  if (B.ColorTo() == clNone) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(B.Color());
    Canvas->FillRect(R);
    return;
  }
  DrawGradient(Canvas, B.Color(), B.ColorTo(), B.Direction() == TGradientDirection::gdHorizontal, R, B.Steps());
}

// Leaves the pen set to Color on the canvas.
void Line(TCanvas* Canvas, TColor Color, int X1, int Y1, int X2, int Y2) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

}  // namespace

// What a tab looks like in its present state.
struct TOxToolBarPager::TTabLook {
  // Meaningful only when HasFace is set. Without a face, PaintTab draws the caption alone.
  TTabColors Colors{};
  TColor Text = clBlack;
  bool HasFace = false;
  // Focused and Fading both dim the highlight line that PaintTabFace draws.
  bool Focused = false;
  bool Fading = false;
};

// The cases are tried in order: disabled (only while non-selected tabs show), active, hot, shown
// non-selected, then hidden non-selected. Keyboard focus on the active tab then overrides whatever
// was chosen.
TOxToolBarPager::TTabLook TOxToolBarPager::LookOfTab(int Index) const {
  const TOxPage* page = FPages.Items(Index);
  const TCustomTabAppearance& a = *TabAppearanceOf(Index);
  const TGradientBackground& band = *FCurrentStyler->TabAppearance()->BackGround();
  const bool active = Index == FActivePageIndex, hot = Index == FHotTab, enabled = page->TabEnabled();
  // TabFadeTick frees the fade timer when a fade ends, so the timer's presence means a fade is
  // running.
  const bool hotFading = page->FadeTimer() && page->FadeMode == tfHot;
  // While its timer runs, SelectionPosition stays within 0 to 100. HotPosition is parked at 120
  // while the cursor stays on the tab.
  const int hp = page->HotPosition, sp = page->SelectionPosition;
  const TTabColors hotColors = HotColors(a);
  // The colour a hover fade blends into. With non-selected tabs hidden it is the band itself, so
  // the face melts into the background; at hp 30 the face is 30% hot and 70% band.
  const TTabColors fadeBase = FShowNonSelectedTabs ? NormalColors(a) : BackgroundColors(band, hotColors);
  TTabLook look;
  look.Fading = hotFading;
  look.HasFace = true;
  // With non-selected tabs hidden, a disabled tab gets no disabled face and falls to the later
  // cases instead.
  if (!enabled && FShowNonSelectedTabs) {
    look.Colors = DisabledColors(a);
    look.Text = a.TextColorDisabled();
  } else if (active) {
    look.Colors = SelectedColors(a);
    if (hot) look.Colors.Border = a.BorderColorSelectedHot();
    // During a selection fade the face is sp percent selected and the rest hot.
    if (page->FadeTimer() && page->FadeMode == tfSelection) {
      const TColor border = look.Colors.Border;
      look.Colors = Blend(look.Colors, hotColors, sp);
      look.Colors.Border = BlendColor(border, a.BorderColorHot(), sp);
    }
    // A hover fade on the active tab only moves its border, between selected-hot and selected.
    // This replaces the borders chosen above.
    if (hotFading) look.Colors.Border = BlendColor(a.BorderColorSelectedHot(), a.BorderColorSelected(), hp);
    // A pressed border beats every fade, except at design time.
    if (Index == FPressedTab && !Designing()) look.Colors.Border = a.BorderColorDown();
    look.Text = a.TextColorSelected();
  } else if (hot) {
    look.Colors = hotFading ? Blend(hotColors, fadeBase, hp) : hotColors;
    look.Text = a.TextColorHot();
  } else if (FShowNonSelectedTabs) {
    // Covers a tab fading out after the cursor left it. TabFadeTick has already cleared FHotTab,
    // so the blend runs from here.
    look.Colors = hotFading ? Blend(hotColors, fadeBase, hp) : NormalColors(a);
    look.Text = a.TextColor();
  } else {
    // A hidden non-selected tab shows a face only while a hover fade blends it with the band.
    look.HasFace = hotFading;
    if (hotFading) look.Colors = Blend(hotColors, fadeBase, hp);
    // Here a disabled tab still gets its disabled text colour, although it has no disabled face.
    look.Text = enabled ? a.TextColor() : a.TextColorDisabled();
  }
  // Focus overrides every case above, including the pressed and disabled looks.
  if (active && Focused()) {
    look.Colors = hotColors;
    look.Colors.Border = a.BorderColorSelectedHot();
    look.Text = a.TextColorHot();
    look.HasFace = true;
    look.Focused = true;
  }
  return look;
}

void TOxToolBarPager::PaintTabBand(TCanvas* Canvas) {
  const TRect row = GetTabRowRect();
  const TGradientBackground& band = *FCurrentStyler->TabAppearance()->BackGround();
  // Fills from the tab row's top down to the pager's bottom, behind both the groups and the tabs.
  FillBand(Canvas, band, TRect{0, row.Top, Width(), Height()});
  // A one-pixel highlight, 70% white, sits just under the row's top edge, but only while the
  // caption is visible.
  if (FCaption->Visible()) Line(Canvas, BlendColor(clWhite, band.Color(), 70), 0, row.Top + 1, Width(), row.Top + 1);
  // No tab-group header shows through the quick access toolbar over it: its
  // chevron and its ends lie on the caption bar, as where no group lies.
  const int saved = SaveDC(Canvas);
  if (FQuickAccessControl && FQuickAccessControl->Visible()) {
    const TRect strip = FQuickAccessControl->BoundsRect();
    ExcludeClipRect(Canvas, strip.Left, strip.Top, strip.Right, strip.Bottom);
  }
  PaintTabGroups(Canvas);
  // The exclusion is undone before the tabs are painted, so it clips only the group headers.
  RestoreDC(Canvas, saved);
  // Tabs are painted after the groups so they lie over the group edges. PaintTab skips hidden tabs
  // and tabs scrolled out of view.
  for (int i = 0; i < FPages.Count(); ++i) PaintTab(Canvas, i);
}

void TOxToolBarPager::PaintTab(TCanvas* Canvas, int Index) {
  if (FTabSettings->Height() == 0) return;
  const TRect tab = GetTabRect(Index);
  const TRect area = GetTabsAreaRect();
  // GetTabRect gives -1 edges for a hidden tab or a bad index.
  if (tab.Left < 0 && tab.Right < 0) return;
  if (tab.Right <= area.Left || tab.Left >= area.Right) return;
  // A tab scrolled partly past either end of the tabs area is clipped to the area. The band is
  // repainted behind it so nothing stale shows through the unpainted corners.
  const bool cut = tab.Left < area.Left || tab.Right > area.Right;
  // Saved and restored around the whole tab, so this tab's clip does not reach the next tab.
  const int saved = SaveDC(Canvas);
  if (cut) {
    IntersectClipRect(Canvas, area.Left, area.Top, area.Right, area.Bottom);
    FillBand(Canvas, *FCurrentStyler->TabAppearance()->BackGround(), tab);
  } else if (FSpacing <= TATBTabSettings::MinSpacing && Index != FirstVisibleTab()) {
    // The pager's own tab look, also between the tabs of a group.
    const TTabAppearance& tabs = *FCurrentStyler->TabAppearance();
    // With spacing at its minimum (squeezed tabs), a one-pixel vertical separator two pixels left
    // of the tab keeps neighbouring tabs apart. It shades from 60% band and 40% border to the full
    // border colour.
    const TColor border = tabs.BorderColorSelected();
    const TColor from = BlendColor(tabs.BackGround()->Color(), border, 60);
    DrawGradient(Canvas, from, border, false, TRect{tab.Left - 2, tab.Top + 1, tab.Left - 1, tab.Bottom}, 40);
  }
  const TTabLook look = LookOfTab(Index);
  if (look.HasFace) PaintTabFace(Canvas, tab, look);
  PaintTabCaption(Canvas, Index, tab, look.Text);
  RestoreDC(Canvas, saved);
}

void TOxToolBarPager::PaintTabFace(TCanvas* Canvas, const TRect& Tab, const TTabLook& Look) {
  const TTabColors& c = Look.Colors;
  TGlowFace face{c.Color, c.ColorTo, c.ColorMirror, c.ColorMirrorTo, c.Border, c.Gradient, c.GradientMirror};
  face.Rounded = true;
  // Draws the whole rounded face with no text; the caption is painted separately.
  DrawGlowFaceText(Canvas, Tab, face, Font(), "");
  const int l = Tab.Left, t = Tab.Top, r = Tab.Right, b = Tab.Bottom;
  // The top corners take the pixels just outside the tab, so they look round.
  Canvas->SetPixels(l, t, Canvas->Pixels(l - 1, t - 1));
  Canvas->SetPixels(l + 1, t, Canvas->Pixels(l + 1, t - 1));
  Canvas->SetPixels(l, t + 1, Canvas->Pixels(l - 1, t));
  // Read once, before the right corner pixels change. All three right corner pixels copy this
  // single pixel, since r is one past the tab's last column.
  const TColor outsideRight = Canvas->Pixels(r + 1, t);
  Canvas->SetPixels(r - 1, t, outsideRight);
  Canvas->SetPixels(r - 2, t, outsideRight);
  Canvas->SetPixels(r - 1, t + 1, outsideRight);
  // The highlight line three pixels down is 50% white on a resting face. It drops to 20% while
  // focused or fading, so those faces look flatter.
  const int light = Look.Focused || Look.Fading ? 20 : 50;
  Line(Canvas, BlendColor(clWhite, c.Color, light), l + 3, t + 3, r - 3, t + 3);
  Line(Canvas, BlendColor(c.Color, c.Border, 80), l + 3, t + 1, r - 3, t + 1);
  // The inner side lines sit one pixel inside each edge and are half face colour, half border.
  const TColor side = BlendColor(c.Color, c.Border, 50);
  Line(Canvas, side, l + 1, t + 3, l + 1, b - 5);
  Line(Canvas, side, r - 2, t + 3, r - 2, b - 5);
}

void TOxToolBarPager::PaintTabCaption(TCanvas* Canvas, int Index, const TRect& Tab, TColor TextColor) {
  const TOxPage* page = FPages.Items(Index);
  // The left margin depends on whether the tab is grouped. The text keeps 2 pixels clear of the
  // right edge.
  TRect text{Tab.Left + TabLeftMargin(page->IsInTabGroup()), Tab.Top, Tab.Right - 2, Tab.Bottom};
  if ((FImages || FDisabledImages) && page->ImageIndex() >= 0) {
    // An enabled page with only FDisabledImages set gets a null list. In that case no image is
    // drawn and the text does not move.
    TCustomImageList* list = page->Enabled() ? FImages : (FDisabledImages ? FDisabledImages : FImages);
    if (list) {
      // With no disabled list, a disabled page draws from FImages with the last Draw argument
      // false.
      const bool greyed = !page->Enabled() && !FDisabledImages;
      // Centred vertically; for example, a 24-pixel tab with 16-pixel images puts the image 4
      // pixels down.
      list->Draw(Canvas, text.Left, Tab.Top + (Tab.Height() - list->Height()) / 2, page->ImageIndex(), !greyed);
      // The width plus 2 matches what MeasureTab adds for an image, so measurement and painting
      // agree.
      text.Left += list->Width() + 2;
    }
  }
  if (page->Caption().empty() || text.Right <= text.Left) return;
  // A shortened tab cuts its caption off rather than abbreviating it.
  const int saved = SaveDC(Canvas);
  IntersectClipRect(Canvas, text.Left, text.Top, text.Right, text.Bottom);
  TFont font;
  font.Assign(TabAppearanceOf(Index)->Font());
  font.SetColor(TextColor);
  // The text is laid out at its full measured width, not at the room left. The clip at text.Right
  // then does the cutting.
  const int natural = page->FullCaptionWidth();
  TRect measured;
  DrawAntiAliasText(Canvas, TTextAlign::taLeft, MakeRect(text.Left, text.Top, natural, text.Height()), measured,
                    FAntiAlias, true, page->Enabled(), &font, page->Caption());
  RestoreDC(Canvas, saved);
}

int TOxToolBarPager::FirstVisibleTab() const {
  for (int i = 0; i < FPages.Count(); ++i)
    if (FPages.Items(i)->TabVisible()) return i;
  // Returns -1 when no tab is visible; PaintTab then draws a separator before every tab at minimum
  // spacing.
  return -1;
}

// ---------------------------------------------------------------------------
// Tab groups

TRect TOxToolBarPager::GetTabGroupRect(int GroupIndex, bool* CutByButtons) const {
  // Cleared first, so every early return reports false.
  if (CutByButtons) *CutByButtons = false;
  const TTabGroupItem* group = FTabGroups->Items(GroupIndex);
  const int first = group->TabIndexStart(), last = group->TabIndexEnd();
  // A range that is reversed, negative or past the last page gives no rect.
  if (first < 0 || last < 0 || last < first || last >= FPages.Count()) return TRect{-1, -1, -1, -1};
  TRect r{-1, -1, -1, -1};
  for (int i = first; i <= last; ++i) {
    const TRect tab = GetTabRect(i);
    if (tab.Left < 0 || tab.Right < 0) continue;
    // The union of the group's visible tabs. Hidden tabs are skipped, and the first visible one
    // seeds the union. Top and bottom follow the tabs area.
    r = r.Left < 0 ? tab : TRect{std::min(r.Left, tab.Left), tab.Top, std::max(r.Right, tab.Right), tab.Bottom};
  }
  // No visible tab in the group means no rect.
  if (r.Left < 0) return r;
  // With the caption shown, the header reaches the pager's top and lies on the caption bar.
  r.Top = FCaption->Visible() ? 0 : TabRowTop();
  // Wide spacing is split between neighbours. At spacing 6 the group grows 3 pixels on each side,
  // so its header covers the gaps at its ends.
  if (FTabSettings->Spacing() > 2) {
    r.Left -= FTabSettings->Spacing() / 2;
    r.Right += FTabSettings->Spacing() / 2;
  }
  const TRect buttons = GetCaptionButtonsRect();
  // Applies only when the caption is visible and the buttons rect has a non-negative left edge.
  if (FCaption->Visible() && buttons.Left >= 0) {
    // A group starting to the right of the buttons' left edge is not shown at all.
    if (r.Left > buttons.Left) return TRect{-1, -1, -1, -1};
    // An overlapping group is cut one pixel before the buttons, and the flag tells the painter to
    // drop its right lower edge.
    if (r.Right >= buttons.Left) {
      r.Right = buttons.Left - 1;
      if (CutByButtons) *CutByButtons = true;
    }
  }
  return r;
}

void TOxToolBarPager::PaintTabGroups(TCanvas* Canvas) {
  for (int g = 0; g < FTabGroups->Count(); ++g) PaintTabGroup(Canvas, g);
}

void TOxToolBarPager::PaintTabGroup(TCanvas* Canvas, int GroupIndex) {
  bool cut = false;
  const TRect r = GetTabGroupRect(GroupIndex, &cut);
  if (r.Left < 0 && r.Right < 0) return;
  const TTabGroupItem* item = FTabGroups->Items(GroupIndex);
  const TGroupAppearance& a = *item->AppearanceFor(FCurrentStyler->GroupAppearance());
  const int rowTop = TabRowTop();
  // The header face runs from 8 pixels below the group top to the tab row. With the caption hidden
  // the group top is the row top, so the band is upside down and the face is skipped.
  const TRect band{r.Left, r.Top + 8, r.Right, rowTop};
  if (band.Bottom > band.Top) {
    TGlowFace face{a.Color(), a.ColorTo(), a.ColorMirror(), a.ColorMirrorTo(), clNone, a.Gradient(), a.GradientMirror()};
    face.Rounded = false;
    DrawGlowFaceText(Canvas, band, face, Font(), "");
  }
  // A dark line, 80% of the group's last mirror colour, marks the top of the tab row under the
  // group.
  Line(Canvas, BlendColor(a.ColorMirrorTo(), clBlack, 80), r.Left, rowTop, r.Right, rowTop);
  const TColor caption = FCurrentStyler->PagerCaption()->Color();
  const TColor background = FCurrentStyler->TabAppearance()->BackGround()->Color();
  // Edges above the row shade from the caption colour into the group border, starting 6 pixels
  // down. The right edge runs one pixel further.
  DrawGradient(Canvas, caption, a.BorderColor(), false, TRect{r.Left, r.Top + 6, r.Left + 1, band.Bottom + 1}, 40);
  DrawGradient(Canvas, caption, a.BorderColor(), false, TRect{r.Right - 1, r.Top + 6, r.Right, band.Bottom + 2}, 40);
  // Edges beside the tabs shade from the group border into the band colour. The right one is left
  // out when caption buttons cut the group.
  DrawGradient(Canvas, a.BorderColor(), background, false, TRect{r.Left, band.Bottom, r.Left + 1, r.Bottom}, 40);
  if (!cut) DrawGradient(Canvas, a.BorderColor(), background, false, TRect{r.Right - 1, band.Bottom, r.Right, r.Bottom}, 40);
  PaintTabGroupCaption(Canvas, *item, a, band);
}

void TOxToolBarPager::PaintTabGroupCaption(TCanvas* Canvas, const TTabGroupItem& Item, const TGroupAppearance& A,
                                           const TRect& Band) {
  // The caption keeps 3 pixels clear of the band's left edge.
  TRect text{Band.Left + 3, Band.Top, Band.Right, Band.Bottom};
  TFont font;
  font.Assign(A.Font());
  font.SetColor(A.TextColor());
  // The font goes onto the canvas only so the width can be measured.
  Canvas->Font()->Assign(&font);
  const String& caption = Item.Caption();
  // One extra pixel is allowed per caption element, as MeasureTab pads tabs.
  const int textWidth = Canvas->TextWidth(caption) + static_cast<int>(caption.size());
  // Chosen by the pager's enabled state, not a page's.
  TCustomImageList* list = Enabled() ? FImages : (FDisabledImages ? FDisabledImages : FImages);
  TTextAlign align = TTextAlign::taLeft;
  if (list && Item.ImageIndex() >= 0) {
    int x = text.Left;
    // With an image, the alignment positions the image and the text follows it 3 pixels later,
    // left-aligned. For right alignment with band right 200, 16-pixel images and text width 60,
    // the image goes at 118 and the text starts at 137.
    if (Item.CaptionAlignment() == TAlignment::taRightJustify)
      x = Band.Right - list->Width() - 3 - textWidth - 3;
    else if (Item.CaptionAlignment() == TAlignment::taCenter)
      x = std::max(text.Left, Band.Left + (Band.Width() - list->Width() - 3 - textWidth) / 2);
    list->Draw(Canvas, x, text.Top + (text.Height() - list->Height()) / 2, Item.ImageIndex(),
               Enabled() || FDisabledImages);
    text.Left = x + list->Width() + 3;
  } else if (Item.CaptionAlignment() == TAlignment::taRightJustify) {
    align = TTextAlign::taRight;
  } else if (Item.CaptionAlignment() == TAlignment::taCenter) {
    align = TTextAlign::taCenter;
  }
  // Nothing is drawn when the caption is empty or the image left no room.
  if (caption.empty() || text.Right <= text.Left) return;
  constexpr unsigned kSingleLineCentredPathEllipsis = 16420;
  DrawTrimmedText(Canvas, align, kSingleLineCentredPathEllipsis, text, false, true, FAntiAlias, true, true, &font,
                  caption, MakeRect(text.Left, text.Top, text.Width(), text.Height()));
}
