#pragma once
// What one freight rule charges for one delivery address: the local price
// (named places, zones by straight-line geometry, the flat standard price),
// the server's road quote that replaces a zone price, and the small rules
// of the freight panel around them (opening price, typed value, kept order
// freight, late quotes, the neighbourhood fix).

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/catalog/freight_time.h"
#include "core/models/customer/customer_address.h"
#include "core/models/order/order_freight.h"
#include "core/utils/geo.h"
#include "pdv/location/freight_quote.h"

namespace pdv {

class FreightQuoteService;

// Delivery times compare by both bounds.
inline bool operator==(const FreightTime& a, const FreightTime& b) {
  return a.min == b.min && a.max == b.max;
}

enum class FreightPriceStatus {
  available,             // priced by the rule (or typed, or kept from the order)
  usedStandardFallback,  // the rule's standard price stands in
  noPlaceMatch,          // the neighbourhood matches no place, no standard price
  needsAddress,          // a place-priced rule without an address
  unavailable,           // no price at all
};

// "available", "usedStandardFallback", …
std::string_view freightPriceStatusName(FreightPriceStatus status);
// Throws std::invalid_argument for an unknown name.
FreightPriceStatus freightPriceStatusFromName(std::string_view name);

inline constexpr const char* kDistanceSourceStraight = "straight";
inline constexpr const char* kDistanceSourceRoad = "road";

struct FreightPriceCalculation {
  std::optional<std::int64_t> priceCents;  // set for available and usedStandardFallback
  std::optional<std::string> placeName;
  FreightPriceStatus status = FreightPriceStatus::unavailable;
  std::optional<std::string> message;
  std::optional<FreightTime> time;
  bool isManual = false;
  std::optional<std::int64_t> distanceM;
  std::optional<std::string> distanceSource;

  // Whether the panel may confirm with it.
  bool confirmable() const {
    return status == FreightPriceStatus::available ||
           status == FreightPriceStatus::usedStandardFallback;
  }

  // {"priceCents", "placeName", "status", "message", "time": {"min","max"},
  // "isManual", "distanceM", "distanceSource"}, absent values as null.
  boost::json::object toJson() const;
  static FreightPriceCalculation fromJson(const boost::json::object& json);
  bool operator==(const FreightPriceCalculation&) const = default;
};

// The local price of `freight` for `address`; `storePoint` is the origin of
// "km" zones and distances.
FreightPriceCalculation calculateFreightPrice(const FreightModel& freight,
                                              const std::optional<CustomerAddress>& address,
                                              std::optional<GeoPoint> storePoint);

// Both coordinates, and not exactly the store's point (a pin left on the
// store by a form that could not place the address).
bool hasUsableFreightPin(const std::optional<CustomerAddress>& address,
                         std::optional<GeoPoint> storePoint);

// The calculation a road quote answer gives; a failed quote gives `local`.
FreightPriceCalculation calculationFromQuote(const FreightQuoteOutcome& outcome,
                                             FreightPriceCalculation local);

// Asks the server (freight id, latitude, longitude) for a road quote.
using FreightQuoter =
    std::function<Task<FreightQuoteOutcome>(std::string freightId, double lat, double lng)>;

// The road quote for zone-priced freights with a usable pin, else (and when
// the quote fails) the local price. Never fails.
Task<FreightPriceCalculation> quoteFreightPrice(FreightModel freight,
                                                std::optional<CustomerAddress> address,
                                                FreightQuoter quoter,
                                                std::optional<GeoPoint> storePoint);
Task<FreightPriceCalculation> quoteFreightPrice(FreightModel freight,
                                                std::optional<CustomerAddress> address,
                                                std::shared_ptr<FreightQuoteService> service,
                                                std::optional<GeoPoint> storePoint);

// Whether `freight` is the order's own freight kept from an external
// channel's order.
bool isKeptFreight(const FreightModel& freight, const std::optional<OrderFreight>& orderFreight);

// The kept freight keeps the order's price ("Valor do pedido"); any other
// freight is priced locally.
FreightPriceCalculation initialFreightCalculation(const FreightModel& freight,
                                                  const std::optional<CustomerAddress>& address,
                                                  const std::optional<OrderFreight>& orderFreight,
                                                  std::optional<GeoPoint> storePoint);

// The delivery time that goes with a typed value.
FreightTime manualFreightTime(const FreightModel& freight,
                              const std::optional<FreightPriceCalculation>& calculation,
                              const std::optional<OrderFreight>& orderFreight);

// A typed value as an available, manual calculation.
FreightPriceCalculation manualFreightCalculation(std::int64_t cents, FreightTime time);

// The order freight's own name for the kept freight, else none.
std::optional<std::string> keptFreightName(const FreightModel& freight,
                                           const std::optional<OrderFreight>& orderFreight);

// A quote answer still applies: it is for the selected freight, that is not
// the kept freight, and the value was not typed.
bool shouldApplyQuote(bool isManual, const std::optional<std::string>& keptFreightId,
                      const std::string& quotedFreightId,
                      const std::optional<std::string>& selectedFreightId);

// Blank or negative text gives none; otherwise reais in the Brazilian form
// times 100, halves away from zero.
std::optional<std::int64_t> parseManualFreightCents(std::string_view text);

// The address with the neighbourhood `placeName` and the id of the
// freight's first place of that name (none when no place has it).
CustomerAddress addressWithPlace(const CustomerAddress& address, const FreightModel& freight,
                                 const std::string& placeName);

bool showsNeighborhoodFix(const FreightModel& freight,
                          const std::optional<FreightPriceCalculation>& calculation,
                          bool hasCustomer);

// The freight's place names without blanks and repeats, sorted; with text
// typed only those containing it (trimmed, lower case).
std::vector<std::string> freightPlaceSuggestions(const FreightModel& freight,
                                                 std::string_view typed);

// "2,4 km em linha reta" / "2,3 km pela rua"; none without a distance.
std::optional<std::string> formatFreightDistance(std::optional<std::int64_t> distanceM,
                                                 const std::optional<std::string>& source);

// "30 - 45 min"; none when neither the calculation nor the freight's
// standard block gives a time.
std::optional<std::string> freightTimeText(const FreightModel& freight,
                                           const std::optional<FreightPriceCalculation>& calculation);

// The list row's second line: "3 bairros", the standard price, or none.
std::optional<std::string> freightListSubtitle(const FreightModel& freight);

// The price panel's lines under its price, by status (see the panel).
struct FreightPricePanelText {
  std::optional<std::string> price;  // the price as currency, when shown
  std::vector<std::string> lines;    // small lines under it, or the one message
};
FreightPricePanelText freightPricePanelText(const FreightPriceCalculation& calculation);

}  // namespace pdv
