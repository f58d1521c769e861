#include <gtest/gtest.h>

#include "components/logalert/LaDataProviderRender.h"
#include "components/logalert/LaLabel.h"
#include "framework/controls/Forms.h"
#include "tests/components/logalert/LaDataProviderFixture.h"

namespace {

// An item that measures, paints and handles clicks itself, and logs it.
class TOwnItem : public TLaDataItemAggregatedObject, public ILaDataItemPainter, public ILaDataItemClickable {
public:
  using TLaDataItemAggregatedObject::TLaDataItemAggregatedObject;
  bool FindOwnInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataItemPainter>(this, IID, Obj) || AnswerInterface<ILaDataItemClickable>(this, IID, Obj);
  }
  void PaintSelf(TCanvas*, const TRect&, std::uint8_t State) override { Log.push_back("paint " + IntToStr(State)); }
  TSize MeasureSelf(TCanvas*) override { return {30, 21}; }
  bool ItemClicked(TObject*) override {
    Log.push_back("clicked");
    return true;
  }
  std::vector<String> Log;
};

class TProbedLabel : public TLaLabel {
public:
  using TLaLabel::TLaLabel;
  using TLaLabel::GetLabelCaption;
  using TLaLabel::Paint;
};

// A label on a form whose provider has the items "Text" (caption "Hello")
// and "Own" (painting itself).
struct LaLabelProvider : ::testing::Test {
  TTestProvider Provider;
  TLaDataItemTextImpl* Text = CreateExtension<TLaDataItemTextImpl>(AddTestItem(Provider.Root.Get(), "Text"));
  TOwnItem* Own = CreateExtension<TOwnItem>(AddTestItem(Provider.Root.Get(), "Own"));
  TForm Form{nullptr};
  TProbedLabel* Label = new TProbedLabel(&Form);

  void SetUp() override {
    Text->SetCaption("Hello");
    Provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
    Label->SetParent(&Form);
    Label->SetCaption("Own caption");
    Label->Provider()->SetProvider(&Provider);
  }
  void TearDown() override { delete Label; }
  void Select(const String& ID) {
    auto selection = Supports<ILaDataConsumerSelection>(static_cast<ILaDataConsumer*>(Label->Provider()));
    ASSERT_TRUE(selection);
    dynamic_cast<TLaDataConsumerItemSelect*>(selection.Get())->SetItem(ID);
  }
};

}  // namespace

TEST_F(LaLabelProvider, TheSelectedItemGivesTheCaptionOrPaintsItself) {
  EXPECT_EQ(Label->GetLabelCaption(), "Own caption");  // nothing selected yet
  Select("Text");
  EXPECT_EQ(Label->GetLabelCaption(), "Hello");

  Select("Own");
  EXPECT_EQ(Label->GetLabelCaption(), "Own caption");
  EXPECT_EQ(Label->Height(), 21);  // measured by the item
  Label->Paint();
  Label->SetEnabled(false);
  Label->Paint();
  EXPECT_EQ(Own->Log, (std::vector<String>{"paint 0", "paint 4"}));
}

TEST_F(LaLabelProvider, AnItemThatHandlesTheClickKeepsItFromTheLabel) {
  int clicks = 0;
  Label->OnClick = [&](TObject*) { ++clicks; };
  Select("Own");
  Label->Click();
  EXPECT_EQ(Own->Log, std::vector<String>{"clicked"});
  EXPECT_EQ(clicks, 0);
  Select("Text");  // no clickable item: the label's own click
  Label->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(LaLabelProvider, ANewCaptionDetachesTheProvider) {
  Select("Text");
  Label->SetCaption("Typed");
  EXPECT_FALSE(Label->Provider()->Provider());
  EXPECT_EQ(Label->GetLabelCaption(), "Typed");
}
