/*
 * Implements the common dialogs on framework forms. ShowDialogForm runs a modal form between the
 * OnShow and OnClose notices and treats a dialog freed during either notice as cancelled. The file
 * dialogs parse the filter string into a TFileDialogForm that lists one folder. The form asks the
 * owning dialog through its Accept callback before it closes with mrOk, and then Execute copies
 * the chosen path and filter index back. The font dialog builds its form inline and copies the
 * chosen name and size back only on mrOk. AddDialogButtons and SetUpDialogForm give every form the
 * same OK/Cancel pair and dialog styling.
 */
#include "framework/controls/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "framework/core/FileSystem.h"
#include "framework/core/ScopeGuard.h"
#include "framework/controls/Forms.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/controls/internal/DialogForms.h"

void TCommonDialog::DoShow() {
  Fire(OnShow, this);
}

void TCommonDialog::DoClose() {
  Fire(OnClose, this);
}

// OnShow, the dialog's own form and OnClose may reach a handler that frees
// the dialog: a dialog gone shows nothing more and is not confirmed, so
// Execute reads nothing of it afterwards.
TModalResult TCommonDialog::ShowDialogForm(TCustomForm& Form) {
  const TLiveGuard alive(this);
  DoShow();
  if (!alive) return mrCancel;
  TModalResult result = mrCancel;
  {
    // The guard runs when the block is left, so OnClose follows ShowModal however ShowModal ends,
    // but only while the dialog still exists.
    const TScopeExit closeNotice([&] {
      if (alive) DoClose();
    });
    result = Form.ShowModal();
  }
  return alive ? result : mrCancel;
}

bool MessageBeep(unsigned) {
  // A beep needs a widget application, so with a bare core application, or with none, the call
  // answers false and makes no sound.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QApplication::beep();
  return true;
}

TButton* AddDialogButtons(TForm* Form, int Left, int Top, const String& OkCaption, TModalResult OkResult) {
  // Cancel sits 81 pixels to the right of OK, which is the 75-pixel width plus a 6-pixel gap: with
  // Left 256, OK spans 256..331 and Cancel spans 337..412.
  auto* ok = Place(Form, new TButton(Form), "OK", Bounds(Left, Top, 75, 25));
  ok->SetCaption(OkCaption);
  ok->SetDefault(true);
  ok->SetModalResult(OkResult);
  auto* cancel = Place(Form, new TButton(Form), "Cancel", Bounds(Left + 81, Top, 75, 25));
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  return ok;
}

void SetUpDialogForm(TForm& Form, const String& Name, const String& Caption, const TSize& ClientSize) {
  Form.SetName(Name);
  Form.SetCaption(Caption);
  Form.SetBorderStyle(TFormBorderStyle::bsDialog);
  Form.SetPosition(TPosition::poScreenCenter);
  Form.SetClientSize(ClientSize);
}

// ---------------------------------------------------------------------------
// The file dialogs

namespace {

struct TFilterEntry {
  String Caption;
  QStringList Patterns;
};

// "Caption|*.a;*.b|..." -> entries; "*.*" means every file, as on Windows.
std::vector<TFilterEntry> ParseFilter(const String& Filter) {
  const QStringList parts = ToQString(Filter).split('|');
  std::vector<TFilterEntry> entries;
  // Captions and patterns are read in pairs, so a trailing caption with no patterns is dropped:
  // "A|*.a|B" gives one entry.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    TFilterEntry entry{FromQString(parts[i]), {}};
    for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts))
      entry.Patterns << (pattern.trimmed() == "*.*" ? QString("*") : pattern.trimmed());
    entries.push_back(entry);
  }
  // An empty filter still yields one all-files entry, so ListFolder can always index FFilters.
  if (entries.empty()) entries.push_back({"", {"*"}});
  return entries;
}

