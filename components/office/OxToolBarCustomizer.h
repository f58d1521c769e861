#pragma once
// The toolbar customizer: a non-visual component attached to one Office
// toolbar that lets the end user rearrange the toolbar's items in a dialog
// (move, add, delete and edit buttons, add separators and glow buttons for a
// list of commands, change the caption, glyph position and icon size). It
// keeps two layouts of the toolbar in an INI file: the designed one, written
// at every load so that the user can go back to it, and the customized one,
// written when the user confirms the dialog and applied at every load.

#include <functional>
#include <unordered_map>

#include "components/office/OxDbgList.h"
#include "components/office/OxOptionSelector.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/Controls.h"
#include "framework/core/Classes.h"
#include "framework/core/OwnedPart.h"

class TOxToolBar;
class TOxCustomToolBar;
class TCustomImageList;
class TCustomIniFile;
class TCustomizerForm;
class TLayoutSection;
class TItemsByName;

// One command the user can put on the toolbar. A button made for it is named
// after its caption, so every space of the caption becomes '_'.
class TATBCommand : public TCollectionItem {
  VORNAXIS_CLASS_INFO

public:
  using TCollectionItem::TCollectionItem;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value) { FItemIndex = Value; }
  TBasicAction* Action() const { return FAction; }
  // The customizer the command belongs to lets go of an action freed before it.
  void SetAction(TBasicAction* Value);
  void ForgetAction(const TComponent* Component) { FAction.Forget(Component); }
  // Becomes the OnClick of a button made for the command.
  TNotifyEvent OnExecute;
  // From another command its caption and OnExecute.
  void AssignFrom(const TPersistent* Source) override;

private:
  String FCaption;
  int FItemIndex = -1;
  TWeakRef<TBasicAction> FAction;
};

class TATBCommands : public TCollection {
public:
  explicit TATBCommands(TPersistent* AOwner);
  TATBCommand* GetItem(int Index) const { return static_cast<TATBCommand*>(Items(Index)); }
  TATBCommand* Add() { return static_cast<TATBCommand*>(TCollection::Add()); }
  // The component the commands belong to (the customizer), if any.
  TComponent* OwnerComponent() const { return dynamic_cast<TComponent*>(GetOwner()); }
};

// A settings record of named Boolean switches, copied whole by Assign.
template <class TSelf, int N>
class TSwitchRecord : public TPersistent {
public:
  void AssignFrom(const TPersistent* Source) override {
    if (const auto* other = dynamic_cast<const TSelf*>(Source)) {
      std::copy(std::begin(other->FSwitches), std::end(other->FSwitches), std::begin(FSwitches));
      return;
    }
    TPersistent::AssignFrom(Source);
  }

protected:
  explicit TSwitchRecord(std::initializer_list<bool> Defaults) { std::copy(Defaults.begin(), Defaults.end(), FSwitches); }
  bool FSwitches[N];
};

// Which properties of a toolbar item the user may edit and the layout stores.
class TButtonProperties : public TSwitchRecord<TButtonProperties, 5> {
  VORNAXIS_CLASS_INFO

public:
  TButtonProperties() : TSwitchRecord({true, true, false, true, true}) {}
  bool Caption() const { return FSwitches[0]; }
  void SetCaption(bool Value) { FSwitches[0] = Value; }
  bool ShowCaption() const { return FSwitches[1]; }
  void SetShowCaption(bool Value) { FSwitches[1] = Value; }
  bool Visible() const { return FSwitches[2]; }
  void SetVisible(bool Value) { FSwitches[2] = Value; }
  bool Hint() const { return FSwitches[3]; }
  void SetHint(bool Value) { FSwitches[3] = Value; }
  // The image index and the forced-image flag.
  bool Glyph() const { return FSwitches[4]; }
  void SetGlyph(bool Value) { FSwitches[4] = Value; }
  // Whether any property may be edited.
  bool AnyOn() const { return std::find(std::begin(FSwitches), std::end(FSwitches), true) != std::end(FSwitches); }
};

// Which operations the dialog offers.
class TCustomizedOptions : public TSwitchRecord<TCustomizedOptions, 5> {
  VORNAXIS_CLASS_INFO

public:
  TCustomizedOptions() : TSwitchRecord({true, true, true, false, true}) {}
  bool AddButton() const { return FSwitches[0]; }
  void SetAddButton(bool Value) { FSwitches[0] = Value; }
  bool ReOrder() const { return FSwitches[1]; }
  void SetReOrder(bool Value) { FSwitches[1] = Value; }
  bool Delete() const { return FSwitches[2]; }
  void SetDelete(bool Value) { FSwitches[2] = Value; }
  bool DeleteAll() const { return FSwitches[3]; }
  void SetDeleteAll(bool Value) { FSwitches[3] = Value; }
  bool AddSeparator() const { return FSwitches[4]; }
  void SetAddSeparator(bool Value) { FSwitches[4] = Value; }
};

