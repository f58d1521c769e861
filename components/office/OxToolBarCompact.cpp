// The toolbar on a ribbon page: compacted into one drop-down glow button
// whose compact window holds an expanded copy of the toolbar with its
// controls, expanded again when room returns, and the key tips of its glow
// buttons.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "components/office/OxCompactWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/SystemParameters.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Streams.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmaps.h"

namespace {

// The glow buttons among the toolbar's items, each while it and the toolbar
// live: a key tip shown or hidden reaches its window's procedure, whose
// handler may free the button, another, the toolbar or the form.
template <class Action>
void ForEachGlowButton(const TOxCustomToolBar* Bar, const TDbgList<TControl>& Items, Action Act) {
  ForEachLiving(
      Items.Snapshot(),
      [&Act](TControl* Item) {
        if (auto* button = dynamic_cast<TOxCustomGlowButton*>(Item)) Act(button);
      },
      Bar);
}

// Whether the user sees the button's tip: none shows on a button that is
// disabled or hidden, or on a toolbar that is, and a tip that went is gone.
bool KeyTipShows(const TOxCustomGlowButton* Button) {
  const TShortCutHintWindow* tip = Button->ShortCutHintWindow();
  return tip && tip->Visible();
}

bool HasMenuOpen(const TWinControl* Control) {
  for (int i = 0; i < Control->ControlCount(); ++i) {
    const auto* child = dynamic_cast<const TWinControl*>(Control->Controls(i));
    if (!child) continue;
    if (const auto* button = dynamic_cast<const TOxCustomGlowButton*>(child); button && button->MenuOpen()) return true;
    if (HasMenuOpen(child)) return true;
  }
  return false;
}

// In their order, so that the tab order stays as it was.
// Each child keeps its place. A move fires handlers that may free a child,
// or either parent, which ends the moving.
void MoveChildren(TWinControl* From, TWinControl* To, const TControl* Except) {
  std::vector<TControl*> children;
  for (int i = 0; i < From->ControlCount(); ++i)
    if (From->Controls(i) != Except) children.push_back(From->Controls(i));
  const TLiveGuard target(To);
  ForEachLiving(
      children,
      [&](TControl* Child) {
        if (!target) return;
        const TPoint at{Child->Left(), Child->Top()};
        const TLiveGuard child(Child);
        Child->SetParent(To);
        if (child) Child->SetBounds(at.X, at.Y, Child->Width(), Child->Height());
      },
      From);
}

// The list's image drawn on a white ground (which the picture leaves
// transparent) into a 24-bit bitmap the picture loads.
void LoadImageInto(TGDIPPicture* Picture, TCustomImageList* List, int Index) {
  TBitmap image;
  image.SetPixelFormat(pf24bit);
  image.SetSize(List->Width(), List->Height());
  image.Canvas()->Brush()->SetColor(clWhite);
  image.Canvas()->FillRect(TRect{0, 0, List->Width(), List->Height()});
  List->Draw(image.Canvas(), 0, 0, Index);
  TMemoryStream stream;
  image.SaveToStream(&stream);
  Picture->LoadFromStream(&stream);
}

}  // namespace

TCustomOxToolBarStyler* TOxCustomToolBar::PagerStyler() const {
  const auto* page = dynamic_cast<const TOxPage*>(Parent());
  const TOxToolBarPager* pager = page ? page->Pager() : nullptr;
  if (!pager || pager->IsDestroying()) return nullptr;
  return pager->CurrentStyler();
}

int TOxCustomToolBar::GetCompactWidth() const { return OnRibbonPage() ? ToolBarMetrics::CompactWidth : Width(); }

int TOxCustomToolBar::GetExpandedWidth() const {
  return FCompacted && OnRibbonPage() && FExpandedCopy ? FExpandedCopy->Width() : Width();
}

// A handler that a step fires (the toolbar's OnResize, say) may ask again:
// the run in progress takes the last wish when it ends, rather than another
// run starting amid its steps, which would make a second compact button and
// save the switched-off settings as the toolbar's own.
void TOxCustomToolBar::SetCompacted(bool Value) {
  if (!OnRibbonPage() || !FLoaded) return;
  FCompactWish = Value;
  if (FCompactRunning) return;
  const TLiveGuard alive(this);
  FCompactRunning = true;
  const TScopeExit done([this, &alive] {
    if (alive) FCompactRunning = false;
  });
  while (alive && FCompactWish != FCompacted) {
    if (FCompactWish)
      Compact();
    else
      Expand();
  }
}

