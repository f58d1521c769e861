/*
 * Keeps a flat list of rows that mirrors the visible part of a provider's item tree. Each row
 * stores only its item's ID and a flags word: the depth in the low bits, plus Expanded,
 * HasSubItemList and HasChildren bits. The custom base holds the settings, decides visibility and
 * reacts to provider notices by calling abstract row operations, which TLaDataConsumerViewList
 * implements over a vector. A row's subtree is the run of deeper rows after it, so parent, sibling
 * and child queries are all depth scans. Expanding a row announces the change, which may free this
 * view, so callers check a live guard afterwards.
 */
#include "components/logalert/LaDataProviderViewList.h"

// ---------------------------------------------------------------------------
// TLaCustomDataConsumerViewList

bool TLaCustomDataConsumerViewList::FindOwnInterface(const TGUID& IID, void** Obj) {
  // Answers ILaDataFlatView from this object; any other interface goes to the aggregated base.
  return AnswerInterface<ILaDataFlatView>(this, IID, Obj) || TLaDataConsumerAggregatedObject::FindOwnInterface(IID, Obj);
}

void TLaCustomDataConsumerViewList::SetLevelIndent(int Value) {
  if (Value == FLevelIndent) return;
  FLevelIndent = Value;
  // Only a real change is reported.
  ReportChange(ccOther);
}

TLaItemVisibility TLaCustomDataConsumerViewList::ResolveItemVisibility(ILaDataItem* Item) {
  // Starts undecided (3). With no owner, provider, consumer or filter, the item's own visibility
  // decides. If nothing decides, 3 stays, and IsVisible counts it as shown because only 0 hides.
  TLaItemVisibility visibility = 3;
  TLaDataItemsRef owner = Item->OwnerItems();
  TLaLiveRef<ILaDataProvider> provider = owner ? owner->OwningProvider() : nullptr;
  TLaLiveRef<ILaDataConsumer> consumer = provider ? provider->CurrentConsumer() : nullptr;
  if (auto filter = LiveSupports<ILaDataConsumerItemFilter>(consumer)) visibility = filter->ConsumerVisibility(Item);
  // A filter answer of 0 or 1 is final; only an undecided answer lets the item decide.
  if (visibility == 2 || visibility == 3)
    if (auto own = LiveSupports<ILaDataItemVisibility>(Item)) visibility = own->OwnVisibility();
  return visibility;
}

void TLaCustomDataConsumerViewList::MarkHasChildren(int Index) {
  // Value equals Mask, so both bits are set and the depth and Expanded bits are kept.
  if (!EntryHasChildren(Index)) SetEntryFlags(Index, HasSubItemList | HasChildren, HasSubItemList | HasChildren);
}

void TLaCustomDataConsumerViewList::ClearEntries() {
  while (EntryCount() > 0) DeleteEntry(0);
}

void TLaCustomDataConsumerViewList::Rebuild() {
  ClearEntries();
  TLaDataConsumer* consumer = ConsumerObject();
  if (consumer->Provider()) {
    consumer->InContext([this] {
      int position = 0;
      // Position 0 gives the top rows depth 0 and marks no row before them as expanded.
      if (TLaDataItemsRef top = TopItems()) AddEntries(position, top.Get(), FInitialExpandDepth);
    });
  }
  // Announced even without a provider, so a list control sees the now empty list.
  AnnounceViewChange();
}

void TLaCustomDataConsumerViewList::RevealItem(ILaDataItem* Item) {
  if (!Item || !IsVisible(Item) || EntryOfItem(Item) >= 0) return;
  TLaDataItemsRef owner = Item->OwnerItems();
  TLaDataItemRef parent = owner ? owner->ParentItem() : nullptr;
  if (!parent) return;
  // Opening a row announces the change, which may reach code that frees the
  // consumer and this view with it.
  const TLiveGuard alive(this);
  // The recursion gives the ancestors their rows top-down before the parent is opened here.
  RevealItem(parent.Get());
  if (!alive) return;
  const int parentRow = EntryOfItem(parent.Get());
  if (parentRow < 0) return;
  // An expanded parent already holds rows for all its visible children, so a missing row here
  // means the rows disagree with the tree.
  if (EntryExpanded(parentRow)) throw ELACSDataConsumer("ViewList out of sync");
  // Opening the parent adds rows for all its visible children, Item included.
  ToggleEntry(parentRow);
}

