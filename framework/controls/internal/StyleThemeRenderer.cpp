/*
 * Draws theme parts, named by a class name, a part and a state, with the application's current Qt
 * widget style and its standard palette, and reports the size of check-box and radio glyphs from
 * that style's metrics. DrawPart picks a helper by class name. Several helpers turn the 1-based
 * state into a 0-based index: its remainder by four picks normal, hot, pressed or disabled flags
 * through Flags, and its quotient by four picks the variant (checked, mixed, or the arrow's
 * direction). A single renderer, made on the first call, is handed out as a TThemePartRenderer.
 */
#include "framework/controls/internal/StyleThemeRenderer.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleOption>

#include "framework/graphics/Themes.h"
#include "framework/graphics/internal/GraphicsQt.h"

namespace {

// Every drawing helper reaches the style through here, so EnsureGuiApplication runs before each
// QApplication::style() call.
QStyle* Style() {
  EnsureGuiApplication();
  return QApplication::style();
}

// The widget-style flags of the common four states (normal, hot, pressed,
// disabled), counted from 0.
QStyle::State Flags(int index) {
  // Only the remainder counts here; the caller uses the quotient. Index 3 (state 4) gives no flags
  // at all, so the part draws without State_Enabled.
  switch (index % 4) {
    case 1: return QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Raised;
    case 2: return QStyle::State_Enabled | QStyle::State_Sunken;
    case 3: return QStyle::State_None;
    default: return QStyle::State_Enabled | QStyle::State_Raised;
  }
}

void Arrow(QPainter& p, QStyle::PrimitiveElement arrow, const QRect& r, QStyle::State state) {
  QStyleOption option;
  // The arrow is inset by 2 pixels on each side so it sits inside the panel that callers draw
  // first over the full rectangle.
  option.rect = r.adjusted(2, 2, -2, -2);
  option.state = state;
  option.palette = Style()->standardPalette();
  Style()->drawPrimitive(arrow, &option, &p);
}

void Panel(QPainter& p, QStyle::PrimitiveElement panel, const QRect& r, QStyle::State state) {
  QStyleOptionButton option;
  option.rect = r;
  option.state = state;
  option.palette = Style()->standardPalette();
  Style()->drawPrimitive(panel, &option, &p);
}

void DrawButtonPart(QPainter& p, int part, int state, const QRect& r) {
  QStyleOptionButton option;
  option.rect = r;
  option.palette = Style()->standardPalette();
  // Theme states count from 1; a state of 0 or below clamps to index 0, which is the normal look.
  const int index = std::max(0, state - 1);
  switch (part) {
    case BP_PUSHBUTTON:
      // A defaulted push button draws with the normal flags plus the DefaultButton feature, not
      // with the flags its index would give.
      option.state = Flags(state == PBS_DEFAULTED ? 0 : index);
      if (state == PBS_DEFAULTED) option.features |= QStyleOptionButton::DefaultButton;
      Style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p);
      break;
    case BP_RADIOBUTTON:
      // Index 4 to 7 (states 5 to 8) is the checked group; any other group draws unchecked. For
      // example, state 6 gives index 5: hot and on.
      option.state = Flags(index) | (index / 4 == 1 ? QStyle::State_On : QStyle::State_Off);
      Style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &p);
      break;
    case BP_CHECKBOX: {
      const int group = index / 4;
      // Group 2 (states 9 to 12) draws the mixed mark; any group above 2 falls back to off.
      option.state = Flags(index) | (group == 1 ? QStyle::State_On : group == 2 ? QStyle::State_NoChange
                                                                                : QStyle::State_Off);
      Style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p);
      break;
    }
    case BP_GROUPBOX: {
      QStyleOptionFrame frame;
      frame.rect = r;
      frame.palette = option.palette;
      frame.lineWidth = 1;
      frame.state = state == GBS_DISABLED ? QStyle::State_None : QStyle::State_Enabled;
      Style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &p);
      break;
    }
    // Any other button part gets a plain command-button panel.
    default: Panel(p, QStyle::PE_PanelButtonCommand, r, Flags(index));
  }
}

