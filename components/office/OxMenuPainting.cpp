#include "components/office/OxMenuPainting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "components/office/OxMenuWindows.h"
#include "components/office/OxMenus.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MdiFrame.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/graphics/GdiDraw.h"

void DrawGlyph(TCanvas* Canvas, int X, int Y, TBitmap* Glyph, TColor Ink) {
  Canvas->Font()->SetColor(Ink);
  Canvas->Draw(X, Y, Glyph);
}

void DrawSubMenuArrow(TCanvas* Canvas, const TRect& R, TBitmap* Glyph) {
  const int y = (R.Top + R.Bottom - 5) / 2;
  TRect arrow = Rect(R.Right - 8, y, R.Right - 5, y + 6);
  MakeCenteredRect(arrow, Glyph->Width(), Glyph->Height());
  DrawGlyph(Canvas, arrow.Left, arrow.Top, Glyph, clBlack);
}

namespace {

constexpr int kGlyphSize = 16;

// Picture copied into Copy and made transparent there (the colour of its
// bottom-left pixel shows what lies beneath): making the picture itself
// transparent would change it, and a change handler of it, or of what holds
// it (the item, the styler), may free that while the menu paints.
TBitmap* TransparentCopy(const TBitmap* Picture, TBitmap& Copy) {
  Copy.Assign(Picture);
  Copy.SetTransparentMode(tmAuto);
  Copy.SetTransparent(true);
  return &Copy;
}

// In a fully right-to-left menu the menu window draws the sub-menu arrow
// (mirrored, at the item's left end); the styler's own would point the
// wrong way at the wrong end.
bool MenuWindowDrawsArrow(const TMenuItem* Item) {
  const TMenu* menu = Item->GetParentMenu();
  return menu && menu->BiDiMode() == TBiDiMode::bdRightToLeft;
}
constexpr int kBarPictureInset = 6;
constexpr int kBarItemPadding = 12;

TCustomOxMenuStyler* StylerOf(const TMenuItem* Item) {
  IOxMenu* menu = GetOxMenuIntf(Item->GetParentMenu());
  return menu ? menu->GetCurrentStyler() : nullptr;
}

TCustomImageList* ImagesOf(const TMenuItem* Item) {
  const TMenu* menu = Item->GetParentMenu();
  return menu ? menu->Images() : nullptr;
}

TCustomImageList* DisabledImagesOf(const TMenuItem* Item) {
  TMenu* menu = Item->GetParentMenu();
  if (auto* main = dynamic_cast<TOxMainMenu*>(menu)) return main->DisabledImages();
  if (auto* popup = dynamic_cast<TOxPopupMenu*>(menu)) return popup->DisabledImages();
  return nullptr;
}

bool HasMenuImage(const TMenuItem* Item) {
  const TCustomImageList* images = ImagesOf(Item);
  return images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count();
}

// The image list of the item's action, when that is the picture it shows.
TCustomImageList* ActionImagesOf(const TMenuItem* Item) {
  auto* action = dynamic_cast<TCustomAction*>(Item->Action());
  if (!action || !action->ActionList() || !action->ActionList()->Images()) return nullptr;
  TCustomImageList* images = action->ActionList()->Images();
  return Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count() ? images : nullptr;
}

bool IsRootOfMainMenu(const TMenuItem* Item) { return Item->IsMenuBarItem(); }

// The font an item's text is measured and drawn in (the system menu font
// where a part says so).
const TFont* TextFont(const TMenuItem* Item, const TCustomOxMenuStyler* Styler, bool Selected) {
  if (IsRootOfMainMenu(Item)) return Styler->RootItem()->UseSystemFont() ? MenuFont() : Styler->RootItem()->Font();
  if (!Selected) return Styler->UseSystemFont() ? MenuFont() : Styler->Font();
  return Styler->SelectedItem()->UseSystemFont() ? MenuFont() : Styler->SelectedItem()->Font();
}

// The font measuring uses: popup items measure in the selected item's font
// while the styler keeps the system font.
const TFont* MeasuringFont(const TMenuItem* Item, const TCustomOxMenuStyler* Styler) {
  if (IsRootOfMainMenu(Item)) return TextFont(Item, Styler, false);
  if (!Styler->UseSystemFont()) return Styler->Font();
  return Styler->SelectedItem()->UseSystemFont() ? MenuFont() : Styler->SelectedItem()->Font();
}

String ItemText(const TMenuItem* Item) {
  return Item->ShortCut() != scNone ? Item->Caption() + MenuShortCutText(Item->ShortCut()) : Item->Caption();
}

// The rectangle all the items of a popup window cover, without the hidden
// strip; Fallback outside a menu window.
TRect ItemsBoundsOf(const TMenuWindow* window, const TRect& Fallback) {
  if (!window || window->ItemCount() == 0) return Fallback;
  TRect bounds = window->ItemRect(0);
  for (int i = 1; i < window->ItemCount(); ++i) {
    const TRect r = window->ItemRect(i);
    bounds = Rect(std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top), std::max(bounds.Right, r.Right),
                  std::max(bounds.Bottom, r.Bottom));
  }
  bounds.Right -= OxPopupStrip;
  return bounds;
}

