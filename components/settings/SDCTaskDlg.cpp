/*
 * Holds the settings of a task dialog in a record, runs the dialog through the TaskDialogIndirect
 * pointer, and turns its notifications into events. Setters update the record and, where a message
 * exists for them, send the change to the open window through SendToDialog, which returns -1 while
 * none is open. Each notification reaches the static Callback with this component as its reference
 * data; Callback records the calling window, and Dispatch hands the notification to a Do handler
 * that fires the matching event. Button items and the progress bar send their changes through
 * their dialog and resend their full state when it reports TDN_CREATED.
 */
#include "components/settings/SDCTaskDlg.h"

#include <algorithm>

#include "components/settings/SDCPaintFaces.h"
#include "components/settings/SDCTaskDialogTemplate.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/TypInfo.h"

// ExecuteFor runs through TaskDialogIndirect, so setting this pointer chooses the dialog that
// runs; both pointers start at the emulated routines.
TSDCTaskDialogIndirectProc TaskDialogIndirect = EmulatedTaskDialogIndirect;
TSDCTaskDialogProc TaskDialog = EmulatedTaskDialog;

namespace {

// The ids the dialog reports for the common buttons, by value number.
constexpr int kCommonButtonIds[] = {IDOK, IDYES, IDNO, IDCANCEL, IDRETRY, IDCLOSE};

// The record's bits for a set: bit i for value number i.
template <class E>
unsigned BitsOf(TEnumSet<E> Set) {
  return static_cast<unsigned>(Set.Bits());
}

// Each item's id and a copy of its caption, and the record's array pointed
// at them (none without items): nothing of the record lies in the items.
void HoldButtons(const TSDCTaskDlgButtons& Items, std::vector<String>& Captions,
                 std::vector<TSDCTaskDialogButton>& Entries, const TSDCTaskDialogButton*& Array, unsigned& Count) {
  // Both vectors are rebuilt on each call, which leaves the record's earlier pointers into them
  // stale; the array holds until the next call for the same holder.
  Captions.clear();
  Entries.clear();
  for (const TSDCTaskDlgBaseButton* item : Items.ItemList()) {
    Captions.push_back(item->Caption());
    Entries.push_back({item->ButtonId(), nullptr});
  }
  // Caption pointers are taken only once every caption is in place: a push_back that grows
  // Captions may move the strings and leave earlier c_str pointers dangling.
  for (std::size_t i = 0; i < Entries.size(); ++i) Entries[i].ButtonText = Captions[i].c_str();
  // No items give a null array and a count of 0.
  Array = Entries.empty() ? nullptr : Entries.data();
  Count = static_cast<unsigned>(Entries.size());
}

}  // namespace

// ---------------------------------------------------------------------------
// Button items

const TMetaClass* TSDCTaskDlgBaseButton::StaticClass() {
  using C = TSDCTaskDlgBaseButton;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("ButtonId", &C::ButtonId, &C::SetButtonId),
      Published("Caption", &C::Caption, &C::SetCaption),
      Published("Enabled", &C::Enabled, &C::SetEnabled).Default(true),
      Published("IsDefault", &C::IsDefault, &C::SetIsDefault).Default(false),
  });
  return &Class;
}

const TMetaClass* TSDCTaskDlgButton::StaticClass() {
  using C = TSDCTaskDlgButton;
  static const TMetaClass Class = DeclareClass<C, TSDCTaskDlgBaseButton>({
      Published("IsElevationButton", &C::IsElevationButton, &C::SetIsElevationButton).Default(false),
  });
  return &Class;
}

const TMetaClass* TSDCTaskDlgRadioButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCTaskDlgRadioButton, TSDCTaskDlgBaseButton>();
  return &Class;
}

// The id starts at FirstId plus the item's ID(): FirstId 100 and ID 2 give 102.
TSDCTaskDlgBaseButton::TSDCTaskDlgBaseButton(TCollection* ACollection, int FirstId)
    : TCollectionItem(ACollection), FButtonId(FirstId + ID()) {}

// Null for an item outside a TSDCTaskDlgButtons collection or one whose dialog is gone; each
// sender below checks it first.
TSDCTaskDialog* TSDCTaskDlgBaseButton::Dialog() const {
  const auto* buttons = dynamic_cast<const TSDCTaskDlgButtons*>(Collection());
  return buttons ? buttons->Dialog() : nullptr;
}

