// The framework's own look of menu items: measured from the menu font and
// drawn in the classic menu colours, with the image, bitmap or check mark in
// a column on the left, the short cut on the right and an arrow for
// sub-menus; an item of a right-to-left menu is the mirror image.

#include <algorithm>
#include <utility>

#include "framework/graphics/GdiDraw.h"
#include "framework/controls/MenuWindows.h"
#include "framework/controls/Menus.h"

namespace {

// Pixel sizes shared by measuring and drawing: the picture column is at least kPictureSize wide,
// kArrowColumn is kept free at the right end of a pop-up item for the sub-menu arrow, and
// kBarItemPadding pads a bar item on each side.
constexpr int kPictureSize = 16;
constexpr int kTextGap = 4;
constexpr int kShortCutGap = 16;
constexpr int kArrowColumn = 16;
constexpr int kSeparatorHeight = 8;
constexpr int kMinItemHeight = 19;
constexpr int kBarItemPadding = 6;

// Answers null when the item belongs to no menu or the menu has no image list.
TCustomImageList* MenuImages(const TMenuItem* Item) {
  const TMenu* menu = Item->GetParentMenu();
  return menu ? menu->Images() : nullptr;
}

// The image list and index the item shows: the menu's, else its action's list's.
std::pair<TCustomImageList*, int> ItemImage(const TMenuItem* Item) {
  // The menu's list wins only when the index lies inside it; otherwise the action's list is tried
  // with the same index. For example, with five images in the menu's list and index 7, an action
  // list of eight or more images supplies image 7.
  TCustomImageList* images = MenuImages(Item);
  const int index = Item->ImageIndex();
  if (images && index >= 0 && index < images->Count()) return {images, index};
  if (auto* action = dynamic_cast<TCustomAction*>(Item->Action()))
    if (action->ActionList() && action->ActionList()->Images()) {
      TCustomImageList* actionImages = action->ActionList()->Images();
      if (index >= 0 && index < actionImages->Count()) return {actionImages, index};
    }
  return {nullptr, -1};
}

// The column fits the wider of kPictureSize and the image width, plus 4: 24-pixel images give 28,
// and no list gives 20.
int PictureColumn(const TMenuItem* Item) {
  const TCustomImageList* images = MenuImages(Item);
  return std::max(kPictureSize, images ? images->Width() : 0) + 4;
}

// Integer halving leaves the odd pixel on the right or bottom. A 7-wide mark in a 20-wide box
// starts 6 pixels in. A box smaller than the size gives a negative offset.
TRect CenteredIn(const TRect& Box, int Width, int Height) {
  const int left = Box.Left + (Box.Width() - Width) / 2;
  const int top = Box.Top + (Box.Height() - Height) / 2;
  return Bounds(left, top, Width, Height);
}

void DrawCheckMark(TCanvas* ACanvas, const TRect& Box, bool Radio) {
  const TRect mark = CenteredIn(Box, 7, 7);
  // Pen and brush take the font colour that PrepareFont chose, so the mark greys or inverts with
  // the text.
  ACanvas->Pen()->SetColor(ACanvas->Font()->Color());
  ACanvas->Brush()->SetColor(ACanvas->Font()->Color());
  ACanvas->Brush()->SetStyle(bsSolid);
  if (Radio) {
    ACanvas->Ellipse(mark.Left + 1, mark.Top + 1, mark.Right - 1, mark.Bottom - 1);
    return;
  }
  // Three strokes, each one pixel lower than the last, make a tick three pixels thick: 2 pixels
  // down-right, then 5 up-right.
  for (int dy = 0; dy < 3; ++dy) {
    ACanvas->MoveTo(mark.Left, mark.Top + 2 + dy);
    ACanvas->LineTo(mark.Left + 2, mark.Top + 4 + dy);
    ACanvas->LineTo(mark.Left + 7, mark.Top - 1 + dy);
  }
}

// R laid out from In's other end.
TRect MirroredIn(const TRect& R, const TRect& In) {
  // Reflects R's horizontal extent about In's centre. With In spanning 0..100, R at 0..20 becomes
  // 80..100.
  return Rect(In.Left + In.Right - R.Right, R.Top, In.Left + In.Right - R.Left, R.Bottom);
}

void DrawSeparator(TCanvas* ACanvas, const TRect& ARect) {
  // A shadow line just above the middle and a highlight line under it give a two-pixel etched
  // rule.
  const int y = ARect.Top + ARect.Height() / 2 - 1;
  ACanvas->Pen()->SetColor(clBtnShadow);
  ACanvas->MoveTo(ARect.Left + 1, y);
  ACanvas->LineTo(ARect.Right - 1, y);
  ACanvas->Pen()->SetColor(clBtnHighlight);
  ACanvas->MoveTo(ARect.Left + 1, y + 1);
  ACanvas->LineTo(ARect.Right - 1, y + 1);
}

void PrepareFont(TCanvas* ACanvas, const TMenuItem* Item, TOwnerDrawState State) {
  ACanvas->Font()->Assign(MenuFont());
  TFontStyles style = ACanvas->Font()->Style();
  if (Item->Default()) style.Include(fsBold);
  ACanvas->Font()->SetStyle(style);
  const bool selected = State.Contains(TOwnerDrawStateFlag::odSelected);
  // Disabled grey takes precedence over the selected colour.
  if (State.Contains(TOwnerDrawStateFlag::odDisabled)) ACanvas->Font()->SetColor(clGrayText);
  else ACanvas->Font()->SetColor(selected ? clHighlightText : clMenuText);
}

void DrawTextIn(TCanvas* ACanvas, const String& Text, TRect R, unsigned Format) {
  // A clear brush keeps the text from painting over the highlight fill already drawn.
  ACanvas->Brush()->SetStyle(bsClear);
  DrawText(ACanvas->Handle(), Text, -1, R, Format | DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
}

}  // namespace

void DrawMenuItemArrow(TCanvas* ACanvas, const TRect& ItemRect, bool RightToLeft) {
  // The triangle is 6 pixels tall. With Right at 200 its base is at x 190 and its tip at 193; in
  // right-to-left mode it points left from the item's left end.
  const int y = ItemRect.Top + ItemRect.Height() / 2;
  ACanvas->Pen()->SetColor(ACanvas->Font()->Color());
  ACanvas->Brush()->SetColor(ACanvas->Font()->Color());
  ACanvas->Brush()->SetStyle(bsSolid);
  if (RightToLeft) {
    const int x = ItemRect.Left + kArrowColumn / 2 + 1;
    ACanvas->Polygon({{x, y - 3}, {x - 3, y}, {x, y + 3}});
  } else {
    const int x = ItemRect.Right - kArrowColumn / 2 - 2;
    ACanvas->Polygon({{x, y - 3}, {x + 3, y}, {x, y + 3}});
  }
}

void DrawMenuScrollArrow(TCanvas* ACanvas, const TRect& Band, bool Up, bool Enabled) {
  // A disabled arrow is drawn grey; Paint passes disabled once the scroll position has reached
  // that end.
  const TColor colour = Enabled ? clMenuText : clGrayText;
  const int x = (Band.Left + Band.Right) / 2;
  const int y = (Band.Top + Band.Bottom) / 2;
  ACanvas->Pen()->SetColor(colour);
  ACanvas->Brush()->SetColor(colour);
  ACanvas->Brush()->SetStyle(bsSolid);
  if (Up) ACanvas->Polygon({{x - 3, y + 1}, {x, y - 2}, {x + 3, y + 1}});
  else ACanvas->Polygon({{x - 3, y - 1}, {x, y + 2}, {x + 3, y - 1}});
}

TFont* MenuFont() {
  // The font is built once on first use and shared for the program's life. Callers copy it with
  // Assign rather than changing it.
  static TFont* font = [] {
    auto* made = new TFont();
    made->SetName("Tahoma");
    made->SetSize(8);
    made->SetColor(clMenuText);
    return made;
  }();
  return font;
}

void TMenuItem::DefaultMeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  ACanvas->Font()->Assign(MenuFont());
  if (FDefault) ACanvas->Font()->SetStyle(ACanvas->Font()->Style() + TFontStyles{fsBold});
  const int textWidth = ACanvas->TextWidth(StripHotkey(FCaption));
  // "Wg" spans both ascent and descent, so the height fits any caption.
  const int textHeight = ACanvas->TextHeight("Wg");
  if (IsMenuBarItem()) {
    // A 40-pixel caption gives a 52-pixel bar item, or 72 with a picture.
    Width = textWidth + 2 * kBarItemPadding;
    if (ItemImage(this).first || HasBitmap()) Width += kPictureSize + kTextGap;
    Height = std::max(textHeight + 6, kMinItemHeight);
    return;
  }
  if (IsLine()) {
    // A width of 0 leaves the column's width to the other items.
    Width = 0;
    Height = kSeparatorHeight;
    return;
  }
  // Example: no images and a 50-pixel caption give 20 + 4 + 50 + 16 = 90. A short cut adds 16 plus
  // its text width.
  Width = PictureColumn(this) + kTextGap + textWidth + kArrowColumn;
  if (FShortCut != scNone) Width += kShortCutGap + ACanvas->TextWidth(ShortCutToText(FShortCut));
  const TCustomImageList* images = MenuImages(this);
  // The height is the tallest of the text height plus 6, 19, and the image height plus 4.
  Height = std::max({textHeight + 6, kMinItemHeight, images ? images->Height() + 4 : 0});
}

