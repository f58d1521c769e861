/*
 * Wraps the shell's folder-browse dialog as a component. Published settings choose the start
 * folder, the flags, the captions and the placement, and ExecuteFor builds the browse info and
 * runs the dialog modally. A callback installed for each run records that run's dialog window in
 * FRunDialogs and sets FDialog, so that setters such as SetSelectedFolder and SetStatusText can
 * steer the open dialog; nested runs push and pop entries, and when a run ends FDialog returns to
 * the enclosing one. A liveness guard keeps the callbacks and the code after a run from touching a
 * destroyed component, and the destructor closes any dialog still open. Initialisation, selection
 * changes and validation failures become events.
 */
#include "components/settings/SDCBrowseDlg.h"

#include "components/settings/SDCProcs.h"
#include "framework/controls/Forms.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/TypInfo.h"

namespace {

// The special-folder value of each start folder, in the enumeration's order.
constexpr int SpecialFolderOf[] = {
    0x00, 0xFEFE, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x10, 0x11, 0x12, 0x13, 0x01, 0x14, 0x15,
    0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x28, 0x31, 0x35, 0x36, 0x37, 0x3B, 0x3E};

// The dialog flags each option contributes, in the enumeration's order;
// doShowPath and doEnableOK act through the component.
constexpr unsigned OptionFlags[] = {
    BIF_BROWSEFORCOMPUTER, BIF_BROWSEFORPRINTER, BIF_DONTGOBELOWDOMAIN, BIF_RETURNFSANCESTORS,
    BIF_RETURNONLYFSDIRS,  BIF_STATUSTEXT,       BIF_BROWSEINCLUDEFILES, BIF_EDITBOX | BIF_VALIDATE,
    0,                     0,                    BIF_NEWDIALOGSTYLE,    BIF_NONEWFOLDERBUTTON};

// The maximum length of the path that doShowPath puts into the status text.
constexpr int ShownPathLength = 40;

// The pointer is valid only while Text lives, which is why callers pass the stored member strings
// and not temporaries.
LPARAM TextParam(const String& Text) { return reinterpret_cast<LPARAM>(Text.c_str()); }

}  // namespace

namespace SDCBrowseDlg {

String PathFromIDList(const TItemIdList* Item) {
  String path;
  SHGetPathFromIDList(Item, path);
  // The converted path is trimmed before it is returned.
  return Trim(path);
}

}  // namespace SDCBrowseDlg

const TMetaClass* TSDCBrowseDlg::StaticClass() {
  using C = TSDCBrowseDlg;
  static const TMetaClass Class = DeclareClass<C, TSDCCustomComponent>({
      Published("About", &C::About, &C::SetAbout),
      Published("CaptionTitle", &C::CaptionTitle, &C::SetCaptionTitle),
      Published("Caption", &C::Caption, &C::SetCaption),
      Published("StartFolder", &C::StartFolder, &C::SetStartFolder)
          .Names({"bfoDesktop", "bfoDesktopExpanded", "bfoPrograms", "bfoControlPanel", "bfoPrinters",
                  "bfoPersonal", "bfoFavorites", "bfoStartup", "bfoRecent", "bfoSendto", "bfoRecycleBin",
                  "bfoStartMenu", "bfoDesktopDirectory", "bfoMyComputer", "bfoNetwork", "bfoNetworkNeighborhood",
                  "bfoInternet", "bfoFonts", "bfoTemplates", "bfoCommonStartMenu", "bfoCommonPrograms",
                  "bfoCommonStartup", "bfoCommonDesktopDirectory", "bfoAppData", "bfoPrintHood", "bfoAltStartup",
                  "bfoCommonAltstartup", "bfoCommonFavorites", "bfoInternetChache", "bfoCookies", "bfoHistory",
                  "bfoProfile", "bfoConnections", "bfoCommonMusic", "bfoCommonPictures", "bfoCommonVideos",
                  "bfoCDBurnArea", "bfpProfiles"})
          .Default(bfoDesktopExpanded),
      Published("Options", &C::Options, &C::SetOptions)
          .Names({"doBrowseForComputer", "doBrowseForPrinter", "doDontGoBelowDomain", "doReturnFileSysAncestors",
                  "doReturnFileSysDirs", "doStatusText", "doShowFiles", "doAllowEdit", "doShowPath", "doEnableOK",
                  "doNewGUI", "doNewGUINoNewFolderBtn"})
          .Default(TSDCBrowseDlgOptions{doReturnFileSysDirs, doShowPath}),
      Published("SelectedFolder", &C::SelectedFolder, &C::SetSelectedFolder),
      Published("Position", &C::Position, &C::SetPosition)
          .Names({"bpCustom", "bpTopLeft", "bpTopCenter", "bpTopRight", "bpCenterLeft", "bpCenter", "bpCenterRight",
                  "bpBottomLeft", "bpBottomCenter", "bpBottomRight"})
          .Default(bpCenter),
      Published("RelatePos", &C::RelatePos, &C::SetRelatePos)
          .Names({"brScreen", "brScreenWorkArea", "brMainForm", "brActiveWindow"})
          .Default(brActiveWindow),
      Published("StatusText", &C::StatusText, &C::SetStatusText),
  });
  return &Class;
}

