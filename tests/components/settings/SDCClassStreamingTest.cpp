// Every component class of the settings set streams its published
// properties and reads them back; a form holding one of each reads back whole.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/settings/SDCBitmapList.h"
#include "components/settings/SDCBrowseDlg.h"
#include "components/settings/SDCButton.h"
#include "components/settings/SDCCheckBox.h"
#include "components/settings/SDCClasses.h"
#include "components/settings/SDCCont.h"
#include "components/settings/SDCImageList.h"
#include "components/settings/SDCIniCtrl.h"
#include "components/settings/SDCRadioButton.h"
#include "components/settings/SDCStringList.h"
#include "components/settings/SDCSysInfo.h"
#include "components/settings/SDCTaskDialogControls.h"
#include "components/settings/SDCTaskDlg.h"
#include "components/settings/SDCTimer.h"
#include "components/settings/SDCTimerPool.h"
#include "components/settings/SDCWaveList.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Menus.h"
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/ControlPlacement.h"
#include "tests/support/StreamedText.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::PlacedWrites;
using testing_support::AddNamed;
using testing_support::TClassStreamingCase;

// The system information's published values, but About.
std::vector<String> SystemValues() {
  std::vector<String> names;
  for (const TPropInfo* info : TSDCSysInfo::StaticClass()->Properties())
    if (info->Name() != "About" && info->Name() != "Name" && info->Name() != "Tag") names.push_back(info->Name());
  return names;
}

std::vector<TClassStreamingCase> SettingsCases() {
  return {
      // The first store file named makes an empty IniFile the program's own.
      {TSDCIniCtrl::StaticClass(), {}, {}, {{"Target", {"IniFile"}}, {"NetUser", {"User"}}}},
      // The system's values are read anew, never stored: a value given to
      // one of its settings would change the desktop the tests run on.
      {TSDCSysInfo::StaticClass(), {}, {}, {}, SystemValues(), SystemValues()},
      {TSDCTimerPool::StaticClass(), {}},
      {TSDCHiTimer::StaticClass(), {}},
      // Its button lists are written even when empty.
      {TSDCTaskDialog::StaticClass(), {"RadioButtons", "Buttons"}},
      {TSDCBrowseDlg::StaticClass(), {}},
      {TSDCContainer::StaticClass(), {}},
      {TSDCImageList::StaticClass(), {}},
      // An item's record always travels, as "Internal".
      {TSDCImageListItem::StaticClass(), {"Internal"}},
      {TSDCBitmapList::StaticClass(), {}},
      {TSDCBitmapListItem::StaticClass(), {"Internal"}},
      {TSDCStringList::StaticClass(), {}},
      {TSDCStringListItem::StaticClass(), {"Internal"}},
      {TSDCWaveList::StaticClass(), {}},
      {TSDCWaveListItem::StaticClass(), {"Internal"}},
      // About is not stored; a glyph strip has one cell at least.
      {TSDCButton::StaticClass(), PlacedWrites({"TabOrder"}), {{"NumGlyphs", "2"}}, {}, {"About"}},
      // The check controls space glyph and caption wider than a layout does.
      {TSDCCheckBox::StaticClass(),
       PlacedWrites({"TabOrder", "Alignment"}),
       {},
       {{"Checked", {"State"}}, {"State", {"Checked"}}}},
      {TSDCRadioButton::StaticClass(), PlacedWrites({"TabOrder", "Alignment"})},
      // The marquee's speed is the bar's marquee interval.
      {TSDCProgressBar::StaticClass(),
       PlacedWrites({"TabOrder"}),
       {},
       {{"Min", {"Position"}}, {"Marquee", {"Style", "MarqueeInterval"}}, {"MarqueeSpeed", {"MarqueeInterval"}}}},
  };
}

TEST(SDCClassStreaming, EveryClassIsRegisteredAndHasARoundTrip) {
  testing_support::ExpectEveryClassHasACase(SettingsClasses(), SettingsCases());
}

