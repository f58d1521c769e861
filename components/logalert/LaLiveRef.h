#pragma once
// The reference to an interface that the log set holds over a call out.
//
// Not every object behind an interface counts references: the items of a
// list that owns them live until the list deletes them, and a handler the
// holder calls (a painting, a caption, a click, a change report) may do
// just that. A counted reference let go afterwards would call into the freed
// object. This one also watches the object that implements the interface:
// once that is gone it reads empty, and letting it go calls nothing. An
// object that counts references is kept by it as by any counted reference.

#include <type_traits>
#include <utility>

#include "framework/core/Classes.h"
#include "framework/core/Interfaces.h"

template <class T>
class TLaLiveRef {
public:
  TLaLiveRef() = default;
  TLaLiveRef(std::nullptr_t) {}  // NOLINT: reads as the counted reference it replaces
  TLaLiveRef(T* Intf) : FIntf(Intf), FWatched(ImplementerOf(Intf) != nullptr), FLife(ImplementerOf(Intf)) {  // NOLINT
    if (Get()) FIntf->_AddRef();
  }
  TLaLiveRef(const TLaLiveRef& Other) : TLaLiveRef(Other.Get()) {}
  TLaLiveRef(TLaLiveRef&& Other) noexcept
      : FIntf(std::exchange(Other.FIntf, nullptr)),
        FWatched(std::exchange(Other.FWatched, false)),
        FLife(std::exchange(Other.FLife, TLiveGuard(nullptr))) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TLaLiveRef(const TLaLiveRef<U>& Other) : TLaLiveRef(static_cast<T*>(Other.Get())) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TLaLiveRef(const TInterfaceRef<U>& Other) : TLaLiveRef(static_cast<T*>(Other.Get())) {}  // NOLINT
  ~TLaLiveRef() { Reset(); }

  TLaLiveRef& operator=(TLaLiveRef Other) noexcept {
    std::swap(FIntf, Other.FIntf);
    std::swap(FWatched, Other.FWatched);
    std::swap(FLife, Other.FLife);
    return *this;
  }

  // The interface while its object lives, else null.
  T* Get() const { return Live() ? FIntf : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator TInterfaceRef<T>() const { return TInterfaceRef<T>(Get()); }  // NOLINT: for callers that keep it
  // Drops the reference; one whose object is gone is forgotten unreleased.
  void Reset() {
    T* old = std::exchange(FIntf, nullptr);
    const bool live = Live();
    FWatched = false;
    FLife = TLiveGuard(nullptr);
    if (old && live) old->_Release();
  }

  friend bool operator==(const TLaLiveRef& a, const TLaLiveRef& b) { return a.Get() == b.Get(); }
  friend bool operator==(const TLaLiveRef& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const TLaLiveRef& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
  // The object behind the interface, when it is one of ours; an interface
  // implemented elsewhere is held as a counted reference only.
  static const TObject* ImplementerOf(T* Intf) { return Intf ? dynamic_cast<const TObject*>(Intf) : nullptr; }
  bool Live() const { return !FWatched || FLife; }

  T* FIntf = nullptr;
  bool FWatched = false;
  TLiveGuard FLife{nullptr};
};

// The interface T of Source, held as a live reference.
template <class T, class S>
TLaLiveRef<T> LiveSupports(S* Source) {
  void* found = nullptr;
  if (Source == nullptr || Source->QueryInterface(T::IID, &found) != S_OK) return {};
  return TLaLiveRef<T>(static_cast<T*>(found));
}

template <class T, class S>
TLaLiveRef<T> LiveSupports(const TLaLiveRef<S>& Source) {
  return LiveSupports<T>(Source.Get());
}

template <class T, class S>
TLaLiveRef<T> LiveSupports(const TInterfaceRef<S>& Source) {
  return LiveSupports<T>(Source.Get());
}

// What a live reference answers is held as live as the reference.
template <class T, class S>
TLaLiveRef<T> Supports(const TLaLiveRef<S>& Source) {
  return LiveSupports<T>(Source.Get());
}