std::vector<std::int32_t> TLaCustomDataConsumerViewList::EntryLineInfo(int Index) {
  const int depth = EntryLevel(Index);
  // One bit per ancestor level, packed 32 to an int. Depth 0 gives an empty vector and depth 33
  // gives two words.
  std::vector<std::int32_t> lines(static_cast<std::size_t>((depth + 31) / 32));
  int ancestor = Index;
  for (int level = depth - 1; level >= 0; --level) {
    while (EntryLevel(ancestor) > level) ancestor = EntryParentIndex(ancestor);
    // The climb above stops at the ancestor on this level. Its bit is set when a later sibling
    // follows it, so a line runs down through that column. For a row at depth 2, the parent sets
    // bit 1 and the grandparent sets bit 0.
    if (EntrySiblingIndex(ancestor) >= 0)
      lines[static_cast<std::size_t>(level / 32)] |= static_cast<std::int32_t>(1u << (level % 32));
  }
  return lines;
}

void TLaCustomDataConsumerViewList::ProviderNotifyBefore(ILaDataProvider*, TLaDataChangeReason Reason,
                                                         IInterface* Source) {
  auto item = LiveSupports<ILaDataItem>(Source);
  // Only deletions are handled before the change, while the item can still give the ID that
  // locates its row.
  if (Reason != dcItemDeleting || !item) return;
  ConsumerObject()->InContext([&] {
    const int row = EntryOfItem(item.Get());
    if (row < 0) return;
    // DeleteEntry also drops the item's subtree.
    DeleteEntry(row);
    AnnounceViewChange();
  });
}

void TLaCustomDataConsumerViewList::ProviderNotifyAfter(ILaDataProvider*, TLaDataChangeReason Reason,
                                                        IInterface* Source) {
  auto item = LiveSupports<ILaDataItem>(Source);
  // Additions are handled afterwards, once the item sits in its owner list and its parent can be
  // found.
  if (Reason == dcItemAdded && item) ConsumerObject()->InContext([&] { ItemAdded(item.Get()); });
}

// Opening rows announces the change, which may reach code that frees this
// view (with the consumer), the new item or its parent: each is looked at
// again afterwards.
void TLaCustomDataConsumerViewList::ItemAdded(ILaDataItem* Item) {
  const TLaDataItemRef item(Item);
  TLaDataItemsRef owner = Item->OwnerItems();
  TLaDataItemRef parent = owner ? owner->ParentItem() : nullptr;
  if (!parent) {
    // A top-level item is appended at the end, whatever its place in the list.
    AddChildEntry(-1, Item);
    AnnounceViewChange();
    return;
  }
  const TLiveGuard alive(this);
  // Without ExpandOnInsert, a new child of a parent that has no row gets no row either.
  if (EntryOfItem(parent.Get()) < 0 && FExpandOnInsert) RevealItem(parent.Get());
  // The reference taken at the start of this method reads null if a handler freed the item.
  if (!alive || !item) return;
  const int parentRow = EntryOfItem(parent.Get());
  if (parentRow < 0) return;
  if (EntryExpanded(parentRow)) {
    AddChildEntry(parentRow, Item);
    if (alive) AnnounceViewChange();
  } else if (FExpandOnInsert) {
    // The parent may have had no children before this one; Toggle skips rows without HasChildren,
    // and the toggle then adds the new item's row with the other children.
    MarkHasChildren(parentRow);
    ToggleEntry(parentRow);
  }
}

