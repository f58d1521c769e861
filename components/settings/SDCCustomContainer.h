#pragma once
// List containers: components holding an ordered list of item components of
// one item class, with the stream form of the items, and the routines that
// read container files (a signature record, then the stream form with a
// table of the items' start positions).

#include <cstdint>
#include <functional>
#include <vector>

#include "components/settings/SDCCustomComponent.h"
#include "framework/core/Streams.h"

class TSDCCustomContainer;

// Item header flag bits.
constexpr std::uint8_t ifCompressed = 1;
constexpr std::uint8_t ifDescription = 2;
constexpr std::uint8_t ifIdent = 4;
constexpr std::uint8_t ifData = 8;

// One entry of a container. Its record is a header (flags, then the
// description and the ident when present) followed by the item's data.
// In form streams an item writes its whole record (header and data) as the
// one binary property "Internal", and on reading adds itself to the
// container it is read into.
class TSDCListItem : public TSDCCustomComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCListItem(TComponent* AOwner) : TSDCCustomComponent(AOwner) {}

  const String& Description() const { return FDescription; }
  void SetDescription(const String& Value);
  std::uint16_t Ident() const { return FIdent; }
  void SetIdent(std::uint16_t Value);
  // Whether the item's data is written compressed.
  bool Compressed() const { return FCompressed; }
  void SetCompressed(bool Value);

  virtual void Clear() {}
  virtual bool IsEmpty() const { return false; }
  virtual void LoadFromStream(TStream*) {}
  virtual void SaveToStream(TStream*) const {}
  // ifCompressed, ifDescription and ifIdent as they apply; item classes add
  // ifData and their own bits.
  virtual std::uint8_t HeaderFlags() const;

  void CopyHeader(const TSDCListItem* Source);
  // Reads a header into this item and answers its flags.
  std::uint8_t ReadHeader(TStream* Stream);
  void WriteHeader(TStream* Stream) const;

  // The item's own OnChange, then its container's OnChange with the item as
  // sender.
  void Change() override;

protected:
  void DefineProperties(TFiler* Filer) override;
  void ReadState(TReader* Reader) override;

private:
  String FDescription;
  std::uint16_t FIdent = 0;
  bool FCompressed = false;
};

// In form streams a container's items are its children, in list order.
class TSDCCustomContainer : public TSDCBaseController {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCCustomContainer(TComponent* AOwner) : TSDCBaseController(AOwner) {}
  ~TSDCCustomContainer() override;

  bool DefaultCompressed() const { return FDefaultCompressed; }
  void SetDefaultCompressed(bool Value);
  // The type code of the container's files (see ContainerFileExt).
  int ContainerType() const { return FContainerType; }

  virtual int Count() const { return static_cast<int>(FItems.size()); }
  virtual bool IsEmpty() const { return FItems.empty(); }
  // Raises EListError for an index outside the list.
  virtual TSDCListItem* Item(int Index) const;
  // Raises ESDCDataError (SDCProcs.h) for a count the stream cannot hold and
  // the framework's stream errors when it ends early; the items read so far
  // stay and OnChange fires in any case.
  virtual void LoadFromStream(TStream* Stream, bool WithTable);
  virtual void SaveToStream(TStream* Stream, bool WithTable) const;

  // Appends Item, or a new item of the item class when it is null; an item
  // owned elsewhere that goes first leaves the list.
  int AddItem(TSDCListItem* Item = nullptr);
  // Frees every item, in time linear in their number, then reports one
  // change.
  void ClearItems();
  // Appends a copy of every item of Source, then reports one change; a
  // change handler that copies or clears items meanwhile ends the appending.
  void AppendCopies(const TSDCCustomContainer* Source);
  // Takes the items of a container of this class, a class derived from it
  // or one it derives from; others raise EConvertError and change nothing.
  void AssignFrom(const TPersistent* Source) override;

  // The container's OnChange with Item as sender.
  void FireOnChangeFor(TSDCListItem* Item);

protected:
  using TItemFactory = std::function<TSDCListItem*(TSDCCustomContainer* Owner)>;
  // Set by each concrete container's constructor.
  void SetItemClass(TItemFactory Factory, int ContainerType);
  // True when Source is an instance of this object's class or of a class
  // derived from it; each concrete container answers for its own class.
  virtual bool IsInstanceOfMyClass(const TObject* Source) const;
  // Drops an item that is freed elsewhere from the list.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetChildOwner() override { return this; }

private:
  std::vector<TSDCListItem*> FItems;  // raw: both ways: owned; an item's free notice takes it out
  TItemFactory FItemFactory;
  int FContainerType = -1;
  bool FDefaultCompressed = false;
  // While ClearItems frees every owned component: their removals are told
  // to no sibling (see ClearItems).
  bool FClearing = false;
  // Counts the fillings begun (clearing, appending): one begun by a change
  // handler while another runs is the one that stands.
  unsigned FFillings = 0;
};

namespace SDCCustomContainer {

// Container file types; ReadFileHeader answers ctUnknown for other files.
constexpr int ctImageList = 0;
constexpr int ctBitmapList = 1;
constexpr int ctWaveList = 2;
constexpr int ctStringList = 3;
constexpr int ctGlyphList = 4;
constexpr int ctRichTextList = 5;
constexpr int ctUnknown = 6;

// A container file begins with its type's signature record: a length byte 8,
// then the 8 signature characters ("SDCSLL30"); empty for an unknown type.
String ContainerSignatureRecord(int Type);
// The type's file extension, with a leading "." when WithDot and it is not
// empty; empty for an unknown type.
String ContainerFileExt(int Type, bool WithDot);

// Reads the signature record and the count of a container file. When the
// type is known and Offsets is given, Offsets receives the items' start
// positions. Raises the framework's EFOpenError when the file cannot be
// opened or its table is larger than a table of items can be ("File too
// large"), and ESDCDataError when the table cannot be in the file.
int ReadFileHeader(const String& FileName, std::int32_t& Count, TList<std::uint32_t>* Offsets);
// Moves Stream to the start of item Index and loads Item from there; false
// without Offsets. An index outside Offsets raises EListError.
bool LoadItemAt(TStream* Stream, const TList<std::uint32_t>* Offsets, int Index, TSDCListItem* Item);
// Loads item Index of a container file into Item. Without Offsets the file's
// type is checked first: another type raises EFOpenError
// "Cannot open file <name>".
bool LoadItemFromFile(const String& FileName, int ExpectedType, const TList<std::uint32_t>* Offsets,
                      TSDCListItem* Item, int Index);

}  // namespace SDCCustomContainer
