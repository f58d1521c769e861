/*
 * Runs the toolbar customizer's dialog. It lists the toolbar's items, each with an editable
 * TATBItemProp record, and lets the user reorder, add, delete and edit entries in that list. On
 * OK, it writes the whole layout into the customizer's layout file section. These methods leave
 * the toolbar itself unchanged: the list and its records are the working copy. FRecords owns the
 * records and the list's objects only point at them, so deleting an entry leaves its record alive
 * until the form goes. Notification removes entries, or closes the dialog, when items, controls,
 * the toolbar or the customizer are freed; every operation first checks that a customizer remains.
 */
#include "components/office/CustomizerU.h"

#include <algorithm>

#include "components/office/CustomizerBtnU.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarCustomizer.h"
#include "components/office/OxToolBarCustomizerItems.h"
#include "framework/core/IniFiles.h"
#include "framework/core/MessageDialogs.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/ImgList.h"

namespace {
// Whether a new item of that name would meet another: a control on the
// toolbar or a component it owns (an owner holds a name once), an item its
// customizer took off (loading would bring that one back instead of making
// the new one), or another new entry.
bool NameInUse(const TOxCustomToolBar* ToolBar, const String& Name, const std::vector<String>& Taken) {
  const auto same = [&Name](const TControl* Control) { return SameText(Control->Name(), Name); };
  for (int i = 0; i < ToolBar->ControlCount(); ++i)
    if (same(ToolBar->Controls(i))) return true;
  // FindComponent covers components the toolbar owns, whether or not they are among its controls.
  if (ToolBar->FindComponent(Name)) return true;
  if (const TOxToolBarCustomizer* customizer = ToolBar->Customizer())
    for (const TControl* removed : customizer->RemovedItems())
      if (same(removed)) return true;
  return std::any_of(Taken.begin(), Taken.end(), [&](const String& Other) { return SameText(Other, Name); });
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

String IdentifierFrom(const String& Caption) {
  String name;
  for (const char c : Caption) {
    // Spaces become underscores, and every character other than an ASCII letter, digit or
    // underscore is dropped. "Save As 2x" gives "Save_As_2x", and "?!" gives an empty name.
    if (c == ' ') name += '_';
    else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || IsDigit(c)) name += c;
  }
  // A leading digit gets an underscore in front: "3D View" becomes "_3D_View".
  if (!name.empty() && IsDigit(name.front())) name.insert(0, "_");
  return name;
}
}  // namespace

String UniqueControlName(const TOxCustomToolBar* ToolBar, const String& BaseName, const std::vector<String>& Taken) {
  // Counts up from 1 until a free name is found, and never tries the base on its own. With
  // "OxToolBarButton1" taken, "OxToolBarButton2" is returned.
  for (int n = 1;; ++n)
    if (!NameInUse(ToolBar, BaseName + IntToStr(n), Taken)) return BaseName + IntToStr(n);
}

String NewItemName(const TOxCustomToolBar* ToolBar, const String& Caption, const String& BaseName,
                   const std::vector<String>& Taken) {
  const String name = IdentifierFrom(Caption);
  // A caption that leaves no identifier falls back to the numbered base. A free identifier is used
  // as is, and a taken one gets a number: with "Open" taken, the result is "Open1".
  if (name.empty()) return UniqueControlName(ToolBar, BaseName, Taken);
  return NameInUse(ToolBar, name, Taken) ? UniqueControlName(ToolBar, name, Taken) : name;
}

// ---------------------------------------------------------------------------
// Building

namespace {
enum TGlyphKind { gkTop, gkUp, gkDown, gkBottom, gkAdd, gkGlow, gkSeparator, gkDelete, gkClear, gkEdit };

// A small picture for a speed button: its normal state, and a grey disabled
// state beside it (the separator button has one state).
void MakeGlyph(int Kind, TBitmap& Bitmap) {
  // The separator's picture is a single 16-pixel square. Every other kind is 32 pixels wide, with
  // its second square drawn in grey.
  const int states = Kind == gkSeparator ? 1 : 2;
  Bitmap.SetSize(16 * states, 16);
  TCanvas* canvas = Bitmap.Canvas();
  canvas->Brush()->SetColor(clFuchsia);
  // Fuchsia fills the whole bitmap first, so every pixel that no shape touches keeps that colour.
  canvas->FillRect(Rect(0, 0, 16 * states, 16));
  for (int state = 0; state < states; ++state) {
    const int x = 16 * state;
    canvas->Pen()->SetColor(state == 0 ? clNavy : clGray);
    const auto line = [&](int X1, int Y1, int X2, int Y2) {
      canvas->MoveTo(x + X1, Y1);
      canvas->LineTo(x + X2, Y2);
    };
    const auto arrow = [&](int Tip, int Direction) {
      // The head's rows run from the tip in Direction, each one pixel wider on either side, and
      // the 2-pixel shaft follows from the sixth row. A tip at 12 going up fills head rows 12 down
      // to 8, and the shaft starts at 7.
      for (int i = 0; i < 5; ++i) line(8 - i, Tip + i * Direction, 9 + i, Tip + i * Direction);
      line(7, Tip + 5 * Direction, 7, Tip + 11 * Direction);
      line(8, Tip + 5 * Direction, 8, Tip + 11 * Direction);
    };
    switch (Kind) {
      case gkTop: line(3, 2, 13, 2); arrow(4, 1); break;
      case gkUp: arrow(3, 1); break;
      case gkDown: arrow(12, -1); break;
      case gkBottom: line(3, 13, 13, 13); arrow(11, -1); break;
      case gkAdd: line(7, 3, 7, 13); line(8, 3, 8, 13); line(3, 8, 13, 8); line(3, 7, 13, 7); break;
      // Ellipse fills with the brush, so each state sets its own colour, and the offset x puts the
      // grey one in the second square.
      case gkGlow: canvas->Brush()->SetColor(state == 0 ? clYellow : clSilver); canvas->Ellipse(x + 3, 3, x + 13, 13); break;
      case gkSeparator: line(7, 2, 7, 14); line(8, 2, 8, 14); break;
      case gkDelete: line(4, 4, 12, 12); line(12, 4, 4, 12); break;
      case gkClear: canvas->Rectangle(x + 3, 3, x + 13, 13); line(5, 5, 11, 11); line(11, 5, 5, 11); break;
      case gkEdit: line(4, 12, 12, 4); line(5, 12, 12, 5); line(3, 13, 5, 13); break;
    }
  }
}


TLabel* PlaceLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, const String& Text) {
  auto* label = PlaceControl<TLabel>(Owner, Parent, Name, Left, Top, 0, 13);
  label->SetCaption(Text);
  return label;
}
}  // namespace

