#pragma once
// Menu stylers: the non-visual components that carry the whole look of the
// Office menus (OxMenus.h) in small part objects: the popup background, the
// icon bar, the selected popup item, the menu-bar items, the glyphs, the side
// bar, the separators, the fonts and the popup border colour.
// TOxMenuOfficeStyler fills the parts from one of the named Office schemes,
// optionally following the desktop's colour scheme.
//
// A part knows the menu its styler was last attached to: a setting that only
// changes colours repaints that menu, one that changes sizes makes it
// measure its items again, the rest are only stored until the next paint.

#include <functional>
#include <memory>

#include "components/office/OxMenuUtils.h"
#include "components/office/OxStyles.h"
#include "framework/controls/Controls.h"
#include "framework/controls/Menus.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Bitmaps.h"

class TCustomOxMenuStyler;

enum class TBackgroundPosition {
  bpTopLeft,
  bpTopRight,
  bpBottomLeft,
  bpBottomRight,
  bpTopCenter,
  bpBottomCenter,
  bpTiled,
  bpStretched,
  bpCenter,
  bpXY
};
enum class TDirection { dDownToUp, dUpToDown };
enum class TSideBarVisibleIn { viFirstVisible, viFirstLevel, viAnyLevel };

// What every part shares: the menu to repaint or re-measure after a change.
class TMenuStylerPart : public TPersistent {
public:
  TMenu* AttachedMenu() const { return FMenu; }
  virtual void SetAttachedMenu(TMenu* Value) { FMenu = Value; }

protected:
  // Repaints the attached menu.
  void Refresh() const;
  // Makes the attached menu measure its items again.
  void Rebuild() const;
  template <class T>
  static bool Change(T& Field, const T& Value) {
    if (Field == Value) return false;
    Field = Value;
    return true;
  }

private:
  TWeakRef<TMenu> FMenu;
};

// A colour pair (index 0 the colour, 1 the gradient's second colour; clNone
// as the second colour means a solid fill) and its direction.
class TGradientBar : public TMenuStylerPart {
  VORNAXIS_CLASS_INFO

public:
  TGradientBar();
  void AssignFrom(const TPersistent* Source) override;

  // Raises EInvalidPropertyIndex for an index other than 0 and 1.
  TColor GetColor(int Index) const;
  void SetColor(int Index, TColor Value);
  TColor Color() const { return FColors[0]; }
  void SetColor(TColor Value) { SetColor(0, Value); }
  TColor ColorTo() const { return FColors[1]; }
  void SetColorTo(TColor Value) { SetColor(1, Value); }
  TMenuGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TMenuGradientDirection Value) { FGradientDirection = Value; }

private:
  TColor FColors[2];
  TMenuGradientDirection FGradientDirection = TMenuGradientDirection::gdVertical;
};

// The strip left of the popup items, with the boxes behind checked items.
class TIconBar : public TGradientBar {
  VORNAXIS_CLASS_INFO

public:
  TIconBar();
  void AssignFrom(const TPersistent* Source) override;

  TColor GetCheckColor(int Index) const;
  void SetCheckColor(int Index, TColor Value);
  TColor CheckColor() const { return FCheckColor[0]; }
  TColor CheckColorTo() const { return FCheckColor[1]; }
  TColor CheckBorder() const { return FCheckBorder; }
  void SetCheckBorder(TColor Value) { FCheckBorder = Value; }
  TMenuGradientDirection CheckGradientDirection() const { return FCheckGradientDirection; }
  void SetCheckGradientDirection(TMenuGradientDirection Value) { FCheckGradientDirection = Value; }
  TColor GetRadioColor(int Index) const;
  void SetRadioColor(int Index, TColor Value);
  TColor RadioColor() const { return FRadioColor[0]; }
  TColor RadioColorTo() const { return FRadioColor[1]; }
  TColor RadioBorder() const { return FRadioBorder; }
  void SetRadioBorder(TColor Value) { FRadioBorder = Value; }
  TMenuGradientDirection RadioGradientDirection() const { return FRadioGradientDirection; }
  void SetRadioGradientDirection(TMenuGradientDirection Value) { FRadioGradientDirection = Value; }
  // A line in this colour along the bar's right edge; clNone for none.
  TColor SeparatorColor() const { return FSeparatorColor; }
  void SetSeparatorColor(TColor Value) { FSeparatorColor = Value; }
  // The bar's width: at least 16.
  int Size() const { return FSize; }
  void SetSize(int Value);

private:
  TColor FCheckColor[2];
  TColor FCheckBorder;
  TMenuGradientDirection FCheckGradientDirection = TMenuGradientDirection::gdVertical;
  TColor FRadioColor[2];
  TColor FRadioBorder;
  TMenuGradientDirection FRadioGradientDirection = TMenuGradientDirection::gdVertical;
  TColor FSeparatorColor = clNone;
  int FSize = 24;
};

