#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// major.minor.patch with an optional pre-release text ("3.21.0-rc9").
struct Semver {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::optional<std::string> preRelease;
};

// The version, or nothing when the text is malformed. One leading lower-case
// "v" is dropped; build metadata ("+…") is not recognised.
std::optional<Semver> parseSemver(std::string_view text);

// True only when `candidate` is strictly newer than `current`. Pre-release
// texts compare in plain byte order (rc9 > rc10); a release is newer than
// its own pre-release. Malformed input on either side gives false.
bool isNewerVersion(std::string_view candidate, std::string_view current);

}  // namespace pdv
