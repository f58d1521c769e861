/*
 * Keeps a group of check-box items in step with a string list: each string gets one item, created
 * or freed as the list's count changes, captioned from it and laid out column by column. Every
 * item carries a weak reference back to the group, so a click reaches ItemClicked only while the
 * group lives, and the group reports the item's index and new state through OnChange. Item states
 * are streamed as a list of ordinals, held in FPendingStates while reading and applied in Loaded
 * once the items exist. Most changes can reach user handlers that free an item or the group, so
 * each step runs only while its targets are alive.
 */
#include "components/controls/EcRadGrp.h"

#include <algorithm>

#include "components/controls/EcFrameController.h"
#include "framework/core/Filer.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/Reader.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Writer.h"

namespace {

constexpr int kMaxColumns = 16;
// The custom strip for items holds nine cells side by side, so the glyph width is the strip's
// width divided by nine.
constexpr int kItemGlyphCells = 9;
constexpr int kStandardGlyphSize = 13;

}  // namespace

// ---------------------------------------------------------------------------
// TEcGroupCheck

TEcGroupCheck::TEcGroupCheck(TEcCustomCheckGroup* AGroup) : TEcCheckBox(AGroup), FGroup(AGroup) {
  // The item joins the group's list first and stays hidden until StyleItem makes it visible during
  // layout.
  AGroup->FChecks.Add(this);
  SetVisible(false);
  SetParent(AGroup);
  SetEnabled(AGroup->Enabled());
  SetParentShowHint(false);
  SetParentFont(false);
  // The handler holds a weak reference, so a click arriving after the group is freed does nothing.
  OnClick = [group = TWeakRef<TEcCustomCheckGroup>(AGroup)](TObject* Sender) {
    if (group) group->ItemClicked(Sender);
  };
}

TEcGroupCheck::~TEcGroupCheck() {
  // FGroup may already be gone when the item outlives its group; otherwise the item leaves the
  // list so layout and streaming no longer see it.
  if (FGroup) FGroup->FChecks.Remove(this);
}

// The group's change handler may free the item (a group that rebuilds its
// items from it does), and a handler of the item may free the group.
void TEcGroupCheck::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // FInMouseUp blocks re-entry from handlers that run during the base MouseUp.
  if (FInMouseUp) return;
  const TLiveGuard alive(this);
  const TLiveFlag inMouseUp(this, FInMouseUp);
  // When the group refuses changes, the release is swallowed and the item's state stays as it was.
  if (!FGroup || !FGroup->CanModify()) return;
  try {
    TEcCheckBox::MouseUp(Button, Shift, X, Y);
  } catch (...) {
    // If the item was freed during the handlers, the exception is handled with no control.
    HandleControlException(alive ? this : nullptr);
  }
}

void TEcGroupCheck::KeyPress(char32_t& Key) {
  const TLiveGuard alive(this);
  TEcCheckBox::KeyPress(Key);
  if (!alive || !FGroup) return;
  FGroup->KeyPress(Key);
  // Backspace and space are cleared when the group refuses changes, so the item's own toggle does
  // not act on them.
  if (alive && FGroup && (Key == U'\b' || Key == U' ') && !FGroup->CanModify()) Key = 0;
}

void TEcGroupCheck::KeyDown(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TEcCheckBox::KeyDown(Key, Shift);
  if (alive && FGroup) FGroup->KeyDown(Key, Shift);
}

// ---------------------------------------------------------------------------
// TEcCustomCheckGroup

TEcCustomCheckGroup::TEcCustomCheckGroup(TComponent* AOwner)
    : TEcCustomGroupBox(AOwner),
      FItemFont([this] {
        auto* part = new TFont();
        part->SetName("MS Sans Serif");
        part->SetSize(8);
        part->OnChange = [this](TObject* Sender) { ItemFontChange(Sender); };
        return part;
      }),
      FItems([this] {
        auto* part = new TStringList();
        part->OnChange = [this](TObject*) {
          if (!FReading) ItemsChanged();
        };
        return part;
      }),
      FCustomGlyphs([this] {
        auto* part = new TBitmap();
        part->OnChange = [this](TObject*) {
          // Loading a non-empty strip turns custom glyphs on; an emptied strip turns them off.
          FUseCustomGlyphs = !FCustomGlyphs->Empty();
          ApplyGlyphSize();
          RearrangeChecks();
        };
        return part;
      }) {
  // csReplicatable is excluded from the group's control style.
  FControlStyle.Exclude(TControlStyleFlag::csReplicatable);
  // Stored states repeat (several items unchecked), so duplicates must be kept for index i to
  // match item i.
  FPendingStates.SetDuplicates(TDuplicates::dupAccept);
}

