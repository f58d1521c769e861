#pragma once
// The small glow-faced buttons the ribbon classes make for themselves: the
// page scroll button (a window with a left or right arrow that scrolls a
// pager's tab row or a page's toolbars) and the Vista button (windowless,
// the quick access toolbar's customize and overflow buttons). Their owners
// give them the styler's glow-button colours; a release anywhere after a
// press on them clicks them.

#include <initializer_list>
#include <memory>

#include "components/office/OxAppearance.h"
#include "components/office/OxGlowButtonFace.h"
#include "framework/controls/Controls.h"
#include "framework/core/OwnedPart.h"

// What both buttons share: the colours, the hot and down states, the
// button's place in a group and the input rules. Base is TCustomControl or
// TGraphicControl.
template <class Base>
class TGlowFacedButton : public Base {
public:
  explicit TGlowFacedButton(TComponent* AOwner);
  ~TGlowFacedButton() override;

  TGlowButtonAppearance* Appearance() const { return FAppearance.Get(); }
  void SetAppearance(const TGlowButtonAppearance* Value);
  TButtonPosition ButtonPosition() const { return FButtonPosition; }
  bool Hot() const { return FHot; }
  bool Down() const { return FDown; }

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  // Whether a change of the hot state shows (a latched Vista button keeps
  // its look).
  virtual bool HotShows() const { return true; }
  // Pressed: the down colours (a down or latched button).
  TGlowButtonFace FaceOfState(bool Pressed) const;
  // The face over the client area.
  void DrawFace(TCanvas* ACanvas, const TGlowButtonFace& Face) const;
  // The arrow glyph: Direction 0 left, 2 right, centred in the client area,
  // in a pen half way between black and the border.
  void DrawArrow(TCanvas* ACanvas, int Direction, TColor Border) const;

  TButtonPosition FButtonPosition = TButtonPosition::bpStandalone;

private:
  bool Designing() const;
  void SetHot(bool Value);

  TSolePart<TGlowButtonAppearance> FAppearance;
  bool FHot = false;
  bool FDown = false;
};

class TOxPageScrollButton : public TGlowFacedButton<TCustomControl> {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxPageScrollButton(TComponent* AOwner);
  // Decides which corners are rounded; does not repaint.
  void SetButtonPosition(TButtonPosition Value) { FButtonPosition = Value; }
  int ArrowDirection() const { return FArrowDirection; }
  // 0 a left arrow, 2 a right arrow.
  void SetArrowDirection(int Value);

protected:
  void Paint() override;

private:
  int FArrowDirection = 0;
};

class TOxVistaButton : public TGlowFacedButton<TGraphicControl> {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxVistaButton(TComponent* AOwner);
  // 0 a left arrow, 2 a right arrow or the chevron, 3 the customize mark.
  int GlyphKind() const { return FGlyphKind; }
  void SetGlyphKind(int Value);
  // For kind 2: 0 the arrow, 1 the chevron.
  int GlyphVariant() const { return FGlyphVariant; }
  void SetGlyphVariant(int Value);
  // Keeps the button painted pressed while its owner's popup is open.
  bool Latched() const { return FLatched; }
  void SetLatched(bool Value);

protected:
  void Paint() override;
  bool HotShows() const override { return !FLatched; }

private:
  // Each line from its top-left point up to, not including, its bottom-right.
  void DrawLines(TColor Color, std::initializer_list<TRect> Lines);
  void DrawChevron();
  void DrawCustomizeMark();

  int FGlyphKind = 0;
  int FGlyphVariant = 0;
  bool FLatched = false;
};
