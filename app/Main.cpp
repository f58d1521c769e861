#include "app/Main.h"

TFrmMain* FrmMain = nullptr;

TFrmMain::TFrmMain(TComponent* AOwner) : TForm(AOwner) {
  InitializeComponents([this] { BuildComponents(); });
}

TFrmMain::~TFrmMain() { DoDestroy(); }

void TFrmMain::BuildComponents() {
  SetName("FrmMain");
  SetCaption("rFactor Vornaxis");
}

void TFrmMain::ConnectDataModule(TDMod*) {}

void TFrmMain::FormCreate(TObject*) {}
void TFrmMain::FormDestroy(TObject*) {}
void TFrmMain::FormShow(TObject*) {}
void TFrmMain::FormShortCut(TMessage&, bool&) {}
void TFrmMain::ListModsClick(TObject*) {}
void TFrmMain::ListModsDblClick(TObject*) {}
void TFrmMain::BtnModSaveNotesClick(TObject*) {}
void TFrmMain::ListShowroomsClick(TObject*) {}
void TFrmMain::ListShowroomsDblClick(TObject*) {}
void TFrmMain::BtnShowroomSaveNotesClick(TObject*) {}
void TFrmMain::DlgTaskDeleteShowroomCommonButtonClick(TObject*, TSDCTaskDialogCommonButton, bool&) {}
void TFrmMain::PgMainChange(TObject*) {}
void TFrmMain::ToolBarMainOptionClick(TObject*, TPoint, TPoint) {}
void TFrmMain::ToolBarRFOptionClick(TObject*, TPoint, TPoint) {}
void TFrmMain::PMnuToolBarsHideTBClick(TObject*) {}
void TFrmMain::PMnuTrayIconRestoreClick(TObject*) {}
void TFrmMain::ApplicationMinimize(TObject*) {}
void TFrmMain::ApplicationRestore(TObject*) {}
void TFrmMain::CboSettingsModChange(TObject*) {}
void TFrmMain::ResetModSettings() {}
void TFrmMain::TrkBarModSettingsAIStrengthChanging(TObject*, int, bool&) {}
void TFrmMain::TrkBarModSettingsAIAggressionChanging(TObject*, int, bool&) {}
void TFrmMain::TrkBarModSettingsDamageChanging(TObject*, int, bool&) {}
void TFrmMain::ChkGrpModSettingsReplaysChange(TObject*, int, TCheckBoxState) {}
void TFrmMain::CboSettingsControllerChange(TObject*) {}
void TFrmMain::BtnModSettingsEditControllerClick(TObject*) {}
void TFrmMain::BtnSaveModSettingsClick(TObject*) {}
