#pragma once
// Class references and published properties, declared explicitly per class.
//
// A class whose objects stream, or whose properties are looked up by name,
// puts VORNAXIS_CLASS_INFO in its declaration and defines StaticClass in its
// source with DeclareClass: its parent class and the table of its published
// properties, each with its getter, setter, default and stored rule:
//
//   const TMetaClass* TEcIntegerList::StaticClass() {
//     static const TMetaClass Class = DeclareClass<TEcIntegerList, TPersistent>({
//         Published("Sorted", &TEcIntegerList::Sorted, &TEcIntegerList::SetSorted).Default(false),
//         Published("Duplicates", &TEcIntegerList::Duplicates, &TEcIntegerList::SetDuplicates)
//             .Names({"dupIgnore", "dupAccept", "dupError"}).Default(TDuplicates::dupIgnore)});
//     return &Class;
//   }
//
// A class without a declaration of its own answers its nearest declared
// ancestor's metaclass (T::StaticClass() included), so it streams what that
// ancestor publishes. The class registry maps names to metaclasses, so that a
// stream can name the class of the component to create.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"
#include "framework/core/EnumSet.h"

// What a published property holds: ordinal kinds travel as 64-bit integers
// (an enumeration as its ordinal, a set as its bits), objects as pointers.
enum class TTypeKind { tkInteger, tkEnumeration, tkSet, tkFloat, tkString, tkClass };

// The identifiers of an enumeration's values (or a set's elements), by ordinal.
using TEnumNames = std::vector<String>;

// Integer values that stream as identifiers, such as named colours.
struct TIdentMapEntry {
  std::int64_t Value;
  String Name;
};
using TIdentMap = std::vector<TIdentMapEntry>;

class TPropInfo {
public:
  using TValue = std::variant<std::int64_t, double, String, TPersistent*>;
  using TGetter = std::function<TValue(TPersistent* Instance)>;
  using TSetter = std::function<void(TPersistent* Instance, const TValue& Value)>;
  using TObjectCheck = std::function<bool(const TPersistent* Object)>;

  TPropInfo(String AName, TTypeKind AKind, TGetter AGetter, TSetter ASetter, TEnumNames ANames = {});

  const String& Name() const { return FName; }
  TTypeKind Kind() const { return FKind; }
  // An enumeration's or a set's identifiers; a Boolean's are False and True.
  const TEnumNames& EnumNames() const { return FNames; }
  const TIdentMap& IdentMap() const { return FIdents; }
  bool HasDefault() const { return FHasDefault; }
  std::int64_t DefaultOrd() const { return FDefault; }
  const String& DefaultText() const { return FDefaultText; }
  bool IsStored(const TPersistent* Instance) const { return !FStored || FStored(Instance); }
  bool IsWritable() const { return static_cast<bool>(FSetter); }
  // An object property that refers to a component elsewhere rather than
  // holding an object of its own (whose properties stream as "Prop.Sub").
  bool IsComponentReference() const { return FIsComponentReference; }
  // Whether SetOrd / SetObject can take the value: inside the property type's
  // range, a known ordinal or element, an object of the property's class.
  bool AcceptsOrd(std::int64_t Value) const;
  bool AcceptsObject(const TPersistent* Object) const { return !FObjectCheck || FObjectCheck(Object); }

  std::int64_t GetOrd(const TPersistent* Instance) const;
  void SetOrd(TPersistent* Instance, std::int64_t Value) const;
  double GetFloat(const TPersistent* Instance) const;
  void SetFloat(TPersistent* Instance, double Value) const;
  String GetStr(const TPersistent* Instance) const;
  void SetStr(TPersistent* Instance, const String& Value) const;
  TPersistent* GetObject(const TPersistent* Instance) const;
  void SetObject(TPersistent* Instance, TPersistent* Value) const;

