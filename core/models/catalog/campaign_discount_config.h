#pragma once
// The rates of a campaign. A missing item list stays missing (not empty).

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/campaign_item.h"

namespace pdv {

struct CampaignDiscountConfig {
  std::string kind;
  std::optional<std::int64_t> fullDiscountBps;
  std::optional<std::vector<CampaignItem>> items;

  static CampaignDiscountConfig fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
