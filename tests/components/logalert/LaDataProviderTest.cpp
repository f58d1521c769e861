/*
 * Tests extensible interfaced objects: interface lookup checks the object's own interfaces, then
 * its extensions from the last added back; an extension class is refused when an extension of that
 * class, or derived from it, already exists. References taken through extensions count on the
 * owner, a held reference keeps the object alive at count zero, and MakeExtensible makes default
 * extensions once construction has ended. THeldThing lets a stack object survive releases.
 */
#include "components/logalert/LaDataProvider.h"

#include <gtest/gtest.h>

namespace {

// Both test interfaces declare Who so a test can tell which object answered.
class ITestFoo : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{11111111-2222-3333-4444-555555555555}");
  virtual String Who() = 0;
};

class ITestBar : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{66666666-7777-8888-9999-AAAAAAAAAAAA}");
  virtual String Who() = 0;
};

class TThing : public TExtensibleInterfacedPersistent, public ITestFoo {
public:
  explicit TThing(bool* Destroyed = nullptr) : FDestroyed(Destroyed) {}
  ~TThing() override {
    if (FDestroyed) *FDestroyed = true;
  }
  String Who() override { return "thing"; }

protected:
  // The thing answers ITestFoo itself; extensions are only consulted for what it does not answer.
  bool GetOwnInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ITestFoo>(this, IID, Obj) || TExtensibleInterfacedPersistent::GetOwnInterface(IID, Obj);
  }

private:
  bool* FDestroyed;
};

// Answers both test interfaces under its own name.
template <int N>
class TNamedExtension : public TAggregatedPersistentEx, public ITestFoo, public ITestBar {
public:
  using TAggregatedPersistentEx::TAggregatedPersistentEx;
  String Who() override { return "extension " + IntToStr(N); }
  // Extensions answer both interfaces, but ITestFoo is answered by the owner first, as the test
  // shows.
  bool FindOwnInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ITestFoo>(this, IID, Obj) || AnswerInterface<ITestBar>(this, IID, Obj);
  }
};
using TFirst = TNamedExtension<1>;
using TSecond = TNamedExtension<2>;
class TFirstDerived : public TFirst {
public:
  using TFirst::TFirst;
};

// A thing on the stack, kept from being destroyed by its last release.
class THeldThing : public TThing {
public:
  // Holds a reference so the last release of an interface taken on this stack object does not
  // destroy it.
  THeldThing() { HoldReference(); }
  ~THeldThing() override { DropHeldReference(); }
};

String BarOf(TThing& thing) { return InterfaceCast<ITestBar>(static_cast<ITestFoo*>(&thing))->Who(); }

}  // namespace

TEST(LaDataProvider, OwnInterfacesFirstThenExtensionsFromTheLastAdded) {
  THeldThing thing;
  EXPECT_FALSE(Supports<ITestBar>(static_cast<ITestFoo*>(&thing)));
  CreateExtension<TFirst>(&thing);
  EXPECT_EQ(BarOf(thing), "extension 1");
  CreateExtension<TSecond>(&thing);
  EXPECT_EQ(BarOf(thing), "extension 2");
  EXPECT_EQ(Supports<ITestFoo>(static_cast<ITestFoo*>(&thing))->Who(), "thing");

  // Asked through an extension's interface, the owner answers.
  auto bar = Supports<ITestBar>(static_cast<ITestFoo*>(&thing));
  EXPECT_EQ(Supports<ITestFoo>(bar)->Who(), "thing");
  bar.Reset();

  // Removing the second extension makes the first answer ITestBar again.
  thing.RemoveExtension(thing.Extensions(thing.IndexOfExtensionClass(ExtensionClassOf<TSecond>())));
  EXPECT_EQ(BarOf(thing), "extension 1");
  EXPECT_EQ(thing.ExtensionCount(), 1);
}

