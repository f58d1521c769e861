#pragma once
// Framework-internal: what paints and measures theme parts. The theme
// services keep the switch, the classes, the colours and the fixed metrics;
// the parts themselves come from the installed renderer, which the controls
// layer provides (in the platform's widget style). Without one, themed parts
// draw nothing and have no natural size.

#include "framework/graphics/GraphicsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QPainter>
#include <QRect>

#include "framework/core/SysUtils.h"
#include "framework/core/Types.h"

class TThemePartRenderer {
public:
  virtual ~TThemePartRenderer() = default;
  // Paints a part of an upper-case theme class (Themes.h's numbers) into R.
  virtual void DrawPart(QPainter& Painter, const String& ClassName, int Part, int State, const QRect& R) = 0;
  // The natural size of the check box or radio button glyph.
  virtual bool GlyphSize(bool Radio, TSize& Result) = 0;
};

// Installs the renderer (owned by the caller, kept for the process).
void SetThemePartRenderer(TThemePartRenderer* Renderer);
