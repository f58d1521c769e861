/*
 * Implements the owner-drawn push button and its drop-down variant. The glyph, layout and
 * effect-caption objects report their changes through FontChanged, which repaints. The theme
 * handle is opened and closed with the window and reopened when the style or the theme changes.
 * Windows asks for painting with CN_DRAWITEM, which goes to DrawItem. A left press starts a repeat
 * timer that the release or hiding stops. Older forms' style names are read through
 * DefineProperties. Handlers that can run user events hold a TLiveGuard, because those events may
 * free the button.
 */
#include "components/settings/SDCButton.h"

#include "components/settings/SDCBackgroundRoutines.h"
#include "components/settings/SDCCont.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/Forms.h"
#include "framework/controls/MessageFilter.h"
#include "framework/core/Reader.h"
#include "framework/core/TypInfo.h"

namespace {

// Indexed by style value: ReadButtonStyle turns a name's position into the style, so "ubsOffice"
// at position 11 becomes style 11. The order must follow the enum, and the list also names the
// ButtonStyle property's values.
const std::vector<String> kStyleNames = {
    "ubsWin31",  "ubsWin40",           "ubsQuorvel",    "ubsQuorvelFlat", "ubsFlat",
    "ubsFlatUnColored", "ubsNavigator", "ubsExplorer",  "ubsExplorerColored", "ubsIntegrated",
    "ubsCombo",  "ubsOffice",          "ubsOfficeTransp", "ubsWin40Ext"};

}  // namespace

