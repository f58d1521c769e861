#pragma once
// Building a window's controls in code the way its resource would: each one
// owned by the window, named, put into its parent and placed.

#include "framework/controls/Controls.h"

template <class T>
T* NewFormControl(TComponent* Owner, TWinControl* Parent, const String& Name, const TRect& Bounds) {
  auto* control = new T(Owner);
  control->SetName(Name);
  control->SetParent(Parent);
  control->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  return control;
}
