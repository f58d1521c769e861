// The showroom database: its list, the selected showroom, deletion.

#include "app/ShowroomDatabase.h"

#include "app/Datamodule.h"
#include "app/Main.h"

String ShowroomDatabaseFile(const String& DataStorePath) { return DataStorePath + "db/showrooms.dat"; }

String ShowroomsFolder(const String& DataStorePath) { return DataStorePath + "db/showrooms/"; }

String ShowroomFolder(const String& DataStorePath, const String& Name) {
  return ShowroomsFolder(DataStorePath) + Name + "/";
}

void FillShowroomControls(TFrmMain& Form, const TStrings& Showrooms) {
  Form.ListShowrooms->SetItems(&Showrooms);
  Form.ListShowrooms->Repaint();
  Form.CboSettingsShowroom->SetItems(&Showrooms);
  Form.CboSettingsShowroom->SetItemIndex(Showrooms.IndexOf("OEM"));
  Form.SBarPaneNumShowrooms->SetCaption(IntToStr(Showrooms.Count()));
}

void TDMod::LoadShowroomDatabase() {}

void TDMod::ShowSelectedShowroom() {}

void TDMod::DeleteSelectedShowroom() {}

void TDMod::ActShowroomsDeleteExecute(TObject*) {}
