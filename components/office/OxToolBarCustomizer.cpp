// The toolbar customizer's settings, its attachment and its layout file.
#include "components/office/OxToolBarCustomizer.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "components/office/CustomizerU.h"
#include "components/office/OxLayoutSection.h"
#include "components/office/OxPopupPanel.h"
#include "components/office/OxToolBar.h"
#include "components/office/OxToolBarButton.h"
#include "components/office/OxToolBarCustomizerItems.h"
#include "framework/core/FileSystem.h"
#include "framework/core/IniFiles.h"
#include "framework/core/LiveSteps.h"
#include "framework/core/RFactorPath.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/Streams.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/ImgList.h"

// ---------------------------------------------------------------------------
// Commands and settings

void TATBCommand::SetCaption(const String& Value) { FCaption = StringReplace(Value, " ", "_", {rfReplaceAll}); }

// The commands' owner component is registered for the action's free notice, so its Notification
// can have each command forget the action. Nothing is registered without an action, or without an
// owning TATBCommands that has an owner.
void TATBCommand::SetAction(TBasicAction* Value) {
  FAction = Value;
  if (const auto* commands = dynamic_cast<const TATBCommands*>(Collection()); Value && commands)
    if (TComponent* owner = commands->OwnerComponent()) Value->FreeNotification(owner);
}

// Copying another command takes only its caption, through the space-replacing setter, and its
// OnExecute; the action and item index stay as they were.
void TATBCommand::AssignFrom(const TPersistent* Source) {
  if (const auto* other = dynamic_cast<const TATBCommand*>(Source)) {
    SetCaption(other->Caption());
    OnExecute = other->OnExecute;
    return;
  }
  TCollectionItem::AssignFrom(Source);
}

TATBCommands::TATBCommands(TPersistent* AOwner)
    : TCollection([](TCollection* Collection) { return new TATBCommand(Collection); }, AOwner) {}

namespace {

// Each dialog text by TDialogSettings::TText: the name it is published under
// and its default.
struct TDialogText {
  const char* Name;
  const char* Default;
};
// The table is indexed by TText value. The constructor and StaticClass read it by position, so its
// order must follow the enum.
constexpr TDialogText DialogTexts[TDialogSettings::dtTextCount] = {
    {"Caption", "Customizer"},
    {"ToolBarLabel", "ToolBar Items:"},
    {"CommandLabel", "Commands"},
    {"CaptionLabel", "Caption"},
    {"GlyphPosLabel", "Glyph Position"},
    {"LargeIconCheck", "Large Icon"},
    {"TopHint", "Move to Top"},
    {"UpHint", "Move Up"},
    {"DownHint", "Move Down"},
    {"BottomHint", "Move to Bottom"},
    {"AddHint", "Add Item"},
    {"AddSeparatorHint", "Add Separator"},
    {"DeleteHint", "Delete Item"},
    {"DeleteAllHint", "Delete All"},
    {"EditHint", "Edit Item"},
    {"ButtonEditCaption", "Customize Button"},
    {"ButtonEditCaptionLabel", "Caption"},
    {"ButtonEditHintLabel", "Hint"},
    {"ButtonEditIconLabel", "Icon"},
    {"ButtonEditCaptionCheck", "Show Caption"},
    {"ButtonEditVisibleCheck", "Visible"},
    {"Customize", "Customize"},
};

}  // namespace

TDialogSettings::TDialogSettings() {
  for (int i = 0; i < dtTextCount; ++i) FTexts[i] = DialogTexts[i].Default;
}

void TDialogSettings::AssignFrom(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TDialogSettings*>(Source);
  if (!other) {
    TPersistent::AssignFrom(Source);
    return;
  }
  FEditCaption = other->FEditCaption;
  FLargeIcon = other->FLargeIcon;
  FEditGlyphPosition = other->FEditGlyphPosition;
  // The Customize text is the option selector's and stays.
  for (int i = 0; i < dtTextCount; ++i)
    if (i != dtCustomize) FTexts[i] = other->FTexts[i];
}

// ---------------------------------------------------------------------------
// The component

TOxToolBarCustomizer::TOxToolBarCustomizer(TComponent* AOwner)
    : TComponent(AOwner),
      FCommands([this] { return new TATBCommands(this); }),
      FButtonProperties([] { return new TButtonProperties(); }),
      FDialogSettings([] { return new TDialogSettings(); }),
      FOptions([] { return new TCustomizedOptions(); }) {}

