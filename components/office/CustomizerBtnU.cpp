/*
 * Builds and lays out the item edit dialog, and fills and paints the icon boxes that it and the
 * customizer form use. CreateComponents makes the controls in code and holds them through weak
 * references, so Whole can tell when one has been freed. Notification then drops the customizer
 * and ends the modal loop as cancelled. BtnEditClick of the customizer form sets the customizer,
 * fills the fields and calls AlignFields before showing the dialog.
 */
#include "components/office/CustomizerBtnU.h"

#include <algorithm>

#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarCustomizer.h"
#include "framework/graphics/ImgList.h"

void FillIconBox(TComboBox* Box, TCustomImageList* Images) {
  // Clearing first makes the entry count exactly the image count plus one, so the last index is
  // always "None". Images 16 pixels high give entries 19 pixels high.
  Box->Items()->Clear();
  if (Images) {
    Box->SetItemHeight(Images->Height() + 3);
    for (int i = 0; i < Images->Count(); ++i) Box->Items()->Add("");
  }
  Box->Items()->Add("None");
}

void DrawIconBoxEntry(TComboBox* Box, TCustomImageList* Images, int Index, const TRect& Rect) {
  TCanvas* canvas = Box->Canvas();
  canvas->FillRect(Rect);
  // Entries beyond the list's images draw no picture, and with no list only the text is painted.
  if (Images && Index < Images->Count()) Images->Draw(canvas, Rect.Left + 2, Rect.Top + 2, Index);
  // Only the last entry carries text; the empty entries show their image alone.
  if (Index != Box->Items()->Count() - 1) return;
  // Centres the text vertically: a 19-pixel entry with 13-pixel text starts 3 pixels down.
  const int top = Rect.Top + (Rect.Height() - canvas->TextHeight("X")) / 2;
  canvas->TextOut(Rect.Left + 4, top, Box->Items()->Strings(Index));
}

TCusBtnForm::TCusBtnForm(TComponent* AOwner) : TForm(AOwner) {
  InitializeComponents([this] { CreateComponents(); });
}

TCusBtnForm::~TCusBtnForm() { DoDestroy(); }

void TCusBtnForm::CreateComponents() {
  SetBorderStyle(TFormBorderStyle::bsToolWindow);
  SetBorderIcons({TBorderIcon::biSystemMenu});
  SetClientWidth(248);
  SetClientHeight(140);
  SetColor(clBtnFace);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  GroupBox1 = PlaceControl<TGroupBox>(this, this, "GroupBox1", 8, 0, 233, 102);
  LblBtnCaption = PlaceControl<TLabel>(this, GroupBox1, "LblBtnCaption", 9, 17, 35, 13);
  LblBtnCaption->SetCaption("Caption");
  EdtBtnCaption = PlaceControl<TEdit>(this, GroupBox1, "EdtBtnCaption", 50, 14, 73, 21);
  LblBtnHint = PlaceControl<TLabel>(this, GroupBox1, "LblBtnHint", 26, 42, 19, 13);
  LblBtnHint->SetCaption("Hint");
  EdtBtnHint = PlaceControl<TEdit>(this, GroupBox1, "EdtBtnHint", 50, 38, 73, 21);
  LblGlyph = PlaceControl<TLabel>(this, GroupBox1, "LblGlyph", 23, 67, 21, 13);
  LblGlyph->SetCaption("Icon");
  CmBxGlyph = PlaceControl<TComboBox>(this, GroupBox1, "CmBxGlyph", 50, 62, 74, 19);
  CmBxGlyph->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  CmBxGlyph->SetItemHeight(13);
  // The image list is looked up at paint time, so the icons follow whichever toolbar the
  // customizer currently holds.
  CmBxGlyph->OnDrawItem = [this](TWinControl*, int Index, const TRect& Rect, TOwnerDrawState) {
    DrawIconBoxEntry(CmBxGlyph, Images(), Index, Rect);
  };
  ChkBtnShowCap = PlaceControl<TCheckBox>(this, GroupBox1, "ChkBtnShowCap", 129, 17, 100, 17);
  ChkBtnShowCap->SetCaption("Show Captions");
  ChkBtnVis = PlaceControl<TCheckBox>(this, GroupBox1, "ChkBtnVis", 129, 38, 99, 17);
  ChkBtnVis->SetCaption("Visible");
  BtnOk = PlaceControl<TButton>(this, this, "BtnOk", 49, 109, 75, 25);
  BtnOk->SetCaption("&OK");
  // The modal results make OK and Cancel end ShowModal with that result, with no click handler
  // needed.
  BtnOk->SetModalResult(mrOk);
  BtnCancel = PlaceControl<TButton>(this, this, "BtnCancel", 124, 109, 75, 25);
  BtnCancel->SetCaption("&Cancel");
  BtnCancel->SetModalResult(mrCancel);
}

