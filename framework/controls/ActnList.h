#pragma once
// Actions: one command's caption, hint, short cut, image, enabled, visible
// and checked state in one place. Controls and menu items that name an action
// follow it through an action link: a change of the action reaches every
// client whose property still equals the action's; a client's Click runs the
// action. Action lists group actions, carry their images and run their short
// cuts from the owning form.

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/ControlsLayer.h"
#include "framework/controls/ShortCuts.h"
#include "framework/core/Classes.h"
#include "framework/graphics/ImgList.h"

class TBasicAction;
class TContainedAction;
class TCustomAction;
class TCustomActionList;

// The client side of an action: registered with the action while set.
class TBasicActionLink : public TObject {
public:
  TBasicActionLink() = default;
  ~TBasicActionLink() override;
  TBasicActionLink(const TBasicActionLink&) = delete;
  TBasicActionLink& operator=(const TBasicActionLink&) = delete;

  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* Value);
  // Runs the action for AComponent (the client that was clicked).
  virtual bool Execute(TComponent* AComponent = nullptr);
  // Lets the action update its state (its OnUpdate).
  virtual bool Update();

  // Fired when the action goes away (the client forgets it).
  TNotifyEvent OnActionFreed;

protected:
  friend class TBasicAction;
  void ActionFreed();

private:
  TWeakRef<TBasicAction> FAction;
};

// A link that carries the properties of a TCustomAction. The action calls the
// setters before it stores a new value, so a client property that is "linked"
// (still equal to the action's old value) follows and one the client changed
// itself stays.
class TActionLink : public TBasicActionLink {
public:
  virtual bool IsCaptionLinked() const { return IsCustomAction(); }
  virtual bool IsCheckedLinked() const { return IsCustomAction(); }
  virtual bool IsEnabledLinked() const { return IsCustomAction(); }
  virtual bool IsGroupIndexLinked() const { return IsCustomAction(); }
  virtual bool IsHelpContextLinked() const { return IsCustomAction(); }
  virtual bool IsHintLinked() const { return IsCustomAction(); }
  virtual bool IsImageIndexLinked() const { return IsCustomAction(); }
  virtual bool IsShortCutLinked() const { return IsCustomAction(); }
  virtual bool IsVisibleLinked() const { return IsCustomAction(); }
  virtual bool IsAutoCheckLinked() const { return IsCustomAction(); }

  virtual void SetCaption(const String& Value) { (void)Value; }
  virtual void SetChecked(bool Value) { (void)Value; }
  virtual void SetEnabled(bool Value) { (void)Value; }
  virtual void SetGroupIndex(int Value) { (void)Value; }
  virtual void SetHelpContext(int Value) { (void)Value; }
  virtual void SetHint(const String& Value) { (void)Value; }
  virtual void SetImageIndex(int Value) { (void)Value; }
  virtual void SetShortCut(TShortCut Value) { (void)Value; }
  virtual void SetVisible(bool Value) { (void)Value; }
  virtual void SetAutoCheck(bool Value) { (void)Value; }

protected:
  TCustomAction* CustomAction() const;
  bool IsCustomAction() const { return CustomAction() != nullptr; }
};

// A control's link: caption, enabled state, hint, visibility and help context.
class TControlActionLink : public TActionLink {
public:
  explicit TControlActionLink(TControl* AClient) : FClient(AClient) {}
  TControl* Client() const { return FClient; }

  bool IsCaptionLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHelpContextLinked() const override;
  bool IsHintLinked() const override;
  bool IsVisibleLinked() const override;
  void SetCaption(const String& Value) override;
  void SetEnabled(bool Value) override;
  void SetHelpContext(int Value) override;
  void SetHint(const String& Value) override;
  void SetVisible(bool Value) override;

private:
  TControl* FClient;  // raw: owner: the control this link belongs to, which owns it
};

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

class TBasicAction : public TComponent {
public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TBasicAction() override;

  // Runs OnExecute, else the action's own target handling; answers whether
  // anything ran.
  virtual bool Execute();
  // Runs OnUpdate; answers whether there is one.
  virtual bool Update();
  // Standard actions that act on something of their own answer true and do
  // it in ExecuteTarget.
  virtual bool HandlesTarget(TObject* Target);
  virtual void ExecuteTarget(TObject* Target);
  virtual void UpdateTarget(TObject* Target) { (void)Target; }

