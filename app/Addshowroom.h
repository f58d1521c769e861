#pragma once
// The add showroom dialog, and the showroom record that it creates and the
// edit dialog changes: a folder of the showroom database named after the
// showroom, holding "showroom.ini" ([Showroom] Name, MASFile, SCNFile), the
// MAS file under its own name, the scene file as "VView.SCN" (its MASFile
// line naming the MAS file), and optionally "preview.jpg" and
// "showroomnotes.dat".

#include "components/controls/EcBtnEdt.h"
#include "components/controls/EcButton.h"
#include "components/controls/EcEdit.h"
#include "components/controls/EcPanel.h"
#include "components/settings/SDCTaskDlg.h"
#include "framework/controls/Dialogs.h"
#include "framework/controls/Forms.h"

class TDMod;

inline constexpr const char* kShowroomIniFile = "showroom.ini";
inline constexpr const char* kShowroomSceneFile = "VView.SCN";
inline constexpr const char* kShowroomPreviewFile = "preview.jpg";
inline constexpr const char* kShowroomNotesFile = "showroomnotes.dat";

// Rewrites the scene file so that its first MASFile line names MASFile: the
// first line that, trimmed, is not empty, is no "//" comment and begins
// with "MASFILE=" in any letter case is replaced as a whole by
// "MASFile=" + MASFile. Every line is written back with CR LF; a file
// without such a line keeps its lines.
void PatchSceneFile(const String& FileName, const String& MASFile);

// What the two showroom dialogs share: the same window and controls, the
// browse buttons, the error dialogs, and the main window's auto-hint pane
// switched off while the dialog is open.
class TShowroomDialog : public TForm {
public:
  ~TShowroomDialog() override;

  TWeakRef<TEcButtonEdit> EditName;
  TWeakRef<TEcButtonEdit> EditMASFile;
  TWeakRef<TEcButtonEdit> EditSCNFile;
  TWeakRef<TEcButtonEdit> EditPreviewImg;
  TWeakRef<TEcMemo> MemoNotes;
  TWeakRef<TEcButton> BtnOK;
  TWeakRef<TEcButton> BtnCancel;
  TWeakRef<TSDCTaskDialog> DlgTaskMissingInfo;
  TWeakRef<TSDCTaskDialog> DlgTaskGenError;
  TWeakRef<TOpenDialog> DlgOpen;

  void FormClose(TObject* Sender, TCloseAction& Action);

protected:
  // The window with every control; the handlers are bound by the dialogs.
  TShowroomDialog(TComponent* AOwner, const String& Caption);

  // The main window's auto-hint pane off and cleared; the opening logged.
  void StartShowing();
  // DlgOpen started in the folder of the field's file and proposing its
  // name; the chosen file goes into the field. False when cancelled.
  bool BrowseInto(TEcButtonEdit* Field, const String& Title, const String& Filter, const String& DefaultExt);
  bool BrowseMASFile();
  bool BrowseSCNFile();
  // The field's text without blanks around it.
  static String Field(const TCustomEdit* Edit);
  // True (after DlgTaskMissingInfo) when a required field is empty.
  bool RequiredFieldMissing();
  void ShowError(const String& Instruction, const String& Content);
  // The refusals of a showroom name that may not name a folder in the
  // database: one that is listed already (letter case ignored; logged under
  // Category), one that is no plain folder name, and, unless FolderMayExist,
  // one whose folder exists outside the list. The error is shown and the
  // name field selected; true when refused.
  bool NameRefused(const String& Name, bool FolderMayExist, const String& Category);
  // Copies Source to Target (replacing it through a temporary file beside
  // it, so Source may be Target itself); an error dialog when it fails.
  bool ImportFile(const String& Source, const String& Target);

private:
  void BuildComponents(const String& Caption);
  // A group box of the layout, named as the designer numbers them: they are
  // the window's first controls.
  TEcGroupBox* NewGroup(const String& Caption, int Top, int Height);
  TEcButtonEdit* NewField(const char* Name, const String& GroupCaption, int Top, const String& BrowseHint);
  TSDCTaskDialog* NewErrorDialog(const char* Name);
};

// The dialog that creates a showroom record from the files the user picks.
class TFrmAddShowroom : public TShowroomDialog {
public:
  explicit TFrmAddShowroom(TComponent* AOwner);

  void FormShow(TObject* Sender);
  void EditMASFileButtonClick(TObject* Sender);
  void EditSCNFileButtonClick(TObject* Sender);
  void EditPreviewImgButtonClick(TObject* Sender);
  void BtnOKClick(TObject* Sender);

private:
  // The record of the fields' showroom in Folder; false when a file could
  // not be copied (an error was shown).
  bool CreateRecord(const String& Name, const String& Folder);
};
