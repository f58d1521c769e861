/*
 * Reads the binary form format into a tree of components. ReadRootComponent checks the signature
 * and reads the root's prefix, class and name, then ReadComponentState hands the stream to the
 * component's ReadState; ReadData, reached from there, reads properties through ReadProperty up to
 * a null marker and then children through ReadComponent, with the owner and parent switched for
 * them. Component references are queued as fixups, each holding the chain of objects it lives in,
 * and are set by name only after the whole tree is read. FReading keeps a live guard for every
 * object being read into, and StopIfFreed, called after each step that can reach handlers, ends
 * the read once any of them is gone. FInstances holds the chain from the component down to the
 * current property target, and TInstanceScope restores it.
 */
#include "framework/core/Reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "framework/core/Encoding.h"

namespace {

const char* const kInvalidValue = "Invalid property value";
// Raised by StopIfFreed as soon as any guard in FReading reports its object gone.
const char* const kFreedWhileRead = "A component being read was freed";

// Being noreturn lets the switches below end in a default branch that calls this without a return
// statement.
[[noreturn]] void InvalidValue() { throw EReadError(kInvalidValue); }

// Matches case-insensitively and answers -1 when no name matches; ReadSet rejects that, and the
// enumeration case hands it to SetOrdValue for AcceptsOrd to judge.
int IndexOfName(const TEnumNames& Names, const String& Name) {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], Name)) return static_cast<int>(i);
  return -1;
}

// vaInt64 is left out, so ReadInteger refuses 64-bit values and ReadCollection only skips
// positions written in the shorter widths.
bool IsIntegerType(TValueType Type) {
  return Type == TValueType::vaInt8 || Type == TValueType::vaInt16 || Type == TValueType::vaInt32;
}

}  // namespace

// Hears when a component that a pending reference lives in goes away, so
// that the reference is not set on a freed object.
class TReader::TFixupGuard : public TComponent {
public:
  // Has no owner; it exists only to receive free notifications from the components that pending
  // references pass through.
  explicit TFixupGuard(TReader& AReader) : TComponent(nullptr), FReader(AReader) {}
  // Unregisters from every component still watched, so none of them notifies a guard that no
  // longer exists.
  ~TFixupGuard() override {
    for (TComponent* watched : FWatched) RemoveFreeNotification(watched);
  }
  // Each component is registered at most once, however many fixups pass through it.
  void Watch(TComponent* AComponent) {
    if (std::find(FWatched.begin(), FWatched.end(), AComponent) != FWatched.end()) return;
    FWatched.push_back(AComponent);
    FreeNotification(AComponent);
  }

protected:
  // On removal the component is taken off the watch list, since it needs no unregistering, and
  // every pending fixup whose chain holds it is marked dropped.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove) return;
    FWatched.erase(std::remove(FWatched.begin(), FWatched.end(), AComponent), FWatched.end());
    FReader.DropFixupsThrough(AComponent);
  }

private:
  TReader& FReader;
  std::vector<TComponent*> FWatched;
};

// One level of components, collections or lists inside another.
class TReader::TNesting {
public:
  // The depth is raised and checked before anything of this level is read; the destructor lowers
  // it again on both normal and exceptional exit.
  explicit TNesting(TReader& AReader) : FReader(AReader) { CheckFilerNesting(++FReader.FDepth); }
  ~TNesting() { --FReader.FDepth; }
  TNesting(const TNesting&) = delete;
  TNesting& operator=(const TNesting&) = delete;

private:
  TReader& FReader;
};

// Objects pushed on the chain of the objects being read are taken off again.
class TReader::TInstanceScope {
public:
  // Records the chain's length; the destructor cuts the chain back to it, so objects pushed below
  // are removed even when the read throws.
  explicit TInstanceScope(TReader& AReader) : FReader(AReader), FSize(AReader.FInstances.size()) {}
  ~TInstanceScope() { FReader.FInstances.resize(FSize); }
  TInstanceScope(const TInstanceScope&) = delete;
  TInstanceScope& operator=(const TInstanceScope&) = delete;

private:
  TReader& FReader;
  size_t FSize;
};

// An object read into, watched while it is: see StopIfFreed.
class TReader::TReadingScope {
public:
  // FReading works as a stack that follows the nesting of reads; Alive lets the catch blocks tell
  // whether the object can still be touched.
  TReadingScope(TReader& AReader, const TObject* Object) : FReader(AReader), FAlive(Object) {
    FReader.FReading.push_back(FAlive);
  }
  ~TReadingScope() { FReader.FReading.pop_back(); }
  TReadingScope(const TReadingScope&) = delete;
  TReadingScope& operator=(const TReadingScope&) = delete;
  bool Alive() const { return FAlive.Alive(); }

private:
  TReader& FReader;
  TLiveGuard FAlive;
};

