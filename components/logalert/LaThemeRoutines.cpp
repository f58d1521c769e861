/*
 * Paints a control's background either as a plain fill or through its parent, and manages the two
 * themed style flags. DrawControlBackgroundColor first asks PlainFillWanted. When the plain fill
 * is not wanted, a windowed control that is not double-buffered gets the parent's whole picture,
 * and any other control gets only the parent's erased background. The print-client wrap brackets
 * each WM_PRINTCLIENT handler with SaveDC and RestoreDC.
 */
#include "components/logalert/LaThemeRoutines.h"

#include "framework/controls/ParentBackground.h"
#include "framework/core/ScopeGuard.h"

namespace {

const TControlStyle kThemedFlags{TControlStyleFlag::csNeedsBorderPaint, TControlStyleFlag::csParentBackground};

// A plain fill is chosen while designing, without a parent, on a differently coloured parent, with
// themes off, or when the caller needs the parent's background but the control lacks
// csParentBackground.
bool PlainFillWanted(const TControl* Control, TColor Color, bool NeedsParentBackground) {
  const TWinControl* parent = Control->Parent();
  if (Control->ComponentState().Contains(TComponentStateFlag::csDesigning) || !parent) return true;
  // Colours count as the same when they are equal as given or when they resolve to the same RGB
  // value.
  if (Color != parent->Color() && ColorToRGB(Color) != ColorToRGB(parent->Color())) return true;
  if (!GetThemeServicesObject()->ThemesEnabled()) return true;
  return NeedsParentBackground && !Control->ControlStyle().Contains(TControlStyleFlag::csParentBackground);
}

// The brush colour is put back afterwards, so the caller's canvas state is unchanged.
void PlainFill(TCanvas* Canvas, const TRect& R, TColor Color) {
  const TColor old = Canvas->Brush()->Color();
  if (old != Color) Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
  if (old != Color) Canvas->Brush()->SetColor(old);
}

// Without a device context in WParam the handler runs unwrapped; otherwise the scope guard
// restores the context even when the handler raises.
void SaveAndRestoreAround(TWinControl*, TMessage& Message, const std::function<void()>& Handler) {
  const HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc) return Handler();
  const int saved = SaveDC(dc);
  const TScopeExit restore([&] { RestoreDC(dc, saved); });
  Handler();
}

// Only all four sides at NoClipCoordinate mean no clipping, which is passed on as a null clip.
bool IsNoClip(const TRect& R) {
  return R.Left == NoClipCoordinate && R.Top == NoClipCoordinate && R.Right == NoClipCoordinate &&
         R.Bottom == NoClipCoordinate;
}

}  // namespace

TThemeServices* GetThemeServicesObject() { return ThemeServices(); }

void AddThemedControlStyle(TControl* Control, TControlStyle Style) {
  // Style is intersected with the two themed flags, so only those can be added and no flag is ever
  // removed.
  Control->SetControlStyle(Control->ControlStyle() + (Style * kThemedFlags));
}

TControlStyle GetThemedControlStyle(const TControl* Control) { return Control->ControlStyle() * kThemedFlags; }

bool DrawControlBackground(TControl* Control, TCanvas* Canvas, const TRect& R, bool NeedsParentBackground) {
  return DrawControlBackgroundColor(Control, Canvas, R, Canvas->Brush()->Color(), NeedsParentBackground);
}

bool DrawControlBackgroundColor(TControl* Control, TCanvas* Canvas, const TRect& R, TColor Color,
                                bool NeedsParentBackground) {
  if (PlainFillWanted(Control, Color, NeedsParentBackground)) {
    PlainFill(Canvas, R, Color);
    return true;
  }
  // A windowed control that paints straight onto its window shows the
  // parent's whole picture; the others its erased background.
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  if (windowed && !windowed->DoubleBuffered()) return DrawParentBackground(Control, Canvas->Handle(), &R);
  return EraseThroughParent(Control, Canvas->Handle(), R);
}

bool EraseThroughParent(TControl* Control, HDC DC, const TRect& R) {
  return EraseThroughParentAt(Control, DC, Point(Control->Left(), Control->Top()), R);
}

bool EraseThroughParentAt(TControl* Control, HDC DC, const TPoint& Offset, const TRect& R) {
  return DrawParentBackgroundAt(Control, DC, Offset, IsNoClip(R) ? nullptr : &R, TParentLayers::plBackground);
}

void InstallPrintClientWrap() { SetPrintClientWrap(SaveAndRestoreAround); }

void RemovePrintClientWrap() { SetPrintClientWrap(nullptr); }
