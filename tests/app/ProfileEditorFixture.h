#pragma once
// The launcher with an rFactor tree, and a way to open a profile editor as the
// user does and look at it while it is open.

#include <functional>
#include <vector>

#include "LauncherFixture.h"
#include "app/ProfileEditor.h"
#include "components/logalert/LaDesktopAlert.h"
#include "support/GuiTestSupport.h"

inline testing::AssertionResult Contains(const String& Text, const String& Part) {
  if (Text.find(Part) != String::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\"" << Part << "\" is not in:\n" << Text;
}

// What an editor showed while it was open.
struct TShownEditor {
  bool Shown = false;
  String Caption;
  String Text;  // the memo's text
  String FileName;
  String FileNamePane;
  String NumLines;
  String FontName;
  int FontSize = 0;
  bool MainAutoHint = true;  // the main window's auto-hint pane while open
};

// The texts of the standard message boxes shown while it lives (each
// answered with its default button).
class TShownMessages {
public:
  TShownMessages()
      : FPrevious(SetMessageDlgHandler([this](const String& Msg, TMsgDlgType, TMsgDlgButtons, int) {
          Texts.push_back(Msg);
          return mrOk;
        })) {}
  ~TShownMessages() { SetMessageDlgHandler(FPrevious); }
  TShownMessages(const TShownMessages&) = delete;
  TShownMessages& operator=(const TShownMessages&) = delete;
  std::vector<String> Texts;

private:
  TMessageDlgHandler FPrevious;
};

class ProfileEditorFixture : public LauncherFixture {
protected:
  // Starts the launcher on the tree and runs the first scan.
  void Start(const String& MoreSettings = "") {
    WriteSettingsWithRoot(MoreSettings);
    StartLauncher();
    RunFirstScan();
  }

  // Runs Open; the editor it shows is recorded, then Then works it (and must
  // close it: Save or Cancel).
  TShownEditor WithEditor(const String& MemoName, const std::function<void()>& Open,
                          const std::function<void(TFrmProfileEditor*)>& Then) {
    TShownEditor shown;
    AnswerNextModal([&](TCustomForm* Form) { Record(Form, MemoName, shown, Then); });
    Open();
    AnswerNextModal(nullptr);
    return shown;
  }

  static void Record(TCustomForm* Form, const String& MemoName, TShownEditor& Shown,
                     const std::function<void(TFrmProfileEditor*)>& Then) {
    auto* editor = dynamic_cast<TFrmProfileEditor*>(Form);
    ASSERT_NE(editor, nullptr) << "not an editor: " << Form->Name();
    auto* memo = Find<TEcMemo>(editor, MemoName);
    ASSERT_NE(memo, nullptr);
    Shown = {true,
             editor->Caption(),
             memo->Text(),
             editor->FileName(),
             editor->SBarPaneFileName->Caption(),
             editor->SBarPaneNumLines->Caption(),
             memo->Font()->Name(),
             memo->Font()->Size(),
             FrmMain->SBarPaneAutoHint->AutoHint()};
    Then(editor);
  }

  static void Save(TFrmProfileEditor* Editor) { ClickControl(Editor, "BtnSave"); }
  static void Cancel(TFrmProfileEditor* Editor) { ClickControl(Editor, "BtnCancel"); }

  String Log() const { return ReadDataFile("LOG/debug.log"); }
  // "Header: message" of the last desktop alert.
  static String LastAlert() { return DMod->DTAGen->HeaderText() + ": " + DMod->DTAGen->MessageText(); }
};
