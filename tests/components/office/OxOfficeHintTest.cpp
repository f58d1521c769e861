/*
 * Tests TOxOfficeHint, a form-level component that shows a control's hint either plainly or in an
 * Office layout. The Office layout uses a title, notes and a picture taken from the control's
 * OfficeHint property or filled in by the OnBeforeShowHint handler. The fixture places one control
 * that publishes OfficeHint and one that does not on a shown form, then requests a hint through
 * GuiTest. It compares the hint window's size with what a plain THintWindow's CalcHintRect gives
 * for the same text, plus the amounts the Office content adds. Further tests cover the
 * one-per-form rule, the colour presets for each toolbar style, TOxHintInfo::Assign and the
 * gradient painter.
 */
#include "components/office/OxOfficeHint.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/GuiTest.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GdiDraw.h"

namespace {

// A control that publishes an Office hint, as the launcher's labels do.
class THintedControl : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  using TCustomControl::TCustomControl;
  // Exposes the owned hint info. The control keeps ownership, so callers must not free it.
  TOxHintInfo* OfficeHint() const { return FOfficeHint.get(); }

private:
  std::unique_ptr<TOxHintInfo> FOfficeHint = std::make_unique<TOxHintInfo>();
};

// Registers OfficeHint as a published property of this class, which is what sets Hinted apart from
// Plain in the tests.
const TMetaClass* THintedControl::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<THintedControl, TCustomControl>({Published("OfficeHint", &THintedControl::OfficeHint)});
  return &Class;
}

struct OxOfficeHintShown : ::testing::Test {
  TForm* Main = nullptr;
  TOxOfficeHint* Hint = nullptr;
  THintedControl* Hinted = nullptr;
  TCustomControl* Plain = nullptr;

  void SetUp() override {
    // CreateForm stores the new form in Main. TearDown deletes it, which also frees the hint and
    // both controls it owns.
    Application->CreateForm(Main);
    Main->SetClientSize({200, 200});
    Hint = new TOxOfficeHint(Main);
    // Both controls carry the same hint text, "Launch", and sit apart at tops 10 and 100, so a
    // request at (5, 5) in one never lands on the other.
    Hinted = Add(new THintedControl(Main), 10);
    Plain = Add(new TCustomControl(Main), 100);
    Main->Show();
  }
  void TearDown() override {
    // The hint is cancelled before the form goes, so no shown hint outlives its control.
    Application->CancelHint();
    delete Main;
    // Resets the application's hint window class after each test, so no later test builds its
    // hints with the class this test left set.
    Application->SetHintWindowClass(nullptr);
  }
  template <class C>
  C* Add(C* Control, int Top) {
    Control->SetBounds(10, Top, 60, 40);
    Control->SetHint("Launch");
    Control->SetShowHint(true);
    Control->SetParent(Main);
    return Control;
  }
  THintWindow* ShowHintOf(TControl* Control) {
    // Asks for the control's hint at (5, 5) in its client area and returns the window the
    // application then shows, or nullptr.
    GuiTest::RequestHint(Control, {5, 5});
    return Application->HintWindow();
  }
  // What the framework measures for a hint text.
  TRect BaseRect(const String& Text) {
    // An unowned plain window used only for measuring; the screen width is the widest the text may
    // wrap to.
    THintWindow measurer(nullptr);
    return measurer.CalcHintRect(Screen->Width(), Text, nullptr);
  }
  int TextHeightOfHintFont() {
    TBitmap bitmap(10, 10);
    bitmap.Canvas()->SetFont(Hint->Font());
    // "gh" has both an ascender and a descender, so its height is a full text line in the hint
    // font.
    return bitmap.Canvas()->TextHeight("gh");
  }
};

// Writes a blank Size x Size bitmap into a stream and loads the picture from that stream.
void LoadSquarePicture(TGDIPPicture& Picture, int Size) {
  TBitmap bitmap(Size, Size);
  TMemoryStream stream;
  bitmap.SaveToStream(&stream);
  Picture.LoadFromStream(&stream);
}

}  // namespace