void TSDCBrowseDlg::SetSelectedFolder(const String& Value) {
  if (FSelectedFolder == Value) return;
  FSelectedFolder = Value;
  // The field is updated even when no dialog is open, in which case SendToDialog does nothing and
  // InitDialog sends the stored value when a dialog starts. WParam 1 marks LParam as a path
  // string.
  SendToDialog(BFFM_SETSELECTIONA, 1, TextParam(FSelectedFolder));
}

void TSDCBrowseDlg::SetStatusText(const String& Value) {
  if (FStatusText == Value) return;
  FStatusText = Value;
  SendToDialog(BFFM_SETSTATUSTEXTA, 0, TextParam(FStatusText));
}

TSDCBrowseDlg::~TSDCBrowseDlg() {
  // Each run whose dialog is still open is sent WM_CLOSE; entries whose window is gone read null
  // and are skipped.
  Destroying();
  for (const TWeakRef<TWinControl>& run : FRunDialogs)
    if (TWinControl* dialog = run) dialog->Perform(WM_CLOSE, 0, 0);
}

HWND TSDCBrowseDlg::DialogHandle() const {
  TWinControl* dialog = FDialog;
  return dialog ? dialog->Handle() : nullptr;
}

void TSDCBrowseDlg::SendToDialog(unsigned Msg, WPARAM WParam, LPARAM LParam) const {
  if (TWinControl* dialog = FDialog) dialog->Perform(Msg, WParam, LParam);
}

bool TSDCBrowseDlg::Execute() {
  auto* owner = dynamic_cast<TControl*>(Owner());
  // The main form is the fallback when the owner is not a control, although ExecuteFor does not
  // use the control.
  return ExecuteFor(owner ? owner : Application->MainForm());
}

unsigned TSDCBrowseDlg::BrowseFlags() const {
  unsigned flags = 0;
  // Each option value ORs in its entry of OptionFlags, so the enumeration order must match that
  // table. For example, the default {doReturnFileSysDirs, doShowPath} gives BIF_RETURNONLYFSDIRS
  // alone, since doShowPath maps to 0.
  for (int option = doBrowseForComputer; option <= doNewGUINoNewFolderBtn; ++option)
    if (FOptions.Contains(static_cast<TSDCBrowseDlgOption>(option))) flags |= OptionFlags[option];
  return flags;
}

