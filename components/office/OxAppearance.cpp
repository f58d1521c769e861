#include "components/office/OxAppearance.h"

void TGradientBackground::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TGradientBackground*>(Source);
  if (!source) return;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FDirection = source->FDirection;
  FSteps = source->FSteps;
}

TButtonAppearance::TButtonAppearance() : FCaptionFont(std::make_unique<TFont>()) {}

TButtonAppearance::~TButtonAppearance() = default;

void TButtonAppearance::SetCaptionFont(const TFont* Value) {
  FCaptionFont->Assign(Value);
  DoChange();
}

void TButtonAppearance::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TButtonAppearance*>(Source);
  if (!source) return;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FColorHot = source->FColorHot;
  FColorHotTo = source->FColorHotTo;
  FColorDown = source->FColorDown;
  FColorDownTo = source->FColorDownTo;
  FColorChecked = source->FColorChecked;
  FColorCheckedTo = source->FColorCheckedTo;
  FCaptionTextColor = source->FCaptionTextColor;
  FCaptionTextColorHot = source->FCaptionTextColorHot;
  FCaptionTextColorDown = source->FCaptionTextColorDown;
  FCaptionTextColorChecked = source->FCaptionTextColorChecked;
  FGradientDirection = source->FGradientDirection;
  FBorderColor = source->FBorderColor;
  FBorderHotColor = source->FBorderHotColor;
  FBorderDownColor = source->FBorderDownColor;
  FBorderCheckedColor = source->FBorderCheckedColor;
}

void TCaptionAppearance::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TCaptionAppearance*>(Source);
  if (!source) return TPersistent::Assign(Source);
  FCaptionColor = source->FCaptionColor;
  FCaptionColorTo = source->FCaptionColorTo;
  FCaptionTextColor = source->FCaptionTextColor;
  FCaptionBorderColor = source->FCaptionBorderColor;
  FCaptionColorHot = source->FCaptionColorHot;
  FCaptionBorderColorHot = source->FCaptionBorderColorHot;
  SetCaptionColorHotTo(source->FCaptionColorHotTo);
  SetCaptionTextColorHot(source->FCaptionTextColorHot);
}

TToolBarAppearance::TToolBarAppearance()
    : FColor(std::make_unique<TGradientBackground>()), FColorHot(std::make_unique<TGradientBackground>()) {
  FColorHot->SetColor(clNone);
  FColorHot->SetColorTo(clNone);
}

TToolBarAppearance::~TToolBarAppearance() = default;

void TToolBarAppearance::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TToolBarAppearance*>(Source);
  if (!source) return TPersistent::Assign(Source);
  FColor->Assign(source->FColor.get());
  FColorHot->Assign(source->FColorHot.get());
  FBorderColor = source->FBorderColor;
  FBorderColorHot = source->FBorderColorHot;
}

void TContainerAppearance::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TContainerAppearance*>(Source);
  if (!source) return TPersistent::Assign(Source);
  SetLineColor(source->FLineColor);
  SetLine3D(source->FLine3D);
}

void TQATAppearance::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TQATAppearance*>(Source);
  if (!source) return TPersistent::Assign(Source);
  FBorderColor = source->FBorderColor;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FFullSizeBorderColor = source->FFullSizeBorderColor;
  FFullSizeColor = source->FFullSizeColor;
  SetFullSizeColorTo(source->FFullSizeColorTo);
}

bool TPersistence::InUse(bool Designing) const {
  return FEnabled && !FKey.empty() && !FSection.empty() && !Designing;
}

void TPersistence::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TPersistence*>(Source);
  if (!source) return;
  FLocation = source->FLocation;
  FKey = source->FKey;
  FSection = source->FSection;
  FEnabled = source->FEnabled;
}

void TGlowButtonAppearance::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TGlowButtonAppearance*>(Source);
  if (!source) return TPersistent::Assign(Source);
  FValues = source->FValues;
}
