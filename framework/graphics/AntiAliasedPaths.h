#pragma once
// Paths and regions of the antialiased drawing surface. A path is a list of
// figures, each a run of points joined by lines and cubic Bézier curves,
// open or closed; a region is an area made of rectangles and paths.

#include "framework/graphics/AntiAliased.h"
#include "framework/graphics/GraphicsLayer.h"

// Which parts of overlapping figures are inside: Alternate counts crossings
// (odd is inside), Winding counts directions (non-zero is inside).
enum class TAaFillMode { Alternate = 0, Winding = 1 };

TAaStatus AaCreatePath(TAaFillMode FillMode, TAaPath*& Path);
TAaStatus AaDeletePath(TAaPath* Path);

// Lines, arcs and curves go on the current figure (joined to its last point
// by a line); after a close or a start a new figure begins.
TAaStatus AaAddPathLine(TAaPath* Path, float X1, float Y1, float X2, float Y2);
// The part of the ellipse in (X, Y, Width, Height) from StartAngle over
// SweepAngle degrees, clockwise on screen from the positive x axis (angles
// of the ray from the ellipse's centre); a sweep is at most a full turn.
TAaStatus AaAddPathArc(TAaPath* Path, float X, float Y, float Width, float Height, float StartAngle,
                       float SweepAngle);
TAaStatus AaAddPathBezier(TAaPath* Path, float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4,
                          float Y4);
// Closed figures of their own: an ellipse starting at its rightmost point
// and going clockwise (13 points), a rectangle (4 points).
TAaStatus AaAddPathEllipse(TAaPath* Path, float X, float Y, float Width, float Height);
TAaStatus AaAddPathRectangle(TAaPath* Path, float X, float Y, float Width, float Height);
// Closes the current figure (a line back to its first point) or ends it open.
TAaStatus AaClosePathFigure(TAaPath* Path);
TAaStatus AaStartPathFigure(TAaPath* Path);

TAaStatus AaGetPathPointCount(const TAaPath* Path, int& Count);
TAaStatus AaGetPathBounds(const TAaPath* Path, TAaRectF& Bounds);
// Whether the point lies inside the path's figures (each taken closed).
TAaStatus AaIsVisiblePathPoint(const TAaPath* Path, float X, float Y, bool& Visible);

// Regions: everything, a rectangle, or the inside of a path (a copy: the
// path may go afterwards).
TAaStatus AaCreateRegion(TAaRegion*& Region);
TAaStatus AaCreateRegionRect(const TAaRectF& Rect, TAaRegion*& Region);
TAaStatus AaCreateRegionPath(const TAaPath* Path, TAaRegion*& Region);
TAaStatus AaDeleteRegion(TAaRegion* Region);

// Region becomes Region (Mode) the other area: Replace takes the other,
// Exclude removes it, Complement takes what of it lies outside Region.
TAaStatus AaCombineRegionRect(TAaRegion* Region, const TAaRectF& Rect, TAaCombineMode Mode);
TAaStatus AaCombineRegionPath(TAaRegion* Region, const TAaPath* Path, TAaCombineMode Mode);
TAaStatus AaCombineRegionRegion(TAaRegion* Region, const TAaRegion* Other, TAaCombineMode Mode);

TAaStatus AaGetRegionBounds(const TAaRegion* Region, TAaRectF& Bounds);
TAaStatus AaIsVisibleRegionPoint(const TAaRegion* Region, float X, float Y, bool& Visible);
