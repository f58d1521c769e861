/*
 * Builds an edit box with a pair of buttons inside its right border. TEcButtonPair owns two
 * TEcControlButton children, lays the visible ones side by side, and keeps them in step with its
 * enabled state, colour and flatness. On mouse down it moves the focus to its focus control, and
 * it turns the buttons' clicks into OnButtonClick or OnAltBtnClick. TEcCustomButtonEdit owns one
 * pair, fits it inside its frame, reserves a right text margin for it, and gives buttons stock
 * glyphs by kind. It also lets short cuts click the buttons and blocks typing, cutting and pasting
 * while AllowKeyEdit is off. Window procedures may free the controls, so multi-step changes run
 * through StepsWhileAlive or behind a TLiveGuard.
 */
#include "components/controls/EcBtnEdt.h"

#include <map>
#include <memory>

#include "framework/controls/ControlProperties.h"
#include "framework/controls/Dialogs.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/SysUtils.h"

namespace {

// The order follows ButtonKindNames, so a kind's value indexes its resource name. ApplyKind never
// asks for bkCustom or bkDropDown.
const char* const kKindResources[] = {
    "",  // bkCustom
    "ECBTNEDT_LOOKUP", "ECBTNEDT_DROPDOWN", "ECBTNEDT_CALENDAR", "ECBTNEDT_ACCEPT",
    "ECBTNEDT_REJECT", "ECBTNEDT_FOLDER",   "ECBTNEDT_FIND",     "ECBTNEDT_SEARCH"};

// One bitmap per kind, loaded on first use and kept while the program runs.
const TBitmap* KindBitmap(TButtonKind Kind) {
  // A kind's map entry is created on its first lookup. Each bitmap then lives as long as the
  // program, so the pointers handed to SetGlyph stay valid.
  static std::map<TButtonKind, std::unique_ptr<TBitmap>> cache;
  std::unique_ptr<TBitmap>& bitmap = cache[Kind];
  if (!bitmap) {
    bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromResourceName(kKindResources[static_cast<int>(Kind)]);
  }
  return bitmap.get();
}

// The default button width is 15 pixels with themes and 17 without.
int DefaultButtonWidth() { return ThemeServices()->ThemesEnabled() ? 15 : 17; }

}  // namespace

// ---------------------------------------------------------------------------
// The pair

TEcButtonPair::TEcButtonPair(TComponent* AOwner) : TWinControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csAcceptsControls);
  style.Exclude(TControlStyleFlag::csSetCaption);
  SetControlStyle(style);
  // 34 pixels fits two unthemed 17-pixel buttons side by side.
  SetBounds(Left(), Top(), 34, 21);
  FMain = CreateButton();
  FAlt = CreateButton();
  // Only the main button starts visible. The alternate button stays hidden until it is made
  // visible.
  FMain->SetVisible(true);
}

// This reports no children, so the two buttons are not streamed as components of their own.
void TEcButtonPair::GetChildren(const TGetChildProc&, TComponent*) {}

TEcControlButton* TEcButtonPair::CreateButton() {
  auto* button = new TEcControlButton(this);
  TControlStyle style = button->ControlStyle();
  style.Include(TControlStyleFlag::csNoDesignVisible);
  button->SetControlStyle(style);
  button->SetVisible(false);
  button->SetWidth(DefaultButtonWidth());
  button->SetParent(this);
  // Both buttons send their clicks to ButtonClicked, which tells them apart by the sender.
  button->OnClick = [this](TObject* Sender) { ButtonClicked(Sender); };
  button->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    ButtonMouseDown(Sender, Button, Shift, X, Y);
  };
  return button;
}

// A button's window procedure may free the pair or the other button.
void TEcButtonPair::ForEachButton(const std::function<void(TEcControlButton* Button)>& Action) const {
  // The non-null buttons are collected before any action runs, so freeing one during the actions
  // does not disturb the list being walked.
  std::vector<TEcControlButton*> buttons;
  for (TEcControlButton* button : {FMain.Get(), FAlt.Get()})
    if (button) buttons.push_back(button);
  ForEachLiving(buttons, Action, this);
}

