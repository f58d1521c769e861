// A component whose destructor calls out before any of its bases marks it
// destroying (an event, a part it frees that calls out in turn): what the
// call out reaches reads the links to it, and each must already read null,
// never the component half gone. The component goes by delete, with its
// owner, or with its owner's owner; the handler may free it again, which
// must not free it twice.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"

namespace {

// Classes whose own destructor calls out first, as a descendant written
// without a thought for the destroying mark does.
template <class TBase>
class TCallingOut : public TBase {
public:
  using TBase::TBase;
  ~TCallingOut() override { Fire(OnGoing, this); }
  TNotifyEvent OnGoing;
};

// Frees a part of its own from its destructor; the part calls out as it
// goes.
class TPartFreeing : public TComponent {
public:
  explicit TPartFreeing(TComponent* AOwner) : TComponent(AOwner), Part(new TCallingOut<TComponent>(nullptr)) {}
  ~TPartFreeing() override { delete Part; }
  TCallingOut<TComponent>* Part;
};

// Holds a link to the component that goes, as a property of another
// component does, and hears of its going.
class TLinkHolder : public TComponent {
public:
  using TComponent::TComponent;
  void Link(TComponent* Value) { ReferTo(this, FLink, Value); }
  TComponent* Linked() const { return FLink; }

private:
  TWeakRef<TComponent> FLink;
};

// A component made with the owner given, and the call out its going makes
// set to Handler.
struct TGoing {
  const char* Name;
  std::function<TComponent*(TComponent* Owner, TNotifyEvent Handler)> Make;
};

template <class T>
TGoing CallingOut(const char* Name) {
  return {Name, [](TComponent* Owner, TNotifyEvent Handler) {
            auto* made = new TCallingOut<T>(Owner);
            made->OnGoing = std::move(Handler);
            return static_cast<TComponent*>(made);
          }};
}

const std::vector<TGoing>& Goings() {
  static const std::vector<TGoing> goings = {
      CallingOut<TComponent>("a component calling out"),
      CallingOut<TPanel>("a panel calling out"),
      CallingOut<TForm>("a form calling out"),
      {"a data module firing OnDestroy",
       [](TComponent* Owner, TNotifyEvent Handler) {
         auto* module = new TDataModule(Owner);
         module->OnDestroy = std::move(Handler);
         return static_cast<TComponent*>(module);
       }},
      {"a component freeing a part that calls out",
       [](TComponent* Owner, TNotifyEvent Handler) {
         auto* freeing = new TPartFreeing(Owner);
         freeing->Part->OnGoing = std::move(Handler);
         return static_cast<TComponent*>(freeing);
       }},
  };
  return goings;
}

// How the component goes.
struct TWay {
  const char* Name;
  int OwnerDepth;  // 0: freed itself; 1: with its owner; 2: with its owner's owner
};

TEST(LinkWhileGoing, ALinkReadsNullFromTheMomentItsComponentStartsToGo) {
  const TWay ways[] = {{"freed itself", 0}, {"freed with its owner", 1}, {"freed with its owner's owner", 2}};
  for (const TGoing& going : Goings()) {
    for (const TWay& way : ways) {
      for (const bool freedAgain : {false, true}) {
        SCOPED_TRACE(std::string(going.Name) + ", " + way.Name + (freedAgain ? ", freed again by the handler" : ""));
        TLinkHolder holder(nullptr);
        auto* top = way.OwnerDepth > 0 ? new TComponent(nullptr) : nullptr;
        TComponent* owner = way.OwnerDepth > 1 ? new TComponent(top) : top;
        int calls = 0;
        TComponent* linkedWhenCalled = nullptr;
        TComponent* component = nullptr;
        component = going.Make(owner, [&](TObject*) {
          ++calls;
          linkedWhenCalled = holder.Linked();
          if (freedAgain) delete component;
        });
        holder.Link(component);
        const TLiveGuard alive(component);
        delete (top ? top : component);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(linkedWhenCalled, nullptr) << "the link gave the component half gone";
        EXPECT_FALSE(alive);
        EXPECT_EQ(holder.Linked(), nullptr);
      }
    }
  }
}

}  // namespace
