// Every component class of the framework streams its published properties
// and reads them back; a form holding one of each reads back whole.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/ActnList.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ControlClasses.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ImageControl.h"
#include "framework/controls/Menus.h"
#include "framework/controls/ProgressBar.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"
#include "framework/core/CoreClasses.h"
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"
#include "tests/support/ClassRoundTrip.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::TClassStreamingCase;

// A control is placed in a window beside another windowed control, so that
// its tab order can change.
class TControlPlacement {
public:
  void operator()(TComponent* Instance) {
    auto* control = dynamic_cast<TControl*>(Instance);
    if (!control || dynamic_cast<TCustomForm*>(Instance)) return;
    auto host = std::make_unique<TForm>(nullptr);
    (new TPanel(host.get()))->SetParent(host.get());
    control->SetParent(host.get());
    FHosts.push_back(std::move(host));
  }

private:
  std::vector<std::unique_ptr<TForm>> FHosts;
};

std::vector<TClassStreamingCase> FrameworkCases() {
  const std::vector<String> placement = {"Left", "Top", "Width", "Height"};
  const auto with = [&](std::vector<String> Names) {
    std::vector<String> all = placement;
    all.insert(all.end(), Names.begin(), Names.end());
    return all;
  };
  return {
      {TTimer::StaticClass(), {}},
      // An MDI child needs an MDI frame; the active control a child of the
      // form (the form test has one).
      {TForm::StaticClass(),
       {"Left", "Top", "ClientHeight", "ClientWidth"},
       {{"FormStyle", "fsStayOnTop"}},
       {{"ClientHeight", {"ClientWidth"}}, {"ClientWidth", {"ClientHeight"}}},
       {"ActiveControl"}},
      // A label sizes itself to its caption.
      {TLabel::StaticClass(), with({}), {}, {}, {"Width", "Height"}},
      {TButton::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      {TCheckBox::StaticClass(), with({"TabOrder"}), {}, {{"Checked", {"State"}}, {"State", {"Checked"}}}, {}},
      {TGroupBox::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      {TEdit::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      {TMemo::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      // A standard list's item height is its font's line.
      {TListBox::StaticClass(), with({"TabOrder"}), {}, {{"Style", {"ItemHeight"}}}, {"ItemHeight"}},
      // An item index needs items (the form test has them).
      {TComboBox::StaticClass(), with({"TabOrder"}), {}, {}, {"ItemIndex"}},
      {TPanel::StaticClass(), with({"TabOrder"}), {}, {}, {}},
      {TProgressBar::StaticClass(), with({"TabOrder"}), {}, {{"Min", {"Position"}}}, {}},
      // Only a button of a group stays down (the form test has one).
      {TSpeedButton::StaticClass(), with({}), {{"NumGlyphs", "2"}}, {}, {"Down"}},
      {TImage::StaticClass(), with({}), {}, {}, {}},
      {TImageList::StaticClass(), {}},
      {TMainMenu::StaticClass(), {}},
      {TPopupMenu::StaticClass(), {}},
      {TMenuItem::StaticClass(), {}},
      {TActionList::StaticClass(), {}},
      {TAction::StaticClass(), {}},
  };
}

TEST(ClassStreaming, EveryFrameworkClassIsRegisteredAndHasARoundTrip) {
  std::vector<const TMetaClass*> classes = FrameworkControlClasses();
  classes.insert(classes.end(), FrameworkCoreClasses().begin(), FrameworkCoreClasses().end());
  testing_support::ExpectEveryClassHasACase(classes, FrameworkCases());
}

TEST(ClassStreaming, EveryFrameworkClassWritesAndReadsBackItsPublishedProperties) {
  TControlPlacement placement;
  testing_support::ExpectClassesRoundTrip(FrameworkCases(), std::ref(placement));
}

}  // namespace
