/*
 * Writes component trees and tagged values to a stream in binary form. WriteDescendent sets the
 * root, lookup root and ancestor, writes the signature, then WriteComponentAs recurses: it writes
 * a prefix, the class and the name, the properties, a list end, the children and another list end.
 * Each property is compared with the ancestor's value, or with its default, so that unchanged ones
 * are skipped. FPropPath and FAncestor are shared state that nested writes overwrite, and
 * TSavedPlace restores them. Every value begins with a TValueType byte, followed by its payload.
 */
#include "framework/core/Writer.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "framework/core/Encoding.h"

namespace {

// Raised for an enumeration ordinal outside its names, or a set value the property does not
// accept.
[[noreturn]] void InvalidValue() { throw EWriteError("Invalid property value"); }

bool IsAscii(const String& Value) {
  // Answers true for an empty string; any byte of 0x80 or above makes it false.
  return std::all_of(Value.begin(), Value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Keeps the property path and ancestor of the object being written.
class TSavedPlace {
public:
  TSavedPlace(TWriter& AWriter) : FWriter(AWriter), FPropPath(AWriter.PropPath()), FAncestor(AWriter.Ancestor()) {}
  // Restoring in the destructor puts the path and ancestor back even when a nested write throws.
  ~TSavedPlace() {
    FWriter.SetPropPath(FPropPath);
    FWriter.SetAncestor(FAncestor);
  }
  TSavedPlace(const TSavedPlace&) = delete;
  TSavedPlace& operator=(const TSavedPlace&) = delete;

private:
  TWriter& FWriter;
  String FPropPath;
  TPersistent* FAncestor;
};

}  // namespace

// ---------------------------------------------------------------------------
// Components

void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
  FRoot = FLookupRoot = Root;
  FRootAncestor = AAncestor;
  FAncestor = AAncestor;
  FPropPath.clear();
  // The signature is written only here; WriteComponent writes a component without one.
  WriteSignature();
  TFilerFlags flags;
  if (AAncestor) flags.Include(TFilerFlag::ffInherited);
  WriteComponentAs(Root, flags, 0);
}

void TWriter::WriteComponent(TComponent* Component) {
  TFilerFlags flags;
  if (FAncestor) flags.Include(TFilerFlag::ffInherited);
  WriteComponentAs(Component, flags, 0);
}

void TWriter::WriteComponentAs(TComponent* Component, const TFilerFlags& Flags, int ChildPos) {
  // csWriting stays set for the whole nested write, children included, and is cleared on both the
  // normal and the throwing path.
  Component->FComponentState.Include(TComponentStateFlag::csWriting);
  try {
    WritePrefix(Flags, ChildPos);
    WriteStr(Component->ClassName());
    WriteStr(Component->Name());
    WriteProperties(Component);
    // The first list end closes the property list and the second closes the child list.
    WriteListEnd();
    WriteChildren(Component);
    WriteListEnd();
  } catch (...) {
    Component->FComponentState.Exclude(TComponentStateFlag::csWriting);
    throw;
  }
  Component->FComponentState.Exclude(TComponentStateFlag::csWriting);
}

// A child that the ancestor has too (by name) is written as inherited,
// with its position when that differs from the ancestor's.
void TWriter::WriteChildren(TComponent* Component) {
  // The ancestor's children are collected while FAncestor still names this component's ancestor,
  // before the loop below changes it for each child.
  std::vector<TComponent*> ancestorChildren;
  if (auto* ancestor = dynamic_cast<TComponent*>(FAncestor))
    ancestor->GetChildren([&](TComponent* Child) { ancestorChildren.push_back(Child); }, FRootAncestor);
  // Each child overwrites FAncestor and FPropPath, so they are saved here and restored after the
  // last child.
  TSavedPlace saved(*this);
  int position = 0;
  Component->GetChildren(
      [&](TComponent* Child) {
        const auto match = std::find_if(ancestorChildren.begin(), ancestorChildren.end(), [&](TComponent* c) {
          // Children are matched by name without regard to case, and an unnamed child never
          // matches.
          return !Child->Name().empty() && SameText(c->Name(), Child->Name());
        });
        TFilerFlags flags;
        // This is reset for every child, so a child without a match does not inherit the previous
        // sibling's ancestor.
        FAncestor = nullptr;
        if (match != ancestorChildren.end()) {
          FAncestor = *match;
          flags.Include(TFilerFlag::ffInherited);
          // With ancestor children A, B and children written as B, A, B matches index 1 at
          // position 0, so it gets ffChildPos and position 0.
          if (match - ancestorChildren.begin() != position) flags.Include(TFilerFlag::ffChildPos);
        }
        // Cleared so that a child's property names carry no object path from the parent.
        FPropPath.clear();
        WriteComponentAs(Child, flags, position++);
      },
      FRoot);
}

void TWriter::WriteProperties(TPersistent* Instance) {
  const TMetaClass* instanceClass = Instance->ClassType();
  // The ancestor is used only when it is an instance of this class; otherwise values are compared
  // with their defaults.
  const TPersistent* ancestor = instanceClass->IsInstance(FAncestor) ? FAncestor : nullptr;
  for (const TPropInfo* info : instanceClass->Properties())
    if (info->IsStored(Instance)) WriteProperty(Instance, *info, ancestor);
  // Runs after the published properties and calls back into DefineProperty or
  // DefineBinaryProperty.
  Instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Info, const TPersistent* Ancestor) {
  switch (Info.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet: {
      const std::int64_t value = Info.GetOrd(Instance);
      // Without an ancestor, a value is skipped only when a default is declared and equal to it,
      // so an ordinal with no default is always written.
      if (Ancestor ? value == Info.GetOrd(Ancestor) : Info.HasDefault() && value == Info.DefaultOrd()) return;
      WritePropName(Info.Name());
      WriteOrdinal(Info, value);
      break;
    }
    case TTypeKind::tkFloat: {
      const double value = Info.GetFloat(Instance);
      if (value == (Ancestor ? Info.GetFloat(Ancestor) : 0.0)) return;
      WritePropName(Info.Name());
      WriteFloat(value);
      break;
    }
    case TTypeKind::tkString: {
      const String value = Info.GetStr(Instance);
      if (value == (Ancestor ? Info.GetStr(Ancestor) : Info.DefaultText())) return;
      WritePropName(Info.Name());
      WriteString(value);
      break;
    }
    case TTypeKind::tkClass:
      WriteObjectProperty(Instance, Info, Ancestor);
      break;
  }
}

void TWriter::WriteOrdinal(const TPropInfo& Info, std::int64_t Value) {
  const TEnumNames& names = Info.EnumNames();
  switch (Info.Kind()) {
    case TTypeKind::tkEnumeration:
      // With three names, an ordinal of 3 or -1 throws instead of indexing past the list.
      if (Value < 0 || Value >= static_cast<std::int64_t>(names.size())) InvalidValue();
      WriteIdent(names[static_cast<size_t>(Value)]);
      break;
    case TTypeKind::tkSet:
      if (!Info.AcceptsOrd(Value)) InvalidValue();
      WriteSet(static_cast<std::uint64_t>(Value), names);
      break;
    default: {
      const auto& idents = Info.IdentMap();
      // An integer that has a name in the identifier map is written as that name; otherwise it is
      // written as a number.
      const auto named = std::find_if(idents.begin(), idents.end(), [&](const auto& e) { return e.Value == Value; });
      if (named != idents.end())
        WriteIdent(named->Name);
      else
        WriteInteger(Value);
    }
  }
}

void TWriter::WriteObjectProperty(TPersistent* Instance, const TPropInfo& Info, const TPersistent* Ancestor) {
  TPersistent* value = Info.GetObject(Instance);
  TPersistent* ancestorValue = Ancestor ? Info.GetObject(Ancestor) : nullptr;
  if (Info.IsComponentReference()) {
    const auto* component = dynamic_cast<const TComponent*>(value);
    const auto* ancestorComponent = dynamic_cast<const TComponent*>(ancestorValue);
    // Two references count as the same when both are null, when they are the same object, or when
    // their names match without regard to case.
    const bool same = component == ancestorComponent ||
                      (component && ancestorComponent && SameText(component->Name(), ancestorComponent->Name()));
    // With an ancestor, only a differing reference is written, so nil appears only when the
    // ancestor had a reference and this one has none; without an ancestor, a null reference is
    // skipped.
    if (Ancestor ? same : !component) return;
    const String name = component ? ReferenceName(component) : String();
    // A component without a name, or named nil, cannot be referred to.
    if (component && (name.empty() || SameText(name, "nil"))) return;
    WritePropName(Info.Name());
    if (component)
      WriteIdent(name);
    else
      WriteValue(TValueType::vaNil);
  } else if (auto* collection = dynamic_cast<TCollection*>(value)) {
    if (Ancestor && CollectionsEqual(collection, dynamic_cast<TCollection*>(ancestorValue))) return;
    WritePropName(Info.Name());
    WriteCollection(collection);
  } else if (value) {
    TSavedPlace saved(*this);
    // Nested names get the prefix, so a Size inside Font is written as "Font.Size".
    FPropPath += Info.Name() + ".";
    // The nested object is compared with the ancestor's nested object, and WriteProperties drops
    // it if its class differs.
    FAncestor = ancestorValue;
    WriteProperties(value);
  }
}

void TWriter::WriteCollection(TCollection* Collection) {
  WriteValue(TValueType::vaCollection);
  // Reading replaces the items, so each is written whole.
  TSavedPlace saved(*this);
  FPropPath.clear();
  // Items are compared only with their defaults, never with an ancestor's items.
  FAncestor = nullptr;
  for (int i = 0; i < Collection->Count(); ++i) {
    WriteListBegin();
    WriteProperties(Collection->Items(i));
    WriteListEnd();
  }
  WriteListEnd();
}

// Each written as its own root would write it, so that references compare by name.
bool TWriter::CollectionsEqual(TCollection* Collection, TCollection* Other) {
  // A missing ancestor collection or a different count answers early, without writing anything.
  if (!Other || Other->Count() != Collection->Count()) return false;
  const auto bytesOf = [](TCollection* c, TComponent* Root) {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.FRoot = writer.FLookupRoot = Root;
    writer.WriteCollection(c);
    return String(stream.Memory(), static_cast<size_t>(stream.Size()));
  };
  // Each side is written against its own root, so a reference to the root's Button1 and one to the
  // ancestor root's Button1 produce the same bytes.
  return bytesOf(Collection, FLookupRoot) == bytesOf(Other, FRootAncestor);
}

// The root's own components by their names, others as "Owner.Name".
String TWriter::ReferenceName(const TComponent* Component) const {
  const TComponent* owner = Component->Owner();
  // A component owned by the root, or one without a named owner, is written by its bare name; one
  // owned by a form named Form2 becomes "Form2.Button1".
  if (Component == FLookupRoot || owner == FLookupRoot || !owner || owner->Name().empty()) return Component->Name();
  // A nameless component gets an empty name, which WriteObjectProperty then skips.
  return Component->Name().empty() ? String() : owner->Name() + "." + Component->Name();
}

// ---------------------------------------------------------------------------
// Defined properties

void TWriter::DefineProperty(const String& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
  // The read procedure is ignored when writing; nothing, not even the name, is written without
  // data or a write procedure.
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc&, const TStreamProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  // The data is buffered first so that its length can be written ahead of the bytes.
  TMemoryStream data;
  WriteData(&data);
  WriteBinary(String(data.Memory(), static_cast<size_t>(data.Size())));
}

// ---------------------------------------------------------------------------
// Values

void TWriter::WriteValue(TValueType Value) { FStream->WriteValue(static_cast<std::uint8_t>(Value)); }

void TWriter::WriteSignature() { FStream->WriteBuffer(kFilerSignature, sizeof kFilerSignature); }

void TWriter::WritePrefix(const TFilerFlags& Flags, int ChildPos) {
  if (Flags.Empty()) return;
  // A single byte whose high four bits are set carries the flag bits; no flags means no prefix at
  // all, and ChildPos follows only with ffChildPos.
  FStream->WriteValue(static_cast<std::uint8_t>(0xF0 | Flags.Bits()));
  if (Flags.Contains(TFilerFlag::ffChildPos)) WriteInteger(ChildPos);
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? TValueType::vaTrue : TValueType::vaFalse); }

