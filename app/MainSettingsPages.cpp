// The main window's two pages of per-mod settings: their controls, loading a
// mod's "settings.ini" into them, the reset for a mod without one, and the
// Save button that moves with the shown page.

#include "app/Main.h"

#include <exception>
#include <limits>

#include "app/Datamodule.h"
#include "app/ModSettingsFile.h"
#include "components/settings/SDCIniCtrl.h"
#include "framework/core/FileSystem.h"

namespace {

// The section of the mod's settings file whose Player, Showroom and Controller keys
// ForgetUnlistedName deletes.
constexpr const char* kSection = "Settings";
constexpr const char* kCategory = "MODS_SETTINGS";
// The showroom a mod without settings starts with.
constexpr const char* kDefaultShowroom = "OEM";

// The label is owned by Owner and shown inside Parent; no pointer to it is kept, so its caption
// cannot be changed later.
void NewLabel(TComponent* Owner, TWinControl* Parent, const String& Caption, int Left, int Top) {
  auto* label = new TNxLabel(Owner);
  label->SetParent(Parent);
  label->SetCaption(Caption);
  label->SetLeft(Left);
  label->SetTop(Top);
}

// Texts are appended in the given order, so each text's position is the item index that the stored
// settings and the default ItemIndex values refer to.
void SetItems(TStrings* Items, std::initializer_list<String> Texts) {
  for (const String& text : Texts) Items->Add(text);
}

// A profile's or showroom's entry in its box; a blank name or one the box
// does not list has none.
int IndexOfName(TEcComboBox& Box, const String& Name) { return Trim(Name).empty() ? -1 : Box.IndexOf(Name); }

// A name the box cannot show is dropped from the mod's file.
void ForgetUnlistedName(TSDCIniCtrl& Ini, const char* Key, TEcComboBox& Box, const String& Name) {
  // Deletes from whichever file Ini currently points at, so the caller must call SetIniFile first.
  // A blank name also counts as unlisted, so its key is removed too.
  if (IndexOfName(Box, Name) < 0) Ini.DeleteKey(kSection, Key);
}

// The texture override boxes list "Use ... detail" first, for the file's -1;
// a stored value past the last entry shows no choice, the largest too.
int TextureOverrideIndex(int Stored) { return Stored == std::numeric_limits<int>::max() ? -1 : Stored + 1; }

}  // namespace

// ---------------------------------------------------------------------------
// Building the pages

TEcComboBox* TFrmMain::NewSettingsBox(TWinControl* Parent, const char* Name, const String& Label, int Top,
                                      std::initializer_list<String> Items, int ItemIndex) {
  // The label sits 4 pixels below the box's top so its text lines up with the 21-pixel box. Every
  // box on the display page starts at x=170.
  NewLabel(this, Parent, Label, 12, Top + 4);
  // In drop-down-list style only listed entries can be picked, so ItemIndex alone describes the
  // choice. ItemIndex is the default shown before any mod is loaded; for example, 4 in the
  // five-entry detail list selects "Max".
  auto* box = NewControl<TEcComboBox>(Parent, Name, Bounds(170, Top, 220, 21));
  box->SetStyle(TComboBoxStyle::csDropDownList);
  SetItems(box->Items(), Items);
  box->SetItemIndex(ItemIndex);
  return box;
}

// The bar starts at 100 on a 0–100 scale with ticks every 10, matching the "100%" caption. The
// caller may raise the maximum, as AI Strength does.
TEcTrackBar* TFrmMain::NewSettingsTrackBar(TWinControl* Parent, const char* Name, const String& Label, int Top,
                                           TWeakRef<TNxLabel>& Percentage, const char* PercentageName) {
  NewLabel(this, Parent, Label, 12, Top + 6);
  auto* bar = NewControl<TEcTrackBar>(Parent, Name, Bounds(104, Top, 240, 26));
  bar->SetMax(100);
  bar->SetTickStep(10);
  bar->SetPosition(100);
  // Assigned through the reference, so the form's field (for example LblModSettingsAIStrength) is
  // the label that ShowPercentage later updates.
  Percentage = NewControl<TNxLabel>(Parent, PercentageName, Bounds(346, Top + 6, 40, 13));
  // Fixed width with right alignment keeps "5%" and "120%" flush with x=386 (346+40). This is the
  // same right edge as the 282-pixel boxes starting at 104.
  Percentage->SetAutoSize(false);
  Percentage->SetAlignment(TAlignment::taRightJustify);
  Percentage->SetCaption("100%");
  return bar;
}

