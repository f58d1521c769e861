/*
 * A label that measures and draws its caption itself, either straight, rotated by an angle, or one
 * character at a time along an ellipse. Each pass goes through DrawWithEffects, which adds raised,
 * recessed, shadow or disabled passes. Setters store a value and call AdjustBounds, which measures
 * with DT_CALCRECT and then widens the rectangle for the frame, shadow and rotation in
 * GetTextBounds. FFontColor holds the font's colour and FTextColor the colour actually drawn;
 * blinking switches FTextColor between BlinkColor and FFontColor, and fly-by swaps the font colour
 * while the mouse is over. TEcURLLabel opens its URL, or else its caption, through the shell and
 * colours itself by its visited state.
 */
#include "components/controls/EcLabel.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <vector>

#include "framework/controls/Forms.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/core/Reader.h"
#include "framework/controls/OpenWithDialog.h"
#include "framework/core/FileSystem.h"
#include "framework/core/Shell.h"

namespace {

// The text's characters, each as its UTF-8 bytes (a lead byte with the
// continuation bytes after it).
std::vector<String> Utf8Characters(const String& Text) {
  std::vector<String> characters;
  for (std::size_t i = 0; i < Text.size();) {
    std::size_t n = 1;
    while (i + n < Text.size() && (static_cast<unsigned char>(Text[i + n]) & 0xC0) == 0x80) ++n;
    characters.push_back(Text.substr(i, n));
    i += n;
  }
  return characters;
}

}  // namespace

TEcLabel::TEcLabel(TComponent* AOwner) : TLabel(AOwner) {
  // Opaque until SetTransparent(true) clears this flag, so the label paints its whole background.
  FControlStyle.Include(TControlStyleFlag::csOpaque);
  SetAutoSize(true);
  // Registering puts the label in the shared blink list; the destructor unregisters it.
  TEcBlinkingControlsList::Register(this);
  SetColor(clBtnFace);
  SetParentColor(true);
  // Both colours start from the font colour, so no blinking is visible until BlinkColor differs.
  FFontColor = FTextColor = Font()->Color();
  SetBounds(0, 0, 65, 17);
}

TEcLabel::~TEcLabel() {
  // The frame link is detached before the label leaves the blink list and is destroyed.
  FFrameLink.Detach();
  TEcBlinkingControlsList::Unregister(this);
}

void TEcLabel::SetAutoSize(bool Value) {
  if (Value == AutoSize()) return;
  TLabel::SetAutoSize(Value);
  AdjustBounds();
}

void TEcLabel::SetAlignment(TAlignment Value) {
  if (Value == Alignment()) return;
  TLabel::SetAlignment(Value);
  AdjustBounds();
}

void TEcLabel::SetTransparent(bool Value) {
  if (Value == Transparent()) return;
  TLabel::SetTransparent(Value);
  // Without csOpaque the parent is painted behind the label, and Paint skips its fill.
  if (Value) FControlStyle.Exclude(TControlStyleFlag::csOpaque);
  else FControlStyle.Include(TControlStyleFlag::csOpaque);
  Invalidate();
}

void TEcLabel::UseVerdanaUnlessTrueType() {
  // Rotated output depends on the font's escapement, which GDI applies to TrueType fonts, so any
  // other face is replaced by Verdana.
  if (!IsTrueTypeFont(Font())) Font()->SetName("Verdana");
}

void TEcLabel::SetAngle(int Value) {
  // The angle is reduced to 0..359: -90 becomes 270 and 450 becomes 90.
  Value %= 360;
  if (Value < 0) Value += 360;
  if (!ChangeValue(FAngle, Value)) return;
  // The font's change and the new bounds reach the label's window procedure,
  // which may free it.
  StepsWhileAlive(this, {[this, Value] {
                           // While loading, the font is left alone; Loaded makes the same check
                           // once all properties are in.
                           if (!IsLoading() && Value != 0) UseVerdanaUnlessTrueType();
                         },
                         [this, Value] {
                           // A nonzero angle on an unrotated label switches it to flat rotation.
                           if (Value != 0 && FRotation == roNone) FRotation = roFlat;
                           AdjustBounds();
                         },
                         [this] { Repaint(); }});
}

