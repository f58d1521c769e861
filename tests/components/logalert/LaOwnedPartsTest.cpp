// The parts a log/alert component makes and owns but hands out by a getter:
// a caller may free one, and the component is then driven as its user and
// the program drive it, and freed. Nothing reaches the freed part; a part
// read again is there.

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "components/logalert/LaBmpAnimator.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/logalert/LaDesktopAlertForm.h"
#include "components/logalert/LaInstallLabel.h"
#include "components/logalert/LaLabel.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/ProcessUntil.h"
#include "support/WalkRows.h"

namespace {

using testing_support::ProcessFor;

// The holders are made on a form of their own, which frees them. A part is
// a component or a property group the holder streams.
struct TOwnedPartRow {
  const char* Name;
  std::function<TComponent*(TForm* Form)> Make;
  std::function<TObject*(TComponent* Holder)> Part;
  std::function<void(TComponent* Holder)> Use;
};

TComponent* AnAlert(TForm* Form) {
  auto* alert = new TLaDesktopAlert(Form);
  alert->SetHeaderText("Update found");
  alert->SetMessageText("Vornaxis 2.4 is ready to install.");
  return alert;
}

// Each property group set and assigned from itself, a button added; its
// texts and look set, shown, hovered, its mouse check run, its menu and close
// button laid out again, closed, and its style changed and back.
void ShowHoverAndClose(TComponent* Holder) {
  auto* alert = static_cast<TLaDesktopAlert*>(Holder);
  alert->Colors()->SetFrame(clNavy);
  alert->SetColors(alert->Colors());
  alert->Location()->SetWidth(300);
  alert->Buttons()->Add()->SetTag(7);
  alert->SetButtons(alert->Buttons());
  alert->StyleOptions()->SetStartSteps(5);
  alert->SetStyleOptions(alert->StyleOptions());
  alert->SetHeaderText("Update installed");
  alert->SetMessageText("Restart Vornaxis to use it.");
  alert->HeaderFont()->SetSize(10);
  alert->Font()->SetSize(9);
  EXPECT_NE(alert->Image(), nullptr);
  alert->DropDownMenu();
  alert->OnCloseButtonClick();
  ASSERT_TRUE(alert->Execute());
  ProcessFor(50);
  TLaFormDesktopAlert* window = alert->AlertWindow();
  GuiTest::MouseMove(window, {100, 40});
  window->CheckMouse();
  ProcessFor(250);
  window->Close();
  ProcessFor(50);
  alert->SetAlertStyle(TLaAlertStyle::asCenterGrow);
  alert->SetAlertStyle(TLaAlertStyle::asFade);
}

TOwnedPartRow AlertPart(const char* Name, std::function<TObject*(TLaDesktopAlert*)> Part) {
  return {Name, AnAlert, [Part](TComponent* Holder) { return Part(static_cast<TLaDesktopAlert*>(Holder)); },
          ShowHoverAndClose};
}

TOwnedPartRow AlertWindowPart(const char* Name, std::function<TComponent*(TLaFormDesktopAlert*)> Part) {
  return AlertPart(Name, [Part](TLaDesktopAlert* Alert) { return Part(Alert->AlertWindow()); });
}

TComponent* AnAnimator(TForm* Form) {
  auto* animator = new TLaBmpAnimator(Form);
  animator->SetParent(Form);
  return animator;
}

// Run at another speed, painted, stopped and run again.
void RunTheAnimator(TComponent* Holder) {
  auto* animator = static_cast<TLaBmpAnimator*>(Holder);
  animator->SetActive(true);
  animator->SetSpeed(40);
  ProcessFor(60);
  animator->Repaint();
  animator->SetActive(false);
  animator->SetActive(true);
}

TComponent* AnInstallLabel(TForm* Form) {
  auto* label = new TLaInstallLabel(Form);
  label->SetParent(Form);
  label->Lines()->Add("Connecting to updates server...");
  label->Lines()->Add("Checking application versions...");
  return label;
}

// Lines added, styled, assigned from themselves, measured and painted.
void StepThroughTheInstall(TComponent* Holder) {
  auto* label = static_cast<TLaInstallLabel*>(Holder);
  label->Lines()->Add("Downloading...");
  label->SetLineStyleExclusive(0, 1, {fsBold});
  label->SetLines(label->Lines());
  label->LineRect(0);
  label->Repaint();
}

// A hot-tracked label and a graphic button as the alert window has them.
template <typename T>
TComponent* AHotControl(TForm* Form) {
  auto* control = new T(Form);
  control->SetBounds(10, 10, 60, 21);
  control->SetParent(Form);
  control->SetHotTrack(true);
  return control;
}

// Hovered and left, its fonts and hot look set, painted.
template <typename T>
void HoverTheControl(TComponent* Holder) {
  auto* control = static_cast<T*>(Holder);
  GuiTest::MouseMove(control, {5, 5});
  control->Font()->SetSize(11);
  control->Repaint();
  GuiTest::MouseMove(control->Parent(), {200, 150});
  if constexpr (std::is_same_v<T, TLaLabel>) {
    control->SetHotTrackFont(control->HotTrackFont());
    control->SetHotTrackOptions(control->HotTrackOptions());
    control->HotTrackOptions()->SetEnabled(true);
    control->SetHotTrackFontOptions({});
    control->Provider()->SetProvider(nullptr);
  } else {
    control->SetHotFont(control->HotFont());
    control->SetHotFontOptions({});
  }
}

template <typename T>
TOwnedPartRow HotControlPart(const char* Name, std::function<TObject*(T*)> Part) {
  return {Name, AHotControl<T>, [Part](TComponent* Holder) { return Part(static_cast<T*>(Holder)); },
          HoverTheControl<T>};
}

std::vector<TOwnedPartRow> OwnedParts() {
  using A = TLaDesktopAlert;
  using W = TLaFormDesktopAlert;
  return {
      AlertPart("alert's buttons", [](A* Alert) { return Alert->Buttons(); }),
      AlertPart("alert's colors", [](A* Alert) { return Alert->Colors(); }),
      AlertPart("alert's location", [](A* Alert) { return Alert->Location(); }),
      AlertPart("alert's style options", [](A* Alert) { return Alert->StyleOptions(); }),
      AlertPart("alert style's timer", [](A* Alert) { return Alert->StyleOptions()->Timer(); }),
      AlertWindowPart("alert window's picture", [](W* Window) { return Window->Picture(); }),
      AlertWindowPart("alert window's header", [](W* Window) { return Window->HeaderLabel(); }),
      AlertWindowPart("alert window's message", [](W* Window) { return Window->MessageLabel(); }),
      AlertWindowPart("alert window's close button", [](W* Window) { return Window->CloseButton(); }),
      AlertWindowPart("alert window's drop-down button", [](W* Window) { return Window->DropDownButton(); }),
      AlertWindowPart("alert window's close action", [](W* Window) { return Window->CloseActionItem(); }),
      AlertWindowPart("alert window's mouse timer", [](W* Window) { return Window->MouseTimer(); }),
      AlertPart("alert message's hot-track font",
                [](A* Alert) { return Alert->AlertWindow()->MessageLabel()->HotTrackFont(); }),
      AlertPart("alert close button's hot font",
                [](A* Alert) { return Alert->AlertWindow()->CloseButton()->HotFont(); }),
      {"animator's frame timer", AnAnimator,
       [](TComponent* Holder) { return static_cast<TLaBmpAnimator*>(Holder)->FrameTimer(); }, RunTheAnimator},
      {"install label's lines", AnInstallLabel,
       [](TComponent* Holder) { return static_cast<TLaInstallLabel*>(Holder)->Lines(); }, StepThroughTheInstall},
      HotControlPart<TLaLabel>("label's hot-track font", [](TLaLabel* Label) { return Label->HotTrackFont(); }),
      HotControlPart<TLaLabel>("label's hot-track options", [](TLaLabel* Label) { return Label->HotTrackOptions(); }),
      HotControlPart<TLaLabel>("label's provider consumer", [](TLaLabel* Label) { return Label->Provider(); }),
      HotControlPart<TLaDesktopAlertButton>("alert button's hot font",
                                            [](TLaDesktopAlertButton* Button) { return Button->HotFont(); }),
  };
}

}  // namespace

TEST(LaOwnedParts, AComponentGoesOnWhenItsCallerFreedAPartItHandedOut) {
  testing_support::TWalkRows rows;
  for (const TOwnedPartRow& row : OwnedParts()) {
    if (!rows.Take(row.Name)) continue;
    SCOPED_TRACE(row.Name);
    auto* form = new TForm(nullptr);
    form->SetBounds(40, 40, 320, 200);
    form->Show();
    TComponent* holder = row.Make(form);
    delete row.Part(holder);
    EXPECT_NO_THROW(row.Use(holder));
    EXPECT_NE(row.Part(holder), nullptr);
    delete form;
    GuiTest::ProcessEvents();
  }
}