TOxToolBarCustomizer::~TOxToolBarCustomizer() {
  // The destroying state is set first, so Notification, which returns early under csDestroying,
  // ignores any removal from here on.
  Destroying();
  Detach();
  // From the last: this one's list of those it hears of is searched from
  // its end.
  for (int i = FRemovedItems.Count() - 1; i >= 0; --i) FRemovedItems.Items(i)->RemoveFreeNotification(this);
  for (int i = FCreatedItems.Count() - 1; i >= 0; --i) FCreatedItems.Items(i)->RemoveFreeNotification(this);
}

void TOxToolBarCustomizer::Detach() {
  // The toolbar's customizer is cleared only while it still points here, so a toolbar already
  // given to another customizer keeps that one.
  if (!FOxToolBar) return;
  if (FOxToolBar->Customizer() == this) FOxToolBar->SetCustomizer(nullptr);
  FOxToolBar->RemoveFreeNotification(this);
  FOxToolBar = nullptr;
}

void TOxToolBarCustomizer::SetOxToolBar(TOxToolBar* Value) {
  if (Value == FOxToolBar) return;
  // The old toolbar is detached before the new one is bound. Binding registers for the new
  // toolbar's free notice so Notification can forget it.
  Detach();
  FOxToolBar = Value;
  if (!Value) return;
  Value->SetCustomizer(this);
  Value->FreeNotification(this);
}

void TOxToolBarCustomizer::SetLargeImages(TCustomImageList* Value) {
  // Registering lets Notification forget the list when it is freed.
  FLargeImages = Value;
  if (Value) Value->FreeNotification(this);
}

void TOxToolBarCustomizer::SetSmallImages(TCustomImageList* Value) {
  FSmallImages = Value;
  if (Value) Value->FreeNotification(this);
}

void TOxToolBarCustomizer::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
  FOxToolBar.Forget(AComponent);
  FLargeImages.Forget(AComponent);
  FSmallImages.Forget(AComponent);
  for (int i = 0; i < FCommands->Count(); ++i) FCommands->GetItem(i)->ForgetAction(AComponent);
  // An item being freed is only a component any more: it is found by its
  // address, as a cast to a control would no longer find it.
  FRemovedItems.RemoveComponent(AComponent);
  FCreatedItems.RemoveComponent(AComponent);
}

void TOxToolBarCustomizer::DoBeforeDisplay() {
  Fire(OnBeforeDisplay, this);
}

void TOxToolBarCustomizer::DoAfterPost() {
  Fire(OnAfterPost, this);
}

void TOxToolBarCustomizer::DoCanShow(int& X, int& Y, bool& CanShow) {
  // Handlers may move the position through X and Y and veto the dialog through CanShow.
  Fire(OnCanShow, this, X, Y, CanShow);
}

String TOxToolBarCustomizer::ClassTag(const TControl* Item) {
  // These tags are written as each item's ClassName in the layout file; any other kind gets "-1".
  switch (CustomizerItemKind(Item)) {
    case TCustomizerItemKind::ikToolBarButton: return "OXTOOLBARBUTTON";
    case TCustomizerItemKind::ikSeparator: return "OXTOOLBARSEPARATOR";
    case TCustomizerItemKind::ikGlowButton: return "OXCUSTOMGLOWBUTTON";
    default: return "-1";
  }
}

// ---------------------------------------------------------------------------
// The layout file

void TOxToolBarCustomizer::WriteLayoutText(TCustomIniFile& File, const String& Section, const String& Key,
                                           const String& Value) {
  // A value that IsIniValueKeptAsIs rejects is not written and its key is deleted, so later reads
  // fall back to the current value.
  if (IsIniValueKeptAsIs(Value)) File.WriteString(Section, Key, Value);
  else File.DeleteKey(Section, Key);
}

String TOxToolBarCustomizer::TypedLayoutText(const String& Typed, const String& Before) {
  // Unchanged text is kept verbatim and edited text is trimmed. " Save " against " Save " stays as
  // it is, while " Save " against "Save" becomes "Save".
  return Typed == Before ? Typed : Trim(Typed);
}

void TOxToolBarCustomizer::SaveDesignedText(TCustomIniFile& File, const String& Key, const String& Value) {
  WriteLayoutText(File, ResetSection(), Key, Value);
  // A designed text the file cannot hold is kept in memory instead, where DesignedText finds it
  // for a reset.
  if (!IsIniValueKeptAsIs(Value)) FDesignedTexts.insert_or_assign(Key, Value);
}

