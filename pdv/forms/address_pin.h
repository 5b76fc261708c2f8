#pragma once
// Whether a saved customer address keeps, gets or loses its map position.
// A position counts only when it says more than the store's own place, and
// it is kept only while the parts that locate the address (street, number,
// postal code, city) stay the same.

#include <optional>
#include <string>
#include <string_view>

#include "core/models/customer/customer_address.h"
#include "core/utils/geo.h"
#include "pdv/location/geocode_hit.h"

namespace pdv {

enum class PinDecision {
  keep,   // leave the coordinates as they are
  set,    // take the geocoded point
  clear,  // remove coordinates and stored location
  none,   // no pin before, none after
};

std::string_view pinDecisionName(PinDecision decision);
std::optional<PinDecision> pinDecisionFromName(std::string_view name);

// What the pin rules compare against: street, number, postal code, city and
// the position of `address` (empty ones without it), named "Endereço".
CustomerAddress snapshotAddress(const std::optional<CustomerAddress>& address);

// Accents off, lower case, trimmed; absent counts as empty.
std::string normalizeAddressPart(std::string_view text);

// "street|number|postal code digits|city", normalised. Equal keys are the
// same place; complement, reference, neighbourhood and state do not count.
std::string addressPinKey(const CustomerAddress& address);

// The address's point (its coordinates, else its stored location) exists
// and, when the store's location is known, is not the store's own point.
bool addressHasPin(const CustomerAddress& address, std::optional<GeoPoint> storeLocation);

PinDecision decidePin(const CustomerAddress& initial, const CustomerAddress& typed,
                      const std::optional<GeocodeHit>& hit, std::optional<GeoPoint> storeLocation);

// The typed reference trimmed; when that is empty, an empty text if there
// was a reference before (the operator cleared it), otherwise nothing.
std::optional<std::string> referenceToSave(const std::optional<std::string>& previous,
                                           std::string_view typed);

}  // namespace pdv
