// Menu items, menus and their links to actions. The windows that show menus
// are in MenuWindows.cpp, the items' default measuring and drawing in
// MenuPainting.cpp.

#include "framework/controls/Menus.h"

#include <algorithm>

#include "framework/controls/Forms.h"
#include "framework/controls/MenuWindows.h"
#include "framework/core/TypInfo.h"
#include "framework/controls/ControlProperties.h"
#include "framework/core/Reader.h"

namespace {

// Each item takes the next number from this counter, starting at 1 in the order items are made, as
// its Command; DispatchCommand and FindItem with fkCommand find an item by that number.
int NextCommand() {
  static int command = 0;
  return ++command;
}

}  // namespace

// Removes the hotkey markers: an '&' drops out and the character after it is kept as it stands, so
// "&&" gives one '&', and a lone '&' at the end is dropped. Traced: "&File" gives "File", "A&&B"
// gives "A&B".
String StripHotkey(const String& Text) {
  String result;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '&' && i + 1 < Text.size()) ++i;
    else if (Text[i] == '&') continue;
    result += Text[i];
  }
  return result;
}

// Answers the character after the first single '&', upper-cased, else 0. A "&&" pair is stepped
// over as a whole, and a final '&' is never looked at because the loop stops one short of the end.
// Traced: "Save &as" gives 'A', "A&&B" gives 0.
char GetHotkey(const String& Text) {
  for (std::size_t i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != '&') continue;
    if (Text[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(Text[i + 1])));
    ++i;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// TMenuActionLink

bool TMenuActionLink::IsCaptionLinked() const {
  // A property counts as linked only while the item's value still equals the action's. Once the
  // item's value is changed apart from the action, that property no longer follows it; each
  // IsXLinked below follows the same rule.
  return IsCustomAction() && FClient->Caption() == CustomAction()->Caption();
}
bool TMenuActionLink::IsCheckedLinked() const {
  return IsCustomAction() && FClient->Checked() == CustomAction()->Checked();
}
bool TMenuActionLink::IsEnabledLinked() const {
  return IsCustomAction() && FClient->Enabled() == CustomAction()->Enabled();
}
bool TMenuActionLink::IsGroupIndexLinked() const {
  return IsCustomAction() && FClient->GroupIndex() == CustomAction()->GroupIndex();
}
bool TMenuActionLink::IsHelpContextLinked() const {
  return IsCustomAction() && FClient->HelpContext() == CustomAction()->HelpContext();
}
bool TMenuActionLink::IsHintLinked() const { return IsCustomAction() && FClient->Hint() == CustomAction()->Hint(); }
bool TMenuActionLink::IsImageIndexLinked() const {
  return IsCustomAction() && FClient->ImageIndex() == CustomAction()->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() const {
  return IsCustomAction() && FClient->ShortCut() == CustomAction()->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() const {
  return IsCustomAction() && FClient->Visible() == CustomAction()->Visible();
}
bool TMenuActionLink::IsAutoCheckLinked() const {
  return IsCustomAction() && FClient->AutoCheck() == CustomAction()->AutoCheck();
}
// Each SetX passes the action's new value on to the item only while its IsXLinked test holds.
void TMenuActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(int Value) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}
void TMenuActionLink::SetHelpContext(int Value) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}
void TMenuActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(int Value) {
  if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) FClient->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}
void TMenuActionLink::SetAutoCheck(bool Value) {
  if (IsAutoCheckLinked()) FClient->SetAutoCheck(Value);
}

// ---------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NextCommand()) {}

// Destroying comes first, so the item's own MenuChanged returns early while its children are
// deleted and remove themselves from it. MenuItemGone then closes any window or loop still showing
// it, before anything is freed.
TMenuItem::~TMenuItem() {
  Destroying();
  MenuItemGone(this);
  FActionLink.reset();
  // Its items go with it; an item going tells no menu of its change, so
  // nothing here is freed by a handler.
  while (!FItems.empty()) delete FItems.back();
  // Leaving the parent is a rebuild change of the parent, which is not being destroyed, so the
  // menu does hear of this.
  if (FParent) FParent->Remove(this);
}

