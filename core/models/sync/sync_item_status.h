#pragma once

#include <array>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// Delivery state of an outgoing-queue item. Unlike the shared enumerations
// this one has no fallback: a queue file with a status we do not know must
// not be pushed (or dropped) on a guess, so reading it fails.
class SyncItemStatus {
 public:
  enum Value : std::uint8_t { pending, synced, failed, resolved, discarded };
  static constexpr std::string_view kTypeName = "SyncItemStatus";
  static constexpr std::array<Value, 5> kValues{pending, synced, failed, resolved, discarded};

  constexpr SyncItemStatus(Value value) noexcept : value_(value) {}  // NOLINT: members convert
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  // Exact, case-sensitive; nothing for any other text.
  static std::optional<SyncItemStatus> tryFromWire(std::string_view text);
  // The reader's form: throws ArgumentError listing the accepted texts when
  // the value is missing (nullptr), not a string or not one of them.
  static SyncItemStatus fromJson(const boost::json::value* value);

  std::string_view name() const noexcept;
  std::string_view wire() const noexcept { return name(); }
  // "SyncItemStatus.pending"
  std::string toString() const;

 private:
  Value value_;
};

}  // namespace pdv
