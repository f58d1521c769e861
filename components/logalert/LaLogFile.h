#pragma once
// The log file: records kept in memory and mirrored whole into a text file,
// one line per record: "[" Time "]" Title (">" doubled) ">" Description CR LF.

#include <cstdint>

#include "components/logalert/LaComponentBase.h"

class TStream;

class TLaLogRecord : public TObject {
public:
  TLaLogRecord(String ATime, String ATitle, String ADescription)
      : Time(std::move(ATime)), Title(std::move(ATitle)), Description(std::move(ADescription)) {}
  String Time;
  String Title;
  String Description;
  // The record's line in the file, CR LF included.
  String LogLine() const;
};

class TLaLogRecordList : public TObjectList<TLaLogRecord> {};

// What records take in the file: its bytes and lines.
struct TLogFootprint {
  std::int64_t Bytes = 0;
  std::int64_t Lines = 0;
  TLogFootprint& operator+=(const TLogFootprint& Other) {
    Bytes += Other.Bytes;
    Lines += Other.Lines;
    return *this;
  }
  TLogFootprint& operator-=(const TLogFootprint& Other) {
    Bytes -= Other.Bytes;
    Lines -= Other.Lines;
    return *this;
  }
};

class TLaLogFile : public TLaComponent {
  VORNAXIS_CLASS_INFO

public:
  // The most lines a log file is read with: a file of more raises "File too
  // large", as one of more bytes than ReadBound::Log does. The log keeps its
  // records within both, dropping the oldest, so what it saves loads back.
  static const std::int64_t MaxLines;

  explicit TLaLogFile(TComponent* AOwner);
  // Saves once more when AutoSave is on; a failure to save is swallowed here,
  // since nothing can report it any more.
  ~TLaLogFile() override;

  void Add(const String& Time, const String& Title, const String& Description);
  void Clear();
  void Delete(int Index);
  int Count() const { return FRecords.Count(); }
  const TLaLogRecord* Records(int Index) const { return FRecords.Items(Index); }

  void SaveToFile(const String& FileName) const;
  void SaveToStream(TStream* Stream) const;
  // Raises EFOpenError when the file cannot be read, or holds more than a
  // log is read with (ReadBound::Log or MaxLines: "File too large").
  void LoadFromFile(const String& FileName);
  void LoadFromStream(TStream* Stream);

  const String& FileName() const { return FFileName; }
  // Loads the file when it exists; otherwise the records stay as they are.
  void SetFileName(const String& Value);
  bool Active() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  bool AutoSave() const { return FAutoSave; }
  // Switches on only while FileName is set.
  void SetAutoSave(bool Value);
  std::uint32_t SizeLimit() const { return FSizeLimit; }
  void SetSizeLimit(std::uint32_t Value) { FSizeLimit = Value; }

  // Stored for a log viewer; nothing here fires them.
  TNotifyEvent OnClose;
  TNotifyEvent OnShow;

protected:
  void DoAutoSave();
  void ApplySizeLimit();
  // Drops the oldest records until the rest fits what a log is read with
  // (ReadBound::Log bytes, MaxLines lines), so what it saves loads back.
  void KeepWithinReadBound();

private:
  String Lines() const;
  void AddRecord(TLaLogRecord* Record);

  TLaLogRecordList FRecords;
  // What the records take in the file.
  TLogFootprint FHeld;
  String FFileName;
  bool FActive = true;
  bool FAutoSave = false;
  std::uint32_t FSizeLimit = 0;
};
