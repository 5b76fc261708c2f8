#pragma once
// A rate for one product or category; the target is told by which id is set.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

struct CampaignItem {
  std::string id;
  std::string kind;
  std::optional<std::string> categoryId;
  std::optional<std::string> productId;
  std::optional<std::string> comboId;
  std::int64_t discountBps = 0;

  static CampaignItem fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
