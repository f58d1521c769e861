#include "components/logalert/LaDesktopAlertForm.h"

#include <utility>

#include "components/logalert/LaDesktopAlert.h"
#include "components/logalert/LaDesktopAlertStyles.h"
#include "components/logalert/LaWinUtils.h"
#include "framework/controls/Menus.h"
#include "framework/controls/ShortCuts.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/WinApi.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/graphics/GdiDraw.h"

namespace {

const char* const kCloseCaption = "Close";
constexpr int kCaptionStripHeight = 8;
// The drop-down button stands this far left of the close button, or in its
// place when the alert cannot be closed.
constexpr int kDropDownOffset = 16;
constexpr TColor kGripShadow = 8421504, kGripLight = 16317688, kGripCorner = 12106936;
constexpr TColor kLinkColor = 8388608;

struct TGlyph {
  const char* Text;
  int Size;  // 0: the button's own font size
};

TGlyph GlyphOf(TLaDesktopAlertButtonType Type) {
  switch (Type) {
    case TLaDesktopAlertButtonType::abtArrowLeft: return {"3", 10};
    case TLaDesktopAlertButtonType::abtArrowRight: return {"4", 10};
    case TLaDesktopAlertButtonType::abtClose: return {"r", 7};
    case TLaDesktopAlertButtonType::abtMaximize: return {"2", 0};
    case TLaDesktopAlertButtonType::abtMinimize: return {"1", 0};
    case TLaDesktopAlertButtonType::abtDropDown: return {"u", 10};
    case TLaDesktopAlertButtonType::abtRestore: return {"3", 0};
    default: return {nullptr, 0};
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// TLaDesktopAlertButton

const TMetaClass* TLaDesktopAlertButton::StaticClass() {
  using C = TLaDesktopAlertButton;
  static const TMetaClass Class = DeclareClass<C, TLaCustomGraphicButton>(JoinLaProperties({
      LaControlProperties({"Left", "Top"}),
      {
          Published("ToolType", &C::ToolType, &C::SetToolType)
              .Names({"abtArrowLeft", "abtArrowRight", "abtClose", "abtMaximize", "abtMinimize", "abtDropDown",
                      "abtDropDownChevron", "abtRestore", "abtImage"}),
          Published("DropDownMenu", &C::DropDownMenu, &C::SetDropDownMenu),
          Published("Images", &C::Images, &C::SetImages),
          Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1),
          Published("Width", &C::Width, &C::SetWidth).Default(21),
          Published("Height", &C::Height, &C::SetHeight).Default(21),
      },
  }));
  return &Class;
}

TLaDesktopAlertButton::TLaDesktopAlertButton(TComponent* AOwner)
    : TLaCustomGraphicButton(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()) {
  FImageChangeLink->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(Left(), Top(), 21, 21);
}

TLaDesktopAlertButton::~TLaDesktopAlertButton() {
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

void TLaDesktopAlertButton::SetToolType(TLaDesktopAlertButtonType Value) { ChangeAndRepaint(FToolType, Value); }
void TLaDesktopAlertButton::SetImageIndex(int Value) { ChangeAndRepaint(FImageIndex, Value); }

void TLaDesktopAlertButton::SetImages(TCustomImageList* Value) {
  ChangeImageList(FImages, Value, FImageChangeLink.get(), this);
  Invalidate();
}

void TLaDesktopAlertButton::Notification(TComponent* AComponent, TOperation Operation) {
  TLaCustomGraphicButton::Notification(AComponent, Operation);
  // The list is past its own destruction by now, which let go of the change
  // link: it is only forgotten.
  if (Operation == TOperation::opRemove && FImages.Forget(AComponent)) Invalidate();
}

void TLaDesktopAlertButton::MouseEnter(TControl* Control) {
  const TLiveGuard alive(this);
  TLaCustomGraphicButton::MouseEnter(Control);
  if (alive) Invalidate();
}

void TLaDesktopAlertButton::MouseLeave(TControl* Control) {
  const TLiveGuard alive(this);
  TLaCustomGraphicButton::MouseLeave(Control);
  if (alive) Invalidate();
}

void TLaDesktopAlertButton::PaintHotFace(TCanvas* Canvas, TRect& R) {
  if (!IsMouseInside()) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(LaAlertButtonFrameColor);
  Canvas->FrameRect(R);
  InflateRect(R, -1, -1);
  Canvas->Brush()->SetColor(IsMouseDown() ? LaAlertButtonPressedColor : LaAlertButtonHotColor);
  Canvas->FillRect(R);
}

void TLaDesktopAlertButton::PaintGlyph(TCanvas* Canvas, const TRect& R, const char* Glyph, int Size) {
  Canvas->Font()->SetName("Marlett");
  if (Size > 0) Canvas->Font()->SetSize(Size);
  Canvas->Font()->SetStyle({});
  Canvas->Brush()->SetStyle(bsClear);
  TRect r = R;
  DrawText(Canvas, Glyph, -1, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// Two right-pointing chevrons above a small downward triangle.
void TLaDesktopAlertButton::PaintChevron(TCanvas* Canvas, const TRect& R) {
  const int left = R.Left + (R.Width() - 7) / 2, top = R.Top + (R.Height() - 12) / 2;
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(clWindowText);
  constexpr int shifts[] = {0, 1, 2, 1, 0};
  for (int row = 0; row < 5; ++row) {
    const int x = left + shifts[row], y = top + row;
    for (int stroke : {0, 3}) {
      Canvas->MoveTo(x + stroke, y);
      Canvas->LineTo(x + stroke + 2, y);
    }
  }
  constexpr int widths[] = {5, 3, 1};
  for (int row = 0; row < 3; ++row) {
    const int x = left + 1 + row, y = top + 8 + row;
    Canvas->MoveTo(x, y);
    Canvas->LineTo(x + widths[row], y);
  }
}

void TLaDesktopAlertButton::PaintImage(TCanvas* Canvas) {
  if (!FImages || FImageIndex < 0 || FImageIndex >= FImages->Count()) return;
  const int shift = IsMouseDown() ? 1 : 0;
  const int x = (Width() - FImages->Width()) / 2 + shift, y = (Height() - FImages->Height()) / 2 + shift;
  FImages->Draw(Canvas, x, y, FImageIndex, Enabled());
}

void TLaDesktopAlertButton::Paint() {
  TLaCustomGraphicButton::Paint();
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsClear);
  TRect r = ClientRect();
  PaintHotFace(canvas, r);
  if (FToolType == TLaDesktopAlertButtonType::abtImage) return PaintImage(canvas);
  if (FToolType == TLaDesktopAlertButtonType::abtDropDownChevron) return PaintChevron(canvas, r);
  const TGlyph glyph = GlyphOf(FToolType);
  PaintGlyph(canvas, r, glyph.Text, glyph.Size);
}

// ---------------------------------------------------------------------------
// TLaFormDesktopAlert

TLaFormDesktopAlert::TLaFormDesktopAlert(TComponent* AOwner) : TLaExCustomForm(AOwner) {
  Font()->Assign(Screen->IconFont());
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetBorderIcons({});
  SetBounds(Left(), Top(), 329, 76);
  OnPaint = [this](TObject* Sender) { PaintAlert(Sender); };
  BuildComponents();
}

TLaFormDesktopAlert::~TLaFormDesktopAlert() {
  if (TTimer* timer = FMouseTimer.Held()) timer->SetEnabled(false);
}

// Each part is made again the same way when read after a caller freed it.
void TLaFormDesktopAlert::BuildComponents() {
  FMouseTimer.MakeWith([this] {
    auto* timer = new TTimer(this);
    timer->SetEnabled(false);
    timer->SetInterval(200);
    timer->SetOnTimer([this](TObject*) { CheckMouse(); });
    return timer;
  });
  FPicture.MakeWith([this] {
    auto* picture = new TImage(this);
    picture->SetBounds(8, 11, 32, 32);
    picture->SetAutoSize(true);
    picture->SetTransparent(true);
    picture->SetParent(this);
    return picture;
  });
  FHeaderLabel.MakeWith([this] {
    auto* label = new TLabel(this);
    label->SetBounds(48, 11, 71, 13);
    label->Font()->SetStyle({fsBold});
    label->SetTransparent(true);
    label->SetParent(this);
    return label;
  });
  FMessageLabel.MakeWith([this] {
    auto* label = new TLaLabel(this);
    label->SetBounds(56, 24, 67, 13);
    label->SetTransparent(true);
    label->SetWordWrap(true);
    label->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight, TAnchorKind::akBottom});
    label->SetParent(this);
    return label;
  });
  FCloseAction.MakeWith([this] {
    auto* action = new TAction(this);
    action->SetCaption(kCloseCaption);
    action->SetShortCut(ShortCut(VK_F4, {TShiftStateFlag::ssAlt}));
    action->OnExecute = [this](TObject*) { CloseAlert(); };
    return action;
  });
  FCloseButton.MakeWith([this] {
    auto* button = new TLaDesktopAlertButton(this);
    button->SetToolType(TLaDesktopAlertButtonType::abtClose);
    button->SetBounds(Width() - 17, 10, 15, 15);
    button->SetAnchors({TAnchorKind::akTop, TAnchorKind::akRight});
    button->SetParent(this);
    return button;
  });
  FDropDownButton.MakeWith([this] {
    auto* button = new TLaDesktopAlertButton(this);
    button->SetToolType(TLaDesktopAlertButtonType::abtDropDown);
    TRect r = FCloseButton->BoundsRect();
    OffsetRect(r, -kDropDownOffset, 0);
    button->SetBoundsRect(r);
    button->SetAnchors({TAnchorKind::akTop, TAnchorKind::akRight});
    button->OnDropDown = [this](TObject*, TPoint&, bool&) { DropDownStarted(); };
    button->OnDropDownClosed = [this](TObject*) { DropDownEnded(); };
    button->SetParent(this);
    return button;
  });
}

TLaCustomDesktopAlertStyleHandler* TLaFormDesktopAlert::StyleHandler() const {
  auto* alert = dynamic_cast<TLaDesktopAlert*>(Owner());
  return alert ? alert->StyleOptions() : nullptr;
}

void TLaFormDesktopAlert::SetAutoFocus(bool Value) {
  if (FAutoFocus == Value) return;
  FAutoFocus = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TLaFormDesktopAlert::SetColors(TColor Frame, TColor WindowFrom, TColor WindowTo, TColor CaptionFrom,
                                    TColor CaptionTo) {
  FFrameColor = Frame;
  FWindowFrom = WindowFrom;
  FWindowTo = WindowTo;
  FCaptionFrom = CaptionFrom;
  FCaptionTo = CaptionTo;
  Invalidate();
}

// A tool window above the others that, unless it may take the focus, is
// never activated by showing it or clicking it.
void TLaFormDesktopAlert::CreateParams(TCreateParams& Params) {
  TLaExCustomForm::CreateParams(Params);
  Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  if (!FAutoFocus) Params.ExStyle |= WS_EX_NOACTIVATE;
}

TLaFormDesktopAlert::TAlertWatch::TAlertWatch(TLaFormDesktopAlert* Window)
    : FWindow(Window), FAlert(Window->Owner()) {}

// Making the window runs its window procedure, whose hook may free the
// window or its alert: nothing shows then.
void TLaFormDesktopAlert::ShowWithoutActivation() {
  const TAlertWatch watch(this);
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOREDRAW);
  if (!watch) return;
  const bool outerShowing = std::exchange(FBeingShown, true);
  bool stands = false;
  {
    const TScopeExit shown([&] {
      if (watch.WindowAlive()) FBeingShown = outerShowing;
    });
    stands = RunShowHandling();
  }
  if (stands && !Visible()) ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

bool TLaFormDesktopAlert::IsOnScreen() const { return HandleAllocated() && IsWindowVisible(WindowHost()); }

void TLaFormDesktopAlert::DoShow() {
  if (!FBeingShown) RunShowHandling();
}

// A handler that frees the alert (or the window) ends the showing: a window
// whose alert is gone does not come up. A handler that shows the window
// again ran a whole showing inside this one, which is the one the user
// sees: this one ends with it, whatever that showing's own handlers did
// with the window. Starting the show phase shows the window, which a
// showing handler may have hidden: that showing's events run inside it and
// may free the alert or the window, or show it again, too.
bool TLaFormDesktopAlert::RunShowHandling() {
  const unsigned showing = ++FShowings;
  const TAlertWatch watch(this);
  const auto stands = [&] { return watch && FShowings == showing; };
  FUserDragging = false;
  Fire(OnAlertShowing, this);
  if (!stands()) return false;
  TLaExCustomForm::DoShow();
  if (!stands()) return false;
  // Each step reaches the window procedure of the window or of one of its
  // parts, whose hook may free the window or the alert, or show the window
  // again.
  if (!StepsWhileAlive({this, Owner()},
                       {[this] {
                          if (TLaCustomDesktopAlertStyleHandler* handler = StyleHandler()) handler->Abort();
                        },
                        [this] { FMessageLabel->HotTrackFont()->SetStyle({fsUnderline}); },
                        [this] { FMessageLabel->HotTrackFont()->SetColor(kLinkColor); },
                        [this] { FMessageLabel->SetHotTrack(FClickable); },
                        [this] { FMessageLabel->SetCursor(FClickable ? crHandPoint : crDefault); },
                        [this] { FDropDownButton->SetVisible(FDropDownButton->DropDownMenu() != nullptr); },
                        [this] { FCloseButton->SetVisible(FClosable); },
                        [this] {
                          FDropDownButton->SetLeft(FClosable ? FCloseButton->Left() - kDropDownOffset
                                                             : FCloseButton->Left());
                        },
                        [this] { LayOut(); }}) ||
      !stands())
    return false;
  if (TLaCustomDesktopAlertStyleHandler* handler = StyleHandler()) handler->StartShow();
  if (!stands()) return false;
  FMouseTimer->SetEnabled(true);
  Fire(OnAlertShown, this);
  return stands();
}

// Each move of a part reaches its window procedure, whose hook may free the
// window or the alert.
void TLaFormDesktopAlert::LayOut() {
  StepsWhileAlive({this, Owner()},
                  {[this] { FPicture->SetTop(13); }, [this] { FHeaderLabel->SetTop(FPicture->Top()); },
                   [this] { FHeaderLabel->SetLeft(FPicture->Left() + FPicture->Width() + 5); },
                   [this] { FMessageLabel->SetLeft(FHeaderLabel->Left() + 8); },
                   [this] { FMessageLabel->SetWidth(FDropDownButton->Left() - FMessageLabel->Left()); },
                   [this] { FMessageLabel->SetTop(FHeaderLabel->Top() + FHeaderLabel->Height()); }});
}

// The pass of the pointer ends with the window, under the pointer or not,
// and so does its animation: a close in the middle of the hiding (by the
// user, the program or the window system) is the only one, and the hiding's
// last step does not close the window a second time.
void TLaFormDesktopAlert::DoClose(TCloseAction& Action) {
  FMouseTimer->SetEnabled(false);
  if (TLaCustomDesktopAlertStyleHandler* handler = StyleHandler()) handler->Stop();
  FPointerOver = false;
  const TLiveGuard alive(this);
  const unsigned showings = FShowings;
  TLaExCustomForm::DoClose(Action);
  if (!alive) return;
  if (FShowings != showings) Action = TCloseAction::caNone;
  else if (Action == TCloseAction::caHide) Hide();
}

void TLaFormDesktopAlert::CloseAlert() {
  if (FClosable) Close();
}

void TLaFormDesktopAlert::MoveAlertTo(int ALeft, int ATop) {
  if ((ALeft == Left() && ATop == Top()) || FMouseInside) return;
  FMovingByStack = true;
  // The move reaches the window procedure, whose hook may free the window.
  const TLiveGuard alive(this);
  const TScopeExit moved([&] {
    if (alive) FMovingByStack = false;
  });
  SetBounds(ALeft, ATop, Width(), Height());
}

// The window system tells where it put the window through this too, and
// while the window is being mapped such a report can name a place the window
// is not at (asked before the window manager had placed its frame). So a
// report that comes of no drag of the user's neither moves the place the
// pointer checks use nor counts as a move of the user's; what the program
// asks for, and the user's drags, do.
void TLaFormDesktopAlert::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TRect shown;
  const bool report = IsOnScreen() && GetWindowRect(Handle(), &shown) && shown.TopLeft() == TPoint{ALeft, ATop};
  const bool taken = !report || FUserDragging;
  FPlace = taken ? Bounds(ALeft, ATop, AWidth, AHeight) : Bounds(FPlace.Left, FPlace.Top, AWidth, AHeight);
  const bool outer = std::exchange(FTakingReport, !taken);
  const TLiveGuard alive(this);
  const TScopeExit restore([&] {
    if (alive) FTakingReport = outer;
  });
  TLaExCustomForm::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (alive && !taken && FPlace.TopLeft() != TPoint{ALeft, ATop})
    TLaExCustomForm::SetBounds(FPlace.Left, FPlace.Top, AWidth, AHeight);
}

void TLaFormDesktopAlert::WMMove(TMessage& Message) {
  TLaExCustomForm::WMMove(Message);
  if (!FMovingByStack && !FTakingReport && IsOnScreen() && OnUserMove) Fire(OnUserMove, this);
}

// The window system knows where the window really is: the pointer it last
// put over the window or one of its controls is over the window, wherever
// the window was dragged without word of it. Otherwise the cursor's place
// (the real pointer's once it left the program's windows) tells.
bool TLaFormDesktopAlert::CursorInWindow() const {
  for (const TControl* over = MouseControl(); over; over = over->Parent())
    if (over == this) return true;
  return PtInRect(FPlace, GetCursorPos());
}

// The pointer may have gone while no window of the program heard it leave
// (a menu held it as it went): the alert hears of its leaving here.
void TLaFormDesktopAlert::CheckMouse() {
  FMouseTimer->SetEnabled(false);
  FMouseInside = CursorInWindow();
  FMouseTimer->SetEnabled(true);
  if (FPointerOver && !FMouseInside) return PointerLeft();
  TLaCustomDesktopAlertStyleHandler* handler = StyleHandler();
  if (!handler || handler->IsActive() || FMouseInside) return;
  if (handler->DisplayDuration() != 0) handler->StartHide();
}

// One pass of the pointer over the window, its body and its controls alike,
// is one coming and one leaving: entering a control from the body comes
// from nowhere new, and the window becoming the mouse control for a moment
// as the pointer leaves one of its controls past the window's edge is no
// coming; the window's own leaving follows it.
void TLaFormDesktopAlert::MouseEnter(TControl* Control) {
  const TLiveGuard alive(this);
  TLaExCustomForm::MouseEnter(Control);
  if (!alive || FPointerOver || !CursorInWindow()) return;
  FPointerOver = true;
  FMouseInside = true;
  if (TLaCustomDesktopAlertStyleHandler* handler = StyleHandler()) handler->Abort();
  Fire(OnAlertMouseEnter, this);
}

void TLaFormDesktopAlert::MouseLeave(TControl* Control) {
  const TAlertWatch watch(this);
  TLaExCustomForm::MouseLeave(Control);
  if (watch && FPointerOver && !CursorInWindow()) PointerLeft();
}

void TLaFormDesktopAlert::PointerLeft() {
  const TAlertWatch watch(this);
  FPointerOver = false;
  Fire(OnAlertMouseLeave, this);
  if (!watch.WindowAlive()) return;
  FMouseInside = false;
  TLaCustomDesktopAlertStyleHandler* handler = watch ? StyleHandler() : nullptr;
  if (handler && !handler->IsActive() && handler->DisplayDuration() != 0) handler->StartHide();
}

// The handler goes with the alert, or with a change of the alert's style:
// an Action that frees the alert (or the window) leaves nothing to restore
// or start, and one that changes the style leaves the new style to hide.
void TLaFormDesktopAlert::HoldingTheHide(const std::function<void()>& Action) {
  const TWeakRef<TLaCustomDesktopAlertStyleHandler> held = StyleHandler();
  if (!held) return Action();
  const TAlertWatch watch(this);
  const unsigned showings = FShowings;
  const unsigned interval = held->EndInterval();
  held->SetEndInterval(0);
  {
    const TScopeExit restore([&] {
      if (held) held->SetEndInterval(interval);
    });
    Action();
  }
  if (!watch || FMouseInside || FShowings != showings) return;
  if (TLaCustomDesktopAlertStyleHandler* handler = StyleHandler()) handler->StartHide();
}

void TLaFormDesktopAlert::UserButtonClick(TObject* Sender) {
  auto* button = dynamic_cast<TLaDesktopAlertButton*>(Sender);
  if (!button) return;
  // The handler may show the alert again, which makes its buttons afresh and
  // frees this one: it runs from a copy.
  const TNotifyEvent click = button->ItemClick;
  HoldingTheHide([&click, button] {
    if (click) click(button);
  });
}

void TLaFormDesktopAlert::DropDownStarted() {
  TLaCustomDesktopAlertStyleHandler* handler = StyleHandler();
  if (!handler) return;
  FSavedEndInterval = handler->EndInterval();
  handler->SetEndInterval(0);
}

void TLaFormDesktopAlert::DropDownEnded() {
  TLaCustomDesktopAlertStyleHandler* handler = StyleHandler();
  if (!handler) return;
  if (FSavedEndInterval != 0) handler->SetEndInterval(FSavedEndInterval);
  FSavedEndInterval = 0;
  if (!FMouseInside) handler->StartHide();
}

bool TLaFormDesktopAlert::DragsAt(const TPoint& ClientPoint) {
  if (ClientPoint.Y <= kCaptionStripHeight && FMovable) return true;
  if (!FMovableAnywhere) return false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (!dynamic_cast<TWinControl*>(child) && child->Visible() && child->Enabled() &&
        PtInRect(child->BoundsRect(), ClientPoint))
      return false;
  }
  return true;
}

void TLaFormDesktopAlert::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST: {
      const TPoint screen = LParamToPoint(Message.LParam);
      FUserDragging = DragsAt({screen.X - FPlace.Left, screen.Y - FPlace.Top});
      if (FUserDragging) {
        if (TLaCustomDesktopAlertStyleHandler* handler = StyleHandler()) handler->Abort();
        Message.Result = HTCAPTION;
        return;
      }
      break;
    }
    case WM_ACTIVATE:
      if (!FAutoFocus && Message.WParam != WA_INACTIVE) {
        Message.Result = 1;
        return;
      }
      break;
    case WM_MOUSEACTIVATE:
      if (!FAutoFocus) {
        Message.Result = MA_NOACTIVATE;
        return;
      }
      break;
  }
  TLaExCustomForm::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Painting

