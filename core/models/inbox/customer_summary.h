#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/inbox/customer_recent_order.h"
#include "core/models/inbox/customer_top_product.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The store's history with one customer, shown beside a conversation.
// Unlike the inbox records its reader is strict.
struct CustomerSummary {
  std::int64_t ordersCount = 0;
  std::int64_t canceledCount = 0;
  std::optional<std::int64_t> averageTicketCents;
  std::optional<UtcTime> firstOrderAt;
  std::optional<UtcTime> lastOrderAt;
  std::vector<CustomerRecentOrder> recentOrders;
  std::vector<CustomerTopProduct> topProducts;

  // Fails with JsonFormatError "customer summary: <key>" for the first
  // required value that is missing or does not fit, nested ones included.
  static CustomerSummary fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  friend bool operator==(const CustomerSummary&, const CustomerSummary&) = default;
};

}  // namespace pdv
