#pragma once
// The common dialogs: a non-visual component that shows a modal window when
// executed (the file dialogs, the font dialog, and the program's own dialog
// components that derive from TCommonDialog). Each is a framework form run by
// ShowModal, so a test answers it through the modal hook by the names of its
// controls.

#include <memory>

#include "framework/controls/ControlsLayer.h"
#include "framework/core/Classes.h"
#include "framework/core/EnumSet.h"
#include "framework/core/MessageDialogs.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Graphics.h"

class TCustomForm;

class TCommonDialog : public TComponent {
public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Shows the dialog and waits for it; true when the user confirmed it.
  virtual bool Execute() = 0;

  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

protected:
  virtual void DoShow();
  virtual void DoClose();
  // Runs Form modally between OnShow and OnClose; answers its modal result.
  TModalResult ShowDialogForm(TCustomForm& Form);

private:
  int FHelpContext = 0;
};

enum class TOpenOption { ofOverwritePrompt, ofHideReadOnly, ofEnableSizing, ofPathMustExist, ofFileMustExist, ofNoChangeDir };
using TOpenOptions = TEnumSet<TOpenOption>;

// Picks a file to open. The dialog lists the folders and the files of one
// folder that match the chosen filter; a typed name is taken relative to the
// listed folder. Its form "FileDialog" holds the list "Files", the edit
// "FileName", the drop-down list "FileType" and the buttons "OK" and "Cancel".
class TOpenDialog : public TCommonDialog {
public:
  explicit TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

  // The window's caption; empty: "Open" ("Save As" for a save dialog).
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  // "Caption|pattern[;pattern]|Caption|pattern..."
  const String& Filter() const { return FFilter; }
  void SetFilter(const String& Value) { FFilter = Value; }
  // 1-based; the filter chosen last when the dialog closes.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int Value) { FFilterIndex = Value; }
  // Added (without its dot) to a chosen name that has no extension.
  const String& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const String& Value) { FDefaultExt = Value; }
  // The folder listed first; empty: the proposed FileName's folder, else the
  // current folder.
  const String& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& Value) { FInitialDir = Value; }
  // The proposal when executed, the full chosen path after.
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& Value) { FFileName = Value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }

  bool Execute() override;

protected:
  virtual bool Saving() const { return false; }
  // Whether the dialog may close with Path chosen (asking the user where the
  // options want it).
  virtual bool CanAccept(const String& Path);

private:
  String WithDefaultExt(const String& Path) const;
  String FTitle;
  String FFilter;
  int FFilterIndex = 1;
  String FDefaultExt;
  String FInitialDir;
  String FFileName;
  TOpenOptions FOptions{TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing};
};

// Picks a name to save under; with ofOverwritePrompt an existing file is
// replaced only after the user agreed.
class TSaveDialog : public TOpenDialog {
public:
  using TOpenDialog::TOpenDialog;

protected:
  bool Saving() const override { return true; }
  bool CanAccept(const String& Path) override;
};

enum class TFontDialogOption { fdEffects, fdNoFaceSel, fdNoSizeSel, fdNoStyleSel };
using TFontDialogOptions = TEnumSet<TFontDialogOption>;

// Picks a font family and a point size. Its form "FontDialog" holds the list
// "FontName", the edit "FontSize" and the buttons "OK" and "Cancel".
class TFontDialog : public TCommonDialog {
public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;

  TFont* Font() const;
  void SetFont(const TFont* Value);
  TFontDialogOptions Options() const { return FOptions; }
  void SetOptions(TFontDialogOptions Value) { FOptions = Value; }

  bool Execute() override;

private:
  TSolePart<TFont> FFont;
  TFontDialogOptions FOptions{TFontDialogOption::fdEffects};
};

// Sound types of MessageBeep.
constexpr unsigned MB_SIMPLEBEEP = 0xFFFFFFFFu;
// Plays the desktop's alert sound (silently nothing where there is none).
bool MessageBeep(unsigned Type);