void TEcButtonPair::SetEnabled(bool Value) {
  if (Value == Enabled()) return;
  // The pair changes first and the buttons follow. If the pair is freed in the first step, the
  // buttons are not touched.
  StepsWhileAlive(this, {[this, Value] { TWinControl::SetEnabled(Value); }, [this, Value] {
                           ForEachButton([Value](TEcControlButton* Button) { Button->SetEnabled(Value); });
                         }});
}

void TEcButtonPair::CMColorChanged(TMessage& Message) {
  StepsWhileAlive(this, {[&] { TWinControl::CMColorChanged(Message); }, [this] {
                           ForEachButton([this](TEcControlButton* Button) { Button->SetColor(Color()); });
                         }});
}

void TEcButtonPair::SetFlat(bool Value) {
  // When the value does not change, the buttons are left alone.
  if (!ChangeValue(FFlat, Value)) return;
  ForEachButton([Value](TEcControlButton* Button) { Button->SetFlat(Value); });
}

void TEcButtonPair::SetFocusControl(TWinControl* Value) { ReferTo(this, FFocusControl, Value); }

void TEcButtonPair::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // When the focus control is removed, the pair forgets it, and ButtonMouseDown then falls back to
  // the pair itself.
  if (Operation == TOperation::opRemove) FFocusControl.Forget(AComponent);
}

void TEcButtonPair::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const TLiveGuard alive(this);  // OnResize may free the pair
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The buttons are laid out only if the pair survived the resize.
  if (alive) PositionButtons();
}

void TEcButtonPair::PositionButtons() {
  if (IsLoading()) return;
  // Each button is one pixel shorter than the pair.
  const int height = Height() - 1;
  int left = 0;
  ForEachButton([&left, height](TEcControlButton* Button) {
    if (!Button->Visible()) return;
    const int width = Button->Width();
    // Visible buttons are placed left to right, and hidden ones take no room. For example, with
    // main 17 wide and alternate 15 wide, main covers 0 to 17 and alternate covers 17 to 32.
    left += width;
    Button->SetBounds(left - width, 0, width, height);  // may free the pair and its buttons
  });
}

// The focus moving runs exit and enter handlers, which may free the control.
bool TEcButtonPair::TakeFocus(TWinControl* Control) {
  // A control that cannot take the focus, or does not need to, counts as accepting it, so the
  // press goes ahead.
  if (!Control->TabStop() || !Control->CanFocus() || Control->Focused()) return true;
  const TLiveGuard alive(Control);
  Control->SetFocus();
  // A control freed by its own handlers counts as refusing the focus.
  return alive && Control->Focused();
}

// A press first brings the focus where the user would expect it; a control
// that refuses it cancels the press. A handler that freed the pair on the
// way leaves nothing to cancel.
void TEcButtonPair::ButtonMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != TMouseButton::mbLeft) return;
  // Without a focus control, the pair takes the focus itself.
  TWinControl* target = FFocusControl ? FFocusControl.Get() : this;
  const TLiveGuard alive(this);
  if (!TakeFocus(target) && alive) Abort();
}

void TEcButtonPair::ButtonClicked(TObject* Sender) {
  // Any sender other than the alternate button, including the main button, counts as a click on
  // the main button.
  if (Sender == FAlt) DoAltBtnClick();
  else DoButtonClick();
}

void TEcButtonPair::DoAltBtnClick() {
  Fire(OnAltBtnClick, this);
}

void TEcButtonPair::DoButtonClick() {
  Fire(OnButtonClick, this);
}

// ---------------------------------------------------------------------------
// The edit

TEcCustomButtonEdit::TEcCustomButtonEdit(TComponent* AOwner) : TEcEdit(AOwner) {
  FPair = new TEcButtonPair(this);
  FPair->SetBounds(0, 0, 17, 10);
  FPair->SetParent(this);
  // The edit is the pair's focus control, so pressing a button first moves the focus into the
  // edit.
  FPair->SetFocusControl(this);
  FPair->OnAltBtnClick = [this](TObject* Sender) { AltBtnClick(Sender); };
  FPair->OnButtonClick = [this](TObject* Sender) { ButtonClick(Sender); };
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csSetCaption);
  SetControlStyle(style);
  SetWidth(121);
  // The stock glyphs are applied at once for a newly made edit. When loading, Loaded applies them
  // again after the stream is read.
  ApplyKind(AltIndex);
  ApplyKind(MainIndex);
}

