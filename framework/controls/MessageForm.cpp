/*
 * Builds the framework's message boxes and input box as modal forms. RunDialog measures the
 * wrapped text, stacks the text, an optional edit and a centred row of buttons, picks the focused
 * control and runs the form modally. Each button sets its form's modal result when clicked, or
 * when Return or Escape reaches it as a dialog key. MessageBoxForm turns MB_ flags into buttons
 * and a close result. GuiMessageDlg and GuiInputQuery serve MessageDlg and InputQuery once
 * InstallGuiDialogs has registered them.
 */
#include "framework/controls/MessageForm.h"

#include <QLineEdit>

#include <utility>

#include "framework/controls/Forms.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/core/internal/QtBridge.h"
#include "framework/controls/internal/WindowHost.h"

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kSpacing = 8;
constexpr int kMargin = 12;
// The text is wrapped at 420 wide, and its column is widened to 200 when the measured text is
// narrower.
constexpr int kMinTextWidth = 200;
constexpr int kMaxTextWidth = 420;
// Both the measuring call in RunDialog and TDialogText's painting use this format, so the lines
// drawn wrap where they were measured.
constexpr unsigned kTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kEditHeight = 21;

class TDialogText : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;

protected:
  void Paint() override {
    Canvas()->Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    DrawText(Canvas(), Caption(), -1, r, kTextFormat);
  }
};

// A push button that sets its form's modal result; Return presses the default
// button (or the focused one) and Escape the cancel button.
class TDialogPushButton : public TCustomControl {
public:
  TDialogPushButton(TComponent* AOwner, const TDialogButton& ASpec) : TCustomControl(AOwner), FSpec(ASpec) {
    SetTabStop(true);
    SetName(ASpec.Name);
    SetCaption(ASpec.Caption);
  }

