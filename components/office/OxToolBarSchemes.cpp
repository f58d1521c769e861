/*
 * Maps each toolbar style to one row of scheme values, and writes a row into a styler through its
 * setters. ToolBarSchemeOf finds the row, with bsOfficeXP sharing bsWindowsXP's.
 * ApplyToolBarScheme then sets the plain values directly and hands the glow, group, tab and pager
 * parts to helpers. Those helpers mostly derive colours by blending between the row's Color and
 * ColorTo, but use fixed colours for bsOffice2003Blue. A style without a row leaves the styler as
 * it was.
 */
#include "components/office/OxToolBarSchemes.h"

#include "components/office/OxPaintUtils.h"

namespace {

using B = TToolBarStyle;
// Short names for the grip styles, so each table row fits the field order at a glance.
constexpr TDragGripStyle Dots = TDragGripStyle::dsDots, Line = TDragGripStyle::dsSingleLine,
                         NoGrip = TDragGripStyle::dsNone;
constexpr TBevelCut NoBevel = TBevelCut::bvNone, Raised = TBevelCut::bvRaised;

// The 2003 button colours that most schemes share.
constexpr TColor Hot = RGB(255, 244, 204), HotTo = RGB(255, 208, 145);
constexpr TColor Down = RGB(254, 145, 78), DownTo = RGB(255, 211, 145);
constexpr TColor Checked = RGB(255, 213, 140), CheckedTo = RGB(255, 175, 88);
// Navy is the ButtonBorder of the Blue, Silver and Olive rows, and XPBorder is Classic's; the rows
// with a 2007 style name give their own border colour instead.
constexpr TColor Navy = RGB(0, 0, 128), XPBorder = RGB(10, 36, 106);

// The table below fills each TToolBarScheme by position, so every row must list its 26 values in
// the struct's field order. A field added to the struct shifts all rows. Lookup is a linear search
// that takes the first row with a matching Style, so a style listed twice would only ever use its
// first row.
struct TSchemeRow {
  TToolBarStyle Style;
  TToolBarScheme Scheme;
};

// clang-format off
const TSchemeRow Schemes[] = {
  {B::bsOffice2003Blue, {RGB(218,234,253), RGB(136,174,228), RGB(160,191,245), RGB(196,218,250),
    RGB(230,241,255), RGB(222,234,250), RGB(117,166,241), RGB(0,53,145),
    RGB(218,234,253), RGB(136,174,228), Hot, HotTo, Down, DownTo, Checked, CheckedTo, Navy, RGB(173,199,224),
    RGB(0,53,145), 2, Dots, true, NoBevel, false, clHighlight, clHighlight}},
  {B::bsOffice2003Silver, {RGB(225,226,236), RGB(152,150,179), RGB(216,216,230), RGB(243,243,247),
    RGB(216,216,230), clNone, RGB(179,178,200), RGB(118,116,146),
    RGB(225,226,236), RGB(152,150,179), Hot, HotTo, Down, DownTo, Checked, CheckedTo, Navy, RGB(179,178,200),
    RGB(118,116,146), 2, Dots, true, NoBevel, false, clHighlight, clHighlight}},
  {B::bsOffice2003Olive, {RGB(234,240,207), RGB(177,192,140), RGB(218,218,170), RGB(242,241,228),
    RGB(234,240,207), clNone, RGB(176,194,140), RGB(96,119,107),
    RGB(234,240,207), RGB(177,192,140), Hot, HotTo, Down, DownTo, Checked, CheckedTo, Navy, RGB(176,194,140),
    RGB(96,119,107), 2, Dots, true, NoBevel, false, clHighlight, clHighlight}},
  {B::bsOffice2003Classic, {RGB(255,255,255), RGB(213,209,201), RGB(182,189,210), RGB(182,189,210),
    RGB(250,249,245), clNone, RGB(128,128,128), RGB(128,128,128),
    clBtnFace, clNone, RGB(182,189,210), clNone, RGB(152,181,226), clNone, RGB(212,213,216), clNone, XPBorder,
    RGB(128,128,128), RGB(146,143,130), 2, Dots, true, NoBevel, false, RGB(128,128,128), clNone}},
  {B::bsOffice2007Luna, {RGB(199,216,237), RGB(217,233,246), RGB(199,216,237), RGB(233,241,250),
    RGB(230,241,255), RGB(222,234,250), RGB(197,210,223), RGB(173,199,224),
    RGB(199,216,237), RGB(217,233,246), Hot, HotTo, Down, DownTo, Checked, CheckedTo, RGB(255,189,105),
    RGB(173,199,224), RGB(141,178,227), 1, NoGrip, true, NoBevel, false, RGB(194,218,242), RGB(193,217,240)}},
  {B::bsOffice2007Obsidian, {RGB(180,187,197), RGB(229,236,236), RGB(193,198,207), RGB(180,187,197),
    RGB(238,240,242), RGB(246,248,248), RGB(198,199,202), RGB(174,176,180),
    RGB(180,187,197), RGB(229,236,236), Hot, HotTo, Down, DownTo, Checked, CheckedTo, RGB(255,189,105),
    RGB(174,176,180), RGB(174,176,180), 1, NoGrip, true, NoBevel, false, RGB(182,184,184), RGB(158,160,160)}},
  {B::bsWindowsXP, {clBtnFace, clNone, clBtnFace, clNone, RGB(198,211,239), clNone, clBtnFace, clNone,
    clBtnFace, clNone, RGB(198,211,239), clNone, RGB(132,146,181), clNone, clBtnFace, clNone, clHighlight,
    clHighlight, clHighlight, 2, Line, false, Raised, true, clHighlight, clHighlight}},
  {B::bsWhidbeyStyle, {RGB(250,249,245), RGB(192,192,168), RGB(229,229,215), RGB(243,242,231),
    RGB(250,249,245), clNone, RGB(239,238,235), RGB(152,152,126),
    clBtnFace, clNone, RGB(193,210,238), clNone, RGB(152,181,226), clNone, clBtnFace, clNone, RGB(49,106,197),
    RGB(152,152,126), RGB(146,143,130), 2, Dots, true, NoBevel, false, RGB(172,168,153), clNone}},
  {B::bsOffice2007Silver, {RGB(213,220,231), RGB(238,244,244), RGB(215,215,229), RGB(243,243,247),
    RGB(238,240,244), RGB(247,249,249), RGB(177,176,198), RGB(121,119,148),
    RGB(213,220,231), RGB(238,244,244), Hot, HotTo, Down, DownTo, Checked, CheckedTo, RGB(255,189,105),
    RGB(177,176,198), RGB(177,176,198), 1, NoGrip, true, NoBevel, false, RGB(223,227,239), RGB(195,199,209)}},
};
// clang-format on

void SetGradient(TGradientBackground& Gradient, TColor From, TColor To, TGradientDirection Direction, int Steps) {
  // Sets the two colours, the direction and the number of steps, in that order. The callers use 64
  // steps for toolbar, tab and group parts and 128 for the dock background.
  Gradient.SetColor(From);
  Gradient.SetColorTo(To);
  Gradient.SetDirection(Direction);
  Gradient.SetSteps(Steps);
}


// The resting face of glow buttons: Blue's as given, the others between
// their toolbar's two background colours.
void ApplyGlowFace(TGlowButtonAppearance& Glow, TToolBarStyle Style, const TToolBarScheme& S) {
  // When ColorTo is clNone, `to` falls back to Color. For example, bsWindowsXP has Color clBtnFace
  // and ColorTo clNone, so all four blends mix clBtnFace with itself and give a flat face.
  const bool blue = Style == B::bsOffice2003Blue;
  const TColor to = S.ColorTo == clNone ? S.Color : S.ColorTo;
  Glow.SetColor(blue ? RGB(200, 219, 238) : BlendColor(S.Color, to, 80));
  Glow.SetColorTo(blue ? RGB(201, 221, 246) : BlendColor(S.Color, to, 75));
  Glow.SetColorMirror(blue ? RGB(192, 212, 237) : BlendColor(S.Color, to, 65));
  Glow.SetColorMirrorTo(blue ? RGB(208, 225, 247) : BlendColor(S.Color, to, 85));
  // Non-Blue schemes border the glow face with the row's RightHandleColor, the same colour that
  // ApplyTabs and ApplyPager use for their borders.
  Glow.SetBorderColor(blue ? RGB(155, 185, 224) : S.RightHandleColor);
  // Walks ten setter member pointers so that every gradient state, plain and mirror, is made
  // vertical with one call each.
  for (auto set : {&TGlowButtonAppearance::SetGradient, &TGlowButtonAppearance::SetGradientMirror,
                   &TGlowButtonAppearance::SetGradientHot, &TGlowButtonAppearance::SetGradientMirrorHot,
                   &TGlowButtonAppearance::SetGradientDown, &TGlowButtonAppearance::SetGradientMirrorDown,
                   &TGlowButtonAppearance::SetGradientChecked, &TGlowButtonAppearance::SetGradientMirrorChecked,
                   &TGlowButtonAppearance::SetGradientDisabled, &TGlowButtonAppearance::SetGradientMirrorDisabled})
    (Glow.*set)(TGDIPGradient::ggVertical);
}

// Builds the main glow appearance, then copies it into the compact one; only the two 2007 styles
// named below then recolour the compact buttons.
void ApplyGlow(TCustomOxToolBarStyler& Styler, TToolBarStyle Style, const TToolBarScheme& S) {
  TGlowButtonAppearance& glow = *Styler.GlowButtonAppearance();
  const bool look2003 = Style == B::bsOffice2003Blue || Style == B::bsOffice2003Silver ||
                        Style == B::bsOffice2003Olive || Style == B::bsWhidbeyStyle;
  // The hot, down and checked faces are set only for these four styles. Any other style leaves
  // whatever those faces held before, for example from the scheme applied earlier.
  if (look2003) Apply2003GlowStates(glow);
  ApplyGlowFace(glow, Style, S);
  // Changed is raised once, after the states and the face are both written, so that listeners see
  // the finished appearance.
  glow.Changed();
  // The compact appearance takes a copy of the finished main glow. Because of this order, the 2007
  // overrides below land on top of the copied values.
  Styler.SetCompactGlowButtonAppearance(&glow);
  // bsOffice2007Obsidian, despite its 2007 name, keeps the plain copy.
  if (Style != B::bsOffice2007Luna && Style != B::bsOffice2007Silver) return;
  // The compact buttons of the 2007 looks light up in the toolbar's own
  // button colours.
  TGlowButtonAppearance& compact = *Styler.CompactGlowButtonAppearance();
  compact.SetColorHot(S.ButtonHot);
  compact.SetColorHotTo(S.ButtonHotTo);
  compact.SetColorDown(S.ButtonDown);
  compact.SetColorDownTo(S.ButtonDownTo);
  compact.SetColorChecked(S.ButtonChecked);
  compact.SetColorCheckedTo(S.ButtonCheckedTo);
  compact.Changed();
}

// The caption border repeats the caption colour. The hot colours are the same values as Hot and
// HotTo, and the text is white at rest and black when hot, on every scheme.
void ApplyCaption(TCaptionAppearance& Caption, const TToolBarScheme& S) {
  Caption.SetCaptionColor(S.CaptionColor);
  Caption.SetCaptionColorTo(S.CaptionColorTo);
  Caption.SetCaptionBorderColor(S.CaptionColor);
  Caption.SetCaptionColorHot(RGB(255, 244, 204));
  Caption.SetCaptionColorHotTo(RGB(255, 208, 145));
  Caption.SetCaptionTextColor(RGB(255, 255, 255));
  Caption.SetCaptionTextColorHot(RGB(0, 0, 0));
}

// Only the resting, hot, down and checked colours come from the row. Caption text is black in
// every state, and one ButtonBorder colour borders the down, hot and checked states alike.
void ApplyButtons(TButtonAppearance& Button, const TToolBarScheme& S) {
  Button.SetColor(S.ButtonColor);
  Button.SetColorTo(S.ButtonColorTo);
  Button.SetColorDown(S.ButtonDown);
  Button.SetColorDownTo(S.ButtonDownTo);
  Button.SetColorHot(S.ButtonHot);
  Button.SetColorHotTo(S.ButtonHotTo);
  Button.SetColorChecked(S.ButtonChecked);
  Button.SetColorCheckedTo(S.ButtonCheckedTo);
  Button.SetCaptionTextColor(clBlack);
  Button.SetCaptionTextColorChecked(clBlack);
  Button.SetCaptionTextColorDown(clBlack);
  Button.SetCaptionTextColorHot(clBlack);
  Button.SetBorderDownColor(S.ButtonBorder);
  Button.SetBorderHotColor(S.ButtonBorder);
  Button.SetBorderCheckedColor(S.ButtonBorder);
}

// Tabs under the mouse glow in the warm 2003 colours on every scheme.
void ApplyWarmHotTabs(TCustomTabAppearance& Tabs) {
  Tabs.SetColorHot(RGB(255, 244, 204));
  // The hot face is one flat colour; only the lower half of the mirror runs into the darker
  // orange.
  Tabs.SetColorHotTo(RGB(255, 244, 204));
  Tabs.SetColorMirrorHot(RGB(255, 244, 204));
  Tabs.SetColorMirrorHotTo(RGB(255, 208, 145));
}

// The tabs inside a pager group: the warm 2003 selection on every scheme.
void ApplyGroupTabs(TCustomTabAppearance& Tabs) {
  // The warm hot colours are written first; the selected, text and border colours that follow do
  // not touch them.
  ApplyWarmHotTabs(Tabs);
  Tabs.SetColorSelected(RGB(251, 223, 158));
  Tabs.SetColorSelectedTo(RGB(252, 232, 186));
  Tabs.SetColorMirrorSelected(RGB(252, 232, 186));
  Tabs.SetColorMirrorSelectedTo(RGB(253, 241, 212));
  Tabs.SetTextColor(clBlack);
  Tabs.SetTextColorHot(clBlack);
  Tabs.SetTextColorSelected(clBlack);
  Tabs.SetBorderColorSelected(RGB(204, 191, 160));
  Tabs.SetBorderColorSelectedHot(RGB(204, 191, 160));
  Tabs.SetBorderColor(clHighlight);
  Tabs.SetBorderColorHot(clHighlight);
}

// Builds the pager group look. Only the group face and its caption follow the scheme; the tabs,
// the page and the toolbar inside the group use fixed colours.
void ApplyGroup(TGroupAppearance& Group, TToolBarStyle Style, const TToolBarScheme& S) {
  const bool blue = Style == B::bsOffice2003Blue;
  const TColor to = S.ColorTo == clNone ? S.Color : S.ColorTo;
  // Example for a non-Blue row: Silver runs from RGB(225,226,236) to RGB(152,150,179), and
  // `middle` is their blend. The face then runs Color→middle and the mirror runs middle→Color, so
  // the two halves mirror each other.
  const TColor middle = blue ? RGB(204, 222, 241) : BlendColor(S.Color, to, 85);
  Group.SetTextColor(clBlack);
  Group.SetColor(S.Color);
  Group.SetColorTo(middle);
  Group.SetColorMirror(middle);
  Group.SetColorMirrorTo(S.Color);
  Group.SetBorderColor(RGB(194, 194, 194));
  ApplyGroupTabs(*Group.TabAppearance());
  TVistaBackground& page = *Group.PageAppearance();
  page.SetColor(RGB(254, 242, 214));
  page.SetColorTo(RGB(249, 249, 249));
  page.SetColorMirror(RGB(249, 249, 249));
  page.SetColorMirrorTo(RGB(249, 249, 249));
  page.SetBorderColor(RGB(194, 194, 194));
  TToolBarAppearance& toolBar = *Group.ToolBarAppearance();
  SetGradient(*toolBar.Color(), RGB(253, 248, 236), RGB(249, 249, 249), TGradientDirection::gdHorizontal, 64);
  SetGradient(*toolBar.ColorHot(), RGB(245, 244, 238), RGB(250, 251, 253), TGradientDirection::gdHorizontal, 64);
  toolBar.SetBorderColor(RGB(211, 209, 204));
  toolBar.SetBorderColorHot(RGB(199, 199, 199));
  TCaptionAppearance& caption = *Group.CaptionAppearance();
  caption.SetCaptionColor(blue ? RGB(194, 218, 242) : S.Color);
  caption.SetCaptionColorTo(blue ? RGB(193, 217, 240) : middle);
  caption.SetCaptionColorHot(RGB(200, 224, 255));
  caption.SetCaptionColorHotTo(RGB(214, 237, 255));
  caption.SetCaptionTextColor(clBlack);
  caption.SetCaptionTextColorHot(clBlack);
}

void ApplyTabs(TTabAppearance& Tabs, TToolBarStyle Style, const TToolBarScheme& S) {
  const TColor to = S.ColorTo == clNone ? S.Color : S.ColorTo;
  // The tab strip runs from the end colour of the toolbar to the end colour of the dock. Each end
  // falls back to its start colour when it is clNone.
  SetGradient(*Tabs.BackGround(), to, S.DockColorTo == clNone ? S.DockColor : S.DockColorTo,
              TGradientDirection::gdVertical, 64);
  Tabs.SetBorderColor(clNone);
  Tabs.SetBorderColorDisabled(clNone);
  Tabs.SetBorderColorHot(clHighlight);
  // Blue borders the selected tab with a fixed colour; other schemes use RightHandleColor.
  Tabs.SetBorderColorSelected(Style == B::bsOffice2003Blue ? RGB(141, 178, 227) : S.RightHandleColor);
  Tabs.SetBorderColorSelectedHot(RGB(249, 204, 96));
  Tabs.SetTextColor(clBlack);
  Tabs.SetTextColorHot(clBlack);
  Tabs.SetTextColorSelected(clBlack);
  Tabs.SetTextColorDisabled(RGB(128, 128, 128));
  Tabs.SetColorSelected(RGB(240, 246, 254));
  Tabs.SetColorSelectedTo(RGB(233, 241, 250));
  Tabs.SetColorMirrorSelected(RGB(233, 241, 250));
  Tabs.SetColorMirrorSelectedTo(RGB(224, 234, 246));
  Tabs.SetColorDisabled(RGB(255, 255, 255));
  Tabs.SetColorMirrorDisabled(RGB(255, 255, 255));
  Tabs.SetColorDisabledTo(RGB(192, 192, 192));
  Tabs.SetColorMirrorDisabledTo(RGB(192, 192, 192));
  // The warm hot colours are applied last, so they win over anything set for the hot state above.
  ApplyWarmHotTabs(Tabs);
}

// Derives the pager page, the pager caption and the quick access toolbar from the row, using the
// same clNone fallbacks as the other helpers.
void ApplyPager(TCustomOxToolBarStyler& Styler, TToolBarStyle Style, const TToolBarScheme& S) {
  const bool blue = Style == B::bsOffice2003Blue;
  const TColor to = S.ColorTo == clNone ? S.Color : S.ColorTo;
  const TColor dockTo = S.DockColorTo == clNone ? S.DockColor : S.DockColorTo;
  TVistaBackground& page = *Styler.PageAppearance();
  // The page border follows the same rule as the selected tab border in ApplyTabs: fixed for Blue,
  // RightHandleColor otherwise.
  page.SetBorderColor(blue ? RGB(141, 178, 227) : S.RightHandleColor);
  page.SetColor(S.Color);
  page.SetColorTo(dockTo);
  page.SetColorMirror(dockTo);
  page.SetColorMirrorTo(dockTo);
  TVistaTextBackground& caption = *Styler.PagerCaption();
  // The pager caption is a flat fill of the toolbar's end colour, with no gradient.
  caption.SetColor(to);
  caption.SetColorTo(to);
  caption.SetColorMirror(to);
  caption.SetColorMirrorTo(to);
  caption.SetBorderColor(blue ? RGB(174, 202, 240) : dockTo);
  TQATAppearance& qat = *Styler.QATAppearance();
  qat.SetColor(S.Color);
  qat.SetColorTo(to);
  // The quick access toolbar shares the border of floating toolbar windows.
  qat.SetBorderColor(S.FloatingWindowBorderColor);
  qat.SetFullSizeColor(to);
  qat.SetFullSizeColorTo(to);
  qat.SetFullSizeBorderColor(to);
}

}  // namespace

