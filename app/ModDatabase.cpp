// The mod scan and the mod database.

#include "app/Datamodule.h"

void TDMod::ScanMods() {}

void TDMod::DeleteModDatabaseFolder(const String&) {}

void TDMod::ShowSelectedMod() {}

void TDMod::ActModsScanExecute(TObject*) {}
