/*
 * Supplies the look of native-style widgets: a proxy over Qt's Fusion style that changes
 * scroll-bar and frame metrics and some combo-box hints, and draws field frames, scroll bars and
 * combo boxes itself. Each drawing helper binds a temporary TCanvas to Qt's painter. It then draws
 * through the theme services when themes are enabled, or through the classic frame-control and
 * edge routines when they are not. The frame width, the cursor-free metrics and the sub-control
 * rectangles are worked out again on each call, so they follow the current theme and system
 * metrics. FrameworkStyle hands out one shared style instance. ApplyNativeColors and
 * RefreshNativeStyle set a widget's palette and make it and its descendants pick up style changes.
 */
#include "framework/controls/internal/FrameworkStyle.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

#include "framework/controls/SystemMetrics.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"
#include "framework/graphics/internal/GraphicsQt.h"

namespace {

// The shortest thumb in pixels. It is reported as PM_ScrollBarSliderMin and is also the floor that
// ScrollBarRect puts on the thumb length.
constexpr int kMinThumb = 8;

// Asked on every call rather than cached, so a theme switch changes the next paint.
bool Themed() { return ThemeServices()->ThemesEnabled(); }

// Runs Draw with a canvas that paints through the painter.
template <class F>
void WithCanvas(QPainter* Painter, F&& Draw) {
  TCanvas canvas;
  BindCanvasPainter(canvas, Painter);
  // The canvas is unbound on both the normal and the exceptional path, so it never outlives the
  // painter while still bound to it.
  try {
    Draw(&canvas);
  } catch (...) {
    UnbindCanvasPainter(canvas);
    throw;
  }
  UnbindCanvasPainter(canvas);
}

void DrawThemePart(QPainter* Painter, const char* ClassName, int Part, int State, const QRect& R) {
  WithCanvas(Painter, [&](TCanvas* Canvas) { ThemeServices()->DrawElement(Canvas, {ClassName, Part, State}, FromQRect(R)); });
}

void DrawClassicFrame(QPainter* Painter, const QRect& R, unsigned Type, unsigned State) {
  WithCanvas(Painter, [&](TCanvas* Canvas) {
    TRect r = FromQRect(R);
    DrawFrameControl(Canvas, r, Type, State);
  });
}

void DrawClassicEdge(QPainter* Painter, const QRect& R, unsigned Edge, unsigned Flags) {
  WithCanvas(Painter, [&](TCanvas* Canvas) {
    TRect r = FromQRect(R);
    DrawEdge(Canvas, r, Edge, Flags);
  });
}

// The frame of an edit, memo, list box or combo box; the inside is left to
// the caller.
void DrawFieldFrame(QPainter* Painter, const QRect& R, bool Enabled) {
  // Classic drawing paints a sunken edge over the whole rectangle. Themed drawing clips to the
  // one-pixel ring at the border, so only the outline of the themed edit element lands; for
  // example, a 100x20 R leaves the inner 98x18 untouched for the caller's fill.
  if (!Themed()) return DrawClassicEdge(Painter, R, EDGE_SUNKEN, BF_RECT);
  Painter->save();
  Painter->setClipRegion(QRegion(R) - QRegion(R.adjusted(1, 1, -1, -1)), Qt::IntersectClip);
  DrawThemePart(Painter, "EDIT", EP_EDITTEXT, Enabled ? ETS_NORMAL : ETS_DISABLED, R);
  // Restoring also drops the ring clip, so later drawing by the caller is not confined to the
  // border.
  Painter->restore();
}

// The classic scroll-bar track: a dither of the face and highlight colours,
// darker while pressed.
void DrawClassicTrack(QPainter* Painter, const QRect& R, bool Pressed) {
  FillDither(*Painter, R, ToQColor(clBtnHighlight), ToQColor(Pressed ? cl3DDkShadow : clBtnFace));
}

// 0 normal, 1 hot, 2 pressed, 3 disabled: of one sub-control.
int SubControlState(const QStyleOptionComplex& Option, QStyle::SubControl Control) {
  // Disabled wins over everything else. A sub-control that is not the active one reads as normal
  // even while the bar is pressed. These numbers are added to the themes' NORMAL state constants
  // below, so their order matters.
  if (!(Option.state & QStyle::State_Enabled)) return 3;
  if (!(Option.activeSubControls & Control)) return 0;
  if (Option.state & QStyle::State_Sunken) return 2;
  return (Option.state & QStyle::State_MouseOver) ? 1 : 0;
}

class TFrameworkStyle : public QProxyStyle {
public:
  // Fusion draws and measures everything this class does not override.
  TFrameworkStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override {
    switch (Metric) {
      // Scroll-bar thickness follows the system's vertical scroll-bar width, and the combo drop
      // button in ComboRect uses the same width.
      case PM_ScrollBarExtent: return GetSystemMetrics(SM_CXVSCROLL);
      case PM_ScrollBarSliderMin: return kMinThumb;
      case PM_DefaultFrameWidth:
      // 1 pixel when themed and 2 when classic, matching the frames DrawFieldFrame paints.
      case PM_ComboBoxFrameWidth: return NativeFrameWidth();
      default: return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
  }

  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    switch (Hint) {
      // The list drops down below the combo box (above without room), in a
      // plain one-pixel frame.
      case SH_ComboBox_Popup: return 0;
      case SH_ComboBox_PopupFrameStyle: return QFrame::Box | QFrame::Plain;
      case SH_ComboBox_ListMouseTracking: return 1;
      // Scroll bars open no context menu of their own.
      case SH_ScrollBar_ContextMenu: return 0;
      // The frame surrounds the whole scroll view, including its scroll bars, not just the
      // contents.
      case SH_ScrollView_FrameOnlyAroundContents: return 0;
      default: return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
  }

  void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override {
    const bool enabled = Option->state & State_Enabled;
    switch (Element) {
      case PE_PanelLineEdit: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(Option);
        // A frame option with no line width counts as a frameless edit: the base is filled edge to
        // edge and no frame is drawn. Otherwise the fill is inset by the frame width, and the
        // frame is painted around it.
        const int width = frame && frame->lineWidth > 0 ? NativeFrameWidth() : 0;
        Painter->fillRect(Option->rect.adjusted(width, width, -width, -width), Option->palette.brush(QPalette::Base));
        if (width > 0) DrawFieldFrame(Painter, Option->rect, enabled);
        return;
      }
      case PE_FrameLineEdit:
      case PE_Frame: return DrawFieldFrame(Painter, Option->rect, enabled);
      default: return QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
    }
  }

  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override {
    if (Element == CE_ComboBoxLabel) return DrawComboLabel(Option, Painter, Widget);
    QProxyStyle::drawControl(Element, Option, Painter, Widget);
  }

