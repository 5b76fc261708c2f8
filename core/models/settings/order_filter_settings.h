#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

namespace pdv {

// The orders board's display filter: which sales channels and order types
// are shown, whether finished orders are hidden, and the hour the store's
// operating day begins.
struct OrderFilterSettings {
  bool enabled = false;  // when false every order passes
  bool pdv = true;
  bool ecommerce = true;  // sales channel "site"
  bool ifood = true;
  bool queranaFood = true;
  bool food99 = true;
  bool balcony = true;  // pick-up orders follow this switch too
  bool delivery = true;
  bool table = true;
  bool command = true;
  bool hideCompleted = false;
  std::int64_t dayStartHour = 0;  // not range-checked

  static OrderFilterSettings fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  struct Changes {
    std::optional<bool> enabled = std::nullopt;
    std::optional<bool> pdv = std::nullopt;
    std::optional<bool> ecommerce = std::nullopt;
    std::optional<bool> ifood = std::nullopt;
    std::optional<bool> queranaFood = std::nullopt;
    std::optional<bool> food99 = std::nullopt;
    std::optional<bool> balcony = std::nullopt;
    std::optional<bool> delivery = std::nullopt;
    std::optional<bool> table = std::nullopt;
    std::optional<bool> command = std::nullopt;
    std::optional<bool> hideCompleted = std::nullopt;
    std::optional<std::int64_t> dayStartHour = std::nullopt;
  };
  OrderFilterSettings copyWith(const Changes& changes) const;
};

}  // namespace pdv
