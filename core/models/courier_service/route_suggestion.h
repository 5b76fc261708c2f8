#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace pdv {

struct SuggestedRoute {
  std::string courierId;
  std::vector<std::string> orderIds;
  std::int64_t plannedM = 0;
  std::int64_t plannedS = 0;
  std::int64_t leavesInS = 0;  // seconds until the courier should leave

  static SuggestedRoute fromJson(const boost::json::object& json);
  boost::json::object describe() const;

  bool operator==(const SuggestedRoute&) const = default;
};

// An order the suggestion left out, and why.
struct SkippedOrder {
  std::string orderId;
  std::string reason;

  static SkippedOrder fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

// The server's route suggestions; unreadable entries are left out.
struct RouteSuggestion {
  std::vector<SuggestedRoute> routes;
  std::vector<SkippedOrder> skipped;

  static RouteSuggestion fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
