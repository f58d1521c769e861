/*
 * Keeps a menu styler's settings in parts (gradient bars for the icon bar, the selected and root
 * items, the background and the separator, plus the glyphs and the side bar with its caption) and
 * keeps the attached menu up to date as they change. Each part holds the attached menu and calls
 * RefreshOxMenu on it after a change, asking for a rebuild when the change affects how items are
 * measured. The styler attaches its seven parts to its menu. When it changes several parts at
 * once, ChangeQuietly detaches them first and refreshes the menu once at the end. Copies of fonts,
 * pictures and glyphs go through StepsWhileAlive, because the handlers those objects fire may free
 * the styler, and the remaining steps stop once it is gone. The Office styler fills the parts from
 * fixed colour schemes chosen by style or by the system theme, and the StaticClass functions
 * declare what form resources read and write.
 */
#include "components/office/OxMenuStylers.h"

#include <algorithm>
#include <iterator>

#include "components/office/OxAppearance.h"
#include "components/office/OxMenus.h"
#include "framework/core/LiveSteps.h"
#include "framework/graphics/Resources.h"

namespace {

// Shared bounds check for the parts' small colour arrays. An Index outside 0..Count-1 is handed to
// InvalidPropertyIndex. The result is a reference, so getters read through it and setters write
// through it without a second check.
TColor& IndexedColor(TColor* Colors, int Count, int Index) {
  if (Index < 0 || Index >= Count) InvalidPropertyIndex(Index);
  return Colors[Index];
}

// Returns a new font the caller owns: a copy of the framework's menu font with only its colour
// replaced. The selected item passes clWindowText, while the root item and the styler pass the
// menu font's own colour.
TFont* CopyOfMenuFont(TColor Color) {
  auto* font = new TFont();
  font->Assign(MenuFont());
  font->SetColor(Color);
  return font;
}

// A two-colour glyph: black ink on a white ground that shows what lies
// beneath (the submenu arrow has ink in its bottom-left corner).
void MakeGroundTransparent(TBitmap& Glyph) {
  // White pixels become the transparent ones, so only the black ink is drawn over the menu.
  Glyph.SetTransparentColor(clWhite);
  Glyph.SetTransparent(true);
}

// Font takes a copy of Value and tells its own handlers, which may free the
// styler that holds Part, or Source: answers whether both still live.
bool AssignedFontWhileAlive(const TObject& Part, TFont& Font, const TFont* Value, const TObject* Source = nullptr) {
  // Source may be left null when only this part must survive. Callers rebuild the menu only when
  // this answers true, so nothing is read from a freed styler.
  return StepsWhileAlive({&Part, Source}, {[&Font, Value] { Font.Assign(Value); }});
}

}  // namespace

// ---------------------------------------------------------------------------
// TMenuStylerPart

void TMenuStylerPart::Refresh() const { RefreshOxMenu(FMenu, false); }

// Same call as Refresh, but passes true, which the side bar uses when items must be measured again
// for new room.
void TMenuStylerPart::Rebuild() const { RefreshOxMenu(FMenu, true); }

// ---------------------------------------------------------------------------
// TGradientBar

TGradientBar::TGradientBar() : FColors{static_cast<TColor>(RGB(175, 189, 216)), clNone} {}

// A source that is not a gradient bar falls to TPersistent::AssignFrom. Subclasses call this first
// and then stop if the source is not their own type, so a plain gradient bar passed to a subclass
// copies only the two colours and the direction.
void TGradientBar::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TGradientBar*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  SetColor(0, source->GetColor(0));
  SetColor(1, source->GetColor(1));
  SetGradientDirection(source->GradientDirection());
}

// The const_cast only lets the getter share IndexedColor. Nothing is written through it.
TColor TGradientBar::GetColor(int Index) const { return IndexedColor(const_cast<TColor*>(FColors), 2, Index); }

// Stores the colour directly and refreshes no menu. Callers that need a repaint must trigger it
// themselves, as ApplyScheme relies on ChangeQuietly's final refresh.
void TGradientBar::SetColor(int Index, TColor Value) { IndexedColor(FColors, 2, Index) = Value; }

// ---------------------------------------------------------------------------
// TIconBar

TIconBar::TIconBar()
    : FCheckColor{static_cast<TColor>(RGB(255, 192, 111)), clNone}, FCheckBorder(RGB(75, 75, 111)),
      FRadioColor{static_cast<TColor>(RGB(255, 192, 111)), clNone}, FRadioBorder(RGB(75, 75, 111)) {
  SetColor(RGB(249, 249, 255));
  SetColorTo(RGB(161, 160, 187));
  SetGradientDirection(TMenuGradientDirection::gdHorizontal);
}

// The gradient comes first through the base. The check and radio colours use their setters, which
// repaint when a value changes. Borders, directions and the separator colour are copied straight
// into the fields, and the size goes through SetSize so its lower bound still applies.
void TIconBar::AssignFrom(const TPersistent* Source) {
  TGradientBar::AssignFrom(Source);
  const auto* source = dynamic_cast<const TIconBar*>(Source);
  if (!source) return;
  SetCheckColor(0, source->CheckColor());
  SetCheckColor(1, source->CheckColorTo());
  FCheckBorder = source->FCheckBorder;
  FCheckGradientDirection = source->FCheckGradientDirection;
  SetRadioColor(0, source->RadioColor());
  SetRadioColor(1, source->RadioColorTo());
  FRadioBorder = source->FRadioBorder;
  FRadioGradientDirection = source->FRadioGradientDirection;
  SetSize(source->FSize);
  FSeparatorColor = source->FSeparatorColor;
}

TColor TIconBar::GetCheckColor(int Index) const { return IndexedColor(const_cast<TColor*>(FCheckColor), 2, Index); }

// The menu is repainted only when Change reports a different colour, so setting the same value
// again causes no refresh.
void TIconBar::SetCheckColor(int Index, TColor Value) {
  if (Change(IndexedColor(FCheckColor, 2, Index), Value)) Refresh();
}

TColor TIconBar::GetRadioColor(int Index) const { return IndexedColor(const_cast<TColor*>(FRadioColor), 2, Index); }

void TIconBar::SetRadioColor(int Index, TColor Value) {
  if (Change(IndexedColor(FRadioColor, 2, Index), Value)) Refresh();
}

// Size is at least 16. For example, 10 is stored as 16 and 24 stays 24. A rebuild follows because
// the icon bar's width changes how items are measured.
void TIconBar::SetSize(int Value) {
  if (Change(FSize, LargerOf(Value, 16))) Rebuild();
}

// ---------------------------------------------------------------------------
// TSelectedItem

TSelectedItem::TSelectedItem()
    : FBorderColor(RGB(75, 75, 111)), FFont([] { return CopyOfMenuFont(clWindowText); }),
      FCheckColor{static_cast<TColor>(RGB(254, 128, 62)), clNone},
      FRadioColor{static_cast<TColor>(RGB(254, 128, 62)), clNone}, FCheckBorder(RGB(75, 75, 111)),
      FRadioBorder(RGB(75, 75, 111)) {
  SetColor(RGB(255, 238, 194));
}