// The selected popup item.
class TSelectedItem : public TGradientBar {
  VORNAXIS_CLASS_INFO

public:
  TSelectedItem();
  ~TSelectedItem() override;
  void AssignFrom(const TPersistent* Source) override;

  TColor ColorMirror() const { return FColorMirror; }
  void SetColorMirror(TColor Value) { FColorMirror = Value; }
  TColor ColorMirrorTo() const { return FColorMirrorTo; }
  void SetColorMirrorTo(TColor Value) { FColorMirrorTo = Value; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { FBorderColor = Value; }
  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value);
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool Value);
  TColor GetCheckColor(int Index) const;
  void SetCheckColor(int Index, TColor Value);
  TColor CheckColor() const { return FCheckColor[0]; }
  TColor CheckColorTo() const { return FCheckColor[1]; }
  TColor GetRadioColor(int Index) const;
  void SetRadioColor(int Index, TColor Value);
  TColor RadioColor() const { return FRadioColor[0]; }
  TColor RadioColorTo() const { return FRadioColor[1]; }
  TColor CheckBorder() const { return FCheckBorder; }
  void SetCheckBorder(TColor Value) { FCheckBorder = Value; }
  TColor RadioBorder() const { return FRadioBorder; }
  void SetRadioBorder(TColor Value) { FRadioBorder = Value; }
  TMenuGradientDirection CheckGradientDirection() const { return FCheckGradientDirection; }
  void SetCheckGradientDirection(TMenuGradientDirection Value) { FCheckGradientDirection = Value; }
  TMenuGradientDirection RadioGradientDirection() const { return FRadioGradientDirection; }
  void SetRadioGradientDirection(TMenuGradientDirection Value) { FRadioGradientDirection = Value; }

private:
  TColor FColorMirror = clNone;
  TColor FColorMirrorTo = clNone;
  TColor FBorderColor;
  TSolePart<TFont> FFont;
  bool FUseSystemFont = true;
  TColor FCheckColor[2];
  TColor FRadioColor[2];
  TColor FCheckBorder;
  TColor FRadioBorder;
  TMenuGradientDirection FCheckGradientDirection = TMenuGradientDirection::gdVertical;
  TMenuGradientDirection FRadioGradientDirection = TMenuGradientDirection::gdVertical;
};

// The menu-bar items (selected: dropped down; hover: under the mouse) and,
// in the inherited colours, the bar's background.
class TRootItem : public TGradientBar {
  VORNAXIS_CLASS_INFO

public:
  TRootItem();
  ~TRootItem() override;
  void AssignFrom(const TPersistent* Source) override;

  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value);
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool Value);
  // Index 0 colour, 1 colour to, 2 mirror, 3 mirror to.
  TColor GetSelectedColor(int Index) const;
  void SetSelectedColor(int Index, TColor Value);
  TColor SelectedColor() const { return FSelected[0]; }
  TColor SelectedColorTo() const { return FSelected[1]; }
  TColor SelectedColorMirror() const { return FSelected[2]; }
  TColor SelectedColorMirrorTo() const { return FSelected[3]; }
  TMenuGradientDirection SelectedGradientDirection() const { return FSelectedGradientDirection; }
  void SetSelectedGradientDirection(TMenuGradientDirection Value) { FSelectedGradientDirection = Value; }
  TColor SelectedBorderColor() const { return FSelectedBorderColor; }
  void SetSelectedBorderColor(TColor Value) { FSelectedBorderColor = Value; }
  TColor SelectedTextColor() const { return FSelectedTextColor; }
  void SetSelectedTextColor(TColor Value) { FSelectedTextColor = Value; }
  TColor GetHoverColor(int Index) const;
  void SetHoverColor(int Index, TColor Value);
  TColor HoverColor() const { return FHover[0]; }
  TColor HoverColorTo() const { return FHover[1]; }
  TColor HoverColorMirror() const { return FHover[2]; }
  TColor HoverColorMirrorTo() const { return FHover[3]; }
  TMenuGradientDirection HoverGradientDirection() const { return FHoverGradientDirection; }
  void SetHoverGradientDirection(TMenuGradientDirection Value) { FHoverGradientDirection = Value; }
  TColor HoverBorderColor() const { return FHoverBorderColor; }
  void SetHoverBorderColor(TColor Value) { FHoverBorderColor = Value; }
  TColor HoverTextColor() const { return FHoverTextColor; }
  void SetHoverTextColor(TColor Value) { FHoverTextColor = Value; }

