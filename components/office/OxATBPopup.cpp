/*
 * Lists a toolbar's controls in a popup as checkable entries that show or hide each control when
 * clicked. ListToolBarControls builds a tree of TATBMenuItem under the window's root item. The
 * tree holds one entry named after the toolbar, with a child entry for each control that is not a
 * separator. The panel lays the entries out as rows and paints them, and it opens a sub-level
 * window for a hot entry that has sub-items. Many steps fire handlers that may free the window, a
 * panel or the form, so those steps run through StepsWhileAlive or are followed by TLiveGuard
 * checks.
 */
#include "components/office/OxATBPopup.h"

#include <algorithm>

#include "components/office/OxGlowButton.h"
#include "components/office/OxMenuPainting.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "framework/core/LiveSteps.h"
#include "framework/graphics/GdiDraw.h"

namespace {
// Arrange and PaintItem use these widths: a row is never narrower than MinimumItemWidth,
// CaptionRoom pads each caption's text width, SubMenuRoom is added for entries with sub-items, and
// CaptionIndent is the gap before the caption.
constexpr int MinimumItemWidth = 70;
constexpr int CaptionRoom = 7;
constexpr int SubMenuRoom = 30;
constexpr int CaptionIndent = 4;

// A gradient of Steps bands, solid in From when either colour is clNone.
void FillBand(TCanvas* Canvas, TColor From, TColor To, bool Horizontal, const TRect& R, int Steps) {
  if (From == clNone || To == clNone) {
    Canvas->Brush()->SetColor(From);
    Canvas->FillRect(R);
  } else {
    DrawGradient(Canvas, From, To, Horizontal, R, Steps);
  }
}

// Draws Graphic centred in Area, stretched into it when it is larger.
void DrawFitted(TCanvas* Canvas, TGraphic* Graphic, const TRect& Area) {
  // Example: a 16x16 graphic in a 24x24 area is drawn unscaled at Left+4, Top+4; a 32x16 graphic
  // in the same area is stretched to fill all of it.
  if (Graphic->Width() > Area.Width() || Graphic->Height() > Area.Height()) {
    Canvas->StretchDraw(Area, Graphic);
    return;
  }
  Canvas->Draw(Area.Left + (Area.Width() - Graphic->Width()) / 2, Area.Top + (Area.Height() - Graphic->Height()) / 2,
               Graphic);
}

// Entry Index of Images, greyed unless Enabled, fitted into Area.
void DrawListImage(TCanvas* Canvas, TCustomImageList* Images, int Index, bool Enabled, const TRect& Area) {
  // The bitmap is filled with fuchsia first, so any pixel the image list leaves unpainted becomes
  // transparent when the bitmap is drawn.
  TBitmap image(Images->Width(), Images->Height());
  image.Canvas()->Brush()->SetColor(clFuchsia);
  image.Canvas()->FillRect(Rect(0, 0, Images->Width(), Images->Height()));
  Images->Draw(image.Canvas(), 0, 0, Index, Enabled);
  image.SetTransparentColor(clFuchsia);
  image.SetTransparent(true);
  DrawFitted(Canvas, &image, Area);
}

// Only toolbar buttons with an image index or a non-empty glyph count, so glow buttons never turn
// on the panel's image column.
bool HasImage(TControl* Control) {
  auto* button = dynamic_cast<TOxCustomToolBarButton*>(Control);
  return button && (button->ImageIndex() >= 0 || !button->Glyph()->Empty());
}

// What the popup calls a control: a button's or glow button's text, any
// other control's name.
String EntryCaption(TControl* Control) {
  const bool button = dynamic_cast<TOxCustomToolBarButton*>(Control) || dynamic_cast<TOxCustomGlowButton*>(Control);
  return button ? Control->Caption() : Control->Name();
}
}  // namespace