TEcControlButton* TEcCustomButtonEdit::GetButton(int Index) const {
  // Both indexes answer null while there is no pair.
  if (!FPair) return nullptr;
  return Index == AltIndex ? FPair->AltButton() : FPair->MainButton();
}

void TEcCustomButtonEdit::WithButton(int Index, const std::function<void(TEcControlButton* Button)>& Act) const {
  if (TEcControlButton* button = GetButton(Index)) Act(button);
}

void TEcCustomButtonEdit::ApplyKind(int Index) {
  TEcControlButton* button = GetButton(Index);
  if (!button) return;
  const TButtonKind kind = FKinds[Slot(Index)];
  if (kind == TButtonKind::bkCustom) return;
  // The button's window procedure hears of each change and may free the
  // edit or the button.
  if (kind == TButtonKind::bkDropDown) {
    // A drop-down button gets an empty glyph and the cbsDropDown style instead of a stock bitmap.
    StepsWhileAlive({this, button}, {[button] {
                                       const TBitmap none;
                                       button->SetGlyph(&none);
                                     },
                                     [button] { button->SetStyle(cbsDropDown); }});
    return;
  }
  // Every other stock kind takes its cached bitmap, two glyphs and the cbsNone style.
  StepsWhileAlive({this, button}, {[button, kind] { button->SetGlyph(KindBitmap(kind)); },
                                   [button] { button->SetNumGlyphs(2); }, [button] { button->SetStyle(cbsNone); }});
}

void TEcCustomButtonEdit::SetButtonKind(int Index, TButtonKind Value) {
  if (!ChangeValue(FKinds[Slot(Index)], Value)) return;
  // While loading, only bkDropDown is applied at once. Other kinds wait for Loaded, which applies
  // the kinds of both buttons.
  if (!IsLoading() || Value == TButtonKind::bkDropDown) ApplyKind(Index);
}

void TEcCustomButtonEdit::SetButtonGlyph(int Index, const TBitmap* Value) {
  // A glyph of its own makes the kind bkCustom. ApplyKind then leaves the glyph alone, and the
  // Stored rule writes it out.
  FKinds[Slot(Index)] = TButtonKind::bkCustom;
  WithButton(Index, [Value](TEcControlButton* Button) { Button->SetGlyph(Value); });
}

// The button's window procedure may free the edit before the layout.
void TEcCustomButtonEdit::SetButtonVisible(int Index, bool Value) {
  // The layout follows the change, because PositionButtons adds up the widths of the visible
  // buttons only.
  StepsWhileAlive(this, {[this, Index, Value] {
                           WithButton(Index, [Value](TEcControlButton* Button) { Button->SetVisible(Value); });
                         },
                         [this] { PositionButtons(); }});
}

void TEcCustomButtonEdit::SetButtonWidth(int Index, int Value) {
  StepsWhileAlive(this, {[this, Index, Value] {
                           WithButton(Index, [Value](TEcControlButton* Button) { Button->SetWidth(Value); });
                         },
                         [this] { PositionButtons(); }});
}

void TEcCustomButtonEdit::SetHideButtonsOnReadOnly(bool Value) {
  // ReadOnlyChanged shows or hides the pair and lays it out again.
  if (ChangeValue(FHideButtonsOnReadOnly, Value)) ReadOnlyChanged();
}

void TEcCustomButtonEdit::SetFlatButtons(bool Value) {
  // An unchanged value runs none of the steps.
  if (Value == FlatButtons()) return;
  // Each step reaches window procedures that may free the edit.
  StepsWhileAlive(this, {[this, Value] { TEcEdit::SetFlatButtons(Value); }, [this, Value] {
                           if (FPair) FPair->SetFlat(Value);
                         },
                         [this] { PositionButtons(); }});
}

void TEcCustomButtonEdit::SetFrameStyle(TFrameStyle Value) {
  StepsWhileAlive(this, {[this, Value] { TEcEdit::SetFrameStyle(Value); }, [this] { PositionButtons(); }});
}

void TEcCustomButtonEdit::SetFrameVisible(bool Value) {
  StepsWhileAlive(this, {[this, Value] { TEcEdit::SetFrameVisible(Value); },
                         [this] { UpdateHotState(hfFocusInside, false); }, [this] { PositionButtons(); }});
}

