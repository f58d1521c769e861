#include "components/settings/SDCTaskDialogTemplate.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "components/settings/SDCPaintFaces.h"
#include "framework/controls/SystemMetrics.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Shell.h"
#include "framework/graphics/Resources.h"

namespace {

const TColor kPanelColor = RGB(240, 240, 240);
const TColor kFrameColor = RGB(140, 140, 140);

// The common buttons in the order they are built (from the right).
struct TCommonButtonInfo {
  unsigned Flag;
  const char* Caption;
  int Id;
};
constexpr TCommonButtonInfo kCommonButtons[] = {
    {TDCBF_CLOSE_BUTTON, "Close", IDCLOSE}, {TDCBF_RETRY_BUTTON, "&Retry", IDRETRY},
    {TDCBF_CANCEL_BUTTON, "Cancel", IDCANCEL}, {TDCBF_NO_BUTTON, "&No", IDNO},
    {TDCBF_YES_BUTTON, "&Yes", IDYES}, {TDCBF_OK_BUTTON, "OK", IDOK},
};

// The common buttons a record asks for, among those there are. A record
// asking for no button at all gets OK, as the system's dialog does: with
// none, nothing would end the dialog.
unsigned CommonButtonsOf(const TSDCTaskDialogConfig& Config) {
  unsigned known = 0;
  for (const TCommonButtonInfo& info : kCommonButtons) known |= info.Flag;
  const unsigned asked = Config.CommonButtons & known;
  return asked == 0 && Config.ButtonCount == 0 ? TDCBF_OK_BUTTON : asked;
}

String TextOf(const char* Text) { return Text ? String(Text) : String(); }

bool HasText(const char* Text) { return Text && *Text; }

// The record's texts, in the order the dialog holds its copies of them.
using TTextField = const char* TSDCTaskDialogConfig::*;
constexpr TTextField kTextFields[] = {
    &TSDCTaskDialogConfig::WindowTitle,         &TSDCTaskDialogConfig::MainInstruction,
    &TSDCTaskDialogConfig::Content,             &TSDCTaskDialogConfig::VerificationText,
    &TSDCTaskDialogConfig::ExpandedInformation, &TSDCTaskDialogConfig::ExpandedControlText,
    &TSDCTaskDialogConfig::CollapsedControlText, &TSDCTaskDialogConfig::Footer,
};

// The text fields TDM_SET_ELEMENT_TEXT changes, by element.
constexpr TTextField kElementFields[] = {
    &TSDCTaskDialogConfig::Content, &TSDCTaskDialogConfig::ExpandedInformation, &TSDCTaskDialogConfig::Footer,
    &TSDCTaskDialogConfig::MainInstruction,
};

// Copies the entries of a button array (none without one) and their captions.
void CopyButtons(const TSDCTaskDialogButton* Array, unsigned Count, std::vector<String>& Captions,
                 std::vector<TSDCTaskDialogButton>& Entries) {
  if (!Array) return;
  for (unsigned i = 0; i < Count; ++i) {
    Captions.push_back(TextOf(Array[i].ButtonText));
    Entries.push_back({Array[i].ButtonID, nullptr});
  }
}

// Points the entries at their captions and the record at the entries.
void PointAtButtons(std::vector<TSDCTaskDialogButton>& Entries, const std::vector<String>& Captions,
                    const TSDCTaskDialogButton*& Array, unsigned& Count) {
  for (std::size_t i = 0; i < Entries.size(); ++i) Entries[i].ButtonText = Captions[i].c_str();
  Array = Entries.empty() ? nullptr : Entries.data();
  Count = static_cast<unsigned>(Entries.size());
}

// The record's icons by element, each with the flag that makes it a custom
// icon (a TIcon*) rather than a stock id.
struct TIconField {
  LPARAM TSDCTaskDialogConfig::*Value;
  unsigned UseCustom;
};
constexpr TIconField kIconFields[] = {
    {&TSDCTaskDialogConfig::MainIcon, TDF_USE_HICON_MAIN},
    {&TSDCTaskDialogConfig::FooterIcon, TDF_USE_HICON_FOOTER},
};

// A copy of the custom icon a value names (none for a null one), taken as
// the value is given: the sender may free its icon while the dialog is open.
std::unique_ptr<TIcon> CopyOfIcon(LPARAM Value) {
  if (Value == 0) return nullptr;
  auto copy = std::make_unique<TIcon>();
  copy->Assign(reinterpret_cast<const TIcon*>(Value));
  return copy;
}

LPARAM ValueOf(const std::unique_ptr<TIcon>& Icon) { return reinterpret_cast<LPARAM>(Icon.get()); }

int IdOf(const TControl* Control) { return static_cast<int>(Control->Tag()); }

// Frees the built controls still there. Each free calls out, whose
// handler may free the dialog holding the list, or fill it anew: the list
// is emptied first and not read again.
template <class T>
void FreeAll(std::vector<TWeakRef<T>>& Controls) {
  const std::vector<TWeakRef<T>> controls = std::exchange(Controls, {});
  for (const TWeakRef<T>& control : controls) delete control.Get();
}

}  // namespace

TSDCCustomTaskDialog::TSDCCustomTaskDialog(TComponent* AOwner) : TForm(AOwner) {
  RegisterTaskDialogPictures();
  InitializeComponents([this] {
    SetLeft(0);
    SetTop(0);
    SetBorderIcons({});
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetClientWidth(444);
    SetClientHeight(293);
    SetColor(clWindow);
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);
    Font()->SetColor(clWindowText);
    SetKeyPreview(true);

    MakeParts();
  });
}