// Answers a pointer into the static table, which lives for the whole program. The answer is null
// for a style that has no row, such as bsCustom.
const TToolBarScheme* ToolBarSchemeOf(TToolBarStyle Style) {
  // bsOfficeXP has no row of its own and reads bsWindowsXP's.
  if (Style == B::bsOfficeXP) Style = B::bsWindowsXP;
  for (const TSchemeRow& row : Schemes)
    if (row.Style == Style) return &row.Scheme;
  return nullptr;
}

void ApplyToolBarScheme(TCustomOxToolBarStyler& Styler, TToolBarStyle Style) {
  const TToolBarScheme* found = ToolBarSchemeOf(Style);
  // A style without a row writes nothing, so the styler keeps the values it already holds.
  if (!found) return;
  const TToolBarScheme& s = *found;
  // The glow parts are written first. Every setter after that may raise Changed on its own, so a
  // scheme change can reach the registered toolbars several times.
  ApplyGlow(Styler, Style, s);
  // Unlike the helpers, these two gradients take ColorTo and DockColorTo as stored, clNone
  // included.
  SetGradient(*Styler.Color(), s.Color, s.ColorTo, TGradientDirection::gdVertical, 64);
  SetGradient(*Styler.DockColor(), s.DockColor, s.DockColorTo, TGradientDirection::gdHorizontal, 128);
  Styler.SetRightHandleColor(s.RightHandleColor);
  Styler.SetRightHandleColorTo(s.RightHandleColorTo);
  // The hot and down colours of the right handle are the same on every scheme; only its resting
  // colours come from the row.
  Styler.SetRightHandleColorHot(RGB(255, 248, 211));
  Styler.SetRightHandleColorHotTo(RGB(255, 193, 118));
  Styler.SetRightHandleColorDown(RGB(232, 127, 8));
  Styler.SetRightHandleColorDownTo(RGB(247, 218, 124));
  ApplyCaption(*Styler.CaptionAppearance(), s);
  ApplyButtons(*Styler.ButtonAppearance(), s);
  Styler.SetFloatingWindowBorderColor(s.FloatingWindowBorderColor);
  Styler.SetFloatingWindowBorderWidth(s.FloatingWindowBorderWidth);
  Styler.SetRoundEdges(s.RoundEdges);
  Styler.SetDragGripStyle(s.DragGripStyle);
  Styler.SetBevel(s.Bevel);
  Styler.SetUseBevel(s.UseBevel);
  ApplyGroup(*Styler.GroupAppearance(), Style, s);
  ApplyTabs(*Styler.TabAppearance(), Style, s);
  SetGradient(*Styler.ColorHot(), s.ColorHot, s.ColorHotTo, TGradientDirection::gdVertical, 64);
  Styler.SetBorderColorHot(s.BorderColorHot);
  ApplyPager(Styler, Style, s);
}

// Sets the hot, down and checked faces with their mirrors, plus the borders of the hot and down
// states; the checked border is not touched.
void Apply2003GlowStates(TGlowButtonAppearance& Glow) {
  Glow.SetColorHot(RGB(255, 253, 235));
  Glow.SetColorHotTo(RGB(255, 236, 172));
  Glow.SetColorMirrorHot(RGB(255, 218, 89));
  Glow.SetColorMirrorHotTo(RGB(255, 233, 164));
  Glow.SetBorderColorHot(RGB(219, 206, 153));
  Glow.SetColorDown(RGB(241, 175, 118));
  Glow.SetColorDownTo(RGB(243, 144, 65));
  Glow.SetColorMirrorDown(RGB(241, 114, 14));
  Glow.SetColorMirrorDownTo(RGB(253, 159, 76));
  Glow.SetBorderColorDown(RGB(123, 102, 69));
  Glow.SetColorChecked(RGB(251, 219, 181));
  Glow.SetColorCheckedTo(RGB(254, 199, 120));
  Glow.SetColorMirrorChecked(RGB(253, 235, 159));
  Glow.SetColorMirrorCheckedTo(RGB(254, 180, 86));
}