// A toolbar button draws from the list and index that CurrentImages gives, falling back to its
// glyph. A glow button starts from its own ImageIndex against the toolbar's list, and any list
// returned by its action takes the place of that list.
void DrawToolBarControlImage(TCanvas* Canvas, TControl* Control, TOxCustomToolBar* ToolBar, const TRect& Area) {
  if (auto* button = dynamic_cast<TOxCustomToolBarButton*>(Control)) {
    int index = -1;
    if (TCustomImageList* images = button->CurrentImages(index); images && index >= 0) {
      DrawListImage(Canvas, images, index, button->Enabled(), Area);
    } else if (!button->Glyph()->Empty()) {
      button->Glyph()->SetTransparent(true);
      DrawFitted(Canvas, button->Glyph(), Area);
    }
    return;
  }
  auto* glow = dynamic_cast<TOxCustomGlowButton*>(Control);
  if (!glow) return;
  int index = glow->ImageIndex();
  TCustomImageList* images = ToolBar ? ToolBar->Images() : nullptr;
  if (TCustomImageList* fromAction = ActionImages(glow->Action(), index)) images = fromAction;
  if (images && index >= 0) {
    DrawListImage(Canvas, images, index, glow->Enabled(), Area);
  } else if (glow->Picture()->MeasureImage()) {
    DrawFitted(Canvas, glow->Picture(), Area);
  }
}

void ListToolBarControls(TATBPopupWindow* Window, TOxCustomToolBar* ToolBar) {
  // The root item is reused and its old entries are deleted. With no toolbar the root stays empty
  // but is still set on the panel and sized.
  TATBMenuItem* root = Window->RootItem() ? Window->RootItem() : Window->CreateRootItem();
  root->Clear();
  TATBPopupPanel* panel = Window->PopupPanel();
  panel->SetShowIconBar(true);
  if (ToolBar) {
    panel->SetMenuStyler(ToolBar->CurrentStyler()->ActiveMenuStyler());
    TATBMenuItem* bar = root->Add();
    bar->SetCaption(ToolBar->Caption());
    for (int i = 0; i < ToolBar->GetItemCount(); ++i) {
      TControl* control = ToolBar->GetItem(i);
      auto* toolBarControl = dynamic_cast<TOxCustomToolBarControl*>(control);
      if (toolBarControl && toolBarControl->IsSeparator()) continue;
      TATBMenuItem* entry = bar->Add();
      entry->SetCheckable(true);
      // The check mark mirrors the control's current visibility; clicking the entry later flips
      // both.
      entry->SetChecked(control->Visible());
      entry->SetControl(control);
      // The window then receives the control's removal in Notification, which deletes this entry
      // before it can point at a freed control.
      control->FreeNotification(Window);
      entry->SetCaption(EntryCaption(control));
    }
  }
  // The panel's OnResize and the window's may free either, or the form.
  StepsWhileAlive({Window, panel}, {[panel, root] { panel->SetRootItem(root); }, [Window] { Window->UpdateSize(); }});
}

// ---------------------------------------------------------------------------
// Items

TATBMenuItem::~TATBMenuItem() { Clear(); }

// The parent owns each child: Clear and the destructor delete them, and a deleted child clears its
// own children in turn.
TATBMenuItem* TATBMenuItem::Add() {
  auto* item = new TATBMenuItem;
  item->FParent = this;
  FItems.Add(item);
  return item;
}

void TATBMenuItem::Clear() {
  for (int i = 0; i < FItems.Count(); ++i) delete FItems.Items(i);
  FItems.Clear();
}

bool TATBMenuItem::ForgetControl(const TComponent* Control) {
  bool forgot = false;
  // The loop walks backwards so that Delete(i) only shifts entries it has already visited. A
  // matching entry is deleted with its whole subtree; any other entry is searched recursively. The
  // result is true when something was removed at any depth.
  for (int i = Count() - 1; i >= 0; --i) {
    TATBMenuItem* item = FItems.Items(i);
    if (item->FControl.Names(Control)) {
      FItems.Delete(i);
      delete item;
      forgot = true;
    } else if (item->ForgetControl(Control)) {
      forgot = true;
    }
  }
  return forgot;
}

