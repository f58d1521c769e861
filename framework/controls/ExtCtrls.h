#pragma once
// Panels: containers with raised or lowered bevels, a border, and a caption
// centred in them; the base of framed panels and status bars.

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/core/LiveSteps.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
// The edge drawn around the window outside the bevels (bkNone: none).
enum class TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum class TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TEnumSet<TBevelEdge>;

class TCustomPanel : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TCustomPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value) { SetPanelValue(FBevelOuter, Value, TPanelMove::ClientArea); }
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value) { SetPanelValue(FBevelInner, Value, TPanelMove::ClientArea); }
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value) { SetPanelValue(FBevelWidth, Value, TPanelMove::ClientArea); }
  // The space between the outer and the inner bevel.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value) { SetPanelValue(FBorderWidth, Value, TPanelMove::ClientArea); }
  // bsSingle: a sunken edge around the window.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value) { SetPanelValue(FBorderStyle, Value, TPanelMove::Frame); }
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind Value) { SetPanelValue(FBevelKind, Value, TPanelMove::Frame); }
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges Value) { SetPanelValue(FBevelEdges, Value, TPanelMove::Frame); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // Whether the parent's background shows instead of Color where nothing is painted.
  bool ParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool Value);
  // Whether a resize repaints the whole panel.
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool Value) { FFullRepaint = Value; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value) { FLocked = Value; }

  void AdjustClientRect(TRect& Rect) override;

protected:
  void Paint() override;
  // With ParentBackground nothing is erased: the parent shows through.
  void WMEraseBkgnd(TMessage& Message) override;
  void WMNCCalcSize(TMessage& Message) override;
  void WMNCPaint(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void WMSize(TMessage& Message) override;

private:
  // The width the bevels and the border take on each side of the client area.
  int BevelsWidth() const;
  // The width of the window frame on Edge.
  int FrameWidth(TBevelEdge Edge) const;
  // What a new value moves: the client area inside the bevels, or the
  // window frame around them too.
  enum class TPanelMove { ClientArea, Frame };
  // A new frame reaches window procedures, and the children's new places
  // their OnResize: either may free the panel or any holder.
  template <class T>
  void SetPanelValue(T& Field, T Value, TPanelMove Moves) {
    if (Field == Value) return;
    Field = Value;
    StepsWhileAlive(this, {[this, Moves] {
                             if (Moves == TPanelMove::Frame) UpdateNonClientMargins();
                           },
                           [this] { Realign(); }, [this] { Invalidate(); }});
  }

  TBevelCut FBevelOuter = TBevelCut::bvRaised;
  TBevelCut FBevelInner = TBevelCut::bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TBorderStyle FBorderStyle = TBorderStyle::bsNone;
  TBevelKind FBevelKind = TBevelKind::bkNone;
  TBevelEdges FBevelEdges{TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom};
  TAlignment FAlignment = TAlignment::taCenter;
  bool FParentBackground = false;
  bool FFullRepaint = true;
  bool FLocked = false;
};

class TPanel : public TCustomPanel {
  VORNAXIS_CLASS_INFO

public:
  using TCustomPanel::TCustomPanel;
};
