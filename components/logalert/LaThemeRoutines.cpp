#include "components/logalert/LaThemeRoutines.h"

#include "framework/core/ScopeGuard.h"
#include "framework/graphics/Regions.h"

namespace {

const TControlStyle kThemedFlags{TControlStyleFlag::csNeedsBorderPaint, TControlStyleFlag::csParentBackground};

bool PlainFillWanted(const TControl* Control, TColor Color, bool NeedsParentBackground) {
  const TWinControl* parent = Control->Parent();
  if (Control->ComponentState().Contains(TComponentStateFlag::csDesigning) || !parent) return true;
  if (Color != parent->Color() && ColorToRGB(Color) != ColorToRGB(parent->Color())) return true;
  if (!GetThemeServicesObject()->ThemesEnabled()) return true;
  return NeedsParentBackground && !Control->ControlStyle().Contains(TControlStyleFlag::csParentBackground);
}

void PlainFill(TCanvas* Canvas, const TRect& R, TColor Color) {
  const TColor old = Canvas->Brush()->Color();
  if (old != Color) Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
  if (old != Color) Canvas->Brush()->SetColor(old);
}

void SaveAndRestoreAround(TWinControl*, TMessage& Message, const std::function<void()>& Handler) {
  const HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc) return Handler();
  const int saved = SaveDC(dc);
  const TScopeExit restore([&] { RestoreDC(dc, saved); });
  Handler();
}

bool IsNoClip(const TRect& R) {
  return R.Left == NoClipCoordinate && R.Top == NoClipCoordinate && R.Right == NoClipCoordinate &&
         R.Bottom == NoClipCoordinate;
}

}  // namespace

TThemeServices* GetThemeServicesObject() { return ThemeServices(); }

void AddThemedControlStyle(TControl* Control, TControlStyle Style) {
  Control->SetControlStyle(Control->ControlStyle() + (Style * kThemedFlags));
}

TControlStyle GetThemedControlStyle(const TControl* Control) { return Control->ControlStyle() * kThemedFlags; }

void DrawControlBackground(TControl* Control, TCanvas* Canvas, const TRect& R, bool NeedsParentBackground) {
  DrawControlBackgroundColor(Control, Canvas, R, Canvas->Brush()->Color(), NeedsParentBackground);
}

void DrawControlBackgroundColor(TControl* Control, TCanvas* Canvas, const TRect& R, TColor Color,
                                bool NeedsParentBackground) {
  if (PlainFillWanted(Control, Color, NeedsParentBackground)) return PlainFill(Canvas, R, Color);
  // Windowed or not, the parent paints its own background into our canvas.
  EraseThroughParent(Control, Canvas->Handle(), R);
}

void EraseThroughParent(TControl* Control, HDC DC, const TRect& R) {
  EraseThroughParentAt(Control, DC, Point(Control->Left(), Control->Top()), R);
}

void EraseThroughParentAt(TControl* Control, HDC DC, const TPoint& Offset, const TRect& R) {
  TWinControl* parent = Control->Parent();
  if (!parent) return;
  const bool moveOrigin = Offset.X != 0 && Offset.Y != 0;
  TPoint oldOrigin;
  if (moveOrigin) {
    GetWindowOrgEx(DC, &oldOrigin);
    if (dynamic_cast<TWinControl*>(Control))
      SetWindowOrgEx(DC, oldOrigin.X + Offset.X, oldOrigin.Y + Offset.Y, nullptr);
    else
      SetWindowOrgEx(DC, -Offset.X, -Offset.Y, nullptr);
  }
  HRGN previousClip = nullptr;
  if (!IsNoClip(R)) {
    previousClip = CreateRectRgn(0, 0, 1, 1);
    if (GetClipRgn(DC, previousClip) != 1) {
      DeleteObject(previousClip);
      previousClip = nullptr;
    }
    HRGN clip = CreateRectRgnIndirect(R);
    SelectClipRgn(DC, clip);
    DeleteObject(clip);
  }
  const TScopeExit restore([&] {
    if (moveOrigin) SetWindowOrgEx(DC, oldOrigin.X, oldOrigin.Y, nullptr);
    if (previousClip) {
      SelectClipRgn(DC, previousClip);
      DeleteObject(previousClip);
    }
  });
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
}

void InstallPrintClientWrap() { SetPrintClientWrap(SaveAndRestoreAround); }

void RemovePrintClientWrap() { SetPrintClientWrap(nullptr); }
