#pragma once
// A list of objects its holder does not own.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

// An ordered list of links to objects held elsewhere: an object that is
// freed (a component as soon as its freeing starts) drops out of the list by
// itself, whoever freed it and whether or not it was taken out, so no walk,
// count or look-up reaches freed memory. A walk that calls out goes over
// the objects living when it starts (ForEach), leaving out those freed on
// the way.
template <typename T>
class TWeakList {
public:
  void Add(T* Object) {
    DropGone();
    FItems.emplace_back(Object);
  }
  // Puts Object at Index among the living ones (at the end past them).
  void Insert(std::size_t Index, T* Object) {
    DropGone();
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(std::min(Index, FItems.size())), TWeakRef<T>(Object));
  }
  // Takes out every link set to Object, gone or not; false when none was.
  bool Remove(const TObject* Object) {
    const auto named = [Object](const TWeakRef<T>& Item) { return Item.Names(Object); };
    return std::erase_if(FItems, named) > 0;
  }
  // Whether Object is listed and lives.
  bool Contains(const TObject* Object) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [Object](const TWeakRef<T>& Item) { return Item.Get() && Item.Names(Object); });
  }
  // The living objects, in the list's order.
  std::vector<T*> Living() const {
    std::vector<T*> living;
    living.reserve(FItems.size());
    for (const TWeakRef<T>& item : FItems)
      if (T* object = item.Get()) living.push_back(object);
    return living;
  }
  std::size_t Count() const {
    return static_cast<std::size_t>(std::count_if(FItems.begin(), FItems.end(), [](const TWeakRef<T>& Item) { return Item.Get(); }));
  }
  bool Empty() const {
    return std::none_of(FItems.begin(), FItems.end(), [](const TWeakRef<T>& Item) { return Item.Get(); });
  }
  // Calls Call for each object living when the walk starts that still lives
  // when its turn comes; with a Holder, stops once the holder is gone.
  template <typename F>
  void ForEach(F Call, const TObject* Holder = nullptr) const {
    ForEachLiving(Living(), Call, Holder);
  }
  void Clear() { FItems.clear(); }

private:
  void DropGone() {
    std::erase_if(FItems, [](const TWeakRef<T>& Item) { return !Item.Get(); });
  }

  std::vector<TWeakRef<T>> FItems;
};
