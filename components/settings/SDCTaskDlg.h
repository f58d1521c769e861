#pragma once
// The task dialog component: every message that needs an answer or more than
// a line of text. It keeps a task dialog record current as its properties
// change, shows the dialog through the process-wide entry point, turns the
// dialog's notifications into its events, and changes an open dialog through
// the task dialog messages.

#include <cstdint>
#include <functional>
#include <vector>

#include "components/settings/SDCCustomComponent.h"
#include "components/settings/SDCTaskDialogConfig.h"
#include "framework/core/EnumSet.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Bitmaps.h"

enum TSDCTaskDlgIcon { tdiBlank, tdiWarning, tdiQuestion, tdiError, tdiInformation, tdiBlankAgain, tdiShield };
enum TSDCTaskDialogCommonButton { tdcbOk, tdcbYes, tdcbNo, tdcbCancel, tdcbRetry, tdcbClose };
using TSDCTaskDialogCommonButtons = TEnumSet<TSDCTaskDialogCommonButton>;
// Value number i stands for the record's flag 1 << i.
enum TSDCTaskDialogFlag {
  tdfEnableHyperlinks, tdfUseHiconMain, tdfUseHiconFooter, tdfAllowDialogCancellation, tdfUseCommandLinks,
  tdfUseCommandLinksNoIcon, tdfExpandFooterArea, tdfExpandedByDefault, tdfVerificationFlagChecked,
  tdfShowProgressBar, tdfShowMarqueeProgressBar, tdfCallbackTimer, tdfPositionRelativeToWindow, tdfRtlLayout,
  tdfNoDefaultRadioButton, tdfCanBeMinimized
};
using TSDCTaskDialogFlags = TEnumSet<TSDCTaskDialogFlag>;
enum TSDCTaskDlgProgressState { tdpsNormal, tdpsError, tdsPaused };

using TSDCOnTaskDialogHyperlink = std::function<void(TObject* Sender, const String& AHref)>;
using TSDCOnTaskDialogTimer = std::function<void(TObject* Sender, std::uint32_t ATickCount)>;
using TSDCOnTaskDialogChecked = std::function<void(TObject* Sender, bool AState)>;
using TSDCOnTaskDialogButtonClick = std::function<void(TObject* Sender, bool& ANoCloseDialog)>;
using TSDCOnTaskDialogCommonButtonClick =
    std::function<void(TObject* Sender, TSDCTaskDialogCommonButton AButtonId, bool& ANoCloseDialog)>;

// The process-wide entry points: on this system always the emulated dialog.
using TSDCTaskDialogIndirectProc = int (*)(const TSDCTaskDialogConfig* Config, int* Button, int* RadioButton,
                                           bool* VerificationFlagChecked);
using TSDCTaskDialogProc = int (*)(HWND Parent, const char* WindowTitle, const char* MainInstruction,
                                   const char* Content, unsigned CommonButtons, LPARAM Icon, int* Button);
extern TSDCTaskDialogIndirectProc TaskDialogIndirect;
extern TSDCTaskDialogProc TaskDialog;

class TSDCTaskDialog;

class TSDCTaskDlgBaseButton : public TCollectionItem {
  VORNAXIS_CLASS_INFO

public:
  TSDCTaskDlgBaseButton(TCollection* ACollection, int FirstId);

  // The id the dialog reports for this item.
  int ButtonId() const { return FButtonId; }
  void SetButtonId(int Value) { FButtonId = Value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  bool Enabled() const { return FEnabled; }
  // Stores and tells an open dialog.
  virtual void SetEnabled(bool Value);
  // Whether the dialog's default (radio) button id is this item's id.
  virtual bool GetIsDefault() const;
  bool IsDefault() const { return GetIsDefault(); }
  virtual void SetIsDefault(bool Value);
  // Sends an open dialog this item's live state.
  virtual void ApplyToDialog();
  // Asks an open dialog to click this item.
  virtual void Click();

  void AssignFrom(const TPersistent* Source) override;

protected:
  // The dialog the collection belongs to (null for a free collection).
  TSDCTaskDialog* Dialog() const;
  // The dialog's default id this kind of item follows (0 without a dialog).
  virtual int DialogDefaultId() const = 0;
  virtual void SetDialogDefaultId(int Value) const = 0;
  virtual unsigned ClickMessage() const = 0;
  virtual unsigned EnableMessage() const = 0;

private:
  int FButtonId = 0;
  String FCaption;
  bool FEnabled = true;
};

class TSDCTaskDlgButton : public TSDCTaskDlgBaseButton {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCTaskDlgButton(TCollection* ACollection) : TSDCTaskDlgBaseButton(ACollection, 200) {}