// The guard is made along with the reader, so AddFixup can watch components from the very first
// reference.
TReader::TReader(TStream* Stream) : TFiler(Stream), FGuard(std::make_unique<TFixupGuard>(*this)) {}

TReader::~TReader() = default;

// ---------------------------------------------------------------------------
// Components

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  ReadSignature();
  TFilerFlags flags;
  int position = 0;
  ReadPrefix(flags, position);
  const String className = ReadStr();
  const String name = ReadStr();
  // With no Root given, the new component sits in a unique_ptr and is freed if the read fails;
  // release is called where the object is already gone or the read succeeded.
  std::unique_ptr<TComponent> created(Root ? nullptr : CreateComponent(className, nullptr));
  if (created) Root = created.get();
  // The root is the lookup root for references, the owner of top-level children, and has no parent
  // while it is read.
  FRoot = FLookupRoot = FOwner = Root;
  FParent = nullptr;
  // Pushed before anything else, so the root is first in FReading.
  const TReadingScope reading(*this, Root);
  Root->BeginLoading();
  try {
    Root->SetName(name);
    StopIfFreed();
    ReadComponentState(Root);
    ResolveFixups();
  } catch (...) {
    // Pending references are discarded so none is set after a failure; the component is then
    // released if a handler freed it, given EndLoading if it belongs to the caller, or left for
    // the unique_ptr to free if it was made here.
    FFixups.clear();
    if (!reading.Alive()) {
      created.release();
    } else if (!created) {
      // The root stays usable, with what was read; the read error is the one to report.
      try {
        Root->EndLoading();
      } catch (const Exception&) {
      }
    }
    throw;
  }
  // Every reference has been set by now; the list is emptied before EndLoading lets handlers run.
  FFixups.clear();
  // Loaded reaches handlers, which may free the root as well.
  Root->EndLoading();
  created.release();
  // After release the root is no longer owned here, so a root freed by Loaded is reported, not
  // freed a second time.
  StopIfFreed();
  return Root;
}

// Setters, and the components put in their parents, reach handlers and
// window procedures that may free what is read into or any holder up to
// the root: the rest of the stream has nowhere to go.
void TReader::StopIfFreed() const {
  // Every guard is checked, not just the innermost, because freeing any holder up to the root
  // leaves nothing to read into.
  for (const TLiveGuard& alive : FReading)
    if (!alive) throw EReadError(kFreedWhileRead);
}

void TReader::ReadComponentState(TComponent* Instance) {
  // The guard is taken first so the catch block knows whether the flag can still be cleared.
  const TLiveGuard alive(Instance);
  Instance->FComponentState.Include(TComponentStateFlag::csReading);
  try {
    Instance->ReadState(this);
    StopIfFreed();
  } catch (...) {
    if (alive) Instance->FComponentState.Exclude(TComponentStateFlag::csReading);
    throw;
  }
  Instance->FComponentState.Exclude(TComponentStateFlag::csReading);
}

// A ReadState of the instance's own may have called out (put it in its
// parent) before it asked for its data.
void TReader::ReadData(TComponent* Instance) {
  StopIfFreed();
  TInstanceScope scope(*this);
  // The instance starts the chain, so fixups for its own properties carry it as their first
  // object.
  FInstances.push_back(Instance);
  while (!EndOfList()) {
    ReadProperty(Instance);
    StopIfFreed();
  }
  ReadListEnd();

  // Children are created with the instance's child owner, or the root when it has none, and placed
  // in its child parent; the outer owner and parent come back on both paths so the siblings read
  // after it see their own.
  const auto oldOwner = FOwner;
  const auto oldParent = FParent;
  FParent = Instance->GetChildParent();
  TComponent* childOwner = Instance->GetChildOwner();
  FOwner = childOwner ? childOwner : FRoot;
  try {
    while (!EndOfList()) {
      ReadComponent();
      StopIfFreed();
    }
    ReadListEnd();
  } catch (...) {
    FOwner = oldOwner;
    FParent = oldParent;
    throw;
  }
  FOwner = oldOwner;
  FParent = oldParent;
}

