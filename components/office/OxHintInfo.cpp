/*
 * Registers the streamed properties of a rich hint, and copies and tests its content. The notes
 * list and the picture are created by their owned-part holders and live as long as the hint. The
 * wide title and wide notes are not among the registered properties.
 */
#include "components/office/OxHintInfo.h"

#include "framework/core/TypInfo.h"

const TMetaClass* TOxHintInfo::StaticClass() {
  using C = TOxHintInfo;
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Title", &C::Title, &C::SetTitle),
      Published("Notes", &C::Notes),
      Published("Picture", &C::Picture),
      Published("ShowHelp", &C::ShowHelp, &C::SetShowHelp).Default(false),
  });
  return &Class;
}

TOxHintInfo::TOxHintInfo() : FNotes([] { return new TStringList(); }), FPicture([] { return new TGDIPPicture(); }) {}

TOxHintInfo::~TOxHintInfo() = default;

bool TOxHintInfo::HasContent() const {
  return !FTitle.empty() || !FNotes->Text().empty() || !FWideTitle.empty() || !FWideNotes.empty();
}

void TOxHintInfo::AssignFrom(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TOxHintInfo*>(Source);
  if (!source) return;
  FTitle = source->FTitle;
  // Notes and picture are assigned into the existing owned objects, so pointers already taken from
  // Notes() or Picture() stay valid.
  FNotes->Assign(source->FNotes.Get());
  FShowHelp = source->FShowHelp;
  FPicture->Assign(source->FPicture.Get());
  FWideTitle = source->FWideTitle;
  FWideNotes = source->FWideNotes;
}