TSelectedItem::~TSelectedItem() = default;

// Colours, directions and flags are copied straight into fields, without a repaint for each one.
// The font is copied last because its handlers may free this part or the source. The single
// rebuild then runs only if both still exist.
void TSelectedItem::AssignFrom(const TPersistent* Source) {
  TGradientBar::AssignFrom(Source);
  const auto* source = dynamic_cast<const TSelectedItem*>(Source);
  if (!source) return;
  FColorMirror = source->FColorMirror;
  FColorMirrorTo = source->FColorMirrorTo;
  FBorderColor = source->FBorderColor;
  FUseSystemFont = source->FUseSystemFont;
  std::copy(std::begin(source->FCheckColor), std::end(source->FCheckColor), FCheckColor);
  FCheckBorder = source->FCheckBorder;
  FCheckGradientDirection = source->FCheckGradientDirection;
  std::copy(std::begin(source->FRadioColor), std::end(source->FRadioColor), FRadioColor);
  FRadioBorder = source->FRadioBorder;
  FRadioGradientDirection = source->FRadioGradientDirection;
  if (AssignedFontWhileAlive(*this, *FFont, source->Font(), source)) Rebuild();
}

// A new font changes item sizes, so the menu is rebuilt, unless the font's handlers freed this
// part first.
void TSelectedItem::SetFont(const TFont* Value) {
  if (AssignedFontWhileAlive(*this, *FFont, Value)) Rebuild();
}

// Switching between the system font and this part's font changes measured sizes, hence Rebuild
// rather than Refresh.
void TSelectedItem::SetUseSystemFont(bool Value) {
  if (Change(FUseSystemFont, Value)) Rebuild();
}

TColor TSelectedItem::GetCheckColor(int Index) const {
  return IndexedColor(const_cast<TColor*>(FCheckColor), 2, Index);
}

void TSelectedItem::SetCheckColor(int Index, TColor Value) {
  if (Change(IndexedColor(FCheckColor, 2, Index), Value)) Refresh();
}

TColor TSelectedItem::GetRadioColor(int Index) const {
  return IndexedColor(const_cast<TColor*>(FRadioColor), 2, Index);
}

void TSelectedItem::SetRadioColor(int Index, TColor Value) {
  if (Change(IndexedColor(FRadioColor, 2, Index), Value)) Refresh();
}

// ---------------------------------------------------------------------------
// TRootItem

TRootItem::TRootItem()
    : FFont([] { return CopyOfMenuFont(MenuFont()->Color()); }),
      FSelected{static_cast<TColor>(RGB(232, 232, 242)), static_cast<TColor>(RGB(185, 184, 205)), clNone, clNone},
      FSelectedBorderColor(RGB(124, 124, 148)),
      FHover{static_cast<TColor>(RGB(255, 246, 207)), static_cast<TColor>(RGB(255, 216, 157)), clNone, clNone},
      FHoverBorderColor(RGB(75, 75, 111)) {
  SetColor(RGB(215, 215, 229));
  SetColorTo(RGB(242, 242, 247));
  SetGradientDirection(TMenuGradientDirection::gdHorizontal);
}

TRootItem::~TRootItem() = default;

// Same order as the selected item: plain fields and the two four-colour sets (colour, to, mirror,
// mirror to) first, then the font under the liveness check, with one rebuild at the end.
void TRootItem::AssignFrom(const TPersistent* Source) {
  TGradientBar::AssignFrom(Source);
  const auto* source = dynamic_cast<const TRootItem*>(Source);
  if (!source) return;
  FUseSystemFont = source->FUseSystemFont;
  std::copy(std::begin(source->FSelected), std::end(source->FSelected), FSelected);
  FSelectedGradientDirection = source->FSelectedGradientDirection;
  FSelectedBorderColor = source->FSelectedBorderColor;
  FSelectedTextColor = source->FSelectedTextColor;
  std::copy(std::begin(source->FHover), std::end(source->FHover), FHover);
  FHoverGradientDirection = source->FHoverGradientDirection;
  FHoverBorderColor = source->FHoverBorderColor;
  FHoverTextColor = source->FHoverTextColor;
  if (AssignedFontWhileAlive(*this, *FFont, source->Font(), source)) Rebuild();
}

void TRootItem::SetFont(const TFont* Value) {
  if (AssignedFontWhileAlive(*this, *FFont, Value)) Rebuild();
}

void TRootItem::SetUseSystemFont(bool Value) {
  if (Change(FUseSystemFont, Value)) Rebuild();
}

// FSelected and FHover each hold four colours, indexed 0 to 3 as colour, to, mirror and mirror to,
// following the published names.
TColor TRootItem::GetSelectedColor(int Index) const { return IndexedColor(const_cast<TColor*>(FSelected), 4, Index); }

// Unlike the icon bar's check colours, a change here rebuilds the menu rather than only repainting
// it.
void TRootItem::SetSelectedColor(int Index, TColor Value) {
  if (Change(IndexedColor(FSelected, 4, Index), Value)) Rebuild();
}

TColor TRootItem::GetHoverColor(int Index) const { return IndexedColor(const_cast<TColor*>(FHover), 4, Index); }

void TRootItem::SetHoverColor(int Index, TColor Value) {
  if (Change(IndexedColor(FHover, 4, Index), Value)) Rebuild();
}

// ---------------------------------------------------------------------------
// TBackground

TBackground::TBackground() { SetColor(RGB(253, 250, 255)); }

TBackground::~TBackground() = default;

// The picture is copied last because its handlers may free this part. The source's picture is read
// with Held(), so a source that never created one passes null and the picture here is discarded.
void TBackground::AssignFrom(const TPersistent* Source) {
  TGradientBar::AssignFrom(Source);
  const auto* source = dynamic_cast<const TBackground*>(Source);
  if (!source) return;
  FOffsetX = source->FOffsetX;
  FOffsetY = source->FOffsetY;
  FMarginX = source->FMarginX;
  FMarginY = source->FMarginY;
  FPosition = source->FPosition;
  SetImage(source->FImage.Held());
}

// The picture is created empty on first read. The published Image setting reads through here, so
// writing a resource creates one. HasImage uses Held() instead and so creates nothing.
TPicture* TBackground::Image() {
  if (!FImage.Held()) FImage.MakeWith([] { return new TPicture(); });
  return FImage.Get();
}

// The picture tells its own handlers as it takes the copy; they may free the
// styler that holds this part.
void TBackground::SetImage(const TPicture* Value) {
  // A null Value deletes the held picture and refreshes. Otherwise the copy runs under
  // StepsWhileAlive, and the refresh is skipped when the copy's handlers freed this part.
  if (!Value) delete FImage.Held();
  else if (!StepsWhileAlive(this, {[this, Value] { Image()->Assign(Value); }})) return;
  Refresh();
}

