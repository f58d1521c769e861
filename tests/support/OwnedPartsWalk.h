#pragma once
// The walk every component class takes over the parts it makes and owns but
// hands out by a getter (a Font, the Constraints, an Items list, a glyph, an
// appearance record): a caller, a form stream or a handler may free one, as
// the framework's persistent parts are freeable objects. One test of each
// component set's test program runs it over the classes its registration
// unit answers (<Set>Classes.cpp).
//
// For each published persistent part of a class (and each part of those
// parts, to any depth; a collection's first item stands for its items), an
// instance on a shown form has the part freed through its getter, and then
// the instance is used: the getter read again answers a part, which is
// changed (assigned from itself) and given back through the setter; the
// instance is streamed, repainted and freed. The sanitizer build reports any
// read of the freed part, or its second freeing.
//
// The parts no published property reaches (a control's canvas, a list's
// search timer) are rows of a table each set's test lists, walked the same way.

#include <functional>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/TypInfo.h"

class TForm;

namespace testing_support {

void WalkPublishedOwnedParts(const std::vector<const TMetaClass*>& Classes);

// Whether the holder makes the part again once a caller freed it (Made), or
// goes on without one until it is given one (Optional).
enum class TPartKind { Made, Optional };

// A part reached by its getter only: Make puts the holder on Form, Part reads
// the part and Use drives the holder as its user would.
struct TOwnedPartRow {
  const char* Name;
  std::function<TComponent*(TForm* Form)> Make;
  std::function<TObject*(TComponent* Holder)> Part;
  std::function<void(TComponent* Holder)> Use = {};
  TPartKind Kind = TPartKind::Made;
};

void WalkOwnedPartRows(const std::vector<TOwnedPartRow>& Rows);

}  // namespace testing_support
