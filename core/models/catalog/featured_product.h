#pragma once
// A featured mark of a product in one store; carried only.

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

namespace pdv {

struct FeaturedProduct {
  std::string id;
  std::string productId;
  std::string storeId;
  std::int64_t position = 0;

  static FeaturedProduct fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
