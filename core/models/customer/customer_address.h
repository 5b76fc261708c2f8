#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <string>

namespace pdv {

// A delivery address of a customer; changed in place by the customer dialog.
//
// The position arrives either as flat "latitude"/"longitude" keys or inside
// "location" (a GeoJSON point or a {"lat", "lng"} map). `location` keeps the
// raw value as read; the writer hands it back unchanged while it still names
// the address's coordinates, so a shape written by another client survives,
// and writes a GeoJSON point once the coordinates moved.
struct CustomerAddress {
  std::string id;
  std::string name = "Endereço";  // the address's label
  std::optional<std::string> zipcode;
  std::string street;
  std::optional<std::string> number;
  std::string city;
  std::string state;
  std::optional<std::string> placeId;  // a named freight place chosen for the address
  std::optional<std::string> complement;
  std::optional<std::string> reference;
  std::optional<std::string> neighborhood;
  std::optional<double> latitude;
  std::optional<double> longitude;
  boost::json::value location;  // null when absent

  static CustomerAddress fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // "street, number, neighborhood, city", leaving out an absent or empty
  // number or neighbourhood.
  std::string formatted() const;
};

}  // namespace pdv
