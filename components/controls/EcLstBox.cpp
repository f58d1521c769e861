/*
 * Turns the framework list box into one with incremental search, group headings, an item indent
 * for owner drawing, a horizontal extent that follows the widest item, wheel scrolling and hints
 * for items too wide to read. Typed characters build FSearchText, which selects the first item
 * starting with it; the search timer clears it after a pause, and navigation keys and clicks clear
 * it at once. Items that start with FGroupPrefix are drawn as headings when ShowGroups is on, and
 * the other owner-drawn items are shifted by the indent. Many steps run events or list messages
 * that may free the control, so the code checks a TLiveGuard or uses StepsWhileAlive before
 * touching the list again.
 */
#include "components/controls/EcLstBox.h"

#include "components/controls/EcPaintUtils.h"
#include "framework/controls/Dialogs.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/Encoding.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/GdiDraw.h"

// The pause in milliseconds after which the timer drops the typed search text.
unsigned EcSearchInterval() {
  static const unsigned interval = 1500;
  return interval;
}

// Drops the last UTF-8 character, not the last byte: it steps back over continuation bytes
// (10xxxxxx) and then removes the lead byte. For "aé" (61 C3 A9), end goes from 3 to 2 and the
// result is "a". An empty text gives an empty text.
String WithoutLastCharacter(const String& Text) {
  size_t end = Text.size();
  while (end > 0 && (static_cast<unsigned char>(Text[end - 1]) & 0xC0) == 0x80) --end;
  return Text.substr(0, end > 0 ? end - 1 : 0);
}

// Esc and the navigation keys from Page Up through the arrow keys end a search, because they move
// the selection away from the match.
bool KeyEndsSearch(int Key) { return Key == VK_ESCAPE || (Key >= VK_PRIOR && Key <= VK_DOWN); }

// Turning the timer off and on again restarts the countdown, so the pause is counted from the
// latest key.
void RestartSearchTimer(TTimer* Timer) {
  Timer->SetEnabled(false);
  Timer->SetInterval(EcSearchInterval());
  Timer->SetEnabled(true);
}

namespace {

// Single-line and vertically centred text, with '&' drawn as itself rather than as an accelerator.
constexpr unsigned kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}  // namespace

TEcCustomListBox::TEcCustomListBox(TComponent* AOwner)
    : TEcFramed<TCustomListBox>(AOwner),
      FSearchTimer([this] {
        auto* part = new TTimer(nullptr);
        part->SetEnabled(false);
        part->SetInterval(EcSearchInterval());
        part->SetOnTimer([this](TObject*) { SearchReset(); });
        return part;
      }),
      FGroupFont([this] {
        // The group font starts as a bold copy of the list's font, in the highlight colour.
        auto* part = new TFont();
        part->Assign(Font());
        TFontStyles bold = part->Style();
        bold.Include(fsBold);
        part->SetStyle(bold);
        part->SetColor(clHighlight);
        // Any later change marks the font as changed, which is what makes GroupFont get stored.
        part->OnChange = [this](TObject*) {
          FGroupFontChanged = true;
          GroupFontChanged();
          Invalidate();
        };
        return part;
      }) {
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csOpaque);
  SetControlStyle(style);
}

TEcCustomListBox::~TEcCustomListBox() = default;

void TEcCustomListBox::SetGroupColor(TColor Value) {
  if (ChangeValue(FGroupColor, Value)) Invalidate();
}

void TEcCustomListBox::SetGroupPrefix(const String& Value) {
  if (ChangeValue(FGroupPrefix, Value)) Invalidate();
}

void TEcCustomListBox::SetShowGroups(bool Value) {
  // Turning groups on switches to fixed owner drawing and sizes the rows to the font. Turning them
  // off leaves the style as it is, and only the heading drawing stops.
  if (!ChangeValue(FShowGroups, Value)) return;
  // The new style makes the window anew, whose procedure may free the list.
  StepsWhileAlive(this, {[this, Value] {
                           if (Value) SetStyle(TListBoxStyle::lbOwnerDrawFixed);
                         },
                         [this, Value] {
                           if (Value) UpdateItemHeight();
                         },
                         [this] { Invalidate(); }});
}

void TEcCustomListBox::SetUseGradients(bool Value) {
  if (ChangeValue(FUseGradients, Value)) Invalidate();
}

