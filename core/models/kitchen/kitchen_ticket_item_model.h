#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// One line of a kitchen ticket: an order line to produce.
struct KitchenTicketItemModel {
  std::string id;
  std::string orderItemId;
  std::string productId;
  std::string productName;
  std::optional<std::string> categoryId;
  std::int64_t quantity = 0;
  std::string unit = "UN";
  std::int64_t prepMinutes = 0;
  std::int64_t startOffsetSeconds = 0;

  static KitchenTicketItemModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
