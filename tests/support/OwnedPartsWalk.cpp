#include "support/OwnedPartsWalk.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "framework/controls/Forms.h"
#include "framework/controls/GuiTest.h"
#include "support/StreamedText.h"
#include "support/WalkRows.h"

namespace testing_support {

namespace {

// The rows of every owned-part walk this test program runs.
TWalkRows& Rows() {
  static TWalkRows rows;
  return rows;
}

bool CanMakeComponent(const TMetaClass* Class) { return Class->CanCreate() && Class->IsComponentClass(); }

// A new component of Class on Form: a control is placed on it (but one that
// lives only inside another of its own kind), a form stands on its own.
TComponent* MakeOn(const TMetaClass* Class, TForm* Form) {
  if (Class->InheritsFrom(TCustomForm::StaticClass())) return Class->CreateComponent(nullptr);
  TComponent* made = Class->CreateComponent(Form);
  try {
    if (auto* control = dynamic_cast<TControl*>(made)) control->SetParent(Form);
  } catch (const Exception&) {
  }
  return made;
}

// The holder as its user has it: streamed, repainted, and the program run.
void StreamAndRepaint(TComponent* Holder) {
  WrittenBytes(Holder);
  if (auto* control = dynamic_cast<TControl*>(Holder)) control->Repaint();
  GuiTest::ProcessEvents();
}

// Holder, made on a shown form, used after Free freed one of its parts; the
// holder goes with the form (a form holder by itself).
void WalkRow(const std::function<TComponent*(TForm* Form)>& Make, const std::function<void(TComponent*)>& Free,
             const std::function<void(TComponent*)>& Use) {
  auto* form = new TForm(nullptr);
  form->SetBounds(40, 40, 320, 240);
  form->Show();
  GuiTest::ProcessEvents();
  TComponent* holder = Make(form);
  const TLiveGuard holderAlive(holder);
  try {
    Free(holder);
    Use(holder);
    StreamAndRepaint(holder);
  } catch (const Exception& e) {
    ADD_FAILURE() << "raised: " << e.Message();
  }
  if (holderAlive && !holder->Owner()) delete holder;
  delete form;
  GuiTest::ProcessEvents();
}

// Where a part sits: the component itself, or one of its persistent parts
// reached from it through published properties.
using TPartOf = std::function<TPersistent*(TComponent* Holder)>;

TPersistent* Itself(TComponent* Holder) { return Holder; }

bool IsPart(const TPropInfo& Property) {
  return Property.Kind() == TTypeKind::tkClass && !Property.IsComponentReference();
}

// The part a published object property holds; past a collection, its first
// item, made when it has none.
TPersistent* ItemBehind(TPersistent* Part) {
  auto* collection = dynamic_cast<TCollection*>(Part);
  if (!collection) return Part;
  if (collection->Count() == 0) collection->Add();
  return collection->Items(0);
}

// The part freed, read again, assigned from itself and given back.
void WalkPart(const TMetaClass* Class, const TPartOf& OwnerOf, const TPropInfo& Property) {
  const auto partOf = [&](TComponent* Holder) -> TPersistent* {
    TPersistent* owner = OwnerOf(Holder);
    return owner ? Property.GetObject(owner) : nullptr;
  };
  const auto free = [&](TComponent* Holder) { delete partOf(Holder); };
  const auto use = [&](TComponent* Holder) {
    TPersistent* again = partOf(Holder);
    ASSERT_NE(again, nullptr) << "the getter answers no part after a caller freed it";
    again->Assign(again);
    if (Property.IsWritable()) Property.SetObject(OwnerOf(Holder), again);
  };
  WalkRow([Class](TForm* Form) { return MakeOn(Class, Form); }, free, use);
}

// The parts of Part (reached from the component by PartOf), to any depth:
// Seen keeps a part that leads back to one already walked from being walked
// again.
void WalkParts(const TMetaClass* Class, TPersistent* Part, const TPartOf& PartOf, const String& PartName,
               std::set<const TPersistent*>& Seen) {
  if (!Part || !Seen.insert(Part).second) return;
  for (const TPropInfo* property : Part->ClassType()->Properties()) {
    if (!IsPart(*property)) continue;
    TPersistent* part = property->GetObject(Part);
    if (!part || dynamic_cast<TComponent*>(part)) continue;
    const String name = Class->ClassName() + PartName + "." + property->Name();
    if (Rows().Take(name)) {
      SCOPED_TRACE(name + " freed by a caller");
      WalkPart(Class, PartOf, *property);
    }
    const TPartOf partOf = [PartOf, property](TComponent* Holder) -> TPersistent* {
      TPersistent* owner = PartOf(Holder);
      return owner ? ItemBehind(property->GetObject(owner)) : nullptr;
    };
    WalkParts(Class, ItemBehind(part), partOf, PartName + "." + property->Name(), Seen);
  }
}

void WalkClass(const TMetaClass* Class) {
  try {
    TForm form(nullptr);
    TComponent* sample = MakeOn(Class, &form);
    const std::unique_ptr<TComponent> unowned(sample->Owner() ? nullptr : sample);
    std::set<const TPersistent*> seen;
    WalkParts(Class, sample, Itself, "", seen);
  } catch (const Exception& e) {
    ADD_FAILURE() << Class->ClassName() << " raised: " << e.Message();
  }
}

}  // namespace

void WalkPublishedOwnedParts(const std::vector<const TMetaClass*>& Classes) {
  for (const TMetaClass* cls : Classes)
    if (CanMakeComponent(cls)) WalkClass(cls);
}

void WalkOwnedPartRows(const std::vector<TOwnedPartRow>& Table) {
  for (const TOwnedPartRow& row : Table) {
    if (!Rows().Take(row.Name)) continue;
    SCOPED_TRACE(String(row.Name) + " freed by a caller");
    const auto use = [&row](TComponent* Holder) {
      if (row.Kind == TPartKind::Made)
        EXPECT_NE(row.Part(Holder), nullptr) << "the getter answers no part after a caller freed it";
      else
        EXPECT_EQ(row.Part(Holder), nullptr) << "the getter answers the part a caller freed";
      if (row.Use) row.Use(Holder);
    };
    WalkRow(
        row.Make, [&row](TComponent* Holder) { delete row.Part(Holder); }, use);
  }
}

}  // namespace testing_support
