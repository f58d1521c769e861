// The action handlers of help and tools, the log writer and the tray icon.

#include "app/LauncherActions.h"

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/ProgramFiles.h"
#include "components/logalert/LaLogFile.h"
#include "components/simfiles/NxApplicationData.h"
#include "components/simfiles/NxRFactorCore.h"
#include "framework/core/DateUtils.h"
#include "framework/core/RFactorPath.h"
#include "framework/core/Shell.h"

// Each help document pairs a path below the rFactor root, written with "/", with the dialog
// instruction and the Description that MissingContent puts into its message when the file is
// absent.
const TRFactorDocument RFactorReadme = {"ReadMe.chm", "rFactor ReadMe", "rFactor ReadMe file"};
const TRFactorDocument RFactorManual = {"Support/rFactorManual.pdf", "rFactor manual", "rFactor manual"};
const TRFactorDocument RFactorFirewallGuide = {"Support/FirewallGuide.pdf", "rFactor firewall guide",
                                               "rFactor firewall guide"};

// For RFactorManual the text begins "The rFactor manual could not be found in the specified root
// path." The String("The ") start lets + join text, since two character pointers cannot be added.
String TRFactorDocument::MissingContent() const {
  return String("The ") + Description +
         " could not be found in the specified root path.\n"
         "Please check that the root path is correct in preferences and that the file exists.";
}

// AppendTrailingSlash puts a delimiter between a root without one and the relative path;
// ResolveRFactorPath then matches the spelling found on disk.
String RFactorRootFile(const String& Root, const String& RelativePath) {
  return ResolveRFactorPath(TNxApplicationData::AppendTrailingSlash(Root) + RelativePath);
}

// ---------------------------------------------------------------------------
// The log

void TDMod::WriteLog(int Kind, const String& Category, const String& Message) {
  // Only kind 0 is written; any other kind is dropped without a trace. Each entry carries the
  // current date and time as text.
  if (Kind != 0) return;
  try {
    LogFileMain->Add(DateTimeToStr(Now()), Category, Message);
  } catch (const Exception&) {
    // A log file that cannot be written (a full disk) stops no work: the
    // entry stays in the log and reaches the file with the next one that can.
  }
}

// ---------------------------------------------------------------------------
// Help documents

void TDMod::ShowErrorDialog(const String& Instruction, const String& Content) {
  // Borrows the main window's general dialog, so FrmMain must exist. The icon goes back to
  // information after Execute because ShowGeneralMessage sets only the instruction and content and
  // relies on that icon.
  TSDCTaskDialog* dialog = FrmMain->DlgTaskGenOK;
  dialog->SetMainIcon(tdiError);
  dialog->SetMainInstruction(Instruction);
  dialog->SetContent(Content);
  dialog->Execute();
  dialog->SetMainIcon(tdiInformation);
}

// Existence is checked just before the shell is asked to open the file; a missing file shows the
// dialog instead.
void TDMod::OpenDocument(const String& FileName, const String& MissingInstruction, const String& MissingContent) {
  if (FileExists(FileName))
    ShellOpen(FileName);
  else
    ShowErrorDialog(MissingInstruction, MissingContent);
}

// The root is read from RFCore at each call, so a root changed in preferences applies to the next
// help action.
void TDMod::OpenRFactorDocument(const TRFactorDocument& Document) {
  OpenDocument(RFactorRootFile(RFCore->RootPath(), Document.RelativePath), Document.MissingInstruction,
               Document.MissingContent());
}

void TDMod::ActHelpTopicsExecute(TObject*) {
  OpenDocument(HelpDocumentFile(), "Help File Missing",
               "The help file cannot be located.\nReinstalling the application may resolve this.");
}

void TDMod::ActHelpRFReadmeExecute(TObject*) { OpenRFactorDocument(RFactorReadme); }

void TDMod::ActHelpRFManualExecute(TObject*) { OpenRFactorDocument(RFactorManual); }

void TDMod::ActHelpFWallGuideExecute(TObject*) { OpenRFactorDocument(RFactorFirewallGuide); }

// ---------------------------------------------------------------------------
// Tools

void TDMod::ActRFConfigExecute(TObject*) {
  // The tool starts with the root as its working folder and as the process's current folder; the
  // current folder is then set back to the executable's folder, and each change is logged under
  // LAUNCH_RFCONFIG.
  const String root = TNxApplicationData::AppendTrailingSlash(RFCore->RootPath());
  const String tool = RFactorRootFile(root, "rF Config.exe");
  if (!FileExists(tool)) {
    ShowErrorDialog("rFactor Config",
                    "The rFactor config tool could not be found in the specified root path.\n"
                    "Please check that the root path is correct in preferences.");
    return;
  }
  WriteLog(0, "LAUNCH_RFCONFIG", "Change working dir: " + root);
  SetCurrentDir(root);
  WriteLog(0, "LAUNCH_RFCONFIG", "Launching rFactor configuration tool: " + tool);
  ShellOpen(tool, "", root);
  WriteLog(0, "LAUNCH_RFCONFIG", "Change working dir: " + ExecutableFolder());
  SetCurrentDir(ExecutableFolder());
}

void TDMod::ActRFBrowseDirExecute(TObject*) {
  // An empty root becomes the delimiter alone: the file system's root opens.
  const String root = TNxApplicationData::AppendTrailingSlash(RFCore->RootPath());
  // A root that is not an existing folder opens nothing and shows no message.
  if (!DirectoryExists(root)) return;
  WriteLog(0, "BROWSE_DIR", "Browsing rFactor root dir: " + root);
  ShellOpen(root);
}

void TDMod::ActFileLaunchTelemetryExecute(TObject*) {
  // Without the telemetry tool this does nothing; otherwise it makes the same current-folder
  // switch as the config tool, using the tool's own folder.
  if (!TelemetryToolExists()) return;
  const String folder = ExtractFilePath(TelemetryTool);
  SetCurrentDir(folder);
  ShellOpen(TelemetryTool, "", folder);
  SetCurrentDir(ExecutableFolder());
}

// ---------------------------------------------------------------------------
// The tray icon

void TDMod::TrayIconMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  // The right button's menu is opened by the tray icon itself.
  if (Button != TMouseButton::mbLeft || !MinimiseWhenLaunching) return;
  // Restore comes before BringToFront so a minimised application is shown before it is raised.
  Application->Restore();
  Application->BringToFront();
}