  // --- declaring (on the value Published answers)
  template <typename V>
  TPropInfo&& Default(V Value) && {
    FHasDefault = true;
    FDefault = OrdinalOf(Value);
    return std::move(*this);
  }
  // A text property's default: the property is written whenever its text
  // differs from it, an empty text too (without one, an empty text is the
  // default).
  TPropInfo&& Default(String Value) && {
    FHasDefault = true;
    FDefaultText = std::move(Value);
    return std::move(*this);
  }
  TPropInfo&& Default(const char* Value) && { return std::move(*this).Default(String(Value)); }
  TPropInfo&& Names(TEnumNames Value) && {
    FNames = std::move(Value);
    return std::move(*this);
  }
  TPropInfo&& Idents(TIdentMap Value) && {
    FIdents = std::move(Value);
    return std::move(*this);
  }
  TPropInfo&& Stored(bool Value) && {
    FStored = [Value](const TPersistent*) { return Value; };
    return std::move(*this);
  }
  template <typename C>
  TPropInfo&& Stored(bool (C::*IsStoredFunc)() const) && {
    FStored = [IsStoredFunc](const TPersistent* Instance) {
      return (static_cast<const C*>(Instance)->*IsStoredFunc)();
    };
    return std::move(*this);
  }
  // A rule of the instance's state that no member function states, such as
  // "while ParentColor is off" for a class that does not declare Color.
  template <typename F>
    requires std::is_invocable_r_v<bool, F, const TPersistent*>
  TPropInfo&& Stored(F IsStoredFunc) && {
    FStored = std::move(IsStoredFunc);
    return std::move(*this);
  }

  // The ordinal a value of an ordinal property type travels as: the integer's
  // own value, signed or unsigned (so a byte 255 streams as 255 and a signed
  // 32-bit colour as the negative value the framework writes for a system
  // colour), an enumeration's ordinal, a set's bits. A 64-bit unsigned value
  // above the signed range travels as its bits.
  template <typename V>
  static std::int64_t OrdinalOf(V Value);

  // Set by Published for ordinal properties.
  void SetOrdRange(std::int64_t Min, std::int64_t Max) {
    FMin = Min;
    FMax = Max;
  }
  void SetObjectCheck(TObjectCheck Check, bool IsComponentReference) {
    FObjectCheck = std::move(Check);
    FIsComponentReference = IsComponentReference;
  }

private:
  String FName;
  TTypeKind FKind;
  TGetter FGetter;
  TSetter FSetter;
  TEnumNames FNames;
  TIdentMap FIdents;
  bool FHasDefault = false;
  std::int64_t FDefault = 0;
  String FDefaultText;
  std::function<bool(const TPersistent*)> FStored;
  std::int64_t FMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t FMax = std::numeric_limits<std::int64_t>::max();
  TObjectCheck FObjectCheck;
  bool FIsComponentReference = false;
};

// A class reference: the class's name, parent, published properties and the
// way to make an instance.
class TMetaClass {
public:
  using TFactory = TPersistent* (*)(TComponent* Owner);
  using TInstanceCheck = bool (*)(const TPersistent* Object);

  TMetaClass(const std::type_info& Type, const TMetaClass* Parent, TInstanceCheck IsInstance, bool IsComponent,
             TFactory Factory, std::vector<TPropInfo> Properties);
  TMetaClass(const TMetaClass&) = delete;
  TMetaClass& operator=(const TMetaClass&) = delete;

  const String& ClassName() const { return FClassName; }
  const TMetaClass* ClassParent() const { return FParent; }
  bool InheritsFrom(const TMetaClass* AClass) const;
  // Whether Object is of this class or derives from it, by its C++ type.
  bool IsInstance(const TPersistent* Object) const { return Object && FIsInstance(Object); }
  bool IsComponentClass() const { return FIsComponent; }
  // False for an abstract class and one that has no constructor the
  // registry can call (a component's takes its owner, others take nothing).
  bool CanCreate() const { return FFactory != nullptr; }
  // A new instance: a component owned by Owner, or a persistent object.
  TPersistent* Create(TComponent* Owner = nullptr) const;
  TComponent* CreateComponent(TComponent* Owner) const;