bool TBackground::HasImage() const {
  const TPicture* image = FImage.Held();
  // True only when a picture exists and carries a graphic that is not empty.
  return image && image->Graphic() && !image->Graphic()->Empty();
}

// Computes the picture's top-left corner in Area from the position and the offsets. Example: Area
// (10,20)-(210,120) is 200 by 100 and the picture is 50 by 30, with OffsetX 4 and OffsetY 6.
// bpBottomRight gives X = 10+200+4-50 = 164 and Y = 20+100+6-30 = 96. bpCenter gives X = 10+75+4 =
// 89 and Y = 20+35+6 = 61.
TPoint TBackground::ImagePosition(const TRect& Area) {
  const int width = Image()->Width();
  const int height = Image()->Height();
  TPoint at = Area.TopLeft();
  switch (FPosition) {
    case TBackgroundPosition::bpTopLeft:
    case TBackgroundPosition::bpBottomLeft: at.X += FOffsetX; break;
    case TBackgroundPosition::bpTopRight:
    case TBackgroundPosition::bpBottomRight: at.X += RectWidth(Area) + FOffsetX - width; break;
    case TBackgroundPosition::bpTopCenter:
    case TBackgroundPosition::bpBottomCenter:
    case TBackgroundPosition::bpCenter: at.X += (RectWidth(Area) - width) / 2 + FOffsetX; break;
    // bpTiled and bpStretched keep Area's left edge, with no offset added.
    default: break;
  }
  switch (FPosition) {
    case TBackgroundPosition::bpBottomLeft:
    case TBackgroundPosition::bpBottomRight:
    case TBackgroundPosition::bpBottomCenter: at.Y += RectHeight(Area) + FOffsetY - height; break;
    case TBackgroundPosition::bpCenter: at.Y += (RectHeight(Area) - height) / 2 + FOffsetY; break;
    case TBackgroundPosition::bpTopLeft:
    case TBackgroundPosition::bpTopRight:
    case TBackgroundPosition::bpTopCenter:
    case TBackgroundPosition::bpXY: at.Y += FOffsetY; break;
    // bpTiled and bpStretched also keep Area's top edge, so both start at its top-left corner.
    default: break;
  }
  return at;
}

// A scratch bitmap made on first use with 32 bits per pixel, then kept for later calls.
TBitmap* TBackground::WorkBitmap() {
  if (!FWorkBitmap.Held()) {
    FWorkBitmap.MakeWith([] {
      auto* bitmap = new TBitmap();
      bitmap->SetPixelFormat(pf32bit);
      return bitmap;
    });
  }
  return FWorkBitmap.Get();
}

// ---------------------------------------------------------------------------
// TSeparator

TSeparator::TSeparator() {
  SetColor(RGB(110, 109, 143));
  SetGradientDirection(TMenuGradientDirection::gdHorizontal);
}

// Own fields are copied only from another separator. The base call comes last and handles both
// cases: it copies the gradient, or hands a foreign source to TPersistent::AssignFrom.
void TSeparator::AssignFrom(const TPersistent* Source) {
  if (const auto* source = dynamic_cast<const TSeparator*>(Source)) {
    FWidth = source->FWidth;
    FGradientType = source->FGradientType;
    FGradientWidth = source->FGradientWidth;
    FMargin = source->FMargin;
  }
  TGradientBar::AssignFrom(Source);
}

// ---------------------------------------------------------------------------
// TMenuGlyphs

namespace {

// A glyph of the resources, its ground transparent.
TBitmap* LoadedGlyph(const char* Name) {
  // The caller owns the new bitmap. Its white ground is made transparent so only the ink is drawn.
  auto* glyph = new TBitmap();
  LoadBitmapResource(*glyph, Name);
  MakeGroundTransparent(*glyph);
  return glyph;
}

}  // namespace

// Each holder gets a factory that loads its glyph from the named bitmap resource.
TMenuGlyphs::TMenuGlyphs()
    : FSubMenu([] { return LoadedGlyph("OXSUBMENUITEM"); }),
      FCheck([] { return LoadedGlyph("OXCHECKITEM"); }),
      FRadio([] { return LoadedGlyph("OXRADIOITEM"); }) {}

TMenuGlyphs::~TMenuGlyphs() = default;

// The three glyphs are set in order. Each setter's handlers may free this part or the source, and
// in that case the remaining glyphs are left as they are.
void TMenuGlyphs::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TMenuGlyphs*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  StepsWhileAlive({this, source}, {[this, source] { SetSubMenu(source->SubMenu()); },
                                   [this, source] { SetCheck(source->Check()); },
                                   [this, source] { SetRadio(source->Radio()); }});
}

// The glyph tells its own handlers as it changes; they may free the styler
// that holds this part.
void TMenuGlyphs::SetGlyph(TBitmap& Glyph, const TBitmap* Value) {
  // The ground is made transparent again after the copy, so a glyph taken from any bitmap shows
  // what lies beneath its white. The refresh runs only if this part survived both steps.
  if (StepsWhileAlive(this, {[&Glyph, Value] { Glyph.Assign(Value); }, [&Glyph] { MakeGroundTransparent(Glyph); }}))
    Refresh();
}

// ---------------------------------------------------------------------------
// TBarCaption

TBarCaption::TBarCaption()
    : FFont([this] {
        // The default caption font is 14-point Tahoma, bold and italic, in white.
        auto* part = new TFont();
        part->SetName("Tahoma");
        part->SetSize(14);
        part->SetColor(clWhite);
        part->SetStyle(TFontStyles{fsBold, fsItalic});
        return part;
      }) {}

TBarCaption::~TBarCaption() = default;

// The caption's plain settings are copied first and the font last, because the font's handlers may
// free this part or the source.
void TBarCaption::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TBarCaption*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  FCaptionOffset = source->FCaptionOffset;
  FAlignment = source->FAlignment;
  FCaption = source->FCaption;
  FShadowColor = source->FShadowColor;
  FDepth = source->FDepth;
  FDirection = source->FDirection;
  // Rebuilds only when both this part and the source survived the font copy.
  if (AssignedFontWhileAlive(*this, *FFont, source->Font(), source)) Rebuild();
}

void TBarCaption::SetFont(const TFont* Value) {
  if (AssignedFontWhileAlive(*this, *FFont, Value)) Rebuild();
}

// ---------------------------------------------------------------------------
// TSideBar

TSideBar::TSideBar()
    : FImage([] { return new TBackground(); }),
      FBackground([] { return new TBackground(); }),
      FSplitterColor(RGB(128, 128, 128)),
      FBorderColor(RGB(157, 157, 161)) {}

TSideBar::~TSideBar() = default;