void TSDCTaskDlgBaseButton::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  if (TSDCTaskDialog* dialog = Dialog()) dialog->SendToDialog(EnableMessage(), FButtonId, Value ? 1 : 0);
}

// The default is not kept on the item but read from the dialog's default id through
// DialogDefaultId, so an item without a dialog is never the default and setting it does nothing.
bool TSDCTaskDlgBaseButton::GetIsDefault() const { return Dialog() && DialogDefaultId() == FButtonId; }

void TSDCTaskDlgBaseButton::SetIsDefault(bool Value) {
  if (!Dialog()) return;
  // Clearing resets the dialog's default to 0 only when this item holds it, so clearing another
  // item leaves the default alone.
  if (Value) SetDialogDefaultId(FButtonId);
  else if (DialogDefaultId() == FButtonId) SetDialogDefaultId(0);
}

void TSDCTaskDlgBaseButton::ApplyToDialog() {
  if (TSDCTaskDialog* dialog = Dialog()) dialog->SendToDialog(EnableMessage(), FButtonId, FEnabled ? 1 : 0);
}

void TSDCTaskDlgBaseButton::Click() {
  if (TSDCTaskDialog* dialog = Dialog()) dialog->SendToDialog(ClickMessage(), FButtonId, 0);
}

void TSDCTaskDlgBaseButton::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TSDCTaskDlgBaseButton*>(Source);
  // A source that is not a button item goes to the base assign.
  if (!source) return TCollectionItem::AssignFrom(Source);
  SetCaption(source->Caption());
  SetEnabled(source->Enabled());
  // The id is set before IsDefault, so the default the dialog records is the new id, not the old
  // one.
  SetButtonId(source->ButtonId());
  SetIsDefault(source->IsDefault());
}

void TSDCTaskDlgButton::SetIsElevationButton(bool Value) {
  if (Value == FIsElevationButton) return;
  FIsElevationButton = Value;
  if (TSDCTaskDialog* dialog = Dialog())
    dialog->SendToDialog(TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, ButtonId(), Value ? 1 : 0);
}

// Unlike the setter, sends the elevation state whether or not it changed, so a newly created
// dialog learns it.
void TSDCTaskDlgButton::ApplyToDialog() {
  TSDCTaskDlgBaseButton::ApplyToDialog();
  if (TSDCTaskDialog* dialog = Dialog())
    dialog->SendToDialog(TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, ButtonId(), FIsElevationButton ? 1 : 0);
}

void TSDCTaskDlgButton::AssignFrom(const TPersistent* Source) {
  TSDCTaskDlgBaseButton::AssignFrom(Source);
  if (const auto* source = dynamic_cast<const TSDCTaskDlgButton*>(Source)) {
    SetIsElevationButton(source->IsElevationButton());
    // The click handler is copied along with the state.
    OnClick = source->OnClick;
  }
}

// ANoCloseDialog goes by reference: a handler that sets it keeps the dialog open, through
// DoButtonClicked and Dispatch answering 1.
void TSDCTaskDlgButton::DoClick(bool& ANoCloseDialog) {
  Fire(OnClick, Dialog(), ANoCloseDialog);
}

// GetIsDefault and SetIsDefault call this only after checking Dialog().
int TSDCTaskDlgButton::DialogDefaultId() const { return Dialog()->DefaultButton(); }
void TSDCTaskDlgButton::SetDialogDefaultId(int Value) const { Dialog()->SetDefaultButton(Value); }

void TSDCTaskDlgRadioButton::AssignFrom(const TPersistent* Source) {
  TSDCTaskDlgBaseButton::AssignFrom(Source);
  if (const auto* source = dynamic_cast<const TSDCTaskDlgRadioButton*>(Source)) OnClick = source->OnClick;
}

void TSDCTaskDlgRadioButton::DoClick() {
  Fire(OnClick, Dialog());
}

int TSDCTaskDlgRadioButton::DialogDefaultId() const { return Dialog()->DefaultRadioButton(); }
void TSDCTaskDlgRadioButton::SetDialogDefaultId(int Value) const { Dialog()->SetDefaultRadioButton(Value); }

// The collection's own owner would be a plain pointer to the dialog: the
// owner is the link instead.
TSDCTaskDlgButtons::TSDCTaskDlgButtons(TSDCTaskDialog* ADialog, TItemFactory AFactory)
    : TCollection(std::move(AFactory)), FDialog(ADialog) {}

