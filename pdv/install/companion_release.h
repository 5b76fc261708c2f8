#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pdv {

// A release feed that could not be read (the server answered `status`) or
// names no archive (no status).
class ReleaseFeedError : public std::runtime_error {
 public:
  explicit ReleaseFeedError(const std::string& what, std::optional<unsigned> status = std::nullopt)
      : std::runtime_error(what), status_(status) {}
  std::optional<unsigned> status() const { return status_; }

 private:
  std::optional<unsigned> status_;
};

// The release a companion program's feed (an appcast document) names in
// its first enclosure element.
struct PrintClientRelease {
  std::string url;
  std::optional<std::string> sha256;  // lower-case hexadecimal
  std::optional<std::string> version;

  friend bool operator==(const PrintClientRelease&, const PrintClientRelease&) = default;

  // The first "<enclosure" tag's url, sha256 and version attributes (names
  // matched without regard to case, with or without "sparkle:"). Throws
  // ReleaseFeedError quoting the feed address and the start of the feed
  // when there is no enclosure or its url is missing or empty.
  static PrintClientRelease parse(std::string_view text, std::string_view feedAddress);
};

}  // namespace pdv
