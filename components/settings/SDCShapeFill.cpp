/*
 * A persistent fill description owning a bitmap, a list bitmap and a gradient, with a style
 * choosing which of them a painter uses and a tile mode for bitmaps. Changes of the own bitmap and
 * of the gradient are forwarded as changes of the fill, while the style and tile mode setters call
 * Change themselves.
 */
#include "components/settings/SDCShapeFill.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TSDCShapeFill::StaticClass() {
  // The list bitmap comes from the image list, so only the own bitmap travels.
  static const TMetaClass Class = DeclareClass<TSDCShapeFill, TSDCObject>({
      Published("Bitmap", &TSDCShapeFill::Bitmap, &TSDCShapeFill::SetBitmap),
      Published("Style", &TSDCShapeFill::Style, &TSDCShapeFill::SetStyle)
          .Names({"sfNone", "sfBrushBitmap", "sfBrush", "sfBitmap", "sfBitmapList", "sfGradient"})
          .Default(sfBrush),
      Published("Gradient", &TSDCShapeFill::Gradient),
      Published("TileMode", &TSDCShapeFill::TileMode, &TSDCShapeFill::SetTileMode)
          .Names({"tmNone", "tmCenter", "tmStretch", "tmTile"})
          .Default(tmTile),
  });
  return &Class;
}

TSDCShapeFill::TSDCShapeFill()
    : FBitmap(std::make_unique<TBitmap>()),
      FListBitmap(std::make_unique<TBitmap>()),
      FGradient(std::make_unique<TSDCGradient>()) {
  FBitmap->OnChange = [this](TObject* Sender) { ForwardChange(Sender); };
  FGradient->OnChange = [this](TObject* Sender) { ForwardChange(Sender); };
}

// Handlers are cleared so that the members, destroyed after this body, cannot call back into a
// fill already being torn down.
TSDCShapeFill::~TSDCShapeFill() {
  FBitmap->OnChange = nullptr;
  FGradient->OnChange = nullptr;
}

void TSDCShapeFill::SetStyle(TSDCFillStyle Value) {
  if (ChangeField(FStyle, Value)) Change();
}

void TSDCShapeFill::SetTileMode(TSDCTileMode Value) {
  if (ChangeField(FTileMode, Value)) Change();
}

String TSDCShapeFill::Summary() const {
  static const char* const words[] = {"Disabled", "BitmapBrush", "Brush", "Bitmap", "BitmapList", "Gradient"};
  // The words follow the enum's order, so FStyle indexes them directly, e.g. sfBrush gives
  // "{Brush}".
  return "{" + String(words[FStyle]) + "}";
}

void TSDCShapeFill::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCShapeFill*>(Source);
  if (!source) return TSDCObject::AssignFrom(Source);
  if (source == this) return;
  // Each of the three assignments may report a change; the update bracket groups them with the
  // style and tile mode copies.
  BeginUpdate();
  FBitmap->Assign(source->FBitmap.get());
  FListBitmap->Assign(source->FListBitmap.get());
  FGradient->Assign(source->FGradient.get());
  FStyle = source->FStyle;
  FTileMode = source->FTileMode;
  EndUpdate(true);
}
