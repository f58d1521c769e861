#pragma once
// The player-profile editor: the PLR file of the profile selected in the main
// window's toolbar box, as plain text.

#include "app/ProfileEditor.h"

class TFrmPLREditor : public TFrmProfileEditor {
public:
  explicit TFrmPLREditor(TComponent* AOwner);

  TWeakRef<TEcMemo> MemoPLR;

protected:
  String ProfileFile() const override;
};