// Each part is made again the same way when read after a caller freed it.
void TSDCCustomTaskDialog::MakeParts() {
  FMainImage.MakeWith([this] { return NewImage(this, true); });
  FProgressBar.MakeWith([this] {
    auto* bar = new TSDCProgressBar(this);
    bar->SetParent(this);
    bar->SetVisible(false);
    return bar;
  });
  FMainInstruction.MakeWith([this] {
    TSDCTaskLinkLabel* label = NewLabel(this);
    label->Font()->SetSize(11);
    label->Font()->SetColor(clHotLight);
    return label;
  });
  FContent.MakeWith([this] { return NewLabel(this); });
  FBottomPanel.MakeWith([this] { return NewPanel(); });
  FVerification.MakeWith([this] {
    auto* box = new TSDCCheckBox(this);
    box->SetParent(FBottomPanel);
    box->SetCtlXP(true);
    box->OnClick = [this](TObject* Sender) { VerificationClick(Sender); };
    return box;
  });
  FExpandButton.MakeWith([this] {
    auto* button = new TSDCCollapseButton(this);
    button->SetParent(FBottomPanel);
    button->OnClick = [this](TObject* Sender) { ExpandButtonClick(Sender); };
    return button;
  });
  FFooterPanel.MakeWith([this] { return NewPanel(); });
  FFooterLabel.MakeWith([this] { return NewLabel(FFooterPanel); });
  FFooterImage.MakeWith([this] {
    TImage* image = NewImage(FFooterPanel, false);
    image->SetBounds(0, 0, 16, 16);
    return image;
  });
  FExpandedPanel.MakeWith([this] {
    TPanel* panel = NewPanel();
    panel->SetVisible(false);
    return panel;
  });
  // On the form from the start: joining it later changes the font and
  // re-wraps the text at the width measured in the old one.
  FExpandedLabel.MakeWith([this] { return NewLabel(this); });
  FScrollBar.MakeWith([this] {
    auto* bar = new TScrollBar(this);
    bar->SetKind(TScrollBarKind::sbVertical);
    bar->SetParent(this);
    bar->SetVisible(false);
    bar->SetSmallChange(ScrollLine);
    bar->OnChange = [this](TObject*) {
      if (!FPlacingScrollBar) ScrollTo(FScrollBar->Position());
    };
    PlaceScrollBar(bar);
    return bar;
  });
  FFrameTop.MakeWith([this] { return NewFrameEdge(false); });
  FFrameFoot.MakeWith([this] { return NewFrameEdge(true); });
  FTimer.MakeWith([this] {
    auto* timer = new TSDCHiTimer(this, 1);
    timer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });
    timer->SetEnabled(FBuilds.Begun() && HasFlag(TDF_CALLBACK_TIMER));
    return timer;
  });
}

TImage* TSDCCustomTaskDialog::NewImage(TWinControl* Parent, bool AutoSize) {
  auto* image = new TImage(this);
  image->SetParent(Parent);
  image->SetVisible(false);
  image->SetAutoSize(AutoSize);
  return image;
}

TPanel* TSDCCustomTaskDialog::NewFrameEdge(bool AtFoot) {
  auto* edge = new TPanel(this);
  edge->SetParent(this);
  edge->SetCaption("");
  edge->SetBevelOuter(TBevelCut::bvNone);
  edge->SetColor(kFrameColor);
  edge->SetParentBackground(false);
  PlaceFrameEdge(edge, AtFoot);
  return edge;
}

// The builds end before anything calls out: whatever a handler of the
// freeing asks for builds or lays out nothing.
TSDCCustomTaskDialog::~TSDCCustomTaskDialog() {
  Destroying();
  FBuilds.End();
  if (TSDCHiTimer* timer = FTimer.Held()) timer->SetEnabled(false);
  DoDestroy();
}

TSDCTaskLinkLabel* TSDCCustomTaskDialog::NewLabel(TWinControl* Parent) {
  auto* label = new TSDCTaskLinkLabel(this);
  label->SetParent(Parent);
  label->SetWordWrap(true);
  label->SetTransparent(true);
  label->SetAutoSize(true);
  label->OnLinkClick = [this](TObject* Sender, const String& Href) { LinkClick(Sender, Href); };
  return label;
}

TPanel* TSDCCustomTaskDialog::NewPanel() {
  auto* panel = new TPanel(this);
  panel->SetParent(this);
  panel->SetCaption("");
  panel->SetBevelOuter(TBevelCut::bvNone);
  panel->SetBevelKind(TBevelKind::bkFlat);
  panel->SetBevelEdges({TBevelEdge::beTop});
  panel->SetColor(kPanelColor);
  panel->SetParentBackground(false);
  return panel;
}

// A build under way goes on with the new record: its loops bound every
// pass by the record's count as it stands then.
void TSDCCustomTaskDialog::SetConfig(const TSDCTaskDialogConfig& Value) {
  // Copied before anything is replaced: Value may be this dialog's own record.
  THeldRecord held;
  for (TTextField field : kTextFields) held.Texts.push_back(TextOf(Value.*field));
  CopyButtons(Value.Buttons, Value.ButtonCount, held.ButtonCaptions, held.Buttons);
  CopyButtons(Value.RadioButtons, Value.RadioButtonCount, held.RadioCaptions, held.RadioButtons);
  for (std::size_t i = 0; i < std::size(kIconFields); ++i)
    if ((Value.Flags & kIconFields[i].UseCustom) != 0) held.Icons[i] = CopyOfIcon(Value.*kIconFields[i].Value);
  FConfig = Value;
  FHeld = std::move(held);
  PointAtHeldCopies();
}

void TSDCCustomTaskDialog::PointAtHeldCopies() {
  for (std::size_t i = 0; i < std::size(kTextFields); ++i)
    FConfig.*kTextFields[i] = SDCPaintRoutines::TextOrNull(FHeld.Texts[i]);
  PointAtButtons(FHeld.Buttons, FHeld.ButtonCaptions, FConfig.Buttons, FConfig.ButtonCount);
  PointAtButtons(FHeld.RadioButtons, FHeld.RadioCaptions, FConfig.RadioButtons, FConfig.RadioButtonCount);
  for (std::size_t i = 0; i < std::size(kIconFields); ++i)
    if (HasFlag(kIconFields[i].UseCustom)) FConfig.*kIconFields[i].Value = ValueOf(FHeld.Icons[i]);
}

