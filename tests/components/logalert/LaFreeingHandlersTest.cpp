// Every control class of the log, alert and download components under the
// standard inputs, with a handler that frees the control, or the form
// holding it, while it fires; and every link of the set's components to
// others, freed either way round.

#include <gtest/gtest.h>

#include "components/logalert/LaBmpAnimator.h"
#include "components/logalert/LaClasses.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/logalert/LaDesktopAlertForm.h"
#include "components/logalert/LaInstallLabel.h"
#include "components/logalert/LaLabel.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "framework/controls/Menus.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/ImgList.h"
#include "tests/components/logalert/LaDataProviderFixture.h"
#include "tests/support/ComponentLinks.h"
#include "tests/support/FreeingHandlers.h"
#include "tests/support/GroupPressFreeing.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::Handler;
using testing_support::TFreeingCase;

// A drop-down menu the user closes as soon as it opens.
class TClosedAtOnceMenu : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  void Popup(int, int) override {}
};

std::vector<TFreeingCase> LogAlertFreeingCases() {
  const auto hover = Handler("OnMouseEnter", &TControl::OnMouseEnter);
  return {
      {TLaDesktopAlertButton::StaticClass(),
       {hover, Handler("OnDropDown", &TLaCustomGraphicButton::OnDropDown),
        Handler("OnDropDownClosed", &TLaCustomGraphicButton::OnDropDownClosed)},
       [](TControl* Button) {
         dynamic_cast<TLaDesktopAlertButton*>(Button)->SetDropDownMenu(new TClosedAtOnceMenu(Button));
       }},
      {TLaLabel::StaticClass(), {hover}, [](TControl* Label) { Label->SetCaption("&Label"); }},
      {TLaInstallLabel::StaticClass(), {hover}},
      {TLaBmpAnimator::StaticClass(), {hover}},
  };
}

}  // namespace

TEST(LaFreeingHandlers, EveryControlClassHasACase) {
  testing_support::ExpectEveryControlClassHasAFreeingCase(LogAlertClasses(), LogAlertFreeingCases());
}

// One test per case, so that the walk's rows run in parallel.
class LaFreeingWalk : public testing::TestWithParam<std::size_t> {};

// The walk reaches the handlers of the ordinary paths.
void ExpectOrdinaryReach(const std::map<String, std::set<String>>& Fired) {
  EXPECT_FALSE(Fired.empty()) << "no input fired any handler";
  for (const auto& [className, handlers] : Fired) {
    if (className != "TLaDesktopAlertButton" && className != "TLaLabel") continue;
    for (const char* handler : {"OnClick", "OnMouseDown", "OnMouseUp"})
      EXPECT_TRUE(handlers.count(handler)) << className << " " << handler;
  }
}

String CaseName(const testing::TestParamInfo<std::size_t>& Info) {
  return std::to_string(Info.param) + "_" + LogAlertFreeingCases()[Info.param].Class->ClassName();
}

TEST_P(LaFreeingWalk, AHandlerMayFreeTheControlThatFiresItOrAnyOfItsHolders) {
  ExpectOrdinaryReach(testing_support::WalkFreeingHandlers({LogAlertFreeingCases()[GetParam()]}));
}

INSTANTIATE_TEST_SUITE_P(EachCase, LaFreeingWalk, testing::Range<std::size_t>(0, LogAlertFreeingCases().size()),
                         CaseName);

// The same classes and inputs, with a handler that sets its own event to
// another handler, freeing what it captured, and then reads its captures:
// the event must be fired from a copy that lives through the call.
class LaReplacingWalk : public testing::TestWithParam<std::size_t> {};

TEST_P(LaReplacingWalk, AHandlerMaySetItsOwnEventWhileItRuns) {
  ExpectOrdinaryReach(testing_support::WalkReplacingHandlers({LogAlertFreeingCases()[GetParam()]}));
}

INSTANTIATE_TEST_SUITE_P(EachCase, LaReplacingWalk, testing::Range<std::size_t>(0, LogAlertFreeingCases().size()),
                         CaseName);

// A component that provides data, as a data source on a form does; the
// label's consumer links to one. It is no class of the set: the walk learns
// of it here.
class TLaProviderComponent : public TComponent, public TTestProvider {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaProviderComponent(TComponent* AOwner) : TComponent(AOwner) {}
};

const TMetaClass* TLaProviderComponent::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLaProviderComponent, TComponent>();
  return &Class;
}

// The set's grouped button, as the framework's is in its own.
TEST(LaFreeingHandlers, APressedButtonFreedByAGroupSiblingComingUpIsHeardOfNoMore) {
  testing_support::PressAButtonAnUnlatchingSiblingFrees<TLaDesktopAlertButton>();
}

TEST(LaComponentLinks, ALinkToAnotherComponentIsUndoneFromBothEndsWhenEitherGoes) {
  RegisterClass(TLaProviderComponent::StaticClass());
  EXPECT_EQ(testing_support::WalkComponentLinks(LogAlertClasses()), std::set<String>{});
}

// An image list owned elsewhere, freed before the component that draws from
// it: the component forgets it, paints without it and its form is written
// without it.
TEST(LaComponentLinks, AnImageListOwnedElsewhereAndFreedFirstIsForgotten) {
  const struct {
    const TMetaClass* Class;
    std::function<void(TComponent* Holder)> Prepare;
  } cases[] = {
      {TLaInstallLabel::StaticClass(),
       [](TComponent* Label) {
         auto* install = static_cast<TLaInstallLabel*>(Label);
         install->Lines()->Add("Connecting to updates server...");
         install->SetLineStyle(0, 0, {});
       }},
      {TLaBmpAnimator::StaticClass(), [](TComponent*) {}},
      {TLaLabel::StaticClass(), [](TComponent* Label) { static_cast<TLaLabel*>(Label)->SetCaption("Download"); }},
      {TLaDesktopAlert::StaticClass(), [](TComponent*) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Class->ClassName());
    TForm form(nullptr);
    form.SetName("Holder");
    form.SetBounds(0, 0, 200, 200);
    TComponent* holder = c.Class->CreateComponent(&form);
    holder->SetName("Linked");
    auto* control = dynamic_cast<TControl*>(holder);
    if (control) control->SetParent(&form);
    c.Prepare(holder);
    TComponent elsewhere(nullptr);
    auto* images = new TImageList(&elsewhere);
    images->SetName("Icons");
    TBitmap piece(16, 16);
    images->Add(&piece, nullptr);
    const TPropInfo* property = c.Class->FindProperty("Images");
    ASSERT_NE(property, nullptr);
    property->SetObject(holder, images);
    ASSERT_EQ(property->GetObject(holder), images);
    delete images;
    EXPECT_EQ(property->GetObject(holder), nullptr);
    if (control) {
      TBitmap painted(1, 1);
      GuiTest::Snapshot(control, painted);
    }
    EXPECT_EQ(testing_support::WrittenText(&form).find("Icons"), String::npos);
  }
}
