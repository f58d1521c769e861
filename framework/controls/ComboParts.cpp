// The parts of the combo box's window: what the user does in the edit part
// and in the dropped-down list reaches EditWndProc and ListWndProc as
// messages before the part handles it; and the notice of a deleted item.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

#include "framework/controls/StdCombo.h"
#include "framework/controls/internal/WindowHost.h"

// Watches one part of a combo box's window: its events become messages to
// the part's hook, and the part handles only what the hook lets through
// (a message that reached the default handling).
class TComboPartFilter : public QObject {
public:
  using THook = void (TCustomComboBox::*)(TMessage&);
  TComboPartFilter(QWidget* Part, HWND Combo, THook Hook) : QObject(Part), FPart(Part), FCombo(Combo), FHook(Hook) {}

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    auto* combo = dynamic_cast<TCustomComboBox*>(FCombo->Control());
    if (!combo) return false;
    unsigned msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    if (!MessageOf(Event, msg, wParam, lParam)) return false;
    TNativeEvent native{Event, false, true};
    TMessage message{msg, wParam, lParam, 0, &native};
    (combo->*FHook)(message);
    return !native.DefaultWanted;
  }

private:
  bool MessageOf(QEvent* Event, unsigned& Msg, WPARAM& WParam, LPARAM& LParam) const {
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        Msg = MouseMessage(Event->type(), mouse->button());
        WParam = KeysFromQt(mouse->buttons(), mouse->modifiers());
        const QPoint at = FPart->mapTo(ReferenceWidget(), mouse->position().toPoint());
        LParam = PointToLParam({at.x(), at.y()});
        return true;
      }
      case QEvent::Leave: Msg = WM_MOUSELEAVE; return true;
      default: return false;
    }
  }

  // The edit part's points are the combo box's; the list's are its own.
  QWidget* ReferenceWidget() const { return FHook == &TCustomComboBox::EditWndProc ? FCombo->Widget() : FPart; }

  QWidget* FPart;
  HWND FCombo;
  THook FHook;
};

void TCustomComboBox::WatchEditPart() {
  if (QLineEdit* edit = Combo()->lineEdit())
    edit->installEventFilter(new TComboPartFilter(edit, WindowHost(), &TCustomComboBox::EditWndProc));
}

void TCustomComboBox::WatchListPart(QAbstractItemView* List) {
  QWidget* viewport = List->viewport();
  viewport->installEventFilter(new TComboPartFilter(viewport, WindowHost(), &TCustomComboBox::ListWndProc));
}

// The keys of an editable combo box are its edit part's: they come to the
// combo box's window, which hands them to the edit part.
void TCustomComboBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      if (IsEditable() && Message.Native) return EditWndProc(Message);
      break;
    default: break;
  }
  TWinControl::WndProc(Message);
}

void TCustomComboBox::EditWndProc(TMessage& Message) { TWinControl::WndProc(Message); }

void TCustomComboBox::ListWndProc(TMessage& Message) { TWinControl::DefaultHandler(Message); }

void TCustomComboBox::DeleteItemNotice(int Index) {
  TObject* data = FItems[Index].Object;
  if (!data) return;
  TDeleteItemStruct item{ODT_COMBOBOX, 0, Index, WindowHost(), reinterpret_cast<std::uintptr_t>(data)};
  Perform(WM_DELETEITEM, 0, reinterpret_cast<LPARAM>(&item));
}
