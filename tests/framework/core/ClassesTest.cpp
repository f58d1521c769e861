#include "framework/core/Classes.h"
#include "framework/core/Strings.h"
#include "support/LeavingOwner.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Frees a partner when it hears that its subject went away.
class Watcher : public TComponent {
public:
  Watcher(TComponent* owner, std::vector<String>& log) : TComponent(owner), FLog(log) {}
  ~Watcher() override { FLog.push_back(Name() + " freed"); }
  TComponent* Subject = nullptr;
  TComponent* Partner = nullptr;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove || AComponent != Subject) return;
    FLog.push_back(Name() + " heard");
    Subject = nullptr;
    delete Partner;
    Partner = nullptr;
  }

private:
  std::vector<String>& FLog;
};

}  // namespace

TEST(Component, OwnersFreeWhatTheyOwnAndFindItWithoutCase) {
  std::vector<String> log;
  auto* owner = new TComponent(nullptr);
  auto* child = new Watcher(owner, log);
  child->SetName("Child");
  EXPECT_EQ(owner->FindComponent("CHILD"), child);
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete owner;
  EXPECT_EQ(log, (std::vector<String>{"Child freed"}));
}

TEST(Component, AListenerMayFreeAnotherListenerWhileHearingOfARemoval) {
  std::vector<String> log;
  auto* subject = new TComponent(nullptr);
  auto* first = new Watcher(nullptr, log);
  auto* second = new Watcher(nullptr, log);
  first->SetName("first");
  second->SetName("second");
  first->Subject = second->Subject = subject;
  first->Partner = second;
  subject->FreeNotification(first);
  subject->FreeNotification(second);
  delete subject;  // first hears it and frees second, which must not be called any more
  EXPECT_EQ(log, (std::vector<String>{"first heard", "second freed"}));
  delete first;
}

TEST(Component, AnOwnerFreedTellsEachComponentThatAskedOfTheOthersGoing) {
  // Components made before and after the one they watch: an owner frees its
  // components from the last, so one of each outlives the one it watches.
  std::vector<String> log;
  auto* owner = new TComponent(nullptr);
  auto* early = new Watcher(owner, log);
  auto* subject = new TComponent(owner);
  auto* late = new Watcher(owner, log);
  early->SetName("early");
  late->SetName("late");
  early->Subject = late->Subject = subject;
  subject->FreeNotification(early);
  subject->FreeNotification(late);
  delete owner;
  EXPECT_EQ(log, (std::vector<String>{"late freed", "early heard", "early freed"}));
}

// A component that leaves its owner, taken out or moved to another, hears of
// its own removal as its siblings do: what it set up on its owner is undone
// there.
TEST(Component, AComponentLeavingItsOwnerHearsOfItsOwnRemoval) {
  for (const auto& [name, leave] : WaysToLeaveAnOwner()) {
    SCOPED_TRACE(name);
    std::vector<String> log;
    TComponent owner(nullptr), elsewhere(nullptr);
    auto* leaving = new Watcher(&owner, log);
    auto* sibling = new Watcher(&owner, log);
    leaving->SetName("leaving");
    sibling->SetName("sibling");
    leaving->Subject = sibling->Subject = leaving;
    leave(owner, elsewhere, *leaving);
    EXPECT_EQ(log, (std::vector<String>{"leaving heard", "sibling heard"}));
    delete leaving;
  }
}

namespace {

// Runs its handler when it hears that its subject is removed.
class HearsRemoval : public TComponent {
public:
  using TComponent::TComponent;
  TComponent* Subject = nullptr;
  std::function<void()> OnHeard;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == Subject) Fire(OnHeard);
  }
};

}  // namespace

