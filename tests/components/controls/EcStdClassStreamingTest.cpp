// Every enhanced standard control streams its published properties and
// reads them back; a form holding one of each reads back whole.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/controls/EcBtnEdt.h"
#include "components/controls/EcButton.h"
#include "components/controls/EcCmboBx.h"
#include "components/controls/EcCtlBtn.h"
#include "components/controls/EcEdit.h"
#include "components/controls/EcFrameController.h"
#include "components/controls/EcLabel.h"
#include "components/controls/EcLstBox.h"
#include "components/controls/EcNumEdit.h"
#include "components/controls/EcPageCtrl.h"
#include "components/controls/EcPanel.h"
#include "components/controls/EcRadChk.h"
#include "components/controls/EcRadGrp.h"
#include "tests/components/controls/EcClassCases.h"
#include "components/controls/EcTrkBar.h"
#include "framework/controls/Forms.h"
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/ControlPlacement.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::TClassStreamingCase;

using testing_support::PlacedWrites;

// What a framed control's colour settings move: the focus colour follows the
// colour it equals, and the state colours show in Color.
std::map<String, std::vector<String>> FramedMoves() {
  return {{"Color", {"FocusColor"}},         {"ParentColor", {"FocusColor"}}, {"Enabled", {"Color"}},
          {"ReadOnly", {"Color"}},           {"FrameHotTrack", {"FrameVisible"}},
          {"FrameController", {"FlatButtons"}}};
}

std::map<String, std::vector<String>> With(std::map<String, std::vector<String>> Moves,
                                           const std::map<String, std::vector<String>>& More) {
  Moves.insert(More.begin(), More.end());
  return Moves;
}

// The item font follows the group's font until it is set.
std::map<String, std::vector<String>> ItemFontFollowsFont() {
  std::map<String, std::vector<String>> moves{{"ItemFont.Size", {"ItemFont.Height"}}};
  for (const char* name : {"Charset", "Color", "Height", "Name", "Orientation", "Pitch", "Quality", "Style"})
    moves["Font." + String(name)] = {"ItemFont." + String(name)};
  moves["Font.Size"] = {"ItemFont.Size", "ItemFont.Height"};
  return moves;
}

}  // namespace

std::vector<testing_support::TClassStreamingCase> EcStdCases() {
  using testing_support::TClassStreamingCase;
  // A label's text is turned, and set in Verdana, when it gets an angle; a
  // condensed caption no longer sizes the label.
  const std::map<String, std::vector<String>> labelMoves = {
      {"Angle", {"Rotation", "Font.Name", "ParentFont"}},
      {"Rotation", {"Font.Name", "ParentFont"}},
      {"CondenseCaption", {"AutoSize"}}};
  return {
      // A label sizes itself to its caption; About is never stored.
      {TEcLabel::StaticClass(), PlacedWrites({}), {}, labelMoves, {"Width", "Height", "About"}},
      // The link colour is the font's.
      {TEcURLLabel::StaticClass(),
       PlacedWrites({"Font"}),
       {},
       With(labelMoves, {{"Visited", {"Font.Color"}}, {"UnvisitedColor", {"Font.Color"}}}),
       {"Width", "Height", "About"}},
      {TEcPanel::StaticClass(), PlacedWrites({"TabOrder"}), {}, {}, {"About"}},
      {TEcGroupBox::StaticClass(), {"Left", "Top", "Width", "TabOrder"}, {}, {}, {"About"}},
      // The tab index and the active page need pages (the form test has
      // them); the row height is stored always.
      {TEcPageControl::StaticClass(),
       {"Left", "Top", "Width", "TabOrder", "FixedDimension"},
       {},
       {{"ShowFullFrame", {"ShowShadow"}}, {"TextOrientation", {"Font.Name", "ParentFont"}}},
       {"TabIndex", "ActivePage", "About"}},
      // A page's place is in a page control (the form test has one).
      {TEcTabSheet::StaticClass(), PlacedWrites({"Color"}), {}, {}, {"PageIndex"}},
      {TEcCheckBox::StaticClass(),
       PlacedWrites({"TabOrder"}),
       {},
       {{"Checked", {"State"}}, {"State", {"Checked"}}},
       {"About"}},
      {TEcCheckGroup::StaticClass(),
       {"Left", "Top", "Width", "TabOrder", "ItemFont"},
       {{"Columns", "2"}},
       ItemFontFollowsFont(),
       {"About"}},
      {TEcEdit::StaticClass(), PlacedWrites({"TabOrder"}), {}, FramedMoves()},
      {TEcMemo::StaticClass(), PlacedWrites({"TabOrder"}), {}, FramedMoves()},
      // Only a button of a group stays down (the form test has one).
      {TEcButton::StaticClass(), PlacedWrites({"TabOrder"}), {}, {{"HotTrack", {"Transparent"}}}, {"Down", "About"}},
      {TEcBitBtn::StaticClass(),
       PlacedWrites({"TabOrder"}),
       {},
       {{"HotTrack", {"Transparent"}}, {"Kind", {"Caption", "Default", "ModalResult", "NumGlyphs"}}},
       {"Down", "About"}},
      // A standard list's item height is its font's line; a wider scroll
      // extent is the same setting as the horizontal extent. The group font
      // starts bold: made plain, it reads back plain.
      {TEcListBox::StaticClass(),
       PlacedWrites({"TabOrder"}),
       {{"GroupFont.Style", "[]"}},
       With(FramedMoves(), {{"ScrollWidth", {"HorzExtent"}},
                            {"HorzExtent", {"ScrollWidth"}},
                            {"Style", {"ItemHeight"}},
                            {"ShowGroups", {"Style", "ItemHeight"}},
                            {"GroupFont.Size", {"GroupFont.Height"}}}),
       {"ItemHeight"}},
      // An item index needs items (the form test has them); the item height
      // of a standard combo is its font's line.
      {TEcComboBox::StaticClass(), PlacedWrites({"TabOrder"}), {}, FramedMoves(), {"ItemIndex", "ItemHeight"}},
      // The text shows the value, which is stored in its place.
      {TEcNumericEdit::StaticClass(),
       {"Left", "Top", "TabOrder"},
       {},
       With(FramedMoves(), {{"DisplayFormat", {"Text"}}, {"Value", {"Text"}}, {"Min", {"Max"}}}),
       {"Text"}},
      // A kind's glyph has two cells whatever the number says.
      {TEcButtonEdit::StaticClass(),
       {"Left", "Top", "Height", "TabOrder", "AltBtnWidth", "ButtonWidth"},
       {},
       FramedMoves(),
       {"AltBtnNumGlyphs", "ButtonNumGlyphs"}},
      {TEcControlButton::StaticClass(), PlacedWrites({}), {{"NumGlyphs", "2"}}},
      // A bar narrower than it is high stands upright.
      {TEcTrackBar::StaticClass(),
       PlacedWrites({"TabOrder"}),
       {{"TickStep", "2"}},
       {{"Constraints.MaxWidth", {"Orientation"}}, {"Min", {"Position"}}}},
  };
}

