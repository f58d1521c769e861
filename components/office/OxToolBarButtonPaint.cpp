/*
 * Paints the toolbar buttons and the separator. Paint first normalises the button's state.
 * ChooseLook then maps that state to face colours, text colour, border and glyph. DrawButton
 * splits the client area into a button part and a drop-down part, draws the face, outline and
 * arrow, and hands the button part to DrawButtonContent. DrawButtonContent measures the caption
 * and image, places them through PlaceButtonContent, and draws the shadow, image and caption. The
 * menu button replaces ChooseLook with colours from the active menu styler.
 */
#include "components/office/OxToolBarButton.h"

#include <utility>

#include "components/office/OxMenus.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/graphics/GdiDraw.h"

// The toolbar buttons and separator paint themselves here: the look each
// state takes, the face, the glyph, the caption and the drop-down arrow.

namespace {
constexpr TColor DropDownMenuOutline = RGB(0, 0, 128);
// The number of bands DrawGradient uses for every gradient face here.
constexpr int GradientSteps = 40;

// Two overloads, because buttons and menu root items use different direction enums.
bool IsHorizontal(TGradientDirection Direction) { return Direction == TGradientDirection::gdHorizontal; }
bool IsHorizontal(TMenuGradientDirection Direction) { return Direction == TMenuGradientDirection::gdHorizontal; }

// A gradient fill, solid when the end colour is clNone.
void FillFace(TCanvas* Canvas, TColor From, TColor To, bool Horizontal, const TRect& R) {
  if (To == clNone) {
    Canvas->Brush()->SetColor(From);
    Canvas->FillRect(R);
  } else {
    DrawGradient(Canvas, From, To, Horizontal, R, GradientSteps);
  }
}

void FrameWith(TCanvas* Canvas, TColor Color, const TRect& R) {
  // A clear brush makes Rectangle draw only its pen outline, so the face already painted stays.
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Pen()->SetColor(Color);
  Canvas->Rectangle(R);
}
}  // namespace

// Disabling forces dsDisabled and stops tracking. On re-enabling, the button returns to dsChecked
// only if it is down and in a group (FGroupIndex non-zero), otherwise to dsUp. The tasCheck line
// runs last, so it wins even over dsDisabled; ChooseLook tests Enabled() itself as well.
void TOxCustomToolBarButton::NormalizeState() {
  if (!Enabled()) {
    FState = TButtonDrawState::dsDisabled;
    FTracking = false;
  } else if (FState == TButtonDrawState::dsDisabled) {
    FState = FDown && FGroupIndex != 0 ? TButtonDrawState::dsChecked : TButtonDrawState::dsUp;
  }
  if (FStyle == TOxToolButtonStyle::tasCheck && FDown) FState = TButtonDrawState::dsPressed;
}

void TOxCustomToolBarButton::Paint() {
  // Runs before drawing so ChooseLook sees a state consistent with Enabled and FDown.
  NormalizeState();
  DrawButton(Canvas());
}

// The branches are tried in priority order: disabled, then down (pressed, menu open or a hot
// checked button), then checked, then hot. Any other state keeps the plain text colour and normal
// glyph with the look's defaults.
TOxCustomToolBarButton::TButtonLook TOxCustomToolBarButton::ChooseLook() const {
  const TButtonAppearance* look = CurrentAppearance();
  // A check-style button shown as pressed skips the down look and takes the checked look.
  const bool checkPressed = FStyle == TOxToolButtonStyle::tasCheck && FState == TButtonDrawState::dsPressed;
  // A menu opened from the keyboard leaves no pressed flag behind.
  const bool menuOpen = FState == TButtonDrawState::dsMenuOpen;
  TButtonLook s;
  s.Text = look->CaptionTextColor();
  s.Glyph = FGlyph.Get();
  if (FState == TButtonDrawState::dsDisabled || !Enabled()) {
    // The disabled text colour comes from FAppearance, not from CurrentAppearance.
    s.Text = FAppearance->CaptionTextColor();
    s.Glyph = FGlyphDisabled.Get();
  } else if ((FState == TButtonDrawState::dsPressed || FPressed || menuOpen ||
              (FState == TButtonDrawState::dsChecked && FHot)) &&
             !checkPressed) {
    s = {true,
         look->ColorDown(),
         look->ColorDownTo(),
         look->ColorHot(),
         look->ColorHotTo(),
         look->CaptionTextColorDown(),
         look->BorderDownColor(),
         IsHorizontal(look->GradientDirectionDown()),
         FGlyphDown.Get()};
  } else if (FState == TButtonDrawState::dsChecked || checkPressed) {
    s = {true,
         look->ColorChecked(),
         look->ColorCheckedTo(),
         look->ColorChecked(),
         look->ColorCheckedTo(),
         look->CaptionTextColorChecked(),
         look->BorderCheckedColor(),
         IsHorizontal(look->GradientDirectionChecked()),
         FGlyphChecked.Get()};
  } else if (FHot) {
    s = {true,
         look->ColorHot(),
         look->ColorHotTo(),
         look->ColorHot(),
         look->ColorHotTo(),
         look->CaptionTextColorHot(),
         look->BorderHotColor(),
         IsHorizontal(look->GradientDirectionHot()),
         FGlyphHot.Get()};
  }
  return s;
}

