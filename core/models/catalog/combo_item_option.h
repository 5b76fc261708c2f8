#pragma once
// A product (or one variation, by its id) allowed in a combo slot.

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

namespace pdv {

struct ComboItemOption {
  std::string id;
  std::string productId;
  std::int64_t position = 0;
  // Surcharge per unit placed in the slot with this option.
  std::int64_t extraPriceCents = 0;

  static ComboItemOption fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
