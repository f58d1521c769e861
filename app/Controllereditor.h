#pragma once
// The controller-profile editor: the controller file selected on the mod
// settings page, as plain text.

#include "app/ProfileEditor.h"

class TFrmControllerEditor : public TFrmProfileEditor {
public:
  explicit TFrmControllerEditor(TComponent* AOwner);

  TWeakRef<TEcMemo> MemoController;

protected:
  String ProfileFile() const override;
};
