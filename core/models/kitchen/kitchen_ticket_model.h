#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/kitchen/kitchen_ticket_item_model.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The production ticket of one round of an order. Timing targets, times and
// user names are carried as received; nothing here computes with them.
struct KitchenTicketModel {
  std::string id;
  std::string tenantId;
  std::string storeId;
  std::string orderId;
  std::int64_t round = 1;
  std::string status = "queued";  // free text
  std::int64_t cookTargetSeconds = 0;
  std::int64_t warnAtSeconds = 0;
  std::int64_t lateAtSeconds = 0;
  UtcTime queuedAt;
  std::optional<UtcTime> startedAt;
  std::optional<UtcTime> readyAt;
  std::optional<UtcTime> canceledAt;
  std::optional<std::string> startedByUserName;
  std::optional<std::string> readyByUserName;
  UtcTime updatedAt;
  std::vector<KitchenTicketItemModel> items;

  static KitchenTicketModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
