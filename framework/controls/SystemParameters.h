#pragma once
// The desktop settings a program may read and change. The framework knows
// the menu animation switch: its menus never animate, so the switch reads
// off until the program sets it; a change is kept for the run and changes
// nothing on the screen, and no user profile is written.

#include "framework/controls/ControlsLayer.h"

constexpr unsigned SPI_GETMENUANIMATION = 0x1002;
constexpr unsigned SPI_SETMENUANIMATION = 0x1003;
constexpr unsigned SPIF_UPDATEINIFILE = 0x01;
constexpr unsigned SPIF_SENDCHANGE = 0x02;

// SPI_GETMENUANIMATION writes the switch into the bool PvParam points at;
// SPI_SETMENUANIMATION takes the switch as PvParam itself (null: off).
// Answers false for a setting it does not know and for a read without a
// place to write to.
bool SystemParametersInfo(unsigned Action, unsigned Param, void* PvParam, unsigned WinIni);
