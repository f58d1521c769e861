/*
 * A data-aware glow button: its type picks an operation that a click runs on the data set of its
 * data source, after an optional confirmation and OnBeforeAction, with OnAfterAction told of
 * success or failure. Its data link turns the data set's editing, data and active notices into
 * DataChanged calls. UpdateEnabledState enables the button only when none of its DisableControl
 * states hold for the data set, then UpdateGlyph loads the type's built-in glyph, or its disabled
 * form, into an internal image list unless the program gives images. Many handlers may free the
 * button, so each step is followed by a live check.
 */
#include "components/office/DBOxGlowButton.h"

#include <optional>

#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/Resources.h"

namespace {

using D = TDBBDisableControl;
using T = TDBGlowButtonType;

// The states that disable a button of the type; none for dbCustom, which
// keeps what it has.
std::optional<TDBBDisableControls> DefaultDisableControl(TDBGlowButtonType Type) {
  // For example, dbNext gets drEOF, drEditing and drEmpty, so a Next button is off on the last
  // record, while editing or on an empty data set.
  switch (Type) {
    case T::dbFirst:
    case T::dbPrior: return TDBBDisableControls{D::drBOF, D::drEditing, D::drEmpty};
    case T::dbNext:
    case T::dbLast: return TDBBDisableControls{D::drEOF, D::drEditing, D::drEmpty};
    case T::dbInsert:
    case T::dbAppend: return TDBBDisableControls{D::drReadonly, D::drEditing};
    case T::dbDelete:
    case T::dbEdit: return TDBBDisableControls{D::drReadonly, D::drEditing, D::drEmpty};
    case T::dbPost:
    case T::dbCancel: return TDBBDisableControls{D::drNotEditing};
    case T::dbRefresh: return TDBBDisableControls{D::drEditing};
    default: return std::nullopt;
  }
}

// The name of the type's built-in glyph; the disabled one ends in "D".
String GlyphResourceName(TDBGlowButtonType Type) {
  // Indexed by the type's ordinal in the enumeration order of the DBButtonType names: index 0 is
  // dbCustom, which UpdateGlyph never loads, and dbInsert and dbAppend (5 and 6) share one glyph.
  static const char* const names[] = {"",           "DBIMGFIRST",  "DBIMGPRIOR", "DBIMGNEXT",
                                      "DBIMGLAST",  "DBIMGINSERT", "DBIMGINSERT", "DBIMGDELETE",
                                      "DBIMGEDIT",  "DBIMGPOST",   "DBIMGCANCEL", "DBIMGREFRESH"};
  return names[static_cast<int>(Type)];
}

// Where the data set stands, in the terms of DisableControl.
TDBBDisableControls DataSetStates(const TDBGlowButtonDataLink& Link) {
  // Not checked for null: UpdateEnabledState calls this only while the link is active.
  const TDataSet* dataSet = Link.DataSet();
  TDBBDisableControls states;
  if (dataSet->Bof()) states.Include(D::drBOF);
  if (dataSet->Eof()) states.Include(D::drEOF);
  if (!dataSet->CanModify()) states.Include(D::drReadonly);
  // Empty means both ends at once, as a data set with no records stands.
  if (dataSet->Bof() && dataSet->Eof()) states.Include(D::drEmpty);
  // Exactly one of the two editing states is always in, so a set holding drNotEditing, as dbPost
  // and dbCancel have, disables outside editing.
  states.Include(Link.Editing() ? D::drEditing : D::drNotEditing);
  return states;
}

}  // namespace

// ---------------------------------------------------------------------------
// Data link

void TDBGlowButtonDataLink::EditingChanged() {
  // The handlers are set in the constructor; an unset one is not called.
  Fire(OnEditingChanged);
}

void TDBGlowButtonDataLink::DataSetChanged() {
  Fire(OnDataSetChanged);
}

void TDBGlowButtonDataLink::ActiveChanged() {
  Fire(OnActiveChanged);
}

// ---------------------------------------------------------------------------
// Button

TDBOxGlowButton::TDBOxGlowButton(TComponent* AOwner)
    : TOxCustomGlowButton(AOwner), FDataLink(std::make_unique<TDBGlowButtonDataLink>()) {
  // All three link notices take the same path.
  FDataLink->OnEditingChanged = [this] { DataChanged(); };
  FDataLink->OnDataSetChanged = [this] { DataChanged(); };
  FDataLink->OnActiveChanged = [this] { DataChanged(); };
}

// It counts as gone before letting its data go: the link's notice does not
// reach its handlers.
TDBOxGlowButton::~TDBOxGlowButton() {
  Destroying();
  FDataLink->SetDataSource(nullptr);
}

