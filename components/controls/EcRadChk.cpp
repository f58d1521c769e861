/*
 * Implements a button that draws a small glyph beside its caption, and a check box built on it.
 * The glyph button paints into an offscreen surface in a fixed order: cached background, glyph,
 * caption, focus frame. The cached background is rebuilt only while a flag marks it dirty after
 * size, transparency, enable, parent-colour or erase changes. The glyph comes from the subclass's
 * RenderGlyph: a cell cut from a custom bitmap strip, a themed part, a flat hot-track drawing or a
 * standard frame control. The check box holds a three-way state, advances it on press, Space or
 * accelerator, and follows a linked action's Checked without firing Click while the action updates
 * it.
 */
#include "components/controls/EcRadChk.h"

#include "components/controls/EcPaintUtils.h"
#include "framework/core/Filer.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/Reader.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Themes.h"

namespace {

constexpr int kDefaultGlyphSize = 13;

void FillBitmap(TBitmap* Bitmap, TColor Color) {
  Bitmap->Canvas()->Brush()->SetStyle(bsSolid);
  Bitmap->Canvas()->Brush()->SetColor(Color);
  Bitmap->Canvas()->FillRect(Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
}

}  // namespace

// ---------------------------------------------------------------------------
// TEcCustomGlyphButton

TEcCustomGlyphButton::TEcCustomGlyphButton(TComponent* AOwner)
    : TEcCustomButton(AOwner),
      FCustomGlyphs([this] {
        // The strip bitmap reports its changes to CustomGlyphsChange, which resizes the glyph and
        // marks the background dirty.
        auto* part = new TBitmap();
        part->OnChange = [this](TObject* Sender) { CustomGlyphsChange(Sender); };
        return part;
      }),
      FBackground(std::make_unique<TBitmap>()) {
  FControlStyle.Include(TControlStyleFlag::csSetCaption);
  FControlStyle.Include(TControlStyleFlag::csReplicatable);
}

TEcCustomGlyphButton::~TEcCustomGlyphButton() {
  FFrameLink.Detach();
  // The handler captures this, so it is cleared to keep a change raised during teardown from
  // calling back into the button.
  FCustomGlyphs->OnChange = nullptr;
}

void TEcCustomGlyphButton::SetUseCustomGlyphs(bool Value) {
  if (!ChangeValue(FUseCustomGlyphs, Value)) return;
  // The glyph size depends on this flag, so it is recomputed before the repaint.
  ApplyGlyphSize();
  Invalidate();
}

// A cell of the strip, or the standard glyph size (also while the strip is
// empty, so that nothing is drawn at size 0).
void TEcCustomGlyphButton::ApplyGlyphSize() {
  const bool strip = FUseCustomGlyphs && !FCustomGlyphs->Empty();
  // One cell is the strip's width divided by the cell count, e.g. a 117-wide strip of 9 cells
  // gives 13-pixel cells.
  FGlyphWidth = strip ? FCustomGlyphs->Width() / FGlyphCellCount : kDefaultGlyphSize;
  FGlyphHeight = strip ? FCustomGlyphs->Height() : kDefaultGlyphSize;
}

void TEcCustomGlyphButton::CustomGlyphsChange(TObject*) {
  // Assigning a non-empty strip turns custom glyphs on and an empty one turns them off, bypassing
  // SetUseCustomGlyphs.
  FUseCustomGlyphs = !FCustomGlyphs->Empty();
  ApplyGlyphSize();
  FBackgroundDirty = true;
  Invalidate();
}

void TEcCustomGlyphButton::SetTransparent(bool Value) {
  // The flag is set before the base setter runs, so any paint it causes rebuilds the background.
  FBackgroundDirty = true;
  TEcCustomButton::SetTransparent(Value);
}

void TEcCustomGlyphButton::ApplyFrameController() {
  const TEcFrameController* controller = FFrameLink.Controller();
  if (!controller || !controller->FrameVisible()) return;
  // Any visible controller turns hot tracking on, whichever notifications are selected.
  TEcCustomButton::SetHotTrack(true);
  auto takes = [this](TEcFrameControllerProperty p) { return FFrameLink.Notifications.Contains(p); };
  if (takes(fcpColor)) FFillColor = controller->Color();
  if (takes(fcpFrameColor)) FFrameColor = controller->FrameColor();
  if (takes(fcpFocusColor)) FFocusColor = controller->FocusColor();
  if (takes(fcpDisabledColor)) FDisabledColor = controller->DisabledColor();
  if (takes(fcpFrameHotTrack)) FHotTrackStyle = controller->FrameHotTrack() ? htsFrame : htsInterior;
  // The hot colour is taken only under frame hot tracking, including a style set just above.
  if (takes(fcpFrameHotColor) && FHotTrackStyle == htsFrame) SetHotTrackColor(controller->FrameHotColor());
  Invalidate();
}

TRect TEcCustomGlyphButton::GetButtonRect() {
  // The glyph goes to the right edge when right-justification matches right-to-left reading:
  // right-justified in RTL, or not right-justified in LTR. Otherwise it sits at x 0.
  const int x = (FAlignment == TAlignment::taRightJustify) == UseRightToLeftReading() ? Width() - FGlyphWidth : 0;
  int y = 2;
  // Top and bottom alignment keep a 2-pixel margin. Centring, e.g. height 21 with a 13-pixel
  // glyph, gives y 4.
  if (AlignmentVertical() == avCenter) y = (Height() - FGlyphHeight) / 2;
  if (AlignmentVertical() == avBottom) y = Height() - FGlyphHeight - 2;
  return Bounds(x, y, FGlyphWidth, FGlyphHeight);
}

// The glyph sits left of the caption unless the alignment moves it right.
TRect TEcCustomGlyphButton::CaptionRect() const {
  TRect r = InsetSides(ClientRect(), AllSides, 1);
  const bool glyphRight = FAlignment != TAlignment::taRightJustify;
  // The caption gives up the glyph's width plus 4 pixels on the glyph's side, inside a 1-pixel
  // inset.
  if (glyphRight) r.Right -= FGlyphWidth + 4;
  else r.Left += FGlyphWidth + 4;
  return r;
}

TColor TEcCustomGlyphButton::GlyphTransparentColor() const {
  // With themes on, a transparent button keys the glyph on clBtnFace instead of TransparentColor.
  return Transparent() && ThemeServices()->ThemesEnabled() ? clBtnFace : FTransparentColor;
}

void TEcCustomGlyphButton::RefreshBackground(TCanvas* Canvas) {
  // The cached background is reused until something marks it dirty.
  if (!FBackgroundDirty) return;
  FBackground->SetSize(Width(), Height());
  const TRect all = Rect(0, 0, Width(), Height());
  // A transparent button captures what the canvas holds under it at that moment; an opaque one is
  // filled with Color.
  if (Transparent()) FBackground->Canvas()->CopyRect(all, Canvas, all);
  else FillBitmap(FBackground.get(), Color());
  FBackgroundDirty = false;
}

void TEcCustomGlyphButton::Paint() {
  // A control with no width or height paints nothing.
  if (Width() <= 0 || Height() <= 0) return;
  TBitmap surface(Width(), Height());
  TCanvas* canvas = surface.Canvas();
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetColor(Color());
  // The background is taken from the control's own canvas rather than the surface, so a
  // transparent button copies what lies beneath it.
  RefreshBackground(Canvas());
  canvas->Draw(0, 0, FBackground.get());
  DrawGlyph(canvas);
  const TRect caption = CaptionRect();
  DrawCaption(canvas, caption, DrawTextBiDiModeFlags(DT_WORDBREAK | DT_EXPANDTABS));
  // The focus frame appears only when there is caption text to surround.
  if (Focused() && !Caption().empty()) PaintFocusFrame(canvas, caption);
  // Plain source copy, so the surface replaces the pixels underneath.
  Canvas()->SetCopyMode(cmSrcCopy);
  Canvas()->Draw(0, 0, &surface);
}

// Around the caption's text only, on the side next to the glyph.
void TEcCustomGlyphButton::PaintFocusFrame(TCanvas* Canvas, TRect R) {
  // The caption rect grows by a pixel, then its width is cut to the trimmed caption text without
  // accelerator marks, plus 3, and never wider than the rect.
  InflateRect(R, 1, 1);
  Canvas->Font()->Assign(Font());
  const int width = IntMin(R.Width(), Canvas->TextWidth(Trim(StripAccelChars(Caption()))) + 3);
  R.Right = R.Left + width;
  PaintDottedFocusFrame(Canvas, R);
}

void TEcCustomGlyphButton::DrawGlyph(TCanvas* Canvas) {
  // A null canvas means the control's own.
  if (!Canvas) Canvas = this->Canvas();
  const TRect place = GetButtonRect();
  const TRect cell = Rect(0, 0, FGlyphWidth, FGlyphHeight);
  TBitmap rendered(FGlyphWidth, FGlyphHeight);
  // The glyph is rendered onto a field of the transparent colour, so untouched pixels can be keyed
  // out below.
  FillBitmap(&rendered, GlyphTransparentColor());
  RenderGlyph(&rendered);
  TBitmap composed(FGlyphWidth, FGlyphHeight);
  if (Transparent()) {
    // When transparent, the glyph is laid over what the target canvas already shows at its place.
    composed.Canvas()->CopyRect(cell, Canvas, place);
    PaintTransparentBitmap(composed.Canvas(), &rendered, cell, GlyphTransparentColor(), cell);
  } else {
    FillBitmap(&composed, Color());
    // When opaque, pixels of FTransparentColor in the rendered glyph take the control's Color from
    // the brush that FillBitmap set.
    composed.Canvas()->BrushCopy(cell, &rendered, cell, FTransparentColor);
  }
  TBitmap* shown = &composed;
  TBitmap masked(FGlyphWidth, FGlyphHeight);
  if (FUseCustomGlyphs) {
    // WinMaskColor pixels of a custom strip show the window colour.
    FillBitmap(&masked, clWindow);
    masked.Canvas()->BrushCopy(cell, &composed, cell, FWinMaskColor);
    shown = &masked;
  }
  if (Transparent()) PrepareGlyphMask(shown);
  Canvas->Draw(place.Left, place.Top, shown);
}

void TEcCustomGlyphButton::ExtractGlyphCell(int N, TBitmap* Target, int H, int W, TBitmap* Strip) {
  Target->SetSize(W, H);
  // Cell N spans x from W*N to W*(N+1), e.g. cell 4 of 13-pixel cells copies x 52 to 65.
  Target->Canvas()->CopyRect(Rect(0, 0, W, H), Strip->Canvas(), Rect(W * N, 0, W * (N + 1), H));
}

// Enter moves on as Tab does.
void TEcCustomGlyphButton::KeyPress(char32_t& Key) {
  // KeyPress handlers may free the button; Enter becomes Tab only if the button survives.
  const TLiveGuard alive(this);
  TEcCustomButton::KeyPress(Key);
  if (alive) TabOnEnterKey(this, FTabOnEnter, Key);
}

void TEcCustomGlyphButton::Notification(TComponent* AComponent, TOperation Operation) {
  TEcCustomButton::Notification(AComponent, Operation);
  FFrameLink.Notification(AComponent, Operation);
}

void TEcCustomGlyphButton::DefineProperties(TFiler* Filer) {
  TEcCustomButton::DefineProperties(Filer);
  // An older stream's Flat value is read into HotTrack. No writer is given, so Flat is never
  // written.
  Filer->DefineProperty("Flat", [this](TReader* Reader) { SetHotTrack(Reader->ReadBoolean()); }, nullptr, false);
}

// The action's Checked is taken without running the action again.
void TEcCustomGlyphButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TEcCustomButton::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  // Nothing changes when the sender is not a custom action, or when only defaults are being
  // checked and the box is already checked.
  if (!action || (CheckDefaults && Checked())) return;
  // The flag stays set while SetChecked runs, and SetState skips Click while ActionUpdating() is
  // true.
  const TLiveFlag updating(this, FActionUpdating);
  SetChecked(action->Checked());
}

