#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// A question of the product as answered for this line.
struct OrderItemQuestion {
  std::optional<std::string> id;
  std::string productQuestionId;
  std::string name;
  bool required = false;
  std::string productQuestionOptionId;
  std::string optionLabel;
  std::int64_t position = 0;

  static OrderItemQuestion fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
