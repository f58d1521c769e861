/*
 * Checks the dialog functions when no GUI is present. MessageDlg answers with the result of a
 * default button picked from the button set. A handler installed with SetMessageDlgHandler takes
 * every MessageDlg and ShowMessage call until another replaces it. InputQuery and InputBox
 * decline, or answer through their own replaceable handler. Each setter returns the handler it
 * replaced, and the tests put it back so later tests see the defaults.
 */
#include "framework/core/MessageDialogs.h"

#include <gtest/gtest.h>

TEST(MessageDialogs, WithoutAGuiTheDefaultButtonAnswers) {
  // The pick does not follow the order the buttons are listed in: No, No to All, Yes to All and
  // Yes answers Yes, Abort and Ignore answers Abort, and an empty set answers mrNone.
  const std::vector<std::pair<TMsgDlgButtons, TModalResult>> cases = {
      {mbOK, mrOk},
      {mbOKCancel, mrOk},
      {mbAbortRetryIgnore, mrRetry},
      {mbYesNo, mrYes},
      {mbYesNoCancel, mrYes},
      {mbRetryCancel, mrRetry},
      {{mbAbort, mbIgnore}, mrAbort},
      {{mbNo, mbNoToAll, mbYesToAll, mbYes}, mrYes},
      {{mbCancel}, mrCancel},
      {{}, mrNone},
  };
  for (const auto& [buttons, answer] : cases) EXPECT_EQ(MessageDlg("Go on?", mtConfirmation, buttons), answer);
}

TEST(MessageDialogs, EscapeButtons) {
  // MsgDlgCancelButton names the button escape stands for: Cancel when present, otherwise No,
  // otherwise a lone OK; a set with none of these gives no button.
  EXPECT_EQ(MsgDlgCancelButton(mbYesNoCancel), mbCancel);
  EXPECT_EQ(MsgDlgCancelButton(mbYesNo), mbNo);
  EXPECT_EQ(MsgDlgCancelButton(mbOK), mbOK);
  EXPECT_EQ(MsgDlgCancelButton(mbAbortRetryIgnore), std::nullopt);
}

TEST(MessageDialogs, ButtonResultsAndCaptions) {
  const std::vector<std::tuple<TMsgDlgBtn, TModalResult, String>> cases = {
      {mbYes, 6, "&Yes"},          {mbNo, 7, "&No"},      {mbOK, 1, "OK"},          {mbCancel, 2, "Cancel"},
      {mbAbort, 3, "&Abort"},      {mbRetry, 4, "&Retry"}, {mbIgnore, 5, "&Ignore"}, {mbAll, 8, "&All"},
      {mbNoToAll, 9, "N&o to All"}, {mbYesToAll, 10, "Yes to &All"},
  };
  for (const auto& [button, result, caption] : cases) {
    EXPECT_EQ(MsgDlgButtonResult(button), result);
    EXPECT_EQ(MsgDlgButtonCaption(button), caption);
  }
}

TEST(MessageDialogs, AnInstalledHandlerAnswersUntilReplaced) {
  std::vector<String> seen;
  auto previous = SetMessageDlgHandler([&](const String& msg, TMsgDlgType type, TMsgDlgButtons buttons, int help) {
    // ShowMessage reaches the handler as type 4 with help 0 and an OK-only button set, as the
    // second expected entry shows.
    seen.push_back(msg + "|" + IntToStr(type) + "|" + IntToStr(help) + (buttons == mbOK ? "|ok" : "|other"));
    return mrIgnore;
  });
  EXPECT_EQ(MessageDlg("Disk full", mtError, mbAbortRetryIgnore, 12), mrIgnore);
  ShowMessage("Done");
  // The setter hands back the test's own lambda, so the result is not null, and from then on the
  // default answers again.
  EXPECT_FALSE(SetMessageDlgHandler(previous) == nullptr);
  EXPECT_EQ(seen, (std::vector<String>{"Disk full|1|12|other", "Done|4|0|ok"}));
  EXPECT_EQ(MessageDlg("Again", mtError, mbAbortRetryIgnore), mrRetry);

  SetMessageDlgHandler([](const String&, TMsgDlgType, TMsgDlgButtons, int) { return mrNo; });
  // Installing null brings back the default answer rather than leaving calls with no handler.
  SetMessageDlgHandler(nullptr);
  EXPECT_EQ(MessageDlg("Default again", mtWarning, mbYesNo), mrYes);
}

TEST(MessageDialogs, InputBoxesAreDeclinedWithoutAGui) {
  String password = "kept";
  EXPECT_FALSE(InputQuery("Password for \"a.txt\"", "Enter password: ", password, true));
  EXPECT_EQ(password, "kept");
  EXPECT_EQ(InputBox("Name", "Your name:", "Joe"), "Joe");

  bool masked = false;
  // The handler edits the caller's string in place; InputBox passes hide as false and returns its
  // default after the handler has edited it.
  auto previous = SetInputQueryHandler([&](const String&, const String& prompt, String& value, bool hide) {
    masked = hide;
    value += "-" + prompt;
    return true;
  });
  EXPECT_TRUE(InputQuery("Password", "secret", password, true));
  EXPECT_EQ(password, "kept-secret");
  EXPECT_TRUE(masked);
  EXPECT_EQ(InputBox("Name", "typed", "Joe"), "Joe-typed");
  EXPECT_FALSE(masked);
  SetInputQueryHandler(previous);
  EXPECT_FALSE(InputQuery("Password", "again", password));
}
