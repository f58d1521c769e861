/*
 * Lays out toolbars on a dock panel in rows, or in columns when the panel's alignment is vertical,
 * and moves them between rows as they are added, dragged, hidden or shown. TRowCollection owns the
 * rows; each TRowCollectionItem keeps its toolbars in order and the rect UpdateRects gives it, and
 * its Arrange fits the toolbars along that rect. Layout work runs inside Pass, and each step that
 * runs toolbar or panel code, such as setting bounds, goes through CallOut with the toolbar's
 * internal-move flag set. When such code frees the panel or notes a row change during a call out,
 * CallOut throws TPassEnded and the outermost Pass drops the rest of the layout. The drag methods
 * take the requested position and length by reference and hand back what the rows granted.
 */
#include "components/office/OxToolBarRows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "components/office/OxDockPanel.h"
#include "components/office/OxToolBar.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/ScopeGuard.h"

namespace {

// Space kept between neighbouring toolbars and between a toolbar and either end of its row;
// GetFreeSpace subtracts it from every measured gap.
constexpr int kGap = TRowCollection::ToolBarGap;
// Floor for GetRowThickness, so an empty row or a row of thin toolbars is still this thick.
constexpr int kMinRowThickness = 26;
// How far above or below its row's edge a dragged toolbar opens a new row,
// and how far it must go to look for another row.
constexpr int kNewRowNear = 3;
// For a row starting at 100: a drop at 95 to 97 opens a row before it, below 94 looks in earlier
// rows, 103 to 105 opens a row after it, beyond 105 looks in later rows.
constexpr int kNewRowFar = 5;

// Position and length along the row, thickness across it.
int AlongPos(bool Vertical, const TControl* C) { return Vertical ? C->Top() : C->Left(); }
int AlongLen(bool Vertical, const TControl* C) { return Vertical ? C->Height() : C->Width(); }
int Thickness(bool Vertical, const TControl* C) { return Vertical ? C->Width() : C->Height(); }
// CrossStart and CrossEnd read a rect's edges across the row: left and right for a column, top and
// bottom for a row.
int CrossStart(bool Vertical, const TRect& R) { return Vertical ? R.Left : R.Top; }
int CrossEnd(bool Vertical, const TRect& R) { return Vertical ? R.Right : R.Bottom; }

// Runs Move, which changes a toolbar's bounds for the rows, with the
// toolbar's internal-move flag set: the change is not passed back to its
// dock panel. The flag comes back while the toolbar lives.
void MovedInternally(TOxCustomToolBar* ToolBar, const std::function<void()>& Move) {
  const TLiveGuard alive(ToolBar);
  const bool previous = ToolBar->InternalMove();
  ToolBar->SetInternalMove(true);
  // The restore runs when Move throws as well, as TPassEnded does from a nested call out, so the
  // flag is not left set on the way out.
  const TScopeExit restore([&] {
    if (alive) ToolBar->SetInternalMove(previous);
  });
  Move();
}

// The bounds of a toolbar with its place along the row, or across it, changed.
TRect AlongMoved(bool Vertical, const TControl* C, int Pos, int Len) {
  // In a column the position sets Top and the length Height; in a row they set Left and Width; the
  // other edge stays.
  return Vertical ? Bounds(C->Left(), Pos, C->Width(), Len) : Bounds(Pos, C->Top(), Len, C->Height());
}
// Keeps the toolbar's place along the row and sets its start and thickness across it.
TRect AcrossMoved(bool Vertical, const TControl* C, int Pos, int Thick) {
  return Vertical ? Bounds(Pos, C->Top(), Thick, C->Height()) : Bounds(C->Left(), Pos, C->Width(), Thick);
}

}  // namespace

// ---------------------------------------------------------------------------
// TRowCollectionItem

TRowCollectionItem::TRowCollectionItem(TCollection* ACollection) : TCollectionItem(ACollection) {}

// Relies on the owning collection being a TRowCollection, whose constructor gives its collection a
// factory making these items.
TRowCollection* TRowCollectionItem::Rows() const { return static_cast<TRowCollection*>(Collection()); }

bool TRowCollectionItem::Vertical() const { return Rows()->Vertical(); }

// Start and End are the row's edges along it, read from FRect, which UpdateRects sets for every
// row.
int TRowCollectionItem::Start() const { return Vertical() ? FRect.Top : FRect.Left; }

int TRowCollectionItem::End() const { return Vertical() ? FRect.Bottom : FRect.Right; }

int TRowCollectionItem::IndexOfToolBar(const TOxCustomToolBar* ToolBar) const {
  // The list is only searched here; -1 means the toolbar is not in this row.
  return FToolBars.IndexOf(const_cast<TOxCustomToolBar*>(ToolBar));
}

// A full-size toolbar shares no row: a row led by one refuses everything, and a full-size toolbar
// only enters an empty row.
bool TRowCollectionItem::CanAddToolBar(const TOxCustomToolBar* ToolBar) const {
  if (ToolBarCount() > 0 && ToolBars(0)->FullSize()) return false;
  return !ToolBar->FullSize() || ToolBarCount() == 0;
}