void TMenuItem::DefaultDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
  const bool selected = State.Contains(TOwnerDrawStateFlag::odSelected);
  ACanvas->Brush()->SetStyle(bsSolid);
  // A separator keeps the menu colour even when selected.
  ACanvas->Brush()->SetColor(selected && !IsLine() ? clHighlight : clMenu);
  ACanvas->FillRect(ARect);
  if (IsLine()) return DrawSeparator(ACanvas, ARect);
  PrepareFont(ACanvas, this, State);
  DrawDefaultContent(ACanvas, ARect, State, IsMenuBarItem());
}

// Laid out left to right; a right-to-left item mirrors every part and
// reads its text from the right.
void TMenuItem::DrawDefaultContent(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel) {
  const bool rtl = IsRightToLeft();
  const auto place = [&](const TRect& R) { return rtl ? MirroredIn(R, ARect) : R; };
  const unsigned reading = rtl ? DT_RTLREADING : 0;
  if (TopLevel) {
    TRect text = ARect;
    // The raised edge marks only a hot item whose menu is not dropped; a dropped one shows the
    // selection fill instead.
    if (State.Contains(TOwnerDrawStateFlag::odHotLight) && !State.Contains(TOwnerDrawStateFlag::odSelected)) {
      TRect edge = ARect;
      DrawEdge(ACanvas->Handle(), edge, BDR_RAISEDINNER, BF_RECT);
    }
    if (ItemImage(this).first || HasBitmap()) {
      DrawPicture(ACanvas,
                  place(Rect(ARect.Left + kBarItemPadding, ARect.Top, ARect.Left + kBarItemPadding + kPictureSize,
                             ARect.Bottom)),
                  State);
      text.Left += kPictureSize + kTextGap;
    }
    // The caption is centred in what is left after the picture.
    DrawTextIn(ACanvas, FCaption, place(text), DT_CENTER | reading);
    return;
  }
  const int column = PictureColumn(this);
  DrawPicture(ACanvas, place(Rect(ARect.Left, ARect.Top, ARect.Left + column, ARect.Bottom)), State);
  const TRect text =
      place(Rect(ARect.Left + column + kTextGap, ARect.Top, ARect.Right - kArrowColumn, ARect.Bottom));
  DrawTextIn(ACanvas, FCaption, text, (rtl ? DT_RIGHT : DT_LEFT) | reading);
  if (FShortCut != scNone)
    DrawTextIn(ACanvas, ShortCutToText(FShortCut), text, (rtl ? DT_LEFT : DT_RIGHT) | DT_NOPREFIX | reading);
  // The arrow is drawn whenever the item has sub-items, placed at the right end or, right to left,
  // the left end.
  if (Count() > 0) DrawMenuItemArrow(ACanvas, ARect, rtl);
}

// An image of the menu's (or the action's) list, else the item's bitmap,
// else the check or radio mark of a checked item.
void TMenuItem::DrawPicture(TCanvas* ACanvas, const TRect& Box, TOwnerDrawState State) {
  const bool enabled = !State.Contains(TOwnerDrawStateFlag::odDisabled);
  // Precedence is list image, then bitmap, then check mark. A checked item with an image shows a
  // sunken edge one pixel around the image instead of a mark.
  if (auto [images, index] = ItemImage(this); images) {
    const TRect at = CenteredIn(Box, images->Width(), images->Height());
    if (FChecked) {
      TRect frame = at;
      InflateRect(frame, 1, 1);
      DrawEdge(ACanvas->Handle(), frame, BDR_SUNKENOUTER, BF_RECT);
    }
    images->Draw(ACanvas, at.Left, at.Top, index, enabled);
  } else if (HasBitmap()) {
    const TRect at = CenteredIn(Box, FBitmap->Width(), FBitmap->Height());
    ACanvas->Draw(at.Left, at.Top, FBitmap.Get());
  } else if (FChecked) {
    DrawCheckMark(ACanvas, Box, FRadioItem);
  }
}
