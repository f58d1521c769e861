#pragma once
// The windowless controls of the Office toolbars: the push, check and
// drop-down button, the button that stands for a top-level menu item of a
// menu-bar toolbar, and the separator. A button is transparent while idle and
// shows a gradient face with a thin border when hot, pressed or checked; it
// draws a glyph from its toolbar's image list (or its own bitmaps or
// picture), an optional caption beside, above or below it and an optional
// drop-down part with a small arrow. Buttons of one GroupIndex release each
// other, follow an action, can pop up an Office popup menu and size
// themselves to their content.

#include <cstdint>
#include <memory>

#include "components/office/OxAppearance.h"
#include "components/office/OxHintInfo.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButtonLayout.h"
#include "framework/controls/ActnList.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Menus.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Timers.h"
#include "framework/graphics/Bitmaps.h"

class TOxPopupMenu;

enum class TOxToolButtonStyle { tasButton, tasCheck };
enum class TOxSeparatorStyle { ssOffice2003, ssBlank };
enum class TButtonDrawState { dsUp, dsDisabled, dsPressed, dsMenuOpen, dsChecked };

// Where a button draws its image and caption when it does not lay them out
// itself (Enabled).
class TOxToolBarButtonDrawPosition : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { Update(FEnabled, Value); }
  int TextX() const { return FTextX; }
  void SetTextX(int Value) { Update(FTextX, Value); }
  int TextY() const { return FTextY; }
  void SetTextY(int Value) { Update(FTextY, Value); }
  int ImageX() const { return FImageX; }
  void SetImageX(int Value) { Update(FImageX, Value); }
  int ImageY() const { return FImageY; }
  void SetImageY(int Value) { Update(FImageY, Value); }
  // Copies another draw position without a notice; other sources are ignored.
  void AssignFrom(const TPersistent* Source) override;
  TNotifyEvent OnChange;

private:
  template <class T>
  void Update(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Fire(OnChange, this);
  }
  bool FEnabled = false;
  int FTextX = 0, FTextY = 0, FImageX = 0, FImageY = 0;
};

// Moves a control onto ToolBar (or off any toolbar for null): it leaves its
// current toolbar, takes ToolBar as its parent and is taken into its lists.
// Raises "OxToolBar not set" when ToolBar did not take it; the control has
// been re-parented by then. A handler that frees the control or ToolBar as
// a toolbar is laid out on the way ends the move there.
void MoveToToolBar(TOxCustomToolBarControl* Control, TOxCustomToolBar* ToolBar);

// The images of Action's action list, with the action's index in Index;
// null unless Action is a custom action of a list that has images.
TCustomImageList* ActionImages(TBasicAction* Action, int& Index);

