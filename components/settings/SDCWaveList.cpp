/*
 * Registers the wave item and wave container classes with the class metadata, and gives each item
 * its record. The record is a header whose flags say whether a wave follows and whether it is
 * compressed, then the wave, read or written through the stream routines. The container makes its
 * items through the factory its constructor registers.
 */
#include "components/settings/SDCWaveList.h"

#include "components/settings/SDCStreamRoutines.h"
#include "framework/core/TypInfo.h"

const TMetaClass* TSDCWaveListItem::StaticClass() {
  // The wave travels inside the item's record, never as a property.
  static const TMetaClass Class = DeclareClass<TSDCWaveListItem, TSDCListItem>({
      Published("Wave", &TSDCWaveListItem::Wave, &TSDCWaveListItem::SetWave).Stored(false),
  });
  return &Class;
}

const TMetaClass* TSDCWaveList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCWaveList, TSDCCustomContainer>({
      Published("DefaultCompressed", &TSDCWaveList::DefaultCompressed, &TSDCWaveList::SetDefaultCompressed)
          .Default(false),
  });
  return &Class;
}

TSDCWaveListItem::TSDCWaveListItem(TComponent* AOwner)
    : TSDCListItem(AOwner), FWave(std::make_unique<TSDCWave>()) {}

void TSDCWaveListItem::LoadFromStream(TStream* Stream) {
  // The header's flags decide the rest. Without ifData the wave is cleared, so an item read over
  // one that held a sound does not keep it.
  const std::uint8_t flags = ReadHeader(Stream);
  if (flags & ifData)
    SDCStreamRoutines::ReadWave(Stream, FWave.get(), (flags & ifCompressed) != 0);
  else
    FWave->Clear();
}

void TSDCWaveListItem::SaveToStream(TStream* Stream) const {
  WriteHeader(Stream);
  if (!IsEmpty()) SDCStreamRoutines::WriteWave(Stream, FWave.get(), Compressed());
}

// An empty wave leaves ifData off, and SaveToStream then writes no wave bytes, so LoadFromStream
// reads back exactly what was written.
std::uint8_t TSDCWaveListItem::HeaderFlags() const { return TSDCListItem::HeaderFlags() | (IsEmpty() ? 0 : ifData); }

void TSDCWaveListItem::AssignFrom(const TPersistent* Source) {
  if (auto item = dynamic_cast<const TSDCWaveListItem*>(Source)) {
    CopyHeader(item);
    FWave->Assign(item->FWave.get());
  } else {
    TSDCListItem::AssignFrom(Source);
  }
}

TSDCWaveList::TSDCWaveList(TComponent* AOwner) : TSDCCustomContainer(AOwner) {
  // The factory makes wave items, so reading a wave list builds TSDCWaveListItem records rather
  // than plain list items.
  SetItemClass([](TSDCCustomContainer* Owner) { return new TSDCWaveListItem(Owner); },
               SDCCustomContainer::ctWaveList);
}