// A source that is only a bar caption, or something else, goes to TBarCaption::AssignFrom, which
// copies the caption settings or falls further to TPersistent.
void TSideBar::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TSideBar*>(Source);
  if (!source) return TBarCaption::AssignFrom(Source);
  FVisibleIn = source->FVisibleIn;
  FSize = source->FSize;
  FSplitterColor = source->FSplitterColor;
  FSplitterColorTo = source->FSplitterColorTo;
  FSplitterWidth = source->FSplitterWidth;
  FSplitterMargin = source->FSplitterMargin;
  FSplitterGradientWidth = source->FSplitterGradientWidth;
  FSplitterGradientType = source->FSplitterGradientType;
  FBorderColor = source->FBorderColor;
  // Each step tells the menu or a picture's or font's own handlers, which may
  // free the styler that holds this part, or the source.
  StepsWhileAlive({this, source}, {[this, source] { SetVisible(source->FVisible); },
                                   [this, source] { SetImage(source->Image()); },
                                   [this, source] { SetBackground(source->Background()); },
                                   [this, source] { TBarCaption::AssignFrom(source); }});
}

// The nested image and background parts get the same menu, so their own refreshes reach it too.
void TSideBar::SetAttachedMenu(TMenu* Value) {
  TBarCaption::SetAttachedMenu(Value);
  FImage->SetAttachedMenu(Value);
  FBackground->SetAttachedMenu(Value);
}

// Only a main menu's drop-downs are measured again for the bar's room; a
// popup menu measures its items each time it opens.
void TSideBar::SetVisible(bool Value) {
  // Nothing happens when the flag does not change.
  if (!Change(FVisible, Value)) return;
  if (dynamic_cast<TOxMainMenu*>(AttachedMenu())) Rebuild();
}

// Both pictures are copied under the liveness check, and the rebuild is skipped when the copy
// freed this part.
void TSideBar::SetImage(const TBackground* Value) {
  if (StepsWhileAlive(this, {[this, Value] { FImage->Assign(Value); }})) Rebuild();
}

void TSideBar::SetBackground(const TBackground* Value) {
  if (StepsWhileAlive(this, {[this, Value] { FBackground->Assign(Value); }})) Rebuild();
}

// ---------------------------------------------------------------------------
// TCustomOxMenuStyler

TCustomOxMenuStyler::TCustomOxMenuStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FSideBar([] { return new TSideBar(); }),
      FBackground([] { return new TBackground(); }),
      FIconBar([] { return new TIconBar(); }),
      FSelectedItem([] { return new TSelectedItem(); }),
      FRootItem([] { return new TRootItem(); }),
      FGlyphs([] { return new TMenuGlyphs(); }),
      FSeparator([] { return new TSeparator(); }),
      FFont([] { return CopyOfMenuFont(MenuFont()->Color()); }),
      FMenuBorderColor(RGB(148, 124, 124)),
      FBackgroundBitmap([this] {
        auto* part = new TBitmap();
        part->SetPixelFormat(pf32bit);
        return part;
      }) {}

// Destroying is called before the parts' holders are released.
TCustomOxMenuStyler::~TCustomOxMenuStyler() { Destroying(); }

// Only a TOxMenuStyler source is copied part by part. Any other source goes to
// TComponent::AssignFrom. The whole copy is one quiet change ending in a single rebuild.
void TCustomOxMenuStyler::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TOxMenuStyler*>(Source);
  if (!source) return TComponent::AssignFrom(Source);
  // A part's font or picture tells its own handlers as it takes the copy,
  // which may free this styler or the source: the rest is then left.
  ChangeQuietly(
      [this, source] {
        StepsWhileAlive({this, source}, {[this, source] { FBackground->Assign(source->Background()); },
                                         [this, source] { FIconBar->Assign(source->IconBar()); },
                                         [this, source] { FSelectedItem->Assign(source->SelectedItem()); },
                                         [this, source] { FRootItem->Assign(source->RootItem()); },
                                         [this, source] { FGlyphs->Assign(source->Glyphs()); },
                                         [this, source] { FSideBar->Assign(source->SideBar()); },
                                         [this, source] { FSeparator->Assign(source->Separator()); },
                                         [this, source] { FUseSystemFont = source->UseSystemFont(); },
                                         [this, source] { FFont->Assign(source->Font()); }});
      },
      true);
}

// The parts tell no menu while Change runs; the menu is refreshed once, last,
// as its measure handlers may free the styler, the menu or the form. A font
// or picture Change sets tells its own handlers, which may free this styler:
// nothing of it is read then.
void TCustomOxMenuStyler::ChangeQuietly(const std::function<void()>& Change, bool Rebuild) {
  // Detaches every part from the menu for its lifetime, so the parts' Refresh and Rebuild calls
  // reach no menu. The destructor reattaches the parts only if the styler still exists, and it
  // runs even when Change leaves by an exception.
  struct TQuiet {
    const TCustomOxMenuStyler& Styler;
    const TLiveGuard Alive;
    explicit TQuiet(const TCustomOxMenuStyler& S) : Styler(S), Alive(&S) { Styler.AttachParts(nullptr); }
    ~TQuiet() {
      if (Alive) Styler.AttachParts(Styler.FMenu);
    }
  };
  // The outer guard checks again after the parts are reattached, so the one refresh is skipped if
  // the styler was freed during Change.
  const TLiveGuard alive(this);
  {
    const TQuiet quiet(*this);
    Change();
  }
  if (alive) Refresh(Rebuild);
}

// Walks Parts until it answers null, covering all seven parts. The styler's own font is not a part
// and holds no menu.
void TCustomOxMenuStyler::AttachParts(TMenu* Menu) const {
  for (int i = 0; TMenuStylerPart* part = Parts(i); ++i) part->SetAttachedMenu(Menu);
}

// Parts are numbered 0 to 6 in this order. Any other index answers null, which ends AttachParts'
// loop.
TMenuStylerPart* TCustomOxMenuStyler::Parts(int Index) const {
  TMenuStylerPart* parts[] = {FSideBar.Get(),  FBackground.Get(), FIconBar.Get(),  FSelectedItem.Get(),
                              FRootItem.Get(), FGlyphs.Get(),     FSeparator.Get()};
  return Index >= 0 && Index < 7 ? parts[Index] : nullptr;
}

// The menu is stored before the parts learn it, so the repaint that follows sees the new menu.
void TCustomOxMenuStyler::AttachMenu(TMenu* Menu) {
  FMenu = Menu;
  AttachParts(Menu);
  Refresh(false);
}

// Does nothing when Forget reports that Menu is not the one held. Otherwise the parts stop
// pointing at it.
void TCustomOxMenuStyler::DetachMenu(TMenu* Menu) {
  if (!FMenu.Forget(Menu)) return;
  AttachParts(nullptr);
}

void TCustomOxMenuStyler::Refresh(bool Rebuild) const { RefreshOxMenu(FMenu, Rebuild); }

// Assigning a part may fire handlers that would refresh the menu once per changed value. Running
// it quietly gives a single refresh, or a rebuild when Rebuild is true.
void TCustomOxMenuStyler::AssignPart(TPersistent& Part, const TPersistent* Value, bool Rebuild) {
  ChangeQuietly([&Part, Value] { Part.Assign(Value); }, Rebuild);
}