// ---------------------------------------------------------------------------
// Window

TATBPopupWindow::TATBPopupWindow(TComponent* AOwner)
    : TOxPopupWindow(AOwner), FPopupPanel(new TATBPopupPanel(this)) {
  // The panel is both a child control and the window's panel, and the window's constructor owns
  // it.
  FPopupPanel->SetParent(this);
  SetPanel(FPopupPanel);
}

TATBPopupWindow::~TATBPopupWindow() = default;

bool TATBPopupWindow::IsOwnPart(const TComponent* Component) const {
  return FPopupPanel.Names(Component) || TOxPopupWindow::IsOwnPart(Component);
}

// Replacing the root frees the previous root and all its entries, then makes the panel arrange the
// new one.
TATBMenuItem* TATBPopupWindow::CreateRootItem() {
  FRootItem = std::make_unique<TATBMenuItem>();
  FPopupPanel->SetRootItem(FRootItem.get());
  return FRootItem.get();
}

// The levels' OnHide may free this level, or the form.
void TATBPopupWindow::HidePopup() {
  // Sub-levels close before this level hides. If a sub-level's OnHide frees this window, the Hide
  // step is skipped.
  StepsWhileAlive(this, {[this] {
                           if (FPopupPanel) FPopupPanel->CloseSubMenus();
                         },
                         [this] { Hide(); }});
}

TControl* TATBPopupWindow::CaptionKeeper() const {
  return FOxToolBar ? static_cast<TControl*>(FOxToolBar) : TOxPopupWindow::CaptionKeeper();
}

void TATBPopupWindow::SetOxToolBar(TOxCustomToolBar* Value) { ReferTo(this, FOxToolBar, Value); }

void TATBPopupWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TOxPopupWindow::Notification(AComponent, Operation);
  // Only removals matter. The toolbar reference is dropped first; entries are not touched while
  // the window is being destroyed, and the panel re-lays out only when an entry was actually
  // removed.
  if (Operation != TOperation::opRemove) return;
  FOxToolBar.Forget(AComponent);
  if (IsDestroying() || !FRootItem) return;
  if (FRootItem->ForgetControl(AComponent)) FPopupPanel->EntriesRemoved();
}

void TATBPopupWindow::DeactivateHide() {
  // OnDeActivateHide fires only if hiding left this window alive.
  const TLiveGuard alive(this);
  HidePopup();
  if (alive && OnDeActivateHide) Fire(OnDeActivateHide, this);
}

// ---------------------------------------------------------------------------
// Panel

TATBPopupPanel::TATBPopupPanel(TComponent* AOwner) : TOxPopupPanel(AOwner, 2) {}

// Null when the panel's parent is not a popup window of this kind.
TATBPopupWindow* TATBPopupPanel::OwnWindow() const { return dynamic_cast<TATBPopupWindow*>(Parent()); }

void TATBPopupPanel::SetRootItem(TATBMenuItem* Value) {
  FRootItem = Value;
  Arrange();
}

// The icon bar takes no room without a styler or while it is hidden.
int TATBPopupPanel::IconBarWidth() const { return FMenuStyler && FShowIconBar ? FMenuStyler->IconBar()->Size() : 0; }

