/*
 * Converts between the framework's shift state and the key data bits of CM_DIALOGCHAR, hands the
 * published-property helpers on to the framework, and implements the hot-track options. Every
 * setter of the options goes through Change, which ignores an equal value, announces the change
 * before and after storing it, and stops once a notification has freed the object. AssignFrom
 * copies another options object's four values inside one update bracket.
 */
#include "components/logalert/LaExControls.h"

#include "framework/controls/ActnList.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/Menus.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"

// Each shift key maps to its own bit, so Shift+Ctrl gives 0x18000000; flags of the state other
// than these three are dropped.
int ShiftStateToLaKeyData(TShiftState Shift) {
  int data = 0;
  if (Shift.Contains(TShiftStateFlag::ssShift)) data |= LaKeyDataShift;
  if (Shift.Contains(TShiftStateFlag::ssCtrl)) data |= LaKeyDataCtrl;
  if (Shift.Contains(TShiftStateFlag::ssAlt)) data |= LaKeyDataAlt;
  return data;
}


std::vector<TPropInfo> LaControlProperties(std::initializer_list<const char*> Names) {
  return PublishedControlProperties(Names);
}

std::vector<TPropInfo> JoinLaProperties(std::initializer_list<std::vector<TPropInfo>> Tables) {
  return JoinPublishedProperties(Tables);
}

// Any bit of KeyData other than the three shift bits is ignored.
TShiftState LaKeyDataToShiftState(int KeyData) {
  TShiftState shift;
  if (KeyData & LaKeyDataShift) shift.Include(TShiftStateFlag::ssShift);
  if (KeyData & LaKeyDataCtrl) shift.Include(TShiftStateFlag::ssCtrl);
  if (KeyData & LaKeyDataAlt) shift.Include(TShiftStateFlag::ssAlt);
  return shift;
}

// ---------------------------------------------------------------------------
// TLaHotTrackOptions

// Each notification may reach code that frees these options with the
// control that holds them: nothing follows it then.
template <class T>
void TLaHotTrackOptions::Change(T& Field, T Value, const char* Name) {
  // An equal value sends no notification at all.
  if (Field == Value) return;
  const TLiveGuard alive(this);
  NotifyChanging();
  if (!alive) return;
  NotifyPropertyChanging(Name);
  if (!alive) return;
  // Stored only after both "changing" notifications, so their handlers still read the old value.
  Field = Value;
  NotifyPropertyChanged(Name);
  if (alive) NotifyChanged();
}

const TMetaClass* TLaHotTrackOptions::StaticClass() {
  using C = TLaHotTrackOptions;
  // These defaults equal the fields' initial values in the header.
  static const TMetaClass Class = DeclareClass<C, TLaPersistentProperty>({
      Published("Enabled", &C::Enabled, &C::SetEnabled).Default(false),
      Published("Color", &C::Color, &C::SetColor).Idents(ColorIdents()).Default(TColor(13811126)),
      Published("FrameVisible", &C::FrameVisible, &C::SetFrameVisible).Default(false),
      Published("FrameColor", &C::FrameColor, &C::SetFrameColor).Idents(ColorIdents()).Default(TColor(6956042)),
  });
  return &Class;
}

void TLaHotTrackOptions::SetEnabled(bool Value) { Change(FEnabled, Value, "Enabled"); }
void TLaHotTrackOptions::SetColor(TColor Value) { Change(FColor, Value, "Color"); }
void TLaHotTrackOptions::SetFrameVisible(bool Value) { Change(FFrameVisible, Value, "FrameVisible"); }
void TLaHotTrackOptions::SetFrameColor(TColor Value) { Change(FFrameColor, Value, "FrameColor"); }

void TLaHotTrackOptions::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TLaHotTrackOptions*>(Source);
  // A source of any other type goes to the base class's assignment.
  if (!other) return TLaPersistentProperty::AssignFrom(Source);
  const TLiveGuard alive(this);
  BeginUpdate();
  // The scope exit ends the update also when a setter throws, and skips EndUpdate once a
  // notification has freed these options.
  const TScopeExit endUpdate([&] {
    if (alive) EndUpdate();
  });
  // A setter whose notification frees the options stops the remaining copies.
  if (alive) SetEnabled(other->FEnabled);
  if (alive) SetColor(other->FColor);
  if (alive) SetFrameVisible(other->FFrameVisible);
  if (alive) SetFrameColor(other->FFrameColor);
}
