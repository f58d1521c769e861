#include "framework/controls/StdCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <climits>
#include <utility>

#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/controls/internal/StdControlsHost.h"
#include "framework/controls/internal/StdListsInternal.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/core/TypInfo.h"
#include "framework/controls/ControlProperties.h"

namespace {

constexpr TItemMessages kComboMessages{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                       CB_GETCOUNT,  CB_GETLBTEXT,    CB_GETITEMDATA,  CB_SETITEMDATA};

const char* TextParam(LPARAM Value) { return Value ? reinterpret_cast<const char*>(Value) : ""; }

WPARAM CommandCode(int Code) { return MakeLParam(0, Code); }

}  // namespace

// The combo box's window: its drop-down and close-up reach the control as
// CN_COMMAND notifications.
class TComboHost : public TQtHost<QComboBox> {
public:
  using TQtHost<QComboBox>::TQtHost;
  TCustomComboBox* Owner() const { return dynamic_cast<TCustomComboBox*>(Control()); }
  // True while the combo box handles an event (and hands it to its edit part).
  bool Handling() const { return FHandling > 0; }
  void FollowTypedItem() {
    if (TCustomComboBox* combo = Owner()) combo->FollowTypedItem();
  }

  void showPopup() override {
    TCustomComboBox* combo = Owner();
    if (!combo) return QComboBox::showPopup();
    const TLiveGuard alive(combo);
    combo->FinishPendingCloseUp();
    if (!alive) return;
    combo->List();
    // The drop-down handler may free the combo box: no list opens then.
    combo->Perform(CN_COMMAND, CommandCode(CBN_DROPDOWN), 0);
    if (!alive) return;
    // The list takes the mouse, as a list window of the system does: the
    // press that dropped it never sees its release here, and a capture
    // left with the combo box would swallow the next click in the window.
    // Giving it up tells the holder, whose handler may free the combo box.
    if (GetCaptureControl()) ReleaseCapture();
    if (!alive) return;
    // The list opens on the item typed, and a choice in it is measured against it.
    combo->FollowTypedItem();
    QComboBox::showPopup();
    // Qt opens no list for a box without items: the drop-down ends at once.
    if (!view()->window()->isVisible()) return combo->EndDropDown(CBN_SELENDCANCEL);
    combo->FDroppedDown = true;
    // With nothing chosen no entry of the list is current: Qt makes the
    // first one current, barely marked, which Return would then choose and
    // Down would pass over.
    if (currentIndex() < 0) view()->setCurrentIndex(QModelIndex());
    PlacePopup();
  }
  // Qt closes the list before it hands on the item chosen in it, if one
  // was: the end of the drop-down waits for that choice (UserSelected), or
  // gives the list up once Qt's handling is done. The program's close ends
  // it at once, with the widget's own code still to run: a handler that
  // frees the box, its parent or the form leaves the widget to Qt till then.
  void hidePopup() override {
    const TWindowHost::TDispatchScope dispatching;
    QComboBox::hidePopup();
    TCustomComboBox* combo = Owner();
    if (!combo || !combo->FDroppedDown) return;
    combo->FDroppedDown = false;
    if (FClosingByProgram) return combo->EndDropDown(CBN_SELENDCANCEL);
    combo->FCloseUpPending = true;
    QMetaObject::invokeMethod(
        this, [this] { Notify(Owner(), [](TCustomComboBox* Combo) { Combo->FinishPendingCloseUp(); }); },
        Qt::QueuedConnection);
  }
  // The program closes the list: no choice follows.
  void CloseByProgram() {
    FClosingByProgram = true;
    hidePopup();
    FClosingByProgram = false;
  }
  // Where the edit part lies in the widget.
  QRect EditRect() {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  }
  // Set when the control has set up the list (Qt may make it earlier, for
  // accessibility say).
  bool ListSetUp = false;
  // Gives the list the combo box's font, as Qt does on each font change.
  void FontToList() {
    QEvent change(QEvent::FontChange);
    QComboBox::changeEvent(&change);
  }

protected:
  // Qt gives a new font to the drop-down list, making the list if need be:
  // a list not set up yet takes the font when it is.
  void changeEvent(QEvent* Event) override {
    if (Event->type() == QEvent::FontChange && !ListSetUp) return QWidget::changeEvent(Event);
    TQtHost<QComboBox>::changeEvent(Event);
  }
  bool event(QEvent* Event) override {
    // A deferred delete frees the widget within the call: nothing of it may
    // be touched afterwards.
    if (Event->type() == QEvent::DeferredDelete) return TQtHost<QComboBox>::event(Event);
    if (FHandling == 0 && StepsThroughItems(Event)) FollowTypedItem();
    ++FHandling;
    const bool result = TQtHost<QComboBox>::event(Event);
    --FHandling;
    return result;
  }

private:
  // The wheel and the keys with which the toolkit steps through the items
  // of a closed box.
  static bool StepsThroughItems(QEvent* Event) {
    if (Event->type() == QEvent::Wheel) return true;
    if (Event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(Event)->key();
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
  }
  // The list drops below the combo box, or opens above it when the screen
  // has no room below.
  void PlacePopup() {
    QWidget* popup = view()->window();
    const QRect work = screen()->availableGeometry();
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    int y = topLeft.y() + height();
    if (y + popup->height() > work.bottom() + 1 && topLeft.y() - popup->height() >= work.top())
      y = topLeft.y() - popup->height();
    popup->move(std::clamp(topLeft.x(), work.left(), std::max(work.left(), work.right() + 1 - popup->width())), y);
  }
  int FHandling = 0;
  bool FClosingByProgram = false;
};

// The edit part of an editable combo box: the keys and the focus it gets go
// to the combo box first, whose own handling hands them back to it.
class TComboEdit : public QLineEdit {
public:
  // A completer of its own keeps the combo box from making one, which the
  // control takes away again: completion is the control's own (Complete).
  explicit TComboEdit(TComboHost* Combo) : QLineEdit(Combo), FCombo(Combo) { setCompleter(new QCompleter(this)); }

protected:
  bool event(QEvent* Event) override {
    const QEvent::Type type = Event->type();
    const bool forwarded = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::FocusIn;
    if (forwarded && !FCombo->Handling()) return QCoreApplication::sendEvent(FCombo, Event);
    // The toolkit measures the text against its own current index when the
    // editing ends and, where they differ, chooses the item of the text.
    if (EndsEditing(Event)) FCombo->FollowTypedItem();
    return QLineEdit::event(Event);
  }

private:
  // Leaving the box and Return or Enter in it.
  static bool EndsEditing(QEvent* Event) {
    if (Event->type() == QEvent::FocusOut) return true;
    if (Event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(Event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
  }
  TComboHost* FCombo;
};

// ---------------------------------------------------------------------------
// Life cycle and the window

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FItemStrings([this] {
        auto* part = new TItemStrings(this, kComboMessages);
        part->OnUpdateState = [this](bool Updating) {
          FUpdating = Updating;
          if (!Updating) ItemsChanged();
        };
        return part;
      }),
      FCanvas([this] { return new TControlCanvas(this); }) {
  FControlStyle.Exclude(TControlStyleFlag::csClickEvents);
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);  // clWindow is the default colour: SetColor alone keeps following the parent
}

TCustomComboBox::~TCustomComboBox() { Destroying(); }

QComboBox* TCustomComboBox::Combo() const {
  return WindowHost() ? qobject_cast<QComboBox*>(WindowHost()->Widget()) : nullptr;
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= WS_VSCROLL;
}

HWND TCustomComboBox::CreateWindowHost() {
  QWidget* parent = Parent() && Parent()->WindowHost() ? Parent()->WindowHost()->Widget() : nullptr;
  auto* host = new TComboHost(this, parent);
  auto comboOf = [host] { return host->Owner(); };
  auto* model = new TItemModel(host);
  model->CountOf = [comboOf] { return comboOf() ? comboOf()->FItems.Count() : 0; };
  model->TextOf = [comboOf](int Row) {
    TCustomComboBox* combo = comboOf();
    return combo && combo->FItems.Valid(Row) ? ToQString(combo->FItems[Row].Text) : QString();
  };
  host->setModel(model);
  if (IsEditable()) {
    host->setLineEdit(new TComboEdit(host));  // which makes the combo box editable
    host->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(host->lineEdit(), &QLineEdit::textChanged, host, [comboOf] {
      Notify(comboOf(), [](TCustomComboBox* Combo) { Combo->EditTextChanged(); });
    });
    QObject::connect(host->lineEdit(), &QLineEdit::textEdited, host, [comboOf] {
      Notify(comboOf(), [](TCustomComboBox* Combo) { Combo->UserEdited(); });
    });
  }
  QObject::connect(host, &QComboBox::currentIndexChanged, host, [comboOf] {
    // The program's moves are no choice of the user's.
    Notify(comboOf(), [](TCustomComboBox* Combo) { Combo->FToolkitMoved = Combo->FProgramChanges == 0; });
  });
  QObject::connect(host, qOverload<int>(&QComboBox::activated), host, [comboOf](int Index) {
    Notify(comboOf(), [Index](TCustomComboBox* Combo) { Combo->UserSelected(Index); });
  });
  return host;
}

// The window placed reaches window procedures put in front of ours, which
// may free this control or any holder.
void TCustomComboBox::ConfigureWindowHost() {
  const TLiveGuard alive(this);
  TWinControl::ConfigureWindowHost();
  if (!alive) return;
  ApplyColors();
  ApplyProperties();
  ShowSelection();
  WatchEditPart();
}

QAbstractItemView* TCustomComboBox::MadeList() const {
  auto* host = static_cast<TComboHost*>(Combo());
  return host && host->ListSetUp ? host->view() : nullptr;
}

QAbstractItemView* TCustomComboBox::List() {
  auto* host = static_cast<TComboHost*>(Combo());
  if (!host || host->ListSetUp) return MadeList();
  QAbstractItemView* list = host->view();
  host->ListSetUp = true;
  host->FontToList();
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  if (IsOwnerDraw()) {
    auto comboOf = [host] { return host->Owner(); };
    auto* delegate = new TItemDelegate(list);
    delegate->Paint = [comboOf](QPainter* Painter, const QStyleOptionViewItem& Option, int Row) {
      Notify(comboOf(), [&](TCustomComboBox* Combo) {
        Combo->PaintListItem(Painter, FromQRect(Option.rect), Row, Option.state & QStyle::State_Selected);
      });
    };
    delegate->Size = [comboOf](const QStyleOptionViewItem& Option, int Row) {
      TCustomComboBox* combo = comboOf();
      if (!combo) return QSize();
      const bool variable = combo->FStyle == TComboBoxStyle::csOwnerDrawVariable && combo->FItems.Valid(Row);
      return QSize(Option.rect.width(), variable ? combo->FItems[Row].Height : combo->FItemHeight);
    };
    list->setItemDelegate(delegate);
  }
  list->setMinimumWidth(FDroppedWidth);
  ApplyNativeColors(list, Color(), Font()->Color());
  WatchListPart(list);
  return list;
}

void TCustomComboBox::ApplyColors() {
  // The list drops down in a window of its own, which takes no colours from the combo.
  for (QWidget* part : {static_cast<QWidget*>(Combo()), static_cast<QWidget*>(MadeList())})
    if (part) ApplyNativeColors(part, Color(), Font()->Color());
}

void TCustomComboBox::CMColorChanged(TMessage& Message) {
  if (Combo()) ApplyColors();
  TWinControl::CMColorChanged(Message);
}

// The new font goes round the children first, whose window procedures may
// free this control or any holder.
void TCustomComboBox::CMFontChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TWinControl::CMFontChanged(Message);
  if (alive && Combo()) ApplyColors();
}

void TCustomComboBox::WMThemeChanged(TMessage& Message) {
  RefreshNativeStyle(Combo());
  ApplyColors();
  TWinControl::WMThemeChanged(Message);
}

void TCustomComboBox::ApplyProperties() {
  QComboBox* combo = Combo();
  if (!combo) return;
  combo->setMaxVisibleItems(std::max(FDropDownCount, 1));
  if (QAbstractItemView* list = MadeList()) list->setMinimumWidth(FDroppedWidth);
  if (QLineEdit* edit = combo->lineEdit()) {
    edit->setMaxLength(FMaxLength > 0 ? FMaxLength : INT_MAX);
    ApplyCharCase(edit, FCharCase);
    // Completion is the control's own (Complete), as the platform's combo box does it.
    edit->setCompleter(nullptr);
  }
}

// Shows the control's selection and text in the window.
void TCustomComboBox::ShowSelection() {
  QComboBox* combo = Combo();
  if (!combo) return;
  ++FProgramChanges;
  combo->setCurrentIndex(FItemIndex);
  if (QLineEdit* edit = combo->lineEdit(); edit && edit->text() != ToQString(Text())) {
    edit->setText(ToQString(Text()));
    FollowEditCase(edit);
  }
  --FProgramChanges;
}

// The edit part shows every text in its letter case (CharCase); the
// control's text is what it shows.
void TCustomComboBox::FollowEditCase(QLineEdit* Edit) {
  const QString shown = Edit->text();
  if (shown != ToQString(Text()) && shown.compare(ToQString(Text()), Qt::CaseInsensitive) == 0)
    TextChangedByWindow(FromQString(shown));
}

void TCustomComboBox::ItemsChanged() {
  if (FUpdating) return;
  if (auto* model = Combo() ? static_cast<TItemModel*>(Combo()->model()) : nullptr) {
    ++FProgramChanges;
    model->BeginReset();
    model->EndReset();
    --FProgramChanges;
  }
  ShowSelection();
}

// ---------------------------------------------------------------------------
// What the user does

// The toolkit shows the chosen item's text, which selects it here, before it
// hands on the choice: whether its own index moved in this choice tells a
// choice of another item, however it was made (list, key or wheel).
void TCustomComboBox::UserSelected(int Index) {
  const bool moved = std::exchange(FToolkitMoved, false);
  if (FProgramChanges > 0 || !FItems.Valid(Index)) return;
  // The list's end may reach a handler that frees the combo box.
  const TLiveGuard alive(this);
  const bool fromList = std::exchange(FCloseUpPending, false);
  if (fromList) Perform(CN_COMMAND, CommandCode(CBN_SELENDOK), 0);
  if (alive && Choose(Index, moved) && fromList) Perform(CN_COMMAND, CommandCode(CBN_CLOSEUP), 0);
}

bool TCustomComboBox::ChooseByUser(int Index) { return Choose(Index, false); }

// Only a choice that selects another item is announced: a handler that acts
// on a change (reloads what the item names, say) must not undo what the user
// did since for a choice that changed nothing.
bool TCustomComboBox::Choose(int Index, bool Another) {
  if (!Another && Index == FItemIndex) return true;
  const TLiveGuard alive(this);
  Perform(CB_SETCURSEL, Index);
  if (alive) Perform(CN_COMMAND, CommandCode(CBN_SELCHANGE), 0);
  return alive.Alive();
}

// The list closed with no choice handed on.
void TCustomComboBox::FinishPendingCloseUp() {
  if (std::exchange(FCloseUpPending, false)) EndDropDown(CBN_SELENDCANCEL);
}

void TCustomComboBox::EndDropDown(int Ending) {
  const TLiveGuard alive(this);
  Perform(CN_COMMAND, CommandCode(Ending), 0);
  if (alive) Perform(CN_COMMAND, CommandCode(CBN_CLOSEUP), 0);
}

// The edit part's text, changed by the user or by completion: the item of
// that text becomes the selected one.
void TCustomComboBox::EditTextChanged() {
  if (FProgramChanges > 0) return;
  TextChangedByWindow(FromQString(Combo()->lineEdit()->text()));
  FItemIndex = FItems.FindExact(-1, Text());
}

void TCustomComboBox::UserEdited() {
  if (FProgramChanges > 0) return;
  EditTextChanged();
  const int previous = FTypedLength;
  FTypedLength = static_cast<int>(Combo()->lineEdit()->text().size());
  if (FTypedLength > previous) Complete();
  Perform(CN_COMMAND, CommandCode(CBN_EDITCHANGE), 0);
}

// Typing selects the item of the typed text here, not in the toolkit: its
// current index catches up before it steps through the items, so that its
// keys, wheel and list step on from the item typed and its choice is
// measured against it. Moving the index writes the item's text into the
// edit part (in its letter case, which may read the same): what the user
// typed comes back, with its caret and selection. Only then, as moving
// forgets what the edit part could undo.
void TCustomComboBox::FollowTypedItem() {
  QComboBox* combo = Combo();
  if (!combo || combo->currentIndex() == FItemIndex) return;
  QLineEdit* edit = combo->lineEdit();
  if (!edit) return combo->setCurrentIndex(FItemIndex);
  const QString typed = edit->text();
  const int caret = edit->cursorPosition();
  const int start = edit->selectionStart();
  const int length = static_cast<int>(edit->selectedText().size());
  ++FProgramChanges;
  combo->setCurrentIndex(FItemIndex);
  if (edit->text() != typed) edit->setText(typed);
  if (length == 0) edit->setCursorPosition(caret);
  else if (caret == start) edit->setSelection(start + length, -length);
  else edit->setSelection(start, length);
  --FProgramChanges;
}

// Text typed at the end is completed to the first item it begins, the rest
// of that item selected, so typing on replaces it.
void TCustomComboBox::Complete() {
  QLineEdit* edit = Combo()->lineEdit();
  const QString typed = edit->text();
  const int length = static_cast<int>(typed.size());
  if (!FAutoComplete || typed.isEmpty() || edit->cursorPosition() != length) return;
  const int found = FItems.FindPrefix(-1, FromQString(typed));
  if (found < 0) return;
  const QString item = ToQString(FItems[found].Text);
  ++FProgramChanges;
  edit->setText(item);
  edit->setSelection(static_cast<int>(item.size()), length - static_cast<int>(item.size()));
  --FProgramChanges;
  TextChangedByWindow(FItems[found].Text);
  FItemIndex = found;
}

void TCustomComboBox::CNCommand(TMessage& Message) {
  switch (HiWord(Message.WParam)) {
    case CBN_SELCHANGE: {
      // Each handler may free the combo box.
      const TLiveGuard alive(this);
      Click();
      if (alive) Select();
      if (alive) Change();
      break;
    }
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    case CBN_CLOSEUP: CloseUp(); break;
    default: break;
  }
}

void TCustomComboBox::Change() {
  Fire(OnChange, this);
}

void TCustomComboBox::Select() {
  Fire(OnSelect, this);
}

void TCustomComboBox::DropDown() {
  Fire(OnDropDown, this);
}

void TCustomComboBox::CloseUp() {
  Fire(OnCloseUp, this);
}

// Typing opens the list when AutoDropDown asks for it.
void TCustomComboBox::KeyPress(char32_t& Key) {
  const TLiveGuard alive(this);
  TWinControl::KeyPress(Key);
  if (alive && FAutoDropDown && Key != 0 && Key != U'\b' && Key != U'\x1b' && Key != U'\t' && !DroppedDown()) SetDroppedDown(true);
}

void TCustomComboBox::WMGetDlgCode(TMessage& Message) {
  Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (DroppedDown()) Message.Result |= DLGC_WANTALLKEYS;
}

// A text set by the program selects the item of that text, as typing does,
// so that a later choice of the item shown before is one of another item.
// The edit part shows the text; a drop-down list shows the item's (none: the
// text is empty).
void TCustomComboBox::CMTextChanged(TMessage& Message) {
  FItemIndex = FItems.FindExact(-1, Text());
  if (!IsEditable()) TextChangedByWindow(FItemIndex >= 0 ? FItems[FItemIndex].Text : String());
  ShowSelection();
  TWinControl::CMTextChanged(Message);
}

// ---------------------------------------------------------------------------
// Painting

void TCustomComboBox::WMPaint(TMessage& Message) {
  if (!Message.Native) return TWinControl::WMPaint(Message);
  DefaultHandler(Message);
  if (IsOwnerDraw()) PaintEditPart();
}

void TCustomComboBox::PaintEditPart() {
  auto* host = static_cast<TComboHost*>(WindowHost());
  QPainter painter(host);
  TDrawItemStruct item;
  item.CtlType = ODT_COMBOBOX;
  item.itemID = FItemIndex;
  item.hwndItem = host;
  item.rcItem = FromQRect(host->EditRect());
  item.itemState = ODS_COMBOBOXEDIT;
  if (Focused() && !FDroppedDown) item.itemState |= ODS_SELECTED | ODS_FOCUS;
  if (!Enabled()) item.itemState |= ODS_DISABLED;
  if (FItems.Valid(FItemIndex)) item.itemData = reinterpret_cast<std::uintptr_t>(FItems[FItemIndex].Object);
  PaintOwnerItem(this, FCanvas.Get(), &painter, QPoint(), item);
}

void TCustomComboBox::PaintListItem(QPainter* Painter, const TRect& Rect, int Index, bool Highlighted) {
  TDrawItemStruct item;
  item.CtlType = ODT_COMBOBOX;
  item.itemID = Index;
  item.hwndItem = WindowHost();
  item.rcItem = Rect;
  if (Highlighted) item.itemState |= ODS_SELECTED;
  if (FItems.Valid(Index)) item.itemData = reinterpret_cast<std::uintptr_t>(FItems[Index].Object);
  PaintOwnerItem(this, FCanvas.Get(), Painter, QPoint(), item);
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
  const auto& item = *reinterpret_cast<const TDrawItemStruct*>(Message.LParam);
  DrawOwnerItem(this, item.hDC ? item.hDC : FCanvas.Get(), item,
                [this](int Index, const TRect& Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
  Message.Result = 1;
}

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem) return Fire(OnDrawItem, this, Index, Rect, State);
  FCanvas->FillRect(Rect);
  if (FItems.Valid(Index)) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems[Index].Text);
}

