/*
 * Draws a list of text lines at fixed vertical steps, each with its own font style and an optional
 * image from an image list at its left. FLineStyles runs parallel to the string list, and every
 * reader and writer first calls AdjustLineStyles to bring it to the line count. Changes to the
 * lines, the images or the layout repaint the label. Paint measures each line with LineRect, skips
 * those out of sight, and draws the text and then the image.
 */
#include "components/logalert/LaInstallLabel.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "components/logalert/LaThemeRoutines.h"
#include "components/logalert/LaWinUtils.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GdiDraw.h"

const TMetaClass* TLaInstallLabel::StaticClass() {
  using C = TLaInstallLabel;
  // The tables are joined in this order, which is the published order of the properties.
  static const TMetaClass Class = DeclareClass<C, TLaExGraphicControl>(JoinLaProperties({
      LaControlProperties({"Left", "Top", "Width", "Height", "Align", "Font", "Color"}),
      {
          Published("DefaultImage", &C::DefaultImage, &C::SetDefaultImage).Default(-1),
          Published("Images", &C::Images, &C::SetImages),
          Published("Lines", &C::Lines, &C::SetLines),
          Published("LineSpacing", &C::LineSpacing, &C::SetLineSpacing).Default(10),
      },
      LaControlProperties({"ShowHint", "ParentShowHint", "ParentFont"}),
      {
          Published("TextOffset", &C::TextOffset, &C::SetTextOffset).Default(24),
          Published("ImageOffset", &C::ImageOffset, &C::SetImageOffset).Default(2),
      },
      LaControlProperties({"DragCursor", "DragMode", "PopupMenu"}),
  }));
  return &Class;
}

TLaInstallLabel::TLaInstallLabel(TComponent* AOwner)
    : TLaExGraphicControl(AOwner),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  FImageChangeLink->OnChange = [this](TObject*) { Invalidate(); };
  FLines.MakeWith([this] {
    auto* lines = new TStringList;
    // Any edit of the list repaints, not only SetLines; the styles catch up at the next
    // AdjustLineStyles.
    lines->OnChange = [this](TObject*) { Invalidate(); };
    return lines;
  });
  AddThemedControlStyle(this, TControlStyle{TControlStyleFlag::csParentBackground});
  // The default size is 120 by 180, and the position is kept.
  SetBounds(Left(), Top(), 120, 180);
}

TLaInstallLabel::~TLaInstallLabel() {
  SetImages(nullptr);
  delete FLines.Held();
}

void TLaInstallLabel::SetImages(TCustomImageList* Value) { ChangeImageList(FImages, Value, FImageChangeLink.get(), this); }

void TLaInstallLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TLaExGraphicControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) FImages.Forget(AComponent);
}

void TLaInstallLabel::SetLines(const TStrings* Value) {
  FLines->Assign(Value);
  // Styles are kept by index. For example, 3 styled lines replaced by 5 keep their first 3 styles,
  // and the 2 new lines get the font's style and the default image.
  AdjustLineStyles();
  Invalidate();
}

void TLaInstallLabel::SetTextOffset(int Value) { ChangeAndRepaint(FTextOffset, Value); }
void TLaInstallLabel::SetImageOffset(int Value) { ChangeAndRepaint(FImageOffset, Value); }
void TLaInstallLabel::SetLineSpacing(int Value) { ChangeAndRepaint(FLineSpacing, Value); }

void TLaInstallLabel::SetDefaultImage(int Value) {
  // Lines that showed the old default image follow it to the new one, while lines with another
  // image keep theirs. For example, with default -1 and images -1 and 3, setting the default to 2
  // gives 2 and 3.
  if (Value != FDefaultImage) {
    for (TLineStyle& line : FLineStyles)
      if (line.Image == FDefaultImage) line.Image = Value;
  }
  FDefaultImage = Value;
  Invalidate();
}

void TLaInstallLabel::AdjustLineStyles() {
  // Growing fills new entries with the font's style and FDefaultImage; shrinking drops entries
  // from the end.
  FLineStyles.resize(static_cast<size_t>(FLines->Count()), TLineStyle{Font()->Style(), FDefaultImage});
}

void TLaInstallLabel::CheckLineIndex(int Index) const {
  // Checked against the lines, not the styles, because the styles are resized only after this
  // check.
  if (Index < 0 || Index >= FLines->Count()) throw ELACSException(Format("List index out of bounds (%d)", {Index}));
}

void TLaInstallLabel::SetLineStyle(int Index, int ImageIndex, TFontStyles Style) {
  CheckLineIndex(Index);
  AdjustLineStyles();
  FLineStyles[static_cast<size_t>(Index)] = {Style, ImageIndex};
  Invalidate();
}

