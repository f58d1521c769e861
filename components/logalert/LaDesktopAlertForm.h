#pragma once
// The borderless pop-up window of a desktop alert: a caption strip with an
// optional drag grip, a gradient body, a picture, a bold header, a message
// that can act as a link, a close button, a drop-down menu button and a row
// of user buttons. It holds the alert up while the mouse is over it and never
// takes the focus unless asked to. Its owner is always the alert component,
// whose style handler animates it.

#include <memory>

#include "components/logalert/LaButton.h"
#include "components/logalert/LaExForms.h"
#include "components/logalert/LaLabel.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/ImageControl.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"
#include "framework/graphics/ImgList.h"

class TLaCustomDesktopAlertStyleHandler;

enum class TLaDesktopAlertButtonType {
  abtArrowLeft, abtArrowRight, abtClose, abtMaximize, abtMinimize, abtDropDown, abtDropDownChevron, abtRestore,
  abtImage
};

// The colours of an alert button's hot face.
constexpr TColor LaAlertButtonFrameColor = 6697728;
constexpr TColor LaAlertButtonHotColor = 14073525;
constexpr TColor LaAlertButtonPressedColor = 13408665;

// The small painted button of an alert: close, drop-down and user buttons.
class TLaDesktopAlertButton : public TLaCustomGraphicButton {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaDesktopAlertButton(TComponent* AOwner);
  ~TLaDesktopAlertButton() override;

  TLaDesktopAlertButtonType ToolType() const { return FToolType; }
  void SetToolType(TLaDesktopAlertButtonType Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);

  // The click event of the user-button item this button stands for.
  TNotifyEvent ItemClick;

protected:
  void Paint() override;
  void MouseEnter(TControl* Control) override;
  void MouseLeave(TControl* Control) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void PaintHotFace(TCanvas* Canvas, TRect& R);
  void PaintGlyph(TCanvas* Canvas, const TRect& R, const char* Glyph, int Size);
  void PaintChevron(TCanvas* Canvas, const TRect& R);
  void PaintImage(TCanvas* Canvas);

  TLaDesktopAlertButtonType FToolType = TLaDesktopAlertButtonType::abtClose;
  TWeakRef<TCustomImageList> FImages;
  int FImageIndex = -1;
  std::unique_ptr<TChangeLink> FImageChangeLink;
};

class TLaFormDesktopAlert : public TLaExCustomForm {
public:
  explicit TLaFormDesktopAlert(TComponent* AOwner);
  ~TLaFormDesktopAlert() override;

  // Shows the window topmost without activating it; the style handler's
  // show phase starts.
  void ShowWithoutActivation();
  bool IsOnScreen() const;
  // Moves the window unless it stands there already or holds the mouse; the
  // user-move notification does not fire for it.
  void MoveAlertTo(int ALeft, int ATop);
  // The close action: closes the window when it is closable.
  void CloseAlert();
  // The click of a user button: runs the item's event while no hide step can
  // run, then hides the alert unless the mouse is over it.
  void UserButtonClick(TObject* Sender);
  // Runs Action while the style handler cannot step its hide phase (also
  // when Action fails); then, with the mouse outside, the hide phase starts.
  void HoldingTheHide(const std::function<void()>& Action);
  // The 200 ms check of whether the mouse is over the window.
  void CheckMouse();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  bool MouseInside() const { return FMouseInside; }
  bool Closable() const { return FClosable; }
  void SetClosable(bool Value) { FClosable = Value; }
  bool Movable() const { return FMovable; }
  void SetMovable(bool Value) { FMovable = Value; }
  bool MovableAnywhere() const { return FMovableAnywhere; }
  void SetMovableAnywhere(bool Value) { FMovableAnywhere = Value; }
  bool AutoFocus() const { return FAutoFocus; }
  void SetAutoFocus(bool Value);
  bool Clickable() const { return FClickable; }
  void SetClickable(bool Value) { FClickable = Value; }
  TColor CaptionFrom() const { return FCaptionFrom; }
  TColor CaptionTo() const { return FCaptionTo; }
  TColor WindowFrom() const { return FWindowFrom; }
  TColor WindowTo() const { return FWindowTo; }
  TColor FrameColor() const { return FFrameColor; }
  void SetColors(TColor Frame, TColor WindowFrom, TColor WindowTo, TColor CaptionFrom, TColor CaptionTo);

