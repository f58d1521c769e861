/*
 * Runs the drop-down that opens from a toolbar's overflow mark. TOptionSelectorWindow is a popup
 * form showing one TOptionSelectorPanel. TControlSelectorPanel lays the controls it is given, such
 * as overflowed buttons and its own separator copies, out in rows and puts up to two entries below
 * them. "Add or Remove Buttons" opens a TATBPopupWindow listing the toolbar's controls. "Options"
 * opens either the option menu or a customize window, itself a selector window. While one of these
 * is open, the selector window stops hiding on deactivation, and their closing turns that back on.
 * Most steps fire handlers that may free the panel, the popups or the form, so they run under
 * liveness guards and stop once the panel is gone.
 */
#include "components/office/OxOptionSelector.h"

#include <algorithm>

#include "components/office/OxPaintUtils.h"
#include "components/office/OxQuickAccessToolBar.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/controls/MenuWindows.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/GdiDraw.h"

namespace {
// Both entries are at least 130 pixels wide; MeasureEntries widens them to a caption's width plus
// 15, so a 140-pixel caption gives 155.
constexpr int EntryWidth = 130;
constexpr int EntryTextRoom = 15;
constexpr int GradientSteps = 40;

// MeasureEntries and the painting of the Add or Remove entry both use this font, so that entry's
// measured and drawn widths agree.
void UseEntryFont(TCanvas* Canvas) {
  Canvas->Font()->SetName("Tahoma");
  Canvas->Font()->SetSize(8);
}

// A small triangle of lines 5, 3 and 1 pixels long: rows from (X, Y) going
// down, or columns going right.
void DrawTriangle(TCanvas* Canvas, int X, int Y, bool PointingDown, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  for (int i = 0; i < 3; ++i) {
    if (PointingDown) {
      Canvas->MoveTo(X + i, Y + i);
      Canvas->LineTo(X + 5 - i, Y + i);
    } else {
      Canvas->MoveTo(X + i, Y + i);
      Canvas->LineTo(X + i, Y + 5 - i);
    }
  }
}
}  // namespace

// A point 12 pixels left of the holder's right edge and one pixel below it, in the coordinates of
// the holder's parent: Left 10, Width 200, Top 5 and Height 24 give (198, 30).
TPoint OverflowClientPoint(const TControl* Holder) {
  return {Holder->Left() + Holder->Width() - 12, Holder->Top() + Holder->Height() + 1};
}

TPoint OverflowScreenPoint(const TControl* Holder) {
  return Holder->Parent()->ClientToScreen(OverflowClientPoint(Holder));
}

// Answers the screen point below the overflow mark only for a button that a toolbar has overflowed
// or a quick-access strip parks, and whose holder has a parent; any other button gets no point.
std::optional<TPoint> ParkedDropPoint(const TControl* Button) {
  TWinControl* holder = Button->Parent();
  const auto* bar = dynamic_cast<const TOxCustomToolBar*>(holder);
  const auto* strip = dynamic_cast<const TOxCustomQuickAccessToolBar*>(holder);
  auto* button = const_cast<TControl*>(Button);
  if (!((bar && bar->IsOverflowed(button)) || (strip && strip->Parks(button))) || !holder->Parent()) return {};
  return OverflowScreenPoint(holder);
}

// ---------------------------------------------------------------------------
// Panel

void TOptionSelectorPanel::SetOxToolBar(TOxCustomToolBar* Value) { ReferTo(this, FOxToolBar, Value); }

void TOptionSelectorPanel::SetOxQuickAccessToolBar(TOxQuickAccessToolBar* Value) {
  ReferTo(this, FOxQuickAccessToolBar, Value);
}

void TOptionSelectorPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TOxPopupPanel::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  FOxToolBar.Forget(AComponent);
  FOxQuickAccessToolBar.Forget(AComponent);
}

// ---------------------------------------------------------------------------
// Window

void TOptionSelectorWindow::SetOxToolBar(TOxCustomToolBar* Value) { ReferTo(this, FOxToolBar, Value); }

void TOptionSelectorWindow::SetOptionsPanel(TOptionSelectorPanel* Value) {
  ReferTo(this, FOptionsPanel, Value);
  SetPanel(Value);
}

void TOptionSelectorWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TOxPopupWindow::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  FOxToolBar.Forget(AComponent);
  // When the removed component was the options panel, the popup drops it as its panel too.
  if (FOptionsPanel.Forget(AComponent)) SetPanel(nullptr);
}

