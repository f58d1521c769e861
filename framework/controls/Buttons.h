#pragma once
// Speed buttons: small windowless tool buttons with a glyph. Buttons of the
// same GroupIndex (and parent) work as a group of which one is down; a
// button of group 0 springs back after each click.

#include <memory>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Bitmaps.h"

enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

class TSpeedButton : public TGraphicControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  // A flat button shows its edge only under the mouse or while down.
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // NumGlyphs images side by side: up, disabled, down, held down; the colour
  // of the bottom-left pixel is transparent.
  TBitmap* Glyph() const { return FGlyph.Get(); }
  void SetGlyph(const TBitmap* Value);
  int NumGlyphs() const { return FNumGlyphs; }
  // 1 to 4; other values are ignored.
  void SetNumGlyphs(int Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  // Only a button of a group stays down.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // Whether the down button of a group comes up when clicked again; the
  // whole group follows a change.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  TButtonState State() const { return FState; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  // WParam: the group, LParam: the button that went down or changed AllowAllUp.
  void CMButtonPressed(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;

private:
  void SetState(TButtonState Value);
  // Tells the group of a change of Down or AllowAllUp.
  void UpdateExclusive();
  void PaintFrame(TCanvas* Canvas, TRect& R);
  void PaintGlyphAndCaption(TCanvas* Canvas, const TRect& R);

  bool FFlat = false;
  TSolePart<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  TButtonState FState = TButtonState::bsUp;
  bool FMouseInControl = false;
  bool FDragging = false;
};
