/*
 * Turns every hint of the application into an Office-style hint. At run time the component
 * installs TOxOfficeHintWindow as the application's hint window class and handles the show-hint
 * event. HandleShowHint copies the hinted control's published OfficeHint object, or the plain hint
 * string as notes, into the working FHintInfo, sets the two layout flags and fires
 * OnBeforeShowHint. The window then finds the Office hint on the main form. ActivateHint grows its
 * rectangle from that data through OfficeBlockHeight, and Paint draws the gradient, the rounded
 * frame, and either the title, notes, picture and help line or the plain caption. Activation and
 * painting read only what the show-hint handler last stored in FHintControl, FHintInfo and the
 * flags.
 */
#include "components/office/OxOfficeHint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "components/office/OxAppearance.h"
#include "framework/controls/WinApi.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/GdiDraw.h"
#include "framework/graphics/Regions.h"

namespace {

constexpr std::uint32_t PackedVersion = (1u << 24) | (1u << 16) | (2u << 8) | 3u;
constexpr int MinimumHintHeight = 22;
constexpr TColor FrameColor = RGB(128, 128, 128);

int CountOfficeHints(const TComponent& Owner) {
  int count = 0;
  for (int i = 0; i < Owner.ComponentCount(); ++i)
    if (dynamic_cast<TOxOfficeHint*>(Owner.Components(i))) ++count;
  return count;
}

// The "OfficeHint" a control publishes: null when it publishes none or the
// property holds no object; Published tells which.
TOxHintInfo* PublishedOfficeHint(TControl* Control, bool& Published) {
  // Published is true only when the property exists and is of class kind; it can be true while the
  // answer is null, when the property holds nothing or an object of another class.
  const TPropInfo* prop = GetPropInfo(Control, "OfficeHint");
  Published = prop && prop->Kind() == TTypeKind::tkClass;
  return Published ? dynamic_cast<TOxHintInfo*>(prop->GetObject(Control)) : nullptr;
}

struct THintColors {
  TToolBarStyle Style;
  TColor Color, ColorTo, HelpLine;
};

// Looked up by SetStyleIndex; each row gives the gradient's two colours and the help line colour
// for one toolbar style, and styles without a row change nothing.
const THintColors HintPresets[] = {
    {TToolBarStyle::bsOffice2003Blue, RGB(203, 225, 252), RGB(125, 165, 224), RGB(0, 45, 150)},
    {TToolBarStyle::bsOffice2003Silver, RGB(225, 226, 236), RGB(152, 150, 179), RGB(124, 124, 148)},
    {TToolBarStyle::bsOffice2003Olive, RGB(234, 240, 207), RGB(177, 192, 140), RGB(96, 128, 88)},
    {TToolBarStyle::bsOffice2003Classic, RGB(255, 255, 255), RGB(213, 209, 201), RGB(142, 141, 140)},
    {TToolBarStyle::bsOffice2007Luna, RGB(255, 255, 255), RGB(202, 217, 239), RGB(154, 198, 255)},
    {TToolBarStyle::bsOffice2007Obsidian, RGB(240, 241, 242), RGB(189, 194, 201), RGB(189, 194, 201)},
    {TToolBarStyle::bsWindowsXP, RGB(255, 255, 255), clBtnFace, RGB(128, 128, 128)},
    {TToolBarStyle::bsWhidbeyStyle, RGB(250, 249, 245), RGB(192, 192, 168), RGB(152, 152, 126)},
    {TToolBarStyle::bsOffice2007Silver, RGB(240, 241, 242), RGB(189, 194, 201), RGB(189, 194, 201)},
};

// The notes as one text, or the wide notes when there are none.
String NotesText(const TOxHintInfo& Info) {
  const String notes = Info.Notes()->Text();
  return notes.empty() ? Info.WideNotes() : notes;
}

String TitleText(const TOxHintInfo& Info) { return Info.Title().empty() ? Info.WideTitle() : Info.Title(); }

// Replaces the whole style set, so any italic or underline of the hint font is dropped for text
// drawn after it.
void SetBold(TCanvas* Canvas, bool Bold) {
  Canvas->Font()->SetStyle(Bold ? TFontStyles{fsBold} : TFontStyles{});
}

// Measures and draws a picture at its natural size; answers the size.
TSize DrawPictureAt(TCanvas* Canvas, TGDIPPicture& Picture, int X, int Y) {
  if (Picture.Empty() || !Picture.MeasureImage()) return {0, 0};
  Canvas->StretchDraw(Bounds(X, Y, Picture.Width(), Picture.Height()), &Picture);
  return {Picture.Width(), Picture.Height()};
}

}  // namespace