TControl* TOptionSelectorWindow::CaptionKeeper() const {
  return FOxToolBar ? static_cast<TControl*>(FOxToolBar) : TOxPopupWindow::CaptionKeeper();
}

void TOptionSelectorWindow::CreateParams(TCreateParams& Params) {
  TOxPopupWindow::CreateParams(Params);
  Params.Style = (Params.Style | WS_POPUP) & ~WS_CHILD;
}

// Hiding fires handlers that may free the window; when it survives, the panel's items, such as
// separator copies, are cleared for the next opening.
void TOptionSelectorWindow::DoHide() {
  const TLiveGuard alive(this);
  TOxPopupWindow::DoHide();
  if (alive && FOptionsPanel) FOptionsPanel->ClearItems();
}

// ---------------------------------------------------------------------------
// Control selector

TControlSelectorPanel::TControlSelectorPanel(TComponent* AOwner)
    : TOptionSelectorPanel(AOwner), FOptionsTimer(new TTimer(this)) {
  // The timer stays off until OpenOptions enables it while Add or Remove is shown; each tick then
  // checks the pointer.
  FAddRemove.SetCaption("Add or Remove Buttons");
  FAddRemove.SetWidth(EntryWidth);
  FOptions.SetCaption("Options");
  FOptions.SetWidth(EntryWidth);
  FOptionsTimer->SetEnabled(false);
  FOptionsTimer->SetInterval(1);
  FOptionsTimer->SetOnTimer([this](TObject*) { OptionsTimerTick(); });
}

void TControlSelectorPanel::SetCustomizer(TOxToolBarCustomizer* Value) { FCustomizer = Value; }

TControlSelectorPanel::~TControlSelectorPanel() {
  Destroying();
  ClearItems();
}

TOptionSelectorWindow* TControlSelectorPanel::OwnWindow() const {
  return dynamic_cast<TOptionSelectorWindow*>(Parent());
}

// Taking the control fires its window procedure and handlers (its showing
// changes), which may free it, this panel or the form: what went is not
// listed.
int TControlSelectorPanel::AddControl(TControl* Control) {
  // Answers the control's index, or -1 for null or when the panel or control is freed while being
  // reparented. A control added twice keeps its first index. The free notification lets
  // Notification unlist it when it is freed.
  if (!Control || !StepsWhileAlive({this, Control}, {[this, Control] { Control->SetParent(this); }})) return -1;
  Control->FreeNotification(this);
  const int index = FControls.IndexOf(Control);
  return index >= 0 ? index : FControls.Add(Control);
}

// The copy is created with the panel as owner and listed in FSeparators so that ClearItems frees
// it; null when it could not be added.
TOxToolBarSeparator* TControlSelectorPanel::AddSeparator(TOxToolBarSeparator* Separator) {
  auto* copy = new TOxToolBarSeparator(this);
  copy->Assign(Separator);
  if (AddControl(copy) < 0) return nullptr;
  FSeparators.Add(copy);
  return copy;
}

// Only the separator copies leave; other controls stay listed. Each copy is unlisted before it is
// deleted, so its free notification finds nothing to rearrange.
void TControlSelectorPanel::ClearItems() {
  for (int i = 0; i < FSeparators.Count(); ++i) {
    FControls.Remove(FSeparators.Items(i));
    delete FSeparators.Items(i);
  }
  FSeparators.Clear();
}

// Ignored while the panel is destroying. A freed listed control is unlisted, the rest are placed
// again and the owning window is resized to fit.
void TControlSelectorPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TOptionSelectorPanel::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || IsDestroying()) return;
  TControl* listed = FControls.Find(AComponent);
  if (!listed) return;
  FControls.Remove(listed);
  // Placing the controls and sizing the window fire their handlers, which
  // may free this panel.
  StepsWhileAlive(this, {[this] { ArrangeControls(); },
                         [this] {
                           if (TOptionSelectorWindow* window = OwnWindow()) window->UpdateSize();
                         }});
}

bool TControlSelectorPanel::IsEmpty() const { return FControls.Count() == 0 && !FAutoOptionMenu && !OptionsShown(); }

