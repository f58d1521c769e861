#include "support/ComponentLinks.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Forms.h"

namespace testing_support {

namespace {

// A new component of Class on Form: a control is placed on it, a form stands
// on its own.
TComponent* MakeOn(const TMetaClass* Class, TCustomForm* Form) {
  if (Class->InheritsFrom(TCustomForm::StaticClass())) return Class->CreateComponent(nullptr);
  TComponent* made = Class->CreateComponent(Form);
  if (auto* control = dynamic_cast<TControl*>(made)) control->SetParent(Form);
  return made;
}

bool CanMakeComponent(const TMetaClass* Class) { return Class->CanCreate() && Class->IsComponentClass(); }

// A registered class whose fresh instance the property takes.
const TMetaClass* FittingClass(const TPropInfo& Property) {
  for (const TMetaClass* candidate : RegisteredClasses()) {
    if (!CanMakeComponent(candidate)) continue;
    std::unique_ptr<TComponent> sample(candidate->CreateComponent(nullptr));
    if (Property.AcceptsObject(sample.get())) return candidate;
  }
  return nullptr;
}

// One link: Holder's Property set to a fresh Target. Answers false when the
// setter refused it.
// A form links to what it holds (its active control): a holder that is a
// form holds the target itself.
struct TLink {
  TForm Form{nullptr};
  TComponent* Holder;
  TComponent* Target;
  TLiveGuard TargetAlive;

  TLink(const TMetaClass* HolderClass, const TMetaClass* TargetClass)
      : Holder(MakeOn(HolderClass, &Form)),
        Target(MakeOn(TargetClass, dynamic_cast<TCustomForm*>(Holder) ? dynamic_cast<TCustomForm*>(Holder) : &Form)),
        TargetAlive(Target) {}
  ~TLink() {
    if (TargetAlive) FreeUnowned(Target);
    FreeUnowned(Holder);
  }
  TLink(const TLink&) = delete;
  TLink& operator=(const TLink&) = delete;

  bool Make(const TPropInfo& Property) {
    try {
      Property.SetObject(Holder, Target);
    } catch (const Exception&) {
      return false;
    }
    return Property.GetObject(Holder) == Target;
  }

  // A form made apart from Form has no owner: it goes by hand.
  static void FreeUnowned(TComponent*& Component) {
    if (Component && !Component->Owner()) delete std::exchange(Component, nullptr);
  }
  static void Free(TComponent*& Component) { delete std::exchange(Component, nullptr); }
};

void WalkProperty(const TMetaClass* Class, const TPropInfo& Property, std::set<String>& Unlinked) {
  const String name = Class->ClassName() + "." + Property.Name();
  const TMetaClass* target = FittingClass(Property);
  if (!target) {
    Unlinked.insert(name);
    return;
  }
  SCOPED_TRACE(name + " linked to a " + target->ClassName());
  {
    TLink link(Class, target);
    if (!link.Make(Property)) {
      Unlinked.insert(name);
      return;
    }
    TLink::Free(link.Target);
    EXPECT_EQ(Property.GetObject(link.Holder), nullptr) << "still links to the freed component";
  }
  TLink link(Class, target);
  link.Make(Property);
  TLink::Free(link.Holder);
  if (link.TargetAlive) TLink::Free(link.Target);
}

}  // namespace

std::set<String> WalkComponentLinks(const std::vector<const TMetaClass*>& Classes) {
  std::set<String> unlinked;
  for (const TMetaClass* cls : Classes) {
    if (!CanMakeComponent(cls)) continue;
    for (const TPropInfo* property : cls->Properties())
      if (property->Kind() == TTypeKind::tkClass && property->IsComponentReference() && property->IsWritable())
        WalkProperty(cls, *property, unlinked);
  }
  return unlinked;
}

}  // namespace testing_support
