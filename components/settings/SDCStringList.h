#pragma once
// The string list container: items that each hold a list of lines, written
// as a data block of the list's text (compressed when the item says so).

#include <memory>

#include "components/settings/SDCCustomContainer.h"
#include "framework/core/Strings.h"

class TSDCStringListItem : public TSDCListItem {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCStringListItem(TComponent* AOwner);

  // The owned list; setting copies the lines of the given list.
  TStrings* Items() const { return FItems.get(); }
  void SetItems(const TStrings* Value) { FItems->Assign(Value); }

  void Clear() override { FItems->Clear(); }
  bool IsEmpty() const override { return FItems->Count() == 0; }
  // The header, then the list when the header's ifData bit is set.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) const override;
  std::uint8_t HeaderFlags() const override;

  // From any TStrings: the lines; from another string list item: its header
  // and lines.
  void AssignFrom(const TPersistent* Source) override;

private:
  std::unique_ptr<TStringList> FItems;
};

class TSDCStringList : public TSDCCustomContainer {
  VORNAXIS_CLASS_INFO

public:
  // Registers the item class, so that form streams can make items.
  explicit TSDCStringList(TComponent* AOwner);

  TSDCStringListItem* Item(int Index) const override {
    return static_cast<TSDCStringListItem*>(TSDCCustomContainer::Item(Index));
  }

protected:
  bool IsInstanceOfMyClass(const TObject* Source) const override {
    return dynamic_cast<const TSDCStringList*>(Source) != nullptr;
  }
};
