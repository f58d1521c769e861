#include "components/office/OxDockPanel.h"

#include <algorithm>
#include <vector>

#include "components/office/OxLayoutSection.h"
#include "components/office/OxMenus.h"
#include "components/office/OxPaintUtils.h"
#include "framework/controls/ControlProperties.h"
#include "framework/controls/Forms.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/Registry.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Strings.h"

namespace {

constexpr char kVersion[] = "2.7.0.4";

TAlign FrameworkAlign(TDockAlign Value) {
  switch (Value) {
    case TDockAlign::daLeft: return TAlign::alLeft;
    case TDockAlign::daRight: return TAlign::alRight;
    case TDockAlign::daBottom: return TAlign::alBottom;
    default: return TAlign::alTop;
  }
}

}  // namespace

std::unique_ptr<TCustomIniFile> OpenLayoutStore(const TPersistence& Persistence) {
  if (Persistence.Location() == TPersistenceLocation::plIniFile) return std::make_unique<TIniFile>(Persistence.Key());
  return std::make_unique<TRegistryIniFile>(Persistence.Key());
}

TOxDockPanel::TOxDockPanel(TComponent* AOwner)
    : TCustomControl(AOwner),
      FPersistence([this] {
        auto* part = new TPersistence(this);
        part->SetOnChange([this](TObject*) { PersistenceChanged(); });
        return part;
      }),
      FInternalStyler(new TCustomOxToolBarStyler(this)),
      FCurrentStyler(FInternalStyler),
      FBackground([] { return new TBitmap(); }),
      FRows([this] { return new TRowCollection(this); }) {
  TControlStyle style = ControlStyle();
  style.Exclude(TControlStyleFlag::csCaptureMouse);
  style.Exclude(TControlStyleFlag::csClickEvents);
  style.Exclude(TControlStyleFlag::csOpaque);
  style.Include(TControlStyleFlag::csAcceptsControls);
  SetControlStyle(style);
  TControl::SetAlign(TAlign::alTop);
  FInternalStyler->SetName("InternalStyler");
  FInternalStyler->RegisterControl(this);
  SetDoubleBuffered(true);
}

TOxDockPanel::~TOxDockPanel() {
  Destroying();
  try {
    SaveLayout();
  } catch (...) {
    // A destructor cannot pass the store's error on: it is shown instead.
    HandleControlException(this);
  }
  // The toolbars go while the rows they may still call are there.
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
}

String TOxDockPanel::Version() const { return kVersion; }

void TOxDockPanel::SetAlign(TDockAlign Value) {
  if (Value == FDockAlign) return;
  const bool vertical = IsVerticalAlign(Value);
  // Locked rows do not size the panel: its thickness goes with it to an
  // edge of the other orientation.
  const bool kept = FRows->Locked() && vertical != IsVerticalAlign(FDockAlign);
  const int keptThickness = kept ? (vertical ? Height() : Width()) : 0;
  FDockAlign = Value;
  // The form's alignment, and a toolbar turned, may free toolbars or the
  // panel.
  const TLiveGuard alive(this);
  {
    // Until every toolbar has turned, a toolbar's bounds set by the
    // alignment or by its turn are no drag across or along the rows (one
    // not turned yet would read as dragged into another row).
    const TLiveFlag turning(this, FTurning);
    TControl::SetAlign(FrameworkAlign(Value));
    if (alive && keptThickness > 0) vertical ? SetWidth(keptThickness) : SetHeight(keptThickness);
    if (!alive) return;
    ForEachLiving(FToolBars.Snapshot(), [Value](TOxCustomToolBar* ToolBar) { ToolBar->SetDockAlign(Value); }, this);
  }
  // The rows and the panel's thickness follow the turned toolbars at once,
  // not at some later resize.
  if (alive && !IsLoading()) FRows->UpdateRowRects();
}

void TOxDockPanel::SetMinimumSize(int Value) {
  if (Value == FMinimumSize || Value <= 0) return;
  FMinimumSize = Value;
  if (!Designing()) FRows->AdjustDockPanelSize();
}