  void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                          const QWidget* Widget) const override {
    // Falls through to Fusion unless the option really is a slider option for a scroll bar.
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(Option); bar && Control == CC_ScrollBar)
      return DrawScrollBar(*bar, Painter, Widget);
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(Option); combo && Control == CC_ComboBox)
      return DrawComboBox(*combo, Painter, Widget);
    QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
  }

  QRect subControlRect(ComplexControl Control, const QStyleOptionComplex* Option, SubControl Sub,
                       const QWidget* Widget) const override {
    // visualRect mirrors the rectangle for right-to-left layouts, since ScrollBarRect always
    // measures from the left or top.
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(Option); bar && Control == CC_ScrollBar)
      return visualRect(bar->direction, bar->rect, ScrollBarRect(*bar, Sub));
    // The popup's rectangle is still placed by Fusion; every other combo part comes from
    // ComboRect.
    if (Control == CC_ComboBox && Sub != SC_ComboBoxListBoxPopup) return ComboRect(Option->rect, Sub);
    return QProxyStyle::subControlRect(Control, Option, Sub, Widget);
  }

private:
  // --- scroll bars: an arrow button at each end, the thumb in the track ---

  static QRect ScrollBarRect(const QStyleOptionSlider& Bar, SubControl Sub) {
    const bool horizontal = Bar.orientation == Qt::Horizontal;
    const int length = horizontal ? Bar.rect.width() : Bar.rect.height();
    // On a bar shorter than two full buttons, each button takes half its length, leaving a track
    // of 0 or 1 pixel.
    const int button = std::min(horizontal ? Bar.rect.height() : Bar.rect.width(), length / 2);
    const int track = length - 2 * button;
    const int range = Bar.maximum - Bar.minimum;
    // The product is taken in long long so a large pageStep times the track cannot overflow int.
    // Example: track 166, range 100, pageStep 20 gives 20*166/120 = 27 pixels. A range of 0 gives
    // no thumb.
    int thumb = range > 0 ? std::max(static_cast<int>(static_cast<long long>(Bar.pageStep) * track /
                                                      std::max(range + Bar.pageStep, 1)),
                                     kMinThumb)
                          : 0;
    // A thumb that cannot fit (for example, the 8-pixel minimum on a 1-pixel track) is dropped;
    // both page areas then span the whole groove.
    if (thumb > track) thumb = 0;
    // The thumb moves over track minus thumb pixels, starting just past the first button. At
    // sliderPosition equal to minimum (and not upside down) it sits at offset button.
    const int thumbStart =
        button + sliderPositionFromValue(Bar.minimum, Bar.maximum, Bar.sliderPosition, track - thumb, Bar.upsideDown);
    int from = 0, to = 0;
    switch (Sub) {
      case SC_ScrollBarSubLine: to = button; break;
      case SC_ScrollBarAddLine: from = length - button, to = length; break;
      case SC_ScrollBarSubPage: from = button, to = thumb > 0 ? thumbStart : button; break;
      case SC_ScrollBarAddPage: from = thumb > 0 ? thumbStart + thumb : button, to = length - button; break;
      case SC_ScrollBarSlider: from = thumbStart, to = thumbStart + thumb; break;
      case SC_ScrollBarGroove: from = button, to = length - button; break;
      default: return {};
    }
    const QRect r = Bar.rect;
    return horizontal ? QRect(r.left() + from, r.top(), to - from, r.height())
                      : QRect(r.left(), r.top() + from, r.width(), to - from);
  }

  void DrawScrollBar(const QStyleOptionSlider& Bar, QPainter* Painter, const QWidget* Widget) const {
    const bool horizontal = Bar.orientation == Qt::Horizontal;
    QStyleOptionSlider bar = Bar;
    // A bar with no range is drawn as disabled, so every sub-control state becomes 3.
    if (Bar.maximum == Bar.minimum) bar.state &= ~State_Enabled;
    auto rect = [&](SubControl Sub) { return subControlRect(CC_ScrollBar, &bar, Sub, Widget); };
    const int subLine = SubControlState(bar, SC_ScrollBarSubLine), addLine = SubControlState(bar, SC_ScrollBarAddLine);
    const int subPage = SubControlState(bar, SC_ScrollBarSubPage), addPage = SubControlState(bar, SC_ScrollBarAddPage);
    const QRect thumb = rect(SC_ScrollBarSlider);
    if (Themed()) {
      DrawThemePart(Painter, "SCROLLBAR", SBP_ARROWBTN, (horizontal ? ABS_LEFTNORMAL : ABS_UPNORMAL) + subLine,
                    rect(SC_ScrollBarSubLine));
      DrawThemePart(Painter, "SCROLLBAR", SBP_ARROWBTN, (horizontal ? ABS_RIGHTNORMAL : ABS_DOWNNORMAL) + addLine,
                    rect(SC_ScrollBarAddLine));
      DrawThemePart(Painter, "SCROLLBAR", horizontal ? SBP_LOWERTRACKHORZ : SBP_LOWERTRACKVERT, TS_NORMAL + subPage,
                    rect(SC_ScrollBarSubPage));
      DrawThemePart(Painter, "SCROLLBAR", horizontal ? SBP_UPPERTRACKHORZ : SBP_UPPERTRACKVERT, TS_NORMAL + addPage,
                    rect(SC_ScrollBarAddPage));
      // Without a thumb, the two page areas already cover the groove, so nothing more is drawn.
      if (thumb.isEmpty()) return;
      DrawThemePart(Painter, "SCROLLBAR", horizontal ? SBP_THUMBBTNHORZ : SBP_THUMBBTNVERT,
                    TS_NORMAL + SubControlState(bar, SC_ScrollBarSlider), thumb);
      // The gripper is drawn only on a thumb at least 16 pixels long.
      if ((horizontal ? thumb.width() : thumb.height()) >= 16)
        DrawThemePart(Painter, "SCROLLBAR", horizontal ? SBP_GRIPPERHORZ : SBP_GRIPPERVERT, TS_NORMAL, thumb);
      return;
    }
    // Pressed (2) is drawn pushed and flat, and disabled (3) is drawn inactive; hot has no classic
    // look.
    auto arrow = [&](QRect R, unsigned Kind, int State) {
      DrawClassicFrame(Painter, R, DFC_SCROLL, Kind | (State == 2 ? DFCS_PUSHED | DFCS_FLAT : 0u) |
                                                   (State == 3 ? DFCS_INACTIVE : 0u));
    };
    arrow(rect(SC_ScrollBarSubLine), horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP, subLine);
    arrow(rect(SC_ScrollBarAddLine), horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN, addLine);
    DrawClassicTrack(Painter, rect(SC_ScrollBarSubPage), subPage == 2);
    DrawClassicTrack(Painter, rect(SC_ScrollBarAddPage), addPage == 2);
    if (!thumb.isEmpty()) DrawClassicEdge(Painter, thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }

  // --- combo boxes: the field frame with the drop button inside it ---

  static QRect ComboRect(const QRect& R, SubControl Sub) {
    const int frame = NativeFrameWidth();
    // The button is no wider than the system scroll width and never negative when R is narrower
    // than its frame.
    const int buttonWidth = std::min(GetSystemMetrics(SM_CXVSCROLL), std::max(R.width() - 2 * frame, 0));
    // The button sits inside the frame, flush with its right edge. Example: R at (0,0) sized
    // 100x21, frame 2 and scroll width 17 give a button at x 81, y 2, 17x17; the edit field is
    // then x 3, y 3, 77 wide and 15 high.
    const QRect button(R.right() - frame - buttonWidth + 1, R.top() + frame, buttonWidth, R.height() - 2 * frame);
    switch (Sub) {
      case SC_ComboBoxArrow: return button;
      case SC_ComboBoxEditField:
        return QRect(R.left() + frame + 1, R.top() + frame + 1, std::max(button.left() - R.left() - frame - 2, 0),
                     std::max(R.height() - 2 * frame - 2, 0));
      default: return R;
    }
  }

  void DrawComboBox(const QStyleOptionComboBox& Combo, QPainter* Painter, const QWidget*) const {
    const bool enabled = Combo.state & State_Enabled;
    const int frame = NativeFrameWidth();
    // The inside is filled before the frame so the frame stays on top of it.
    Painter->fillRect(Combo.rect.adjusted(frame, frame, -frame, -frame),
                      Combo.palette.brush(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    DrawFieldFrame(Painter, Combo.rect, enabled);
    const QRect button = ComboRect(Combo.rect, SC_ComboBoxArrow);
    int state = SubControlState(Combo, SC_ComboBoxArrow);
    // While the list is open (State_On), the drop button is shown pressed, whatever the mouse is
    // doing.
    if (enabled && (Combo.state & State_On)) state = 2;
    if (Themed()) DrawThemePart(Painter, "COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL + state, button);
    else
      DrawClassicFrame(Painter, button, DFC_SCROLL,
                       DFCS_SCROLLCOMBOBOX | (state == 2 ? DFCS_PUSHED | DFCS_FLAT : 0u) | (state == 3 ? DFCS_INACTIVE : 0u));
  }

  // The text of a drop-down list: on the selection colour while focused.
  void DrawComboLabel(const QStyleOption* Option, QPainter* Painter, const QWidget* Widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(Option);
    if (!combo || combo->editable) return QProxyStyle::drawControl(CE_ComboBoxLabel, Option, Painter, Widget);
    const QRect field = ComboRect(combo->rect, SC_ComboBoxEditField);
    const bool enabled = combo->state & State_Enabled;
    // The highlight appears only when the combo is enabled and focused with its list closed.
    const bool selected = enabled && (combo->state & State_HasFocus) && !(combo->state & State_On);
    if (selected) Painter->fillRect(field, combo->palette.brush(QPalette::Highlight));
    Painter->save();
    Painter->setPen(combo->palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                         selected ? QPalette::HighlightedText : QPalette::Text));
    Painter->drawText(field.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, combo->currentText);
    Painter->restore();
    // The focus rectangle is drawn after the restore, over the highlighted field.
    if (selected) WithCanvas(Painter, [&](TCanvas* Canvas) { Canvas->DrawFocusRect(FromQRect(field)); });
  }
};

}  // namespace

QStyle* FrameworkStyle() {
  // Created on the first call and never deleted here. Every caller gets the same instance.
  static TFrameworkStyle* style = new TFrameworkStyle;
  return style;
}

int NativeFrameWidth() { return Themed() ? 1 : 2; }

void ApplyNativeColors(QWidget* Widget, TColor Background, TColor Text) {
  QPalette palette = Widget->palette();
  // All three colour groups get the same colours, except that disabled text always uses clGrayText
  // whatever Text is.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, ToQColor(Background));
    palette.setColor(group, QPalette::Text, ToQColor(group == QPalette::Disabled ? clGrayText : Text));
    palette.setColor(group, QPalette::Highlight, ToQColor(clHighlight));
    palette.setColor(group, QPalette::HighlightedText, ToQColor(clHighlightText));
    palette.setColor(group, QPalette::Window, ToQColor(clBtnFace));
    palette.setColor(group, QPalette::WindowText, ToQColor(group == QPalette::Disabled ? clGrayText : Text));
  }
  Widget->setPalette(palette);
}

void RefreshNativeStyle(QWidget* Widget) {
  QEvent change(QEvent::StyleChange);
  QApplication::sendEvent(Widget, &change);
  // findChildren searches recursively, so every descendant widget gets the StyleChange and
  // re-reads the metrics before the geometry is recomputed and the widget repainted.
  for (QWidget* part : Widget->findChildren<QWidget*>()) QApplication::sendEvent(part, &change);
  Widget->updateGeometry();
  Widget->update();
}
