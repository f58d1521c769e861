// The pager's caption bar: its face and text, the close, minimize and
// maximize buttons acting on the parent form, the double click that
// maximizes, and the buttons of a maximized MDI child at the right end of
// the tab row.

#include <algorithm>
#include <utility>
#include <vector>

#include "components/office/OxGlowButton.h"
#include "components/office/OxGlowPaint.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxTextPaint.h"
#include "components/office/OxVistaButtons.h"
#include "framework/core/LiveSteps.h"

namespace {

constexpr int CaptionButtonSize = 16;
constexpr int CaptionButtonGap = 2;
constexpr int CaptionButtonsRight = 6;
constexpr int CaptionButtonsBottom = 4;
constexpr int GlyphSize = 14;
constexpr int CloseCrossSize = 7;
// Glyph list images.
constexpr int CloseGlyph = 0, MaximizeGlyph = 1, MinimizeGlyph = 2;

// Any state other than wsNormal, whether maximized or minimized, toggles back to wsNormal; only
// wsNormal goes to wsMaximized.
TWindowState Toggled(TWindowState State) {
  return State == TWindowState::wsNormal ? TWindowState::wsMaximized : TWindowState::wsNormal;
}

}  // namespace

// ---------------------------------------------------------------------------
// Caption bar

void TOxToolBarPager::PaintCaptionBar(TCanvas* Canvas) {
  // A hidden caption paints nothing.
  if (!FCaption->Visible()) return;
  const TVistaTextBackground& look = *FCurrentStyler->PagerCaption();
  const int w = Width(), h = FCaption->Height();
  // The whole bar is painted into this bitmap first, and the bitmap is then drawn onto the canvas
  // in one step.
  TBitmap bar;
  bar.SetSize(w, h);
  TGlowFace face{look.Color(),  look.ColorTo(),  look.ColorMirror(),   look.ColorMirrorTo(),
                 look.BorderColor(), look.Gradient(), look.GradientMirror()};
  face.Rounded = false;
  // One pixel taller, so that the bottom border falls outside.
  DrawGlowFaceText(bar.Canvas(), TRect{0, 0, w, h + 1}, face, Font(), "");
  // The text runs from the indent to the right reserve. PlaceCaptionButtons widens that reserve to
  // cover the caption buttons, so the text stops short of them.
  TRect text{FCaption->Indent(), 0, w - FCaption->RightReserve(), h};
  int quickAccessEnd = -1;
  // With a quick access toolbar, the text starts at its right edge. quickAccessEnd keeps that edge
  // so the tab group case below can respect it.
  if (FQuickAccessControl)
    quickAccessEnd = text.Left = GetQuickAccessToolBarRect().Left + FQuickAccessControl->Width();
  // With tab groups the text starts after the rightmost header instead,
  // whatever the indent, though never under the quick access toolbar.
  int groupsRight = -1;
  // A group whose rect has both Left and Right negative is skipped. For groups ending at 300 and
  // 420 and a quick access end of 380, the text starts at max(420, 380) = 420.
  for (int g = 0; g < FTabGroups->Count(); ++g) {
    const TRect group = GetTabGroupRect(g);
    if (group.Left >= 0 || group.Right >= 0) groupsRight = std::max(groupsRight, group.Right);
  }
  if (groupsRight >= 0) text.Left = std::max(groupsRight, quickAccessEnd);
  // Nothing is drawn for an empty caption or when the text area has no width left.
  if (!FCaption->Caption().empty() && text.Right > text.Left) {
    TFont font;
    font.Assign(look.Font());
    font.SetColor(look.TextColor());
    TRect measured;
    DrawAntiAliasText(bar.Canvas(), TTextAlign::taLeft, MakeRect(text.Left, text.Top, text.Width(), text.Height()),
                      measured, FAntiAlias, true, Enabled(), &font, FCaption->Caption());
  }
  Canvas->Draw(0, 0, &bar);
}

// ---------------------------------------------------------------------------
// Caption buttons

void TOxToolBarPager::SetCaptionButtons(TCaptionButtons Value) {
  // Setting the same value rebuilds and repaints nothing.
  if (Value == FCaptionButtons) return;
  FCaptionButtons = Value;
  const TLiveGuard alive(this);  // the buttons' handlers may free the pager
  UpdateCaptionButtons(true);
  if (alive) Invalidate();
}

// Any value other than cbClose or cbMinimize maps to the maximize button.
TOxGlowButton* TOxToolBarPager::CaptionButton(TCaptionButton Which) const {
  switch (Which) {
    case TCaptionButton::cbClose: return FCloseButton;
    case TCaptionButton::cbMinimize: return FMinButton;
    default: return FMaxButton;
  }
}

