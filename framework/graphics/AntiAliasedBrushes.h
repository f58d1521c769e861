#pragma once
// Pens and brushes of the antialiased drawing surface: pens of any width
// with dash styles and alignment; solid, linear-gradient and path-gradient
// brushes.

#include "framework/graphics/AntiAliased.h"
#include "framework/graphics/GraphicsLayer.h"

// Dashes and gaps, in multiples of the pen's width, with flat ends.
enum class TAaDashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
// Center: the outline straddles the path; Inset: it lies inside the closed
// figures of the path (open figures stay centred).
enum class TAaPenAlignment { Center = 0, Inset = 1 };

// A solid pen Width long in Unit (a width of 0 draws one pixel), with flat
// ends and mitred joins.
TAaStatus AaCreatePen(TAaArgb Color, float Width, TAaUnit Unit, TAaPen*& Pen);
TAaStatus AaDeletePen(TAaPen* Pen);
TAaStatus AaSetPenDashStyle(TAaPen* Pen, TAaDashStyle Style);
TAaStatus AaSetPenAlignment(TAaPen* Pen, TAaPenAlignment Alignment);

// Every kind of brush is freed by AaDeleteBrush.
TAaStatus AaCreateSolidBrush(TAaArgb Color, TAaBrush*& Brush);
TAaStatus AaDeleteBrush(TAaBrush* Brush);

// A linear gradient over Rect: Horizontal runs from the left edge to the
// right one, Vertical from top to bottom, ForwardDiagonal from the top-left
// corner to the bottom-right one and BackwardDiagonal from the top-right
// corner to the bottom-left one (both diagonals scaled with the rectangle).
enum class TAaLinearGradientMode { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3 };
// How the gradient repeats outside its rectangle: again from Color1, or
// mirrored along the axes named. A linear gradient cannot clamp.
enum class TAaWrapMode { Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4 };

// InvalidParameter for an empty rectangle or the Clamp wrap mode.
TAaStatus AaCreateLinearGradientBrush(const TAaRectF& Rect, TAaArgb Color1, TAaArgb Color2,
                                      TAaLinearGradientMode Mode, TAaWrapMode Wrap, TAaBrush*& Brush);
// Blend factors: at each position (0 to 1 along the gradient, the first 0
// and the last 1) the share of Color2 (0 to 1); between them it changes
// evenly. Count is at least 2.
TAaStatus AaSetLinearGradientBlend(TAaBrush* Brush, const float* Factors, const float* Positions, int Count);

// A gradient over the closed outline of the path's figures: every point of
// the path has a surround colour (white to begin with), the centre point (the
// outline's centroid to begin with) the centre colour (white), and along each
// line from the centre to the outline the colour runs evenly from one to the
// other. Outside the outline the brush paints nothing. InvalidParameter for
// a path of fewer than two points.
TAaStatus AaCreatePathGradientBrush(const TAaPath* Path, TAaBrush*& Brush);
TAaStatus AaSetPathGradientCenterColor(TAaBrush* Brush, TAaArgb Color);
TAaStatus AaSetPathGradientCenterPoint(TAaBrush* Brush, const TAaPointF& Point);
TAaStatus AaGetPathGradientPointCount(const TAaBrush* Brush, int& Count);
// Colours for the first Count points of the path; the last one given goes
// on round the rest. InvalidParameter for no colours or more of them than
// points; otherwise Count is left as the number used.
TAaStatus AaSetPathGradientSurroundColors(TAaBrush* Brush, const TAaArgb* Colors, int& Count);
