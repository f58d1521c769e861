#pragma once
// Converting a picture file (a mod's TGA logo, a showroom's preview) into
// another format, fitted to the control that will show it.

#include <optional>

#include "framework/graphics/FreeImageService.h"

enum class TImageConversion { icConverted, icUnreadableSource, icInvalidDestination, icNotSaved };

// The size a picture is brought to, the filter that does it, and whether a
// picture with transparency is laid over black (so that it needs no alpha).
struct TImageFit {
  int Width = 0;
  int Height = 0;
  TFreeImageFilter Filter = TFreeImageFilter::fiBicubic;
  bool OverBlack = false;
};

// The format a destination's extension asks for (".bmp", ".PNG", ".jpeg",
// ".tga"...); fifUnknown for one no conversion writes.
TFreeImageFormat FreeImageFormatOfDestination(const String& FileName);

// Reads Source in whatever format its content has, fits it (keeping its size
// without a fit) and saves it to Destination in the format its extension
// names, replacing the file, with the format's SaveFlags (the JPEG quality).
TImageConversion ConvertPictureFile(const String& Source, const String& Destination,
                                    const std::optional<TImageFit>& Fit, int SaveFlags);
