// The parts an Office component makes and owns but hands out by a getter,
// freed by a caller (tests/support/OwnedPartsWalk.h): the component goes on
// and is freed without reaching the freed part.

#include <gtest/gtest.h>

#include "components/office/OxClasses.h"
#include "components/office/OxDockPanel.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxOfficeHint.h"
#include "framework/controls/Forms.h"
#include "support/OwnedPartsWalk.h"

using namespace testing_support;

namespace {

// As casts with dynamic_cast, so a holder of another class gives null instead of a wrongly typed
// pointer; each row below pairs its getter with the factory that makes that class.
template <class T>
T* As(TComponent* Holder) {
  return dynamic_cast<T*>(Holder);
}

// The panel is given bounds and the form as parent before it is returned, so its rows and
// background are reached on a placed, sized panel instead of a bare one.
TComponent* ADockPanel(TForm* Form) {
  auto* panel = new TOxDockPanel(Form);
  panel->SetBounds(0, 0, 300, 60);
  panel->SetParent(Form);
  return panel;
}

TComponent* AMenuStyler(TForm* Form) { return new TOxMenuStyler(Form); }

TCustomOxMenuStyler* Styler(TComponent* Holder) { return As<TCustomOxMenuStyler>(Holder); }

// The parts no published property reaches.
std::vector<TOwnedPartRow> UnpublishedParts() {
  // Each row holds a name, a factory and a getter for the part; the two menu-styler rows add a
  // fourth callable that sets an 8 by 8 size through the styler's background.
  return {
      {"dock panel's rows", ADockPanel, [](TComponent* Holder) { return As<TOxDockPanel>(Holder)->Rows(); }},
      {"dock panel's background", ADockPanel,
       [](TComponent* Holder) { return As<TOxDockPanel>(Holder)->GetBackgroundBitmap(); }},
      {"office hint's hint info", [](TForm* Form) { return new TOxOfficeHint(Form); },
       [](TComponent* Holder) { return As<TOxOfficeHint>(Holder)->HintInfo(); }},
      {"menu styler's background bitmap", AMenuStyler,
       [](TComponent* Holder) { return Styler(Holder)->BackgroundBitmap(); },
       [](TComponent* Holder) { Styler(Holder)->Background()->Image()->Bitmap()->SetSize(8, 8); }},
      {"menu background's work bitmap", AMenuStyler,
       [](TComponent* Holder) { return Styler(Holder)->Background()->WorkBitmap(); },
       [](TComponent* Holder) { Styler(Holder)->Background()->WorkBitmap()->SetSize(8, 8); }},
  };
}

}  // namespace

// OfficeClasses supplies the classes whose published parts the walk frees; the second test takes
// the parts listed in UnpublishedParts.
TEST(OxOwnedParts, AComponentGoesOnWhenItsCallerFreedAPublishedPart) { WalkPublishedOwnedParts(OfficeClasses()); }

TEST(OxOwnedParts, AComponentGoesOnWhenItsCallerFreedAPartOnlyItsGetterAnswers) {
  WalkOwnedPartRows(UnpublishedParts());
}
