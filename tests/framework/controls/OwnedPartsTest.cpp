// The parts a framework component makes and owns but hands out by a getter,
// freed by a caller (tests/support/OwnedPartsWalk.h): the component goes on
// and is freed without reaching the freed part.

#include <gtest/gtest.h>

#include "framework/controls/ControlClasses.h"
#include "framework/controls/Dialogs.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ImageControl.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdLists.h"
#include "framework/controls/TrayIcon.h"
#include "framework/core/CoreClasses.h"
#include "support/OwnedPartsWalk.h"

using namespace testing_support;

namespace {

template <class T>
TComponent* Placed(TForm* Form) {
  auto* control = new T(Form);
  control->SetBounds(10, 10, 120, 80);
  control->SetParent(Form);
  return control;
}

template <class T>
T* As(TComponent* Holder) {
  return dynamic_cast<T*>(Holder);
}

// Drawn on outside its paint, as a caller measuring text does.
void DrawOn(TCanvas* Canvas) {
  Canvas->Font()->SetSize(11);
  Canvas->Pen()->SetColor(clRed);
  Canvas->Brush()->SetColor(clYellow);
  Canvas->TextWidth("Vornaxis");
  Canvas->FillRect(Rect(0, 0, 10, 10));
}

template <class T>
void DrawOnCanvas(TComponent* Holder) {
  DrawOn(As<T>(Holder)->Canvas());
}

template <class T>
TOwnedPartRow CanvasRow(const char* Name, TObject* (*Part)(TCanvas*)) {
  return {Name, Placed<T>, [Part](TComponent* Holder) { return Part(As<T>(Holder)->Canvas()); }, DrawOnCanvas<T>};
}

TObject* Itself(TCanvas* Canvas) { return Canvas; }
TObject* FontOf(TCanvas* Canvas) { return Canvas->Font(); }
TObject* PenOf(TCanvas* Canvas) { return Canvas->Pen(); }
TObject* BrushOf(TCanvas* Canvas) { return Canvas->Brush(); }

// The parts no published property reaches. (An image's canvas is its
// picture's bitmap's, made on demand: not among them.)
std::vector<TOwnedPartRow> UnpublishedParts() {
  return {
      CanvasRow<TPanel>("panel's canvas", Itself),
      CanvasRow<TPanel>("panel canvas's font", FontOf),
      CanvasRow<TPanel>("panel canvas's pen", PenOf),
      CanvasRow<TPanel>("panel canvas's brush", BrushOf),
      CanvasRow<TImage>("image canvas's font", FontOf),
      CanvasRow<TImage>("image canvas's pen", PenOf),
      CanvasRow<TImage>("image canvas's brush", BrushOf),
      CanvasRow<TListBox>("list box's canvas", Itself),
      CanvasRow<TListBox>("list box canvas's font", FontOf),
      CanvasRow<TListBox>("list box canvas's pen", PenOf),
      CanvasRow<TListBox>("list box canvas's brush", BrushOf),
      CanvasRow<TComboBox>("combo box's canvas", Itself),
      CanvasRow<TComboBox>("combo box canvas's font", FontOf),
      CanvasRow<TComboBox>("combo box canvas's pen", PenOf),
      CanvasRow<TComboBox>("combo box canvas's brush", BrushOf),
      {"tray icon's icon", [](TForm* Form) -> TComponent* { return new TTrayIcon(Form); },
       [](TComponent* Holder) -> TObject* { return As<TTrayIcon>(Holder)->Icon(); },
       [](TComponent* Holder) {
         auto* tray = As<TTrayIcon>(Holder);
         tray->SetIcon(tray->Icon());
       }},
      {"font dialog's font", [](TForm* Form) -> TComponent* { return new TFontDialog(Form); },
       [](TComponent* Holder) -> TObject* { return As<TFontDialog>(Holder)->Font(); },
       [](TComponent* Holder) {
         auto* dialog = As<TFontDialog>(Holder);
         dialog->Font()->SetSize(12);
         dialog->SetFont(dialog->Font());
       }},
  };
}

}  // namespace

TEST(OwnedParts, AFrameworkComponentGoesOnWhenItsCallerFreedAPublishedPart) {
  WalkPublishedOwnedParts(FrameworkCoreClasses());
  WalkPublishedOwnedParts(FrameworkControlClasses());
}

TEST(OwnedParts, AFrameworkComponentGoesOnWhenItsCallerFreedAPartOnlyItsGetterAnswers) {
  WalkOwnedPartRows(UnpublishedParts());
}