void DrawEditPart(QPainter& p, int state, const QRect& r) {
  QStyleOptionFrame option;
  option.rect = r;
  option.palette = Style()->standardPalette();
  option.lineWidth = 1;
  // Edit states are compared by name, not through Flags; only ETS_DISABLED drops State_Enabled,
  // and a state matching none of these draws as a plain enabled frame.
  option.state = state == ETS_DISABLED ? QStyle::State_None : QStyle::State_Enabled;
  if (state == ETS_HOT) option.state |= QStyle::State_MouseOver;
  if (state == ETS_FOCUSED || state == ETS_SELECTED) option.state |= QStyle::State_HasFocus;
  if (state == ETS_READONLY) option.state |= QStyle::State_ReadOnly;
  Style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p);
}

void DrawScrollPart(QPainter& p, int part, int state, const QRect& r) {
  const int index = std::max(0, state - 1);
  static const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                    QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight};
  switch (part) {
    case SBP_ARROWBTN:
      Panel(p, QStyle::PE_PanelButtonBevel, r, Flags(index));
      // The quotient picks the direction in the order up, down, left, right and wraps after four
      // groups: state 9 gives index 8, group 2, a left arrow.
      Arrow(p, arrows[(index / 4) % 4], r, Flags(index));
      break;
    case SBP_THUMBBTNHORZ:
    case SBP_THUMBBTNVERT: Panel(p, QStyle::PE_PanelButtonBevel, r, Flags(index)); break;
    case SBP_SIZEBOX: {
      QStyleOptionSizeGrip grip;
      grip.rect = r;
      grip.corner = Qt::BottomRightCorner;
      grip.palette = Style()->standardPalette();
      Style()->drawControl(QStyle::CE_SizeGrip, &grip, &p);
      break;
    }
    // Tracks, and any scroll-bar part not listed above, are a flat fill in the palette's midlight
    // colour.
    default: p.fillRect(r, Style()->standardPalette().color(QPalette::Midlight));
  }
}

void DrawTabPart(QPainter& p, int part, int state, const QRect& r) {
  // The pane and the body share one tab-widget frame, always drawn enabled.
  if (part == TABP_PANE || part == TABP_BODY) {
    QStyleOptionTabWidgetFrame frame;
    frame.rect = r;
    frame.palette = Style()->standardPalette();
    frame.lineWidth = 1;
    frame.state = QStyle::State_Enabled;
    Style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p);
    return;
  }
  QStyleOptionTab tab;
  tab.rect = r;
  tab.palette = Style()->standardPalette();
  // Tabs are always drawn as top tabs, whatever side they sit on.
  tab.shape = QTabBar::RoundedNorth;
  tab.state = state == TIS_DISABLED ? QStyle::State_None : QStyle::State_Enabled;
  if (state == TIS_HOT) tab.state |= QStyle::State_MouseOver;
  // A focused tab is also drawn selected, and gets the focus flag on top.
  if (state == TIS_SELECTED || state == TIS_FOCUSED) tab.state |= QStyle::State_Selected;
  if (state == TIS_FOCUSED) tab.state |= QStyle::State_HasFocus;
  Style()->drawControl(QStyle::CE_TabBarTabShape, &tab, &p);
}

void DrawProgressPart(QPainter& p, int part, const QRect& r) {
  if (part == PP_CHUNK || part == PP_CHUNKVERT) {
    p.fillRect(r, Style()->standardPalette().color(QPalette::Highlight));
    return;
  }
  QStyleOptionProgressBar bar;
  bar.rect = r;
  bar.palette = Style()->standardPalette();
  // Only PP_BAR is drawn horizontal. The groove is drawn empty (progress 0 of 100), because the
  // chunks are filled separately above.
  bar.state = QStyle::State_Enabled | (part == PP_BAR ? QStyle::State_Horizontal : QStyle::State_None);
  bar.minimum = 0;
  bar.maximum = 100;
  bar.progress = 0;
  Style()->drawControl(QStyle::CE_ProgressBarGroove, &bar, &p);
}