TCustomizerForm::TCustomizerForm(TComponent* AOwner) : TForm(AOwner) {
  InitializeComponents([this] { CreateComponents(); });
}

TCustomizerForm::~TCustomizerForm() { DoDestroy(); }

TSpeedButton* TCustomizerForm::NewSpeedButton(int Top, const String& Hint, int GlyphKind,
                                              void (TCustomizerForm::*Click)()) {
  static const char* const Names[] = {"TopButton",       "UpButton",     "DownButton",  "BottomButton", "AddButton",
                                      "AddGlowButton",   "SeparatorButton", "DeleteButton", "ClearButton", "BtnEdit"};
  // Names is indexed by the glyph kind, so its order must match TGlyphKind: index 9, gkEdit, gives
  // "BtnEdit".
  auto* button = PlaceControl<TSpeedButton>(this, GroupBox1, Names[GlyphKind], 173, Top, 23, 22);
  button->SetFlat(true);
  button->SetHint(Hint);
  button->SetShowHint(true);
  TBitmap glyph;
  MakeGlyph(GlyphKind, glyph);
  button->SetGlyph(&glyph);
  // The glyph count matches the squares MakeGlyph drew: one for the separator and two otherwise.
  button->SetNumGlyphs(GlyphKind == gkSeparator ? 1 : 2);
  // The member pointer is bound to this form, so a click runs the chosen handler on it.
  button->OnClick = [this, Click](TObject*) { (this->*Click)(); };
  return button;
}

void TCustomizerForm::CreateComponents() {
  SetBorderStyle(TFormBorderStyle::bsToolWindow);
  SetBorderIcons({TBorderIcon::biSystemMenu});
  SetClientWidth(387);
  SetClientHeight(363);
  SetColor(clBtnFace);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  GroupBox1 = PlaceControl<TGroupBox>(this, this, "GroupBox1", 9, 3, 369, 253);
  LblToolbarItems = PlaceLabel(this, GroupBox1, "LblToolbarItems", 9, 10, "Toolbar Items:");
  LblCommands = PlaceLabel(this, GroupBox1, "LblCommands", 201, 10, "Commands:");
  LstBxToolBarItems = PlaceControl<TListBox>(this, GroupBox1, "LstBxToolBarItems", 7, 26, 162, 219);
  LstBxToolBarItems->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  LstBxToolBarItems->SetItemHeight(20);
  LstBxToolBarItems->SetDragMode(TDragMode::dmAutomatic);
  LstBxToolBarItems->OnClick = [this](TObject*) { UpdateButtons(); };
  LstBxToolBarItems->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateButtons(); };
  LstBxToolBarItems->OnDblClick = [this](TObject*) {
    // A double click edits only when the edit button could be clicked, so FItemEditing and the
    // kind of the selection still apply.
    if (FCustomizer && BtnEdit->Enabled() && BtnEdit->Visible()) BtnEditClick();
  };
  LstBxToolBarItems->OnDrawItem = [this](TWinControl*, int Index, const TRect& Rect, TOwnerDrawState) {
    DrawItemEntry(Index, Rect);
  };
  LstBxToolBarItems->OnDragOver = [this](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
    // Drops are accepted only from this list, to reorder, and from the command list, to insert;
    // ItemDragDrop tells the two apart.
    Accept = Source == LstBxToolBarItems || Source == LstBxCommand;
  };
  LstBxToolBarItems->OnDragDrop = [this](TObject*, TObject* Source, int X, int Y) { ItemDragDrop(Source, X, Y); };
  // The buttons stand 22 pixels apart starting at 26, in one column at x 173. ApplyDialogSettings
  // may replace their hints.
  TopButton = NewSpeedButton(26, "Move currently selected item to the beginning of the list", gkTop,
                             &TCustomizerForm::TopButtonClick);
  UpButton = NewSpeedButton(48, "Move currently selected item up one place", gkUp, &TCustomizerForm::UpButtonClick);
  DownButton = NewSpeedButton(70, "Move selected item down one place", gkDown, &TCustomizerForm::DownButtonClick);
  BottomButton =
      NewSpeedButton(92, "Move selected item to the end of the list", gkBottom, &TCustomizerForm::BottomButtonClick);
  AddButton = NewSpeedButton(114, "Insert command", gkAdd, &TCustomizerForm::AddButtonClick);
  AddGlowButton = NewSpeedButton(136, "Insert GlowButton", gkGlow, &TCustomizerForm::AddGlowButtonClick);
  SeparatorButton = NewSpeedButton(158, "Insert Separator", gkSeparator, &TCustomizerForm::SeparatorButtonClick);
  DeleteButton = NewSpeedButton(180, "Delete currently selected item", gkDelete, &TCustomizerForm::DeleteButtonClick);
  ClearButton = NewSpeedButton(202, "Clear all toolbar items", gkClear, &TCustomizerForm::ClearButtonClick);
  BtnEdit = NewSpeedButton(224, "Clear all toolbar items", gkEdit, &TCustomizerForm::BtnEditClick);
  LstBxCommand = PlaceControl<TListBox>(this, GroupBox1, "LstBxCommand", 199, 26, 162, 193);
  LstBxCommand->SetItemHeight(13);
  LstBxCommand->SetDragMode(TDragMode::dmAutomatic);
  LstBxCommand->OnClick = [this](TObject*) { CommandClick(); };
  CmBxIcon = PlaceControl<TComboBox>(this, GroupBox1, "CmBxIcon", 199, 223, 162, 22);
  CmBxIcon->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  CmBxIcon->SetItemHeight(16);
  CmBxIcon->OnDrawItem = [this](TWinControl*, int Index, const TRect& Rect, TOwnerDrawState) {
    DrawIconBoxEntry(CmBxIcon, Images(), Index, Rect);
  };
  GroupBox2 = PlaceControl<TGroupBox>(this, this, "GroupBox2", 9, 258, 369, 65);
  LblCaption = PlaceLabel(this, GroupBox2, "LblCaption", 7, 20, "Caption");
  EdtCaption = PlaceControl<TEdit>(this, GroupBox2, "EdtCaption", 64, 16, 103, 21);
  EdtCaption->OnChange = [this](TObject*) { SetModified(); };
  LblGlphPos = PlaceLabel(this, GroupBox2, "LblGlphPos", 200, 21, "Glyph Position");
  CmBxGlphPos = PlaceControl<TComboBox>(this, GroupBox2, "CmBxGlphPos", 301, 16, 60, 21);
  CmBxGlphPos->SetStyle(TComboBoxStyle::csDropDownList);
  // Each entry's index stands for a glyph position as a number. LoadToolBarItems selects a toolbar
  // button's GlyphPosition by its value, and SaveLayout writes the index.
  for (const char* position : {"Left", "Top", "Right", "Bottom"}) CmBxGlphPos->Items()->Add(position);
  CmBxGlphPos->OnChange = [this](TObject*) { SetModified(); };
  ChkLargeIcon = PlaceControl<TCheckBox>(this, GroupBox2, "ChkLargeIcon", 7, 43, 162, 16);
  ChkLargeIcon->SetCaption("Large Icon");
  ChkLargeIcon->OnClick = [this](TObject*) { SetModified(); };
  BtnOk = PlaceControl<TButton>(this, this, "BtnOk", 122, 333, 75, 25);
  BtnOk->SetCaption("&OK");
  BtnOk->SetDefault(true);
  // OK has no modal result of its own: OkBitBtnClick saves the layout first and then ends the
  // dialog.
  BtnOk->OnClick = [this](TObject*) { OkBitBtnClick(); };
  BtnCancel = PlaceControl<TButton>(this, this, "BtnCancel", 197, 333, 75, 25);
  BtnCancel->SetCaption("&Cancel");
  BtnCancel->SetCancel(true);
  BtnCancel->SetModalResult(mrCancel);
  BtnReset = PlaceControl<TButton>(this, this, "BtnReset", 303, 334, 75, 24);
  BtnReset->SetCaption("&Reset");
  // Reset ends the dialog with mrCustomizerReset and saves nothing.
  BtnReset->SetModalResult(mrCustomizerReset);
}