// The owner tells its components of a removal one by one; one told may free
// another, make a new one or free the owner: no component freed is told,
// and the telling ends with the owner.
TEST(Component, AComponentToldOfARemovalMayFreeOthersOrTheOwner) {
  struct TScene {
    TComponent* Owner = new TComponent(nullptr);
    HearsRemoval* Before = new HearsRemoval(Owner);
    HearsRemoval* Hearing = new HearsRemoval(Owner);
    HearsRemoval* After = new HearsRemoval(Owner);
    TComponent* Subject = new TComponent(Owner);
  };
  const std::vector<std::pair<const char*, std::function<void(TScene&)>>> acts = {
      {"frees the one after it", [](TScene& s) { delete s.After; }},
      {"frees the one before it", [](TScene& s) { delete s.Before; }},
      {"makes new ones", [](TScene& s) { for (int i = 0; i < 64; ++i) new TComponent(s.Owner); }},
      {"frees the owner", [](TScene& s) { delete s.Owner; }},
  };
  for (const auto& [name, act] : acts) {
    SCOPED_TRACE(name);
    TScene scene;
    const TLiveGuard ownerAlive(scene.Owner), subjectAlive(scene.Subject);
    for (HearsRemoval* told : {scene.Before, scene.Hearing, scene.After}) told->Subject = scene.Subject;
    scene.Hearing->OnHeard = [&] { act(scene); };
    scene.Owner->RemoveComponent(scene.Subject);
    if (ownerAlive) {
      EXPECT_EQ(scene.Subject->Owner(), nullptr);
      delete scene.Subject;
      delete scene.Owner;
    }
    EXPECT_EQ(subjectAlive.Alive(), false);
  }
}

namespace {

// Calls out from its destructor once it counts as gone, as a control telling
// its holder that it leaves does.
class CallsOutAsItGoes : public TComponent {
public:
  using TComponent::TComponent;
  ~CallsOutAsItGoes() override {
    Destroying();
    if (OnGoing) OnGoing();
  }
  std::function<void()> OnGoing;
};

}  // namespace

// The owner, freed by the handler, leaves the component going to its own
// destructor and frees the others.
TEST(Component, AComponentWhoseGoingFreesItsOwnerIsFreedOnce) {
  auto* owner = new TComponent(nullptr);
  auto* going = new CallsOutAsItGoes(owner);
  auto* other = new CallsOutAsItGoes(owner);
  const TLiveGuard ownerAlive(owner), otherAlive(other);
  going->OnGoing = [owner] { delete owner; };
  delete going;
  EXPECT_FALSE(ownerAlive);
  EXPECT_FALSE(otherAlive);
}

TEST(Component, InvalidAndDuplicateNamesAreRefused) {
  TComponent owner(nullptr);
  auto* first = new TComponent(&owner);
  auto* second = new TComponent(&owner);
  first->SetName("Button1");
  struct TCase {
    const char* Name;
    const char* Error;
  };
  const TCase cases[] = {
      {"1Button", "Component name \"1Button\" is not valid"},
      {"Button 2", "Component name \"Button 2\" is not valid"},
      {"Butt\xC3\xB6n", "Component name \"Butt\xC3\xB6n\" is not valid"},
      {"BUTTON1", "A component named BUTTON1 already exists"},
      {"_Button_2", nullptr},
      {"", nullptr},
  };
  for (const TCase& c : cases) {
    if (c.Error) {
      try {
        second->SetName(c.Name);
        ADD_FAILURE() << c.Name;
      } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), c.Error);
      }
    } else {
      second->SetName(c.Name);
      EXPECT_EQ(second->Name(), c.Name);
    }
  }
  first->SetName("BUTTON1");  // its own name in other letters
  EXPECT_EQ(first->Name(), "BUTTON1");
  // Any number of unnamed components; a named one cannot join an owner that has its name.
  new TComponent(&owner);
  TComponent other(nullptr);
  auto* stranger = new TComponent(&other);
  stranger->SetName("button1");
  EXPECT_THROW(owner.InsertComponent(stranger), EComponentError);
  EXPECT_EQ(stranger->Owner(), &other);
}

namespace {

// Marks itself destroying, then takes a guard of itself, as code its
// destructor runs (a focus change, a notification) would.
class GuardedInDestructor : public TComponent {
public:
  explicit GuardedInDestructor(bool& aliveInDestructor) : TComponent(nullptr), FAlive(aliveInDestructor) {}
  ~GuardedInDestructor() override {
    Destroying();
    FAlive = TLiveGuard(this).Alive();
  }

private:
  bool& FAlive;
};

}  // namespace