// The pair sits inside the edit's border, as high as the text area.
void TEcCustomButtonEdit::PositionButtons() {
  // Nothing is laid out while loading or without a pair; Loaded calls this once the stream is
  // read.
  if (IsLoading() || !FPair) return;
  const int lineHeight = FontLineHeight(Font());
  // For example, with a line height of 16 and an edit 12 high, the height becomes 16. The
  // resulting resize calls this method again.
  if (Height() < lineHeight) {
    SetHeight(lineHeight);  // the resize lays the buttons out again
    return;
  }
  int width = 0;
  for (int index : {MainIndex, AltIndex})
    if (GetButtonVisible(index)) width += GetButtonWidth(index);
  const bool bordered = FrameVisible() || BorderStyle() == TBorderStyle::bsSingle;
  // The pair's window procedure hears of its bounds and may free the edit.
  StepsWhileAlive(this, {[this, bordered, width] {
                           // For example, a bordered edit 121 by 21 with a 17-pixel pair puts the
                           // pair at x 102, y 2, size 17 by 17. Without a border it goes at x 103,
                           // y 1, size 17 by 18.
                           if (bordered) FPair->SetBounds(Width() - width - 2, 2, width, Height() - 4);
                           else FPair->SetBounds(Width() - width - 1, 1, width, Height() - 3);
                         },
                         [this] { UpdateTextMargins(); }, [this] { Invalidate(); }});
}

void TEcCustomButtonEdit::UpdateTextMargins() {
  SetLeftMargin(0);
  // The right margin is the pair's width plus 2, for example 19, or 0 while the buttons are not
  // shown.
  SetRightMargin(ButtonsShown() ? FPair->Width() + 2 : 0);
}

TRect TEcCustomButtonEdit::GetFrameRect() const {
  TRect r = TEcEdit::GetFrameRect();
  // The frame loses the same width as the text margin, so it ends where the buttons begin.
  if (ButtonsShown()) r.Right -= FPair->Width() + 2;
  return r;
}

void TEcCustomButtonEdit::ReadOnlyChanged() {
  StepsWhileAlive(this, {[this] { TEcEdit::ReadOnlyChanged(); }, [this] {
                           // The pair is hidden whenever ButtonsHidden answers true.
                           if (FPair) FPair->SetVisible(!ButtonsHidden());
                         },
                         [this] { PositionButtons(); }});
}

// The edit's and the pair's window procedures hear of each step and may free
// the edit.
void TEcCustomButtonEdit::UpdateHotState(TEcHotFlag Flag, bool Value) {
  const TLiveGuard alive(this);
  TEcEdit::UpdateHotState(Flag, Value);
  if (!alive || !FlatButtons() || !FPair) return;
  // The buttons count as hot while the flag is set or the edit has the focus.
  const bool hot = Value || Focused();
  // Without themes, hotness shows through colour: FlatButtonColor while hot, the edit's Color
  // otherwise.
  if (!ThemeServices()->ThemesEnabled()) return FPair->SetColor(hot ? FlatButtonColor() : Color());
  // With themes, hotness shows through flatness instead: the pair is flat only while not hot.
  StepsWhileAlive(this, {[this, hot] {
                           if (FPair) FPair->SetFlat(!hot);
                         },
                         [this] {
                           if (FPair) FPair->SetColor(Color());
                         }});
}

void TEcCustomButtonEdit::DoAltBtnClick() {
  Fire(OnAltBtnClick, this);
}

void TEcCustomButtonEdit::DoButtonClick() {
  Fire(OnButtonClick, this);
}

bool TEcCustomButtonEdit::ClickByShortCut(int Index, TShortCut ShortCut) {
  TEcControlButton* button = GetButton(Index);
  // A hidden or disabled button, or a short cut that does not match, gives false, so the other
  // button can try.
  if (!button || !button->Visible() || !button->Enabled() || ShortCut != GetButtonShortCut(Index)) return false;
  button->Click();
  return true;
}

// A button's short cut clicks it, and its handler may free the edit.
void TEcCustomButtonEdit::KeyDown(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TEcEdit::KeyDown(Key, Shift);
  if (!alive) return;
  // With AllowKeyEdit off, Delete is swallowed with a beep before any short cut is checked.
  if (!FAllowKeyEdit && Key == VK_DELETE) {
    Key = 0;
    MessageBeep(0);
    return;
  }
  // The flag is cleared on every key. KeyPress uses it to swallow the character that follows a key
  // which clicked a button.
  FShortCutPressed = false;
  if (Key == 0) return;
  const TShortCut shortCut = ShortCut(Key, Shift);
  // The main button is tried first. The alternate button is tried only if the main one did not
  // click and the edit is still alive.
  const bool clicked = ClickByShortCut(MainIndex, shortCut) || (alive && ClickByShortCut(AltIndex, shortCut));
  // The flag is written only while the edit exists.
  if (alive) FShortCutPressed = clicked;
}