TPersistent* TSDCTaskDlgButtons::GetOwner() const { return FDialog.Get(); }

// A copy of the item pointers taken at the call, which later changes to the collection don't
// alter.
std::vector<TSDCTaskDlgBaseButton*> TSDCTaskDlgButtons::ItemList() const {
  std::vector<TSDCTaskDlgBaseButton*> items;
  for (int i = 0; i < Count(); ++i) items.push_back(Items(i));
  return items;
}

// ---------------------------------------------------------------------------
// Progress bar settings

const TMetaClass* TSDCTaskProgressBar::StaticClass() {
  using C = TSDCTaskProgressBar;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Marquee", &C::Marquee, &C::SetMarquee).Default(false),
      Published("MarqueSpeed", &C::MarqueSpeed, &C::SetMarqueSpeed).Default(0),
      Published("State", &C::State, &C::SetState).Names({"tdpsNormal", "tdpsError", "tdsPaused"}).Default(tdpsNormal),
      Published("Min", &C::Min, &C::SetMin).Default(0),
      Published("Max", &C::Max, &C::SetMax).Default(100),
      Published("Position", &C::Position, &C::SetPosition).Default(0),
  });
  return &Class;
}

TSDCTaskDlgControl::TSDCTaskDlgControl(TSDCTaskDialog* ADialog) : FDialog(ADialog) {}

// Without a dialog the change stays in the fields, and ApplyToDialog sends it once a dialog is
// created.
void TSDCTaskDlgControl::Send(unsigned Msg, WPARAM WParam, LPARAM LParam) const {
  if (TSDCTaskDialog* dialog = FDialog) dialog->SendToDialog(Msg, WParam, LParam);
}

void TSDCTaskProgressBar::SendMarquee() const { Send(TDM_SET_PROGRESS_BAR_MARQUEE, FMarquee ? 1 : 0, FMarqueSpeed); }
// MakeLParam packs Min in the low word and Max in the high word: 0 and 100 go as one LPARAM
// holding both.
void TSDCTaskProgressBar::SendRange() const { Send(TDM_SET_PROGRESS_BAR_RANGE, 0, MakeLParam(FMin, FMax)); }
// Sent as its value number plus one: tdpsNormal (0) goes as 1, tdpsError as 2.
void TSDCTaskProgressBar::SendState() const { Send(TDM_SET_PROGRESS_BAR_STATE, FState + 1, 0); }

void TSDCTaskProgressBar::SetMarquee(bool Value) {
  if (Value == FMarquee) return;
  FMarquee = Value;
  SendMarquee();
}

void TSDCTaskProgressBar::SetMarqueSpeed(int Value) {
  if (Value == FMarqueSpeed) return;
  FMarqueSpeed = Value;
  SendMarquee();
}

void TSDCTaskProgressBar::SetState(TSDCTaskDlgProgressState Value) {
  if (Value == FState) return;
  FState = Value;
  SendState();
}

void TSDCTaskProgressBar::SetMin(int Value) {
  if (Value == FMin) return;
  FMin = Value;
  SendRange();
}

void TSDCTaskProgressBar::SetMax(int Value) {
  if (Value == FMax) return;
  FMax = Value;
  SendRange();
}

void TSDCTaskProgressBar::SetPosition(int Value) {
  if (Value == FPosition) return;
  FPosition = Value;
  Send(TDM_SET_PROGRESS_BAR_POS, Value, 0);
}

// Each setter sends only what changed, so copying onto an open dialog sends just the differences.
void TSDCTaskProgressBar::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TSDCTaskProgressBar*>(Source);
  if (!source) return TSDCTaskDlgControl::AssignFrom(Source);
  SetMarquee(source->Marquee());
  SetMarqueSpeed(source->MarqueSpeed());
  SetState(source->State());
  SetMin(source->Min());
  SetMax(source->Max());
  SetPosition(source->Position());
}

// Sends every setting whatever changed, the position after the range.
void TSDCTaskProgressBar::ApplyToDialog() {
  SendMarquee();
  SendRange();
  Send(TDM_SET_PROGRESS_BAR_POS, FPosition, 0);
  SendState();
}

// ---------------------------------------------------------------------------
// TSDCTaskDialog

