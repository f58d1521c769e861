#pragma once
// The windowed base control of the set's visual controls: transparency over
// the parent (painting the parent's background, or leaving the window
// transparent), backgrounds offered to child controls, themed painting with
// classic frames as the fallback, flat looks, mouse enter and exit events,
// run-time moving and sizing through the hit test, and a redraw lock.

#include <cstdint>
#include <memory>

#include "components/settings/SDC3DCaption.h"
#include "components/settings/SDCApplication.h"
#include "components/settings/SDCBevel.h"
#include "components/settings/SDCBitmapEffectObject.h"
#include "components/settings/SDCControlIntf.h"
#include "components/settings/SDCCustomComponent.h"
#include "components/settings/SDCCustomImageList.h"
#include "components/settings/SDCImageSource.h"
#include "components/settings/SDCFillObject.h"
#include "framework/graphics/Themes.h"

// The controls' private messages.
constexpr unsigned CM_SDCRECREATE = 0xB0CD;           // recreate the window when shown
constexpr unsigned CM_SDCREFRESHBACKGROUND = 0xB0CE;  // the parent's background changed
constexpr unsigned CM_SDCFOCUSGAINED = 0xB0CF;
constexpr unsigned CM_SDCFOCUSLOST = 0xB0D0;
constexpr unsigned CM_SDCCHILDBACKGROUND = 0xB0D4;    // tell the children their background changed
constexpr unsigned CM_SDCTHEMECHANGED = TSDCApplication::CM_SDCTHEMECHANGED;