// Returns true at once when the slot already holds a button. Returns false when giving the new
// button its parent freed the pager or the button, and callers then stop.
bool TOxToolBarPager::MakeGlowButton(TWeakRef<TOxGlowButton>& Slot, TNotifyEvent OnClick) {
  if (Slot) return true;
  auto* button = new TOxGlowButton(this);
  button->SetTransparent(true);
  button->SetBounds(0, 0, CaptionButtonSize, CaptionButtonSize);
  button->OnClick = std::move(OnClick);
  Slot = button;
  // Taking the button reaches the pager's window procedure: its handler may
  // free the button or the pager (Slot with it).
  const TLiveGuard alive(this), buttonAlive(button);
  button->SetParent(this);
  return alive && buttonAlive;
}

// The list is made once and reused. Each call clears it and redraws every glyph in the styler's
// current caption text color, in the order close, then maximize or restore, then minimize.
void TOxToolBarPager::FillGlyphList(TWeakRef<TImageList>& List, bool WithMaximizeGlyph, bool Restore) {
  if (!List) {
    List = new TImageList(this);
    List->SetWidth(GlyphSize);
    List->SetHeight(GlyphSize);
    List->SetDrawingStyle(dsTransparent);
    List->SetMasked(true);
  }
  List->Clear();
  const TColor color = FCurrentStyler->PagerCaption()->TextColor();
  const TRect r{0, 0, GlyphSize, GlyphSize};
  // Each glyph is drawn on a fuchsia ground, and AddMasked makes that fuchsia transparent.
  const auto add = [&](const std::function<void(TCanvas*)>& Draw) {
    TBitmap glyph;
    glyph.SetSize(GlyphSize, GlyphSize);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(r);
    Draw(glyph.Canvas());
    List->AddMasked(&glyph, clFuchsia);
  };
  add([&](TCanvas* C) { DrawCloseGlyph(C, r, color, CloseCrossSize); });
  if (WithMaximizeGlyph)
    add([&](TCanvas* C) { Restore ? DrawRestoreGlyph(C, r, color) : DrawMaximizeGlyph(C, r, color); });
  add([&](TCanvas* C) { DrawMinimizeGlyph(C, r, color); });
}

// The order close, maximize, minimize is the order in which per-button work is done.
std::vector<TOxGlowButton*> TOxToolBarPager::CaptionButtonList() const {
  return {FCloseButton, FMaxButton, FMinButton};
}

std::vector<TOxGlowButton*> TOxToolBarPager::MDIButtonList() const {
  return {FMDIMinButton, FMDIRestoreButton, FMDICloseButton};
}

// Each button made, placed, given its glyphs, enabled, shown or freed
// reaches its handlers and window procedure, and the pager's: they may free
// a button or the pager, which ends the work (a button gone is left out).
void TOxToolBarPager::UpdateCaptionButtons(bool RebuildGlyphs) {
  // With the caption hidden or no buttons wanted, the buttons are freed and the saved reserve is
  // put back.
  if (!FCaption->Visible() || FCaptionButtons.Empty()) return FreeCaptionButtons();
  // The reserve is saved once, before PlaceCaptionButtons widens it, so FreeCaptionButtons can
  // restore the original value.
  if (!FSavedRightReserve) FSavedRightReserve = FCaption->RightReserve();
  // Short-circuit: creation stops at the first button whose making freed the pager or a button.
  if (!MakeGlowButton(FCloseButton, [this](TObject* Sender) { CloseButtonClick(Sender); }) ||
      !MakeGlowButton(FMaxButton, [this](TObject* Sender) { MaxButtonClick(Sender); }) ||
      !MakeGlowButton(FMinButton, [this](TObject* Sender) { MinButtonClick(Sender); }))
    return;
  // The steps run in order: restyle, place, glyphs, enable, show. Running stops once the pager is
  // gone.
  StepsWhileAlive(
      this, {[this] { RestyleGlowButtons(); }, [this] { PlaceCaptionButtons(); },
             [this, RebuildGlyphs] {
               if (RebuildGlyphs) GiveCaptionGlyphs();
             },
             [this] {
               // All three buttons exist, but only the kinds in FCaptionButtons are enabled; the
               // others stay shown, disabled.
               ForEachLiving(
                   CaptionButtonList(),
                   [this](TOxGlowButton* Button) { Button->SetEnabled(FCaptionButtons.Contains(KindOf(Button))); },
                   this);
             },
             [this] { ShowOnTop(CaptionButtonList()); }});
}