String TOxToolBarCustomizer::DesignedText(const TLayoutSection& Layout, const String& Key,
                                          const String& Current) const {
  const auto kept = FDesignedTexts.find(Key);
  // The in-memory text wins over the file, and the file wins over Current.
  return kept != FDesignedTexts.end() ? kept->second : Layout.ReadString(Key, Current);
}

namespace {
// Items are listed under Name0, Name1 and so on, with their properties under keys such as
// Name0.Caption.
String ItemKey(int Index) { return "Name" + IntToStr(Index); }

// The number of items a section lists; a damaged count is held to the
// entries the section has.
int ListedItemCount(const TLayoutSection& Layout) {
  // A missing count gives -1, and zero stays zero. A positive count is capped at the section's key
  // count, so 50 in a section of 12 keys gives 12.
  const int count = Layout.ReadInteger("ToolBarItemCount", -1);
  return count <= 0 ? count : std::min(count, Layout.KeyCount());
}

}  // namespace

// Items by their names without case, the first of each name: applying a
// layout looks up every name it lists, and the handlers each item reaches
// may free others, which then are found no more.
class TItemsByName {
public:
  void Add(TControl* Item) {
    if (!Item->Name().empty()) FItems.try_emplace(UpperCase(Item->Name()), Item);
  }
  void Remove(const TControl* Item) { FItems.erase(UpperCase(Item->Name())); }
  TControl* Find(const String& Name) const {
    const auto found = FItems.find(UpperCase(Name));
    return found == FItems.end() ? nullptr : found->second.Get();
  }

private:
  std::unordered_map<String, TWeakRef<TControl>> FItems;
};

namespace {

TItemsByName ToolBarItems(const TOxCustomToolBar& ToolBar) {
  TItemsByName items;
  for (int i = 0; i < ToolBar.GetItemCount(); ++i) items.Add(ToolBar.GetItem(i));
  return items;
}

}  // namespace

TControl* TOxToolBarCustomizer::FindItem(const String& Name) const {
  // A fresh index is built on each call, so it reflects the toolbar as it is now.
  return FOxToolBar ? ToolBarItems(*FOxToolBar).Find(Name) : nullptr;
}

namespace {

// The toolbar lays out the items a layout adds, takes and changes once, when
// the layout is applied, instead of after each of them. That layout may
// throw, so it runs after the work, not while an exception unwinds it: work
// that failed only gives the hold back.
template <class Work>
void WithLayoutHeld(TOxCustomToolBar& ToolBar, Work&& Apply) {
  const TLiveGuard alive(&ToolBar);
  ToolBar.HoldLayout();
  {
    const TScopeFailure drop([&ToolBar, &alive] {
      if (alive) ToolBar.DropLayoutHold();
    });
    Apply();
  }
  if (alive) ToolBar.ReleaseLayout();
}

int GlyphPositionOfFirstButton(const TOxCustomToolBar* ToolBar) {
  // Returns the glyph position of the first toolbar button in item order, or 0 when the toolbar
  // has none.
  for (int i = 0; i < ToolBar->GetItemCount(); ++i)
    if (const auto* button = dynamic_cast<const TOxCustomToolBarButton*>(ToolBar->GetItem(i)))
      return static_cast<int>(button->GlyphPosition());
  return 0;
}
}  // namespace

bool TOxToolBarCustomizer::LayoutInUse() const {
  // The layout file is used only with a toolbar and with persistence on, and never at design time.
  return FOxToolBar && PersistenceInUse() && !ComponentState().Contains(TComponentStateFlag::csDesigning);
}

std::unique_ptr<TCustomIniFile> TOxToolBarCustomizer::OpenLayoutFile() const {
  // Returns nullptr with persistence off. ReadLayoutSection dereferences the result, so its
  // callers check LayoutInUse first.
  if (!PersistenceInUse()) return nullptr;
  return std::make_unique<TIniFile>(RFactorPathToNative(FFileName));
}

void TOxToolBarCustomizer::CheckLayoutFile() const {
  if (!PersistenceInUse()) return;
  const String name = RFactorPathToNative(FFileName);
  // A missing file has nothing to check. An existing one has its size checked against the text
  // bound before any section is read.
  if (!FileExists(name) && !DirectoryExists(name)) return;
  TFileStream file(name, fmOpenRead | fmShareDenyNone);
  CheckFileSize(file, ReadBound::Text);
}