TComponent* TReader::ReadComponent() {
  TNesting nesting(*this);
  TFilerFlags flags;
  int position = 0;
  // The prefix may carry the inherited and child-position flags, and the position itself.
  ReadPrefix(flags, position);
  const String className = ReadStr();
  const String name = ReadStr();
  TComponent* component = nullptr;
  std::unique_ptr<TComponent> created;
  if (flags.Contains(TFilerFlag::ffInherited)) {
    // An inherited child is an existing component found by name among the owner's components;
    // nothing is created, so nothing is freed on failure.
    component = FOwner->FindComponent(name);
    if (!component) throw EReadError(Format("Ancestor for '%s' not found", {name}));
  } else {
    created.reset(CreateComponent(className, FOwner));
    component = created.get();
  }
  const TReadingScope reading(*this, component);
  try {
    // Only a new component is named; an inherited one keeps the name it was found by.
    if (created) component->SetName(name);
    StopIfFreed();
    // The position is applied only when the prefix gave one and there is a parent to order the
    // child in.
    if (flags.Contains(TFilerFlag::ffChildPos) && FParent) FParent->SetChildOrder(component, position);
    StopIfFreed();
    ReadComponentState(component);
  } catch (...) {
    // A component freed by a handler is released, so the unique_ptr does not delete it again.
    if (!reading.Alive()) created.release();
    throw;
  }
  // From here the component lives on with the owner it was created with.
  created.release();
  return component;
}

TComponent* TReader::CreateComponent(const String& ClassName, TComponent* Owner) {
  const TMetaClass* componentClass = FindClass(ClassName);
  // Only component classes that can be created are accepted; any other registered class is refused
  // before anything is made.
  if (!componentClass->IsComponentClass() || !componentClass->CanCreate()) throw EReadError("Invalid class type");
  return componentClass->CreateComponent(Owner);
}

void TReader::ReadProperty(TPersistent* Instance) {
  const String path = ReadStr();
  TInstanceScope scope(*this);
  // ReadData and ReadCollection have already pushed the instance, so it is added only when it is
  // not already on top of the chain.
  if (FInstances.empty() || FInstances.back() != Instance) FInstances.push_back(Instance);
  TPersistent* target = Instance;
  size_t start = 0;
  // Each dotted step must name a class property that holds an object, not a component reference;
  // that object becomes the target and joins the chain. For "Font.Name", the Font object is
  // pushed, then "Name" is read on it.
  for (size_t dot = path.find('.'); dot != String::npos; start = dot + 1, dot = path.find('.', start)) {
    const TPropInfo* info = target->ClassType()->FindProperty(path.substr(start, dot - start));
    const bool holdsObject = info && info->Kind() == TTypeKind::tkClass && !info->IsComponentReference();
    target = holdsObject ? info->GetObject(target) : nullptr;
    if (!target) throw EReadError("Invalid property path");
    FInstances.push_back(target);
  }
  const String name = path.substr(start);
  if (const TPropInfo* info = target->ClassType()->FindProperty(name)) {
    ReadPropValue(target, *info);
    return;
  }
  // The name is kept in FPropName for DefineProperty to match; the outer value is saved and
  // restored on both paths so a ReadProperty nested inside a defined property's reader does not
  // lose it.
  const String outer = std::exchange(FPropName, name);
  try {
    target->DefineProperties(this);
  } catch (...) {
    FPropName = outer;
    throw;
  }
  // DefineProperty empties FPropName when it reads the value, so a name still set means no
  // definition took it.
  const bool handled = FPropName.empty();
  FPropName = outer;
  if (!handled) throw EReadError(Format("Property %s does not exist", {name}));
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Info) {
  // Kinds other than these fall through the switch without reading anything.
  switch (Info.Kind()) {
    case TTypeKind::tkInteger:
      SetOrdValue(Instance, Info, ReadIntegerValue(Info));
      break;
    case TTypeKind::tkEnumeration:
      // The identifier becomes its index in the enumeration's names, or -1 when none matches.
      SetOrdValue(Instance, Info, IndexOfName(Info.EnumNames(), ReadIdent()));
      break;
    case TTypeKind::tkSet:
      SetOrdValue(Instance, Info, static_cast<std::int64_t>(ReadSet(Info.EnumNames())));
      break;
    case TTypeKind::tkFloat:
      // Writability is checked before the value is taken, so a read-only property fails with the
      // value still unread.
      if (!Info.IsWritable()) InvalidValue();
      Info.SetFloat(Instance, ReadFloat());
      break;
    case TTypeKind::tkString:
      if (!Info.IsWritable()) InvalidValue();
      Info.SetStr(Instance, ReadString());
      break;
    case TTypeKind::tkClass:
      ReadObjectValue(Instance, Info);
      break;
  }
}

