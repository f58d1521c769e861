#include "framework/controls/FolderBrowser.h"

#include <QDir>
#include <QStandardPaths>

#include "framework/controls/Dialogs.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/controls/internal/DialogForms.h"
#include "framework/core/FileSystem.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/internal/QtBridge.h"

namespace {

String CleanPath(const String& Path) { return FromQString(QDir::cleanPath(ToQString(Path))); }

String ParentOf(const String& Path) {
  const String parent = ExtractFileDir(Path);
  return parent.empty() ? "/" : parent;
}

String NameOf(const String& Path) { return Path == "/" ? Path : ExtractFileName(Path); }

String Below(const String& Folder, const String& Name) { return CleanPath(Folder + "/" + Name); }

class TFolderDialogForm : public TForm {
public:
  TFolderDialogForm(const TBrowseInfo& Info, const String& Root)
      : TForm(nullptr), FRoot(Root), FFlags(Info.Flags), FCallback(Info.Callback) {
    SetUpDialogForm(*this, "FolderDialog", "Browse For Folder", {320, 340});
    TLabel* title = AddLabel("Title", Bounds(kDialogMargin, kDialogMargin, 304, 30));
    title->SetWordWrap(true);
    title->SetCaption(Info.Title);
    if (FFlags & BIF_STATUSTEXT) FStatus = AddLabel("Status", Bounds(kDialogMargin, 40, 304, 15));
    FFolders = Place(this, new TListBox(this), "Folders", Bounds(kDialogMargin, 60, 304, 200));
    FFolders->OnClick = [this](TObject*) { EntryClicked(); };
    FFolders->OnDblClick = [this](TObject*) { EntryOpened(); };
    if (FFlags & BIF_EDITBOX) FName = Place(this, new TEdit(this), "FolderName", Bounds(kDialogMargin, 268, 304, 21));
    if ((FFlags & BIF_NEWDIALOGSTYLE) && !(FFlags & BIF_NONEWFOLDERBUTTON)) {
      auto* make = Place(this, new TButton(this), "NewFolder", Bounds(kDialogMargin, 304, 110, 25));
      make->SetCaption("&Make New Folder");
      make->OnClick = [this](TObject*) { MakeNewFolder(); };
    }
    FOk = AddDialogButtons(this, 158, 304, "OK", mrNone);
    FOk->OnClick = [this](TObject*) { Confirm(); };
  }

  // The folder browsed first, chosen when nothing else is.
  void Start(const String& Folder) {
    Browse(Folder);
    AllowOk();
  }
  const String& Chosen() const { return FChosen; }

protected:
  // Ready for the caller: the dialog's window exists and shows the first
  // selection. The caller may free the form as it hears of it.
  void DoShow() override {
    TForm::DoShow();
    const TLiveGuard alive(this);
    Notify(BFFM_INITIALIZED, 0);
    if (alive && FReported.empty()) ReportSelection();
  }

  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_SETTEXT: SetCaption(reinterpret_cast<const char*>(Message.LParam)); return;
      case BFFM_SETSTATUSTEXTA:
        if (FStatus) FStatus->SetCaption(reinterpret_cast<const char*>(Message.LParam));
        return;
      case BFFM_ENABLEOK: FOk->SetEnabled(Message.LParam != 0); return;
      case BFFM_SETSELECTIONA: return SelectFolder(Message.WParam ? String(reinterpret_cast<const char*>(Message.LParam))
                                                                   : reinterpret_cast<const TItemIdList*>(Message.LParam)->Path);
      default: TForm::Dispatch(Message);
    }
  }