TLayoutSection TOxToolBarCustomizer::ReadLayoutSection(const String& Section) const {
  CheckLayoutFile();
  return TLayoutSection(*OpenLayoutFile(), Section);
}

void TOxToolBarCustomizer::SaveOriginalLayout() {
  if (!LayoutInUse()) return;
  const auto file = OpenLayoutFile();
  const String section = ResetSection();
  // All writes go through one TIniUpdate and are committed together at the end.
  TIniUpdate batch(*file);
  // Designed texts from an earlier save are dropped, so only this layout's texts are remembered.
  FDesignedTexts.clear();
  SaveDesignedText(*file, "ATBCaption", FOxToolBar->Caption());
  file->WriteInteger(section, "GlyphPosition", GlyphPositionOfFirstButton(FOxToolBar));
  // True only when large images are set and the toolbar is showing them.
  file->WriteBool(section, "LargeIcon", FLargeImages && FOxToolBar->Images() == FLargeImages);
  file->WriteInteger(section, "ToolBarItemCount", FOxToolBar->GetItemCount());
  for (int i = 0; i < FOxToolBar->GetItemCount(); ++i) {
    TControl* item = FOxToolBar->GetItem(i);
    const String key = ItemKey(i);
    file->WriteString(section, key, item->Name());
    file->WriteString(section, key + ".ClassName", ClassTag(item));
    const TCustomizerItem button(item);
    // Separators and other non-buttons keep only their name and class tag.
    if (!button.IsButton()) continue;
    file->WriteInteger(section, key + ".ImageIndex", button.ImageIndex());
    file->WriteBool(section, key + ".Visible", item->Visible());
    file->WriteBool(section, key + ".ShowCaption", button.ShowCaption());
    SaveDesignedText(*file, key + ".Caption", item->Caption());
    SaveDesignedText(*file, key + ".Hint", item->Hint());
  }
  batch.Commit();
}

TControl* TOxToolBarCustomizer::CreateItem(const String& ClassName, const String& Name, int CommandID) {
  // A name the framework refuses, or one a component of the toolbar already
  // has, leaves the entry out rather than ending the whole load.
  if (!IsValidIdent(Name)) return nullptr;
  TControl* item = MakeCustomizerItem(ClassName, FOxToolBar);
  if (!item) return nullptr;
  try {
    item->SetName(Name);
  } catch (const EComponentError&) {
    // The item is freed here because SetName threw before the item was placed anywhere.
    delete item;
    return nullptr;
  }
  // Its parent and its command reach handlers that may free it or this.
  if (!StepsWhileAlive({this, item}, {[&] { item->SetParent(FOxToolBar); }, [&] { GiveCommand(item, CommandID); }}))
    return nullptr;
  // Recording the item as created lets ResetLayout free it. The free notice removes it from the
  // record if something else frees it first.
  FCreatedItems.Add(item);
  item->FreeNotification(this);
  return item;
}

void TOxToolBarCustomizer::GiveCommand(TControl* Item, int CommandID) const {
  TCustomizerItem button(Item);
  // Non-buttons get no command, and neither does an id outside the commands, such as the -1
  // LoadLayout passes when CommandID is absent.
  if (!button.IsButton() || CommandID < 0 || CommandID >= FCommands->Count()) return;
  const TATBCommand* command = FCommands->GetItem(CommandID);
  Item->OnClick = command->OnExecute;
  Item->SetAction(command->Action());
  button.SetCommandId(CommandID);
}

