// Placing the toolbar's controls, sizing the toolbar, turning it, laying it
// out in rows while it floats, and moving the least used controls into the
// overflow when its row gives it too little room.
#include <algorithm>
#include <unordered_set>

#include "components/office/OxGlowButton.h"
#include "components/office/OxToolBar.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"

namespace {

// The coordinate just past the control along the bar: its bottom when vertical, its right edge
// otherwise. For example, Left 30 and Width 23 give 53.
int FarEdge(const TControl* Control, bool Vertical) {
  return Vertical ? Control->Top() + Control->Height() : Control->Left() + Control->Width();
}

int StartEdge(const TControl* Control, bool Vertical) { return Vertical ? Control->Top() : Control->Left(); }

}  // namespace

// ---------------------------------------------------------------------------
// The lists

TControl* TOxCustomToolBar::GetItem(int Index) const {
  // An out-of-range index gives null rather than failing, and MoveItem relies on this to check
  // both of its indices.
  return Index >= 0 && Index < FItems.Count() ? FItems.Items(Index) : nullptr;
}

void TOxCustomToolBar::MoveItem(int FromIndex, int ToIndex) {
  // Does nothing when the indices are equal or either one is out of range.
  if (FromIndex == ToIndex || !GetItem(FromIndex) || !GetItem(ToIndex)) return;
  FItems.Move(FromIndex, ToIndex);
  PlaceAndArrange();
}

// Controls named in First come first, in First's order; names not on the bar and repeated names
// are skipped; the rest keep their current order. For example, items A B C D with First D X B D
// give D B A C.
void TOxCustomToolBar::OrderItems(const TDbgList<TControl>& First) {
  const std::unordered_set<TControl*> items(FItems.begin(), FItems.end());
  std::unordered_set<TControl*> placed;
  TDbgList<TControl> ordered;
  for (TControl* item : First)
    if (items.contains(item) && placed.insert(item).second) ordered.Add(item);
  for (TControl* item : FItems)
    if (!placed.contains(item)) ordered.Add(item);
  FItems = std::move(ordered);
  PlaceAndArrange();
}

// Placing the controls fires handlers that may free the toolbar.
void TOxCustomToolBar::PlaceAndArrange() {
  // Controls are placed first so that ArrangeControls measures the far edge of the controls at
  // their new places when it decides what overflows.
  StepsWhileAlive(this, {[this] { PositionControls(true); }, [this] { ArrangeControls(); }});
}

void TOxCustomToolBar::ReleaseLayout() {
  // A release while no hold is taken does nothing, so the count never goes below zero. Only the
  // release that brings the count to zero lays the bar out.
  if (FLayoutHolds == 0 || --FLayoutHolds > 0) return;
  PlaceAndArrange();
}

int TOxCustomToolBar::InsertPosition(TControl* Control) const {
  // A control at the bar's left or top edge (Left or Top 0), as one created
  // at run time without a place is, comes after the others.
  if (Control->Left() == 0 || Control->Top() == 0) return FItems.Count();
  const int start = StartEdge(Control, IsVertical());
  // Returns the index of the first other item whose start edge is at or after the control's start
  // edge, which keeps the list sorted by place. For example, items starting at 2, 25 and 48 and a
  // control at 30 give index 2.
  for (int i = 0; i < FItems.Count(); ++i) {
    TControl* other = FItems.Items(i);
    if (other != Control && StartEdge(other, IsVertical()) >= start) return i;
  }
  return FItems.Count();
}

void TOxCustomToolBar::TakeIntoItemList(TControl* Control) {
  // A toolbar being loaded sorts its items by position once, at Loaded:
  // placing each as it comes would take time in the square of their number.
  if (IsLoading() && !IsDesigning()) {
    if (!FItems.Find(Control)) FItems.Add(Control);
    return;
  }
  // The only item is already in place, with nothing to sort it against.
  if (FItems.Count() == 1 && FItems.Items(0) == Control) return;
  // Removed and then inserted again, so a control that is already listed moves to the index its
  // place calls for.
  FItems.RemoveComponent(Control);
  FItems.Insert(InsertPosition(Control), Control);
}

