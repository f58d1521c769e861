#pragma once
// Interfaces found by identifier: the identifier type, the base every
// interface derives from, a holder that keeps a counted reference, and the
// query helper.
//
// An interface is an abstract class deriving virtually from IInterface with a
// static `IID`. QueryInterface answers the asked interface of the object
// without adding a reference; whoever keeps it holds it in a TInterfaceRef.

#include <cstdint>
#include <type_traits>

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::uint8_t D4[8] = {};
  friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
};

namespace guid_detail {
constexpr unsigned HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  throw "not a hexadecimal digit";
}
constexpr std::uint32_t Hex(const char* text, int first, int digits) {
  std::uint32_t value = 0;
  for (int i = 0; i < digits; ++i) value = value * 16 + HexDigit(text[first + i]);
  return value;
}
}  // namespace guid_detail

// The GUID written as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
constexpr TGUID StringToGUID(const char* text) {
  TGUID guid;
  guid.D1 = guid_detail::Hex(text, 1, 8);
  guid.D2 = static_cast<std::uint16_t>(guid_detail::Hex(text, 10, 4));
  guid.D3 = static_cast<std::uint16_t>(guid_detail::Hex(text, 15, 4));
  const int bytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) guid.D4[i] = static_cast<std::uint8_t>(guid_detail::Hex(text, bytePositions[i], 2));
  return guid;
}

inline bool IsEqualGUID(const TGUID& a, const TGUID& b) { return a == b; }
// A new random GUID (version 4).
TGUID CreateGUID();

constexpr int S_OK = 0;
constexpr int E_NOINTERFACE = static_cast<int>(0x80004002u);

class IInterface {
public:
  static constexpr TGUID IID = StringToGUID("{00000000-0000-0000-C000-000000000046}");
  // S_OK with the interface in Obj (no reference added), else E_NOINTERFACE.
  virtual int QueryInterface(const TGUID& IID, void** Obj) = 0;
  virtual int _AddRef() = 0;
  virtual int _Release() = 0;

protected:
  ~IInterface() = default;
};

// Holds one counted reference to an interface (none when empty).
template <class T>
class TInterfaceRef {
public:
  TInterfaceRef() = default;
  TInterfaceRef(std::nullptr_t) {}
  TInterfaceRef(T* Intf) : FIntf(Intf) {
    if (FIntf) FIntf->_AddRef();
  }
  TInterfaceRef(const TInterfaceRef& Other) : TInterfaceRef(Other.FIntf) {}
  TInterfaceRef(TInterfaceRef&& Other) noexcept : FIntf(Other.FIntf) { Other.FIntf = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TInterfaceRef(const TInterfaceRef<U>& Other) : TInterfaceRef(static_cast<T*>(Other.Get())) {}
  ~TInterfaceRef() { Reset(); }

  TInterfaceRef& operator=(TInterfaceRef Other) noexcept {
    std::swap(FIntf, Other.FIntf);
    return *this;
  }

  T* Get() const { return FIntf; }
  T* operator->() const { return FIntf; }
  explicit operator bool() const { return FIntf != nullptr; }
  // Drops the reference (the object may go away).
  void Reset() {
    T* old = FIntf;
    FIntf = nullptr;
    if (old) old->_Release();
  }

  friend bool operator==(const TInterfaceRef& a, const TInterfaceRef& b) { return a.FIntf == b.FIntf; }
  friend bool operator==(const TInterfaceRef& a, const T* b) { return a.FIntf == b; }
  friend bool operator==(const TInterfaceRef& a, std::nullptr_t) { return a.FIntf == nullptr; }

private:
  T* FIntf = nullptr;
};

// The interface T of Source, or an empty reference when Source is empty or
// does not answer it.
template <class T, class S>
TInterfaceRef<T> Supports(S* Source) {
  void* found = nullptr;
  if (Source == nullptr || Source->QueryInterface(T::IID, &found) != S_OK) return {};
  return TInterfaceRef<T>(static_cast<T*>(found));
}

template <class T, class S>
TInterfaceRef<T> Supports(const TInterfaceRef<S>& Source) {
  return Supports<T>(Source.Get());
}

// For an object's own interface table: answers Self as interface I when IID is I's.
template <class I, class Self>
bool AnswerInterface(Self* self, const TGUID& IID, void** Obj) {
  if (!IsEqualGUID(IID, I::IID)) return false;
  *Obj = static_cast<I*>(self);
  return true;
}

VORNAXIS_EXCEPTION(EInvalidCast, Exception)

// The interface T of Source, as the framework's "as" cast: EInvalidCast
// "Invalid class typecast" when Source does not answer it.
template <class T, class S>
TInterfaceRef<T> InterfaceCast(S* Source) {
  TInterfaceRef<T> result = Supports<T>(Source);
  if (!result) throw EInvalidCast("Invalid class typecast");
  return result;
}
