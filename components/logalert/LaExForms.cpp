/*
 * Maps the form's window messages to its overridable handlers and draws the optional highlight
 * frame. RouteNotification tries the form-specific messages of RouteFormMessage first, then the
 * shared routing of the extended base. After either, it invalidates the form on focus, frame-paint
 * and mouse messages while highlighting is on. Messages that neither handles fall through to the
 * framework's window procedure. The dialog-code table translates between the Windows DLGC bits and
 * TLaDlgCodes in both directions.
 */
#include "components/logalert/LaExForms.h"

#include "framework/core/ScopeGuard.h"

namespace {

// dcNative has no bit here, so DlgCodesFromBits never yields it and DlgCodesToBits never writes
// it.
constexpr std::pair<TLaDlgCode, int> kDlgCodeBits[] = {
    {TLaDlgCode::dcWantArrows, DLGC_WANTARROWS}, {TLaDlgCode::dcWantAllKeys, DLGC_WANTALLKEYS},
    {TLaDlgCode::dcWantChars, DLGC_WANTCHARS},   {TLaDlgCode::dcWantTab, DLGC_WANTTAB},
    {TLaDlgCode::dcButton, DLGC_BUTTON},         {TLaDlgCode::dcHasSetSel, DLGC_HASSETSEL}};

// Runs Body with DC's state saved, and restores it afterwards, also when Body fails.
template <class F>
void KeepingDCState(TCanvas* DC, F Body) {
  // Without a device context there is no state to save, and Body simply runs.
  if (!DC) return Body();
  const int saved = SaveDC(DC);
  // The restore runs when the scope ends, so an exception from Body still restores the saved
  // state.
  const TScopeExit restore([DC, saved] { RestoreDC(DC, saved); });
  Body();
}

}  // namespace

// For example DLGC_WANTARROWS | DLGC_WANTTAB gives {dcWantArrows, dcWantTab}; bits without an
// entry in the table are dropped.
TLaDlgCodes DlgCodesFromBits(int Bits) {
  TLaDlgCodes codes;
  for (const auto& [code, bit] : kDlgCodeBits)
    if (Bits & bit) codes.Include(code);
  return codes;
}

int DlgCodesToBits(TLaDlgCodes Codes) {
  int bits = 0;
  for (const auto& [code, bit] : kDlgCodeBits)
    if (Codes.Contains(code)) bits |= bit;
  return bits;
}

const TMetaClass* TLaExCustomForm::StaticClass() {
  using C = TLaExCustomForm;
  static const TMetaClass Class = DeclareClass<C, TCustomForm>({
      Published("DotNetHighlighting", &C::DotNetHighlighting, &C::SetDotNetHighlighting).Default(false),
  });
  return &Class;
}

void TLaExCustomForm::SetDotNetHighlighting(bool Value) {
  if (FDotNetHighlighting == Value) return;
  FDotNetHighlighting = Value;
  Invalidate();
}

bool TLaExCustomForm::PaintBackground(TCanvas* Canvas, LPARAM Param) {
  // The canvas travels as WPARAM; a nonzero answer from the framework counts as painted.
  return HandOn(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Canvas), Param) != 0;
}

// A control entering the list is announced by CM_CONTROLLISTCHANGE and
// confirmed by CM_CONTROLLISTCHANGING; one leaving it the other way round.
void TLaExCustomForm::ControlsListChanging(TControl* Control, bool Inserting) {
  HandOn(Inserting ? CM_CONTROLLISTCHANGE : CM_CONTROLLISTCHANGING, reinterpret_cast<WPARAM>(Control), Inserting);
}

void TLaExCustomForm::ControlsListChanged(TControl* Control, bool Inserting) {
  HandOn(Inserting ? CM_CONTROLLISTCHANGING : CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(Control), Inserting);
}

bool TLaExCustomForm::RouteNotification(TMessage& Message) {
  // A handler the message reaches (OnResize, OnShow, OnMouseLeave, ...) may
  // free the form.
  const TLiveGuard alive(this);
  // RouteFormMessage goes first. CM_DIALOGKEY comes back unhandled from it and is not in the
  // base's list either, so it reaches the framework after the cues have been revealed.
  const bool handled = RouteFormMessage(Message) || TLaExControlBase<TCustomForm>::RouteNotification(Message);
  // Only a living form with highlighting on is repainted; the focus and mouse messages change what
  // Highlighted() answers.
  if (alive && FDotNetHighlighting) {
    switch (Message.Msg) {
      case WM_SETFOCUS: case WM_KILLFOCUS: case WM_NCPAINT: case CM_MOUSEENTER: case CM_MOUSELEAVE: Invalidate();
    }
  }
  return handled;
}

