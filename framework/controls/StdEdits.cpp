/*
 * Runs single-line edits and multi-line memos on Qt editors (a QLineEdit or a QPlainTextEdit),
 * with the control's Text as the master copy and CR LF as the memo's line break. Property setters
 * store a field and call UpdateEditor, which rebuilds the window style through CreateParams and
 * turns it into widget settings in ApplyProperties. Edit and clipboard messages are answered in
 * DefaultHandler by EditMessage and ClipboardMessage, which take line facts from a TLineModel of
 * Text; most public selection, caret and clipboard calls go through Perform, so a descendant can
 * handle the message. Edits made in the widget come back through EditorTextChanged, which does
 * nothing while FProgramChanges is above zero, as it is between BeginEditorChange and
 * EndEditorChange around the program's own writes. The memo converts between its CR LF character
 * indices and the editor's one character per break, and TMemoStrings presents the memo text as a
 * list of lines.
 */
#include "framework/controls/StdEdits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <functional>

#include "framework/controls/Dialogs.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/controls/internal/OneLinePaste.h"
#include "framework/controls/internal/StdControlsHost.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/TypInfo.h"
#include "framework/controls/ControlProperties.h"

namespace {

// The lines of a text whose line breaks are CR LF, with the character index
// where each begins; an empty text is one empty line.
struct TLineModel {
  // The text split at each CR LF; a lone CR or LF stays inside its line.
  QStringList Lines;
  std::vector<int> Starts;

  // Each line adds its length plus 2 for its CR LF: "ab\r\ncd" gives Lines {"ab","cd"} and Starts
  // {0,4}; a text that ends in CR LF gets a last empty line starting at the full length.
  explicit TLineModel(const QString& Text) : Lines(Text.split(QStringLiteral("\r\n"))) {
    int start = 0;
    for (const QString& line : Lines) {
      Starts.push_back(start);
      start += static_cast<int>(line.size()) + 2;
    }
  }
  int Count() const { return static_cast<int>(Lines.size()); }
  int LineOf(int CharIndex) const {
    const auto after = std::upper_bound(Starts.begin(), Starts.end(), std::max(CharIndex, 0));
    return static_cast<int>(after - Starts.begin()) - 1;
  }
  // Line must lie in [0, Count); the length leaves out the CR LF.
  int Length(int Line) const { return static_cast<int>(Lines[Line].size()); }
};

// Line breaks of any kind become CR LF.
QString WithCrLf(const QString& Text) {
  QString result = Text;
  // CR LF first becomes LF, so it does not turn into two breaks, then each lone CR does:
  // "a\rb\nc\r\n" ends as "a\r\nb\r\nc\r\n".
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return result.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// What was typed or pasted into Before to make Input, cut so that the text
// grows no longer than MaxLength; the caret Pos follows the cut. A text that
// does not grow, or stays within the limit, passes as it is: one already
// longer (set by the program) may still be shortened.
void KeepTypingWithinLength(const QString& Before, QString& Input, int& Pos, int MaxLength) {
  // A deletion, or a replacement that keeps the length, never grows the text and passes untouched.
  if (Input.size() <= MaxLength || Input.size() <= Before.size()) return;
  // The part typed lies between what stayed in front of it and behind it.
  const qsizetype common = Before.size();
  // head is the common prefix; tail is the common suffix, capped at common - head so that it never
  // overlaps the prefix within Before.
  qsizetype head = 0;
  while (head < common && Before[head] == Input[head]) ++head;
  qsizetype tail = 0;
  while (tail < common - head && Before[Before.size() - 1 - tail] == Input[Input.size() - 1 - tail]) ++tail;
  // Example: Before "abcd", MaxLength 5, Input "abXYZcd": head 2, tail 2, typed 3, room
  // clamp(5-2-2, 0, 3) = 1, so Input becomes "abXcd" and Pos 3.
  const qsizetype typed = Input.size() - head - tail;
  // room is 0 when the kept prefix and suffix already fill the limit, and then nothing typed is
  // kept.
  const qsizetype room = std::clamp<qsizetype>(MaxLength - head - tail, 0, typed);
  Input = Input.left(head + room) + Input.right(tail);
  Pos = static_cast<int>(head + room);
}

// Converts what is typed or pasted to one letter case, and keeps what is
// typed within the edit's length limit. The program's own texts pass
// uncut: the edit's text is set to them before the editor meets them, so
// they never grow it.
class TTypingValidator : public QValidator {
public:
  TTypingValidator(TEditCharCase ACase, int AMaxLength, std::function<QString()> AShown, QObject* Parent)
      : QValidator(Parent), FCase(ACase), FMaxLength(AMaxLength), FShown(std::move(AShown)) {}
  // Input is always accepted: it is rewritten rather than refused, and the case is converted
  // before the length cut measures it.
  State validate(QString& Input, int& Pos) const override {
    if (FCase != TEditCharCase::ecNormal)
      Input = FCase == TEditCharCase::ecUpperCase ? Input.toUpper() : Input.toLower();
    // With no length limit or no FShown only the case rule applies, as with ApplyCharCase.
    if (FMaxLength > 0 && FShown) KeepTypingWithinLength(FShown(), Input, Pos, FMaxLength);
    return Acceptable;
  }

private:
  TEditCharCase FCase;
  int FMaxLength;
  std::function<QString()> FShown;  // the edit's text before the change
};

// The letter case and length limit of what is typed into Edit, Shown giving
// the text it holds before each change.
void ApplyTypingRules(QLineEdit* Edit, TEditCharCase Case, int MaxLength, std::function<QString()> Shown) {
  // The old validator is deleted before a new one is installed, so repeated UpdateEditor calls do
  // not pile them up on Edit; with normal case and no limit the edit is left without one.
  delete Edit->validator();
  if (Case != TEditCharCase::ecNormal || MaxLength > 0)
    Edit->setValidator(new TTypingValidator(Case, MaxLength, std::move(Shown), Edit));
}

// qobject_cast gives null for a null widget or one of the other kind, so callers test which editor
// the control hosts.
QLineEdit* LineEditor(QWidget* Widget) { return qobject_cast<QLineEdit*>(Widget); }
QPlainTextEdit* TextEditor(QWidget* Widget) { return qobject_cast<QPlainTextEdit*>(Widget); }

Qt::Alignment AlignmentOfStyle(unsigned Style) {
  // ES_RIGHT is tested before ES_CENTER, so right wins when both bits are set.
  if (Style & ES_RIGHT) return Qt::AlignRight;
  if (Style & ES_CENTER) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

TEditCharCase CharCaseOfStyle(unsigned Style) {
  if (Style & ES_UPPERCASE) return TEditCharCase::ecUpperCase;
  if (Style & ES_LOWERCASE) return TEditCharCase::ecLowerCase;
  return TEditCharCase::ecNormal;
}

// EM_GETSEL's WParam and LParam carry addresses of ints to fill.
int* PointerParam(std::intptr_t Value) { return reinterpret_cast<int*>(Value); }

// Shift is not tested, so Ctrl+Shift with the letter counts too; Alt rules it out.
bool IsControlChord(int Key, TShiftState Shift, int Letter) {
  return Key == Letter && Shift.Contains(TShiftStateFlag::ssCtrl) && !Shift.Contains(TShiftStateFlag::ssAlt);
}

}  // namespace

// Limit 0 and no Shown: only the case conversion is installed.
void ApplyCharCase(QLineEdit* Edit, TEditCharCase Case) { ApplyTypingRules(Edit, Case, 0, nullptr); }

String CharCased(const String& Text, TEditCharCase Case) {
  if (Case == TEditCharCase::ecUpperCase) return UpperCase(Text);
  if (Case == TEditCharCase::ecLowerCase) return LowerCase(Text);
  return Text;
}

// Answers only when the focused control is an edit (memos included); otherwise returns false and
// leaves Point as it was.
bool GetCaretPos(TPoint& Point) {
  auto* edit = dynamic_cast<TCustomEdit*>(FocusedControl());
  if (!edit) return false;
  Point = edit->CaretPoint();
  return true;
}

// ---------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  // An edit starts 121 by 21 and is a tab stop.
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);  // clWindow is the default colour: SetColor alone keeps following the parent
}