  void Click() override {
    // The modal result is set before the inherited click runs; a button with no parent form sets
    // nothing.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FSpec.Result);
    TCustomControl::Click();
  }

protected:
  void Paint() override {
    TCanvas* canvas = Canvas();
    const TRect r = ClientRect();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Pen()->SetColor(Focused() || FSpec.Default ? clWindowFrame : clBtnShadow);
    canvas->Rectangle(r);
    canvas->Brush()->SetStyle(bsClear);
    TRect text = r;
    DrawText(canvas, Caption(), -1, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  void CMFocusChanged(TMessage& Message) override {
    Invalidate();
    TCustomControl::CMFocusChanged(Message);
  }

  void CMDialogKey(TMessage& Message) override {
    // Return presses a default or a focused button, Escape only a cancel button; Result 1 reports
    // the key as used, and any other key goes on to the inherited handler.
    if ((Message.WParam == VK_RETURN && (FSpec.Default || Focused())) || (Message.WParam == VK_ESCAPE && FSpec.Cancel)) {
      Click();
      Message.Result = 1;
      return;
    }
    TCustomControl::CMDialogKey(Message);
  }

private:
  TDialogButton FSpec;
};

// A one-line edit: Qt's own, wrapped.
class TDialogEdit : public TWinControl {
public:
  explicit TDialogEdit(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }
  String Value() const { return HandleAllocated() ? FromQString(LineEdit()->text()) : FValue; }
  // Only stores the value and the mode; they reach the line edit when its window host is
  // configured.
  void SetValue(const String& Value, bool Masked) {
    FValue = Value;
    FMasked = Masked;
  }

protected:
  HWND CreateWindowHost() override {
    return new TQtHost<QLineEdit>(this, Parent()->WindowHost()->Widget());
  }
  // The window placed reaches window procedures that may free the edit.
  void ConfigureWindowHost() override {
    const TLiveGuard alive(this);
    TWinControl::ConfigureWindowHost();
    // Past this point the edit's members would be read after it was freed.
    if (!alive) return;
    LineEdit()->setText(ToQString(FValue));
    LineEdit()->setEchoMode(FMasked ? QLineEdit::Password : QLineEdit::Normal);
  }
  // Answers 0x80 | 0x01 | 0x08 = 0x89: characters, arrows and selection, without DLGC_WANTTAB or
  // DLGC_WANTALLKEYS.
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL; }
  void WMPaint(TMessage& Message) override { DefaultHandler(Message); }

private:
  QLineEdit* LineEdit() const { return static_cast<QLineEdit*>(WindowHost()->Widget()); }
  String FValue;
  bool FMasked = false;
};

// Lays out text, an optional edit and the buttons on the form; answers the
// modal result.
TModalResult RunDialog(TForm& Form, const String& Caption, const String& Text,
                       const std::vector<TDialogButton>& Buttons, TDialogEdit* Edit, TModalResult CloseResult) {
  Form.SetName("MessageForm");
  Form.SetCaption(Caption);
  Form.SetBorderStyle(TFormBorderStyle::bsDialog);
  Form.SetPosition(TPosition::poScreenCenter);
  const int count = static_cast<int>(Buttons.size());
  // For three buttons this is 3 * 83 - 8 = 241; with none it is -8, which the max with the text
  // width below absorbs.
  const int buttonsWidth = count * (kButtonWidth + kSpacing) - kSpacing;
  auto* message = new TDialogText(&Form);
  TRect measured = Rect(0, 0, kMaxTextWidth, 0);
  // DT_CALCRECT only measures: the rectangle comes back sized to the text wrapped from a width of
  // 420.
  DrawText(message->Canvas(), Text, -1, measured, kTextFormat | DT_CALCRECT);
  const int textWidth = std::max(measured.Width(), kMinTextWidth);
  const int textHeight = measured.Height();
  // Example: text measured 90 wide with three buttons gives textWidth 200, clientWidth max(241,
  // 200) + 24 = 265, and the row starts at (265 - 241) / 2 = 12.
  const int clientWidth = std::max(buttonsWidth, textWidth) + 2 * kMargin;
  int top = kMargin;

  message->SetName("Message");
  message->SetCaption(Text);
  message->SetBounds(kMargin, top, textWidth, textHeight);
  message->SetParent(&Form);
  top += textHeight + kSpacing;
  if (Edit) {
    Edit->SetName("Value");
    Edit->SetBounds(kMargin, top, clientWidth - 2 * kMargin, kEditHeight);
    Edit->SetParent(&Form);
    top += kEditHeight + kSpacing;
  }
  top += kSpacing;
  int left = (clientWidth - buttonsWidth) / 2;
  TWinControl* first = Edit;
  for (const TDialogButton& description : Buttons) {
    auto* button = new TDialogPushButton(&Form, description);
    button->SetBounds(left, top, kButtonWidth, kButtonHeight);
    button->SetParent(&Form);
    // With an edit, focus stays on it. Without one, the first button takes focus and each later
    // Default button replaces it, so the last default button wins.
    if (!first || (description.Default && first != Edit)) first = button;
    left += kButtonWidth + kSpacing;
  }
  Form.SetClientSize({clientWidth, top + kButtonHeight + kMargin});
  Form.SetActiveControl(first);
  const TModalResult result = Form.ShowModal();
  const bool fromButton =
      std::any_of(Buttons.begin(), Buttons.end(), [result](const TDialogButton& b) { return b.Result == result; });
  return fromButton ? result : CloseResult;
}

std::vector<TDialogButton> MessageBoxButtons(unsigned Flags) {
  auto button = [](const char* name, const char* caption, int id) { return TDialogButton{name, caption, id}; };
  std::vector<TDialogButton> buttons;
  // Only the low four bits choose the set; any value without a case here gives a lone OK button.
  switch (Flags & 0xF) {
    case MB_OKCANCEL: buttons = {button("OK", "OK", IDOK), button("Cancel", "Cancel", IDCANCEL)}; break;
    case MB_ABORTRETRYIGNORE:
      buttons = {button("Abort", "&Abort", IDABORT), button("Retry", "&Retry", IDRETRY), button("Ignore", "&Ignore", IDIGNORE)};
      break;
    case MB_YESNOCANCEL:
      buttons = {button("Yes", "&Yes", IDYES), button("No", "&No", IDNO), button("Cancel", "Cancel", IDCANCEL)};
      break;
    case MB_YESNO: buttons = {button("Yes", "&Yes", IDYES), button("No", "&No", IDNO)}; break;
    case MB_RETRYCANCEL: buttons = {button("Retry", "&Retry", IDRETRY), button("Cancel", "Cancel", IDCANCEL)}; break;
    default: buttons = {button("OK", "OK", IDOK)}; break;
  }
  // Every case fills at least one button, so front() is valid.
  buttons.front().Default = true;
  return buttons;
}

// Escape and the close box: Cancel, else No, else OK, else Abort.
TModalResult MarkCancelButton(std::vector<TDialogButton>& Buttons) {
  // The outer loop ranks the wanted results, so a Cancel button wins over a No button wherever
  // each sits; with none of the four, no button is marked and the close result is still mrCancel.
  for (TModalResult wanted : {mrCancel, mrNo, mrOk, mrAbort})
    for (TDialogButton& button : Buttons)
      if (button.Result == wanted) {
        button.Cancel = true;
        return wanted;
      }
  return mrCancel;
}

// Indexed by the TMsgDlgBtn value in GuiMessageDlg, so its order and length must match that
// enumeration from 0 to mbYesToAll.
const char* const kButtonNames[] = {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll"};

String DialogCaption(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return Application->Title();
  }
}

TModalResult GuiMessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  std::vector<TDialogButton> buttons;
  const std::optional<TMsgDlgBtn> defaultButton = MsgDlgDefaultButton(Buttons);
  const std::optional<TMsgDlgBtn> cancelButton = MsgDlgCancelButton(Buttons);
  // Walks every button value in enumeration order, so the buttons appear in that order however the
  // set was built; the unnamed int parameter is ignored.
  for (int i = 0; i <= static_cast<int>(mbYesToAll); ++i) {
    const auto button = static_cast<TMsgDlgBtn>(i);
    if (!Buttons.Contains(button)) continue;
    buttons.push_back({kButtonNames[i], MsgDlgButtonCaption(button), MsgDlgButtonResult(button),
                       defaultButton == button, cancelButton == button});
  }
  TForm form(nullptr);
  return RunDialog(form, DialogCaption(DlgType), Msg, buttons, nullptr, mrCancel);
}

