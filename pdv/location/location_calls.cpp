#include "pdv/location/location_calls.h"

#include "core/utils/text_utils.h"
#include "pdv/input/mask_edit.h"

namespace pdv {

namespace {

constexpr std::int64_t kMaxNumberLength = 20;

}  // namespace

boost::json::object freightQuoteParams(const std::string& freightId, double lat, double lng) {
  boost::json::object params;
  params["freightId"] = freightId;
  params["lat"] = lat;
  params["lng"] = lng;
  return params;
}

FreightQuoteOutcome readFreightQuoteReply(bool success, const boost::json::object& data) {
  if (!success) {
    return FreightQuoteFailed{};
  }
  if (data.empty()) {
    return FreightNotCovered{};
  }
  return FreightQuoted{FreightQuote::fromJson(data)};
}

boost::json::object geocodeParams(const GeocodeRequest& request) {
  boost::json::object params;
  params["street"] = request.street;
  if (request.number &&
      mask_edit::codePointCount(trimUnicodeSpace(*request.number)) <= kMaxNumberLength) {
    params["number"] = *request.number;
  }
  if (request.neighborhood) {
    params["neighborhood"] = *request.neighborhood;
  }
  params["city"] = request.city;
  params["state"] = request.state;
  if (request.zipcode) {
    params["zipcode"] = *request.zipcode;
  }
  if (request.storeId) {
    params["storeId"] = *request.storeId;
  }
  return params;
}

std::optional<GeocodeHit> readGeocodeReply(bool success, const boost::json::object& data) {
  if (!success || data.empty()) {
    return std::nullopt;
  }
  return GeocodeHit::fromJson(data);
}

}  // namespace pdv
