/*
 * Parses version texts into three numbers and an optional pre-release, then orders two of them.
 * Parsing is strict and reports failure as an empty result, which the comparison turns into "not
 * newer".
 */
#include "pdv/update/version_compare.h"

#include <limits>
#include <tuple>

namespace pdv {

namespace {

std::optional<std::uint64_t> parseNumber(std::string_view piece) {
  if (piece.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char c : piece) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, because unsigned overflow would wrap silently.
    // 18446744073709551615 still passes; the same number ending in 6 is rejected.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<Semver> parseSemver(std::string_view text) {
  if (text.starts_with('v')) {
    text.remove_prefix(1);
  }
  Semver version;
  std::string_view core = text;
  // Only the first dash splits, so "1.2.3-rc-1" has the pre-release "rc-1".
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    core = text.substr(0, dash);
    version.preRelease = std::string(text.substr(dash + 1));
  }
  std::uint64_t* const fields[] = {&version.major, &version.minor, &version.patch};
  std::size_t index = 0;
  while (true) {
    const auto dot = core.find('.');
    const std::string_view piece = core.substr(0, dot);
    if (index == 3) {
      return std::nullopt;
    }
    const auto number = parseNumber(piece);
    if (!number) {
      return std::nullopt;
    }
    *fields[index++] = *number;
    if (dot == std::string_view::npos) {
      break;
    }
    // After a trailing dot the rest is empty, and parseNumber rejects it on the next pass.
    core.remove_prefix(dot + 1);
  }
  if (index != 3) {
    return std::nullopt;
  }
  return version;
}

bool isNewerVersion(std::string_view candidate, std::string_view current) {
  const auto a = parseSemver(candidate);
  const auto b = parseSemver(current);
  if (!a || !b) {
    return false;
  }
  // The tuples hold references and compare major first, then minor, then patch: 3.10.0 is above
  // 3.9.9.
  const auto numbers = [](const Semver& v) { return std::tie(v.major, v.minor, v.patch); };
  if (numbers(*a) != numbers(*b)) {
    return numbers(*a) > numbers(*b);
  }
  // With equal numbers, a candidate without a pre-release is newer only if the current version has
  // one.
  if (!a->preRelease) {
    return b->preRelease.has_value();
  }
  if (!b->preRelease) {
    return false;
  }
  // Byte order, as unsigned characters.
  return std::string_view(*a->preRelease).compare(*b->preRelease) > 0;
}

}  // namespace pdv