void TEcCustomButtonEdit::KeyPress(char32_t& Key) {
  const TLiveGuard alive(this);
  TEcEdit::KeyPress(Key);
  if (!alive || Key == 0) return;
  if (FShortCutPressed) {
    FShortCutPressed = false;
    Key = 0;
  } else if (!FAllowKeyEdit && (Key >= 32 || Key == U'\b')) {
    Key = 0;
    MessageBeep(0);
  }
}

// Cut and paste change the text only where typing may.
void TEcCustomButtonEdit::WndProc(TMessage& Message) {
  // These messages are dropped before the base edit sees them, so the text stays unchanged.
  if ((Message.Msg == WM_PASTE || Message.Msg == WM_CUT) && (!FAllowKeyEdit || ReadOnly())) return;
  TEcEdit::WndProc(Message);
}

void TEcCustomButtonEdit::CreateWnd() {
  // The margins are set once the window exists, after the base has created it.
  StepsWhileAlive(this, {[this] { TEcEdit::CreateWnd(); }, [this] { UpdateTextMargins(); }});
}

void TEcCustomButtonEdit::Loaded() {
  TEcEdit::Loaded();
  // This applies the kinds that SetButtonKind put off during loading, then lays out the pair once.
  ApplyKind(AltIndex);
  ApplyKind(MainIndex);
  PositionButtons();
}

void TEcCustomButtonEdit::DefineProperties(TFiler* Filer) {
  TEcEdit::DefineProperties(Filer);
  // These properties have no writer and are never written. The two text forms are turned into the
  // buttons' short cuts.
  Filer->DefineProperty(
      "ButtonShortCutText",
      [this](TReader* Reader) { SetButtonShortCut(MainIndex, TextToShortCut(Reader->ReadString())); }, nullptr, false);
  Filer->DefineProperty(
      "AltBtnShortCutText",
      [this](TReader* Reader) { SetButtonShortCut(AltIndex, TextToShortCut(Reader->ReadString())); }, nullptr, false);
  // FlatButtonParentColor is read through TEcOldPropReader::ReadBooleanProp.
  Filer->DefineProperty("FlatButtonParentColor", &TEcOldPropReader::ReadBooleanProp, nullptr, false);
}

void TEcCustomButtonEdit::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);  // OnResize may free the edit
  TEcEdit::WMSize(Message);
  // The buttons are laid out again only if the edit survived the resize.
  if (alive) PositionButtons();
}

// The pair follows the edit; the window procedures of both hear of each
// step and may free the edit or the pair.
void TEcCustomButtonEdit::CMEnabledChanged(TMessage& Message) {
  StepsWhileAlive(this, {[&] { TEcEdit::CMEnabledChanged(Message); }, [this] {
                           // The pair's enabled state follows the edit's.
                           if (FPair) FPair->SetEnabled(Enabled());
                         },
                         [this] {
                           // Flat buttons take the edit's colour.
                           if (FPair && FlatButtons()) FPair->SetColor(Color());
                         }});
}

void TEcCustomButtonEdit::CMFontChanged(TMessage& Message) {
  StepsWhileAlive(this, {[&] { TEcEdit::CMFontChanged(Message); }, [this] {
                           // The layout follows the font change, because PositionButtons depends
                           // on the font's line height.
                           if (FPair) FPair->SetEnabled(Enabled());
                         },
                         [this] { PositionButtons(); }});
}

void TEcCustomButtonEdit::CMColorChanged(TMessage& Message) {
  StepsWhileAlive(this, {[&] { TEcEdit::CMColorChanged(Message); }, [this] {
                           if (FPair) FPair->SetColor(Color());
                         }});
}

// ---------------------------------------------------------------------------
// Streaming