const TMetaClass* TSDCTaskDialog::StaticClass() {
  using C = TSDCTaskDialog;
  // The names follow value-number order; IconValue adds the number to TD_ICON_BLANK, so tdiBlank
  // sends TD_ICON_BLANK itself.
  const TEnumNames icons = {"tdiBlank", "tdiWarning", "tdiQuestion", "tdiError", "tdiInformation", "tdiBlankAgain",
                            "tdiShield"};
  // The published defaults for Flags and CommonButtons match what the constructor sets.
  static const TMetaClass Class = DeclareClass<C, TSDCCustomComponent>({
      Published("About", &C::About, &C::SetAbout),
      Published("Title", &C::Title, &C::SetTitle),
      Published("MainInstruction", &C::MainInstruction, &C::SetMainInstruction),
      Published("VerificationText", &C::VerificationText, &C::SetVerificationText),
      Published("ExpandedInformation", &C::ExpandedInformation, &C::SetExpandedInformation),
      Published("ExpandedControlText", &C::ExpandedControlText, &C::SetExpandedControlText),
      Published("CollapsedControlText", &C::CollapsedControlText, &C::SetCollapsedControlText),
      Published("FooterText", &C::FooterText, &C::SetFooterText),
      Published("Content", &C::Content, &C::SetContent),
      Published("MainIcon", &C::MainIcon, &C::SetMainIcon).Names(icons).Default(tdiBlank),
      Published("CustomMainIcon", &C::CustomMainIcon, &C::SetCustomMainIcon),
      Published("FooterIcon", &C::FooterIcon, &C::SetFooterIcon).Names(icons).Default(tdiBlank),
      Published("CustomFooterIcon", &C::CustomFooterIcon, &C::SetCustomFooterIcon),
      Published("Flags", &C::Flags, &C::SetFlags)
          .Names({"tdfEnableHyperlinks", "tdfUseHiconMain", "tdfUseHiconFooter", "tdfAllowDialogCancellation",
                  "tdfUseCommandLinks", "tdfUseCommandLinksNoIcon", "tdfExpandFooterArea", "tdfExpandedByDefault",
                  "tdfVerificationFlagChecked", "tdfShowProgressBar", "tdfShowMarqueeProgressBar",
                  "tdfCallbackTimer", "tdfPositionRelativeToWindow", "tdfRtlLayout", "tdfNoDefaultRadioButton",
                  "tdfCanBeMinimized"})
          .Default(TSDCTaskDialogFlags{tdfEnableHyperlinks, tdfExpandFooterArea, tdfNoDefaultRadioButton}),
      Published("ProgressBar", &C::ProgressBar, &C::SetProgressBar),
      Published("RadioButtons", &C::RadioButtons, &C::SetRadioButtons),
      Published("Buttons", &C::Buttons, &C::SetButtons),
      Published("CommonButtons", &C::CommonButtons, &C::SetCommonButtons)
          .Names({"tdcbOk", "tdcbYes", "tdcbNo", "tdcbCancel", "tdcbRetry", "tdcbClose"})
          .Default(TSDCTaskDialogCommonButtons{tdcbOk}),
      Published("Width", &C::Width, &C::SetWidth).Default(0),
  });
  return &Class;
}

TSDCTaskDialog::TSDCTaskDialog(TComponent* AOwner)
    : TSDCCustomComponent(AOwner) {
  FCustomMainIcon.MakeWith([] { return new TIcon; });
  FCustomFooterIcon.MakeWith([] { return new TIcon; });
  FProgressBar.MakeWith([this] { return new TSDCTaskProgressBar(this); });
  FRadioButtons.MakeWith([this] {
    return new TSDCTaskDlgButtons(this, [](TCollection* Owner) { return new TSDCTaskDlgRadioButton(Owner); });
  });
  FButtons.MakeWith([this] {
    return new TSDCTaskDlgButtons(this, [](TCollection* Owner) { return new TSDCTaskDlgButton(Owner); });
  });
  // Callback finds this component again from CallbackData; a zero value makes it answer E_FAIL.
  FConfig.Callback = Callback;
  FConfig.CallbackData = reinterpret_cast<std::intptr_t>(this);
  FConfig.CommonButtons = BitsOf(TSDCTaskDialogCommonButtons{});
  SetCommonButtons({tdcbOk});
  SetFlags({tdfEnableHyperlinks, tdfExpandFooterArea, tdfNoDefaultRadioButton});
}