TRect MenuItemsBounds(const TCanvas* Canvas, const TRect& Fallback) {
  return ItemsBoundsOf(MenuWindowFromCanvas(Canvas), Fallback);
}

void FrameIn(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FrameRect(R);
}

// The side bar beside the first column of Window's items, whose area is P:
// in a window that scrolls it also stands beside the arrows' bands, so that
// it goes on under them as the items' ground does.
TRect SideBarRect(const TMenuWindow* Window, const TRect& P, const TSideBar* Side) {
  TRect bar = Rect(P.Left, P.Top, P.Left + Side->Size() + Side->SplitterWidth(), P.Bottom);
  if (Window && Window->Scrolls()) {
    bar.Top = std::min(bar.Top, Window->ScrollArrowRect(true).Top);
    bar.Bottom = std::max(bar.Bottom, Window->ScrollArrowRect(false).Bottom);
  }
  return bar;
}

// The rows of R (an item's, a band's) of the side bar Bar: each item paints
// its own part, so the bar shows whichever items a scrolled window shows.
void DrawSideBarRows(TCanvas* Canvas, const TRect& Bar, const TRect& R, TSideBar* Side) {
  const int saved = SaveDC(Canvas);
  IntersectClipRect(Canvas, Bar.Left, R.Top, Bar.Right, R.Bottom);
  DrawMenuBackground(Canvas, Bar, Side->Background(), true);
  if (Side->Image()->Color() != clNone) DrawMenuBackground(Canvas, Bar, Side->Image(), true);
  DrawSideBarCaption(Canvas, Bar, Side);
  DrawSideBarBorder(Canvas, Bar, Side);
  DrawSideBarSplitter(Canvas, Bar, Side);
  RestoreDC(Canvas, saved);
}

// The side bar's, the icon bar's and the background's slices under a popup
// item's area A; P is the whole popup's item area.
void DrawPopupGround(TCanvas* Canvas, const TRect& A, const TRect& P, bool SideBar, TCustomOxMenuStyler* Styler) {
  TSideBar* side = Styler->SideBar();
  if (SideBar) DrawSideBarRows(Canvas, SideBarRect(MenuWindowFromCanvas(Canvas), P, side), A, side);
  DrawPopupSlices(Canvas, A, P, Styler);
}

}  // namespace

