#pragma once
// The round trip every streamed class takes: a table of cases, one per
// registered class, run by one test of each component set's test program.
//
// For each case, on instances made by the class's metaclass (and placed by
// Prepare, when given: a control into a window):
// - a fresh instance writes exactly FreshWrites, in that order (the
//   properties whose value differs from their default, the "always stored"
//   ones, and those without a default);
// - every published property (and every property of an object property,
//   as "Font.Name") is given a value other than the one it has, through a
//   stream as a form resource gives it; the change moves no other property
//   (but those Moves names, and ParentX for X); the instance is written and
//   read back into a fresh instance, which then has every value the first
//   one has; the text form lists the properties in declaration order and
//   enumerations by their names.
//
// A component set's test program links class_round_trip (its DEPENDS in
// tests/CMakeLists.txt), lists one case per class its registration unit
// answers (<Set>Classes.cpp, see TClassRegistration in TypInfo.h) and calls
// ExpectEveryClassHasACase with those classes and ExpectClassesRoundTrip
// with the cases (tests/framework/controls/ClassStreamingTest.cpp is the
// model). A class's published properties come from its table: a control
// names the framework's through PublishedControlProperties
// (framework/controls/ControlProperties.h) and adds its own between them in
// the published order.

#include <functional>
#include <map>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/TypInfo.h"

namespace testing_support {

struct TClassStreamingCase {
  const TMetaClass* Class;
  // The property names (top level) a fresh instance writes, in order.
  std::vector<String> FreshWrites;
  // The value to give a property (by its path), in the text form, where the
  // one the round trip picks does not fit ("Position = 50" as {"Position", "50"}).
  std::map<String, String> Values = {};
  // Properties that a change of the named one changes too (Checked moves
  // State). ParentX always may follow X, ParentFont any Font.Y.
  std::map<String, std::vector<String>> Moves = {};
  // Properties (and their parts) given no value, each with the reason in a
  // comment of the case.
  std::vector<String> Skip = {};
  // Properties (and their parts) that answer the system's state as it is at
  // the moment of reading, such as free memory: left out of every comparison.
  std::vector<String> Volatile = {};
  // The class of the owner an instance needs, for a class that refuses to
  // be made without one (an Office hint lives on a form).
  const TMetaClass* Owner = nullptr;
};

// Places a new instance before it is used (a control into a parent window).
using TPrepareInstance = std::function<void(TComponent* Instance)>;

void ExpectClassesRoundTrip(const std::vector<TClassStreamingCase>& Cases, const TPrepareInstance& Prepare = {});

// Writes Form, expects no unnamed child among what it wrote, reads that into
// Copy and expects Copy to write the same text; answers the text.
String ExpectFormReadsBackWhole(TComponent* Form, TComponent* Copy);

// Every class of Classes is registered and has a case.
void ExpectEveryClassHasACase(const std::vector<const TMetaClass*>& Classes,
                              const std::vector<TClassStreamingCase>& Cases);

}  // namespace testing_support