void TSDCCustomTaskDialog::HoldText(TTextField Field, const char* Text) {
  const std::size_t i = std::find(std::begin(kTextFields), std::end(kTextFields), Field) - std::begin(kTextFields);
  FHeld.Texts[i] = TextOf(Text);
  FConfig.*Field = SDCPaintRoutines::TextOrNull(FHeld.Texts[i]);
}

void TSDCCustomTaskDialog::HoldIcon(WPARAM Element, LPARAM Value) {
  const TIconField& field = kIconFields[Element];
  if (!HasFlag(field.UseCustom)) {
    FConfig.*field.Value = Value;
    return;
  }
  FHeld.Icons[Element] = CopyOfIcon(Value);
  FConfig.*field.Value = ValueOf(FHeld.Icons[Element]);
}

// The first notice makes the window, which may free the dialog or replace
// its record: the callback is read once the window stands.
int TSDCCustomTaskDialog::Notify(unsigned Notification, WPARAM WParam, LPARAM LParam) {
  if (!FConfig.Callback) return 0;
  const TLiveGuard alive(this);
  const HWND window = Handle();
  if (!alive || !window || !FConfig.Callback) return 0;
  return FConfig.Callback(window, Notification, WParam, LParam, FConfig.CallbackData);
}

void TSDCCustomTaskDialog::NotifyCreated() { Notify(TDN_CREATED); }
void TSDCCustomTaskDialog::NotifyNavigated() { Notify(TDN_NAVIGATED); }
void TSDCCustomTaskDialog::NotifyConstructed() { Notify(TDN_DIALOG_CONSTRUCTED); }

void TSDCCustomTaskDialog::RestartTickCount() { FStartTick = CurrentTick(); }

std::uint32_t TSDCCustomTaskDialog::CurrentTick() const { return GetTickCount(); }

int TSDCCustomTaskDialog::SelectedRadioId() const {
  for (const TSDCRadioButton* radio : LivingOf(FRadioButtons))
    if (radio->Checked()) return IdOf(radio);
  return 0;
}

// ---------------------------------------------------------------------------
// Building

// The notices, the default radio button's click and the resize handlers of
// the dialog and of every part it lays out may navigate, which builds the
// new page whole, or free the dialog: this build then stops.
bool TSDCCustomTaskDialog::BuildDialog() {
  const TObject* build = FBuilds.Begin();
  FScrollOffset = 0;
  int widest = 0, clientWidth = 0, x = 0, buttonsLeft = 0;
  return StepsWhileAlive(
      build, {// The window is made first: its making may move the dialog on to
              // another page, which this build then leaves to its own.
              [this] { HandleNeeded(); }, [this] { NotifyConstructed(); }, [this] { ApplyWindowSettings(); },
              // No wider than the work area holds, whatever the design width or the
              // last page left.
              [&] {
                widest = WidestClientWidth();
                if (ClientWidth() > widest) SetClientWidth(widest);
              },
              [&] {
                clientWidth = ClientWidth();
                x = BuildCommonButtons(clientWidth);
              },
              [&] {
                if (FConfig.ButtonCount > 0 && !UsesCommandLinks()) x = BuildCustomButtons(x);
              },
              // Both are measured once built (measured before, the verification box
              // ran under the push buttons), and the verification box before its
              // padding: measured with it, the dialog widened for the padding, once
              // more at every build as the padding added up.
              [this] { BuildExpandButton(); }, [this] { BuildVerification(); },
              [&] { buttonsLeft = WidenForButtons(clientWidth, x, widest); }, [&] { PlaceButtonRows(buttonsLeft); },
              [&] { PadVerification(buttonsLeft); }, [this] { BuildMainIcon(); },
              [this] {
                if (FConfig.ButtonCount > 0 && UsesCommandLinks()) BuildCommandLinks();
              },
              [this] { BuildRadioButtons(); }, [this] { FocusDefaultButton(); }, [this] { BuildFooterIcon(); },
              [this] { LayoutHorizontally(); }, [this] { ShowMainInstruction(); }, [this] { ShowContent(); },
              [this] { ShowProgressBar(); }, [this] { BuildFooter(); }, [this] { PlaceExpandedInformation(); },
              [this] { FTimer->SetEnabled(HasFlag(TDF_CALLBACK_TIMER)); }, [this] { LayoutVertically(); },
              [this] { NotifyCreated(); }});
}

void TSDCCustomTaskDialog::ApplyWindowSettings() {
  TBorderIcons icons;
  if (HasFlag(TDF_ALLOW_DIALOG_CANCELLATION)) icons.Include(TBorderIcon::biSystemMenu);
  if (HasFlag(TDF_CAN_BE_MINIMIZED)) icons.Include(TBorderIcon::biMinimize);
  StepsWhileAlive(ThisBuild(),
                  {[&] { SetBorderIcons(icons); }, [this] { SetCaption(TextOf(FConfig.WindowTitle)); },
                   [this] {
                     if (FConfig.Width != 0) SetWidth(WithinWorkArea(FConfig.Width));
                   },
                   [this] {
                     const bool links = HasFlag(TDF_ENABLE_HYPERLINKS);
                     ForEachLiving(
                         std::vector<TSDCTaskLinkLabel*>{FMainInstruction, FContent, FFooterLabel, FExpandedLabel},
                         [links](TSDCTaskLinkLabel* label) { label->SetLinksEnabled(links); }, ThisBuild());
                   }});
}