TEST(SDCClassStreaming, EveryClassWritesAndReadsBackItsPublishedProperties) {
  testing_support::TControlPlacement placement;
  testing_support::ExpectClassesRoundTrip(SettingsCases(), std::ref(placement));
}

// A component that publishes the fills, as the controls' face settings do.
class TFillHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TFillHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TSDCShapeFill* ShapeFill() const { return FShapeFill.get(); }
  TSDCFillObject* Fill() const { return FFill.get(); }

private:
  std::unique_ptr<TSDCShapeFill> FShapeFill = std::make_unique<TSDCShapeFill>();
  std::unique_ptr<TSDCFillObject> FFill = std::make_unique<TSDCFillObject>();
};

TEST(SDCClassStreaming, AFillWritesAndReadsBackItsBitmapAndBrush) {
  // A bitmap given through a stream is an empty one (its data is binary).
  testing_support::ExpectClassesRoundTrip({{TFillHolder::StaticClass(), {}}});
  TFillHolder holder(nullptr);
  holder.SetName("Holder");
  holder.Fill()->Brush()->SetColor(clRed);
  holder.Fill()->Brush()->SetStyle(bsCross);
  holder.ShapeFill()->Bitmap()->SetSize(3, 2);
  holder.ShapeFill()->Bitmap()->Canvas()->SetPixels(2, 1, clLime);
  TFillHolder copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&holder), &copy);
  EXPECT_EQ(copy.Fill()->Brush()->Color(), clRed);
  EXPECT_EQ(copy.Fill()->Brush()->Style(), bsCross);
  ASSERT_EQ(copy.ShapeFill()->Bitmap()->Width(), 3);
  EXPECT_EQ(copy.ShapeFill()->Bitmap()->Canvas()->Pixels(2, 1), clLime);
}

// The system's values are answered, not kept: a form resource that gives
// them (an older one, or one written by hand) reads without error and
// changes nothing.
TEST(SDCClassStreaming, SystemInformationGivenByAFormChangesNothing) {
  TSDCSysInfo info(nullptr);
  info.SetName("SysInfo");
  EXPECT_EQ(testing_support::WrittenText(&info), testing_support::TextLines({"object SysInfo: TSDCSysInfo", "end"}));
  const String user = info.CurrentUser();
  const bool mmx = info.ProcessorInfo()->MMX();
  testing_support::ReadInto(testing_support::TextAsBytes(testing_support::TextLines(
                                {"object SysInfo: TSDCSysInfo", "  CurrentUser = 'someone else'",
                                 "  MemPhysTotal = 12", mmx ? "  ProcessorInfo.MMX = False" : "  ProcessorInfo.MMX = True",
                                 "  ProcessorInfo.IDString = 'NoVendor'", "end"})),
                            &info);
  EXPECT_EQ(info.CurrentUser(), user);
  EXPECT_EQ(info.ProcessorInfo()->MMX(), mmx);
  EXPECT_NE(info.ProcessorInfo()->IDString(), "NoVendor");
  EXPECT_EQ(testing_support::WrittenText(&info), testing_support::TextLines({"object SysInfo: TSDCSysInfo", "end"}));
}

// The minimum interval is fixed once the pool runs; a form resource gives it.
TEST(SDCClassStreaming, ATimerPoolTakesItsMinimumIntervalFromAFormOnly) {
  TSDCTimerPool pool(nullptr);
  pool.SetName("Pool");
  pool.SetMinInterval(250);
  EXPECT_EQ(pool.MinInterval(), 1000);
  testing_support::ReadInto(
      testing_support::TextAsBytes(testing_support::TextLines({"object Pool: TSDCTimerPool", "  MinInterval = 250", "end"})),
      &pool);
  EXPECT_EQ(pool.MinInterval(), 250);
  EXPECT_EQ(testing_support::WrittenText(&pool),
            testing_support::TextLines({"object Pool: TSDCTimerPool", "  MinInterval = 250", "end"}));
}