void TOxDockPanel::SetUseRunTimeHeight(bool Value) {
  if (Value == FUseRunTimeHeight) return;
  FUseRunTimeHeight = Value;
  FRows->UpdateRowRects();
}

void TOxDockPanel::SetPopupMenu(TPopupMenu* Value) {
  TControl::SetPopupMenu(Value);
  ApplyPopupMenuStyler();
}

void TOxDockPanel::ApplyPopupMenuStyler() {
  if (auto* menu = dynamic_cast<TOxPopupMenu*>(PopupMenu())) menu->SetMenuStyler(FCurrentStyler->ActiveMenuStyler());
}

void TOxDockPanel::SetToolBarStyler(TCustomOxToolBarStyler* Value) {
  if (Value && Value == FToolBarStyler) return;
  if (FCurrentStyler != FInternalStyler) TCustomOxToolBarStyler::Unregister(FCurrentStyler, this);
  FToolBarStyler = Value;
  if (Value) {
    Value->RegisterControl(this);
    FCurrentStyler = Value;
  } else {
    FCurrentStyler = FInternalStyler;
  }
  const TLiveGuard alive(this);
  if (!IsLoading() && !IsDestroying())
    ForEachLiving(
        FToolBars.Snapshot(), [](TOxCustomToolBar* ToolBar) { ToolBar->SetParentStyler(ToolBar->ParentStyler()); },
        this);
  if (!alive) return;
  ApplyPopupMenuStyler();
  Invalidate();
}

void TOxDockPanel::StylerChanged(int Code) {
  // The new colour reaches the panel's handlers and window procedure, which
  // may free it.
  StepsWhileAlive(this, {[this] { SetColor(FCurrentStyler->DockColor()->Color()); },
                         [this, Code] {
                           if (Code == StylerChange::MenuStyler) ApplyPopupMenuStyler();
                         },
                         [this] { Invalidate(); }});
}

void TOxDockPanel::PersistenceChanged() {
  for (int r = 0; r < FRows->Count(); ++r) {
    TRowCollectionItem* row = FRows->GetRow(r);
    for (int i = 0; i < row->ToolBarCount(); ++i) HandPersistenceTo(row->ToolBars(i));
  }
}

// A toolbar keeps its floating state in the panel's store, in a section of its own.
void TOxDockPanel::HandPersistenceTo(TOxCustomToolBar* ToolBar) const {
  TPersistence* theirs = ToolBar->Persistence();
  theirs->SetEnabled(FPersistence->Enabled());
  theirs->SetKey(FPersistence->Key());
  theirs->SetLocation(FPersistence->Location());
}

// ---------------------------------------------------------------------------
// Toolbars

int TOxDockPanel::FindRowForToolBar(const TOxCustomToolBar* ToolBar) const {
  const int count = FRows->Count();
  const bool fromLast = FDockAlign == TDockAlign::daLeft || FDockAlign == TDockAlign::daTop;
  for (int i = 0; i < count; ++i) {
    const int index = fromLast ? count - 1 - i : i;
    if (FRows->GetRow(index)->CanAddToolBar(ToolBar)) return index;
  }
  return -1;
}

bool TOxDockPanel::TakesToolBar(const TOxCustomToolBar* ToolBar) const {
  return !FRows->Locked() || FindRowForToolBar(ToolBar) >= 0;
}

int TOxDockPanel::AddToolBar(TOxCustomToolBar* ToolBar) {
  const bool locked = FRows->Locked();
  const int row = locked ? FindRowForToolBar(ToolBar) : -1;
  if (locked && row < 0) return -1;
  // Turned for the panel, the toolbar and its controls fire OnResize, whose
  // handlers may free the toolbar or the panel: it joins no panel then.
  if (!ToolBar->DockPanel() && !StepsWhileAlive({this, ToolBar}, {[&] { ToolBar->SetDockAlign(FDockAlign); }}))
    return -1;
  ToolBar->SetDockPanel(this);
  if (FToolBars.IndexOf(ToolBar) < 0) FToolBars.Add(ToolBar);
  FRows->NoteChange();
  ToolBar->FreeNotification(this);
  HandPersistenceTo(ToolBar);
  // A toolbar hidden as it arrives takes no row, but the layout written at
  // the end must still name it.
  if (!ToolBar->Visible() && FHiddenToolBars.IndexOf(ToolBar) < 0) FHiddenToolBars.Add(ToolBar);
  if (IsLoading() || !ToolBar->Visible()) return 0;
  int result = 0;
  FRows->Pass([&] {
    result = locked ? FRows->GetRow(row)->AddToolBar(ToolBar) : FRows->AddToolBarInNewRow(ToolBar, FRows->Count());
  });
  return result;
}

