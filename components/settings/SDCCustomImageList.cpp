/*
 * Registers the abstract image list's class info, keeps its default save pixel format, and
 * converts save pixel formats to stream format codes and to item header flag bits and back.
 */
#include "components/settings/SDCCustomImageList.h"

#include <utility>

#include "components/settings/SDCStreamRoutines.h"
#include "framework/core/TypInfo.h"

const TMetaClass* TSDCCustomImageList::StaticClass() {
  static const TMetaClass Class = DeclareClass<TSDCCustomImageList, TSDCCustomContainer>();
  return &Class;
}

void TSDCCustomImageList::SetDefaultPixelFormat(TSDCSavePixelFormat Value) {
  // A change is reported only when ChangeField answers true, so setting the value the list already
  // holds stays silent.
  if (ChangeField(FDefaultPixelFormat, Value)) Change();
}

void TSDCCustomImageList::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TSDCCustomImageList*>(Source);
  // The format is copied only when one object's class derives from the other's, in either
  // direction, and never from the list itself; the base assignment runs in every case.
  if (source && source != this && (IsInstanceOfMyClass(source) || source->IsInstanceOfMyClass(this)))
    FDefaultPixelFormat = source->FDefaultPixelFormat;
  TSDCCustomContainer::AssignFrom(Source);
}

namespace SDCCustomImageList {

bool LoadBitmapFromLibrary(const String&, const String&, TBitmap*) { return false; }

int PixelFormatCode(TSDCSavePixelFormat Format) {
  switch (Format) {
    case spfMono: return SDCStreamRoutines::bcOneBit;
    case spf4bit: return SDCStreamRoutines::bcFourBits;
    case spf8bit: return SDCStreamRoutines::bcEightBits;
    case spf16bit: return SDCStreamRoutines::bcSixteenBits;
    // spfDefault, and any value not listed, falls back to the bitmap's own stream form.
    default: return SDCStreamRoutines::bcOwnStream;
  }
}

namespace {

constexpr std::pair<std::uint8_t, TSDCSavePixelFormat> PixelFormatBits[] = {
    {16, spfMono}, {32, spf4bit}, {64, spf8bit}, {128, spf16bit}};

}  // namespace

std::uint8_t PixelFormatFlag(TSDCSavePixelFormat Format) {
  for (const auto& [bit, format] : PixelFormatBits)
    if (format == Format) return bit;
  return 0;
}

TSDCSavePixelFormat PixelFormatFromFlags(std::uint8_t Flags) {
  // The first table bit present wins, so flags 48 (16 and 32) give spfMono; flags holding none of
  // the four bits, such as 0 or 15, give spfDefault.
  for (const auto& [bit, format] : PixelFormatBits)
    if (Flags & bit) return format;
  return spfDefault;
}

}  // namespace SDCCustomImageList
