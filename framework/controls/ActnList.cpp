// Actions, action lists and the links that keep clients in step.

#include "framework/controls/ActnList.h"

#include <algorithm>
#include <utility>

#include "framework/controls/Forms.h"
#include "framework/core/Reader.h"
#include "framework/core/TypInfo.h"

// ---------------------------------------------------------------------------
// Links

TBasicActionLink::~TBasicActionLink() {
  // Unregisters so that the action's client list keeps no pointer to this freed link.
  if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (FAction == Value) return;
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = Value;
  if (FAction) FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  if (!FAction) return false;
  // The triggering component is stored for HandlesTarget and ExecuteTarget, and the guard below
  // clears it again once Execute returns or throws.
  FAction->SetActionComponent(AComponent);
  // The action's handler may free the action.
  struct TClear {
    TBasicAction* Action;
    TLiveGuard Alive;
    ~TClear() {
      // Skipped when the guard reports the action freed, so a freed action is never touched.
      if (Alive) Action->SetActionComponent(nullptr);
    }
  } clear{FAction, TLiveGuard(FAction)};
  return FAction->Execute();
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::ActionFreed() {
  // Cleared before OnActionFreed fires, so a handler sees the link already detached.
  FAction = nullptr;
  Fire(OnActionFreed, this);
}

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(Action()); }

bool TControlActionLink::IsCaptionLinked() const {
  // A client property follows the action only while it still equals the action's value.
  // TCustomAction::Store calls these setters before storing the new value, so the comparison is
  // with the old one. With action caption Open, a client showing Open takes the new caption, while
  // a client showing Load keeps it.
  return IsCustomAction() && FClient->Caption() == CustomAction()->Caption();
}
bool TControlActionLink::IsEnabledLinked() const {
  return IsCustomAction() && FClient->Enabled() == CustomAction()->Enabled();
}
bool TControlActionLink::IsHelpContextLinked() const {
  return IsCustomAction() && FClient->HelpContext() == CustomAction()->HelpContext();
}
bool TControlActionLink::IsHintLinked() const {
  return IsCustomAction() && FClient->Hint() == CustomAction()->Hint();
}
bool TControlActionLink::IsVisibleLinked() const {
  return IsCustomAction() && FClient->Visible() == CustomAction()->Visible();
}
void TControlActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TControlActionLink::SetHelpContext(int Value) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}
void TControlActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// ---------------------------------------------------------------------------
// TBasicAction

TBasicAction::~TBasicAction() {
  // Destroying runs first. FClients is then emptied before the walk, so links that unregister
  // during it erase from the empty list, not from the one being walked.
  Destroying();
  // A link's handler may free other links (with the controls they belong to).
  ForEachLiving(std::exchange(FClients, {}), [](TBasicActionLink* link) { link->ActionFreed(); });
}

bool TBasicAction::Execute() {
  // An OnExecute handler wins over the target and counts as executed. Without one, the base
  // HandlesTarget refuses every target, so a plain action reports false.
  if (OnExecute) {
    Fire(OnExecute, this);
    return true;
  }
  if (!HandlesTarget(FActionComponent)) return false;
  ExecuteTarget(FActionComponent);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  Fire(OnUpdate, this);
  return true;
}

bool TBasicAction::HandlesTarget(TObject* Target) {
  (void)Target;
  return false;
}

void TBasicAction::ExecuteTarget(TObject* Target) { (void)Target; }

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  // A link is kept only once, so each change reaches it once.
  if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end()) FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) { std::erase(FClients, Value); }

void TBasicAction::Change() {
  Fire(OnChange, this);
}

void TBasicAction::ForEachLink(const std::function<void(TActionLink&)>& Set) {
  // A client's change may free other clients (a control freed from its
  // handler takes its link along).
  ForEachLiving(FClients, [&](auto* client) {
    // Only TActionLink clients receive property changes; plain TBasicActionLinks are skipped.
    if (auto* link = dynamic_cast<TActionLink*>(client)) Set(*link);
  });
}

// ---------------------------------------------------------------------------
// TContainedAction

TContainedAction::~TContainedAction() {
  Destroying();
  // Leaving the list on destruction keeps the list from holding a freed action.
  if (FActionList) FActionList->RemoveAction(this);
}

// Leaving the old list tells it of its change, whose handler may free the
// action or the new list.
void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (FActionList == Value) return;
  const TLiveGuard alive(this), valueAlive(Value);
  // Both guards are taken before RemoveAction, whose Change may free either one. AddAction, not
  // this method, stores the new list.
  if (FActionList) FActionList->RemoveAction(this);
  if (alive && valueAlive) Value->AddAction(this);
}

// Joining the list may reach a handler that frees the action; the reader
// then finds it gone and stops.
void TContainedAction::ReadState(TReader* Reader) {
  const TLiveGuard alive(this);
  // An action read while its stream parent is an action list joins that list.
  if (auto* list = dynamic_cast<TCustomActionList*>(Reader->Parent())) SetActionList(list);
  if (alive) TBasicAction::ReadState(Reader);
}