TEcCustomCheckGroup::~TEcCustomCheckGroup() {
  // With the font and list handlers cleared, freeing the items here starts no relayout of the
  // group being destroyed.
  FItemFont->OnChange = nullptr;
  SetCheckCount(0);
  FItems->OnChange = nullptr;
  FCustomGlyphs->OnChange = nullptr;
}

TEcGroupCheck* TEcCustomCheckGroup::GetItemCheck(int Index) const {
  // Indexes count living items only, in the order they were added.
  const std::vector<TEcGroupCheck*> checks = FChecks.Living();
  if (Index < 0 || Index >= static_cast<int>(checks.size())) ListIndexError(Index);
  return checks[static_cast<std::size_t>(Index)];
}

void TEcCustomCheckGroup::SetColumns(int Value) {
  // Values are clamped to 1..16; an unchanged value skips the relayout.
  if (!ChangeValue(FColumns, std::clamp(Value, 1, kMaxColumns))) return;
  RearrangeChecks();
}

void TEcCustomCheckGroup::SetItemFont(const TFont* Value) {
  if (Value != FItemFont.Get()) FItemFont->Assign(Value);
}

void TEcCustomCheckGroup::SetUseCustomGlyphs(bool Value) {
  if (!ChangeValue(FUseCustomGlyphs, Value)) return;
  ApplyGlyphSize();
  // Lays out again without invalidating.
  ArrangeChecks();
}

// The width of the items' glyph, which measures the columns.
void TEcCustomCheckGroup::ApplyGlyphSize() {
  const bool strip = FUseCustomGlyphs && !FCustomGlyphs->Empty();
  // Example: a strip 117 pixels wide gives 117 / 9 = 13, the same as the standard glyph.
  FGlyphWidth = strip ? FCustomGlyphs->Width() / kItemGlyphCells : kStandardGlyphSize;
}

// The group's own change reaches handlers that may free it before its
// items are laid out again.
void TEcCustomCheckGroup::SetTransparent(bool Value) {
  StepsWhileAlive(this, {[this, Value] { TEcCustomGroupBox::SetTransparent(Value); }, [this] { ArrangeChecks(); }});
}

void TEcCustomCheckGroup::SetGroupStyle(TEcGroupBoxStyle Value) {
  StepsWhileAlive(this, {[this, Value] { TEcCustomGroupBox::SetGroupStyle(Value); }, [this] { RearrangeChecks(); }});
}

// The items take the controller's frame and disabled colours whatever the
// group's notification set says.
void TEcCustomCheckGroup::ApplyFrameController() {
  const TEcFrameController* controller = FrameController();
  // Without a controller, or with its frame hidden, the items keep their own colours.
  if (!controller || !controller->FrameVisible()) return;
  // Setting the frame colour lays the items out again, which reaches their
  // handlers: they may free the group or the controller.
  const TColor frame = controller->FrameColor();
  const TColor disabled = controller->DisabledColor();
  StepsWhileAlive(this, {[this] {
                           // The group's own frame follows the controller only in the custom group
                           // style.
                           if (GroupStyle() == gsCustom) TEcCustomGroupBox::ApplyFrameController();
                         },
                         [this, frame] { SetItemFrameColor(frame); },
                         [this, disabled] {
                           FChecks.ForEach([disabled](TEcGroupCheck* Check) { Check->SetDisabledColor(disabled); },
                                           this);
                         }});
}

void TEcCustomCheckGroup::DoChange(int Index, TCheckBoxState NewState) {
  Fire(OnChange, this, Index, NewState);
}

void TEcCustomCheckGroup::ItemClicked(TObject* Sender) {
  const std::vector<TEcGroupCheck*> checks = FChecks.Living();
  const auto found = std::find(checks.begin(), checks.end(), Sender);
  // A sender that is no longer a living item of this group is ignored.
  if (found == checks.end()) return;
  DoChange(static_cast<int>(found - checks.begin()), (*found)->State());
}

// Making and freeing items reaches their handlers, which may free the
// group (and the items with it); the group's own destructor frees them here.
void TEcCustomCheckGroup::SetCheckCount(int Count) {
  const TLiveGuard alive(this);
  // Items are added one at a time until the count is reached; if a constructor's handlers free the
  // group the loop stops at once.
  for (int made = ItemCount(); made < Count; ++made) {
    new TEcGroupCheck(this);
    if (!alive) return;
  }
  std::vector<TEcGroupCheck*> surplus = FChecks.Living();
  // Everything from index Count on is surplus. Example: five items and Count 3 leave items 3 and
  // 4; a negative Count frees them all.
  surplus.erase(surplus.begin(), surplus.begin() + std::min<std::ptrdiff_t>(std::max(Count, 0), std::ssize(surplus)));
  // The last item is freed first, so the earlier items keep their indexes while the rest go.
  std::reverse(surplus.begin(), surplus.end());
  ForEachLiving(surplus, [](TEcGroupCheck* Check) { delete Check; });
}