// Both writability and the value's range are judged by the property's own info before the setter
// runs.
void TReader::SetOrdValue(TPersistent* Instance, const TPropInfo& Info, std::int64_t Value) {
  if (!Info.IsWritable() || !Info.AcceptsOrd(Value)) InvalidValue();
  Info.SetOrd(Instance, Value);
}

std::int64_t TReader::ReadIntegerValue(const TPropInfo& Info) {
  // An integer may also be stored as an identifier, looked up case-insensitively in the property's
  // IdentMap; an identifier not found there is invalid.
  if (NextValue() != TValueType::vaIdent) return ReadInt64();
  const String ident = ReadIdent();
  for (const TIdentMapEntry& entry : Info.IdentMap())
    if (SameText(entry.Name, ident)) return entry.Value;
  InvalidValue();
}

void TReader::ReadObjectValue(TPersistent* Instance, const TPropInfo& Info) {
  // Only a writable component reference takes nil or a component name.
  const bool isReference = Info.IsComponentReference() && Info.IsWritable();
  switch (NextValue()) {
    case TValueType::vaNil:
      if (!isReference) InvalidValue();
      ReadValue();
      // Nil is set at once; names are deferred because the component named may not be read yet.
      Info.SetObject(Instance, nullptr);
      break;
    case TValueType::vaIdent:
    case TValueType::vaFalse:  // components named False, True or Null
    case TValueType::vaTrue:
    case TValueType::vaNull:
      if (!isReference) InvalidValue();
      AddFixup(Info, ReadIdent());
      break;
    case TValueType::vaCollection: {
      // A collection value is read into the collection the property already holds, never into a
      // new one.
      auto* collection = dynamic_cast<TCollection*>(Info.GetObject(Instance));
      if (!collection) InvalidValue();
      ReadCollection(collection);
      break;
    }
    default:
      InvalidValue();
  }
}