// Returns -1 when the toolbar already sits in any row or this row refuses it, and also when a call
// out ends the outermost pass before the result is read; otherwise its index in this row.
int TRowCollectionItem::AddToolBar(TOxCustomToolBar* ToolBar) {
  TRowCollection* rows = Rows();
  if (rows->FindToolBarRow(ToolBar) >= 0 || !CanAddToolBar(ToolBar)) return -1;
  int result = -1;
  rows->Pass([&] {
    FToolBars.Add(ToolBar);
    // The change is noted before the first call out below, so CallOut's before-and-after
    // comparison of FChanges does not see it.
    rows->NoteChange();
    ToolBar->SetRowIndex(Index());
    const bool vertical = Vertical();
    const int index = ToolBarCount() - 1;
    if (ToolBar->FullSize()) {
      StretchFullSize(ToolBar);
      // ArrangeControls runs the toolbar's own code, so it goes through CallOut like any bounds
      // change.
      rows->CallOut([ToolBar] { ToolBar->ArrangeControls(); });
    } else if (index == 0) {
      // A column fills from its end.
      PlaceAlong(ToolBar, vertical ? End() - kGap - ToolBar->Height() : Start() + kGap,
                 AlongLen(vertical, ToolBar));
    } else {
      // A later toolbar starts one gap past the end of the one before it and keeps its own length.
      const TOxCustomToolBar* previous = ToolBars(index - 1);
      PlaceAlong(ToolBar, AlongPos(vertical, previous) + AlongLen(vertical, previous) + kGap,
                 AlongLen(vertical, ToolBar));
    }
    // The new toolbar can make its row thicker, so all rows are restacked and each is arranged
    // again, which also resizes the panel.
    rows->UpdateRowRects();
    result = IndexOfToolBar(ToolBar);
  });
  return result;
}

// Does nothing for a toolbar not in this row; the rest of the row closes up through Arrange, and
// the row goes only when asked, empty and the panel is not locked.
void TRowCollectionItem::RemoveToolBar(TOxCustomToolBar* ToolBar, bool DeleteIfEmpty) {
  const int index = IndexOfToolBar(ToolBar);
  if (index < 0) return;
  TRowCollection* rows = Rows();
  rows->Pass([&] {
    Drop(ToolBar);
    Arrange();
    if (DeleteIfEmpty) rows->DeleteRowIfEmpty(this);
  });
}

// Adds without checking CanAddToolBar and without placing anything; the caller lays the row out.
void TRowCollectionItem::AppendToolBar(TOxCustomToolBar* ToolBar) {
  if (Rows()->FindToolBarRow(ToolBar) >= 0) return;
  FToolBars.Add(ToolBar);
  Rows()->NoteChange();
  ToolBar->SetRowIndex(Index());
}

// Removes from the list only: no layout, and the row stays even when emptied.
void TRowCollectionItem::Drop(TOxCustomToolBar* ToolBar) {
  const int index = IndexOfToolBar(ToolBar);
  if (index < 0) return;
  FToolBars.Delete(index);
  Rows()->NoteChange();
  // A toolbar that left keeps no stale row index.
  ToolBar->SetRowIndex(-1);
}

// Moves the named toolbars to the front in the given order; for [A,B,C] and order [C,A], C moves
// to 0 giving [C,A,B], then A is already at 1. Toolbars not in the row, or named twice, have an
// index below next and are skipped; unnamed ones keep their old order after. Bounds do not change.
void TRowCollectionItem::SetToolBarOrder(const std::vector<TOxCustomToolBar*>& Order) {
  int next = 0;
  for (TOxCustomToolBar* toolBar : Order)
    if (const int index = IndexOfToolBar(toolBar); index >= next) FToolBars.Move(index, next++);
  Rows()->NoteChange();
}

// Unlike Drop, leaves the toolbar's row index as it is, and deletes the row when this empties it
// unless the panel is locked.
void TRowCollectionItem::ForgetToolBar(const TOxCustomToolBar* ToolBar) {
  const int index = IndexOfToolBar(ToolBar);
  if (index < 0) return;
  FToolBars.Delete(index);
  Rows()->NoteChange();
  Rows()->DeleteRowIfEmpty(this);
}

// Goes through TRowCollection::Place, so the move is a call out with the internal-move flag set.
void TRowCollectionItem::PlaceAlong(TOxCustomToolBar* ToolBar, int Pos, int Len) {
  Rows()->Place(ToolBar, AlongMoved(Vertical(), ToolBar, Pos, Len));
}

void TRowCollectionItem::PlaceAcross(TOxCustomToolBar* ToolBar, int Pos, int Thickness) {
  Rows()->Place(ToolBar, AcrossMoved(Vertical(), ToolBar, Pos, Thickness));
}

// The widest toolbar across the row sets it: toolbars 22 and 30 thick give 30, a single 20-thick
// toolbar gives 26.
int TRowCollectionItem::GetRowThickness() const {
  int thickness = kMinRowThickness;
  for (int i = 0; i < ToolBarCount(); ++i) thickness = std::max(thickness, Thickness(Vertical(), ToolBars(i)));
  return thickness;
}