void TCustomComboBox::CNMeasureItem(TMessage& Message) {
  auto& item = *reinterpret_cast<TMeasureItemStruct*>(Message.LParam);
  item.itemHeight = FItemHeight;
  if (FStyle == TComboBoxStyle::csOwnerDrawVariable) MeasureItem(item.itemID, item.itemHeight);
  Message.Result = 1;
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
  Fire(OnMeasureItem, this, Index, Height);
}

void TCustomComboBox::Measure(int Index) {
  if (FStyle == TComboBoxStyle::csOwnerDrawVariable) MeasureOwnerItem(this, ODT_COMBOBOX, FItems, Index);
}

// ---------------------------------------------------------------------------
// Messages

void TCustomComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND: return CNCommand(Message);
    case CN_DRAWITEM: return CNDrawItem(Message);
    case CN_MEASUREITEM: return CNMeasureItem(Message);
    case WM_DELETEITEM: return WMDeleteItem(Message);
    default: return TWinControl::Dispatch(Message);
  }
}

void TCustomComboBox::DefaultHandler(TMessage& Message) {
  if (!ComboMessage(Message)) TWinControl::DefaultHandler(Message);
}

bool TCustomComboBox::ComboMessage(TMessage& Message) {
  if (Message.Msg < CB_GETEDITSEL || Message.Msg > CB_SETDROPPEDWIDTH) return false;
  return ItemChangeMessage(Message) || StateMessage(Message);
}

