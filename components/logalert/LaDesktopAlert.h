#pragma once
// The desktop alert: a non-visual dialog component that pops up a small
// topmost window with a picture, a bold header and a message at one of 21
// places on the desktop or on a form, animates it in, keeps it up for a
// display time and animates it out again. The windows of several alerts line
// up through an alert stack from a corner of the work area.

#include <vector>

#include "components/logalert/LaBaseDlg.h"
#include "components/logalert/LaComponentBase.h"
#include "components/logalert/LaDesktopAlertForm.h"
#include "components/logalert/LaDesktopAlertStyles.h"
#include "framework/core/EnumSet.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/TypInfo.h"

enum class TLaAlertStyle { asFade, asCenterGrow };
enum class TLaDesktopAlertOption { daoCanClick, daoCanMove, daoCanMoveAnywhere, daoCanClose };
using TLaDesktopAlertOptions = TEnumSet<TLaDesktopAlertOption>;
enum class TLaDesktopAlertPosition {
  dapTopLeft, dapTopRight, dapBottomLeft, dapBottomRight, dapCustom, dapDesktopCenter, dapMainFormCenter,
  dapOwnerFormCenter, dapActiveFormCenter, dapMainFormTopLeft, dapMainFormTopRight, dapMainFormBottomLeft,
  dapMainFormBottomRight, dapOwnerFormTopLeft, dapOwnerFormTopRight, dapOwnerFormBottomLeft,
  dapOwnerFormBottomRight, dapActiveFormTopLeft, dapActiveFormTopRight, dapActiveFormBottomLeft,
  dapActiveFormBottomRight
};

// The default size of an alert window.
constexpr int LaAlertDefaultWidth = 329, LaAlertDefaultHeight = 76;

// The names of the positions, as forms store them.
const TEnumNames& DesktopAlertPositionNames();

// A property group that reports its changes through one notification.
class TLaDesktopAlertChangePersistent : public TPersistent {
public:
  TNotifyEvent OnChange;

protected:
  void Changed() { Fire(OnChange, this); }
  // Stores a new value and reports it; the same value reports nothing.
  template <class T>
  void Change(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
};

class TLaDesktopAlertColors : public TLaDesktopAlertChangePersistent {
  VORNAXIS_CLASS_INFO

public:
  TColor Frame() const { return FFrame; }
  void SetFrame(TColor Value) { Change(FFrame, Value); }
  TColor WindowFrom() const { return FWindowFrom; }
  void SetWindowFrom(TColor Value) { Change(FWindowFrom, Value); }
  TColor WindowTo() const { return FWindowTo; }
  void SetWindowTo(TColor Value) { Change(FWindowTo, Value); }
  TColor CaptionFrom() const { return FCaptionFrom; }
  void SetCaptionFrom(TColor Value) { Change(FCaptionFrom, Value); }
  TColor CaptionTo() const { return FCaptionTo; }
  void SetCaptionTo(TColor Value) { Change(FCaptionTo, Value); }
  void AssignFrom(const TPersistent* Source) override;

private:
  TColor FFrame = 9711616;
  TColor FWindowFrom = 16771022;
  TColor FWindowTo = 15181435;
  TColor FCaptionFrom = 14059090;
  TColor FCaptionTo = 9715984;
};

class TLaDesktopAlertLocation : public TLaDesktopAlertChangePersistent {
  VORNAXIS_CLASS_INFO

public:
  TLaDesktopAlertPosition Position() const { return FPosition; }
  // Reports every assignment, also of the same value.
  void SetPosition(TLaDesktopAlertPosition Value);
  int Top() const { return FTop; }
  void SetTop(int Value) { Change(FTop, Value); }
  int Left() const { return FLeft; }
  void SetLeft(int Value) { Change(FLeft, Value); }
  // 0: the default size.
  int Width() const { return FWidth; }
  void SetWidth(int Value) { Change(FWidth, Value); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { Change(FHeight, Value); }
  bool AlwaysResetPosition() const { return FAlwaysResetPosition; }
  void SetAlwaysResetPosition(bool Value) { FAlwaysResetPosition = Value; }

private:
  TLaDesktopAlertPosition FPosition = TLaDesktopAlertPosition::dapBottomRight;
  int FTop = 0;
  int FLeft = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FAlwaysResetPosition = true;
};

class TLaDesktopAlertButtonItem : public TCollectionItem {
  VORNAXIS_CLASS_INFO

public:
  using TCollectionItem::TCollectionItem;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { FImageIndex = Value; }
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }
  void AssignFrom(const TPersistent* Source) override;

