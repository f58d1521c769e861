#include "components/logalert/LaDataProviderConsumer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "components/logalert/LaDataProviderContexts.h"
#include "components/logalert/LaDataProviderViewList.h"
#include "tests/components/logalert/LaDataProviderFixture.h"

#include "support/StreamedText.h"

namespace {

// A provider with the contexts First, Second, Third and the items A, B7 (C1).
struct TContextProvider : TTestProvider {
  TContextProvider() {
    auto* list = new TLaDataContexts(this, nullptr);
    Contexts = static_cast<ILaDataContextList*>(list);
    for (const char* name : {"First", "Second", "Third"}) list->AddContextInternal(new TLaDataContext(list, name));
    AddTestItem(Root.Get(), "A");
    TLaBaseDataItem* b7 = AddTestItem(Root.Get(), "B7");
    AddTestItem(AddTestSubList(b7), "C1");
    Log.clear();
  }
  ~TContextProvider() { Contexts.Reset(); }
};

// A consumer owned by a component, with its change reports logged.
struct TWatchedConsumer {
  explicit TWatchedConsumer(std::vector<int> Codes = {2}) : consumer(&owner, Codes) {
    consumer.OnConsumerChanging = [this](TLaDataConsumer*, TLaConsumerChangeReason reason) {
      log.push_back("changing " + IntToStr(reason));
    };
    consumer.OnConsumerChanged = [this](TLaDataConsumer*, TLaConsumerChangeReason reason) {
      log.push_back("changed " + IntToStr(reason));
    };
  }
  TComponent owner{nullptr};
  TLaDataConsumer consumer;
  std::vector<String> log;
};

template <class Action>
void ExpectConsumerError(Action action, const String& message) {
  try {
    action();
    ADD_FAILURE() << "no exception";
  } catch (const ELACSDataConsumer& e) {
    EXPECT_EQ(String(e.what()), message);
  }
}

TLaDataConsumerItemSelect* SelectionOf(TLaDataConsumer& consumer) {
  const int index = consumer.IndexOfExtensionClass(ExtensionClassOf<TLaDataConsumerItemSelect>());
  return index < 0 ? nullptr : dynamic_cast<TLaDataConsumerItemSelect*>(consumer.Extensions(index));
}

}  // namespace

TEST(LaDataProviderConsumer, SettingTheProviderSelectsItsFirstContextAndReportsInOrder) {
  TContextProvider provider;
  TWatchedConsumer watched;
  TLaDataConsumer& consumer = watched.consumer;
  consumer.SetProvider(&provider);
  const std::vector<String> expected = {"changing 0", "changing 3", "changed 3", "changed 2", "changed 0"};
  EXPECT_EQ(watched.log, expected);
  EXPECT_EQ(consumer.Context(), "First");
  EXPECT_FALSE(consumer.IsContextStored());
  ASSERT_EQ(provider.Listeners.size(), 1u);

  watched.log.clear();
  consumer.SetProvider(&provider);
  consumer.SetContext("first");
  EXPECT_TRUE(watched.log.empty());

  consumer.SetContext("Second");
  EXPECT_EQ(consumer.Context(), "Second");
  EXPECT_TRUE(consumer.IsContextStored());
  const std::vector<String> switched = {"changing 3", "changed 3"};
  EXPECT_EQ(watched.log, switched);

  consumer.EnterContext();
  EXPECT_EQ(provider.CurrentConsumer().Get(), static_cast<ILaDataConsumer*>(&consumer));
  EXPECT_EQ(provider.ContextStack.back(), provider.Contexts->ContextAt(1).Get());
  consumer.LeaveContext();
  EXPECT_TRUE(provider.Consumers.empty());
  EXPECT_TRUE(provider.ContextStack.empty());
}

