#pragma once
// Settings written to a form resource and read back, compared setting by
// setting through the published tables, so that a test covers every
// published setting of a class without naming each.

#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Classes.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TypInfo.h"
#include "tests/support/StreamedText.h"

namespace office_testing {

// Gives every writable setting of Object (and of the objects it holds)
// another value than it has, so that a setting that does not round-trip
// shows up as a difference. References to components are left alone.
inline void ChangeEveryProperty(TPersistent* Object, const std::set<String>& Skip = {}) {
  for (const TPropInfo* info : Object->ClassType()->Properties()) {
    if (Skip.count(info->Name()) || !info->IsStored(Object)) continue;
    switch (info->Kind()) {
      case TTypeKind::tkEnumeration: {
        const auto count = static_cast<std::int64_t>(info->EnumNames().size());
        info->SetOrd(Object, (info->GetOrd(Object) + 1) % count);
        break;
      }
      case TTypeKind::tkInteger:
        info->SetOrd(Object, info->GetOrd(Object) + 3);
        break;
      case TTypeKind::tkSet:
        info->SetOrd(Object, info->GetOrd(Object) ^ 1);
        break;
      case TTypeKind::tkFloat:
        info->SetFloat(Object, info->GetFloat(Object) + 0.5);
        break;
      case TTypeKind::tkString:
        info->SetStr(Object, info->GetStr(Object) + "x");
        break;
      case TTypeKind::tkClass:
        if (TPersistent* held = info->GetObject(Object); held && !info->IsComponentReference())
          ChangeEveryProperty(held);
        break;
    }
  }
}

// Every published setting of A equals B's, held objects compared in turn.
inline void ExpectSameProperties(TPersistent* A, TPersistent* B, const String& Path = "") {
  ASSERT_EQ(A->ClassType(), B->ClassType()) << Path;
  for (const TPropInfo* info : A->ClassType()->Properties()) {
    const String name = Path + info->Name();
    switch (info->Kind()) {
      case TTypeKind::tkEnumeration:
      case TTypeKind::tkInteger:
      case TTypeKind::tkSet:
        EXPECT_EQ(info->GetOrd(A), info->GetOrd(B)) << name;
        break;
      case TTypeKind::tkFloat:
        EXPECT_EQ(info->GetFloat(A), info->GetFloat(B)) << name;
        break;
      case TTypeKind::tkString:
        EXPECT_EQ(info->GetStr(A), info->GetStr(B)) << name;
        break;
      case TTypeKind::tkClass: {
        TPersistent* a = info->GetObject(A);
        TPersistent* b = info->GetObject(B);
        if (info->IsComponentReference()) {
          const auto* ca = dynamic_cast<TComponent*>(a);
          const auto* cb = dynamic_cast<TComponent*>(b);
          EXPECT_EQ(ca ? ca->Name() : String(), cb ? cb->Name() : String()) << name;
        } else if (a && b) {
          ExpectSameProperties(a, b, name + ".");
        }
        break;
      }
    }
  }
}

// Every writable ordinal and string setting of Changed differs from
// Fresh's: each setter reaches the value its getter reads. Skip names the
// settings (with their path) that keep their value.
inline void ExpectEverySettingChanged(TPersistent* Fresh, TPersistent* Changed, const String& Path = "",
                                      const std::set<String>& Skip = {}) {
  for (const TPropInfo* info : Fresh->ClassType()->Properties()) {
    const String name = Path + info->Name();
    if (!info->IsWritable() || !info->IsStored(Changed) || Skip.count(name)) continue;
    if (info->Kind() == TTypeKind::tkString) {
      EXPECT_NE(info->GetStr(Fresh), info->GetStr(Changed)) << name;
    } else if (info->Kind() != TTypeKind::tkClass && info->Kind() != TTypeKind::tkFloat) {
      EXPECT_NE(info->GetOrd(Fresh), info->GetOrd(Changed)) << name;
    } else if (info->Kind() == TTypeKind::tkClass && !info->IsComponentReference()) {
      TPersistent* fresh = info->GetObject(Fresh);
      TPersistent* changed = info->GetObject(Changed);
      if (fresh && changed) ExpectEverySettingChanged(fresh, changed, name + ".", Skip);
    }
  }
}

// The ordinal and string settings of Object, by name.
inline std::vector<std::pair<String, String>> SettingValues(TPersistent* Object) {
  std::vector<std::pair<String, String>> values;
  for (const TPropInfo* info : Object->ClassType()->Properties()) {
    if (info->Kind() == TTypeKind::tkString)
      values.emplace_back(info->Name(), info->GetStr(Object));
    else if (info->Kind() != TTypeKind::tkClass && info->Kind() != TTypeKind::tkFloat)
      values.emplace_back(info->Name(), IntToStr(info->GetOrd(Object)));
  }
  return values;
}

// Changing one setting of a fresh object changes no other: no two settings
// share a value by mistake. Skip names the settings that are not changed
// on their own (fixed ones, or ones that move another by design).
inline void ExpectEachSettingItsOwn(const std::function<TPersistent*()>& Make, const std::set<String>& Skip = {}) {
  const std::unique_ptr<TPersistent> fresh(Make());
  const auto before = SettingValues(fresh.get());
  for (const TPropInfo* info : fresh->ClassType()->Properties()) {
    if (info->Kind() == TTypeKind::tkClass || !info->IsWritable() || Skip.count(info->Name())) continue;
    const std::unique_ptr<TPersistent> object(Make());
    std::set<String> others;
    for (const TPropInfo* other : fresh->ClassType()->Properties())
      if (other != info) others.insert(other->Name());
    ChangeEveryProperty(object.get(), others);
    const auto after = SettingValues(object.get());
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(before[i].second == after[i].second, before[i].first != info->Name())
          << "setting " << info->Name() << " moved " << before[i].first;
  }
}

// The names of the settings written directly under Prefix in a text form
// ("Record." gives "Color" for a line "  Record.Color = clRed").
inline std::set<String> WrittenNames(const String& Text, const String& Prefix) {
  std::set<String> names;
  const String lead = "  " + Prefix;
  for (size_t at = Text.find(lead); at != String::npos; at = Text.find(lead, at + 1)) {
    if (at > 0 && Text[at - 1] != '\n') continue;
    const size_t start = at + lead.size();
    if (start >= Text.size() || !std::isalpha(static_cast<unsigned char>(Text[start]))) continue;
    const size_t end = Text.find_first_of(".= ", start);
    names.insert(Text.substr(start, end - start));
  }
  return names;
}

// A component that holds one settings record, as the stylers and controls do.
class TRecordHolder : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TRecordHolder(TPersistent* ARecord) : TComponent(nullptr), FRecord(ARecord) { SetName("Holder"); }
  TPersistent* Record() const { return FRecord.get(); }

private:
  std::unique_ptr<TPersistent> FRecord;
};