void TEcLabel::SetRotation(TRotation Value) {
  if (!ChangeValue(FRotation, Value)) return;
  StepsWhileAlive(this, {[this, Value] {
                           if (!IsLoading() && Value != roNone) UseVerdanaUnlessTrueType();
                         },
                         [this, Value] {
                           // Only roCurve keeps the angle; roNone and roFlat reset it to 0, and
                           // roFlat also re-centres the text.
                           if (Value != roCurve) FAngle = 0;
                           if (Value == roFlat) FCenterPoint = cpCenter;
                           AdjustBounds();
                         },
                         [this] { Invalidate(); }});
}

void TEcLabel::SetCondenseCaption(TEcCondenseCaption Value) {
  if (!ChangeValue(FCondenseCaption, Value)) return;
  // An auto-sized label grows to fit its text and would leave nothing to condense, so auto-size is
  // turned off.
  if (Value != ccNone) SetAutoSize(false);
  Invalidate();
}

void TEcLabel::SetFlyByEnabled(bool Value) {
  if (!ChangeValue(FFlyByEnabled, Value)) return;
  // Switching fly-by off while the mouse is over the label restores the colour saved on entry.
  if (!Value && FFlyingBy) {
    FFlyingBy = false;
    Font()->SetColor(FSavedFlyByColor);
  }
}

void TEcLabel::SetBlinking(bool Value) {
  if (!ChangeValue(FBlinking, Value)) return;
  if (!Value) SetBlinkState(false);
}

void TEcLabel::SetBlinkState(bool On) {
  // DrawWithEffects uses FTextColor for its final, main pass.
  FTextColor = On ? FBlinkColor : FFontColor;
  Repaint();
}

void TEcLabel::ApplyFrameController() {
  FFrameLink.ApplyToBorder(this, FBorder);
}

void TEcLabel::AdjustRectForBorders(TRect& R, bool IncludeBorderWidth) const {
  if (IncludeBorderWidth) R = InsetSides(R, FBorder.Sides, FBorder.BorderWidth);
  R = InsetSides(R, FBorder.Sides, FrameStyleWidth(FBorder.Outer, FBorder.BevelWidth));
  R = InsetSides(R, FBorder.Sides, FrameStyleWidth(FBorder.Inner, FBorder.BevelWidth));
}

void TEcLabel::GetTextBounds(TRect& R) const {
  // The frame is the width added on each bordered side: outer bevel, inner bevel and border width.
  const int frame = FrameStyleWidth(FBorder.Outer, FBorder.BevelWidth) +
                    FrameStyleWidth(FBorder.Inner, FBorder.BevelWidth) + FBorder.BorderWidth;
  int width = R.Width(), height = R.Height();
  if (FBorder.Sides.Contains(sdLeft)) width += frame;
  if (FBorder.Sides.Contains(sdRight)) width += frame;
  if (FBorder.Sides.Contains(sdTop)) height += frame;
  if (FBorder.Sides.Contains(sdBottom)) height += frame;
  // Flat rotation at 0 or 180 degrees keeps the text's width and height, so only other angles
  // rotate the box.
  const bool rotated = FRotation == roFlat && FAngle != 0 && FAngle != 180;
  if (FTextStyle == tsShadow) {
    // A shadow adds half its depth when rotated and its full depth when unrotated; curved text and
    // flat text at 0 or 180 add nothing.
    const int extra = rotated ? FShadowDepth / 2 : (FRotation == roNone ? FShadowDepth : 0);
    width += extra;
    height += extra;
  }
  if (rotated) {
    // For 30 degrees with width 100 and height 20, d is pi/6, giving w = 87+10 = 97 and h = 50+17
    // = 67; at 90 or 270 d is pi/2, so width and height swap.
    double d = (FAngle % 90) * std::numbers::pi / 180;
    if (FAngle == 90 || FAngle == 270) d += std::numbers::pi / 2;
    const int w = Round(std::cos(d) * width + std::sin(d) * height);
    const int h = Round(std::sin(d) * width + std::cos(d) * height);
    width = w;
    height = h;
  }
  // The top-left corner stays where it was, and only the size changes.
  R = Bounds(R.Left, R.Top, width, height);
}