void TCusBtnForm::SetCustomizer(TOxToolBarCustomizer* Value) { ReferTo(this, FCustomizer, Value); }

// Without its customizer, or any of its controls, the edit has nothing to
// give: it ends as cancelled.
void TCusBtnForm::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  // The dialog's own destruction frees its controls, and that is not a loss to react to.
  if (Operation != TOperation::opRemove || ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  // Returns and keeps the customizer only when the removed component is something else and every
  // control still lives.
  if (!FCustomizer.Names(AComponent) && Whole()) return;
  SetCustomizer(nullptr);
  SetModalResult(mrCancel);
}

bool TCusBtnForm::Whole() const {
  const TObject* const controls[] = {GroupBox1, LblBtnCaption, EdtBtnCaption, LblBtnHint, LblGlyph, EdtBtnHint,
                                     CmBxGlyph, ChkBtnShowCap, ChkBtnVis,     BtnOk,      BtnCancel};
  // Each weak reference turns into a pointer, and a single null pointer is enough to make the
  // dialog incomplete.
  return std::all_of(std::begin(controls), std::end(controls), [](const TObject* Control) { return Control; });
}

TCustomImageList* TCusBtnForm::Images() const {
  return FCustomizer && FCustomizer->OxToolBar() ? FCustomizer->OxToolBar()->Images() : nullptr;
}

void TCusBtnForm::AlignFields() {
  if (!Whole()) return;
  int w = 0;
  const auto widen = [&w](const TLabel* Label, bool Shown) {
    // Hidden labels do not count. The caption label is counted by its edit's visibility, because
    // the caption edit is disabled rather than hidden when captions may not change.
    if (Shown) w = std::max(w, Label->Width());
  };
  widen(LblBtnCaption, EdtBtnCaption->Visible());
  widen(LblBtnHint, LblBtnHint->Visible());
  widen(LblGlyph, LblGlyph->Visible());
  // Fields start 12 pixels to the right of the widest label, and each label ends 5 pixels before
  // them. With widths 35, 19 and 21, the fields go to 47 and the hint label to 23. When no label
  // shows, everything stays in place.
  if (w > 0) {
    for (TControl* field : {static_cast<TControl*>(EdtBtnCaption), static_cast<TControl*>(EdtBtnHint),
                            static_cast<TControl*>(CmBxGlyph)})
      field->SetLeft(w + 12);
    for (TLabel* label : {LblBtnCaption, LblBtnHint, LblGlyph}) label->SetLeft(w + 7 - label->Width());
  }
  // The check boxes move right only when the caption field would reach them. Here 35 + 73 + 16 is
  // 124, so they stay at 129.
  ChkBtnShowCap->SetLeft(std::max(ChkBtnShowCap->Left(), w + EdtBtnCaption->Width() + 16));
  ChkBtnVis->SetLeft(ChkBtnShowCap->Left());
  const int right = ChkBtnShowCap->Left() + ChkBtnShowCap->Width();
  // The group box grows, and then the form, only when the check boxes end at or past the box's
  // edge. The growth keeps 3 and 6 pixels of margin respectively.
  if (right >= GroupBox1->Width()) {
    GroupBox1->SetWidth(right + 3);
    const int groupRight = GroupBox1->Left() + GroupBox1->Width();
    if (groupRight >= ClientWidth()) SetClientWidth(groupRight + 6);
  }
  // OK ends at the middle and Cancel starts there: a client 248 pixels wide puts them at 49 and
  // 124.
  const int middle = ClientWidth() / 2;
  BtnOk->SetLeft(middle - BtnOk->Width());
  BtnCancel->SetLeft(middle);
}