// ---------------------------------------------------------------------------
// Settings and loading

void TCustomizerForm::SetCustomizer(TOxToolBarCustomizer* Value) {
  // The toolbar reference follows the customizer, so clearing the customizer clears both, and a
  // freed toolbar is noticed on its own.
  ReferTo(this, FCustomizer, Value);
  ReferTo(this, FToolBar, Value ? static_cast<TOxCustomToolBar*>(Value->OxToolBar()) : nullptr);
}

// Without its customizer, or any of its controls, the dialog has nothing
// to work with: it ends, and its operations do nothing from then on.
void TCustomizerForm::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  // Losing the customizer, its toolbar or any of the dialog's own controls ends the dialog as
  // cancelled. From then on, every operation returns at its FCustomizer check.
  if (FCustomizer.Names(AComponent) || FToolBar.Names(AComponent) || !Whole()) {
    SetCustomizer(nullptr);
    return SetModalResult(mrCancel);
  }
  // Only the item's address is used: it is half destroyed.
  TStrings* entries = LstBxToolBarItems->Items();
  // Walks from the end so that deleting an entry does not shift the ones still to check. The
  // records stay in FRecords; only the list forgets them.
  for (int i = entries->Count() - 1; i >= 0; --i)
    if (const TATBItemProp* prop = Record(i); prop && prop->Item.Names(AComponent)) entries->Delete(i);
}

bool TCustomizerForm::Whole() const {
  const TObject* const controls[] = {
      GroupBox1,    LblToolbarItems, LblCommands,     LstBxToolBarItems, TopButton,  UpButton,     DownButton,
      BottomButton, AddButton,       AddGlowButton,   SeparatorButton,   DeleteButton, ClearButton, BtnEdit,
      LstBxCommand, CmBxIcon,        GroupBox2,       LblCaption,        EdtCaption, LblGlphPos,   CmBxGlphPos,
      ChkLargeIcon, BtnOk,           BtnCancel,       BtnReset};
  // Each weak reference turns into a pointer, and any freed control leaves a null one.
  return std::all_of(std::begin(controls), std::end(controls), [](const TObject* Control) { return Control; });
}

TOxCustomToolBar* TCustomizerForm::ToolBar() const { return FToolBar; }

TCustomImageList* TCustomizerForm::Images() const { return ToolBar() ? ToolBar()->Images() : nullptr; }

void TCustomizerForm::SetModified() {
  // The loading code's own changes, such as filling the caption edit or picking the glyph
  // position, also run the change handlers. FLoading keeps those changes from marking the dialog
  // modified.
  if (!FLoading) FModified = true;
}