void TEcCustomListBox::SetOwnerDrawIndent(int Value) {
  if (ChangeValue(FOwnerDrawIndent, Value)) Invalidate();
}

void TEcCustomListBox::SetHorzScrollBar(bool Value) {
  if (!ChangeValue(FHorzScrollBar, Value)) return;
  // The extent is measured first; recreating the window then brings in the scroll bar through
  // CreateParams.
  StepsWhileAlive(this, {[this, Value] {
                           if (Value) UpdateHorzExtent();
                         },
                         [this] { RecreateWnd(); }});
}

void TEcCustomListBox::CreateParams(TCreateParams& Params) {
  TEcFramed<TCustomListBox>::CreateParams(Params);
  if (FHorzScrollBar) Params.Style |= WS_HSCROLL;
}

void TEcCustomListBox::UpdateItemHeight() { SetItemHeight(FontLineHeight(Font())); }

// ---------------------------------------------------------------------------
// Groups

bool TEcCustomListBox::IsGroupItem(int Index) const {
  // A true result means the item starts with the prefix. With the prefix "//", the item "//Tools"
  // is a heading. An index out of range is never a heading.
  if (Index < 0 || Index >= GetItems()->Count()) return false;
  return GetItems()->Strings(Index).compare(0, FGroupPrefix.size(), FGroupPrefix) == 0;
}

// Scans back from Index, clamped to the last item, to the nearest heading, or -1 if there is none.
// For the items "//A", "x", "//B", "y", index 3 gives 2.
int TEcCustomListBox::FindGroupOf(int Index) const {
  for (int i = IntMin(Index, GetItems()->Count() - 1); i >= 0; --i)
    if (IsGroupItem(i)) return i;
  return -1;
}

// A heading's zero-based place among the headings, or -1 for other items. In the example above,
// index 2 gives 1. Each call scans every item before Index.
int TEcCustomListBox::GroupOrdinal(int Index) const {
  if (!IsGroupItem(Index)) return -1;
  int before = 0;
  for (int i = 0; i < Index; ++i) before += IsGroupItem(i);
  return before;
}

// ---------------------------------------------------------------------------
// Incremental search

int TEcCustomListBox::FindPrefix(const String& Text) {
  // A wParam of -1 makes LB_FINDSTRING search the whole list from the start for an item beginning
  // with Text, ignoring case. It returns -1 (LB_ERR) when nothing matches.
  return static_cast<int>(Perform(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(Text.c_str())));
}

void TEcCustomListBox::InvalidKeyBeep() {
  if (FBeepOnInvalidKey) MessageBeep(0);
}

// With no match the list only beeps, and FSearchText keeps its old value. A multi-select list
// moves the single selection and the caret to the match; other lists just set ItemIndex. The key
// press fires after the selection moves, and OnMatch fires only if the list survived that.
void TEcCustomListBox::MatchStep(const String& Text, TMessage& Message) {
  const int previous = ItemIndex();
  const int found = FindPrefix(Text);
  if (found < 0) return InvalidKeyBeep();
  if (MultiSelect()) {
    if (previous >= 0) SetSelected(previous, false);
    SetSelected(found, true);
    Perform(LB_SETCARETINDEX, found);
  } else {
    SetItemIndex(found);
  }
  FSearchText = Text;
  const TLiveGuard alive(this);
  DoKeyPress(Message);
  if (alive) DoMatch();
}

