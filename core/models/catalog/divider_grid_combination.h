#pragma once
// A grid variation whose products may fill the parts of a divided item.

#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace pdv {

struct DividerGridCombination {
  std::string id;
  std::optional<std::string> gridId;
  std::optional<std::string> variationId;

  static DividerGridCombination fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // A combination missing either id is ignored.
  bool counts() const { return gridId.has_value() && variationId.has_value(); }
};

}  // namespace pdv
