#include "framework/controls/ParentBackground.h"

#include <algorithm>
#include <vector>

#include "framework/core/ScopeGuard.h"

namespace {

// The controls whose parent is painting under them right now.
std::vector<const TControl*>& PaintingUnder() {
  static std::vector<const TControl*> controls;
  return controls;
}

}  // namespace

bool DrawParentBackground(TControl* Control, HDC DC, const TRect* Clip, TParentLayers Layers) {
  return DrawParentBackgroundAt(Control, DC, Point(Control->Left(), Control->Top()), Clip, Layers);
}

bool DrawParentBackgroundAt(TControl* Control, HDC DC, const TPoint& Offset, const TRect* Clip, TParentLayers Layers) {
  TWinControl* parent = Control->Parent();
  auto& painting = PaintingUnder();
  if (!parent || std::find(painting.begin(), painting.end(), Control) != painting.end()) return true;
  painting.push_back(Control);
  // The parent's erase and paint reach window procedures put in front of
  // its, which may free the parent, the control, any holder or the canvas
  // DC belongs to (the control's own, as a rule): what is gone is neither
  // painted any further nor given back its state.
  const TLiveGuard parentAlive(parent), controlAlive(Control), dcAlive(DC);
  const int saved = SaveDC(DC);
  const TScopeExit restore([&] {
    if (dcAlive) RestoreDC(DC, saved);
    painting.pop_back();
  });
  if (Clip) IntersectClipRect(DC, Clip->Left, Clip->Top, Clip->Right, Clip->Bottom);
  OffsetViewportOrgEx(DC, -Offset.X, -Offset.Y, nullptr);
  IntersectClipRect(DC, 0, 0, parent->ClientWidth(), parent->ClientHeight());
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
  if (Layers == TParentLayers::plBackgroundAndContent && parentAlive && controlAlive && dcAlive)
    parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC));
  return controlAlive && dcAlive;
}