// Any printable character searches, whatever its script: mod names are not
// all Latin.
// The click, key and match handlers may free the list box.
void TEcCustomListBox::WMChar(TMessage& Message) {
  // Backspace shortens the search and matches again. When it empties the search, the list selects
  // the first item, clicks and clears the search. Enter either tabs on or fires a key press, and
  // Esc clears the selection. A printable character other than DEL extends the search. A space in
  // a multi-select list without extended selection is dropped here.
  if (!FIncrementalSearch) return TEcFramed<TCustomListBox>::WMChar(Message);
  const auto key = static_cast<char32_t>(Message.WParam);
  String search = FSearchText;
  const TLiveGuard alive(this);
  if (key == U'\b') {
    if (search.empty()) {
      InvalidKeyBeep();
      return MatchStep(search, Message);
    }
    search = WithoutLastCharacter(search);
    if (!search.empty()) return MatchStep(search, Message);
    SetItemIndex(0);
    Click();
    if (!alive) return;
    FSearchText.clear();
    DoKeyPress(Message);
  } else if (key == U'\r') {
    if (TabOnEnter()) PostTab();
    else DoKeyPress(Message);
  } else if (key == 27) {
    SetItemIndex(-1);
  } else if (key >= 32 && key != 127 && (key != U' ' || !MultiSelect() || ExtendedSelect())) {
    // FMatchRunning stays set while the step runs, so a timer tick during the key or match
    // handlers does not clear the text.
    const TLiveFlag matching(this, FMatchRunning);
    MatchStep(search + CharToUtf8(key), Message);
    if (alive) RestartSearchTimer(FSearchTimer.Get());
  }
}

// Does nothing while a match step runs; otherwise it stops the timer and forgets the typed text.
void TEcCustomListBox::SearchReset() {
  if (FMatchRunning) return;
  FSearchTimer->SetEnabled(false);
  FSearchText.clear();
}

void TEcCustomListBox::WMKeyDown(TMessage& Message) {
  const int key = static_cast<int>(Message.WParam);
  if (KeyEndsSearch(key)) FSearchText.clear();
  TEcFramed<TCustomListBox>::WMKeyDown(Message);
}

void TEcCustomListBox::WMLButtonDown(TMessage& Message) {
  FSearchText.clear();
  TEcFramed<TCustomListBox>::WMLButtonDown(Message);
}

void TEcCustomListBox::DoMatch() {
  Fire(OnMatch, this);
}

void TEcCustomListBox::DoDeleteItems() {
  Fire(OnDeleteItems, this);
}

// ---------------------------------------------------------------------------
// Drawing

// Only the owner-draw styles draw items their own way: they hand on the item's
// record indented (a heading keeps the whole row), so that the item and its
// focus frame both start past the indent. The other styles draw as the
// framework's list does.
bool TEcCustomListBox::IsHeading(int Index) const { return FShowGroups && Index >= 0 && IsGroupItem(Index); }

void TEcCustomListBox::CNDrawItem(TMessage& Message) {
  if (!IsOwnerDraw()) return TEcFramed<TCustomListBox>::CNDrawItem(Message);
  TDrawItemStruct item = *reinterpret_cast<const TDrawItemStruct*>(Message.LParam);
  // Works on a copy of the system's draw record. Only non-headings move right by the indent, so
  // headings keep the full row width. The result is passed back to the caller's message.
  if (!IsHeading(item.itemID)) item.rcItem.Left += GetItemIndent();
  TMessage indented = Message;
  indented.LParam = reinterpret_cast<LPARAM>(&item);
  TEcFramed<TCustomListBox>::CNDrawItem(indented);
  Message.Result = indented.Result;
}

void TEcCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  if (!IsOwnerDraw()) return TEcFramed<TCustomListBox>::DrawItem(Index, Rect, State);
  if (IsHeading(Index)) return DrawGroupItem(Index, Rect, State);
  DrawListItem(Index, Rect, State);
}

void TEcCustomListBox::DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // An OnDrawItem handler replaces the default drawing entirely.
  if (OnDrawItem) Fire(OnDrawItem, this, Index, Rect, State);
  else DefaultDrawItem(Index, Rect, State);
}

void TEcCustomListBox::DefaultDrawItem(int Index, const TRect& Rect, TOwnerDrawState) {
  TCanvas* canvas = Canvas();
  // The row is cleared before the index is checked, so an index past the end leaves a blank row.
  // Reading a virtual item runs DoGetData, which may free the list.
  canvas->FillRect(Rect);
  if (Index >= Count()) return;
  const TLiveGuard alive(this);
  const String text = IsVirtual() ? DoGetData(Index) : GetItems()->Strings(Index);
  if (!alive) return;
  TRect r = Rect;
  r.Left += 2;
  DrawText(canvas, text, -1, r, kTextFormat);
}