// Each value set may reach the item's handlers (a resize, a change), which
// may free the item or this customizer: the rest are then left.
bool TOxToolBarCustomizer::ReadItemProperties(const TLayoutSection& Layout, const String& Key, TControl* Item) const {
  TCustomizerItem button(Item);
  // Non-buttons have no properties to read and count as still alive.
  if (!button.IsButton()) return true;
  const TButtonProperties& allowed = *FButtonProperties;
  const bool toolBarButton = button.Kind() == TCustomizerItemKind::ikToolBarButton;
  // ButtonProperties gates each value. The image index is read only while Glyph is allowed, and
  // only for toolbar buttons or for buttons whose CustomizerFlag is set.
  const bool glyph = allowed.Glyph() && (toolBarButton || button.CustomizerFlag());
  return StepsWhileAlive(
      {this, Item},
      {[&] { if (glyph) button.SetImageIndex(Layout.ReadInteger(Key + ".ImageIndex", button.ImageIndex())); },
       [&] {
         // ForceImageIndex applies to toolbar buttons only, and any nonzero value turns it on.
         if (allowed.Glyph() && toolBarButton)
           button.SetForceImageIndex(Layout.ReadInteger(Key + ".ForceImageIndex", button.ForceImageIndex()) != 0);
       },
       [&] { if (allowed.Visible()) Item->SetVisible(Layout.ReadInteger(Key + ".Visible", Item->Visible()) != 0); },
       // Only 1 shows the caption; any other number hides it.
       [&] {
         if (allowed.ShowCaption())
           button.SetShowCaption(Layout.ReadInteger(Key + ".ShowCaption", button.ShowCaption()) == 1);
       },
       [&] { if (allowed.Caption()) Item->SetCaption(Layout.ReadString(Key + ".Caption", Item->Caption())); },
       [&] { if (allowed.Hint()) Item->SetHint(Layout.ReadString(Key + ".Hint", Item->Hint())); }});
}

bool TOxToolBarCustomizer::ReadResetProperties(const TLayoutSection& Layout, const String& Key, TControl* Item) const {
  TCustomizerItem button(Item);
  // A reset restores toolbar buttons only and ignores ButtonProperties, so every designed value
  // comes back.
  if (button.Kind() != TCustomizerItemKind::ikToolBarButton) return true;
  return StepsWhileAlive(
      {this, Item},
      {[&] { button.SetImageIndex(Layout.ReadInteger(Key + ".ImageIndex", button.ImageIndex())); },
       [&] { Item->SetVisible(Layout.ReadInteger(Key + ".Visible", Item->Visible()) != 0); },
       [&] { button.SetShowCaption(Layout.ReadInteger(Key + ".ShowCaption", button.ShowCaption()) == 1); },
       [&] { Item->SetCaption(DesignedText(Layout, Key + ".Caption", Item->Caption())); },
       [&] { Item->SetHint(DesignedText(Layout, Key + ".Hint", Item->Hint())); }});
}

// The glyph places set reach the items' handlers, which may free items,
// this or the toolbar: the toolbar orders the items still there.
void TOxToolBarCustomizer::OrderItems(const TDbgList<TControl>& Collected, int GlyphPosition,
                                      bool GlyphToGlowButtons) {
  const std::vector<TControl*> items(Collected.begin(), Collected.end());
  // Glyph positions change only when the dialog allows editing them. A load also passes them to
  // glow buttons; a reset does not.
  if (FDialogSettings->EditGlyphPosition())
    ForEachLiving(items, [&](TControl* Item) { TCustomizerItem(Item).SetGlyphPosition(GlyphPosition, GlyphToGlowButtons); },
                  this);
  if (!FOxToolBar) return;
  TDbgList<TControl> living;
  ForEachLiving(items, [&living](TControl* Item) { living.Add(Item); });
  // Only items still alive reach the toolbar's ordering.
  FOxToolBar->OrderItems(living);
}

// Each item taken off or freed reaches handlers that may free others, this
// or the toolbar.
void TOxToolBarCustomizer::TakeOffAfter(int Kept, bool FreeCreated) {
  // The snapshots are taken up front: created marks what a reset may delete, and removed keeps an
  // item from being listed twice in FRemovedItems.
  const std::unordered_set<TControl*> created(FCreatedItems.begin(), FCreatedItems.end());
  std::unordered_set<TControl*> removed(FRemovedItems.begin(), FRemovedItems.end());
  const TLiveGuard alive(this);
  // Items are taken from the end until only Kept remain, stopping if this customizer or the
  // toolbar is freed.
  while (alive && FOxToolBar && FOxToolBar->GetItemCount() > Kept) {
    TControl* item = FOxToolBar->GetItem(FOxToolBar->GetItemCount() - 1);
    // When FreeCreated is set, as in a reset, items this customizer created are deleted rather
    // than kept.
    if (FreeCreated && created.contains(item)) {
      delete item;
      continue;
    }
    const TLiveGuard itemAlive(item);
    // Other items are unparented and remembered as removed, with a free notice so that a later
    // free drops them from the list.
    item->SetParent(nullptr);
    if (!alive || !itemAlive) continue;
    if (removed.insert(item).second) FRemovedItems.Add(item);
    item->FreeNotification(this);
  }
}

