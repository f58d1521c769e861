/*
 * Tests the context lists of a log-alert data provider: lookup by name path, the before/after
 * messages the provider logs when contexts are added or removed, unique names, which contexts are
 * stored, and contexts that outlive their list. Most tests build a TContextTree, whose root list
 * is the provider's own list and whose sub-list hangs below the Second context. Contexts must be
 * added with AddContextInternal, because constructing one with a list owner does not add it to
 * that list.
 */
#include "components/logalert/LaDataProviderContexts.h"

#include <gtest/gtest.h>

#include <functional>

#include "components/logalert/LaDataProviderConsumer.h"
#include "tests/components/logalert/LaDataProviderFixture.h"

namespace {

// The provider's own list: Main, Second, Third; below Second a list: Inner.
struct TContextTree {
  TTestProvider provider;
  // The root list has no owner context; the sub-list built below names second as its owner
  // context, which is how "../" paths reach the root.
  TLaDataContexts* root = new TLaDataContexts(&provider, nullptr);
  TInterfaceRef<ILaDataContextList> rootRef = static_cast<ILaDataContextList*>(root);
  TLaDataContext* main = Add(root, new TLaDataContext(root, "Main"));
  TLaDataContext* second = Add(root, new TLaManagedDataContext(root, "Second"));
  TLaDataContext* third = Add(root, new TLaFixedDataContext(root, "Third"));
  TLaDataContexts* sub = new TLaDataContexts(&provider, second);
  TInterfaceRef<ILaDataContextList> subRef = static_cast<ILaDataContextList*>(sub);
  TLaDataContext* inner = Add(sub, new TLaDataContext(sub, "Inner"));

  TContextTree() { provider.Contexts = rootRef; }
  // Releases the sub-list's reference first, then both references that keep the root list alive.
  ~TContextTree() {
    subRef.Reset();
    provider.Contexts.Reset();
    rootRef.Reset();
  }