// ---------------------------------------------------------------------------
// TLaDataConsumerViewList

const TMetaClass* TLaDataConsumerViewList::StaticClass() {
  using C = TLaDataConsumerViewList;
  static const TMetaClass Class = DeclareClass<C, TLaCustomDataConsumerViewList>({
      Published("LevelIndent", &C::LevelIndent, &C::SetLevelIndent).Default(16),
  });
  return &Class;
}

TLaDataConsumerViewList::TLaDataConsumerViewList(TExtensibleInterfacedPersistent* Consumer)
    : TLaCustomDataConsumerViewList(Consumer) {
  // Without a provider the rows stay empty until AfterProviderSwitch rebuilds them.
  if (ConsumerObject()->Provider()) Rebuild();
}

const TLaDataConsumerViewList::TEntry& TLaDataConsumerViewList::Entry(int Index) const {
  // Both Entry overloads go through this range check.
  if (Index < 0 || Index >= static_cast<int>(FEntries.size())) ListIndexError(Index);
  return FEntries[static_cast<std::size_t>(Index)];
}

TLaDataConsumerViewList::TEntry TLaDataConsumerViewList::EntryFor(ILaDataItem* Item, int Depth) {
  // An item supporting ILaDataItems gets HasSubItemList, and HasChildren only with at least one
  // sub-item. An item with an empty list therefore cannot be toggled open.
  TEntry row{Item->ID(), static_cast<std::uint32_t>(Depth) & LevelMask};
  if (auto subItems = LiveSupports<ILaDataItems>(Item)) {
    row.Flags |= HasSubItemList;
    if (subItems->ItemCount() > 0) row.Flags |= HasChildren;
  }
  return row;
}

int TLaDataConsumerViewList::SubtreeEnd(int Index) const {
  const std::uint32_t depth = Entry(Index).Flags & LevelMask;
  int end = Index + 1;
  // For depths [0,1,2,1,0], SubtreeEnd(0) is 4 and SubtreeEnd(1) is 3; for the last row it is the
  // row count.
  while (end < static_cast<int>(FEntries.size()) && (FEntries[static_cast<std::size_t>(end)].Flags & LevelMask) > depth)
    ++end;
  return end;
}

void TLaDataConsumerViewList::InsertRow(int Index, TEntry Row) { FEntries.insert(FEntries.begin() + Index, std::move(Row)); }

void TLaDataConsumerViewList::MarkParentOpen(int ParentIndex) {
  // ParentIndex -1 means a top row, which has no parent to mark.
  if (ParentIndex >= 0) Entry(ParentIndex).Flags |= Expanded | HasSubItemList | HasChildren;
}

void TLaDataConsumerViewList::SetEntryFlags(int Index, std::uint32_t Value, std::uint32_t Mask) {
  Entry(Index).Flags = (Entry(Index).Flags & ~Mask) | (Value & Mask);
}

// Reserves a row per item first; the rows of hidden items are dropped at the end.
void TLaDataConsumerViewList::AddEntries(int& Position, ILaDataItems* List, int ExpandDepth) {
  const int count = List->ItemCount();
  // Blank rows are reserved for every item. Nested calls insert at Position, which pushes the
  // remaining blanks further down, so the unused blanks always end up right at the final Position.
  // Example: three items with one hidden means two rows are filled and one blank is erased.
  FEntries.insert(FEntries.begin() + Position, static_cast<std::size_t>(count), TEntry{});
  int depth = 0;
  if (Position > 0) {
    // The row before Position is the parent (Toggle passes Index+1, recursion passes the row just
    // filled).
    depth = EntryLevel(Position - 1) + 1;
    Entry(Position - 1).Flags |= Expanded;
  }
  int skipped = 0;
  for (int i = 0; i < count; ++i) {
    TLaDataItemRef item = List->ItemAt(i);
    if (!IsVisible(item.Get())) {
      ++skipped;
      continue;
    }
    Entry(Position) = EntryFor(item.Get(), depth);
    // A negative ExpandDepth never reaches 0, so every level opens; 0 stops the expansion.
    const bool expand = EntryHasChildren(Position) && ExpandDepth != 0;
    ++Position;
    if (expand) AddEntries(Position, LiveSupports<ILaDataItems>(item).Get(), ExpandDepth - 1);
  }
  FEntries.erase(FEntries.begin() + Position, FEntries.begin() + Position + skipped);
}

