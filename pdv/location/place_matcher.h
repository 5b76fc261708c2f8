#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdv/location/place_match.h"

namespace pdv {

// Matches a typed neighbourhood against named delivery places. Operators
// type abbreviations ("Jd.", "Vl."), leave out accents and connecting words,
// so names are compared in a canonical form first and by bigram similarity
// second. Only an exact match is acted on without asking.
class PlaceMatcher {
 public:
  static PlaceMatch match(std::string_view name, const std::vector<std::string>& candidates);

  // Lower-case ASCII words without accents, with the usual abbreviations
  // spelled out and the connecting words dropped ("Jd. das Flôres" →
  // "jardim flores").
  static std::string canonical(std::string_view name);
  // Dice coefficient over the character bigrams (with repetitions) of two
  // canonical texts; texts too short for a bigram are 1 when equal, else 0.
  static double similarity(std::string_view a, std::string_view b);

  static constexpr double kMinimumSimilarity = 0.65;
  static constexpr double kTieMargin = 0.05;
};

}  // namespace pdv
