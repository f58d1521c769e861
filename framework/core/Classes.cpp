#include "framework/core/Classes.h"

#include <typeinfo>

#include "framework/core/Reader.h"
#include "framework/core/TypInfo.h"

TObject::~TObject() { EndLife(); }

String TObject::ClassName() const { return ClassNameOf(typeid(*this)); }

// A guard taken after the end (from code the destructor runs) shares one
// flag that is never alive; it outlives every object, static ones included.
void TObject::EndLife() {
  static const auto* ended = new std::shared_ptr<bool>(std::make_shared<bool>(false));
  if (FLife) *FLife = false;
  FLife = *ended;
}

TLiveGuard::TLiveGuard(const TObject* Object) {
  if (!Object) return;
  if (!Object->FLife) Object->FLife = std::make_shared<bool>(true);
  FLife = Object->FLife;
}

void ListIndexError(int index) { throw EListError(Format("List index out of bounds (%d)", {index})); }

// ---------------------------------------------------------------------------
// TPersistent

void TPersistent::Assign(const TPersistent* Source) {
  if (Source != this) AssignFrom(Source);
}

void TPersistent::AssignFrom(const TPersistent* Source) {
  if (Source) {
    Source->AssignTo(this);
    return;
  }
  throw EConvertError(Format("Cannot assign a %s to a %s", {String("nil"), ClassName()}));
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  throw EConvertError(Format("Cannot assign a %s to a %s", {ClassName(), Dest->ClassName()}));
}

const TMetaClass* TPersistent::StaticClass() {
  static const TMetaClass Class(typeid(TPersistent), nullptr, [](const TPersistent*) { return true; }, false,
                                typinfo_detail::FactoryOf<TPersistent>(), {});
  return &Class;
}

void TPersistent::DefineProperties(TFiler*) {}

// ---------------------------------------------------------------------------
// TComponent

namespace {

// Takes Component out of a list that holds it at most once; false when it
// was not there. The search starts at the end, where the latest additions
// stand: components usually go in the reverse order of their making, so a
// component many watch loses each watcher at once.
bool Unlist(std::vector<TComponent*>& List, TComponent* Component) {
  const auto at = std::find(List.rbegin(), List.rend(), Component);
  if (at == List.rend()) return false;
  List.erase(std::next(at).base());
  return true;
}

// The key of a name among its siblings' names, which compare without case.
String NameKey(const String& Name) { return UpperCase(Name); }

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  NotifyAll(this, TOperation::opRemove);
  for (TComponent* other : FFreeNotifies) Unlist(other->FFreeNotifies, this);
  FFreeNotifies.clear();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::operator delete(TComponent* Component, std::destroying_delete_t) {
  if (Component->FFreeing || Component->FComponentState.Contains(TComponentStateFlag::csDestroying)) return;
  Component->FFreeing = true;
  // The memory starts at the most derived object, which may put another
  // base before this one.
  void* memory = dynamic_cast<void*>(Component);
  Component->BeforeDestruction();
  Component->Destroying();
  Component->~TComponent();
  ::operator delete(memory);
}

void* TComponent::operator new(std::size_t Size) { return ::operator new(Size); }

void TComponent::operator delete(void* Memory) { ::operator delete(Memory); }

void TComponent::Destroying() {
  FComponentState.Include(TComponentStateFlag::csDestroying);
  EndLife();
}

const TMetaClass* TComponent::StaticClass() {
  // The name streams in the component's header, not as a property.
  static const TMetaClass Class = DeclareClass<TComponent, TPersistent>({
      Published("Name", &TComponent::Name, &TComponent::SetName).Stored(false),
      Published("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0),
  });
  return &Class;
}

void TComponent::SetName(const String& Value) {
  if (Value == FName) return;
  CheckNewName(Value, FOwner);
  if (FOwner) FOwner->UnindexName(this);
  FName = Value;
  if (FOwner) FOwner->IndexName(this);
}

void TComponent::IndexName(TComponent* AComponent) {
  if (!AComponent->FName.empty()) FNamed[NameKey(AComponent->FName)] = AComponent;
}

void TComponent::UnindexName(TComponent* AComponent) {
  if (AComponent->FName.empty()) return;
  const auto at = FNamed.find(NameKey(AComponent->FName));
  if (at != FNamed.end() && at->second == AComponent) FNamed.erase(at);
}

void TComponent::CheckNewName(const String& NewName, const TComponent* Owner) const {
  if (NewName.empty()) return;
  if (!IsValidIdent(NewName)) throw EComponentError(Format("Component name \"%s\" is not valid", {NewName}));
  const TComponent* other = Owner ? Owner->FindComponent(NewName) : nullptr;
  if (other && other != this) throw EComponentError(Format("A component named %s already exists", {NewName}));
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) ListIndexError(Index);
  return FComponents[Index];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  const auto& siblings = FOwner->FComponents;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  const auto at = FNamed.find(NameKey(AName));
  return at == FNamed.end() ? nullptr : at->second;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  AComponent->CheckNewName(AComponent->FName, this);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  IndexName(AComponent);
  // What a loading owner makes while loading belongs to its resource.
  if (FComponentState.Contains(TComponentStateFlag::csLoading)) AComponent->BeginLoading();
  NotifyAll(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent->FOwner != this) return;
  const TLiveGuard alive(this);
  const bool going = !alive;  // an owner being freed lasts until its destructor ends
  NotifyAll(AComponent, TOperation::opRemove);
  // A component told may have freed this owner, and the component with it,
  // or the component alone, which took itself out as it went.
  if (!(going || alive) || !Unlist(FComponents, AComponent)) return;
  UnindexName(AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    RemoveComponent(last);
    // One whose destructor runs already (and called out to the handler
    // freeing this owner) finishes by itself.
    if (!last->FComponentState.Contains(TComponentStateFlag::csDestroying)) delete last;
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    AComponent->FFreeNotifies.push_back(this);
  }
}

// The two lists hold each other: one not in the shorter list is in none,
// which spares the look through the longer one (a component that watches or
// is watched by many has a long one, and hears of each component that goes).
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  std::vector<TComponent*>& mine = FFreeNotifies;
  std::vector<TComponent*>& theirs = AComponent->FFreeNotifies;
  if (mine.size() <= theirs.size()) {
    if (Unlist(mine, AComponent)) Unlist(theirs, this);
  } else if (Unlist(theirs, this)) {
    Unlist(mine, AComponent);
  }
}

