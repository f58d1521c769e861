#pragma once
// The desktop's clipboard as the components see it: which kinds of data it
// holds and its text.

#include "framework/controls/ControlsLayer.h"
#include "framework/core/SysUtils.h"

constexpr unsigned CF_TEXT = 1;
constexpr unsigned CF_BITMAP = 2;
constexpr unsigned CF_OEMTEXT = 7;
constexpr unsigned CF_DIB = 8;
constexpr unsigned CF_UNICODETEXT = 13;

class TClipboard {
public:
  // True when the clipboard holds data of that kind: any text for the text
  // formats, an image for the bitmap formats; false for any other format.
  bool HasFormat(unsigned Format) const;
  String AsText() const;
  void SetAsText(const String& Value);
  void Clear();
};

TClipboard* Clipboard();
