#pragma once
// Whether a campaign is on at one store.

#include <boost/json/object.hpp>
#include <string>
#include <vector>

namespace pdv {

struct CampaignAvailability {
  std::string id;
  std::string storeId;
  // The key is "channels" here; carried, no rule reads it.
  std::vector<std::string> channels;
  bool isActive = false;

  static CampaignAvailability fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
