#pragma once
// A table of named colours: forty fixed colours and thirty system colours,
// each with its display name.

#include "framework/graphics/Graphics.h"

struct TColorData {
  TColor Color;
  const char* Name;
};

constexpr int ColorNameCount = 70;
extern const TColorData ColorNames[ColorNameCount];
