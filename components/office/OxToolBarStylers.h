#pragma once
// The toolbar styler: the non-visual component that carries the whole look of
// the toolbar family (dock panels, toolbars, pagers) and tells the controls
// registered with it of every change by a numbered change code.

#include <memory>
#include <vector>

#include "components/office/OxAppearance.h"
#include "components/office/OxMenuStylers.h"
#include "components/office/OxTabAppearance.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Bitmaps.h"

enum class TBackGroundDisplay { bdTile, bdCenter, bdStretch };
enum class TDragGripStyle { dsDots, dsSingleLine, dsDoubleLine, dsFlatDots, dsNone };

// The change codes a styler sends.
namespace StylerChange {
constexpr int Background = 1;    // background, its display or the font
constexpr int Colors = 2;        // a colour, border, caption or edge setting
constexpr int Container = 4;     // the container line
constexpr int DragGrip = 5;      // the grip's style (its room may change)
constexpr int MenuStyler = 6;    // the menu styler in effect
constexpr int GlowButtons = 7;   // a glow button appearance
constexpr int Pager = 10;        // tab, page or group appearance
constexpr int PagerCaption = 11; // the pager caption
constexpr int QAT = 12;          // the quick access toolbar
}  // namespace StylerChange

// Implemented by the windowed controls that take their look from a styler
// (dock panels, toolbars, pagers): they re-read what they need and repaint.
class IToolBarStylerClient {
public:
  virtual void ToolBarStylerChanged(int Code) = 0;

protected:
  ~IToolBarStylerClient() = default;
};

class TCustomOxToolBarStyler : public TComponent {
public:
  explicit TCustomOxToolBarStyler(TComponent* AOwner);
  ~TCustomOxToolBarStyler() override;

  // Registering twice means being told twice. A registered control is
  // forgotten when it is freed, so no change code ever reaches a freed one.
  void RegisterControl(TComponent* Control);
  // Forgets the first registration of Control, if any.
  void UnregisterControl(TComponent* Control);
  // The same for a control dropping Styler, which may be one being
  // destroyed (freed before the control, with its data module say): that
  // is only a component any more, asked nothing of its own.
  static void Unregister(TCustomOxToolBarStyler* Styler, TComponent* Control);
  int RegisteredCount() const { return static_cast<int>(FControls.size()); }
  // Tells every registered windowed client, in registration order.
  void Changed(int Code);
  // From another toolbar styler: the gradients, background, font, grip,
  // right handle image, floating border, caption and button looks.
  void AssignFrom(const TPersistent* Source) override;