void TOxDockPanel::RemoveToolBar(TOxCustomToolBar* ToolBar) {
  FToolBars.Remove(ToolBar);
  FHiddenToolBars.Remove(ToolBar);
  FRows->NoteChange();
  if (TRowCollectionItem* row = FRows->RowOf(ToolBar); row && !IsLoading()) row->RemoveToolBar(ToolBar, true);
}

// A toolbar may go while the rows hold it apart from their rows (as they
// place a row anew): its going counts as a change of the rows all the same.
void TOxDockPanel::ForgetToolBar(TOxCustomToolBar* ToolBar) {
  FToolBars.Remove(ToolBar);
  FHiddenToolBars.Remove(ToolBar);
  FRows->NoteChange();
  FRows->Pass([&] {
    for (int r = FRows->Count() - 1; r >= 0; --r)
      if (r < FRows->Count()) FRows->GetRow(r)->ForgetToolBar(ToolBar);
  });
}

void TOxDockPanel::MoveToolBar(TOxCustomToolBar* ToolBar, int& Left, int& Top, int& Width, int& Height) {
  if (IsLoading() || FTurning || !ToolBar->Visible() || !FRows->RowOf(ToolBar)) return;
  // The drag rules read a move as the pointer's way there; a program that
  // puts a toolbar somewhere (a layout it saved, say) means that place.
  const bool moved = Left != ToolBar->Left() || Top != ToolBar->Top();
  FRows->Pass([&] {
    if (moved && !ToolBar->IsDragging() && !Designing()) return PlaceToolBar(ToolBar, Left, Top, Width, Height);
    if (IsVerticalAlign(FDockAlign)) {
      FRows->DragToolBarAcrossColumns(ToolBar, Left, Width);
      // The rows say where the drag across left it (a handler may have moved it).
      if (TRowCollectionItem* row = FRows->RowOf(ToolBar)) row->DragToolBarAlongColumn(ToolBar, Top, Height);
    } else {
      FRows->DragToolBarAcrossRows(ToolBar, Top, Height);
      if (TRowCollectionItem* row = FRows->RowOf(ToolBar)) row->DragToolBarAlongRow(ToolBar, Left, Width);
    }
  });
}

void TOxDockPanel::PlaceToolBar(TOxCustomToolBar* ToolBar, int& Left, int& Top, int& Width, int& Height) {
  const bool vertical = IsVerticalAlign(FDockAlign);
  TRowCollectionItem* row = RowForPlace(ToolBar, vertical ? Left : Top);
  const int thickness = vertical ? Width : Height;
  if (thickness != (vertical ? ToolBar->Width() : ToolBar->Height()))
    FRows->Place(ToolBar, vertical ? Bounds(ToolBar->Left(), ToolBar->Top(), thickness, ToolBar->Height())
                                      : Bounds(ToolBar->Left(), ToolBar->Top(), ToolBar->Width(), thickness));
  if (row && !ToolBar->FullSize()) PlaceAlongRow(row, ToolBar, vertical ? Top : Left, vertical ? Height : Width);
  FRows->UpdateRowRects();
  Left = ToolBar->Left();
  Top = ToolBar->Top();
  Width = ToolBar->Width();
  Height = ToolBar->Height();
}

