#pragma once
// The owned parts an object hands out to its callers.

#include <functional>
#include <memory>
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
  // Makes the part on its first read, and again whenever it is read after
  // it was freed: for a part some holders never need.
  void MakeOnRead(std::function<T*()> Make) { FMake = std::move(Make); }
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

// A part its holder may have or not, and may replace: the holder owns the one
// it holds, but a caller that got it by the getter may free it, which leaves
// the holder without one (null) rather than reading or freeing it again.
template <typename T>
class TOptionalPart {
public:
  TOptionalPart() = default;
  TOptionalPart(const TOptionalPart&) = delete;
  TOptionalPart& operator=(const TOptionalPart&) = delete;
  ~TOptionalPart() { delete Get(); }
  T* Get() const { return FPart.Get(); }
  operator T*() const { return Get(); }  // NOLINT: reads as the pointer it replaces
  T* operator->() const { return Get(); }
  // Holds Value and then frees the part held before: that part's freeing may
  // call out, and what it reaches finds the holder with its new part.
  void Reset(std::unique_ptr<T> Value = nullptr) {
    T* old = Get();
    FPart = Value.release();
    if (old != Get()) delete old;
  }

private:
  TWeakRef<T> FPart;
};
