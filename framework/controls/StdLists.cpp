/*
 * Runs the list box on a Qt list view whose model and delegate call back into the control for the
 * row count, texts, row sizes and painting, while the items themselves live in the control's
 * TListItems. Every change or query of items and selection is an LB_ message answered in
 * DefaultHandler, first by ItemChangeMessage and then by SelectionMessage. TItemStrings turns the
 * Items strings into those messages through Perform, so a descendant's WndProc sees them too.
 * Painting goes from the delegate to PaintItem and then PaintOwnerItem, which sends CN_DRAWITEM on
 * to DrawOwnerItem and DrawItem. Mouse, key and character input end in UserSelect, which keeps the
 * item index, the per-item Selected flags, the caret and the anchor.
 */
#include "framework/controls/StdLists.h"

#include <QListView>
#include <QScrollBar>

#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/controls/internal/StdControlsHost.h"
#include "framework/controls/internal/StdListsInternal.h"
#include "framework/controls/internal/WindowHost.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/TypInfo.h"
#include "framework/controls/ControlProperties.h"

namespace {

// The height of an item in the standard styles: a line of the list's font.
constexpr int kStandardItemHeight = 13;

// Pairs a platform ODS_ bit with its owner-draw state flag.
struct TStateFlag {
  unsigned Ods;
  TOwnerDrawStateFlag Od;
};
// The one table both conversions read, seven pairs; a bit with no pair here is dropped by
// OwnerDrawStateOf and never set by ItemStateOf.
constexpr TStateFlag kStateFlags[] = {
    {ODS_SELECTED, TOwnerDrawStateFlag::odSelected}, {ODS_GRAYED, TOwnerDrawStateFlag::odGrayed},
    {ODS_DISABLED, TOwnerDrawStateFlag::odDisabled}, {ODS_CHECKED, TOwnerDrawStateFlag::odChecked},
    {ODS_FOCUS, TOwnerDrawStateFlag::odFocused},     {ODS_DEFAULT, TOwnerDrawStateFlag::odDefault},
    {ODS_COMBOBOXEDIT, TOwnerDrawStateFlag::odComboBoxEdit}};

// Case folding on both sides of every comparison makes sorting and searching ignore case, so
// "Apple" and "APPLE" compare equal.
QString Folded(const String& Text) { return ToQString(Text).toCaseFolded(); }

// A null LParam reads as an empty text, so LB_ADDSTRING or LB_FINDSTRING without a text still has
// a string to read.
const char* TextParam(LPARAM Value) { return Value ? reinterpret_cast<const char*>(Value) : ""; }

// Null when there is no host yet or its widget is not a QListView; callers test the result before
// using it.
QListView* ViewOf(HWND Host) { return Host ? qobject_cast<QListView*>(Host->Widget()) : nullptr; }

// The static_cast relies on the model being the TItemModel that CreateWindowHost installs.
TItemModel* ModelOf(QListView* View) { return View ? static_cast<TItemModel*>(View->model()) : nullptr; }

// Where the viewport's (0, 0) lies in the view's (the control's client) coordinates.
QPoint ViewportOffset(QListView* View) { return View->viewport()->mapTo(View, QPoint(0, 0)); }

}  // namespace

// Collects the flag of each table pair whose bit is set: ODS_SELECTED | ODS_FOCUS gives
// {odSelected, odFocused}.
TOwnerDrawState OwnerDrawStateOf(unsigned ItemState) {
  TOwnerDrawState state;
  for (const TStateFlag& flag : kStateFlags)
    if (ItemState & flag.Ods) state.Include(flag.Od);
  return state;
}

// The inverse of OwnerDrawStateOf: {odSelected, odFocused} gives ODS_SELECTED | ODS_FOCUS.
unsigned ItemStateOf(TOwnerDrawState State) {
  unsigned flags = 0;
  for (const TStateFlag& flag : kStateFlags)
    if (State.Contains(flag.Od)) flags |= flag.Ods;
  return flags;
}

// The item is painted into an image of its own (so the canvas reads back
// what it painted and its pixels stay whole at any scale), which then goes
// onto the view.
void PaintOwnerItem(TWinControl* Control, TCanvas* Canvas, QPainter* Painter, const QPoint& ClientOffset,
                    TDrawItemStruct& Item) {
  // rcItem arrives in the control's client coordinates.
  const QRect area = ToQRect(Item.rcItem);
  // An empty item rectangle paints nothing and sends no CN_DRAWITEM.
  if (area.isEmpty()) return;
  QImage image(area.size(), QImage::Format_RGB32);
  // Pixels the handler leaves untouched show the control's colour, or clWindow when Color is
  // clNone.
  image.fill(ToQColor(Control->Color() == clNone ? clWindow : Control->Color()));
  {
    QPainter painter(&image);
    // With the translation the handler draws at rcItem's own coordinates and lands at the image's
    // (0, 0); the clip keeps it inside the item.
    painter.translate(-area.topLeft());
    painter.setClipRect(area);
    // The handler reaches this canvas through hDC, which CNDrawItem reads.
    BindCanvasPainter(*Canvas, &painter);
    Item.hDC = Canvas;
    // The draw handler may free the control. An exception is reported only while the control lives
    // and is swallowed otherwise.
    const TLiveGuard alive(Control);
    try {
      Control->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&Item));
    } catch (...) {
      if (alive) HandleControlException(Control);
    }
    // A freed control leaves the canvas it was drawing on, which may have gone with it, untouched,
    // and puts nothing on the view.
    if (!alive) return;
    UnbindCanvasPainter(*Canvas);
  }
  Painter->drawImage(area.topLeft() - ClientOffset, image);
}