void TLaDataConsumerViewList::AddEntry(int Index, ILaDataItem* Item, int ExpandDepth) {
  if (!IsVisible(Item)) return;
  // A collapsed parent with children is opened instead; that adds Item along with its siblings.
  if (Index >= 0 && EntryHasChildren(Index) && !EntryExpanded(Index)) {
    ToggleEntry(Index);
    return;
  }
  // A child row goes after its parent's whole subtree, as the last child.
  int position = Index < 0 ? EntryCount() : SubtreeEnd(Index);
  MarkParentOpen(Index);
  InsertRow(position, EntryFor(Item, Index < 0 ? 0 : EntryLevel(Index) + 1));
  const bool expand = ExpandDepth != 0 && EntryHasChildren(position);
  ++position;
  if (expand) AddEntries(position, LiveSupports<ILaDataItems>(Item).Get(), ExpandDepth - 1);
}

void TLaDataConsumerViewList::InsertEntry(int InsertIndex, int ParentIndex, ILaDataItem* Item) {
  if (!IsVisible(Item)) return;
  const int depth = ParentIndex < 0 ? 0 : EntryLevel(ParentIndex) + 1;
  MarkParentOpen(ParentIndex);
  InsertRow(InsertIndex, EntryFor(Item, depth));
}

void TLaDataConsumerViewList::AddChildEntry(int ParentIndex, ILaDataItem* Item) {
  if (!IsVisible(Item)) return;
  if (ParentIndex < 0) {
    InsertRow(EntryCount(), EntryFor(Item, 0));
    return;
  }
  int parentRow = ParentIndex;
  // Toggling a collapsed parent may already bring in Item's row, so the check at the end avoids a
  // duplicate.
  if (!EntryExpanded(parentRow)) {
    // Opening the row announces the change: its handlers may free this
    // view, the item or its parent, or change the rows.
    const TLiveGuard alive(this);
    const TLaDataItemRef item(Item);
    const TLaDataItemRef parent = EntryItem(parentRow);
    MarkHasChildren(parentRow);
    ToggleEntry(parentRow);
    if (!alive || !item || !parent) return;
    // The rows may have shifted, so the parent is found again by its ID.
    parentRow = EntryOfItem(parent.Get());
    if (parentRow < 0) return;
  }
  if (EntryOfItem(Item) < 0) InsertEntry(SubtreeEnd(parentRow), parentRow, Item);
}

void TLaDataConsumerViewList::DeleteChildEntries(int Index) {
  // Only a row that is both expanded and has children owns child rows.
  if ((EntryFlags(Index) & (Expanded | HasChildren)) != (Expanded | HasChildren)) return;
  FEntries.erase(FEntries.begin() + Index + 1, FEntries.begin() + SubtreeEnd(Index));
  Entry(Index).Flags &= ~Expanded;
}

void TLaDataConsumerViewList::DeleteEntry(int Index) {
  DeleteChildEntries(Index);
  const int depth = EntryLevel(Index);
  FEntries.erase(FEntries.begin() + Index);
  const int before = Index - 1;
  // A shallower row just before the deleted one is its parent. If no child follows it any more,
  // the parent loses Expanded and HasChildren. Example: for depths [0,1], deleting row 1 clears
  // row 0.
  if (before < 0 || EntryLevel(before) >= depth) return;
  const bool childFollows = Index < EntryCount() && EntryLevel(Index) == EntryLevel(before) + 1;
  if (!childFollows) Entry(before).Flags &= ~(Expanded | HasChildren);
}