// Example: captions 50 and 63 pixels wide with a 24-pixel icon bar give max(57, 70) = 70, plus 24
// = 94, which is above the minimum of 70. Once an entry with an image turns the image column on,
// Arrange never turns it off again.
void TATBPopupPanel::Arrange() {
  if (!FRootItem) return;
  TCanvas* canvas = Canvas();
  int width = 0;
  for (int i = 0; i < FRootItem->Count(); ++i) {
    TATBMenuItem* item = FRootItem->Items(i);
    width = std::max(width, canvas->TextWidth(item->Caption()) + CaptionRoom);
    if (item->HasSubItems()) width += SubMenuRoom;
    if (!FShowImageColumn && HasImage(item->Control())) FShowImageColumn = true;
  }
  width += IconBarWidth();
  if (FShowImageColumn) width += FImageColumnWidth;
  width = std::max(width, MinimumItemWidth);
  int y = Margin();
  for (int i = 0; i < FRootItem->Count(); ++i) {
    // Rows are stacked ItemHeight+ItemSpacing apart from the top margin, and the final y becomes
    // the panel's height.
    FRootItem->Items(i)->SetItemRect(Rect(Margin(), y, Margin() + width, y + ItemHeight));
    y += ItemHeight + ItemSpacing;
  }
  SetBounds(0, 0, width + 2 * Margin(), y);
}

// Sizing this level and the next fires their OnResize, which may free
// either, or the form.
void TATBPopupPanel::EntriesRemoved() {
  // An entry removal can leave the hot index past the end, so it is reset before painting or
  // opening.
  if (FRootItem && FHotIndex >= FRootItem->Count()) FHotIndex = -1;
  StepsWhileAlive(this, {[this] { Arrange(); },
                         [this] {
                           if (TATBPopupWindow* window = OwnWindow()) window->UpdateSize();
                         },
                         [this] {
                           if (FSubLevel) FSubLevel->PopupPanel()->EntriesRemoved();
                         },
                         [this] { Invalidate(); }});
}

void TATBPopupPanel::PaintStrip(TCanvas* Canvas, const TRect& R) {
  const TIconBar* bar = FMenuStyler->IconBar();
  FillBand(Canvas, bar->Color(), bar->ColorTo(), true, R, 40);
}

void TATBPopupPanel::Paint() {
  TOxPopupPanel::Paint();
  TCanvas* canvas = Canvas();
  const int inner = Height() - Margin();
  // The icon bar's strip takes precedence; the image column gets its own strip only when there is
  // no icon bar.
  if (FMenuStyler && FShowIconBar) {
    PaintStrip(canvas, Rect(Margin(), Margin(), Margin() + IconBarWidth(), inner));
  } else if (FMenuStyler && FShowImageColumn) {
    PaintStrip(canvas, Rect(Margin(), Margin(), Margin() + FImageColumnWidth, inner));
  }
  if (!FRootItem) return;
  for (int i = 0; i < FRootItem->Count(); ++i) PaintItem(canvas, i);
}

void TATBPopupPanel::PaintItem(TCanvas* Canvas, int Index) {
  const TATBMenuItem* item = FRootItem->Items(Index);
  const TRect r = item->ItemRect();
  const bool hot = Index == FHotIndex;
  if (hot && FMenuStyler) {
    const TSelectedItem* selected = FMenuStyler->SelectedItem();
    FillBand(Canvas, selected->Color(), selected->ColorTo(),
             selected->GradientDirection() == TMenuGradientDirection::gdHorizontal, r, 40);
    if (selected->BorderColor() != clNone) {
      Canvas->Brush()->SetColor(selected->BorderColor());
      Canvas->FrameRect(r);
    }
  }
  const int iconBar = IconBarWidth();
  const TRect icon = Rect(r.Left, r.Top, r.Left + iconBar, r.Bottom);
  // In the icon bar, a checkable entry shows its check box; its image moves to the image column,
  // or is not shown when that column is off.
  if (iconBar > 0) {
    if (item->Checkable()) PaintCheckBox(Canvas, item, Rect(icon.Left + 1, icon.Top + 1, icon.Right - 2, icon.Bottom - 1), hot);
    else if (!FShowImageColumn) PaintImage(Canvas, item, icon);
  }
  if (FShowImageColumn) PaintImage(Canvas, item, Rect(icon.Right, r.Top, icon.Right + FImageColumnWidth, r.Bottom));
  // The caption starts after the icon bar and the image column, if shown, plus CaptionIndent.
  const int textLeft = icon.Right + (FShowImageColumn ? FImageColumnWidth : 0) + CaptionIndent;
  TRect text = Rect(textLeft, r.Top, r.Right, r.Bottom);
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->SetColor(clMenuText);
  DrawText(Canvas, item->Caption(), -1, text, DT_SINGLELINE | DT_VCENTER);
  if (item->HasSubItems() && FMenuStyler) DrawSubMenuArrow(Canvas, r, FMenuStyler->Glyphs()->SubMenu());
}