TRowCollectionItem* TOxDockPanel::RowForPlace(TOxCustomToolBar* ToolBar, int Across) {
  const bool vertical = IsVerticalAlign(FDockAlign);
  TRowCollectionItem* current = FRows->RowOf(ToolBar);
  // The index a new row would take: after every row that starts at or
  // before the place.
  int index = 0;
  for (; index < FRows->Count(); ++index) {
    TRowCollectionItem* row = FRows->GetRow(index);
    const TRect rect = row->GetRowRect();
    if (Across < (vertical ? rect.Left : rect.Top)) break;
    if (Across >= (vertical ? rect.Right : rect.Bottom)) continue;
    if (row == current) return current;
    if (!row->CanAddToolBar(ToolBar)) {
      // The place lies in a row that takes no other toolbar (a full-size
      // menu bar's): the toolbar gets a new row just after it, or joins the
      // one another toolbar put there got, so that toolbars put there one
      // after the other share a row again.
      if (++index < FRows->Count()) {
        TRowCollectionItem* next = FRows->GetRow(index);
        if (next != current && next->CanAddToolBar(ToolBar)) {
          FRows->MoveToolBarToRow(ToolBar, index);
          return next;
        }
      }
      break;
    }
    FRows->MoveToolBarToRow(ToolBar, index);
    return row;
  }
  // A toolbar alone in its row next to the new one's place is there already.
  const bool alreadyThere = current->ToolBarCount() == 1 && (current->Index() == index || current->Index() == index - 1);
  if (alreadyThere || FRows->Locked()) return current;
  FRows->MoveToolBarToNewRow(ToolBar, index);
  return FRows->RowOf(ToolBar);
}

void TOxDockPanel::PlaceAlongRow(TRowCollectionItem* Row, TOxCustomToolBar* ToolBar, int Along, int Length) {
  const bool vertical = IsVerticalAlign(FDockAlign);
  constexpr int gap = TRowCollection::ToolBarGap;
  struct TWanted {
    TOxCustomToolBar* ToolBar;
    int Pos, Length;
  };
  std::vector<TWanted> order;
  for (int i = 0; i < Row->ToolBarCount(); ++i) {
    TOxCustomToolBar* other = Row->ToolBars(i);
    if (other != ToolBar)
      order.push_back({other, vertical ? other->Top() : other->Left(), vertical ? other->Height() : other->Width()});
  }
  const auto from = std::find_if(order.begin(), order.end(), [Along](const TWanted& W) { return W.Pos >= Along; });
  const auto moved = static_cast<size_t>(from - order.begin());
  order.insert(from, {ToolBar, Along, Length});
  // The moved toolbar gets its place unless those before it cannot fit in
  // front of it; they move back as far as it needs, those after it forward.
  const TRect rect = Row->GetRowRect();
  int first = (vertical ? rect.Top : rect.Left) + gap;
  for (size_t i = 0; i < moved; ++i) first += order[i].Length + gap;
  order[moved].Pos = std::max(order[moved].Pos, first);
  for (size_t i = moved; i-- > 0;) order[i].Pos = std::min(order[i].Pos, order[i + 1].Pos - gap - order[i].Length);
  for (size_t i = moved + 1; i < order.size(); ++i)
    order[i].Pos = std::max(order[i].Pos, order[i - 1].Pos + order[i - 1].Length + gap);
  // The row takes its new order before anything calls out.
  std::vector<TOxCustomToolBar*> toolBars;
  for (const TWanted& wanted : order) toolBars.push_back(wanted.ToolBar);
  Row->SetToolBarOrder(toolBars);
  for (const TWanted& wanted : order) {
    TOxCustomToolBar* bar = wanted.ToolBar;
    FRows->Place(bar, vertical ? Bounds(bar->Left(), wanted.Pos, bar->Width(), wanted.Length)
                                  : Bounds(wanted.Pos, bar->Top(), wanted.Length, bar->Height()));
  }
  Row->ArrangeRow();
}

bool TOxDockPanel::TakesToolBarAlone(const TOxCustomToolBar* ToolBar) const {
  const int row = ToolBar->RowIndex();
  if (!FRows->Locked() || row < 0 || row >= FRows->Count()) return true;
  return FRows->GetRow(row)->ToolBarCount() == 1 || FindRowForToolBar(ToolBar) >= 0;
}

