#pragma once
// The task dialog as a form of our own: it builds every control in code from
// a task dialog record, lays them out, tells the record's callback what
// happens, obeys the task dialog messages and reports the pressed button, the
// selected radio button and the verification state with the usual ids.
// Besides the builds, the buttons and the timer it reports link,
// verification and expand clicks and its end, and shows links: on this
// system it is the only task dialog there is, and the task dialog
// component's events for those hear of them from nothing else.

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "components/settings/SDCButton.h"
#include "components/settings/SDCCheckBox.h"
#include "components/settings/SDCRadioButton.h"
#include "components/settings/SDCTaskDialogConfig.h"
#include "components/settings/SDCTaskDialogControls.h"
#include "components/settings/SDCTimer.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/ImageControl.h"
#include "framework/controls/StdCtrls.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Runs.h"

class TSDCCustomTaskDialog : public TForm {
public:
  static constexpr int Margin = 10;
  static constexpr int VerticalGap = 13;
  static constexpr int ButtonGap = 5;
  // What an arrow of the scroll bar scrolls; a turn of the wheel, three times that.
  static constexpr int ScrollLine = 15;

  explicit TSDCCustomTaskDialog(TComponent* AOwner);
  ~TSDCCustomTaskDialog() override;

  // The dialog's own copy of the record; every build reads only this copy.
  // It holds copies of the texts, button arrays and custom icons too: nothing
  // the dialog reads lies in the caller's memory, which a handler may change
  // or free while the dialog is open. A count without its array is no
  // buttons.
  const TSDCTaskDialogConfig& Config() const { return FConfig; }
  void SetConfig(const TSDCTaskDialogConfig& Value);
  // Builds (or rebuilds) every control from the record and lays them out;
  // answers whether the page it built is still there once its creation was
  // told: a handler it calls out to may free the dialog or build it anew
  // (navigate), which ends this build.
  bool BuildDialog();
  // The dialog counts its timer notifications from now.
  void RestartTickCount();
  // The record's callback went away (TDM_CALLBACK_GONE): nothing more is
  // notified and the dialog closes, or is not shown at all.
  bool CallbackGone() const { return FCallbackGone; }

  // The results: the id of the button that closed the dialog, of the first
  // checked radio button (0: none), and the verification state.
  int PressedId() const { return FPressedId; }
  void SetPressedId(int Value) { FPressedId = Value; }
  // The id a modal result of the dialog stands for: the id of the button
  // whose click closed it with that result; any other result (closing
  // without a button answers Cancel) is the id itself.
  int PressedIdOf(TModalResult Result) const;
  int SelectedRadioId() const;
  bool VerificationChecked() const { return FVerification->Checked(); }

