#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// A counter-proposal the store may send in an iFood dispute: an amount up to
// maxAmountCents ("REFUND", "BENEFIT") or extra minutes ("ADDITIONAL_TIME").
struct HandshakeAlternative {
  std::optional<std::string> id;
  std::optional<std::string> alternativeId;  // sent back with the answer
  std::optional<std::string> type;
  std::optional<std::int64_t> maxAmountCents;  // tolerant; also the refund shown on accepting
  std::optional<std::vector<std::int64_t>> allowedMinutes;
  std::optional<std::vector<std::string>> allowedReasons;

  static HandshakeAlternative fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