void TLaDataConsumerViewList::ToggleEntry(int Index) {
  if (!EntryHasChildren(Index)) return;
  if (EntryExpanded(Index)) {
    DeleteChildEntries(Index);
  } else if (auto subItems = LiveSupports<ILaDataItems>(EntryItem(Index))) {
    int position = Index + 1;
    // Depth 0 adds only the direct children, each collapsed.
    AddEntries(position, subItems.Get(), 0);
  }
  AnnounceViewChange();
}

// ---------------------------------------------------------------------------
// Queries

int TLaDataConsumerViewList::EntryOfID(const String& ID) {
  // SameText compares case-insensitively, and the scan from the end makes the last row with a
  // duplicate ID win.
  for (int i = EntryCount() - 1; i >= 0; --i)
    if (SameText(FEntries[static_cast<std::size_t>(i)].ID, ID)) return i;
  return -1;
}

int TLaDataConsumerViewList::EntryParentIndex(int Index) {
  const int depth = EntryLevel(Index);
  for (int i = Index - 1; i >= 0; --i)
    if (EntryLevel(i) < depth) return i;
  return -1;
}

TLaDataItemRef TLaDataConsumerViewList::EntryItem(int Index) {
  const int parent = EntryParentIndex(Index);
  // Each item is found through its parent's item, recursively up to the top list, so the cost
  // grows with the depth.
  TLaDataItemsRef list = parent < 0 ? TopItems() : LiveSupports<ILaDataItems>(EntryItem(parent));
  auto finder = LiveSupports<ILaDataItemFinder>(list);
  return finder ? finder->FindItemByID(EntryID(Index), false) : nullptr;
}

TLaDataItemRef TLaDataConsumerViewList::EntryParentItem(int Index) { return ItemOrNone(EntryParentIndex(Index)); }

int TLaDataConsumerViewList::EntrySiblingIndex(int Index) {
  const int depth = EntryLevel(Index);
  for (int i = Index + 1; i < EntryCount(); ++i) {
    // A shallower row ends the parent's subtree, so no sibling can follow.
    if (EntryLevel(i) < depth) return -1;
    if (EntryLevel(i) == depth) return i;
  }
  return -1;
}

TLaDataItemRef TLaDataConsumerViewList::EntrySiblingItem(int Index) { return ItemOrNone(EntrySiblingIndex(Index)); }

int TLaDataConsumerViewList::ChildPositionOfID(const String& ID) {
  const int index = EntryOfID(ID);
  if (index < 0) return -1;
  const int depth = EntryLevel(index);
  int position = 0;
  // Counts the earlier siblings and stops at the parent. For depths [0,1,2,1,1], row 4 gives 2.
  for (int i = index - 1; i >= 0 && EntryLevel(i) >= depth; --i)
    if (EntryLevel(i) == depth) ++position;
  return position;
}

// The first child is the row after the parent, when that row lies deeper.
int TLaDataConsumerViewList::NthChildIndexAt(int ParentIndex, int N) {
  int child = ParentIndex + 1;
  // ParentIndex -1 stands for the top level, whose first child is row 0.
  if (child >= EntryCount() || (ParentIndex >= 0 && EntryLevel(child) <= EntryLevel(ParentIndex))) return -1;
  // Returns -1 when there are fewer than N+1 children.
  for (int step = 0; step < N && child >= 0; ++step) child = EntrySiblingIndex(child);
  return child;
}

TLaDataItemRef TLaDataConsumerViewList::NthChildItemAt(int ParentIndex, int N) {
  return ItemOrNone(NthChildIndexAt(ParentIndex, N));
}

TLaDataItemRef TLaDataConsumerViewList::NthChildItem(ILaDataItem* ParentItem, int N) {
  return NthChildItemAt(EntryOfItem(ParentItem), N);
}