  // The dialog shows the elevation shield on the button.
  bool IsElevationButton() const { return FIsElevationButton; }
  void SetIsElevationButton(bool Value);
  void ApplyToDialog() override;
  void AssignFrom(const TPersistent* Source) override;

  TSDCOnTaskDialogButtonClick OnClick;
  // Fires OnClick with the dialog component as sender.
  virtual void DoClick(bool& ANoCloseDialog);

protected:
  int DialogDefaultId() const override;
  void SetDialogDefaultId(int Value) const override;
  unsigned ClickMessage() const override { return TDM_CLICK_BUTTON; }
  unsigned EnableMessage() const override { return TDM_ENABLE_BUTTON; }

private:
  bool FIsElevationButton = false;
};

class TSDCTaskDlgRadioButton : public TSDCTaskDlgBaseButton {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCTaskDlgRadioButton(TCollection* ACollection) : TSDCTaskDlgBaseButton(ACollection, 300) {}
  void AssignFrom(const TPersistent* Source) override;

  TNotifyEvent OnClick;
  virtual void DoClick();

protected:
  int DialogDefaultId() const override;
  void SetDialogDefaultId(int Value) const override;
  unsigned ClickMessage() const override { return TDM_CLICK_RADIO_BUTTON; }
  unsigned EnableMessage() const override { return TDM_ENABLE_RADIO_BUTTON; }
};

// The buttons or the radio buttons of a task dialog, in the order shown.
class TSDCTaskDlgButtons : public TCollection {
public:
  TSDCTaskDlgButtons(TSDCTaskDialog* ADialog, TItemFactory AFactory);
  TSDCTaskDlgBaseButton* Items(int Index) const { return static_cast<TSDCTaskDlgBaseButton*>(TCollection::Items(Index)); }
  TSDCTaskDlgBaseButton* Add() { return static_cast<TSDCTaskDlgBaseButton*>(TCollection::Add()); }
  // Null once the dialog is gone.
  TSDCTaskDialog* Dialog() const { return FDialog; }
  // The items as they stand now, in order.
  std::vector<TSDCTaskDlgBaseButton*> ItemList() const;

protected:
  TPersistent* GetOwner() const override;

private:
  // The dialog whose part this is; a caller may make a collection for a
  // dialog and keep it after the dialog went.
  TWeakRef<TSDCTaskDialog> FDialog;
};

class TSDCTaskDlgControl : public TPersistent {
public:
  explicit TSDCTaskDlgControl(TSDCTaskDialog* ADialog);
  // Sends an open dialog the settings.
  virtual void ApplyToDialog() = 0;

protected:
  // Sends a message to the owner's open dialog.
  void Send(unsigned Msg, WPARAM WParam, LPARAM LParam) const;

private:
  // The dialog whose part this is; a caller may make settings for a dialog
  // and keep them after the dialog went.
  TWeakRef<TSDCTaskDialog> FDialog;
};

class TSDCTaskProgressBar : public TSDCTaskDlgControl {
  VORNAXIS_CLASS_INFO

public:
  using TSDCTaskDlgControl::TSDCTaskDlgControl;

  bool Marquee() const { return FMarquee; }
  void SetMarquee(bool Value);
  int MarqueSpeed() const { return FMarqueSpeed; }
  void SetMarqueSpeed(int Value);
  TSDCTaskDlgProgressState State() const { return FState; }
  void SetState(TSDCTaskDlgProgressState Value);
  int Min() const { return FMin; }
  void SetMin(int Value);
  int Max() const { return FMax; }
  void SetMax(int Value);
  int Position() const { return FPosition; }
  void SetPosition(int Value);

  void AssignFrom(const TPersistent* Source) override;
  // The marquee, the range, the position and the state, in this order.
  void ApplyToDialog() override;

private:
  void SendMarquee() const;
  void SendRange() const;
  void SendState() const;

