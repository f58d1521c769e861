#pragma once
// The standard text editors: the single-line edit (TCustomEdit, TEdit, and
// TCustomMaskEdit without the mask machinery) and the multi-line memo
// (TMemo). Their window is Qt's native editor, wrapped: keys reach KeyDown
// and KeyPress first and the editor handles what they let through; the
// window's own services (selection, clipboard, undo, lines and caret) are
// the edit messages (EM_...) answered by the default handling, so a
// descendant can watch or refuse them in its WndProc.
//
// Character positions count characters (UTF-16 units, as the platform's
// editors do), not bytes; in a memo a line break counts as two characters,
// the CR LF that Text holds between lines.

#include <memory>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"
#include "framework/controls/StdScroll.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Strings.h"
#include "framework/core/TypInfo.h"

// ---------------------------------------------------------------------------
// Edit messages, styles and notifications

constexpr unsigned EM_GETSEL = 0x00B0;
constexpr unsigned EM_SETSEL = 0x00B1;  // WParam start, LParam end (-1: to the end)
constexpr unsigned EM_SCROLL = 0x00B5;
constexpr unsigned EM_LINESCROLL = 0x00B6;  // LParam lines
constexpr unsigned EM_SCROLLCARET = 0x00B7;
constexpr unsigned EM_GETMODIFY = 0x00B8;
constexpr unsigned EM_SETMODIFY = 0x00B9;
constexpr unsigned EM_GETLINECOUNT = 0x00BA;
constexpr unsigned EM_LINEINDEX = 0x00BB;  // WParam line (-1: the caret's)
constexpr unsigned EM_LINELENGTH = 0x00C1;  // WParam a character of the line (-1: the caret's)
constexpr unsigned EM_REPLACESEL = 0x00C2;  // LParam const char* (UTF-8)
constexpr unsigned EM_LIMITTEXT = 0x00C5;
constexpr unsigned EM_CANUNDO = 0x00C6;
constexpr unsigned EM_UNDO = 0x00C7;
constexpr unsigned EM_LINEFROMCHAR = 0x00C9;  // WParam character (-1: the caret's)
constexpr unsigned EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr unsigned EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr unsigned EM_SETREADONLY = 0x00CF;
constexpr unsigned EM_SETMARGINS = 0x00D3;  // WParam EC_ flags, LParam left (low) and right (high) pixels
constexpr unsigned EM_GETMARGINS = 0x00D4;
constexpr unsigned EM_POSFROMCHAR = 0x00D6;  // answers the client point packed like a mouse message's
constexpr unsigned EM_CHARFROMPOS = 0x00D7;  // LParam client point; answers character (low), line (high)

constexpr int EC_LEFTMARGIN = 1;
constexpr int EC_RIGHTMARGIN = 2;

constexpr unsigned ES_LEFT = 0x0000;
constexpr unsigned ES_CENTER = 0x0001;
constexpr unsigned ES_RIGHT = 0x0002;
constexpr unsigned ES_MULTILINE = 0x0004;
constexpr unsigned ES_UPPERCASE = 0x0008;
constexpr unsigned ES_LOWERCASE = 0x0010;
constexpr unsigned ES_PASSWORD = 0x0020;
constexpr unsigned ES_AUTOVSCROLL = 0x0040;
constexpr unsigned ES_AUTOHSCROLL = 0x0080;
constexpr unsigned ES_NOHIDESEL = 0x0100;
constexpr unsigned ES_OEMCONVERT = 0x0400;
constexpr unsigned ES_READONLY = 0x0800;
constexpr unsigned ES_WANTRETURN = 0x1000;

// WM_COMMAND / CN_COMMAND notification codes (high word of WParam).
constexpr int EN_CHANGE = 0x0300;

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class QWidget;

// The caret of the focused edit or memo in its client coordinates; false
// when the focus is in none.
bool GetCaretPos(TPoint& Point);

// ---------------------------------------------------------------------------

class TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  // 0: no limit.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Shown in place of every character; 0 shows the text.
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char Value);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value);
  // Selects the whole text when the control is entered by keyboard.
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  // Asks for the OEM-conversion style (ES_OEMCONVERT). Text here is Unicode
  // from end to end, so no character is converted: the style is kept for
  // whoever reads it.
  bool OEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Inner margins in pixels (room for embedded buttons), through EM_SETMARGINS.
  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int Value);
  int RightMargin() const { return FRightMargin; }
  void SetRightMargin(int Value);
  bool Modified() const;
  void SetModified(bool Value);

  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  String SelText() const;
  // Replaces the selection (undoably).
  void SetSelText(const String& Value);
  void SelectAll();
  void ClearSelection();
  void Clear();
  // Where the caret is, in client coordinates.
  TPoint CaretPoint() const;

  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  bool CanUndo() const;
  void Undo();
  void ClearUndo();

  TNotifyEvent OnChange;

protected:
  // Fires OnChange; runs after every change of the text, the program's included.
  virtual void Change();

  void CreateParams(TCreateParams& Params) override;
  HWND CreateWindowHost() override;
  void ConfigureWindowHost() override;
  void DefaultHandler(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  // The editor's frame, margins and colours follow the new look.
  void WMThemeChanged(TMessage& Message) override;

  // --- the native editor; the memo supplies its own ---
  virtual HWND CreateEditor(QWidget* Parent);
  // Applies the properties (and the styles CreateParams asks for) to the editor.
  virtual void ApplyProperties(unsigned Style);
  // Answers an edit message, from the editor when there is one; false for a
  // message that is none of the edit's.
  virtual bool EditMessage(TMessage& Message);
  // The editor's text as Text holds it, and setting it.
  virtual String EditorText() const;
  virtual void SetEditorText(const String& Value);
  // The selection in characters: Start <= End; the caret is at Caret.
  virtual void GetSelection(int& Start, int& End, int& Caret) const;
  virtual void SetSelection(int Start, int End);
  // The character nearest to a client point, and the client point of a character.
  virtual int CharAtPoint(const TPoint& Pos) const;
  virtual TPoint PointOfChar(int CharIndex) const;
  // The first visible line, and scrolling by lines; answers the lines moved.
  virtual int TopLine() const { return 0; }
  virtual int ScrollBy(int Lines);
  // The editor reports a change of its text.
  void EditorTextChanged();
  // The editor is the program's to change now: its reports are not the user's.
  void BeginEditorChange() { ++FProgramChanges; }
  void EndEditorChange() { --FProgramChanges; }
  QWidget* Editor() const;
  // Applies the properties to the editor when it exists.
  void UpdateEditor();
  void WMKeyDown(TMessage& Message) override;

private:
  // The control's colours and the scheme's selection colours on the editor.
  void ApplyColors();
  void SendMargins(int Flags, int Left, int Right);
  // The clipboard and undo work on the editor: they need the window.
  QWidget* EditorNeeded();
  bool ClipboardMessage(TMessage& Message);

  int FMaxLength = 0;
  bool FReadOnly = false;
  char FPasswordChar = 0;
  TEditCharCase FCharCase = TEditCharCase::ecNormal;
  bool FAutoSelect = true;
  bool FHideSelection = true;
  bool FOEMConvert = false;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  int FLeftMargin = 0;
  int FRightMargin = 0;
  bool FModified = false;
  int FSelStart = 0;  // while there is no editor
  int FSelEnd = 0;
  int FProgramChanges = 0;
};

class TEdit : public TCustomEdit {
  VORNAXIS_CLASS_INFO

public:
  using TCustomEdit::TCustomEdit;
};

// The edit's published properties (TEdit's), for an edit class that stands
// on TCustomEdit without being a TEdit, such as one on the masked edit.
std::vector<TPropInfo> PublishedEditProperties();

