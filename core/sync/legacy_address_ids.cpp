#include "core/sync/legacy_address_ids.h"

#include "base/crypto/uuid.h"

namespace pdv {

namespace {

constexpr UuidBytes kAddressNamespace = {0x42, 0x1a, 0xb6, 0x2f, 0xe4, 0xa4, 0x41, 0x81,
                                         0x8a, 0xb7, 0xe4, 0x2c, 0xd9, 0xb1, 0x99, 0x5c};

void canonicalizeOrder(boost::json::object& order) {
  auto* address = order.if_contains("shipping_address");
  if (!address || !address->is_object()) {
    return;
  }
  auto& shipping = address->get_object();
  const auto* addressId = shipping.if_contains("customer_address_id");
  if (!addressId || !addressId->is_string() || !isLegacyAddressId(addressId->get_string())) {
    return;
  }
  const auto* customer = order.if_contains("customer");
  const boost::json::value* customerId = customer && customer->is_object()
                                             ? customer->get_object().if_contains("customer_id")
                                             : nullptr;
  if (customerId && customerId->is_string()) {
    shipping["customer_address_id"] =
        canonicalAddressId(addressId->get_string(), customerId->get_string());
  } else {
    shipping.erase("customer_address_id");
  }
}

void canonicalizeCustomer(boost::json::object& customer) {
  const auto* id = customer.if_contains("id");
  auto* addresses = customer.if_contains("addresses");
  if (!id || !id->is_string() || !addresses || !addresses->is_array()) {
    return;
  }
  const std::string customerId(id->get_string());
  for (auto& element : addresses->get_array()) {
    if (!element.is_object()) {
      continue;
    }
    auto* addressId = element.get_object().if_contains("id");
    if (addressId && addressId->is_string()) {
      *addressId = canonicalAddressId(addressId->get_string(), customerId);
    }
  }
}

}  // namespace

bool isLegacyAddressId(std::string_view id) {
  return !id.empty() && !parseUuid(id).has_value();
}

std::string canonicalAddressId(std::string_view addressId, std::string_view customerId) {
  if (!isLegacyAddressId(addressId)) {
    return std::string(addressId);
  }
  std::string name(customerId);
  name += ':';
  name += addressId;
  return uuidV5(kAddressNamespace, name);
}

void canonicalizeAddressIds(ResourceType resource, boost::json::object& record) {
  if (resource == ResourceType::orders) {
    canonicalizeOrder(record);
  } else if (resource == ResourceType::customers) {
    canonicalizeCustomer(record);
  }
}

}  // namespace pdv