// The setter shared by the plain flags: nothing happens when the value is unchanged, and the
// change needs no rebuild.
void TMenuItem::SetFlag(bool& Field, bool Value) {
  if (Field == Value) return;
  Field = Value;
  MenuChanged(false);
}

void TMenuItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  // A rebuild is asked for only when the item turns into a separator or stops being one; a new
  // text on an ordinary item needs a repaint only.
  const bool lineChanged = IsLine() != (Value == cLineCaption);
  FCaption = Value;
  MenuChanged(lineChanged);
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (FShortCut == Value) return;
  FShortCut = Value;
  MenuChanged(false);
}

void TMenuItem::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  RadioChanged();
}

// A checked radio item unchecks the others of its group. Each is a change of
// the menu, whose handler may free this item, a sibling, the parent or the
// menu: the walk goes over the siblings still there while the parent lives.
void TMenuItem::UncheckRadioSiblings() {
  // Only a checked radio item with a parent unchecks anything, and only the radio siblings that
  // share its GroupIndex.
  if (!FChecked || !FRadioItem || !FParent) return;
  const int group = FGroupIndex;
  ForEachLiving(FParent->FItems, [this, group](TMenuItem* Sibling) {
    if (Sibling != this && Sibling->FRadioItem && Sibling->FGroupIndex == group) Sibling->SetChecked(false);
  }, FParent);
}

// The item's own change is told once its siblings' are, if it still lives.
void TMenuItem::RadioChanged() {
  // The guard is taken before the siblings are unchecked, because their change handlers may free
  // this item.
  const TLiveGuard alive(this);
  UncheckRadioSiblings();
  if (alive) MenuChanged(false);
}

void TMenuItem::SetRadioItem(bool Value) {
  if (FRadioItem == Value) return;
  FRadioItem = Value;
  RadioChanged();
}

void TMenuItem::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  RadioChanged();
}

// Only one item per parent stays the default. Its siblings' FDefault is cleared directly, without
// their own setters, so the whole parent is told of one change only.
void TMenuItem::SetDefault(bool Value) {
  if (FDefault == Value) return;
  if (Value && FParent)
    for (TMenuItem* sibling : FParent->FItems) sibling->FDefault = false;
  FDefault = Value;
  MenuChanged(false);
}

void TMenuItem::SetEnabled(bool Value) { SetFlag(FEnabled, Value); }

void TMenuItem::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  // Hiding or showing an item changes which items ShownItems answers, so the windows must be
  // rebuilt.
  MenuChanged(true);
}

void TMenuItem::SetImageIndex(TImageIndex Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  MenuChanged(false);
}

// The bitmap is made on the first request. Its OnChange tells the menu, so drawing onto it later
// updates the open windows.
TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap.Held()) {
    FBitmap.MakeWith([this] {
      auto* bitmap = new TBitmap();
      bitmap->OnChange = [this](TObject*) { MenuChanged(false); };
      return bitmap;
    });
  }
  return FBitmap.Get();
}

void TMenuItem::SetBitmap(const TBitmap* Value) { Bitmap()->Assign(Value); }

// The hint and AutoCheck are stored without telling the menu of a change.
void TMenuItem::SetHint(const String& Value) { FHint = Value; }

void TMenuItem::SetAutoCheck(bool Value) { FAutoCheck = Value; }

void TMenuItem::SetBreak(TMenuBreak Value) {
  if (FBreak == Value) return;
  FBreak = Value;
  MenuChanged(true);
}

void TMenuItem::SetAutoLineReduction(TMenuItemAutoFlag Value) {
  if (FAutoLineReduction == Value) return;
  FAutoLineReduction = Value;
  MenuChanged(true);
}

// A null action drops the link. The link is made once and kept for later actions; if its action is
// freed, the link drops itself.
void TMenuItem::SetAction(TBasicAction* Value) {
  if (Action() == Value) return;
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) {
    FActionLink = std::make_unique<TMenuActionLink>(this);
    FActionLink->OnActionFreed = [this](TObject*) { FActionLink.reset(); };
  }
  FActionLink->SetAction(Value);
  // While the action is still being loaded, only the properties the item still holds at their
  // defaults take its values, so the values streamed for the item stay.
  ActionChange(Value, Value->ComponentState().Contains(TComponentStateFlag::csLoading));
}

