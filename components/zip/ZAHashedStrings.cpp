/*
 * Gives a string list two lazily built hash indexes, one over whole lines and one over the text
 * before "=". Both are keyed by the upper-cased text when the list ignores case. Changing marks
 * both indexes stale. Add and ReplaceAt hold a scoped guard over FKeepValueIndex around the
 * base-class call, so that Changing run during that call leaves the value index valid, and they
 * then patch the index themselves. IndexOf and IndexOfName rebuild an index that is missing, stale
 * or built under another case rule before looking up.
 */
#include "components/zip/ZAHashedStrings.h"

#include <algorithm>

#include "components/zip/ZACollation.h"

namespace {

// A rebuilt value index has at least this many buckets, and otherwise one per line.
constexpr int kMinValueBuckets = 1000;
constexpr int kNameBuckets = 256;
// The average number of lines per bucket allowed before Add drops the value index.
constexpr int kMaxLoad = 5;

// Tells Changing that the change in progress keeps the value index current.
class TKeepValueIndex {
public:
  // The destructor clears the flag even if the base-class call throws, so a failed change never
  // leaves later changes keeping a stale index.
  TKeepValueIndex(bool& flag, bool keep) : FFlag(flag) { FFlag = keep; }
  ~TKeepValueIndex() { FFlag = false; }

private:
  bool& FFlag;
};

}  // namespace

// Clamped to at least one bucket, so the modulo in BucketOf never divides by zero.
TZAStringHash::TZAStringHash(int BucketCount) : FBuckets(std::max(BucketCount, 1)) {}

std::uint32_t TZAStringHash::HashOf(const String& Key) {
  std::uint32_t h = 0;
  // For "AB": h becomes 0x41, then (0x41 << 2) XOR 0x42 = 0x146.
  for (char c : Key) h = ((h << 2) | (h >> 30)) ^ static_cast<unsigned char>(c);
  return h;
}

std::vector<TZAStringHash::THashItem>& TZAStringHash::BucketOf(const String& Key) {
  return FBuckets[HashOf(Key) % FBuckets.size()];
}

const std::vector<TZAStringHash::THashItem>& TZAStringHash::BucketOf(const String& Key) const {
  return FBuckets[HashOf(Key) % FBuckets.size()];
}

void TZAStringHash::Add(const String& Key, int Value) { BucketOf(Key).push_back({Key, Value}); }

// Scans from the newest item and removes only the newest equal key. std::next(it).base() is the
// forward iterator to that same item. An absent key changes nothing.
void TZAStringHash::Remove(const String& Key) {
  auto& bucket = BucketOf(Key);
  for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
    if (it->Key == Key) {
      bucket.erase(std::next(it).base());
      return;
    }
  }
}

// Searching newest first lets a later Add shadow an earlier equal key.
int TZAStringHash::ValueOf(const String& Key) const {
  const auto& bucket = BucketOf(Key);
  for (auto it = bucket.rbegin(); it != bucket.rend(); ++it)
    if (it->Key == Key) return it->Value;
  return -1;
}

void TZAStringHash::Clear() {
  for (auto& bucket : FBuckets) bucket.clear();
}

String TZAHashedStringList::KeyOf(const String& Text) const { return CaseSensitive() ? Text : ZAUpperCase(Text); }

void TZAHashedStringList::Changing() {
  if (!FKeepValueIndex) FValueIndexValid = false;
  // The name index is never patched in place, so every change makes it stale.
  FNameIndexValid = false;
  TStringList::Changing();
}

int TZAHashedStringList::Add(const String& S) {
  // Patching in place needs an index that is valid under the current case rule, and the list must
  // not be Sorted. In any other case the guard leaves the flag false, Changing invalidates the
  // index, and the next look-up rebuilds it.
  const bool keep = FValueIndex && FValueIndexValid && FValueIndexCase == CaseSensitive() && !Sorted();
  int index;
  {
    TKeepValueIndex guard(FKeepValueIndex, keep);
    index = TStringList::Add(S);
  }
  if (keep) {
    FValueIndex->Add(KeyOf(S), index);
    // Too crowded: dropped now and rebuilt larger by the next look-up.
    if (Count() > kMaxLoad * FValueIndex->BucketCount()) {
      FValueIndex.reset();
      FValueIndexValid = false;
    }
  }
  return index;
}

void TZAHashedStringList::ReplaceAt(int Index, const String& S) {
  const bool keep = FValueIndex && FValueIndexValid && FValueIndexCase == CaseSensitive();
  // The old text is copied before the replacement so that its key can still be removed afterwards.
  const String old = Strings(Index);
  {
    TKeepValueIndex guard(FKeepValueIndex, keep);
    SetStrings(Index, S);
  }
  if (keep) {
    FValueIndex->Remove(KeyOf(old));
    FValueIndex->Add(KeyOf(S), Index);
  }
}

void TZAHashedStringList::Clear() {
  TStringList::Clear();
  // An emptied index matches the empty list, so it stays valid under the current case rule without
  // a rebuild.
  if (FValueIndex) FValueIndex->Clear();
  FValueIndexValid = true;
  FValueIndexCase = CaseSensitive();
}

void TZAHashedStringList::RebuildValueIndex() const {
  const int buckets = std::max(Count(), kMinValueBuckets);
  if (!FValueIndex || FValueIndex->BucketCount() < buckets)
    FValueIndex = std::make_unique<TZAStringHash>(buckets);
  else
    FValueIndex->Clear();
  // Added from the end so that, among equal keys, the first line wins.
  for (int i = Count() - 1; i >= 0; --i) FValueIndex->Add(KeyOf(Strings(i)), i);
  FValueIndexValid = true;
  FValueIndexCase = CaseSensitive();
}

void TZAHashedStringList::RebuildNameIndex() const {
  if (!FNameIndex)
    FNameIndex = std::make_unique<TZAStringHash>(kNameBuckets);
  else
    FNameIndex->Clear();
  // Lines without "=" are left out. Adding from the end makes the first line with a given name
  // win, as in the value index.
  for (int i = Count() - 1; i >= 0; --i) {
    const String text = Strings(i);
    const size_t equals = text.find('=');
    if (equals != String::npos) FNameIndex->Add(KeyOf(text.substr(0, equals)), i);
  }
  FNameIndexValid = true;
  FNameIndexCase = CaseSensitive();
}

int TZAHashedStringList::IndexOf(const String& S) const {
  // Rebuilding when the case rule differs matters because keys built under the other rule would be
  // upper-cased wrongly.
  if (!FValueIndex || !FValueIndexValid || FValueIndexCase != CaseSensitive()) RebuildValueIndex();
  return FValueIndex->ValueOf(KeyOf(S));
}

int TZAHashedStringList::IndexOfName(const String& Name) const {
  if (!FNameIndex || !FNameIndexValid || FNameIndexCase != CaseSensitive()) RebuildNameIndex();
  return FNameIndex->ValueOf(KeyOf(Name));
}