// Room between A's end and B's start less one gap; with only A, up to the row's end; with only B,
// from the row's start. A at 10, 50 long, and B at 70 leave 10 less the gap. A negative result is
// an overlap.
int TRowCollectionItem::GetFreeSpace(const TOxCustomToolBar* A, const TOxCustomToolBar* B) const {
  const bool vertical = Vertical();
  if (A && B) return AlongPos(vertical, B) - AlongPos(vertical, A) - AlongLen(vertical, A) - kGap;
  if (A) return End() - AlongPos(vertical, A) - AlongLen(vertical, A) - kGap;
  if (B) return AlongPos(vertical, B) - Start() - kGap;
  return 0;
}

// Index must be a valid toolbar index; the first toolbar measures from the row's start.
int TRowCollectionItem::FreeBefore(int Index) const {
  return GetFreeSpace(Index > 0 ? ToolBars(Index - 1) : nullptr, ToolBars(Index));
}

int TRowCollectionItem::FreeAfter(int Index) const {
  return GetFreeSpace(ToolBars(Index), Index + 1 < ToolBarCount() ? ToolBars(Index + 1) : nullptr);
}

// Moves toolbars First to Last by Delta keeping their lengths; the range is clipped to the row's
// toolbars.
void TRowCollectionItem::Shift(int First, int Last, int Delta) {
  if (Delta == 0) return;
  const bool vertical = Vertical();
  for (int i = std::max(First, 0); i <= Last && i < ToolBarCount(); ++i) {
    TOxCustomToolBar* toolBar = ToolBars(i);
    PlaceAlong(toolBar, AlongPos(vertical, toolBar) + Delta, AlongLen(vertical, toolBar));
  }
}

// Changes only the length; the start stays, so the far end moves by Delta.
void TRowCollectionItem::Resize(int Index, int Delta) {
  const bool vertical = Vertical();
  TOxCustomToolBar* toolBar = ToolBars(Index);
  PlaceAlong(toolBar, AlongPos(vertical, toolBar), AlongLen(vertical, toolBar) + Delta);
}

// The toolbar fills the row's length less a gap at each end, and is then placed at Start plus one
// gap.
void TRowCollectionItem::StretchFullSize(TOxCustomToolBar* ToolBar) {
  const bool vertical = Vertical();
  const int length = End() - Start() - 2 * kGap;
  // The new limits size the toolbar at once.
  Rows()->CallOut([ToolBar, vertical, length] {
    MovedInternally(ToolBar, [ToolBar, vertical, length] {
      // Each limit fires OnResize, which may free the toolbar.
      TSizeConstraints* limits = ToolBar->Constraints();
      if (vertical)
        StepsWhileAlive(ToolBar, {[=] { limits->SetMaxHeight(0); }, [=] { limits->SetMinHeight(length); },
                                  [=] { limits->SetMaxHeight(length); }});
      else
        StepsWhileAlive(ToolBar, {[=] { limits->SetMaxWidth(0); }, [=] { limits->SetMinWidth(length); },
                                  [=] { limits->SetMaxWidth(length); }});
    });
  });
  PlaceAlong(ToolBar, Start() + kGap, length);
}

// Room is the negative amount of overlap at Index. First toolbars from Index back are pushed into
// free space before them, nearest first; then toolbars from Index back shrink, those after each
// shrunk one following it. For Room -10 with 4 free before Index, Index moves back 4 and 6 remain
// for the next toolbar back or for shrinking. If no room is found, the overlap stays.
void TRowCollectionItem::RemoveOverlap(int Index, int Room) {
  for (int b = Index; b >= 0 && Room < 0; --b) {
    const int d = std::min(FreeBefore(b), -Room);
    if (d <= 0) continue;
    Shift(b, Index, -d);
    Room += d;
  }
  for (int n = Index; n >= 0 && Room < 0; --n) {
    const int d = std::min(ToolBars(n)->GetShrinkRoom(), -Room);
    if (d <= 0) continue;
    Resize(n, -d);
    Shift(n + 1, Index, -d);
    Room += d;
  }
}

// Arrange expects a running pass; this gives it one of its own.
void TRowCollectionItem::ArrangeRow() {
  Rows()->Pass([this] { Arrange(); });
}