  // The built controls.
  TImage* MainImage() const { return FMainImage; }
  TSDCProgressBar* ProgressBar() const { return FProgressBar; }
  TSDCTaskLinkLabel* MainInstructionLabel() const { return FMainInstruction; }
  TSDCTaskLinkLabel* ContentLabel() const { return FContent; }
  TPanel* BottomPanel() const { return FBottomPanel; }
  TSDCCheckBox* VerificationCheckBox() const { return FVerification; }
  TSDCCollapseButton* ExpandButton() const { return FExpandButton; }
  TPanel* FooterPanel() const { return FFooterPanel; }
  TSDCTaskLinkLabel* FooterLabel() const { return FFooterLabel; }
  TImage* FooterImage() const { return FFooterImage; }
  TPanel* ExpandedAreaPanel() const { return FExpandedPanel; }
  TSDCTaskLinkLabel* ExpandedInformationLabel() const { return FExpandedLabel; }
  TSDCHiTimer* Timer() const { return FTimer; }
  // Shown while the dialog does not fit the work area's height: it scrolls
  // everything but the bottom panel, which stands at the dialog's foot.
  TScrollBar* ScrollBar() const { return FScrollBar; }
  // Push buttons or command links, in the record's order.
  std::vector<TWinControl*> CustomButtons() const { return LivingOf(FCustomButtons); }
  // From left to right.
  std::vector<TSDCButton*> CommonButtons() const { return LivingOf(FCommonButtons); }
  std::vector<TSDCRadioButton*> RadioButtons() const { return LivingOf(FRadioButtons); }

protected:
  virtual void NotifyCreated();
  virtual void NotifyNavigated();
  virtual void NotifyConstructed();
  virtual void RadioButtonClick(TObject* Sender);
  virtual void ButtonClick(TObject* Sender);
  virtual void TimerTick(TObject* Sender);
  // The clock the timer's counts are read from: the system tick count.
  virtual std::uint32_t CurrentTick() const;
  virtual void ExpandButtonClick(TObject* Sender);
  virtual void BuildRadioButtons();
  virtual void ShowProgressBar();
  virtual void ShowContent();
  virtual void ShowMainInstruction();
  // The task dialog messages, after the form's own handling.
  void WndProc(TMessage& Message) override;
  // The keys of a dialog: Tab walks the dialog's stops, the arrows move
  // within a group of like controls, Return presses the focused button or
  // else the default one, Escape cancels where the dialog may be cancelled.
  void CMDialogKey(TMessage& Message) override;
  // The form, then a grey frame around the client area.
  void Paint() override;
  // The control the focus went to is scrolled into view.
  void CMFocusChanged(TMessage& Message) override;
  // The wheel scrolls what the scroll bar scrolls.
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  // Kept on the work area once placed.
  void DoShow() override;

private:
  // A button's click closes the dialog with its id as the modal result;
  // the form reads 0 as no result, so id 0 closes it with this one.
  static constexpr TModalResult IdZeroResult = std::numeric_limits<int>::min();
  static TModalResult CloseResultOf(int Id) { return Id != mrNone ? Id : IdZeroResult; }
  void CloseWith(int Id);
  // Sends a notification to the record's callback; 0 without one.
  int Notify(unsigned Notification, WPARAM WParam = 0, LPARAM LParam = 0);
  bool HasFlag(unsigned Flag) const { return (FConfig.Flags & Flag) != 0; }
  bool UsesCommandLinks() const { return HasFlag(TDF_USE_COMMAND_LINKS | TDF_USE_COMMAND_LINKS_NO_ICON); }
  void MakeParts();
  TSDCTaskLinkLabel* NewLabel(TWinControl* Parent);
  // A hidden picture.
  TImage* NewImage(TWinControl* Parent, bool AutoSize);
  TPanel* NewPanel();
  void ApplyWindowSettings();
  // Both answer the x left of the buttons built.
  int BuildCommonButtons(int X);
  int BuildCustomButtons(int X);
  // The widest client area of a window the work area holds.
  int WidestClientWidth() const;
  // The caller's width for the dialog, kept within the work area.
  int WithinWorkArea(unsigned Width) const;
  // Widens the dialog from Before for the push buttons, which start at X,
  // and the expand button and verification box beside them, within Widest;
  // answers where the buttons then start.
  int WidenForButtons(int Before, int X, int Widest);
  // Lays the push buttons out in rows between Left and the right edge.
  void PlaceButtonRows(int Left);
  void BuildCommandLinks();
  // The button the dialog opens with and Return presses while the focus is
  // on no button: the one the record names, else the first one.
  TWinControl* DefaultButton() const;
  void FocusDefaultButton();
  // A custom button of that id, else the common button of that id.
  TControl* ButtonById(int Id) const;
  // The stops of Tab in their order: the radio group (one stop), the
  // command links, the push buttons as they read, the expand button and
  // the verification box; only those that can take the focus.
  std::vector<TWinControl*> TabStops() const;
  // The controls the arrows move among from Control: its radio buttons,
  // command links or push buttons; none for a control of its own.
  std::vector<TWinControl*> GroupOf(const TWinControl* Control) const;
  // The next (or previous) of Controls after From, round the end.
  static void FocusNext(const std::vector<TWinControl*>& Controls, const TWinControl* From, bool Forward);
  void PressReturn();
  void PressEscape();
  // Keeps the whole dialog on its monitor's work area: moved into it, and
  // no taller than it (see LayoutVertically).
  void KeepOnWorkArea();
  // The work area of the monitor the dialog stands on or, not shown yet,
  // opens on.
  TRect WorkArea() const;
  // The tallest client area of a window the work area holds.
  int TallestClientHeight() const;
  // The room of the frame round the form its bounds do not count, by side.
  TRect UncountedFrame() const;
  // Where the form's bounds may lie for the form and its frame to lie on
  // the work area.
  TRect WorkAreaWithin() const;
  void BuildExpandButton();
  // Sized to its box and caption, which is what the dialog's width makes
  // room for; PadVerification then adds the room to click beside the
  // caption, short of the push buttons that start at ButtonsLeft.
  void BuildVerification();
  void PadVerification(int ButtonsLeft);
  void BuildMainIcon();
  void BuildFooterIcon();
  // Shows the icon the value names (an id, or with UseHandle a TIcon*) in
  // Image at Size, or hides the image.
  void BuildIcon(TImage* Image, LPARAM Value, bool UseHandle, int Size, const char* ShieldName);
  void BuildFooter();
  void PlaceExpandedInformation();
  void LayoutHorizontally();
  void LayoutChoices();
  void LayoutFooters();
  void LayoutFooterText();
  void LayoutVertically();
  void LayoutTexts(int TextLeft, int TextWidth);
  // The controls the vertical layout placed that scroll under the bottom
  // panel: those above it, and while the dialog scrolls, the panels below it.
  std::vector<TControl*> ScrolledControls() const;
  // The panels below the bottom panel the vertical layout placed.
  std::vector<TControl*> PlacedFooters() const;
  // Gives the texts and choices the room beside the scroll bar, or takes it
  // back, and lays the dialog out anew at those widths; false when the room
  // stays as it was.
  bool TakeScrollRoom(bool Scrolling);
  // Measures the texts anew at the widths they were given.
  void RewrapTexts();
  // The vertical layout's runs, each stopping as a resize handler frees the
  // dialog: they stack the parts from the top, each answering the bottom of
  // its last part, and size the dialog to the parts ending at Bottom,
  // scrolling them within the work area.
  int StackTextsAndChoices();
  int StackBottomPanel(int Top);
  int StackFooters(int Top);
  void FitToWorkArea(int Bottom);
  // The panels below the bottom panel join the scrolled part after the
  // texts and choices, and the bottom panel stands at the foot, on the
  // frame's last row.
  void KeepButtonsAtFoot(int Tallest);
  // Moves the scrolled controls up by the scroll offset, kept within Hidden
  // (how much of them the bottom panel and the foot cover), and shows the
  // scroll bar and the frame's edges over them for it.
  void PlaceScrolledPart(int Hidden);
  void PlaceScrollBar(TScrollBar* Bar);
  // A row of the frame over the scrolled part: the top one, or the foot.
  TPanel* NewFrameEdge(bool AtFoot);
  void PlaceFrameEdge(TPanel* Edge, bool AtFoot);
  void ScrollTo(int Offset);
  // Scrolls by turns of the wheel (down when positive); false while
  // nothing scrolls.
  bool ScrollByWheel(int Turns);
  // The panels and the scroll bar over the scrolled controls, raised only
  // where one of those was made after them.
  void KeepOverScrolledPart();
  // The right edge of the expand button and the verification box, where
  // shown (0 for neither): they share the push buttons' rows.
  int CheckControlsRight() const;
  // Points the record at the held copies of its texts, button arrays and
  // custom icons.
  void PointAtHeldCopies();
  void HoldText(const char* TSDCTaskDialogConfig::*Field, const char* Text);
  // The record's value for an element's icon: a custom icon (the record's
  // flags tell, fixed at the run's start or navigation) is copied now and
  // the value points at the copy; a stock id is kept as it is.
  void HoldIcon(WPARAM Element, LPARAM Value);
  void SetElementText(WPARAM Element, const char* Text);
  // Hides the built buttons and keeps them until the next navigation.
  void DiscardButtons();
  void LinkClick(TObject* Sender, const String& Href);
  void VerificationClick(TObject* Sender);
  TControl* FindById(const std::vector<TControl*>& Controls, int Id) const;
  // The custom buttons (or command links), then the common buttons.
  std::vector<TControl*> PushButtonsAndLinks() const;
  bool ObeyTaskDialogMessage(TMessage& Message);
  void ForgetCallback();
  // The build in progress, or the last one: what every step of a build or
  // a layout guards, as a handler it calls out to (a notice, a click, a
  // resize) may free the dialog, or build it anew, whose build then made
  // the page this one was making. Read before a step calls out, never
  // after. A dialog being freed has no build: its runs are over, or gone.
  const TObject* ThisBuild() const {
    return ComponentState().Contains(TComponentStateFlag::csDestroying) ? TRuns::Ended() : FBuilds.Current();
  }

