/*
 * Sets up the panel's control style and colour, and serves its background to child controls.
 * BackgroundBitmap supplies the provider's picture, BackgroundOffset maps panel points into it,
 * and PaintBackgroundTo combines both to copy a child's region, passing it through the face effect
 * first when an effect is present. The size and move handlers keep the effect's buffer and the
 * shown parent background current once the base handlers return.
 */
#include "components/settings/SDCCustomPanel.h"

TSDCCustomPanel::TSDCCustomPanel(TComponent* AOwner) : TSDCCustomControl(AOwner) {
  SetControlStyle({TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csCaptureMouse,
                   TControlStyleFlag::csClickEvents, TControlStyleFlag::csDoubleClicks, TControlStyleFlag::csOpaque,
                   TControlStyleFlag::csReplicatable});
  SetColor(clBtnFace);
}

bool TSDCCustomPanel::EffectApplies() const {
  const TSDCBitmapEffectObject* effect = GetFaceBitmapEffect();
  return effect && effect->HasEffect();
}

TBitmap* TSDCCustomPanel::BackgroundBitmap() {
  TBitmap* bitmap = TSDCCustomControl::BackgroundBitmap();
  if (bitmap && EffectApplies()) bitmap->SetPixelFormat(pf24bit);
  return bitmap;
}

TPoint TSDCCustomPanel::BackgroundOffset(const TPoint& P) {
  if (!HasBackgroundProvider()) return P;
  TPoint mapped;
  SDCBackgroundRoutines::MapToParentBackground(this, P, mapped);
  // Half the border is added on each axis, taking the border as equal on both sides: a panel 104
  // wide with a client width of 100 moves the point 2 to the right.
  return {mapped.X + (Width() - ClientWidth()) / 2, mapped.Y + (Height() - ClientHeight()) / 2};
}

bool TSDCCustomPanel::PaintBackgroundTo(TCanvas* Canvas, const TRect& R, const TPoint& ChildOffset) {
  if (IsLoading() || IsDestroying()) return false;
  TBitmap* background = BackgroundBitmap();
  if (!background) return false;
  // The client origin's position in the provider's picture; child offsets are measured from there.
  const TPoint start = BackgroundOffset({0, 0});
  TRect source = R;
  OffsetRect(source, ChildOffset.X + start.X, ChildOffset.Y + start.Y);
  if (!EffectApplies()) {
    Canvas->CopyRect(R, background->Canvas(), source);
    return true;
  }
  // The effect is run over the whole client area, not just R, into a work bitmap whose origin is
  // the client area's top-left corner.
  const TRect area = Bounds(start.X, start.Y, ClientWidth(), ClientHeight());
  TBitmap work;
  work.SetPixelFormat(pf24bit);
  GetFaceBitmapEffect()->Apply(background, area, Rect(0, 0, area.Width(), area.Height()), &work);
  // The source rectangle was expressed in the provider's picture, so it is shifted back by the
  // client origin to address the work bitmap.
  OffsetRect(source, -start.X, -start.Y);
  Canvas->CopyRect(R, work.Canvas(), source);
  return true;
}

// OnResize and the move handler run first and may free the panel.
void TSDCCustomPanel::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomControl::WMSize(Message);
  if (!alive) return;
  // A new size makes any effect output buffered for the old size stale.
  if (TSDCBitmapEffectObject* effect = GetFaceBitmapEffect()) effect->InvalidateBuffer();
}

void TSDCCustomPanel::WMMove(TMessage& Message) {
  const TLiveGuard alive(this);
  TSDCCustomControl::WMMove(Message);
  // Moving changes which part of the parent's background lies under the panel.
  if (alive && ShowsParentBackground()) RefreshBackground();
}