// With CheckDefaults only the properties the item still has at their
// defaults take the action's values.
void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
  // Every value goes through the item's setter, so each change tells the menu. Traced with
  // CheckDefaults: an item whose Caption is "Open" keeps it, while an item with an empty caption
  // takes the action's.
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  if (!CheckDefaults || FCaption.empty()) SetCaption(action->Caption());
  if (!CheckDefaults || !FChecked) SetChecked(action->Checked());
  if (!CheckDefaults || FEnabled) SetEnabled(action->Enabled());
  if (!CheckDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
  if (!CheckDefaults || FHelpContext == 0) SetHelpContext(action->HelpContext());
  if (!CheckDefaults || FHint.empty()) SetHint(action->Hint());
  if (!CheckDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
  if (!CheckDefaults || FShortCut == scNone) SetShortCut(action->ShortCut());
  if (!CheckDefaults || FVisible) SetVisible(action->Visible());
  if (!CheckDefaults || !FAutoCheck) SetAutoCheck(action->AutoCheck());
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
}

TMenuItem* TMenuItem::Items(int Index) const {
  // An index outside 0..Count()-1 goes to ListIndexError instead of being read.
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return FItems[static_cast<std::size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  const auto at = std::find(FItems.begin(), FItems.end(), Item);
  return at == FItems.end() ? -1 : static_cast<int>(at - FItems.begin());
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

// Leaving the parent tells the menu of its change, whose handler may free
// this item or the parent, or change the parent's items: the item goes back
// only while both live, at most at the end.
void TMenuItem::SetMenuIndex(int Value) {
  if (!FParent) return;
  TMenuItem* parent = FParent;
  const int count = parent->Count();
  // The index is clamped to the parent's range: with 3 items, 7 becomes 2 and -1 becomes 0.
  Value = std::clamp(Value, 0, count - 1);
  if (Value == MenuIndex()) return;
  const TLiveGuard alive(this), parentAlive(parent);
  parent->Remove(this);
  // The count is asked again, because the handler of the removal's change may have added or
  // removed items.
  if (alive && parentAlive) parent->Insert(std::min(Value, parent->Count()), this);
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// Leaving its old parent, and unchecking its radio siblings here, tell the
// menus of their changes, whose handlers may free the item, this item or
// the menu, or place the item themselves: the insertion goes no further
// then.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  // A null item, or the item itself, is ignored.
  if (!Item || Item == this) return;
  const TLiveGuard alive(this), itemAlive(Item);
  if (Item->FParent) {
    Item->FParent->Remove(Item);
    // An item that has a parent again after leaving its old one was placed by a handler, so this
    // insertion stops.
    if (!alive || !itemAlive || Item->FParent) return;
  }
  if (Index < 0 || Index > Count()) ListIndexError(Index);
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  // A checked radio item that joins unchecks the siblings of its group here.
  Item->UncheckRadioSiblings();
  if (alive) MenuChanged(true);
}

void TMenuItem::Delete(int Index) { delete Items(Index); }

void TMenuItem::Remove(TMenuItem* Item) {
  const int index = IndexOf(Item);
  // An item that is not a child of this one is ignored.
  if (index < 0) return;
  FItems.erase(FItems.begin() + index);
  Item->FParent = nullptr;
  MenuChanged(true);
}

// Each item going is a change of the menu, whose handler may free this item.
void TMenuItem::Clear() {
  const TLiveGuard alive(this);
  while (alive && !FItems.empty()) delete FItems.back();
}

TMenuItem* TMenuItem::Find(const String& ACaption) const {
  // Captions are compared with their hotkey markers stripped, by SameText.
  const String wanted = StripHotkey(ACaption);
  for (TMenuItem* item : FItems)
    if (SameText(StripHotkey(item->FCaption), wanted)) return item;
  return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  // Only the root item, whose FMenu the TMenu constructor sets, links back to a menu, so the walk
  // climbs to the root.
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  return root->FMenu;
}

bool TMenuItem::IsMenuBarItem() const {
  // True only for a direct child of a main menu's root item.
  return FParent && FParent->FMenu && dynamic_cast<TMainMenu*>(FParent->FMenu) != nullptr;
}

bool TMenuItem::IsRightToLeft() const {
  const TMenu* menu = GetParentMenu();
  return menu && menu->IsRightToLeft();
}

// Line reduction drops separators at the start and the end and every
// separator that follows another one.
std::vector<TMenuItem*> TMenuItem::ShownItems() const {
  // Only visible items take part, and separators are reduced afterwards.
  std::vector<TMenuItem*> shown;
  for (TMenuItem* item : FItems)
    if (item->FVisible) shown.push_back(item);
  TMenuItemAutoFlag reduction = FAutoLineReduction;
  // maParent takes the menu's setting; an item outside any menu counts as manual.
  if (reduction == TMenuItemAutoFlag::maParent) {
    const TMenu* menu = GetParentMenu();
    reduction = menu ? menu->AutoLineReduction() : TMenuItemAutoFlag::maManual;
  }
  if (reduction != TMenuItemAutoFlag::maAutomatic) return shown;
  std::vector<TMenuItem*> reduced;
  for (TMenuItem* item : shown)
    if (!item->IsLine() || (!reduced.empty() && !reduced.back()->IsLine())) reduced.push_back(item);
  while (!reduced.empty() && reduced.back()->IsLine()) reduced.pop_back();
  return reduced;
}

void TMenuItem::Click() {
  // A disabled item does nothing. An AutoCheck item toggles its own check unless the action's link
  // handles AutoCheck, and a radio item is always set to checked, never unchecked.
  if (!FEnabled) return;
  if (FAutoCheck && !(FActionLink && FActionLink->IsAutoCheckLinked())) SetChecked(FRadioItem || !FChecked);
  // An OnClick handler takes the place of executing the action.
  if (OnClick) Fire(OnClick, this);
  else if (FActionLink) FActionLink->Execute(this);
}

void TMenuItem::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

void TMenuItem::InitiateActions() {
  // The list is copied, because an action's update may add or remove items while the loop runs.
  const auto items = FItems;
  for (TMenuItem* item : items) item->InitiateAction();
}

void TMenuItem::MenuChanged(bool Rebuild) {
  // Changes are ignored while this item is being destroyed.
  if (ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  TMenu* menu = GetParentMenu();
  // For the root item the source is passed as null, so a change of the menu's own item list is
  // reported as the menu's. A menu that is loading or being destroyed hears nothing.
  if (menu && !menu->IsLoadingOrDestroying()) menu->MenuChanged(menu, FMenu ? nullptr : this, Rebuild);
}

// The item is drawn by its owner when the menu asks for owner drawing or when either draw handler
// is set.
bool TMenuItem::IsOwnerDraw() const {
  const TMenu* menu = GetParentMenu();
  return (menu && menu->OwnerDraw()) || OnDrawItem || OnAdvancedDrawItem;
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  // The default size is measured first, so an OnMeasureItem handler receives it and only adjusts
  // it.
  DefaultMeasureItem(ACanvas, Width, Height);
  if (IsOwnerDraw()) DoMeasureItem(ACanvas, Width, Height);
}

void TMenuItem::DoMeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  Fire(OnMeasureItem, this, ACanvas, Width, Height);
}

void TMenuItem::DrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
  if (IsOwnerDraw()) AdvancedDrawItem(ACanvas, ARect, State, IsMenuBarItem());
  else DefaultDrawItem(ACanvas, ARect, State);
}

void TMenuItem::AdvancedDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel) {
  (void)TopLevel;
  // OnAdvancedDrawItem has the first say; OnDrawItem receives only whether the item is selected;
  // with neither set, the default drawing is used.
  if (OnAdvancedDrawItem) Fire(OnAdvancedDrawItem, this, ACanvas, ARect, State);
  else if (OnDrawItem) Fire(OnDrawItem, this, ACanvas, ARect, State.Contains(TOwnerDrawStateFlag::odSelected));
  else DefaultDrawItem(ACanvas, ARect, State);
}

// ---------------------------------------------------------------------------
// TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  // The root item points back at its menu, which is how GetParentMenu finds the menu from any
  // item.
  FItems->FMenu = this;
  // A change in the image list repaints the menu without rebuilding it.
  FImageChangeLink.OnChange = [this](TObject*) { MenuChanged(this, nullptr, false); };
}