// The collection's and its items' notices reach handlers, which may free
// the collection, an item or what holds them.
void TReader::ReadCollection(TCollection* Collection) {
  TNesting nesting(*this);
  if (ReadValue() != TValueType::vaCollection) InvalidValue();
  const TReadingScope reading(*this, Collection);
  Collection->BeginUpdate();
  try {
    // Items are cleared only when entries follow, so an empty list keeps the existing items;
    // references through the old items are dropped first because Clear frees them.
    if (!EndOfList()) {
      for (int i = 0; i < Collection->Count(); ++i) DropFixupsThrough(Collection->Items(i));
      Collection->Clear();
      StopIfFreed();
    }
    while (!EndOfList()) {
      if (IsIntegerType(NextValue())) ReadInteger();  // the item's position in older streams
      // Add's notices can reach handlers, so the check follows it before the item is used.
      TCollectionItem* item = Collection->Add();
      StopIfFreed();
      // Each item is guarded and ends the chain while its properties are read, so fixups in it are
      // dropped if it is freed.
      const TReadingScope itemReading(*this, item);
      TInstanceScope scope(*this);
      FInstances.push_back(item);
      // Each item is its own list: a list marker, its properties, a null marker.
      ReadListBegin();
      while (!EndOfList()) {
        ReadProperty(item);
        StopIfFreed();
      }
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    // BeginUpdate is paired with EndUpdate on every path, but only while the collection still
    // exists.
    if (reading.Alive()) Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
}

// ---------------------------------------------------------------------------
// Component references

void TReader::AddFixup(const TPropInfo& Info, const String& Name) {
  // Every component in the chain is watched, so freeing any of them drops this reference before it
  // is set; the chain is stored as a copy.
  for (TPersistent* object : FInstances)
    if (auto* component = dynamic_cast<TComponent*>(object)) FGuard->Watch(component);
  FFixups.push_back(TFixup{FInstances, &Info, Name});
}

// Fixups are marked rather than erased, so ResolveFixups can keep walking the list by index.
void TReader::DropFixupsThrough(const TPersistent* Object) {
  for (TFixup& fixup : FFixups)
    if (std::find(fixup.Chain.begin(), fixup.Chain.end(), Object) != fixup.Chain.end()) fixup.Dropped = true;
}

// Sets the references in the order they were read, each on the last object of its chain, which is
// the object its property belongs to.
void TReader::ResolveFixups() {
  // By index and marked rather than erased: a setter may free a component
  // that other pending references live in.
  for (size_t i = 0; i < FFixups.size(); ++i) {
    if (FFixups[i].Dropped) continue;
    TComponent* target = FindReferenced(FFixups[i].Name);
    if (!target) continue;  // a component of another root: the reference stays unset
    // A component found under the name but of a class the property cannot take is an invalid
    // value.
    if (!FFixups[i].Property->AcceptsObject(target)) InvalidValue();
    FFixups[i].Property->SetObject(FFixups[i].Chain.back(), target);
    StopIfFreed();
  }
}

// A plain name is the root itself when it matches the root's name, else one of the root's
// components; "Form2.Button1" finds "Form2" the same way and then looks up "Button1" among that
// component's components.
TComponent* TReader::FindReferenced(const String& Name) const {
  const auto dot = Name.find('.');
  if (dot == String::npos) return !Name.empty() && SameText(Name, FRoot->Name()) ? FRoot : FRoot->FindComponent(Name);
  const String ownerName = Name.substr(0, dot);
  TComponent* owner = SameText(ownerName, FRoot->Name()) ? FRoot : FRoot->FindComponent(ownerName);
  return owner ? owner->FindComponent(Name.substr(dot + 1)) : nullptr;
}

// ---------------------------------------------------------------------------
// Defined properties

void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  // Only the definition matching the pending name reads; emptying FPropName tells ReadProperty the
  // value was taken and keeps a second definition of that name from reading again.
  if (!ReadData || FPropName.empty() || !SameText(Name, FPropName)) return;
  FPropName.clear();
  ReadData(this);
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
  if (!ReadData || FPropName.empty() || !SameText(Name, FPropName)) return;
  FPropName.clear();
  // The binary data is copied into a memory stream and rewound, so the callback reads it from the
  // start and cannot run past its end.
  TMemoryStream data;
  data.WriteString(ReadBinary());
  data.SetPosition(0);
  ReadData(&data);
}

// ---------------------------------------------------------------------------
// Values

void TReader::Need(std::int64_t Count) {
  // Refuses negative counts and counts beyond what remains: with Size 100 and Position 90, a Count
  // of 11 fails. Every length goes through here before anything is allocated.
  if (Count < 0 || Count > FStream->Size() - FStream->Position()) throw EReadError("Stream read error");
}

String TReader::ReadBytes(std::int64_t Count) {
  Need(Count);
  return FStream->ReadString(Count);
}

// The length is a signed 32-bit value; a negative one is caught by Need.
std::int64_t TReader::ReadLength() { return FStream->ReadValue<std::int32_t>(); }

TValueType TReader::ReadValue() {
  const auto code = FStream->ReadValue<std::uint8_t>();
  // Any code past vaDouble is refused as a format error.
  if (code > static_cast<std::uint8_t>(TValueType::vaDouble)) throw EReadError("Invalid stream format");
  return static_cast<TValueType>(code);
}

// The next byte as it is: a component's prefix byte is no value type.
TValueType TReader::NextValue() {
  // Peeks by reading one byte and seeking back; the byte is not range-checked, so a component's
  // prefix byte can be seen.
  const auto code = FStream->ReadValue<std::uint8_t>();
  FStream->Seek(-1, TSeekOrigin::soCurrent);
  return static_cast<TValueType>(code);
}

bool TReader::EndOfList() { return NextValue() == TValueType::vaNull; }

void TReader::ReadListBegin() {
  if (ReadValue() != TValueType::vaList) InvalidValue();
}

void TReader::ReadListEnd() {
  if (ReadValue() != TValueType::vaNull) InvalidValue();
}

void TReader::ReadSignature() {
  char signature[sizeof kFilerSignature];
  FStream->ReadBuffer(signature, sizeof signature);
  if (std::memcmp(signature, kFilerSignature, sizeof signature) != 0) throw EReadError("Invalid stream format");
}

void TReader::ReadPrefix(TFilerFlags& Flags, int& ChildPos) {
  Flags = TFilerFlags();
  const auto prefix = FStream->ReadValue<std::uint8_t>();
  // A prefix byte has all four upper bits set; any other byte is no prefix and is put back. The
  // lower three bits are flags, bit i giving flag i, so 0xF5 sets flags 0 and 2.
  if ((prefix & 0xF0) != 0xF0) {
    FStream->Seek(-1, TSeekOrigin::soCurrent);
    return;
  }
  for (int bit = 0; bit < 3; ++bit)
    if (prefix & (1 << bit)) Flags.Include(static_cast<TFilerFlag>(bit));
  // ChildPos is read only with the child-position flag; otherwise it keeps the caller's value.
  if (Flags.Contains(TFilerFlag::ffChildPos)) ChildPos = ReadInteger();
}

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
    case TValueType::vaTrue:
      return true;
    case TValueType::vaFalse:
      return false;
    default:
      InvalidValue();
  }
}

