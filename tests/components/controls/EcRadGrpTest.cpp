/*
 * Tests for TEcCheckGroup, which makes one check item for each string in Items, lays the items out
 * in columns and reports every item's state change through OnChange with the item's index. The
 * fixture sizes the group at 300 by 120 and records each OnChange call as an index and state pair,
 * so tests compare the whole ordered run of notifications. Layout tests read the items' bounds.
 * Streaming tests read form text into the group and check what it writes back.
 */
#include "components/controls/EcRadGrp.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PaintProbe.h"
#include "support/StreamedText.h"

using namespace testing_support;

namespace {

using S = TCheckBoxState;
using TChange = std::pair<int, S>;

class EcCheckGroup : public TEcPaintTest {
protected:
  void SetUp() override {
    TEcPaintTest::SetUp();
    Group.SetBounds(0, 0, 300, 120);
    // Each notification is kept in order, so repeats and missing reports both show up as
    // differences from the expected list.
    Group.OnChange = [this](TObject*, int Index, S State) { Changes.emplace_back(Index, State); };
  }
  void AddItems(std::initializer_list<const char*> Captions) {
    for (const char* caption : Captions) Group.Items()->Add(caption);
  }

  TEcCheckGroup Group{nullptr};
  std::vector<TChange> Changes;
};

}  // namespace

// Five items in two columns fill the first column with items 0 to 2 and the second with 3 and 4.
// Rows step by 17 + 3 = 20 pixels. After a delete, index 4 is past the end and throws EListError.
TEST_F(EcCheckGroup, FillsEachColumnBeforeTheNext) {
  Group.SetColumns(2);
  AddItems({"One", "Two", "Three", "Four", "Five"});
  ASSERT_EQ(Group.ItemCount(), 5);
  const auto box = [&](int i) { return Group.GetItemCheck(i)->BoundsRect(); };
  for (int i : {1, 2}) EXPECT_EQ(box(i).Left, box(0).Left);
  EXPECT_EQ(box(4).Left, box(3).Left);
  EXPECT_GT(box(3).Left, box(0).Right);
  EXPECT_EQ(box(3).Top, box(0).Top);
  EXPECT_EQ(box(4).Top, box(1).Top);
  EXPECT_EQ(box(1).Top - box(0).Top, 17 + 3);
  EXPECT_EQ(Group.GetItemCheck(4)->Caption(), "Five");
  EXPECT_TRUE(Group.GetItemCheck(0)->Visible());
  Group.Items()->Delete(4);
  EXPECT_EQ(Group.ItemCount(), 4);
  EXPECT_THROW(Group.GetItemCheck(4), EListError);
}

// The column count is clamped into 1 to 16: 0 becomes 1 and 20 becomes 16.
TEST_F(EcCheckGroup, ColumnsStayBetweenOneAndSixteen) {
  Group.SetColumns(0);
  EXPECT_EQ(Group.Columns(), 1);
  Group.SetColumns(20);
  EXPECT_EQ(Group.Columns(), 16);
}

// With even spacing every item starts at StartXPos and gets the same width, 300 - 16 - 2 *
// BorderWidth - 10, whatever its caption.
TEST_F(EcCheckGroup, EvenSpacingGivesEveryItemTheSameWidth) {
  Group.SetSpaceEvenly(true);
  Group.SetStartXPos(16);
  AddItems({"Record replays", "Record hotlaps"});
  for (int i : {0, 1}) {
    EXPECT_EQ(Group.GetItemCheck(i)->Width(), 300 - 16 - 2 * Group.BorderWidth() - 10);
    EXPECT_EQ(Group.GetItemCheck(i)->Left(), 16);
  }
}

// An ampersand marks an accelerator and adds no width, so "&Remember position" measures the same
// as the plain caption.
TEST_F(EcCheckGroup, CaptionsAreMeasuredWithoutTheirAcceleratorMark) {
  AddItems({"&Remember position"});
  TEcCheckGroup plain(nullptr);
  plain.SetBounds(0, 0, 300, 120);
  plain.Items()->Add("Remember position");
  EXPECT_EQ(Group.GetItemCheck(0)->Width(), plain.GetItemCheck(0)->Width());
}

// A change made through the item or through the group is reported alike. Setting an item to the
// state it already has reports nothing, so the second SetChecked(true) adds no entry.
TEST_F(EcCheckGroup, EveryItemChangeReportsItsIndexAndState) {
  AddItems({"Disable network play", "Always rebuild track HAT files"});
  Group.GetItemCheck(1)->SetChecked(true);
  Group.GetItemCheck(1)->SetChecked(true);
  Group.SetItemState(0, S::cbGrayed);
  Group.SetItemChecked(0, false);
  EXPECT_EQ(Changes, (std::vector<TChange>{{1, S::cbChecked}, {0, S::cbGrayed}, {0, S::cbUnchecked}}));
  EXPECT_TRUE(Group.GetItemChecked(1));
}

// The streamed states 1, 1, 0 fire OnChange only for the two items they check. The third stays
// unchecked and fires nothing.
TEST_F(EcCheckGroup, LoadedStatesFireTheChangesTheyMake) {
  const String form = TextLines({
      "object TEcCheckGroup",
      "  Items.Strings = (",
      "    'Remember position'",
      "    'Close on launching rFactor'",
      "    'Minimise on launching instead of closing')",
      "  CheckStates = (",
      "    1",
      "    1",
      "    0)",
      "end",
  });
  ReadInto(TextAsBytes(form), &Group);
  ASSERT_EQ(Group.ItemCount(), 3);
  EXPECT_EQ(Changes, (std::vector<TChange>{{0, S::cbChecked}, {1, S::cbChecked}}));
  EXPECT_EQ(Group.GetItemState(2), S::cbUnchecked);
  // Written back in the same form.
  TEcCheckGroup copy(nullptr);
  // The group's written bytes, read into a fresh group, give the same checked states, so
  // CheckStates round-trips.
  ReadInto(WrittenBytes(&Group), &copy);
  EXPECT_TRUE(copy.GetItemChecked(0));
  EXPECT_TRUE(copy.GetItemChecked(1));
  EXPECT_FALSE(copy.GetItemChecked(2));
}

// Items take the group's item frame colour and hot tracking, and they follow the group's Enabled
// both ways.
TEST_F(EcCheckGroup, ItemsFollowTheGroupsLook) {
  Group.SetItemFrameColor(clNavy);
  Group.SetItemHotTrack(true);
  AddItems({"Fullscreen"});
  TEcGroupCheck* item = Group.GetItemCheck(0);
  EXPECT_EQ(item->FrameColor(), clNavy);
  EXPECT_TRUE(item->HotTrack());
  Group.SetEnabled(false);
  EXPECT_FALSE(item->Enabled());
  Group.SetEnabled(true);
  EXPECT_TRUE(item->Enabled());
}