std::unique_ptr<TControlActionLink> TEcCustomGlyphButton::CreateActionLink() {
  return std::make_unique<TEcCheckedActionLink>(this);
}

void TEcCustomGlyphButton::WMEraseBkgnd(TMessage& Message) {
  TEcCustomButton::WMEraseBkgnd(Message);
  FBackgroundDirty = true;
}

void TEcCustomGlyphButton::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);  // OnResize may free the button
  TEcCustomButton::WMSize(Message);
  if (alive) FBackgroundDirty = true;
}

void TEcCustomGlyphButton::CMEnabledChanged(TMessage& Message) {
  TEcCustomButton::CMEnabledChanged(Message);
  FBackgroundDirty = true;
  Invalidate();
}

void TEcCustomGlyphButton::CMParentColorChanged(TMessage& Message) {
  TEcCustomButton::CMParentColorChanged(Message);
  FBackgroundDirty = true;
  Invalidate();
}

bool TEcCheckedActionLink::IsCheckedLinked() const {
  // The link counts as linked only when the base link says so and the button and action already
  // agree on Checked.
  return TControlActionLink::IsCheckedLinked() && FButton->Checked() == CustomAction()->Checked();
}

void TEcCheckedActionLink::SetChecked(bool Value) {
  if (!IsCheckedLinked()) return;
  const TLiveFlag updating(FButton, FButton->FActionUpdating);
  FButton->SetChecked(Value);
}

