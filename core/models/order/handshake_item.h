#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// A disputed item of an iFood order. The line whose product external code
// equals uniqueId names it on screen.
struct HandshakeItem {
  std::optional<std::string> id;
  std::optional<std::string> itemId;
  std::optional<std::string> uniqueId;
  std::optional<std::int64_t> amountCents;  // tolerant: numbers or numeric texts
  std::optional<std::int64_t> quantity;
  std::optional<std::string> reason;  // "ITEM_NOT_DELIVERED", "WRONG_ITEM", …

  static HandshakeItem fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