void TOxCustomToolBarButton::DrawButton(TCanvas* ACanvas) {
  const TRect client = ClientRect();
  const bool dropPart = FDropDownButton && FStyle != TOxToolButtonStyle::tasCheck;
  TRect button = client;
  // Carves the drop-down width off the bottom on a vertical bar and off the right otherwise: a 40
  // px wide client leaves a 28 px button part and the arrow in 28..40.
  if (dropPart) (Vertical() ? button.Bottom : button.Right) -= ButtonDropDownWidth;
  const TButtonLook s = ChooseLook();
  if (s.Face) DrawFace(ACanvas, client, button, s);
  if (FMenuShown && FDropDownSplit) {
    ACanvas->Pen()->SetColor(DropDownMenuOutline);
    // Outlines left, top and right only; the bottom stays open towards the menu below.
    ACanvas->Polyline({{client.Left, client.Bottom}, {client.Left, client.Top}, {client.Right - 1, client.Top},
                       {client.Right - 1, client.Bottom}});
  }
  if (dropPart) DrawDropDownArrow(ACanvas, Vertical() ? Rect(0, button.Bottom, client.Right, client.Bottom)
                                                      : Rect(button.Right, 0, client.Right, client.Bottom));
  // A state without its own glyph falls back to the normal glyph.
  TBitmap* glyph = s.Glyph->Empty() && !FGlyph->Empty() ? FGlyph.Get() : s.Glyph;
  DrawButtonContent(ACanvas, button, glyph, s.Text);
}

void TOxCustomToolBarButton::DrawFace(TCanvas* ACanvas, const TRect& Client, const TRect& ButtonPart,
                                      const TButtonLook& Look) {
  const bool dropPart = FDropDownButton && FStyle != TOxToolButtonStyle::tasCheck;
  if (Look.From != clNone) {
    // The whole client is filled with the drop-down colours first and the button part is painted
    // over it, so only the drop-down strip keeps them. A clNone end colour is passed on so a solid
    // face stays solid.
    if (dropPart) FillFace(ACanvas, Look.DropFrom, Look.To == clNone ? clNone : Look.DropTo, Look.Horizontal, Client);
    FillFace(ACanvas, Look.From, Look.To, Look.Horizontal, ButtonPart);
  }
  if (Look.Border == clNone) return;
  FrameWith(ACanvas, Look.Border, Client);
  // Framing the button part too draws the dividing line of a split button.
  if (dropPart && FDropDownSplit) FrameWith(ACanvas, Look.Border, ButtonPart);
}

void TOxCustomToolBarButton::DrawDropDownArrow(TCanvas* ACanvas, const TRect& Part) {
  const int cx = (Part.Left + Part.Right) / 2;
  const int cy = (Part.Top + Part.Bottom) / 2;
  ACanvas->Pen()->SetColor(clBlack);
  // Three lines shrinking by one pixel at each end give lengths 5, 3 and 1. Horizontally they form
  // a downward triangle; vertically they form columns whose point faces left.
  for (int i = 0; i < 3; ++i) {
    if (Vertical()) {
      ACanvas->MoveTo(cx + 1 - i, cy - 2 + i);
      ACanvas->LineTo(cx + 1 - i, cy + 3 - i);
    } else {
      ACanvas->MoveTo(cx - 2 + i, cy - 1 + i);
      ACanvas->LineTo(cx + 3 - i, cy - 1 + i);
    }
  }
}