  // What FConfig points at: its texts (one per text field of the record),
  // its buttons and radio buttons with their captions, and its custom icons
  // by element (none for a stock icon or a null one).
  struct THeldRecord {
    std::vector<String> Texts;
    std::vector<String> ButtonCaptions, RadioCaptions;
    std::vector<TSDCTaskDialogButton> Buttons, RadioButtons;
    std::unique_ptr<TIcon> Icons[2];
  };

  TSDCTaskDialogConfig FConfig;
  THeldRecord FHeld;
  int FTextLeft = Margin;
  int FTextWidth = 0;
  // The height the push buttons' rows below the first add to the bottom panel.
  int FExtraRowsHeight = 0;
  // How far the controls above the bottom panel are scrolled, and the room
  // the scroll bar takes from the command links and radio buttons beside it
  // (0 while it is hidden).
  int FScrollOffset = 0;
  int FScrollRoom = 0;
  // How much of the scrolled part the bottom panel and the foot cover (0
  // while nothing scrolls).
  int FScrollHidden = 0;
  bool FPlacingScrollBar = false;
  std::uint32_t FStartTick = 0;
  int FPressedId = IDCANCEL;
  // The id of the button whose click closed the dialog last.
  std::optional<int> FClosingId;
  bool FCallbackGone = false;
  // A build a handler interrupted with another one (a navigation) sees its
  // run over and stops, as does every layout of the page it was making.
  TRuns FBuilds;
  // The builds of the main and the footer image: an icon changed while its
  // image is built (by a handler of the image) is the one shown.
  TRuns FIconBuilds[2];