  bool FMarquee = false;
  int FMarqueSpeed = 0;
  TSDCTaskDlgProgressState FState = tdpsNormal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
};

class TSDCTaskDialog : public TSDCCustomComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCTaskDialog(TComponent* AOwner);
  ~TSDCTaskDialog() override;

  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value);
  const String& MainInstruction() const { return FMainInstruction; }
  void SetMainInstruction(const String& Value);
  // Empty: no verification check box.
  const String& VerificationText() const { return FVerificationText; }
  void SetVerificationText(const String& Value);
  const String& ExpandedInformation() const { return FExpandedInformation; }
  void SetExpandedInformation(const String& Value);
  const String& ExpandedControlText() const { return FExpandedControlText; }
  void SetExpandedControlText(const String& Value);
  const String& CollapsedControlText() const { return FCollapsedControlText; }
  void SetCollapsedControlText(const String& Value);
  const String& FooterText() const { return FFooterText; }
  void SetFooterText(const String& Value);
  const String& Content() const { return FContent; }
  void SetContent(const String& Value);
  TSDCTaskDlgIcon MainIcon() const { return FMainIcon; }
  // Ignored while tdfUseHiconMain is in Flags.
  void SetMainIcon(TSDCTaskDlgIcon Value);
  TIcon* CustomMainIcon() const { return FCustomMainIcon; }
  void SetCustomMainIcon(const TIcon* Value);
  TSDCTaskDlgIcon FooterIcon() const { return FFooterIcon; }
  void SetFooterIcon(TSDCTaskDlgIcon Value);
  TIcon* CustomFooterIcon() const { return FCustomFooterIcon; }
  void SetCustomFooterIcon(const TIcon* Value);
  // Takes effect at the next run.
  TSDCTaskDialogFlags Flags() const { return FFlags; }
  void SetFlags(TSDCTaskDialogFlags Value);
  TSDCTaskProgressBar* ProgressBar() const { return FProgressBar; }
  void SetProgressBar(const TSDCTaskProgressBar* Value) { FProgressBar->Assign(Value); }
  TSDCTaskDlgButtons* RadioButtons() const { return FRadioButtons; }
  void SetRadioButtons(const TSDCTaskDlgButtons* Value) { FRadioButtons->Assign(Value); }
  TSDCTaskDlgButtons* Buttons() const { return FButtons; }
  void SetButtons(const TSDCTaskDlgButtons* Value) { FButtons->Assign(Value); }
  TSDCTaskDialogCommonButtons CommonButtons() const { return FCommonButtons; }
  void SetCommonButtons(TSDCTaskDialogCommonButtons Value);
  // The dialog's width; 0 lets the dialog choose.
  int Width() const { return static_cast<int>(FConfig.Width); }
  void SetWidth(int Value) { FConfig.Width = static_cast<unsigned>(Value); }

  // The dialog's default button and default radio button ids.
  int DefaultButton() const { return FConfig.DefaultButton; }
  void SetDefaultButton(int Value) { FConfig.DefaultButton = Value; }
  int DefaultRadioButton() const { return FConfig.DefaultRadioButton; }
  void SetDefaultRadioButton(int Value) { FConfig.DefaultRadioButton = Value; }

  // Shows the dialog over the owner's window; see ExecuteFor.
  bool Execute();
  // Shows the dialog modally; false when it could not be shown or Cancel
  // (id 2) closed it. The three results stay until the next run.
  bool ExecuteFor(HWND Parent);
  int PressedButton() const { return FPressedButton; }
  int SelectedRadioButton() const { return FSelectedRadioButton; }
  bool VerificationChecked() const { return FVerificationChecked; }
  // The record as the next run would pass it (texts, icons, buttons, common
  // buttons), made again from the live settings at each read: a caller may
  // free the custom icons or a button while a record read before points at
  // them. A read stays good until the next one.
  const TSDCTaskDialogConfig& Config() const;

  // Sends a task dialog message to the open dialog; -1 when none is open
  // (a handler may have freed the dialog's window).
  LRESULT SendToDialog(unsigned Msg, WPARAM WParam, LPARAM LParam) const;
  bool DialogOpen() const { return FDialogWindow.Get() != nullptr; }

  void AssignFrom(const TPersistent* Source) override;

  TNotifyEvent OnCreated;
  TNotifyEvent OnHelp;
  TNotifyEvent OnNavigated;
  TNotifyEvent OnDestroyed;
  TNotifyEvent OnDialogConstructed;
  TSDCOnTaskDialogHyperlink OnHyperlink;
  TSDCOnTaskDialogTimer OnTimer;
  TSDCOnTaskDialogChecked OnVerificationClicked;
  TSDCOnTaskDialogChecked OnExpandoButtonClicked;
  TSDCOnTaskDialogCommonButtonClick OnCommonButtonClick;

protected:
  friend class TSDCTaskDlgButton;
  friend class TSDCTaskDlgRadioButton;
  virtual bool DoButtonClicked(int AButtonId);
  virtual void DoCreated();
  virtual void DoRadioButtonClicked(int AButtonId);
  virtual void DoHyperlinkClicked(const String& AHref);
  virtual void DoNavigated();
  virtual void DoTimer(std::uint32_t ATickCount);
  virtual void DoDestroyed();
  virtual void DoDialogConstructed();
  virtual void DoVerificationClicked(bool AState);
  virtual void DoHelp();
  virtual void DoExpandoButtonClicked(bool AState);
  virtual void DoCommonButtonClick(TSDCTaskDialogCommonButton AButton, bool& ANoCloseDialog);

