/*
 * Builds the metadata tables that the streaming code reads to write and read the sample classes.
 * Each table lists the published properties with their getter, optional setter, optional default
 * and, where needed, enumeration names or colour identifiers. TSampleComponent owns a font, a
 * string list and a collection. It keeps a buddy pointer that it does not own, and free
 * notifications clear that pointer. It also records what it sees while being read and adds three
 * defined properties after the published ones. RegisterSampleClasses puts three of the classes in
 * the registry so that streams can name them.
 */
#include "StreamingFixture.h"

#include "framework/core/Reader.h"
#include "framework/core/Writer.h"

const TMetaClass* TSampleFont::StaticClass() {
  // The static local is built on the first call and then reused. Default(8) equals FSize's initial
  // value, so an untouched size is left out of the stream.
  static const TMetaClass Class = DeclareClass<TSampleFont, TPersistent>({
      Published("Name", &TSampleFont::Name, &TSampleFont::SetName),
      Published("Size", &TSampleFont::Size, &TSampleFont::SetSize).Default(8),
  });
  return &Class;
}

const TMetaClass* TSampleItem::StaticClass() {
  // Width's default of 50 equals FWidth's initial value. The round-trip test therefore reads item
  // 0 back as 50, while item 1, set to 0, is written as "Width = 0".
  static const TMetaClass Class = DeclareClass<TSampleItem, TCollectionItem>({
      Published("Caption", &TSampleItem::Caption, &TSampleItem::SetCaption),
      Published("Width", &TSampleItem::Width, &TSampleItem::SetWidth).Default(50),
      Published("Link", &TSampleItem::Link, &TSampleItem::SetLink),
  });
  return &Class;
}

const TMetaClass* TSampleComponent::StaticClass() {
  // The order of the entries is the writing order seen in kSampleText. Big has no default, so the
  // child there still writes "Big = 0", while its unset Ratio and Caption are left out. Font,
  // Lines and Items have no setter: their contents are streamed in place as "Font.Name",
  // "Lines.Strings" and an item list. Color writes 0xFFFFFF as clWhite through its identifier
  // table.
  static const TMetaClass Class = DeclareClass<TSampleComponent, TComponent>({
      Published("Count", &TSampleComponent::Count, &TSampleComponent::SetCount).Default(0),
      Published("Big", &TSampleComponent::Big, &TSampleComponent::SetBig),
      Published("Enabled", &TSampleComponent::Enabled, &TSampleComponent::SetEnabled).Default(true),
      Published("Shape", &TSampleComponent::Shape, &TSampleComponent::SetShape)
          .Names({"shCircle", "shSquare", "shTriangle"})
          .Default(TSampleShape::shCircle),
      Published("Style", &TSampleComponent::Style, &TSampleComponent::SetStyle)
          .Names({"ssBold", "ssItalic", "ssUnderline"})
          .Default(TSampleStyles()),
      Published("Ratio", &TSampleComponent::Ratio, &TSampleComponent::SetRatio),
      Published("Caption", &TSampleComponent::Caption, &TSampleComponent::SetCaption),
      Published("Color", &TSampleComponent::Color, &TSampleComponent::SetColor)
          .Idents({{0, "clBlack"}, {0xFFFFFF, "clWhite"}})
          .Default(0),
      Published("Font", &TSampleComponent::Font),
      Published("Lines", &TSampleComponent::Lines),
      Published("Items", &TSampleComponent::Items),
      Published("Buddy", &TSampleComponent::Buddy, &TSampleComponent::SetBuddy),
  });
  return &Class;
}

// The collection gets a factory that makes TSampleItem objects, so every item read is a
// TSampleItem; this cast is relied on by Item(). The component itself is passed as the
// collection's owner.
TSampleComponent::TSampleComponent(TComponent* AOwner)
    : TComponent(AOwner),
      FFont(std::make_unique<TSampleFont>()),
      FLines(std::make_unique<TStringList>()),
      FItems(std::make_unique<TCollection>([](TCollection* c) { return new TSampleItem(c); }, this)) {}