bool TCustomComboBox::ItemChangeMessage(TMessage& Message) {
  const int index = static_cast<int>(Message.WParam);
  switch (Message.Msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      const int at = FItems.Place(Message.Msg == CB_ADDSTRING ? -1 : index, TextParam(Message.LParam), FSorted && Message.Msg == CB_ADDSTRING);
      if (at < 0) return Message.Result = CB_ERR, true;
      if (FItemIndex >= at) ++FItemIndex;
      const TLiveGuard alive(this);
      Measure(at);
      if (!alive) return true;
      ItemsChanged();
      Message.Result = at;
      return true;
    }
    case CB_DELETESTRING:
      if (!FItems.Valid(index)) return Message.Result = CB_ERR, true;
      DeleteItemNotice(index);
      FItems.Delete(index);
      if (FItemIndex == index) FItemIndex = -1;
      else if (FItemIndex > index) --FItemIndex;
      ItemsChanged();
      Message.Result = FItems.Count();
      return true;
    case CB_RESETCONTENT:
      for (int i = 0; i < FItems.Count(); ++i) DeleteItemNotice(i);
      FItems.Clear();
      FItemIndex = -1;
      if (!IsEditable()) TextChangedByWindow(String());
      ItemsChanged();
      return true;
    case CB_GETCOUNT: Message.Result = FItems.Count(); return true;
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
      if (!FItems.Valid(index)) return Message.Result = CB_ERR, true;
      if (Message.Msg == CB_GETLBTEXT && Message.LParam) *reinterpret_cast<String*>(Message.LParam) = FItems[index].Text;
      Message.Result = static_cast<LRESULT>(FItems[index].Text.size());
      return true;
    case CB_GETITEMDATA:
      Message.Result = FItems.Valid(index) ? reinterpret_cast<LRESULT>(FItems[index].Object) : CB_ERR;
      return true;
    case CB_SETITEMDATA:
      if (!FItems.Valid(index)) return Message.Result = CB_ERR, true;
      FItems[index].Object = reinterpret_cast<TObject*>(Message.LParam);
      return true;
    case CB_FINDSTRING: Message.Result = FItems.FindPrefix(index, TextParam(Message.LParam)); return true;
    case CB_FINDSTRINGEXACT: Message.Result = FItems.FindExact(index, TextParam(Message.LParam)); return true;
    case CB_SETITEMHEIGHT:
      FItemHeight = std::max(1, LoWord(Message.LParam));
      ItemsChanged();
      return true;
    case CB_GETITEMHEIGHT:
      Message.Result = FStyle == TComboBoxStyle::csOwnerDrawVariable && FItems.Valid(index) ? FItems[index].Height : FItemHeight;
      return true;
    default: return false;
  }
}

