/*
 * Checks that each streamed class survives being set through its text form and written back. For
 * each case, the top-level property names a fresh instance writes are compared with the case's
 * list. Then each writable property, found by walking the published properties and nested object
 * properties, gets a different value chosen by its kind, read in through a one-line object text.
 * Snapshots map every property path to its value as text; the ones taken before and after show
 * which paths moved. The instance is then written, checked for declaration order and enumeration
 * names, read into another fresh instance and compared snapshot to snapshot.
 */
#include "tests/support/ClassRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "framework/core/Strings.h"
#include "framework/core/SysUtils.h"
#include "tests/support/StreamedText.h"

namespace testing_support {

namespace {

// The name every instance under test gets, so that the "object Subject: ..." line of a stated text
// matches the root being read into.
const char* const kSubject = "Subject";
// The name a reference property is pointed at: OtherValue answers it as the reference's value, and
// AddTarget gives it to the component that value must find.
const char* const kTarget = "Target";

using TImage = std::map<String, String>;

// ---------------------------------------------------------------------------
// What an instance holds, property by property

void AddImage(TImage& Image, const String& Path, TPersistent* Instance);

// Records an object property's parts under Path: a string list's whole text under "Strings", and a
// collection's Count with each item's properties under "0.", "1." and so on. It then adds the
// object's own published properties. A nil object adds nothing, so the property has no entries at
// all.
void AddObjectImage(TImage& Image, const String& Path, TPersistent* Object) {
  if (!Object) return;
  if (auto* strings = dynamic_cast<TStrings*>(Object)) Image[Path + "Strings"] = strings->Text();
  if (auto* collection = dynamic_cast<TCollection*>(Object)) {
    Image[Path + "Count"] = IntToStr(collection->Count());
    for (int i = 0; i < collection->Count(); ++i)
      AddImage(Image, Path + IntToStr(i) + ".", collection->Items(i));
  }
  AddImage(Image, Path, Object);
}

// Maps each published property of Instance to its value as text, under Path plus its name. Ordinal
// kinds go by number, and a component reference by "@" and the referenced component's name, or
// "nil". An owned object is walked recursively after a dot, as "Font.Name". Kinds the switch does
// not name are left out.
void AddImage(TImage& Image, const String& Path, TPersistent* Instance) {
  for (const TPropInfo* info : Instance->ClassType()->Properties()) {
    const String path = Path + info->Name();
    switch (info->Kind()) {
      case TTypeKind::tkInteger:
      case TTypeKind::tkEnumeration:
      case TTypeKind::tkSet:
        Image[path] = IntToStr(info->GetOrd(Instance));
        break;
      case TTypeKind::tkFloat:
        Image[path] = FloatToStr(info->GetFloat(Instance));
        break;
      case TTypeKind::tkString:
        Image[path] = info->GetStr(Instance);
        break;
      case TTypeKind::tkClass:
        if (info->IsComponentReference()) {
          auto* component = dynamic_cast<TComponent*>(info->GetObject(Instance));
          Image[path] = component ? "@" + component->Name() : "nil";
        } else {
          AddObjectImage(Image, path + ".", info->GetObject(Instance));
        }
        break;
    }
  }
}

// True for the property itself or any part of it: "Font.Name" is part of "Font", but "FontSize" is
// not, because the prefix must end at a dot.
bool IsPartOf(const String& Path, const String& Property) {
  return Path == Property || Path.rfind(Property + ".", 0) == 0;
}

TImage ImageOf(TPersistent* Instance, const std::vector<String>& Volatile = {}) {
  TImage image;
  AddImage(image, "", Instance);
  // The root's own name is dropped, so it never counts as a change or a loss.
  image.erase("Name");
  // Volatile paths and their parts are removed, so values that answer the system's state cannot
  // show up as changes.
  std::erase_if(image, [&](const auto& Entry) {
    return std::any_of(Volatile.begin(), Volatile.end(), [&](const String& v) { return IsPartOf(Entry.first, v); });
  });
  return image;
}

// The paths whose values differ, plus those present on only one side; an empty set means the two
// snapshots agree.
std::set<String> ChangedPaths(const TImage& Before, const TImage& After) {
  std::set<String> changed;
  for (const auto& [path, value] : After) {
    const auto at = Before.find(path);
    if (at == Before.end() || at->second != value) changed.insert(path);
  }
  for (const auto& [path, value] : Before)
    if (!After.count(path)) changed.insert(path);
  return changed;
}

// ---------------------------------------------------------------------------
// The values the round trip gives

struct TSetting {
  String Path;   // "Font.Name"
  String Value;  // in the text form
  // The property the value is for; RoundTrip asks it whether the setting is a component reference.
  const TPropInfo* Info;
};

String Quoted(const String& Text) { return "'" + Text + "'"; }

// Lists the names of the set bits, low bit first: Bits 5 with names a, b, c gives "[a, c]". Names
// past the 64th are ignored, since the ordinal has only 64 bits.
String SetText(std::uint64_t Bits, const TEnumNames& Names) {
  String text;
  for (size_t i = 0; i < Names.size() && i < 64; ++i)
    if (Bits & (std::uint64_t{1} << i)) text += (text.empty() ? "" : ", ") + Names[i];
  return "[" + text + "]";
}

// Picks a value, in text form, that differs from Instance's current one. An empty answer means the
// property gets no setting.
String OtherValue(TPersistent* Instance, const TPropInfo& Info) {
  switch (Info.Kind()) {
    case TTypeKind::tkEnumeration: {
      const auto& names = Info.EnumNames();
      if (names.empty()) {
        ADD_FAILURE() << Info.Name() << " is an enumeration declared without its names";
        return String();
      }
      // The next name, wrapping around: ordinal 2 of three names gives the first name.
      return names[static_cast<size_t>((Info.GetOrd(Instance) + 1) % static_cast<std::int64_t>(names.size()))];
    }
    case TTypeKind::tkSet:
      // Flips only the lowest member, so the set gains or loses exactly one element.
      return SetText(static_cast<std::uint64_t>(Info.GetOrd(Instance)) ^ 1, Info.EnumNames());
    case TTypeKind::tkInteger: {
      // A named value (a colour, a character set) takes another name; any
      // other number the one before it, or after it at 0.
      const std::int64_t value = Info.GetOrd(Instance);
      for (const TIdentMapEntry& entry : Info.IdentMap())
        if (entry.Value != value) return entry.Name;
      // A negative value also goes up: -3 gives -2, and 7 gives 6.
      return IntToStr(value > 0 ? value - 1 : value + 1);
    }
    case TTypeKind::tkFloat:
      return FloatToStr(Info.GetFloat(Instance) + 1.5);
    case TTypeKind::tkString:
      // Two fixed strings alternate, so the new value differs even when the property already holds
      // one of them.
      return Quoted(Info.GetStr(Instance) == "Zq" ? "Qz" : "Zq");
    case TTypeKind::tkClass:
      // The reference is named to point at Target; RoundTrip must first give the instance a
      // component of that name.
      return kTarget;
  }
  return String();
}

// Collects a setting for each writable property and, through owned objects that are not nil, for
// their properties too, with dotted paths. A string list is given one line and a collection one
// empty item, both in the multi-line text form, before their own properties are walked.
void AddSettings(std::vector<TSetting>& Settings, const String& Path, TPersistent* Instance) {
  for (const TPropInfo* info : Instance->ClassType()->Properties()) {
    const String path = Path + info->Name();
    if (info->Kind() == TTypeKind::tkClass && !info->IsComponentReference()) {
      TPersistent* object = info->GetObject(Instance);
      if (!object) continue;
      if (dynamic_cast<TStrings*>(object)) Settings.push_back({path + ".Strings", "(\r\n    'Zq')", info});
      if (dynamic_cast<TCollection*>(object)) Settings.push_back({path, "<\r\n    item\r\n    end>", info});
      AddSettings(Settings, path + ".", object);
    } else if (info->IsWritable()) {
      const String value = OtherValue(Instance, *info);
      if (!value.empty()) Settings.push_back({path, value, info});
    }
  }
}

// ---------------------------------------------------------------------------
// The text form

// The properties written at the top level of a text form, with their values.
std::vector<std::pair<String, String>> WrittenLines(const String& Text) {
  std::vector<std::pair<String, String>> lines;
  TStringList list;
  list.SetText(Text);
  for (int i = 0; i < list.Count(); ++i) {
    const String& line = list[i];
    // Only lines indented exactly two spaces belong to the root; deeper lines belong to child
    // objects or continue a multi-line value.
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
    const auto equals = line.find(" = ");
    if (equals == String::npos) continue;
    // The name may be dotted ("Font.Name"); a multi-line value keeps only its first line.
    lines.emplace_back(line.substr(2, equals - 2), line.substr(equals + 3));
  }
  return lines;
}

// The part before the first dot, or the whole path when it has none: "Font.Name" gives "Font".
String TopName(const String& Path) { return Path.substr(0, Path.find('.')); }

// ---------------------------------------------------------------------------
// One class

class TClassRoundTrip {
public:
  TClassRoundTrip(const TClassStreamingCase& ACase, const TPrepareInstance& APrepare)
      : FCase(ACase), FPrepare(APrepare) {}