// Every button, link and radio button a build makes joins its list as it is
// made, before it calls out: a navigation from any of its call outs then
// discards it with the page it was made for. The loops read the record
// only while their build is the current one, which each call out may end.
template <class T, class TListed>
T* TSDCCustomTaskDialog::NewBuilt(TBuilt<TListed>& Built, bool First, int Id) {
  auto* control = new T(this);
  control->SetTag(Id);
  control->OnClick = [this](TObject* Sender) {
    if constexpr (std::is_same_v<T, TSDCRadioButton>) RadioButtonClick(Sender);
    else ButtonClick(Sender);
  };
  Built.insert(First ? Built.begin() : Built.end(), control);
  return control;
}

int TSDCCustomTaskDialog::BuildCommonButtons(int X) {
  const TObject* build = ThisBuild();
  const TLiveGuard current(build);
  FreeAll(FCommonButtons);
  // Read at each button: a record replaced by a call out half-way is what
  // the rest of the build reads, as everywhere in the build.
  for (const TCommonButtonInfo& info : kCommonButtons) {
    if (!current) break;
    if ((CommonButtonsOf(FConfig) & info.Flag) == 0) continue;
    TSDCButton* button = NewBuilt<TSDCButton>(FCommonButtons, true, info.Id);
    StepsWhileAlive({build, button}, {[&] { button->SetParent(FBottomPanel); }, [&] { button->SetCtlXP(true); },
                                      [&] { button->SetCaption(info.Caption); },
                                      [&] { button->SetCancel(info.Id == IDCANCEL); },
                                      [&] {
                                        X -= button->Width() + ButtonGap;
                                        button->SetLeft(X);
                                      }});
  }
  return X;
}

int TSDCCustomTaskDialog::BuildCustomButtons(int X) {
  const TObject* build = ThisBuild();
  const TLiveGuard current(build);
  FreeAll(FCustomButtons);
  for (unsigned i = FConfig.ButtonCount; current && i-- > 0;) {
    if (i >= FConfig.ButtonCount) continue;
    const TSDCTaskDialogButton& entry = FConfig.Buttons[i];
    const String caption = TextOf(entry.ButtonText);
    const bool isDefault = entry.ButtonID == FConfig.DefaultButton;
    TSDCButton* button = NewBuilt<TSDCButton>(FCustomButtons, true, entry.ButtonID);
    StepsWhileAlive({build, button}, {[&] { button->SetParent(FBottomPanel); }, [&] { button->SetCtlXP(false); },
                                      [&] {
                                        X -= button->Width() + ButtonGap;
                                        button->SetLeft(X);
                                      },
                                      [&] { button->SetCaption(caption); }, [&] { button->SetDefault(isDefault); }});
  }
  return X;
}

void TSDCCustomTaskDialog::BuildCommandLinks() {
  const TObject* build = ThisBuild();
  const TLiveGuard current(build);
  FreeAll(FCustomButtons);
  for (unsigned i = 0; current && i < FConfig.ButtonCount; ++i) {
    const TSDCTaskDialogButton& entry = FConfig.Buttons[i];
    const String caption = TextOf(entry.ButtonText);
    const bool arrow = !HasFlag(TDF_USE_COMMAND_LINKS_NO_ICON);
    TSDCCommandLinkButton* link = NewBuilt<TSDCCommandLinkButton>(FCustomButtons, false, entry.ButtonID);
    StepsWhileAlive({build, link}, {[&] { link->SetParent(this); }, [&] { link->SetCaption(caption); },
                                    [&] { link->SetShowArrow(arrow); }, [&] { link->SetResultValue(0); }});
  }
}

void TSDCCustomTaskDialog::BuildExpandButton() {
  StepsWhileAlive(ThisBuild(),
                  {[this] { FExpandButton->SetVisible(HasText(FConfig.ExpandedInformation)); },
                   [this] { FExpandButton->SetCollapsedCaption(TextOf(FConfig.CollapsedControlText)); },
                   [this] { FExpandButton->SetExpandedCaption(TextOf(FConfig.ExpandedControlText)); },
                   [this] { FExpandButton->SetChecked(HasFlag(TDF_EXPANDED_BY_DEFAULT)); },
                   [this] { FExpandButton->SetLeft(Margin); },
                   // Room for the picture and the longer caption.
                   [this] {
                     Canvas()->Font()->Assign(FExpandButton->Font());
                     const int caption = std::max(Canvas()->TextWidth(FExpandButton->CollapsedCaption()),
                                                  Canvas()->TextWidth(FExpandButton->ExpandedCaption()));
                     FExpandButton->SetWidth(TSDCCollapseButton::PictureSize + TSDCCollapseButton::CaptionGap +
                                             caption + 4);
                   }});
}

void TSDCCustomTaskDialog::BuildVerification() {
  StepsWhileAlive(ThisBuild(), {[this] { FVerification->SetVisible(HasText(FConfig.VerificationText)); },
                                [this] { FVerification->SetChecked(HasFlag(TDF_VERIFICATION_FLAG_CHECKED)); },
                                [this] { FVerification->SetLeft(Margin + 2); },
                                [this] { FVerification->SetCaption(TextOf(FConfig.VerificationText)); },
                                [this] { FVerification->SetWidth(FVerification->OneLineWidth()); }});
}

void TSDCCustomTaskDialog::PadVerification(int ButtonsLeft) {
  const int padded = std::min(FVerification->Width() + 100, ButtonsLeft - FVerification->Left());
  if (padded > FVerification->Width()) FVerification->SetWidth(padded);
}