void TFrmMain::BuildGeneralSettingsPage() {
  GrpModSettingsGeneral =
      NewControl<TEcGroupBox>(TabModSettingsGeneral, "GrpModSettingsGeneral", Bounds(6, 6, 400, 224));
  GrpModSettingsGeneral->SetCaption(" General Settings ");
  NewLabel(this, GrpModSettingsGeneral, "Mod", 12, 26);
  CboSettingsMod = NewControl<TEcComboBox>(GrpModSettingsGeneral, "CboSettingsMod", Bounds(104, 22, 282, 21));
  CboSettingsMod->SetStyle(TComboBoxStyle::csDropDownList);
  CboSettingsMod->SetDropDownCount(20);
  CboSettingsMod->SetAllowEdit(false);
  // Choosing a mod loads its settings file into both pages and re-decides whether Save is offered.
  CboSettingsMod->OnChange = [this](TObject* Sender) { CboSettingsModChange(Sender); };
  NewLabel(this, GrpModSettingsGeneral, "Player", 12, 56);
  CboSettingsPlayer =
      NewControl<TEcComboBox>(GrpModSettingsGeneral, "CboSettingsPlayer", Bounds(104, 52, 282, 21));
  CboSettingsPlayer->SetStyle(TComboBoxStyle::csDropDownList);
  NewLabel(this, GrpModSettingsGeneral, "Showroom", 12, 86);
  CboSettingsShowroom =
      NewControl<TEcComboBox>(GrpModSettingsGeneral, "CboSettingsShowroom", Bounds(104, 82, 282, 21));
  CboSettingsShowroom->SetStyle(TComboBoxStyle::csDropDownList);
  CboSettingsShowroom->SetDropDownCount(12);

  TrkBarModSettingsAIStrength = NewSettingsTrackBar(GrpModSettingsGeneral, "TrkBarModSettingsAIStrength",
                                                    "AI Strength", 112, LblModSettingsAIStrength,
                                                    "LblModSettingsAIStrength");
  // Raised after the helper set 100, so the position stays at 100 while strength can go up to
  // 120%.
  TrkBarModSettingsAIStrength->SetMax(120);
  // Each thumb move updates the percentage label beside the bar before the move is accepted.
  TrkBarModSettingsAIStrength->OnChanging = [this](TObject* Sender, int NewPos, bool& Allow) {
    TrkBarModSettingsAIStrengthChanging(Sender, NewPos, Allow);
  };
  TrkBarModSettingsAIAggression = NewSettingsTrackBar(GrpModSettingsGeneral, "TrkBarModSettingsAIAggression",
                                                      "AI Aggression", 144, LblModSettingsAIAggression,
                                                      "LblModSettingsAIAggression");
  TrkBarModSettingsAIAggression->OnChanging = [this](TObject* Sender, int NewPos, bool& Allow) {
    TrkBarModSettingsAIAggressionChanging(Sender, NewPos, Allow);
  };
  TrkBarModSettingsDamage = NewSettingsTrackBar(GrpModSettingsGeneral, "TrkBarModSettingsDamage", "Damage", 176,
                                                LblModSettingsDamage, "LblModSettingsDamage");
  TrkBarModSettingsDamage->OnChanging = [this](TObject* Sender, int NewPos, bool& Allow) {
    TrkBarModSettingsDamageChanging(Sender, NewPos, Allow);
  };

  GrpModSettingsControls =
      NewControl<TEcGroupBox>(TabModSettingsGeneral, "GrpModSettingsControls", Bounds(6, 236, 400, 88));
  GrpModSettingsControls->SetCaption(" Controls ");
  NewLabel(this, GrpModSettingsControls, "Controller Profile", 12, 26);
  CboSettingsController =
      NewControl<TEcComboBox>(GrpModSettingsControls, "CboSettingsController", Bounds(104, 22, 200, 21));
  CboSettingsController->SetStyle(TComboBoxStyle::csDropDownList);
  CboSettingsController->SetDropDownCount(12);
  CboSettingsController->OnChange = [this](TObject* Sender) { CboSettingsControllerChange(Sender); };
  BtnModSettingsEditController = NewControl<TEcButton>(GrpModSettingsControls, "BtnModSettingsEditController",
                                                       Bounds(311, 21, 75, 23));
  BtnModSettingsEditController->SetCaption("Edit");
  BtnModSettingsEditController->SetHint("Edit selected controller profile");
  // Stays disabled until a controller profile is selected. ShowModSettings and
  // CboSettingsControllerChange keep it in step with the box.
  BtnModSettingsEditController->SetEnabled(false);
  BtnModSettingsEditController->OnClick = [this](TObject* Sender) { BtnModSettingsEditControllerClick(Sender); };
  NewLabel(this, GrpModSettingsControls, "Steering Wheel", 12, 58);
  CboModSettingsSteeringWheel = NewControl<TEcComboBox>(GrpModSettingsControls, "CboModSettingsSteeringWheel",
                                                        Bounds(104, 54, 200, 21));
  CboModSettingsSteeringWheel->SetStyle(TComboBoxStyle::csDropDownList);
  // The order must match the stored SteeringWheel value: 0 is Moving, 1 is Static, 2 is Off.
  SetItems(CboModSettingsSteeringWheel->Items(), {"Moving", "Static", "Off"});
  CboModSettingsSteeringWheel->SetItemIndex(0);

  ChkGrpModSettingsReplays = NewControl<TEcCheckGroup>(TabModSettingsGeneral, "ChkGrpModSettingsReplays",
                                                       Bounds(414, 6, 270, 96));
  ChkGrpModSettingsReplays->SetCaption(" Replay Settings ");
  SetItems(ChkGrpModSettingsReplays->Items(), {"Record replays", "Record hotlaps", "Save all replay sessions"});
  // All items start checked, which agrees with hotlaps and save-all being enabled.
  // ChkGrpModSettingsReplaysChange only adjusts them when an item changes.
  for (int i = 0; i < ChkGrpModSettingsReplays->ItemCount(); ++i) ChkGrpModSettingsReplays->SetItemChecked(i, true);
  ChkGrpModSettingsReplays->OnChange = [this](TObject* Sender, int Index, TCheckBoxState NewState) {
    ChkGrpModSettingsReplaysChange(Sender, Index, NewState);
  };

  // Left 609 plus width 75 ends at 684, the right edge of the replay group (414+270). Top at the
  // page height minus 30 leaves 5 pixels below the 25-pixel button.
  BtnSaveModSettings = NewControl<TEcButton>(TabModSettingsGeneral, "BtnSaveModSettings",
                                             Bounds(609, TabModSettingsGeneral->Height() - 30, 75, 25));
  BtnSaveModSettings->SetCaption("Save");
  BtnSaveModSettings->SetHint("Save mod specific settings");
  // Right and bottom anchors keep that gap when the page is resized. PlaceSaveButton re-applies
  // the position when the button moves to another page.
  BtnSaveModSettings->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
  // Stays disabled until a readable mod is selected; FollowModSelection and PlaceSaveButton copy
  // the save action's state onto it.
  BtnSaveModSettings->SetEnabled(false);
  BtnSaveModSettings->OnClick = [this](TObject* Sender) { BtnSaveModSettingsClick(Sender); };
}

