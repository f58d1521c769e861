/*
 * Implements property descriptors, metaclasses and the class registry. A TPropInfo reads and
 * writes through a getter and a setter that exchange a variant, and its typed accessors pick one
 * alternative out of it. Metaclasses form a chain through their parent pointers, and both
 * inheritance tests and property lookups walk that chain. The registry is one process-wide map
 * from name to metaclass, compared without case and guarded by a mutex, so classes can be
 * registered and looked up from any thread.
 */
#include "framework/core/TypInfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

// ---------------------------------------------------------------------------
// TPropInfo

TPropInfo::TPropInfo(String AName, TTypeKind AKind, TGetter AGetter, TSetter ASetter, TEnumNames ANames)
    : FName(std::move(AName)),
      FKind(AKind),
      FGetter(std::move(AGetter)),
      FSetter(std::move(ASetter)),
      FNames(std::move(ANames)) {}

bool TPropInfo::AcceptsOrd(std::int64_t Value) const {
  const auto count = static_cast<std::int64_t>(FNames.size());
  switch (FKind) {
    case TTypeKind::tkEnumeration:
      return Value >= 0 && Value < count;
    case TTypeKind::tkSet:
      // A set's bits must lie below its element count. With 3 names, 5 (binary 101) shifted right
      // by 3 gives 0 and is accepted, while 8 is rejected. A negative value has its top bit set
      // and is rejected. At 64 or more names every value is accepted, which also avoids a shift by
      // 64 bits.
      return count >= 64 || (static_cast<std::uint64_t>(Value) >> count) == 0;
    default:
      return Value >= FMin && Value <= FMax;
  }
}

std::int64_t TPropInfo::GetOrd(const TPersistent* Instance) const {
  // std::get throws std::bad_variant_access when the getter answers another alternative, that is,
  // when the accessor does not match the property's kind. The getter takes a non-const instance,
  // hence the cast.
  return std::get<std::int64_t>(FGetter(const_cast<TPersistent*>(Instance)));
}

void TPropInfo::SetOrd(TPersistent* Instance, std::int64_t Value) const { FSetter(Instance, Value); }

double TPropInfo::GetFloat(const TPersistent* Instance) const {
  return std::get<double>(FGetter(const_cast<TPersistent*>(Instance)));
}

void TPropInfo::SetFloat(TPersistent* Instance, double Value) const { FSetter(Instance, Value); }

String TPropInfo::GetStr(const TPersistent* Instance) const {
  return std::get<String>(FGetter(const_cast<TPersistent*>(Instance)));
}

void TPropInfo::SetStr(TPersistent* Instance, const String& Value) const { FSetter(Instance, Value); }

TPersistent* TPropInfo::GetObject(const TPersistent* Instance) const {
  return std::get<TPersistent*>(FGetter(const_cast<TPersistent*>(Instance)));
}

void TPropInfo::SetObject(TPersistent* Instance, TPersistent* Value) const { FSetter(Instance, Value); }

// ---------------------------------------------------------------------------
// TMetaClass

TMetaClass::TMetaClass(const std::type_info& Type, const TMetaClass* Parent, TInstanceCheck IsInstance,
                       bool IsComponent, TFactory Factory, std::vector<TPropInfo> Properties)
    : FClassName(ClassNameOf(Type)),
      FParent(Parent),
      FIsInstance(IsInstance),
      FIsComponent(IsComponent),
      FFactory(Factory),
      FProperties(std::move(Properties)) {}

bool TMetaClass::InheritsFrom(const TMetaClass* AClass) const {
  // The walk starts at this, so a class inherits from itself.
  for (const TMetaClass* c = this; c; c = c->FParent)
    if (c == AClass) return true;
  return false;
}

TPersistent* TMetaClass::Create(TComponent* Owner) const {
  if (!FFactory) throw EFilerError(Format("Cannot create an instance of the class %s", {FClassName}));
  return FFactory(Owner);
}

TComponent* TMetaClass::CreateComponent(TComponent* Owner) const {
  // Checking IsComponent first keeps the static_cast sound. Create can still throw for a component
  // class that has no factory.
  if (!FIsComponent) throw EFilerError(Format("Cannot create an instance of the class %s", {FClassName}));
  return static_cast<TComponent*>(Create(Owner));
}