void TCustomOxMenuStyler::SetBackground(const TBackground* Value) { AssignPart(*FBackground, Value, false); }

void TCustomOxMenuStyler::SetIconBar(const TIconBar* Value) { AssignPart(*FIconBar, Value, false); }

void TCustomOxMenuStyler::SetSelectedItem(const TSelectedItem* Value) { AssignPart(*FSelectedItem, Value, false); }

void TCustomOxMenuStyler::SetRootItem(const TRootItem* Value) { AssignPart(*FRootItem, Value, false); }

void TCustomOxMenuStyler::SetGlyphs(const TMenuGlyphs* Value) { AssignPart(*FGlyphs, Value, false); }

// The side bar and the styler font change item sizes, so only these two setters ask for a rebuild.
void TCustomOxMenuStyler::SetSideBar(const TSideBar* Value) { AssignPart(*FSideBar, Value, true); }

void TCustomOxMenuStyler::SetSeparator(const TSeparator* Value) { AssignPart(*FSeparator, Value, false); }

void TCustomOxMenuStyler::SetFont(const TFont* Value) { AssignPart(*FFont, Value, true); }

// A single flag with no handlers of its own, so it is stored directly and the menu rebuilt once,
// without ChangeQuietly.
void TCustomOxMenuStyler::SetUseSystemFont(bool Value) {
  if (FUseSystemFont == Value) return;
  FUseSystemFont = Value;
  Refresh(true);
}

// ---------------------------------------------------------------------------
// TOxMenuOfficeStyler

namespace {

// A scheme's colours; kUnchanged leaves a setting as it is.
constexpr TColor kUnchanged = 0x2FFFFFFF;

// The colours ApplyScheme writes into the parts. When KeepRootDirection is true, RootDirection is
// ignored and the root item keeps its current direction.
struct TMenuScheme {
  TColor Background;
  TColor MenuBorder;
  TColor Root[2];
  TMenuGradientDirection RootDirection;
  bool KeepRootDirection;
  TColor RootSelected[4];
  TColor RootSelectedBorder;
  TColor RootHover[4];
  TColor RootHoverBorder;
  TColor Selected[4];  // colour, to, mirror, mirror to
  TColor SelectedBorder;
  TColor SelectedCheck;  // and radio
  TColor SelectedCheckBorder;
  TColor SelectedRadioBorder;
  TColor Icon[2];
  TColor IconCheck;
  TColor IconRadio;
  TColor IconCheckBorder;
  TColor IconRadioBorder;
  TColor IconSeparator;
  TColor Separator;
};

// Shorthand that keeps the scheme tables compact. It is constexpr so the tables can be built at
// compile time.
constexpr TColor C(int R, int G, int B) { return static_cast<TColor>(RGB(R, G, B)); }

constexpr auto H = TMenuGradientDirection::gdHorizontal;
constexpr auto V = TMenuGradientDirection::gdVertical;

// The Office 2007 schemes share all but the bar and background colours.
constexpr TMenuScheme Office2007(TColor Background, TColor MenuBorder, TColor Root, TColor RootTo,
                                 TMenuGradientDirection Direction, TColor Icon) {
  // Root selected uses a four-colour mirrored gradient, and the selected item reuses the root
  // hover colours. The icon bar is flat, with Icon given as both of its colours.
  return {Background,
          MenuBorder,
          {Root, RootTo},
          Direction,
          false,
          {C(241, 175, 118), C(243, 144, 65), C(241, 114, 14), C(253, 159, 76)},
          C(123, 102, 69),
          {C(255, 253, 235), C(255, 235, 171), C(255, 214, 105), C(255, 228, 150)},
          C(219, 206, 153),
          {C(255, 253, 235), C(255, 235, 171), C(255, 214, 105), C(255, 228, 150)},
          C(219, 206, 153),
          C(254, 128, 62),
          C(0, 0, 128),
          C(0, 0, 128),
          {Icon, Icon},
          C(255, 192, 111),
          C(255, 192, 111),
          C(0, 0, 128),
          C(0, 0, 128),
          C(197, 197, 197),
          C(197, 197, 197)};
}

constexpr TMenuScheme Office2003(TColor MenuBorder, TColor Root, TColor RootTo, TColor RootSelected,
                                 TColor RootSelectedTo, TColor RootSelectedBorder, TColor SelectedBorder,
                                 TColor SelectedCheckBorder, TColor Icon, TColor IconTo, TColor IconBorder,
                                 TColor Separator) {
  // Every Office 2003 scheme uses the same light background and leaves the icon bar's separator
  // colour unchanged. The root selected and hover sets fill only the first two of their four
  // colours.
  return {C(246, 246, 246),
          MenuBorder,
          {Root, RootTo},
          H,
          false,
          {RootSelected, RootSelectedTo, clNone, clNone},
          RootSelectedBorder,
          {C(255, 244, 204), C(255, 214, 154), clNone, clNone},
          C(75, 75, 111),
          {C(255, 238, 194), clNone, clNone, clNone},
          SelectedBorder,
          C(254, 128, 62),
          SelectedCheckBorder,
          SelectedCheckBorder,
          {Icon, IconTo},
          C(255, 192, 111),
          C(255, 192, 111),
          IconBorder,
          IconBorder,
          kUnchanged,
          Separator};
}

// Takes system colours (clWindow, clBtnFace) instead of fixed values, keeps the root item's
// current direction, and leaves the radio colour, radio border and icon separator colour
// unchanged.
constexpr TMenuScheme kOfficeXP = {clWindow,
                                   C(128, 128, 128),
                                   {clBtnFace, clBtnFace},
                                   H,
                                   true,
                                   {clBtnFace, clNone, clNone, clNone},
                                   C(138, 134, 122),
                                   {C(198, 211, 239), clNone, clNone, clNone},
                                   C(49, 105, 198),
                                   {C(198, 211, 239), clNone, clNone, clNone},
                                   C(49, 105, 198),
                                   C(198, 211, 239),
                                   C(198, 211, 239),
                                   C(198, 211, 239),
                                   {clBtnFace, clNone},
                                   clBtnFace,
                                   kUnchanged,
                                   clBtnFace,
                                   kUnchanged,
                                   kUnchanged,
                                   C(138, 134, 122)};

// The Office 2003 and 2007 schemes are function-local statics, built once on first call. The
// default branch returns blue, which covers osOffice2003Blue, osCustom and any other value.
const TMenuScheme& SchemeOf(TOfficeStyle Style) {
  static const TMenuScheme blue =
      Office2003(C(0, 45, 150), C(158, 190, 245), C(178, 205, 247), C(227, 239, 255), C(147, 181, 231),
                 C(0, 45, 150), C(0, 0, 128), C(0, 0, 128), C(227, 239, 255), C(135, 173, 228), C(0, 0, 128),
                 C(106, 140, 203));
  static const TMenuScheme silver =
      Office2003(C(117, 141, 94), C(215, 215, 229), C(243, 243, 247), C(232, 233, 241), C(186, 185, 205),
                 C(124, 124, 148), C(0, 0, 8), C(75, 75, 111), C(249, 249, 255), C(159, 157, 185), C(75, 75, 111),
                 C(110, 109, 143));
  static const TMenuScheme olive =
      Office2003(C(117, 141, 94), C(217, 217, 168), C(242, 240, 228), C(236, 240, 213), C(194, 206, 159),
                 C(117, 141, 94), C(63, 93, 56), C(63, 93, 56), C(255, 255, 237), C(184, 199, 146), C(63, 93, 56),
                 C(96, 128, 88));
  static const TMenuScheme luna =
      Office2007(C(246, 246, 246), C(192, 192, 192), C(194, 218, 242), C(193, 217, 240), V, C(233, 238, 238));
  static const TMenuScheme obsidian =
      Office2007(C(246, 246, 246), C(192, 192, 192), C(182, 184, 184), C(158, 160, 160), V, C(233, 238, 238));
  static const TMenuScheme silver2007 =
      Office2007(C(250, 250, 250), C(134, 134, 134), C(215, 215, 229), C(243, 243, 247), H, C(239, 239, 239));
  switch (Style) {
    case TOfficeStyle::osOffice2003Silver: return silver;
    case TOfficeStyle::osOffice2003Olive: return olive;
    case TOfficeStyle::osOfficeXP: return kOfficeXP;
    case TOfficeStyle::osOffice2007Luna: return luna;
    case TOfficeStyle::osOffice2007Obsidian: return obsidian;
    case TOfficeStyle::osOffice2007Silver: return silver2007;
    default: return blue;
  }
}

template <class TSetter>
void SetUnlessUnchanged(TColor Value, TSetter Set) {
  if (Value != kUnchanged) Set(Value);
}

// The first windowed control among the component's owners.
TWinControl* WindowedOwner(TComponent* Component) {
  // Climbs the owner chain one step at a time. The answer is null when no owner is a TWinControl.
  for (TComponent* owner = Component->Owner(); owner; owner = owner->Owner())
    if (auto* control = dynamic_cast<TWinControl*>(owner)) return control;
  return nullptr;
}

}  // namespace