// Besides the framework button's: the glyph travels in the form resource
// only while no image list gives it.
const TMetaClass* TSDCCustomButton::StaticClass() {
  using C = TSDCCustomButton;
  // Built once, on the first call. The defaults given here match the header's initialisers
  // (ubsWin40, CtlXP true, 100 and 500 ms), so a property left at its initial value agrees with
  // its declared default. About is never streamed, and Glyph only while IsGlyphStored holds.
  static const TMetaClass Class = DeclareClass<C, TButton>({
      Published("About", &C::About, &C::SetAbout).Stored(false),
      Published("CtlXP", &C::CtlXP, &C::SetCtlXP).Default(true),
      Published("ButtonLayout", &C::ButtonLayout, &C::SetButtonLayout),
      Published("ButtonStyle", &C::ButtonStyle, &C::SetButtonStyle).Names(kStyleNames).Default(ubsWin40),
      Published("FontFX", &C::FontFX, &C::SetFontFX),
      Published("Glyph", &C::Glyph, &C::SetGlyph).Stored(&C::IsGlyphStored),
      Published("HideHint", &C::HideHint, &C::SetHideHint).Default(true),
      Published("UseCaption", &C::UseCaption, &C::SetUseCaption).Default(true),
      Published("ImageList", &C::ImageList, &C::SetImageList).Stored(&C::IsImageListStored),
      Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(0),
      Published("ListIndex", &C::ListIndex, &C::SetListIndex).Default(0),
      Published("MultiLine", &C::MultiLine, &C::SetMultiLine).Default(false),
      Published("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs).Default(1),
      Published("RepeatedClick", &C::RepeatedClick, &C::SetRepeatedClick).Default(false),
      Published("RepeatingInterval", &C::RepeatingInterval, &C::SetRepeatingInterval).Default(100),
      Published("RepeatingDelay", &C::RepeatingDelay, &C::SetRepeatingDelay).Default(500),
      Published("UseGlobalTimer", &C::UseGlobalTimer, &C::SetUseGlobalTimer).Default(false),
      PublishedControlProperty("Visible"),
  });
  return &Class;
}

const TMetaClass* TSDCButton::StaticClass() {
  using C = TSDCButton;
  // Adds only the drop-down properties to the list inherited from TSDCCustomButton.
  static const TMetaClass Class = DeclareClass<C, TSDCCustomButton>({
      Published("DropDownMenu", &C::DropDownMenu, &C::SetDropDownMenu),
      Published("DropDownIndent", &C::DropDownIndent, &C::SetDropDownIndent).Default(0),
      Published("DropDownRight", &C::DropDownRight, &C::SetDropDownRight).Default(false),
  });
  return &Class;
}

// The three owned objects route their changes to FontChanged. The image source calls back to
// rebuild the glyph from the list. The default size is 75 by 25.
TSDCCustomButton::TSDCCustomButton(TComponent* AOwner)
    : TButton(AOwner),
      FGlyph(std::make_unique<TSDCGlyph>()),
      FButtonLayout(std::make_unique<TSDCButtonLayout>()),
      FFontFX(std::make_unique<TSDCFxCaption>()),
      FImageSource(this, [this] { RefreshGlyphFromList(); }) {
  TControlStyle style = ControlStyle();
  style.Include(TControlStyleFlag::csReplicatable);
  SetControlStyle(style);
  FGlyph->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  FButtonLayout->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  FFontFX->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  SetBounds(Left(), Top(), 75, 25);
}

// The repeat timer is stopped first, because its callback captures this. The OnChange hooks are
// cleared before the owned objects are destroyed after this body, so they cannot call back into a
// button that is being torn down.
TSDCCustomButton::~TSDCCustomButton() {
  StopRepeating();
  FGlyph->OnChange = nullptr;
  FButtonLayout->OnChange = nullptr;
  FFontFX->OnChange = nullptr;
  CloseTheme();
}

// IInterface is answered through the ISDCBackground base. The cast picks one fixed subobject,
// since the class inherits IInterface along more than one path.
int TSDCCustomButton::QueryInterface(const TGUID& IID, void** Obj) {
  if (AnswerInterface<ISDCThemeSupport>(this, IID, Obj) || AnswerInterface<ISDCBackground>(this, IID, Obj) ||
      AnswerInterface<IInterface>(static_cast<ISDCBackground*>(this), IID, Obj))
    return S_OK;
  return E_NOINTERFACE;
}

void TSDCCustomButton::SetCtlXP(bool Value) {
  if (Value == FCtlXP) return;
  FCtlXP = Value;
  ThemeChanged();
}

void TSDCCustomButton::SetButtonStyle(TSDCUserButtonStyle Value) {
  if (Value == FButtonStyle) return;
  // Three styles (flat uncoloured, navigator and explorer) draw the glyph greyed, and every other
  // style resets the glyph style to 0. The theme is reopened because ThemeClassName depends on the
  // style.
  const bool greyed = Value == ubsFlatUnColored || Value == ubsNavigator || Value == ubsExplorer;
  FGlyph->SetStyle(greyed ? TSDCGlyph::GreyedStyle : 0);
  FButtonStyle = Value;
  CloseTheme();
  OpenTheme();
  Invalidate();
}

void TSDCCustomButton::SetGlyph(const TBitmap* Value) {
  // A glyph set from code drops the image list, which would otherwise overwrite it. While loading,
  // the list is kept, so the order in which properties are read does not matter.
  if (!IsLoading() && ImageList()) SetImageList(nullptr);
  FGlyph->SetBitmap(Value);
  Invalidate();
}

void TSDCCustomButton::SetNumGlyphs(int Value) {
  if (Value == FGlyph->NumGlyphs()) return;
  FGlyph->SetNumGlyphs(Value);
  Invalidate();
}

void TSDCCustomButton::SetUseCaption(bool Value) {
  if (Value == FUseCaption) return;
  FUseCaption = Value;
  Invalidate();
}

void TSDCCustomButton::SetMultiLine(bool Value) {
  if (Value == FMultiLine) return;
  FMultiLine = Value;
  Invalidate();
}

void TSDCCustomButton::RefreshGlyphFromList() {
  TBitmap image;
  // Without a valid source an empty bitmap is set, which clears the glyph.
  if (FImageSource.IsValid()) ImageList()->GetImage(ListIndex(), ImageIndex(), &image);
  FGlyph->SetBitmap(&image);
  Invalidate();
}

bool TSDCCustomButton::IsThemed() const {
  return SupportsThemes() && SDCApplication()->ThemedDrawing() && FCtlXP;
}

bool TSDCCustomButton::IsTransparent() const {
  return FButtonStyle == ubsExplorer || FButtonStyle == ubsExplorerColored || FButtonStyle == ubsOfficeTransp ||
         IsThemed();
}

String TSDCCustomButton::ThemeClassName() const {
  // The classic styles use the BUTTON theme class and the combo style uses COMBOBOX. All flat,
  // explorer, navigator and office styles use TOOLBAR.
  switch (FButtonStyle) {
    case ubsWin31:
    case ubsWin40:
    case ubsQuorvel:
    case ubsIntegrated:
    case ubsWin40Ext: return "BUTTON";
    case ubsCombo: return "COMBOBOX";
    default: return "TOOLBAR";
  }
}

// Gives a null handle when the button is not themed, and DrawItem then paints a classic face.
void TSDCCustomButton::OpenTheme() { FTheme = IsThemed() ? OpenThemeData(WindowHost(), ThemeClassName()) : nullptr; }

void TSDCCustomButton::CloseTheme() {
  if (FTheme) CloseThemeData(FTheme);
  FTheme = nullptr;
}

void TSDCCustomButton::ThemeChanged() {
  Invalidate();
  CloseTheme();
  OpenTheme();
}

TBitmap* TSDCCustomButton::BackgroundBitmap() { return SDCBackgroundRoutines::ParentBackgroundBitmap(this); }

bool TSDCCustomButton::HasBackgroundProvider() { return SDCBackgroundRoutines::HasParentBackground(this); }

TPoint TSDCCustomButton::BackgroundOffset(const TPoint& P) {
  TPoint mapped;
  SDCBackgroundRoutines::MapToParentBackground(this, P, mapped);
  return mapped;
}

TSDCPalette TSDCCustomButton::BackgroundQuery() { return SDCBackgroundRoutines::ParentBackgroundPalette(this); }

// Copies the parent's bitmap, shifted by Origin mapped into the parent. For example, R (0,0,75,25)
// with a mapped start of (10,20) copies source (10,20,85,45). It returns true even without a
// bitmap, so DrawItem fills with Color only when there is no provider at all.
bool TSDCCustomButton::PaintBackgroundTo(TCanvas* Canvas, const TRect& R, const TPoint& Origin) {
  if (TBitmap* background = BackgroundBitmap()) {
    const TPoint start = BackgroundOffset(Origin);
    TRect source = R;
    OffsetRect(source, start.X, start.Y);
    Canvas->CopyRect(R, background->Canvas(), source);
  }
  return true;
}

// The new size reaches OnResize first, which may free the button.
void TSDCCustomButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Compares the rectangles from before and after: flag 1 means the size changed and flag 2 means
  // the position changed. A move that also resizes gives 3, and nothing is reported while loading.
  const TRect old = BoundsRect();
  const TLiveGuard alive(this);
  TButton::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!alive || IsLoading()) return;
  const TRect now = BoundsRect();
  const int flags = (now.Width() != old.Width() || now.Height() != old.Height() ? 1 : 0) |
                    (now.Left != old.Left || now.Top != old.Top ? 2 : 0);
  if (flags) BoundsChanged(flags);
}

