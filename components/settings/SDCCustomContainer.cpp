#include "components/settings/SDCCustomContainer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "components/settings/SDCProcs.h"
#include "components/settings/SDCStreamRoutines.h"
#include "framework/core/Reader.h"
#include "framework/core/Streams.h"
#include "framework/core/TypInfo.h"

// ---------------------------------------------------------------------------
// TSDCListItem

const TMetaClass* TSDCListItem::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCListItem, TSDCCustomComponent>({
      Published("Description", &TSDCListItem::Description, &TSDCListItem::SetDescription),
      Published("Ident", &TSDCListItem::Ident, &TSDCListItem::SetIdent).Default(0),
  });
  return &Class;
}

void TSDCListItem::SetDescription(const String& Value) {
  if (Value == FDescription) return;
  FDescription = Value;
  Change();
}

void TSDCListItem::SetIdent(std::uint16_t Value) {
  if (Value == FIdent) return;
  FIdent = Value;
  Change();
}

void TSDCListItem::SetCompressed(bool Value) {
  if (Value == FCompressed) return;
  FCompressed = Value;
  Change();
}

std::uint8_t TSDCListItem::HeaderFlags() const {
  std::uint8_t flags = 0;
  if (FCompressed) flags |= ifCompressed;
  if (!FDescription.empty()) flags |= ifDescription;
  if (FIdent != 0) flags |= ifIdent;
  return flags;
}

void TSDCListItem::CopyHeader(const TSDCListItem* Source) {
  FCompressed = Source->FCompressed;
  FDescription = Source->FDescription;
  FIdent = Source->FIdent;
}

std::uint8_t TSDCListItem::ReadHeader(TStream* Stream) {
  const std::uint8_t flags = SDCStreamRoutines::ReadByte(Stream);
  FCompressed = (flags & ifCompressed) != 0;
  FDescription = (flags & ifDescription) ? SDCStreamRoutines::ReadShortText(Stream) : String();
  FIdent = (flags & ifIdent) ? static_cast<std::uint16_t>(SDCStreamRoutines::ReadInt32(Stream)) : 0;
  return flags;
}

void TSDCListItem::WriteHeader(TStream* Stream) const {
  const std::uint8_t flags = HeaderFlags();
  SDCStreamRoutines::WriteByte(Stream, flags);
  if (flags & ifDescription) SDCStreamRoutines::WriteShortText(Stream, FDescription);
  if (flags & ifIdent) SDCStreamRoutines::WriteInt32(Stream, FIdent);
}

void TSDCListItem::Change() {
  const TLiveGuard alive(this);
  TSDCCustomComponent::Change();
  if (!alive) return;
  if (auto container = dynamic_cast<TSDCCustomContainer*>(Owner())) container->FireOnChangeFor(this);
}

void TSDCListItem::DefineProperties(TFiler* Filer) {
  TSDCCustomComponent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Internal", [this](TStream* Stream) { LoadFromStream(Stream); },
      [this](TStream* Stream) { SaveToStream(Stream); }, true);
}

void TSDCListItem::ReadState(TReader* Reader) {
  const TLiveGuard alive(this);
  TSDCCustomComponent::ReadState(Reader);
  if (!alive) return;
  if (auto container = dynamic_cast<TSDCCustomContainer*>(Reader->Parent())) container->AddItem(this);
}

// ---------------------------------------------------------------------------
// TSDCCustomContainer

const TMetaClass* TSDCCustomContainer::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCCustomContainer, TSDCBaseController>();
  return &Class;
}

TSDCCustomContainer::~TSDCCustomContainer() {
  // The items go while the list still exists, so their removal finds it.
  Destroying();
  DestroyComponents();
}

void TSDCCustomContainer::SetDefaultCompressed(bool Value) {
  if (Value == FDefaultCompressed) return;
  FDefaultCompressed = Value;
  Change();
}

TSDCListItem* TSDCCustomContainer::Item(int Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return FItems[Index];
}

// The change handler may free the container or take items away: the index
// is the item's place when it was added.
int TSDCCustomContainer::AddItem(TSDCListItem* Item) {
  if (!Item) Item = FItemFactory(this);
  // An item owned elsewhere may go first: the list hears of it as of its own.
  if (Item->Owner() != this) Item->FreeNotification(this);
  FItems.push_back(Item);
  const int index = static_cast<int>(FItems.size()) - 1;
  Change();
  return index;
}