void TLaInstallLabel::SetLineStyleExclusive(int Index, int ImageIndex, TFontStyles Style) {
  CheckLineIndex(Index);
  AdjustLineStyles();
  // Every line returns to the font's style and the default image before the one line is set.
  for (TLineStyle& line : FLineStyles) line = {Font()->Style(), FDefaultImage};
  FLineStyles[static_cast<size_t>(Index)] = {Style, ImageIndex};
  Invalidate();
}

TFontStyles TLaInstallLabel::LineFontStyle(int Index) {
  CheckLineIndex(Index);
  AdjustLineStyles();
  return FLineStyles[static_cast<size_t>(Index)].Style;
}

int TLaInstallLabel::LineImage(int Index) {
  CheckLineIndex(Index);
  AdjustLineStyles();
  return FLineStyles[static_cast<size_t>(Index)].Image;
}

TRect TLaInstallLabel::LineRect(int Index) {
  CheckLineIndex(Index);
  AdjustLineStyles();
  // Measured on a canvas of its own: the label may have no window to draw on yet.
  TBitmap measuring(1, 1);
  TCanvas* canvas = measuring.Canvas();
  canvas->Font()->Assign(Font());
  // The height comes from the unstyled font, so a bold line is as tall as a plain one; the style
  // affects only the width.
  const int h = CanvasTextHeight(canvas);
  canvas->Font()->SetStyle(FLineStyles[static_cast<size_t>(Index)].Style);
  return Bounds(FTextOffset, LineTop(Index, h), canvas->TextWidth(FLines->Strings(Index)), h);
}

// Any spacing is taken: a line whose place lies past what a coordinate can
// hold stands at the farthest place that can, where nobody sees it either.
int TLaInstallLabel::LineTop(int Index, int Height) const {
  // The sum is computed in 64 bits. For example, spacing 10, height 16 and index 2 give 10 + 2 ×
  // 26 = 62. The clamp keeps top + Height within an int.
  const std::int64_t top = std::int64_t{FLineSpacing} + std::int64_t{Index} * (std::int64_t{Height} + FLineSpacing);
  return static_cast<int>(std::clamp<std::int64_t>(top, INT_MIN, std::int64_t{INT_MAX} - Height));
}

// The image, centred on the line, may stand taller than the line's text.
bool TLaInstallLabel::LineShows(const TRect& R) const {
  // The reach is half the amount by which the image is taller than the line, plus one. For
  // example, a 32-pixel image on a 16-pixel line gives 9, so the line counts as visible when its
  // bottom + 9 > 0 and its top − 9 < Height().
  const std::int64_t reach = FImages ? std::max(0, FImages->Height() - R.Height()) / 2 + 1 : 0;
  return std::int64_t{R.Bottom} + reach > 0 && std::int64_t{R.Top} - reach < Height();
}

// A label without lines is invisible: at design time a dashed outline shows
// where it is.
void TLaInstallLabel::DrawDesignOutline(TCanvas* Canvas) {
  Canvas->Pen()->SetStyle(psDash);
  Canvas->Pen()->SetColor(clBlack);
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Rectangle(ClientRect());
  Canvas->Pen()->SetStyle(psSolid);
}

void TLaInstallLabel::Paint() {
  // Nothing is drawn while the label is being destroyed.
  if (ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  TCanvas* canvas = Canvas();
  if (!DrawControlBackgroundColor(this, canvas, ClientRect(), Color(), true)) return;
  if (ComponentState().Contains(TComponentStateFlag::csDesigning)) DrawDesignOutline(canvas);
  AdjustLineStyles();
  // A line out of sight is not drawn: its place may lie as far off as a
  // coordinate reaches.
  for (int i = 0; i < FLines->Count(); ++i) {
    TRect r = LineRect(i);
    if (!LineShows(r)) continue;
    // The font is reset on every line so that the previous line's style does not carry over.
    canvas->Font()->Assign(Font());
    canvas->Font()->SetStyle(LineFontStyle(i));
    canvas->Brush()->SetStyle(bsClear);
    // The rectangle is exactly as wide as the text, so it is not clipped; DT_NOPREFIX shows an
    // ampersand as written.
    CanvasDrawText(canvas, FLines->Strings(i), -1, r,
                   DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
    // The image is centred vertically on the line at FImageOffset from the left edge.
    if (FImages) FImages->Draw(canvas, FImageOffset, r.Top + r.Height() / 2 - FImages->Height() / 2, LineImage(i));
  }
}
