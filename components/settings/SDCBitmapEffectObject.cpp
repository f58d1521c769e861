/*
 * Holds a control's picture-effect settings and applies them to a bitmap. TSDCAlphaObject keeps a
 * fill, a reference to an image-list picture and a blend strength. TSDCBitmapEffectObject owns one
 * TSDCAlphaObject next to its flip, grey, invert and brightness settings. Changes travel upward
 * through OnChange handlers: the image list's link calls RefreshFill, and changes from the fill
 * and from the alpha object reach ForwardChange, which in the effect object also makes the buffer
 * stale. Apply copies the source region into a work bitmap and runs the enabled effects in a fixed
 * order; when buffering is on it stores the result and replays it until a setting changes.
 */
#include "components/settings/SDCBitmapEffectObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "components/settings/SDCCont.h"
#include "components/settings/SDCEffectRoutines.h"
#include "framework/core/Filer.h"
#include "framework/core/TypInfo.h"

// ImageList is written as an ordinary property only when IsImageListStored allows it, because a
// list from the default container goes through the "Internal" property instead. Strength is
// written only when it differs from 0.6 at six decimals.
const TMetaClass* TSDCAlphaObject::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCAlphaObject, TSDCObject>({
      Published("ImageList", &TSDCAlphaObject::ImageList, &TSDCAlphaObject::SetImageList)
          .Stored(&TSDCAlphaObject::IsImageListStored),
      Published("ImageIndex", &TSDCAlphaObject::ImageIndex, &TSDCAlphaObject::SetImageIndex).Default(0),
      Published("ListIndex", &TSDCAlphaObject::ListIndex, &TSDCAlphaObject::SetListIndex).Default(0),
      Published("Strength", &TSDCAlphaObject::Strength, &TSDCAlphaObject::SetStrength)
          .Stored(&TSDCAlphaObject::IsStrengthStored),
      Published("FillObject", &TSDCAlphaObject::FillObject),
  });
  return &Class;
}

// AlphaBlend has a getter only, so the owned alpha object is exposed rather than replaced. The
// other defaults match the field initialisers in the header.
const TMetaClass* TSDCBitmapEffectObject::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCBitmapEffectObject, TSDCObject>({
      Published("AlphaBlend", &TSDCBitmapEffectObject::AlphaBlend),
      Published("FlipVertical", &TSDCBitmapEffectObject::FlipVertical, &TSDCBitmapEffectObject::SetFlipVertical)
          .Default(false),
      Published("FlipHorizontal", &TSDCBitmapEffectObject::FlipHorizontal,
                &TSDCBitmapEffectObject::SetFlipHorizontal)
          .Default(false),
      Published("GrayScale", &TSDCBitmapEffectObject::GrayScale, &TSDCBitmapEffectObject::SetGrayScale)
          .Default(false),
      Published("Invert", &TSDCBitmapEffectObject::Invert, &TSDCBitmapEffectObject::SetInvert).Default(false),
      Published("Buffered", &TSDCBitmapEffectObject::Buffered, &TSDCBitmapEffectObject::SetBuffered).Default(false),
      Published("Brightness", &TSDCBitmapEffectObject::Brightness, &TSDCBitmapEffectObject::SetBrightness)
          .Default(0),
  });
  return &Class;
}

// ---------------------------------------------------------------------------
// TSDCAlphaObject

TSDCAlphaObject::TSDCAlphaObject()
    : FLink(std::make_unique<TSDCChangeLink>()), FFillObject(std::make_unique<TSDCFillObject>()) {
  // A change in the linked image list copies its picture into the fill again. The fill's own
  // changes are passed on with the fill as sender.
  FLink->OnChange = [this](TObject*) { RefreshFill(); };
  FFillObject->OnChange = [this](TObject* Sender) { ForwardChange(Sender); };
}

// The handlers are cleared first, so that no callback reaches this object while its members are
// torn down. The link is then taken off the list it is registered with, if there is one.
TSDCAlphaObject::~TSDCAlphaObject() {
  FFillObject->OnChange = nullptr;
  FLink->OnChange = nullptr;
  if (FLink->Sender()) FLink->Sender()->RemoveLink(FLink.get());
}

// Relinking comes before refreshing, so the fill's list bitmap matches the new list, or is emptied
// when Value is null. A change is reported even when the same list is set again.
void TSDCAlphaObject::SetImageList(TSDCCustomImageList* Value) {
  LinkImageList(Value);
  RefreshFill();
}

// The link is detached from the list it reports as its sender, not from FImageList, which reads
// null once that list is gone. Nothing is refreshed or reported here; the caller decides.
void TSDCAlphaObject::LinkImageList(TSDCCustomImageList* Value) {
  if (FLink->Sender()) FLink->Sender()->RemoveLink(FLink.get());
  FImageList = Value;
  if (Value) Value->AddLink(FLink.get());
}

// Neither index setter checks for equality: every call copies the picture again and reports a
// change.
void TSDCAlphaObject::SetImageIndex(int Value) {
  FImageIndex = Value;
  RefreshFill();
}