void TOxDockPanel::ToolBarVisibilityChanged(TOxCustomToolBar* ToolBar) {
  // A locked panel gains no row it could not show: a toolbar shown when
  // none of its rows takes it stays hidden.
  if (ToolBar->Visible() && FRows->FindToolBarRow(ToolBar) < 0 && !TakesToolBar(ToolBar)) return ToolBar->Hide();
  if (ToolBar->Visible())
    FHiddenToolBars.Remove(ToolBar);
  else if (FHiddenToolBars.IndexOf(ToolBar) < 0)
    FHiddenToolBars.Add(ToolBar);
  FRows->UpdateToolBarVisibility(ToolBar);
}

void TOxDockPanel::MoveToolBarToOwnRow(TOxCustomToolBar* ToolBar) { FRows->MoveToolBarToOwnRow(ToolBar); }

// ---------------------------------------------------------------------------
// Framework overrides

void TOxDockPanel::Loaded() {
  TCustomControl::Loaded();
  // One pass: a toolbar's handler may free the panel on the way.
  const TLiveGuard alive(this);
  FRows->Pass([this] {
    SortToolBarsIntoRows();
    if (!Designing()) LoadLayout();
  });
  if (alive) FHasLoaded = true;
}

// Toolbars designed side by side share a row again. Which toolbars share a
// row is decided by their designed places alone: a row is at least 26 pixels
// thick at run time, so it can end below where the toolbars under it were
// designed, and a designed top measured against the rows would land a
// toolbar in the row above its neighbour's (above a menu bar, say). Along
// its row each toolbar then goes to its designed place.
void TOxDockPanel::SortToolBarsIntoRows() {
  struct TDesigned {
    TOxCustomToolBar* ToolBar;
    int Across, Along, Thickness;
  };
  const bool vertical = IsVerticalAlign(FDockAlign);
  std::vector<TDesigned> sorted;
  for (int i = 0; i < FToolBars.Count(); ++i) {
    TOxCustomToolBar* toolBar = FToolBars.Items(i);
    if (!toolBar->Visible()) continue;
    sorted.push_back(vertical ? TDesigned{toolBar, toolBar->Left(), toolBar->Top(), toolBar->Width()}
                              : TDesigned{toolBar, toolBar->Top(), toolBar->Left(), toolBar->Height()});
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const TDesigned& A, const TDesigned& B) {
    return A.Across != B.Across ? A.Across < B.Across : A.Along < B.Along;
  });
  // A toolbar placed fires its handlers, which may free toolbars or the
  // panel: the sort goes on over the toolbars that live.
  const TLiveGuard alive(this);
  std::vector<TLiveGuard> living;
  for (const TDesigned& designed : sorted) living.emplace_back(designed.ToolBar);
  std::size_t previous = sorted.size();  // none yet
  for (std::size_t i = 0; i < sorted.size() && alive; ++i) {
    if (!living[i]) continue;
    const TDesigned& designed = sorted[i];
    TOxCustomToolBar* toolBar = designed.ToolBar;
    if (const int current = toolBar->RowIndex(); current >= 0 && current < FRows->Count())
      FRows->GetRow(current)->RemoveToolBar(toolBar, true);
    TRowCollectionItem* row = nullptr;
    const bool besidePrevious = previous < sorted.size() && living[previous] &&
                                designed.Across < sorted[previous].Across + std::max(sorted[previous].Thickness, 1);
    const int besideIndex = besidePrevious ? sorted[previous].ToolBar->RowIndex() : -1;
    if (besideIndex >= 0 && besideIndex < FRows->Count()) {
      TRowCollectionItem* beside = FRows->GetRow(besideIndex);
      if (beside->CanAddToolBar(toolBar)) row = beside;
    }
    if (row) row->AddToolBar(toolBar);
    else FRows->AddToolBarInNewRow(toolBar, FRows->Count());
    if (!alive || !living[i]) continue;
    FRows->CallOutToChange([&] {
      if (vertical)
        toolBar->SetBounds(toolBar->Left(), designed.Along, toolBar->Width(), toolBar->Height());
      else
        toolBar->SetBounds(designed.Along, toolBar->Top(), toolBar->Width(), toolBar->Height());
    });
    previous = i;
  }
}

void TOxDockPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || IsDestroying()) return;
  if (FToolBarStyler.Names(AComponent)) return SetToolBarStyler(nullptr);
  // The toolbar may be half destroyed: only its address is used.
  for (int i = 0; i < FToolBars.Count(); ++i)
    if (static_cast<TComponent*>(FToolBars.Items(i)) == AComponent) return ForgetToolBar(FToolBars.Items(i));
}

void TOxDockPanel::SetParent(TWinControl* AParent) {
  if (dynamic_cast<TOxDockPanel*>(AParent) || dynamic_cast<TOxCustomToolBar*>(AParent))
    throw EOxDockError("Invalid Parent");
  TCustomControl::SetParent(AParent);
}

void TOxDockPanel::WMSize(TMessage& Message) {
  const TLiveGuard alive(this);
  TCustomControl::WMSize(Message);
  if (alive) FRows->UpdateRowRects();
}

void TOxDockPanel::Paint() {
  FBackground->SetSize(Width(), Height());
  TCanvas* canvas = FBackground->Canvas();
  const TRect client = ClientRect();
  const TGradientBackground* dock = FCurrentStyler->DockColor();
  if (dock->ColorTo() == clNone) {
    canvas->Brush()->SetColor(dock->Color());
    canvas->FillRect(client);
    canvas->FrameRect(client);
  } else {
    DrawGradient(canvas, dock->Color(), dock->ColorTo(), dock->Direction() == TGradientDirection::gdHorizontal, client,
                 dock->Steps());
  }
  DrawStylerBackGround(canvas, *FCurrentStyler, client);
  Canvas()->Draw(0, 0, FBackground.Get());
}