// A handler may free the component while its dialog is open: the dialog
// hears that its callback is gone before the component's memory is.
TSDCTaskDialog::~TSDCTaskDialog() {
  // Each window that called back and still lives hears TDM_CALLBACK_GONE with this component's
  // reference data before the owned parts are deleted.
  Destroying();
  for (const TWeakRef<TWinControl>& caller : FCallers)
    if (TWinControl* window = caller) window->Perform(TDM_CALLBACK_GONE, 0, FConfig.CallbackData);
  delete FButtons.Held();
  delete FRadioButtons.Held();
  delete FProgressBar.Held();
  delete FCustomFooterIcon.Held();
  delete FCustomMainIcon.Held();
}

// The record's pointer is taken from the stored Field, not from Value, so it stays good for as
// long as Field keeps this text.
void TSDCTaskDialog::SetText(String& Field, const String& Value, const char*& ConfigText) {
  Field = Value;
  ConfigText = SDCPaintRoutines::TextOrNull(Field);
}

// Only texts with an element id reach an open dialog; the title, verification and control texts
// set through SetText change the record alone, which the next run reads.
void TSDCTaskDialog::SetElementText(String& Field, const String& Value, const char*& ConfigText, WPARAM Element) {
  if (Value == Field) return;
  SetText(Field, Value, ConfigText);
  SendToDialog(TDM_SET_ELEMENT_TEXT, Element, reinterpret_cast<LPARAM>(ConfigText));
}

void TSDCTaskDialog::SetTitle(const String& Value) { SetText(FTitle, Value, FConfig.WindowTitle); }

void TSDCTaskDialog::SetMainInstruction(const String& Value) {
  SetElementText(FMainInstruction, Value, FConfig.MainInstruction, TDE_MAIN_INSTRUCTION);
}

void TSDCTaskDialog::SetVerificationText(const String& Value) {
  SetText(FVerificationText, Value, FConfig.VerificationText);
}

void TSDCTaskDialog::SetExpandedInformation(const String& Value) {
  SetElementText(FExpandedInformation, Value, FConfig.ExpandedInformation, TDE_EXPANDED_INFORMATION);
}

void TSDCTaskDialog::SetExpandedControlText(const String& Value) {
  SetText(FExpandedControlText, Value, FConfig.ExpandedControlText);
}

void TSDCTaskDialog::SetCollapsedControlText(const String& Value) {
  SetText(FCollapsedControlText, Value, FConfig.CollapsedControlText);
}

void TSDCTaskDialog::SetFooterText(const String& Value) {
  SetElementText(FFooterText, Value, FConfig.Footer, TDE_FOOTER);
}

void TSDCTaskDialog::SetContent(const String& Value) {
  SetElementText(FContent, Value, FConfig.Content, TDE_CONTENT);
}

LPARAM TSDCTaskDialog::IconValue(TSDCTaskDialogFlag UseCustom, const TOwnedPart<TIcon>& Custom,
                                 TSDCTaskDlgIcon Stock) const {
  // The custom flag decides: set, the owned icon's address goes; clear, the stock value number
  // added to TD_ICON_BLANK.
  return FFlags.Contains(UseCustom) ? reinterpret_cast<LPARAM>(Custom.Get()) : TD_ICON_BLANK + Stock;
}

// Rebuilt on every call into mutable members: the icons and both button arrays come from the
// current settings, and the arrays point into the held vectors. A returned record stays valid
// until Config runs again.
const TSDCTaskDialogConfig& TSDCTaskDialog::Config() const {
  FRecord = FConfig;
  FRecord.MainIcon = IconValue(tdfUseHiconMain, FCustomMainIcon, FMainIcon);
  FRecord.FooterIcon = IconValue(tdfUseHiconFooter, FCustomFooterIcon, FFooterIcon);
  HoldButtons(*FButtons, FHeldButtons.Captions, FHeldButtons.Entries, FRecord.Buttons, FRecord.ButtonCount);
  HoldButtons(*FRadioButtons, FHeldRadioButtons.Captions, FHeldRadioButtons.Entries, FRecord.RadioButtons,
              FRecord.RadioButtonCount);
  return FRecord;
}

