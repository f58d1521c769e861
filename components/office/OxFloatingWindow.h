#pragma once
// The small borderless, stay-on-top window a torn-off toolbar floats in. It
// draws a thin frame around the toolbar and lets the user drag one of its
// four edges; that does not scale anything but switches the toolbar between
// one and more rows of controls, and the window always fits its toolbar.

#include "framework/controls/Forms.h"

class TOxCustomToolBar;

class TFloatingWindow : public TCustomForm {
  VORNAXIS_CLASS_INFO

public:
  explicit TFloatingWindow(TComponent* AOwner);
  ~TFloatingWindow() override;

  // The toolbar that floats in the window; the window never moves or frees
  // it, but goes when the toolbar is freed.
  TOxCustomToolBar* OxCustomToolBar() const { return FOxCustomToolBar; }
  void SetOxCustomToolBar(TOxCustomToolBar* Value);
  // The frame's width in pixels.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  // The frame's colour; clNone draws no frame.
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { FBorderColor = Value; }

  // Fits the window around its toolbar, which sits inside the frame.
  void UpdateSize();
  // Takes the window off the screen at once and frees it once the events
  // under way are handled, as one of them may be its own.
  void Dismiss();

  // How close to an edge the pointer must be to drag it, and how far it
  // must then go before the toolbar changes its rows.
  static constexpr int EdgeBand = 5;

protected:
  void Loaded() override;
  // Closed from outside (the window manager's close), the window closes its
  // toolbar as the toolbar's own close button does.
  void DoClose(TCloseAction& Action) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  enum class TEdge { None, Left, Top, Right, Bottom };
  // The row change a drag of the edge asks for (-1 fewer, +1 more, 0 none);
  // it sets the direction of the drag.
  int RowStep(int Distance);
  int RowStepBack(int X, int Y) const;
  void ChangeRows(int Step);
  void UpdateCursor(int X, int Y);

  TWeakRef<TOxCustomToolBar> FOxCustomToolBar;
  int FBorderWidth = 2;
  TColor FBorderColor = RGB(109, 109, 109);
  TCursor FSavedCursor = crDefault;
  TEdge FEdge = TEdge::None;
  int FAnchor = 0;
  // 0 before the first step; 1 and 2 the two ways an edge can be dragged.
  int FDirection = 0;
};