TEST(LaDataProviderConsumer, ProviderReportsReachTheOwner) {
  TContextProvider provider;
  TWatchedConsumer watched;
  watched.consumer.SetProvider(&provider);
  std::vector<String> notices;
  watched.consumer.OnProviderNotifyAfter = [&](ILaDataProvider*, TLaDataChangeReason reason, IInterface* source) {
    notices.push_back(IntToStr(reason) + " " + TTestProvider::Describe(source));
  };
  watched.log.clear();
  AddTestItem(provider.Root.Get(), "New");
  provider.AfterChange(dcViewRefresh, nullptr);
  const std::vector<String> expected = {"changed 1", "changed 2"};
  EXPECT_EQ(watched.log, expected);
  const std::vector<String> expectedNotices = {"0 New", "8 -"};
  EXPECT_EQ(notices, expectedNotices);

  provider.BeforeChange(dcProviderGone, nullptr);
  EXPECT_FALSE(watched.consumer.Provider());
  EXPECT_TRUE(provider.Listeners.empty());
  EXPECT_EQ(watched.consumer.Context(), "");
}

TEST(LaDataProviderConsumer, ContextErrorsLeaveTheConsumerUnchanged) {
  TContextProvider provider;
  TTestProvider plain;
  TWatchedConsumer watched;
  TLaDataConsumer& consumer = watched.consumer;
  ExpectConsumerError([&] { consumer.SetContext("First"); }, "You must specify a provider before setting the context");
  consumer.SetProvider(&plain);
  ExpectConsumerError([&] { consumer.SetContext("First"); }, "Provider does not support contexts");
  consumer.SetProvider(&provider);
  watched.log.clear();
  ExpectConsumerError([&] { consumer.SetContext("Fourth"); }, "Provider has no context named \"Fourth\"");
  TContextProvider other;
  ExpectConsumerError([&] { consumer.AssignContext(other.Contexts->ContextAt(1).Get()); },
                      "The specified context is not part of the same provider");
  EXPECT_EQ(consumer.Context(), "First");
  EXPECT_TRUE(watched.log.empty());
  EXPECT_TRUE(provider.ContextStack.empty());
}

TEST(LaDataProviderConsumer, AttributesAreKeptOnceAndCode3BringsTheFlatView) {
  TTestProvider provider;
  TWatchedConsumer watched({2, 2, 3});
  EXPECT_TRUE(watched.consumer.HasAttribute(2));
  EXPECT_TRUE(watched.consumer.HasAttribute(3));
  EXPECT_FALSE(watched.consumer.HasAttribute(4));
  EXPECT_EQ(watched.consumer.ExtensionCount(), 0);
  watched.consumer.SetProvider(&provider);
  EXPECT_TRUE(Supports<ILaDataFlatView>(static_cast<ILaDataConsumer*>(&watched.consumer)));
  watched.consumer.SetProvider(nullptr);
  EXPECT_EQ(watched.consumer.ExtensionCount(), 0);
}

TEST(LaDataProviderConsumer, TheProviderNamesTheExtensionsAndTheOwnerMayVetoThem) {
  TContextProvider provider;
  provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
  TWatchedConsumer watched;
  std::vector<TAggregatedPersistentEx*> created;
  watched.consumer.OnExtensionCreated = [&](TLaDataConsumer*, TAggregatedPersistentEx* e) { created.push_back(e); };
  watched.consumer.SetProvider(&provider);
  ASSERT_FALSE(created.empty());
  EXPECT_EQ(created.back(), SelectionOf(watched.consumer));

  TWatchedConsumer vetoed;
  vetoed.consumer.OnCreatingExtension = [](TLaDataConsumer*, TExtensionClass& c) { c = TExtensionClass(); };
  vetoed.consumer.SetProvider(&provider);
  EXPECT_EQ(vetoed.consumer.ExtensionCount(), 0);
}

// The owner, asked about an extension, switches to another provider: that
// switch makes the new provider's extensions, and the first switch, whose
// provider is no longer the consumer's, makes no more and raises nothing.
TEST(LaDataProviderConsumer, AnOwnerThatSwitchesProvidersWhileAskedAboutAnExtensionEndsWithTheNewOnesExtensions) {
  TContextProvider first, second;
  first.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
  second.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
  TWatchedConsumer watched;
  int asked = 0;
  watched.consumer.OnCreatingExtension = [&](TLaDataConsumer*, TExtensionClass&) {
    if (++asked == 1) watched.consumer.SetProvider(&second);
  };
  EXPECT_NO_THROW(watched.consumer.SetProvider(&first));
  EXPECT_EQ(watched.consumer.Provider().Get(), static_cast<ILaDataProvider*>(&second));
  EXPECT_EQ(watched.consumer.ExtensionCount(), 1);
}

