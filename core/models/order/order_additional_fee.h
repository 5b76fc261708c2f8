#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// One itemised iFood additional fee; carried only, the block's total counts.
struct OrderAdditionalFee {
  std::optional<std::string> id;
  std::optional<std::string> type;
  std::optional<std::string> description;
  std::optional<std::int64_t> amountCents;

  static OrderAdditionalFee fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
