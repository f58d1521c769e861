// Controls written to and read back from the binary form format keep their
// parent chain.

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Controls.h"
#include "framework/core/Streams.h"
#include "framework/core/TypInfo.h"

namespace {

// A windowed control that notes whether it had its parent when its property
// was read.
class TStreamedBox : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  using TCustomControl::TCustomControl;
  int Mark() const { return FMark; }
  void SetMark(int Value) {
    FMark = Value;
    FParentAtMark = Parent();
  }
  TWinControl* ParentAtMark() const { return FParentAtMark; }

private:
  int FMark = 0;
  TWinControl* FParentAtMark = nullptr;
};

const TMetaClass* TStreamedBox::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<TStreamedBox, TCustomControl>({Published("Mark", &TStreamedBox::Mark, &TStreamedBox::SetMark)});
  return &Class;
}

TStreamedBox* AddBox(TComponent* Owner, TWinControl* Parent, const String& Name) {
  auto* box = new TStreamedBox(Owner);
  box->SetName(Name);
  box->SetMark(1);
  box->SetParent(Parent);
  return box;
}

TEST(ControlStreaming, ChildrenReadBackInsideTheControlsTheyWereWrittenIn) {
  RegisterClass(TStreamedBox::StaticClass());
  TStreamedBox root(nullptr);
  root.SetName("Root");
  TStreamedBox* outer = AddBox(&root, &root, "Outer");
  AddBox(&root, outer, "Inner");
  TStreamedBox stranger(nullptr);  // a child owned by another component is not part of the root's stream
  stranger.SetParent(&root);

  TMemoryStream stream;
  stream.WriteComponent(&root);
  stream.SetPosition(0);
  TStreamedBox copy(nullptr);
  stream.ReadComponent(&copy);

  ASSERT_EQ(copy.ControlCount(), 1);
  auto* outerCopy = dynamic_cast<TStreamedBox*>(copy.FindComponent("Outer"));
  auto* innerCopy = dynamic_cast<TStreamedBox*>(copy.FindComponent("Inner"));
  ASSERT_TRUE(outerCopy && innerCopy);
  EXPECT_EQ(outerCopy->Parent(), &copy);
  EXPECT_EQ(innerCopy->Parent(), outerCopy);
  EXPECT_EQ(outerCopy->ControlCount(), 1);
  EXPECT_EQ(innerCopy->ParentAtMark(), outerCopy) << "the parent is taken before the properties are read";
}

}  // namespace