// The default scheme is applied before the notifier exists. The notifier is parented to the first
// windowed owner, when there is one, and calls ThemeChanged whenever the theme changes.
TOxMenuOfficeStyler::TOxMenuOfficeStyler(TComponent* AOwner) : TCustomOxMenuStyler(AOwner) {
  SetStyle(TOfficeStyle::osOffice2003Blue);
  FNotifier = new TNotifierWindow(this);
  if (TWinControl* parent = WindowedOwner(this)) FNotifier->SetParent(parent);
  FNotifier->SetOnThemeChange([this](TObject*) { ThemeChanged(); });
}

TOxMenuOfficeStyler::~TOxMenuOfficeStyler() { Destroying(); }

// After a resource is read, ThemeChanged runs. With AutoThemeAdapt on, the theme's scheme then
// replaces the style that was read.
void TOxMenuOfficeStyler::Loaded() {
  TCustomOxMenuStyler::Loaded();
  ThemeChanged();
}

void TOxMenuOfficeStyler::SetStyle(TOfficeStyle Value) {
  // The style is stored first, so osCustom keeps the current colours and only the menu bar is
  // redrawn.
  FStyle = Value;
  // The scheme rebuilds the menu, whose measure handlers may free the styler.
  const TLiveGuard alive(this);
  // All scheme setters run quietly and end in one rebuild of the attached menu.
  if (Value != TOfficeStyle::osCustom) ChangeQuietly([this, Value] { ApplyScheme(Value); }, true);
  // Skipped when the rebuild's measure handlers freed the styler.
  if (alive) RedrawMenuBar();
}

// Called with the parts quiet: the setters below tell no menu.
void TOxMenuOfficeStyler::ApplyScheme(TOfficeStyle Value) {
  // Every setter here stores quietly, since ChangeQuietly has detached the parts. The one rebuild
  // follows afterwards.
  const TMenuScheme& s = SchemeOf(Value);
  // Giving the background the same colour at both ends makes it flat.
  Background()->SetColor(s.Background);
  Background()->SetColorTo(s.Background);
  SetMenuBorderColor(s.MenuBorder);

  TRootItem* root = RootItem();
  root->SetColor(s.Root[0]);
  root->SetColorTo(s.Root[1]);
  // Only the XP scheme keeps the direction the root item already had.
  if (!s.KeepRootDirection) root->SetGradientDirection(s.RootDirection);
  for (int i = 0; i < 4; ++i) root->SetSelectedColor(i, s.RootSelected[i]);
  root->SetSelectedBorderColor(s.RootSelectedBorder);
  for (int i = 0; i < 4; ++i) root->SetHoverColor(i, s.RootHover[i]);
  root->SetHoverBorderColor(s.RootHoverBorder);
  // Hover text always becomes clWindowText, whichever scheme is applied.
  root->SetHoverTextColor(clWindowText);

  TSelectedItem* selected = SelectedItem();
  selected->SetColor(s.Selected[0]);
  selected->SetColorTo(s.Selected[1]);
  selected->SetColorMirror(s.Selected[2]);
  selected->SetColorMirrorTo(s.Selected[3]);
  selected->SetBorderColor(s.SelectedBorder);
  // The selected item's check and radio marks share one colour, and their second colours are
  // cleared to clNone so both are flat.
  selected->SetCheckColor(0, s.SelectedCheck);
  selected->SetRadioColor(0, s.SelectedCheck);
  selected->SetCheckBorder(s.SelectedCheckBorder);
  selected->SetRadioBorder(s.SelectedRadioBorder);
  selected->SetCheckColor(1, clNone);
  selected->SetRadioColor(1, clNone);

  TIconBar* icon = IconBar();
  icon->SetColor(s.Icon[0]);
  icon->SetColorTo(s.Icon[1]);
  icon->SetCheckColor(0, s.IconCheck);
  icon->SetCheckColor(1, clNone);
  // The radio colours, radio border and separator colour are set only when the scheme gives them.
  // The XP scheme, for example, leaves the existing radio colour in place.
  SetUnlessUnchanged(s.IconRadio, [icon](TColor c) {
    icon->SetRadioColor(0, c);
    icon->SetRadioColor(1, clNone);
  });
  icon->SetCheckBorder(s.IconCheckBorder);
  SetUnlessUnchanged(s.IconRadioBorder, [icon](TColor c) { icon->SetRadioBorder(c); });
  SetUnlessUnchanged(s.IconSeparator, [icon](TColor c) { icon->SetSeparatorColor(c); });
  // Every scheme sets 24, which is above SetSize's minimum of 16.
  icon->SetSize(24);

  Separator()->SetColor(s.Separator);
  Separator()->SetColorTo(clNone);
}

