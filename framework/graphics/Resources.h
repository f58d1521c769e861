#pragma once
// The program's own resources: named pictures (bitmaps, JPEG pictures, icons
// and cursors) compiled into the program, looked up by name and type as the
// classic resource calls do. The pictures are drawn by our own code the first
// time they are asked for, or embedded as bytes.

#include <functional>
#include <vector>

#include "framework/core/Streams.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GraphicsLayer.h"

VORNAXIS_EXCEPTION(EResNotFound, Exception)

constexpr const char* RT_BITMAP = "BITMAP";
constexpr const char* RT_RCDATA = "RCDATA";
constexpr const char* RT_CURSOR = "CURSOR";
constexpr const char* RT_ICON = "ICON";
constexpr const char* RT_JPEG = "JPEG";

// Adds a resource; Make gives its bytes when first asked for. Names and types
// are compared without case; a later registration replaces an earlier one.
void RegisterResource(const String& Name, const String& Type, std::function<String()> Make);
bool ResourceExists(const String& Name, const String& Type);
// Raises EResNotFound "Resource %s not found".
String ResourceBytes(const String& Name, const String& Type);

// The bytes of a resource as a read-only stream; writing raises EStreamError
// "Can't write to a read-only resource stream".
class TResourceStream : public TCustomMemoryStream {
public:
  TResourceStream(const String& Name, const String& Type);
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
};

// A named bitmap resource into Bitmap; raises EResNotFound.
void LoadBitmapResource(TBitmap& Bitmap, const String& Name);

// A colour of a picture and the colour it is to be shown in; To may name a
// system colour, which is taken as the active scheme shows it.
struct TColorMap {
  TColor From;
  TColor To;
};
// A named bitmap resource (a 16-colour picture, typically) with every pixel
// of a From colour shown in its To colour, the first entry naming it
// winning; other colours stay. The result is 24-bit. Raises EResNotFound.
void LoadMappedBitmapResource(TBitmap& Bitmap, const String& Name, const std::vector<TColorMap>& Map);

// A named cursor resource: its picture (clFuchsia where transparent) and hot
// spot; false when there is none of that name.
bool LoadCursorResource(const String& Name, TBitmap& Image, TPoint& HotSpot);
// The bytes of a cursor resource, for RegisterResource.
String CursorResourceBytes(const TBitmap& Image, const TPoint& HotSpot);

// The stock icons, each at 32 x 32 and 16 x 16.
constexpr int IDI_APPLICATION = 32512, IDI_HAND = 32513, IDI_QUESTION = 32514, IDI_EXCLAMATION = 32515,
              IDI_ASTERISK = 32516, IDI_WINLOGO = 32517, IDI_SHIELD = 32518;
constexpr int IDI_ERROR = IDI_HAND, IDI_WARNING = IDI_EXCLAMATION, IDI_INFORMATION = IDI_ASTERISK;
// Raises EResNotFound for an unknown id.
void LoadStockIcon(TIcon& Icon, int Id);
