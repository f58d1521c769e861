// The toolbar on a ribbon page: its place in the page's row of toolbars,
// the colours it takes from its tab's group while the page is active, the
// pager's option pictures, and the caption hot fade that blends its colours
// in and out as the pointer comes and goes.

#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"
#include "framework/core/TypInfo.h"

namespace {

// The page the toolbar lies on; for the expanded copy in a compact window,
// the page of the toolbar it stands for.
const TOxPage* PageOf(const TOxCustomToolBar* ToolBar) {
  if (ToolBar->StandsFor() && ToolBar->InCompactWindow()) ToolBar = ToolBar->StandsFor();
  return dynamic_cast<const TOxPage*>(ToolBar->Parent());
}

}  // namespace

// ---------------------------------------------------------------------------
// The place in the row

int TOxCustomToolBar::ToolBarIndex() const {
  const auto* page = dynamic_cast<const TOxPage*>(Parent());
  return page ? page->IndexOfToolBar(this) : -1;
}

void TOxCustomToolBar::SetToolBarIndex(int Value) {
  if (auto* page = dynamic_cast<TOxPage*>(Parent())) page->MoveToolBar(this, Value);
}

void TOxCustomToolBar::ArrangePage() {
  if (IsFloating()) return;
  if (auto* page = dynamic_cast<TOxPage*>(Parent())) page->ArrangeToolBars();
}

void TOxCustomToolBar::LeavePage() {
  if (auto* page = dynamic_cast<TOxPage*>(Parent())) page->RemoveToolBar(this);
}

// ---------------------------------------------------------------------------
// Colours and pictures

TToolBarLook TOxCustomToolBar::PaintLook() const {
  const TCustomOxToolBarStyler* styler = CurrentStyler();
  const TOxPage* page = PageOf(this);
  const TTabGroupItem* group = page ? page->ActiveTabGroup() : nullptr;
  if (!group)
    return TToolBarLook{styler->CaptionAppearance(), styler->Color(), styler->ColorHot(), styler->BorderColor(),
                        styler->BorderColorHot()};
  const TGroupAppearance* look = group->AppearanceFor(styler->GroupAppearance());
  const TToolBarAppearance* body = look->ToolBarAppearance();
  return TToolBarLook{look->CaptionAppearance(), body->Color(), body->ColorHot(), body->BorderColor(),
                      body->BorderColorHot()};
}

TGDIPPicture* TOxCustomToolBar::IndicatorPicture() const {
  const auto* page = dynamic_cast<const TOxPage*>(Parent());
  const TOxToolBarPager* pager = FParentOptionPicture && page ? page->Pager() : nullptr;
  TGDIPPicture* enabled = pager ? pager->OptionPicture() : FOptionPicture.Get();
  TGDIPPicture* disabled = pager ? pager->OptionDisabledPicture() : FOptionDisabledPicture.Get();
  return Enabled() || disabled->Empty() ? enabled : disabled;
}

// ---------------------------------------------------------------------------
// The caption hot fade

bool TOxCustomToolBar::Blends(TColor HotColor) const { return FCaptionFadeTimer && HotColor != clNone && !HotByFocus(); }

// Only toolbars on a page or in a compact window fade; the others turn hot
// at once.
void TOxCustomToolBar::RunCaptionFade(int Step) {
  if (IsDesigning() || !(OnRibbonPage() || InCompactWindow())) return;
  FCaptionFadeStep = Step;
  if (FCaptionFadeTimer) return;
  FCaptionFadeTimer = std::make_unique<TTimer>(nullptr);
  FCaptionFadeTimer->SetInterval(GlowFadeInterval);
  FCaptionFadeTimer->SetOnTimer([this](TObject*) { CaptionFadeTick(); });
}

// Every tick repaints, besides the toolbar, what shows its colours through:
// the glow buttons (also those in containers), the containers and the
// controls that can be transparent.
void TOxCustomToolBar::CaptionFadeTick() {
  FCaptionFadePercent += FCaptionFadeStep;
  const bool rising = FCaptionFadeStep > 0;
  if ((rising && FCaptionFadePercent > 100) || (!rising && FCaptionFadePercent < 0) ||
      PaintLook().ColorHot->Color() == clNone) {
    FCaptionFadeTimer.reset();
    return;
  }
  InvalidateWithGlowButtons();
  for (TControl* item : FItems)
    if (GetPropInfo(item, "Transparent")) item->Invalidate();
}
