/*
 * Gives the string list container its items, each owning a list of lines that travels inside the
 * item's record. An item writes its header and then, only when it holds lines, the list as a data
 * block, compressed when the item's compressed setting is on. HeaderFlags sets ifData exactly when
 * that list follows, so a reader knows from the header alone whether to read one. The container's
 * constructor registers a factory for these items under the string list container code.
 */
#include "components/settings/SDCStringList.h"

#include "components/settings/SDCStreamRoutines.h"
#include "framework/core/TypInfo.h"

const TMetaClass* TSDCStringListItem::StaticClass() {
  // The lines travel inside the item's record, never as a property.
  static const TMetaClass Class = DeclareClass<TSDCStringListItem, TSDCListItem>({
      Published("Items", &TSDCStringListItem::Items, &TSDCStringListItem::SetItems).Stored(false),
  });
  return &Class;
}

const TMetaClass* TSDCStringList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCStringList, TSDCCustomContainer>({
      Published("DefaultCompressed", &TSDCStringList::DefaultCompressed, &TSDCStringList::SetDefaultCompressed)
          .Default(false),
  });
  return &Class;
}

TSDCStringListItem::TSDCStringListItem(TComponent* AOwner)
    : TSDCListItem(AOwner), FItems(std::make_unique<TStringList>()) {}

void TSDCStringListItem::LoadFromStream(TStream* Stream) {
  const std::uint8_t flags = ReadHeader(Stream);
  // Without ifData no list follows, so the lines are cleared rather than left over from whatever
  // the item held before loading.
  if (flags & ifData)
    SDCStreamRoutines::ReadStringList(Stream, FItems.get(), (flags & ifCompressed) != 0);
  else
    FItems->Clear();
}

void TSDCStringListItem::SaveToStream(TStream* Stream) const {
  WriteHeader(Stream);
  // Uses the same IsEmpty test as HeaderFlags, so a list is written exactly when the header's
  // ifData bit says one follows.
  if (!IsEmpty()) SDCStreamRoutines::WriteStringList(Stream, FItems.get(), Compressed());
}

std::uint8_t TSDCStringListItem::HeaderFlags() const {
  return TSDCListItem::HeaderFlags() | (IsEmpty() ? 0 : ifData);
}

void TSDCStringListItem::AssignFrom(const TPersistent* Source) {
  if (auto item = dynamic_cast<const TSDCStringListItem*>(Source)) {
    CopyHeader(item);
    // A string list item source copies both its header and its lines.
    FItems->Assign(item->FItems.get());
  } else if (auto lines = dynamic_cast<const TStrings*>(Source)) {
    // A bare TStrings source carries no header, so only the lines change and the item's own header
    // settings stay.
    FItems->Assign(lines);
  } else {
    TSDCListItem::AssignFrom(Source);
  }
}

TSDCStringList::TSDCStringList(TComponent* AOwner) : TSDCCustomContainer(AOwner) {
  SetItemClass([](TSDCCustomContainer* Owner) { return new TSDCStringListItem(Owner); },
               SDCCustomContainer::ctStringList);
}
