/*
 * Checks lookups of published properties by name. PublishedObjectOf returns the object a property
 * holds only when the property is object-valued and the object is of the asked class.
 * PublishedString copies a value out only from a String property. The local classes publish
 * through StaticClass, which each builds once into a function-local static by passing the class,
 * its base and its Published entries to DeclareClass. TDerivedControl adds no entries and still
 * answers with THintedControl's.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/PublishedProps.h"

namespace {

class TRichHint : public TPersistent {
  VORNAXIS_CLASS_INFO
};

class TOtherRecord : public TPersistent {
  VORNAXIS_CLASS_INFO
};

// Declares a rich hint and a key-tip text, and a property of the same kind
// under a name the lookups do not ask for.
class THintedControl : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
  TPersistent* OfficeHint() const { return FOfficeHint; }
  void SetOfficeHint(TPersistent* Value) { FOfficeHint = Value; }
  const String& ShortCutHint() const { return FShortCutHint; }
  void SetShortCutHint(const String& Value) { FShortCutHint = Value; }
  // Published with a getter only and as an int, so a string lookup on Spacing fails.
  int Spacing() const { return 4; }

private:
  TPersistent* FOfficeHint = nullptr;
  String FShortCutHint;
};

// Inherits the declarations without adding any.
class TDerivedControl : public THintedControl {
public:
  using THintedControl::THintedControl;
};

// Publishes the two names with other kinds.
class TLookalike : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
  // These use THintedControl's property names but are int-valued, so neither the object lookup nor
  // the string lookup accepts them.
  int OfficeHint() const { return 1; }
  int ShortCutHint() const { return 2; }
};

}  // namespace

const TMetaClass* TRichHint::StaticClass() {
  static const TMetaClass Class = DeclareClass<TRichHint, TPersistent>();
  return &Class;
}

const TMetaClass* TOtherRecord::StaticClass() {
  static const TMetaClass Class = DeclareClass<TOtherRecord, TPersistent>();
  return &Class;
}

const TMetaClass* THintedControl::StaticClass() {
  // Spacing gets no setter, so it is published read-only.
  static const TMetaClass Class = DeclareClass<THintedControl, TComponent>({
      Published("OfficeHint", &THintedControl::OfficeHint, &THintedControl::SetOfficeHint),
      Published("ShortCutHint", &THintedControl::ShortCutHint, &THintedControl::SetShortCutHint),
      Published("Spacing", &THintedControl::Spacing),
  });
  return &Class;
}

const TMetaClass* TLookalike::StaticClass() {
  static const TMetaClass Class = DeclareClass<TLookalike, TComponent>({
      Published("OfficeHint", &TLookalike::OfficeHint),
      Published("ShortCutHint", &TLookalike::ShortCutHint),
  });
  return &Class;
}

TEST(PublishedProps, ObjectIsFoundOnAnyDeclaringClassOnlyWhenOfTheAskedClass) {
  TRichHint hint;
  TOtherRecord other;
  THintedControl plain(nullptr);
  TDerivedControl derived(nullptr);
  TLookalike lookalike(nullptr);
  TComponent bare(nullptr);
  // plain holds an object of the asked class; derived at first holds a TOtherRecord, which must
  // not come back as a TRichHint.
  plain.SetOfficeHint(&hint);
  derived.SetOfficeHint(&other);

  struct TCase {
    const char* What;
    const TPersistent* Instance;
    const char* Name;
    TRichHint* Expected;
  } cases[] = {
      {"declared", &plain, "OfficeHint", &hint},
      {"name without case", &plain, "officehint", &hint},
      {"another class held", &derived, "OfficeHint", nullptr},
      {"same name, not an object", &lookalike, "OfficeHint", nullptr},
      {"not declared", &bare, "OfficeHint", nullptr},
      {"no instance", nullptr, "OfficeHint", nullptr},
  };
  // Every failing case gives null rather than throwing: another held class, another property kind,
  // no such property, or no instance. Names match without regard to case.
  for (const TCase& c : cases) EXPECT_EQ(PublishedObjectOf<TRichHint>(c.Instance, c.Name), c.Expected) << c.What;

  derived.SetOfficeHint(&hint);
  EXPECT_EQ(PublishedObjectOf<TRichHint>(&derived, "OfficeHint"), &hint) << "inherited declaration";
  derived.SetOfficeHint(nullptr);
  // The untyped PublishedObject returns null when the property holds nothing.
  EXPECT_EQ(PublishedObject(&derived, "OfficeHint"), nullptr) << "empty";
}

TEST(PublishedProps, StringIsReadOnlyFromAStringProperty) {
  TDerivedControl button(nullptr);
  button.SetShortCutHint("F");
  String value = "unchanged";
  ASSERT_TRUE(PublishedString(&button, "ShortCutHint", value));
  EXPECT_EQ(value, "F");

  TLookalike lookalike(nullptr);
  value = "unchanged";
  EXPECT_FALSE(PublishedString(&lookalike, "ShortCutHint", value));
  EXPECT_FALSE(PublishedString(&button, "Spacing", value));
  EXPECT_FALSE(PublishedString(nullptr, "ShortCutHint", value));
  // None of the failed reads touched value, which still holds its earlier text.
  EXPECT_EQ(value, "unchanged");
}