std::vector<const TPropInfo*> TMetaClass::Properties() const {
  // The ancestors' list comes first, and a replaced entry keeps the ancestor's position. If the
  // parent publishes A and B and the child publishes B and C, the result is A, the child's B, then
  // C.
  std::vector<const TPropInfo*> all = FParent ? FParent->Properties() : std::vector<const TPropInfo*>{};
  for (const TPropInfo& info : FProperties) {
    // A class that publishes an inherited property again (with a default of
    // its own, say) replaces it where the ancestor has it: one entry, one value.
    const auto same = std::find_if(all.begin(), all.end(),
                                   [&](const TPropInfo* other) { return SameText(other->Name(), info.Name()); });
    if (same != all.end())
      *same = &info;
    else
      all.push_back(&info);
  }
  return all;
}

const TPropInfo* TMetaClass::FindProperty(const String& Name) const {
  // The walk goes from this class up, so a subclass's redeclaration is found before the
  // ancestor's.
  for (const TMetaClass* c = this; c; c = c->FParent)
    for (const TPropInfo& info : c->FProperties)
      if (SameText(info.Name(), Name)) return &info;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The registry

namespace {

struct TNoCase {
  // Keys that differ only in case, such as TButton and tbutton, count as one entry.
  bool operator()(const String& a, const String& b) const { return CompareText(a, b) < 0; }
};

struct TClassRegistry {
  std::mutex Lock;
  std::map<String, const TMetaClass*, TNoCase> Classes;
};

TClassRegistry& Registry() {
  // A function-local static exists by the time registrations made by static objects run before
  // main, whatever order the units initialise in.
  static TClassRegistry registry;
  return registry;
}

}  // namespace

void RegisterClass(const TMetaClass* AClass) {
  TClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.Lock);
  // emplace never overwrites. Registering the same metaclass again does nothing, and only a
  // different metaclass under the same name throws.
  auto [at, added] = registry.Classes.emplace(AClass->ClassName(), AClass);
  if (!added && at->second != AClass)
    throw EFilerError(Format("A class named %s already exists", {AClass->ClassName()}));
}

void RegisterClasses(std::initializer_list<const TMetaClass*> Classes) {
  // Registration stops at the first conflict, and the classes registered before it stay
  // registered.
  for (const TMetaClass* c : Classes) RegisterClass(c);
}

const TMetaClass* GetClass(const String& ClassName) {
  TClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.Lock);
  const auto at = registry.Classes.find(ClassName);
  return at == registry.Classes.end() ? nullptr : at->second;
}

const TMetaClass* FindClass(const String& ClassName) {
  const TMetaClass* found = GetClass(ClassName);
  if (!found) throw EClassNotFound(Format("Class %s not found", {ClassName}));
  return found;
}

std::vector<const TMetaClass*> RegisteredClasses() {
  TClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.Lock);
  std::vector<const TMetaClass*> classes;
  // The copy is made under the lock and comes out in the map's case-insensitive name order.
  for (const auto& entry : registry.Classes) classes.push_back(entry.second);
  return classes;
}

TClassRegistration::TClassRegistration(std::initializer_list<const TMetaClass*> Classes) : FClasses(Classes) {
  // The list is stored before registering, so Classes answers it even though the constructor runs
  // during static initialisation.
  RegisterClasses(Classes);
}

const TPropInfo* GetPropInfo(const TPersistent* Instance, const String& Name) {
  return Instance ? Instance->ClassType()->FindProperty(Name) : nullptr;
}

bool IsPublishedProp(const TPersistent* Instance, const String& Name) { return GetPropInfo(Instance, Name) != nullptr; }

String ClassNameOf(const std::type_info& Type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status);
  // If demangling fails, the raw type name is used. std::free accepts the null pointer it leaves.
  String name = status == 0 && demangled ? demangled : Type.name();
  std::free(demangled);
  const auto colon = name.rfind("::");
  // Only the text after the last scope operator is kept, so vx::TTimer becomes TTimer.
  return colon == String::npos ? name : name.substr(colon + 2);
}
