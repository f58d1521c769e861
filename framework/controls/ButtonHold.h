#pragma once
// Which input holds a button down: the left mouse button or Space. The mouse
// takes a button over from Space, and Space holds only a button the mouse
// does not; only the input that holds the button clicks it as it is let go,
// so Space let go while the mouse holds the button clicks nothing, and a
// button is never clicked twice for one hold.
//
// The hold watches its button's window procedure: the moment the button can
// no longer hear the release of what holds it (it loses the focus by any
// path, is disabled or hidden, its mouse hold is cancelled or another window
// takes the capture) nothing holds it, a release it still hears clicks nothing,
// and it is told to show itself let go. A fresh (not repeated) press of Space
// means Space's earlier release went elsewhere: that press holds it anew.

#include <functional>

#include "framework/controls/ControlsLayer.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Docking.h"

class TButtonHold {
public:
  // Holder is the button the hold is part of; LetGo shows it let go.
  TButtonHold(TControl* Holder, std::function<void()> LetGo)
      : FHolder(Holder),
        FLetGo(std::move(LetGo)),
        FHook(Holder, [this](const TWndMethod& Previous, TMessage& Message) { Watch(Previous, Message); }) {}
  TButtonHold(const TButtonHold&) = delete;
  TButtonHold& operator=(const TButtonHold&) = delete;

  bool Held() const { return FBy != TBy::Nothing; }
  void MouseDown() { FBy = TBy::Mouse; }
  void SpaceDown() {
    if (FBy == TBy::Nothing) FBy = TBy::Space;
  }
  // Each answers whether that input held the button; it is let go then.
  bool MouseUp() { return LetGo(TBy::Mouse); }
  bool SpaceUp() { return LetGo(TBy::Space); }

private:
  enum class TBy { Nothing, Mouse, Space };
  bool LetGo(TBy By) {
    if (FBy != By) return false;
    FBy = TBy::Nothing;
    return true;
  }

  bool EndsHold(const TMessage& Message) const {
    switch (Message.Msg) {
      case WM_KILLFOCUS:
      case WM_CANCELMODE: return true;
      // The holder's own release of the capture hands it to no one.
      case WM_CAPTURECHANGED: {
        const auto taker = reinterpret_cast<HWND>(Message.LParam);
        return taker && taker != FHolder->WindowHost();
      }
      case WM_KEYDOWN:
        return Message.WParam == VK_SPACE && FBy == TBy::Space && (Message.LParam & KF_REPEAT_BIT) == 0;
      case CM_ENABLEDCHANGED: return !FHolder->Enabled();
      case CM_VISIBLECHANGED: return Message.WParam == 0;
      case CM_SHOWINGCHANGED: return !FHolder->Showing();
      default: return false;
    }
  }

  // A button disabled or hidden under the mouse keeps the capture, and so
  // still hears the release: that release is no click.
  void ForgetTheMouseClick() {
    TControlState state = FHolder->ControlState();
    state.Exclude(TControlStateFlag::csClicked);
    FHolder->SetControlState(state);
  }

  // The button's own handling of the message runs after it is let go, and
  // may free it.
  void Watch(const TWndMethod& Previous, TMessage& Message) {
    if (Held() && EndsHold(Message)) {
      const TLiveGuard alive(FHolder);
      FBy = TBy::Nothing;
      ForgetTheMouseClick();
      if (FLetGo) FLetGo();
      if (!alive) return;
    }
    Previous(Message);
  }

  TControl* FHolder;  // raw: owner
  std::function<void()> FLetGo;
  TBy FBy = TBy::Nothing;
  TWindowProcHook FHook;
};
