#pragma once
// The radio button: at most one of the radio buttons of a parent is
// checked; it checks itself when it receives the focus.

#include "components/settings/SDCButtonControl.h"

class TSDCRadioButton : public TSDCButtonControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCRadioButton(TComponent* AOwner);

  bool Checked() const { return GetChecked(); }
  bool GetChecked() const override { return FChecked; }
  // Checking unchecks the siblings and fires OnClick; unchecking the
  // focused button clears its form's active control.
  void SetChecked(bool Value) override;

  // Another radio button.
  virtual bool IsSibling(TControl* Control) const;
  // The strip cell: StateOverride 0 the button's own look, 1 unchecked, 2
  // checked.
  int GlyphIndex(int StateOverride = 0) const;

protected:
  void Toggle() override { SetChecked(true); }
  // Becoming checked reports the click (once): a press that checks it, by
  // mouse or key, tells nothing more.
  void ReportClick() override {}
  void ImageChanged() override;
  void RebuildGlyphs() override;
  void BuildGlyphs() override;
  TRect PaintContent(TCanvas* Canvas, bool WithFocus) override;
  void DrawGlyph(TCanvas* Canvas) override;
  void CMEnter(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;

private:
  // Every sibling still there when its turn comes.
  void UncheckSiblings();

  bool FChecked = false;
};