bool TCustomComboBox::StateMessage(TMessage& Message) {
  const int index = static_cast<int>(Message.WParam);
  QComboBox* combo = Combo();
  switch (Message.Msg) {
    case CB_SETCURSEL:
    case CB_SELECTSTRING: {
      const int item = Message.Msg == CB_SETCURSEL ? index : FItems.FindPrefix(index, TextParam(Message.LParam));
      FItemIndex = FItems.Valid(item) ? item : -1;
      TextChangedByWindow(FItemIndex >= 0 ? FItems[FItemIndex].Text : String());
      ShowSelection();
      Message.Result = (FItemIndex >= 0 || (item == -1 && Message.Msg == CB_SETCURSEL)) ? FItemIndex : CB_ERR;
      return true;
    }
    case CB_GETCURSEL: Message.Result = FItemIndex; return true;
    case CB_SHOWDROPDOWN:
      if (!combo) return true;
      if (Message.WParam != 0 && !FDroppedDown) combo->showPopup();
      if (Message.WParam == 0 && FDroppedDown) static_cast<TComboHost*>(combo)->CloseByProgram();
      Message.Result = 1;
      return true;
    case CB_GETDROPPEDSTATE: Message.Result = FDroppedDown ? 1 : 0; return true;
    case CB_GETDROPPEDCONTROLRECT:
      if (combo) *reinterpret_cast<TRect*>(Message.LParam) = FromQRect(List()->window()->frameGeometry());
      Message.Result = combo ? 1 : 0;
      return true;
    case CB_SETDROPPEDWIDTH:
      FDroppedWidth = std::max(index, 0);
      ApplyProperties();
      Message.Result = FDroppedWidth;
      return true;
    case CB_GETDROPPEDWIDTH: Message.Result = std::max(FDroppedWidth, Width()); return true;
    case CB_GETTOPINDEX: Message.Result = combo ? List()->verticalScrollBar()->value() : FTopIndex; return true;
    case CB_SETTOPINDEX:
      FTopIndex = std::clamp(index, 0, std::max(FItems.Count() - 1, 0));
      if (combo) List()->verticalScrollBar()->setValue(FTopIndex);
      return true;
    case CB_LIMITTEXT:
      FMaxLength = index;
      ApplyProperties();
      Message.Result = 1;
      return true;
    case CB_GETEDITSEL: {
      int start = 0, end = 0;
      GetEditSelection(start, end);
      Message.Result = MakeLParam(start, end);
      return true;
    }
    case CB_SETEDITSEL: {
      QLineEdit* edit = combo ? combo->lineEdit() : nullptr;
      if (!edit) return Message.Result = CB_ERR, true;
      const int length = static_cast<int>(edit->text().size());
      const int start = std::clamp(static_cast<int>(static_cast<std::int16_t>(LoWord(Message.LParam))), 0, length);
      const int rawEnd = static_cast<std::int16_t>(HiWord(Message.LParam));
      const int end = rawEnd < 0 ? length : std::clamp(rawEnd, start, length);
      edit->setSelection(start, end - start);
      Message.Result = 1;
      return true;
    }
    default: return false;
  }
}

