#pragma once
// The option selector of an Office toolbar: the small popup its option
// button opens. It holds the toolbar's overflowed controls themselves (moved
// into its panel so that they stay usable) in lines, and below them the
// entries "Options" (the toolbar's option menu) and "Add or Remove Buttons"
// (the popup listing the toolbar's controls with check marks). It hides
// itself when it loses activation.

#include <optional>

#include "components/office/OxATBPopup.h"
#include "components/office/OxDbgList.h"
#include "components/office/OxPopupPanel.h"

class TOxCustomToolBar;
class TOxQuickAccessToolBar;
class TOxToolBarSeparator;
class TOxToolBarCustomizer;
class TButtonAppearance;

// The face of a highlighted entry: a vertical gradient (a solid fill without
// To) framed in black; nothing without From.
void PaintSelectorFace(TCanvas* Canvas, const TRect& R, TColor From, TColor To);

// Where the overflow of a docked toolbar or of a quick access strip opens,
// in the client coordinates of Holder's parent: below its far end.
TPoint OverflowClientPoint(const TControl* Holder);
// The same on the screen; Holder has a parent.
TPoint OverflowScreenPoint(const TControl* Holder);
// Where a button overflowed out of its toolbar or quick access strip, and
// parked out of sight there, drops its menu: where the overflow opens, on
// the screen. None for a button that shows where it stands.
std::optional<TPoint> ParkedDropPoint(const TControl* Button);

// One of the selector's two entries.
class TSelectorItem : public TObject {
public:
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value; }
  int Height() const { return FHeight; }
  const TRect& ItemRect() const { return FRect; }
  void SetItemRect(const TRect& Value) { FRect = Value; }
  bool Hot = false;
  bool Pressed = false;

private:
  String FCaption;
  int FWidth = 30;
  int FHeight = 20;
  TRect FRect;
};

// The common base of the panels an option selector window shows.
class TOptionSelectorPanel : public TOxPopupPanel {
  VORNAXIS_CLASS_INFO

public:
  explicit TOptionSelectorPanel(TComponent* AOwner) : TOxPopupPanel(AOwner, 3) {}
  TOxCustomToolBar* OxToolBar() const { return FOxToolBar; }
  void SetOxToolBar(TOxCustomToolBar* Value);
  TOxQuickAccessToolBar* OxQuickAccessToolBar() const { return FOxQuickAccessToolBar; }
  void SetOxQuickAccessToolBar(TOxQuickAccessToolBar* Value);
  virtual void ClearItems() {}

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TWeakRef<TOxCustomToolBar> FOxToolBar;
  TWeakRef<TOxQuickAccessToolBar> FOxQuickAccessToolBar;
};

class TOptionSelectorWindow : public TOxPopupWindow {
  VORNAXIS_CLASS_INFO

public:
  explicit TOptionSelectorWindow(TComponent* AOwner) : TOxPopupWindow(AOwner) {}

  TOxCustomToolBar* OxToolBar() const { return FOxToolBar; }
  void SetOxToolBar(TOxCustomToolBar* Value);
  TOptionSelectorPanel* OptionsPanel() const { return FOptionsPanel; }
  void SetOptionsPanel(TOptionSelectorPanel* Value);
  TControl* CaptionKeeper() const override;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // A window of its own on the screen even when it has a parent (the
  // toolbar or strip whose form owns it), so that nothing clips it.
  void CreateParams(TCreateParams& Params) override;
  // OnHide (the toolbar takes its controls back), then the panel forgets
  // its separator copies.
  void DoHide() override;

private:
  TWeakRef<TOxCustomToolBar> FOxToolBar;
  TWeakRef<TOptionSelectorPanel> FOptionsPanel;
};

class TControlSelectorPanel : public TOptionSelectorPanel {
public:
  explicit TControlSelectorPanel(TComponent* AOwner);
  ~TControlSelectorPanel() override;

  static constexpr int EntryGap = 8;