  TImage* Picture() const { return FPicture; }
  TLabel* HeaderLabel() const { return FHeaderLabel; }
  TLaLabel* MessageLabel() const { return FMessageLabel; }
  TLaDesktopAlertButton* CloseButton() const { return FCloseButton; }
  TLaDesktopAlertButton* DropDownButton() const { return FDropDownButton; }
  TAction* CloseActionItem() const { return FCloseAction; }
  TTimer* MouseTimer() const { return FMouseTimer; }
  TLaCustomDesktopAlertStyleHandler* StyleHandler() const;

  TNotifyEvent OnAlertMouseLeave;
  TNotifyEvent OnAlertMouseEnter;
  TNotifyEvent OnUserMove;
  TNotifyEvent OnAlertShown;
  TNotifyEvent OnAlertShowing;

protected:
  void CreateParams(TCreateParams& Params) override;
  void DoShow() override;
  void DoClose(TCloseAction& Action) override;
  void MouseEnter(TControl* Control) override;
  void MouseLeave(TControl* Control) override;
  void Dispatch(TMessage& Message) override;
  void WMMove(TMessage& Message) override;
  void PaintAlert(TObject* Sender);

private:
  // Watches, across a call out, the window and the alert that holds it (and
  // the style handler animating it); either may be freed by a handler.
  class TAlertWatch {
  public:
    explicit TAlertWatch(TLaFormDesktopAlert* Window);
    bool WindowAlive() const { return FWindow.Alive(); }
    explicit operator bool() const { return FWindow && FAlert; }

  private:
    TLiveGuard FWindow, FAlert;
  };

  void BuildComponents();
  // The show handling, in order: showing, the framework's (OnShow), the
  // link look of the message, the buttons, the layout, the show phase.
  // False when it ended early: its alert or window was freed, or a handler
  // showed the window again.
  bool RunShowHandling();
  void LayOut();
  bool CursorInWindow() const;
  // The pointer's pass over the window ends: OnAlertMouseLeave, then the
  // hide starts unless the display time is endless.
  void PointerLeft();
  void DropDownStarted();
  void DropDownEnded();
  bool DragsAt(const TPoint& ClientPoint);
  void PaintGrip(TCanvas* Canvas, const TRect& R);

  // This and the controls below are made and owned by the window, and
  // handed out to callers, who may free them.
  TOwnedPart<TAction> FCloseAction;
  TOwnedPart<TTimer> FMouseTimer;
  unsigned FSavedEndInterval = 0;
  bool FMouseInside = false;
  bool FClosable = true;
  bool FMovable = true;
  bool FMovableAnywhere = true;
  bool FAutoFocus = false;
  bool FClickable = true;
  // Where the window stands on the screen: where the program last put it,
  // or the user dragged it. The pointer checks use this place.
  TRect FPlace;
  // A drag the user began on the window runs: the window system's reports
  // of where the window is are the user's moves.
  bool FUserDragging = false;
  // The framework takes in a place the window system reported that is no
  // move of the user's: it reaches no user-move notification.
  bool FTakingReport = false;
  // The alert has told of the pointer coming over the window, and not yet
  // of it leaving.
  bool FPointerOver = false;
  bool FMovingByStack = false;
  bool FBeingShown = false;
  // Counts the showings begun: a handler that showed the window again while
  // a close or a click ran keeps it shown.
  unsigned FShowings = 0;
  TColor FCaptionTo = 9715984;
  TColor FWindowTo = 15181435;
  TColor FWindowFrom = 16771022;
  TColor FCaptionFrom = 14059090;
  TColor FFrameColor = 9711616;
  TOwnedPart<TImage> FPicture;
  TOwnedPart<TLaLabel> FMessageLabel;
  TOwnedPart<TLabel> FHeaderLabel;
  TOwnedPart<TLaDesktopAlertButton> FCloseButton;
  TOwnedPart<TLaDesktopAlertButton> FDropDownButton;
};
