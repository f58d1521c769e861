#pragma once
// Places the instances a class round trip makes (ClassRoundTrip.h): a control
// goes into a window of its own beside another windowed control, so that its
// tab order can change; forms and non-visual components stay as they are.
// And a form's named components and menu items, for the tests that read a
// whole form back.

#include <memory>
#include <vector>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Menus.h"

namespace testing_support {

class TControlPlacement {
public:
  void operator()(TComponent* Instance) {
    auto* control = dynamic_cast<TControl*>(Instance);
    if (!control || dynamic_cast<TCustomForm*>(Instance)) return;
    auto host = std::make_unique<TForm>(nullptr);
    (new TPanel(host.get()))->SetParent(host.get());
    control->SetParent(host.get());
    FHosts.push_back(std::move(host));
  }

private:
  std::vector<std::unique_ptr<TForm>> FHosts;
};

// What a placed control writes fresh: its bounds, then Names.
inline std::vector<String> PlacedWrites(std::vector<String> Names = {}) {
  std::vector<String> all = {"Left", "Top", "Width", "Height"};
  all.insert(all.end(), Names.begin(), Names.end());
  return all;
}

// A new component of Owner named Name; a control is placed on Parent, when
// there is one.
template <typename T>
T* AddNamed(TComponent* Owner, TWinControl* Parent, const String& Name) {
  auto* component = new T(Owner);
  component->SetName(Name);
  if (auto* control = dynamic_cast<TControl*>(component); control && Parent) control->SetParent(Parent);
  return component;
}

// A new component of Form named Name; a control is placed on it.
template <typename T>
T* AddNamed(TWinControl* Form, const String& Name) {
  return AddNamed<T>(Form, Form, Name);
}

// A new control of Form at R, on the form itself.
template <typename T>
T* PlacedOn(TForm* Form, const TRect& R) {
  auto* control = new T(Form);
  control->SetBoundsRect(R);
  control->SetParent(Form);
  return control;
}

// A new item of Owner named Name with that caption, added to Parent.
inline TMenuItem* AddMenuItem(TComponent* Owner, TMenuItem* Parent, const String& Name, const String& Caption) {
  auto* item = new TMenuItem(Owner);
  item->SetName(Name);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

}  // namespace testing_support
