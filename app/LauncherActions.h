#pragma once
// The small commands of the launcher: the help documents, rFactor's
// configuration tool, the root folder, the telemetry tool, the log writer
// and the tray icon (the data module's operations in LauncherActions.cpp),
// with the screen-free parts here.

#include "framework/core/SysUtils.h"

// A file below the rFactor root, spelt as it exists on disk (trees copied
// from Windows mix letter cases). RelativePath uses "/".
String RFactorRootFile(const String& Root, const String& RelativePath);

// What a help action opens below the rFactor root, and what it says when the
// document is missing.
struct TRFactorDocument {
  const char* RelativePath;
  const char* MissingInstruction;
  // How the missing document's message names it.
  const char* Description;
  String MissingContent() const;
};

extern const TRFactorDocument RFactorReadme;
extern const TRFactorDocument RFactorManual;
extern const TRFactorDocument RFactorFirewallGuide;
