#pragma once
// A delivery taken at the counter as the operator does it: the demo
// customer Ana found by name, a new address placed by the server's
// geocoding, the zone freight priced by the server's road quote (no value
// typed), a Misto Quente, paid in cash and created.

#include <cstdint>
#include <string>

#include "tests/e2e/support/running_app.h"

namespace pdv::test {

inline constexpr const char* kAnaCustomerId = "cccccccc-0000-4000-8000-000000000001";
inline constexpr const char* kNewAddressStreet = "Rua Augusta";
// What the server's road quote prices the new address at.
inline constexpr std::int64_t kRoadFreightCents = 700;

// The created delivery's id, and the new address's id in `addressId`;
// empty after a (non-fatal) failure. Screenshots `shot`_new_address,
// `shot`_customer, `shot`_freight and `shot`_checkout.
std::string sellForDelivery(RunningApp& app, std::string& addressId, const std::string& shot);

}  // namespace pdv::test
