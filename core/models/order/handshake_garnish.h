#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// A disputed add-on of an iFood order item. Named on screen by the line whose
// product external code equals parentUniqueId, else id.
struct HandshakeGarnish {
  std::optional<std::string> id;
  std::optional<std::string> itemId;
  std::optional<std::string> parentUniqueId;
  std::optional<std::int64_t> amountCents;  // tolerant: numbers or numeric texts
  std::optional<std::int64_t> quantity;
  std::optional<std::string> reason;

  static HandshakeGarnish fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
