/*
 * Handles keys, clicks and paint messages for a framed combo box so that, in the drop-down-list
 * style, typed characters build a search prefix (WndProc, then ListChar, then SelectTypedItem),
 * and in the editable styles the edit window's keys build the same prefix and complete it to the
 * first matching item (EditWndProc, then EditKeyDown or EditChar, then CompleteTypedText).
 * FSearchText holds that prefix; FSearchTimer clears it after a pause unless FSearching marks a
 * search in progress. FInternalText marks text the combo sets itself, so that CMTextChanged does
 * not complete it a second time. Any handler that is fired may free the object, so a TLiveGuard is
 * checked after each one. TEcComboBox maps items to values, with FInSetValue and FForcing keeping
 * Change and Click from feeding back into SetValue.
 */
#include "components/controls/EcCmboBx.h"

#include "framework/controls/Dialogs.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/core/Encoding.h"
#include "framework/core/ScopeGuard.h"

namespace {

// Control characters below 32 and DEL are not printable; every other code point is, whatever its
// script.
bool IsPrintable(char32_t Key) { return Key >= 32 && Key != 127; }
// Counts UTF-16 units because the edit's SelStart and SelLength count in them; a character outside
// the basic plane counts 2.
int Length16(const String& Text) { return static_cast<int>(Utf8ToUtf16(Text).size()); }

// The text with the characters from Start to End (UTF-16 positions, as the
// edit counts them) replaced.
String ReplaceRange(const String& Text, int Start, int End, const String& By) {
  std::u16string units = Utf8ToUtf16(Text);
  const int length = static_cast<int>(units.size());
  // Start is clamped to 0..length first and End to Start..length, so an out-of-range or reversed
  // range never throws. Example: "abc" with Start 5 and End 1 gives Start 3 and End 3, which
  // appends By.
  Start = IntMax(0, IntMin(Start, length));
  End = IntMax(Start, IntMin(End, length));
  units.replace(static_cast<size_t>(Start), static_cast<size_t>(End - Start), Utf8ToUtf16(By));
  return Utf16ToUtf8(units);
}


}  // namespace

TEcCustomComboBox::TEcCustomComboBox(TComponent* AOwner)
    : TEcFramed<TCustomComboBox>(AOwner), FSearchTimer([this] {
        auto* part = new TTimer(nullptr);
        part->SetEnabled(false);
        part->SetInterval(EcSearchInterval());
        part->SetOnTimer([this](TObject*) { SearchReset(); });
        return part;
      }) {
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csSetCaption);
  SetControlStyle(style);
  // The combo box completes typed text itself.
  TCustomComboBox::SetAutoComplete(false);
}

TEcCustomComboBox::~TEcCustomComboBox() = default;

void TEcCustomComboBox::SetReadOnly(bool Value) {
  // Without a change there is no repaint; read-only changes the state colours, so they are updated
  // before the repaint.
  if (!ChangeValue(FReadOnly, Value)) return;
  UpdateColors();
  Invalidate();
}

void TEcCustomComboBox::SetFlatButtons(bool Value) {
  if (ChangeValue(FFlatButtons, Value)) Invalidate();
}

void TEcCustomComboBox::SetFlatButtonColor(TColor Value) {
  if (ChangeValue(FFlatButtonColor, Value)) Invalidate();
}

// A frame controller passes one setting at a time; only the two flat-button settings are taken,
// and all others are ignored.
void TEcCustomComboBox::TakeButtonSetting(TEcFrameControllerProperty Setting, const TEcFrameController& Controller) {
  if (Setting == fcpFlatButtons) SetFlatButtons(Controller.FlatButtons());
  if (Setting == fcpFlatButtonColor) SetFlatButtonColor(Controller.FlatButtonColor());
}

void TEcCustomComboBox::SetTextNoComplete(const String& Value) {
  // Equal text is not set again. Completion is switched off around SetText so that the edit and
  // CMTextChanged leave the value as given, and the catch restores the flag when SetText throws.
  if (Value == Text()) return;
  const bool complete = FAutoComplete;
  FAutoComplete = false;
  try {
    SetText(Value);
  } catch (...) {
    FAutoComplete = complete;
    throw;
  }
  FAutoComplete = complete;
}

