#pragma once
// The launch steps that run after the player file and config.ini, and only
// for a mod with a settings file: the showroom put into the vehicles folder,
// the controller profile copied into the player profile, the AI settings
// written into the mod's career file, and the UI overlay file put in place
// or removed.

#include "app/LaunchSequence.h"

// True for a name that stays in the folder it is joined to: not empty, not
// "." or "..", without "/", "\" or control characters.
bool IsPlainFileName(const String& Name);

// Reads the MAS file that the vehicles folder's VView.SCN names (raising the
// framework's file error when it cannot be read), then, when the settings
// name a showroom whose record holds both its files, removes that MAS file
// from the target folder and copies the showroom's SCN file over VView.SCN
// and its MAS file beside it. A showroom whose files are missing loses its
// setting. Names that are not plain file names skip the step.
void ReplaceShowroom(const TLaunch& Launch);
// Copies the settings' controller profile into the player profile's folder
// as "Controller.ini"; a missing profile loses its setting.
void CopyControllerProfile(const TLaunch& Launch);
// The AiRealism and SinglePlayerAIStrength lines of the mod's career file in
// the player profile's folder, when that file exists.
void RewriteCareerFile(const TLaunch& Launch);
// Puts the overlay file that hides the UI menu bar into the mod's options
// folder, or removes it, as the settings say.
void UpdateOverlay(const TLaunch& Launch);

// The career file's rewrites: AI aggression as a fraction with four
// decimals and a point whatever the locale, AI strength as it is.
std::vector<TLineRewrite> CareerFileRewrites(const TModSettings& Settings);
