/*
 * Builds the task dialog's pictures at run time: shapes are drawn on a key-colour ground, saved as
 * BMP bytes and registered as named bitmap resources, which the controls then load into masked
 * image lists. The command link and the collapse button draw their frames, arrows and chevrons
 * from these lists. The link label splits its caption at anchor tags, lays the words out itself
 * and records where each link word landed so a click can be matched to its target. Throughout,
 * inherited handlers are wrapped in a live guard, because user handlers may free the control, and
 * nothing touches the control after the guard reports it gone.
 */
#include "components/settings/SDCTaskDialogControls.h"

#include <utility>

#include "framework/controls/Forms.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Resources.h"

namespace {

// Serves as the transparency key. PictureBytes fills every picture with this colour and
// LoadPictures masks it out, so anything drawn in this exact colour would also turn transparent.
constexpr TColor kPictureGround = clFuchsia;

// A picture painted on the transparent ground, as BMP bytes.
String PictureBytes(int Width, int Height, const std::function<void(TCanvas*)>& Paint) {
  TBitmap bitmap(Width, Height);
  bitmap.SetPixelFormat(pf24bit);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(kPictureGround);
  canvas->FillRect(Rect(0, 0, Width, Height));
  Paint(canvas);
  TMemoryStream stream;
  bitmap.SaveToStream(&stream);
  // The stream's bytes are copied into a String using the stream's length rather than by searching
  // for a terminator, so zero bytes inside the BMP data are kept.
  return String(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// A shield in the square of side Size at Left: blue and gold quarters.
void DrawShield(TCanvas* Canvas, int Left, int Size) {
  // For Size 16 at Left 0: mid is 8 and bottom is 15, so the outline runs (1,1), (14,1), (14,8),
  // (8,15), (1,8), a flat top and a point at the bottom centre.
  const int mid = Left + Size / 2;
  const int bottom = Size - 1;
  const std::vector<TPoint> outline = {{Left + 1, 1}, {Left + Size - 2, 1}, {Left + Size - 2, Size / 2},
                                       {mid, bottom}, {Left + 1, Size / 2}};
  Canvas->Pen()->SetColor(RGB(40, 60, 120));
  Canvas->Brush()->SetColor(RGB(50, 100, 200));
  Canvas->Polygon(outline);
  Canvas->Brush()->SetColor(RGB(240, 200, 60));
  // The pen is set to the fill colour so the gold quarters have no blue edge.
  Canvas->Pen()->SetColor(RGB(240, 200, 60));
  // This fills the top-right gold quarter, from the centre line to the right edge and down to half
  // height. The next polygon fills the lower-left gold triangle.
  Canvas->FillRect(Rect(mid, 2, Left + Size - 2, Size / 2));
  Canvas->Polygon({{Left + 2, Size / 2}, {mid - 1, Size / 2}, {mid - 1, bottom - 2}});
}

// A round arrow picture of the command link at Left in Colour.
void DrawArrow(TCanvas* Canvas, int Left, TColor Colour) {
  Canvas->Pen()->SetColor(Colour);
  Canvas->Brush()->SetColor(Colour);
  // A 14-pixel circle inside a 16-pixel cell, leaving a one-pixel margin on each side.
  Canvas->Ellipse(Left + 1, 1, Left + 15, 15);
  Canvas->Pen()->SetColor(clWhite);
  Canvas->Brush()->SetColor(clWhite);
  Canvas->FillRect(Rect(Left + 4, 7, Left + 9, 9));
  Canvas->Polygon({{Left + 8, 4}, {Left + 12, 8}, {Left + 8, 12}});
}

// The collapse button's picture at Left: a ring in Ring with a chevron that
// points up (Up) or down.
void DrawChevronButton(TCanvas* Canvas, int Left, TColor Ring, TColor Face, bool Up) {
  Canvas->Pen()->SetColor(Ring);
  Canvas->Brush()->SetColor(Face);
  Canvas->Ellipse(Left + 1, 1, Left + 18, 18);
  Canvas->Pen()->SetColor(RGB(60, 60, 60));
  // When Up is true the tip is on row 7 and the wings on row 11, giving a caret shape; when it is
  // false the rows swap. The loop draws each stroke twice, one row apart, for a two-pixel line.
  const int tip = Up ? 7 : 11;
  const int wing = Up ? 11 : 7;
  for (int dy = 0; dy < 2; ++dy) {
    Canvas->MoveTo(Left + 5, wing + dy);
    Canvas->LineTo(Left + 9, tip + dy);
    Canvas->LineTo(Left + 14, wing + 1 + dy);
  }
}

// The strip holds several pictures side by side, each as wide as the list's images. CL_ARROWS, for
// example, is 64 pixels wide for four 16-pixel cells. The key colour becomes the mask.
void LoadPictures(TImageList& List, const char* Name) {
  TBitmap strip;
  LoadBitmapResource(strip, Name);
  List.AddMasked(&strip, kPictureGround);
}

// One stretch of a caption: plain text, or a link's inner text together with its href.
struct TLinkRun {
  String Text;
  String Href;
  bool Link = false;
};

// The text cut at its <a href="...">...</a> parts.
std::vector<TLinkRun> ParseLinks(const String& Text) {
  // Example: Go <a href="x">here</a> now gives three runs: plain "Go ", link "here" with href x,
  // and plain " now". An empty text gives no runs at all.
  std::vector<TLinkRun> runs;
  std::size_t pos = 0;
  while (pos < Text.size()) {
    const std::size_t open = Text.find("<a ", pos);
    const std::size_t tagEnd = open == String::npos ? String::npos : Text.find('>', open);
    const std::size_t close = tagEnd == String::npos ? String::npos : Text.find("</a>", tagEnd);
    // If the "<a " has no closing '>' or no "</a>", the rest of the text, tags included, becomes
    // one plain run.
    if (close == String::npos) {
      runs.push_back({Text.substr(pos), {}, false});
      break;
    }
    // A plain run is added before a link only when some text precedes the tag.
    if (open > pos) runs.push_back({Text.substr(pos, open - pos), {}, false});
    const String tag = Text.substr(open, tagEnd - open);
    String href;
    // Only a double-quoted href is read. Without one the run is still a link, but its href is
    // empty.
    const std::size_t quote = tag.find("href=\"");
    if (quote != String::npos) {
      const std::size_t start = quote + 6;
      // If the closing quote is missing, find returns npos and the subtraction yields a huge
      // length. substr clamps that, so href takes the rest of the tag.
      href = tag.substr(start, tag.find('"', start) - start);
    }
    runs.push_back({Text.substr(tagEnd + 1, close - tagEnd - 1), href, true});
    // Skips the four characters of "</a>".
    pos = close + 4;
  }
  return runs;
}

}  // namespace

// Both control constructors call this, so whichever control is created first registers the
// pictures. The exchange makes every later call return at once.
void RegisterTaskDialogPictures() {
  static bool registered = false;
  if (std::exchange(registered, true)) return;
  RegisterResource("BIG_SHIELD", RT_BITMAP, [] { return PictureBytes(32, 32, [](TCanvas* c) { DrawShield(c, 0, 32); }); });
  RegisterResource("SMALL_SHIELD", RT_BITMAP,
                   [] { return PictureBytes(16, 16, [](TCanvas* c) { DrawShield(c, 0, 16); }); });
  // Four 16-pixel cells in order: two green arrows, a grey arrow and a small shield.
  RegisterResource("CL_ARROWS", RT_BITMAP, [] {
    return PictureBytes(64, 16, [](TCanvas* c) {
      DrawArrow(c, 0, RGB(40, 150, 60));
      DrawArrow(c, 16, RGB(60, 190, 80));
      DrawArrow(c, 32, RGB(170, 170, 170));
      DrawShield(c, 48, 16);
    });
  });
  RegisterResource("COL_BUTTON", RT_BITMAP, [] {
    // Six cells, each PictureSize wide. Cells 0 to 2 point up and cells 3 to 5 point down, and
    // within each half the ring and face colours step through the same three entries (i % 3).
    return PictureBytes(6 * TSDCCollapseButton::PictureSize, TSDCCollapseButton::PictureSize, [](TCanvas* c) {
      const TColor rings[] = {RGB(160, 160, 160), RGB(90, 150, 220), RGB(60, 110, 180)};
      const TColor faces[] = {RGB(250, 250, 250), RGB(230, 242, 255), RGB(200, 222, 245)};
      for (int i = 0; i < 6; ++i)
        DrawChevronButton(c, i * TSDCCollapseButton::PictureSize, rings[i % 3], faces[i % 3], i < 3);
    });
  });
}

// ---------------------------------------------------------------------------
// TSDCCommandLinkButton

TSDCCommandLinkButton::TSDCCommandLinkButton(TComponent* AOwner)
    : TCustomControl(AOwner), FPictures(std::make_unique<TImageList>(nullptr, 16, 16)) {
  // The pictures must be registered before LoadPictures reads CL_ARROWS.
  RegisterTaskDialogPictures();
  LoadPictures(*FPictures, "CL_ARROWS");
  SetHeight(DesignHeight);
}

TSDCCommandLinkButton::~TSDCCommandLinkButton() = default;

// Taking the focus runs the focus handlers of this link and of the control
// that had it, which may free the link.
void TSDCCommandLinkButton::SetSelected(bool Value) {
  if (Value == FSelected) return;
  // The form's focus handlers run inside SetActiveControl and Perform. FSelected is written only
  // if the link is still alive afterwards; otherwise nothing more touches it.
  const TLiveGuard alive(this);
  if (TCustomForm* form = GetParentForm(this)) {
    form->SetActiveControl(this);
    if (alive) form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(this));
  }
  if (!alive) return;
  FSelected = Value;
  Invalidate();
}

void TSDCCommandLinkButton::SetShield(bool Value) {
  if (Value == FShield) return;
  FShield = Value;
  Invalidate();
}

void TSDCCommandLinkButton::SetShowArrow(bool Value) {
  if (Value == FShowArrow) return;
  FShowArrow = Value;
  Invalidate();
}

// The shield wins over every state. The hot arrow shows only while the mouse is over the link and
// it is not pressed, so a pressed link shows the normal arrow, or the disabled one when disabled.
int TSDCCommandLinkButton::PictureIndex() const {
  if (FShield) return ArrowShield;
  if (FHot && !FPressed) return ArrowHot;
  return Enabled() ? ArrowNormal : ArrowDisabled;
}

void TSDCCommandLinkButton::Click() {
  const TLiveGuard alive(this);
  // The inherited Click runs the click handler. A modal result is set only if the link survived
  // that handler and FResultValue is 0 or more; a negative value leaves the form's result alone.
  TCustomControl::Click();
  if (!alive) return;
  TCustomForm* form = GetParentForm(this);
  if (form && FResultValue >= 0) form->SetModalResult(FResultValue);
}

void TSDCCommandLinkButton::SetHotAndPressed(bool Hot, bool Pressed) {
  FHot = Hot;
  FPressed = Pressed;
  Invalidate();
}

// The inherited handling fires the mouse events first; their handlers may
// free the link.
void TSDCCommandLinkButton::CMMouseEnter(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseEnter(Message);
  // Entering keeps any pressed state, while leaving clears both hot and pressed.
  if (alive) SetHotAndPressed(true, FPressed);
}

void TSDCCommandLinkButton::CMMouseLeave(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::CMMouseLeave(Message);
  if (alive) SetHotAndPressed(false, false);
}

void TSDCCommandLinkButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!alive || Button != TMouseButton::mbLeft) return;
  FHold.MouseDown();
  SetHotAndPressed(FHot, true);
}