void TEcCustomComboBox::InvalidKeyBeep() {
  if (FBeepOnInvalidKey) MessageBeep(0);
}

void TEcCustomComboBox::DoMatch() {
  Fire(OnMatch, this);
}

void TEcCustomComboBox::DoNotInList() {
  Fire(OnNotInList, this);
}

void TEcCustomComboBox::DoSelEndOk() {
  Fire(OnSelEndOk, this);
}

void TEcCustomComboBox::DoSelEndCancel() {
  Fire(OnSelEndCancel, this);
}

void TEcCustomComboBox::DoDeleteItem(void* Item) {
  Fire(OnDeleteItem, this, Item);
}

bool TEcCustomComboBox::NotifySelection() {
  // Click runs first; Change runs only if the Click handlers left the combo alive, and the result
  // reports whether it is still alive.
  const TLiveGuard alive(this);
  Click();
  if (alive) Change();
  return alive.Alive();
}

// ---------------------------------------------------------------------------
// Search in the drop-down list

void TEcCustomComboBox::SelectTypedItem(const String& Text, TMessage& Message) {
  // FindPrefix gives the first item that begins with the text. When there is none, the key beeps
  // and FSearchText keeps the old prefix, so the next character extends that instead; DoKeyPress
  // runs only when ChooseByUser returns true.
  const int found = FindPrefix(Text);
  if (found < 0) return InvalidKeyBeep();
  FSearchText = Text;
  if (ChooseByUser(found)) DoKeyPress(Message);
}

void TEcCustomComboBox::SearchReset() {
  // A timer tick that arrives during a search, while FSearching is set, leaves the prefix alone.
  if (FSearching) return;
  FSearchTimer->SetEnabled(false);
  FSearchText.clear();
}

// Any printable character searches, whatever its script. The click, change
// and key handlers a search fires may free the combo box.
void TEcCustomComboBox::ListChar(TMessage& Message) {
  const auto key = static_cast<char32_t>(Message.WParam);
  // A copy, so that handlers which change FSearchText do not change the input of this step.
  const String search = FSearchText;
  if (key == U'\b') {
    // A Backspace on an empty prefix beeps and still runs SelectTypedItem with the empty text.
    if (search.empty()) {
      InvalidKeyBeep();
      return SelectTypedItem(search, Message);
    }
    // Example: "ab" searches again with "a"; "a" leaves nothing, so item 0 is chosen and the
    // prefix is cleared.
    const String shorter = WithoutLastCharacter(search);
    if (!shorter.empty()) return SelectTypedItem(shorter, Message);
    if (!ChooseByUser(0)) return;
    FSearchText.clear();
    DoKeyPress(Message);
  } else if (key == 27) {
    // FEscaped is set by WM_KEYDOWN when Escape closes an open list, so the Escape character that
    // follows only clears the flag instead of choosing item 0.
    if (FEscaped) FEscaped = false;
    else ChooseByUser(0);
  } else if (IsPrintable(key)) {
    // FSearching stays set for the whole search; the timer is restarted only when the combo
    // survives, so the prefix lasts one more interval. Example: "b" then "r" inside the interval
    // searches "br".
    const TLiveGuard alive(this);
    const TLiveFlag searching(this, FSearching);
    SelectTypedItem(search + CharToUtf8(key), Message);
    if (alive) RestartSearchTimer(FSearchTimer.Get());
  } else {
    TEcFramed<TCustomComboBox>::WndProc(Message);
  }
}

void TEcCustomComboBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CHAR:
      // In the editable styles characters reach the edit window through the base class; in the
      // list style read-only swallows them.
      if (IsEditable()) break;
      if (FReadOnly) return;
      return ListChar(Message);
    case WM_KEYDOWN: {
      const int key = static_cast<int>(Message.WParam);
      // Only the list style records an Escape that closes the open list, and there read-only
      // swallows the key; keys that KeyEndsSearch accepts clear the prefix.
      if (!IsEditable()) {
        if (key == VK_ESCAPE && DroppedDown()) FEscaped = true;
        if (FReadOnly) return;
      }
      if (KeyEndsSearch(key)) FSearchText.clear();
      break;
    }
    case WM_KILLFOCUS: {
      const TLiveGuard alive(this);
      // The base class handles the focus loss first; the prefix is cleared only if the combo is
      // still alive afterwards.
      TEcFramed<TCustomComboBox>::WndProc(Message);
      if (alive) FSearchText.clear();
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Read-only swallows clicks, so the list cannot be opened with the mouse.
      if (FReadOnly) return;
      break;
    case WM_CUT: {
      if (!FAllowEdit || FReadOnly) return;
      const TLiveGuard alive(this);
      // The current text is completed before the base class performs the cut.
      CompleteTypedText(Text(), Message);
      if (!alive) return;
      break;
    }
    case WM_PASTE: {
      if (!FAllowEdit || FReadOnly) return;
      const TLiveGuard alive(this);
      // The base class pastes first; the whole new text then becomes the prefix and is completed,
      // and the return keeps the base class from seeing the paste twice.
      TEcFramed<TCustomComboBox>::WndProc(Message);
      if (!alive) return;
      FSearchText = Text();
      CompleteTypedText(FSearchText, Message);
      return;
    }
    default: break;
  }
  TEcFramed<TCustomComboBox>::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Completion in the editable styles

bool TEcCustomComboBox::CompleteTypedText(const String& Text, TMessage&) {
  // The earlier index is kept so that OnMatch fires only when completion moves the selection.
  const int previous = ItemIndex();
  const int found = FindPrefix(Text);
  // With no matching item or empty text nothing changes, and false lets the caller handle the key.
  if (found < 0 || Text.empty()) return false;
  {
    const TLiveFlag internal(this, FInternalText);
    // The typed text is kept and the item's remaining units after its length are added. Example:
    // typed "ap" and item "Apple" give "apple".
    if (FKeepSearchCase) {
      const std::u16string item = Utf8ToUtf16(Items()->Strings(found));
      SetText(Text + Utf16ToUtf8(item.substr(IntMin(static_cast<int>(item.size()), Length16(Text)))));
    } else {
      // Clearing the index and then selecting the item puts the item's own text, with its case, in
      // place of the typed text.
      SetItemIndex(-1);
      SetItemIndex(found);
    }
  }
  // A freed combo still answers true, as CompleteTypedText is declared to.
  if (!NotifySelection()) return true;
  // The completed tail is selected so that the next key replaces it. Example: "ap" completed to
  // "Apple" selects from 2 with length 3.
  SetSelStart(Length16(Text));
  SetSelLength(Length16(this->Text()) - Length16(Text));
  if (ItemIndex() != previous) DoMatch();
  return true;
}

void TEcCustomComboBox::EditKeyDown(TMessage& Message) {
  const int key = static_cast<int>(Message.WParam);
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
      // Moving through the items changes the text; FInternalText keeps CMTextChanged from
      // completing it, and the prefix starts over.
      FInternalText = true;
      FSearchText.clear();
      if (FReadOnly) return;
      break;
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    // After moving the caret the whole text becomes the prefix.
    case VK_RIGHT: FSearchText = Text(); break;
    case VK_INSERT:
      if (!FAllowEdit) return;
      break;
    case VK_DELETE: {
      // Without AllowEdit only deleting the whole text is allowed. The prefix is predicted as the
      // text without the selection, or without the one character after the caret when nothing is
      // selected. Example: "apple" with the caret at 2 gives "aple".
      const bool whole = SelStart() == 0 && SelLength() == Length16(Text());
      if ((!FAllowEdit && !whole) || FReadOnly) return;
      const int start = SelStart();
      FSearchText = ReplaceRange(Text(), start, start + IntMax(SelLength(), 1), "");
      break;
    }
    case VK_F4:
      if (FReadOnly) return;
      break;
    default: break;
  }
  TEcFramed<TCustomComboBox>::EditWndProc(Message);
}

