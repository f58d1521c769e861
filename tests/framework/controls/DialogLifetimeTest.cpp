// The framework's dialog components under handlers that free the component
// or run it again while it runs: the dialog goes on only as far as its
// component lives, and a nested run leaves the outer one correct.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/controls/Dialogs.h"
#include "framework/controls/Forms.h"
#include "support/GuiTestSupport.h"
#include "support/TempDir.h"

namespace {

struct TDialogKind {
  const char* Name;
  std::function<TCommonDialog*()> Make;
};

const std::vector<TDialogKind>& Kinds() {
  static const std::vector<TDialogKind> kinds = {
      {"open", [] { return static_cast<TCommonDialog*>(new TOpenDialog(nullptr)); }},
      {"save", [] { return static_cast<TCommonDialog*>(new TSaveDialog(nullptr)); }},
      {"font", [] { return static_cast<TCommonDialog*>(new TFontDialog(nullptr)); }},
  };
  return kinds;
}

// Confirms whatever dialog form opens next: a file name typed, or OK.
void ConfirmNextDialog(const String& Folder) {
  AnswerNextModal([Folder](TCustomForm* Form) {
    if (Form->FindComponent("FileName")) TypeInto(Find<TWinControl>(Form, "FileName"), Folder + "chosen.txt");
    PressOk(Form);
  });
}

}  // namespace

TEST(DialogLifetime, AHandlerThatFreesTheDialogEndsItsRun) {
  testing_support::TempDir dir;
  for (const TDialogKind& kind : Kinds()) {
    for (const bool fromShow : {true, false}) {
      SCOPED_TRACE(String(kind.Name) + (fromShow ? " freed by OnShow" : " freed by OnClose"));
      TCommonDialog* dialog = kind.Make();
      const TLiveGuard alive(dialog);
      (fromShow ? dialog->OnShow : dialog->OnClose) = [dialog](TObject*) { delete dialog; };
      ConfirmNextDialog(dir.Path());
      EXPECT_FALSE(dialog->Execute()) << "a dialog gone is not confirmed";
      EXPECT_FALSE(alive);
    }
  }
}

TEST(DialogLifetime, ADialogRunAgainFromItsOwnShowLeavesTheOuterRunCorrect) {
  testing_support::TempDir dir;
  for (const TDialogKind& kind : Kinds()) {
    SCOPED_TRACE(kind.Name);
    std::unique_ptr<TCommonDialog> dialog(kind.Make());
    int shows = 0, closes = 0;
    bool inner = false;
    dialog->OnClose = [&](TObject*) { ++closes; };
    // Each run's form is confirmed as it opens: the inner one's first.
    dialog->OnShow = [&](TObject*) {
      ConfirmNextDialog(dir.Path());
      if (++shows > 1) return;
      inner = dialog->Execute();
      ConfirmNextDialog(dir.Path());
    };
    EXPECT_TRUE(dialog->Execute()) << "the outer run";
    EXPECT_TRUE(inner) << "the inner run";
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(closes, 2);
    if (auto* files = dynamic_cast<TOpenDialog*>(dialog.get())) EXPECT_EQ(files->FileName(), dir.File("chosen.txt"));
  }
}