TEST_F(OxOfficeHintShown, OfficeContentWidensAndHeightensTheBaseRectangle) {
  Hinted->OfficeHint()->SetTitle("Launch rFactor");
  Hinted->OfficeHint()->Notes()->SetText("Starts the simulator");
  LoadSquarePicture(*Hinted->OfficeHint()->Picture(), 32);
  THintWindow* window = ShowHintOf(Hinted);
  ASSERT_NE(window, nullptr);
  // The Office layout shows "*" as the window caption instead of the hint text.
  EXPECT_EQ(window->Caption(), "*");
  const TRect base = BaseRect("*");
  const int l = TextHeightOfHintFont();
  // The Office width is the base width of "*" plus 4 plus the hint width, which is 200 by default.
  EXPECT_EQ(window->Width(), base.Width() + 4 + 200);
  // The height adds one text line, a third of a line and the 32 px picture. For example, a 13 px
  // line adds 13 + 4 + 32 = 49 px.
  EXPECT_EQ(window->Height(), base.Height() + l + l / 3 + 32);
}

TEST_F(OxOfficeHintShown, NotesWithoutTitleMakeTheWindowAsWideAsTheNotes) {
  Hinted->OfficeHint()->Notes()->SetText("Starts the simulator");
  THintWindow* window = ShowHintOf(Hinted);
  ASSERT_NE(window, nullptr);
  TBitmap bitmap(10, 10);
  bitmap.Canvas()->SetFont(Hint->Font());
  // Without a title, the notes line decides the width, plus 24.
  EXPECT_EQ(window->Width(), bitmap.Canvas()->TextWidth("Starts the simulator") + 24);
}

TEST_F(OxOfficeHintShown, EmptyOfficeContentShowsThePlainHint) {
  Hinted->SetHint("Exit");
  THintWindow* window = ShowHintOf(Hinted);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), "Exit");
  // A plain hint is at least 22 px tall, or its measured height plus 8 when that is more.
  EXPECT_EQ(window->Height(), std::max(22, BaseRect("Exit").Height() + 8));
  EXPECT_FALSE(Hint->UsesOfficeLayout());
  // The plain hint text still ends up in the hint info's notes, as one line followed by a line
  // break.
  EXPECT_EQ(Hint->HintInfo()->Notes()->Text(), "Exit\r\n");
}

TEST_F(OxOfficeHintShown, AControlWithoutOfficeHintShowsPlainUnlessTheHandlerAsks) {
  THintWindow* window = ShowHintOf(Plain);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Hint->HintControl(), Plain);
  EXPECT_FALSE(Hint->UsesOfficeLayout());
  const int plainHeight = window->Height();

  TControl* seen = nullptr;
  // The handler receives the hint, the control and the info to fill. It can switch to the Office
  // layout even for a control without OfficeHint.
  Hint->SetOnBeforeShowHint([&](TObject* Sender, TControl* AControl, TOxHintInfo* Info, bool& UseOfficeHint) {
    EXPECT_EQ(Sender, Hint);
    seen = AControl;
    Info->SetTitle("Settings");
    UseOfficeHint = true;
  });
  // Cancelled first, so the next request shows a new hint and runs the handler.
  Application->CancelHint();
  window = ShowHintOf(Plain);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(seen, Plain);
  EXPECT_TRUE(Hint->UsesOfficeLayout());
  EXPECT_GT(window->Height(), plainHeight);
}

TEST_F(OxOfficeHintShown, AHintedControlFreedWhileItsHintShowsIsForgotten) {
  // Owned elsewhere, so nothing but the hint's own watch tells it.
  auto* hinted = Add(new THintedControl(nullptr), 60);
  hinted->OfficeHint()->SetTitle("Launch rFactor");
  THintInfo info;
  info.HintControl = hinted;
  String text = "Launch";
  bool canShow = true;
  // Called directly, so no hint window is involved; only the hint's record of the control is
  // checked.
  Hint->HandleShowHint(text, canShow, info);
  ASSERT_EQ(Hint->HintControl(), hinted);
  delete hinted;
  // Deleting the control clears the hint's pointer to it.
  EXPECT_EQ(Hint->HintControl(), nullptr);
}

TEST(OxOfficeHint, OnlyOneOnAFormAndNowhereElse) {
  TForm form(nullptr);
  TComponent dataModule(nullptr);
  try {
    // An owner that is not a form makes the constructor throw.
    new TOxOfficeHint(&dataModule);
    FAIL();
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Control parent must be a form!");
  }
  new TOxOfficeHint(&form);
  try {
    // A second hint on the same form throws as well.
    new TOxOfficeHint(&form);
    FAIL();
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Only one instance of TOxOfficeHint allowed on form");
  }
  // Only the first hint is left among the form's components, so the constructor that threw did not
  // stay registered.
  EXPECT_EQ(form.ComponentCount(), 1);  // the failed one is gone again
  Application->SetHintWindowClass(nullptr);
}

