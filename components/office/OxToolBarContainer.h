#pragma once
// A transparent, optionally captioned frame on a toolbar that groups
// controls inside it under an etched line with a caption. It hands its
// toolbar to the controls inside, so that toolbar buttons and glow buttons
// behave as if they stood on the toolbar itself, and draws its frame in the
// colours of the styler's container appearance or its own.

#include <memory>

#include "components/office/OxAppearance.h"
#include "components/office/OxHintInfo.h"
#include "framework/controls/Controls.h"
#include "framework/core/OwnedPart.h"

class TOxCustomToolBar;

class TOxToolBarContainer : public TOfficeHintCarrier<TCustomControl> {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxToolBarContainer(TComponent* AOwner);
  ~TOxToolBarContainer() override;

  // The record's colour becomes the control's colour; the gradient is not painted.
  TGradientBackground* Color() const { return FColor.Get(); }
  void SetColor(const TGradientBackground* Value);
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor Value);
  bool ParentStyler() const { return FParentStyler; }
  void SetParentStyler(bool Value);
  bool Line3D() const { return FLine3D; }
  void SetLine3D(bool Value);

  TOxCustomToolBar* ToolBar() const { return FToolBar; }
  // Hands the toolbar to the toolbar controls and glow buttons inside.
  void SetToolBar(TOxCustomToolBar* Value);
  // Glow buttons inside take the styler's glow-button look and style.
  void ApplyStyle();

  // The line style and colour in effect (the styler's while it applies).
  bool EffectiveLine3D() const;
  TColor EffectiveLineColor() const;

protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ReadState(TReader* Reader) override;
  void Paint() override;
  void WMEraseBkgnd(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMControlChange(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;

private:
  void HandToGlowButton(TControl* Control) const;
  void TakeBackFrom(TControl* Control) const;
  void HandToolBarToChildren();

  TSolePart<TGradientBackground> FColor;
  TColor FLineColor = clBtnShadow;
  bool FParentStyler = true;
  bool FLine3D = true;
  TWeakRef<TOxCustomToolBar> FToolBar;
};