// The link's notice that the data went active or inactive runs the
// button's handlers, which may free it: the free notices are settled first.
void TDBOxGlowButton::SetDataSource(TDataSource* Value) {
  // The free notice moves to the new source, so Notification can clear the link if that source is
  // freed.
  if (TDataSource* old = DataSource(); old && old != Value) old->RemoveFreeNotification(this);
  if (Value) Value->FreeNotification(this);
  const TLiveGuard alive(this);
  FDataLink->SetDataSource(Value);
  // While loading, Loaded runs the update instead.
  if (alive && !IsLoading()) UpdateEnabledState();
}

void TDBOxGlowButton::SetDBButtonType(TDBGlowButtonType Value) {
  if (FDBButtonType == Value) return;
  // The delete question is filled in only when none was set; ConfirmAction must still be on for it
  // to be asked.
  if (Value == T::dbDelete && FConfirmActionString.empty()) FConfirmActionString = SDeleteRecordQuestion;
  FDBButtonType = Value;
  // While loading or reading, Loaded loads the glyph instead.
  if (!IsLoading() && !ComponentState().Contains(TComponentStateFlag::csReading)) UpdateGlyph();
  // dbCustom keeps the states it had.
  if (const auto defaults = DefaultDisableControl(Value)) FDisableControl = *defaults;
}

void TDBOxGlowButton::Click() {
  // DoAction follows the base click only if the button outlived it.
  const TLiveGuard alive(this);
  TOxCustomGlowButton::Click();
  if (alive) DoAction();
}

void TDBOxGlowButton::DoBeforeAction(bool& DoAction) {
  // At design time doAction stays as the caller set it.
  if (ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  Fire(OnBeforeAction, this, DoAction);
}

void TDBOxGlowButton::GetConfirmation(String& Question, TMsgDlgButtons& Buttons, int& HelpCtx) {
  // Cleared first, so with ConfirmAction off no dialog is shown.
  Question.clear();
  if (!FConfirmAction) return;
  Question = FConfirmActionString;
  Buttons = mbOKCancel;
  HelpCtx = 0;
  // OnGetConfirm may change the question, buttons and help context; leaving the question empty
  // skips the dialog.
  Fire(OnGetConfirm, this, Question, Buttons, HelpCtx);
}

bool TDBOxGlowButton::IsActionConfirmed() {
  String question;
  TMsgDlgButtons buttons = mbOKCancel;
  int helpCtx = 0;
  const TLiveGuard alive(this);
  GetConfirmation(question, buttons, helpCtx);
  if (!alive) return false;
  if (question.empty()) return true;
  const TModalResult answer = MessageDlg(question, mtConfirmation, buttons, helpCtx);
  // Only OK or Yes confirm; Cancel, No or closing the dialog refuse.
  return answer == mrOk || answer == mrYes;
}

void TDBOxGlowButton::RunDataSetOperation(TDataSet* DataSet) {
  switch (FDBButtonType) {
    case T::dbFirst: DataSet->First(); break;
    case T::dbPrior: DataSet->Prior(); break;
    case T::dbNext: DataSet->Next(); break;
    case T::dbLast: DataSet->Last(); break;
    case T::dbInsert: DataSet->Insert(); break;
    case T::dbAppend: DataSet->Append(); break;
    case T::dbDelete: DataSet->Delete(); break;
    case T::dbEdit: DataSet->Edit(); break;
    case T::dbPost: DataSet->Post(); break;
    case T::dbCancel: DataSet->Cancel(); break;
    case T::dbRefresh: DataSet->Refresh(); break;
    case T::dbCustom: break;
  }
}

// A failing operation is offered to OnAfterAction, which may keep it quiet.
// The handlers and the question may each free the button.
void TDBOxGlowButton::DoAction() {
  const TLiveGuard alive(this);
  if (!IsActionConfirmed() || !alive) return;
  // dbCustom starts with false; OnBeforeAction may set it true, which runs no operation but still
  // fires OnAfterAction afterwards.
  bool doAction = FDBButtonType != T::dbCustom;
  try {
    DoBeforeAction(doAction);
    if (!alive) return;
    // With no data source or an inactive data set nothing runs, yet OnAfterAction still fires as
    // for a success.
    if (doAction && DataSource() && DataSource()->State() != TDataSetState::dsInactive)
      RunDataSetOperation(DataSource()->DataSet());
  } catch (...) {
    // Left true, the failure is raised again; OnAfterAction setting it false swallows it. A freed
    // button always raises it again.
    bool showException = true;
    if (alive && OnAfterAction) Fire(OnAfterAction, this, showException);
    if (showException) throw;
    return;
  }
  if (!alive || !doAction || !OnAfterAction) return;
  // On success the handler gets false.
  bool showException = false;
  Fire(OnAfterAction, this, showException);
}

void TDBOxGlowButton::UpdateEnabledState() {
  if (ComponentState().Contains(TComponentStateFlag::csDesigning) || IsDestroying() || !FAutoDisable) return;
  // OnGetEnabled, OnExit (a focused button disabled loses the focus) and
  // OnEnabledChanged may free the button.
  const TLiveGuard alive(this);
  // Marks the update so the CMEnabledChanged that SetEnabled causes does not start another one.
  const TLiveFlag updating(this, FUpdating);
  const bool wasEnabled = Enabled();
  // An inactive link leaves the button disabled.
  bool enabled = false;
  if (FDataLink->Active()) {
    TDBBDisableControls disabling = FDisableControl;
    // drEvent is no data set state; it only asks OnGetEnabled.
    disabling.Exclude(D::drEvent);
    // Example: states {drEOF, drEditing, drEmpty} on the last record, not editing, give data set
    // states {drEOF, drNotEditing}; the common drEOF disables.
    enabled = (disabling * DataSetStates(*FDataLink)).Empty();
    if (FDisableControl.Contains(D::drEvent) && OnGetEnabled) Fire(OnGetEnabled, this, enabled);
    if (!alive) return;
  }
  SetEnabled(enabled);
  if (!alive) return;
  // Fires only when the state really changed.
  if (Enabled() != wasEnabled && OnEnabledChanged) Fire(OnEnabledChanged, this);
  // The glyph follows the new state, switching to the "D" form when disabled.
  if (alive) UpdateGlyph();
}

void TDBOxGlowButton::UpdateGlyph() {
  // Images of the program win: own images, or disabled images while disabled, leave the glyph
  // alone.
  if (IsLoading() || Images() || (!Enabled() && DisabledImages()) || FDBButtonType == T::dbCustom) return;
  // Made once and reused; clearing it keeps the single glyph at index 0.
  if (!InternalImages()) SetInternalImages(std::make_unique<TImageList>(nullptr));
  TCustomImageList* images = InternalImages();
  images->Clear();
  images->SetWidth(16);
  images->SetHeight(16);
  images->SetDrawingStyle(dsTransparent);
  images->SetMasked(true);
  TBitmap glyph;
  glyph.LoadFromResourceName(GlyphResourceName(FDBButtonType) + (Enabled() ? "" : "D"));
  // Fuchsia pixels of the glyph become transparent.
  images->AddMasked(&glyph, clFuchsia);
  StoreImageIndex(0);
  Invalidate();
}

// Going down as the loading ends repaints at once, and the enabled state
// fires its handlers: either may free the button.
void TDBOxGlowButton::Loaded() {
  StepsWhileAlive(this, {[this] { TOxCustomGlowButton::Loaded(); }, [this] { UpdateGlyph(); },
                         [this] { UpdateEnabledState(); }});
}

void TDBOxGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
  TOxCustomGlowButton::Notification(AComponent, Operation);
  // Pairs with the free notice registered in SetDataSource.
  if (Operation == TOperation::opRemove && AComponent == DataSource()) SetDataSource(nullptr);
}

