#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

namespace pdv {

// A product the customer orders often, in the customer summary.
struct CustomerTopProduct {
  std::string key;
  // Empty when missing or not a text.
  std::string name;
  // How many of the customer's orders hold the product.
  std::int64_t orders = 0;

  // Strict: JsonFormatError "customer summary: <key>".
  static CustomerTopProduct fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  friend bool operator==(const CustomerTopProduct&, const CustomerTopProduct&) = default;
};

}  // namespace pdv