// The framework's click of the mouse came before.
void TSDCCommandLinkButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // The pressed look is cleared only when FHold.MouseUp returns true.
  if (alive && Button == TMouseButton::mbLeft && FHold.MouseUp()) SetHotAndPressed(FHot, false);
}

void TSDCCommandLinkButton::KeyDown(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  TCustomControl::KeyDown(Key, Shift);
  if (!alive || Key != VK_SPACE) return;
  FHold.SpaceDown();
  SetHotAndPressed(FHot, true);
}

// The click's handler may free the link.
void TSDCCommandLinkButton::KeyUp(int& Key, TShiftState Shift) {
  const TLiveGuard alive(this);
  // Key is read before the inherited call because a handler may change it.
  const bool space = Key == VK_SPACE;
  TCustomControl::KeyUp(Key, Shift);
  if (!alive || !space || !FHold.SpaceUp()) return;
  SetHotAndPressed(FHot, false);
  // Key is tested again here: if a handler changed it away from Space, the pressed look is still
  // cleared but no click happens.
  if (Key == VK_SPACE) Click();
}

// Into the device context the message brings: during a paint that is what
// the paint draws on, and the link's own canvas cannot paint there too.
void TSDCCommandLinkButton::WMEraseBkgnd(TMessage& Message) {
  // WParam carries a canvas pointer. When it is null nothing is painted, yet Result 1 still
  // reports the background as erased.
  if (auto* dc = reinterpret_cast<TCanvas*>(Message.WParam)) {
    dc->Brush()->SetColor(clWindow);
    dc->Brush()->SetStyle(bsSolid);
    dc->FillRect(ClientRect());
  }
  Message.Result = 1;
}