unsigned TEcLabel::TextFlags() const {
  unsigned flags = DT_EXPANDTABS;
  if (Alignment() == TAlignment::taRightJustify) flags |= DT_RIGHT;
  else if (Alignment() == TAlignment::taCenter) flags |= DT_CENTER;
  if (WordWrap()) flags |= DT_WORDBREAK;
  if (!ShowAccelChar()) flags |= DT_NOPREFIX;
  if (FCondenseCaption == ccAtEnd) flags |= DT_END_ELLIPSIS;
  else if (FCondenseCaption == ccWithinPath) flags |= DT_PATH_ELLIPSIS;
  return flags;
}

void TEcLabel::AdjustBounds() {
  // Streaming sets properties in any order, so measuring waits; Loaded calls this again
  // afterwards.
  if (!AutoSize() || ComponentState().Contains(TComponentStateFlag::csReading) || IsLoading()) return;
  TRect r = Rect(0, 0, Width(), Height());
  AdjustRectForBorders(r, true);
  // The frame inset is moved to the origin, so Right and Bottom are the room left for the text.
  OffsetRect(r, -r.Left, -r.Top);
  TCanvas* canvas = MeasureCanvas();
  canvas->Font()->Assign(Font());
  // Without word wrap, a very wide limit lets DT_CALCRECT measure the caption as one unbroken
  // line.
  if (!WordWrap()) r.Right = 0x7FFF;
  // The horizontal alignment flags are removed so the measured rectangle starts at the left and
  // isn't shifted.
  DrawText(canvas, Caption(), -1, r, (TextFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
  GetTextBounds(r);
  int left = Left();
  // A right-justified label keeps its right edge: Left 10, Width 100 and a new width of 60 give a
  // left of 50.
  if (Alignment() == TAlignment::taRightJustify) left = Left() + Width() - r.Width();
  SetBounds(left, Top(), r.Width(), r.Height());
}

void TEcLabel::Loaded() {
  TLabel::Loaded();
  // A stream holding an angle but no rotation is read as flat rotation.
  if (FRotation == roNone && FAngle != 0) FRotation = roFlat;
  if (FRotation != roNone) UseVerdanaUnlessTrueType();
  // The colours are taken after loading, since the font colour may have been streamed after the
  // label was constructed.
  FFontColor = FTextColor = Font()->Color();
  AdjustBounds();
}

void TEcLabel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r =
      PaintOuterInnerBorder(canvas, Rect(0, 0, Width(), Height()), WithControlColors(FBorder, this, Transparent()));
  if (!Transparent()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
  }
  // The text passes are drawn over the background without filling behind each glyph.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->Assign(Font());
  // Curved text places itself from the border width and ignores TextMargin.
  if (FRotation == roCurve) return PaintCurvedText();
  TRect t = Rect(0, 0, Width(), Height());
  AdjustRectForBorders(t, true);
  t = InsetSides(t, AllSides, FTextMargin);
  if (FRotation == roFlat) PaintRotatedText(t);
  else PaintStraightText(t);
}

void TEcLabel::DrawWithEffects(const TDrawAt& DrawAt, int ShadowOffset) {
  // A disabled label draws an embossed pair of highlight and shadow, and the text, blink and
  // effect colours are all ignored.
  if (!Enabled()) {
    DrawAt(1, 1, clBtnHighlight);
    DrawAt(0, 0, clBtnShadow);
    return;
  }
  switch (FTextStyle) {
    case tsRaised:
      // LightTextStyle leaves out the shadow pass of the raised style.
      if (!FLightTextStyle) DrawAt(1, 1, FShadowColor);
      DrawAt(-1, -1, FHighlightColor);
      break;
    case tsRecessed:
      DrawAt(1, 1, FHighlightColor);
      if (!FLightTextStyle) DrawAt(-1, -1, FShadowColor);
      break;
    case tsShadow: DrawAt(ShadowOffset, ShadowOffset, FShadowColor); break;
    case tsNormal: break;
  }
  // The main pass comes last, so it lies on top of the effect passes.
  DrawAt(0, 0, FTextColor);
}

void TEcLabel::PaintStraightText(TRect T) {
  TCanvas* canvas = Canvas();
  const unsigned flags = TextFlags();
  // Height 40 with 16 measured leaves 24 free: tlBottom shifts the text down 24 and centring
  // shifts it 12.
  if (Layout() != TTextLayout::tlTop) {
    TRect measured = T;
    DrawText(canvas, Caption(), -1, measured, flags | DT_CALCRECT);
    const int free = T.Height() - measured.Height();
    OffsetRect(T, 0, Layout() == TTextLayout::tlBottom ? free : free / 2);
  }
  // With a shadow, right- or bottom-aligned text moves back by the depth so the shadow stays
  // inside.
  if (FTextStyle == tsShadow) {
    if (Alignment() == TAlignment::taRightJustify) OffsetRect(T, -FShadowDepth, 0);
    if (Layout() == TTextLayout::tlBottom) OffsetRect(T, 0, -FShadowDepth);
  }
  DrawWithEffects(
      [&](int dx, int dy, TColor color) {
        TRect r = T;
        OffsetRect(r, dx, dy);
        canvas->Font()->SetColor(color);
        DrawText(canvas, Caption(), -1, r, flags);
      },
      FShadowDepth);
}

void TEcLabel::PaintRotatedText(const TRect& T) {
  TCanvas* canvas = Canvas();
  // "Pp" gives a height covering both ascender and descender.
  const int h = canvas->TextHeight("Pp");
  // Rotated shadows use half the depth; the text is drawn at -e and its shadow at +e, a distance
  // of 2e apart.
  const int e = FTextStyle == tsShadow ? FShadowDepth / 2 : 0;
  const int w = canvas->TextWidth(Caption());
  const int g = w + e;
  int x = Width() / 2, y = Height() / 2;
  unsigned align = TA_BASELINE | TA_LEFT;
  const bool centred = Alignment() == TAlignment::taCenter, right = Alignment() == TAlignment::taRightJustify;
  switch (FAngle) {
    case 0:
      align = TA_TOP | (centred ? TA_CENTER : TA_LEFT);
      // At 0 degrees, left text starts e in from T.Left, and right text ends 2e before T.Right.
      if (!centred) x = right ? T.Right - w - 2 * e : T.Left + e;
      y -= (h + e) / 2;
      break;
    case 90:
      // At 90, 180 and 270 degrees the baseline is pushed a quarter of the text height to one
      // side, and the text is placed along the other axis.
      x += Round(h / 4.0);
      y = centred ? T.Bottom - (T.Bottom - g) / 2 : right ? T.Top + g + e : T.Bottom - e;
      break;
    case 180:
      x = centred ? T.Right - (T.Right - g) / 2 : right ? T.Left + g : T.Right - e;
      y -= (h + e) / 4;
      break;
    case 270:
      x -= Round(h / 4.0);
      y = centred ? (T.Bottom - g) / 2 : right ? T.Bottom - g - e : T.Top + e;
      break;
    // Other angles centre the baseline on the control, moved a quarter of the text height across
    // the text direction.
    default: {
      const double r = FAngle * std::numbers::pi / 180 + std::numbers::pi / 2;
      x -= Round(std::cos(r) * h / 4);
      y += Round(std::sin(r) * h / 4);
      align = TA_BASELINE | TA_CENTER;
      break;
    }
  }
  const auto rotated = MakeRotatedFontHandle(Font(), FAngle);
  canvas->Font()->Assign(rotated.get());
  // SetTextAlign returns the previous alignment, which is put back after drawing.
  const unsigned oldAlign = SetTextAlign(canvas, align);
  DrawWithEffects(
      [&](int dx, int dy, TColor color) {
        canvas->Font()->SetColor(color);
        canvas->TextOut(x - e + dx, y - e + dy, Caption());
      },
      2 * e);
  SetTextAlign(canvas, oldAlign);
}

void TEcLabel::PaintCurvedText() {
  TCanvas* canvas = Canvas();
  const int bw = FBorder.BorderWidth, w = Width(), hgt = Height();
  struct TCentre {
    int X, Y, RX, RY;
  };
  // The nine entries follow the CenterPoint names' order and give an anchor point with its two
  // radii.
  const TCentre centres[] = {
      {bw, bw, w - 2 * bw, hgt - 2 * bw},                       // upper left
      {w / 2, bw, w / 2 - 2 * bw, hgt - 2 * bw},                 // upper centre
      {w - bw, bw, w - 2 * bw, hgt - 2 * bw},                   // upper right
      {bw, hgt / 2, w - 2 * bw, hgt / 2 - 2 * bw},               // left centre
      {w / 2, hgt / 2, w / 2 - 2 * bw, hgt / 2 - 2 * bw},        // centre
      {w - bw, hgt / 2, w - 2 * bw, hgt / 2 - 2 * bw},           // right centre
      {bw, hgt - bw, w - 2 * bw, hgt - 2 * bw},                 // lower left
      {w / 2, hgt - bw, w / 2 - 2 * bw, hgt - 2 * bw},           // lower centre
      {w - bw, hgt - bw, w - 2 * bw, hgt - 2 * bw}};            // lower right
  const TCentre c = centres[FCenterPoint];
  // An ellipse without width has no room for a single character.
  if (c.RX <= 0) return;
  const int h = canvas->TextHeight("Yy");
  // The angle step is one character width plus 2 over the radius; an 8-pixel "w" on radius 46
  // gives 10/46, about 0.22 radians.
  const double step = (canvas->TextWidth("w") + 2) / static_cast<double>(c.RX);
  const unsigned oldAlign = SetTextAlign(canvas, TA_BASELINE | TA_CENTER);
  double a = FAngle * std::numbers::pi / 180;
  for (const String& character : Utf8Characters(Caption())) {
    // Angle 0 puts the character straight above the anchor, one text height inside the ellipse;
    // each step lowers a, and the next character moves to the right.
    const int x = c.X - Round((c.RX - h) * std::sin(a)), y = c.Y - Round((c.RY - h) * std::cos(a));
    const auto rotated = MakeRotatedFontHandle(Font(), 0);
    // Orientation is in tenths of a degree, so a = pi/6 gives 300.
    rotated->SetOrientation(Round(a * 1800 / std::numbers::pi));
    canvas->Font()->Assign(rotated.get());
    DrawWithEffects(
        [&](int dx, int dy, TColor color) {
          canvas->Font()->SetColor(color);
          canvas->TextOut(x + dx, y + dy, character);
        },
        FShadowDepth);
    a -= step;
  }
  SetTextAlign(canvas, oldAlign);
}

void TEcLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TLabel::Notification(AComponent, Operation);
  // The frame link is told of removed components so it can drop its reference.
  FFrameLink.Notification(AComponent, Operation);
}

