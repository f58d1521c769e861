#pragma once
// The archive engine's own failures: a numeric code, the index of its text in
// a fixed message table, and a message built from the table, the archiver's
// component name and the code.

#include <initializer_list>

#include "framework/core/Classes.h"

// Codes the engine raises (the full table, including codes nothing raises,
// lives in ZAException.cpp).
namespace zaerr {
constexpr int IndexSet = 1;
constexpr int IndexGet = 2;
constexpr int IndexRef = 3;
constexpr int IndexDelete = 4;
constexpr int InvalidCompressionMode = 5;
constexpr int IndexCommitOld = 7;
constexpr int BadSizeOrCrc = 8;
constexpr int BlankNameAuto = 9;
constexpr int BlankNameOpen = 10;
constexpr int ArchiveNotFound = 12;
constexpr int NotOpen = 13;
constexpr int ExtractIndex = 16;
constexpr int CannotCreateFile = 19;
constexpr int CannotCreateDir = 20;
constexpr int DeleteIndex = 21;
constexpr int DeleteOutsideUpdate = 22;
constexpr int UpdateIndex = 24;
constexpr int UpdateOutsideUpdate = 25;
constexpr int UpdatePending = 26;
constexpr int CannotDeleteFile = 27;
constexpr int InMemoryCreateOnly = 28;
constexpr int BlankNameInMemory = 29;
constexpr int ReadOnlyArchive = 32;
constexpr int CannotOpenFile = 33;
constexpr int ShortSource = 34;
constexpr int InvalidArchive = 35;
constexpr int Zip64RecordMissing = 40;
constexpr int Zip64DisabledAfter = 41;
constexpr int Zip64DisabledBefore = 43;
constexpr int SpannedNeedsRepair = 44;
constexpr int VolumeCancelled = 45;
constexpr int WriteError = 46;
constexpr int StubTooLarge = 47;
constexpr int DamagedNoEndRecord = 48;
constexpr int SpannedChange = 52;
constexpr int Deflate64 = 55;
constexpr int DamagedSizes = 57;
constexpr int HashSet = 58;
constexpr int HashRename = 59;
constexpr int CannotDeleteFolder = 60;
constexpr int NameTooLong = 61;
constexpr int MultipleTransactions = 62;
}  // namespace zaerr

class EZAException : public Exception {
public:
  // The table text as it stands (placeholders left unfilled).
  EZAException(int Code, const TComponent* Archiver = nullptr);
  // The table text formatted with Args first.
  EZAException(int Code, const TComponent* Archiver, std::initializer_list<TVarRec> Args);

  static EZAException Create(int Code, const TComponent* Archiver = nullptr) { return EZAException(Code, Archiver); }
  static EZAException CreateFmt(int Code, const TComponent* Archiver, std::initializer_list<TVarRec> Args) {
    return EZAException(Code, Archiver, Args);
  }

  // The message index of the code.
  int ErrorCode() const { return FErrorCode; }
  // The code the raiser gave.
  int NativeError() const { return FNativeError; }

private:
  void Build(const String& text, const TComponent* archiver);

  int FErrorCode = 0;
  int FNativeError = 0;
};

// The message index for a code: the first pair of the code table with that
// code, else 0.
int ZAMessageIndexOf(int Code);
// The table text at a message index ("" for an empty or unknown slot).
String ZAMessageText(int Index);
