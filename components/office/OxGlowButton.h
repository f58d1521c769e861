#pragma once
// The Office 2007 glow button: a windowed push button with a two-half
// gradient face, a rounded border, a glyph from a picture or an image list,
// an antialiased caption and an optional drop-down part that opens a popup
// menu. It can be a check button or one button of a group, clicks again and
// again while held, fades between its normal, hot and pressed colours, shows
// a key tip for keyboard access on ribbons and follows the toolbar scheme
// through the style interface. The painting and the fades are in
// OxGlowButtonPaint.cpp.

#include <cstdint>
#include <memory>

#include "components/office/GDIPicture.h"
#include "components/office/OxAppearance.h"
#include "components/office/OxGlowButtonFace.h"
#include "components/office/OxHintInfo.h"
#include "components/office/OxStyles.h"
#include "components/office/OxTextPaint.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/ButtonHold.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/Menus.h"
#include "framework/core/MessageDialogs.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/ImgList.h"

class TOxCustomToolBar;

// The interval of every Office fade (glow buttons, toolbar captions and
// option indicators, pager tabs), in milliseconds.
constexpr unsigned GlowFadeInterval = 40;

enum class TOxButtonStyle { bsButton, bsCheck };
enum class TDropDownDirection { ddDown, ddRight };
enum class TFocusType { ftBorder, ftHot, ftHotBorder, ftNone };
enum class TShortCutHintPos { shpLeft, shpTop, shpRight, shpBottom };
// What OnDrawButton is told about the state the button was painted in.
enum class TGlowButtonState { gsNormal, gsHot, gsDown };
// The button's own state: latched is a group button that is down.
enum class TGlowButtonDrawState { dsUp = 0, dsDisabled = 1, dsPressed = 2, dsLatched = 4 };
// Which fade runs: the hot colours in or out, the pressed colours in or out.
enum class TGlowFadeKind { fkHot, fkDown, fkNone };

// One of a glow-button appearance's five colour sets: the four face
// colours, the border and the two gradient kinds.
struct TGlowColorSet {
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
  TGDIPGradient Gradient, GradientMirror;
};
enum class TGlowColorSetKind { Normal, Hot, Down, Checked, Disabled };
TGlowColorSet GlowColorSet(const TGlowButtonAppearance& Appearance, TGlowColorSetKind Kind);
// Puts the set's colours and gradients into the face.
void PutColorSet(TGlowButtonFace& Face, const TGlowColorSet& Set);
// Repaints the pixels outside the rounded corners that Position leaves open
// (all four standalone, the left or right pair at a group's ends, none in
// its middle) with the parent's background.
void PaintParentCorners(TControl* Control, TCanvas* Canvas, TButtonPosition Position);

using TGlowButtonDrawEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& Rect, TGlowButtonState State)>;

// The key tip: a small window with a grey gradient and a rounded outline
// showing a short text, placed over the edge of the control it stands for.
class TShortCutHintWindow : public THintWindow {
  VORNAXIS_CLASS_INFO

public:
  explicit TShortCutHintWindow(TComponent* AOwner);
  // The text, with the window sized to it (text width + 6 by height + 4).
  String Text() const { return FText; }
  void SetText(const String& Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }

private:
  String FText;
};

class TOxCustomGlowButton;

// Ties a glow button to an action: besides the framework's, the check
// state, the group and the image index follow the action.
class TOxGlowButtonActionLink : public TControlActionLink {
public:
  explicit TOxGlowButtonActionLink(TOxCustomGlowButton* AClient);
  bool IsCheckedLinked() const override;
  bool IsGroupIndexLinked() const override;
  bool IsImageIndexLinked() const override;
  void SetChecked(bool Value) override;
  void SetGroupIndex(int Value) override;
  void SetImageIndex(int Value) override;

private:
  // The button owns its link: it goes with the button.
  TOxCustomGlowButton* FButton;  // raw: owner
  int FImageIndex = -1;
};

class TOxCustomGlowButton : public TOfficeHintCarrier<TCustomControl>, public IStyleTarget {
public:
  explicit TOxCustomGlowButton(TComponent* AOwner);
  ~TOxCustomGlowButton() override;