  // Checks the fresh writes, then sets each collected property in turn, each on its own fresh
  // instance. Skip entries drop a property and its parts, and a value from Values replaces the
  // chosen one.
  void Run() {
    SCOPED_TRACE(FCase.Class->ClassName());
    auto fresh = Make();
    ExpectFreshWrites(fresh.get());
    std::vector<TSetting> settings;
    AddSettings(settings, "", fresh.get());
    for (TSetting& setting : settings) {
      // The stream names the root itself.
      if (setting.Path == "Name") continue;
      if (std::any_of(FCase.Skip.begin(), FCase.Skip.end(), [&](const String& s) { return IsPartOf(setting.Path, s); }))
        continue;
      if (const auto given = FCase.Values.find(setting.Path); given != FCase.Values.end())
        setting.Value = given->second;
      SCOPED_TRACE(setting.Path + " = " + setting.Value);
      RoundTrip(setting);
    }
  }

private:
  // Each call makes a new owner when the case names an owner class, keeping it in FOwners. The
  // instance is named Subject and placed by Prepare before use.
  std::unique_ptr<TComponent> Make() {
    TComponent* owner = nullptr;
    if (FCase.Owner) {
      FOwners.emplace_back(FCase.Owner->CreateComponent(nullptr));
      owner = FOwners.back().get();
    }
    std::unique_ptr<TComponent> instance(FCase.Class->CreateComponent(owner));
    instance->SetName(kSubject);
    if (FPrepare) FPrepare(instance.get());
    return instance;
  }