// ---------------------------------------------------------------------------
// The component

TOxOfficeHint::TOxOfficeHint(TComponent* AOwner) : TComponent(AOwner) {
  if (!dynamic_cast<TCustomForm*>(AOwner)) throw Exception("Control parent must be a form!");
  if (CountOfficeHints(*AOwner) > 1) throw Exception("Only one instance of TOxOfficeHint allowed on form");
  // At design time the hint window class and the show-hint hook are left alone; the owned parts
  // below are created in every state.
  if (!ComponentState().Contains(TComponentStateFlag::csDesigning)) {
    Application->SetHintWindowClass(HintWindowClassOf<TOxOfficeHintWindow>());
    auto* events = new TApplicationEvents(this);
    // Toggled so that the application makes its hint window anew.
    Application->SetShowHint(!Application->ShowHint());
    Application->SetShowHint(!Application->ShowHint());
    events->OnShowHint = [this](String& HintStr, bool& CanShow, THintInfo& Info) {
      HandleShowHint(HintStr, CanShow, Info);
    };
  }
  FHintInfo.MakeWith([] { return new TOxHintInfo(); });
  FFont.MakeWith([] { return new TFont(); });
  FHintHelpPicture.MakeWith([] { return new TGDIPPicture(); });
}

TOxOfficeHint::~TOxOfficeHint() {
  Destroying();
  SetHintControl(nullptr);
}

// The colours and the width have the defaults a new hint starts with; the
// version is written for the reader's information and never read back.
const TMetaClass* TOxOfficeHint::StaticClass() {
  using C = TOxOfficeHint;
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("Font", &C::Font, &C::SetFont),
      ColorProperty<C>("HintColor", &C::HintColor, &C::SetHintColor).Default(RGB(255, 255, 255)),
      ColorProperty<C>("HintColorTo", &C::HintColorTo, &C::SetHintColorTo).Default(RGB(202, 217, 239)),
      Published("HintWidth", &C::HintWidth, &C::SetHintWidth).Default(200),
      Published("HintHelpText", &C::HintHelpText, &C::SetHintHelpText).Default("Press F1 for more help."),
      Published("HintHelpPicture", &C::HintHelpPicture, &C::SetHintHelpPicture),
      ColorProperty<C>("HintHelpLineColor", &C::HintHelpLineColor, &C::SetHintHelpLineColor)
          .Default(RGB(154, 198, 255)),
      Published("Version", &C::Version, &C::SetVersion),
  });
  return &Class;
}

String TOxOfficeHint::Version() const {
  return Format("%d.%d.%d.%d", {static_cast<int>(PackedVersion >> 24), static_cast<int>((PackedVersion >> 16) & 0xFF),
                                static_cast<int>((PackedVersion >> 8) & 0xFF), static_cast<int>(PackedVersion & 0xFF)});
}

// Every row is checked, and a matching row sets only the three colours; width, font and help text
// stay. For bsOffice2003Blue the gradient runs from RGB(203, 225, 252) to RGB(125, 165, 224).
void TOxOfficeHint::SetStyleIndex(TToolBarStyle Style) {
  for (const THintColors& preset : HintPresets) {
    if (preset.Style != Style) continue;
    FHintColor = preset.Color;
    FHintColorTo = preset.ColorTo;
    FHintHelpLineColor = preset.HelpLine;
  }
}

// Office layout holds when the hinted control published hint data, or when an OnBeforeShowHint
// handler asked for it through its UseOfficeHint argument.
bool TOxOfficeHint::UsesOfficeLayout() const { return FHasOfficeHint || FUseOfficeHint; }

void TOxOfficeHint::SetHintControl(TControl* Value) {
  // A control freed while its hint shows is forgotten, never read again.
  ReferTo(this, FHintControl, Value);
}

