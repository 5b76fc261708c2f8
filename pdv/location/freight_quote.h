#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace pdv {

// The server's price and delivery time of a fee at one point.
struct FreightQuote {
  std::int64_t priceCents = 0;
  std::optional<std::string> locationId;  // absent: the fee's standard price
  std::optional<std::int64_t> timeMin;
  std::optional<std::int64_t> timeMax;
  std::optional<std::int64_t> distanceM;
  std::optional<std::string> distanceSource;

  // A "time" that is not an object reads as one without times.
  static FreightQuote fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

struct FreightQuoted {
  FreightQuote quote;
};
// The point lies outside every zone of the fee.
struct FreightNotCovered {};
struct FreightQuoteFailed {};

using FreightQuoteOutcome = std::variant<FreightQuoted, FreightNotCovered, FreightQuoteFailed>;

}  // namespace pdv