// A heading: the title after the prefix in the group font, over its colour
// fading into the list's towards the right.
void TEcCustomListBox::DrawGroupItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(FGroupFont.Get());
  const bool themed = ThemeServices()->ThemesEnabled();
  // With themes on, the theme's colours replace the group font's colour and GroupColor.
  TColor textColor = themed ? GetThemeElementColor(5) : FGroupFont->Color();
  const TColor fill = themed ? GetThemeElementColor(4) : FGroupColor;
  // A selected heading fills with the brush the canvas already holds and uses the highlight text
  // colour. The gradient appears only on full-colour displays.
  if (State.Contains(TOwnerDrawStateFlag::odSelected)) {
    textColor = clHighlightText;
    canvas->FillRect(Rect);
  } else if (!FUseGradients || !IsFullColorDisplay()) {
    canvas->Brush()->SetColor(fill);
    canvas->FillRect(Rect);
  } else {
    PaintGradientRect(canvas, Rect, gdVerticalEnd, fill, Color(), 1);
  }
  canvas->Font()->SetColor(textColor);
  const int saved = SaveDC(canvas);
  // The clip and brush changes are undone on both paths, and an exception is passed on after the
  // undo.
  try {
    canvas->Brush()->SetStyle(bsClear);
    IntersectClipRect(canvas, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    TRect r = Rect;
    r.Top += (ItemHeight() - canvas->TextHeight("Pp")) / 2;
    r.Left += 2;
    // Drops the prefix, so "//Tools" is drawn as "Tools".
    DrawText(canvas, GetItems()->Strings(Index).substr(FGroupPrefix.size()), -1, r, kTextFormat);
  } catch (...) {
    RestoreDC(canvas, saved);
    canvas->Brush()->SetStyle(bsSolid);
    throw;
  }
  RestoreDC(canvas, saved);
  canvas->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// Horizontal extent, fonts, wheel

// Reading the items sends list messages, whose window procedure may free the
// list: the measuring stops as soon as it is gone.
void TEcCustomListBox::UpdateHorzExtent() {
  // The width of an extra "x" gives the widest item some margin. The list is checked after every
  // call that sends a message, and the extent is set only after all items are measured.
  const TLiveGuard alive(this);
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(Font());
  int widest = 0;
  for (int i = 0;; ++i) {
    const int count = GetItems()->Count();
    if (!alive) return;
    if (i >= count) break;
    const String item = GetItems()->Strings(i);
    if (!alive) return;
    widest = IntMax(widest, canvas->TextWidth(item + "x"));
    if (!alive) return;
  }
  SetHorzExtent(widest);
}

void TEcCustomListBox::WndProc(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcFramed<TCustomListBox>::WndProc(Message);
  if (!alive) return;
  switch (Message.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
      // The extent is re-measured after each change to the items, except while an update is in
      // progress (UpdateCount above 0).
      if (FHorzScrollBar && GetItems()->UpdateCount() == 0) UpdateHorzExtent();
      break;
    default: break;
  }
}

void TEcCustomListBox::Loaded() {
  TEcFramed<TCustomListBox>::Loaded();
  if (FHorzScrollBar) UpdateHorzExtent();
}

void TEcCustomListBox::CMFontChanged(TMessage& Message) {
  StepsWhileAlive(this, {[this, &Message] { TEcFramed<TCustomListBox>::CMFontChanged(Message); },
                         [this] {
                           if (FHorzScrollBar) UpdateHorzExtent();
                         },
                         [this] {
                           if (FShowGroups) UpdateItemHeight();
                         }});
}

void TEcCustomListBox::Resize() {
  const TLiveGuard alive(this);
  TEcFramed<TCustomListBox>::Resize();
  // A gradient fades across the row width, so a new size needs a full repaint.
  if (alive && FUseGradients) Invalidate();
}

// The wheel scrolls the list by the wheel setting's lines, never above the top.
bool TEcCustomListBox::DoMouseWheelDown(TShiftState, TPoint) {
  SetTopIndex(TopIndex() + Mouse->WheelScrollLines());
  return true;
}

bool TEcCustomListBox::DoMouseWheelUp(TShiftState, TPoint) {
  SetTopIndex(IntMax(TopIndex() - Mouse->WheelScrollLines(), 0));
  return true;
}

// ---------------------------------------------------------------------------
// Item hints

void TEcCustomListBox::UpdateItemHint(const TPoint& ClientPos) {
  // The hint appears only over an item whose text is wider than the client area less 2 pixels, at
  // run time and while the application is active. Otherwise any hint shown is hidden.
  const int index = ItemAtPos(ClientPos, true);
  if (index < 0 || Designing() || !Application->Active()) return HideItemHint();
  String text = GetItems()->Strings(index);
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(Font());
  if (canvas->TextWidth(text) <= ClientWidth() - 2) return HideItemHint();
  if (!FHintWindow) {
    // The hint window is made once and kept; hiding only frees its handle.
    FHintWindow = new THintWindow(this);
    FHintWindow->SetColor(Application->HintColor());
  }
  FHintWindow->Font()->Assign(Font());
  // Each tab becomes eight spaces. The next search starts at the replaced spot, which now holds a
  // space.
  for (size_t tab = text.find('\t'); tab != String::npos; tab = text.find('\t', tab))
    text.replace(tab, 1, String(8, ' '));
  TRect r = FHintWindow->CalcHintRect(Screen->Width(), text, nullptr);
  const TRect item = ItemRect(index);
  // The hint sits over the item, 1 pixel left and 2 up, centred on the item's height.
  const TPoint at = ClientToScreen(Point(item.Left - 1, item.Top - 2 + (item.Height() - r.Height()) / 2));
  OffsetRect(r, at.X, at.Y);
  // A hint already showing at the same place is not activated again, so moving within one item
  // does not redraw it.
  if (FHintWindow->Visible() && FHintWindow->HandleAllocated() && FHintWindow->BoundsRect().TopLeft() == r.TopLeft())
    return;
  FHintWindow->ActivateHint(r, text);
}

void TEcCustomListBox::HideItemHint() {
  if (FHintWindow) FHintWindow->ReleaseHandle();
}

void TEcCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TEcFramed<TCustomListBox>::MouseMove(Shift, X, Y);
  if (alive && FShowItemHints) UpdateItemHint(Point(X, Y));
}