private:
  TSolePart<TFont> FFont;
  bool FUseSystemFont = true;
  TColor FSelected[4];
  TMenuGradientDirection FSelectedGradientDirection = TMenuGradientDirection::gdVertical;
  TColor FSelectedBorderColor;
  TColor FSelectedTextColor = clWindowText;
  TColor FHover[4];
  TMenuGradientDirection FHoverGradientDirection = TMenuGradientDirection::gdVertical;
  TColor FHoverBorderColor;
  TColor FHoverTextColor = clWindowText;
};

// A gradient with a picture placed on it: the popup background, and the side
// bar's background and image.
class TBackground : public TGradientBar {
  VORNAXIS_CLASS_INFO

public:
  TBackground();
  ~TBackground() override;
  void AssignFrom(const TPersistent* Source) override;

  // Made on first read; reading changes nothing of it. A bitmap is drawn
  // transparent (the colour of its bottom-left pixel shows through).
  TPicture* Image();
  // Copies the picture; null frees it.
  void SetImage(const TPicture* Value);
  // Whether there is a picture with something in it (makes none).
  bool HasImage() const;
  TBackgroundPosition Position() const { return FPosition; }
  void SetPosition(TBackgroundPosition Value) { FPosition = Value; }
  int OffsetX() const { return FOffsetX; }
  void SetOffsetX(int Value) { FOffsetX = Value; }
  int OffsetY() const { return FOffsetY; }
  void SetOffsetY(int Value) { FOffsetY = Value; }
  int MarginX() const { return FMarginX; }
  void SetMarginX(int Value) { FMarginX = Value; }
  int MarginY() const { return FMarginY; }
  void SetMarginY(int Value) { FMarginY = Value; }

  // Where the picture's top-left goes in Area, by Position and the offsets.
  TPoint ImagePosition(const TRect& Area);
  // The bitmap a background is composed in before it is drawn.
  TBitmap* WorkBitmap();

private:
  TSolePart<TPicture> FImage;
  TBackgroundPosition FPosition = TBackgroundPosition::bpCenter;
  int FOffsetX = 0;
  int FOffsetY = 0;
  int FMarginX = 0;
  int FMarginY = 0;
  TSolePart<TBitmap> FWorkBitmap;
};

// The popup separators: a line Width thick that fades over GradientWidth
// pixels at the ends GradientType names.
class TSeparator : public TGradientBar {
  VORNAXIS_CLASS_INFO

public:
  TSeparator();
  void AssignFrom(const TPersistent* Source) override;

  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value; }
  TGradientType GradientType() const { return FGradientType; }
  void SetGradientType(TGradientType Value) { FGradientType = Value; }
  int GradientWidth() const { return FGradientWidth; }
  void SetGradientWidth(int Value) { FGradientWidth = Value; }
  int Margin() const { return FMargin; }
  void SetMargin(int Value) { FMargin = Value; }

private:
  int FWidth = 1;
  TGradientType FGradientType = TGradientType::gtBoth;
  int FGradientWidth = 0;
  int FMargin = 2;
};

// The submenu arrow and the check and radio marks: two-colour bitmaps whose
// white ground is transparent.
class TMenuGlyphs : public TMenuStylerPart {
  VORNAXIS_CLASS_INFO

public:
  TMenuGlyphs();
  ~TMenuGlyphs() override;
  void AssignFrom(const TPersistent* Source) override;