// The dialog is modal over every window of the program, so its owner only
// says whose dialog it is.
bool TSDCBrowseDlg::ExecuteFor(TControl*) {
  // FStartFolder indexes SpecialFolderOf, so the enumeration order must match that table.
  const PItemIDList root = SHGetSpecialFolderLocation(SpecialFolderOf[FStartFolder]);
  TBrowseInfo info;
  info.Root = root.get();
  info.Title = FCaption;
  info.Flags = BrowseFlags();
  // The dialog's message loop can run handlers that destroy this component, so the callback and
  // the cleanup check this guard before touching any member.
  const TLiveGuard alive(this);
  // The dialog that calls is the one steered; once a run ends the one
  // around it (if any) is steered again.
  const std::size_t run = FRunDialogs.size();
  // A slot for this run is reserved before the dialog opens, and its index is captured, so a
  // nested run started from a handler takes the next slot.
  FRunDialogs.emplace_back();
  info.Callback = [this, alive, run](HWND Dialog, unsigned Msg, LPARAM Param) {
    if (!alive) return 0;
    // Every message refreshes this run's slot and FDialog, so FDialog points back at this dialog
    // on its next message after a nested run has ended.
    FDialog = FRunDialogs[run] = FindControl(Dialog);
    return BrowseCallback(Msg, Param);
  };
  PItemIDList chosen;
  {
    // Runs however SHBrowseForFolder ends: it pops this run's slot and steers the enclosing run's
    // dialog, or none.
    const TScopeExit closed([this, &alive] {
      if (!alive) return;
      FRunDialogs.pop_back();
      FDialog = FRunDialogs.empty() ? TWeakRef<TWinControl>() : FRunDialogs.back();
    });
    chosen = SHBrowseForFolder(info);
  }
  // A cancelled run, or a component destroyed during the run, returns false and takes no result.
  if (!alive || !chosen) return false;
  FSelectedFolder = SDCBrowseDlg::PathFromIDList(chosen.get());
  FDisplayName = info.DisplayName;
  return true;
}

// Returning 1 for a validation failure keeps the dialog open; this happens when the OnValidate
// handler sets Cancel.
int TSDCBrowseDlg::BrowseCallback(unsigned Msg, LPARAM Param) {
  switch (Msg) {
    case BFFM_INITIALIZED:
      InitDialog();
      return 0;
    case BFFM_SELCHANGED:
      SelectionChanged(reinterpret_cast<const TItemIdList*>(Param));
      return 0;
    case BFFM_VALIDATEFAILEDA: {
      bool cancel = false;
      DoValidate(reinterpret_cast<const char*>(Param), cancel);
      return cancel ? 1 : 0;
    }
    default:
      return 0;
  }
}

void TSDCBrowseDlg::InitDialog() {
  // The caption and the status text are sent before the selection, because the selection message
  // can run handlers.
  if (!FCaptionTitle.empty()) SendToDialog(WM_SETTEXT, 0, TextParam(FCaptionTitle));
  if (!FStatusText.empty()) SendToDialog(BFFM_SETSTATUSTEXTA, 0, TextParam(FStatusText));
  // The dialog reports the new selection, and its handler may free this
  // component or the dialog, or run the dialog again (which leaves this one
  // steered when it ends).
  const TLiveGuard alive(this);
  if (!FSelectedFolder.empty()) SendToDialog(BFFM_SETSELECTIONA, 1, TextParam(FSelectedFolder));
  // After the selection message the component or the dialog may be gone, so positioning and OnInit
  // are skipped in that case.
  if (!alive || !FDialog) return;
  SendToDialog(BFFM_ENABLEOK, 0, FOptions.Contains(doEnableOK) ? 1 : 0);
  // At design time the dialog is placed relative to the screen work area, whatever RelatePos says.
  const TSDCDlgPosRel relation =
      ComponentState().Contains(TComponentStateFlag::csDesigning) ? brScreenWorkArea : FRelatePos;
  SDCPaintRoutines::PositionWindowIn(FDialog, SDCPaintRoutines::DialogReferenceRect(relation), FPosition);
  DoInit();
}

void TSDCBrowseDlg::SelectionChanged(const TItemIdList* Item) {
  // The path is converted only when the status path or a handler needs it.
  if (!FOptions.Contains(doShowPath) && !OnSelectionChanged) return;
  const String path = SDCBrowseDlg::PathFromIDList(Item);
  // SetStatusText sends the text to the dialog only when the shortened text differs from the
  // stored one.
  if (FOptions.Contains(doShowPath)) SetStatusText(SDCProcs::ShortenPathToLength(path, ShownPathLength));
  DoSelectionChanged(path, Item);
}

void TSDCBrowseDlg::DoInit() {
  Fire(OnInit, this);
}

void TSDCBrowseDlg::DoSelectionChanged(const String& Path, const TItemIdList* Item) {
  Fire(OnSelectionChanged, this, DialogHandle(), Path, Item);
}

// A handler sets Cancel to keep the dialog open after a failed validation.
void TSDCBrowseDlg::DoValidate(const String& Path, bool& Cancel) {
  Fire(OnValidate, this, Path, Cancel);
}