void DrawPopupSlices(TCanvas* Canvas, const TRect& A, const TRect& P, TCustomOxMenuStyler* Styler) {
  const TIconBar* icon = Styler->IconBar();
  const int iconRight = A.Left + icon->Size();
  FillGradientPart(nullptr, Canvas, Rect(A.Left, P.Top, iconRight, P.Bottom), icon->GradientDirection(),
                   icon->ColorTo(), icon->Color(), A);
  if (icon->SeparatorColor() != clNone) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(icon->SeparatorColor());
    Canvas->FillRect(Rect(iconRight - 1, std::max(P.Top, A.Top), iconRight, std::min(P.Bottom, A.Bottom)));
  }
  TBackground* background = Styler->Background();
  TRect e = Rect(iconRight, A.Top, A.Right, A.Bottom);
  if (background->MarginX() > 0 || background->MarginY() > 0) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(background->Color());
    Canvas->FillRect(e);
    InflateRect(e, -background->MarginX(), -background->MarginY());
  }
  FillGradientPart(nullptr, Canvas, Rect(iconRight, P.Top, A.Right, P.Bottom), background->GradientDirection(),
                   background->ColorTo(), background->Color(), e);
  if (!background->HasImage()) return;
  TBitmap* composed = Styler->BackgroundBitmap();
  if (composed->Width() != RectWidth(P) || composed->Height() != RectHeight(P)) {
    // Composed on the background's gradient: a picture that does not cover
    // the whole popup leaves the gradient showing.
    composed->SetSize(RectWidth(P), RectHeight(P));
    DrawMenuBackground(composed->Canvas(), BitmapRect(composed), background, true);
  }
  TRect source = e;
  OffsetRect(source, -P.Left, -P.Top);
  Canvas->CopyRect(e, composed->Canvas(), source);
}

void DrawScrollBandGround(const TMenuWindow* Window, TCanvas* Canvas, const TRect& Band,
                          TCustomOxMenuStyler* Styler) {
  TRect a = Band;
  a.Right -= OxPopupStrip;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Styler->Background()->Color());
  Canvas->FillRect(Band);
  const TRect items = ItemsBoundsOf(Window, a);
  const TRect p = Rect(std::min(items.Left, a.Left), std::min(items.Top, a.Top), a.Right,
                       std::max(items.Bottom, a.Bottom));
  const std::vector<TMenuItem*> shown = Window->ParentItem()->ShownItems();
  const bool sideBar = !shown.empty() && SideBarShownFor(shown.front());
  if (sideBar) DrawSideBarRows(Canvas, SideBarRect(Window, items, Styler->SideBar()), a, Styler->SideBar());
  // Every column's ground goes on under the band, up to the next column.
  std::vector<int> columns;
  for (int i = 0; i < Window->ItemCount(); ++i) columns.push_back(Window->ItemRect(i).Left);
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    TRect column = Rect(columns[c], a.Top, c + 1 < columns.size() ? columns[c + 1] : a.Right, a.Bottom);
    if (c == 0 && sideBar) column.Left += Styler->SideBar()->Size() + Styler->SideBar()->SplitterWidth();
    DrawPopupSlices(Canvas, column, p, Styler);
  }
}