  // The menu styler toolbars hand to their menus: the one named, else the
  // styler's own ("InternalMenuStyler"). Never null.
  TCustomOxMenuStyler* OxMenuStyler() const { return FOxMenuStyler; }
  void SetOxMenuStyler(TCustomOxMenuStyler* Value);
  TCustomOxMenuStyler* ActiveMenuStyler() const;
  TBitmap* BackGround() const { return FBackGround.Get(); }
  void SetBackGround(const TBitmap* Value);
  bool BackGroundTransparent() const { return FBackGroundTransparent; }
  void SetBackGroundTransparent(bool Value);
  TBackGroundDisplay BackGroundDisplay() const { return FBackGroundDisplay; }
  void SetBackGroundDisplay(TBackGroundDisplay Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { UpdateColor(FBorderColor, Value); }
  TColor BorderColorHot() const { return FBorderColorHot; }
  void SetBorderColorHot(TColor Value) { UpdateColor(FBorderColorHot, Value); }
  TButtonAppearance* ButtonAppearance() const { return FButtonAppearance.Get(); }
  void SetButtonAppearance(const TButtonAppearance* Value) { FButtonAppearance->Assign(Value); }
  TCaptionAppearance* CaptionAppearance() const { return FCaptionAppearance.Get(); }
  void SetCaptionAppearance(const TCaptionAppearance* Value) { FCaptionAppearance->Assign(Value); }
  TFont* CaptionFont() const { return FCaptionFont.Get(); }
  void SetCaptionFont(const TFont* Value);
  TGradientBackground* Color() const { return FColor.Get(); }
  void SetColor(const TGradientBackground* Value) { FColor->Assign(Value); }
  TGradientBackground* ColorHot() const { return FColorHot.Get(); }
  void SetColorHot(const TGradientBackground* Value) { FColorHot->Assign(Value); }
  TGlowButtonAppearance* CompactGlowButtonAppearance() const { return FCompactGlowButtonAppearance.Get(); }
  void SetCompactGlowButtonAppearance(const TGlowButtonAppearance* Value);
  TContainerAppearance* ContainerAppearance() const { return FContainerAppearance.Get(); }
  void SetContainerAppearance(const TContainerAppearance* Value) { FContainerAppearance->Assign(Value); }
  TGradientBackground* DockColor() const { return FDockColor.Get(); }
  void SetDockColor(const TGradientBackground* Value) { FDockColor->Assign(Value); }
  TBitmap* DragGripImage() const { return FDragGripImage.Get(); }
  void SetDragGripImage(const TBitmap* Value) { FDragGripImage->Assign(Value); }
  TDragGripStyle DragGripStyle() const { return FDragGripStyle; }
  void SetDragGripStyle(TDragGripStyle Value);
  TColor FloatingWindowBorderColor() const { return FFloatingWindowBorderColor; }
  void SetFloatingWindowBorderColor(TColor Value) { UpdateColor(FFloatingWindowBorderColor, Value); }
  int FloatingWindowBorderWidth() const { return FFloatingWindowBorderWidth; }
  void SetFloatingWindowBorderWidth(int Value);
  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value);
  TGlowButtonAppearance* GlowButtonAppearance() const { return FGlowButtonAppearance.Get(); }
  void SetGlowButtonAppearance(const TGlowButtonAppearance* Value);
  TGroupAppearance* GroupAppearance() const { return FGroupAppearance.Get(); }
  void SetGroupAppearance(const TGroupAppearance* Value) { FGroupAppearance->Assign(Value); }
  TVistaBackground* PageAppearance() const { return FPageAppearance.Get(); }
  void SetPageAppearance(const TVistaBackground* Value) { FPageAppearance->Assign(Value); }
  TVistaTextBackground* PagerCaption() const { return FPagerCaption.Get(); }
  void SetPagerCaption(const TVistaTextBackground* Value) { FPagerCaption->Assign(Value); }
  TQATAppearance* QATAppearance() const { return FQATAppearance.Get(); }
  void SetQATAppearance(const TQATAppearance* Value) { FQATAppearance->Assign(Value); }
  TBitmap* RightHandleImage() const { return FRightHandleImage.Get(); }
  void SetRightHandleImage(const TBitmap* Value);
  TColor RightHandleColor() const { return FRightHandleColor; }
  void SetRightHandleColor(TColor Value) { UpdateColor(FRightHandleColor, Value); }
  TColor RightHandleColorTo() const { return FRightHandleColorTo; }
  void SetRightHandleColorTo(TColor Value) { UpdateColor(FRightHandleColorTo, Value); }
  TColor RightHandleColorHot() const { return FRightHandleColorHot; }
  void SetRightHandleColorHot(TColor Value) { UpdateColor(FRightHandleColorHot, Value); }
  TColor RightHandleColorHotTo() const { return FRightHandleColorHotTo; }
  void SetRightHandleColorHotTo(TColor Value) { UpdateColor(FRightHandleColorHotTo, Value); }
  TColor RightHandleColorDown() const { return FRightHandleColorDown; }
  void SetRightHandleColorDown(TColor Value) { UpdateColor(FRightHandleColorDown, Value); }
  TColor RightHandleColorDownTo() const { return FRightHandleColorDownTo; }
  void SetRightHandleColorDownTo(TColor Value) { UpdateColor(FRightHandleColorDownTo, Value); }
  TTabAppearance* TabAppearance() const { return FTabAppearance.Get(); }
  void SetTabAppearance(const TTabAppearance* Value) { FTabAppearance->Assign(Value); }
  bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
  void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }

  // Read by the painters of toolbars and pagers.
  bool TransparentToolBars() const { return FTransparentToolBars; }
  bool RoundEdges() const { return FRoundEdges; }
  void SetRoundEdges(bool Value);
  TBevelCut Bevel() const { return FBevel; }
  void SetBevel(TBevelCut Value);
  bool UseBevel() const { return FUseBevel; }
  void SetUseBevel(bool Value);
  // The scheme the Office styler applied last; bsCustom for none.
  TToolBarStyle AppliedStyle() const { return FAppliedStyle; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetAppliedStyle(TToolBarStyle Value) { FAppliedStyle = Value; }
  // While held, changes are stored but not told to the controls.
  void HoldChanges(bool Value) { FHoldChanges = Value; }

private:
  void UpdateColor(TColor& Field, TColor Value);
  template <class T>
  void Update(T& Field, const T& Value, int Code);
  bool IsRegistered(const TComponent* Control) const;
  void ForwardChanges(TOxSettingsRecord& Record, int Code);
  // Record, made anew, forwarding its changes as Code.
  template <typename T>
  T* Forwarding(T* Record, int Code) {
    ForwardChanges(*Record, Code);
    return Record;
  }

  // The registered controls, kept in step both ways: a control unregisters
  // as it goes, and its free notice takes it out.
  std::vector<TComponent*> FControls;  // raw: both ways
  bool FHoldChanges = false;
  TWeakRef<TCustomOxMenuStyler> FOxMenuStyler;
  TWeakRef<TOxMenuStyler> FInternalMenuStyler;
  TSolePart<TBitmap> FBackGround, FDragGripImage, FRightHandleImage;
  bool FBackGroundTransparent = true;
  TBackGroundDisplay FBackGroundDisplay = TBackGroundDisplay::bdTile;
  TColor FBorderColor = clNone, FBorderColorHot = clNone;
  TSolePart<TButtonAppearance> FButtonAppearance;
  TSolePart<TCaptionAppearance> FCaptionAppearance;
  TSolePart<TFont> FCaptionFont, FFont;
  TSolePart<TGradientBackground> FColor, FColorHot, FDockColor;
  TSolePart<TGlowButtonAppearance> FGlowButtonAppearance, FCompactGlowButtonAppearance;
  TSolePart<TContainerAppearance> FContainerAppearance;
  TDragGripStyle FDragGripStyle = TDragGripStyle::dsDots;
  TColor FFloatingWindowBorderColor = RGB(109, 109, 109);
  int FFloatingWindowBorderWidth = 2;
  TSolePart<TGroupAppearance> FGroupAppearance;
  TSolePart<TVistaBackground> FPageAppearance;
  TSolePart<TVistaTextBackground> FPagerCaption;
  TSolePart<TQATAppearance> FQATAppearance;
  TSolePart<TTabAppearance> FTabAppearance;
  TColor FRightHandleColor = RGB(158, 158, 158), FRightHandleColorTo = clBlack;
  TColor FRightHandleColorHot = RGB(182, 189, 210), FRightHandleColorHotTo = clBlack;
  TColor FRightHandleColorDown = RGB(255, 193, 118), FRightHandleColorDownTo = RGB(255, 160, 45);
  bool FAutoThemeAdapt = false;
  bool FTransparentToolBars = false;
  bool FRoundEdges = true;
  TBevelCut FBevel = TBevelCut::bvNone;
  bool FUseBevel = false;
  TToolBarStyle FAppliedStyle = TToolBarStyle::bsOffice2003Blue;
};