// The form of the file dialogs: the listed folder, its entries (folders end
// with "/"), the typed name and the filter.
class TFileDialogForm : public TForm {
public:
  TFileDialogForm(const String& Caption, const String& OkCaption, const String& Filter, int FilterIndex)
      : TForm(nullptr), FFilters(ParseFilter(Filter)) {
    SetUpDialogForm(*this, "FileDialog", Caption, {420, 300});
    FFolderLabel = Place(this, new TLabel(this), "Folder", Bounds(kDialogMargin, kDialogMargin, 404, 15));
    FFolderLabel->SetAutoSize(false);
    FFiles = Place(this, new TListBox(this), "Files", Bounds(kDialogMargin, 28, 404, 180));
    FFileName = Place(this, new TEdit(this), "FileName", Bounds(kDialogMargin, 216, 404, 21));
    FFileType = Place(this, new TComboBox(this), "FileType", Bounds(kDialogMargin, 244, 240, 21));
    // OK is given mrNone so that pressing it does not close the form; Confirm decides and sets
    // mrOk itself.
    TButton* ok = AddDialogButtons(this, 256, 268, OkCaption, mrNone);
    ok->OnClick = [this](TObject*) { Confirm(); };
    FFileType->SetStyle(TComboBoxStyle::csDropDownList);
    for (const TFilterEntry& entry : FFilters) FFileType->Items()->Add(entry.Caption);
    // FilterIndex is 1-based and clamped to the existing entries: 0 selects the first item, and 7
    // with three filters selects the third.
    FFileType->SetItemIndex(std::clamp(FilterIndex, 1, static_cast<int>(FFilters.size())) - 1);
    FFileType->OnChange = [this](TObject*) { ListFolder(); };
    FFiles->OnClick = [this](TObject*) { EntryChosen(false); };
    FFiles->OnDblClick = [this](TObject*) { EntryChosen(true); };
    SetActiveControl(FFileName);
  }

  // Accept answers whether the dialog may close with the path.
  std::function<bool(const String& Path)> Accept;
  String ChosenPath;
  int ChosenFilterIndex() const { return FFileType->ItemIndex() + 1; }

  void Start(const String& Folder, const String& Name) {
    SetFolder(Folder);
    FFileName->SetText(Name);
  }

private:
  void SetFolder(const String& Folder) {
    FFolder = IncludeTrailingPathDelimiter(ExpandFileName(Folder));
    FFolderLabel->SetCaption(FFolder);
    ListFolder();
  }

  void ListFolder() {
    QDir dir(ToQString(FFolder));
    TStrings* items = FFiles->Items();
    items->BeginUpdate();
    items->Clear();
    // The "../" entry lets the user climb to the parent, and SetFolder's ExpandFileName folds
    // "x/../" away.
    if (!dir.isRoot()) items->Add("../");
    const auto sorting = QDir::Name | QDir::IgnoreCase;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, sorting)) items->Add(FromQString(name) + "/");
    // With no item selected, ItemIndex is negative and the first filter is used.
    const int filter = std::max(FFileType->ItemIndex(), 0);
    dir.setNameFilters(FFilters[static_cast<std::size_t>(filter)].Patterns);
    for (const QString& name : dir.entryList(QDir::Files, sorting)) items->Add(FromQString(name));
    items->EndUpdate();
  }

  void EntryChosen(bool Open) {
    const int index = FFiles->ItemIndex();
    if (index < 0) return;
    const String entry = FFiles->Items()->Strings(index);
    // Folder entries end with "/": a single click on one does nothing, and a double click opens
    // it.
    if (!entry.empty() && entry.back() == '/') {
      if (Open) SetFolder(FFolder + entry);
      return;
    }
    FFileName->SetText(entry);
    if (Open) Confirm();
  }

  // A typed folder is opened; a typed file name closes the dialog when the
  // owner accepts it.
  void Confirm() {
    const String typed = FFileName->Text();
    if (typed.empty()) return;
    // A name starting with "/" is taken as absolute, and any other name is relative to the listed
    // folder: "a/b.txt" in "/home/" gives "/home/a/b.txt".
    const String path = typed[0] == '/' ? typed : FFolder + typed;
    if (DirectoryExists(path)) {
      SetFolder(path);
      FFileName->SetText("");
      return;
    }
    // Accept must be set before the form is shown, and Execute does this; it may show message
    // boxes and keep the dialog open.
    if (!Accept(path)) return;
    ChosenPath = path;
    SetModalResult(mrOk);
  }

  std::vector<TFilterEntry> FFilters;
  String FFolder;
  TWeakRef<TLabel> FFolderLabel;
  TWeakRef<TListBox> FFiles;
  TWeakRef<TEdit> FFileName;
  TWeakRef<TComboBox> FFileType;
};

}  // namespace

