#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// The table of a table order, as it was when the operator picked it.
struct OrderTable {
  std::string id;           // "table_id" (older rows: "store_table_id")
  std::int64_t number = 0;  // "number" (older rows: "table_number")
  std::optional<std::string> observation;

  static OrderTable fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