// A link that is disabled, or hidden with a page left behind, is not there
// for the user to choose.
void TSDCCommandLinkButton::CMDialogChar(TMessage& Message) {
  // The message goes to the inherited handler when the character is not the caption's accelerator
  // or the link cannot take focus. Otherwise the link clicks and marks the message handled.
  if (!IsAccel(Message.WParam, Caption()) || !CanFocus()) return TCustomControl::CMDialogChar(Message);
  Click();
  Message.Result = 1;
}

// The frame goes with the focus from link to link, as a push button's
// default marking does, and back to the selected link while the focus is
// on no link.
bool TSDCCommandLinkButton::ShowsSelection() const {
  if (Focused()) return true;
  // Example: with the focus on a push button, the selected link is framed; with the focus on
  // another link, it is not. When nothing has focus, the cast fails and the selected link is
  // framed.
  return FSelected && !dynamic_cast<const TSDCCommandLinkButton*>(FocusedControl());
}

void TSDCCommandLinkButton::CMFocusChanged(TMessage& Message) {
  // Every link repaints on every focus change, because whether its frame shows depends on which
  // control now has focus.
  Invalidate();
  TCustomControl::CMFocusChanged(Message);
}

void TSDCCommandLinkButton::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clWindow);
  canvas->FillRect(ClientRect());
  const auto frame = [&](TColor Colour) {
    const TColor saved = canvas->Pen()->Color();
    canvas->Pen()->SetColor(Colour);
    canvas->RoundRect(0, 0, Width(), Height(), 3, 3);
    canvas->Pen()->SetColor(saved);
  };
  // The selection frame is drawn first, so a hot frame drawn afterwards covers it.
  if (ShowsSelection()) frame(RGB(151, 234, 255));
  if (FHot) frame(FPressed ? RGB(173, 173, 173) : RGB(198, 198, 198));
  // The arrow's top is computed from DesignHeight, not Height, so the arrow stays at the same
  // height when the link grows taller.
  if (FShowArrow) FPictures->Draw(canvas, 5, (DesignHeight - 16) / 2, PictureIndex());
  canvas->Font()->Assign(Font());
  canvas->Font()->SetSize(11);
  canvas->Font()->SetColor(Enabled() ? RGB(21, 28, 145) : RGB(173, 173, 173));
  canvas->Brush()->SetStyle(bsClear);
  // The text starts 10 pixels past the picture width: 26 for 16-pixel pictures.
  const int left = FPictures->Width() + 10;
  TRect text = Rect(left, 0, Width(), Height());
  // With DT_CALCRECT this only measures, setting text to the wrapped height. Example: with Height
  // 40 and text 15 high, top is 12. Text taller than the link gives a negative top.
  DrawText(canvas->Handle(), Caption(), -1, text, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
  const int top = (Height() - text.Height()) / 2;
  text = Rect(left, top, Width(), Height());
  DrawText(canvas->Handle(), Caption(), -1, text, DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER);
  // Restores the solid brush that was changed to clear for the text.
  canvas->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// TSDCCollapseButton

TSDCCollapseButton::TSDCCollapseButton(TComponent* AOwner)
    : TSDCCustomCheckBox(AOwner), FPictures(std::make_unique<TImageList>(nullptr, PictureSize, PictureSize)) {
  RegisterTaskDialogPictures();
  LoadPictures(*FPictures, "COL_BUTTON");
  // The height equals the picture size, so the picture's vertical offset in PaintButton is 0.
  SetHeight(PictureSize);
}

TSDCCollapseButton::~TSDCCollapseButton() { FPictures->Clear(); }

void TSDCCollapseButton::SetChecked(bool Value) {
  const TLiveGuard alive(this);
  TSDCCustomCheckBox::SetChecked(Value);
  // The inherited setter may run handlers. The caption switches, expanded when checked and
  // collapsed otherwise, only if the button survived.
  if (alive) ShowStateCaption();
}

void TSDCCollapseButton::Toggle() {
  const TLiveGuard alive(this);
  TSDCCustomCheckBox::Toggle();
  if (alive) ShowStateCaption();
}

void TSDCCollapseButton::ShowStateCaption() { SetCaption(Checked() ? FExpandedCaption : FCollapsedCaption); }

void TSDCCollapseButton::SetCollapsedCaption(const String& Value) {
  // The stored text is not shown until the next SetChecked or Toggle calls ShowStateCaption.
  FCollapsedCaption = Value;
  Invalidate();
}

void TSDCCollapseButton::SetExpandedCaption(const String& Value) {
  FExpandedCaption = Value;
  Invalidate();
}

int TSDCCollapseButton::PictureIndex() const {
  // Pressed beats hot. Example: unchecked with the mouse above gives 4, a down chevron; checked
  // gives 4 - 3 = 1, the matching up chevron.
  const int collapsed = Pressed() ? 5 : MouseAbove() ? 4 : 3;
  return Checked() ? collapsed - 3 : collapsed;
}

void TSDCCollapseButton::MouseEnter() {
  const TLiveGuard alive(this);
  TSDCCustomCheckBox::MouseEnter();
  if (alive) Repaint();
}

void TSDCCollapseButton::MouseExit() {
  const TLiveGuard alive(this);
  TSDCCustomCheckBox::MouseExit();
  if (alive) Repaint();
}

// Paints everything itself and reports the whole client area as used.
TRect TSDCCollapseButton::PaintContent(TCanvas* Canvas, bool WithFocus) {
  PaintButton(Canvas, WithFocus);
  return ClientRect();
}

void TSDCCollapseButton::DrawGlyph(TCanvas* Canvas) { PaintButton(CanvasOr(Canvas), true); }

// Returns Target unchanged and draws nothing.
TRect TSDCCollapseButton::LayoutAndDraw(TCanvas*, unsigned, TCanvas*, const TRect&, bool, const TRect& Target) {
  return Target;
}

// The focus lands on the button when the dialog opens: the frame shows the
// keyboard user where Space acts. The caption's accelerator is underlined,
// as on the command links and push buttons, not drawn as an ampersand.
void TSDCCollapseButton::PaintButton(TCanvas* Canvas, bool WithFocus) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color());
  Canvas->FillRect(ClientRect());
  FPictures->Draw(Canvas, 0, (Height() - PictureSize) / 2, PictureIndex());
  Canvas->Font()->Assign(Font());
  Canvas->Brush()->SetStyle(bsClear);
  TRect caption = Rect(PictureSize + CaptionGap, 0, Width(), Height());
  // Measures the single-line caption first, then moves it down so it is centred vertically.
  DrawText(Canvas->Handle(), Caption(), -1, caption, DT_CALCRECT | DT_SINGLELINE);
  OffsetRect(caption, 0, (Height() - caption.Height()) / 2);
  DrawText(Canvas->Handle(), Caption(), -1, caption, DT_SINGLELINE);
  Canvas->Brush()->SetStyle(bsSolid);
  if (!WithFocus) return;
  // The focus frame sits 2 pixels wider and 1 pixel taller than the text, clipped to the client
  // area.
  InflateRect(caption, 2, 1);
  IntersectRect(caption, caption, ClientRect());
  DrawFocusAround(Canvas, caption);
}