// A data module that streams the components it owns (the stylers and
// controls of a form resource).
class TStylerModule : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TStylerModule(TComponent* AOwner) : TComponent(AOwner) {}

protected:
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    for (int i = 0; i < ComponentCount(); ++i)
      if (Components(i)->Owner() == Root) Proc(Components(i));
  }
};

// Writes Source and reads it back into Into.
template <class T>
void RoundTrip(T* Source, T* Into) {
  testing_support::ReadInto(testing_support::WrittenBytes(Source), Into);
}

// A component from Make with every setting but Untouched changed, written
// and read back into another: each setting but LeftAlone differs from a
// fresh component's, and every one reads back as written.
inline void ExpectEverySettingRoundTrips(const std::function<TComponent*()>& Make, const std::set<String>& Untouched,
                                         const std::set<String>& LeftAlone) {
  std::unique_ptr<TComponent> written(Make());
  written->SetName("Control");
  ChangeEveryProperty(written.get(), Untouched);
  std::unique_ptr<TComponent> fresh(Make());
  ExpectEverySettingChanged(fresh.get(), written.get(), "", LeftAlone);
  std::unique_ptr<TComponent> read(Make());
  RoundTrip(written.get(), read.get());
  ExpectSameProperties(written.get(), read.get());
}

inline const TMetaClass* TRecordHolder::StaticClass() {
  static const TMetaClass Class = DeclareClass<TRecordHolder, TComponent>({
      Published("Record", &TRecordHolder::Record),
  });
  return &Class;
}

inline const TMetaClass* TStylerModule::StaticClass() {
  static const TMetaClass Class = DeclareClass<TStylerModule, TComponent>();
  return &Class;
}

}  // namespace office_testing
