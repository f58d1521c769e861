#pragma once
// String lists: TStrings, the abstract list of strings with attached objects
// that controls and files share, and TStringList, its in-memory form.

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

class TStream;

class TStrings : public TPersistent {
public:
  // --- what a descendant stores
  virtual int Count() const = 0;
  virtual String Strings(int Index) const = 0;
  virtual void SetStrings(int Index, const String& Value);
  virtual TObject* Objects(int Index) const;
  virtual void SetObjects(int Index, TObject* Value);
  virtual void Insert(int Index, const String& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  // --- built on the above
  String operator[](int Index) const { return Strings(Index); }
  virtual int Add(const String& S);
  int AddObject(const String& S, TObject* AObject);
  void InsertObject(int Index, const String& S, TObject* AObject);
  void AddStrings(const TStrings* Strings);
  void Append(const String& S) { Add(S); }
  virtual void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  virtual int IndexOf(const String& S) const;
  int IndexOfName(const String& Name) const;
  int IndexOfObject(const TObject* AObject) const;
  bool Equals(const TStrings* Strings) const;

  // "Name=Value" lines.
  String Names(int Index) const;
  String ValueFromIndex(int Index) const;
  String Values(const String& Name) const;
  // An empty value deletes the line.
  void SetValues(const String& Name, const String& Value);
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }

  // Every line followed by LineBreak ("\r\n"); setting splits at CR LF, LF or CR.
  // A list whose lines are costly to reach one by one gives its text in one pass.
  virtual String Text() const;
  virtual void SetText(const String& Value);
  const String& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const String& Value) { FLineBreak = Value; }

  String DelimitedText() const;
  void SetDelimitedText(const String& Value);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char Value) { FDelimiter = Value; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char Value) { FQuoteChar = Value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
  // DelimitedText with "," and '"' whatever Delimiter and QuoteChar say.
  String CommaText() const;
  void SetCommaText(const String& Value);

  // Bytes as they are; no encoding is assumed. A file larger than MaxBytes
  // raises EFOpenError and leaves the list as it was; memory that runs out
  // while the lines are made raises EFOpenError too (see ReadFileBytes).
  virtual void LoadFromFile(const String& FileName, std::int64_t MaxBytes);
  virtual void LoadFromStream(TStream* Stream);
  // CR LF after every line, the last included; written atomically.
  virtual void SaveToFile(const String& FileName) const;
  virtual void SaveToStream(TStream* Stream) const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  void AssignFrom(const TPersistent* Source) override;

protected:
  // The lines stream as the list "Strings", when there are any (with an
  // ancestor: when they differ from its lines).
  void DefineProperties(TFiler* Filer) override;
  // Compares two strings as this list's lookups do (without case here).
  virtual int CompareStrings(const String& S1, const String& S2) const;
  // Called when the update count changes between zero and one.
  virtual void SetUpdateState(bool Updating);
  [[noreturn]] void Error(const String& Message, int Data) const;

private:
  char FDelimiter = ',';
  char FQuoteChar = '"';
  char FNameValueSeparator = '=';
  bool FStrictDelimiter = false;
  String FLineBreak = "\r\n";
  int FUpdateCount = 0;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
public:
  TStringList() = default;
  explicit TStringList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
  ~TStringList() override;

  int Count() const override { return static_cast<int>(FList.size()); }
  String Strings(int Index) const override;
  void SetStrings(int Index, const String& Value) override;
  TObject* Objects(int Index) const override;
  void SetObjects(int Index, TObject* Value) override;
  int Add(const String& S) override;
  void Insert(int Index, const String& S) override;
  void Delete(int Index) override;
  void Clear() override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const String& S) const override;

  // Binary search of a sorted list: true when found; Index is where S is or
  // would be inserted.
  bool Find(const String& S, int& Index) const;
  virtual void Sort();
  void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

protected:
  int CompareStrings(const String& S1, const String& S2) const override;
  void SetUpdateState(bool Updating) override;
  virtual void Changed();
  virtual void Changing();

private:
  struct Item {
    String text;
    TObject* object = nullptr;
  };
  void InsertItem(int Index, const String& S, TObject* AObject);
  int CheckIndex(int Index) const;

  std::vector<Item> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = TDuplicates::dupIgnore;
};
