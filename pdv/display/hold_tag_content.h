#pragma once
// What the tag of an arriving order says about why it waits for the
// operator: the online payment first, then the automatic acceptance holds.

#include <optional>
#include <string>

#include "core/models/order/order_model.h"
#include "core/models/settings/settings_model.h"
#include "core/theme/app_palette.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct HoldTagContent {
  enum class Kind { payment, holds };
  Kind kind;
  std::string text;
  Argb color;
  std::string iconName;

  bool operator==(const HoldTagContent&) const = default;

  // None while nothing holds the order, and while the settings are loading
  // (`settings` none) unless a payment is awaited.
  static std::optional<HoldTagContent> of(const OrderModel& order, UtcTime now,
                                          const std::optional<SettingsModel>& settings);
  // Whether the tag's text counts down: an online payment with an expiry is
  // awaited.
  static bool needsClock(const OrderModel& order);
};

}  // namespace pdv