  TBitmap* SubMenu() const { return FSubMenu.Get(); }
  void SetSubMenu(const TBitmap* Value) { SetGlyph(*FSubMenu, Value); }
  TBitmap* Check() const { return FCheck.Get(); }
  void SetCheck(const TBitmap* Value) { SetGlyph(*FCheck, Value); }
  TBitmap* Radio() const { return FRadio.Get(); }
  void SetRadio(const TBitmap* Value) { SetGlyph(*FRadio, Value); }

private:
  void SetGlyph(TBitmap& Glyph, const TBitmap* Value);

  TSolePart<TBitmap> FSubMenu;
  TSolePart<TBitmap> FCheck;
  TSolePart<TBitmap> FRadio;
};

// A caption written turned by a quarter, as the side bar shows it.
class TBarCaption : public TMenuStylerPart {
  VORNAXIS_CLASS_INFO

public:
  TBarCaption();
  ~TBarCaption() override;
  void AssignFrom(const TPersistent* Source) override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { FAlignment = Value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { FShadowColor = Value; }
  int Depth() const { return FDepth; }
  void SetDepth(int Value) { FDepth = Value; }
  TDirection Direction() const { return FDirection; }
  void SetDirection(TDirection Value) { FDirection = Value; }
  // The distance of an end-aligned caption from the bar's end.
  int CaptionOffset() const { return FCaptionOffset; }

private:
  TAlignment FAlignment = TAlignment::taLeftJustify;
  String FCaption;
  TSolePart<TFont> FFont;
  TColor FShadowColor = clNone;
  int FDepth = 1;
  TDirection FDirection = TDirection::dDownToUp;
  int FCaptionOffset = 6;
};

// The vertical bar at the left of a popup, with its caption, background,
// picture, border and splitter.
class TSideBar : public TBarCaption {
  VORNAXIS_CLASS_INFO

public:
  TSideBar();
  ~TSideBar() override;
  void AssignFrom(const TPersistent* Source) override;
  void SetAttachedMenu(TMenu* Value) override;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TSideBarVisibleIn VisibleIn() const { return FVisibleIn; }
  void SetVisibleIn(TSideBarVisibleIn Value) { FVisibleIn = Value; }
  TBackground* Image() const { return FImage.Get(); }
  void SetImage(const TBackground* Value);
  TBackground* Background() const { return FBackground.Get(); }
  void SetBackground(const TBackground* Value);
  int Size() const { return FSize; }
  void SetSize(int Value) { FSize = Value; }
  TColor SplitterColor() const { return FSplitterColor; }
  void SetSplitterColor(TColor Value) { FSplitterColor = Value; }
  TColor SplitterColorTo() const { return FSplitterColorTo; }
  void SetSplitterColorTo(TColor Value) { FSplitterColorTo = Value; }
  int SplitterWidth() const { return FSplitterWidth; }
  void SetSplitterWidth(int Value) { FSplitterWidth = Value; }
  int SplitterMargin() const { return FSplitterMargin; }
  void SetSplitterMargin(int Value) { FSplitterMargin = Value; }
  int SplitterGradientWidth() const { return FSplitterGradientWidth; }
  void SetSplitterGradientWidth(int Value) { FSplitterGradientWidth = Value; }
  TGradientType SplitterGradientType() const { return FSplitterGradientType; }
  void SetSplitterGradientType(TGradientType Value) { FSplitterGradientType = Value; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { FBorderColor = Value; }

private:
  bool FVisible = false;
  TSideBarVisibleIn FVisibleIn = TSideBarVisibleIn::viFirstVisible;
  TSolePart<TBackground> FImage;
  TSolePart<TBackground> FBackground;
  int FSize = 24;
  TColor FSplitterColor;
  TColor FSplitterColorTo = clNone;
  int FSplitterWidth = 1;
  int FSplitterMargin = 0;
  int FSplitterGradientWidth = 0;
  TGradientType FSplitterGradientType = TGradientType::gtBoth;
  TColor FBorderColor;
};

class TCustomOxMenuStyler : public TComponent {
public:
  explicit TCustomOxMenuStyler(TComponent* AOwner);
  ~TCustomOxMenuStyler() override;
  // From a TOxMenuStyler: every part, the font and the system-font switch.
  void AssignFrom(const TPersistent* Source) override;