TControl* TOxToolBarCustomizer::BringBackRemoved(TItemsByName& Removed, const String& Name) {
  TControl* item = Removed.Find(Name);
  if (!item) return nullptr;
  // The item leaves the name index and the removed list before it is put back, so it cannot be
  // brought back or put back twice.
  Removed.Remove(item);
  FRemovedItems.RemoveComponent(item);
  // Putting it on the toolbar reaches handlers that may free it.
  const TLiveGuard alive(item);
  item->SetParent(FOxToolBar);
  return alive ? item : nullptr;
}

// Each put back may run handlers that free others.
void TOxToolBarCustomizer::PutBackRemoved() {
  const std::vector<TControl*> removed(FRemovedItems.begin(), FRemovedItems.end());
  // The list is emptied before the items are reparented, and ForEachLiving skips any item freed
  // along the way.
  FRemovedItems.Clear();
  ForEachLiving(removed, [this](TControl* Item) {
    if (FOxToolBar) Item->SetParent(FOxToolBar);
  }, this);
}

void TOxToolBarCustomizer::ApplyIcons(int LargeIcon) {
  // A value of 1 picks the large list when one is set. Any other value, or no large list, picks
  // the small list, and with neither list the images stay. LoadLayout passes 0 when large icons
  // are off, which selects the small list.
  if (LargeIcon == 1 && FLargeImages) FOxToolBar->SetImages(FLargeImages);
  else if (FSmallImages) FOxToolBar->SetImages(FSmallImages);
}

// Laying the toolbar out again fires its handlers, which may free this or
// the toolbar.
void TOxToolBarCustomizer::LoadLayout() {
  if (!LayoutInUse()) return;
  const TLiveGuard alive(this);
  // Reads the customized section, not the reset section that SaveOriginalLayout writes.
  const TLayoutSection layout = ReadLayoutSection(CustomizedSection());
  const TDialogSettings& settings = *FDialogSettings;
  if (settings.EditCaption()) FOxToolBar->SetCaption(layout.ReadString("ATBCaption", FOxToolBar->Caption()));
  if (!alive || !FOxToolBar) return;
  // Values the settings do not allow read as 0. The glyph position then goes unused, and
  // ApplyIcons falls back to the small list.
  const int glyphPosition = settings.EditGlyphPosition() ? layout.ReadInteger("GlyphPosition", 0) : 0;
  const int largeIcon = settings.LargeIcon() && FLargeImages ? layout.ReadInteger("LargeIcon", 0) : 0;
  const int count = ListedItemCount(layout);
  // A missing item count skips the item pass but still applies the icons. A count of 0 runs the
  // pass and takes every item off.
  if (count >= 0) {
    WithLayoutHeld(*FOxToolBar, [&] {
      TItemsByName onToolBar = ToolBarItems(*FOxToolBar), removed;
      for (TControl* item : FRemovedItems) removed.Add(item);
      TDbgList<TControl> collected;
      std::unordered_set<TControl*> taken;
      const TLiveGuard barAlive(FOxToolBar);
      for (int i = 0; i < count && alive && barAlive; ++i) {
        const String key = ItemKey(i);
        const String name = layout.ReadString(key, "");
        const String className = layout.ReadString(key + ".ClassName", "");
        if (className.empty()) continue;
        // An item is looked for on the toolbar by name first, then among the items an earlier
        // layout took off. Only after that is it created from its class tag and command.
        TControl* item = name.empty() ? nullptr : onToolBar.Find(name);
        // A name listed twice is one item, placed where it is listed first.
        if (item && taken.contains(item)) continue;
        if (!item) item = BringBackRemoved(removed, name);
        if (!item) item = CreateItem(className, name, layout.ReadInteger(key + ".CommandID", -1));
        if (!item || !alive || !barAlive) continue;
        // Adding the item to the index lets a later entry with the same name find it and be
        // skipped as taken.
        onToolBar.Add(item);
        // False means this customizer or the item was freed, so the item is not collected.
        if (!ReadItemProperties(layout, key, item)) continue;
        collected.Add(item);
        taken.insert(item);
      }
      // The listed items are ordered first; then everything past them is taken off and kept for a
      // later reset.
      if (alive && barAlive) OrderItems(collected, glyphPosition, true);
      if (alive && barAlive) TakeOffAfter(collected.Count(), false);
    });
  }
  if (alive && FOxToolBar) ApplyIcons(largeIcon);
}

