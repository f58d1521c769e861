// The application's own window: it stands for the program's place on the
// task bar. Hidden, the program's minimised windows leave the task bar;
// shown again, they come back (still minimised).

#include <QWidget>

#include "framework/controls/Forms.h"
#include "framework/controls/internal/WindowHost.h"

namespace {

class TApplicationWindow : public TWinControl {
public:
  explicit TApplicationWindow(TComponent* AOwner) : TWinControl(AOwner) {}

protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    Params.Style = (Params.Style | WS_POPUP) & ~WS_CHILD;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  }
  void ConfigureWindowHost() override {
    WindowHost()->Widget()->setAttribute(Qt::WA_DontShowOnScreen);
    TWinControl::ConfigureWindowHost();
  }
  void CMVisibleChanged(TMessage& Message) override {
    TWinControl::CMVisibleChanged(Message);
    for (int i = 0; i < Screen->FormCount(); ++i) ShowOnTaskBar(Screen->Forms(i), Message.WParam != 0);
  }

private:
  static void ShowOnTaskBar(TCustomForm* Form, bool Show) {
    if (Form->Parent() || !Form->HandleAllocated() || !Form->Visible()) return;
    if (Form->WindowState() != TWindowState::wsMinimized) return;
    QWidget* widget = Form->WindowHost()->Widget();
    if (Show) widget->showMinimized();
    else widget->hide();
  }
};

}  // namespace

HWND TApplication::Handle() {
  if (!FWindow) {
    FWindow = new TApplicationWindow(this);
    FWindow->SetName("TApplication");
    FWindow->SetBounds(0, 0, 0, 0);
  }
  return FWindow->Handle();
}
