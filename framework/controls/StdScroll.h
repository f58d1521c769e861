#pragma once
// The scroll bars of the native controls that scroll (the memo and the list
// box): their position and range, and the scroll messages (WM_VSCROLL,
// WM_HSCROLL) those controls answer by scrolling. A window without such
// scroll bars answers 0 and ignores changes.

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// WM_VSCROLL / WM_HSCROLL commands (low word of WParam; SB_THUMBPOSITION
// carries the position in the high word), also EM_SCROLL's.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr int SB_LINELEFT = SB_LINEUP;
constexpr int SB_LINERIGHT = SB_LINEDOWN;

constexpr unsigned SIF_RANGE = 0x0001;
constexpr unsigned SIF_PAGE = 0x0002;
constexpr unsigned SIF_POS = 0x0004;
constexpr unsigned SIF_DISABLENOSCROLL = 0x0008;
constexpr unsigned SIF_TRACKPOS = 0x0010;
constexpr unsigned SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct TScrollInfo {
  unsigned cbSize = sizeof(TScrollInfo);
  unsigned fMask = 0;
  int nMin = 0;
  int nMax = 0;
  unsigned nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

int GetScrollPos(HWND Handle, int Bar);
// Answers the old position.
int SetScrollPos(HWND Handle, int Bar, int Pos, bool Redraw);
bool GetScrollInfo(HWND Handle, int Bar, TScrollInfo& Info);
// Sets what fMask names; answers the new position.
int SetScrollInfo(HWND Handle, int Bar, const TScrollInfo& Info, bool Redraw);