void TOxCustomToolBar::AddToolBarControl(TControl* Control) {
  if (!Control) return;
  if (auto* control = dynamic_cast<TOxCustomToolBarControl*>(Control)) {
    // Sized, placed and measured, the control fires its OnResize (and its
    // window procedure sees each message), which may free it or the
    // toolbar: what is gone is not taken in.
    if (!StepsWhileAlive({this, Control},
                         {[=] {
                            // Separators on a ribbon page do not size themselves.
                            if (control->IsSeparator() && OnRibbonPage()) control->SetAutoSize(false);
                          },
                          [=] { control->SetOxToolBar(this); }, [=] { control->SetPosition(FDockAlign); },
                          [=] {
                            // Remeasuring is skipped while loading or designing.
                            if (!IsLoading() && !IsDesigning()) control->Remeasure();
                          }}))
      return;
  }
  // The freeing of a control it owns reaches the toolbar as its owner; a
  // link to each would have every component made for the toolbar told to
  // all of them.
  if (Control->Owner() != this) Control->FreeNotification(this);
  // Glow buttons also pass through TakeGlowButton, which RemoveToolBarControl balances with
  // TakeKeysBackFrom.
  if (auto* button = dynamic_cast<TOxCustomGlowButton*>(Control)) TakeGlowButton(button);
  TakeIntoItemList(Control);
  // A new control goes to the end of the usage list. OverflowLeastUsed scans that list from its
  // end, so the newest control is the first to overflow.
  if (!FUsage.Find(Control)) FUsage.Add(Control);
  // A control that comes at run time may push the last ones under the
  // handle, while the toolbar keeps its length: they go into the option
  // selector now, not at the next resize (while the toolbar lives).
  if (IsLoading()) return PositionControls(true);
  PlaceAndArrange();
}

void TOxCustomToolBar::RemoveToolBarControl(TControl* Control) {
  // Controls not in the item list are ignored.
  if (!FItems.Find(Control)) return;
  // The link is cleared only while it still points here, so a control that has moved to another
  // toolbar keeps its new link.
  if (auto* control = dynamic_cast<TOxCustomToolBarControl*>(Control); control && control->OxToolBar() == this)
    control->SetOxToolBar(nullptr);
  if (auto* button = dynamic_cast<TOxCustomGlowButton*>(Control)) TakeKeysBackFrom(button);
  // A removed control must not stay recorded as the active drop-down button.
  if (Control == FActiveDropDownButton) FActiveDropDownButton = nullptr;
  // The control leaves all three lists, so none of them keeps a pointer to it.
  FItems.RemoveComponent(Control);
  FUsage.RemoveComponent(Control);
  FOverflow.RemoveComponent(Control);
  // PositionControls(true) resizes the bar, and UpdateSize arranges the controls if the length
  // changed.
  PositionControls(true);
}

void TOxCustomToolBar::RebuildItemList() {
  FItems.Clear();
  for (int i = 0; i < ControlCount(); ++i) FItems.Add(Controls(i));
  const bool vertical = IsVertical();
  // The comparator returns the difference of the start edges, which is negative when A lies before
  // B. The usage order below is then reset to this place order.
  FItems.Sort([vertical](TControl* const& A, TControl* const& B) {
    return StartEdge(A, vertical) - StartEdge(B, vertical);
  });
  FUsage.Clear();
  for (TControl* item : FItems) FUsage.Add(item);
}

void TOxCustomToolBar::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomControl::AlignControls(AControl, Rect);
  // Once the base class has aligned, a child's new size or place is taken into the toolbar's
  // layout.
  if (AControl) ChildLayoutChanged(AControl);
}

void TOxCustomToolBar::ChildLayoutChanged(TControl* Child) {
  // Ignored while the toolbar places controls itself, because its own SetBounds calls come back
  // here, and for controls not in the item list.
  if (FPositioning || !FItems.Find(Child)) return;
  // A moved child changes its place in the order only while designing or loading; at run time the
  // order stays.
  if (IsDesigning() || IsLoading()) TakeIntoItemList(Child);
  // While loading, the toolbar has not its size yet: Loaded arranges.
  StepsWhileAlive(this, {[this] { PositionControls(true); },
                         [this] {
                           if (!IsLoading()) ArrangeControls();
                         },
                         [this] {
                           // The option selector is filled again, while it shows, so its list
                           // matches the new overflow.
                           if (!IsDesigning() && FAutoOptionMenu && OptionSelectorVisible()) PopulateOptionSelector();
                         }});
}

