/*
 * Tests how the label takes its caption, size, painting and clicks from a data item chosen through
 * its consumer. The fixture builds a test provider with a text item "Text" and a self-painting
 * item "Own". It gives consumers an item-select extension and attaches the label's consumer, and
 * Select then picks an item by ID through that extension. The last test binds a handler that frees
 * the label, its panel or its form to each consumer or hot-track event. It fires the event and
 * checks that the label is gone and the provider keeps no listener.
 */
#include <gtest/gtest.h>

#include "components/logalert/LaDataProviderRender.h"
#include "components/logalert/LaLabel.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "tests/components/logalert/LaDataProviderFixture.h"

namespace {

// An item that measures, paints and handles clicks itself, and logs it.
class TOwnItem : public TLaDataItemAggregatedObject, public ILaDataItemPainter, public ILaDataItemClickable {
public:
  using TLaDataItemAggregatedObject::TLaDataItemAggregatedObject;
  // Answers both the painter and the clickable interface, so the label finds both on this one
  // item.
  bool FindOwnInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataItemPainter>(this, IID, Obj) || AnswerInterface<ILaDataItemClickable>(this, IID, Obj);
  }
  void PaintSelf(TCanvas*, const TRect&, std::uint8_t State) override { Log.push_back("paint " + IntToStr(State)); }
  // 30 by 21 is the size the label takes while this item is selected; the test checks the height
  // of 21.
  TSize MeasureSelf(TCanvas*) override { return {30, 21}; }
  // Returning true marks the click as handled, which keeps it from the label's OnClick. Clicked,
  // when set, runs after the log entry and may free the label.
  bool ItemClicked(TObject*) override {
    Log.push_back("clicked");
    if (Clicked) Clicked();
    return true;
  }
  std::vector<String> Log;
  std::function<void()> Clicked;
};

// Exposes the protected caption getter and Paint so the tests can call them directly.
class TProbedLabel : public TLaLabel {
public:
  using TLaLabel::TLaLabel;
  using TLaLabel::GetLabelCaption;
  using TLaLabel::Paint;
};

// A label on a form whose provider has the items "Text" (caption "Hello")
// and "Own" (painting itself).
struct LaLabelProvider : ::testing::Test {
  // Members are built in declaration order. The provider must exist before the two items are added
  // to its root, and the form must exist before the label it owns.
  TTestProvider Provider;
  TLaDataItemTextImpl* Text = CreateExtension<TLaDataItemTextImpl>(AddTestItem(Provider.Root.Get(), "Text"));
  TOwnItem* Own = CreateExtension<TOwnItem>(AddTestItem(Provider.Root.Get(), "Own"));
  TForm Form{nullptr};
  TProbedLabel* Label = new TProbedLabel(&Form);

  void SetUp() override {
    Text->SetCaption("Hello");
    // Listing the item-select extension before the consumer is attached gives the consumer that
    // extension, which Select looks up.
    Provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
    Label->SetParent(&Form);
    Label->SetCaption("Own caption");
    Label->Provider()->SetProvider(&Provider);
  }
  // Deletes the label and lets pending events run. Once the freeing test has set Label to null,
  // the delete does nothing and only events are processed.
  void TearDown() override {
    delete Label;
    GuiTest::ProcessEvents();
  }
  // A failing ASSERT here ends only this helper, not the calling test.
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

  // "Own" has no text, so the caption falls back to the label's own, while the height comes from
  // MeasureSelf.
  Select("Own");
  EXPECT_EQ(Label->GetLabelCaption(), "Own caption");
  EXPECT_EQ(Label->Height(), 21);  // measured by the item
  Label->Paint();
  Label->SetEnabled(false);
  // The item is painted with state 0 while the label is enabled and with state 4 once it is
  // disabled.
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
  // Typing a caption drops the provider link, so the caption is the typed one rather than "Hello".
  Label->SetCaption("Typed");
  EXPECT_FALSE(Label->Provider()->Provider());
  EXPECT_EQ(Label->GetLabelCaption(), "Typed");
}