void TOxOfficeHint::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) FHintControl.Forget(AComponent);
}

// The control's OfficeHint property picks one of three cases. An object goes to TakeOfficeHint. A
// class-kind property holding no object takes the plain hint but keeps the wide title and help
// flag of an earlier hint. No class-kind property takes the plain hint and also clears the wide
// title and help flag, so nothing of an earlier Office hint shows. OnBeforeShowHint then sees the
// result.
void TOxOfficeHint::HandleShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo) {
  SetHintControl(HintInfo.HintControl);
  // Cleared for every hint. With no hinted control the method leaves before OnBeforeShowHint
  // fires, and FUseOfficeHint keeps its last value, which the window ignores while HintControl is
  // null.
  FHasOfficeHint = false;
  if (!FHintControl) return;
  bool published = false;
  if (const TOxHintInfo* info = PublishedOfficeHint(FHintControl, published)) {
    TakeOfficeHint(info, HintStr, CanShow);
  } else if (published) {
    TakePlainHint(HintStr);
  } else {
    TakePlainHint(HintStr);
    FHintInfo->SetWideTitle("");
    FHintInfo->SetShowHelp(false);
  }
  DoBeforeShowHint();
}

// Copies the published data into the working FHintInfo, so handlers and painting change the copy,
// not the control's own object.
void TOxOfficeHint::TakeOfficeHint(const TOxHintInfo* Info, String& HintStr, bool& CanShow) {
  FUseOfficeHint = true;
  FHasOfficeHint = true;
  FHintInfo->Assign(Info);
  // Shown when either the data or the hint string has something: an empty info with the hint
  // "Save" still shows.
  CanShow = Info->HasContent() || !HintStr.empty();
  // When the copy holds nothing, the string becomes the notes and both flags drop, so the test
  // below leaves the string as it is.
  if (!FHintInfo->HasContent()) TakePlainHint(HintStr);
  // The caption becomes a single placeholder character; in the Office layout Paint draws from
  // FHintInfo, not from the caption.
  if (CanShow && FHasOfficeHint) HintStr = "*";
}

void TOxOfficeHint::TakePlainHint(const String& HintStr) {
  FHintInfo->Notes()->SetText(HintStr);
  FHintInfo->SetTitle("");
  FHintInfo->Picture()->Assign(nullptr);
  FHasOfficeHint = false;
  FUseOfficeHint = false;
}

void TOxOfficeHint::DoBeforeShowHint() { Fire(FOnBeforeShowHint, this, FHintControl, FHintInfo.Get(), FUseOfficeHint); }

// ---------------------------------------------------------------------------
// The window

TOxOfficeHint* TOxOfficeHintWindow::FindOfficeHint() {
  // Only the main form is searched, so an Office hint owned by another form is not found. Without
  // one, ActivateHint sets the caption and returns before the base activation, and Paint draws
  // nothing.
  TCustomForm* form = Application ? Application->MainForm() : nullptr;
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* hint = dynamic_cast<TOxOfficeHint*>(form->Components(i))) return hint;
  return nullptr;
}

void TOxOfficeHintWindow::CreateParams(TCreateParams& Params) {
  THintWindow::CreateParams(Params);
  Params.Style &= ~WS_BORDER;
  Params.WindowClassStyle |= CS_DROPSHADOW;
}

