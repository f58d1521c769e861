#pragma once
// The contract between data providers and the controls that read from them:
// the interfaces with their identifiers, the change-reason codes and the
// exception classes of the data-provider framework.

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "components/logalert/LaLiveRef.h"
#include "components/logalert/LaTypes.h"
#include "framework/controls/Controls.h"
#include "framework/core/Interfaces.h"
#include "framework/core/Types.h"

class TCanvas;
class TCustomImageList;

VORNAXIS_EXCEPTION(ELACSDataProvider, ELACSException)
VORNAXIS_EXCEPTION(ELACSDataConsumer, ELACSDataProvider)
VORNAXIS_EXCEPTION(ELACSDataItems, ELACSDataProvider)
VORNAXIS_EXCEPTION(ELACSDataContexts, ELACSDataProvider)

// What changed, as a provider reports it to its listeners.
enum TLaDataChangeReason : std::uint8_t {
  dcItemAdded = 0,
  dcItemDeleting = 1,
  dcItemChanged = 2,
  dcListChanged = 3,
  dcProviderGone = 4,
  dcContextAdded = 5,
  dcContextDeleted = 6,
  dcViewRefresh = 8
};

// What changed, as a consumer reports it to its owner.
enum TLaConsumerChangeReason : std::uint8_t { ccProviderSet, ccProviderData, ccViewChanged, ccContextSet, ccOther };

// Visibility of an item in a view: 0 hidden, 1 shown, 2 and 3 undecided.
using TLaItemVisibility = int;

class TExtensibleInterfacedPersistent;
class TAggregatedPersistentEx;

// A class of extension objects: tells whether an extension is of the class
// (or of one derived from it) and makes a new one on an owner. Made by
// ExtensionClassOf<T>().
class TExtensionClass {
public:
  using TMatches = bool (*)(const TAggregatedPersistentEx* Extension);
  using TCreate = TAggregatedPersistentEx* (*)(TExtensibleInterfacedPersistent* Owner);

  TExtensionClass() = default;
  TExtensionClass(const std::type_info& Type, TMatches Matches, TCreate Create)
      : FType(&Type), FMatches(Matches), FCreate(Create) {}

  bool IsNone() const { return FType == nullptr; }
  bool Matches(const TAggregatedPersistentEx* Extension) const { return FMatches && FMatches(Extension); }
  // A new extension of this class, added to Owner's extensions.
  TAggregatedPersistentEx* Create(TExtensibleInterfacedPersistent* Owner) const { return FCreate(Owner); }
  friend bool operator==(const TExtensionClass& a, const TExtensionClass& b) { return a.FType == b.FType; }

private:
  const std::type_info* FType = nullptr;
  TMatches FMatches = nullptr;
  TCreate FCreate = nullptr;
};

class ILaDataItem;
class ILaDataItems;
class ILaDataContext;
class ILaDataContextList;
class ILaDataChangeListener;
class ILaDataConsumer;
class ILaDataConsumerLinkSink;
class ILaDataLinkServer;

// Items and lists are held by live references: a list may own its items and
// delete one from any call out, and a list goes with its parent item.
using TLaDataItemRef = TLaLiveRef<ILaDataItem>;
using TLaDataItemsRef = TLaLiveRef<ILaDataItems>;
// A link kept to an item: counted when its list counts references, else
// watched only, as a list that owns its items may free one without a report
// naming it (clearing itself, or going with its parent).
TLaDataItemRef LaItemLink(ILaDataItem* Item);
using TLaDataContextRef = TLaLiveRef<ILaDataContext>;