// A text the edit's mask refuses.
class EDBEditError : public Exception {
public:
  using Exception::Exception;
};

// The masked edit without masks: the program's edit masks are all empty, so
// the edit text is the text and every text fits.
class TCustomMaskEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
  const String& EditMask() const { return FEditMask; }
  void SetEditMask(const String& Value) { FEditMask = Value; }
  String EditText() const { return Text(); }
  void SetEditText(const String& Value) { SetText(Value); }

protected:
  // What a text that does not fit the mask leads to (with empty masks only a
  // descendant asks for it): a beep and EDBEditError "Invalid input value.
  // Use escape key to abandon changes".
  virtual void ValidateError();

private:
  String FEditMask;
};

class TMaskEdit : public TCustomMaskEdit {
public:
  using TCustomMaskEdit::TCustomMaskEdit;
};

// ---------------------------------------------------------------------------
// The memo

class TCustomMemo;

// The memo's lines: reading and changing them reads and changes the memo's
// text, so the two are always in step.
class TMemoStrings : public TStrings {
public:
  explicit TMemoStrings(TCustomMemo* AMemo) : FMemo(AMemo) {}
  int Count() const override;
  String Strings(int Index) const override;
  void SetStrings(int Index, const String& Value) override;
  void Insert(int Index, const String& S) override;
  void Delete(int Index) override;
  void Clear() override;
  // The whole text at once: one change of the memo.
  void SetText(const String& Value) override;
  // The lines of the text split once, however many (not line by line, each
  // asking for the whole text again).
  String Text() const override;

private:
  // The lines of the memo's text, split again only when the text changed.
  const std::vector<String>& Split() const;
  void Join(const std::vector<String>& Lines);
  TCustomMemo* FMemo;  // raw: owner: the memo these lines belong to, which owns them
  mutable String FSplitText;
  mutable std::vector<String> FSplitLines;
};

class TCustomMemo : public TCustomEdit {
public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  TStrings* Lines() const { return FLines.Get(); }
  void SetLines(const TStrings* Value) { FLines->Assign(Value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  // Tab and Return go into the text instead of moving the focus or pressing
  // the default button.
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }

  // The caret as column (X) and line (Y), both from 0.
  TPoint CaretPos() const;
  void SetCaretPos(const TPoint& Value);
  // Line queries; -1 asks about the caret's line.
  int LineFromChar(int CharIndex) const;
  int LineIndex(int Line) const;
  int LineLength(int Line) const;
  // The character nearest to a client point, and its line.
  int CharFromPos(const TPoint& Pos, int* Line = nullptr) const;
  int FirstVisibleLine() const;
  // Scrolls the text by lines (negative: up).
  void ScrollLines(int Count);

protected:
  void CreateParams(TCreateParams& Params) override;
  HWND CreateEditor(QWidget* Parent) override;
  void ApplyProperties(unsigned Style) override;
  String EditorText() const override;
  void SetEditorText(const String& Value) override;
  void GetSelection(int& Start, int& End, int& Caret) const override;
  void SetSelection(int Start, int End) override;
  int CharAtPoint(const TPoint& Pos) const override;
  TPoint PointOfChar(int CharIndex) const override;
  int TopLine() const override;
  int ScrollBy(int Lines) override;
  void WMGetDlgCode(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void KeyPress(char32_t& Key) override;

private:
  // The control answers queries through messages, which are not const.
  LRESULT Query(unsigned Msg, WPARAM WParam = 0, LPARAM LParam = 0) const;
  // Between the editor's positions (a line break is one) and the memo's (two).
  int ToEditor(int CharIndex) const;
  int FromEditor(int Position) const;

  TSolePart<TMemoStrings> FLines;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = TScrollStyle::ssNone;
  bool FWantTabs = false;
  bool FWantReturns = true;
};

class TMemo : public TCustomMemo {
  VORNAXIS_CLASS_INFO

public:
  using TCustomMemo::TCustomMemo;
};