void TOxOfficeHintWindow::ActivateHint(TRect Rect, const String& AHint) {
  SetCaption(AHint);
  TOxOfficeHint* officeHint = FindOfficeHint();
  if (!officeHint) return;
  Rect.Right += 4;
  if (officeHint->HintControl()) {
    // OfficeBlockHeight also widens Rect by HintWidth through its reference argument; a plain hint
    // gains only 8 pixels of height.
    if (officeHint->UsesOfficeLayout()) Rect.Bottom += OfficeBlockHeight(*officeHint, Rect);
    else Rect.Bottom += 8;
    // Pushes the hint back onto the desktop: a right edge at 2000 on a 1920-wide desktop moves the
    // whole rectangle 80 pixels left. The bottom edge is handled the same way.
    if (Screen->DesktopWidth() < Rect.Right) OffsetRect(Rect, Screen->DesktopWidth() - Rect.Right, 0);
    if (Screen->DesktopHeight() < Rect.Bottom) OffsetRect(Rect, 0, Screen->DesktopHeight() - Rect.Bottom);
  }
  THintWindow::ActivateHint(Rect, AHint);
  TRect bounds = BoundsRect();
  if (bounds.Height() < MinimumHintHeight) bounds.Bottom = bounds.Top + MinimumHintHeight;
  SetBoundsRect(bounds);
  // Built after the final bounds are set, so the rounded corners match the window's real size,
  // including the 22-pixel minimum.
  HRGN region = CreateRoundRectRgn(0, 0, bounds.Width(), bounds.Height(), 4, 4);
  SetWindowRgn(Handle(), region, true);
  DeleteObject(region);
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Answers the height to add and widens R as a side effect. The notes are measured in a rectangle
// 16 pixels narrower than the widened R, and narrower by the picture width plus 2 when a picture
// measures. DT_CALCRECT makes DrawText measure without drawing. The notes block is at least as
// tall as the picture.
int TOxOfficeHintWindow::OfficeBlockHeight(const TOxOfficeHint& OfficeHint, TRect& R) {
  const TOxHintInfo& info = *OfficeHint.HintInfo();
  R.Right += OfficeHint.HintWidth();
  TCanvas* canvas = Canvas();
  canvas->SetFont(OfficeHint.Font());
  TRect measure = R;
  measure.Right = R.Right - 16;
  int pictureHeight = 0;
  if (!info.Picture()->Empty() && info.Picture()->MeasureImage()) {
    pictureHeight = info.Picture()->Height();
    if (info.Picture()->Width() > 0) measure.Right -= info.Picture()->Width() + 2;
  }
  String notes = info.Notes()->Text();
  if (notes.size() > 1 && info.Title().empty()) notes.resize(notes.size() - 2);
  if (notes.empty()) notes = info.WideNotes();
  const int notesHeight = std::max(pictureHeight, DrawText(canvas, notes, -1, measure, DT_CALCRECT | DT_WORDBREAK));
  const int textHeight = canvas->TextHeight("gh");
  int lineHeight = textHeight;
  int block = notesHeight;
  if (!TitleText(info).empty()) {
    // A title adds one line plus a third of the text height, the gap PaintOffice leaves under it:
    // a text height of 13 gives 17. That line height is also the help row's minimum.
    lineHeight = textHeight + textHeight / 3;
    block += lineHeight;
  } else {
    // Without a title the width comes from the measuring rectangle: were its right edge left at
    // 250, R.Right becomes 274.
    R.Right = measure.Right + 24;
  }
  if (info.ShowHelp()) {
    int helpHeight = lineHeight;
    TGDIPPicture& help = *OfficeHint.HintHelpPicture();
    if (!help.Empty() && help.MeasureImage()) helpHeight = std::max(help.Height(), lineHeight);
    block += helpHeight;
  }
  return block;
}

// When the base decides the hint goes, the Office hint forgets its control, so until the next
// show-hint event any activation is laid out as a plain hint.
bool TOxOfficeHintWindow::ShouldHideHint() {
  const bool hide = THintWindow::ShouldHideHint();
  if (hide)
    if (TOxOfficeHint* officeHint = FindOfficeHint()) officeHint->ForgetHintControl();
  return hide;
}

void TOxOfficeHintWindow::Paint() {
  const TOxOfficeHint* officeHint = FindOfficeHint();
  if (FPainting || !officeHint) return;
  FPainting = true;
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  DrawHintGradient(canvas, officeHint->HintColor(), officeHint->HintColorTo(), 64, r, false);
  canvas->Pen()->SetColor(FrameColor);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(bsClear);
  canvas->RoundRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1, 5, 5);
  canvas->SetFont(officeHint->Font());
  r.Top += 4;
  r.Left += 2;
  // Office layout needs both a hinted control and one of the layout flags. Otherwise the caption
  // is drawn word-wrapped, 2 pixels further in with a control and 4 without.
  if (officeHint->HintControl() && officeHint->UsesOfficeLayout()) {
    PaintOffice(*officeHint, r);
  } else {
    r.Left += officeHint->HintControl() ? 2 : 4;
    DrawText(canvas, Caption(), -1, r, DT_WORDBREAK);
  }
  FPainting = false;
}