// ---------------------------------------------------------------------------
// Placing and sizing

bool TOxCustomToolBar::ShownOnBar(TControl* Control) const {
  // A floating toolbar shows every visible control whether or not it is overflowed.
  // ArrangeControls overflows controls only while docked.
  return Control->Visible() && (IsFloating() || !IsOverflowed(Control));
}

void TOxCustomToolBar::PlaceHiddenOutOfSight() {
  const TLiveFlag positioning(this, FPositioning);
  ForEachLiving(
      FItems.Snapshot(),
      [this](TControl* Item) {
        // Hidden controls are moved 2 pixels past the far side across the bar, outside its area. A
        // control whose parent is now another window (the option selector) is left alone.
        if (ShownOnBar(Item) || Item->Parent() != this) return;
        if (IsVertical() && !IsFloating()) Item->SetLeft(Width() + 2);
        else Item->SetTop(Height() + 2);
      },
      this);
}

void TOxCustomToolBar::PositionControls(bool DoUpdateSize) {
  // Nothing is placed while loading or while a layout hold is taken; ReleaseLayout places the
  // controls when the last hold goes.
  if (IsLoading() || FLayoutHolds > 0) return;
  // A free toolbar without automatic placing keeps the places its controls were given.
  if (!FAutoPositionControls && FDockState == TDockState::dsFree) return;
  const bool severalRows = IsFloating() && FFloatingRows > 1;
  // Each control placed, and the toolbar sized, fires OnResize: a handler
  // may free controls, the toolbar or what holds it.
  const TLiveGuard alive(this);
  {
    const TLiveFlag positioning(this, FPositioning);
    // With several floating rows the size is fixed first, so that the row breaks below use the new
    // width. With one row, the size is derived afterwards from where the controls went.
    if (severalRows && DoUpdateSize) UpdateSize();
    if (!alive) return;
    const bool vertical = IsVertical() && !IsFloating();
    // Placing starts after the grip, or at 2 pixels when floating, and below the caption when one
    // shows on top.
    int along = IsFloating() ? 2 : GripOffset();
    int across = IsFloating() ? FCaptionHeight + 2 : CaptionOffset();
    ForEachLiving(
        FItems.Snapshot(),
        [&](TControl* Item) {
          if (!ShownOnBar(Item)) return;
          // Starts a new row when the control would not fit before a 2-pixel margin. For example,
          // Width 100, along 80 and a 23-pixel control give 100-80-2 = 18 < 23, so the control
          // goes to along 2, one row thickness lower.
          if (severalRows && Width() - along - 2 < Item->Width()) {
            along = 2;
            across += FRowThickness;
          }
          const int length = LengthOf(Item);
          // A docked vertical bar swaps the axes, so along becomes the top coordinate.
          if (vertical) Item->SetBounds(across, along, Item->Width(), Item->Height());
          else Item->SetBounds(along, across, Item->Width(), Item->Height());
          along += length;
        },
        this);
  }
  if (alive && DoUpdateSize && !severalRows) UpdateSize();
  // After the size update, so that they stay outside the new size.
  if (alive) PlaceHiddenOutOfSight();
}

int TOxCustomToolBar::ShownLength() const {
  // An empty bar takes the minimum length, and a bar with nothing shown takes 15 plus the handle.
  // Otherwise, with a handle length h, a last shown control ending at 180 gives 180 + h.
  if (FItems.Count() == 0) return ToolBarMetrics::MinLength;
  const int last = LastShownIndex();
  if (last < 0) return 15 + HandleLength();
  return FarEdge(FItems.Items(last), IsVertical()) + HandleLength();
}

int TOxCustomToolBar::LastShownIndex() const {
  for (int i = FItems.Count() - 1; i >= 0; --i)
    if (FItems.Items(i)->Visible() && !IsOverflowed(FItems.Items(i))) return i;
  return -1;
}

