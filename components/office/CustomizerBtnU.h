#pragma once
// The item edit dialog of the toolbar customizer: the caption, hint, icon,
// visibility and caption display of one toolbar item.

#include "framework/controls/Forms.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"

class TOxToolBarCustomizer;
class TCustomImageList;

// An icon box: one empty entry per image of the list (none without a list),
// then "None", each as high as an image and 3 pixels more.
void FillIconBox(TComboBox* Box, TCustomImageList* Images);
// Paints an entry of an icon box: the image for an image's entry, the text
// "None" for the last.
void DrawIconBoxEntry(TComboBox* Box, TCustomImageList* Images, int Index, const TRect& Rect);

class TCusBtnForm : public TForm {
public:
  explicit TCusBtnForm(TComponent* AOwner);
  ~TCusBtnForm() override;

  TOxToolBarCustomizer* Customizer() const { return FCustomizer; }
  void SetCustomizer(TOxToolBarCustomizer* Value) { FCustomizer = Value; }
  // Lines the shown labels and fields up and fits the group box and the
  // form around them.
  void AlignFields();

  TGroupBox* GroupBox1;
  TLabel* LblBtnCaption;
  TEdit* EdtBtnCaption;
  TLabel* LblBtnHint;
  TEdit* EdtBtnHint;
  TLabel* LblGlyph;
  TComboBox* CmBxGlyph;
  TCheckBox* ChkBtnShowCap;
  TCheckBox* ChkBtnVis;
  TButton* BtnOk;
  TButton* BtnCancel;

private:
  void CreateComponents();
  TCustomImageList* Images() const;

  TOxToolBarCustomizer* FCustomizer = nullptr;
};