void TSDCAlphaObject::SetListIndex(int Value) {
  FListIndex = Value;
  RefreshFill();
}

// Only a real change is reported. The fill is not touched, because the strength is used only when
// the effect object blends.
void TSDCAlphaObject::SetStrength(double Value) {
  if (ChangeField(FStrength, Value)) ForwardChange(this);
}

void TSDCAlphaObject::RefreshFill() {
  // The weak reference is read once, so the null check and the use see the same pointer.
  TSDCCustomImageList* list = FImageList;
  TBitmap* bitmap = FFillObject->ListBitmap();
  // When the list is gone or the index pair is invalid, the list bitmap is sized 0×0, so the fill
  // shows no stale picture.
  if (list && list->IsValidImage(FListIndex, FImageIndex))
    list->GetImage(FListIndex, FImageIndex, bitmap);
  else
    bitmap->SetSize(0, 0);
  // The change is reported with the fill as sender, the same sender that the fill's own OnChange
  // handler uses.
  ForwardChange(FFillObject.get());
}

// A list from the default container is written through "Internal" (see DefineProperties), so only
// other lists are stored as the ordinary property.
bool TSDCAlphaObject::IsImageListStored() const { return FImageList && !SDCCont::IsDefaultList(FImageList); }

// The comparison is made at six decimals, so rounding noise does not count as a change. For
// example, 0.6000000001 rounds to 600000 and is not stored, while 0.61 gives 610000 and is stored.
bool TSDCAlphaObject::IsStrengthStored() const { return std::lround(FStrength * 1e6) != 600000; }

void TSDCAlphaObject::DefineProperties(TFiler* Filer) {
  TSDCObject::DefineProperties(Filer);
  Filer->DefineProperty(
      "Internal",
      [this](TReader* Reader) {
        // Reading goes through SetImageList, so the fill is relinked and refreshed. A reference
        // that is not an image list casts to null and empties the fill's list bitmap. The final
        // argument makes the writer run only for a default-container list.
        SetImageList(dynamic_cast<TSDCCustomImageList*>(SDCCont::ReadDefaultListRef(Reader)));
      },
      [this](TWriter* Writer) { SDCCont::WriteDefaultListRef(Writer, FImageList); },
      SDCCont::IsDefaultList(FImageList));
}

// At strength 1 the picture alone covers the fill, so blending would change nothing. An sfNone
// fill leaves nothing to blend.
bool TSDCAlphaObject::IsActive() const { return FFillObject->Style() != sfNone && FStrength != 1.0; }

String TSDCAlphaObject::Summary() const {
  const TSDCFillStyle style = FFillObject->Style();
  if (style == sfNone) return "{Disabled}";
  // Both bitmap styles report as "bmp". Any other style leaves the parentheses empty, for example
  // "{Enabled (), strength: 0.600}".
  const char* kind = style == sfBrush                                  ? "brush"
                     : style == sfBitmap || style == sfBitmapList      ? "bmp"
                     : style == sfGradient                             ? "grad"
                                                                       : "";
  char strength[32];
  std::snprintf(strength, sizeof strength, "%.3f", FStrength);
  return String("{Enabled (") + kind + "), strength: " + strength + "}";
}

void TSDCAlphaObject::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCAlphaObject*>(Source);
  if (!source) return TSDCObject::AssignFrom(Source);
  // Self-assignment returns early; a source of another type goes to the base class above.
  if (source == this) return;
  FFillObject->Assign(source->FFillObject.get());
  FTransparent = source->FTransparent;
  FStrength = source->FStrength;
  FImageIndex = source->FImageIndex;
  FListIndex = source->FListIndex;
  // The list is linked without calling RefreshFill, so the fill's list bitmap comes from the
  // copied fill object and is not read again from the list.
  LinkImageList(source->FImageList);
}

// ---------------------------------------------------------------------------
// TSDCBitmapEffectObject

TSDCBitmapEffectObject::TSDCBitmapEffectObject() : FAlphaBlend(std::make_unique<TSDCAlphaObject>()) {
  // The alpha object's changes go through this object's ForwardChange, which also makes the buffer
  // stale.
  FAlphaBlend->OnChange = [this](TObject* Sender) { ForwardChange(Sender); };
}

// Cleared so that no change from FAlphaBlend reaches this object while it is being destroyed.
TSDCBitmapEffectObject::~TSDCBitmapEffectObject() { FAlphaBlend->OnChange = nullptr; }

void TSDCBitmapEffectObject::SetBuffered(bool Value) {
  if (!ChangeField(FBuffered, Value)) return;
  // The buffer exists only while buffering is on. Turning it on creates a fresh buffer marked
  // invalid, which the next Apply fills; turning it off frees the buffer.
  InvalidateBuffer();
  if (Value)
    FBuffer = std::make_unique<TBitmap>();
  else
    FBuffer.reset();
  ForwardChange(this);
}

// The value is clamped before the comparison. For example, 300 becomes 255, so setting 300 while
// 255 is stored changes nothing and forwards nothing.
void TSDCBitmapEffectObject::SetBrightness(int Value) { SetEffect(FBrightness, std::clamp(Value, -255, 255)); }