// Checking the default choice is reported as its click, which may navigate.
void TSDCCustomTaskDialog::BuildRadioButtons() {
  if (FConfig.RadioButtonCount == 0 || !FConfig.RadioButtons) return;
  const TObject* build = ThisBuild();
  const TLiveGuard current(build);
  FreeAll(FRadioButtons);
  const bool noDefault = HasFlag(TDF_NO_DEFAULT_RADIO_BUTTON);
  bool checked = false;
  for (unsigned i = 0; current && i < FConfig.RadioButtonCount; ++i) {
    const TSDCTaskDialogButton& entry = FConfig.RadioButtons[i];
    const String caption = TextOf(entry.ButtonText);
    const bool isDefault = !noDefault && entry.ButtonID == FConfig.DefaultRadioButton;
    TSDCRadioButton* radio = NewBuilt<TSDCRadioButton>(FRadioButtons, false, entry.ButtonID);
    StepsWhileAlive({build, radio}, {[&] { radio->SetParent(this); }, [&] { radio->SetCtlXP(true); },
                                     [&] { radio->SetCaption(caption); },
                                     [&] {
                                       if (!isDefault) return;
                                       checked = true;
                                       radio->SetChecked(true);
                                     }});
  }
  if (!current || checked || noDefault || FRadioButtons.empty()) return;
  if (TSDCRadioButton* first = FRadioButtons.front()) first->SetChecked(true);
}

void TSDCCustomTaskDialog::BuildMainIcon() {
  BuildIcon(FMainImage, FConfig.MainIcon, HasFlag(TDF_USE_HICON_MAIN), 32, "BIG_SHIELD");
}

void TSDCCustomTaskDialog::BuildFooterIcon() {
  BuildIcon(FFooterImage, FConfig.FooterIcon, HasFlag(TDF_USE_HICON_FOOTER), 16, "SMALL_SHIELD");
}

// Each setting of the image calls out: its handlers may free the image or
// the dialog, or navigate, whose build replaces the icon the value names,
// or change the icon, whose own build of the image then stands.
void TSDCCustomTaskDialog::BuildIcon(TImage* Image, LPARAM Value, bool UseHandle, int Size, const char* ShieldName) {
  const TObject* build = ThisBuild();
  const bool footer = Image == FFooterImage.Held();
  const TObject* iconBuild = FIconBuilds[footer ? 1 : 0].Begin();
  if (UseHandle) {
    const auto* icon = reinterpret_cast<const TIcon*>(Value);
    const bool shown = icon != nullptr && !icon->Empty();
    TIcon copy;
    if (shown) {
      copy.Assign(icon);
      copy.SetWidth(Size);
      copy.SetHeight(Size);
    }
    StepsWhileAlive({build, iconBuild, Image}, {[&] { Image->SetVisible(shown); },
                                                [&] {
                                                  if (shown) Image->Picture()->SetGraphic(&copy);
                                                }});
    return;
  }
  constexpr int kStockIcons[] = {IDI_WARNING, IDI_QUESTION, IDI_ERROR, IDI_INFORMATION};
  if (Value == 0 || Value == TD_ICON_BLANK || Value == TD_ICON_BLANK_AGAIN) {
    Image->SetVisible(false);
    return;
  }
  // The picture sizes an image that sizes itself, whose resize handler may
  // navigate: the new page's icon is the one shown.
  StepsWhileAlive({build, iconBuild, Image}, {[&] {
                                             if (Value >= TD_ICON_WARNING && Value <= TD_ICON_INFORMATION) {
                                               TIcon icon;
                                               LoadStockIcon(icon, kStockIcons[Value - TD_ICON_WARNING]);
                                               icon.SetWidth(Size);
                                               icon.SetHeight(Size);
                                               Image->Picture()->SetGraphic(&icon);
                                             } else if (Value == TD_ICON_SHIELD) {
                                               TBitmap shield;
                                               LoadBitmapResource(shield, ShieldName);
                                               shield.SetTransparent(true);
                                               Image->Picture()->SetGraphic(&shield);
                                             }
                                           },
                                           [&] {
                                             if (Value == TD_ICON_SHIELD) Image->SetTransparent(true);
                                           },
                                           [&] { Image->SetVisible(true); },
                                           [&] {
                                             if (footer) Image->SetBounds(Image->Left(), Image->Top(), Size, Size);
                                           }});
}

void TSDCCustomTaskDialog::ShowMainInstruction() { FMainInstruction->SetCaption(TextOf(FConfig.MainInstruction)); }

void TSDCCustomTaskDialog::ShowContent() { FContent->SetCaption(TextOf(FConfig.Content)); }

void TSDCCustomTaskDialog::ShowProgressBar() {
  if (!HasFlag(TDF_SHOW_PROGRESS_BAR | TDF_SHOW_MARQUEE_PROGRESS_BAR)) {
    FProgressBar->SetVisible(false);
    return;
  }
  StepsWhileAlive(ThisBuild(), {[this] { FProgressBar->SetVisible(true); },
                                [this] { FProgressBar->SetMarquee(HasFlag(TDF_SHOW_MARQUEE_PROGRESS_BAR)); }});
}

void TSDCCustomTaskDialog::BuildFooter() {
  StepsWhileAlive(ThisBuild(), {[this] { FFooterPanel->SetVisible(HasText(FConfig.Footer)); },
                                [this] { FFooterLabel->SetCaption(TextOf(FConfig.Footer)); },
                                [this] { FFooterImage->SetLeft(Margin); }});
}

// The label reaches its place and width before it gets its text: a label
// measures its text only when the text or font changes, so text given at
// another width keeps the height it wrapped to there.
void TSDCCustomTaskDialog::PlaceExpandedInformation() {
  const bool expanded = FExpandButton->Checked();
  if (HasFlag(TDF_EXPAND_FOOTER_AREA))
    StepsWhileAlive(ThisBuild(),
                    {[this] { FExpandedLabel->SetParent(FExpandedPanel); }, [this] { FExpandedLabel->SetLeft(Margin); },
                     [this] { FExpandedLabel->SetWidth(FExpandedPanel->ClientWidth() - 2 * Margin); },
                     [this] { FExpandedLabel->SetVisible(true); }, [&] { FExpandedPanel->SetVisible(expanded); },
                     [this] { FExpandedLabel->SetCaption(TextOf(FConfig.ExpandedInformation)); }});
  else
    StepsWhileAlive(ThisBuild(),
                    {[this] { FExpandedLabel->SetParent(this); }, [&] { FExpandedLabel->SetVisible(expanded); },
                     [this] { FExpandedPanel->SetVisible(false); },
                     [this] { FExpandedLabel->SetCaption(TextOf(FConfig.ExpandedInformation)); }});
}