void DrawStylerBackGround(TCanvas* Canvas, const TCustomOxToolBarStyler& Styler, const TRect& Client) {
  TBitmap* picture = Styler.BackGround();
  if (!picture || picture->Empty()) return;
  const int w = Client.Width(), h = Client.Height();
  switch (Styler.BackGroundDisplay()) {
    case TBackGroundDisplay::bdTile:
      for (int x = 1; x < w - 2; x += std::max(picture->Width(), 1))
        for (int y = 1; y < h - 2; y += std::max(picture->Height(), 1)) Canvas->Draw(x, y, picture);
      break;
    case TBackGroundDisplay::bdCenter:
      Canvas->Draw((w - picture->Width()) / 2, (h - picture->Height()) / 2, picture);
      break;
    case TBackGroundDisplay::bdStretch: {
      TRect inner = Client;
      InflateRect(inner, -2, -2);
      Canvas->StretchDraw(inner, picture);
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Layout persistence

void TOxDockPanel::SaveLayout() {
  if (!FPersistence->InUse(Designing())) return;
  const std::unique_ptr<TCustomIniFile> store = OpenLayoutStore(*FPersistence);
  const String& section = FPersistence->Section();
  int docked = 0;
  for (int r = 0; r < FRows->Count(); ++r) docked += FRows->GetRow(r)->ToolBarCount();
  TIniUpdate batch(*store);
  store->WriteInteger(section, "ToolBarCount", docked + FHiddenToolBars.Count());
  store->WriteInteger(section, "RowCount", FRows->Count());
  int n = 1;
  const auto write = [&](const TOxCustomToolBar* ToolBar) {
    const String& name = ToolBar->Name();
    store->WriteString(section, "Name" + IntToStr(n++), name);
    store->WriteInteger(section, name + ".Row", ToolBar->RowIndex());
    store->WriteInteger(section, name + ".Left", ToolBar->Left());
    store->WriteInteger(section, name + ".Top", ToolBar->Top());
    store->WriteInteger(section, name + ".Width", ToolBar->Width());
    store->WriteInteger(section, name + ".Height", ToolBar->Height());
    store->WriteInteger(section, name + ".Visible", ToolBar->Visible() ? 1 : 0);
  };
  for (int r = 0; r < FRows->Count(); ++r)
    for (int i = 0; i < FRows->GetRow(r)->ToolBarCount(); ++i) write(FRows->GetRow(r)->ToolBars(i));
  for (int i = 0; i < FHiddenToolBars.Count(); ++i) write(FHiddenToolBars.Items(i));
  batch.Commit();
}

void TOxDockPanel::LoadLayout() {
  if (!FPersistence->InUse(Designing())) return;
  const TLayoutSection layout(*OpenLayoutStore(*FPersistence), FPersistence->Section());
  // A toolbar taken from another panel docks here, and its OnDocked may free
  // it, another toolbar or the panel: the lists forget a toolbar that goes.
  const TLiveGuard alive(this);
  // The hidden toolbars are listed too: the store may show one again.
  std::vector<TWeakRef<TOxCustomToolBar>> unnamed;
  for (int r = 0; r < FRows->Count(); ++r)
    for (int i = 0; i < FRows->GetRow(r)->ToolBarCount(); ++i) unnamed.push_back(FRows->GetRow(r)->ToolBars(i));
  for (int i = 0; i < FHiddenToolBars.Count(); ++i) unnamed.push_back(FHiddenToolBars.Items(i));
  // A damaged store names no more toolbars than it has entries, and opens
  // no more rows than toolbars.
  const int count = std::min(layout.ReadInteger("ToolBarCount", 0), layout.KeyCount());
  if (count <= 0) return;
  const int rowCount = std::clamp(layout.ReadInteger("RowCount", FRows->Count()), 0, count);
  FRows->Clear();
  for (TOxCustomToolBar* toolBar : unnamed) toolBar->SetRowIndex(-1);
  for (int i = 0; i < rowCount; ++i) FRows->Add();
  std::vector<TWeakRef<TOxCustomToolBar>> unplaced;
  for (int n = 1; n <= count; ++n) {
    const String name = layout.ReadString("Name" + IntToStr(n), Name());
    TOxCustomToolBar* toolBar = nullptr;
    const auto listed = std::find_if(unnamed.begin(), unnamed.end(), [&name](const TOxCustomToolBar* T) {
      return T && SameText(T->Name(), name);
    });
    if (listed != unnamed.end()) {
      toolBar = *listed;
      unnamed.erase(listed);
    } else {
      toolBar = TakeToolBarFromOtherPanel(name);
      if (!alive) return;
    }
    const TWeakRef<TOxCustomToolBar> placing(toolBar);
    if (toolBar && !PlaceStoredToolBar(layout, toolBar) && placing) unplaced.push_back(toolBar);
    if (!alive) return;
  }
  for (int r = FRows->Count() - 1; r >= 0; --r) FRows->DeleteRowIfEmpty(FRows->GetRow(r));
  // A toolbar whose stored row is no row of the panel is not lost: it gets a
  // row of its own, as one the store does not name.
  unplaced.insert(unplaced.end(), unnamed.begin(), unnamed.end());
  for (TOxCustomToolBar* toolBar : unplaced)
    if (toolBar && toolBar->Visible() && FRows->FindToolBarRow(toolBar) < 0)
      FRows->AddToolBarInNewRow(toolBar, FRows->Count());
  FRows->UpdateRowRects();
}

bool TOxDockPanel::PlaceStoredToolBar(const TLayoutSection& Layout, TOxCustomToolBar* ToolBar) {
  const String& name = ToolBar->Name();
  const int row = Layout.ReadInteger(name + ".Row", ToolBar->RowIndex());
  // A store may hold any number: a toolbar is placed and sized within the
  // screen. A panel as high as a stored 2,000,000,000 would take gigabytes to
  // paint, and the far edges of such bounds do not fit an integer. A size of
  // nothing or less would hide the toolbar for good (it is stored again as
  // it is): the toolbar keeps its own.
  const auto within = [&](const char* Key, int Current, int Screen) {
    return Layout.ReadIntegerWithin(name + Key, Current, 0, Screen);
  };
  const auto sized = [&](const char* Key, int Current, int Screen) {
    const int stored = within(Key, Current, Screen);
    return stored > 0 ? stored : Current;
  };
  const int left = within(".Left", ToolBar->Left(), Screen->DesktopWidth());
  const int top = within(".Top", ToolBar->Top(), Screen->DesktopHeight());
  const int width = sized(".Width", ToolBar->Width(), Screen->DesktopWidth());
  const int height = sized(".Height", ToolBar->Height(), Screen->DesktopHeight());
  const bool visible = Layout.ReadInteger(name + ".Visible", ToolBar->Visible() ? 1 : 0) != 0;
  const bool placed = row >= 0 && row < FRows->Count() && FRows->GetRow(row)->CanAddToolBar(ToolBar);
  if (placed) FRows->GetRow(row)->AppendToolBar(ToolBar);
  const TLiveGuard alive(ToolBar);
  FRows->CallOut([&] {
    const bool previous = ToolBar->InternalMove();
    ToolBar->SetInternalMove(true);
    if (ToolBar->Width() != width) ToolBar->SetWidth(width);
    if (alive && ToolBar->Left() != left) ToolBar->SetLeft(left);
    if (alive && ToolBar->Top() != top) ToolBar->SetTop(top);
    if (alive && ToolBar->Height() != height) ToolBar->SetHeight(height);
    if (alive) ToolBar->SetInternalMove(previous);
  });
  // A hidden toolbar shown outside the stored rows takes a row of its own
  // at once: a change of the rows the rest of the load goes on from.
  if (alive && ToolBar->Visible() != visible) FRows->CallOutToChange([&] { ToolBar->SetVisible(visible); });
  return placed;
}

TOxCustomToolBar* TOxDockPanel::TakeToolBarFromOtherPanel(const String& Name) {
  TCustomForm* form = GetParentForm(this);
  if (!form) return nullptr;
  TOxCustomToolBar* found = nullptr;
  const std::function<void(TWinControl*)> search = [&](TWinControl* Parent) {
    for (int i = 0; i < Parent->ControlCount() && !found; ++i) {
      auto* control = dynamic_cast<TWinControl*>(Parent->Controls(i));
      if (!control || control == this) continue;
      if (auto* panel = dynamic_cast<TOxDockPanel*>(control)) {
        for (int t = 0; t < panel->ToolBarCount() && !found; ++t)
          if (SameText(panel->ToolBars(t)->Name(), Name)) found = panel->ToolBars(t);
      } else if (!dynamic_cast<TOxCustomToolBar*>(control)) {
        search(control);
      }
    }
  };
  search(form);
  if (!found) return nullptr;
  // Docking here fires its OnDocked, which may free it; its handlers' row
  // work is their own, outside the panel's load.
  const TLiveGuard alive(found);
  FRows->CallOutToChange([this, found] { static_cast<TControl*>(found)->SetParent(this); });
  if (!alive) return nullptr;
  const int row = found->RowIndex();
  if (row >= 0 && row < FRows->Count()) FRows->GetRow(row)->RemoveToolBar(found, true);
  return found;
}

// ---------------------------------------------------------------------------
// Streaming

// The version is written although nothing reads it back, so that a form
// resource says which panel it was made with.
const TMetaClass* TOxDockPanel::StaticClass() {
  using C = TOxDockPanel;
  static const TMetaClass Class = DeclareClass<C, TCustomControl>(JoinPublishedProperties({
      PublishedControlBase(),
      {
          Published("Align", &C::Align, &C::SetAlign)
              .Names({"daLeft", "daTop", "daRight", "daBottom"})
              .Default(TDockAlign::daTop),
          Published("MinimumSize", &C::MinimumSize, &C::SetMinimumSize),
          Published("LockHeight", &C::LockHeight, &C::SetLockHeight),
          Published("Persistence", &C::Persistence, &C::SetPersistence),
          Published<C>("PopupMenu", &C::PopupMenu, &C::SetPopupMenu),
          Published("ToolBarStyler", &C::ToolBarStyler, &C::SetToolBarStyler),
          Published("UseRunTimeHeight", &C::UseRunTimeHeight, &C::SetUseRunTimeHeight),
          Published("Version", &C::Version, &C::SetVersion),
      },
      PublishedControlProperties({"Visible"}),
  }));
  return &Class;
}