class TSDCCustomControl : public TCustomControl,
                          public ISDCThemeSupport,
                          public ISDCControlState,
                          public ISDCBackground,
                          public ISDCMovableControl,
                          public TSDCComponentInterfaces {
public:
  explicit TSDCCustomControl(TComponent* AOwner);
  ~TSDCCustomControl() override;

  int QueryInterface(const TGUID& IID, void** Obj) override;

  const TSDCAboutVar& About() const { return FAbout; }
  void SetAbout(const TSDCAboutVar& Value) { FAbout = Value; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // 0: paint the parent's background; 1: leave the window transparent.
  std::uint8_t TransparencyMode() const { return FTransparencyMode; }
  void SetTransparencyMode(std::uint8_t Value) { FTransparencyMode = Value; }
  bool CtlXP() const override { return FCtlXP; }
  void SetCtlXP(bool Value) override;
  // The image source: a picture of an image list.
  TSDCCustomImageList* ImageList() const { return FImageSource.List(); }
  void SetImageList(TSDCCustomImageList* Value) { FImageSource.SetList(Value); }
  // Negative values are ignored.
  int ImageIndex() const { return FImageSource.ImageIndex(); }
  void SetImageIndex(int Value) { FImageSource.SetImageIndex(Value); }
  int ListIndex() const { return FImageSource.ListIndex(); }
  void SetListIndex(int Value) { FImageSource.SetListIndex(Value); }
  // No image list, or none with a picture at ListIndex and ImageIndex.
  bool NoValidImage() const;
  // The effect applied to what the control shows; its changes refresh the
  // face.
  TSDCBitmapEffectObject* BitmapEffect() const { return FBitmapEffect.get(); }

  // Run-time moving and sizing.
  bool Movable() const override { return FMovable; }
  void SetMovable(bool Value) override { FMovable = Value; }
  bool Sizable() const override { return FSizable; }
  void SetSizable(bool Value) override { FSizable = Value; }
  bool HitTestsOff() const override { return FHitTestsOff; }
  void SetHitTestsOff(bool Value) override { FHitTestsOff = Value; }
  // A sizable control with grip sizing sizes from its bottom-right corner.
  bool GripSizing() const { return FGripSizing; }
  void SetGripSizing(bool Value) { FGripSizing = Value; }
  // Child controls under the mouse keep the control from being moved.
  bool ChildrenBlockMoving() const { return FChildrenBlockMoving; }
  void SetChildrenBlockMoving(bool Value) { FChildrenBlockMoving = Value; }
  // A control answering a move or size hit goes on top of its siblings.
  bool BringToFrontOnHit() const { return FBringToFront; }
  void SetBringToFrontOnHit(bool Value) { FBringToFront = Value; }
  // The width of the sizing border.
  std::uint8_t SizingBorderWidth() const { return FBorderWidth; }
  void SetSizingBorderWidth(std::uint8_t Value) { FBorderWidth = Value; }
  void SetOnMove(TSDCMoveEvent Value) override { FOnMove = std::move(Value); }
  TSDCMoveEvent OnMoveEvent() const override { return FOnMove; }

  // OnMouseEnter (the framework's) fires when the mouse enters.
  TNotifyEvent OnMouseExit;
  TNotifyEvent OnFocusGained;
  TNotifyEvent OnFocusLost;

  // The redraw lock: releasing the last lock with Refresh refreshes the
  // face.
  void LockRedraw() { ++FRedrawLockCount; }
  virtual void ReleaseRedrawLock(bool Refresh);
  int RedrawLockCount() const { return FRedrawLockCount; }

  // Themed painting is wanted and possible.
  bool UseThemedPainting() const;
  bool SupportsThemes() const override { return false; }

  // --- state queries ---
  bool StateFocused() const override;
  bool StateMouseAbove() const override { return FMouseAbove; }
  bool StateTransparent() const override { return FTransparent; }
  bool StateCtlXP() const override { return FCtlXP; }
  bool StateCtlXPFace() const override { return FCtlXP; }
  bool StateCtl3D() const override { return Ctl3D(); }
  bool StateEnabled() const override { return Enabled(); }
  TColor StateColor() const override { return Color(); }

  // --- face queries: the control's own values (no face controller) ---
  virtual TFont* GetFaceFont() const { return Font(); }
  virtual bool GetFaceTransparent() const { return FTransparent; }
  virtual TColor GetFaceColor() const { return Color(); }
  virtual bool GetFaceCtlXP() const { return FCtlXP; }
  virtual bool GetControlCtlXP() const { return FCtlXP; }
  virtual bool GetControlCtl3D() const { return Ctl3D(); }
  virtual TSDC3DCaption* GetFace3DCaption() const { return nullptr; }
  virtual TSDCFillObject* GetFaceFillObject() const { return nullptr; }
  virtual TSDCBitmapEffectObject* GetFaceBitmapEffect() const { return FBitmapEffect.get(); }
  virtual TSDCBevel* GetFaceBevel() const { return nullptr; }

  // --- ISDCBackground ---
  TBitmap* BackgroundBitmap() override;
  bool HasBackgroundProvider() override;
  bool PaintBackgroundTo(TCanvas* Canvas, const TRect& R, const TPoint& ChildOffset) override;
  bool BackgroundTransparent() override { return FTransparent; }
  TPoint BackgroundOffset(const TPoint& P) override { return P; }
  TSDCPalette BackgroundQuery() override;
  void RefreshBackground() override;
  TControl* ChildControlAt(int Index) override { return Controls(Index); }
  int ChildControlCount() override { return ControlCount(); }

  TRect ContentRect() const override { return ClientRect(); }
  virtual TRect FaceRect() const { return ClientRect(); }

  // Invalidates the control while redraw is allowed.
  virtual void RefreshFace();

protected:
  virtual void ThemeChanged();
  virtual bool ThemePaintsBackground() const { return true; }
  // Transparent, themed and without a background provider: the visual style
  // paints the parent under the control.
  bool ThemedTransparent();
  virtual void OpenThemeHandles();
  virtual void CloseThemeHandles();
  virtual String ThemeClassName() const { return "EDIT"; }
  virtual void NotifyMoved();
  virtual void FlatChanged() {}
  // Transparent over a parent that offers a background.
  virtual bool ShowsParentBackground();
  virtual void PaintBackground(TCanvas* Canvas);
  virtual bool ShowDesignFrame() const { return true; }
  virtual bool ReadOnlyLook() const { return false; }
  virtual void ImageChanged() { RefreshFace(); }
  virtual void MouseEnter();
  virtual void MouseExit();
  virtual void DrawInactiveFrame();
  virtual void DrawActiveFrame();
  // The edit part's state for the frame: 1 normal, 5 focused, 2 hot, 6 read
  // only, 4 disabled (later tests win).
  virtual int GetThemePart() const;

  HTHEME ThemeHandle() const { return FTheme; }
  HTHEME StatusThemeHandle() const { return FStatusTheme; }
  bool MouseAbove() const { return FMouseAbove; }
  bool Entered() const { return FEntered; }
  bool RedrawAllowed() const { return FRedrawAllowed; }
  void SetRedrawAllowed(bool Value) { FRedrawAllowed = Value; }
  bool IsDesigning() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  // Sends Msg to every child control while it and this control live.
  void SendToChildren(unsigned Msg);

  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The image list goes into form streams by name, or as a reference when
  // it is one of the default container's lists.
  bool IsImageListStored() const;
  void DefineProperties(TFiler* Filer) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMNCHitTest(TMessage& Message) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void WMMove(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void WMThemeChanged(TMessage& Message) override;
  void CMSysColorChange(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void DoMouseEnter() override { MouseEnter(); }
  void DoMouseLeave() override { MouseExit(); }

private:
  // The hit code of run-time sizing and moving, or 0 to keep the framework's.
  int RunTimeHit(const TPoint& P);
  void PutOnTop();
  void FrameOnWindow(TColor Color, const TRect& R);
  // Frames go on the paint's canvas while painting, else on the window.
  bool CanDrawFrame() const;

  TSDCAboutVar FAbout;
  bool FBringToFront = true;
  bool FThemePaintedBackground = false;
  bool FPainting = false;
  bool FMouseAbove = false;
  bool FEntered = false;
  bool FFlat = false;
  bool FTransparent = false;
  bool FRedrawAllowed = true;
  bool FMovable = false;
  bool FSizable = false;
  bool FGripSizing = false;
  bool FMoving = false;
  bool FChildrenBlockMoving = false;
  bool FHitTestsOff = false;
  std::uint8_t FBorderWidth = 4;
  TSDCMoveEvent FOnMove;
  std::uint8_t FTransparencyMode = 0;
  int FRedrawLockCount = 0;
  bool FCtlXP = true;
  TSDCImageSource FImageSource;
  std::unique_ptr<TSDCBitmapEffectObject> FBitmapEffect;
  HTHEME FTheme = nullptr;
  HTHEME FStatusTheme = nullptr;
};