bool GuiInputQuery(const String& Caption, const String& Prompt, String& Value, bool Masked) {
  TForm form(nullptr);
  auto* edit = new TDialogEdit(&form);
  edit->SetValue(Value, Masked);
  const std::vector<TDialogButton> buttons = {{"OK", "OK", mrOk, true, false}, {"Cancel", "Cancel", mrCancel, false, true}};
  // Any result but mrOk, closing the box included, leaves Value untouched; the text is read while
  // the form, and so the edit, still exists.
  if (RunDialog(form, Caption, Prompt, buttons, edit, mrCancel) != mrOk) return false;
  Value = edit->Value();
  return true;
}

}  // namespace

TModalResult ShowMessageForm(const String& Caption, const String& Text, const std::vector<TDialogButton>& Buttons,
                             TModalResult CloseResult) {
  TForm form(nullptr);
  return RunDialog(form, Caption, Text, Buttons, nullptr, CloseResult);
}

int MessageBoxForm(const String& Caption, const String& Text, unsigned Flags) {
  std::vector<TDialogButton> buttons = MessageBoxButtons(Flags);
  const TModalResult closeResult = MarkCancelButton(buttons);
  return ShowMessageForm(Caption, Text, buttons, closeResult);
}

void InstallGuiDialogs() {
  SetMessageDlgHandler(GuiMessageDlg);
  SetInputQueryHandler(GuiInputQuery);
}