void TSDCTaskDialog::SetStockIcon(TSDCTaskDlgIcon& Field, TSDCTaskDlgIcon Value, TSDCTaskDialogFlag UseCustom,
                                  WPARAM Element) {
  // While the custom icon is in use a stock change is dropped, not stored: the field keeps its old
  // value.
  if (FFlags.Contains(UseCustom) || Value == Field) return;
  Field = Value;
  SendIcon(Element, UseCustom, false, TD_ICON_BLANK + Value);
}

void TSDCTaskDialog::SetCustomIcon(TIcon& Owned, const TIcon* Value, TSDCTaskDialogFlag UseCustom, WPARAM Element) {
  // Assigning the owned icon to itself is skipped.
  if (Value == &Owned) return;
  Owned.Assign(Value);
  if (!FFlags.Contains(UseCustom)) return;
  SendIcon(Element, UseCustom, true, reinterpret_cast<LPARAM>(&Owned));
}

void TSDCTaskDialog::SendIcon(WPARAM Element, TSDCTaskDialogFlag UseCustom, bool Custom, LPARAM Value) const {
  // Sent only when the open dialog shows the same kind of icon, custom or stock, as the value.
  if (OpenDialogUsesCustom(UseCustom) == Custom) SendToDialog(TDM_UPDATE_ICON, Element, Value);
}

// The emulated dialog answers its own flags; a window of another kind is
// taken to read the record as it stands.
bool TSDCTaskDialog::OpenDialogUsesCustom(TSDCTaskDialogFlag UseCustom) const {
  // An open emulated dialog answers from the record it runs with, whose flags may differ from
  // FConfig after a SetFlags while it is open; bit i stands for flag value number i.
  const auto* open = dynamic_cast<const TSDCCustomTaskDialog*>(FDialogWindow.Get());
  const unsigned flags = open ? open->Config().Flags : FConfig.Flags;
  return (flags & (1u << UseCustom)) != 0;
}

void TSDCTaskDialog::SetMainIcon(TSDCTaskDlgIcon Value) {
  SetStockIcon(FMainIcon, Value, tdfUseHiconMain, TDIE_ICON_MAIN);
}

void TSDCTaskDialog::SetFooterIcon(TSDCTaskDlgIcon Value) {
  SetStockIcon(FFooterIcon, Value, tdfUseHiconFooter, TDIE_ICON_FOOTER);
}

void TSDCTaskDialog::SetCustomMainIcon(const TIcon* Value) {
  SetCustomIcon(*FCustomMainIcon.Get(), Value, tdfUseHiconMain, TDIE_ICON_MAIN);
}

void TSDCTaskDialog::SetCustomFooterIcon(const TIcon* Value) {
  SetCustomIcon(*FCustomFooterIcon.Get(), Value, tdfUseHiconFooter, TDIE_ICON_FOOTER);
}

void TSDCTaskDialog::SetFlags(TSDCTaskDialogFlags Value) {
  FFlags = Value;
  UpdateFlags();
}

// Only the low 16 bits go in the record, one for each of the 16 published flag names.
void TSDCTaskDialog::UpdateFlags() { FConfig.Flags = BitsOf(FFlags) & 0xFFFF; }

void TSDCTaskDialog::SetCommonButtons(TSDCTaskDialogCommonButtons Value) {
  if (Value == FCommonButtons) return;
  FCommonButtons = Value;
  FConfig.CommonButtons = BitsOf(Value);
}

bool TSDCTaskDialog::Execute() {
  // The owner's window is the parent only when the owner is a window control with a handle; else
  // the dialog has none.
  auto* owner = dynamic_cast<TWinControl*>(Owner());
  return ExecuteFor(owner && owner->HandleAllocated() ? owner->Handle() : nullptr);
}