namespace {

void DrawMenuSeparator(TCanvas* Canvas, TRect A, const TCustomOxMenuStyler* Styler) {
  const TSeparator* separator = Styler->Separator();
  A.Left += Styler->IconBar()->Size();
  const int middle = A.Top + RectHeight(A) / 2;
  const TRect line = Rect(A.Left, middle - separator->Width() / 2, A.Right, middle + (separator->Width() + 1) / 2);
  DrawGradientLine(nullptr, Canvas, line, separator->Margin(), separator->GradientWidth(), separator->GradientType(),
                   separator->GradientDirection(), separator->ColorTo(), separator->Color());
}

// The last item the menu bar shows is the item.
bool IsLastMenuBarItem(const TMenuItem* Item) {
  const std::vector<TMenuItem*> shown = Item->Parent()->ShownItems();
  return !shown.empty() && shown.back() == Item;
}

// The bar's gradient under a menu-bar item; the last item also paints the
// empty rest of the bar (up to the caption buttons of a maximised MDI child).
// Answers false when the bar has gone.
bool DrawMenuBarGround(TMenuItem* Item, TCanvas* Canvas, const TRect& R, const TRootItem* Root) {
  TMenuBar* bar = MenuBarOf(Item->GetParentMenu());
  if (!bar) return false;
  if (Root->Color() == clNone) return true;
  TRect full = bar->ClientRect();
  full.Top = R.Top;
  full.Bottom = R.Bottom;
  TRect part = R;
  if (IsLastMenuBarItem(Item)) {
    // A right-to-left bar lines its items up from its right end: the rest
    // of the bar lies left of the last one.
    const bool mirrored = Item->IsRightToLeft();
    int& end = mirrored ? part.Left : part.Right;
    end = mirrored ? full.Left : full.Right;
    const auto* form = dynamic_cast<TCustomForm*>(Item->GetParentMenu()->Owner());
    if (form && form->ActiveMDIChild() && form->ActiveMDIChild()->WindowState() == TWindowState::wsMaximized)
      end += (mirrored ? 3 : -3) * GetSystemMetrics(SM_CXMENUSIZE);
  }
  FillGradientPart(nullptr, Canvas, full, Root->GradientDirection(), Root->ColorTo(), Root->Color(), part);
  return true;
}

void DrawRootItemBox(TMenuItem* Item, TCanvas* Canvas, const TRect& R, TOwnerDrawState State,
                     const TCustomOxMenuStyler* Styler) {
  const TRootItem* root = Styler->RootItem();
  if (State.Contains(TOwnerDrawStateFlag::odSelected)) {
    DrawMirrorGradientBox(nullptr, Canvas, R, true, root->SelectedBorderColor(), root->SelectedGradientDirection(),
                          root->SelectedColorMirrorTo(), root->SelectedColorMirror(), root->SelectedColorTo(),
                          root->SelectedColor());
    // The open item joins its drop-down on the side the menu stands.
    if (Item->Count() > 0) {
      const int y = DropDownStandsOnBarItem(Item) ? R.Top : R.Bottom - 1;
      Canvas->Brush()->SetColor(Styler->Background()->Color());
      Canvas->FillRect(Rect(R.Left, y, R.Right - 1, y + 1));
    }
  } else if (State.Contains(TOwnerDrawStateFlag::odHotLight)) {
    DrawMirrorGradientBox(nullptr, Canvas, R, true, root->HoverBorderColor(), root->HoverGradientDirection(),
                          root->HoverColorMirrorTo(), root->HoverColorMirror(), root->HoverColorTo(),
                          root->HoverColor());
  }
}

// The box behind a checked item's picture, in the selected item's colours
// while selected, else the icon bar's; filled only for an enabled item.
void DrawCheckBox(const TMenuItem* Item, TCanvas* Canvas, const TRect& Q, bool Selected, bool Radio,
                  const TCustomOxMenuStyler* Styler) {
  const bool fill = Item->Enabled();
  const TSelectedItem* sel = Styler->SelectedItem();
  const TIconBar* icon = Styler->IconBar();
  if (Selected && Radio)
    DrawGradientBox(nullptr, Canvas, Q, fill, sel->RadioBorder(), sel->RadioGradientDirection(), sel->RadioColorTo(),
                    sel->RadioColor());
  else if (Selected)
    DrawGradientBox(nullptr, Canvas, Q, fill, sel->CheckBorder(), sel->CheckGradientDirection(), sel->CheckColorTo(),
                    sel->CheckColor());
  else if (Radio)
    DrawGradientBox(nullptr, Canvas, Q, fill, icon->RadioBorder(), icon->RadioGradientDirection(),
                    icon->RadioColorTo(), icon->RadioColor());
  else
    DrawGradientBox(nullptr, Canvas, Q, fill, icon->CheckBorder(), icon->CheckGradientDirection(),
                    icon->CheckColorTo(), icon->CheckColor());
}

// Writes (or, with DT_CALCRECT, measures into R) an item's text in the font
// and colour its state asks for.
void DrawMenuItemText(const TMenuItem* Item, TCanvas* Canvas, String Text, unsigned Format, TOwnerDrawState State,
                      TRect& R, const TCustomOxMenuStyler* Styler) {
  if (Item->IsRightToLeft()) Format |= DT_RIGHT | DT_RTLREADING;
  if ((Format & DT_CALCRECT) && (Text.empty() || Text == "&")) Text += " ";
  Canvas->Brush()->SetStyle(bsClear);
  const bool selected = State.Contains(TOwnerDrawStateFlag::odSelected);
  Canvas->Font()->Assign(TextFont(Item, Styler, selected));
  if (IsRootOfMainMenu(Item)) {
    const TRootItem* root = Styler->RootItem();
    if (selected && root->SelectedTextColor() != clNone) Canvas->Font()->SetColor(root->SelectedTextColor());
    else if (State.Contains(TOwnerDrawStateFlag::odHotLight) && root->HoverTextColor() != clNone)
      Canvas->Font()->SetColor(root->HoverTextColor());
  }
  if (Item->Default()) Canvas->Font()->SetStyle(Canvas->Font()->Style() + TFontStyles{fsBold});
  if (!Item->Enabled()) {
    if (!selected) {
      TRect raised = R;
      OffsetRect(raised, 1, 1);
      Canvas->Font()->SetColor(clBtnHighlight);
      DrawText(Canvas->Handle(), Text, -1, raised, Format);
      Canvas->Font()->SetColor(clBtnShadow);
    } else {
      Canvas->Font()->SetColor(ColorToRGB(clHighlight) == ColorToRGB(clBtnShadow) ? clBtnHighlight : clBtnShadow);
    }
  }
  DrawText(Canvas->Handle(), Text, -1, R, Format);
}

// The picture of an item (image, action image, bitmap or check mark) in its
// square Q, with the box of a checked item behind it; answers the width the
// picture takes on a menu-bar item.
int DrawItemPicture(TMenuItem* Item, TCanvas* Canvas, const TRect& R, const TRect& Q, TOwnerDrawState State,
                    const TCustomOxMenuStyler* Styler) {
  const bool bar = IsRootOfMainMenu(Item);
  const bool selected = State.Contains(TOwnerDrawStateFlag::odSelected);
  TCustomImageList* actionImages = ActionImagesOf(Item);
  const bool image = HasMenuImage(Item) || actionImages;
  const bool bitmap = !image && Item->HasBitmap();
  const bool checkGlyph = Item->Checked() && !bar && !image && !bitmap;
  if (!image && !bitmap && !checkGlyph) return 0;
  if (Item->Checked()) DrawCheckBox(Item, Canvas, Q, selected, false, Styler);
  auto place = [&](int Width, int Height) {
    TRect at = Q;
    MakeCenteredRect(at, Width, Height);
    if (bar) OffsetRect(at, R.Left + kBarPictureInset - at.Left, 0);
    return at;
  };
  if (image) {
    TCustomImageList* images = actionImages && !HasMenuImage(Item) ? actionImages : ImagesOf(Item);
    const TRect at = place(images->Width(), images->Height());
    TCustomImageList* disabled = DisabledImagesOf(Item);
    if (images == actionImages || Item->Enabled() || !disabled) images->Draw(Canvas, at.Left, at.Top, Item->ImageIndex(), Item->Enabled());
    else disabled->Draw(Canvas, at.Left, at.Top, Item->ImageIndex(), true);
    return RectWidth(at);
  }
  const TRect at = place(kGlyphSize, kGlyphSize);
  if (bitmap) {
    TBitmap picture;
    Canvas->Draw(at.Left, at.Top, TransparentCopy(Item->Bitmap(), picture));
    return RectWidth(at);
  }
  const bool radio = Item->RadioItem();
  DrawCheckBox(Item, Canvas, Q, selected, radio, Styler);
  if (selected) FrameIn(Canvas, R, Styler->SelectedItem()->BorderColor());
  DrawGlyph(Canvas, at.Left, at.Top, radio ? Styler->Glyphs()->Radio() : Styler->Glyphs()->Check(), clBtnText);
  return RectWidth(at);
}

void DrawMenuItemContent(TMenuItem* Item, TCanvas* Canvas, const TRect& A, TOwnerDrawState State,
                         const TCustomOxMenuStyler* Styler) {
  TRect r = A;
  const bool bar = IsRootOfMainMenu(Item);
  if (!bar && State.Contains(TOwnerDrawStateFlag::odSelected)) {
    const TSelectedItem* sel = Styler->SelectedItem();
    DrawMirrorGradientBox(nullptr, Canvas, r, true, sel->BorderColor(), sel->GradientDirection(),
                          sel->ColorMirrorTo(), sel->ColorMirror(), sel->ColorTo(), sel->Color());
  }
  TRect q = Rect(r.Left, r.Top + 1, r.Left + Styler->IconBar()->Size(), r.Bottom - 1);
  const int side = std::min(RectWidth(q), RectHeight(q));
  MakeCenteredRect(q, side, side);
  const int pictureWidth = DrawItemPicture(Item, Canvas, r, q, State, Styler);
  if (!bar && Item->Count() > 0 && !MenuWindowDrawsArrow(Item)) DrawSubMenuArrow(Canvas, r, Styler->Glyphs()->SubMenu());
  if (!bar) r.Left += Styler->IconBar()->Size() + 8;
  else r.Left += pictureWidth;
  unsigned format = DT_SINGLELINE | DT_EXPANDTABS | (bar ? DT_CENTER : DT_LEFT);
  TRect text = r;
  DrawMenuItemText(Item, Canvas, Item->Caption(), format | DT_CALCRECT, State, text, Styler);
  OffsetRect(text, 0, (RectHeight(A) - RectHeight(text)) / 2);
  if (bar) {
    text.Left = r.Left;
    text.Right = r.Right;
  }
  // Right-aligned, a popup item's caption ends where a left-to-right
  // item's short cut ends, and the short cut takes the item's left end.
  const bool mirrored = !bar && Item->IsRightToLeft();
  if (mirrored) text.Right = A.Right - 10;
  const int captionEnd = text.Right;
  DrawMenuItemText(Item, Canvas, Item->Caption(), format, State, text, Styler);
  if (bar || Item->ShortCut() == scNone) return;
  const String keys = MenuShortCutText(Item->ShortCut());
  const unsigned keysFormat = DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX;
  TRect shortCut = Rect(captionEnd, text.Top, A.Right - 10, text.Bottom);
  if (mirrored) {
    shortCut = Rect(r.Left, text.Top, r.Left, text.Bottom);
    DrawMenuItemText(Item, Canvas, keys, keysFormat | DT_CALCRECT, State, shortCut, Styler);
  }
  DrawMenuItemText(Item, Canvas, keys, keysFormat, State, shortCut, Styler);
}

}  // namespace

