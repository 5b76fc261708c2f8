/*
 * Rewrites older customer-address ids inside order and customer JSON as UUIDs computed from the
 * customer id and the old id. Both record kinds go through canonicalAddressId, so an order and its
 * customer record agree whenever they carry the same pair of ids. A converted id is itself a UUID,
 * so a second pass leaves it unchanged.
 */
#include "core/sync/legacy_address_ids.h"

#include <cctype>

#include "base/crypto/uuid.h"

namespace pdv {

namespace {

// Part of the hash input of each derived id: changing one byte would give known addresses new ids.
constexpr UuidBytes kAddressNamespace = {0x42, 0x1a, 0xb6, 0x2f, 0xe4, 0xa4, 0x41, 0x81,
                                         0x8a, 0xb7, 0xe4, 0x2c, 0xd9, 0xb1, 0x99, 0x5c};

bool isCanonicalUuid(std::string_view id) {
  if (id.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // Positions 8, 13, 18 and 23 must hold a dash and the rest a hexadecimal digit. The cast
    // matters because isxdigit is undefined for negative char values.
    if (dash ? id[i] != '-' : std::isxdigit(static_cast<unsigned char>(id[i])) == 0) {
      return false;
    }
  }
  return true;
}

void canonicalizeOrder(boost::json::object& order) {
  auto* shipping = order.if_contains("shipping_address");
  if (shipping == nullptr || !shipping->is_object()) {
    return;
  }
  auto& address = shipping->get_object();
  const auto* id = address.if_contains("customer_address_id");
  // An empty id is not legacy, so it stays in the order as it is.
  if (id == nullptr || !id->is_string() || !isLegacyAddressId(id->get_string())) {
    return;
  }
  const boost::json::value* customerId = nullptr;
  if (const auto* customer = order.if_contains("customer");
      customer != nullptr && customer->is_object()) {
    customerId = customer->get_object().if_contains("customer_id");
  }
  if (customerId != nullptr && customerId->is_string()) {
    address["customer_address_id"] = canonicalAddressId(id->get_string(), customerId->get_string());
  } else {
    // Without its customer the legacy id cannot be converted, and an
    // unconverted one must not reach the server.
    address.erase("customer_address_id");
  }
}

void canonicalizeCustomer(boost::json::object& customer) {
  const auto* id = customer.if_contains("id");
  auto* addresses = customer.if_contains("addresses");
  if (id == nullptr || !id->is_string() || addresses == nullptr || !addresses->is_array()) {
    return;
  }
  const std::string customerId(id->get_string());
  for (auto& element : addresses->get_array()) {
    if (!element.is_object()) {
      continue;
    }
    auto& address = element.get_object();
    if (auto* addressId = address.if_contains("id");
        addressId != nullptr && addressId->is_string()) {
      *addressId = canonicalAddressId(addressId->get_string(), customerId);
    }
  }
}

}  // namespace

// An empty id counts as nothing to convert, not as an old id.
bool isLegacyAddressId(std::string_view id) {
  return !id.empty() && !isCanonicalUuid(id);
}

std::string canonicalAddressId(std::string_view addressId, std::string_view customerId) {
  if (!isLegacyAddressId(addressId)) {
    return std::string(addressId);
  }
  // Address "7" of customer "c1" is hashed as "c1:7", so equal short ids of two customers give
  // different UUIDs.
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