// ---------------------------------------------------------------------------
// TEcCustomCheckBox

TEcCustomCheckBox::TEcCustomCheckBox(TComponent* AOwner) : TEcCustomGlyphButton(AOwner) {
  // Check boxes put the glyph at the top and use a 9-cell strip of three groups of three states,
  // as CustomCellIndex reads it.
  SetAlignmentVertical(avTop);
  SetGlyphCellCount(9);
}

void TEcCustomCheckBox::SetState(TCheckBoxState Value) {
  if (!ChangeValue(FState, Value)) return;
  // The new look reaches the window procedure, which may free the box.
  StepsWhileAlive(this, {[this] { UpdateDisplay(); }, [this] {
                           // Click follows every state change except one made while an action is
                           // updating the box.
                           if (!ActionUpdating()) Click();
                         }});
}

void TEcCustomCheckBox::SetChecked(bool Value) {
  SetState(Value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void TEcCustomCheckBox::Press() {
  switch (FState) {
    case TCheckBoxState::cbUnchecked:
      // Unchecked goes to grayed only when AllowGrayed is set, giving the cycle unchecked, grayed,
      // checked, unchecked.
      SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
      break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
  }
}

// Space arms the press and shows it; Escape disarms before Space comes up.
void TEcCustomCheckBox::KeyDown(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TEcCustomGlyphButton::KeyDown(Key, Shift);
  // Other keys, or a box freed by the key handler, end here.
  if (!alive || (Key != VK_SPACE && Key != VK_ESCAPE)) return;
  if (Key == VK_SPACE) HoldBySpace();
  else Disarm();
  UpdateDisplay();
}

// The key handler and the click the press fires may free the check box. A
// key-up handler that took Space lets the box go unpressed; Space let go
// while the mouse holds the box changes nothing.
void TEcCustomCheckBox::KeyUp(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  const bool space = Key == VK_SPACE;
  TEcCustomGlyphButton::KeyUp(Key, Shift);
  // The Space test uses Key as it was before the handlers ran; the test before Press reads it
  // afterwards.
  if (!alive || !space || !LetGoBySpace()) return;
  SetShowDown(false);
  if (Key == VK_SPACE) Press();
  // Press may free the box, hence the second check.
  if (alive) UpdateDisplay();
}

void TEcCustomCheckBox::DoExit() {
  const TLiveGuard alive(this);
  TEcCustomGlyphButton::DoExit();
  // Leaving the box cancels any pending Space press.
  if (alive) Disarm();
}

void TEcCustomCheckBox::Disarm() {
  // The result is dropped; the call is made only to release any Space hold.
  LetGoBySpace();
  SetShowDown(false);
}

void TEcCustomCheckBox::CMDialogChar(TMessage& Message) {
  // Characters that are not this caption's accelerator, or a box that cannot take focus, go to the
  // base handler.
  if (!IsAccel(Message.WParam, Caption()) || !CanFocus()) return TEcCustomGlyphButton::CMDialogChar(Message);
  // A result of 1 marks the character as handled.
  Message.Result = 1;
  const TLiveGuard alive(this);
  SetFocus();
  // The box is pressed only if focus actually arrived.
  if (!alive || !Focused()) return;
  Press();
  if (alive) UpdateDisplay();
}

// Cells: enabled 0-2, enabled and pressed 3-5, disabled 6-8, each in the
// order unchecked, checked, grayed.
int TEcCustomCheckBox::CustomCellIndex() const {
  // Disabled wins over pressed. For example, enabled, pressed and grayed gives group 1 and state
  // 2, so cell 5.
  const int group = !Enabled() ? 2 : ShowDown() ? 1 : 0;
  return group * 3 + static_cast<int>(FState);
}

int TEcCustomCheckBox::ThemeState() const {
  const int first = FState == TCheckBoxState::cbChecked  ? CBS_CHECKEDNORMAL
                    : FState == TCheckBoxState::cbGrayed ? CBS_MIXEDNORMAL
                                                         : CBS_UNCHECKEDNORMAL;
  // Theme states run in fours from each first value: normal, hot, pressed, disabled. A disabled
  // box is first + 3, and pressed wins over hot.
  if (!Enabled()) return first + 3;
  if (ShowDown()) return first + 2;
  return MouseOver() ? first + 1 : first;
}

void TEcCustomCheckBox::RenderFlatGlyph(TBitmap* Glyph) {
  const THotTrackShades shades = HotTrackShades();
  // Face state for the flat painter: 0 normal, 1 pressed, 2 hot, 3 disabled, tested from disabled
  // down.
  const int faceState = !Enabled() ? 3 : ShowDown() ? 1 : MouseOver() ? 2 : 0;
  const TFlatCheckColors colors{shades.Dark, shades.Light, DisabledColor(), FocusColor(),
                                FillColor(),  HighlightColor(), FrameColor()};
  PaintFlatCheckGlyph(Glyph->Canvas(), Rect(0, 0, Glyph->Width(), Glyph->Height()), static_cast<int>(FState),
                      faceState, colors, HotTrackStyle(), Focused());
}

void TEcCustomCheckBox::RenderGlyph(TBitmap* Glyph) {
  TRect r = Rect(0, 0, Glyph->Width(), Glyph->Height());
  // Sources are tried in order: custom strip, theme, flat hot-track drawing, then the standard
  // frame control.
  if (UseCustomGlyphs()) return ExtractGlyphCell(CustomCellIndex(), Glyph, GlyphHeight(), GlyphWidth(), CustomGlyphs());
  if (Themed()) return ThemeServices()->DrawElement(Glyph->Canvas(), {"BUTTON", BP_CHECKBOX, ThemeState()}, r);
  if (HotTrack()) return RenderFlatGlyph(Glyph);
  unsigned state = DFCS_BUTTONCHECK;
  if (FState == TCheckBoxState::cbChecked) state |= DFCS_CHECKED;
  // Grayed is drawn as a checked three-state button.
  if (FState == TCheckBoxState::cbGrayed) state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  if (ShowDown()) state |= DFCS_PUSHED;
  if (!Enabled()) state |= DFCS_INACTIVE;
  DrawFrameControl(Glyph->Canvas(), r, DFC_BUTTON, state);
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcCustomGlyphButton::StaticClass() {
  static const TMetaClass Class = DeclareClass<TEcCustomGlyphButton, TEcCustomButton>();
  return &Class;
}

const TMetaClass* TEcCustomCheckBox::StaticClass() {
  static const TMetaClass Class = DeclareClass<TEcCustomCheckBox, TEcCustomGlyphButton>();
  return &Class;
}

namespace {

const TEnumNames& CheckBoxStateNames() {
  // The names follow the enum's order, which CustomCellIndex also relies on when it casts FState
  // to a cell offset.
  static const TEnumNames names{"cbUnchecked", "cbChecked", "cbGrayed"};
  return names;
}

}  // namespace

const TMetaClass* TEcCheckBox::StaticClass() {
  using C = TEcCheckBox;
  // Checked and State both reach FState through SetState. Checked is written only when
  // IsCheckedStored allows it.
  static const TMetaClass Class = DeclareClass<C, TEcCustomCheckBox>(JoinProperties({
      ControlPlacementProperties(),
      ControlStateAndHintProperties(),
      ControlProperties({"Action", "BiDiMode", "Caption", "Color", "Constraints", "DragCursor", "DragKind",
                         "DragMode", "Font", "HelpContext", "ParentBiDiMode", "ParentColor", "ParentFont",
                         "PopupMenu", "TabOrder"}),
      {ControlProperty("TabStop").Default(true)},
      CustomButtonProperties<C>(),
      {
          AlignmentProperty<C>(TAlignment::taRightJustify),
          Published("AlignmentVertical", &C::AlignmentVertical, &C::SetAlignmentVertical)
              .Names(AlignmentVerticalNames())
              .Default(avTop),
          Published("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed).Default(false),
          Published("Checked", &C::Checked, &C::SetChecked).Default(false).Stored(&C::IsCheckedStored),
          Published("State", &C::State, &C::SetState).Names(CheckBoxStateNames()).Default(TCheckBoxState::cbUnchecked),
          Published("CustomGlyphs", &C::CustomGlyphs, &C::SetCustomGlyphs),
          Published("UseCustomGlyphs", &C::UseCustomGlyphs, &C::SetUseCustomGlyphs).Default(false),
          Published("DisabledColor", &C::DisabledColor, &C::SetDisabledColor).Default(clBtnFace),
          Published("FillColor", &C::FillColor, &C::SetFillColor).Default(clWindow),
          Published("FocusColor", &C::FocusColor, &C::SetFocusColor).Default(clWindow),
          Published("FrameColor", &C::FrameColor, &C::SetFrameColor).Default(clBtnShadow),
          Published("HotTrackStyle", &C::HotTrackStyle, &C::SetHotTrackStyle)
              .Names({"htsInterior", "htsFrame"})
              .Default(htsInterior),
          Published("TabOnEnter", &C::TabOnEnter, &C::SetTabOnEnter).Default(false),
          Published("TransparentColor", &C::TransparentColor, &C::SetTransparentColor).Default(clOlive),
          Published("WinMaskColor", &C::WinMaskColor, &C::SetWinMaskColor).Default(clLime),
          FrameControllerProperty<C>(),
          FrameControllerNotificationsProperty<C>(),
          AboutProperty(),
      },
  }));
  return &Class;
}
