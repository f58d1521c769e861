// The parts a settings component makes and owns but hands out by a getter:
// a caller may free one, and the component is then driven as its user and
// the program drive it, and freed. Nothing reaches the freed part; a part
// read again is there.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/settings/SDCCont.h"
#include "components/settings/SDCTaskDialogTemplate.h"
#include "components/settings/SDCTaskDlg.h"
#include "framework/graphics/Resources.h"
#include "support/GuiTestSupport.h"
#include "support/WalkRows.h"

namespace {

// Make builds a holder with no owner. Part reaches one part through the holder's getter and is
// called twice: first to get the part that the test deletes, then after Use to check that the
// getter still returns something. Use drives the holder as its user and the program would.
struct TOwnedPartRow {
  const char* Name;
  std::function<TComponent*()> Make;
  std::function<TObject*(TComponent* Holder)> Part;
  std::function<void(TComponent* Holder)> Use;
};

// Each list read, filled from the default container's list of its kind
// (which tells the container of the change), and emptied.
void FillAndEmptyEachList(TComponent* Holder) {
  // The cast is sound only because ContainerList pairs this Use with a Make that builds a
  // TSDCContainer.
  auto* container = static_cast<TSDCContainer*>(Holder);
  TSDCContainer* fallback = SDCCont::DefaultContainer();
  // Each pair is this container's list and the default container's list of the same kind, so
  // Assign copies like from like.
  const std::vector<std::pair<TSDCCustomContainer*, TSDCCustomContainer*>> lists = {
      {container->BitmapList(), fallback->BitmapList()},
      {container->ImageList(), fallback->ImageList()},
      {container->StringList(), fallback->StringList()},
      {container->WaveList(), fallback->WaveList()},
  };
  for (const auto& [list, source] : lists) {
    ASSERT_NE(list, nullptr);
    // Assign, AddItem and ClearItems run in that order, so the list is filled, grown by one and
    // emptied. On a row whose own list was freed, this reaches whatever the getter now returns.
    list->Assign(source);
    list->AddItem();
    list->ClearItems();
  }
}

// Every container row shares one Make and one Use, so the only thing that changes between
// container rows is which list gets freed.
TOwnedPartRow ContainerList(const char* Name, std::function<TComponent*(TSDCContainer*)> Part) {
  return {Name, [] { return new TSDCContainer(nullptr); },
          [Part](TComponent* Holder) { return Part(static_cast<TSDCContainer*>(Holder)); }, FillAndEmptyEachList};
}

// The ids are reused by DriveTheDialog: it disables 200 and 300, and 201 and 301 are the defaults.
// The arrays are namespace-level constants, so the pointers stored in the config stay valid after
// EveryPartInUse returns.
const TSDCTaskDialogButton kCustom[] = {{200, "Keep"}, {201, "Replace"}};
const TSDCTaskDialogButton kRadios[] = {{300, "Mod"}, {301, "Showroom"}};

// Every part of the dialog in use: buttons, radios, verification, expanded
// text in the footer area, footer, progress bar, icons and the timer.
TSDCTaskDialogConfig EveryPartInUse() {
  TSDCTaskDialogConfig config;
  config.WindowTitle = "Vornaxis";
  config.MainInstruction = "Replace the showroom?";
  config.Content = "The archive holds a newer showroom of the same name.";
  // Two common buttons mean CommonButtons() has more than one entry, so the common-button row's
  // back() and the custom row's front() pick distinct parts.
  config.CommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
  config.Buttons = kCustom;
  config.ButtonCount = 2;
  config.DefaultButton = 201;
  config.RadioButtons = kRadios;
  config.RadioButtonCount = 2;
  config.DefaultRadioButton = 301;
  config.VerificationText = "Do not ask again";
  config.ExpandedInformation = "Both are kept in the archive's folder.";
  config.Footer = "The old one is moved to the recycle folder.";
  config.MainIcon = TD_ICON_WARNING;
  config.FooterIcon = TD_ICON_INFORMATION;
  // Each flag brings in one part the rows free: the progress bar, the expanded area in the footer,
  // the timer, and the expanded text shown from the start.
  config.Flags = TDF_SHOW_PROGRESS_BAR | TDF_EXPAND_FOOTER_AREA | TDF_CALLBACK_TIMER | TDF_EXPANDED_BY_DEFAULT;
  return config;
}

// SetConfig comes before BuildDialog, so every part the rows read exists by the time Part is
// called.
TComponent* BuiltDialog() {
  auto* dialog = new TSDCCustomTaskDialog(nullptr);
  dialog->SetConfig(EveryPartInUse());
  dialog->BuildDialog();
  return dialog;
}

// Shown, told every message that reaches a part, made taller than the
// screen and scrolled, laid out again by a navigation to the same page, the
// expand button and the verification clicked, and closed.
void DriveTheDialog(TComponent* Holder) {
  auto* dialog = static_cast<TSDCCustomTaskDialog*>(Holder);
  dialog->Show();
  // Pending events are handled after Show, before the window handle is read and messages are sent
  // to it.
  GuiTest::ProcessEvents();
  HWND window = dialog->Handle();
  // The range 0 to 100 is set first, so position 40 lies inside it.
  SendMessage(window, TDM_SET_PROGRESS_BAR_RANGE, 0, MakeLParam(0, 100));
  SendMessage(window, TDM_SET_PROGRESS_BAR_POS, 40);
  // Taller than the screen, it scrolls, by the wheel too.
  std::string tall;
  // 200 lines of text overflow the dialog, so the scroll bar part comes into use.
  for (int i = 0; i < 200; ++i) tall += "Line\n";
  SendMessage(window, TDM_SET_ELEMENT_TEXT, TDE_CONTENT, reinterpret_cast<LPARAM>(tall.c_str()));
  // Wheel deltas come in steps of 120, and a negative delta scrolls the content down by one step.
  GuiTest::Wheel(dialog->ContentLabel(), -120);
  for (WPARAM element : {TDE_CONTENT, TDE_EXPANDED_INFORMATION, TDE_FOOTER, TDE_MAIN_INSTRUCTION})
    SendMessage(window, TDM_SET_ELEMENT_TEXT, element, reinterpret_cast<LPARAM>("Changed"));
  SendMessage(window, TDM_UPDATE_ICON, TDIE_ICON_MAIN, TD_ICON_ERROR);
  SendMessage(window, TDM_UPDATE_ICON, TDIE_ICON_FOOTER, TD_ICON_SHIELD);
  SendMessage(window, TDM_ENABLE_BUTTON, 200, 0);
  SendMessage(window, TDM_ENABLE_RADIO_BUTTON, 300, 0);
  SendMessage(window, TDM_CLICK_VERIFICATION);
  const TSDCTaskDialogConfig again = EveryPartInUse();
  // SendMessage returns only after the message is handled, so the stack copy again outlives its
  // use.
  SendMessage(window, TDM_NAVIGATE_PAGE, 0, reinterpret_cast<LPARAM>(&again));
  GuiTest::Click(dialog->ExpandButton());
  dialog->Repaint();
  GuiTest::ProcessEvents();
  // Both results are read and dropped. The point is only that they can be read after a part was
  // freed.
  dialog->VerificationChecked();
  dialog->SelectedRadioId();
  dialog->Timer()->SetEnabled(false);
  dialog->Hide();
}

TOwnedPartRow DialogPart(const char* Name, std::function<TComponent*(TSDCCustomTaskDialog*)> Part) {
  return {Name, BuiltDialog,
          [Part](TComponent* Holder) { return Part(static_cast<TSDCCustomTaskDialog*>(Holder)); }, DriveTheDialog};
}

TComponent* ATaskDialogComponent() {
  auto* dialog = new TSDCTaskDialog(nullptr);
  // The two hicon flags make the component use the custom icons set in RunTheTaskDialogComponent.
  dialog->SetFlags({tdfShowProgressBar, tdfUseHiconMain, tdfUseHiconFooter});
  return dialog;
}

// Its icons, progress bar, a radio button and a button set; run, and while
// it is open the progress moved and the radio button and the button clicked;
// each part then assigned from itself.
void RunTheTaskDialogComponent(TComponent* Holder) {
  auto* dialog = static_cast<TSDCTaskDialog*>(Holder);
  TIcon warning;
  // One stock warning icon serves as both the main icon and the footer icon.
  LoadStockIcon(warning, IDI_WARNING);
  dialog->SetCustomMainIcon(&warning);
  dialog->SetCustomFooterIcon(&warning);
  dialog->ProgressBar()->SetMax(50);
  dialog->RadioButtons()->Add()->SetCaption("Mod");
  dialog->Buttons()->Add()->SetCaption("Replace");
  // The callback is handed over before Execute, so it can move the progress bar and click while
  // the dialog is open. Clicking the button is what lets Execute return true.
  AnswerNextModal([dialog](TCustomForm*) {
    dialog->ProgressBar()->SetPosition(20);
    dialog->RadioButtons()->Items(0)->Click();
    dialog->Buttons()->Items(0)->Click();
  });
  EXPECT_TRUE(dialog->Execute());
  // The radio clicked while the dialog was open must be the one reported, matched by its ButtonId.
  EXPECT_EQ(dialog->SelectedRadioButton(), dialog->RadioButtons()->Items(0)->ButtonId());
  // Each setter is given the very object its getter returned, so a setter that frees or copies its
  // argument gets handed a part it owns.
  dialog->SetCustomMainIcon(dialog->CustomMainIcon());
  dialog->SetCustomFooterIcon(dialog->CustomFooterIcon());
  dialog->SetProgressBar(dialog->ProgressBar());
  dialog->SetRadioButtons(dialog->RadioButtons());
  dialog->SetButtons(dialog->Buttons());
}

TOwnedPartRow ComponentPart(const char* Name, std::function<TObject*(TSDCTaskDialog*)> Part) {
  return {Name, ATaskDialogComponent,
          [Part](TComponent* Holder) { return Part(static_cast<TSDCTaskDialog*>(Holder)); },
          RunTheTaskDialogComponent};
}

// D and K only shorten the lambdas. Each row frees exactly one part, so a failure points at a
// single getter.
std::vector<TOwnedPartRow> OwnedParts() {
  using D = TSDCCustomTaskDialog;
  using K = TSDCTaskDialog;
  return {
      ContainerList("container's bitmap list", [](TSDCContainer* C) { return C->BitmapList(); }),
      ContainerList("container's image list", [](TSDCContainer* C) { return C->ImageList(); }),
      ContainerList("container's string list", [](TSDCContainer* C) { return C->StringList(); }),
      ContainerList("container's wave list", [](TSDCContainer* C) { return C->WaveList(); }),
      DialogPart("task dialog's main image", [](D* Dialog) { return Dialog->MainImage(); }),
      DialogPart("task dialog's progress bar", [](D* Dialog) { return Dialog->ProgressBar(); }),
      DialogPart("task dialog's main instruction", [](D* Dialog) { return Dialog->MainInstructionLabel(); }),
      DialogPart("task dialog's content", [](D* Dialog) { return Dialog->ContentLabel(); }),
      DialogPart("task dialog's bottom panel", [](D* Dialog) { return Dialog->BottomPanel(); }),
      DialogPart("task dialog's verification", [](D* Dialog) { return Dialog->VerificationCheckBox(); }),
      DialogPart("task dialog's expand button", [](D* Dialog) { return Dialog->ExpandButton(); }),
      DialogPart("task dialog's footer panel", [](D* Dialog) { return Dialog->FooterPanel(); }),
      DialogPart("task dialog's scroll bar", [](D* Dialog) { return Dialog->ScrollBar(); }),
      DialogPart("task dialog's footer label", [](D* Dialog) { return Dialog->FooterLabel(); }),
      DialogPart("task dialog's footer image", [](D* Dialog) { return Dialog->FooterImage(); }),
      DialogPart("task dialog's expanded area", [](D* Dialog) { return Dialog->ExpandedAreaPanel(); }),
      DialogPart("task dialog's expanded text", [](D* Dialog) { return Dialog->ExpandedInformationLabel(); }),
      DialogPart("task dialog's timer", [](D* Dialog) { return Dialog->Timer(); }),
      DialogPart("task dialog's custom button", [](D* Dialog) { return Dialog->CustomButtons().front(); }),
      DialogPart("task dialog's common button", [](D* Dialog) { return Dialog->CommonButtons().back(); }),
      DialogPart("task dialog's radio button", [](D* Dialog) { return Dialog->RadioButtons().front(); }),
      ComponentPart("task dialog component's progress bar", [](K* Dialog) { return Dialog->ProgressBar(); }),
      ComponentPart("task dialog component's radio buttons", [](K* Dialog) { return Dialog->RadioButtons(); }),
      ComponentPart("task dialog component's buttons", [](K* Dialog) { return Dialog->Buttons(); }),
      ComponentPart("task dialog component's main icon", [](K* Dialog) { return Dialog->CustomMainIcon(); }),
      ComponentPart("task dialog component's footer icon", [](K* Dialog) { return Dialog->CustomFooterIcon(); }),
  };
}

}  // namespace

TEST(SDCOwnedParts, AComponentGoesOnWhenItsCallerFreedAPartItHandedOut) {
  testing_support::TWalkRows rows;
  for (const TOwnedPartRow& row : OwnedParts()) {
    // rows.Take decides whether a row runs, and rows it refuses are skipped. SCOPED_TRACE then
    // names the row in any failure inside it.
    if (!rows.Take(row.Name)) continue;
    SCOPED_TRACE(row.Name);
    TComponent* holder = row.Make();
    // Only the part is freed, through the pointer its getter handed out. The holder must stay
    // usable afterwards.
    delete row.Part(holder);
    EXPECT_NO_THROW(row.Use(holder));
    EXPECT_NE(row.Part(holder), nullptr);
    // The holder is freed last, and events are processed while the row's trace is still active, so
    // work queued for freed windows runs inside this row.
    delete holder;
    GuiTest::ProcessEvents();
  }
}
