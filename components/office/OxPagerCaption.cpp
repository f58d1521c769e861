// The pager's caption bar: its face and text, the close, minimize and
// maximize buttons acting on the parent form, the double click that
// maximizes, and the buttons of a maximized MDI child at the right end of
// the tab row.

#include <algorithm>

#include "components/office/OxGlowButton.h"
#include "components/office/OxGlowPaint.h"
#include "components/office/OxPage.h"
#include "components/office/OxPager.h"
#include "components/office/OxPaintUtils.h"
#include "components/office/OxTextPaint.h"
#include "components/office/OxVistaButtons.h"

namespace {

constexpr int CaptionButtonSize = 16;
constexpr int CaptionButtonGap = 2;
constexpr int CaptionButtonsRight = 6;
constexpr int CaptionButtonsBottom = 4;
constexpr int GlyphSize = 14;
constexpr int CloseCrossSize = 7;
// Glyph list images.
constexpr int CloseGlyph = 0, MaximizeGlyph = 1, MinimizeGlyph = 2;

TWindowState Toggled(TWindowState State) {
  return State == TWindowState::wsNormal ? TWindowState::wsMaximized : TWindowState::wsNormal;
}

}  // namespace

// ---------------------------------------------------------------------------
// Caption bar

void TOxToolBarPager::PaintCaptionBar(TCanvas* Canvas) {
  if (!FCaption->Visible()) return;
  const TVistaTextBackground& look = *FCurrentStyler->PagerCaption();
  const int w = Width(), h = FCaption->Height();
  TBitmap bar;
  bar.SetSize(w, h);
  TGlowFace face{look.Color(),  look.ColorTo(),  look.ColorMirror(),   look.ColorMirrorTo(),
                 look.BorderColor(), look.Gradient(), look.GradientMirror()};
  face.Rounded = false;
  // One pixel taller, so that the bottom border falls outside.
  DrawGlowFaceText(bar.Canvas(), TRect{0, 0, w, h + 1}, face, Font(), "");
  TRect text{FCaption->Indent(), 0, w - FCaption->RightReserve(), h};
  int quickAccessEnd = -1;
  if (FQuickAccessControl)
    quickAccessEnd = text.Left = GetQuickAccessToolBarRect().Left + FQuickAccessControl->Width();
  // With tab groups the text starts after the rightmost header instead,
  // whatever the indent, though never under the quick access toolbar.
  int groupsRight = -1;
  for (int g = 0; g < FTabGroups->Count(); ++g) {
    const TRect group = GetTabGroupRect(g);
    if (group.Left >= 0 || group.Right >= 0) groupsRight = std::max(groupsRight, group.Right);
  }
  if (groupsRight >= 0) text.Left = std::max(groupsRight, quickAccessEnd);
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
  if (Value == FCaptionButtons) return;
  FCaptionButtons = Value;
  UpdateCaptionButtons(true);
  Invalidate();
}

TOxGlowButton* TOxToolBarPager::CaptionButton(TCaptionButton Which) const {
  switch (Which) {
    case TCaptionButton::cbClose: return FCloseButton;
    case TCaptionButton::cbMinimize: return FMinButton;
    default: return FMaxButton;
  }
}

TOxGlowButton* TOxToolBarPager::MakeGlowButton(TNotifyEvent OnClick) {
  auto* button = new TOxGlowButton(this);
  button->SetParent(this);
  button->SetTransparent(true);
  button->SetBounds(0, 0, CaptionButtonSize, CaptionButtonSize);
  button->OnClick = std::move(OnClick);
  return button;
}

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