// Prepares the canvas before the draw method runs. It takes the control's font and a solid brush
// in the control's colour, and a selected real item gets the highlight colours. An itemID below 0
// names no item, so the rectangle is only filled.
void DrawOwnerItem(TWinControl* Control, TCanvas* Canvas, const TDrawItemStruct& Item, const TDrawItemMethod& Draw) {
  const TOwnerDrawState state = OwnerDrawStateOf(Item.itemState);
  Canvas->Font()->Assign(Control->Font());
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Control->Color());
  if (Item.itemID >= 0 && state.Contains(TOwnerDrawStateFlag::odSelected)) {
    Canvas->Brush()->SetColor(clHighlight);
    Canvas->Font()->SetColor(clHighlightText);
  }
  const TLiveGuard alive(Control);
  if (Item.itemID >= 0) Draw(Item.itemID, Item.rcItem, state);
  else Canvas->FillRect(Item.rcItem);
  // The focus frame is drawn after the item's own drawing so that it sits on top, and only if the
  // draw method left the control alive.
  if (alive && state.Contains(TOwnerDrawStateFlag::odFocused)) Canvas->DrawFocusRect(Item.rcItem);
}

// The measure handler may free the control, or change its items.
void MeasureOwnerItem(TWinControl* Control, unsigned CtlType, TListItems& Items, int Index) {
  // The index is checked again after the handler, which may have deleted items; the measured
  // height is stored only on an item that still exists.
  if (!Items.Valid(Index)) return;
  TMeasureItemStruct item;
  item.CtlType = CtlType;
  item.itemID = Index;
  // The handler sees the item's Object as itemData.
  item.itemData = reinterpret_cast<std::uintptr_t>(Items[Index].Object);
  const TLiveGuard alive(Control);
  // CNMeasureItem starts itemHeight at FItemHeight and may let OnMeasureItem change it.
  Control->Perform(CN_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item));
  if (alive && Items.Valid(Index)) Items[Index].Height = item.itemHeight;
}

// ---------------------------------------------------------------------------
// TListItems

int TListItems::SortedPosition(const String& Text) const {
  // Binary search over the folded texts, so the items must already be in folded order. upper_bound
  // puts the new item after every equal one: with a, B, b, c and Text "b" the answer is 3.
  const QString key = Folded(Text);
  const auto after = std::upper_bound(FItems.begin(), FItems.end(), key, [](const QString& k, const TListItem& item) {
    return k < Folded(item.Text);
  });
  return static_cast<int>(after - FItems.begin());
}

// Index must lie in 0..Count(); Place is the caller that checks this range.
void TListItems::Insert(int Index, const String& Text) { FItems.insert(FItems.begin() + Index, TListItem{Text}); }

// A negative At appends, or with Sorted takes the sorted position. At == Count() appends, and
// larger fails: with 3 items, At 3 gives 3 and At 4 gives -1.
int TListItems::Place(int At, const String& Text, bool Sorted) {
  if (At < 0) At = Sorted ? SortedPosition(Text) : Count();
  if (At > Count()) return -1;
  Insert(At, Text);
  return At;
}

// The search starts just after Start and wraps round; a Start out of range starts at item 0. With
// 5 items and Start 3 the order is 4, 0, 1, 2, 3, so repeated calls cycle through the matches.
int TListItems::Find(int Start, const String& Text, bool Exact) const {
  const int count = Count();
  if (count == 0) return -1;
  const QString key = Folded(Text);
  const int first = Start < 0 || Start >= count ? 0 : Start + 1;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    const QString text = Folded(FItems[index].Text);
    if (Exact ? text == key : text.startsWith(key)) return index;
  }
  return -1;
}

int TListItems::FindPrefix(int Start, const String& Text) const { return Find(Start, Text, false); }
int TListItems::FindExact(int Start, const String& Text) const { return Find(Start, Text, true); }

// ---------------------------------------------------------------------------
// TItemStrings

LRESULT TItemStrings::Send(unsigned Msg, WPARAM WParam, LPARAM LParam) const {
  // Each operation is a message through Perform, so the control's WndProc, and any descendant
  // watching it, sees every change.
  return FControl->Perform(Msg, WParam, LParam);
}

// Limit is exclusive. Existing items are checked against Count(), while Insert passes Count() + 1
// so that the end is a valid place.
void TItemStrings::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index >= Limit) Error("List index out of bounds (%d)", Index);
}

int TItemStrings::Count() const { return static_cast<int>(Send(FMessages.GetCount)); }

String TItemStrings::Strings(int Index) const {
  String text;
  // The text comes back through the String whose address goes in LParam; LB_ERR means the index
  // named no item.
  if (Send(FMessages.GetText, Index, reinterpret_cast<LPARAM>(&text)) == LB_ERR) Error("List index out of bounds (%d)", Index);
  return text;
}

// A delete followed by an insert at the same index, keeping the item's object. LB_INSERTSTRING
// ignores sorting, so the new text stays at Index even in a sorted list. The update bracket lets
// the view refresh once, at EndUpdate.
void TItemStrings::SetStrings(int Index, const String& Value) {
  CheckIndex(Index, Count());
  TObject* object = Objects(Index);
  BeginUpdate();
  Delete(Index);
  InsertObject(Index, Value, object);
  EndUpdate();
}

TObject* TItemStrings::Objects(int Index) const {
  CheckIndex(Index, Count());
  return reinterpret_cast<TObject*>(Send(FMessages.GetData, Index));
}

void TItemStrings::SetObjects(int Index, TObject* Value) {
  CheckIndex(Index, Count());
  Send(FMessages.SetData, Index, reinterpret_cast<LPARAM>(Value));
}

// Answers the position LB_ADDSTRING reports, which in a sorted list is where sorting put the item,
// or LB_ERR. The text pointer is read only during the call.
int TItemStrings::Add(const String& S) { return static_cast<int>(Send(FMessages.Add, 0, reinterpret_cast<LPARAM>(S.c_str()))); }

void TItemStrings::Insert(int Index, const String& S) {
  CheckIndex(Index, Count() + 1);
  Send(FMessages.Insert, Index, reinterpret_cast<LPARAM>(S.c_str()));
}

void TItemStrings::Delete(int Index) {
  CheckIndex(Index, Count());
  Send(FMessages.Delete, Index);
}

void TItemStrings::Clear() { Send(FMessages.Reset); }

