#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace pdv {

// The registered customer as taken for the order.
struct OrderCustomer {
  std::string id;  // "customer_id"
  std::string name;
  std::optional<std::string> phone;
  std::optional<std::string> document;

  static OrderCustomer fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
