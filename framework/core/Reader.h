#pragma once
// Reading components and values of the binary form format (Filer.h).
//
// Every length is checked against what the stream still holds: a stream that
// ends early raises EReadError "Stream read error", one that holds what the
// format or the properties do not allow raises EReadError with the reason,
// a class name the registry does not know EClassNotFound, and a component
// name that is not valid or taken EComponentError. Nothing is read beyond
// the stream's end and nothing is allocated beyond its size. A handler the
// read reaches (a property setter, a component put in its parent) that
// frees a component or collection being read into, or the root, ends the
// read with EReadError "A component being read was freed"; so does a root
// freed as it finishes loading.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/CoreLayer.h"
#include "framework/core/Filer.h"
#include "framework/core/TypInfo.h"

class TReader : public TFiler {
public:
  explicit TReader(TStream* Stream);
  ~TReader() override;

  // --- components
  // Reads a whole stream: the signature and a component, into Root or, when
  // Root is null, into a new component of the stream's class (freed again
  // when reading fails). The components read are marked loading and reading;
  // component references are resolved by name at the end; then Loaded runs
  // for each (TComponent::EndLoading). Answers the component read.
  TComponent* ReadRootComponent(TComponent* Root);
  // The properties of Instance, then its children (TComponent::ReadState).
  void ReadData(TComponent* Instance);
  // One child inside ReadData: a new component of its class owned by Owner()
  // (or, when inherited, the existing one of its name), its state read.
  TComponent* ReadComponent();
  // One property, name and value, into Instance: a published property (a
  // path "Font.Name" goes through object properties) or one Instance
  // defines in DefineProperties; any other raises EReadError
  // "Property %s does not exist".
  void ReadProperty(TPersistent* Instance);
  // A collection value into Collection: when it holds items the collection
  // is cleared and one item added and read per entry.
  void ReadCollection(TCollection* Collection);
  // The owner given to the components read now, and the component whose
  // children they are (null while the root itself is read).
  TComponent* Owner() const { return FOwner; }
  TComponent* Parent() const { return FParent; }

  // --- values ("Invalid property value" when the next value has another type)
  TValueType ReadValue();
  // The next byte without taking it (a component's prefix byte included).
  TValueType NextValue();
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  void ReadSignature();
  void ReadPrefix(TFilerFlags& Flags, int& ChildPos);
  bool ReadBoolean();
  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  // Any float type or an integer; a value a double cannot hold is invalid.
  double ReadFloat();
  // Any string type, as UTF-8 (bytes that are not UTF-8 read as Windows-1252).
  String ReadString();
  // An identifier; False, True, nil and Null also come as value types.
  String ReadIdent();
  // A short string without a value type: names in the stream.
  String ReadStr();
  String ReadBinary();
  // A set value as the bits of its elements, each named in Names.
  std::uint64_t ReadSet(const TEnumNames& Names);

  void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

private:
  // A component reference read by name, set once every component is read.
  struct TFixup {
    std::vector<TPersistent*> Chain;  // raw: streaming: the component read, then the objects down to the instance
    const TPropInfo* Property;
    String Name;
    bool Dropped = false;
  };
  class TFixupGuard;
  class TNesting;
  class TInstanceScope;
  class TReadingScope;

  void Need(std::int64_t Count);
  String ReadBytes(std::int64_t Count);
  std::int64_t ReadLength();
  void ReadComponentState(TComponent* Instance);
  void StopIfFreed() const;
  TComponent* CreateComponent(const String& ClassName, TComponent* Owner);
  void ReadPropValue(TPersistent* Instance, const TPropInfo& Info);
  void ReadObjectValue(TPersistent* Instance, const TPropInfo& Info);
  void SetOrdValue(TPersistent* Instance, const TPropInfo& Info, std::int64_t Value);
  std::int64_t ReadIntegerValue(const TPropInfo& Info);
  void AddFixup(const TPropInfo& Info, const String& Name);
  void DropFixupsThrough(const TPersistent* Object);
  void ResolveFixups();
  TComponent* FindReferenced(const String& Name) const;

  TComponent* FOwner = nullptr;  // raw: streaming
  TComponent* FParent = nullptr;  // raw: streaming
  String FPropName;
  int FDepth = 0;
  std::vector<TPersistent*> FInstances;  // raw: streaming
  std::vector<TLiveGuard> FReading;  // the objects being read into, the root first
  std::vector<TFixup> FFixups;
  std::unique_ptr<TFixupGuard> FGuard;
};
