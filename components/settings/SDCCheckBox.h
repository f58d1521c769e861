#pragma once
// The three-state check box: unchecked, checked and (when allowed) grayed,
// with its glyph strip built from the system's check pictures, taken from
// the visual style, or cut from an image list.

#include "components/settings/SDCButtonControl.h"
#include "framework/controls/StdCtrls.h"

class TSDCCustomCheckBox : public TSDCButtonControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCCustomCheckBox(TComponent* AOwner);

  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  TCheckBoxState GetState() const { return FState; }
  // Repaints the glyph and, unless loading, fires OnChange.
  void SetState(TCheckBoxState Value);
  bool GetChecked() const override { return FState == TCheckBoxState::cbChecked; }
  void SetChecked(bool Value) override;

  // The strip cell of the current look.
  int GlyphIndex() const;

protected:
  // Unchecked, then grayed when allowed, checked, unchecked.
  void Toggle() override;
  void RebuildGlyphs() override;
  TRect PaintContent(TCanvas* Canvas, bool WithFocus) override;
  void DrawGlyph(TCanvas* Canvas) override;

private:
  // The number of states the strip holds.
  int StateCount() const;

  bool FAllowGrayed = false;
  TCheckBoxState FState = TCheckBoxState::cbUnchecked;
};

class TSDCCheckBox : public TSDCCustomCheckBox {
  VORNAXIS_CLASS_INFO

public:
  using TSDCCustomCheckBox::TSDCCustomCheckBox;
  bool Checked() const { return GetChecked(); }
  TCheckBoxState State() const { return GetState(); }
};