void TEcLabel::WndProc(TMessage& Message) {
  // Blink messages are handled here and never reach the inherited procedure.
  if (HandleBlinkMessage(Message, FBlinking, [this](bool On) { SetBlinkState(On); })) return;
  TLabel::WndProc(Message);
}

// The label measures and draws its text itself: the framework label's
// handling of font, text and accelerator is skipped.
void TEcLabel::CMFontChanged(TMessage& Message) {
  TGraphicControl::CMFontChanged(Message);
  if (IsLoading()) return;
  // While blinking, the font colour isn't copied, so the blink colour keeps showing.
  if (!FBlinking) FFontColor = FTextColor = Font()->Color();
  // A font that can't rotate resets the angle to 0.
  if (FAngle != 0 && !IsTrueTypeFont(Font())) FAngle = 0;
  AdjustBounds();
}

void TEcLabel::CMTextChanged(TMessage& Message) {
  StepsWhileAlive(this, {[&] { TGraphicControl::CMTextChanged(Message); }, [this] { AdjustBounds(); },
                         [this] { Repaint(); }});
}

void TEcLabel::CMMouseEnter(TMessage& Message) {
  // The guard tells whether the inherited handler freed the label.
  const TLiveGuard alive(this);
  TLabel::CMMouseEnter(Message);
  if (!alive || Designing() || !FFlyByEnabled || FFlyingBy) return;
  FFlyingBy = true;
  // The colour saved here is restored on mouse leave, or when fly-by is switched off.
  FSavedFlyByColor = Font()->Color();
  Font()->SetColor(FFlyByColor);
}