TCustomEdit::~TCustomEdit() { Destroying(); }

// Null until the window host exists.
QWidget* TCustomEdit::Editor() const { return WindowHost() ? WindowHost()->Widget() : nullptr; }

// None when making the window freed this edit (see HandleNeeded).
QWidget* TCustomEdit::EditorNeeded() {
  const TLiveGuard alive(this);
  HandleNeeded();
  return alive ? Editor() : nullptr;
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Indexed by FAlignment: taLeftJustify, taRightJustify, taCenter, the order the published Names
  // list too.
  static constexpr unsigned kAlign[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  // Every single-line edit gets ES_AUTOHSCROLL; the memo clears it and sets it again only without
  // word wrap.
  Params.Style |= kAlign[static_cast<int>(FAlignment)] | ES_AUTOHSCROLL;
  if (FBorderStyle == TBorderStyle::bsSingle) Params.Style |= WS_BORDER;
  if (FPasswordChar != 0) Params.Style |= ES_PASSWORD;
  if (FReadOnly) Params.Style |= ES_READONLY;
  if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
  // These bits are read back by CharCaseOfStyle when ApplyProperties installs the validator.
  if (FCharCase == TEditCharCase::ecUpperCase) Params.Style |= ES_UPPERCASE;
  if (FCharCase == TEditCharCase::ecLowerCase) Params.Style |= ES_LOWERCASE;
  if (FOEMConvert) Params.Style |= ES_OEMCONVERT;
}

HWND TCustomEdit::CreateWindowHost() {
  // Without a parent host the editor is made with no parent widget.
  QWidget* parent = Parent() && Parent()->WindowHost() ? Parent()->WindowHost()->Widget() : nullptr;
  return CreateEditor(parent);
}

// The memo overrides this to make a QPlainTextEdit.
HWND TCustomEdit::CreateEditor(QWidget* Parent) {
  auto* host = new TQtHost<QLineEdit>(this, Parent);
  // The lambda captures the host, not the control, and looks the control up again at each text
  // change.
  QObject::connect(host, &QLineEdit::textChanged, host, [host] {
    Notify(dynamic_cast<TCustomEdit*>(host->Control()), [](TCustomEdit* Edit) { Edit->EditorTextChanged(); });
  });
  return host;
}

// The window placed reaches window procedures put in front of ours, which
// may free this control or any holder.
void TCustomEdit::ConfigureWindowHost() {
  StepsWhileAlive(this, {[this] { TWinControl::ConfigureWindowHost(); },
                         [this] {
                           // The selection is saved first, as SetSelection stores what it is given
                           // in FSelStart and FSelEnd; it is set back after the text and
                           // properties are in.
                           const int start = FSelStart;
                           const int end = FSelEnd;
                           // The bracket keeps EditorTextChanged from treating the program's own
                           // text as typing.
                           BeginEditorChange();
                           SetEditorText(Text());
                           EndEditorChange();
                           UpdateEditor();
                           SetSelection(start, end);
                         },
                         [this] { SendMargins(EC_LEFTMARGIN | EC_RIGHTMARGIN, FLeftMargin, FRightMargin); },
                         [this] { ApplyColors(); }});
}

// The background comes from Color and the text colour from the font.
void TCustomEdit::ApplyColors() { ApplyNativeColors(Editor(), Color(), Font()->Color()); }

// Builds the style the window would be created with, so every setter reaches the widget through
// ApplyProperties; before the editor exists it does nothing, and ConfigureWindowHost applies the
// style later.
void TCustomEdit::UpdateEditor() {
  if (!Editor()) return;
  TCreateParams params;
  CreateParams(params);
  ApplyProperties(params.Style);
}

void TCustomEdit::ApplyProperties(unsigned Style) {
  QLineEdit* edit = LineEditor(Editor());
  if (!edit) return;
  // The length limit is the user's: the editor's own limit would also cut
  // the texts the program sets.
  edit->setMaxLength(INT_MAX);
  edit->setReadOnly((Style & ES_READONLY) != 0);
  edit->setEchoMode((Style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
  edit->setAlignment(AlignmentOfStyle(Style) | Qt::AlignVCenter);
  edit->setFrame((Style & WS_BORDER) != 0);
  // The validator reads Text() at each change, which still holds the text from before it.
  ApplyTypingRules(edit, CharCaseOfStyle(Style), FMaxLength, [this] { return ToQString(Text()); });
}

// Without an editor the stored Text is the answer.
String TCustomEdit::EditorText() const {
  if (QLineEdit* edit = LineEditor(Editor())) return FromQString(edit->text());
  return Text();
}

void TCustomEdit::SetEditorText(const String& Value) {
  if (QLineEdit* edit = LineEditor(Editor())) edit->setText(ToQString(Value));
}

void TCustomEdit::GetSelection(int& Start, int& End, int& Caret) const {
  QLineEdit* edit = LineEditor(Editor());
  // Without an editor the stored selection is clipped to the current text length, and the caret
  // sits at its end.
  if (!edit) {
    const int length = static_cast<int>(ToQString(Text()).size());
    Start = std::min(FSelStart, length);
    End = std::min(FSelEnd, length);
    Caret = End;
    return;
  }
  Caret = edit->cursorPosition();
  // With no selected text both ends collapse onto the cursor.
  if (!edit->hasSelectedText()) {
    Start = End = Caret;
    return;
  }
  Start = edit->selectionStart();
  End = edit->selectionEnd();
}

void TCustomEdit::SetSelection(int Start, int End) {
  const int length = static_cast<int>(ToQString(Text()).size());
  // Start is clamped to [0, length]; a negative End means the end of the text (SelectAll sends
  // -1), any other End is clamped to [Start, length]. With length 5, (2, -1) gives 2..5 and (4, 1)
  // gives 4..4.
  Start = std::clamp(Start, 0, length);
  End = End < 0 ? length : std::clamp(End, Start, length);
  // The selection is stored even without an editor, for GetSelection and ConfigureWindowHost.
  FSelStart = Start;
  FSelEnd = End;
  QLineEdit* edit = LineEditor(Editor());
  if (!edit) return;
  // setSelection takes a start and a length, leaving the cursor at the selection's end.
  if (Start == End) edit->setCursorPosition(Start);
  else edit->setSelection(Start, End - Start);
}

int TCustomEdit::CharAtPoint(const TPoint& Pos) const {
  QLineEdit* edit = LineEditor(Editor());
  // -1 without an editor, which EM_CHARFROMPOS passes on as -1.
  return edit ? edit->cursorPositionAt(ToQPoint(Pos)) : -1;
}

TPoint TCustomEdit::PointOfChar(int CharIndex) const {
  QLineEdit* edit = LineEditor(Editor());
  if (!edit) return {-1, -1};
  // Measures the prefix of displayText, so a password edit is measured by its mask characters, and
  // offsets it by the left text margin.
  const QString text = edit->displayText().left(CharIndex);
  const QMargins margins = edit->textMargins();
  return {margins.left() + 2 + edit->fontMetrics().horizontalAdvance(text), margins.top() + 1};
}

// A single-line edit never scrolls by lines: it reports 0 lines moved; the memo overrides this.
int TCustomEdit::ScrollBy(int) { return 0; }

void TCustomEdit::EditorTextChanged() {
  // A program write returns here, so it neither sets Modified nor fires OnChange twice;
  // CMTextChanged handles that case.
  if (FProgramChanges > 0) return;
  // A user edit makes the editor's text the control's Text, marks it modified and fires OnChange.
  TextChangedByWindow(EditorText());
  FModified = true;
  Change();
}

void TCustomEdit::Change() {
  Fire(OnChange, this);
}

// A text set by the program goes into the editor and counts as a change.
void TCustomEdit::CMTextChanged(TMessage& Message) {
  // Writes only when the editor holds something else, then takes Text back from the editor so that
  // both hold the same string.
  if (Editor() && EditorText() != Text()) {
    BeginEditorChange();
    SetEditorText(Text());
    EndEditorChange();
    TextChangedByWindow(EditorText());
  }
  // Every program change clears Modified and puts the caret at the start.
  FModified = false;
  SetSelection(0, 0);
  // OnChange may free the control, so the base handler runs only while it lives.
  const TLiveGuard alive(this);
  Change();
  if (alive) TWinControl::CMTextChanged(Message);
}

// Selecting all sends the window a message, whose procedure may free this
// control or any holder.
void TCustomEdit::CMEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  // Not while the left button is down, so a click that focuses the edit places the caret instead
  // of selecting everything.
  if (FAutoSelect && !FControlState.Contains(TControlStateFlag::csLButtonDown)) SelectAll();
  if (alive) TWinControl::CMEnter(Message);
}

void TCustomEdit::WMGetDlgCode(TMessage& Message) {
  // Tab and Return stay with the dialog; a memo asks for more.
  Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
}

// The editor paints itself.
void TCustomEdit::WMPaint(TMessage& Message) {
  // Messages from the native widget go to the editor; others take the base path.
  if (Message.Native) DefaultHandler(Message);
  else TWinControl::WMPaint(Message);
}

void TCustomEdit::CMColorChanged(TMessage& Message) {
  // Without an editor the colours wait for ConfigureWindowHost.
  if (Editor()) ApplyColors();
  TWinControl::CMColorChanged(Message);
}

// The new font goes round the children first, whose window procedures may
// free this control or any holder.
void TCustomEdit::CMFontChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TWinControl::CMFontChanged(Message);
  if (alive && Editor()) ApplyColors();
}

void TCustomEdit::WMThemeChanged(TMessage& Message) {
  RefreshNativeStyle(Editor());
  // The colours are set after the style refresh, so the control's own come last.
  ApplyColors();
  TWinControl::WMThemeChanged(Message);
}

// The clipboard keys become the clipboard messages, so a descendant can
// refuse a cut or a paste whichever way it is asked for.
void TCustomEdit::WMKeyDown(TMessage& Message) {
  // DoKeyDown returns true when a key handler took the key.
  if (DoKeyDown(Message)) return;
  const int key = static_cast<int>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(static_cast<int>(Message.LParam));
  const bool shifted = shift.Contains(TShiftStateFlag::ssShift);
  unsigned clipboard = 0;
  // Ctrl+X or Shift+Del cut, Ctrl+C or Ctrl+Ins copy, Ctrl+V or Shift+Ins paste.
  if (IsControlChord(key, shift, 'X') || (key == VK_DELETE && shifted)) clipboard = WM_CUT;
  else if (IsControlChord(key, shift, 'C') || IsControlChord(key, shift, VK_INSERT)) clipboard = WM_COPY;
  else if (IsControlChord(key, shift, 'V') || (key == VK_INSERT && shifted)) clipboard = WM_PASTE;
  // A clipboard key goes only through Perform, so the editor's own shortcut does not run as well.
  if (clipboard != 0) Perform(clipboard);
  else DefaultHandler(Message);
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
  // Edit messages come first, then the memo's scroll area messages, then the base handler.
  if (EditMessage(Message)) return;
  if (QPlainTextEdit* memo = TextEditor(Editor()); memo && ScrollAreaMessage(memo, Message)) return;
  TWinControl::DefaultHandler(Message);
}

bool TCustomEdit::EditMessage(TMessage& Message) {
  // WM_CUT to WM_UNDO go straight to the clipboard handler.
  if (Message.Msg >= WM_CUT && Message.Msg <= WM_UNDO) return ClipboardMessage(Message);
  if (Message.Msg < EM_GETSEL || Message.Msg > EM_CHARFROMPOS) return false;
  // Line answers are counted on Text, where each CR LF is two characters.
  const TLineModel model(ToQString(Text()));
  int start = 0, end = 0, caret = 0;
  GetSelection(start, end, caret);
  auto lineParam = [&](WPARAM Value) { return Value < 0 ? model.LineOf(caret) : static_cast<int>(Value); };
  switch (Message.Msg) {
    case EM_GETSEL:
      // Each end is written through its pointer when one is given; Result packs the start in the
      // low word and the end in the high.
      if (Message.WParam) *PointerParam(Message.WParam) = start;
      if (Message.LParam) *PointerParam(Message.LParam) = end;
      Message.Result = MakeLParam(start, end);
      return true;
    case EM_SETSEL:
      // A negative LParam selects to the end of the text (see SetSelection).
      SetSelection(static_cast<int>(Message.WParam), static_cast<int>(Message.LParam));
      return true;
    case EM_REPLACESEL: {
      // LParam is read as a UTF-8 C string, as SetSelText passes it.
      const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Message.LParam));
      // The editor replaces its selection and reports through textChanged as typing does, so the
      // edit becomes modified.
      if (QLineEdit* edit = LineEditor(Editor())) edit->insert(text);
      else if (QPlainTextEdit* memo = TextEditor(Editor())) memo->insertPlainText(text);
      else {
        // Without an editor the text is spliced: "hello" with 1..3 selected and "XY" gives "hXYlo"
        // with the caret at 3; the selection is set after SetText, which may move it.
        QString whole = ToQString(Text());
        whole.replace(start, end - start, text);
        SetText(FromQString(whole));
        SetSelection(start + static_cast<int>(text.size()), start + static_cast<int>(text.size()));
      }
      return true;
    }
    case EM_SETREADONLY:
      // SetReadOnly goes through this message, so a descendant sees the change.
      FReadOnly = Message.WParam != 0;
      UpdateEditor();
      Message.Result = 1;
      return true;
    case EM_SETMARGINS:
      // Left comes from the low word and right from the high; a side whose flag is clear keeps its
      // margin, which is how SetLeftMargin's zero right half is ignored.
      if (Message.WParam & EC_LEFTMARGIN) FLeftMargin = LoWord(Message.LParam);
      if (Message.WParam & EC_RIGHTMARGIN) FRightMargin = HiWord(Message.LParam);
      // A memo has no QLineEdit: its margins are only stored.
      if (QLineEdit* edit = LineEditor(Editor())) edit->setTextMargins(FLeftMargin, 0, FRightMargin, 0);
      return true;
    case EM_GETMARGINS: Message.Result = MakeLParam(FLeftMargin, FRightMargin); return true;
    // Sets MaxLength, which rebuilds the validator.
    case EM_LIMITTEXT: SetMaxLength(static_cast<int>(Message.WParam)); return true;
    case EM_GETMODIFY: Message.Result = FModified ? 1 : 0; return true;
    case EM_SETMODIFY: FModified = Message.WParam != 0; return true;
    case EM_GETLINECOUNT: Message.Result = model.Count(); return true;
    case EM_LINEINDEX: {
      const int line = lineParam(Message.WParam);
      // A line past the last gives -1, which SetCaretPos and LineLength treat as no line.
      Message.Result = line < model.Count() ? model.Starts[line] : -1;
      return true;
    }
    // WParam is a character index, not a line: the line holding it is measured without its CR LF.
    // In "ab\r\ncd", index 4 gives 2.
    case EM_LINELENGTH: {
      const int line = Message.WParam < 0 ? model.LineOf(caret) : model.LineOf(static_cast<int>(Message.WParam));
      Message.Result = model.Length(line);
      return true;
    }
    case EM_LINEFROMCHAR:
      Message.Result = model.LineOf(Message.WParam < 0 ? caret : static_cast<int>(Message.WParam));
      return true;
    case EM_CHARFROMPOS: {
      const int character = CharAtPoint(LParamToPoint(Message.LParam));
      // Packs the character in the low word and its line in the high; -1 when there is no editor.
      Message.Result = character < 0 ? -1 : MakeLParam(character, model.LineOf(character));
      return true;
    }
    case EM_POSFROMCHAR: Message.Result = PointToLParam(PointOfChar(static_cast<int>(Message.WParam))); return true;
    case EM_GETFIRSTVISIBLELINE: Message.Result = TopLine(); return true;
    case EM_LINESCROLL:
      // Only LParam, the vertical line count, is used; Result is always 1.
      ScrollBy(static_cast<int>(Message.LParam));
      Message.Result = 1;
      return true;
    case EM_SCROLL: {
      // Indexed by SB_LINEUP, SB_LINEDOWN, SB_PAGEUP and SB_PAGEDOWN; a page is 10 lines.
      static constexpr int kLines[] = {-1, 1, -10, 10};
      const int command = static_cast<int>(Message.WParam);
      // Other commands are taken without a move and leave Result as it was.
      if (command < SB_LINEUP || command > SB_PAGEDOWN) return true;
      const int moved = ScrollBy(kLines[command]);
      // Low word: lines moved; high word: 1 if any. A page up 3 lines from the top moves -3 and
      // gives 3 and 1.
      Message.Result = MakeLParam(std::abs(moved), moved != 0 ? 1 : 0);
      return true;
    }
    case EM_SCROLLCARET:
      // A single-line edit has no caret to scroll into view here.
      if (QPlainTextEdit* memo = TextEditor(Editor())) memo->ensureCursorVisible();
      return true;
    default: break;
  }
  // Undo messages inside the EM range (EM_UNDO, EM_CANUNDO, EM_EMPTYUNDOBUFFER) end here; the rest
  // get false.
  return ClipboardMessage(Message);
}

