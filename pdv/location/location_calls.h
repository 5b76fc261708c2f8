#pragma once
// The parameters and replies of the remote calls "freight-quote" and
// "geocode-address", apart from the transport.

#include <boost/json/object.hpp>
#include <chrono>
#include <optional>
#include <string>

#include "pdv/location/freight_quote.h"
#include "pdv/location/geocode_hit.h"

namespace pdv {

inline constexpr const char* kFreightQuoteAction = "freight-quote";
inline constexpr const char* kGeocodeAction = "geocode-address";
inline constexpr std::chrono::seconds kLocationCallTimeout{4};

boost::json::object freightQuoteParams(const std::string& freightId, double lat, double lng);

// A failure gives FreightQuoteFailed, a success without data (or with an
// empty object) FreightNotCovered. A reply that is not a quote throws
// JsonFormatError.
FreightQuoteOutcome readFreightQuoteReply(bool success, const boost::json::object& data);

struct GeocodeRequest {
  std::string street;
  std::optional<std::string> number;
  std::optional<std::string> neighborhood;
  std::string city;
  std::string state;
  std::optional<std::string> zipcode;
  std::optional<std::string> storeId;
};

// In this order: street, number, neighborhood, city, state, zipcode,
// storeId, the optional ones only when present. A number longer than 20
// characters once trimmed is not an address number and is left out; a kept
// one is sent as typed.
boost::json::object geocodeParams(const GeocodeRequest& request);

// Nothing unless a success with a non-empty object; a reply that is not a
// hit throws JsonFormatError.
std::optional<GeocodeHit> readGeocodeReply(bool success, const boost::json::object& data);

}  // namespace pdv
