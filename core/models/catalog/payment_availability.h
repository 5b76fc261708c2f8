#pragma once
// One store's use of a payment method.

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/payment_discount.h"
#include "core/models/catalog/payment_fee.h"
#include "core/models/catalog/payment_pix.h"

namespace pdv {

struct PaymentAvailability {
  std::string id;
  std::string storeId;
  // Channels on whose orders the discount applies (SalesChannel wire texts).
  std::vector<std::string> salesChannels;
  std::vector<std::string> methods;
  bool isActive = false;
  // Fees and the method lists only use entries with false.
  bool online = false;
  std::optional<PaymentPix> pix;
  std::optional<PaymentFee> fee;
  std::optional<PaymentDiscount> discount;

  static PaymentAvailability fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