TEST(LiveGuard, TellsWhetherItsObjectStillExistsAfterACallOut) {
  auto* component = new TComponent(nullptr);
  auto* list = new TStringList;
  const TLiveGuard componentAlive(component), listAlive(list), secondLook(component);
  EXPECT_TRUE(componentAlive && listAlive && secondLook);
  delete component;
  EXPECT_FALSE(componentAlive);
  EXPECT_FALSE(secondLook);
  EXPECT_TRUE(listAlive);
  delete list;
  EXPECT_FALSE(listAlive);
  EXPECT_FALSE(TLiveGuard(nullptr));
  // A component's life ends when it marks itself destroying, whether or not
  // a guard was taken before.
  bool aliveInDestructor = true;
  delete new GuardedInDestructor(aliveInDestructor);
  EXPECT_FALSE(aliveInDestructor);
}

namespace {

// Hears of its link's going the way a component that reacts to it does.
class LinkHolder : public TComponent {
public:
  LinkHolder() : TComponent(nullptr) {}
  void Link(TComponent* Value) { ReferTo(this, FLink, Value); }
  TComponent* Linked() const { return FLink; }
  bool HeardItGo = false;
  bool ReadNullWhenTold = false;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove || !FLink.Names(AComponent)) return;
    ReadNullWhenTold = FLink.Get() == nullptr;
    HeardItGo = FLink.Forget(AComponent);
  }

private:
  TWeakRef<TComponent> FLink;
};

}  // namespace

TEST(WeakRef, ReadsNullOnceItsObjectIsGoneWhoeverFreedIt) {
  auto* list = new TStringList;
  TWeakRef<TStringList> toList = list;
  TWeakRef<TStringList> copy = toList;
  EXPECT_EQ(copy->Count(), 0);
  delete list;
  EXPECT_EQ(toList.Get(), nullptr);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(copy.Names(list));  // the identity stays for a holder being told

  // A holder that reacts hears of the going with the link already reading
  // null, and a link moved to another component leaves the first one's
  // notice behind.
  LinkHolder holder;
  auto* first = new TComponent(nullptr);
  auto* second = new TComponent(nullptr);
  holder.Link(first);
  holder.Link(second);
  delete first;
  EXPECT_FALSE(holder.HeardItGo);
  EXPECT_EQ(holder.Linked(), second);
  delete second;
  EXPECT_TRUE(holder.HeardItGo);
  EXPECT_TRUE(holder.ReadNullWhenTold);
  EXPECT_EQ(holder.Linked(), nullptr);

  // A link to a component freed by its owner, the holder never told.
  auto* owner = new TComponent(nullptr);
  TWeakRef<TComponent> toOwned = new TComponent(owner);
  delete owner;
  EXPECT_EQ(toOwned.Get(), nullptr);
}

TEST(Persistent, AssigningFromItselfChangesNothing) {
  TStringList lines;
  lines.SetText("one\ntwo\n");
  lines.Assign(&lines);
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines[1], "two");

  TCollection items([](TCollection* Owner) { return new TCollectionItem(Owner); });
  items.Add()->SetDisplayName("first");
  items.Add()->SetDisplayName("second");
  items.Assign(&items);
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Items(1)->DisplayName(), "second");
}

TEST(Component, ANameFindsItsComponentThroughRenamesMovesAndRemovals) {
  TComponent owner(nullptr), other(nullptr);
  auto* first = new TComponent(&owner);
  auto* second = new TComponent(&owner);
  first->SetName("Alpha");
  second->SetName("Beta");
  first->SetName("Gamma");  // Alpha is free again
  second->SetName("ALPHA");
  EXPECT_EQ(owner.FindComponent("gamma"), first);
  EXPECT_EQ(owner.FindComponent("alpha"), second);
  EXPECT_EQ(owner.FindComponent("Beta"), nullptr);
  other.InsertComponent(first);  // moved to another owner, under its name
  EXPECT_EQ(owner.FindComponent("Gamma"), nullptr);
  EXPECT_EQ(other.FindComponent("GAMMA"), first);
  delete second;
  EXPECT_EQ(owner.FindComponent("Alpha"), nullptr);
  auto* third = new TComponent(&owner);
  third->SetName("Alpha");
  EXPECT_EQ(owner.FindComponent("Alpha"), third);
}
