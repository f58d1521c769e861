/*
 * Edits the controller profile that is selected on the main window's mod settings page. The shared
 * profile editor does the work, and this file supplies the editor kind and the file path. The path
 * is built from the rFactor user data folder and that combo box's selected text. The button
 * handler shows the editor modally and frees it when the dialog closes.
 */
#include "app/Controllereditor.h"

#include <memory>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "components/simfiles/NxRFactorCore.h"

namespace {

const TProfileEditorKind ControllerEditorKind = {
    "FrmControllerEditor",
    "Controller Profile Editor",
    true,
    "MemoController",
    "CONTROLLER_EDIT",
    "Loading controller file: ",
    "Saving controller file: ",
    "Your controller profile has been saved.",
};

}  // namespace

TFrmControllerEditor::TFrmControllerEditor(TComponent* AOwner) : TFrmProfileEditor(AOwner, ControllerEditorKind) {
  MemoController = EditorMemo();
}

String TFrmControllerEditor::ProfileFile() const {
  return ControllerProfileFile(DMod->RFCore->GetUserDataPath(), SelectedText(*FrmMain->CboSettingsController));
}

void TFrmMain::BtnModSettingsEditControllerClick(TObject*) {
  // The unique_ptr owns the editor, so it is destroyed when the handler returns, even if ShowModal
  // throws.
  const auto editor = std::make_unique<TFrmControllerEditor>(this);
  editor->ShowModal();
}
