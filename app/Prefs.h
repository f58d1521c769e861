#pragma once
// The "Preferences" dialog: edits the program-wide settings the data module
// holds (the rFactor root folder, the command-line options, the window
// flags, the editor font, the global mod flags, the telemetry tool). The
// data module writes them to the main settings file when the program ends.
// A changed root folder takes effect at once: the mods are rescanned and the
// profile lists reloaded. A root without rFactor.exe is refused.

#include "components/controls/EcBtnEdt.h"
#include "components/controls/EcCmboBx.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcPanel.h"
#include "components/controls/EcRadGrp.h"
#include "components/settings/SDCBrowseDlg.h"
#include "components/settings/SDCButton.h"
#include "framework/controls/Dialogs.h"
#include "framework/controls/Forms.h"

class TFrmPrefs : public TForm {
public:
  explicit TFrmPrefs(TComponent* AOwner);
  ~TFrmPrefs() override;

  TWeakRef<TEcPageControl> PgPrefs;
  TWeakRef<TEcTabSheet> TabRFactor;
  TWeakRef<TEcGroupBox> GrpRFRoot;
  TWeakRef<TEcButtonEdit> EditRFRoot;
  TWeakRef<TEcGroupBox> GrpCmdlineOpts;
  TWeakRef<TEcComboBox> CboCmdlineOpts;
  TWeakRef<TEcTabSheet> TabWindow;
  TWeakRef<TEcCheckGroup> ChkGrpWindowGen;
  TWeakRef<TEcGroupBox> GrpWindowEditorFont;
  TWeakRef<TEcButtonEdit> EditWindowEditorFont;
  TWeakRef<TEcTabSheet> TabGlobalModSettings;
  TWeakRef<TEcCheckGroup> ChkGrpGlobalModGen;
  TWeakRef<TEcTabSheet> TabTelemetry;
  TWeakRef<TEcGroupBox> GrpTelemetryTool;
  TWeakRef<TEcButtonEdit> EditTelemetryTool;
  TWeakRef<TSDCButton> BtnOK;
  TWeakRef<TSDCButton> BtnCancel;
  TWeakRef<TSDCBrowseDlg> DlgBrowse;
  TWeakRef<TOpenDialog> DlgOpen;
  TWeakRef<TFontDialog> DlgFont;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void EditRFRootButtonClick(TObject* Sender);
  void EditTelemetryToolButtonClick(TObject* Sender);
  void EditWindowEditorFontButtonClick(TObject* Sender);
  void ChkGrpWindowGenChange(TObject* Sender, int Index, TCheckBoxState NewState);
  void BtnOKClick(TObject* Sender);

private:
  void BuildComponents();
  TEcTabSheet* NewPage(const char* Name, const String& Caption);
  TEcGroupBox* NewGroup(TWinControl* Parent, const char* Name, const String& Caption, const TRect& Bounds);
  TEcButtonEdit* NewButtonEdit(TWinControl* Parent, const char* Name, TButtonKind Kind);
  TEcCheckGroup* NewCheckGroup(TWinControl* Parent, const char* Name, const String& Caption, int Height,
                               std::initializer_list<String> Items);
  TSDCButton* NewButton(const char* Name, const String& Caption, int Left);

  void ShowSettings();
  // Stores the dialog's values in the data module; a changed root rescans.
  void StoreSettings(const String& Root);
  void ApplyRoot(const String& Root);
  // The main window's invalid-root dialog, without its advice to open the
  // preferences (they are open).
  void ShowInvalidRoot();
};