// Each toolbar in turn is set across the row at the row's start with its own thickness, then
// fitted along it; a leading full-size toolbar is stretched and ends the loop, since it is alone
// in its row.
void TRowCollectionItem::Arrange() {
  const bool vertical = Vertical();
  const int count = ToolBarCount();
  for (int k = 0; k < count; ++k) {
    TOxCustomToolBar* toolBar = ToolBars(k);
    PlaceAcross(toolBar, CrossStart(vertical, FRect), Thickness(vertical, toolBar));
    if (k == 0 && toolBar->FullSize()) {
      StretchFullSize(toolBar);
      break;
    }
    int room = FreeAfter(k);
    // Free room goes to the toolbar itself, then to its nearest predecessors.
    for (int n = k; n >= 0 && room >= 1; --n) {
      const int d = std::min(ToolBars(n)->GetGrowRoom(), room);
      if (d <= 0) continue;
      Resize(n, d);
      Shift(n + 1, k, d);
      room -= d;
    }
    // A negative room means the toolbar runs into the next one or past the row's end.
    if (room < 0) RemoveOverlap(k, room);
    // A toolbar shrunk before grows back into free space before it.
    int grow = toolBar->GetGrowRoom();
    for (int c = k; c >= 0 && grow > 0; --c) {
      const int e = std::min(FreeBefore(c), grow);
      if (e <= 0) continue;
      Shift(c, k, -e);
      Resize(k, e);
      grow -= e;
    }
  }
  for (int l = 0; l < count; ++l) {
    // A negative FreeBefore(0) means the first toolbar starts inside the leading gap; it moves
    // forward by that much.
    if (l == 0 && FreeBefore(0) < 0) Shift(0, 0, -FreeBefore(0));
    if (l == count - 1) {
      if (FreeAfter(l) < 0) RemoveOverlap(l, FreeAfter(l));
    } else if (FreeAfter(l) < 0) {
      // Only the next toolbar is pushed; its own overlap with the one after it is checked on the
      // next turn of the loop.
      Shift(l + 1, l + 1, -FreeAfter(l));
    }
  }
}

// Only for horizontal rows; in a column it returns W and leaves X and W alone. X and W go in as
// the requested left and width and come back as the granted ones.
int TRowCollectionItem::DragToolBarAlongRow(TOxCustomToolBar* ToolBar, int& X, int& W) {
  if (Vertical()) return W;
  int length = W;
  Rows()->Pass([&] { length = DragAlong(ToolBar, X, W); });
  return length;
}

int TRowCollectionItem::DragToolBarAlongColumn(TOxCustomToolBar* ToolBar, int& Y, int& H) {
  if (!Vertical()) return H;
  int length = H;
  Rows()->Pass([&] { length = DragAlong(ToolBar, Y, H); });
  return length;
}

// Throws EOxDockError when the toolbar is not in this row. A position change is handled first; a
// length change is only looked at when the position stays.
int TRowCollectionItem::DragAlong(TOxCustomToolBar* ToolBar, int& Pos, int& Len) {
  const int index = IndexOfToolBar(ToolBar);
  if (index < 0) throw EOxDockError("Invalid ToolBar Index");
  const bool vertical = Vertical();
  const int current = AlongPos(vertical, ToolBar);
  // A move back is clipped at the row's start plus one gap.
  if (Pos < current) {
    Pos = std::max(Pos, Start() + kGap);
    int need = current - Pos;
    // The first toolbar simply takes the requested place.
    if (index > 0) {
      DragBack(index, need);
      Pos = AlongPos(vertical, ToolBar);
    }
  } else if (Pos > current) {
    int need = Pos - current;
    DragForward(index, need);
    Pos = AlongPos(vertical, ToolBar);
  } else if (Len < AlongLen(vertical, ToolBar)) {
    // Shrinking is the toolbar's own business unless it is alone in the row.
    if (ToolBarCount() > 1) return Len;
    // A toolbar alone in the row is fitted again by Arrange rather than kept at the requested
    // length.
    Arrange();
  } else if (Len > AlongLen(vertical, ToolBar)) {
    GrowInPlace(index, Len - AlongLen(vertical, ToolBar));
    Pos = AlongPos(vertical, ToolBar);
  }
  // Len comes back as the length the toolbar ended with.
  Len = AlongLen(vertical, ToolBar);
  return Len;
}

// Needs Index above 0, since it reads the toolbar before it. Need is how far the toolbar is still
// to move back; free space before it and its predecessors is used first, nearest first.
void TRowCollectionItem::DragBack(int Index, int& Need) {
  const bool vertical = Vertical();
  const int last = ToolBarCount() - 1;
  for (int c = Index; c >= 0 && Need >= 1; --c) {
    const int m = std::min(FreeBefore(c), Need);
    if (m <= 0) continue;
    Shift(c, Index, -m);
    Need -= m;
  }
  // Toolbars before it give up room, the dragged one and those after it
  // widen into it, so that the row's end stays where it is.
  if (Need > 0 && FreeAfter(last) <= 0) {
    for (int j = Index - 1; j >= 0 && Need >= 1; --j) {
      int growRoom = 0;
      for (int k = Index; k <= last; ++k) growRoom += ToolBars(k)->GetGrowRoom();
      int m = std::min({Need, ToolBars(j)->GetShrinkRoom(), growRoom});
      if (m <= 0) continue;
      Need -= m;
      Resize(j, -m);
      Shift(j + 1, Index - 1, -m);
      // The first toolbar from Index moves back by the whole amount and widens by what it can;
      // each later one moves back by what is left, so toolbars past the last one to widen stay
      // put.
      for (int k = Index; k <= last && m > 0; ++k) {
        TOxCustomToolBar* toolBar = ToolBars(k);
        const int widen = std::min(m, toolBar->GetGrowRoom());
        PlaceAlong(toolBar, AlongPos(vertical, toolBar) - m, AlongLen(vertical, toolBar) + widen);
        m -= widen;
      }
    }
  }
  TOxCustomToolBar* toolBar = ToolBars(Index);
  const TOxCustomToolBar* previous = ToolBars(Index - 1);
  // Swapping needs the previous toolbar's start within kNewRowFar of the wanted position: previous
  // at 40, toolbar at 100 and Need 58 want 42, and 40 plus 5 reaches 42. No swap happens while the
  // panel is loading.
  if (Need > 0 && !Rows()->DockPanel()->IsLoading() &&
      AlongPos(vertical, previous) + kNewRowFar >= AlongPos(vertical, toolBar) - Need) {
    // Dragged onto the previous toolbar's start: the two change places.
    const int place = AlongPos(vertical, previous);
    FToolBars.Move(Index, Index - 1);
    Rows()->NoteChange();
    PlaceAlong(toolBar, place, AlongLen(vertical, toolBar));
    Arrange();
  }
}

