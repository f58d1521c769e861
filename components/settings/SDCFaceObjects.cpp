/*
 * Gives the colour and control-settings objects their published properties, setters, copying and
 * summary text, and registers the face classes with the class registry during static
 * initialisation.
 */
#include "components/settings/SDCFaceObjects.h"

#include "components/settings/SDCBevel.h"
#include "components/settings/SDCBitmapEffectObject.h"
#include "components/settings/SDCFillObject.h"
#include "components/settings/SDCFxCaption.h"
#include "framework/core/TypInfo.h"

const TMetaClass* TSDCColorObject::StaticClass() {
  // The declared default matches the field's initial value.
  static const TMetaClass Class = DeclareClass<TSDCColorObject, TSDCObject>({
      Published("Color", &TSDCColorObject::Color, &TSDCColorObject::SetColor).Default(clBtnFace),
  });
  return &Class;
}

void TSDCColorObject::SetColor(TColor Value) { SetField(FColor, Value); }

void TSDCColorObject::AssignFrom(const TPersistent* Source) {
  if (const auto* other = dynamic_cast<const TSDCColorObject*>(Source)) {
    // The field is copied directly instead of through SetColor, so exactly one Change follows even
    // when the colour is unchanged.
    FColor = other->FColor;
    Change();
    return;
  }
  // Any other source is left to the base object's assignment.
  TSDCObject::AssignFrom(Source);
}

String TSDCColorObject::Summary() const { return ColorToString(FColor); }

const TMetaClass* TSDCCtlSettings::StaticClass() {
  // Both defaults match the fields' initial values.
  static const TMetaClass Class = DeclareClass<TSDCCtlSettings, TSDCObject>({
      Published("Transparent", &TSDCCtlSettings::Transparent, &TSDCCtlSettings::SetTransparent).Default(false),
      Published("CtlXP", &TSDCCtlSettings::CtlXP, &TSDCCtlSettings::SetCtlXP).Default(true),
  });
  return &Class;
}

void TSDCCtlSettings::SetTransparent(bool Value) { SetField(FTransparent, Value); }

void TSDCCtlSettings::SetCtlXP(bool Value) { SetField(FCtlXP, Value); }

void TSDCCtlSettings::AssignFrom(const TPersistent* Source) {
  if (const auto* other = dynamic_cast<const TSDCCtlSettings*>(Source)) {
    // Both switches are copied before the single Change, so listeners never see one switch updated
    // without the other.
    FTransparent = other->FTransparent;
    FCtlXP = other->FCtlXP;
    Change();
    return;
  }
  TSDCObject::AssignFrom(Source);
}

namespace {

String BoolText(bool Value) { return Value ? "True" : "False"; }

}  // namespace

String TSDCCtlSettings::Summary() const {
  return "Transp.: " + BoolText(FTransparent) + ", CtlXP: " + BoolText(FCtlXP);
}

namespace {

// Face entries name these classes in form streams.
const bool registered =
    (RegisterClasses({TSDCBevel::StaticClass(), TSDC3DCaption::StaticClass(), TSDCFxCaption::StaticClass(),
                      TSDCFillObject::StaticClass(), TFont::StaticClass(), TSDCBitmapEffectObject::StaticClass(),
                      TSDCColorObject::StaticClass(), TSDCCtlSettings::StaticClass()}),
     true);

}  // namespace