  void ExpectFreshWrites(TComponent* Fresh) {
    std::vector<String> names;
    // Consecutive lines with the same top name count once: "Font.Name" then "Font.Size" give one
    // "Font".
    for (const auto& [name, value] : WrittenLines(BytesAsText(WrittenBytes(Fresh)))) {
      const String top = TopName(name);
      if (names.empty() || names.back() != top) names.push_back(top);
    }
    EXPECT_EQ(names, FCase.FreshWrites) << "what a fresh instance writes";
  }

  // A component the reference can name, owned by Instance.
  bool AddTarget(TComponent* Instance, const TPropInfo& Info) {
    // Tries the registered classes in order and takes the first one whose ownerless instance the
    // property accepts. A refused candidate is freed when target leaves scope, and the accepted
    // one is then owned by Instance.
    for (const TMetaClass* candidate : RegisteredClasses()) {
      if (!candidate->IsComponentClass() || !candidate->CanCreate()) continue;
      std::unique_ptr<TComponent> target;
      try {
        target.reset(candidate->CreateComponent(nullptr));
      } catch (const Exception&) {
        continue;  // a class that needs an owner of its own kind
      }
      if (!Info.AcceptsObject(target.get())) continue;
      target->SetName(kTarget);
      Instance->InsertComponent(target.release());
      return true;
    }
    return false;
  }

