#pragma once
// The folder browser: a modal chooser of a folder (or, when asked, a file)
// below a root folder. Its caller follows and steers it through a callback:
// it hears when the dialog is ready, when the selection changes and when a
// typed name is no folder, and it sends the dialog's window messages that
// set the status line, the selection and whether OK is enabled (the caption
// by WM_SETTEXT, the place by SetWindowPos). OK follows the selection: with
// BIF_RETURNONLYFSDIRS it is enabled on a folder and disabled on a file,
// otherwise always; the caller, told of the selection afterwards, can still
// switch it. The caller may free the dialog's form (FindControl of the
// window it is handed) from any notice: the dialog then ends as if
// cancelled.
//
// The dialog's form "FolderDialog" holds the labels "Title" and "Status",
// the list "Folders" of the browsed folder's entries ("../" leads up, folders
// end with "/"; a click selects an entry, a double click browses into it),
// the edit "FolderName" and the buttons "NewFolder", "OK" and "Cancel".

#include <functional>
#include <memory>

#include "framework/controls/Controls.h"
#include "framework/controls/ControlsLayer.h"

// What the dialog offers. Every item here is a file-system folder or file,
// and there are no network domains, computers or printers to browse, so the
// flags that limit the choice to those mean nothing here.
constexpr unsigned BIF_RETURNONLYFSDIRS = 0x0001;
constexpr unsigned BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr unsigned BIF_STATUSTEXT = 0x0004;  // the status line
constexpr unsigned BIF_RETURNFSANCESTORS = 0x0008;
constexpr unsigned BIF_EDITBOX = 0x0010;  // a name may be typed
constexpr unsigned BIF_VALIDATE = 0x0020;  // a typed name that is no folder is reported
constexpr unsigned BIF_NEWDIALOGSTYLE = 0x0040;  // with a button that makes a new folder...
constexpr unsigned BIF_NONEWFOLDERBUTTON = 0x0200;  // ...unless this is set
constexpr unsigned BIF_BROWSEFORCOMPUTER = 0x1000;
constexpr unsigned BIF_BROWSEFORPRINTER = 0x2000;
constexpr unsigned BIF_BROWSEINCLUDEFILES = 0x4000;  // files are listed and may be chosen

// What the callback hears: Param is 0, the newly selected item (a const
// TItemIdList*), or the typed text (a const char*); for the last a non-zero
// answer keeps the dialog open, zero closes it without a choice.
constexpr unsigned BFFM_INITIALIZED = 1;
constexpr unsigned BFFM_SELCHANGED = 2;
constexpr unsigned BFFM_VALIDATEFAILEDA = 3;
// What the dialog's window takes. LParam: the status text (a const char*);
// non-zero to enable OK; the folder to select, a path (const char*) when
// WParam is non-zero, else an item (const TItemIdList*). A selection that is
// no folder below the root is ignored.
constexpr unsigned BFFM_SETSTATUSTEXTA = WM_USER + 100;
constexpr unsigned BFFM_ENABLEOK = WM_USER + 101;
constexpr unsigned BFFM_SETSELECTIONA = WM_USER + 102;

// Special folders, by the values callers name them with.
constexpr int CSIDL_DESKTOP = 0x00;  // the top of the tree: the whole file system
constexpr int CSIDL_PERSONAL = 0x05;
constexpr int CSIDL_MYMUSIC = 0x0D;
constexpr int CSIDL_MYVIDEO = 0x0E;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x10;
constexpr int CSIDL_DRIVES = 0x11;
constexpr int CSIDL_FONTS = 0x14;
constexpr int CSIDL_MYPICTURES = 0x27;
constexpr int CSIDL_PROFILE = 0x28;

// An item of the tree: a folder or file by its full path.
struct TItemIdList {
  String Path;
};
using PItemIDList = std::unique_ptr<TItemIdList>;

// The special folder's item; null for a value this system has no folder for
// (or whose folder does not exist).
PItemIDList SHGetSpecialFolderLocation(int Folder);
// The item's path; false, and Path empty, for no item.
bool SHGetPathFromIDList(const TItemIdList* Item, String& Path);

using BFFCALLBACK = std::function<int(HWND Dialog, unsigned Msg, LPARAM Param)>;

struct TBrowseInfo {
  // Null: the whole file system, browsed from the home folder.
  const TItemIdList* Root = nullptr;
  // Set to the chosen item's name ("/" for the top).
  String DisplayName;
  // The text above the tree.
  String Title;
  unsigned Flags = 0;
  BFFCALLBACK Callback;
};

// Shows the dialog modally: the chosen item, or null when the user cancelled
// or a typed name was refused.
PItemIDList SHBrowseForFolder(TBrowseInfo& Info);
