/*
 * Builds and runs a modal message box from MB_ flags. The flags pick a button set, the text length
 * sizes the form, and the buttons sit in a centred row under the text. The first button is the
 * default one and the escape answer's button is the cancel one. A cancelled form is answered with
 * the escape answer.
 */
#include "framework/MessageForm.h"

#include <utility>
#include <vector>

#include "framework/Forms.h"

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kSpacing = 8;
constexpr int kMargin = 12;

class TMessageText : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
};

// A push button that sets its form's modal result; Return presses the default
// button and Escape the cancel button.
class TMessageButton : public TCustomControl {
public:
  TMessageButton(TComponent* AOwner, TModalResult AResult, bool ADefault, bool ACancel)
      : TCustomControl(AOwner), FResult(AResult), FDefault(ADefault), FCancel(ACancel) {
    SetTabStop(true);
  }

  void Click() override {
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FResult);
    TCustomControl::Click();
  }

protected:
  void CMDialogKey(TMessage& Message) override {
    // Return presses the default button or the focused one, and Escape presses only the cancel
    // button. Result 1 marks the key handled so the base class doesn't act on it.
    if ((Message.WParam == VK_RETURN && (FDefault || Focused())) || (Message.WParam == VK_ESCAPE && FCancel)) {
      Click();
      Message.Result = 1;
      return;
    }
    TCustomControl::CMDialogKey(Message);
  }

private:
  TModalResult FResult;
  bool FDefault;
  bool FCancel;
};

struct TButtonSpec {
  const char* Name;
  const char* Caption;
  TModalResult Result;
};

std::vector<TButtonSpec> ButtonsFor(unsigned Flags) {
  // Only the low four bits pick the set; any other value gets the single OK button.
  switch (Flags & 0xF) {
    case MB_OKCANCEL: return {{"OK", "OK", IDOK}, {"Cancel", "Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"Abort", "&Abort", IDABORT}, {"Retry", "&Retry", IDRETRY}, {"Ignore", "&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}, {"Cancel", "Cancel", IDCANCEL}};
    case MB_YESNO: return {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}};
    case MB_RETRYCANCEL: return {{"Retry", "&Retry", IDRETRY}, {"Cancel", "Cancel", IDCANCEL}};
    default: return {{"OK", "OK", IDOK}};
  }
}

// The answer Escape and the close box give: Cancel, else No, else OK (Abort
// for the abort-retry-ignore set).
TModalResult EscapeAnswer(const std::vector<TButtonSpec>& Buttons) {
  for (TModalResult wanted : {IDCANCEL, IDNO, IDOK, IDABORT})
    for (const TButtonSpec& button : Buttons)
      if (button.Result == wanted) return wanted;
  // Every set that ButtonsFor returns holds one of the four wanted results, so this fallback isn't
  // reached for them.
  return Buttons.front().Result;
}

}  // namespace

int ShowMessageForm(const String& Caption, const String& Text, unsigned Flags) {
  const std::vector<TButtonSpec> buttons = ButtonsFor(Flags);
  const TModalResult escape = EscapeAnswer(buttons);
  TForm form(nullptr);
  form.SetName("MessageForm");
  form.SetCaption(Caption);
  form.SetBorderStyle(TFormBorderStyle::bsDialog);
  form.SetPosition(TPosition::poScreenCenter);

  // There are gaps between the buttons but not at the ends: three buttons give 3 * 83 - 8 = 241.
  const int buttonsWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kSpacing) - kSpacing;
  const int textWidth = std::clamp(static_cast<int>(Text.size()) * 6, 150, 420);
  // Text is estimated at about 6 pixels per character, wrapped in 13-pixel lines of 420. For 100
  // characters the estimate is 600, so the width clamps to 420 and the height is 13 * (1 + 1) =
  // 26.
  const int textHeight = 13 * (1 + static_cast<int>(Text.size()) * 6 / 420);
  const int clientWidth = std::max(buttonsWidth, textWidth) + 2 * kMargin;
  form.SetClientSize({clientWidth, kMargin + textHeight + 2 * kMargin + kButtonHeight + kMargin});

  auto* message = new TMessageText(&form);
  message->SetName("Message");
  message->SetCaption(Text);
  message->SetBounds(kMargin, kMargin, clientWidth - 2 * kMargin, textHeight);
  message->SetParent(&form);

  int left = (clientWidth - buttonsWidth) / 2;
  const int top = kMargin + textHeight + 2 * kMargin;
  TMessageButton* first = nullptr;
  for (const TButtonSpec& spec : buttons) {
    auto* button = new TMessageButton(&form, spec.Result, first == nullptr, spec.Result == escape);
    button->SetName(spec.Name);
    button->SetCaption(spec.Caption);
    button->SetBounds(left, top, kButtonWidth, kButtonHeight);
    button->SetParent(&form);
    if (!first) first = button;
    left += kButtonWidth + kSpacing;
  }
  form.SetActiveControl(first);
  const TModalResult result = form.ShowModal();
  // A mrCancel result becomes the escape answer when the set has no Cancel button, so closing a
  // Yes/No box answers IDNO.
  return result == mrCancel && escape != IDCANCEL ? escape : result;
}