bool TCustomEdit::ClipboardMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
    case EM_EMPTYUNDOBUFFER: break;
    default: return false;
  }
  // The window is made on demand so the clipboard works before the edit is shown; if making it
  // freed the control, the message counts as handled with nothing done.
  QWidget* widget = EditorNeeded();
  if (!widget) return true;
  QLineEdit* edit = LineEditor(widget);
  QPlainTextEdit* memo = TextEditor(widget);
  switch (Message.Msg) {
    // Each call below uses memo whenever edit is null.
    case WM_CUT: edit ? edit->cut() : memo->cut(); break;
    case WM_COPY: edit ? edit->copy() : memo->copy(); break;
    case WM_PASTE: edit ? PasteFirstLine(edit) : memo->paste(); break;
    case WM_CLEAR: edit ? edit->del() : memo->textCursor().removeSelectedText(); break;
    case WM_UNDO:
    case EM_UNDO:
      // Result tells whether an undo was available before it is undone.
      Message.Result = edit ? edit->isUndoAvailable() : memo->document()->isUndoAvailable();
      edit ? edit->undo() : memo->undo();
      break;
    case EM_CANUNDO: Message.Result = edit ? edit->isUndoAvailable() : memo->document()->isUndoAvailable(); break;
    default:
      // Emptying undo: the memo clears its stacks; the line edit sets its text to itself, which
      // empties its undo history, bracketed so it is no user change, and the cursor is put back
      // because setText moves it.
      if (memo) memo->document()->clearUndoRedoStacks();
      else {
        const int cursor = edit->cursorPosition();
        BeginEditorChange();
        edit->setText(edit->text());
        EndEditorChange();
        edit->setCursorPosition(cursor);
      }
      break;
  }
  return true;
}

