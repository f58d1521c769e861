#pragma once
// A walk over the controls that show their parent through themselves: as
// such a control paints, its parent erases under it, and a window procedure
// put in front of the parent's frees the control, the parent or the form
// right there. The control's painting ends without touching what went (the
// sanitizer build, or valgrind, reports any read).

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/controls/Controls.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Bitmaps.h"

struct TParentEraseRow {
  const char* Name;
  // Makes the control on Form, on a parent of its own choosing, set up to
  // paint its parent under it.
  std::function<TControl*(TForm& Form)> Make;
  // Makes the control paint onto Canvas as its window would.
  std::function<void(TControl* Control, TCanvas* Canvas)> Paint;
};

// A T of 120 x 80 on a panel of its own on the form.
template <class T>
T* OnPanel(TForm& Form) {
  auto* panel = new TPanel(&Form);
  panel->SetBounds(10, 10, 300, 200);
  panel->SetParent(&Form);
  auto* control = new T(&Form);
  control->SetBounds(20, 20, 120, 80);
  control->SetParent(panel);
  return control;
}

// A transparent T made by OnPanel.
template <class T>
std::function<TControl*(TForm&)> Transparent() {
  return [](TForm& Form) {
    T* control = OnPanel<T>(Form);
    control->SetTransparent(true);
    return control;
  };
}

// The control's own erase or paint message, with the canvas it draws on.
inline void EraseOnto(TControl* Control, TCanvas* Canvas) {
  Control->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Canvas), 0);
}
inline void PaintOnto(TControl* Control, TCanvas* Canvas) {
  Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Canvas), 0);
}

inline void WalkParentErasesFreeing(const std::vector<TParentEraseRow>& Rows) {
  const char* const holders[] = {"the control", "its parent", "the form"};
  for (const TParentEraseRow& row : Rows)
    for (int holder = 0; holder < 3; ++holder) {
      SCOPED_TRACE(std::string(row.Name) + ", freeing " + holders[holder]);
      auto* form = new TForm(nullptr);
      form->SetBounds(0, 0, 400, 300);
      TControl* control = row.Make(*form);
      TWinControl* parent = control->Parent();
      ASSERT_NE(parent, nullptr);
      TComponent* const freed = holder == 0 ? static_cast<TComponent*>(control)
                                : holder == 1 ? static_cast<TComponent*>(parent)
                                              : static_cast<TComponent*>(form);
      const TLiveGuard formAlive(form), freedAlive(freed);
      bool erased = false;
      const TWndMethod previous = parent->WindowProc;
      parent->WindowProc = [&erased, freed, previous](TMessage& Message) {
        if (Message.Msg != WM_ERASEBKGND || erased) return previous(Message);
        erased = true;
        delete freed;
      };
      TBitmap surface(control->Width(), control->Height());
      row.Paint(control, surface.Canvas());
      EXPECT_TRUE(erased) << "the parent erased under the control";
      EXPECT_FALSE(freedAlive);
      if (formAlive) delete form;
    }
}