TEST(LaDataProviderConsumer, ItemSelectionFindsItemsAndLetsGoOfDeletedOnes) {
  TContextProvider provider;
  provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
  TWatchedConsumer watched;
  watched.consumer.SetProvider(&provider);
  TLaDataConsumerItemSelect* selection = SelectionOf(watched.consumer);
  selection->SetItem("c1");
  EXPECT_EQ(selection->Item(), "C1");
  ExpectConsumerError([&] { selection->SetItem("Nope"); }, "Item not found in the selected context");
  EXPECT_EQ(selection->Item(), "C1");
  EXPECT_TRUE(provider.Consumers.empty());

  Supports<ILaDataItemsEditor>(provider.Root)->DeleteAt(1);  // B7, the parent of C1
  EXPECT_EQ(selection->Item(), "");
  selection->SetItem("A");
  selection->SetItem("");
  EXPECT_FALSE(selection->SelectedItem());
}

// Every way the selected item can go, whatever the list reports of it: the
// selection reads empty afterwards and never reaches the freed item.
TEST(LaDataProviderConsumer, ItemSelectionLetsGoOfItsItemHoweverItGoes) {
  struct TRow {
    const char* name;
    const char* selected;
    std::function<void(TContextProvider&)> removal;
  };
  const auto clear = [](ILaDataItems* list) { Supports<ILaDataItemsEditor>(list)->RemoveAll(); };
  const auto subList = [](TContextProvider& provider) {
    return Supports<ILaDataItems>(provider.Root->ItemByID("B7"));
  };
  const std::vector<TRow> rows = {
      {"deleted", "A", [](TContextProvider& p) { Supports<ILaDataItemsEditor>(p.Root)->DeleteAt(0); }},
      {"parent deleted", "C1", [](TContextProvider& p) { Supports<ILaDataItemsEditor>(p.Root)->DeleteAt(1); }},
      {"its list cleared", "A", [&](TContextProvider& p) { clear(p.Root.Get()); }},
      {"parent's list cleared", "C1", [&](TContextProvider& p) { clear(p.Root.Get()); }},
      {"its sub-list cleared", "C1", [&](TContextProvider& p) { clear(subList(p).Get()); }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    TContextProvider provider;
    provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
    TWatchedConsumer watched;
    watched.consumer.SetProvider(&provider);
    TLaDataConsumerItemSelect* selection = SelectionOf(watched.consumer);
    selection->SetItem(row.selected);
    row.removal(provider);
    EXPECT_EQ(selection->Item(), "");
    EXPECT_FALSE(selection->SelectedItem());
    selection->SetItem("");
  }
}

TEST(LaDataProviderConsumer, NamesGivenWhileLoadingWaitForTheProvider) {
  TContextProvider provider;
  provider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
  TWatchedConsumer watched;
  TLaDataConsumer& consumer = watched.consumer;
  auto* selection = CreateExtension<TLaDataConsumerItemSelect>(&consumer);
  ExpectConsumerError([&] { selection->SetItem("B7"); }, "You must specify a provider before setting the item");

  watched.owner.BeginLoading();
  consumer.SetContext("Third");
  selection->SetItem("B7");
  watched.owner.EndLoading();
  consumer.SetProvider(&provider);
  consumer.FinishLoading();
  EXPECT_EQ(consumer.Context(), "Third");
  EXPECT_EQ(SelectionOf(consumer), selection);
  EXPECT_EQ(selection->Item(), "B7");
}

namespace {

// Logs the switches it is told of; it survives them all.
class TSwitchLog : public TLaDataConsumerAggregatedObject {
public:
  using TLaDataConsumerAggregatedObject::TLaDataConsumerAggregatedObject;
  bool SurvivesProviderChange() override { return true; }
  void BeforeProviderSwitch() override { Log.push_back("before provider"); }
  void AfterProviderSwitch() override { Log.push_back("after provider"); }
  void BeforeContextSwitch() override { Log.push_back("before context"); }
  void AfterContextSwitch() override { Log.push_back("after context"); }
  std::vector<String> Log;
};

}  // namespace

// A context named while loading is part of the fix-up: applying it switches
// the context without telling the extensions, whether the provider or the end
// of loading brings it.
TEST(LaDataProviderConsumer, APendingContextIsAppliedAsPartOfTheFixup) {
  for (const bool providerWhileLoading : {false, true}) {
    TContextProvider provider;
    TWatchedConsumer watched;
    TLaDataConsumer& consumer = watched.consumer;
    auto* switches = CreateExtension<TSwitchLog>(&consumer);
    watched.owner.BeginLoading();
    consumer.SetContext("Third");
    if (providerWhileLoading) consumer.SetProvider(&provider);
    watched.owner.EndLoading();
    switches->Log.clear();
    if (!providerWhileLoading) consumer.SetProvider(&provider);
    consumer.FinishLoading();
    EXPECT_EQ(consumer.Context(), "Third") << providerWhileLoading;
    const std::vector<String> told = providerWhileLoading ? std::vector<String>{} : std::vector<String>{"after provider"};
    EXPECT_EQ(switches->Log, told) << providerWhileLoading;
  }
}

namespace {

// An extension that runs Act from the hook it is asked to, as a subclass or
// extension overriding the hook does, and survives every switch.
class THookAct : public TLaDataConsumerAggregatedObject {
public:
  using TLaDataConsumerAggregatedObject::TLaDataConsumerAggregatedObject;
  bool SurvivesProviderChange() override { return true; }
  void BeforeProviderSwitch() override { Run("before provider"); }
  void BeforeContextSwitch() override { Run("before context"); }
  std::function<void(const String& Hook)> Act;
  std::vector<String> Heard;

protected:
  void Run(const String& Hook) {
    Heard.push_back(Hook);
    if (Act) Act(Hook);
  }
};

// One that also acts once a switch is made.
class TEveryHookAct : public THookAct {
public:
  using THookAct::THookAct;
  void AfterProviderSwitch() override { Run("after provider"); }
  void AfterContextSwitch() override { Run("after context"); }
};

// Extensions of one kind in classes of their own: a consumer holds one
// extension of a class.
template <int N>
class TNthHookAct : public THookAct {
public:
  using THookAct::THookAct;
};

// A server linked to a consumer, not counted: the test owns it.
class TLinkedServer : public ILaDataLinkServer {
public:
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }
  int QueryInterface(const TGUID& IID, void** Obj) override {
    return AnswerInterface<ILaDataLinkServer>(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  void ConsumerProviderChanged(ILaDataConsumerLinkSink* Sink) override {
    ++Told;
    if (Act) Act(Sink);
  }
  std::function<void(ILaDataConsumerLinkSink* Sink)> Act;
  int Told = 0;
};

}  // namespace

// A hook an extension overrides, or a linked server told of the new
// provider, may free the consumer (with the control holding it): the switch
// ends there, touching nothing of it.
TEST(LaDataProviderConsumer, AHookOrLinkedServerMayFreeTheConsumerAsItSwitches) {
  enum TFreedBy { BeforeProvider, BeforeContext, Server };
  const struct {
    const char* Name;
    TFreedBy FreedBy;
  } cases[] = {
      {"BeforeProviderSwitch", BeforeProvider},
      {"BeforeContextSwitch", BeforeContext},
      {"ConsumerProviderChanged", Server},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TContextProvider first, second;
    TComponent owner(nullptr);
    auto consumer = std::make_unique<TLaDataConsumer>(&owner, std::vector<int>{2});
    consumer->SetProvider(&first);
    auto* extension = CreateExtension<THookAct>(consumer.get());
    const String freeingHook = c.FreedBy == BeforeProvider ? "before provider" : "before context";
    TLinkedServer server;
    if (c.FreedBy == Server) {
      consumer->AttachServer(&server);
      server.Act = [&consumer](ILaDataConsumerLinkSink*) { consumer.reset(); };
    } else {
      extension->Act = [&consumer, freeingHook](const String& Hook) {
        if (Hook == freeingHook) consumer.reset();
      };
    }
    if (c.FreedBy == BeforeContext) consumer->SetContext("Second");
    else consumer->SetProvider(&second);
    EXPECT_EQ(consumer, nullptr);
    EXPECT_TRUE(first.Listeners.empty());
    EXPECT_TRUE(second.Listeners.empty());
  }
}

// Any call out of a switch (the owner's reports, the extensions' hooks) may
// begin another switch, of the provider or of the context: the consumer ends
// as the later switch left it, listening to the provider it holds and to no
// other, with a context of that provider.
TEST(LaDataProviderConsumer, ASwitchBegunWhileAnotherRunsIsTheOneThatStands) {
  for (const char* hook : {"changing", "before provider", "after provider", "before context", "after context", "changed"}) {
    for (const bool nestedProvider : {true, false}) {
      for (const bool outerProvider : {true, false}) {
        SCOPED_TRACE(String(hook) + (outerProvider ? ", setting the provider" : ", setting the context") +
                     (nestedProvider ? ", sets another provider" : ", sets another context"));
        TContextProvider first, second, third;
        TComponent owner(nullptr);
        TLaDataConsumer consumer(&owner, {2});
        consumer.SetProvider(&first);
        auto* extension = CreateExtension<TEveryHookAct>(&consumer);
        bool armed = true;
        const auto nested = [&](const String& Hook) {
          if (Hook != hook || !std::exchange(armed, false)) return;
          if (nestedProvider) consumer.SetProvider(&third);
          else consumer.SetContext("Third");
        };
        extension->Act = nested;
        consumer.OnConsumerChanging = [&](TLaDataConsumer*, TLaConsumerChangeReason) { nested("changing"); };
        consumer.OnConsumerChanged = [&](TLaDataConsumer*, TLaConsumerChangeReason) { nested("changed"); };
        if (outerProvider) consumer.SetProvider(&second);
        else consumer.SetContext("Second");
        ILaDataProvider* held = consumer.Provider().Get();
        ASSERT_NE(held, nullptr);
        for (TTestProvider* provider : {&first, &second, &third})
          EXPECT_EQ(provider->Listeners.size(), held == provider ? 1u : 0u) << "listeners of another provider";
        ASSERT_TRUE(consumer.CurrentContext());
        EXPECT_EQ(consumer.CurrentContext()->OwnerList()->OwningProvider().Get(), held);
        consumer.OnConsumerChanging = nullptr;
        consumer.OnConsumerChanged = nullptr;
        consumer.SetProvider(nullptr);
      }
    }
  }
}

// The extensions and the linked servers are told as they stood when the
// switch began: one that goes (an extension removed by an earlier one, a
// server that detaches itself) is passed over and the others still hear.
TEST(LaDataProviderConsumer, ListenersThatGoWhileTheyAreToldLeaveTheOthersTold) {
  TContextProvider first, second;
  // The servers outlive the consumer, which tells the one still linked as it goes.
  TLinkedServer servers[3];
  TComponent owner(nullptr);
  TLaDataConsumer consumer(&owner, {2});
  consumer.SetProvider(&first);
  THookAct* extensions[3] = {CreateExtension<TNthHookAct<0>>(&consumer), CreateExtension<TNthHookAct<1>>(&consumer),
                             CreateExtension<TNthHookAct<2>>(&consumer)};
  extensions[1]->Act = [&](const String&) {
    consumer.RemoveExtension(extensions[0]);
    extensions[0] = nullptr;
  };
  for (TLinkedServer& server : servers) consumer.AttachServer(&server);
  servers[0].Act = [&](ILaDataConsumerLinkSink* Sink) { Sink->DetachServer(&servers[0]); };
  servers[1].Act = [&](ILaDataConsumerLinkSink* Sink) { Sink->DetachServer(&servers[2]); };
  consumer.SetProvider(&second);
  EXPECT_EQ(extensions[2]->Heard, (std::vector<String>{"before provider", "before context"}));
  EXPECT_EQ(servers[0].Told, 1);
  EXPECT_EQ(servers[1].Told, 1);
  EXPECT_EQ(servers[2].Told, 0) << "detached before its turn";
}

TEST(LaDataProviderConsumer, DestroyingTheConsumerTellsTheOwnerNothing) {
  TContextProvider provider;
  auto watched = std::make_unique<TWatchedConsumer>();
  std::vector<String> log;
  watched->consumer.SetProvider(&provider);
  watched->consumer.OnConsumerChanged = [&](TLaDataConsumer*, TLaConsumerChangeReason) { log.push_back("changed"); };
  watched->consumer.OnConsumerChanging = [&](TLaDataConsumer*, TLaConsumerChangeReason) { log.push_back("changing"); };
  watched.reset();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(provider.Listeners.empty());
}

// A consumer that goes still tells its linked servers and its extensions'
// hooks that it lets go of its provider; it counts as gone by then, and a
// switch they ask of it (the provider again, another provider, a context)
// is not made: no provider is left listening to the freed consumer.
TEST(LaDataProviderConsumer, ASwitchAskedOfAConsumerThatGoesIsNotMade) {
  enum TToldBy { Server, BeforeProvider, BeforeContext };
  enum TAsks { TheProviderAgain, AnotherProvider, AnotherContext };
  const struct {
    const char* Name;
    TToldBy ToldBy;
  } tellers[] = {
      {"a linked server's ConsumerProviderChanged", Server},
      {"an extension's BeforeProviderSwitch", BeforeProvider},
      {"an extension's BeforeContextSwitch", BeforeContext},
  };
  const struct {
    const char* Name;
    TAsks Asks;
  } requests[] = {
      {"sets the provider again", TheProviderAgain},
      {"sets another provider", AnotherProvider},
      {"sets another context", AnotherContext},
  };
  for (const auto& teller : tellers)
    for (const auto& request : requests) {
      SCOPED_TRACE(std::string(teller.Name) + " " + request.Name);
      TContextProvider first, second;
      TComponent owner(nullptr);
      auto* consumer = new TLaDataConsumer(&owner, std::vector<int>{2});
      consumer->SetProvider(&first);
      bool asked = false;
      bool seenGone = false;
      const auto ask = [&] {
        if (std::exchange(asked, true)) return;
        seenGone = !TLiveGuard(consumer);
        if (request.Asks == TheProviderAgain) consumer->SetProvider(&first);
        else if (request.Asks == AnotherProvider) consumer->SetProvider(&second);
        else consumer->SetContext("Second");
      };
      TLinkedServer server;
      if (teller.ToldBy == Server) {
        consumer->AttachServer(&server);
        server.Act = [&](ILaDataConsumerLinkSink*) { ask(); };
      } else {
        const String hook = teller.ToldBy == BeforeProvider ? "before provider" : "before context";
        CreateExtension<THookAct>(consumer)->Act = [&, hook](const String& Hook) {
          if (Hook == hook) ask();
        };
      }
      delete consumer;
      ASSERT_TRUE(asked) << "not told as the consumer went";
      EXPECT_TRUE(seenGone);
      EXPECT_TRUE(first.Listeners.empty());
      EXPECT_TRUE(second.Listeners.empty());
      // A provider that still listed the consumer would tell the freed one.
      first.BeforeChange(dcItemChanged, nullptr);
      second.BeforeChange(dcItemChanged, nullptr);
      first.Listeners.clear();
      second.Listeners.clear();
    }
}

namespace {

// A component that publishes a consumer of its own provider, as the label
// publishes its Provider.
class TConsumerHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TConsumerHolder(TComponent* AOwner) : TComponent(AOwner) {
    FProvider.ExtensionClasses = {ExtensionClassOf<TLaDataConsumerItemSelect>()};
    FConsumer.SetProvider(&FProvider);
  }
  TLaDataConsumer* Consumer() const { return const_cast<TLaDataConsumer*>(&FConsumer); }

private:
  TContextProvider FProvider;
  TLaDataConsumer FConsumer{this, {2}};
};

const TMetaClass* TConsumerHolder::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<TConsumerHolder, TComponent>({Published("Provider", &TConsumerHolder::Consumer)});
  return &Class;
}

}  // namespace