// Need is how far the toolbar is still to move forward; free space after it and its followers is
// used first, pushing toolbars Index to c forward.
void TRowCollectionItem::DragForward(int Index, int& Need) {
  const bool vertical = Vertical();
  const int last = ToolBarCount() - 1;
  for (int c = Index; c <= last && Need >= 1; ++c) {
    const int m = std::min(FreeAfter(c), Need);
    if (m <= 0) continue;
    Shift(Index, c, m);
    Need -= m;
  }
  if (Need <= 0) return;
  // Any free space before the dragged toolbar or its predecessors stops the move here.
  for (int c = 0; c <= Index; ++c)
    if (FreeBefore(c) > 0) return;
  // Toolbars before it widen by what the toolbars after it give up, from the
  // row's end back; the order stays.
  int growRoom = 0, shrinkRoom = 0;
  for (int k = 0; k < Index; ++k) growRoom += ToolBars(k)->GetGrowRoom();
  for (int k = Index + 1; k <= last; ++k) shrinkRoom += ToolBars(k)->GetShrinkRoom();
  int amount = std::min({Need, growRoom, shrinkRoom});
  if (amount <= 0) return;
  std::vector<int> change(static_cast<size_t>(last + 1), 0);
  // Predecessors grow nearest first and followers shrink last first; for amount 6, one predecessor
  // growing 6 and followers B and C shrinking 2 and 4, the dragged toolbar and B move 6 forward
  // and C moves 4, ending where it did.
  for (int k = Index - 1, left = amount; k >= 0 && left > 0; --k) {
    change[static_cast<size_t>(k)] = std::min(left, ToolBars(k)->GetGrowRoom());
    left -= change[static_cast<size_t>(k)];
  }
  for (int k = last, left = amount; k > Index && left > 0; --k) {
    change[static_cast<size_t>(k)] = -std::min(left, ToolBars(k)->GetShrinkRoom());
    left += change[static_cast<size_t>(k)];
  }
  // Each toolbar moves by what those before it gained; the gains and losses
  // are equal, so the last one ends where it ended before.
  int offset = 0;
  for (int k = 0; k <= last; ++k) {
    TOxCustomToolBar* toolBar = ToolBars(k);
    const int delta = change[static_cast<size_t>(k)];
    PlaceAlong(toolBar, AlongPos(vertical, toolBar) + offset, AlongLen(vertical, toolBar) + delta);
    offset += delta;
  }
  Need -= amount;
}

// Extra is how much longer the toolbar is to become: first free space after it, pushing followers
// forward, then free space before it, moving it and its predecessors back.
void TRowCollectionItem::GrowInPlace(int Index, int Extra) {
  const int last = ToolBarCount() - 1;
  for (int c = Index; c <= last && Extra > 0; ++c) {
    const int m = std::min(FreeAfter(c), Extra);
    if (m <= 0) continue;
    Shift(Index + 1, c, m);
    Resize(Index, m);
    Extra -= m;
  }
  for (int c = Index; c >= 0 && Extra > 0; --c) {
    const int m = std::min(FreeBefore(c), Extra);
    if (m <= 0) continue;
    Shift(c, Index, -m);
    Resize(Index, m);
    Extra -= m;
  }
}

// ---------------------------------------------------------------------------
// TRowCollection

TRowCollection::TRowCollection(TOxDockPanel* ADockPanel)
    : TCollection([](TCollection* Owner) { return new TRowCollectionItem(Owner); }, ADockPanel),
      FDockPanel(ADockPanel) {}

// Rows run down the panel as columns when IsVerticalAlign reports the panel's alignment as
// vertical.
bool TRowCollection::Vertical() const { return IsVerticalAlign(FDockPanel->GetAlign()); }

