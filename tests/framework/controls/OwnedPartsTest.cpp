// The parts a framework component makes and owns but hands out by a getter,
// freed by a caller (tests/support/OwnedPartsWalk.h): the component goes on
// and is freed without reaching the freed part.

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/controls/ActnList.h"
#include "framework/controls/ControlClasses.h"
#include "framework/controls/Dialogs.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ImageControl.h"
#include "framework/controls/Menus.h"
#include "framework/controls/Printers.h"
#include "framework/controls/StdCtrls.h"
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

// A screen of the test's own, the program's one left as it is.
TComponent* AScreen(TForm* Form) { return new TScreen(Form); }

void ReadScreen(TComponent* Holder) {
  auto* screen = As<TScreen>(Holder);
  screen->Fonts()->IndexOf("Tahoma");
  screen->MenuFont()->SetSize(9);
  screen->IconFont()->SetSize(9);
  screen->HintFont()->SetSize(9);
}

// The program's printer has no component of its own: a component on the form
// stands for the caller that reads its list.
TComponent* APrinterUser(TForm* Form) { return new TComponent(Form); }

void ListPrinters(TComponent*) { Printer()->Printers()->Count(); }

// An image showing a bitmap.
TComponent* ImageWithBitmap(TForm* Form) {
  auto* image = As<TImage>(Placed<TImage>(Form));
  image->Picture()->Bitmap()->SetSize(16, 16);
  return image;
}

void ShowAnotherPicture(TComponent* Holder) {
  TPicture* picture = As<TImage>(Holder)->Picture();
  const int width = picture->Width();
  TBitmap other(width + 4, 8);
  picture->SetGraphic(&other);
  picture->Bitmap()->Canvas()->FillRect(Rect(0, 0, 4, 4));
}

// A button whose link to its action is reached, as a descendant reaches it.
class TLinkedButton : public TButton {
public:
  using TButton::TButton;
  using TButton::ActionLink;
};

// A button run by an action of the form's.
TComponent* ButtonWithAction(TForm* Form) {
  auto* button = As<TButton>(Placed<TLinkedButton>(Form));
  auto* action = new TAction(Form);
  action->SetCaption("Save");
  button->SetAction(action);
  return button;
}

void RunAction(TComponent* Holder) {
  auto* button = As<TButton>(Holder);
  auto* action = dynamic_cast<TAction*>(button->Action());
  if (action) action->SetCaption("Save all");
  button->Click();
  button->SetAction(nullptr);
}

// The parts no published property reaches.
std::vector<TOwnedPartRow> UnpublishedParts() {
  return {
      CanvasRow<TImage>("image's canvas", Itself),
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
      {"screen's font list", AScreen, [](TComponent* Holder) -> TObject* { return As<TScreen>(Holder)->Fonts(); },
       ReadScreen},
      {"screen's menu font", AScreen, [](TComponent* Holder) -> TObject* { return As<TScreen>(Holder)->MenuFont(); },
       ReadScreen},
      {"screen's icon font", AScreen, [](TComponent* Holder) -> TObject* { return As<TScreen>(Holder)->IconFont(); },
       ReadScreen},
      {"screen's hint font", AScreen, [](TComponent* Holder) -> TObject* { return As<TScreen>(Holder)->HintFont(); },
       ReadScreen},
      {"printer's list", APrinterUser, [](TComponent*) -> TObject* { return Printer()->Printers(); }, ListPrinters},
  };
}

// The parts a holder may be without: freed by a caller, it has none until it
// is given one again.
std::vector<TOwnedPartRow> OptionalParts() {
  return {
      {"picture's graphic", ImageWithBitmap,
       [](TComponent* Holder) -> TObject* { return As<TImage>(Holder)->Picture()->Graphic(); }, ShowAnotherPicture,
       TPartKind::Optional},
      {"control's action link", ButtonWithAction,
       [](TComponent* Holder) -> TObject* { return As<TLinkedButton>(Holder)->ActionLink(); }, RunAction,
       TPartKind::Optional},
  };
}

// The first pixel of a bitmap holding palette indices, painted black on its
// canvas, the canvas then freed by the caller or not.
std::uint8_t PaintedIndex(bool CanvasFreed) {
  TBitmap bitmap(4, 4);
  bitmap.SetPixelFormat(pf8bit);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clBlack);
  canvas->FillRect(Rect(0, 0, 4, 4));
  if (CanvasFreed) delete canvas;
  return bitmap.ScanLine(0)[0];
}

}  // namespace

TEST(OwnedParts, APaintingIsKeptWhenItsCallerFreedTheBitmapsCanvas) {
  EXPECT_EQ(PaintedIndex(true), PaintedIndex(false));
}

TEST(OwnedParts, AFrameworkComponentGoesOnWhenItsCallerFreedAPublishedPart) {
  WalkPublishedOwnedParts(FrameworkCoreClasses());
  WalkPublishedOwnedParts(FrameworkControlClasses());
}

TEST(OwnedParts, AFrameworkComponentGoesOnWhenItsCallerFreedAPartOnlyItsGetterAnswers) {
  WalkOwnedPartRows(UnpublishedParts());
}

TEST(OwnedParts, AFrameworkComponentGoesOnWithoutAPartItMayLackWhenItsCallerFreedIt) {
  WalkOwnedPartRows(OptionalParts());
}
