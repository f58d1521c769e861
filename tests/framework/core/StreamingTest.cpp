/*
 * Tests the component streaming: writing to the binary form, converting between binary and text,
 * reading into new or existing components, and the errors raised for broken input. The helpers at
 * the top wrap a TStringStream for each direction. MakeSample builds the tree most tests share,
 * and kSampleText is that tree's expected text form. Later tests cover the class registry,
 * property lookup, redeclared defaults, unsigned widths of each size, and reads whose components a
 * handler frees partway through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "StreamingFixture.h"
#include "framework/core/ObjectText.h"
#include "framework/core/Reader.h"
#include "framework/core/Streams.h"
#include "framework/core/Writer.h"

using namespace std::string_literals;

namespace {

// Each line, the last one included, ends in "\r\n", which is the line ending the text form uses.
String Lines(std::initializer_list<const char*> Lines) {
  String text;
  for (const char* line : Lines) text += String(line) + "\r\n";
  return text;
}

String TextToBinary(const String& Text) {
  TStringStream input(Text);
  TStringStream output;
  ObjectTextToBinary(&input, &output);
  return output.DataString();
}

String BinaryToText(const String& Bytes) {
  TStringStream input(Bytes);
  TStringStream output;
  ObjectBinaryToText(&input, &output);
  return output.DataString();
}

// With no ancestor every non-default value is written. With an ancestor, only what differs from it
// is written.
String Written(TComponent* Component, TComponent* Ancestor = nullptr) {
  TStringStream stream;
  stream.WriteDescendent(Component, Ancestor);
  return stream.DataString();
}

// ReadComponent(nullptr) makes the root from the class named in the stream. The result is null if
// that root is not a TSampleComponent, and read errors propagate as exceptions.
std::unique_ptr<TSampleComponent> ReadBack(const String& Bytes) {
  TStringStream stream(Bytes);
  return std::unique_ptr<TSampleComponent>(dynamic_cast<TSampleComponent*>(stream.ReadComponent(nullptr)));
}

// A root with a value of each kind, a collection, a child with a grandchild
// and references between them.
std::unique_ptr<TSampleComponent> MakeSample() {
  // The root has no owner. The child and grandchild are created with new and owned by their
  // parents, so they go when the root goes.
  auto root = std::make_unique<TSampleComponent>(nullptr);
  root->SetName("Root");
  // -70000 needs more than 16 bits and 5000000000 more than 32, so the round trip covers the wider
  // integer widths.
  root->SetCount(-70000);
  root->SetBig(5000000000);
  root->SetEnabled(false);
  root->SetShape(TSampleShape::shTriangle);
  root->SetStyle({TSampleStyle::ssBold, TSampleStyle::ssUnderline});
  root->SetRatio(0.1);
  // The caption has a UTF-8 é, single quotes and a CRLF. The text form turns these into #233,
  // doubled quotes and #13#10.
  root->SetCaption("Caf\xC3\xA9 'quoted'\r\n");
  root->SetColor(0xFFFFFF);
  root->Font()->SetName("Verdana");
  root->Font()->SetSize(10);
  root->Lines()->Add("one");
  // An empty string must survive as '' in the list.
  root->Lines()->Add("");
  // The s suffix keeps the embedded zero byte, which a plain C string would cut off.
  root->Data = "\x00\x01\xFF"s;
  root->Widths = {1, -300, 70000};
  auto* child = new TSampleComponent(root.get());
  child->SetName("Child");
  child->SetCount(1);
  auto* grand = new TSampleComponent(child);
  grand->SetName("Grand");
  // The two references point both ways. Grand points up to Root, and Root points two levels down,
  // written as the path Child.Grand. Reading Root's Buddy therefore refers to a component that
  // does not exist yet.
  grand->SetBuddy(root.get());
  root->SetBuddy(grand);
  // Add returns the base item type; the collection's factory guarantees it is a TSampleItem.
  auto* first = static_cast<TSampleItem*>(root->Items()->Add());
  first->SetCaption("First");
  first->SetLink(child);
  // Width 0 differs from the default of 50, so the second item writes it.
  static_cast<TSampleItem*>(root->Items()->Add())->SetWidth(0);
  return root;
}

// Inside each object, the published properties come first, then the defined properties Data and
// Widths, then the child objects. Grand writes no Count because its 0 equals the default.
const String kSampleText = Lines({
    "object Root: TSampleComponent",
    "  Count = -70000",
    "  Big = 5000000000",
    "  Enabled = False",
    "  Shape = shTriangle",
    "  Style = [ssBold, ssUnderline]",
    "  Ratio = 0.1",
    "  Caption = 'Caf'#233' ''quoted'''#13#10",
    "  Color = clWhite",
    "  Font.Name = 'Verdana'",
    "  Font.Size = 10",
    "  Lines.Strings = (",
    "    'one'",
    "    '')",
    "  Items = <",
    "    item",
    "      Caption = 'First'",
    "      Link = Child",
    "    end",
    "    item",
    "      Width = 0",
    "    end>",
    "  Buddy = Child.Grand",
    "  Data = {",
    "    0001FF}",
    "  Widths = (",
    "    1",
    "    -300",
    "    70000)",
    "  object Child: TSampleComponent",
    "    Count = 1",
    "    Big = 0",
    "    Items = <>",
    "    object Grand: TSampleComponent",
    "      Big = 0",
    "      Items = <>",
    "      Buddy = Root",
    "    end",
    "  end",
    "end",
});

class Streaming : public ::testing::Test {
protected:
  // The registration repeats for each test; according to the header, a second call does nothing.
  void SetUp() override { RegisterSampleClasses(); }
};

}  // namespace

TEST_F(Streaming, AComponentOfEveryKindOfPropertyReadsBackEqual) {
  const auto sample = MakeSample();
  // A full write then read, with no ancestor.
  const auto copy = ReadBack(Written(sample.get()));
  ASSERT_NE(copy, nullptr);

  EXPECT_EQ(copy->Name(), "Root");
  EXPECT_EQ(copy->Count(), -70000);
  EXPECT_EQ(copy->Big(), 5000000000);
  EXPECT_FALSE(copy->Enabled());
  EXPECT_EQ(copy->Shape(), TSampleShape::shTriangle);
  EXPECT_EQ(copy->Style(), (TSampleStyles{TSampleStyle::ssBold, TSampleStyle::ssUnderline}));
  EXPECT_EQ(copy->Ratio(), 0.1);
  EXPECT_EQ(copy->Caption(), sample->Caption());
  EXPECT_EQ(copy->Color(), 0xFFFFFF);
  EXPECT_EQ(copy->Font()->Name(), "Verdana");
  EXPECT_EQ(copy->Font()->Size(), 10);
  EXPECT_TRUE(copy->Lines()->Equals(sample->Lines()));
  EXPECT_EQ(copy->Data, sample->Data);
  EXPECT_EQ(copy->Widths, sample->Widths);
  ASSERT_EQ(copy->Items()->Count(), 2);
  EXPECT_EQ(copy->Item(0)->Caption(), "First");
  // Item 0 never set its width, so it reads back the default of 50.
  EXPECT_EQ(copy->Item(0)->Width(), 50);
  EXPECT_EQ(copy->Item(1)->Width(), 0);

  // The children, owned as written, and every reference pointing into the copy.
  auto* child = dynamic_cast<TSampleComponent*>(copy->FindComponent("Child"));
  ASSERT_NE(child, nullptr);
  auto* grand = dynamic_cast<TSampleComponent*>(child->FindComponent("Grand"));
  ASSERT_NE(grand, nullptr);
  EXPECT_EQ(child->Count(), 1);
  EXPECT_EQ(copy->Buddy(), grand);
  EXPECT_EQ(grand->Buddy(), copy.get());
  EXPECT_EQ(copy->Item(0)->Link(), child);

  // Read with the reading mark on, the parent known while reading, the
  // references resolved before Loaded, which ran once each.
  EXPECT_TRUE(copy->ReadingWhenCaptionSet);
  // The root had no parent when read; each child had its owner.
  EXPECT_EQ(copy->ParentWhenRead, nullptr);
  EXPECT_EQ(child->ParentWhenRead, copy.get());
  EXPECT_EQ(grand->ParentWhenRead, child);
  // The buddies were resolved before Loaded ran, Loaded ran exactly once per component, and each
  // component's state is cleared once reading is done.
  for (TSampleComponent* component : {copy.get(), child, grand}) {
    EXPECT_EQ(component->LoadedCount, 1) << component->Name();
    EXPECT_EQ(component->BuddyWhenLoaded, component->Buddy()) << component->Name();
    EXPECT_TRUE(component->ComponentState().Empty()) << component->Name();
  }
}

TEST_F(Streaming, TheWrittenFormIsTheClassicOneAndItsTextConvertsBackToTheSameBytes) {
  const auto sample = MakeSample();
  const String bytes = Written(sample.get());
  // Checks both directions: the written bytes turn into exactly kSampleText, and that text turns
  // back into the same bytes.
  EXPECT_EQ(BinaryToText(bytes), kSampleText);
  EXPECT_EQ(TextToBinary(kSampleText), bytes);
}

TEST_F(Streaming, ValuesTakeTheFormatsValueTypes) {
  // TX and TY are never registered here; the conversion takes the class names as text. Each value
  // is chosen so that one value type is needed for it, as the comments in the expected bytes name.
  const String text = Lines({
      "object A: TX",
      "  I8 = -1",
      "  I16 = 300",
      "  I32 = 70000",
      "  I64 = $100000000",
      "  F = 1.0",
      "  S = 'ab' +",
      "    ''",
      "  W = #$263A",
      "  U = 'Caf'#233",
      "  B = True",
      "  N = nil",
      "  E = alClient",
      "  T = [a, b]",
      "  L = (1 'x')",
      "  C = <item X = 1 end>",
      "  D = {0A0B}",
      "  inherited B: TY [2]",
      "  end",
      "end",
  });
  // clang-format off
  const String expected =
      "TPF0" "\x02TX" "\x01" "A"s +
      "\x02I8"  "\x02\xFF"s +                                        // vaInt8
      "\x03I16" "\x03\x2C\x01"s +                                   // vaInt16
      "\x03I32" "\x04\x70\x11\x01\x00"s +                           // vaInt32
      "\x03I64" "\x13\x00\x00\x00\x00\x01\x00\x00\x00"s +           // vaInt64
      "\x01" "F" "\x05\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F"s +  // vaExtended
      "\x01S"   "\x06\x02" "ab"s +                                 // vaString
      "\x01W"   "\x12\x01\x00\x00\x00\x3A\x26"s +                   // vaWString
      "\x01U"   "\x14\x05\x00\x00\x00" "Caf\xC3\xA9"s +             // vaUTF8String
      "\x01" "B" "\x09"s +                                         // vaTrue
      "\x01N"   "\x0D"s +                                          // vaNil
      "\x01" "E" "\x07\x08" "alClient"s +                          // vaIdent
      "\x01T"   "\x0B\x01" "a" "\x01" "b" "\x00"s +                  // vaSet
      "\x01L"   "\x01\x02\x01\x06\x01x\x00"s +                       // vaList
      "\x01" "C" "\x0E\x01\x01X\x02\x01\x00\x00"s +                // vaCollection
      "\x01" "D" "\x0A\x02\x00\x00\x00\x0A\x0B"s +                 // vaBinary
      "\x00"s +                                                    // the end of the properties
      "\xF3\x02\x02" "\x02TY" "\x01" "B" "\x00\x00"s +               // an inherited child at 2
      "\x00"s;                                                     // the end of the children
  // clang-format on
  EXPECT_EQ(TextToBinary(text), expected);
}

// The text goes through TextToBinary first, so the reader sees the same binary form a writer would
// produce.
TEST_F(Streaming, AStreamStatedAsTextReads) {
  const String text = Lines({
      "object Panel: TSampleComponent",
      "  Count = $7FFFFFFF",
      "  Enabled = False",
      "  Shape = SHSQUARE",  // identifiers compare without case
      "  Style = []",
      "  Ratio = -2.5E3",
      "  Caption = 'line one'#13#10 +",
      "    'line two'",
      "  Color = 255",
      "  OldFlag = True",  // an obsolete property, read and dropped
      "  Items = <",
      "    item",
      "      Link = Other",
      "    end>",
      "  Items = <",  // read again: the first item and its pending reference are gone
      "    item",
      "      Caption = 'Second'",
      "    end>",
      "  Buddy = Other",
      "  object Other: TSampleComponent",
      "  end",
      "end",
  });
  // $7FFFFFFF is the largest value a 32-bit Count holds.
  const auto panel = ReadBack(TextToBinary(text));
  EXPECT_EQ(panel->Count(), 0x7FFFFFFF);
  EXPECT_FALSE(panel->Enabled());
  EXPECT_EQ(panel->Shape(), TSampleShape::shSquare);
  EXPECT_EQ(panel->Ratio(), -2500.0);
  EXPECT_EQ(panel->Caption(), "line one\r\nline two");
  EXPECT_EQ(panel->Color(), 255);
  // The second Items block replaced the first, so only one item is left. The reference the first
  // item left pending does not land on the new item.
  ASSERT_EQ(panel->Items()->Count(), 1);
  EXPECT_EQ(panel->Item(0)->Caption(), "Second");
  EXPECT_EQ(panel->Item(0)->Link(), nullptr);
  EXPECT_EQ(panel->Buddy(), panel->FindComponent("Other"));

  // A stream of the classic kind holds Windows-1252 text.
  const String ansi = "TPF0\x10TSampleComponent\x00" "\x07" "Caption\x06\x04" "Caf\xE9\x00\x00"s;
  // The reader converts the Windows-1252 é to UTF-8.
  EXPECT_EQ(ReadBack(ansi)->Caption(), "Caf\xC3\xA9");
}

TEST_F(Streaming, AnAncestorLeavesOnlyTheDifferencesToWrite) {
  // Two identical trees. The descendant then changes Count, adds a line and adds a new child.
  const auto ancestor = MakeSample();
  const auto descendant = MakeSample();
  descendant->SetCount(5);
  descendant->Lines()->Add("three");
  auto* added = new TSampleComponent(descendant.get());
  added->SetName("Added");
  added->SetCount(2);
  const String bytes = Written(descendant.get(), ancestor.get());
  // The string list is written whole, all three lines, not just the added one. Unchanged children
  // appear as empty inherited blocks, and the new child is written in full as an object.
  EXPECT_EQ(BinaryToText(bytes), Lines({
                                     "inherited Root: TSampleComponent",
                                     "  Count = 5",
                                     "  Lines.Strings = (",
                                     "    'one'",
                                     "    ''",
                                     "    'three')",
                                     "  inherited Child: TSampleComponent",
                                     "    inherited Grand: TSampleComponent",
                                     "    end",
                                     "  end",
                                     "  object Added: TSampleComponent",
                                     "    Count = 2",
                                     "    Big = 0",
                                     "    Items = <>",
                                     "  end",
                                     "end",
                                 }));

  // Read over a copy of the ancestor: inherited children are found, not made again.
  const auto target = MakeSample();
  TStringStream stream(bytes);
  // Reading into an existing component returns that same component.
  EXPECT_EQ(stream.ReadComponent(target.get()), target.get());
  EXPECT_EQ(target->Count(), 5);
  EXPECT_EQ(target->Lines()->Count(), 3);
  // Two components: the inherited Child was matched with the target's own Child, and only Added
  // was created.
  EXPECT_EQ(target->ComponentCount(), 2);
  const auto* readAdded = dynamic_cast<TSampleComponent*>(target->FindComponent("Added"));
  ASSERT_NE(readAdded, nullptr);
  EXPECT_EQ(readAdded->Count(), 2);
}

TEST_F(Streaming, AChildAtAnotherPlaceThanInTheAncestorCarriesItsPosition) {
  TSampleComponent ancestor(nullptr), descendant(nullptr);
  // The descendant holds the ancestor's two children in swapped order, so each inherited child
  // carries its new index in brackets.
  for (const char* name : {"A", "B"}) (new TSampleComponent(&ancestor))->SetName(name);
  for (const char* name : {"B", "A"}) (new TSampleComponent(&descendant))->SetName(name);
  const String text = BinaryToText(Written(&descendant, &ancestor));
  EXPECT_NE(text.find("inherited B: TSampleComponent [0]"), String::npos) << text;
  EXPECT_NE(text.find("inherited A: TSampleComponent [1]"), String::npos) << text;
}

namespace {

// The header of a stream whose root is a TSampleComponent named R, up to
// its first property.
String SampleHeader() { return "TPF0\x10TSampleComponent\x01R"s; }

// One broken input: a label for failure output, the bytes to read, and the exact message expected.
struct TBrokenStream {
  const char* What;
  String Bytes;
  const char* Message;
};

}  // namespace

TEST_F(Streaming, BrokenStreamsRaiseTheFrameworksErrors) {
  // Wraps a body in a root object, so each case changes only what is inside it.
  const auto text = [](const String& body) {
    return TextToBinary("object R: TSampleComponent\r\n" + body + "end\r\n");
  };
  // The root's properties end at once, then child headers are nested one inside another, twice as
  // deep as kMaxFilerNesting allows.
  String deep = SampleHeader() + "\x00"s;
  for (int i = 0; i < 2 * kMaxFilerNesting; ++i) deep += "\x10TSampleComponent\x00\x00"s;
  // clang-format off
  const TBrokenStream cases[] = {
      {"unknown property", text("Colour = 1\r\n"), "Property Colour does not exist"},
      {"string for an integer", text("Count = 'one'\r\n"), "Invalid property value"},
      {"integer beyond its type", text("Count = 5000000000\r\n"), "Invalid property value"},
      {"unknown enumeration value", text("Shape = shOval\r\n"), "Invalid property value"},
      {"unknown set element", text("Style = [ssStrike]\r\n"), "Invalid property value"},
      {"identifier for an object", text("Font = Other\r\n"), "Invalid property value"},
      {"path through an integer", text("Count.Size = 1\r\n"), "Invalid property path"},
      {"inherited child missing", text("inherited Nope: TSampleComponent\r\nend\r\n"), "Ancestor for 'Nope' not found"},
      {"class that is no component", text("object F: TSampleFont\r\nend\r\n"), "Invalid class type"},
      {"wrong signature", "TPF1" + SampleHeader().substr(4), "Invalid stream format"},
      {"unknown value type", SampleHeader() + "\x05" "Count\x30"s, "Invalid stream format"},
      {"negative length", SampleHeader() + "\x04" "Data\x0A\xFF\xFF\xFF\xFF"s, "Stream read error"},
      {"infinite float", SampleHeader() + "\x05Ratio\x05\0\0\0\0\0\0\0\x80\xFF\x7F"s, "Invalid property value"},
      {"children nested too deep", deep, "Invalid stream format"},
  };
  // clang-format on
  for (const TBrokenStream& broken : cases) {
    // Each case must raise EReadError with exactly its message. Any other exception type leaves
    // the loop and fails the test.
    try {
      ReadBack(broken.Bytes);
      ADD_FAILURE() << broken.What << ": read without an error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), broken.Message) << broken.What;
    }
  }
}

TEST_F(Streaming, NamesAndClassesAreCheckedAsTheyAreRead) {
  // An unknown class raises EClassNotFound, not EReadError, both at the root and inside it.
  EXPECT_THROW(ReadBack(TextToBinary("object R: TNoSuchClass\r\nend\r\n")), EClassNotFound);
  try {
    ReadBack(TextToBinary("object R: TSampleComponent\r\n  object R: TNoSuchClass\r\n  end\r\nend\r\n"));
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TNoSuchClass not found");
  }
  try {
    ReadBack(TextToBinary(Lines({"object R: TSampleComponent", "  object A: TSampleComponent", "  end",
                                 "  object a: TSampleComponent", "  end", "end"})));
    ADD_FAILURE();
  } catch (const EComponentError& e) {
    // Component names compare without case, so "a" collides with the "A" read just before it.
    EXPECT_EQ(e.Message(), "A component named a already exists");
  }
  // The root's name here is not a valid component name, so reading refuses it with
  // EComponentError.
  const String invalidName = "TPF0\x10TSampleComponent\x02" "1x\x00\x00"s;
  EXPECT_THROW(ReadBack(invalidName), EComponentError);
}

TEST_F(Streaming, EveryTruncationOfAStreamFailsAndLeavesTheTargetUsable) {
  const auto sample = MakeSample();
  const String bytes = Written(sample.get());
  // Every prefix, from empty up to one byte short, must fail both into an existing target and into
  // a new root. The target must also not be left in csLoading.
  for (size_t length = 0; length < bytes.size(); ++length) {
    TSampleComponent target(nullptr);
    TStringStream stream(bytes.substr(0, length));
    EXPECT_THROW(stream.ReadComponent(&target), EReadError) << length;
    EXPECT_FALSE(target.ComponentState().Contains(TComponentStateFlag::csLoading)) << length;
    EXPECT_THROW(ReadBack(bytes.substr(0, length)), EReadError) << length;
  }
}

TEST_F(Streaming, FloatsTravelAsTenByteExtendeds) {
  const std::pair<double, String> cases[] = {
      {1.0, "\0\0\0\0\0\0\0\x80\xFF\x3F"s},
      {-2.0, "\0\0\0\0\0\0\0\x80\x00\xC0"s},
      {0.0, String(10, '\0')},
      {4.9406564584124654e-324, "\0\0\0\0\0\0\0\x80\xCD\x3B"s},  // the smallest subnormal double
  };
  // Each value must give exactly the listed ten bytes and convert back to the same double.
  for (const auto& [value, bytes] : cases) {
    std::uint8_t extended[10];
    DoubleToExtended(value, extended);
    EXPECT_EQ(String(reinterpret_cast<char*>(extended), 10), bytes) << value;
    double back = -1;
    EXPECT_TRUE(ExtendedToDouble(extended, back));
    EXPECT_EQ(back, value);
  }
  const std::uint8_t tooLarge[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F - 0x10};
  double ignored = 0;
  // ExtendedToDouble returns false for this value instead of giving a result.
  EXPECT_FALSE(ExtendedToDouble(tooLarge, ignored));
}

// A float's text has no exponent up to 21 digits, more than a 64-bit
// integer holds; it still converts back as the float it is.
TEST_F(Streaming, AFloatWithMoreIntegerDigitsThanAnIntegerHoldsConvertsBack) {
  // Values with up to 21 integer digits are written without an exponent, so the text must not be
  // taken as an integer on the way back.
  for (const double value : {-36749384667424096256.0, 1e20, 18446744073709551616.0}) {
    TSampleComponent sample(nullptr);
    sample.SetRatio(value);
    const String bytes = Written(&sample);
    EXPECT_EQ(TextToBinary(BinaryToText(bytes)), bytes) << BinaryToText(bytes);
  }
}

// ---------------------------------------------------------------------------
// Classes and published properties

TEST(ClassRegistry, FindsRegisteredClassesByNameWithoutCase) {
  RegisterSampleClasses();
  EXPECT_EQ(GetClass("tsamplecomponent"), TSampleComponent::StaticClass());
  EXPECT_EQ(GetClass("TNotRegistered"), nullptr);
  try {
    FindClass("TNotRegistered");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TNotRegistered not found");
  }
  TComponent owner(nullptr);
  TComponent* made = FindClass("TSampleComponent")->CreateComponent(&owner);
  EXPECT_NE(dynamic_cast<TSampleComponent*>(made), nullptr);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_TRUE(TSampleComponent::StaticClass()->InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(TSampleFont::StaticClass()->InheritsFrom(TComponent::StaticClass()));
}

TEST(ClassRegistry, AnotherClassOfARegisteredNameIsRefused) {
  // A second metaclass for the same type, and so the same class name. Registering it after the
  // real one must throw.
  static const TMetaClass twin(typeid(TSampleComponent), TComponent::StaticClass(), nullptr, true, nullptr, {});
  RegisterSampleClasses();
  try {
    RegisterClass(&twin);
    ADD_FAILURE();
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Message(), "A class named TSampleComponent already exists");
  }
}

TEST(PublishedProperties, AreFoundByNameThroughTheAncestorsWithTheirTypesChecked) {
  TSampleComponent component(nullptr);
  // Lowercase "tag" finds Tag, which is published on an ancestor, so lookup ignores case and goes
  // through the ancestors.
  const TPropInfo* tag = GetPropInfo(&component, "tag");
  ASSERT_NE(tag, nullptr);
  tag->SetOrd(&component, 7);
  EXPECT_EQ(component.Tag(), 7);
  EXPECT_EQ(GetPropInfo(&component, "Missing"), nullptr);

  const TPropInfo* enabled = GetPropInfo(&component, "Enabled");
  enabled->SetOrd(&component, 0);
  EXPECT_FALSE(component.Enabled());
  // A bool property is handled as an enumeration with the names False and True.
  EXPECT_EQ(enabled->EnumNames(), (TEnumNames{"False", "True"}));

  // Count is 32-bit: -2147483648 is accepted and 2147483648 is one too many.
  EXPECT_TRUE(GetPropInfo(&component, "Count")->AcceptsOrd(-2147483648LL));
  EXPECT_FALSE(GetPropInfo(&component, "Count")->AcceptsOrd(2147483648LL));
  // Shape has three names, so ordinal 3 is out of range.
  EXPECT_FALSE(GetPropInfo(&component, "Shape")->AcceptsOrd(3));
  EXPECT_FALSE(GetPropInfo(&component, "Style")->AcceptsOrd(8));

  const TPropInfo* font = GetPropInfo(&component, "Font");
  EXPECT_EQ(font->GetObject(&component), component.Font());
  // Font is an owned object, not a component reference, and refuses an object of another class.
  EXPECT_FALSE(font->IsComponentReference());
  TStringList notAFont;
  EXPECT_FALSE(font->AcceptsObject(&notAFont));
  const TPropInfo* buddy = GetPropInfo(&component, "Buddy");
  EXPECT_TRUE(buddy->IsComponentReference());
  EXPECT_FALSE(buddy->AcceptsObject(&notAFont));
  TComponent other(nullptr);
  buddy->SetObject(&component, &other);
  EXPECT_EQ(component.Buddy(), &other);
}

namespace {

// Publishes Count again with a default of its own, as a descendant control
// does for its own size.
class TSampleCountFive : public TSampleComponent {
  VORNAXIS_CLASS_INFO

public:
  // Starts at 5, matching the redeclared default below.
  explicit TSampleCountFive(TComponent* AOwner) : TSampleComponent(AOwner) { SetCount(5); }
};

const TMetaClass* TSampleCountFive::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSampleCountFive, TSampleComponent>({
      Published("Count", &TSampleComponent::Count, &TSampleComponent::SetCount).Default(5),
  });
  return &Class;
}

}  // namespace

// The redeclared Count replaces the inherited entry in place, instead of being added at the end.
TEST(PublishedProperties, PublishedAgainTheyStandOnceWhereTheAncestorHasThemWithTheNewDefault) {
  std::vector<String> names;
  for (const TPropInfo* info : TSampleCountFive::StaticClass()->Properties()) names.push_back(info->Name());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Count"), 1);
  EXPECT_EQ(names[2], "Count");  // after Name and Tag, where TSampleComponent has it

  TSampleCountFive five(nullptr);
  // With Count at its new default of 5 nothing is written. At 0, which is only the base class's
  // default, Count is written, and only once.
  EXPECT_EQ(BinaryToText(Written(&five)).find("Count ="), String::npos);
  five.SetCount(0);
  const String text = BinaryToText(Written(&five));
  EXPECT_NE(text.find("  Count = 0\r\n"), String::npos);
  EXPECT_EQ(text.find("Count =", text.find("Count =") + 1), String::npos);
}

namespace {

// Starts with a caption of its own, declared as the caption's default.
class TSampleGreeting : public TSampleComponent {
  VORNAXIS_CLASS_INFO

public:
  // Starts at "Hello", matching the declared default below.
  explicit TSampleGreeting(TComponent* AOwner) : TSampleComponent(AOwner) { SetCaption("Hello"); }
};

const TMetaClass* TSampleGreeting::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSampleGreeting, TSampleComponent>({
      Published("Caption", &TSampleComponent::Caption, &TSampleComponent::SetCaption).Default("Hello"),
  });
  return &Class;
}

}  // namespace

TEST(PublishedProperties, ATextWithADefaultIsWrittenWhenItDiffersEvenEmpty) {
  RegisterClass(TSampleGreeting::StaticClass());
  const struct {
    const char* Caption;
    bool Written;
  } cases[] = {{"Hello", false}, {"Bye", true}, {"", true}};
  for (const auto& c : cases) {
    TSampleGreeting greeting(nullptr);
    greeting.SetCaption(c.Caption);
    const String bytes = Written(&greeting);
    EXPECT_EQ(BinaryToText(bytes).find("Caption =") != String::npos, c.Written) << c.Caption;
    TSampleGreeting copy(nullptr);
    TStringStream stream(bytes);
    stream.ReadComponent(&copy);
    EXPECT_EQ(copy.Caption(), c.Caption);
  }
}

TEST(PublishedProperties, UnsignedValuesTravelAsTheirOwnNumbersInTheSmallestTypeThatHoldsThem) {
  RegisterSampleClasses();
  TSampleUnsigned holder(nullptr);
  holder.SetOpacity(255);
  holder.SetKey(48213);
  // 3000000000 is above the largest signed 32-bit value.
  holder.SetInterval(3000000000u);
  const String bytes = Written(&holder);
  // clang-format off
  EXPECT_EQ(bytes, "TPF0" "\x0FTSampleUnsigned" "\x00"s +
                   "\x07Opacity"  "\x03\xFF\x00"s +                          // vaInt16
                   "\x03Key"      "\x04\x55\xBC\x00\x00"s +                  // vaInt32
                   "\x08Interval" "\x13\x00\x5E\xD0\xB2\x00\x00\x00\x00"s +  // vaInt64
                   "\x00\x00"s);
  // clang-format on
  const String text = BinaryToText(bytes);
  EXPECT_EQ(text, Lines({"object TSampleUnsigned", "  Opacity = 255", "  Key = 48213", "  Interval = 3000000000", "end"}));

  // Both the written bytes and the bytes converted back from text must read the same three values.
  for (const String& form : {bytes, TextToBinary(text)}) {
    TSampleUnsigned copy(nullptr);
    TStringStream stream(form);
    stream.ReadComponent(&copy);
    EXPECT_EQ(copy.Opacity(), 255);
    EXPECT_EQ(copy.Key(), 48213);
    EXPECT_EQ(copy.Interval(), 3000000000u);
  }
}

TEST(PublishedProperties, AnUnsignedValueOlderStreamsWroteAsNegativeReadsAsTheSameBits) {
  RegisterSampleClasses();
  TSampleUnsigned copy(nullptr);
  // Negative values are taken as the same bits in the unsigned width. For example, -1 gives 255,
  // and -17323 gives 65536 - 17323 = 48213.
  TStringStream stream(TextToBinary(Lines({"object TSampleUnsigned", "  Opacity = -1", "  Key = -17323", "end"})));
  stream.ReadComponent(&copy);
  EXPECT_EQ(copy.Opacity(), 255);
  EXPECT_EQ(copy.Key(), 48213);
}

namespace {

// What the next item's caption, as it is read, sets off: the handler of a
// notice the item's change sends out.
std::function<void()> CaptionHandler;

class TNoticeItem : public TCollectionItem {
  VORNAXIS_CLASS_INFO

public:
  explicit TNoticeItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) {
    FCaption = Value;
    // std::exchange clears the handler before calling it, so it fires for one caption only. The
    // later caption, 'Cars', does not run it again.
    if (CaptionHandler) std::exchange(CaptionHandler, nullptr)();
  }

private:
  String FCaption;
};

const TMetaClass* TNoticeItem::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<TNoticeItem, TCollectionItem>({Published("Caption", &TNoticeItem::Caption, &TNoticeItem::SetCaption)});
  return &Class;
}

class TNoticeList : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TNoticeList(TComponent* AOwner)
      : TComponent(AOwner), FItems(std::make_unique<TCollection>([](TCollection* C) { return new TNoticeItem(C); }, this)) {}
  ~TNoticeList() override { Destroying(); }
  TCollection* Items() const { return FItems.get(); }

private:
  std::unique_ptr<TCollection> FItems;
};

const TMetaClass* TNoticeList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TNoticeList, TComponent>({Published("Items", &TNoticeList::Items)});
  return &Class;
}

// An item's handler frees the component whose items are read, or the root
// being read into: the read ends with the reader's error and touches
// nothing freed.
TEST(StreamingFreed, AnItemsHandlerMayFreeTheComponentWhoseItemsAreReadOrTheRoot) {
  RegisterClass(TNoticeList::StaticClass());
  const String bytes = TextToBinary(Lines({
      "object Root: TNoticeList",
      "  object Inner: TNoticeList",
      "    Items = <",
      "      item",
      "        Caption = 'Tracks'",
      "      end",
      "      item",
      "        Caption = 'Cars'",
      "      end>",
      "  end",
      "end",
  }));
  // Runs twice: first freeing only Inner, the component whose items are being read, then freeing
  // the root itself.
  for (const bool root : {false, true}) {
    SCOPED_TRACE(root ? "freeing the root" : "freeing the component whose items are read");
    auto read = std::make_unique<TNoticeList>(nullptr);
    bool freed = false;
    CaptionHandler = [&] {
      freed = true;
      if (root) read.reset();
      else delete read->FindComponent("Inner");
    };
    TStringStream stream(bytes);
    try {
      stream.ReadComponent(read.get());
      ADD_FAILURE() << "the read went on";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "A component being read was freed");
    }
    CaptionHandler = nullptr;
    EXPECT_TRUE(freed) << "the handler never came";
    // read is null only in the run where the handler reset it.
    EXPECT_EQ(read == nullptr, root);
  }
}

}  // namespace