void TCustomComboBox::GetEditSelection(int& Start, int& End) const {
  QLineEdit* edit = Combo() ? Combo()->lineEdit() : nullptr;
  Start = End = 0;
  if (!edit) return;
  Start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  End = edit->hasSelectedText() ? edit->selectionEnd() : Start;
}

// ---------------------------------------------------------------------------
// Properties

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  const TLiveGuard alive(this);
  for (int i = 0; i < FItems.Count() && alive; ++i) Measure(i);
  if (!alive) return;
  if (!IsEditable() && FItemIndex < 0) TextChangedByWindow(String());
  if (HandleAllocated()) RecreateWnd();
}

void TCustomComboBox::Clear() {
  SetText(String());
  FItemStrings->Clear();
}

int TCustomComboBox::ItemIndex() const { return static_cast<int>(const_cast<TCustomComboBox*>(this)->Perform(CB_GETCURSEL)); }

// The program's choice fires no event. Asking the item goes to the window,
// whose procedure may free this control or any holder.
void TCustomComboBox::SetItemIndex(int Value) {
  const TLiveGuard alive(this);
  if (ItemIndex() != Value && alive) Perform(CB_SETCURSEL, Value);
}

bool TCustomComboBox::DroppedDown() const { return FDroppedDown; }

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (FDroppedDown != Value) Perform(CB_SHOWDROPDOWN, Value ? 1 : 0);
}

