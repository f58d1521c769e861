// The action handlers of help and tools, the log writer and the tray icon.

#include "app/Datamodule.h"

void TDMod::WriteLog(int, const String&, const String&) {}

void TDMod::ActHelpTopicsExecute(TObject*) {}

void TDMod::ActHelpRFReadmeExecute(TObject*) {}

void TDMod::ActHelpRFManualExecute(TObject*) {}

void TDMod::ActHelpFWallGuideExecute(TObject*) {}

void TDMod::ActRFConfigExecute(TObject*) {}

void TDMod::ActRFBrowseDirExecute(TObject*) {}

void TDMod::ActFileLaunchTelemetryExecute(TObject*) {}

void TDMod::TrayIconMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