bool TSDCTaskDialog::ExecuteFor(HWND Parent) {
  FConfig.Size = sizeof(TSDCTaskDialogConfig);
  FConfig.Parent = Parent;
  UpdateFlags();
  // A handler may free this component while the dialog is open: the results
  // land here first, and nothing of it is touched once it is gone.
  const TLiveGuard alive(this);
  // Results go to locals first, seeded with the last run's results, and are copied back only while
  // the component lives.
  int pressed = FPressedButton;
  int radio = FSelectedRadioButton;
  bool verification = FVerificationChecked;
  // The dialog is gone when the call returns. A run inside another gives
  // the open dialog back to the outer one (none when a handler freed it).
  const TScopeExit forget([this, &alive] {
    if (!alive) return;
    FRunWindows.pop_back();
    FDialogWindow = FRunWindows.empty() ? nullptr : FRunWindows.back().Window.Get();
  });
  // An empty entry for this run, which RecordDialogWindow fills with the first window that calls
  // back.
  FRunWindows.push_back({});
  const int result = TaskDialogIndirect(&Config(), &pressed, &radio, &verification);
  if (!alive) return false;
  FPressedButton = pressed;
  FSelectedRadioButton = radio;
  FVerificationChecked = verification;
  // True only for S_OK with any button but Cancel pressed.
  return result == S_OK && pressed != IDCANCEL;
}

LRESULT TSDCTaskDialog::SendToDialog(unsigned Msg, WPARAM WParam, LPARAM LParam) const {
  TWinControl* window = FDialogWindow;
  if (!window) return -1;
  return window->Perform(Msg, WParam, LParam);
}

int TSDCTaskDialog::Callback(HWND Window, unsigned Notification, WPARAM WParam, LPARAM LParam,
                             std::intptr_t RefData) {
  if (RefData == 0) return E_FAIL;
  auto* dialog = reinterpret_cast<TSDCTaskDialog*>(RefData);
  dialog->RecordDialogWindow(Window);
  return dialog->Dispatch(Notification, WParam, LParam);
}

// On every notification the caller becomes the open window, and it is added once to FCallers after
// dead entries are dropped. A window no run knows goes to the innermost run still unknown: with an
// outer run known as window A and an inner one unknown, a callback from B makes B the inner run's
// window.
void TSDCTaskDialog::RecordDialogWindow(HWND Window) {
  TWinControl* window = FindControl(Window);
  FDialogWindow = window;
  std::erase_if(FCallers, [](const TWeakRef<TWinControl>& Caller) { return !Caller.Get(); });
  const auto same = [window](TWinControl* Caller) { return Caller == window; };
  if (window && std::none_of(FCallers.begin(), FCallers.end(), same)) FCallers.push_back(window);
  const auto known = [window](const TRunWindow& Run) { return Run.Known && Run.Window.Get() == window; };
  if (!window || std::any_of(FRunWindows.begin(), FRunWindows.end(), known)) return;
  const auto unknown = std::find_if(FRunWindows.rbegin(), FRunWindows.rend(), [](const TRunWindow& Run) {
    return !Run.Known;
  });
  if (unknown != FRunWindows.rend()) *unknown = {true, window};
}

int TSDCTaskDialog::Dispatch(unsigned Notification, WPARAM WParam, LPARAM LParam) {
  switch (Notification) {
    case TDN_CREATED: DoCreated(); break;
    case TDN_NAVIGATED: DoNavigated(); break;
    // Only a button click answers non-zero: 1 keeps the dialog open.
    case TDN_BUTTON_CLICKED: return DoButtonClicked(static_cast<int>(WParam)) ? 1 : 0;
    case TDN_HYPERLINK_CLICKED:
      // A hyperlink notification with a zero LParam is ignored.
      if (LParam != 0) DoHyperlinkClicked(reinterpret_cast<const char*>(LParam));
      break;
    case TDN_TIMER: DoTimer(static_cast<std::uint32_t>(WParam)); break;
    case TDN_DESTROYED: DoDestroyed(); break;
    case TDN_RADIO_BUTTON_CLICKED: DoRadioButtonClicked(static_cast<int>(WParam)); break;
    case TDN_DIALOG_CONSTRUCTED: DoDialogConstructed(); break;
    case TDN_VERIFICATION_CLICKED: DoVerificationClicked(WParam == 1); break;
    case TDN_HELP: DoHelp(); break;
    case TDN_EXPANDO_BUTTON_CLICKED: DoExpandoButtonClicked(WParam != 0); break;
    default: break;
  }
  return 0;
}

// Each item's hook may be overridden, and may free the component, its
// collection or other items: the walk goes on only over what lives.
void TSDCTaskDialog::ApplyLiveSettings() {
  const TLiveGuard alive(this);
  // The progress bar is sent only when a progress flag is set; the button walks are skipped once a
  // hook has freed the component.
  if (FFlags.Contains(tdfShowProgressBar) || FFlags.Contains(tdfShowMarqueeProgressBar))
    FProgressBar->ApplyToDialog();
  const auto apply = [](TSDCTaskDlgBaseButton* Item) { Item->ApplyToDialog(); };
  if (alive) ForEachLiving(FButtons->ItemList(), apply, this);
  if (alive) ForEachLiving(FRadioButtons->ItemList(), apply, this);
}

