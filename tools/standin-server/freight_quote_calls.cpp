/*
 * Prices a freight call from the rows the server currently holds, so edits to fees or stores show
 * in the next quote. The handler first looks for a scripted answer, then checks the input, and
 * finally computes distance and price from the fee, its stores and its zones. Errors thrown while
 * reading a row become an error reply.
 */
#include "tools/standin-server/freight_quote_calls.h"

#include <boost/json.hpp>
#include <cmath>

#include "core/models/catalog/freight_model.h"
#include "core/sync/resource_type.h"
#include "core/utils/geo.h"

namespace pdv::standin {

namespace {

// Accepts whole numbers as well as fractions, so a latitude sent as -23 is as good as -23.0.
std::optional<double> quoteNumberParam(const boost::json::object& frame, const char* key) {
  const boost::json::value* v = frame.if_contains(key);
  if (v == nullptr || !v->is_number()) {
    return std::nullopt;
  }
  return v->to_number<double>();
}

// The point of the first store the fee is offered at that has one.
std::optional<GeoPoint> feeStorePoint(const StandinServer& server, const FreightModel& fee) {
  // The order of the fee's availabilities decides, not that of the store rows; a store without a
  // readable location is passed over for the next.
  for (const FreightAvailability& availability : fee.availabilities) {
    for (const boost::json::value& row : server.rows(ResourceType::stores)) {
      const boost::json::object& store = row.as_object();
      if (jsonText(store, "id") != availability.storeId) {
        continue;
      }
      const boost::json::value* address = store.if_contains("address");
      if (address == nullptr || !address->is_object()) {
        continue;
      }
      if (const boost::json::value* location = address->as_object().if_contains("location")) {
        if (auto point = geo::parseLocation(*location)) {
          return point;
        }
      }
    }
  }
  return std::nullopt;
}

RpcReply computeStandinQuote(const StandinServer& server, const std::string& freightId, GeoPoint point) {
  for (const boost::json::value& row : server.rows(ResourceType::freights)) {
    const boost::json::object& object = row.as_object();
    if (jsonText(object, "id") != freightId) {
      continue;
    }
    const FreightModel fee = FreightModel::fromJson(object);
    const std::optional<GeoPoint> store = feeStorePoint(server, fee);
    boost::json::object answer;
    // Without a store point the price is still worked out and both distance keys are left out.
    // With one, 1000 m in a straight line is answered as 1300 m.
    if (store) {
      answer["distance_m"] =
          std::llround(geo::straightDistanceM(*store, point) * FreightQuoteCalls::kRoadFactor);
      answer["distance_source"] = "road";
    }
    if (const FreightLocation* zone = geo::matchCheapestZone(fee.locations, point, store)) {
      answer["price_cents"] = zone->priceCents;
      answer["location_id"] = zone->id;
      answer["time"] = zone->time.toJson();
      return RpcReply::result(std::move(answer));
    }
    // Returns a fresh empty object, so a distance already computed is not sent for a point that is
    // not covered.
    if (!fee.standard) {
      return RpcReply::result(boost::json::object{});
    }
    answer["price_cents"] = fee.standard->priceCents;
    answer["time"] = fee.standard->time.toJson();
    return RpcReply::result(std::move(answer));
  }
  return RpcReply::error("not_found", "Frete não encontrado");
}

}  // namespace

std::shared_ptr<FreightQuoteCalls> FreightQuoteCalls::install(StandinServer& server) {
  auto state = std::make_shared<FreightQuoteCalls>();
  StandinServer* host = &server;
  server.handleRpc("freight-quote", [state, host](const RpcCall& call) -> std::optional<RpcReply> {
    const std::string freightId = jsonText(call.frame, "freightId");
    // A scripted reply skips the input checks and the delay, and stays in force until script()
    // removes it.
    if (auto it = state->scripted_.find(freightId); it != state->scripted_.end()) {
      return it->second;
    }
    const std::optional<double> lat = quoteNumberParam(call.frame, "lat");
    const std::optional<double> lng = quoteNumberParam(call.frame, "lng");
    if (freightId.empty() || !lat || !lng) {
      return RpcReply::error("validation", "Frete ou ponto ausente");
    }
    try {
      // Unreadable rows make as_object or fromJson throw, which the catch below turns into a
      // reply.
      return computeStandinQuote(*host, freightId, GeoPoint{*lat, *lng}).after(state->delay_);
    } catch (const std::exception&) {
      return RpcReply::error("internal", "Frete ilegível");
    }
  });
  return state;
}

}  // namespace pdv::standin