void TEcLabel::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TLabel::CMMouseLeave(Message);
  if (!alive || !FFlyingBy) return;
  FFlyingBy = false;
  Font()->SetColor(FSavedFlyByColor);
}

void TEcLabel::CMDialogChar(TMessage& Message) {
  // Only the low byte is used, upper-cased before it is compared with the caption's accelerator.
  const char key = static_cast<char>(std::toupper(static_cast<int>(Message.WParam & 0xFF)));
  if (ShowAccelChar() && FocusControl() && key != 0 && key == AccelCharOf(Caption()) && FocusControl()->CanFocus()) {
    FocusControl()->SetFocus();
    // A result of 1 marks the key as handled, so no other control acts on it.
    Message.Result = 1;
    return;
  }
  TGraphicControl::CMDialogChar(Message);
}

// ---------------------------------------------------------------------------
// Link label

TEcURLLabel::TEcURLLabel(TComponent* AOwner) : TEcLabel(AOwner) {
  // Each construction registers the system hand cursor with the screen under crEcHandPoint.
  Screen->SetCursors(crEcHandPoint, LoadCursor(nullptr, IDC_HAND));
  SetCursor(crEcHandPoint);
  Font()->SetColor(clHighlight);
  // Underline is added to the font's existing styles.
  Font()->SetStyle(Font()->Style() + TFontStyles{fsUnderline});
}

