/*
 * Gives the fill object its published properties and paints rectangles with it. It owns a brush
 * whose changes are forwarded as its own, and FillRect picks a painting path by Style: the bitmap
 * as a brush pattern, the brush, a placed, centred, stretched or tiled bitmap, or a gradient.
 * Alignment and offsets report a change only while they affect the drawing, and AssignFrom copies
 * inside one update bracket.
 */
#include "components/settings/SDCFillObject.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TSDCFillObject::StaticClass() {
  // The Options names follow TSDCFillOption's declaration order, and the Options default matches
  // the field's initial value.
  static const TMetaClass Class = DeclareClass<TSDCFillObject, TSDCShapeFill>({
      Published("Alignment", &TSDCFillObject::Alignment, &TSDCFillObject::SetAlignment)
          .Names({"agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft", "agCenter", "agCenterRight", "agBottomLeft", "agBottomCenter", "agBottomRight"})
          .Default(agTopLeft),
      Published("Brush", &TSDCFillObject::Brush, &TSDCFillObject::SetBrush),
      Published("OffsetX", &TSDCFillObject::OffsetX, &TSDCFillObject::SetOffsetX).Default(0),
      Published("OffsetY", &TSDCFillObject::OffsetY, &TSDCFillObject::SetOffsetY).Default(0),
      Published("Options", &TSDCFillObject::Options, &TSDCFillObject::SetOptions)
          .Names({"foFillInner", "foQuickDraw", "foGrUseBitmap"})
          .Default(TSDCFillOptions{foFillInner, foGrUseBitmap}),
      Published("Style", &TSDCFillObject::Style, &TSDCFillObject::SetStyle)
          .Names({"sfNone", "sfBrushBitmap", "sfBrush", "sfBitmap", "sfBitmapList", "sfGradient"})
          .Default(sfNone),
  });
  return &Class;
}

TSDCFillObject::TSDCFillObject() : FBrush(std::make_unique<TBrush>()) {
  // The callback captures this; the destructor clears it so the brush holds no callback into an
  // object whose destructor has run.
  FBrush->OnChange = [this](TObject* Sender) { ForwardChange(Sender); };
  // Setting the initial style inside an update bracket groups it into the update instead of
  // reporting it on its own.
  BeginUpdate();
  SetStyle(sfNone);
  EndUpdate(false);
}

TSDCFillObject::~TSDCFillObject() { FBrush->OnChange = nullptr; }

bool TSDCFillObject::PlacesBitmap() const {
  return (FStyle == sfBitmap || FStyle == sfBitmapList) && TileMode() == tmNone;
}

void TSDCFillObject::SetPlacement(int& Field, int Value) {
  // The value is always stored, but a change is reported only while it moves a drawn bitmap:
  // changing OffsetX under sfGradient stays silent.
  if (ChangeField(Field, Value) && PlacesBitmap()) Change();
}

void TSDCFillObject::SetAlignment(TSDCAlignment Value) {
  if (ChangeField(FAlignment, Value) && PlacesBitmap()) Change();
}

void TSDCFillObject::SetOffsetX(int Value) { SetPlacement(FOffsetX, Value); }

void TSDCFillObject::SetOffsetY(int Value) { SetPlacement(FOffsetY, Value); }

void TSDCFillObject::SetOptions(TSDCFillOptions Value) {
  if (ChangeField(FOptions, Value)) Change();
}

namespace {

void FillWithColor(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
}

}  // namespace

bool TSDCFillObject::FillWithBitmap(TCanvas* Canvas, const TRect& R, TColor Color, TBitmap* Bitmap) {
  const bool fillInner = FOptions.Contains(foFillInner);
  // An empty bitmap answers false even when foFillInner has just filled R with Color.
  if (Bitmap->Empty()) {
    if (fillInner) FillWithColor(Canvas, R, Color);
    return false;
  }
  // Palette realising is skipped only with foQuickDraw.
  unsigned flags = FOptions.Contains(foQuickDraw) ? 0 : dfRealizePalette;
  TRect target = R;
  switch (TileMode()) {
    case tmNone:
      if (fillInner) FillWithColor(Canvas, R, Color);
      // The target takes the bitmap's own size, aligned in R by Alignment and then shifted by the
      // offsets, so it may extend beyond R.
      target = SDCPaintRoutines::AlignRectIn(FAlignment, Rect(0, 0, Bitmap->Width(), Bitmap->Height()), R);
      OffsetRect(target, FOffsetX, FOffsetY);
      break;
    case tmCenter:
      if (fillInner) FillWithColor(Canvas, R, Color);
      flags |= dfCenter;
      break;
    // Stretching and tiling cover R completely, so no colour fill goes under them.
    case tmStretch: flags |= dfStretch; break;
    case tmTile: flags |= dfTile; break;
  }
  TRect painted;
  SDCPaintRoutines::DrawBitmapByFlags(Canvas, target, Bitmap, painted, Color, flags);
  return true;
}

bool TSDCFillObject::FillRect(TCanvas* Canvas, const TRect& R, TColor Color) {
  switch (FStyle) {
    case sfBrushBitmap:
      // The bitmap itself is the pattern: every system we run on takes
      // patterns of any size.
      if (!Bitmap()->Empty()) Canvas->Brush()->SetBitmap(Bitmap());
      // With an empty bitmap this fills with whatever brush the canvas already holds.
      Canvas->FillRect(R);
      // The pattern is cleared afterwards so the canvas brush does not keep the fill's bitmap.
      Canvas->Brush()->SetBitmap(nullptr);
      return true;
    case sfBrush:
      Canvas->Brush()->Assign(FBrush.get());
      Canvas->Pen()->SetColor(Color);
      // Non-solid brushes also paint a background, which is set to Color; solid brushes leave it
      // as it was.
      if (FBrush->Style() != bsSolid) SetBkColor(Canvas, ColorToRGB(Color));
      Canvas->FillRect(R);
      return true;
    case sfBitmap: return FillWithBitmap(Canvas, R, Color, Bitmap());
    case sfBitmapList: return FillWithBitmap(Canvas, R, Color, ListBitmap());
    case sfGradient: {
      const unsigned flags = (FOptions.Contains(foGrUseBitmap) ? dfGradientBuffer : 0) |
                             (Gradient()->PaletteRealize() ? dfRealizePalette : 0);
      SDCPaintRoutines::PaintGradient(Canvas, R, Gradient()->Style(), 0, flags, Gradient()->Palette(),
                                      &Gradient()->Colors());
      return true;
    }
    // sfNone, and any style not listed, paints nothing and answers false.
    default: return false;
  }
}

void TSDCFillObject::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCFillObject*>(Source);
  // Any other source is left to the shape fill's assignment.
  if (!source) return TSDCShapeFill::AssignFrom(Source);
  // Assigning the object to itself changes nothing and reports nothing.
  if (source == this) return;
  BeginUpdate();
  SetBrush(source->Brush());
  SetOptions(source->FOptions);
  SetBitmap(source->Bitmap());
  SetListBitmap(source->ListBitmap());
  SetGradient(source->Gradient());
  SetStyle(source->Style());
  SetTileMode(source->TileMode());
  // Closing with true ends the whole copy with one change instead of one for each setter.
  EndUpdate(true);
}
