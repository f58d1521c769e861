/*
 * Runs data sets that have a cursor and an editing state, the sources that relay their events, and
 * the links that follow a source. A set moves its cursor, edits and posts through its Internal
 * methods, and announces each change through DataEvent. The set passes each event to every
 * attached source, each source passes it to every attached link, and a link turns it into its
 * ActiveChanged, EditingChanged or DataSetChanged hooks. Set and source, and source and link, are
 * kept in two-way lists that the setters and destructors on both sides keep in step. Each step
 * that fires an event checks afterwards, through a live guard, whether a handler freed the object.
 */
#include "framework/core/Db.h"

#include <algorithm>

#include "framework/core/TypInfo.h"

namespace {

template <class T>
void AddTo(std::vector<T*>& List, T* Item) {
  // Lists a pointer at most once, so attaching the same source or link twice is harmless.
  if (std::find(List.begin(), List.end(), Item) == List.end()) List.push_back(Item);
}

template <class T>
void RemoveFrom(std::vector<T*>& List, T* Item) {
  // Erases every occurrence of the item; an item that is absent leaves the list unchanged.
  List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

// Calls Notify for each item of Holder's list that is still listed and
// still lives when its turn comes: a handler may unlink or free others, and
// one that frees the holder ends the walk.
template <class T, class F>
void NotifyEach(const TObject* Holder, const std::vector<T*>& List, F Notify) {
  // ForEachLiving walks a copy of the list taken before the first call, so this check skips an
  // item that an earlier handler unlinked without freeing it.
  const auto notifyListed = [&List, &Notify](T* Item) {
    if (std::find(List.begin(), List.end(), Item) != List.end()) Notify(Item);
  };
  ForEachLiving(List, notifyListed, Holder);
}

bool IsEditState(TDataSetState State) {
  return State == TDataSetState::dsEdit || State == TDataSetState::dsInsert;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDataSet

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

// The storage is already gone: the sources let go without asking anything.
TDataSet::~TDataSet() {
  // Marks the set gone before the sources are detached, so the events each detach fires find it
  // gone. Each SetDataSet(nullptr) calls RemoveDataSource on this set, which shrinks the list and
  // ends the loop.
  Destroying();
  while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
}

void TDataSet::SetActive(bool Value) {
  if (Value == Active()) return;
  if (!Value) {
    // Closing puts the cursor before any record, with both ends flagged, before the state event
    // goes out.
    FCursor = -1;
    FBof = FEof = true;
    SetState(TDataSetState::dsInactive);
    return;
  }
  // A handler of the opening may have freed or closed the set again.
  if (SetState(TDataSetState::dsBrowse) && Active()) First();
}

// A closed set always reports zero records, whatever the storage holds.
int TDataSet::RecordCount() const { return Active() ? InternalRecordCount() : 0; }

void TDataSet::CheckActive() const {
  if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckEditing() const {
  if (!IsEditState(FState)) throw EDatabaseError("Dataset not in edit or insert mode");
}

void TDataSet::CheckCanModify() const {
  if (!CanModify()) throw EDatabaseError("Cannot modify a read-only dataset");
}

// A pending edit or insert is posted before the cursor moves; false when a
// handler of the post freed the set.
bool TDataSet::CheckBrowseMode() {
  CheckActive();
  if (!IsEditState(FState)) return true;
  // Post fires events whose handlers may free the set, so the guard is taken before Post runs.
  const TLiveGuard alive(this);
  Post();
  return static_cast<bool>(alive);
}

// False when a handler of the change freed the set.
bool TDataSet::SetState(TDataSetState Value) {
  // Returns true without firing any event when the state does not change.
  if (FState == Value) return true;
  // The state is stored before the event is fired, so handlers read the new state.
  FState = Value;
  const TLiveGuard alive(this);
  DataEvent(TDataEvent::deUpdateState);
  return static_cast<bool>(alive);
}

// Does no bounds check, because each caller chooses the index and flags itself. A change event
// fires even when the cursor stays put, as it does for Next on the last record.
void TDataSet::MoveTo(int Index, bool AtBof, bool AtEof) {
  FCursor = Index;
  FBof = AtBof;
  FEof = AtEof;
  DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::First() {
  if (!CheckBrowseMode()) return;
  const bool empty = RecordCount() == 0;
  // On an empty set the cursor goes to -1 with both BOF and EOF set; otherwise it goes to 0 with
  // only BOF set.
  MoveTo(empty ? -1 : 0, true, empty);
}

void TDataSet::Last() {
  if (!CheckBrowseMode()) return;
  const int count = RecordCount();
  // With 3 records the cursor goes to 2 with only EOF set; with none it goes to -1 with both flags
  // set.
  MoveTo(count - 1, count == 0, true);
}

void TDataSet::Next() {
  if (!CheckBrowseMode()) return;
  // On the last record the cursor stays and EOF is set; BOF keeps its value, so a single record
  // stays both BOF and EOF.
  if (FCursor + 1 >= RecordCount()) MoveTo(FCursor, FBof, true);
  else MoveTo(FCursor + 1, false, false);
}

void TDataSet::Prior() {
  if (!CheckBrowseMode()) return;
  if (FCursor <= 0) MoveTo(FCursor, true, FEof);
  else MoveTo(FCursor - 1, false, false);
}

void TDataSet::Insert() {
  if (!CheckBrowseMode()) return;
  // The max keeps the insert position at 0 on an empty set, whose cursor is -1.
  BeginInsert(std::max(FCursor, 0));
}

void TDataSet::Append() {
  if (!CheckBrowseMode()) return;
  // Appending inserts at the record count, just past the last record.
  BeginInsert(RecordCount());
}

void TDataSet::BeginInsert(int Index) {
  // Checked before the buffer is initialized, so a read-only set raises before anything changes.
  // The cursor stays where it is until Post places the record.
  CheckCanModify();
  InternalInitRecord();
  FInsertAt = Index;
  FBof = FEof = false;
  SetState(TDataSetState::dsInsert);
}

void TDataSet::Edit() {
  // Edit is a no-op while already editing or inserting, and on an empty set it becomes an Insert.
  if (IsEditState(FState)) return;
  CheckActive();
  CheckCanModify();
  if (RecordCount() == 0) return Insert();
  InternalEdit(FCursor);
  SetState(TDataSetState::dsEdit);
}

void TDataSet::Post() {
  CheckActive();
  CheckEditing();
  const bool inserting = FState == TDataSetState::dsInsert;
  // Worked: appending to 3 records gives FInsertAt 3, so after the post the cursor is 3 and there
  // are 4 records.
  const int index = inserting ? FInsertAt : FCursor;
  InternalPost(index, inserting);
  FCursor = index;
  // The change event fires only if the set survived the state change.
  if (SetState(TDataSetState::dsBrowse)) DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::Cancel() {
  if (!IsEditState(FState)) return;
  // BeginInsert cleared both flags, so they are restored: both are true on an empty set, otherwise
  // both false, with the cursor unchanged.
  if (FState == TDataSetState::dsInsert) FBof = FEof = RecordCount() == 0;
  if (SetState(TDataSetState::dsBrowse)) DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::Delete() {
  CheckActive();
  // In insert mode, deleting just discards the unposted record.
  if (FState == TDataSetState::dsInsert) return Cancel();
  if (RecordCount() == 0) throw EDatabaseError("Cannot perform this operation on an empty dataset");
  CheckCanModify();
  InternalDelete(FCursor);
  if (!SetState(TDataSetState::dsBrowse)) return;
  const int count = RecordCount();
  // Worked: deleting record 2 of 3 leaves 2 records, cursor 1 and EOF set; deleting record 0 of 3
  // leaves cursor 0 with neither flag; deleting the only record gives -1 with both flags set.
  const bool wasLast = FCursor >= count;
  MoveTo(std::min(FCursor, count - 1), count == 0, count == 0 || wasLast);
}

// Records may have come or gone: the cursor stays on a record that exists.
void TDataSet::Refresh() {
  if (!CheckBrowseMode()) return;
  InternalRefresh();
  // Worked: if 5 records shrink to 2 while the cursor is on 4, it moves to 1 with EOF set; if they
  // shrink to none, it goes to -1.
  const int count = RecordCount();
  if (count == 0) MoveTo(-1, true, true);
  else if (FCursor >= count) MoveTo(count - 1, false, true);
  else MoveTo(std::max(FCursor, 0), FBof, FEof);
}

// Called from TDataSource::SetDataSet, which keeps this list and the source's own pointer in step.
void TDataSet::AddDataSource(TDataSource* Source) { AddTo(FDataSources, Source); }

void TDataSet::RemoveDataSource(TDataSource* Source) { RemoveFrom(FDataSources, Source); }

void TDataSet::DataEvent(TDataEvent Event) {
  // The set is passed as the holder, so the walk ends if a handler frees it.
  NotifyEach(this, FDataSources, [Event](TDataSource* Source) { Source->DataEvent(Event); });
}

// ---------------------------------------------------------------------------
// TDataSource

const TMetaClass* TDataSource::StaticClass() {
  using C = TDataSource;
  // DataSet and Enabled stream as published properties through these accessors.
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("DataSet", &C::DataSet, &C::SetDataSet),
      Published("Enabled", &C::Enabled, &C::SetEnabled).Default(true),
  });
  return &Class;
}

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
  // Detaching the set sends the links a last state event while the source counts as gone. Each
  // SetDataSource(nullptr) then removes its link from FDataLinks, which ends the loop.
  Destroying();
  SetDataSet(nullptr);
  while (!FDataLinks.empty()) FDataLinks.back()->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* Value) {
  if (FDataSet == Value) return;
  if (FDataSet) {
    FDataSet->RemoveDataSource(this);
    // Free notification runs in both directions, so Notification clears the pointer when the set
    // is freed first.
    FDataSet->RemoveFreeNotification(this);
  }
  FDataSet = Value;
  if (FDataSet) {
    FDataSet->AddDataSource(this);
    FDataSet->FreeNotification(this);
  }
  // Fired after the switch, so each link recomputes its flags against the new set.
  DataEvent(TDataEvent::deUpdateState);
}

void TDataSource::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  // A disabled source reports the inactive state, so the event deactivates its links.
  DataEvent(TDataEvent::deUpdateState);
}

TDataSetState TDataSource::State() const {
  return FDataSet && FEnabled ? FDataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::AddDataLink(TDataLink* Link) { AddTo(FDataLinks, Link); }

void TDataSource::RemoveDataLink(TDataLink* Link) { RemoveFrom(FDataLinks, Link); }

void TDataSource::DataEvent(TDataEvent Event) {
  NotifyEach(this, FDataLinks, [Event](TDataLink* Link) { Link->DataEvent(Event); });
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Freeing the set runs the same detach as clearing it by hand.
  if (Operation == TOperation::opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

// ---------------------------------------------------------------------------
// TDataLink

TDataLink::~TDataLink() {
  // Unlinks the link so the source's list never keeps a freed link.
  if (FDataSource) FDataSource->RemoveDataLink(this);
}

void TDataLink::SetDataSource(TDataSource* Value) {
  if (FDataSource == Value) return;
  if (FDataSource) FDataSource->RemoveDataLink(this);
  FDataSource = Value;
  if (FDataSource) FDataSource->AddDataLink(this);
  // Recomputes the flags against the new source, which fires the hooks if the state differs.
  UpdateState();
}

void TDataLink::DataEvent(TDataEvent Event) {
  // State events recompute the flags; any other event reaches DataSetChanged only while the link
  // is active.
  if (Event == TDataEvent::deUpdateState) UpdateState();
  else if (FActive) DataSetChanged();
}

TDataSetState TDataLink::SourceState() const {
  return FDataSource ? FDataSource->State() : TDataSetState::dsInactive;
}

// Active first, so that a link that just became active sees the editing
// state of the set it now follows. The handler of the first may free the
// link (with the control that owns it), or move the set on: the editing
// state is read again after it.
void TDataLink::UpdateState() {
  const bool active = SourceState() != TDataSetState::dsInactive;
  if (active != FActive) {
    FActive = active;
    const TLiveGuard alive(this);
    ActiveChanged();
    if (!alive) return;
  }
  const bool editing = IsEditState(SourceState());
  if (editing != FEditing) {
    FEditing = editing;
    EditingChanged();
  }
}

// ---------------------------------------------------------------------------
// TMemoryDataSet

const TMetaClass* TMemoryDataSet::StaticClass() {
  static const TMetaClass Class = DeclareClass<TMemoryDataSet, TDataSet>();
  return &Class;
}

String TMemoryDataSet::Value() const {
  // While editing or inserting, the unposted buffer is returned; otherwise the current record, or
  // an empty string when the cursor is off the records (-1).
  if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) return FBuffer;
  return RecNo() >= 0 && RecNo() < RecordCount() ? FRecords[RecNo()] : String();
}

void TMemoryDataSet::SetValue(const String& Value) {
  // Only writes to the buffer; the records change only when Post calls InternalPost.
  CheckEditing();
  FBuffer = Value;
}

void TMemoryDataSet::InternalPost(int Index, bool Inserting) {
  // Inserting shifts later records up, and an index equal to the count appends; editing overwrites
  // the record in place.
  if (Inserting) FRecords.insert(FRecords.begin() + Index, FBuffer);
  else FRecords[Index] = FBuffer;
}