// Draws in the order OfficeBlockHeight measured. First comes a bold single-line title cut with an
// ellipsis and a gap of a third of its height. Then the picture with the notes 8 pixels to its
// right, and a gap of a third of a text line. With ShowHelp, a line in HintHelpLineColor and the
// bold help picture and text follow.
void TOxOfficeHintWindow::PaintOffice(const TOxOfficeHint& OfficeHint, TRect R) {
  const TOxHintInfo& info = *OfficeHint.HintInfo();
  TCanvas* canvas = Canvas();
  SetBold(canvas, true);
  int titleHeight = 0;
  if (const String title = TitleText(info); !title.empty()) {
    TRect titleRect{R.Left + 4, R.Top, R.Right - 4, R.Bottom};
    titleHeight = DrawText(canvas, title, -1, titleRect, DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  R.Top += titleHeight + titleHeight / 3;
  SetBold(canvas, false);
  const TSize picture = DrawPictureAt(canvas, *info.Picture(), R.Left + 4, R.Top);
  TRect notesRect{R.Left + picture.cx + 8, R.Top, R.Right - 8, R.Bottom};
  const int notesHeight = DrawText(canvas, NotesText(info), -1, notesRect, DT_WORDBREAK);
  R.Top += std::max(picture.cy, notesHeight) + canvas->TextHeight("gh") / 3;
  if (!info.ShowHelp()) return;
  canvas->Pen()->SetColor(OfficeHint.HintHelpLineColor());
  canvas->Pen()->SetWidth(1);
  canvas->MoveTo(R.Left - 1, R.Top);
  canvas->LineTo(R.Right - 2, R.Top);
  R.Top += 4;
  SetBold(canvas, true);
  TRect helpRect{R.Left + 4, R.Top, R.Right - 4, R.Bottom};
  const TSize helpPicture = DrawPictureAt(canvas, *OfficeHint.HintHelpPicture(), helpRect.Left, helpRect.Top);
  if (helpPicture.cx > 0) helpRect.Left += helpPicture.cx + 4;
  if (!OfficeHint.HintHelpText().empty())
    DrawText(canvas, OfficeHint.HintHelpText(), -1, helpRect, DT_SINGLELINE | DT_END_ELLIPSIS);
}

// Steps counts the bands; each channel moves linearly, so the first band has FromColor and band
// n-1 has exactly ToColor. ColorToRGB turns system colours such as clBtnFace into plain RGB before
// the channels are split.
void DrawHintGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal) {
  if (R.Right <= R.Left || R.Bottom <= R.Top) return;
  const int n = std::max(1, Steps);
  const TColor from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  const auto channel = [n](int From, int To, int I) {
    // With 64 steps from 0 to 255 the increment is 255/63, about 4.05, and band 63 gets round(63 ×
    // 4.05) = 255. One step gives an increment of 0, so the single band has FromColor.
    const double increment = n > 1 ? (To - From) / static_cast<double>(n - 1) : 0;
    return From + static_cast<int>(std::lround(I * increment));
  };
  const int extent = Horizontal ? R.Width() : R.Height();
  const double size = extent / static_cast<double>(n);
  for (int i = 0; i < n; ++i) {
    const TColor color = RGB(channel(GetRValue(from), GetRValue(to), i), channel(GetGValue(from), GetGValue(to), i),
                             channel(GetBValue(from), GetBValue(to), i));
    Canvas->Pen()->SetColor(color);
    Canvas->Brush()->SetColor(color);
    Canvas->Brush()->SetStyle(bsSolid);
    const int start = (Horizontal ? R.Left : R.Top) + static_cast<int>(std::lround(i * size));
    // Each band runs one pixel past its share, so rounding leaves no gap. For a height of 100 and
    // 64 steps the size is 1.5625: band 1 covers 2 to 4 and band 2 covers 3 to 5. The last band is
    // cut at R's edge.
    const int stop = std::min(start + static_cast<int>(size) + 1, Horizontal ? R.Right : R.Bottom);
    if (Horizontal) Canvas->Rectangle(start, R.Top, stop, R.Bottom);
    else Canvas->Rectangle(R.Left, start, R.Right, stop);
  }
}
