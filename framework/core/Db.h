#pragma once
// Data access, as far as data-aware controls need it: a data set with a
// record cursor and browse / edit / insert states, a data source that binds
// controls to a data set, and data links through which a control hears of the
// set opening or closing, starting or ending an edit, and moving or changing.
// TMemoryDataSet keeps its records in memory, one text value each.

#include <functional>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

VORNAXIS_EXCEPTION(EDatabaseError, Exception)

// The question a delete button asks by default.
inline constexpr const char* SDeleteRecordQuestion = "Delete record?";

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What a data set tells its data sources: its state changed (opened, closed,
// edit or insert begun or ended), or its records or its position changed.
enum class TDataEvent { deUpdateState, deDataSetChange };

class TDataSource;

class TDataSet : public TComponent {
public:
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;

  bool Active() const { return FState != TDataSetState::dsInactive; }
  void SetActive(bool Value);
  void Open() { SetActive(true); }
  // Drops an unposted edit or insert.
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  // At the first record after First or a Prior that could go no further;
  // Eof likewise at the last. Both hold on an empty set.
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  // Posted records (an unposted insert does not count).
  int RecordCount() const;
  // The current record's index from 0 (-1 on an empty set).
  int RecNo() const { return FCursor; }
  bool IsEmpty() const { return FState != TDataSetState::dsInsert && RecordCount() == 0; }
  virtual bool CanModify() const { return Active() && !FReadOnly; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }

  // Moving posts a pending edit or insert first.
  void First();
  void Prior();
  void Next();
  void Last();
  // A new record before the current one (Insert) or after the last (Append).
  void Insert();
  void Append();
  // In insert state this drops the new record.
  void Delete();
  // On an empty set this inserts.
  void Edit();
  void Post();
  void Cancel();
  void Refresh();

  // The data sources bound to this set (maintained by TDataSource).
  void AddDataSource(TDataSource* Source);
  void RemoveDataSource(TDataSource* Source);

protected:
  // The storage of a concrete set.
  virtual int InternalRecordCount() const = 0;
  // Fills the edit buffer from a record, or empties it for a new one.
  virtual void InternalEdit(int Index) = 0;
  virtual void InternalInitRecord() = 0;
  // Writes the buffer to the record at Index, inserted there when Inserting.
  virtual void InternalPost(int Index, bool Inserting) = 0;
  virtual void InternalDelete(int Index) = 0;
  virtual void InternalRefresh() {}

  void CheckActive() const;
  void CheckEditing() const;
  void DataEvent(TDataEvent Event);

private:
  bool CheckBrowseMode();
  void CheckCanModify() const;
  void BeginInsert(int Index);
  bool SetState(TDataSetState Value);
  void MoveTo(int Index, bool AtBof, bool AtEof);

  TDataSetState FState = TDataSetState::dsInactive;
  int FCursor = -1;
  int FInsertAt = -1;
  bool FBof = true;
  bool FEof = true;
  bool FReadOnly = false;
  std::vector<TDataSource*> FDataSources;  // raw: both ways: with each source's DataSet
};

class TDataLink;

// Binds data-aware controls (through their links) to a data set. A form
// holds one by name; its data set is written by name and bound after the
// form is read.
class TDataSource : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  // A disabled source shows its links an inactive set.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // The data set's state; dsInactive without a set or while disabled.
  TDataSetState State() const;

  void AddDataLink(TDataLink* Link);
  void RemoveDataLink(TDataLink* Link);
  // Passes a data set's notification on to every link.
  void DataEvent(TDataEvent Event);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TDataSet* FDataSet = nullptr;  // raw: both ways: with the set's sources, as the links are
  bool FEnabled = true;
  std::vector<TDataLink*> FDataLinks;
};

// A control's tie to a data source. A descendant overrides the notifications
// it cares about; a notification may free the link with the control that
// owns it (an object, so that its source and its own notices can tell).
class TDataLink : public TObject {
public:
  TDataLink() = default;
  ~TDataLink() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
  // The source is enabled and its set open.
  bool Active() const { return FActive; }
  // The set is in edit or insert state.
  bool Editing() const { return FEditing; }

  void DataEvent(TDataEvent Event);

protected:
  virtual void ActiveChanged() {}
  virtual void EditingChanged() {}
  virtual void DataSetChanged() {}

private:
  void UpdateState();
  TDataSetState SourceState() const;

  TDataSource* FDataSource = nullptr;  // raw: both ways: with the source's links
  bool FActive = false;
  bool FEditing = false;
};

// A data set of text values held in memory. A form can hold one for its
// data sources to name; its records are filled in code.
class TMemoryDataSet : public TDataSet {
  VORNAXIS_CLASS_INFO

public:
  explicit TMemoryDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

  // The records (changing them while the set is open needs a Refresh).
  std::vector<String>& Records() { return FRecords; }
  // The current record's value (the one being edited in edit or insert state).
  String Value() const;
  // Only in edit or insert state.
  void SetValue(const String& Value);

protected:
  int InternalRecordCount() const override { return static_cast<int>(FRecords.size()); }
  void InternalEdit(int Index) override { FBuffer = FRecords[Index]; }
  void InternalInitRecord() override { FBuffer.clear(); }
  void InternalPost(int Index, bool Inserting) override;
  void InternalDelete(int Index) override { FRecords.erase(FRecords.begin() + Index); }

private:
  std::vector<String> FRecords;
  String FBuffer;
};
