#pragma once
// The customize dialog of the toolbar customizer: the toolbar's items and the
// available commands side by side, buttons to reorder, add, delete and edit
// items, and the toolbar's caption, glyph position and icon size. Confirmed,
// it writes the customized layout section that the customizer then applies.

#include <memory>
#include <vector>

#include "framework/controls/Buttons.h"
#include "framework/controls/Forms.h"
#include "framework/controls/StdCombo.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdEdits.h"
#include "framework/controls/StdLists.h"

class TOxToolBarCustomizer;
class TOxCustomToolBar;
class TCustomIniFile;

// The record behind an entry of the item list: the item it stands for (none
// for an entry added in the dialog) and the values the dialog edits.
class TATBItemProp : public TObject {
public:
  // Reads null from the moment the item starts going.
  TWeakRef<TControl> Item;
  bool CreatedByCustomizer = false;
  bool IsSeparator = false;
  bool IsToolBarButton = false;
  int ImageIndex = -1;
  String Caption;
  bool ShowCaption = false;
  String Hint;
  bool Visible = true;
  int CommandId = -1;
  bool ForceImage = false;
  bool IsGlowButton = false;
  // The component name an item added in the dialog takes on the toolbar.
  String Name;

  void SetIsToolBarButton(bool Value) { IsToolBarButton = Value; }
  void SetIsSeparator(bool Value) { IsSeparator = Value; }
  // A toolbar button or glow button, existing or added in the dialog.
  bool IsButton() const { return IsToolBarButton || IsGlowButton; }
};

// Base name + n for the first n from 1 that no control of the toolbar has
// (without case), nor any of the Taken names, nor a component the toolbar
// owns or an item its customizer took off it.
String UniqueControlName(const TOxCustomToolBar* ToolBar, const String& BaseName,
                         const std::vector<String>& Taken = {});
// The component name of an item added for a command of that caption: the
// caption's letters, digits and '_' ('&' marks and other signs left out,
// a space as '_'), after a '_' when it would start with a digit, else the
// base name; numbered as UniqueControlName numbers when it is in use.
String NewItemName(const TOxCustomToolBar* ToolBar, const String& Caption, const String& BaseName,
                   const std::vector<String>& Taken);

class TCustomizerForm : public TForm {
public:
  explicit TCustomizerForm(TComponent* AOwner);
  ~TCustomizerForm() override;

  // None once the customizer or its toolbar is freed: the dialog then
  // closes, as there is nothing left to customize.
  TOxToolBarCustomizer* Customizer() const { return FCustomizer; }
  void SetCustomizer(TOxToolBarCustomizer* Value);
  bool Modified() const { return FModified; }
  // Sets the modified flag unless the dialog is still loading.
  void SetModified();

  // Takes the texts and switches of the customizer's dialog settings and
  // offers the operations its options allow.
  void ApplyDialogSettings();
  void LoadToolBarItems();
  // Offers the operations the customizer's options allow (after loading).
  void ApplyOptions();
  void SetCaptionEditVisible(bool Value);
  void SetGlyphPositionVisible(bool Value);
  void ArrangeOptions();
  void UpdateButtons();
  // Writes the customized layout section from the entries.
  void SaveLayout();

  // The record of an entry (null for a control the customizer cannot edit).
  TATBItemProp* Record(int Index) const;

  // The dialog's operations, as its buttons and lists run them.
  void TopButtonClick();
  void UpButtonClick();
  void DownButtonClick();
  void BottomButtonClick();
  void AddButtonClick();
  void AddGlowButtonClick();
  void SeparatorButtonClick();
  void DeleteButtonClick();
  void ClearButtonClick();
  void BtnEditClick();
  void CommandClick();
  void ItemDragDrop(TObject* Source, int X, int Y);
  void OkBitBtnClick();

  // The dialog's own controls. A handler of the program may free one while
  // the dialog shows: the dialog then lets its customizer go and closes as
  // cancelled, and its operations do nothing.
  TWeakRef<TGroupBox> GroupBox1;
  TWeakRef<TLabel> LblToolbarItems;
  TWeakRef<TLabel> LblCommands;
  TWeakRef<TListBox> LstBxToolBarItems;
  TWeakRef<TSpeedButton> TopButton;
  TWeakRef<TSpeedButton> UpButton;
  TWeakRef<TSpeedButton> DownButton;
  TWeakRef<TSpeedButton> BottomButton;
  TWeakRef<TSpeedButton> AddButton;
  TWeakRef<TSpeedButton> AddGlowButton;
  TWeakRef<TSpeedButton> SeparatorButton;
  TWeakRef<TSpeedButton> DeleteButton;
  TWeakRef<TSpeedButton> ClearButton;
  TWeakRef<TSpeedButton> BtnEdit;
  TWeakRef<TListBox> LstBxCommand;
  TWeakRef<TComboBox> CmBxIcon;
  TWeakRef<TGroupBox> GroupBox2;
  TWeakRef<TLabel> LblCaption;
  TWeakRef<TEdit> EdtCaption;
  TWeakRef<TLabel> LblGlphPos;
  TWeakRef<TComboBox> CmBxGlphPos;
  TWeakRef<TCheckBox> ChkLargeIcon;
  TWeakRef<TButton> BtnOk;
  TWeakRef<TButton> BtnCancel;
  TWeakRef<TButton> BtnReset;

protected:
  // An item freed while the dialog shows leaves the list; a control of the
  // dialog freed ends it.
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void CreateComponents();
  // Whether every control of the dialog lives.
  bool Whole() const;
  TSpeedButton* NewSpeedButton(int Top, const String& Hint, int GlyphKind, void (TCustomizerForm::*Click)());
  TOxCustomToolBar* ToolBar() const;
  TCustomImageList* Images() const;
  TATBItemProp* NewRecord();
  void AddItemEntry(TControl* Item);
  void InsertEntry(const String& Text, TATBItemProp* Prop);
  void AddCommandEntry(bool GlowButton);
  // The names the entries added in the dialog take.
  std::vector<String> NewEntryNames() const;
  void MoveEntry(int From, int To);
  void SwapEntry(int With);
  void DrawItemEntry(int Index, const TRect& Rect);
  void WriteEntry(TCustomIniFile& File, const String& Section, int Index) const;
  void WriteButtonValues(TCustomIniFile& File, const String& Section, const String& Key,
                         const TATBItemProp& Prop) const;

  TWeakRef<TOxToolBarCustomizer> FCustomizer;
  // The customizer's toolbar, watched apart: the customizer forgets it when
  // it is freed, perhaps before the dialog hears of it.
  TWeakRef<TOxCustomToolBar> FToolBar;
  bool FModified = false;
  bool FLoading = true;
  bool FItemEditing = false;
  std::vector<std::unique_ptr<TATBItemProp>> FRecords;
};

// The modal result of the dialog's Reset button.
constexpr TModalResult mrCustomizerReset = 9;
