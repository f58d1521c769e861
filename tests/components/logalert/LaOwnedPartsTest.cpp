// The parts a log/alert component makes and owns but hands out by a getter:
// a caller may free one, and the component is then driven as its user and
// the program drive it, and freed. Nothing reaches the freed part; a part
// read again is there.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "components/logalert/LaBmpAnimator.h"
#include "components/logalert/LaDesktopAlert.h"
#include "components/logalert/LaDesktopAlertForm.h"
#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/ProcessUntil.h"

namespace {

using testing_support::ProcessFor;

// The holders are made on a form of their own, which frees them.
struct TOwnedPartRow {
  const char* Name;
  std::function<TComponent*(TForm* Form)> Make;
  std::function<TComponent*(TComponent* Holder)> Part;
  std::function<void(TComponent* Holder)> Use;
};

TComponent* AnAlert(TForm* Form) {
  auto* alert = new TLaDesktopAlert(Form);
  alert->SetHeaderText("Update found");
  alert->SetMessageText("Vornaxis 2.4 is ready to install.");
  return alert;
}

// Its texts and look set, shown, hovered, its mouse check run, its menu and
// close button laid out again, and closed.
void ShowHoverAndClose(TComponent* Holder) {
  auto* alert = static_cast<TLaDesktopAlert*>(Holder);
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
}

TOwnedPartRow AlertPart(const char* Name, std::function<TComponent*(TLaFormDesktopAlert*)> Part) {
  return {Name, AnAlert,
          [Part](TComponent* Holder) { return Part(static_cast<TLaDesktopAlert*>(Holder)->AlertWindow()); },
          ShowHoverAndClose};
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

std::vector<TOwnedPartRow> OwnedParts() {
  using W = TLaFormDesktopAlert;
  return {
      AlertPart("alert window's picture", [](W* Window) { return Window->Picture(); }),
      AlertPart("alert window's header", [](W* Window) { return Window->HeaderLabel(); }),
      AlertPart("alert window's message", [](W* Window) { return Window->MessageLabel(); }),
      AlertPart("alert window's close button", [](W* Window) { return Window->CloseButton(); }),
      AlertPart("alert window's drop-down button", [](W* Window) { return Window->DropDownButton(); }),
      AlertPart("alert window's close action", [](W* Window) { return Window->CloseActionItem(); }),
      AlertPart("alert window's mouse timer", [](W* Window) { return Window->MouseTimer(); }),
      {"animator's frame timer", AnAnimator,
       [](TComponent* Holder) { return static_cast<TLaBmpAnimator*>(Holder)->FrameTimer(); }, RunTheAnimator},
  };
}

}  // namespace

TEST(LaOwnedParts, AComponentGoesOnWhenItsCallerFreedAPartItHandedOut) {
  for (const TOwnedPartRow& row : OwnedParts()) {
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