// The list box's handler sets FUpdating and refreshes the view when the update ends.
void TItemStrings::SetUpdateState(bool Updating) { Fire(OnUpdateState, Updating); }

// Re-adds every text and object through AddObject, so LB_ADDSTRING places each one in sorted
// order. This needs the sorted flag set first, as SetSorted does. Equal texts keep their order,
// since each is placed after its equals. Fewer than two items are already in order.
void TItemStrings::Resort() {
  if (Count() < 2) return;
  TStringList copy;
  copy.Assign(this);
  BeginUpdate();
  Clear();
  for (int i = 0; i < copy.Count(); ++i) AddObject(copy.Strings(i), copy.Objects(i));
  EndUpdate();
}

// ---------------------------------------------------------------------------
// TCustomListBox: life cycle and the window

namespace {
// The list-box message for each TItemStrings operation, in the order of TItemMessages' fields.
constexpr TItemMessages kListBoxMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                         LB_GETCOUNT,  LB_GETTEXT,      LB_GETITEMDATA,  LB_SETITEMDATA};
}

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FItemStrings([this] {
        // While the strings are being updated ItemsChanged returns early, so the single refresh
        // comes when the update ends.
        auto* part = new TItemStrings(this, kListBoxMessages);
        part->OnUpdateState = [this](bool Updating) {
          FUpdating = Updating;
          if (!Updating) ItemsChanged();
        };
        return part;
      }),
      FCanvas([this] { return new TControlCanvas(this); }) {
  // A user's selection is the list's click, not a release of the button.
  FControlStyle.Exclude(TControlStyleFlag::csClickEvents);
  // The view paints every pixel of the control.
  FControlStyle.Include(TControlStyleFlag::csOpaque);
  // The default size is 121 by 97 pixels.
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);  // clWindow is the default colour: SetColor alone keeps following the parent
}

TCustomListBox::~TCustomListBox() { Destroying(); }

// Both scroll bars are asked for and a border only for bsSingle; ConfigureWindowHost reads these
// styles back to set up the view.
void TCustomListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= WS_VSCROLL | WS_HSCROLL;
  if (FBorderStyle == TBorderStyle::bsSingle) Params.Style |= WS_BORDER;
}

HWND TCustomListBox::CreateWindowHost() {
  QWidget* parent = Parent() && Parent()->WindowHost() ? Parent()->WindowHost()->Widget() : nullptr;
  auto* host = new TScrollAreaHost<QListView>(this, parent);
  // The callbacks find the control through the host on each call, so once the host no longer has a
  // list box they answer no rows and empty sizes instead of reaching a freed control.
  auto listOf = [host] { return dynamic_cast<TCustomListBox*>(host->Control()); };
  auto* model = new TItemModel(host);
  model->CountOf = [listOf] { return listOf() ? listOf()->Count() : 0; };
  model->TextOf = [listOf](int Row) {
    QString text;
    Notify(listOf(), [&](TCustomListBox* List) { text = ToQString(List->ItemText(Row)); });
    return text;
  };
  auto* delegate = new TItemDelegate(host);
  delegate->Paint = [listOf](QPainter* Painter, const QStyleOptionViewItem& Option, int Row) {
    Notify(listOf(), [&](TCustomListBox* List) { List->PaintItem(Painter, FromQRect(Option.rect), Row); });
  };
  delegate->Size = [listOf](const QStyleOptionViewItem&, int Row) {
    TCustomListBox* list = listOf();
    if (!list) return QSize();
    // Variable owner-draw rows use each item's measured Height and the others use ItemHeight();
    // the width is FScrollWidth, the extent that LB_SETHORIZONTALEXTENT sets.
    const bool variable = list->FStyle == TListBoxStyle::lbOwnerDrawVariable && list->FItems.Valid(Row);
    return QSize(list->FScrollWidth, variable ? list->FItems[Row].Height : list->ItemHeight());
  };
  host->setModel(model);
  host->setItemDelegate(delegate);
  return host;
}

