#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/models/courier_service/courier_enums.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The phone-app account that claimed a pairing.
struct CourierAccount {
  std::string id;
  std::string phone;
  std::optional<std::string> name;

  static CourierAccount fromJson(const boost::json::object& json);
  boost::json::object describe() const;

  bool operator==(const CourierAccount&) const = default;
};

// A request to join the store's couriers from the phone app, by QR code.
struct CourierPairing {
  std::string id;
  std::string storeId;
  CourierPairingStatus status = CourierPairingStatus::unknown;
  std::string qrPayload;  // what the phone scans
  UtcTime expiresAt;
  std::optional<CourierAccount> account;

  static CourierPairing fromJson(const boost::json::object& json);
  boost::json::object describe() const;

  bool operator==(const CourierPairing&) const = default;
};

}  // namespace pdv