// Each step may fire the toolbar's OnResize or its controls': a handler may
// free the toolbar, which ends the work, or its compact window.
void TOxCustomToolBar::Compact() {
  FSavedAutoPosition = FAutoPositionControls;
  FSavedAutoSize = AutoSize();
  FSavedAutoArrange = FAutoArrangeButtons;
  StepsWhileAlive(this, {[this] { SetAutoPositionControls(false); }, [this] { SetAutoSize(false); },
                         [this] { SetAutoArrangeButtons(false); }, [this] { MakeCompactWindow(); },
                         [this] {
                           if (FCompactWindow && !FExpandedCopy) MakeExpandedCopy();
                         },
                         [this] {
                           if (FExpandedCopy) MoveChildren(this, FExpandedCopy, FCompactWindow);
                         },
                         [this] {
                           if (FCompactWindow) FCompactWindow->UpdateSize();
                         },
                         [this] { SetBounds(Left(), Top(), GetCompactWidth(), Height()); },
                         [this] { MakeCompactButton(); }, [this] { FCompacted = true; }});
}

void TOxCustomToolBar::MakeCompactWindow() {
  if (FCompactWindow) return;
  auto* window = new TCompactWindow(this);
  FCompactWindow = window;
  window->SetBorderIcons({});
  window->SetBorderStyle(TFormBorderStyle::bsNone);
  window->SetFormStyle(TFormStyle::fsStayOnTop);
  window->SetBounds(0, 0, 30, 30);
  // With its window made now, the copy and the controls moving into it
  // get theirs inside it, not apart from every window.
  window->HandleNeeded();
}

void TOxCustomToolBar::MakeExpandedCopy() {
  auto* copy = new TOxToolBar(FCompactWindow);
  copy->FStandsFor = this;
  copy->SetParent(FCompactWindow);
  if (OnDblClick) copy->OnDblClick = OnDblClick;
  if (OnKeyPress) copy->OnKeyPress = OnKeyPress;
  if (OnKeyDown) copy->OnKeyDown = OnKeyDown;
  if (OnKeyUp) copy->OnKeyUp = OnKeyUp;
  copy->SetToolBarStyler(FToolBarStyler);
  copy->FAutoPositionControls = false;
  copy->SetAutoSize(false);
  copy->SetAutoArrangeButtons(false);
  copy->SetAllowFloating(FAllowFloating);
  copy->SetAutoOptionMenu(FAutoOptionMenu);
  copy->SetCaption(Caption());
  copy->SetCaptionFont(CaptionFont());
  copy->SetCaptionHeight(FCaptionHeight);
  copy->SetCaptionPosition(FCaptionPosition);
  copy->SetCaptionAlignment(FCaptionAlignment);
  copy->SetShowRightHandle(FShowRightHandle);
  copy->SetShowClose(FShowClose);
  copy->SetShowOptionIndicator(FShowOptionIndicator);
  copy->SetEnabled(Enabled());
  copy->SetImages(FImages);
  copy->SetDisabledImages(FDisabledImages);
  copy->SetMenu(FMenu);
  copy->SetShowHint(ShowHint());
  copy->SetBounds(0, 0, Width(), Height());
  copy->SetShowCaption(FShowCaption);
  SetShowCaption(false);
  FExpandedCopy = copy;
  FCompactWindow->SetOxToolBar(copy);
}

void TOxCustomToolBar::MakeCompactButton() {
  auto* button = new TOxGlowButton(this);
  button->SetFocusType(TFocusType::ftNone);
  button->SetPicture(FCompactPicture.Get());
  // An image list proper is lent to the button; any other kind of list
  // draws the image into the button's picture.
  if (FCompactPicture->Empty() && FImages && FCompactImageIndex >= 0) {
    if (dynamic_cast<TImageList*>(FImages.Get())) {
      button->SetImages(FImages);
      button->SetImageIndex(FCompactImageIndex);
      button->SetPicture(nullptr);
    } else {
      LoadImageInto(button->Picture(), Enabled() || !FDisabledImages ? FImages : FDisabledImages, FCompactImageIndex);
      button->SetImageIndex(-1);
    }
  }
  button->SetCaption(FCompactCaption);
  FCompactButton = button;
  // Taking it in and sizing it lay the toolbar out: handlers there may free
  // the toolbar, or the button. The toolbar gives it its glow look: the
  // compact look comes after.
  const TLiveGuard alive(button);
  StepsWhileAlive(this, {[=, this] { button->SetParent(this); },
                         [=, this] {
                           if (alive) button->SetBounds(0, 0, ToolBarMetrics::CompactWidth, Height());
                         },
                         [=, this] {
                           if (alive) DressCompactButton(button);
                         }});
}

// A new size of the button lays the toolbar out again: the toolbar owns the
// button, so the button living is the toolbar living.
void TOxCustomToolBar::DressCompactButton(TOxGlowButton* Button) {
  Button->OnClick = [this](TObject*) { ShowCompactWindow(); };
  StepsWhileAlive(
      Button,
      {[=] { Button->SetLayout(TButtonLayout::blGlyphTop); },
       [=, this] { Button->SetAppearance(CurrentStyler()->CompactGlowButtonAppearance()); },
       [=] { Button->SetDropDownButton(true); }, [=] { Button->SetDropDownPosition(TDropDownPosition::dpBottom); },
       [=] { Button->SetDropDownSplit(false); }, [=, this] { Button->SetOfficeHint(FOfficeHint.Get()); },
       [=] { Button->SetStyle(TOxButtonStyle::bsCheck); }, [=] { Button->Show(); }});
}

