#pragma once
// Driving windows from tests: find a control by name, click it, type into
// it, and answer the next modal dialog. Everything runs under the offscreen
// platform through the framework's own input hooks.

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"

// The component of that name among those Root owns, their children and what
// they own in turn (depth first); fails the test when there is none.
TComponent* FindByName(TComponent* Root, const String& Name);

template <class T = TControl>
T* Find(TComponent* Root, const String& Name) {
  return dynamic_cast<T*>(FindByName(Root, Name));
}

// A control of class T that Parent owns and holds, with a name and bounds.
template <class T>
T* AddTo(TWinControl* Parent, const String& Name, const TRect& Bounds) {
  auto* control = new T(Parent);
  control->SetName(Name);
  control->SetBoundsRect(Bounds);
  control->SetParent(Parent);
  return control;
}

// Clicks the control of that name.
void ClickControl(TComponent* Root, const String& Name);
// Presses the dialog's "OK", which must be enabled; a disabled one fails
// the test and "Cancel" is pressed instead, so the dialog does not stay open.
void PressOk(TCustomForm* Dialog);
// Focuses the control and types the text into it.
void TypeInto(TWinControl* Control, const String& Text);

// What the test saw of a dialog it answered.
struct TAnsweredDialog {
  bool Shown = false;
  String Caption;
  String Message;  // the caption of its control named "Message", if any
};

// Runs Answer on the next modal form when its loop starts.
void AnswerNextModal(std::function<void(TCustomForm* Form)> Answer);
// Presses the button of that name on the next modal form and records what
// the form showed.
void AnswerNextModalWith(const String& ButtonName, TAnsweredDialog* Seen = nullptr);

// Places each control it is given in a window of its own beside another
// windowed control, so that the control's tab order can change; a form is
// left alone. The windows live as long as the placement. (A class round
// trip's Prepare, tests/support/ClassRoundTrip.h.)
class TControlPlacement {
public:
  void operator()(TComponent* Instance);

private:
  std::vector<std::unique_ptr<TForm>> FHosts;
};