void TCustomizerForm::ApplyDialogSettings() {
  if (!FCustomizer) return;
  const TDialogSettings& s = *FCustomizer->DialogSettings();
  // The pairs hold references to the settings' texts and use them immediately below. The
  // glow-button insert keeps the hint it was made with.
  const std::pair<TSpeedButton*, const String&> hints[] = {
      {TopButton, s.TopHint()},          {UpButton, s.UpHint()},         {DownButton, s.DownHint()},
      {BottomButton, s.BottomHint()},    {AddButton, s.AddHint()},       {SeparatorButton, s.AddSeparatorHint()},
      {DeleteButton, s.DeleteHint()},    {ClearButton, s.DeleteAllHint()}, {BtnEdit, s.EditHint()}};
  for (const auto& [button, hint] : hints) button->SetHint(hint);
  LblToolbarItems->SetCaption(s.ToolBarLabel());
  LblCommands->SetCaption(s.CommandLabel());
  LblCaption->SetCaption(s.CaptionLabel());
  LblGlphPos->SetCaption(s.GlyphPosLabel());
  ChkLargeIcon->SetCaption(s.LargeIconCheck());
  SetCaption(s.Caption());
  SetCaptionEditVisible(s.EditCaption());
  SetGlyphPositionVisible(s.EditGlyphPosition());
  // The large-icon check shows only when the settings allow it and the customizer has a large
  // image list to switch to.
  ChkLargeIcon->SetVisible(s.LargeIcon() && FCustomizer->LargeImages());
}

void TCustomizerForm::SetCaptionEditVisible(bool Value) {
  if (!FCustomizer) return;
  EdtCaption->SetVisible(Value);
  LblCaption->SetVisible(Value);
}

void TCustomizerForm::SetGlyphPositionVisible(bool Value) {
  if (!FCustomizer) return;
  CmBxGlphPos->SetVisible(Value);
  LblGlphPos->SetVisible(Value);
}

TATBItemProp* TCustomizerForm::NewRecord() {
  // The form owns every record it makes, and list entries only point at them. A record therefore
  // outlives the deletion of its entry, and the pointer BtnEditClick keeps stays valid.
  FRecords.push_back(std::make_unique<TATBItemProp>());
  return FRecords.back().get();
}

TATBItemProp* TCustomizerForm::Record(int Index) const {
  if (!LstBxToolBarItems) return nullptr;
  // Entries that are not customizable items carry no object, so the result is null for them as
  // well as when the list is gone.
  return static_cast<TATBItemProp*>(LstBxToolBarItems->Items()->Objects(Index));
}

void TCustomizerForm::AddItemEntry(TControl* Item) {
  const TCustomizerItem item(Item);
  // Items of another kind get an entry showing their name and no record, and WriteEntry writes
  // them back by name alone.
  if (item.Kind() == TCustomizerItemKind::ikOther) {
    LstBxToolBarItems->AddItem(Item->Name(), nullptr);
    return;
  }
  TATBItemProp* prop = NewRecord();
  prop->Item = Item;
  // Asks to be told when the item is freed, so that Notification can drop its entry.
  Item->FreeNotification(this);
  if (item.Kind() == TCustomizerItemKind::ikSeparator) {
    prop->SetIsSeparator(true);
    LstBxToolBarItems->AddItem("Separator", prop);
    return;
  }
  prop->SetIsToolBarButton(item.Kind() == TCustomizerItemKind::ikToolBarButton);
  prop->IsGlowButton = item.Kind() == TCustomizerItemKind::ikGlowButton;
  prop->CommandId = item.CommandId();
  prop->CreatedByCustomizer = item.CustomizerFlag();
  prop->Caption = Item->Caption();
  prop->Hint = Item->Hint();
  prop->Visible = Item->Visible();
  prop->ImageIndex = item.ImageIndex();
  prop->ForceImage = item.ForceImageIndex();
  prop->ShowCaption = item.ShowCaption();
  LstBxToolBarItems->AddItem(Item->Caption(), prop);
}

void TCustomizerForm::LoadToolBarItems() {
  TOxCustomToolBar* toolBar = ToolBar();
  if (!toolBar) return;
  TCustomImageList* images = Images();
  // Entries are as high as an image plus 3, to fit the pictures DrawItemEntry paints.
  if (images) LstBxToolBarItems->SetItemHeight(images->Height() + 3);
  for (int i = 0; i < toolBar->GetItemCount(); ++i) AddItemEntry(toolBar->GetItem(i));
  for (int i = 0; i < FCustomizer->Commands()->Count(); ++i)
    LstBxCommand->Items()->Add(FCustomizer->Commands()->GetItem(i)->Caption());
  FillIconBox(CmBxIcon, images);
  CmBxIcon->SetVisible(images != nullptr);
  EdtCaption->SetText(toolBar->Caption());
  // The glyph position comes from the first toolbar button found. With none, entry 0, "Left", is
  // shown.
  int glyphPosition = 0;
  for (int i = 0; i < toolBar->GetItemCount(); ++i)
    if (const auto* button = dynamic_cast<const TOxCustomToolBarButton*>(toolBar->GetItem(i))) {
      glyphPosition = static_cast<int>(button->GlyphPosition());
      break;
    }
  CmBxGlphPos->SetItemIndex(glyphPosition);
  // Checked only when the toolbar already shows the large list; with no large list, it stays
  // clear.
  ChkLargeIcon->SetChecked(FCustomizer->LargeImages() && images == FCustomizer->LargeImages());
  // Selecting the first command and running CommandClick makes the icon box show that command's
  // image.
  if (LstBxCommand->Items()->Count() > 0) {
    LstBxCommand->SetItemIndex(0);
    CommandClick();
  }
  if (LstBxToolBarItems->Items()->Count() > 0) LstBxToolBarItems->SetItemIndex(0);
  FItemEditing = FCustomizer->ButtonProperties()->AnyOn();
  ArrangeOptions();
  UpdateButtons();
  // Cleared last, so every change made while loading, including those above, leaves FModified as
  // it was.
  FLoading = false;
}