  // Called by a menu that takes the styler: the styler and its parts repaint
  // that menu after a change from now on; the menu is repainted.
  void AttachMenu(TMenu* Menu);
  // Called by a menu that is going away: the styler forgets it when it is
  // the attached one.
  void DetachMenu(TMenu* Menu);
  TMenu* AttachedMenu() const { return FMenu; }

  TBackground* Background() const { return FBackground.Get(); }
  void SetBackground(const TBackground* Value);
  TIconBar* IconBar() const { return FIconBar.Get(); }
  void SetIconBar(const TIconBar* Value);
  TSelectedItem* SelectedItem() const { return FSelectedItem.Get(); }
  void SetSelectedItem(const TSelectedItem* Value);
  TRootItem* RootItem() const { return FRootItem.Get(); }
  void SetRootItem(const TRootItem* Value);
  TMenuGlyphs* Glyphs() const { return FGlyphs.Get(); }
  void SetGlyphs(const TMenuGlyphs* Value);
  TSideBar* SideBar() const { return FSideBar.Get(); }
  void SetSideBar(const TSideBar* Value);
  TSeparator* Separator() const { return FSeparator.Get(); }
  void SetSeparator(const TSeparator* Value);
  TFont* Font() const { return FFont.Get(); }
  void SetFont(const TFont* Value);
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool Value);
  TColor MenuBorderColor() const { return FMenuBorderColor; }
  void SetMenuBorderColor(TColor Value) { FMenuBorderColor = Value; }

  // The bitmap popup backgrounds with pictures are composed in.
  TBitmap* BackgroundBitmap() const { return FBackgroundBitmap.Get(); }

protected:
  // Runs Change with the parts telling no menu, then refreshes the menu once.
  void ChangeQuietly(const std::function<void()>& Change, bool Rebuild);

private:
  TMenuStylerPart* Parts(int Index) const;
  void AttachParts(TMenu* Menu) const;
  void Refresh(bool Rebuild) const;
  // Copies Value into one of the styler's parts, then refreshes the menu.
  void AssignPart(TPersistent& Part, const TPersistent* Value, bool Rebuild);

  TSolePart<TSideBar> FSideBar;
  TSolePart<TBackground> FBackground;
  TSolePart<TIconBar> FIconBar;
  TSolePart<TSelectedItem> FSelectedItem;
  TSolePart<TRootItem> FRootItem;
  TSolePart<TMenuGlyphs> FGlyphs;
  TSolePart<TSeparator> FSeparator;
  TSolePart<TFont> FFont;
  bool FUseSystemFont = true;
  TColor FMenuBorderColor;
  TWeakRef<TMenu> FMenu;
  TSolePart<TBitmap> FBackgroundBitmap;
};

// A styler whose settings are all designed freely.
class TOxMenuStyler : public TCustomOxMenuStyler {
  VORNAXIS_CLASS_INFO

public:
  using TCustomOxMenuStyler::TCustomOxMenuStyler;
};

// A styler dressed in one of the named Office schemes; with AutoThemeAdapt
// it follows the desktop's colour scheme when loaded and when the theme
// changes.
class TOxMenuOfficeStyler : public TCustomOxMenuStyler, public IStyleTarget {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxMenuOfficeStyler(TComponent* AOwner);
  ~TOxMenuOfficeStyler() override;

  TOfficeStyle Style() const { return FStyle; }
  // Writes the scheme's colours (every time, also for the current style);
  // osCustom writes nothing.
  void SetStyle(TOfficeStyle Value);
  bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
  void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }

  // The toolbar scheme's menu counterpart; bsCustom and bsOfficeXP change
  // nothing.
  void SetStyleIndex(TToolBarStyle Value) override;
  // With AutoThemeAdapt, takes the scheme of the desktop's colour scheme.
  void ThemeChanged();

protected:
  void Loaded() override;

private:
  void ApplyScheme(TOfficeStyle Value);
  void RedrawMenuBar() const;

  TOfficeStyle FStyle = TOfficeStyle::osOffice2003Blue;
  bool FAutoThemeAdapt = false;
  TWeakRef<TNotifierWindow> FNotifier;
};

