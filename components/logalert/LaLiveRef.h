#pragma once
// The reference to an interface that the log set holds over a call out.
//
// Not every object behind an interface counts references: the items of a
// list that owns them live until the list deletes them, and a handler the
// holder calls (a painting, a caption, a click, a change report) may do
// just that. A counted reference let go afterwards would call into the freed
// object. This one also watches the object that implements the interface:
// once that is gone it reads empty, and letting it go calls nothing. An
// object that counts references is kept by it as by any counted reference,
// unless it belongs to a holder that frees it regardless of references (a
// component, an item of a list that owns its items): that one is watched
// only. Every link of the set from one of its objects to another is one.

#include <type_traits>
#include <utility>

#include "framework/core/Classes.h"
#include "framework/core/Interfaces.h"

template <class T>
class TLaLiveRef {
public:
  TLaLiveRef() = default;
  TLaLiveRef(std::nullptr_t) {}  // NOLINT: reads as the counted reference it replaces
  // Counts the object, unless it is a component: its owner frees it,
  // whatever holds it.
  TLaLiveRef(T* Intf) : TLaLiveRef(Intf, !IsComponent(Intf)) {}  // NOLINT
  // Counted false: the object belongs to another holder (an item to the list
  // that owns it, a list to the item below which it hangs): the reference
  // watches it and never keeps it. An object it cannot watch is counted.
  TLaLiveRef(T* Intf, bool Counted)
      : FIntf(Intf), FWatched(ImplementerOf(Intf) != nullptr), FCounted(Counted || !FWatched), FLife(ImplementerOf(Intf)) {
    if (FCounted && Get()) FIntf->_AddRef();
  }
  TLaLiveRef(const TLaLiveRef& Other) : TLaLiveRef(Other.Get(), Other.FCounted) {}
  TLaLiveRef(TLaLiveRef&& Other) noexcept
      : FIntf(std::exchange(Other.FIntf, nullptr)),
        FWatched(std::exchange(Other.FWatched, false)),
        FCounted(std::exchange(Other.FCounted, false)),
        FLife(std::exchange(Other.FLife, TLiveGuard(nullptr))) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TLaLiveRef(const TLaLiveRef<U>& Other) : TLaLiveRef(static_cast<T*>(Other.Get()), Other.Counted()) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TLaLiveRef(const TInterfaceRef<U>& Other) : TLaLiveRef(static_cast<T*>(Other.Get())) {}  // NOLINT
  ~TLaLiveRef() { Reset(); }

  TLaLiveRef& operator=(TLaLiveRef Other) noexcept {
    std::swap(FIntf, Other.FIntf);
    std::swap(FWatched, Other.FWatched);
    std::swap(FCounted, Other.FCounted);
    std::swap(FLife, Other.FLife);
    return *this;
  }

  // The interface while its object lives, else null.
  T* Get() const { return Live() ? FIntf : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator TInterfaceRef<T>() const { return TInterfaceRef<T>(Get()); }  // NOLINT: for callers that keep it
  // Whether the reference shares in its object's life.
  bool Counted() const { return FCounted; }
  // Drops the reference; one whose object is gone is forgotten unreleased.
  void Reset() {
    T* old = std::exchange(FIntf, nullptr);
    const bool release = FCounted && Live();
    FWatched = false;
    FCounted = false;
    FLife = TLiveGuard(nullptr);
    if (old && release) old->_Release();
  }

  friend bool operator==(const TLaLiveRef& a, const TLaLiveRef& b) { return a.Get() == b.Get(); }
  friend bool operator==(const TLaLiveRef& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const TLaLiveRef& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
  // The object behind the interface, when it is one of ours; an interface
  // implemented elsewhere is held as a counted reference only.
  static const TObject* ImplementerOf(T* Intf) { return Intf ? dynamic_cast<const TObject*>(Intf) : nullptr; }
  static bool IsComponent(T* Intf) { return dynamic_cast<const TComponent*>(ImplementerOf(Intf)) != nullptr; }
  bool Live() const { return !FWatched || FLife; }

  T* FIntf = nullptr;
  bool FWatched = false;
  bool FCounted = false;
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