std::int32_t TReader::ReadInteger() {
  // The type is only peeked, so a refused 64-bit value is left unread in the stream.
  if (!IsIntegerType(NextValue())) InvalidValue();
  return static_cast<std::int32_t>(ReadInt64());
}

// Each width is read signed and widened to 64 bits.
std::int64_t TReader::ReadInt64() {
  switch (ReadValue()) {
    case TValueType::vaInt8:
      return FStream->ReadValue<std::int8_t>();
    case TValueType::vaInt16:
      return FStream->ReadValue<std::int16_t>();
    case TValueType::vaInt32:
      return FStream->ReadValue<std::int32_t>();
    case TValueType::vaInt64:
      return FStream->ReadValue<std::int64_t>();
    default:
      InvalidValue();
  }
}

double TReader::ReadFloat() {
  double value = 0;
  // The type is peeked so the integer fallback can let ReadInt64 take the type itself.
  switch (NextValue()) {
    case TValueType::vaExtended: {
      ReadValue();
      std::uint8_t bytes[10];
      FStream->ReadBuffer(bytes, sizeof bytes);
      if (!ExtendedToDouble(bytes, value)) InvalidValue();
      break;
    }
    case TValueType::vaDouble:
    case TValueType::vaDate:
      ReadValue();
      value = FStream->ReadValue<double>();
      break;
    case TValueType::vaSingle:
      ReadValue();
      value = FStream->ReadValue<float>();
      break;
    case TValueType::vaCurrency:  // fixed point with four decimals
      ReadValue();
      // Currency holds ten-thousandths: a stored 12345 reads as 1.2345.
      value = static_cast<double>(FStream->ReadValue<std::int64_t>()) / 10000;
      break;
    default:
      value = static_cast<double>(ReadInt64());
  }
  // Infinities and NaN are refused, whichever type they came from.
  if (!std::isfinite(value)) InvalidValue();
  return value;
}

String TReader::ReadString() {
  switch (ReadValue()) {
    case TValueType::vaString:
      // A short string has a one-byte length, so at most 255 bytes.
      return FileTextToUtf8(ReadBytes(FStream->ReadValue<std::uint8_t>()));
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
      return FileTextToUtf8(ReadBytes(ReadLength()));
    case TValueType::vaWString: {
      const std::int64_t count = ReadLength();
      // The byte count is checked before the buffer is made; the length is at most a 32-bit value,
      // so doubling it cannot overflow.
      Need(count * 2);
      std::u16string units(static_cast<size_t>(count), u'\0');
      FStream->ReadBuffer(units.data(), count * 2);
      return Utf16ToUtf8(units);
    }
    default:
      InvalidValue();
  }
}

// A component named False, True, Null or nil is stored as that value type, so each maps back to
// its name here.
String TReader::ReadIdent() {
  switch (ReadValue()) {
    case TValueType::vaIdent:
      return ReadStr();
    case TValueType::vaFalse:
      return "False";
    case TValueType::vaTrue:
      return "True";
    case TValueType::vaNil:
      return "nil";
    case TValueType::vaNull:
      return "Null";
    default:
      InvalidValue();
  }
}

// One length byte, then that many bytes, with no value type before them.
String TReader::ReadStr() { return ReadBytes(FStream->ReadValue<std::uint8_t>()); }

String TReader::ReadBinary() {
  if (ReadValue() != TValueType::vaBinary) InvalidValue();
  return ReadBytes(ReadLength());
}

std::uint64_t TReader::ReadSet(const TEnumNames& Names) {
  if (ReadValue() != TValueType::vaSet) InvalidValue();
  std::uint64_t bits = 0;
  // Element names run until an empty name; each must be one of Names with an index below 64 so its
  // bit fits. Elements at indices 0 and 3 give 9.
  for (String element = ReadStr(); !element.empty(); element = ReadStr()) {
    const int index = IndexOfName(Names, element);
    if (index < 0 || index >= 64) InvalidValue();
    bits |= std::uint64_t{1} << index;
  }
  return bits;
}