// The lists are emptied before the first button hides, which calls out.
void TSDCCustomTaskDialog::DiscardButtons() {
  std::vector<TControl*> discarded = PushButtonsAndLinks();
  for (TSDCRadioButton* radio : LivingOf(FRadioButtons)) discarded.push_back(radio);
  FCustomButtons.clear();
  FCommonButtons.clear();
  FRadioButtons.clear();
  FDiscarded.insert(FDiscarded.end(), discarded.begin(), discarded.end());
  ForEachLiving(discarded, [](TControl* control) { control->SetVisible(false); }, ThisBuild());
}

// ---------------------------------------------------------------------------
// Layout

// Each bound set fires the control's resize handler, which may free the
// dialog, or navigate: the layout stops there. The text column is measured
// before anything moves, so an interrupted layout writes no widths over
// those of the page that interrupted it.
void TSDCCustomTaskDialog::LayoutHorizontally() {
  const int width = ClientWidth();
  const bool icon = FMainImage->Visible();
  if (icon) {
    FTextWidth = width - 2 * Margin - FMainImage->Width();
    if (FTextLeft < FMainImage->Width()) FTextLeft += FMainImage->Width();
  } else {
    FTextWidth = width - 2 * Margin;
    FTextLeft = Margin;
  }
  StepsWhileAlive(ThisBuild(), {[&] {
                                  if (icon) FMainImage->SetLeft(Margin);
                                },
                                [this] { LayoutTexts(FTextLeft + Margin, FTextWidth - Margin - FScrollRoom); },
                                [this] { LayoutChoices(); }, [this] { LayoutFooters(); }});
}

void TSDCCustomTaskDialog::LayoutChoices() {
  const int left = FTextLeft + Margin, width = FTextWidth - Margin - FScrollRoom;
  const TObject* build = ThisBuild();
  StepsWhileAlive(
      build,
      {[=, this] {
         ForEachLiving(
             LivingOf(FRadioButtons),
             [=](TSDCRadioButton* radio) { radio->SetBounds(left + 8, radio->Top(), width - 8, radio->Height()); },
             build);
       },
       [=, this] {
         if (UsesCommandLinks())
           ForEachLiving(
               LivingOf(FCustomButtons),
               [=](TWinControl* link) { link->SetBounds(left, link->Top(), width, link->Height()); }, build);
       }});
}

// The panels below the buttons scroll beside the bar while it shows.
void TSDCCustomTaskDialog::LayoutFooters() {
  const int width = ClientWidth();
  const int barWidth = FScrollRoom > 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const TObject* build = ThisBuild();
  StepsWhileAlive(
      build,
      {[=, this] { FBottomPanel->SetBounds(1, FBottomPanel->Top(), width - 2, FBottomPanel->Height()); },
       [=, this] {
         ForEachLiving(
             std::vector<TPanel*>{FFooterPanel, FExpandedPanel},
             [=](TPanel* panel) { panel->SetBounds(1, panel->Top(), width - 2 - barWidth, panel->Height()); },
             build);
       },
       [this] {
         if (HasFlag(TDF_EXPAND_FOOTER_AREA)) FExpandedLabel->SetWidth(FExpandedPanel->ClientWidth() - 2 * Margin);
       },
       [this] { LayoutFooterText(); }});
}

void TSDCCustomTaskDialog::LayoutFooterText() {
  StepsWhileAlive(ThisBuild(),
                  {[this] { FFooterImage->SetLeft(Margin); },
                   [this] {
                     const int footerWidth = FFooterPanel->ClientWidth() - 2 * Margin;
                     if (FFooterImage->Visible())
                       FFooterLabel->SetBounds(FFooterImage->Width() + 2 * Margin, FFooterLabel->Top(),
                                               footerWidth - (FFooterImage->Width() + Margin), FFooterLabel->Height());
                     else FFooterLabel->SetBounds(Margin, FFooterLabel->Top(), footerWidth, FFooterLabel->Height());
                   }});
}

int TSDCCustomTaskDialog::CheckControlsRight() const {
  const TControl* controls[] = {FExpandButton, FVerification};
  int right = 0;
  for (const TControl* control : controls)
    if (control->Visible()) right = std::max(right, control->BoundsRect().Right);
  return right;
}

void TSDCCustomTaskDialog::LayoutTexts(int TextLeft, int TextWidth) {
  std::vector<TControl*> texts = {FMainInstruction, FContent, FProgressBar};
  if (!HasFlag(TDF_EXPAND_FOOTER_AREA)) texts.push_back(FExpandedLabel);
  ForEachLiving(
      texts, [=](TControl* text) { text->SetBounds(TextLeft, text->Top(), TextWidth, text->Height()); }, ThisBuild());
}

void TSDCCustomTaskDialog::LayoutVertically() {
  // Every part placed fires its move and resize, whose handler may free
  // the dialog: the layout stops there.
  int bottom = 0;
  StepsWhileAlive(ThisBuild(), {[&] { bottom = StackTextsAndChoices(); }, [&] { bottom = StackBottomPanel(bottom); },
                                [&] { bottom = StackFooters(bottom); }, [&] { FitToWorkArea(bottom); }});
}

// Taller than the work area holds: the buttons stay on the screen, their
// panel at the foot, and everything else scrolls above it in the room
// left, the footers below the buttons too, so that no text or choice is
// out of reach however long a footer or the expanded information is.
void TSDCCustomTaskDialog::FitToWorkArea(int Bottom) {
  const int tallest = TallestClientHeight();
  const int hidden = std::max(Bottom + 1 - tallest, 0);
  if (TakeScrollRoom(hidden > 0)) return;
  StepsWhileAlive(ThisBuild(), {[&] {
                                  if (hidden > 0) KeepButtonsAtFoot(tallest);
                                },
                                [&] { SetClientHeight(std::min(Bottom + 1, tallest)); },
                                [&] { PlaceScrolledPart(hidden); }, [this] { KeepOnWorkArea(); }});
}