bool TOpenDialog::Execute() {
  // An explicit title always wins; otherwise the caption follows the dialog kind.
  const String title = !FTitle.empty() ? FTitle : Saving() ? "Save As" : "Open";
  TFileDialogForm form(title, Saving() ? "&Save" : "&Open", FFilter, FFilterIndex);
  String folder = FInitialDir;
  // The first folder is InitialDir if it exists, then the proposed file's folder, then the current
  // folder.
  if (folder.empty() || !DirectoryExists(folder)) folder = ExtractFilePath(FFileName);
  if (folder.empty() || !DirectoryExists(folder)) folder = GetCurrentDir();
  // A handler may free the dialog while its form is up: nothing is accepted then.
  form.Accept = [this, alive = TLiveGuard(this)](const String& Path) {
    // The default extension is added before the checks, so they judge the name that will actually
    // be returned.
    return alive && CanAccept(WithDefaultExt(Path));
  };
  form.Start(folder, ExtractFileName(FFileName));
  if (ShowDialogForm(form) != mrOk) return false;
  // ChosenPath holds the name as typed, so the default extension is added again here.
  FFileName = WithDefaultExt(form.ChosenPath);
  FFilterIndex = form.ChosenFilterIndex();
  return true;
}

String TOpenDialog::WithDefaultExt(const String& Path) const {
  if (FDefaultExt.empty() || !ExtractFileExt(Path).empty()) return Path;
  // With DefaultExt "txt" or ".txt", "/a/b" becomes "/a/b.txt", while "/a/b.c" stays unchanged.
  return Path + (FDefaultExt[0] == '.' ? "" : ".") + FDefaultExt;
}

bool TOpenDialog::CanAccept(const String& Path) {
  // The folder is checked before the file, so a missing folder reports the path message instead of
  // "File not found".
  if (FOptions.Contains(TOpenOption::ofPathMustExist) && !DirectoryExists(ExtractFilePath(Path))) {
    MessageDlg(ExtractFilePath(Path) + "\nThe path does not exist.\nCheck the path and try again.", mtWarning, mbOK);
    return false;
  }
  if (FOptions.Contains(TOpenOption::ofFileMustExist) && !FileExists(Path)) {
    MessageDlg(ExtractFileName(Path) + "\nFile not found.\nCheck the file name and try again.", mtWarning, mbOK);
    return false;
  }
  return true;
}

bool TSaveDialog::CanAccept(const String& Path) {
  if (!TOpenDialog::CanAccept(Path)) return false;
  // Without ofOverwritePrompt, or when the file does not exist yet, the name is accepted without
  // asking; otherwise only a Yes accepts it.
  if (!Options().Contains(TOpenOption::ofOverwritePrompt) || !FileExists(Path)) return true;
  return MessageDlg(ExtractFileName(Path) + " already exists.\nDo you want to replace it?", mtWarning, mbYesNo) ==
         mrYes;
}

// ---------------------------------------------------------------------------
// TFontDialog

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont([] { return new TFont(); }) {}

TFontDialog::~TFontDialog() = default;

TFont* TFontDialog::Font() const { return FFont.Get(); }

void TFontDialog::SetFont(const TFont* Value) { FFont->Assign(Value); }

bool TFontDialog::Execute() {
  TForm form(nullptr);
  SetUpDialogForm(form, "FontDialog", "Font", {300, 250});
  auto* names = Place(&form, new TListBox(&form), "FontName", Bounds(kDialogMargin, kDialogMargin, 200, 200));
  names->Items()->Assign(Screen->Fonts());
  names->SetItemIndex(names->Items()->IndexOf(FFont->Name()));
  auto* size = Place(&form, new TEdit(&form), "FontSize", Bounds(216, kDialogMargin, 76, 21));
  size->SetText(IntToStr(FFont->Size()));
  // OK closes the form with mrOk directly, because the font dialog has nothing to validate before
  // it closes.
  AddDialogButtons(&form, 136, 217, "OK", mrOk);
  form.SetActiveControl(names);
  if (ShowDialogForm(form) != mrOk) return false;
  // When no name is selected, for example when the current font is not in the screen's list and
  // the user picked nothing, the font keeps its name.
  if (names->ItemIndex() >= 0) FFont->SetName(names->Items()->Strings(names->ItemIndex()));
  // Text that does not parse as a number, or a value of zero or below, leaves the size unchanged:
  // "abc" gives 0 and is ignored, while " 12 " trims to 12.
  const int points = StrToIntDef(Trim(size->Text()), 0);
  if (points > 0) FFont->SetSize(points);
  return true;
}