  // Moves the control into the panel and lists it once; answers its index
  // (-1 for none).
  int AddControl(TControl* Control);
  // A copy of Separator owned and listed by the panel.
  TOxToolBarSeparator* AddSeparator(TOxToolBarSeparator* Separator);
  // Frees the separator copies.
  void ClearItems() override;
  // Forgets the listed controls (they have gone back to the toolbar).
  void ClearControls() { FControls.Clear(); }
  void ArrangeControls();
  bool IsEmpty() const;
  int ListedCount() const { return FControls.Count(); }
  TControl* ListedControl(int Index) const { return FControls.Items(Index); }

  bool AutoOptionMenu() const { return FAutoOptionMenu; }
  void SetAutoOptionMenu(bool Value) { FAutoOptionMenu = Value; }
  TPopupMenu* OptionMenu() const { return FOptionMenu; }
  void SetOptionMenu(TPopupMenu* Value) { FOptionMenu = Value; }
  // Without an option menu, "Options" opens the customizer's "Customize" entry.
  TOxToolBarCustomizer* Customizer() const { return FCustomizer; }
  void SetCustomizer(TOxToolBarCustomizer* Value);
  // The window holding the "Customize" entry (null until first opened).
  TOptionSelectorWindow* CustomizeWindow() const { return FCustomizeWindow; }
  void SetTextAutoOptionMenu(const String& Value);
  void SetTextOptionMenu(const String& Value);
  void SetColorHot(TColor Value) { FColorHot = Value; }
  void SetColorHotTo(TColor Value) { FColorHotTo = Value; }
  void SetColorDown(TColor Value) { FColorDown = Value; }
  void SetColorDownTo(TColor Value) { FColorDownTo = Value; }
  void SetTextColor(TColor Value) { FTextColor = Value; }
  void SetTextColorHot(TColor Value) { FTextColorHot = Value; }
  void SetTextColorDown(TColor Value) { FTextColorDown = Value; }
  // The entries take a button look's hot, down and text colours.
  void SetEntryColors(const TButtonAppearance* Look);

  const TSelectorItem& AddRemoveEntry() const { return FAddRemove; }
  const TSelectorItem& OptionsEntry() const { return FOptions; }
  // The "Add or Remove Buttons" popup (null until first opened).
  TATBPopupWindow* AddRemovePopup() const { return FAddRemovePopup; }

protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMControlChange(TMessage& Message) override { DefaultHandler(Message); }
  // A listed control freed while the panel holds it is no longer listed;
  // the others close up.
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  bool OptionsShown() const { return FOptionMenu || FCustomizer; }
  void MeasureEntries();
  TOptionSelectorWindow* OwnWindow() const;
  void PaintEntry(TCanvas* Canvas, const TSelectorItem& Entry, bool DownArrow);
  bool Hover(TSelectorItem& Entry, bool Over, bool Held);
  void OpenAddRemovePopup();
  void OpenOptions();
  // The menu's width; the menu pops up at At (screen) and the call returns
  // when it has closed.
  int OptionMenuWidth();
  void PopupOptionMenu(const TPoint& At);
  // The "Customize" entry's window, made on first use and fitted to its text.
  TOptionSelectorWindow* PrepareCustomizeWindow();
  void HideCustomizeWindow();
  void OptionsTimerTick();
  bool PointerOver(const TSelectorItem& Entry) const;

  TDbgList<TControl> FControls;
  TDbgList<TOxToolBarSeparator> FSeparators;
  TSelectorItem FAddRemove, FOptions;
  bool FAutoOptionMenu = true;
  TWeakRef<TPopupMenu> FOptionMenu;
  TWeakRef<TOxToolBarCustomizer> FCustomizer;
  TWeakRef<TOptionSelectorWindow> FCustomizeWindow;
  // Set while the panel hides the customize window itself.
  bool FHidingCustomizeWindow = false;
  TWeakRef<TATBPopupWindow> FAddRemovePopup;
  TColor FColorHot = RGB(182, 189, 210), FColorHotTo = clNone;
  TColor FColorDown = clGray, FColorDownTo = clNone;
  TColor FTextColor = clBlack, FTextColorHot = clWhite, FTextColorDown = clBlack;
  TWeakRef<TTimer> FOptionsTimer;
};