void TEcURLLabel::UpdateLinkColor() { Font()->SetColor(FVisited ? FVisitedColor : FUnvisitedColor); }

void TEcURLLabel::SetVisited(bool Value) {
  if (!ChangeValue(FVisited, Value)) return;
  StepsWhileAlive(this, {[this] { UpdateLinkColor(); }, [this] { Invalidate(); }});
}

void TEcURLLabel::SetVisitedColor(TColor Value) {
  if (!ChangeValue(FVisitedColor, Value)) return;
  StepsWhileAlive(this, {[this] { UpdateLinkColor(); }, [this] { Invalidate(); }});
}

void TEcURLLabel::SetUnvisitedColor(TColor Value) {
  if (!ChangeValue(FUnvisitedColor, Value)) return;
  StepsWhileAlive(this, {[this] { UpdateLinkColor(); }, [this] { Invalidate(); }});
}

// A page the desktop could not open is offered to the programs it knows for
// web pages.
void TEcURLLabel::Click() {
  const TLiveGuard alive(this);
  TEcLabel::Click();
  if (!alive) return;
  // An empty or all-space URL falls back to the caption, and both are trimmed.
  const String target = Trim(Trim(FURL).empty() ? Caption() : FURL);
  if (target.empty()) return;
  // Only a successful open marks the link visited; a failed one is offered to a program only when
  // its extension is .htm, in any letter case.
  if (ShellOpen(target)) SetVisited(true);
  else if (UpperCase(ExtractFileExt(target)) == ".HTM") ChooseProgramAndOpen(target, "text/html");
}

