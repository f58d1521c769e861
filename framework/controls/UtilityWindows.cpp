/*
 * AllocateHWnd makes an ownerless hidden popup control whose window procedure is the given method,
 * and answers its handle. DeallocateHWnd and DefWindowProc find the control again from that
 * handle, and act only when it is such a utility window.
 */
#include "framework/controls/UtilityWindows.h"

namespace {

class TUtilityWindow : public TWinControl {
public:
  // With no owner, only DeallocateHWnd frees it.
  explicit TUtilityWindow(TWndMethod Method) : TWinControl(nullptr), FMethod(std::move(Method)) {
    SetVisible(false);
  }

  // Every message goes straight to the method and skips the control's own dispatch.
  void WndProc(TMessage& Message) override { FMethod(Message); }
  void Default(TMessage& Message) { DefaultHandler(Message); }

protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    // WS_POPUP replaces the child style, because CreateWnd throws for a child style that has no
    // parent window.
    Params.Style = WS_POPUP;
  }

private:
  TWndMethod FMethod;
};

}  // namespace

HWND AllocateHWnd(TWndMethod Method) { return (new TUtilityWindow(std::move(Method)))->Handle(); }

// For a handle of another kind the cast gives null, and deleting null does nothing.
void DeallocateHWnd(HWND Window) { delete dynamic_cast<TUtilityWindow*>(FindControl(Window)); }

LRESULT DefWindowProc(HWND Window, unsigned Msg, WPARAM WParam, LPARAM LParam) {
  auto* window = dynamic_cast<TUtilityWindow*>(FindControl(Window));
  if (!window) return 0;
  // Result starts at 0, and that is the answer when the default handler sets none.
  TMessage message{Msg, WParam, LParam, 0, nullptr};
  window->Default(message);
  return message.Result;
}
