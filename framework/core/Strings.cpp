/*
 * TStrings gives a list of strings, each with an attached object pointer, its shared operations:
 * name=value lookup, splitting and joining of text and delimited text, loading and saving, and
 * component streaming. It builds all of them on primitives it calls but does not define here, such
 * as Count, Strings, Insert, Delete and Clear. TStringList supplies those over a vector of text
 * and object pairs, which it can keep sorted and search by halving, and whose objects it can own
 * and delete. Each TStringList change passes through Changing and Changed, which fire the handlers
 * only while UpdateCount() is zero. BeginUpdate and EndUpdate nest through FUpdateCount and call
 * SetUpdateState only at the outermost level.
 */
#include "framework/core/Strings.h"

#include <algorithm>

#include "framework/core/Reader.h"
#include "framework/core/SafeWrite.h"
#include "framework/core/Streams.h"
#include "framework/core/Writer.h"

// ---------------------------------------------------------------------------
// TStrings

void TStrings::Error(const String& Message, int Data) const { throw EStringListError(Format(Message, {Data})); }

// Replaces the line by deleting it and inserting the new text at the same index, carrying over the
// object read beforehand.
void TStrings::SetStrings(int Index, const String& Value) {
  TObject* object = Objects(Index);
  Delete(Index);
  InsertObject(Index, Value, object);
}

// The base list holds no objects: every object reads as null and setting one is ignored.
TObject* TStrings::Objects(int) const { return nullptr; }

void TStrings::SetObjects(int, TObject*) {}

int TStrings::Add(const String& S) {
  const int index = Count();
  Insert(index, S);
  return index;
}

// Uses the index Add answers, so in a sorted list the object lands beside its string; under
// dupIgnore that is the existing item, whose object is overwritten.
int TStrings::AddObject(const String& S, TObject* AObject) {
  const int index = Add(S);
  SetObjects(index, AObject);
  return index;
}

void TStrings::InsertObject(int Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  SetObjects(Index, AObject);
}

void TStrings::AddStrings(const TStrings* Strings) {
  BeginUpdate();
  for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Strings(i), Strings->Objects(i));
  EndUpdate();
}

void TStrings::Exchange(int Index1, int Index2) {
  BeginUpdate();
  const String text1 = Strings(Index1);
  TObject* object1 = Objects(Index1);
  SetStrings(Index1, Strings(Index2));
  SetObjects(Index1, Objects(Index2));
  SetStrings(Index2, text1);
  SetObjects(Index2, object1);
  EndUpdate();
}

// NewIndex counts positions after the removal: in a,b,c, Move(0,2) deletes a to give b,c, then
// inserts at 2 to give b,c,a.
void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  BeginUpdate();
  const String text = Strings(CurIndex);
  TObject* object = Objects(CurIndex);
  Delete(CurIndex);
  InsertObject(NewIndex, text, object);
  EndUpdate();
}

// TStringList overrides this to switch between CompareStr and CompareText by its case setting.
int TStrings::CompareStrings(const String& S1, const String& S2) const { return CompareText(S1, S2); }

int TStrings::IndexOf(const String& S) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Strings(i), S) == 0) return i;
  return -1;
}