int TOxCustomToolBar::ThicknessFromControls() const {
  // The +4 leaves 2 pixels on each side. Separators are not counted, so they never make the bar
  // thicker.
  int thickness = ToolBarMetrics::DefaultThickness;
  for (TControl* item : FItems)
    if (item->Visible() && !IsSeparator(item))
      thickness = std::max(thickness, (IsVertical() ? item->Width() : item->Height()) + 4);
  return thickness;
}

// Counts every visible control, overflowed ones included, so this is the length with nothing
// overflowed.
int TOxCustomToolBar::CalcFullLength() const {
  int full = GripOffset() + HandleLength();
  for (TControl* item : FItems)
    if (item->Visible()) full += LengthOf(item);
  return full;
}

void TOxCustomToolBar::UpdateSize() {
  const int oldLength = Length();
  const TLiveGuard alive(this);  // the new size fires OnResize
  {
    const TLiveFlag sizing(this, FSizing);
    if (IsFloating()) {
      UpdateFloatingSize();
    } else {
      const int shown = ShownLength();
      // The full length is never shorter than the shown length, so the maximum limit set below
      // never falls under the minimum.
      FFullLength = std::max(CalcFullLength(), shown);
      // The size is forced only with auto size on and full size off; a caption adds its height
      // across the bar.
      if (!FFullSize && AutoSize()) ApplyDockedSize(shown, ThicknessFromControls() + (FShowCaption ? FCaptionHeight : 0));
    }
  }
  // Arranging is needed only when the length changed. FSizing keeps SetBounds from arranging in
  // the middle of this.
  if (alive && !IsLoading() && Length() != oldLength) ArrangeControls();
}

void TOxCustomToolBar::ApplyDockedSize(int Shown, int Thickness) {
  TSizeConstraints* limits = Constraints();
  // The minimum length never exceeds what the shown controls need.
  const int minLength = std::min(ToolBarMetrics::MinLength, Shown);
  int length = Length();
  // A length between Shown and the full length is kept, a shorter one is raised to Shown, and one
  // longer than the full length drops to Shown. For example, with Shown 150 and full 300: 120
  // gives 150, 200 stays, and 320 gives 150.
  if (length < Shown || (length > Shown && length > FFullLength)) length = Shown;
  const int full = FFullLength;
  // Each limit and the size fire OnResize, which may free the toolbar.
  if (IsVertical())
    StepsWhileAlive(this, {[=] { limits->SetMinWidth(0); }, [=] { limits->SetMaxWidth(0); },
                           [=] { limits->SetMinHeight(minLength); }, [=] { limits->SetMaxHeight(full); },
                           [=, this] { SetBounds(Left(), Top(), Thickness, length); }});
  else
    StepsWhileAlive(this, {[=] { limits->SetMinHeight(0); }, [=] { limits->SetMaxHeight(0); },
                           [=] { limits->SetMinWidth(minLength); }, [=] { limits->SetMaxWidth(full); },
                           [=, this] { SetBounds(Left(), Top(), length, Thickness); }});
}

int TOxCustomToolBar::GetShrinkRoom() const {
  return IsVertical() ? Height() - Constraints()->MinHeight() : Width() - Constraints()->MinWidth();
}

int TOxCustomToolBar::GetGrowRoom() const {
  return IsVertical() ? Constraints()->MaxHeight() - Height() : Constraints()->MaxWidth() - Width();
}

void TOxCustomToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The dock panel's layout and OnResize may free the toolbar.
  const TLiveGuard alive(this);
  // A move not made by the toolbar itself, while docked, first goes through the dock panel, which
  // may change the place and size passed by reference.
  if (FDockPanel && FDockState == TDockState::dsDocked && !FInternalMove)
    PassBoundsToDockPanel(ALeft, ATop, AWidth, AHeight);
  if (!alive) return;
  const int oldLength = Length();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // While UpdateSize runs, FSizing holds arranging back, because UpdateSize arranges once at its
  // end.
  if (alive && !IsLoading() && !FSizing && Length() != oldLength) ArrangeControls();
}

// ---------------------------------------------------------------------------
// Turning