// --- properties ---

void TCustomEdit::SetMaxLength(int Value) {
  if (FMaxLength == Value) return;
  // Zero means no limit; a text already longer is not shortened, since the validator cuts only
  // growth.
  FMaxLength = Value;
  UpdateEditor();
}

void TCustomEdit::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  // Stored by the EM_SETREADONLY handler, not here.
  Perform(EM_SETREADONLY, Value ? 1 : 0);
}

void TCustomEdit::SetPasswordChar(char Value) {
  if (FPasswordChar == Value) return;
  // Any non-zero character turns on password echo.
  FPasswordChar = Value;
  UpdateEditor();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (FCharCase == Value) return;
  FCharCase = Value;
  UpdateEditor();
  // The text already held is converted too, as the validator acts only on what is typed.
  SetText(CharCased(Text(), Value));
}

void TCustomEdit::SetHideSelection(bool Value) {
  if (FHideSelection == Value) return;
  FHideSelection = Value;
  UpdateEditor();
}

// Only stored; the editor is not updated.
void TCustomEdit::SetOEMConvert(bool Value) { FOEMConvert = Value; }

void TCustomEdit::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  UpdateEditor();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  UpdateEditor();
}

// Flags choose which of Left and Right the handler takes.
void TCustomEdit::SendMargins(int Flags, int Left, int Right) { Perform(EM_SETMARGINS, Flags, MakeLParam(Left, Right)); }

