#pragma once
// Free painting, window, keyboard and shell routines of the log, alert and
// download components.

#include <cstdint>

#include "components/logalert/LaTypes.h"
#include "framework/graphics/Graphics.h"
#include "framework/core/Interfaces.h"

// The desktop without panels and task bars (the whole screen when unknown).
void GetDesktopWorkArea(TRect& Rect);
// Colour bands from StartColor to EndColor; Direction 0 top to bottom, 1
// bottom to top, 2 left to right, 3 right to left; Colors is the number of
// bands wanted.
void GradientFillRect(TCanvas* Canvas, const TRect& Rect, TColor StartColor, TColor EndColor, int Direction,
                      std::uint8_t Colors);
// True when the active window belongs to this program's GUI thread.
bool IsActiveWindowOfThisThread();
// Copies the font attributes Options does not preserve, when hoFollowFont is set.
void ApplyTrackFontOptions(TFont* Font, const TFont* SourceFont, TLaTrackFontOptions Options);
int CanvasTextHeight(TCanvas* Canvas);
bool IsKeyPressed(int VirtualKey);
bool OpenWithShell(const String& FileName);
int RectSpanX(const TRect& Rect);
int RectSpanY(const TRect& Rect);
// DrawText on the canvas, never changing the text (DT_MODIFYSTRING removed).
int CanvasDrawText(TCanvas* Canvas, const String& Text, int Length, TRect& Rect, unsigned Flags);
int CanvasDrawTextBuffer(TCanvas* Canvas, const String& Buffer, int Length, TRect& Rect, unsigned Flags);
bool SameGuid(const TGUID& A, const TGUID& B);
