#pragma once
// Picture files of every kind the FreeImage library reads, and saving in the
// kinds it writes: detecting a file's kind from its content, loading,
// rescaling, compositing over a background colour, saving, and moving
// pictures to and from TBitmap. Every failure is answered as one (no image,
// false), never raised.

#include <cstdint>
#include <memory>

#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GraphicsLayer.h"

// The library's picture formats, by its numbers.
enum class TFreeImageFormat : int {
  fifUnknown = -1, fifBMP = 0, fifICO = 1, fifJPEG = 2, fifPCD = 9, fifPNG = 13, fifTARGA = 17, fifTIFF = 18,
  fifDDS = 24, fifGIF = 25
};

// Rescaling filters, by the library's numbers.
enum class TFreeImageFilter { fiBox, fiBicubic, fiBilinear, fiBSpline, fiCatmullRom, fiLanczos3 };

// Save flags: the JPEG quality is the flag value itself (1 to 100).
constexpr int JPEG_DEFAULT = 0;

// The library set up for one piece of work (its plug-ins, the local ones
// only) and let go again when the object goes.
class TFreeImageSession {
public:
  TFreeImageSession();
  ~TFreeImageSession();
  TFreeImageSession(const TFreeImageSession&) = delete;
  TFreeImageSession& operator=(const TFreeImageSession&) = delete;
};

struct FIBITMAP;

// One picture held by the library.
class TFreeImage {
public:
  ~TFreeImage();
  TFreeImage(const TFreeImage&) = delete;
  TFreeImage& operator=(const TFreeImage&) = delete;

  // The kind of picture the file holds, from its content; fifUnknown for a
  // file the library cannot read or that does not exist.
  static TFreeImageFormat FileType(const String& FileName);
  // The most pixel memory a picture read from a file may claim: a photograph
  // of well over a hundred million pixels. Whatever a file claims is checked
  // against it before any pixel memory is taken, so that a damaged header
  // claiming gigabytes is refused like any damaged file.
  static constexpr std::uint64_t MaxPictureBytes = 512ull * 1024 * 1024;
  // Null when the file gives no picture: damaged, of a format whose size
  // cannot be read before its pixels, or claiming more than MaxPictureBytes.
  static std::unique_ptr<TFreeImage> Load(TFreeImageFormat Format, const String& FileName, int Flags = 0);
  // The bitmap's picture (32 bits for a 32-bit bitmap, else 24); null for
  // an empty bitmap.
  static std::unique_ptr<TFreeImage> FromBitmap(TBitmap& Bitmap);

  int Width() const;
  int Height() const;
  int BitsPerPixel() const;

  // A copy of the given size; null when it cannot be made.
  std::unique_ptr<TFreeImage> Rescale(int AWidth, int AHeight, TFreeImageFilter Filter) const;
  // A 32-bit picture laid over a background (the file's own background
  // colour when asked and the file has one, else Background): 24 bits;
  // null for pictures without transparency and on failure.
  std::unique_ptr<TFreeImage> Composite(bool UseFileBackground, TColor Background) const;
  // Writes the picture in the format to the file, replacing it whole (never
  // half-written). A picture whose depth the format cannot hold is saved in
  // one it can (24 bits, else 256 colours). False when the library cannot
  // write the format (PCD, DDS) or the file cannot be written.
  bool Save(TFreeImageFormat Format, const String& FileName, int Flags = 0) const;
  // The picture into the bitmap: pf32bit when it has 32 bits, else pf24bit.
  void AssignTo(TBitmap& Bitmap) const;

private:
  explicit TFreeImage(FIBITMAP* Image) : FImage(Image) {}
  static std::unique_ptr<TFreeImage> Wrap(FIBITMAP* Image);
  FIBITMAP* FImage;
};