  static TLaDataContext* Add(TLaDataContexts* List, TLaDataContext* Context) {
    List->AddContextInternal(Context);
    return Context;
  }
};

ILaDataContext* Intf(TLaDataContext* Context) { return Context; }

template <class Action>
void ExpectContextsError(Action action, const char* message) {
  try {
    action();
    ADD_FAILURE() << "no exception";
  } catch (const ELACSDataContexts& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

}  // namespace

// Lookup ignores case, accepts "/" or "\" as separator and searches only the list it is given, so
// "Inner" is found from sub but not from root. ".." climbs to the parent list, a leading "/"
// starts at the provider's root, and climbing above the root yields null.
TEST(LaDataProviderContexts, ContextByNameFollowsNamePaths) {
  TContextTree tree;
  struct Case {
    TLaDataContexts* list;
    String path;
    TLaDataContext* expected;
  } cases[] = {
      {tree.root, "MAIN", tree.main},
      {tree.root, "second", tree.second},
      {tree.root, "Inner", nullptr},
      {tree.sub, "Inner", tree.inner},
      {tree.sub, "../Second", tree.second},
      {tree.sub, "..\\third", tree.third},
      {tree.sub, "/Second", tree.second},
      {tree.root, "..", nullptr},
      {tree.sub, "../../../..", nullptr},
      {tree.root, "Other", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.list->ContextByName(c.path).Get(), c.expected ? Intf(c.expected) : nullptr) << c.path;
  EXPECT_EQ(tree.root->ContextIndex(tree.second), 1);
  // Second is not a member of sub, so the index is -1 rather than its position in root.
  EXPECT_EQ(tree.sub->ContextIndex(tree.second), -1);
}

TEST(LaDataProviderContexts, AddingAndDeletingReportToTheProvider) {
  TContextTree tree;
  // Adding logs code 5 twice per context: before names the list's owner context ("-" for the
  // root), after names the added context.
  const std::vector<String> added = {"before 5 -",         "after 5 context Main",   "before 5 -",
                                     "after 5 context Second", "before 5 -",        "after 5 context Third",
                                     "before 5 context Second", "after 5 context Inner"};
  EXPECT_EQ(tree.provider.Log, added);

  tree.provider.Log.clear();
  tree.sub->RemoveContextInternal(tree.inner);
  tree.root->DeleteContextAt(2);  // fixed: stays without a message
  // Index 7 is out of range for a three-item list, and the log shows it adds no message.
  tree.root->DeleteContextAt(7);
  // Removal logs code 6 the other way round: before names the removed context, after names the
  // list's owner.
  const std::vector<String> deleted = {"before 6 context Inner", "after 6 context Second"};
  EXPECT_EQ(tree.provider.Log, deleted);
  EXPECT_EQ(tree.sub->ContextCount(), 0);
  EXPECT_EQ(tree.root->ContextCount(), 3);

  tree.provider.Log.clear();
  tree.root->ClearContextsInternal();
  EXPECT_EQ(tree.root->ContextCount(), 0);
  // Clearing a list sends no messages at all.
  EXPECT_TRUE(tree.provider.Log.empty());
}

TEST(LaDataProviderContexts, NamesStayUniqueWithinTheList) {
  TContextTree tree;
  tree.provider.Log.clear();
  const char* duplicate = "A context with that name already exists";
  ExpectContextsError([&] { InterfaceCast<ILaDataContextRename>(Intf(tree.second))->Rename("third"); }, duplicate);
  EXPECT_EQ(tree.second->ContextName(), "Second");
  // Constructing with a list owner only checks the name, so extra is not counted and stray, named
  // Second, is allowed because sub holds only Inner.
  TInterfaceRef<ILaDataContext> extra = new TLaDataContext(tree.root, "Other");
  TInterfaceRef<ILaDataContext> stray = new TLaDataContext(tree.sub, "Second");
  // The clash check ignores case, so "main" collides with Main already at construction.
  ExpectContextsError([&] { new TLaDataContext(tree.root, "main"); }, duplicate);
  ExpectContextsError([&] { new TLaDataContext(nullptr, "Lost"); }, "Cannot create a context without a context list owner");
  ExpectContextsError([&] { tree.root->AddContextInternal(stray.Get()); }, duplicate);
  tree.root->AddContextInternal(tree.main);  // already there: nothing
  EXPECT_EQ(tree.root->ContextCount(), 3);
  EXPECT_TRUE(tree.provider.Log.empty());

  // A rename that only changes case does not clash with the context's own name.
  tree.second->Rename("SECOND");
  EXPECT_EQ(tree.second->ContextName(), "SECOND");
  // Only the managed context offers renaming; a plain TLaDataContext does not.
  EXPECT_FALSE(Supports<ILaDataContextRename>(Intf(tree.main)));
}

TEST(LaDataContexts, OnlyContextsThatCannotBeDeletedAreStored) {
  TContextTree tree;
  // Only the fixed context, the one DeleteContextAt left in place, can be streamed.
  for (TLaDataContext* context : {tree.main, tree.second, tree.inner}) EXPECT_FALSE(context->CanStream());
  EXPECT_TRUE(tree.third->CanStream());
  // Their classes are known by name, so that stored data can name them.
  RegisterDataProviderClasses();
  for (const char* name : {"TLaDataContexts", "TLaDataContext", "TLaManagedDataContext", "TLaFixedDataContext"})
    EXPECT_NE(GetClass(name), nullptr) << name;
}

namespace {

// A provider component with its own list of two contexts.
class TProviderComponent : public TComponent, public TTestProvider {
public:
  explicit TProviderComponent(TComponent* AOwner) : TComponent(AOwner) {
    auto* list = new TLaDataContexts(this, nullptr);
    Contexts = static_cast<ILaDataContextList*>(list);
    // Both contexts are managed, so they can be renamed later.
    for (const char* name : {"First", "Second"}) list->AddContextInternal(new TLaManagedDataContext(list, name));
  }
  ~TProviderComponent() override { Contexts.Reset(); }
};

// The list let go by its last reference while a holder keeps its context.
TLaDataContextRef HeldPastItsListsLastReference() {
  TTestProvider provider;
  auto* root = new TLaDataContexts(&provider, nullptr);
  TInterfaceRef<ILaDataContextList> rootRef = static_cast<ILaDataContextList*>(root);
  auto* context = new TLaManagedDataContext(root, "First");
  root->AddContextInternal(context);
  TLaDataContextRef held = static_cast<ILaDataContext*>(context);
  // rootRef is released on return, freeing the list, while held keeps First alive.
  return held;
}

// The consumer's current context, kept while the provider's owner frees the
// provider and its list.
TLaDataContextRef HeldPastItsProvidersOwner() {
  TComponent form(nullptr);
  auto* provider = new TProviderComponent(&form);
  TComponent owner(nullptr);
  TLaDataConsumer consumer(&owner, {2});
  consumer.SetProvider(provider);
  // The consumer's current context comes from the provider's list; it is kept here before the
  // provider is deleted.
  TLaDataContextRef held = consumer.CurrentContext();
  EXPECT_TRUE(held);
  delete provider;
  // Once its provider is deleted, the consumer reports an empty context name.
  EXPECT_EQ(consumer.Context(), "");
  return held;
}

}  // namespace

// A context a holder keeps after its list went belongs to no list, and
// renaming it clashes with nothing.
TEST(LaDataProviderContexts, AContextHeldAfterItsListWentBelongsToNoList) {
  const struct {
    const char* How;
    std::function<TLaDataContextRef()> Hold;
  } cases[] = {
      {"its list's last reference let go", HeldPastItsListsLastReference},
      {"its provider freed by the provider's owner", HeldPastItsProvidersOwner},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.How);
    TLaDataContextRef context = c.Hold();
    ASSERT_TRUE(context);
    // The held context no longer points to any list.
    EXPECT_FALSE(context->OwnerList());
    const auto renamable = InterfaceCast<ILaDataContextRename>(context.Get());
    ASSERT_TRUE(renamable);
    // "Second" is accepted even though the provider component's list held a context of that name,
    // because no list is left to check against.
    renamable->Rename("Second");
    EXPECT_EQ(context->ContextName(), "Second");
  }
}
