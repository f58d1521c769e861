/*
 * Keeps one process-wide map from upper-cased "TYPE/NAME" keys to makers of resource bytes. The
 * map is filled by RegisterResource and, on the first lookup, by the program's own pictures. Each
 * maker runs at most once per registration, under one recursive lock, and its bytes are cached in
 * the entry. The loaders all build on ResourceBytes: bitmaps through a read-only stream, mapped
 * bitmaps by recolouring pixels after loading, and cursors as two 32-bit hot-spot values followed
 * by the bitmap; stock icons are painted instead.
 */
#include "framework/graphics/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "framework/graphics/internal/GraphicsQt.h"
#include "framework/graphics/ResourcePictures.h"

namespace {

struct TEntry {
  std::function<String()> Make;
  bool Made = false;
  String Bytes;
};

struct TRegistry {
  // Recursive because Find runs AddBuiltIns, whose RegisterProgramPictures calls RegisterResource,
  // which takes this lock again on the same thread.
  std::recursive_mutex Lock;
  std::map<String, TEntry> Entries;
  bool BuiltInsAdded = false;
  bool AddingBuiltIns = false;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// Type comes first and both parts are upper-cased, so ("Logo", "bitmap") and ("LOGO", "Bitmap")
// both give "BITMAP/LOGO".
String KeyOf(const String& name, const String& type) { return UpperCase(type) + "/" + UpperCase(name); }

// The program's own pictures join the registry when a resource is first
// asked for; registrations made before then are kept.
void AddBuiltIns(TRegistry& registry) {
  if (registry.BuiltInsAdded) return;
  // Set before registering, so a lookup made from inside RegisterProgramPictures does not start it
  // again.
  registry.BuiltInsAdded = true;
  registry.AddingBuiltIns = true;
  RegisterProgramPictures();
  registry.AddingBuiltIns = false;
}

TEntry* Find(const String& name, const String& type) {
  TRegistry& registry = Registry();
  AddBuiltIns(registry);
  const auto found = registry.Entries.find(KeyOf(name, type));
  return found == registry.Entries.end() ? nullptr : &found->second;
}

}  // namespace

void RegisterResource(const String& Name, const String& Type, std::function<String()> Make) {
  TRegistry& registry = Registry();
  std::lock_guard guard(registry.Lock);
  const String key = KeyOf(Name, Type);
  // While the built-ins are added, a key already present is left alone, so registrations made
  // earlier win. Otherwise the new maker replaces the entry and Made is reset so it runs.
  if (registry.AddingBuiltIns && registry.Entries.count(key)) return;
  registry.Entries[key] = TEntry{std::move(Make), false, {}};
}

bool ResourceExists(const String& Name, const String& Type) {
  std::lock_guard guard(Registry().Lock);
  return Find(Name, Type) != nullptr;
}

String ResourceBytes(const String& Name, const String& Type) {
  std::lock_guard guard(Registry().Lock);
  TEntry* entry = Find(Name, Type);
  if (!entry) throw EResNotFound(Format("Resource %s not found", {Name}));
  // If Make throws, Made stays false and the next call tries again; the caller always gets a copy
  // of the cached bytes.
  if (!entry->Made) {
    entry->Bytes = entry->Make();
    entry->Made = true;
  }
  return entry->Bytes;
}

TResourceStream::TResourceStream(const String& Name, const String& Type) { FData = ResourceBytes(Name, Type); }

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
  throw EStreamError("Can't write to a read-only resource stream");
}

void LoadBitmapResource(TBitmap& Bitmap, const String& Name) {
  TResourceStream stream(Name, RT_BITMAP);
  Bitmap.LoadFromStream(&stream);
}

void TBitmap::LoadFromResourceName(const String& Name) { LoadBitmapResource(*this, Name); }

void LoadMappedBitmapResource(TBitmap& Bitmap, const String& Name, const std::vector<TColorMap>& Map) {
  LoadBitmapResource(Bitmap, Name);
  // At 24 bits each pixel is three bytes in blue, green, red order, which is the layout the loop
  // below walks.
  Bitmap.SetPixelFormat(pf24bit);
  for (int y = 0; y < Bitmap.Height(); ++y) {
    std::uint8_t* pixel = Bitmap.ScanLine(y);
    for (int x = 0; x < Bitmap.Width(); ++x, pixel += 3) {
      const TColor colour = RGB(pixel[2], pixel[1], pixel[0]);
      // From goes through ColorToRGB so system colours compare by their current value; the search
      // is linear for each pixel, and the first match wins.
      const auto entry = std::find_if(Map.begin(), Map.end(), [&](const TColorMap& m) { return ColorToRGB(m.From) == colour; });
      if (entry == Map.end()) continue;
      const TColor shown = ColorToRGB(entry->To);
      pixel[0] = static_cast<std::uint8_t>(GetBValue(shown));
      pixel[1] = static_cast<std::uint8_t>(GetGValue(shown));
      pixel[2] = static_cast<std::uint8_t>(GetRValue(shown));
    }
  }
}

String CursorResourceBytes(const TBitmap& Image, const TPoint& HotSpot) {
  TMemoryStream stream;
  // The layout is X then Y as int32, then the bitmap; LoadCursorResource reads them back in that
  // order.
  stream.WriteValue<std::int32_t>(HotSpot.X);
  stream.WriteValue<std::int32_t>(HotSpot.Y);
  Image.SaveToStream(&stream);
  return String(stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

bool LoadCursorResource(const String& Name, TBitmap& Image, TPoint& HotSpot) {
  // Checked first so a missing cursor gives false instead of EResNotFound.
  if (!ResourceExists(Name, RT_CURSOR)) return false;
  TResourceStream stream(Name, RT_CURSOR);
  HotSpot.X = stream.ReadValue<std::int32_t>();
  HotSpot.Y = stream.ReadValue<std::int32_t>();
  Image.LoadFromStream(&stream);
  return true;
}

void LoadStockIcon(TIcon& Icon, int Id) {
  std::vector<QImage> images;
  for (int size : {32, 16}) {
    TBitmap picture;
    // The 32-pixel picture is painted first, so an unknown id throws before any image is kept.
    // Fuchsia pixels become transparent.
    if (!PaintStockIcon(picture, Id, size)) throw EResNotFound(Format("Resource %d not found", {Id}));
    images.push_back(TransparentImage(BitmapImage(picture), clFuchsia));
  }
  SetIconImages(Icon, images);
}
