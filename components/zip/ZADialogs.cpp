#include "components/zip/ZADialogs.h"

namespace {

TZAMessageAnswerer& MessageAnswerer() {
  static TZAMessageAnswerer answerer;
  return answerer;
}

TZAInputAnswerer& InputAnswerer() {
  static TZAInputAnswerer answerer;
  return answerer;
}

constexpr struct {
  TZAButton Button;
  TMsgDlgBtn DialogButton;
  TModalResult Result;
} kButtonMap[] = {
    {TZAButton::Yes, mbYes, mrYes},         {TZAButton::No, mbNo, mrNo},
    {TZAButton::OK, mbOK, mrOk},            {TZAButton::Cancel, mbCancel, mrCancel},
    {TZAButton::Abort, mbAbort, mrAbort},   {TZAButton::Retry, mbRetry, mrRetry},
    {TZAButton::Ignore, mbIgnore, mrIgnore}, {TZAButton::NoToAll, mbNoToAll, mrNoToAll},
    {TZAButton::YesToAll, mbYesToAll, mrYesToAll},
};

// Puts the question in the program's standard message box.
TZAButton AskThroughMessageDlg(const String& Text, const std::vector<TZAButton>& Buttons, TMsgDlgType Type) {
  TMsgDlgButtons dialogButtons;
  for (TZAButton button : Buttons)
    for (const auto& entry : kButtonMap)
      if (entry.Button == button) dialogButtons.Include(entry.DialogButton);
  const TModalResult result = MessageDlg(Text, Type, dialogButtons);
  for (const auto& entry : kButtonMap)
    if (entry.Result == result) return entry.Button;
  return TZAButton::Cancel;
}

}  // namespace

void SetZAMessageAnswerer(TZAMessageAnswerer Answerer) { MessageAnswerer() = std::move(Answerer); }
void SetZAInputAnswerer(TZAInputAnswerer Answerer) { InputAnswerer() = std::move(Answerer); }

TZAButton ZAMessageDlg(const String& Text, const std::vector<TZAButton>& Buttons, TMsgDlgType Type) {
  if (MessageAnswerer()) return MessageAnswerer()(Text, Buttons);
  // Without real dialogs the framework would answer its default button, and
  // a Retry answered by nobody would retry for ever: decline instead.
  return HasMessageDlgHandler() ? AskThroughMessageDlg(Text, Buttons, Type) : TZAButton::Cancel;
}

bool ZAInputQuery(const String& Caption, const String& Prompt, String& Value) {
  if (InputAnswerer()) return InputAnswerer()(Caption, Prompt, Value);
  // The engine asks only for passwords, so the input is masked.
  return InputQuery(Caption, Prompt, Value, true);
}