void TSDCTaskDialog::DoCreated() {
  const TLiveGuard alive(this);
  ApplyLiveSettings();
  if (alive) Fire(OnCreated, this);
}

bool TSDCTaskDialog::DoButtonClicked(int AButtonId) {
  bool noClose = false;
  // Common buttons are tried first, by value number into kCommonButtonIds and only when in the
  // set: with tdcbOk set, IDOK fires OnCommonButtonClick and no custom item with that id hears it.
  // Otherwise the first custom item with the id takes the click.
  for (int i = 0; i < 6; ++i) {
    const auto button = static_cast<TSDCTaskDialogCommonButton>(i);
    if (kCommonButtonIds[i] == AButtonId && FCommonButtons.Contains(button)) {
      DoCommonButtonClick(button, noClose);
      return noClose;
    }
  }
  for (int i = 0; i < FButtons->Count(); ++i) {
    // The collection's factory makes TSDCTaskDlgButton items, so the cast holds.
    auto* item = static_cast<TSDCTaskDlgButton*>(FButtons->Items(i));
    if (item->ButtonId() != AButtonId) continue;
    item->DoClick(noClose);
    break;
  }
  return noClose;
}

void TSDCTaskDialog::DoCommonButtonClick(TSDCTaskDialogCommonButton AButton, bool& ANoCloseDialog) {
  Fire(OnCommonButtonClick, this, AButton, ANoCloseDialog);
}

void TSDCTaskDialog::DoRadioButtonClicked(int AButtonId) {
  // Walks through ForEachLiving, as a radio handler may free the component or its items.
  ForEachLiving(
      FRadioButtons->ItemList(),
      [AButtonId](TSDCTaskDlgBaseButton* Item) {
        if (Item->ButtonId() == AButtonId) static_cast<TSDCTaskDlgRadioButton*>(Item)->DoClick();
      },
      this);
}

void TSDCTaskDialog::DoHyperlinkClicked(const String& AHref) {
  Fire(OnHyperlink, this, AHref);
}

void TSDCTaskDialog::DoNavigated() {
  Fire(OnNavigated, this);
}

void TSDCTaskDialog::DoTimer(std::uint32_t ATickCount) {
  Fire(OnTimer, this, ATickCount);
}

void TSDCTaskDialog::DoDestroyed() {
  Fire(OnDestroyed, this);
}

void TSDCTaskDialog::DoDialogConstructed() {
  Fire(OnDialogConstructed, this);
}

void TSDCTaskDialog::DoVerificationClicked(bool AState) {
  Fire(OnVerificationClicked, this, AState);
}

void TSDCTaskDialog::DoHelp() {
  Fire(OnHelp, this);
}

void TSDCTaskDialog::DoExpandoButtonClicked(bool AState) {
  Fire(OnExpandoButtonClicked, this, AState);
}

void TSDCTaskDialog::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TSDCTaskDialog*>(Source);
  if (!source) return TSDCCustomComponent::AssignFrom(Source);
  SetMainInstruction(source->MainInstruction());
  SetContent(source->Content());
  SetProgressBar(source->ProgressBar());
  SetRadioButtons(source->RadioButtons());
  SetButtons(source->Buttons());
  SetVerificationText(source->VerificationText());
  SetCollapsedControlText(source->CollapsedControlText());
  SetExpandedControlText(source->ExpandedControlText());
  // Flags are copied before the icons, so the icon setters decide on the source's flags: with
  // tdfUseHiconMain set, the stock main icon is not copied.
  SetFlags(source->Flags());
  SetCommonButtons(source->CommonButtons());
  SetTitle(source->Title());
  SetExpandedInformation(source->ExpandedInformation());
  SetFooterText(source->FooterText());
  SetMainIcon(source->MainIcon());
  SetCustomMainIcon(source->CustomMainIcon());
  SetFooterIcon(source->FooterIcon());
  SetCustomFooterIcon(source->CustomFooterIcon());
  SetWidth(source->Width());
}