TEST(LaDataProvider, AnExtensionOfAClassAlreadyPresentIsRefused) {
  THeldThing thing;
  CreateExtension<TFirstDerived>(&thing);
  // A second TFirstDerived and a plain TFirst are both refused while a TFirstDerived exists; the
  // count stays 1.
  for (auto add : {+[](TThing* t) { CreateExtension<TFirstDerived>(t); }, +[](TThing* t) { CreateExtension<TFirst>(t); }}) {
    try {
      add(&thing);
      ADD_FAILURE() << "no exception";
    } catch (const ELACSException& e) {
      EXPECT_STREQ(e.what(), "Implementation of that class already exists");
    }
    EXPECT_EQ(thing.ExtensionCount(), 1);
  }

  THeldThing other;
  CreateExtension<TFirst>(&other);
  // The derived class is accepted after its base, and the search for TFirst's class reports index
  // 1, the TFirstDerived.
  CreateExtension<TFirstDerived>(&other);
  EXPECT_EQ(other.ExtensionCount(), 2);
  EXPECT_EQ(other.IndexOfExtensionClass(ExtensionClassOf<TFirst>()), 1);
  EXPECT_EQ(other.IndexOfExtensionClass(ExtensionClassOf<TSecond>()), -1);
  // An extension class can make an instance for a given owner.
  EXPECT_EQ(dynamic_cast<TSecond*>(ExtensionClassOf<TSecond>().Create(&other))->Who(), "extension 2");
  other.ClearExtensions();
  EXPECT_EQ(other.ExtensionCount(), 0);
}

TEST(LaDataProvider, TheLastReleaseDestroysAndExtensionsCountForTheirOwner) {
  bool destroyed = false;
  auto* thing = new TThing(&destroyed);
  CreateExtension<TFirst>(thing);
  TInterfaceRef<ITestFoo> foo = static_cast<ITestFoo*>(thing);
  EXPECT_EQ(thing->RefCount(), 1);
  // A reference to the extension's interface counts on the owner, raising its count to 2.
  TInterfaceRef<ITestBar> bar = Supports<ITestBar>(foo);
  EXPECT_EQ(thing->RefCount(), 2);

  // The held reference keeps the thing alive when the count falls to 0; after it is dropped, the
  // next release from 1 to 0 destroys it.
  thing->HoldReference();
  foo.Reset();
  bar.Reset();
  EXPECT_FALSE(destroyed);
  thing->DropHeldReference();
  EXPECT_EQ(thing->RefCount(), 0);

  TInterfaceRef<ITestFoo>(static_cast<ITestFoo*>(thing)).Reset();
  EXPECT_TRUE(destroyed);
}

namespace {

// Always has a first extension, which looks its owner up through an
// interface reference while it is made.
class TEquippedThing : public TThing {
public:
  using TThing::TThing;
  // Takes and drops an interface reference to the owner while the extension is being made.
  void CreateDefaultExtensions() override {
    TFirst* first = CreateExtension<TFirst>(this);
    TInterfaceRef<ITestFoo> owner = InterfaceCast<ITestFoo>(static_cast<IInterface*>(first));
    EXPECT_NE(owner.Get(), nullptr);
  }
};

}  // namespace

// After MakeExtensible the count is 0 and the object alive, with its default extension; dropping
// the first reference taken afterwards destroys it.
TEST(LaDataProvider, DefaultExtensionsAreMadeOnceTheObjectIsWhole) {
  bool destroyed = false;
  TEquippedThing* thing = MakeExtensible<TEquippedThing>(&destroyed);
  // The reference taken and dropped while the extension was made did not end it.
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(thing->RefCount(), 0);
  TInterfaceRef<ITestFoo> held = static_cast<ITestFoo*>(thing);
  ASSERT_EQ(thing->ExtensionCount(), 1);
  EXPECT_EQ(BarOf(*thing), "extension 1");
  held.Reset();
  EXPECT_TRUE(destroyed);
}
