#include "components/settings/SDCStateRoutines.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/settings/SDCFaceObjects.h"
#include "framework/core/TypInfo.h"

namespace {

String StateNameOf(const TSDCStateFlags& Flags) {
  const TSDCStateKey key = SDCStateRoutines::BuildStateKey(Flags);
  for (int i = 0; i < SDCStateRoutines::StateEntryCount(); ++i)
    if (SDCStateRoutines::SameStateKey(SDCStateRoutines::StateEntryKey(i), key))
      return SDCStateRoutines::StateEntryName(i);
  return "?";
}

}  // namespace

TEST(SDCStateRoutines, FlagsMapToTheFirstMatchingState) {
  struct Case {
    TSDCStateFlags flags;  // Focused, MouseAbove, Down, Modified, ReadOnly, WrongData, Disabled
    const char* state;
  };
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
  EXPECT_THROW(SDCStateRoutines::StateEntryKey(8), EListError);
}

TEST(SDCStateRoutines, FaceEntriesAreFoundByTheirKey) {
  using namespace SDCStateRoutines;
  TCollection faces([](TCollection* Owner) { return new TSDCStateItem(Owner); });
  const int hot = 4, normal = 7;
  for (int entry : {normal, hot}) static_cast<TSDCStateItem*>(faces.Add())->SetStateKey(StateEntryKey(entry));
  const auto faceFor = [&](const TSDCStateFlags& Flags) {
    for (int i = 0; i < faces.Count(); ++i)
      if (SameStateKey(ItemStateKey(StateItemAt(&faces, i)), BuildStateKey(Flags))) return i;
    return -1;
  };
  EXPECT_EQ(faceFor({.MouseAbove = true}), 1);
  EXPECT_EQ(faceFor({}), 0);
  EXPECT_EQ(faceFor({.Disabled = true}), -1);
  EXPECT_THROW(StateItemAt(&faces, 2), EListError);
}

TEST(SDCFaceObjects, SettersAndAssignReportOneChange) {
  TSDCCtlSettings a, b;
  int changes = 0;
  a.OnChange = [&](TObject*) { ++changes; };
  a.SetCtlXP(true);  // unchanged
  EXPECT_EQ(changes, 0);
  b.SetTransparent(true);
  b.SetCtlXP(false);
  a.Assign(&b);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(a.Transparent());
  EXPECT_FALSE(a.CtlXP());
  a.Assign(&a);
  EXPECT_EQ(changes, 1);

  TSDCColorObject color;
  color.OnChange = [&](TObject*) { ++changes; };
  color.SetColor(clBtnFace);
  EXPECT_EQ(changes, 1);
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
  for (const char* name : {"TSDCBevel", "TSDC3DCaption", "TSDCFxCaption", "TSDCFillObject", "TSDCBitmapEffectObject",
                           "TSDCColorObject", "TSDCCtlSettings"}) {
    const TMetaClass* cls = GetClass(name);
    ASSERT_NE(cls, nullptr) << name;
    std::unique_ptr<TPersistent> object(cls->Create());
    EXPECT_EQ(object->ClassType(), cls);
  }
}
