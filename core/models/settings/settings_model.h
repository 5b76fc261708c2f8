#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/clock.h"
#include "core/models/json/iso_date_time.h"
#include "core/models/settings/auto_accept_table_order_settings.h"
#include "core/models/settings/order_filter_settings.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The terminal's local order-handling preferences (kept under the preference
// "app_settings"). Every field but id has a value for a missing key; the two
// blocks and updatedAt may be absent, and an absent block means the same as
// its default block (see the effective* accessors). updatedAt is written the
// way it is held, not forced to UTC.
struct SettingsModel {
  static constexpr std::string_view kId = "settings";

  std::string id{kId};
  bool autoAcceptOrders = true;
  bool autoAcceptPrintOrder = true;
  bool autoAcceptPrintProduction = true;
  std::optional<AutoAcceptTableOrderSettings> autoAcceptTableOrders;
  std::vector<std::string> autoAcceptHoldPaymentIds;
  std::vector<std::string> autoAcceptHoldCategoryIds;
  bool additionPrintOrder = false;
  bool additionPrintProduction = true;
  std::optional<OrderFilterSettings> filterSettings;
  std::optional<IsoDateTime> updatedAt;

  // The default document with both blocks present; updatedAt = now (device
  // clock, UTC).
  static SettingsModel defaults(UtcTime now = deviceNowUtc());
  static SettingsModel defaults(const Clock& deviceClock) {
    return defaults(std::chrono::floor<std::chrono::microseconds>(deviceClock.nowUtc()));
  }

  static SettingsModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  AutoAcceptTableOrderSettings effectiveAutoAcceptTableOrders() const {
    return autoAcceptTableOrders.value_or(AutoAcceptTableOrderSettings{});
  }
  OrderFilterSettings effectiveFilterSettings() const {
    return filterSettings.value_or(OrderFilterSettings{});
  }

  // Every given value replaces its field; nothing given keeps it, so a block
  // or updatedAt cannot be removed this way. id is always taken over.
  struct Changes {
    std::optional<bool> autoAcceptOrders = std::nullopt;
    std::optional<bool> autoAcceptPrintOrder = std::nullopt;
    std::optional<bool> autoAcceptPrintProduction = std::nullopt;
    std::optional<AutoAcceptTableOrderSettings> autoAcceptTableOrders = std::nullopt;
    std::optional<std::vector<std::string>> autoAcceptHoldPaymentIds = std::nullopt;
    std::optional<std::vector<std::string>> autoAcceptHoldCategoryIds = std::nullopt;
    std::optional<bool> additionPrintOrder = std::nullopt;
    std::optional<bool> additionPrintProduction = std::nullopt;
    std::optional<OrderFilterSettings> filterSettings = std::nullopt;
    std::optional<IsoDateTime> updatedAt = std::nullopt;
  };
  SettingsModel copyWith(Changes changes) const;
};

}  // namespace pdv