void TOxToolBarPager::FreeCaptionButtons() {
  // std::exchange also clears the saved value, so the next UpdateCaptionButtons saves the reserve
  // afresh.
  if (FSavedRightReserve) FCaption->SetRightReserve(*std::exchange(FSavedRightReserve, std::nullopt));
  ForEachLiving(
      CaptionButtonList(), [](TOxGlowButton* Button) { delete Button; }, this);
}

TCaptionButton TOxToolBarPager::KindOf(const TOxGlowButton* Button) const {
  if (Button == FCloseButton) return TCaptionButton::cbClose;
  return Button == FMinButton ? TCaptionButton::cbMinimize : TCaptionButton::cbMaximize;
}

void TOxToolBarPager::PlaceCaptionButtons() {
  // With a caption 30 high and a width of 500: top = 30-16-4 = 10, closeLeft = 500-16-6 = 478,
  // maxLeft = 478-16-2 = 460, minLeft = 460-16-2 = 442.
  const int top = FCaption->Height() - CaptionButtonSize - CaptionButtonsBottom;
  const int closeLeft = Width() - CaptionButtonSize - CaptionButtonsRight;
  const int maxLeft = closeLeft - CaptionButtonSize - CaptionButtonGap;
  const int minLeft = maxLeft - CaptionButtonSize - CaptionButtonGap;
  // Continuing the example, the reserve becomes at least 500-442 = 58. std::max keeps any larger
  // reserve already set, so the reserve only grows here.
  FCaption->SetRightReserve(std::max(FCaption->RightReserve(), Width() - minLeft));
  const auto leftOf = [&](TCaptionButton Button) {
    if (Button == TCaptionButton::cbClose) return closeLeft;
    return Button == TCaptionButton::cbMaximize ? maxLeft : minLeft;
  };
  ForEachLiving(
      CaptionButtonList(),
      [&](TOxGlowButton* Button) {
        Button->SetBounds(leftOf(KindOf(Button)), top, CaptionButtonSize, CaptionButtonSize);
      },
      this);
}

void TOxToolBarPager::GiveCaptionGlyphs() {
  const TCustomForm* form = ParentForm();
  // A minimized or maximized form both count as restorable, so the maximize button shows the
  // restore glyph.
  const bool restore = form && form->WindowState() != TWindowState::wsNormal;
  // Without a parent form the list holds no maximize glyph: close sits at index 0 and minimize at
  // index 1.
  FillGlyphList(FCaptionGlyphs, form != nullptr, restore);
  const auto glyphOf = [form](TCaptionButton Button) {
    if (Button == TCaptionButton::cbClose) return CloseGlyph;
    // -1 leaves the maximize button with no image when there is no form.
    if (Button == TCaptionButton::cbMaximize) return form ? MaximizeGlyph : -1;
    // Without a form, the minimize glyph sits at index 1, which is the value of MaximizeGlyph.
    return form ? MinimizeGlyph : MaximizeGlyph;
  };
  ForEachLiving(
      CaptionButtonList(),
      [this, &glyphOf](TOxGlowButton* Button) {
        // SetImages may free the button, so the index is set only if it survived.
        const TLiveGuard alive(Button);
        Button->SetImages(FCaptionGlyphs);
        if (alive) Button->SetImageIndex(glyphOf(KindOf(Button)));
      },
      this);
}

void TOxToolBarPager::ShowOnTop(const std::vector<TOxGlowButton*>& Buttons) {
  ForEachLiving(
      Buttons,
      [](TOxGlowButton* Button) {
        const TLiveGuard alive(Button);
        Button->Show();
        // Bringing the button to front keeps it above the pager's other children.
        if (alive) Button->BringToFront();
      },
      this);
}

// None while a button a handler freed waits to be made anew.
TRect TOxToolBarPager::GetCaptionButtonsRect() const {
  // All -1 when the caption is hidden, no buttons are wanted, or any of the three buttons is
  // missing.
  if (!FCaption->Visible() || FCaptionButtons.Empty() || !FCloseButton || !FMaxButton || !FMinButton)
    return TRect{-1, -1, -1, -1};
  // Spans from the minimize button's left to the close button's right. Top and height are taken
  // from the maximize button.
  return {FMinButton->Left(), FMaxButton->Top(), FCloseButton->Left() + FCloseButton->Width(),
          FMaxButton->Top() + FMaxButton->Height()};
}