// The focus leaving a disabled button may free it.
void TDBOxGlowButton::CMEnabledChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TOxCustomGlowButton::CMEnabledChanged(Message);
  // A change of Enabled from outside is recomputed under AutoDisable; changes made by
  // UpdateEnabledState itself are skipped by FUpdating.
  if (alive && !FUpdating && !IsLoading() && !IsDestroying()) UpdateEnabledState();
}

// ---------------------------------------------------------------------------
// Published properties

namespace {

std::vector<TPropInfo> DBButtonProperties() {
  using C = TDBOxGlowButton;
  std::vector<TPropInfo> properties = GlowButtonProperties({"Appearance", "Enabled", "Layout"});
  properties.push_back(Published("AutoDisable", &C::AutoDisable, &C::SetAutoDisable).Default(true));
  properties.push_back(Published("ConfirmAction", &C::ConfirmAction, &C::SetConfirmAction).Default(false));
  properties.push_back(
      Published("ConfirmActionString", &C::ConfirmActionString, &C::SetConfirmActionString).Default(""));
  properties.push_back(Published("DataSource", &C::DataSource, &C::SetDataSource));
  // The names must follow the enumeration order, as the glyph table does.
  properties.push_back(Published("DBButtonType", &C::DBButtonType, &C::SetDBButtonType)
                           .Names({"dbCustom", "dbFirst", "dbPrior", "dbNext", "dbLast", "dbInsert", "dbAppend",
                                   "dbDelete", "dbEdit", "dbPost", "dbCancel", "dbRefresh"})
                           .Default(TDBGlowButtonType::dbCustom));
  // Written always: reading DBButtonType sets the type's own states, which
  // an empty set left out would not undo.
  properties.push_back(Published("DisableControl", &C::DisableControl, &C::SetDisableControl)
                           .Names({"drBOF", "drEOF", "drReadonly", "drNotEditing", "drEditing", "drEmpty", "drEvent"}));
  return properties;
}

}  // namespace

const TMetaClass* TDBOxGlowButton::StaticClass() {
  // Built once on the first call and shared after.
  static const TMetaClass Class = DeclareClass<TDBOxGlowButton, TCustomControl>(DBButtonProperties());
  return &Class;
}
