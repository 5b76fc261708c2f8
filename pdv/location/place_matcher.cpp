#include "pdv/location/place_matcher.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/utils/diacritics.h"

namespace pdv {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kAbbreviations{{
    {"jd", "jardim"},
    {"jrd", "jardim"},
    {"pq", "parque"},
    {"vl", "vila"},
    {"vla", "vila"},
    {"cj", "conjunto"},
    {"cnj", "conjunto"},
    {"cond", "condominio"},
    {"res", "residencial"},
    {"resid", "residencial"},
    {"st", "santo"},
    {"sto", "santo"},
    {"sta", "santa"},
    {"av", "avenida"},
    {"pres", "presidente"},
    {"prof", "professor"},
    {"dr", "doutor"},
}};

constexpr std::array<std::string_view, 6> kStopWords{"de", "do", "da", "dos", "das", "e"};

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string_view expand(std::string_view word) {
  for (const auto& [abbreviation, full] : kAbbreviations) {
    if (word == abbreviation) {
      return full;
    }
  }
  return word;
}

bool isStopWord(std::string_view word) {
  return std::find(kStopWords.begin(), kStopWords.end(), word) != kStopWords.end();
}

std::vector<std::string_view> bigrams(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    out.push_back(text.substr(i, 2));
  }
  return out;
}

PlaceMatch pick(std::vector<std::string> names, PlaceMatchConfidence single) {
  PlaceMatch out;
  if (names.size() == 1) {
    out.confidence = single;
    out.name = names.front();
  } else {
    out.confidence = PlaceMatchConfidence::ambiguous;
  }
  out.candidates = std::move(names);
  return out;
}

}  // namespace

std::string_view placeMatchConfidenceName(PlaceMatchConfidence confidence) {
  switch (confidence) {
    case PlaceMatchConfidence::exact:
      return "exact";
    case PlaceMatchConfidence::likely:
      return "likely";
    case PlaceMatchConfidence::ambiguous:
      return "ambiguous";
    case PlaceMatchConfidence::none:
      break;
  }
  return "none";
}

std::string PlaceMatcher::canonical(std::string_view name) {
  std::string folded = removeDiacritics(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  std::string out;
  std::size_t i = 0;
  while (i < folded.size()) {
    if (!isWordChar(folded[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < folded.size() && isWordChar(folded[j])) {
      ++j;
    }
    const std::string_view word = expand(std::string_view(folded).substr(i, j - i));
    if (!isStopWord(word)) {
      if (!out.empty()) {
        out.push_back(' ');
      }
      out.append(word);
    }
    i = j;
  }
  return out;
}

double PlaceMatcher::similarity(std::string_view a, std::string_view b) {
  const auto first = bigrams(a);
  auto second = bigrams(b);
  if (first.empty() || second.empty()) {
    return a == b ? 1.0 : 0.0;
  }
  const std::size_t total = first.size() + second.size();
  std::size_t shared = 0;
  for (const auto& bigram : first) {
    const auto it = std::find(second.begin(), second.end(), bigram);
    if (it != second.end()) {
      second.erase(it);
      ++shared;
    }
  }
  return 2.0 * static_cast<double>(shared) / static_cast<double>(total);
}

PlaceMatch PlaceMatcher::match(std::string_view name, const std::vector<std::string>& candidates) {
  const std::string wanted = canonical(name);
  std::vector<std::string> forms;
  forms.reserve(candidates.size());
  for (const auto& candidate : candidates) {
    forms.push_back(canonical(candidate));
  }

  std::vector<std::string> equal;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (forms[i] == wanted) {
      equal.push_back(candidates[i]);
    }
  }
  if (!equal.empty()) {
    return pick(std::move(equal), PlaceMatchConfidence::exact);
  }

  std::vector<double> scores;
  scores.reserve(candidates.size());
  double best = 0.0;
  for (const auto& form : forms) {
    scores.push_back(similarity(wanted, form));
    best = std::max(best, scores.back());
  }
  if (best < kMinimumSimilarity) {
    return PlaceMatch{};
  }
  std::vector<std::string> close;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (scores[i] >= best - kTieMargin) {
      close.push_back(candidates[i]);
    }
  }
  return pick(std::move(close), PlaceMatchConfidence::likely);
}

}  // namespace pdv
