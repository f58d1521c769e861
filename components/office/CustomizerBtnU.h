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

// A control of class T owned by Owner, named, on Parent at the bounds given:
// how the customizer's dialogs build themselves.
template <class T>
T* PlaceControl(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width, int Height) {
  auto* control = new T(Owner);
  control->SetName(Name);
  control->SetParent(Parent);
  control->SetBounds(Left, Top, Width, Height);
  return control;
}

class TCusBtnForm : public TForm {
public:
  explicit TCusBtnForm(TComponent* AOwner);
  ~TCusBtnForm() override;

  // The customizer, or a control of the dialog, freed while the dialog
  // shows closes it: the customizer then reads none.
  TOxToolBarCustomizer* Customizer() const { return FCustomizer; }
  void SetCustomizer(TOxToolBarCustomizer* Value);
  // Lines the shown labels and fields up and fits the group box and the
  // form around them.
  void AlignFields();

  // The dialog's own controls. A handler of the program may free one while
  // the dialog shows: the dialog then lets its customizer go and closes as
  // cancelled.
  TWeakRef<TGroupBox> GroupBox1;
  TWeakRef<TLabel> LblBtnCaption;
  TWeakRef<TEdit> EdtBtnCaption;
  TWeakRef<TLabel> LblBtnHint;
  TWeakRef<TEdit> EdtBtnHint;
  TWeakRef<TLabel> LblGlyph;
  TWeakRef<TComboBox> CmBxGlyph;
  TWeakRef<TCheckBox> ChkBtnShowCap;
  TWeakRef<TCheckBox> ChkBtnVis;
  TWeakRef<TButton> BtnOk;
  TWeakRef<TButton> BtnCancel;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void CreateComponents();
  // Whether every control of the dialog lives.
  bool Whole() const;
  TCustomImageList* Images() const;

  TWeakRef<TOxToolBarCustomizer> FCustomizer;
};