// ---------------------------------------------------------------------------
// Events

// The notification may navigate twice, which frees the clicked button (the
// first navigation hid it): a command link gone with its page closes the
// dialog as a push button does, through the dialog's own modal result. A
// callback that frees the dialog (its holder, with it) ends the click. A
// link hands its form the dialog's result as it stands: the one this click
// closed it with, whatever the id, or, kept open, one the callback gave it
// meanwhile (by clicking Cancel), which is not written over.
void TSDCCustomTaskDialog::ButtonClick(TObject* Sender) {
  auto* control = static_cast<TControl*>(Sender);
  const TLiveGuard alive(this), clicked(control);
  FPressedId = IdOf(control);
  const bool close = Notify(TDN_BUTTON_CLICKED, FPressedId) == 0;
  if (!alive) return;
  if (close) CloseWith(FPressedId);
  if (auto* link = clicked ? dynamic_cast<TSDCCommandLinkButton*>(control) : nullptr)
    link->SetResultValue(ModalResult());
}

void TSDCCustomTaskDialog::CloseWith(int Id) {
  FClosingId = Id;
  SetModalResult(CloseResultOf(Id));
}

int TSDCCustomTaskDialog::PressedIdOf(TModalResult Result) const {
  return FClosingId && Result == CloseResultOf(*FClosingId) ? *FClosingId : Result;
}

void TSDCCustomTaskDialog::RadioButtonClick(TObject* Sender) {
  Notify(TDN_RADIO_BUTTON_CLICKED, IdOf(static_cast<TControl*>(Sender)));
}

void TSDCCustomTaskDialog::TimerTick(TObject*) {
  const std::uint32_t now = CurrentTick();
  const TLiveGuard alive(this);
  const bool restart = Notify(TDN_TIMER, static_cast<WPARAM>(now - FStartTick)) != 0;
  if (alive && restart) FStartTick = now;
}

void TSDCCustomTaskDialog::ExpandButtonClick(TObject*) {
  bool expanded = false;
  StepsWhileAlive(ThisBuild(), {[&] { expanded = FExpandButton->Checked(); },
                                [&] { FExpandedPanel->SetVisible(HasFlag(TDF_EXPAND_FOOTER_AREA) && expanded); },
                                [&] { FExpandedLabel->SetVisible(expanded); }, [this] { LayoutVertically(); },
                                [&] { Notify(TDN_EXPANDO_BUTTON_CLICKED, expanded ? 1 : 0); }});
}

void TSDCCustomTaskDialog::VerificationClick(TObject*) {
  Notify(TDN_VERIFICATION_CLICKED, FVerification->Checked() ? 1 : 0);
}

void TSDCCustomTaskDialog::LinkClick(TObject*, const String& Href) {
  Notify(TDN_HYPERLINK_CLICKED, 0, reinterpret_cast<LPARAM>(Href.c_str()));
}

// Placed at the centre as it first shows, the frame round it not counted.
void TSDCCustomTaskDialog::DoShow() {
  const TLiveGuard alive(this);
  TForm::DoShow();
  if (alive) KeepOnWorkArea();
}

void TSDCCustomTaskDialog::Paint() {
  TForm::Paint();
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetColor(kFrameColor);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(ClientRect());
  canvas->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// Messages

std::vector<TControl*> TSDCCustomTaskDialog::PushButtonsAndLinks() const {
  std::vector<TControl*> controls = AsControls(LivingOf(FCustomButtons));
  for (TSDCButton* button : LivingOf(FCommonButtons)) controls.push_back(button);
  return controls;
}

TControl* TSDCCustomTaskDialog::FindById(const std::vector<TControl*>& Controls, int Id) const {
  const auto found = std::find_if(Controls.rbegin(), Controls.rend(), [Id](TControl* c) { return IdOf(c) == Id; });
  return found == Controls.rend() ? nullptr : *found;
}

void TSDCCustomTaskDialog::SetElementText(WPARAM Element, const char* Text) {
  if (Element > TDE_MAIN_INSTRUCTION) return;
  HoldText(kElementFields[Element], Text);
  // The label measures its new text at the width the layout gives it, not at
  // the width it shrank to round the old text. A text's resize handler may
  // free it, or the dialog, on the way: the label is read once laid out.
  StepsWhileAlive(ThisBuild(),
                  {[this] { LayoutHorizontally(); },
                   [this, Element] {
                     TSDCTaskLinkLabel* labels[] = {FContent, FExpandedLabel, FFooterLabel, FMainInstruction};
                     if (Element == TDE_FOOTER) BuildFooter();
                     else labels[Element]->SetCaption(TextOf(FConfig.*kElementFields[Element]));
                   },
                   [this] { LayoutVertically(); }});
}

// The window manager's close (its close box, its close key) closes the
// dialog without a button, which answers Cancel: only a dialog that may be
// cancelled asks for it. Some window managers (openbox) show a close box on
// every titled window, whatever it asks.
void TSDCCustomTaskDialog::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE && !HasFlag(TDF_ALLOW_DIALOG_CANCELLATION)) return;
  TForm::WndProc(Message);
  if ((Message.Msg >= TDM_NAVIGATE_PAGE && Message.Msg <= TDM_UPDATE_ICON) || Message.Msg == TDM_CALLBACK_GONE)
    ObeyTaskDialogMessage(Message);
}

void TSDCCustomTaskDialog::ForgetCallback() {
  FCallbackGone = true;
  FConfig.Callback = nullptr;
  if (HasFlag(TDF_USE_HICON_MAIN)) FConfig.MainIcon = 0;
  if (HasFlag(TDF_USE_HICON_FOOTER)) FConfig.FooterIcon = 0;
  SetModalResult(IDCANCEL);
}

