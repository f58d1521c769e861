/*
 * Covers four areas. The first is the state registry, which maps seven flags to eight named states
 * in priority order. The second is how a face collection finds the first state item for a set of
 * flags. The third is the objects a face holds, along with the change notification and summaries
 * of face objects. The fourth is reading faces from form text and writing them back. StateNameOf
 * turns flags into a key and scans registry entries in order, which is why the first matching
 * entry decides the name.
 */
#include "components/settings/SDCStateRoutines.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/settings/SDCFaceObjects.h"
#include "framework/core/TypInfo.h"
#include "support/StreamedText.h"

namespace {

String StateNameOf(const TSDCStateFlags& Flags) {
  const TSDCStateKey key = SDCStateRoutines::BuildStateKey(Flags);
  for (int i = 0; i < SDCStateRoutines::StateEntryCount(); ++i)
    if (SDCStateRoutines::SameStateKey(SDCStateRoutines::StateEntryKey(i), key))
      return SDCStateRoutines::StateEntryName(i);
  // Flags that match no registry entry give "?".
  return "?";
}

}  // namespace

TEST(SDCStateRoutines, FlagsMapToTheFirstMatchingState) {
  struct Case {
    TSDCStateFlags flags;  // Focused, MouseAbove, Down, Modified, ReadOnly, WrongData, Disabled
    const char* state;
  };
  // These cases show priority. Disabled overrides everything, and WrongData beats Focused, giving
  // Error. MouseAbove with Down is Hot rather than Pressed. Focused beats ReadOnly, while ReadOnly
  // beats MouseAbove.
  const Case cases[] = {
      {{}, "Normal"},
      {{true, false, false, false, false, true, false}, "Error"},
      {{false, true, true, false, false, false, false}, "Hot"},
      {{true, false, false, false, true, false, false}, "Focused"},
      {{false, true, false, false, true, false, false}, "ReadOnly"},
      {{false, false, true, false, false, false, false}, "Pressed"},
      {{false, false, false, true, false, false, false}, "Modified"},
      {{true, true, true, true, true, true, true}, "Disabled"},
  };
  for (const Case& c : cases) EXPECT_EQ(StateNameOf(c.flags), c.state) << c.state;
}

TEST(SDCStateRoutines, RegistryHoldsEightStatesInPriorityOrder) {
  const char* names[] = {"Disabled", "Error", "Focused", "ReadOnly", "Hot", "Pressed", "Modified", "Normal"};
  ASSERT_EQ(SDCStateRoutines::StateEntryCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SDCStateRoutines::StateEntryName(i), names[i]);
  EXPECT_EQ(SDCStateRoutines::StateFlagName(TSDCStateFlag::WrongData), "WrongData");
  // Index 8 is one past the eight entries, so it must raise EListError.
  EXPECT_THROW(SDCStateRoutines::StateEntryKey(8), EListError);
}

TEST(SDCStateRoutines, AControllerFindsTheFirstEntryForTheStateOfTheFlags) {
  using namespace SDCStateRoutines;
  const int focused = 2, hot = 4, normal = 7;
  TCollection faces([](TCollection* Owner) { return new TSDCStateItem(Owner); });
  // This makes four faces keyed normal, hot, focused and hot. The second hot face at index 3 is
  // never returned, because lookup stops at the first match.
  for (int entry : {normal, hot, focused, hot})
    static_cast<TSDCStateItem*>(faces.Add())->SetStateKey(StateEntryKey(entry));
  struct Case {
    TSDCStateFlags flags;
    int entry;  // -1: no face for that state
  };
  // Down with MouseAbove still maps to Hot, so face 1 is found. Focused beats MouseAbove, giving
  // face 2. Error and Disabled have no face, so the lookup returns nullptr.
  const Case cases[] = {
      {{}, 0},
      {{.MouseAbove = true}, 1},
      {{.MouseAbove = true, .Down = true}, 1},
      {{.Focused = true, .MouseAbove = true}, 2},
      {{.Focused = true, .WrongData = true}, -1},
      {{.Disabled = true}, -1},
  };
  for (const Case& c : cases) {
    const TSDCStateItem* found = FindStateItem(&faces, c.flags);
    EXPECT_EQ(found ? found->Index() : -1, c.entry) << "entry " << c.entry;
  }
  // With four items, index 4 is out of range.
  EXPECT_THROW(StateItemAt(&faces, 4), EListError);
}

TEST(SDCStateRoutines, AFaceAnswersTheFirstOfItsObjectsOfAClass) {
  TCollection faces([](TCollection* Owner) { return new TSDCStateItem(Owner); });
  auto* face = static_cast<TSDCStateItem*>(faces.Add());
  EXPECT_EQ(face->FindObject(TFont::StaticClass()), nullptr);
  face->AddObject(std::make_unique<TSDCColorObject>());
  face->AddObject(std::make_unique<TFont>());
  face->AddObject(std::make_unique<TFont>());
  // Of two fonts, the first one added (index 1) is answered. A class the face does not hold gives
  // nullptr.
  EXPECT_EQ(face->FindObject(TFont::StaticClass()), face->Objects(1));
  EXPECT_EQ(face->FindObject(TSDCColorObject::StaticClass()), face->Objects(0));
  EXPECT_EQ(face->FindObject(TSDCCtlSettings::StaticClass()), nullptr);
  EXPECT_THROW(face->Objects(3), EListError);
}