void TOxCustomToolBar::ApplyTurnedLength(int Full) {
  TSizeConstraints* limits = Constraints();
  // Only the limits along the bar change: the minimum becomes the toolbar minimum, the maximum
  // becomes Full, and then the length is set to Full.
  if (IsVertical())
    StepsWhileAlive(this, {[=] { limits->SetMinHeight(ToolBarMetrics::MinLength); },
                           [=] { limits->SetMaxHeight(Full); }, [=, this] { SetHeight(Full); }});
  else
    StepsWhileAlive(this, {[=] { limits->SetMinWidth(ToolBarMetrics::MinLength); },
                           [=] { limits->SetMaxWidth(Full); }, [=, this] { SetWidth(Full); }});
}

void TOxCustomToolBar::SetDockAlign(TDockAlign Value) {
  if (FDockAlign == Value) return;
  // The new alignment is stored first, so IsVertical below already reports the new orientation.
  FDockAlign = Value;
  // Each size and limit, and each control turned, fire OnResize: a handler
  // may free controls or the toolbar.
  const TLiveGuard alive(this);
  {
    // FInternalMove keeps SetBounds from sending these size changes to the dock panel.
    const TLiveFlag internalMove(this, FInternalMove);
    TSizeConstraints* limits = Constraints();
    const bool vertical = IsVertical();
    // The limits across the new orientation are cleared, the length is set along it, and the
    // thickness becomes the row thickness, in that order.
    if (!StepsWhileAlive(this, {[=] { vertical ? limits->SetMinWidth(0) : limits->SetMinHeight(0); },
                                [=] { vertical ? limits->SetMaxWidth(0) : limits->SetMaxHeight(0); },
                                [this] { ApplyTurnedLength(FFullLength); },
                                [=, this] { vertical ? SetWidth(FRowThickness) : SetHeight(FRowThickness); }}))
      return;
  }
  {
    // FPositioning makes ChildLayoutChanged ignore the resizes of the turned controls.
    const TLiveFlag positioning(this, FPositioning);
    ForEachLiving(
        FItems.Snapshot(),
        [Value](TControl* Item) {
          if (auto* control = dynamic_cast<TOxCustomToolBarControl*>(Item)) control->SetPosition(Value);
        },
        this);
  }
  if (!alive) return;
  // Measured again after turning, because the controls' lengths along the bar may have changed;
  // never below the minimum length.
  FFullLength = std::max(CalcFullLength(), static_cast<int>(ToolBarMetrics::MinLength));
  StepsWhileAlive(this, {[this] { ApplyTurnedLength(FFullLength); }, [this] { PositionControls(false); },
                         [this] { ArrangeControls(); }});
}

// ---------------------------------------------------------------------------
// Overflow

int TOxCustomToolBar::GroupSeparator(int ItemIndex, bool Before) const {
  const int step = Before ? -1 : 1;
  // The search starts next to ItemIndex, not at it, and gives -1 when no separator lies that way.
  for (int i = ItemIndex + step; i >= 0 && i < FItems.Count(); i += step)
    if (IsSeparator(FItems.Items(i))) return i;
  return -1;
}

bool TOxCustomToolBar::IsGroupShown(int ItemIndex) const {
  // The group runs between the nearest separators. For example, with items B S C D S E and index 3
  // (D), first is 2 and last is 4, so C and D are checked.
  const int first = GroupSeparator(ItemIndex, true) + 1;
  int last = GroupSeparator(ItemIndex, false);
  if (last < 0) last = FItems.Count();
  for (int i = first; i < last; ++i) {
    TControl* item = FItems.Items(i);
    if (item->Visible() && !IsOverflowed(item)) return true;
  }
  return false;
}

TControl* TOxCustomToolBar::OverflowedGroupSeparator(int ItemIndex) const {
  // The separator before the item is checked before the one after it.
  for (const bool before : {true, false}) {
    const int index = GroupSeparator(ItemIndex, before);
    if (index >= 0 && IsOverflowed(FItems.Items(index))) return FItems.Items(index);
  }
  return nullptr;
}

