#pragma once
// A campaign the repositories count as current whenever a test runs:
// campaigns are judged on the device clock, so its window spans a century.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/campaign_model.h"

namespace pdv::test {

inline CampaignModel currentCampaign(std::string tenantId, std::string storeId,
                                     std::optional<std::int64_t> fullDiscountBps,
                                     std::vector<CampaignItem> items = {}) {
  CampaignModel c;
  c.id = "camp";
  c.tenantId = std::move(tenantId);
  c.isActive = true;
  c.startAt = UtcTime(std::chrono::sys_days(std::chrono::year(2000) / 1 / 1));
  c.endAt = UtcTime(std::chrono::sys_days(std::chrono::year(2100) / 1 / 1));
  c.recurrence.tz = "America/Sao_Paulo";
  CampaignAvailability row;
  row.id = "row-" + storeId;
  row.storeId = std::move(storeId);
  row.isActive = true;
  c.availabilities = {row};
  c.discount.fullDiscountBps = fullDiscountBps;
  if (!items.empty()) {
    c.discount.items = std::move(items);
  }
  return c;
}

}  // namespace pdv::test
