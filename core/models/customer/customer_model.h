#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/customer/customer_address.h"
#include "core/utils/utc_time.h"

namespace pdv {

// A customer of the store (resource "customers"); changed in place by the
// code that edits and saves it.
struct CustomerModel {
  std::string id;
  std::string tenantId;
  std::string storeId;
  std::string salesChannel;  // raw wire text
  std::string name;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> document;  // tax document number
  std::optional<std::string> externalCode;
  std::optional<std::string> whatsappLid;
  std::optional<std::string> facebookId;
  std::optional<std::string> googleId;
  std::vector<CustomerAddress> addresses;
  bool isActive = true;
  UtcTime createdAt;
  UtcTime updatedAt;

  static CustomerModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