// ---------------------------------------------------------------------------
// TSDCProgressBar

const TMetaClass* TSDCProgressBar::StaticClass() {
  using C = TSDCProgressBar;
  // Registers both properties with default values false and 60.
  static const TMetaClass Class = DeclareClass<C, TProgressBar>({
      Published("Marquee", &C::Marquee, &C::SetMarquee).Default(false),
      Published("MarqueeSpeed", &C::MarqueeSpeed, &C::SetMarqueeSpeed).Default(60),
  });
  return &Class;
}

void TSDCProgressBar::SetMarquee(bool Value) {
  if (Value == FMarquee) return;
  FMarquee = Value;
  // The style is switched before UpdateMarquee sends the message.
  SetStyle(Value ? TProgressBarStyle::pbstMarquee : TProgressBarStyle::pbstNormal);
  UpdateMarquee();
}

void TSDCProgressBar::SetMarqueeSpeed(unsigned Value) {
  if (Value == FMarqueeSpeed) return;
  FMarqueeSpeed = Value;
  UpdateMarquee();
}

void TSDCProgressBar::UpdateMarquee() {
  // Calling Handle() forces the window to exist, so the message reaches a real control.
  // PBM_SETMARQUEE takes on or off in wParam and the step interval in milliseconds in lParam.
  Handle();
  Perform(PBM_SETMARQUEE, FMarquee ? 1 : 0, static_cast<LPARAM>(FMarqueeSpeed));
}