void TSDCCustomButton::FontChanged(TObject* Changed) {
  if (IsLoading()) return;
  // An effect change detaches the button from the parent's font.
  if (Changed == FFontFX.get()) SetParentFont(false);
  // A non-zero angle with a non-TrueType font is settled according to the change's source. An
  // effect change keeps its angle and switches the font to Arial. A font change resets the angle
  // to 0.
  if ((Changed == Font() || Changed == FFontFX.get()) && FFontFX->Angle() != 0 &&
      !SDCPaintRoutines::IsTrueTypeFont(Font())) {
    // Only TrueType fonts turn.
    if (Changed == FFontFX.get()) return Font()->SetName("Arial");
    FFontFX->SetAngle(0);
  }
  Invalidate();
}

void TSDCCustomButton::DrawItem(const TDrawItemStruct& Item) {
  TCanvas* canvas = Item.hDC;
  TRect r = ClientRect();
  // Disabled (1) wins over pressed (4), and pressed wins over hot (2).
  FDrawState = !Enabled() ? 1 : (Item.itemState & ODS_SELECTED) ? 4 : FHot ? 2 : 0;
  const bool themed = IsThemed();
  const unsigned flags = bfNormal | (Active() && Enabled() ? bfDefault : 0) |
                         ((Item.itemState & ODS_FOCUS) ? bfFocused : 0) | (FHot ? bfHot : 0) | (themed ? bfThemed : 0);
  // A transparent face first gets the parent's background. Without a provider it is filled with
  // Color.
  if (IsTransparent()) {
    if (!HasBackgroundProvider() || !PaintBackgroundTo(canvas, r, TPoint{})) {
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(Color());
      canvas->FillRect(r);
    }
  }
  // Opens the theme lazily if themed drawing became possible after the window was created.
  if (themed && !FTheme) OpenTheme();
  SDCPaintRoutines::DrawButtonFace(canvas, FHot, FTheme, Color(), flags, FDrawState, FButtonStyle, r);
  // Every style except combo draws the caption and glyph. The combo style draws only a drop arrow
  // (4 pixels, highlighted when hot) through a temporary layout, and nothing more when themed.
  if (FButtonStyle != ubsCombo) {
    canvas->SetFont(Font());
    DrawCaption(canvas, r, DrawTextBiDiModeFlags(0));
    return;
  }
  if (themed) return;
  TSDCButtonLayout arrow;
  arrow.SetArrow(true);
  arrow.SetArrowSize(4);
  arrow.SetArrowIndent(-1);
  if (FHot) arrow.SetArrowColor(clHighlight);
  SDCPaintRoutines::DrawCaptionWithGlyph(canvas, String(), FFontFX.get(), 0, Enabled() ? glEnabled : 0, false, true,
                                         false, &arrow, nullptr, nullptr, r);
}

