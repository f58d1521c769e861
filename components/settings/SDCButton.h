#pragma once
// The set's push button: an owner-drawn button in one of fourteen face
// styles, themed when the visual style is on, with a glyph from a bitmap or
// an image list laid out with its caption (effect text, drop-down arrow), a
// hot state, repeated clicks while held, and transparency over a parent's
// background. TSDCButton adds a drop-down menu.

#include <memory>

#include "components/settings/SDCApplication.h"
#include "components/settings/SDCButtonLayout.h"
#include "components/settings/SDCControlIntf.h"
#include "components/settings/SDCCustomImageList.h"
#include "components/settings/SDCFxCaption.h"
#include "components/settings/SDCGlyph.h"
#include "components/settings/SDCImageSource.h"
#include "components/settings/SDCPaintFaces.h"
#include "framework/controls/Menus.h"
#include "framework/controls/StdCtrls.h"
#include "framework/controls/StdLists.h"

class TSDCCustomButton : public TButton,
                         public ISDCThemeSupport,
                         public ISDCBackground,
                         public TSDCComponentInterfaces {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCCustomButton(TComponent* AOwner);
  ~TSDCCustomButton() override;

  int QueryInterface(const TGUID& IID, void** Obj) override;

  const TSDCAboutVar& About() const { return FAbout; }
  void SetAbout(const TSDCAboutVar& Value) { FAbout = Value; }
  bool CtlXP() const override { return FCtlXP; }
  void SetCtlXP(bool Value) override;
  TSDCButtonLayout* ButtonLayout() const { return FButtonLayout.get(); }
  void SetButtonLayout(const TSDCButtonLayout* Value) { FButtonLayout->Assign(Value); }
  TSDCUserButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TSDCUserButtonStyle Value);
  TSDCFxCaption* FontFX() const { return FFontFX.get(); }
  void SetFontFX(const TSDCFxCaption* Value) { FFontFX->Assign(Value); }
  // The glyph strip; setting it releases an image list.
  TBitmap* Glyph() const { return FGlyph->Bitmap(); }
  void SetGlyph(const TBitmap* Value);
  int NumGlyphs() const { return FGlyph->NumGlyphs(); }
  void SetNumGlyphs(int Value);
  // Hide the application's hint when the mouse leaves.
  bool HideHint() const { return FHideHint; }
  void SetHideHint(bool Value) { FHideHint = Value; }
  bool UseCaption() const { return FUseCaption; }
  void SetUseCaption(bool Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  TSDCCustomImageList* ImageList() const { return FImageSource.List(); }
  void SetImageList(TSDCCustomImageList* Value) { FImageSource.SetList(Value); }
  // Negative values are ignored.
  int ImageIndex() const { return FImageSource.ImageIndex(); }
  void SetImageIndex(int Value) { FImageSource.SetImageIndex(Value); }
  int ListIndex() const { return FImageSource.ListIndex(); }
  void SetListIndex(int Value) { FImageSource.SetListIndex(Value); }
  bool RepeatedClick() const { return FRepeatedClick; }
  void SetRepeatedClick(bool Value) { FRepeatedClick = Value; }
  TSDCTimerInterval RepeatingInterval() const { return FRepeatingInterval; }
  void SetRepeatingInterval(TSDCTimerInterval Value) { FRepeatingInterval = Value; }
  TSDCTimerInterval RepeatingDelay() const { return FRepeatingDelay; }
  void SetRepeatingDelay(TSDCTimerInterval Value) { FRepeatingDelay = Value; }
  // The repeat timer runs in the application's timer pool.
  bool UseGlobalTimer() const { return FUseGlobalTimer; }
  void SetUseGlobalTimer(bool Value) { FUseGlobalTimer = Value; }
  // The repeat timer while the button is held with RepeatedClick.
  TSDCTimer* RepeatTimer() const { return FRepeatTimer.get(); }

  // OnMouseEnter (the framework's) fires when the mouse enters.
  TNotifyEvent OnMouseExit;

  bool SupportsThemes() const override { return true; }
  // Themes supported, themed drawing on in the application, and CtlXP.
  bool IsThemed() const;
  // The Explorer and transparent Office styles, or themed.
  bool IsTransparent() const;
  bool Hot() const { return FHot; }
  // 0 normal, 1 disabled, 2 hot, 4 pressed, as last painted.
  int DrawState() const { return FDrawState; }
  HTHEME ThemeHandle() const { return FTheme; }

  // --- ISDCBackground: the parent's background passed on ---
  TBitmap* BackgroundBitmap() override;
  bool HasBackgroundProvider() override;
  bool PaintBackgroundTo(TCanvas* Canvas, const TRect& R, const TPoint& Origin) override;
  bool BackgroundTransparent() override { return IsTransparent(); }
  TPoint BackgroundOffset(const TPoint& P) override;
  TSDCPalette BackgroundQuery() override;
  void RefreshBackground() override { Invalidate(); }
  TControl* ChildControlAt(int) override { return nullptr; }
  int ChildControlCount() override { return 0; }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
  virtual String ThemeClassName() const;
  virtual void ThemeChanged();
  // Flags: 1 the size changed, 2 the position.
  virtual void BoundsChanged(int Flags) { (void)Flags; }
  virtual void DrawCaption(TCanvas* Canvas, const TRect& R, unsigned TextFlags);
  virtual void DrawItem(const TDrawItemStruct& Item);
  virtual void RepeatClick();

  void OpenTheme();
  void CloseTheme();
  void FontChanged(TObject* Changed);
  void RefreshGlyphFromList();
  void StopRepeating();

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;
  void WndProc(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMLButtonDown(TMessage& Message) override;
  void WMLButtonUp(TMessage& Message) override;
  void WMLButtonDblClk(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void DoMouseEnter() override;
  void DoMouseLeave() override;

private:
  void Redraw();
  // The image list streams as a reference unless it is the default
  // container's, which streams as "Internal".
  bool IsImageListStored() const;
  bool IsGlyphStored() const;
  void ReadLegacyStyle(TReader* Reader);
  void ReadButtonStyle(TReader* Reader);

  TSDCAboutVar FAbout;
  std::unique_ptr<TSDCGlyph> FGlyph;
  std::unique_ptr<TSDCButtonLayout> FButtonLayout;
  std::unique_ptr<TSDCFxCaption> FFontFX;
  TSDCImageSource FImageSource;
  bool FRepeatedClick = false;
  TSDCTimerInterval FRepeatingInterval = 100;
  TSDCTimerInterval FRepeatingDelay = 500;
  bool FUseGlobalTimer = false;
  std::unique_ptr<TSDCTimer> FRepeatTimer;
  TSDCUserButtonStyle FButtonStyle = ubsWin40;
  bool FHideHint = true;
  bool FUseCaption = true;
  bool FMultiLine = false;
  bool FCtlXP = true;
  bool FHot = false;
  int FDrawState = 0;
  HTHEME FTheme = nullptr;
};

class TSDCButton : public TSDCCustomButton {
  VORNAXIS_CLASS_INFO

public:
  using TSDCCustomButton::TSDCCustomButton;

  TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* Value);
  // Pixels the menu moves along the button's edge.
  int DropDownIndent() const { return FDropDownIndent; }
  void SetDropDownIndent(int Value) { FDropDownIndent = Value; }
  // The menu opens at the right edge instead of below.
  bool DropDownRight() const { return FDropDownRight; }
  void SetDropDownRight(bool Value) { FDropDownRight = Value; }
  TNotifyEvent OnDropDown;

  // With a drop-down menu: OnClick, then the menu (no modal result).
  void Click() override;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TWeakRef<TPopupMenu> FDropDownMenu;
  int FDropDownIndent = 0;
  bool FDropDownRight = false;
  bool FDroppingDown = false;
};