String MenuShortCutText(TShortCut ShortCut) {
  const String text = ShortCutToText(static_cast<TShortCut>(ShortCut & ~scWin));
  return (ShortCut & scWin) ? "Win+" + text : text;
}

bool FollowsColumnBreak(const TMenuItem* Item) {
  const TMenuItem* parent = Item->Parent();
  if (!parent) return false;
  for (int i = 1; i <= Item->MenuIndex(); ++i)
    if (parent->Items(i)->Break() != TMenuBreak::mbNone) return true;
  return false;
}

bool SideBarShownFor(const TMenuItem* Item) {
  const TCustomOxMenuStyler* styler = StylerOf(Item);
  if (!styler || !styler->SideBar()->Visible() || !Item->Parent()) return false;
  TMenu* menu = Item->GetParentMenu();
  const TMenuItem* root = menu->Items();
  const bool main = dynamic_cast<TMainMenu*>(menu) != nullptr;
  switch (styler->SideBar()->VisibleIn()) {
    case TSideBarVisibleIn::viFirstVisible:
      if (main) {
        const std::vector<TMenuItem*> bar = root->ShownItems();
        return !bar.empty() && Item->Parent() == bar.front();
      }
      return Item->Parent() == root && !dynamic_cast<TOxPopupMenu*>(menu);
    case TSideBarVisibleIn::viFirstLevel:
      return main ? Item->Parent()->Parent() == root : Item->Parent() == root;
    case TSideBarVisibleIn::viAnyLevel: return !Item->IsMenuBarItem();
  }
  return false;
}

