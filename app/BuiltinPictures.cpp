/*
 * Loads fixed-name image files from a data folder into image lists, pictures and the icon.
 * LoadDataFile reads a file and turns a read failure into false, LoadStrip adds a size check, and
 * LoadImageStrip cuts a checked strip into a list. Each public loader either fills its targets or
 * leaves them empty and answers false.
 */
#include "BuiltinPictures.h"

#include <exception>

#include "framework/core/FileSystem.h"

namespace {

constexpr int ToolBarImageSize = 16;

// Reads DataFolder + Name into Graphic; false when the file is missing or
// not a picture of Graphic's kind.
bool LoadDataFile(TGraphic& Graphic, const String& DataFolder, const String& Name) {
  const String file = DataFolder + Name;
  if (!FileExists(file)) return false;
  // A file that exists but cannot be read as Graphic's kind throws; any std::exception is caught
  // and answers false.
  try {
    Graphic.LoadFromFile(file);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A strip of exactly Count images of Width x Height.
bool LoadStrip(TBitmap& Strip, const String& DataFolder, const String& Name, int Count, int Width, int Height) {
  // Example: the toolbar strip must be 20 x 16 = 320 wide and 16 high, and the download animation
  // 6 x 30 = 180 wide and 169 high.
  return LoadDataFile(Strip, DataFolder, Name) && Strip.Width() == Count * Width && Strip.Height() == Height;
}

// Empties List and sizes it for images of Width x Height.
void ResetImageList(TCustomImageList& List, int Width, int Height) {
  List.Clear();
  List.SetWidth(Width);
  List.SetHeight(Height);
}

// Fills List (emptied first) with the strip's images; the strips keep their
// transparent parts in the key colour.
bool LoadImageStrip(TCustomImageList& List, const String& DataFolder, const String& Name, int Count, int Width,
                    int Height) {
  ResetImageList(List, Width, Height);
  TBitmap strip;
  if (!LoadStrip(strip, DataFolder, Name, Count, Width, Height)) return false;
  // AddMasked cuts the strip at the list's width, so the list must be sized by ResetImageList
  // before this.
  List.AddMasked(&strip, clFuchsia);
  return true;
}

bool LoadStandIn(TPicture& Picture, const String& DataFolder, const String& Name) {
  TBitmap bitmap;
  const bool loaded = LoadDataFile(bitmap, DataFolder, Name);
  // On failure the picture is set to no graphic, so an earlier picture does not linger.
  Picture.SetGraphic(loaded ? &bitmap : nullptr);
  return loaded;
}

}  // namespace

bool LoadToolBarImages(TCustomImageList& Normal, TCustomImageList& Disabled, const String& DataFolder) {
  // The disabled strip is read only when the normal one loaded; on any failure both lists are
  // emptied, even one that did load.
  if (LoadImageStrip(Normal, DataFolder, "toolbar_normal.bmp", ToolBarImageCount, ToolBarImageSize, ToolBarImageSize) &&
      LoadImageStrip(Disabled, DataFolder, "toolbar_disabled.bmp", ToolBarImageCount, ToolBarImageSize,
                     ToolBarImageSize))
    return true;
  ResetImageList(Normal, ToolBarImageSize, ToolBarImageSize);
  ResetImageList(Disabled, ToolBarImageSize, ToolBarImageSize);
  return false;
}

bool LoadWebUpdateImages(TCustomImageList& Status, TCustomImageList& Animation, const String& DataFolder) {
  if (LoadImageStrip(Status, DataFolder, "update_status.bmp", UpdateStatusImageCount, UpdateStatusImageSize,
                     UpdateStatusImageSize) &&
      LoadImageStrip(Animation, DataFolder, "update_download.bmp", UpdateAnimationFrameCount,
                     UpdateAnimationFrameWidth, UpdateAnimationFrameHeight))
    return true;
  ResetImageList(Status, UpdateStatusImageSize, UpdateStatusImageSize);
  ResetImageList(Animation, UpdateAnimationFrameWidth, UpdateAnimationFrameHeight);
  return false;
}

bool LoadNoModLogo(TPicture& Picture, const String& DataFolder) {
  return LoadStandIn(Picture, DataFolder, "no_mod_logo.bmp");
}

bool LoadNoShowroomPreview(TPicture& Picture, const String& DataFolder) {
  return LoadStandIn(Picture, DataFolder, "no_showroom_preview.bmp");
}

bool LoadProgramIcon(TIcon& Icon, const String& DataFolder) {
  if (LoadDataFile(Icon, DataFolder, "vornaxis.ico")) return true;
  TIcon empty;
  // Assigning an empty icon clears whatever Icon held before.
  Icon.Assign(&empty);
  return false;
}