void TEcCustomCheckGroup::ItemsChanged() {
  const TLiveGuard alive(this);
  // The item count follows the list's count before captions are copied.
  SetCheckCount(FItems->Count());
  if (!alive) return;
  ForEachLivingAt(FChecks.Living(), [this](std::size_t Index, TEcGroupCheck* Check) {
    // The index check covers items a handler added or a list a handler shortened during the loop.
    if (static_cast<int>(Index) < FItems->Count()) Check->SetCaption(FItems->Strings(static_cast<int>(Index)));
  }, this);
  if (alive) RearrangeChecks();
}

std::vector<int> TEcCustomCheckGroup::MeasureColumns(int Rows) const {
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(FItemFont.Get());
  std::vector<int> widths(static_cast<std::size_t>(FColumns), 0);
  const std::vector<TEcGroupCheck*> checks = FChecks.Living();
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const int text = canvas->TextWidth(StripAccelChars(checks[i]->Caption()));
    // Item i lands in column i / Rows, the same rule ArrangeChecks uses; with Rows = ceil(n /
    // FColumns) that column is always below FColumns.
    int& column = widths[static_cast<std::size_t>(i / Rows)];
    // A column is as wide as its widest caption plus the glyph and 12 pixels of gap.
    column = std::max(column, text + FGlyphWidth + 12);
  }
  return widths;
}

// The items laid out again, then the group repainted unless their handlers
// freed it meanwhile.
void TEcCustomCheckGroup::RearrangeChecks() {
  const TLiveGuard alive(this);
  ArrangeChecks();
  if (alive) Invalidate();
}

// Column by column, each filled from the top: item i lies in column
// i div rows and row i mod rows. Placing and styling an item reaches its
// handlers, which may free it, other items or the group.
void TEcCustomCheckGroup::ArrangeChecks() {
  const std::vector<TEcGroupCheck*> checks = FChecks.Living();
  // During reading the items are laid out once, from ReadState, after everything has been read.
  if (checks.empty() || FReading) return;
  // Rows is the item count divided by the column count, rounded up. Example: 7 items in 3 columns
  // give 3 rows, so item 5 lies in column 1, row 2.
  const int rows = (static_cast<int>(checks.size()) + FColumns - 1) / FColumns;
  TRect client = ClientRect();
  AdjustClientRect(client);
  const int top = client.Top + FStartYPos;
  // Even spacing splits the remaining width equally. Example: width 200, StartXPos 8, no border
  // gives (200 - 8 - 10) / 2 = 91 per column for two columns.
  const int even = (Width() - FStartXPos - 2 * BorderWidth() - 10) / FColumns;
  const std::vector<int> widths = FSpaceEvenly ? std::vector<int>{} : MeasureColumns(rows);
  ForEachLivingAt(checks, [&](std::size_t Index, TEcGroupCheck* Check) {
    const int i = static_cast<int>(Index);
    const int column = i / rows;
    const int y = top + (i % rows) * (FItemHeight + FVerticalSpacing);
    int x = FStartXPos + column * even;
    int width = even;
    if (!FSpaceEvenly) {
      x = FStartXPos;
      for (int c = 0; c < column; ++c) x += widths[static_cast<std::size_t>(c)];
      // Measured layout starts each column after the widths of those before it and trims 4 pixels
      // from the item's width.
      width = widths[static_cast<std::size_t>(column)] - 4;
    }
    // Styling is skipped if placing the item freed it or the group.
    StepsWhileAlive({this, Check}, {[&] { Check->SetBounds(x, y, width, FItemHeight); }, [&] { StyleItem(Check); }});
  }, this);
}