void MeasureMenuItem(TMenuItem* Item, TCanvas* Canvas, int& Width, bool SideBar, int& Height) {
  const TCustomOxMenuStyler* styler = StylerOf(Item);
  if (!styler) return;
  const bool bar = IsRootOfMainMenu(Item);
  if (bar) {
    Width = GetSystemMetrics(SM_CXMENUSIZE);
    Height = GetSystemMetrics(SM_CYMENUSIZE);
  }
  if (Item->IsLine()) {
    Height = styler->Separator()->Width() + 2;
    Width = -2;
    return;
  }
  if (!bar) Width = styler->IconBar()->Size();
  const TCustomImageList* images = ImagesOf(Item);
  if (images && (Item->ImageIndex() >= 0 || !bar)) {
    if (bar) Width = images->Width();
    else Height = std::max(Height, images->Height());
  } else if (Item->HasBitmap()) {
    if (bar) Width = kGlyphSize;
    else Height = std::max(Height, kGlyphSize);
  } else {
    if (bar) Width = -7;
    else Height -= 3;
  }
  if (!bar) {
    Width += 15;
    Height += 5;
  }
  // Measured as one line with its accelerator marks taken out (the canvas
  // may be a window's outside its painting, which measures but draws not).
  Canvas->Font()->Assign(MeasuringFont(Item, styler));
  const TSize text = Canvas->TextExtent(StripHotkey(ItemText(Item)));
  Width += text.cx + 7;
  if (!styler->UseSystemFont()) Height = text.cy + 6;
  // The bar gives an owner-drawn item no room of its own round the text.
  if (bar) {
    Width += kBarItemPadding;
    return;
  }
  if (Item->ShortCut() & scWin) Width += Canvas->TextWidth("Win+");
  if (SideBar && !FollowsColumnBreak(Item)) Width += styler->SideBar()->Size() + styler->SideBar()->SplitterWidth();
  Height += Height % 2;
  Width += OxPopupStrip;
}

