/*
 * Delivers Message to the children of each parent in turn, working on a copy of each child list.
 * Within one parent, delivery stops at the first child that answers non-zero, and the next parent
 * starts again. Once a given Sender is no longer alive, delivery stops.
 */
#include "framework/controls/SenderBroadcast.h"

#include "framework/controls/Controls.h"
#include "framework/controls/internal/ControlsInternal.h"

namespace {

std::vector<TControl*> ChildrenOf(const TWinControl* Parent) {
  std::vector<TControl*> children;
  children.reserve(static_cast<std::size_t>(Parent->ControlCount()));
  for (int i = 0; i < Parent->ControlCount(); ++i) children.push_back(Parent->Controls(i));
  return children;
}

}  // namespace

bool BroadcastFrom(const TObject* Sender, const std::vector<TWinControl*>& Parents, TMessage& Message) {
  const TLiveGuard sender(Sender);
  const auto goesOn = [&] { return !Sender || sender.Alive(); };
  ForEachLiving(Parents, [&](TWinControl* parent) {
    if (!goesOn()) return;
    bool answered = false;
    ForEachLiving(
        ChildrenOf(parent),
        [&](TControl* child) {
          if (answered || !goesOn()) return;
          DeliverMessage(child, Message);
          answered = Message.Result != 0;
        },
        parent);
  });
  // The answer says whether Sender is still there; a null Sender answers false, even though
  // delivery ran to the end.
  return Sender && sender.Alive();
}

bool BroadcastFrom(const TObject* Sender, TWinControl* Parent, TMessage& Message) {
  return BroadcastFrom(Sender, std::vector<TWinControl*>{Parent}, Message);
}
