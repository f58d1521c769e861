#pragma once
// The panel base: a control that holds child controls and offers them its
// own part of the background it shows, with its effect applied.

#include "components/settings/SDCCustomControl.h"

class TSDCCustomPanel : public TSDCCustomControl {
public:
  explicit TSDCCustomPanel(TComponent* AOwner);

  // The provider's picture, made 24 bits deep when the effect applies.
  TBitmap* BackgroundBitmap() override;
  // A point of the panel in the provider's picture, past the panel's border.
  TPoint BackgroundOffset(const TPoint& P) override;
  // Copies the panel's part of the background (through the effect) under R
  // of a child whose origin lies at ChildOffset.
  bool PaintBackgroundTo(TCanvas* Canvas, const TRect& R, const TPoint& ChildOffset) override;

protected:
  void WMSize(TMessage& Message) override;
  void WMMove(TMessage& Message) override;

private:
  bool EffectApplies() const;
};
