/*
 * Implements the shared profile-editor window and its helpers: reading the editor font text,
 * turning a profile file's Windows-1252 bytes into the memo's text and back, and finding a player
 * or controller profile file under the user-data folder. The window builds its controls in code.
 * On show it applies the data module's font and loads the file that the subclass's ProfileFile
 * names, keeping that path in FFileName for the status bar. Saving asks ProfileFile again, writes
 * the memo and closes. FormShow turns off the main window's automatic hints and FormClose turns
 * them back on, so the two handlers work as a pair.
 */
#include "app/ProfileEditor.h"

#include <algorithm>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "components/settings/SDCProcs.h"
#include "framework/core/Encoding.h"
#include "framework/core/FileSystem.h"
#include "framework/core/RFactorPath.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"
#include "framework/graphics/ImgList.h"

namespace {

// The image of the toolbar list that confirms a completed action.
constexpr int kConfirmationImage = 14;
// The file-name pane leaves this much of its width free.
constexpr int kFileNameMargin = 10;

// Only a path that ends with the delimiter counts: "/home/x/UserData/" passes, while "" and
// "/home/x/UserData" do not.
bool IsFolderAnswer(const String& Folder) { return !Folder.empty() && Folder.back() == PathDelim; }

String ProfileFileBelow(const String& UserDataPath, const String& Name, const String& RelativePath) {
  // A missing name or folder gives "", which the editor reads as "no file" (nothing is loaded, and
  // saving raises).
  if (Name.empty() || !IsFolderAnswer(UserDataPath)) return String();
  return ResolveRFactorPath(UserDataPath + RelativePath);
}

}  // namespace

TEditorFont ParseEditorFont(const String& Text) {
  TStringList parts;
  // Strict delimiting splits only at commas. "Courier New, 9" gives "Courier New" and " 9", which
  // trim to "Courier New" and "9". The quote character lets a quoted name hold a comma.
  parts.SetStrictDelimiter(true);
  parts.SetDelimiter(',');
  parts.SetQuoteChar('"');
  parts.SetDelimitedText(Text);
  TEditorFont font;
  if (parts.Count() >= 2) {
    font.Name = Trim(parts.Strings(0));
    const String size = Trim(parts.Strings(1));
    // The size may hold only digits and minus signs, so "9.5" or "9pt" is refused before
    // TryStrToInt is tried.
    const bool decimal = !size.empty() && std::all_of(size.begin(), size.end(), [](char c) {
      return (c >= '0' && c <= '9') || c == '-';
    });
    if (!font.Name.empty() && decimal && TryStrToInt(size, font.Size)) return font;
  }
  // Every failure ends here: fewer than two parts, an empty name or a size that is not a number.
  // Parts after the second are ignored, so "Courier New, 9, bold" gives size 9.
  throw EConvertError("\"" + Text + "\" is not a valid editor font: a font name, a comma and a size are needed");
}

// EditorFontText("Courier New", 9) gives "Courier New, 9", which ParseEditorFont reads back as the
// same name and size.
String EditorFontText(const String& Name, int Size) { return Name + ", " + IntToStr(Size); }

String ProfileBytesToText(const String& Bytes) {
  String text = Bytes;
  // NULs are replaced before the conversion, so none reaches the memo. On save they come back as
  // blanks, not as NUL bytes.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return Win1252ToUtf8(text);
}

String ProfileLinesToBytes(const TStrings& Lines) { return Utf8ToWin1252(Lines.Text()); }

String PlayerProfileFile(const String& UserDataPath, const String& Name) {
  return ProfileFileBelow(UserDataPath, Name, Name + PathDelim + Name + ".PLR");
}

String ControllerProfileFile(const String& UserDataPath, const String& Name) {
  return ProfileFileBelow(UserDataPath, Name, String("Controller") + PathDelim + Name + ".ini");
}

// ---------------------------------------------------------------------------

