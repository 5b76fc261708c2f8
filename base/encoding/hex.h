#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace pdv {

// Lower-case hexadecimal, two digits per byte.
std::string toHex(ByteView bytes);

// Accepts either case; nothing on an odd length or a non-hex character.
std::optional<Bytes> fromHex(std::string_view text);

}  // namespace pdv
