#pragma once
// Framework-internal: values worked out once per key and kept for the next
// asker, up to a number of keys: past it the cache starts afresh, so that a
// run of ever new keys (a counter's captions, a zoom through font sizes)
// cannot grow it without end. For the painting thread only.

#include "framework/graphics/GraphicsLayer.h"
#include "framework/core/internal/Internals.h"

#include <QHash>

template <class Key, class Value>
class TBoundedCache {
public:
  explicit TBoundedCache(qsizetype Limit) : FLimit(Limit) {}

  // The value kept for Key, else the one Make answers, kept from now on.
  template <class Make>
  const Value& Get(const Key& K, Make&& MakeValue) {
    const auto found = FValues.constFind(K);
    if (found != FValues.cend()) return *found;
    if (FValues.size() >= FLimit) FValues.clear();
    return *FValues.insert(K, MakeValue());
  }

private:
  QHash<Key, Value> FValues;
  qsizetype FLimit;
};