// ---------------------------------------------------------------------------
// TSDCTaskLinkLabel

TSDCTaskLinkLabel::TSDCTaskLinkLabel(TComponent* AOwner) : TCustomLabel(AOwner) { SetWordWrap(true); }

void TSDCTaskLinkLabel::SetLinksEnabled(bool Value) {
  if (Value == FLinksEnabled) return;
  FLinksEnabled = Value;
  // The new size reaches handlers that may free the label.
  const TLiveGuard alive(this);
  AdjustBounds();
  if (alive) Invalidate();
}

String TSDCTaskLinkLabel::GetLabelText() const {
  // With links off, the raw caption is returned, tags included. With links on, Go <a
  // href="x">here</a> becomes "Go here".
  if (!FLinksEnabled) return Caption();
  String text;
  for (const TLinkRun& run : ParseLinks(Caption())) text += run.Text;
  return text;
}

void TSDCTaskLinkLabel::DoDrawText(TRect& Rect, unsigned Flags) {
  if (!FLinksEnabled) return TCustomLabel::DoDrawText(Rect, Flags);
  // DT_CALCRECT means measure only. Layout still runs in that case, so FLinkPlaces is refreshed
  // even when nothing is drawn.
  LayOutLinks(Rect, (Flags & DT_CALCRECT) == 0);
}

