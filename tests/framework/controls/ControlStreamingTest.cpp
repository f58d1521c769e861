// Controls written to and read back from the binary form format keep their
// parent chain.

#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/ActnList.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/Controls.h"
#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Forms.h"
#include "framework/core/Streams.h"
#include "framework/core/Timers.h"
#include "framework/core/TypInfo.h"
#include "tests/support/StreamedText.h"

namespace {

using testing_support::ReadInto;
using testing_support::WrittenBytes;

// A windowed control that notes whether it had its parent when its property
// was read.
class TStreamedBox : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  using TCustomControl::TCustomControl;
  int Mark() const { return FMark; }
  // The parent current at the moment the setter runs is recorded, so a control read from a stream
  // shows whether it already had its parent when its published property was read.
  void SetMark(int Value) {
    FMark = Value;
    FParentAtMark = Parent();
  }
  TWinControl* ParentAtMark() const { return FParentAtMark; }

private:
  int FMark = 0;
  // Null until SetMark runs; only read back, never owned.
  TWinControl* FParentAtMark = nullptr;
};

// The meta-class is built once, in a function-local static, and publishes Mark through its getter
// and setter; the test registers it before reading so ReadComponent can create the class by name.
const TMetaClass* TStreamedBox::StaticClass() {
  static const TMetaClass Class =
      DeclareClass<TStreamedBox, TCustomControl>({Published("Mark", &TStreamedBox::Mark, &TStreamedBox::SetMark)});
  return &Class;
}

// SetMark runs before SetParent, so an original records whatever parent it had at that point; the
// final assertion therefore checks only what reading did.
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

  // Inner lies inside Outer, and the stranger, owned by no component, was not written, so the copy
  // has one control of its own.
  ASSERT_EQ(copy.ControlCount(), 1);
  auto* outerCopy = dynamic_cast<TStreamedBox*>(copy.FindComponent("Outer"));
  auto* innerCopy = dynamic_cast<TStreamedBox*>(copy.FindComponent("Inner"));
  ASSERT_TRUE(outerCopy && innerCopy);
  EXPECT_EQ(outerCopy->Parent(), &copy);
  EXPECT_EQ(innerCopy->Parent(), outerCopy);
  EXPECT_EQ(outerCopy->ControlCount(), 1);
  EXPECT_EQ(innerCopy->ParentAtMark(), outerCopy) << "the parent is taken before the properties are read";
}

// A control that names the action it runs.
class TActionBox : public TCustomControl {
  VORNAXIS_CLASS_INFO

public:
  using TCustomControl::TCustomControl;
};

const TMetaClass* TActionBox::StaticClass() {
  // Action is among the published properties, so the box's link to its action is written and read
  // back.
  static const TMetaClass Class = DeclareClass<TActionBox, TCustomControl>(PublishedControlProperties({"Action"}));
  return &Class;
}

// A component class nobody registered.
class TUnlisted : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
};

const TMetaClass* TUnlisted::StaticClass() {
  // Declared with no published properties and never passed to RegisterClass here, which the last
  // test relies on.
  static const TMetaClass Class = DeclareClass<TUnlisted, TComponent>();
  return &Class;
}

template <typename T>
T* Make(TComponent* Owner, const String& Name) {
  auto* component = new T(Owner);
  component->SetName(Name);
  return component;
}