// ---------------------------------------------------------------------------
// Streaming

const TMetaClass* TEcLabel::StaticClass() {
  using C = TEcLabel;
  static const TMetaClass Class = DeclareClass<C, TLabel>(JoinProperties({
      {
          // The setters of the label's own that size it to its frame and effects.
          AlignmentProperty<C>(TAlignment::taLeftJustify),
          ControlProperty("Color").Default(clBtnFace),
          Published("Transparent", &C::Transparent, &C::SetTransparent).Default(false),
      },
      ControlProperties({"Cursor", "Hint"}),
      {
          Published("Angle", &C::Angle, &C::SetAngle).Default(0),
          Published("Rotation", &C::Rotation, &C::SetRotation).Names({"roNone", "roFlat", "roCurve"}).Default(roNone),
          Published("CenterPoint", &C::CenterPoint, &C::SetCenterPoint)
              .Names({"cpUpperLeft", "cpUpperCenter", "cpUpperRight", "cpLeftCenter", "cpCenter", "cpRightCenter",
                      "cpLowerLeft", "cpLowerCenter", "cpLowerRight"})
              .Default(cpCenter),
          Published("TextStyle", &C::TextStyle, &C::SetTextStyle).Names(TextStyleNames()).Default(tsNormal),
          Published("LightTextStyle", &C::LightTextStyle, &C::SetLightTextStyle).Default(false),
          Published("HighlightColor", &C::HighlightColor, &C::SetHighlightColor).Default(clBtnHighlight),
          Published("ShadowColor", &C::ShadowColor, &C::SetShadowColor).Default(clBtnShadow),
          Published("ShadowDepth", &C::ShadowDepth, &C::SetShadowDepth).Default(2),
          Published("TextMargin", &C::TextMargin, &C::SetTextMargin).Default(0),
          Published("CondenseCaption", &C::CondenseCaption, &C::SetCondenseCaption)
              .Names({"ccNone", "ccAtEnd", "ccWithinPath"})
              .Default(ccNone),
          Published("FlyByEnabled", &C::FlyByEnabled, &C::SetFlyByEnabled).Default(false),
          Published("FlyByColor", &C::FlyByColor, &C::SetFlyByColor).Default(clHighlight),
          Published("Blinking", &C::Blinking, &C::SetBlinking).Default(false),
          Published("BlinkColor", &C::BlinkColor, &C::SetBlinkColor).Default(clHighlight),
          Published("BlinkIntervalOn", &C::BlinkIntervalOn, &C::SetBlinkIntervalOn).Default(500u),
          Published("BlinkIntervalOff", &C::BlinkIntervalOff, &C::SetBlinkIntervalOff).Default(500u),
      },
      OuterInnerBorderProperties<C>(fsNone),
      {
          FrameControllerProperty<C>(),
          FrameControllerNotificationsProperty<C>(),
          AboutProperty(),
      },
  }));
  return &Class;
}

const TMetaClass* TEcURLLabel::StaticClass() {
  using C = TEcURLLabel;
  static const TMetaClass Class = DeclareClass<C, TEcLabel>({
      Published("URL", &C::URL, &C::SetURL),
      Published("Visited", &C::Visited, &C::SetVisited).Default(false),
      Published("VisitedColor", &C::VisitedColor, &C::SetVisitedColor).Default(TColor(0x800080)),
      Published("UnvisitedColor", &C::UnvisitedColor, &C::SetUnvisitedColor).Default(clHighlight),
      // The link colour is the label's own font colour.
      ControlProperty("ParentFont").Default(false),
      ControlProperty("Cursor").Default(crEcHandPoint),
  });
  return &Class;
}

void TEcLabel::DefineProperties(TFiler* Filer) {
  TLabel::DefineProperties(Filer);
  // FrameSides is read when a stream contains it; it has no writer and false as its flag, so it is
  // never written.
  Filer->DefineProperty("FrameSides", &TEcOldPropReader::ReadSetProp, nullptr, false);
}