// The items leave the list in one step and are freed last first, so that
// each leaves the end of the owner's list. While they go, the container does
// not tell each item of the others' going (which would cost the square of
// their number): they all go, and an item that holds another has asked to
// hear of it and is told by it directly, as the holders outside are. An item
// freed elsewhere meanwhile, or the container itself, is passed over.
void TSDCCustomContainer::ClearItems() {
  const TLiveGuard alive(this);
  ++FFillings;
  const std::vector<TSDCListItem*> items = std::exchange(FItems, {});
  const std::vector<TLiveGuard> living = GuardsOf(items);
  FClearing = static_cast<int>(items.size()) == ComponentCount() &&
              std::all_of(items.begin(), items.end(), [this](const TSDCListItem* item) { return item->Owner() == this; });
  for (std::size_t i = items.size(); i-- > 0 && alive;)
    if (living[i]) delete items[i];
  if (!alive) return;
  FClearing = false;
  Change();
}

// Each copy reports its change, whose handler may free this container, the
// source or its items, or fill the container anew (assigning it again): the
// copying ends with this container or with its filling, and passes over the
// items gone.
void TSDCCustomContainer::AppendCopies(const TSDCCustomContainer* Source) {
  const TLiveGuard alive(this);
  const unsigned filling = ++FFillings;
  ForEachLiving(
      Source->FItems,
      [this, filling](TSDCListItem* sourceItem) {
        if (FFillings != filling) return;
        TSDCListItem* copy = FItemFactory(this);
        FItems.push_back(copy);
        copy->Assign(sourceItem);
      },
      this);
  if (alive && FFillings == filling) Change();
}

void TSDCCustomContainer::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCCustomContainer*>(Source);
  if (!source || !(IsInstanceOfMyClass(source) || source->IsInstanceOfMyClass(this))) {
    TSDCBaseController::AssignFrom(Source);
    return;
  }
  const TLiveGuard alive(this);
  BeginUpdate();
  try {
    FDefaultCompressed = source->FDefaultCompressed;
    const unsigned clearing = FFillings + 1;
    ClearItems();
    if (alive && FFillings == clearing) AppendCopies(source);
  } catch (...) {
    if (alive) EndUpdate(true);
    throw;
  }
  if (alive) EndUpdate(true);
}

void TSDCCustomContainer::FireOnChangeFor(TSDCListItem* Item) {
  Fire(OnChange, Item);
}

void TSDCCustomContainer::SetItemClass(TItemFactory Factory, int ContainerType) {
  FItemFactory = std::move(Factory);
  FContainerType = ContainerType;
}

bool TSDCCustomContainer::IsInstanceOfMyClass(const TObject* Source) const {
  return dynamic_cast<const TSDCCustomContainer*>(Source) != nullptr;
}

void TSDCCustomContainer::Notification(TComponent* AComponent, TOperation Operation) {
  if (FClearing && Operation == TOperation::opRemove) {
    RemoveFreeNotification(AComponent);
    return;
  }
  TSDCBaseController::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) std::erase(FItems, AComponent);
}

void TSDCCustomContainer::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (TSDCListItem* item : FItems) Proc(item);
}