// A locked panel keeps its rows and its size: empty rows are not deleted, no new row is made, and
// AdjustDockPanelSize does nothing. The lock holds only at run time once the panel has loaded.
bool TRowCollection::Locked() const {
  return FDockPanel->LockHeight() && !FDockPanel->ComponentState().Contains(TComponentStateFlag::csDesigning) &&
         FDockPanel->HasLoaded();
}

// A row added, inserted or deleted: the toolbars after it stand in rows of
// other indexes at once.
void TRowCollection::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  NoteChange();
  Renumber();
}

// Sets every toolbar's row index from its row's current position.
void TRowCollection::Renumber() {
  for (int r = 0; r < Count(); ++r)
    for (int k = 0; k < GetRow(r)->ToolBarCount(); ++k) GetRow(r)->ToolBars(k)->SetRowIndex(r);
}

// ---------------------------------------------------------------------------
// Passes

void TRowCollection::Pass(const std::function<void()>& Work) {
  const TLiveGuard alive(FDockPanel);
  if (!alive) return;  // a panel on its way out lays nothing out
  // Only the outermost pass swallows TPassEnded; a nested one rethrows it, so every enclosing
  // piece of layout work stops too.
  const bool outermost = FPassDepth == 0;
  ++FPassDepth;
  const TScopeExit done([&] {
    if (alive) --FPassDepth;
  });
  try {
    Work();
  } catch (const TPassEnded&) {
    if (!outermost) throw;
  }
}

// Throws TPassEnded only inside a pass, and only when the panel was freed or FChanges moved during
// the call; outside a pass it never throws.
void TRowCollection::CallOut(const std::function<void()>& Call) {
  const TLiveGuard alive(FDockPanel);
  const int changes = FChanges;
  const int depth = FPassDepth;
  CallOutToChange(Call);
  if (depth > 0 && (!alive || FChanges != changes)) throw TPassEnded{};
}

void TRowCollection::CallOutToChange(const std::function<void()>& Call) {
  const TLiveGuard alive(FDockPanel);
  // The handlers' own passes are passes of their own.
  const int depth = std::exchange(FPassDepth, 0);
  const TScopeExit back([&] {
    if (alive) FPassDepth = depth;
  });
  Call();
}

// Bounds is read inside the call, which runs before Place returns, so taking it by reference
// holds.
void TRowCollection::Place(TOxCustomToolBar* ToolBar, const TRect& Bounds) {
  CallOut([ToolBar, &Bounds] {
    MovedInternally(ToolBar,
                    [ToolBar, &Bounds] { ToolBar->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height()); });
  });
}

// ---------------------------------------------------------------------------
// Rows

TRowCollectionItem* TRowCollection::AddRow() {
  // A new row changes the stacking, so every row's rect is worked out again.
  auto* row = static_cast<TRowCollectionItem*>(Add());
  UpdateRowRects();
  return row;
}

TRowCollectionItem* TRowCollection::InsertRow(int Index) {
  // The index is clipped into range: -3 inserts first, Count()+5 inserts last.
  auto* row = static_cast<TRowCollectionItem*>(Insert(std::clamp(Index, 0, Count())));
  UpdateRowRects();
  return row;
}

TRowCollectionItem* TRowCollection::GetRow(int Index) const { return static_cast<TRowCollectionItem*>(Items(Index)); }

// Returns the first row listing the toolbar, or -1 when none does.
int TRowCollection::FindToolBarRow(const TOxCustomToolBar* ToolBar) const {
  for (int i = 0; i < Count(); ++i)
    if (GetRow(i)->IndexOfToolBar(ToolBar) >= 0) return i;
  return -1;
}

TRowCollectionItem* TRowCollection::RowOf(const TOxCustomToolBar* ToolBar) const {
  const int index = FindToolBarRow(ToolBar);
  return index >= 0 ? GetRow(index) : nullptr;
}

// Returns -1 when the toolbar already has a row; the new row goes in at Index clipped to
// 0..Count().
int TRowCollection::AddToolBarInNewRow(TOxCustomToolBar* ToolBar, int Index) {
  if (FindToolBarRow(ToolBar) >= 0) return -1;
  int result = -1;
  Pass([&] {
    auto* row = static_cast<TRowCollectionItem*>(Insert(std::clamp(Index, 0, Count())));
    result = row->AddToolBar(ToolBar);
    // A row the toolbar could not take (a full-size one) does not stay empty.
    if (result < 0) DeleteRowIfEmpty(row);
  });
  return result;
}

// Takes the toolbar out without any layout and deletes its row if that leaves it empty on an
// unlocked panel. Returns the index of the row it left, even when that row is gone, or -1.
int TRowCollection::Detach(TOxCustomToolBar* ToolBar) {
  TRowCollectionItem* row = RowOf(ToolBar);
  if (!row) return -1;
  const int index = row->Index();
  row->Drop(ToolBar);
  if (row->ToolBarCount() == 0 && !Locked()) Delete(index);
  return index;
}

void TRowCollection::DeleteRowIfEmpty(TRowCollectionItem* Row) {
  if (Row->ToolBarCount() > 0 || Locked()) return;
  Delete(Row->Index());
  UpdateRowRects();
}