TMenu::~TMenu() {
  // Destroying comes first, so the items freed by FItems.reset tell the menu no changes.
  Destroying();
  if (FImages) FImages->UnRegisterChanges(&FImageChangeLink);
  FItems.reset();
}

bool TMenu::IsLoadingOrDestroying() const {
  return ComponentState().Contains(TComponentStateFlag::csLoading) ||
         ComponentState().Contains(TComponentStateFlag::csDestroying);
}

void TMenu::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  // The change link moves from the old image list to the new one, so only the list in use can
  // repaint the menu.
  if (FImages) FImages->UnRegisterChanges(&FImageChangeLink);
  ReferTo(this, FImages, Value);
  if (FImages) FImages->RegisterChanges(&FImageChangeLink);
  MenuChanged(this, nullptr, false);
}

void TMenu::SetOwnerDraw(bool Value) {
  if (FOwnerDraw == Value) return;
  FOwnerDraw = Value;
  MenuChanged(this, nullptr, true);
}

void TMenu::SetAutoLineReduction(TMenuItemAutoFlag Value) {
  if (FAutoLineReduction == Value) return;
  FAutoLineReduction = Value;
  MenuChanged(this, nullptr, true);
}

TBiDiMode TMenu::BiDiMode() const {
  const auto* owner = dynamic_cast<const TControl*>(Owner());
  // While it follows its parent, a menu owned by a control takes that control's mode; otherwise it
  // uses its own.
  return FParentBiDiMode && owner ? owner->BiDiMode() : FBiDiMode;
}

