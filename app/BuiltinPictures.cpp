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
  try {
    Graphic.LoadFromFile(file);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A strip of exactly ToolBarImageCount toolbar images.
bool LoadToolBarStrip(TBitmap& Strip, const String& DataFolder, const String& Name) {
  return LoadDataFile(Strip, DataFolder, Name) && Strip.Width() == ToolBarImageCount * ToolBarImageSize &&
         Strip.Height() == ToolBarImageSize;
}

bool LoadStandIn(TPicture& Picture, const String& DataFolder, const String& Name) {
  TBitmap bitmap;
  const bool loaded = LoadDataFile(bitmap, DataFolder, Name);
  Picture.SetGraphic(loaded ? &bitmap : nullptr);
  return loaded;
}

}  // namespace

bool LoadToolBarImages(TCustomImageList& Normal, TCustomImageList& Disabled, const String& DataFolder) {
  for (TCustomImageList* list : {&Normal, &Disabled}) {
    list->Clear();
    list->SetWidth(ToolBarImageSize);
    list->SetHeight(ToolBarImageSize);
  }
  TBitmap normal, disabled;
  if (!LoadToolBarStrip(normal, DataFolder, "toolbar_normal.bmp") ||
      !LoadToolBarStrip(disabled, DataFolder, "toolbar_disabled.bmp"))
    return false;
  // The strips keep their transparent parts in the key colour.
  Normal.AddMasked(&normal, clFuchsia);
  Disabled.AddMasked(&disabled, clFuchsia);
  return true;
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
  Icon.Assign(&empty);
  return false;
}
