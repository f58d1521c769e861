#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/Controls.h"
#include "framework/controls/Forms.h"
#include "support/GuiTestSupport.h"

namespace {

class TBox : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
};

// A container that remembers which child it was asked to bring into view.
class TPager : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  TControl* Shown = nullptr;
  void ShowControl(TControl* AControl) override {
    Shown = AControl;
    TCustomControl::ShowControl(AControl);
  }
};

// A control that scales a value of its own along with its bounds.
class TScaledMargin : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Margin = 10;

protected:
  void ChangeScale(int M, int D) override {
    TCustomControl::ChangeScale(M, D);
    Margin = MulDiv(Margin, M, D);
  }
};

struct LayoutFixture : ::testing::Test {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  void SetUp() override { Form->SetBounds(0, 0, 400, 300); }
  template <class T>
  T* Child(TWinControl* Parent, TAlign Align, const TRect& R) {
    auto* c = new T(Form.get());
    c->SetBoundsRect(R);
    c->SetParent(Parent);
    c->SetAlign(Align);
    return c;
  }
};

TEST_F(LayoutFixture, PaddingKeepsItsSpaceFreeWhenChildrenAreAligned) {
  auto* panel = Child<TBox>(Form.get(), TAlign::alNone, Rect(0, 0, 200, 100));
  auto* top = Child<TBox>(panel, TAlign::alTop, Rect(0, 0, 10, 20));
  auto* client = Child<TBox>(panel, TAlign::alClient, Rect(0, 0, 10, 10));
  panel->Padding()->SetLeft(3);
  panel->Padding()->SetTop(4);
  panel->Padding()->SetRight(5);
  panel->Padding()->SetBottom(6);
  EXPECT_EQ(top->BoundsRect(), Rect(3, 4, 195, 24));
  EXPECT_EQ(client->BoundsRect(), Rect(3, 24, 195, 94));
  TPadding none;
  panel->SetPadding(&none);
  EXPECT_EQ(client->BoundsRect(), Rect(0, 20, 200, 100));
}

TEST_F(LayoutFixture, ScalingMovesEdgesAndScalesOwnFontsAndChildren) {
  auto* panel = Child<TBox>(Form.get(), TAlign::alNone, Rect(10, 20, 110, 70));
  auto* inner = Child<TScaledMargin>(panel, TAlign::alNone, Rect(4, 4, 14, 14));
  auto* aligned = Child<TBox>(panel, TAlign::alTop, Rect(0, 0, 10, 10));
  panel->Padding()->SetLeft(4);
  inner->Font()->SetSize(10);  // a font of its own
  const int inheritedSize = panel->Font()->Size();
  panel->ScaleBy(3, 2);
  EXPECT_EQ(panel->BoundsRect(), Rect(15, 30, 165, 105));
  EXPECT_EQ(inner->BoundsRect(), Rect(6, 6, 21, 21));
  EXPECT_EQ(inner->Font()->Size(), 15);
  EXPECT_EQ(inner->Margin, 15);  // the override ran
  EXPECT_EQ(panel->Font()->Size(), inheritedSize);
  EXPECT_EQ(panel->Padding()->Left(), 6);
  // Realigned once at the end, inside the scaled padding.
  EXPECT_EQ(aligned->BoundsRect(), Rect(6, 0, 150, 15));
}

TEST_F(LayoutFixture, ShowAsksEveryContainerUpTheChainToShowItsChild) {
  auto* pager = Child<TPager>(Form.get(), TAlign::alNone, Rect(0, 0, 200, 100));
  auto* page = Child<TBox>(pager, TAlign::alNone, Rect(0, 0, 200, 100));
  auto* edit = Child<TBox>(page, TAlign::alNone, Rect(0, 0, 20, 20));
  edit->Hide();
  edit->Show();
  EXPECT_EQ(pager->Shown, page);
  EXPECT_TRUE(edit->Visible());
}

}  // namespace