// Each setting may reach the item's handlers, which may free it or the group.
void TEcCustomCheckGroup::StyleItem(TEcGroupCheck* Item) {
  // Each setting runs only while both group and item live, so a handler that frees either one
  // stops the rest.
  StepsWhileAlive(
      {this, Item},
      {[&] { Item->SetVisible(true); }, [&] { Item->SetFont(FItemFont.Get()); },
       [&] { Item->SetTextHighlightColor(FTextHighlightColor); }, [&] { Item->SetTextShadowColor(FTextShadowColor); },
       [&] { Item->SetTextShadowDepth(FTextShadowDepth); }, [&] { Item->SetLightTextStyle(FLightTextStyle); },
       [&] { Item->SetTextStyle(FTextStyle); }, [&] { Item->SetTransparent(Transparent()); },
       [&] { Item->SetWinMaskColor(FWinMaskColor); }, [&] { Item->SetTransparentColor(FTransparentColor); },
       [&] { Item->SetCustomGlyphs(FCustomGlyphs.Get()); }, [&] { Item->SetUseCustomGlyphs(FUseCustomGlyphs); },
       [&] { Item->SetFrameColor(FItemFrameColor); }, [&] { Item->SetHotTrack(FItemHotTrack); },
       [&] { Item->SetHighlightColor(FItemHighlightColor); }, [&] { Item->SetHotTrackColor(FItemHotTrackColor); },
       [&] { Item->SetHotTrackColorType(FItemHotTrackColorType); }, [&] { Item->SetAllowGrayed(FAllowGrayed); }});
}

// ---------------------------------------------------------------------------
// Streaming: the items' states as a list of ordinals.

void TEcCustomCheckGroup::DefineProperties(TFiler* Filer) {
  TEcCustomGroupBox::DefineProperties(Filer);
  Filer->DefineProperty(
      "CheckStates",
      [this](TReader* Reader) {
        // Earlier pending states are dropped so only the last stream read applies.
        FPendingStates.Clear();
        Reader->ReadListBegin();
        while (!Reader->EndOfList()) FPendingStates.Add(Reader->ReadInteger());
        Reader->ReadListEnd();
      },
      [this](TWriter* Writer) {
        Writer->WriteListBegin();
        // States are written in item order, one ordinal each, matching the order Loaded reads them
        // back.
        for (const TEcGroupCheck* check : FChecks.Living()) Writer->WriteInteger(static_cast<int>(check->State()));
        Writer->WriteListEnd();
      },
      !FChecks.Empty());
}

void TEcCustomCheckGroup::ReadState(TReader* Reader) {
  const TLiveGuard alive(this);
  {
    // FReading is set only during the base read, so list changes and layout calls made while
    // reading wait.
    const TLiveFlag done(this, FReading);
    TEcCustomGroupBox::ReadState(Reader);
  }
  // One rebuild after reading creates the items, copies captions and lays them out.
  if (alive) ItemsChanged();
}

// A stored state that names no item or no state is left out. Each state
// fires the change handler, which may rebuild the items or free the group.
void TEcCustomCheckGroup::Loaded() {
  TEcCustomGroupBox::Loaded();
  const TLiveGuard alive(this);
  // States beyond the item count are ignored, and the loop stops if a change handler freed the
  // group.
  for (int i = 0; alive && i < std::min(FPendingStates.Count(), ItemCount()); ++i) {
    const int state = FPendingStates.Items(i);
    // Only ordinals 0 through cbGrayed become states; any other stored value leaves the item as it
    // is.
    if (state >= 0 && state <= static_cast<int>(TCheckBoxState::cbGrayed))
      SetItemState(i, static_cast<TCheckBoxState>(state));
  }
}

void TEcCustomCheckGroup::ChangeScale(int M, int D) {
  TEcCustomGroupBox::ChangeScale(M, D);
  // The item font is scaled only when set on its own; otherwise it follows the group font.
  if (FItemFontSet) FItemFont->SetSize(MulDiv(FItemFont->Size(), M, D));
  FVerticalSpacing = MulDiv(FVerticalSpacing, M, D);
  FItemHeight = MulDiv(FItemHeight, M, D);
  FStartYPos = MulDiv(FStartYPos, M, D);
  ArrangeChecks();
}

// ---------------------------------------------------------------------------
// Keys and messages

void TEcCustomCheckGroup::KeyPress(char32_t& Key) {
  const TLiveGuard alive(this);
  TEcCustomGroupBox::KeyPress(Key);
  // TabOnEnterKey runs only if the base key handling left the group alive.
  if (alive) TabOnEnterKey(this, FTabOnEnter, Key);
}

void TEcCustomCheckGroup::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);  // OnResize may free the group
  TEcCustomGroupBox::WMSize(Message);
  if (alive) ArrangeChecks();
}

void TEcCustomCheckGroup::CMDialogChar(TMessage& Message) {
  // An accelerator that is not the caption's, or a group that cannot take focus, goes to the base
  // handling.
  if (!IsAccel(Message.WParam, Caption()) || !CanFocus()) return TEcCustomGroupBox::CMDialogChar(Message);
  // The caption's accelerator moves focus to the first item and marks the message handled.
  SelectFirst();
  Message.Result = 1;
}