  const std::vector<TPropInfo>& DeclaredProperties() const { return FProperties; }
  // Every published property, the ancestors' first, in declaration order; a
  // property published again stands once, with the latest declaration.
  std::vector<const TPropInfo*> Properties() const;
  // By name without case, this class's own first.
  const TPropInfo* FindProperty(const String& Name) const;

private:
  String FClassName;
  const TMetaClass* FParent;
  TInstanceCheck FIsInstance;
  bool FIsComponent;
  TFactory FFactory;
  std::vector<TPropInfo> FProperties;
};

// ---------------------------------------------------------------------------
// The class registry

// A second registration of a class is ignored; another class of the same
// name raises EFilerError "A class named %s already exists".
void RegisterClass(const TMetaClass* AClass);
void RegisterClasses(std::initializer_list<const TMetaClass*> Classes);
// By name without case: GetClass answers null for an unknown name, FindClass
// raises EClassNotFound "Class %s not found".
const TMetaClass* GetClass(const String& ClassName);
const TMetaClass* FindClass(const String& ClassName);
// Every registered class, by name.
std::vector<const TMetaClass*> RegisteredClasses();

// A library's classes that a form resource can hold are registered when the
// program starts, in every program that links the library, not only in
// those that happen to call one of the classes' units. The library has one
// registration unit, <Library>Classes.cpp, which
//   - answers its classes from a function (the round-trip tests iterate it),
//     registering them on the first call, and calls it from a static object
//     so that they are registered before main;
//   - defines an extern "C" function VornaxisLink<Library>Classes, doing
//     nothing, that the library's CMake target names to the linker with
//     vornaxis_class_registration(<target> VornaxisLink<Library>Classes)
//     (cmake/Vornaxis.cmake), called after the library is defined: a static
//     library leaves out a unit nothing refers to, and the named symbol
//     makes every program that links the library keep this one.
// framework/controls/ControlClasses.cpp and the calls in
// framework/CMakeLists.txt are the model to copy; tests/support/
// ClassRoundTrip.h says how the set's test program checks the classes.
class TClassRegistration {
public:
  explicit TClassRegistration(std::initializer_list<const TMetaClass*> Classes);
  const std::vector<const TMetaClass*>& Classes() const { return FClasses; }

private:
  std::vector<const TMetaClass*> FClasses;
};

// The published property of that name of Instance's class, or null.
const TPropInfo* GetPropInfo(const TPersistent* Instance, const String& Name);
bool IsPublishedProp(const TPersistent* Instance, const String& Name);

// The class name without namespaces of a C++ type, as ClassName answers it.
String ClassNameOf(const std::type_info& Type);

// ---------------------------------------------------------------------------
// Declaring

namespace typinfo_detail {

template <typename M>
struct TMemberOf {};
template <typename R, typename C>
struct TMemberOf<R (C::*)() const> {
  using Class = C;
};
template <typename R, typename C>
struct TMemberOf<R (C::*)()> {
  using Class = C;
};
template <typename R, typename C, typename A>
struct TMemberOf<R (C::*)(A)> {
  using Class = C;
};

// The class a getter or setter works on: T when given, else the class of the
// member function.
template <typename T, typename F>
struct TOwnerOf {
  using Class = T;
};
template <typename F>
struct TOwnerOf<void, F> {
  using Class = typename TMemberOf<F>::Class;
};

template <typename V>
struct TSetOf : std::false_type {};
template <typename E>
struct TSetOf<TEnumSet<E>> : std::true_type {
  using Element = E;
};

// A character streams as a text of one character (none for #0), as the
// classic format writes a character property.
template <typename V>
constexpr bool IsChar = std::is_same_v<V, char>;

template <typename V>
constexpr bool IsOrdinal = (std::is_integral_v<V> && !IsChar<V>) || std::is_enum_v<V> || TSetOf<V>::value;

template <typename V>
constexpr TTypeKind KindOf() {
  if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V>)
    return TTypeKind::tkEnumeration;
  else if constexpr (IsChar<V>)
    return TTypeKind::tkString;
  else if constexpr (std::is_integral_v<V>)
    return TTypeKind::tkInteger;
  else if constexpr (TSetOf<V>::value)
    return TTypeKind::tkSet;
  else if constexpr (std::is_floating_point_v<V>)
    return TTypeKind::tkFloat;
  else if constexpr (std::is_same_v<V, String>)
    return TTypeKind::tkString;
  else {
    static_assert(std::is_pointer_v<V> && std::is_base_of_v<TPersistent, std::remove_cv_t<std::remove_pointer_t<V>>>,
                  "a published property holds an ordinal, a float, a String or a TPersistent pointer");
    return TTypeKind::tkClass;
  }
}