void TFrmMain::BuildDisplaySettingsPage() {
  GrpModSettingsDisplay =
      NewControl<TEcGroupBox>(TabModSettingsDisplay, "GrpModSettingsDisplay", Bounds(6, 6, 404, 340));
  GrpModSettingsDisplay->SetCaption(" Display ");
  TWinControl* group = GrpModSettingsDisplay;
  NewLabel(this, group, "Field of View (FoV)", 12, 26);
  EditSettingsFOV = NewControl<TEcNumericEdit>(group, "EditSettingsFOV", Bounds(170, 22, 50, 21));
  // FOV is limited to 34–180, so three digits suffice. It starts at the minimum, 34.
  EditSettingsFOV->SetMin(34);
  EditSettingsFOV->SetMax(180);
  EditSettingsFOV->SetMaxLength(3);
  EditSettingsFOV->SetDisplayFormat("0;(0)");
  EditSettingsFOV->SetValue(34);
  ChkSettingsFullscreen = NewControl<TEcCheckBox>(group, "ChkSettingsFullscreen", Bounds(240, 24, 150, 17));
  ChkSettingsFullscreen->SetCaption("Fullscreen");
  ChkSettingsFullscreen->SetChecked(true);
  // In these shared lists the position is the stored detail level. The default 3 selects "Full" in
  // the four-entry list and 4 selects "Max" in the five-entry list.
  const std::initializer_list<String> detail4{"Low", "Medium", "High", "Full"};
  const std::initializer_list<String> detail5{"Off", "Low", "Medium", "High", "Max"};
  CboSettingsVirtualMirrors = NewSettingsBox(group, "CboSettingsVirtualMirrors", "Virtual Mirrors", 52,
                                             {"Off", "Centre Only", "Side only", "Centre and Side"}, 0);
  CboSettingsTexDetail = NewSettingsBox(group, "CboSettingsTexDetail", "Texture Detail", 82, detail4, 3);
  CboSettingsShadowDetail = NewSettingsBox(group, "CboSettingsShadowDetail", "Shadow Detail", 112, detail5, 4);
  CboSettingsSpecialFXDetail =
      NewSettingsBox(group, "CboSettingsSpecialFXDetail", "Special FX Detail", 142, detail5, 4);
  CboSettingsPlayerDetail = NewSettingsBox(group, "CboSettingsPlayerDetail", "Player Detail", 172, detail4, 3);
  CboSettingsPlayerTexDetail = NewSettingsBox(group, "CboSettingsPlayerTexDetail", "Player Texture Detail", 202,
                                              {"Use player detail", "Low", "Medium", "High", "Full"}, 0);
  CboSettingsOppDetail = NewSettingsBox(group, "CboSettingsOppDetail", "Opponent Detail", 232, detail4, 3);
  CboSettingsOppTexDetail = NewSettingsBox(group, "CboSettingsOppTexDetail", "Opponent Texture Detail", 262,
                                           {"Use opponent detail", "Low", "Medium", "High", "Full"}, 0);
  ChkSettingsRemUIMenuBar = NewControl<TEcCheckBox>(group, "ChkSettingsRemUIMenuBar", Bounds(12, 300, 250, 17));
  ChkSettingsRemUIMenuBar->SetCaption("Remove translucent UI bar");
  ChkSettingsRemUIMenuBar->SetChecked(true);
}

