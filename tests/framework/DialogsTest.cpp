/*
 * Tests TCommonDialog through a dialog with its own form. Execute fires OnShow, shows the form
 * modally, then fires OnClose, whether the form ends with mrOk or is merely closed. MessageBeep
 * reports success without a sound device.
 */
#include "framework/Dialogs.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/Forms.h"
#include "support/GuiTestSupport.h"

namespace {

// A dialog component of the kind other component sets derive: its own form,
// shown between OnShow and OnClose.
class TAskDialog : public TCommonDialog {
public:
  using TCommonDialog::TCommonDialog;
  bool Execute() override {
    TForm form(nullptr);
    form.SetName("AskForm");
    // Only mrOk counts as success, so a form closed without a result makes Execute false.
    return ShowDialogForm(form) == mrOk;
  }
};

}  // namespace

TEST(CommonDialog, ExecuteShowsTheFormBetweenShowAndClose) {
  TAskDialog dialog(nullptr);
  std::vector<String> events;
  dialog.OnShow = [&](TObject* sender) { events.push_back(sender == &dialog ? "show" : "?"); };
  dialog.OnClose = [&](TObject*) { events.push_back("close"); };
  AnswerNextModal([&](TCustomForm* form) {
    events.push_back("modal " + form->Name());
    form->SetModalResult(mrOk);
  });
  EXPECT_TRUE(dialog.Execute());
  // Closing without a modal result still fires OnClose, as the final "close" in the log shows.
  AnswerNextModal([](TCustomForm* form) { form->Close(); });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(events, (std::vector<String>{"show", "modal AskForm", "close", "show", "close"}));
}

TEST(CommonDialog, MessageBeepPlaysWithoutASoundDevice) { EXPECT_TRUE(MessageBeep(MB_SIMPLEBEEP)); }