// Splits at the first separator only; a line without one never matches, even when the whole line
// equals Name.
int TStrings::IndexOfName(const String& Name) const {
  for (int i = 0; i < Count(); ++i) {
    const String line = Strings(i);
    const auto separator = line.find(FNameValueSeparator);
    if (separator != String::npos && CompareStrings(line.substr(0, separator), Name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == AObject) return i;
  return -1;
}

// Compares the texts byte for byte, ignoring objects and the case setting; DefineProperties relies
// on this to decide whether to write the list.
bool TStrings::Equals(const TStrings* Strings) const {
  if (Count() != Strings->Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (this->Strings(i) != Strings->Strings(i)) return false;
  return true;
}

String TStrings::Names(int Index) const {
  const String line = Strings(Index);
  const auto separator = line.find(FNameValueSeparator);
  return separator == String::npos ? String() : line.substr(0, separator);
}

String TStrings::ValueFromIndex(int Index) const {
  const String line = Strings(Index);
  const auto separator = line.find(FNameValueSeparator);
  // Everything after the first separator is the value: "a=b=c" gives name "a" and value "b=c".
  return separator == String::npos ? String() : line.substr(separator + 1);
}

String TStrings::Values(const String& Name) const {
  const int index = IndexOfName(Name);
  return index < 0 ? String() : ValueFromIndex(index);
}

// An empty Value removes the named line instead of storing "Name="; an unknown name is added
// through Add, so a sorted list places it in order.
void TStrings::SetValues(const String& Name, const String& Value) {
  const int index = IndexOfName(Name);
  if (!Value.empty()) {
    const String line = Name + FNameValueSeparator + Value;
    if (index < 0)
      Add(line);
    else
      SetStrings(index, line);
  } else if (index >= 0) {
    Delete(index);
  }
}

// Every line, the last included, is followed by FLineBreak: "a","b" with "\n" gives "a\nb\n", and
// an empty list gives "".
String TStrings::Text() const {
  String text;
  for (int i = 0; i < Count(); ++i) text += Strings(i) + FLineBreak;
  return text;
}

// Breaks at CR, LF or CRLF; a final break adds no empty line. "a\r\n\r\nb" gives "a","","b", while
// "\n\r" counts as two breaks.
void TStrings::SetText(const String& Value) {
  BeginUpdate();
  Clear();
  size_t start = 0;
  while (start < Value.size()) {
    const size_t end = Value.find_first_of("\r\n", start);
    if (end == String::npos) {
      Add(Value.substr(start));
      break;
    }
    Add(Value.substr(start, end - start));
    start = end + (Value[end] == '\r' && end + 1 < Value.size() && Value[end + 1] == '\n' ? 2 : 1);
  }
  EndUpdate();
}

String TStrings::DelimitedText() const {
  // Two quote characters, so that reading back gives one empty item rather than an empty list.
  if (Count() == 1 && Strings(0).empty()) return String(2, FQuoteChar);
  String result;
  for (int i = 0; i < Count(); ++i) {
    String item = Strings(i);
    const bool needsQuotes = std::any_of(item.begin(), item.end(), [&](char c) {
      // An item is quoted when it holds the quote, the delimiter or, unless strict, any byte up to
      // space; inner quotes are doubled, so say "hi" becomes "say ""hi""".
      return c == FQuoteChar || c == FDelimiter || (!FStrictDelimiter && static_cast<unsigned char>(c) <= ' ');
    });
    if (needsQuotes) {
      String quoted(1, FQuoteChar);
      for (char c : item) {
        quoted += c;
        if (c == FQuoteChar) quoted += c;
      }
      item = quoted + FQuoteChar;
    }
    if (i > 0) result += FDelimiter;
    result += item;
  }
  return result;
}

void TStrings::SetDelimitedText(const String& Value) {
  // Blanks, skipped around items when not strict, are bytes 1 to 32.
  auto isBlank = [&](size_t i) {
    return !FStrictDelimiter && i < Value.size() && static_cast<unsigned char>(Value[i]) >= 1 &&
           static_cast<unsigned char>(Value[i]) <= ' ';
  };
  BeginUpdate();
  Clear();
  size_t i = 0;
  while (isBlank(i)) ++i;
  while (i < Value.size()) {
    String item;
    if (Value[i] == FQuoteChar) {
      // A quoted item: a doubled quote stands for one; a missing closing
      // quote takes the rest of the text.
      ++i;
      while (i < Value.size()) {
        if (Value[i] == FQuoteChar) {
          if (i + 1 < Value.size() && Value[i + 1] == FQuoteChar) {
            item += FQuoteChar;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += Value[i++];
      }
    } else {
      const size_t start = i;
      // When not strict, an unquoted item also ends at a blank, so "a b" reads as two items "a"
      // and "b".
      while (i < Value.size() && Value[i] != FDelimiter &&
             (FStrictDelimiter || static_cast<unsigned char>(Value[i]) > ' '))
        ++i;
      item = Value.substr(start, i - start);
    }
    Add(item);
    while (isBlank(i)) ++i;
    if (i < Value.size() && Value[i] == FDelimiter) {
      // A delimiter that is the text's last byte still ends an item, so "a," reads as "a" and "",
      // matching what DelimitedText writes for that list.
      if (i + 1 == Value.size()) Add(String());
      ++i;
      while (isBlank(i)) ++i;
    }
  }
  EndUpdate();
}

String TStrings::CommaText() const {
  // Only the delimiter and quote are set on the copy; the strict flag and other settings are the
  // new list's own, not this list's.
  TStringList copy;
  copy.SetDelimiter(',');
  copy.SetQuoteChar('"');
  copy.AddStrings(this);
  return copy.DelimitedText();
}

void TStrings::SetCommaText(const String& Value) {
  const char delimiter = FDelimiter, quote = FQuoteChar;
  FDelimiter = ',';
  FQuoteChar = '"';
  SetDelimitedText(Value);
  FDelimiter = delimiter;
  FQuoteChar = quote;
}

void TStrings::LoadFromFile(const String& FileName, std::int64_t MaxBytes) {
  const String bytes = ReadFileBytes(FileName, MaxBytes);
  // Splitting runs inside ReadIntoMemory so that memory running out while the lines are built
  // raises EFOpenError rather than std::bad_alloc.
  ReadIntoMemory(FileName, [&] { SetText(bytes); });
}

void TStrings::LoadFromStream(TStream* Stream) {
  // Reads from the stream's current position to its end; it does not rewind first.
  SetText(Stream->ReadString(Stream->Size() - Stream->Position()));
}

void TStrings::SaveToFile(const String& FileName) const { WriteFileAtomically(FileName, Text()); }

void TStrings::SaveToStream(TStream* Stream) const { Stream->WriteString(Text()); }

void TStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // An EndUpdate with no open update is ignored, so the count never goes below zero.
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TStrings*>(Source);
  if (!source) {
    TPersistent::AssignFrom(Source);
    return;
  }
  BeginUpdate();
  Clear();
  FDelimiter = source->FDelimiter;
  FQuoteChar = source->FQuoteChar;
  FNameValueSeparator = source->FNameValueSeparator;
  FStrictDelimiter = source->FStrictDelimiter;
  FLineBreak = source->FLineBreak;
  // Object pointers are added as they are; the objects themselves are not duplicated.
  AddStrings(source);
  EndUpdate();
}

void TStrings::DefineProperties(TFiler* Filer) {
  const auto* ancestor = dynamic_cast<const TStrings*>(Filer->Ancestor());
  const auto read = [this](TReader* Reader) {
    Reader->ReadListBegin();
    BeginUpdate();
    try {
      Clear();
      while (!Reader->EndOfList()) Add(Reader->ReadString());
    } catch (...) {
      // Closes the update before rethrowing so the update count stays balanced after a bad stream.
      EndUpdate();
      throw;
    }
    EndUpdate();
    Reader->ReadListEnd();
  };
  const auto write = [this](TWriter* Writer) {
    Writer->WriteListBegin();
    for (int i = 0; i < Count(); ++i) Writer->WriteString(Strings(i));
    Writer->WriteListEnd();
  };
  // Written only when it differs from the ancestor's list or, with no ancestor, when the list is
  // not empty.
  Filer->DefineProperty("Strings", read, write, ancestor ? !Equals(ancestor) : Count() > 0);
}

// ---------------------------------------------------------------------------
// TStringList

TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
  if (FOwnsObjects)
    for (Item& item : FList) delete item.object;
}

int TStringList::CheckIndex(int Index) const {
  // Error formats the index into the message and raises EStringListError; the index is returned
  // for use inline.
  if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
  return Index;
}

String TStringList::Strings(int Index) const { return FList[CheckIndex(Index)].text; }

void TStringList::SetStrings(int Index, const String& Value) {
  // Refused on a sorted list, since new text at a fixed index could break the order.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(Index);
  Changing();
  FList[Index].text = Value;
  Changed();
}

TObject* TStringList::Objects(int Index) const { return FList[CheckIndex(Index)].object; }

void TStringList::SetObjects(int Index, TObject* Value) {
  CheckIndex(Index);
  Changing();
  // Setting the same pointer again does not delete it; a different one deletes the old object when
  // the list owns them.
  if (FOwnsObjects && FList[Index].object != Value) delete FList[Index].object;
  FList[Index].object = Value;
  Changed();
}

int TStringList::Add(const String& S) {
  if (!FSorted) {
    InsertItem(Count(), S, nullptr);
    return Count() - 1;
  }
  int index = 0;
  // dupIgnore answers the existing index without inserting, and dupError raises; dupAccept inserts
  // at Find's index, which is before the equal items already present.
  if (Find(S, index)) {
    if (FDuplicates == TDuplicates::dupIgnore) return index;
    if (FDuplicates == TDuplicates::dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, S, nullptr);
  return index;
}

void TStringList::Insert(int Index, const String& S) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
  InsertItem(Index, S, nullptr);
}

void TStringList::InsertItem(int Index, const String& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  TObject* object = FList[Index].object;
  FList.erase(FList.begin() + Index);
  if (FOwnsObjects) delete object;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  std::vector<Item> old;
  old.swap(FList);
  if (FOwnsObjects)
    for (Item& item : old) delete item.object;
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FList[Index1], FList[Index2]);
  Changed();
}

int TStringList::IndexOf(const String& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  int index = 0;
  return Find(S, index) ? index : -1;
}

// Answers the first index whose text is not less than S. In a,c,e, "d" narrows low to 2 and stops
// there; found is false, and 2 is where it belongs. On a match, dupAccept keeps searching left to
// reach the first equal item, while the other modes stop at the match.
bool TStringList::Find(const String& S, int& Index) const {
  int low = 0, high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int compared = CompareStrings(FList[middle].text, S);
    if (compared < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (compared == 0) {
        found = true;
        if (FDuplicates != TDuplicates::dupAccept) low = middle;
      }
    }
  }
  Index = low;
  return found;
}

void TStringList::Sort() {
  CustomSort([](TStringList* list, int a, int b) { return list->CompareStrings(list->FList[a].text, list->FList[b].text); });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (FList.size() < 2) return;
  Changing();
  // Sort positions so that Compare sees the list's indexes, then reorder.
  std::vector<int> order(FList.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Sorts indexes so Compare sees the unchanged list; stable_sort keeps equal items in their
  // former order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(FList.size());
  for (int i : order) sorted.push_back(FList[i]);
  FList.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Sorts before setting the flag; turning sorting off keeps the present order.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  // The order depends on the comparison, so a sorted list is sorted again.
  if (FSorted) Sort();
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
  return FCaseSensitive ? CompareStr(S1, S2) : CompareText(S1, S2);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

void TStringList::Changed() {
  // Inside an update nothing fires here; the outermost EndUpdate reaches this through
  // SetUpdateState.
  if (UpdateCount() == 0 && OnChange) Fire(OnChange, this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) Fire(OnChanging, this);
}