void TCustomEdit::SetLeftMargin(int Value) {
  // SetLeftMargin(4) sends EC_LEFTMARGIN with 4 in the low word; the right margin is left alone.
  if (FLeftMargin != Value) SendMargins(EC_LEFTMARGIN, Value, 0);
}

void TCustomEdit::SetRightMargin(int Value) {
  if (FRightMargin != Value) SendMargins(EC_RIGHTMARGIN, 0, Value);
}

bool TCustomEdit::Modified() const { return FModified; }

void TCustomEdit::SetModified(bool Value) { Perform(EM_SETMODIFY, Value ? 1 : 0); }

// --- selection and clipboard ---

int TCustomEdit::SelStart() const {
  int start = 0, end = 0, caret = 0;
  GetSelection(start, end, caret);
  return start;
}

// Collapses the selection to a caret at Value.
void TCustomEdit::SetSelStart(int Value) { Perform(EM_SETSEL, Value, Value); }

int TCustomEdit::SelLength() const {
  int start = 0, end = 0, caret = 0;
  GetSelection(start, end, caret);
  return end - start;
}

void TCustomEdit::SetSelLength(int Value) {
  const int start = SelStart();
  // Keeps the start; a negative length counts as 0, and EM_SETSEL clamps the end to the text.
  Perform(EM_SETSEL, start, start + std::max(Value, 0));
}