  // Not while it waits out of sight on a quick access toolbar it overflowed.
  bool CanFocus() const override;

  // --- look ---
  TAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TAntiAlias Value);
  TGlowButtonAppearance* Appearance() const { return FAppearance.Get(); }
  void SetAppearance(const TGlowButtonAppearance* Value) { FAppearance->Assign(Value); Invalidate(); }
  void SetAutoSize(bool Value) override;
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TFocusType FocusType() const { return FFocusType; }
  void SetFocusType(TFocusType Value) { FFocusType = Value; }
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  int MarginVert() const { return FMarginVert; }
  void SetMarginVert(int Value);
  int MarginHorz() const { return FMarginHorz; }
  void SetMarginHorz(int Value);
  TButtonPosition Position() const { return FPosition; }
  void SetPosition(TButtonPosition Value);
  bool Rounded() const { return FRounded; }
  void SetRounded(bool Value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  bool ShowDisabled() const { return FShowDisabled; }
  void SetShowDisabled(bool Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TAaStringTrimming Trimming() const { return FTrimming; }
  void SetTrimming(TAaStringTrimming Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Painted when Caption is empty.
  const String& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const String& Value);

  // --- glyphs ---
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* Value);
  TGDIPPicture* Picture() const { return FPicture.Get(); }
  void SetPicture(const TGDIPPicture* Value) { FPicture->Assign(Value); }
  TGDIPPicture* DisabledPicture() const { return FDisabledPicture.Get(); }
  void SetDisabledPicture(const TGDIPPicture* Value) { FDisabledPicture->Assign(Value); }
  TGDIPPicture* HotPicture() const { return FHotPicture.Get(); }
  void SetHotPicture(const TGDIPPicture* Value) { FHotPicture->Assign(Value); }

  // --- behaviour ---
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  TOxButtonStyle Style() const { return FStyle; }
  void SetStyle(TOxButtonStyle Value) { FStyle = Value; }
  int InitRepeatPause() const { return FInitRepeatPause; }
  void SetInitRepeatPause(int Value) { FInitRepeatPause = Value; }
  int RepeatPause() const { return FRepeatPause; }
  void SetRepeatPause(int Value) { FRepeatPause = Value; }
  bool RepeatClick() const { return FRepeatClick; }
  void SetRepeatClick(bool Value) { FRepeatClick = Value; }

  // --- drop-down part ---
  bool DropDownButton() const { return FDropDownButton; }
  void SetDropDownButton(bool Value);
  TDropDownPosition DropDownPosition() const { return FDropDownPosition; }
  void SetDropDownPosition(TDropDownPosition Value);
  TDropDownDirection DropDownDirection() const { return FDropDownDirection; }
  void SetDropDownDirection(TDropDownDirection Value);
  bool DropDownSplit() const { return FDropDownSplit; }
  void SetDropDownSplit(bool Value) { FDropDownSplit = Value; }
  TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* Value);
  // Whether the drop-down menu is showing now (a compact window stays open
  // while it is).
  bool MenuOpen() const { return FMenuOpen; }
  // Opens the drop-down menu from the keyboard; only a menu button does.
  void DropDown();

  // --- key tip ---
  const String& ShortCutHint() const { return FShortCutHint; }
  void SetShortCutHint(const String& Value) { FShortCutHint = Value; }
  TShortCutHintPos ShortCutHintPos() const { return FShortCutHintPos; }
  void SetShortCutHintPos(TShortCutHintPos Value) { FShortCutHintPos = Value; }
  // Shows ShortCutHint in a key-tip window over the button's edge.
  void ShowShortCutHint();
  // Paints at once; false when the button went (OnDrawButton may free it).
  bool RepaintNow();
  // Hides and frees the key-tip window when there is one.
  void HideShortCutHint();
  // The key-tip window while one shows; null otherwise.
  TShortCutHintWindow* ShortCutHintWindow() const { return FShortCutHintWindow; }

  // --- version ---
  String Version() const;
  void SetVersion(const String&) {}
  // Major, minor, release and build as the bytes from high to low.
  virtual std::uint32_t GetVersionNumber() const { return 0x01070000; }

  // --- the toolbar and customizer's share ---
  // The toolbar the button stands on (directly or in a container).
  TOxCustomToolBar* OwnerToolBar() const { return FOwnerToolBar; }
  void SetOwnerToolBar(TOxCustomToolBar* Value);
  // Told of every key-down before the button handles it (a toolbar on a
  // ribbon page moves the focus with the arrow keys through it).
  TKeyEvent OnToolBarKeyDown;
  // Told of every click (a docked toolbar hides its option selector).
  TNotifyEvent OnToolBarClick;
  // The command the customizer made the button for (-1 for none), and
  // whether the customizer made it.
  int CommandId() const { return FCommandId; }
  void SetCommandId(int Value) { FCommandId = Value; }
  bool CustomizerFlag() const { return FCustomizerFlag; }
  void SetCustomizerFlag(bool Value) { FCustomizerFlag = Value; }

  // --- operations ---
  // Loads a scheme's colours into Appearance (bsCustom and bsOfficeXP keep
  // them) and repaints.
  void SetStyleIndex(TToolBarStyle Style) override;
  // With AutoSize, measures and repaints at once; otherwise invalidates.
  void UpdateSize();
  // Sets the form's ModalResult, then OnClick or the action.
  void Click() override;
  // A menu button opens its drop-down menu wherever it is pressed.
  virtual bool IsMenuButton() const { return false; }
  // The repeat timer's tick: clicks while the button is held.
  virtual void RepeatTimerExpired();
  // The fade timer's tick: advances the running fade by one step.
  void FadeTimerTick();

  // --- state, as painting reads it ---
  TGlowButtonDrawState DrawState() const { return FState; }
  bool Hot() const { return FHot; }
  bool MouseInside() const { return FMouseInside; }
  int HotLevel() const { return FHotLevel; }
  int DownLevel() const { return FDownLevel; }
  TGlowFadeKind FadeKind() const { return FFadeKind; }
  // True while a fade runs (its timer exists).
  bool Fading() const { return FFadeTimer != nullptr; }

  TNotifyEvent OnDropDown;
  TGlowButtonDrawEvent OnDrawButton;