TFrmProfileEditor::TFrmProfileEditor(TComponent* AOwner, const TProfileEditorKind& Kind)
    : TForm(AOwner), FKind(Kind) {
  InitializeComponents([this] { BuildComponents(); });
}

TFrmProfileEditor::~TFrmProfileEditor() { DoDestroy(); }

void TFrmProfileEditor::BuildComponents() {
  SetName(FKind.FormName);
  SetCaption(FKind.Caption);
  SetBorderStyle(TFormBorderStyle::bsSizeable);
  if (FKind.MinimizeBox)
    SetBorderIcons({TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize});
  else
    SetBorderIcons({TBorderIcon::biSystemMenu, TBorderIcon::biMaximize});
  // The layout fits this 552×402 client area. The memo spans 6..546 across and 6..346 down, the
  // buttons sit at 352..377, and the 19-pixel status bar fills 383..402.
  SetClientSize({552, 402});
  SetPosition(TPosition::poOwnerFormCenter);
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };

  FMemo = new TEcMemo(this);
  FMemo->SetName(FKind.MemoName);
  FMemo->SetParent(this);
  FMemo->SetBounds(6, 6, 540, 340);
  FMemo->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight, TAnchorKind::akBottom});
  FMemo->SetScrollBars(TScrollStyle::ssBoth);
  FMemo->SetWantTabs(true);
  FMemo->SetWordWrap(false);
  FMemo->SetFrameHotTrack(true);
  FMemo->SetFrameHotColor(clNavy);
  FMemo->SetFrameHotStyle(fsFlat);

  BtnSave = new TEcBitBtn(this);
  BtnSave->SetName("BtnSave");
  BtnSave->SetParent(this);
  BtnSave->SetBounds(390, 352, 75, 25);
  BtnSave->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
  BtnSave->SetCaption("Save");
  BtnSave->SetDefault(true);
  BtnSave->OnClick = [this](TObject* Sender) { BtnSaveClick(Sender); };
  // Save shows the same image as the alert shown after a save.
  BtnSave->SetImages(DMod->ImgsTB_N);
  BtnSave->SetImageIndex(kConfirmationImage);

  BtnCancel = new TEcButton(this);
  BtnCancel->SetName("BtnCancel");
  BtnCancel->SetParent(this);
  BtnCancel->SetBounds(471, 352, 75, 25);
  BtnCancel->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
  BtnCancel->SetCaption("Cancel");
  BtnCancel->SetCancel(true);
  // Cancel closes a modal editor with mrCancel and writes nothing.
  BtnCancel->SetModalResult(mrCancel);

  SBar = new TEcStatusBar(this);
  SBar->SetName("SBar");
  SBar->SetParent(this);
  SBar->SetBounds(0, 383, 552, 19);
  SBar->SetAlign(TAlign::alBottom);
  // The panes grow and shrink with the window, so a larger window shows
  // more of the file's path.
  SBar->SetAutoScalePanes(true);
  SBarPaneFileName = new TEcStatusPane(this);
  SBarPaneFileName->SetName("SBarPaneFileName");
  SBarPaneFileName->SetParent(SBar);
  // The file-name pane takes 0..377 and the line-count pane 377..537, which leaves 15 of the 552
  // pixels free.
  SBarPaneFileName->SetBounds(0, 0, 377, 19);
  SBarPaneFileName->SetAlign(TAlign::alLeft);
  SBarPaneFileName->SetCaption("");
  SBarPaneNumLines = new TEcFieldStatus(this);
  SBarPaneNumLines->SetName("SBarPaneNumLines");
  SBarPaneNumLines->SetParent(SBar);
  SBarPaneNumLines->SetBounds(377, 0, 160, 19);
  SBarPaneNumLines->SetAlign(TAlign::alLeft);
  SBarPaneNumLines->SetFieldLabel("Lines:");
  SBarPaneNumLines->SetCaption("0");
}

