#pragma once
// Text on the antialiased drawing surface: font families, fonts, string
// formats, and drawing and measuring text laid out in a rectangle.

#include "framework/graphics/AntiAliased.h"
#include "framework/graphics/GraphicsLayer.h"

struct TAaFontFamily;
struct TAaFont;
struct TAaStringFormat;

// A family by name: an installed one, or a Windows family that stands for one
// (the screen's font names). FontFamilyNotFound for any other name.
TAaStatus AaCreateFontFamily(const String& Name, TAaFontFamily*& Family);
TAaStatus AaDeleteFontFamily(TAaFontFamily* Family);

// Font styles, combined with or.
constexpr int AaFontStyleRegular = 0, AaFontStyleBold = 1, AaFontStyleItalic = 2, AaFontStyleUnderline = 4,
              AaFontStyleStrikeout = 8;

// A font of the family, its em EmSize long in Unit.
TAaStatus AaCreateFont(const TAaFontFamily* Family, float EmSize, int Style, TAaUnit Unit, TAaFont*& Font);
TAaStatus AaDeleteFont(TAaFont* Font);

// Where lines go across the layout rectangle (Alignment) and where the block
// of lines goes down it (line alignment).
enum class TAaStringAlignment { Near = 0, Center = 1, Far = 2 };
// What a line that does not fit loses: with None it runs on (and is
// clipped); Character and Word end it at the last character or word that
// fits; the Ellipsis kinds end it with "..." after the last character or
// word, or keep the end of a path (after its last separator) and shorten
// what comes before it.
enum class TAaStringTrimming { None = 0, Character = 1, Word = 2, EllipsisCharacter = 3, EllipsisWord = 4,
                               EllipsisPath = 5 };
// "&": None shows it as it is; Show and Hide take it out of the text (an
// "&&" is one "&"), Show underlining the character after it.
enum class TAaHotkeyPrefix { None = 0, Show = 1, Hide = 2 };

// Format flags: NoWrap keeps each line of the text on one line; NoClip lets
// the text show outside the layout rectangle. Other flags are ignored.
constexpr int AaStringFormatNoWrap = 0x1000, AaStringFormatNoClip = 0x4000;

// Near alignment both ways, Character trimming and no hotkey prefix to begin
// with. The language does not change anything.
TAaStatus AaCreateStringFormat(int Flags, int Language, TAaStringFormat*& Format);
TAaStatus AaDeleteStringFormat(TAaStringFormat* Format);
TAaStatus AaSetStringFormatAlign(TAaStringFormat* Format, TAaStringAlignment Alignment);
TAaStatus AaSetStringFormatLineAlign(TAaStringFormat* Format, TAaStringAlignment Alignment);
TAaStatus AaSetStringFormatTrimming(TAaStringFormat* Format, TAaStringTrimming Trimming);
TAaStatus AaSetStringFormatHotkeyPrefix(TAaStringFormat* Format, TAaHotkeyPrefix Prefix);

// Text laid out in Layout: lines break at line feeds and carriage returns (a
// pair of them is one break) and, unless NoWrap, between words where a line
// would be wider than the layout (a word wider than that is broken too). A
// layout width or height of 0 sets no bound that way: the lines are then
// aligned about Layout's X or Y. Lines that do not fit the layout's height
// are left out (the first one always stays), the last one shown trimmed.
//
// Length is the number of bytes of Text to use, -1 for all of it. A null
// format is the one AaCreateStringFormat(0, 0) makes.
TAaStatus AaDrawString(TAaGraphics* Graphics, const String& Text, int Length, const TAaFont* Font,
                       const TAaRectF& Layout, const TAaStringFormat* Format, const TAaBrush* Brush);
// The box the laid-out lines take (where they would be drawn); how many
// characters of the text and how many lines were laid out, when asked.
TAaStatus AaMeasureString(TAaGraphics* Graphics, const String& Text, int Length, const TAaFont* Font,
                          const TAaRectF& Layout, const TAaStringFormat* Format, TAaRectF& Bounds,
                          int* CodepointsFitted = nullptr, int* LinesFilled = nullptr);
