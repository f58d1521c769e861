// The minimise, restore and close buttons of a maximised MDI child, drawn at
// the far end of a full-size menu bar and acting on the active child of the
// toolbar's form. The form's window is watched (one form, for one toolbar, at
// a time) so that the bar repaints when the frame changes.
#include <algorithm>
#include <iterator>

#include "components/office/OxDockPanel.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"
#include "framework/controls/WinApi.h"
#include "framework/core/EventChain.h"

namespace {

constexpr int ButtonSize = 18;
// From one button's start to the next one's.
constexpr int ButtonStep = 19;
// From the close button's start to the bar's far end.
constexpr int CloseOffset = 21;
constexpr TColor DisabledGlyphColor = RGB(128, 128, 128);

using TMDIButton = TOxCustomToolBar::TMDIButton;
constexpr TMDIButton AllButtons[] = {TMDIButton::mbMinimize, TMDIButton::mbRestore, TMDIButton::mbClose};

// The process-wide watch: the MDI toolbar, and the form whose window
// procedure it put a handler in front of, so that a move, a resize or a
// change of the frame repaints the toolbar. Other hooks of the form may come
// and go before or after it; free notices of both keep the watch from
// reaching either once gone.
class TMDIFrameWatch : public TComponent {
public:
  TMDIFrameWatch() : TComponent(nullptr) {}

  TOxCustomToolBar* ToolBar() const { return FToolBar; }
  TCustomForm* Form() const { return FForm; }

  // Nothing happens to a form already watched; the toolbar holding the
  // watch elsewhere gives it up.
  void Subclass(TOxCustomToolBar* ToolBar, TCustomForm* Form) {
    if (FForm == Form && FHook.Hooked()) return;
    Release();
    ReferTo(this, FToolBar, ToolBar);
    ReferTo(this, FForm, Form);
    FHook.Hook(Form->WindowProc, this, [this](const TWndMethod& Previous, TMessage& Message) {
      if (Message.Msg == WM_WINDOWPOSCHANGED) RepaintToolBar();
      Previous(Message);
    });
  }

  // Gives the form its own window procedure back and its whole window.
  void Release() {
    TCustomForm* form = FForm;
    FHook.Unhook(form ? &form->WindowProc : nullptr);
    Forget();
    if (!form) return;
    if (HWND window = form->WindowHost()) SetWindowRgn(window, nullptr, true);
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // A form that goes first takes its window procedure with it (it reads
    // gone here already).
    if (Operation == TOperation::opRemove && (FToolBar.Names(AComponent) || FForm.Names(AComponent))) Release();
  }

private:
  void RepaintToolBar() const {
    if (TOxCustomToolBar* toolBar = FToolBar) toolBar->Invalidate();
  }
  void Forget() {
    ReferTo<TOxCustomToolBar>(this, FToolBar, nullptr);
    ReferTo<TCustomForm>(this, FForm, nullptr);
  }

  TWeakRef<TOxCustomToolBar> FToolBar;
  TWeakRef<TCustomForm> FForm;
  TEventChain<TMessage&> FHook;
};

// Lives as long as the program: toolbars and forms may go at any time.
TMDIFrameWatch& Watch() {
  static auto* watch = new TMDIFrameWatch();
  return *watch;
}

int Index(TMDIButton Button) { return static_cast<int>(Button); }

}  // namespace

// ---------------------------------------------------------------------------
// The property and the watch

TOxCustomToolBar* TOxCustomToolBar::MDIToolBar() { return Watch().ToolBar(); }

void TOxCustomToolBar::SetAutoMDIButtons(bool Value) {
  if (FAutoMDIButtons == Value || (Value && OnPager())) return;
  FAutoMDIButtons = Value;
  if (!IsLoading()) ApplyAutoMDIButtons();
}

void TOxCustomToolBar::ApplyAutoMDIButtons() {
  if (IsDesigning()) return;
  TCustomForm* form = MDIForm();
  if (FAutoMDIButtons && FFullSize && FMenu && form) {
    Watch().Subclass(this, form);
    return;
  }
  // Only the toolbar holding the watch gives it up; another toolbar's
  // switch leaves it alone.
  if (Watch().ToolBar() == this) Watch().Release();
  FAutoMDIButtons = false;
  Invalidate();
}

TCustomForm* TOxCustomToolBar::MDIForm() const {
  const TControl* holder = FDockPanel ? FDockPanel : FLastDockPanel;
  if (!holder) holder = Parent();
  return holder ? GetParentForm(holder) : nullptr;
}

TCustomForm* TOxCustomToolBar::ActiveMDIChildOfForm() const {
  TCustomForm* form = MDIForm();
  return form ? form->ActiveMDIChild() : nullptr;
}

bool TOxCustomToolBar::UpdateMDIButtonsShown() {
  const TCustomForm* child = FAutoMDIButtons && !IsFloating() ? ActiveMDIChildOfForm() : nullptr;
  FMDIButtonsShown = child && child->WindowState() == TWindowState::wsMaximized;
  return FMDIButtonsShown;
}

// ---------------------------------------------------------------------------
// Places