// A handler that frees the combo box swallows the character.
bool TEcCustomComboBox::EditChar(TMessage& Message) {
  auto key = static_cast<char32_t>(Message.WParam);
  // Read-only lets only key 3 reach the edit.
  if (FReadOnly) return key == 3;  // copying stays possible
  const TLiveGuard alive(this);
  if (key == U'\b') {
    String typed = FSearchText;
    if (typed.empty()) {
      InvalidKeyBeep();
    } else {
      // With the caret at or past the prefix's end, the last character is dropped; otherwise, with
      // AllowEdit, the selection or the character before the caret goes, and without it the prefix
      // stays as it is.
      if (SelStart() >= Length16(typed)) typed = WithoutLastCharacter(typed);
      else if (FAllowEdit && SelLength() > 0) typed = ReplaceRange(typed, SelStart(), SelStart() + SelLength(), "");
      else if (FAllowEdit) typed = ReplaceRange(typed, SelStart() - 1, SelStart(), "");
      Change();
      if (!alive) return false;
      // An emptied prefix clears the selection (and the text when the typed case is kept), then
      // notifies and passes the key press on.
      if (typed.empty()) {
        SetItemIndex(-1);
        if (FKeepSearchCase) SetText("");
        FSearchText.clear();
        if (!NotifySelection()) return false;
        DoKeyPress(Message);
        if (!alive) return false;
      }
    }
    FSearchText = typed;
    // When the prefix completes, the edit does not see the Backspace; when it does not, the edit
    // deletes as usual.
    return !CompleteTypedText(typed, Message);
  }
  if (key == U'\r') {
    // Enter fires OnSelEndOk only while the list is open; the edit gets the key only if the combo
    // survived.
    if (DroppedDown()) DoSelEndOk();
    return alive.Alive();
  }
  if ((key == 22 || key == 24) && !FAllowEdit) return false;  // Ctrl+V, Ctrl+X
  if (key == 27) {
    // Escape on a closed list clears the selection; the edit gets the key only while the list is
    // still dropped down.
    if (!DroppedDown()) SetItemIndex(-1);
    FSearchText.clear();
    if (!NotifySelection()) return false;
    DoKeyPress(Message);
    return alive && DroppedDown();
  }
  // Other control keys reach the edit unchanged.
  if (!IsPrintable(key)) return true;
  if (DoKeyPress(Message) || !alive) return false;
  // The key-press handlers may replace the key: a non-printable one then reaches the edit, while 0
  // is swallowed.
  key = static_cast<char32_t>(Message.WParam);
  if (!IsPrintable(key)) return key != 0;
  const String before = FSearchText;
  const int caret = SelStart();
  // The new prefix is the old one with the selection at the caret replaced by the key. Example:
  // "ap" with the caret at 2 and key "p" gives "app".
  FSearchText = ReplaceRange(before, caret, caret + SelLength(), CharToUtf8(key));
  if (CompleteTypedText(FSearchText, Message)) return false;
  // No item matches: the prefix goes back, and without AllowEdit the key is refused with a beep.
  FSearchText = before;
  if (!FAllowEdit) {
    InvalidKeyBeep();
    return false;
  }
  // The edit inserts the key into what was typed, not into a completion.
  {
    const TLiveFlag internal(this, FInternalText);
    // The typed text replaces the shown completion, so that the edit inserts the key at the caret
    // into what the user typed.
    SetText(before);
  }
  SetSelStart(caret);
  SetSelLength(0);
  return true;
}

void TEcCustomComboBox::EditWndProc(TMessage& Message) {
  // With AutoComplete off every message goes straight to the base class.
  if (!FAutoComplete) return TEcFramed<TCustomComboBox>::EditWndProc(Message);
  switch (Message.Msg) {
    case WM_KEYDOWN: return EditKeyDown(Message);
    case WM_SYSKEYDOWN:
      // Read-only passes only F4 among the system keys.
      if (FReadOnly && static_cast<int>(Message.WParam) != VK_F4) return;
      break;
    case WM_CHAR:
      if (!EditChar(Message)) return;
      break;
    case WM_LBUTTONDOWN:
      // A click in the editable style makes the whole text the prefix.
      if (Style() == TComboBoxStyle::csDropDown) FSearchText = Text();
      break;
    default: break;
  }
  TEcFramed<TCustomComboBox>::EditWndProc(Message);
}

