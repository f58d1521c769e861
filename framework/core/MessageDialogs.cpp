/*
 * Routes message dialogs and input queries through two process-wide handlers that a GUI layer can
 * install. Until one is installed, a message dialog answers with its default button's result and
 * an input query declines. The button table gives each button's result and caption, and the
 * default and cancel choices follow fixed preference orders.
 */
#include "framework/core/MessageDialogs.h"

#include <utility>

namespace {

struct TButtonInfo {
  TModalResult Result;
  const char* Caption;
};

// In the order of TMsgDlgBtn.
constexpr TButtonInfo kButtons[] = {
    {mrYes, "&Yes"},       {mrNo, "&No"},        {mrOk, "OK"},         {mrCancel, "Cancel"},
    {mrAbort, "&Abort"},   {mrRetry, "&Retry"},  {mrIgnore, "&Ignore"}, {mrAll, "&All"},
    {mrNoToAll, "N&o to All"}, {mrYesToAll, "Yes to &All"},
};
constexpr int kButtonCount = sizeof(kButtons) / sizeof(kButtons[0]);

// The first of Preferred that Buttons holds, taken in Preferred's order rather than the enum's;
// nullopt when it holds none.
std::optional<TMsgDlgBtn> FirstOf(TMsgDlgButtons Buttons, std::initializer_list<TMsgDlgBtn> Preferred) {
  for (TMsgDlgBtn button : Preferred)
    if (Buttons.Contains(button)) return button;
  return std::nullopt;
}

// With no GUI, this answers as pressing the default button would: {mbNo, mbCancel} holds none of
// OK, Yes and Retry, so the lowest in the table, No, gives mrNo; an empty set gives mrNone.
TModalResult AnswerWithoutGui(const String&, TMsgDlgType, TMsgDlgButtons Buttons, int) {
  const std::optional<TMsgDlgBtn> button = MsgDlgDefaultButton(Buttons);
  return button ? MsgDlgButtonResult(*button) : mrNone;
}

bool DeclineWithoutGui(const String&, const String&, String&, bool) { return false; }

TMessageDlgHandler& MessageDlgHandler() {
  static TMessageDlgHandler handler = AnswerWithoutGui;
  return handler;
}

TInputQueryHandler& InputQueryHandler() {
  static TInputQueryHandler handler = DeclineWithoutGui;
  return handler;
}

template <typename THandler>
THandler Replace(THandler& Installed, THandler Handler, THandler Default) {
  // A null Handler installs Default instead, so a handler is always set; the one replaced is
  // returned.
  return std::exchange(Installed, Handler ? std::move(Handler) : std::move(Default));
}

}  // namespace

TModalResult MsgDlgButtonResult(TMsgDlgBtn Button) { return kButtons[Button].Result; }

String MsgDlgButtonCaption(TMsgDlgBtn Button) { return kButtons[Button].Caption; }

std::optional<TMsgDlgBtn> MsgDlgDefaultButton(TMsgDlgButtons Buttons) {
  if (const auto preferred = FirstOf(Buttons, {mbOK, mbYes, mbRetry})) return preferred;
  for (int button = 0; button < kButtonCount; ++button)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(button))) return static_cast<TMsgDlgBtn>(button);
  return std::nullopt;
}

// Cancel, else No, else OK; nullopt for a set such as {mbYes, mbRetry}.
std::optional<TMsgDlgBtn> MsgDlgCancelButton(TMsgDlgButtons Buttons) {
  return FirstOf(Buttons, {mbCancel, mbNo, mbOK});
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  return MessageDlgHandler()(Msg, DlgType, Buttons, HelpCtx);
}

void ShowMessage(const String& Msg) { MessageDlg(Msg, mtCustom, mbOK, 0); }

bool InputQuery(const String& Caption, const String& Prompt, String& Value, bool Masked) {
  return InputQueryHandler()(Caption, Prompt, Value, Masked);
}

String InputBox(const String& Caption, const String& Prompt, const String& Default) {
  String value = Default;
  return InputQuery(Caption, Prompt, value) ? value : Default;
}

TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler Handler) {
  return Replace<TMessageDlgHandler>(MessageDlgHandler(), std::move(Handler), AnswerWithoutGui);
}

bool HasMessageDlgHandler() {
  using TDefault = TModalResult (*)(const String&, TMsgDlgType, TMsgDlgButtons, int);
  // Only the plain function AnswerWithoutGui counts as the default; a lambda forwarding to it
  // counts as installed.
  const TDefault* target = MessageDlgHandler().target<TDefault>();
  return !(target && *target == &AnswerWithoutGui);
}

TInputQueryHandler SetInputQueryHandler(TInputQueryHandler Handler) {
  return Replace<TInputQueryHandler>(InputQueryHandler(), std::move(Handler), DeclineWithoutGui);
}