  TNotifyEvent OnClick;

private:
  int FImageIndex = -1;
  std::intptr_t FTag = 0;
};

class TLaDesktopAlertButtons : public TCollection {
public:
  explicit TLaDesktopAlertButtons(TPersistent* AOwner);
  TLaDesktopAlertButtonItem* Items(int Index) const;
  TLaDesktopAlertButtonItem* Add();
};

// Alert windows lined up from a corner of the work area; entries may be
// empty (a gap a window under the mouse keeps open).
class TLaDesktopAlertStack : public TLaComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaDesktopAlertStack(TComponent* AOwner) : TLaComponent(AOwner) {}

  TLaDesktopAlertPosition Position() const { return FPosition; }
  void SetPosition(TLaDesktopAlertPosition Value) { FPosition = Value; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TLaFormDesktopAlert* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }

  virtual void UpdatePositions();
  virtual void Add(TLaFormDesktopAlert* Window);
  virtual void Remove(TObject* Window);
  bool Holds(const TLaFormDesktopAlert* Window) const;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void RemoveAt(size_t Index);

  TLaDesktopAlertPosition FPosition = TLaDesktopAlertPosition::dapBottomRight;
  // A window being freed reads as a gap until it has left.
  std::vector<TWeakRef<TLaFormDesktopAlert>> FItems;
};

// The stack every alert without one of its own uses; made on first use.
TLaDesktopAlertStack* DesktopAlertStack();

class TLaDesktopAlert : public TLaCommonDialogP {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaDesktopAlert(TComponent* AOwner);
  ~TLaDesktopAlert() override;

  // Shows the alert; fails with EAssertionFailed once its window is gone
  // (after an AutoFree close).
  bool Execute() override;