void TCustomizerForm::ApplyOptions() {
  if (!FCustomizer) return;
  const TCustomizedOptions& options = *FCustomizer->Options();
  CmBxIcon->SetEnabled(FCustomizer->DialogSettings()->EditGlyph());
  // UpdateButtons recomputes the reorder, add, delete and clear buttons from the selection and the
  // same options. So only the icon box, the separator button and the drag mode keep the state set
  // here past the next selection change.
  for (TSpeedButton* button : {TopButton, UpButton, DownButton, BottomButton}) button->SetEnabled(options.ReOrder());
  DeleteButton->SetEnabled(options.Delete());
  ClearButton->SetEnabled(options.DeleteAll());
  AddButton->SetEnabled(options.AddButton() && FCustomizer->Commands()->Count() > 0);
  SeparatorButton->SetEnabled(options.AddSeparator());
  LstBxToolBarItems->SetDragMode(options.ReOrder() ? TDragMode::dmAutomatic : TDragMode::dmManual);
}

void TCustomizerForm::ArrangeOptions() {
  if (!FCustomizer) return;
  LblCaption->SetVisible(EdtCaption->Visible());
  LblGlphPos->SetVisible(CmBxGlphPos->Visible());
  // With the caption edit hidden, the glyph-position pair moves to the left edge and the
  // large-icon check lines up under its box. When only the check remains, it moves to 50.
  if (!EdtCaption->Visible()) {
    if (CmBxGlphPos->Visible()) {
      LblGlphPos->SetLeft(6);
      CmBxGlphPos->SetLeft(LblGlphPos->Left() + LblGlphPos->Width() + 5);
      ChkLargeIcon->SetLeft(CmBxGlphPos->Left());
    } else if (ChkLargeIcon->Visible()) {
      ChkLargeIcon->SetLeft(50);
    }
  }
  // Labels end 5 pixels before their fields: a 35-pixel caption label at 7 puts the edit at 47.
  EdtCaption->SetLeft(LblCaption->Left() + LblCaption->Width() + 5);
  LblGlphPos->SetLeft(CmBxGlphPos->Left() - 5 - LblGlphPos->Width());
  const bool anyOption = EdtCaption->Visible() || CmBxGlphPos->Visible() || ChkLargeIcon->Visible();
  // Returns when the box already matches, so the dialog shrinks only once however often this runs.
  if (anyOption == GroupBox2->Visible()) return;
  GroupBox2->SetVisible(anyOption);
  if (anyOption) return;
  // Hiding the box takes its height off the form and moves the buttons up by the same amount.
  // Sixty-five pixels take the client from 363 to 298 and OK from 333 to 268.
  const int lost = GroupBox2->Height();
  SetClientHeight(ClientHeight() - lost);
  BtnOk->SetTop(BtnOk->Top() - lost);
  BtnCancel->SetTop(BtnCancel->Top() - lost);
  // Reset goes onto OK's new top, which also removes the one pixel it stood lower.
  BtnReset->SetTop(BtnOk->Top());
}

void TCustomizerForm::UpdateButtons() {
  if (!FCustomizer) return;
  const TCustomizedOptions& options = *FCustomizer->Options();
  const int selected = LstBxToolBarItems->ItemIndex();
  const int count = LstBxToolBarItems->Items()->Count();
  const TATBItemProp* prop = selected >= 0 ? Record(selected) : nullptr;
  // Editing needs FItemEditing, taken from the customizer's button properties at load time, and a
  // selected entry whose record counts as a button. Entries without a record never qualify.
  BtnEdit->SetEnabled(FItemEditing && prop && prop->IsButton());
  // With 3 entries and the last selected, Top and Up are enabled and Down and Bottom are not. With
  // nothing selected, all four are disabled.
  TopButton->SetEnabled(selected > 0 && options.ReOrder());
  UpButton->SetEnabled(TopButton->Enabled());
  DownButton->SetEnabled(selected >= 0 && selected < count - 1 && options.ReOrder());
  BottomButton->SetEnabled(DownButton->Enabled());
  AddButton->SetEnabled(LstBxCommand->ItemIndex() >= 0 && options.AddButton());
  DeleteButton->SetEnabled(selected >= 0 && options.Delete());
  ClearButton->SetEnabled(count > 0 && options.DeleteAll());
}

// ---------------------------------------------------------------------------
// Drawing