  // The client that ran the action last (set while it runs from a client).
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* Value) { FActionComponent = Value; }

  void RegisterChanges(TBasicActionLink* Value);
  void UnRegisterChanges(TBasicActionLink* Value);
  int ClientCount() const { return static_cast<int>(FClients.size()); }
  TBasicActionLink* Clients(int Index) const { return FClients.at(static_cast<std::size_t>(Index)); }

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
  TNotifyEvent OnChange;

protected:
  virtual void Change();
  // Calls Set on every client link that is a TActionLink.
  void ForEachLink(const std::function<void(TActionLink&)>& Set);

private:
  // Kept both ways by the links themselves (each registers and leaves).
  std::vector<TBasicActionLink*> FClients;
  TWeakRef<TComponent> FActionComponent;
};

// An action that can belong to an action list.
class TContainedAction : public TBasicAction {
public:
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TContainedAction() override;

  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* Value);
  int Index() const;
  void SetIndex(int Value);
  const String& Category() const { return FCategory; }
  void SetCategory(const String& Value);

  // The list's OnExecute may handle the action first.
  bool Execute() override;
  bool Update() override;
  // An action in a list streams inside it.
  bool HasParent() const override { return FActionList != nullptr; }

protected:
  // An action read inside an action list joins it.
  void ReadState(TReader* Reader) override;

private:
  friend class TCustomActionList;
  // Kept both ways by the list itself (its actions), as a parent is.
  TCustomActionList* FActionList = nullptr;  // raw: both ways: with the list's actions
  String FCategory;
};

class TCustomAction : public TContainedAction {
public:
  explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Checked() const { return FChecked; }
  // Checking an action of a group (GroupIndex > 0) unchecks the others of
  // its list's group.
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value);
  // "short|long": the short part shows as the tool tip, the long part in
  // status lines.
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Executing toggles Checked first.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value);

  // Updates the action, then runs it only when it is enabled.
  bool Execute() override;

private:
  // Tells the links (which follow while still in step), stores the value
  // and announces the change; false when the value was already there.
  template <class T, class TSetter>
  bool Store(T& Field, const T& Value, TSetter Setter);
  void UncheckGroup();

  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  int FGroupIndex = 0;
  int FHelpContext = 0;
  String FHint;
  TImageIndex FImageIndex = -1;
  TShortCut FShortCut = scNone;
  bool FVisible = true;
  bool FAutoCheck = false;
};

class TAction : public TCustomAction {
  VORNAXIS_CLASS_INFO

public:
  using TCustomAction::TCustomAction;
};

// Sent by the application when its hint changes and it has no OnHint
// handler: a control showing hints takes the hint from it (ExecuteAction).
class THintAction : public TCustomAction {
public:
  using TCustomAction::TCustomAction;
};

class TCustomActionList : public TComponent {
public:
  // An action list owned by a form runs its actions' short cuts from there.
  explicit TCustomActionList(TComponent* AOwner);
  ~TCustomActionList() override;

  int ActionCount() const { return static_cast<int>(FActions.size()); }
  TContainedAction* Actions(int Index) const;
  void AddAction(TContainedAction* Action);
  void RemoveAction(TContainedAction* Action);
  int IndexOf(const TContainedAction* Action) const;
  void MoveAction(TContainedAction* Action, int NewIndex);

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);

  // The enabled action (after its update) with the message's short cut runs;
  // answers whether one did.
  bool IsShortCut(const TMessage& Message);
  // Lets the list's OnExecute handle the action; answers whether it did.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);
  // Updates every action.
  void UpdateActions();
  // Its actions that Root owns, in the list's order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

protected:
  virtual void Change();
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  std::vector<TContainedAction*> FActions;  // raw: both ways: each action's ActionList
  TWeakRef<TCustomImageList> FImages;
};

class TActionList : public TCustomActionList {
  VORNAXIS_CLASS_INFO

public:
  using TCustomActionList::TCustomActionList;
};

// The standard "exit" action: closes the application's main form.
class TFileExit : public TCustomAction {
public:
  explicit TFileExit(TComponent* AOwner);
  bool HandlesTarget(TObject* Target) override;
  void ExecuteTarget(TObject* Target) override;
};
