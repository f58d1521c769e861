// Painting keeps what it worked out before (measured text, drawn theme parts,
// the surfaces themselves): a control changed after it was shown must look at
// once as one shown with that change does, in both looks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdCtrls.h"
#include "framework/graphics/Bitmaps.h"
#include "support/ScopedThemes.h"

namespace {

struct TRepaintCase {
  const char* Name;
  std::function<TControl*(TForm* Form)> Make;
  std::function<void(TControl* Control)> Change;
  bool ShowsWithoutThemes = true;  // the classic look shows the change too
};

// By name: the test framework would otherwise print the record's raw bytes,
// padding included, which memory checkers report as read uninitialised.
void PrintTo(const TRepaintCase& Case, std::ostream* Out) { *Out << Case.Name; }

template <class T>
T* Make(TForm* Form, const String& Caption, const TRect& Bounds = Bounds(10, 10, 100, 24)) {
  auto* control = new T(Form);
  control->SetBoundsRect(Bounds);
  control->SetCaption(Caption);
  control->SetParent(Form);
  return control;
}

const TRepaintCase kCases[] = {
    {"ButtonCaption", [](TForm* f) { return Make<TButton>(f, "Before"); },
     [](TControl* c) { c->SetCaption("After &this"); }},
    {"LabelCaption", [](TForm* f) { return Make<TLabel>(f, "Before"); }, [](TControl* c) { c->SetCaption("After"); }},
    {"ButtonFont", [](TForm* f) { return Make<TButton>(f, "Text"); },
     [](TControl* c) {
       TFont font;
       font.SetSize(12);
       font.SetStyle(TFontStyles{TFontStyle::fsBold});
       static_cast<TButton*>(c)->SetFont(&font);
     }},
    {"ButtonSize", [](TForm* f) { return Make<TButton>(f, "Text"); },
     [](TControl* c) { c->SetBounds(10, 10, 140, 30); }},
    {"ButtonDisabled", [](TForm* f) { return Make<TButton>(f, "Text"); }, [](TControl* c) { c->SetEnabled(false); }},
    {"ButtonHot", [](TForm* f) { return Make<TButton>(f, "Text"); },
     [](TControl* c) { GuiTest::MouseMove(c, {5, 5}); }, false},
    {"ButtonPressed", [](TForm* f) { return Make<TButton>(f, "Text"); },
     [](TControl* c) { GuiTest::MouseDown(c, {5, 5}); }},
    {"CheckBoxChecked", [](TForm* f) { return Make<TCheckBox>(f, "Check"); },
     [](TControl* c) { static_cast<TCheckBox*>(c)->SetChecked(true); }},
    {"CheckBoxDisabled", [](TForm* f) { return Make<TCheckBox>(f, "Check"); },
     [](TControl* c) { c->SetEnabled(false); }},
    {"RadioButtonChecked", [](TForm* f) { return Make<TRadioButton>(f, "Radio"); },
     [](TControl* c) { static_cast<TRadioButton*>(c)->SetChecked(true); }},
};

using TPixels = std::vector<TColor>;

TPixels Shot(TForm& Form) {
  GuiTest::ProcessEvents();
  TBitmap bitmap;
  GuiTest::Snapshot(&Form, bitmap);
  TPixels pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Canvas()->Pixels(x, y));
  return pixels;
}

std::unique_ptr<TForm> ShownForm(const TRepaintCase& Case, TControl** Control) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetClientSize({160, 50});
  *Control = Case.Make(form.get());
  form->Show();
  GuiTest::ProcessEvents();
  return form;
}

// What the control shows before and after the change, and what one changed
// before it was first painted shows.
struct TShots {
  TPixels Before, After, Fresh;
};

TShots ShotsOf(const TRepaintCase& Case) {
  TShots shots;
  TControl* control = nullptr;
  {
    auto form = ShownForm(Case, &control);
    shots.Before = Shot(*form);
    Case.Change(control);
    shots.After = Shot(*form);
  }
  auto form = ShownForm(Case, &control);
  Case.Change(control);
  shots.Fresh = Shot(*form);
  return shots;
}

class Repaint : public ::testing::TestWithParam<TRepaintCase> {};

TEST_P(Repaint, AChangeShowsAtOnceInBothLooks) {
  for (const bool themed : {true, false}) {
    SCOPED_TRACE(themed ? "themes on" : "themes off");
    const TScopedThemes look(themed);
    const TShots shots = ShotsOf(GetParam());
    if (themed || GetParam().ShowsWithoutThemes) { EXPECT_NE(shots.After, shots.Before) << "the change shows"; }
    EXPECT_EQ(shots.After, shots.Fresh) << "nothing painted before the change is shown again";
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, Repaint, ::testing::ValuesIn(kCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// A switch of the look repaints every shown control in the new look.
TEST(RepaintLook, ASwitchOfTheLookShowsAtOnce) {
  const TScopedThemes look(true);
  const TRepaintCase button{"Button", [](TForm* f) { return Make<TButton>(f, "Text"); }, [](TControl*) {}};
  TControl* control = nullptr;
  auto form = ShownForm(button, &control);
  const TPixels themed = Shot(*form);
  ThemeServices()->SetThemesEnabled(false);
  const TPixels switched = Shot(*form);
  auto classic = ShownForm(button, &control);
  EXPECT_NE(switched, themed);
  EXPECT_EQ(switched, Shot(*classic));
}

}  // namespace