int TContainedAction::Index() const { return FActionList ? FActionList->IndexOf(this) : -1; }

void TContainedAction::SetIndex(int Value) {
  // Without a list nothing moves; MoveAction reports an out-of-range index.
  if (FActionList) FActionList->MoveAction(this, Value);
}

void TContainedAction::SetCategory(const String& Value) {
  if (FCategory == Value) return;
  FCategory = Value;
  Change();
}

bool TContainedAction::Execute() {
  const TLiveGuard alive(this);
  // The list's OnExecute gets the first chance. When a handler sets handled, the action's own
  // OnExecute and target are not run.
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  return alive && TBasicAction::Execute();
}

bool TContainedAction::Update() {
  // Updates follow the same order: the list's OnUpdate comes before the action's own.
  if (FActionList && FActionList->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

// ---------------------------------------------------------------------------
// TCustomAction

// A client's change may reach a handler that frees the action: then
// nothing more of it is stored or told.
template <class T, class TSetter>
bool TCustomAction::Store(T& Field, const T& Value, TSetter Setter) {
  // An unchanged value tells no link and fires no Change; callers use the false result to skip
  // UncheckGroup.
  if (Field == Value) return false;
  const TLiveGuard alive(this);
  // Links get the new value before Field changes, so their Is...Linked checks compare with the old
  // one.
  ForEachLink([&](TActionLink& link) { (link.*Setter)(Value); });
  if (!alive) return false;
  Field = Value;
  Change();
  return true;
}

void TCustomAction::SetCaption(const String& Value) { Store(FCaption, Value, &TActionLink::SetCaption); }

void TCustomAction::SetChecked(bool Value) {
  // Only checking unchecks the group; unchecking an action leaves the others alone.
  if (Store(FChecked, Value, &TActionLink::SetChecked) && Value) UncheckGroup();
}

void TCustomAction::UncheckGroup() {
  // A group index of zero or below means no group.
  if (FGroupIndex <= 0 || !ActionList()) return;
  for (int i = 0; i < ActionList()->ActionCount(); ++i) {
    auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
    // SetChecked(false) on the others doesn't recurse, since only a true value calls UncheckGroup.
    if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
  }
}

void TCustomAction::SetEnabled(bool Value) { Store(FEnabled, Value, &TActionLink::SetEnabled); }

void TCustomAction::SetGroupIndex(int Value) {
  // An action moved into a group while checked unchecks the other members there.
  if (Store(FGroupIndex, Value, &TActionLink::SetGroupIndex) && FChecked) UncheckGroup();
}

void TCustomAction::SetHelpContext(int Value) { Store(FHelpContext, Value, &TActionLink::SetHelpContext); }
void TCustomAction::SetHint(const String& Value) { Store(FHint, Value, &TActionLink::SetHint); }
void TCustomAction::SetImageIndex(TImageIndex Value) { Store(FImageIndex, Value, &TActionLink::SetImageIndex); }
void TCustomAction::SetShortCut(TShortCut Value) { Store(FShortCut, Value, &TActionLink::SetShortCut); }
void TCustomAction::SetVisible(bool Value) { Store(FVisible, Value, &TActionLink::SetVisible); }
void TCustomAction::SetAutoCheck(bool Value) { Store(FAutoCheck, Value, &TActionLink::SetAutoCheck); }

// A checked action of a group stays checked when run again: only another
// member of the group unchecks it.
bool TCustomAction::Execute() {
  const TLiveGuard alive(this);
  // Update runs first so an OnUpdate handler can disable the action before it executes.
  Update();
  if (!alive || !FEnabled) return false;
  // An ungrouped AutoCheck action toggles on each run: checked becomes unchecked and back.
  if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  return alive && TContainedAction::Execute();
}

// ---------------------------------------------------------------------------
// TAction

const TMetaClass* TAction::StaticClass() {
  using C = TAction;
  // Built once, on the first call, listing the properties that can be read and written by name,
  // with their defaults.
  static const TMetaClass Class = DeclareClass<C, TCustomAction>({
      Published("AutoCheck", &C::AutoCheck, &C::SetAutoCheck).Default(false),
      Published("Caption", &C::Caption, &C::SetCaption),
      Published("Category", &C::Category, &C::SetCategory),
      Published("Checked", &C::Checked, &C::SetChecked).Default(false),
      Published("Enabled", &C::Enabled, &C::SetEnabled).Default(true),
      Published("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0),
      Published("HelpContext", &C::HelpContext, &C::SetHelpContext).Default(0),
      Published("Hint", &C::Hint, &C::SetHint),
      Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1),
      Published("ShortCut", &C::ShortCut, &C::SetShortCut).Default(scNone),
      Published("Visible", &C::Visible, &C::SetVisible).Default(true),
  });
  return &Class;
}

// ---------------------------------------------------------------------------
// TCustomActionList

const TMetaClass* TActionList::StaticClass() {
  using C = TActionList;
  static const TMetaClass Class = DeclareClass<C, TComponent>({Published("Images", &C::Images, &C::SetImages)});
  return &Class;
}

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {
  // The shortcut handler is registered only with an owning form; the destructor removes it through
  // the same owner.
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner))
    form->AddShortCutHandler(this, [this](TMessage& Message) { return IsShortCut(Message); });
}

