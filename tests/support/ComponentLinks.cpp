#include "support/ComponentLinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/controls/StdEdits.h"
#include "support/WalkRows.h"

namespace testing_support {

namespace {

// A new component of Class on Form: a control is placed on it, a form stands
// on its own. With MayStayApart a control that lives only inside another of
// its own kind (a quick access toolbar) stays apart instead: its own links
// need no parent. With an Owner, the form is only the control's parent.
TComponent* MakeOn(const TMetaClass* Class, TCustomForm* Form, bool MayStayApart = false, TComponent* Owner = nullptr) {
  if (Class->InheritsFrom(TCustomForm::StaticClass())) return Class->CreateComponent(nullptr);
  TComponent* made = Class->CreateComponent(Owner ? Owner : Form);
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

// Where a link sits: the component itself, or one of its persistent parts
// reached from it through published properties.
using TPartOf = std::function<TPersistent*(TComponent* Holder)>;

TPersistent* Itself(TComponent* Holder) { return Holder; }

// One link: the Property of Holder's part set to a fresh Target. Answers
// false when the setter refused it.
// A form links to what it holds (its active control): a holder that is a
// form holds the target itself.
// The target has an owner of its own: an owner tells every component it
// owns of one going, so a target sharing the holder's owner would be
// forgotten through that alone, not through the link.
struct TLink {
  TForm Form{nullptr};
  TComponent TargetOwner{nullptr};
  TComponent* Holder;
  TComponent* Target;
  TLiveGuard TargetAlive;
  TPersistent* Part;

  TLink(const TMetaClass* HolderClass, const TMetaClass* TargetClass, const TPartOf& PartOf)
      : Holder(MakeOn(HolderClass, &Form, true)),
        Target(MakeOn(TargetClass, dynamic_cast<TCustomForm*>(Holder) ? dynamic_cast<TCustomForm*>(Holder) : &Form,
                      false, &TargetOwner)),
        TargetAlive(Target),
        Part(PartOf(Holder)) {}
  ~TLink() {
    if (TargetAlive) FreeUnowned(Target);
    FreeUnowned(Holder);
  }
  TLink(const TLink&) = delete;
  TLink& operator=(const TLink&) = delete;

  bool Make(const TPropInfo& Property) {
    if (!Part) return false;
    try {
      Property.SetObject(Part, Target);
    } catch (const Exception&) {
      return false;
    }
    return Property.GetObject(Part) == Target;
  }

  // A form made apart from Form has no owner: it goes by hand.
  static void FreeUnowned(TComponent*& Component) {
    if (Component && !Component->Owner()) delete std::exchange(Component, nullptr);
  }
  static void Free(TComponent*& Component) { delete std::exchange(Component, nullptr); }
};

// Either end of one link freed first.
void WalkLink(const TMetaClass* Class, const TPartOf& PartOf, const TMetaClass* Target, const TPropInfo& Property,
              const String& Name, std::set<String>& Unlinked) {
  {
    TLink link(Class, Target, PartOf);
    if (!link.Make(Property)) {
      Unlinked.insert(Name);
      return;
    }
    TLink::Free(link.Target);
    EXPECT_EQ(Property.GetObject(link.Part), nullptr) << "still links to the freed component";
  }
  TLink link(Class, Target, PartOf);
  link.Make(Property);
  TLink::Free(link.Holder);
  if (link.TargetAlive) TLink::Free(link.Target);
}

// The rows of every link walk this test program runs.
TWalkRows& Rows() {
  static TWalkRows rows;
  return rows;
}

void WalkProperty(const TMetaClass* Class, const TPartOf& PartOf, const String& PartName, const TPropInfo& Property,
                  std::set<String>& Unlinked) {
  const String name = Class->ClassName() + PartName + "." + Property.Name();
  if (!Rows().Take(name)) return;
  const TMetaClass* target = FittingClass(Property);
  if (!target) {
    Unlinked.insert(name);
    return;
  }
  SCOPED_TRACE(name + " linked to a " + target->ClassName());
  try {
    WalkLink(Class, PartOf, target, Property, name, Unlinked);
  } catch (const Exception& e) {
    ADD_FAILURE() << "raised: " << e.Message();
  }
}

bool IsLink(const TPropInfo& Property) {
  return Property.Kind() == TTypeKind::tkClass && Property.IsComponentReference() && Property.IsWritable();
}

// The part a published object property holds; a collection's is its first
// item, made when it has none.
TPersistent* PartBehind(const TPropInfo& Property, TPersistent* Owner) {
  TPersistent* part = Property.GetObject(Owner);
  auto* collection = dynamic_cast<TCollection*>(part);
  if (!collection) return part;
  if (collection->Count() == 0) collection->Add();
  return collection->Items(0);
}

// The links of Part (reached from the component by PartOf) and those of
// its own persistent parts, to any depth: Seen keeps a part that leads back
// to one already walked from being walked again.
void WalkPart(const TMetaClass* Class, TPersistent* Part, const TPartOf& PartOf, const String& PartName,
              std::set<const TPersistent*>& Seen, std::set<String>& Unlinked) {
  if (!Part || !Seen.insert(Part).second) return;
  for (const TPropInfo* property : Part->ClassType()->Properties()) {
    if (IsLink(*property)) {
      WalkProperty(Class, PartOf, PartName, *property, Unlinked);
    } else if (property->Kind() == TTypeKind::tkClass && !property->IsComponentReference()) {
      const TPartOf partOf = [PartOf, property](TComponent* Holder) { return PartBehind(*property, PartOf(Holder)); };
      WalkPart(Class, PartBehind(*property, Part), partOf, PartName + "." + property->Name(), Seen, Unlinked);
    }
  }
}

// The class's links and its parts' links, found on a sample instance.
void WalkClass(const TMetaClass* Class, std::set<String>& Unlinked) {
  try {
    TForm form(nullptr);
    TComponent* sample = MakeOn(Class, &form, true);
    const std::unique_ptr<TComponent> unowned(sample->Owner() ? nullptr : sample);
    std::set<const TPersistent*> seen;
    WalkPart(Class, sample, Itself, "", seen, Unlinked);
  } catch (const Exception& e) {
    ADD_FAILURE() << Class->ClassName() << " raised: " << e.Message();
  }
}

// A form with the focus on an edit inside a panel, and a second edit the
// focus moves to afterwards.
struct TFocusLink {
  TCustomForm* Form;
  TLiveGuard FormAlive;
  TPanel* Panel;
  TEdit* Focused;
  TEdit* Next;

  explicit TFocusLink(const TMetaClass* FormClass)
      : Form(dynamic_cast<TCustomForm*>(FormClass->CreateComponent(nullptr))), FormAlive(Form) {
    Form->SetBounds(40, 40, 320, 200);
    Panel = new TPanel(Form);
    Panel->SetBounds(10, 10, 150, 100);
    Panel->SetParent(Form);
    Focused = new TEdit(Form);
    Focused->SetBounds(10, 10, 100, 21);
    Focused->SetParent(Panel);
    Next = new TEdit(Form);
    Next->SetBounds(170, 10, 100, 21);
    Next->SetParent(Form);
    Form->Show();
    Application->ProcessMessages();
    Focused->SetFocus();
    Application->ProcessMessages();
  }
  ~TFocusLink() {
    if (FormAlive) delete Form;
    Application->ProcessMessages();
  }
  TFocusLink(const TFocusLink&) = delete;
  TFocusLink& operator=(const TFocusLink&) = delete;
};

// The form's focused and active control, freed first (itself or through its
// panel), then the focus moved on; or the form freed first.
void WalkFocusLink(const TMetaClass* FormClass) {
  if (!Rows().Take(FormClass->ClassName() + " focus")) return;
  for (const bool throughPanel : {false, true}) {
    SCOPED_TRACE(FormClass->ClassName() + (throughPanel ? " losing the panel of" : " losing") + " its focused control");
    TFocusLink link(FormClass);
    if (link.Form->ActiveControl() != link.Focused) {
      ADD_FAILURE() << "the focused control is not the form's active control";
      continue;
    }
    if (throughPanel) delete link.Panel;
    else delete link.Focused;
    const TWinControl* active = link.Form->ActiveControl();
    EXPECT_TRUE(!active || link.Form->ContainsControl(active)) << "links to a control no longer on the form";
    link.Next->SetFocus();
    Application->ProcessMessages();
  }
  SCOPED_TRACE(FormClass->ClassName() + " freed before its focused control");
  TFocusLink link(FormClass);
  delete link.Form;
  Application->ProcessMessages();
}

}  // namespace

std::set<String> WalkComponentLinks(const std::vector<const TMetaClass*>& Classes) {
  std::set<String> unlinked;
  for (const TMetaClass* cls : Classes) {
    if (!CanMakeComponent(cls)) continue;
    WalkClass(cls, unlinked);
    if (cls->InheritsFrom(TCustomForm::StaticClass())) WalkFocusLink(cls);
  }
  return unlinked;
}

}  // namespace testing_support