// The texts and switches of the two dialogs.
class TDialogSettings : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  TDialogSettings();
  // The texts and switches but EditGlyph and Customize.
  void AssignFrom(const TPersistent* Source) override;

  enum TText {
    dtCaption, dtToolBarLabel, dtCommandLabel, dtCaptionLabel, dtGlyphPosLabel, dtLargeIconCheck, dtTopHint,
    dtUpHint, dtDownHint, dtBottomHint, dtAddHint, dtAddSeparatorHint, dtDeleteHint, dtDeleteAllHint, dtEditHint,
    dtButtonEditCaption, dtButtonEditCaptionLabel, dtButtonEditHintLabel, dtButtonEditIconLabel,
    dtButtonEditCaptionCheck, dtButtonEditVisibleCheck, dtCustomize, dtTextCount
  };
  const String& Text(TText Which) const { return FTexts[Which]; }
  void SetText(TText Which, const String& Value) { FTexts[Which] = Value; }

  const String& Caption() const { return FTexts[dtCaption]; }
  void SetCaption(const String& Value) { SetText(dtCaption, Value); }
  const String& ToolBarLabel() const { return FTexts[dtToolBarLabel]; }
  void SetToolBarLabel(const String& Value) { SetText(dtToolBarLabel, Value); }
  const String& CommandLabel() const { return FTexts[dtCommandLabel]; }
  void SetCommandLabel(const String& Value) { SetText(dtCommandLabel, Value); }
  const String& CaptionLabel() const { return FTexts[dtCaptionLabel]; }
  void SetCaptionLabel(const String& Value) { SetText(dtCaptionLabel, Value); }
  const String& GlyphPosLabel() const { return FTexts[dtGlyphPosLabel]; }
  void SetGlyphPosLabel(const String& Value) { SetText(dtGlyphPosLabel, Value); }
  const String& LargeIconCheck() const { return FTexts[dtLargeIconCheck]; }
  void SetLargeIconCheck(const String& Value) { SetText(dtLargeIconCheck, Value); }
  const String& TopHint() const { return FTexts[dtTopHint]; }
  void SetTopHint(const String& Value) { SetText(dtTopHint, Value); }
  const String& UpHint() const { return FTexts[dtUpHint]; }
  void SetUpHint(const String& Value) { SetText(dtUpHint, Value); }
  const String& DownHint() const { return FTexts[dtDownHint]; }
  void SetDownHint(const String& Value) { SetText(dtDownHint, Value); }
  const String& BottomHint() const { return FTexts[dtBottomHint]; }
  void SetBottomHint(const String& Value) { SetText(dtBottomHint, Value); }
  const String& AddHint() const { return FTexts[dtAddHint]; }
  void SetAddHint(const String& Value) { SetText(dtAddHint, Value); }
  const String& AddSeparatorHint() const { return FTexts[dtAddSeparatorHint]; }
  void SetAddSeparatorHint(const String& Value) { SetText(dtAddSeparatorHint, Value); }
  const String& DeleteHint() const { return FTexts[dtDeleteHint]; }
  void SetDeleteHint(const String& Value) { SetText(dtDeleteHint, Value); }
  const String& DeleteAllHint() const { return FTexts[dtDeleteAllHint]; }
  void SetDeleteAllHint(const String& Value) { SetText(dtDeleteAllHint, Value); }
  const String& EditHint() const { return FTexts[dtEditHint]; }
  void SetEditHint(const String& Value) { SetText(dtEditHint, Value); }
  const String& ButtonEditCaption() const { return FTexts[dtButtonEditCaption]; }
  void SetButtonEditCaption(const String& Value) { SetText(dtButtonEditCaption, Value); }
  const String& ButtonEditCaptionLabel() const { return FTexts[dtButtonEditCaptionLabel]; }
  void SetButtonEditCaptionLabel(const String& Value) { SetText(dtButtonEditCaptionLabel, Value); }
  const String& ButtonEditHintLabel() const { return FTexts[dtButtonEditHintLabel]; }
  void SetButtonEditHintLabel(const String& Value) { SetText(dtButtonEditHintLabel, Value); }
  const String& ButtonEditIconLabel() const { return FTexts[dtButtonEditIconLabel]; }
  void SetButtonEditIconLabel(const String& Value) { SetText(dtButtonEditIconLabel, Value); }
  const String& ButtonEditCaptionCheck() const { return FTexts[dtButtonEditCaptionCheck]; }
  void SetButtonEditCaptionCheck(const String& Value) { SetText(dtButtonEditCaptionCheck, Value); }
  const String& ButtonEditVisibleCheck() const { return FTexts[dtButtonEditVisibleCheck]; }
  void SetButtonEditVisibleCheck(const String& Value) { SetText(dtButtonEditVisibleCheck, Value); }
  const String& Customize() const { return FTexts[dtCustomize]; }
  void SetCustomize(const String& Value) { SetText(dtCustomize, Value); }

  bool EditCaption() const { return FEditCaption; }
  void SetEditCaption(bool Value) { FEditCaption = Value; }
  bool EditGlyphPosition() const { return FEditGlyphPosition; }
  void SetEditGlyphPosition(bool Value) { FEditGlyphPosition = Value; }
  // The large icon choice is offered (it needs LargeImages) and kept.
  bool LargeIcon() const { return FLargeIcon; }
  void SetLargeIcon(bool Value) { FLargeIcon = Value; }
  bool EditGlyph() const { return FEditGlyph; }
  void SetEditGlyph(bool Value) { FEditGlyph = Value; }

