#pragma once
// Internal to the framework: the pieces the dialogs' own forms are built
// from.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/internal/Internals.h"

#include "framework/controls/Forms.h"
#include "framework/controls/StdCtrls.h"

constexpr int kDialogMargin = 8;

template <class T>
T* Place(TWinControl* Parent, T* Control, const String& Name, const TRect& Bounds) {
  Control->SetName(Name);
  Control->SetBoundsRect(Bounds);
  Control->SetParent(Parent);
  return Control;
}

// OK (the default button) and Cancel (the cancel button) of a dialog form,
// side by side from Left; OK answers OkResult.
TButton* AddDialogButtons(TForm* Form, int Left, int Top, const String& OkCaption, TModalResult OkResult);
// A fixed-size dialog form centred on the screen.
void SetUpDialogForm(TForm& Form, const String& Name, const String& Caption, const TSize& ClientSize);
