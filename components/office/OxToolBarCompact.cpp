// The toolbar on a ribbon page: compacted into one drop-down glow button
// whose compact window holds an expanded copy of the toolbar with its
// controls, expanded again when room returns, and the key tips of its glow
// buttons.

#include <algorithm>
#include <vector>

#include "components/office/OxCompactWindow.h"
#include "components/office/OxGlowButton.h"
#include "components/office/OxPage.h"
#include "components/office/OxToolBar.h"
#include "framework/controls/Forms.h"
#include "framework/controls/SystemParameters.h"
#include "framework/core/Streams.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmaps.h"

namespace {

// The glow buttons among the toolbar's items.
template <class Action>
void ForEachGlowButton(const TDbgList<TControl>& Items, Action Act) {
  for (TControl* item : Items)
    if (auto* button = dynamic_cast<TOxCustomGlowButton*>(item)) Act(button);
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
void MoveChildren(TWinControl* From, TWinControl* To, const TControl* Except) {
  std::vector<TControl*> children;
  for (int i = 0; i < From->ControlCount(); ++i)
    if (From->Controls(i) != Except) children.push_back(From->Controls(i));
  for (TControl* child : children) {
    const TPoint at{child->Left(), child->Top()};
    child->SetParent(To);
    child->SetBounds(at.X, at.Y, child->Width(), child->Height());
  }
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

void TOxCustomToolBar::SetCompacted(bool Value) {
  if (Value == FCompacted || !OnRibbonPage() || !FLoaded) return;
  if (Value)
    Compact();
  else
    Expand();
}

void TOxCustomToolBar::Compact() {
  FSavedAutoPosition = FAutoPositionControls;
  FSavedAutoSize = AutoSize();
  FSavedAutoArrange = FAutoArrangeButtons;
  SetAutoPositionControls(false);
  SetAutoSize(false);
  SetAutoArrangeButtons(false);
  if (!FCompactWindow) {
    FCompactWindow = new TCompactWindow(this);
    FCompactWindow->SetBorderIcons({});
    FCompactWindow->SetBorderStyle(TFormBorderStyle::bsNone);
    FCompactWindow->SetFormStyle(TFormStyle::fsStayOnTop);
    FCompactWindow->SetBounds(0, 0, 30, 30);
    // With its window made now, the copy and the controls moving into it
    // get theirs inside it, not apart from every window.
    FCompactWindow->HandleNeeded();
  }
  if (!FExpandedCopy) MakeExpandedCopy();
  MoveChildren(this, FExpandedCopy, FCompactWindow);
  FCompactWindow->UpdateSize();
  SetBounds(Left(), Top(), GetCompactWidth(), Height());
  MakeCompactButton();
  FCompacted = true;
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
  button->SetPicture(FCompactPicture.get());
  // An image list proper is lent to the button; any other kind of list
  // draws the image into the button's picture.
  if (FCompactPicture->Empty() && FImages && FCompactImageIndex >= 0) {
    if (dynamic_cast<TImageList*>(FImages)) {
      button->SetImages(FImages);
      button->SetImageIndex(FCompactImageIndex);
      button->SetPicture(nullptr);
    } else {
      LoadImageInto(button->Picture(), Enabled() || !FDisabledImages ? FImages : FDisabledImages, FCompactImageIndex);
      button->SetImageIndex(-1);
    }
  }
  button->SetCaption(FCompactCaption);
  button->SetParent(this);
  button->SetBounds(0, 0, ToolBarMetrics::CompactWidth, Height());
  button->SetLayout(TButtonLayout::blGlyphTop);
  button->SetAppearance(CurrentStyler()->CompactGlowButtonAppearance());
  button->SetDropDownButton(true);
  button->SetDropDownPosition(TDropDownPosition::dpBottom);
  button->SetDropDownSplit(false);
  button->SetOfficeHint(FOfficeHint.get());
  button->SetStyle(TOxButtonStyle::bsCheck);
  button->OnClick = [this](TObject*) { ShowCompactWindow(); };
  button->Show();
  FCompactButton = button;
}

void TOxCustomToolBar::ShowCompactWindow() {
  if (!FCompacted || !FCompactWindow || !Parent()) return;
  TPoint at = Parent()->ClientToScreen(TPoint{Left(), Top() + Height() + 1});
  FCompactWindow->SetDropDownButton(FCompactButton);
  FCompactWindow->UpdateSize();
  const TRect work = Screen->WorkAreaRect();
  if (at.X >= work.Left && at.X < work.Right && at.X + FCompactWindow->Width() > work.Right)
    at.X = work.Right - FCompactWindow->Width();
  FCompactWindow->SetBounds(at.X, at.Y, FCompactWindow->Width(), FCompactWindow->Height());
  FCompactWindow->Show();
  FCompactWindow->SetBounds(at.X, at.Y, FCompactWindow->Width(), FCompactWindow->Height());
}

void TOxCustomToolBar::Expand() {
  SetBounds(Left(), Top(), GetExpandedWidth(), Height());
  if (FExpandedCopy) SetShowCaption(FExpandedCopy->ShowCaption());
  SetAutoPositionControls(false);
  SetAutoSize(false);
  SetAutoArrangeButtons(false);
  delete FCompactButton;
  FCompactButton = nullptr;
  if (FExpandedCopy) MoveChildren(FExpandedCopy, this, nullptr);
  if (FCompactWindow) {
    if (FExpandedCopy) FExpandedCopy->SetToolBarStyler(nullptr);
    delete FCompactWindow;
    FCompactWindow = nullptr;
    FExpandedCopy = nullptr;
  }
  FCompacted = false;
  SetAutoPositionControls(FSavedAutoPosition);
  SetAutoSize(FSavedAutoSize);
  SetAutoArrangeButtons(FSavedAutoArrange);
}

void TOxCustomToolBar::HideCompactWindow() {
  if (FCompacted && FCompactWindow && FCompactWindow->Visible()) FCompactWindow->Hide();
}

bool TOxCustomToolBar::IsDropDownShowing() const { return HasMenuOpen(this); }

// ---------------------------------------------------------------------------
// Key tips

void TOxCustomToolBar::ShowShortCutHints() {
  ForEachGlowButton(FItems, [](TOxCustomGlowButton* Button) {
    if (Button->Enabled() && Button->Visible()) Button->ShowShortCutHint();
  });
}

void TOxCustomToolBar::HideShortCutHints() {
  ForEachGlowButton(FItems, [](TOxCustomGlowButton* Button) { Button->HideShortCutHint(); });
}

bool TOxCustomToolBar::MatchShortCutHint(const String& Text, int& Count) {
  const String typed = UpperCase(Text);
  for (TControl* item : FItems) {
    auto* button = dynamic_cast<TOxCustomGlowButton*>(item);
    if (!button) continue;
    const String hint = UpperCase(button->ShortCutHint());
    if (hint == typed) {
      if (button->Enabled() && button->Visible()) {
        // The focus leaving another control may free the button.
        const TLiveGuard alive(button);
        if (button->CanFocus()) button->SetFocus();
        if (!alive) return true;
        button->Repaint();
        button->Click();
      }
      return true;
    }
    if (!hint.empty() && hint.rfind(typed, 0) == 0)
      ++Count;
    else
      button->HideShortCutHint();
  }
  return false;
}
