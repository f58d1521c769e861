// The showroom database: its list, the selected showroom, deletion.

#include "app/Datamodule.h"

void TDMod::LoadShowroomDatabase() {}

void TDMod::ShowSelectedShowroom() {}

void TDMod::DeleteSelectedShowroom() {}

void TDMod::ActShowroomsDeleteExecute(TObject*) {}
