/*
 * Customises the framework's dock tree for a panel that is a dock site. When the panel shows dock
 * client captions, each client's grabber is painted as a caption bar with its caption text and a
 * close glyph, and the close button's hit rectangle moves to match. Otherwise both calls go to the
 * base tree. A hook on the panel's window procedure invalidates the panel on command and
 * mouse-activation messages, so the active or inactive colours get repainted.
 */
#include "components/controls/EcPanelDock.h"

#include "components/controls/EcCommon.h"
#include "components/controls/EcPanel.h"
#include "framework/graphics/GdiDraw.h"

namespace {

// Grabber thickness, given to the base tree in the constructor and reused by PaintCaptionBar, so
// the painted bar and the reserved zone agree.
constexpr int kGrabberSize = 14;

std::unique_ptr<TFont> MakeFont(const char* Name) {
  auto font = std::make_unique<TFont>();
  font->SetName(Name);
  font->SetSize(8);
  return font;
}

// The caption bar is lit like an active window's while its client has the
// focus (or cannot have it).
bool ClientActive(TControl* Control) {
  // A control that is not windowed cannot take focus, so a failed cast counts as active.
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  return !windowed || windowed->Focused();
}

}  // namespace

TEcPanelDockManager::TEcPanelDockManager(TEcCustomPanel* APanel)
    : TDockTree(APanel),
      FPanel(APanel),
      FCaptionFont(MakeFont("Verdana")),
      FGlyphFont(MakeFont("Marlett")),
      FPanelHook(APanel,
                 [this](const TWndMethod& Previous, TMessage& Message) { PanelWindowProc(Previous, Message); }) {
  SetGrabberSize(kGrabberSize);
}

TEcPanelDockManager::~TEcPanelDockManager() = default;

// Commands and mouse activation can change which client is active.
void TEcPanelDockManager::PanelWindowProc(const TWndMethod& Previous, TMessage& Message) {
  // Every message, these two included, still reaches Previous after the invalidation.
  if (Message.Msg == WM_COMMAND || Message.Msg == WM_MOUSEACTIVATE) FPanel->Invalidate();
  Previous(Message);
}

TRect TEcPanelDockManager::CloseButtonRect(const TRect& Zone) const {
  if (!FPanel->ShowDockClientCaptions()) return TDockTree::CloseButtonRect(Zone);
  // Left grabbers get an 11x11 box at the top left, e.g. a zone at (0,0) gives (1,1)-(12,12). Top
  // grabbers get a 13-wide, 11-high box at the top right.
  if (GrabbersOnLeft()) return Rect(Zone.Left + 1, Zone.Top + 1, Zone.Left + 12, Zone.Top + 12);
  return Rect(Zone.Right - 15, Zone.Top + 1, Zone.Right - 2, Zone.Top + 12);
}

void TEcPanelDockManager::PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) {
  // Both overrides test the same panel flag, so the painted glyph and the clickable rectangle
  // switch modes together.
  if (!FPanel->ShowDockClientCaptions()) return TDockTree::PaintDockFrame(Canvas, Control, ARect);
  PaintCaptionBar(Canvas, Control, ARect);
}

void TEcPanelDockManager::PaintCaptionBar(TCanvas* Canvas, TControl* Control, const TRect& ARect) {
  const bool active = ClientActive(Control);
  const TColor textColor = active ? clCaptionText : clInactiveCaptionText;
  const bool left = GrabbersOnLeft();
  // A left grabber is a 14-pixel column over ARect's full height; a top grabber is a 14-pixel row
  // across its width.
  const TRect grabber = left ? Rect(ARect.Left, ARect.Top, ARect.Left + kGrabberSize, ARect.Bottom)
                             : Rect(ARect.Left, ARect.Top, ARect.Right, ARect.Top + kGrabberSize);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(active ? clActiveCaption : clInactiveCaption);
  Canvas->FillRect(grabber);
  // A clear brush keeps the caption and glyph text from filling a background box over the bar.
  Canvas->Brush()->SetStyle(bsClear);
  if (left) {
    const auto rotated = MakeRotatedFontHandle(FCaptionFont.get(), 90);
    Canvas->Font()->Assign(rotated.get());
    Canvas->Font()->SetColor(clCaptionText);
    const unsigned oldAlign = SetTextAlign(Canvas, TA_BASELINE | TA_LEFT);
    Canvas->TextOut(grabber.Right - 2, grabber.Bottom - 3, Control->Caption());
    // Restores the saved alignment so later text on this canvas is not baseline-aligned.
    SetTextAlign(Canvas, oldAlign);
  } else {
    Canvas->Font()->Assign(FCaptionFont.get());
    Canvas->Font()->SetColor(textColor);
    Canvas->TextOut(grabber.Left + 2, grabber.Top, Control->Caption());
  }
  Canvas->Font()->Assign(FGlyphFont.get());
  Canvas->Font()->SetColor(textColor);
  // The glyph is centred in the same rectangle CloseButtonRect reports for hit testing.
  TRect glyph = CloseButtonRect(ARect);
  DrawText(Canvas, "r", -1, glyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  Canvas->Brush()->SetStyle(bsSolid);
}
