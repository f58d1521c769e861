// Showroom packages: creating and importing them.

#include "app/Datamodule.h"

void TDMod::ActShowroomsCreatePkgExecute(TObject*) {}

void TDMod::ActShowroomsImportPkgExecute(TObject*) {}
