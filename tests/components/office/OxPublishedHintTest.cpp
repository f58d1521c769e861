// The Office hint and the hint info in form resources.

#include <gtest/gtest.h>

#include <set>

#include "components/office/OxOfficeHint.h"
#include "framework/graphics/Bitmaps.h"
#include "tests/components/office/OxPublishedProbe.h"

using namespace office_testing;
using testing_support::BytesAsText;
using testing_support::ReadInto;
using testing_support::WrittenBytes;

namespace {

// A form with a hint on it that streams the components it owns.
class THintForm : public TForm {
  VORNAXIS_CLASS_INFO

public:
  using TForm::TForm;

protected:
  // Hands Proc each owned component whose owner is the root being written, so the hint and the
  // hinted control made with this form as owner are streamed inside the form's resource.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    for (int i = 0; i < ComponentCount(); ++i)
      if (Components(i)->Owner() == Root) Proc(Components(i));
  }
};

// A control that publishes an Office hint.
class THintedControl : public TOfficeHintCarrier<TCustomControl> {
  VORNAXIS_CLASS_INFO

public:
  using TOfficeHintCarrier<TCustomControl>::TOfficeHintCarrier;
};

// Reading meets THintedControl by its class name, so the tests that read a form call this before
// ReadInto.
void RegisterTestClasses() { RegisterClass(THintedControl::StaticClass()); }

// Fills Picture from a freshly made Size x Size bitmap passed through a memory stream; the tests
// use 4 and 8, so the hint's picture and the carrier's picture differ.
void LoadSquarePicture(TGDIPPicture& Picture, int Size) {
  TBitmap bitmap(Size, Size);
  TMemoryStream stream;
  bitmap.SaveToStream(&stream);
  Picture.LoadFromStream(&stream);
}

// Returns the picture's saved stream as text, so two pictures compare by their bytes.
String PictureBytes(const TGDIPPicture& Picture) {
  TStringStream stream;
  Picture.SaveToStream(&stream);
  return stream.DataString();
}

}  // namespace

const TMetaClass* THintForm::StaticClass() {
  static const TMetaClass Class = DeclareClass<THintForm, TForm>();
  return &Class;
}

// OfficeHint is published with its setter, so the carrier's hint record is written and read back
// along with the control.
const TMetaClass* THintedControl::StaticClass() {
  static const TMetaClass Class = DeclareClass<THintedControl, TCustomControl>({
      Published("OfficeHint", &THintedControl::OfficeHint, &THintedControl::SetOfficeHint),
  });
  return &Class;
}

TEST(OxPublishedTables, OfficeHintRoundTripsEverySetting) {
  RegisterTestClasses();
  THintForm written(nullptr);
  written.SetName("Main");
  auto* hint = new TOxOfficeHint(&written);
  hint->SetName("Hint");
  ChangeEveryProperty(hint);
  // ExpectSameProperties compares published settings only, so the picture's content gets its own
  // byte comparison below.
  LoadSquarePicture(*hint->HintHelpPicture(), 4);
  auto* hinted = new THintedControl(&written);
  hinted->SetName("Launch");
  hinted->SetParent(&written);
  hinted->OfficeHint()->SetTitle("Launch rFactor");
  hinted->OfficeHint()->Notes()->SetText("Starts the simulator");
  hinted->OfficeHint()->SetShowHelp(true);
  LoadSquarePicture(*hinted->OfficeHint()->Picture(), 8);

  THintForm read(nullptr);
  ReadInto(WrittenBytes(&written), &read);
  auto* readHint = dynamic_cast<TOxOfficeHint*>(read.FindComponent("Hint"));
  auto* readHinted = dynamic_cast<THintedControl*>(read.FindComponent("Launch"));
  // Both must exist before their settings are compared; otherwise ASSERT ends the test here.
  ASSERT_TRUE(readHint && readHinted);
  ExpectSameProperties(hint, readHint);
  EXPECT_EQ(readHint->Version(), "1.1.2.3");
  EXPECT_EQ(PictureBytes(*readHint->HintHelpPicture()), PictureBytes(*hint->HintHelpPicture()));
  ExpectSameProperties(hinted->OfficeHint(), readHinted->OfficeHint());
  EXPECT_EQ(PictureBytes(*readHinted->OfficeHint()->Picture()), PictureBytes(*hinted->OfficeHint()->Picture()));
}

TEST(OxPublishedTables, OfficeHintLeavesItsDefaultsOut) {
  THintForm form(nullptr);
  auto* hint = new TOxOfficeHint(&form);
  hint->SetName("Hint");
  const String text = BytesAsText(WrittenBytes(hint));
  // WrittenNames with an empty prefix gives the names written directly under the hint; the whole
  // text is printed on a mismatch.
  EXPECT_EQ(WrittenNames(text, ""), (std::set<String>{"Font", "Version"})) << text;
}

TEST(OxPublishedTables, AnEmptiedHelpTextStaysEmpty) {
  RegisterTestClasses();
  THintForm written(nullptr);
  auto* hint = new TOxOfficeHint(&written);
  hint->SetName("Hint");
  // The read hint starts from its own constructor, so it must either take the empty text from the
  // resource or already hold it.
  hint->SetHintHelpText("");
  THintForm read(nullptr);
  ReadInto(WrittenBytes(&written), &read);
  auto* readHint = dynamic_cast<TOxOfficeHint*>(read.FindComponent("Hint"));
  ASSERT_TRUE(readHint);
  EXPECT_EQ(readHint->HintHelpText(), "");
}