class ILaDataProvider : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{62A7A17D-1E21-427E-861D-C92FBB9B09A6}");
  virtual void AddChangeListener(ILaDataChangeListener* Listener) = 0;
  virtual void RemoveChangeListener(ILaDataChangeListener* Listener) = 0;
  virtual TLaDataItemsRef ProviderItems() = 0;
  virtual void BeforeChange(TLaDataChangeReason Reason, IInterface* Source) = 0;
  virtual void AfterChange(TLaDataChangeReason Reason, IInterface* Source) = 0;
  virtual std::vector<TExtensionClass> ConsumerExtensionClasses() = 0;
  virtual void PushConsumer(ILaDataConsumer* Consumer) = 0;
  virtual TInterfaceRef<ILaDataConsumer> CurrentConsumer() = 0;
  virtual void PopConsumer() = 0;
  virtual void PushContext(ILaDataContext* Context) = 0;
  virtual void PopContext() = 0;

protected:
  ~ILaDataProvider() = default;
};

class ILaDataItems : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{93747660-24FB-4294-BF4E-C7F88EA23983}");
  virtual int ItemCount() = 0;
  virtual TLaDataItemRef ItemAt(int Index) = 0;
  // ID may be a path of IDs separated by "\" or "/".
  virtual TLaDataItemRef ItemByID(const String& ID) = 0;
  virtual TLaDataItemRef ItemByPath(const std::vector<int>& Indices) = 0;
  virtual TLaDataItemRef ParentItem() = 0;
  virtual TInterfaceRef<ILaDataProvider> OwningProvider() = 0;
  virtual TObject* Implementer() = 0;
  virtual bool IsRefCounted() = 0;
  virtual void ContextGone(ILaDataContext* Context) = 0;

protected:
  ~ILaDataItems() = default;
};

class ILaDataItem : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{C965CF64-A1F2-44A4-B856-3A4EC6B693E1}");
  virtual TLaDataItemsRef OwnerItems() = 0;
  virtual int Position() = 0;
  virtual TObject* Implementer() = 0;
  virtual String ID() = 0;
  virtual void ContextGone(ILaDataContext* Context) = 0;
  virtual bool IsAncestorOf(ILaDataItem* Item, bool DirectOnly) = 0;
  virtual bool CanDelete() = 0;

protected:
  ~ILaDataItem() = default;
};

class ILaDataItemFinder : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{0F5BDC79-893B-45C9-94E9-C2B2FD4ABFE7}");
  virtual TLaDataItemRef FindItemByID(const String& ID, bool Recursive) = 0;

protected:
  ~ILaDataItemFinder() = default;
};

class ILaDataItemText : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{94FA56D9-281B-4252-B46D-15E7BADA70DA}");
  virtual String Caption() = 0;
  virtual void AssignCaption(const String& Value) = 0;
  virtual bool IsEditable() = 0;

protected:
  ~ILaDataItemText() = default;
};

class ILaDataItemGlyph : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{6425D73A-90CF-42ED-9AB2-63125A4C0774}");
  virtual TAlignment Alignment() = 0;
  virtual void SetAlignment(TAlignment Value) = 0;
  virtual int ImageIndex() = 0;
  virtual void SetImageIndex(int Value) = 0;
  virtual int SelectedIndex() = 0;
  virtual void SetSelectedIndex(int Value) = 0;

protected:
  ~ILaDataItemGlyph() = default;
};

// Paints and measures the items of a list. State is passed through unchanged.
class ILaDataItemsPainter : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{4EA490F4-7CCF-44A1-AA26-5320CDE9FAFC}");
  virtual void PaintItemAt(TCanvas* Canvas, const TRect& Rect, int Index, std::uint8_t State) = 0;
  // Index -1 measures a typical item.
  virtual TSize MeasureItemAt(TCanvas* Canvas, int Index) = 0;
  virtual void PaintItem(TCanvas* Canvas, const TRect& Rect, ILaDataItem* Item, std::uint8_t State) = 0;
  virtual TSize MeasureOneItem(TCanvas* Canvas, ILaDataItem* Item) = 0;
  virtual TSize TypicalItemSize(TCanvas* Canvas) = 0;

protected:
  ~ILaDataItemsPainter() = default;
};