private:
  // The record's callback; RefData is the component.
  static int Callback(HWND Window, unsigned Notification, WPARAM WParam, LPARAM LParam, std::intptr_t RefData);
  int Dispatch(unsigned Notification, WPARAM WParam, LPARAM LParam);
  // The window notifying is the open dialog, told when the component goes; a
  // new one is the innermost run's.
  void RecordDialogWindow(HWND Window);
  // Stores a text, points the record at it and tells an open dialog.
  void SetElementText(String& Field, const String& Value, const char*& ConfigText, WPARAM Element);
  void SetText(String& Field, const String& Value, const char*& ConfigText);
  void UpdateFlags();
  // The record's value for an icon: the custom icon while UseCustom is in
  // the flags, else the stock one.
  LPARAM IconValue(TSDCTaskDialogFlag UseCustom, const TOwnedPart<TIcon>& Custom, TSDCTaskDlgIcon Stock) const;
  // Stores a stock icon unless the custom one is used, and tells an open dialog.
  void SetStockIcon(TSDCTaskDlgIcon& Field, TSDCTaskDlgIcon Value, TSDCTaskDialogFlag UseCustom, WPARAM Element);
  // Copies the icon; while it is used, tells an open dialog.
  void SetCustomIcon(TIcon& Owned, const TIcon* Value, TSDCTaskDialogFlag UseCustom, WPARAM Element);
  // Tells an open dialog the icon of an element, a custom icon or a stock
  // id, only when the dialog reads that kind: a value of the other kind would
  // be misread (an id taken for an icon).
  void SendIcon(WPARAM Element, TSDCTaskDialogFlag UseCustom, bool Custom, LPARAM Value) const;
  // Whether the open dialog reads the element's icon as a custom one: by the
  // flags its run began with (or its page was navigated to), not by Flags,
  // whose changes count at the next run.
  bool OpenDialogUsesCustom(TSDCTaskDialogFlag UseCustom) const;
  // The progress bar, then every button and radio button, tell an open dialog
  // their settings.
  void ApplyLiveSettings();

  // The settings the record holds; Config() adds the icons and the buttons.
  TSDCTaskDialogConfig FConfig;
  // The last record read, with copies of the button captions it points at.
  struct THeldButtons {
    std::vector<String> Captions;
    std::vector<TSDCTaskDialogButton> Entries;
  };
  mutable TSDCTaskDialogConfig FRecord;
  mutable THeldButtons FHeldButtons, FHeldRadioButtons;
  String FTitle;
  String FMainInstruction;
  String FVerificationText;
  String FExpandedInformation;
  String FExpandedControlText;
  String FCollapsedControlText;
  String FFooterText;
  String FContent;
  TSDCTaskDlgIcon FMainIcon = tdiBlank;
  TSDCTaskDlgIcon FFooterIcon = tdiBlank;
  TSDCTaskDialogFlags FFlags;
  TSDCTaskDialogCommonButtons FCommonButtons;
  // Made and freed by the component and handed out to callers, who may free
  // them: one read after that is made again, with its defaults.
  TOwnedPart<TIcon> FCustomMainIcon;
  TOwnedPart<TIcon> FCustomFooterIcon;
  TOwnedPart<TSDCTaskProgressBar> FProgressBar;
  TOwnedPart<TSDCTaskDlgButtons> FRadioButtons;
  TOwnedPart<TSDCTaskDlgButtons> FButtons;
  // The dialog's window, held through its form: a handler may free the form
  // while the dialog is open, and the link then reads null.
  TWeakRef<TWinControl> FDialogWindow;
  // The window of each run in progress, innermost last (unknown until its
  // first notification): a handler may run the dialog again while it is
  // open, and the outer dialog is open again when the inner run ends.
  struct TRunWindow {
    bool Known = false;
    TWeakRef<TWinControl> Window;
  };
  std::vector<TRunWindow> FRunWindows;
  // Every dialog window that called the component back and is still there:
  // each holds the component in its record (its own run's, or one a handler
  // turned it to) and must hear that the component went.
  std::vector<TWeakRef<TWinControl>> FCallers;
  int FPressedButton = 0;
  int FSelectedRadioButton = 0;
  bool FVerificationChecked = false;
};
