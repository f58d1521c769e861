/*
 * Implements the image control: its published properties, a picture it owns and listens to, and
 * the drawing of that picture into the client area. Each change to the picture, and each setter
 * for stretch, centre, proportion and transparency, ends in PictureChanged, which passes the
 * transparency on, sizes the control to the picture when AutoSize is set, and repaints. Paint
 * draws the graphic stretched into the rectangle DestRect works out. Canvas is for drawing on the
 * picture itself, not on the control.
 */
#include "framework/controls/ImageControl.h"

#include <cmath>

#include "framework/controls/ControlProperties.h"

// The picture is left out of the published table: it has no streamed form of
// its own, so a form resource cannot carry it.
const TMetaClass* TImage::StaticClass() {
  using C = TImage;
  static const TMetaClass Class = DeclareClass<C, TGraphicControl>(JoinPublishedProperties({
      PublishedControlProperties({"Left", "Top", "Width", "Height", "Align", "Anchors"}),
      {Published("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false)},
      {Published("Center", &C::Center, &C::SetCenter).Default(false)},
      PublishedControlProperties({"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled"}),
      {
          Published("IncrementalDisplay", &C::IncrementalDisplay, &C::SetIncrementalDisplay).Default(false),
      },
      PublishedControlProperties({"ParentShowHint"}),
      {Published("Picture", &C::Picture, &C::SetPicture)},
      PublishedControlProperties({"PopupMenu"}),
      {Published("Proportional", &C::Proportional, &C::SetProportional).Default(false)},
      PublishedControlProperties({"ShowHint"}),
      {
          Published("Stretch", &C::Stretch, &C::SetStretch).Default(false),
          Published("Transparent", &C::Transparent, &C::SetTransparent).Default(false),
      },
      PublishedControlProperties({"Visible"}),
  }));
  return &Class;
}

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FPicture([this] {
        auto* part = new TPicture();
        part->OnChange = [this](TObject*) { PictureChanged(); };
        return part;
      }) {
  SetBounds(Left(), Top(), 105, 105);
}

// The picture is freed with the members after this body runs, so its change handler must no longer
// point back into this image.
TImage::~TImage() { FPicture->OnChange = nullptr; }

template <typename T>
void TImage::Update(T& Field, const T& Value) {
  // PictureChanged runs only when ChangeField reports that the field changed, so setting the same
  // value again neither repaints nor resizes.
  if (ChangeField(Field, Value)) PictureChanged();
}

void TImage::SetStretch(bool Value) { Update(FStretch, Value); }
void TImage::SetCenter(bool Value) { Update(FCenter, Value); }
void TImage::SetProportional(bool Value) { Update(FProportional, Value); }
void TImage::SetTransparent(bool Value) { Update(FTransparent, Value); }

TCanvas* TImage::Canvas() {
  TGraphic* graphic = FPicture->Graphic();
  if (graphic && !dynamic_cast<TBitmap*>(graphic))
    throw EInvalidOperation("Can only modify an image if it contains a bitmap");
  TBitmap* bitmap = FPicture->Bitmap();
  // Each side is at least 1, so a control of width 0 and height 50 still gets a drawable bitmap of
  // 1 by 50.
  if (bitmap->Empty()) bitmap->SetSize(std::max(1, Width()), std::max(1, Height()));
  return bitmap->Canvas();
}

TRect TImage::DestRect() const {
  int w = FPicture->Width(), h = FPicture->Height();
  const TRect client = ClientRect();
  const int cw = client.Width(), ch = client.Height();
  // Without Stretch, Proportional only scales down. For example, a 200 by 100 picture in a 100 by
  // 100 client has aspect 2, so w becomes 100 and h becomes 50, which fits. A smaller picture
  // keeps its own size.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      const double aspect = static_cast<double>(w) / h;
      if (w > h) {
        w = cw;
        h = static_cast<int>(std::trunc(cw / aspect));
        if (h > ch) {
          h = ch;
          w = static_cast<int>(std::trunc(ch * aspect));
        }
      } else {
        h = ch;
        w = static_cast<int>(std::trunc(ch * aspect));
        if (w > cw) {
          w = cw;
          h = static_cast<int>(std::trunc(cw / aspect));
        }
      }
    } else {
      // This also covers Proportional with a zero-sized picture: it fills the whole client.
      w = cw;
      h = ch;
    }
  }
  // When the picture is larger than the client, the offsets go negative and the picture is cropped
  // evenly: 120 wide in 100 gives x of -10.
  const int x = FCenter ? (cw - w) / 2 : 0;
  const int y = FCenter ? (ch - h) / 2 : 0;
  return Bounds(x, y, w, h);
}

void TImage::Paint() {
  TGraphic* graphic = FPicture->Graphic();
  if (!graphic || graphic->Empty()) return;
  // The control's own canvas is named here because TImage::Canvas returns the picture's bitmap
  // canvas.
  TGraphicControl::Canvas()->StretchDraw(DestRect(), graphic);
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
  // A picture with no size gives no auto-size, so the control keeps its bounds.
  if (FPicture->Width() <= 0 || FPicture->Height() <= 0) return false;
  NewWidth = FPicture->Width();
  NewHeight = FPicture->Height();
  return true;
}

void TImage::PictureChanged() {
  // The picture takes the control's transparency (an icon keeps its own);
  // that change comes back here once and then changes nothing.
  TGraphic* graphic = FPicture->Graphic();
  if (graphic && !dynamic_cast<TIcon*>(graphic)) graphic->SetTransparent(FTransparent);
  // Taking the picture's size reaches the resize handler, which may free
  // this image or any holder.
  const TLiveGuard alive(this);
  if (AutoSize()) AdjustSize();
  if (alive) Invalidate();
}
