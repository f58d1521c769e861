#pragma once
// The pictures the launcher's windows show that are not the user's: the
// toolbar images, the stand-ins for a missing mod logo or showroom preview,
// and the program's icon. They are files of our own in the program's data
// folder (ProgramFiles.h; DataFolder, ending with "/", reads them from
// another folder). A missing or damaged file leaves the picture empty and
// answers false: the windows then show no picture, and nothing else breaks.

#include "ProgramFiles.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/ImgList.h"

// The toolbar images, 16 x 16: the actions, buttons and alerts name them by
// their index in this order.
inline constexpr int ToolBarImageCount = 20;

// Fills Normal and Disabled (emptied first) with the toolbar images in their
// normal and disabled look; false when either could not be read (both stay
// empty then).
bool LoadToolBarImages(TCustomImageList& Normal, TCustomImageList& Disabled,
                       const String& DataFolder = ProgramDataFolder());
// The web update window's pictures: the step images, 24 x 24 (0 marks a
// step that failed, 1 a finished one), and the download animation's frames.
inline constexpr int UpdateStatusImageCount = 2;
inline constexpr int UpdateStatusImageSize = 24;
inline constexpr int UpdateAnimationFrameCount = 6;
inline constexpr int UpdateAnimationFrameWidth = 30;
inline constexpr int UpdateAnimationFrameHeight = 169;

// Fills Status and Animation (emptied first) with those pictures; false when
// either could not be read (both stay empty then).
bool LoadWebUpdateImages(TCustomImageList& Status, TCustomImageList& Animation,
                         const String& DataFolder = ProgramDataFolder());
// The picture shown in place of a mod without a logo (shown unstretched).
bool LoadNoModLogo(TPicture& Picture, const String& DataFolder = ProgramDataFolder());
// The picture shown in place of a showroom without a preview (shown
// unstretched).
bool LoadNoShowroomPreview(TPicture& Picture, const String& DataFolder = ProgramDataFolder());
// The program's icon, at 16, 32, 48 and 64 pixels (tray, about box).
bool LoadProgramIcon(TIcon& Icon, const String& DataFolder = ProgramDataFolder());
