#pragma once
// Customer-address ids of the older, non-UUID form become deterministic
// version-5 UUIDs, so every terminal (and the server) derives the same id.

#include <boost/json/object.hpp>
#include <string>
#include <string_view>

#include "core/sync/resource_type.h"

namespace pdv {

// Non-empty and not of the 8-4-4-4-12 hexadecimal form (either case).
bool isLegacyAddressId(std::string_view id);

// The version-5 UUID of customerId + ":" + addressId in the address
// namespace, lower case, for a legacy id; any other id unchanged.
std::string canonicalAddressId(std::string_view addressId, std::string_view customerId);

// Rewrites the address ids of an order's or a customer's wire JSON in place;
// records of other resources are left alone.
void canonicalizeAddressIds(ResourceType resource, boost::json::object& record);

}  // namespace pdv
