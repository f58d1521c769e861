#pragma once
// The folder-selection dialog as a component: a caption, an initial
// selection and OK state, a place relative to the screen, the work area, the
// main form or the active window, a status line that can follow the
// selection, and events for initialisation, selection changes and typed
// names that are no folder.

#include <functional>
#include <vector>

#include "components/settings/SDCCustomComponent.h"
#include "components/settings/SDCPaintFaces.h"
#include "framework/controls/FolderBrowser.h"
#include "framework/core/EnumSet.h"

enum TSDCBrowseDlgOption {
  doBrowseForComputer, doBrowseForPrinter, doDontGoBelowDomain, doReturnFileSysAncestors, doReturnFileSysDirs,
  doStatusText, doShowFiles, doAllowEdit, doShowPath, doEnableOK, doNewGUI, doNewGUINoNewFolderBtn
};
using TSDCBrowseDlgOptions = TEnumSet<TSDCBrowseDlgOption>;

// The root of the tree; bfoDesktopExpanded names no special folder, so the
// dialog gets no root.
enum TSDCSystemFolders {
  bfoDesktop, bfoDesktopExpanded, bfoPrograms, bfoControlPanel, bfoPrinters, bfoPersonal, bfoFavorites, bfoStartup,
  bfoRecent, bfoSendto, bfoRecycleBin, bfoStartMenu, bfoDesktopDirectory, bfoMyComputer, bfoNetwork,
  bfoNetworkNeighborhood, bfoInternet, bfoFonts, bfoTemplates, bfoCommonStartMenu, bfoCommonPrograms,
  bfoCommonStartup, bfoCommonDesktopDirectory, bfoAppData, bfoPrintHood, bfoAltStartup, bfoCommonAltstartup,
  bfoCommonFavorites, bfoInternetChache, bfoCookies, bfoHistory, bfoProfile, bfoConnections, bfoCommonMusic,
  bfoCommonPictures, bfoCommonVideos, bfoCDBurnArea, bfpProfiles
};

using TSDCBrowseDlgSelectionChangeEvent =
    std::function<void(TObject* Sender, HWND DialogHandle, const String& Path, const TItemIdList* Item)>;
using TSDCBrowseDlgEditValidateEvent = std::function<void(TObject* Sender, const String& Path, bool& Cancel)>;

class TSDCBrowseDlg : public TSDCCustomComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSDCBrowseDlg(TComponent* AOwner) : TSDCCustomComponent(AOwner) {}
  // A handler may free the component while its dialogs are open: each
  // closes as if cancelled and calls nothing of it again.
  ~TSDCBrowseDlg() override;

  const String& CaptionTitle() const { return FCaptionTitle; }
  void SetCaptionTitle(const String& Value) { FCaptionTitle = Value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  TSDCSystemFolders StartFolder() const { return FStartFolder; }
  void SetStartFolder(TSDCSystemFolders Value) { FStartFolder = Value; }
  TSDCBrowseDlgOptions Options() const { return FOptions; }
  void SetOptions(TSDCBrowseDlgOptions Value) { FOptions = Value; }
  // The folder selected when the dialog opens; the chosen one afterwards.
  // While the dialog is open a new value is selected there.
  const String& SelectedFolder() const { return FSelectedFolder; }
  void SetSelectedFolder(const String& Value);
  TSDCDlgPosition Position() const { return FPosition; }
  void SetPosition(TSDCDlgPosition Value) { FPosition = Value; }
  TSDCDlgPosRel RelatePos() const { return FRelatePos; }
  void SetRelatePos(TSDCDlgPosRel Value) { FRelatePos = Value; }
  // The dialog's status line; shown at once while it is open.
  const String& StatusText() const { return FStatusText; }
  void SetStatusText(const String& Value);
  // The open dialog's window, else null (also once a handler freed it).
  HWND DialogHandle() const;
  // The chosen item's name.
  const String& DisplayName() const { return FDisplayName; }

  TNotifyEvent OnInit;
  TSDCBrowseDlgSelectionChangeEvent OnSelectionChanged;
  TSDCBrowseDlgEditValidateEvent OnValidate;

  // ExecuteFor the owner, or the main form without one.
  bool Execute();
  // Shows the dialog modally; true when a folder was chosen, which
  // SelectedFolder then holds (empty for an item outside the file system).
  bool ExecuteFor(TControl* Owner);

protected:
  void DoInit();
  void DoSelectionChanged(const String& Path, const TItemIdList* Item);
  void DoValidate(const String& Path, bool& Cancel);

private:
  int BrowseCallback(unsigned Msg, LPARAM Param);
  void SendToDialog(unsigned Msg, WPARAM WParam, LPARAM LParam) const;
  void InitDialog();
  void SelectionChanged(const TItemIdList* Item);
  unsigned BrowseFlags() const;

  String FCaptionTitle;
  String FCaption;
  TSDCSystemFolders FStartFolder = bfoDesktopExpanded;
  TSDCBrowseDlgOptions FOptions{doReturnFileSysDirs, doShowPath};
  String FSelectedFolder;
  TSDCDlgPosition FPosition = bpCenter;
  TSDCDlgPosRel FRelatePos = brActiveWindow;
  String FStatusText;
  // The dialog the component steers, held through its form: a handler may
  // free the form while the dialog is open, and the link then reads null.
  TWeakRef<TWinControl> FDialog;
  // The dialog of each run in progress, innermost last (none until it
  // starts): a handler may run the dialog again while it is open, the outer
  // one is steered again once the inner one closes, and every open dialog
  // closes when the component goes.
  std::vector<TWeakRef<TWinControl>> FRunDialogs;
  String FDisplayName;
};

namespace SDCBrowseDlg {

// The item's path, trimmed; empty for an item outside the file system.
String PathFromIDList(const TItemIdList* Item);

}  // namespace SDCBrowseDlg