// Throws EOxDockError for a row index out of range; does nothing when the toolbar is already in
// that row or the row refuses it.
void TRowCollection::MoveToolBarToRow(TOxCustomToolBar* ToolBar, int RowIndex) {
  if (RowIndex < 0 || RowIndex >= Count()) throw EOxDockError("Invalid Row Index");
  TRowCollectionItem* target = GetRow(RowIndex);
  if (RowOf(ToolBar) == target || !target->CanAddToolBar(ToolBar)) return;
  // The toolbar changes rows before anything calls out; adding it lays out
  // every row, the one it left too.
  Pass([&] {
    Detach(ToolBar);
    target->AddToolBar(ToolBar);
  });
}

// The new row takes the old row's index: if the old row was deleted it takes its place, otherwise
// it goes in before it, so a toolbar leaving row 2 lands in a new row 2 and its old row becomes 3.
void TRowCollection::MoveToolBarToOwnRow(TOxCustomToolBar* ToolBar) {
  if (!RowOf(ToolBar)) return;
  Pass([&] {
    if (Locked()) return MoveToolBarToFreeRow(ToolBar);
    const int index = Detach(ToolBar);
    AddToolBarInNewRow(ToolBar, index);
    if (TRowCollectionItem* row = RowOf(ToolBar)) row->Arrange();
  });
}

// A locked panel makes no row: a toolbar alone in its row keeps it, another
// moves into a row that takes it alone, if the panel has one.
void TRowCollection::MoveToolBarToFreeRow(TOxCustomToolBar* ToolBar) {
  // Expects the toolbar to be in a row; the row pointer is used without a check.
  TRowCollectionItem* row = RowOf(ToolBar);
  if (row->ToolBarCount() == 1) return row->Arrange();
  const int free = FDockPanel->FindRowForToolBar(ToolBar);
  if (free >= 0) MoveToolBarToRow(ToolBar, free);
}

// For a toolbar alone in row 1 sent to index 3, Detach deletes row 1 and the rows after it move
// up, so the new row goes in at 2.
void TRowCollection::MoveToolBarToNewRow(TOxCustomToolBar* ToolBar, int Index) {
  if (Locked() || !RowOf(ToolBar)) return;
  const int rows = Count();
  const int left = Detach(ToolBar);
  // A row emptied before the new place must not shift it.
  if (Count() < rows && Index > left) --Index;
  AddToolBarInNewRow(ToolBar, Index);
}

// A hidden toolbar leaves its row, and the row goes if emptied; a shown toolbar with no row gets a
// new last row, or on a locked panel the row FindRowForToolBar names, and none when it names none.
void TRowCollection::UpdateToolBarVisibility(TOxCustomToolBar* ToolBar) {
  Pass([&] {
    if (!ToolBar->Visible()) {
      if (TRowCollectionItem* row = RowOf(ToolBar)) row->RemoveToolBar(ToolBar, true);
    } else if (FindToolBarRow(ToolBar) < 0) {
      // A locked panel's toolbar rejoins a row the panel has.
      if (!Locked())
        AddToolBarInNewRow(ToolBar, Count());
      else if (const int row = FDockPanel->FindRowForToolBar(ToolBar); row >= 0)
        GetRow(row)->AddToolBar(ToolBar);
    }
  });
}

void TRowCollection::UpdateRowRects() {
  // Sizing the panel comes back here through its resize.
  if (FUpdatingRects) return;
  Pass([this] {
    const TLiveFlag done(FDockPanel, FUpdatingRects);
    UpdateRects();
  });
}

// Rows are stacked from RowSpacing with RowSpacing between them; each rect is one more than the
// row's thickness across and spans the panel less SideMargin at both ends. Rows of 26 and 30 with
// spacing s start at s and 2s plus 26.
void TRowCollection::UpdateRects() {
  const bool vertical = Vertical();
  const int margin = TOxDockPanel::SideMargin;
  int pos = RowSpacing;
  for (int i = 0; i < Count(); ++i) {
    TRowCollectionItem* row = GetRow(i);
    const int thickness = row->GetRowThickness();
    if (vertical)
      row->SetRowRect(Rect(pos, margin, pos + thickness + 1, FDockPanel->Height() - margin));
    else
      row->SetRowRect(Rect(margin, pos, FDockPanel->Width() - margin, pos + thickness + 1));
    row->Arrange();
    // The thickness is read again after Arrange, whose call outs can change toolbar sizes.
    pos += row->GetRowThickness() + RowSpacing;
  }
  AdjustDockPanelSize();
}

