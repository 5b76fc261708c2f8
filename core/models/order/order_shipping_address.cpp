/*
 * Reads and writes the delivery address of an order and derives other views from it: coordinates,
 * a delivery area label and a customer address. The location object is the single store for the
 * coordinates. setCoordinates replaces it, and latitude and longitude parse it again on each call,
 * so there is no cached pair to keep in step.
 */
#include "core/models/order/order_shipping_address.h"

#include <boost/json/array.hpp>

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/geo.h"
#include "core/utils/text_utils.h"

namespace pdv {

OrderShippingAddress OrderShippingAddress::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderShippingAddress");
  OrderShippingAddress out;
  out.id = r.optText("id");
  out.customerAddressId = r.optText("customer_address_id");
  out.name = r.optText("name");
  out.street = r.text("street");
  out.number = r.dynamicText("number");
  out.complement = r.optText("complement");
  out.reference = r.optText("reference");
  out.neighborhood = r.optText("neighborhood");
  out.city = r.text("city");
  out.state = r.optText("state");
  out.zipcode = r.optText("zipcode");
  out.freightPlaceId = r.optText("freight_place_id");
  out.placeName = r.optText("place_name");
  out.place = r.optRecord<OrderAddressPlace>("place");
  out.location = r.optMap("location");
  return out;
}

boost::json::object OrderShippingAddress::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("customer_address_id", customerAddressId)
      .text("name", name)
      .text("street", street)
      .text("number", number)
      .text("complement", complement)
      .text("reference", reference)
      .text("neighborhood", neighborhood)
      .text("city", city)
      .text("state", state)
      .text("zipcode", zipcode)
      .text("freight_place_id", freightPlaceId)
      .text("place_name", placeName)
      .record("place", place)
      .map("location", location)
      .take();
}

void OrderShippingAddress::setCoordinates(std::optional<double> latitude,
                                          std::optional<double> longitude) {
  // Tests presence, not value: a coordinate of 0.0 is valid and is kept.
  if (!latitude || !longitude) {
    location.reset();
    return;
  }
  boost::json::object point;
  point["type"] = "Point";
  // GeoJSON puts longitude first, the reverse of the parameter order. Latitude -23.5 and longitude
  // -46.6 are stored as [-46.6, -23.5]; swapping them would move the point elsewhere.
  point["coordinates"] = boost::json::array{*longitude, *latitude};
  location = std::move(point);
}

namespace {

// Shared by latitude() and longitude(), so both read the location by the same rules and are either
// both present or both empty.
std::optional<GeoPoint> pointOf(const std::optional<boost::json::object>& location) {
  if (!location) {
    return std::nullopt;
  }
  return geo::parseLocation(boost::json::value(*location));
}

}  // namespace

std::optional<double> OrderShippingAddress::latitude() const {
  const auto point = pointOf(location);
  return point ? std::optional<double>(point->lat) : std::nullopt;
}

std::optional<double> OrderShippingAddress::longitude() const {
  const auto point = pointOf(location);
  return point ? std::optional<double>(point->lng) : std::nullopt;
}

// Carries freightPlaceId over as the place id, while placeName and the place block are left
// behind. Fields that are plain strings in the result get a fallback when they are empty here.
CustomerAddress OrderShippingAddress::toCustomerAddress() const {
  CustomerAddress out;
  // The address's own id wins, then the saved address it came from; with neither, the id is an
  // empty string.
  out.id = id ? *id : customerAddressId.value_or("");
  out.name = name.value_or("Endereço");
  out.placeId = freightPlaceId;
  out.street = street;
  out.number = number;
  out.complement = complement;
  out.reference = reference;
  out.neighborhood = neighborhood;
  out.city = city;
  out.state = state.value_or("");
  out.zipcode = zipcode.value_or("");
  out.latitude = latitude();
  out.longitude = longitude();
  // The raw object is copied even when it cannot be read as a point, so the result may hold a
  // location with no latitude or longitude. No location becomes an explicit JSON null.
  out.location = location ? boost::json::value(*location) : boost::json::value(nullptr);
  return out;
}

std::optional<std::string> OrderShippingAddress::deliveryArea() const {
  // Trimming serves the test alone; the text returned is untouched. With a place name of "  " and
  // a placeName of " Centro ", the result is " Centro ".
  const auto filled = [](const std::optional<std::string>& text) {
    return text && !trimUnicodeSpace(*text).empty();
  };
  if (place && filled(place->name)) {
    return place->name;
  }
  if (filled(placeName)) {
    return placeName;
  }
  if (filled(neighborhood)) {
    return neighborhood;
  }
  return std::nullopt;
}

}  // namespace pdv