bool TLaExCustomForm::RouteFormMessage(TMessage& Message) {
  auto* control = reinterpret_cast<TControl*>(Message.WParam);
  const bool inserting = Message.LParam != 0;
  switch (Message.Msg) {
    case WM_SIZE: {
      const TLiveGuard alive(this);
      // The framework handles the size first, so BoundsChanged sees the new bounds.
      HandOn(Message.Msg, Message.WParam, Message.LParam);
      if (alive) BoundsChanged();
      return true;
    }
    case WM_SETFOCUS: FocusSet(reinterpret_cast<HWND>(Message.WParam)); return true;
    case WM_KILLFOCUS: FocusKilled(reinterpret_cast<HWND>(Message.WParam)); return true;
    case WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<TCanvas*>(Message.WParam);
      // A result of 1 tells the sender that the background was erased.
      KeepingDCState(dc, [&] { Message.Result = PaintBackground(dc, Message.LParam) ? 1 : 0; });
      return true;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
      KeepingDCState(reinterpret_cast<TCanvas*>(Message.WParam),
                     [&] { Message.Result = HandOn(Message.Msg, Message.WParam, Message.LParam); });
      return true;
    case WM_GETDLGCODE: {
      // The framework's codes come first, and dcNative is added as a marker. If GetDlgCode leaves
      // it in, the framework's result stands as is, even bits the table does not know. If it
      // removes the marker, the table's bits replace the result. For example, the framework
      // answers DLGC_WANTARROWS and the override adds dcWantTab and removes dcNative: the result
      // becomes DLGC_WANTARROWS | DLGC_WANTTAB.
      Message.Result = HandOn(Message.Msg, Message.WParam, Message.LParam);
      TLaDlgCodes codes = DlgCodesFromBits(static_cast<int>(Message.Result));
      codes.Include(TLaDlgCode::dcNative);
      GetDlgCode(codes);
      if (!codes.Contains(TLaDlgCode::dcNative)) Message.Result = DlgCodesToBits(codes);
      return true;
    }
    case CM_CURSORCHANGED: CursorChanged(); return true;
    case CM_SHOWINGCHANGED: {
      // The form's window procedure, which anyone may hook, may free it.
      const TLiveGuard alive(this);
      // Sent before ShowingChanged, so the cue state is already set when the handler and the
      // framework's handling of CM_SHOWINGCHANGED run.
      if (Showing()) Perform(WM_CHANGEUISTATE, static_cast<WPARAM>(MakeLParam(UIS_INITIALIZE, 0)));
      if (alive) ShowingChanged();
      return true;
    }
    case CM_DIALOGKEY:
      RevealFocusCues(static_cast<int>(Message.WParam));
      // Returning false lets RouteNotification try the base routing and then the framework's
      // window procedure.
      return false;  // the framework's handling follows
    case CM_SHOWHINTCHANGED: ShowHintChanged(); return true;
    case CM_CONTROLLISTCHANGE:
      // Each handler passes on the message it was called for. For example, CM_CONTROLLISTCHANGE
      // while removing reaches ControlsListChanged, which hands on CM_CONTROLLISTCHANGE again with
      // Inserting as LParam.
      inserting ? ControlsListChanging(control, true) : ControlsListChanged(control, false);
      return true;
    case CM_CONTROLLISTCHANGING:
      inserting ? ControlsListChanged(control, true) : ControlsListChanging(control, false);
      return true;
    default: return false;
  }
}

void TLaExCustomForm::RevealFocusCues(int Key) {
  int cues = 0;
  switch (Key) {
    case VK_TAB: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: cues = UISF_HIDEFOCUS; break;
    case VK_MENU: cues = UISF_HIDEFOCUS | UISF_HIDEACCEL; break;
    // Any other key returns without sending WM_CHANGEUISTATE.
    default: return;
  }
  Perform(WM_CHANGEUISTATE, static_cast<WPARAM>(MakeLParam(UIS_CLEAR, cues)));
}

bool TLaExCustomForm::Highlighted() const { return Focused() || MouseOver(); }

// The form's OnPaint may free the form: the frame is then not drawn.
void TLaExCustomForm::PaintWindow(TCanvas* DC) {
  const TLiveGuard alive(this);
  TLaExControlBase<TCustomForm>::PaintWindow(DC);
  if (!alive || !FDotNetHighlighting) return;
  // The outer ring lies on the form's edge, and the inner ring one pixel inside it. For a 100 by
  // 50 form these are (0,0)-(100,50) and (1,1)-(99,49).
  const TRect r = Rect(0, 0, Width(), Height());
  const TColor highlight = Highlighted() ? LaHighlightActiveColor : LaHighlightIdleColor;
  DC->Brush()->SetStyle(bsSolid);
  DC->Brush()->SetColor(highlight);
  DC->FrameRect(r);
  // When highlighted the inner ring repeats the active colour, making a two-pixel frame. Otherwise
  // it is painted in the form's colour, leaving a one-pixel idle frame.
  DC->Brush()->SetColor(Highlighted() ? LaHighlightActiveColor : Color());
  DC->FrameRect(Rect(1, 1, r.Right - 1, r.Bottom - 1));
}