void TControlSelectorPanel::SetEntryColors(const TButtonAppearance* Look) {
  SetColorHot(Look->ColorHot());
  SetColorHotTo(Look->ColorHotTo());
  SetColorDown(Look->ColorDown());
  SetColorDownTo(Look->ColorDownTo());
  SetTextColor(Look->CaptionTextColor());
  SetTextColorHot(Look->CaptionTextColorHot());
  SetTextColorDown(Look->CaptionTextColorDown());
}

void TControlSelectorPanel::SetTextAutoOptionMenu(const String& Value) {
  FAddRemove.SetCaption(Value);
  MeasureEntries();
}

void TControlSelectorPanel::SetTextOptionMenu(const String& Value) {
  if (Value == FOptions.Caption()) return;
  FOptions.SetCaption(Value);
  MeasureEntries();
}

// Both entries always get the same width: the largest of 130 and each shown entry's caption width
// plus 15.
void TControlSelectorPanel::MeasureEntries() {
  TCanvas* canvas = Canvas();
  UseEntryFont(canvas);
  int width = EntryWidth;
  if (FAutoOptionMenu) width = std::max(width, canvas->TextWidth(FAddRemove.Caption()) + EntryTextRoom);
  if (OptionsShown()) width = std::max(width, canvas->TextWidth(FOptions.Caption()) + EntryTextRoom);
  FAddRemove.SetWidth(width);
  FOptions.SetWidth(width);
}

// Moving a control fires its window procedure and handlers (OnResize),
// which may free it, another, this panel or the form: a control that went
// is passed over, and the panel stops once it goes.
void TControlSelectorPanel::ArrangeControls() {
  // Children not listed in FControls are moved above the panel's top edge, out of view. Listed
  // ones flow left to right in rows within a content width equal to the widest of the Add or
  // Remove entry and the listed controls. The panel then sizes to the rows plus the shown entries.
  const TLiveGuard alive(this);
  std::vector<TControl*> children;
  for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
  ForEachLiving(
      children,
      [this](TControl* Child) {
        if (FControls.IndexOf(Child) < 0) Child->SetTop(-Child->Height() - 2);
      },
      this);
  if (!alive) return;
  const std::vector<TControl*> listed = FControls.Snapshot();
  int content = FAddRemove.Width();
  for (TControl* control : listed) content = std::max(content, control->Width());
  const int m = Margin();
  int x = m;
  int y = m;
  int line = 0;
  ForEachLiving(
      listed,
      [&](TControl* Control) {
        const int width = Control->Width(), height = Control->Height();
        // A control that does not fit in what is left of the row starts a new one. With content
        // 130, margin 2 and controls 60 wide, the first two sit at x 2 and 62. The third, with
        // only 8 pixels left at x 122, wraps to x 2 below the tallest control of the row.
        if (content - x < width) {
          x = m;
          y += line;
          line = 0;
        }
        Control->SetBounds(x, y, width, height);
        x += width;
        line = std::max(line, height);
      },
      this);
  if (!alive) return;
  int total = line + y;
  if (FAutoOptionMenu) total += FAddRemove.Height();
  if (OptionsShown()) total += FOptions.Height();
  if (FControls.Count() > 0 && (FAutoOptionMenu || OptionsShown())) total += EntryGap;
  SetBounds(Left(), Top(), content + 2 * m, total + m);
  if (!alive) return;
  // Entry rectangles are cleared first, so an entry that is not shown hit-tests as empty; Add or
  // Remove sits lowest and Options just above it.
  FAddRemove.SetItemRect({});
  FOptions.SetItemRect({});
  int bottom = Height() - m;
  if (FAutoOptionMenu) {
    FAddRemove.SetItemRect(Rect(m, bottom - FAddRemove.Height(), Width() - m, bottom));
    bottom -= FAddRemove.Height();
  }
  if (OptionsShown()) FOptions.SetItemRect(Rect(m, bottom - FOptions.Height(), Width() - m, bottom));
}

void TControlSelectorPanel::Paint() {
  TOptionSelectorPanel::Paint();
  TCanvas* canvas = Canvas();
  // The gray separator runs 4 pixels above the upper shown entry, which is Options whenever it
  // shows.
  const TSelectorItem* upper = OptionsShown() ? &FOptions : FAutoOptionMenu ? &FAddRemove : nullptr;
  if (upper) {
    canvas->Pen()->SetColor(clGray);
    canvas->MoveTo(0, upper->ItemRect().Top - 4);
    canvas->LineTo(Width(), upper->ItemRect().Top - 4);
  }
  if (OptionsShown()) PaintEntry(canvas, FOptions, false);
  if (FAutoOptionMenu) PaintEntry(canvas, FAddRemove, true);
}