// The styler in effect of a toolbar, dock panel or pager: the one chosen
// for it, else its own. It reads as its own as soon as the chosen one
// starts to go, before the holder hears of the going: whatever runs in
// between (a handler the going sets off, a layout of the rows) finds a
// living styler, never null nor freed.
class TStylerInEffect {
public:
  explicit TStylerInEffect(const TWeakRef<TCustomOxToolBarStyler>& Own) : FChosen(Own.Get()), FOwn(&Own) {}
  TStylerInEffect(const TStylerInEffect&) = delete;
  TStylerInEffect& operator=(const TStylerInEffect&) = delete;
  TStylerInEffect& operator=(TCustomOxToolBarStyler* Chosen) {
    FChosen = Chosen;
    return *this;
  }
  TCustomOxToolBarStyler* Get() const;
  operator TCustomOxToolBarStyler*() const { return Get(); }  // NOLINT: reads as the link it replaces
  TCustomOxToolBarStyler* operator->() const { return Get(); }

private:
  TWeakRef<TCustomOxToolBarStyler> FChosen;
  const TWeakRef<TCustomOxToolBarStyler>* FOwn;
};

// The styler that dresses the toolbar family in one of the Office schemes
// and, when asked, follows the desktop's colour scheme.
class TOxToolBarOfficeStyler : public TCustomOxToolBarStyler, public IStyleTarget {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxToolBarOfficeStyler(TComponent* AOwner);
  ~TOxToolBarOfficeStyler() override;

  TToolBarStyle Style() const { return FStyle; }
  // Applies the scheme and tells the controls (code 2); bsCustom keeps the
  // colours as they are.
  void SetStyle(TToolBarStyle Value);
  void SetStyleIndex(TToolBarStyle Value) override { SetStyle(Value); }
  // With AutoThemeAdapt: Blue under "NormalColor", Olive under "HomeStead",
  // Silver under "Metallic", Classic otherwise.
  void ThemeChanged();

protected:
  // The scheme the desktop asks for is applied before the controls are
  // told, so they hear of the loaded settings once.
  void Loaded() override;
  // The notifier may go first, with the window it sits on.
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TToolBarStyle FStyle = TToolBarStyle::bsOffice2003Blue;
  TWeakRef<TNotifierWindow> FNotifier;
};

