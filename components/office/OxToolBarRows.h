#pragma once
// The rows of a dock panel: horizontal rows stacked from the top on a top or
// bottom panel, columns placed from the left on a left or right panel. Each
// row keeps its toolbars in order along it, keeps them from overlapping and
// from running past its end (shrinking and re-growing them within their size
// constraints), follows a toolbar the user drags along it or into another
// row, and the rows together size the dock panel.
//
// Everything the rows do to a toolbar's bounds is done with the toolbar's
// internal-move flag set, so that it is not passed back to the dock panel.
//
// Each placement calls out: the toolbar's OnResize (and the panel's) may
// free a toolbar, the panel or the form, or move a toolbar to another row.
// The rows' work runs in passes (TRowCollection::Pass), and a placement
// after which the panel is gone or its rows changed ends the whole pass
// there: what changed the rows laid out what it touched itself. So that such
// a pass, ended anywhere, leaves each toolbar in exactly one row, the rows
// are the one record of where a toolbar stands: a toolbar changes rows
// (leaves one, joins another, a row opens or closes) before anything calls
// out, a toolbar's RowIndex follows the rows at once, and a toolbar that
// stands in a row joins no other until it has left it.

#include <functional>
#include <vector>

#include "components/office/OxDbgList.h"
#include "framework/core/Classes.h"
#include "framework/core/Types.h"

class TOxCustomToolBar;
class TOxDockPanel;
class TRowCollection;

// What the dock panel and its rows raise.
class EOxDockError : public Exception {
public:
  using Exception::Exception;
};

class TRowCollectionItem : public TCollectionItem {
public:
  explicit TRowCollectionItem(TCollection* ACollection);

  int ToolBarCount() const { return FToolBars.Count(); }
  TOxCustomToolBar* ToolBars(int Index) const { return FToolBars.Items(Index); }
  int IndexOfToolBar(const TOxCustomToolBar* ToolBar) const;

  // Appends and places the toolbar and lays out all rows again; answers its
  // index in the row, or -1 when it stands in a row already (this one or
  // another) or the row refuses it.
  int AddToolBar(TOxCustomToolBar* ToolBar);
  // Takes the toolbar out (nothing when it is not here) and arranges the
  // row; with DeleteIfEmpty an emptied row goes.
  void RemoveToolBar(TOxCustomToolBar* ToolBar, bool DeleteIfEmpty);
  // Appends the toolbar as it is, for a stored layout that places it itself
  // (nothing when it stands in a row already).
  void AppendToolBar(TOxCustomToolBar* ToolBar);
  // Puts the row's toolbars in the order given (toolbars of the row only);
  // nothing is placed and nothing calls out.
  void SetToolBarOrder(const std::vector<TOxCustomToolBar*>& Order);
  // Drops a toolbar that is going away without asking it anything.
  void ForgetToolBar(const TOxCustomToolBar* ToolBar);
  // A full-size toolbar only goes into an empty row, and nothing joins one.
  bool CanAddToolBar(const TOxCustomToolBar* ToolBar) const;

  // The largest toolbar thickness in the row, at least 26.
  int GetRowThickness() const;
  TRect GetRowRect() const { return FRect; }
  void SetRowRect(const TRect& Value) { FRect = Value; }
  // Free pixels between A and the next toolbar B (gap excluded); A null:
  // from the row's start to B; B null: from A to the row's end; negative
  // for an overlap; 0 when both are null.
  int GetFreeSpace(const TOxCustomToolBar* A, const TOxCustomToolBar* B) const;

  // Places the toolbars without overlap inside the row (see the .cpp).
  void ArrangeRow();
  // Follows a toolbar dragged along the row (Left / Width requested, answered
  // as the row allows); the column twin with Top / Height. Raise
  // EOxDockError "Invalid ToolBar Index" for a toolbar not in the row; nothing
  // on a panel of the other orientation.
  int DragToolBarAlongRow(TOxCustomToolBar* ToolBar, int& X, int& W);
  int DragToolBarAlongColumn(TOxCustomToolBar* ToolBar, int& Y, int& H);

