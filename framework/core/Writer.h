#pragma once
// Writing components and values in the binary form format (Filer.h).
//
// A property is written only when it holds something worth storing: with an
// ancestor, when it differs from the ancestor's value; without one, when an
// ordinal differs from its declared default (always when it declares none),
// a float is not 0, a string not empty, a reference not null, an object has
// properties worth storing; collections are always written.

#include <cstdint>

#include "framework/core/CoreLayer.h"
#include "framework/core/Filer.h"
#include "framework/core/TypInfo.h"

class TWriter : public TFiler {
public:
  explicit TWriter(TStream* Stream) : TFiler(Stream) {}

  // --- components
  // The signature and Root with its properties and children.
  void WriteRootComponent(TComponent* Root) { WriteDescendent(Root, nullptr); }
  // The same, storing only what differs from Ancestor, a component of the
  // same class: its children of the same names are written as inherited.
  void WriteDescendent(TComponent* Root, TComponent* AAncestor);
  // One component with the current Ancestor() (null or its match).
  void WriteComponent(TComponent* Component);
  // Instance's published properties, then those it defines itself.
  void WriteProperties(TPersistent* Instance);
  void WriteCollection(TCollection* Collection);
  // Prefixed to the names WritePropName writes ("Font." inside a font).
  const String& PropPath() const { return FPropPath; }
  void SetPropPath(const String& Value) { FPropPath = Value; }
  TComponent* RootAncestor() const { return FRootAncestor; }

  // --- values
  void WriteValue(TValueType Value);
  void WriteListBegin() { WriteValue(TValueType::vaList); }
  void WriteListEnd() { WriteValue(TValueType::vaNull); }
  void WriteSignature();
  void WritePrefix(const TFilerFlags& Flags, int ChildPos);
  void WriteBoolean(bool Value);
  // In the smallest integer type that holds it.
  void WriteInteger(std::int64_t Value);
  void WriteFloat(double Value);
  // ASCII as a short or long string; other UTF-8 text as UTF-8, or as UTF-16
  // when that is shorter; bytes that are not UTF-8 as they are.
  void WriteString(const String& Value);
  // False, True, nil and Null (without case) as their value types.
  void WriteIdent(const String& Ident);
  // A short string without a value type; EWriteError "Identifier too long"
  // beyond 255 bytes.
  void WriteStr(const String& Value);
  void WritePropName(const String& Name) { WriteStr(FPropPath + Name); }
  void WriteBinary(const String& Bytes);
  // The elements whose bits are set, by their names.
  void WriteSet(std::uint64_t Bits, const TEnumNames& Names);

  void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

private:
  void WriteComponentAs(TComponent* Component, const TFilerFlags& Flags, int ChildPos);
  void WriteChildren(TComponent* Component);
  void WriteProperty(TPersistent* Instance, const TPropInfo& Info, const TPersistent* Ancestor);
  void WriteOrdinal(const TPropInfo& Info, std::int64_t Value);
  void WriteObjectProperty(TPersistent* Instance, const TPropInfo& Info, const TPersistent* Ancestor);
  void WriteLength(std::int64_t Length);
  bool CollectionsEqual(TCollection* Collection, TCollection* Other);
  String ReferenceName(const TComponent* Component) const;

  TComponent* FRootAncestor = nullptr;  // raw: streaming
  String FPropPath;
};