void TRowCollection::AdjustDockPanelSize() {
  if (Locked()) return;
  const bool vertical = Vertical();
  const int margin = vertical ? TOxDockPanel::SideMargin : TOxDockPanel::EdgeMargin;
  // With no rows the size comes from the margins alone, otherwise from the far edge of the last
  // row.
  const int extent = Count() == 0 ? 0 : CrossEnd(vertical, GetRow(Count() - 1)->GetRowRect());
  int size;
  if (FDockPanel->ComponentState().Contains(TComponentStateFlag::csDesigning) && !FDockPanel->UseRunTimeHeight())
    size = Count() == 0 ? 2 * margin + 13 : extent + margin + 13;  // room to drop a toolbar below
  else
    size = Count() == 0 ? FDockPanel->MinimumSize() : extent + margin;
  TOxDockPanel* panel = FDockPanel;
  // The panel's own OnResize, and its form's alignment, may free it.
  Pass([&] {
    CallOut([&] {
      switch (panel->GetAlign()) {
        case TDockAlign::daTop: panel->SetHeight(size); break;
        case TDockAlign::daLeft: panel->SetWidth(size); break;
        // A bottom or right panel that must grow moves its top or left edge back, keeping its far
        // edge: top 400, height 30 and size 50 give top 380, height 50.
        case TDockAlign::daBottom:
          if (panel->Height() < size)
            panel->SetBounds(panel->Left(), panel->Top() - (size - panel->Height()), panel->Width(), size);
          else
            panel->SetHeight(size);
          break;
        case TDockAlign::daRight:
          if (panel->Width() < size)
            panel->SetBounds(panel->Left() - (size - panel->Width()), panel->Top(), size, panel->Height());
          else
            panel->SetWidth(size);
          break;
      }
    });
  });
}

// Only for horizontal rows; a column panel ignores the call.
void TRowCollection::DragToolBarAcrossRows(TOxCustomToolBar* ToolBar, int& Y, int& H) {
  if (!Vertical()) Pass([&] { DragAcross(ToolBar, Y, H); });
}

// Only for columns; a horizontal panel ignores the call.
void TRowCollection::DragToolBarAcrossColumns(TOxCustomToolBar* ToolBar, int& X, int& W) {
  if (Vertical()) Pass([&] { DragAcross(ToolBar, X, W); });
}

// Pos is the requested start across the rows and comes back as where the toolbar now starts; Len
// is the requested thickness. A toolbar alone in its row does not open a new row from the near
// bands and snaps back instead.
void TRowCollection::DragAcross(TOxCustomToolBar* ToolBar, int& Pos, int& Len) {
  TRowCollectionItem* row = RowOf(ToolBar);
  if (!row) return;
  const bool vertical = Vertical();
  const int r = row->Index();
  const int start = CrossStart(vertical, row->GetRowRect());
  const bool shared = row->ToolBarCount() >= 2;
  // A row that refuses the toolbar, such as one holding a full-size toolbar, gets a new row at
  // NewRowIndex instead: before that row when moving up, after it when moving down.
  const auto rowTakes = [this, ToolBar](int Index, int NewRowIndex) {
    if (GetRow(Index)->CanAddToolBar(ToolBar))
      MoveToolBarToRow(ToolBar, Index);
    else
      MoveToolBarToNewRow(ToolBar, NewRowIndex);
  };
  if (Pos >= start - kNewRowFar && Pos <= start - kNewRowNear && shared) {
    MoveToolBarToNewRow(ToolBar, r);
    Pos = CrossStart(vertical, ToolBar->BoundsRect());
  } else if (Pos < start - kNewRowFar - 1 && r > 0) {
    for (int i = 0; i < r; ++i) {
      const TRect rect = GetRow(i)->GetRowRect();
      if (CrossStart(vertical, rect) <= Pos && Pos < CrossEnd(vertical, rect)) {
        rowTakes(i, i);
        break;
      }
    }
    Pos = CrossStart(vertical, ToolBar->BoundsRect());
  } else if (Pos >= start + kNewRowNear && Pos <= start + kNewRowFar && shared) {
    MoveToolBarToNewRow(ToolBar, r + 1);
    Pos = CrossStart(vertical, ToolBar->BoundsRect());
  } else if (Pos > start + kNewRowFar && r < Count() - 1) {
    for (int i = r + 1; i < Count(); ++i) {
      // Rows are stacked in order, so the first later row whose far edge lies past Pos is the one
      // Pos falls in, or whose leading gap it is in.
      if (Pos < CrossEnd(vertical, GetRow(i)->GetRowRect())) {
        rowTakes(i, i + 1);
        break;
      }
    }
    Pos = CrossStart(vertical, ToolBar->BoundsRect());
  } else if (!vertical && Pos > start + kNewRowFar && shared &&
             FDockPanel->ComponentState().Contains(TComponentStateFlag::csDesigning)) {
    // At design time a toolbar dragged below the last row opens a new one.
    MoveToolBarToNewRow(ToolBar, Count());
    Pos = CrossStart(vertical, GetRow(Count() - 1)->GetRowRect());
  } else {
    // Any other position keeps the toolbar in its row and snaps it back to the row's start.
    Pos = start;
  }
  // A new thickness changes the row's thickness, so the rows are restacked after the toolbar is
  // resized.
  if (Len != Thickness(vertical, ToolBar)) {
    Place(ToolBar, AcrossMoved(vertical, ToolBar, CrossStart(vertical, ToolBar->BoundsRect()), Len));
    UpdateRowRects();
  }
}