bool TOxCustomToolBar::BringBack(TControl* Control) {
  // The control leaves the overflow list even when no reparenting follows. The result is false
  // only when the toolbar was freed while the control moved.
  FOverflow.Remove(Control);
  if (Control->Parent() == this || IsDesigning() || IsLoading()) return true;
  const TLiveGuard alive(this);
  const TLiveFlag moving(this, FMovingToSelector);
  Control->SetParent(this);
  return static_cast<bool>(alive);
}

// Control comes home, then the separator of its group, if any: the first
// move fires handlers (and window procedures) that may free the separator,
// which then stays where it went.
bool TOxCustomToolBar::BringBackWithSeparator(TControl* Control, TControl* Separator) {
  // The guard is taken before the first move, so a separator freed by that move is seen as gone.
  const TLiveGuard separatorAlive(Separator);
  if (!BringBack(Control)) return false;
  return !Separator || !separatorAlive || BringBack(Separator);
}

void TOxCustomToolBar::RestoreAllOverflowControls() {
  // The newest overflowed control comes back first; the loop stops if the toolbar is freed.
  while (FOverflow.Count() > 0)
    if (!BringBack(FOverflow.Last())) return;
}

void TOxCustomToolBar::OverflowLeastUsed(int Excess) {
  // The least used shown control, found from the end of the usage list, goes first, until Excess
  // pixels are freed or none is left. For example, an excess of 30 and 23-pixel controls: two go
  // (30-23 = 7, then 7-23 < 0).
  while (Excess > 0) {
    TControl* victim = nullptr;
    for (int i = FUsage.Count() - 1; i >= 0 && !victim; --i) {
      TControl* item = FUsage.Items(i);
      if (item->Visible() && !IsOverflowed(item) && !IsSeparator(item)) victim = item;
    }
    if (!victim) return;
    FOverflow.Add(victim);
    Excess -= LengthOf(victim);
    const int index = FItems.IndexOf(victim);
    // While another control of the group still shows, its separators stay.
    if (IsGroupShown(index)) continue;
    // The whole group went: one of its separators goes with it.
    int separator = GroupSeparator(index, true);
    // The separator before the group is taken, or the one after it if the first is missing or
    // already overflowed.
    if (separator < 0 || IsOverflowed(FItems.Items(separator))) separator = GroupSeparator(index, false);
    if (separator < 0 || IsOverflowed(FItems.Items(separator))) continue;
    FOverflow.Add(FItems.Items(separator));
    Excess -= LengthOf(FItems.Items(separator));
  }
}

void TOxCustomToolBar::RestoreFromOverflow(int Room) {
  for (;;) {
    TControl* candidate = nullptr;
    // The newest overflowed control that is not a separator is tried first.
    for (int i = FOverflow.Count() - 1; i >= 0 && !candidate; --i)
      if (!IsSeparator(FOverflow.Items(i))) candidate = FOverflow.Items(i);
    if (!candidate) return;
    const int index = FItems.IndexOf(candidate);
    // A separator comes back with the control only when nothing of its group shows yet.
    TControl* separator = IsGroupShown(index) ? nullptr : OverflowedGroupSeparator(index);
    const int needed = LengthOf(candidate) + (separator ? LengthOf(separator) : 0);
    // Stops at the first control that does not fit, so later ones stay out and the order is kept.
    // For example, room 40, a 23-pixel control and a 6-pixel separator need 29, which leaves 11.
    if (Room < needed || !BringBackWithSeparator(candidate, separator)) return;
    Room -= needed;
  }
}

