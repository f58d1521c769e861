/*
 * Writes a component that publishes four settings objects to a stream. It converts the binary form
 * to text to check which property paths appear, then reads the stream into a second component and
 * compares the values. TSettingsHolder owns each settings object and exposes it through a getter.
 * StaticClass publishes those getters, so the streaming code reaches nested properties as paths
 * such as Fill.Gradient.
 */
#include <gtest/gtest.h>

#include "components/settings/SDCBitmapEffectObject.h"
#include "components/settings/SDCBevel.h"
#include "components/settings/SDCCont.h"
#include "components/settings/SDCFxCaption.h"
#include "framework/core/ObjectText.h"
#include "framework/core/Streams.h"
#include "framework/core/TypInfo.h"

namespace {

// A component that publishes settings objects, as the controls do.
class TSettingsHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSettingsHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TSDCFillObject* Fill() const { return FFill.get(); }
  TSDCBitmapEffectObject* Effect() const { return FEffect.get(); }
  TSDCBevel* Bevel() const { return FBevel.get(); }
  TSDCFxCaption* Caption() const { return FCaption.get(); }

private:
  std::unique_ptr<TSDCFillObject> FFill = std::make_unique<TSDCFillObject>();
  std::unique_ptr<TSDCBitmapEffectObject> FEffect = std::make_unique<TSDCBitmapEffectObject>();
  std::unique_ptr<TSDCBevel> FBevel = std::make_unique<TSDCBevel>();
  std::unique_ptr<TSDCFxCaption> FCaption = std::make_unique<TSDCFxCaption>();
};

}  // namespace

// The metaclass is built once as a function-local static. It lists the four getters as published
// properties under the names that prefix the streamed paths.
const TMetaClass* TSettingsHolder::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSettingsHolder, TComponent>({
      Published("Fill", &TSettingsHolder::Fill),
      Published("Effect", &TSettingsHolder::Effect),
      Published("Bevel", &TSettingsHolder::Bevel),
      Published("Caption", &TSettingsHolder::Caption),
  });
  return &Class;
}

TEST(SDCSettingsStreaming, PublishedSettingsRoundTrip) {
  TSettingsHolder holder(nullptr);
  holder.SetName("Holder");
  holder.Fill()->SetStyle(sfGradient);
  holder.Fill()->SetOptions({foQuickDraw});
  holder.Fill()->Gradient()->SetTwoColors(false);
  holder.Fill()->Gradient()->SetColorList({clRed, clLime, clBlue});
  holder.Effect()->SetGrayScale(true);
  holder.Effect()->AlphaBlend()->SetStrength(0.25);
  holder.Effect()->AlphaBlend()->SetImageList(SDCCont::DefaultContainer()->ImageList());
  holder.Bevel()->SetStyleOuter(bvShadow);
  holder.Caption()->SetAngle(45);

  TStringStream stream;
  stream.WriteComponent(&holder);
  // The binary stream is copied and converted to text, so the test can search for property lines.
  TStringStream binary(stream.DataString()), text;
  ObjectBinaryToText(&binary, &text);
  const String written = text.DataString();
  // The colour list must be written as a parenthesized list. The image list must be written as its
  // Internal name, not as an ImageList reference, and default values must be left out.
  EXPECT_NE(written.find("Fill.Gradient.ColorList = (\r\n"), String::npos) << written;
  EXPECT_NE(written.find("Effect.AlphaBlend.Internal = 'SDCIML30'"), String::npos) << written;
  EXPECT_EQ(written.find("Effect.AlphaBlend.ImageList"), String::npos) << written;
  EXPECT_EQ(written.find("Fill.Gradient.Color "), String::npos) << written;  // defaults stay out

  TSettingsHolder copy(nullptr);
  // The stream is rewound, because writing left its position at the end.
  stream.SetPosition(0);
  stream.ReadComponent(&copy);
  EXPECT_EQ(copy.Fill()->Style(), sfGradient);
  EXPECT_EQ(copy.Fill()->Options(), TSDCFillOptions{foQuickDraw});
  EXPECT_EQ(copy.Fill()->Gradient()->ColorList(), (TSDCColorList{clRed, clLime, clBlue}));
  // Colors is derived from the colour list when it is read; three list colours give 9 entries.
  EXPECT_EQ(copy.Fill()->Gradient()->Colors().size(), 9u);
  EXPECT_TRUE(copy.Effect()->GrayScale());
  EXPECT_DOUBLE_EQ(copy.Effect()->AlphaBlend()->Strength(), 0.25);
  EXPECT_EQ(copy.Effect()->AlphaBlend()->ImageList(), SDCCont::DefaultContainer()->ImageList());
  EXPECT_EQ(copy.Bevel()->StyleInner(), bvShadow);
  EXPECT_EQ(copy.Caption()->Angle(), 45);
  // Both copies drop their reference to the default container's image list before the holders are
  // destroyed.
  holder.Effect()->AlphaBlend()->SetImageList(nullptr);
  copy.Effect()->AlphaBlend()->SetImageList(nullptr);
}