// A text set from outside selects the first item it begins and the rest of it.
void TEcCustomComboBox::CMTextChanged(TMessage& Message) {
  TEcFramed<TCustomComboBox>::CMTextChanged(Message);
  // Only text set from outside is completed: completion on, not designing, not marked internal,
  // the list closed and the csDropDown style.
  const bool resync = FAutoComplete && !Designing() && !FInternalText && !DroppedDown() &&
                      Style() == TComboBoxStyle::csDropDown;
  // FInternalText is cleared on every text change, so each internal mark covers one change.
  FInternalText = false;
  if (!resync) return;
  FSearchText = Text();
  // Example: "ap" set from code with item "Apple" selects that item and selects "ple", leaving the
  // given "ap" as the prefix.
  const int found = FSearchText.empty() ? -1 : FindPrefix(FSearchText);
  if (found < 0) return;
  const TLiveFlag internal(this, FInternalText);
  SetItemIndex(found);
  SetSelStart(Length16(FSearchText));
  SetSelLength(Length16(Text()) - Length16(FSearchText));
}

void TEcCustomComboBox::CNCommand(TMessage& Message) {
  const TLiveGuard alive(this);
  switch (HiWord(Message.WParam)) {
    case CBN_SELENDOK:
      // The text change that follows a choice from the list is marked internal so that it is not
      // completed again.
      FInternalText = true;
      DoSelEndOk();
      break;
    case CBN_SELENDCANCEL: DoSelEndCancel(); break;
    default: break;
  }
  if (alive) TEcFramed<TCustomComboBox>::CNCommand(Message);
}

void TEcCustomComboBox::KeyPress(char32_t& Key) {
  // When the list is closed, Enter may become a Tab through TabOnEnterKey, which ends the handling
  // here.
  if (!DroppedDown() && TabOnEnterKey(Key)) return;
  // Example: MaxLength 5 and text "apple" with no selection refuse a printable key with a beep;
  // with a selection the key would replace it, so it is allowed.
  if (Style() == TComboBoxStyle::csDropDown && MaxLength() > 0 && IsPrintable(Key) &&
      Length16(Text()) >= MaxLength() && SelLength() == 0) {
    MessageBeep(0);
    Key = 0;
    return;
  }
  TEcFramed<TCustomComboBox>::KeyPress(Key);
}

void TEcCustomComboBox::CloseUp() {
  const TLiveGuard alive(this);
  TEcFramed<TCustomComboBox>::CloseUp();
  // Repainted after the list closes so the drawn button shows it as closed.
  if (alive) Invalidate();
}

void TEcCustomComboBox::CMExit(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcFramed<TCustomComboBox>::CMExit(Message);
  // Leaving with text that no item equals fires OnNotInList.
  if (alive && Style() == TComboBoxStyle::csDropDown && !Text().empty() && IndexOf(Text()) < 0) DoNotInList();
}

void TEcCustomComboBox::WMDeleteItem(TMessage& Message) {
  auto* item = reinterpret_cast<TDeleteItemStruct*>(Message.LParam);
  const TLiveGuard alive(this);
  // The item's data is handed to OnDeleteItem and then set to 0 before the base class sees the
  // message.
  if (item && item->itemData != 0) {
    DoDeleteItem(reinterpret_cast<void*>(item->itemData));
    if (!alive) return;
    item->itemData = 0;
  }
  TEcFramed<TCustomComboBox>::WMDeleteItem(Message);
}

// Owner-drawn items: the selected one in the highlight colours with a dotted
// focus frame; without an item, only the frame or the background.
void TEcCustomComboBox::CNDrawItem(TMessage& Message) {
  const auto& item = *reinterpret_cast<const TDrawItemStruct*>(Message.LParam);
  const TOwnerDrawState state = OwnerDrawStateOf(item.itemState);
  const bool selected = state.Contains(TOwnerDrawStateFlag::odSelected);
  // The item's own canvas is used when the message brings one, the control's canvas otherwise.
  TCanvas* canvas = item.hDC ? item.hDC : Canvas();
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  if (selected) {
    canvas->Brush()->SetColor(clHighlight);
    canvas->Font()->SetColor(clHighlightText);
  }
  // Result is set before the handlers run, so it stands even when they free the combo.
  Message.Result = 1;
  const TLiveGuard alive(this);
  if (item.itemID >= 0) DrawItem(item.itemID, item.rcItem, state);
  else if (!selected) canvas->FillRect(item.rcItem);
  if (alive && selected) PaintDottedFocusFrame(canvas, item.rcItem);
}

