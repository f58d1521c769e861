#pragma once
// What a task dialog is made of, as one record: the texts, icons, buttons,
// flags and the callback that hears the dialog's notifications; the messages
// that change an open dialog; and the ids it reports. The task dialog
// component fills the record and the emulated dialog shows it.

#include <cstdint>

#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Messages.h"

constexpr int E_FAIL = static_cast<int>(0x80004005u);
constexpr int IDCLOSE = 8;

// Flags (TSDCTaskDialogConfig::Flags).
constexpr unsigned TDF_ENABLE_HYPERLINKS = 0x0001;
constexpr unsigned TDF_USE_HICON_MAIN = 0x0002;
constexpr unsigned TDF_USE_HICON_FOOTER = 0x0004;
constexpr unsigned TDF_ALLOW_DIALOG_CANCELLATION = 0x0008;
constexpr unsigned TDF_USE_COMMAND_LINKS = 0x0010;
constexpr unsigned TDF_USE_COMMAND_LINKS_NO_ICON = 0x0020;
constexpr unsigned TDF_EXPAND_FOOTER_AREA = 0x0040;
constexpr unsigned TDF_EXPANDED_BY_DEFAULT = 0x0080;
constexpr unsigned TDF_VERIFICATION_FLAG_CHECKED = 0x0100;
constexpr unsigned TDF_SHOW_PROGRESS_BAR = 0x0200;
constexpr unsigned TDF_SHOW_MARQUEE_PROGRESS_BAR = 0x0400;
constexpr unsigned TDF_CALLBACK_TIMER = 0x0800;
constexpr unsigned TDF_POSITION_RELATIVE_TO_WINDOW = 0x1000;
constexpr unsigned TDF_RTL_LAYOUT = 0x2000;
constexpr unsigned TDF_NO_DEFAULT_RADIO_BUTTON = 0x4000;
constexpr unsigned TDF_CAN_BE_MINIMIZED = 0x8000;

// Common buttons (TSDCTaskDialogConfig::CommonButtons).
constexpr unsigned TDCBF_OK_BUTTON = 0x01;
constexpr unsigned TDCBF_YES_BUTTON = 0x02;
constexpr unsigned TDCBF_NO_BUTTON = 0x04;
constexpr unsigned TDCBF_CANCEL_BUTTON = 0x08;
constexpr unsigned TDCBF_RETRY_BUTTON = 0x10;
constexpr unsigned TDCBF_CLOSE_BUTTON = 0x20;

// Stock icons: the ids a main or footer icon may name.
constexpr LPARAM TD_ICON_BLANK = 100;
constexpr LPARAM TD_ICON_WARNING = 101;
constexpr LPARAM TD_ICON_QUESTION = 102;
constexpr LPARAM TD_ICON_ERROR = 103;
constexpr LPARAM TD_ICON_INFORMATION = 104;
constexpr LPARAM TD_ICON_BLANK_AGAIN = 105;
constexpr LPARAM TD_ICON_SHIELD = 106;

// Messages to an open dialog.
constexpr unsigned TDM_NAVIGATE_PAGE = WM_USER + 101;
constexpr unsigned TDM_CLICK_BUTTON = WM_USER + 102;
constexpr unsigned TDM_SET_MARQUEE_PROGRESS_BAR = WM_USER + 103;
constexpr unsigned TDM_SET_PROGRESS_BAR_STATE = WM_USER + 104;
constexpr unsigned TDM_SET_PROGRESS_BAR_RANGE = WM_USER + 105;
constexpr unsigned TDM_SET_PROGRESS_BAR_POS = WM_USER + 106;
constexpr unsigned TDM_SET_PROGRESS_BAR_MARQUEE = WM_USER + 107;
constexpr unsigned TDM_SET_ELEMENT_TEXT = WM_USER + 108;
constexpr unsigned TDM_CLICK_RADIO_BUTTON = WM_USER + 110;
constexpr unsigned TDM_ENABLE_BUTTON = WM_USER + 111;
constexpr unsigned TDM_ENABLE_RADIO_BUTTON = WM_USER + 112;
constexpr unsigned TDM_CLICK_VERIFICATION = WM_USER + 113;
constexpr unsigned TDM_UPDATE_ELEMENT_TEXT = WM_USER + 114;
constexpr unsigned TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE = WM_USER + 115;
constexpr unsigned TDM_UPDATE_ICON = WM_USER + 116;
// Ours, not one of the platform's task dialog messages: what the record's
// callback answers for is gone (a handler freed the component that showed
// the dialog); lParam is the reference data that went. A dialog whose record
// holds that data forgets the callback and every icon handle of the record,
// sends no more notifications and closes as if cancelled; one a handler
// turned to another record keeps its callback.
constexpr unsigned TDM_CALLBACK_GONE = WM_USER + 150;