class TOxCustomToolBarButton : public TOfficeHintCarrier<TOxCustomToolBarControl> {
public:
  explicit TOxCustomToolBarButton(TComponent* AOwner);
  ~TOxCustomToolBarButton() override;

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  TButtonAppearance* Appearance() const { return FAppearance.Get(); }
  void SetAppearance(const TButtonAppearance* Value) { FAppearance->Assign(Value); }
  TGlyphPosition GlyphPosition() const { return FGlyphPosition; }
  void SetGlyphPosition(TGlyphPosition Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool DropDownButton() const { return FDropDownButton; }
  void SetDropDownButton(bool Value);
  TOxPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TOxPopupMenu* Value);
  bool DropDownSplit() const { return FDropDownSplit; }
  void SetDropDownSplit(bool Value) { FDropDownSplit = Value; }
  TOxToolBarButtonDrawPosition* DrawPosition() const { return FDrawPosition.Get(); }
  void SetDrawPosition(const TOxToolBarButtonDrawPosition* Value) { FDrawPosition->Assign(Value); }
  TBitmap* Glyph() const { return FGlyph.Get(); }
  void SetGlyph(const TBitmap* Value);
  TBitmap* GlyphHot() const { return FGlyphHot.Get(); }
  void SetGlyphHot(const TBitmap* Value) { FGlyphHot->Assign(Value); }
  TBitmap* GlyphDown() const { return FGlyphDown.Get(); }
  void SetGlyphDown(const TBitmap* Value) { FGlyphDown->Assign(Value); }
  TBitmap* GlyphDisabled() const { return FGlyphDisabled.Get(); }
  void SetGlyphDisabled(const TBitmap* Value) { FGlyphDisabled->Assign(Value); }
  TBitmap* GlyphChecked() const { return FGlyphChecked.Get(); }
  void SetGlyphChecked(const TBitmap* Value) { FGlyphChecked->Assign(Value); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TPicture* Picture() const { return FPicture.Get(); }
  void SetPicture(const TPicture* Value);
  TPicture* PictureDisabled() const { return FPictureDisabled.Get(); }
  void SetPictureDisabled(const TPicture* Value);
  bool ParentStyler() const { return FParentStyler; }
  void SetParentStyler(bool Value);
  bool Shaded() const { return FShaded; }
  void SetShaded(bool Value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  TOxToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TOxToolButtonStyle Value);
  String Version() const;
  void SetVersion(const String&) {}
  virtual std::uint32_t GetVersionNumber() const { return 0x02070004; }
  void SetAutoSize(bool Value) override;

  TNotifyEvent OnDropDown;

  // Binds a top-level menu item (null unbinds): the button takes its action,
  // caption, check, enabled state, hint, image and visibility.
  void SetMenuItem(TMenuItem* Value);
  TMenuItem* MenuItem() const { return FMenuItem; }
  bool ForceImageIndex() const { return FForceImageIndex; }
  void SetForceImageIndex(bool Value) { FForceImageIndex = Value; }
  // Marks a button a toolbar made for its menu-bar mode.
  bool IsMenuBarButton() const { return FMenuBarButton; }
  void SetMenuBarButton(bool Value) { FMenuBarButton = Value; }
  // Kept for the toolbar customizer.
  int CommandId() const { return FCommandId; }
  void SetCommandId(int Value) { FCommandId = Value; }
  bool CustomizerFlag() const { return FCustomizerFlag; }
  void SetCustomizerFlag(bool Value) { FCustomizerFlag = Value; }

  bool IsMenuButton() const override { return false; }
  // A menu button sets its state to menu open and asks its toolbar for its menu.
  void OpenMenu();
  virtual bool TryDropDownMenu();
  void ResetState();
  bool GetHotState() const override { return FHot; }
  void SetHotState(bool Value) override;
  TButtonDrawState DrawState() const { return FState; }
  void MakeShadedGlyph() override;
  void Click() override;
  // Joining a toolbar as its child, or a toolbar container, makes the
  // button the toolbar's.
  void SetParent(TWinControl* AParent) override;
  bool Vertical() const { return IsVerticalAlign(Position()); }
  // The image list the button's image comes from (its toolbar's, or its
  // action's list) and the index in it.
  TCustomImageList* CurrentImages(int& Index) const;
  // The room around the content: 4 pixels, 1 on a quick access toolbar.
  int ContentMargin() const { return FContentMargin; }
  void SetContentMargin(int Value);

protected:
  // The colours (face, drop-down part, text, border), gradient direction
  // and glyph of the button's state.
  struct TButtonLook {
    bool Face = false;
    TColor From = clNone, To = clNone, DropFrom = clNone, DropTo = clNone;
    TColor Text = clBlack, Border = clNone;
    bool Horizontal = false;
    TBitmap* Glyph = nullptr;  // raw: one call
  };
  virtual TButtonLook ChooseLook() const;
  virtual void DrawButtonContent(TCanvas* ACanvas, const TRect& R, TBitmap* AGlyph, TColor TextColor);
  virtual void DrawButton(TCanvas* ACanvas);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void AdjustSize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  std::unique_ptr<TControlActionLink> CreateActionLink() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMButtonPressed(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override { DefaultHandler(Message); }
  void CMSysColorChange(TMessage& Message) override { DefaultHandler(Message); }

  // The colours, font and images a button paints with.
  TButtonAppearance* CurrentAppearance() const;
  TFont* CaptionFont() const;
  TCustomOxToolBarStyler* ToolBarStyler() const;
  TCustomOxMenuStyler* ActiveMenuStyler() const;
  bool InDropDownPart(int X, int Y) const;
  bool InsideClient(int X, int Y) const;

  TButtonDrawState FState = TButtonDrawState::dsUp;
  bool FMouseInControl = false;
  bool FHot = false;
  bool FPressed = false;
  bool FTracking = false;
  bool FMenuShown = false;

private:
  // The image lists and styler of the toolbar the button stands on, or of
  // its quick access toolbar (the styler of the pager that holds it).
  TCustomImageList* OwnerImages() const;
  TCustomImageList* OwnerDisabledImages() const;
  TCustomOxToolBarStyler* OwnerStyler() const;
  // On a toolbar or on a quick access toolbar: only there is a button hot.
  bool OnAToolBar() const;
  // Re-sizes and repaints.
  void Changed();
  void UpdateExclusive();
  void NormalizeState();
  void DropDownMenuPopup();
  void LeaveActions();
  void HoverTick(TObject* Sender);
  void UpdateCursorInside();
  TBitmap* StateGlyph() const;
  void DrawFace(TCanvas* ACanvas, const TRect& Client, const TRect& ButtonPart, const TButtonLook& Look);
  void DrawDropDownArrow(TCanvas* ACanvas, const TRect& Part);
  void DrawImage(TCanvas* ACanvas, TPoint P, TBitmap* AGlyph, TCustomImageList* Images, int Index);
  void DrawCaption(TCanvas* ACanvas, TRect R, unsigned Format, TColor TextColor);

  int FContentMargin = ButtonContentMargin;
  bool FAllowAllUp = false;
  TSolePart<TButtonAppearance> FAppearance;
  TGlyphPosition FGlyphPosition = TGlyphPosition::gpLeft;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FLoadedDown = false;
  bool FDropDownButton = false;
  TWeakRef<TOxPopupMenu> FDropDownMenu;
  bool FDropDownSplit = true;
  TSolePart<TOxToolBarButtonDrawPosition> FDrawPosition;
  TSolePart<TBitmap> FGlyph, FGlyphHot, FGlyphDown, FGlyphDisabled, FGlyphChecked;
  std::unique_ptr<TBitmap> FShadedGlyph;
  bool FShadedFromImages = false;
  int FImageIndex = -1;
  TSolePart<TPicture> FPicture, FPictureDisabled;
  bool FParentStyler = true;
  bool FShaded = true;
  bool FShowCaption = false;
  TOxToolButtonStyle FStyle = TOxToolButtonStyle::tasButton;
  TWeakRef<TMenuItem> FMenuItem;
  bool FForceImageIndex = false;
  bool FMenuBarButton = false;
  int FCommandId = -1;
  bool FCustomizerFlag = false;
  TWeakRef<TTimer> FHoverTimer;
  // The image list the button measured itself by: its removal clears ImageIndex.
  TWeakRef<TCustomImageList> FKnownImages;
};

class TOxToolBarButton : public TOxCustomToolBarButton {
  VORNAXIS_CLASS_INFO

public:
  using TOxCustomToolBarButton::TOxCustomToolBarButton;
};

// A button standing for a top-level item of a menu-bar toolbar: coloured by
// the menu styler's root item.
class TOxToolBarMenuButton : public TOxCustomToolBarButton {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxToolBarMenuButton(TComponent* AOwner);
  bool IsMenuButton() const override { return true; }

protected:
  // Coloured by the menu styler's root item.
  TButtonLook ChooseLook() const override;
};

// Follows the action's checked state and group as Down and GroupIndex.
class TOxToolBarButtonActionLink : public TControlActionLink {
public:
  explicit TOxToolBarButtonActionLink(TOxCustomToolBarButton* AClient)
      : TControlActionLink(AClient), FButton(AClient) {}
  bool IsCheckedLinked() const override;
  bool IsGroupIndexLinked() const override;
  void SetChecked(bool Value) override;
  void SetGroupIndex(int Value) override;

private:
  // The button owns its link: it goes with the button.
  TOxCustomToolBarButton* FButton;  // raw: owner
};

class TOxToolBarSeparator : public TOxCustomToolBarControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxToolBarSeparator(TComponent* AOwner);
  bool IsSeparator() const override { return true; }
  void SetParent(TWinControl* AParent) override;

  TOxSeparatorStyle SeparatorStyle() const { return FSeparatorStyle; }
  void SetSeparatorStyle(TOxSeparatorStyle Value);
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor Value);
  // From another separator its style and line colour; any other source is refused.
  void AssignFrom(const TPersistent* Source) override;

protected:
  void Paint() override;
  void AdjustSize() override;

private:
  TOxSeparatorStyle FSeparatorStyle = TOxSeparatorStyle::ssOffice2003;
  TColor FLineColor = clBtnShadow;
};
