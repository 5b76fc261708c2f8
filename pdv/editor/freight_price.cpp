/*
 * Prices a delivery locally first and lets a server quote replace the result only where zones
 * decide the price. calculateFreightPrice goes by places, by zones or by the standard price, and
 * quoteFreightPrice starts from its result and falls back to it. These paths end in a
 * FreightPriceCalculation, whose status tells whether it can be confirmed and which lines
 * freightPricePanelText shows. A freight kept from the order and a typed value get their
 * calculations without the pricing rules. Nothing here remembers the current selection, so
 * shouldApplyQuote takes it as arguments to decide whether a late quote still counts.
 */
#include "pdv/editor/freight_price.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "core/utils/currency_utils.h"
#include "core/utils/text_utils.h"
#include "pdv/input/currency_input_formatter.h"
#include "pdv/location/freight_quote_service.h"
#include "pdv/location/place_matcher.h"

namespace pdv {

namespace {

// These texts travel in a calculation's message and freightPricePanelText shows them unchanged, so
// they are wording for the user.
constexpr const char* kFreightNeedsAddressMessage = "Selecione o endereço primeiro";
constexpr const char* kFreightNoPlaceMatchMessage = "Atualize o bairro do endereco do cliente";
constexpr const char* kFreightPlaceFallbackMessage = "Bairro fora da área coberta, usando taxa padrão";
constexpr const char* kFreightOutsideMessage = "Fora da área de entrega";
constexpr const char* kFreightOutsideFallbackMessage = "Fora da área de entrega, usando taxa padrão";
constexpr const char* kFreightNoPinFallbackMessage = "Endereço sem localização, usando taxa padrão";
constexpr const char* kFreightUnavailableMessage = "Frete indisponivel";
constexpr const char* kFreightOrderValueMessage = "Valor do pedido";

// The message stays unset for a matched place, so the panel shows the place's name without a
// further note.
FreightPriceCalculation fpPlaceCalculation(const FreightPlace& place) {
  FreightPriceCalculation out;
  out.status = FreightPriceStatus::available;
  out.priceCents = place.priceCents;
  out.placeName = place.name;
  out.time = place.time;
  return out;
}

// A single coordinate counts as no point at all.
std::optional<GeoPoint> fpAddressPoint(const std::optional<CustomerAddress>& address) {
  if (!address || !address->latitude || !address->longitude) {
    return std::nullopt;
  }
  return GeoPoint{*address->latitude, *address->longitude};
}

// Tries the stored place id, then the neighbourhood's text, then the standard price. An id that is
// not among the freight's places does not end the search; the text still gets its turn.
FreightPriceCalculation fpPlacePrice(const FreightModel& freight,
                                   const std::optional<CustomerAddress>& address) {
  FreightPriceCalculation out;
  if (!address) {
    out.status = FreightPriceStatus::needsAddress;
    out.message = kFreightNeedsAddressMessage;
    return out;
  }
  if (address->placeId && !address->placeId->empty()) {
    for (const FreightPlace& place : freight.places) {
      if (place.id == *address->placeId) {
        return fpPlaceCalculation(place);
      }
    }
  }
  if (address->neighborhood && !trimUnicodeSpace(*address->neighborhood).empty()) {
    std::vector<std::string> names;
    names.reserve(freight.places.size());
    for (const FreightPlace& place : freight.places) {
      names.push_back(place.name);
    }
    const PlaceMatch match = PlaceMatcher::match(*address->neighborhood, names);
    // Only an exact match may set a price. A weaker one is treated like no match, so a similar
    // name cannot charge another place's fee.
    if (match.confidence == PlaceMatchConfidence::exact && match.name) {
      for (const FreightPlace& place : freight.places) {
        // The matcher gives back a name and not a place, so the list is searched again; when two
        // places share the name, the first one sets the price.
        if (place.name == *match.name) {
          return fpPlaceCalculation(place);
        }
      }
    }
  }
  if (!freight.standard) {
    out.status = FreightPriceStatus::noPlaceMatch;
    out.message = kFreightNoPlaceMatchMessage;
    return out;
  }
  out.status = FreightPriceStatus::usedStandardFallback;
  out.priceCents = freight.standard->priceCents;
  out.time = freight.standard->time;
  out.message = kFreightPlaceFallbackMessage;
  return out;
}

FreightPriceCalculation fpZonePrice(const FreightModel& freight,
                                  const std::optional<CustomerAddress>& address,
                                  std::optional<GeoPoint> storePoint) {
  std::optional<GeoPoint> point = fpAddressPoint(address);
  // A pin exactly on the store is dropped, the same test as in hasUsableFreightPin. The fallback
  // message then speaks of a missing location instead of an address outside the area.
  if (point && storePoint && geo::isSameCoordinate(*point, *storePoint)) {
    point.reset();
  }
  FreightPriceCalculation out;
  const bool hasKmZone = std::any_of(freight.locations.begin(), freight.locations.end(),
                                     [](const FreightLocation& zone) { return zone.kind == "km"; });
  // The distance is worked out before a zone is sought, so a result that falls back to the
  // standard price carries it too. Freights without a "km" zone get none.
  if (point && storePoint && hasKmZone) {
    const double metres = geo::straightDistanceM(*storePoint, *point);
    // llround has no defined result for NaN or infinity. Finite metres round to the nearest whole
    // one, 1234.5 to 1235.
    if (std::isfinite(metres)) {
      out.distanceM = std::llround(metres);
      out.distanceSource = kDistanceSourceStraight;
    }
  }
  if (point) {
    // storePoint may be empty here. A null zone means that none matched, and the standard price is
    // tried next.
    if (const FreightLocation* zone = geo::matchCheapestZone(freight.locations, *point, storePoint)) {
      out.status = FreightPriceStatus::available;
      out.priceCents = zone->priceCents;
      out.time = zone->time;
      return out;
    }
  }
  if (!freight.standard) {
    out.status = FreightPriceStatus::unavailable;
    out.message = kFreightOutsideMessage;
    return out;
  }
  out.status = FreightPriceStatus::usedStandardFallback;
  out.priceCents = freight.standard->priceCents;
  out.time = freight.standard->time;
  // point is empty both for an address without coordinates and for one dropped above, so the two
  // share the message about the missing location.
  out.message = point ? kFreightOutsideFallbackMessage : kFreightNoPinFallbackMessage;
  return out;
}

// A missing key and a null both read as absent, while a value of another type makes as_string
// throw.
std::optional<std::string> fpOptionalText(const boost::json::object& json, const char* key) {
  const boost::json::value* v = json.if_contains(key);
  if (v == nullptr || v->is_null()) {
    return std::nullopt;
  }
  return std::string(v->as_string());
}

std::optional<std::int64_t> fpOptionalInteger(const boost::json::object& json, const char* key) {
  const boost::json::value* v = json.if_contains(key);
  if (v == nullptr || v->is_null()) {
    return std::nullopt;
  }
  // to_number accepts a double that holds a whole number, such as 5.0, and throws when the value
  // cannot be converted exactly.
  return v->to_number<std::int64_t>();
}

boost::json::value fpTextOrNull(const std::optional<std::string>& text) {
  return text ? boost::json::value(boost::json::string(*text)) : boost::json::value(nullptr);
}

boost::json::value fpIntegerOrNull(const std::optional<std::int64_t>& number) {
  return number ? boost::json::value(*number) : boost::json::value(nullptr);
}

// Lowers the case of accented letters too, but keeps the accents. GLib allocates the result, so it
// is copied and then freed here.
std::string fpLowerCase(std::string_view text) {
  gchar* lowered = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  std::string out = lowered != nullptr ? lowered : "";
  g_free(lowered);
  return out;
}

}  // namespace

std::string_view freightPriceStatusName(FreightPriceStatus status) {
  switch (status) {
    case FreightPriceStatus::available:
      return "available";
    case FreightPriceStatus::usedStandardFallback:
      return "usedStandardFallback";
    case FreightPriceStatus::noPlaceMatch:
      return "noPlaceMatch";
    case FreightPriceStatus::needsAddress:
      return "needsAddress";
    case FreightPriceStatus::unavailable:
      break;
  }
  return "unavailable";
}

// Compares with the names freightPriceStatusName gives, so the two directions cannot drift apart.
// A new status must also join this list, or a calculation written by toJson would throw when read
// back.
FreightPriceStatus freightPriceStatusFromName(std::string_view name) {
  for (FreightPriceStatus status :
       {FreightPriceStatus::available, FreightPriceStatus::usedStandardFallback,
        FreightPriceStatus::noPlaceMatch, FreightPriceStatus::needsAddress,
        FreightPriceStatus::unavailable}) {
    if (freightPriceStatusName(status) == name) {
      return status;
    }
  }
  throw std::invalid_argument("unknown freight price status");
}

boost::json::object FreightPriceCalculation::toJson() const {
  boost::json::object out;
  out["priceCents"] = fpIntegerOrNull(priceCents);
  out["placeName"] = fpTextOrNull(placeName);
  out["status"] = freightPriceStatusName(status);
  out["message"] = fpTextOrNull(message);
  if (time) {
    out["time"] = boost::json::object{{"min", time->min}, {"max", time->max}};
  } else {
    out["time"] = nullptr;
  }
  out["isManual"] = isManual;
  out["distanceM"] = fpIntegerOrNull(distanceM);
  out["distanceSource"] = fpTextOrNull(distanceSource);
  return out;
}

// Reads what toJson writes. The status is required, and a missing or unknown one throws; the other
// keys may be missing and then leave the field at its default.
FreightPriceCalculation FreightPriceCalculation::fromJson(const boost::json::object& json) {
  FreightPriceCalculation out;
  out.priceCents = fpOptionalInteger(json, "priceCents");
  out.placeName = fpOptionalText(json, "placeName");
  out.status = freightPriceStatusFromName(json.at("status").as_string());
  out.message = fpOptionalText(json, "message");
  // A time that is null or not an object is left unset. Inside an object, a missing bound counts
  // as 0.
  if (const boost::json::value* time = json.if_contains("time");
      time != nullptr && time->is_object()) {
    out.time = FreightTime{fpOptionalInteger(time->as_object(), "min").value_or(0),
                           fpOptionalInteger(time->as_object(), "max").value_or(0)};
  }
  if (const boost::json::value* manual = json.if_contains("isManual");
      manual != nullptr && manual->is_bool()) {
    out.isManual = manual->as_bool();
  }
  out.distanceM = fpOptionalInteger(json, "distanceM");
  out.distanceSource = fpOptionalText(json, "distanceSource");
  return out;
}

FreightPriceCalculation calculateFreightPrice(const FreightModel& freight,
                                              const std::optional<CustomerAddress>& address,
                                              std::optional<GeoPoint> storePoint) {
  // The order sets the precedence: a freight with places ignores its zones, and one with either
  // uses the standard price only as a fallback. With neither, the standard price is the regular
  // price, so the status is available and there is no message.
  if (!freight.places.empty()) {
    return fpPlacePrice(freight, address);
  }
  if (!freight.locations.empty()) {
    return fpZonePrice(freight, address, storePoint);
  }
  FreightPriceCalculation out;
  if (!freight.standard) {
    out.status = FreightPriceStatus::unavailable;
    out.message = kFreightUnavailableMessage;
    return out;
  }
  out.status = FreightPriceStatus::available;
  out.priceCents = freight.standard->priceCents;
  out.time = freight.standard->time;
  return out;
}

bool hasUsableFreightPin(const std::optional<CustomerAddress>& address,
                         std::optional<GeoPoint> storePoint) {
  const std::optional<GeoPoint> point = fpAddressPoint(address);
  // Without a store point there is nothing to compare with, so both coordinates are enough.
  return point && !(storePoint && geo::isSameCoordinate(*point, *storePoint));
}

FreightPriceCalculation calculationFromQuote(const FreightQuoteOutcome& outcome,
                                             FreightPriceCalculation local) {
  if (const auto* quoted = std::get_if<FreightQuoted>(&outcome)) {
    const FreightQuote& quote = quoted->quote;
    FreightPriceCalculation out;
    out.priceCents = quote.priceCents;
    // A quote without a location id was priced by no zone, so it is reported as the standard
    // price, with the same message the local fallback uses.
    if (quote.locationId) {
      out.status = FreightPriceStatus::available;
    } else {
      out.status = FreightPriceStatus::usedStandardFallback;
      out.message = kFreightOutsideFallbackMessage;
    }
    // Missing bounds count as 0, so a quoted calculation has a time in every case.
    out.time = FreightTime{quote.timeMin.value_or(0), quote.timeMax.value_or(0)};
    out.distanceM = quote.distanceM;
    out.distanceSource = quote.distanceSource;
    return out;
  }
  // Not being covered is an answer and not a failure, so it replaces even a local price that was
  // available.
  if (std::holds_alternative<FreightNotCovered>(outcome)) {
    FreightPriceCalculation out;
    out.status = FreightPriceStatus::unavailable;
    out.message = kFreightOutsideMessage;
    return out;
  }
  return local;
}

// A coroutine that takes its arguments by value: they live in its frame and stay valid while the
// quote is awaited, whatever the caller does with its own objects.
Task<FreightPriceCalculation> quoteFreightPrice(FreightModel freight,
                                                std::optional<CustomerAddress> address,
                                                FreightQuoter quoter,
                                                std::optional<GeoPoint> storePoint) {
  FreightPriceCalculation local = calculateFreightPrice(freight, address, storePoint);
  // Places and a plain standard price do not depend on the distance, so they never ask the server.
  // Passing this test also means that the address and both its coordinates are present, which the
  // call below relies on.
  if (!freight.places.empty() || freight.locations.empty() ||
      !hasUsableFreightPin(address, storePoint) || !quoter) {
    co_return local;
  }
  FreightQuoteOutcome outcome = FreightQuoteFailed{};
  // The call to quoter is inside the try as well, because it may throw before there is a task to
  // await.
  try {
    Task<FreightQuoteOutcome> asked = quoter(freight.id, *address->latitude, *address->longitude);
    outcome = co_await std::move(asked);
  } catch (const std::exception&) {
    // A quote that cannot be had leaves the local price.
    outcome = FreightQuoteFailed{};
  }
  co_return calculationFromQuote(outcome, std::move(local));
}

// Not a coroutine itself: it wraps the service in a FreightQuoter and hands over to the overload
// above. A null service leaves the quoter empty, which gives the local price.
Task<FreightPriceCalculation> quoteFreightPrice(FreightModel freight,
                                                std::optional<CustomerAddress> address,
                                                std::shared_ptr<FreightQuoteService> service,
                                                std::optional<GeoPoint> storePoint) {
  FreightQuoter quoter;
  if (service) {
    // The lambda holds its own shared_ptr and moves into the coroutine's frame, so the service
    // outlives the wait for its answer.
    quoter = [service](std::string freightId, double lat, double lng) {
      return service->quote(std::move(freightId), lat, lng);
    };
  }
  return quoteFreightPrice(std::move(freight), std::move(address), std::move(quoter), storePoint);
}

// Callers read orderFreight without a further check once this is true, so it must stay false for
// an order without a freight.
bool isKeptFreight(const FreightModel& freight, const std::optional<OrderFreight>& orderFreight) {
  return orderFreight && orderFreight->id == freight.id;
}

FreightPriceCalculation initialFreightCalculation(const FreightModel& freight,
                                                  const std::optional<CustomerAddress>& address,
                                                  const std::optional<OrderFreight>& orderFreight,
                                                  std::optional<GeoPoint> storePoint) {
  if (!isKeptFreight(freight, orderFreight)) {
    return calculateFreightPrice(freight, address, storePoint);
  }
  FreightPriceCalculation out;
  // The order's price stands whatever the address, even where the rules would give a different
  // price or none.
  out.status = FreightPriceStatus::available;
  out.priceCents = orderFreight->priceCents;
  out.time = FreightTime{orderFreight->timeMin, orderFreight->timeMax};
  out.message = kFreightOrderValueMessage;
  return out;
}

// Takes the first time it finds: the calculation's, then the kept order freight's, then the
// standard one. If all are missing, a default FreightTime is returned, so a typed value always has
// a time.
FreightTime manualFreightTime(const FreightModel& freight,
                              const std::optional<FreightPriceCalculation>& calculation,
                              const std::optional<OrderFreight>& orderFreight) {
  if (calculation && calculation->time) {
    return *calculation->time;
  }
  if (isKeptFreight(freight, orderFreight)) {
    return FreightTime{orderFreight->timeMin, orderFreight->timeMax};
  }
  if (freight.standard) {
    return freight.standard->time;
  }
  return FreightTime{};
}

FreightPriceCalculation manualFreightCalculation(std::int64_t cents, FreightTime time) {
  FreightPriceCalculation out;
  out.status = FreightPriceStatus::available;
  out.priceCents = cents;
  out.time = time;
  out.isManual = true;
  return out;
}

std::optional<std::string> keptFreightName(const FreightModel& freight,
                                           const std::optional<OrderFreight>& orderFreight) {
  if (!isKeptFreight(freight, orderFreight)) {
    return std::nullopt;
  }
  return orderFreight->name;
}

bool shouldApplyQuote(bool isManual, const std::optional<std::string>& keptFreightId,
                      const std::string& quotedFreightId,
                      const std::optional<std::string>& selectedFreightId) {
  // If the user moves from freight A to B while A's quote is under way, the answer for A no longer
  // equals the selected id and is dropped. With nothing selected, no quote applies.
  return selectedFreightId && *selectedFreightId == quotedFreightId &&
         !(keptFreightId && *keptFreightId == quotedFreightId) && !isManual;
}

std::optional<std::int64_t> parseManualFreightCents(std::string_view text) {
  if (trimUnicodeSpace(text).empty()) {
    return std::nullopt;
  }
  const double reais = CurrencyInputFormatter::parse(text);
  // Rounding removes the noise of the multiplication: a parsed 12.5 gives 1250, and 1.005, which
  // is just under 100.5 once multiplied, gives 100.
  const double cents = std::round(reais * 100.0);
  // The upper bound lies below 2 to the 53rd, where a double still holds each whole number
  // exactly, and it keeps the cast within 64 bits. NaN fails the isfinite test.
  if (!std::isfinite(cents) || cents < 0 || cents > 9.0e15) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(cents);
}

CustomerAddress addressWithPlace(const CustomerAddress& address, const FreightModel& freight,
                                 const std::string& placeName) {
  CustomerAddress out = address;
  out.neighborhood = placeName;
  // The old id has to go even when no place has the new name, because fpPlacePrice looks at the id
  // before the neighbourhood and would go on charging the old place.
  out.placeId.reset();
  for (const FreightPlace& place : freight.places) {
    if (place.name == placeName) {
      out.placeId = place.id;
      break;
    }
  }
  return out;
}

// For a freight with places, both statuses mean that the address matched none of them, which a
// corrected neighbourhood can mend. needsAddress is left out because there is no address to
// correct yet.
bool showsNeighborhoodFix(const FreightModel& freight,
                          const std::optional<FreightPriceCalculation>& calculation,
                          bool hasCustomer) {
  return hasCustomer && !freight.places.empty() && calculation &&
         (calculation->status == FreightPriceStatus::noPlaceMatch ||
          calculation->status == FreightPriceStatus::usedStandardFallback);
}

std::vector<std::string> freightPlaceSuggestions(const FreightModel& freight,
                                                 std::string_view typed) {
  // The set removes repeats and sorts by bytes, so names starting with an accented capital come
  // after those starting with "Z".
  std::set<std::string> names;
  for (const FreightPlace& place : freight.places) {
    if (!trimUnicodeSpace(place.name).empty()) {
      // The name goes in untrimmed, so a chosen suggestion still equals the place's name when
      // addressWithPlace looks for it.
      names.insert(place.name);
    }
  }
  const std::string wanted = fpLowerCase(trimUnicodeSpace(typed));
  std::vector<std::string> out;
  for (const std::string& name : names) {
    // Blank input lists all names. Otherwise the text may stand anywhere in the name, but accents
    // must agree: "sao" does not find "São Pedro".
    if (wanted.empty() || fpLowerCase(name).find(wanted) != std::string::npos) {
      out.push_back(name);
    }
  }
  return out;
}

std::optional<std::string> formatFreightDistance(std::optional<std::int64_t> distanceM,
                                                 const std::optional<std::string>& source) {
  if (!distanceM) {
    return std::nullopt;
  }
  // One decimal of the kilometres, halves away from zero on the quotient as
  // the double holds it: 1250 m is exactly 1.25 and shows 1,3, while 150 m
  // is just under 0.15 and shows 0,1.
  const double km = static_cast<double>(*distanceM) / 1000.0;
  const long double tenths = std::roundl(static_cast<long double>(km) * 10.0L);
  const long long whole = static_cast<long long>(tenths);
  // The sign is kept apart because dividing -1 by 10 gives 0 and would lose it: -100 m is -1 tenth
  // and reads "-0,1".
  const long long magnitude = whole < 0 ? -whole : whole;
  std::string text = (whole < 0 ? "-" : "") + std::to_string(magnitude / 10) + "," +
                     std::to_string(magnitude % 10);
  // Only the road source names the street route; a missing or different source reads as a straight
  // line.
  text += source && *source == kDistanceSourceRoad ? " km pela rua" : " km em linha reta";
  return text;
}

// The calculation's own time comes before the standard one, so a place or zone with its own time
// is not shown with the freight's general one.
std::optional<std::string> freightTimeText(
    const FreightModel& freight, const std::optional<FreightPriceCalculation>& calculation) {
  std::optional<FreightTime> time;
  if (calculation && calculation->time) {
    time = calculation->time;
  } else if (freight.standard) {
    time = freight.standard->time;
  }
  if (!time) {
    return std::nullopt;
  }
  return std::to_string(time->min) + " - " + std::to_string(time->max) + " min";
}

// Places come first, as in calculateFreightPrice, so a standard price that is only their fallback
// is not listed as the price. A freight with zones shows its standard price, or nothing without
// one.
std::optional<std::string> freightListSubtitle(const FreightModel& freight) {
  if (!freight.places.empty()) {
    return std::to_string(freight.places.size()) + " bairros";
  }
  if (freight.standard) {
    return CurrencyUtils::format(freight.standard->priceCents);
  }
  return std::nullopt;
}

// The status decides what is shown: the two confirmable ones give a price with notes below it, the
// others a single message and no price.
FreightPricePanelText freightPricePanelText(const FreightPriceCalculation& calculation) {
  FreightPricePanelText out;
  const std::optional<std::string> distance =
      formatFreightDistance(calculation.distanceM, calculation.distanceSource);
  switch (calculation.status) {
    case FreightPriceStatus::available:
      // The price can be missing in a calculation read by fromJson; it is then shown as zero.
      out.price = CurrencyUtils::format(calculation.priceCents.value_or(0));
      if (distance) {
        out.lines.push_back(*distance);
      }
      if (calculation.placeName) {
        out.lines.push_back("Bairro: " + *calculation.placeName);
      }
      if (calculation.message) {
        out.lines.push_back(*calculation.message);
      }
      break;
    case FreightPriceStatus::usedStandardFallback:
      out.price = CurrencyUtils::format(calculation.priceCents.value_or(0));
      if (distance) {
        out.lines.push_back(*distance);
      }
      // The fallbacks built here set a message for this status, so the default text is for
      // calculations that come without one, for example from JSON.
      out.lines.push_back(calculation.message.value_or("Usando taxa padrao"));
      break;
    case FreightPriceStatus::noPlaceMatch:
    case FreightPriceStatus::needsAddress:
      out.lines.push_back(calculation.message.value_or("Erro ao calcular frete"));
      break;
    case FreightPriceStatus::unavailable:
      // The distance is left out here, although fpZonePrice may have set it for an address outside
      // the zones.
      out.lines.push_back(calculation.message.value_or(kFreightUnavailableMessage));
      break;
  }
  return out;
}

}  // namespace pdv