// Only a TOxMainMenu has a bar to redraw. Any other menu, or no menu, is skipped.
void TOxMenuOfficeStyler::RedrawMenuBar() const {
  if (auto* menu = dynamic_cast<TOxMainMenu*>(AttachedMenu())) menu->RedrawMenuBar();
}

void TOxMenuOfficeStyler::SetStyleIndex(TToolBarStyle Value) {
  // When MenuStyleOf gives no Office style for Value, nothing changes.
  if (const std::optional<TOfficeStyle> style = MenuStyleOf(Value)) SetStyle(*style);
}

void TOxMenuOfficeStyler::ThemeChanged() {
  // With AutoThemeAdapt off, theme changes leave the style alone.
  if (!FAutoThemeAdapt) return;
  // The detected answers 1, 2 and 3 select the blue, olive and silver Office 2003 schemes. Any
  // other answer falls to the XP scheme.
  switch (DetectThemeColorScheme()) {
    case 1: SetStyle(TOfficeStyle::osOffice2003Blue); break;
    case 2: SetStyle(TOfficeStyle::osOffice2003Olive); break;
    case 3: SetStyle(TOfficeStyle::osOffice2003Silver); break;
    default: SetStyle(TOfficeStyle::osOfficeXP); break;
  }
}

// ---------------------------------------------------------------------------
// Form resources: no setting of a menu styler has a streaming default, so
// every one is written.

namespace {

const TEnumNames& MenuGradientDirectionNames() {
  static const TEnumNames names{"gdVertical", "gdHorizontal"};
  return names;
}

const TEnumNames& GradientTypeNames() {
  static const TEnumNames names{"gtLeft", "gtRight", "gtBoth"};
  return names;
}

// One colour of a part's indexed colour set.
template <class C>
TPropInfo IndexedColor(const String& Name, TColor (C::*Get)(int) const, void (C::*Set)(int, TColor), int Index) {
  // Binds Index into the getter and setter lambdas, so one indexed accessor pair publishes several
  // separately named colours. Examples are Color and ColorTo, or the four Selected colours.
  return Published<C>(
             Name, [Get, Index](C* Part) { return (Part->*Get)(Index); },
             [Set, Index](C* Part, TColor Value) { (Part->*Set)(Index, Value); })
      .Idents(ColorIdents());
}

template <class C>
TPropInfo Direction(const String& Name, TMenuGradientDirection (C::*Get)() const,
                    void (C::*Set)(TMenuGradientDirection)) {
  // Every direction setting is written with the shared gdVertical and gdHorizontal names.
  return Published(Name, Get, Set).Names(MenuGradientDirectionNames());
}

}  // namespace

// The class description is built once, on the first call, and the same pointer is returned every
// time after that.
const TMetaClass* TGradientBar::StaticClass() {
  using C = TGradientBar;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      IndexedColor<C>("Color", &C::GetColor, &C::SetColor, 0),
      IndexedColor<C>("ColorTo", &C::GetColor, &C::SetColor, 1),
      Direction<C>("GradientDirection", &C::GradientDirection, &C::SetGradientDirection),
  });
  return &Class;
}

const TMetaClass* TIconBar::StaticClass() {
  using C = TIconBar;
  static const TMetaClass Class = DeclareClass<C, TGradientBar>({
      IndexedColor<C>("CheckColor", &C::GetCheckColor, &C::SetCheckColor, 0),
      IndexedColor<C>("CheckColorTo", &C::GetCheckColor, &C::SetCheckColor, 1),
      ColorProperty<C>("CheckBorder", &C::CheckBorder, &C::SetCheckBorder),
      Direction<C>("CheckGradientDirection", &C::CheckGradientDirection, &C::SetCheckGradientDirection),
      IndexedColor<C>("RadioColor", &C::GetRadioColor, &C::SetRadioColor, 0),
      IndexedColor<C>("RadioColorTo", &C::GetRadioColor, &C::SetRadioColor, 1),
      ColorProperty<C>("RadioBorder", &C::RadioBorder, &C::SetRadioBorder),
      Direction<C>("RadioGradientDirection", &C::RadioGradientDirection, &C::SetRadioGradientDirection),
      ColorProperty<C>("SeparatorColor", &C::SeparatorColor, &C::SetSeparatorColor),
      Published("Size", &C::Size, &C::SetSize),
  });
  return &Class;
}

const TMetaClass* TSelectedItem::StaticClass() {
  using C = TSelectedItem;
  static const TMetaClass Class = DeclareClass<C, TGradientBar>({
      ColorProperty<C>("ColorMirror", &C::ColorMirror, &C::SetColorMirror),
      ColorProperty<C>("ColorMirrorTo", &C::ColorMirrorTo, &C::SetColorMirrorTo),
      ColorProperty<C>("BorderColor", &C::BorderColor, &C::SetBorderColor),
      Published("Font", &C::Font, &C::SetFont),
      Published("UseSystemFont", &C::UseSystemFont, &C::SetUseSystemFont),
      IndexedColor<C>("CheckColor", &C::GetCheckColor, &C::SetCheckColor, 0),
      IndexedColor<C>("CheckColorTo", &C::GetCheckColor, &C::SetCheckColor, 1),
      IndexedColor<C>("RadioColor", &C::GetRadioColor, &C::SetRadioColor, 0),
      IndexedColor<C>("RadioColorTo", &C::GetRadioColor, &C::SetRadioColor, 1),
      ColorProperty<C>("CheckBorder", &C::CheckBorder, &C::SetCheckBorder),
      ColorProperty<C>("RadioBorder", &C::RadioBorder, &C::SetRadioBorder),
      Direction<C>("CheckGradientDirection", &C::CheckGradientDirection, &C::SetCheckGradientDirection),
      Direction<C>("RadioGradientDirection", &C::RadioGradientDirection, &C::SetRadioGradientDirection),
  });
  return &Class;
}

const TMetaClass* TRootItem::StaticClass() {
  using C = TRootItem;
  static const TMetaClass Class = DeclareClass<C, TGradientBar>({
      Published("Font", &C::Font, &C::SetFont),
      Published("UseSystemFont", &C::UseSystemFont, &C::SetUseSystemFont),
      IndexedColor<C>("SelectedColor", &C::GetSelectedColor, &C::SetSelectedColor, 0),
      IndexedColor<C>("SelectedColorTo", &C::GetSelectedColor, &C::SetSelectedColor, 1),
      IndexedColor<C>("SelectedColorMirror", &C::GetSelectedColor, &C::SetSelectedColor, 2),
      IndexedColor<C>("SelectedColorMirrorTo", &C::GetSelectedColor, &C::SetSelectedColor, 3),
      Direction<C>("SelectedGradientDirection", &C::SelectedGradientDirection, &C::SetSelectedGradientDirection),
      ColorProperty<C>("SelectedBorderColor", &C::SelectedBorderColor, &C::SetSelectedBorderColor),
      ColorProperty<C>("SelectedTextColor", &C::SelectedTextColor, &C::SetSelectedTextColor),
      IndexedColor<C>("HoverColor", &C::GetHoverColor, &C::SetHoverColor, 0),
      IndexedColor<C>("HoverColorTo", &C::GetHoverColor, &C::SetHoverColor, 1),
      IndexedColor<C>("HoverColorMirror", &C::GetHoverColor, &C::SetHoverColor, 2),
      IndexedColor<C>("HoverColorMirrorTo", &C::GetHoverColor, &C::SetHoverColor, 3),
      Direction<C>("HoverGradientDirection", &C::HoverGradientDirection, &C::SetHoverGradientDirection),
      ColorProperty<C>("HoverBorderColor", &C::HoverBorderColor, &C::SetHoverBorderColor),
      ColorProperty<C>("HoverTextColor", &C::HoverTextColor, &C::SetHoverTextColor),
  });
  return &Class;
}

