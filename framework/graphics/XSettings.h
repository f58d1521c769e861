#pragma once
// The block of settings a desktop's settings daemon publishes on the X
// server (XSETTINGS): a byte-order byte (0 least significant byte first, 1
// most significant first), three unused bytes, a serial and the number of
// settings; then for each its type (0 an integer, 1 a string, 2 a colour),
// an unused byte, the length of its name, the name padded to four bytes, the
// serial of its last change and its value (four bytes; a length and the text
// padded to four; four 16-bit channels).

#include <optional>
#include <string>

#include "framework/core/SysUtils.h"
#include "framework/graphics/GraphicsLayer.h"

// The integer setting of that name; none when the block holds no integer of
// that name before it ends or turns out malformed.
std::optional<int> XSettingsInteger(const std::string& Block, const String& Name);