void TMenu::SetBiDiMode(TBiDiMode Value) {
  // Setting a mode stops following the owner. A change is told only when the mode in effect
  // differs from before.
  const TBiDiMode old = BiDiMode();
  FParentBiDiMode = false;
  FBiDiMode = Value;
  if (old != Value) MenuChanged(this, nullptr, true);
}

// Following no more keeps the mode followed until then, as a control does.
void TMenu::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  const TBiDiMode old = BiDiMode();
  FParentBiDiMode = Value;
  // Traced: an owner in right-to-left mode and a menu of its own in left-to-right; stopping
  // following keeps right-to-left, so nothing changes and no rebuild is told.
  FBiDiMode = old;
  if (BiDiMode() != old) MenuChanged(this, nullptr, true);
}

namespace {

// The search is depth-first: an item is tested before its own sub-items, and those before its next
// sibling.
TMenuItem* FindIn(TMenuItem* Parent, const std::function<bool(TMenuItem*)>& Match) {
  for (int i = 0; i < Parent->Count(); ++i) {
    TMenuItem* item = Parent->Items(i);
    if (Match(item)) return item;
    if (TMenuItem* found = FindIn(item, Match)) return found;
  }
  return nullptr;
}

bool EnabledWithParents(const TMenuItem* Item) {
  // The root item is checked as well, since the walk goes on until Parent() is null.
  for (; Item; Item = Item->Parent())
    if (!Item->Enabled()) return false;
  return true;
}

}  // namespace

TMenuItem* TMenu::FindItem(int Value, TFindItemKind Kind) const {
  return FindIn(FItems.get(), [&](TMenuItem* item) {
    return Kind == TFindItemKind::fkShortCut ? item->ShortCut() == Value : item->Command() == Value;
  });
}

bool TMenu::IsShortCut(const TMessage& Message) {
  // A message that maps to no shortcut is not handled.
  const TShortCut shortCut = ShortCutFromMessage(Message);
  if (shortCut == scNone) return false;
  TMenuItem* item = FindItem(shortCut, TFindItemKind::fkShortCut);
  if (!item) return false;
  // The actions of the item and of every item above it update first, so Enabled reflects the
  // actions before it is checked.
  for (TMenuItem* chain = item; chain; chain = chain->Parent()) chain->InitiateAction();
  if (!EnabledWithParents(item)) return false;
  // Only a click answers true; a disabled item, or one under a disabled parent, leaves the message
  // to others.
  item->Click();
  return true;
}