// The look is read again for each button: a handler may free the styler
// on the way.
void TOxToolBarPager::RestyleGlowButtons() {
  std::vector<TOxGlowButton*> buttons = CaptionButtonList();
  // The MDI buttons share the same glow appearance, so they are restyled here as well.
  for (TOxGlowButton* button : MDIButtonList()) buttons.push_back(button);
  ForEachLiving(
      buttons, [this](TOxGlowButton* Button) { Button->SetAppearance(FCurrentStyler->GlowButtonAppearance()); }, this);
  // The page scroll buttons take the same appearance.
  ForEachLiving(
      std::vector<TOxPageScrollButton*>{FLeftScroller, FRightScroller},
      [this](TOxPageScrollButton* Button) { Button->SetAppearance(FCurrentStyler->GlowButtonAppearance()); }, this);
}

void TOxToolBarPager::CloseButtonClick(TObject* Sender) {
  // An assigned handler replaces the default behaviour, which closes the parent form if there is
  // one.
  if (OnCloseButtonClick) return Fire(OnCloseButtonClick, Sender);
  if (TCustomForm* form = ParentForm()) form->Close();
}

void TOxToolBarPager::MinButtonClick(TObject* Sender) {
  if (OnMinButtonClick) return Fire(OnMinButtonClick, Sender);
  // This minimizes the whole application, not only the parent form.
  Application->Minimize();
}

void TOxToolBarPager::MaxButtonClick(TObject* Sender) {
  if (OnMaxButtonClick) return Fire(OnMaxButtonClick, Sender);
  ToggleMaximized();
}

// With no parent form nothing happens. After the change the glyphs are rebuilt so the maximize
// button shows maximize or restore to match.
void TOxToolBarPager::ToggleMaximized() {
  TCustomForm* form = ParentForm();
  if (!form) return;
  // The form's handlers may free the pager.
  const TLiveGuard alive(this);
  form->SetWindowState(Toggled(form->WindowState()));
  if (alive) UpdateCaptionButtons(true);
}

void TOxToolBarPager::WMLButtonDblClk(TMessage& Message) {
  const TLiveGuard alive(this);
  // The base handler runs first and may free the pager.
  TCustomControl::WMLButtonDblClk(Message);
  if (!alive) return;
  // The click point comes from the low and high words of LParam.
  const TPoint p{LoWord(Message.LParam), HiWord(Message.LParam)};
  // Only a double click inside the caption rect toggles, and only while cbMaximize is among the
  // wanted caption buttons.
  if (PtInRect(GetCaptionRect(), p) && FCaptionButtons.Contains(TCaptionButton::cbMaximize)) ToggleMaximized();
}

// ---------------------------------------------------------------------------
// MDI buttons

void TOxToolBarPager::SetAutoMDIButtons(bool Value) {
  if (Value == FAutoMDIButtons) return;
  FAutoMDIButtons = Value;
  // While designing or loading, only the flag is stored.
  if (Designing() || IsLoading()) return;
  if (!Value) {
    // Turning the feature off clears the maximized flag, so UpdateMDIButtons below hides the
    // buttons.
    FMDIChildMaximized = false;
    Invalidate();
  }
  UpdateMDIButtons(true);
}

TCustomForm* TOxToolBarPager::ActiveMDIChild() const {
  const TCustomForm* form = ParentForm();
  return form ? form->ActiveMDIChild() : nullptr;
}

void TOxToolBarPager::CheckMDIState() {
  if (!FAutoMDIButtons) return;
  const TCustomForm* child = ActiveMDIChild();
  const bool maximized = child && child->WindowState() == TWindowState::wsMaximized;
  // The buttons are updated only when the child's maximized state actually changes.
  if (maximized == FMDIChildMaximized) return;
  FMDIChildMaximized = maximized;
  UpdateMDIButtons(true);
}

// The buttons made, placed, given their glyphs, enabled, shown or hidden
// reach their handlers and window procedures, and the pager's: they may
// free a button, the pager or the child, which ends the work (a button gone
// is left out).
void TOxToolBarPager::UpdateMDIButtons(bool RebuildGlyphs) {
  if (Designing()) return;
  const TCustomForm* form = ParentForm();
  const TCustomForm* child = ActiveMDIChild();
  // Shown only with the flag and the feature on, a parent form with some border icons, and an
  // active child that is either absent or maximized. Otherwise the buttons are hidden, not freed.
  const bool shown = FMDIChildMaximized && FAutoMDIButtons && form && !form->BorderIcons().Empty() &&
                     (!child || child->WindowState() == TWindowState::wsMaximized);
  if (!shown)
    return ForEachLiving(
        MDIButtonList(), [](TOxGlowButton* Button) { Button->Hide(); }, this);
  // Buttons are made in the order minimize, restore, close, matching MDIButtonList.
  if (!MakeGlowButton(FMDIMinButton, [this](TObject*) { MDIMinimizeClick(); }) ||
      !MakeGlowButton(FMDIRestoreButton, [this](TObject*) { MDIRestoreClick(); }) ||
      !MakeGlowButton(FMDICloseButton, [this](TObject*) { MDICloseClick(); }))
    return;
  // The same ordered steps as for the caption buttons, stopping once the pager is gone.
  StepsWhileAlive(this, {[this] { RestyleGlowButtons(); }, [this] { PlaceMDIButtons(); },
                         [this, RebuildGlyphs] {
                           if (RebuildGlyphs) GiveMDIGlyphs();
                         },
                         [this] { EnableMDIButtons(); }, [this] { ShowOnTop(MDIButtonList()); }});
}

