#pragma once
// A tenant-wide payment method (server resource "payments"). Only the
// repositories narrow `availabilities` to one store, and they do it on a copy.

#include <boost/json/object.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/catalog/payment_availability.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct PaymentModel {
  std::string id;
  std::string tenantId;
  std::optional<std::string> name;
  std::optional<std::string> internalCode;
  // PaymentType wire text, kept as received.
  std::string kind;
  bool issueInvoice = false;
  bool isActive = false;
  std::vector<std::string> storeIds;
  std::vector<std::string> availabilityIds;
  std::vector<PaymentAvailability> availabilities;
  UtcTime createdAt;
  UtcTime updatedAt;

  static PaymentModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // The trimmed name, else a Portuguese label of the kind.
  std::string displayName() const;
  PaymentType paymentType() const;

  // Methods by id; on a repeated id the later method wins.
  static std::map<std::string, PaymentModel, std::less<>> paymentsById(
      const std::vector<PaymentModel>& methods);
};

}  // namespace pdv
