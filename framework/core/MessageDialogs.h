#pragma once
// The standard message box and input box, declared where non-visual code can
// reach them. What shows them is replaceable: the GUI layer installs the real
// dialogs, tests install answers, and a program without either answers as if
// the user pressed the default button (the input box is declined).

#include <functional>
#include <initializer_list>
#include <optional>

#include "framework/core/CoreLayer.h"
#include "framework/core/EnumSet.h"
#include "framework/core/SysUtils.h"

// The answer of a modal dialog or window: the pressed button's result.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll };

// A set of buttons; a single button converts to the set holding it.
class TMsgDlgButtons : public TEnumSet<TMsgDlgBtn> {
public:
  using TEnumSet<TMsgDlgBtn>::TEnumSet;
  constexpr TMsgDlgButtons(TMsgDlgBtn Button) : TEnumSet<TMsgDlgBtn>{Button} {}
  constexpr TMsgDlgButtons(TEnumSet<TMsgDlgBtn> Buttons) : TEnumSet<TMsgDlgBtn>(Buttons) {}
  friend constexpr bool operator==(TMsgDlgButtons a, TMsgDlgButtons b) { return a.Bits() == b.Bits(); }
};

constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
constexpr TMsgDlgButtons mbRetryCancel{mbRetry, mbCancel};

// What a button answers, and its caption ("&Yes", "OK", "N&o to All" ...).
TModalResult MsgDlgButtonResult(TMsgDlgBtn Button);
String MsgDlgButtonCaption(TMsgDlgBtn Button);
// The button that Enter presses: OK, else Yes, else Retry, else the first of
// the set; none for an empty set.
std::optional<TMsgDlgBtn> MsgDlgDefaultButton(TMsgDlgButtons Buttons);
// The button that Escape presses: Cancel, else No, else OK; none when the set
// holds none of them (the close box still answers mrCancel).
std::optional<TMsgDlgBtn> MsgDlgCancelButton(TMsgDlgButtons Buttons);

// Shows Msg with the type's icon and caption (the application's title for
// mtCustom) and the buttons, and answers the pressed button's result.
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
// A plain box with an OK button.
void ShowMessage(const String& Msg);

// Asks for one line of text, Value being the proposal; Masked hides what is
// typed (passwords). True with the edited Value when confirmed; false, and
// Value untouched, when cancelled.
bool InputQuery(const String& Caption, const String& Prompt, String& Value, bool Masked = false);
// The text entered, or Default when cancelled.
String InputBox(const String& Caption, const String& Prompt, const String& Default);

// The replaceable implementations. Each setter answers the one it replaces;
// an empty handler brings back the answer without a GUI.
using TMessageDlgHandler =
    std::function<TModalResult(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)>;
using TInputQueryHandler =
    std::function<bool(const String& Caption, const String& Prompt, String& Value, bool Masked)>;
TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler Handler);
// True once real dialogs (or a test's answers) are installed, false while
// MessageDlg gives the no-GUI default answer.
bool HasMessageDlgHandler();
TInputQueryHandler SetInputQueryHandler(TInputQueryHandler Handler);