void TOxCustomToolBar::ArrangeControls() {
  // Overflow applies only to docked bars; this also never runs twice at once or while a layout
  // hold is taken.
  if (FDockState != TDockState::dsDocked || FArranging || FLayoutHolds > 0) return;
  const TLiveFlag arranging(this, FArranging);
  // A full-size bar overflows nothing.
  if (FFullSize) return RestoreAllOverflowControls();
  const bool vertical = IsVertical();
  // A control left alone behind an overflowed separator follows it.
  for (int i = FItems.Count() - 1; i >= 0; --i) {
    // Only the last shown non-separator item is checked; the loop breaks after the first one it
    // finds.
    TControl* item = FItems.Items(i);
    if (!item->Visible() || IsOverflowed(item) || IsSeparator(item)) continue;
    const int separator = GroupSeparator(i, true);
    if (separator >= 0 && IsOverflowed(FItems.Items(separator))) FOverflow.Add(item);
    break;
  }
  // The far edge below must be where the controls are now. Placing and
  // moving controls fires handlers that may free the toolbar.
  const TLiveGuard alive(this);
  PositionControls(false);
  if (!alive) return;
  const int lastShown = LastShownIndex();
  const int handle = HandleLength();
  if (lastShown < 0) {
    // With nothing shown, the room is the length less the handle and grip, and overflowed controls
    // come back, newest first, while each fits.
    int room = Length() - handle - (HasDragGrip() ? ToolBarMetrics::GripLength : 0);
    while (FOverflow.Count() > 0 && room >= LengthOf(FOverflow.Last())) {
      room -= LengthOf(FOverflow.Last());
      if (!BringBack(FOverflow.Last())) return;
    }
  } else {
    const int far = FarEdge(FItems.Items(lastShown), vertical);
    // If the far edge reaches where the handle starts, the overshoot is overflowed. For example,
    // length 200, handle 12 and far edge 195: 195 >= 188, so 7 pixels' worth goes. Otherwise the
    // gap is offered for bringing controls back.
    if (far >= Length() - handle) OverflowLeastUsed(far + handle - Length());
    else if (FOverflow.Count() > 0) RestoreFromOverflow(Length() - handle - far);
  }
  // Placed again, so the controls that remain close up.
  if (alive) PositionControls(false);
}

void TOxCustomToolBar::RestoreOverflowControl(TControl* Control) {
  if (FItems.IndexOf(Control) < 0) return;
  if (FAutoArrangeButtons) {
    // With automatic arranging, the chosen control moves to the front of the usage list and
    // becomes the last to overflow again.
    FUsage.Remove(Control);
    FUsage.Insert(0, Control);
  }
  if (IsOverflowed(Control)) {
    // Still overflowed here, so a shown group means another shown control.
    const int index = FItems.IndexOf(Control);
    // A separator chosen from the selector itself comes back alone.
    TControl* separator = IsSeparator(Control) || IsGroupShown(index) ? nullptr : OverflowedGroupSeparator(index);
    if (!BringBackWithSeparator(Control, separator)) return;
  }
  // The selector is hidden before arranging, so its list no longer holds the returned control.
  StepsWhileAlive(this, {[this] { HideOptionSelector(); }, [this] { ArrangeControls(); }});
}

void TOxCustomToolBar::OptionSelectorHidden() {
  StepsWhileAlive(this, {[this] { ArrangeControls(); }, [this] { Invalidate(); }});
}

// ---------------------------------------------------------------------------
// Floating rows

void TOxCustomToolBar::UpdateFloatingSize() {
  TSizeConstraints* limits = Constraints();
  // Each limit and the size fire OnResize, which may free the toolbar.
  if (!StepsWhileAlive(this, {[=] { limits->SetMinWidth(0); }, [=] { limits->SetMaxWidth(0); },
                              [=] { limits->SetMinHeight(0); }, [=] { limits->SetMaxHeight(0); }}))
    return;
  // One row plus the caption; a single row is as wide as the right edge of the last visible
  // control plus 2.
  int width = ToolBarMetrics::MinLength, height = FRowThickness + FCaptionHeight;
  if (FFloatingRows > 1) {
    WalkFloatingRows(FFloatingRows, width, height);
  } else {
    for (TControl* item : FItems)
      if (item->Visible()) width = std::max(width, item->Left() + item->Width() + 2);
  }
  StepsWhileAlive(this, {[=, this] { SetBounds(Left(), Top(), width, height); }, [this] { FitFloatingWindow(); }});
}

int TOxCustomToolBar::LongestControl() const {
  int longest = 0;
  for (TControl* item : FItems) longest = std::max(longest, item->Width());
  return longest;
}

// Counts the rows the controls need at the narrowest width that holds the longest control, which
// sets the upper limit for the floating rows.
int TOxCustomToolBar::GetMaxFloatingRows() const {
  const int width = std::max(LongestControl() + 2, static_cast<int>(ToolBarMetrics::MinLength));
  int rows = 1, position = 2;
  for (TControl* item : FItems) {
    const int length = item->Width();
    if (length > width - position) position = 2 + length, ++rows;
    else position += length;
    if (position >= width) position = 2, ++rows;
  }
  return rows;
}