// Showing the window deactivates the form, and sizing it fires its
// handlers: they may free the toolbar or the window.
void TOxCustomToolBar::ShowCompactWindow() {
  if (!FCompacted || !FCompactWindow || !Parent()) return;
  TPoint at = Parent()->ClientToScreen(TPoint{Left(), Top() + Height() + 1});
  const auto onWindow = [this](const std::function<void(TCompactWindow* Window)>& Step) {
    return [this, Step] {
      if (TCompactWindow* window = FCompactWindow) Step(window);
    };
  };
  StepsWhileAlive(this, {onWindow([this](TCompactWindow* W) { W->SetDropDownButton(FCompactButton); }),
                         onWindow([](TCompactWindow* W) { W->UpdateSize(); }),
                         onWindow([&at](TCompactWindow* W) {
                           const TRect work = Screen->WorkAreaRect();
                           if (at.X >= work.Left && at.X < work.Right && at.X + W->Width() > work.Right)
                             at.X = work.Right - W->Width();
                           W->SetBounds(at.X, at.Y, W->Width(), W->Height());
                         }),
                         onWindow([](TCompactWindow* W) { W->Show(); }),
                         onWindow([&at](TCompactWindow* W) { W->SetBounds(at.X, at.Y, W->Width(), W->Height()); })});
}

void TOxCustomToolBar::Expand() {
  StepsWhileAlive(this, {[this] { SetBounds(Left(), Top(), GetExpandedWidth(), Height()); },
                         [this] {
                           if (FExpandedCopy) SetShowCaption(FExpandedCopy->ShowCaption());
                         },
                         [this] { SetAutoPositionControls(false); }, [this] { SetAutoSize(false); },
                         [this] { SetAutoArrangeButtons(false); },
                         [this] { delete std::exchange(FCompactButton, nullptr).Get(); },
                         [this] {
                           if (FExpandedCopy) MoveChildren(FExpandedCopy, this, nullptr);
                         },
                         [this] { FreeCompactWindow(); }, [this] { FCompacted = false; },
                         [this] { SetAutoPositionControls(FSavedAutoPosition); },
                         [this] { SetAutoSize(FSavedAutoSize); },
                         [this] { SetAutoArrangeButtons(FSavedAutoArrange); }});
}

void TOxCustomToolBar::FreeCompactWindow() {
  if (!FCompactWindow) return;
  if (FExpandedCopy) FExpandedCopy->SetToolBarStyler(nullptr);
  FExpandedCopy = nullptr;
  delete std::exchange(FCompactWindow, nullptr).Get();
}

void TOxCustomToolBar::HideCompactWindow() {
  if (FCompacted && FCompactWindow && FCompactWindow->Visible()) FCompactWindow->Hide();
}

bool TOxCustomToolBar::IsDropDownShowing() const { return HasMenuOpen(this); }

// ---------------------------------------------------------------------------
// Key tips

void TOxCustomToolBar::ShowShortCutHints() {
  ForEachGlowButton(this, FItems, [](TOxCustomGlowButton* Button) {
    if (Button->Enabled() && Button->Visible()) Button->ShowShortCutHint();
  });
}

void TOxCustomToolBar::HideShortCutHints() {
  ForEachGlowButton(this, FItems, [](TOxCustomGlowButton* Button) { Button->HideShortCutHint(); });
}

bool TOxCustomToolBar::MatchShortCutHint(const String& Text, int& Count) {
  return MatchGlowButtonShortCutHints(FItems.Snapshot(), Text, Count, true);
}

// A tip that does not begin with the text hides: its window's handler may
// free any button or what holds them, and the buttons that went (with their
// holder) are passed over.
bool MatchGlowButtonShortCutHints(const std::vector<TControl*>& Items, const String& Text, int& Candidates,
                                  bool ShownOnly) {
  const String typed = UpperCase(Text);
  const std::vector<TLiveGuard> living = GuardsOf(Items);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    auto* button = living[i] ? dynamic_cast<TOxCustomGlowButton*>(Items[i]) : nullptr;
    if (!button || button->ShortCutHint().empty()) continue;
    const String hint = UpperCase(button->ShortCutHint());
    if (hint == typed) {
      if (button->Enabled() && button->Visible() && (!ShownOnly || KeyTipShows(button))) {
        // The focus leaving another control may free the button.
        const TLiveGuard alive(button);
        if (button->CanFocus()) button->SetFocus();
        if (alive && button->RepaintNow()) button->Click();
      }
      return true;
    }
    if (hint.rfind(typed, 0) == 0)
      ++Candidates;
    else
      button->HideShortCutHint();
  }
  return false;
}
