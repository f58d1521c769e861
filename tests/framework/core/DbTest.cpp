/*
 * Exercises the in-memory data set's cursor, its browse, edit and insert states and its error
 * texts, and what a data link hears through a data source. Most tests use DbFixture, which wires a
 * closed three-record TMemoryDataSet to a TDataSource and a recording link. Changes made on the
 * set reach the link through the source as ActiveChanged, EditingChanged and DataSetChanged, which
 * TRecordingLink logs as letters in call order. The last test frees the link's holders from inside
 * each of those notices for every notice in DataNotices.
 */
#include "framework/core/Db.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "tests/support/DataNotices.h"

namespace {

using testing_support::DataNotices;
using testing_support::FreeIfLiving;
using testing_support::TDataNotice;

// Records what a data-aware control would hear, as one letter per call:
// A active changed, E editing changed, D data set changed.
class TRecordingLink : public TDataLink {
public:
  // Grows by one entry per notice in call order; tests clear it to check only the stretch that
  // follows.
  String Heard;

protected:
  // Active() is read inside the notice, after the change, so "A+" means the link has just become
  // active.
  void ActiveChanged() override { Heard += Active() ? "A+" : "A-"; }
  void EditingChanged() override { Heard += Editing() ? "E+" : "E-"; }
  void DataSetChanged() override { Heard += "D"; }
};

// owner frees data and source when the fixture ends unless a test deleted them first; link is
// declared after owner, so it is destroyed before owner frees the source.
struct DbFixture : testing::Test {
  TComponent owner{nullptr};
  TMemoryDataSet* data = new TMemoryDataSet(&owner);
  TDataSource* source = new TDataSource(&owner);
  TRecordingLink link;

