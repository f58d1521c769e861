#pragma once
// The base of the light-weight controls a toolbar holds (buttons and the
// separator): they know their toolbar and the side of the dock it is on.

#include "framework/controls/Controls.h"

class TOxCustomToolBar;
class TOxCustomQuickAccessToolBar;

// The side of a dock: daTop and daBottom lay a toolbar out horizontally,
// daLeft and daRight vertically.
enum class TDockAlign { daLeft, daTop, daRight, daBottom };

inline bool IsVerticalAlign(TDockAlign Value) {
  return Value == TDockAlign::daLeft || Value == TDockAlign::daRight;
}

class TOxCustomToolBarControl : public TGraphicControl {
public:
  explicit TOxCustomToolBarControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

  TDockAlign Position() const { return FPosition; }
  // The toolbar sets it when it turns; re-sizes and repaints.
  void SetPosition(TDockAlign Value);
  TOxCustomToolBar* OxToolBar() const { return FOxToolBar; }
  virtual void SetOxToolBar(TOxCustomToolBar* Value);
  // The quick access toolbar the control stands on (or overflowed from); a
  // control belongs to a toolbar or to a quick access toolbar, not both.
  TOxCustomQuickAccessToolBar* QuickAccessToolBar() const { return FQuickAccessToolBar; }
  void SetQuickAccessToolBar(TOxCustomQuickAccessToolBar* Value);
  // The place in its toolbar's layout order; -1 without a toolbar.
  int GetIndexOnToolBar() const;

  // Measures itself again after the toolbar's images, styler or side changed.
  void Remeasure() { AdjustSize(); }
  // What the toolbar asks of its own kind of controls.
  virtual bool IsSeparator() const { return false; }
  virtual bool IsMenuButton() const { return false; }
  virtual bool GetHotState() const { return false; }
  virtual void SetHotState(bool Value) { (void)Value; }
  // Rebuilds the grey shadow of the glyph (buttons only).
  virtual void MakeShadedGlyph() {}

private:
  TDockAlign FPosition = TDockAlign::daTop;
  TWeakRef<TOxCustomToolBar> FOxToolBar;
  TWeakRef<TOxCustomQuickAccessToolBar> FQuickAccessToolBar;
};