  // The controls the dialog builds, owned and freed by it; handed out to
  // callers, who may free them (a panel takes its controls along): a part
  // read after that is made again, and a built button is gone from its list.
  TOwnedPart<TImage> FMainImage;
  TOwnedPart<TSDCProgressBar> FProgressBar;
  TOwnedPart<TSDCTaskLinkLabel> FMainInstruction;
  TOwnedPart<TSDCTaskLinkLabel> FContent;
  TOwnedPart<TPanel> FBottomPanel;
  TOwnedPart<TSDCCheckBox> FVerification;
  TOwnedPart<TSDCCollapseButton> FExpandButton;
  TOwnedPart<TPanel> FFooterPanel;
  TOwnedPart<TSDCTaskLinkLabel> FFooterLabel;
  TOwnedPart<TImage> FFooterImage;
  TOwnedPart<TPanel> FExpandedPanel;
  TOwnedPart<TSDCTaskLinkLabel> FExpandedLabel;
  TOwnedPart<TSDCHiTimer> FTimer;
  TOwnedPart<TScrollBar> FScrollBar;
  // The frame's top and bottom rows over the scrolled part, which would
  // show through them.
  TOwnedPart<TPanel> FFrameTop, FFrameFoot;

  template <class T>
  using TBuilt = std::vector<TWeakRef<T>>;
  template <class T>
  static std::vector<T*> LivingOf(const TBuilt<T>& Built) {
    std::vector<T*> living;
    for (T* control : Built)
      if (control) living.push_back(control);
    return living;
  }
  template <class T>
  static std::vector<TControl*> AsControls(const std::vector<T*>& Controls) {
    return {Controls.begin(), Controls.end()};
  }
  // Makes a button, link or radio button of that id with its click, listed
  // in Built first or last.
  template <class T, class TListed>
  T* NewBuilt(TBuilt<TListed>& Built, bool First, int Id);
  TBuilt<TWinControl> FCustomButtons;
  TBuilt<TSDCButton> FCommonButtons;
  TBuilt<TSDCRadioButton> FRadioButtons;
  TBuilt<TControl> FDiscarded;
};

// Shows the dialog the record describes and waits until it closes; writes
// the pressed button, the selected radio button and the verification state
// to the outputs given (each may be null). S_OK, or E_FAIL without a record.
int EmulatedTaskDialogIndirect(const TSDCTaskDialogConfig* Config, int* Button, int* RadioButton,
                               bool* VerificationFlagChecked);
// The short form: title, texts, common buttons and main icon only.
int EmulatedTaskDialog(HWND Parent, const char* WindowTitle, const char* MainInstruction, const char* Content,
                       unsigned CommonButtons, LPARAM Icon, int* Button);