void TSDCCustomContainer::LoadFromStream(TStream* Stream, bool WithTable) {
  BeginUpdate();
  try {
    ClearItems();
    const std::int32_t count = SDCStreamRoutines::ReadInt32(Stream);
    // Every record takes at least its flag byte, every table entry 4 bytes.
    const std::int64_t needed = static_cast<std::int64_t>(count) * (WithTable ? 5 : 1);
    if (count < 0 || needed > Stream->Size() - Stream->Position())
      throw ESDCDataError("Container data is damaged");
    if (WithTable && count > 0) Stream->Seek(4 * static_cast<std::int64_t>(count), TSeekOrigin::soCurrent);
    for (std::int32_t i = 0; i < count; ++i) Item(AddItem())->LoadFromStream(Stream);
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

void TSDCCustomContainer::SaveToStream(TStream* Stream, bool WithTable) const {
  const auto count = static_cast<std::int32_t>(FItems.size());
  SDCStreamRoutines::WriteInt32(Stream, count);
  if (!WithTable || count == 0) {
    for (TSDCListItem* item : FItems) item->SaveToStream(Stream);
    return;
  }
  const std::int64_t tableAt = Stream->Position();
  Stream->SetPosition(tableAt + 4 * static_cast<std::int64_t>(count));
  std::vector<std::uint32_t> starts;
  for (TSDCListItem* item : FItems) {
    starts.push_back(static_cast<std::uint32_t>(Stream->Position()));
    item->SaveToStream(Stream);
  }
  const std::int64_t endAt = Stream->Position();
  Stream->SetPosition(tableAt);
  for (std::uint32_t start : starts) SDCStreamRoutines::WriteInt32(Stream, static_cast<std::int32_t>(start));
  Stream->SetPosition(endAt);
}

// ---------------------------------------------------------------------------
// Container files

namespace SDCCustomContainer {

namespace {

struct TContainerTypeInfo {
  const char* Signature;
  const char* Extension;
};

constexpr TContainerTypeInfo ContainerTypes[] = {
    {"SDCIML30", "iml"}, {"SDCBML30", "bmp"}, {"SDCWVL30", "wav"},
    {"SDCSLL30", "txt"}, {"SDCGLL50", "*"},   {"SDCRTL50", "rtf"},
};

bool KnownType(int Type) { return Type >= 0 && Type < ctUnknown; }

}  // namespace

String ContainerSignatureRecord(int Type) {
  return KnownType(Type) ? String(1, '\x08') + ContainerTypes[Type].Signature : String();
}

String ContainerFileExt(int Type, bool WithDot) {
  if (!KnownType(Type)) return String();
  const String ext = ContainerTypes[Type].Extension;
  return WithDot && !ext.empty() ? "." + ext : ext;
}

int ReadFileHeader(const String& FileName, std::int32_t& Count, TList<std::uint32_t>* Offsets) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  const String record = file.ReadString(9);
  Count = SDCStreamRoutines::ReadInt32(&file);
  int type = ctUnknown;
  for (int t = 0; t < ctUnknown && type == ctUnknown; ++t)
    if (record == ContainerSignatureRecord(t)) type = t;
  if (type == ctUnknown || !Offsets) return type;
  const std::int64_t tableBytes = 4 * static_cast<std::int64_t>(Count);
  if (Count < 0 || tableBytes > file.Size() - file.Position())
    throw ESDCDataError(Format("Container file %s is damaged", {FileName}));
  // The table is read in one piece, and only when it is of a size a table of
  // items can have: a header may claim two thousand million items.
  if (tableBytes > ReadBound::Text) RaiseOpenError(FileName, EFBIG);
  ReadIntoMemory(FileName, [&] {
    const String table = file.ReadString(tableBytes);
    Offsets->Clear();
    for (std::int64_t at = 0; at < tableBytes; at += 4) {
      std::uint32_t offset = 0;
      std::memcpy(&offset, table.data() + at, 4);
      Offsets->Add(offset);
    }
  });
  return type;
}

bool LoadItemAt(TStream* Stream, const TList<std::uint32_t>* Offsets, int Index, TSDCListItem* Item) {
  if (!Offsets) return false;
  Stream->SetPosition(Offsets->Items(Index));
  Item->LoadFromStream(Stream);
  return true;
}

bool LoadItemFromFile(const String& FileName, int ExpectedType, const TList<std::uint32_t>* Offsets,
                      TSDCListItem* Item, int Index) {
  std::unique_ptr<TList<std::uint32_t>> ownOffsets;
  if (!Offsets) {
    ownOffsets = std::make_unique<TList<std::uint32_t>>();
    std::int32_t count = 0;
    if (ReadFileHeader(FileName, count, ownOffsets.get()) != ExpectedType)
      throw EFOpenError(Format("Cannot open file %s", {FileName}));
    Offsets = ownOffsets.get();
  }
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  // The item's data is bounded by what it holds; memory that runs out within
  // that bound is the file's error, not std::bad_alloc.
  return ReadIntoMemory(FileName, [&] { return LoadItemAt(&file, Offsets, Index, Item); });
}

}  // namespace SDCCustomContainer
