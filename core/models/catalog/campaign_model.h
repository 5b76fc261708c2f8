#pragma once
// A price promotion of the tenant (resource "campaigns"). Whether it applies
// now is judged on the device clock, not the server-corrected one.

#include <boost/json/object.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/campaign_availability.h"
#include "core/models/catalog/campaign_discount_config.h"
#include "core/models/catalog/campaign_recurrence.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct CampaignModel {
  std::string id;
  std::string tenantId;
  std::string name;
  UtcTime startAt;
  UtcTime endAt;
  CampaignRecurrence recurrence;
  std::vector<std::string> storeIds;
  std::vector<std::string> availabilityIds;
  std::vector<CampaignAvailability> availabilities;
  CampaignDiscountConfig discount;
  bool isActive = false;
  // The server's view; the terminal decides with isCurrentlyActive.
  bool isCurrent = false;
  bool stacksWithPaymentDiscount = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static CampaignModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Whether the campaign applies at `now` (a device-clock instant): switched on,
  // inside [startAt, endAt], and on an allowed weekday and inside the daily
  // window of its own zone. A zone the database does not know makes the
  // campaign not current (logged once per campaign id) instead of failing the
  // whole list.
  bool isCurrentlyActive(UtcTime now) const;
  bool isCurrentlyActive() const { return isCurrentlyActive(deviceNowUtc()); }

  bool isAvailableForStore(std::string_view storeId) const;
  // Rate of the first item naming the product / category; nothing otherwise.
  std::optional<std::int64_t> getProductDiscountBps(std::string_view productId) const;
  std::optional<std::int64_t> getCategoryDiscountBps(std::string_view categoryId) const;
};

}  // namespace pdv