void TFrmProfileEditor::FormShow(TObject*) {
  // FormClose turns the automatic hint back on. Until then the pane is cleared so it shows nothing
  // while the editor is open.
  FrmMain->SBarPaneAutoHint->SetAutoHint(false);
  FrmMain->SBarPaneAutoHint->SetCaption("");
  DMod->WriteLog(0, "CORE", "Window open: " + Caption());
  // A font or a file that cannot be read is reported, and the editor still
  // opens: with its usual font, or empty and unable to overwrite the file it
  // could not show.
  try {
    ApplyEditorFont();
  } catch (...) {
    // The error is reported and showing goes on. The memo keeps the font it already had.
    Application->HandleException(this);
  }
  try {
    LoadProfile();
  } catch (...) {
    // Save is disabled before the error is reported, so the empty memo can never be written over a
    // file that failed to load.
    BtnSave->SetEnabled(false);
    Application->HandleException(this);
  }
  if (FMemo->CanFocus()) FMemo->SetFocus();
  // This runs even after a failed load. FFileName is set before the read, so the status bar names
  // the file that failed.
  ShowFileName();
  SBarPaneNumLines->SetCaption(IntToStr(FMemo->Lines()->Count()));
}

void TFrmProfileEditor::ApplyEditorFont() {
  const TEditorFont font = ParseEditorFont(DMod->EditorFont);
  FMemo->Font()->SetName(font.Name);
  FMemo->Font()->SetSize(font.Size);
  // The style is cleared so the editor text is always plain, whatever style the memo had before.
  FMemo->Font()->SetStyle({});
}

void TFrmProfileEditor::LoadProfile() {
  // FFileName is set even when the file is missing. The memo then stays empty, and Save can create
  // the file.
  FFileName = ProfileFile();
  if (FFileName.empty() || !FileExists(FFileName)) return;
  DMod->WriteLog(0, FKind.LogCategory, FKind.LoadLogText + FFileName);
  const String bytes = ReadFileBytes(FFileName, ReadBound::Text);
  ReadIntoMemory(FFileName, [&] {
    TStringList lines;
    lines.SetText(ProfileBytesToText(bytes));
    FMemo->Lines()->SetText(lines.Text());
  });
}

void TFrmProfileEditor::ShowFileName() {
  TCanvas* canvas = SBarPaneFileName->Canvas();
  // The canvas gets the pane's font, so the measured widths match the drawn text.
  canvas->Font()->Assign(SBarPaneFileName->Font());
  // A 377-pixel pane leaves 367 pixels. The path is shortened until its drawn width is at most
  // that.
  const int room = SBarPaneFileName->ClientWidth() - kFileNameMargin;
  SBarPaneFileName->SetCaption(SDCProcs::ShortenPathToFit(
      FFileName, [canvas, room](const String& Shown) { return canvas->TextWidth(Shown) <= room; }));
}

void TFrmProfileEditor::FormResize(TObject*) {
  // Without a file there is no path to refit, so resizing does nothing here.
  if (!Trim(FFileName).empty()) ShowFileName();
}

void TFrmProfileEditor::BtnSaveClick(TObject*) {
  // The path is asked of ProfileFile again, not taken from FFileName.
  const String fileName = ProfileFile();
  if (fileName.empty()) throw EProfileEditor("The profile's file cannot be found: the rFactor user data folder is missing");
  DMod->WriteLog(0, FKind.LogCategory, FKind.SaveLogText + fileName);
  // If the write raises, the alert and Close are skipped and the window stays open with its text.
  WriteFileAtomically(fileName, ProfileLinesToBytes(*FMemo->Lines()));
  DMod->ShowAlert("Save", FKind.SavedMessage, kConfirmationImage);
  Close();
}

void TFrmProfileEditor::FormClose(TObject*, TCloseAction&) {
  // This undoes FormShow's change to the main window's hint pane.
  FrmMain->SBarPaneAutoHint->SetAutoHint(true);
  DMod->WriteLog(0, "CORE", "Window close: " + Caption());
}