void TOxToolBarPager::PlaceMDIButtons() {
  const TRect area = GetTabsAreaRect();
  const int size = PagerMetrics::MDIButtonSize, gap = PagerMetrics::MDIButtonSpacing;
  // Centered in the tabs area and raised by 4. For an area top of 20, height 40 and size 16: 20 +
  // 12 - 4 = 28.
  const int top = area.Top + (area.Height() - size) / 2 - 4;
  const std::vector<TOxGlowButton*> buttons = MDIButtonList();
  ForEachLiving(
      buttons,
      [&](TOxGlowButton* Button) {
        // The slot is the button's position in MDIButtonList: minimize 0, restore 1, close 2. With
        // size 16 and gap 2 their lefts are Right+2, Right+20 and Right+38.
        const int slot = static_cast<int>(std::find(buttons.begin(), buttons.end(), Button) - buttons.begin());
        Button->SetBounds(area.Right + 2 + slot * (size + gap), top, size, size);
      },
      this);
}

void TOxToolBarPager::GiveMDIGlyphs() {
  // Filled with the restore glyph, so index 1 draws restore.
  FillGlyphList(FMDIGlyphs, true, true);
  ForEachLiving(
      MDIButtonList(),
      [this](TOxGlowButton* Button) {
        const TLiveGuard alive(Button);
        Button->SetImages(FMDIGlyphs);
        if (!alive) return;
        if (Button == FMDICloseButton)
          Button->SetImageIndex(CloseGlyph);
        else
          Button->SetImageIndex(Button == FMDIRestoreButton ? MaximizeGlyph : MinimizeGlyph);
      },
      this);
}

void TOxToolBarPager::EnableMDIButtons() {
  const TCustomForm* child = ActiveMDIChild();
  // With no active child the icon set is empty and all three buttons are disabled.
  const TBorderIcons icons = child ? child->BorderIcons() : TBorderIcons{};
  ForEachLiving(
      MDIButtonList(),
      [this, icons](TOxGlowButton* Button) {
        if (Button == FMDICloseButton)
          Button->SetEnabled(icons.Contains(TBorderIcon::biSystemMenu));
        else if (Button == FMDIMinButton)
          Button->SetEnabled(icons.Contains(TBorderIcon::biMinimize));
        else
          Button->SetEnabled(icons.Contains(TBorderIcon::biMaximize));
      },
      this);
}

TCustomForm* TOxToolBarPager::MaximizedMDIChild() const {
  TCustomForm* child = ActiveMDIChild();
  // A child is returned only while it is active and maximized and both the feature and the flag
  // are on.
  if (!child || !FAutoMDIButtons || !FMDIChildMaximized || child->WindowState() != TWindowState::wsMaximized)
    return nullptr;
  return child;
}

// The child's handlers may free the pager.
void TOxToolBarPager::MDICloseClick() {
  const TLiveGuard alive(this);
  if (TCustomForm* child = MaximizedMDIChild()) child->Close();
  // The buttons are updated without rebuilding their glyphs.
  if (alive) UpdateMDIButtons(false);
}

void TOxToolBarPager::MDIRestoreClick() {
  const TLiveGuard alive(this);
  TCustomForm* child = MaximizedMDIChild();
  // The child is restored only if it allows maximize.
  if (child && child->BorderIcons().Contains(TBorderIcon::biMaximize)) child->SetWindowState(TWindowState::wsNormal);
  if (alive) UpdateMDIButtons(false);
}

void TOxToolBarPager::MDIMinimizeClick() {
  const TLiveGuard alive(this);
  TCustomForm* child = MaximizedMDIChild();
  // The child is minimized only if it allows minimize.
  if (child && child->BorderIcons().Contains(TBorderIcon::biMinimize)) child->SetWindowState(TWindowState::wsMinimized);
  if (alive) UpdateMDIButtons(false);
}