void TComponent::NotifyAll(TComponent* AComponent, TOperation Operation) {
  // One being freed lasts until its destructor ends; one that lives may be
  // freed by what it tells, which ends the telling.
  const TLiveGuard alive(this);
  const bool going = !alive;
  Notification(AComponent, Operation);
  if (!(going || alive)) return;
  // A copy, checked before each call: a handler may drop notifications or free
  // other listeners on the way.
  const std::vector<TComponent*> listeners = FFreeNotifies;
  for (TComponent* listener : listeners) {
    if (!(going || alive)) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), listener) != FFreeNotifies.end())
      listener->Notification(AComponent, Operation);
  }
}

// The owned components hear of each other's removal too, the one removed
// included, so that it undoes what it set up on its owner (an insertion
// reaches the owner and the listeners only: hearing of each sibling made
// would make filling an owner cost the square of its components). Not while
// the owner is being destroyed: its components all go with it, and one that
// holds another has asked to hear of it (FreeNotification) and is told by it
// directly; telling each of the rest would make freeing an owner of many
// components (a form with a large toolbar) cost the square of their number.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation != TOperation::opRemove) return;
  if (AComponent != this) RemoveFreeNotification(AComponent);
  if (FComponentState.Contains(TComponentStateFlag::csDestroying)) return;
  // Each component as the list stands now, while it and this owner live: a
  // component told may free or make others, or free the owner.
  ForEachLiving(FComponents, [&](TComponent* child) { child->Notification(AComponent, Operation); }, this);
}

void TComponent::BeginLoading() {
  FComponentState.Include(TComponentStateFlag::csLoading);
  for (TComponent* child : FComponents) child->BeginLoading();
}

// A component's Loaded reaches handlers, which may free other components,
// this one among them.
void TComponent::EndLoading() {
  const TLiveGuard alive(this);
  ForEachLiving(FComponents, [](TComponent* child) { child->EndLoading(); }, this);
  if (!alive) return;
  FComponentState.Exclude(TComponentStateFlag::csLoading);
  Loaded();
}

void TComponent::Loaded() {}

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

TComponent* TComponent::GetChildOwner() { return nullptr; }

TComponent* TComponent::GetChildParent() { return this; }

void TComponent::SetChildOrder(TComponent*, int) {}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState.Include(TComponentStateFlag::csDesigning);
  else
    FComponentState.Exclude(TComponentStateFlag::csDesigning);
}

// ---------------------------------------------------------------------------
// Collections

TCollectionItem::TCollectionItem(TCollection* ACollection) { SetCollection(ACollection); }

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
  const int current = Index();
  if (current < 0 || current == Value) return;
  auto& items = FCollection->FItems;
  if (Value < 0 || Value >= static_cast<int>(items.size())) ListIndexError(Value);
  items.erase(items.begin() + current);
  items.insert(items.begin() + Value, this);
  Changed(true);
}

String TCollectionItem::DisplayName() const { return FDisplayName.empty() ? ClassName() : FDisplayName; }

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection && FCollection->UpdateCount() == 0) FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

TCollection::TCollection(TItemFactory AFactory, TPersistent* AOwner)
    : FFactory(std::move(AFactory)), FOwner(AOwner) {}

TCollection::~TCollection() {
  FUpdateCount = 1;  // no Update calls while tearing down
  Clear();
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return FItems[Index];
}

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = FFactory(this);
  if (item->FCollection != this) item->SetCollection(this);
  Changed();
  return item;
}

TCollectionItem* TCollection::Insert(int Index) {
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) { delete Items(Index); }

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : FItems)
    if (item->ID() == ID) return item;
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TCollection*>(Source);
  if (!source) {
    TPersistent::AssignFrom(Source);
    return;
  }
  BeginUpdate();
  Clear();
  for (TCollectionItem* item : source->FItems) Add()->Assign(item);
  EndUpdate();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  Item->FID = FNextID++;
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
  Item->FCollection = nullptr;
  Changed();
}