  // Whether Instance writes its component named Target itself (a form
  // writes what it owns), so that reading it back makes it again.
  static bool WritesTarget(TComponent* Instance) {
    bool writes = false;
    // Looks for a child named Target among the children Instance enumerates, with Instance as
    // root.
    Instance->GetChildren([&](TComponent* Child) { writes = writes || Child->Name() == kTarget; }, Instance);
    return writes;
  }

  // A font's Size or Height, at any depth ("Appearance.CaptionFont.Size").
  static bool IsFontSize(const String& Path) {
    // Only the part after the last dot counts, and a top-level "Height" has no dot, so it is
    // treated as a bound, not a font size.
    const auto dot = Path.rfind('.');
    if (dot == String::npos) return false;
    const String leaf = Path.substr(dot + 1);
    return leaf == "Size" || leaf == "Height";
  }

  // Besides what the case names: ParentX and X follow each other, the
  // bounds follow alignment, constraints and a size that fits the content,
  // and a font's size and height are one value.
  bool AllowedMove(const String& Set, const String& Moved) const {
    if (Moved == Set) return true;
    const String top = TopName(Set);
    // This works in either direction: setting "Font.Name" may move "ParentFont", and setting
    // "ParentColor" may move "Color".
    if (Moved == "Parent" + top || "Parent" + TopName(Moved) == top) return true;
    for (const char* bound : {"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight"})
      if (Moved == bound) return true;
    // Both paths must share the same owner: "Font.Size" may move "Font.Height" but not
    // "TitleFont.Height".
    if (IsFontSize(Set) && IsFontSize(Moved) && Set.substr(0, Set.rfind('.')) == Moved.substr(0, Moved.rfind('.')))
      return true;
    if (const auto moves = FCase.Moves.find(Set); moves != FCase.Moves.end())
      for (const String& allowed : moves->second)
        if (IsPartOf(Moved, allowed)) return true;
    // A collection or list given a value gains items: their paths change with it.
    return Moved.rfind(Set + ".", 0) == 0 || (Set.size() > 8 && Set.substr(Set.size() - 8) == ".Strings" &&
                                                 Moved == Set.substr(0, Set.size() - 8) + ".Strings");
  }

  void RoundTrip(const TSetting& Setting) {
    auto instance = Make();
    // A reference needs a component named Target on the instance before the stream can name it.
    const bool reference = Setting.Info->Kind() == TTypeKind::tkClass && Setting.Info->IsComponentReference();
    if (reference && !AddTarget(instance.get(), *Setting.Info)) {
      ADD_FAILURE() << "no registered class the reference can name";
      return;
    }
    const TImage before = ImageOf(instance.get(), FCase.Volatile);
    const String className = FCase.Class->ClassName();
    // The text form of one setting, as "object Subject: TButton", "  Caption = 'Zq'", "end", with
    // CR LF line ends.
    const String stated = "object " + String(kSubject) + ": " + className + "\r\n  " + Setting.Path + " = " +
                          Setting.Value + "\r\nend\r\n";
    try {
      ReadInto(TextAsBytes(stated), instance.get());
    } catch (const Exception& e) {
      ADD_FAILURE() << "setting it failed: " << e.Message();
      return;
    }
    const TImage after = ImageOf(instance.get(), FCase.Volatile);
    const std::set<String> changed = ChangedPaths(before, after);
    EXPECT_FALSE(changed.empty()) << "the value did not take";
    // Every changed path must be the set one, or one that AllowedMove lets follow it.
    for (const String& path : changed) EXPECT_TRUE(AllowedMove(Setting.Path, path)) << path << " moved too";

    const String bytes = WrittenBytes(instance.get());
    const String text = BytesAsText(bytes);
    ExpectDeclarationOrder(text);
    auto copy = Make();
    // When the instance writes its Target, reading remakes it in the copy; otherwise the copy
    // needs its own Target so the reference can resolve.
    if (reference && !WritesTarget(instance.get())) AddTarget(copy.get(), *Setting.Info);
    try {
      ReadInto(bytes, copy.get());
    } catch (const Exception& e) {
      ADD_FAILURE() << "reading it back failed: " << e.Message() << "\n" << text;
      return;
    }
    // The copy is compared against after, not before: it must hold every value the set instance
    // had, and each difference is reported with the written text.
    const std::set<String> lost = ChangedPaths(after, ImageOf(copy.get(), FCase.Volatile));
    for (const String& path : lost) ADD_FAILURE() << path << " did not read back\n" << text;
  }

