#pragma once
// A question asked when the product is sold.

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "core/models/catalog/product_question_option.h"

namespace pdv {

struct ProductQuestion {
  std::string id;
  std::string name;
  bool required = false;
  std::vector<ProductQuestionOption> options;
  std::int64_t position = 0;
  bool isActive = true;

  static ProductQuestion fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