void TATBPopupPanel::PaintCheckBox(TCanvas* Canvas, const TATBMenuItem* Item, TRect Box, bool Hot) {
  // An unchecked or disabled entry leaves its box empty.
  if (!Item->Checked() || !Item->Enabled()) return;
  const TIconBar* bar = FMenuStyler->IconBar();
  const TSelectedItem* selected = FMenuStyler->SelectedItem();
  const TColor from = Hot ? selected->CheckColor() : bar->CheckColor();
  const TColor to = Hot ? selected->CheckColorTo() : bar->CheckColorTo();
  if (from != clNone) FillBand(Canvas, from, to, true, Box, 16);
  const TColor border = Hot ? selected->BorderColor() : bar->CheckBorder();
  if (border != clNone) {
    Canvas->Brush()->SetColor(border);
    Canvas->FrameRect(Box);
  }
  TBitmap* check = FMenuStyler->Glyphs()->Check();
  // The box is shrunk to the check glyph's size, centred, so the glyph is drawn in the middle of
  // it.
  MakeCenteredRect(Box, check->Width(), check->Height());
  DrawGlyph(Canvas, Box.Left, Box.Top, check, clBtnText);
}

void TATBPopupPanel::PaintImage(TCanvas* Canvas, const TATBMenuItem* Item, const TRect& Area) {
  TATBPopupWindow* own = OwnWindow();
  DrawToolBarControlImage(Canvas, Item->Control(), own ? own->OxToolBar() : nullptr, Area);
}

// Returns the first row whose rectangle contains P, or -1 for margins, gaps or no root.
int TATBPopupPanel::ItemAt(const TPoint& P) const {
  if (!FRootItem) return -1;
  for (int i = 0; i < FRootItem->Count(); ++i)
    if (PtInRect(FRootItem->Items(i)->ItemRect(), P)) return i;
  return -1;
}

// Repaints only when the hot entry actually changes.
void TATBPopupPanel::SetHotIndex(int Index) {
  if (Index == FHotIndex) return;
  FHotIndex = Index;
  Invalidate();
}

void TATBPopupPanel::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TOxPopupPanel::MouseMove(Shift, X, Y);
  if (!alive) return;
  const int index = ItemAt({X, Y});
  // No hot tracking while the left button is held down.
  if (index < 0 || index == FHotIndex || Shift.Contains(TShiftStateFlag::ssLeft)) return;
  SetHotIndex(index);
  OpenSubLevel();
}

void TATBPopupPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TOxPopupPanel::MouseUp(Button, Shift, X, Y);
  if (!alive) return;
  const int index = ItemAt({X, Y});
  if (index < 0) return;
  TATBMenuItem* item = FRootItem->Items(index);
  TControl* control = item->Control();
  // Only checkable entries that carry a control toggle; the bar entry has no control.
  if (!item->Checkable() || !control) return;
  // Its toolbar lays out again: a handler there may free the control, the
  // toolbar (and the entry with it) or this popup.
  const TLiveGuard controlAlive(control);
  control->SetVisible(!control->Visible());
  if (!alive) return;
  // The toggle may have deleted this entry through Notification, so the entry is updated only if
  // it is still at the same index.
  const bool listed = FRootItem && index < FRootItem->Count() && FRootItem->Items(index) == item;
  if (controlAlive && listed) item->SetChecked(control->Visible());
  Invalidate();
}