bool TMenu::DispatchCommand(int ACommand) {
  // Enabled is not checked here; Click itself does nothing for a disabled item.
  TMenuItem* item = FindItem(ACommand, TFindItemKind::fkCommand);
  if (!item) return false;
  item->Click();
  return true;
}

void TMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
  Fire(OnChange, Sender, Source, Rebuild);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // When the image list is freed, the menu forgets it and repaints.
  if (Operation == TOperation::opRemove && FImages.Forget(AComponent)) MenuChanged(this, nullptr, false);
}

// ---------------------------------------------------------------------------
// TMainMenu

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {
  // A main menu owned by a form takes part in the form's shortcut handling; the destructor removes
  // it again.
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner))
    form->AddShortCutHandler(this, [this](TMessage& Message) { return IsShortCut(Message); });
}

TMainMenu::~TMainMenu() {
  if (auto* form = dynamic_cast<TCustomForm*>(Owner())) form->RemoveShortCutHandler(this);
}

// ---------------------------------------------------------------------------
// TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
  Destroying();
  // A popup menu freed while its own loop runs closes that loop first.
  if (ActivePopupMenu() == this) EndMenu();
}

void TPopupMenu::SetPopupComponent(TComponent* Value) { ReferTo(this, FPopupComponent, Value); }

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) FPopupComponent.Forget(AComponent);
}

void TPopupMenu::DoPopup(TObject* Sender) {
  Fire(OnPopup, Sender);
}

bool TPopupMenu::ReadyToPopup() {
  // The actions of the top-level items update before OnPopup runs, so the handler sees their
  // current state.
  Items()->InitiateActions();
  const TLiveGuard alive(this);
  DoPopup(this);
  // False when the OnPopup handler freed the menu, so nothing is opened.
  return alive.Alive();
}

// The anchor of the point is built once OnPopup has run: the handler may
// set Alignment or BiDiMode for the menu it opens.
void TPopupMenu::Popup(int X, int Y) {
  OpenAt({X, Y}, [this, X, Y] { return MenuItemsAnchorAt(Items(), {X, Y}, FAlignment); });
}

void TPopupMenu::PopupFrom(const TMenuAnchor& Anchor) {
  // The edge is the point the menu starts from on the side it opens towards: Before when it opens
  // backwards, else After, and below at Y.After.
  const TPoint edge{Anchor.X.Backwards ? Anchor.X.Before : Anchor.X.After, Anchor.Y.After};
  OpenAt(edge, [Anchor] { return Anchor; });
}

// Answers the anchor as it is given.
TMenuAnchor TPopupMenu::PlacedAnchor(const TMenuAnchor& Anchor) { return Anchor; }

void TPopupMenu::OpenAt(TPoint Point, const std::function<TMenuAnchor()>& AnchorOf) {
  // The point is recorded before OnPopup runs.
  FPopupPoint = Point;
  if (!ReadyToPopup()) return;
  // The chosen item is clicked only once the loop has returned and the menu has closed.
  if (TMenuItem* chosen = TrackPopupMenu(this, PlacedAnchor(AnchorOf()))) chosen->Click();
}

// ---------------------------------------------------------------------------
// Published properties and streaming

namespace {

// A function's value rather than a namespace constant: the tables are built
// while the program starts, maybe before this unit's constants are.
const TEnumNames& AutoFlagNames() {
  static const TEnumNames names = {"maAutomatic", "maManual", "maParent"};
  return names;
}

// The items of Parent that Root's stream holds, in menu order.
void GetItemChildren(const TMenuItem* Parent, const TGetChildProc& Proc, TComponent* Root) {
  // Only items owned by Root are written to its stream, in menu order.
  for (int i = 0; i < Parent->Count(); ++i)
    if (Parent->Items(i)->Owner() == Root) Proc(Parent->Items(i));
}

// A menu's BiDiMode is stored only while it does not follow its parent.
bool OwnMenuBiDiMode(const TPersistent* Menu) { return !static_cast<const TMenu*>(Menu)->ParentBiDiMode(); }

std::vector<TPropInfo> MenuProperties(std::vector<TPropInfo> AfterAlignment, std::vector<TPropInfo> AfterOwnerDraw) {
  using C = TMenu;
  // The caller's lists are joined before and after the properties every menu shares, in that
  // order.
  return JoinPublishedProperties({
      std::move(AfterAlignment),
      {
          Published<C>("AutoLineReduction", &C::AutoLineReduction, &C::SetAutoLineReduction)
              .Names(AutoFlagNames())
              .Default(TMenuItemAutoFlag::maAutomatic),
          Published<C>("BiDiMode", &C::BiDiMode, &C::SetBiDiMode)
              .Names({"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"})
              .Stored(OwnMenuBiDiMode),
          Published<C>("Images", &C::Images, &C::SetImages),
          Published<C>("OwnerDraw", &C::OwnerDraw, &C::SetOwnerDraw).Default(false),
          Published<C>("ParentBiDiMode", &C::ParentBiDiMode, &C::SetParentBiDiMode).Default(true),
      },
      std::move(AfterOwnerDraw),
  });
}

}  // namespace