TEST(SDCFaceObjects, SettersAndAssignReportOneChange) {
  TSDCCtlSettings a, b;
  int changes = 0;
  a.OnChange = [&](TObject*) { ++changes; };
  // Setting the value already held fires no change.
  a.SetCtlXP(true);  // unchanged
  EXPECT_EQ(changes, 0);
  b.SetTransparent(true);
  b.SetCtlXP(false);
  // Assign copies two changed properties but reports one change. Assigning an object to itself
  // reports none.
  a.Assign(&b);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(a.Transparent());
  EXPECT_FALSE(a.CtlXP());
  a.Assign(&a);
  EXPECT_EQ(changes, 1);

  TSDCColorObject color;
  color.OnChange = [&](TObject*) { ++changes; };
  // clBtnFace is the colour object's starting value, as its summary shows, so setting it fires
  // nothing.
  color.SetColor(clBtnFace);
  EXPECT_EQ(changes, 1);
  // A colour object cannot take its values from control settings, so Assign raises EConvertError.
  EXPECT_THROW(color.Assign(&a), EConvertError);
}

TEST(SDCFaceObjects, SummaryTexts) {
  TSDCCtlSettings settings;
  EXPECT_EQ(settings.Summary(), "Transp.: False, CtlXP: True");
  settings.SetTransparent(true);
  settings.SetCtlXP(false);
  EXPECT_EQ(settings.Summary(), "Transp.: True, CtlXP: False");
  TSDCColorObject color;
  EXPECT_EQ(color.Summary(), "clBtnFace");
}

TEST(SDCFaceObjects, ClassesAreFoundByName) {
  for (const char* name : {"TSDCBevel", "TSDC3DCaption", "TSDCFxCaption", "TSDCFillObject", "TFont",
                           "TSDCBitmapEffectObject", "TSDCColorObject", "TSDCCtlSettings"}) {
    // Each name must resolve to a metaclass whose Create builds an object of exactly that class.
    const TMetaClass* cls = GetClass(name);
    ASSERT_NE(cls, nullptr) << name;
    std::unique_ptr<TPersistent> object(cls->Create());
    EXPECT_EQ(object->ClassType(), cls);
  }
}

namespace {

// Holds face entries as a face controller does.
class TFaceHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TFaceHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TCollection* Faces() const { return FFaces.get(); }

private:
  // The collection is made with the holder as its owner, and it creates a TSDCStateItem for each
  // streamed item.
  std::unique_ptr<TCollection> FFaces =
      std::make_unique<TCollection>([](TCollection* Owner) { return new TSDCStateItem(Owner); }, this);
};

}  // namespace

// Publishes the face collection as "Faces", the property name the form text uses.
const TMetaClass* TFaceHolder::StaticClass() {
  static const TMetaClass Class = DeclareClass<TFaceHolder, TComponent>({
      Published("Faces", &TFaceHolder::Faces),
  });
  return &Class;
}

TEST(SDCFaceObjects, AFaceWithAFontIsReadFromAFormResource) {
  using namespace testing_support;
  // The face's state key must match the hot state, since it is found below with MouseAbove alone.
  // The colour object's numeric Color must read back as clYellow.
  const String form = TextLines({
      "object Holder: TFaceHolder",
      "  Faces = <",
      "    item",
      "      State = '2100222'",
      "      Objects = <",
      "        item",
      "          Class = 'TFont'",
      "          Color = clRed",
      "          Height = -15",
      "          Name = 'Tahoma'",
      "          Style = [fsBold]",
      "        end",
      "        item",
      "          Class = 'TSDCColorObject'",
      "          Color = 65535",
      "        end>",
      "    end>",
      "end",
  });
  TFaceHolder holder(nullptr);
  ReadInto(TextAsBytes(form), &holder);
  const TSDCStateItem* hot = SDCStateRoutines::FindStateItem(holder.Faces(), {.MouseAbove = true});
  ASSERT_NE(hot, nullptr);
  const auto* font = dynamic_cast<TFont*>(hot->FindObject(TFont::StaticClass()));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Name(), "Tahoma");
  EXPECT_EQ(font->Color(), clRed);
  EXPECT_EQ(font->Height(), -15);
  EXPECT_TRUE(font->Style().Contains(TFontStyle::fsBold));
  EXPECT_EQ(static_cast<TSDCColorObject*>(hot->Objects(1))->Color(), clYellow);
  // Writing the holder back must reproduce the form text exactly.
  EXPECT_EQ(WrittenText(&holder), form) << "written back as read";
}

TEST(SDCFaceObjects, AFaceStreamNamingNoKnownObjectIsRefused) {
  using namespace testing_support;
  // Builds form text for one face with the given state key and a single object of the given class.
  const auto faceWith = [](const char* State, const char* Class) {
    return TextAsBytes(TextLines({"object Holder: TFaceHolder", "  Faces = <", "    item",
                                  (String("      State = '") + State + "'").c_str(), "      Objects = <", "        item",
                                  (String("          Class = '") + Class + "'").c_str(), "        end>", "    end>",
                                  "end"}));
  };
  // Registers the holder's class so it can be found by name. The third case names it as an object
  // class.
  RegisterClass(TFaceHolder::StaticClass());
  TFaceHolder holder(nullptr);
  EXPECT_NO_THROW(ReadInto(faceWith("2100222", "TFont"), &holder));
  EXPECT_THROW(ReadInto(faceWith("2100222", "TNoSuchFace"), &holder), EClassNotFound);
  // The class is found but is not a face object class, so reading fails with EReadError rather
  // than EClassNotFound.
  EXPECT_THROW(ReadInto(faceWith("2100222", "TFaceHolder"), &holder), EReadError) << "a component is no face object";
  EXPECT_THROW(ReadInto(faceWith("2130222", "TFont"), &holder), EReadError) << "3 is no key byte";
  EXPECT_THROW(ReadInto(faceWith("210022", "TFont"), &holder), EReadError) << "six bytes";
}