template <typename V>
TPropInfo::TValue ToValue(const V& Value) {
  if constexpr (IsChar<V>)
    return Value ? String(1, Value) : String();
  else if constexpr (IsOrdinal<V>)
    return TPropInfo::OrdinalOf(Value);
  else if constexpr (std::is_floating_point_v<V>)
    return static_cast<double>(Value);
  else if constexpr (std::is_same_v<V, String>)
    return Value;
  else
    return const_cast<TPersistent*>(static_cast<const TPersistent*>(Value));
}

template <typename V>
V FromValue(const TPropInfo::TValue& Value) {
  if constexpr (IsChar<V>) {
    const String& text = std::get<String>(Value);
    return text.empty() ? '\0' : text[0];
  } else if constexpr (std::is_same_v<V, bool>) {
    return std::get<std::int64_t>(Value) != 0;
  } else if constexpr (TSetOf<V>::value) {
    const auto bits = static_cast<std::uint64_t>(std::get<std::int64_t>(Value));
    V set;
    for (unsigned i = 0; i < 64; ++i)
      if (bits & (std::uint64_t{1} << i)) set.Include(static_cast<typename TSetOf<V>::Element>(i));
    return set;
  } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
    return static_cast<V>(std::get<std::int64_t>(Value));
  } else if constexpr (std::is_floating_point_v<V>) {
    return static_cast<V>(std::get<double>(Value));
  } else if constexpr (std::is_same_v<V, String>) {
    return std::get<String>(Value);
  } else {
    return dynamic_cast<V>(std::get<TPersistent*>(Value));
  }
}

template <typename T>
TMetaClass::TFactory FactoryOf() {
  if constexpr (std::is_abstract_v<T>)
    return nullptr;
  else if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>)
    return [](TComponent* Owner) -> TPersistent* { return new T(Owner); };
  else if constexpr (std::is_base_of_v<TCollectionItem, T> && std::is_constructible_v<T, TCollection*>)
    return [](TComponent*) -> TPersistent* { return new T(static_cast<TCollection*>(nullptr)); };
  else if constexpr (!std::is_base_of_v<TComponent, T> && std::is_default_constructible_v<T>)
    return [](TComponent*) -> TPersistent* { return new T(); };
  else
    return nullptr;
}

}  // namespace typinfo_detail

template <typename V>
std::int64_t TPropInfo::OrdinalOf(V Value) {
  if constexpr (std::is_same_v<V, bool>)
    return Value ? 1 : 0;
  else if constexpr (std::is_enum_v<V>)
    return static_cast<std::int64_t>(Value);
  else if constexpr (typinfo_detail::TSetOf<V>::value)
    return static_cast<std::int64_t>(Value.Bits());
  else
    return static_cast<std::int64_t>(Value);
}