// Putting back what a layout took off lays the toolbar out again, which fires
// its handlers: they may free this or the toolbar.
void TOxToolBarCustomizer::ResetLayout() {
  if (!LayoutInUse()) return;
  const TLiveGuard alive(this);
  const TLayoutSection layout = ReadLayoutSection(ResetSection());
  // Unlike a load, a reset restores the caption whatever EditCaption says.
  FOxToolBar->SetCaption(DesignedText(layout, "ATBCaption", FOxToolBar->Caption()));
  if (!alive || !FOxToolBar) return;
  const int glyphPosition = layout.ReadInteger("GlyphPosition", 0);
  const int largeIcon = layout.ReadInteger("LargeIcon", 0);
  const int count = ListedItemCount(layout);
  // A reset needs at least one listed item; with none, the items stay as they are.
  if (count > 0) {
    WithLayoutHeld(*FOxToolBar, [&] {
      const TLiveGuard barAlive(FOxToolBar);
      // Everything an earlier load took off returns first, so all the reset section's names can be
      // found on the toolbar.
      PutBackRemoved();
      if (!alive || !barAlive) return;
      const TItemsByName onToolBar = ToolBarItems(*FOxToolBar);
      TDbgList<TControl> collected;
      std::unordered_set<TControl*> taken;
      for (int i = 0; i < count && alive && barAlive; ++i) {
        const String key = ItemKey(i);
        if (layout.ReadString(key + ".ClassName", "").empty()) continue;
        const String name = layout.ReadString(key, "");
        TControl* item = name.empty() ? nullptr : onToolBar.Find(name);
        // A reset creates nothing: names that are not on the toolbar, and repeated names, are
        // skipped.
        if (!item || !taken.insert(item).second) continue;
        if (ReadResetProperties(layout, key, item)) collected.Add(item);
      }
      if (alive && barAlive) OrderItems(collected, glyphPosition, false);
      // Unlisted items the customizer created are deleted; the others are taken off and kept.
      if (alive && barAlive) TakeOffAfter(collected.Count(), true);
    });
  }
  if (!alive) return;
  // Other images resize the items, whose handlers may free this.
  if (FOxToolBar) ApplyIcons(largeIcon);
  // Erasing the customized section means the next load finds no saved edits.
  if (alive) OpenLayoutFile()->EraseSection(CustomizedSection());
}

// ---------------------------------------------------------------------------
// The dialog

TPoint TOxToolBarCustomizer::DialogPosition(const TSize& Size) const {
  const TWinControl* parent = FOxToolBar->Parent();
  // The dialog is anchored 12 pixels left of the toolbar's right edge and 1 pixel below its
  // bottom, in screen coordinates when the toolbar has a parent.
  const TPoint below{FOxToolBar->Left() + FOxToolBar->Width() - 12, FOxToolBar->Top() + FOxToolBar->Height() + 1};
  const TPoint at = parent ? parent->ClientToScreen(below) : below;
  const TRect work = PopupWorkArea(at);
  // The x handed to KeepPopupInWorkArea puts the dialog just left of a toolbar docked on the
  // right, and otherwise against the work area's right edge.
  const int leftX = FOxToolBar->DockAlign() == TDockAlign::daRight && parent
                        ? parent->ClientToScreen({FOxToolBar->Left() - Size.cx, 0}).X
                        : work.Right - Size.cx;
  return KeepPopupInWorkArea(at, Size, work, leftX);
}

void TOxToolBarCustomizer::Execute() {
  if (!FOxToolBar) return;
  // The dialog belongs to no component: an event handler or a timer may
  // free the customizer or its toolbar before or while the dialog shows.
  // The dialog then has no customizer any more, and nothing of this one is
  // touched again.
  TCustomizerForm dialog(nullptr);
  dialog.SetCustomizer(this);
  dialog.ApplyDialogSettings();
  dialog.LoadToolBarItems();
  dialog.ApplyOptions();
  TPoint at = DialogPosition({dialog.Width(), dialog.Height()});
  bool canShow = true;
  DoCanShow(at.X, at.Y, canShow);
  // A veto, or a customizer freed by the handler, ends the call before the dialog is placed.
  if (!canShow || !dialog.Customizer()) return;
  dialog.SetBounds(at.X, at.Y, dialog.Width(), dialog.Height());
  DoBeforeDisplay();
  if (!dialog.Customizer()) return;
  const TModalResult result = dialog.ShowModal();
  if (!dialog.Customizer()) return;
  // Only an OK with changes reloads the layout, and OnAfterPost fires only if the customizer
  // survived the reload. mrCustomizerReset restores the designed layout, and any other result
  // changes nothing.
  if (result == mrOk && dialog.Modified()) {
    LoadLayout();
    if (dialog.Customizer()) DoAfterPost();
  } else if (result == mrCustomizerReset) {
    ResetLayout();
  }
}