// An item that paints itself.
class ILaDataItemPainter : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{9E877A0D-01C2-4204-AA74-84D6516BBEB9}");
  virtual void PaintSelf(TCanvas* Canvas, const TRect& Rect, std::uint8_t State) = 0;
  virtual TSize MeasureSelf(TCanvas* Canvas) = 0;

protected:
  ~ILaDataItemPainter() = default;
};

class ILaDataItemClickable : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{86859A20-560D-4E9A-AC8B-2457789451B0}");
  // True when the item handled the click.
  virtual bool ItemClicked(TObject* Sender) = 0;

protected:
  ~ILaDataItemClickable() = default;
};

class ILaDataItemsEditor : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{76611CC0-9DCD-4394-8B6E-1ADEF1942BC3}");
  virtual TLaDataItemRef AppendItem(ILaDataItem* Item) = 0;
  virtual void RemoveAll() = 0;
  virtual void DeleteAt(int Index) = 0;
  // Empties the caller's Item.
  virtual void DeleteItem(TLaDataItemRef& Item) = 0;

protected:
  ~ILaDataItemsEditor() = default;
};

class ILaDataItemsImageLists : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{735755A6-AD11-460C-B985-46464D73EDBC}");
  virtual TCustomImageList* DisabledImages() = 0;
  virtual void SetDisabledImages(TCustomImageList* Value) = 0;
  virtual TCustomImageList* HotImages() = 0;
  virtual void SetHotImages(TCustomImageList* Value) = 0;
  virtual TCustomImageList* Images() = 0;
  virtual void SetImages(TCustomImageList* Value) = 0;

protected:
  ~ILaDataItemsImageLists() = default;
};

class ILaDataInheritable : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{7067F5C1-05DC-4DAC-A595-AF9151695FBB}");
  virtual void RevertToInherited() = 0;
  virtual bool MatchesInherited() = 0;

protected:
  ~ILaDataInheritable() = default;
};

class ILaDataContextList : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{BA5DC787-29C6-40FA-9542-F0A1E92A2B30}");
  virtual TInterfaceRef<ILaDataProvider> OwningProvider() = 0;
  virtual TLaDataContextRef AncestorContext() = 0;
  virtual int ContextCount() = 0;
  virtual TLaDataContextRef ContextAt(int Index) = 0;
  // Name may be a path of names separated by "\" or "/", with ".." for the
  // ancestor's list and a leading separator for the provider's own list.
  virtual TLaDataContextRef ContextByName(const String& Name) = 0;
  virtual int ContextIndex(ILaDataContext* Context) = 0;

protected:
  ~ILaDataContextList() = default;
};

class ILaDataContext : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{F226D92A-3493-4EF8-9CE6-037357EB0CEA}");
  virtual TObject* Implementer() = 0;
  virtual TInterfaceRef<ILaDataContextList> OwnerList() = 0;
  virtual String ContextName() = 0;
  virtual bool CanDelete() = 0;

protected:
  ~ILaDataContext() = default;
};

class ILaDataContextRename : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{530367D8-601C-4E36-B5F0-357160497C50}");
  virtual void Rename(const String& Name) = 0;

protected:
  ~ILaDataContextRename() = default;
};

class ILaDataChangeListener : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{5B9D1847-6D35-4D9C-8BC2-2054997AB120}");
  virtual void ProviderNotifyBefore(ILaDataProvider* Provider, TLaDataChangeReason Reason, IInterface* Source) = 0;
  virtual void ProviderNotifyAfter(ILaDataProvider* Provider, TLaDataChangeReason Reason, IInterface* Source) = 0;
  virtual TInterfaceRef<ILaDataConsumer> ListeningConsumer() = 0;

protected:
  ~ILaDataChangeListener() = default;
};

class ILaDataConsumer : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{B2F18D03-F615-4AA2-A51A-74D330C05C0E}");
  virtual TComponent* OwnerComponent() = 0;
  virtual bool HasAttribute(int Code) = 0;

protected:
  ~ILaDataConsumer() = default;
};

