#pragma once
// A string list with hashed look-up of its texts (IndexOf) and of the names
// of its "name=value" lines (IndexOfName), so that finding one of many
// thousand entry names costs constant time on average.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/Strings.h"

// Buckets of (key, value) chains. Keys are compared byte for byte; the
// newest of equal keys is found first. The bucket count never changes.
class TZAStringHash {
public:
  explicit TZAStringHash(int BucketCount);
  int BucketCount() const { return static_cast<int>(FBuckets.size()); }
  void Add(const String& Key, int Value);
  void Remove(const String& Key);
  // -1 when the key is absent.
  int ValueOf(const String& Key) const;
  void Clear();

  // (h rotated left by 2 bits) XOR byte, over the key's bytes from 0.
  static std::uint32_t HashOf(const String& Key);

private:
  struct THashItem {
    String Key;
    int Value;
  };
  std::vector<THashItem>& BucketOf(const String& Key);
  const std::vector<THashItem>& BucketOf(const String& Key) const;

  std::vector<std::vector<THashItem>> FBuckets;
};

class TZAHashedStringList : public TStringList {
public:
  TZAHashedStringList() = default;
  int Add(const String& S) override;
  // Replaces the text at Index, keeping the value index current.
  void ReplaceAt(int Index, const String& S);
  int IndexOf(const String& S) const override;
  // The line whose text before the first "=" is Name, -1 when none.
  int IndexOfName(const String& Name) const;
  void Clear() override;

  // How many buckets the value index has now (0 while it does not exist).
  int ValueBucketCount() const { return FValueIndex ? FValueIndex->BucketCount() : 0; }

protected:
  // Every change that is not kept up to date in place makes the indexes stale.
  void Changing() override;

private:
  String KeyOf(const String& Text) const;
  void RebuildValueIndex() const;
  void RebuildNameIndex() const;

  mutable std::unique_ptr<TZAStringHash> FValueIndex;
  mutable std::unique_ptr<TZAStringHash> FNameIndex;
  mutable bool FValueIndexValid = false;
  mutable bool FNameIndexValid = false;
  // The case rule each index was built with.
  mutable bool FValueIndexCase = false;
  mutable bool FNameIndexCase = false;
  bool FKeepValueIndex = false;
};