bool TSDCCustomTaskDialog::ObeyTaskDialogMessage(TMessage& Message) {
  const int id = static_cast<int>(Message.WParam);
  const std::vector<TControl*> radios = AsControls(LivingOf(FRadioButtons));
  switch (Message.Msg) {
    case TDM_NAVIGATE_PAGE: {
      if (Message.LParam == 0) return true;
      SetConfig(*reinterpret_cast<const TSDCTaskDialogConfig*>(Message.LParam));
      // The navigation is a run from here: a handler of the old buttons'
      // going may navigate again, whose page then stands. A page a handler
      // navigated to while this one was built, or as its creation was told,
      // tells of its own navigation in its place.
      StepsWhileAlive(FBuilds.Begin(), {[this] { FreeAll(FDiscarded); }, [this] { DiscardButtons(); },
                                        [this] {
                                          if (BuildDialog()) NotifyNavigated();
                                        }});
      return true;
    }
    case TDM_CLICK_BUTTON:
      if (TControl* found = ButtonById(id)) found->Click();
      return true;
    case TDM_SET_PROGRESS_BAR_RANGE:
      FProgressBar->SetMin(0);
      FProgressBar->SetMax(HiWord(Message.LParam));
      FProgressBar->SetMin(LoWord(Message.LParam));
      return true;
    case TDM_SET_PROGRESS_BAR_POS: FProgressBar->SetPosition(id); return true;
    case TDM_SET_ELEMENT_TEXT:
      SetElementText(Message.WParam, reinterpret_cast<const char*>(Message.LParam));
      return true;
    case TDM_CLICK_RADIO_BUTTON:
      if (TControl* found = FindById(radios, id)) found->Click();
      return true;
    case TDM_ENABLE_BUTTON:
      if (TControl* found = ButtonById(id)) found->SetEnabled(Message.LParam != 0);
      return true;
    case TDM_ENABLE_RADIO_BUTTON:
      if (TControl* found = FindById(radios, id)) found->SetEnabled(Message.LParam != 0);
      return true;
    case TDM_CLICK_VERIFICATION: static_cast<TControl*>(FVerification)->Click(); return true;
    case TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE:
      if (!UsesCommandLinks()) return true;
      if (auto* link = dynamic_cast<TSDCCommandLinkButton*>(FindById(AsControls(LivingOf(FCustomButtons)), id)))
        link->SetShield(Message.LParam != 0);
      return true;
    case TDM_CALLBACK_GONE:
      if (Message.LParam == FConfig.CallbackData) ForgetCallback();
      return true;
    case TDM_UPDATE_ICON:
      // The icon's resize handler may free the dialog.
      StepsWhileAlive(ThisBuild(), {[&] {
                                      if (Message.WParam == TDIE_ICON_MAIN) {
                                        HoldIcon(TDIE_ICON_MAIN, Message.LParam);
                                        BuildMainIcon();
                                      } else if (Message.WParam == TDIE_ICON_FOOTER) {
                                        HoldIcon(TDIE_ICON_FOOTER, Message.LParam);
                                        BuildFooterIcon();
                                      }
                                    },
                                    [this] { LayoutHorizontally(); }});
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Entry points

int EmulatedTaskDialogIndirect(const TSDCTaskDialogConfig* Config, int* Button, int* RadioButton,
                               bool* VerificationFlagChecked) {
  if (!Config) return E_FAIL;
  // The callback reaches the dialog's form through its window and may free
  // it (Release, or delete), from a build or from the modal loop: the dialog
  // lives on the heap, and a run whose dialog went answers as a close without
  // a button does.
  auto* dialog = new TSDCCustomTaskDialog(nullptr);
  const TLiveGuard alive(dialog);
  const TScopeExit freeTheDialog([&] {
    if (alive) delete dialog;
  });
  if (Button) *Button = IDCANCEL;
  if (RadioButton) *RadioButton = 0;
  if (VerificationFlagChecked) *VerificationFlagChecked = false;
  dialog->SetConfig(*Config);
  dialog->SetPosition(TPosition::poScreenCenter);
  dialog->BuildDialog();
  if (!alive) return S_OK;
  dialog->RestartTickCount();
  // A button closes the dialog with its id; closing it otherwise answers
  // Cancel. One whose callback went while it was built is not shown, nor
  // one a click closed as it was built (the callback clicked a button as it
  // heard of the creation): showing it would forget that close.
  const TModalResult closed = dialog->CallbackGone() ? TModalResult(IDCANCEL) : dialog->ModalResult();
  const TModalResult result = closed != mrNone ? closed : dialog->ShowModal();
  if (!alive) return S_OK;
  dialog->SetPressedId(dialog->CallbackGone() ? IDCANCEL : dialog->PressedIdOf(result));
  dialog->Timer()->SetEnabled(false);
  if (VerificationFlagChecked) *VerificationFlagChecked = dialog->VerificationChecked();
  if (Button) *Button = dialog->PressedId();
  if (RadioButton) *RadioButton = dialog->SelectedRadioId();
  // The dialog's own record: the caller's may be gone with its callback.
  const TSDCTaskDialogConfig& held = dialog->Config();
  if (held.Callback) held.Callback(dialog->Handle(), TDN_DESTROYED, 0, 0, held.CallbackData);
  return S_OK;
}

int EmulatedTaskDialog(HWND Parent, const char* WindowTitle, const char* MainInstruction, const char* Content,
                       unsigned CommonButtons, LPARAM Icon, int* Button) {
  TSDCTaskDialogConfig config;
  config.Parent = Parent;
  config.WindowTitle = WindowTitle;
  config.MainInstruction = MainInstruction;
  config.Content = Content;
  config.CommonButtons = CommonButtons;
  config.MainIcon = Icon;
  int radio = 0;
  bool verification = false;
  return EmulatedTaskDialogIndirect(&config, Button, &radio, &verification);
}
