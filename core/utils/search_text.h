#pragma once
// Text folding for local searches: lower-casing of any script and removal
// of accents ("João" -> "joao"). Invalid UTF-8 is folded byte by byte
// (ASCII letters only) instead of being refused.

#include <string>
#include <string_view>

#include "core/utils/diacritics.h"

namespace pdv {

std::string lowerText(std::string_view text);

}  // namespace pdv