// ---------------------------------------------------------------------------
// Wheel: a closed list steps through the items, an open one scrolls.

bool TEcCustomComboBox::DoMouseWheelDown(TShiftState, TPoint) {
  // Read-only takes the wheel and does nothing with it.
  if (FReadOnly) return true;
  if (DroppedDown()) {
    // An open list scrolls its top index by the system's wheel lines.
    Perform(CB_SETTOPINDEX, static_cast<WPARAM>(Perform(CB_GETTOPINDEX) + Mouse->WheelScrollLines()));
    return true;
  }
  const int next = ItemIndex() + 1;
  // A closed list steps to the next item, and at the last item nothing happens.
  if (next < Items()->Count()) ChooseByUser(next);
  return true;
}

bool TEcCustomComboBox::DoMouseWheelUp(TShiftState, TPoint) {
  if (FReadOnly) return true;
  if (DroppedDown()) {
    const int top = static_cast<int>(Perform(CB_GETTOPINDEX)) - Mouse->WheelScrollLines();
    // The top index stops at 0.
    Perform(CB_SETTOPINDEX, static_cast<WPARAM>(IntMax(top, 0)));
    return true;
  }
  // At the first item, or with none selected, item 0 is set directly rather than chosen through
  // ChooseByUser.
  if (ItemIndex() > 0) ChooseByUser(ItemIndex() - 1);
  else if (Items()->Count() > 0) SetItemIndex(0);
  return true;
}

// ---------------------------------------------------------------------------
// Hot tracking and painting

void TEcCustomComboBox::UpdateHotState(TEcHotFlag Flag, bool Value) {
  const TLiveGuard alive(this);
  TEcFramed<TCustomComboBox>::UpdateHotState(Flag, Value);
  // Flat buttons change their look with the hot state, except while the list is open.
  if (alive && FFlatButtons && !DroppedDown()) Invalidate();
}

bool TEcCustomComboBox::HasOverlay() const { return CustomFrameShown() || FFlatButtons || FReadOnly; }

TRect TEcCustomComboBox::ButtonRect() const {
  // Example: a width of 121 without themes gives right 119 and a button one scroll-bar width wide,
  // inset 2 from the top and bottom.
  const int inset = ThemeServices()->ThemesEnabled() ? 1 : 2;
  const int right = Width() - inset;
  return Rect(right - GetSystemMetrics(SM_CXVSCROLL), inset, right, Height() - inset);
}

void TEcCustomComboBox::PaintOverlay(TCanvas* Canvas) {
  // Read-only covers the drop-down button with the control colour; the frame is painted last,
  // above the button.
  if (FReadOnly) {
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(ButtonRect());
  } else if (FFlatButtons) {
    PaintFlatDropButton(Canvas, ButtonRect(), Hot(), DroppedDown(), Enabled(), Color(), FFlatButtonColor);
  }
  if (CustomFrameShown()) PaintFrame(Canvas);
}

// ---------------------------------------------------------------------------
// Item values

TEcComboBox::TEcComboBox(TComponent* AOwner)
    : TEcCustomComboBox(AOwner), FValues([this] {
        auto* part = new TStringList();
        // Any change to Values runs ValuesChanged, which selects again by the current value.
        part->OnChange = [this](TObject*) { ValuesChanged(); };
        return part;
      }) {}

TEcComboBox::~TEcComboBox() = default;

String TEcComboBox::GetItemValue(int Index) const {
  // A non-empty entry in Values wins, then the item's text, and an index outside the items gives
  // empty text.
  if (Index >= 0 && Index < FValues->Count() && !FValues->Strings(Index).empty()) return FValues->Strings(Index);
  if (Index >= 0 && Index < Items()->Count()) return Items()->Strings(Index);
  return String();
}

