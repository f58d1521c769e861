#pragma once
// The owned parts an object hands out to its callers.

#include <functional>
#include <utility>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"

// A part an object makes and owns but hands out to its callers by a getter,
// who may free it: read after that, it is made again by Make, so neither the
// holder nor a caller ever reaches freed memory or finds the part missing.
// Held answers the part without making it (null once freed), for a holder
// that is going away.
template <typename T>
class TOwnedPart {
public:
  TOwnedPart() = default;
  TOwnedPart(const TOwnedPart&) = delete;
  TOwnedPart& operator=(const TOwnedPart&) = delete;
  // Makes the part now, and again whenever it is read after it was freed.
  void MakeWith(std::function<T*()> Make) {
    FMake = std::move(Make);
    FPart = FMake();
  }
  T* Get() const {
    if (!FPart && FMake) FPart = FMake();
    return FPart.Get();
  }
  operator T*() const { return Get(); }  // NOLINT: reads as the pointer it replaces
  T* operator->() const { return Get(); }
  T* Held() const { return FPart.Get(); }

private:
  std::function<T*()> FMake;
  mutable TWeakRef<T> FPart;
};

// A part only its holder frees, as a member owning it outright would: freed
// with the holder, unless a caller freed it first. Make is the part's whole
// setup (its change hooks into the holder too), as it runs again for a part
// made anew.
template <typename T>
class TSolePart : public TOwnedPart<T> {
public:
  TSolePart() = default;
  explicit TSolePart(std::function<T*()> Make) { this->MakeWith(std::move(Make)); }
  ~TSolePart() { delete this->Held(); }
};