TEST(OxOfficeHint, DefaultsStylePresetsAndVersion) {
  TForm form(nullptr);
  TOxOfficeHint hint(&form);
  Application->SetHintWindowClass(nullptr);
  EXPECT_EQ(hint.HintWidth(), 200);
  EXPECT_EQ(hint.HintHelpText(), "Press F1 for more help.");
  EXPECT_EQ(hint.HintColorTo(), RGB(202, 217, 239));
  EXPECT_EQ(hint.Version(), "1.1.2.3");
  // SetVersion is ignored.
  hint.SetVersion("9.9");
  EXPECT_EQ(hint.Version(), "1.1.2.3");
  hint.SetStyleIndex(TToolBarStyle::bsOffice2003Blue);
  EXPECT_EQ(hint.HintColor(), RGB(203, 225, 252));
  EXPECT_EQ(hint.HintColorTo(), RGB(125, 165, 224));
  EXPECT_EQ(hint.HintHelpLineColor(), RGB(0, 45, 150));
  // bsCustom leaves the colours as they are. The bsOfficeXP that follows sets the same hint colour
  // as Office 2003 blue.
  hint.SetStyleIndex(TToolBarStyle::bsCustom);
  hint.SetStyleIndex(TToolBarStyle::bsOfficeXP);
  EXPECT_EQ(hint.HintColor(), RGB(203, 225, 252));
  hint.SetStyleIndex(TToolBarStyle::bsOffice2007Silver);
  const TColor silver[] = {hint.HintColor(), hint.HintColorTo(), hint.HintHelpLineColor()};
  // Obsidian is expected to use the same three colours as Silver.
  hint.SetStyleIndex(TToolBarStyle::bsOffice2007Obsidian);
  EXPECT_EQ(silver[0], hint.HintColor());
  EXPECT_EQ(silver[1], hint.HintColorTo());
  EXPECT_EQ(silver[2], hint.HintHelpLineColor());
}

TEST(OxHintInfo, AssignCopiesEverythingFromAHintInfoOnly) {
  TOxHintInfo source, target;
  source.SetTitle("Title");
  // "a\nb" splits into two notes lines.
  source.Notes()->SetText("a\nb");
  source.SetShowHelp(true);
  source.SetWideNotes("wide");
  LoadSquarePicture(*source.Picture(), 4);
  target.Assign(&source);
  EXPECT_EQ(target.Title(), "Title");
  EXPECT_EQ(target.Notes()->Count(), 2);
  EXPECT_TRUE(target.ShowHelp());
  EXPECT_EQ(target.WideNotes(), "wide");
  EXPECT_FALSE(target.Picture()->Empty());
  TFont font;
  // Assigning from another kind of object, or from nullptr, does nothing and throws nothing; the
  // title set earlier is kept.
  EXPECT_NO_THROW(target.Assign(&font));
  EXPECT_NO_THROW(target.Assign(nullptr));
  EXPECT_EQ(target.Title(), "Title");
}

TEST(OxHintGradient, BandsEndInTheSecondColourAndStayInsideTheRectangle) {
  TBitmap bitmap(10, 40);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clLime);
  canvas->FillRect(TRect{0, 0, 10, 40});
  // Four bands over rows 0 to 29. Rows 30 and below stay lime, which shows that nothing spills
  // outside the rectangle.
  DrawHintGradient(canvas, RGB(0, 0, 0), RGB(90, 30, 3), 4, TRect{0, 0, 10, 30}, false);
  EXPECT_EQ(canvas->Pixels(5, 0), RGB(0, 0, 0));
  // Row 10 lies in the second band, whose colour is a third of the way from black to (90, 30, 3).
  EXPECT_EQ(canvas->Pixels(5, 10), RGB(30, 10, 1));
  EXPECT_EQ(canvas->Pixels(5, 29), RGB(90, 30, 3));
  EXPECT_EQ(canvas->Pixels(5, 30), clLime);
  // With 0 bands, the rectangle is filled with the first colour alone.
  DrawHintGradient(canvas, clRed, clBlue, 0, TRect{0, 30, 10, 40}, false);
  EXPECT_EQ(canvas->Pixels(5, 35), clRed);
  // A zero-width rectangle draws nothing, so (5, 5) keeps the black from the first gradient.
  DrawHintGradient(canvas, clRed, clBlue, 8, TRect{5, 5, 5, 9}, true);
  EXPECT_EQ(canvas->Pixels(5, 5), RGB(0, 0, 0));
}