void TLaFormDesktopAlert::PaintGrip(TCanvas* Canvas, const TRect& R) {
  TRect dot = Bounds(R.Left + R.Width() / 2 - 20, R.Top + 3, 2, 2);
  Canvas->Brush()->SetStyle(bsSolid);
  for (int i = 0; i < 10; ++i) {
    Canvas->Brush()->SetColor(kGripShadow);
    Canvas->FillRect(dot);
    OffsetRect(dot, 1, 1);
    Canvas->Brush()->SetColor(kGripLight);
    Canvas->FillRect(dot);
    Canvas->Brush()->SetColor(kGripCorner);
    Canvas->FillRect(Bounds(dot.Left, dot.Top, 1, 1));
    OffsetRect(dot, 3, -1);
  }
}

void TLaFormDesktopAlert::PaintAlert(TObject*) {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  GradientFillRect(canvas, {r.Left, r.Top, r.Right, r.Top + kCaptionStripHeight}, FCaptionFrom, FCaptionTo, 0, 8);
  if (FMovable || FMovableAnywhere) PaintGrip(canvas, r);
  const TRect body{r.Left, r.Top + kCaptionStripHeight + 1, r.Right, r.Bottom - 1};
  const int bands = body.Height() >= 255 ? 32 : body.Height();
  GradientFillRect(canvas, body, FWindowFrom, FWindowTo, 0, static_cast<std::uint8_t>(bands));
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FFrameColor);
  canvas->FrameRect(r);
}