void TOxCustomToolBarButton::DrawButtonContent(TCanvas* ACanvas, const TRect& R, TBitmap* AGlyph, TColor TextColor) {
  ACanvas->SetFont(Font());
  int tw = 0;
  int th = 0;
  if (FShowCaption) {
    ACanvas->SetFont(CaptionFont());
    // A wide scratch rectangle, which DT_CALCRECT shrinks to the caption's single-line extent.
    TRect r = Rect(0, 0, 1000, 100);
    if (!Caption().empty()) DrawText(ACanvas, Caption(), -1, r, DT_CALCRECT | DT_SINGLELINE);
    tw = r.Width();
    th = Caption().empty() ? 0 : r.Height();
  }
  int index = -1;
  TCustomImageList* images = CurrentImages(index);
  // The owner's disabled list replaces the images only when there is an image list to replace.
  if (!Enabled() && images && OwnerDisabledImages()) images = OwnerDisabledImages();
  int iw = AGlyph->Width();
  int ih = AGlyph->Height();
  // Image size comes first from the image list when an index is set, then from the picture when
  // the glyph is empty, and otherwise from the glyph.
  if (images && index >= 0) {
    iw = images->Width();
    ih = images->Height();
  } else if (AGlyph->Empty() && FPicture->Graphic()) {
    iw = FPicture->Width();
    ih = FPicture->Height();
  }
  // A vertical toolbar turns the layout a quarter clockwise.
  static constexpr TGlyphPosition turned[] = {TGlyphPosition::gpTop, TGlyphPosition::gpRight,
                                              TGlyphPosition::gpBottom, TGlyphPosition::gpLeft};
  // The table is indexed by the enum's order, so on a vertical bar gpLeft becomes gpTop and
  // gpBottom becomes gpLeft.
  const TGlyphPosition position = Vertical() ? turned[static_cast<int>(FGlyphPosition)] : FGlyphPosition;
  const bool vertical = Vertical();
  TButtonContentPlace place =
      PlaceButtonContent(R.Width(), R.Height(), iw, ih, vertical ? th : tw, vertical ? tw : th, position);
  if (vertical && FShowCaption) {
    // Measured along the bar: the caption runs top to bottom.
    place = PlaceButtonContent(R.Width(), R.Height(), iw, ih, th, tw, position);
  }
  unsigned format = place.Format;
  // Content wider than a fixed-size part leaves the image at a negative offset. Both image and
  // caption shift so the image starts at 1, and the caption gets an ellipsis: X = -5 shifts both
  // by 6.
  if (!AutoSize() && (vertical ? place.Image.Y : place.Image.X) < 0) {
    const int shift = -(vertical ? place.Image.Y : place.Image.X) + 1;
    OffsetRect(place.Caption, vertical ? 0 : shift, vertical ? shift : 0);
    (vertical ? place.Image.Y : place.Image.X) = 1;
    format |= DT_END_ELLIPSIS;
    // A caption still starting left of the part is clamped to 1 and centred instead.
    if (place.Caption.Left < 0) {
      place.Caption.Left = 1;
      format = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;
    }
  }
  // An enabled draw position overrides all the placement above, and its caption runs to the
  // control's full width and height.
  if (FDrawPosition->Enabled()) {
    place.Image = {FDrawPosition->ImageX(), FDrawPosition->ImageY()};
    place.Caption = Rect(FDrawPosition->TextX(), FDrawPosition->TextY(), Width(), Height());
    format = DT_SINGLELINE | DT_END_ELLIPSIS;
  }
  // Placement was computed from the part's origin; these lines move it into client coordinates.
  place.Image.X += R.Left;
  place.Image.Y += R.Top;
  OffsetRect(place.Caption, R.Left, R.Top);
  if (FMouseInControl && FHot && FShaded && Enabled() && FState == TButtonDrawState::dsUp && !FPressed) {
    const bool fromImages = images && index >= 0;
    // The shadow is rebuilt when the image source switches between image list and glyph, or when
    // none has been made yet. It is drawn 2 px down and right, under the image.
    if (fromImages != FShadedFromImages || FShadedGlyph->Empty()) MakeShadedGlyph();
    if (!FShadedGlyph->Empty()) {
      FShadedGlyph->SetTransparent(true);
      ACanvas->Draw(place.Image.X + 2, place.Image.Y + 2, FShadedGlyph.get());
    }
  }
  DrawImage(ACanvas, place.Image, AGlyph, images, index);
  if (FShowCaption && !Caption().empty()) DrawCaption(ACanvas, place.Caption, format, TextColor);
}

void TOxCustomToolBarButton::DrawImage(TCanvas* ACanvas, TPoint P, TBitmap* AGlyph, TCustomImageList* Images,
                                       int Index) {
  if (Images && Index >= 0) {
    const bool fromDisabledList = Images == OwnerDisabledImages() && Images && !Enabled();
    // Passing true when drawing from the disabled list keeps those images from being greyed a
    // second time.
    Images->Draw(ACanvas, P.X, P.Y, Index, Enabled() || fromDisabledList);
  } else if (AGlyph->Empty() && FPicture->Graphic()) {
    // The disabled picture is used only when disabled and only if it holds a graphic.
    TPicture* picture = !Enabled() && FPictureDisabled->Graphic() ? FPictureDisabled.Get() : FPicture.Get();
    picture->Graphic()->SetTransparent(true);
    ACanvas->Draw(P.X, P.Y, picture->Graphic());
  } else if (!AGlyph->Empty()) {
    AGlyph->SetTransparent(true);
    ACanvas->Draw(P.X, P.Y, AGlyph);
  }
}