TCustomActionList::~TCustomActionList() {
  Destroying();
  if (auto* form = dynamic_cast<TCustomForm*>(Owner())) form->RemoveShortCutHandler(this);
  // Works on a copy because RemoveAction erases from FActions.
  const auto actions = FActions;
  for (TContainedAction* action : actions) RemoveAction(action);
}

TContainedAction* TCustomActionList::Actions(int Index) const {
  // Valid indexes run from 0 to ActionCount() - 1; others go to ListIndexError.
  if (Index < 0 || Index >= ActionCount()) ListIndexError(Index);
  return FActions[static_cast<std::size_t>(Index)];
}

// Leaving its old list tells that list of its change, whose handler may free
// the action or this list, or put the action in a list itself: it joins
// this one only when none of that happened.
void TCustomActionList::AddAction(TContainedAction* Action) {
  // Null and already listed actions are ignored.
  if (!Action || IndexOf(Action) >= 0) return;
  if (TCustomActionList* old = Action->ActionList()) {
    const TLiveGuard alive(this), actionAlive(Action);
    old->RemoveAction(Action);
    if (!alive || !actionAlive || Action->ActionList()) return;
  }
  FActions.push_back(Action);
  // FActionList is set directly, because going through SetActionList would call AddAction again.
  Action->FActionList = this;
  // The free notification lets Notification remove the action when it is freed elsewhere.
  Action->FreeNotification(this);
  Change();
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
  if (IndexOf(Action) < 0) return;
  std::erase(FActions, Action);
  Action->FActionList = nullptr;
  RemoveFreeNotification(Action);
  Change();
}

int TCustomActionList::IndexOf(const TContainedAction* Action) const {
  const auto at = std::find(FActions.begin(), FActions.end(), Action);
  return at == FActions.end() ? -1 : static_cast<int>(at - FActions.begin());
}

void TCustomActionList::MoveAction(TContainedAction* Action, int NewIndex) {
  const int old = IndexOf(Action);
  if (old < 0 || old == NewIndex) return;
  // The index is checked against the count with Action still in the list. With actions a, b, c,
  // moving a to 2 first erases it to give b, c, then inserts it at the end: b, c, a.
  if (NewIndex < 0 || NewIndex >= ActionCount()) ListIndexError(NewIndex);
  FActions.erase(FActions.begin() + old);
  FActions.insert(FActions.begin() + NewIndex, Action);
  Change();
}

void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Only actions owned by Root are handed to Proc.
  for (TContainedAction* action : FActions)
    if (action->Owner() == Root) Proc(action);
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
  // Change fires only when ReferTo returns true.
  if (ReferTo(this, FImages, Value)) Change();
}

bool TCustomActionList::IsShortCut(const TMessage& Message) {
  const TShortCut shortCut = ShortCutFromMessage(Message);
  if (shortCut == scNone) return false;
  // Works on a copy, since an action's handlers may change the list.
  const auto actions = FActions;
  for (TContainedAction* contained : actions) {
    auto* action = dynamic_cast<TCustomAction*>(contained);
    if (!action || action->ShortCut() != shortCut) continue;
    const TLiveGuard alive(action);
    action->Update();
    // The first action with the shortcut decides alone. When it is disabled, the message is not
    // handled and later actions with the same shortcut are not tried.
    return alive && action->Enabled() && action->Execute();
  }
  return false;
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  // Handlers set handled to take the action over.
  Fire(OnExecute, Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  Fire(OnUpdate, Action, handled);
  return handled;
}

void TCustomActionList::UpdateActions() {
  // Each action's Update also gives this list's OnUpdate the first chance.
  ForEachLiving(FActions, [](auto* action) { action->Update(); });
}

void TCustomActionList::Change() {
  Fire(OnChange, this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  FImages.Forget(AComponent);
  // A freed contained action leaves the list.
  if (auto* action = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(action);
}

// ---------------------------------------------------------------------------
// TFileExit

TFileExit::TFileExit(TComponent* AOwner) : TCustomAction(AOwner) { SetCaption("E&xit"); }

bool TFileExit::HandlesTarget(TObject* Target) {
  (void)Target;
  // Handled only while an application with a main form exists, so the action reports false
  // otherwise.
  return Application && Application->MainForm();
}

void TFileExit::ExecuteTarget(TObject* Target) {
  (void)Target;
  // Closes the main form; no target is needed.
  if (Application && Application->MainForm()) Application->MainForm()->Close();
}