const TMetaClass* TMenuItem::StaticClass() {
  using C = TMenuItem;
  // The defaults given here match the values ActionChange treats as still untouched: Checked
  // false, Enabled true, GroupIndex 0, HelpContext 0, ImageIndex -1, ShortCut scNone, Visible
  // true.
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("Action", &C::Action, &C::SetAction),
      Published("AutoCheck", &C::AutoCheck, &C::SetAutoCheck).Default(false),
      Published("AutoLineReduction", &C::AutoLineReduction, &C::SetAutoLineReduction)
          .Names(AutoFlagNames())
          .Default(TMenuItemAutoFlag::maParent),
      Published("Bitmap", &C::Bitmap, &C::SetBitmap),
      Published("Break", &C::Break, &C::SetBreak).Names({"mbNone", "mbBreak", "mbBarBreak"}).Default(TMenuBreak::mbNone),
      Published("Caption", &C::Caption, &C::SetCaption),
      Published("Checked", &C::Checked, &C::SetChecked).Default(false),
      Published("Default", &C::Default, &C::SetDefault).Default(false),
      Published("Enabled", &C::Enabled, &C::SetEnabled).Default(true),
      Published("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0),
      Published("HelpContext", &C::HelpContext, &C::SetHelpContext).Default(0),
      Published("Hint", &C::Hint, &C::SetHint),
      Published("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1),
      Published("RadioItem", &C::RadioItem, &C::SetRadioItem).Default(false),
      Published("ShortCut", &C::ShortCut, &C::SetShortCut).Default(scNone),
      Published("Visible", &C::Visible, &C::SetVisible).Default(true),
  });
  return &Class;
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) { GetItemChildren(this, Proc, Root); }

// Joining the menu fires its change, whose handler may free the item; the
// reader then finds it gone and stops.
void TMenuItem::ReadState(TReader* Reader) {
  const TLiveGuard alive(this);
  // A streamed item joins the item it was read under, or the root item of the menu it was read
  // under.
  if (auto* item = dynamic_cast<TMenuItem*>(Reader->Parent()))
    item->Add(this);
  else if (auto* menu = dynamic_cast<TMenu*>(Reader->Parent()))
    menu->Items()->Add(this);
  if (alive) TComponent::ReadState(Reader);
}

// A menu's stream holds its root item's children, and the root item itself is never written.
void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { GetItemChildren(FItems.get(), Proc, Root); }

const TMetaClass* TMainMenu::StaticClass() {
  // A main menu publishes only the properties every menu shares.
  static const TMetaClass Class = DeclareClass<TMainMenu, TComponent>(MenuProperties({}, {}));
  return &Class;
}

const TMetaClass* TPopupMenu::StaticClass() {
  using C = TPopupMenu;
  static const TMetaClass Class = DeclareClass<C, TComponent>(MenuProperties(
      {
          Published("Alignment", &C::Alignment, &C::SetAlignment)
              .Names({"paLeft", "paRight", "paCenter"})
              .Default(TPopupAlignment::paLeft),
      },
      {
          Published("AutoPopup", &C::AutoPopup, &C::SetAutoPopup).Default(true),
          Published("TrackButton", &C::TrackButton, &C::SetTrackButton)
              .Names({"tbRightButton", "tbLeftButton"})
              .Default(TTrackButton::tbRightButton),
      }));
  return &Class;
}
