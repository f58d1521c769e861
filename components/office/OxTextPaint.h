#pragma once
// Caption drawing of the Office painters: antialiased through the drawing
// library for scalable screen fonts, plain text otherwise, with trimming to
// the room there is.

#include "components/office/OxGDIP.h"
#include "framework/graphics/Graphics.h"

enum class TAntiAlias { aaNone, aaClearType, aaAntiAlias };
// Left, right or centred.
enum class TTextAlign { taLeft, taRight, taCenter };

// The drawing library's style (bold, italic, underline) of Font.
int GdipFontStyle(const TFont* Font);
// ClearType's hint, or grid-fitted antialiasing.
TAaTextRenderingHint TextRenderingHintOf(TAntiAlias AntiAlias);

// One caption trimmed to Layout's width: when it does not fit (and Ellipsis
// is on or WordWrap off) it loses characters from its end, followed by
// "..." with Ellipsis. TextRect receives the measured box; nothing is drawn
// unless Draw. GdiFormat is used where the text cannot go antialiased.
void DrawTrimmedText(TCanvas* Canvas, TTextAlign Alignment, unsigned GdiFormat, TRect& TextRect, bool WordWrap,
                     bool Ellipsis, TAntiAlias AntiAlias, bool Draw, bool Enabled, const TFont* Font,
                     const String& Text, const TGPRectF& Layout);
// Measures a caption in Layout into TextRect and, when Draw, writes it
// centred down the layout and aligned across it, in Font: its colour, or
// grey when not Enabled.
void DrawAntiAliasText(TCanvas* Canvas, TTextAlign Alignment, const TGPRectF& Layout, TRect& TextRect,
                       TAntiAlias AntiAlias, bool Draw, bool Enabled, const TFont* Font, const String& Text);