void TOxToolBarPager::UpdateCaptionButtons(bool RebuildGlyphs) {
  if (!FCaption->Visible() || FCaptionButtons.Empty()) {
    if (FCloseButton) FCaption->SetRightReserve(FSavedRightReserve);
    for (TWeakRef<TOxGlowButton>* button : {&FCloseButton, &FMinButton, &FMaxButton}) {
      delete *button;
      *button = nullptr;
    }
    return;
  }
  if (!FCloseButton) {
    FSavedRightReserve = FCaption->RightReserve();
    FCloseButton = MakeGlowButton([this](TObject* Sender) { CloseButtonClick(Sender); });
  }
  if (!FMaxButton) FMaxButton = MakeGlowButton([this](TObject* Sender) { MaxButtonClick(Sender); });
  if (!FMinButton) FMinButton = MakeGlowButton([this](TObject* Sender) { MinButtonClick(Sender); });
  RestyleGlowButtons();
  const int top = FCaption->Height() - CaptionButtonSize - CaptionButtonsBottom;
  const int closeLeft = Width() - CaptionButtonSize - CaptionButtonsRight;
  const int maxLeft = closeLeft - CaptionButtonSize - CaptionButtonGap;
  const int minLeft = maxLeft - CaptionButtonSize - CaptionButtonGap;
  FCloseButton->SetBounds(closeLeft, top, CaptionButtonSize, CaptionButtonSize);
  FMaxButton->SetBounds(maxLeft, top, CaptionButtonSize, CaptionButtonSize);
  FMinButton->SetBounds(minLeft, top, CaptionButtonSize, CaptionButtonSize);
  FCaption->SetRightReserve(std::max(FCaption->RightReserve(), Width() - minLeft));
  if (RebuildGlyphs) {
    const TCustomForm* form = ParentForm();
    const bool restore = form && form->WindowState() != TWindowState::wsNormal;
    FillGlyphList(FCaptionGlyphs, form != nullptr, restore);
    for (TOxGlowButton* button : {FCloseButton, FMaxButton, FMinButton}) button->SetImages(FCaptionGlyphs);
    FCloseButton->SetImageIndex(CloseGlyph);
    FMaxButton->SetImageIndex(form ? MaximizeGlyph : -1);
    FMinButton->SetImageIndex(form ? MinimizeGlyph : MaximizeGlyph);
  }
  FCloseButton->SetEnabled(FCaptionButtons.Contains(TCaptionButton::cbClose));
  FMinButton->SetEnabled(FCaptionButtons.Contains(TCaptionButton::cbMinimize));
  FMaxButton->SetEnabled(FCaptionButtons.Contains(TCaptionButton::cbMaximize));
  for (TOxGlowButton* button : {FCloseButton, FMaxButton, FMinButton}) {
    button->Show();
    button->BringToFront();
  }
}

TRect TOxToolBarPager::GetCaptionButtonsRect() const {
  if (!FCaption->Visible() || FCaptionButtons.Empty() || !FCloseButton) return TRect{-1, -1, -1, -1};
  return {FMinButton->Left(), FMaxButton->Top(), FCloseButton->Left() + FCloseButton->Width(),
          FMaxButton->Top() + FMaxButton->Height()};
}

void TOxToolBarPager::RestyleGlowButtons() {
  const TGlowButtonAppearance* look = FCurrentStyler->GlowButtonAppearance();
  for (TOxGlowButton* button : {FCloseButton, FMinButton, FMaxButton, FMDIMinButton, FMDIRestoreButton, FMDICloseButton})
    if (button) button->SetAppearance(look);
  for (TOxPageScrollButton* button : {FLeftScroller, FRightScroller})
    if (button) button->SetAppearance(look);
}

void TOxToolBarPager::CloseButtonClick(TObject* Sender) {
  if (OnCloseButtonClick) return Fire(OnCloseButtonClick, Sender);
  if (TCustomForm* form = ParentForm()) form->Close();
}

void TOxToolBarPager::MinButtonClick(TObject* Sender) {
  if (OnMinButtonClick) return Fire(OnMinButtonClick, Sender);
  Application->Minimize();
}

void TOxToolBarPager::MaxButtonClick(TObject* Sender) {
  if (OnMaxButtonClick) return Fire(OnMaxButtonClick, Sender);
  ToggleMaximized();
}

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
  TCustomControl::WMLButtonDblClk(Message);
  if (!alive) return;
  const TPoint p{LoWord(Message.LParam), HiWord(Message.LParam)};
  if (PtInRect(GetCaptionRect(), p) && FCaptionButtons.Contains(TCaptionButton::cbMaximize)) ToggleMaximized();
}

// ---------------------------------------------------------------------------
// MDI buttons