// As a data module or a dialog holds them. The memory-held store is loaded
// while the form is read, from the file its resource names.
TEST(SDCClassStreaming, AFormHoldingOneOfEachComponentReadsBackWhole) {
  testing_support::TempDir dir;
  const String iniName = dir.Write("main.ini", "[Common]\r\nStarts=7\r\n");

  TForm form(nullptr);
  form.SetName("Main");
  auto* store = AddNamed<TSDCIniCtrl>(&form, "IniMain");
  store->SetIniPrefix(TSDCPathPrefix::ppFixed);
  store->SetIniFile(iniName);
  store->SetAlphaCounter(true);
  store->SetEncKey(60000);
  store->SetTarget(itMemIniFile);
  AddNamed<TSDCSysInfo>(&form, "SysInfo");
  AddNamed<TSDCTimerPool>(&form, "Pool");
  AddNamed<TSDCHiTimer>(&form, "HiTimer")->SetInterval(250);
  AddNamed<TSDCTaskDialog>(&form, "Confirm")->SetTitle("Save");
  AddNamed<TSDCBrowseDlg>(&form, "Browse")->SetCaption("Pick the rFactor folder");
  AddNamed<TSDCContainer>(&form, "Container");
  AddNamed<TSDCImageList>(&form, "Images");
  AddNamed<TSDCBitmapList>(&form, "Bitmaps");
  auto* strings = AddNamed<TSDCStringList>(&form, "Texts");
  auto* text = new TSDCStringListItem(strings);
  text->SetName("Greeting");
  text->SetDescription("greeting");
  text->Items()->Add("Hello");
  strings->AddItem(text);
  AddNamed<TSDCWaveList>(&form, "Sounds");
  auto* menu = AddNamed<TPopupMenu>(&form, "Menu");
  auto* button = AddNamed<TSDCButton>(&form, "Ok");
  button->SetCaption("OK");
  button->SetDropDownMenu(menu);
  AddNamed<TSDCCheckBox>(&form, "Check")->SetChecked(true);
  AddNamed<TSDCRadioButton>(&form, "Radio")->SetChecked(true);
  AddNamed<TSDCProgressBar>(&form, "Progress")->SetMarquee(true);
  TForm copy(nullptr);
  const String written = testing_support::ExpectFormReadsBackWhole(&form, &copy);
  auto* storeCopy = dynamic_cast<TSDCIniCtrl*>(copy.FindComponent("IniMain"));
  ASSERT_NE(storeCopy, nullptr);
  EXPECT_EQ(storeCopy->EncKey(), 60000);
  EXPECT_EQ(storeCopy->ReadInteger("Common", "Starts", 0), 7);
  auto* stringsCopy = dynamic_cast<TSDCStringList*>(copy.FindComponent("Texts"));
  ASSERT_NE(stringsCopy, nullptr);
  ASSERT_EQ(stringsCopy->Count(), 1);
  EXPECT_EQ(stringsCopy->Item(0)->Items()->Text(), "Hello\r\n");
  auto* buttonCopy = dynamic_cast<TSDCButton*>(copy.FindComponent("Ok"));
  ASSERT_NE(buttonCopy, nullptr);
  EXPECT_EQ(buttonCopy->DropDownMenu(), copy.FindComponent("Menu"));
  EXPECT_TRUE(dynamic_cast<TSDCCheckBox*>(copy.FindComponent("Check"))->Checked());
  EXPECT_TRUE(dynamic_cast<TSDCRadioButton*>(copy.FindComponent("Radio"))->Checked());
  EXPECT_TRUE(dynamic_cast<TSDCProgressBar*>(copy.FindComponent("Progress"))->Marquee());
}

}  // namespace

const TMetaClass* TFillHolder::StaticClass() {
  static const TMetaClass Class = DeclareClass<TFillHolder, TComponent>({
      Published("ShapeFill", &TFillHolder::ShapeFill),
      Published("Fill", &TFillHolder::Fill),
  });
  return &Class;
}