void TSDCCustomButton::DrawCaption(TCanvas* Canvas, const TRect& R, unsigned TextFlags) {
  // With UseCaption off the glyph is drawn with empty text.
  const String text = FUseCaption ? Caption() : String();
  const unsigned flags = glEmbossDisabled | (Enabled() ? glEnabled : 0);
  FGlyph->Draw(Canvas, text, FFontFX.get(), nullptr, TextFlags, flags, true, FMultiLine, FButtonLayout.get(), FDrawState,
               R);
}

// A transparent button is invalidated so its background is painted again in a full paint cycle. An
// opaque one repaints at once.
void TSDCCustomButton::Redraw() {
  if (IsTransparent())
    Invalidate();
  else
    Repaint();
}

void TSDCCustomButton::DoMouseEnter() {
  if (ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  const TLiveGuard alive(this);
  // OnMouseEnter fires only while the last paint was the normal state. After the handler the
  // button may be gone, so liveness is checked before the hot state changes.
  if (FDrawState == 0 && OnMouseEnter) Fire(OnMouseEnter, this);
  if (!alive || FHot) return;
  FHot = true;
  Redraw();
}

void TSDCCustomButton::DoMouseLeave() {
  if (ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  const TLiveGuard alive(this);
  Fire(OnMouseExit, this);
  if (!alive) return;
  if (FHot) {
    FHot = false;
    FDrawState = 0;
    Redraw();
  }
  // Cancels the application's hint only when HideHint is set.
  if (FHideHint) Application->CancelHint();
}

void TSDCCustomButton::CMVisibleChanged(TMessage& Message) {
  if (!Visible()) {
    // A hidden button loses its hot state and its repeat timer, so no clicks fire while it is
    // hidden.
    FHot = false;
    StopRepeating();
  }
  TButton::CMVisibleChanged(Message);
}

void TSDCCustomButton::StopRepeating() {
  if (!FRepeatTimer) return;
  // The callback is cleared before the timer is disabled and freed, so no tick can reach the
  // button on the way down.
  FRepeatTimer->OnTimer = nullptr;
  FRepeatTimer->SetEnabled(false);
  FRepeatTimer.reset();
}

void TSDCCustomButton::RepeatClick() {
  // The first tick comes after RepeatingDelay. From then on the interval becomes
  // RepeatingInterval, so with the defaults the first repeat comes at 500 ms and later ones every
  // 100 ms.
  FRepeatTimer->SetInterval(FRepeatingInterval);
  Click();
}

// The press and the release reach OnMouseDown, OnMouseUp and OnClick, which
// may free the button.
void TSDCCustomButton::WMLButtonDown(TMessage& Message) {
  const TLiveGuard alive(this);
  TButton::WMLButtonDown(Message);
  // Only one timer is made per press, and the repeat mode must be on. Ticks click only while the
  // mouse is over the button (FHot), so dragging off pauses the repeats.
  if (!alive || !FRepeatedClick || FRepeatTimer) return;
  FRepeatTimer = std::make_unique<TSDCTimer>(FRepeatingDelay, FUseGlobalTimer, true, [this](TObject*) {
    if (FHot) RepeatClick();
  });
}

void TSDCCustomButton::WMLButtonUp(TMessage& Message) {
  const TLiveGuard alive(this);
  TButton::WMLButtonUp(Message);
  if (alive) StopRepeating();
}

// A double click presses twice.
void TSDCCustomButton::WMLButtonDblClk(TMessage& Message) {
  // The message is rewritten as a press, so the second half of a double click starts a press and
  // the repeat like the first half.
  Message.Msg = WM_LBUTTONDOWN;
  WMLButtonDown(Message);
}

void TSDCCustomButton::WMEraseBkgnd(TMessage& Message) {
  // A transparent button reports the background as erased and leaves it to DrawItem, which paints
  // the parent's background.
  if (!IsTransparent()) return TButton::WMEraseBkgnd(Message);
  Message.Result = 1;
}

void TSDCCustomButton::CMEnabledChanged(TMessage& Message) {
  TButton::CMEnabledChanged(Message);
  Invalidate();
}

void TSDCCustomButton::CMFontChanged(TMessage& Message) {
  TButton::CMFontChanged(Message);
  FontChanged(Font());
}

void TSDCCustomButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Owner-draw requests paint the face. The set's own theme message and the system's theme
    // message both reopen the theme, and the system message reaches the base first.
    case CN_DRAWITEM: DrawItem(*reinterpret_cast<TDrawItemStruct*>(Message.LParam)); return;
    case TSDCApplication::CM_SDCTHEMECHANGED: ThemeChanged(); return;
    case WM_THEMECHANGED:
      TButton::WndProc(Message);
      ThemeChanged();
      return;
    default: TButton::WndProc(Message);
  }
}

