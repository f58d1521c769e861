#pragma once
// The content of a rich hint: a bold title, notes beside an optional
// picture, and whether the help line shows. Controls that can show an
// Office hint own one and publish it as "OfficeHint".

#include <memory>

#include "components/office/GDIPicture.h"
#include "framework/core/OwnedPart.h"
#include "framework/core/Strings.h"

class TOxHintInfo : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  TOxHintInfo();
  ~TOxHintInfo() override;

  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  TStrings* Notes() const { return FNotes.Get(); }
  void SetNotes(const TStrings* Value) { FNotes->Assign(Value); }
  TGDIPPicture* Picture() const { return FPicture.Get(); }
  void SetPicture(const TGDIPPicture* Value) { FPicture->Assign(Value); }
  bool ShowHelp() const { return FShowHelp; }
  void SetShowHelp(bool Value) { FShowHelp = Value; }
  // Used when Title or Notes are empty; never streamed.
  const String& WideTitle() const { return FWideTitle; }
  void SetWideTitle(const String& Value) { FWideTitle = Value; }
  const String& WideNotes() const { return FWideNotes; }
  void SetWideNotes(const String& Value) { FWideNotes = Value; }
  // Whether there is a title or notes to show, of either kind.
  bool HasContent() const;
  // Copies another hint info; any other source is ignored.
  void AssignFrom(const TPersistent* Source) override;

private:
  String FTitle;
  TSolePart<TStrings> FNotes;
  TSolePart<TGDIPPicture> FPicture;
  bool FShowHelp = false;
  String FWideTitle, FWideNotes;
};

// A control of class Base that owns an Office hint of its own. The class
// that derives from it publishes the hint as "OfficeHint".
template <class Base>
class TOfficeHintCarrier : public Base {
public:
  explicit TOfficeHintCarrier(TComponent* AOwner) : Base(AOwner) {}
  TOxHintInfo* OfficeHint() const { return FOfficeHint.Get(); }
  // Copies Value into the owned hint, which stays the same object.
  void SetOfficeHint(const TOxHintInfo* Value) { FOfficeHint->Assign(Value); }

private:
  TSolePart<TOxHintInfo> FOfficeHint{[] { return new TOxHintInfo(); }};
};