void TWriter::WriteInteger(std::int64_t Value) {
  // 100 is written as vaInt8 plus one byte, 300 as vaInt16, 70000 as vaInt32; anything larger gets
  // all eight bytes.
  if (Value >= std::numeric_limits<std::int8_t>::min() && Value <= std::numeric_limits<std::int8_t>::max()) {
    WriteValue(TValueType::vaInt8);
    FStream->WriteValue(static_cast<std::int8_t>(Value));
  } else if (Value >= std::numeric_limits<std::int16_t>::min() && Value <= std::numeric_limits<std::int16_t>::max()) {
    WriteValue(TValueType::vaInt16);
    FStream->WriteValue(static_cast<std::int16_t>(Value));
  } else if (Value >= std::numeric_limits<std::int32_t>::min() && Value <= std::numeric_limits<std::int32_t>::max()) {
    WriteValue(TValueType::vaInt32);
    FStream->WriteValue(static_cast<std::int32_t>(Value));
  } else {
    WriteValue(TValueType::vaInt64);
    FStream->WriteValue(Value);
  }
}

void TWriter::WriteFloat(double Value) {
  // The double is converted to a 10-byte extended value before being written.
  std::uint8_t bytes[10];
  DoubleToExtended(Value, bytes);
  WriteValue(TValueType::vaExtended);
  FStream->WriteBuffer(bytes, sizeof bytes);
}