// The destructor body runs before the unique_ptr members are destroyed, so Destroying is called
// while the font, lines and items still exist.
TSampleComponent::~TSampleComponent() { Destroying(); }

void TSampleComponent::SetCaption(const String& Value) {
  FCaption = Value;
  // Records whether csReading was on at the moment the setter ran. The round-trip test expects
  // true for a caption that came from a stream.
  ReadingWhenCaptionSet = ComponentState().Contains(TComponentStateFlag::csReading);
}

// Unregisters from the old buddy before switching and registers with the new one, so only the
// current buddy can clear FBuddy through Notification. A null value on either side is skipped.
void TSampleComponent::SetBuddy(TComponent* Value) {
  if (FBuddy) FBuddy->RemoveFreeNotification(this);
  FBuddy = Value;
  if (FBuddy) FBuddy->FreeNotification(this);
}

void TSampleComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Without this line, freeing the buddy would leave FBuddy dangling.
  if (Operation == TOperation::opRemove && AComponent == FBuddy) FBuddy = nullptr;
}

void TSampleComponent::Loaded() {
  TComponent::Loaded();
  ++LoadedCount;
  // Kept so the tests can check that references were already resolved when Loaded ran.
  BuddyWhenLoaded = FBuddy;
}

void TSampleComponent::ReadState(TReader* Reader) {
  TComponent::ReadState(Reader);
  // The root is read with no parent, so its snapshot is null. For a child the snapshot is its
  // owner.
  ParentWhenRead = Reader->Parent();
}

void TSampleComponent::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  // This is null when there is no ancestor or the ancestor is another class. In that case a
  // property is written only when non-empty; otherwise it is written when it differs from the
  // ancestor's value.
  const auto* ancestor = dynamic_cast<const TSampleComponent*>(Filer->Ancestor());
  // The reader takes the whole block, Stream->Size() bytes, as Data. For example, "\x00\x01\xFF"
  // travels as three bytes, shown in text as "0001FF".
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* Stream) { Data = Stream->ReadString(Stream->Size()); },
      [this](TStream* Stream) { Stream->WriteString(Data); }, ancestor ? Data != ancestor->Data : !Data.empty());
  // The list is cleared first so that a second "Widths" in one stream replaces the first instead
  // of appending to it.
  const auto readWidths = [this](TReader* Reader) {
    Widths.clear();
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) Widths.push_back(Reader->ReadInteger());
    Reader->ReadListEnd();
  };
  const auto writeWidths = [this](TWriter* Writer) {
    Writer->WriteListBegin();
    for (int width : Widths) Writer->WriteInteger(width);
    Writer->WriteListEnd();
  };
  Filer->DefineProperty("Widths", readWidths, writeWidths, ancestor ? Widths != ancestor->Widths : !Widths.empty());
  // Older streams hold it; it is read and dropped, never written.
  Filer->DefineProperty(
      "OldFlag", [](TReader* Reader) { Reader->ReadBoolean(); }, nullptr, false);
}

// Hands each owned component to Proc in index order; Root is ignored. This is why Child is written
// inside Root and Grand inside Child.
void TSampleComponent::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
}

const TMetaClass* TSampleUnsigned::StaticClass() {
  using C = TSampleUnsigned;
  // Each default of 0 matches the field's initial value, so only values that have been set are
  // written.
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("Opacity", &C::Opacity, &C::SetOpacity).Default(0),
      Published("Key", &C::Key, &C::SetKey).Default(0),
      Published("Interval", &C::Interval, &C::SetInterval).Default(0),
  });
  return &Class;
}

void RegisterSampleClasses() {
  // Only these three classes are registered. The test classes register their own.
  RegisterClasses({TSampleComponent::StaticClass(), TSampleFont::StaticClass(), TSampleUnsigned::StaticClass()});
}
