/*
 * A player-profile editor built on the shared profile editor form: a kind record gives its form
 * name, caption, memo name, log tag and messages, and the ProfileFile override names the PLR file
 * to load and save.
 */
#include "app/Plreditor.h"

#include <memory>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "components/simfiles/NxRFactorCore.h"

namespace {

const TProfileEditorKind PLREditorKind = {
    "FrmPLREditor",
    "Player Profile Editor",
    false,
    "MemoPLR",
    "PLR_EDIT",
    "Loading plr file: ",
    "Saving PLR file: ",
    "Your player profile has been saved.",
};

}  // namespace

TFrmPLREditor::TFrmPLREditor(TComponent* AOwner) : TFrmProfileEditor(AOwner, PLREditorKind) {
  // Keeps a weak reference to the memo the base form creates, under the name the kind record gives
  // it.
  MemoPLR = EditorMemo();
}

String TFrmPLREditor::ProfileFile() const {
  // Found from rFactor's user data path and the name selected in the toolbar box, both read at
  // each call.
  return PlayerProfileFile(DMod->RFCore->GetUserDataPath(), SelectedText(*FrmMain->CboPlayerProfiles));
}

void TDMod::ActRFPlayerProfileExecute(TObject*) {
  // With no profile selected there is no file to edit, so no editor opens.
  if (FrmMain->CboPlayerProfiles->ItemIndex() < 0) return;
  // The unique_ptr deletes the modal form once ShowModal returns.
  const auto editor = std::make_unique<TFrmPLREditor>(FrmMain);
  editor->ShowModal();
}