void TCustomComboBox::SetDropDownCount(int Value) {
  if (FDropDownCount == Value) return;
  FDropDownCount = Value;
  ApplyProperties();
}

int TCustomComboBox::DroppedWidth() const {
  return static_cast<int>(const_cast<TCustomComboBox*>(this)->Perform(CB_GETDROPPEDWIDTH));
}

void TCustomComboBox::SetDroppedWidth(int Value) {
  if (FDroppedWidth != Value) Perform(CB_SETDROPPEDWIDTH, Value);
}

int TCustomComboBox::ItemHeight() const { return FItemHeight; }

void TCustomComboBox::SetItemHeight(int Value) {
  if (FItemHeight != Value && Value > 0) Perform(CB_SETITEMHEIGHT, 0, MakeLParam(Value, 0));
}

void TCustomComboBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  if (Value) FItemStrings->Resort();
}

void TCustomComboBox::SetMaxLength(int Value) {
  if (FMaxLength != Value) Perform(CB_LIMITTEXT, Value);
}

void TCustomComboBox::SetCharCase(TEditCharCase Value) {
  if (FCharCase == Value) return;
  FCharCase = Value;
  ApplyProperties();
  if (IsEditable()) SetText(CharCased(Text(), Value));
}

void TCustomComboBox::SetAutoComplete(bool Value) {
  if (FAutoComplete == Value) return;
  FAutoComplete = Value;
  ApplyProperties();
}

