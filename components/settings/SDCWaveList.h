#pragma once
// The wave container: items that each hold one wave sound, written in the
// item's record compressed or with a size prefix as the item says.

#include <memory>

#include "components/settings/SDCCustomContainer.h"
#include "components/settings/SDCWave.h"

class TSDCWaveListItem : public TSDCListItem {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCWaveListItem(TComponent* AOwner);

  TSDCWave* Wave() const { return FWave.get(); }
  // Copies the given wave.
  void SetWave(const TSDCWave* Value) { FWave->Assign(Value); }

  void Clear() override { FWave->Clear(); }
  bool IsEmpty() const override { return FWave->IsEmpty(); }
  // The header, then the wave when the header's ifData bit is set.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) const override;
  std::uint8_t HeaderFlags() const override;

  // From another wave item: its header and wave.
  void AssignFrom(const TPersistent* Source) override;

private:
  std::unique_ptr<TSDCWave> FWave;
};

class TSDCWaveList : public TSDCCustomContainer {
  VORNAXIS_CLASS_INFO

public:
  // Registers the item class, so that form streams can make items.
  explicit TSDCWaveList(TComponent* AOwner);

  TSDCWaveListItem* Item(int Index) const override {
    return static_cast<TSDCWaveListItem*>(TSDCCustomContainer::Item(Index));
  }

protected:
  bool IsInstanceOfMyClass(const TObject* Source) const override {
    return dynamic_cast<const TSDCWaveList*>(Source) != nullptr;
  }
};