String TCustomEdit::SelText() const {
  int start = 0, end = 0, caret = 0;
  GetSelection(start, end, caret);
  // Cut from Text with GetSelection's indices, which a memo gives in CR LF terms.
  return FromQString(ToQString(Text()).mid(start, end - start));
}

// The handler reads only LParam.
void TCustomEdit::SetSelText(const String& Value) { Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(Value.c_str())); }

TPoint TCustomEdit::CaretPoint() const {
  int start = 0, end = 0, caret = 0;
  GetSelection(start, end, caret);
  return PointOfChar(caret);
}

// An end of -1 selects to the end of the text.
void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }

void TCustomEdit::ClearSelection() { Perform(WM_CLEAR); }

void TCustomEdit::Clear() { SetText(String()); }

void TCustomEdit::CutToClipboard() { Perform(WM_CUT); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE); }
// Perform is not const, hence the cast.
bool TCustomEdit::CanUndo() const { return const_cast<TCustomEdit*>(this)->Perform(EM_CANUNDO) != 0; }
void TCustomEdit::Undo() { Perform(WM_UNDO); }
void TCustomEdit::ClearUndo() { Perform(EM_EMPTYUNDOBUFFER); }

// ---------------------------------------------------------------------------
// TMemoStrings

const std::vector<String>& TMemoStrings::Split() const {
  // The split is cached and redone only when the memo's text differs from the one last split.
  if (FSplitText == FMemo->Text()) return FSplitLines;
  FSplitText = FMemo->Text();
  const TLineModel model(ToQString(FSplitText));
  FSplitLines.clear();
  for (const QString& line : model.Lines) FSplitLines.push_back(FromQString(line));
  // The text's last line break ends a line; it starts none.
  if (!FSplitLines.empty() && FSplitLines.back().empty()) FSplitLines.pop_back();
  return FSplitLines;
}

// The inverse of Split: a last empty line needs the line break that ends it.
void TMemoStrings::Join(const std::vector<String>& Lines) {
  // {"a",""} becomes "a\r\n\r\n", which Split reads back as {"a",""}; without the extra break
  // "a\r\n" would give only {"a"}.
  String text;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += Lines[i];
  }
  if (!Lines.empty() && Lines.back().empty()) text += "\r\n";
  FMemo->SetText(text);
}

int TMemoStrings::Count() const { return static_cast<int>(Split().size()); }

String TMemoStrings::Strings(int Index) const {
  const std::vector<String>& lines = Split();
  // Index must lie in [0, Count).
  if (Index < 0 || Index >= static_cast<int>(lines.size())) Error("List index out of bounds (%d)", Index);
  return lines[Index];
}

void TMemoStrings::SetStrings(int Index, const String& Value) {
  // Each edit copies the lines and rewrites the memo's whole text through Join.
  std::vector<String> lines = Split();
  if (Index < 0 || Index >= static_cast<int>(lines.size())) Error("List index out of bounds (%d)", Index);
  lines[Index] = Value;
  Join(lines);
}

void TMemoStrings::Insert(int Index, const String& S) {
  std::vector<String> lines = Split();
  // Index may equal Count, which appends.
  if (Index < 0 || Index > static_cast<int>(lines.size())) Error("List index out of bounds (%d)", Index);
  lines.insert(lines.begin() + Index, S);
  Join(lines);
}

void TMemoStrings::Delete(int Index) {
  std::vector<String> lines = Split();
  if (Index < 0 || Index >= static_cast<int>(lines.size())) Error("List index out of bounds (%d)", Index);
  lines.erase(lines.begin() + Index);
  Join(lines);
}

void TMemoStrings::Clear() { FMemo->SetText(String()); }

void TMemoStrings::SetText(const String& Value) { FMemo->SetText(Value); }

String TMemoStrings::Text() const {
  String text;
  // A line break follows every line, the last included: {"a","b"} gives "a", break, "b", break.
  for (const String& line : Split()) text.append(line).append(LineBreak());
  return text;
}

// ---------------------------------------------------------------------------
// TCustomMemo

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines([this] { return new TMemoStrings(this); }) {
  // Keeps its position and takes 185 by 89; AutoSelect is off, so entering a memo does not select
  // it all.
  SetBounds(Left(), Top(), 185, 89);
  SetAutoSelect(false);
}

TCustomMemo::~TCustomMemo() { Destroying(); }

void TCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // The inherited ES_AUTOHSCROLL is cleared, then set again only without word wrap;
  // ApplyProperties reads that bit as no wrap.
  Params.Style = (Params.Style & ~ES_AUTOHSCROLL) | ES_MULTILINE | ES_AUTOVSCROLL;
  if (!FWordWrap) Params.Style |= ES_AUTOHSCROLL;
  if (FWantReturns) Params.Style |= ES_WANTRETURN;
  if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth) Params.Style |= WS_VSCROLL;
  if (FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth) Params.Style |= WS_HSCROLL;
}

HWND TCustomMemo::CreateEditor(QWidget* Parent) {
  auto* host = new TScrollAreaHost<QPlainTextEdit>(this, Parent);
  QObject::connect(host, &QPlainTextEdit::textChanged, host, [host] {
    Notify(dynamic_cast<TCustomMemo*>(host->Control()), [](TCustomMemo* Memo) { Memo->EditorTextChanged(); });
  });
  return host;
}

