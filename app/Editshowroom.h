#pragma once
// The edit showroom dialog: renames the showroom selected in the main
// window's list, replaces its MAS file, scene file or preview, and changes
// or removes its notes. The file fields show the record's bare file names
// until a browse puts a full path there, which is how a replacement is told
// from the stored file.

#include "app/Addshowroom.h"

class TSDCIniCtrl;

class TFrmEditShowroom : public TShowroomDialog {
public:
  explicit TFrmEditShowroom(TComponent* AOwner);

  void FormShow(TObject* Sender);
  void EditMASFileButtonClick(TObject* Sender);
  void EditSCNFileButtonClick(TObject* Sender);
  void EditPreviewImgButtonClick(TObject* Sender);
  void EditPreviewImgAltBtnClick(TObject* Sender);
  void BtnOKClick(TObject* Sender);

  // The index in the showroom list of the record the dialog was shown for
  // (-1 before the show).
  int ShowroomIndex() const { return FIndex; }

private:
  void LoadRecord();
  // The preview field's second button as the clear (bkReject) or the
  // restore (bkAccept) button.
  void SetPreviewButton(bool Clear);
  TSDCIniCtrl* RecordIni() const;
  // Each step false when a file could not be copied (an error was shown).
  bool ReplaceMASFile(bool& Replaced);
  bool ReplaceSceneFile();
  void ReplacePreview();
  void SaveNotes();
  // The name stored first, then the folder renamed; the list follows only
  // when both worked. False (an error was shown) leaves folder, name and
  // list as they were.
  bool RenameRecord(const String& Name);
  // Writes [Showroom] Name; false with the reason when it cannot.
  bool StoreRecordName(const String& Name, String& Why);
  void RemoveOldFile(const String& What, const String& FileName);

  int FIndex = -1;
  String FName;
  // The record's folder; "" when the entry names no folder of the database.
  String FFolder;
  // False when the record's notes could not be read: they are left as they are.
  bool FNotesRead = true;
};