void TEcCustomListBox::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcFramed<TCustomListBox>::CMMouseEnter(Message);
  if (alive && FShowItemHints) UpdateItemHint(ScreenToClient(GetCursorPos()));
}

void TEcCustomListBox::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcFramed<TCustomListBox>::CMMouseLeave(Message);
  if (alive) HideItemHint();
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcCustomListBox::StaticClass() {
  using C = TEcCustomListBox;
  // GroupFont is stored only after it has been changed, and GroupPrefix only when it differs from
  // "//".
  static const TMetaClass Class = DeclareClass<C, TCustomListBox>(JoinProperties({
      {
          FramedColorProperty<C>(),
          Published("BeepOnInvalidKey", &C::BeepOnInvalidKey, &C::SetBeepOnInvalidKey).Default(true),
          Published("GroupColor", &C::GroupColor, &C::SetGroupColor).Default(clInactiveCaptionText),
          Published("GroupFont", &C::GroupFont, &C::SetGroupFont)
              .Stored([](const TPersistent* Instance) { return static_cast<const C*>(Instance)->FGroupFontChanged; }),
          Published("GroupPrefix", &C::GroupPrefix, &C::SetGroupPrefix)
              .Stored([](const TPersistent* e) { return static_cast<const C*>(e)->GroupPrefix() != "//"; }),
          Published("HorzExtent", &C::HorzExtent, &C::SetHorzExtent).Default(0),
          Published("HorzScrollBar", &C::HorzScrollBar, &C::SetHorzScrollBar).Default(false),
          Published("IncrementalSearch", &C::IncrementalSearch, &C::SetIncrementalSearch).Default(true),
          Published("OwnerDrawIndent", &C::OwnerDrawIndent, &C::SetOwnerDrawIndent).Default(0),
          Published("ShowGroups", &C::ShowGroups, &C::SetShowGroups).Default(false),
          Published("ShowItemHints", &C::ShowItemHints, &C::SetShowItemHints).Default(true),
          Published("UseGradients", &C::UseGradients, &C::SetUseGradients).Default(true),
      },
      FramedControlProperties<C>(),
  }));
  return &Class;
}

const TMetaClass* TEcListBox::StaticClass() {
  // Adds no properties to TEcCustomListBox.
  static const TMetaClass Class = DeclareClass<TEcListBox, TEcCustomListBox>();
  return &Class;
}