TEST(LaDataProviderConsumer, StreamsItsContextByNameAndItsSelectionAsAnExtension) {
  TConsumerHolder holder(nullptr);
  holder.SetName("Holder");
  EXPECT_EQ(testing_support::WrittenText(&holder).find("Context"), String::npos);  // the provider's first
  holder.Consumer()->SetContext("Second");
  SelectionOf(*holder.Consumer())->SetItem("B7");
  const String bytes = testing_support::WrittenBytes(&holder);
  EXPECT_EQ(testing_support::BytesAsText(bytes), testing_support::TextLines({
                                                     "object Holder: TConsumerHolder",
                                                     "  Provider.Context = 'Second'",
                                                     "  Provider.Extensions = <",
                                                     "    item",
                                                     "      ClassName = 'TLaDataConsumerItemSelect'",
                                                     "      Item = 'B7'",
                                                     "    end>",
                                                     "end",
                                                 }));
  TConsumerHolder copy(nullptr);
  testing_support::ReadInto(bytes, &copy);
  EXPECT_EQ(copy.Consumer()->Context(), "Second");
  EXPECT_EQ(SelectionOf(*copy.Consumer())->Item(), "B7");
}

namespace {

// A provider that is a component of the form, as a provider dropped on a form
// is, beside a component that provides nothing.
class TProviderComponent : public TComponent, public TContextProvider {
public:
  explicit TProviderComponent(TComponent* AOwner) : TComponent(AOwner) {}
};

class TLinkedConsumerHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TLinkedConsumerHolder(TComponent* AOwner) : TComponent(AOwner) {
    Source->SetName("Source");
    Plain->SetName("Plain");
  }
  TLaDataConsumer* Consumer() const { return const_cast<TLaDataConsumer*>(&FConsumer); }