void TCustomizerForm::DrawItemEntry(int Index, const TRect& Rect) {
  TCanvas* canvas = LstBxToolBarItems->Canvas();
  canvas->FillRect(Rect);
  const TATBItemProp* prop = Record(Index);
  TCustomImageList* images = Images();
  int x = Rect.Left + 2;
  const auto drawImage = [&](TCustomImageList* List, int ImageIndex) {
    if (List && ImageIndex >= 0) List->Draw(canvas, x, Rect.Top + 2, ImageIndex);
  };
  // A separator's text is indented 8 pixels more; other entries advance past their picture.
  if (prop && prop->IsSeparator) {
    x += 8;
  } else if (prop && prop->Item && prop->IsToolBarButton) {
    const auto* button = static_cast<const TOxCustomToolBarButton*>(prop->Item.Get());
    // A toolbar button's own glyph comes first and advances by its width. Otherwise an image from
    // the toolbar's list is drawn with an 8-pixel gap, and with no image the space is still
    // reserved when the toolbar has a list.
    if (!button->Glyph()->Empty()) {
      canvas->Draw(x, Rect.Top + 2, button->Glyph());
      x += button->Glyph()->Width();
    } else if (button->ImageIndex() >= 0) {
      drawImage(images, prop->ImageIndex);
      if (images) x += images->Width() + 8;
    } else if (images) {
      x += images->Width() + 8;
    }
  } else if (prop && prop->Item && prop->IsGlowButton) {
    const auto* button = static_cast<const TOxCustomGlowButton*>(prop->Item.Get());
    if (!button->Picture()->Empty()) {
      canvas->Draw(x, Rect.Top + 2, button->Picture());
      x += button->Picture()->Width();
    } else if (button->ImageIndex() >= 0 && button->Images()) {
      drawImage(button->Images(), prop->ImageIndex);
      x += button->Images()->Width() + 8;
    }
  } else if (prop && prop->IsButton()) {
    drawImage(images, prop->ImageIndex);
    if (images) x += images->Width() + 8;
  }
  // With 16-pixel images and a rect starting at 0, a plain button's text starts at 2 + 24 + 8,
  // which is 34.
  x += 8;
  const int top = Rect.Top + (Rect.Height() - canvas->TextHeight("X")) / 2;
  canvas->TextOut(x, top, LstBxToolBarItems->Items()->Strings(Index));
}

// ---------------------------------------------------------------------------
// Operations

