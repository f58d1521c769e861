#pragma once
// The one painter of a parent's background under a control, for controls
// that show their parent through themselves (transparent panels, themed
// controls on coloured parents, rounded corners).

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"

enum class TParentLayers {
  plBackground,          // the parent's erased background (WM_ERASEBKGND)
  plBackgroundAndContent  // and then its own painting with its graphic controls (WM_PAINT)
};

// Paints what Control's parent shows under Control into DC, whose origin is
// Control's top-left corner: the parent paints into it (each message with
// DC in WParam and LParam) shifted by Control's position and clipped to the
// parent's client area and, when given, to Clip (in Control's coordinates).
// DC's origin and clip are given back afterwards, also when the parent's
// painting raises. A control without a parent gets nothing; a request made
// while the same control's background is being painted (the parent painting
// that control again) is ignored. When the parent's erase frees the parent,
// the control or DC's canvas, its paint is left out. Answers whether the
// control and DC's canvas are still there: when not, the caller touches
// neither again (the parent's painting reaches handlers that may free them).
bool DrawParentBackground(TControl* Control, HDC DC, const TRect* Clip = nullptr,
                          TParentLayers Layers = TParentLayers::plBackgroundAndContent);
// The same with the parent's point Offset at DC's origin instead of the
// control's position.
bool DrawParentBackgroundAt(TControl* Control, HDC DC, const TPoint& Offset, const TRect* Clip,
                            TParentLayers Layers);
