#pragma once
// Framework-internal: the widget style of the wrapped native controls (edit,
// memo, list box, combo box, scroll bar). Qt keeps the text editing and the
// scrolling; their frames, arrows, scroll bars, drop-down button and colours
// are the framework's: the theme parts with themes on, the classic drawing
// calls (the 2-pixel sunken edge) with themes off, at the metrics of a
// 96-dpi Windows desktop. It is the application's style, so no desktop style
// shows through.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QWidget>

#include "framework/graphics/Graphics.h"

class QStyle;

// The style, made once.
QStyle* FrameworkStyle();

// The width of a native control's frame: 2 (the classic sunken edge) or 1
// (the themed border).
int NativeFrameWidth();

// The control's colours on its native widget: Background behind the text,
// Text for it, clGrayText for the text of a disabled control, and the
// selection in clHighlight and clHighlightText.
void ApplyNativeColors(QWidget* Widget, TColor Background, TColor Text);

// Makes a native widget and its parts take the style's metrics again after
// the look was switched: Qt keeps a frame's width and the margins around a
// scroll area's viewport until it hears that the style changed.
void RefreshNativeStyle(QWidget* Widget);
