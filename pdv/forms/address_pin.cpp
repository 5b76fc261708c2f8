/*
 * Decides whether a saved address keeps, replaces or loses its map pin. decidePin asks
 * addressHasPin whether the initial address has a usable point, and compares the addressPinKey of
 * the initial and typed addresses to see if it moved. snapshotAddress captures the fields both
 * checks need. The kNames table turns decisions into text and back.
 */
#include "pdv/forms/address_pin.h"

#include <glib.h>

#include <array>

#include "core/utils/diacritics.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// Both conversions read this table. A new PinDecision needs a row here, otherwise pinDecisionName
// reports it as "none".
constexpr std::array<std::pair<PinDecision, std::string_view>, 4> kNames{{
    {PinDecision::keep, "keep"},
    {PinDecision::set, "set"},
    {PinDecision::clear, "clear"},
    {PinDecision::none, "none"},
}};

std::string digitsOf(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    }
  }
  return digits;
}

// Latitude and longitude count only as a pair; with one missing, the point comes from location.
std::optional<GeoPoint> pointOf(const CustomerAddress& address) {
  if (address.latitude && address.longitude) {
    return GeoPoint{*address.latitude, *address.longitude};
  }
  return geo::parseLocation(address.location);
}

}  // namespace

std::string_view pinDecisionName(PinDecision decision) {
  for (const auto& [value, name] : kNames) {
    if (value == decision) {
      return name;
    }
  }
  return "none";
}

// The match is exact and case-sensitive. Unknown text gives an empty optional, which is not the
// same as PinDecision::none.
std::optional<PinDecision> pinDecisionFromName(std::string_view name) {
  for (const auto& [value, text] : kNames) {
    if (text == name) {
      return value;
    }
  }
  return std::nullopt;
}

CustomerAddress snapshotAddress(const std::optional<CustomerAddress>& address) {
  CustomerAddress snapshot;
  snapshot.name = "Endereço";
  if (!address) {
    return snapshot;
  }
  snapshot.street = address->street;
  snapshot.number = address->number;
  snapshot.zipcode = address->zipcode;
  snapshot.city = address->city;
  snapshot.latitude = address->latitude;
  snapshot.longitude = address->longitude;
  snapshot.location = address->location;
  return snapshot;
}

// " São João " becomes "sao joao". Spaces inside the text are kept, so a doubled one still makes a
// difference.
std::string normalizeAddressPart(std::string_view text) {
  const std::string plain = removeDiacritics(text);
  const std::string_view trimmed = trimUnicodeSpace(plain);
  gchar* lower = g_utf8_strdown(trimmed.data(), static_cast<gssize>(trimmed.size()));
  std::string out(lower);
  g_free(lower);
  return out;
}

// "Rua São Bento", "10", "12345-678", "São Paulo" gives "rua sao bento|10|12345678|sao paulo". The
// bars keep "Rua 1" number 12 apart from "Rua 11" number 2.
std::string addressPinKey(const CustomerAddress& address) {
  return normalizeAddressPart(address.street) + "|" +
         normalizeAddressPart(address.number.value_or("")) + "|" +
         digitsOf(address.zipcode.value_or("")) + "|" + normalizeAddressPart(address.city);
}

bool addressHasPin(const CustomerAddress& address, std::optional<GeoPoint> storeLocation) {
  const auto point = pointOf(address);
  if (!point) {
    return false;
  }
  if (!storeLocation) {
    return true;
  }
  // A point equal to the store's own doesn't count as the customer's pin.
  return !geo::isSameCoordinate(*point, *storeLocation);
}

PinDecision decidePin(const CustomerAddress& initial, const CustomerAddress& typed,
                      const std::optional<GeocodeHit>& hit, std::optional<GeoPoint> storeLocation) {
  const bool pinned = addressHasPin(initial, storeLocation);
  const bool changed = addressPinKey(initial) != addressPinKey(typed);
  // An unchanged, pinned address keeps its point even when a new hit is available.
  if (pinned && !changed) {
    return PinDecision::keep;
  }
  if (hit && hit->pinnable) {
    return PinDecision::set;
  }
  // The address changed and no pinnable hit replaces the old point, so a pin that belonged to the
  // former address is cleared.
  return pinned ? PinDecision::clear : PinDecision::none;
}

std::optional<std::string> referenceToSave(const std::optional<std::string>& previous,
                                           std::string_view typed) {
  const std::string_view trimmed = trimUnicodeSpace(typed);
  if (!trimmed.empty()) {
    return std::string(trimmed);
  }
  if (!previous) {
    return std::nullopt;
  }
  // An empty string, not none, marks a reference that existed and was erased.
  return std::string();
}

}  // namespace pdv