// A published property read through Get and written through Set (null for
// a property that is only read, such as an object whose own properties
// stream). Get and Set are member functions, or callables taking a T* when
// T is given.
template <typename T = void, typename G, typename S = std::nullptr_t>
TPropInfo Published(const String& Name, G Get, S Set = nullptr) {
  using GetClass = typename typinfo_detail::TOwnerOf<T, G>::Class;
  using V = std::remove_cvref_t<std::invoke_result_t<G, GetClass*>>;
  constexpr TTypeKind kind = typinfo_detail::KindOf<V>();
  TPropInfo::TGetter getter = [Get](TPersistent* Instance) -> TPropInfo::TValue {
    return typinfo_detail::ToValue<V>(std::invoke(Get, static_cast<GetClass*>(Instance)));
  };
  TPropInfo::TSetter setter;
  if constexpr (!std::is_same_v<S, std::nullptr_t>) {
    using SetClass = typename typinfo_detail::TOwnerOf<T, S>::Class;
    setter = [Set](TPersistent* Instance, const TPropInfo::TValue& Value) {
      std::invoke(Set, static_cast<SetClass*>(Instance), typinfo_detail::FromValue<V>(Value));
    };
  }
  TPropInfo info(Name, kind, std::move(getter), std::move(setter),
                 std::is_same_v<V, bool> ? TEnumNames{"False", "True"} : TEnumNames{});
  if constexpr (typinfo_detail::IsOrdinal<V> && std::is_integral_v<V> && !std::is_same_v<V, bool> &&
                sizeof(V) < sizeof(std::int64_t)) {
    // An unsigned property also takes the negative value of its width that
    // older streams wrote for it (-1 for a byte 255), as the same bits.
    info.SetOrdRange(std::numeric_limits<std::make_signed_t<V>>::min(), std::numeric_limits<V>::max());
  } else if constexpr (kind == TTypeKind::tkClass) {
    using Object = std::remove_cv_t<std::remove_pointer_t<V>>;
    info.SetObjectCheck([](const TPersistent* Value) { return !Value || dynamic_cast<const Object*>(Value); },
                        std::is_base_of_v<TComponent, Object>);
  }
  return info;
}

// A published reference to a component that answers interface I, read
// through Get (answering a TInterfaceRef<I>) and written through Set (taking
// an I*). It streams as the component's name, like any component reference;
// an implementation that is not a component has no name and is not written,
// and a component that does not answer I is not accepted.
template <typename I, typename G, typename S>
TPropInfo PublishedInterface(const String& Name, G Get, S Set) {
  using GetClass = typename typinfo_detail::TMemberOf<G>::Class;
  using SetClass = typename typinfo_detail::TMemberOf<S>::Class;
  TPropInfo::TGetter getter = [Get](TPersistent* Instance) -> TPropInfo::TValue {
    I* implementation = std::invoke(Get, static_cast<GetClass*>(Instance)).Get();
    return static_cast<TPersistent*>(dynamic_cast<TComponent*>(implementation));
  };
  TPropInfo::TSetter setter = [Set](TPersistent* Instance, const TPropInfo::TValue& Value) {
    std::invoke(Set, static_cast<SetClass*>(Instance), dynamic_cast<I*>(std::get<TPersistent*>(Value)));
  };
  TPropInfo info(Name, TTypeKind::tkClass, std::move(getter), std::move(setter));
  info.SetObjectCheck([](const TPersistent* Value) { return !Value || dynamic_cast<const I*>(Value); }, true);
  return info;
}

// The metaclass of T, whose parent class is Base, with T's own published
// properties. Enumeration and set properties must be given their Names.
template <typename T, typename Base>
TMetaClass DeclareClass(std::vector<TPropInfo> Properties = {}) {
  static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "Base must be a parent class of T");
  return TMetaClass(
      typeid(T), Base::StaticClass(),
      [](const TPersistent* Object) { return dynamic_cast<const T*>(Object) != nullptr; },
      std::is_base_of_v<TComponent, T>, typinfo_detail::FactoryOf<T>(), std::move(Properties));
}
