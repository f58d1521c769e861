/*
 * Sorts toolbar controls into kinds, makes new items from the class names a layout stores, and
 * gives one view over toolbar buttons and glow buttons. TCustomizerItem casts its control once, in
 * the constructor, into two weak links. Every getter reads the toolbar button first, then the glow
 * button, and returns -1 or false when neither link holds. Every setter writes through whichever
 * links still hold. Forced images reach only toolbar buttons, and a glyph position reaches glow
 * buttons only when the caller asks for it.
 */
#include "components/office/OxToolBarCustomizerItems.h"

#include "components/office/OxGlowButton.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "framework/core/SysUtils.h"

// The casts are tried in this order, so a control that casts to more than one of these classes is
// reported as the first kind it matches.
TCustomizerItemKind CustomizerItemKind(const TControl* Item) {
  if (dynamic_cast<const TOxCustomToolBarButton*>(Item)) return TCustomizerItemKind::ikToolBarButton;
  if (dynamic_cast<const TOxToolBarSeparator*>(Item)) return TCustomizerItemKind::ikSeparator;
  if (dynamic_cast<const TOxCustomGlowButton*>(Item)) return TCustomizerItemKind::ikGlowButton;
  return TCustomizerItemKind::ikOther;
}

TControl* MakeCustomizerItem(const String& ClassName, TOxCustomToolBar* ToolBar) {
  // SameText ignores case, so "OxToolBarButton" matches as well as the upper-case form.
  if (SameText(ClassName, "OXTOOLBARBUTTON")) {
    auto* button = new TOxToolBarButton(ToolBar);
    button->SetCustomizerFlag(true);
    return button;
  }
  if (SameText(ClassName, "OXTOOLBARSEPARATOR")) return new TOxToolBarSeparator(ToolBar);
  if (SameText(ClassName, "OXCUSTOMGLOWBUTTON")) {
    auto* button = new TOxGlowButton(ToolBar);
    button->SetCustomizerFlag(true);
    // Glow buttons take the toolbar's images only when they are a TImageList; otherwise the button
    // keeps its own.
    if (auto* images = dynamic_cast<TImageList*>(ToolBar->Images())) button->SetImages(images);
    // The 23 by 22 size is set at the button's current place before auto size is turned on.
    button->SetBounds(button->Left(), button->Top(), 23, 22);
    button->SetAutoSize(true);
    return button;
  }
  // Any other name makes nothing, so the caller must check for null.
  return nullptr;
}

// For a control of neither class both links are null, and every getter then returns its default.
TCustomizerItem::TCustomizerItem(TControl* Item)
    : FKind(CustomizerItemKind(Item)),
      FButton(dynamic_cast<TOxCustomToolBarButton*>(Item)),
      FGlow(dynamic_cast<TOxCustomGlowButton*>(Item)) {}

int TCustomizerItem::ImageIndex() const { return FButton ? FButton->ImageIndex() : FGlow ? FGlow->ImageIndex() : -1; }

void TCustomizerItem::SetImageIndex(int Value) const {
  if (FButton) FButton->SetImageIndex(Value);
  if (FGlow) FGlow->SetImageIndex(Value);
}

// Glow buttons have no forced image.
bool TCustomizerItem::ForceImageIndex() const { return FButton && FButton->ForceImageIndex(); }

void TCustomizerItem::SetForceImageIndex(bool Value) const {
  if (FButton) FButton->SetForceImageIndex(Value);
}

// A toolbar button's value wins; with neither link holding, the result is false.
bool TCustomizerItem::ShowCaption() const { return FButton ? FButton->ShowCaption() : FGlow && FGlow->ShowCaption(); }

void TCustomizerItem::SetShowCaption(bool Value) const {
  if (FButton) FButton->SetShowCaption(Value);
  if (FGlow) FGlow->SetShowCaption(Value);
}

int TCustomizerItem::CommandId() const { return FButton ? FButton->CommandId() : FGlow ? FGlow->CommandId() : -1; }

void TCustomizerItem::SetCommandId(int Value) const {
  if (FButton) FButton->SetCommandId(Value);
  if (FGlow) FGlow->SetCommandId(Value);
}

bool TCustomizerItem::CustomizerFlag() const {
  return FButton ? FButton->CustomizerFlag() : FGlow && FGlow->CustomizerFlag();
}

void TCustomizerItem::SetGlyphPosition(int Value, bool ToGlowButtons) const {
  // Values outside 0 to 3 change nothing (4, for example, is dropped). The same number is cast
  // into both TGlyphPosition and TButtonLayout.
  if (Value < 0 || Value > 3) return;
  if (FButton) FButton->SetGlyphPosition(static_cast<TGlyphPosition>(Value));
  if (FGlow && ToGlowButtons) FGlow->SetLayout(static_cast<TButtonLayout>(Value));
}
