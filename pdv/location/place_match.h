#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdv {

enum class PlaceMatchConfidence { exact, likely, ambiguous, none };

std::string_view placeMatchConfidenceName(PlaceMatchConfidence confidence);

// Which of a fee's delivery places a typed neighbourhood means. `name` is
// the first candidate when the confidence is exact or likely.
struct PlaceMatch {
  PlaceMatchConfidence confidence = PlaceMatchConfidence::none;
  std::vector<std::string> candidates;
  std::optional<std::string> name;
};

}  // namespace pdv