void TOxToolBarPager::SetAutoMDIButtons(bool Value) {
  if (Value == FAutoMDIButtons) return;
  FAutoMDIButtons = Value;
  if (Designing() || IsLoading()) return;
  if (!Value) {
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
  if (maximized == FMDIChildMaximized) return;
  FMDIChildMaximized = maximized;
  UpdateMDIButtons(true);
}

void TOxToolBarPager::UpdateMDIButtons(bool RebuildGlyphs) {
  if (Designing()) return;
  const TCustomForm* form = ParentForm();
  const TCustomForm* child = ActiveMDIChild();
  const bool shown = FMDIChildMaximized && FAutoMDIButtons && form && !form->BorderIcons().Empty() &&
                     (!child || child->WindowState() == TWindowState::wsMaximized);
  if (!shown) {
    for (TOxGlowButton* button : {FMDIMinButton, FMDIRestoreButton, FMDICloseButton})
      if (button) button->Hide();
    return;
  }
  if (!FMDIMinButton) FMDIMinButton = MakeGlowButton([this](TObject*) { MDIMinimizeClick(); });
  if (!FMDIRestoreButton) FMDIRestoreButton = MakeGlowButton([this](TObject*) { MDIRestoreClick(); });
  if (!FMDICloseButton) FMDICloseButton = MakeGlowButton([this](TObject*) { MDICloseClick(); });
  RestyleGlowButtons();
  const TRect area = GetTabsAreaRect();
  const int size = PagerMetrics::MDIButtonSize, gap = PagerMetrics::MDIButtonSpacing;
  const int left = area.Right + 2;
  const int top = area.Top + (area.Height() - size) / 2 - 4;
  FMDIMinButton->SetBounds(left, top, size, size);
  FMDIRestoreButton->SetBounds(left + size + gap, top, size, size);
  FMDICloseButton->SetBounds(left + 2 * (size + gap), top, size, size);
  if (RebuildGlyphs) {
    FillGlyphList(FMDIGlyphs, true, true);
    for (TOxGlowButton* button : {FMDIMinButton, FMDIRestoreButton, FMDICloseButton}) button->SetImages(FMDIGlyphs);
    FMDICloseButton->SetImageIndex(CloseGlyph);
    FMDIRestoreButton->SetImageIndex(MaximizeGlyph);
    FMDIMinButton->SetImageIndex(MinimizeGlyph);
  }
  const TBorderIcons icons = child ? child->BorderIcons() : TBorderIcons{};
  FMDICloseButton->SetEnabled(icons.Contains(TBorderIcon::biSystemMenu));
  FMDIMinButton->SetEnabled(icons.Contains(TBorderIcon::biMinimize));
  FMDIRestoreButton->SetEnabled(icons.Contains(TBorderIcon::biMaximize));
  for (TOxGlowButton* button : {FMDIMinButton, FMDIRestoreButton, FMDICloseButton}) {
    button->Show();
    button->BringToFront();
  }
}

TCustomForm* TOxToolBarPager::MaximizedMDIChild() const {
  TCustomForm* child = ActiveMDIChild();
  if (!child || !FAutoMDIButtons || !FMDIChildMaximized || child->WindowState() != TWindowState::wsMaximized)
    return nullptr;
  return child;
}

// The child's handlers may free the pager.
void TOxToolBarPager::MDICloseClick() {
  const TLiveGuard alive(this);
  if (TCustomForm* child = MaximizedMDIChild()) child->Close();
  if (alive) UpdateMDIButtons(false);
}

void TOxToolBarPager::MDIRestoreClick() {
  const TLiveGuard alive(this);
  TCustomForm* child = MaximizedMDIChild();
  if (child && child->BorderIcons().Contains(TBorderIcon::biMaximize)) child->SetWindowState(TWindowState::wsNormal);
  if (alive) UpdateMDIButtons(false);
}

void TOxToolBarPager::MDIMinimizeClick() {
  const TLiveGuard alive(this);
  TCustomForm* child = MaximizedMDIChild();
  if (child && child->BorderIcons().Contains(TBorderIcon::biMinimize)) child->SetWindowState(TWindowState::wsMinimized);
  if (alive) UpdateMDIButtons(false);
}