void DrawMenuItem(TMenuItem* Item, TCanvas* Canvas, const TRect& ARect, bool SideBar, TOwnerDrawState State) {
  TCustomOxMenuStyler* styler = StylerOf(Item);
  if (!styler) return;
  const bool sideBar = SideBar && !FollowsColumnBreak(Item);
  TRect a = ARect;
  if (sideBar) a.Left += styler->SideBar()->Size() + styler->SideBar()->SplitterWidth();
  if (IsRootOfMainMenu(Item)) {
    if (!DrawMenuBarGround(Item, Canvas, a, styler->RootItem())) return;
    DrawRootItemBox(Item, Canvas, a, State, styler);
    return DrawMenuItemContent(Item, Canvas, a, State, styler);
  }
  DrawPopupGround(Canvas, a, MenuItemsBounds(Canvas, ARect), sideBar, styler);
  if (Item->IsLine()) DrawMenuSeparator(Canvas, a, styler);
  else DrawMenuItemContent(Item, Canvas, a, State, styler);
}

// ---------------------------------------------------------------------------
// Backgrounds and the side bar

void DrawMenuBackground(TCanvas* Canvas, TRect R, TBackground* Background, bool WithGradient) {
  InflateRect(R, -Background->MarginX(), -Background->MarginY());
  if (R.IsEmpty()) return;
  TBitmap* work = Background->WorkBitmap();
  work->SetSize(RectWidth(R), RectHeight(R));
  TGraphic* picture = Background->HasImage() ? Background->Image()->Graphic() : nullptr;
  TBitmap transparent;
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(picture)) picture = TransparentCopy(bitmap, transparent);
  const bool covering = picture && !picture->Transparent() &&
                        (Background->Position() == TBackgroundPosition::bpTiled ||
                         Background->Position() == TBackgroundPosition::bpStretched);
  if (WithGradient && !covering)
    FillGradientRect(work, nullptr, BitmapRect(work), Background->GradientDirection(), Background->ColorTo(),
                     Background->Color());
  if (picture) {
    TCanvas* canvas = work->Canvas();
    switch (Background->Position()) {
      case TBackgroundPosition::bpTiled:
        if (picture->Width() > 0 && picture->Height() > 0)
          for (int y = 0; y < work->Height(); y += picture->Height())
            for (int x = 0; x < work->Width(); x += picture->Width()) canvas->Draw(x, y, picture);
        break;
      case TBackgroundPosition::bpStretched: canvas->StretchDraw(BitmapRect(work), picture); break;
      case TBackgroundPosition::bpXY: canvas->Draw(Background->OffsetX(), Background->OffsetY(), picture); break;
      default: {
        const TPoint at = Background->ImagePosition(BitmapRect(work));
        canvas->Draw(at.X, at.Y, picture);
        break;
      }
    }
  }
  Canvas->Draw(R.Left, R.Top, work);
}

