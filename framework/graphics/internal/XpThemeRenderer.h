#pragma once
// Framework-internal: the theme parts in the blue XP look ("NormalColor"),
// drawn by our own code with fixed colours, gradients and metrics, so they
// look the same on every desktop. The theme services call it while themes
// are on.

#include "framework/graphics/GraphicsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QPainter>
#include <QRect>

#include "framework/core/SysUtils.h"
#include "framework/core/Types.h"

// Paints a part of an upper-case theme class (Themes.h's numbers) into R.
void DrawXpThemePart(QPainter& Painter, const String& ClassName, int Part, int State, const QRect& R);

// The side of the check box and radio button glyphs.
constexpr int kXpGlyphSide = 13;
