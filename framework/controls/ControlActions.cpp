// A control's action and its popup menu (members of TControl).

#include "framework/controls/ActnList.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Menus.h"

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TControl::SetAction(TBasicAction* Value) {
  if (Action() == Value) return;
  if (!Value) {
    FActionLink.Reset();
    return;
  }
  if (!FActionLink) {
    FActionLink.Reset(CreateActionLink());
    FActionLink->OnActionFreed = [this](TObject*) { FActionLink.Reset(); };
  }
  FActionLink->SetAction(Value);
  ActionChange(Value, Value->ComponentState().Contains(TComponentStateFlag::csLoading));
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink() { return std::make_unique<TControlActionLink>(this); }

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  // Each value taken may reach a handler (a resize as the caption changes,
  // the focus leaving as the control is disabled or hidden) that frees the
  // control or the action: the rest is left then.
  const TLiveGuard alive(this), actionAlive(action);
  const auto going = [&] { return alive && actionAlive; };
  if (!CheckDefaults || Caption().empty()) SetCaption(action->Caption());
  if (going() && (!CheckDefaults || Enabled())) SetEnabled(action->Enabled());
  if (going() && (!CheckDefaults || Hint().empty())) SetHint(action->Hint());
  if (going() && (!CheckDefaults || Visible())) SetVisible(action->Visible());
  if (going() && (!CheckDefaults || HelpContext() == 0)) SetHelpContext(action->HelpContext());
}

void TControl::SetPopupMenu(TPopupMenu* Value) { ReferTo(this, FPopupMenu, Value); }

void TControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0) return;
  if (!FPopupMenu || !FPopupMenu->AutoPopup()) {
    Message.Result = PerformParent(WM_CONTEXTMENU, Message.WParam, Message.LParam);
    return;
  }
  TPoint at = LParamToPoint(Message.LParam);
  if (at.X == -1 && at.Y == -1) at = ClientToScreen({0, 0});
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(at.X, at.Y);
  Message.Result = 1;
}