  TProviderComponent* Source = new TProviderComponent(this);
  TComponent* Plain = new TComponent(this);

protected:
  // As the label does: the provider and a context named while loading come
  // together once the references are resolved.
  void Loaded() override {
    TComponent::Loaded();
    FConsumer.FinishLoading();
  }

private:
  TLaDataConsumer FConsumer{this, {2}};
};

const TMetaClass* TLinkedConsumerHolder::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<TLinkedConsumerHolder, TComponent>({Published("Link", &TLinkedConsumerHolder::Consumer)});
  return &Class;
}

}  // namespace

// A provider that is a component, freed by its owner while the consumer holds
// it, or while the consumer reads it (a handler the read reached freed it):
// the consumer lets go of it without a word to it, and of its context.
TEST(LaDataProviderConsumer, AComponentProviderFreedByItsOwnerIsLetGo) {
  for (const bool whileRead : {false, true}) {
    SCOPED_TRACE(whileRead ? "while it is read" : "while it is held");
    TComponent form(nullptr);
    auto* provider = new TProviderComponent(&form);
    TComponent owner(nullptr);
    TLaDataConsumer consumer(&owner, {2});
    consumer.SetProvider(provider);
    ASSERT_EQ(consumer.Context(), "First");
    if (whileRead) consumer.InContext([&] { delete provider; });
    else delete provider;
    EXPECT_EQ(consumer.Provider(), nullptr);
    EXPECT_EQ(consumer.Context(), "");
    EXPECT_FALSE(consumer.CurrentContext());
    consumer.InContext([] {});
  }
}