void TOxCustomToolBarButton::DrawCaption(TCanvas* ACanvas, TRect R, unsigned Format, TColor TextColor) {
  ACanvas->Brush()->SetStyle(bsClear);
  if (Vertical()) {
    TFont* font = ACanvas->Font();
    // The orientation is in tenths of a degree: the text turns 90 degrees clockwise and runs
    // downwards. It is reset to 0 below because the canvas font is shared.
    font->SetOrientation(-900);
    ACanvas->Font()->SetColor(Enabled() ? TextColor : clBtnShadow);
    // The rotated text extends left of its origin, so adding the text height centres it: with
    // width 24 and height 14 it spans Left + 5 to Left + 19.
    const int x = R.Left + (R.Width() + ACanvas->TextHeight("gh")) / 2;
    DrawVerticalHotkeyText(ACanvas, Caption(), {x, R.Top});
    font->SetOrientation(0);
    return;
  }
  if (!Enabled()) {
    TRect etched = R;
    // A highlight copy 1 px down and right, overdrawn in shadow colour, gives the etched disabled
    // look; vertical captions get only the shadow colour.
    OffsetRect(etched, 1, 1);
    ACanvas->Font()->SetColor(clBtnHighlight);
    DrawText(ACanvas, Caption(), -1, etched, Format);
    TextColor = clBtnShadow;
  }
  ACanvas->Font()->SetColor(TextColor);
  DrawText(ACanvas, Caption(), -1, R, Format);
}

TOxCustomToolBarButton::TButtonLook TOxToolBarMenuButton::ChooseLook() const {
  // Without a parent styler or an active menu styler, the toolbar button's own look is used.
  TCustomOxMenuStyler* styler = ParentStyler() ? ActiveMenuStyler() : nullptr;
  if (!styler) return TOxCustomToolBarButton::ChooseLook();
  const TRootItem* root = styler->RootItem();
  const TButtonAppearance* own = Appearance();
  TButtonLook s;
  s.Text = root->Font()->Color();
  s.Glyph = Glyph();
  if (FState == TButtonDrawState::dsDisabled || !Enabled()) {
    s.Text = own->CaptionTextColor();
    s.Glyph = GlyphDisabled();
  } else if (FState == TButtonDrawState::dsPressed || FState == TButtonDrawState::dsMenuOpen || FPressed ||
             (FState == TButtonDrawState::dsChecked && FHot)) {
    s = {true, root->SelectedColor(), root->SelectedColorTo(), root->HoverColor(), root->HoverColorTo(),
         root->SelectedTextColor(), root->SelectedBorderColor(), IsHorizontal(root->SelectedGradientDirection()),
         GlyphDown()};
  } else if (FState == TButtonDrawState::dsChecked) {
    s = {true, own->ColorChecked(), own->ColorCheckedTo(), own->ColorChecked(), own->ColorCheckedTo(),
         own->CaptionTextColorChecked(), own->BorderCheckedColor(), IsHorizontal(own->GradientDirectionChecked()),
         GlyphChecked()};
  } else if (FHot) {
    s = {true, root->HoverColor(), root->HoverColorTo(), root->HoverColor(), root->HoverColorTo(),
         root->HoverTextColor(), root->HoverBorderColor(), IsHorizontal(root->HoverGradientDirection()), GlyphHot()};
  }
  return s;
}

void TOxToolBarSeparator::Paint() {
  // Only the Office 2003 style draws anything; other styles leave the separator unpainted.
  if (FSeparatorStyle != TOxSeparatorStyle::ssOffice2003) return;
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  // Draws a line in FLineColor, then a white one offset by 1 px, for an engraved line inset 3 px
  // from each end.
  for (const auto& [color, shift] : {std::pair{FLineColor, 0}, std::pair{clWhite, 1}}) {
    canvas->Pen()->SetColor(color);
    // A vertically aligned position draws a horizontal line across the bar.
    if (IsVerticalAlign(Position())) {
      const int y = (r.Top + r.Bottom) / 2 + shift;
      canvas->MoveTo(r.Left + 3 + shift, y);
      canvas->LineTo(r.Right - 3 + shift, y);
    } else {
      const int x = (r.Left + r.Right) / 2 + shift;
      canvas->MoveTo(x, r.Top + 3 + shift);
      canvas->LineTo(x, r.Bottom - 3 + shift);
    }
  }
}