private:
  // A label of fixed size, whatever text it gets.
  TLabel* AddLabel(const String& Name, const TRect& Bounds) {
    auto* label = new TLabel(this);
    label->SetAutoSize(false);
    return Place(this, label, Name, Bounds);
  }

  // The caller may free the form, and with it the callback, from any
  // notice: whoever notifies reads nothing of the form afterwards unless it
  // still lives.
  int Notify(unsigned Msg, LPARAM Param) { return Fire(FCallback, Handle(), Msg, Param); }

  bool IsBelowRoot(const String& Path) const {
    return FRoot == "/" || Path == FRoot || Path.starts_with(FRoot + "/");
  }

  void SelectFolder(const String& Path) {
    const String folder = CleanPath(Path);
    if (folder.empty() || folder[0] != '/' || !IsBelowRoot(folder) || !DirectoryExists(folder)) return;
    Browse(folder);
    SelectionChanged();
  }

  // Lists the folder's entries; the folder itself is the selection.
  void Browse(const String& Folder) {
    FFolder = Folder;
    FSelection = Folder;
    QDir dir(ToQString(Folder));
    TStrings* items = FFolders->Items();
    items->BeginUpdate();
    items->Clear();
    if (Folder != FRoot) items->Add("../");
    const auto sorting = QDir::Name | QDir::IgnoreCase;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, sorting)) items->Add(FromQString(name) + "/");
    if (FFlags & BIF_BROWSEINCLUDEFILES)
      for (const QString& name : dir.entryList(QDir::Files, sorting)) items->Add(FromQString(name));
    items->EndUpdate();
    if (FName) FName->SetText(NameOf(Folder));
  }

  // The path of the entry at the list's selection; empty for none.
  String SelectedEntry() const {
    const int index = FFolders->ItemIndex();
    if (index < 0) return "";
    const String entry = FFolders->Items()->Strings(index);
    return entry == "../" ? ParentOf(FFolder) : Below(FFolder, entry);
  }

  void EntryClicked() {
    const String entry = SelectedEntry();
    if (entry.empty() || FFolders->Items()->Strings(FFolders->ItemIndex()) == "../") return;
    FSelection = entry;
    if (FName) FName->SetText(NameOf(entry));
    SelectionChanged();
  }

  void EntryOpened() {
    const String entry = SelectedEntry();
    if (entry.empty() || !DirectoryExists(entry)) return;
    Browse(entry);
    SelectionChanged();
  }

  // OK follows the selection as the flags allow, then the caller hears of
  // it and may still switch OK itself.
  void SelectionChanged() {
    AllowOk();
    ReportSelection();
  }

  // With BIF_RETURNONLYFSDIRS only a folder can be chosen (not a file
  // offered by BIF_BROWSEINCLUDEFILES); without it, anything.
  void AllowOk() { FOk->SetEnabled(!(FFlags & BIF_RETURNONLYFSDIRS) || DirectoryExists(FSelection)); }

  void ReportSelection() {
    FReported = FSelection;
    const TItemIdList item{FSelection};
    Notify(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&item));
  }

  // "New Folder", numbered when the name is taken, made in the browsed
  // folder and selected.
  void MakeNewFolder() {
    String name = "New Folder";
    for (int n = 2; FileExists(Below(FFolder, name)) || DirectoryExists(Below(FFolder, name)); ++n)
      name = "New Folder (" + IntToStr(n) + ")";
    if (!CreateDir(Below(FFolder, name))) {
      MessageBeep(0);
      return;
    }
    Browse(FFolder);
    FFolders->SetItemIndex(FFolders->Items()->IndexOf(name + "/"));
    EntryClicked();
  }

  // A typed name other than the selection's is taken in the browsed folder;
  // one that is no folder (nor file, when files are offered) is refused, and
  // with validation the caller decides whether the dialog stays open.
  void Confirm() {
    String chosen = FSelection;
    const String typed = FName ? Trim(FName->Text()) : String();
    if (!typed.empty() && typed != NameOf(FSelection)) {
      const String path = typed[0] == '/' ? CleanPath(typed) : Below(FFolder, typed);
      const bool exists = DirectoryExists(path) || ((FFlags & BIF_BROWSEINCLUDEFILES) && FileExists(path));
      if (!exists || !IsBelowRoot(path)) return Refuse(typed);
      chosen = path;
    }
    FChosen = chosen;
    SetModalResult(mrOk);
  }

  void Refuse(const String& Typed) {
    if (!(FFlags & BIF_VALIDATE)) {
      MessageBeep(0);
      return;
    }
    const TLiveGuard alive(this);
    const bool keepOpen = Notify(BFFM_VALIDATEFAILEDA, reinterpret_cast<LPARAM>(Typed.c_str())) != 0;
    if (alive && !keepOpen) SetModalResult(mrCancel);
  }

  String FRoot;
  unsigned FFlags;
  BFFCALLBACK FCallback;
  String FFolder;
  String FSelection;
  String FChosen;
  // The last selection the caller heard of.
  String FReported;
  TWeakRef<TLabel> FStatus;
  TWeakRef<TListBox> FFolders;
  TWeakRef<TEdit> FName;
  TWeakRef<TButton> FOk;
};

}  // namespace

PItemIDList SHGetSpecialFolderLocation(int Folder) {
  const struct {
    int Csidl;
    QStandardPaths::StandardLocation Location;
  } places[] = {{CSIDL_PERSONAL, QStandardPaths::DocumentsLocation},  {CSIDL_MYMUSIC, QStandardPaths::MusicLocation},
                {CSIDL_MYVIDEO, QStandardPaths::MoviesLocation},      {CSIDL_DESKTOPDIRECTORY, QStandardPaths::DesktopLocation},
                {CSIDL_FONTS, QStandardPaths::FontsLocation},         {CSIDL_MYPICTURES, QStandardPaths::PicturesLocation},
                {CSIDL_PROFILE, QStandardPaths::HomeLocation}};
  String path;
  if (Folder == CSIDL_DESKTOP || Folder == CSIDL_DRIVES) path = "/";
  for (const auto& place : places)
    if (place.Csidl == Folder) path = FromQString(QStandardPaths::writableLocation(place.Location));
  if (path.empty() || !DirectoryExists(path)) return nullptr;
  return std::make_unique<TItemIdList>(TItemIdList{CleanPath(path)});
}

bool SHGetPathFromIDList(const TItemIdList* Item, String& Path) {
  Path = Item ? Item->Path : String();
  return Item != nullptr;
}

// The caller reaches the form through its window and may free it from any
// notice, as the dialog starts or while it is modal: the form lives on the
// heap, and a dialog whose form went ends as if cancelled.
PItemIDList SHBrowseForFolder(TBrowseInfo& Info) {
  Info.DisplayName.clear();
  const String root = Info.Root ? CleanPath(Info.Root->Path) : String("/");
  auto* form = new TFolderDialogForm(Info, root);
  const TLiveGuard alive(form);
  const TScopeExit freeTheForm([&] {
    if (alive) delete form;
  });
  const String home = CleanPath(FromQString(QDir::homePath()));
  form->Start(Info.Root || !DirectoryExists(home) ? root : home);
  if (form->ShowModal() != mrOk) return nullptr;
  Info.DisplayName = NameOf(form->Chosen());
  return std::make_unique<TItemIdList>(TItemIdList{form->Chosen()});
}
