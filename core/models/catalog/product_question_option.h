/*
 * One selectable answer of a product question; built in code, it starts active at position 0.
 */
#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

namespace pdv {

struct ProductQuestionOption {
  std::string id;
  std::string label;
  std::int64_t position = 0;
  bool isActive = true;

  static ProductQuestionOption fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