int TCustomComboBox::SelStart() const {
  int start = 0, end = 0;
  GetEditSelection(start, end);
  return start;
}

void TCustomComboBox::SetSelStart(int Value) { Perform(CB_SETEDITSEL, 0, MakeLParam(Value, Value)); }

int TCustomComboBox::SelLength() const {
  int start = 0, end = 0;
  GetEditSelection(start, end);
  return end - start;
}

void TCustomComboBox::SetSelLength(int Value) {
  const int start = SelStart();
  Perform(CB_SETEDITSEL, 0, MakeLParam(start, start + std::max(Value, 0)));
}

String TCustomComboBox::SelText() const {
  int start = 0, end = 0;
  GetEditSelection(start, end);
  return FromQString(ToQString(Text()).mid(start, end - start));
}

void TCustomComboBox::SelectAll() { Perform(CB_SETEDITSEL, 0, MakeLParam(0, -1)); }

// Entering an editable combo box by the keyboard selects its text, so that
// typing replaces it. Selecting sends the window a message, whose procedure
// may free this control or any holder.
void TCustomComboBox::CMEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  if (IsEditable() && !FControlState.Contains(TControlStateFlag::csLButtonDown)) SelectAll();
  if (alive) TWinControl::CMEnter(Message);
}

int TCustomComboBox::FindString(const String& Text, int Start) const {
  return static_cast<int>(const_cast<TCustomComboBox*>(this)->Perform(CB_FINDSTRING, Start, reinterpret_cast<LPARAM>(Text.c_str())));
}