private:
  String FTexts[dtTextCount];
  bool FEditCaption = true;
  bool FEditGlyphPosition = true;
  bool FLargeIcon = false;
  bool FEditGlyph = true;
};

using TCustomizerCanShowEvent = std::function<void(TObject* Sender, int& X, int& Y, bool& CanShow)>;

class TOxToolBarCustomizer : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxToolBarCustomizer(TComponent* AOwner);
  ~TOxToolBarCustomizer() override;

  TOxToolBar* OxToolBar() const { return FOxToolBar; }
  // Leaves the previous toolbar (when it still names this customizer) and
  // attaches to the new one.
  void SetOxToolBar(TOxToolBar* Value);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* Value);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* Value);
  TATBCommands* Commands() const { return FCommands.Get(); }
  void SetCommands(const TATBCommands* Value) { FCommands->Assign(Value); }
  // Off: nothing is kept in files.
  bool EnablePersistence() const { return FEnablePersistence; }
  void SetEnablePersistence(bool Value) { FEnablePersistence = Value; }
  // Relative to the current folder unless absolute; "\" separates folders too.
  static constexpr const char* DefaultFileName = ".\\untitled.ini";
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& Value) { FFileName = Value; }
  TButtonProperties* ButtonProperties() const { return FButtonProperties.Get(); }
  void SetButtonProperties(const TButtonProperties* Value) { FButtonProperties->Assign(Value); }
  TDialogSettings* DialogSettings() const { return FDialogSettings.Get(); }
  void SetDialogSettings(const TDialogSettings* Value) { FDialogSettings->Assign(Value); }
  TCustomizedOptions* Options() const { return FOptions.Get(); }
  void SetOptions(const TCustomizedOptions* Value) { FOptions->Assign(Value); }

  TNotifyEvent OnBeforeDisplay;
  TNotifyEvent OnAfterPost;
  TCustomizerCanShowEvent OnCanShow;

  // Runs the dialog for the attached toolbar; nothing without one.
  void Execute();
  // Writes the designed layout into the reset section.
  void SaveOriginalLayout();
  // Applies the customized section. A layout file that cannot be read
  // raises (CheckLayoutFile) and changes nothing.
  void LoadLayout();
  // Restores the designed layout and erases the customized section; a file
  // that cannot be read raises as LoadLayout does.
  void ResetLayout();
  // The first item of the attached toolbar named Name, without case; none
  // for an empty name, no match or no toolbar.
  TControl* FindItem(const String& Name) const;

  // The section names of the two layouts.
  String CustomizedSection() const { return Name(); }
  String ResetSection() const { return Name() + "Org"; }
  // Whether the layouts are kept in a file at all (the dialog's test).
  bool PersistenceInUse() const { return FEnablePersistence && !FFileName.empty(); }
  // The layout file; null while persistence is not in use.
  std::unique_ptr<TCustomIniFile> OpenLayoutFile() const;
  // Raises EFOpenError with the reason when the layout file is there but
  // cannot be read (a pipe, a folder, a file past the bound of a text read):
  // it may hold the user's layout, which must be neither taken for empty nor
  // written over. A missing file is an empty layout.
  void CheckLayoutFile() const;
  // Items the applied layout took off the toolbar, kept for a reset.
  const TDbgList<TControl>& RemovedItems() const { return FRemovedItems; }
  // The kind tag a layout file stores for an item.
  static String ClassTag(const TControl* Item);
  // Writes a caption or hint into a layout section. A text the file cannot
  // hold as it is (a line break, blanks at either end, which reading drops)
  // leaves no key: applying the layout then keeps the text the item has,
  // where a key written would have failed the whole save or changed it.
  static void WriteLayoutText(TCustomIniFile& File, const String& Section, const String& Key, const String& Value);
  // A caption or hint the user typed in the dialogs, as the layout keeps
  // it: without blanks at its ends, which the file cannot hold; a text left
  // as it was (Before) stays whole.
  static String TypedLayoutText(const String& Typed, const String& Before);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void DoBeforeDisplay();
  virtual void DoAfterPost();
  virtual void DoCanShow(int& X, int& Y, bool& CanShow);