void DrawStatusPart(QPainter& p, int part, const QRect& r) {
  QStyleOption option;
  option.rect = r;
  option.palette = Style()->standardPalette();
  option.state = QStyle::State_Enabled;
  if (part == SP_GRIPPER) {
    QStyleOptionSizeGrip grip;
    grip.rect = r;
    grip.palette = option.palette;
    grip.corner = Qt::BottomRightCorner;
    Style()->drawControl(QStyle::CE_SizeGrip, &grip, &p);
  } else if (part == SP_PANE || part == SP_GRIPPERPANE) {
    // Widget styles leave status items bare; a pane keeps a thin frame here.
    p.fillRect(r, option.palette.color(QPalette::Window));
    // A pen width of 0 draws a cosmetic one-pixel line; shrinking the rectangle by 1 keeps its
    // right and bottom edges inside r.
    p.setPen(QPen(option.palette.color(QPalette::Mid), 0));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  } else {
    p.fillRect(r, option.palette.color(QPalette::Window));
  }
}

void DrawWindowPart(QPainter& p, int state, const QRect& r) {
  const int index = std::max(0, state - 1);
  Panel(p, QStyle::PE_PanelButtonTool, r, Flags(index));
  const QIcon icon = Style()->standardIcon(QStyle::SP_TitleBarCloseButton);
  // A remainder of 3 (states 4, 8, ...) draws the close icon greyed.
  icon.paint(&p, r.adjusted(2, 2, -2, -2), Qt::AlignCenter, index % 4 == 3 ? QIcon::Disabled : QIcon::Normal);
}

void DrawPart(QPainter& p, const String& cls, int part, int state, const QRect& r) {
  const int index = std::max(0, state - 1);
  if (cls == "BUTTON") DrawButtonPart(p, part, state, r);
  else if (cls == "EDIT") DrawEditPart(p, state, r);
  else if (cls == "COMBOBOX") {
    Panel(p, QStyle::PE_PanelButtonCommand, r, Flags(index));
    Arrow(p, QStyle::PE_IndicatorArrowDown, r, Flags(index));
  } else if (cls == "SPIN") {
    static const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                      QStyle::PE_IndicatorArrowRight, QStyle::PE_IndicatorArrowLeft};
    Panel(p, QStyle::PE_PanelButtonBevel, r, Flags(index));
    // The part is clamped to 1..4 and picks up, down, right, left in that order, so a part of 0 or
    // less draws an up arrow and a part of 5 or more draws a left one.
    Arrow(p, arrows[std::clamp(part, 1, 4) - 1], r, Flags(index));
  } else if (cls == "SCROLLBAR") DrawScrollPart(p, part, state, r);
  else if (cls == "TAB") DrawTabPart(p, part, state, r);
  else if (cls == "PROGRESS") DrawProgressPart(p, part, r);
  else if (cls == "STATUS") DrawStatusPart(p, part, r);
  else if (cls == "WINDOW") DrawWindowPart(p, state, r);
  else if (cls == "TOOLBAR") {
    // A toolbar button in its normal state draws nothing, leaving the bar's own background; hot,
    // pressed and disabled states get a tool panel.
    if (index % 4 != 0) Panel(p, QStyle::PE_PanelButtonTool, r, Flags(index));
  } else if (cls == "HEADER") {
    QStyleOptionHeader header;
    header.rect = r;
    header.palette = Style()->standardPalette();
    header.state = Flags(index);
    Style()->drawControl(QStyle::CE_HeaderSection, &header, &p);
  } else {
    // Any class name not handled above is filled with the palette's button colour.
    p.fillRect(r, Style()->standardPalette().color(QPalette::Button));
  }
}

TSize GlyphSize(bool radio) {
  QStyle* style = Style();
  // Radio glyphs use the style's exclusive-indicator metrics; check boxes use the plain indicator
  // metrics.
  if (radio)
    return {style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth),
            style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight)};
  return {style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight)};
}

class TStyleThemeRenderer : public TThemePartRenderer {
public:
  void DrawPart(QPainter& Painter, const String& ClassName, int Part, int State, const QRect& R) override {
    ::DrawPart(Painter, ClassName, Part, State, R);
  }
  // Always reports success, since the style always answers these metrics.
  bool GlyphSize(bool Radio, TSize& Result) override {
    Result = ::GlyphSize(Radio);
    return true;
  }
};

}  // namespace

// A function-local static, made on the first call and then shared by every caller.
TThemePartRenderer* StyleThemeRenderer() {
  static TStyleThemeRenderer renderer;
  return &renderer;
}