// An item that gives up the focus may run an exit handler that frees the
// group or rebuilds its items.
void TEcCustomCheckGroup::CMEnabledChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcCustomGroupBox::CMEnabledChanged(Message);
  if (alive) Repaint();
  // Every item follows the group's enabled state.
  if (alive) FChecks.ForEach([this](TEcGroupCheck* Check) { Check->SetEnabled(Enabled()); }, this);
}

// The items follow the group's font until an item font of their own is set.
void TEcCustomCheckGroup::CMFontChanged(TMessage& Message) {
  const TLiveGuard alive(this);
  TEcCustomGroupBox::CMFontChanged(Message);
  if (!alive || FItemFontSet) return;
  // Assign fires ItemFontChange, which marks the item font as set; the flag is cleared again so
  // the items keep following the group font.
  FItemFont->Assign(Font());
  if (alive) FItemFontSet = false;
}

void TEcCustomCheckGroup::CMTextChanged(TMessage& Message) {
  StepsWhileAlive(this, {[&] { TEcCustomGroupBox::CMTextChanged(Message); }, [this] { ArrangeChecks(); }});
}

void TEcCustomCheckGroup::ItemFontChange(TObject*) {
  // From now on the group font no longer overrides the item font, and scaling resizes it.
  FItemFontSet = true;
  RearrangeChecks();
}

const TMetaClass* TEcCustomCheckGroup::StaticClass() {
  using C = TEcCustomCheckGroup;
  // The published list names each stored property with its accessors and the default listed beside
  // it.
  static const TMetaClass Class = DeclareClass<C, TEcCustomGroupBox>({
      Published("Items", &C::Items, &C::SetItems),
      Published("Columns", &C::Columns, &C::SetColumns).Default(1),
      Published("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed).Default(false),
      Published("CustomGlyphs", &C::CustomGlyphs, &C::SetCustomGlyphs),
      Published("ItemFont", &C::ItemFont, &C::SetItemFont),
      Published("ItemFrameColor", &C::ItemFrameColor, &C::SetItemFrameColor).Default(clBtnShadow),
      Published("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(17),
      Published("ItemHighlightColor", &C::ItemHighlightColor, &C::SetItemHighlightColor).Default(clHighlight),
      Published("ItemHotTrack", &C::ItemHotTrack, &C::SetItemHotTrack).Default(false),
      Published("ItemHotTrackColor", &C::ItemHotTrackColor, &C::SetItemHotTrackColor).Default(RGB(240, 155, 20)),
      Published("ItemHotTrackColorType", &C::ItemHotTrackColorType, &C::SetItemHotTrackColorType)
          .Names({"htctComplement", "htctActual"})
          .Default(htctActual),
      Published("LightTextStyle", &C::LightTextStyle, &C::SetLightTextStyle).Default(false),
      Published("SpaceEvenly", &C::SpaceEvenly, &C::SetSpaceEvenly).Default(false),
      Published("StartXPos", &C::StartXPos, &C::SetStartXPos).Default(8),
      Published("StartYPos", &C::StartYPos, &C::SetStartYPos).Default(2),
      Published("TabOnEnter", &C::TabOnEnter, &C::SetTabOnEnter).Default(false),
      Published("TextHighlightColor", &C::TextHighlightColor, &C::SetTextHighlightColor).Default(clBtnHighlight),
      Published("TextShadowColor", &C::TextShadowColor, &C::SetTextShadowColor).Default(clBtnShadow),
      Published("TextShadowDepth", &C::TextShadowDepth, &C::SetTextShadowDepth).Default(2),
      Published("TextStyle", &C::TextStyle, &C::SetTextStyle).Names(TextStyleNames()).Default(tsNormal),
      Published("TransparentColor", &C::TransparentColor, &C::SetTransparentColor).Default(clOlive),
      Published("UseCustomGlyphs", &C::UseCustomGlyphs, &C::SetUseCustomGlyphs).Default(false),
      Published("VerticalSpacing", &C::VerticalSpacing, &C::SetVerticalSpacing).Default(3),
      Published("WinMaskColor", &C::WinMaskColor, &C::SetWinMaskColor).Default(clTeal),
  });
  return &Class;
}

const TMetaClass* TEcCheckGroup::StaticClass() {
  // Adds no properties of its own to those of TEcCustomCheckGroup.
  static const TMetaClass Class = DeclareClass<TEcCheckGroup, TEcCustomCheckGroup>();
  return &Class;
}