// The window placed reaches window procedures put in front of ours, which
// may free this control or any holder.
void TCustomListBox::ConfigureWindowHost() {
  const TLiveGuard alive(this);
  TWinControl::ConfigureWindowHost();
  if (!alive) return;
  QListView* view = ViewOf(WindowHost());
  TCreateParams params;
  CreateParams(params);
  // The view keeps no selection of its own: the selection lives in FItemIndex and the items'
  // Selected flags, and PaintItem shows it.
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Uniform sizes let the view take every row to be as high as the first, which holds except in
  // variable owner-draw.
  view->setUniformItemSizes(FStyle != TListBoxStyle::lbOwnerDrawVariable);
  // With per-item scrolling the vertical scroll bar's value counts items, so LB_GETTOPINDEX and
  // LB_SETTOPINDEX read and set it as the top index.
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->setFrameShape((params.Style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
  ApplyColors();
  view->setHorizontalScrollBarPolicy((params.Style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy((params.Style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Restores the top item kept in FTopIndex while there was no window.
  SetTopIndex(FTopIndex);
}

void TCustomListBox::ApplyColors() { ApplyNativeColors(ViewOf(WindowHost()), Color(), Font()->Color()); }

void TCustomListBox::CMColorChanged(TMessage& Message) {
  if (HandleAllocated()) ApplyColors();
  TWinControl::CMColorChanged(Message);
}

// The new font goes round the children first, whose window procedures may
// free this control or any holder.
void TCustomListBox::CMFontChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TWinControl::CMFontChanged(Message);
  if (alive && HandleAllocated()) ApplyColors();
}

void TCustomListBox::WMThemeChanged(TMessage& Message) {
  RefreshNativeStyle(ViewOf(WindowHost()));
  ApplyColors();
  TWinControl::WMThemeChanged(Message);
}

// Items are painted whole: the canvas brush and font colour show the state.
void TCustomListBox::PaintItem(QPainter* Painter, const TRect& Rect, int Index) {
  QListView* view = ViewOf(WindowHost());
  const QPoint offset = ViewportOffset(view);
  TDrawItemStruct item;
  item.CtlType = ODT_LISTBOX;
  item.itemID = Index;
  item.hwndItem = WindowHost();
  item.rcItem = Rect;
  OffsetRect(item.rcItem, offset.x(), offset.y());
  // The Count() check comes first because Selected throws EListError for an index that names no
  // item.
  if (Index < Count() && Selected(Index)) item.itemState |= ODS_SELECTED;
  // Only the caret item of a focused list gets the focus frame.
  if (Index == FCaretIndex && Focused()) item.itemState |= ODS_FOCUS;
  if (!Enabled()) item.itemState |= ODS_DISABLED;
  // A virtual list stores no items, so its items carry no itemData here.
  if (FItems.Valid(Index)) item.itemData = reinterpret_cast<std::uintptr_t>(FItems[Index].Object);
  PaintOwnerItem(this, FCanvas.Get(), Painter, -offset, item);
}

// Any change of selection, caret or focus repaints the whole viewport, not just the items it
// touched.
void TCustomListBox::InvalidateItems() const {
  if (QListView* view = ViewOf(WindowHost())) view->viewport()->update();
}

// Asking and setting the top item go to the window, whose procedure may
// free this control (and the view with its model) or any holder.
void TCustomListBox::ItemsChanged() {
  // Nothing happens during an update, where the end of the update refreshes instead, or while
  // there is no view with a model.
  if (FUpdating || !ModelOf(ViewOf(WindowHost()))) return;
  int top = 0;
  // Resetting the model makes the view ask again for the count, texts and sizes, and loses its
  // scroll position. The top item is therefore read before and set again after the reset. The
  // second step looks the model up anew because the first may have freed the view.
  StepsWhileAlive(this, {[this, &top] { top = TopIndex(); },
                         [this] {
                           TItemModel* model = ModelOf(ViewOf(WindowHost()));
                           model->BeginReset();
                           model->EndReset();
                         },
                         [this, &top] { SetTopIndex(top); }});
}

// ---------------------------------------------------------------------------
// Drawing

void TCustomListBox::CNDrawItem(TMessage& Message) {
  // hDC is the canvas PaintOwnerItem bound to the item's image; without one the control's own
  // canvas is used. A Result of 1 tells the sender the item was drawn.
  const auto& item = *reinterpret_cast<const TDrawItemStruct*>(Message.LParam);
  DrawOwnerItem(this, item.hDC ? item.hDC : FCanvas.Get(), item,
                [this](int Index, const TRect& Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
  Message.Result = 1;
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // An owner-draw list with an OnDrawItem handler leaves all drawing to it. Otherwise the item is
  // filled and its text written 2 pixels in from the left.
  if (IsOwnerDraw() && OnDrawItem) return Fire(OnDrawItem, this, Index, Rect, State);
  FCanvas->FillRect(Rect);
  if (Index < Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, ItemText(Index));
}

void TCustomListBox::CNMeasureItem(TMessage& Message) {
  auto& item = *reinterpret_cast<TMeasureItemStruct*>(Message.LParam);
  // Every style starts from FItemHeight; only variable owner-draw lets MeasureItem and
  // OnMeasureItem change it.
  item.itemHeight = FItemHeight;
  if (FStyle == TListBoxStyle::lbOwnerDrawVariable) MeasureItem(item.itemID, item.itemHeight);
  Message.Result = 1;
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
  Fire(OnMeasureItem, this, Index, Height);
}

// The other styles keep no per-item height, since their rows are ItemHeight() high.
void TCustomListBox::Measure(int Index) {
  if (FStyle == TListBoxStyle::lbOwnerDrawVariable) MeasureOwnerItem(this, ODT_LISTBOX, FItems, Index);
}

String TCustomListBox::DoGetData(int Index) {
  String data;
  Fire(OnData, this, Index, data);
  return data;
}

TObject* TCustomListBox::DoGetDataObject(int Index) {
  TObject* object = nullptr;
  Fire(OnDataObject, this, Index, object);
  return object;
}

// Without an OnDataFind handler a virtual list finds nothing.
int TCustomListBox::DoFindData(const String& Data) { return OnDataFind ? Fire(OnDataFind, this, Data) : -1; }

// A virtual list asks OnData on every call; a stored item gives its text, and an index out of
// range gives an empty string.
String TCustomListBox::ItemText(int Index) {
  if (IsVirtual()) return DoGetData(Index);
  return FItems.Valid(Index) ? FItems[Index].Text : String();
}

// ---------------------------------------------------------------------------
// Messages

void TCustomListBox::Dispatch(TMessage& Message) {
  // The CN_ draw and measure messages are answered here before the base dispatch.
  switch (Message.Msg) {
    case CN_DRAWITEM: return CNDrawItem(Message);
    case CN_MEASUREITEM: return CNMeasureItem(Message);
    default: return TWinControl::Dispatch(Message);
  }
}

// The platform's list box: the list messages, and selection by mouse and keys.
void TCustomListBox::DefaultHandler(TMessage& Message) {
  // Being the default handling, selection by mouse and keys and every LB_ message reach a
  // descendant's WndProc first. What no branch takes goes to the view's scroll area and then the
  // base.
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return MouseSelect(Message, false);
    case WM_MOUSEMOVE: return MouseSelect(Message, true);
    case WM_KEYDOWN: return KeySelect(static_cast<int>(Message.WParam));
    case WM_CHAR: return CharSelect(static_cast<unsigned>(Message.WParam));
    default:
      if (ListMessage(Message)) return;
      if (QListView* view = ViewOf(WindowHost()); view && ScrollAreaMessage(view, Message)) return;
      TWinControl::DefaultHandler(Message);
  }
}

// Arrow keys and characters stay in the list instead of moving through the dialog; Tab and Return
// are not asked for.
void TCustomListBox::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

// The view paints its frame and the items itself.
void TCustomListBox::WMPaint(TMessage& Message) {
  // A native paint goes to the default handling, where the view paints itself.
  if (Message.Native) DefaultHandler(Message);
  else TWinControl::WMPaint(Message);
}

void TCustomListBox::WMSetFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  TWinControl::WMSetFocus(Message);
  if (!alive) return;
  // On the first focus the caret goes to the selected item, or to item 0 when none is selected.
  if (FCaretIndex < 0 && Count() > 0) FCaretIndex = std::max(FItemIndex, 0);
  InvalidateItems();
}

void TCustomListBox::WMKillFocus(TMessage& Message) {
  const TLiveGuard alive(this);
  TWinControl::WMKillFocus(Message);
  if (alive) InvalidateItems();
}

bool TCustomListBox::ListMessage(TMessage& Message) {
  // Only messages whose numbers lie from LB_ADDSTRING to LB_ITEMFROMPOINT are the list's.
  if (Message.Msg < LB_ADDSTRING || Message.Msg > LB_ITEMFROMPOINT) return false;
  return ItemChangeMessage(Message) || SelectionMessage(Message);
}

bool TCustomListBox::ItemChangeMessage(TMessage& Message) {
  const int index = static_cast<int>(Message.WParam);
  switch (Message.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      // A virtual list stores no items, so adding fails with LB_ERR. Sorting applies only to
      // LB_ADDSTRING; LB_INSERTSTRING keeps its index, and with -1 it appends.
      const int at = IsVirtual() ? -1 : FItems.Place(Message.Msg == LB_ADDSTRING ? -1 : index, TextParam(Message.LParam), FSorted && Message.Msg == LB_ADDSTRING);
      if (at < 0) return Message.Result = LB_ERR, true;
      // Indices at or after the insertion move down with their items: with FItemIndex 2, an insert
      // at 1 or at 2 makes it 3.
      if (FItemIndex >= at) ++FItemIndex;
      if (FCaretIndex >= at) ++FCaretIndex;
      const TLiveGuard alive(this);
      // Measuring may run OnMeasureItem, which may free the control.
      Measure(at);
      if (!alive) return true;
      ItemsChanged();
      Message.Result = at;
      return true;
    }
    case LB_DELETESTRING:
      if (!FItems.Valid(index)) {
        Message.Result = LB_ERR;
        return true;
      }
      // After the deletion the item index is cleared if it was the deleted item and moved up if it
      // came after. The caret moves up if it came after or now lies past the end. With 3 items and
      // the caret on 2, deleting 2 leaves the caret on 1; deleting the only item leaves it at -1.
      FItems.Delete(index);
      if (FItemIndex == index) FItemIndex = -1;
      else if (FItemIndex > index) --FItemIndex;
      if (FCaretIndex >= FItems.Count() || FCaretIndex > index) --FCaretIndex;
      ItemsChanged();
      // Answers the number of items left.
      Message.Result = FItems.Count();
      return true;
    case LB_RESETCONTENT:
      FItems.Clear();
      FVirtualCount = 0;
      // Every index is cleared, and so is a virtual list's count.
      FItemIndex = FCaretIndex = FAnchorIndex = -1;
      ItemsChanged();
      return true;
    case LB_SETCOUNT:
      if (!IsVirtual()) {
        Message.Result = LB_ERR;
        return true;
      }
      // Only a virtual list takes a count. A negative count becomes 0, and an item index beyond
      // the new end is cleared.
      FVirtualCount = std::max(index, 0);
      if (FItemIndex >= FVirtualCount) FItemIndex = -1;
      ItemsChanged();
      return true;
    case LB_GETCOUNT: Message.Result = Count(); return true;
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
      if (index < 0 || index >= Count()) {
        Message.Result = LB_ERR;
        return true;
      }
      const String text = ItemText(index);
      // Unlike the platform's buffer of characters, LParam here points at a String. Both messages
      // answer text.size().
      if (Message.Msg == LB_GETTEXT && Message.LParam) *reinterpret_cast<String*>(Message.LParam) = text;
      Message.Result = static_cast<LRESULT>(text.size());
      return true;
    }
    case LB_GETITEMDATA:
      // A virtual list asks OnDataObject; otherwise a stored item answers its object and any other
      // index LB_ERR.
      if (IsVirtual() && index >= 0 && index < Count()) Message.Result = reinterpret_cast<LRESULT>(DoGetDataObject(index));
      else Message.Result = FItems.Valid(index) ? reinterpret_cast<LRESULT>(FItems[index].Object) : LB_ERR;
      return true;
    case LB_SETITEMDATA:
      if (!FItems.Valid(index)) {
        Message.Result = LB_ERR;
        return true;
      }
      // Only stored items keep an object, so a virtual list answers LB_ERR above.
      FItems[index].Object = reinterpret_cast<TObject*>(Message.LParam);
      return true;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      const String text = TextParam(Message.LParam);
      // WParam is the item the search starts after; a virtual list leaves the whole search to
      // OnDataFind.
      if (IsVirtual()) Message.Result = DoFindData(text);
      else if (Message.Msg == LB_FINDSTRING) Message.Result = FItems.FindPrefix(index, text);
      else Message.Result = FItems.FindExact(index, text);
      return true;
    }
    case LB_SETITEMHEIGHT:
      // The height comes from LParam's low word and is at least 1. It becomes FItemHeight and is
      // also stored on the item WParam names, when there is one.
      FItemHeight = std::max(1, LoWord(Message.LParam));
      if (FItems.Valid(index)) FItems[index].Height = FItemHeight;
      ItemsChanged();
      return true;
    case LB_GETITEMHEIGHT:
      // Only variable owner-draw answers a per-item height; the other styles answer ItemHeight().
      Message.Result = FStyle == TListBoxStyle::lbOwnerDrawVariable && FItems.Valid(index) ? FItems[index].Height : ItemHeight();
      return true;
    case LB_SETHORIZONTALEXTENT:
      // The extent comes from WParam, and a negative value becomes 0.
      FScrollWidth = std::max(0, index);
      ItemsChanged();
      return true;
    case LB_GETHORIZONTALEXTENT: Message.Result = FScrollWidth; return true;
    default: return false;
  }
}

bool TCustomListBox::SelectionMessage(TMessage& Message) {
  const int index = static_cast<int>(Message.WParam);
  const int count = Count();
  auto invalid = [&](int i) { return i < 0 || i >= count; };
  switch (Message.Msg) {
    case LB_SETCURSEL:
      // Only a single-selection list takes a current item.
      if (FMultiSelect) return Message.Result = LB_ERR, true;
      FItemIndex = invalid(index) ? -1 : index;
      if (FItemIndex >= 0) SetCaret(FItemIndex);
      InvalidateItems();
      // An index out of range clears the selection and answers LB_ERR, while -1 clears it and
      // answers -1: with 3 items, 5 gives LB_ERR.
      Message.Result = FItemIndex < 0 && index != -1 ? LB_ERR : FItemIndex;
      return true;
    // A multiple selection has no single item, so it answers the caret.
    case LB_GETCURSEL: Message.Result = FMultiSelect ? FCaretIndex : FItemIndex; return true;
    case LB_SETSEL: {
      const int item = static_cast<int>(Message.LParam);
      // WParam non-zero selects and LParam names the item, -1 naming all: (1, -1) selects every
      // item and (0, 2) clears item 2. A virtual list keeps no flags and is refused.
      if (!FMultiSelect || (item != -1 && invalid(item)) || IsVirtual()) return Message.Result = LB_ERR, true;
      for (int i = item < 0 ? 0 : item; i < (item < 0 ? FItems.Count() : item + 1); ++i) FItems[i].Selected = index != 0;
      InvalidateItems();
      return true;
    }
    case LB_GETSEL:
      if (invalid(index)) return Message.Result = LB_ERR, true;
      // A multiple selection reads the item's flag; a single one compares the index with
      // FItemIndex.
      Message.Result = FMultiSelect ? (FItems.Valid(index) && FItems[index].Selected) : index == FItemIndex;
      return true;
    case LB_GETSELCOUNT: {
      if (!FMultiSelect) return Message.Result = LB_ERR, true;
      int selected = 0;
      for (int i = 0; i < FItems.Count(); ++i) selected += FItems[i].Selected;
      Message.Result = selected;
      return true;
    }
    case LB_SETCARETINDEX:
      if (invalid(index)) return Message.Result = LB_ERR, true;
      SetCaret(index);
      return true;
    case LB_GETCARETINDEX: Message.Result = FCaretIndex; return true;
    // The anchor is stored as given.
    case LB_SETANCHORINDEX: FAnchorIndex = index; return true;
    case LB_GETANCHORINDEX: Message.Result = FAnchorIndex; return true;
    case LB_GETTOPINDEX: {
      QListView* view = ViewOf(WindowHost());
      // The scroll bar counts items (ScrollPerItem); without a view the stored top index answers.
      Message.Result = view ? view->verticalScrollBar()->value() : FTopIndex;
      return true;
    }
    case LB_SETTOPINDEX:
      // Clamped to the items: with 10 items, 20 becomes 9, and an empty list gives 0. Laying out
      // first brings the scroll bar's range up to the current rows, since setValue clamps to the
      // range it has.
      FTopIndex = std::clamp(index, 0, std::max(count - 1, 0));
      if (QListView* view = ViewOf(WindowHost())) {
        view->doItemsLayout();
        view->verticalScrollBar()->setValue(FTopIndex);
      }
      return true;
    case LB_GETITEMRECT: {
      if (invalid(index)) return Message.Result = LB_ERR, true;
      *reinterpret_cast<TRect*>(Message.LParam) = ItemRect(index);
      return true;
    }
    case LB_ITEMFROMPOINT: {
      const int item = ItemAtPos(LParamToPoint(Message.LParam), true);
      // The low word is the item and the high word 1 when the point is on none; then the low word
      // is the last item. With 4 items, a point below them answers item 3 with 1.
      Message.Result = item >= 0 ? MakeLParam(item, 0) : MakeLParam(std::max(count - 1, 0), 1);
      return true;
    }
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Selection by the user

void TCustomListBox::SetCaret(int Index) {
  // A negative index clears the caret without scrolling. With a view the caret item is scrolled
  // into sight; without one the stored top index only ever moves up to the caret.
  FCaretIndex = Index;
  if (Index < 0) return;
  if (QListView* view = ViewOf(WindowHost())) {
    view->scrollTo(view->model()->index(Index, 0));
  } else if (Index < FTopIndex) {
    FTopIndex = Index;
  }
  InvalidateItems();
}

bool TCustomListBox::SelectOnly(int Index) { return SelectRange(Index, Index); }

bool TCustomListBox::SelectRange(int From, int To) {
  // Selects exactly From..To, either order, and clears every other flag. The answer tells whether
  // any flag changed; (-1, -1) clears them all.
  if (From > To) std::swap(From, To);
  bool changed = false;
  for (int i = 0; i < FItems.Count(); ++i) {
    const bool selected = i >= From && i <= To;
    changed |= FItems[i].Selected != selected;
    FItems[i].Selected = selected;
  }
  return changed;
}

void TCustomListBox::UserSelect(int Index, bool Shift, bool Ctrl) {
  if (Index < 0 || Index >= Count()) return;
  bool changed = false;
  // A single selection moves the item index. Picking the item already selected changes nothing, so
  // OnClick does not fire.
  if (!FMultiSelect) {
    changed = FItemIndex != Index;
    FItemIndex = Index;
  } else if (!FExtendedSelect) {
    // Each click toggles its item; keys only move the caret.
    if (!Shift) {
      // In a plain multiple selection a Shift-click leaves the item as it is.
      FItems[Index].Selected = !FItems[Index].Selected;
      changed = true;
    }
  } else if (Ctrl && !Shift) {
    // Ctrl toggles one item and moves the anchor to it.
    FItems[Index].Selected = !FItems[Index].Selected;
    FAnchorIndex = Index;
    changed = true;
  } else {
    // A plain click or key resets the anchor; Shift extends from it. Clicking 5 and then
    // Shift-clicking 2 selects 2..5 and clears the rest.
    if (!Shift || FAnchorIndex < 0) FAnchorIndex = Index;
    changed = SelectRange(FAnchorIndex, Index);
  }
  SetCaret(Index);
  InvalidateItems();
  if (changed) Click();
}

void TCustomListBox::MouseSelect(const TMessage& Message, bool Dragging) {
  const TWMMouse mouse = AsMouse(Message);
  // A move selects only while the left button is down and the list holds the mouse capture.
  if (Dragging && (!(mouse.Keys & MK_LBUTTON) || !MouseCapture())) return;
  // Dragging does not toggle items in a plain multiple selection.
  if (Dragging && FMultiSelect && !FExtendedSelect) return;
  const int index = ItemAtPos(mouse.Pos(), true);
  if (index < 0) return;
  // In an extended selection a drag acts as a Shift-click, reaching from the anchor to the item
  // under the mouse; in a single selection it moves the selection.
  if (Dragging) return UserSelect(index, FMultiSelect, false);
  // A multiple-selection toggle comes from the plain click itself.
  UserSelect(index, (mouse.Keys & MK_SHIFT) != 0, (mouse.Keys & MK_CONTROL) != 0);
}

int TCustomListBox::VisibleItems() const {
  // Whole rows that fit in the client height, at least 1: 97 pixels at 13 per row gives 7.
  return std::max(1, ClientHeight() / std::max(ItemHeight(), 1));
}

void TCustomListBox::KeySelect(int Key) {
  const int count = Count();
  if (count == 0) return;
  // A multiple selection moves from the caret, a single one from the item index.
  const int current = FMultiSelect ? FCaretIndex : FItemIndex;
  int target = current;
  switch (Key) {
    case VK_UP: target = current - 1; break;
    case VK_DOWN: target = current + 1; break;
    // A page moves one row fewer than fit, so one row stays in view: with 7 rows, 6.
    case VK_PRIOR: target = current - (VisibleItems() - 1); break;
    case VK_NEXT: target = current + (VisibleItems() - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return;
  }
  // Clamping also starts a list that has no current item: Up or Down from -1 both reach item 0.
  target = std::clamp(target, 0, count - 1);
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // A plain multiple selection, and Ctrl without Shift in an extended one, move only the caret;
  // otherwise the key selects as a click would, with Shift extending from the anchor.
  if (FMultiSelect && (!FExtendedSelect || (ctrl && !shift))) SetCaret(target);
  else UserSelect(target, shift, false);
}

// A typed character moves to the next item that begins with it; Space
// toggles the caret item of a multiple selection.
void TCustomListBox::CharSelect(unsigned Character) {
  // Space toggles the caret item of a plain multiple selection.
  if (Character == ' ' && FMultiSelect && !FExtendedSelect) return UserSelect(FCaretIndex, false, false);
  // Control characters select nothing.
  if (Character < ' ') return;
  const char32_t character = Character;
  const String text = FromQString(QString::fromUcs4(&character, 1));
  const int current = FMultiSelect ? FCaretIndex : FItemIndex;
  // The search starts after the current item and wraps, so typing the same letter again cycles
  // through the items that begin with it: with Apple, Avocado and Banana and Apple current, "a"
  // reaches Avocado and then Apple again.
  const int found = static_cast<int>(Perform(LB_FINDSTRING, current, reinterpret_cast<LPARAM>(text.c_str())));
  if (found >= 0) UserSelect(found, false, false);
}

// ---------------------------------------------------------------------------
// Properties

int TCustomListBox::Count() const { return IsVirtual() ? FVirtualCount : FItems.Count(); }

void TCustomListBox::SetCount(int Value) {
  // On a list that is not virtual the message answers LB_ERR and the count stays as it is.
  if (Value != Count()) Perform(LB_SETCOUNT, Value);
}

// Through LB_GETCURSEL, so a multiple selection answers its caret.
int TCustomListBox::ItemIndex() const { return static_cast<int>(const_cast<TCustomListBox*>(this)->Perform(LB_GETCURSEL)); }

// Setting the index in code is no user's selection: OnClick does not fire.
void TCustomListBox::SetItemIndex(int Value) {
  if (ItemIndex() == Value) return;
  if (!FMultiSelect) {
    Perform(LB_SETCURSEL, Value);
    return;
  }
  // Clears every flag, selects only Value, and moves the caret there. For -1 the caret message
  // answers LB_ERR and the caret stays where it was.
  Perform(LB_SETSEL, 0, -1);
  if (Value >= 0) Perform(LB_SETSEL, 1, Value);
  Perform(LB_SETCARETINDEX, Value);
}

void TCustomListBox::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  // The flags become the single item index, or none when it is -1; leaving multiple selection
  // takes the item index from the caret.
  SelectRange(FItemIndex, FItemIndex);
  if (!Value) FItemIndex = FCaretIndex;
  InvalidateItems();
}

bool TCustomListBox::Selected(int Index) const {
  const LRESULT answer = const_cast<TCustomListBox*>(this)->Perform(LB_GETSEL, Index);
  if (answer == LB_ERR) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return answer != 0;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
  if (FMultiSelect) {
    if (Perform(LB_SETSEL, Value ? 1 : 0, Index) == LB_ERR) throw EListError(Format("List index out of bounds (%d)", {Index}));
  } else if (Value) {
    SetItemIndex(Index);
  } else if (ItemIndex() == Index) {
    SetItemIndex(-1);
  }
}

int TCustomListBox::SelCount() const {
  return FMultiSelect ? static_cast<int>(const_cast<TCustomListBox*>(this)->Perform(LB_GETSELCOUNT)) : (FItemIndex >= 0 ? 1 : 0);
}

void TCustomListBox::SelectAll() {
  if (FMultiSelect) Perform(LB_SETSEL, 1, -1);
}

void TCustomListBox::ClearSelection() {
  if (FMultiSelect) Perform(LB_SETSEL, 0, -1);
  else SetItemIndex(-1);
}

// Deleting from the end keeps the indices of the items not yet visited; each deletion goes through
// the strings and so through LB_DELETESTRING.
void TCustomListBox::DeleteSelected() {
  for (int i = Count() - 1; i >= 0; --i)
    if (Selected(i)) FItemStrings->Delete(i);
}

int TCustomListBox::TopIndex() const { return static_cast<int>(const_cast<TCustomListBox*>(this)->Perform(LB_GETTOPINDEX)); }

void TCustomListBox::SetTopIndex(int Value) { Perform(LB_SETTOPINDEX, Value); }

void TCustomListBox::SetItemHeight(int Value) {
  // Zero, a negative height and an unchanged height are ignored. The height travels in LParam's
  // low word with WParam 0.
  if (FItemHeight == Value || Value <= 0) return;
  Perform(LB_SETITEMHEIGHT, 0, MakeLParam(Value, 0));
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  const TLiveGuard alive(this);
  // Only variable owner-draw measures anything. The loop stops if a measure handler freed the
  // control, and the new window takes the style's row sizing.
  for (int i = 0; i < FItems.Count() && alive; ++i) Measure(i);
  if (alive && HandleAllocated()) RecreateWnd();
}

// A sorted list sorts what it has and puts new items in their place.
void TCustomListBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  if (Value) FItemStrings->Resort();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  // The frame is chosen from CreateParams when the window is set up, so a change needs a new
  // window.
  FBorderStyle = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListBox::SetScrollWidth(int Value) {
  if (FScrollWidth != Value) Perform(LB_SETHORIZONTALEXTENT, Value);
}

int TCustomListBox::ItemHeight() const {
  // The standard and virtual styles ignore FItemHeight: their rows are kStandardItemHeight high.
  return FStyle == TListBoxStyle::lbStandard || FStyle == TListBoxStyle::lbVirtual ? kStandardItemHeight : FItemHeight;
}

// ---------------------------------------------------------------------------
// Geometry

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
  const int count = Count();
  if (QListView* view = ViewOf(WindowHost())) {
    const QPoint offset = ViewportOffset(view);
    // The point is taken into viewport coordinates; a point outside the viewport or on no row
    // answers -1 when Existing, and otherwise Count(), the place after the last item.
    if (view->viewport()->rect().contains(ToQPoint(Pos) - offset)) {
      const QModelIndex index = view->indexAt(ToQPoint(Pos) - offset);
      if (index.isValid()) return index.row();
    }
    return Existing ? -1 : count;
  }
  if (Pos.X < 0 || Pos.X >= ClientWidth() || Pos.Y < 0) return Existing ? -1 : count;
  // Without a view the rows are counted down from the stored top item: rows 13 high with top item
  // 5 put Y 30 on item 7.
  const int index = FTopIndex + Pos.Y / ItemHeight();
  return index < count ? index : (Existing ? -1 : count);
}

TRect TCustomListBox::ItemRect(int Index) const {
  if (QListView* view = ViewOf(WindowHost())) {
    const QRect area = view->visualRect(view->model()->index(Index, 0));
    // An index the view has no rectangle for falls back to fixed rows from the stored top item:
    // with rows 13 high, top item 5 and Index 7, the top is 26.
    if (area.isValid()) return FromQRect(area.translated(ViewportOffset(view)));
  }
  const int height = ItemHeight();
  return Bounds(0, (Index - FTopIndex) * height, ClientWidth(), height);
}

// ---------------------------------------------------------------------------
// Published properties

const TMetaClass* TCustomListBox::StaticClass() {
  using C = TCustomListBox;
  // The list box's published properties, in alphabetical order; a property whose value equals its
  // Default is not stored.
  static const TMetaClass Class = DeclareClass<C, TWinControl>(JoinPublishedProperties({
      PublishedControlBase(),
      PublishedControlProperties({"Align", "Anchors", "BiDiMode"}),
      {
          Published("BorderStyle", &C::BorderStyle, &C::SetBorderStyle)
              .Names({"bsNone", "bsSingle"})
              .Default(TBorderStyle::bsSingle),
      },
      {PublishedControlProperty("Color").Default(clWindow)},
      {Published("Columns", &C::Columns, &C::SetColumns).Default(0)},
      PublishedControlProperties({"Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode", "Enabled"}),
      {Published("ExtendedSelect", &C::ExtendedSelect, &C::SetExtendedSelect).Default(true)},
      PublishedControlProperties({"Font", "ImeMode", "ImeName"}),
      {
          Published("IntegralHeight", &C::IntegralHeight, &C::SetIntegralHeight).Default(false),
          // A standard list's items are a line of text high, whatever was set.
          Published("ItemHeight", &C::ItemHeight, &C::SetItemHeight)
              .Default(16)
              .Stored([](const TPersistent* List) {
                // The standard style ignores ItemHeight, so only the other styles store it.
                return static_cast<const C*>(List)->Style() != TListBoxStyle::lbStandard;
              }),
          Published("Items", &C::Items, &C::SetItems),
          Published("MultiSelect", &C::MultiSelect, &C::SetMultiSelect).Default(false),
      },
      PublishedControlProperties({"ParentBiDiMode"}),
      {PublishedControlProperty("ParentColor").Default(false)},
      PublishedControlProperties({"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu"}),
      {Published("ScrollWidth", &C::ScrollWidth, &C::SetScrollWidth).Default(0)},
      PublishedControlProperties({"ShowHint"}),
      {
          Published("Sorted", &C::Sorted, &C::SetSorted).Default(false),
          Published("Style", &C::Style, &C::SetStyle)
              .Names({"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"})
              .Default(TListBoxStyle::lbStandard),
      },
      PublishedControlProperties({"TabOrder"}),
      {PublishedControlProperty("TabStop").Default(true)},
      {Published("TabWidth", &C::TabWidth, &C::SetTabWidth).Default(0)},
      PublishedControlProperties({"Visible"}),
  }));
  return &Class;
}

const TMetaClass* TListBox::StaticClass() {
  // TListBox publishes nothing beyond what TCustomListBox declares.
  static const TMetaClass Class = DeclareClass<TListBox, TCustomListBox>();
  return &Class;
}
