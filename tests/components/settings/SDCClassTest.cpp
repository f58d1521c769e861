/*
 * Checks the change notification that settings objects and components share, and the class
 * references that settings objects use to make fresh instances. ChangesAfter reads a string of
 * letters as steps and applies each to either kind of subject: B is BeginUpdate, E and e are
 * EndUpdate with and without notification, C is Change and F is ForwardChange. A counting handler
 * records how many notifications reach OnChange.
 */
#include "components/settings/SDCClass.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/settings/SDCCPUInfoObject.h"
#include "components/settings/SDCCustomComponent.h"

namespace {

// The settings object and the component share the change pattern; one table
// of steps drives both.
template <typename T>
int ChangesAfter(T& subject, const char* steps) {
  int fired = 0;
  // The handler checks that every notification names the subject itself as sender, even for
  // ForwardChange(nullptr).
  subject.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &subject);
    ++fired;
  };
  for (const char* s = steps; *s; ++s) {
    // The switch has no default, so a letter outside the table is skipped and changes nothing.
    switch (*s) {
      case 'B': subject.BeginUpdate(); break;
      case 'E': subject.EndUpdate(true); break;
      case 'e': subject.EndUpdate(false); break;
      case 'C': subject.Change(); break;
      case 'F': subject.ForwardChange(nullptr); break;
    }
  }
  return fired;
}

}  // namespace

TEST(SDCChangePattern, UpdateSwitchIsNotCounted) {
  struct Case {
    const char* steps;
    int fired;
  };
  // In "BCe" the change made during the update is dropped when the update ends without
  // notification. In "BCE" the same change is reported once. A lone "E" with no update open still
  // fires once.
  const Case cases[] = {
      {"C", 1},     {"F", 1},   {"BC", 0},   {"BCe", 0},   {"BCE", 1},
      {"BBeC", 1},  // one EndUpdate ends both updates
      {"E", 1},     {"BFe", 0},
  };
  for (const auto& c : cases) {
    // Each case gets fresh subjects, so no update level carries over from one step string to the
    // next.
    TSDCObject object;
    EXPECT_EQ(ChangesAfter(object, c.steps), c.fired) << "object " << c.steps;
    TSDCCustomComponent component(nullptr);
    EXPECT_EQ(ChangesAfter(component, c.steps), c.fired) << "component " << c.steps;
  }
  TSDCObject silent;
  silent.Change();  // no handler: nothing happens
  EXPECT_EQ(silent.Summary(), "");
}

TEST(SDCChangePattern, OwnerHooksItsSettingsObjects) {
  TSDCObject owner;
  TSDCObject part;
  part.OnChange = [&](TObject* Sender) { owner.ForwardChange(Sender); };
  TObject* seen = nullptr;
  owner.OnChange = [&](TObject* Sender) { seen = Sender; };
  // ForwardChange replaces the sender, so the owner's handler hears the owner, not the part that
  // changed.
  part.Change();
  EXPECT_EQ(seen, &owner);
}

namespace {

class TFillSettings : public TSDCObject {
public:
  TFillSettings() : Color(0xFF8000) {}
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TFillSettings>(); }
  int Color;
};

}  // namespace

TEST(SDCObject, AClassReferenceMakesObjectsOfItsClassWithTheirDefaults) {
  const TSDCObjectClass fillClass = SDCObjectClassOf<TFillSettings>();
  // The class reference is a callable that builds a new object of its class, and the unique_ptr
  // here takes ownership of it.
  std::unique_ptr<TSDCObject> made(fillClass());
  auto* fill = dynamic_cast<TFillSettings*>(made.get());
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Color, 0xFF8000);
  // From an object to a fresh one of the same class.
  fill->Color = 1;
  const TSDCObject& asBase = *fill;
  // Called through a base reference, ObjectClass gives the dynamic class. The new object has the
  // constructor default, not the 1 just set on its source.
  std::unique_ptr<TSDCObject> another(asBase.ObjectClass()());
  ASSERT_NE(dynamic_cast<TFillSettings*>(another.get()), nullptr);
  EXPECT_EQ(static_cast<TFillSettings*>(another.get())->Color, 0xFF8000);
  std::unique_ptr<TSDCObject> cpu(TSDCCPUInfoObject().ObjectClass()());
  EXPECT_NE(dynamic_cast<TSDCCPUInfoObject*>(cpu.get()), nullptr);
}