  // The assigned stack (null: the shared one is used).
  TLaDesktopAlertStack* AlertStack() const { return FAlertStack == DesktopAlertStack() ? nullptr : FAlertStack.Get(); }
  void SetAlertStack(TLaDesktopAlertStack* Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TLaDesktopAlertButtons* Buttons() const { return FButtons; }
  void SetButtons(const TLaDesktopAlertButtons* Value) { FButtons->Assign(Value); }
  TLaDesktopAlertColors* Colors() const { return FColors; }
  void SetColors(const TLaDesktopAlertColors* Value) { FColors->Assign(Value); }
  TLaDesktopAlertLocation* Location() const { return FLocation; }
  TLaDesktopAlertOptions Options() const { return FOptions; }
  // Without daoCanMove, daoCanMoveAnywhere is dropped.
  void SetOptions(TLaDesktopAlertOptions Value);
  bool AutoFocus() const { return FAutoFocus; }
  void SetAutoFocus(bool Value) { FAutoFocus = Value; }
  // Frees the component and its window once the window closed.
  bool AutoFree() const { return FAutoFree; }
  void SetAutoFree(bool Value) { FAutoFree = Value; }
  TLaAlertStyle AlertStyle() const { return FAlertStyle; }
  // A new style brings a new handler with that style's defaults.
  void SetAlertStyle(TLaAlertStyle Value);
  TLaCustomDesktopAlertStyleHandler* StyleOptions() const { return FStyleHandler; }
  void SetStyleOptions(const TLaCustomDesktopAlertStyleHandler* Value) { FStyleHandler->Assign(Value); }

  // Forwarded to the window and its parts (EAssertionFailed once the window is gone).
  String HeaderText() const;
  void SetHeaderText(const String& Value);
  TFont* HeaderFont() const;
  String MessageText() const;
  void SetMessageText(const String& Value);
  // The message label's font.
  TFont* Font() const;
  void SetFont(const TFont* Value) { Font()->Assign(Value); }
  TPicture* Image() const;
  TPopupMenu* DropDownMenu() const;
  void SetDropDownMenu(TPopupMenu* Value);
  TNotifyEvent& OnCloseButtonClick() const;
  const String& Hint() const { return Window()->Hint(); }
  void SetHint(const String& Value) { Window()->SetHint(Value); }
  bool ShowHint() const { return Window()->ShowHint(); }
  void SetShowHint(bool Value) { Window()->SetShowHint(Value); }
  TPopupMenu* PopupMenu() const { return Window()->PopupMenu(); }
  void SetPopupMenu(TPopupMenu* Value) { Window()->SetPopupMenu(Value); }
  bool ParentFont() const { return Window()->ParentFont(); }
  void SetParentFont(bool Value) { Window()->SetParentFont(Value); }
  TBiDiMode BiDiMode() const { return Window()->BiDiMode(); }
  void SetBiDiMode(TBiDiMode Value) { Window()->SetBiDiMode(Value); }

  // The window (null once an AutoFree close released it).
  TLaFormDesktopAlert* AlertWindow() const { return FAlertWindow; }
  int UserButtonCount() const { return static_cast<int>(FUserButtons.size()); }
  TLaDesktopAlertButton* UserButtons(int Index) const { return FUserButtons.at(static_cast<size_t>(Index)); }

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMessageClick;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnShown;
  TNotifyEvent OnShowing;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TLaDesktopAlertStack* Stack() const { return FAlertStack ? FAlertStack.Get() : DesktopAlertStack(); }
  void RequireWindow() const;
  // The window, or EAssertionFailed once it is gone.
  TLaFormDesktopAlert* Window() const {
    RequireWindow();
    return FAlertWindow;
  }
  TRect ReferenceRect() const;
  TPoint Placement(const TRect& Reference, int W, int H) const;
  // A handler of the style, for the window as it is now.
  TLaCustomDesktopAlertStyleHandler* NewStyleHandler() const;
  void BindWindow();
  // Unbinds what BindWindow bound, so that the window hears nothing more of the alert.
  static void UnbindWindow(TLaFormDesktopAlert* Window);
  void CopyIntoWindow();
  void MakeUserButtons();
  // Takes the shown window down for a new showing, as a close does; one
  // whose close is being heard is not closed again.
  void TakeDownWindow(bool CloseHeard);
  bool ShowKeepingTheFocus();
  void LocationChanged();
  void WindowClosed();
  void KeepCustomPlace();
  void ReportClose();
  // Frees the alert and Window after the messages already queued.
  void ReleaseLater(TLaFormDesktopAlert* Window);
  void WindowMoved();
  void MessageClicked();

  TWeakRef<TLaDesktopAlertStack> FAlertStack;
  TWeakRef<TCustomImageList> FImages;
  // The property groups and the style handler are made and freed by the
  // alert and handed out to callers, who may free them: one read after that
  // is made again, with its defaults.
  TOwnedPart<TLaDesktopAlertButtons> FButtons;
  TOwnedPart<TLaDesktopAlertColors> FColors;
  TOwnedPart<TLaDesktopAlertLocation> FLocation;
  TLaDesktopAlertOptions FOptions;
  bool FAutoFocus = false;
  bool FAutoFree = false;
  // Counts the showings begun, which a close's handler may begin.
  unsigned FExecutions = 0;
  // Whether OnClose is running for the window's close and no showing has
  // begun since.
  bool FReportingClose = false;
  TLaAlertStyle FAlertStyle = TLaAlertStyle::asFade;
  TOwnedPart<TLaCustomDesktopAlertStyleHandler> FStyleHandler;
  // The window's buttons made for Buttons, each forgotten when it goes.
  std::vector<TWeakRef<TLaDesktopAlertButton>> FUserButtons;
  // Made and owned by the alert; forgotten when someone else frees it.
  TWeakRef<TLaFormDesktopAlert> FAlertWindow;
};
