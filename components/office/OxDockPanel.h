#pragma once
// The docking site of the toolbars: a control along one edge of its parent
// that keeps its toolbars in rows (top and bottom panels) or columns (left
// and right panels), paints the dock background that the toolbars' rounded
// corners blend into, hands its styler to the toolbars that follow their
// parent's, and can keep the arrangement of its toolbars in the registry or
// an INI file between runs.

#include <memory>

#include "components/office/OxAppearance.h"
#include "components/office/OxDbgList.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarRows.h"
#include "components/office/OxToolBarStylers.h"
#include "framework/controls/Controls.h"
#include "framework/core/IniFiles.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/Bitmaps.h"

class TLayoutSection;

class TOxDockPanel : public TCustomControl, public IToolBarStylerClient {
  VORNAXIS_CLASS_INFO

public:
  explicit TOxDockPanel(TComponent* AOwner);
  ~TOxDockPanel() override;

  // The edge it docks to; the framework alignment follows.
  TDockAlign Align() const { return FDockAlign; }
  void SetAlign(TDockAlign Value);
  // The thickness of a panel without rows; values not above 0 are ignored.
  int MinimumSize() const { return FMinimumSize; }
  void SetMinimumSize(int Value);
  // Once loaded at run time: toolbars only join existing rows that take
  // them, empty rows stay and the thickness no longer follows the rows.
  bool LockHeight() const { return FLockHeight; }
  void SetLockHeight(bool Value) { FLockHeight = Value; }
  TPersistence* Persistence() const { return FPersistence.Get(); }
  void SetPersistence(const TPersistence* Value) { FPersistence->Assign(Value); }
  // A TOxPopupMenu also gets the styler's menu styler.
  void SetPopupMenu(TPopupMenu* Value);
  TCustomOxToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
  void SetToolBarStyler(TCustomOxToolBarStyler* Value);
  // At design time: the run-time thickness instead of one with room to drop.
  bool UseRunTimeHeight() const { return FUseRunTimeHeight; }
  void SetUseRunTimeHeight(bool Value);
  String Version() const;
  void SetVersion(const String&) {}

  // A dock panel or a toolbar as the parent raises EOxDockError "Invalid Parent".
  void SetParent(TWinControl* AParent) override;

  // The styler in effect: ToolBarStyler, else the panel's own. Never null.
  TCustomOxToolBarStyler* CurrentStyler() const { return FCurrentStyler; }
  TRowCollection* Rows() const { return FRows.Get(); }
  // Every toolbar the panel has taken, in arrival order, and the hidden ones.
  int ToolBarCount() const { return FToolBars.Count(); }
  TOxCustomToolBar* ToolBars(int Index) const { return FToolBars.Items(Index); }
  int HiddenToolBarCount() const { return FHiddenToolBars.Count(); }
  // Set at the very end of Loaded.
  bool HasLoaded() const { return FHasLoaded; }

  // --- what the toolbars and the rows call ---
  // -1 when the panel refuses the toolbar (see TakesToolBar).
  int AddToolBar(TOxCustomToolBar* ToolBar);
  // False when the panel's rows are fixed and none can take the toolbar.
  bool TakesToolBar(const TOxCustomToolBar* ToolBar) const;
  // False when the panel's rows are fixed and a full-size toolbar can have
  // neither its own row nor another to itself.
  bool TakesToolBarAlone(const TOxCustomToolBar* ToolBar) const;
  void RemoveToolBar(TOxCustomToolBar* ToolBar);
  // A docked toolbar's requested bounds; the rows may change them. While the
  // user drags the toolbar (and at design time) the rows' drag rules decide;
  // a move the program asks for puts it where asked (see PlaceToolBar).
  void MoveToolBar(TOxCustomToolBar* ToolBar, int& Left, int& Top, int& Width, int& Height);
  void ToolBarVisibilityChanged(TOxCustomToolBar* ToolBar);
  void MoveToolBarToOwnRow(TOxCustomToolBar* ToolBar);
  // The row that would take the toolbar, -1 when none.
  int FindRowForToolBar(const TOxCustomToolBar* ToolBar) const;
  TDockAlign GetAlign() const { return FDockAlign; }
  TBitmap* GetBackgroundBitmap() const { return FBackground.Get(); }
  void StylerChanged(int Code);

  // The margins the rows keep: across a top or bottom panel's rows, and at
  // the sides of every row.
  static constexpr int EdgeMargin = 0;
  static constexpr int SideMargin = 1;

protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void WMSize(TMessage& Message) override;
  void ToolBarStylerChanged(int Code) override { StylerChanged(Code); }

private:
  // A toolbar the program moves goes into the row under its new top (left
  // on a column panel): a new row when that lies before the first or past
  // the last row, or in a row that cannot take it. Along the row it goes to
  // its new left (top), before the toolbars from there on, which keep their
  // places as far as it leaves them room.
  void PlaceToolBar(TOxCustomToolBar* ToolBar, int& Left, int& Top, int& Width, int& Height);
  TRowCollectionItem* RowForPlace(TOxCustomToolBar* ToolBar, int Across);
  void PlaceAlongRow(TRowCollectionItem* Row, TOxCustomToolBar* ToolBar, int Along, int Length);
  void PersistenceChanged();
  void HandPersistenceTo(TOxCustomToolBar* ToolBar) const;
  void SortToolBarsIntoRows();
  void SaveLayout();
  void LoadLayout();
  // Puts a toolbar named by the store where the store says; false when the
  // stored row is none of the panel's (or refuses it).
  bool PlaceStoredToolBar(const TLayoutSection& Layout, TOxCustomToolBar* ToolBar);
  // A toolbar of that name on another dock panel of the form, moved here.
  TOxCustomToolBar* TakeToolBarFromOtherPanel(const String& Name);
  // Drops a toolbar that is going away without asking it anything.
  void ForgetToolBar(TOxCustomToolBar* ToolBar);
  void ApplyPopupMenuStyler();
  bool Designing() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }

  TDockAlign FDockAlign = TDockAlign::daTop;
  int FMinimumSize = 3;
  bool FLockHeight = false;
  bool FUseRunTimeHeight = false;
  bool FHasLoaded = false;
  // Set while SetAlign turns the toolbars.
  bool FTurning = false;
  TSolePart<TPersistence> FPersistence;
  TWeakRef<TCustomOxToolBarStyler> FInternalStyler;
  TWeakRef<TCustomOxToolBarStyler> FToolBarStyler;
  TStylerInEffect FCurrentStyler;
  TSolePart<TBitmap> FBackground;
  TSolePart<TRowCollection> FRows;
  // The panel's own index of its toolbars, kept in step both ways: a toolbar
  // that leaves or is freed leaves the lists (RemoveToolBar, Notification).
  TDbgList<TOxCustomToolBar> FToolBars, FHiddenToolBars;
};

// The store a layout is kept in: the registry key Key (below the current
// user's) or the INI file Key, as Persistence says.
std::unique_ptr<TCustomIniFile> OpenLayoutStore(const TPersistence& Persistence);

// The styler's BackGround picture over a control's client area, tiled from
// (1, 1), centred or stretched inside a 2-pixel edge, as the styler says.
void DrawStylerBackGround(TCanvas* Canvas, const TCustomOxToolBarStyler& Styler, const TRect& Client);