// From of clNone draws nothing, not even the frame. To of clNone fills flat in From; otherwise a
// 40-step gradient fills the rectangle, and a black frame follows.
void PaintSelectorFace(TCanvas* Canvas, const TRect& R, TColor From, TColor To) {
  if (From == clNone) return;
  if (To != clNone) {
    DrawGradient(Canvas, From, To, false, R, GradientSteps);
  } else {
    Canvas->Brush()->SetColor(From);
    Canvas->FillRect(R);
  }
  Canvas->Brush()->SetColor(clBlack);
  Canvas->FrameRect(R);
}

void TControlSelectorPanel::PaintEntry(TCanvas* Canvas, const TSelectorItem& Entry, bool DownArrow) {
  // Pressed takes the down colours before hot; an idle entry gets no face and the normal text
  // colour. The text area leaves 8 pixels on the right for the triangle.
  TColor from = clNone, to = clNone, text = FTextColor;
  if (Entry.Pressed) {
    from = FColorDown, to = FColorDownTo, text = FTextColorDown;
  } else if (Entry.Hot) {
    from = FColorHot, to = FColorHotTo, text = FTextColorHot;
  }
  const TRect r = Entry.ItemRect();
  PaintSelectorFace(Canvas, r, from, to);
  if (DownArrow) UseEntryFont(Canvas);
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->SetColor(text);
  TRect textRect = Rect(r.Left, r.Top, r.Right - 8, r.Bottom);
  DrawText(Canvas, Entry.Caption(), -1, textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  if (DownArrow) DrawTriangle(Canvas, r.Right - 9, r.Bottom - 10, true, text);
  else DrawTriangle(Canvas, r.Right - 8, r.Top + 7, false, text);
}

// --- hovering ---

void TControlSelectorPanel::MouseMove(TShiftState Shift, int X, int Y) {
  // The base handler may free the panel. Pointing at Add or Remove hides the customize window and
  // opens the popup, and the method stops there only if the panel went. Pointing at Options opens
  // its menu or customize window.
  const TLiveGuard alive(this);
  TOptionSelectorPanel::MouseMove(Shift, X, Y);
  if (!alive) return;
  const bool held = Shift.Contains(TShiftStateFlag::ssLeft);
  const TPoint p{X, Y};
  if (Hover(FAddRemove, FAutoOptionMenu && PtInRect(FAddRemove.ItemRect(), p), held) &&
      !StepsWhileAlive(this, {[this] { HideCustomizeWindow(); }, [this] { OpenAddRemovePopup(); }}))
    return;
  const bool wasOnOptions = FOptions.Hot;
  if (Hover(FOptions, OptionsShown() && PtInRect(FOptions.ItemRect(), p), held)) OpenOptions();
  if (!alive) return;
  // Moving well above "Options" leaves the customize entry.
  if (wasOnOptions && !FOptions.Hot && Y < FOptions.ItemRect().Top - 4) HideCustomizeWindow();
}

// The pointer entering an entry makes it hot and pressed (answering true),
// leaving it clears both.
bool TControlSelectorPanel::Hover(TSelectorItem& Entry, bool Over, bool Held) {
  // State changes only when the pointer crosses the entry's edge, and entering with the left
  // button held does nothing. Entering with Hot false sets Hot and Pressed and answers true;
  // leaving with Hot true clears both and answers false.
  if (Over == Entry.Hot || (Over && Held)) return false;
  Entry.Hot = Entry.Pressed = Over;
  Invalidate();
  return Over;
}

void TControlSelectorPanel::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TOptionSelectorPanel::CMMouseLeave(Message);
  if (!alive) return;
  FAddRemove.Hot = false;
  // Add or Remove stays pressed while its popup is visible, so it still looks open after the
  // pointer leaves for the popup.
  FAddRemove.Pressed = FAddRemovePopup && FAddRemovePopup->Visible();
  FOptions.Hot = FOptions.Pressed = false;
  Invalidate();
}

// Reads the cursor position at call time, so the timer and the code after the menu closes can use
// it without a mouse message.
bool TControlSelectorPanel::PointerOver(const TSelectorItem& Entry) const {
  return PtInRect(Entry.ItemRect(), ScreenToClient(GetCursorPos()));
}