void TCustomizerForm::MoveEntry(int From, int To) {
  // Move shifts the entries in between, unlike SwapEntry's exchange of two: moving 4 to 0 pushes
  // entries 0 to 3 down by one.
  LstBxToolBarItems->Items()->Move(From, To);
  LstBxToolBarItems->SetItemIndex(To);
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::SwapEntry(int With) {
  const int selected = LstBxToolBarItems->ItemIndex();
  LstBxToolBarItems->Items()->Exchange(selected, With);
  LstBxToolBarItems->SetItemIndex(With);
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::TopButtonClick() {
  if (!FCustomizer) return;
  if (LstBxToolBarItems->ItemIndex() >= 0) MoveEntry(LstBxToolBarItems->ItemIndex(), 0);
}

void TCustomizerForm::BottomButtonClick() {
  if (!FCustomizer) return;
  const int last = LstBxToolBarItems->Items()->Count() - 1;
  if (LstBxToolBarItems->ItemIndex() >= 0) MoveEntry(LstBxToolBarItems->ItemIndex(), last);
}

void TCustomizerForm::UpButtonClick() {
  if (!FCustomizer) return;
  const int count = LstBxToolBarItems->Items()->Count();
  if (count == 0) return;
  const int selected = LstBxToolBarItems->ItemIndex();
  // With nothing selected, Up only selects the last entry and moves nothing.
  if (selected < 0) {
    LstBxToolBarItems->SetItemIndex(count - 1);
    UpdateButtons();
    return;
  }
  // The first entry wraps around: with 4 entries, Up on entry 0 exchanges it with entry 3.
  SwapEntry(selected == 0 ? count - 1 : selected - 1);
}

void TCustomizerForm::DownButtonClick() {
  if (!FCustomizer) return;
  const int count = LstBxToolBarItems->Items()->Count();
  if (count == 0) return;
  const int selected = LstBxToolBarItems->ItemIndex();
  if (selected < 0) {
    LstBxToolBarItems->SetItemIndex(0);
    UpdateButtons();
    return;
  }
  // The last entry wraps to the top: with 4 entries, Down on entry 3 exchanges it with entry 0.
  SwapEntry(selected == count - 1 ? 0 : selected + 1);
}

void TCustomizerForm::InsertEntry(const String& Text, TATBItemProp* Prop) {
  const int selected = LstBxToolBarItems->ItemIndex();
  const int count = LstBxToolBarItems->Items()->Count();
  // New entries go right after the selection, or at the end when nothing or the last entry is
  // selected. With 5 entries and entry 1 selected, they go at 2.
  const int at = selected < 0 || selected == count - 1 ? count : selected + 1;
  LstBxToolBarItems->Items()->InsertObject(at, Text, Prop);
  LstBxToolBarItems->SetItemIndex(at);
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::AddCommandEntry(bool GlowButton) {
  if (!FCustomizer) return;
  const int command = LstBxCommand->ItemIndex();
  if (command < 0) return;
  const String caption = LstBxCommand->Items()->Strings(command);
  TATBItemProp* prop = NewRecord();
  prop->SetIsToolBarButton(!GlowButton);
  prop->IsGlowButton = GlowButton;
  prop->CreatedByCustomizer = true;
  // "None", the icon box's last entry, is no image.
  const int icon = CmBxIcon->ItemIndex();
  // The icon box holds one entry per image with "None" last. With 10 images, entry 10 or no
  // selection gives -1, and entry 4 gives image 4.
  prop->ImageIndex = icon < CmBxIcon->Items()->Count() - 1 ? icon : -1;
  prop->ForceImage = true;
  prop->Caption = caption;
  prop->Hint = caption;
  // The command is stored by its index in the command list.
  prop->CommandId = command;
  // The other new entries' names are passed in, so adding the same command twice gives "Open" and
  // then "Open1", even though neither is on the toolbar yet.
  prop->Name = NewItemName(ToolBar(), caption, GlowButton ? "OxGlowButton" : "OxToolBarButton", NewEntryNames());
  InsertEntry(caption, prop);
}

std::vector<String> TCustomizerForm::NewEntryNames() const {
  std::vector<String> names;
  for (int i = 0; i < LstBxToolBarItems->Items()->Count(); ++i)
    if (const TATBItemProp* prop = Record(i); prop && !prop->Item) names.push_back(prop->Name);
  return names;
}

void TCustomizerForm::AddButtonClick() { AddCommandEntry(false); }

void TCustomizerForm::AddGlowButtonClick() { AddCommandEntry(true); }

void TCustomizerForm::SeparatorButtonClick() {
  if (!FCustomizer) return;
  TATBItemProp* prop = NewRecord();
  prop->SetIsSeparator(true);
  prop->CreatedByCustomizer = true;
  // The separator's caption is its generated name, since a separator has no text of its own.
  prop->Name = UniqueControlName(ToolBar(), "OxToolBarSeparator", NewEntryNames());
  prop->Caption = prop->Name;
  InsertEntry("Separator", prop);
}

void TCustomizerForm::DeleteButtonClick() {
  if (!FCustomizer) return;
  const int selected = LstBxToolBarItems->ItemIndex();
  if (selected < 0) return;
  // Only the entry is removed; its record stays in FRecords.
  LstBxToolBarItems->Items()->Delete(selected);
  const int count = LstBxToolBarItems->Items()->Count();
  // The entry that takes the deleted one's place is selected, or the new last one. An emptied list
  // selects -1.
  LstBxToolBarItems->SetItemIndex(selected < count ? selected : count - 1);
  SetModified();
  UpdateButtons();
}

// The question waits for the user while the program runs on. Only Yes
// clears: the question closed by its close box answers Cancel.
void TCustomizerForm::ClearButtonClick() {
  if (!FCustomizer) return;
  // FCustomizer is checked again because Notification may have let it go while the question was
  // waiting.
  if (MessageDlg("Are you sure that you want to clear ToolBar?", mtConfirmation, mbYesNo) != mrYes || !FCustomizer)
    return;
  LstBxToolBarItems->Items()->Clear();
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::CommandClick() {
  if (!FCustomizer) return;
  const int command = LstBxCommand->ItemIndex();
  if (command >= 0) {
    const int image = FCustomizer->Commands()->GetItem(command)->ItemIndex();
    // A command without an image selects "None", the last entry. An image index beyond the list
    // leaves the box as it was.
    const int entry = image >= 0 ? image : CmBxIcon->Items()->Count() - 1;
    if (entry < CmBxIcon->Items()->Count()) CmBxIcon->SetItemIndex(entry);
  }
  UpdateButtons();
}

void TCustomizerForm::ItemDragDrop(TObject* Source, int X, int Y) {
  if (!FCustomizer) return;
  if (Source == LstBxCommand) {
    // A command dropped on the list is inserted after the current selection, wherever it was
    // dropped.
    AddButtonClick();
    return;
  }
  if (Source != LstBxToolBarItems) return;
  // ItemAtPos with true answers -1 below the last entry, and such a drop moves nothing.
  const int target = LstBxToolBarItems->ItemAtPos(Point(X, Y), true);
  const int selected = LstBxToolBarItems->ItemIndex();
  if (target >= 0 && selected >= 0) MoveEntry(selected, target);
}

void TCustomizerForm::BtnEditClick() {
  if (!FCustomizer) return;
  const TButtonProperties& allowed = *FCustomizer->ButtonProperties();
  const TDialogSettings& texts = *FCustomizer->DialogSettings();
  TCusBtnForm edit(this);
  edit.SetCustomizer(FCustomizer);
  edit.LblBtnCaption->SetCaption(texts.ButtonEditCaptionLabel());
  edit.LblGlyph->SetCaption(texts.ButtonEditIconLabel());
  edit.ChkBtnVis->SetCaption(texts.ButtonEditVisibleCheck());
  edit.ChkBtnShowCap->SetCaption(texts.ButtonEditCaptionCheck());
  edit.LblBtnHint->SetCaption(texts.ButtonEditHintLabel());
  edit.SetCaption(texts.ButtonEditCaption());
  edit.CmBxGlyph->Items()->Clear();
  // The icon box is filled only when icons may be edited and the toolbar has images; otherwise it
  // stays empty.
  if (allowed.Glyph() && Images()) FillIconBox(edit.CmBxGlyph, Images());
  const int selected = LstBxToolBarItems->ItemIndex();
  TATBItemProp* prop = selected >= 0 ? Record(selected) : nullptr;
  if (prop) {
    edit.EdtBtnCaption->SetText(prop->Caption);
    edit.EdtBtnHint->SetText(prop->Hint);
    edit.ChkBtnShowCap->SetChecked(prop->ShowCaption);
    edit.ChkBtnVis->SetChecked(prop->Visible);
    // A designed glow button keeps its own image.
    const bool iconEditable = !(prop->IsGlowButton && prop->Item && !prop->CreatedByCustomizer);
    edit.CmBxGlyph->SetEnabled(iconEditable);
    // With the box cleared and disabled, no image can be chosen, and the code after the dialog
    // leaves the record's image alone.
    if (!iconEditable) edit.CmBxGlyph->Items()->Clear();
    else if (prop->ImageIndex >= 0 && prop->ImageIndex < edit.CmBxGlyph->Items()->Count())
      edit.CmBxGlyph->SetItemIndex(prop->ImageIndex);
  }
  edit.EdtBtnCaption->SetEnabled(allowed.Caption());
  edit.EdtBtnHint->SetVisible(allowed.Hint());
  edit.LblBtnHint->SetVisible(allowed.Hint());
  edit.CmBxGlyph->SetVisible(allowed.Glyph());
  edit.LblGlyph->SetVisible(allowed.Glyph());
  edit.ChkBtnShowCap->SetVisible(allowed.ShowCaption());
  edit.ChkBtnVis->SetVisible(allowed.Visible());
  // Without the show-caption box, the visible box takes the top spot.
  if (!allowed.ShowCaption() && allowed.Visible()) {
    edit.ChkBtnVis->SetTop(11);
    edit.ChkBtnVis->SetLeft(139);
  }
  edit.AlignFields();
  // The editor opens at a fixed point of this form, 75 by 120 from its client corner, converted to
  // screen coordinates.
  const TPoint at = ClientToScreen(Point(75, 120));
  edit.SetBounds(at.X, at.Y, edit.Width(), edit.Height());
  // The customizer, its toolbar, the item or a control of either dialog
  // may be gone by the time the edit is confirmed.
  if (edit.ShowModal() != mrOk || !FCustomizer || !edit.Customizer() || !prop || !prop->IsButton()) return;
  // The entry is looked up again by its record, since it may have moved or been removed while the
  // editor was showing. The record itself is still owned by FRecords.
  const int entry = LstBxToolBarItems->Items()->IndexOfObject(prop);
  if (entry < 0) return;
  prop->Caption = TOxToolBarCustomizer::TypedLayoutText(edit.EdtBtnCaption->Text(), prop->Caption);
  prop->Hint = TOxToolBarCustomizer::TypedLayoutText(edit.EdtBtnHint->Text(), prop->Hint);
  prop->Visible = edit.ChkBtnVis->Checked();
  prop->ShowCaption = edit.ChkBtnShowCap->Checked();
  // The image is taken only when icons may be edited and the box was enabled, so a designed glow
  // button keeps its image. ForceImage is set only on an actual change.
  if (FCustomizer->ButtonProperties()->Glyph() && edit.CmBxGlyph->Enabled()) {
    const int icon = edit.CmBxGlyph->ItemIndex();
    const int image = icon < edit.CmBxGlyph->Items()->Count() - 1 ? icon : -1;
    if (image != prop->ImageIndex) {
      prop->ForceImage = true;
      prop->ImageIndex = image;
    }
  }
  // The list lets go of the selection when an entry's text changes.
  LstBxToolBarItems->Items()->SetStrings(entry, prop->Caption);
  LstBxToolBarItems->SetItemIndex(entry);
  UpdateButtons();
  SetModified();
}

void TCustomizerForm::OkBitBtnClick() {
  // Saves before closing. SaveLayout writes nothing without a customizer or a layout file, and the
  // dialog still closes with OK.
  SaveLayout();
  SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------
// The customized layout

void TCustomizerForm::WriteButtonValues(TCustomIniFile& File, const String& Section, const String& Key,
                                        const TATBItemProp& Prop) const {
  const TButtonProperties& allowed = *FCustomizer->ButtonProperties();
  // Only the properties the customizer allows editing are written, each under the entry key with a
  // suffix, such as "Name3.ImageIndex".
  if (allowed.Glyph()) {
    File.WriteInteger(Section, Key + ".ImageIndex", Prop.ImageIndex);
    File.WriteBool(Section, Key + ".ForceImageIndex", Prop.ForceImage);
  }
  if (allowed.Visible()) File.WriteBool(Section, Key + ".Visible", Prop.Visible);
  if (allowed.ShowCaption()) File.WriteBool(Section, Key + ".ShowCaption", Prop.ShowCaption);
  if (allowed.Caption()) TOxToolBarCustomizer::WriteLayoutText(File, Section, Key + ".Caption", Prop.Caption);
  if (allowed.Hint()) TOxToolBarCustomizer::WriteLayoutText(File, Section, Key + ".Hint", Prop.Hint);
}

void TCustomizerForm::WriteEntry(TCustomIniFile& File, const String& Section, int Index) const {
  const String key = "Name" + IntToStr(Index);
  const TATBItemProp* prop = Record(Index);
  const auto write = [&](const String& Name, const String& Tag) {
    File.WriteString(Section, key, Name);
    File.WriteString(Section, key + ".ClassName", Tag);
  };
  if (!prop) {
    // An entry without a record is written by its list text, which is the item's name, with class
    // "-1".
    write(LstBxToolBarItems->Items()->Strings(Index), "-1");
  } else if (prop->IsSeparator) {
    write(prop->Item ? prop->Item->Name() : prop->Name, "OXTOOLBARSEPARATOR");
  } else {
    // A new button is named when it is added: its caption, which the user
    // may edit, need not make a valid name.
    const String tag = prop->IsGlowButton ? "OXCUSTOMGLOWBUTTON" : "OXTOOLBARBUTTON";
    write(prop->Item ? prop->Item->Name() : prop->Name, tag);
    // A command id is written only for new buttons and for ones the customizer made earlier;
    // designed buttons get none.
    if (!prop->Item || prop->CreatedByCustomizer) File.WriteInteger(Section, key + ".CommandID", prop->CommandId);
    WriteButtonValues(File, Section, key, *prop);
  }
}

void TCustomizerForm::SaveLayout() {
  if (!FCustomizer) return;
  const auto file = FCustomizer->OpenLayoutFile();
  if (!file) return;
  const String section = FCustomizer->CustomizedSection();
  // One rewrite of the file: the erased section and its new keys together.
  TIniUpdate batch(*file);
  // Erasing first means that keys of entries removed since the last save do not linger beyond the
  // new count.
  file->EraseSection(section);
  if (EdtCaption->Visible()) {
    const TOxToolBar* toolBar = FCustomizer->OxToolBar();
    const String typed = EdtCaption->Text();
    const String caption = TOxToolBarCustomizer::TypedLayoutText(typed, toolBar ? toolBar->Caption() : typed);
    TOxToolBarCustomizer::WriteLayoutText(*file, section, "ATBCaption", caption);
  }
  if (CmBxGlphPos->Visible()) file->WriteInteger(section, "GlyphPosition", CmBxGlphPos->ItemIndex());
  if (ChkLargeIcon->Visible()) file->WriteBool(section, "LargeIcon", ChkLargeIcon->Checked());
  const int count = LstBxToolBarItems->Items()->Count();
  // ToolBarItemCount tells how many NameN keys follow, numbered from 0 in list order.
  file->WriteInteger(section, "ToolBarItemCount", count);
  for (int i = 0; i < count; ++i) WriteEntry(*file, section, i);
  batch.Commit();
}
