/*
 * Checks how a place name typed in one spelling is matched to a list of known places. Names are
 * first reduced to a canonical form; equal forms decide the match at once, and otherwise a
 * similarity over pairs of letters picks the nearest candidates. The tests take these steps in
 * that order, so a failure in a later test is best read after the earlier ones.
 */
#include "pdv/location/place_matcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pdv {
namespace place_matcher_test {
namespace {

using Confidence = PlaceMatchConfidence;

// Punctuation separates words, so "Vl/Vla" gives two words that are both spelled out. A name made
// up of connectors alone comes out empty.
TEST(PlaceMatcher, CanonicalFormSpellsOutAbbreviationsAndDropsAccentsAndConnectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"Jd. das Flôres", "jardim flores"},
      {"JRD  São João", "jardim sao joao"},
      {"Pq. Res. Sta. Maria", "parque residencial santa maria"},
      {"Vl/Vla Nova", "vila vila nova"},
      {"Cj. Hab. Pres. Dutra", "conjunto hab presidente dutra"},
      {"Cnj cond resid", "conjunto condominio residencial"},
      {"St. Amaro e Sto André", "santo amaro santo andre"},
      {"Av. Prof. Dr. Arnaldo", "avenida professor doutor arnaldo"},
      {"Vila dos Remédios", "vila remedios"},
      {"  Jardim   Ângela—2 gleba ", "jardim angela 2 gleba"},
      {"Straßburg", "stra burg"},  // no decomposition: the letter separates words
      {"JD", "jardim"},            // abbreviations are matched after lower-casing
      {"jdim", "jdim"},            // only whole words are abbreviations
      {"De Do Da", ""},
      {"", ""},
  };
  for (const auto& [name, canonical] : cases) {
    EXPECT_EQ(PlaceMatcher::canonical(name), canonical) << name;
  }
}

// The value is twice the shared pairs over the pairs of both texts. "vila mariana" has 11 pairs
// and "vila maria" 9, all shared: 18 / 20 = 0.9. Texts too short for a pair score 1 when equal and
// 0 otherwise. Both orders are tried because the measure must be symmetric.
TEST(PlaceMatcher, SimilarityIsTheDiceCoefficientOverBigramsWithRepetitions) {
  struct Case {
    const char* a;
    const char* b;
    double similarity;
  };
  const Case cases[] = {
      {"vila mariana", "vila maria", 0.9},
      {"aaaa", "aa", 2.0 * 1 / 4},  // "aa" ×3 against "aa" ×1: one shared
      {"abab", "baba", 2.0 * 2 / 6},
      {"a", "a", 1.0},
      {"a", "ab", 0.0},
      {"", "", 1.0},
      {"", "x", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(PlaceMatcher::similarity(c.a, c.b), c.similarity) << c.a << " / " << c.b;
    EXPECT_DOUBLE_EQ(PlaceMatcher::similarity(c.b, c.a), c.similarity) << c.b << " / " << c.a;
  }
}

TEST(PlaceMatcher, MatchesByCanonicalFormThenBySimilarity) {
  struct Case {
    const char* what;
    const char* name;
    std::vector<std::string> candidates;
    Confidence confidence;
    std::vector<std::string> expected;
  };
  // The threshold lies between two of these cases: "Jardim Paulista" shares 9 of 14 and 14 pairs,
  // 18 / 28 = 0.64, and is refused; "Centro" and "Cento" share 3 of 5 and 4, 6 / 9 = 0.67, and
  // match. Close rivals come back in the order of the list, not of their scores: "Vila Marina"
  // (0.857) stands before "Vila Maria" (0.90).
  const std::vector<Case> cases{
      {"abbreviation, accent and connector",
       "Jd. das Flôres",
       {"Centro", "Jardim das Flores"},
       Confidence::exact,
       {"Jardim das Flores"}},
      {"two places with one canonical form",
       "Vila Nova",
       {"Vila Nova", "Centro", "Vl. Nova"},
       Confidence::ambiguous,
       {"Vila Nova", "Vl. Nova"}},
      {"best similarity 0.64 is too far",
       "Jardim Paulista",
       {"Parque Paulista"},
       Confidence::none,
       {}},
      {"0.90 and 0.857 are within 0.05",
       "Vila Mariana",
       {"Vila Marina", "Moema", "Vila Maria"},
       Confidence::ambiguous,
       {"Vila Marina", "Vila Maria"}},
      {"0.917 and 0.833 are not",
       "Santa Cecília",
       {"Santa Cicília", "Santa Cecílio"},
       Confidence::likely,
       {"Santa Cecílio"}},
      {"a typo just above the threshold",
       "Centro",
       {"Cento", "Moema"},
       Confidence::likely,
       {"Cento"}},
      {"one character against longer names", "A", {"Ab", "Abc"}, Confidence::none, {}},
      {"one character with its own place", "a", {"Ab", "Á"}, Confidence::exact, {"Á"}},
      {"no places", "Centro", {}, Confidence::none, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PlaceMatch match = PlaceMatcher::match(c.name, c.candidates);
    EXPECT_EQ(placeMatchConfidenceName(match.confidence), placeMatchConfidenceName(c.confidence));
    EXPECT_EQ(match.candidates, c.expected);
    // An ambiguous match offers candidates but no name, leaving the choice to the caller. The test
    // also keeps front() from being called on the empty list of a case without a match.
    const bool named = c.confidence == Confidence::exact || c.confidence == Confidence::likely;
    EXPECT_EQ(match.name, named ? std::optional<std::string>(c.expected.front()) : std::nullopt);
  }
}

}  // namespace
}  // namespace place_matcher_test
}  // namespace pdv
