#pragma once
// Customer-address ids of the older, non-UUID form get a deterministic
// version-5 UUID derived from the customer id, so every terminal and the
// server agree on the new id whichever side converts it.

#include <boost/json/object.hpp>
#include <string>
#include <string_view>

#include "core/sync/resource_type.h"

namespace pdv {

// Non-empty and not a UUID in the 8-4-4-4-12 form (either case).
bool isLegacyAddressId(std::string_view id);
// The canonical id of a legacy id; any other id unchanged.
std::string canonicalAddressId(std::string_view addressId, std::string_view customerId);
// Rewrites an order's wire form or a customer's JSON form in place; other
// resources are left alone.
void canonicalizeAddressIds(ResourceType resource, boost::json::object& record);

}  // namespace pdv
