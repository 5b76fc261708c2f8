/*
 * Converts a customer's address to and from JSON and formats it as one line. The position is held
 * twice, as the raw "location" value and as two numbers. Reading fills the numbers from the raw
 * value where the flat keys are missing, and writing compares both to decide which one goes out.
 * The flat keys themselves are not written.
 */
#include "core/models/customer/customer_address.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/geo.h"

namespace pdv {

CustomerAddress CustomerAddress::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CustomerAddress");
  CustomerAddress out;
  out.id = r.text("id");
  out.name = r.textOr("name", "Endereço");
  out.zipcode = r.optText("zipcode");
  out.street = r.text("street");
  out.number = r.optText("number");
  out.city = r.text("city");
  out.state = r.text("state");
  out.placeId = r.optText("place_id");
  out.complement = r.optText("complement");
  out.reference = r.optText("reference");
  out.neighborhood = r.optText("neighborhood");
  // A missing key leaves the member null, the same state as a null that was sent.
  if (const auto* raw = json.if_contains("location")) {
    out.location = *raw;
  }
  // Each coordinate on its own: the flat key wins, else the kept location.
  const std::optional<GeoPoint> point = geo::parseLocation(out.location);
  // The two sources can mix: a flat latitude of -23.5 without a longitude, beside a location at
  // -23.6, -46.6, gives -23.5, -46.6.
  out.latitude = r.optReal("latitude");
  if (!out.latitude && point) {
    out.latitude = point->lat;
  }
  out.longitude = r.optReal("longitude");
  if (!out.longitude && point) {
    out.longitude = point->lng;
  }
  return out;
}

boost::json::object CustomerAddress::toJson() const {
  RecordWriter w;
  w.text("id", id)
      .text("name", name)
      .text("zipcode", zipcode)
      .text("street", street)
      .text("number", number)
      .text("city", city)
      .text("state", state)
      .text("place_id", placeId)
      .text("complement", complement)
      .text("reference", reference)
      .text("neighborhood", neighborhood);
  // Comparing needs both numbers. With just one of them set, the raw location is written and the
  // single number is not.
  if (latitude && longitude) {
    const std::optional<GeoPoint> kept = geo::parseLocation(location);
    if (kept && geo::isSameCoordinate(*kept, GeoPoint{*latitude, *longitude})) {
      w.value("location", location);
    } else {
      boost::json::object point;
      point["type"] = "Point";
      // GeoJSON puts longitude first, so latitude -23.5 and longitude -46.6 become [-46.6, -23.5].
      point["coordinates"] = boost::json::array{*longitude, *latitude};
      w.value("location", std::move(point));
    }
  } else {
    // A null location is left out.
    w.value("location", location);
  }
  return w.take();
}

std::string CustomerAddress::formatted() const {
  std::string out = street;
  // The separator goes before each part, so a skipped part leaves no stray comma: "Rua A", "10",
  // no neighbourhood and "Santos" give "Rua A, 10, Santos".
  const auto append = [&out](const std::string& part) {
    out += ", ";
    out += part;
  };
  if (number && !number->empty()) {
    append(*number);
  }
  if (neighborhood && !neighborhood->empty()) {
    append(*neighborhood);
  }
  append(city);
  return out;
}

}  // namespace pdv