// ---------------------------------------------------------------------------
// Handlers

void TFrmMain::PlaceSaveButton(TEcTabSheet* Page) {
  // The action is recomputed first because the button copies its enabled state just below.
  DMod->ActFileSaveModSettings->SetEnabled(ModSettingsSavable());
  // A single Save button serves both pages; it is moved into whichever page is shown.
  BtnSaveModSettings->SetParent(Page);
  BtnSaveModSettings->SetLeft(609);
  // The top is recomputed from this page's height, since the two pages may differ in height.
  BtnSaveModSettings->SetTop(Page->Height() - 30);
  BtnSaveModSettings->SetEnabled(DMod->ActFileSaveModSettings->Enabled());
  // Focus goes to the first control of the shown page. CanFocus guards against a control that
  // cannot take focus yet, such as one that is hidden or disabled.
  TWinControl* focus = Page == TabModSettingsGeneral ? static_cast<TWinControl*>(CboSettingsMod) : EditSettingsFOV;
  if (focus->CanFocus()) focus->SetFocus();
}

// Save is offered only while a mod is selected and its file did not fail to read. A mod with no
// file yet is savable.
bool TFrmMain::ModSettingsSavable() const { return CboSettingsMod->ItemIndex() >= 0 && !FModSettingsUnreadable; }