protected:
  // Called after the face is painted; draws nothing here.
  virtual void PaintOverlay() {}
  // Called before painting with a 1 x 1 bitmap that a descendant may size
  // and draw a glyph into.
  virtual void PrepareGlyph(TBitmap* Glyph) { (void)Glyph; }
  virtual void DoDropDown();
  virtual void DoDrawButton(TCanvas* ACanvas, const TRect& R, TGlowButtonState State);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  void Paint() override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  std::unique_ptr<TControlActionLink> CreateActionLink() override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoEnter() override;
  void DoExit() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMButtonPressed(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMLButtonUp(TMessage& Message) override;
  void WMLButtonDblClk(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;
  void WndProc(TMessage& Message) override;

  // The list a data-aware button draws its built-in glyph from; created by
  // the descendant that needs it.
  TCustomImageList* InternalImages() const { return FInternalImages.get(); }
  void SetInternalImages(std::unique_ptr<TCustomImageList> Value);
  // Stores ImageIndex without re-measuring.
  void StoreImageIndex(TImageIndex Value) { FImageIndex = Value; }

private:
  friend class TOxGlowButtonActionLink;

  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  void ReferImageList(TWeakRef<TCustomImageList>& Field, TCustomImageList* Value);
  void NotifyGroup();
  // The press (PartWidth 13) and hover (12) tests of the drop-down part.
  bool InDropDownPart(int X, int Y, int PartWidth) const;
  bool CursorOverButton() const;
  void UpdateMouseInside();
  // The framework clicks on the release of a press; a press that opened the
  // menu must not.
  void ForgetClick();
  void ReleaseKeyPress();
  void EnsureFadeTimer();
  // Creates the fade timer when there is none and sets the fade going.
  void StartFade(TGlowFadeKind Kind, int Step);
  // The colours of the state, blended while a fade runs (OxGlowButtonPaint.cpp).
  void ChooseColors(TGlowButtonFace& Face) const;
  TCustomImageList* ChooseImages(bool& ImageEnabled) const;
  TGDIPPicture* ChoosePicture() const;
  void ApplyAutoSize(TGlowButtonFace Face);
  TPoint DropDownPoint() const;
  void SetParentModalResult();

  TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
  TSolePart<TGlowButtonAppearance> FAppearance;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  TFocusType FFocusType = TFocusType::ftBorder;
  TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
  int FMarginVert = 2, FMarginHorz = 2;
  TButtonPosition FPosition = TButtonPosition::bpStandalone;
  bool FRounded = true;
  bool FShowCaption = true;
  bool FShowDisabled = true;
  int FSpacing = 2;
  bool FTransparent = false;
  TAaStringTrimming FTrimming = TAaStringTrimming::None;
  bool FWordWrap = true;
  String FWideCaption;

  TImageIndex FImageIndex = -1;
  TWeakRef<TCustomImageList> FImages;
  TWeakRef<TCustomImageList> FDisabledImages;
  TWeakRef<TCustomImageList> FHotImages;
  TSolePart<TGDIPPicture> FPicture, FDisabledPicture, FHotPicture;
  std::unique_ptr<TCustomImageList> FInternalImages;

  bool FAllowAllUp = false;
  bool FCancel = false;
  bool FDefault = false;
  bool FDown = false;
  bool FLoadedDown = false;
  int FGroupIndex = 0;
  TModalResult FModalResult = 0;
  TOxButtonStyle FStyle = TOxButtonStyle::bsButton;
  int FInitRepeatPause = 400;
  int FRepeatPause = 100;
  bool FRepeatClick = false;

  bool FDropDownButton = false;
  TDropDownPosition FDropDownPosition = TDropDownPosition::dpRight;
  TDropDownDirection FDropDownDirection = TDropDownDirection::ddDown;
  bool FDropDownSplit = true;
  TWeakRef<TPopupMenu> FDropDownMenu;

  String FShortCutHint;
  TShortCutHintPos FShortCutHintPos = TShortCutHintPos::shpTop;
  TWeakRef<TShortCutHintWindow> FShortCutHintWindow;

  TWeakRef<TOxCustomToolBar> FOwnerToolBar;
  int FCommandId = -1;
  bool FCustomizerFlag = false;

  // Input and fade state.
  TGlowButtonDrawState FState = TGlowButtonDrawState::dsUp;
  bool FHot = false;
  bool FMouseInside = false;
  bool FTracked = false;
  bool FPressed = false;
  bool FMouseHeld = false;
  bool FPressPending = false;
  bool FOverDropDown = false;
  bool FMenuOpen = false;
  bool FRepressOnEnter = false;
  bool FActiveDefault = false;
  bool FCheckedLinked = false;
  bool FMeasurePending = false;
  // Space clicks as it goes down (its character arrives after the key), once
  // a hold, and not while the mouse holds the button.
  TButtonHold FHold{this, [this] {
    FMouseHeld = false;
    FPressPending = false;
    FSpaceClickDue = false;
    ReleaseKeyPress();
    Invalidate();
  }};
  bool FSpaceClickDue = false;
  bool FFirstPaint = true;
  int FHotLevel = 0, FDownLevel = 0;
  int FFadeStep = 20;
  TGlowFadeKind FFadeKind = TGlowFadeKind::fkNone;
  TWeakRef<TTimer> FFadeTimer;
  TWeakRef<TTimer> FRepeatTimer;
};

// What every glow button publishes, then the ones Extra names (of those
// the glow button declares, or a control's).
std::vector<TPropInfo> GlowButtonProperties(std::initializer_list<const char*> Extra);

class TOxGlowButton : public TOxCustomGlowButton {
  VORNAXIS_CLASS_INFO

public:
  using TOxCustomGlowButton::TOxCustomGlowButton;
};
