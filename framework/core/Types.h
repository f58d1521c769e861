/*
 * Plain value types for points, sizes and rectangles, plus free helpers that either build one from
 * coordinates or change a rectangle in place through a reference. IntersectRect and UnionRect
 * write their result into dest and report through the return value whether it is non-empty. Every
 * helper keeps the half-open rule, so widths come out as plain differences.
 */
#pragma once
// Points, sizes and rectangles as the framework keeps them: a rectangle's
// Right and Bottom are exclusive (Width = Right - Left).

#include <algorithm>

#include "framework/core/CoreLayer.h"

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  TPoint TopLeft() const { return {Left, Top}; }
  TPoint BottomRight() const { return {Right, Bottom}; }
  // A width or height of zero or less counts as empty; Rect(5, 0, 5, 10) is empty because its
  // width is 0.
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // Half-open test: for Rect(0, 0, 10, 10) the point (9, 9) is inside, while (10, 5) is not.
  bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int X, int Y) { return {X, Y}; }
inline TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }
// Bounds(2, 3, 4, 5) gives Right 6 and Bottom 8, so Width() returns 4 again.
inline TRect Bounds(int Left, int Top, int Width, int Height) { return {Left, Top, Left + Width, Top + Height}; }
inline bool PtInRect(const TRect& r, const TPoint& p) { return r.Contains(p); }

// Each side moves outward by dx or dy, so the width grows by 2 * dx; a negative dx shrinks the
// rectangle.
inline void InflateRect(TRect& r, int dx, int dy) {
  r.Left -= dx;
  r.Top -= dy;
  r.Right += dx;
  r.Bottom += dy;
}

inline void OffsetRect(TRect& r, int dx, int dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}

// Answers false and an empty rectangle when the two do not overlap.
inline bool IntersectRect(TRect& dest, const TRect& a, const TRect& b) {
  dest = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  if (dest.IsEmpty()) {
    dest = {};
    return false;
  }
  return true;
}

inline bool UnionRect(TRect& dest, const TRect& a, const TRect& b) {
  // An empty input is skipped rather than merged, so an all-zero rectangle does not stretch the
  // union to the origin; the result is false only when both inputs are empty.
  if (a.IsEmpty()) dest = b;
  else if (b.IsEmpty()) dest = a;
  else dest = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
  return !dest.IsEmpty();
}