// ---------------------------------------------------------------------------
// Published settings

const TMetaClass* TATBCommand::StaticClass() {
  using C = TATBCommand;
  static const TMetaClass Class = DeclareClass<C, TCollectionItem>({
      Published("Caption", &C::Caption, &C::SetCaption),
      Published("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1),
      Published("Action", &C::Action, &C::SetAction),
  });
  return &Class;
}

const TMetaClass* TButtonProperties::StaticClass() {
  using C = TButtonProperties;
  // Visible defaults to false and the other button properties to true.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("Caption", &C::Caption, &C::SetCaption).Default(true),
      Published("ShowCaption", &C::ShowCaption, &C::SetShowCaption).Default(true),
      Published("Visible", &C::Visible, &C::SetVisible).Default(false),
      Published("Hint", &C::Hint, &C::SetHint).Default(true),
      Published("Glyph", &C::Glyph, &C::SetGlyph).Default(true),
  });
  return &Class;
}

const TMetaClass* TCustomizedOptions::StaticClass() {
  using C = TCustomizedOptions;
  // DeleteAll defaults to false and the other options to true.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({
      Published("AddButton", &C::AddButton, &C::SetAddButton).Default(true),
      Published("ReOrder", &C::ReOrder, &C::SetReOrder).Default(true),
      Published("Delete", &C::Delete, &C::SetDelete).Default(true),
      Published("DeleteAll", &C::DeleteAll, &C::SetDeleteAll).Default(false),
      Published("AddSeparator", &C::AddSeparator, &C::SetAddSeparator).Default(true),
  });
  return &Class;
}

const TMetaClass* TDialogSettings::StaticClass() {
  using C = TDialogSettings;
  // The texts are published in table order, each with its name and default, followed by the four
  // flags.
  static const TMetaClass Class = DeclareClass<C, TPersistent>([] {
    std::vector<TPropInfo> properties;
    for (int i = 0; i < dtTextCount; ++i) {
      const auto which = static_cast<TText>(i);
      properties.push_back(Published<C>(
                               DialogTexts[i].Name, [which](C* Settings) { return Settings->Text(which); },
                               [which](C* Settings, const String& Value) { Settings->SetText(which, Value); })
                               .Default(DialogTexts[i].Default));
    }
    properties.push_back(Published("EditCaption", &C::EditCaption, &C::SetEditCaption).Default(true));
    properties.push_back(Published("EditGlyphPosition", &C::EditGlyphPosition, &C::SetEditGlyphPosition).Default(true));
    properties.push_back(Published("LargeIcon", &C::LargeIcon, &C::SetLargeIcon).Default(false));
    properties.push_back(Published("EditGlyph", &C::EditGlyph, &C::SetEditGlyph).Default(true));
    return properties;
  }());
  return &Class;
}

const TMetaClass* TOxToolBarCustomizer::StaticClass() {
  using C = TOxToolBarCustomizer;
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("OxToolBar", &C::OxToolBar, &C::SetOxToolBar),
      Published("LargeImages", &C::LargeImages, &C::SetLargeImages),
      Published("SmallImages", &C::SmallImages, &C::SetSmallImages),
      Published("Commands", &C::Commands, &C::SetCommands),
      Published("EnablePersistence", &C::EnablePersistence, &C::SetEnablePersistence).Default(true),
      Published("FileName", &C::FileName, &C::SetFileName).Default(C::DefaultFileName),
      Published("ButtonProperties", &C::ButtonProperties, &C::SetButtonProperties),
      Published("DialogSettings", &C::DialogSettings, &C::SetDialogSettings),
      Published("Options", &C::Options, &C::SetOptions),
  });
  return &Class;
}