// The elements of TDM_SET_ELEMENT_TEXT and TDM_UPDATE_ICON.
constexpr WPARAM TDE_CONTENT = 0;
constexpr WPARAM TDE_EXPANDED_INFORMATION = 1;
constexpr WPARAM TDE_FOOTER = 2;
constexpr WPARAM TDE_MAIN_INSTRUCTION = 3;
constexpr WPARAM TDIE_ICON_MAIN = 0;
constexpr WPARAM TDIE_ICON_FOOTER = 1;

// Notifications to the callback.
constexpr unsigned TDN_CREATED = 0;
constexpr unsigned TDN_NAVIGATED = 1;
constexpr unsigned TDN_BUTTON_CLICKED = 2;
constexpr unsigned TDN_HYPERLINK_CLICKED = 3;
constexpr unsigned TDN_TIMER = 4;
constexpr unsigned TDN_DESTROYED = 5;
constexpr unsigned TDN_RADIO_BUTTON_CLICKED = 6;
constexpr unsigned TDN_DIALOG_CONSTRUCTED = 7;
constexpr unsigned TDN_VERIFICATION_CLICKED = 8;
constexpr unsigned TDN_HELP = 9;
constexpr unsigned TDN_EXPANDO_BUTTON_CLICKED = 10;

// A custom or radio button: its id and its caption (UTF-8).
struct TSDCTaskDialogButton {
  int ButtonID = 0;
  const char* ButtonText = nullptr;
};

// Answers a notification; RefData is the record's CallbackData. For
// TDN_BUTTON_CLICKED a non-zero answer keeps the dialog open.
using TSDCTaskDialogCallback = int (*)(HWND Window, unsigned Notification, WPARAM WParam, LPARAM LParam,
                                       std::intptr_t RefData);

// Texts are UTF-8; a null text is no text. An icon is a stock icon id, or,
// with its TDF_USE_HICON_... flag, a TIcon* cast to LPARAM.
struct TSDCTaskDialogConfig {
  unsigned Size = sizeof(TSDCTaskDialogConfig);
  HWND Parent = nullptr;
  unsigned Flags = 0;
  unsigned CommonButtons = 0;
  const char* WindowTitle = nullptr;
  LPARAM MainIcon = 0;
  const char* MainInstruction = nullptr;
  const char* Content = nullptr;
  unsigned ButtonCount = 0;
  const TSDCTaskDialogButton* Buttons = nullptr;
  int DefaultButton = 0;
  unsigned RadioButtonCount = 0;
  const TSDCTaskDialogButton* RadioButtons = nullptr;
  int DefaultRadioButton = 0;
  const char* VerificationText = nullptr;
  const char* ExpandedInformation = nullptr;
  const char* ExpandedControlText = nullptr;
  const char* CollapsedControlText = nullptr;
  LPARAM FooterIcon = 0;
  const char* Footer = nullptr;
  TSDCTaskDialogCallback Callback = nullptr;
  std::intptr_t CallbackData = 0;
  // The dialog's outer width in pixels; 0 lets the dialog choose.
  unsigned Width = 0;
};
