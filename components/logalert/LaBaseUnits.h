#pragma once
// What the log, alert and download components set up when the program starts
// and undo when it ends: the (always empty) registry of property engines, the
// wrap around WM_PRINTCLIENT, the screen's four drag cursor slots, the library
// units' start-up values and records, and the grabber classes.

#include "framework/core/Classes.h"

// A list that frees the objects it holds.
class TLaAppStoragePropertyEngineList : public TObjectList<TObject> {};

// The process's one registry; null before StartLogAlertComponents and after
// StopLogAlertComponents.
TLaAppStoragePropertyEngineList* PropertyEngineRegistry();

// Cursor ids the components use for dragging.
constexpr int crLaMultiDrag1 = 100, crLaDrag = 101, crLaMultiDrag2 = 102, crLaMultiDrag3 = 103;

void StartLogAlertComponents();
void StopLogAlertComponents();
