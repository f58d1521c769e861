// The task dialog as a keyboard user drives it: the button it opens with,
// Tab, the arrows, Return and Escape.

#include <algorithm>

#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/core/LiveSteps.h"

namespace {

bool CanTakeFocus(const TWinControl* Control) { return Control && Control->CanFocus(); }

bool IsButton(const TControl* Control) {
  return dynamic_cast<const TSDCButton*>(Control) || dynamic_cast<const TSDCCommandLinkButton*>(Control);
}

template <class T>
bool Holds(const std::vector<T*>& Controls, const TWinControl* Control) {
  return std::find(Controls.begin(), Controls.end(), Control) != Controls.end();
}

template <class T>
std::vector<TWinControl*> Focusable(const std::vector<T*>& Controls) {
  std::vector<TWinControl*> focusable;
  for (T* control : Controls)
    if (CanTakeFocus(control)) focusable.push_back(control);
  return focusable;
}

}  // namespace

TControl* TSDCCustomTaskDialog::ButtonById(int Id) const {
  TControl* found = FindById(AsControls(LivingOf(FCustomButtons)), Id);
  return found ? found : FindById(AsControls(LivingOf(FCommonButtons)), Id);
}

TWinControl* TSDCCustomTaskDialog::DefaultButton() const {
  if (TControl* named = ButtonById(FConfig.DefaultButton)) return static_cast<TWinControl*>(named);
  const std::vector<TControl*> buttons = PushButtonsAndLinks();
  return buttons.empty() ? nullptr : static_cast<TWinControl*>(buttons.front());
}

// The default push button takes the focus as the default command link
// does, and is the one Return presses while the focus is elsewhere. Once
// every button is built: the control the focus leaves may have a handler
// that frees the dialog or navigates.
//
// A page built on a shown dialog of the active program (a click that moves
// to the next page) gives the focus at once: the window kind of the new page
// may map the window anew, which takes its activation away with no new one
// to come, and the focus would stay on the form until then.
void TSDCCustomTaskDialog::FocusDefaultButton() {
  TWinControl* found = DefaultButton();
  if (!found) return;
  auto* link = dynamic_cast<TSDCCommandLinkButton*>(found);
  StepsWhileAlive({ThisBuild(), found}, {[&] {
                                           if (link) link->SetSelected(true);
                                           else static_cast<TSDCButton*>(found)->SetDefault(true);
                                         },
                                         [&] {
                                           if (!link) SetActiveControl(found);
                                         },
                                         [&] {
                                           if (Showing() && Application->Active() && found->CanFocus() &&
                                               !found->Focused())
                                             found->SetFocus();
                                         }});
}

std::vector<TWinControl*> TSDCCustomTaskDialog::TabStops() const {
  std::vector<TWinControl*> stops;
  const std::vector<TWinControl*> radios = Focusable(LivingOf(FRadioButtons));
  if (!radios.empty()) {
    const TWinControl* focused = FocusedControl();
    auto stop = std::find(radios.begin(), radios.end(), focused);
    if (stop == radios.end())
      stop = std::find_if(radios.begin(), radios.end(),
                          [](TWinControl* radio) { return static_cast<TSDCRadioButton*>(radio)->Checked(); });
    stops.push_back(stop != radios.end() ? *stop : radios.front());
  }
  for (TControl* button : PushButtonsAndLinks())
    if (CanTakeFocus(static_cast<TWinControl*>(button))) stops.push_back(static_cast<TWinControl*>(button));
  for (TWinControl* control : std::initializer_list<TWinControl*>{FExpandButton, FVerification})
    if (CanTakeFocus(control)) stops.push_back(control);
  return stops;
}

std::vector<TWinControl*> TSDCCustomTaskDialog::GroupOf(const TWinControl* Control) const {
  const std::vector<TSDCRadioButton*> radios = LivingOf(FRadioButtons);
  if (Holds(radios, Control)) return Focusable(radios);
  std::vector<TWinControl*> buttons;
  for (TControl* button : PushButtonsAndLinks()) buttons.push_back(static_cast<TWinControl*>(button));
  if (Holds(buttons, Control)) return Focusable(buttons);
  return {};
}

void TSDCCustomTaskDialog::FocusNext(const std::vector<TWinControl*>& Controls, const TWinControl* From, bool Forward) {
  if (Controls.empty()) return;
  const auto count = static_cast<std::ptrdiff_t>(Controls.size());
  const std::ptrdiff_t at = std::find(Controls.begin(), Controls.end(), From) - Controls.begin();
  const std::ptrdiff_t next = at == count ? (Forward ? 0 : count - 1) : (at + (Forward ? 1 : count - 1)) % count;
  Controls[next]->SetFocus();
}

void TSDCCustomTaskDialog::CMDialogKey(TMessage& Message) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (Message.WParam) {
    case VK_TAB:
      if (ctrl) break;
      FocusNext(TabStops(), FocusedControl(), GetKeyState(VK_SHIFT) >= 0);
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      FocusNext(GroupOf(FocusedControl()), FocusedControl(), Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN);
      break;
    case VK_RETURN: PressReturn(); break;
    case VK_ESCAPE: PressEscape(); break;
    default: return TForm::CMDialogKey(Message);
  }
  if (Message.WParam == VK_TAB && ctrl) return TForm::CMDialogKey(Message);
  Message.Result = 1;
}

void TSDCCustomTaskDialog::PressReturn() {
  TWinControl* focused = FocusedControl();
  TWinControl* button = IsButton(focused) ? focused : DefaultButton();
  if (button && button->Enabled() && button->Showing()) button->Click();
}

// Escape is the Cancel button where there is one; else, where the dialog
// may be cancelled, the close that answers Cancel.
void TSDCCustomTaskDialog::PressEscape() {
  if (TControl* cancel = FindById(AsControls(LivingOf(FCommonButtons)), IDCANCEL)) {
    if (cancel->Enabled()) cancel->Click();
    return;
  }
  if (HasFlag(TDF_ALLOW_DIALOG_CANCELLATION)) Close();
}