void TSDCCustomButton::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  // Replaces whatever button type the base chose with owner-draw, so that Windows sends draw
  // requests.
  Params.Style = (Params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
}

// Making the window reaches window procedures that may free the button.
void TSDCCustomButton::CreateWnd() {
  const TLiveGuard alive(this);
  TButton::CreateWnd();
  // The theme is opened once the window exists, because OpenThemeData needs the window host.
  if (alive) OpenTheme();
}

void TSDCCustomButton::DestroyWnd() {
  // Closed while the window still exists.
  CloseTheme();
  TButton::DestroyWnd();
}

void TSDCCustomButton::Loaded() {
  TButton::Loaded();
  // Fetches the glyph from the list once all properties have been read.
  if (ImageList()) RefreshGlyphFromList();
}

void TSDCCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
  TButton::Notification(AComponent, Operation);
  FImageSource.Notification(AComponent, Operation);
}

bool TSDCCustomButton::IsImageListStored() const { return SDCCont::IsListStoredByName(ImageList()); }

bool TSDCCustomButton::IsGlyphStored() const { return ImageList() == nullptr; }

void TSDCCustomButton::DefineProperties(TFiler* Filer) {
  TButton::DefineProperties(Filer);
  // Also reads the default container's list reference. "Style" and "ExtStyle" are read-only legacy
  // properties: they have no writer and are stored as false.
  SDCCont::DefineDefaultListRef(Filer, ImageList(), [this](TSDCCustomContainer* List) {
    SetImageList(dynamic_cast<TSDCCustomImageList*>(List));
  });
  Filer->DefineProperty("Style", [this](TReader* Reader) { ReadLegacyStyle(Reader); }, nullptr, false);
  Filer->DefineProperty("ExtStyle", [this](TReader* Reader) { ReadButtonStyle(Reader); }, nullptr, false);
}