void TWriter::WriteLength(std::int64_t Length) {
  if (Length > std::numeric_limits<std::int32_t>::max()) throw EWriteError("Stream write error");
  FStream->WriteValue(static_cast<std::int32_t>(Length));
}

void TWriter::WriteString(const String& Value) {
  // ASCII text and bytes that are not valid UTF-8 are written unchanged: up to 255 bytes with a
  // one-byte length, longer ones with a four-byte length.
  if (IsAscii(Value) || !IsValidUtf8(Value)) {
    if (Value.size() <= 255) {
      WriteValue(TValueType::vaString);
      FStream->WriteValue(static_cast<std::uint8_t>(Value.size()));
    } else {
      WriteValue(TValueType::vaLString);
      WriteLength(static_cast<std::int64_t>(Value.size()));
    }
    FStream->WriteString(Value);
    return;
  }
  const std::u16string units = Utf8ToUtf16(Value);
  // "café" is 5 bytes against 4 units (8 bytes), so it goes out as UTF-8; a single CJK character
  // is 3 bytes against 2, so it goes out as UTF-16.
  if (Value.size() < units.size() * 2) {
    WriteValue(TValueType::vaUTF8String);
    WriteLength(static_cast<std::int64_t>(Value.size()));
    FStream->WriteString(Value);
  } else {
    WriteValue(TValueType::vaWString);
    // The length counts 16-bit units here, not bytes.
    WriteLength(static_cast<std::int64_t>(units.size()));
    FStream->WriteBuffer(units.data(), static_cast<std::int64_t>(units.size() * 2));
  }
}