  void ExpectDeclarationOrder(const String& Text) {
    const std::vector<const TPropInfo*> declared = FCase.Class->Properties();
    const auto indexOf = [&](const String& Name) {
      for (size_t i = 0; i < declared.size(); ++i)
        if (SameText(declared[i]->Name(), Name)) return static_cast<int>(i);
      return -1;  // a property the instance defines itself
    };
    // Indexes must never decrease; lines that share a top name, as "Font.Name" and "Font.Size",
    // share an index.
    int last = -1;
    for (const auto& [name, value] : WrittenLines(Text)) {
      const int index = indexOf(TopName(name));
      if (index < 0) continue;
      EXPECT_GE(index, last) << name << " out of declaration order\n" << Text;
      last = index;
      const TPropInfo* info = declared[static_cast<size_t>(index)];
      // Only a line naming the enumeration itself, not a dotted part, is checked against its
      // names, case-insensitively.
      if (info->Kind() == TTypeKind::tkEnumeration && name == info->Name()) {
        const auto& names = info->EnumNames();
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const String& n) { return SameText(n, value); }))
            << name << " = " << value << " is not one of its names";
      }
    }
  }

  // These are references, so the case and Prepare must outlive this object; ExpectClassesRoundTrip
  // passes ones that live for the whole call.
  const TClassStreamingCase& FCase;
  const TPrepareInstance& FPrepare;
  // The owners Make gave instances; they outlive the instances, which the
  // steps of the round trip free as they end.
  std::vector<std::unique_ptr<TComponent>> FOwners;
};

}  // namespace

void ExpectClassesRoundTrip(const std::vector<TClassStreamingCase>& Cases, const TPrepareInstance& Prepare) {
  // Each case runs on its own temporary, so the owners it made are freed before the next case
  // begins.
  for (const TClassStreamingCase& c : Cases) TClassRoundTrip(c, Prepare).Run();
}

void ExpectEveryClassHasACase(const std::vector<const TMetaClass*>& Classes,
                              const std::vector<TClassStreamingCase>& Cases) {
  for (const TMetaClass* c : Classes) {
    // The class must be found by its name, and as the same metaclass.
    EXPECT_EQ(GetClass(c->ClassName()), c) << c->ClassName() << " is not registered";
    EXPECT_TRUE(std::any_of(Cases.begin(), Cases.end(), [&](const auto& k) { return k.Class == c; }))
        << c->ClassName() << " has no round-trip case";
  }
}

String ExpectFormReadsBackWhole(TComponent* Form, TComponent* Copy) {
  const String bytes = WrittenBytes(Form);
  const String text = BytesAsText(bytes);
  // Two spaces between "object" and the colon mean a child was written with an empty name.
  EXPECT_EQ(text.find("object  : "), String::npos) << "an unnamed child was written\n" << text;
  ReadInto(bytes, Copy);
  // Reading must lose nothing: the copy has to write exactly the text the form wrote.
  EXPECT_EQ(WrittenText(Copy), text);
  return text;
}

}  // namespace testing_support