namespace {

TEST(EcStdClassStreaming, EveryClassWritesAndReadsBackItsPublishedProperties) {
  testing_support::TControlPlacement placement;
  testing_support::ExpectClassesRoundTrip(EcStdCases(), std::ref(placement));
}

}  // namespace

namespace {

using testing_support::AddNamed;

std::unique_ptr<TBitmap> Strip(int Cells, TColor Color) {
  auto strip = std::make_unique<TBitmap>(16 * Cells, 16);
  strip->Canvas()->Brush()->SetColor(Color);
  strip->Canvas()->FillRect(Rect(0, 0, 16 * Cells, 16));
  return strip;
}

}  // namespace

// What a form holding one of each control gives is read back whole: the
// pages join their page control, the check group's items keep their states,
// references find the components they name, and the written form of the copy
// is the original's.
TEST(EcStdClassStreaming, AFormHoldingOneOfEachControlReadsBackWhole) {
  TForm form(nullptr);
  form.SetName("Main");
  auto* regIni = AddNamed<TEcRegIniFile>(&form, &form, "Layout");
  regIni->SetPath("layout.ini");
  auto* controller = AddNamed<TEcFrameController>(&form, &form, "Frames");
  controller->SetRegIniFile(regIni);
  auto* panel = AddNamed<TEcPanel>(&form, &form, "Panel");
  panel->SetCaption("Panel");
  auto* group = AddNamed<TEcGroupBox>(&form, panel, "Group");
  group->SetCaption("Group");
  auto* edit = AddNamed<TEcEdit>(&form, group, "Edit");
  edit->SetText("typed");
  edit->SetFrameController(controller);
  auto* label = AddNamed<TEcLabel>(&form, group, "Caption");
  label->SetCaption("&Name");
  label->SetFocusControl(edit);
  AddNamed<TEcURLLabel>(&form, &form, "Link")->SetURL("https://example.org/");
  auto* pages = AddNamed<TEcPageControl>(&form, &form, "Pages");
  auto* first = AddNamed<TEcTabSheet>(&form, pages, "FirstPage");
  first->SetPageControl(pages);
  first->SetCaption("First");
  auto* second = AddNamed<TEcTabSheet>(&form, pages, "SecondPage");
  second->SetPageControl(pages);
  second->SetCaption("Second");
  pages->SetActivePage(second);
  AddNamed<TEcCheckBox>(&form, first, "Check")->SetChecked(true);
  auto* checks = AddNamed<TEcCheckGroup>(&form, second, "Checks");
  checks->Items()->Add("one");
  checks->Items()->Add("two");
  checks->SetItemChecked(1, true);
  AddNamed<TEcMemo>(&form, &form, "Memo")->Lines()->Add("a line");
  auto* ok = AddNamed<TEcButton>(&form, &form, "Ok");
  ok->SetCaption("OK");
  ok->SetGroupIndex(1);
  ok->SetDown(true);
  const std::unique_ptr<TBitmap> glyph = Strip(2, clNavy);
  auto* bitBtn = AddNamed<TEcBitBtn>(&form, &form, "Save");
  bitBtn->SetGlyph(glyph.get());
  auto* list = AddNamed<TEcListBox>(&form, &form, "List");
  list->Items()->Add("first");
  auto* combo = AddNamed<TEcComboBox>(&form, &form, "Combo");
  combo->Items()->Add("one");
  combo->Items()->Add("two");
  combo->SetItemIndex(1);
  combo->SetCharCase(TEditCharCase::ecUpperCase);
  AddNamed<TEcNumericEdit>(&form, &form, "Number")->SetValue(42);
  const std::unique_ptr<TBitmap> buttonGlyph = Strip(2, clMaroon);
  AddNamed<TEcButtonEdit>(&form, &form, "Browse")->SetButtonGlyph(TEcCustomButtonEdit::MainIndex, buttonGlyph.get());
  AddNamed<TEcControlButton>(&form, panel, "Spin")->SetStyle(cbsUp);
  AddNamed<TEcTrackBar>(&form, &form, "Track")->SetPosition(3);
  // The tabs are laid out as the first painting would, as they are once read.
  pages->EnsureLayout();
  const String bytes = testing_support::WrittenBytes(&form);
  const String text = testing_support::BytesAsText(bytes);

  TForm copy(nullptr);
  testing_support::ReadInto(bytes, &copy);
  EXPECT_EQ(testing_support::WrittenText(&copy), text);
  auto* pagesCopy = dynamic_cast<TEcPageControl*>(copy.FindComponent("Pages"));
  ASSERT_EQ(pagesCopy->GetPageCount(), 2);
  EXPECT_EQ(pagesCopy->ActivePage(), copy.FindComponent("SecondPage"));
  auto* checksCopy = dynamic_cast<TEcCheckGroup*>(copy.FindComponent("Checks"));
  ASSERT_EQ(checksCopy->Items()->Count(), 2);
  EXPECT_FALSE(checksCopy->GetItemChecked(0));
  EXPECT_TRUE(checksCopy->GetItemChecked(1));
  EXPECT_TRUE(dynamic_cast<TEcCheckBox*>(copy.FindComponent("Check"))->Checked());
  EXPECT_EQ(dynamic_cast<TEcLabel*>(copy.FindComponent("Caption"))->FocusControl(), copy.FindComponent("Edit"));
  EXPECT_EQ(dynamic_cast<TEcEdit*>(copy.FindComponent("Edit"))->FrameController(), copy.FindComponent("Frames"));
  EXPECT_EQ(dynamic_cast<TEcFrameController*>(copy.FindComponent("Frames"))->RegIniFile(), copy.FindComponent("Layout"));
  EXPECT_TRUE(dynamic_cast<TEcBitBtn*>(copy.FindComponent("Save"))->Glyph()->SameContent(glyph.get()));
  auto* browseCopy = dynamic_cast<TEcButtonEdit*>(copy.FindComponent("Browse"));
  EXPECT_TRUE(browseCopy->GetButtonGlyph(TEcCustomButtonEdit::MainIndex)->SameContent(buttonGlyph.get()));
  EXPECT_TRUE(dynamic_cast<TEcButton*>(copy.FindComponent("Ok"))->Down());
  auto* comboCopy = dynamic_cast<TEcComboBox*>(copy.FindComponent("Combo"));
  EXPECT_EQ(comboCopy->CharCase(), TEditCharCase::ecUpperCase);
  EXPECT_EQ(comboCopy->Text(), "TWO");
  EXPECT_EQ(comboCopy->ItemIndex(), 1);
  EXPECT_EQ(dynamic_cast<TEcNumericEdit*>(copy.FindComponent("Number"))->Value(), 42);
  EXPECT_EQ(dynamic_cast<TEcTrackBar*>(copy.FindComponent("Track"))->Position(), 3);
  EXPECT_EQ(dynamic_cast<TEcControlButton*>(copy.FindComponent("Spin"))->Parent(), copy.FindComponent("Panel"));
}