// The style names of older forms.
void TSDCCustomButton::ReadLegacyStyle(TReader* Reader) {
  const String name = Reader->ReadIdent();
  // nbsAutoDetect and nbsWin31 become ubsWin40, nbsWin40 becomes ubsQuorvel, and any other name is
  // ignored.
  if (name == "nbsAutoDetect" || name == "nbsWin31")
    SetButtonStyle(ubsWin40);
  else if (name == "nbsWin40")
    SetButtonStyle(ubsQuorvel);
}

// The themed styles of older forms; an unknown name keeps the style.
void TSDCCustomButton::ReadButtonStyle(TReader* Reader) {
  const String name = Reader->ReadIdent();
  // The three XP names map to a style and also turn CtlXP on. Any other name is looked up by its
  // position in kStyleNames.
  const std::pair<const char*, TSDCUserButtonStyle> themed[] = {
      {"ubsWinXP", ubsWin40}, {"ubsWinXPCombo", ubsCombo}, {"ubsWinXPTool", ubsExplorer}};
  for (const auto& [legacy, style] : themed)
    if (name == legacy) {
      SetButtonStyle(style);
      SetCtlXP(true);
      return;
    }
  for (std::size_t i = 0; i < kStyleNames.size(); ++i)
    if (name == kStyleNames[i]) SetButtonStyle(static_cast<TSDCUserButtonStyle>(i));
}

void TSDCButton::SetDropDownMenu(TPopupMenu* Value) { ReferTo(this, FDropDownMenu, Value); }

void TSDCButton::Notification(TComponent* AComponent, TOperation Operation) {
  TSDCCustomButton::Notification(AComponent, Operation);
  // The menu reference is dropped when that menu is removed.
  if (Operation == TOperation::opRemove) FDropDownMenu.Forget(AComponent);
}

// The click's, the focus's, the drop-down's and the menu's handlers may
// each free the button, and OnDropDown may take its menu away.
void TSDCButton::Click() {
  // Without a menu, or when re-entered while the menu is open, this is a plain click.
  if (!FDropDownMenu || FDroppingDown) return TSDCCustomButton::Click();
  const TLiveGuard alive(this);
  Fire(OnClick, this);
  if (alive && !Active() && CanFocus()) SetFocus();
  if (!alive) return;
  // Holds the pressed look and paints it before the menu opens.
  Perform(BM_SETSTATE, 1);
  Refresh();
  FDroppingDown = true;
  Fire(OnDropDown, this);
  if (!alive) return;
  if (FDropDownMenu) {
    // With an indent of 5 on a 75 by 25 button, the menu opens below at client (5,25), or at the
    // right edge at (75,5).
    const TPoint at = FDropDownRight ? ClientToScreen({Width(), FDropDownIndent})
                                     : ClientToScreen({FDropDownIndent, Height()});
    FDropDownMenu->Popup(at.X, at.Y);
    if (!alive) return;
    // Clicks made while the menu was open were meant for the menu.
    RemovePendingMouseMessages(Handle());
    // A control still holding the mouse capture is told to cancel its mode.
    if (TControl* capture = GetCaptureControl()) capture->Perform(WM_CANCELMODE);
    if (!alive) return;
  }
  // Reached only if the button survived, and restores the unpressed look.
  FDroppingDown = false;
  Perform(BM_SETSTATE, 0);
}