// Every change from this object or from its alpha blend ends here, so any setting change forces
// the next Apply to recompute.
void TSDCBitmapEffectObject::ForwardChange(TObject* Sender) {
  TSDCObject::ForwardChange(Sender);
  InvalidateBuffer();
}

bool TSDCBitmapEffectObject::HasEffect() const {
  // The blend counts only through IsActive, so a fill at strength 1 is not an effect here.
  return FFlipVertical || FFlipHorizontal || FGrayScale || FInvert || FAlphaBlend->IsActive() || FBrightness != 0;
}

void TSDCBitmapEffectObject::BlendOverFill(const TRect& TargetRect, TBitmap* Work) {
  // The fill bitmap is two pixels larger than TargetRect in each direction and is painted by the
  // fill over its whole clip rect. BlendBitmaps then mixes Work and the fill at TargetRect using
  // the alpha strength and writes the result back into Work.
  TBitmap fill(TargetRect.Width() + 2, TargetRect.Height() + 2);
  fill.SetPixelFormat(pf24bit);
  FAlphaBlend->FillObject()->FillRect(fill.Canvas(), fill.Canvas()->ClipRect(), clWhite);
  SDCEffectRoutines::BlendBitmaps(Work, TargetRect, &fill, TargetRect, FAlphaBlend->Strength(), Work, TargetRect);
}

void TSDCBitmapEffectObject::Apply(TBitmap* Source, const TRect& SourceRect, const TRect& TargetRect,
                                   TBitmap* Work) {
  // A null source or work bitmap does nothing.
  if (!Source || !Work) return;
  if (FBuffered && FBufferValid) {
    // A valid buffer is copied to Work's origin at the buffer's own size. The source, the
    // rectangles and all effects are skipped.
    BitBlt(Work->Canvas(), 0, 0, FBuffer->Width(), FBuffer->Height(), FBuffer->Canvas(), 0, 0, SRCCOPY);
    return;
  }
  // The source region lands at Work's origin, so TargetRect is in Work's coordinates. For example,
  // SourceRect (10,10)-(110,60) fills Work's (0,0)-(100,50).
  BitBlt(Work->Canvas(), 0, 0, SourceRect.Width(), SourceRect.Height(), Source->Canvas(), SourceRect.Left,
         SourceRect.Top, SRCCOPY);
  using namespace SDCEffectRoutines;
  // The effects run in place in a fixed order: flips, grey, invert, brightness, then the blend.
  // Because the blend comes last, it mixes the already processed picture with the fill.
  if (FFlipVertical) ApplyFlipVertical(Work, TargetRect, Work, TargetRect);
  if (FFlipHorizontal) ApplyFlipHorizontal(Work, TargetRect, Work, TargetRect);
  if (FGrayScale) ApplyGrayScale(Work, TargetRect, Work, TargetRect);
  if (FInvert) ApplyInvert(Work, TargetRect, Work, TargetRect);
  if (FBrightness != 0) ApplyBrightness(Work, TargetRect, Work, TargetRect, FBrightness);
  // The blend runs whenever a fill style is set, whatever the strength, but only when TargetRect
  // has area, because the fill bitmap is sized from it.
  if (FAlphaBlend->FillObject()->Style() != sfNone && !TargetRect.IsEmpty()) BlendOverFill(TargetRect, Work);
  // The buffer is stored only after all effects, so a replay shows the same final picture.
  if (FBuffered && !FBufferValid) {
    FBuffer->Assign(Work);
    FBufferValid = true;
  }
}

String TSDCBitmapEffectObject::Summary() const {
  String words;
  auto add = [&](bool on, const char* word) {
    if (!on) return;
    if (!words.empty()) words += ",";
    words += word;
  };
  // The alpha entry follows the fill style alone, not IsActive. For example, grey and brightness
  // on with no fill gives "{GS,B}".
  add(FAlphaBlend->FillObject()->Style() != sfNone, "alpha");
  add(FFlipVertical, "FV");
  add(FFlipHorizontal, "FH");
  add(FGrayScale, "GS");
  add(FInvert, "INV");
  add(FBrightness != 0, "B");
  return "{" + (words.empty() ? String("Disabled") : words) + "}";
}

void TSDCBitmapEffectObject::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCBitmapEffectObject*>(Source);
  if (!source) return TSDCObject::AssignFrom(Source);
  if (source == this) return;
  // The fields are copied directly, not through SetEffect, so nothing is forwarded for them and
  // the buffer is marked stale by hand. SetBuffered then creates or frees the buffer only when the
  // flag differs.
  FFlipVertical = source->FFlipVertical;
  FFlipHorizontal = source->FFlipHorizontal;
  FGrayScale = source->FGrayScale;
  FInvert = source->FInvert;
  FBrightness = source->FBrightness;
  InvalidateBuffer();
  SetBuffered(source->FBuffered);
  FAlphaBlend->Assign(source->FAlphaBlend.get());
}