  // Records are filled before the set is wired, and the set stays closed, so the link starts
  // inactive with Heard empty until a test calls Open.
  DbFixture() {
    data->Records() = {"a", "b", "c"};
    source->SetDataSet(data);
    link.SetDataSource(source);
  }
};

struct TPosition {
  int RecNo;
  bool Bof;
  bool Eof;
  // The defaulted comparison compares the three fields, and operator<< lets gtest print both
  // positions when they differ.
  friend bool operator==(const TPosition&, const TPosition&) = default;
  friend std::ostream& operator<<(std::ostream& Out, const TPosition& P) {
    return Out << "{" << P.RecNo << ", " << P.Bof << ", " << P.Eof << "}";
  }
};

// Reads record number and both end flags together, so one EXPECT_EQ checks the whole cursor.
TPosition PositionOf(const TDataSet& Data) { return {Data.RecNo(), Data.Bof(), Data.Eof()}; }

// The operations as plain functions, to list them in tables.
using TMove = void (*)(TDataSet& Data);
// Lambdas without captures convert to plain function pointers, which lets them be constexpr TMove
// values in the step table.
constexpr TMove First = [](TDataSet& Data) { Data.First(); };
constexpr TMove Prior = [](TDataSet& Data) { Data.Prior(); };
constexpr TMove Next = [](TDataSet& Data) { Data.Next(); };
constexpr TMove Last = [](TDataSet& Data) { Data.Last(); };


// Open starts at record 0 with Bof set; First and Last set their end flag straight away, and any
// other move sets Bof or Eof only when it could not move, e.g. a Prior at 0 that stays at 0.
TEST_F(DbFixture, NavigationSetsBofOnlyWhenAMoveCouldNotGoBackAndEofLikewise) {
  struct TStep {
    TMove Move;
    TPosition Expected;
  };
  data->Open();
  EXPECT_EQ(PositionOf(*data), (TPosition{0, true, false}));
  // Trace: Next to 1 clears Bof, Prior back to 0 succeeds so Bof stays false, a second Prior fails
  // and sets it; Prior from the last record clears Eof, Next back to 2 succeeds, and only the next
  // Next sets Eof.
  const TStep steps[] = {
      {Next, {1, false, false}},  {Prior, {0, false, false}}, {Prior, {0, true, false}},
      {Last, {2, false, true}},   {Next, {2, false, true}},   {Prior, {1, false, false}},
      {Next, {2, false, false}},  {Next, {2, false, true}},   {First, {0, true, false}},
  };
  for (const TStep& step : steps) {
    step.Move(*data);
    EXPECT_EQ(PositionOf(*data), step.Expected);
  }
}

// An empty open set reports RecNo -1 with both Bof and Eof set, and moving or deleting there
// changes nothing or throws.
TEST_F(DbFixture, AnEmptySetIsAtBothEndsAndEditingItInserts) {
  data->Records().clear();
  data->Open();
  EXPECT_TRUE(data->IsEmpty());
  EXPECT_EQ(PositionOf(*data), (TPosition{-1, true, true}));
  data->Next();
  EXPECT_EQ(PositionOf(*data), (TPosition{-1, true, true}));
  EXPECT_THROW(data->Delete(), EDatabaseError);

  // With no record to edit, Edit starts an insert; the pending record makes IsEmpty false until
  // Cancel drops it.
  data->Edit();
  EXPECT_EQ(data->State(), TDataSetState::dsInsert);
  EXPECT_FALSE(data->IsEmpty());
  data->Cancel();
  EXPECT_EQ(PositionOf(*data), (TPosition{-1, true, true}));
  data->Edit();
  data->SetValue("first");
  data->Post();
  EXPECT_EQ(data->Records(), (std::vector<String>{"first"}));
  EXPECT_EQ(data->Value(), "first");
}

// After Next the cursor is on "b", so Insert puts the new record at index 1, ahead of it.
TEST_F(DbFixture, InsertGoesBeforeTheCurrentRecordAndAppendAfterTheLast) {
  data->Open();
  data->Next();
  data->Insert();
  EXPECT_EQ(data->State(), TDataSetState::dsInsert);
  EXPECT_EQ(data->Value(), "");
  data->SetValue("x");
  // The pending record is not counted until Post stores it.
  EXPECT_EQ(data->RecordCount(), 3);
  data->Post();
  EXPECT_EQ(data->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(data->Value(), "x");
  // Append always adds after the last record: five records, cursor on index 4.
  data->Append();
  data->SetValue("z");
  data->Post();
  EXPECT_EQ(data->Records(), (std::vector<String>{"a", "x", "b", "c", "z"}));
  EXPECT_EQ(data->RecNo(), 4);
}

TEST_F(DbFixture, CancelDropsTheChangeAndMovingPostsIt) {
  data->Open();
  data->Edit();
  EXPECT_EQ(data->Value(), "a");
  data->SetValue("changed");
  data->Cancel();
  EXPECT_EQ(data->Value(), "a");
  data->Insert();
  data->SetValue("dropped");
  // Delete in insert state throws away the unposted record and leaves the stored ones untouched.
  data->Delete();  // in insert state: the new record goes
  EXPECT_EQ(data->Records(), (std::vector<String>{"a", "b", "c"}));

  data->Edit();
  data->SetValue("kept");
  // Moving while editing posts the change before the cursor moves, so the set returns to browse
  // with "kept" stored.
  data->Next();
  EXPECT_EQ(data->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(data->Records(), (std::vector<String>{"kept", "b", "c"}));
}

// Deleting the last record leaves the cursor on the new last one with Eof set, e.g. three records,
// delete at 2, cursor at 1; deleting the only record leaves RecNo -1.
TEST_F(DbFixture, DeleteRemovesTheCurrentRecordAndStaysInsideTheSet) {
  data->Open();
  data->Last();
  data->Delete();
  EXPECT_EQ(data->Records(), (std::vector<String>{"a", "b"}));
  EXPECT_EQ(PositionOf(*data), (TPosition{1, false, true}));
  data->First();
  data->Delete();
  EXPECT_EQ(data->Value(), "b");
  data->Delete();
  EXPECT_TRUE(data->IsEmpty());
  EXPECT_EQ(PositionOf(*data), (TPosition{-1, true, true}));
}

TEST_F(DbFixture, OperationsOutsideTheirStateFailWithTheDataAccessTexts) {
  // Returns the EDatabaseError message, or "no error" when nothing was thrown; any other exception
  // type escapes and fails the test.
  const auto message = [](const std::function<void()>& Operation) {
    try {
      Operation();
    } catch (const EDatabaseError& E) {
      return E.Message();
    }
    return String("no error");
  };
  // A closed set refuses navigation and Edit alike.
  EXPECT_EQ(message([&] { data->Next(); }), "Cannot perform this operation on a closed dataset");
  EXPECT_EQ(message([&] { data->Edit(); }), "Cannot perform this operation on a closed dataset");
  data->Open();
  // An open set in browse state refuses Post and SetValue.
  EXPECT_EQ(message([&] { data->Post(); }), "Dataset not in edit or insert mode");
  EXPECT_EQ(message([&] { data->SetValue("x"); }), "Dataset not in edit or insert mode");
  // Read-only refuses all four modifying calls with one text, leaving records and state as they
  // were.
  data->SetReadOnly(true);
  EXPECT_FALSE(data->CanModify());
  EXPECT_EQ(message([&] { data->Insert(); }), "Cannot modify a read-only dataset");
  EXPECT_EQ(message([&] { data->Append(); }), "Cannot modify a read-only dataset");
  EXPECT_EQ(message([&] { data->Edit(); }), "Cannot modify a read-only dataset");
  EXPECT_EQ(message([&] { data->Delete(); }), "Cannot modify a read-only dataset");
  EXPECT_EQ(data->Records(), (std::vector<String>{"a", "b", "c"}));
  EXPECT_EQ(data->State(), TDataSetState::dsBrowse);
  // The confirmation text for deleting is checked as a plain constant.
  EXPECT_STREQ(SDeleteRecordQuestion, "Delete record?");
}

// The backing vector is changed under an open cursor; Refresh pulls a cursor past the end back to
// the new last record, e.g. cursor at 2 with two records left goes to 1 with Eof set.
TEST_F(DbFixture, RefreshKeepsTheCursorOnARecordThatStillExists) {
  data->Open();
  data->Last();
  data->Records().pop_back();
  data->Refresh();
  EXPECT_EQ(PositionOf(*data), (TPosition{1, false, true}));
  data->Records().clear();
  data->Refresh();
  EXPECT_EQ(PositionOf(*data), (TPosition{-1, true, true}));
}

TEST_F(DbFixture, TheLinkHearsOpeningEditingMovingAndClosing) {
  EXPECT_EQ(link.Heard, "");
  data->Open();
  // Opening makes the link active first, then reports the data.
  EXPECT_EQ(link.Heard, "A+D");
  link.Heard.clear();
  data->Edit();
  data->SetValue("x");
  data->Post();
  // Edit turns editing on, Post turns it off, and the stored change then comes as a data notice.
  EXPECT_EQ(link.Heard, "E+E-D");
  link.Heard.clear();
  data->Next();
  data->Insert();
  data->Close();
  // Next gives D, Insert gives E+, and Close reports inactive before editing off; the unposted
  // insert is dropped, as the records show.
  EXPECT_EQ(link.Heard, "DE+A-E-");
  EXPECT_EQ(data->Records(), (std::vector<String>{"x", "b", "c"}));
  EXPECT_FALSE(link.Active());
  EXPECT_FALSE(link.Editing());
}

TEST_F(DbFixture, ADisabledSourceOrAnotherSetChangesWhatTheLinkSees) {
  data->Open();
  data->Edit();
  link.Heard.clear();
  // Disabling the source makes it report dsInactive, and the link hears A- then E- even though the
  // set itself is still open and editing.
  source->SetEnabled(false);
  EXPECT_EQ(source->State(), TDataSetState::dsInactive);
  data->Next();  // an inactive link hears no moves
  EXPECT_EQ(link.Heard, "A-E-");
  source->SetEnabled(true);
  TMemoryDataSet closed(nullptr);
  source->SetDataSet(&closed);
  // Re-enabling with the open set gives A+, and switching to a closed set gives A- at once.
  EXPECT_EQ(link.Heard, "A-E-A+A-");
  EXPECT_EQ(link.DataSet(), &closed);
  // Detaches the source from the stack set before that set goes out of scope at the end of the
  // test.
  source->SetDataSet(nullptr);
}

TEST_F(DbFixture, FreeingTheSetOrTheSourceLeavesTheLinkInactive) {
  data->Open();
  // Deleting an open set clears the source's DataSet and leaves the link inactive with no data
  // set.
  delete data;
  EXPECT_EQ(source->DataSet(), nullptr);
  EXPECT_FALSE(link.Active());
  EXPECT_EQ(link.DataSet(), nullptr);
  // Deleting the source clears the link's DataSource.
  delete source;
  EXPECT_EQ(link.DataSource(), nullptr);

  auto other = std::make_unique<TDataSource>(nullptr);
  auto freed = std::make_unique<TRecordingLink>();
  freed->SetDataSource(other.get());
  freed.reset();
  // The link was freed while still attached, so the source must already have forgotten it when
  // this change is reported.
  other->SetEnabled(false);  // the freed link is no longer called
}

// A data-aware control as far as lifetime goes: a component that owns its
// link and lets it go when it is freed. Its link can be armed to free
// something the first time it hears any notice.
class TLinkedControl : public TComponent {
public:
  // Logs a bare letter per notice and runs OnNotice on the first notice only.
  class TLink : public TRecordingLink {
  public:
    std::function<void()> OnNotice;

  protected:
    // The comma operator appends the letter first, then runs the one-time handler.
    void ActiveChanged() override { Heard += "A", Notice(); }
    void EditingChanged() override { Heard += "E", Notice(); }
    void DataSetChanged() override { Heard += "D", Notice(); }

  private:
    void Notice() {
      // std::exchange empties OnNotice before the call, so the handler runs at most once even if a
      // notice arrives during it, and the moved-out local keeps the function object alive if the
      // handler frees this link.
      if (auto notice = std::exchange(OnNotice, nullptr)) notice();
    }
  };

  explicit TLinkedControl(TComponent* AOwner) : TComponent(AOwner) {}
  // Destroying() comes first so the control already counts as gone; detaching the link then stops
  // the source calling it before the member unique_ptr frees it.
  ~TLinkedControl() override {
    Destroying();
    Link->SetDataSource(nullptr);
  }
  std::unique_ptr<TLink> Link = std::make_unique<TLink>();
};

// Every notice a data set gives, heard first by a link whose handler frees,
// in turn, the control that owns the link, the data source, the data set or
// the form that holds them all; a second control on the same source follows.
// Nothing freed may be read on the way (valgrind or the sanitizer build
// report it), and the second control hears the notice whenever its source
// and set outlive the handler.
TEST(DbFreeing, EveryNoticeWhoseHandlerFreesAHolderEndsWithoutReadingIt) {
  // Used as an index into freed below, so its order must match that array.
  enum TTarget { OwnerOfTheLink, Source, DataSet, Form };
  // Four runs per notice, each freeing a different holder from inside the first link's handler.
  for (const TDataNotice& notice : DataNotices)
    for (const TTarget target : {OwnerOfTheLink, Source, DataSet, Form}) {
      SCOPED_TRACE(testing::Message() << notice.Name << ", freeing target " << target);
      auto* form = new TComponent(nullptr);
      auto* data = new TMemoryDataSet(form);
      auto* source = new TDataSource(form);
      auto* first = new TLinkedControl(form);
      auto* second = new TLinkedControl(form);
      data->Records() = {"a", "b", "c"};
      source->SetDataSet(data);
      first->Link->SetDataSource(source);
      second->Link->SetDataSource(source);
      // Prepare puts the open set into whatever state the notice needs before it is given.
      data->Open();
      notice.Prepare(*data);
      TComponent* const freed[] = {first, source, data, form};
      // The victim is captured by value, so the handler does not read the freed array or the scene
      // when it runs.
      first->Link->OnNotice = [victim = freed[target]] { FreeIfLiving(victim); };
      // Only what the second control hears from this one notice is checked.
      second->Link->Heard.clear();
      // Guards are taken before the notice and read after it, telling which objects the handler
      // freed.
      const TLiveGuard formAlive(form);
      const TLiveGuard sourceAlive(source);
      const TLiveGuard dataAlive(data);
      EXPECT_NO_THROW(notice.Give(data));
      // The second control is checked only when its source and set outlived the handler; otherwise
      // it may legitimately hear nothing.
      if (formAlive && sourceAlive && dataAlive) {
        EXPECT_NE(second->Link->Heard, "");
      }
      // A freed form took every component it owned with it; otherwise freeing the form frees
      // whatever is still left.
      if (!formAlive) continue;
      FreeIfLiving(form);
    }
}

}  // namespace