TEST(LaDataProviderConsumer, StreamsAProviderComponentByItsName) {
  TLinkedConsumerHolder holder(nullptr);
  holder.SetName("Holder");
  EXPECT_EQ(testing_support::WrittenText(&holder).find("Link.Provider"), String::npos);
  holder.Consumer()->SetProvider(holder.Source);
  holder.Consumer()->SetContext("Third");
  const String text = testing_support::WrittenText(&holder);
  EXPECT_NE(text.find("  Link.Provider = Source\r\n  Link.Context = 'Third'"), String::npos) << text;

  TLinkedConsumerHolder copy(nullptr);
  testing_support::ReadInto(testing_support::WrittenBytes(&holder), &copy);
  EXPECT_EQ(copy.Consumer()->Provider(), static_cast<ILaDataProvider*>(copy.Source));
  EXPECT_EQ(copy.Consumer()->Context(), "Third");

  // A component that is no provider is refused, and the consumer keeps none.
  TLinkedConsumerHolder refused(nullptr);
  const String plain = testing_support::TextAsBytes(
      testing_support::TextLines({"object Holder: TLinkedConsumerHolder", "  Link.Provider = Plain", "end"}));
  EXPECT_THROW(testing_support::ReadInto(plain, &refused), EReadError);
  EXPECT_FALSE(refused.Consumer()->Provider());
}
