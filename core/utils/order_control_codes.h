#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdv {

// The control numbers a search text asks for: "#12, #34" gives 12 and 34.
// Pieces are split at commas, stripped of every "#", trimmed and lower-cased;
// duplicates and empty pieces are dropped, first occurrence order kept.
// Nothing when the trimmed text does not start with "#" (the caller then
// searches by other fields); an empty list for "#" or "#,,".
std::optional<std::vector<std::string>> orderControlCodes(std::string_view text);

}  // namespace pdv