String TEcComboBox::GetValue() const {
  int index;
  // Editable styles look the text up among the items, the list style uses the selected index; with
  // no value entry the text itself is the value.
  if (IsEditable()) index = Text().empty() ? -1 : IndexOf(Text());
  else index = ItemIndex();
  if (index >= 0 && index < FValues->Count() && !FValues->Strings(index).empty()) return FValues->Strings(index);
  return Text();
}

void TEcComboBox::SetValue(const String& Value) {
  // FForcing makes an equal value select again.
  if (Value == FValue && !FForcing) return;
  {
    // FInSetValue keeps the Change and Click that SetItemIndex may fire from calling SetValue
    // again.
    const TLiveFlag setting(this, FInSetValue);
    int found = -1;
    for (int i = 0; i < Items()->Count() && found < 0; ++i)
      if (GetItemValue(i) == Value) found = i;
    // With no match found is -1, which clears the selection; FValue still takes the value.
    SetItemIndex(found);
  }
  FValue = Value;
}

void TEcComboBox::SetItemHeight(int Value) {
  // For other styles the height is ignored; the window is recreated so that the new height takes
  // effect.
  if (!IsOwnerDraw() || Value == ItemHeight()) return;
  TEcCustomComboBox::SetItemHeight(Value);
  RecreateWnd();
}

void TEcComboBox::ValuesChanged() {
  // Forcing re-selects by the value even when it is equal, and Change stays quiet meanwhile.
  const TLiveFlag forcing(this, FForcing);
  SetValue(GetValue());
}

// The handlers may free the combo box.
void TEcComboBox::Change() {
  // Changes made while a value is being set or forced do not fire handlers or update the value.
  if (FInSetValue || FForcing) return;
  const TLiveGuard alive(this);
  TEcCustomComboBox::Change();
  // After the handlers, a selected item's value becomes the value.
  if (alive && ItemIndex() >= 0) SetValue(GetItemValue(ItemIndex()));
}

void TEcComboBox::Click() {
  if (FInSetValue) return;
  const TLiveGuard alive(this);
  TEcCustomComboBox::Click();
  if (alive && ItemIndex() >= 0) SetValue(GetItemValue(ItemIndex()));
}

void TEcCustomComboBox::SetDropDownWidth(int Value) {
  // SetDroppedWidth is called only when the width changes.
  if (!ChangeValue(FDropDownWidth, Value)) return;
  SetDroppedWidth(Value);
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcCustomComboBox::StaticClass() {
  using C = TEcCustomComboBox;
  // Streaming table of the published properties; FlatButtons is stored only when no frame
  // controller supplies it.
  static const TMetaClass Class = DeclareClass<C, TCustomComboBox>(JoinProperties({
      {
          FramedColorProperty<C>(),
          Published("AllowEdit", &C::AllowEdit, &C::SetAllowEdit).Default(true),
          Published("AutoComplete", &C::AutoComplete, &C::SetAutoComplete).Default(true),
          Published("BeepOnInvalidKey", &C::BeepOnInvalidKey, &C::SetBeepOnInvalidKey).Default(true),
          Published("DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(0),
          Published("FlatButtonColor", &C::FlatButtonColor, &C::SetFlatButtonColor).Default(clBtnFace),
          Published("FlatButtons", &C::FlatButtons, &C::SetFlatButtons)
              .Default(false)
              .Stored(StoredUnlessControllerSupplies<C>(fcpFlatButtons)),
          Published("KeepSearchCase", &C::KeepSearchCase, &C::SetKeepSearchCase).Default(false),
      },
      ReadOnlyProperties<C>(),
      FramedControlProperties<C>(),
  }));
  return &Class;
}

const TMetaClass* TEcComboBox::StaticClass() {
  using C = TEcComboBox;
  // ItemHeight streams with a default of 16.
  static const TMetaClass Class = DeclareClass<C, TEcCustomComboBox>({
      Published("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(16),
      Published("Values", &C::Values, &C::SetValues),
  });
  return &Class;
}