void TControlSelectorPanel::OpenAddRemovePopup() {
  // The popup is made once, owned by the panel. Its OnHide lets the selector hide on deactivation
  // again; its OnDeActivateHide hides the whole selector.
  if (!FAutoOptionMenu || (FAddRemovePopup && FAddRemovePopup->Visible())) return;
  TOptionSelectorWindow* window = OwnWindow();
  if (!FAddRemovePopup) {
    FAddRemovePopup = new TATBPopupWindow(this);
    FAddRemovePopup->CreateRootItem();
    FAddRemovePopup->SetOxToolBar(window ? window->OxToolBar() : OxToolBar());
    FAddRemovePopup->OnHide = [this](TObject*) {
      if (TOptionSelectorWindow* own = OwnWindow()) own->SetHideOnDeactivate(true);
      FAddRemove.Pressed = false;
      Invalidate();
    };
    // Hiding the window fires its handlers and window procedures, which may
    // free it and this panel with it.
    FAddRemovePopup->OnDeActivateHide = [this](TObject*) {
      const TLiveGuard alive(this);
      if (TOptionSelectorWindow* own = OwnWindow()) own->Hide();
      if (alive) FAddRemove.Hot = FAddRemove.Pressed = false;
    };
  }
  // Filling the popup sizes it: its handlers may free it or this panel.
  TATBPopupWindow* popup = FAddRemovePopup;
  // The popup is refilled with the toolbar's controls each time it opens; while it shows, the
  // selector does not hide on losing activation.
  if (!StepsWhileAlive({this, popup}, {[popup] { ListToolBarControls(popup, popup->OxToolBar()); }})) return;
  if (window) window->SetHideOnDeactivate(false);
  const TRect r = FAddRemove.ItemRect();
  const TPoint at = ClientToScreen({r.Right, r.Top});
  const TSize size{popup->Width(), popup->Height()};
  // Placed at the entry's top-right corner in screen coordinates; the last argument is the x that
  // puts the popup's right edge on the entry's left edge.
  popup->ShowAt(KeepPopupInWorkArea(at, size, PopupWorkArea(at), ClientToScreen({r.Left, 0}).X - size.cx));
}

void TControlSelectorPanel::OpenOptions() {
  if (!OxToolBar() || !OptionsShown()) return;
  // Hiding the Add or Remove popup, making ready the customize entry and
  // showing it fire their handlers (OnHide, OnResize, OnShow), which may
  // free them, this panel or the form.
  const TLiveGuard alive(this);
  if (FAutoOptionMenu) {
    if (FAddRemovePopup && FAddRemovePopup->Visible()) FAddRemovePopup->HidePopup();
    if (!alive) return;
    // The timer watches for the pointer returning to Add or Remove while the option menu is open.
    FOptionsTimer->SetEnabled(true);
  }
  TOptionSelectorWindow* customize = FOptionMenu ? nullptr : PrepareCustomizeWindow();
  if (!alive || (!FOptionMenu && !customize)) return;
  const int width = customize ? customize->Width() : OptionMenuWidth();
  const TRect r = FOptions.ItemRect();
  TPoint at = ClientToScreen({r.Right, r.Top});
  // Flips to the entry's left side when the right side overruns the work area: at x 900, a
  // 200-wide popup reaches 1100, past a work area ending at 1024.
  if (PopupWorkArea(at).Right < at.X + width) at = ClientToScreen({r.Left - width, r.Top});
  TOptionSelectorWindow* window = OwnWindow();
  if (window) window->SetHideOnDeactivate(false);
  if (customize) {
    // The selector stays while the entry is shown, however late the window
    // system reports that the entry took the activation: the entry's hide
    // lets the selector hide on deactivation again.
    customize->ShowAt(at);
    if (!alive) return;
  } else {
    PopupOptionMenu(at);
    if (!alive) return;
    if (window) window->SetHideOnDeactivate(true);
  }
  Invalidate();
}

// Picks the item whose caption is widest on the canvas, the first one on a tie, and asks
// MeasureMenuItem for its width from a 10 by 10 start; an empty menu answers 0.
int TControlSelectorPanel::OptionMenuWidth() {
  int width = 0;
  TMenuItem* widest = nullptr;
  for (int i = 0; i < FOptionMenu->Items()->Count(); ++i) {
    TMenuItem* item = FOptionMenu->Items()->Items(i);
    const int w = Canvas()->TextWidth(item->Caption());
    if (!widest || w > width) width = w, widest = item;
  }
  if (widest) {
    int height = 10;
    width = 10;
    MeasureMenuItem(widest, width, height);
  }
  return width;
}

