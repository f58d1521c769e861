#pragma once
// What the player-profile and the controller-profile editors share: a plain
// text editor for one rFactor profile file, with the file's path and line
// count in its status bar. The two differ only in the file they open, their
// names and texts, which each passes in as its kind.
//
// A profile file is Windows-1252 bytes. Each byte is shown as the character
// it stands for (a NUL byte as a blank) and saved back as that byte, lines
// ended by CR LF, so a file that is opened and saved unchanged keeps every
// byte but its NULs and its line ends.

#include "components/controls/EcButton.h"
#include "components/controls/EcEdit.h"
#include "components/controls/EcStatus.h"
#include "framework/controls/Forms.h"

// Raised when the editor cannot do what it was asked: an editor font text
// that is not a name and a size, or no profile file to save to.
VORNAXIS_EXCEPTION(EProfileEditor, Exception)

// The names and texts that tell the two editors apart.
struct TProfileEditorKind {
  const char* FormName;
  const char* Caption;
  bool MinimizeBox;
  const char* MemoName;
  const char* LogCategory;
  const char* LoadLogText;   // followed by the file's path
  const char* SaveLogText;   // followed by the file's path
  const char* SavedMessage;  // the alert after saving
};

// The font an editor font text ("Courier New, 9") names: the text is split
// at commas (a double-quoted part may hold one), the name is the trimmed
// first part, the size the trimmed second part as a decimal number. Raises
// EConvertError for a text without both.
struct TEditorFont {
  String Name;
  int Size = 0;
};
TEditorFont ParseEditorFont(const String& Text);
// The text the preferences store for a font: the name, ", ", the size.
String EditorFontText(const String& Name, int Size);

// A profile file's bytes as the editor shows them (UTF-8), NUL bytes as
// blanks.
String ProfileBytesToText(const String& Bytes);
// The bytes the editor saves for its lines: each line in Windows-1252 (a
// character it cannot hold becomes "?"), followed by CR LF.
String ProfileLinesToBytes(const TStrings& Lines);

// The file of a profile below the user-data folder (a folder answer of
// TNxRFactorCore, ending with the delimiter), found without regard to letter
// case: the player profile's "<name>/<name>.PLR", the controller profile's
// "Controller/<name>.ini". "" without a profile name or a user-data folder.
String PlayerProfileFile(const String& UserDataPath, const String& Name);
String ControllerProfileFile(const String& UserDataPath, const String& Name);

class TFrmProfileEditor : public TForm {
public:
  ~TFrmProfileEditor() override;

  TWeakRef<TEcBitBtn> BtnSave;
  TWeakRef<TEcButton> BtnCancel;
  TWeakRef<TEcStatusBar> SBar;
  TWeakRef<TEcStatusPane> SBarPaneFileName;
  TWeakRef<TEcFieldStatus> SBarPaneNumLines;

  // The file opened on show ("" before).
  const String& FileName() const { return FFileName; }

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void BtnSaveClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

protected:
  TFrmProfileEditor(TComponent* AOwner, const TProfileEditorKind& Kind);
  TEcMemo* EditorMemo() const { return FMemo; }
  // The file of the profile selected in the main window ("" when none).
  virtual String ProfileFile() const = 0;

private:
  void BuildComponents();
  void ApplyEditorFont();
  void LoadProfile();
  void ShowFileName();

  const TProfileEditorKind& FKind;
  TWeakRef<TEcMemo> FMemo;  // made and owned by the window
  String FFileName;
};