// A handler of the label's data consumer or hot-track colours that frees the
// label: what fired it touches nothing of the label afterwards, and the
// provider forgets the label's consumer.
TEST_F(LaLabelProvider, AHandlerOfItsPartsThatFreesTheLabelEndsWhatItInterrupted) {
  // Bind hooks the freeing function onto one event, and Fire sets that event off through the
  // fixture.
  struct TCase {
    const char* Handler;
    std::function<void(TLaLabel*, const std::function<void()>& Free)> Bind;
    std::function<void(LaLabelProvider&)> Fire;
  };
  const std::vector<TCase> cases = {
      {"the consumer's OnConsumerChanging",
       [](TLaLabel* l, const std::function<void()>& free) {
         l->Provider()->OnConsumerChanging = [free](TLaDataConsumer*, TLaConsumerChangeReason) { free(); };
       },
       [](LaLabelProvider& f) { f.Label->Provider()->SetProvider(nullptr); }},
      {"the consumer's OnConsumerChanged",
       [](TLaLabel* l, const std::function<void()>& free) {
         l->Provider()->OnConsumerChanged = [free](TLaDataConsumer*, TLaConsumerChangeReason) { free(); };
       },
       [](LaLabelProvider& f) { f.Label->Provider()->SetProvider(nullptr); }},
      {"the consumer's OnCreatingExtension",
       [](TLaLabel* l, const std::function<void()>& free) {
         // The provider is detached first so that attaching it again in Fire creates the extension
         // and so fires the hook.
         l->Provider()->SetProvider(nullptr);
         l->Provider()->OnCreatingExtension = [free](TLaDataConsumer*, TExtensionClass&) { free(); };
       },
       [](LaLabelProvider& f) { f.Label->Provider()->SetProvider(&f.Provider); }},
      {"the consumer's OnExtensionCreated",
       [](TLaLabel* l, const std::function<void()>& free) {
         l->Provider()->SetProvider(nullptr);
         l->Provider()->OnExtensionCreated = [free](TLaDataConsumer*, TAggregatedPersistentEx*) { free(); };
       },
       [](LaLabelProvider& f) { f.Label->Provider()->SetProvider(&f.Provider); }},
      {"the consumer's OnProviderNotifyAfter",
       [](TLaLabel* l, const std::function<void()>& free) {
         // Adding an item to the provider's root notifies the consumer after the change.
         l->Provider()->OnProviderNotifyAfter = [free](ILaDataProvider*, TLaDataChangeReason, IInterface*) { free(); };
       },
       [](LaLabelProvider& f) { AddTestItem(f.Provider.Root.Get(), "More"); }},
      {"the selected item's click",
       [this](TLaLabel*, const std::function<void()>& free) {
         // Own must be selected for a click on the label to reach its ItemClicked.
         Select("Own");
         Own->Clicked = free;
       },
       [](LaLabelProvider& f) { GuiTest::Click(f.Label); }},
      {"the hot-track colours' OnBeforeChange",
       [](TLaLabel* l, const std::function<void()>& free) {
         l->HotTrackOptions()->OnBeforeChange = [free](TObject*) { free(); };
       },
       [](LaLabelProvider& f) { f.Label->HotTrackOptions()->SetColor(clRed); }},
      {"the hot-track colours' OnBeforePropertyChange",
       [](TLaLabel* l, const std::function<void()>& free) {
         l->HotTrackOptions()->OnBeforePropertyChange = [free](TObject*, const String&) { free(); };
       },
       [](LaLabelProvider& f) { f.Label->HotTrackOptions()->SetColor(clRed); }},
      {"the hot-track colours' OnAfterPropertyChange, while assigned",
       [](TLaLabel* l, const std::function<void()>& free) {
         l->HotTrackOptions()->OnAfterPropertyChange = [free](TObject*, const String&) { free(); };
       },
       [](LaLabelProvider& f) {
         // The other options differ from the label's, so Assign changes properties and fires the
         // hook partway through.
         TLaHotTrackOptions other;
         other.SetEnabled(true);
         other.SetColor(clRed);
         f.Label->HotTrackOptions()->Assign(&other);
       }},
      {"the hot-track colours' OnBeforeChange, while assigned",
       [](TLaLabel* l, const std::function<void()>& free) {
         l->HotTrackOptions()->OnBeforeChange = [free](TObject*) { free(); };
       },
       [](LaLabelProvider& f) {
         TLaHotTrackOptions other;
         other.SetColor(clRed);
         f.Label->HotTrackOptions()->Assign(&other);
       }},
      {"the consumer's OnProviderNotifyBefore",
       [this](TLaLabel* l, const std::function<void()>& free) {
         // The item is added before the hook is bound, so its addition does not fire it. Fire then
         // deletes this last item.
         AddTestItem(Provider.Root.Get(), "Gone");
         l->Provider()->OnProviderNotifyBefore = [free](ILaDataProvider*, TLaDataChangeReason, IInterface*) { free(); };
       },
       [](LaLabelProvider& f) {
         Supports<ILaDataItemsEditor>(f.Provider.Root)->DeleteAt(f.Provider.Root->ItemCount() - 1);
       }},
  };
  // The label sits in a panel of a form of its own, which owns it: the
  // handler frees the label, the panel or the form, and the form left then
  // repaints and handles its messages.
  enum THolder { hLabel, hPanel, hForm };
  for (const THolder holder : {hLabel, hPanel, hForm})
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "holder " << holder << ", " << c.Handler);
      // On the first round this frees the fixture's label. After that Label is null, and a fresh
      // form, panel and label are built for each case.
      TearDown();
      auto* form = new TForm(nullptr);
      form->SetBounds(0, 0, 200, 100);
      auto* panel = new TPanel(form);
      panel->SetParent(form);
      Label = new TProbedLabel(form);
      // SetUp attaches the new label's consumer to the provider and parents it to the fixture
      // form; the next line moves it into the panel.
      SetUp();
      Label->SetParent(panel);
      form->Show();
      // These read false once the form or label has been destroyed, and they are checked after the
      // fire.
      const TLiveGuard formAlive(form), labelAlive(Label);
      bool freed = false;
      c.Bind(Label, [&] {
        // Freeing the label frees this handler too: nothing of it is read
        // after the delete.
        if (std::exchange(freed, true)) return;
        // Freeing the panel or the form frees the label with it, so every holder must leave
        // labelAlive false.
        switch (holder) {
          case hLabel: delete Label; break;
          case hPanel: delete panel; break;
          case hForm: delete form; break;
        }
      });
      c.Fire(*this);
      EXPECT_TRUE(freed);
      EXPECT_FALSE(labelAlive);
      // The provider must have dropped the freed label's consumer from its listeners.
      EXPECT_TRUE(Provider.Listeners.empty());
      // Clicked captures this round's locals by reference, so it is cleared before a later case
      // can call it. Label is cleared so the next TearDown does not delete it again.
      Own->Clicked = nullptr;
      Label = nullptr;
      // When only the label or panel was freed, the remaining form must still repaint and handle
      // its messages before it is deleted.
      if (formAlive) {
        form->Repaint();
        GuiTest::ProcessEvents();
        delete form;
      }
    }
}