// The Image setting reads through Image(), which creates an empty picture if none was held.
const TMetaClass* TBackground::StaticClass() {
  using C = TBackground;
  static const TMetaClass Class = DeclareClass<C, TGradientBar>({
      Published("Image", &C::Image, &C::SetImage),
      Published("Position", &C::Position, &C::SetPosition)
          .Names({"bpTopLeft", "bpTopRight", "bpBottomLeft", "bpBottomRight", "bpTopCenter", "bpBottomCenter",
                  "bpTiled", "bpStretched", "bpCenter", "bpXY"}),
      Published("OffsetX", &C::OffsetX, &C::SetOffsetX),
      Published("OffsetY", &C::OffsetY, &C::SetOffsetY),
      Published("MarginX", &C::MarginX, &C::SetMarginX),
      Published("MarginY", &C::MarginY, &C::SetMarginY),
  });
  return &Class;
}

const TMetaClass* TSeparator::StaticClass() {
  using C = TSeparator;
  static const TMetaClass Class = DeclareClass<C, TGradientBar>({
      Published("Width", &C::Width, &C::SetWidth),
      Published("GradientType", &C::GradientType, &C::SetGradientType).Names(GradientTypeNames()),
      Published("GradientWidth", &C::GradientWidth, &C::SetGradientWidth),
      Published("Margin", &C::Margin, &C::SetMargin),
  });
  return &Class;
}

const TMetaClass* TMenuGlyphs::StaticClass() {
  using C = TMenuGlyphs;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("SubMenu", &C::SubMenu, &C::SetSubMenu),
      Published("Check", &C::Check, &C::SetCheck),
      Published("Radio", &C::Radio, &C::SetRadio),
  });
  return &Class;
}

const TMetaClass* TBarCaption::StaticClass() {
  using C = TBarCaption;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Alignment", &C::Alignment, &C::SetAlignment).Names({"taLeftJustify", "taRightJustify", "taCenter"}),
      Published("Caption", &C::Caption, &C::SetCaption),
      Published("Font", &C::Font, &C::SetFont),
      ColorProperty<C>("ShadowColor", &C::ShadowColor, &C::SetShadowColor),
      Published("Depth", &C::Depth, &C::SetDepth),
      Published("Direction", &C::Direction, &C::SetDirection).Names({"dDownToUp", "dUpToDown"}),
  });
  return &Class;
}

const TMetaClass* TSideBar::StaticClass() {
  using C = TSideBar;
  static const TMetaClass Class = DeclareClass<C, TBarCaption>({
      Published("Visible", &C::Visible, &C::SetVisible),
      Published("VisibleIn", &C::VisibleIn, &C::SetVisibleIn).Names({"viFirstVisible", "viFirstLevel", "viAnyLevel"}),
      Published("Image", &C::Image, &C::SetImage),
      Published("Background", &C::Background, &C::SetBackground),
      Published("Size", &C::Size, &C::SetSize),
      ColorProperty<C>("SplitterColor", &C::SplitterColor, &C::SetSplitterColor),
      ColorProperty<C>("SplitterColorTo", &C::SplitterColorTo, &C::SetSplitterColorTo),
      Published("SplitterWidth", &C::SplitterWidth, &C::SetSplitterWidth),
      Published("SplitterMargin", &C::SplitterMargin, &C::SetSplitterMargin),
      Published("SplitterGradientWidth", &C::SplitterGradientWidth, &C::SetSplitterGradientWidth),
      Published("SplitterGradientType", &C::SplitterGradientType, &C::SetSplitterGradientType)
          .Names(GradientTypeNames()),
      ColorProperty<C>("BorderColor", &C::BorderColor, &C::SetBorderColor),
  });
  return &Class;
}

namespace {

// The ten settings both stylers publish, read by Owner's class.
template <class Owner>
std::vector<TPropInfo> MenuStylerSettings() {
  using B = TCustomOxMenuStyler;
  // The ten settings both stylers publish, all using the base class's accessors, declared with
  // Owner as the reading class so each styler publishes the same list.
  return {
      Published<Owner>("Background", &B::Background, &B::SetBackground),
      Published<Owner>("IconBar", &B::IconBar, &B::SetIconBar),
      Published<Owner>("SelectedItem", &B::SelectedItem, &B::SetSelectedItem),
      Published<Owner>("RootItem", &B::RootItem, &B::SetRootItem),
      Published<Owner>("Glyphs", &B::Glyphs, &B::SetGlyphs),
      Published<Owner>("SideBar", &B::SideBar, &B::SetSideBar),
      Published<Owner>("Separator", &B::Separator, &B::SetSeparator),
      Published<Owner>("Font", &B::Font, &B::SetFont),
      Published<Owner>("UseSystemFont", &B::UseSystemFont, &B::SetUseSystemFont),
      Published<Owner>("MenuBorderColor", &B::MenuBorderColor, &B::SetMenuBorderColor).Idents(ColorIdents()),
  };
}

}  // namespace

const TMetaClass* TOxMenuStyler::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOxMenuStyler, TCustomOxMenuStyler>(MenuStylerSettings<TOxMenuStyler>());
  return &Class;
}

// Style comes first: reading applies its scheme, then the settings the
// resource holds replace single values of it.
const TMetaClass* TOxMenuOfficeStyler::StaticClass() {
  using C = TOxMenuOfficeStyler;
  // Style is declared first and AutoThemeAdapt second, ahead of the shared settings. A resource's
  // single values therefore land on top of the scheme that Style applied.
  static const TMetaClass Class = [] {
    std::vector<TPropInfo> properties;
    properties.push_back(Published("Style", &C::Style, &C::SetStyle)
                             .Names({"osOffice2003Blue", "osOffice2003Silver", "osOffice2003Olive", "osOfficeXP",
                                     "osOffice2007Luna", "osOffice2007Obsidian", "osCustom", "osOffice2007Silver"}));
    properties.push_back(Published("AutoThemeAdapt", &C::AutoThemeAdapt, &C::SetAutoThemeAdapt));
    for (TPropInfo& setting : MenuStylerSettings<C>()) properties.push_back(std::move(setting));
    return DeclareClass<C, TCustomOxMenuStyler>(std::move(properties));
  }();
  return &Class;
}
