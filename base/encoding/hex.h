#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace pdv {

// Value of one hexadecimal digit of either case, -1 for anything else.
int hexDigitValue(char c);

// Lower-case hexadecimal, two digits per byte.
std::string toHex(ByteView bytes);

// Accepts either case; nothing on an odd length or a non-hex character.
std::optional<Bytes> fromHex(std::string_view text);

}  // namespace pdv
