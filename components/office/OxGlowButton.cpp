#include "components/office/OxGlowButton.h"

#include "framework/controls/ControlProperties.h"
#include "framework/core/TypInfo.h"

// ---------------------------------------------------------------------------
// Key-tip window

TShortCutHintWindow::TShortCutHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

void TShortCutHintWindow::SetText(const String& Value) { FText = Value; }

void TShortCutHintWindow::CreateParams(TCreateParams& Params) { THintWindow::CreateParams(Params); }

void TShortCutHintWindow::Paint() {}

// ---------------------------------------------------------------------------
// Action link

TOxGlowButtonActionLink::TOxGlowButtonActionLink(TOxCustomGlowButton* AClient)
    : TControlActionLink(AClient), FButton(AClient) {}

bool TOxGlowButtonActionLink::IsCheckedLinked() const { return TControlActionLink::IsCheckedLinked(); }
bool TOxGlowButtonActionLink::IsGroupIndexLinked() const { return TControlActionLink::IsGroupIndexLinked(); }
bool TOxGlowButtonActionLink::IsImageIndexLinked() const { return TControlActionLink::IsImageIndexLinked(); }
void TOxGlowButtonActionLink::SetChecked(bool Value) { (void)Value; }
void TOxGlowButtonActionLink::SetGroupIndex(int Value) { (void)Value; }
void TOxGlowButtonActionLink::SetImageIndex(int Value) { FImageIndex = Value; }

// ---------------------------------------------------------------------------
// Glow button

TOxCustomGlowButton::TOxCustomGlowButton(TComponent* AOwner)
    : TOfficeHintCarrier<TCustomControl>(AOwner),
      FAppearance(std::make_unique<TGlowButtonAppearance>()),
      FPicture(std::make_unique<TGDIPPicture>()),
      FDisabledPicture(std::make_unique<TGDIPPicture>()),
      FHotPicture(std::make_unique<TGDIPPicture>()) {
  SetBounds(Left(), Top(), 100, 41);
  SetDoubleBuffered(true);
}

TOxCustomGlowButton::~TOxCustomGlowButton() { HideShortCutHint(); }