int TCustomComboBox::FindStringExact(const String& Text, int Start) const {
  return static_cast<int>(
      const_cast<TCustomComboBox*>(this)->Perform(CB_FINDSTRINGEXACT, Start, reinterpret_cast<LPARAM>(Text.c_str())));
}

// ---------------------------------------------------------------------------
// Published properties

// ItemIndex is read after Items, and Text after ItemIndex, so that a stored
// text that is not an item's stays.
const TMetaClass* TCustomComboBox::StaticClass() {
  using C = TCustomComboBox;
  static const TMetaClass Class = DeclareClass<C, TWinControl>(JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Align", "Anchors"}),
      {
          Published("AutoCloseUp", &C::AutoCloseUp, &C::SetAutoCloseUp).Default(false),
          Published("AutoComplete", &C::AutoComplete, &C::SetAutoComplete).Default(true),
          Published("AutoDropDown", &C::AutoDropDown, &C::SetAutoDropDown).Default(false),
      },
      PublishedControlProperties({"BiDiMode"}),
      {
          Published("CharCase", &C::CharCase, &C::SetCharCase)
              .Names({"ecNormal", "ecUpperCase", "ecLowerCase"})
              .Default(TEditCharCase::ecNormal),
      },
      {PublishedControlProperty("Color").Default(clWindow)},
      PublishedControlProperties({"Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode"}),
      {Published("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8)},
      PublishedControlProperties({"Enabled", "Font", "ImeMode", "ImeName"}),
      {
          Published("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(16),
          Published("Items", &C::Items, &C::SetItems),
          Published("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1),
          Published("MaxLength", &C::MaxLength, &C::SetMaxLength).Default(0),
      },
      PublishedControlProperties({"ParentBiDiMode"}),
      {PublishedControlProperty("ParentColor").Default(false)},
      PublishedControlProperties({"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"}),
      {
          Published("Sorted", &C::Sorted, &C::SetSorted).Default(false),
          Published("Style", &C::Style, &C::SetStyle)
              .Names({"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"})
              .Default(TComboBoxStyle::csDropDown),
      },
      PublishedControlProperties({"TabOrder"}),
      {PublishedControlProperty("TabStop").Default(true)},
      {Published("Text", &C::Text, &C::SetText)},
      PublishedControlProperties({"Visible"}),
  }));
  return &Class;
}

const TMetaClass* TComboBox::StaticClass() {
  static const TMetaClass Class = DeclareClass<TComboBox, TCustomComboBox>();
  return &Class;
}
