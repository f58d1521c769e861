#include <gtest/gtest.h>

#include <vector>

#include "tests/components/office/ToolBarOnPageFixture.h"

namespace {

struct OxPageToolBar : OxToolBarOnPage {};

TEST_F(OxPageToolBar, ToolBarIndexIsTheToolBarsPlaceInThePagesRow) {
  TOxToolBar* a = Bar("A");
  TOxToolBar* b = Bar("B");
  TOxToolBar* c = Bar("C");
  EXPECT_EQ(b->ToolBarIndex(), 1);
  struct TCase {
    TOxToolBar* Moved;
    int Written;
    std::vector<TOxToolBar*> Row;
  };
  const TCase cases[] = {{c, 0, {c, a, b}}, {c, 99, {a, b, c}}, {b, -5, {b, a, c}}, {b, 1, {a, b, c}}};
  for (const TCase& t : cases) {
    SCOPED_TRACE(testing::Message() << t.Moved->Name() << " to " << t.Written);
    t.Moved->SetToolBarIndex(t.Written);
    int left = 3;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Page->GetToolBar(i), t.Row[i]);
      EXPECT_EQ(t.Row[i]->ToolBarIndex(), i);
      EXPECT_EQ(t.Row[i]->Left(), left) << "the page lays the row out again";
      left += t.Row[i]->Width() + 3;
    }
  }
  auto* loose = new TOxToolBar(Form.get());
  loose->SetParent(Form.get());
  loose->SetToolBarIndex(0);
  EXPECT_EQ(loose->ToolBarIndex(), -1);
  EXPECT_EQ(Page->GetToolBar(0), a);
}

TEST_F(OxPageToolBar, HidingOrShowingAToolBarClosesOrOpensItsGapInTheRow) {
  Bar("A");
  TOxToolBar* b = Bar("B");
  TOxToolBar* c = Bar("C");
  const int gap = b->Left();
  b->Hide();
  EXPECT_EQ(c->Left(), gap);
  b->Show();
  EXPECT_EQ(b->Left(), gap);
  EXPECT_EQ(c->Left(), gap + b->Width() + 3);
}

TEST_F(OxPageToolBar, AFreedToolBarLeavesThePagesRow) {
  TOxToolBar* a = Bar("A");
  TOxToolBar* b = Bar("B");
  TOxToolBar* c = Bar("C");
  delete b;
  ASSERT_EQ(Page->GetToolBarCount(), 2);
  EXPECT_EQ(Page->GetToolBar(1), c);
  Page->ArrangeToolBars();
  EXPECT_EQ(c->Left(), a->Left() + a->Width() + 3);
}

}  // namespace
