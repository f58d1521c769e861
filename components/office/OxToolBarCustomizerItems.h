#pragma once
// What the toolbar customizer and its dialogs ask of a toolbar item: its
// kind, and for toolbar buttons and glow buttons the values a layout keeps
// (image, caption display, the command it was made for, whether the
// customizer made it), whichever of the two classes it is.

#include "framework/controls/Controls.h"

class TOxCustomToolBar;
class TOxCustomToolBarButton;
class TOxCustomGlowButton;

enum class TCustomizerItemKind { ikToolBarButton, ikSeparator, ikGlowButton, ikOther };

TCustomizerItemKind CustomizerItemKind(const TControl* Item);

// A new item of the kind a layout file names ("OXTOOLBARBUTTON",
// "OXTOOLBARSEPARATOR", "OXCUSTOMGLOWBUTTON", without case) owned by
// ToolBar, with the customizer's mark set on buttons; null for any other name.
TControl* MakeCustomizerItem(const String& ClassName, TOxCustomToolBar* ToolBar);

class TCustomizerItem {
public:
  explicit TCustomizerItem(TControl* Item);
  TCustomizerItemKind Kind() const { return FKind; }
  // A toolbar button or a glow button.
  bool IsButton() const { return FButton || FGlow; }
  int ImageIndex() const;
  void SetImageIndex(int Value) const;
  bool ForceImageIndex() const;
  void SetForceImageIndex(bool Value) const;
  bool ShowCaption() const;
  void SetShowCaption(bool Value) const;
  int CommandId() const;
  void SetCommandId(int Value) const;
  bool CustomizerFlag() const;
  // 0 to 3: left, top, right, bottom; glow buttons take it only with ToGlowButtons.
  void SetGlyphPosition(int Value, bool ToGlowButtons) const;

private:
  TCustomizerItemKind FKind;
  // Each setter may reach the item's handlers, which may free it: the
  // others then read null and do nothing.
  TWeakRef<TOxCustomToolBarButton> FButton;
  TWeakRef<TOxCustomGlowButton> FGlow;
};
