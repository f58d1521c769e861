#include "framework/core/Classes.h"

#include <gtest/gtest.h>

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