void TControlSelectorPanel::PopupOptionMenu(const TPoint& At) {
  TOptionSelectorWindow* window = OwnWindow();
  // A command of the menu may free the toolbar, and the selector with it.
  const TLiveGuard alive(this);
  FOptionMenu->Popup(At.X, At.Y);
  if (!alive) return;
  FOptions.Hot = FOptions.Pressed = false;
  FOptionsTimer->SetEnabled(false);
  // After the menu closes the selector hides, except when Add or Remove is shown and under the
  // pointer; the timer's EndMenu hands over to that entry this way.
  if (window && (!FAutoOptionMenu || !PointerOver(FAddRemove))) window->Hide();
}

// Placing, filling and sizing the window and its entry fire their handlers
// and window procedures (and the toolbar's, which takes the window), which
// may free either, the toolbar, this panel or the form: then there is none.
TOptionSelectorWindow* TControlSelectorPanel::PrepareCustomizeWindow() {
  // The customize window is made once, owned by the panel, parented to the toolbar and given a
  // TCustomizeOption as its panel. Its OnHide lets the selector hide on deactivation again and
  // hides the selector too, unless HideCustomizeWindow is the one hiding it. Every call refreshes
  // the option's toolbar and text and resizes both.
  if (!FCustomizeWindow) {
    auto* window = new TOptionSelectorWindow(this);
    FCustomizeWindow = window;
    window->OnHide = [this](TObject*) {
      TOptionSelectorWindow* own = OwnWindow();
      if (!own) return;
      own->SetHideOnDeactivate(true);
      if (!FHidingCustomizeWindow) own->Hide();
    };
    auto* option = new TCustomizeOption(window);
    if (!StepsWhileAlive({this, window, option}, {[this, window] { window->SetParent(OxToolBar()); },
                                                  [window] { window->SetBounds(0, 0, 100, 40); },
                                                  [window, option] { option->SetParent(window); },
                                                  [window, option] { window->SetOptionsPanel(option); }}))
      return nullptr;
  }
  TOptionSelectorWindow* window = FCustomizeWindow;
  auto* option = static_cast<TCustomizeOption*>(window->OptionsPanel());
  if (!option) return nullptr;
  option->SetOxToolBar(OxToolBar());
  const bool ready = StepsWhileAlive({this, window, option},
                                     {[this, option] { option->SetText(CustomizeOptionText(OxToolBar())); },
                                      [option] { option->UpdateSize(); }, [window] { window->UpdateSize(); }});
  return ready ? window : nullptr;
}

// The window's OnHide may free this panel or the form.
void TControlSelectorPanel::HideCustomizeWindow() {
  if (!FCustomizeWindow || !FCustomizeWindow->Visible()) return;
  // The flag is set for the length of this hide, so the window's OnHide leaves the selector open.
  const TLiveFlag hiding(this, FHidingCustomizeWindow);
  FCustomizeWindow->Hide();
}

// While the option menu is open, pointing at "Add or Remove Buttons" closes
// the menu so that the entry's own popup can open.
void TControlSelectorPanel::OptionsTimerTick() {
  // EndMenu closes the open menu, so Popup returns in PopupOptionMenu; with the pointer over Add
  // or Remove, the selector then stays for that entry's popup.
  if (!PointerOver(FAddRemove)) return;
  FOptionsTimer->SetEnabled(false);
  EndMenu();
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TOptionSelectorPanel::StaticClass() {
  using C = TOptionSelectorPanel;
  static const TMetaClass Class = DeclareClass<C, TOxPopupPanel>({
      Published("OxToolBar", &C::OxToolBar, &C::SetOxToolBar),
      Published("OxQuickAccessToolBar", &C::OxQuickAccessToolBar, &C::SetOxQuickAccessToolBar),
  });
  return &Class;
}

const TMetaClass* TOptionSelectorWindow::StaticClass() {
  using C = TOptionSelectorWindow;
  static const TMetaClass Class = DeclareClass<C, TCustomForm>({
      Published("OxToolBar", &C::OxToolBar, &C::SetOxToolBar),
      Published("OptionsPanel", &C::OptionsPanel, &C::SetOptionsPanel),
  });
  return &Class;
}