namespace {

// Rounds half-way values to the even neighbour.
int RoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

}  // namespace

void DrawSideBarCaption(TCanvas* Canvas, const TRect& B, TSideBar* SideBar) {
  Canvas->Font()->Assign(SideBar->Font());
  const bool downToUp = SideBar->Direction() == TDirection::dDownToUp;
  const TSize extent = Canvas->TextExtent(SideBar->Caption());
  const int along = extent.cx;
  const int across = extent.cy;
  int x = RoundEven((SideBar->Size() - across) / 2.0 - 0.5);
  int y = 0;
  const TAlignment alignment = SideBar->Alignment();
  if (alignment == TAlignment::taCenter) {
    y = RoundEven((RectHeight(B) + along) / 2.0 - 0.5);
  } else if ((alignment == TAlignment::taRightJustify) == downToUp) {
    y = SideBar->CaptionOffset() + along;
  } else {
    y = RectHeight(B) - SideBar->CaptionOffset();
    TBackground* image = SideBar->Image();
    if (image->HasImage() && (image->Position() == TBackgroundPosition::bpBottomLeft ||
                              image->Position() == TBackgroundPosition::bpBottomRight))
      y -= image->Image()->Height();
  }
  if (!downToUp) {
    y -= along;
    x += across + 1;
  }
  Canvas->Font()->SetHandle(MakeAngledFontHandle(SideBar->Font(), downToUp ? 90 : -90));
  Canvas->Font()->SetColor(SideBar->Font()->Color());
  Canvas->Brush()->SetStyle(bsClear);
  const TRect clip = Rect(B.Left, B.Top, B.Right, B.Bottom + 1);
  if (SideBar->ShadowColor() != clNone) {
    Canvas->Font()->SetColor(SideBar->ShadowColor());
    Canvas->TextRect(clip, B.Left + x + SideBar->Depth(), B.Top + y - SideBar->Depth(), SideBar->Caption());
    Canvas->Font()->SetColor(SideBar->Font()->Color());
  }
  Canvas->TextRect(clip, B.Left + x, B.Top + y, SideBar->Caption());
  Canvas->Font()->Assign(SideBar->Font());
  Canvas->Brush()->SetStyle(bsSolid);
}

void DrawSideBarBorder(TCanvas* Canvas, const TRect& B, const TSideBar* SideBar) {
  if (SideBar->BorderColor() == clNone) return;
  FrameIn(Canvas, Rect(B.Left, B.Top, B.Right - SideBar->SplitterWidth(), B.Bottom), SideBar->BorderColor());
}

void DrawSideBarSplitter(TCanvas* Canvas, const TRect& B, const TSideBar* SideBar) {
  if (SideBar->SplitterColor() == clNone) return;
  DrawGradientLine(nullptr, Canvas, Rect(B.Right - SideBar->SplitterWidth(), B.Top, B.Right, B.Bottom),
                   SideBar->SplitterMargin(), SideBar->SplitterGradientWidth(), SideBar->SplitterGradientType(),
                   TMenuGradientDirection::gdVertical, SideBar->SplitterColorTo(), SideBar->SplitterColor());
}
