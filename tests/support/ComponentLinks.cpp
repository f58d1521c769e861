#include "support/ComponentLinks.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Forms.h"

namespace testing_support {

namespace {

// A new component of Class on Form: a control is placed on it, a form stands
// on its own. With MayStayApart a control that lives only inside another of
// its own kind (a quick access toolbar) stays apart instead: its own links
// need no parent.
TComponent* MakeOn(const TMetaClass* Class, TCustomForm* Form, bool MayStayApart = false) {
  if (Class->InheritsFrom(TCustomForm::StaticClass())) return Class->CreateComponent(nullptr);
  TComponent* made = Class->CreateComponent(Form);
  try {
    if (auto* control = dynamic_cast<TControl*>(made)) control->SetParent(Form);
  } catch (const Exception&) {
    if (!MayStayApart) throw;
  }
  return made;
}

bool CanMakeComponent(const TMetaClass* Class) { return Class->CanCreate() && Class->IsComponentClass(); }

// A registered class whose fresh instance, made on a form, the property
// takes. A class that cannot be made that way (one that wants a parent of
// its own kind) is passed over.
const TMetaClass* FittingClass(const TPropInfo& Property) {
  for (const TMetaClass* candidate : RegisteredClasses()) {
    if (!CanMakeComponent(candidate)) continue;
    TForm form(nullptr);
    try {
      TComponent* sample = MakeOn(candidate, &form);
      const std::unique_ptr<TComponent> unowned(sample->Owner() ? nullptr : sample);
      if (Property.AcceptsObject(sample)) return candidate;
    } catch (const Exception&) {
    }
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
      : Holder(MakeOn(HolderClass, &Form, true)),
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

// Either end of one link freed first.
void WalkLink(const TMetaClass* Class, const TMetaClass* Target, const TPropInfo& Property, const String& Name,
              std::set<String>& Unlinked) {
  {
    TLink link(Class, Target);
    if (!link.Make(Property)) {
      Unlinked.insert(Name);
      return;
    }
    TLink::Free(link.Target);
    EXPECT_EQ(Property.GetObject(link.Holder), nullptr) << "still links to the freed component";
  }
  TLink link(Class, Target);
  link.Make(Property);
  TLink::Free(link.Holder);
  if (link.TargetAlive) TLink::Free(link.Target);
}

void WalkProperty(const TMetaClass* Class, const TPropInfo& Property, std::set<String>& Unlinked) {
  const String name = Class->ClassName() + "." + Property.Name();
  const TMetaClass* target = FittingClass(Property);
  if (!target) {
    Unlinked.insert(name);
    return;
  }
  SCOPED_TRACE(name + " linked to a " + target->ClassName());
  try {
    WalkLink(Class, target, Property, name, Unlinked);
  } catch (const Exception& e) {
    ADD_FAILURE() << "raised: " << e.Message();
  }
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
