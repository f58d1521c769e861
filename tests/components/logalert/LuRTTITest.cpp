#include "components/logalert/LuRTTI.h"

#include <gtest/gtest.h>

TEST(LuRTTI, DescriptionsLiveByTheirUsesAndGoWithTheUnit) {
  TLuTypeDescriptionList list;
  auto make = [&](const char* name, TLuTypeKind kind, TLuTypeDescription* referred) {
    auto description = std::make_unique<TLuTypeDescription>();
    description->Name = name;
    description->Kind = kind;
    description->ReferredType = referred;
    return list.Add(std::move(description));
  };
  TLuTypeDescription* colours = make("TColours", TLuTypeKind::tkEnumeration, nullptr);
  colours->ReferredType = colours;  // its own base
  ++colours->UseCount;              // the set below uses it
  TLuTypeDescription* palette = make("TPalette", TLuTypeKind::tkSet, colours);
  TLuTypeDescription* shades = make("TShades", TLuTypeKind::tkEnumeration, colours);
  ++colours->UseCount;
  EXPECT_EQ(list.Count(), 3);
  list.Release(palette);  // the set goes, and one use of its element type with it
  EXPECT_FALSE(list.Contains(palette));
  EXPECT_EQ(colours->UseCount, 2);
  list.Release(shades);   // an enumeration takes its base type's use too
  EXPECT_EQ(colours->UseCount, 1);
  list.ReleaseAll();
  EXPECT_EQ(list.Count(), 0);

  StartLuRTTI();
  ASSERT_NE(LuTypeDescriptions(), nullptr);
  LuTypeDescriptions()->Add(std::make_unique<TLuTypeDescription>());
  StopLuRTTI();
  EXPECT_EQ(LuTypeDescriptions(), nullptr);
}
