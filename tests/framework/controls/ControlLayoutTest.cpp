#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

// Three children aligned in a panel: a bar on top whose OnResize acts on
// the sibling below it, the sibling (on top too) and the client area. The
// panel grows wider, which resizes the bar during the panel's layout.
struct TSiblingChange {
  const char* Name;
  bool SiblingVisible;
  std::function<void(TControl* Sibling)> OnBarResize;
  TRect Sibling;  // where it ends, when it shows
  TRect Client;
};

TEST_F(LayoutFixture, ALayoutAskedForByAChildResizedDuringTheLayoutIsMadeOnceItEnds) {
  const std::vector<TSiblingChange> changes = {
      {"hides the sibling", true, [](TControl* s) { s->Hide(); }, {}, Rect(0, 20, 300, 100)},
      {"shows the sibling", false, [](TControl* s) { s->Show(); }, Rect(0, 20, 300, 50), Rect(0, 50, 300, 100)},
      {"moves the sibling to the bottom", true, [](TControl* s) { s->SetAlign(TAlign::alBottom); },
       Rect(0, 70, 300, 100), Rect(0, 20, 300, 70)},
  };
  for (const TSiblingChange& change : changes) {
    SCOPED_TRACE(change.Name);
    auto* panel = Child<TBox>(Form.get(), TAlign::alNone, Rect(0, 0, 200, 100));
    auto* bar = Child<TBox>(panel, TAlign::alTop, Rect(0, 0, 10, 20));
    auto* sibling = Child<TBox>(panel, TAlign::alTop, Rect(0, 20, 10, 50));
    auto* client = Child<TBox>(panel, TAlign::alClient, Rect(0, 0, 10, 10));
    sibling->SetVisible(change.SiblingVisible);
    bar->OnResize = [&change, sibling](TObject*) { change.OnBarResize(sibling); };
    panel->SetWidth(300);
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 0, 300, 20));
    if (sibling->Visible()) {
      EXPECT_EQ(sibling->BoundsRect(), change.Sibling);
    }
    EXPECT_EQ(client->BoundsRect(), change.Client);
    delete panel;
  }
}

// The client area's OnResize hides and shows the bar in turn, so every
// layout asks for another: the layouts stop, and one asked for later is
// made.
TEST_F(LayoutFixture, AChildThatAsksForALayoutEveryTimeDoesNotKeepItsParentLayingOutForEver) {
  auto* panel = Child<TBox>(Form.get(), TAlign::alNone, Rect(0, 0, 200, 100));
  auto* bar = Child<TBox>(panel, TAlign::alTop, Rect(0, 0, 10, 20));
  auto* client = Child<TBox>(panel, TAlign::alClient, Rect(0, 0, 10, 10));
  int resizes = 0;
  client->OnResize = [&](TObject*) {
    ++resizes;
    bar->SetVisible(!bar->Visible());
  };
  panel->SetWidth(300);
  EXPECT_GT(resizes, 1);
  client->OnResize = nullptr;
  bar->Show();
  panel->Realign();
  EXPECT_EQ(client->BoundsRect(), Rect(0, 20, 300, 100));
}

// The layout made again reaches a handler that frees the parent: nothing of
// it is read afterwards, and the form lays out what is left.
TEST_F(LayoutFixture, AParentFreedByAHandlerOfTheLayoutMadeAgainIsNotReadAfterwards) {
  auto* panel = Child<TBox>(Form.get(), TAlign::alClient, Rect(0, 0, 10, 10));
  auto* bar = Child<TBox>(panel, TAlign::alTop, Rect(0, 0, 10, 20));
  auto* sibling = Child<TBox>(panel, TAlign::alTop, Rect(0, 20, 10, 30));
  auto* client = Child<TBox>(panel, TAlign::alClient, Rect(0, 0, 10, 10));
  const TLiveGuard panelAlive(panel);
  bar->OnResize = [sibling](TObject*) { sibling->Hide(); };
  int clientResizes = 0;
  client->OnResize = [&](TObject*) {
    if (++clientResizes == 2) delete panel;
  };
  Form->SetClientWidth(500);
  EXPECT_FALSE(panelAlive);
  auto* left = Child<TBox>(Form.get(), TAlign::alLeft, Rect(0, 0, 30, 10));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 0, 30, Form->ClientHeight()));
}

}  // namespace
