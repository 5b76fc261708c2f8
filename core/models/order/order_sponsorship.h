#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// Who pays which part of an iFood benefit.
struct OrderSponsorship {
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::int64_t> amountCents;

  static OrderSponsorship fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
