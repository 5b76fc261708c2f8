#pragma once
// The conference of one courier shift: deliveries by outcome, what was
// collected and how, distance and time on route.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/utc_time.h"

namespace pdv {

// One amount to collect at a delivery. `type` is how it is collected
// ("cash", "card_machine", "paid_online", "awaiting_online").
struct ShiftCollect {
  std::string type;
  std::int64_t cents = 0;
  std::optional<std::string> kind;  // payment kind for a card machine
  std::optional<std::string> name;  // payment method's name

  static ShiftCollect fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

// One delivery of the shift.
struct ShiftSummaryItem {
  std::string orderNumber;
  std::string status;
  std::optional<UtcTime> resolvedAt;
  std::optional<std::string> neighborhood;
  std::vector<ShiftCollect> collect;

  static ShiftSummaryItem fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

// Card-machine total of one payment kind.
struct CardMachineAmount {
  std::int64_t cents = 0;
  std::string kind;

  static CardMachineAmount fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

// Total of one other payment method, by name.
struct OtherAmount {
  std::int64_t cents = 0;
  std::string name;

  static OtherAmount fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

struct ShiftSummary {
  std::string storeId;
  UtcTime startedAt;
  std::optional<UtcTime> endedAt;
  std::int64_t delivered = 0;
  std::int64_t failed = 0;
  std::int64_t canceled = 0;
  std::int64_t cashCents = 0;
  std::vector<CardMachineAmount> cardMachine;
  std::int64_t cardMachineCents = 0;
  std::int64_t paidOnlineCents = 0;
  std::int64_t awaitingOnlineCents = 0;
  std::vector<OtherAmount> other;
  std::int64_t freightCents = 0;
  std::optional<std::int64_t> payoutCents;
  bool settled = false;
  std::int64_t kmM = 0;
  std::int64_t onRouteS = 0;
  std::vector<ShiftSummaryItem> items;

  // The shift's own values sit in the nested "shift" object; its id and start
  // are reported as "shift.id" and "shift.started_at".
  static ShiftSummary fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