TRect TOxCustomToolBar::MDIButtonRect(TMDIButton Button) const {
  const TCustomForm* child = ActiveMDIChildOfForm();
  if (!child || !child->BorderIcons().Contains(TBorderIcon::biSystemMenu)) return TRect{};
  if (Button != TMDIButton::mbClose && IsFloating()) return TRect{};
  const bool vertical = IsVertical();
  const int handle = FShowOptionIndicator && !FFullSize ? HandleLength() : 0;
  const int closeStart = (vertical ? Height() : Width()) - CloseOffset - handle;
  const int start = closeStart - (Index(TMDIButton::mbClose) - Index(Button)) * ButtonStep;
  const int across = std::max(2, ((vertical ? Width() : Height()) - ButtonSize) / 2);
  if (vertical) return Bounds(across, start, ButtonSize, ButtonSize);
  return Bounds(start, across, ButtonSize, ButtonSize);
}

// ---------------------------------------------------------------------------
// Painting

void TOxCustomToolBar::PaintMDIButtons(TCanvas* Canvas) {
  if (!UpdateMDIButtonsShown()) return;
  TCustomForm* child = ActiveMDIChildOfForm();
  for (const TMDIButton button : AllButtons) {
    const TRect r = MDIButtonRect(button);
    if (r.IsEmpty()) continue;
    PaintMDIButtonFace(Canvas, r, FMDIHot[Index(button)], FMDIPressed[Index(button)]);
    PaintMDIGlyph(Canvas, button, r, child);
  }
}

// Black glyphs centred in their buttons; the restore and minimise glyphs
// are grey when the child cannot be maximised or minimised.
void TOxCustomToolBar::PaintMDIGlyph(TCanvas* Canvas, TMDIButton Button, const TRect& R, TCustomForm* Child) {
  const bool vertical = IsVertical();
  const TBorderIcons icons = Child->BorderIcons();
  // A rectangle along the button (from its start) and across it, turned on vertical bars.
  const auto fill = [&](int Along, int Across, int AlongLength, int AcrossLength, TColor Color) {
    const int x = R.Left + (vertical ? Across : Along), y = R.Top + (vertical ? Along : Across);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(vertical ? Bounds(x, y, AcrossLength, AlongLength) : Bounds(x, y, AlongLength, AcrossLength));
  };
  switch (Button) {
    case TMDIButton::mbClose:
      // An 8 x 8 cross: the shared glyph is one pixel wider than its size.
      return DrawCloseGlyph(Canvas, Bounds(R.Left + 4, R.Top + 5, 7, 7), clBlack, 7);
    case TMDIButton::mbRestore: {
      const TColor color = icons.Contains(TBorderIcon::biMaximize) ? clBlack : DisabledGlyphColor;
      // A 9 x 9 glyph of two 6 x 6 windows with two-pixel top edges: of the
      // back one (up and right) only what the front one leaves visible.
      static constexpr int Pieces[][4] = {
          {3, 0, 6, 2}, {3, 2, 1, 1}, {8, 2, 1, 4}, {6, 5, 3, 1},  // back: top, left stub, right, bottom
          {0, 3, 6, 2}, {0, 5, 1, 4}, {5, 5, 1, 4}, {0, 8, 6, 1},  // front: top, left, right, bottom
      };
      for (const auto& piece : Pieces) fill(4 + piece[0], 4 + piece[1], piece[2], piece[3], color);
      return;
    }
    case TMDIButton::mbMinimize: {
      const TColor color = icons.Contains(TBorderIcon::biMinimize) ? clBlack : DisabledGlyphColor;
      if (vertical) return fill(6, 5, 6, 2, color);
      return fill(6, R.Height() - 8, 6, 2, color);
    }
  }
}

// ---------------------------------------------------------------------------
// Mouse

bool TOxCustomToolBar::MDIMouseDown(TMouseButton Button, int X, int Y) {
  if (Button != TMouseButton::mbLeft || !UpdateMDIButtonsShown()) return false;
  for (const TMDIButton button : AllButtons)
    if (PtInRect(MDIButtonRect(button), TPoint{X, Y})) {
      SetMark(FMDIPressed[Index(button)], true);
      return true;
    }
  return false;
}

void TOxCustomToolBar::MDIMouseMove(int X, int Y) {
  const bool shown = UpdateMDIButtonsShown();
  for (const TMDIButton button : AllButtons)
    SetMark(FMDIHot[Index(button)], shown && PtInRect(MDIButtonRect(button), TPoint{X, Y}));
}

// Close acts only when released over its button; restore and minimise
// wherever the pointer is.
void TOxCustomToolBar::MDIMouseUp(int X, int Y) {
  const TMDIButton* pressed = std::find_if(std::begin(AllButtons), std::end(AllButtons),
                                           [this](TMDIButton Button) { return FMDIPressed[Index(Button)]; });
  if (pressed == std::end(AllButtons)) return;
  const TMDIButton button = *pressed;
  SetMark(FMDIPressed[Index(button)], false);
  SetMark(FMDIHot[Index(button)], false);
  if (!UpdateMDIButtonsShown()) return;
  TCustomForm* child = ActiveMDIChildOfForm();
  const TBorderIcons icons = child->BorderIcons();
  switch (button) {
    case TMDIButton::mbClose:
      if (PtInRect(MDIButtonRect(button), TPoint{X, Y})) child->Close();
      break;
    case TMDIButton::mbRestore:
      if (icons.Contains(TBorderIcon::biMaximize)) child->SetWindowState(TWindowState::wsNormal);
      break;
    case TMDIButton::mbMinimize:
      if (icons.Contains(TBorderIcon::biMinimize)) child->SetWindowState(TWindowState::wsMinimized);
      break;
  }
}

void TOxCustomToolBar::MDIMouseLeave() {
  for (const TMDIButton button : AllButtons) FMDIHot[Index(button)] = FMDIPressed[Index(button)] = false;
}