void TATBPopupPanel::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TOxPopupPanel::CMMouseLeave(Message);
  // The hot entry is kept while its sub-level is open, so the open entry stays highlighted.
  if (alive && FOpenIndex < 0) SetHotIndex(-1);
}

void TATBPopupPanel::OpenSubLevel() {
  // Nothing to do when the hot entry's level is already the open one.
  if (FHotIndex == FOpenIndex) return;
  // Hiding, filling and sizing the level fire its handlers (OnHide,
  // OnResize), which may free it, this level or the form.
  const TLiveGuard alive(this);
  if (FSubLevel && FSubLevel->Visible()) FSubLevel->HidePopup();
  // After the old level hides, the hot index is checked again, because the entries may have
  // changed meanwhile.
  if (!alive || !FRootItem || FHotIndex >= FRootItem->Count()) return;
  FOpenIndex = -1;
  TATBMenuItem* hot = FRootItem->Items(FHotIndex);
  if (!hot->HasSubItems()) return;
  TATBPopupWindow* own = OwnWindow();
  if (!FSubLevel) {
    // The sub-level is created once, owned by this panel, and reused for each hot entry. Its
    // OnHide lets the own window hide on deactivation again.
    FSubLevel = new TATBPopupWindow(this);
    FSubLevel->SetOxToolBar(own ? own->OxToolBar() : nullptr);
    FSubLevel->OnHide = [this](TObject*) {
      if (TATBPopupWindow* window = OwnWindow()) window->SetHideOnDeactivate(true);
      FOpenIndex = -1;
    };
    // Hiding this level fires its OnHide, which may free it or the form.
    FSubLevel->OnDeActivateHide = [this](TObject*) {
      TATBPopupWindow* window = OwnWindow();
      if (!window) return;
      const TLiveGuard windowAlive(window);
      window->HidePopup();
      if (windowAlive) Fire(window->OnDeActivateHide, window);
    };
  }
  TATBPopupWindow* level = FSubLevel;
  TATBPopupPanel* panel = level->PopupPanel();
  panel->SetShowIconBar(FShowIconBar);
  panel->SetMenuStyler(FMenuStyler);
  const TRect r = hot->ItemRect();
  // If the level, its panel or this panel is freed while filling or sizing, nothing is shown.
  if (!StepsWhileAlive({this, level, panel}, {[panel, hot] { panel->SetRootItem(hot); },
                                              [this, level] {
                                                FOpenIndex = FHotIndex;
                                                level->UpdateSize();
                                              }}))
    return;
  // This window stays open while focus moves to its sub-level.
  if (own) own->SetHideOnDeactivate(false);
  const TPoint at = ClientToScreen({r.Right + 2, r.Top});
  const TSize size{level->Width(), level->Height()};
  // The level opens 2 pixels right of the entry. The entry's left edge minus the level's width is
  // passed as the other x position, so KeepPopupInWorkArea can place it left of the entry.
  level->ShowAt(KeepPopupInWorkArea(at, size, PopupWorkArea(at), ClientToScreen({r.Left, r.Top}).X - size.cx));
}

// The level's OnHide may free this level or the form: nothing is read
// after it.
void TATBPopupPanel::CloseSubMenus() {
  // Both indexes are reset first, so the level's OnHide handler finds this panel already in its
  // closed state.
  FHotIndex = -1;
  FOpenIndex = -1;
  if (FSubLevel && FSubLevel->Visible()) FSubLevel->HidePopup();
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TATBPopupWindow::StaticClass() {
  using C = TATBPopupWindow;
  // Streams the toolbar reference and the panel as published properties on top of TCustomForm's.
  static const TMetaClass Class = DeclareClass<C, TCustomForm>({
      Published("OxToolBar", &C::OxToolBar, &C::SetOxToolBar),
      Published("PopupPanel", &C::PopupPanel, &C::SetPopupPanel),
  });
  return &Class;
}