private:
  bool LayoutInUse() const;
  // A section of the layout file as it is now, read once: applying a
  // layout reads many keys. A file that cannot be read raises (above).
  TLayoutSection ReadLayoutSection(const String& Section) const;
  // Writes a designed text into the reset section; one the file cannot
  // hold is kept here instead, for a reset in this run.
  void SaveDesignedText(TCustomIniFile& File, const String& Key, const String& Value);
  // The designed text of a reset key: kept here, else the file's, else Current.
  String DesignedText(const TLayoutSection& Layout, const String& Key, const String& Current) const;
  // Where the dialog opens: under the toolbar's far end, inside the work area.
  TPoint DialogPosition(const TSize& Size) const;
  TControl* CreateItem(const String& ClassName, const String& Name, int CommandID);
  void GiveCommand(TControl* Item, int CommandID) const;
  // Both answer whether this customizer and the item still live.
  bool ReadItemProperties(const TLayoutSection& Layout, const String& Key, TControl* Item) const;
  bool ReadResetProperties(const TLayoutSection& Layout, const String& Key, TControl* Item) const;
  void OrderItems(const TDbgList<TControl>& Collected, int GlyphPosition, bool GlyphToGlowButtons);
  // Takes every item after the Kept first ones off the toolbar: into the
  // removed list, or freed when the customizer made it and Free is set.
  void TakeOffAfter(int Kept, bool FreeCreated);
  // An item an earlier layout took off (found in Removed, which forgets it),
  // put back on the toolbar; null when none has the name.
  TControl* BringBackRemoved(TItemsByName& Removed, const String& Name);
  // Puts every item a layout took off back on the toolbar, at its end.
  void PutBackRemoved();
  void ApplyIcons(int LargeIcon);
  void Detach();

  TWeakRef<TOxToolBar> FOxToolBar;
  TWeakRef<TCustomImageList> FLargeImages;
  TWeakRef<TCustomImageList> FSmallImages;
  TSolePart<TATBCommands> FCommands;
  bool FEnablePersistence = true;
  String FFileName = DefaultFileName;
  TSolePart<TButtonProperties> FButtonProperties;
  TSolePart<TDialogSettings> FDialogSettings;
  TSolePart<TCustomizedOptions> FOptions;
  TDbgList<TControl> FRemovedItems;
  // The items this customizer made from a layout (the only ones a reset frees).
  TDbgList<TControl> FCreatedItems;
  // The designed texts the layout file cannot hold, by their reset keys.
  std::unordered_map<String, String> FDesignedTexts;
};

// The "Customize" entry of a toolbar's option selector window.
class TCustomizeOption : public TOptionSelectorPanel {
public:
  explicit TCustomizeOption(TComponent* AOwner);
  const String& Text() const { return FText; }
  void SetText(const String& Value) { FText = Value; }
  // Height 25; the text's width plus the margins and 12.
  void UpdateSize();
  TRect ItemRect() const;
  bool Highlighted() const { return FHighlighted; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(TMessage& Message) override;

private:
  void SetHighlighted(bool Value);
  bool InItem(int X, int Y) const;
  String FText;
  bool FHighlighted = false;
};

// The text of a toolbar's "Customize" entry.
String CustomizeOptionText(const TOxCustomToolBar* ToolBar);