// Example: with Rect 100 wide, a space 5 wide and words 60 and 50 wide, the first word ends at x
// 60 and a space moves x to 65. The second word would end at 115, past Right, so it moves to the
// next line; the height returned is two lines. A word is never wrapped at the start of a line, so
// a word wider than Rect overflows it.
int TSDCTaskLinkLabel::LayOutLinks(TRect& Rect, bool Draw) {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  const int lineHeight = canvas->TextHeight("Wg");
  const int space = canvas->TextWidth(" ");
  int x = Rect.Left, y = Rect.Top, widest = 0;
  FLinkPlaces.clear();
  canvas->Brush()->SetStyle(bsClear);
  for (const TLinkRun& run : ParseLinks(Caption())) {
    canvas->Font()->SetColor(run.Link ? clHotLight : Font()->Color());
    canvas->Font()->SetStyle(run.Link ? Font()->Style() + TFontStyles{fsUnderline} : Font()->Style());
    std::size_t pos = 0;
    // The test uses <= so an empty run, or the empty word after a trailing space, is still
    // processed once with width 0.
    while (pos <= run.Text.size()) {
      const std::size_t end = run.Text.find_first_of(" \n", pos);
      const String word = run.Text.substr(pos, end == String::npos ? String::npos : end - pos);
      const int width = canvas->TextWidth(word);
      if (x > Rect.Left && x + width > Rect.Right) {
        x = Rect.Left;
        y += lineHeight;
      }
      if (Draw && !word.empty()) canvas->TextOut(x, y, word);
      // Every word of a link gets its own clickable place. The spaces between those words are not
      // clickable.
      if (run.Link && !word.empty()) FLinkPlaces.push_back({Bounds(x, y, width, lineHeight), run.Href});
      x += width;
      widest = std::max(widest, x - Rect.Left);
      if (end == String::npos) break;
      if (run.Text[end] == '\n') {
        x = Rect.Left;
        y += lineHeight;
      } else {
        x += space;
      }
      pos = end + 1;
    }
  }
  canvas->Font()->Assign(Font());
  // Rect is rewritten to the laid-out size: its width is the widest line and its bottom is the
  // last line's bottom.
  Rect.Right = Rect.Left + widest;
  Rect.Bottom = y + lineHeight;
  return Rect.Height();
}

// The handler gets a copy of the target: one that changes the caption, or
// navigates the dialog, or frees this label, frees the list of places, and
// may still read the target afterwards.
void TSDCTaskLinkLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TLiveGuard alive(this);
  TCustomLabel::MouseUp(Button, Shift, X, Y);
  // Places come from the most recent layout. Only the first place containing the point fires.
  if (!alive || Button != TMouseButton::mbLeft || !OnLinkClick) return;
  for (const TLinkPlace& place : FLinkPlaces)
    if (PtInRect(place.Bounds, TPoint{X, Y})) {
      const String target = place.Href;
      return Fire(OnLinkClick, this, target);
    }
}