// Starts at the narrowest width and widens in steps of 10 until the controls fit in Rows rows.
void TOxCustomToolBar::WalkFloatingRows(int Rows, int& AWidth, int& AHeight) const {
  int width = std::max(LongestControl() + 4, static_cast<int>(ToolBarMetrics::MinLength));
  int smallestLeftover = width, used = 1, position = 2;
  for (;;) {
    used = 1;
    position = 2;
    for (TControl* item : FItems) {
      const int length = item->Width();
      if (width - position - 2 < length) {
        smallestLeftover = std::min(smallestLeftover, width - position - 2);
        ++used;
        position = 2;
      }
      position += length;
    }
    if (used <= Rows) break;
    width += 10;
  }
  AHeight = used * FRowThickness + FCaptionHeight;
  // With several rows, the width is cut by the smallest space left at the end of any row, last row
  // included, so that the fullest row just fits.
  if (used > 1) {
    smallestLeftover = std::min(smallestLeftover, width - position - 2);
    width -= smallestLeftover;
  }
  AWidth = width;
}

bool TOxCustomToolBar::CalcFloatingSize(int Rows, int& AWidth, int& AHeight) const {
  // Zero, negative or too many rows leave the sizes untouched and return false.
  if (Rows <= 0 || Rows > GetMaxFloatingRows()) return false;
  WalkFloatingRows(Rows, AWidth, AHeight);
  return true;
}

void TOxCustomToolBar::SetFloatingRows(int Count) {
  // Zero, too many, or the current count are ignored. While loading the count is only stored,
  // because placing happens later.
  if (Count <= 0 || Count > GetMaxFloatingRows() || Count == FFloatingRows) return;
  FFloatingRows = Count;
  if (IsLoading()) return;
  StepsWhileAlive(this, {[this] { PositionControls(true); }, [this] { FitFloatingWindow(); }});
}

int TOxCustomToolBar::CalcFloatingRowThickness() const {
  int tallest = 0, widestButton = 0;
  for (TControl* item : FItems) {
    if (IsSeparator(item)) continue;
    const bool toolBarControl = dynamic_cast<TOxCustomToolBarControl*>(item) != nullptr;
    // On a vertical bar, toolbar controls count by width and other controls by height; on a
    // horizontal bar, every non-separator counts by height. The result gets 4 more and is never
    // below the default thickness.
    if (!IsVertical() || !toolBarControl) tallest = std::max(tallest, item->Height());
    if (toolBarControl) widestButton = std::max(widestButton, item->Width());
  }
  const int thickness = IsVertical() ? std::max(tallest, widestButton) : tallest;
  return std::max(thickness + 4, static_cast<int>(ToolBarMetrics::DefaultThickness));
}

// ---------------------------------------------------------------------------
// Places along the bar

int TOxCustomToolBar::HandleLength() const {
  return FShowRightHandle ? ToolBarMetrics::HandleLength : ToolBarMetrics::NoHandleLength;
}

bool TOxCustomToolBar::HasDragGrip() const {
  // No grip on a ribbon page, in a compact window, while floating, or with the grip style set to
  // none.
  return CurrentStyler()->DragGripStyle() != TDragGripStyle::dsNone && !OnRibbonPage() && !InCompactWindow() &&
         !IsFloating();
}

// The grip's length plus 2, or just the 2-pixel margin without a grip.
int TOxCustomToolBar::GripOffset() const { return HasDragGrip() ? ToolBarMetrics::GripLength + 2 : 2; }

int TOxCustomToolBar::CaptionOffset() const {
  return FShowCaption && FCaptionPosition == TCaptionPosition::cpTop ? FCaptionHeight + 2 : 2;
}

bool TOxCustomToolBar::IsSeparator(TControl* Control) const {
  auto* control = dynamic_cast<TOxCustomToolBarControl*>(Control);
  return control && control->IsSeparator();
}

int TOxCustomToolBar::LengthOf(const TControl* Control) const {
  return IsVertical() ? Control->Height() : Control->Width();
}