const TEnumNames& ButtonKindNames() {
  // The names follow TButtonKind's order, the same order that kKindResources uses.
  static const TEnumNames names{"bkCustom", "bkLookup", "bkDropDown", "bkCalendar", "bkAccept",
                                "bkReject", "bkFolder", "bkFind",     "bkSearch"};
  return names;
}

const TMetaClass* TEcButtonPair::StaticClass() {
  using C = TEcButtonPair;
  static const TMetaClass Class = DeclareClass<C, TWinControl>(JoinProperties({
      PublishedControlBase(),
      {
          PublishedControlProperty("Color").Default(clBtnFace),
          PublishedControlProperty("Enabled"),
          Published("Flat", &C::Flat, &C::SetFlat).Default(false),
          Published("FocusControl", &C::FocusControl, &C::SetFocusControl),
      },
  }));
  return &Class;
}

namespace {

// The properties of one button, by index, under a name prefix.
template <int Index>
std::vector<TPropInfo> ButtonProperties(const String& Prefix, bool Visible, TShortCut ShortCut) {
  using C = TEcCustomButtonEdit;
  // Index is a template argument, so every getter, setter and Stored rule is a lambda with no
  // captures, fixed to one button.
  return {
      // A button's own glyph is stored; a kind's glyph comes back from its kind.
      Published<C>(Prefix + "Glyph", [](const C* e) { return e->GetButtonGlyph(Index); },
                   [](C* e, const TBitmap* v) { e->SetButtonGlyph(Index, v); })
          .Stored([](const TPersistent* e) {
            // Only a button's own glyph (bkCustom) is stored. A stock glyph is rebuilt from the
            // kind when loading.
            return static_cast<const C*>(e)->GetButtonKind(Index) == TButtonKind::bkCustom;
          }),
      Published<C>(Prefix + "Hint", [](const C* e) { return e->GetButtonHint(Index); },
                [](C* e, const String& v) { e->SetButtonHint(Index, v); }),
      Published<C>(Prefix + "Kind", [](const C* e) { return e->GetButtonKind(Index); },
                [](C* e, TButtonKind v) { e->SetButtonKind(Index, v); })
          .Names(ButtonKindNames())
          .Default(TButtonKind::bkLookup),
      Published<C>(Prefix + "NumGlyphs", [](const C* e) { return e->GetButtonNumGlyphs(Index); },
                [](C* e, int v) { e->SetButtonNumGlyphs(Index, v); })
          .Default(2),
      Published<C>(Prefix + "ShortCut", [](const C* e) { return e->GetButtonShortCut(Index); },
                [](C* e, TShortCut v) { e->SetButtonShortCut(Index, v); })
          .Default(ShortCut),
      Published<C>(Prefix + "Visible", [](const C* e) { return e->GetButtonVisible(Index); },
                [](C* e, bool v) { e->SetButtonVisible(Index, v); })
          .Default(Visible),
      Published<C>(Prefix + "Width", [](const C* e) { return e->GetButtonWidth(Index); },
                [](C* e, int v) { e->SetButtonWidth(Index, v); })
          .Default(17),
  };
}

}  // namespace

const TMetaClass* TEcCustomButtonEdit::StaticClass() {
  using C = TEcCustomButtonEdit;
  static const TMetaClass Class = DeclareClass<C, TEcEdit>(JoinProperties({
      {
          ControlProperty("Width").Default(121),
          Published("AllowKeyEdit", &C::AllowKeyEdit, &C::SetAllowKeyEdit).Default(true),
          Published("FlatButtonColor", &C::FlatButtonColor, &C::SetFlatButtonColor).Default(clBtnFace),
          Published("FlatButtons", &C::FlatButtons, &C::SetFlatButtons)
              .Default(false)
              .Stored(StoredUnlessControllerSupplies<C>(fcpFlatButtons)),
          Published("HideButtonsOnReadOnly", &C::HideButtonsOnReadOnly, &C::SetHideButtonsOnReadOnly).Default(true),
      },
      ButtonProperties<C::AltIndex>("AltBtn", false, scNone),
      ButtonProperties<C::MainIndex>("Button", true, 0x73),
  }));
  return &Class;
}

const TMetaClass* TEcButtonEdit::StaticClass() {
  // The class adds no properties of its own and streams exactly those of TEcCustomButtonEdit.
  static const TMetaClass Class = DeclareClass<TEcButtonEdit, TEcCustomButtonEdit>();
  return &Class;
}