void TCustomMemo::ApplyProperties(unsigned Style) {
  QPlainTextEdit* memo = TextEditor(Editor());
  if (!memo) return;
  memo->setReadOnly((Style & ES_READONLY) != 0);
  memo->setFrameShape((Style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
  memo->setLineWrapMode((Style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  // Scroll bars are always shown or always hidden, never as needed.
  memo->setVerticalScrollBarPolicy((Style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy((Style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Tab moves the focus unless WantTabs.
  memo->setTabChangesFocus(!FWantTabs);
  // Alignment is set through the document's default text option.
  QTextOption option = memo->document()->defaultTextOption();
  option.setAlignment(AlignmentOfStyle(Style));
  memo->document()->setDefaultTextOption(option);
}

String TCustomMemo::EditorText() const {
  if (QPlainTextEdit* memo = TextEditor(Editor())) {
    // The raw text, as the plain one turns every no-break space into a blank.
    QString text = memo->document()->toRawText();
    // Block and line separators become LF before every break turns into CR LF.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    return FromQString(WithCrLf(text));
  }
  return Text();
}

void TCustomMemo::SetEditorText(const String& Value) {
  if (QPlainTextEdit* memo = TextEditor(Editor())) {
    QString text = ToQString(Value);
    // The editor holds LF only, one character per break; ToEditor and FromEditor rely on this.
    memo->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  }
}

// The memo keeps its line breaks as CR LF, whatever it is given.
void TCustomMemo::CMTextChanged(TMessage& Message) {
  // Text is put into CR LF form before the base handler compares it with the editor: "a\nb"
  // becomes "a\r\nb".
  TextChangedByWindow(FromQString(WithCrLf(ToQString(Text()))));
  TCustomEdit::CMTextChanged(Message);
}

int TCustomMemo::ToEditor(int CharIndex) const {
  const TLineModel model(ToQString(Text()));
  const int line = model.LineOf(CharIndex);
  const int column = std::min(CharIndex - model.Starts[line], model.Length(line));
  return model.Starts[line] - line + column;
}

int TCustomMemo::FromEditor(int Position) const {
  QPlainTextEdit* memo = TextEditor(Editor());
  // The inverse: each earlier block adds back one character. Editor position 4 is in block 1,
  // giving 5. The shown callers reach it only with an editor.
  return Position + memo->document()->findBlock(Position).blockNumber();
}

void TCustomMemo::GetSelection(int& Start, int& End, int& Caret) const {
  QPlainTextEdit* memo = TextEditor(Editor());
  // Without an editor the stored selection is used.
  if (!memo) return TCustomEdit::GetSelection(Start, End, Caret);
  const QTextCursor cursor = memo->textCursor();
  Start = FromEditor(cursor.selectionStart());
  End = FromEditor(cursor.selectionEnd());
  Caret = FromEditor(cursor.position());
}

void TCustomMemo::SetSelection(int Start, int End) {
  // The base clamps and stores the selection in CR LF terms; its GetSelection, with no QLineEdit
  // here, reads those stored values back.
  TCustomEdit::SetSelection(Start, End);
  QPlainTextEdit* memo = TextEditor(Editor());
  if (!memo) return;
  int start = 0, end = 0, caret = 0;
  TCustomEdit::GetSelection(start, end, caret);
  QTextCursor cursor = memo->textCursor();
  // Anchor at the start and cursor at the end, so the caret ends at End.
  cursor.setPosition(ToEditor(start));
  cursor.setPosition(ToEditor(end), QTextCursor::KeepAnchor);
  memo->setTextCursor(cursor);
}

int TCustomMemo::CharAtPoint(const TPoint& Pos) const {
  QPlainTextEdit* memo = TextEditor(Editor());
  if (!memo) return -1;
  // cursorForPosition takes viewport coordinates, so the point is mapped from the memo into its
  // viewport.
  const QPoint viewport = memo->viewport()->mapFrom(memo, ToQPoint(Pos));
  return FromEditor(memo->cursorForPosition(viewport).position());
}

TPoint TCustomMemo::PointOfChar(int CharIndex) const {
  QPlainTextEdit* memo = TextEditor(Editor());
  if (!memo) return {-1, -1};
  QTextCursor cursor = memo->textCursor();
  cursor.setPosition(ToEditor(CharIndex));
  // The cursor rectangle is in viewport coordinates and is mapped back to the memo's.
  return FromQPoint(memo->viewport()->mapTo(memo, memo->cursorRect(cursor).topLeft()));
}

// A plain text editor scrolls vertically by lines (blocks).
int TCustomMemo::TopLine() const {
  QPlainTextEdit* memo = TextEditor(Editor());
  return memo ? memo->verticalScrollBar()->value() : 0;
}

int TCustomMemo::ScrollBy(int Lines) {
  QPlainTextEdit* memo = TextEditor(Editor());
  if (!memo) return 0;
  QScrollBar* bar = memo->verticalScrollBar();
  const int before = bar->value();
  bar->setValue(before + Lines);
  // Returns the lines actually moved after the bar clamps its value: from value 2, a move of -10
  // returns -2.
  return bar->value() - before;
}

void TCustomMemo::WMGetDlgCode(TMessage& Message) {
  Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS;
  if (FWantTabs) Message.Result |= DLGC_WANTTAB;
  // Without WantReturns, DLGC_WANTALLKEYS is dropped so Return reaches the dialog.
  if (!FWantReturns) Message.Result &= ~DLGC_WANTALLKEYS;
}

void TCustomMemo::KeyPress(char32_t& Key) {
  const TLiveGuard alive(this);
  TCustomEdit::KeyPress(Key);
  // After the key handlers, a Return is dropped unless WantReturns; they may free the memo, hence
  // the guard.
  if (alive && Key == U'\r' && !FWantReturns) Key = 0;
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  UpdateEditor();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  UpdateEditor();
}

void TCustomMemo::SetWantTabs(bool Value) {
  if (FWantTabs == Value) return;
  FWantTabs = Value;
  UpdateEditor();
}

LRESULT TCustomMemo::Query(unsigned Msg, WPARAM WParam, LPARAM LParam) const {
  // The const questions go through Perform so a descendant's handlers can answer them.
  return const_cast<TCustomMemo*>(this)->Perform(Msg, WParam, LParam);
}

// Each question goes to the window, whose procedure may free the memo: one
// freed by the first leaves no line start to count the column from.
TPoint TCustomMemo::CaretPos() const {
  int start = 0, end = 0, caret = 0;
  GetSelection(start, end, caret);
  const TLiveGuard alive(this);
  const int line = static_cast<int>(Query(EM_LINEFROMCHAR, caret));
  if (!alive) return {0, line};
  return {caret - static_cast<int>(Query(EM_LINEINDEX, line)), line};
}

void TCustomMemo::SetCaretPos(const TPoint& Value) {
  const int start = static_cast<int>(Query(EM_LINEINDEX, Value.Y));
  if (start < 0) return;
  // EM_LINELENGTH takes a character index, here the line start; the column is capped at the line
  // length. Y 1 and X 9 in "ab\r\ncd" give start 4, length 2, position 6.
  const int position = start + std::min(Value.X, static_cast<int>(Query(EM_LINELENGTH, start)));
  Perform(EM_SETSEL, position, position);
}

int TCustomMemo::LineFromChar(int CharIndex) const { return static_cast<int>(Query(EM_LINEFROMCHAR, CharIndex)); }
int TCustomMemo::LineIndex(int Line) const { return static_cast<int>(Query(EM_LINEINDEX, Line)); }

int TCustomMemo::LineLength(int Line) const {
  const int start = LineIndex(Line);
  // A line past the last has length 0.
  return start < 0 ? 0 : static_cast<int>(Query(EM_LINELENGTH, start));
}

int TCustomMemo::CharFromPos(const TPoint& Pos, int* Line) const {
  const LRESULT answer = Query(EM_CHARFROMPOS, 0, PointToLParam(Pos));
  // Low word: the character; high word: its line; -1 for both when there is no answer.
  if (Line) *Line = answer < 0 ? -1 : HiWord(answer);
  return answer < 0 ? -1 : LoWord(answer);
}

int TCustomMemo::FirstVisibleLine() const { return static_cast<int>(Query(EM_GETFIRSTVISIBLELINE)); }

// The line count travels in LParam.
void TCustomMemo::ScrollLines(int Count) { Perform(EM_LINESCROLL, 0, Count); }

// ---------------------------------------------------------------------------
// TCustomMaskEdit

void TCustomMaskEdit::ValidateError() {
  // Beeps, then throws EDBEditError.
  MessageBeep(0);
  throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

// ---------------------------------------------------------------------------
// Published properties

namespace {

// What the edit and the memo publish alike, around what only one of them has.
std::vector<TPropInfo> EditProperties(std::vector<TPropInfo> AfterAnchors, std::vector<TPropInfo> AfterFont,
                                      std::vector<TPropInfo> AfterParentShowHint,
                                      std::vector<TPropInfo> AfterTabStop) {
  using C = TCustomEdit;
  // The four groups are spliced in at fixed places, so the edit and the memo publish the shared
  // properties in one order.
  return JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Align"}),
      {
          Published("Alignment", &C::Alignment, &C::SetAlignment)
              .Names({"taLeftJustify", "taRightJustify", "taCenter"})
              .Default(TAlignment::taLeftJustify),
      },
      PublishedControlProperties({"Anchors"}),
      std::move(AfterAnchors),
      PublishedControlProperties({"BiDiMode"}),
      {
          Published("BorderStyle", &C::BorderStyle, &C::SetBorderStyle)
              .Names({"bsNone", "bsSingle"})
              .Default(TBorderStyle::bsSingle),
      },
      {PublishedControlProperty("Color").Default(clWindow)},
      PublishedControlProperties({"Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode", "Enabled", "Font"}),
      std::move(AfterFont),
      {Published("HideSelection", &C::HideSelection, &C::SetHideSelection).Default(true)},
      PublishedControlProperties({"ImeMode", "ImeName"}),
      {Published("MaxLength", &C::MaxLength, &C::SetMaxLength).Default(0)},
      {Published("OEMConvert", &C::OEMConvert, &C::SetOEMConvert).Default(false)},
      PublishedControlProperties({"ParentBiDiMode"}),
      {PublishedControlProperty("ParentColor").Default(false)},
      PublishedControlProperties({"ParentCtl3D", "ParentFont", "ParentShowHint"}),
      std::move(AfterParentShowHint),
      PublishedControlProperties({"PopupMenu"}),
      {Published("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false)},
      PublishedControlProperties({"ShowHint", "TabOrder"}),
      {PublishedControlProperty("TabStop").Default(true)},
      std::move(AfterTabStop),
      PublishedControlProperties({"Visible"}),
  });
}

}  // namespace

std::vector<TPropInfo> PublishedEditProperties() {
  using C = TCustomEdit;
  // The edit adds AutoSelect after Anchors, CharCase after Font, PasswordChar after ParentShowHint
  // and Text after TabStop.
  return EditProperties({Published("AutoSelect", &C::AutoSelect, &C::SetAutoSelect).Default(true)},
                        {
                            Published("CharCase", &C::CharCase, &C::SetCharCase)
                                .Names({"ecNormal", "ecUpperCase", "ecLowerCase"})
                                .Default(TEditCharCase::ecNormal),
                        },
                        {Published("PasswordChar", &C::PasswordChar, &C::SetPasswordChar)},
                        {Published("Text", &C::Text, &C::SetText)});
}

const TMetaClass* TEdit::StaticClass() {
  // The static local is built once, on the first call.
  static const TMetaClass Class = DeclareClass<TEdit, TCustomEdit>(PublishedEditProperties());
  return &Class;
}

// The lines stream as Lines; the text they make is not stored again.
const TMetaClass* TMemo::StaticClass() {
  using C = TMemo;
  // The memo adds nothing after Anchors or ParentShowHint, Lines after Font, and its own scrolling
  // and key properties after TabStop.
  static const TMetaClass Class = DeclareClass<C, TCustomMemo>(EditProperties(
      {}, {Published("Lines", &C::Lines, &C::SetLines)}, {},
      {
          Published("ScrollBars", &C::ScrollBars, &C::SetScrollBars)
              .Names({"ssNone", "ssHorizontal", "ssVertical", "ssBoth"})
              .Default(TScrollStyle::ssNone),
          Published("WantReturns", &C::WantReturns, &C::SetWantReturns).Default(true),
          Published("WantTabs", &C::WantTabs, &C::SetWantTabs).Default(false),
          Published("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(true),
      }));
  return &Class;
}
