// The wrapped native controls keep Qt for editing and scrolling but show the
// framework's frames, scroll bars and selection colours: the classic sunken
// edge with themes off, the one-pixel themed border with themes on.

#include <gtest/gtest.h>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/graphics/Bitmaps.h"
#include "support/ScopedThemes.h"

namespace {

template <class T>
T* Place(TForm& Form, const TRect& R) {
  auto* control = new T(&Form);
  control->SetBoundsRect(R);
  control->SetParent(&Form);
  return control;
}

int CountOf(TBitmap& Shot, TColor Colour) {
  int count = 0;
  for (int y = 0; y < Shot.Height(); ++y)
    for (int x = 0; x < Shot.Width(); ++x) count += Shot.Canvas()->Pixels(x, y) == ColorToRGB(Colour);
  return count;
}

// The four controls with a field frame, as a form shows them.
struct TFields {
  explicit TFields(TForm& Form) {
    auto* edit = Place<TEdit>(Form, Bounds(8, 8, 120, 21));
    edit->SetText("Selected");
    edit->SelectAll();
    auto* memo = Place<TMemo>(Form, Bounds(8, 40, 120, 60));
    auto* list = Place<TListBox>(Form, Bounds(140, 8, 120, 60));
    list->Items()->Add("One");
    list->Items()->Add("Two");
    list->SetItemIndex(1);
    auto* combo = Place<TComboBox>(Form, Bounds(140, 80, 120, 21));
    All = {edit, memo, list, combo};
  }
  std::vector<TWinControl*> All;
};

// Each field shows the frame of the current look, and the edit and the list
// box their selection in the scheme's clHighlight.
void ExpectLookOfTheScheme(const TFields& Fields) {
  const bool themed = ThemeServices()->ThemesEnabled();
  const TColor xpBorder = RGB(127, 157, 185);
  for (TWinControl* field : Fields.All) {
    TBitmap shot;
    GuiTest::Snapshot(field, shot);
    const int right = shot.Width() - 1, bottom = shot.Height() - 1;
    const String what = field->ClassName() + (themed ? " themed" : " classic");
    TCanvas* c = shot.Canvas();
    if (themed) {
      EXPECT_EQ(c->Pixels(0, 0), xpBorder) << what;
      EXPECT_EQ(c->Pixels(right, bottom), xpBorder) << what;
      EXPECT_EQ(c->Pixels(1, 1), ColorToRGB(field->Color())) << what;  // the field inside one pixel
    } else {
      EXPECT_EQ(c->Pixels(0, 0), ColorToRGB(clBtnShadow)) << what;
      EXPECT_EQ(c->Pixels(1, 1), ColorToRGB(cl3DDkShadow)) << what;
      EXPECT_EQ(c->Pixels(right, bottom), ColorToRGB(clBtnHighlight)) << what;
      EXPECT_EQ(c->Pixels(right - 1, bottom - 1), ColorToRGB(cl3DLight)) << what;
    }
  }
  for (TWinControl* selecting : {Fields.All[0], Fields.All[2]}) {
    TBitmap shot;
    GuiTest::Snapshot(selecting, shot);
    EXPECT_GT(CountOf(shot, clHighlight), 40) << selecting->ClassName() << (themed ? " themed" : " classic");
  }
}

}  // namespace

TEST(FrameworkStyle, FieldFramesAreTheSunkenEdgeOrTheThemedBorder) {
  for (const bool themed : {false, true}) {
    const TScopedThemes look(themed);
    TForm form(nullptr);
    form.SetClientSize({280, 120});
    const TFields fields(form);
    form.Show();
    ExpectLookOfTheScheme(fields);
  }
}

// Switching the look while the form is open changes the frames (their width
// too: a memo's text area moves in by the classic edge) and the selection
// colours of the open fields, and switching back restores them.
TEST(FrameworkStyle, OpenFieldsFollowASwitchOfTheLook) {
  const TScopedThemes look(true);
  TForm form(nullptr);
  form.SetClientSize({280, 120});
  const TFields fields(form);
  form.Show();
  for (const bool themed : {false, true}) {
    ThemeServices()->SetThemesEnabled(themed);
    ExpectLookOfTheScheme(fields);
  }
}

// Arrow buttons and track of a scroll bar: raised classic buttons over a
// dithered track, or the light blue themed buttons over the pale track.
TEST(FrameworkStyle, ScrollBarsAreDrawnInTheFrameworksLook) {
  struct TCase {
    bool Themed;
    TPoint At;
    TColor Expected;
  };
  const TCase cases[] = {
      {false, {8, 0}, cl3DLight},           {false, {8, 1}, clBtnHighlight},
      {false, {8, 16}, cl3DDkShadow},       {true, {8, 0}, RGB(169, 186, 226)},
      {true, {8, 8}, RGB(198, 211, 247)},   {true, {80, 8}, RGB(244, 243, 238)},
      {true, {80, 0}, RGB(234, 233, 227)},
  };
  for (const TCase& test : cases) {
    const TScopedThemes look(test.Themed);
    TForm form(nullptr);
    auto* bar = Place<TScrollBar>(form, Bounds(8, 8, 120, 17));
    form.Show();
    TBitmap shot;
    GuiTest::Snapshot(bar, shot);
    EXPECT_EQ(shot.Canvas()->Pixels(test.At.X, test.At.Y), ColorToRGB(test.Expected))
        << (test.Themed ? "themed " : "classic ") << test.At.X << "," << test.At.Y;
  }
  const TScopedThemes classic(false);
  TForm form(nullptr);
  auto* bar = Place<TScrollBar>(form, Bounds(8, 8, 120, 17));
  form.Show();
  TBitmap shot;
  GuiTest::Snapshot(bar, shot);
  const TColor a = shot.Canvas()->Pixels(80, 8), b = shot.Canvas()->Pixels(81, 8);
  EXPECT_NE(a, b) << "the classic track is a dither";
  EXPECT_EQ(shot.Canvas()->Pixels(81, 9), a);
}