class ILaDataConsumerSource : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{1F01D2E5-2ACB-4B84-AFE6-67E563FB470B}");
  virtual TInterfaceRef<ILaDataProvider> SourceProvider() = 0;

protected:
  ~ILaDataConsumerSource() = default;
};

class ILaDataConsumerLinkSink : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{D1AAAFDF-BEB1-44DB-B8D8-A60080CEF3C7}");
  virtual void LinkedItemChanged(ILaDataLinkServer* Server, ILaDataItem* Item) = 0;
  virtual void AttachServer(ILaDataLinkServer* Server) = 0;
  virtual void DetachServer(ILaDataLinkServer* Server) = 0;

protected:
  ~ILaDataConsumerLinkSink() = default;
};

class ILaDataConsumerSelection : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{F11554AE-263D-4C04-BCDB-79F04DE89609}");
  virtual TLaDataItemRef SelectedItem() = 0;
  virtual void SelectItem(ILaDataItem* Item) = 0;

protected:
  ~ILaDataConsumerSelection() = default;
};

// A tree of items flattened into the rows a list control shows.
class ILaDataFlatView : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{F3A78F68-D998-4877-8C73-1E0D2987808D}");
  virtual int InitialExpandDepth() = 0;
  virtual void SetInitialExpandDepth(int Value) = 0;
  virtual bool ExpandOnInsert() = 0;
  virtual void SetExpandOnInsert(bool Value) = 0;
  virtual int LevelIndent() = 0;
  virtual void SetLevelIndent(int Value) = 0;
  virtual void Rebuild() = 0;
  virtual void RevealItem(ILaDataItem* Item) = 0;
  virtual void ToggleEntry(int Index) = 0;
  virtual int EntryOfItem(ILaDataItem* Item) = 0;
  virtual int EntryOfID(const String& ID) = 0;
  virtual int ChildPositionOfItem(ILaDataItem* Item) = 0;
  virtual int ChildPositionOfID(const String& ID) = 0;
  virtual TLaDataItemRef EntryItem(int Index) = 0;
  virtual int EntryLevel(int Index) = 0;
  virtual bool EntryExpanded(int Index) = 0;
  virtual bool EntryHasChildren(int Index) = 0;
  virtual TLaDataItemRef EntryParentItem(int Index) = 0;
  virtual int EntryParentIndex(int Index) = 0;
  virtual TLaDataItemRef EntrySiblingItem(int Index) = 0;
  virtual int EntrySiblingIndex(int Index) = 0;
  virtual TLaDataItemRef NthChildItem(ILaDataItem* ParentItem, int N) = 0;
  virtual TLaDataItemRef NthChildItemAt(int ParentIndex, int N) = 0;
  virtual int NthChildIndex(ILaDataItem* ParentItem, int N) = 0;
  virtual int NthChildIndexAt(int ParentIndex, int N) = 0;
  // One bit per depth level: set where that level's tree line continues below the row.
  virtual std::vector<std::int32_t> EntryLineInfo(int Index) = 0;
  virtual int EntryCount() = 0;

protected:
  ~ILaDataFlatView() = default;
};

class ILaDataConsumerItemFilter : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{09EBDED8-502E-4C2E-9842-312850FF3358}");
  virtual TLaItemVisibility ConsumerVisibility(ILaDataItem* Item) = 0;

protected:
  ~ILaDataConsumerItemFilter() = default;
};

class ILaDataItemVisibility : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{5BD81E0B-DAD2-4560-943A-205E0FF2A97F}");
  virtual TLaItemVisibility OwnVisibility() = 0;

protected:
  ~ILaDataItemVisibility() = default;
};

// Answered by objects outside the framework that link consumers together.
class ILaDataLinkServer : public virtual IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{4C1E2B7A-8D3F-4A61-9E05-7B2D6C9F1A38}");
  virtual void ConsumerProviderChanged(ILaDataConsumerLinkSink* Sink) = 0;

protected:
  ~ILaDataLinkServer() = default;
};