// The action decides first and the button mirrors it, so the two never disagree.
void TFrmMain::FollowModSelection() {
  DMod->ActFileSaveModSettings->SetEnabled(ModSettingsSavable());
  BtnSaveModSettings->SetEnabled(DMod->ActFileSaveModSettings->Enabled());
}

void TFrmMain::CboSettingsModChange(TObject*) {
  const int mod = CboSettingsMod->ItemIndex();
  // With no mod selected (ItemIndex -1) the name is empty, and the defaults are shown below.
  const String fileName =
      mod >= 0 ? ModSettingsFileName(DMod->DataStorePath, DMod->RFMList->Strings(mod)) : String();
  // Cleared before loading so the previous mod's failed read does not keep Save disabled for this
  // mod.
  FModSettingsUnreadable = false;
  // A file that is read but cannot be written still shows its mod, with
  // Save offered as for any file read: that a stale name could not be
  // dropped from it is told, as a failed save is, once the change is done.
  std::exception_ptr failedWrite;
  // A missing file shows the defaults and leaves the flag false, so Save stays available and can
  // create the file.
  if (fileName.empty() || !FileExists(fileName)) {
    ResetModSettings();
  } else {
    try {
      // A false result means the read failed and the dialog was already shown. The pages hold the
      // defaults and Save is withheld.
      FModSettingsUnreadable = !LoadModSettingsOrResetAndReport(fileName);
    } catch (const Exception&) {
      // A throw here comes from deleting stale keys after the settings were shown. It is held so
      // that FollowModSelection still runs before the exception propagates.
      failedWrite = std::current_exception();
    }
  }
  FollowModSelection();
  // Rethrown only after Save's state matches the shown mod.
  if (failedWrite) std::rethrow_exception(failedWrite);
}

// The settings are read once, into a store held in memory: the file store
// reads a file it cannot read (another user's, a pipe) as empty, which would
// show the defaults as the mod's settings without a word.
bool TFrmMain::LoadModSettingsOrResetAndReport(const String& FileName) {
  DMod->WriteLog(0, kCategory, "Loading mod specific settings: " + FileName);
  TModSettings settings;
  try {
    // Any Exception from reading is caught below, so a bad file leaves the defaults shown instead
    // of half-loaded controls.
    settings = ReadModSettingsFile(FileName);
  } catch (const Exception& E) {
    ResetModSettings();
    DMod->ShowErrorDialog("Mod Settings",
                          "The settings of this mod cannot be read, so the pages show the defaults:\n" + E.Message());
    return false;
  }
  // Shown first: a file that cannot be written still shows its mod's
  // settings when dropping a name from it fails.
  ShowModSettings(settings);
  // The shared settings store is pointed at this file before the stale-name deletions, which write
  // through it.
  TSDCIniCtrl* ini = DMod->IniMod;
  ini->SetIniFile(FileName);
  // Names the boxes do not list cannot be shown; removing them keeps a later save from writing
  // back a name that was never displayed.
  ForgetUnlistedName(*ini, "Player", *CboSettingsPlayer, settings.Player);
  ForgetUnlistedName(*ini, "Showroom", *CboSettingsShowroom, settings.Showroom);
  ForgetUnlistedName(*ini, "Controller", *CboSettingsController, settings.Controller);
  return true;
}

void TFrmMain::ResetModSettings() {
  // Only the showroom differs from a default-constructed TModSettings. If the showroom box does
  // not list "OEM", no showroom is shown.
  TModSettings defaults;
  defaults.Showroom = kDefaultShowroom;
  ShowModSettings(defaults);
}