template <class T>
static bool StoreChanged(T& Field, T Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

void TOxCustomGlowButton::SetAntiAlias(TAntiAlias Value) {
  if (StoreChanged(FAntiAlias, Value)) Invalidate();
}
void TOxCustomGlowButton::SetAutoSize(bool Value) {
  if (Value == AutoSize()) return;
  TCustomControl::SetAutoSize(Value);
  UpdateSize();
}
void TOxCustomGlowButton::SetBorderStyle(TBorderStyle Value) {
  if (StoreChanged(FBorderStyle, Value)) Invalidate();
}
void TOxCustomGlowButton::SetLayout(TButtonLayout Value) {
  if (StoreChanged(FLayout, Value)) Invalidate();
}
void TOxCustomGlowButton::SetMarginVert(int Value) {
  if (StoreChanged(FMarginVert, Value)) UpdateSize();
}
void TOxCustomGlowButton::SetMarginHorz(int Value) {
  if (StoreChanged(FMarginHorz, Value)) UpdateSize();
}
void TOxCustomGlowButton::SetPosition(TButtonPosition Value) {
  if (StoreChanged(FPosition, Value)) Invalidate();
}
void TOxCustomGlowButton::SetRounded(bool Value) {
  if (StoreChanged(FRounded, Value)) Invalidate();
}
void TOxCustomGlowButton::SetShowCaption(bool Value) {
  if (StoreChanged(FShowCaption, Value)) UpdateSize();
}
void TOxCustomGlowButton::SetShowDisabled(bool Value) {
  if (StoreChanged(FShowDisabled, Value)) Invalidate();
}
void TOxCustomGlowButton::SetSpacing(int Value) {
  if (StoreChanged(FSpacing, Value)) Invalidate();
}
void TOxCustomGlowButton::SetTrimming(TAaStringTrimming Value) {
  if (StoreChanged(FTrimming, Value)) Invalidate();
}
void TOxCustomGlowButton::SetWordWrap(bool Value) {
  if (StoreChanged(FWordWrap, Value)) Invalidate();
}
void TOxCustomGlowButton::SetWideCaption(const String& Value) {
  if (StoreChanged(FWideCaption, Value)) Invalidate();
}
void TOxCustomGlowButton::SetImageIndex(TImageIndex Value) {
  if (StoreChanged(FImageIndex, Value)) UpdateSize();
}
void TOxCustomGlowButton::SetImages(TCustomImageList* Value) {
  FImages = Value;
  Invalidate();
}
void TOxCustomGlowButton::SetDisabledImages(TCustomImageList* Value) {
  FDisabledImages = Value;
  Invalidate();
}
void TOxCustomGlowButton::SetHotImages(TCustomImageList* Value) { FHotImages = Value; }
void TOxCustomGlowButton::SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
void TOxCustomGlowButton::SetDown(bool Value) { FDown = Value; }
void TOxCustomGlowButton::SetGroupIndex(int Value) { FGroupIndex = Value; }
void TOxCustomGlowButton::SetDropDownButton(bool Value) {
  if (StoreChanged(FDropDownButton, Value)) Invalidate();
}
void TOxCustomGlowButton::SetDropDownPosition(TDropDownPosition Value) {
  if (StoreChanged(FDropDownPosition, Value)) Invalidate();
}
void TOxCustomGlowButton::SetDropDownDirection(TDropDownDirection Value) {
  if (StoreChanged(FDropDownDirection, Value)) Invalidate();
}
void TOxCustomGlowButton::SetDropDownMenu(TPopupMenu* Value) { FDropDownMenu = Value; }
void TOxCustomGlowButton::DropDown() {}
void TOxCustomGlowButton::ShowShortCutHint() {}
void TOxCustomGlowButton::HideShortCutHint() {}

String TOxCustomGlowButton::Version() const {
  const std::uint32_t v = GetVersionNumber();
  return IntToStr(v >> 24) + "." + IntToStr((v >> 16) & 0xFF) + "." + IntToStr((v >> 8) & 0xFF) + "." +
         IntToStr(v & 0xFF);
}

void TOxCustomGlowButton::SetStyleIndex(TToolBarStyle Style) {
  (void)Style;
  Invalidate();
}
void TOxCustomGlowButton::UpdateSize() { Invalidate(); }
void TOxCustomGlowButton::Click() { TCustomControl::Click(); }
void TOxCustomGlowButton::RepeatTimerExpired() {}
void TOxCustomGlowButton::FadeTimerTick() {}
void TOxCustomGlowButton::DoDropDown() {
  if (OnDropDown) OnDropDown(this);
}
void TOxCustomGlowButton::DoDrawButton(TCanvas* ACanvas, const TRect& R, TGlowButtonState State) {
  if (OnDrawButton) OnDrawButton(this, ACanvas, R, State);
}

void TOxCustomGlowButton::Loaded() { TCustomControl::Loaded(); }
void TOxCustomGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
}
void TOxCustomGlowButton::CreateParams(TCreateParams& Params) { TCustomControl::CreateParams(Params); }
void TOxCustomGlowButton::CreateWnd() { TCustomControl::CreateWnd(); }
void TOxCustomGlowButton::Paint() {}
void TOxCustomGlowButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TCustomControl::ActionChange(Sender, CheckDefaults);
}
std::unique_ptr<TControlActionLink> TOxCustomGlowButton::CreateActionLink() {
  return std::make_unique<TOxGlowButtonActionLink>(this);
}
void TOxCustomGlowButton::KeyDown(int& Key, TShiftState Shift) { TCustomControl::KeyDown(Key, Shift); }
void TOxCustomGlowButton::KeyUp(int& Key, TShiftState Shift) { TCustomControl::KeyUp(Key, Shift); }
void TOxCustomGlowButton::KeyPress(char32_t& Key) { TCustomControl::KeyPress(Key); }
void TOxCustomGlowButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
}
void TOxCustomGlowButton::MouseMove(TShiftState Shift, int X, int Y) { TCustomControl::MouseMove(Shift, X, Y); }
void TOxCustomGlowButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
}
void TOxCustomGlowButton::DoEnter() { TCustomControl::DoEnter(); }
void TOxCustomGlowButton::DoExit() { TCustomControl::DoExit(); }
void TOxCustomGlowButton::CMMouseEnter(TMessage& Message) { TCustomControl::CMMouseEnter(Message); }
void TOxCustomGlowButton::CMMouseLeave(TMessage& Message) { TCustomControl::CMMouseLeave(Message); }
void TOxCustomGlowButton::CMTextChanged(TMessage& Message) { TCustomControl::CMTextChanged(Message); }
void TOxCustomGlowButton::CMEnabledChanged(TMessage& Message) { TCustomControl::CMEnabledChanged(Message); }
void TOxCustomGlowButton::CMFocusChanged(TMessage& Message) { TCustomControl::CMFocusChanged(Message); }
void TOxCustomGlowButton::CMDialogKey(TMessage& Message) { TCustomControl::CMDialogKey(Message); }
void TOxCustomGlowButton::CMDialogChar(TMessage& Message) { TCustomControl::CMDialogChar(Message); }
void TOxCustomGlowButton::CMButtonPressed(TMessage& Message) { TCustomControl::CMButtonPressed(Message); }
void TOxCustomGlowButton::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }
void TOxCustomGlowButton::WMLButtonUp(TMessage& Message) { TCustomControl::WMLButtonUp(Message); }
void TOxCustomGlowButton::WMLButtonDblClk(TMessage& Message) { TCustomControl::WMLButtonDblClk(Message); }
void TOxCustomGlowButton::WndProc(TMessage& Message) { TCustomControl::WndProc(Message); }
void TOxCustomGlowButton::SetInternalImages(std::unique_ptr<TCustomImageList> Value) {
  FInternalImages = std::move(Value);
}

// ---------------------------------------------------------------------------
// Published properties

const TMetaClass* TShortCutHintWindow::StaticClass() {
  static const TMetaClass Class = DeclareClass<TShortCutHintWindow, THintWindow>({});
  return &Class;
}

const TMetaClass* TOxGlowButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxGlowButton, TCustomControl>(
      PublishedControlProperties({"Left", "Top", "Width", "Height", "Caption"}));
  return &Class;
}
