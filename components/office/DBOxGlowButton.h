#pragma once
// A glow button that is one button of a data-set navigator: bound to a data
// source it moves to the first, previous, next or last record, inserts,
// appends, deletes, edits, posts, cancels or refreshes, asks first when told
// to, enables itself from the data set's state and shows a built-in glyph
// for its operation.

#include <functional>
#include <memory>

#include "components/office/OxGlowButton.h"
#include "framework/core/Db.h"
#include "framework/core/EnumSet.h"
#include "framework/core/MessageDialogs.h"

enum class TDBGlowButtonType {
  dbCustom, dbFirst, dbPrior, dbNext, dbLast, dbInsert, dbAppend, dbDelete, dbEdit, dbPost, dbCancel, dbRefresh
};
// The data-set states that disable a button; with drEvent OnGetEnabled has
// the last word.
enum class TDBBDisableControl { drBOF, drEOF, drReadonly, drNotEditing, drEditing, drEmpty, drEvent };
using TDBBDisableControls = TEnumSet<TDBBDisableControl>;

using TBeforeActionEvent = std::function<void(TObject* Sender, bool& DoAction)>;
using TAfterActionEvent = std::function<void(TObject* Sender, bool& ShowException)>;
using TGetConfirmEvent =
    std::function<void(TObject* Sender, String& Question, TMsgDlgButtons& Buttons, int& HelpCtx)>;
using TGetEnabledEvent = std::function<void(TObject* Sender, bool& Enabled)>;

// The button's tie to its data source: tells it when editing starts or
// ends, when the records or the position change and when the set opens or
// closes.
class TDBGlowButtonDataLink : public TDataLink {
public:
  std::function<void()> OnEditingChanged, OnDataSetChanged, OnActiveChanged;

protected:
  void EditingChanged() override;
  void DataSetChanged() override;
  void ActiveChanged() override;
};

class TDBOxGlowButton : public TOxCustomGlowButton {
  VORNAXIS_CLASS_INFO

public:
  explicit TDBOxGlowButton(TComponent* AOwner);
  ~TDBOxGlowButton() override;

  bool AutoDisable() const { return FAutoDisable; }
  void SetAutoDisable(bool Value) { FAutoDisable = Value; }
  bool ConfirmAction() const { return FConfirmAction; }
  void SetConfirmAction(bool Value) { FConfirmAction = Value; }
  const String& ConfirmActionString() const { return FConfirmActionString; }
  void SetConfirmActionString(const String& Value) { FConfirmActionString = Value; }
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* Value);
  TDBGlowButtonType DBButtonType() const { return FDBButtonType; }
  // Loads the type's glyph and disabling states; dbDelete asks "Delete
  // record?" unless another question is set.
  void SetDBButtonType(TDBGlowButtonType Value);
  TDBBDisableControls DisableControl() const { return FDisableControl; }
  void SetDisableControl(TDBBDisableControls Value) { FDisableControl = Value; }

  // The glow button's click, then the data-set operation.
  void Click() override;

  TBeforeActionEvent OnBeforeAction;
  TAfterActionEvent OnAfterAction;
  TGetConfirmEvent OnGetConfirm;
  TGetEnabledEvent OnGetEnabled;
  TNotifyEvent OnEnabledChanged;

protected:
  virtual void DoBeforeAction(bool& DoAction);
  // The question to ask (empty: none), its buttons and help context.
  virtual void GetConfirmation(String& Question, TMsgDlgButtons& Buttons, int& HelpCtx);
  virtual bool IsActionConfirmed();
  virtual void DoAction();
  // Enables the button when the data set's state has none of DisableControl.
  virtual void UpdateEnabledState();
  // Loads the built-in glyph of the type into the internal image list.
  virtual void UpdateGlyph();

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMEnabledChanged(TMessage& Message) override;

private:
  void DataChanged() { UpdateEnabledState(); }
  void RunDataSetOperation(TDataSet* DataSet);

  std::unique_ptr<TDBGlowButtonDataLink> FDataLink;
  bool FUpdating = false;
  bool FAutoDisable = true;
  bool FConfirmAction = false;
  String FConfirmActionString;
  TDBGlowButtonType FDBButtonType = TDBGlowButtonType::dbCustom;
  TDBBDisableControls FDisableControl;
};