TEST(FormStreaming, OwnedComponentsAreWrittenBeforeTheControlsAndReferencesFindThem) {
  // Reading creates these classes by name, so each must be registered first.
  RegisterClasses(
      {TActionBox::StaticClass(), TAction::StaticClass(), TActionList::StaticClass(), TTimer::StaticClass()});
  TForm form(nullptr);
  form.SetName("Main");
  auto* box = Make<TActionBox>(&form, "Box");  // made first, written after the components
  box->SetParent(&form);
  auto* list = Make<TActionList>(&form, "Actions");
  auto* open = Make<TAction>(&form, "OpenAction");
  open->SetCaption("Open");
  open->SetActionList(list);
  Make<TAction>(&form, "CloseAction")->SetCaption("Close");
  box->SetAction(open);
  auto* ticker = Make<TTimer>(&form, "Ticker");
  ticker->SetEnabled(false);
  ticker->SetInterval(250);

  const String bytes = WrittenBytes(&form);
  // Gives the offset of a name's first appearance in the written bytes; comparing offsets shows
  // the order in which things were written.
  const auto at = [&](const char* Name) { return bytes.find(Name); };
  EXPECT_LT(at("TActionList"), at("TActionBox"));
  EXPECT_LT(at("CloseAction"), at("TActionBox"));
  EXPECT_LT(at("Actions"), at("OpenAction")) << "an action in a list is written inside the list";

  TForm copy(nullptr);
  ReadInto(bytes, &copy);
  auto* listCopy = dynamic_cast<TActionList*>(copy.FindComponent("Actions"));
  auto* openCopy = dynamic_cast<TAction*>(copy.FindComponent("OpenAction"));
  auto* closeCopy = dynamic_cast<TAction*>(copy.FindComponent("CloseAction"));
  auto* boxCopy = dynamic_cast<TActionBox*>(copy.FindComponent("Box"));
  ASSERT_TRUE(listCopy && openCopy && closeCopy && boxCopy);
  EXPECT_EQ(openCopy->ActionList(), listCopy);
  // CloseAction was never given a list, so it reads back with none.
  EXPECT_EQ(closeCopy->ActionList(), nullptr);
  EXPECT_EQ(openCopy->Caption(), "Open");
  EXPECT_EQ(closeCopy->Caption(), "Close");
  EXPECT_EQ(boxCopy->Action(), openCopy);
  EXPECT_EQ(boxCopy->Parent(), &copy);
  EXPECT_EQ(copy.ControlCount(), 1);
  auto* tickerCopy = dynamic_cast<TTimer*>(copy.FindComponent("Ticker"));
  ASSERT_TRUE(tickerCopy);
  EXPECT_FALSE(tickerCopy->Enabled());
  EXPECT_EQ(tickerCopy->Interval(), 250u);
}

TEST(FormStreaming, AComponentOfAnUnregisteredClassIsNotFound) {
  TForm form(nullptr);
  Make<TUnlisted>(&form, "Stranger");
  const String bytes = WrittenBytes(&form);
  TForm copy(nullptr);
  try {
    ReadInto(bytes, &copy);
    ADD_FAILURE() << "read a component of an unregistered class";
  } catch (const EClassNotFound& e) {
    // Reading stops with this exception, naming the class it could not create.
    EXPECT_EQ(e.Message(), "Class TUnlisted not found");
  }
}

}  // namespace

namespace {

// A form whose stored size has changed since its bottom panel was placed
// (as when the panel grew on its own while it was read): once read, the
// panel lies at the bottom again.
TEST(FormStreaming, AControlAlignedWhileTheFormWasReadIsAlignedOnceItIsLoaded) {
  const String text = testing_support::TextLines({
      "object Main: TForm",
      "  ClientHeight = 300",
      "  ClientWidth = 400",
      "  object Bottom: TPanel",
      "    Left = 0",
      "    Top = 10",
      "    Width = 50",
      "    Height = 30",
      "    Align = alBottom",
      "  end",
      "end",
  });
  TForm form(nullptr);
  ReadInto(testing_support::TextAsBytes(text), &form);
  auto* panel = dynamic_cast<TPanel*>(form.FindComponent("Bottom"));
  ASSERT_NE(panel, nullptr);
  // The client area is 400x300 and the panel is 30 high, so aligning it to the bottom puts its top
  // at 300-30=270 and stretches it over the full 400 width; the stored Top 10 and Width 50 give
  // way.
  EXPECT_EQ(panel->BoundsRect(), Rect(0, 270, 400, 300));
}

}  // namespace