void TWriter::WriteIdent(const String& Ident) {
  static const std::pair<const char*, TValueType> kSpecial[] = {{"False", TValueType::vaFalse},
                                                                {"True", TValueType::vaTrue},
                                                                {"nil", TValueType::vaNil},
                                                                {"Null", TValueType::vaNull}};
  // These match without regard to case, so an identifier "true" is written as vaTrue.
  for (const auto& [name, type] : kSpecial)
    if (SameText(Ident, name)) return WriteValue(type);
  WriteValue(TValueType::vaIdent);
  WriteStr(Ident);
}

void TWriter::WriteStr(const String& Value) {
  // The length must fit in the single length byte written below.
  if (Value.size() > 255) throw EWriteError("Identifier too long");
  FStream->WriteValue(static_cast<std::uint8_t>(Value.size()));
  FStream->WriteString(Value);
}

void TWriter::WriteBinary(const String& Bytes) {
  WriteValue(TValueType::vaBinary);
  WriteLength(static_cast<std::int64_t>(Bytes.size()));
  FStream->WriteString(Bytes);
}

void TWriter::WriteSet(std::uint64_t Bits, const TEnumNames& Names) {
  WriteValue(TValueType::vaSet);
  // Only bits that have a name, and at most 64 of them, are written; the empty string that follows
  // ends the set.
  for (size_t i = 0; i < Names.size() && i < 64; ++i)
    if (Bits & (std::uint64_t{1} << i)) WriteStr(Names[i]);
  WriteStr(String());
}