  TRowCollection* Rows() const;

private:
  friend class TRowCollection;
  bool Vertical() const;
  int Start() const;
  int End() const;
  int DragAlong(TOxCustomToolBar* ToolBar, int& Pos, int& Len);
  void DragBack(int Index, int& Need);
  void DragForward(int Index, int& Need);
  void GrowInPlace(int Index, int Extra);
  // Free space before the toolbar at Index (to the previous one or the
  // row's start) and after it (to the next one or the row's end).
  int FreeBefore(int Index) const;
  int FreeAfter(int Index) const;
  // Moves the toolbars First..Last along the row by Delta.
  void Shift(int First, int Last, int Delta);
  // Changes the length of the toolbar at Index by Delta, start kept.
  void Resize(int Index, int Delta);
  // Takes an overlap (Room < 0) after the toolbar at Index out of free space
  // further back, then by shrinking, the toolbar itself first.
  void RemoveOverlap(int Index, int Room);
  void StretchFullSize(TOxCustomToolBar* ToolBar);
  void PlaceAlong(TOxCustomToolBar* ToolBar, int Pos, int Len);
  void PlaceAcross(TOxCustomToolBar* ToolBar, int Pos, int Thickness);
  void Arrange();
  // Takes the toolbar out of the row, and nothing more.
  void Drop(TOxCustomToolBar* ToolBar);

  TDbgList<TOxCustomToolBar> FToolBars;
  TRect FRect;
};

class TRowCollection : public TCollection {
public:
  explicit TRowCollection(TOxDockPanel* ADockPanel);

  TOxDockPanel* DockPanel() const { return FDockPanel; }
  // Columns on a left or right panel, rows otherwise.
  bool Vertical() const;
  // The panel keeps its rows: LockHeight at run time once it has loaded.
  bool Locked() const;

  TRowCollectionItem* AddRow();
  TRowCollectionItem* InsertRow(int Index);
  TRowCollectionItem* GetRow(int Index) const;
  int FindToolBarRow(const TOxCustomToolBar* ToolBar) const;
  // The row that holds the toolbar, or null.
  TRowCollectionItem* RowOf(const TOxCustomToolBar* ToolBar) const;
  // Opens a row at Index for a toolbar that stands in no row, and adds it
  // there (AddToolBar); -1, and no row opened, when it stands in a row.
  int AddToolBarInNewRow(TOxCustomToolBar* ToolBar, int Index);
  void DeleteRowIfEmpty(TRowCollectionItem* Row);
  // Raises EOxDockError "Invalid Row Index" outside the rows.
  void MoveToolBarToRow(TOxCustomToolBar* ToolBar, int RowIndex);
  void MoveToolBarToOwnRow(TOxCustomToolBar* ToolBar);
  // The toolbar leaves its row for a new one at Index, counted before it
  // left (nothing when locked or in no row).
  void MoveToolBarToNewRow(TOxCustomToolBar* ToolBar, int Index);
  void UpdateToolBarVisibility(TOxCustomToolBar* ToolBar);

  void UpdateRowRects();
  void AdjustDockPanelSize();
  // Follow a toolbar dragged across the rows (Top / Height requested) or
  // columns (Left / Width requested).
  void DragToolBarAcrossRows(TOxCustomToolBar* ToolBar, int& Y, int& H);
  void DragToolBarAcrossColumns(TOxCustomToolBar* ToolBar, int& X, int& W);

  // Runs Work as one pass of the layout, nested in a pass under way or on
  // its own; a pass that ends early is simply over for its caller.
  void Pass(const std::function<void()>& Work);
  // Runs Call, which calls out (sets a toolbar's or the panel's bounds),
  // inside a pass: passes started by its handlers stand on their own, and
  // once the panel is gone or the rows changed under it, the pass ends.
  void CallOut(const std::function<void()>& Call);
  // The same for a call that is meant to change the rows (a toolbar moved
  // to its place in them): the pass goes on, and the caller asks what lives.
  void CallOutToChange(const std::function<void()>& Call);
  // Gives a toolbar new bounds that are not passed back to the panel, as a
  // call out of the pass.
  void Place(TOxCustomToolBar* ToolBar, const TRect& Bounds);
  // Counts a change of which toolbars stand in which row.
  void NoteChange() { ++FChanges; }

  static constexpr int RowSpacing = 1;
  static constexpr int ToolBarGap = 2;

private:
  void DragAcross(TOxCustomToolBar* ToolBar, int& Pos, int& Len);
  void MoveToolBarToFreeRow(TOxCustomToolBar* ToolBar);
  // Takes the toolbar out of its row, and the emptied row out of the rows
  // unless they are locked, before anything calls out; answers the index of
  // the row it left, -1 for none.
  int Detach(TOxCustomToolBar* ToolBar);
  // Gives each toolbar in the rows the index of its row.
  void Renumber();

protected:
  void Update(TCollectionItem* Item) override;

private:
  struct TPassEnded {};
  void UpdateRects();

  // The panel owns its rows.
  TOxDockPanel* FDockPanel;  // raw: owner
  bool FUpdatingRects = false;
  int FChanges = 0;
  int FPassDepth = 0;
};
