// The per-mod settings file and its save action.

#include "app/Datamodule.h"

void TDMod::ActFileSaveModSettingsExecute(TObject*) {}
