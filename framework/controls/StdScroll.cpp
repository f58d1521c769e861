/*
 * Maps the platform's scroll-bar calls and scroll messages onto the scroll bars of a Qt scroll
 * area behind a window handle. BarOf finds the handle's vertical or horizontal bar, and the
 * getters and setters read or move it. They answer zero or false when the handle has no scroll
 * area or Bar names neither axis. ScrollAreaMessage turns WM_VSCROLL and WM_HSCROLL requests into
 * slider actions.
 */
#include "framework/controls/StdScroll.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "framework/controls/internal/StdControlsHost.h"
#include "framework/controls/internal/WindowHost.h"

namespace {

QScrollBar* BarOf(HWND Handle, int Bar) {
  auto* area = Handle ? qobject_cast<QAbstractScrollArea*>(Handle->Widget()) : nullptr;
  if (!area) return nullptr;
  if (Bar == SB_VERT) return area->verticalScrollBar();
  if (Bar == SB_HORZ) return area->horizontalScrollBar();
  return nullptr;
}

}  // namespace

// Answers false for other messages so the caller keeps handling them; a scroll message is marked
// handled with Result 0, even when its code is not one listed below.
bool ScrollAreaMessage(QAbstractScrollArea* Area, TMessage& Message) {
  if (Message.Msg != WM_VSCROLL && Message.Msg != WM_HSCROLL) return false;
  QScrollBar* bar = Message.Msg == WM_VSCROLL ? Area->verticalScrollBar() : Area->horizontalScrollBar();
  switch (LoWord(Message.WParam)) {
    case SB_LINEUP: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case SB_LINEDOWN: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case SB_PAGEUP: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case SB_PAGEDOWN: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case SB_THUMBPOSITION:
    // The high word is read as signed 16 bits, so 0xFFFF sets position -1 rather than 65535.
    case SB_THUMBTRACK: bar->setValue(static_cast<std::int16_t>(HiWord(Message.WParam))); break;
    case SB_TOP: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case SB_BOTTOM: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: break;
  }
  Message.Result = 0;
  return true;
}

int GetScrollPos(HWND Handle, int Bar) {
  QScrollBar* bar = BarOf(Handle, Bar);
  return bar ? bar->value() : 0;
}

// The redraw flag is ignored; answers the position held before the change, or 0 when there is no
// bar.
int SetScrollPos(HWND Handle, int Bar, int Pos, bool) {
  QScrollBar* bar = BarOf(Handle, Bar);
  if (!bar) return 0;
  const int old = bar->value();
  bar->setValue(Pos);
  return old;
}

// The range runs to the last position plus the page less one, as the
// platform counts it.
bool GetScrollInfo(HWND Handle, int Bar, TScrollInfo& Info) {
  QScrollBar* bar = BarOf(Handle, Bar);
  if (!bar) return false;
  if (Info.fMask & SIF_RANGE) {
    Info.nMin = bar->minimum();
    // For example, maximum 90 with page 10 gives nMax 99.
    Info.nMax = bar->maximum() + bar->pageStep() - 1;
  }
  if (Info.fMask & SIF_PAGE) Info.nPage = static_cast<unsigned>(bar->pageStep());
  if (Info.fMask & SIF_POS) Info.nPos = bar->value();
  if (Info.fMask & SIF_TRACKPOS) Info.nTrackPos = bar->sliderPosition();
  return true;
}

// The range and page of a native control follow its content; only the
// position can be set.
int SetScrollInfo(HWND Handle, int Bar, const TScrollInfo& Info, bool) {
  QScrollBar* bar = BarOf(Handle, Bar);
  if (!bar) return 0;
  if (Info.fMask & SIF_POS) bar->setValue(Info.nPos);
  // Answers the position the bar now holds, which Qt clamps into its range and so may differ from
  // nPos.
  return bar->value();
}
