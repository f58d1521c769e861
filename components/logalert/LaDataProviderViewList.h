#pragma once
// The consumer's flat tree view: the provider's item tree flattened into the
// visible rows a list control draws, each knowing its item's ID, its depth
// and whether its item has, and shows, children. It follows the provider:
// rebuilt when the provider, the context or another view changes, rows added
// and removed as the provider reports added and deleted items.

#include <cstdint>
#include <utility>

#include "components/logalert/LaDataProviderConsumer.h"

class TLaCustomDataConsumerViewList : public TLaDataConsumerAggregatedObject, public ILaDataFlatView {
public:
  // Row flags: the depth in the low 24 bits.
  static constexpr std::uint32_t LevelMask = 0x00FFFFFF;
  static constexpr std::uint32_t Expanded = 1u << 29;
  static constexpr std::uint32_t HasSubItemList = 1u << 30;
  static constexpr std::uint32_t HasChildren = 1u << 31;

  using TLaDataConsumerAggregatedObject::TLaDataConsumerAggregatedObject;

  int InitialExpandDepth() override { return FInitialExpandDepth; }
  void SetInitialExpandDepth(int Value) override { FInitialExpandDepth = Value; }
  bool ExpandOnInsert() override { return FExpandOnInsert; }
  void SetExpandOnInsert(bool Value) override { FExpandOnInsert = Value; }
  int LevelIndent() override { return FLevelIndent; }
  void SetLevelIndent(int Value) override;

  // Index -1 adds a top row.
  virtual void AddEntry(int Index, ILaDataItem* Item, int ExpandDepth) = 0;
  // Rows for the visible items of List at Position, their sub-items down to
  // ExpandDepth levels (all levels when negative); Position ends past them.
  virtual void AddEntries(int& Position, ILaDataItems* List, int ExpandDepth) = 0;
  virtual void AddChildEntry(int ParentIndex, ILaDataItem* Item) = 0;
  virtual void InsertEntry(int InsertIndex, int ParentIndex, ILaDataItem* Item) = 0;
  virtual void DeleteEntry(int Index) = 0;
  // Collapses the row.
  virtual void DeleteChildEntries(int Index) = 0;
  virtual void SetEntryFlags(int Index, std::uint32_t Value, std::uint32_t Mask) = 0;
  virtual void ClearEntries();
  void Rebuild() override;
  // ELACSDataConsumer "ViewList out of sync" when the item's parent row is
  // expanded without a row for the item.
  void RevealItem(ILaDataItem* Item) override;
  std::vector<std::int32_t> EntryLineInfo(int Index) override;

  bool FindOwnInterface(const TGUID& IID, void** Obj) override;
  bool SurvivesProviderChange() override { return true; }
  void BeforeProviderSwitch() override { ClearEntries(); }
  void AfterProviderSwitch() override { Rebuild(); }
  void AfterContextSwitch() override { Rebuild(); }
  void OtherViewChanged(TLaDataConsumerAggregatedObject*) override { Rebuild(); }
  void ProviderNotifyBefore(ILaDataProvider* Provider, TLaDataChangeReason Reason, IInterface* Source) override;
  void ProviderNotifyAfter(ILaDataProvider* Provider, TLaDataChangeReason Reason, IInterface* Source) override;

protected:
  // 0 hidden, 1 shown, 2 and 3 undecided: the current consumer's filter
  // decides first, an undecided item decides for itself.
  static TLaItemVisibility ResolveItemVisibility(ILaDataItem* Item);
  static bool IsVisible(ILaDataItem* Item) { return ResolveItemVisibility(Item) != 0; }

  // Gives a row whose item just got its first child the children flags.
  void MarkHasChildren(int Index);

private:
  void ItemAdded(ILaDataItem* Item);

  int FInitialExpandDepth = 0;
  bool FExpandOnInsert = false;
  int FLevelIndent = 16;
};

class TLaDataConsumerViewList : public TLaCustomDataConsumerViewList {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaDataConsumerViewList(TExtensibleInterfacedPersistent* Consumer);

  void AddEntry(int Index, ILaDataItem* Item, int ExpandDepth) override;
  void AddEntries(int& Position, ILaDataItems* List, int ExpandDepth) override;
  void AddChildEntry(int ParentIndex, ILaDataItem* Item) override;
  void InsertEntry(int InsertIndex, int ParentIndex, ILaDataItem* Item) override;
  void DeleteEntry(int Index) override;
  void DeleteChildEntries(int Index) override;
  void SetEntryFlags(int Index, std::uint32_t Value, std::uint32_t Mask) override;
  std::uint32_t EntryFlags(int Index) const { return Entry(Index).Flags; }
  const String& EntryID(int Index) const { return Entry(Index).ID; }

  void ToggleEntry(int Index) override;
  int EntryOfItem(ILaDataItem* Item) override { return Item ? EntryOfID(Item->ID()) : -1; }
  int EntryOfID(const String& ID) override;
  int ChildPositionOfItem(ILaDataItem* Item) override { return Item ? ChildPositionOfID(Item->ID()) : -1; }
  int ChildPositionOfID(const String& ID) override;
  TLaDataItemRef EntryItem(int Index) override;
  int EntryLevel(int Index) override { return static_cast<int>(EntryFlags(Index) & LevelMask); }
  bool EntryExpanded(int Index) override { return (EntryFlags(Index) & Expanded) != 0; }
  bool EntryHasChildren(int Index) override { return (EntryFlags(Index) & HasChildren) != 0; }
  TLaDataItemRef EntryParentItem(int Index) override;
  int EntryParentIndex(int Index) override;
  TLaDataItemRef EntrySiblingItem(int Index) override;
  int EntrySiblingIndex(int Index) override;
  TLaDataItemRef NthChildItem(ILaDataItem* ParentItem, int N) override;
  TLaDataItemRef NthChildItemAt(int ParentIndex, int N) override;
  int NthChildIndex(ILaDataItem* ParentItem, int N) override { return NthChildIndexAt(EntryOfItem(ParentItem), N); }
  int NthChildIndexAt(int ParentIndex, int N) override;
  int EntryCount() override { return static_cast<int>(FEntries.size()); }

private:
  struct TEntry {
    String ID;
    std::uint32_t Flags = 0;
  };
  const TEntry& Entry(int Index) const;
  TEntry& Entry(int Index) { return const_cast<TEntry&>(std::as_const(*this).Entry(Index)); }
  // The row an item gets at Depth.
  static TEntry EntryFor(ILaDataItem* Item, int Depth);
  // The first row after Index's subtree.
  int SubtreeEnd(int Index) const;
  void InsertRow(int Index, TEntry Row);
  void MarkParentOpen(int ParentIndex);
  TLaDataItemRef ItemOrNone(int Index) { return Index < 0 ? TLaDataItemRef() : EntryItem(Index); }

  std::vector<TEntry> FEntries;
};