void TFrmMain::ShowModSettings(const TModSettings& Settings) {
  // IndexOfName's -1 for a blank or unlisted name leaves the box with no selection.
  CboSettingsPlayer->SetItemIndex(IndexOfName(*CboSettingsPlayer, Settings.Player));
  CboSettingsShowroom->SetItemIndex(IndexOfName(*CboSettingsShowroom, Settings.Showroom));
  TrkBarModSettingsAIStrength->SetPosition(Settings.AIStrength);
  TrkBarModSettingsAIAggression->SetPosition(Settings.AIAggression);
  TrkBarModSettingsDamage->SetPosition(Settings.DamageMultiplier);
  CboSettingsController->SetItemIndex(IndexOfName(*CboSettingsController, Settings.Controller));
  // The Edit button is set here directly instead of being left to CboSettingsControllerChange, so
  // it always matches the loaded controller.
  BtnModSettingsEditController->SetEnabled(CboSettingsController->ItemIndex() >= 0);
  ChkGrpModSettingsReplays->SetItemChecked(0, Settings.RecordReplays);
  ChkGrpModSettingsReplays->SetItemChecked(1, Settings.RecordHotlaps);
  ChkGrpModSettingsReplays->SetItemChecked(2, Settings.SaveAllReplays);
  CboModSettingsSteeringWheel->SetItemIndex(Settings.SteeringWheel);
  EditSettingsFOV->SetValue(Settings.FOV);
  ChkSettingsFullscreen->SetChecked(Settings.Fullscreen);
  CboSettingsVirtualMirrors->SetItemIndex(Settings.VirtualMirrors);
  CboSettingsTexDetail->SetItemIndex(Settings.TextureDetail);
  CboSettingsShadowDetail->SetItemIndex(Settings.ShadowDetail);
  CboSettingsPlayerDetail->SetItemIndex(Settings.PlayerDetail);
  // For example, a stored -1 selects entry 0 ("Use player detail"), 0 selects 1 ("Low") and 3
  // selects 4 ("Full"). The largest int maps to -1 instead of overflowing.
  CboSettingsPlayerTexDetail->SetItemIndex(TextureOverrideIndex(Settings.PlayerTexDetailOverride));
  CboSettingsOppDetail->SetItemIndex(Settings.OpponentDetail);
  CboSettingsOppTexDetail->SetItemIndex(TextureOverrideIndex(Settings.OpponentTexDetailOverride));
  CboSettingsSpecialFXDetail->SetItemIndex(Settings.SpecialFXDetail);
  ChkSettingsRemUIMenuBar->SetChecked(Settings.RemoveUIMenuBar);
}

// Each bar's handler passes its own label, so the three bars share ShowPercentage.
void TFrmMain::TrkBarModSettingsAIStrengthChanging(TObject*, int NewPos, bool& AllowChange) {
  ShowPercentage(LblModSettingsAIStrength, NewPos, AllowChange);
}

void TFrmMain::TrkBarModSettingsAIAggressionChanging(TObject*, int NewPos, bool& AllowChange) {
  ShowPercentage(LblModSettingsAIAggression, NewPos, AllowChange);
}

void TFrmMain::TrkBarModSettingsDamageChanging(TObject*, int NewPos, bool& AllowChange) {
  ShowPercentage(LblModSettingsDamage, NewPos, AllowChange);
}

// The caption follows the new position, so 85 shows "85%". AllowChange is set true on every call,
// so each move is accepted.
void TFrmMain::ShowPercentage(TNxLabel* Label, int Position, bool& AllowChange) {
  Label->SetCaption(IntToStr(Position) + "%");
  AllowChange = true;
}

void TFrmMain::ChkGrpModSettingsReplaysChange(TObject*, int Index, TCheckBoxState NewState) {
  // Only the first item, "Record replays", controls the others; changes to items 1 and 2 are
  // ignored here.
  if (Index != 0) return;
  // Any state other than checked, a grayed one included, counts as not recording. Items 1 and 2
  // are disabled but keep their check marks.
  const bool recording = NewState == TCheckBoxState::cbChecked;
  ChkGrpModSettingsReplays->SetItemEnabled(1, recording);
  ChkGrpModSettingsReplays->SetItemEnabled(2, recording);
}

void TFrmMain::CboSettingsControllerChange(TObject*) {
  // With no profile selected (-1) there is nothing to edit, so the button is disabled.
  BtnModSettingsEditController->SetEnabled(CboSettingsController->ItemIndex() >= 0);
}

// Runs the data module's save action, whose enabled state FollowModSelection and PlaceSaveButton
// keep equal to this button's.
void TFrmMain::BtnSaveModSettingsClick(TObject*) { DMod->ActFileSaveModSettings->Execute(); }
